/*
 * Checks how a closed document is read back from the database: which stored rows a number selects,
 * how those rows are grouped into printed lines, and which number the document reports. The
 * fixtures fill Tira and TiraZ with documents that share numbers across days and departments, so a
 * selection that is too wide shows up as extra units or names. Both forms of LeeDocumentoCerrado
 * are exercised, the short one for Tira and the one taking a ConsultaDocumento, which also names
 * table and dates. Rows and lines are flattened to "name×units" texts, so content and order are
 * compared together. The last tests hold DocumentosAnticipados to the same reader: toma hands out
 * a batch's documents in batch order, and a null answer means the caller reads for itself.
 */
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/DocumentosAnticipados.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using namespace kuz;
using namespace kuz::printing::ticket;

namespace {

class DocumentoCerradoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The counters, 5000 and 40, differ from the stored numbers 4711 and 12, so a number taken
        // from a counter would fail the comparison. Agua is inserted first but has sequence 3, so
        // insertion order cannot pass for sequence order. Only one Caña row carries a promotion
        // amount, 0.5, which lets a test split the two. Department 2 repeats both ticket 4711 and
        // table '7', leaving the department as what separates the two tickets.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Tiquet, Albaran) VALUES (1, 5000, 40);"
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, Orden, \"Desc\", Categoria, Codigo, "
            "Unidades, Importe, N_Tiquet, Albaran, TicketInvitacion, ImporteAbononadoPromocion, "
            "Edo) VALUES "
            "(1, '7', 3, 1, 'Agua', 1, 2, 1, 1.5, 4711, 0, 0, 0, 'Cobrado'), "
            "(1, '7', 1, 2, 'Caña', 1, 1, 2, 2.2, 4711, 0, 0, 0, 'Cobrado'), "
            "(1, '7', 2, 2, 'Caña', 1, 1, 1, 2.2, 4711, 0, 0, 0.5, 'Cobrado'), "
            "(1, '8', 1, 1, 'Menú', 2, 1, 1, 12, 0, 12, 0, 0, 'Cobrado'), "
            "(1, '9', 1, 1, 'Café', 1, 3, 1, 1.1, 0, 0, 3, 0, 'Cobrado'), "
            "(2, '7', 1, 1, 'Vino', 1, 4, 1, 3, 4711, 0, 0, 0, 'Cobrado');"));
    }

    // "Desc×units" of each grouped line, in order.
    static QStringList lineas(const DocumentoCerrado &d)
    {
        QStringList out;
        // Grouped lines are read by position: column 3 is the description and column 6 the summed
        // units. A change to the column order of the grouped query breaks this helper. The double
        // prints in its shortest form, so 3.0 gives "3" and the text is "Caña×3".
        for (const QSqlRecord &r : d.lineas)
            out << QStringLiteral("%1×%2").arg(r.value(3).toString()).arg(r.value(6).toDouble());
        return out;
    }
};

