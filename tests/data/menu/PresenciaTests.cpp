/*
 * Exercises the registration of staff arrivals and leavings, where a stay is one row of
 * ControlPresencia and a leaving time of midnight means it is still open. Most rules are checked
 * through a table of cases that replays steps through GrabaPresencia and then compares the whole
 * table as text. Two further tests bring in a second connection, one holding a lock and one racing
 * for the same arrival, to show that a stay is neither lost nor doubled. The rest covers refused
 * input and the department and staff lookups behind the registration.
 */
#include "data/menu/Presencia.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Db;
using platform::DbError;
using platform::DbErrorKind;

namespace {

using R = ResultadoPresencia;

// Turns an outcome into text so that a failed comparison prints its name instead of a bare number.
// The switch has no default, which lets a compiler warn when an enumerator is added and not
// handled here.
const char *nombre(R r)
{
    switch (r) {
    case R::Registrado:
        return "Registrado";
    case R::SinEntrada:
        return "SinEntrada";
    case R::YaRegistrado:
        return "YaRegistrado";
    }
    return "?";
}

class PresenciaTest : public test::DbTest
{
protected:
    // Every row as "department|staff|date|in|out|shift", in a fixed order.
    QStringList filas()
    {
        // The order is part of the contract with the expected lists: department, then person, date
        // and arrival.
        auto r = db().query(QStringLiteral(
            "SELECT FK_Departamento, FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno "
            "FROM ControlPresencia ORDER BY FK_Departamento, FK_Camarero, Fecha, HoraEntrada"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        // EXPECT does not stop the helper, and ASSERT cannot be used in a function that returns a
        // value, so a failed query leaves here before its rows are touched.
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(f.value(0).toString(), f.value(1).toString(),
                           Db::toDate(f.value(2)).toString(Qt::ISODate),
                           Db::toTime(f.value(3)).toString(QStringLiteral("HH:mm:ss.zzz")),
                           Db::toTime(f.value(4)).toString(QStringLiteral("HH:mm:ss.zzz")),
                           f.value(5).toString());
        return out;
    }
};

// The last Sunday of March: Madrid's clocks skip from 02:00 to 03:00.
const QDate kDia(2024, 3, 31);
const QString kManana = QStringLiteral("MAÑANA");

// One call to GrabaPresencia together with the outcome it must give.
struct Paso
{
    int camarero;
    int departamento;
    QDate fecha;
    QTime hora;
    const char *tipo;
    QString turno;
    R esperado;
};

// A named sequence of steps and the full contents of the table after the last one; an empty list
// means that nothing may have been written.
struct CasoPresencia
{
    const char *nombre;
    std::vector<Paso> pasos;
    QStringList filas;
};

// The optional arguments take the department before the person, the reverse of the fields in Paso:
// entrada(QTime(9, 10), R::Registrado, 2) is person 5 arriving in department 2.
Paso entrada(QTime hora, R esperado, int departamento = 1, int camarero = 5, QDate fecha = kDia)
{
    return { camarero, departamento, fecha, hora, "ENTRADA", kManana, esperado };
}

// Shares the defaults of entrada, so an arrival and a leaving written without extra arguments
// refer to the same stay.
Paso salida(QTime hora, R esperado, int departamento = 1, int camarero = 5, QDate fecha = kDia)
{
    return { camarero, departamento, fecha, hora, "SALIDA", kManana, esperado };
}

// Must produce exactly the text of filas(), milliseconds included. A leaving of "00:00:00.000"
// stands for an open stay.
QString fila(int dpto, int cam, QDate fecha, const char *entra, const char *sale,
    const QString &turno = kManana)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(dpto)
        .arg(cam)
        .arg(fecha.toString(Qt::ISODate), QLatin1String(entra), QLatin1String(sale), turno);
}

TEST_P(PresenciaTest, ArrivalsAndLeavingsOpenCompleteAndRefuseStays)
{
    const QDate ayer = kDia.addDays(-1);
    // Times are cut to the second, not rounded: 09:00:00.750 is stored as 09:00:00 and
    // 14:00:00.999 as 14:00:00. This also explains the midnight case: a leaving at 00:00:00.400
    // becomes 00:00:00, the same value as an open stay, so the arrival at 08:00 is answered
    // YaRegistrado. Expected rows follow the order of filas(), which is why person 6 of department
    // 1 comes before department 2 although that arrival was registered later.
    const CasoPresencia casos[] = {
        { "first arrival, stored to the second", { entrada(QTime(9, 0, 0, 750), R::Registrado) },
            { fila(1, 5, kDia, "09:00:00.000", "00:00:00.000") } },
        { "second arrival while the stay is open",
            { entrada(QTime(9, 0), R::Registrado), entrada(QTime(9, 5), R::YaRegistrado) },
            { fila(1, 5, kDia, "09:00:00.000", "00:00:00.000") } },
        { "leaving without an arrival", { salida(QTime(14, 0), R::SinEntrada) }, {} },
        { "leaving closes the stay",
            { entrada(QTime(9, 0), R::Registrado), salida(QTime(14, 0, 0, 999), R::Registrado) },
            { fila(1, 5, kDia, "09:00:00.000", "14:00:00.000") } },
        { "a second leaving moves the time",
            { entrada(QTime(9, 0), R::Registrado), salida(QTime(14, 0), R::Registrado),
                salida(QTime(14, 30), R::Registrado) },
            { fila(1, 5, kDia, "09:00:00.000", "14:30:00.000") } },
        { "arrival after leaving adds a row; the next leaving completes the newest",
            { entrada(QTime(9, 0), R::Registrado), salida(QTime(12, 0), R::Registrado),
                entrada(QTime(13, 0), R::Registrado), salida(QTime(17, 0), R::Registrado) },
            { fila(1, 5, kDia, "09:00:00.000", "12:00:00.000"),
                fila(1, 5, kDia, "13:00:00.000", "17:00:00.000") } },
        { "another department, person or shift is a stay of its own",
            { entrada(QTime(9, 0), R::Registrado), entrada(QTime(9, 10), R::Registrado, 2),
                entrada(QTime(9, 20), R::Registrado, 1, 6), salida(QTime(11, 0), R::Registrado, 2),
                Paso {
                    5, 1, kDia, QTime(15, 0), "SALIDA", QStringLiteral("TARDE"), R::SinEntrada } },
            { fila(1, 5, kDia, "09:00:00.000", "00:00:00.000"),
                fila(1, 6, kDia, "09:20:00.000", "00:00:00.000"),
                fila(2, 5, kDia, "09:10:00.000", "11:00:00.000") } },
        { "a stay over midnight cannot be left on the new date",
            { entrada(QTime(23, 30), R::Registrado, 1, 5, ayer),
                salida(QTime(0, 30), R::SinEntrada) },
            { fila(1, 5, ayer, "23:30:00.000", "00:00:00.000") } },
        { "a leaving at 00:00:00 reads as none",
            { entrada(QTime(0, 0, 0), R::Registrado), salida(QTime(0, 0, 0, 400), R::Registrado),
                entrada(QTime(8, 0), R::YaRegistrado) },
            { fila(1, 5, kDia, "00:00:00.000", "00:00:00.000") } },
        { "code 0 registers like any other",
            { entrada(QTime(10, 0), R::Registrado, 0, 0),
                salida(QTime(11, 0), R::Registrado, 0, 0) },
            { fila(0, 0, kDia, "10:00:00.000", "11:00:00.000") } },
    };
    for (const CasoPresencia &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database and mostly the same person and date, so an open stay left
        // by one would turn the next arrival into YaRegistrado.
        sql(QStringLiteral("DELETE FROM ControlPresencia;"));
        for (size_t i = 0; i < c.pasos.size(); ++i) {
            const Paso &p = c.pasos[i];
            SCOPED_TRACE(i);
            auto r = GrabaPresencia(
                p.camarero, p.departamento, p.fecha, p.hora, QLatin1String(p.tipo), p.turno);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_STREQ(nombre(r.value()), nombre(p.esperado));
        }
        EXPECT_EQ(filas(), c.filas);
    }
}

TEST_P(PresenciaTest, UnknownKindAndInvalidTimeAreRefusedWithNothingWritten)
{
    // The kind is matched by letter case, so "entrada" is refused, and a default QTime is invalid.
    // Both come back as errors with a text, unlike SinEntrada and YaRegistrado, which are normal
    // outcomes of a call that worked.
    for (const auto &[tipo, hora] : { std::pair { QStringLiteral("entrada"), QTime(9, 0) },
             std::pair { QStringLiteral("ENTRADA"), QTime() } }) {
        auto r = GrabaPresencia(5, 1, kDia, hora, tipo, kManana);
        ASSERT_FALSE(r.ok());
        EXPECT_FALSE(r.error().isEmpty());
    }
    EXPECT_TRUE(filas().isEmpty());
}

// Another terminal holds an uncommitted arrival of the same stay for longer than the lock
// wait: the registration ends as "busy" with the shared wording, and succeeds once it is gone.
TEST_P(PresenciaTest, ALockHeldElsewhereIsReportedBusyAndNothingIsLost)
{
    // The transaction refers to this connection, so it is declared after it and is destroyed
    // first, even when an assertion leaves the test early.
    auto otro = secondConnection();
    std::optional<platform::Transaction> suya;
    suya.emplace(*otro);
    ASSERT_TRUE(suya->active()) << suya->error().toStdString();
    // The row is written by hand, without GrabaPresencia, to keep its transaction open while the
    // other terminal tries the same person, department, date and shift.
    ASSERT_TRUE(otro->exec(QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, "
                                          "FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                        { 1, 5, kDia, QTime(8, 0), QTime(0, 0), kManana })
                    .ok());

    // The connection is reopened with a 200 ms lock wait so that the busy answer comes quickly
    // instead of after the usual wait.
    platform::ConnectionSettings impaciente = database().settings();
    impaciente.lockTimeoutMs = 200;
    ASSERT_TRUE(db().open(impaciente).ok());
    auto r = GrabaPresencia(5, 1, kDia, QTime(9, 0), QStringLiteral("ENTRADA"), kManana);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), DbError::userText(DbErrorKind::Busy));

