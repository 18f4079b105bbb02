/*
 * Runs the modal window where another form picks the background and caption colours of a button.
 * The static elige loads the window, takes the caller's current colours as a working copy, and
 * returns true when OK closed it. Every press, typed number or bar move changes only that copy,
 * which pinta then draws on the sample. The caller receives it through tomaMuestra when OK is
 * pressed, so Cancel leaves the caller as it was. Setting the component boxes from code also
 * signals changes, so m_cargando marks the loads that must not feed back into the copy.
 */
#include "maintenance/frmColores.h"

#include "common/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

#include <QButtonGroup>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace kuz::maintenance {

using namespace platform;

namespace {

// Boxes 16 to 31, after the palette.
const QRgb kColoresFijos[16] = {
    qRgb(255, 128, 0),
    qRgb(255, 192, 128),
    qRgb(128, 64, 0),
    qRgb(245, 222, 179),
    qRgb(255, 192, 203),
    qRgb(250, 128, 114),
    qRgb(128, 0, 32),
    qRgb(96, 0, 160),
    qRgb(192, 160, 255),
    qRgb(0, 0, 64),
    qRgb(128, 192, 255),
    qRgb(0, 96, 96),
    qRgb(160, 255, 192),
    qRgb(96, 128, 32),
    qRgb(255, 255, 160),
    qRgb(64, 64, 64),
};

} // namespace

// Boxes share one numbering: 0 to 15 come from the palette and the next sixteen from
// kColoresFijos, so box 20 reads entry 4. A number outside the fixed range falls through to
// colorPaleta.
QColor frmColores::colorCaja(int numero)
{
    if (numero >= 16 && numero < kCajas)
        return QColor(kColoresFijos[numero - 16]);
    return dialogs::colorPaleta(numero);
}

frmColores::frmColores()
    : Form(QStringLiteral("frmColores"))
{
    setWindowTitle(QStringLiteral("Configuración de Botones"));
    setSizeTwips(8190, 5220);
    auto marco = [this](const char *nombre, const QString &texto, int l, int t, int w, int h) {
        auto *f = new QGroupBox(texto, this);
        f->setObjectName(QString::fromLatin1(nombre));
        placeTwips(f, l, t, w, h);
        return f;
    };
    // The handler captures the shared box number, because the "Index" property starts again at 0
    // in pColorFijo: the box with Index 4 there reports 20. Box 16 gets the style colour #FF8000.
    auto muestraCaja = [this](const QString &nombre, int numero, QWidget *padre) {
        auto *c = new TouchButton(nombre, QString(), padre);
        c->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #000000;")
                             .arg(colorCaja(numero).name().toUpper()));
        connect(c, &TouchButton::activated, this, [this, numero] { Caja_Click(numero); });
        return c;
    };

    fMuestra = marco("fMuestra", QStringLiteral("Muestra"), 0, 0, 1155, 1665);
    bBoton = new QFrame(fMuestra);
    bBoton->setObjectName(QStringLiteral("bBoton"));
    placeTwips(bBoton, 180, 600, 780, 555);
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setCaption(QStringLiteral("ESTO ES UNA PRUEBA"));
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setWordWrap(true);
    lBoton->setGeometry(0, 0, twips(780), twips(555));
    QFont f = lBoton->font();
    f.setBold(true);
    f.setPointSizeF(6.5);
    lBoton->setFont(f);
    // A tap on the sample opens the red, green and blue editor.
    connect(lBoton, &Label::clicked, this, [this] { Fpaleta->show(); });

    // fPaleta, the frame of standard swatches, and Fpaleta, the red, green and blue editor, differ
    // only in the case of one letter.
    fPaleta = marco("fPaleta", QStringLiteral("Paleta colores Estandar"), 1200, 0, 6975, 1665);
    for (int i = 0; i < 16; ++i) {
        auto *c = muestraCaja(QStringLiteral("pColor"), i, fPaleta);
        // Two rows of eight: box 9 is in column 1 of the second row, at left 135 + 840 = 975 and
        // top 930.
        placeTwips(c, 135 + 840 * (i % 8), i < 8 ? 330 : 930, 855, 615);
        c->setProperty("Index", i);
        pColor.set(i, c);
    }

    Fpaleta = marco("Fpaleta", QStringLiteral("Paleta de colores"), 1080, 1710, 6972, 2460);
    // Control runs one way: a bar writes its value into its box, and the box's change runs
    // componenteCambiado. The box never moves the bar, so the two can't loop.
    auto componente = [this](const QString &letra, int top, TextField *&caja, QScrollBar *&barra) {
        caja = new TextField(letra + QStringLiteral("Color"), Fpaleta);
        placeTwips(caja, 120, top, 732, 372);
        // Set before the connections below, since componenteCambiado reads bTexto and CPerso,
        // which are created later in the constructor.
        caja->setText(QStringLiteral("0"));
        auto *rotulo = new QLabel(letra, Fpaleta);
        rotulo->setAlignment(Qt::AlignCenter);
        placeTwips(rotulo, 900, top, 480, 372);
        barra = new QScrollBar(Qt::Horizontal, Fpaleta);
        barra->setObjectName(QStringLiteral("Scroll") + letra);
        barra->setRange(0, 255);
        placeTwips(barra, 1440, top, 3252, 372);
        connect(caja, &TextField::textChanged, this, [this] { componenteCambiado(); });
        connect(barra, &QScrollBar::valueChanged, this,
            [caja](int v) { caja->setText(QString::number(v)); });
    };
    componente(QStringLiteral("R"), 240, RColor, ScrollR);
    componente(QStringLiteral("G"), 720, GColor, ScrollG);
    componente(QStringLiteral("B"), 1200, BColor, ScrollB);
    for (int i = 0; i < 16; ++i) {
        auto *c = muestraCaja(QStringLiteral("pColorFijo"), 16 + i, Fpaleta);
        placeTwips(c, 120 + 840 * (i % 8), i < 8 ? 1680 : 2060, 800, 340);
        c->setProperty("Index", i);
        pColorFijo.set(i, c);
    }
    Fpaleta->hide();

    fOpciones = marco("fOpciones", QStringLiteral("Opciones"), 0, 4200, 8175, 975);
    bFondo = new ToggleButton(QStringLiteral("bFondo"), QStringLiteral("Fondo"), fOpciones);
    placeTwips(bFondo, 120, 240, 1500, 615);
    bTexto = new ToggleButton(QStringLiteral("bTexto"), QStringLiteral("Texto"), fOpciones);
    placeTwips(bTexto, 1680, 240, 1500, 615);
    // One of the two keys is down at any time, so the rest of the code tests just one of them to
    // know the target.
    auto *grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(bFondo);
    grupo->addButton(bTexto);
    bFondo->setChecked(true);
    cMsg = new Label(QStringLiteral("cMsg"), fOpciones);
    cMsg->setCaption(QStringLiteral("Fondo del botón"));
    placeTwips(cMsg, 3300, 240, 1800, 300);
    connect(bFondo, &QPushButton::clicked, this, [this] { eligeDestino(); });
    connect(bTexto, &QPushButton::clicked, this, [this] { eligeDestino(); });

    CPerso = new QCheckBox(QStringLiteral("Personalizado"), fOpciones);
    CPerso->setObjectName(QStringLiteral("CPerso"));
    placeTwips(CPerso, 3300, 570, 1800, 330);
    // Tied to clicked, which setChecked doesn't emit: presenta and Caja_Click can tick or untick
    // the box without running CPerso_Click.
    connect(CPerso, &QCheckBox::clicked, this, [this] { CPerso_Click(); });

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fOpciones);
    placeTwips(bAceptar, 5190, 240, 1400, 615);
    bAceptar->setDefault(true);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fOpciones);
    placeTwips(bCancelar, 6660, 240, 1400, 615);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);

    // Both calls need every control above to exist. elige sets cFormulario only after
    // construction, and presenta then repeats them for the real caller.
    pinta();
    habilita();
    centreOnScreen();
}

