// The replay of queued postings through the hotel database's procedures, against stand-ins that
// record every call in a table of the same database: the order of the run, what each posting
// sends, the marking of the row it posted and of no other, refusals, failures and time-outs
// that leave the row pending with no call left behind, rows of other dates, and terminals
// replaying at once (child processes with their own connections).
#include "HotelFixture.h"

#include "hotel/CargosPendientes.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using hotel::EstadoPendiente;
using platform::Db;
using test::esperaArgs;

namespace cargos_pendientes_tests {

// A queued row as the queue writes it.
struct Cola
{
    int dpto = 1;
    const char *turno = "Mañana";
    int ticket = 41;
    QDate fecha { 2026, 3, 14 };
    const char *precio = "20";
    const char *comida = "12";
    const char *bebida = "8";
    int pax = 2;
    int cantidad = 1;
    QVariant hotel = QStringLiteral("1"); // Null: queued before rows kept their hotel
    QVariant externo = 0;
    int procesarSQL = 1;
};

qint64 encola(Db &db, const Cola &c)
{
    auto id = db.insertReturning(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Reserva, "
                       "Pax, Fecha, Hora, Precio, Comida, Bebida, Otros, FechaCargo, "
                       "MotivoAnula, Moneda, Tips, Concepto, Motivo, Cantidad, ProcesarSQL, "
                       "Codigohot, DesvioServerPMS) VALUES (?, ?, ?, '807', 0, ?, ?, ?, ?, ?, "
                       "?, 0, ?, '', 'EUR', 0, 'RESM', '', ?, ?, ?, ?) RETURNING ID"),
        { c.dpto, QString::fromUtf8(c.turno), c.ticket, c.pax, c.fecha, QTime(12, 0),
            test::eur(c.precio).toVariant(), test::eur(c.comida).toVariant(),
            test::eur(c.bebida).toVariant(), c.fecha, c.cantidad, c.procesarSQL, c.hotel,
            c.externo });
    EXPECT_TRUE(id.ok()) << id.error().toStdString();
    return id.ok() ? id->toLongLong() : 0;
}

class CargosPendientes : public test::HotelSqlTest
{
protected:
    void SetUp() override
    {
        test::HotelSqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lActivaConexionFrontSQL = false;
        test::respondeDialogos(m_dialogos, m_respuestas);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        test::HotelSqlTest::TearDown();
    }

    // "Procesado|CodFolio|Id_Folio_Item" of a row.
    std::string marca(qint64 id)
    {
        auto r = db().first(QStringLiteral("SELECT Procesado, CodFolio, Id_Folio_Item "
                                           "FROM OperacionesCargosFront WHERE ID = ?"),
            { id });
        EXPECT_TRUE(r.ok() && r->has_value());
        if (!r.ok() || !r->has_value())
            return {};
        const QSqlRecord &f = **r;
        return QStringLiteral("%1|%2|%3")
            .arg(f.value(0).toInt())
            .arg(f.value(1).toInt())
            .arg(f.value(2).toInt())
            .toStdString();
    }
    // The ticket numbers of the posting calls, in order.
    std::vector<int> tickets()
    {
        std::vector<int> out;
        for (const auto &l : test::LlamadasHotel(db()))
            out.push_back(l.args.value(QStringLiteral("pNUMTICKET")).toInt());
        return out;
    }
    // On SQLite the run refuses and every queued row stays pending: true there.
    bool refusaEnSQLite()
    {
        if (isPostgres())
            return false;
        auto antes = hotel::CuentaCargosPendientes(db());
        auto r = hotel::CargaCargosPendientes(db());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), hotel::kSQLNecesitaPostgreSQL);
        auto despues = hotel::CuentaCargosPendientes(db());
        EXPECT_TRUE(antes.ok() && despues.ok() && *antes == *despues && *antes > 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                        "WHERE Procesado <> 0 OR Id_Folio_Item <> 0")),
            0);
        return true;
    }
    hotel::ResultadoReplay replay()
    {
        auto r = hotel::CargaCargosPendientes(db());
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? *r : hotel::ResultadoReplay {};
    }

    QStringList m_dialogos;
    QList<bool> m_respuestas;
};

} // namespace cargos_pendientes_tests

