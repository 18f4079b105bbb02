// The room cache's rebuild: the list replaced as a whole, a refused row left out, and two
// terminals (two connections) rebuilding or reading while another rebuilds.
#include "NubePMSFixture.h"

#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/NubePMS.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using hotel::FilaCache;
using hotel::ReconstruyeCacheHabitaciones;
using platform::Importe;

namespace {

// Tests of the room cache's rebuild, on one connection and on several. The races steer the rebuild
// through hotel::ganchoReconstruccionCache, a global hook called while a rebuild is in progress,
// so a test can act at that point.
class CacheHabitaciones : public test::NubePMSTest
{
protected:
    // The hook's lambdas capture the test body's locals by reference and those are gone by now,
    // also after a failed ASSERT. Clearing the hook first keeps a later rebuild from calling into
    // them.
    void TearDown() override
    {
        hotel::ganchoReconstruccionCache = nullptr;
        test::NubePMSTest::TearDown();
    }

    // Builds one row per room in the order given. The id counts from 101 by position, so a row
    // that the table later refuses still uses up its number: of 101, MALA and O'Neil, the last one
    // gets 103.
    static std::vector<FilaCache> filas(const QStringList &habitaciones)
    {
        std::vector<FilaCache> out;
        int id = 100;
        for (const QString &h : habitaciones) {
            FilaCache f;
            f.habitacion = h;
            f.nombre1 = QStringLiteral("Huésped ") + h;
            f.id = ++id;
            f.entrada = QDate(2026, 3, 31);
            f.salida = QDate(2026, 4, 1);
            f.servicios1 = QStringLiteral("MP");
            f.pax1 = 2;
            f.tieneCredito = 1;
            f.creditoDisponible = *Importe::fromText(QStringLiteral("0.30"));
            out.push_back(f);
        }
        return out;
    }
    // Rows the table refuses, on either engine.
    void rechazaHabitacion(const char *habitacion)
    {
        // The room goes between quotes into the condition as it is, so it must not contain an
        // apostrophe. The message is the text the refused row's log line is searched for.
        rehusa("INSERT", QStringLiteral("PMS_LOBHABIT"),
            QStringLiteral("NEW.HABITACION = '%1'").arg(QLatin1String(habitacion)),
            QStringLiteral("fila rechazada"));
    }
    // Read in IdFila order and not sorted by room, so the tests can compare with the order the
    // rows were given in; a room stored twice shows up twice. A failed query fails the test and
    // gives an empty list.
    QStringList habitaciones(platform::Db &d)
    {
        QStringList out;
        auto r = d.query(QStringLiteral("SELECT HABITACION FROM PMS_LOBHABIT ORDER BY IdFila"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << f.value(0).toString();
        return out;
    }
};

TEST_P(CacheHabitaciones, RebuildReplacesTheListAndLeavesOutARefusedRow)
{
    // The previous list has to be there first, or the test could not tell replacing from adding.
    cacheaPrevia();
    rechazaHabitacion("MALA");
    // A failed ASSERT inside a helper returns from the helper alone, so the test has to stop here
    // by itself.
    if (HasFatalFailure())
        return;
    // In test mode the refused row is told, as a log line inside the rebuild's transaction.
    static QStringList lineas;
    // Static because a Qt message handler is a plain function pointer and its lambda can capture
    // nothing. It outlives the test, which runs once per engine, so it is emptied at the start.
    lineas.clear();
    const QString prueba = Param.lTest;
    Param.lTest = QStringLiteral("1");
    // Keeps the lines starting with "KUZ: " and drops other messages, so that the count below sees
    // the test mode's lines and no chatter from Qt.
    const QtMessageHandler previo
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
              if (m.startsWith(QLatin1String("KUZ: ")))
                  lineas << m;
          });
    auto r = ReconstruyeCacheHabitaciones(
        db(), filas({ QStringLiteral("101"), QStringLiteral("MALA"), QStringLiteral("O'Neil") }));
    // The handler and the test mode go back before the first ASSERT: a failure there leaves the
    // test at once, and both are global.
    qInstallMessageHandler(previo);
    Param.lTest = prueba;
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Three rows went in and MALA was refused: the result counts the two stored ones. A refused
    // row is no failure of the rebuild.
    EXPECT_EQ(*r, 2);
    ASSERT_EQ(lineas.size(), 1) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas[0].contains(QStringLiteral(" - "))
        && lineas[0].contains(QStringLiteral("fila rechazada")))
        << lineas[0].toStdString();
    // None of the previous rooms remain, 102 is missing from the ids because MALA had it, and the
    // apostrophe of O'Neil arrives intact in both the room and the name.
    EXPECT_EQ(cache(),
        (QStringList { "101|O|Huésped 101|101|101|0|2026-03-31|2026-04-01|MP|2|1|0.3000",
            "O'Neil|O|Huésped O'Neil|103|103|0|2026-03-31|2026-04-01|MP|2|1|0.3000" }));
    // The lock row tells when the list was last rebuilt.
    auto hora = db().scalar(QStringLiteral("SELECT Reconstruido FROM PMS_LOBHABIT_Bloqueo"));
    ASSERT_TRUE(hora.ok());
    // An exact comparison, so the clock must give the same time here as during the rebuild.
    EXPECT_EQ(platform::Db::toDateTime(*hora), platform::Clock::now());

