/*
 * Edits the departments: a list on the left, a card of four tabs on the right. Data1 holds the
 * rows, and its rowMoved signal runs MuestraDepartamento(), which passes a column reader to
 * muestraFicha(); LimpiaFicha() takes the same path with a reader of defaults. m_ficha keeps the
 * browse and edit state. Accepting runs the checks, converts the boxes into a map of column to
 * value, hands it to data::GuardaDepartamento() and rereads the list. Shared lists of column and
 * box serve the save and the change watch, while muestraFicha() has tables of its own that must be
 * kept in step.
 */
#include "maintenance/frmManD.h"

#include "maintenance/frmImp.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/catalogo/CopiaDepartamento.h"
#include "dialogs/EligeFichero.h"
#include "dialogs/frmDptos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QEvent>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QString kSinAsignar = QStringLiteral("< Sin Asignar >");

// Null counts as clear and a non-zero number as set, so a stored 2 is shown ticked just like a 1.
bool marcado(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

// "#0.00" with the decimal comma; nothing for a text that is no number.
std::optional<QString> formatoIva(const QString &texto)
{
    bool ok = false;
    const double v = common::PuntoDecimal(texto.trimmed()).toDouble(&ok);
    if (!ok || texto.trimmed().isEmpty())
        return std::nullopt;
    return common::FormatoComa(v, 2);
}

// A Null gives "00:00" whatever format was asked for. Conversion::hora() accepts that text again
// on saving, through its "H:mm" form.
QString textoHora(const QVariant &v, const QString &formato)
{
    if (v.isNull())
        return QStringLiteral("00:00");
    return v.toTime().toString(formato);
}

// A value of the card that does not convert: the general failure notice, as a type mismatch.
struct Conversion
{
    QString fallo;

    // Only the first failure is kept. bAceptar_Click() converts the whole card with one Conversion
    // and looks at fallo at the end, so the user is told of the first value that failed, in
    // conversion order, and of a later one on the next attempt.
    void falla(const QString &rotulo, const QString &texto)
    {
        if (fallo.isEmpty())
            fallo = QStringLiteral("No se puede convertir «") + texto + QStringLiteral("» de ")
                + rotulo;
    }
    // Common path of whole() and numero(). With redondea a fraction is rounded; without it a
    // fraction is refused, so 12.5 fails because its floor is 12. A failure returns an invalid
    // QVariant, which looks like a Null to whoever reads it: fallo has to be checked before the
    // value is used.
    QVariant entero(
        const QString &rotulo, const QString &texto, qint64 minimo, qint64 maximo, bool redondea)
    {
        bool ok = false;
        const QString t = texto.trimmed();
        const double d = common::PuntoDecimal(t).toDouble(&ok);
        if (!ok || t.isEmpty() || (!redondea && d != std::floor(d))) {
            falla(rotulo, texto);
            return {};
        }
        // The bounds are compared while the value is still a double. A number too large for the
        // column is refused here, before the cast could change it.
        const double r = common::RedondeaPar(d);
        if (r < double(minimo) || r > double(maximo)) {
            falla(rotulo, texto);
            return {};
        }
        return qint64(r);
    }
    // Rounded and held to 16 bits: 40000 is refused because the top is 32767.
    QVariant whole(const QString &rotulo, const QString &texto)
    {
        return entero(rotulo, texto, std::numeric_limits<qint16>::min(),
            std::numeric_limits<qint16>::max(), true);
    }
    // Held to 32 bits and with no rounding, which suits codes and counters: a rounded code would
    // point at another record.
    QVariant numero(const QString &rotulo, const QString &texto)
    {
        return entero(rotulo, texto, std::numeric_limits<qint32>::min(),
            std::numeric_limits<qint32>::max(), false);
    }
    // No range is applied here. The VAT rate and the service percentage get theirs on the boxes,
    // through rangoPorcentaje() in the constructor. A text that is no number fails, so neither box
    // may be left with one.
    QVariant decimal(const QString &rotulo, const QString &texto)
    {
        bool ok = false;
        const double d = common::PuntoDecimal(texto.trimmed()).toDouble(&ok);
        if (!ok) {
            falla(rotulo, texto);
            return {};
        }
        return d;
    }
    QVariant hora(const QString &rotulo, const QString &texto)
    {
        const QString t = texto.trimmed();
        // The whole text has to match a form. "08:30:00" matches the first; "8:30" fails it and
        // matches the second. Both are needed because muestraFicha() writes the turn hours with
        // seconds and the offer hours without.
        for (const char *f : { "H:mm:ss", "H:mm" }) {
            const QTime h = QTime::fromString(t, QLatin1String(f));
            if (h.isValid())
                return h;
        }
        falla(rotulo, texto);
        return {};
    }
};

} // namespace

// The order of the steps matters. construyeLista() creates Data1 and the list keys, and the page
// builders create the boxes and buttons that the groups of m_ficha name, so all of them run before
// m_ficha is set up. The lambdas connected in the builders use m_ficha only when a control is
// used, by which time it exists. vigilaCambios() comes at the end because camposFicha() reads the
// members that hold the boxes.
frmManD::frmManD()
    : Form(QStringLiteral("frmManD"))
{
    setWindowTitle(QStringLiteral("Departamentos"));
    setSizeTwips(15240, 10800);
    construyeLista();

    cFicha = new QFrame(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    cFicha->setFrameShape(QFrame::StyledPanel);
    placeTwips(cFicha, 4440, 120, 10680, 10560);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 60, 10440, 360);
    SSTab1 = new QTabWidget(cFicha);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 120, 480, 10440, 9960);
    const char *pestañas[] = { "P. Generales", "Parametros Varios", "Parametros Turno", "Ofertas" };
    std::array<QWidget *, 4> paginas {};
    // The pages are made in the order of the titles and the builders below address them by index,
    // so a title inserted in the middle shifts the pages after it.
    for (size_t i = 0; i < paginas.size(); ++i) {
        paginas[i] = new QWidget(SSTab1);
        SSTab1->addTab(paginas[i], QString::fromUtf8(pestañas[i]));
    }
    construyeGenerales(paginas[0]);
    construyeVarios(paginas[1]);
    construyeTurno(paginas[2]);
    construyeOfertas(paginas[3]);
    construyeCopia();
    // Browsing only: its close key takes nothing into the department.
    frCLOUD = new MarcoNube(*this, data::CatalogoNube::Conceptos, this);
    frCLOUD->setTitle(QStringLiteral("Conceptos CLOUD"));

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha, cFPrecios, frameParametros };
    m_ficha->activosEdicion = { bAlfa, bNumIVA, bImpresoras };
    // The code identifies the row, so its keypad is listed for creating only; MuestraModo()
    // likewise makes the code box read-only in a change.
    m_ficha->activosAlta = { bNum };
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->focoEdicion = cCódigo;
    m_ficha->limpiaFicha = [this] { LimpiaFicha(); };

    // The touch pickers of the fields: the code only while creating.
    m_ficha->tactilNumerico(cCódigo, cCódigo, true);
    m_ficha->tactilNumerico(Label1, cCódigo, true);
    for (auto [disparador, destino] : std::initializer_list<std::pair<QWidget *, TextField *>> {
             { cDescripción, cDescripción }, { Label2, cDescripción },
             { cCódigoFrontM, cCódigoFrontM }, { cCódigoFrontT, cCódigoFrontT },
             { cCódigoFrontN, cCódigoFrontN }, { cCódigoFrontTips, cCódigoFrontTips },
             { cSerieFS, cSerieFS }, { cSerieFR, cSerieFR } })
        m_ficha->tactilTexto(disparador, destino, true);
    for (TextField *t : { cContador, cContadorAbono, cPreFac, txtnPretickets, nCopiasZ, CPrecios[0],
             CPrecios[1], CPrecios[2], cContadorMesa, nCopiasComanda, cValorPorcentaje, cCodFamilia,
             cCodArticulo })
        m_ficha->tactilNumerico(t, t, true);
    m_ficha->tactilNumerico(Label7, cIVA, true);

    // Consulta as laid out; the mode procedure is not run at load.
    cModo->setCaption(textoModo(ModoMantenimiento::Consulta));
    // What a mode change would disable is disabled by hand here. The list repeats zonaEdicion,
    // activosEdicion and activosAlta above, so a control added to one of those has to be added
    // here too, or it would be usable before the first edit.
    for (QWidget *w : { static_cast<QWidget *>(cFicha), static_cast<QWidget *>(cFPrecios),
             static_cast<QWidget *>(frameParametros), static_cast<QWidget *>(bNum),
             static_cast<QWidget *>(bAlfa), static_cast<QWidget *>(bNumIVA),
             static_cast<QWidget *>(bImpresoras) })
        w->setEnabled(false);
    bAceptar->hide();
    bCancelar->hide();
    btnPMS->hide();
    m_ficha->seleccionAlEntrar(cCódigo, cDescripción);
    // The same pairs of box and column as cajasTexto(). A text column added to that list needs its
    // entry here as well.
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("Departamentos"),
        { { cDescripción, QStringLiteral("Descripcion") },
            { cCódigoFrontM, QStringLiteral("Codigo_FrontM") },
            { cCódigoFrontT, QStringLiteral("Codigo_FrontT") },
            { cCódigoFrontN, QStringLiteral("Codigo_FrontN") },
            { cCódigoFrontTips, QStringLiteral("Codigo_FrontTips") },
            { cSerieFS, QStringLiteral("SerieFS") }, { cSerieFR, QStringLiteral("SerieFR") },
            { cMoneda, QStringLiteral("Moneda") },
            { cMonedaDestino, QStringLiteral("MonedaDestino") },
            { txtLogoInicio, QStringLiteral("RutaLogo") } });
    // Each refusal names its box by the caption beside it; the rate by its frame's title, as the
    // guard's notice does.
    const auto comoRotulo = [this](const char *rotulo) {
        // The label is looked up once, by object name, and the returned lambda reads its caption
        // when a refusal is told. The names used below must stay those given in the construye
        // methods: a name that is not found leaves l null.
        const Label *l = findChild<Label *>(QString::fromLatin1(rotulo));
        return [l] { return VentanaMantenimiento::rotuloDe(l); };
    };
    nCopiasZ->setRango(1, 99, comoRotulo("Label15"));
    nCopiasComanda->setRango(1, 99, comoRotulo("LPrecios4"));
    txtnPretickets->setRango(0, 99, comoRotulo("Label13"));
    VentanaMantenimiento::rangoPorcentaje(cIVA, QStringLiteral("IVA"));
    VentanaMantenimiento::rangoPorcentaje(
        cValorPorcentaje, findChild<Label *>(QStringLiteral("Label16")));
    // Presses on the path box reach eventFilter(), which opens the file picker instead of letting
    // the user type a path.
    txtLogoInicio->installEventFilter(this);
    m_ficha->vigilaCambios(QStringLiteral("Departamentos"), { QStringLiteral("IdDepartamento") },
        VentanaMantenimiento::filaActual(Data1), camposFicha());
}

