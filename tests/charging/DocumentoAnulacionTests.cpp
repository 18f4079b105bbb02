/*
 * Runs the routines that cancel or reissue an issued document against a test database and reads
 * the stored rows back as text. A test writes the two lines of a document, claims it and runs a
 * routine in one transaction, then compares the new lines, the counters of Departamentos and the
 * rows of DocumentosAnulados with expected strings. The claim has to come before the cancelling
 * routine and in the same transaction, since a routine run without one fails. The global Param,
 * the fixed clock and the counters are shared by all steps, so they are set up for each test, and
 * loops that commit reset the counters for each case.
 */
#include "charging/EmitidosFixture.h"
#include "charging/LogTicket.h"
#include "charging/anulacion/DocumentoAnulacion.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <functional>
#include <thread>

namespace documento_anulacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Result;

// Ticket FS1 5 of department 1, two lines paid in two slots, with a donation and a club discount
// on its first line; delivery note 8 (N_Tiquet 0) the same. The counters stand at ticket 20,
// credit note 7, negative ticket 3 and delivery note 40; the clock just past midnight.
class DocumentoAnulacionTest : public test::EmitidosTest
{
protected:
    // Param is a global, so the copy is taken before the overrides and put back in TearDown. The
    // clock stands on 1 April at 00:00:05 while the lines are dated 31 March at 21:15, so a
    // rewritten time can be told from a kept one, and a kept date from today's.
    void SetUp() override
    {
        EmitidosTest::SetUp();
        m_param = Param;
        Param.PreFactura = QStringLiteral("0");
        Param.lContFraAlb = QStringLiteral("0");
        Param.lCreaFicheroLog = 0;
        Clock::set(QDateTime(QDate(2026, 4, 1), QTime(0, 0, 5)));
        // The four counters hold different values, so the number a document gets tells which
        // counter it came from: 20 ticket, 7 credit note, 3 negative ticket, 40 delivery note.
        // Payment method 6 is the one marked as credit, and the modification test pays with it to
        // get a delivery note.
        sql(QStringLiteral(
            "UPDATE Departamentos SET Tiquet = 20, TiquetAbono = 7, nTicketNegativo = 3, "
            "Albaran = 40, SerieFR = 'FR1' WHERE IdDepartamento IN (1, 2);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "EsCredito) VALUES (1, 6, 'Crédito', 1, 1);"));
    }
    // Closes the trace here as well, for a test that ends early on a failed ASSERT with its log
    // still open. The clock and Param are global, so leaving them changed would leak into the
    // tests that follow.
    void TearDown() override
    {
        CierraLogTicket();
        Clock::reset();
        Param = m_param;
        EmitidosTest::TearDown();
    }

public:
    using EmitidosTest::sql;
    // The key is department, series, ticket number, delivery-note number. A ticket has 0 in the
    // last place; a delivery note has an empty series and ticket number 0.
    static ClaveDocumento tiquet5(int dpto = 1) { return { dpto, QStringLiteral("FS1"), 5, 0 }; }
    static ClaveDocumento albaran8() { return { 1, QString(), 0, 8 }; }

    // The two lines of a document; `imp0` the first slot's amount ("" for Null).
    void documento(const ClaveDocumento &c, const char *imp0 = "0,30")
    {
        // An empty string gives a Null first slot, which is not the same case as "0": the routines
        // rewrite the payments for Null but leave them for zero.
        const QVariant slot0 = *imp0 ? eur(imp0).toVariant() : QVariant();
        for (int secuencia : { 1, 2 }) {
            // The two lines differ on purpose. The first has 2 units, a club discount and a
            // donation; the second has 0.5 units and Null in both, which shows that fractions are
            // negated and that Null is not turned into 0.
            const bool primera = secuencia == 1;
            // A ticket also carries delivery-note number 12, to see whether a new document keeps
            // it. EnviadoVerifactu and CargoAFront start at 1 so that a reset to 0 shows. Imp0Iva
            // is the slot plus 0,03, so 0,30 gives 0,33 and a zero slot still has 0,03.
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Albaran, Secuencia, "
                    "Categoria, Codigo, Unidades, Importe, Mesa, Comensales, Fecha, Hora, "
                    "HoraCierreTicket, Habitacion, Nombre, Tips, Fp0, Imp0, Imp0Iva, Fp1, Imp1, "
                    "Imp1Iva, FpTips, DtoClub, Donativo, DtoLinea, NoAplicaDto, EnviadoVerifactu, "
                    "CargoAFront, Edo) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, '9', 2, ?, ?, ?, '101', "
                    "'Ana', ?, 1, ?, ?, 2, ?, ?, 0, ?, ?, ?, ?, 1, 1, 'Cerrada')"),
                { c.departamento, c.esAlbaran() ? QVariant() : QVariant(c.serie), c.nTiquet,
                    c.esAlbaran() ? c.albaran : 12, secuencia, secuencia, primera ? 2.0 : 0.5,
                    eur(primera ? "0,10" : "0,20").toVariant(), QDate(2026, 3, 31), QTime(21, 15),
                    QTime(21, 20), eur("0,20").toVariant(), slot0,
                    *imp0 ? (eur(imp0) + eur("0,03")).toVariant() : QVariant(),
                    eur("0,10").toVariant(), eur("0,11").toVariant(),
                    primera ? eur("0,30").toVariant() : QVariant(),
                    primera ? eur("0,10").toVariant() : QVariant(), eur("0,05").toVariant(),
                    primera ? 0 : 1 });
            // In a helper, ASSERT only leaves the helper: the calling test is marked as failed but
            // goes on.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // Documents that share a number with ticket FS1 5 or delivery note 8 but are others: the
    // same numbers in department 2, ticket 5 of another series, a ticket carrying delivery-note
    // number 8.
    static constexpr int kVecinos = 4;
    // The case table expects an exact row count in Tira, so kVecinos has to follow when a row is
    // added or removed here.
    void vecinos()
    {
        emitido(2, { 5 });
        emitido(2, { 0, 8 });
        emitido(1, { 7, 8 });
        sql(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Albaran, "
                           "Secuencia, Unidades, Importe, Imp0) VALUES (1, 'FR1', 5, 0, 1, 1, 3, "
                           "3)"));
    }

