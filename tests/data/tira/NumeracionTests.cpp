/*
 * Runs the routines that give out document numbers, bar-tab codes and series against a test
 * database, by seeding counters and lines, calling one routine and reading the tables back. Two
 * text settings in the shared `Param` decide whether a number comes from the department's row or
 * from the single configuration row, so the fixture sets them, the current ticket and the clock
 * before a test and puts them back after it. Most tests walk a table of cases that share one
 * database, which is why a case starts by deleting the rows of the one before. The concurrency
 * tests open further connections in threads and count distinct numbers. The later tests cover
 * duplicates, counters set by hand and released numbers.
 */
#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <barrier>
#include <climits>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Clock;
using platform::Db;
using platform::Result;

namespace {

// Lies far below any counter value used here (the lowest is -3), so a missing row cannot be taken
// for a stored number. As an input it tells a test to insert no row; as an expectation it matches
// what `guardado` returns when there is nothing to read.
constexpr int kSinFila = INT_MIN; // no counter row
// Has the same value as `kSinFila`; the two are told apart by the column they stand in, so this
// one belongs in `resultado` and the other in the before and after columns.
constexpr int kFallo = INT_MIN; // the routine fails

// Holds the seeding and reading helpers. The helpers that return rows flatten them to text joined
// with '|', so a whole table can be compared in one expectation and a mismatch prints readable
// rows.
class NumeracionTest : public test::DbTest
{
protected:
    // Starts a test in department mode with no current ticket. The clock is fixed at five seconds
    // past midnight so that the error rows can be compared to the second, as
    // "2026-03-29|00:00:05".
    void SetUp() override
    {
        test::DbTest::SetUp();
        m_contFraAlb = Param.lContFraAlb;
        m_sociedad = Param.lActivadoSociedad;
        modo("0", "0");
        nTiquetActual = 0;
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 0, 5)));
    }
    // The settings, the current ticket and the clock outlive the fixture object, so leaving them
    // changed would alter the tests that run after this one in the same process.
    void TearDown() override
    {
        Clock::reset();
        Param.lContFraAlb = m_contFraAlb;
        Param.lActivadoSociedad = m_sociedad;
        nTiquetActual = 0;
        test::DbTest::TearDown();
    }

    // The settings as they were before the test, kept from `SetUp` to `TearDown`.
    QString m_contFraAlb, m_sociedad;

    // The first value chooses the counter: "0" the department's, "1" the configuration's. The
    // second matters to the plain takes, where "1" with "1" goes back to the department; the
    // duplicate guards and `RenumeraAlbaran` still use the configuration row with that same pair.
    static void modo(const char *contFraAlb, const char *sociedad)
    {
        Param.lContFraAlb = QString::fromLatin1(contFraAlb);
        Param.lActivadoSociedad = QString::fromLatin1(sociedad);
    }

    // ASSERT returns from the function it stands in, so a failed statement marks the test as
    // failed and leaves this helper, while the calling test goes on. It also needs a function that
    // returns void, which is why nothing is handed back.
    void run(const QString &sqlText, const QVariantList &params = {})
    {
        auto r = db().exec(sqlText, params);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // A department row whose five document counters, ContadorZ and MesaBarra all hold `valor`
    // (an invalid value is Null).
    void departamento(int id, const QVariant &valor)
    {
        run(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Tiquet, TiquetAbono, "
                           "nTicketNegativo, Albaran, TicketInvitacion, ContadorZ, MesaBarra) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { id, valor, valor, valor, valor, valor, valor, valor });
    }
    // Adds a row and replaces none. `guardado` reads this table without a condition, so a test
    // should hold at most one such row: delete the old one before calling this again.
    void configuracion(int valor)
    {
        run(QStringLiteral("INSERT INTO Configuracion (Tiquet, TiquetAbono, nTicketNegativo, "
                           "Albaran, TicketInvitacion) VALUES (?, ?, ?, ?, ?)"),
            { valor, valor, valor, valor, valor });
    }
    // The stored value of a column of a department's row or of the configuration row.
    int guardado(const QString &columna, std::optional<int> dpto)
    {
        // A column name cannot be a bound parameter, so it is put into the text; callers pass
        // fixed names. A Null value, a missing row and a failed query all come back as `kSinFila`,
        // and the failed query also fails the test.
        auto r = dpto ? db().scalar(QStringLiteral("SELECT %1 FROM Departamentos "
                                                   "WHERE IdDepartamento = ?")
                                        .arg(columna),
                     { *dpto })
                      : db().scalar(QStringLiteral("SELECT %1 FROM Configuracion").arg(columna));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && r->isValid() && !r->isNull() ? r->toInt() : kSinFila;
    }
    // Both numbers start at 0, which the tests read as "not stamped": a later value other than 0
    // shows that a routine marked the line.
    void lineaAbierta(int dpto, const QString &mesa, int secuencia)
    {
        run(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Edo, "
                           "N_Tiquet, Albaran) VALUES (?, ?, ?, 'Abierta', 0, 0)"),
            { dpto, mesa, secuencia });
    }
    // A closed line normally carries one kind of number and 0 in the other, as in ticket 10 with
    // albaran 0; passing both, as for department 8 with 30 and 40, puts one of each kind in a
    // single row.
    void lineaCerrada(int dpto, int nTiquet, int albaran)
    {
        run(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Albaran, Edo) "
                           "VALUES (?, ?, ?, 'Cerrada')"),
            { dpto, nTiquet, albaran });
    }
    // A line a Z moved out of Tira.
    void lineaZ(int dpto, int nTiquet, int albaran)
    {
        run(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran) VALUES (?, ?, ?)"),
            { dpto, nTiquet, albaran });
    }
    // The rows of a line table as "department|table|sequence|Edo|N_Tiquet|Albaran".
    QStringList filas(const QString &tabla)
    {
        // Sorted by department, table and sequence, so the expected lists do not depend on
        // insertion order. The table name goes into the text because it cannot be bound.
        auto r = db().query(QStringLiteral("SELECT Departamento, Mesa, Secuencia, Edo, N_Tiquet, "
                                           "Albaran FROM %1 ORDER BY Departamento, Mesa, Secuencia")
                                .arg(tabla));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : r.value())
                out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                               f.value(3).toString(), f.value(4).toString(), f.value(5).toString());
        return out;
    }
    // Error rows as "code|description|ticket|albaran|date|time".
    QStringList errores()
    {
        // Dates and times pass through the `Db` conversions before they are formatted, so the
        // expected text does not depend on how the database returns them. Sorting by ID gives the
        // order in which the rows were written.
        auto r = db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket, Albaran, "
                                           "Fecha, Hora FROM OperacionesErrores ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : r.value())
                out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                               f.value(3).toString(), Db::toDate(f.value(4)).toString(Qt::ISODate),
                               Db::toTime(f.value(5)).toString(Qt::ISODate));
        return out;
    }
    // Every update of `tabla` fails with `mensaje` while `condicion` holds.
    void rechazaCambios(const QString &tabla, const QString &mensaje,
        const QString &condicion = QStringLiteral("1 = 1"))
    {
        // The refusal stays in force until `dejaDeRehusar()` is called, across several routine
        // calls if need be. Inserts and deletes are left alone, so rows can still be seeded and
        // cleared under it.
        rehusa("UPDATE", tabla, condicion, mensaje);
    }
};