// The dialog works on a copy of the settings: the present values go in, and they come back only
// when it is accepted, so a cancel changes nothing. Nothing is stored in the database at this
// point; the values wait in the labels and members until bAceptar_Click(). The dialog's array
// starts at 0 and the labels at 1, so impresoras[0] belongs to cImp[1].
void frmManD::bImpresoras_Click()
{
    ImpresorasDepartamento valores;
    for (size_t i = 0; i < valores.impresoras.size(); ++i)
        valores.impresoras[i] = cImp[i + 1]->caption();
    valores.laser = cImp2DptoLaser->isChecked();
    valores.copias = nCopiasCocina;
    valores.pitidos = PitidoCocina;
    valores.resalta = cResaltaImpCocina;
    if (!EditaImpresorasDpto(this, valores))
        return;
    for (size_t i = 0; i < valores.impresoras.size(); ++i)
        cImp[i + 1]->setCaption(valores.impresoras[i]);
    cImp2DptoLaser->setChecked(valores.laser);
    nCopiasCocina = valores.copias;
    PitidoCocina = valores.pitidos;
    cResaltaImpCocina = valores.resalta;
}

void frmManD::txtLogoInicio_Click()
{
    // Any file: the logo may be of any picture type; a cancel leaves the path as it was.
    if (const auto ruta = dialogs::EligeFichero(this, QStringLiteral("Búsqueda Imagen..."), {},
            txtLogoInicio->text(), QStringLiteral("cdLogos")))
        txtLogoInicio->setText(*ruta);
}