    // A column of every line of a document, by Secuencia, as "value|value" ("Null" for Null).
    QString columna(const QString &condicion, const QVariantList &valores, const QString &c)
    {
        // Column and condition are pasted into the SQL text, so they must come from the tests' own
        // literals; only the values are bound. The order by Secuencia makes "first|second"
        // dependable.
        auto r = db().query(
            QStringLiteral("SELECT %1 FROM Tira WHERE %2 ORDER BY Secuencia").arg(c, condicion),
            valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // A failed query is recorded and then read as no rows, which gives an empty string and so
        // also fails the caller's comparison.
        QStringList v;
        for (const QSqlRecord &f : r.valueOr({}))
            v << texto(c, f.value(0));
        return v.join(u'|');
    }
    // Gives each kind of column one fixed text form, so that expected values can be written as
    // plain strings. A new amount column has to be added to the list below, or it is compared in
    // the driver's own form.
    static QString texto(const QString &c, const QVariant &v)
    {
        // Null is tested first because it must stay distinct from an empty text: two Null rooms
        // read "Null|Null", two blank ones read "|".
        if (v.isNull())
            return QStringLiteral("Null");
        static const QStringList importes { "Importe", "Tips", "DtoClub", "Donativo", "DtoLinea",
            "Imp0", "Imp1", "Imp2", "Imp0Iva", "Imp1Iva" };
        // An amount that can't be read becomes the largest Importe, which matches no expected
        // value, where a zero might pass unnoticed.
        if (importes.contains(c))
            return Importe::fromVariant(v).valueOr(Importe::max()).toString(2);
        // Going through a double drops trailing zeros, so the units read "-2" and "-0.5" however
        // many decimals the column returns.
        if (c == QLatin1String("Unidades"))
            return QString::number(v.toDouble());
        // The prefix covers both Hora and HoraCierreTicket.
        if (c.startsWith(QLatin1String("Hora")))
            return Db::toTime(v).toString(QStringLiteral("HH:mm:ss"));
        if (c == QLatin1String("Fecha"))
            return Db::toDate(v).toString(Qt::ISODate);
        return v.toString().trimmed();
    }
    // The lines of the document a ticket or delivery-note number names in the department.
    QString nuevo(bool albaran, int numero, const QString &c, int dpto = 1)
    {
        // A ticket may carry a delivery-note number too, so a delivery note is only matched with
        // N_Tiquet 0. For tickets the series FS1 of the old document is left out; COALESCE is
        // needed because a new ticket has a Null series, and Null <> 'FS1' is not true in SQL, so
        // its lines would be dropped.
        return columna(albaran ? QStringLiteral("Departamento = ? AND N_Tiquet = 0 AND Albaran = ?")
                               : QStringLiteral("Departamento = ? AND N_Tiquet = ? AND "
                                                "COALESCE(SerieTicket, '') <> 'FS1'"),
            { dpto, numero }, c);
    }
    // Every row of Tira and of the claims, the counters, as text: what a roll-back must restore.
    QStringList estado()
    {
        // One string per row, table after table, so comparing two lists shows an added, a removed
        // or a changed row. Tira is ordered by ID and the counters by department to make two
        // readings comparable.
        QStringList e;
        for (const char *t : { "SELECT * FROM Tira ORDER BY ID", "SELECT * FROM DocumentosAnulados",
                 "SELECT Tiquet, TiquetAbono, nTicketNegativo, Albaran FROM Departamentos "
                 "ORDER BY IdDepartamento" }) {
            auto r = db().query(QString::fromLatin1(t));
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
            for (const QSqlRecord &f : r.valueOr({})) {
                QStringList v;
                for (int i = 0; i < f.count(); ++i)
                    v << f.value(i).toString();
                e << v.join(u'|');
            }
        }
        return e;
    }
    // A failed query is recorded as a test failure and then counts as 0.
    int filas(const QString &sql, const QVariantList &valores = {})
    {
        auto r = db().scalar(sql, valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(QVariant()).toInt();
    }
    // Each counter holds the next number to give out: a ticket cancelled from "20 7 3 40" gets
    // number 20 and leaves "21 7 3 40".
    QString contadores(int dpto = 1)
    {
        auto r = db().first(QStringLiteral("SELECT Tiquet, TiquetAbono, nTicketNegativo, Albaran "
                                           "FROM Departamentos WHERE IdDepartamento = ?"),
            { dpto });
        EXPECT_TRUE(r.ok() && r->has_value());
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << r->value().value(i).toString();
        return v.join(u' ');
    }

    // Claims `c` and writes its cancelling document in one transaction, committed when the
    // writer succeeds.
    Result<int> anula(const ClaveDocumento &c,
        const std::function<Result<int>(Db &, const ClaveDocumento &)> &rutina)
    {
        // The transaction rolls back when it goes out of scope without a commit, so both returns
        // on failure undo the claim together with whatever the routine wrote.
        platform::Transaction t(db());
        EXPECT_TRUE(t.active()) << t.error().toStdString();
        // The 40 is the waiter stored in Camarero with the claim; it has nothing to do with the
        // delivery-note counter, which also starts at 40.
        auto reclamada = ReclamaAnulacion(db(), c, 40);
        if (!reclamada.ok())
            return Result<int>::failureOf(reclamada);
        // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a
        // function that returns a Result.
        EXPECT_TRUE(*reclamada);
        auto n = rutina(db(), c);
        if (n.ok()) {
            auto hecho = t.commit();
            EXPECT_TRUE(hecho.ok()) << hecho.error().toStdString();
        }
        return n;
    }

private:
    // Param as it was before SetUp changed it.
    TerminalParams m_param;
};

using Rutina = std::function<Result<int>(Db &, const ClaveDocumento &)>;

// The quotes would break the statement if the reason were pasted into the SQL text.
const QString kMotivo = QStringLiteral("Cliente 'molesto'");

// These four wrappers give routines with different parameters one signature, so that the case
// tables can hold any of them. The reason and the credit note's series are fixed here.
Rutina tiquet()
{
    return [](Db &db, const ClaveDocumento &c) { return AnularTiquet(db, c, kMotivo); };
}
Rutina abono()
{
    return [](Db &db, const ClaveDocumento &c) {
        return AnularTiquetAbono(db, c, kMotivo, QStringLiteral("FR1"));
    };
}
// Takes no reason, which is why its cases expect MotivoAnulacion to be Null; the delivery-note
// routine does not take one either.
Rutina negativo()
{
    return [](Db &db, const ClaveDocumento &c) { return AnularTiquetNegativos(db, c); };
}
Rutina albaran()
{
    return [](Db &db, const ClaveDocumento &c) { return AnularAlbaran(db, c); };
}

// One row of the table: a routine, the document it cancels and what must be stored afterwards.
// Only the columns listed in a row are checked.
struct Caso
{
    const char *nombre;
    Rutina rutina;
    bool esAlbaran; // cancels delivery note 8, else ticket FS1 5
    const char *imp0; // the first slot of the cancelled lines
    int numero; // the cancelling document's number
    const char *contadores; // Tiquet, TiquetAbono, nTicketNegativo, Albaran afterwards
    std::vector<std::pair<const char *, const char *>> columnas; // both lines, by Secuencia
};

// Each routine with each rewrite, column by column, on the two lines of the cancelling document.
TEST_P(DocumentoAnulacionTest, EachRoutineRewritesTheCopiedColumnsAsItsDocumentNeeds)
{
    // Units turn negative while Importe keeps its sign, so units times Importe changes sign once:
    // 2 x 0,10 + 0.5 x 0,20 = 0,30 becomes -0,30. Fecha stays on 31 March even where Hora becomes
    // 00:00:05 of the next day. A delivery note differs from a ticket in that its Donativo stays
    // positive and its Hora is kept, with no closing time or reason.
    const std::vector<Caso> casos {
        { "ticket", tiquet(), false, "0,30", 20, "21 7 3 40",
            { { "N_Tiquet", "20|20" }, { "Albaran", "12|12" }, { "SerieTicket", "Null|Null" },
                { "Unidades", "-2|-0.5" }, { "Importe", "0,10|0,20" }, { "DtoClub", "-0,30|Null" },
                { "Comensales", "-2|-2" }, { "Donativo", "-0,10|Null" },
                { "HoraCierreTicket", "00:00:05|00:00:05" },
                { "MotivoAnulacion", "Cliente 'molesto'|Cliente 'molesto'" },
                { "Hora", "00:00:05|00:00:05" }, { "Fecha", "2026-03-31|2026-03-31" },
                { "Imp0", "-0,30|-0,30" }, { "Imp0Iva", "-0,33|-0,33" }, { "Imp1", "-0,10|-0,10" },
                { "Imp1Iva", "-0,11|-0,11" }, { "Imp2", "Null|Null" }, { "Tips", "-0,20|-0,20" },
                { "Fp0", "1|1" }, { "Fp1", "2|2" }, { "Habitacion", "101|101" }, { "Mesa", "9|9" },
                { "DtoLinea", "0,05|0,05" }, { "TicketAbona", "0|0" },
                { "EnviadoVerifactu", "0|0" }, { "CargoAFront", "0|0" } } },
        { "credit note", abono(), false, "0,30", 7, "20 8 3 40",
            { { "N_Tiquet", "7|7" }, { "SerieTicket", "FR1|FR1" }, { "Unidades", "-2|-0.5" },
                { "Donativo", "-0,10|Null" }, { "HoraCierreTicket", "00:00:05|00:00:05" },
                { "MotivoAnulacion", "Cliente 'molesto'|Cliente 'molesto'" },
                { "Hora", "00:00:05|00:00:05" }, { "Imp0", "-0,30|-0,30" },
                { "Tips", "-0,20|-0,20" } } },
        { "negative ticket", negativo(), false, "0,30", 3, "20 7 4 40",
            { { "N_Tiquet", "3|3" }, { "SerieTicket", "Null|Null" }, { "Unidades", "-2|-0.5" },
                { "Comensales", "-2|-2" }, { "Donativo", "-0,10|Null" },
                { "HoraCierreTicket", "Null|Null" }, { "MotivoAnulacion", "Null|Null" },
                { "Hora", "00:00:05|00:00:05" }, { "Imp1", "-0,10|-0,10" },
                { "DtoLinea", "0,05|0,05" } } },
        { "delivery note", albaran(), true, "0,30", 40, "20 7 3 41",
            { { "N_Tiquet", "0|0" }, { "Albaran", "40|40" }, { "SerieTicket", "Null|Null" },
                { "Unidades", "-2|-0.5" }, { "DtoClub", "-0,30|Null" }, { "Comensales", "-2|-2" },
                { "Donativo", "0,10|Null" }, { "Hora", "21:15:00|21:15:00" },
                { "HoraCierreTicket", "Null|Null" }, { "MotivoAnulacion", "Null|Null" },
                { "Imp0", "-0,30|-0,30" }, { "Imp1Iva", "-0,11|-0,11" }, { "Tips", "-0,20|-0,20" },
                { "DtoLinea", "0,05|0,05" } } },
        // A zero first slot keeps payments, tips and the lines' time.
        { "ticket of slot 0 zero", tiquet(), false, "0", 20, "21 7 3 40",
            { { "Unidades", "-2|-0.5" }, { "DtoClub", "-0,30|Null" }, { "Comensales", "-2|-2" },
                { "Donativo", "-0,10|Null" }, { "HoraCierreTicket", "00:00:05|00:00:05" },
                { "MotivoAnulacion", "Cliente 'molesto'|Cliente 'molesto'" },
                { "Hora", "21:15:00|21:15:00" }, { "Imp0", "0,00|0,00" },
                { "Imp0Iva", "0,03|0,03" }, { "Imp1", "0,10|0,10" }, { "Tips", "0,20|0,20" } } },
        { "delivery note of slot 0 zero", albaran(), true, "0", 40, "20 7 3 41",
            { { "Unidades", "-2|-0.5" }, { "Hora", "21:15:00|21:15:00" }, { "Imp1", "0,10|0,10" },
                { "Tips", "0,20|0,20" } } },
        // A Null first slot takes the full rewrite; Null stays Null.
        { "ticket of slot 0 Null", tiquet(), false, "", 20, "21 7 3 40",
            { { "Imp0", "Null|Null" }, { "Imp0Iva", "Null|Null" }, { "Imp1", "-0,10|-0,10" },
                { "Tips", "-0,20|-0,20" }, { "Hora", "00:00:05|00:00:05" } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case committed its document and moved a counter, so lines, claims and
        // counters go back to the start; otherwise the expected numbers would depend on the order
        // of the cases.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20, TiquetAbono = 7, nTicketNegativo = 3, "
                           "Albaran = 40;"));
        const ClaveDocumento clave = c.esAlbaran ? albaran8() : tiquet5();
        documento(clave, c.imp0);
        // Placed before the routine runs, so that a condition that is too wide would pick up these
        // rows and give a wrong count or wrong lines.
        vecinos();
        const QString cancelado = columna(clave.condicion(), clave.valores(), QStringLiteral("*"));
        const QStringList antes = estado();

        const auto n = anula(clave, c.rutina);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(*n, c.numero);
        EXPECT_EQ(contadores(), QString::fromLatin1(c.contadores));
        // Two cancelled lines, four neighbours and two new lines make 8: one new line for each old
        // one, and nothing deleted.
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Tira")), 2 + kVecinos + 2);
        for (const auto &[col, valor] : c.columnas)
            EXPECT_EQ(
                nuevo(c.esAlbaran, c.numero, QString::fromLatin1(col)), QString::fromUtf8(valor))
                << col;
        // The cancelled lines stay as they were.
        EXPECT_EQ(columna(clave.condicion(), clave.valores(), QStringLiteral("*")), cancelado);
        // Shows that estado() does notice a committed cancellation; the roll-back tests rely on
        // this when they expect two equal readings.
        EXPECT_NE(estado(), antes);
    }
}

// A ticket number Tira already holds for the department is passed over for the next one.
TEST_P(DocumentoAnulacionTest, ATicketNumberAlreadyInTiraIsReplacedByTheNext)
{
    documento(tiquet5());
    // Number 20 is taken in department 1, but 21 only in department 2. Getting 21 shows that the
    // search looks at its own department, and the counter then moves to 22, past the skipped
    // number as well.
    emitido(1, { 20 });
    emitido(2, { 21 });
    const auto n = anula(tiquet5(), tiquet());
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(*n, 21);
    EXPECT_EQ(contadores(), QStringLiteral("22 7 3 40"));
    EXPECT_EQ(nuevo(false, 21, QStringLiteral("Unidades")), QStringLiteral("-2|-0.5"));
}

// The reason goes in bound, as typed, cut to the column.
TEST_P(DocumentoAnulacionTest, ALongReasonWithQuotesIsCutToTheColumn)
{
    documento(tiquet5());
    // 22 characters of SQL and 120 of ñ make 142. The ñ takes two bytes in UTF-8 but is one
    // character here, so a cut counted in bytes would not match left().
    const QString largo = QStringLiteral("'; DROP TABLE Tira; --") + QString(120, u'ñ');
    const auto n = anula(
        tiquet5(), [&](Db &db, const ClaveDocumento &c) { return AnularTiquet(db, c, largo); });
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    // Both lines hold the same reason, joined by a bar, and the first part is enough.
    const QString motivo = nuevo(false, 20, QStringLiteral("MotivoAnulacion")).section(u'|', 0, 0);
    EXPECT_EQ(motivo, largo.left(kLongitudMotivoAnulacion));
}

// Whatever fails inside the transaction gives the routine's notice, never a number of 0; the
// owner's roll-back then leaves data, counters and claims as they were.
TEST_P(DocumentoAnulacionTest, AFailureGivesTheNoticeAndTheRollBackLeavesNothing)
{
    // A way to make a routine fail. conLineas says whether the document has lines, reclama whether
    // it is claimed first, and aviso is the whole text expected as the error.
    struct Fallo
    {
        const char *nombre;
        std::function<void(DocumentoAnulacionTest &)> prepara;
        ClaveDocumento clave;
        Rutina rutina;
        bool conLineas;
        bool reclama;
        const char *aviso;
    };
    const auto nada = [](DocumentoAnulacionTest &) {};
    // Dropping a column the routine writes makes its INSERT fail late, after the number has been
    // taken. documento() names neither of the two dropped columns, so the lines can still be
    // written.
    const auto sinColumna = [](const char *columna) {
        return [columna](DocumentoAnulacionTest &t) {
            t.sql(QStringLiteral("ALTER TABLE Tira DROP COLUMN %1").arg(QLatin1String(columna)));
        };
    };
    // The number in the notice shows how far a ticket routine got. It is the cancelled document's,
    // 5, when the lines or the counter are not found, and the new one once that has been taken: 20
    // without a claim, 7 for the credit note. Cancelling twice gives 21, because the first call
    // used 20 in the same transaction.
    const std::vector<Fallo> fallos {
        { "lines gone", nada, tiquet5(), tiquet(), false, true,
            "No se ha podido efectuar la anulación del Tiquet: 5" },
        // Department 9 has no counter row.
        { "counter fails", nada, tiquet5(9), negativo(), true, true,
            "No se ha podido efectuar la anulación del Tiquet: 5" },
        { "not claimed", nada, tiquet5(), tiquet(), true, false,
            "No se ha podido efectuar la anulación del Tiquet: 20" },
        { "ticket routine on a delivery note", nada, albaran8(), tiquet(), true, true,
            "No se ha podido efectuar la anulación del Tiquet: 8" },
        // One claim, one cancelling document.
        { "cancelled twice in one claim", nada, tiquet5(),
            [](Db &db, const ClaveDocumento &c) {
                auto primero = AnularTiquet(db, c, kMotivo);
                EXPECT_TRUE(primero.ok()) << primero.error().toStdString();
                return AnularTiquet(db, c, kMotivo);
            },
            true, true, "No se ha podido efectuar la anulación del Tiquet: 21" },
        // Last: the columns stay dropped.
        { "insert fails", sinColumna("MotivoAnulacion"), tiquet5(), abono(), true, true,
            "No se ha podido efectuar la anulación del Tiquet: 7" },
        // The delivery note's notice names the cancelled note.
        { "delivery note insert fails", sinColumna("FK_CODUNIDAD"), albaran8(), albaran(), true,
            true, "No se ha podido efectuar la anulación del Tiquet: 8" },
    };
    for (const Fallo &f : fallos) {
        SCOPED_TRACE(f.nombre);
        // The counters need no reset here: each case rolls back, so they still stand at 20, 7, 3
        // and 40.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados;"));
        if (f.conLineas)
            documento(f.clave);
        f.prepara(*this);
        // Read after prepara, because a dropped column changes what SELECT * returns and the two
        // readings would differ for that reason alone.
        const QStringList antes = estado();
        {
            platform::Transaction t(db());
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            if (f.reclama) {
                // The claim succeeds even when the document has no lines, so in the "lines gone"
                // case it is the routine that has to notice.
                auto r = ReclamaAnulacion(db(), f.clave, 40);
                ASSERT_TRUE(r.ok() && *r) << r.error().toStdString();
            }
            const auto n = f.rutina(db(), f.clave);
            EXPECT_FALSE(n.ok()) << n.valueOr(0);
            EXPECT_EQ(n.error().toStdString(), f.aviso);
        }
        // The block has closed without a commit, so the claim, any number taken and any line
        // written must be gone.
        EXPECT_EQ(estado(), antes);
        // Nothing held: the document can be claimed again.
        platform::Transaction otra(db());
        // This claim is rolled back too, at the end of the iteration.
        auto r = ReclamaAnulacion(db(), f.clave, 40);
        EXPECT_TRUE(r.ok() && *r) << r.error().toStdString();
    }
}

// The claim: read before asking, taken once, refused for a cancelling document, and gone with
// a roll-back.
TEST_P(DocumentoAnulacionTest, ADocumentIsClaimedOnceAndACancellingDocumentNever)
{
    documento(tiquet5());
    // The check only reads and leaves no claim behind: the same document can still be claimed just
    // below.
    EXPECT_TRUE(CompruebaAnulable(db(), tiquet5()).ok());
    {
        platform::Transaction t(db());
        auto r = ReclamaAnulacion(db(), tiquet5(), 40);
        ASSERT_TRUE(r.ok() && *r) << r.error().toStdString();
        // Rolled back: no row.
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 0);
    EXPECT_TRUE(CompruebaAnulable(db(), tiquet5()).ok());

    // Commits credit note 7 of series FR1 and the claim; the rest of the test builds on both.
    ASSERT_TRUE(anula(tiquet5(), abono()).ok());
    auto fila = db().first(QStringLiteral("SELECT Departamento, TipoDocumento, Numero, "
                                          "NumeroAnulacion, SerieAnulacion, Fecha, Hora, Camarero "
                                          "FROM DocumentosAnulados"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    QStringList v;
    for (int i = 0; i < 8; ++i)
        v << fila->value().value(i).toString().trimmed();
    // Date and time are converted again through Db, so that the expected text does not depend on
    // the form in which the driver returns them.
    v[5] = Db::toDate(fila->value().value(5)).toString(Qt::ISODate);
    v[6] = Db::toTime(fila->value().value(6)).toString(QStringLiteral("HH:mm:ss"));
    // Department 1, kind T, ticket 5, cancelled by number 7 of series FR1, then the clock's date
    // and time and waiter 40. The claim is made before the number exists, so the routine fills in
    // the cancelling number and series later.
    EXPECT_EQ(v.join(u' '), QStringLiteral("1 T 5 7 FR1 2026-04-01 00:00:05 40"));

    const auto status = CompruebaAnulable(db(), tiquet5());
    EXPECT_EQ(status.error(), kDocumentoYaAnulado);
    // The credit note just issued. It is recognised by department, series and number together,
    // which is why ticket 7 of series FS1 can still be cancelled.
    const ClaveDocumento nota { 1, QStringLiteral("FR1"), 7, 0 };
    EXPECT_EQ(CompruebaAnulable(db(), nota).error(), kDocumentoDeAnulacion);
    // Ticket 7 of the tickets' own series is another document.
    EXPECT_TRUE(CompruebaAnulable(db(), { 1, QStringLiteral("FS1"), 7, 0 }).ok());
    // Nor are the same numbers of another department or kind taken.
    EXPECT_TRUE(CompruebaAnulable(db(), tiquet5(2)).ok());
    // Delivery note 5 has the same number as the cancelled ticket but is of another kind, so the
    // claim does not cover it.
    EXPECT_TRUE(CompruebaAnulable(db(), { 1, QString(), 0, 5 }).ok());
    documento(albaran8());
    ASSERT_TRUE(anula(albaran8(), albaran()).ok());
    EXPECT_EQ(CompruebaAnulable(db(), albaran8()).error(), kDocumentoYaAnulado);
    // Delivery note 40 is the one that has just cancelled number 8. Ticket 40 is not affected,
    // since the kinds are kept apart.
    EXPECT_EQ(CompruebaAnulable(db(), { 1, QString(), 0, 40 }).error(), kDocumentoDeAnulacion);
    EXPECT_TRUE(CompruebaAnulable(db(), { 1, QStringLiteral("FS1"), 40, 0 }).ok());

    platform::Transaction t(db());
    // A claim has three outcomes. True means it was taken now, false without an error means
    // somebody already holds it, and an error is given for a document that is itself a
    // cancellation. A caller has to test both ok() and the value.
    auto otra = ReclamaAnulacion(db(), tiquet5(), 41);
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_FALSE(*otra);
    auto deAnulacion = ReclamaAnulacion(db(), nota, 41);
    EXPECT_FALSE(deAnulacion.ok());
    EXPECT_EQ(deAnulacion.error(), kDocumentoDeAnulacion);
    // One row for the ticket and one for the delivery note; the two refused claims added none.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 2);
}

// Two terminals cancel one document at once: the second claim waits on the first; when that one
// commits it finds the claim and writes nothing, when it rolls back it claims and cancels.
TEST_P(DocumentoAnulacionTest, TwoTerminalsCancellingOneDocumentGiveOneCancellingDocument)
{
    // Both endings must leave the same data, with one negative ticket numbered 3; only the
    // terminal that writes it changes.
    for (const bool primeroConfirma : { true, false }) {
        SCOPED_TRACE(primeroConfirma ? "first commits" : "first rolls back");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20, TiquetAbono = 7, nTicketNegativo = 3, "
                           "Albaran = 40;"));
        documento(tiquet5());
        // The results and the thread live outside the block because the other terminal writes them
        // after this transaction has ended. They are read only after join().
        Result<bool> reclamada = false;
        Result<int> suya = 0;
        std::thread otra;
        {
            platform::Transaction t(db());
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            auto mia = ReclamaAnulacion(db(), tiquet5(), 40);
            ASSERT_TRUE(mia.ok() && *mia) << mia.error().toStdString();
            // Starts while this terminal holds the claim, so the other one can't get through its
            // own claim until the block below ends.
            otra = otroTerminal([&](Db &segunda) {
                platform::Transaction suyaT(segunda);
                if (!suyaT.active())
                    return;
                reclamada = ReclamaAnulacion(segunda, tiquet5(), 41);
                if (!reclamada.ok() || !*reclamada)
                    return;
                // Reached only with a claim of its own, that is, after the first terminal rolled
                // back.
                suya = AnularTiquetNegativos(segunda, tiquet5());
                if (suya.ok())
                    (void)suyaT.commit();
            });
            auto n = AnularTiquetNegativos(db(), tiquet5());
            ASSERT_TRUE(n.ok()) << n.error().toStdString();
            EXPECT_EQ(*n, 3);
            // Without the commit, the end of the block rolls back the claim, the two lines and the
            // counter.
            if (primeroConfirma) {
                ASSERT_TRUE(t.commit().ok());
            }
        }
        // Must come after the block: joining while the first transaction is open would wait for a
        // thread that is itself waiting for that transaction.
        otra.join();
        ASSERT_TRUE(reclamada.ok()) << reclamada.error().toStdString();
        EXPECT_EQ(*reclamada, !primeroConfirma);
        if (!primeroConfirma) {
            ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
            // Number 3 again, since the roll-back gave the counter back its old value.
            EXPECT_EQ(*suya, 3);
        }
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 3")), 2);
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados WHERE "
                                       "NumeroAnulacion = 3")),
            1);
        // The negative-ticket counter moves from 3 to 4 once, whichever terminal wrote the ticket.
        EXPECT_EQ(contadores(), QStringLiteral("20 7 4 40"));
    }
}

