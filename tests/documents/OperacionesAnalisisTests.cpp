// The administrator's operations on past documents, on both engines: the redo as ABON and POSI,
// the copy to a "C" table, the customer change and the move by hand to history; each changes
// everything or nothing, and two terminals running them side by side lose nothing.
#include "closing/ProcesoZ.h"
#include "documents/OperacionesAnalisis.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/ImprimeTexto.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <thread>

using namespace kuz;
using namespace kuz::documents;
using platform::Clock;
using platform::Db;
using terminal::Param;

namespace operaciones_analisis_tests {

// Runs the redo, copy, customer change and manual move against seeded closed documents and
// compares the resulting tables as text. One fixture fills the history table TiraZ and the open
// table TiraAbierta; a second adds lines in Tira that still wait for their move, and a third adds
// a concurrent terminal on its own connection. The case tables run in order on one database, so
// some cases reset rows first while others build on the result of the case before. Failures are
// provoked by refusing one chosen statement, and races by callbacks that the operations run
// midway. The clock is fixed here, which makes the times written by a run predictable.
const QDateTime kAhora(QDate(2026, 4, 2), QTime(0, 0, 5));
// The terminal that runs the operations; the hold cases compare it with the BloqueadaPor of the
// table's lines.
const QString kYo = QStringLiteral("3");

// Rows compared as one text, so that a failure shows them.
std::string t(const QStringList &filas)
{
    // The line breaks keep row borders visible, so two lists with the same fields split
    // differently into rows do not compare equal.
    return filas.join(u'\n').toStdString();
}

class OperacionesPasadas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // All seeded documents are dated before this moment, and no seeded TiraZ line has the hour
        // 00:00:05, so a line bearing it was stamped by the run.
        Clock::set(kAhora);
        // Param is global to the process: the value is kept here and put back in TearDown, since
        // tests overwrite it.
        m_bloqueo = Param.lBloqueoMesasAbiertas;
        Param.lBloqueoMesasAbiertas = 0;
        // The counters 4, 10 and 0 are checked again after the manual move, which must not advance
        // them. Department 3 has no documents at all and serves the "no lines" cases.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, ContadorZ) "
                           "VALUES (1, 'Bar', 4), (2, 'Restaurante', 10), (3, 'Terraza', 0)"));
        // Department 2: ticket 15 of table 12 (two lines, 30,00 in cash and 0,10 on card),
        // delivery note 7 (not paid), ticket 17 of table C5 on two dates with the same line
        // number; department 1's ticket 15.
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Departamento, FechaHotel, Fecha, Hora, N_Tiquet, Albaran, Mesa, "
            "Secuencia, Categoria, Codigo, Unidades, Importe, Fp0, Imp0, Hab0, Nom0, Fp1, Imp1, "
            "Imp0Iva, Imp1Iva, DtoClub, Donativo, Tips, FpTips, Comensales, Habitacion, Edo, "
            "SerieTicket, Fk_IdCliente, Z) VALUES "
            "(2, '2026-03-31', '2026-03-31', '23:59:00', 15, 0, '12', 1, 1, 1, 2, 10.00, 1, 30.00, "
            "'807', 'GARCIA', 2, 0.10, 30.00, 0.10, 0.10, 0.20, 0.50, 1, 2, '807', 'Cerrada', 'A', "
            "3, 9), "
            "(2, '2026-03-31', '2026-03-31', '23:59:30', 15, 0, '12', 2, 1, 2, 1, 10.00, 1, 30.00, "
            "'807', 'GARCIA', 2, 0.10, 30.00, 0.10, 0.10, 0.20, 0.50, 1, 2, '807', 'Cerrada', 'A', "
            "3, 9), "
            "(1, '2026-03-31', '2026-03-31', '22:00:00', 15, 0, '12', 1, 1, 1, 1, 4.00, 1, 4.00, "
            "'', '', 0, 0, 4.00, 0, 0, 0, 0, 1, 1, '', 'Cerrada', 'A', 3, 4), "
            "(2, '2026-03-31', '2026-03-31', '21:00:00', 0, 7, '20', 1, 1, 1, 3, 5.00, 9, 0, "
            "'901', 'LOPEZ', 0, 0, 15.00, 0, 0, 0, 0, 1, 1, '901', 'Cerrada', '', 5, 9), "
            "(2, '2026-03-30', '2026-03-30', '20:00:00', 17, 0, 'C5', 1, 1, 1, 1, 2.50, 1, 2.50, "
            "'', '', 0, 0, 2.50, 0, 0, 0, 0, 1, 1, '', 'Cerrada', 'A', 0, 8), "
            "(2, '2026-03-31', '2026-03-31', '20:00:00', 17, 0, 'C5', 1, 1, 2, 1, 3.50, 1, 3.50, "
            "'', '', 0, 0, 3.50, 0, 0, 0, 0, 1, 1, '', 'Cerrada', 'A', 0, 9)"));
        // Pending redos of departments 1 and 2, and table C12 of department 2 in use.
        sql(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Edo) VALUES (1, 'ABON', 1, 1, 1, -1, 4.00, 'Abierta'), "
            "(1, 'POSI', 1, 1, 1, 1, 4.00, 'Abierta'), (2, 'ABON', 1, 1, 9, -5, 1.00, "
            "'Abierta'), (2, 'ABON', 2, 1, 9, -5, 1.00, 'Abierta'), (2, 'ABON', 3, 1, 9, -5, "
            "1.00, 'Abierta')"));
    }
    void TearDown() override
    {
        // Restored before the base class closes down, so that neither the hold setting nor the
        // fixed clock reaches a later test.
        Param.lBloqueoMesasAbiertas = m_bloqueo;
        Clock::reset();
        DbTest::TearDown();
    }

    // The open lines of a department's table, one text each: "Secuencia|N_Tiquet|Albaran|
    // Edo|Unidades|Importe|Fp0|Imp0|Imp1|Imp0Iva|Hab0|Nom0|Habitacion|Tips|FpTips|DtoClub|
    // Donativo|Comensales|Hora", amounts in cents, the time "ahora" when it is the run's.
    QStringList abiertas(int dpto, const QString &mesa)
    {
        // Units and amounts are rounded to whole hundredths, so both engines give the same text:
        // 30.00 reads 3000 and -2 units read -200. A line with a Null Hora fails the comparison
        // and falls to 'propia', as the pending ABON lines do.
        auto r = db().query(
            QStringLiteral(
                "SELECT Secuencia, N_Tiquet, Albaran, Edo, CAST(ROUND(Unidades * 100) AS "
                "INTEGER), CAST(ROUND(Importe * 100) AS INTEGER), Fp0, CAST(ROUND(Imp0 * 100) AS "
                "INTEGER), CAST(ROUND(Imp1 * 100) AS INTEGER), CAST(ROUND(Imp0Iva * 100) AS "
                "INTEGER), Hab0, Nom0, Habitacion, CAST(ROUND(Tips * 100) AS INTEGER), FpTips, "
                "CAST(ROUND(DtoClub * 100) AS INTEGER), CAST(ROUND(Donativo * 100) AS INTEGER), "
                "Comensales, CASE WHEN Hora = ? THEN 'ahora' ELSE 'propia' END FROM TiraAbierta "
                "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia"),
            { Clock::time(), dpto, mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList filas;
        // If the query failed, the list stays empty after the reported error, and the comparison
        // in the caller fails too.
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList v;
            // Null is spelled out to keep it apart from an empty string: Hab0 is empty on a redone
            // line but Null on a pending one.
            for (int i = 0; i < f.count(); ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null") : f.value(i).toString());
            filas << v.join(u'|');
        }
        return filas;
    }
    // Every open line, for "nothing changed".
    QStringList todasAbiertas()
    {
        // Sorting by department, table and sequence makes two snapshots comparable whatever order
        // the engine stores the rows in. Code and units reveal a pending line replaced by another
        // with the same number.
        return filas({ "SELECT Departamento, Mesa, Secuencia, Codigo, CAST(ROUND(Unidades * "
                       "100) AS INTEGER) FROM TiraAbierta ORDER BY Departamento, Mesa, "
                       "Secuencia" });
    }

    // The hold setting found by SetUp, kept until TearDown.
    int m_bloqueo = 0;
};

// Redo, by case: the department's ABON and POSI after it, and the others left as they were.
TEST_P(OperacionesPasadas, RedoRebuildsTheDocumentAsAbonAndPosiOfItsDepartmentOnly)
{
    // One redo and the state it must leave. The expected lists always describe department 2, even
    // in the case that asks for department 3.
    struct Caso
    {
        const char *caso;
        int dpto;
        NumeroDocumento tipo;
        int numero;
        const char *aviso; // empty: done
        QStringList abon;
        QStringList posi;
    };
    // The three pending lines as seeded, in the format of abiertas(): -5 units at 1.00 give -500
    // and 100. The insert leaves out Albaran and FpTips, so their 0 and -1 are the column
    // defaults.
    const QStringList previoAbon {
        "1|Null|0|Abierta|-500|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
        "propia",
        "2|Null|0|Abierta|-500|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
        "propia",
        "3|Null|0|Abierta|-500|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|propia"
    };
    // In ticket 15 the ABON turns 2 units into -200 and the payments 30.00 and 0.10 into -3000 and
    // -10, while price and Imp0Iva keep their sign. The POSI has the units positive and both
    // payments at 0. Ticket 17 has Secuencia 1 on both dates, so its lines must be renumbered: the
    // 2.50 of 30 March becomes 1 and the 3.50 of 31 March becomes 2.
    const Caso casos[] = {
        { "ticket 15: units, payments, club discount and donation negated; POSI unpaid", 2,
            NumeroDocumento::Tiquet, 15, "",
            { "1|0|0|Abierta|-200|1000|0|-3000|-10|3000||||0|1|-10|-20|2|ahora",
                "2|0|0|Abierta|-100|1000|0|-3000|-10|3000||||0|1|-10|-20|2|ahora" },
            { "1|0|0|Abierta|200|1000|0|0|0|3000||||0|1|10|20|2|propia",
                "2|0|0|Abierta|100|1000|0|0|0|3000||||0|1|10|20|2|propia" } },
        { "delivery note 7: a line without first payment keeps its time; POSI keeps the number", 2,
            NumeroDocumento::Albaran, 7, "",
            { "1|0|0|Abierta|-300|500|0|0|0|1500||||0|1|0|0|1|propia" },
            { "1|0|7|Abierta|300|500|0|0|0|1500||||0|1|0|0|1|propia" } },
        { "one number on two dates: both documents, numbered in date order", 2,
            NumeroDocumento::Tiquet, 17, "",
            { "1|0|0|Abierta|-100|250|0|-250|0|250||||0|1|0|0|1|ahora",
                "2|0|0|Abierta|-100|350|0|-350|0|350||||0|1|0|0|1|ahora" },
            { "1|0|0|Abierta|100|250|0|0|0|250||||0|1|0|0|1|propia",
                "2|0|0|Abierta|100|350|0|0|0|350||||0|1|0|0|1|propia" } },
        { "the number has no lines in the department: nothing changes", 3, NumeroDocumento::Tiquet,
            15, "Proceso Terminado.", previoAbon, {} },
        { "number 0 is no document (every ticket has delivery note 0)", 2, NumeroDocumento::Albaran,
            0, "Proceso Terminado.", previoAbon, {} },
    };
    // Read once before the loop: department 1 has its own pending pair and its own ticket 15, and
    // neither may be touched by any case.
    const QStringList otras
        = abiertas(1, QStringLiteral("ABON")) + abiertas(1, QStringLiteral("POSI"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // The POSI of the previous case has to go, because the cases that change nothing expect an
        // empty POSI. The ABON was already put back at the end of the previous round.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 2 AND Mesa = 'POSI'"));
        const auto r = RehaceDocumento(db(), c.dpto, c.tipo, c.numero, kYo);
        // A case counts as done exactly when it expects no notice; the error text is shown in case
        // the operation failed instead.
        EXPECT_EQ(r.ok(), QString::fromLatin1(c.aviso).isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.aviso.toStdString(), c.aviso);
        // A successful redo replaces the pending ABON instead of adding to it: after ticket 15
        // there are two lines, and none of the three seeded ones remains.
        EXPECT_EQ(t(abiertas(2, QStringLiteral("ABON"))), t(c.abon));
        EXPECT_EQ(t(abiertas(2, QStringLiteral("POSI"))), t(c.posi));
        EXPECT_EQ(
            t(abiertas(1, QStringLiteral("ABON")) + abiertas(1, QStringLiteral("POSI"))), t(otras));
        // Put the pending ABON back for the next case.
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 2 AND Mesa = 'ABON';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Edo) VALUES (2, 'ABON', 1, 1, 9, -5, 1.00, 'Abierta'), (2, "
            "'ABON', 2, 1, 9, -5, 1.00, 'Abierta'), (2, 'ABON', 3, 1, 9, -5, 1.00, 'Abierta')"));
    }
    // The history is only read.
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet <> 0 OR Albaran <> 0" })),
        t(QStringList { "6" }));
}

