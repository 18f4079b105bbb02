// The occupied-rooms dialog offscreen, in each of its three sources.
#include "charging/frmConsulta.h"

#include "charging/CobroFixture.h"
#include "charging/frmCob2.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNumNew.h"
#include "hotel/CanalSQL.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "support/DbFixture.h"
#include "support/HotelSql.h"
#include "support/HttpTestServer.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace pruebas_consulta {

// One room of the hotel as both the room file and the room cache hold it; "" is an empty value.
struct Habitacion
{
    // These three have no default, so each room listed must give them; everything below may be
    // left out.
    const char *habitacion, *estado, *nombre1;
    int reserva = 0;
    // The figures are kept as text so that "" can mean no value: both sources store an empty
    // saldo, pax or limite as NULL, not as zero. An empty servicios or second name is stored as
    // empty text.
    const char *saldo = "";
    const char *servicios1 = "", *servicios2 = "", *servicios3 = "";
    const char *pax1 = "", *pax2 = "", *pax3 = "";
    const char *nombre2 = "", *nombre3 = "";
    const char *limite = "";
    const char *alerta = "";
    bool borrada = false; // a deleted record of the room file
};

// The rooms of most cases: two guests of room 1204 and 204 whose numbers share "204", a free
// room, a folio without room (reservation 99999999), a name with a quote.
const std::vector<Habitacion> kHotel = {
    { "101", "O", "Ana López", 11 },
    { "1204", "O", "Pedro Ruiz", 12 },
    { "204", "O", "María Gil", 13 },
    { "305", "L", "Libre Libre", 14 },
    { "9001", "O", "Congreso", 99999999 },
    { "402", "O", "O'Neil", 15 },
};

// The room file LobHabit in `carpeta`, written as the front office's dBase table.
void escribeLobHabit(const QString &carpeta, const std::vector<Habitacion> &hotel)
{
    // The folder may have been removed by the fixture or by a case of the test, so it is made
    // again before the table is created.
    QDir().mkpath(carpeta);
    DBFHandle h
        = DBFCreate(QFile::encodeName(carpeta + QStringLiteral("LOBHABIT.DBF")).constData());
    // A fatal assertion leaves only this helper, not the test that called it; the test goes on
    // with no room file.
    ASSERT_NE(h, nullptr);
    const struct
    {
        // The order of this table is the field number used by the writes below: HABITACION is 0,
        // RESERVA 5, SALDO 14, ALERTAPMS 17. A field inserted in the middle shifts every number
        // after it.
        const char *nombre;
        char tipo;
        int largo, decimales;
    } campos[] = { { "HABITACION", 'C', 4, 0 }, { "ESTADO", 'C', 1, 0 }, { "NOMBRE1", 'C', 40, 0 },
        { "NOMBRE2", 'C', 40, 0 }, { "NOMBRE3", 'C', 40, 0 }, { "RESERVA", 'N', 10, 0 },
        { "ENTRADA", 'D', 8, 0 }, { "SALIDA", 'D', 8, 0 }, { "SERVICIOS1", 'C', 10, 0 },
        { "SERVICIOS2", 'C', 10, 0 }, { "SERVICIOS3", 'C', 10, 0 }, { "PAX1", 'N', 3, 0 },
        { "PAX2", 'N', 3, 0 }, { "PAX3", 'N', 3, 0 }, { "SALDO", 'N', 12, 2 },
        { "LIMITECRED", 'N', 12, 2 }, { "ID", 'N', 10, 0 }, { "ALERTAPMS", 'C', 40, 0 } };
    for (const auto &c : campos)
        DBFAddNativeFieldType(h, c.nombre, c.tipo, c.largo, c.decimales);
    for (int i = 0; i < int(hotel.size()); ++i) {
        const Habitacion &r = hotel[size_t(i)];
        // Text goes into the table in code page 850, as single bytes, so the accents of names such
        // as "María Gil" are part of what the dialog has to decode.
        const auto cadena = [&](int f, const char *v) {
            const QByteArray b = Codepage::encode(QString::fromUtf8(v), "CP850");
            DBFWriteStringAttribute(h, i, f, b.constData());
        };
        // An empty figure is written as a NULL field, which lets a test tell a room without credit
        // limit or balance from one whose value is 0.
        const auto numero = [&](int f, const char *v) {
            if (*v)
                DBFWriteDoubleAttribute(h, i, f, QString::fromUtf8(v).toDouble());
            else
                DBFWriteNULLAttribute(h, i, f);
        };
        cadena(0, r.habitacion);
        cadena(1, r.estado);
        cadena(2, r.nombre1);
        cadena(3, r.nombre2);
        cadena(4, r.nombre3);
        DBFWriteIntegerAttribute(h, i, 5, r.reserva);
        // A dBase date is eight characters, year first, so the value is written raw into the
        // field. The cast is there because the library's parameter is not const. The detail shows
        // these two dates as 31/12/2026 and 01/01/2027.
        DBFWriteAttributeDirectly(h, i, 6, const_cast<char *>("20261231"));
        DBFWriteAttributeDirectly(h, i, 7, const_cast<char *>("20270101"));
        cadena(8, r.servicios1);
        cadena(9, r.servicios2);
        cadena(10, r.servicios3);
        numero(11, r.pax1);
        numero(12, r.pax2);
        numero(13, r.pax3);
        numero(14, r.saldo);
        numero(15, r.limite);
        DBFWriteIntegerAttribute(h, i, 16, 100 + i);
        cadena(17, r.alerta);
        // Deletion in a dBase table is only a mark: the record keeps its place and its values, and
        // a reader has to look at the mark to leave it out.
        if (r.borrada)
            DBFMarkRecordDeleted(h, i, 1);
    }
    // Closing writes out the last record and the header, so it must happen before a dialog opens
    // the table.
    DBFClose(h);
}

using Modo = frmConsulta::Modo;

// Names the source in the trace of a failed check; a value other than SQL or Fichero reads as
// "cache".
const char *nombreModo(Modo m)
{
    return m == Modo::SQL ? "SQL" : m == Modo::Fichero ? "fichero" : "cache";
}

// The caller as the dialog tells it: by its window name, with the text box that receives.
class Llamador : public Form
{
public:
    // The name goes to the form, where the dialog finds it, so one class can stand for the
    // charging window, the sales screen or another caller.
    explicit Llamador(const char *nombre)
        : Form(QString::fromLatin1(nombre))
    {
        txtHab = new QLineEdit(this);
        // The "x" is a marker: if it is still there after the dialog ends, nothing was written; an
        // empty box means that an empty text was written.
        txtHab->setText(QStringLiteral("x"));
    }
    QLineEdit *txtHab;
};

