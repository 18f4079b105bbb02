/*
 * Lists the issued invoices and tickets of a department and shows the payment breakdown of the
 * selected one, from which the user can edit, cancel, reprint or recover it. opciones() gathers
 * the settings, ConsultaEmitidos() turns them into a query and lista() runs it into Data1. A row
 * move in Data1 reaches cargaFila(), which reads the document into m_desglose and has it painted.
 * lCambio is raised while the list or the panel is being filled by code. onLoad() must run before
 * onActivate(), which does its one-time work only after lCarga has been set.
 */
#include "charging/frmFacts.h"

#include "charging/BotonesPago.h"

#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/mesas/Mesas.h"
#include "data/tira/Totales.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace kuz::charging {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Facturas/Tiquets emitidos");

QString importeTexto(const QVariant &v)
{
    // A value that cannot be read as an amount gives an empty cell, not a zero that would pass for
    // a real total.
    auto i = Importe::fromVariant(v, Importe());
    return i.ok() ? data::textoTotal(*i) : QString();
}

// The "Estado" cell shows the state the painting decides, not the stored flag.
class DelegadoEstado : public QStyledItemDelegate
{
public:
    // The delegate reads its texts from the window itself, so it takes the window apart from the
    // parent, which is the grid that owns it.
    DelegadoEstado(const frmFacts &ventana, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_ventana(ventana)
    { }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, text included, so it must come first; the
        // other way round it would overwrite the state with the stored flag.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_ventana.pinturaCelda(index.row(), frmFacts::ColEstado).estado;
    }

private:
    // A plain reference is enough: the delegate belongs to the grid, which sits inside this
    // window, and it paints nothing once the window is gone.
    const frmFacts &m_ventana;
};

} // namespace