// One rule picks the rows and the grouped lines; the number comes from the rows, never from a
// counter.
TEST_P(DocumentoCerradoTest, OneRuleSelectsRowsAndLinesAndTheStoredNumberIsPrinted)
{
    struct Caso
    {
        const char *nombre;
        // The last three numbers decide the kind of document. A ticket number wins over a delivery
        // note number, as 4711 with 12 still reads the ticket, and numDocumento alone selects
        // nothing.
        int dpto, numDocumento, numTicket, numAlbaran, numInvitacion;
        int filas;
        int numero;
        QStringList lineas;
    };
    // Ticket 4711 of department 1 has three rows but two lines: the Caña rows of 2 and 1 units
    // merge into 3, and come first because their lowest sequence is 1 against 3 for Agua. A
    // document that is not found is a successful read with no rows and number 0, not an error.
    const Caso casos[] = {
        { "ticket", 1, 4711, 4711, 0, 0, 3, 4711, { "Caña×3", "Agua×1" } },
        { "ticket before its delivery note", 1, 4711, 4711, 12, 0, 3, 4711,
            { "Caña×3", "Agua×1" } },
        { "delivery note", 1, 4711, 0, 12, 0, 1, 12, { "Menú×1" } },
        { "invitation ticket", 1, 0, 0, 0, 3, 1, 3, { "Café×1" } },
        { "another department's ticket of that number", 2, 4711, 4711, 0, 0, 1, 4711,
            { "Vino×1" } },
        { "no such ticket", 1, 4799, 4799, 0, 0, 0, 0, {} },
        { "three numbers 0", 1, 4711, 0, 0, 0, 0, 0, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = LeeDocumentoCerrado(db(), c.dpto,
            seleccionDocumento(c.numDocumento, c.numTicket, c.numAlbaran, c.numInvitacion), {});
        // The lines below dereference the result, so a failed read has to end the test here; the
        // remaining cases are then not run.
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(d->filas.size(), c.filas);
        EXPECT_EQ(d->numero, c.numero);
        EXPECT_EQ(lineas(*d), c.lineas);
        // Vino of department 2 has the same ticket number, so the row count alone would not say
        // whose rows were read.
        for (const QSqlRecord &f : d->filas)
            EXPECT_EQ(f.value(QStringLiteral("Departamento")).toInt(), c.dpto);
    }
    // Reading takes no number.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos")).value().toInt(), 5000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Albaran FROM Departamentos")).value().toInt(), 40);
}

TEST_P(DocumentoCerradoTest, APromotionCreditAndTheCourseOrderAreTheLayoutsChoice)
{
    const SeleccionDocumento ticket = seleccionDocumento(4711, 4711, 0, 0);
    struct Caso
    {
        const char *nombre;
        Agrupacion agrupacion;
        QStringList lineas;
        const char *segunda; // the name of the second column
    };
    // With promotion credit apart, the Caña row with 0.5 stays on its own: 2 and 1 instead of 3.
    // By course, Agua (Orden 1) goes before Caña (Orden 2) although its sequence is later. The
    // second column changes with the order: the group's first sequence, or its course.
    const Caso casos[] = {
        { "by first line", {}, { "Caña×3", "Agua×1" }, "PrimeroDeSecuencia" },
        { "promotion credit apart", { .porPromocion = true }, { "Caña×2", "Caña×1", "Agua×1" },
            "PrimeroDeSecuencia" },
        { "by course", { .porOrden = true }, { "Agua×1", "Caña×3" }, "Orden" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = LeeDocumentoCerrado(db(), 1, ticket, c.agrupacion);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(lineas(*d), c.lineas);
        // Guards the at(0) below, which needs at least one line.
        ASSERT_FALSE(d->lineas.isEmpty());
        // Both names are lowered because database engines differ in the case they return for
        // column names.
        EXPECT_EQ(d->lineas.at(0).fieldName(1).toLower(), QString::fromLatin1(c.segunda).toLower());
    }
}

// The history: ticket 10 of department 1 on the 30th and again on the 31st (the number used
// again), ticket 10 of department 2 on the 30th, delivery note 5 of department 1 on the 29th,
// and today's ticket 10 of department 1 still in Tira. Families: 2 before 1, a line of no
// family.
class HistoriaDocumentoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Family 2 has Orden 10 and family 1 has 20, the reverse of their ids, so sorting by id
        // instead of by Orden would be noticed.
        sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES "
                           "(1, 'Bebidas', 20), (2, 'Comidas', 10);"));
        struct Fila
        {
            const char *tabla;
            int dpto;
            const char *fecha;
            int tiquet, albaran, secuencia, orden;
            const char *desc;
            int categoria;
            double unidades;
        };
        // On the 30th, Caña appears at sequences 1 and 3 with different courses, so it must merge
        // across both. The second Caña and "Sin sal" share course 3, which leaves the sequence to
        // settle their order. "Sin sal" has category 0, which matches no family, and must still be
        // printed.
        const Fila filas[] = {
            { "TiraZ", 1, "2026-03-30", 10, 0, 1, 2, "Caña", 1, 2 },
            { "TiraZ", 1, "2026-03-30", 10, 0, 2, 1, "Ensalada", 2, 1 },
            { "TiraZ", 1, "2026-03-30", 10, 0, 3, 3, "Caña", 1, 1 },
            { "TiraZ", 1, "2026-03-30", 10, 0, 4, 3, "Sin sal", 0, 1 },
            { "TiraZ", 1, "2026-03-31", 10, 0, 1, 1, "Caña", 1, 5 },
            { "TiraZ", 1, "2026-03-31", 10, 0, 2, 1, "Vino", 1, 1 },
            { "TiraZ", 2, "2026-03-30", 10, 0, 1, 1, "Café", 1, 1 },
            { "TiraZ", 1, "2026-03-29", 0, 5, 1, 1, "Menú", 2, 3 },
            { "Tira", 1, nullptr, 10, 0, 1, 1, "Agua", 1, 4 },
        };
        for (const Fila &f : filas) {
            // Only TiraZ rows get a FechaHotel here; the flag adds the column, its placeholder and
            // its bound value together, and the three must stay in step.
            const bool z = QLatin1String(f.tabla) == QLatin1String("TiraZ");
            // Values follow the order of the placeholders in the INSERT below, eight for Tira and
            // a ninth, the date, for TiraZ. Table, code and price are fixed in the SQL, so on the
            // 31st it is the name that keeps Caña and Vino on separate lines.
            QVariantList v { f.dpto, f.secuencia, f.orden, QString::fromUtf8(f.desc), f.categoria,
                f.unidades, f.tiquet, f.albaran };
            if (z)
                v << QDate::fromString(QString::fromLatin1(f.fecha), Qt::ISODate);
            auto r = db().exec(
                QStringLiteral("INSERT INTO %1 (Departamento, Mesa, Secuencia, Orden, \"Desc\", "
                               "Categoria, Codigo, Unidades, Importe, N_Tiquet, Albaran, "
                               "TicketInvitacion%2) VALUES (?, '7', ?, ?, ?, ?, 1, ?, 1.5, ?, ?, "
                               "0%3)")
                    .arg(QString::fromLatin1(f.tabla), z ? QStringLiteral(", FechaHotel") : "",
                        z ? QStringLiteral(", ?") : ""),
                v);
            // A fatal failure in SetUp keeps the test body from running on a half-filled history.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // Serves rows and grouped lines alike. The name is looked up by column name, but the units
    // column is passed in, because it is "Unidades" in the rows and position 6, the sum, in the
    // lines.
    static QStringList textos(const platform::Rows &filas, int unidades)
    {
        QStringList out;
        for (const QSqlRecord &r : filas)
            out << QStringLiteral("%1×%2")
                       .arg(r.value(QStringLiteral("Desc")).toString())
                       .arg(r.value(unidades).toDouble());
        return out;
    }
};