// Sets the terminal to a known state, scripts the modal dialogs and opens frmConsulta. A test
// fills a source with habitaciones, then calls abre with an action; the script runs that action on
// the dialog, notes every other dialog in avisos and closes what is still open. Tests that need
// another source or link change the globals after SetUp, and TearDown puts them back.
class Consulta : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The whole parameter set is copied first, so a test may change any member of Param
        // without restoring it itself.
        parametros = Param;
        codigoHotel = lCodigoHotel;
        // The folio rows that the tests expect to see carry this hotel code; rows of hotel 7
        // appear only under a diversion.
        lCodigoHotel = QStringLiteral("1");
        Param.lTarjetaHab = QStringLiteral("0");
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lCompruebaUnidadRed = QStringLiteral("0");
        // With this flag, the links below and the SQL front all off, the dialog reads the room
        // file. Each test switches on just the source it is about.
        Param.lActivaconexionLobhabitBBDD = 0;
        Param.lActivadaConexionPMSCloud = 0;
        Param.lActivadaConexionBlancoCloud = 0;
        Param.lActivadaConexionPMSOracle = 0;
        Param.lConsultaSaldoFianza = 0;
        lActivaConexionFrontSQL = false;
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        CodHotelDesvioPMS.clear();
        // Drive C: is mapped to a folder of the test program, so the DOS path in cFrontInput leads
        // to LOBHABIT.DBF inside carpeta. The two must stay in step, or escribeLobHabit would
        // write a file the dialog never opens.
        const QString unidad = test::programFolder() + QStringLiteral("unidadC/");
        carpeta = unidad + QStringLiteral("HOTEL/");
        // A room file left by an earlier test would be listed by a test that expects none.
        QDir(carpeta).removeRecursively();
        Paths::setDriveRoot(u'C', unidad);
        frontInput = cFrontInput;
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        // Runs for every modal dialog, also for those opened from within another one, such as the
        // keypad or a notice raised while the rooms load. Notices are logged as "title|text",
        // other dialogs by their object name.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (auto *c = qobject_cast<frmConsulta *>(&d)) {
                // A dialog opened with no action set is simply closed.
                if (cuerpo)
                    cuerpo(*c);
            } else if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                avisos << d.windowTitle() + u'|' + box->text();
            } else if (n == QLatin1String("frmAviso")) {
                avisos << d.windowTitle() + u'|'
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            } else if (n == QLatin1String("frmNumNew") && !teclas.isEmpty()) {
                // The keypad is typed on only when a test has put digits in teclas; with teclas
                // empty it falls to the last branch, is noted by name and closed.
                auto &k = static_cast<dialogs::frmNumNew &>(d);
                avisos << n;
                for (QChar c : teclas)
                    k.pressKey(c.digitValue());
                // The digits are used once, so a second keypad in the same step would be noted
                // without typing.
                teclas.clear();
                k.bAceptar->press();
            } else {
                avisos << n;
            }
            // The action may already have ended the dialog with OK or Cancel; only one that is
            // still open is rejected, so it does not end twice.
            if (d.isVisible())
                d.reject();
        });
    }

    void TearDown() override
    {
        // The script holds a pointer to this fixture, so it is taken out before anything else is
        // undone.
        Modal::script({});
        Param = parametros;
        lCodigoHotel = codigoHotel;
        cFrontInput = frontInput;
        lActivaConexionFrontSQL = false;
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        CodHotelDesvioPMS.clear();
        DbTest::TearDown();
    }

    // The hotel's rooms in the source of `modo` (the room file or the room cache).
    void habitaciones(Modo modo, const std::vector<Habitacion> &hotel)
    {
        // This parameter is what makes the dialog pick the cache over the file. A test that writes
        // its rooms without this method has to choose the source itself.
        Param.lActivaconexionLobhabitBBDD = modo == Modo::Cache ? 1 : 0;
        if (modo == Modo::Fichero) {
            escribeLobHabit(carpeta, hotel);
            return;
        }
        // Same rule as in the room file: an empty text becomes NULL. It is used for the figures
        // and the alert, while names and services go in as empty text.
        const auto nulo
            = [](const char *v) { return *v ? QVariant(QString::fromUtf8(v)) : QVariant(); };
        for (const Habitacion &r : hotel) {
            // The cache has no deletion mark, so a deleted room is just not inserted.
            if (r.borrada)
                continue;
            // The seventeen values are bound by position and must follow the column list. The
            // dates equal those of the room file, so one expected detail serves both sources.
            auto st = db().exec(
                QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, NOMBRE2, "
                               "NOMBRE3, RESERVA, ENTRADA, SALIDA, SERVICIOS1, SERVICIOS2, "
                               "SERVICIOS3, PAX1, PAX2, PAX3, SALDO, LIMITECRED, ALERTAPMS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { QString::fromUtf8(r.habitacion), QString::fromUtf8(r.estado),
                    QString::fromUtf8(r.nombre1), QString::fromUtf8(r.nombre2),
                    QString::fromUtf8(r.nombre3), r.reserva, QDate(2026, 12, 31), QDate(2027, 1, 1),
                    QString::fromUtf8(r.servicios1), QString::fromUtf8(r.servicios2),
                    QString::fromUtf8(r.servicios3), nulo(r.pax1), nulo(r.pax2), nulo(r.pax3),
                    nulo(r.saldo), nulo(r.limite), nulo(r.alerta) });
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
        }
    }

    // Opens the dialog as `llamador` would, writing into `control`; `cuerpo` acts on it.
    void abre(std::function<void(frmConsulta &)> accion, Form *llamador = nullptr,
        QWidget *control = nullptr)
    {
        // The action has to be in place before the dialog runs, because the script calls it from
        // inside Modal::run. Each call builds a new dialog, so toggles and searches do not carry
        // over from one opening to the next.
        cuerpo = std::move(accion);
        frmConsulta d;
        d.frm = llamador;
        d.oControl = control;
        Modal::run(d);
        // The action usually captures local variables of the test by reference, so it is dropped
        // as soon as the dialog has ended.
        cuerpo = {};
    }

    // The first column of the listed rows, in order.
    static QString lista(const frmConsulta &d)
    {
        // The folio list and the room list name their first column differently. Rows are read by
        // index, so the dialog's current row is not moved, and trimming keeps padding of
        // fixed-width fields out of the comparison.
        const QString campo
            = d.modo() == Modo::SQL ? QStringLiteral("CODFOLIO") : QStringLiteral("HABITACION");
        QStringList r;
        for (int i = 0; i < d.Data1->rowCount(); ++i)
            r << d.Data1->value(i, campo).toString().trimmed();
        return r.join(u',');
    }

    // The values found by SetUp, put back by TearDown.
    TerminalParams parametros;
    // carpeta is the real folder behind C:\HOTEL, ending in a slash; teclas holds the digits to
    // type on the next keypad.
    QString codigoHotel, frontInput, carpeta, teclas;
    // What the script noted, in order of appearance. It grows over all the openings of a test, so
    // a loop that checks it per case clears it first.
    QStringList avisos;
    std::function<void(frmConsulta &)> cuerpo;
};