TouchButton *frmColores::caja(int numero) const
{
    return numero < 16 ? pColor(numero) : pColorFijo(numero - 16);
}

void frmColores::eligeDestino()
{
    cMsg->setCaption(bFondo->isChecked() ? QStringLiteral("Fondo del botón")
                                         : QStringLiteral("Texto del botón"));
    habilita();
}

// `llamador` is kept as a plain pointer and must outlive the modal run. The result is stored
// before the unload, and tomaMuestra has already run by the time true is returned.
bool frmColores::elige(const QString &formulario, LlamadorColores &llamador)
{
    auto *ventana = Forms::get<frmColores>();
    ventana->cFormulario = formulario;
    ventana->llamador = &llamador;
    ventana->presenta(llamador.muestraActual());
    const bool aceptado = Modal::run(*ventana) == QDialog::Accepted;
    Forms::unload<frmColores>();
    return aceptado;
}

void frmColores::presenta(const dialogs::ColoresMuestra &colores)
{
    m_muestra = colores;
    if (!admitePersonalizado())
        m_muestra.personalizado = false;
    // The palette number to return to when CPerso is unticked; a button that arrives with a custom
    // colour goes back to 0.
    m_fondoPaleta = m_muestra.personalizado ? 0 : m_muestra.fondo;
    // A window that keeps palette numbers only sees its background's components, read only.
    const QColor rgb = m_muestra.personalizado
        ? QColor(m_muestra.r, m_muestra.g, m_muestra.b)
        : (admitePersonalizado() ? QColor(0, 0, 0) : m_muestra.colorFondo());
    // Without the flag, each of the three boxes would run componenteCambiado in turn and paint a
    // mix of new and old components. ponBarras can stay outside because it blocks its own signals.
    m_cargando = true;
    CPerso->setChecked(m_muestra.personalizado);
    ponComponentes(rgb);
    m_cargando = false;
    ponBarras(rgb);
    Fpaleta->setVisible(CPerso->isChecked());
    pinta();
    habilita();
}

