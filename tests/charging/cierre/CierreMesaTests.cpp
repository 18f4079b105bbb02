/*
 * Closes restaurant tables through CierraMesa on a test database and checks what each close leaves
 * behind: the lines moved from TiraAbierta to Tira, the department's counters, the error log and
 * the returned state. A case books lines with linea(), takes a snapshot of the charge with
 * entrada(), and hands that to CierraMesa, so whatever changes between the two calls plays the
 * part of another terminal. Hooks in the snapshot let a case stop, fail or observe a close midway,
 * and otroTerminal() gives it a second connection to compete with. The last two tests call the
 * stamp and line-deduction functions directly and need no database.
 */
#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/GanchosCierre.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <chrono>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using kuz::test::eur;
using platform::Clock;
using platform::Db;
using platform::Importe;

namespace {

// Department 1 with prices VAT included at 10 % (f 1.10), department 2 the same; both with
// cash (1), card (2) and invitation (4). Tickets start at 100, delivery notes at 30.
class CierreMesaTest : public test::DbTest
{
protected:
    // Param and Clock are process-wide, so the old parameter values are put aside before being
    // overwritten and TearDown restores them. A case may therefore change one of these four
    // parameters and leave it changed; a fifth one would need its own member, save and restore.
    void SetUp() override
    {
        // The base fixture comes first because the inserts below already use its connection.
        test::DbTest::SetUp();
        m_preFactura = Param.PreFactura;
        m_sociedad = Param.lActivadoSociedad;
        m_inviCoste = Param.lInviCoste;
        m_contFraAlb = Param.lContFraAlb;
        Param.PreFactura = QStringLiteral("0");
        Param.lActivadoSociedad = QStringLiteral("0");
        Param.lInviCoste = QStringLiteral("0");
        Param.lContFraAlb = QStringLiteral("0");
        // A frozen time makes the stamps comparable: HoraCierreTicket is checked against 00:00:05.
        // The day is a Sunday, which the company test depends on through the Domingo column of its
        // calendar.
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 0, 5)));
        // Tiquet and Albaran hold the next number to give, not the last one given: a first close
        // takes 100 and leaves 101. Department 2 starts at 500 and 60, far from department 1, so a
        // number drawn from the wrong counter shows up at once.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (1, 'Restaurante', 10, 1, 100, 30, 'A1'), "
            "(2, 'Terraza', 10, 1, 500, 60, 'A2');"));
        for (int d = 1; d <= 2; ++d)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo) VALUES (%1, 1, 'Efectivo', 0), "
                               "(%1, 2, 'Tarjeta', 1), (%1, 4, 'Invitación', 3);")
                    .arg(d));
        // linea() books category 1, product 1 on each line, which is this row.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) "
                           "VALUES (1, 1, 'Caña', 1, 0, 0, 0, 0, 0);"));
    }
    // The default EstadoCierre is applied so that a ticket number one test put into the
    // process-wide values is not seen by the next. The base TearDown goes last, mirroring SetUp.
    void TearDown() override
    {
        Clock::reset();
        Param.PreFactura = m_preFactura;
        Param.lActivadoSociedad = m_sociedad;
        Param.lInviCoste = m_inviCoste;
        Param.lContFraAlb = m_contFraAlb;
        EstadoCierre().aplica();
        test::DbTest::TearDown();
    }

    // An open line of a table, with the numbers a bill print may have left on it.
    void linea(int dpto, const QString &mesa, const char *importe, int nTiquet = 0, int albaran = 0,
        const QString &serie = QString())
    {
        // Secuencia is the highest of this department and table plus one, starting at 1, which is
        // why department and table are bound twice. Cases rely on it: the second line booked on a
        // fresh table can be addressed as Secuencia = 2.
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, "
                           "Albaran, SerieTicket, Edo) VALUES (?, ?, (SELECT COALESCE("
                           "MAX(Secuencia), 0) + 1 FROM TiraAbierta WHERE Departamento = ? AND "
                           "Mesa = ?), 1, 1, 1, ?, 0, 0, 0, ?, ?, ?, 'Abierta')"),
            { dpto, mesa, dpto, mesa, eur(importe).toVariant(), nTiquet, albaran, serie });
        // An ASSERT leaves only this helper. The calling test goes on without the line and
        // normally fails later on its totals or counts.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // What the charging dialog hands over: the table's total, paid in cash in row 0.
    EntradaCierre entrada(int dpto, const QString &mesa)
    {
        // Call it after the lines are booked, since the total is read from the table now and not
        // again. The result is a plain value: a case can copy it, add hooks to the copy, or hand
        // the same entry to CierraMesa more than once.
        EntradaCierre e;
        e.ctx.departamento = dpto;
        e.ctx.mesa = mesa;
        e.ctx.camarero = 7;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("1");
        e.desglose.filas[0].codigo = QStringLiteral("1");
        e.desglose.filas[0].abierta = true;
        charging::LineasMesa lineas(db(), dpto, mesa);
        // Computes the total from the open lines, so row 0 can get its amount only afterwards.
        // Paying exactly the total makes the entry balance; a line booked later breaks that
        // balance.
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
        // EXPECT and not ASSERT, because googletest's ASSERT macros need a function returning
        // void.
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        e.desglose.filas[0].importe = e.desglose.total;
        e.idKuz = QStringLiteral("T1");
        return e;
    }

    // Runs a query for one number. A failed query is reported and gives -1, a value that no count
    // or counter expected here can equal.
    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    int contador(int dpto, const char *columna = "Tiquet")
    {
        // The column name is put into the text because SQL parameters can stand for values only;
        // the department is bound as usual.
        return entero(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                          .arg(QLatin1String(columna)),
            { dpto });
    }
    int abiertas(int dpto, const QString &mesa)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? "
                                     "AND Mesa = ?"),
            { dpto, mesa });
    }
    // "Departamento|Mesa|N_Tiquet|Albaran|SerieTicket|Edo|Camarero|IDKuz" per closed line.
    QStringList cerradas()
    {
        // COALESCE makes a NULL series and an empty one read alike, so expected strings can leave
        // the field blank between two bars. The query has no WHERE: rows a case seeded itself are
        // listed too.
        auto r = db().query(QStringLiteral(
            "SELECT Departamento, Mesa, N_Tiquet, Albaran, COALESCE(SerieTicket, ''), Edo, "
            "Camarero, IDKuz FROM Tira"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : *r) {
                QStringList c;
                for (int i = 0; i < 8; ++i)
                    c << f.value(i).toString();
                out << c.join(u'|');
            }
        out.sort(); // in C++: a server collation may order " 7 " and "B-12" otherwise
        return out;
    }
    // Counts the whole log, whatever the ticket. Zero after a refusal or a cancelled close shows
    // that only real failures are logged.
    int errores() { return entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")); }

    // A connection of another terminal that gives up on a lock quickly.
    std::unique_ptr<Db> otroTerminal(int esperaMs = 300)
    {
        // The short wait matters because most cases run this connection inside a hook of the other
        // close, on the same thread. The lock holder cannot go on until the hook returns, so the
        // second close has to give up by itself for the test to advance.
        auto ajustes = database().settings();
        ajustes.lockTimeoutMs = esperaMs;
        auto d = std::make_unique<Db>();
        const auto st = d->open(ajustes);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return d;
    }

    // Parameter values from before the test, written in SetUp and put back in TearDown.
    QString m_preFactura, m_sociedad, m_inviCoste, m_contFraAlb;
};

// ---- Kind and number ----

TEST_P(CierreMesaTest, KindAndNumberOfTheClosedDocument)
{
    // One close of a two-line table: the starting state first, then the number, series and
    // counters it must end with. Exactly one of ticket and albaranEsperado is non-zero in each
    // row, as a closed document carries one number only.
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        bool esAlbaran;
        const char *importe; // of each of the two lines
        int nTiquet, albaran; // left on the lines by a bill print
        const char *serieLineas;
        int tiquetEnTira; // a ticket Tira already holds in the department, 0 for none
        // expected
        int ticket, albaranEsperado;
        const char *serie;
        int contadorTiquet, contadorAlbaran;
    };
    // A number already on the lines leaves the counter alone: 57 closes as 57 and Tiquet stays at
    // 100. If Tira already holds that 57, the close falls back on the counter, takes 100 and
    // leaves 101. If Tira holds the counter's own 100, that is skipped, 101 is used and the
    // counter ends at 102. With pre-invoices on, a zero total becomes delivery note 30 though a
    // ticket was asked for, so Albaran moves to 31 and Tiquet does not.
    const Caso casos[] = {
        { "new ticket", "0", false, "0,10", 0, 0, "", 0, 100, 0, "", 101, 30 },
        { "bill-print number kept", "0", false, "0,10", 57, 0, "A1", 0, 57, 0, "A1", 100, 30 },
        { "new pre-invoice ticket takes the series", "1", false, "0,20", 0, 0, "", 0, 100, 0, "A1",
            101, 30 },
        { "zero total in pre-invoice mode", "1", false, "0", 0, 0, "", 0, 0, 30, "", 100, 31 },
        { "delivery note keeps its number", "1", true, "0,10", 0, 12, "", 0, 0, 12, "", 100, 30 },
        { "a number Tira holds gives the next free one", "0", false, "0,10", 0, 0, "", 100, 101, 0,
            "", 102, 30 },
        { "a kept number Tira holds gives the next free one", "0", false, "0,10", 57, 0, "", 57,
            100, 0, "", 101, 30 },
        // A bill printed as the other kind: the closed lines carry one number only.
        { "ticket over a bill's delivery-note number", "1", false, "0,10", 0, 12, "", 0, 100, 0,
            "A1", 101, 30 },
        { "delivery note over a bill's ticket number", "1", true, "0,10", 57, 0, "A1", 0, 0, 30, "",
            100, 31 },
        { "a bill's ticket without a series closes in the new number's", "1", false, "0,10", 57, 0,
            "", 0, 57, 0, "A1", 100, 30 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from empty tables and the same counters; without this the numbers would
        // run on from the case before.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Departamentos SET "
                           "Tiquet = 100, Albaran = 30 WHERE IdDepartamento = 1;"));
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        // The seeded row belongs to another table, X, which shows that a ticket number counts as
        // taken for the whole department and not just for the table being closed.
        if (c.tiquetEnTira)
            sql(QStringLiteral(
                "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, "
                "Albaran, Edo, Camarero, IDKuz) VALUES (1, 'X', 1, %1, 0, 'Cobrado', 0, '');")
                    .arg(c.tiquetEnTira));
        const QString serie = QString::fromLatin1(c.serieLineas);
        // Both lines get the same numbers and series, as a bill print numbers the table as a
        // whole.
        linea(1, QStringLiteral("12"), c.importe, c.nTiquet, c.albaran, serie);
        linea(1, QStringLiteral("12"), c.importe, c.nTiquet, c.albaran, serie);
        EntradaCierre e = entrada(1, QStringLiteral("12"));
        e.esAlbaran = c.esAlbaran;

        const ResultadoCierre r = CierraMesa(db(), e);
        // Ends the whole test and not just this case, so the cases after a failed close are not
        // run.
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(r.estado.nTiquetActual, c.ticket);
        EXPECT_EQ(r.estado.nAlbaranActual, c.albaranEsperado);
        EXPECT_EQ(r.estado.lEsAlbaran, c.albaranEsperado != 0);
        EXPECT_EQ(r.estado.cSerieTicket, QString::fromLatin1(c.serie));
        // Both closed lines must read the same, with waiter 7 and T1 coming from entrada().
        const QString fila = QStringLiteral("1|12|%1|%2|%3|Cobrado|7|T1")
                                 .arg(c.ticket)
                                 .arg(c.albaranEsperado)
                                 .arg(QString::fromLatin1(c.serie));
        QStringList esperadas = { fila, fila };
        // Appending the seeded row keeps the list in the order cerradas() sorts it, since "1|12"
        // comes before "1|X".
        if (c.tiquetEnTira)
            esperadas << QStringLiteral("1|X|%1|0||Cobrado|0|").arg(c.tiquetEnTira);
        EXPECT_EQ(cerradas(), esperadas);
        EXPECT_EQ(abiertas(1, QStringLiteral("12")), 0);
        EXPECT_EQ(contador(1), c.contadorTiquet);
        EXPECT_EQ(contador(1, "Albaran"), c.contadorAlbaran);
        EXPECT_EQ(errores(), 0);
    }
}