// Searches by room and by name, and the toggles, in the room file and in the room cache alike:
// the list each step leaves and the faces of the toggles.
TEST_P(Consulta, TheRoomsAreSearchedAndOrderedInTheFileAndTheCache)
{
    // One action, the list it must leave and the texts of the two toggles joined by a slash.
    struct Paso
    {
        const char *que;
        std::function<void(frmConsulta &)> accion;
        const char *lista;
        const char *caras;
    };
    // The steps run on one dialog and build on each other. The load is in text order of the room,
    // hence 1204 before 204. The search for "20" finds both, now ordered by guest: María Gil, then
    // Pedro Ruiz. A name search replaces the room search before it, which is why GIL finds 204
    // right after 77 found nothing. Room 305 is not occupied and never appears; 9001, with
    // reservation 99999999, is the only one left by the first toggle.
    const Paso pasos[] = {
        { "load", [](frmConsulta &) {}, "101,1204,204,402,9001", "NO HABITACION/Ver x Nombre" },
        { "room 20", [](frmConsulta &d) { d.cBuscaHab->setText(QStringLiteral("20")); }, "204,1204",
            "NO HABITACION/Ver x Nombre" },
        { "room 77", [](frmConsulta &d) { d.cBuscaHab->setText(QStringLiteral("77")); }, "",
            "NO HABITACION/Ver x Nombre" },
        { "name GIL", [](frmConsulta &d) { d.cBuscaNom->setText(QStringLiteral("GIL")); }, "204",
            "NO HABITACION/Ver x Nombre" },
        { "name with a quote", [](frmConsulta &d) { d.cBuscaNom->setText(QStringLiteral("o'n")); },
            "402", "NO HABITACION/Ver x Nombre" },
        { "rooms without room", [](frmConsulta &d) { d.SSRibbon1->click(); }, "9001",
            "Ver Todas/Ver x Nombre" },
        { "every room", [](frmConsulta &d) { d.SSRibbon1->click(); }, "101,9001,204,402,1204",
            "NO HABITACION/Ver x Nombre" },
        { "by room", [](frmConsulta &d) { d.SSRibbon2->click(); }, "101,9001,204,402,1204",
            "NO HABITACION/Ver x Hab" },
        { "by name", [](frmConsulta &d) { d.SSRibbon2->click(); }, "101,1204,204,402,9001",
            "NO HABITACION/Ver x Nombre" },
    };
    for (Modo modo : { Modo::Fichero, Modo::Cache }) {
        SCOPED_TRACE(nombreModo(modo));
        // The cache is emptied for each pass, or rooms of an earlier one would be listed twice.
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
        habitaciones(modo, kHotel);
        QString nombre;
        abre([&](frmConsulta &d) {
            EXPECT_EQ(d.modo(), modo);
            EXPECT_EQ(t(d.windowTitle()), "Consulta de Habitaciones Ocupadas");
            for (const Paso &p : pasos) {
                SCOPED_TRACE(p.que);
                p.accion(d);
                EXPECT_EQ(t(lista(d)), p.lista);
                EXPECT_EQ(t(d.SSRibbon1->text() + u'/' + d.SSRibbon2->text()), p.caras);
            }
            nombre = d.cBuscaNom->text(); // a toggle drops the search, not the box's text
        });
        // The text typed in the fifth step is still in the box after four clicks on the toggles,
        // although the list had long gone back to all rooms.
        EXPECT_EQ(t(nombre), "o'n");
        EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    }
}

