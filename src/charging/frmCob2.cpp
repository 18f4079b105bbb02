/*
 * Runs the window where a table is charged: the cashier picks payment methods, splits the total
 * over rows, adds tips, discount and the amount received, and accepts. The charge lives in one
 * state object, desglose, and the controls are a picture of it. A click or a keypad's answer is
 * read into desglose, aplica runs a calculation on it and takes it back if it fails, and muestra
 * writes the state to the widgets. onLoad has to run before onActivate, because it creates the
 * m_lineas that the calculations dereference. The first activation presets tips, method and amount
 * received, and bAceptar_Click hands a charge that passed the checks to the cierre callback.
 */
#include "charging/frmCob2.h"

#include "data/lookups/Lectura.h"

#include "charging/BotonesPago.h"
#include "charging/ChequeoCierre.h"
#include "charging/ComprobacionesCobro.h"
#include "charging/Visor.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Ofertas.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "dialogs/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "fiscal/Qr.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Paths.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "platform/serial/LectorTramas.h"
#include "platform/serial/SerialPorts.h"
#include "printing/Cajon.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <map>

namespace kuz::charging {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Pantalla de Cobro");
// The buttons form a grid of four columns and three rows. A department may have more methods than
// that: the rest stay in m_formas, so tipoDe still knows them, but no button offers them.
constexpr int kBotones = 12;

QString texto(Importe i, int decimales = 2)
{
    return i.toString(decimales);
}

// The drawer of the configuration row: its pulse (Cajon) on the port that ends PtoCajon. False,
// after the notice, when no pulse went.
// also CajonSerie, for the drawer key of the charging window
bool pulsaCajonConfiguracion()
{
    const QString kFalso = QStringLiteral("Falso");
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT Cajon, PtoCajon FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok()) {
        common::MuestraFallo(QString(), fila.error(), QStringLiteral("Error"));
        return false;
    }
    // A table without rows and a null column both read as an empty string, so an unconfigured
    // drawer ends in the empty pulse notice below rather than in a failure of its own.
    auto columna = [&](int i) {
        return fila->has_value() && !(*fila)->value(i).isNull() ? (*fila)->value(i).toString()
                                                                : QString();
    };
    QString pulso = columna(0);
    if (pulso.trimmed().isEmpty()) {
        common::MuestraAviso(
            QStringLiteral("No se ha podido mandar la cadena de Inicialización ..."),
            QStringLiteral("Error Configuración"), kFalso);
        return false;
    }
    const auto bytes = common::DecodificaSecuencia(pulso);
    if (!bytes.ok()) {
        common::MuestraFallo(QString(), bytes.error(), QStringLiteral("Error Configuración"));
        return false;
    }
    const int puerto = PuertoVisor(columna(1));
    const Status escrito = SerialPorts(terminal::rutaOrbanzaIni()).escribe(puerto, *bytes);
    if (!escrito.ok()) {
        qWarning("Cajón de la configuración: %s", qUtf8Printable(escrito.error()));
        common::MuestraAviso(
            QStringLiteral("No se puede abrir el puerto del cajón ") + QString::number(puerto),
            QStringLiteral("Error en la apertura de cajón"), kFalso);
        return false;
    }
    return true;
}

// Rounds to cents before converting. A value that Importe cannot hold becomes zero without a
// notice, and callers such as txtImp_Click then treat it as if nothing had been typed.
Importe importeDe(double v)
{
    return Importe::fromDouble(common::RedondeaAlejado(v, 2)).valueOr(Importe());
}

QString colorFondo(const QColor &c)
{
    return QStringLiteral("background-color: %1;").arg(c.name());
}

// Row colours used by muestra: cyan marks the boxes of the current row, grey the amount of a row
// that is not open.
const QColor kCian(0, 255, 255);
const QColor kGris(192, 192, 192);

// The number as the terminal writes it: up to 15 significant digits, decimal comma.
QString textoNumero(double v)
{
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

// The text of v cut to as many characters as the position of the decimal comma in the text of
// w, read back as a whole number; an empty cut gives 0.
qint64 corte(double v, double w)
{
    // The comma of w, not that of v, fixes the cut, so the number of integer digits in w decides
    // how much of v survives. With v 4,75 and w 5,225 the cut is two characters and leaves 4; with
    // v 9,7 and w 10,67 it is three characters, keeps the decimal, and the final rounding gives
    // 10. A w without a comma offers no position and the answer is 0.
    const qsizetype p = textoNumero(w).indexOf(u',');
    if (p < 0)
        return 0;
    const QString c = textoNumero(v).left(p + 1);
    if (c.isEmpty())
        return 0;
    bool ok = false;
    const double n = QString(c).replace(u',', u'.').toDouble(&ok);
    return ok ? qint64(common::RedondeaPar(n, 0)) : 0;
}

} // namespace

void frmCob2::registraDialogo(const QString &nombre, FabricaDialogo fabrica)
{
    dialogs::RegistraDialogo(nombre, std::move(fabrica));
}

// Suggests a tip of about a tenth of the total, in whole currency units. figura is a fraction, not
// a percentage (0.1 makes k 1.1), while dto is a percentage. Whether the tenth is cut or rounded
// depends on the text of total * k * 0.1, so an edit that changes how numbers are written as text
// also changes the tips.
qint64 PropinaSugerida(double total, double figura, double dto)
{
    const double k = figura + 1;
    auto descontado = [&] {
        // The discount is rounded to cents before it is subtracted, and the difference again: 10 %
        // of 33.33 is 3.333, taken as 3.33, which leaves 30.00 as the base of the tip.
        const double t2
            = common::RedondeaAlejado(total - common::RedondeaAlejado(dto * total / 100, 2), 2);
        return corte(t2 * 0.1, k * t2 * 0.1);
    };
    // A comma here means that the tenth with figura added is not whole, and the tip is then cut
    // instead of rounded. With total 47.5 and figura 0.1 the test value is 5,225 and the tip 4,
    // although 4.75 would round to 5.
    if (textoNumero(total * k * 0.1).contains(u','))
        return dto > 0 ? descontado() : corte(total * 0.1, k * total * 0.1);
    if (total == 0)
        return 0;
    // Reached when the undiscounted test value is whole. Total 100, figura 0.1 and dto 10 give the
    // test value 11, a discounted base of 90 and the pair 9 and 9,9, so the tip is 9.
    if (dto > 0)
        return descontado();
    // Without a discount and with a whole test value the tenth is simply rounded: total 100 with
    // figura 0.1 suggests 10.
    return qint64(common::RedondeaPar(total * 0.1, 0));
}