// Only a press on the enabled path box is taken. While browsing, the box is disabled along with
// its frame and the event goes to the base class. Returning true keeps the press from the line
// edit, so no caret or selection starts there behind the picker.
bool frmManD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == txtLogoInicio
        && txtLogoInicio->isEnabled()) {
        txtLogoInicio_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmManD::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 4200, 10560);
    // Created before the grid, which takes a reference to it. Its query is set and run later, in
    // onLoad().
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, cGrid);
    placeTwips(dxDBGrid2, 120, 120, 3960, 8280);
    dxDBGrid2->addColumn(QStringLiteral("Código"), QStringLiteral("IdDepartamento"), twips(1000));
    dxDBGrid2->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), twips(2700));
    // The object names are plain ASCII, so QLatin1String is enough for them; the texts contain
    // characters such as ▲ and ñ and have to be decoded as UTF-8.
    auto tecla = [this](const char *nombre, const char *texto, int left, int top) {
        auto *b = new TouchButton(QLatin1String(nombre), QString::fromUtf8(texto), cGrid);
        placeTwips(b, left, top, 1920, 780);
        return b;
    };
    bArribaM = tecla("bArribaM", "▲", 120, 8520);
    bAbajoM = tecla("bAbajoM", "▼", 2160, 8520);
    bAlta = tecla("bAlta", "Añadir", 120, 9420);
    bModificar = tecla("bModificar", "Modificar", 2160, 9420);
    bEliminar = tecla("bEliminar", "Eliminar", 120, 9420 + 900);
    bCerrar = tecla("bCerrar", "Cerrar", 2160, 9420 + 900);
    placeTwips(bEliminar, 120, 9420, 1920, 780);
    // Four keys in two rows would not fit with the list: add and change above, the rest below.
    placeTwips(bAlta, 120, 9420, 940, 780);
    placeTwips(bModificar, 1100, 9420, 940, 780);
    placeTwips(bEliminar, 2160, 9420, 940, 780);
    placeTwips(bCerrar, 3140, 9420, 940, 780);
    connect(bArribaM, &TouchButton::activated, this, [this] { bArribaM_Click(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { bAbajoM_Click(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
    // The arrow keys only move the row in Data1. The card follows through this signal, which is
    // why their handlers do not fill it themselves.
    connect(Data1, &RecordSet::rowMoved, this, [this] { MuestraDepartamento(); });
}

namespace {

// For this helper and the ones after it, left and top count from the parent and not from the
// window, so a control moved to another frame needs new coordinates. The object name matters
// beyond the layout: the constructor finds some captions by it with findChild().
Label *rotulo(const Form &f, QWidget *padre, const QString &nombre, const QString &texto, int left,
    int top, int width)
{
    auto *l = new Label(nombre, padre);
    l->setCaption(texto);
    f.placeTwips(l, left, top, width, 360);
    return l;
}

TextField *caja(const Form &f, QWidget *padre, const QString &nombre, int left, int top, int width)
{
    auto *t = new TextField(nombre, padre);
    f.placeTwips(t, left, top, width, 360);
    return t;
}

// Both the name and the text are decoded as UTF-8, because some names, such as cAñadeServ, are not
// ASCII. With the third state off, a click switches between clear and ticked.
QCheckBox *casilla(const Form &f, QWidget *padre, const char *nombre, const char *texto, int left,
    int top, int width)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setTristate(false);
    f.placeTwips(c, left, top, width, 330);
    return c;
}

Label *panel(const Form &f, QWidget *padre, const QString &nombre, int left, int top, int width)
{
    auto *l = new Label(nombre, padre);
    l->setFrameShape(QFrame::Panel);
    f.placeTwips(l, left, top, width, 330);
    return l;
}

TouchButton *tecla(const Form &f, QWidget *padre, const char *nombre, const char *texto, int left,
    int top, int width, int height = 480)
{
    auto *b = new TouchButton(QString::fromUtf8(nombre), QString::fromUtf8(texto), padre);
    f.placeTwips(b, left, top, width, height);
    return b;
}

QGroupBox *marco(
    const Form &f, QWidget *padre, const char *titulo, int left, int top, int width, int height)
{
    auto *g = new QGroupBox(QString::fromUtf8(titulo), padre);
    f.placeTwips(g, left, top, width, height);
    return g;
}

} // namespace

void frmManD::construyeGenerales(QWidget *p)
{
    Label1 = rotulo(*this, p, QStringLiteral("Label1"), QStringLiteral("Código:"), 120, 180, 1200);
    cCódigo = caja(*this, p, QStringLiteral("cCódigo"), 1320, 180, 1000);
    bNum = tecla(*this, p, "bNum", "123", 2400, 120, 720);
    Label2 = rotulo(
        *this, p, QStringLiteral("Label2"), QStringLiteral("Descripción:"), 3300, 180, 1200);
    cDescripción = caja(*this, p, QStringLiteral("cDescripción"), 4500, 180, 4800);
    bAlfa = tecla(*this, p, "bAlfa", "ABC", 9420, 120, 720);

    auto *iva = marco(*this, p, "IVA", 120, 660, 3900, 1200);
    Label7 = rotulo(*this, iva, QStringLiteral("Label7"), QStringLiteral("Tipo:"), 120, 300, 600);
    cIVA = caja(*this, iva, QStringLiteral("cIVA"), 720, 300, 1000);
    bNumIVA = tecla(*this, iva, "bNumIVA", "123", 1800, 240, 720);
    // The two buttons share the frame as parent, and Qt makes radio buttons with one parent
    // exclusive: checking one clears the other. The index is also the stored IdCodIVA, 0 for not
    // included and 1 for included, so bAceptar_Click() can look at bIVA[0] alone.
    bIVA[0] = new QRadioButton(QStringLiteral("No Incluído"), iva);
    bIVA[1] = new QRadioButton(QStringLiteral("Incluído"), iva);
    for (size_t i = 0; i < 2; ++i) {
        bIVA[i]->setObjectName(QStringLiteral("bIVA%1").arg(i));
        placeTwips(bIVA[i], 120 + int(i) * 1800, 780, 1700, 330);
    }
    rotulo(*this, p, QStringLiteral("Label10"), QStringLiteral(" Moneda:"), 4200, 720, 1300);
    cMoneda = new QComboBox(p);
    cMoneda->setObjectName(QStringLiteral("cMoneda"));
    // Editable so that setCurrentText() can show a currency that is not in the list. This is
    // needed at load, when the first row is shown before cargaListas() has added any entry.
    cMoneda->setEditable(true);
    placeTwips(cMoneda, 5500, 720, 1200, 360);
    rotulo(*this, p, QStringLiteral("Label11"), QStringLiteral(" Moneda Dest:"), 4200, 1200, 1300);
    cMonedaDestino = new QComboBox(p);
    cMonedaDestino->setObjectName(QStringLiteral("cMonedaDestino"));
    cMonedaDestino->setEditable(true);
    placeTwips(cMonedaDestino, 5500, 1200, 1200, 360);

    // The counters' captions take the room " Fra.Abono/Rectificati" needs, also in a font larger
    // than the design's; the counter boxes give it.
    auto *factura = marco(*this, p, "Configuración Factura", 120, 1980, 5100, 1680);
    rotulo(*this, factura, QStringLiteral("Label6"), QStringLiteral(" Fra.Simplificada"), 120, 300,
        2520);
    cContador = caja(*this, factura, QStringLiteral("cContador"), 2640, 300, 720);
    rotulo(*this, factura, QStringLiteral("Label39"), QStringLiteral(" Serie"), 3420, 300, 700);
    cSerieFS = caja(*this, factura, QStringLiteral("cSerieFS"), 4120, 300, 860);
    rotulo(*this, factura, QStringLiteral("Label40"), QStringLiteral(" Fra.Abono/Rectificati"), 120,
        720, 2520);
    cContadorAbono = caja(*this, factura, QStringLiteral("cContadorAbono"), 2640, 720, 720);
    rotulo(*this, factura, QStringLiteral("Label41"), QStringLiteral(" Serie"), 3420, 720, 700);
    cSerieFR = caja(*this, factura, QStringLiteral("cSerieFR"), 4120, 720, 860);
    rotulo(*this, factura, QStringLiteral("Label12"), QStringLiteral("Número de  Albaran:"), 120,
        1140, 2520);
    cPreFac = caja(*this, factura, QStringLiteral("cPreFac"), 2640, 1140, 720);

    auto *front = marco(*this, p, "Códigos de Front Office", 5340, 1980, 4920, 1680);
    const std::array<std::pair<const char *, const char *>, 4> frentes = { {
        { "Label3", "Mañana" },
        { "Label4", "Tarde" },
        { "Label5", "Noche" },
        { "Label9", "Tips" },
    } };
    // Pointers to the members, so that the loop can create each box and store it in its place. The
    // three arrays run in the same order, and the index also gives the position in a grid of two
    // columns: i = 3 falls at left 2520 and top 900.
    std::array<TextField **, 4> cajasFront
        = { &cCódigoFrontM, &cCódigoFrontT, &cCódigoFrontN, &cCódigoFrontTips };
    const char *nombresFront[]
        = { "cCódigoFrontM", "cCódigoFrontT", "cCódigoFrontN", "cCódigoFrontTips" };
    for (size_t i = 0; i < 4; ++i) {
        const int left = 120 + int(i % 2) * 2400, top = 300 + int(i / 2) * 600;
        rotulo(*this, front, QString::fromUtf8(frentes[i].first),
            QString::fromUtf8(frentes[i].second), left, top, 900);
        *cajasFront[i]
            = caja(*this, front, QString::fromUtf8(nombresFront[i]), left + 900, top, 1300);
    }

    rotulo(*this, p, QStringLiteral("Label13"), QStringLiteral("Copias en Pretickets"), 120, 3780,
        2000);
    txtnPretickets = caja(*this, p, QStringLiteral("txtnPretickets"), 2160, 3780, 800);
    cLaser = casilla(*this, p, "cLaser", "Tiene Impresora Laser", 3300, 3780, 2700);
    cImp2DptoLaser = casilla(*this, p, "cImp2DptoLaser", "EsLaser2Dpto", 6100, 3780, 2000);
    // Disabled on its own, apart from the state of the frame: the tick comes from the row or from
    // the printer dialog in bImpresoras_Click(), not from a click on it.
    cImp2DptoLaser->setEnabled(false);

    auto *impresoras = marco(*this, p, "Impresoras", 120, 4260, 10080, 3600);
    const char *rotulos[] = { nullptr, "Tiquets:", "Cocina 1 / Predeterminada:", "Cocina 2:",
        "Cocina 3:", "Cocina 4:", "Cocina 5:", "Imprimir Toda la Comanda - Impresora 1 :",
        "Imprimir Toda la Comanda - Impresora 2 :", "Imprimir Toda la Comanda - Impresora 3 :",
        "Impresora 2ª del Departamento:", "Cocina 6:" };
    // The label number for each position. k fills two columns of six places from top to bottom,
    // and orden[k] is the index in cImp. "Cocina 6:" has number 11 but k = 6, so it sits at the
    // top of the second column (left 5120, top 300), next to the other printers. To move a label,
    // change its place in this array and not its number, which also indexes the printer columns of
    // the table.
    const int orden[] = { 1, 2, 3, 4, 5, 6, 11, 7, 8, 9, 10 };
    for (int k = 0; k < 11; ++k) {
        const int i = orden[k];
        const int left = 120 + (k / 6) * 5000, top = 300 + (k % 6) * 540;
        rotulo(*this, impresoras, QStringLiteral("lImp%1").arg(i), QString::fromUtf8(rotulos[i]),
            left, top, 4800);
        cImp[size_t(i)]
            = panel(*this, impresoras, QStringLiteral("cImp%1").arg(i), left, top + 240, 4800);
    }
    bImpresoras
        = tecla(*this, p, "bImpresoras", "Impresora del Departamento", 120, 7980, 3000, 600);
    btnPMS = tecla(*this, p, "btnPMS", "CONSULTA CONCEPTOS CLOUD", 3300, 7980, 3000, 600);
    connect(btnPMS, &TouchButton::activated, this, [this] { frCLOUD->consulta(); });

    cFPrecios = marco(*this, p, "Nº Tarifas del Departamento", 120, 8700, 6600, 840);
    const char *precios[] = { "Precio Venta", "Precio Mesa:", "Precio Terraza" };
    // With i = 2 the caption starts at 4440 and the box at 5740, so the box ends at 6340 in a
    // frame 6600 wide: a fourth tariff needs a wider frame. The upper limit named in the tool tip
    // is applied in bAceptar_Click(), by mayorQue8.
    for (size_t i = 0; i < 3; ++i) {
        auto *l = rotulo(*this, cFPrecios, QStringLiteral("LPrecios%1").arg(i),
            QString::fromUtf8(precios[i]), 120 + int(i) * 2160, 360, 1300);
        CPrecios[i] = caja(
            *this, cFPrecios, QStringLiteral("CPrecios%1").arg(i), 1420 + int(i) * 2160, 360, 600);
        CPrecios[i]->setToolTip(QStringLiteral("De 0 a 8"));
        // The caption is a second way to open the keypad. The box is asked for its state first, so
        // a click while it is disabled opens nothing. i is captured by value because the loop is
        // long over when the click arrives.
        connect(l, &Label::clicked, this, [this, i] {
            if (CPrecios[i]->isEnabled())
                m_ficha->abreNumerico(CPrecios[i]);
        });
    }
    bAceptar = tecla(*this, p, "bAceptar", "Aceptar", 6900, 8820, 1600, 600);
    bCancelar = tecla(*this, p, "bCancelar", "Cancelar", 8600, 8820, 1600, 600);

    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(bNumIVA, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cIVA); });
    connect(bImpresoras, &TouchButton::activated, this, [this] { bImpresoras_Click(); });
    // Shown as "#0.00" when set by the code or the keypad, and once the typing ends.
    cIVA->setFormato(formatoIva);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
}

void frmManD::construyeVarios(QWidget *p)
{
    cEnvioFrontIva = casilla(
        *this, p, "cEnvioFrontIva", "Enviar cargos a Front con Iva Incluido.", 120, 180, 5000);
    rotulo(
        *this, p, QStringLiteral("Label14"), QStringLiteral("Ruta Logo Inicio:"), 120, 600, 1800);
    txtLogoInicio = caja(*this, p, QStringLiteral("txtLogoInicio"), 1920, 600, 8100);
    rotulo(
        *this, p, QStringLiteral("Label15"), QStringLiteral("Copias Listado Z: "), 120, 1080, 1800);
    nCopiasZ = caja(*this, p, QStringLiteral("nCopiasZ"), 1920, 1080, 800);
    bCopiasZ = tecla(*this, p, "bCopiasZ", "123", 2800, 1020, 720);
    connect(bCopiasZ, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(nCopiasZ); });
    // The last entry, all nulls, ends the loop. The six boxes start at 1560 and are 420 apart, so
    // top finishes at 4080; one more, 330 high, would still end above the frame placed at 4560.
    const std::array<std::tuple<QCheckBox **, const char *, const char *>, 7> casillas = { {
        { &cImpDetalleTicket, "cImpDetalleTicket", "Imprimir Detalle en la cabecera del Ticket" },
        { &cFormato, "cFormato", "Imprimir Formato Comprimido en el Ticket" },
        { &cDobleImp, "cDobleImp", "Departamento con 2 Impresoras." },
        { &bForzar, "bForzar", "Forzar la Impresión en 2 impresoras del Departamento" },
        { &NoXZ, "NoXZ", "Departamento sin realizar X / Z" },
        { &cAllInc, "cAllInc", "Activar Tarifa de Todo Incluido" },
        { nullptr, nullptr, nullptr },
    } };
    int top = 1560;
    for (const auto &[destino, nombre, texto] : casillas) {
        if (!destino)
            break;
        *destino = casilla(*this, p, nombre, texto, 120, top, 6000);
        top += 420;
    }
    bCopiar
        = tecla(*this, p, "bCopiar", "Copiar Formas de Pago y Camareros", 6400, 1560, 3600, 600);
    connect(bCopiar, &TouchButton::activated, this, [this] { bCopiar_Click(); });

    frameParametros = marco(*this, p, "Parámetros", 120, 4560, 10080, 3000);
    rotulo(*this, frameParametros, QStringLiteral("LPrecios3"), QStringLiteral("Contador Mesas:"),
        120, 300, 1800);
    cContadorMesa = caja(*this, frameParametros, QStringLiteral("cContadorMesa"), 1920, 300, 1000);
    rotulo(*this, frameParametros, QStringLiteral("LPrecios4"), QStringLiteral("Copias Comandas:"),
        3200, 300, 1800);
    nCopiasComanda = caja(*this, frameParametros, QStringLiteral("nCopiasComanda"), 5000, 300, 800);
    auto *servicio = marco(*this, frameParametros, "Servicio", 120, 780, 9840, 2100);
    cAñadeServ
        = casilla(*this, servicio, "cAñadeServ", "Añadir Servicio en Cuenta:", 120, 300, 3000);
    labelCodFAmilia = rotulo(*this, servicio, QStringLiteral("labelCodFAmilia"),
        QStringLiteral("Cod. Familia:"), 3300, 300, 1300);
    cCodFamilia = caja(*this, servicio, QStringLiteral("cCodFamilia"), 4600, 300, 900);
    labelCodArt = rotulo(*this, servicio, QStringLiteral("labelCodArt"),
        QStringLiteral("Cod. Artículo:"), 5700, 300, 1300);
    cCodArticulo = caja(*this, servicio, QStringLiteral("cCodArticulo"), 7000, 300, 900);
    cCargaServicioPorcen
        = casilla(*this, servicio, "cCargaServicioPorcen", "Cargar x  %", 120, 780, 2000);
    rotulo(*this, servicio, QStringLiteral("Label16"), QStringLiteral("% Serv."), 3300, 780, 1300);
    cValorPorcentaje = caja(*this, servicio, QStringLiteral("cValorPorcentaje"), 4600, 780, 900);
    rotulo(*this, servicio, QStringLiteral("Label17"), QStringLiteral("Inicio Franja:"), 120, 1260,
        1400);
    caja(*this, servicio, QStringLiteral("txtIniFranja"), 1520, 1260, 900);
    rotulo(*this, servicio, QStringLiteral("Label18"), QStringLiteral("Fin Franja:"), 2600, 1260,
        1200);
    caja(*this, servicio, QStringLiteral("txtFinFranja"), 3800, 1260, 900);
    connect(cAñadeServ, &QCheckBox::toggled, this, [this] { cAñadeServ_Click(); });
    // toggled fires only when the state changes, and the tick starts clear while the family and
    // article boxes are created enabled. The direct call brings them into line. It needs the two
    // boxes and their two captions, so it has to stay after their creation.
    cAñadeServ_Click();
}