// CierraMesa hands its state back in the result, and aplica() is the step that carries it to the
// process-wide nTiquetActual, nAlbaranActual and lEsAlbaran. Each stored line carries the payment
// of the whole ticket, 0,30, and not its own 0,10 or 0,20.
TEST_P(CierreMesaTest, StateGoesToTheProcessWideValuesInOneStep)
{
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    EntradaCierre e = entrada(1, QStringLiteral("12"));
    // The apostrophe must reach Tira unchanged; it would end the string early in a statement that
    // pasted the code in unescaped.
    e.desglose.codigoCheque = QStringLiteral("VALE'1");
    const ResultadoCierre r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    r.estado.aplica();
    EXPECT_EQ(nTiquetActual, 100);
    EXPECT_EQ(nAlbaranActual, 0);
    EXPECT_FALSE(lEsAlbaran);
    // The slots of the cash row carry 0.10 + 0.20 exactly, and the stamps are on every line.
    auto filas = db().query(QStringLiteral("SELECT Imp0Iva, Fp0, HoraCierreTicket, Edo, "
                                           "ChequeRegalo FROM Tira ORDER BY Secuencia"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_EQ(filas->size(), 2);
    for (const QSqlRecord &f : *filas) {
        EXPECT_EQ(Importe::fromVariant(f.value(0)).valueOr(Importe()), eur("0,30"));
        EXPECT_EQ(f.value(1).toInt(), 1);
        EXPECT_EQ(Db::toTime(f.value(2)), QTime(0, 0, 5));
        EXPECT_EQ(f.value(3).toString(), QStringLiteral("Cobrado"));
        EXPECT_EQ(f.value(4).toString(), QStringLiteral("VALE'1"));
    }
    // The staged rows stay for the print after the commit.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraTemp")), 2);
}

// The staged rows get the stamps when a print of the table reads them, never inside the close:
// they are written after the counter is free. A staging of the table after the close drops them
// with the rows they were for.
TEST_P(CierreMesaTest, TheStagedRowsTakeTheStampsWhenAPrintReadsThem)
{
    // One string per staged row: Edo, number, voucher code and first payment amount. An unstamped
    // row reads "Abierta|0||0,00", as a NULL number gives 0 and an unreadable amount falls back to
    // zero.
    const auto staged = [&] {
        auto r = db().query(QStringLiteral("SELECT Edo, N_Tiquet, ChequeRegalo, Imp0Iva FROM "
                                           "TiraTemp ORDER BY Secuencia"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(f.value(0).toString())
                           .arg(f.value(1).toInt())
                           .arg(f.value(2).toString(),
                               Importe::fromVariant(f.value(3)).valueOr(Importe()).toString());
        return out;
    };
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    EntradaCierre e = entrada(1, QStringLiteral("12"));
    e.desglose.codigoCheque = QStringLiteral("VALE'1");
    ASSERT_EQ(CierraMesa(db(), e).tipo, ResultadoCierre::Cerrado);
    // The ticket is closed as 100 by now, yet the staged rows still look open. AplicaSellosStaged
    // fills them in, and calling it a second time changes nothing, so a reprint can call it again.
    EXPECT_EQ(staged(), QStringList({ "Abierta|0||0,00", "Abierta|0||0,00" }));
    ASSERT_TRUE(AplicaSellosStaged(db()).ok());
    const QStringList sellados = { "Cobrado|100|VALE'1|0,30", "Cobrado|100|VALE'1|0,30" };
    EXPECT_EQ(staged(), sellados);
    ASSERT_TRUE(AplicaSellosStaged(db()).ok());
    EXPECT_EQ(staged(), sellados);

    // The same table served again and staged: the stamps of the closed ticket are not for it.
    linea(1, QStringLiteral("12"), "0,10");
    // This close leaves stamps waiting that no print has read. Staging the table again replaces
    // the rows they were meant for, so the next AplicaSellosStaged must find nothing to write, and
    // the single new line stays open and without a number.
    ASSERT_EQ(CierraMesa(db(), entrada(1, QStringLiteral("12"))).tipo, ResultadoCierre::Cerrado);
    linea(1, QStringLiteral("12"), "0,20");
    ASSERT_TRUE(stageTable(db(), 1, QStringLiteral("12")).ok());
    ASSERT_TRUE(AplicaSellosStaged(db()).ok());
    EXPECT_EQ(staged(), QStringList { "Abierta|0||0,00" });
    EXPECT_EQ(errores(), 0);
}

// The entry is taken while the table still has a line, then the line goes, as when another
// terminal has already charged it. The close looks again under its lock and ends as SinLineas
// before taking a number, so the counter stays at 100 and no gap appears.
TEST_P(CierreMesaTest, TableWithoutLinesOnceLockedTakesNoNumberAndWritesNothing)
{
    linea(1, QStringLiteral("12"), "0,10");
    EntradaCierre e = entrada(1, QStringLiteral("12"));
    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    const ResultadoCierre r = CierraMesa(db(), e);
    EXPECT_EQ(r.tipo, ResultadoCierre::SinLineas);
    EXPECT_EQ(r.estado.nTiquetActual, 0);
    EXPECT_EQ(contador(1), 100);
    EXPECT_TRUE(cerradas().isEmpty());
    EXPECT_EQ(errores(), 0);
}

// On PostgreSQL the close's BEGIN goes to the server with the staging of the lines and their
// reading, in one round trip; the tickets are as ever.
TEST_P(CierreMesaTest, TheBeginGoesWithTheStagingOfTheLines)
{
    // Round trips spent by each close, in order. Only the last is checked, the first being dearer
    // on a new connection; it is printed as a hint if the check fails.
    std::vector<qint64> viajes;
    // The first close of the connection learns the staging read's columns.
    for (const char *m : { "12", "13" }) {
        const QString mesa = QString::fromLatin1(m);
        linea(1, mesa, "0,10");
        linea(1, mesa, "0,20");
        EntradaCierre e = entrada(1, mesa);
        // roundTrips() keeps counting over the life of the connection, so the cost is a
        // difference. It is read after entrada(), which leaves the booking and the dialog's own
        // queries out of the count.
        const qint64 antes = db().roundTrips();
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        viajes.push_back(db().roundTrips() - antes);
    }
    // The department read, the BEGIN with the staging, the number, the copy with the COMMIT.
    if (GetParam() == Engine::PostgreSQL) {
        // Checked on PostgreSQL only. One more statement sent on its own during a close raises
        // this figure and the test fails, even if the tickets are right.
        EXPECT_EQ(viajes.back(), 4) << viajes.front();
    }
    EXPECT_EQ(cerradas(),
        QStringList({ "1|12|100|0||Cobrado|7|T1", "1|12|100|0||Cobrado|7|T1",
            "1|13|101|0||Cobrado|7|T1", "1|13|101|0||Cobrado|7|T1" }));
    EXPECT_EQ(contador(1), 102);
    EXPECT_EQ(abiertas(1, QStringLiteral("12")) + abiertas(1, QStringLiteral("13")), 0);
}

// The rows typed add up to 0,30 while the locked table adds up to 0,10 + 0,20 + 2,50 = 2,80. The
// close must refuse before anything is numbered or logged, and it must leave all three lines open
// to be charged again.
TEST_P(CierreMesaTest, LineBookedAfterTheDialogReadTheTableRefusesTheChargeAsUnbalanced)
{
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    const EntradaCierre e = entrada(1, QStringLiteral("12"));
    linea(1, QStringLiteral("12"), "2,50"); // another terminal, between the check and the lock
    const ResultadoCierre r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
    // Told as what happened, not as payment rows typed wrong.
    EXPECT_EQ(r.aviso.mensaje,
        QStringLiteral("Otro terminal ha añadido una línea a la mesa 12 mientras se cobraba: la "
                       "mesa suma ahora 2,80. Vuelva a cobrarla..."));
    EXPECT_EQ(r.aviso.titulo, QStringLiteral("Descuadre de Cobro"));
    EXPECT_EQ(abiertas(1, QStringLiteral("12")), 3);
    EXPECT_TRUE(cerradas().isEmpty());
    EXPECT_EQ(contador(1), 100);
    EXPECT_EQ(errores(), 0);
    // The caller's charge state is untouched: what the user typed stays.
    EXPECT_EQ(e.desglose.filas[0].valor(), eur("0,30"));
}

// ---- A failure at each stage ----

TEST_P(CierreMesaTest, FailureAtAnyStageLeavesEverythingAsItWas)
{
    // The apostrophe in the table name takes every statement of the close and of its roll-back
    // through a value that needs binding or escaping.
    linea(1, QStringLiteral("O'Neil"), "0,10");
    linea(1, QStringLiteral("O'Neil"), "0,20");
    // One snapshot serves every pass, which works only because each roll-back leaves the two lines
    // and the counter as they were. A pass that left something behind would upset the next one.
    const EntradaCierre base = entrada(1, QStringLiteral("O'Neil"));
    // Pairs a printable name with a pointer to a hook member, so the body below can set exactly
    // one hook of the entry at a time. A hook left out of this table is not tried here.
    for (const auto &[nombre, campo] : test::kGanchosCierre) {
        SCOPED_TRACE(nombre);
        // Cleared per hook and not per answer. Fallo runs first and writes the one row; the
        // refused and cancelled passes then expect the count still to be 1, so the order of the
        // list below matters.
        sql(QStringLiteral("DELETE FROM OperacionesErrores;"));
        for (auto tipo :
            { RespuestaGancho::Fallo, RespuestaGancho::Rehusado, RespuestaGancho::Cancelado }) {
            EntradaCierre e = base;
            int vistoNumero = 0;
            e.ganchos.*campo = [&](CierreEnCurso &c) {
                // Keeps the number the close holds at this point. It must be 100 in each hook on
                // each pass: already taken when the hook runs, and given back after the previous
                // failure.
                vistoNumero = c.estado.nTiquetActual;
                RespuestaGancho g;
                g.tipo = tipo;
                // Notice and error are filled in for all three answers, which shows which one the
                // close picks: a failure logs the error text and code, while a refusal or a
                // cancellation hands back the notice and logs nothing.
                g.aviso = { QStringLiteral("No se ha podido efectuar el apunte en Front "
                                           "Office..."),
                    QStringLiteral("Error de apunte en FRONT") };
                g.error = QStringLiteral("Fallo del paso");
                g.codigo = QStringLiteral("-2147467259");
                return g;
            };
            const ResultadoCierre r = CierraMesa(db(), e);
            EXPECT_EQ(vistoNumero, 100);
            EXPECT_EQ(abiertas(1, QStringLiteral("O'Neil")), 2);
            EXPECT_TRUE(cerradas().isEmpty());
            EXPECT_EQ(contador(1), 100);
            if (tipo == RespuestaGancho::Fallo) {
                EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
                // One log row, written after the roll-back, naming the ticket.
                EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE "
                                                "CodigoError = '-2147467259' AND Ticket = 100 "
                                                "AND Descripcion = 'Fallo del paso'")),
                    1);
            } else {
                EXPECT_EQ(r.tipo,
                    tipo == RespuestaGancho::Rehusado ? ResultadoCierre::Rehusado
                                                      : ResultadoCierre::Cancelado);
                EXPECT_EQ(r.aviso.titulo, QStringLiteral("Error de apunte en FRONT"));
                EXPECT_EQ(errores(), 1); // only the failure's row
            }
        }
    }
    // With no hook refusing, the same table closes under the number given back.
    const ResultadoCierre r = CierraMesa(db(), base);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(r.estado.nTiquetActual, 100);
}

// Here the database itself refuses, not a hook. The log row names ticket 100 though the counter
// has gone back to 100, so the number is remembered across the roll-back. The two counts together
// show one row in all, and that it is the one for this ticket.
TEST_P(CierreMesaTest, RefusedInsertIntoTiraRollsBackAndLogsOnce)
{
    // Makes inserts into Tira fail with this text, which must come back inside the close's own
    // error.
    rehusa("INSERT", QStringLiteral("Tira"), {}, QStringLiteral("Tira cerrada"));
    linea(1, QStringLiteral("12"), "0,10");
    const ResultadoCierre r = CierraMesa(db(), entrada(1, QStringLiteral("12")));
    ASSERT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Tira cerrada"))) << r.error.toStdString();
    EXPECT_EQ(abiertas(1, QStringLiteral("12")), 1);
    EXPECT_EQ(contador(1), 100);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE Ticket = 100")), 1);
    EXPECT_EQ(errores(), 1);
}

TEST_P(CierreMesaTest, LineGoneFromTheOpenTableFailsTheClose)
{
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    EntradaCierre e = entrada(1, QStringLiteral("12"));
    // Whatever took the line, it must not reach Tira twice nor leave the ticket short.
    e.ganchos.valoresTiquet = [](CierreEnCurso &c) {
        auto r = c.db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia = 2"));
        EXPECT_TRUE(r.ok());
        return RespuestaGancho::sigue();
    };
    const ResultadoCierre r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Fallido);
    EXPECT_EQ(abiertas(1, QStringLiteral("12")), 2);
    EXPECT_TRUE(cerradas().isEmpty());
    EXPECT_EQ(contador(1), 100);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE Ticket = 100")), 1);
}