// A statement that fails after ABON went in: nothing of the run stays, the pending ABON of
// the department included.
TEST_P(OperacionesPasadas, ARedoOrCopyThatFailsHalfwayChangesNothing)
{
    // An operation together with the condition on the inserted row that makes one of its inserts
    // fail.
    struct Caso
    {
        const char *caso;
        const char *cuando;
        // Takes the connection as an argument, so that one loop can run different operations.
        std::function<charging::ResultadoRecuperacion(Db &)> corre;
    };
    const Caso casos[] = {
        { "redo: POSI refused after ABON", "NEW.Mesa = 'POSI'",
            [](Db &d) { return RehaceDocumento(d, 2, NumeroDocumento::Tiquet, 15, kYo); } },
        { "copy: the second table refused after the first", "NEW.Mesa = 'CC51'",
            [](Db &d) { return CopiaTicketAbiertas(d, 2, 17, kYo); } },
    };
    // Splits ticket 17 over two tables: its 30 March line has Codigo 1 and moves to C51, while the
    // 31 March line stays on C5. The copy then writes to CC51 and CC5, and refusing only CC51
    // leaves the other one to be rolled back.
    sql(QStringLiteral("UPDATE TiraZ SET Mesa = 'C5' || CAST(Codigo AS VARCHAR(2)) WHERE "
                       "N_Tiquet = 17 AND FechaHotel = '2026-03-30'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Taken before the refusal is set up, and anew for each case, so that it holds exactly
        // what the operation found.
        const QStringList antes = todasAbiertas();
        rehusa("INSERT", QStringLiteral("TiraAbierta"), QString::fromLatin1(c.cuando));
        const auto r = c.corre(db());
        // Lifted before the checks; a refusal left in place could make the next case fail for the
        // wrong reason.
        dejaDeRehusar();
        // Fallido with an error text is an operation that broke down, as opposed to one that
        // declines with a notice in aviso.
        EXPECT_EQ(r.tipo, charging::ResultadoRecuperacion::Fallido);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(t(todasAbiertas()), t(antes));
    }
}

// The copy, by case: the "C" table's lines after it.
TEST_P(OperacionesPasadas, CopyPutsTheTicketOnItsCTableWithoutNumberOrPayments)
{
    // Terminal 8 counts as running and 9 does not. The hold cases differ only in this: a line held
    // by 8 refuses the copy, the same line held by 9 does not.
    terminalEnMarcha(QStringLiteral("8")); // the other terminal
    struct Caso
    {
        const char *caso;
        // Puts lines on the target table before the copy; empty leaves the table without lines.
        const char *antes; // SQL run first
        int numero;
        int bloqueo; // lBloqueoMesasAbiertas
        const char *aviso;
        // The table to read back afterwards, also when the copy is refused and nothing may have
        // been added.
        const char *mesa;
        QStringList lineas;
    };
    const Caso casos[] = {
        { "table 12 becomes C12: number, payments and taxed amounts 0; the rest kept", "", 15, 0,
            "", "C12",
            { "1|0|0|Abierta|200|1000|0|0|0|0||||0|1|10|20|2|propia",
                "2|0|0|Abierta|100|1000|0|0|0|0||||0|1|10|20|2|propia" } },
        { "a table C12 with lines takes the copy after its last",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, Edo) VALUES (2, 'C12', 4, 1, 9, 1, 1.00, 'Abierta')",
            15, 0, "", "C12",
            { "4|Null|0|Abierta|100|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
              "propia",
                "5|0|0|Abierta|200|1000|0|0|0|0||||0|1|10|20|2|propia",
                "6|0|0|Abierta|100|1000|0|0|0|0||||0|1|10|20|2|propia" } },
        { "table C5 gets a second C; one number on two dates is numbered in date order", "", 17, 0,
            "", "CC5",
            { "1|0|0|Abierta|100|250|0|0|0|0||||0|1|0|0|1|propia",
                "2|0|0|Abierta|100|350|0|0|0|0||||0|1|0|0|1|propia" } },
        { "another terminal, running, holds C12: refused, nothing written",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, Edo, Bloqueada, BloqueadaPor) VALUES (2, 'C12', 1, 1, 9, 1, 1.00, "
            "'Abierta', 1, '8')",
            15, 1, "Mesa Bloqueada por otro Usuario", "C12",
            { "1|Null|0|Abierta|100|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
              "propia" } },
        { "a terminal no longer running held C12: no hold",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, Edo, Bloqueada, BloqueadaPor) VALUES (2, 'C12', 1, 1, 9, 1, 1.00, "
            "'Abierta', 1, '9')",
            15, 1, "", "C12",
            { "1|Null|0|Abierta|100|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
              "propia",
                "2|0|0|Abierta|200|1000|0|0|0|0||||0|1|10|20|2|propia",
                "3|0|0|Abierta|100|1000|0|0|0|0||||0|1|10|20|2|propia" } },
        { "this terminal's own hold does not refuse",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, Edo, Bloqueada, BloqueadaPor) VALUES (2, 'C12', 1, 1, 9, 1, 1.00, "
            "'Abierta', 1, '3')",
            15, 1, "", "C12",
            { "1|Null|0|Abierta|100|100|Null|Null|Null|Null|Null|Null|Null|Null|-1|Null|Null|Null|"
              "propia",
                "2|0|0|Abierta|200|1000|0|0|0|0||||0|1|10|20|2|propia",
                "3|0|0|Abierta|100|1000|0|0|0|0||||0|1|10|20|2|propia" } },
        { "a number without lines in the department", "", 99, 0, "Proceso Terminado.", "C12", {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears C12 and CC5 alike, so no case sees the copies of an earlier one; ABON and POSI do
        // not match the pattern.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa LIKE 'C%'"));
        if (*c.antes)
            sql(QString::fromLatin1(c.antes));
        // The hold cases set it to 1 and the others to 0; TearDown restores the value from before
        // the test.
        Param.lBloqueoMesasAbiertas = c.bloqueo;
        const auto r = CopiaTicketAbiertas(db(), 2, c.numero, kYo);
        // A refusal for a held table and a number without lines both come back as a notice, so
        // ok() must be false for either.
        EXPECT_EQ(r.ok(), QString::fromLatin1(c.aviso).isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.aviso.toStdString(), c.aviso);
        EXPECT_EQ(t(abiertas(2, QString::fromLatin1(c.mesa))), t(c.lineas));
    }
    // The customer is not copied: the open line's default. Delivery note 7's number stays.
    sql(QStringLiteral("UPDATE TiraZ SET Albaran = 7 WHERE N_Tiquet = 15 AND Departamento = 2"));
    // The last case of the loop copied nothing and left the hold setting at 0, so C12 starts empty
    // and exactly two lines are expected. The ticket's customer is 3 in the history; COALESCE
    // accepts either Null or 0 on the open line, but not 3.
    ASSERT_TRUE(CopiaTicketAbiertas(db(), 2, 15, kYo).ok());
    EXPECT_EQ(t(filas({ "SELECT Albaran, COALESCE(Fk_IdCliente, 0) FROM TiraAbierta WHERE "
                        "Departamento = 2 AND Mesa = 'C12' ORDER BY Secuencia" })),
        t({ "7|0", "7|0" }));
}

// The customer change writes every line of the ticket in the department, on any date, and
// tells by the rows it changed.
TEST_P(OperacionesPasadas, CustomerChangeWritesEveryLineOfTheTicketInTheDepartment)
{
    // A customer change, the number of rows it must report and the customers of all the tickets
    // afterwards.
    struct Caso
    {
        const char *caso;
        int dpto;
        int numero;
        int cliente;
        int cambiadas;
        QStringList clientes; // Departamento|N_Tiquet|Fk_IdCliente of tickets 15 and 17
    };
    // The cases build on each other, as nothing is reset in between: ticket 17 keeps customer 44
    // from the first case on, and ticket 15 of department 2 keeps the 0 of the second. A new case
    // has to start from the list of the one before it.
    const Caso casos[] = {
        { "ticket 17 of department 2 on two dates", 2, 17, 44, 2,
            { "1|15|3", "2|15|3", "2|15|3", "2|17|44", "2|17|44" } },
        { "ticket 15 of department 2; department 1's keeps its own", 2, 15, 0, 2,
            { "1|15|3", "2|15|0", "2|15|0", "2|17|44", "2|17|44" } },
        { "no such ticket in the department: nothing", 3, 15, 7, 0,
            { "1|15|3", "2|15|0", "2|15|0", "2|17|44", "2|17|44" } },
        { "number 0 (a delivery note's row) is no ticket", 2, 0, 7, 0,
            { "1|15|3", "2|15|0", "2|15|0", "2|17|44", "2|17|44" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        auto n = ModificaClienteTicket(db(), c.dpto, c.numero, c.cliente);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        // For number 0 this count is the real check: delivery note 7 is stored with N_Tiquet 0,
        // and the query below leaves such rows out.
        EXPECT_EQ(*n, c.cambiadas);
        EXPECT_EQ(t(filas({ "SELECT Departamento, N_Tiquet, Fk_IdCliente FROM TiraZ WHERE "
                            "N_Tiquet <> 0 ORDER BY Departamento, N_Tiquet, FechaHotel, ID" })),
            t(c.clientes));
    }
    // One statement: a refused line leaves every line as it was.
    rehusa("UPDATE", QStringLiteral("TiraZ"), QStringLiteral("OLD.FechaHotel = '2026-03-31'"));
    // Only the 31 March line of ticket 17 is refused. If its 30 March line were written separately
    // it would keep the 50; both must still have the 44 of the first case.
    EXPECT_FALSE(ModificaClienteTicket(db(), 2, 17, 50).ok());
    dejaDeRehusar();
    EXPECT_EQ(t(filas({ "SELECT Fk_IdCliente FROM TiraZ WHERE N_Tiquet = 17 ORDER BY ID" })),
        t((QStringList { "44", "44" })));
}

// Adds closed lines that are still in Tira to the documents of the base fixture. Their tickets are
// numbered from 40 up, which tells them apart from the seeded history of tickets 0, 15 and 17.
class CierreManualTest : public OperacionesPasadas
{
protected:
    void SetUp() override
    {
        OperacionesPasadas::SetUp();
        if (IsSkipped())
            return;
        // Department 2's lines of 30 and 31 March (one of them a Null state), one of 1 April,
        // and department 1's of 31 March; every one with its series, fiscal and terminal data.
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Fecha, Hora, N_Tiquet, Albaran, Mesa, Secuencia, "
            "Categoria, Codigo, Unidades, Importe, Imp0, Edo, SerieTicket, Huella_TBAI, IDKUZ, "
            "TicketInvitacion, Fk_IdCliente) VALUES "
            "(2, '2026-03-30', '23:59:59', 40, 0, '1', 1, 1, 1, 1, 0.10, 0.10, 'Cerrada', 'A', "
            "'h40', '7', 0, 5), "
            "(2, '2026-03-31', '00:00:00', 41, 0, '1', 1, 1, 1, 1, 0.20, 0.20, NULL, 'B', 'h41', "
            "'7', 1, 0), "
            "(2, '2026-04-01', '10:00:00', 42, 0, '1', 1, 1, 1, 1, 1.00, 1.00, 'Cerrada', 'A', "
            "'h42', '7', 0, 0), "
            "(1, '2026-03-31', '10:00:00', 43, 0, '1', 1, 1, 1, 1, 1.00, 1.00, 'Cerrada', 'A', "
            "'h43', '8', 0, 0)"));
    }
    // The moved lines only, with the columns a move could lose. The second field is 1 when
    // FechaHotel equals the line's own date, and the closing time is cut to eight characters so
    // that both engines give hh:mm:ss.
    QStringList historia()
    {
        return filas({ "SELECT N_Tiquet, CASE WHEN FechaHotel = Fecha THEN 1 ELSE 0 END, Z, "
                       "SerieTicket, Huella_TBAI, IDKUZ, TicketInvitacion, Fk_IdCliente, "
                       "SUBSTR(CAST(HoraCierre AS VARCHAR(20)), 1, 8) FROM TiraZ WHERE "
                       "N_Tiquet >= 40 ORDER BY N_Tiquet" });
    }
};

TEST_P(CierreManualTest, TheDepartmentsLinesOfTheRangeGoToHistoryUnderTheirOwnDate)
{
    // A range to move, the number of lines it must report and the tickets that must still be in
    // Tira afterwards.
    struct Caso
    {
        const char *caso;
        int dpto;
        QDate desde;
        QDate hasta;
        int movidas;
        QStringList enTira;
    };
    // Both ends of the range count: ticket 40 is from 23:59:59 on the first day and ticket 41 from
    // 00:00:00 on the last. Ticket 42 is a day too late and 43 belongs to department 1. The third
    // case depends on the second having moved its two lines.
    const Caso casos[] = {
        { "from-date after the to-date: nothing", 2, QDate(2026, 3, 31), QDate(2026, 3, 30), 0,
            { "40", "41", "42", "43" } },
        { "30 and 31 March of department 2, the Null state too", 2, QDate(2026, 3, 30),
            QDate(2026, 3, 31), 2, { "42", "43" } },
        { "run again over the same range: nothing left to move", 2, QDate(2026, 3, 30),
            QDate(2026, 3, 31), 0, { "42", "43" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto r = CierreManual(db(), c.dpto, c.desde, c.hasta);
        // Finding nothing to move is still a completed run: hecha is true with movidas at 0, for a
        // reversed range as well as for a repeated one.
        EXPECT_TRUE(r.hecha) << r.error.toStdString();
        EXPECT_EQ(r.movidas, c.movidas);
        EXPECT_EQ(t(filas({ "SELECT N_Tiquet FROM Tira ORDER BY N_Tiquet" })), t(c.enTira));
    }
    // Z 1, the line's own date, the run's time, and every column carried; no counter moved.
    EXPECT_EQ(t(historia()),
        t((QStringList { "40|1|1|A|h40|7|0|5|00:00:05", "41|1|1|B|h41|7|1|0|00:00:05" })));
    // The same 4, 10 and 0 that the fixture inserted; a move by hand uses Z 1 and takes no number
    // from the department's counter.
    EXPECT_EQ(t(filas({ "SELECT ContadorZ FROM Departamentos ORDER BY IdDepartamento" })),
        t((QStringList { "4", "10", "0" })));
    // A run without failures must leave no entry in the error table either.
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM OperacionesErrores" })), t(QStringList { "0" }));
}

// A failure after the copy to history (the delete refused): every line where it was.
TEST_P(CierreManualTest, AFailedManualMoveLeavesEveryLineInTira)
{
    // Only ticket 41 cannot be deleted, while ticket 40 can. A move that kept its finished part
    // would therefore show up as 40 missing from Tira or as rows in the history.
    rehusa("DELETE", QStringLiteral("Tira"), QStringLiteral("OLD.N_Tiquet = 41"));
    const auto r = CierreManual(db(), 2, QDate(2026, 3, 30), QDate(2026, 3, 31));
    dejaDeRehusar();
    EXPECT_FALSE(r.hecha);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(t(filas({ "SELECT N_Tiquet FROM Tira ORDER BY N_Tiquet" })),
        t((QStringList { "40", "41", "42", "43" })));
    // The copies made before the refused delete must be undone too, or the same sale would stand
    // in both tables.
    EXPECT_TRUE(historia().isEmpty());
}

// GoogleTest runs a TEST_P only for the fixture it names, so the derived fixture needs its own
// line and does not repeat the tests of its base.
KUZ_INSTANTIATE_DB_TEST(OperacionesPasadas);
KUZ_INSTANTIATE_DB_TEST(CierreManualTest);

// Two terminals at once, on two real connections.
class PastOperationsRace : public CierreManualTest
{
protected:
    // Another terminal that takes no lock this one holds: on its own connection and thread, with
    // no wait for it to block.
    std::thread enOtraConexion(std::function<void(Db &)> trabajo)
    {
        // The thread uses the fixture through this, so every caller has to join it before the test
        // ends. The work is moved into the closure because the caller's function object may be
        // gone when the thread runs.
        return std::thread([this, trabajo = std::move(trabajo)] {
            // Created inside the thread, as Qt lets an SQL connection be used only from the thread
            // that opened it.
            Db segunda;
            const platform::Status abierta = database().open(segunda);
            // A failed assertion returns from the thread's function only, so the work is skipped
            // without stopping the test itself.
            ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
            trabajo(segunda);
        });
    }
};

// A redo in department 2 while department 1's pending redo is being charged on another
// terminal: department 1's lines stay.
TEST_P(PastOperationsRace, ARedoLeavesAnotherDepartmentsPendingRedo)
{
    // Declared outside the callback so that it outlives it and can be joined after the redo.
    std::thread b;
    const auto r = RehaceDocumento(db(), 2, NumeroDocumento::Tiquet, 15, kYo, [&] {
        b = enOtraConexion([](Db &d) {
            auto n = d.exec(QStringLiteral("UPDATE TiraAbierta SET Unidades = -2 WHERE "
                                           "Departamento = 1 AND Mesa = 'ABON'"));
            EXPECT_TRUE(n.ok()) << n.error().toStdString();
        });
    });
    // Joined after the redo and not inside the callback: SQLite allows one writer at a time, so
    // the update may have to wait for the redo to finish. If the callback never ran, join() throws
    // and the test fails.
    b.join();
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    // Department 1's ABON keeps its line with the other terminal's -2 units, and its POSI is
    // unchanged. Department 2 has ticket 15's units, 2 + 1, as -3 and 3.
    EXPECT_EQ(t(filas({ "SELECT Departamento, Mesa, COUNT(*), CAST(ROUND(SUM(Unidades)) AS "
                        "INTEGER) FROM TiraAbierta GROUP BY Departamento, Mesa ORDER BY "
                        "Departamento, Mesa" })),
        t((QStringList { "1|ABON|1|-2", "1|POSI|1|1", "2|ABON|2|-3", "2|POSI|2|3" })));
}

// Two redos of one department at once: the second waits for the first and leaves one whole
// pair.
TEST_P(PastOperationsRace, TwoRedosOfOneDepartmentLeaveOneWholePair)
{
    std::thread b;
    // Written by the other thread and read only after the join, so it needs no lock.
    charging::ResultadoRecuperacion enB;
    const auto r = RehaceDocumento(db(), 2, NumeroDocumento::Tiquet, 15, kYo, [&] {
        // This redo wants the same department as the first and has to wait for it, so it is not
        // started with enOtraConexion, which is meant for work that does not block.
        b = otroTerminal([&enB](Db &d) {
            enB = RehaceDocumento(d, 2, NumeroDocumento::Albaran, 7, QStringLiteral("4"));
        });
    });
    b.join();
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(enB.ok()) << enB.error.toStdString();
    // The later redo wins as a whole: one ABON line with -3 units and one POSI line with number 7
    // and 3 units. Any line of ticket 15 or of the old pending ABON would mean that two runs were
    // mixed.
    EXPECT_EQ(t(filas({ "SELECT Mesa, Secuencia, Albaran, CAST(ROUND(Unidades) AS INTEGER) FROM "
                        "TiraAbierta WHERE Departamento = 2 ORDER BY Mesa, Secuencia" })),
        t((QStringList { "ABON|1|0|-3", "POSI|1|7|3" })));
}

// A copy onto C12 while another terminal books a line on C12: every line there, each with its
// own number; a second clash gives up with the notice and writes nothing.
TEST_P(PastOperationsRace, ACopyOntoATableAnotherTerminalBooksKeepsEveryLine)
{
    // Books a line on C12 with the next free number. Its Codigo 8 tells it apart from the line
    // already there, 9, and from the copied ones, 1 and 2.
    const auto reserva = [](Db &d) {
        auto n = d.exec(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Edo) SELECT 2, 'C12', COALESCE(MAX(Secuencia), 0) + 1, 1, 8, 1, "
            "2.00, 'Abierta' FROM TiraAbierta WHERE Departamento = 2 AND Mesa = 'C12'"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
    };
    // How many times another terminal gets in between; the second round is the one in which the
    // copy's retry clashes too.
    for (int choques : { 1, 2 }) {
        SCOPED_TRACE(choques);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C12';"
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Edo) VALUES (2, 'C12', 1, 1, 9, 1, 1.00, "
                           "'Abierta')"));
        std::vector<std::thread> otros;
        // Counts the calls of the callback. With one clash the second call returns at once, so the
        // repeated copy meets no new booking.
        int veces = 0;
        const auto r = CopiaTicketAbiertas(db(), 2, 15, kYo, [&] {
            if (veces++ >= choques)
                return;
            otros.push_back(enOtraConexion(reserva));
            // On PostgreSQL the booking goes in first; SQLite's writer waits for the copy.
            if (isPostgres()) {
                // Waiting here makes sure the booking is committed before the copy inserts, so
                // that the copy's numbers are already taken. The joined thread is dropped from the
                // list because joining it again would throw.
                otros.back().join();
                otros.pop_back();
            }
        });
        // Threads are left here only on SQLite, where the booking may have to wait until the copy
        // has ended; joining them inside the callback could block both.
        for (auto &t : otros)
            t.join();
        const QStringList c12 = filas({ "SELECT Secuencia, Codigo FROM TiraAbierta WHERE "
                                        "Departamento = 2 AND Mesa = 'C12' ORDER BY Secuencia" });
        // On SQLite the copy takes 2 and 3, and the waiting booking then finds 4 as the next
        // number; the callback runs once, so a second clash never arises. On PostgreSQL one
        // booking takes 2 and the repeated copy gets 3 and 4, while two bookings take 2 and 3 and
        // no copied line is left.
        if (!isPostgres())
            EXPECT_EQ(t(c12), t((QStringList { "1|9", "2|1", "3|2", "4|8" })));
        else if (choques == 1)
            EXPECT_EQ(t(c12), t((QStringList { "1|9", "2|8", "3|1", "4|2" })));
        else
            EXPECT_EQ(t(c12), t((QStringList { "1|9", "2|8", "3|8" })));
        // Two clashes end in a notice naming the table and not in a third attempt.
        if (choques == 2 && isPostgres())
            EXPECT_EQ(
                r.aviso.toStdString(), "Otro terminal está usando la mesa C12, inténtelo de nuevo");
        else
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
    }
}

// Another terminal closes a line of the range between the manual move's read and its move: it
// stays in Tira for the next move, never lost.
TEST_P(PastOperationsRace, ALineClosedDuringTheManualMoveIsNeverLost)
{
    std::thread b;
    const auto r = CierreManual(db(), 2, QDate(2026, 3, 30), QDate(2026, 3, 31), [&] {
        b = enOtraConexion([](Db &d) {
            auto n = d.exec(QStringLiteral(
                "INSERT INTO Tira (Departamento, Fecha, N_Tiquet, Albaran, Mesa, Secuencia, "
                "Categoria, Codigo, Unidades, Importe, Edo) VALUES (2, '2026-03-31', 44, 0, '2', "
                "1, 1, 1, 1, 0.30, 'Cerrada')"));
            EXPECT_TRUE(n.ok()) << n.error().toStdString();
        });
        // Joined inside the callback, unlike in the other races, so that the new line is committed
        // before the move goes on. This relies on the callback running while CierreManual holds no
        // write lock, which on SQLite would keep the insert waiting.
        b.join();
    });
    EXPECT_TRUE(r.hecha) << r.error.toStdString();
    // Ticket 44 matches the department and the range but was not among the lines read. A delete
    // that went by the range again would remove it without a copy in history. Tickets 42 and 43
    // were never part of this move.
    EXPECT_EQ(t(filas({ "SELECT N_Tiquet FROM Tira ORDER BY N_Tiquet" })),
        t((QStringList { "42", "43", "44" })));
    EXPECT_EQ(t(filas({ "SELECT N_Tiquet FROM TiraZ WHERE N_Tiquet >= 40 ORDER BY N_Tiquet" })),
        t((QStringList { "40", "41" })));
}

// The manual move of department 2 beside another terminal's Z of department 1: each line in
// history once.
TEST_P(PastOperationsRace, AManualMoveBesideAZOfAnotherDepartment)
{
    std::thread b;
    closing::ResultadoZ enB;
    // The range runs from 1 March to 30 April, so this time ticket 42 of 1 April moves as well,
    // and department 2 ends with no lines in Tira.
    const auto r = CierreManual(db(), 2, QDate(2026, 3, 1), QDate(2026, 4, 30), [&] {
        // Not joined here: B's Z runs while A's move does.
        b = enOtraConexion([&enB](Db &d) {
            closing::PeticionCierre p;
            p.z = true;
            p.departamento = 1;
            p.dptoCierre = 1;
            p.idKuz = QStringLiteral("8");
            closing::OpcionesZ o;
            o.fecha = QDate(2026, 3, 31);
            // The Z gets the ids of department 1's lines only, which here is ticket 43, so the two
            // runs share no line although both work on Tira and TiraZ.
            enB = closing::procesoZ(d, p, 1,
                test::IdsTira(d,
                    QStringLiteral("WHERE "
                                   "Departamento = 1")),
                5, o);
        });
    });
    // Has to come before enB is read, since the other thread writes it.
    b.join();
    EXPECT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_TRUE(enB.hecha) << enB.error.toStdString();
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM Tira" })), t(QStringList { "0" }));
    // Grouping by ticket and Z shows a line moved twice, either as a count of 2 or as an extra row
    // under the other Z. Ticket 43 is under Z 5, one above its department's counter of 4, and the
    // lines moved by hand are under Z 1.
    EXPECT_EQ(t(filas({ "SELECT N_Tiquet, Z, COUNT(*) FROM TiraZ WHERE N_Tiquet >= 40 GROUP BY "
                        "N_Tiquet, Z ORDER BY N_Tiquet" })),
        t((QStringList { "40|1|1", "41|1|1", "42|1|1", "43|5|1" })));
}

// Registers the races alone; the tests of the two base fixtures are already registered above under
// their own names.
KUZ_INSTANTIATE_DB_TEST(PastOperationsRace);

} // namespace operaciones_analisis_tests