// Builds every control in code, in twips, at the size the window was designed for; estira scales
// the result later. Nothing here depends on the table being charged, which onLoad and the first
// activation fill in.
frmCob2::frmCob2()
    : Form(QStringLiteral("frmCob2"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(13560, 8160);

    auto cabecera = [this](const char *t, int left, int width) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        l->setAlignment(Qt::AlignCenter);
        placeTwips(l, left, 120, width, 300);
    };
    cabecera("Forma Pago", 600, 2640);
    cabecera("Importes", 3300, 1560);
    cabecera("Ha/Sa", 4920, 900);
    cabecera("Nombre", 5880, 2460);
    cabecera("Tips", 8340, 540);
    // Row i starts at 480 + 600 * i twips and is 540 high. Five rows end at 3420, just above the
    // method panel at 3540; a sixth would end at 4020 and lie over it, so a larger kFilasCobro
    // needs the panels below moved too.
    for (int i = 0; i < kFilasCobro; ++i) {
        const int top = 480 + i * 600;
        const QString n = QString::number(i);
        auto *ord = new Label(QStringLiteral("lOrd"), this);
        ord->setCaption(QString::number(i + 1));
        ord->setAlignment(Qt::AlignCenter);
        ord->setFrameShape(QFrame::Box);
        placeTwips(ord, 120, top, 420, 540);
        lOrd.set(i, ord);
        auto *tipo = new Label(QStringLiteral("lTipo"), this);
        tipo->setFrameShape(QFrame::Panel);
        tipo->setFrameShadow(QFrame::Sunken);
        placeTwips(tipo, 600, top, 2640, 540);
        lTipo.set(i, tipo);
        auto *imp = new TextField(QStringLiteral("txtImp"), this);
        imp->setReadOnly(true);
        imp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(imp, 3300, top, 1560, 540);
        txtImp.set(i, imp);
        auto *hab = new TextField(QStringLiteral("txtHab"), this);
        hab->setReadOnly(true);
        placeTwips(hab, 4920, top, 900, 540);
        txtHab.set(i, hab);
        auto *nom = new TextField(QStringLiteral("txtNom"), this);
        nom->setReadOnly(true);
        placeTwips(nom, 5880, top, 2460, 540);
        txtNom.set(i, nom);
        auto *tips = new QRadioButton(this);
        tips->setObjectName(QStringLiteral("lTips"));
        // Radio buttons under one parent switch each other off by default. That would change the
        // marks of other rows without desglose knowing, so the exclusion is turned off and the
        // marks come from the state.
        tips->setAutoExclusive(false);
        placeTwips(tips, 8460, top + 90, 360, 360);
        lTips.set(i, tips);
        // The mark follows the state: a click asks whether the row may carry the tips.
        connect(tips, &QRadioButton::clicked, this, [this, i] { lTips_Click(i); });
        // The three boxes are read-only and have no click signal of their own. The window filters
        // their events instead, and eventFilter turns a press into the matching click method.
        imp->installEventFilter(this);
        hab->installEventFilter(this);
        nom->installEventFilter(this);
        // On an open row the method label selects the row. On a closed one nothing is selected,
        // and the zoom line shows the name held by the row that is still current.
        connect(tipo, &Label::clicked, this, [this, i] {
            if (txtImp(i)->isEnabled())
                eligeFila(i);
            else
                txtZoom->setCaption(txtNom(desglose.actual)->text());
        });
    }

    frPagos = new QFrame(this);
    frPagos->setObjectName(QStringLiteral("frPagos"));
    frPagos->setFrameShape(QFrame::StyledPanel);
    placeTwips(frPagos, 120, 3540, 8760, 3120);
    auto *tPagos = new QLabel(QStringLiteral("Forma de Pago"), frPagos);
    placeTwips(tPagos, 120, 30, 3000, 270);
    for (int k = 0; k < kBotones; ++k) {
        auto *b = new FitButton(QStringLiteral("bPago"), QString(), frPagos);
        // Column is k % 4 and row is k / 4: button 5 falls in the second column of the second row,
        // at 2280 and 1230 twips.
        placeTwips(b, 120 + (k % 4) * 2160, 330 + (k / 4) * 900, 2040, 840);
        bPago.set(k, b);
        connect(b, &TouchButton::activated, this, [this, k] { bPago_Click(k); });
    }

    txtZoom = new Label(QStringLiteral("txtZoom"), this);
    txtZoom->setFrameShape(QFrame::Panel);
    txtZoom->setFrameShadow(QFrame::Sunken);
    placeTwips(txtZoom, 120, 6780, 8760, 420);

    frCheque = new QFrame(this);
    frCheque->setObjectName(QStringLiteral("frCheque"));
    frCheque->setFrameShape(QFrame::StyledPanel);
    placeTwips(frCheque, 120, 7260, 8760, 780);
    auto *tCheque = new QLabel(QStringLiteral("Introduce Código Cheque"), frCheque);
    placeTwips(tCheque, 120, 60, 3000, 600);
    txtCodCheque = new TextField(QStringLiteral("txtCodCheque"), frCheque);
    placeTwips(txtCodCheque, 3240, 120, 3600, 540);
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Aceptar"), frCheque);
    placeTwips(Command1, 6960, 60, 1680, 660);
    frCheque->hide();

    // Summary.
    frDesglose = new QFrame(this);
    frDesglose->setObjectName(QStringLiteral("frDesglose"));
    frDesglose->setFrameShape(QFrame::StyledPanel);
    placeTwips(frDesglose, 9000, 120, 4440, 4200);
    auto etiqueta = [this](const char *nombre, const char *t, int top) {
        auto *l = new Label(QString::fromUtf8(nombre), frDesglose);
        l->setCaption(QString::fromUtf8(t));
        placeTwips(l, 120, top, 1800, 420);
        return l;
    };
    auto valor = [this](const char *nombre, int top) {
        auto *l = new Label(QString::fromUtf8(nombre), frDesglose);
        l->setCaption(QStringLiteral("0"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        placeTwips(l, 2040, top, 2280, 420);
        return l;
    };
    auto *tDesglose = new QLabel(QStringLiteral("Desglose"), frDesglose);
    placeTwips(tDesglose, 120, 30, 2000, 270);
    // The table charged, which the title names too: with no window manager no title bar shows.
    auto *lMesa = new QLabel(frDesglose);
    lMesa->setObjectName(QStringLiteral("lMesaCobro"));
    lMesa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = lMesa->font();
    negrita.setBold(true);
    lMesa->setFont(negrita);
    placeTwips(lMesa, 1560, 30, 2760, 270);
    etiqueta("lblTotal", "Total Tiquet", 360);
    lTotal = new Label(QStringLiteral("lTotal"), frDesglose);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->setFrameShape(QFrame::Panel);
    lTotal->setFrameShadow(QFrame::Sunken);
    QFont grande = lTotal->font();
    grande.setPointSize(20);
    grande.setBold(true);
    lTotal->setFont(grande);
    placeTwips(lTotal, 120, 780, 4200, 660);
    Label1 = etiqueta("Label1", "Dto. (%)", 1560);
    cDto = valor("cDto", 1560);
    Label7 = etiqueta("Label7", "Tips", 2040);
    cTips = valor("cTips", 2040);
    lDonativo = etiqueta("lDonativo", "Donativo", 2520);
    cDonativo = valor("cDonativo", 2520);
    // Shares its place with cDonativo, both at 2040 and 2520 twips. onLoad shows one or the other
    // depending on lTarjetaAbonado, so the two must not be made visible together.
    TarjAbonado = new TextField(QStringLiteral("TarjAbonado"), frDesglose);
    placeTwips(TarjAbonado, 2040, 2520, 1560, 420);
    TarjAbonado->hide();
    bAbonados = new TouchButton(QStringLiteral("bAbonados"), QStringLiteral("..."), frDesglose);
    placeTwips(bAbonados, 3660, 2520, 660, 420);
    bAbonados->hide();
    etiqueta("lRecibido", "Recibido", 3000);
    lblRecibido = valor("lblRecibido", 3000);
    etiqueta("lCambio", "Devolución", 3480);
    lblCambio = valor("lblCambio", 3480);
    lblCambio->setCaption(QStringLiteral("0,00"));

    Check1 = new QCheckBox(QStringLiteral("Datos Cliente:"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 9000, 4380, 2100, 420);
    bConHab = new TouchButton(QStringLiteral("bConHab"), QStringLiteral("Consulta Hab."), this);
    placeTwips(bConHab, 11220, 4380, 2220, 420);
    bConHab->setEnabled(false);

    QrCode = new QLabel(this);
    QrCode->setObjectName(QStringLiteral("QrCode"));
    QrCode->setAlignment(Qt::AlignCenter);
    placeTwips(QrCode, 7380, 6690, 1440, 1440);
    QrCode->hide();

    // Values the totals keep that the cashier does not edit here.
    cBase = new Label(QStringLiteral("cBase"), this);
    cDtoClub = new Label(QStringLiteral("cDtoClub"), this);
    cDtoPromo = new Label(QStringLiteral("cDtoPromo"), this);
    lComida = new Label(QStringLiteral("lComida"), this);
    lBebida = new Label(QStringLiteral("lBebida"), this);
    cOrigen = new Label(QStringLiteral("cOrigen"), this);
    cSegmento = new Label(QStringLiteral("cSegmento"), this);
    // These labels have no position on the window and stay hidden. They start at 0 and muestra
    // keeps their captions in step with desglose.
    for (Label *l : { cBase, cDtoClub, cDtoPromo, lComida, lBebida, cOrigen, cSegmento }) {
        l->setCaption(QStringLiteral("0"));
        l->hide();
    }

    frAcciones = new QFrame(this);
    frAcciones->setObjectName(QStringLiteral("frAcciones"));
    frAcciones->setFrameShape(QFrame::StyledPanel);
    placeTwips(frAcciones, 9000, 4860, 4440, 3180);
    auto *tAcciones = new QLabel(QStringLiteral("Acciones"), frAcciones);
    placeTwips(tAcciones, 120, 30, 2000, 270);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), frAcciones);
    placeTwips(bAceptar, 120, 330, 2040, 900);
    bCancelar
        = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), frAcciones);
    placeTwips(bCancelar, 2280, 330, 2040, 900);
    bCajon = new TouchButton(QStringLiteral("bCajón"), QStringLiteral("Cajón"), frAcciones);
    placeTwips(bCajon, 120, 1290, 1320, 600);
    bImpre2
        = new ToggleButton(QStringLiteral("bImpre2"), QStringLiteral("Impresora 2"), frAcciones);
    placeTwips(bImpre2, 1560, 1290, 1320, 600);
    bClub = new TouchButton(QStringLiteral("bClub"), QStringLiteral("Dto Socio"), frAcciones);
    placeTwips(bClub, 3000, 1290, 1320, 600);
    bClubDto = new TouchButton(QStringLiteral("bClubDto"), QStringLiteral("Dto Club"), frAcciones);
    placeTwips(bClubDto, 3000, 1950, 1320, 600);
    bClubDto->hide();
    lTavon = new QCheckBox(QStringLiteral("Descuento Club"), frAcciones);
    lTavon->setObjectName(QStringLiteral("lTavon"));
    placeTwips(lTavon, 120, 1950, 2760, 420);
    bDtoMP = new TouchButton(QStringLiteral("bDtoMP"), QStringLiteral("Dto Pension"), frAcciones);
    placeTwips(bDtoMP, 120, 2460, 1320, 600);
    LAdultos = new Label(QStringLiteral("LAdultos"), frAcciones);
    LAdultos->setCaption(QStringLiteral("Adultos"));
    placeTwips(LAdultos, 1500, 2460, 780, 300);
    cPaxDto = new TextField(QStringLiteral("cPaxDto"), frAcciones);
    placeTwips(cPaxDto, 1500, 2760, 780, 360);
    LNinos = new Label(QStringLiteral("LNiños"), frAcciones);
    LNinos->setCaption(QStringLiteral("Niños"));
    placeTwips(LNinos, 2340, 2460, 780, 300);
    cNinoDto = new TextField(QStringLiteral("cNiñoDto"), frAcciones);
    placeTwips(cNinoDto, 2340, 2760, 780, 360);

    connect(bCancelar, &TouchButton::activated, this, &frmCob2::reject);
    connect(bAceptar, &TouchButton::activated, this, &frmCob2::bAceptar_Click);
    connect(bCajon, &TouchButton::activated, this, &frmCob2::bCajon_Click);
    connect(lblRecibido, &Label::clicked, this, &frmCob2::lblRecibido_Click);
    connect(Check1, &QCheckBox::clicked, this, &frmCob2::Check1_Click);
    connect(cTips, &Label::clicked, this, &frmCob2::cTips_Click);
    connect(Label7, &Label::clicked, this, &frmCob2::cTips_Click);
    connect(cDonativo, &Label::clicked, this, &frmCob2::cDonativo_Click);
    connect(cDto, &Label::clicked, this, &frmCob2::cDto_Click);
    connect(Label1, &Label::clicked, this, &frmCob2::cDto_Click);
    connect(bConHab, &TouchButton::activated, this, &frmCob2::bConHab_Click);
    connect(bClub, &TouchButton::activated, this, &frmCob2::bClub_Click);
    connect(bClubDto, &TouchButton::activated, this, &frmCob2::bClubDto_Click);
    connect(bDtoMP, &TouchButton::activated, this, &frmCob2::bDtoMP_Click);
    cPaxDto->installEventFilter(this);
    TarjAbonado->installEventFilter(this);
    txtCodCheque->installEventFilter(this);
    connect(bAbonados, &TouchButton::activated, this, &frmCob2::bAbonados_Click);
    connect(Command1, &TouchButton::activated, this, &frmCob2::Command1_Click);
    cNinoDto->installEventFilter(this);
    MSComm1 = new LectorTramas(this);
    MSComm1->alRecibir = [this](const QByteArray &t) { MSComm1_Trama(t); };
    MSComm1->alError = [this](const QString &e) { MSComm1_Error(e); };
    // The signing service's state display and the voucher's wait; their ticks belong to them.
    Timer1 = new FormTimer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(2000);
    TimeOut = new FormTimer(QStringLiteral("TimeOut"), this);
    TimeOut->setInterval(8000);
    creaPanelCajon();
    // Runs after the controls and the drawer panel exist, so that they are already at their design
    // positions when the geometry is recorded.
    recordDesignGeometry();
}