// Stretched to the terminal's screen, each column grows from its own width: the room number
// shows whole beside the name, and the id does not take the room the number needs.
TEST_P(Consulta, StretchedToEachScreenTheRoomNumberShowsWhole)
{
    // Stretching is switched on here because the fixture turns it off.
    Param.lAjustarPantalla = QStringLiteral("1");
    // The demo's lettering.
    Param.lTamañoNumeros = QStringLiteral("14");
    habitaciones(Modo::Fichero, kHotel);
    // Two sizes with different proportions: 1024 x 768 gives about 1.61 across and 1.62 down, 1920
    // x 1080 about 3.02 and 2.27.
    for (const QSize &tamaño : { QSize(1024, 768), QSize(1920, 1080) }) {
        const QString tam = QStringLiteral("%1x%2").arg(tamaño.width()).arg(tamaño.height());
        SCOPED_TRACE(t(tam));
        setScreenAreaForTests(QRect(QPoint(), tamaño));
        ProporcionAncho = tamaño.width() / 636.0;
        ProporcionAlto = tamaño.height() / 475.0;
        abre([&](frmConsulta &d) {
            // The dialog is shown and the events are run so that the resize has reached the grid
            // before its columns are measured.
            d.show();
            QCoreApplication::processEvents();
            BoundGrid *g = d.dxDBGrid2;
            // Inside the action a fatal assertion leaves only the action, so the screen area and
            // the ratios are still reset below.
            ASSERT_TRUE(g->isVisible());
            const QFontMetrics fm(g->font());
            for (int fila = 0; fila < g->model()->rowCount(); ++fila) {
                const QString hab = g->model()->index(fila, 0).data().toString();
                // The width of the number in the grid's own font, plus 8 pixels of margin, has to
                // fit in the column.
                EXPECT_LE(fm.horizontalAdvance(hab) + 8, g->columnWidth(0)) << t(hab);
            }
            EXPECT_LT(g->columnWidth(0), g->columnWidth(1));
            EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmConsulta-") + tam, tamaño));
        });
    }
    // The screen area and the ratios are globals outside Param, which TearDown does not restore,
    // so they are reset here for the tests that follow.
    setScreenAreaForTests({});
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// A typed "%" or "_" is sought as itself, as the room file's search takes it, in the room cache
// and in the hotel database alike: never as a wildcard.
TEST_P(Consulta, TheWildcardsOfASearchAreSoughtAsThemselves)
{
    struct Paso
    {
        const char *que;
        // A pointer to the dialog's member, so that one table can type into either search box of
        // whichever dialog is open.
        platform::TextField *frmConsulta::*caja;
        const char *texto;
        const char *lista;
    };
    // The two rooms are picked so that a wildcard would show. Taken as patterns, "0_" would also
    // find 1001 and "100%" would also find "Sala 1000", while "%" and "_" would find both rooms;
    // as plain text they find 10_1 or nothing. The backslash stands in neither room, so it must
    // find nothing and raise no notice.
    const Paso pasos[] = {
        { "room 0_", &frmConsulta::cBuscaHab, "0_", "10_1" },
        { "room %", &frmConsulta::cBuscaHab, "%", "" },
        { "room \\", &frmConsulta::cBuscaHab, "\\", "" },
        { "name 100%", &frmConsulta::cBuscaNom, "100%", "10_1" },
        { "name _", &frmConsulta::cBuscaNom, "_", "" },
    };
    // Shared by the three sources, so the same searches and the same expected lists hold for each
    // of them.
    const auto busca = [&](frmConsulta &d) {
        for (const Paso &p : pasos) {
            SCOPED_TRACE(p.que);
            (d.*p.caja)->setText(QString::fromLatin1(p.texto));
            EXPECT_EQ(t(lista(d)), p.lista);
        }
    };
    for (Modo modo : { Modo::Fichero, Modo::Cache }) {
        SCOPED_TRACE(nombreModo(modo));
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
        habitaciones(modo, { { "10_1", "O", "Sala 100%", 21 }, { "1001", "O", "Sala 1000", 22 } });
        abre(busca);
        EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    }
    // The folio source needs PostgreSQL; on another database the test ends with the two room
    // sources checked.
    if (!isPostgres())
        return;
    lActivaConexionFrontSQL = true;
    ASSERT_TRUE(test::InstalaHotelSql(db()).ok());
    // The rows go in without a column list, so the values depend on the column order of the table:
    // hotel, folio code, two guest names, and last the entry and exit dates.
    sql(QStringLiteral(
        "INSERT INTO dbo.folios_kuz VALUES "
        "('1', '10_1', 'Sala 100%', NULL, 501, 'MP', 2, '2026-12-31', '2027-01-01'), "
        "('1', '1001', 'Sala 1000', NULL, 502, 'MP', 2, '2026-12-31', '2027-01-01');"));
    abre([&](frmConsulta &d) {
        EXPECT_EQ(d.modo(), Modo::SQL);
        busca(d);
    });
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// A key-card read: the room is cut from the box's text as the reader frames it (LongHab 4 from
// the second character) and searched; the typed-room search of the same box then follows.
TEST_P(Consulta, AKeyCardReadSearchesTheRoomOfTheFrame)
{
    // The room length of 4 is what the cut in the key handler uses when the rooms come from the
    // file.
    sql(QStringLiteral("INSERT INTO Configuracion (LongHab, ChrInicioCadena, ChrFinCadena) "
                       "VALUES (4, '59', '63');"));
    struct Caso
    {
        Modo modo;
        const char *tarjetaHab;
        const char *antes; // the box's text when the key arrives
        bool tecla; // a key that changes the text (else the key handler alone)
        const char *lista;
        const char *caja;
    };
    // The cut starts at the second character. From ";1204" it gives 1204, one room; from ";20" it
    // gives 20, which 204 and 1204 contain. The bare "1204" loses its first digit and searches
    // 204, so it finds both as well. In the fourth case the key then changes the text to 12045,
    // whose own search finds nothing. With a card reader that second search does not disturb the
    // list.
    const Caso casos[] = {
        { Modo::Fichero, "1", ";1204", true, "1204", ";12045" },
        { Modo::Fichero, "1", ";20", true, "204,1204", ";205" },
        { Modo::Fichero, "0", "1204", false, "204,1204", "1204" },
        { Modo::Fichero, "0", "1204", true, "", "12045" }, // the typed search replaces it
        // The cache has no key-card length: every occupied room, by name.
        { Modo::Cache, "1", ";1204", true, "101,9001,204,402,1204", ";12045" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(nombreModo(c.modo)) + " " + c.tarjetaHab + " " + c.antes);
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
        habitaciones(c.modo, kHotel);
        Param.lTarjetaHab = QString::fromLatin1(c.tarjetaHab);
        QString vista, caja;
        abre([&](frmConsulta &d) {
            d.cBuscaHab->setText(QString::fromLatin1(c.antes));
            // A real key press runs the handler while the box still holds the old text, and the 5
            // is added afterwards; that is why the cut does not contain it. The direct call runs
            // the handler alone and leaves the text as it was.
            if (c.tecla)
                QTest::keyClick(d.cBuscaHab, Qt::Key_5, Qt::NoModifier);
            else
                d.cBuscaHab_KeyPress();
            // List and text are copied out here because the dialog is gone once abre returns.
            vista = lista(d);
            caja = d.cBuscaHab->text();
        });
        EXPECT_EQ(t(vista), c.lista);
        EXPECT_EQ(t(caja), c.caja);
    }
}

// The room box with a key-card reader: "?" alone is emptied and a click opens nothing; with
// typed rooms a click opens the keypad and its code is searched.
TEST_P(Consulta, TheRoomBoxFollowsTheWayRoomsAreRead)
{
    habitaciones(Modo::Cache, kHotel);
    for (const char *tarjeta : { "1", "0" }) {
        SCOPED_TRACE(tarjeta);
        Param.lTarjetaHab = QString::fromLatin1(tarjeta);
        // The second pass must not see notices of the first, and the digits are set again because
        // only the pass that opens a keypad uses them up.
        avisos.clear();
        teclas = QStringLiteral("204");
        QString caja, vista;
        abre([&](frmConsulta &d) {
            d.cBuscaHab->setText(QStringLiteral("?"));
            caja = d.cBuscaHab->text();
            // The box is emptied so that the click starts from no text in both passes.
            d.cBuscaHab->clear();
            QTest::mouseClick(d.cBuscaHab, Qt::LeftButton);
            vista = lista(d);
        });
        if (*tarjeta == '1') {
            EXPECT_EQ(t(caja), "");
            EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
            // With the card reader the click leaves the full list of the load, in room order.
            EXPECT_EQ(t(vista), "101,1204,204,402,9001");
        } else {
            EXPECT_EQ(t(caja), "?");
            EXPECT_EQ(t(avisos.join(u'|')), "frmNumNew");
            // The keypad's 204 is searched like a typed room, so 1204 is found too.
            EXPECT_EQ(t(vista), "204,1204");
        }
    }
}

// The detail of the current row, and the row keys: next stops at the last row, previous goes
// before the first one (no room) and stays there.
TEST_P(Consulta, TheDetailFollowsTheRowKeys)
{
    // The first room fills most parts of the detail; the second has a second service but no first
    // one; the third is not occupied, so the list ends at 102.
    const std::vector<Habitacion> hotel = {
        { "101", "O", "Ana López", 0, "-50", "MP", "SPA", "", "2", "", "1", "", "Eva Sanz", "",
            "VIP" },
        { "102", "O", "Luis Gil", 0, "", "", "SPA", "", "2", "", "", "Juan Gil", "", "150.50" },
        { "103", "L", "Libre", 0, "-20" },
    };
    // The balance of -50 is shown without its sign, the two services are joined by a slash and the
    // persons are the sum of the pax values, 2 + 1 = 3, with the empty one counting as nothing.
    // There is no credit line because the limit is NULL.
    const char *kA = "TOTAL SALDO FIANZA:  50\nPensión Contratada: MP/SPA\nNº Personas = 3\n"
                     "Entrada:31/12/2026  Salida:01/01/2027\nHuesped 3:Eva Sanz\nALERTA: VIP";
    // Without a first service the board line is left out, together with the persons, although SPA
    // and a pax of 2 are there. The credit of 150.50 is shown as 150,5.
    const char *kB = "\nEntrada:31/12/2026  Salida:01/01/2027\nHuesped 2:Juan Gil\n"
                     "Limite Credito: Si       Importe: 150,5";
    const char *kNada = "HABITACIÓN INEXISTENTE...";
    struct Paso
    {
        const char *tecla;
        const char *detalle;
    };
    // The second "next" shows that 102 is the last row. Going back past 101 leaves no current
    // room, a further step back changes nothing, and one step forward lands on 101 again.
    const Paso pasos[] = {
        { "", kA },
        { "next", kB },
        { "next", kB },
        { "previous", kA },
        { "previous", kNada },
        { "previous", kNada },
        { "next", kA },
    };
    // Without this setting the fixture's value of 0 holds, and the deposit line expected for room
    // 101 is not asked for.
    Param.lConsultaSaldoFianza = 1;
    for (Modo modo : { Modo::Fichero, Modo::Cache }) {
        SCOPED_TRACE(nombreModo(modo));
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
        habitaciones(modo, hotel);
        abre([&](frmConsulta &d) {
            for (const Paso &p : pasos) {
                SCOPED_TRACE(p.tecla);
                // The first letter picks the key; the empty text of the first step presses none,
                // so the detail of the load itself is checked.
                if (*p.tecla == 'n')
                    d.bAbajoM->press();
                else if (*p.tecla == 'p')
                    d.bArribaM->press();
                EXPECT_EQ(t(d.txtZoom->caption()), p.detalle);
            }
        });
        // An empty list: no room, and the row keys do nothing.
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
        // For the file this writes a table with its fields and no records; for the cache it
        // inserts nothing and only selects the source.
        habitaciones(modo, {});
        QStringList vacia;
        abre([&](frmConsulta &d) {
            vacia << d.txtZoom->caption();
            d.bAbajoM->press();
            d.bArribaM->press();
            // Row -1 is the place before the first row, where an empty list stays whichever key is
            // pressed.
            vacia << d.txtZoom->caption() << QString::number(d.Data1->currentRow());
        });
        EXPECT_EQ(t(vacia.join(u'|')), "HABITACIÓN INEXISTENTE...|HABITACIÓN INEXISTENTE...|-1");
    }
}

// With the cloud link the credit line tells the cloud's credit flag and the credit available.
TEST_P(Consulta, WithTheCloudLinkTheDetailTellsTheCreditAvailable)
{
    // The cloud link alone is enough to make the dialog read the room cache: the fixture leaves
    // the cache parameter at 0 and this test does not call habitaciones.
    Param.lActivadaConexionPMSCloud = 1;
    // The limit is set against the flag in both rooms to show that it is not used: 201 has credit
    // with a limit of 0, 202 has none with a limit of 80. The amounts shown are the available
    // ones, 2,5 and 0,3, and the label changes with the flag.
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, ENTRADA, SALIDA, "
                       "Tiene_Credito, Credito_disponible, LIMITECRED) VALUES "
                       "('201', 'O', 'Con', '2026-12-31', '2027-01-01', 1, 2.5, 0), "
                       "('202', 'O', 'Sin', '2026-12-31', '2027-01-01', 0, 0.3, 80);"));
    QStringList detalles;
    abre([&](frmConsulta &d) {
        detalles << d.txtZoom->caption();
        d.bAbajoM->press();
        detalles << d.txtZoom->caption();
    });
    EXPECT_EQ(t(detalles.join(u'|')),
        "\nEntrada:31/12/2026  Salida:01/01/2027\nLimite Credito: Si       Importe: 2,5|"
        "\nEntrada:31/12/2026  Salida:01/01/2027\nTiene Credito: No       Importe: 0,3");
}