    // An empty list empties the cache.
    r = ReconstruyeCacheHabitaciones(db(), {});
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(cache(), QStringList {});
}

TEST_P(CacheHabitaciones, RebuildThatCannotStartKeepsThePreviousList)
{
    cacheaPrevia();
    const QStringList previa = cache();
    // Another terminal holds the lock row past this connection's patience.
    auto otra = secondConnection();
    // A copy of the settings with a 200 ms wait, so the rebuild gives up soon instead of waiting
    // out the usual time.
    platform::ConnectionSettings impaciente = database().settings();
    impaciente.lockTimeoutMs = 200;
    platform::Db corta;
    ASSERT_TRUE(corta.open(impaciente).ok());
    // The update below stays uncommitted in this transaction, and that is what keeps the lock row
    // held until the rollback.
    platform::Transaction t(*otra);
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    ASSERT_TRUE(otra->exec(QStringLiteral("UPDATE PMS_LOBHABIT_Bloqueo SET Reconstruido = ? "
                                          "WHERE ID = 1"),
                        { platform::Clock::now() })
                    .ok());
    // On PostgreSQL the wait is also set on the session itself.
    if (isPostgres()) {
        ASSERT_TRUE(corta.exec(QStringLiteral("SET lock_timeout = 200")).ok());
    }
    auto r = ReconstruyeCacheHabitaciones(corta, filas({ QStringLiteral("101") }));
    EXPECT_FALSE(r.ok());
    t.rollback();
    // The rebuild has to take the lock row before it deletes: a delete that had gone through would
    // show here as a missing list.
    EXPECT_EQ(cache(), previa);
}

TEST_P(CacheHabitaciones, RoomRaceReaderSeesTheOldListWhileARebuildIsHeld)
{
    cacheaPrevia();
    auto b = secondConnection();
    QString visto;
    // The hook reads on a second connection but on the rebuild's own thread. A reader that had to
    // wait for the rebuild would therefore hold up the very rebuild it waits for.
    hotel::ganchoReconstruccionCache = [&] {
        auto r = b->scalar(QStringLiteral("SELECT NOMBRE1 FROM PMS_LOBHABIT WHERE HABITACION = "
                                          "? AND ESTADO = 'O' ORDER BY HABITACION"),
            { QStringLiteral("807") });
        // An ASSERT in the lambda leaves just the lambda; visto then stays empty and the
        // comparison after the rebuild fails as well.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        visto = r->toString();
    };
    auto r = ReconstruyeCacheHabitaciones(db(), filas({ QStringLiteral("807") }));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Luis Gil is the previous list's guest in 807. An empty text would mean that the reader had
    // seen the uncommitted delete.
    EXPECT_EQ(visto, QStringLiteral("Luis Gil"));
    // Afterwards the reader sees the new list.
    auto despues = b->scalar(
        QStringLiteral("SELECT NOMBRE1 FROM PMS_LOBHABIT WHERE HABITACION = ?"), { "807" });
    ASSERT_TRUE(despues.ok());
    EXPECT_EQ(despues->toString(), QStringLiteral("Huésped 807"));
}