// Another terminal holding the document's lines (a close or a Z of the department) past the
// lock wait: the routine's notice, and the busy error for the owner to tell; on SQLite the
// owner's transaction does not even begin while the other one writes.
TEST_P(DocumentoAnulacionTest, LinesHeldByAnotherTerminalPastTheWaitFailAsBusy)
{
    documento(tiquet5());
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    platform::Transaction suya(*otro);
    ASSERT_TRUE(suya.active()) << suya.error().toStdString();
    // PostgreSQL can lock just the lines of the ticket. SQLite has one write lock for the whole
    // database, and a DELETE that matches no row is enough to take it.
    ASSERT_TRUE(otro->query(isPostgres()
                            ? QStringLiteral("SELECT ID FROM Tira WHERE N_Tiquet = 5 FOR UPDATE")
                            : QStringLiteral("DELETE FROM TiraAbierta WHERE 1 = 0"))
                    .ok());
    // The same database with a wait of 200 ms, so that the lock runs out quickly.
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db impaciente;
    ASSERT_TRUE(impaciente.open(corta).ok());
    {
        platform::Transaction t(impaciente);
        if (!isPostgres()) {
            EXPECT_FALSE(t.active());
        } else {
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            // On PostgreSQL the claim goes through, as only lines of Tira are held; the wait, and
            // the failure, come when the routine needs those lines.
            ASSERT_TRUE(ReclamaAnulacion(impaciente, tiquet5(), 40).valueOr(false));
            const auto n = AnularTiquet(impaciente, tiquet5(), kMotivo);
            EXPECT_FALSE(n.ok());
            EXPECT_EQ(
                n.error().toStdString(), "No se ha podido efectuar la anulación del Tiquet: 5");
        }
        // The notice is only text for the user. The reason for the failure is read from the
        // connection, and this is how the owner can tell a busy document from another error.
        EXPECT_EQ(impaciente.lastError().kind, platform::DbErrorKind::Busy);
    }
    suya.rollback();
    // The lines are still there, and neither a claim nor a number was left by the attempt that
    // failed.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Tira")), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 0);
    EXPECT_EQ(contadores(), QStringLiteral("20 7 3 40"));
}