using namespace cargos_pendientes_tests;

// Tickets 12, 10 and 11 of the business date post in ticket order; a row of the day before is
// offered afterwards and, declined, stays pending; a second run posts nothing.
TEST_P(CargosPendientes, TheDaysRowsPostInTicketOrderAndOnce)
{
    Cola c;
    std::map<int, qint64> id;
    for (int t : { 12, 10, 11 }) {
        c.ticket = t;
        id[t] = encola(db(), c);
    }
    c.ticket = 9;
    c.fecha = QDate(2026, 3, 13);
    const qint64 ayer = encola(db(), c);
    if (!isPostgres()) {
        auto r = hotel::CargaCargosPendientes(db());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), hotel::kSQLNecesitaPostgreSQL);
        EXPECT_EQ(marca(id[10]), "0|0|0");
        return;
    }
    m_respuestas = { false };
    const hotel::ResultadoReplay r = replay();
    EXPECT_EQ(r.cargados, 3);
    EXPECT_EQ(r.pendientes, 0);
    EXPECT_EQ(r.otrosDias, 1);
    EXPECT_EQ(tickets(), (std::vector<int> { 10, 11, 12 }));
    EXPECT_EQ(m_dialogos,
        QStringList { QStringLiteral(
            "MODO OFFLINE: Hay 1 cargos pendientes de otros días. ¿Desea cargarlos también?") });
    EXPECT_EQ(marca(id[10]), "1|500|1001");
    EXPECT_EQ(marca(id[11]), "1|500|1002");
    EXPECT_EQ(marca(id[12]), "1|500|1003");
    EXPECT_EQ(marca(ayer), "0|0|0");

    m_dialogos.clear();
    m_respuestas = { false };
    const hotel::ResultadoReplay otra = replay();
    EXPECT_EQ(otra.cargados, 0);
    EXPECT_EQ(tickets().size(), 3u);
}