// Puts a number and a failure into one text, so that a comparison with "10" that fails prints the
// error message in place of a bare mismatch.
QString texto(const Result<int> &r)
{
    return r.ok() ? QString::number(*r) : QStringLiteral("fallo: ") + r.error();
}

// ---- Document counters ----

enum class Rutina { Tiquet, Abono, Negativo, Albaran, Invitacion, ContadorZ };

// One call with the state before it and after it. Both counters are given on both sides, so a case
// fails when the routine moves the wrong one as well as when it returns the wrong number.
struct CasoContador
{
    const char *nombre;
    const char *contFraAlb;
    const char *sociedad;
    Rutina rutina;
    // True takes the number, false asks for a preview. `SiguienteContadorZ` has no such argument,
    // so its cases pass a value that goes nowhere.
    bool tomar;
    // The table whose open lines get the number; empty for none. It reaches the ticket, credit and
    // negative routines, and is dropped for the other three.
    const char *mesa;
    int antesDpto; // department 7's counter; kSinFila: no row
    int antesConfig; // the configuration row's; kSinFila: no row
    int resultado; // kFallo: a failure
    int despuesDpto;
    int despuesConfig;
    QStringList estampadas; // open lines with a number, as "department|table|N_Tiquet"
    int filasError; // error rows written (no transaction open)
};

// The switch has no default, so a compiler that checks enumerations can point at a kind added
// without its column. The return after it serves values outside the enumeration.
QString columnaDe(Rutina r)
{
    switch (r) {
    case Rutina::Tiquet:
        return QStringLiteral("Tiquet");
    case Rutina::Abono:
        return QStringLiteral("TiquetAbono");
    case Rutina::Negativo:
        return QStringLiteral("nTicketNegativo");
    case Rutina::Albaran:
        return QStringLiteral("Albaran");
    case Rutina::Invitacion:
        return QStringLiteral("TicketInvitacion");
    case Rutina::ContadorZ:
        return QStringLiteral("ContadorZ");
    }
    return {};
}

// The department is fixed at 7, so department 8 can serve as a witness that nothing else was
// touched. The albaran and invitation routines take no table and so stamp no lines.
Result<int> llama(Db &db, Rutina r, bool tomar, const QString &mesa)
{
    switch (r) {
    case Rutina::Tiquet:
        return SiguienteTiquet(db, 7, tomar, mesa);
    case Rutina::Abono:
        return SiguienteTiquetAbono(db, 7, tomar, mesa);
    case Rutina::Negativo:
        return SiguienteTicketNegativo(db, 7, tomar, mesa);
    case Rutina::Albaran:
        return SiguienteAlbaran(db, 7, tomar);
    case Rutina::Invitacion:
        return SiguienteInvitacion(db, 7, tomar);
    case Rutina::ContadorZ:
        return SiguienteContadorZ(db, 7);
    }
    return 0;
}