// A modification and what it must give. esAlbaranAntes is the flag handed in and esAlbaranDespues
// the same variable after the call, while esAlbaran is the kind of document in the result.
struct CasoNuevo
{
    const char *nombre;
    const char *preFactura;
    bool desdeAlbaran; // the old document is delivery note 8, else ticket FS1 5
    int formaPago;
    bool esAlbaranAntes;
    bool esAlbaran; // the new document is a delivery note
    int numero;
    bool esAlbaranDespues;
    const char *aviso;
    const char *contadores;
};

// The new document of a modification, by PreFactura, the old document's kind and the first
// payment method.
TEST_P(DocumentoAnulacionTest, AModificationIssuesTheLinesAgainUnderANewNumber)
{
    // With PreFactura "1", payment by credit method 6 turns the ticket into delivery note 40 and
    // sets the flag, yet the notice still names ticket 5. The last two cases differ only in the
    // flag: the same delivery note 8 becomes ticket 20 with false and delivery note 40 with true.
    const std::vector<CasoNuevo> casos {
        { "ticket", "0", false, 1, false, false, 20, false,
            "Se ha efectuado la modificación del Tiquet: 20", "21 7 3 40" },
        { "ticket paid on credit", "1", false, 6, false, true, 40, true,
            "Se ha efectuado la modificación del Tiquet: 5", "20 7 3 41" },
        { "delivery note as a ticket", "1", true, 1, false, false, 20, false,
            "Se ha efectuado la modificación del Tiquet: 20", "21 7 3 40" },
        { "delivery note", "1", true, 1, true, true, 40, true,
            "Se ha efectuado la modificación del Albaran: 40", "20 7 3 41" },
    };
    for (const CasoNuevo &c : casos) {
        SCOPED_TRACE(c.nombre);
        // ModificaCargo runs here without a claim, so DocumentosAnulados has nothing to clear.
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET Tiquet = 20, "
                           "TiquetAbono = 7, nTicketNegativo = 3, Albaran = 40;"));
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        const ClaveDocumento viejo = c.desdeAlbaran ? albaran8() : tiquet5();
        documento(viejo);
        // Passed by reference: the call reads it and may change it.
        bool esAlbaran = c.esAlbaranAntes;
        platform::Transaction t(db());
        const auto n = ModificaCargo(db(), viejo, c.formaPago, esAlbaran);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        ASSERT_TRUE(t.commit().ok());
        EXPECT_EQ(n->numero, c.numero);
        EXPECT_EQ(n->esAlbaran, c.esAlbaran);
        EXPECT_EQ(esAlbaran, c.esAlbaranDespues);
        EXPECT_EQ(n->aviso, QString::fromUtf8(c.aviso));
        EXPECT_EQ(contadores(), QString::fromLatin1(c.contadores));
        // Looks the lines up by the kind and number of the new document, so the old lines are not
        // mixed in.
        const auto col = [&](const char *columna) {
            return nuevo(c.esAlbaran, c.numero, QString::fromLatin1(columna));
        };
        EXPECT_EQ(col("N_Tiquet"),
            c.esAlbaran ? QStringLiteral("0|0") : QStringLiteral("%1|%1").arg(c.numero));
        // A new ticket gets delivery-note number 0 although the old one carried 12; a cancelling
        // ticket keeps the 12.
        EXPECT_EQ(col("Albaran"),
            c.esAlbaran ? QStringLiteral("%1|%1").arg(c.numero) : QStringLiteral("0|0"));
        EXPECT_EQ(col("Hora"), QStringLiteral("00:00:05|00:00:05"));
        // The bar alone means two blank texts, not Null: the room and the guest's name are
        // emptied.
        EXPECT_EQ(col("Habitacion"), QStringLiteral("|"));
        EXPECT_EQ(col("Nombre"), QStringLiteral("|"));
        EXPECT_EQ(col("Fecha"), QStringLiteral("2026-03-31|2026-03-31"));
        // The units, and the amounts below, keep their sign, unlike in a cancelling document.
        EXPECT_EQ(col("Unidades"), QStringLiteral("2|0.5"));
        EXPECT_EQ(col("Comensales"), QStringLiteral("2|2"));
        EXPECT_EQ(col("Imp0"), QStringLiteral("0,30|0,30"));
        EXPECT_EQ(col("Imp1Iva"), QStringLiteral("0,11|0,11"));
        EXPECT_EQ(col("Tips"), QStringLiteral("0,20|0,20"));
        EXPECT_EQ(col("Fp1"), QStringLiteral("2|2"));
        EXPECT_EQ(col("DtoClub"), QStringLiteral("0,30|Null"));
        // The lines keep their discount.
        EXPECT_EQ(col("DtoLinea"), QStringLiteral("0,05|0,05"));
        // The two lines hold different values, which shows that each line is copied from its own
        // original.
        EXPECT_EQ(col("NoAplicaDto"), QStringLiteral("0|1"));
        // Not copied: the table's defaults.
        EXPECT_EQ(col("Donativo"), QStringLiteral("Null|Null"));
        EXPECT_EQ(col("SerieTicket"), QStringLiteral("Null|Null"));
        EXPECT_EQ(col("CargoAFront"), QStringLiteral("0|0"));
        // The new document closes at the modification's time.
        EXPECT_EQ(col("HoraCierreTicket"), QStringLiteral("00:00:05|00:00:05"));
        EXPECT_EQ(col("EnviadoVerifactu"), QStringLiteral("0|0"));
    }
}

