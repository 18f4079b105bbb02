// The copy of button panels between departments: free codes kept, taken ones given the next
// free code with it as their order, groups and sub-panel rows following the codes given, the
// destination's own rows untouched, nothing left behind by a copy that fails, and disjoint codes
// when two terminals copy into one department at once.
#include "platform/db/Db.h"
#include "sales/panel/CopiaPaneles.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

#include <thread>

namespace copia_paneles_tests {

using namespace kuz;
using namespace kuz::sales::panel;
using platform::Db;
using platform::Transaction;
using test::lista;

// The bar (2) has panels 1 and 2, the group 3 with its members 4 and 5 (sub-panel rows under 3)
// and a button on each; the restaurant (1) holds panels 1 and 3 of its own; the terrace (3)
// none; the hall (4) panels 3 and 9.
class CopiaPanelesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be asked for here; otherwise the inserts would run on a database that may not be
        // ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The bar's orders are its codes plus ten, so a result shows which rule applied: a panel
        // that kept its code still has 11 to 15, while a renumbered one has its new code as order.
        // The restaurant's sub-panel row names code 7, which no row of Pestanas has there, so the
        // cases below still expect 7 to be given out.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar'), (3, 'Terraza'), (4, 'Salón');"
            "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, EsGrupo, "
            "Grupo) VALUES (2, 1, 11, 'Bebidas', 0, 0), (2, 2, 12, 'Cafés', 0, 0), "
            "(2, 3, 13, 'Vinos y cervezas', 1, 0), (2, 4, 14, 'Vinos', 0, 3), "
            "(2, 5, 15, 'Cervezas', 0, 3), (1, 1, 1, 'Propia 1', 0, 0), "
            "(1, 3, 3, 'Propia 3', 0, 0), (4, 3, 3, 'Salón 3', 0, 0), (4, 9, 9, 'Salón 9', 0, 0);"
            "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
            "IdProducto, nSubPanel, PosOriginal) VALUES (2, 1, 0, 5, 501, 0, 0), "
            "(2, 1, 41, 5, 502, 1, 1), (2, 2, 0, 6, 601, 0, 0), (2, 3, 0, 7, 701, 0, 0), "
            "(2, 4, 0, 8, 801, 0, 0), (2, 5, 0, 9, 901, 0, 0), (1, 1, 0, 1, 101, 0, 0), "
            "(1, 3, 0, 1, 103, 0, 0);"
            "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, "
            "Orden, Grupo) VALUES (2, 3, 4, 1, 3), (2, 3, 5, 2, 3), (1, 3, 7, 1, 3);"));
    }

    // A department's panels "code|order|name|group", buttons "panel|button|product" and
    // sub-panel rows "parent|code|order|group".
    std::string departamento(int d)
    {
        // Each query is ordered by its key columns, because the lists are compared as text and SQL
        // promises no row order without it.
        const QString n = QString::number(d);
        const QByteArray p = ("SELECT IdCodigoPestana, Orden, Descripcion, Grupo FROM Pestanas "
                              "WHERE IdDepartamento = "
            + n + " ORDER BY IdCodigoPestana")
                                 .toUtf8();
        const QByteArray b = ("SELECT IdCodigoPestana, IdCodigoBoton, IdProducto FROM Botones "
                              "WHERE IdDepartamento = "
            + n + " ORDER BY IdCodigoPestana, IdCodigoBoton")
                                 .toUtf8();
        const QByteArray s = ("SELECT IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo "
                              "FROM SubPestanas WHERE IdDepartamento = "
            + n + " ORDER BY IdCodigoPestanaPadre, IdCodigoSubPestana")
                                 .toUtf8();
        return lista(filas({ p.constData() })) + " # " + lista(filas({ b.constData() })) + " # "
            + lista(filas({ s.constData() }));
    }

    // The pairs stay in the order the copy returned them, so comparing this text checks that order
    // as well as the codes.
    static std::string codigos(const std::vector<CodigoCopiado> &c)
    {
        QStringList out;
        for (const CodigoCopiado &x : c)
            out << QStringLiteral("%1>%2").arg(x.origen).arg(x.destino);
        return out.join(u' ').toStdString();
    }
};