// Department 7 holds tables "5" (two lines), "6" and "Barra'1"; department 8 a table "5" too.
TEST_P(NumeracionTest, CountersTakePreviewAndStampByMode)
{
    // Table "5" has two lines and `filas` gives one entry for a line, so a stamped table appears
    // twice.
    const QStringList t5 = { "7|5|10", "7|5|10" };
    // A take returns the stored number and leaves the next one: 41 gives 41 and stores 42. A
    // preview returns the stored number plus one and writes nothing: 41 gives 42 and 41 stays. The
    // ticket routines in department mode take even when asked for a preview, so 10 gives 10 and
    // stores 11. A stored 0 or -3 counts as 1 and leaves 2. With an empty configuration table, a
    // ticket preview gives -1 and an albaran preview gives 0, while a take fails.
    const CasoContador casos[] = {
        { "dpto: toma y marca la mesa", "0", "0", Rutina::Tiquet, true, "5", 10, 50, 10, 11, 50, t5,
            0 },
        { "dpto: sin mesa no marca", "0", "0", Rutina::Tiquet, true, "", 10, 50, 10, 11, 50, {},
            0 },
        { "dpto: la vista previa también toma", "0", "0", Rutina::Tiquet, false, "5", 10, 50, 10,
            11, 50, t5, 0 },
        { "dpto: abono, mesa con apóstrofo", "0", "0", Rutina::Abono, true, "Barra'1", 10, 50, 10,
            11, 50, { "7|Barra'1|10" }, 0 },
        { "dpto: negativo", "0", "0", Rutina::Negativo, true, "5", 10, 50, 10, 11, 50, t5, 0 },
        { "con sociedad cuenta el departamento", "1", "1", Rutina::Tiquet, true, "5", 10, 50, 10,
            11, 50, t5, 0 },
        { "contador a 0 da el 1", "0", "0", Rutina::Tiquet, true, "", 0, 50, 1, 2, 50, {}, 0 },
        { "contador negativo da el 1", "0", "0", Rutina::Negativo, true, "", -3, 50, 1, 2, 50, {},
            0 },
        { "albarán: vista previa", "0", "0", Rutina::Albaran, false, "", 41, 50, 42, 41, 50, {},
            0 },
        { "albarán: toma", "0", "0", Rutina::Albaran, true, "", 41, 50, 41, 42, 50, {}, 0 },
        { "invitación: toma", "0", "0", Rutina::Invitacion, true, "", 41, 50, 41, 42, 50, {}, 0 },
        { "único: toma sin marcar", "1", "0", Rutina::Tiquet, true, "5", 10, 50, 50, 10, 51, {},
            0 },
        { "único: vista previa", "1", "0", Rutina::Tiquet, false, "5", 10, 50, 51, 10, 50, {}, 0 },
        { "único: albarán", "1", "0", Rutina::Albaran, true, "", 10, 50, 50, 10, 51, {}, 0 },
        { "único: invitación previa", "1", "0", Rutina::Invitacion, false, "", 10, 50, 51, 10, 50,
            {}, 0 },
        { "único vacío: toma de tiquet", "1", "0", Rutina::Tiquet, true, "5", 10, kSinFila, kFallo,
            10, kSinFila, {}, 1 },
        { "único vacío: vista previa de tiquet", "1", "0", Rutina::Abono, false, "5", 10, kSinFila,
            -1, 10, kSinFila, {}, 0 },
        { "único vacío: vista previa de albarán", "1", "0", Rutina::Albaran, false, "", 10,
            kSinFila, 0, 10, kSinFila, {}, 0 },
        { "único vacío: toma de albarán", "1", "0", Rutina::Albaran, true, "", 10, kSinFila, kFallo,
            10, kSinFila, {}, 0 },
        { "sin departamento: tiquet", "0", "0", Rutina::Tiquet, true, "5", kSinFila, 50, kFallo,
            kSinFila, 50, {}, 1 },
        { "sin departamento: albarán", "0", "0", Rutina::Albaran, true, "", kSinFila, 50, kFallo,
            kSinFila, 50, {}, 0 },
        { "sin departamento: invitación previa", "0", "0", Rutina::Invitacion, false, "", kSinFila,
            50, 0, kSinFila, 50, {}, 0 },
        { "Z: lee sin escribir", "0", "0", Rutina::ContadorZ, true, "", 4, 50, 5, 4, 50, {}, 0 },
        { "Z: sin departamento", "1", "0", Rutina::ContadorZ, true, "", kSinFila, 50, kFallo,
            kSinFila, 50, {}, 1 },
    };
    for (const CasoContador &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so rows left by the previous case would add stamped lines
        // and error rows to this one's counts.
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM Configuracion; "
                           "DELETE FROM TiraAbierta; DELETE FROM OperacionesErrores;"));
        lineaAbierta(7, QStringLiteral("5"), 1);
        lineaAbierta(7, QStringLiteral("5"), 2);
        lineaAbierta(7, QStringLiteral("6"), 1);
        lineaAbierta(7, QStringLiteral("Barra'1"), 1);
        lineaAbierta(8, QStringLiteral("5"), 1);
        // Department 8 starts at 70 in every case, a value no case expects for department 7, and
        // is checked again after the call.
        departamento(8, 70);
        if (c.antesDpto != kSinFila)
            departamento(7, c.antesDpto);
        if (c.antesConfig != kSinFila)
            configuracion(c.antesConfig);
        modo(c.contFraAlb, c.sociedad);

        // No transaction is open here, so the routine deals with a failure by itself; that is what
        // `filasError` counts. A failed ticket take or Z read leaves one error row, a failed
        // albaran take none.
        auto r = llama(db(), c.rutina, c.tomar, QString::fromUtf8(c.mesa));

        if (c.resultado == kFallo) {
            EXPECT_FALSE(r.ok()) << texto(r).toStdString();
            EXPECT_FALSE(r.error().isEmpty());
        } else {
            EXPECT_EQ(texto(r), QString::number(c.resultado));
        }
        const QString col = columnaDe(c.rutina);
        EXPECT_EQ(guardado(col, 7), c.despuesDpto);
        if (c.rutina != Rutina::ContadorZ) { // the Z counter lives in the department only
            EXPECT_EQ(guardado(col, std::nullopt), c.despuesConfig);
        }
        EXPECT_EQ(guardado(col, 8), 70);
        QStringList estampadas;
        for (const QString &f : filas(QStringLiteral("TiraAbierta"))) {
            const QStringList p = f.split(u'|');
            // Field 4 of a row from `filas` is the ticket number. The albaran field is not looked
            // at, since the routines called here put their stamp in the ticket one.
            if (p[4] != QLatin1String("0"))
                estampadas << p[0] + u'|' + p[1] + u'|' + p[4];
        }
        EXPECT_EQ(estampadas, c.estampadas);
        EXPECT_EQ(errores().size(), c.filasError);
    }
}

// Bar-tab codes: the stored value is the code, 100 to 1000 round again; a code still open in
// the department is passed over.
TEST_P(NumeracionTest, BarTabCodesWrapAndSkipOpenTables)
{
    // A case lists the table codes already open in departments 7 and 8, to show that an open code
    // blocks its own department and no other.
    struct Caso
    {
        const char *nombre;
        // A variant, because three states are needed: a number, Null for a row whose counter is
        // empty, and `kSinFila` for no row at all.
        QVariant antes; // invalid: Null; kSinFila: no row
        QStringList abiertas7, abiertas8;
        QString resultado; // empty: a failure
        int despues;
    };
    // The counter is read as the code and then stepped until a closed one is found. From 1000 with
    // "1000" and "100" open, it goes back to 100, finds that open too, gives "101" and stores 102.
    // A stored 1500 is still given out once and is followed by 100.
    const Caso casos[] = {
        { "999", 999, {}, {}, "999", 1000 },
        { "1000 vuelve a 100", 1000, {}, {}, "1000", 100 },
        { "1500 vuelve a 100", 1500, {}, {}, "1500", 100 },
        { "Null empieza en 100", QVariant(), {}, {}, "100", 101 },
        { "0 empieza en 100", 0, {}, {}, "100", 101 },
        { "abierta se salta", 200, { "200", "201" }, {}, "202", 203 },
        { "abierta en otro departamento no cuenta", 200, {}, { "200" }, "200", 201 },
        { "tras la vuelta se salta la abierta", 1000, { "1000", "100" }, {}, "101", 102 },
        { "sin fila", kSinFila, {}, {}, {}, kSinFila },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM TiraAbierta;"));
        // Validity is tested first so that an invalid variant goes on to `departamento`, which
        // stores it as Null.
        if (!(c.antes.isValid() && c.antes.toInt() == kSinFila))
            departamento(7, c.antes);
        departamento(8, 500);
        for (const QString &m : c.abiertas7)
            lineaAbierta(7, m, 1);
        for (const QString &m : c.abiertas8)
            lineaAbierta(8, m, 1);

        auto r = SiguienteMesaBarra(db(), 7);

        // The text after << is evaluated when the expectation fails, which here means that the
        // result holds a code, so reading its value there is sound.
        if (c.resultado.isEmpty())
            EXPECT_FALSE(r.ok()) << r.value().toStdString();
        else
            EXPECT_EQ(r.ok() ? *r : r.error(), c.resultado);
        EXPECT_EQ(guardado(QStringLiteral("MesaBarra"), 7), c.despues);
        EXPECT_EQ(guardado(QStringLiteral("MesaBarra"), 8), 500);
        // Holds for the failing case as well: the transaction the routine opened has to be closed
        // whichever way it returns.
        EXPECT_FALSE(db().inTransaction());
    }
}

