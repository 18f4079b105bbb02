#include "dialogs/frmPrintOption.h"

#include "common/EstadoVentas.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "printing/ImpresorasDpto.h"
#include "terminal/TerminalParams.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace kuz::dialogs {

using namespace platform;

namespace {

constexpr int kIcono = 96;

// A receipt printer: a low box with a paper strip coming out of its top.
QPixmap iconoTicket()
{
    QPixmap pm(kIcono, kIcono);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(32, 6, 32, 44);
    for (int y = 14; y < 46; y += 8)
        p.drawLine(37, y, 59, y);
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(14, 46, 68, 40, 6, 6);
    p.setBrush(QColor(60, 200, 90));
    p.drawEllipse(66, 74, 8, 8);
    return pm;
}

// A page printer: a wide box with a sheet in its tray.
QPixmap iconoPagina()
{
    QPixmap pm(kIcono, kIcono);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(24, 4, 48, 40);
    p.setBrush(QColor(90, 110, 140));
    p.drawRoundedRect(6, 36, 84, 34, 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(20, 62, 56, 30);
    for (int y = 70; y < 90; y += 7)
        p.drawLine(26, y, 70, y);
    return pm;
}

// A picture key: the picture above its caption, which wraps when long.
class BotonImagen : public platform::TouchButton
{
public:
    BotonImagen(const QString &nombre, const QString &texto, const QPixmap &imagen, QWidget *parent)
        : platform::TouchButton(nombre, texto, parent)
        , m_imagen(imagen)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF marco = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.setBrush(isDown() ? QColor(216, 228, 240) : QColor(Qt::white));
        p.drawRoundedRect(marco, 8, 8);
        const int y = height() / 2 - kIcono / 2 - 20;
        p.drawPixmap((width() - kIcono) / 2, std::max(6, y), m_imagen);
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        const QRect zonaTexto(8, std::max(6, y) + kIcono + 6, width() - 16,
            height() - (std::max(6, y) + kIcono + 12));
        p.drawText(zonaTexto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    }

private:
    QPixmap m_imagen;
};

platform::TouchButton *boton(
    platform::Form *form, const char *nombre, const QString &texto, const QPixmap &icono)
{
    auto *b = new BotonImagen(QString::fromLatin1(nombre), texto, icono, form);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

frmPrintOption::frmPrintOption()
    : platform::Form(QStringLiteral("frmPrintOption"))
{
    // No caption and no control box: only the two buttons leave the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("frmPrintOption { background: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setSizeTwips(8400, 3300);
    setFixedSize(size());

    btnPantalla = boton(this, "btnPantalla", QStringLiteral("Impresora Tickets"), iconoTicket());
    placeTwips(btnPantalla, 150, 150, 3975, 3000);
    btnImpresora
        = boton(this, "btnImpresora", QStringLiteral("Impresora Matricial/Laser"), iconoPagina());
    placeTwips(btnImpresora, 4275, 150, 3975, 3000);
    txtImpSelec = new platform::TextField(QStringLiteral("txtImpSelec"), this);
    txtImpSelec->hide();

    connect(btnImpresora, &platform::TouchButton::activated, this, [this] { elige(true); });
    connect(btnPantalla, &platform::TouchButton::activated, this, [this] { elige(false); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmPrintOption::reject() { }

void frmPrintOption::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void frmPrintOption::escribeImpresora()
{
    const QString codigo = common::DptoVentas().trimmed();
    bool numero = false;
    const int dpto = codigo.toInt(&numero);
    QString impresora;
    if (numero) {
        const auto r = printing::DevuelveImpresoraDpto(dpto, 13);
        if (r.ok())
            impresora = r.value();
        else
            common::MuestraFallo(QStringLiteral("No se pudo leer la impresora del departamento."),
                r.error(), QStringLiteral("Error"));
    }
    platform::setControlValue(oControl, impresora);
}

void frmPrintOption::elige(bool laser)
{
    escribeImpresora();
    // Only a charging dialog already open takes the choice; none is created for it.
    platform::ToggleButton *bImpre2 = nullptr;
    if (platform::Form *cobro = platform::Forms::byName(QStringLiteral("frmCob2")))
        bImpre2 = cobro->findChild<platform::ToggleButton *>(QStringLiteral("bImpre2"));
    if (laser) {
        if (bImpre2)
            bImpre2->setValue(true);
        terminal::Param.lLaser = QStringLiteral("1");
    } else {
        if (bImpre2)
            bImpre2->setValue(false);
        if (common::estadoVentas().eligeSegundaImpresora)
            common::estadoVentas().eligeSegundaImpresora();
        terminal::Param.lLaser = QStringLiteral("0");
    }
    frm = nullptr;
    oControl = nullptr;
    accept();
}

} // namespace kuz::dialogs