void frmManD::construyeTurno(QWidget *p)
{
    auto *otros = marco(*this, p, "Otros Parámetros", 120, 120, 10080, 4200);
    // Six boxes from 300, 420 apart, leave top at 2820, just above the inner frame placed at 2880.
    // A seventh box needs that frame moved down.
    const std::array<std::tuple<QCheckBox **, const char *, const char *>, 6> casillas = { {
        { &cActivaPlano, "cActivaPlano", "Activa Plano Mesas" },
        { &cTarifasDptos, "cTarifasDptos", "Activa Tarifas Combinados x Dpto" },
        { &cCalculoMP, "cCalculoMP", "Activa Calculo en Cierre Materia Prima(Desayunos)" },
        { &cSelecTarifas, "cSelecTarifas", "Activar Selección Tarifas Articulos" },
        { &PedirCodigoBarras, "PedirCodigoBarras", "Activar entrada productos por Código Barras" },
        { &cPreguntaPersona, "cPreguntaPersona", "Preguntar Asignación Persona en los platos" },
    } };
    int top = 300;
    for (const auto &[destino, nombre, texto] : casillas) {
        *destino = casilla(*this, otros, nombre, texto, 120, top, 6000);
        top += 420;
    }
    auto *traspaso = marco(*this, otros, "Parámetro Traspaso Almacen", 120, 2880, 9840, 1200);
    cTraspDptoAlmacen = casilla(
        *this, traspaso, "cTraspDptoAlmacen", "Traspasar Ventas al Departamento:", 120, 300, 3600);
    rotulo(*this, traspaso, QStringLiteral("lDpto2"), QStringLiteral("Departamento Destino"), 3900,
        240, 2400);
    Command3 = tecla(*this, traspaso, "Command3", "...", 3900, 600, 600, 420);
    cDptoAlmacen = panel(*this, traspaso, QStringLiteral("cDptoAlmacen"), 4560, 640, 800);
    cDescDptoAlmacen = panel(*this, traspaso, QStringLiteral("cDescDptoAlmacen"), 5420, 640, 4200);
    // The picker is given cDptoAlmacen as the label to work on. The name beside it is not set here
    // but by the connection to changed below, so a code that arrives when a row is loaded gets its
    // name in the same way.
    connect(Command3, &TouchButton::activated, this, [this] {
        Forms::llamaModal<dialogs::frmDptos>(this, cDptoAlmacen);
        Forms::unload<dialogs::frmDptos>();
    });
    connect(cDptoAlmacen, &Label::changed, this,
        [this] { VentanaMantenimiento::muestraNombreDpto(*cDptoAlmacen, *cDescDptoAlmacen); });

    auto *horarios = marco(*this, p, "Horarios Tarifas", 120, 4440, 10080, 2400);
    cActivaTarifaTurnos = casilla(*this, horarios, "cActivaTarifaTurnos",
        "Activar Cambio Tarifas por Horario", 120, 300, 5000);
    // One entry for each row: the word for the captions, then the member and object name of the
    // "from" box and of the "to" box. The rows fall at tops 780, 1260 and 1740, and tarifas below
    // has to have an entry for each of them.
    const std::array<
        std::tuple<const char *, TextField **, const char *, TextField **, const char *>, 3>
        turnos = { {
            { "Mañana", &txtDesdeM, "txtDesdeM", &txtHastaM, "txtHastaM" },
            { "Tarde", &txtDesdeT, "txtDesdeT", &txtHastaT, "txtHastaT" },
            { "Noche", &txtDesdeN, "txtDesdeN", &txtHastaN, "txtHastaN" },
        } };
    top = 780;
    const char *tarifas[] = { "txtMTarifa", "txtTTarifa", "txtNTarifa" };
    for (size_t i = 0; i < 3; ++i) {
        const auto &[turno, desde, nDesde, hasta, nHasta] = turnos[i];
        rotulo(*this, horarios, QStringLiteral("lDesde%1").arg(i),
            QStringLiteral("Desde Hora ") + QString::fromUtf8(turno), 120, top, 2000);
        *desde = caja(*this, horarios, QString::fromUtf8(nDesde), 2120, top, 1000);
        rotulo(*this, horarios, QStringLiteral("lHasta%1").arg(i),
            QStringLiteral("Hasta Hora ") + QString::fromUtf8(turno), 3300, top, 2000);
        *hasta = caja(*this, horarios, QString::fromUtf8(nHasta), 5300, top, 1000);
        rotulo(*this, horarios, QStringLiteral("lTarifa%1").arg(i), QStringLiteral("Número Tarifa"),
            6500, top, 1500);
        caja(*this, horarios, QString::fromUtf8(tarifas[i]), 8000, top, 700);
        top += 480;
    }
}

void frmManD::construyeOfertas(QWidget *p)
{
    auto *ofertas = marco(*this, p, "Ofertas", 120, 120, 10080, 3000);
    cOfertas = casilla(*this, ofertas, "cOfertas", "Activado", 120, 300, 2000);
    rotulo(
        *this, ofertas, QStringLiteral("Label20"), QStringLiteral("Tipo Oferta:"), 120, 780, 1400);
    IdOferta = caja(*this, ofertas, QStringLiteral("IdOferta"), 1520, 780, 700);
    cmbListOfertas = new QComboBox(ofertas);
    cmbListOfertas->setObjectName(QStringLiteral("cmbListOfertas"));
    // Editable because it has to show texts that are not entries, such as the one for no offer
    // assigned.
    cmbListOfertas->setEditable(true);
    placeTwips(cmbListOfertas, 2300, 780, 5000, 360);
    rotulo(
        *this, ofertas, QStringLiteral("Label21"), QStringLiteral("Fecha Inicio"), 120, 1320, 1400);
    cFechaInicio = new QDateEdit(ofertas);
    cFechaInicio->setObjectName(QStringLiteral("cFechaInicio"));
    cFechaInicio->setCalendarPopup(true);
    cFechaInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFechaInicio, 1520, 1320, 1800, 360);
    rotulo(
        *this, ofertas, QStringLiteral("Label22"), QStringLiteral("Fecha Final"), 3500, 1320, 1400);
    cFechaFin = new QDateEdit(ofertas);
    cFechaFin->setObjectName(QStringLiteral("cFechaFin"));
    cFechaFin->setCalendarPopup(true);
    cFechaFin->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFechaFin, 4900, 1320, 1800, 360);
    rotulo(
        *this, ofertas, QStringLiteral("Label23"), QStringLiteral("Hora Inicio"), 120, 1860, 1400);
    cInicioOferta = caja(*this, ofertas, QStringLiteral("cInicioOferta"), 1520, 1860, 900);
    rotulo(*this, ofertas, QStringLiteral("Label24"), QStringLiteral("Hora Fin"), 3500, 1860, 1400);
    cFinOferta = caja(*this, ofertas, QStringLiteral("cFinOferta"), 4900, 1860, 900);
    // The number and the description follow each other. Choosing a description writes IdOferta,
    // and its textChanged then looks up the description again. The chain stops there:
    // IdOferta_Change() blocks the signals of the combo, and activated is sent for the user's
    // choices, not for a text set by code.
    connect(IdOferta, &QLineEdit::textChanged, this, [this] { IdOferta_Change(); });
    connect(cmbListOfertas, &QComboBox::activated, this, [this] { cmbListOfertas_Click(); });
}

void frmManD::construyeCopia()
{
    // The parent is the window and not a tab, so the panel can lie over the list and the card. A
    // group box does not paint its background by default; without the automatic fill the controls
    // underneath would show through.
    fCopiaDatos = marco(*this, this, "", 2400, 2400, 6600, 2400);
    fCopiaDatos->setObjectName(QStringLiteral("fCopiaDatos"));
    fCopiaDatos->setAutoFillBackground(true);
    rotulo(*this, fCopiaDatos, QStringLiteral("Label17"),
        QStringLiteral("Copiar F.pagos y Camareros del Dpto:"), 120, 120, 6300);
    rotulo(*this, fCopiaDatos, QStringLiteral("lDpto2"), QStringLiteral("Departamento Destino"),
        120, 600, 3000);
    bDptoIni = tecla(*this, fCopiaDatos, "bDptoIni", "...", 120, 960, 600, 420);
    cCodDptoIni = panel(*this, fCopiaDatos, QStringLiteral("cCodDptoIni"), 780, 1000, 800);
    cDptoIni = panel(*this, fCopiaDatos, QStringLiteral("cDptoIni"), 1640, 1000, 4800);
    auto *acciones = marco(*this, fCopiaDatos, "Acciones", 120, 1440, 6300, 840);
    bCopiaFP = tecla(*this, acciones, "bCopiaFP", "Copiar", 120, 300, 2000);
    Command2 = tecla(*this, acciones, "Command2", "Cerrar", 2240, 300, 2000);
    fCopiaDatos->hide();
    connect(bDptoIni, &TouchButton::activated, this, [this] {
        Forms::llamaModal<dialogs::frmDptos>(this, cCodDptoIni);
        Forms::unload<dialogs::frmDptos>();
    });
    connect(bCopiaFP, &TouchButton::activated, this, [this] { bCopiaFP_Click(); });
    connect(Command2, &TouchButton::activated, fCopiaDatos, &QWidget::hide);
}