// Every code of the range open: one round of the counter, then a failure.
TEST_P(NumeracionTest, BarTabCodesRunOutAfterOneRound)
{
    // Starting in the middle of the range makes the search wrap: 361 codes from 640 to 1000, then
    // 540 from 100 to 639, which together are the 901 open tables.
    departamento(7, 640);
    {
        platform::Transaction t(db());
        for (int m = 100; m <= 1000; ++m)
            lineaAbierta(7, QString::number(m), 1);
        ASSERT_TRUE(t.commit().ok());
    }
    auto r = SiguienteMesaBarra(db(), 7);
    ASSERT_FALSE(r.ok());
    // The message is checked by a fragment, to tell running out of codes from a database error.
    EXPECT_TRUE(r.error().contains(QStringLiteral("mesa de barra"))) << r.error().toStdString();
    // Its own transaction rolled back: the counter did not move.
    EXPECT_EQ(guardado(QStringLiteral("MesaBarra"), 7), 640);
}

// ---- Failure handling ----

// Inside the owner's transaction a failure comes back with the driver's number, the cleaned
// description and the document number for the log; the owner rolls back, then logs, and the
// row stays while the take and the stamp are undone.
TEST_P(NumeracionTest, FailureInsideTheOwnersTransactionIsLoggedByTheOwner)
{
    // The text is 243 characters with two apostrophes, so it tests both kinds of cleaning: the
    // apostrophes must be gone from the returned error, and the logged description must be cut to
    // 150 characters.
    const QString largo
        = QStringLiteral("El contador de O'Brien's no admite cambios ") + QString(200, u'x');
    struct Caso
    {
        const char *nombre;
        const char *contFraAlb;
        const char *tabla; // the table whose updates fail
        std::function<Result<int>(Db &)> llamada;
        // Tells in which number column of the error row the reference belongs; the other one gets
        // 0.
        bool enAlbaran;
        // The document number the failure carries. An ordinary ticket take reports the current
        // ticket, 77, and a credit take the number it had read: 0 when the counter update fails at
        // once, 10 when the counter was read and the stamp failed afterwards.
        int referencia;
    };
    const Caso casos[] = {
        { "tiquet: nTiquetActual", "0", "Departamentos",
            [](Db &d) { return SiguienteTiquet(d, 7, true, QStringLiteral("5")); }, false, 77 },
        { "abono: nada leído", "0", "Departamentos",
            [](Db &d) { return SiguienteTiquetAbono(d, 7, true, QStringLiteral("5")); }, false, 0 },
        { "abono: falla la marca tras leer", "0", "TiraAbierta",
            [](Db &d) { return SiguienteTiquetAbono(d, 7, true, QStringLiteral("5")); }, false,
            10 },
        { "renumera tiquet único", "1", "Configuracion",
            [](Db &d) { return RenumeraTiquet(d, 7, QStringLiteral("5")); }, false, 77 },
        { "renumera albarán: falla la marca", "0", "TiraAbierta",
            [](Db &d) { return RenumeraAlbaran(d, 7, QStringLiteral("5")); }, true, 10 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM Configuracion; "
                           "DELETE FROM TiraAbierta; DELETE FROM OperacionesErrores;"));
        departamento(7, 10);
        configuracion(50);
        lineaAbierta(7, QStringLiteral("5"), 1);
        rechazaCambios(QString::fromLatin1(c.tabla), largo);
        modo(c.contFraAlb, "0");
        // Differs from the 10 and the 50 in the counters, so the reference shows whether it came
        // from the current ticket or from a counter.
        nTiquetActual = 77;

        // Declared outside the block because the failure is logged and checked after the
        // transaction has ended.
        Result<int> r = 0;
        {
            platform::Transaction propia(db());
            ASSERT_TRUE(propia.active());
            r = c.llamada(db());
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(db().inTransaction()); // never ended by the routine
            // Must come before the error row is written: a row written inside this transaction
            // would be undone with it.
            propia.rollback();
        }
        ASSERT_TRUE(registraErrorOperacion(db(), r.code(), r.error(),
            c.enAlbaran ? 0 : int(r.reference()), c.enAlbaran ? int(r.reference()) : 0)
                        .ok());

        EXPECT_FALSE(r.code().isEmpty());
        EXPECT_EQ(r.reference(), c.referencia);
        EXPECT_FALSE(r.error().contains(u'\''));
        EXPECT_TRUE(r.error().contains(QStringLiteral("El contador de OBriens no admite")))
            << r.error().toStdString();
        const QStringList filas = errores();
        ASSERT_EQ(filas.size(), 1);
        const QStringList p = filas[0].split(u'|');
        EXPECT_EQ(p[0], r.code());
        EXPECT_EQ(p[1].size(), 150);
        EXPECT_FALSE(p[1].contains(u'\''));
        EXPECT_EQ(p[2], QString::number(c.enAlbaran ? 0 : c.referencia));
        EXPECT_EQ(p[3], QString::number(c.enAlbaran ? c.referencia : 0));
        EXPECT_EQ(p[4] + u' ' + p[5], QStringLiteral("2026-03-29 00:00:05"));
        // Back at the seeded 10 and 50. In the cases where the stamp fails, the counter had
        // already been advanced inside the transaction, so this shows that the rollback covers
        // both steps.
        EXPECT_EQ(guardado(QStringLiteral("Tiquet"), 7), 10);
        EXPECT_EQ(guardado(QStringLiteral("Albaran"), 7), 10);
        EXPECT_EQ(guardado(QStringLiteral("TiquetAbono"), 7), 10);
        EXPECT_EQ(guardado(QStringLiteral("Tiquet"), std::nullopt), 50);
        // The `this->` is needed because the local list `filas` hides the method of the same name.
        EXPECT_EQ(this->filas(QStringLiteral("TiraAbierta")), QStringList { "7|5|1|Abierta|0|0" });
        // Without this the refusals would pile up, and the credit case meant to fail on the stamp
        // in TiraAbierta would already fail on Departamentos.
        dejaDeRehusar();
    }
}