// Kind × department or none × dates × grouping × table: exactly one document's rows, and its
// grouped lines are those rows (the number used again on another day or in another department
// never joins them).
TEST_P(HistoriaDocumentoTest, ANumberFindsOneDocumentAndItsLinesAreItsRows)
{
    const QDate d29(2026, 3, 29), d30(2026, 3, 30), d31(2026, 3, 31);
    // The first flag asks for course order and the second for the family form; "0" in both leaves
    // the lines by first sequence.
    const Agrupacion plano = Agrupacion::reemision(QStringLiteral("0"), QStringLiteral("0"));
    const Agrupacion curso = Agrupacion::reemision(QStringLiteral("1"), QStringLiteral("0"));
    const Agrupacion familia = Agrupacion::reemision(QStringLiteral("0"), QStringLiteral("1"));
    // Family joined, course order: lOrdenaArticulosxFamiliaOrden neither "0" nor "1".
    const Agrupacion ambos = Agrupacion::reemision(QStringLiteral("1"), QStringLiteral("2"));
    const auto tiquet = SeleccionDocumento { SeleccionDocumento::Tiquet, 10 };
    const auto albaran = SeleccionDocumento { SeleccionDocumento::Albaran, 5 };
    struct Caso
    {
        const char *nombre;
        TablaDocumento tabla;
        SeleccionDocumento seleccion;
        // Without a department, the search covers them all and must still settle on a single one.
        std::optional<int> dpto;
        FechasDocumento fechas;
        Agrupacion agrupacion;
        const char *fecha; // the document's hotel date; null for none found or Tira
        QStringList filas; // Desc×Unidades in row order
        QStringList lineas; // Desc×SumaDeUnidades in line order
    };
    // Joining both days of ticket 10 would give Caña×8 (2 + 1 + 5) instead of 3 or 5, and joining
    // departments would add Café. In the family form the rows keep sequence order and only the
    // lines move: "Sin sal" without family, then Ensalada (family order 10), then Caña (20).
    // Course order moves the rows too, Ensalada (course 1) going before Caña (course 2).
    const Caso casos[] = {
        { "ticket in range", TablaDocumento::TiraZ, tiquet, 1, FechasDocumento::rango(d30, d30),
            plano, "2026-03-30", { "Caña×2", "Ensalada×1", "Caña×1", "Sin sal×1" },
            { "Caña×3", "Ensalada×1", "Sin sal×1" } },
        { "ticket out of range", TablaDocumento::TiraZ, tiquet, 1, FechasDocumento::rango(d29, d29),
            plano, nullptr, {}, {} },
        { "number used again, range over both days: the first", TablaDocumento::TiraZ, tiquet, 1,
            FechasDocumento::rango(d29, d31), plano, "2026-03-30",
            { "Caña×2", "Ensalada×1", "Caña×1", "Sin sal×1" },
            { "Caña×3", "Ensalada×1", "Sin sal×1" } },
        { "second day alone", TablaDocumento::TiraZ, tiquet, 1, FechasDocumento::rango(d31, d31),
            plano, "2026-03-31", { "Caña×5", "Vino×1" }, { "Caña×5", "Vino×1" } },
        { "family form: one day's lines, by family", TablaDocumento::TiraZ, tiquet, 1,
            FechasDocumento::rango(d30, d30), familia, "2026-03-30",
            { "Caña×2", "Ensalada×1", "Caña×1", "Sin sal×1" },
            { "Sin sal×1", "Ensalada×1", "Caña×3" } },
        { "course order", TablaDocumento::TiraZ, tiquet, 1, FechasDocumento::rango(d30, d30), curso,
            "2026-03-30", { "Ensalada×1", "Caña×2", "Caña×1", "Sin sal×1" },
            { "Ensalada×1", "Caña×3", "Sin sal×1" } },
        { "family joined, course order", TablaDocumento::TiraZ, tiquet, 1,
            FechasDocumento::rango(d30, d30), ambos, "2026-03-30",
            { "Ensalada×1", "Caña×2", "Caña×1", "Sin sal×1" },
            { "Ensalada×1", "Caña×3", "Sin sal×1" } },
        { "other department", TablaDocumento::TiraZ, tiquet, 2, FechasDocumento::rango(d30, d31),
            plano, "2026-03-30", { "Café×1" }, { "Café×1" } },
        { "no department, from a date: the first day and department", TablaDocumento::TiraZ, tiquet,
            std::nullopt, FechasDocumento::aPartirDe(d30), plano, "2026-03-30",
            { "Caña×2", "Ensalada×1", "Caña×1", "Sin sal×1" },
            { "Caña×3", "Ensalada×1", "Sin sal×1" } },
        { "no department, from the next day", TablaDocumento::TiraZ, tiquet, std::nullopt,
            FechasDocumento::aPartirDe(d31), plano, "2026-03-31", { "Caña×5", "Vino×1" },
            { "Caña×5", "Vino×1" } },
        { "from a date after every document", TablaDocumento::TiraZ, tiquet, std::nullopt,
            FechasDocumento::aPartirDe(d31.addDays(1)), plano, nullptr, {}, {} },
        { "delivery note whatever the dates", TablaDocumento::TiraZ, albaran, 1, {}, familia,
            "2026-03-29", { "Menú×3" }, { "Menú×3" } },
        { "delivery note of another department", TablaDocumento::TiraZ, albaran, 2, {}, plano,
            nullptr, {}, {} },
        { "today's ticket", TablaDocumento::Tira, tiquet, 1, {}, plano, nullptr, { "Agua×4" },
            { "Agua×4" } },
        { "today's ticket: dates play no part", TablaDocumento::Tira, tiquet, 1,
            FechasDocumento::rango(d29, d29), familia, nullptr, { "Agua×4" }, { "Agua×4" } },
        { "today's ticket of another department", TablaDocumento::Tira, tiquet, 2, {}, plano,
            nullptr, {}, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ConsultaDocumento q;
        q.tabla = c.tabla;
        q.departamento = c.dpto;
        q.seleccion = c.seleccion;
        q.fechas = c.fechas;
        q.agrupacion = c.agrupacion;
        auto d = LeeDocumentoCerrado(db(), q);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        // An empty document has no first record to ask for the column; the 0 is then never used,
        // as there are no rows to print.
        const int unidades = d->vacio() ? 0 : d->filas.at(0).indexOf(QStringLiteral("Unidades"));
        EXPECT_EQ(
            textos(d->filas, unidades).join(u'|').toStdString(), c.filas.join(u'|').toStdString());
        EXPECT_EQ(textos(d->lineas, 6).join(u'|').toStdString(), c.lineas.join(u'|').toStdString());
        // The date proves which day was read, beyond matching names and units. Cases without a
        // date have no rows or read Tira, where nothing is compared.
        if (c.fecha) {
            for (const QSqlRecord &f : d->filas)
                EXPECT_EQ(platform::Db::toDate(f.value(QStringLiteral("FechaHotel"))),
                    QDate::fromString(QString::fromLatin1(c.fecha), Qt::ISODate));
        }
        // The document reports the number that was asked for, 10 or 5, and 0 when nothing was
        // found.
        EXPECT_EQ(d->numero, d->vacio() ? 0 : c.seleccion.numero);
    }
}

// The documents a batch reads ahead, on a connection of its own, are those its own readings
// would find, in its order; one it does not hold, or one it has passed, it leaves to the caller.
TEST_P(HistoriaDocumentoTest, ABatchsDocumentsReadAheadAreThoseItsOwnReadingsFind)
{
    const QDate d29(2026, 3, 29), d30(2026, 3, 30), d31(2026, 3, 31);
    const Agrupacion plano = Agrupacion::reemision(QStringLiteral("0"), QStringLiteral("0"));
    // Each query covers a single day, so the two uses of ticket 10 in department 1 are two
    // distinct entries of the batch.
    const auto consulta = [&](SeleccionDocumento s, int dpto, QDate dia) {
        ConsultaDocumento q;
        q.tabla = TablaDocumento::TiraZ;
        q.departamento = dpto;
        q.seleccion = s;
        q.fechas = FechasDocumento::rango(dia, dia);
        q.agrupacion = plano;
        return q;
    };
    const std::vector<ConsultaDocumento> lote {
        consulta({ SeleccionDocumento::Tiquet, 10 }, 1, d30),
        consulta({ SeleccionDocumento::Tiquet, 10 }, 1, d31),
        consulta({ SeleccionDocumento::Tiquet, 10 }, 2, d30),
        consulta({ SeleccionDocumento::Tiquet, 11 }, 1, d30), // none
        consulta({ SeleccionDocumento::Albaran, 5 }, 1, d29),
    };
    // Puts rows, lines and number into one text, so two readings match only if all three do.
    const auto texto = [](const DocumentoCerrado &d) {
        const int unidades = d.vacio() ? 0 : d.filas.at(0).indexOf(QStringLiteral("Unidades"));
        return (textos(d.filas, unidades) + textos(d.lineas, 6)).join(u'|')
            + QStringLiteral(" nº %1").arg(d.numero);
    };
    {
        // The inner block ends this object's life before the check after it: while it lives
        // actual() returns it, and afterwards null.
        DocumentosAnticipados anticipados(db(), lote);
        ASSERT_EQ(DocumentosAnticipados::actual(), &anticipados);
        for (const ConsultaDocumento &q : lote) {
            const DocumentoCerrado *leido = anticipados.toma(q);
            // Holds for ticket 11 as well, which does not exist: the batch answers with an empty
            // document, and null is kept for queries it cannot answer.
            ASSERT_TRUE(leido);
            auto propio = LeeDocumentoCerrado(db(), q);
            ASSERT_TRUE(propio.ok()) << propio.error().toStdString();
            EXPECT_EQ(texto(*leido).toStdString(), texto(*propio).toStdString());
        }
        // The loop has gone through the whole batch, so its first query is already behind and is
        // not served again.
        EXPECT_FALSE(anticipados.toma(lote.front()));
    }
    EXPECT_EQ(DocumentosAnticipados::actual(), nullptr);

    DocumentosAnticipados anticipados(db(), lote);
    // Ticket 10 of department 2 was never used on the 31st and is not in the batch. The refusal
    // must not use up what is held, since the delivery note is still taken next.
    EXPECT_FALSE(anticipados.toma(consulta({ SeleccionDocumento::Tiquet, 10 }, 2, d31)));
    // Asked past the first ones, it drops them.
    const DocumentoCerrado *albaran = anticipados.toma(lote[4]);
    ASSERT_TRUE(albaran);
    // One row, one line and the number: the note's only row is Menú with 3 units, so the same text
    // appears twice before "nº 5".
    EXPECT_EQ(texto(*albaran).toStdString(), "Menú×3|Menú×3 nº 5");
    EXPECT_FALSE(anticipados.toma(lote[0]));
}

// Inside a transaction another connection would not see what it wrote: the caller reads each
// document itself, and finds the line the transaction added.
TEST_P(HistoriaDocumentoTest, InsideATransactionNothingIsReadAhead)
{
    const QDate d31(2026, 3, 31);
    ConsultaDocumento q;
    q.tabla = TablaDocumento::TiraZ;
    q.departamento = 1;
    q.seleccion = { SeleccionDocumento::Tiquet, 10 };
    q.fechas = FechasDocumento::rango(d31, d31);
    q.agrupacion = Agrupacion::reemision(QStringLiteral("0"), QStringLiteral("0"));
    // The transaction must be open before the batch object is built, as the test is about what
    // that object does when created inside one.
    platform::Transaction t(db());
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    auto r = db().exec(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Orden, "
                                      "\"Desc\", Categoria, Codigo, Unidades, Importe, N_Tiquet, "
                                      "Albaran, TicketInvitacion, FechaHotel) VALUES (1, '7', 3, "
                                      "1, 'Agua', 1, 2, 1, 1.1, 10, 0, 0, ?)"),
        { d31 });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    DocumentosAnticipados anticipados(db(), { q, q });
    EXPECT_FALSE(anticipados.toma(q));
    auto propio = LeeDocumentoCerrado(db(), q);
    ASSERT_TRUE(propio.ok()) << propio.error().toStdString();
    // Caña and Vino from the fixture plus the Agua just inserted; a reading that missed the
    // uncommitted row would find 2.
    EXPECT_EQ(propio->filas.size(), 3);
}

// TEST_P bodies run only for fixtures that are instantiated, so a new fixture needs its own line
// here.
KUZ_INSTANTIATE_DB_TEST(DocumentoCerradoTest);
KUZ_INSTANTIATE_DB_TEST(HistoriaDocumentoTest);

} // namespace