// An old document that is not there (moved by a Z, or a delivery note read by ticket number
// without PreFactura) gives the notice with the old number and takes no number.
TEST_P(DocumentoAnulacionTest, AModificationOfNoLinesGivesTheNoticeAndTakesNoNumber)
{
    struct Caso
    {
        const char *preFactura;
        ClaveDocumento viejo;
        const char *aviso;
    };
    // Delivery note 8 does exist, so the third case fails because of how the lines are looked up:
    // with PreFactura "0" the search goes by ticket number, which is 0 here, and the notice says
    // "Tiquet: 0".
    documento(albaran8());
    for (const Caso &c :
        { Caso { "0", tiquet5(), "No se ha podido efectuar la modificación del Tiquet: 5" },
            Caso { "1", { 1, QString(), 0, 9 },
                "No se ha podido efectuar la modificación del Albaran: 9" },
            Caso { "0", albaran8(), "No se ha podido efectuar la modificación del Tiquet: 0" } }) {
        SCOPED_TRACE(c.aviso);
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        const QStringList antes = estado();
        platform::Transaction t(db());
        bool esAlbaran = false;
        const auto n = ModificaCargo(db(), c.viejo, 1, esAlbaran);
        EXPECT_FALSE(n.ok());
        EXPECT_EQ(n.error(), QString::fromUtf8(c.aviso));
        // Read inside the transaction that is still open, so a number taken or a line written
        // would show. The counters were never touched, not just restored.
        EXPECT_EQ(estado(), antes);
    }
}