// ---- Two terminals ----

TEST_P(CierreMesaTest, AnotherTerminalNeverGetsTheNumberOfAClosePausedInAHook)
{
    for (const bool aCommits : { true, false }) {
        SCOPED_TRACE(aCommits ? "A commits" : "A rolls back");
        // Both passes need the counter at 100, or the numbers expected for B below would shift on
        // the second one.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; "
                           "UPDATE Departamentos SET Tiquet = 100 WHERE IdDepartamento = 1;"));
        linea(1, QStringLiteral("12"), "0,10");
        linea(1, QStringLiteral("20"), "0,20");
        // B's table is read before A starts, so inside the hook B has only its close left to do.
        // The same entry is used again afterwards, as when the user simply tries once more.
        const EntradaCierre deB = entrada(1, QStringLiteral("20"));
        auto b = otroTerminal();

        EntradaCierre deA = entrada(1, QStringLiteral("12"));
        ResultadoCierre mientras;
        deA.ganchos.verifactu = [&](CierreEnCurso &) {
            // Returns only when B's lock wait of 300 ms runs out, since A is waiting for this very
            // call.
            mientras = CierraMesa(*b, deB);
            RespuestaGancho g;
            if (!aCommits)
                g.tipo = RespuestaGancho::Cancelado;
            return g;
        };
        const ResultadoCierre a = CierraMesa(db(), deA);
        // A lock that does not come free is a refusal with a message for the user, not a failure,
        // so nothing is logged for it.
        EXPECT_EQ(mientras.tipo, ResultadoCierre::Rehusado) << mientras.error.toStdString();
        EXPECT_EQ(mientras.aviso.mensaje,
            QStringLiteral("Otro terminal está cobrando en este departamento. Vuelva a "
                           "intentarlo."));
        EXPECT_EQ(a.tipo, aCommits ? ResultadoCierre::Cerrado : ResultadoCierre::Cancelado);
        EXPECT_EQ(abiertas(1, QStringLiteral("20")), 1);

        const ResultadoCierre otraVez = CierraMesa(*b, deB);
        ASSERT_EQ(otraVez.tipo, ResultadoCierre::Cerrado) << otraVez.error.toStdString();
        // A's roll-back gave its number back; a commit keeps it for A alone.
        EXPECT_EQ(otraVez.estado.nTiquetActual, aCommits ? 101 : 100);
        // If A commits, it keeps 100, B gets 101 and the counter stands at 102. If A rolls back, B
        // gets 100 and the counter stands at 101, so no number is lost.
        EXPECT_EQ(contador(1), aCommits ? 102 : 101);
        EXPECT_EQ(errores(), 0);
    }
}

