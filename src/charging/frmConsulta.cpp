/*
 * Lists the occupied hotel rooms or folios, lets the user search them and hands the chosen one
 * back to the control that asked. On load a mode is fixed, and it decides the source: a request on
 * the SQL server, a cached table or a DBF file held in memory. Searches and toggles describe a
 * list by filter and order, and muestra turns it into a query or an in-memory selection for the
 * one record set both grids share. Each move or reload of that set rewrites the detail box. In SQL
 * mode the server request must be released once, whichever way the dialog closes.
 */
#include "charging/frmConsulta.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Rutas.h"
#include "common/Texto.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmTeclado.h"
#include "hotel/CanalSQL.h"
#include "hotel/DesvioPMS.h"
#include "hotel/NubePMS.h"
#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "platform/files/Dbf.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace kuz::charging {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Consulta de Habitaciones Ocupadas");
const QString kInexistente = QStringLiteral("HABITACIÓN INEXISTENTE...");
// The detail's line break: the box shows plain text, one line per part.
const QString kSalto = QStringLiteral("\n");
// The RESERVA value that the SSRibbon1 toggle selects, through Filtro::Reserva.
constexpr int kReservaSinHabitacion = 99999999;

// Any text other than "0" counts as active, the empty text included.
bool activo(const QString &parametro)
{
    return parametro != QLatin1String("0");
}

// The request's statements on the caller's connection; an open transaction survives a failure.
template <typename F> auto enHotel(Db &db, F &&f)
{
    // A savepoint is taken only inside an open transaction; otherwise there is nothing to protect
    // and the statement runs on its own.
    std::optional<Savepoint> resguardo;
    if (db.inTransaction())
        resguardo.emplace(db, QStringLiteral("consulta"));
    auto r = f();
    if (resguardo)
        (void)resguardo->release();
    return r;
}

// Missing and null values both give an empty text, so the detail builders need to test only for
// emptiness.
QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

QString fecha(const QVariant &v)
{
    // Takes a real date, as the DBF reader supplies, or whatever else Db::toDate can convert. 5
    // March 2024 gives "05/03/2024"; a missing or invalid date gives an empty text.
    if (!v.isValid() || v.isNull())
        return {};
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : Db::toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// No value is kept apart from zero, so callers can leave out a missing amount and still show a 0.
std::optional<Importe> importe(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    auto i = Importe::fromVariant(v);
    return i.ok() ? std::optional<Importe>(*i) : std::nullopt;
}

// What the searches and toggles compare in the room file, as the SQL of the other modes does.
bool contiene(const QVariant &v, const QString &parte)
{
    // Null matches nothing, as with LIKE in SQL, while an empty search text matches every value
    // that is not null.
    return v.isValid() && !v.isNull() && v.toString().contains(parte, Qt::CaseInsensitive);
}

} // namespace

void registraConsulta()
{
    // The charging window opens this dialog by name, so the text must equal the one bConHab_Click
    // passes. Each call of the factory builds a new dialog.
    frmCob2::registraDialogo(
        QStringLiteral("frmConsulta"), [] { return std::make_unique<frmConsulta>(); });
}