void frmManD::bCopiar_Click()
{
    // Raised above its siblings before it is shown, so that no other frame of the window covers
    // it.
    fCopiaDatos->raise();
    fCopiaDatos->show();
}

// Runs the copies one after another, each behind its own question. Nothing is done when either
// code is no number, as when no source was picked, or when both are the same. With 3 picked and 7
// shown, the questions end in "3 al Dpto:  7?". The copies go straight to the database and do not
// wait for bAceptar_Click().
void frmManD::bCopiaFP_Click()
{
    // The department picked is the source, the one shown the destination.
    bool ok = false, okDestino = false;
    const int origen = cCodDptoIni->caption().trimmed().toInt(&ok);
    const int destino = cCódigo->text().trimmed().toInt(&okDestino);
    if (!ok || !okDestino || origen == destino) {
        fCopiaDatos->hide();
        return;
    }
    const QString dptos
        = QString::number(origen) + QStringLiteral(" al Dpto:  ") + QString::number(destino) + u'?';
    const QString aviso = QStringLiteral("Aviso");
    // A step keeps its question, title and function together, and the steps run in the order of
    // the array. The function takes the source before the destination; the two are plain integers,
    // so the compiler would not notice them swapped.
    struct Paso
    {
        const char *pregunta, *titulo;
        Status (*copia)(Db &, int, int);
    };
    const Paso pasos[] = {
        { "¿Desea copiar las Formas de Pago del Dpto: ", "Copiar Formas de Pago",
            &data::CopiaFormasPago },
        { "¿Desea copiar los Camareros del Dpto: ", "Copiar Camareros", &data::CopiaCamareros },
    };
    for (const Paso &paso : pasos) {
        // Only -1 goes on to the copy; any other result counts as a refusal. A refusal ends the
        // run and closes the whole window, not just the panel. When it is the second question that
        // is refused, the first copy has already been made.
        if (common::PreguntaMensaje(
                QString::fromUtf8(paso.pregunta) + dptos, 32, QString::fromUtf8(paso.titulo))
            != -1) {
            close();
            return;
        }
        const Status s = paso.copia(terminal::ConexionBD(), origen, destino);
        if (!s.ok()) {
            // Nothing was copied: the failure is told, and no "finished" notice.
            common::MuestraFallo({}, s.error(), s.code());
            fCopiaDatos->hide();
            return;
        }
        common::MuestraAviso(QStringLiteral("Proceso finalizado..."), aviso, kFalso);
    }
    fCopiaDatos->hide();
}

void frmManD::muestraModal(Form *llamador)
{
    Forms::runOnce<frmManD>(llamador);
}

// lPrimeraVez is set here for primeraActivacion(), which onActivate() calls later. The row is
// shown before the combos are filled, and cargaListas() then keeps the texts it finds in them.
// When the departments cannot be read, both steps are left out.
void frmManD::onLoad()
{
    terminal::AvisoPrueba(QStringLiteral("Dentro Form_load Departamentos"));
    VentanaMantenimiento::ajustaPantalla(*this);
    m_ficha->lPrimeraVez = true;
    Data1->setSource(QStringLiteral("SELECT * FROM Departamentos ORDER BY IdDepartamento"));
    if (const Status s = Data1->refresh(); !s.ok()) {
        Modal::msgBox(common::TextoFallo(s.error()), windowTitle(), QMessageBox::Critical);
        return;
    }
    MuestraDepartamento();
    cargaListas();
}

void frmManD::cargaListas()
{
    auto &db = terminal::ConexionBD();
    auto monedas = db.query(QStringLiteral("SELECT Sigla FROM Moneda"));
    if (!monedas.ok()) {
        Modal::msgBox(common::TextoFallo(monedas.error()), windowTitle(), QMessageBox::Critical);
        // Leaving here also skips the offers and the CLOUD key, which stays hidden as the
        // constructor left it.
        return;
    }
    // The first item added to an empty combo becomes the current one and replaces the text shown.
    // The texts are therefore saved before the loop and put back after it; otherwise the
    // department on screen would appear with the first currency of the table, and a save would
    // take that value.
    const QString moneda = cMoneda->currentText(), destino = cMonedaDestino->currentText();
    for (const QSqlRecord &r : *monedas) {
        if (r.isNull(0))
            continue;
        cMoneda->addItem(r.value(0).toString().trimmed());
        cMonedaDestino->addItem(r.value(0).toString().trimmed());
    }
    cMoneda->setCurrentText(moneda);
    cMonedaDestino->setCurrentText(destino);
    auto ofertas
        = db.query(QStringLiteral("SELECT DESCRIPCION FROM TiposOfertas ORDER BY IDOFERTA"));
    if (!ofertas.ok()) {
        Modal::msgBox(common::TextoFallo(ofertas.error()), windowTitle(), QMessageBox::Critical);
        return;
    }
    // Filled without a choice, so the department's own offer stays shown.
    const QSignalBlocker quieto(cmbListOfertas);
    const QString oferta = cmbListOfertas->currentText();
    for (const QSqlRecord &r : *ofertas)
        cmbListOfertas->addItem(r.value(0).toString());
    cmbListOfertas->setCurrentText(oferta);
    // Reached only when both lists were read. The parameter then decides whether the key, hidden
    // until now, is offered.
    btnPMS->setVisible(terminal::Param.lActivadaConexionPMSCloud != 0);
}

void frmManD::onActivate()
{
    // primeraActivacion() is told whether there is a row to browse. The two frames are made
    // visible after it, on each activation.
    m_ficha->primeraActivacion(!Data1->isEmpty());
    cFicha->setVisible(true);
    cFPrecios->setVisible(true);
}

// Reads lAlta, so the caller has to set its flag first. In an addition the code can be typed; in a
// change the box is read-only, because bAceptar_Click() takes from it the IdDepartamento to save.
// The focus is set after CambiaModo() has opened the card, since a disabled box cannot take it.
void frmManD::MuestraModo(bool edita)
{
    if (edita)
        cCódigo->setReadOnly(!m_ficha->lAlta);
    m_ficha->CambiaModo(edita);
    if (edita)
        cCódigo->setFocus();
}

void frmManD::LimpiaFicha()
{
    // A new department starts from the table's defaults, never from the one shown before: the
    // card as a row of Nulls shows it, with the columns it cannot show as Null at their defaults.
    static const QHash<QByteArray, QVariant> defectos = {
        { "IdDepartamento", QString() },
        { "Descripcion", QString() },
        { "nCopiasZ", 1 },
        { "MesaBarra", 100 },
        { "CopiasImpCocina", 1 },
        { "RutaLogo", QString() },
        { "nCopiasPreticket", 0 },
    };
    // value() returns an invalid variant for a column that is not in the table, and muestraFicha()
    // treats it as Null. RutaLogo and nCopiasPreticket need their entries because a Null leaves
    // those two boxes as they were. FamiliaServicio and ArticuloServicio need none: AñadeServicio
    // comes back Null, so the branch that reads them is not taken and both boxes get "0".
    muestraFicha([](const char *c) { return defectos.value(QByteArray(c)); });
    for (TextField *t :
        { cCódigo, cDescripción, cCódigoFrontM, cCódigoFrontT, cCódigoFrontN, cCódigoFrontTips })
        t->clear();
    cContador->setText(QStringLiteral("0"));
    cPreFac->setText(QStringLiteral("0"));
    bIVA[0]->setChecked(true);
    cIVA->setText(QStringLiteral("0,00"));
    cImp[1]->setCaption(QString());
    cImp[2]->setCaption(QString());
}

void frmManD::MuestraDepartamento()
{
    // A row move that arrives during an edit must not fill the card, or it would overwrite what
    // the user has typed.
    if (m_ficha->editando())
        return;
    if (Data1->isEmpty()) {
        bEliminar->setEnabled(false);
        bModificar->setEnabled(false);
        return;
    }
    // There may be rows and none of them current; the card then keeps what it shows.
    if (Data1->currentRow() < 0)
        return;
    muestraFicha([this](const char *c) { return Data1->value(QString::fromUtf8(c)); });
}