// OK writes the current row's room into the caller's box, unless the caller is the sales screen;
// an empty list writes the empty text; Cancel and the close box write nothing.
TEST_P(Consulta, OkWritesTheRoomIntoTheCallerExceptFromTheSalesScreen)
{
    struct Caso
    {
        // The window name the caller goes by; "fKUZ" is the one whose box must stay untouched.
        const char *llamador;
        const char *fin;
        bool vacia;
        const char *caja;
    };
    // The action first moves one row down, so OK gives 1204, the second room of the load, and not
    // 101. The empty list replaces the "x" by an empty text.
    const Caso casos[] = {
        { "frmCob2", "ok", false, "1204" },
        { "frmFacts", "ok", false, "1204" },
        { "fKUZ", "ok", false, "x" },
        { "frmCob2", "ok", true, "" },
        { "frmCob2", "cancel", false, "x" },
        { "frmCob2", "close", false, "x" },
    };
    for (Modo modo : { Modo::Fichero, Modo::Cache }) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(nombreModo(modo)) + " " + c.llamador + " " + c.fin
                + (c.vacia ? " empty" : ""));
            sql(QStringLiteral("DELETE FROM PMS_LOBHABIT;"));
            habitaciones(modo, c.vacia ? std::vector<Habitacion> {} : kHotel);
            // Created before the dialog and kept until after it, since the dialog writes into its
            // box while closing.
            Llamador llamador(c.llamador);
            bool cerrada = false;
            abre(
                [&](frmConsulta &d) {
                    d.bAbajoM->press();
                    if (*c.fin == 'o')
                        d.bAceptar2->press();
                    else if (*c.fin == 'c')
                        d.bCancelar2->press();
                    else
                        d.close();
                    // Noted before the script's own reject, so it tells whether the key itself
                    // closed the dialog.
                    cerrada = !d.isVisible();
                },
                &llamador, llamador.txtHab);
            EXPECT_TRUE(cerrada);
            EXPECT_EQ(t(llamador.txtHab->text()), c.caja);
        }
    }
}