frmConsulta::frmConsulta()
    : Form(QStringLiteral("frmConsulta"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(9000, 7560);

    cModo = new Label(QStringLiteral("cModo"), this);
    cModo->setCaption(QStringLiteral("Consulta Habitaciones"));
    placeTwips(cModo, 120, 60, 4000, 360);
    Label2 = new QLabel(QStringLiteral("Hab:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 120, 540, 600, 360);
    cBuscaHab = new TextField(QStringLiteral("cBuscaHab"), this);
    placeTwips(cBuscaHab, 720, 480, 1200, 480);
    Label1 = new QLabel(QStringLiteral("Nombre:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 2040, 540, 900, 360);
    cBuscaNom = new TextField(QStringLiteral("cBuscaNom"), this);
    placeTwips(cBuscaNom, 2940, 480, 2400, 480);
    // Both boxes are watched so that eventFilter can open a keypad on a click and act on keys.
    cBuscaHab->installEventFilter(this);
    cBuscaNom->installEventFilter(this);

    SSRibbon1 = new FitToggleButton(QStringLiteral("SSRibbon1"), {}, this);
    placeTwips(SSRibbon1, 5460, 420, 1680, 600);
    SSRibbon2 = new ToggleButton(QStringLiteral("SSRibbon2"), {}, this);
    placeTwips(SSRibbon2, 7200, 420, 1680, 600);
    // Set before the toggled signals are connected, so no handler runs for it; that is why the
    // first texts of both buttons are written by hand further down.
    SSRibbon2->setValue(true);

    // One record set feeds both grids, so the arrows, the detail and the accepted value work the
    // same whichever grid is visible.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    placeTwips(cGrid, 120, 1140, 7560, 3900);
    // The two grids lie on top of each other in cGrid, and cargaLista shows the one that suits the
    // mode.
    DBGrid1 = new BoundGrid(QStringLiteral("DBGrid1"), *Data1, cGrid);
    DBGrid1->setGeometry(0, 0, cGrid->width(), cGrid->height());
    // Widths are pixels times 15, the twips in a pixel at 96 dots per inch: 50 * 15 is 750 twips.
    DBGrid1->addColumn(QStringLiteral("CODFOLIO"), QStringLiteral("CODFOLIO"), twips(50 * 15));
    DBGrid1->addColumn(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), twips(190 * 15));
    DBGrid1->addColumn(QStringLiteral("Huesped 2"), QStringLiteral("HUESPEDES"), twips(190 * 15));
    DBGrid1->addColumn(QStringLiteral("IDFOLIO"), QStringLiteral("IDFOLIO"), twips(48 * 15));
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data1, cGrid);
    dxDBGrid2->setGeometry(0, 0, cGrid->width(), cGrid->height());
    dxDBGrid2->addColumn(QStringLiteral("Hab"), QStringLiteral("HABITACION"), twips(60 * 15));
    dxDBGrid2->addColumn(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE1"), twips(190 * 15));
    dxDBGrid2->addColumn(QStringLiteral("ID"), QStringLiteral("ID"), twips(60 * 15));
    for (BoundGrid *g : { DBGrid1, dxDBGrid2 })
        g->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->hide();

    bArribaM = new TouchButton(QStringLiteral("bArribaM"), QStringLiteral("▲"), this);
    placeTwips(bArribaM, 7800, 1140, 1080, 1080);
    bAbajoM = new TouchButton(QStringLiteral("bAbajoM"), QStringLiteral("▼"), this);
    placeTwips(bAbajoM, 7800, 3960, 1080, 1080);

    txtZoom = new Label(QStringLiteral("txtZoom"), this);
    txtZoom->setFrameShape(QFrame::Panel);
    txtZoom->setFrameShadow(QFrame::Sunken);
    txtZoom->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtZoom->setWordWrap(true);
    placeTwips(txtZoom, 120, 5160, 5640, 2220);

    pConsulta = new QFrame(this);
    pConsulta->setObjectName(QStringLiteral("pConsulta"));
    placeTwips(pConsulta, 5880, 5160, 3000, 2220);
    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), pConsulta);
    bAceptar2->setGeometry(0, 0, pConsulta->width(), pConsulta->height() / 2 - 4);
    bCancelar2
        = new TouchButton(QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), pConsulta);
    bCancelar2->setGeometry(
        0, pConsulta->height() / 2 + 4, pConsulta->width(), pConsulta->height() / 2 - 4);

    connect(cBuscaHab, &QLineEdit::textChanged, this, &frmConsulta::cBuscaHab_Change);
    connect(cBuscaNom, &QLineEdit::textChanged, this, &frmConsulta::cBuscaNom_Change);
    connect(SSRibbon1, &QPushButton::clicked, this, &frmConsulta::SSRibbon1_Click);
    connect(SSRibbon2, &QPushButton::clicked, this, &frmConsulta::SSRibbon2_Click);
    connect(SSRibbon1, &QPushButton::toggled, this, [this](bool pulsado) {
        // Each face names what a press shows.
        SSRibbon1->setText(pulsado ? QStringLiteral("Ver Todas") : QStringLiteral("NO HABITACION"));
    });
    connect(SSRibbon2, &QPushButton::toggled, this, [this](bool pulsado) {
        SSRibbon2->setText(pulsado ? QStringLiteral("Ver x Nombre") : QStringLiteral("Ver x Hab"));
    });
    SSRibbon1->setText(QStringLiteral("NO HABITACION"));
    SSRibbon2->setText(QStringLiteral("Ver x Nombre"));
    connect(bArribaM, &TouchButton::activated, this, &frmConsulta::bArribaM_Click);
    connect(bAbajoM, &TouchButton::activated, this, &frmConsulta::bAbajoM_Click);
    connect(bAceptar2, &TouchButton::activated, this, &frmConsulta::bAceptar2_Click);
    connect(bCancelar2, &TouchButton::activated, this, &frmConsulta::bCancelar2_Click);
    // Connected before the first load, so the detail follows the list from the start, both when
    // the row moves and when the rows are replaced.
    connect(Data1, &RecordSet::rowMoved, this, &frmConsulta::escribeDetalle);
    connect(Data1, &RecordSet::reloaded, this, &frmConsulta::escribeDetalle);
    escribeDetalle();
}

// Covers a dialog destroyed without either button. After a normal close liberaPeticion finds no
// request left and does nothing.
frmConsulta::~frmConsulta()
{
    // The base's destructor can no longer reach this window's unload.
    unload();
}

frmConsulta::Modo frmConsulta::modoActual()
{
    // The SQL front end wins over the cloud and database flags, and the room file is what remains
    // when none of them is set.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return Modo::SQL;
    if (terminal::Param.lActivaconexionLobhabitBBDD == 1
        || terminal::Param.lActivadaConexionPMSCloud == 1
        || terminal::Param.lActivadaConexionBlancoCloud == 1)
        return Modo::Cache;
    return Modo::Fichero;
}

void frmConsulta::onLoad()
{
    // Defaults for when no scale has been set yet. ajustaPantalla reads both values without
    // testing them, so this must come before it.
    if (!terminal::ProporcionAncho) {
        terminal::ProporcionAncho = 2.626168;
        terminal::ProporcionAlto = 2.209205;
    }
    // Fixed before the first load, because the choice of grid, the query, the detail and the
    // release of the request all depend on it.
    m_modo = modoActual();
    Status st = cargaLista();
    if (!st.ok()) {
        avisaFalloCarga(st);
        // One retry only: the network drive is mapped again and the list reloaded. If that fails
        // too the user is told, and the dialog still opens.
        if (activo(terminal::Param.lCompruebaUnidadRed)) {
            if (common::MapeaUnidadRed(terminal::Param.lUnidadRed,
                    terminal::Param.lRecursoCompartido, terminal::Param.lUser,
                    terminal::Param.lPassword)) {
                common::MuestraAviso(QStringLiteral("Se Reintento la conexión Con Éxito"),
                    QStringLiteral("Unidad de Red Conectada"), QStringLiteral("Falso"));
                st = cargaLista();
                if (!st.ok())
                    avisaFalloCarga(st);
            } else {
                common::MuestraAviso(QStringLiteral("Se Reintento la conexión Sin Éxito"),
                    QStringLiteral("Unidad de Red Desconectada"), QStringLiteral("Falso"));
            }
        }
    }
    // Until now the search boxes ignore changes to their text, so nothing is searched before the
    // first load has ended.
    m_cargado = true;
    ajustaPantalla();
}

void frmConsulta::avisaFalloCarga(const Status &st)
{
    // The refusal for lack of privileges has its own wording. Other failures show their text,
    // followed by " - " and the code when there is one.
    if (st.code() == hotel::nube::kFalloSeguridadHttps) {
        common::MuestraAviso(
            QStringLiteral("El usuario no tiene privilegios para consultar clientes "
                           "de hotel"),
            QStringLiteral("Mensaje de error"), QStringLiteral("Falso"));
        return;
    }
    Modal::msgBox(common::TextoFallo(st.error())
            + (st.code().isEmpty() ? QString() : QStringLiteral(" - ") + st.code()),
        kTitulo);
}

Status frmConsulta::cargaLista()
{
    DBGrid1->setVisible(m_modo == Modo::SQL);
    dxDBGrid2->setVisible(m_modo != Modo::SQL);
    switch (m_modo) {
    case Modo::SQL: {
        Db &db = terminal::ConexionBD();
        // The functions called below are sought only on PostgreSQL; any other engine is refused
        // before a statement is sent.
        if (db.engine() != Engine::PostgreSQL)
            return Status::failure(hotel::kSQLNecesitaPostgreSQL);
        const hotel::Desvio desvio = hotel::Desvio::actual();
        m_externo = desvio.externo();
        // A request is made only when there is none. A reload, such as the retry in onLoad, uses
        // the number already held instead of leaving a second one on the server.
        if (IdPeticion == 0) {
            auto n = enHotel(db, [&] {
                return db.scalar(m_externo
                        ? QStringLiteral("SELECT dbo.sp_lista_folio_kuz_externo(?, '')")
                        : QStringLiteral("SELECT dbo.sp_lista_folio_kuz(?, '')"),
                    { desvio.hotel() });
            });
            if (!n.ok())
                return Status::failureOf(n);
            IdPeticion = n->toInt();
        }
        return muestra({ Filtro::Ninguno, {}, Orden::Folio });
    }
    case Modo::Fichero: {
        // The file is read once into memory; later searches and toggles filter those records
        // without opening it again.
        if (Status st = leeFichero(); !st.ok())
            return st;
        hotel::ConfigLectorTarjetas c;
        if (Status st = hotel::CargaConfigLectorTarjetas(QStringLiteral("SALTO"), c); !st.ok())
            return st;
        // The room length counts only when both frame characters are configured. With 0,
        // cBuscaHab_KeyPress does not decode the box and searches with an empty text.
        longHab = !c.chrInicioCadena.isEmpty() && !c.chrFinCadena.isEmpty() ? c.longHab : 0;
        return muestra({ Filtro::Ninguno, {}, Orden::Habitacion });
    }
    case Modo::Cache:
        // The services are called before the query, so the list reflects what they left. With none
        // of the three flags set, the table is listed as it stands.
        if (terminal::Param.lActivadaConexionPMSCloud)
            hotel::nube::CargaFoliosPMSCloud();
        else if (terminal::Param.lActivadaConexionBlancoCloud)
            hotel::nube::CargaFoliosPMSCloudFijo();
        else if (terminal::Param.lActivadaConexionPMSOracle) {
            // The list the service could not replace is shown, and its failure told.
            const Status carga = hotel::nube::CargaHabitacionesPMSOracle();
            // The list is shown before the load is judged, and a failed load takes precedence over
            // the result of the list.
            const Status lista = muestra({ Filtro::Ninguno, {}, Orden::Habitacion });
            return carga.ok() ? lista : carga;
        }
        return muestra({ Filtro::Ninguno, {}, Orden::Habitacion });
    }
    return {};
}

Status frmConsulta::leeFichero()
{
    // The folder of the room file, whatever file cFrontInput names in it.
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // The last character is dropped before the folder is taken. An empty path drops none, since
    // chopped may not remove more than there is.
    const QString carpeta
        = common::ExtraeCarpeta(rutas.frontInput.chopped(rutas.frontInput.isEmpty() ? 0 : 1));
    const QString nombre = common::DirFichero(carpeta + QStringLiteral("LobHabit.dbf"));
    if (nombre.isEmpty())
        return Status::failure(
            QStringLiteral("No se encuentra el fichero de habitaciones en ") + carpeta);
    auto dbf = Dbf::open(Paths::map(carpeta + nombre));
    if (!dbf.ok())
        return Status::failureOf(dbf);
    // Only these two fields are required. NOMBRE1 and RESERVA may be absent, and muestraFichero
    // then treats them as null.
    for (const char *campo : { "HABITACION", "ESTADO" })
        if (dbf->fieldIndex(QLatin1String(campo)) < 0)
            return Status::failure(QStringLiteral("Falta el campo %1 en el fichero de habitaciones")
                                       .arg(QLatin1String(campo)));
    // Emptied only after the file has opened and passed the checks, so a failed read leaves the
    // earlier records in place.
    m_campos.clear();
    m_registros.clear();
    // Names are kept in capitals because muestraFichero looks them up by exact text.
    for (int f = 0; f < dbf->fieldCount(); ++f)
        m_campos << dbf->fieldName(f).toUpper();
    for (int r = 0; r < dbf->recordCount(); ++r) {
        // A DBF keeps deleted records in the file, only marked, so they have to be skipped here.
        if (dbf->isDeleted(r))
            continue;
        QVariantList fila;
        for (int f = 0; f < dbf->fieldCount(); ++f) {
            // A null stays an empty variant, not 0 or "", so the detail leaves out what the file
            // does not hold.
            if (dbf->isNull(r, f)) {
                fila << QVariant();
                continue;
            }
            // Numbers and dates keep their type for the RESERVA comparison and for fecha; every
            // other field type is read as text.
            switch (dbf->fieldType(f)) {
            case 'N':
            case 'F':
            case 'I':
            case 'B':
                fila << dbf->number(r, f);
                break;
            case 'D':
                fila << dbf->date(r, f);
                break;
            default:
                fila << dbf->text(r, f);
            }
        }
        // Each row keeps the field order of m_campos, so one index serves both the names and the
        // values.
        m_registros.push_back(std::move(fila));
    }
    return {};
}

// Builds the query and its values side by side: each "?" added to the text needs its value
// appended in the same order. File mode leaves at once for its own selection.
Status frmConsulta::muestra(const Lista &l)
{
    if (m_modo == Modo::Fichero)
        return muestraFichero(l);
    // Fixed pieces only: every typed text goes as a value.
    QString sql;
    QVariantList valores;
    // Filtro::Reserva has no clause in this branch, though its value would still be appended
    // below, so it must not be asked for in SQL mode; SSRibbon1_Click keeps to that.
    if (m_modo == Modo::SQL) {
        if (terminal::ConexionBD().engine() != Engine::PostgreSQL)
            return Status::failure(hotel::kSQLNecesitaPostgreSQL);
        sql = m_externo ? QStringLiteral("SELECT * FROM dbo.fn_tabla_lista_folio_kuz_externo(?)")
                        : QStringLiteral("SELECT * FROM dbo.fn_tabla_lista_folio_kuz(?)");
        // Belongs to the "?" inside the function call, so it must go in before the value of any
        // filter.
        valores << IdPeticion;
        if (l.filtro == Filtro::Habitacion)
            sql += QStringLiteral(" WHERE LOWER(CODFOLIO) LIKE LOWER('%' || ? || '%') ESCAPE '\\'");
        else if (l.filtro == Filtro::Nombre)
            sql += QStringLiteral(" WHERE LOWER(NOMBRE) LIKE LOWER('%' || ? || '%') ESCAPE '\\'");
    } else {
        sql = QStringLiteral("SELECT * FROM PMS_LOBHABIT WHERE ESTADO = 'O'");
        if (l.filtro == Filtro::Habitacion)
            sql += QStringLiteral(" AND LOWER(HABITACION) LIKE LOWER('%' || ? || '%') ESCAPE '\\'");
        else if (l.filtro == Filtro::Nombre)
            sql += QStringLiteral(" AND LOWER(NOMBRE1) LIKE LOWER('%' || ? || '%') ESCAPE '\\'");
        else if (l.filtro == Filtro::Reserva)
            sql += QStringLiteral(" AND RESERVA = ?");
    }
    // What is typed is sought as itself: a "%" or "_" of it is no wildcard.
    if (l.filtro == Filtro::Habitacion || l.filtro == Filtro::Nombre)
        valores << common::TextoLiteralLike(l.texto);
    else if (l.filtro == Filtro::Reserva)
        valores << kReservaSinHabitacion;
    // The folio orders name a column of the SQL functions and the room orders one of the cached
    // table, so callers must pick an order that fits the mode. Only the order by name adapts
    // itself.
    switch (l.orden) {
    case Orden::Folio:
        sql += QStringLiteral(" ORDER BY CODFOLIO");
        break;
    case Orden::FolioDesc:
        sql += QStringLiteral(" ORDER BY CODFOLIO DESC");
        break;
    case Orden::Nombre:
        sql += m_modo == Modo::SQL ? QStringLiteral(" ORDER BY NOMBRE")
                                   : QStringLiteral(" ORDER BY NOMBRE1");
        break;
    case Orden::Habitacion:
        sql += QStringLiteral(" ORDER BY HABITACION");
        break;
    case Orden::HabitacionNombre:
        sql += QStringLiteral(" ORDER BY HABITACION, NOMBRE1");
        break;
    }
    Db &db = terminal::ConexionBD();
    Data1->setSource(sql, valores);
    // The source must be set before the refresh. In SQL mode the refresh runs under the savepoint
    // of enHotel when a transaction is open.
    return m_modo == Modo::SQL ? enHotel(db, [&] { return Data1->refresh(); }) : Data1->refresh();
}

Status frmConsulta::muestraFichero(const Lista &l)
{
    const auto campo
        = [&](const char *nombre) { return int(m_campos.indexOf(QLatin1String(nombre))); };
    // An absent field gives -1, which valor answers with a null instead of reading outside the
    // row.
    const int hab = campo("HABITACION"), estado = campo("ESTADO"), nombre = campo("NOMBRE1"),
              reserva = campo("RESERVA");
    const auto valor = [](const QVariantList &fila, int i) {
        return i >= 0 && i < fila.size() ? fila.at(i) : QVariant();
    };
    std::vector<QVariantList> filas;
    for (const QVariantList &fila : m_registros) {
        // The same condition as ESTADO = 'O' in the cached table, with the case respected.
        if (valor(fila, estado).toString() != QLatin1String("O"))
            continue;
        if (l.filtro == Filtro::Habitacion && !contiene(valor(fila, hab), l.texto))
            continue;
        if (l.filtro == Filtro::Nombre && !contiene(valor(fila, nombre), l.texto))
            continue;
        // Compared as a number, so the field may have been read as a number or as digits.
        if (l.filtro == Filtro::Reserva
            && !(valor(fila, reserva).isValid() && !valor(fila, reserva).isNull()
                && valor(fila, reserva).toDouble() == kReservaSinHabitacion))
            continue;
        filas.push_back(fila);
    }
    // The keys are compared in turn, the second only on a tie. Orders other than the two with a
    // name sort by room.
    std::vector<int> claves;
    if (l.orden == Orden::Nombre)
        claves = { nombre };
    else if (l.orden == Orden::HabitacionNombre)
        claves = { hab, nombre };
    else
        claves = { hab };
    // Values compare as text, so room "10" comes before room "9". Rows with equal keys keep the
    // order of the file.
    std::stable_sort(filas.begin(), filas.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int k : claves) {
            const int c = QString::compare(valor(a, k).toString(), valor(b, k).toString());
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    Data1->setRows(m_campos, filas);
    return {};
}

frmConsulta::Lista frmConsulta::busqueda(Filtro filtro, const QString &texto) const
{
    // A search sorts by folio in SQL mode and by guest name in the others.
    return { filtro, texto, m_modo == Modo::SQL ? Orden::Folio : Orden::Nombre };
}

void frmConsulta::muestraOAvisa(const Lista &lista)
{
    // A failure is shown and the dialog stays open, so the user can search again.
    if (const Status st = muestra(lista); !st.ok())
        Modal::msgBox(common::TextoFallo(st.error()), kTitulo);
}

void frmConsulta::onActivate()
{
    cBuscaHab->setFocus();
}

void frmConsulta::onUnload()
{
    liberaPeticion();
}

void frmConsulta::liberaPeticion()
{
    // Nothing to free outside SQL mode, or when the request was never made or has already been
    // released. Buttons, unload and destructor can therefore all call this.
    if (m_modo != Modo::SQL || IdPeticion == 0)
        return;
    Db &db = terminal::ConexionBD();
    if (db.engine() != Engine::PostgreSQL)
        return;
    // The number is copied and the member cleared before the statement runs, so a failed delete is
    // not tried again by the next caller.
    const int id = IdPeticion;
    IdPeticion = 0; // released once, whichever way the dialog closes
    (void)enHotel(db, [&] {
        return db.scalar(m_externo
                ? QStringLiteral("SELECT dbo.sp_delete_lista_folio_kuz_externo(?)")
                : QStringLiteral("SELECT dbo.sp_delete_lista_folio_kuz(?)"),
            { id });
    });
}

bool frmConsulta::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the box receives the key, so cBuscaHab_KeyPress reads the text
    // without the new character. Keys that produce no text, such as the arrows, are left out.
    if (watched == cBuscaHab && event->type() == QEvent::KeyPress) {
        if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
            cBuscaHab_KeyPress();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cBuscaHab) {
            cBuscaHab_Click();
            // Swallows the click once the keypad has been used. With room cards active no keypad
            // opened, and the click goes on to the box.
            return !activo(terminal::Param.lTarjetaHab);
        }
        if (watched == cBuscaNom) {
            cBuscaNom_Click();
            // The name box does not receive the click at all: the keyboard has already been shown
            // and closed by now.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmConsulta::cBuscaHab_Change()
{
    if (!m_cargado)
        return;
    if (activo(terminal::Param.lTarjetaHab)) {
        // Clearing fires this method again with an empty text, which ends at the return below.
        if (cBuscaHab->text() == QLatin1String("?"))
            cBuscaHab->clear();
        return;
    }
    muestraOAvisa(busqueda(Filtro::Habitacion, cBuscaHab->text()));
}

void frmConsulta::cBuscaHab_KeyPress()
{
    if (m_modo == Modo::SQL)
        return;
    hotel::ConfigLectorTarjetas c;
    c.longHab = longHab;
    // The text goes through the card decoder only when a room length is known. An empty part lists
    // every occupied room that has a number.
    const QString parte = longHab > 0
        ? hotel::HabitacionDeTramaSerie(cBuscaHab->text(), QStringLiteral("SALTO"), c)
        : QString();
    muestraOAvisa({ Filtro::Habitacion, parte, Orden::Nombre });
}

void frmConsulta::cBuscaHab_Click()
{
    if (activo(terminal::Param.lTarjetaHab))
        return;
    dialogs::frmNumNew teclado;
    teclado.frm = this;
    // The search comes from cBuscaHab_Change as the text changes, so nothing is left to do after
    // the keypad closes.
    teclado.oControl = cBuscaHab;
    Modal::run(teclado);
}

void frmConsulta::cBuscaNom_Change()
{
    if (!m_cargado || activo(terminal::Param.lTarjetaHab))
        return;
    muestraOAvisa(busqueda(Filtro::Nombre, cBuscaNom->text()));
}

void frmConsulta::cBuscaNom_Click()
{
    dialogs::frmTeclado teclado;
    teclado.frm = this;
    teclado.oControl = cBuscaNom;
    Modal::run(teclado);
    // Searches once more after the keyboard, because cBuscaNom_Change stays silent while room
    // cards are active. It also runs if the keyboard was cancelled.
    if (const Status st = muestra(busqueda(Filtro::Nombre, cBuscaNom->text())); !st.ok())
        Modal::msgBox(common::TextoFallo(st.error()), kTitulo, QMessageBox::Critical);
}

void frmConsulta::SSRibbon1_Click(bool pulsado)
{
    // In SQL mode the toggle only reverses the folio order. In the others, pressing it lists the
    // rows with the reserved RESERVA value, and releasing it lists all of them by name.
    if (m_modo == Modo::SQL)
        muestraOAvisa({ Filtro::Ninguno, {}, pulsado ? Orden::FolioDesc : Orden::Folio });
    else if (pulsado)
        muestraOAvisa({ Filtro::Reserva, {}, Orden::HabitacionNombre });
    else
        muestraOAvisa({ Filtro::Ninguno, {}, Orden::Nombre });
}

void frmConsulta::SSRibbon2_Click()
{
    // Read after the click, so it is the new state: pressed sorts by folio or room, released by
    // guest name. Both cases drop the current search.
    const bool pulsado = SSRibbon2->value();
    if (m_modo == Modo::SQL)
        muestraOAvisa({ Filtro::Ninguno, {}, pulsado ? Orden::Folio : Orden::Nombre });
    else
        muestraOAvisa({ Filtro::Ninguno, {}, pulsado ? Orden::Habitacion : Orden::Nombre });
}

void frmConsulta::bAbajoM_Click()
{
    if (Data1->isEmpty())
        return;
    // Already past the end: a beep, and the position stays.
    if (Data1->eof()) {
        QApplication::beep();
        return;
    }
    // A step beyond the last row is taken back to it, so the detail and the accepted value keep a
    // current row.
    Data1->moveNext();
    if (Data1->eof())
        Data1->moveLast();
}

void frmConsulta::bArribaM_Click()
{
    if (Data1->isEmpty())
        return;
    if (Data1->bof()) {
        QApplication::beep();
        return;
    }
    Data1->movePrevious();
}

void frmConsulta::bAceptar2_Click()
{
    // The caller "fKUZ" gets no text back, and neither does a dialog opened without a target
    // control.
    if (callerName() != QLatin1String("fKUZ") && oControl) {
        // An empty list hands back the empty text.
        const QString campo
            = m_modo == Modo::SQL ? QStringLiteral("CODFOLIO") : QStringLiteral("HABITACION");
        setControlValue(oControl, texto(Data1->value(campo)));
    }
    // Comes after the value has been read. The unload that follows finds the request already
    // released.
    liberaPeticion();
    oControl = nullptr;
    accept();
}

void frmConsulta::bCancelar2_Click()
{
    liberaPeticion();
    reject();
}

void frmConsulta::escribeDetalle()
{
    // Without a current row, as in a search that finds nothing, the box says the room does not
    // exist.
    if (Data1->currentRow() < 0) {
        txtZoom->setCaption(kInexistente);
        return;
    }
    txtZoom->setCaption(m_modo == Modo::SQL ? detalleSQL() : detalleHabitacion());
}

QString frmConsulta::detalleSQL() const
{
    QString t;
    const QString regimen = texto(Data1->value(QStringLiteral("REGIMEN")));
    const QString pax = texto(Data1->value(QStringLiteral("PAX")));
    // Board and number of people go on one line, and both must be present for it to appear.
    if (!regimen.isEmpty() && !pax.isEmpty())
        t += QStringLiteral("Pensión Contratada: ") + regimen + QStringLiteral("    Nº Personas = ")
            + pax;
    // The line break is added even when nothing precedes it, so without a board line the detail
    // starts with an empty one.
    t += kSalto + QStringLiteral("Entrada:") + fecha(Data1->value(QStringLiteral("CHECKIN")))
        + QStringLiteral("  Salida:") + fecha(Data1->value(QStringLiteral("CHECKOUT")));
    const QString huespedes = texto(Data1->value(QStringLiteral("HUESPEDES")));
    if (!huespedes.isEmpty())
        t += kSalto + QStringLiteral("Huesped 2:") + huespedes;
    return t;
}

QString frmConsulta::detalleHabitacion() const
{
    const auto v = [this](const char *campo) { return Data1->value(QLatin1String(campo)); };
    QString t;
    // The balance is shown with its sign turned: a SALDO of -50 reads as 50. A missing balance
    // writes no line, but a zero one does.
    if (terminal::Param.lConsultaSaldoFianza)
        if (const auto saldo = importe(v("SALDO")))
            t += QStringLiteral("TOTAL SALDO FIANZA:  ") + common::ImporteLlano(-*saldo);

    // The other services are joined only to a first one: "A", "" and "C" give "A/C". With
    // SERVICIOS1 empty the text stays empty and the whole board block is left out.
    QString regimen = texto(v("SERVICIOS1"));
    for (const char *otro : { "SERVICIOS2", "SERVICIOS3" }) {
        const QString s = texto(v(otro));
        if (!s.isEmpty() && !regimen.isEmpty())
            regimen += u'/' + s;
    }
    if (!regimen.isEmpty()) {
        // Separates no count from a count of zero: 2, null and 1 add up to 3, while three nulls
        // leave the number blank.
        std::optional<qint64> personas;
        for (const char *pax : { "PAX1", "PAX2", "PAX3" }) {
            const QVariant p = v(pax);
            if (p.isValid() && !p.isNull())
                personas = personas.value_or(0) + qRound64(p.toDouble());
        }
        t += kSalto + QStringLiteral("Pensión Contratada: ") + regimen + kSalto
            + QStringLiteral("Nº Personas = ")
            + (personas ? QString::number(*personas) : QString());
    }

    t += kSalto + QStringLiteral("Entrada:") + fecha(v("ENTRADA")) + QStringLiteral("  Salida:")
        + fecha(v("SALIDA"));
    for (const auto &[campo, rotulo] :
        { std::pair { "NOMBRE2", "Huesped 2:" }, std::pair { "NOMBRE3", "Huesped 3:" } }) {
        const QString n = texto(v(campo));
        if (!n.isEmpty())
            t += kSalto + QLatin1String(rotulo) + n;
    }

    const QString importeSi = QStringLiteral("Limite Credito: Si       Importe: ");
    if (terminal::Param.lActivadaConexionPMSCloud) {
        const QVariant tiene = v("TIENE_CREDITO");
        // A null flag counts as no credit.
        const bool credito = tiene.isValid() && !tiene.isNull() && tiene.toDouble() != 0;
        const auto disponible = importe(v("CREDITO_DISPONIBLE"));
        // The amount needs both the column and a value in it, and a zero is shown. The LIMITECRED
        // line of the other modes is left out when the limit is zero.
        if (Data1->fieldIndex(QStringLiteral("CREDITO_DISPONIBLE")) >= 0 && disponible)
            t += kSalto
                + (credito ? importeSi : QStringLiteral("Tiene Credito: No       Importe: "))
                + common::ImporteLlano(*disponible);
    } else if (const auto limite = importe(v("LIMITECRED")); limite && !limite->isZero()) {
        t += kSalto + importeSi + common::ImporteLlano(*limite);
    }

    const QString alerta = texto(v("ALERTAPMS"));
    if (!alerta.isEmpty())
        t += kSalto + QStringLiteral("ALERTA: ") + alerta;
    return t;
}

void frmConsulta::ajustaPantalla()
{
    if (!activo(terminal::Param.lAjustarPantalla))
        return;
    // Both factors are cut by 0.2. With the default of 2.626168 the width factor is 2.426168, so a
    // window 600 wide becomes 1455.
    const double fx = *terminal::ProporcionAncho - 0.2, fy = *terminal::ProporcionAlto - 0.2;
    resize(int(width() * fx), int(height() * fy));
    recordDesignGeometry();
    QFont letra = font();
    letra.setPointSize(dialogs::PuntosTamañoNumeros());
    letra.setBold(true);
    scaleDesign(fx, fy, [&](QWidget *w) { w->setFont(letra); });
    // Each column stretched with the window from its own width, so that the room number keeps
    // its room beside the name; the last one takes what is left.
    for (BoundGrid *g : { DBGrid1, dxDBGrid2 }) {
        // The grids are fitted to the frame again, since its size has just been scaled.
        g->setGeometry(0, 0, cGrid->width(), cGrid->height());
        // Stops before the last column, which the header stretches. Widths start from the design
        // value of the column, not from the present one, so the factor is not applied twice.
        for (int i = 0; i + 1 < g->columns(); ++i)
            g->setColumnWidth(i, qRound(g->column(i).width * fx));
    }
}

} // namespace kuz::charging
