// The panel maintenance's writes: one page of a panel replaced and no other, a panel deleted
// with its pages and sub-panel rows, a main panel's order; each in one transaction, so a failure
// after the delete leaves what was stored, and two terminals saving one page leave one save.
#include "platform/db/Db.h"
#include "sales/panel/PanelStore.h"
#include "support/DbFixture.h"
#include "support/ProcesoHijo.h"
#include "support/Textos.h"

#include <QTemporaryDir>

#include <thread>

#include <unistd.h>

namespace guarda_panel_tests {

using namespace kuz;
using namespace kuz::sales::panel;
using platform::Db;
using platform::Status;
using platform::Transaction;
using test::lista;

// The restaurant (1) has the main panel 6 "Vinos" with a button on page 0 and on the pages of
// its sub-panels 1 and 2 (the sub-panels 61 and 62), a button on the last page (8), and the
// main panel 7 with one button. The bar (2) has its own panel 6.
class GuardaPanelTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base returns only from the base's own function, so its
        // outcome has to be asked before any row is inserted.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows keep the rule that IdCodigoBoton is nSubPanel * 40 + PosOriginal: 119 is page
        // 2, position 39 (80 + 39), and 359 is page 8, position 39 (320 + 39). The codes under
        // panel 6 therefore show which page a button is on. Panels 61 and 62 hold no button of
        // their own; their pages are stored under the parent's code 6.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');"
            "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, EsGrupo, "
            "Grupo) VALUES (1, 6, 6, 'Vinos', 0, 0), (1, 7, 7, 'Cafés', 0, 0), "
            "(1, 61, 1, 'Tintos', 1, 6), (1, 62, 2, 'Blancos', 1, 6), (2, 6, 1, 'Bar', 0, 0);"
            "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, IdCodigoPestanaPadre, "
            "IdCodigoSubPestana, Orden, Grupo) VALUES (1, 61, 6, 1, 1, 6), (1, 62, 6, 2, 2, 6);"
            "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
            "IdProducto, nSubPanel, PosOriginal) VALUES (1, 6, 5, 3, 301, 0, 0), "
            "(1, 6, 41, 3, 311, 1, 1), (1, 6, 80, 3, 321, 2, 0), (1, 6, 119, 3, 322, 2, 39), "
            "(1, 6, 359, 3, 381, 8, 39), (1, 7, 0, 4, 401, 0, 0), (2, 6, 0, 5, 501, 0, 0);"));
    }

    // Department 1's buttons as "panel|code|family|product|nSubPanel|PosOriginal".
    std::string botones()
    {
        // Ordered by panel and code, so that two reads of the same rows give the same string and
        // can be compared whole.
        return lista(filas({ "SELECT IdCodigoPestana, IdCodigoBoton, IdCategoria, IdProducto, "
                             "nSubPanel, PosOriginal FROM Botones WHERE IdDepartamento = 1 "
                             "ORDER BY IdCodigoPestana, IdCodigoBoton" }));
    }
    // The store of both departments, panels, sub-panel rows and buttons.
    std::string todo()
    {
        // The three results follow one another in one string: panels with their order, then
        // sub-panel rows, then buttons. A change in any of the three tables therefore breaks an
        // equality with an earlier reading.
        return lista(filas({ "SELECT IdDepartamento, IdCodigoPestana, Orden FROM Pestanas ORDER "
                             "BY IdDepartamento, IdCodigoPestana",
            "SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana FROM SubPestanas "
            "ORDER BY IdDepartamento, IdCodigoPestana",
            "SELECT IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdProducto FROM "
            "Botones ORDER BY IdDepartamento, IdCodigoPestana, IdCodigoBoton" }));
    }
};

