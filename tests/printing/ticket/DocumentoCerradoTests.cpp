#include "printing/ticket/DocumentoCerrado.h"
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
        int dpto, numDocumento, numTicket, numAlbaran, numInvitacion;
        int filas;
        int numero;
        QStringList lineas;
    };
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
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(d->filas.size(), c.filas);
        EXPECT_EQ(d->numero, c.numero);
        EXPECT_EQ(lineas(*d), c.lineas);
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
        ASSERT_FALSE(d->lineas.isEmpty());
        EXPECT_EQ(d->lineas.at(0).fieldName(1).toLower(), QString::fromLatin1(c.segunda).toLower());
    }
}

KUZ_INSTANTIATE_DB_TEST(DocumentoCerradoTest);

} // namespace
