/*
 * Runs the modal window that lists the rows of VERIFACTU_ENVIOS for a period, resends one of them
 * and queries the agency's invoices. The constructor only builds widgets; onLoad then sets the
 * dates, fills the header and loads the list through the filter. Moving through the list decides
 * whether the resend key answers, and a resend ends by loading the list again. Commands that talk
 * to the middleware hold an Espera for their whole run: it marks the window as busy, disables the
 * body and lets the cancel key reach the request. The database steps here report their failures
 * through aviso, apart from the re-read for the QR after a resend.
 */
#include "maintenance/frmVerifactu.h"

#include "common/Avisos.h"
#include "common/Version.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmTeclado.h"
#include "fiscal/Qr.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "maintenance/frmVeriConf.h"
#include "maintenance/frmVeriDet.h"
#include "maintenance/frmVerifactu_Interno.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>

#include <optional>

namespace kuz::maintenance {

using namespace platform;
namespace vf = fiscal::verifactu;

namespace {

// One statement for every filter: the department and the state are switched on by their flags.
constexpr char kSqlEnvios[]
    = "SELECT departamento AS DEPARTAMENTO, Factura AS FACTURA, "
      "Fecha_Expedicion AS FECHA_EXPEDICION, Hora AS HORA, TipoOperacion, EstadoEnvio, "
      "CASE WHEN EstadoEnvio IN ('Pending', 'Error', 'Correcto') THEN EstadoEnvio "
      "ELSE EstadoRegistro END AS EstadoMostrado, EstadoRegistro, CSV, UrlValidate, TaxRate, "
      "TaxBase, TaxAmount, NumSerieFactura FROM VERIFACTU_ENVIOS "
      "WHERE Fecha_Expedicion BETWEEN ? AND ? AND (? = 0 OR departamento = ?) "
      "AND (? = 0 OR COALESCE(EstadoEnvio, '') <> 'Correcto') ORDER BY Factura";

// Hour and minute on the 24-hour clock, seconds dropped: 09:05:30 shows as "09:05".
QString hora(const QVariant &v)
{
    return Db::toTime(v).toString(QStringLiteral("HH:mm"));
}

} // namespace

namespace verifactu {

// Day, month and year, so 2025-03-07 shows as "07/03/2025". The capitals in "MM" matter, since Qt
// reads "mm" as minutes.
QString fechaLista(const QVariant &v)
{
    return Db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// The picker belongs to `parent`; the caller still has to place it. Its display format is the one
// fechaLista writes, so filter and list show dates alike.
QDateEdit *selectorFecha(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace verifactu

// m_libre is taken from m_esperando before the body sets it, so it tells whether this guard is the
// one that made the window busy. A guard created while another is alive finds m_libre false,
// changes nothing here and must change nothing when it ends.
frmVerifactu::Espera::Espera(frmVerifactu &v, Token token)
    : m_v(v)
    , m_libre(!v.m_esperando)
    , m_conToken(token != Token::No)
{
    if (!m_libre)
        return;
    v.m_esperando = true;
    // Publishes the handle that bCancelarEspera uses. It points into this guard, so it is valid
    // only while the guard lives.
    v.m_espera = &m_espera;
    // The callback is kept and runs after this constructor has returned, so it holds its own copy
    // of a pointer to the window.
    frmVerifactu *ventana = &v;
    m_espera.alEstado = [ventana](const QString &estado) {
        ventana->lblEstado->setText(estado);
        ventana->lblEstado->show();
        // The label and the cancel key stay hidden until the request reports its first state, so a
        // command that reports none never shows them.
        ventana->bCancelarEspera->show();
    };
    // Only the cancel key answers while a request is on its way: a second command would start
    // a second exchange.
    v.m_cuerpo->setEnabled(false);
    // The scope opens before the token is asked for, so that the token request already runs inside
    // it.
    m_ambito.emplace(&m_espera);
    if (m_conToken)
        m_token = v.token(token == Token::ConTitulo);
}

// Undoes the constructor's steps on every way out of a command, early returns included. A guard
// that found the window busy leaves the outer guard's state alone.
frmVerifactu::Espera::~Espera()
{
    if (!m_libre)
        return;
    // The scope ends first, while the object it was given still exists. The window's pointer is
    // cleared next, because m_espera dies with this guard and the cancel key would otherwise reach
    // a dead object.
    m_ambito.reset();
    m_v.m_espera = nullptr;
    m_v.m_esperando = false;
    m_v.m_cuerpo->setEnabled(true);
    m_v.lblEstado->clear();
    m_v.lblEstado->hide();
    m_v.bCancelarEspera->hide();
}

frmVerifactu::frmVerifactu()
    : Form(QStringLiteral("frmVerifactu"))
{
    setWindowTitle(QStringLiteral("Integración VERI*FACTU"));
    setSizeTwips(14850, 10950);
    // Holds the controls that must stop answering during a request: disabling this one widget
    // disables all its children. It has to exist before the construye methods, which use it as
    // parent.
    m_cuerpo = new QWidget(this);
    m_cuerpo->setObjectName(QStringLiteral("cuerpo"));
    placeTwips(m_cuerpo, 0, 0, 14850, 10950);

    construyeCabecera();
    construyeFiltro();
    construyeLista();

    // The state label and the cancel key are children of the window, not of m_cuerpo, so they
    // still work while the body is disabled. Being created after m_cuerpo, which covers the whole
    // window, they also lie above it.
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    placeTwips(lblEstado, 7440, 9480, 5280, 600);
    lblEstado->setWordWrap(true);
    lblEstado->hide();
    bCancelarEspera
        = new TouchButton(QStringLiteral("bCancelarEspera"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelarEspera, 12840, 9480, 1800, 600);
    bCancelarEspera->hide();
    connect(bCancelarEspera, &TouchButton::activated, this, [this] {
        // m_espera is null when no request is under way, and the key then does nothing.
        if (m_espera)
            m_espera->cancela();
    });

    construyeCompany();
    construyeListaMiddleware();
    construyePropiedades();
}

// A hidden, boxed frame over the body. Later siblings stack above earlier ones in Qt, so a panel
// made after the list covers it when shown; the filled background keeps the list from showing
// through.
QFrame *frmVerifactu::panel(const QString &name, int left, int top, int width, int height)
{
    auto *f = new QFrame(m_cuerpo);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    placeTwips(f, left, top, width, height);
    f->hide();
    return f;
}

void frmVerifactu::construyeCabecera()
{
    menu = new QMenuBar(m_cuerpo);
    menu->setObjectName(QStringLiteral("menu"));
    placeTwips(menu, 0, 0, 14850, 345);
    QMenu *configurar = menu->addMenu(QStringLiteral("Configurar"));
    // Adds an item to a menu and ties it to a method of this window. The object name is separate
    // from the visible text, so the caption can change without changing the name.
    auto accion
        = [this](QMenu *m, const char *name, const QString &texto, void (frmVerifactu::*f)()) {
              QAction *a = m->addAction(texto);
              a->setObjectName(QLatin1String(name));
              connect(a, &QAction::triggered, this, f);
              return a;
          };
    mnuCrearCompany = accion(configurar, "mnuCrearCompany", QStringLiteral("Crear Company"),
        &frmVerifactu::crearCompany);
    mnuCrearProperty = accion(configurar, "mnuCrearProperty", QStringLiteral("Crear Property"),
        &frmVerifactu::crearProperty);
    mnuParametros = accion(
        configurar, "mnuParametros", QStringLiteral("Parámetros"), &frmVerifactu::parametros);
    QMenu *listados = menu->addMenu(QStringLiteral("Listados"));
    mnuCompanies = accion(
        listados, "mnuCompanies", QStringLiteral("Companies"), &frmVerifactu::listaCompanies);
    mnuProperties = accion(
        listados, "mnuProperties", QStringLiteral("Properties"), &frmVerifactu::listaProperties);
    mnuProjects
        = accion(listados, "mnuProjects", QStringLiteral("Projects"), &frmVerifactu::listaProjects);

    // A label and its read-only box on one line. The caption is read as UTF-8 because "Versión
    // Producto" has an accent, while the name is plain ASCII.
    auto caja = [this](const char *name, const char *titulo, int top, int width) {
        auto *l = new QLabel(QString::fromUtf8(titulo), m_cuerpo);
        placeTwips(l, 120, top + 45, 1800, 300);
        auto *t = new TextField(QLatin1String(name), m_cuerpo);
        t->setReadOnly(true);
        placeTwips(t, 1980, top, width, 345);
        return t;
    };
    txtProjectHash = caja("txtProjectHash", "Hash Proyecto", 480, 9000);
    txtPropertyHash = caja("txtPropertyHash", "Hash Propiedad", 900, 9000);
    txtVersion = caja("txtVersion", "Versión Producto", 1320, 2400);
    txtEmpresa = caja("txtEmpresa", "Empresa", 1740, 9000);

    imgQR = new QLabel(m_cuerpo);
    imgQR->setObjectName(QStringLiteral("imgQR"));
    imgQR->setAlignment(Qt::AlignCenter);
    imgQR->setFrameShape(QFrame::Box);
    placeTwips(imgQR, 12540, 480, 2100, 2100);
}

// The two department labels work as keys: a click on the name opens the department list, a click
// on the code goes back to all departments.
void frmVerifactu::construyeFiltro()
{
    auto *filtro = new QGroupBox(QStringLiteral("Filtro"), m_cuerpo);
    filtro->setObjectName(QStringLiteral("fraFiltro"));
    placeTwips(filtro, 120, 2220, 12240, 1380);
    auto texto = [this, filtro](const QString &t, int left, int top, int width) {
        auto *l = new QLabel(t, filtro);
        placeTwips(l, left, top, width, 345);
        return l;
    };
    texto(QStringLiteral("Desde:"), 120, 345, 780);
    dtpDesde = verifactu::selectorFecha(QStringLiteral("dtpDesde"), filtro);
    placeTwips(dtpDesde, 900, 300, 1800, 420);
    texto(QStringLiteral("Hasta:"), 120, 855, 780);
    dtpHasta = verifactu::selectorFecha(QStringLiteral("dtpHasta"), filtro);
    placeTwips(dtpHasta, 900, 810, 1800, 420);

    texto(QStringLiteral("Departamento:"), 3000, 345, 1800);
    auto *dpto = texto(QStringLiteral("Dpto:"), 3000, 855, 720);
    // eligeDpto finds this label by its object name to place the department list under it, so both
    // names must stay equal.
    dpto->setObjectName(QStringLiteral("lblDpto"));
    cCodDpto = new Label(QStringLiteral("cCodDpto"), filtro);
    placeTwips(cCodDpto, 3720, 810, 780, 420);
    cDpto = new Label(QStringLiteral("cDpto"), filtro);
    placeTwips(cDpto, 4560, 810, 2700, 420);
    for (Label *l : { cCodDpto, cDpto }) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    cDpto->setCaption(QStringLiteral("Todos"));
    connect(cDpto, &Label::clicked, this, &frmVerifactu::eligeDpto);
    connect(cCodDpto, &Label::clicked, this, &frmVerifactu::todosLosDptos);

    optTodas = new QRadioButton(QStringLiteral("Todas"), filtro);
    optTodas->setObjectName(QStringLiteral("optTodas"));
    placeTwips(optTodas, 7560, 345, 1800, 345);
    // The two radio buttons share the group box as parent, so checking one unchecks the other.
    optTodas->setChecked(true);
    optErrores = new QRadioButton(QStringLiteral("Con Errores"), filtro);
    optErrores->setObjectName(QStringLiteral("optErrores"));
    placeTwips(optErrores, 7560, 855, 1800, 345);

    bActualizar
        = new TouchButton(QStringLiteral("bActualizar"), QStringLiteral("Actualizar"), filtro);
    bActualizar->setToolTip(QStringLiteral("Ver Datos"));
    placeTwips(bActualizar, 9720, 300, 2280, 930);
    connect(bActualizar, &TouchButton::activated, this, &frmVerifactu::actualizar);

    bReenviar = new TouchButton(
        QStringLiteral("bReenviar"), QStringLiteral("Reenviar Factura"), m_cuerpo);
    placeTwips(bReenviar, 12540, 2760, 2100, 840);
    // Stays disabled until filaActual finds a current row that may be resent.
    bReenviar->setEnabled(false);
    connect(bReenviar, &TouchButton::activated, this, &frmVerifactu::reenviar);
}

void frmVerifactu::construyeLista()
{
    rsEnvios = new RecordSet(terminal::ConexionBD(), this);
    grdEnvios = new BoundGrid(QStringLiteral("grdEnvios"), *rsEnvios, m_cuerpo);
    placeTwips(grdEnvios, 120, 3720, 14520, 5580);
    grdEnvios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEnvios->verticalHeader()->hide();
    struct Columna
    {
        const char *titulo;
        const char *campo;
        // In twips; converted to pixels when the column is added.
        int ancho;
    };
    // The order here fixes the column numbers the formatters below use, counted from 0: 2 is
    // Fecha, 3 Hora, 4 Estado, 5 Envio, 10 Base and 11 Cuota IVA. Inserting or moving a line means
    // changing those numbers too. Only the Url QR column is found by its field.
    const Columna columnas[] = {
        { "Dpto", "DEPARTAMENTO", 600 },
        { "Factura", "FACTURA", 1100 },
        { "Fecha", "FECHA_EXPEDICION", 1150 },
        { "Hora", "HORA", 700 },
        { "Estado", "EstadoMostrado", 1100 },
        { "Envio", "EstadoEnvio", 1000 },
        { "Operacion", "TipoOperacion", 1100 },
        { "CSV", "CSV", 1100 },
        { "Url QR", "UrlValidate", 950 },
        { "% IVA", "TaxRate", 900 },
        { "Base", "TaxBase", 1000 },
        { "Cuota IVA", "TaxAmount", 1350 },
        { "NumSerieFactura", "NumSerieFactura", 2100 },
    };
    for (const Columna &c : columnas) {
        const int i = grdEnvios->addColumn(
            QString::fromUtf8(c.titulo), QLatin1String(c.campo), twips(c.ancho));
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses.
        if (c.campo == std::string_view("UrlValidate"))
            m_columnaUrl = i;
    }
    grdEnvios->setColumnFormatter(2, verifactu::fechaLista);
    // The base and the VAT are money: "22,00", not the stored number's "22".
    for (int columna : { 10, 11 })
        grdEnvios->setColumnFormatter(columna, celdaImporte);
    grdEnvios->setColumnFormatter(3, hora);
    // The middleware's own word for a record still queued, in the person's language.
    for (int columna : { 4, 5 })
        grdEnvios->setColumnFormatter(columna, [](const QVariant &v) {
            const QString estado = v.toString();
            return estado == QLatin1String(vf::kPendiente) ? QStringLiteral("Pendiente") : estado;
        });
    // The cell holds a key; its address shows in the detail.
    grdEnvios->setColumnFormatter(m_columnaUrl, [](const QVariant &) { return QString(); });
    // The column is ignored, so the whole row takes the colour: light orange while queued, a
    // stronger orange on error, the grid's own otherwise. It reads the stored state, not the
    // translated text the cell shows.
    grdEnvios->setBackgroundHook([this](int fila, int) -> std::optional<QColor> {
        const QString estado = rsEnvios->value(fila, QStringLiteral("EstadoEnvio")).toString();
        if (estado == QLatin1String(vf::kPendiente))
            return QColor(255, 192, 128);
        if (estado == QLatin1String("Error"))
            return QColor(255, 128, 0);
        return std::nullopt;
    });
    connect(rsEnvios, &RecordSet::rowMoved, this, &frmVerifactu::filaActual);
    // The buttons are made again after a reload because each one carries the row number it was
    // made for. The grid takes ownership of them through setIndexWidget.
    connect(rsEnvios, &RecordSet::reloaded, this, [this] {
        for (int fila = 0; fila < rsEnvios->rowCount(); ++fila) {
            auto *b = new TouchButton(QStringLiteral("bUrlQr"), QStringLiteral("Url QR"));
            connect(b, &TouchButton::activated, this, [this, fila] { urlQr(fila); });
            grdEnvios->setIndexWidget(grdEnvios->gridModel()->index(fila, m_columnaUrl), b);
        }
    });

    auto *acciones = new QGroupBox(QStringLiteral("Acciones"), m_cuerpo);
    acciones->setObjectName(QStringLiteral("fraAcciones"));
    placeTwips(acciones, 120, 9360, 7080, 1380);
    bConsultar = new TouchButton(
        QStringLiteral("bConsultar"), QStringLiteral("Consultar Facturas en AEAT"), acciones);
    placeTwips(bConsultar, 180, 360, 4200, 840);
    connect(bConsultar, &TouchButton::activated, this, &frmVerifactu::consultarFacturas);
    bCerrar = new TouchButton(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), acciones);
    bCerrar->setToolTip(QStringLiteral("Cerrar"));
    placeTwips(bCerrar, 4560, 360, 2340, 840);
    connect(bCerrar, &TouchButton::activated, this, &QDialog::accept);
}

void frmVerifactu::onLoad()
{
    // Both pickers start on yesterday, so the first load covers that single day.
    const QDate ayer = Clock::now().date().addDays(-1);
    dtpDesde->setDate(ayer);
    dtpHasta->setDate(ayer);
    txtVersion->setText(common::numeroVersion());
    cargaCabecera();
    // A new property a killed save left at the middleware is settled before anything else.
    ResuelvePropiedadesPendientes(terminal::ConexionBD());
    // It opens on the period its pickers show, not on an empty list.
    actualizar();
}

void frmVerifactu::reject()
{
    // Escape during a request would unload the window under it.
    if (!m_esperando)
        Form::reject();
}

// Shows the VerifactuInit row with the lowest ID. With no row the boxes stay as they are.
void frmVerifactu::cargaCabecera()
{
    auto fila = terminal::ConexionBD().first(QStringLiteral(
        "SELECT ProjectHash, PropertyHash, PropertyName FROM VerifactuInit ORDER BY ID LIMIT 1"));
    // The order matters: aviso rules out a failed query before the result is opened to see whether
    // it holds a row.
    if (!aviso(fila) || !*fila)
        return;
    txtProjectHash->setText((*fila)->value(0).toString());
    txtPropertyHash->setText((*fila)->value(1).toString());
    txtEmpresa->setText((*fila)->value(2).toString());
}

void frmVerifactu::avisoError(const QString &error)
{
    common::MuestraFallo({}, error, QStringLiteral("Error"));
}

// Reloads the list with the filter as it stands. BETWEEN takes in both dates, so equal dates give
// one day and a start after the end gives an empty list.
void frmVerifactu::actualizar()
{
    bReenviar->setEnabled(false);
    // Lets the disabled key be painted before the query blocks the window. User input is held
    // back, so no second command can start from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int dpto = cCodDpto->caption().trimmed().toInt();
    // The flag is separate from the number because a blank code also converts to 0. Code "7" sends
    // 1 and 7, and only department 7 passes; a blank code sends 0 and 0, and the first half of the
    // condition lets every department through.
    const bool conDpto = !cCodDpto->caption().trimmed().isEmpty();
    rsEnvios->setSource(QLatin1String(kSqlEnvios),
        { dtpDesde->date(), dtpHasta->date(), conDpto ? 1 : 0, dpto,
            optErrores->isChecked() ? 1 : 0 });
    aviso(rsEnvios->refresh());
}

void frmVerifactu::filaActual()
{
    const int fila = rsEnvios->currentRow();
    // A negative row means there is no current one. Any state other than the accepted one may be
    // resent, an empty one included.
    bReenviar->setEnabled(fila >= 0
        && rsEnvios->value(fila, QStringLiteral("EstadoEnvio")).toString()
            != QLatin1String(vf::kCorrecto));
}

void frmVerifactu::urlQr(int fila)
{
    // The number comes from the button's row, so it is checked against the rows now loaded.
    if (fila < 0 || fila >= rsEnvios->rowCount())
        return;
    // Pressing a button need not select its row. Moving there makes the submission shown in the
    // detail also the one bReenviar would act on.
    rsEnvios->moveTo(fila);
    frmVeriDet::muestraModal(this, rsEnvios->value(fila, QStringLiteral("FACTURA")).toString(),
        rsEnvios->value(fila, QStringLiteral("DEPARTAMENTO")).toInt());
}

void frmVerifactu::reenviar()
{
    const int fila = rsEnvios->currentRow();
    if (fila < 0)
        return;
    // Both keys are copied out before the request, since the list is reloaded before this method
    // ends.
    const int dpto = rsEnvios->value(fila, QStringLiteral("DEPARTAMENTO")).toInt();
    const QString factura = rsEnvios->value(fila, QStringLiteral("FACTURA")).toString();
    // Lives until the end of the method, so the reloads below still run with the body disabled.
    Espera espera(*this);
    if (!espera)
        return;
    Db &db = terminal::ConexionBD();
    // The record is read again from the database; the list only supplies its keys.
    auto registro = vf::LeeRegistroEnvio(db, dpto, factura);
    if (!aviso(registro))
        return;
    // Another terminal may have sent it since the list was loaded.
    if (!*registro || (*registro)->estadoEnvio == QLatin1String(vf::kCorrecto)) {
        actualizar();
        return;
    }
    // The resend collects its notices here and they are shown once it has returned, in the order
    // they were added.
    std::vector<vf::AvisoVerifactu> avisos;
    auto enviado = vf::ReenviaFacturaVerifactu(db, **registro, avisos);
    for (const auto &a : avisos)
        common::MuestraAviso(a.mensaje, a.titulo, a.error ? QStringLiteral("Falso") : QString());
    aviso(enviado);
    // Read once more because the record held above dates from before the resend. A failure here
    // only leaves the QR as it was.
    if (auto leido = vf::LeeRegistroEnvio(db, dpto, factura); leido.ok() && *leido)
        muestraQr((*leido)->urlValidate);
    actualizar();
}

void frmVerifactu::muestraQr(const QString &url)
{
    // The smaller side keeps the code square, and 4 pixels are left for the frame: a box of 140 by
    // 140 asks for 136.
    imgQR->setPixmap(QPixmap::fromImage(fiscal::QrEnPantalla(
        fiscal::GeneraQR(url, fiscal::NivelQr::M), std::min(imgQR->width(), imgQR->height()) - 4)));
}

void frmVerifactu::consultarFacturas()
{
    // Asks for the token as part of the guard, with the untitled notice if there is none. The
    // guard lasts until the reply's window closes, so the main body stays disabled behind it.
    Espera espera(*this, Espera::Token::SinTitulo);
    if (!espera)
        return;
    const QString &t = espera.token();
    // Only the start date goes into the query; the end date and the department filter have no
    // effect here.
    const QString body = vf::BuildBillingQueryJson(terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, dtpDesde->date());
    const QString respuesta = vf::QueryBilling(t, body, terminal::Param.lURL_Verifactu);
    if (respuesta.isEmpty()) {
        Modal::msgBox(QStringLiteral("No se ha recibido respuesta de la AEAT. Revise log errores"),
            QStringLiteral("Consultar Facturas en AEAT"), QMessageBox::Critical);
        return;
    }
    // Lives on the stack, so it and the children created below are destroyed when this method
    // returns.
    Form visor(QStringLiteral("frmRespuestaAEAT"));
    visor.setWindowTitle(QStringLiteral("Consultar Facturas en AEAT"));
    visor.setSizeTwips(9600, 7200);
    auto *texto = new QPlainTextEdit(&visor);
    texto->setObjectName(QStringLiteral("txtRespuesta"));
    texto->setReadOnly(true);
    texto->setPlainText(FormateaJSON(respuesta));
    visor.placeTwips(texto, 120, 120, 9360, 6000);
    auto *cerrar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), &visor);
    visor.placeTwips(cerrar, 7680, 6240, 1800, 720);
    connect(cerrar, &TouchButton::activated, &visor, &QDialog::accept);
    Modal::run(visor);
}

// Asks the middleware module for a token on each call and keeps none in the window. Callers must
// take an empty result as a failure the user has already been told about.
QString frmVerifactu::token(bool conTitulo)
{
    const QString t = vf::TokenVerifactu();
    if (!t.isEmpty())
        return t;
    const QString mensaje = QString::fromUtf8(vf::kAvisoSinToken);
    if (conTitulo)
        Modal::msgBox(
            mensaje, QString::fromUtf8(vf::kTituloSinConexionAEAT), QMessageBox::Critical);
    else
        Modal::msgBox(mensaje, QString());
    return {};
}

void frmVerifactu::eligeDpto()
{
    // The body is already disabled during a request; this also stops a direct call to the method.
    if (m_esperando)
        return;
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    // The picker works on the code label, the one actualizar reads the department from.
    picker->oControl = cCodDpto;
    auto *etiqueta = findChild<QLabel *>(QStringLiteral("lblDpto"));
    // The label sits inside nested widgets, so its lower left corner is first mapped to the window
    // in pixels, then turned into twips and added to the window's own position. By the layout
    // above that is 120 + 3000 = 3120 across and 2220 + 855 + 345 = 3420 down, apart from pixel
    // rounding, plus 100 to the right.
    const QPoint abajo = etiqueta->mapTo(this, QPoint(0, etiqueta->height()));
    picker->moveTwips(
        leftTwips() + abajo.x() * kTwipsPerPixel + 100, topTwips() + abajo.y() * kTwipsPerPixel);
    Modal::run(*picker);
}

void frmVerifactu::todosLosDptos()
{
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
}

// Opens the on-screen keyboard for `caja`. The window and the target box are set before the modal
// run, as with the department list.
void frmVerifactu::teclado(TextField *caja)
{
    auto *t = Forms::get<dialogs::frmTeclado>();
    t->frm = this;
    t->oControl = caja;
    Modal::run(*t);
}

void frmVerifactu::parametros()
{
    frmVeriConf::muestraModal(this);
}

void frmVerifactu::muestraModal(Form *frm)
{
    Forms::runOnce<frmVerifactu>(frm);
}

} // namespace kuz::maintenance
