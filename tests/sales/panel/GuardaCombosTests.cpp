// A combo's dish groups and a set menu's groups as the combo maintenance writes them: a group
// replaced whole in button order with its defaults, deleted with its tab, a dish's units changed
// everywhere in the combo, groups numbered past the highest and never past the tabs, all of it
// or nothing, and one whole group left when two terminals save it at once.
#include "platform/db/Db.h"
#include "sales/panel/GuardaCombos.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

#include <QSqlRecord>

#include <functional>
#include <thread>

namespace guarda_combos_tests {

using namespace kuz;
using namespace kuz::sales::panel;
using platform::Db;
using platform::Transaction;
using test::lista;

// Units default to 0 and both colours to -1, the value the tests use for a colour not chosen. A
// dish saved that way reads back with 0 units, back 1 and text 10.
PlatoCombo plato(int boton, int categoria, int codigo, const char *texto, double unidades = 0,
    int fondo = -1, int color = -1)
{
    // The list follows the member order of PlatoCombo: units come before the caption, and back
    // before text. Swapping two values of the same type here would still compile and would put
    // wrong data in every test.
    return { boton, categoria, codigo, unidades, QString::fromUtf8(texto), fondo, color };
}

// Builds a group of the menu of the day. The two automatic flags, the plate maximum and the
// kitchen order keep the struct's defaults, which the tests expect to read back as 0.
GrupoCombo grupo(int numero, std::vector<PlatoCombo> platos)
{
    GrupoCombo g;
    g.idCategoria = 2;
    g.idProducto = 206;
    g.grupo = numero;
    g.platos = std::move(platos);
    return g;
}

// The menu of the day (2, 206) with starters in group 0 and mains in group 1; another combo
// (9, 900) holds the salad too.
class GuardaCombosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before any insert runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Dish 1.101 stands in both groups of the menu and again in combo 900. That lets a test
        // see a change reach both groups and stop at the combo's edge. The groups also differ in
        // colours, 10 and 0 against 4 and 15, so a row moved to the wrong group shows.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) VALUES "
            "(2, 206, 'Menú del día', 0), (9, 900, 'Combo', 0), (1, 101, 'Ensalada', 0), "
            "(1, 105, 'Gazpacho', 0), (2, 203, 'Pollo', 0);"
            "INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo, OrdenComanda) "
            "VALUES (2, 206, 0, 'Primeros', 1), (2, 206, 1, 'Segundos', 2);"
            "INSERT INTO Combos (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "Unidades, FK_GRUPO, CTexto, CFondo, Automatico, CogerUnidadAuto) VALUES "
            "(2, 206, 1, 101, 'Ensalada', 0, 1, 0, 0, 10, 0, 0), "
            "(2, 206, 1, 105, 'Gazpacho', 1, 1, 0, 0, 10, 0, 0), "
            "(2, 206, 2, 203, 'Pollo', 0, 1, 1, 15, 4, 0, 0), "
            "(2, 206, 1, 101, 'Ensalada', 5, 1, 1, 15, 4, 0, 0), "
            "(9, 900, 1, 101, 'Ensalada', 0, 1, 0, 0, 10, 0, 0);"));
    }

    // "group|button|dish|caption|units|back|text|auto|units auto|max|kitchen order" by group
    // and button.
    QString combo(int categoria = 2, int producto = 206)
    {
        // Sorting by group and button makes the text the same whatever order the rows were
        // inserted in.
        auto r
            = db().query(QStringLiteral("SELECT FK_GRUPO, Orden, Categoria, Codigo, Descripcion, "
                                        "Unidades, CFondo, CTexto, Automatico, CogerUnidadAuto, "
                                        "CargaMaxPlatos, OrdenPlato FROM Combos WHERE "
                                        "IdCategoria = ? AND IdProducto = ? ORDER BY FK_GRUPO, "
                                        "Orden"),
                { categoria, producto });
        // A failed query is reported here and then reads as an empty list, so the caller's
        // comparison fails as well instead of the test stopping on a missing value.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3.%4|%5|%6|%7|%8|%9|%10|%11|%12")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toInt())
                       .arg(f.value(4).toString())
                       .arg(f.value(5).toDouble())
                       .arg(f.value(6).toInt())
                       .arg(f.value(7).toInt())
                       .arg(f.value(8).toInt())
                       .arg(f.value(9).toInt())
                       .arg(f.value(10).toInt())
                       .arg(f.value(11).toInt());
        return out.join(u" / ");
    }

    // Gives the tabs as "order|name|kitchen order" joined by " / ", for example "0|Primeros|1 /
    // 1|Segundos|2" right after SetUp.
    QString grupos()
    {
        return QString::fromStdString(
            lista(filas({ "SELECT Orden, Grupo, OrdenComanda FROM Config_Menus WHERE "
                          "IdCategoria = 2 AND IdProducto = 206 ORDER BY Orden" })));
    }
};