// Grows the window by the given factors and then its contents by the same ones. Each axis is
// limited on its own, so the proportions may change. The order matters: the factors are worked out
// from the width and height before resize alters them.
void frmCob2::estira(double fx, double fy)
{
    // The window is wider than the sales screen was designed: stretched with it, it would not
    // fit the screen, so it grows only as far as the screen allows.
    if (const QRect r = screenArea(*this); !r.isEmpty()) {
        // With a window 1000 pixels wide on a screen of 1280, a factor of 1.5 comes down to 1.28.
        fx = std::min(fx, double(r.width()) / width());
        fy = std::min(fy, double(r.height()) / height());
    }
    resize(qRound(width() * fx), qRound(height() * fy));
    bool ok = false;
    const int tamNumeros = terminal::Param.lTamañoNumeros.trimmed().toInt(&ok);
    scaleDesign(fx, fy, [&](QWidget *c) {
        QFont f = c->font();
        const QString n = c->objectName();
        // Controls that show figures take the configured size when it is a positive whole number,
        // and 11 points otherwise. The rest are 11 points and bold; of the figures only lTotal is
        // bold.
        const bool numero = n == u"lTotal" || n == u"bNum" || n == u"cPanta";
        f.setPointSize(numero && ok && tamNumeros > 0 ? tamNumeros : 11);
        f.setBold(!numero || n == u"lTotal");
        c->setFont(f);
    });
}