// Builds and connects the widgets but reads no rows; the first query waits for onLoad(), when the
// opener may already have given the department. Positions are in twips and relative to the
// widget's parent, so moving a frame moves what it holds.
frmFacts::frmFacts()
    : Form(QStringLiteral("frmFacts"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(14400, 10800);

    fDpto = new QGroupBox(this);
    fDpto->setObjectName(QStringLiteral("fDpto"));
    placeTwips(fDpto, 120, 60, 7800, 900);
    lDpto = new QLabel(QStringLiteral("Departamento"), fDpto);
    lDpto->setObjectName(QStringLiteral("lDpto"));
    placeTwips(lDpto, 120, 300, 1500, 420);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), fDpto);
    cCodDpto->setFrameShape(QFrame::Panel);
    cCodDpto->setFrameShadow(QFrame::Sunken);
    cCodDpto->setAlignment(Qt::AlignCenter);
    placeTwips(cCodDpto, 1680, 240, 720, 480);
    cDpto = new Label(QStringLiteral("cDpto"), fDpto);
    cDpto->setFrameShape(QFrame::Panel);
    cDpto->setFrameShadow(QFrame::Sunken);
    placeTwips(cDpto, 2460, 240, 3900, 480);
    bDpto = new TouchButton(QStringLiteral("bDpto"), QStringLiteral("..."), fDpto);
    placeTwips(bDpto, 6480, 180, 1200, 600);

    lFiltroHab = new QLabel(QStringLiteral("Filtro Hab:"), this);
    lFiltroHab->setObjectName(QStringLiteral("lFiltroHab"));
    placeTwips(lFiltroHab, 8160, 360, 1300, 420);
    cFiltroHab = new TextField(QStringLiteral("cFiltroHab"), this);
    placeTwips(cFiltroHab, 9480, 300, 1800, 480);
    // The press on the field is caught in eventFilter(), which opens the keypad; what is written
    // into the field then comes back as textChanged and filters the list.
    cFiltroHab->installEventFilter(this);

    fFacturas = new QGroupBox(QStringLiteral("Facturas"), this);
    fFacturas->setObjectName(QStringLiteral("fFacturas"));
    placeTwips(fFacturas, 120, 1080, 7800, 7080);
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, fFacturas);
    placeTwips(dxDBGrid2, 120, 300, 6360, 5700);
    // Widths are given in units of 15 twips: 60 is passed on as 900 twips and converted for the
    // screen by twips().
    const auto w = [this](int ancho) { return twips(ancho * 15); };
    // The order of these columns must match the Col constants used below for the formatter, the
    // width and the delegate. The captions matter too: cabecera_Click() picks the sort order by
    // comparing them, and "hab" here differs from "Hab." further on, so this narrow column does
    // not sort.
    dxDBGrid2->addColumn(QStringLiteral("hab"), QStringLiteral("Habitacion"), w(1));
    dxDBGrid2->addColumn(QStringLiteral("Serie"), QStringLiteral("SerieTicket"), w(50));
    dxDBGrid2->addColumn(QStringLiteral("Ticket"), QStringLiteral("N_Tiquet"), w(60));
    dxDBGrid2->addColumn(QStringLiteral("MESA"), QStringLiteral("Mesa"), w(50));
    dxDBGrid2->addColumn(QStringLiteral("Hab."), QStringLiteral("Habitacion"), w(55));
    dxDBGrid2->addColumn(
        QStringLiteral("Total"), QStringLiteral("Total"), w(70), Qt::AlignRight | Qt::AlignVCenter);
    // The bound field is only the stored flag. What the user reads in this column comes from
    // DelegadoEstado, which replaces the text with the state worked out by pinturaCelda().
    dxDBGrid2->addColumn(QStringLiteral("Estado"), QStringLiteral("EnviadoVerifactu"), w(60));
    dxDBGrid2->setColumnFormatter(ColTotal, importeTexto);
    // The first room column is there for the recovery, practically hidden.
    dxDBGrid2->horizontalHeader()->setMinimumSectionSize(1);
    // This works because the minimum section size was lowered to 1 just before; the header bounds
    // widths by that minimum, so swapping the two lines would leave a visible column.
    dxDBGrid2->setColumnWidth(ColHab0, 1);
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid2->horizontalHeader()->setSectionsClickable(true);
    dxDBGrid2->setItemDelegateForColumn(ColEstado, new DelegadoEstado(*this, dxDBGrid2));
    // Text, background and foreground all ask pinturaCelda(), so the state shown and its colours
    // cannot disagree. A plain cell returns no colour of its own.
    dxDBGrid2->setBackgroundHook([this](int fila, int columna) -> std::optional<QColor> {
        const PinturaEmitido p = pinturaCelda(fila, columna);
        return p.sencilla ? std::nullopt : std::optional<QColor>(p.fondo);
    });
    dxDBGrid2->setForegroundHook([this](int fila, int columna) -> std::optional<QColor> {
        const PinturaEmitido p = pinturaCelda(fila, columna);
        return p.sencilla ? std::nullopt : std::optional<QColor>(p.texto);
    });

    bArribaM = new TouchButton(QStringLiteral("bArribaM"), QStringLiteral("▲"), fFacturas);
    placeTwips(bArribaM, 6600, 300, 1080, 1080);
    RecuFac = new TouchButton(
        QStringLiteral("RecuFac"), QStringLiteral("Recuperar\nFactura"), fFacturas);
    placeTwips(RecuFac, 6600, 1560, 1080, 1080);
    // Stays off unless onLoad() finds the lRecuperaFac setting on.
    RecuFac->setEnabled(false);
    Recupera
        = new TouchButton(QStringLiteral("Recupera"), QStringLiteral("Recuperar\nMesa"), fFacturas);
    placeTwips(Recupera, 6600, 2820, 1080, 1080);
    // Hidden because it is no input for the user: it receives the table number from the keypad
    // that RecuFac_Click() opens.
    MesaRecu = new TextField(QStringLiteral("MesaRecu"), fFacturas);
    placeTwips(MesaRecu, 6600, 4080, 1080, 480);
    MesaRecu->hide();
    SelecIdioma = new TextField(QStringLiteral("SelecIdioma"), this);
    SelecIdioma->hide();
    bAbajoM = new TouchButton(QStringLiteral("bAbajoM"), QStringLiteral("▼"), fFacturas);
    placeTwips(bAbajoM, 6600, 4920, 1080, 1080);

    // For fixed captions that no method needs again; no pointer is kept, and the parent given
    // deletes them.
    auto rotulo = [this](const QString &texto, QWidget *padre, int x, int y, int ancho) {
        auto *l = new QLabel(texto, padre);
        placeTwips(l, x, y, ancho, 420);
        return l;
    };
    rotulo(QStringLiteral("Albaran"), fFacturas, 120, 6180, 900);
    txtAlbaran = new Label(QStringLiteral("txtAlbaran"), fFacturas);
    txtAlbaran->setFrameShape(QFrame::Panel);
    txtAlbaran->setFrameShadow(QFrame::Sunken);
    placeTwips(txtAlbaran, 1020, 6120, 1000, 480);
    rotulo(QStringLiteral("Cliente:"), fFacturas, 2140, 6180, 900);
    txtCliente = new TextField(QStringLiteral("txtCliente"), fFacturas);
    txtCliente->setReadOnly(true);
    placeTwips(txtCliente, 3040, 6120, 1200, 480);
    rotulo(QStringLiteral("C.Regalo:"), fFacturas, 4360, 6180, 1100);
    txtChequeRegalo = new TextField(QStringLiteral("txtChequeRegalo"), fFacturas);
    txtChequeRegalo->setReadOnly(true);
    placeTwips(txtChequeRegalo, 5460, 6120, 2220, 480);
    rotulo(QStringLiteral("Motivo:"), fFacturas, 120, 6660, 900);
    txtMotivoAnulacion = new TextField(QStringLiteral("txtMotivoAnulacion"), fFacturas);
    txtMotivoAnulacion->setReadOnly(true);
    placeTwips(txtMotivoAnulacion, 1020, 6600, 6660, 420);

    fDesglose = new QGroupBox(QStringLiteral("Desglose"), this);
    fDesglose->setObjectName(QStringLiteral("fDesglose"));
    placeTwips(fDesglose, 8040, 1080, 6240, 7080);
    rotulo(QStringLiteral("Forma Pago"), fDesglose, 420, 200, 1500);
    rotulo(QStringLiteral("Importes"), fDesglose, 1980, 200, 1080);
    rotulo(QStringLiteral("Ha/Sa"), fDesglose, 3120, 200, 780);
    rotulo(QStringLiteral("Nombre"), fDesglose, 3960, 200, 1560);
    rotulo(QStringLiteral("Tips"), fDesglose, 5520, 200, 600);
    auto recuadro = [](QLabel *l) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    };
    // One line of the breakdown per pass, 500 twips apart: row 0 is at 600 and row 2 at 1600. The
    // arrays count from 0 while the number shown counts from 1.
    for (int i = 0; i < kFilasCobro; ++i) {
        const int y = 600 + i * 500;
        lOrd[i] = new Label(QStringLiteral("lOrd(%1)").arg(i), fDesglose);
        lOrd[i]->setCaption(QString::number(i + 1));
        lOrd[i]->setAlignment(Qt::AlignCenter);
        lOrd[i]->setAutoFillBackground(true);
        placeTwips(lOrd[i], 120, y, 280, 460);
        lTipo[i] = new Label(QStringLiteral("lTipo(%1)").arg(i), fDesglose);
        recuadro(lTipo[i]);
        lTipo[i]->setAutoFillBackground(true);
        // The payment type, amount and room cells have no click signal connected; the filter turns
        // a mouse press on them into the call for row i.
        lTipo[i]->installEventFilter(this);
        placeTwips(lTipo[i], 420, y, 1500, 460);
        txtImp[i] = new TextField(QStringLiteral("txtImp(%1)").arg(i), fDesglose);
        txtImp[i]->setAlignment(Qt::AlignRight);
        txtImp[i]->setReadOnly(true);
        txtImp[i]->installEventFilter(this);
        placeTwips(txtImp[i], 1980, y, 1080, 460);
        txtHab[i] = new TextField(QStringLiteral("txtHab(%1)").arg(i), fDesglose);
        txtHab[i]->setReadOnly(true);
        txtHab[i]->installEventFilter(this);
        placeTwips(txtHab[i], 3120, y, 780, 460);
        txtNom[i] = new TextField(QStringLiteral("txtNom(%1)").arg(i), fDesglose);
        txtNom[i]->setReadOnly(true);
        placeTwips(txtNom[i], 3960, y, 1500, 460);
        lTips[i] = new QRadioButton(fDesglose);
        lTips[i]->setObjectName(QStringLiteral("lTips(%1)").arg(i));
        // One row at most carries the tips; the window keeps that itself, so that a refused
        // choice can leave none selected.
        lTips[i]->setAutoExclusive(false);
        placeTwips(lTips[i], 5640, y, 420, 460);
        // Uses clicked and not toggled, so that marking a row from code does not run lTips_Click()
        // as if the user had chosen it. The index is captured by value because i changes with the
        // loop.
        connect(lTips[i], &QRadioButton::clicked, this, [this, i] { lTips_Click(i); });
    }
    rotulo(QStringLiteral("Tips"), fDesglose, 120, 3160, 600);
    cTips = new TextField(QStringLiteral("cTips"), fDesglose);
    cTips->setReadOnly(true);
    placeTwips(cTips, 720, 3100, 800, 460);
    rotulo(QStringLiteral("Dto. (%)"), fDesglose, 1620, 3160, 900);
    cDto = new TextField(QStringLiteral("cDto"), fDesglose);
    cDto->setReadOnly(true);
    cDto->installEventFilter(this);
    placeTwips(cDto, 2520, 3100, 800, 460);
    rotulo(QStringLiteral("Total Tiquet"), fDesglose, 3500, 3160, 1400);
    rotulo(QStringLiteral("Dto. Club"), fDesglose, 120, 3700, 900);
    cDtoClub = new Label(QStringLiteral("cDtoClub"), fDesglose);
    recuadro(cDtoClub);
    placeTwips(cDtoClub, 1020, 3640, 900, 460);
    lTavon = new QCheckBox(QStringLiteral("Descuento Club"), fDesglose);
    lTavon->setObjectName(QStringLiteral("lTavon"));
    placeTwips(lTavon, 2000, 3640, 1500, 460);
    lTavon->hide();
    // Unlike the tips buttons, this one is tied to toggled, so setChecked() from code runs
    // lTavon_Click() too whenever it changes the state.
    connect(lTavon, &QCheckBox::toggled, this, &frmFacts::lTavon_Click);
    lTotal = new Label(QStringLiteral("lTotal"), fDesglose);
    recuadro(lTotal);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = lTotal->font();
    grande.setBold(true);
    grande.setPointSize(14);
    lTotal->setFont(grande);
    placeTwips(lTotal, 3500, 3580, 2560, 640);
    rotulo(QStringLiteral("Base"), fDesglose, 120, 4300, 600);
    cBase = new Label(QStringLiteral("cBase"), fDesglose);
    recuadro(cBase);
    placeTwips(cBase, 720, 4240, 1200, 460);
    for (int n = 0; n < int(bPago.size()); ++n) {
        bPago[n] = new FitButton(QStringLiteral("bPago(%1)").arg(n), QString(), fDesglose);
        placeTwips(bPago[n], 120 + (n % 4) * 1500, 4800 + (n / 4) * 740, 1460, 700);
        QFont letra = bPago[n]->font();
        letra.setPointSizeF(letra.pointSizeF() * 0.9);
        bPago[n]->setFont(letra);
        connect(bPago[n], &TouchButton::activated, this, [this, n] { bPago_Click(n); });
    }
    bConHab = new TouchButton(QStringLiteral("bConHab"), QStringLiteral("Hab."), fDesglose);
    placeTwips(bConHab, 2100, 4200, 1400, 540);
    bConHab->setEnabled(false);
    connect(bConHab, &TouchButton::activated, this, &frmFacts::bConHab_Click);

    // The covers answer while browsing and while editing, outside every frame.
    rotulo(QStringLiteral("Paxs :"), this, 11520, 360, 760);
    cPaxs = new TextField(QStringLiteral("cPaxs"), this);
    cPaxs->setReadOnly(true);
    cPaxs->installEventFilter(this);
    placeTwips(cPaxs, 12300, 300, 1000, 480);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 120, 8280, 14160, 2400);
    // Buttons are 1900 wide on a step of 2000, so position 3 starts at 6120. The text goes through
    // fromUtf8 because some captions carry accents.
    auto accion = [this](const char *nombre, const char *texto, int posicion) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), QString::fromUtf8(texto), fAcciones);
        placeTwips(b, 120 + posicion * 2000, 420, 1900, 1800);
        return b;
    };
    bImp = accion("bImp", "Reimprimir", 0);
    bEdit = accion("bEdit", "Editar", 1);
    bCancelar = accion("bCancelar", "Cancelar", 2);
    bBaja = accion("bBaja", "Anular", 3);
    bAceptar2 = accion("bAceptar2", "Aceptar\nAnulación", 4);
    bAceptar = accion("bAceptar", "Aceptar\nModificación", 5);
    bCerrar = accion("bCerrar", "Cerrar", 6);
    // The window starts out browsing: the buttons that confirm or abandon a change are hidden and
    // the breakdown frame is disabled.
    bCancelar->hide();
    bAceptar->hide();
    bAceptar2->hide();
    fDesglose->setEnabled(false);

    lEstadoCashDro = new PanelCajon(*this);
    placeTwips(lEstadoCashDro, 4020, 3900, 6360, 2280);
    TimeOut = new QTimer(this);
    TimeOut->setObjectName(QStringLiteral("TimeOut"));
    // The timer is only set up here, not started. Once running it raises lTiempoAgotado after 8
    // seconds, and again every 8 seconds until stopped, as it is not single-shot.
    TimeOut->setInterval(8000);
    connect(TimeOut, &QTimer::timeout, this, [this] { lTiempoAgotado = true; });

    connect(bAceptar, &TouchButton::activated, this, &frmFacts::bAceptar_Click);
    connect(bEdit, &TouchButton::activated, this, &frmFacts::bEdit_Click);
    connect(bBaja, &TouchButton::activated, this, &frmFacts::bBaja_Click);
    connect(bAceptar2, &TouchButton::activated, this, &frmFacts::bAceptar2_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmFacts::bCancelar_Click);
    txtCliente->installEventFilter(this);

    // The department label drives the list: whoever changes it, the opener or the department
    // picker, gets the new list without calling lista().
    connect(cCodDpto, &Label::changed, this, &frmFacts::cCodDpto_Change);
    connect(bDpto, &TouchButton::activated, this, &frmFacts::bDpto_Click);
    cCodDpto->installEventFilter(this);
    cDpto->installEventFilter(this);
    connect(cFiltroHab, &QLineEdit::textChanged, this, &frmFacts::cFiltroHab_Change);
    connect(dxDBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &frmFacts::cabecera_Click);
    connect(bArribaM, &TouchButton::activated, this, &frmFacts::bArribaM_Click);
    connect(bAbajoM, &TouchButton::activated, this, &frmFacts::bAbajoM_Click);
    connect(bCerrar, &TouchButton::activated, this, &frmFacts::bCerrar_Click);
    connect(bImp, &TouchButton::activated, this, &frmFacts::bImp_Click);
    connect(RecuFac, &TouchButton::activated, this, &frmFacts::RecuFac_Click);
    connect(Recupera, &TouchButton::activated, this, &frmFacts::Recupera_Click);
    // The single link between the list and the breakdown: the arrows and the first selection only
    // move the row, and the document is loaded from here.
    connect(Data1, &RecordSet::rowMoved, this, &frmFacts::cargaFila);
}