TEST_P(CopiaPanelesTest, FreeCodesStayTakenOnesMoveOnAndGroupsFollow)
{
    // One copy with its whole expected outcome. An empty `panel` copies all the panels of the
    // source; a value copies that panel and, when it is a group, its members.
    struct Caso
    {
        const char *nombre;
        int origen, destino;
        std::optional<int> panel;
        const char *dados;
        const char *queda; // the destination after the copy
    };
    // A taken code moves to one past the highest code in use, not into a gap, and codes given
    // earlier in the same copy count as used. From the bar to the restaurant, which has 1 and 3: 1
    // is taken and gets 4, 2 is free and stays, 3 gets 5, and then 4 and 5 have just been given
    // out and become 6 and 7. In the hall, with 3 and 9, the group 3 gets 10; its members keep 4
    // and 5, but their Grupo becomes 10.
    const Caso casos[] = {
        { "all panels into a department without panels", 2, 3, std::nullopt, "1>1 2>2 3>3 4>4 5>5",
            "1|11|Bebidas|0 / 2|12|Cafés|0 / 3|13|Vinos y cervezas|0 / 4|14|Vinos|3 / "
            "5|15|Cervezas|3 # 1|0|501 / 1|41|502 / 2|0|601 / 3|0|701 / 4|0|801 / 5|0|901 # "
            "3|4|1|3 / 3|5|2|3" },
        { "all panels, codes taken by the destination and by the copy itself", 2, 1, std::nullopt,
            "1>4 2>2 3>5 4>6 5>7",
            "1|1|Propia 1|0 / 2|12|Cafés|0 / 3|3|Propia 3|0 / 4|4|Bebidas|0 / "
            "5|5|Vinos y cervezas|0 / 6|6|Vinos|5 / 7|7|Cervezas|5 # 1|0|101 / 2|0|601 / "
            "3|0|103 / 4|0|501 / 4|41|502 / 5|0|701 / 6|0|801 / 7|0|901 # 3|7|1|3 / "
            "5|6|1|5 / 5|7|2|5" },
        { "all panels into the source itself", 2, 2, std::nullopt, "1>6 2>7 3>8 4>9 5>10",
            "1|11|Bebidas|0 / 2|12|Cafés|0 / 3|13|Vinos y cervezas|0 / 4|14|Vinos|3 / "
            "5|15|Cervezas|3 / 6|6|Bebidas|0 / 7|7|Cafés|0 / 8|8|Vinos y cervezas|0 / "
            "9|9|Vinos|8 / 10|10|Cervezas|8 # 1|0|501 / 1|41|502 / 2|0|601 / 3|0|701 / "
            "4|0|801 / 5|0|901 / 6|0|501 / 6|41|502 / 7|0|601 / 8|0|701 / 9|0|801 / 10|0|901 # "
            "3|4|1|3 / 3|5|2|3 / 8|9|1|8 / 8|10|2|8" },
        { "a group whose code is free", 2, 3, 3, "3>3 4>4 5>5",
            "3|13|Vinos y cervezas|0 / 4|14|Vinos|3 / 5|15|Cervezas|3 # 3|0|701 / 4|0|801 / "
            "5|0|901 # 3|4|1|3 / 3|5|2|3" },
        { "a group whose code is taken, its members' free", 2, 4, 3, "3>10 4>4 5>5",
            "3|3|Salón 3|0 / 4|14|Vinos|10 / 5|15|Cervezas|10 / 9|9|Salón 9|0 / "
            "10|10|Vinos y cervezas|0 # 4|0|801 / 5|0|901 / 10|0|701 # 10|4|1|10 / 10|5|2|10" },
        { "a group whose code and members' codes are taken", 2, 1, 3, "3>4 4>5 5>6",
            "1|1|Propia 1|0 / 3|3|Propia 3|0 / 4|4|Vinos y cervezas|0 / 5|5|Vinos|4 / "
            "6|6|Cervezas|4 # 1|0|101 / 3|0|103 / 4|0|701 / 5|0|801 / 6|0|901 # 3|7|1|3 / "
            "4|5|1|4 / 4|6|2|4" },
        { "a panel without members whose code is taken", 2, 1, 1, "1>4",
            "1|1|Propia 1|0 / 3|3|Propia 3|0 / 4|4|Bebidas|0 # 1|0|101 / 3|0|103 / 4|0|501 / "
            "4|41|502 # 3|7|1|3" },
        { "a panel without members whose code is free", 2, 1, 2, "2>2",
            "1|1|Propia 1|0 / 2|12|Cafés|0 / 3|3|Propia 3|0 # 1|0|101 / 2|0|601 / 3|0|103 # "
            "3|7|1|3" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Taken before the copy, for the check below that the source department stays exactly as
        // it was.
        const std::string origen = departamento(2);
        // Each case is rolled back for the next one.
        Transaction t(db());
        // The copy runs inside this open transaction, so it has to work within one its caller
        // holds, and the results must be read before the rollback removes them.
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        auto r = CopiaPaneles(db(), c.origen, c.destino, c.panel);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(codigos(*r), c.dados);
        EXPECT_EQ(departamento(c.destino), c.queda);
        // Copied into itself the bar gains panels, so only the other destinations can expect an
        // unchanged source.
        if (c.destino != 2) {
            EXPECT_EQ(departamento(2), origen);
        }
        t.rollback();
    }
}

TEST_P(CopiaPanelesTest, AFailedCopyLeavesTheDestinationAsItWas)
{
    // A null `evento` means that no database refusal is set up and the copy has to fail on the
    // arguments alone; a null `cuando` puts no condition on the refused rows.
    struct Caso
    {
        const char *nombre;
        const char *evento;
        const char *tabla;
        const char *cuando;
        int destino;
        std::optional<int> panel;
        const char *error;
    };
    // The conditions name destination codes. In the first case the bar's panels become 4, 2, 5, 6
    // and 7, so 6 is the fourth. In the third the group 3 becomes 4, so its members' link has to
    // change, and that UPDATE is the one refused. The last two ask for a department 8 nobody
    // created and for a panel 6 when the bar ends at 5.
    const Caso casos[] = {
        { "a button of the fourth panel", "INSERT", "Botones", "NEW.IdCodigoPestana = 6", 1,
            std::nullopt, "prueba" },
        { "the last sub-panel row", "INSERT", "SubPestanas", "NEW.IdCodigoSubPestana = 5", 3, 3,
            "prueba" },
        { "a group link", "UPDATE", "Pestanas", nullptr, 1, 3, "prueba" },
        { "a destination that does not exist", nullptr, nullptr, nullptr, 8, std::nullopt,
            "No existe el departamento de destino 8." },
        { "a panel the source does not have", nullptr, nullptr, nullptr, 1, 6,
            "El departamento 2 no tiene el panel 6." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = departamento(c.destino);
        if (c.evento)
            rehusa(c.evento, QString::fromLatin1(c.tabla),
                c.cuando ? QString::fromLatin1(c.cuando) : QString(), QStringLiteral("prueba"));
        // No transaction is opened around this call, so undoing the partial work is up to the copy
        // itself.
        auto r = CopiaPaneles(db(), 2, c.destino, c.panel);
        // Lifted before the assertions, because a failed ASSERT leaves the test at once and would
        // skip this line.
        dejaDeRehusar();
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.error))) << r.error().toStdString();
        EXPECT_EQ(departamento(c.destino), antes);
    }
}