// A timer's write on the close's connection while the close waits in a hook runs once the
// close has ended, outside its transaction: a roll-back does not take it away.
TEST_P(CierreMesaTest, WriteOfATimerDuringTheCloseRunsAfterIt)
{
    for (const bool cancela : { false, true }) {
        SCOPED_TRACE(cancela ? "cancelled" : "committed");
        // The counter is not put back here, as this test looks only at the order of events and at
        // the log.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesErrores;"));
        linea(1, QStringLiteral("12"), "0,10");
        EntradaCierre e = entrada(1, QStringLiteral("12"));
        QStringList orden;
        e.ganchos.cajonSocket = [&](CierreEnCurso &c) {
            // The work is queued and does not run on the spot. It captures locals by reference,
            // which holds because the queue is run before CierraMesa returns, while they are still
            // alive.
            c.db.whenIdle([&] {
                orden << QStringLiteral("temporizador");
                // Inside the transaction the row below would vanish when the hook cancels the
                // close.
                EXPECT_FALSE(db().inTransaction());
                EXPECT_TRUE(registraErrorOperacion(
                    db(), QStringLiteral("1"), QStringLiteral("escrito por el temporizador"), 0, 0)
                                .ok());
            });
            orden << QStringLiteral("gancho");
            RespuestaGancho g;
            if (cancela)
                g.tipo = RespuestaGancho::Cancelado;
            return g;
        };
        const ResultadoCierre r = CierraMesa(db(), e);
        EXPECT_EQ(r.tipo, cancela ? ResultadoCierre::Cancelado : ResultadoCierre::Cerrado);
        EXPECT_EQ(orden.join(u'|').toStdString(), "gancho|temporizador");
        // One row in both passes, and it is the timer's: neither a commit nor a cancellation logs
        // anything itself.
        EXPECT_EQ(errores(), 1);
    }
}