frmFacts::~frmFacts()
{
    // Called here and not left to the base class, because once the base destructor runs the
    // frmFacts part no longer exists and virtual calls would not reach it.
    unload();
}

int frmFacts::departamento() const
{
    // The label is the one place where the current department is kept. An empty or non-numeric
    // caption gives 0.
    return cCodDpto->caption().trimmed().toInt();
}

OpcionesEmitidos frmFacts::opciones(VarianteEmitidos variante) const
{
    // Fills what the variants have in common. The room filter and the sort order are left at their
    // defaults, and the callers that need them set them on the returned value.
    OpcionesEmitidos o;
    o.variante = variante;
    o.departamento = departamento();
    auto f = data::DevuelveIva(o.departamento, false);
    // A failed read of the VAT figure does not stop the list; it goes on with 0, as basePagada()
    // does.
    o.figuraIva = f.ok() ? *f : 0;
    o.sociedad = terminal::encendido(terminal::Param.lActivadoSociedad);
    o.limite = terminal::Param.lMuestraSoloNFacturas;
    const int camarero = common::CamareroVentas().trimmed().toInt();
    auto derecho = data::TienePermisoVerTodosTickets(camarero, o.departamento);
    // A failed read of the permission counts as not having it, so an error never widens what the
    // waiter sees.
    o.verTodos = derecho.ok() && *derecho;
    o.ordenFechaHora = terminal::Param.lOrdenaEmitidosFechaHora != 0;
    return o;
}