// With no transaction open the routine handles the failure itself: one error row after its own
// rollback and a second run. A failure that stays is returned without a second row; one that
// the second run gets past gives the number.
TEST_P(NumeracionTest, FailureWithNoTransactionIsLoggedOnceAndRunAgain)
{
    departamento(7, 10);
    lineaAbierta(7, QStringLiteral("5"), 1);
    nTiquetActual = 77;

    // Fails only while the error log is empty: the second run goes through.
    rechazaCambios(QStringLiteral("Departamentos"), QStringLiteral("bloqueo pasajero"),
        QStringLiteral("(SELECT COUNT(*) FROM OperacionesErrores) = 0"));
    // The first run fails, rolls back and writes its error row. That row makes the condition of
    // the refusal false, so the second run takes 10, stores 11 and stamps the line. The logged
    // ticket is 77, the current one, and not the number finally given.
    auto pasa = SiguienteTiquet(db(), 7, true, QStringLiteral("5"));
    EXPECT_EQ(texto(pasa), QStringLiteral("10"));
    EXPECT_EQ(guardado(QStringLiteral("Tiquet"), 7), 11);
    EXPECT_EQ(filas(QStringLiteral("TiraAbierta")), QStringList { "7|5|1|Abierta|10|0" });
    QStringList log = errores();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("bloqueo pasajero"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("|77|0|2026-03-29|00:00:05")))
        << log[0].toStdString();

    // A failure that stays: exactly one more row, the failure back, nothing taken or stamped.
    dejaDeRehusar();
    // The row of the first part is removed so that a count of one below means one new row,
    // although the routine fails twice.
    sql(QStringLiteral("DELETE FROM OperacionesErrores;"));
    rechazaCambios(QStringLiteral("TiraAbierta"), QStringLiteral("marca imposible"));
    auto falla = SiguienteTiquetAbono(db(), 7, true, QStringLiteral("5"));
    ASSERT_FALSE(falla.ok());
    EXPECT_TRUE(falla.error().contains(QStringLiteral("marca imposible")));
    // The counter had been read before the stamp was refused, so the failure carries 10; the
    // rollback then puts the counter back to 10 as well.
    EXPECT_EQ(falla.reference(), 10);
    log = errores();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("|10|0|2026-03-29|00:00:05")))
        << log[0].toStdString();
    EXPECT_EQ(guardado(QStringLiteral("TiquetAbono"), 7), 10);
    EXPECT_FALSE(db().inTransaction());

    // The department-mode renumbering and the albaran counter log nothing.
    sql(QStringLiteral("DELETE FROM OperacionesErrores;"));
    // The refusal on TiraAbierta is still in force and makes the stamp fail; the next call fails
    // because department 9 has no row.
    EXPECT_FALSE(RenumeraTiquet(db(), 7, QStringLiteral("5")).ok());
    EXPECT_FALSE(SiguienteAlbaran(db(), 9, true).ok());
    EXPECT_TRUE(errores().isEmpty());

    // The single-mode albaran renumbering logs in the Albaran column.
    modo("1", "1");
    EXPECT_FALSE(RenumeraAlbaran(db(), 7, QStringLiteral("5")).ok()); // no configuration row
    log = errores();
    ASSERT_EQ(log.size(), 1);
    // No number was read, so both number columns are 0.
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("|0|0|2026-03-29|00:00:05")))
        << log[0].toStdString();
}

// ---- Two terminals ----