// With the trace on, the ticket cancellations and the new document write their lines with their
// numbers; the negative ticket writes none.
TEST_P(DocumentoAnulacionTest, TheTraceHoldsTheCancellingAndTheNewNumbers)
{
    QTemporaryDir carpeta;
    // This path is a global outside Param, so TearDown does not restore it and the test puts it
    // back itself.
    const QString ruta = cRutaPrograma;
    cRutaPrograma = carpeta.path() + u'/';
    Param.lCreaFicheroLog = 1;
    documento(tiquet5());
    ASSERT_TRUE(AbreLogTicket(5).ok());
    ASSERT_TRUE(anula(tiquet5(), tiquet()).ok());
    // The first cancellation left ticket 5 claimed; without this the second claim would come back
    // false and the ticket could not be cancelled again.
    sql(QStringLiteral("DELETE FROM DocumentosAnulados"));
    ASSERT_TRUE(anula(tiquet5(), negativo()).ok());
    {
        platform::Transaction t(db());
        bool esAlbaran = false;
        // PreFactura is "0", so the lines are issued as a ticket, numbered 21 because the first
        // cancellation took 20.
        ASSERT_TRUE(ModificaCargo(db(), tiquet5(), 1, esAlbaran).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    // Closed before reading, so that all lines have reached the file.
    CierraLogTicket();
    QFile log(carpeta.filePath(QStringLiteral("5.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is read byte by byte as Latin-1, with CR LF at the end of each line. The cancelling
    // ticket shows as 20 and the new one as 21; negative ticket 3 does not appear.
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
        QStringLiteral("Entrando modificación...\r\nAñado Negativo en Tira: 20\r\n"
                       "Grabo Ticket positivo: 21\r\n"));
    cRutaPrograma = ruta;
}

// Tests written with TEST_P run only for the parameters given to them here.
KUZ_INSTANTIATE_DB_TEST(DocumentoAnulacionTest);

} // namespace documento_anulacion_tests