void frmFacts::lista(const OpcionesEmitidos &o)
{
    const SentenciaEmitidos s = ConsultaEmitidos(o);
    // Raised around both steps, since replacing the source and reading it are changes made by code
    // and not by the user. It is lowered before the error notice, so the window does not stay
    // marked as loading.
    lCambio = true;
    Data1->setSource(s.sql, s.valores);
    const Status st = Data1->refresh();
    lCambio = false;
    if (!st.ok()) {
        // The list stays as it was; the window keeps browsing.
        common::MuestraAviso(QStringLiteral("No se ha podido leer la lista de documentos.\n")
                + common::TextoFallo(st.error()),
            QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    // Reached only after a successful read, so refresca() repeats the last query that worked and
    // not one that failed.
    m_ultima = o;
}

void frmFacts::refresca()
{
    // Uses the stored options as they are, so a filter or a sort order survives the refresh; the
    // permission, the VAT figure and the settings are not read again.
    lista(m_ultima);
}

void frmFacts::onLoad()
{
    common::PausaFocoVentas();
    terminal::lIdiomaAnterior = 1;
    // A department given by the opener is kept; only an empty one is replaced by that of the sales
    // window.
    if (cCodDpto->caption().isEmpty())
        cCodDpto->setCaption(QString::number(common::DptoVentas().trimmed().toInt()));
    // Must follow the lines above, because opciones() takes the department from the label.
    lista(opciones(VarianteEmitidos::Apertura));
    dialogs::CargaDptoFormulario(this);
    // Arms the one-time part of onActivate(), which returns at once while this is false.
    lCarga = true;
    if (terminal::encendido(terminal::Param.lRecuperaFac))
        RecuFac->setEnabled(true);
    // Scaling comes last in the load. A proportion that has not been worked out counts as 1.0,
    // which leaves that dimension as it is.
    if (terminal::encendido(terminal::Param.lAjustarPantalla))
        scaleWindow(
            *this, terminal::ProporcionAncho.value_or(1.0), terminal::ProporcionAlto.value_or(1.0));
}

void frmFacts::onActivate()
{
    common::PausaFocoVentas();
    if (!lCarga)
        return;
    // A notice closing over the window activates it again: the first activation runs once.
    lCarga = false;
    auto nombre = data::DescripcionDepartamento(departamento());
    cDpto->setCaption(nombre.ok() ? *nombre : QString());
    lTavon->setVisible(terminal::encendido(terminal::Param.lTavon));
    // Without payment methods the window cannot be used: CargaBotonesPago() has already told the
    // user, and the window closes as rejected.
    if (!CargaBotonesPago()) {
        reject();
        return;
    }
    // The payment buttons carry their texts from the start but do not answer while documents are
    // just being browsed.
    DeshabilitaBotonesPago();
    const bool vacia = Data1->isEmpty();
    bArribaM->setEnabled(!vacia);
    bAbajoM->setEnabled(!vacia);
    // The move reaches cargaFila() through rowMoved, so the window opens with the first document's
    // breakdown on show.
    if (!vacia)
        Data1->moveFirst();
}

// also CargaImagenFormaPago: each method's picture is loaded with its key
bool frmFacts::CargaBotonesPago()
{
    // The methods go to the buttons by position, not by code: codes 1, 3 and 7 land on buttons 0,
    // 1 and 2. The ORDER BY therefore fixes which button is which, and any code that maps a button
    // back to its method has to use the same order.
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodFormaPago, Descripcion, lImagen, RutaImagen FROM Formas_Pago "
                       "WHERE IdDepartamento = ? ORDER BY IdCodFormaPago"),
        { departamento() });
    // A failed query and a department without methods are treated alike, with the same notice.
    // False tells the caller that no button was filled.
    if (!filas.ok() || filas->isEmpty()) {
        common::PreguntaMensaje(QStringLiteral("Debe crear primero las formas de Pago..."), 16,
            QStringLiteral("Error"));
        return false;
    }
    // Stops at the shorter of the two: methods beyond the last button are not shown, and buttons
    // beyond the last method keep what they had, which is why bDpto_Click() empties them first.
    for (int n = 0; n < filas->size() && n < int(bPago.size()); ++n) {
        const QSqlRecord &r = (*filas)[n];
        bPago[size_t(n)]->setText(RotuloBotonPago(r.value(0).toInt(), r.value(1).toString()));
        bPago[size_t(n)]->setIcon(ImagenFormaPago(r.value(2), r.value(3)));
    }
    return true;
}