// Turns a mouse press on a box into its click method and returns true, which keeps the press from
// the box itself. The enabled tests leave the boxes of closed rows, and room boxes whose method
// takes no guest, to the default handling.
bool frmCob2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kFilasCobro; ++i) {
            if (watched == txtImp(i) && txtImp(i)->isEnabled()) {
                txtImp_Click(i);
                return true;
            }
            if (watched == txtHab(i) && txtHab(i)->isEnabled()) {
                txtHab_Click(i);
                return true;
            }
            if (watched == txtNom(i) && txtNom(i)->isEnabled()) {
                txtNom_Click(i);
                return true;
            }
        }
        if (watched == TarjAbonado && TarjAbonado->isVisible()) {
            TarjAbonado_Click();
            return true;
        }
        if (watched == txtCodCheque) {
            txtCodCheque_Click();
            return true;
        }
        if (watched == cPaxDto) {
            cPaxDto_Click();
            return true;
        }
        if (watched == cNinoDto) {
            cNinoDto_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Reads one column from the table's first line, the one with the lowest Secuencia, with a query
// for each call. A failed query gives an invalid QVariant, so callers cannot tell it from a
// missing value. The name is put into the SQL text because a placeholder can stand for a value but
// not for a column.
QVariant frmCob2::primeraLinea(const char *columna) const
{
    // A fixed column name from this file, never data.
    auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT %1 FROM TiraAbierta WHERE Departamento = ? "
                       "AND Mesa = ? ORDER BY Secuencia LIMIT 1")
            .arg(QLatin1String(columna)),
        { contexto.departamento, contexto.mesa });
    return r.ok() ? *r : QVariant();
}

// True when at least one open line carries a room. Empty and null rooms do not count, nor does the
// word null stored as text in any letter case. A query that fails answers false, and the charge
// then starts with the first method instead of the room one.
bool frmCob2::MesaTieneHabitacion() const
{
    auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                       "AND COALESCE(Habitacion, '') <> '' AND LOWER(Habitacion) <> 'null'"),
        { contexto.departamento, contexto.mesa });
    return r.ok() && r->toInt() > 0;
}

// Prepares the window for one table and resets whatever an earlier charge left in desglose. The
// payment methods are not loaded here but on each activation.
void frmCob2::onLoad()
{
    if (terminal::activo(terminal::Param.lMultiIdioma))
        common::TraduceVentana(*this, terminal::lIdiomaActual,
            { QStringLiteral("lBoton"), QStringLiteral("lBotonp"), QStringLiteral("bBoton"),
                QStringLiteral("bBotonp"), QStringLiteral("bOrden") });
    desglose = DesgloseCobro();
    desglose.primeraPasada = true;
    desglose.filas[0].abierta = true; // the first row is always in use
    txtCodCheque->clear();
    setWindowTitle(kTitulo + QString(20, u' ') + QStringLiteral("MESA A COBRAR: ") + contexto.mesa);
    if (auto *lMesa = frDesglose->findChild<QLabel *>(QStringLiteral("lMesaCobro")))
        lMesa->setText(QStringLiteral("MESA A COBRAR: ") + contexto.mesa);
    // Made anew on each load, because it is tied to the department and table it is built with. The
    // calculations and the closing checks all read the lines through it.
    m_lineas = std::make_unique<LineasMesa>(
        terminal::ConexionBD(), contexto.departamento, contexto.mesa);

    // Secuencia is read only to learn whether the table has a line at all. Without one, tips and
    // discount keep the values of a fresh DesgloseCobro.
    if (primeraLinea("Secuencia").isValid()) {
        desglose.tips = Importe::fromVariant(primeraLinea("Tips"), Importe()).valueOr(Importe());
        desglose.dto = Importe::fromVariant(primeraLinea("Dto"), Importe()).valueOr(Importe());
    }
    desglose.actual = 0;

    bool visor = true;
    // When the message to the customer display fails, the block below is skipped: the subscriber
    // card boxes, the preset donation and the stretching. The window is still filled by muestra at
    // the end.
    if (terminal::activo(terminal::Param.lVisorPantalla))
        visor = EnviaMensajeVisor(contexto.departamento, contexto.totalVenta);
    if (visor) {
        const bool abonados = terminal::activo(terminal::Param.lTarjetaAbonado);
        cDonativo->setVisible(!abonados);
        TarjAbonado->setVisible(abonados);
        TarjAbonado->setText(QStringLiteral("0"));
        desglose.tarjetaAbonado = QStringLiteral("0");
        bAbonados->setVisible(abonados);
        bAbonados->setEnabled(abonados);
        if (abonados)
            lDonativo->setCaption(QStringLiteral("Tarj.Abonado"));
        if (terminal::activo(terminal::Param.lDonativo)
            && terminal::activo(terminal::Param.lImporteDonativo))
            desglose.donativo
                = importeDe(common::ConvierteNumero(terminal::Param.lImporteDonativo));
        // Stretched once per opening by the sales screen's proportions.
        if (terminal::activo(terminal::Param.lAjustarPantalla) && terminal::ProporcionAncho
            && terminal::ProporcionAlto)
            estira(*terminal::ProporcionAncho, *terminal::ProporcionAlto);
    }
    muestra();
}

