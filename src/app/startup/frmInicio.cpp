/*
 * Builds the login window, checks what the user typed and either opens the main window or ends the
 * process. The constructor lays out the controls; onLoad then paints the picture, cuts the window
 * to its shape and centres it, and paintEvent draws that same stored picture. Return in the name
 * box moves to the password box, and Return there presses bAceptar, whose activation runs
 * compruebaAcceso. A wrong password leaves the window open for another try, while a failed read of
 * the users and Cancel both end in terminaProceso.
 */
#include "app/startup/frmInicio.h"

#include "app/main/MenuPrin.h"
#include "app/startup/Main.h"
#include "app/startup/frmSplash.h"
#include "data/lookups/Usuarios.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/Transparencia.h"
#include "terminal/Globals.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kuz::app {

using namespace platform;

namespace {

// The colour left out of the window's shape; it has to equal the ground that pintaFondo fills in,
// or the corners outside the panel would show.
constexpr quint32 kBlanco = 0xFFFFFF;
// Visual Basic colours keep red in the lowest byte: 0x0080FFFF is blue 0x80, green 0xFF and red
// 0xFF, a light yellow.
constexpr quint32 kAmarilloClaro = 0x0080FFFF;
const QColor kTinta(0x1F, 0x2A, 0x37);
const QColor kAzul(0x1B, 0x4F, 0x72);

// The window's picture: a rounded panel with the logo on a white ground, which is left out.
QImage pintaFondo(const QSize &tamano)
{
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The outer edge is drawn without smoothing: blended edge pixels would be kept by the
    // shape as a pale fringe.
    p.setPen(Qt::NoPen);
    p.setBrush(kAzul);
    p.drawRoundedRect(QRectF(img.rect()).adjusted(1, 1, -1, -1), 18, 18);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The gradient panel starts 3 pixels in and the blue shape under it 1 pixel in, so a blue rim
    // 2 pixels wide stays visible. The radius is smaller by the same 2 (16 against 18), which
    // keeps both corners concentric.
    const QRectF panel = QRectF(img.rect()).adjusted(3, 3, -3, -3);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0, QColor(0xF5, 0xF7, 0xFA));
    g.setColorAt(1, QColor(0xD9, 0xE0, 0xE8));
    p.setBrush(g);
    p.drawRoundedRect(panel, 16, 16);

    const QPixmap logo = logoKuz(QSize(124, 84));
    p.drawPixmap(18, (tamano.height() - logo.height()) / 2, logo);
    p.setPen(QPen(QColor(0xA9, 0xB6, 0xC4), 1));
    p.drawLine(QPointF(152, 18), QPointF(152, tamano.height() - 18));

    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setPointSizeF(10);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(kAzul);
    p.drawText(QRectF(162, 10, 230, 22), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Inicio de sesión"));
    QFont nota(QStringLiteral("Tahoma"));
    nota.setPointSizeF(7.5);
    p.setFont(nota);
    p.setPen(QColor(0x4A, 0x55, 0x63));
    p.drawText(QRectF(162, 96, 230, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Escriba su usuario y su contraseña"));
    return img;
}

enum class Dibujo { Aceptar, Cancelar };

// Draws the button's picture in code, a green tick or a red cross, on a transparent ground so that
// the button's own gradient shows behind it.
QIcon iconoTecla(Dibujo d)
{
    QPixmap px(18, 18);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath trazo;
    if (d == Dibujo::Aceptar) {
        p.setPen(QPen(QColor(0x1E, 0x84, 0x49), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        trazo.moveTo(3, 9.5);
        trazo.lineTo(7.5, 14);
        trazo.lineTo(15, 4);
    } else {
        p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3, Qt::SolidLine, Qt::RoundCap));
        trazo.moveTo(4, 4);
        trazo.lineTo(14, 14);
        trazo.moveTo(14, 4);
        trazo.lineTo(4, 14);
    }
    p.drawPath(trazo);
    return QIcon(px);
}

// The button gets an empty caption because the icon is its whole face. It belongs to `parent`,
// which deletes it.
TouchButton *tecla(const QString &name, Dibujo d, QWidget *parent)
{
    auto *b = new TouchButton(name, QString(), parent);
    b->setIcon(iconoTecla(d));
    b->setIconSize(QSize(18, 18));
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, "
        "stop:1 #e3e8ee); border: 1px solid #7d8fa3; border-radius: 4px; }"
        "QPushButton:pressed { background: #cfd8e2; }"));
    return b;
}

} // namespace