TEST_P(GuardaCombosTest, ASaveReplacesTheCurrentGroupWholeInButtonOrder)
{
    // The buttons are given as 9 then 0 and expected back as 0 then 9. Gazpacho carries neither
    // units nor colours, so this group also covers the stored defaults:
    // "0|0|1.105|Gazpacho|0|1|10".
    GrupoCombo conFlags
        = grupo(0, { plato(9, 2, 203, "Pollo", 2.5, 4, 15), plato(0, 1, 105, "Gazpacho") });
    conFlags.automatico = true;
    conFlags.cogerUnidadAuto = true;
    conFlags.cargaMaxPlatos = 3;
    conFlags.ordenPlato = 2;
    struct Caso
    {
        const char *nombre;
        GrupoCombo grupo;
        const char *queda;
    };
    // Each expected text lists the whole combo and not just the saved group, so a save that
    // touches the other group fails too. The flags of the first case must appear on both rows of
    // group 0 and on none of group 1.
    const Caso casos[] = {
        { "keys 0 and 9, the missing colours 1 and 10, the flags on every row", conFlags,
            "0|0|1.105|Gazpacho|0|1|10|1|1|3|2 / 0|9|2.203|Pollo|2.5|4|15|1|1|3|2 / "
            "1|0|2.203|Pollo|1|4|15|0|0|0|0 / 1|5|1.101|Ensalada|1|4|15|0|0|0|0" },
        { "an empty panel deletes the group's dishes and no other", grupo(0, {}),
            "1|0|2.203|Pollo|1|4|15|0|0|0|0 / 1|5|1.101|Ensalada|1|4|15|0|0|0|0" },
        { "one dish on two keys of group 1",
            grupo(1, { plato(3, 1, 101, "Ensalada", 1), plato(4, 1, 101, "Ensalada", 1) }),
            "0|0|1.101|Ensalada|1|10|0|0|0|0|0 / 0|1|1.105|Gazpacho|1|10|0|0|0|0|0 / "
            "1|3|1.101|Ensalada|1|1|10|0|0|0|0 / 1|4|1.101|Ensalada|1|1|10|0|0|0|0" },
    };
    const QString antes = combo();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Puts the menu's rows back, since the case before has replaced a group. Combo 900 is left
        // out of the reset on purpose: a row lost from it in one case would still be missing at
        // the check below.
        sql(QStringLiteral("DELETE FROM Combos WHERE IdCategoria = 2;"
                           "INSERT INTO Combos (IdCategoria, IdProducto, Categoria, Codigo, "
                           "Descripcion, Orden, Unidades, FK_GRUPO, CTexto, CFondo, Automatico, "
                           "CogerUnidadAuto) VALUES "
                           "(2, 206, 1, 101, 'Ensalada', 0, 1, 0, 0, 10, 0, 0), "
                           "(2, 206, 1, 105, 'Gazpacho', 1, 1, 0, 0, 10, 0, 0), "
                           "(2, 206, 2, 203, 'Pollo', 0, 1, 1, 15, 4, 0, 0), "
                           "(2, 206, 1, 101, 'Ensalada', 5, 1, 1, 15, 4, 0, 0);"));
        // The reset repeats the rows of SetUp. If the two lists drift apart, the test stops here
        // rather than blaming the save.
        ASSERT_EQ(combo(), antes);
        const platform::Status s = GuardaGrupoCombo(db(), c.grupo);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(combo(), QString::fromUtf8(c.queda));
        EXPECT_EQ(combo(9, 900), "0|0|1.101|Ensalada|1|10|0|0|0|0|0");
    }
}