// The room file: deleted records are not listed; an unreachable folder or a file without the
// room's fields is told, and the dialog opens empty.
TEST_P(Consulta, TheRoomFileSkipsDeletedRecordsAndTellsWhatItCannotRead)
{
    std::vector<Habitacion> borrada = kHotel;
    // Room 1204, the second of the list, is written and then marked as deleted.
    borrada[1].borrada = true;
    struct Caso
    {
        const char *que;
        // Builds what the case needs on disk, after the folder has been removed.
        std::function<void()> prepara;
        const char *lista;
        const char *avisos;
    };
    const Caso casos[] = {
        { "deleted record", [&] { escribeLobHabit(carpeta, borrada); }, "101,204,402,9001", "" },
        { "no folder", [] {}, "",
            "Consulta de Habitaciones Ocupadas|No se encuentra el fichero de habitaciones en "
            "C:\\HOTEL\\" },
        { "no room field",
            [&] {
                QDir().mkpath(carpeta);
                // The file name is in mixed case, unlike the one in cFrontInput. The expected
                // notice is about the field, so the file has to be found whatever the case of its
                // letters.
                DBFHandle h = DBFCreate(
                    QFile::encodeName(carpeta + QStringLiteral("LobHabit.dbf")).constData());
                DBFAddNativeFieldType(h, "ESTADO", 'C', 1, 0);
                // One record, so that the table is not simply empty and the missing field is the
                // reason for the empty list.
                DBFWriteStringAttribute(h, 0, 0, "O");
                DBFClose(h);
            },
            "",
            "Consulta de Habitaciones Ocupadas|Falta el campo HABITACION en el fichero de "
            "habitaciones" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Each case starts without the folder; otherwise the file of the case before would still
        // be read.
        QDir(carpeta).removeRecursively();
        avisos.clear();
        c.prepara();
        QString vista, detalle;
        abre([&](frmConsulta &d) {
            vista = lista(d);
            detalle = d.txtZoom->caption();
        });
        EXPECT_EQ(t(vista), c.lista);
        EXPECT_EQ(t(avisos.join(u'|')), c.avisos);
        // A room file that could not be read leaves the same detail as an empty list.
        if (!*c.lista) {
            EXPECT_EQ(t(detalle), "HABITACIÓN INEXISTENTE...");
        }
    }
}

// A load that fails on a terminal that checks its network drive connects the drive and, when it
// answers, loads once more.
TEST_P(Consulta, AFailedLoadIsRetriedOnceTheNetworkDriveAnswers)
{
    // Two folders act as drive Z: this one holds a room file, the other has none, so only a
    // connection to the first can make the second load succeed.
    const QString compartida = test::programFolder() + QStringLiteral("compartida/");
    const QString sinRed = test::programFolder() + QStringLiteral("sinred/");
    QDir(compartida).removeRecursively();
    escribeLobHabit(compartida + QStringLiteral("HOTEL/"), kHotel);
    Param.lCompruebaUnidadRed = QStringLiteral("1");
    Param.lUnidadRed = QStringLiteral("Z:");
    cFrontInput = QStringLiteral("Z:\\HOTEL\\LOBHABIT.DBF");
    const QString falta = QStringLiteral("Consulta de Habitaciones Ocupadas|No se encuentra el "
                                         "fichero de habitaciones en Z:\\HOTEL\\");
    struct Caso
    {
        QString recurso;
        QStringList avisos;
        const char *lista;
    };
    // Both cases begin with the notice of the missing folder. When the drive answers, the second
    // load fills the list and adds no notice. When it does not, there is no second notice of the
    // missing folder either, so no further load was told as failed.
    const Caso casos[] = {
        { compartida,
            { falta, QStringLiteral("Unidad de Red Conectada|Se Reintento la conexión Con Éxito") },
            "101,1204,204,402,9001" },
        { sinRed,
            { falta,
                QStringLiteral("Unidad de Red Desconectada|Se Reintento la conexión Sin Éxito") },
            "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(t(c.recurso));
        // Z: goes back to the folder without rooms before each case, because a successful
        // connection changes where the drive leads and the first load has to fail.
        Paths::setDriveRoot(u'Z', sinRed);
        Param.lRecursoCompartido = c.recurso;
        avisos.clear();
        QString vista;
        abre([&](frmConsulta &d) { vista = lista(d); });
        EXPECT_EQ(t(avisos.join(u'|')), t(c.avisos.join(u'|')));
        EXPECT_EQ(t(vista), c.lista);
    }
    // The drive mapping is not among the values TearDown restores, so it is left on the folder
    // without rooms.
    Paths::setDriveRoot(u'Z', sinRed);
}

// The room-list service's failures that its loader leaves to the dialog are told by the load:
// a certificate the client refuses is the privileges notice, anything else the error box; the
// list the service could not replace is shown.
TEST_P(Consulta, TheRoomListServicesFailuresAreToldByTheLoad)
{
    habitaciones(Modo::Cache, kHotel);
    QString antes;
    // The list before the service is switched on is the reference for both failures. It is
    // asserted not to be empty, since two empty lists would be equal without proving anything.
    abre([&](frmConsulta &d) { antes = lista(d); });
    ASSERT_FALSE(antes.isEmpty());
    Param.lActivadaConexionPMSOracle = 1;
    Param.lAuthServicioPMSOracle = QStringLiteral("Token abc");
    Param.lCompruebaUnidadRed = QStringLiteral("0");
    // A server with TLS whose certificate the client does not accept; its answer would be valid,
    // so only the connection can be the cause of the failure.
    test::HttpTestServer seguro { test::HttpTestServer::Tls {} };
    seguro.reply(test::HttpTestServer::answer(200, "[]"));
    test::HttpTestServer ilegible;
    // The status is 200 and the body is not JSON, so the failure comes from reading the answer and
    // not from the service refusing.
    ilegible.reply(test::HttpTestServer::answer(200, "no es json"));
    const struct
    {
        QString url;
        const char *aviso;
    } casos[] = {
        { seguro.url(),
            "Mensaje de error|El usuario no tiene privilegios para consultar clientes de hotel" },
        { ilegible.url(),
            "Consulta de Habitaciones Ocupadas|La respuesta del servicio de habitaciones no se "
            "puede leer" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(t(c.url));
        Param.lURLServicioTakhysGetHabs = c.url + QStringLiteral("/habs");
        avisos.clear();
        QString vista;
        abre([&](frmConsulta &d) { vista = lista(d); });
        EXPECT_EQ(t(avisos.join(u'|')), c.aviso);
        // Neither failure may empty or alter the rooms already in the cache.
        EXPECT_EQ(vista, antes);
    }
    Param.lActivadaConexionPMSOracle = 0;
}

// The hotel database's folio list: searches by folio code and by name, toggles, the detail.
TEST_P(Consulta, TheHotelDatabaseListsTheFoliosOfItsRequest)
{
    // Set before the database is known, because the dialog has to answer in both situations.
    lActivaConexionFrontSQL = true;
    if (!isPostgres()) {
        // No hotel database without PostgreSQL: the notice, and an empty dialog.
        QString vista, detalle;
        Llamador llamador("frmCob2");
        abre(
            [&](frmConsulta &d) {
                vista = lista(d);
                detalle = d.txtZoom->caption();
                d.bAceptar2->press();
            },
            &llamador, llamador.txtHab);
        EXPECT_EQ(t(avisos.join(u'|')),
            "Consulta de Habitaciones Ocupadas|" + t(hotel::kSQLNecesitaPostgreSQL));
        EXPECT_EQ(t(vista), "");
        EXPECT_EQ(t(detalle), "HABITACIÓN INEXISTENTE...");
        // OK on the empty dialog still writes, so the caller's "x" becomes an empty text.
        EXPECT_EQ(t(llamador.txtHab->text()), "");
        return;
    }
    ASSERT_TRUE(test::InstalaHotelSql(db()).ok());
    // Hotel 7 is there to be left out. A7 has a board but no number of persons, and F02 persons
    // but no board, to try the board line with one half missing.
    sql(QStringLiteral(
        "INSERT INTO dbo.folios_kuz VALUES "
        "('1', 'F10', 'Ana López', 'Eva Sanz', 501, 'MP', 2, '2026-12-31', '2027-01-01'), "
        "('1', 'F02', 'Pedro Ruiz', '', 502, '', 1, '2026-12-31', '2027-01-01'), "
        "('1', 'A7', 'María Gil', NULL, 503, 'AD', NULL, '2026-12-31', '2027-01-01'), "
        "('7', 'X1', 'Otro Hotel', NULL, 504, 'PC', 1, '2026-12-31', '2027-01-01');"));
    struct Paso
    {
        const char *que;
        std::function<void(frmConsulta &)> accion;
        const char *lista;
    };
    // Codes sort as text: A7, F02, F10. Searches ignore case. In this source the first toggle
    // turns the order round instead of filtering, and the second changes to the guest's name: Ana
    // López, María Gil, Pedro Ruiz give F10, A7, F02. The clicks also drop the name search, so all
    // three folios are back.
    const Paso pasos[] = {
        { "load", [](frmConsulta &) {}, "A7,F02,F10" },
        { "folio f", [](frmConsulta &d) { d.cBuscaHab->setText(QStringLiteral("f")); }, "F02,F10" },
        { "name gil", [](frmConsulta &d) { d.cBuscaNom->setText(QStringLiteral("gil")); }, "A7" },
        { "a key changes nothing", [](frmConsulta &d) { d.cBuscaHab_KeyPress(); }, "A7" },
        { "descending", [](frmConsulta &d) { d.SSRibbon1->click(); }, "F10,F02,A7" },
        { "ascending", [](frmConsulta &d) { d.SSRibbon1->click(); }, "A7,F02,F10" },
        { "by name", [](frmConsulta &d) { d.SSRibbon2->click(); }, "F10,A7,F02" },
        { "by folio", [](frmConsulta &d) { d.SSRibbon2->click(); }, "A7,F02,F10" },
    };
    QStringList detalles;
    abre([&](frmConsulta &d) {
        EXPECT_EQ(d.modo(), Modo::SQL);
        // The folio list has a grid of its own, and the room grid must be hidden while it is used.
        EXPECT_TRUE(d.DBGrid1->isVisible());
        EXPECT_FALSE(d.dxDBGrid2->isVisible());
        for (const Paso &p : pasos) {
            SCOPED_TRACE(p.que);
            p.accion(d);
            EXPECT_EQ(t(lista(d)), p.lista);
        }
        // The detail is read before each step down, so the three entries follow the last list: A7,
        // F02, F10.
        for (int i = 0; i < 3; ++i) {
            detalles << d.txtZoom->caption();
            d.bAbajoM->press();
        }
        // A search that fails shows its error and leaves the list as it was.
        ASSERT_TRUE(db().exec(QStringLiteral("DROP FUNCTION dbo.fn_tabla_lista_folio_kuz(integer) "
                                             "CASCADE"))
                        .ok());
        // The name search now needs a function that is gone. The notice must appear once; only its
        // title is compared, as the text comes from the database.
        d.cBuscaNom->setText(QStringLiteral("ana"));
        EXPECT_EQ(t(lista(d)), "A7,F02,F10");
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Consulta de Habitaciones Ocupadas|")));
        // The expected notice is taken away so that the check at the end covers everything that
        // happens after it.
        avisos.clear();
    });
    // The board line appears only for F10, which has both a board and persons. A second guest that
    // is NULL or empty gives no line either.
    EXPECT_EQ(t(detalles.join(u'|')),
        "\nEntrada:31/12/2026  Salida:01/01/2027|"
        "\nEntrada:31/12/2026  Salida:01/01/2027|"
        "Pensión Contratada: MP    Nº Personas = 2\nEntrada:31/12/2026  Salida:01/01/2027"
        "\nHuesped 2:Eva Sanz");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// Every way the dialog ends releases the request it made, once; OK hands back the folio code
// (not from the sales screen). A diversion asks the diverted hotel, through the _externo objects
// when its hotel is on an external server.
TEST_P(Consulta, EveryCloseReleasesTheRequestOfTheHotelDatabase)
{
    // On any other database the dialog makes no request, so there is nothing to release.
    if (!isPostgres())
        GTEST_SKIP() << "the hotel database is on PostgreSQL only";
    lActivaConexionFrontSQL = true;
    ASSERT_TRUE(test::InstalaHotelSql(db()).ok());
    sql(QStringLiteral(
        "INSERT INTO dbo.folios_kuz VALUES "
        "('1', 'F10', 'Ana López', '', 501, 'MP', 2, '2026-12-31', '2027-01-01'), "
        "('7', 'X1', 'Otro Hotel', NULL, 504, 'PC', 1, '2026-12-31', '2027-01-01');"));
    struct Caso
    {
        const char *fin;
        const char *llamador;
        bool desvio, servidor;
        const char *lista;
        const char *caja;
        const char *llamadas;
    };
    // The expected calls are joined with a bar, the request with the hotel code it asked for.
    // Because the whole text is compared, a release that is missing or made twice fails the case.
    // Under a diversion the request carries 7 instead of the terminal's own 1 and lists X1.
    const Caso casos[] = {
        { "ok", "frmCob2", false, false, "F10", "F10",
            "sp_lista_folio_kuz 1|sp_delete_lista_folio_kuz" },
        { "ok", "fKUZ", false, false, "F10", "x",
            "sp_lista_folio_kuz 1|sp_delete_lista_folio_kuz" },
        { "cancel", "frmCob2", false, false, "F10", "x",
            "sp_lista_folio_kuz 1|sp_delete_lista_folio_kuz" },
        { "close", "frmCob2", false, false, "F10", "x",
            "sp_lista_folio_kuz 1|sp_delete_lista_folio_kuz" },
        { "ok", "frmCob2", true, false, "X1", "X1",
            "sp_lista_folio_kuz 7|sp_delete_lista_folio_kuz" },
        { "cancel", "frmCob2", true, true, "X1", "x",
            "sp_lista_folio_kuz_externo 7|sp_delete_lista_folio_kuz_externo" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.fin) + " " + c.llamador + (c.desvio ? " diverted" : "")
            + (c.servidor ? " external" : ""));
        // The log of calls is emptied so that each case sees only those of its own dialog.
        sql(QStringLiteral("DELETE FROM dbo.llamadas;"));
        DesvioPMS = c.desvio;
        terminal::DesvioServerPMS = c.servidor;
        CodHotelDesvioPMS = c.desvio ? QStringLiteral("7") : QString();
        Llamador llamador(c.llamador);
        QString vista;
        int peticion = 0;
        abre(
            [&](frmConsulta &d) {
                vista = lista(d);
                // The request number is taken while the dialog is alive; it is needed below to
                // recognise the release and to look for rows left behind.
                peticion = d.IdPeticion;
                if (*c.fin == 'o')
                    d.bAceptar2->press();
                else if (*c.fin == 'c')
                    d.bCancelar2->press();
                else
                    d.close();
            },
            &llamador, llamador.txtHab);
        EXPECT_EQ(t(vista), c.lista);
        EXPECT_EQ(t(llamador.txtHab->text()), c.caja);
        QStringList llamadas;
        for (const auto &l : test::LlamadasHotel(db(), false)) {
            // The hotel code among the arguments tells the request from the release. The request
            // is made for an empty folio code, that is, without a search.
            if (l.args.contains(QStringLiteral("pCODIGOHOT"))) {
                EXPECT_EQ(t(l.args.value(QStringLiteral("pCODFOLIO")).toString()), "");
                llamadas << l.funcion + u' '
                        + l.args.value(QStringLiteral("pCODIGOHOT")).toString();
            } else {
                // The release has to name the very request this dialog made, not just any.
                EXPECT_EQ(l.args.value(QStringLiteral("pID_PETICION")).toInt(), peticion);
                llamadas << l.funcion;
            }
        }
        EXPECT_EQ(t(llamadas.join(u'|')), c.llamadas);
        // Beyond the call being made, no row of that request may be left in the list table.
        auto quedan = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM dbo.lista_folio_kuz WHERE id_peticion = ?"),
            { peticion });
        ASSERT_TRUE(quedan.ok());
        EXPECT_EQ(quedan->toInt(), 0);
    }
}

// On a terminal that stretches its windows the dialog is scaled by the screen's ratios less 0.2,
// once: a resize of the shown dialog, or the next opening, does not scale it again.
TEST_P(Consulta, AStretchedDialogIsScaledOnce)
{
    const auto ancho = ProporcionAncho, alto = ProporcionAlto;
    // Less 0.2 these give factors of 1.0 across and 1.5 down: the width must stay as designed
    // while the height grows by half, so a mix-up of the two would show.
    ProporcionAncho = 1.2;
    ProporcionAlto = 1.7;
    Param.lAjustarPantalla = QStringLiteral("1");
    habitaciones(Modo::Cache, kHotel);
    // Without a lettering size of its own the terminal letters the stretched dialog at 7
    // points, the setting's default, not at 1.
    Param.lTamañoNumeros.clear();
    struct Vista
    {
        // The measures taken from one opening: the dialog, one of its boxes, the first two columns
        // and the size of the lettering.
        QSize dialogo;
        QRect caja;
        int columna0 = 0, columna1 = 0;
        int puntos = 0;
    };
    std::vector<Vista> vistas;
    // The second opening shows whether the first one left any scaling behind.
    for (int vez = 0; vez < 2; ++vez)
        abre([&](frmConsulta &d) {
            // The dialog is made larger and then brought back to the same size, with the events
            // run each time. If a resize scaled the controls again, the box and the columns would
            // no longer match.
            d.resize(d.width() + 40, d.height() + 30);
            QCoreApplication::processEvents();
            d.resize(d.width() - 40, d.height() - 30);
            QCoreApplication::processEvents();
            vistas.push_back({ d.size(), d.cBuscaHab->geometry(), d.dxDBGrid2->columnWidth(0),
                d.dxDBGrid2->columnWidth(1), d.cBuscaHab->font().pointSize() });
        });
    // Restored before the first assertion that can end the test, so a failure does not leave the
    // ratios to the tests that follow.
    ProporcionAncho = ancho;
    ProporcionAlto = alto;
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].puntos, 7);
    // A dialog that is never run keeps its designed measures, which are the base for the expected
    // ones.
    frmConsulta diseno;
    EXPECT_EQ(
        vistas[0].dialogo, QSize(qRound(diseno.width() * 1.0), qRound(diseno.height() * 1.5)));
    EXPECT_EQ(vistas[0].caja,
        QRect(qRound(diseno.cBuscaHab->x() * 1.0), qRound(diseno.cBuscaHab->y() * 1.5),
            qRound(diseno.cBuscaHab->width() * 1.0), qRound(diseno.cBuscaHab->height() * 1.5)));
    // The columns grow with the window across (a ratio of 1.0 here) from their own widths.
    EXPECT_EQ(vistas[0].columna0, diseno.dxDBGrid2->column(0).width);
    EXPECT_EQ(vistas[0].columna1, diseno.dxDBGrid2->column(1).width);
    // Equal measures in both openings mean that the scaling starts from the design each time and
    // does not add up.
    EXPECT_EQ(vistas[1].dialogo, vistas[0].dialogo);
    EXPECT_EQ(vistas[1].caja, vistas[0].caja);
}