// Runs whenever the window gains focus, so also after each keypad, dialog or notice closes. What
// must happen once is therefore guarded by flags, while the methods are reloaded each time.
void frmCob2::onActivate()
{
    // Set by CargaFormasPago when there are no methods. Without this return, the activation that
    // follows its notice would load them again and show the notice a second time.
    if (m_cerrando)
        return;
    if (terminal::Param.lKuz2Pantallas != 0)
        move(nCobroLeft, nCobroTop);
    if (alActivar)
        alActivar();
    if (terminal::Param.lActivadoConexionTicketBAI != 0) {
        Timer1->setEnabled(true);
        TimeOut->setEnabled(false);
    }
    if (!CargaFormasPago()) {
        reject();
        return;
    }
    // A notice shown during the first activation activates the window again on closing.
    if (desglose.primeraPasada && !m_enPrimera) {
        m_enPrimera = true;
        primeraActivacion();
        m_enPrimera = false;
    }
    // A keypad or dialog that wrote into one of the boxes is read before the state is shown.
    if (m_anidados == 0)
        muestra();
}

// Sets up the charge once per opening. The order carries meaning: the discount comes before the
// tips, which are worked out from it, and the method typed on the sales keypad comes last, so that
// it replaces the default one.
void frmCob2::primeraActivacion()
{
    const int dpto = contexto.departamento;
    desglose.actual = 0;

    const QString panta = tecladoVentas ? tecladoVentas->text().trimmed() : QString();
    int codigoTeclado = 0;
    if (!panta.isEmpty()) {
        bool entero = false;
        const int n = panta.toInt(&entero);
        // A whole number typed on the sales screen is taken as a method if the department has one
        // with that code, and otherwise as the money received. With a method 3, typing 3 selects
        // it; typing 50 without a method 50 means 50 received. A lookup that fails also falls to
        // the amount.
        const auto desc = entero ? data::DescripcionFormaPago(n, dpto) : Result<QString>(QString());
        if (entero && desc.ok() && !desc->isEmpty()) {
            codigoTeclado = n;
        } else {
            // Rounded to whole units, and the flag makes muestra show it without decimals until an
            // amount is typed on lblRecibido.
            desglose.recibido
                = Importe::fromDouble(common::RedondeaAlejado(common::ConvierteNumero(panta), 0))
                      .valueOr(Importe());
            m_recibidoEntero = true;
        }
    }

    desglose.dto = Importe::fromVariant(primeraLinea("Dto"), Importe()).valueOr(Importe());
    // The discount of an active offer takes the place of the one stored on the first line; the two
    // are not added. If the offer or its percentage cannot be read, the stored one stays.
    if (terminal::Param.lActivadoOfertasPromocion != 0) {
        const auto oferta = data::OfertaActivaDpto(dpto);
        if (oferta.ok() && *oferta > 0) {
            const auto pct = data::PorcentajeOferta(*oferta);
            if (pct.ok())
                desglose.dto = Importe::fromDouble(*pct).valueOr(desglose.dto);
        }
    }
    ActualizaDesglose();
    CalculaCambio();

    if (contexto.servicioHestrava) {
        const auto f = data::DevuelveIva(dpto, false);
        // PropinaSugerida answers in whole currency units and fromUnits takes the finer units of
        // Importe, hence the factor kEscala. When the figure cannot be read, 0 is used, which
        // makes k 1 inside the calculation.
        desglose.tips = Importe::fromUnits(PropinaSugerida(contexto.totalVenta.toDouble(),
                                               f.ok() ? *f : 0.0, desglose.dto.toDouble())
            * Importe::kEscala);
        aplica([this] { return charging::CalculaTotal(desglose, contexto, *m_lineas); });
    }
    // Cleared before the buttons are pressed below. Until then m_enPrimera keeps a nested
    // activation out; from here on this flag keeps later activations out.
    desglose.primeraPasada = false;

    if (MesaTieneHabitacion()) {
        const auto cod = data::IdFormaPagoDescripcionDpto(QStringLiteral("Habitación"), dpto);
        // Falls back to code 1 when the room method cannot be looked up. If that code has no
        // button, nothing is pressed and the row keeps no method.
        const int boton = NumBotonPago(cod.ok() ? *cod : 1);
        if (boton >= 0)
            bPago_Click(boton);
        // A lookup that could not run answers as the link does when it is not there.
        const auto huesped = hotel::ConsultaHabitacion(desglose.filas[0].habitacion, dpto);
        desglose.filas[0].nombre = huesped.ok() ? *huesped : hotel::kSinConexionFrontOffice;
    } else {
        bPago_Click(0);
    }
    // Pressed after the default, so the typed method wins. Unless it is a discount, it also clears
    // the room and guest name that the default press put in the row. A typed method without a
    // button leaves the default in place.
    if (codigoTeclado > 0) {
        const int boton = NumBotonPago(codigoTeclado);
        if (boton >= 0)
            bPago_Click(boton);
    }
    // The typed text has been used as method or amount; clearing it keeps it from being read again
    // at the next charge.
    if (tecladoVentas)
        tecladoVentas->clear();

    bClub->setVisible(terminal::activo(terminal::Param.lTavon));
    lTavon->setVisible(terminal::activo(terminal::Param.lTavon));
    bImpre2->setVisible(terminal::activo(terminal::Param.lImpDpto2));
    const bool fenko = terminal::activo(terminal::Param.lFenko);
    for (QWidget *w :
        std::initializer_list<QWidget *> { bDtoMP, LAdultos, cPaxDto, LNinos, cNinoDto })
        w->setVisible(fenko);
    if (fenko)
        cPaxDto->setText(QString::number(contexto.comensales));
}