TEST_P(CierreMesaTest, BothTerminalsChargingOneTableMakeOneTicket)
{
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    const EntradaCierre e = entrada(1, QStringLiteral("12"));
    auto b = otroTerminal();
    ResultadoCierre mientras;
    // Only A's copy gets the hook. B closes with the bare entry, otherwise its close would run the
    // hook again from within.
    EntradaCierre deA = e;
    deA.ganchos.apuntesFront = [&](CierreEnCurso &) {
        mientras = CierraMesa(*b, e);
        return RespuestaGancho::sigue();
    };
    ASSERT_EQ(CierraMesa(db(), deA).tipo, ResultadoCierre::Cerrado);
    EXPECT_EQ(mientras.tipo, ResultadoCierre::Rehusado);
    EXPECT_EQ(mientras.aviso.mensaje,
        QStringLiteral("Otro terminal está cobrando en este departamento. Vuelva a intentarlo."));
    // Accepted again once A is done: the table is gone, nothing more is numbered.
    EXPECT_EQ(CierraMesa(*b, e).tipo, ResultadoCierre::SinLineas);
    EXPECT_EQ(cerradas(), QStringList({ "1|12|100|0||Cobrado|7|T1", "1|12|100|0||Cobrado|7|T1" }));
    EXPECT_EQ(contador(1), 101);
}