void frmFacts::DeshabilitaBotonesPago()
{
    for (TouchButton *b : bPago)
        b->setEnabled(false);
}

void frmFacts::HabilitaBotonesPago()
{
    for (TouchButton *b : bPago)
        b->setEnabled(true);
}

void frmFacts::LimpiaBotonesPago()
{
    for (TouchButton *b : bPago) {
        b->setText(QString());
        b->setIcon(QIcon());
    }
}

void frmFacts::cCodDpto_Change()
{
    // A label being emptied is not a choice of department; going on would list department 0.
    if (cCodDpto->caption().isEmpty())
        return;
    lista(opciones(VarianteEmitidos::Departamento));
}

void frmFacts::bDpto_Click()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    // Both targets must be set before the picker runs. The chosen code goes into cCodDpto, whose
    // change signal lists the new department.
    picker->frm = this;
    picker->oControl = cCodDpto;
    picker->move(x() + lDpto->x() + twips(100), y() + lDpto->y() + lDpto->height());
    Modal::run(*picker);
    // Emptying comes first: going from a department with five methods to one with three would
    // otherwise leave two old captions. The result is ignored, so here, unlike in onActivate(), a
    // department without methods leaves the window open with blank buttons.
    LimpiaBotonesPago();
    (void)CargaBotonesPago();
}