void frmColores::ponComponentes(const QColor &color)
{
    RColor->setText(QString::number(color.red()));
    GColor->setText(QString::number(color.green()));
    BColor->setText(QString::number(color.blue()));
}

// Each bar is blocked while it moves, so it doesn't write its value back into its box and start
// componenteCambiado.
void frmColores::ponBarras(const QColor &color)
{
    for (auto [barra, v] : { std::pair { ScrollR, color.red() },
             std::pair { ScrollG, color.green() }, std::pair { ScrollB, color.blue() } }) {
        const QSignalBlocker bloqueo(barra);
        barra->setValue(v);
    }
}

void frmColores::habilita()
{
    // The caption and the products keep palette numbers only.
    const bool rgb = admitePersonalizado() && bFondo->isChecked();
    const bool perso = admitePersonalizado();
    // The further colours are a family's own: a window that keeps palette numbers never sees
    // them, and the caption never takes them.
    for (int i = 16; i < kCajas; ++i) {
        caja(i)->setVisible(perso);
        caja(i)->setEnabled(rgb);
    }
    for (QWidget *w : { static_cast<QWidget *>(CPerso), static_cast<QWidget *>(RColor),
             static_cast<QWidget *>(GColor), static_cast<QWidget *>(BColor),
             static_cast<QWidget *>(ScrollR), static_cast<QWidget *>(ScrollG),
             static_cast<QWidget *>(ScrollB) })
        w->setEnabled(perso);
}

void frmColores::pinta()
{
    dialogs::pintaMuestra(bBoton, lBoton, m_muestra);
    if (admitePersonalizado())
        return;
    // Read only here: the components follow the background the swatches give.
    const QScopedValueRollback<bool> cargando(m_cargando, true);
    // Runs with m_cargando set, so filling the boxes doesn't re-enter componenteCambiado; the flag
    // gets its earlier value back on return.
    ponComponentes(m_muestra.colorFondo());
    ponBarras(m_muestra.colorFondo());
}

// With "Texto" down only boxes 0 to 15 count. With "Fondo" down those set a palette background and
// drop the custom one, while the further boxes become a custom colour through the components.
void frmColores::Caja_Click(int numero)
{
    if (bTexto->isChecked()) {
        if (numero < 16)
            m_muestra.texto = numero;
    } else if (numero < 16) {
        m_fondoPaleta = numero;
        m_muestra.fondo = numero;
        m_muestra.personalizado = false;
        CPerso->setChecked(false);
    } else if (admitePersonalizado()) {
        // Must come before the components are filled, as componenteCambiado ignores them while
        // CPerso is unticked.
        CPerso->setChecked(true);
        ponComponentes(colorCaja(numero));
        ponBarras(colorCaja(numero));
        // Called explicitly because the boxes may already hold these numbers and signal no change,
        // as when the same box is pressed again after a palette swatch.
        componenteCambiado();
    }
    pinta();
}

// Unticking restores the last palette background: swatch 4, then a custom colour, then untick
// gives 4 again. Ticking takes whatever the boxes hold, which is black if the window opened on a
// palette background and nothing was changed since.
void frmColores::CPerso_Click()
{
    Fpaleta->setVisible(CPerso->isChecked());
    if (!CPerso->isChecked()) {
        m_muestra.personalizado = false;
        m_muestra.fondo = m_fondoPaleta;
        pinta();
        return;
    }
    componenteCambiado();
}

void frmColores::componenteCambiado()
{
    // While "Texto" is down the boxes do nothing: the text colour comes from the swatches only.
    // A typed box leaves its bar where it was.
    if (m_cargando || bTexto->isChecked())
        return;
    const auto color = dialogs::colorDeTextos(RColor->text(), GColor->text(), BColor->text());
    // Anything but three whole numbers from 0 to 255 leaves the sample as it was.
    if (!color)
        return;
    if (!CPerso->isChecked())
        return;
    // A custom background keeps no palette number.
    m_muestra.personalizado = true;
    // m_fondoPaleta keeps the palette number that is cleared here.
    m_muestra.fondo = 0;
    m_muestra.r = color->red();
    m_muestra.g = color->green();
    m_muestra.b = color->blue();
    pinta();
}

// Checks the boxes' text, not m_muestra: after typing 300 the sample still holds the last valid
// colour, and OK must not hand that over unnoticed. The window then stays open.
void frmColores::bAceptar_Click()
{
    if (CPerso->isChecked()
        && !dialogs::colorDeTextos(RColor->text(), GColor->text(), BColor->text())) {
        common::MuestraAviso(
            QStringLiteral("El color personalizado ha de ser tres números del 0 al "
                           "255..."),
            QStringLiteral("Error de color"), QString());
        return;
    }
    // Only the windows named here receive the colours; for any other name OK closes the window
    // without calling tomaMuestra, so a new caller has to be added to the list.
    if (llamador
        && (cFormulario == QLatin1String("frmCateg") || cFormulario == QLatin1String("frmProd")
            || cFormulario == QLatin1String("frmUnAt") || cFormulario == QLatin1String("frmPanel")))
        llamador->tomaMuestra(m_muestra);
    accept();
}

} // namespace kuz::maintenance