// The one place where columns are put into the boxes. The reader v decides where the values come
// from: the current row for MuestraDepartamento(), the defaults for LimpiaFicha(). Problems are
// gathered in errores and told once the card is filled, so a bad column does not stop the ones
// after it.
void frmManD::muestraFicha(const std::function<QVariant(const char *)> &v)
{
    QStringList errores;
    // A Null where the column has no default keeps what the box showed, and is told.
    auto texto = [&](TextField *t, const char *c, const std::optional<QString> &siNulo) {
        // There are three outcomes: the value, the substitute, or an untouched box with an error.
        // An empty QString as siNulo is still a substitute and clears the box; only nullopt means
        // that the column has none.
        const QVariant x = v(c);
        if (!x.isNull())
            t->setText(x.toString().trimmed());
        else if (siNulo)
            t->setText(*siNulo);
        else
            errores << QStringLiteral("Uso no válido de Null: ") + QString::fromUtf8(c);
    };
    // Unlike texto(), a Null is passed over here without a notice, and a value is shown untrimmed.
    auto sinCambio = [&](TextField *t, const char *c) {
        if (!v(c).isNull())
            t->setText(v(c).toString());
    };
    const QString cero = QStringLiteral("0");
    texto(cCódigo, "IdDepartamento", std::nullopt);
    texto(cCódigoFrontM, "Codigo_FrontM", QString());
    texto(cCódigoFrontT, "Codigo_FrontT", QString());
    texto(cCódigoFrontN, "Codigo_FrontN", QString());
    texto(cCódigoFrontTips, "Codigo_FrontTips", QString());
    texto(cDescripción, "Descripcion", std::nullopt);
    // The position is the number of the label, which is why Impresora7 stands last, at 11. Index 0
    // has no label and the loop starts at 1. The loop takes its limit from cImp, so both arrays
    // must have the same length, and kColumnasImpresora, used for the save, must keep this same
    // order.
    const char *impresoras[] = { nullptr, "Impresora1", "Impresora2", "Impresora3", "Impresora4",
        "Impresora5", "Impresora6", "ImpresoraTodo1", "ImpresoraTodo2", "ImpresoraTodo3",
        "Impresora2Dpto", "Impresora7" };
    for (size_t i = 1; i < cImp.size(); ++i)
        cImp[i]->setCaption(v(impresoras[i]).isNull() ? QString() : v(impresoras[i]).toString());
    texto(cPreFac, "Albaran", cero);
    texto(cContador, "Tiquet", cero);
    texto(cContadorAbono, "TiquetAbono", cero);
    texto(cSerieFS, "SerieFS", cero);
    texto(cSerieFR, "SerieFR", cero);
    texto(CPrecios[0], "ProdPrecio1", cero);
    texto(CPrecios[1], "ProdPrecio2", cero);
    texto(CPrecios[2], "ProdPrecio3", cero);
    // A Null counts as 0. A value such as 2 has no button: the choice on screen stays as it was
    // and the value is told, because using it as an index would run past the two buttons.
    const QVariant codIva = v("IdCodIVA");
    if (codIva.isNull() || codIva.toInt() == 0 || codIva.toInt() == 1)
        bIVA[size_t(codIva.isNull() ? 0 : codIva.toInt())]->setChecked(true);
    else
        errores << QStringLiteral("Índice fuera del intervalo: IdCodIVA ") + codIva.toString();
    // The array is larger than its list; the places left over hold null pointers and are skipped
    // by the loop. This is the loading side of cajasMarca(): a box that is saved but missing here
    // would keep the tick of the row shown before. The two service ticks are set further down,
    // because other boxes depend on them.
    const std::array<std::pair<QCheckBox *, const char *>, 22> casillas = { {
        { cDobleImp, "DobleImpresora" },
        { cAllInc, "AllInc" },
        { cFormato, "Comprimido" },
        { cImpDetalleTicket, "DetalleCabeceraTicket" },
        { NoXZ, "NoXZ" },
        { bForzar, "ForzarImp" },
        { cLaser, "TieneImpLaser" },
        { cEnvioFrontIva, "EnviaFrontIvaInc" },
        { cPreguntaPersona, "PreguntaPosicionPlato" },
        { cTraspDptoAlmacen, "ActivaTraspaso" },
        { PedirCodigoBarras, "PedirCodigoBarras" },
        { cSelecTarifas, "PreguntaSelecTarifa" },
        { cActivaTarifaTurnos, "ActivaTarifasTurno" },
        { cOfertas, "ActivarOfertas" },
        { cTarifasDptos, "CogePreciosEscandallo" },
        { cActivaPlano, "ActivaPlanoMesas" },
        { cImp2DptoLaser, "Imp2DptoEsLaser" },
        { cCalculoMP, "ActivaCalculoMPCierre" },
        { nullptr, nullptr },
    } };
    for (const auto &[caja, columna] : casillas)
        if (caja)
            caja->setChecked(marcado(v(columna)));
    const QVariant iva = v("IVA");
    cIVA->setText(iva.isNull() ? QStringLiteral("0,00") : common::FormatoComa(iva.toDouble(), 2));
    // A missing currency is shown as EUR, and EUR is then what a save receives from the combo.
    const QVariant moneda = v("Moneda"), destino = v("MonedaDestino");
    cMoneda->setCurrentText(moneda.isNull() ? QStringLiteral("EUR") : moneda.toString().trimmed());
    cMonedaDestino->setCurrentText(
        destino.isNull() ? QStringLiteral("EUR") : destino.toString().trimmed());
    texto(nCopiasZ, "nCopiasZ", std::nullopt);
    texto(cContadorMesa, "MesaBarra", std::nullopt);
    texto(nCopiasComanda, "CopiasImpCocina", std::nullopt);
    sinCambio(txtLogoInicio, "RutaLogo");
    // With the service on, a Null family or article is an error. With it off, the columns are not
    // read and the boxes get "0", so that numero() finds a number in them on saving.
    if (marcado(v("AñadeServicio"))) {
        cAñadeServ->setChecked(true);
        texto(cCodFamilia, "FamiliaServicio", std::nullopt);
        texto(cCodArticulo, "ArticuloServicio", std::nullopt);
    } else {
        cAñadeServ->setChecked(false);
        cCodFamilia->setText(cero);
        cCodArticulo->setText(cero);
    }
    // Called directly because toggled does not fire when the tick already had this state.
    cAñadeServ_Click();
    if (marcado(v("CargaServicioPorcentaje"))) {
        cCargaServicioPorcen->setChecked(true);
        // QString::number() writes a decimal point, so 12.5 is turned into "12,5" to match the way
        // the card shows decimals.
        const QVariant p = v("ValorPorcentajeServicio");
        if (p.isNull())
            errores << QStringLiteral("Uso no válido de Null: ValorPorcentajeServicio");
        else
            cValorPorcentaje->setText(QString::number(p.toDouble()).replace(u'.', u','));
    } else {
        cCargaServicioPorcen->setChecked(false);
        cValorPorcentaje->setText(cero);
    }
    sinCambio(txtnPretickets, "nCopiasPreticket");
    cResaltaImpCocina = marcado(v("ResaltarPlatosCocina"));
    const QVariant dpto = v("DptoDestinoRegu");
    cDptoAlmacen->setCaption(dpto.isNull() ? QString() : dpto.toString().trimmed());
    const std::array<std::pair<TextField *, const char *>, 6> turnos = { {
        { txtDesdeM, "DesdeTurnoMañana" },
        { txtHastaM, "HastaTurnoMañana" },
        { txtDesdeT, "DesdeTurnoTarde" },
        { txtHastaT, "HastaTurnoTarde" },
        { txtDesdeN, "DesdeTurnoNoche" },
        { txtHastaN, "HastaTurnoNoche" },
    } };
    for (const auto &[caja, columna] : turnos)
        caja->setText(v(columna).isNull()
                ? QStringLiteral("00:00")
                : v(columna).toTime().toString(QStringLiteral("HH:mm:ss")));
    cInicioOferta->setText(textoHora(v("HoraInicioOferta"), QStringLiteral("HH:mm")));
    cFinOferta->setText(textoHora(v("HoraFinOferta"), QStringLiteral("HH:mm")));
    // A date edit cannot be left empty, so a department without offer dates shows today in both.
    const QDate hoy = Clock::today();
    cFechaInicio->setDate(v("FechaInicioOferta").isNull() ? hoy : v("FechaInicioOferta").toDate());
    cFechaFin->setDate(v("FechaFinOferta").isNull() ? hoy : v("FechaFinOferta").toDate());
    texto(IdOferta, "Pk_Oferta", cero);
    // textChanged is not sent when the new number equals the one already in the box. Without this
    // call, a text typed over the combo and then cancelled would stay beside an unchanged number.
    IdOferta_Change();
    for (size_t i = 0; i < nCopiasCocina.size(); ++i) {
        // The column number is the index plus one, so element 0 reads nCopiasCocina1. The
        // QByteArray is a temporary that lives until the end of the full expression: long enough
        // for v() to read the name, but a reader must not keep the pointer. A Null means one copy.
        const QVariant c
            = v(QByteArray("nCopiasCocina" + QByteArray::number(qulonglong(i + 1))).constData());
        nCopiasCocina[i] = c.isNull() ? 1 : c.toInt();
    }
    // Normalised to 1 or 0, the form in which the save and the change watch take them.
    for (size_t i = 0; i < PitidoCocina.size(); ++i)
        PitidoCocina[i]
            = marcado(v(QByteArray("PitidoImpresora" + QByteArray::number(qulonglong(i + 1)))
                            .constData()))
            ? 1
            : 0;
    // The counters as they were loaded. bAceptar_Click() hands them to the save beside the edited
    // values. After LimpiaFicha() the first three are Null and MesaBarra is 100.
    m_contadores = { v("Tiquet"), v("TiquetAbono"), v("Albaran"), v("MesaBarra") };
    for (const QString &e : errores)
        Modal::msgBox(e, QStringLiteral("Captura de Errores"), QMessageBox::Information);
}

// Runs on each change of the text, so typing 12 looks up 1 and then 12. An empty box, a text that
// is no number, a number with no type and a failed query all end in kSinAsignar. The combo's
// signals are blocked while its text is set.
void frmManD::IdOferta_Change()
{
    const QSignalBlocker quieto(cmbListOfertas);
    bool ok = false;
    const int id = IdOferta->text().trimmed().toInt(&ok);
    QString descripcion;
    if (ok) {
        auto r = terminal::ConexionBD().scalar(
            QStringLiteral("SELECT DESCRIPCION FROM TiposOfertas WHERE IDOFERTA = ?"), { id });
        if (r.ok() && r->isValid() && !r->isNull())
            descripcion = r->toString();
    }
    cmbListOfertas->setCurrentText(descripcion.isEmpty() ? kSinAsignar : descripcion);
}