void frmFacts::cFiltroHab_Click()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cFiltroHab;
    teclado->setWindowTitle(QStringLiteral("Filtro Habitación"));
    Modal::run(*teclado);
}

void frmFacts::cFiltroHab_Change()
{
    // Runs on each change of the text, so every digit that reaches the field is a new query. The
    // options are built afresh, so a sort order chosen on a header is not carried over.
    OpcionesEmitidos o = opciones(VarianteEmitidos::FiltroHabitacion);
    o.filtro = cFiltroHab->text();
    lista(o);
}

void frmFacts::cabecera_Click(int columna)
{
    OpcionesEmitidos o = opciones(VarianteEmitidos::Cabecera);
    // Goes by caption and not by index, so the columns can be moved freely, but renaming one here
    // or in the constructor alone stops its sorting. Columns not named below, such as "Serie" or
    // "Estado", leave the list untouched.
    const QString titulo = dxDBGrid2->column(columna).caption;
    if (titulo == QLatin1String("Hab."))
        o.orden = OrdenCabecera::Habitacion;
    else if (titulo == QLatin1String("Ticket"))
        o.orden = OrdenCabecera::Ticket;
    else if (titulo == QLatin1String("MESA"))
        o.orden = OrdenCabecera::Mesa;
    else if (titulo == QLatin1String("Total"))
        o.orden = OrdenCabecera::Total;
    else
        return;
    lista(o);
}

void frmFacts::bArribaM_Click()
{
    // The arrows are enabled or disabled only at the first activation, while a later filter or
    // department may empty the list, so the check is repeated here.
    if (Data1->isEmpty())
        return;
    Data1->subeUno();
}

void frmFacts::bAbajoM_Click()
{
    if (Data1->isEmpty())
        return;
    Data1->bajaUno();
}

void frmFacts::cDto_Click()
{
    if (cDto->text().replace(u',', u'.').toDouble() <= 0) {
        auto *teclado = Forms::get<dialogs::frmNum>();
        teclado->frm = this;
        teclado->oControl = cDto;
        teclado->setWindowTitle(QStringLiteral("Descuento (%)"));
        Modal::run(*teclado);
    }
    const QString texto = cDto->text().trimmed();
    // An emptied field means no discount and becomes zero; any other text has to be a valid
    // amount, or the field goes back to the discount in m_desglose.
    auto dto = texto.isEmpty() ? Result<Importe>(Importe()) : Importe::fromText(texto);
    if (!dto.ok()) {
        common::MuestraAviso(QStringLiteral("El descuento tecleado no es un número: ") + texto,
            QStringLiteral("Descuento (%)"), QStringLiteral("Falso"));
        cDto->setText(m_desglose.dto.toString(2));
        return;
    }
    const auto clave = claveActual();
    if (!clave)
        return;
    // The calculation works directly on m_desglose, so a copy is kept: a failure halfway must not
    // leave the new discount beside old amounts.
    const DesgloseCobro antes = m_desglose;
    m_desglose.dto = *dto;
    LineasDocumento lineas(terminal::ConexionBD(), *clave);
    const Status st
        = ActualizaDesglose(m_desglose, contextoDocumento(), lineas, ModoDesglose::Documento);
    if (!st.ok()) {
        m_desglose = antes;
        common::MuestraAviso(QStringLiteral("No se ha podido calcular el desglose.\n")
                + common::TextoFallo(st.error()),
            QStringLiteral("Error"), QStringLiteral("Falso"));
    }
    // Runs after success and failure alike. By now m_desglose holds either the new breakdown or
    // the restored one, and the field and rows are painted from it.
    cDto->setText(m_desglose.dto.toString(2));
    nDesglose = qint16(m_desglose.actual);
    pintaDesglose();
}