TEST_P(GuardaCombosTest, ADeleteTakesTheGroupsDishesAndItsTabAndAUnitsChangeEveryRowOfTheDish)
{
    // The dish is named by category and code, with no group, so its rows at group 0 button 0 and
    // group 1 button 5 both go from 1 to 0.3, while combo 900 keeps 1.
    ASSERT_TRUE(CambiaUnidadesCombo(db(), 2, 206, 1, 101, 0.3).ok());
    EXPECT_EQ(combo(),
        "0|0|1.101|Ensalada|0.3|10|0|0|0|0|0 / 0|1|1.105|Gazpacho|1|10|0|0|0|0|0 / "
        "1|0|2.203|Pollo|1|4|15|0|0|0|0 / 1|5|1.101|Ensalada|0.3|4|15|0|0|0|0");
    EXPECT_EQ(combo(9, 900), "0|0|1.101|Ensalada|1|10|0|0|0|0|0");

    // The delete works on what the units change left, which is why the salad of group 1 is still
    // expected with 0.3 units.
    ASSERT_TRUE(BorraGrupoCombo(db(), 2, 206, 0).ok());
    EXPECT_EQ(combo(), "1|0|2.203|Pollo|1|4|15|0|0|0|0 / 1|5|1.101|Ensalada|0.3|4|15|0|0|0|0");
    // The remaining tab keeps its number 1 and isn't moved down to 0. Its dishes point to it by
    // that number.
    EXPECT_EQ(grupos(), "1|Segundos|2");
}

TEST_P(GuardaCombosTest, GroupsAreNumberedPastTheHighestAndNeverPastTheTabs)
{
    struct Caso
    {
        const char *nombre;
        const char *grupos; // Orden values the product has
        int espera; // -1: refused
    };
    // The new number is the highest plus one and gaps aren't filled: 0 and 2 give 3, not 1. Tabs
    // run from 0 to 7, so a product that has group 7 is refused even with number 3 free.
    const Caso casos[] = {
        { "the first group", "", 0 },
        { "groups 0 and 2 left", "0,2", 3 },
        { "group 7 deleted from 0 to 7", "0,1,2,3,4,5,6", 7 },
        { "group 3 deleted from 0 to 7", "0,1,2,4,5,6,7", -1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Config_Menus"));
        // SkipEmptyParts matters for the first case. Without it the empty text would give one
        // empty part, toInt would read it as 0, and the product would already have a group.
        for (const QString &n : QString::fromLatin1(c.grupos).split(u',', Qt::SkipEmptyParts))
            sql(QStringLiteral("INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo) "
                               "VALUES (2, 206, %1, 'G')")
                    .arg(n.toInt()));
        const QString antes = grupos();
        // The apostrophe would end a quoted SQL literal early, so the name has to come back from
        // the table exactly as given.
        auto r = CreaGrupoMenu(db(), 2, 206, QStringLiteral("O'Nuevo"), 4);
        if (c.espera < 0) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.code(), kSinPestanaGrupo);
            EXPECT_EQ(grupos(), antes);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.espera);
        // The tabs are listed by number and the new one is the highest, so it has to be the last
        // entry.
        EXPECT_TRUE(grupos().endsWith(QStringLiteral("%1|O'Nuevo|4").arg(c.espera)))
            << grupos().toStdString();
    }
    // Relies on the last case: its refused creation left groups 0 to 7 less 3, so group 0 is there
    // to be renamed. An empty name is accepted and stored as empty.
    ASSERT_TRUE(RenombraGrupoMenu(db(), 2, 206, 0, QString()).ok());
    EXPECT_TRUE(grupos().startsWith(QStringLiteral("0||0"))) << grupos().toStdString();
}

