#include "maintenance/frmColores.h"

#include "common/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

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

QColor frmColores::colorCaja(int numero)
{
    if (numero >= 16 && numero < kCajas)
        return QColor(kColoresFijos[numero - 16]);
    return dialogs::colorPaleta(numero);
}

frmColores::frmColores()
    : Form(QStringLiteral("frmColores"))
{
    setWindowTitle(QStringLiteral("Colores"));
    setSizeTwips(9000, 5520);

    // Four rows of eight boxes.
    for (int i = 0; i < kCajas; ++i) {
        auto *caja = new TouchButton(QStringLiteral("Caja"), QString(), this);
        placeTwips(caja, 240 + (i % 8) * 720, 240 + (i / 8) * 720, 660, 660);
        caja->setProperty("Index", i);
        caja->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #000000;")
                                .arg(colorCaja(i).name().toUpper()));
        connect(caja, &TouchButton::activated, this, [this, i] { Caja_Click(i); });
        Caja.set(i, caja);
    }

    oFondo = new QRadioButton(QStringLiteral("Fondo"), this);
    oFondo->setObjectName(QStringLiteral("oFondo"));
    placeTwips(oFondo, 6240, 240, 2400, 375);
    oFondo->setChecked(true);
    oTexto = new QRadioButton(QStringLiteral("Texto"), this);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    placeTwips(oTexto, 6240, 720, 2400, 375);
    connect(oFondo, &QRadioButton::toggled, this, [this] { habilita(); });

    bBoton = new QFrame(this);
    bBoton->setObjectName(QStringLiteral("bBoton"));
    placeTwips(bBoton, 6240, 1320, 2520, 1500);
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setCaption(QStringLiteral("Ejemplo"));
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setGeometry(0, 0, twips(2520), twips(1500));
    QFont f = lBoton->font();
    f.setBold(true);
    f.setPointSize(12);
    lBoton->setFont(f);

    CPerso = new QCheckBox(QStringLiteral("Color personalizado"), this);
    CPerso->setObjectName(QStringLiteral("CPerso"));
    placeTwips(CPerso, 240, 3240, 3600, 375);
    connect(CPerso, &QCheckBox::clicked, this, [this] { CPerso_Click(); });

    auto componente = [this](const QString &letra, int top, TextField *&caja, QScrollBar *&barra) {
        auto *rotulo = new QLabel(letra, this);
        placeTwips(rotulo, 240, top, 360, 375);
        caja = new TextField(letra + QStringLiteral("Color"), this);
        placeTwips(caja, 600, top, 900, 375);
        caja->setText(QStringLiteral("0"));
        barra = new QScrollBar(Qt::Horizontal, this);
        barra->setObjectName(QStringLiteral("Scroll") + letra);
        barra->setRange(0, 255);
        placeTwips(barra, 1620, top, 4200, 375);
        connect(caja, &TextField::textChanged, this, [this] { componenteCambiado(); });
        connect(barra, &QScrollBar::valueChanged, this,
            [caja](int v) { caja->setText(QString::number(v)); });
    };
    componente(QStringLiteral("R"), 3720, RColor, ScrollR);
    componente(QStringLiteral("G"), 4200, GColor, ScrollG);
    componente(QStringLiteral("B"), 4680, BColor, ScrollB);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 6240, 3720, 2520, 660);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 6240, 4560, 2520, 660);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);

    pinta();
    habilita();
}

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
    m_fondoPaleta = m_muestra.personalizado ? 0 : m_muestra.fondo;
    const QColor rgb
        = m_muestra.personalizado ? QColor(m_muestra.r, m_muestra.g, m_muestra.b) : QColor(0, 0, 0);
    m_cargando = true;
    CPerso->setChecked(m_muestra.personalizado);
    ponComponentes(rgb);
    m_cargando = false;
    ponBarras(rgb);
    pinta();
    habilita();
}

void frmColores::ponComponentes(const QColor &color)
{
    RColor->setText(QString::number(color.red()));
    GColor->setText(QString::number(color.green()));
    BColor->setText(QString::number(color.blue()));
}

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
    const bool rgb = admitePersonalizado() && oFondo->isChecked();
    for (int i = 16; i < kCajas; ++i)
        Caja(i)->setEnabled(rgb);
    const bool perso = admitePersonalizado();
    for (QWidget *w : { static_cast<QWidget *>(CPerso), static_cast<QWidget *>(RColor),
             static_cast<QWidget *>(GColor), static_cast<QWidget *>(BColor),
             static_cast<QWidget *>(ScrollR), static_cast<QWidget *>(ScrollG),
             static_cast<QWidget *>(ScrollB) })
        w->setEnabled(perso);
}

void frmColores::pinta()
{
    dialogs::pintaMuestra(bBoton, lBoton, m_muestra);
}

void frmColores::Caja_Click(int numero)
{
    if (oTexto->isChecked()) {
        if (numero < 16)
            m_muestra.texto = numero;
    } else if (numero < 16) {
        m_fondoPaleta = numero;
        m_muestra.fondo = numero;
        m_muestra.personalizado = false;
        CPerso->setChecked(false);
    } else if (admitePersonalizado()) {
        CPerso->setChecked(true);
        ponComponentes(colorCaja(numero));
        componenteCambiado();
    }
    pinta();
}

void frmColores::CPerso_Click()
{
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
    if (m_cargando)
        return;
    const auto color = dialogs::colorDeTextos(RColor->text(), GColor->text(), BColor->text());
    // Anything but three whole numbers from 0 to 255 leaves the sample as it was.
    if (!color)
        return;
    ponBarras(*color);
    if (!CPerso->isChecked())
        return;
    // A custom background keeps no palette number.
    m_muestra.personalizado = true;
    m_muestra.fondo = 0;
    m_muestra.r = color->red();
    m_muestra.g = color->green();
    m_muestra.b = color->blue();
    pinta();
}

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
    if (llamador
        && (cFormulario == QLatin1String("frmCateg") || cFormulario == QLatin1String("frmProd")
            || cFormulario == QLatin1String("frmUnAt") || cFormulario == QLatin1String("frmPanel")))
        llamador->tomaMuestra(m_muestra);
    accept();
}

} // namespace kuz::maintenance