    // The rollback discards the 08:00 arrival, so the retry finds no open stay, and the final
    // check must show the 09:00 row alone.
    suya->rollback();
    suya.reset();
    r = GrabaPresencia(5, 1, kDia, QTime(9, 0), QStringLiteral("ENTRADA"), kManana);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), R::Registrado);
    EXPECT_EQ(filas(), QStringList { fila(1, 5, kDia, "09:00:00.000", "00:00:00.000") });
}

// Two terminals register the same arrival at once: terminal A has read "no open stay" and
// holds its transaction while terminal B, on a connection of its own in another thread, tries
// the same. Exactly one row results and the other terminal is told it is already registered.
// PostgreSQL lets B read and write past A, so A's insert meets B's row in the open-stay index;
// SQLite makes B wait for A's write lock and then read A's row.
TEST_P(PresenciaTest, TwoTerminalsRegisteringTheSameArrivalWriteOneRow)
{
    const platform::ConnectionSettings ajustes = database().settings();
    // Thread B writes this and the test reads it only after join(), which orders the two accesses
    // without a lock. It stays empty if B could not open its connection.
    std::optional<platform::Result<R>> deB;
    std::promise<void> bTermino;
    // A waits on this future for a limited time, because on SQLite B cannot finish until A's
    // transaction ends. An unlimited wait inside A's callback would leave each side waiting for
    // the other.
    std::future<void> bHaTerminado = bTermino.get_future();
    std::thread b;

    // The last argument is a callback that runs in the middle of A's registration, after its read
    // and before its insert; B is started from there to force the overlap.
    auto deA = GrabaPresencia(
        ConexionBD(), 5, 1, kDia, QTime(9, 0, 1), QStringLiteral("ENTRADA"), kManana, [&] {
            // The thread is stored in a variable of the test because it may outlive the callback:
            // on SQLite B is still waiting when the callback returns.
            b = std::thread([&] {
                // Qt allows a database connection to be used only in the thread that created it,
                // so B opens and closes its own here.
                Db suya;
                if (suya.open(ajustes).ok())
                    deB = GrabaPresencia(
                        suya, 5, 1, kDia, QTime(9, 0, 2), QStringLiteral("ENTRADA"), kManana);
                suya.close();
                // Signalled even when the open failed, so A does not sit out the full second for
                // nothing.
                bTermino.set_value();
            });
            // Long enough for B to finish where nothing holds it back.
            bHaTerminado.wait_for(std::chrono::seconds(1));
        });
    // Joined before the first assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    b.join();

    ASSERT_TRUE(deA.ok()) << deA.error().toStdString();
    ASSERT_TRUE(deB.has_value());
    ASSERT_TRUE(deB->ok()) << deB->error().toStdString();
    // The seconds tell who wrote the surviving row: 09:00:01 is A and 09:00:02 is B. The winner
    // differs by engine, but both must leave one row and one YaRegistrado.
    if (isPostgres()) {
        EXPECT_STREQ(nombre(deB->value()), "Registrado");
        EXPECT_STREQ(nombre(deA.value()), "YaRegistrado");
        EXPECT_EQ(filas(), QStringList { fila(1, 5, kDia, "09:00:02.000", "00:00:00.000") });
    } else {
        EXPECT_STREQ(nombre(deA.value()), "Registrado");
        EXPECT_STREQ(nombre(deB->value()), "YaRegistrado");
        EXPECT_EQ(filas(), QStringList { fila(1, 5, kDia, "09:00:01.000", "00:00:00.000") });
    }
    // The loser's connection is usable again: its transaction was rolled back.
    EXPECT_FALSE(db().inTransaction());
    // The leaving completes the stay whichever terminal opened it, and proves that A's connection
    // can still write after losing on PostgreSQL.
    auto sale = GrabaPresencia(5, 1, kDia, QTime(13, 0), QStringLiteral("SALIDA"), kManana);
    ASSERT_TRUE(sale.ok()) << sale.error().toStdString();
    EXPECT_EQ(sale.value(), R::Registrado);
}