// When no type has the chosen description, or the query fails, IdOferta stays as it was. Otherwise
// setting it brings IdOferta_Change() into play.
void frmManD::cmbListOfertas_Click()
{
    auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT IDOFERTA FROM TiposOfertas WHERE DESCRIPCION = ?"),
        { cmbListOfertas->currentText() });
    if (r.ok() && r->isValid() && !r->isNull())
        IdOferta->setText(QString::number(r->toInt()));
}

// Reads the tick itself instead of taking it as an argument, so that construyeVarios() and
// muestraFicha() can call it directly as well as through the signal.
void frmManD::cAñadeServ_Click()
{
    const bool on = cAñadeServ->isChecked();
    for (QWidget *w : { static_cast<QWidget *>(cCodFamilia), static_cast<QWidget *>(cCodArticulo),
             static_cast<QWidget *>(labelCodFAmilia), static_cast<QWidget *>(labelCodArt) })
        w->setEnabled(on);
}

void frmManD::bArribaM_Click()
{
    Data1->anteriorLista();
}

void frmManD::bAbajoM_Click()
{
    Data1->siguienteLista();
}

// The flag comes first because MuestraModo() reads it. The card can still be emptied with the flag
// set: LimpiaFicha() calls muestraFicha() directly, and the check that blocks filling during an
// edit is in MuestraDepartamento().
void frmManD::bAlta_Click()
{
    m_ficha->lAlta = true;
    LimpiaFicha();
    MuestraModo(true);
}

// The card already shows the current row, so it is opened for editing as it stands.
void frmManD::bModificar_Click()
{
    m_ficha->lModificacion = true;
    MuestraModo(true);
}

void frmManD::bCancelar_Click()
{
    cGrid->setEnabled(true);
    bCopiar->setVisible(true);
    // Has to come before MuestraDepartamento(), which returns at once while editando() is true and
    // would leave the cancelled values on the card.
    m_ficha->terminaEdicion();
    cCódigo->setReadOnly(false);
    // The whole row again, as a move to it shows it.
    MuestraDepartamento();
}

// Callers get no result: a failure is told here and they go on with the rows Data1 then holds.
void frmManD::relee()
{
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
}

namespace {

// The printer columns in the order of the labels cImp(1) .. cImp(11).
const char *const kColumnasImpresora[]
    = { nullptr, "Impresora1", "Impresora2", "Impresora3", "Impresora4", "Impresora5", "Impresora6",
          "ImpresoraTodo1", "ImpresoraTodo2", "ImpresoraTodo3", "Impresora2Dpto", "Impresora7" };

} // namespace

// This list and the three after it feed both camposFicha() and bAceptar_Click(), and the list a
// box is in decides how its value is converted; these texts are saved as controlValue() gives
// them. Each call builds a new list from the members, so the boxes have to exist before the first
// call.
std::vector<std::pair<const char *, QWidget *>> frmManD::cajasTexto() const
{
    return { { "Descripcion", cDescripción }, { "Codigo_FrontM", cCódigoFrontM },
        { "Codigo_FrontT", cCódigoFrontT }, { "Codigo_FrontN", cCódigoFrontN },
        { "Codigo_FrontTips", cCódigoFrontTips }, { "SerieFS", cSerieFS }, { "SerieFR", cSerieFR },
        { "Moneda", cMoneda }, { "MonedaDestino", cMonedaDestino }, { "RutaLogo", txtLogoInicio } };
}

// These values go through Conversion::numero(), so an empty box or a fraction stops the save. A
// box that may be left empty does not belong here. The counters are in this list for the save,
// although camposFicha() leaves them out of the watch.
std::vector<std::pair<const char *, QWidget *>> frmManD::cajasNumero() const
{
    return { { "Tiquet", cContador }, { "TiquetAbono", cContadorAbono }, { "Albaran", cPreFac },
        { "MesaBarra", cContadorMesa }, { "CopiasImpCocina", nCopiasComanda },
        { "FamiliaServicio", cCodFamilia }, { "ArticuloServicio", cCodArticulo },
        { "nCopiasPreticket", txtnPretickets } };
}

// Each widget here has to be a QCheckBox: bAceptar_Click() converts it with qobject_cast and reads
// the state from the result.
std::vector<std::pair<const char *, QWidget *>> frmManD::cajasMarca() const
{
    return { { "AllInc", cAllInc }, { "NoXZ", NoXZ }, { "ForzarImp", bForzar },
        { "DobleImpresora", cDobleImp }, { "Comprimido", cFormato },
        { "DetalleCabeceraTicket", cImpDetalleTicket }, { "AñadeServicio", cAñadeServ },
        { "EnviaFrontIvaInc", cEnvioFrontIva }, { "TieneImpLaser", cLaser },
        { "PreguntaPosicionPlato", cPreguntaPersona }, { "PreguntaSelecTarifa", cSelecTarifas },
        { "ActivaTraspaso", cTraspDptoAlmacen }, { "PedirCodigoBarras", PedirCodigoBarras },
        { "ActivaTarifasTurno", cActivaTarifaTurnos }, { "ActivarOfertas", cOfertas },
        { "CogePreciosEscandallo", cTarifasDptos },
        { "CargaServicioPorcentaje", cCargaServicioPorcen }, { "ActivaPlanoMesas", cActivaPlano } };
}

// Each of these boxes must hold a time when the card is saved, even with the turn tariffs or the
// offer switched off. The "00:00" shown for a Null meets that.
std::vector<std::pair<const char *, QWidget *>> frmManD::cajasHora() const
{
    return { { "DesdeTurnoMañana", txtDesdeM }, { "HastaTurnoMañana", txtHastaM },
        { "DesdeTurnoTarde", txtDesdeT }, { "HastaTurnoTarde", txtHastaT },
        { "DesdeTurnoNoche", txtDesdeN }, { "HastaTurnoNoche", txtHastaN },
        { "HoraInicioOferta", cInicioOferta }, { "HoraFinOferta", cFinOferta } };
}

// Builds what vigilaCambios() watches: for each column, its name in a notice and a way to read its
// present value. A column that is saved but not listed here can change without being watched. The
// settings with no box of their own use lambdas that read the member when they are called, so they
// see what the printer dialog has written since.
std::vector<CampoFicha> frmManD::camposFicha()
{
    // The name a notice gives a column: its caption beside the box, else the column's own.
    const auto rotulo = [](const char *columna) {
        static const QHash<QString, QString> rotulos = {
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("IVA"), QStringLiteral("IVA") },
            { QStringLiteral("IdCodIVA"), QStringLiteral("IVA Incluído") },
            { QStringLiteral("Tiquet"), QStringLiteral("Fra.Simplificada") },
            { QStringLiteral("TiquetAbono"), QStringLiteral("Fra.Abono/Rectificati") },
            { QStringLiteral("Albaran"), QStringLiteral("Número de Albaran") },
            { QStringLiteral("MesaBarra"), QStringLiteral("Contador Mesas") },
            { QStringLiteral("Moneda"), QStringLiteral("Moneda") },
            { QStringLiteral("MonedaDestino"), QStringLiteral("Moneda Dest") },
            { QStringLiteral("ValorPorcentajeServicio"), QStringLiteral("% Serv.") },
            { QStringLiteral("nCopiasZ"), QStringLiteral("Copias Listado Z") },
            { QStringLiteral("CopiasImpCocina"), QStringLiteral("Copias Comandas") },
            { QStringLiteral("nCopiasPreticket"), QStringLiteral("Copias en Pretickets") },
            { QStringLiteral("Pk_Oferta"), QStringLiteral("Tipo Oferta") },
        };
        const QString c = QString::fromUtf8(columna);
        // A column without an entry in the table is named by itself, as happens with AllInc.
        return rotulos.value(c, c);
    };
    std::vector<CampoFicha> campos;
    const auto pon = [&](const char *columna, QWidget *caja) {
        campos.push_back(
            VentanaMantenimiento::campo(caja, QString::fromUtf8(columna), rotulo(columna)));
    };
    // The counters move while terminals sell: the save itself writes one only when it was
    // edited, and only over the number loaded.
    const QStringList contadores = { QStringLiteral("Tiquet"), QStringLiteral("TiquetAbono"),
        QStringLiteral("Albaran"), QStringLiteral("MesaBarra") };
    for (const auto &lista : { cajasTexto(), cajasNumero(), cajasMarca(), cajasHora() })
        for (const auto &[columna, caja] : lista)
            if (!contadores.contains(QString::fromUtf8(columna)))
                pon(columna, caja);
    pon("DptoDestinoRegu", cDptoAlmacen);
    for (size_t i = 0; i < 3; ++i)
        campos.push_back(VentanaMantenimiento::campo(
            CPrecios[i], QStringLiteral("ProdPrecio%1").arg(i + 1), QStringLiteral("Nº Tarifas")));
    pon("nCopiasZ", nCopiasZ);
    pon("Pk_Oferta", IdOferta);
    pon("IVA", cIVA);
    pon("ValorPorcentajeServicio", cValorPorcentaje);
    // One button stands for the pair: the two are exclusive, so a change to either one shows in
    // the state of bIVA[0].
    pon("IdCodIVA", bIVA[0]);
    for (size_t i = 1; i < cImp.size(); ++i)
        pon(kColumnasImpresora[i], cImp[i]);
    pon("FechaInicioOferta", cFechaInicio);
    pon("FechaFinOferta", cFechaFin);
    // The kitchen settings the printer-slot dialog edits, kept beside the boxes.
    campos.push_back({ QStringLiteral("ResaltarPlatosCocina"), QStringLiteral("Resaltar Platos"),
        [this] { return QVariant(cResaltaImpCocina); } });
    for (size_t i = 0; i < nCopiasCocina.size(); ++i)
        campos.push_back({ QStringLiteral("nCopiasCocina%1").arg(i + 1),
            QStringLiteral("Nº Copias Cocina %1").arg(i + 1),
            [this, i] { return QVariant(nCopiasCocina[i]); } });
    for (size_t i = 0; i < PitidoCocina.size(); ++i)
        campos.push_back({ QStringLiteral("PitidoImpresora%1").arg(i + 1),
            QStringLiteral("Pitido Cocina %1").arg(i + 1),
            [this, i] { return QVariant(PitidoCocina[i]); } });
    return campos;
}