frmInicio::frmInicio()
    : Form(QStringLiteral("frmInicio"))
{
    // No border, box or buttons, and not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setSizeTwips(6225, 2070);

    QFont etiqueta(QStringLiteral("Tahoma"));
    etiqueta.setPointSizeF(9);
    etiqueta.setBold(true);
    QFont texto(QStringLiteral("Tahoma"));
    texto.setPointSizeF(8.25);

    Label1 = new Label(QStringLiteral("Label1"), this);
    Label1->setText(QStringLiteral(" Login :"));
    placeTwips(Label1, 2400, 600, 855, 255);
    Label2 = new Label(QStringLiteral("Label2"), this);
    Label2->setText(QStringLiteral("Password :"));
    placeTwips(Label2, 2400, 960, 1095, 255);
    for (Label *l : { Label1, Label2 }) {
        l->setFont(etiqueta);
        l->setAutoFillBackground(false); // the picture shows through
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kTinta);
        l->setPalette(p);
    }

    txtUserName = new TextField(QStringLiteral("txtUserName"), this);
    placeTwips(txtUserName, 3600, 600, 1630, 330);
    txtPassword = new TextField(QStringLiteral("txtPassword"), this);
    placeTwips(txtPassword, 3600, 960, 1630, 330);
    txtPassword->setEchoMode(QLineEdit::Password);
    for (TextField *t : { txtUserName, txtPassword }) {
        t->setFont(texto);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, ColorDesdeVB(kAmarilloClaro));
        p.setColor(QPalette::Text, kTinta);
        t->setPalette(p);
    }
    // The password box shows "*" for each character typed.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    bAceptar = tecla(QStringLiteral("bAceptar"), Dibujo::Aceptar, this);
    placeTwips(bAceptar, 5280, 600, 495, 340);
    bCancelar = tecla(QStringLiteral("bCancelar"), Dibujo::Cancelar, this);
    placeTwips(bCancelar, 5280, 960, 495, 340);

    connect(txtUserName, &QLineEdit::returnPressed, this, [this] { txtPassword->setFocus(); });
    // Return presses the button instead of calling compruebaAcceso itself, so keyboard and touch
    // share one way in.
    connect(txtPassword, &QLineEdit::returnPressed, bAceptar, &TouchButton::press);
    connect(bAceptar, &TouchButton::activated, this, &frmInicio::compruebaAcceso);
    connect(bCancelar, &TouchButton::activated, this, &frmInicio::cancela);
}

void frmInicio::onLoad()
{
    // The order matters: the picture is painted at the size set in the constructor, the window
    // takes exactly the picture's size, and only then is the shape cut from it. A shape and a
    // window of different sizes would not line up, since paintEvent draws the picture unscaled
    // from the corner.
    m_fondo = pintaFondo(size());
    resize(m_fondo.size());
    HazTransparente(this, m_fondo, kBlanco);
    centreOnScreen();
}

void frmInicio::onActivate()
{
    txtUserName->setFocus();
}

void frmInicio::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_fondo);
}

// Tells three outcomes apart: the read failed (the process ends with an exit code), the read
// worked but gave no user (a message and another try), or a user came back (the main window
// opens).
void frmInicio::compruebaAcceso()
{
    // As typed: no trimming.
    const auto usuario = data::ValidaUsuario(txtUserName->text(), txtPassword->text());
    if (!usuario.ok()) {
        // The password never goes to the log.
        qWarning(
            "Inicio de sesión: no se pudo leer la tabla Usuarios: %s", qPrintable(usuario.error()));
        // The kind of error is taken from the shared connection, so it must be read before
        // anything else uses that connection. An unreachable server or a lost connection gives
        // kSalidaConexion, other errors kSalidaBaseDatos.
        const DbErrorKind tipo = terminal::ConexionBD().lastError().kind;
        common::terminaProceso(
            tipo == DbErrorKind::Unreachable || tipo == DbErrorKind::ConnectionLost
                ? kSalidaConexion
                : kSalidaBaseDatos);
        return;
    }
    if (!usuario.value()) {
        Modal::msgBox(QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"),
            QStringLiteral("Inicio de sesión"));
        txtPassword->setFocus();
        return;
    }
    // Set before the main window is fetched and shown, so that whatever it runs while opening
    // already reads this user's rights.
    terminal::lAdministrador = usuario.value()->administrador();
    Forms::get<MenuPrin>()->showForm();
    hide(); // stays loaded
}

// The way out while reject does nothing. The connection is closed before the window goes, and the
// exit code is 0 because leaving here is the user's choice, not a failure.
void frmInicio::cancela()
{
    terminal::ConexionBD().close();
    hide();
    unload();
    common::terminaProceso(0);
}

} // namespace kuz::app