TEST_P(PresenciaTest, ListsAndCodeLookups)
{
    // Rows go in out of order, with a repeated description, a repeated name and a NULL
    // description, so that sorting, duplicates and empty texts are all put to the test.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (3, 'Terraza'), "
        "(1, 'Bar'), (2, 'Salón'), (5, NULL), (7, 'Bar');"
        "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (9, 'Luis'), (4, 'Luis'), "
        "(12, 'O''Brien'), (3, 'Ana'), (8, 'Zoe');"));

    auto dptos = DepartamentosPresencia();
    ASSERT_TRUE(dptos.ok()) << dptos.error().toStdString();
    QStringList vistos;
    for (const auto &d : dptos.value())
        vistos << QStringLiteral("%1:%2").arg(d.IdDepartamento).arg(d.Descripcion);
    // Departments come in code order, and the NULL description of department 5 reads as empty text
    // instead of dropping the row.
    EXPECT_EQ(vistos, QStringList({ "1:Bar", "2:Salón", "3:Terraza", "5:", "7:Bar" }));

    auto nombres = NombresPersonal();
    ASSERT_TRUE(nombres.ok()) << nombres.error().toStdString();
    // Names come in alphabetical order, and both people called Luis are kept.
    EXPECT_EQ(nombres.value(), QStringList({ "Ana", "Luis", "Luis", "O'Brien", "Zoe" }));

    // The function pointer lets both lookups run through one loop; codigo 0 is the answer for no
    // match.
    struct Busca
    {
        const char *texto;
        platform::Result<int> (*busca)(const QString &);
        int codigo;
    } casos[] = {
        { "  Salón  ", CodigoDepartamentoPorDescripcion, 2 },
        { "Bar", CodigoDepartamentoPorDescripcion, 1 }, // two match: the lowest code
        { "bar", CodigoDepartamentoPorDescripcion, 0 }, // letter case counts
        { "< SELECCIONE DPTO >", CodigoDepartamentoPorDescripcion, 0 },
        { "", CodigoDepartamentoPorDescripcion, 0 },
        { " O'Brien ", CodigoPersonalPorNombre, 12 },
        { "Luis", CodigoPersonalPorNombre, 4 },
        { "\tAna", CodigoPersonalPorNombre, 0 }, // only blanks are trimmed
        { "< IDENTIFICATE >", CodigoPersonalPorNombre, 0 },
    };
    // A text that matches nothing is still a successful call with code 0. That holds for the empty
    // text too, even though department 5 is listed with an empty description.
    for (const Busca &c : casos) {
        SCOPED_TRACE(c.texto);
        auto r = c.busca(QString::fromUtf8(c.texto));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), c.codigo);
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(PresenciaTest);