// Opened inside the caller's transaction, a hotel call that fails leaves that transaction usable.
TEST_P(Consulta, AFailingHotelCallLeavesTheCallersTransactionUsable)
{
    if (!isPostgres())
        GTEST_SKIP() << "the hotel database is on PostgreSQL only";
    lActivaConexionFrontSQL = true;
    ASSERT_TRUE(test::InstalaHotelSql(db()).ok());
    // The function is dropped before the transaction begins, so the only failure inside the
    // transaction is the dialog's own call.
    sql(QStringLiteral("DROP FUNCTION dbo.fn_tabla_lista_folio_kuz(integer);"));
    Transaction tx(ConexionBD());
    ASSERT_TRUE(tx.active());
    abre([](frmConsulta &d) { d.bCancelar2->press(); });
    ASSERT_EQ(avisos.size(), 1);
    // In PostgreSQL a failed statement blocks its transaction until it is rolled back, at least to
    // a savepoint. This query can succeed only if the dialog kept its failure apart from the
    // caller's work.
    auto sigue = ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM PMS_LOBHABIT"));
    EXPECT_TRUE(sigue.ok()) << sigue.error().toStdString();
    EXPECT_TRUE(tx.commit().ok());
    QStringList llamadas;
    for (const auto &l : test::LlamadasHotel(db(), false))
        llamadas << l.funcion;
    // The request was made before the list failed, so closing must release it all the same.
    EXPECT_EQ(t(llamadas.join(u'|')), "sp_lista_folio_kuz|sp_delete_lista_folio_kuz");
}