// also CargaImagenFormaPago: each method's picture is loaded with its key
bool frmCob2::CargaFormasPago()
{
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodFormaPago, Descripcion, Tipo, lImagen, RutaImagen "
                       "FROM Formas_Pago WHERE IdDepartamento = ? ORDER BY IdCodFormaPago"),
        { contexto.departamento });
    m_formas.clear();
    if (!filas.ok())
        qWarning("Formas de pago: %s", qUtf8Printable(filas.error()));
    else
        for (const QSqlRecord &r : *filas) {
            FormaPago fp;
            fp.codigo = r.value(0).toInt();
            fp.descripcion = r.value(1).toString();
            // A null type becomes 0, which stays apart from the -1 that tipoDe gives for an
            // unknown method.
            fp.tipo = r.value(2).isNull() ? 0 : r.value(2).toInt();
            m_formas.push_back(fp);
            const int k = int(m_formas.size()) - 1;
            // The method is already in the list at this point, so those beyond the twelfth can
            // still be typed by tipoDe although they get no button.
            if (k >= kBotones)
                continue;
            bPago(k)->setIcon(ImagenFormaPago(r.value(3), r.value(4)));
            bPago(k)->setText(RotuloBotonPago(fp.codigo, fp.descripcion));
        }
    // Blanks the buttons left over, which may carry captions from a longer list loaded before. A
    // blank caption makes bPago_Click do nothing.
    for (int k = int(std::min<size_t>(m_formas.size(), kBotones)); k < kBotones; ++k) {
        bPago(k)->setText(QString());
        bPago(k)->setIcon(QIcon());
    }
    if (m_formas.empty()) {
        // The window closes after the question; closing it activates the window once more.
        m_cerrando = true;
        common::PreguntaMensaje(QStringLiteral("Debe crear primero las formas de Pago..."), 16,
            QStringLiteral("Error"));
        return false;
    }
    return true;
}

// Finds the button by reading the code back out of its caption, so FormaPagoDeBoton has to
// understand what RotuloBotonPago writes. The buttons are filled from the first without gaps, and
// the first caption that holds no method ends the search. -1 also stands for a method beyond the
// twelfth.
int frmCob2::NumBotonPago(int codigo) const
{
    for (int k = 0; k < kBotones; ++k) {
        const auto boton = FormaPagoDeBoton(bPago(k)->text());
        if (!boton)
            break;
        if (boton->codigo == codigo)
            return k;
    }
    return -1;
}

// Gives -1 both for a row without a method, whose code is empty text, and for a code the
// department does not have. Callers compare against the known types, so such a row is treated as
// one without a guest.
int frmCob2::tipoDe(const QString &codigo) const
{
    bool ok = false;
    const int c = codigo.toInt(&ok);
    if (!ok)
        return -1;
    for (const FormaPago &fp : m_formas)
        if (fp.codigo == c)
            return fp.tipo;
    return -1;
}

// Applies a payment method to the current row, or opens the discount dialog when the method is a
// discount. primeraActivacion calls it too, as if the cashier had pressed the button, so changes
// here also affect how the window opens.
void frmCob2::bPago_Click(int i)
{
    const QString caption = bPago(i)->text();
    if (caption.isEmpty())
        return;
    txtZoom->setCaption(QString());
    bConHab->setEnabled(false);
    bAceptar->setEnabled(true);

    const FormaPagoBoton boton = *FormaPagoDeBoton(caption);
    const int codigo = boton.codigo;
    const QString &descripcion = boton.descripcion;
    nOpcion = codigo;
    const int dpto = contexto.departamento;
    const int camarero = contexto.camarero;

    // A method whose charges go to another hotel; leaving one reloads the configuration row
    // its diversion may have replaced.
    hotel::TomaDesvioFormaPago(m_rutasHotel.rutas(), dpto, codigo);

    // This refusal and the next one return before the row is written, so it keeps the method it
    // had.
    if (data::FormaPagoBloqueada(dpto, camarero, codigo)) {
        common::MuestraAviso(QStringLiteral("Acceso Denegado"),
            QStringLiteral("Derechos de Usuario"), QStringLiteral("Falso"));
        return;
    }
    const int tipo = tipoDe(QString::number(codigo));
    // With this switch on, the press goes on only for an administrator of the department, whatever
    // the method. A lookup that fails counts as not being one.
    if (terminal::activo(terminal::Param.lTarjeta)) {
        const auto admin = data::EsAdministrador(camarero, dpto);
        if (!admin.ok() || !*admin) {
            common::MuestraAviso(QStringLiteral("Usuario no autorizado"),
                QStringLiteral("Comprobación Tarjeta"), QStringLiteral("Falso"));
            return;
        }
    }

    const int r = desglose.actual;
    FilaCobro &fila = desglose.filas[size_t(r)];
    // A discount is not a way of paying, so the row keeps its method and only the percentage
    // changes. For the others the room and name are cleared, as they belonged to the previous
    // method.
    if (tipo != data::Descuentos) {
        fila.codigo = QString::number(codigo);
        fila.descripcion = descripcion;
        fila.habitacion.clear();
        fila.nombre.clear();
        // With tips shown as a service the second row mirrors the first one's method.
        if (r == 0 && contexto.servicioHestrava) {
            desglose.filas[1].codigo = fila.codigo;
            desglose.filas[1].descripcion = fila.descripcion;
        }
    }

    switch (tipo) {
    case data::Habitacion: {
        bConHab->setEnabled(true);
        const QVariant hab = primeraLinea("Habitacion");
        if (!hab.isNull())
            fila.habitacion = hab.toString();
        // Shown before the reader or the dialog opens, so that the boxes already hold the new
        // method and the room of the first line.
        muestra();
        if (terminal::activo(terminal::Param.lTarjetaHab)
            && terminal::activo(terminal::Param.lTarjetaSalto)) {
            abreLectorTarjeta();
            txtZoom->setCaption(QStringLiteral("PASE LA TARJETA DE HABITACION"));
        } else if (terminal::activo(terminal::Param.lTarjetaHab)
            && abreDialogo(QStringLiteral("frmHab"), txtHab(r))) {
            // The room dialog answers in the first row's boxes.
            desglose.filas[0].habitacion = txtHab(0)->text();
            desglose.filas[0].nombre = txtNom(0)->text();
            muestra();
        }
        return;
    }
    case data::Invitacion:
        if (contexto.servicioHestrava) {
            // An invitation takes no tips when they are shown as a service: the tips and the
            // amounts of the rows that carry them go to zero before the totals are worked out
            // again.
            desglose.tips = Importe();
            for (FilaCobro &f : desglose.filas)
                if (f.tips)
                    f.importe = Importe();
        }
        ActualizaDesglose();
        CalculaCambio();
        muestra();
        return;
    case data::Descuentos:
        if (abreDialogo(QStringLiteral("frmDto"), cDto)) {
            // The dialog leaves its answer in the caption of cDto. It has to be read into the
            // state before ActualizaDesglose, whose muestra would otherwise write the old
            // percentage back over it.
            desglose.dto = importeDe(common::ConvierteNumero(cDto->caption()));
            ActualizaDesglose();
        }
        break;
    default:
        break;
    }
    bool cheque = false;
    // When the lookup fails, no cheque code is asked for. Room and invitation methods have
    // returned above and never come to this question.
    if (const auto pide = data::PideCodigoChequeFormaPago(codigo, dpto); pide.ok())
        cheque = *pide;
    if (cheque)
        frCheque->show();
    muestra();
}