// Runs the checks, converts the card into v, saves it and rereads the list. Each early return,
// whether for a failed check, a value that does not convert or a refused save, leaves the edit
// open with the user's values on the card, so that they can be corrected and accepted again.
void frmManD::bAceptar_Click()
{
    // lModificacion wins when both flags are set, so a change is not saved as an addition.
    const bool alta = !m_ficha->lModificacion && m_ficha->lAlta;
    // Read now because relee() renews the rows further down. It is the code of the row that is
    // current before the save, in an addition too, and stays empty when there is none.
    const QString guardado = Data1->currentRow() >= 0
        ? Data1->value(QStringLiteral("IdDepartamento")).toString().trimmed()
        : QString();
    auto vacio = [](const QLineEdit *t) { return t->text().trimmed().isEmpty(); };
    // 8 passes and 9 is refused. A text that is no number is passed over here and stops the save
    // later, in conv.whole().
    auto mayorQue8 = [this] {
        for (TextField *t : CPrecios) {
            bool ok = false;
            const double d = common::PuntoDecimal(t->text().trimmed()).toDouble(&ok);
            if (ok && common::RedondeaPar(d) > 8)
                return true;
        }
        return false;
    };
    const QString errorIva = QStringLiteral("Error en el IVA");
    // Each entry has a condition that is true when the box is right, then the notice, its title
    // and the box concerned. The conditions capture local variables by reference, so the list must
    // not outlive this method.
    const std::vector<Comprobacion> comprobaciones = {
        { [&] {
             // The code is tested only in an addition; in a change the box is read-only and holds
             // the code of the row. It has to be a whole number, and "0" is refused.
             bool ok = false;
             const QString c = cCódigo->text().trimmed();
             c.toLongLong(&ok);
             return !alta || (ok && c != QLatin1String("0"));
         },
            QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            QStringLiteral("Error de código"), cCódigo },
        { [&] { return !vacio(cDescripción); }, QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la Descripción"), cDescripción },
        { [&] { return !vacio(cContador); },
            QStringLiteral("El Número de tiquet es obligatorio..."),
            QStringLiteral("Error en el número de Tiquet"), cContador },
        { [&] { return !vacio(cIVA); }, QStringLiteral("El IVA es obligatorio..."), errorIva,
            cIVA },
        { [&] { return !vacio(CPrecios[0]) && !vacio(CPrecios[1]) && !vacio(CPrecios[2]); },
            QStringLiteral("El Código de Precio N, Precio M, Precio T es obligatorio..."), errorIva,
            CPrecios[0] },
        { [&] { return !mayorQue8(); },
            QStringLiteral("El Código de Precio N, Precio M, Precio T no puede ser mayor que 8..."),
            errorIva, CPrecios[0] },
        { [&] { return !cMoneda->currentText().trimmed().isEmpty(); },
            QStringLiteral("El Codigo de Moneda es obligatorio..."),
            QStringLiteral("Error en el Codigo de Moneda"), cMoneda },
    };
    // The ranges are the ones set on the boxes in the constructor. They are looked at only when
    // the first group of checks has passed, because || stops at the first refusal.
    if (!VentanaMantenimiento::compruebaFicha(comprobaciones)
        || !VentanaMantenimiento::compruebaRangos(this))
        return;

    // muestraFicha() shows a Null destination as an empty caption, which numero() would refuse. No
    // destination is therefore passed to the save as 0.
    if (cDptoAlmacen->caption().isEmpty())
        cDptoAlmacen->setCaption(QStringLiteral("0"));
    Conversion conv;
    // Keyed by column name. The names must be spelled as in the table, ñ included, which is why
    // those held as char arrays are decoded with fromUtf8().
    QHash<QString, QVariant> v;
    // The box's state as stored: 0 clear, 1 ticked, 2 grey.
    auto estado = [](const QCheckBox *c) {
        switch (c->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        case Qt::Unchecked:
            break;
        }
        return 0;
    };
    v[QStringLiteral("IdDepartamento")] = conv.numero(QStringLiteral("Código:"), cCódigo->text());
    for (const auto &[columna, caja] : cajasTexto())
        v[QString::fromUtf8(columna)] = controlValue(caja);
    for (const auto &[columna, caja] : cajasNumero())
        v[QString::fromUtf8(columna)] = conv.numero(QString::fromUtf8(columna), controlValue(caja));
    v[QStringLiteral("DptoDestinoRegu")]
        = conv.numero(QStringLiteral("Departamento Destino"), cDptoAlmacen->caption());
    for (size_t i = 0; i < 3; ++i)
        v[QStringLiteral("ProdPrecio%1").arg(i + 1)]
            = conv.whole(QStringLiteral("Precio"), CPrecios[i]->text());
    v[QStringLiteral("nCopiasZ")]
        = conv.whole(QStringLiteral("Copias Listado Z"), nCopiasZ->text());
    v[QStringLiteral("Pk_Oferta")] = conv.whole(QStringLiteral("Tipo Oferta"), IdOferta->text());
    v[QStringLiteral("IVA")] = conv.decimal(QStringLiteral("IVA"), cIVA->text());
    v[QStringLiteral("ValorPorcentajeServicio")]
        = conv.decimal(QStringLiteral("% Serv."), cValorPorcentaje->text());
    v[QStringLiteral("IdCodIVA")] = bIVA[0]->isChecked() ? 0 : 1;
    v[QStringLiteral("ResaltarPlatosCocina")] = cResaltaImpCocina ? 1 : 0;
    for (size_t i = 1; i < cImp.size(); ++i)
        v[QString::fromUtf8(kColumnasImpresora[i])] = cImp[i]->caption();
    for (const auto &[columna, caja] : cajasMarca())
        v[QString::fromUtf8(columna)] = estado(qobject_cast<QCheckBox *>(caja));
    for (const auto &[columna, caja] : cajasHora())
        v[QString::fromUtf8(columna)] = conv.hora(QString::fromUtf8(columna), controlValue(caja));
    v[QStringLiteral("FechaInicioOferta")] = cFechaInicio->date();
    v[QStringLiteral("FechaFinOferta")] = cFechaFin->date();
    for (size_t i = 0; i < nCopiasCocina.size(); ++i)
        v[QStringLiteral("nCopiasCocina%1").arg(i + 1)] = nCopiasCocina[i];
    for (size_t i = 0; i < PitidoCocina.size(); ++i)
        v[QStringLiteral("PitidoImpresora%1").arg(i + 1)] = PitidoCocina[i];
    // A conversion that failed has left an invalid value in v, so v must not reach the save while
    // fallo has a text.
    if (!conv.fallo.isEmpty()) {
        common::MuestraAviso(conv.fallo, QStringLiteral("Error: 13"), kFalso);
        return;
    }

    DbError fallo;
    // The lambda works by reference, so fallo keeps the database error after the call and the
    // right notice can be chosen below. m_contadores goes along so that the counters can be
    // compared with the numbers loaded.
    const auto hecho = m_ficha->guardaCambio([&] {
        return data::GuardaDepartamento(terminal::ConexionBD(), v,
            alta ? data::ModoFicha::Alta : data::ModoFicha::Modificacion, m_contadores, &fallo);
    });
    // No status at all: stop here with the card still in edit.
    if (!hecho)
        return;
    if (const Status &s = *hecho; !s.ok()) {
        // One notice for each kind of failure, tried in this order: the row is no longer there,
        // the database refused a statement and left its details in fallo, or something else went
        // wrong and only the status tells it.
        if (VentanaMantenimiento::avisaRegistroEliminado(s))
            return;
        if (fallo.kind != DbErrorKind::None)
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text());
        else
            common::MuestraFallo({}, s.error(), s.code());
        return;
    }
    // The edit is ended before the reread: if the refresh moves the row, MuestraDepartamento() is
    // then free to fill the card. Read-only is lifted here as in bCancelar_Click(), since
    // MuestraModo() may have set it.
    m_ficha->terminaEdicion();
    cCódigo->setReadOnly(false);
    relee();
    // Searched by code and not by position, because the reread list may have gained or lost rows.
    // With no current row before the save, Data1 stays where the refresh left it.
    if (!guardado.isEmpty())
        Data1->findFirst([&guardado](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdDepartamento")).toString().trimmed() == guardado;
        });
    // Needed after the first department is added to an empty list: MuestraDepartamento() had
    // disabled the row keys and does not enable them again.
    m_ficha->habilitaFilas(true);
}

// Works on the current row of the list and not on the code box. The row is deleted only after the
// user agrees, and a failure leaves both the list and the card as they were.
void frmManD::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const QString id = Data1->value(QStringLiteral("IdDepartamento")).toString().trimmed();
    if (!VentanaMantenimiento::preguntaEliminar(
            QStringLiteral("¿Desea eliminar el Departamento: ") + id + u'?'))
        return;
    DbError fallo;
    const Status s = data::EliminaDepartamento(terminal::ConexionBD(), id.toInt(), &fallo);
    if (!s.ok()) {
        // A kind other than None means that the database refused the statement, and the notice
        // gives its own text and code. Otherwise fallo says nothing and the status is used.
        if (fallo.kind != DbErrorKind::None)
            common::MuestraAviso(
                fallo.text, QStringLiteral("Error de Borrado: ") + fallo.code, kFalso);
        else
            common::MuestraFallo({}, s.error(), s.code());
        return;
    }
    // Emptied before the reread, so that a row shown by the refresh stays on the card. In the
    // opposite order the defaults would cover it. When no department is left, the card stays blank
    // and the row keys are switched off below.
    LimpiaFicha();
    relee();
    if (Data1->isEmpty())
        m_ficha->habilitaFilas(false);
}

void frmManD::bCerrar_Click()
{
    close();
}

} // namespace kuz::maintenance