TEST_P(GuardaCombosTest, AFailureOrAMissingProductLeavesTheGroupsAsTheyWere)
{
    const QString antes = combo();
    const QString gruposAntes = grupos();
    struct Caso
    {
        const char *nombre;
        const char *evento;
        const char *tabla;
        // The write is kept as a call and made later in the loop, once the refusal is in place.
        std::function<platform::Status()> escribe;
        QString codigo; // empty: the injected failure
    };
    const Caso casos[] = {
        { "an insert mid-save", "INSERT", "Combos",
            [&] {
                return GuardaGrupoCombo(
                    db(), grupo(0, { plato(0, 2, 203, "Pollo"), plato(9, 1, 105, "Gazpacho") }));
            },
            QString() },
        { "the tab of a deleted group", "DELETE", "Config_Menus",
            [&] { return BorraGrupoCombo(db(), 2, 206, 1); }, QString() },
        { "a rename", "UPDATE", "Config_Menus",
            [&] { return RenombraGrupoMenu(db(), 2, 206, 1, QStringLiteral("Carnes")); },
            QString() },
        { "a units change", "UPDATE", "Combos",
            [&] { return CambiaUnidadesCombo(db(), 2, 206, 1, 101, 2); }, QString() },
        { "a save without product", nullptr, nullptr,
            [&] {
                // The builder always fills in product 206, so both keys are set back to zero to
                // get a group without product.
                GrupoCombo g = grupo(0, { plato(0, 1, 105, "Gazpacho") });
                g.idCategoria = 0;
                g.idProducto = 0;
                return GuardaGrupoCombo(db(), g);
            },
            kSinProductoCombo },
        { "a new group without product", nullptr, nullptr,
            [&] {
                // CreaGrupoMenu returns a number or a failure; failureOf turns that into the plain
                // Status the other cases return.
                return platform::Status::failureOf(
                    CreaGrupoMenu(db(), 0, 0, QStringLiteral("X"), 0));
            },
            kSinProductoCombo },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The last two cases have no event: nothing is refused by the database, and the functions
        // themselves must turn down the missing product.
        if (c.evento)
            rehusa(c.evento, QString::fromLatin1(c.tabla), {}, QStringLiteral("prueba"));
        const platform::Status s = c.escribe();
        // Lifted straight after the write, before any check, so the refusal can't reach the next
        // case.
        dejaDeRehusar();
        EXPECT_FALSE(s.ok());
        // An injected failure is known by its text "prueba", which must come through in the error;
        // a refusal by the function is known by its code.
        if (c.codigo.isEmpty())
            EXPECT_TRUE(s.error().contains(u"prueba")) << s.error().toStdString();
        else
            EXPECT_EQ(s.code(), c.codigo);
        EXPECT_EQ(combo(), antes);
        EXPECT_EQ(grupos(), gruposAntes);
        // combo() and grupos() read product 206 alone and would miss rows written under product 0,
        // so those are counted separately.
        EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM Combos WHERE IdCategoria = 0",
                      "SELECT COUNT(*) FROM Config_Menus WHERE IdCategoria = 0" })),
            "0 / 0");
    }
}

TEST_P(GuardaCombosTest, TwoTerminalsSavingOneGroupRaceToOneWholeSet)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    platform::Status suya;
    {
        // The transaction spans the first save, so the second terminal starts while those three
        // dishes are still uncommitted.
        Transaction t(*primera);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(GuardaGrupoCombo(*primera,
            grupo(0,
                { plato(0, 2, 203, "Pollo"), plato(1, 2, 203, "Pollo"),
                    plato(2, 2, 203, "Pollo") }))
                        .ok());
        std::thread terminal = otroTerminal([&](Db &segunda) {
            suya = GuardaGrupoCombo(segunda, grupo(0, { plato(1, 1, 105, "Gazpacho") }));
        });
        // The commit has to come before the join. If the second save is waiting for the first
        // one's locks, joining first would wait for a thread that can't go on until this commit.
        ASSERT_TRUE(t.commit().ok());
        terminal.join();
    }
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    // The later save wins whole: buttons 0 and 2 of the first terminal are gone and button 1 holds
    // Gazpacho, not Pollo. Group 1 is as SetUp left it.
    EXPECT_EQ(combo(),
        "0|1|1.105|Gazpacho|0|1|10|0|0|0|0 / 1|0|2.203|Pollo|1|4|15|0|0|0|0 / "
        "1|5|1.101|Ensalada|1|4|15|0|0|0|0");
}

// GoogleTest runs the TEST_P bodies above only for a suite that is instantiated.
KUZ_INSTANTIATE_DB_TEST(GuardaCombosTest);

TEST(NumerosCombo, UnitsAndKitchenOrdersTakeACommaOrAPointAndEmptyAsZero)
{
    struct Caso
    {
        const char *texto;
        std::optional<double> numero;
        std::optional<int> entero;
    };
    // An empty optional means the text is refused, which is different from zero: "" gives 0 while
    // "dos" gives nothing. " 2,5 " is a number but no integer, and "1,2,3" is neither, as it has
    // two commas.
    const Caso casos[] = {
        { "", 0.0, 0 },
        { " 2,5 ", 2.5, std::nullopt },
        { "0.1", 0.1, std::nullopt },
        { "3", 3.0, 3 },
        { "dos", std::nullopt, std::nullopt },
        { "1,2,3", std::nullopt, std::nullopt },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // The comparison is exact, so "0.1" must parse to the same double as the literal 0.1.
        EXPECT_EQ(NumeroCombo(QString::fromUtf8(c.texto)), c.numero);
        EXPECT_EQ(EnteroCombo(QString::fromUtf8(c.texto)), c.entero);
    }
}

} // namespace guarda_combos_tests