// What one row sends and how it ends: the amounts as stored with the quantity's sign, the
// calendar date, user 99, the row's own department's VAT-included flag and its VAT percent,
// the row's hotel; refusals leave the row pending with their notice.
TEST_P(CargosPendientes, EveryEdgeOfAReplayedRow)
{
    encola(db(), Cola {});
    if (refusaEnSQLite())
        return;
    sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
    struct Caso
    {
        const char *nombre;
        Cola cola;
        const char *prepara; // SQL
        std::vector<test::Esperado> args; // of the one call; none expected when empty
        std::string marca;
        const char *aviso;
    };
    Cola refund;
    refund.cantidad = -1;
    refund.pax = -2;
    Cola propina;
    propina.precio = "2.50";
    propina.comida = "0";
    propina.bebida = "0";
    Cola unidades;
    unidades.precio = "2.50";
    unidades.comida = "2.50";
    unidades.bebida = "0";
    unidades.cantidad = 3;
    Cola externo;
    externo.hotel = QStringLiteral("7");
    externo.externo = 1;
    Cola otroHotel;
    otroHotel.hotel = QStringLiteral("7");
    Cola antiguo;
    antiguo.hotel = QVariant();
    antiguo.externo = QVariant();
    Cola bar;
    bar.dpto = 2;
    Cola centimo;
    centimo.comida = "12";
    centimo.bebida = "7.99";
    const Caso casos[] = {
        { "a payment", Cola {}, "",
            { { "pID_FOLIO", 500 }, { "pCODIGOHOT", "1" }, { "pCODIGOCP", "RESM" },
                { "pCANTIDAD", 1 }, { "pIMPORTE", 20 }, { "pPORCTAX", 10 },
                { "pIMPINCLUIDO", false }, { "pMONEDA", "EUR" }, { "pPAX", 2 },
                { "pFECHA_VISUAL", "2026-03-15" }, { "pFECHA_CARGOAUT", "2026-03-15" },
                { "pFECHA_HOTEL_CARGO", "2026-03-15" }, { "pID_DEPARTAMENTO", 1 },
                { "pCODUSUARIO", "99" }, { "pID_USUARIO", 99 }, { "pNUMTICKET", 41 },
                { "pCODIGOCP_COMIDA", "RCOM" }, { "pIMPORTE_COMIDA", 12 },
                { "pIMPUESTO_COMIDA", 10 }, { "pCODIGOCP_BEBIDA", "RBEB" },
                { "pIMPORTE_BEBIDA", 8 }, { "pIMPUESTO_BEBIDA", 10 }, { "pCODIGOCP_OTROS", "" },
                { "pIMPORTE_OTROS", 0 }, { "pIMPUESTO_OTROS", 10 } },
            "1|500|1001", "" },
        { "a refund goes as -1 with its amounts as stored", refund, "",
            { { "pCANTIDAD", -1 }, { "pIMPORTE", 20 }, { "pIMPORTE_COMIDA", 12 },
                { "pIMPORTE_BEBIDA", 8 }, { "pPAX", -2 } },
            "1|500|1001", "" },
        { "a tips row goes under the shift's concept", propina, "",
            { { "pCODIGOCP", "RESM" }, { "pIMPORTE", 2.5 }, { "pCODIGOCP_COMIDA", "" },
                { "pIMPORTE_COMIDA", 0 }, { "pCODIGOCP_BEBIDA", "" }, { "pIMPORTE_BEBIDA", 0 } },
            "1|500|1001", "" },
        { "a table's share keeps its units", unidades, "",
            { { "pCANTIDAD", 3 }, { "pIMPORTE", 2.5 }, { "pIMPORTE_COMIDA", 2.5 } }, "1|500|1001",
            "" },
        { "a cent short goes to the drink", centimo, "", { { "pIMPORTE_BEBIDA", 8 } }, "1|500|1001",
            "" },
        { "prices without VAT send the percent", Cola {},
            "UPDATE Departamentos SET IdCodIVA = 0 WHERE IdDepartamento = 1",
            { { "pPORCTAX", 10 }, { "pIMPUESTO_COMIDA", 10 }, { "pIMPUESTO_BEBIDA", 10 },
                { "pIMPUESTO_OTROS", 10 } },
            "1|500|1001", "" },
        { "the row's department sends with VAT included", bar,
            "UPDATE Departamentos SET EnviaFrontIvaInc = 1, MonedaDestino = 'USD' "
            "WHERE IdDepartamento = 2",
            { { "pIMPINCLUIDO", true }, { "pMONEDA", "USD" }, { "pCODIGOCP", "BARM" },
                { "pID_DEPARTAMENTO", 2 } },
            "1|500|1001", "" },
        { "the row's hotel on an external server", externo, "", { { "pCODIGOHOT", "7" } },
            "1|500|1001", "" },
        { "the row's hotel on this server", otroHotel, "", { { "pCODIGOHOT", "7" } }, "1|500|1001",
            "" },
        { "a row queued before rows kept their hotel", antiguo, "", { { "pCODIGOHOT", "1" } },
            "1|500|1001", "" },
        { "no VAT", Cola {}, "UPDATE Departamentos SET IVA = 0 WHERE IdDepartamento = 1", {},
            "0|0|0",
            "Error cargando a Front: El tipo de Iva : 0% no es correcto. Revise la "
            "configuración" },
        { "no folio", Cola {}, "UPDATE dbo.guion SET valor = '0' WHERE clave = 'folio'", {},
            "0|0|0", "Error cargando a Front: No se ha realizado el Cargo a Front al Folio 0" },
        { "no concept", Cola {},
            "UPDATE Departamentos SET Codigo_FrontM = '' WHERE IdDepartamento = 1", {}, "0|0|0",
            "Error cargando a Front: Concepto Produccion no configurado" },
        { "no item", Cola {}, "INSERT INTO dbo.respuestas (valor) VALUES ('0')",
            { { "pNUMTICKET", 41 } }, "0|0|0", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront; DELETE FROM dbo.llamadas; "
                           "DELETE FROM dbo.respuestas; UPDATE dbo.guion SET valor = '500' "
                           "WHERE clave = 'folio'; UPDATE Departamentos SET IdCodIVA = 1, "
                           "IVA = 10, EnviaFrontIvaInc = 0, MonedaDestino = NULL, "
                           "Codigo_FrontM = CASE IdDepartamento WHEN 1 THEN 'RESM' ELSE 'BARM' "
                           "END"));
        if (*c.prepara)
            sql(QString::fromUtf8(c.prepara));
        const qint64 id = encola(db(), c.cola);
        m_dialogos.clear();
        replay();
        const auto llamadas = test::LlamadasHotel(db());
        if (c.args.empty() || c.marca == "0|0|0") {
            // Rolled back with the row: nothing of the refused posting is left.
            EXPECT_TRUE(llamadas.empty());
        } else {
            ASSERT_EQ(llamadas.size(), 1u);
            EXPECT_EQ(llamadas[0].funcion.toStdString(),
                c.cola.externo.toInt() ? "sp_folio_cargo_externo" : "sp_folio_cargo");
            for (const auto &e : c.args)
                esperaArgs(llamadas[0].args, { e });
        }
        EXPECT_EQ(marca(id), c.marca);
        EXPECT_EQ(m_dialogos.join(u'\n').toStdString(), c.aviso);
    }
}