TEST_P(GuardaPanelTest, ASaveReplacesItsPageOnlyAtThePagesCodes)
{
    // Panel 6's buttons outside page 0, in code order. A save of page 0 has to leave these four as
    // they are.
    const std::string otras6 = "6|41|3|311|1|1 / 6|80|3|321|2|0 / 6|119|3|322|2|39 / "
                               "6|359|3|381|8|39";
    struct Caso
    {
        const char *nombre;
        int panel, numero;
        // Each button is position on the page, family and product: { 7, 2, 202 } on page 0 is
        // expected back as "6|7|2|202|0|0".
        std::vector<BotonPagina> botones;
        std::string queda;
    };
    // The position is shifted by 40 for each page: position 1 on page 5 gives 5 * 40 + 1 = 201,
    // stored with nSubPanel 5 and PosOriginal 1. In the page 8 case the substr cuts the last row,
    // code 359, off otras6, because an empty list still deletes the page's old buttons.
    const Caso casos[] = {
        { "a main panel's positions 3 and 7 are codes 3 and 7", 6, 0,
            { { 3, 1, 101 }, { 7, 2, 202 } },
            "6|3|1|101|0|0 / 6|7|2|202|0|0 / " + otras6 + " / 7|0|4|401|0|0" },
        { "an empty main page keeps no button", 6, 0, {}, otras6 + " / 7|0|4|401|0|0" },
        { "sub-panel 1 at 40 to 79", 6, 1, { { 0, 1, 101 } },
            "6|5|3|301|0|0 / 6|40|1|101|1|0 / 6|80|3|321|2|0 / 6|119|3|322|2|39 / "
            "6|359|3|381|8|39 / 7|0|4|401|0|0" },
        { "sub-panel 2, positions 0 and 39, are codes 80 and 119", 6, 2,
            { { 0, 1, 101 }, { 39, 2, 202 } },
            "6|5|3|301|0|0 / 6|41|3|311|1|1 / 6|80|1|101|2|0 / 6|119|2|202|2|39 / "
            "6|359|3|381|8|39 / 7|0|4|401|0|0" },
        { "sub-panel 5 at 200 to 239", 6, 5, { { 1, 1, 101 } },
            "6|5|3|301|0|0 / 6|41|3|311|1|1 / 6|80|3|321|2|0 / 6|119|3|322|2|39 / "
            "6|201|1|101|5|1 / 6|359|3|381|8|39 / 7|0|4|401|0|0" },
        { "sub-panel 8, the last page, emptied", 6, 8, {},
            "6|5|3|301|0|0 / " + otras6.substr(0, otras6.rfind(" / ")) + " / 7|0|4|401|0|0" },
        { "a panel with no button yet", 62, 0, { { 2, 1, 101 } },
            "6|5|3|301|0|0 / " + otras6 + " / 7|0|4|401|0|0 / 62|2|1|101|0|0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The save runs inside this outer transaction and is rolled back at the end of the round,
        // so each case starts from the fixture's rows and the expected strings don't depend on the
        // order of the cases.
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        const Status s = GuardaPaginaPanel(db(), 1, c.panel, c.numero, c.botones);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(botones(), c.queda);
        // The bar has a panel 6 too, so a delete that left the department out of its condition
        // would show here.
        EXPECT_EQ(
            lista(filas({ "SELECT IdCodigoBoton FROM Botones WHERE IdDepartamento = 2" })), "0");
        t.rollback();
    }
}

TEST_P(GuardaPanelTest, APageNumberWithoutAPageIsRefusedAndNothingWritten)
{
    const std::string antes = todo();
    for (int numero : { 9, 12, -1 }) {
        SCOPED_TRACE(numero);
        const Status s = GuardaPaginaPanel(db(), 1, 6, numero, { { 0, 1, 101 } });
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(QStringLiteral("del 1 al 8"))) << s.error().toStdString();
        EXPECT_EQ(todo(), antes);
    }
}

