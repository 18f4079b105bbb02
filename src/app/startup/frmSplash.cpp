/*
 * Draws the splash and uses its first activation to have the sales screen created while the splash
 * is visible. The constructor builds the controls with the design's colours; onLoad may replace
 * those with the shared colour, then fills in the version and tries the animation. onActivate does
 * the slow work, reports it in lblWarning and closes the form, which lets the modal run in
 * MuestraSplash return. The three shared colour globals are written both by onLoad and by the
 * small tuner. The drawing helpers make the pictures in code, and logoKuz also serves other
 * windows.
 */
#include "app/startup/frmSplash.h"

#include "common/Version.h"
#include "platform/core/Paths.h"
#include "platform/core/Sistema.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kuz::app {

using namespace platform;

namespace {

// Borrowed, not owned: the device must outlive each load that looks at it, and it stays set for
// later splashes until nullptr is passed.
const QPaintDevice *g_dispositivoPruebas = nullptr;

// The design's colours; the shared colour replaces the background on a display of 16 bits.
const QColor kFondoDiseno(0xE4, 0xE7, 0xEC);
const QColor kTexto(0x1F, 0x2A, 0x37);
const QColor kTextoSuave(0x4A, 0x55, 0x63);

// Makes a label in the splash's common look. The text colour goes in the palette's WindowText, so
// a caller can override it afterwards, as lblWarning does. The label belongs to `parent`.
QLabel *etiqueta(
    const QString &name, const QString &texto, int puntos, bool negrita, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(name);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kTexto);
    l->setPalette(p);
    return l;
}

QLabel *dibujo(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The company mark of the foot: a ring with a "K".
QPixmap marcaEmpresa(int lado)
{
    QPixmap px(lado, lado);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1B, 0x4F, 0x72), lado / 10.0));
    p.setBrush(QColor(0xF4, 0xF6, 0xF8));
    // The pen is as wide as this margin and is centred on the ellipse's line, so the ring stays
    // inside the picture. With a side of 50 the margin is 5 and the ring covers from 2.5 to 7.5
    // pixels, clear of the edge.
    const qreal m = lado / 10.0;
    p.drawEllipse(QRectF(m, m, lado - 2 * m, lado - 2 * m));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(lado / 2);
    p.setFont(f);
    p.setPen(QColor(0x1B, 0x4F, 0x72));
    p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("K"));
    return px;
}

// A thin band in the logo's colours, under the product's name.
QPixmap banda(const QSize &tamano)
{
    QPixmap px(tamano);
    QPainter p(&px);
    QLinearGradient g(0, 0, tamano.width(), 0);
    g.setColorAt(0, QColor(0x1B, 0x4F, 0x72));
    g.setColorAt(1, QColor(0x2E, 0x86, 0xC1, 0));
    // A new pixmap holds undefined pixels, so an opaque fill comes first. The gradient laid over
    // it ends with alpha 0 and therefore fades into this ground towards the right.
    p.fillRect(px.rect(), QColor(0xE4, 0xE7, 0xEC));
    p.fillRect(px.rect(), g);
    return px;
}

} // namespace