// The VAT-included flag is each row's department's, not the first row's of the run.
TEST_P(CargosPendientes, EachRowTakesItsOwnDepartmentsFlag)
{
    sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = 1 WHERE IdDepartamento = 1;"
                       "UPDATE Departamentos SET EnviaFrontIvaInc = 0 WHERE IdDepartamento = 2"));
    Cola c;
    c.ticket = 1;
    encola(db(), c);
    c.dpto = 2;
    c.ticket = 2;
    encola(db(), c);
    if (refusaEnSQLite())
        return;
    replay();
    const auto llamadas = test::LlamadasHotel(db());
    ASSERT_EQ(llamadas.size(), 2u);
    esperaArgs(llamadas[0].args, { { "pID_DEPARTAMENTO", 1 }, { "pIMPINCLUIDO", true } });
    esperaArgs(llamadas[1].args, { { "pID_DEPARTAMENTO", 2 }, { "pIMPINCLUIDO", false } });
}

// A posting marks its own row only: two delivery notes of ticket 0 each keep the item of their
// own posting; a row of another date and a row of the posting log that is not queued, of the
// same department and ticket, are left as they were.
TEST_P(CargosPendientes, APostingMarksItsOwnRowOnly)
{
    Cola c;
    c.ticket = 0;
    const qint64 primero = encola(db(), c);
    const qint64 segundo = encola(db(), c);
    Cola ayer = c;
    ayer.fecha = QDate(2026, 3, 13);
    const qint64 deAyer = encola(db(), ayer);
    Cola enviado = c;
    enviado.procesarSQL = 0;
    const qint64 log = encola(db(), enviado);
    if (refusaEnSQLite())
        return;
    sql(QStringLiteral("UPDATE OperacionesCargosFront SET CodFolio = 77, Id_Folio_Item = 7 "
                       "WHERE ProcesarSQL = 0"));
    m_respuestas = { false };
    replay();
    EXPECT_EQ(tickets(), (std::vector<int> { 0, 0 }));
    EXPECT_EQ(marca(primero), "1|500|1001");
    EXPECT_EQ(marca(segundo), "1|500|1002");
    EXPECT_EQ(marca(deAyer), "0|0|0");
    EXPECT_EQ(marca(log), "0|77|7");
}