// Runs `toma` on two connections of their own, each in a thread, round after round in step.
template <typename T>
void dosTerminales(const platform::ConnectionSettings &ajustes, int rondas,
    const std::function<std::optional<T>(Db &, int terminal, int ronda, QStringList &fallos)> &toma,
    std::vector<T> &obtenidos, QStringList &fallos)
{
    // One slot for each thread, written by that thread alone, so no lock is needed. The slots are
    // merged after both threads have been joined.
    std::vector<T> suyos[2];
    QStringList suyosFallos[2];
    // Makes both threads wait for each other before every round, so that the takes overlap instead
    // of one terminal finishing its rounds before the other starts.
    std::barrier salida(2);
    auto terminal = [&](int t) {
        Db suya;
        // A failed open is noted and the thread goes on. Leaving here would keep the other thread
        // waiting at the barrier for good. Failures are gathered as text and checked by the test
        // after the join.
        if (!suya.open(ajustes).ok())
            suyosFallos[t] << QStringLiteral("open: ") + suya.lastError().describe();
        for (int i = 0; i < rondas; ++i) {
            salida.arrive_and_wait();
            // An empty result means that no number was kept, through a failure or a deliberate
            // rollback, and adds nothing to the list.
            if (auto v = toma(suya, t, i, suyosFallos[t]))
                suyos[t].push_back(*v);
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    obtenidos = suyos[0];
    obtenidos.insert(obtenidos.end(), suyos[1].begin(), suyos[1].end());
    fallos = suyosFallos[0] + suyosFallos[1];
}

// Two terminals with 200 takes each start from 1000: 400 distinct numbers, 1000 to 1399, and a
// counter at 1400. A lost update would show both as a repeated number and as a lower final
// counter.
TEST_P(NumeracionTest, TwoTerminalsNeverShareATicketNumber)
{
    departamento(7, 1000);
    std::vector<int> numeros;
    QStringList fallos;
    dosTerminales<int>(
        database().settings(), 200,
        [](Db &d, int, int, QStringList &f) -> std::optional<int> {
            auto r = SiguienteTiquet(d, 7, true, QString());
            if (!r.ok()) {
                f << r.error();
                return std::nullopt;
            }
            return *r;
        },
        numeros, fallos);
    // Checked before the counts, so that a failed take shows its own message and not just a total
    // that is too low.
    ASSERT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
    EXPECT_EQ(std::set<int>(numeros.begin(), numeros.end()).size(), 400u);
    EXPECT_EQ(guardado(QStringLiteral("Tiquet"), 7), 1400);
    // An error row here would mean that a run had failed and been repeated, even if the numbers
    // came out right.
    EXPECT_TRUE(errores().isEmpty());
}

// One terminal rolls back every fourth take of its own transaction: the numbers the
// documents keep are never shared, and the counter ends past exactly the ones kept.
TEST_P(NumeracionTest, ARolledBackTakeNeverGivesADuplicate)
{
    departamento(7, 1000);
    std::vector<int> numeros;
    QStringList fallos;
    dosTerminales<int>(
        database().settings(), 200,
        [](Db &d, int t, int i, QStringList &f) -> std::optional<int> {
            // The take runs inside a transaction of the caller, so whether the number is used up
            // depends on how this transaction ends and not on the routine returning.
            platform::Transaction propia(d);
            if (!propia.active()) {
                f << propia.error();
                return std::nullopt;
            }
            auto r = SiguienteAlbaran(d, 7, true);
            if (!r.ok()) {
                f << r.error();
                return std::nullopt;
            }
            if (t == 0 && i % 4 == 0)
                return std::nullopt; // rolled back on leaving
            // The number goes into the list once the commit has succeeded; before that the counter
            // could still return to its old value.
            auto c = propia.commit();
            if (!c.ok()) {
                f << c.error();
                return std::nullopt;
            }
            return *r;
        },
        numeros, fallos);
    ASSERT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
    // Terminal 0 drops rounds 0, 4, 8 and so on, 50 of its 200, which leaves 350 of the 400 takes.
    // A number taken back is given out again, so the counter ends at 1350 without gaps.
    ASSERT_EQ(numeros.size(), 350u);
    EXPECT_EQ(std::set<int>(numeros.begin(), numeros.end()).size(), 350u);
    EXPECT_EQ(guardado(QStringLiteral("Albaran"), 7), 1350);
}

// Two terminals with 150 takes use the codes 100 to 399 and leave the counter at 400. The range
// does not wrap and no table is open, so a repeated code can come only from the two takes
// colliding.
TEST_P(NumeracionTest, TwoTerminalsNeverShareABarTabCode)
{
    departamento(7, 100);
    std::vector<QString> codigos;
    QStringList fallos;
    dosTerminales<QString>(
        database().settings(), 150,
        [](Db &d, int, int, QStringList &f) -> std::optional<QString> {
            auto r = SiguienteMesaBarra(d, 7);
            if (!r.ok()) {
                f << r.error();
                return std::nullopt;
            }
            return *r;
        },
        codigos, fallos);
    ASSERT_TRUE(fallos.isEmpty()) << fallos.join(u'\n').toStdString();
    EXPECT_EQ(std::set<QString>(codigos.begin(), codigos.end()).size(), 300u);
    EXPECT_EQ(guardado(QStringLiteral("MesaBarra"), 7), 400);
}

// ---- Duplicate guards ----

// Tira holds tickets 10 and 11 and albaran 20 of department 7, ticket 30 and albaran 40 of
// department 8. Table "5" of department 7 is staged; the staging table also holds rows of
// table "6" and of department 8, which no guard may touch.
TEST_P(NumeracionTest, GuardsReplaceANumberTiraAlreadyHolds)
{
    // The number asked for, and what the guard should return and leave behind. When `resultado`
    // equals `numero` the number was free and nothing may change.
    struct Caso
    {
        const char *nombre;
        const char *contFraAlb;
        bool albaran;
        int numero;
        int contador; // department 7's counters
        int resultado;
        int despuesDpto;
        int despuesConfig;
        bool marcaAbiertas; // table 5's open lines carry the replacement
    };
    // In "el reemplazo también está", 10 is held by Tira, so the guard takes 11 from the counter,
    // finds that held too, takes 12 and leaves 13. Tickets and albaranes are looked up separately
    // and by department: ticket 30 belongs to department 8 and is free for 7.
    const Caso casos[] = {
        { "tiquet libre", "0", false, 12, 15, 12, 15, 50, false },
        { "tiquet de otro departamento", "0", false, 30, 15, 30, 15, 50, false },
        { "tiquet repetido", "0", false, 10, 15, 15, 16, 50, true },
        { "el reemplazo también está", "0", false, 10, 11, 12, 13, 50, true },
        { "albarán libre", "0", true, 21, 15, 21, 15, 50, false },
        { "albarán de otro departamento", "0", true, 40, 15, 40, 15, 50, false },
        { "albarán repetido", "0", true, 20, 15, 15, 16, 50, true },
        { "único: del contador general y sin marcar", "1", false, 10, 15, 50, 15, 51, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM Configuracion; "
                           "DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        departamento(7, c.contador);
        configuracion(50);
        lineaCerrada(7, 10, 0);
        lineaCerrada(7, 11, 0);
        lineaCerrada(7, 0, 20);
        lineaCerrada(8, 30, 40);
        lineaAbierta(7, QStringLiteral("5"), 1);
        lineaAbierta(7, QStringLiteral("5"), 2);
        lineaAbierta(7, QStringLiteral("6"), 1);
        lineaAbierta(8, QStringLiteral("5"), 1);
        ASSERT_TRUE(stageTable(db(), 7, QStringLiteral("5")).ok());
        // SELECT * depends on both tables having the same columns in the same order. These rows
        // are the ones the guard has to leave alone.
        run(QStringLiteral("INSERT INTO TiraTemp SELECT * FROM TiraAbierta "
                           "WHERE Departamento = 8 OR Mesa = '6'"));
        // The second setting is "1" throughout, and the last case still draws from the
        // configuration counter: 50 is given, 51 stays, and the department remains at 15.
        modo(c.contFraAlb, "1");

        auto r = c.albaran ? CompruebaAlbaranDuplicado(db(), 7, c.numero, QStringLiteral("5"))
                           : CompruebaTiquetDuplicado(db(), 7, c.numero, QStringLiteral("5"));

        EXPECT_EQ(texto(r), QString::number(c.resultado));
        const QString col = c.albaran ? QStringLiteral("Albaran") : QStringLiteral("Tiquet");
        EXPECT_EQ(guardado(col, 7), c.despuesDpto);
        EXPECT_EQ(guardado(col, std::nullopt), c.despuesConfig);
        const bool cambia = c.resultado != c.numero;
        const QString n = QString::number(c.resultado);
        // The end of a `filas` row, ticket then albaran. Ticket 15 gives "15|0" and albaran 15
        // gives "0|15", so a number written to the wrong column is noticed.
        const QString marca = c.albaran ? QStringLiteral("0|") + n : n + QStringLiteral("|0");
        // A replacement also turns the staged lines to 'Pendiente'. The open lines below keep
        // 'Abierta' and get the number in department mode alone.
        const QString t5
            = cambia ? QStringLiteral("Pendiente|") + marca : QStringLiteral("Abierta|0|0");
        EXPECT_EQ(filas(QStringLiteral("TiraTemp")),
            QStringList(
                { "7|5|1|" + t5, "7|5|2|" + t5, "7|6|1|Abierta|0|0", "8|5|1|Abierta|0|0" }));
        const QString a5
            = c.marcaAbiertas ? QStringLiteral("Abierta|") + marca : QStringLiteral("Abierta|0|0");
        EXPECT_EQ(filas(QStringLiteral("TiraAbierta")),
            QStringList(
                { "7|5|1|" + a5, "7|5|2|" + a5, "7|6|1|Abierta|0|0", "8|5|1|Abierta|0|0" }));
    }
}

// The close's take says in the same statement whether Tira already holds the number, by the
// department's own closed documents of that kind, in either counter mode.
TEST_P(NumeracionTest, ACloseTakeTellsWhetherTiraHoldsTheNumber)
{
    // `numero` and `enTira` are the two halves of the answer, and the last two columns tell which
    // counter paid for it.
    struct Caso
    {
        const char *nombre;
        const char *contFraAlb;
        bool albaran;
        int contador; // department 7's counters
        int general; // the configuration row's counters
        int numero;
        bool enTira;
        int despuesDpto;
        int despuesConfig;
    };
    // The take does not look for another number when Tira holds it: 10 is returned with `enTira`
    // true and the counter still goes to 11, which leaves the decision to the caller. Ticket 20 is
    // free although albaran 20 exists. With the configuration counter at 20, the check is still
    // made against department 7's own albaranes.
    const Caso casos[] = {
        { "tiquet libre", "0", false, 12, 50, 12, false, 13, 50 },
        { "tiquet en Tira", "0", false, 10, 50, 10, true, 11, 50 },
        { "tiquet de otro departamento", "0", false, 30, 50, 30, false, 31, 50 },
        { "un albarán con ese número no cuenta", "0", false, 20, 50, 20, false, 21, 50 },
        { "albarán en Tira", "0", true, 20, 50, 20, true, 21, 50 },
        { "albarán libre", "0", true, 10, 50, 10, false, 11, 50 },
        { "contador nuevo", "0", false, 0, 50, 1, false, 2, 50 },
        { "único: del contador general", "1", false, 10, 50, 50, false, 10, 51 },
        { "único: el general en Tira", "1", true, 10, 20, 20, true, 10, 21 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM Configuracion; "
                           "DELETE FROM Tira;"));
        departamento(7, c.contador);
        configuracion(c.general);
        lineaCerrada(7, 10, 0);
        lineaCerrada(7, 0, 20);
        lineaCerrada(8, 30, 40);
        modo(c.contFraAlb, "0");
        platform::Transaction t(db());
        auto r = TomaNumeroCierre(db(), 7, c.albaran);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(t.commit().ok());
        EXPECT_EQ(r->numero, c.numero);
        EXPECT_EQ(r->enTira, c.enTira);
        const QString col = c.albaran ? QStringLiteral("Albaran") : QStringLiteral("Tiquet");
        EXPECT_EQ(guardado(col, 7), c.despuesDpto);
        EXPECT_EQ(guardado(col, std::nullopt), c.despuesConfig);
    }
}

// The highest number a series issued, in Tira or in TiraZ, and the check of a counter set by hand
// against it: the department's own series, or every department's for the configuration counter.
TEST_P(NumeracionTest, ACounterSetByHandMustLieAboveTheNumbersIssued)
{
    // Each maximum lies in a different place: department 7's tickets peak in Tira (57 over 41),
    // its albaranes in TiraZ (80 over 12), and department 8 has its ticket 60 in TiraZ alone. A
    // check that read one table would let a number through.
    lineaCerrada(7, 57, 0);
    lineaCerrada(7, 0, 12);
    lineaZ(7, 41, 0);
    lineaZ(7, 0, 80);
    lineaZ(8, 60, 0);
    struct Caso
    {
        // Empty for the configuration counter, which is compared with all departments: 60 is
        // refused because of department 8, although department 7 ends at 57.
        std::optional<int> dpto;
        bool albaran;
        qint64 valor;
        const char *aviso; // "" when taken
    } casos[] = {
        { 7, false, 58, "" },
        { 7, false, 57, "El contador de tiquets ha de ser mayor que 57, el último tiquet ya emitido." },
        { 7, false, 1, "El contador de tiquets ha de ser mayor que 57, el último tiquet ya emitido." },
        { 7, true, 80, "El contador de albaranes ha de ser mayor que 80, el último albarán ya emitido." },
        { 7, true, 81, "" },
        { 8, false, 61, "" },
        { 8, true, 1, "" },
        { 9, false, 1, "" },
        // A new counter's 0 gives 1.
        { 9, false, 0, "" },
        { std::nullopt, false, 60, "El contador de tiquets ha de ser mayor que 60, el último tiquet ya emitido." },
        { std::nullopt, false, 61, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.dpto.value_or(0)) + (c.albaran ? " albarán " : " tiquet ")
            + std::to_string(c.valor));
        const platform::Status st = CompruebaContadorManual(db(), c.dpto, c.albaran, c.valor);
        // The whole message is compared, so the number it names and the wording for tickets or
        // albaranes are tested along with the refusal.
        EXPECT_EQ(st.ok() ? QString() : st.error(), QString::fromUtf8(c.aviso));
    }
}

// A run of replacements that Tira all holds ends in a failure, with the staging rows untouched.
TEST_P(NumeracionTest, GuardGivesUpWhenNoFreeNumberIsFound)
{
    // The counter gives 100, 101 and so on, all held by Tira up to 299. A free number exists at
    // 300, so the expected failure means that the guard stops after at most 200 replacements.
    departamento(7, 100);
    {
        platform::Transaction t(db());
        for (int n = 10; n < 300; ++n)
            lineaCerrada(7, n, 0);
        ASSERT_TRUE(t.commit().ok());
    }
    lineaAbierta(7, QStringLiteral("5"), 1);
    ASSERT_TRUE(stageTable(db(), 7, QStringLiteral("5")).ok());

    auto r = CompruebaTiquetDuplicado(db(), 7, 10, QStringLiteral("5"));

    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("tiquet libre"))) << r.error().toStdString();
    EXPECT_EQ(filas(QStringLiteral("TiraTemp")), QStringList { "7|5|1|Abierta|0|0" });
}