// The badge scales with the size asked for, since the radius and the letters are fractions of its
// box. The area outside the rounded corners stays transparent, so the caller's ground shows there.
QPixmap logoKuz(const QSize &tamano)
{
    QPixmap px(tamano);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF caja = QRectF(px.rect()).adjusted(1, 1, -1, -1);
    // Taken from the shorter side so that a wide logo keeps moderate corners: for 124 x 84 the box
    // is 122 x 82 and the radius 82 * 0.22, about 18.
    const qreal radio = std::min(caja.width(), caja.height()) * 0.22;
    QLinearGradient g(caja.topLeft(), caja.bottomRight());
    g.setColorAt(0, QColor(0x2E, 0x86, 0xC1));
    g.setColorAt(1, QColor(0x15, 0x3E, 0x5C));
    p.setPen(QPen(QColor(0x10, 0x30, 0x48), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(caja, radio, radio);
    // A soft shine over the upper half.
    QPainterPath brillo;
    brillo.addRoundedRect(caja.adjusted(3, 3, -3, -caja.height() / 2), radio * 0.8, radio * 0.8);
    p.fillPath(brillo, QColor(255, 255, 255, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // In pixels, not points, so the word keeps its proportion to the badge whatever the screen's
    // resolution: a box 82 high gives 37.72, cut to 37.
    f.setPixelSize(int(caja.height() * 0.46));
    f.setLetterSpacing(QFont::PercentageSpacing, 106);
    p.setFont(f);
    // Never pure white: the login's picture leaves pure white out of its window.
    p.setPen(QColor(0xFA, 0xFA, 0xF7));
    p.drawText(caja, Qt::AlignCenter, QStringLiteral("KUZ"));
    return px;
}

frmSplash::frmSplash()
    : Form(QStringLiteral("frmSplash"))
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setSizeTwips(8100, 4950);
    setAutoFillBackground(true);
    pintaFondo(this, kFondoDiseno);

    // The other controls are children of this frame, so their positions count from its corner and
    // not from the window's.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setLineWidth(1);
    placeTwips(Frame1, 120, 120, 7860, 4710);
    pintaFondo(Frame1, kFondoDiseno);
    QPalette linea = Frame1->palette();
    linea.setColor(QPalette::WindowText, QColor(0x7D, 0x8F, 0xA3));
    Frame1->setPalette(linea);

    MCIWnd1 = dibujo(QStringLiteral("MCIWnd1"), Frame1);
    placeTwips(MCIWnd1, 240, 240, 2400, 2400);
    // The logo is less tall than its label (1560 against 2400 twips); the label's centred
    // alignment leaves equal space above and below.
    MCIWnd1->setPixmap(logoKuz(QSize(twips(2400), twips(1560))));

    lblProducto = etiqueta(QStringLiteral("lblProducto"), QStringLiteral("KUZ"), 30, true, Frame1);
    placeTwips(lblProducto, 2940, 300, 4680, 780);
    lblDescripcion = etiqueta(QStringLiteral("lblDescripcion"),
        QStringLiteral("Terminal punto de venta para hostelería"), 11, false, Frame1);
    placeTwips(lblDescripcion, 2940, 1080, 4680, 360);
    Image1 = dibujo(QStringLiteral("Image1"), Frame1);
    placeTwips(Image1, 2940, 1530, 4680, 60);
    Image1->setPixmap(banda(Image1->size()));
    lblVersion = etiqueta(QStringLiteral("lblVersion"), QString(), 10, true, Frame1);
    placeTwips(lblVersion, 2940, 1710, 4680, 330);
    lblLicencia = etiqueta(QStringLiteral("lblLicencia"),
        QStringLiteral("Licencia de uso para este establecimiento"), 9, false, Frame1);
    placeTwips(lblLicencia, 2940, 2070, 4680, 300);

    imgLogo = dibujo(QStringLiteral("imgLogo"), Frame1);
    placeTwips(imgLogo, 240, 2940, 690, 690);
    imgLogo->setPixmap(marcaEmpresa(imgLogo->width()));
    lblEmpresa = etiqueta(QStringLiteral("lblEmpresa"), QStringLiteral("KUZ"), 12, true, Frame1);
    placeTwips(lblEmpresa, 1080, 2940, 4500, 360);
    lblCopyright = etiqueta(QStringLiteral("lblCopyright"),
        QStringLiteral("Sistema de venta para restaurantes, bares y hoteles"), 8, false, Frame1);
    placeTwips(lblCopyright, 1080, 3300, 4500, 300);

    lblWarning = etiqueta(QStringLiteral("lblWarning"), QString(), 10, true, Frame1);
    placeTwips(lblWarning, 240, 3990, 5400, 390);
    QPalette aviso = lblWarning->palette();
    aviso.setColor(QPalette::WindowText, QColor(0x1B, 0x4F, 0x72));
    lblWarning->setPalette(aviso);

    // The colour tuner, small in the bottom right corner.
    sR = new SpinButton(QStringLiteral("sR"), Frame1);
    sG = new SpinButton(QStringLiteral("sG"), Frame1);
    sB = new SpinButton(QStringLiteral("sB"), Frame1);
    lRojo = etiqueta(QStringLiteral("lRojo"), QStringLiteral("128"), 7, false, Frame1);
    lVerde = etiqueta(QStringLiteral("lVerde"), QStringLiteral("128"), 7, false, Frame1);
    lAzul = etiqueta(QStringLiteral("lAzul"), QStringLiteral("128"), 7, false, Frame1);
    // The two arrays pair each spin button with its value label by index, in the order red, green,
    // blue.
    SpinButton *spins[] = { sR, sG, sB };
    QLabel *valores[] = { lRojo, lVerde, lAzul };
    for (int i = 0; i < 3; ++i) {
        // Each pair stands 630 twips after the one before: the buttons at 5880, 6510 and 7140,
        // their values 240 further right. The last value ends at 7380 + 390 = 7770, inside the
        // frame's width of 7860.
        placeTwips(spins[i], 5880 + i * 630, 3930, 240, 480);
        QPalette flechas = spins[i]->palette();
        flechas.setColor(QPalette::WindowText, kTextoSuave);
        flechas.setColor(QPalette::ButtonText, kTextoSuave);
        spins[i]->setPalette(flechas);
        placeTwips(valores[i], 6120 + i * 630, 4050, 390, 240);
        QPalette p = valores[i]->palette();
        p.setColor(QPalette::WindowText, kTextoSuave);
        valores[i]->setPalette(p);
    }
    // Despite their names, the globals serve here as the parts of one colour: nColorFondo is red,
    // nColorTexto green and nColorTerc blue. They are passed by reference, so a step changes the
    // shared value itself.
    connect(sR, &SpinButton::spinUp, this, [this] { cambiaComponente(terminal::nColorFondo, 1); });
    connect(
        sR, &SpinButton::spinDown, this, [this] { cambiaComponente(terminal::nColorFondo, -1); });
    connect(sG, &SpinButton::spinUp, this, [this] { cambiaComponente(terminal::nColorTexto, 1); });
    connect(
        sG, &SpinButton::spinDown, this, [this] { cambiaComponente(terminal::nColorTexto, -1); });
    connect(sB, &SpinButton::spinUp, this, [this] { cambiaComponente(terminal::nColorTerc, 1); });
    connect(
        sB, &SpinButton::spinDown, this, [this] { cambiaComponente(terminal::nColorTerc, -1); });

    centreOnScreen();
}

// Has to be called before the form loads, because onLoad is where the device is looked at.
void frmSplash::setDispositivoPruebas(const QPaintDevice *dispositivo)
{
    g_dispositivoPruebas = dispositivo;
}

// A child widget does not paint its palette's Window colour unless automatic filling is on, so
// both are set together; the colour alone could have no effect.
void frmSplash::pintaFondo(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// On a display with enough colours the shared colour is set here, before onActivate has the sales
// screen created, so that screen finds it ready. On other displays the globals and the design's
// colours are left as they were.
void frmSplash::onLoad()
{
    const QPaintDevice &dispositivo = g_dispositivoPruebas ? *g_dispositivoPruebas : *this;
    if (TieneColorAlto(dispositivo)) {
        terminal::nColorFondo = 185;
        terminal::nColorTexto = 178;
        terminal::nColorTerc = 185;
        const QColor color(terminal::nColorFondo, terminal::nColorTexto, terminal::nColorTerc);
        // The labels are painted one by one because pintaFondo gives each its own filled ground; a
        // label left out would keep the ground it had.
        for (QLabel *l : { lblEmpresa, lblProducto, lblDescripcion, lblLicencia, lblCopyright,
                 lblVersion, lblWarning })
            pintaFondo(l, color);
        pintaFondo(Frame1, color);
        pintaFondo(this, color);
        Image1->setPixmap(banda(Image1->size()));
    }
    lblVersion->setText(common::textoVersion());
    cargaAnimacion();
}

// Looks for the file in the program folder whatever the case of its name. A missing or unplayable
// file is no error: the logo set in the constructor stays and m_pelicula remains null, which is
// what reproduceAnimacion reports.
void frmSplash::cargaAnimacion()
{
    const QString ruta
        = Paths::findCaseInsensitive(terminal::cRutaPrograma, QStringLiteral("KALVIAN.AVI"));
    auto *pelicula = new QMovie(ruta, QByteArray(), this);
    if (!pelicula->isValid()) {
        // No player for the file here: the built-in logo stays.
        delete pelicula;
        return;
    }
    // Stored only once the movie is known to be valid, so a non-null pointer means that it can be
    // played. The form is its parent and deletes it.
    m_pelicula = pelicula;
    // Played in a loop, with no controls of its own.
    connect(m_pelicula, &QMovie::finished, m_pelicula, &QMovie::start);
    // Frames are stretched to the label, whatever size the animation has.
    MCIWnd1->setScaledContents(true);
    MCIWnd1->setMovie(m_pelicula);
    m_pelicula->start();
}

void frmSplash::onActivate()
{
    // A notice opened while the sales screen loads activates the splash again when it closes.
    if (m_activado)
        return;
    // Set before events are processed, since those events can activate the form again and would
    // otherwise start the loading a second time.
    m_activado = true;
    // Lets the splash be painted before the long work begins. User input is held back, so a click
    // cannot act on a half-prepared program.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lblWarning->setText(QStringLiteral("Cargando KUZ..."));
    // repaint draws at once. An ordinary update would wait for the event loop, which does not run
    // while the sales screen is being created.
    lblWarning->repaint();
    // The call to get is the slow step: it creates the sales screen if it does not exist yet.
    // Enabling Picture1 is the access that needs the form.
    Forms::get<sales::fKUZ>()->Picture1->setEnabled(true);
    lblWarning->setText(QStringLiteral("Sistema KUZ preparado..."));
    lblWarning->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_pelicula)
        m_pelicula->stop();
    // Ends the modal run, so control goes back to MuestraSplash.
    done(QDialog::Accepted);
}

// `componente` is one of the shared globals. The clamp keeps it a valid colour part: 255 plus 1
// stays 255 and 0 minus 1 stays 0. The frame is then repainted from all three globals, so the
// change shows immediately.
void frmSplash::cambiaComponente(int &componente, int paso)
{
    componente = std::clamp(componente + paso, 0, 255);
    lRojo->setText(QString::number(terminal::nColorFondo));
    lVerde->setText(QString::number(terminal::nColorTexto));
    lAzul->setText(QString::number(terminal::nColorTerc));
    pintaFondo(Frame1, QColor(terminal::nColorFondo, terminal::nColorTexto, terminal::nColorTerc));
    Frame1->repaint();
}

// Returns only after onActivate has closed the form, so the sales screen has been asked for by
// then.
void MuestraSplash()
{
    Forms::runOnce<frmSplash>();
}

} // namespace kuz::app