TEST_P(CierreMesaTest, LineBookedOnTheTableDuringTheCloseStaysOpen)
{
    linea(1, QStringLiteral("12"), "0,10");
    const EntradaCierre e = entrada(1, QStringLiteral("12"));
    const auto ajustes = database().settings();
    // Declared outside the hook so that it can be joined after the close. Joining inside the hook
    // would hang on SQLite, where the insert waits for a commit that waits for the hook.
    std::thread otro;
    bool reservada = false;
    EntradaCierre deA = e;
    deA.ganchos.valoresTiquet = [&](CierreEnCurso &) {
        // SQLite keeps the other terminal waiting until the commit; PostgreSQL lets it in.
        otro = std::thread([&] {
            // The thread opens a connection of its own with the copied settings; connections of
            // Qt's SQL module belong to the thread that created them.
            Db suya;
            if (!suya.open(ajustes).ok())
                return;
            LineaTira l;
            l.departamento = 1;
            l.mesa = QStringLiteral("12");
            l.categoria = 1;
            l.codigo = 1;
            l.unidades = 1;
            l.importe = eur("2,50");
            l.fecha = QDate(2026, 3, 29);
            l.hora = QTime(0, 0, 5);
            reservada = insertOpenLine(suya, l, 2).ok();
            suya.close();
        });
        // Gives the thread time to reach its insert while the close is still open. With a much
        // shorter pause the line might arrive only after the commit, and the test would pass
        // without trying the overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return RespuestaGancho::sigue();
    };
    const ResultadoCierre r = CierraMesa(db(), deA);
    // Must come before the ASSERT below: leaving the test with a thread not yet joined would call
    // std::terminate. It also makes reservada readable here without a race.
    otro.join();
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_TRUE(reservada);
    // The close moves just the line it had staged. The 2,50 line, booked on the same table in the
    // meantime, is neither charged nor lost and waits for the next ticket.
    EXPECT_EQ(cerradas(), QStringList { "1|12|100|0||Cobrado|7|T1" });
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12' AND "
                                    "Edo = 'Abierta'")),
        1);
}