// A failing procedure, one past the hotel's time-out and a mark that cannot be written each
// roll their row back with the call it made; the others post. Each row appears once in the
// committed call table, however many runs it takes.
TEST_P(CargosPendientes, FailuresLeaveNoCallBehind)
{
    Cola c;
    c.ticket = 11; // RESM: the procedure fails
    const qint64 falla = encola(db(), c);
    c.ticket = 12;
    c.turno = "Tarde"; // REST: past the time-out
    const qint64 tarda = encola(db(), c);
    c.ticket = 13;
    c.dpto = 2;
    c.turno = "Mañana"; // BARM: the mark fails
    const qint64 sinMarca = encola(db(), c);
    c.ticket = 14;
    c.turno = "Tarde"; // BART: posts
    const qint64 bien = encola(db(), c);

    if (refusaEnSQLite())
        return;
    test::writeIni("[Orbanza]\r\n[Hotel]\r\nTiempoMaximo=1\r\n");
    // Each row its own concept, so each its own folio and scripted answer.
    sql(QStringLiteral(
        "INSERT INTO dbo.guion (clave, valor) VALUES ('folio:RESM', '501'), ('folio:REST', '502'),"
        " ('folio:BARM', '503'), ('folio:BART', '504');"
        "INSERT INTO dbo.respuestas (valor, folio) VALUES ('error:folio cerrado', 501), "
        "('sleep:5', 502);"
        "CREATE FUNCTION falla_marca() RETURNS trigger AS $$ BEGIN "
        "IF NEW.Id_Folio_Item <> OLD.Id_Folio_Item AND NEW.Ticket = 13 THEN "
        "RAISE EXCEPTION 'marca rota'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER falla_marca BEFORE UPDATE ON OperacionesCargosFront "
        "FOR EACH ROW EXECUTE FUNCTION falla_marca()"));
    const hotel::ResultadoReplay r = replay();
    EXPECT_EQ(r.cargados, 1);
    EXPECT_EQ(r.pendientes, 3);
    EXPECT_EQ(tickets(), std::vector<int> { 14 });
    EXPECT_EQ(marca(falla), "0|0|0");
    EXPECT_EQ(marca(tarda), "0|0|0");
    EXPECT_EQ(marca(sinMarca), "0|0|0");
    EXPECT_EQ(marca(bien), "1|504|1001");
    ASSERT_EQ(m_dialogos.size(), 3);
    EXPECT_EQ(m_dialogos[0],
        QStringLiteral("Error cargando a Front: No se ha podido cargar en el Front Office: folio "
                       "cerrado"));
    EXPECT_EQ(m_dialogos[1],
        QStringLiteral("Error cargando a Front: No se ha podido cargar en el Front Office: el "
                       "hotel no ha contestado en 1 s"));
    EXPECT_TRUE(m_dialogos[2].contains(QStringLiteral("marca rota")))
        << m_dialogos[2].toStdString();

    // The hotel answers again: the three post, once each, and a further run posts nothing.
    sql(QStringLiteral("DELETE FROM dbo.respuestas; DROP TRIGGER falla_marca "
                       "ON OperacionesCargosFront"));
    m_dialogos.clear();
    EXPECT_EQ(replay().cargados, 3);
    EXPECT_EQ(replay().cargados, 0);
    EXPECT_EQ(tickets(), (std::vector<int> { 14, 11, 12, 13 }));
    EXPECT_TRUE(m_dialogos.isEmpty()) << m_dialogos.join(u'\n').toStdString();
}

// Rows of other dates: offered after the day's, with their count; accepted, they post oldest
// first; without the hotel's date nothing posts and nothing is asked.
TEST_P(CargosPendientes, RowsOfOtherDatesPostOldestFirstWhenAccepted)
{
    Cola c;
    c.ticket = 9;
    encola(db(), c);
    c.ticket = 3;
    c.fecha = QDate(2026, 3, 13);
    encola(db(), c);
    c.ticket = 5;
    c.fecha = QDate(2026, 3, 12);
    encola(db(), c);
    c.ticket = 1;
    c.fecha = QDate(2026, 3, 13);
    encola(db(), c);

    if (refusaEnSQLite())
        return;
    ASSERT_TRUE(test::GuionFechaHotel(db(), {}).ok());
    hotel::ResultadoReplay r = replay();
    EXPECT_EQ(r.cargados, 0);
    EXPECT_EQ(r.otrosDias, 4);
    EXPECT_TRUE(m_dialogos.isEmpty());
    EXPECT_TRUE(tickets().empty());

    ASSERT_TRUE(test::GuionFechaHotel(db(), QDate(2026, 3, 14)).ok());
    m_respuestas = { true };
    r = replay();
    EXPECT_EQ(m_dialogos,
        QStringList { QStringLiteral(
            "MODO OFFLINE: Hay 3 cargos pendientes de otros días. ¿Desea cargarlos también?") });
    EXPECT_EQ(r.cargados, 4);
    EXPECT_EQ(r.otrosDias, 0);
    EXPECT_EQ(tickets(), (std::vector<int> { 9, 5, 1, 3 }));
}