void frmCob2::eligeFila(int i)
{
    desglose.actual = i;
    muestra();
    txtImp(i)->setFocus();
    txtZoom->setCaption(txtNom(i)->text());
}

// Selects the row and asks for its amount. Cancelling the keypad leaves the amount as it was,
// though the row stays selected.
void frmCob2::txtImp_Click(int i)
{
    eligeFila(i);
    if (!teclado(txtImp(i), QStringLiteral("Importe (") + QString::number(i + 1) + u')'))
        return;
    const double v = common::ConvierteNumero(txtImp(i)->text());
    FilaCobro &fila = desglose.filas[size_t(i)];
    // Tested after rounding to cents, so 0.004 counts as nothing too. The row loses its method,
    // the first row becomes the current one, and CalculaTotal shares out the total again.
    if (importeDe(v).isZero()) {
        // Nothing in a row gives the whole total back to the first one.
        fila.importe = Importe();
        desglose.filas[0].importe = kTodoElTotal;
        fila.codigo.clear();
        fila.descripcion.clear();
        desglose.actual = 0;
        aplica([this] { return charging::CalculaTotal(desglose, contexto, *m_lineas); });
        muestra();
        return;
    }
    fila.importe = importeDe(v);
    fila.enteros = false;
    // A row may carry the tips only if its amount covers them: with tips of 5, typing 3 in the
    // marked row removes its mark. This goes before CalculaTotal so that it sees the mark as it
    // now stands.
    if (fila.tips && fila.valor() < desglose.tips)
        fila.tips = false;
    // aplica takes its copy of the state at this moment, after the typed amount has been stored.
    // If the calculation fails, the amount therefore stays and only the changes made by the step
    // are undone.
    aplica([this] { return charging::CalculaTotal(desglose, contexto, *m_lineas); });
    CalculaCambio();
    txtZoom->setCaption(desglose.filas[size_t(desglose.actual)].nombre);
}

void frmCob2::lblRecibido_Click()
{
    if (!teclado(lblRecibido, QStringLiteral("Recibido")))
        return;
    desglose.recibido = importeDe(common::ConvierteNumero(lblRecibido->caption()));
    // A typed amount is shown with its cents, unlike the whole one taken from the sales keypad.
    m_recibidoEntero = false;
    CalculaCambio();
}

// Ticking the box opens the customer dialog with the box itself as its target. The state is read
// again afterwards so that it follows whatever the dialog left in the box.
void frmCob2::Check1_Click()
{
    desglose.datosCliente = Check1->isChecked();
    if (Check1->isChecked())
        abreDialogo(QStringLiteral("frmCli"), Check1);
    desglose.datosCliente = Check1->isChecked();
}