TEST_P(GuardaPanelTest, AFailureAfterTheDeleteLeavesEverythingAsStored)
{
    const std::string antes = todo();
    // Passed as the step that runs after the delete. It fails with a real database error on the
    // same connection the save is using. If the statement ever succeeded, the save would go
    // through and the checks below would fail.
    auto falla = [this]() -> Status {
        const auto r = db().exec(QStringLiteral("UPDATE TablaQueNoExiste SET x = 1"));
        return r.ok() ? Status() : Status::failure(r.error());
    };
    struct Caso
    {
        const char *nombre;
        // The lambdas hold falla by reference, which is valid because the cases are run within
        // this same function.
        std::function<Status()> escribe;
        const char *evento = nullptr; // a trigger refusing the write instead
        const char *tabla = nullptr;
    };
    const Caso casos[] = {
        { "a page save, right after the delete",
            [&] {
                return GuardaPaginaPanel(db(), 1, 6, 2, { { 0, 1, 101 } }, falla);
            } },
        { "a page save, its second row refused",
            [&] {
                // The trigger refuses only product 102, so the first row, product 101, is already
                // inserted when the second fails. Both that insert and the delete before it have
                // to be undone.
                return GuardaPaginaPanel(db(), 1, 6, 0, { { 0, 1, 101 }, { 1, 1, 102 } });
            },
            "INSERT", "Botones" },
        { "a delete, right after the buttons", [&] { return EliminaPanel(db(), 1, 6, falla); } },
        { "a delete, its panel row refused", [&] { return EliminaPanel(db(), 1, 61); }, "DELETE",
            "Pestanas" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The condition on NEW is for the INSERT case only, since a deleted row has no NEW values.
        if (c.evento)
            rehusa(c.evento, QString::fromLatin1(c.tabla),
                QString::fromLatin1(c.evento[0] == 'I' ? "NEW.IdProducto = 102" : ""));
        const Status s = c.escribe();
        // Taken off before the next round, which would otherwise run with this case's trigger
        // still refusing.
        dejaDeRehusar();
        EXPECT_FALSE(s.ok());
        // No outer transaction is opened here, so the store's own must be closed on failure; left
        // open, it would swallow the next case's writes.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(todo(), antes);
    }
}

TEST_P(GuardaPanelTest, DeletingAPanelTakesItsPagesAndItsOwnSubPanelRow)
{
    struct Caso
    {
        const char *nombre;
        int panel;
        std::string queda;
    };
    // Deleting 6 removes buttons 5, 41, 80, 119 and 359 together, while the panel and sub-panel
    // rows of 61 and 62 remain. Deleting 62 removes its rows in both tables, but buttons 80 and
    // 119 stay because they carry the parent's code 6.
    const Caso casos[] = {
        { "a main panel: all nine pages go, its sub-panels stay without pages", 6,
            "1|7|7 / 1|61|1 / 1|62|2 / 2|6|1 / 1|61|1 / 1|62|2 / 1|7|0|401 / 2|6|0|501" },
        { "a sub-panel: its rows go, its page under the parent stays", 62,
            "1|6|6 / 1|7|7 / 1|61|1 / 2|6|1 / 1|61|1 / 1|6|5|301 / 1|6|41|311 / 1|6|80|321 / "
            "1|6|119|322 / 1|6|359|381 / 1|7|0|401 / 2|6|0|501" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        const Status s = EliminaPanel(db(), 1, c.panel);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(todo(), c.queda);
        t.rollback();
    }
}

TEST_P(GuardaPanelTest, OnlyAMainPanelTakesAnOrder)
{
    struct Caso
    {
        const char *nombre;
        int panel, orden;
        bool ok;
        const char *ordenes; // department 1's panels "code|order"
    };
    // A code without a row must give a failure, not a success that updated nothing. The refused
    // cases expect every order as the fixture set it.
    const Caso casos[] = {
        { "a main panel", 7, 3, true, "6|6 / 7|3 / 61|1 / 62|2" },
        { "a sub-panel is refused", 61, 9, false, "6|6 / 7|7 / 61|1 / 62|2" },
        { "a code without a panel is refused", 8, 9, false, "6|6 / 7|7 / 61|1 / 62|2" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        const Status s = OrdenaPanel(db(), 1, c.panel, c.orden);
        EXPECT_EQ(s.ok(), c.ok) << s.error().toStdString();
        EXPECT_EQ(lista(filas({ "SELECT IdCodigoPestana, Orden FROM Pestanas WHERE "
                                "IdDepartamento = 1 ORDER BY IdCodigoPestana" })),
            c.ordenes);
        EXPECT_EQ(lista(filas({ "SELECT Orden FROM Pestanas WHERE IdDepartamento = 2" })), "1");
        t.rollback();
    }
}

TEST_P(GuardaPanelTest, TwoSavesOfOnePageEndEqualToOneSave)
{
    // Positions 0 and 39 are both ends of a page; on page 2 the three become codes 80, 87 and 119.
    const std::vector<BotonPagina> pagina { { 0, 1, 101 }, { 7, 1, 107 }, { 39, 2, 202 } };
    for (int numero : { 0, 2 }) {
        SCOPED_TRACE(numero);
        std::string unaVez;
        {
            // What a single save leaves is read before the block ends without a commit. It is
            // taken anew for each page, because the second round starts from the page 0 committed
            // by the first.
            Transaction t(db());
            ASSERT_TRUE(GuardaPaginaPanel(db(), 1, 6, numero, pagina).ok());
            unaVez = botones();
        }

        auto primera = secondConnection();
        ASSERT_TRUE(primera);
        // Starts as a failure, so a second terminal that never got to save is noticed below.
        Status suya = Status::failure(QStringLiteral("sin guardar"));
        {
            Transaction t(*primera);
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            const Status mia = GuardaPaginaPanel(*primera, 1, 6, numero, pagina);
            ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
            // The second save starts while the first is written but not yet committed, so the two
            // compete for the same page.
            std::thread terminal = otroTerminal(
                [&](Db &segunda) { suya = GuardaPaginaPanel(segunda, 1, 6, numero, pagina); });
            ASSERT_TRUE(t.commit().ok());
            // The thread writes suya through a reference, so it may be read only after the join.
            terminal.join();
        }
        ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
        EXPECT_EQ(botones(), unaVez);
    }
}

TEST_P(GuardaPanelTest, ALockHeldBeyondTheWaitIsToldAndWritesNothing)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    platform::ConnectionSettings corta = database().settings();
    // Only this connection waits so briefly. The lock's holder is on this same thread and commits
    // after the loop, so the refused calls can end only by running out of time.
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    Transaction t(*primera);
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    ASSERT_TRUE(GuardaPaginaPanel(*primera, 1, 6, 0, { { 1, 1, 101 } }).ok());
    // Both calls are made while the list is built, before the first check, and both while the
    // first connection's transaction is still open.
    for (const Status &s :
        { GuardaPaginaPanel(segunda, 1, 6, 0, { { 2, 2, 202 } }), EliminaPanel(segunda, 1, 6) }) {
        EXPECT_FALSE(s.ok());
        // The user gets the text for a busy store, the same for the save and for the delete.
        EXPECT_EQ(s.error(), platform::DbError::userText(platform::DbErrorKind::Busy));
    }
    ASSERT_TRUE(t.commit().ok());
    // Page 0 holds only the first terminal's product 101 at position 1: the fixture's button 5 was
    // replaced, and the refused 202 never arrived.
    EXPECT_EQ(botones(),
        "6|1|1|101|0|0 / 6|41|3|311|1|1 / 6|80|3|321|2|0 / 6|119|3|322|2|39 / 6|359|3|381|8|39 / "
        "7|0|4|401|0|0");
}

// A terminal saving page 0 of the restaurant's panel 6, stopped for good once the page's old
// buttons are deleted inside its transaction.
TEST(GuardaPanelKillHijo, Entrada)
{
    // This is an ordinary test to the runner, so it does nothing unless the parent has set the
    // variable.
    if (qEnvironmentVariableIsEmpty("KUZ_PANEL_HIJO"))
        return;
    Db db;
    const auto st = db.open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const Status s = GuardaPaginaPanel(db, 1, 6, 0, { { 3, 1, 101 }, { 7, 2, 202 } }, [] {
        // Told from inside the save, so the parent kills only once the delete has been made and
        // its transaction is still open.
        test::avisaPadre('g');
        // pause() returns after a handled signal, hence the loop. The return after it is never
        // reached, but gives the lambda the Status result the save's step needs.
        for (;;)
            pause();
        return Status();
    });
    FAIL() << "the save ended while it was to be killed: " << s.error().toStdString();
}

// kill -9 inside a page save: on restart the store is whole as before, and the panel takes the
// next save at once.
TEST_P(GuardaPanelTest, AKillDuringAPageSaveLeavesTheStoreAsItWas)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const std::string antes = todo();
    test::VariablesHijo v = test::variablesConexion(database().settings());
    v.emplaceBack(QByteArray("KUZ_PANEL_HIJO"), QByteArray("1"));
    {
        // The filter makes the child run only the entry test above, with the connection and the
        // marker variable passed in its environment.
        test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=GuardaPanelKillHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            v, carpeta.filePath(QStringLiteral("hijo")));
        ASSERT_TRUE(hijo.iniciado());
        // Waits up to 30 seconds for the letter; anything else means the child never reached the
        // point after the delete.
        ASSERT_EQ(hijo.esperaAviso(30000), 'g');
        hijo.mata();
    }
    EXPECT_EQ(todo(), antes);
    // Saving the same page straight away would be refused if the killed process's lock were still
    // held.
    ASSERT_TRUE(GuardaPaginaPanel(db(), 1, 6, 0, { { 3, 1, 101 } }).ok());
    EXPECT_EQ(botones(),
        "6|3|1|101|0|0 / 6|41|3|311|1|1 / 6|80|3|321|2|0 / 6|119|3|322|2|39 / 6|359|3|381|8|39 / "
        "7|0|4|401|0|0");
}

// TEST_P cases run only once instantiated. The child's entry is a plain TEST, which is why the
// filter can name it without a prefix or parameter.
KUZ_INSTANTIATE_DB_TEST(GuardaPanelTest);

} // namespace guarda_panel_tests