// Without the hotel's procedures the run refuses before touching a row.
TEST_P(CargosPendientes, WithoutTheHotelsProceduresTheRowsStayPending)
{
    const qint64 id = encola(db(), Cola {});
    if (isPostgres())
        sql(QStringLiteral("DROP SCHEMA dbo CASCADE"));
    auto r = hotel::CargaCargosPendientes(db());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), hotel::kSQLNecesitaPostgreSQL);
    EXPECT_EQ(marca(id), "0|0|0");
    auto n = hotel::CuentaCargosPendientes(db());
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 1);
}

// ---- Two terminals replaying at once ----

namespace {

const QString kFiltroReplayHijo = QStringLiteral("--gtest_filter=CargosPendientesHijo.Entrada");
constexpr int kFilasReplayCarrera = 120;

} // namespace

// A child's part: waits for the start, replays, and writes what it posted.
TEST(CargosPendientesHijo, Entrada)
{
    if (qgetenv("KUZ_REPLAY_PAPEL").isEmpty())
        return;
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    lCodigoHotel = QStringLiteral("1");
    cMonedaDpto = QStringLiteral("EUR");
    QStringList dialogos;
    QList<bool> respuestas;
    test::respondeDialogos(dialogos, respuestas);
    const QString salida = qEnvironmentVariable("KUZ_REPLAY_INFORME");
    test::avisaPadre('l');
    while (!QFile::exists(qEnvironmentVariable("KUZ_REPLAY_SALIDA")))
        QThread::msleep(1);
    auto r = hotel::CargaCargosPendientes(ConexionBD());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(r->cargados) + '\n' + dialogos.join(u'\n').toUtf8());
    platform::Modal::script({});
    ConexionBD().close();
}

TEST_P(CargosPendientes, ReplayRace)
{
    Cola c;
    for (int i = 1; i <= kFilasReplayCarrera; ++i) {
        c.ticket = i;
        encola(db(), c);
    }
    if (refusaEnSQLite())
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString salida = dir.filePath(QStringLiteral("salida"));
    std::vector<std::unique_ptr<test::ProcesoHijo>> terminales;
    for (int k = 0; k < 2; ++k) {
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_REPLAY_PAPEL"), QByteArray("terminal"));
        v.emplaceBack(QByteArray("KUZ_REPLAY_SALIDA"), salida.toUtf8());
        v.emplaceBack(
            QByteArray("KUZ_REPLAY_INFORME"), dir.filePath(QStringLiteral("t%1").arg(k)).toUtf8());
        terminales.push_back(std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroReplayHijo, QStringLiteral("--gtest_brief=1") }, v));
        ASSERT_TRUE(terminales.back()->iniciado());
    }
    for (auto &t : terminales)
        ASSERT_EQ(t->esperaAviso(60000), 'l');
    QFile(salida).open(QIODevice::WriteOnly);
    int cargados = 0;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(terminales[size_t(k)]->espera(), 0);
        QFile f(dir.filePath(QStringLiteral("t%1").arg(k)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lineas = f.readAll().split('\n');
        cargados += lineas.value(0).toInt();
        EXPECT_EQ(lineas.size(), 2) << "notices: " << lineas.mid(1).join('\n').toStdString();
    }
    EXPECT_EQ(cargados, kFilasReplayCarrera);
    std::vector<int> porTicket = tickets();
    std::sort(porTicket.begin(), porTicket.end());
    std::vector<int> esperados;
    for (int i = 1; i <= kFilasReplayCarrera; ++i)
        esperados.push_back(i);
    EXPECT_EQ(porTicket, esperados);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                    "WHERE Procesado = 1 AND Id_Folio_Item > 0")),
        kFilasReplayCarrera);
}

KUZ_INSTANTIATE_DB_TEST(CargosPendientes);