// Names chosen to catch loose matching: the same "12" in two departments, a "B-12" that contains
// it, and a " 7 " whose spaces must survive. All four entries are taken first, so each close also
// shows that the one before left its lines alone.
TEST_P(CierreMesaTest, EachTicketTakesOnlyItsOwnTablesLines)
{
    linea(1, QStringLiteral("12"), "0,10");
    linea(2, QStringLiteral("12"), "0,20");
    linea(1, QStringLiteral("B-12"), "0,30");
    linea(1, QStringLiteral(" 7 "), "0,40");
    const EntradaCierre e1 = entrada(1, QStringLiteral("12"));
    const EntradaCierre e2 = entrada(2, QStringLiteral("12"));
    const EntradaCierre eB = entrada(1, QStringLiteral("B-12"));
    const EntradaCierre e7 = entrada(1, QStringLiteral(" 7 "));
    ASSERT_EQ(CierraMesa(db(), e1).tipo, ResultadoCierre::Cerrado);
    EXPECT_EQ(abiertas(2, QStringLiteral("12")), 1);
    EXPECT_EQ(abiertas(1, QStringLiteral("B-12")), 1);
    ASSERT_EQ(CierraMesa(db(), eB).tipo, ResultadoCierre::Cerrado);
    ASSERT_EQ(CierraMesa(db(), e2).tipo, ResultadoCierre::Cerrado);
    ASSERT_EQ(CierraMesa(db(), e7).tipo, ResultadoCierre::Cerrado);
    // The numbers follow the order of the closes: in department 1, table 12 gets 100, B-12 gets
    // 101 and " 7 " gets 102, while department 2 gives 500 from its own counter.
    EXPECT_EQ(cerradas(),
        QStringList({ "1| 7 |102|0||Cobrado|7|T1", "1|12|100|0||Cobrado|7|T1",
            "1|B-12|101|0||Cobrado|7|T1", "2|12|500|0||Cobrado|7|T1" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
}

TEST_P(CierreMesaTest, CompanyDocumentKeepsItsNumber)
{
    Param.lActivadoSociedad = QStringLiteral("1");
    // Sunday 29 March 2026 just after midnight, inside band B.
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo, EsTipoSociedad) VALUES (1, 5, 'Sociedad', 1, 1);"
                       "UPDATE Departamentos SET FranjaInicioB = '00:00:00', "
                       "FranjaFinalB = '23:59:59' WHERE IdDepartamento = 1;"));
    struct Caso
    {
        const char *nombre;
        int domingo; // the calendar's Sunday
        const char *sociedad, *efectivo; // the company row and the cash row
        bool esAlbaran;
        // expected
        int ticket, albaran, tieneSociedad;
        bool esSociedad;
    };
    // A document counts as a company one only if its payment rows are all company rows and the day
    // is active. 0,30 on company alone gives TieneSociedad 1 with note 30; split as 0,10 and 0,20
    // it gives 0, yet the number stays. In the last case Domingo is 0, so the same company row
    // closes as an ordinary ticket.
    const Caso casos[] = {
        { "company rows only", 1, "0,30", "", true, 0, 30, 1, true },
        { "company and cash rows: the delivery note keeps its number", 1, "0,10", "0,20", true, 0,
            30, 0, false },
        { "company and cash rows on a ticket", 1, "0,10", "0,20", false, 100, 0, 0, false },
        // The ticket's own stamp clears the stale number, whatever the company rule decides.
        { "day not active: the ticket keeps no delivery-note number", 0, "0,30", "", false, 100, 0,
            0, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM Calendario; "
                           "UPDATE Departamentos SET Tiquet = 100, Albaran = 30 "
                           "WHERE IdDepartamento = 1;"
                           "INSERT INTO Calendario (Departamento, Domingo) VALUES (1, %1);")
                .arg(c.domingo));
        // A stale delivery-note number from a bill print, on a ticket.
        linea(1, QStringLiteral("12"), "0,10", 0, c.esAlbaran ? 0 : 44);
        linea(1, QStringLiteral("12"), "0,20", 0, c.esAlbaran ? 0 : 44);
        EntradaCierre e = entrada(1, QStringLiteral("12"));
        e.esAlbaran = c.esAlbaran;
        // Replaces the cash row entrada() prepared. The amounts must still add up to the 0,30 of
        // the table, or the close would be refused as unbalanced.
        e.desglose.filas[0].codigo = QStringLiteral("5");
        e.desglose.filas[0].importe = eur(c.sociedad);
        if (*c.efectivo) {
            e.desglose.filas[1].codigo = QStringLiteral("1");
            e.desglose.filas[1].importe = eur(c.efectivo);
            e.desglose.filas[1].abierta = true;
        }
        // Starts as the opposite of what is expected, so the check below also fails if the hook
        // never runs.
        bool esSociedad = !c.esSociedad;
        e.ganchos.apuntesFront = [&](CierreEnCurso &en) {
            esSociedad = en.esSociedad;
            return RespuestaGancho::sigue();
        };
        const ResultadoCierre r = CierraMesa(db(), e);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(esSociedad, c.esSociedad);
        // Counts the rows that match all three values; 2 means both lines were stamped alike.
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = ? AND "
                                        "Albaran = ? AND TieneSociedad = ?"),
                      { c.ticket, c.albaran, c.tieneSociedad }),
            2);
    }
}