TEST_P(CacheHabitaciones, RoomRaceTwoRebuildsAtOnceStoreEachFolioOnce)
{
    cacheaPrevia();
    const QStringList lista
        = { QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("807") };
    // Both rebuilds call the same global hook, on different threads. The exchange lets the first
    // caller, A, hold its rebuild, while B finds false and passes straight through.
    std::atomic<bool> primero { true };
    std::atomic<bool> empezado { false };
    // Starts as a failure, so a B that never got to its rebuild is not taken for a success.
    platform::Result<int> deB = platform::Result<int>::failure(QStringLiteral("sin hacer"));
    std::thread terminalB;
    const platform::ConnectionSettings ajustes = database().settings();
    // A holds its rebuild between the delete and the inserts while B starts its own.
    hotel::ganchoReconstruccionCache = [&] {
        if (!primero.exchange(false))
            return;
        // B opens its connection inside its own thread because a Qt SQL connection may be used
        // just from the thread that created it.
        terminalB = std::thread([&] {
            platform::Db b;
            if (!b.open(ajustes).ok())
                return;
            empezado = true;
            deB = ReconstruyeCacheHabitaciones(b, filas(lista));
        });
        while (!empezado)
            QThread::msleep(5);
        // B waits for the lock row (PostgreSQL shows the wait; SQLite waits in its busy handler).
        for (int i = 0; i < 200; ++i) {
            if (!isPostgres()) {
                QThread::msleep(300);
                break;
            }
            auto esperando = db().scalar(QStringLiteral(
                "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                "datname = current_database()"));
            if (esperando.ok() && esperando->toInt() > 0)
                break;
            QThread::msleep(10);
        }
    };
    auto deA = ReconstruyeCacheHabitaciones(db(), filas(lista));
    // The join comes before deB is read and before the ASSERTs: returning with a joinable
    // std::thread ends the process. If the hook never ran there is no thread to join.
    if (terminalB.joinable())
        terminalB.join();
    ASSERT_TRUE(deA.ok()) << deA.error().toStdString();
    ASSERT_TRUE(deB.ok()) << deB.error().toStdString();
    // Both rebuilds succeeded, yet three rooms remain and not six: the second one deleted what the
    // first had stored.
    EXPECT_EQ(habitaciones(db()), lista);
}

TEST_P(CacheHabitaciones, RoomRaceLookupDuringARebuildWaitsAndUpdatesTheRebuiltRoom)
{
    m_servidor->reply(test::HttpTestServer::answer(200,
        R"({"count": 1, "list": [{"id": 9, "code": "F9", "room": {"code": "807"},
            "reservationRoomStaySummary": {"reservationId": 4711, "guest": "Nuevo Gil"}}]})"));
    std::atomic<bool> retenida { false };
    platform::Result<int> deB = platform::Result<int>::failure(QStringLiteral("sin hacer"));
    const platform::ConnectionSettings ajustes = database().settings();
    // Another terminal rebuilds, held between its delete and its inserts.
    hotel::ganchoReconstruccionCache = [&] {
        // Raised inside the hook, so the lookup starts while the rebuild is held; the 400 ms give
        // it time to run into the lock.
        retenida = true;
        QThread::msleep(400);
    };
    std::thread terminalB([&] {
        platform::Db b;
        if (!b.open(ajustes).ok()) {
            // Raised here too, or the main thread would wait forever for a rebuild that cannot
            // start.
            retenida = true;
            return;
        }
        deB = ReconstruyeCacheHabitaciones(
            b, filas({ QStringLiteral("807"), QStringLiteral("101") }));
    });
    while (!retenida)
        QThread::msleep(5);
    auto respuesta = hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1);
    // Joined before the ASSERTs, as leaving the test with the thread running would end the
    // process.
    terminalB.join();
    ASSERT_TRUE(deB.ok()) << deB.error().toStdString();
    ASSERT_TRUE(respuesta.ok());
    EXPECT_EQ(*respuesta, QStringLiteral("Nuevo Gil (4711)"));
    // The lookup came after the rebuild: it updated the rebuilt row instead of adding one.
    EXPECT_EQ(habitaciones(db()), (QStringList { QStringLiteral("807"), QStringLiteral("101") }));
}

KUZ_INSTANTIATE_DB_TEST(CacheHabitaciones);

} // namespace