TEST_P(CopiaPanelesTest, TwoTerminalsCopyingIntoOneDepartmentRaceToDisjointCodes)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    // Starts as a failure, so a second copy that never stored its result cannot pass the check
    // after the join.
    platform::Result<std::vector<CodigoCopiado>> suya
        = platform::Result<std::vector<CodigoCopiado>>::failure(QStringLiteral("sin copiar"));
    {
        // The first copy is still uncommitted when the second terminal is started, which lets the
        // two overlap on the same destination.
        Transaction t(*primera);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        auto mia = CopiaPaneles(*primera, 2, 1, std::nullopt);
        ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
        EXPECT_EQ(codigos(*mia), "1>4 2>2 3>5 4>6 5>7");
        std::thread terminal
            = otroTerminal([&](Db &segunda) { suya = CopiaPaneles(segunda, 2, 1, std::nullopt); });
        // The commit comes before the join: if the second copy is waiting for this transaction to
        // end, joining first would wait for ever.
        ASSERT_TRUE(t.commit().ok());
        terminal.join();
    }
    // The other thread writes `suya`, so it is read only after that thread has been joined.
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    // With 1 to 7 in use after the first copy, all five panels are renumbered, 2 included, from 8
    // to 12.
    EXPECT_EQ(codigos(*suya), "1>8 2>9 3>10 4>11 5>12");
    // Twelve rows are the restaurant's own two plus five from each copy; an equal distinct count
    // means no code was given twice.
    EXPECT_EQ(lista(filas({ "SELECT COUNT(*), COUNT(DISTINCT IdCodigoPestana) FROM Pestanas "
                            "WHERE IdDepartamento = 1" })),
        "12|12");
}

// TEST_P bodies run only for the parameters an instantiation supplies, so another fixture would
// need a line of its own.
KUZ_INSTANTIATE_DB_TEST(CopiaPanelesTest);

} // namespace copia_paneles_tests