// The dialog as the terminal's screen shows it, with rooms listed.
TEST_P(Consulta, Screenshot)
{
    Param.lConsultaSaldoFianza = 1;
    std::vector<Habitacion> hotel = kHotel;
    // Room 101 gets a balance, services, persons, further guests and an alert, so the picture
    // shows a detail with most of its lines.
    hotel[0] = { "101", "O", "Ana López", 11, "-50", "MP", "SPA", "", "2", "", "1", "Luis López",
        "Eva Sanz", "", "Cliente VIP" };
    habitaciones(Modo::Cache, hotel);
    abre([&](frmConsulta &d) {
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmConsulta")));
    });
    // Stretched to a 1920 x 1080 screen, as the terminal's screen ratios ask.
    const auto ancho = ProporcionAncho, alto = ProporcionAlto;
    // The ratios are 1.875 across and about 1.41 down, taken against a screen of 1024 x 768.
    ProporcionAncho = 1920.0 / 1024;
    ProporcionAlto = 1080.0 / 768;
    Param.lAjustarPantalla = QStringLiteral("1");
    abre([&](frmConsulta &d) {
        EXPECT_TRUE(
            test::guardaEnPantalla(d, QStringLiteral("frmConsulta-1920"), QSize(1920, 1080)));
    });
    // Put back by hand, since the fixture saves Param but not the ratios.
    ProporcionAncho = ancho;
    ProporcionAlto = alto;
}

// Parameterised tests run only through an instantiation, so without this line none of the cases
// above would be executed.
KUZ_INSTANTIATE_DB_TEST(Consulta);

// The charging window's room-consultation key opens the dialog, whose OK writes the room into
// the row being edited.
class ConsultaDesdeCobro : public test::CobroTest
{
};

// Runs the real path between the two windows, with the charging window in place of the Llamador
// used above. One script serves both, as the second dialog opens while the first is still being
// handled.
TEST_P(ConsultaDesdeCobro, TheRoomKeyOfTheChargingWindowOpensTheDialog)
{
    // This fixture is not Consulta, so the test saves and restores the parameters itself.
    const TerminalParams antes = Param;
    // The features behind these settings are all set to "0" in one go, so that none of them
    // depends on what an earlier test left.
    for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
             &Param.lImporteDonativo, &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab,
             &Param.lTarjetaSalto, &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2,
             &Param.lFenko, &Param.lAjustarPantalla, &Param.lLimiteCredito })
        *p = QStringLiteral("0");
    Param.lActivadoOfertasPromocion = 0;
    Param.lActivaconexionLobhabitBBDD = 1;
    Param.lActivadaConexionPMSCloud = 0;
    Param.lActivadaConexionBlancoCloud = 0;
    lActivaConexionFrontSQL = false;
    // Room 807 comes first by number but second by guest, Ana Sanz being before Luis Gil. The 807
    // expected below therefore also shows that the dialog opens in room order.
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1) VALUES "
                       "('807', 'O', 'Luis Gil'), ('905', 'O', 'Ana Sanz');"));
    linea(1, 1, "10,00");
    // The charging window opens its dialogs by registered name, so this has to come before the key
    // is pressed.
    charging::registraConsulta();
    QStringList dialogos;
    QString habitacion, fila;
    Modal::script([&](QDialog &d) {
        dialogos << d.objectName();
        if (auto *v = qobject_cast<frmCob2 *>(&d)) {
            v->bPago(2)->press();
            // The press returns only when the room dialog has ended: the script is entered again
            // for frmConsulta, presses OK there and comes back. The box and the row can be read
            // right after it.
            v->bConHab->press();
            habitacion = v->txtHab(0)->text();
            // The room has to reach the data of the row as well as the box on the screen.
            fila = v->desglose.filas[0].habitacion;
        } else if (auto *c = qobject_cast<frmConsulta *>(&d)) {
            // OK on the row where the dialog opened; it closes the dialog, so the reject below is
            // not needed.
            c->bAceptar2->press();
            return;
        }
        if (d.isVisible())
            d.reject();
    });
    frmCob2 v;
    v.contexto = contexto(1);
    v.contexto.camarero = 1;
    QLineEdit teclado;
    v.tecladoVentas = &teclado;
    Modal::run(v);
    // The script refers to local variables of this test, so it is removed before they go.
    Modal::script({});
    // The registration outlives the window, so it is replaced by an empty one for the tests that
    // follow.
    frmCob2::registraDialogo(QStringLiteral("frmConsulta"), {});
    Param = antes;
    EXPECT_EQ(t(habitacion), "807");
    EXPECT_EQ(t(fila), "807");
    // Only the first two names are compared, so the charging window may raise further dialogs
    // while it closes. The length is asserted first because mid would just give a shorter list.
    ASSERT_GE(dialogos.size(), 2);
    EXPECT_EQ(t(dialogos.mid(0, 2)), t(QStringList { "frmCob2", "frmConsulta" }));
}

KUZ_INSTANTIATE_DB_TEST(ConsultaDesdeCobro);

} // namespace pruebas_consulta