// An invitation charged at cost stores the cost of the table in place of its 0,30 sale total, and
// both lines carry the full figure.
TEST_P(CierreMesaTest, InvitationAtCostCarriesTheCostOfTheTable)
{
    Param.lInviCoste = QStringLiteral("1");
    linea(1, QStringLiteral("12"), "0,10");
    linea(1, QStringLiteral("12"), "0,20");
    EntradaCierre e = entrada(1, QStringLiteral("12"));
    e.desglose.filas[0].codigo = QStringLiteral("4");
    e.desglose.filas[0].habitacion = QStringLiteral("Gerencia");
    e.ganchos.valoresTiquet = [](CierreEnCurso &c) {
        // Sets the cost directly, as the seeded product costs 0. Half a cent tests the rounding:
        // 1,005 must give 1,01, while a binary double, lying just below 1.005, would give 1.00.
        c.costeMesa = eur("1,005");
        return RespuestaGancho::sigue();
    };
    const ResultadoCierre r = CierraMesa(db(), e);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    auto filas = db().query(QStringLiteral("SELECT Imp0Iva, Imp0 FROM Tira"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_EQ(filas->size(), 2);
    for (const QSqlRecord &f : *filas) {
        EXPECT_EQ(Importe::fromVariant(f.value(0)).valueOr(Importe()), eur("1,01"));
        // The net amount comes from the unrounded cost: 1,005 / 1,10 = 0,9136, stored as 0,91.
        // Dividing the already rounded 1,01 would give 0,918 and so 0,92.
        EXPECT_EQ(Importe::fromVariant(f.value(1)).valueOr(Importe()), eur("0,91"));
    }
}

TEST_P(CierreMesaTest, CustomerStaysOnlyWithTheCustomerBoxTicked)
{
    for (const bool marcado : { false, true }) {
        SCOPED_TRACE(marcado);
        // The read below takes a single value from Tira without a WHERE, so there must be only one
        // row in it.
        sql(QStringLiteral("DELETE FROM Tira;"));
        linea(1, QStringLiteral("12"), "0,10");
        EntradaCierre e = entrada(1, QStringLiteral("12"));
        e.idCliente = 9;
        e.desglose.datosCliente = marcado;
        ASSERT_EQ(CierraMesa(db(), e).tipo, ResultadoCierre::Cerrado);
        // The customer number is in the entry both times; without the tick it is dropped and 0 is
        // stored.
        EXPECT_EQ(entero(QStringLiteral("SELECT Fk_IdCliente FROM Tira")), marcado ? 9 : 0);
    }
}

// The TEST_P cases above run only through this line, once for each database engine it supplies;
// GetParam() tells a case which one it is on.
KUZ_INSTANTIATE_DB_TEST(CierreMesaTest);

// ---- Stamps without a database ----

TEST(SelloSociedad, CompanyStampNeverClearsTheNumberGiven)
{
    // Inputs are the number of company rows, the number of other rows and the kind of document;
    // the rest are the two company flags and whether the ticket or the delivery-note number is to
    // be set to zero.
    struct Caso
    {
        int sociedad, otras;
        bool esAlbaran;
        bool tiene, es, ceroTiquet, ceroAlbaran;
    };
    // As soon as there is an ordinary row, the number of the other kind is cleared: a ticket
    // clears the delivery note, a delivery note clears the ticket. With company rows only, or with
    // no rows, neither is cleared. Having some company rows is not enough for the company flags: 1
    // and 1 gives false, 2 and 0 gives true.
    const Caso casos[] = {
        { 0, 1, false, false, false, false, true },
        { 0, 1, true, false, false, true, false },
        { 1, 1, true, false, false, true, false }, // the delivery note keeps its number
        { 1, 1, false, false, false, false, true },
        { 0, 0, true, false, false, false, false },
        { 2, 0, true, true, true, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.sociedad << "/" << c.otras << "/" << c.esAlbaran);
        const SelloSociedad s = selloSociedad(c.sociedad, c.otras, c.esAlbaran);
        EXPECT_EQ(s.tieneSociedad, c.tiene);
        EXPECT_EQ(s.esSociedad, c.es);
        EXPECT_EQ(s.ceroTiquet, c.ceroTiquet);
        EXPECT_EQ(s.ceroAlbaran, c.ceroAlbaran);
    }
}

TEST(DescuentaLineaFront, OneCentRulesOfASeparatelyPostedLine)
{
    // The row amount and its food, drink and other shares before and after one line is taken off.
    // The first option is 1.10 where prices include VAT and 0.10 where they are net; the last is
    // the number of payment rows.
    struct Caso
    {
        const char *nombre;
        OpcionesFront op;
        const char *fila, *comida, *bebida, *otros; // before
        const char *precio;
        double unidades;
        const char *importe, *comidaL, *bebidaL, *otrosL;
        const char *filaDespues, *comidaDespues, *bebidaDespues, *otrosDespues;
    };
    // With one row, 10,00 - 9,99 leaves 0,01, which is dropped to 0; with two rows that amount is
    // not touched. On the SQL channel the line's amount is 0 and price times units counts: 20,00 -
    // 2 x 2,00 = 16,00, while food falls twice, 10,00 - 4,00 - 4,00 = 2,00. Net prices get VAT
    // added first, 11,00 - 5,00 x 1,10 = 5,50, unless sent with VAT, 11,00 - 5,00 = 6,00. A line
    // that uses up the row leaves the shares as they were.
    const Caso casos[] = {
        { "one row, a cent left becomes 0", { 1.10, false, false, 1 }, "10,00", "0", "0", "0",
            "9,99", 1, "9,99", "0", "0", "0", "0", "0", "0", "0" },
        { "several rows leave the first one", { 1.10, false, false, 2 }, "10,00", "5", "5", "0",
            "4,00", 1, "4,00", "1", "1", "0", "10,00", "5", "5", "0" },
        { "SQL channel: one cent of food goes, of others stays", { 1.10, true, false, 2 }, "10,00",
            "2,01", "0", "1,01", "1,00", 2, "0", "1,00", "0", "0,50", "10,00", "0", "0", "0,01" },
        { "SQL channel, one row: reduced twice", { 1.10, true, false, 1 }, "20,00", "10,00", "0",
            "0", "2,00", 2, "0", "2,00", "0", "0", "16,00", "2,00", "0", "0" },
        { "net prices, VAT added back", { 0.10, false, false, 1 }, "11,00", "9", "3", "1", "5,00",
            1, "5,00", "2", "1", "1", "5,50", "7", "2", "0" },
        { "net prices sent with VAT", { 0.10, false, true, 1 }, "11,00", "0", "0", "0", "5,00", 1,
            "5,00", "0", "0", "0", "6,00", "0", "0", "0" },
        { "net prices, a line that uses up the row", { 0.10, false, false, 1 }, "5,00", "9", "3",
            "1", "5,00", 1, "5,00", "2", "1", "1", "0", "9", "3", "1" },
        { "net prices, a cent left over becomes 0", { 0.10, false, true, 1 }, "0,31", "0", "0", "0",
            "0,30", 1, "0,30", "0", "0", "0", "0", "0", "0", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Changed in place by the call, so each case builds its own.
        ImportesFront im { eur(c.fila), eur(c.comida), eur(c.bebida), eur(c.otros) };
        descuentaLineaFront(im,
            { eur(c.precio), c.unidades, eur(c.importe), eur(c.comidaL), eur(c.bebidaL),
                eur(c.otrosL) },
            c.op);
        // Four decimals in the message show a difference of less than a cent, which two would
        // hide.
        EXPECT_EQ(im.primeraFila, eur(c.filaDespues)) << im.primeraFila.toString(4).toStdString();
        EXPECT_EQ(im.comida, eur(c.comidaDespues)) << im.comida.toString(4).toStdString();
        EXPECT_EQ(im.bebida, eur(c.bebidaDespues)) << im.bebida.toString(4).toStdString();
        EXPECT_EQ(im.otros, eur(c.otrosDespues)) << im.otros.toString(4).toStdString();
    }
}

} // namespace