void frmFacts::cPaxs_Click()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cPaxs;
    teclado->setWindowTitle(QStringLiteral("Nº Personas"));
    Modal::run(*teclado);
    // The question comes after the keypad, once the new number can be seen in the field. -1 is the
    // one answer that goes on.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea modificar los Paxs de esta Factura?"), 32,
            QStringLiteral("Modificar PAXS"))
        != -1)
        return;
    bool ok = false;
    // The flag tells a typed 0, which is accepted, from an empty or unreadable text, for which
    // toInt() also returns 0.
    const int comensales = cPaxs->text().trimmed().toInt(&ok);
    if (!ok || comensales < 0) {
        common::MuestraAviso(QStringLiteral("El número de personas no es válido: ") + cPaxs->text(),
            QStringLiteral("Modificar PAXS"), QStringLiteral("Falso"));
        return;
    }
    ModificaComensales(comensales);
}

void frmFacts::bCerrar_Click()
{
    accept();
}

void frmFacts::avisaRecuperacion(const ResultadoRecuperacion &r)
{
    // A notice may come with a success as well as with a failure, so it is shown on its own
    // condition. The list is read again only if the recovery went through.
    if (!r.aviso.isEmpty())
        common::MuestraAviso(r.aviso, r.titulo, QStringLiteral("Falso"));
    if (r.ok()) {
        m_recuperado = true;
        refresca();
    }
}

void frmFacts::RecuFac_Click()
{
    if (Data1->currentRow() < 0)
        return;
    // The key is taken before any dialog opens, so the document checked, asked about and recovered
    // is the same one.
    const ClaveDocumento clave = ClaveDocumento::de(Data1->record(Data1->currentRow()));
    const QString ticket = Data1->value(QStringLiteral("N_Tiquet")).toString();
    // Emptied so that a table typed for an earlier recovery is not reused: leaving the keypad
    // without typing ends the operation below.
    MesaRecu->clear();
    // Checked before asking for a table, so the user does not type one for a document that cannot
    // be recovered. avisaRecuperacion() only shows the reason here, as the result is not ok.
    const ResultadoRecuperacion cargo = CompruebaCargoRecuperable(terminal::ConexionBD(), clave);
    if (!cargo.ok()) {
        avisaRecuperacion(cargo);
        return;
    }
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = MesaRecu;
    teclado->setWindowTitle(QStringLiteral("Mesa a Recuperar"));
    Modal::run(*teclado);
    const QString mesa = MesaRecu->text().trimmed();
    if (mesa.isEmpty())
        return;
    // Told before the question; the recovery looks again when it holds the document.
    auto abiertas = data::MesasAbiertas(clave.departamento);
    // If the open tables cannot be read, the flow goes on to the question, because this check is
    // only an early warning.
    if (abiertas.ok()) {
        for (const QSqlRecord &r : *abiertas) {
            if (r.value(QStringLiteral("Mesa")).toString().trimmed() == mesa) {
                common::MuestraAviso(
                    kMesaYaAbierta, kTituloRecuperarFactura, QStringLiteral("Falso"));
                return;
            }
        }
    }
    if (common::PreguntaMensaje(
            QStringLiteral("¿Desea Recuperar el Ticket ") + ticket + QStringLiteral(" ?"), 32,
            kTituloRecuperarFactura)
        != -1)
        return;
    avisaRecuperacion(charging::RecuFac(terminal::ConexionBD(), clave, MesaRecu->text()));
}

void frmFacts::Recupera_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const ClaveDocumento clave = ClaveDocumento::de(Data1->record(Data1->currentRow()));
    if (common::PreguntaMensaje(QStringLiteral("¿Desea Recuperar la factura seleccionada?"), 32,
            kTituloRecuperarFactura)
        != -1)
        return;
    // The copy under "POSI" goes on only once the document's cancellation has committed.
    avisaRecuperacion(charging::Recupera(terminal::ConexionBD(), clave,
        [this](platform::Db &, const ClaveDocumento &) { return anulaActual(); }));
}

bool frmFacts::eventFilter(QObject *watched, QEvent *event)
{
    // Read-only fields and labels have no click signal, so their mouse presses are turned into
    // handler calls here. Returning true keeps the press from the widget itself; all other events
    // and widgets go on to Form.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kFilasCobro; ++i) {
            if (watched == txtImp[i]) {
                txtImp_Click(i);
                return true;
            }
            if (watched == txtHab[i]) {
                txtHab_Click(i);
                return true;
            }
            if (watched == lTipo[i]) {
                lTipo_Click(i);
                return true;
            }
        }
        if (watched == cFiltroHab)
            cFiltroHab_Click();
        else if (watched == cPaxs)
            cPaxs_Click();
        else if (watched == cDto)
            cDto_Click();
        else if (watched == txtCliente)
            txtCliente_Click();
        else if (watched == cCodDpto || watched == cDpto)
            bDpto_Click();
        else
            return Form::eventFilter(watched, event);
        return true;
    }
    return Form::eventFilter(watched, event);
}