// Checks the charge and passes it on to the close. There are three outcomes: the check could not
// run, which is notified here; the check refused, which is an empty answer; or it gave a value,
// which goes to the cierre callback. That callback is optional, and without it a notice appears.
void frmCob2::bAceptar_Click()
{
    // The checks and the close read the department's settings once between them.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    lecturas.precargaDepartamento(contexto.departamento);
    // Weighed against the lines the window shows; the close weighs them again as it stages them.
    LineasVistas vistas(*m_lineas);
    const auto chequeo = ChequeaCierre(desglose, contexto, vistas, entrada);
    muestra();
    if (!chequeo.ok()) {
        common::MuestraAviso(QStringLiteral("No se ha podido comprobar el cobro: ")
                + common::TextoFallo(chequeo.error()),
            QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    if (!chequeo->has_value())
        return; // refused; its notice has been shown and the rows stay as typed
    if (cierre)
        cierre(*this, **chequeo);
    else
        common::AvisoOpcionNoDisponible(QStringLiteral("Cierre del tique"));
}

// Refreshes only the total, from the rows and the table's lines; change, tips and discount are not
// worked out again. If it fails, the old total stays on the window and only the log tells.
void frmCob2::releeTotal()
{
    const auto total = TotalFilasCobro(desglose, contexto, *m_lineas);
    if (!total.ok()) {
        qWarning("No se pudo releer el total de la mesa %s: %s", qPrintable(contexto.mesa),
            qPrintable(total.error()));
        return;
    }
    desglose.total = *total;
    muestra();
}

void frmCob2::bCajon_Click()
{
    const int dpto = contexto.departamento;
    // Two ways to open the drawer, with different rules for the log. A failed pulse from the
    // configuration row returns without a record, while the department's drawer is recorded
    // whatever its result.
    if (terminal::Param.lTelgavore != QLatin1String("0")) {
        if (!pulsaCajonConfiguracion())
            return;
    } else {
        // Its own notices tell what kept the drawer shut; the opening is logged all the same.
        printing::AbreCajonDpto(printing::LlamadorCajon::Cobro, dpto, 0);
    }
    const auto log = data::RegistraOperacion(terminal::ConexionBD(), contexto.camarero, dpto,
        QStringLiteral("APERTURA CAJON"), QStringLiteral("0"), 0, 0, 0, 0, QString());
    if (!log.ok())
        common::MuestraFallo(QString(), log.error(), QStringLiteral("Error"));
}

void frmCob2::CalculaCambio()
{
    // The qualifier is needed: inside this class the bare name finds the method, which takes no
    // arguments, and hides the free function that does the work. The two methods below do the
    // same.
    aplica([this] { return charging::CalculaCambio(desglose, contexto.departamento); });
    muestra();
}

void frmCob2::ActualizaDesglose()
{
    aplica([this] { return charging::ActualizaDesglose(desglose, contexto, *m_lineas); });
    muestra();
}

void frmCob2::ActualizaDesgloseDto()
{
    aplica([this] { return charging::ActualizaDesgloseDto(desglose, contexto, *m_lineas); });
    muestra();
}

// Runs one calculation as all or nothing. The state is copied first and put back if the step
// fails, with a notice, so a half-finished calculation never stays in desglose. Only desglose is
// restored; other members that a step might touch are not. It does not redraw, so callers call
// muestra.
void frmCob2::aplica(const std::function<Status()> &paso)
{
    const DesgloseCobro antes = desglose;
    const Status st = paso();
    if (!st.ok()) {
        desglose = antes;
        common::MuestraFallo(QString(), st.error(), kTitulo);
    }
}

// Opens the numeric keypad over the window with destino as its target control. True means
// accepted, and the caller then reads the value from the control before anything calls muestra.
// The counter is raised for as long as the keypad runs, which tells onActivate not to redraw.
bool frmCob2::teclado(QWidget *destino, const QString &titulo)
{
    dialogs::frmNum num;
    num.frm = this;
    num.oControl = destino;
    num.lSel = true;
    num.setWindowTitle(titulo);
    ++m_anidados;
    const bool aceptado = Modal::run(num) == QDialog::Accepted;
    --m_anidados;
    return aceptado;
}

// Opens a dialog by its registered name, with the same counting as teclado. The counter goes down
// only after the dialog has returned, so the activation caused by its closing still finds it
// raised. False also sends callers past their reading of the answer.
bool frmCob2::abreDialogo(
    const QString &nombre, QWidget *destino, const std::function<void(Form &)> &prepara)
{
    ++m_anidados;
    const bool abierto = dialogs::AbreDialogo(nombre, this, destino, prepara);
    --m_anidados;
    return abierto;
}

// Writes the state to the widgets and reads nothing back. A value that exists only in a widget is
// lost here, so it must be stored in desglose first. It can be called as often as needed.
void frmCob2::muestra()
{
    const DesgloseCobro &d = desglose;
    for (int i = 0; i < kFilasCobro; ++i) {
        const FilaCobro &f = d.filas[size_t(i)];
        const int tipo = tipoDe(f.codigo);
        const bool actual = i == d.actual;
        lTipo(i)->setCaption(f.descripcion);
        lTipo(i)->setProperty("tag", f.codigo);
        // An unset amount and a zero are different: the first leaves the box blank, the second
        // shows as a number. enteros drops the decimals until an amount is typed in that row.
        txtImp(i)->setText(!f.importe ? QString()
                : f.enteros           ? f.importe->toString(0, true)
                                      : texto(*f.importe));
        txtImp(i)->setEnabled(f.abierta);
        txtHab(i)->setText(f.habitacion);
        txtNom(i)->setText(f.nombre);
        lTips(i)->setChecked(f.tips);
        lTips(i)->setEnabled(f.abierta);
        // The room box opens only for methods that name a guest, room or invitation, and only on
        // an open row. Other rows show room and name in the button colour, so that they look
        // closed.
        const bool huesped = tipo == data::Habitacion || tipo == data::Invitacion;
        txtHab(i)->setEnabled(f.abierta && huesped);
        const QString fondoImp = !f.abierta ? colorFondo(kGris)
            : actual                        ? colorFondo(kCian)
                                            : QString();
        txtImp(i)->setStyleSheet(fondoImp);
        const QString fondoHab = huesped && f.abierta
            ? (actual ? colorFondo(kCian) : QString())
            : colorFondo(palette().color(QPalette::Button));
        txtHab(i)->setStyleSheet(fondoHab);
        txtNom(i)->setStyleSheet(fondoHab);
        lOrd(i)->setStyleSheet(f.abierta ? QString() : QStringLiteral("color: gray;"));
    }
    lTotal->setCaption(texto(d.total));
    cBase->setCaption(common::ImporteLlano(d.base));
    cDto->setCaption(common::ImporteLlano(d.dto));
    cTips->setCaption(common::ImporteLlano(d.tips));
    cDtoClub->setCaption(common::ImporteLlano(d.dtoClub));
    cDtoPromo->setCaption(common::ImporteLlano(d.dtoPromo));
    lComida->setCaption(common::ImporteLlano(d.pctComida));
    lBebida->setCaption(common::ImporteLlano(d.pctBebida));
    // The text the cashier typed has priority over the stored amount for as long as it is not
    // empty, so it is shown just as typed.
    cDonativo->setCaption(
        !m_donativoTecleado.isEmpty() ? m_donativoTecleado : common::ImporteLlano(d.donativo));
    lblRecibido->setCaption(d.recibido.isZero() ? QStringLiteral("0")
            : m_recibidoEntero                  ? d.recibido.toString(0, true)
                                                : texto(d.recibido));
    lblCambio->setCaption(texto(d.cambio));
    cOrigen->setCaption(QString::number(d.origen));
    cSegmento->setCaption(QString::number(d.segmento));
    bImpre2->setValue(d.bImpre2);
    // Both visibilities are optional. While they have no value, the buttons stay as
    // primeraActivacion left them according to the terminal's parameters.
    if (d.bClubVisible)
        bClub->setVisible(*d.bClubVisible);
    if (d.bDtoMPVisible)
        bDtoMP->setVisible(*d.bDtoMPVisible);
}

// Shows the code in its box and brings it to the front. A null image hides the box.
void frmCob2::muestraQr(const QImage &qr)
{
    // A long address (the tax agency's production one) makes a symbol that the box would draw
    // at one pixel a module, too small to read off the screen: the box grows about its centre
    // to two pixels a module.
    const int lado = 2 * fiscal::QrEnPantalla(qr, 0).width();
    if (lado > std::min(QrCode->width(), QrCode->height())) {
        const QRect caja = QrCode->geometry();
        // Half of the difference is negative when the box grows, which moves the corner up and
        // left and keeps the centre. A box of 96 pixels that needs 154 moves by 29 each way. The
        // box is not made smaller again for a later, shorter code.
        QrCode->setGeometry(caja.x() + (caja.width() - lado) / 2,
            caja.y() + (caja.height() - lado) / 2, lado, lado);
    }
    QrCode->setPixmap(
        QPixmap::fromImage(fiscal::QrEnPantalla(qr, std::min(QrCode->width(), QrCode->height()))));
    QrCode->setVisible(!qr.isNull());
    QrCode->raise();
    // Painted now: the send after it may keep the terminal waiting.
    QrCode->repaint();
}

// Returns the payment window behind frm. When frm is itself one, it is returned even if hidden;
// otherwise the first visible one among the top-level windows is taken, whichever table it
// charges. With none the answer is null, so callers have to test it, and the window is not theirs
// to delete.
frmCob2 *CobroAbierto(QWidget *frm)
{
    if (auto *cobro = qobject_cast<frmCob2 *>(frm))
        return cobro;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *cobro = qobject_cast<frmCob2 *>(w);
        if (cobro && cobro->isVisible())
            return cobro;
    }
    return nullptr;
}

} // namespace kuz::charging
