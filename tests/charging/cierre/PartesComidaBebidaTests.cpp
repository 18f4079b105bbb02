// The food and drink shares with VAT of a closed document's grouped lines and of a table's open
// lines, each in the lines' own department.
#include "charging/DesgloseCobro.h"
#include "data/cobro/PartesComidaBebida.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using kuz::test::t;

namespace partes_comida_bebida_tests {

// Department 1 includes 10 % VAT in its prices, 2 adds 10 % on top, 3 has none. Products of
// category 5: 1 food, 2 drink, 3 mixed 60/40, 4 mixed with a third as food.
class PartesComidaBebida : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (1, 'Bar', 10, 1, 100, 1), (2, 'Tienda', 10, 2, 200, 1), "
            "(3, 'Sin IVA', 0, 2, 300, 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros) VALUES (5, 1, 'Bocadillo', 0, 0, 0, 0), "
            "(5, 2, 'Caña', 1, 0, 0, 0), (5, 3, 'Sangría con tapa', 2, 60, 40, 0), "
            "(5, 4, 'Tercio', 2, 33.3, 66.7, 0);"));
        // The sales screen shows another department than the lines'.
        Param.nCodDpto = 1;
    }

    struct Linea
    {
        const char *desc;
        int codigo;
        double unidades;
        const char *importe;
    };

    // A closed ticket of `dpto` with `lineas`, numbered `numero`.
    void tiquet(int dpto, int numero, std::initializer_list<Linea> lineas)
    {
        int secuencia = 0;
        for (const Linea &l : lineas)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, "
                                                 "Orden, \"Desc\", Categoria, Codigo, Unidades, "
                                                 "Importe, N_Tiquet, Albaran, TicketInvitacion, "
                                                 "Edo) VALUES (?, '4', ?, 1, ?, 5, ?, ?, ?, ?, 0, "
                                                 "0, 'Cobrado')"),
                                { dpto, ++secuencia, QString::fromUtf8(l.desc), l.codigo,
                                    l.unidades, test::eur(l.importe).toVariant(), numero })
                            .ok());
    }

    // "food drink" of the document.
    QString agrupada(int dpto, int numero)
    {
        auto d = printing::ticket::LeeDocumentoCerrado(
            db(), dpto, { printing::ticket::SeleccionDocumento::Tiquet, numero }, {});
        if (!d.ok())
            return d.error();
        auto comida = data::TotalComidaAgrupada(db(), d->lineas);
        auto bebida = data::TotalBebidaAgrupada(db(), d->lineas);
        if (!comida.ok() || !bebida.ok())
            return comida.ok() ? bebida.error() : comida.error();
        return comida->toString(2) + u' ' + bebida->toString(2);
    }
};

// The rule of each case on a closed document's grouped lines.
TEST_P(PartesComidaBebida, GroupedLinesShareByProductInTheirOwnDepartment)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::initializer_list<Linea> lineas;
        const char *esperado;
    };
    const Caso casos[] = {
        { "a mixed 60/40 product of 10,00 with VAT included", 1,
            { { "Sangría con tapa", 3, 1, "10" } }, "6,00 4,00" },
        { "food and drink whole", 1, { { "Bocadillo", 1, 1, "4,5" }, { "Caña", 2, 2, "1,8" } },
            "4,50 3,60" },
        { "VAT added to a food line of 2 x 5,00", 2, { { "Bocadillo", 1, 2, "5" } }, "11,00 0,00" },
        { "no VAT: 0,10 and 0,20 exactly", 3,
            { { "Bocadillo", 1, 1, "0,1" }, { "Pincho", 1, 1, "0,2" } }, "0,30 0,00" },
        { "each line's share rounded to the cent", 1,
            { { "a", 4, 1, "1" }, { "b", 4, 1, "1" }, { "c", 4, 1, "1" } }, "0,99 2,01" },
        { "a product no longer in the catalogue", 1, { { "Antiguo", 99, 1, "3" } }, "0,00 0,00" },
    };
    int numero = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        tiquet(c.dpto, ++numero, c.lineas);
        EXPECT_EQ(t(agrupada(c.dpto, numero)), c.esperado);
    }
    EXPECT_EQ(t(agrupada(1, 99)), "0,00 0,00"); // no lines
}

// The open lines of a table of department 2 while the screen shows department 1: the VAT is the
// lines' department's.
TEST_P(PartesComidaBebida, OpenLinesOfATableShareInTheTablesDepartment)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe) VALUES (2, '7', 1, 5, 1, 2, 5), (2, '7', 2, 5, 3, 1, "
                       "10), (1, '7', 1, 5, 2, 1, 50)"));
    charging::LineasMesa mesa(db(), 2, QStringLiteral("7"));
    auto lineas = mesa.lineas();
    ASSERT_TRUE(lineas.ok()) << t(lineas.error());
    auto comida = data::TotalComidaPantalla(*lineas, 2);
    auto bebida = data::TotalBebidaPantalla(*lineas, 2);
    ASSERT_TRUE(comida.ok() && bebida.ok());
    // 11,00 + 60 % of 11,00; 40 % of 11,00.
    EXPECT_EQ(t(comida->toString(2) + u' ' + bebida->toString(2)), "17,60 4,40");

    auto vacia = data::TotalComidaPantalla({}, 99);
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia->isZero());
}

KUZ_INSTANTIATE_DB_TEST(PartesComidaBebida);

} // namespace partes_comida_bebida_tests