PinturaEmitido frmFacts::pinturaCelda(int fila, int columna) const
{
    // The grid may ask for a row the list no longer has; a default paint is returned instead of
    // reading outside the data.
    if (fila < 0 || fila >= Data1->rowCount())
        return {};
    EstadoEmitido estado;
    estado.anulado = Data1->value(fila, QStringLiteral("Anulado")).toInt() != 0;
    estado.verifactu = terminal::Param.lActivadoConexionVeriFactu != 0;
    // The values are read from the row being painted, not from the current one. The flag for the
    // state column lets the same rule paint that cell differently from the rest of its row.
    return PintaEmitido(Data1->value(fila, QStringLiteral("N_Tiquet")),
        Data1->value(fila, QStringLiteral("EnviadoVerifactu")),
        Data1->value(fila, QStringLiteral("Total")), columna == ColEstado, estado);
}

void frmFacts::cargaFila()
{
    // Held through the whole load, since filling the fields fires their change signals as if the
    // user had typed.
    lCambio = true;
    // A reason typed for one document is never another's.
    txtMotivoAnulacion->clear();
    const int fila = Data1->currentRow();
    // No current row, as with an empty list: the breakdown is cleared along with the panel, so no
    // amounts of the previous document remain in m_desglose.
    if (fila < 0) {
        LimpiaDesglose(m_desglose);
        limpiaPanel();
    } else {
        const ClaveDocumento clave = ClaveDocumento::de(Data1->record(fila));
        auto total = Importe::fromVariant(Data1->value(QStringLiteral("Total")), Importe());
        auto doc = CargaDocumento(
            terminal::ConexionBD(), clave, total.ok() ? *total : Importe(), m_desglose);
        // The base is set after CargaDocumento() has filled m_desglose and before the panel is
        // painted from it. A total that cannot be read counts as zero.
        if (doc.ok()) {
            m_desglose.base = basePagada(total.ok() ? *total : Importe());
            muestraDesglose(*doc);
        } else {
            // A failed read may have filled part of the breakdown, so it is cleared before the
            // notice: the amounts held must not belong to a document that was not fully read.
            LimpiaDesglose(m_desglose);
            limpiaPanel();
            common::MuestraAviso(QStringLiteral("No se ha podido leer el documento.\n")
                    + common::TextoFallo(doc.error()),
                QStringLiteral("Error"), QStringLiteral("Falso"));
        }
    }
    nDesglose = 0;
    lCambio = false;
}

// The base the paid ticket printed: its total with VAT broken down by the department's
// figure, or, for prices without VAT, the lines' own sum the list raised by the rate.
Importe frmFacts::basePagada(const Importe &total) const
{
    const auto figura = data::DevuelveIva(departamento(), false);
    // A failed read counts as 0, and the base is then the whole total.
    const double f = figura.ok() ? *figura : 0;
    // The size of the figure tells the two cases apart. Above 1 the total is broken down with it;
    // from there down to 0 it is a rate to take off: with 0.10, a total of 11.00 gives 11.00 /
    // 1.10 = 10.00, rounded to two decimals.
    if (f > 1)
        return data::DesglosaIva(total, f).base;
    return f > 0 ? total.divide(1.0 + f, 2) : total;
}

void frmFacts::limpiaPanel()
{
    muestraDesglose(DocumentoCargado {});
}

void frmFacts::muestraDesglose(const DocumentoCargado &doc)
{
    // No row is highlighted in a newly shown document; it is reset before painting so that the
    // previous document's mark is not drawn again.
    m_resaltada = -1;
    pintaDesglose();
    if (!doc.hayLineas)
        return;
    m_comensalesFila = doc.comensales;
    cTips->setText(m_desglose.tips.toString(2));
    cDto->setText(m_desglose.dto.toString(2));
    cDtoClub->setCaption(m_desglose.dtoClub.toString(2));
    cPaxs->setText(QString::number(doc.comensales));
    txtAlbaran->setCaption(QString::number(doc.albaran));
    txtCliente->setText(QString::number(doc.cliente));
    txtChequeRegalo->setText(doc.chequeRegalo);
    // The box is hidden when the setting is off, so it is left alone then. Setting it can fire
    // lTavon_Click(); when the call comes from cargaFila(), lCambio is still raised at this point.
    if (terminal::encendido(terminal::Param.lTavon))
        lTavon->setChecked(doc.descuentoClub);
    // Shown last, so that the document's data are already in the fields when the user reads the
    // warnings.
    for (const QString &aviso : doc.avisos)
        common::MuestraAviso(aviso, QStringLiteral("Error"), QStringLiteral("Falso"));
}

} // namespace kuz::charging