// ---- Series and released numbers ----

TEST_P(NumeracionTest, SeriesAndReleasedNumbers)
{
    // Department 3 has its own series, department 4 has a row with Null in both columns, and
    // department 7 gets no row.
    run(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, SerieFS, SerieFR) VALUES "
                       "(3, 'A26', 'R26'), (4, NULL, NULL)"));
    struct Serie
    {
        int dpto;
        QString fs, fr;
    };
    // A Null series comes back empty, while a department without a row gets the prefix and its
    // number, "FS7" and "FR7".
    for (const Serie &s :
        { Serie { 3, "A26", "R26" }, Serie { 4, "", "" }, Serie { 7, "FS7", "FR7" } }) {
        auto fs = DevuelveSerieFS(db(), s.dpto);
        auto fr = DevuelveSerieFR(db(), s.dpto);
        ASSERT_TRUE(fs.ok() && fr.ok()) << fs.error().toStdString() << fr.error().toStdString();
        EXPECT_EQ(*fs, s.fs) << s.dpto;
        EXPECT_EQ(*fr, s.fr) << s.dpto;
    }

    run(QStringLiteral("INSERT INTO Contador_Pendientes (ID_DEPARTAMENTO, TICKET, ALBARAN, "
                       "INVITACION) VALUES (7, 12, 0, 5), (7, 7, 3, 0), (7, 0, 0, 0), "
                       "(8, 2, 1, 1)"));
    struct Pendiente
    {
        int tipo, dpto, numero;
    };
    // Kinds 0 and 1 both read the ticket column, 2 the albaran and 3 the invitation; other kinds
    // give 0. Zeros mean "no number" and are skipped, so the lowest ticket of 12, 7 and 0 is 7.
    // Department 9 has no rows and gives 0.
    for (const Pendiente &p : { Pendiente { 0, 7, 7 }, Pendiente { 1, 7, 7 }, Pendiente { 2, 7, 3 },
             Pendiente { 3, 7, 5 }, Pendiente { 4, 7, 0 }, Pendiente { -1, 7, 0 },
             Pendiente { 0, 9, 0 } }) {
        auto r = PrimerNumeroPendiente(db(), p.tipo, p.dpto);
        EXPECT_EQ(texto(r), QString::number(p.numero)) << p.tipo << "/" << p.dpto;
    }
    // The rows stay: the caller deletes the one it reuses.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Contador_Pendientes"))->toInt(), 4);
}

// A claim takes the lowest released number of its kind and every row that holds it, the other
// numbers of those rows with them; a row of zeros is never taken; other departments keep theirs.
TEST_P(NumeracionTest, AClaimTakesTheLowestReleasedNumberOfItsKindWithEveryRowHoldingIt)
{
    // Department 7 starts with five rows. Tickets 7 and albaranes 3 each stand in two rows, one of
    // which holds both numbers.
    run(QStringLiteral("INSERT INTO Contador_Pendientes (ID_DEPARTAMENTO, TICKET, ALBARAN, "
                       "INVITACION) VALUES (7, 12, 0, 5), (7, 7, 3, 0), (7, 0, 0, 0), "
                       "(7, 7, 0, 0), (8, 2, 1, 1), (7, 0, 3, 0)"));
    struct Reclamo
    {
        int tipo;
        int numero;
        // The claims run on the same rows, so their order matters. Ticket 7 removes two rows and
        // leaves 3; albaran 3 removes the one still holding it and leaves 2; ticket 12 leaves 1.
        // Invitation 5 went with ticket 12, so the later claim of kind 3 finds 0.
        int quedan; // rows of department 7 after it
    };
    // The first claim takes both rows of ticket 7, the albaran 3 of one of them too.
    for (const Reclamo &r :
        { Reclamo { 1, 7, 3 }, Reclamo { 2, 3, 2 }, Reclamo { 0, 12, 1 }, Reclamo { 0, 0, 1 },
            Reclamo { 3, 0, 1 }, Reclamo { 4, 0, 1 }, Reclamo { -1, 0, 1 } }) {
        EXPECT_EQ(texto(ReclamaNumeroPendiente(db(), r.tipo, 7)), QString::number(r.numero))
            << r.tipo << "/" << r.numero;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Contador_Pendientes WHERE "
                                             "ID_DEPARTAMENTO = 7"))
                      ->toInt(),
            r.quedan)
            << r.tipo << "/" << r.numero;
    }
    // Left: the row of zeros, whatever is claimed.
    ASSERT_TRUE(LiberaNumeros(db(), 7, 57, 0, 0).ok());
    // Looking at the number leaves it in place, so the claim on the next line still finds the 57
    // just released.
    EXPECT_EQ(texto(PrimerNumeroPendiente(db(), 0, 7)), QStringLiteral("57"));
    EXPECT_EQ(texto(ReclamaNumeroPendiente(db(), 0, 7)), QStringLiteral("57"));
    EXPECT_EQ(texto(ReclamaNumeroPendiente(db(), 0, 8)), QStringLiteral("2"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Contador_Pendientes WHERE "
                                         "ID_DEPARTAMENTO = 7 AND TICKET = 0 AND ALBARAN = 0 AND "
                                         "INVITACION = 0"))
                  ->toInt(),
        1);
}

// Another terminal claims while this one holds the lowest number uncommitted: once this one
// commits, the other finds its number gone and takes the next.
TEST_P(NumeracionTest, AClaimThatLosesItsNumberToAnotherTerminalTakesTheNext)
{
    run(QStringLiteral("INSERT INTO Contador_Pendientes (ID_DEPARTAMENTO, TICKET, ALBARAN, "
                       "INVITACION) VALUES (7, 12, 0, 0), (7, 9, 0, 0)"));
    platform::Transaction t(db());
    ASSERT_TRUE(t.active());
    // Takes 9, the lower of the two, and holds it uncommitted while the other terminal starts its
    // claim.
    const auto mio = ReclamaNumeroPendiente(db(), 0, 7);
    QString suyo;
    std::thread otro
        = otroTerminal([&suyo](Db &suya) { suyo = texto(ReclamaNumeroPendiente(suya, 0, 7)); });
    // The commit has to come before the join: the other terminal may be waiting for this
    // transaction, and joining first would leave both waiting. `suyo` is written by the thread and
    // may be read once it has been joined.
    ASSERT_TRUE(t.commit().ok());
    otro.join();
    EXPECT_EQ(texto(mio), QStringLiteral("9"));
    EXPECT_EQ(suyo, QStringLiteral("12"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Contador_Pendientes"))->toInt(), 0);
}

// Tests written with TEST_P run only when their suite is instantiated, so removing this line would
// drop all the tests above without a failing check in any of them.
KUZ_INSTANTIATE_DB_TEST(NumeracionTest);

} // namespace
