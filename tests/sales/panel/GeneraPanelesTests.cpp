/*
 * Runs the panel generation on small catalogues inserted through SQL and compares the Pestanas,
 * SubPestanas and Botones rows with lists written out by hand. A family gets a panel even without
 * articles, its articles become that panel's buttons in order of description, and 40 or more of
 * them add group panels, two at most. Panel codes run on from family to family and skip 999. Runs
 * made to fail, and a read from a second connection, show that the old panels stay until the new
 * ones are complete. The command is driven through its question and messages.
 */
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "sales/panel/PanelStoreSub.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::sales::panel;

namespace {

// Does not load the demo data: the tests insert the families they need, so that the expected codes
// can be worked out by hand. A row from the list methods is its columns joined by bars.
class GeneraPaneles : public test::DbTest
{
protected:
    // Family `id` with `articulos` articles, described so that their order by description is
    // the reverse of their codes: article id*1000 + i is "<family> <999 - i>".
    void familia(int id, const QString &nombre, int articulos)
    {
        QString s = QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "
                                   "(%1, '%2');")
                        .arg(id)
                        .arg(nombre);
        // With 41 articles in family 1 named F, the codes run from 1000 to 1040 and the
        // descriptions from "F 999" down to "F 959", so 1040 sorts first and button k holds
        // article 1040 - k. This tells an order by description from one by code. It holds while
        // the number keeps three digits, that is up to 900 articles.
        for (int i = 0; i < articulos; ++i)
            s += QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                                "VALUES (%1, %2, '%3 %4');")
                     .arg(id)
                     .arg(id * 1000 + i)
                     .arg(nombre)
                     .arg(999 - i);
        sql(s);
    }

    void departamentos(std::initializer_list<int> ids)
    {
        for (int id : ids)
            sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                               "(%1, 'D%1')")
                    .arg(id));
    }

    QStringList pestanas()
    {
        return filas({ "SELECT IdDepartamento, IdCodigoPestana, Orden, Descripcion, Etiqueta, "
                       "cFondo, cTexto, EsGrupo, Grupo FROM Pestanas "
                       "ORDER BY IdDepartamento, IdCodigoPestana" });
    }
    QStringList subPestanas()
    {
        return filas({ "SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, Orden, "
                       "Descripcion, Etiqueta, CFondo, CTexto, EsGrupo, Grupo, "
                       "IdCodigoPestanaPadre FROM SubPestanas "
                       "ORDER BY IdDepartamento, IdCodigoSubPestana" });
    }
    // Button k of a panel as "IdProducto|nSubPanel|PosOriginal".
    QString boton(int dpto, int pestana, int k)
    {
        // The value is an optional row inside a result, so it is unwrapped twice. The text starts
        // with the family, followed by the article, nSubPanel and PosOriginal. A failed query and
        // a missing button both give "none".
        const auto r = db().first(QStringLiteral("SELECT IdCategoria, IdProducto, nSubPanel, "
                                                 "PosOriginal FROM Botones WHERE "
                                                 "IdDepartamento = ? AND IdCodigoPestana = ? "
                                                 "AND IdCodigoBoton = ?"),
            { dpto, pestana, k });
        if (!r.ok() || !r.value())
            return QStringLiteral("none");
        const QSqlRecord &f = **r;
        return QStringLiteral("%1|%2|%3|%4")
            .arg(f.value(0).toInt())
            .arg(f.value(1).toInt())
            .arg(f.value(2).toInt())
            .arg(f.value(3).toInt());
    }
    int botones(int dpto, int pestana)
    {
        // Gives -1 on a failed query, so that an error cannot pass for a panel without buttons.
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Botones WHERE IdDepartamento = ? "
                                   "AND IdCodigoPestana = ?"),
                { dpto, pestana })
            .valueOr(-1)
            .toInt();
    }
    // Everything the generation touches, to compare before and after.
    QStringList todo()
    {
        QStringList t = pestanas() + subPestanas();
        t += filas({ "SELECT IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdProducto, "
                     "nSubPanel, PosOriginal FROM Botones ORDER BY IdDepartamento, "
                     "IdCodigoPestana, IdCodigoBoton" });
        return t;
    }
};

TEST_P(GeneraPaneles, AFamilysArticlesFillItsPanelAndItsGroupPanels)
{
    struct Caso
    {
        int articulos;
        int grupos;
        // Buttons 0, 39, 40, 79, 80 and 120 of panel 1 as "family|article|nSubPanel|PosOriginal"
        // ("none" where the family has fewer articles). Article i has the (n-1-i)th code.
        std::vector<const char *> botones;
    };
    // The number of group panels is articulos / 40 rounded down and capped at 2: 41 gives 1, 85
    // gives 2 and 121 still 2. Buttons from 40 on carry in nSubPanel the code of the family's
    // panel, here 1, for the second page and the third alike. PosOriginal is 0 for the first
    // forty, runs from 0 to 39 over buttons 40 to 79 and starts again at 80, so button 120 gets
    // 40.
    const Caso casos[] = {
        { 0, 0, { "none", "none", "none", "none", "none", "none" } },
        { 40, 1, { "1|1039|0|0", "1|1000|0|0", "none", "none", "none", "none" } },
        { 41, 1, { "1|1040|0|0", "1|1001|0|0", "1|1000|1|0", "none", "none", "none" } },
        { 80, 2, { "1|1079|0|0", "1|1040|0|0", "1|1039|1|0", "1|1000|1|39", "none", "none" } },
        { 85, 2,
            { "1|1084|0|0", "1|1045|0|0", "1|1044|1|0", "1|1005|1|39", "1|1004|1|0", "none" } },
        // No third group panel: from the 121st on PosOriginal runs on past 39.
        { 121, 2,
            { "1|1120|0|0", "1|1081|0|0", "1|1080|1|0", "1|1041|1|39", "1|1040|1|0",
                "1|1000|1|40" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.articulos);
        // The cases share one database, so the families of the previous one are removed first.
        sql(QStringLiteral("DELETE FROM Productos; DELETE FROM Categorias;"));
        familia(1, QStringLiteral("F"), c.articulos);
        familia(2, QStringLiteral("G"), 5);
        // Another department's panels stay.
        sql(QStringLiteral("DELETE FROM Pestanas; INSERT INTO Pestanas (IdDepartamento, "
                           "IdCodigoPestana, Orden, Descripcion, EsGrupo, Grupo) VALUES "
                           "(2, 1, 1, 'Otro', 0, 0)"));
        const Status s = generaPaneles(db(), 1);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();

        QStringList esperado { "1|1|1|F|F|15|0|0|0" };
        QStringList subs;
        // Group panels take the codes straight after their family's panel: with 85 articles, 2 and
        // 3. Both are called "F 2". In SubPestanas that code stands in IdCodigoSubPestana, while
        // IdCodigoPestana, Orden, Grupo and the parent column hold the family's panel, 1.
        for (int g = 1; g <= c.grupos; ++g) {
            esperado << QStringLiteral("1|%1|%1|F 2|F 2|15|0|1|1").arg(1 + g);
            subs << QStringLiteral("1|1|%1|1|F 2||15|0|1|1|1").arg(1 + g);
        }
        const int siguiente = 2 + c.grupos;
        esperado << QStringLiteral("1|%1|%1|G|G|15|0|0|0").arg(siguiente);
        esperado << QStringLiteral("2|1|1|Otro|Null|Null|Null|0|0");
        EXPECT_EQ(pestanas(), esperado);
        EXPECT_EQ(subPestanas(), subs);
        EXPECT_EQ(botones(1, 1), c.articulos);
        int i = 0;
        for (int k : { 0, 39, 40, 79, 80, 120 })
            EXPECT_EQ(boton(1, 1, k), QString::fromLatin1(c.botones[size_t(i++)])) << "k " << k;
        EXPECT_EQ(boton(1, siguiente, 0), QStringLiteral("2|2004|0|0"));
        EXPECT_EQ(botones(1, siguiente), 5);
    }
}

TEST_P(GeneraPaneles, TheWorkedExample)
{
    // 85 articles give panel 1 and group panels 2 and 3, so B lands on 4 and the empty C on 5.
    familia(1, QStringLiteral("A"), 85);
    familia(2, QStringLiteral("B"), 5);
    familia(3, QStringLiteral("C"), 0);
    ASSERT_TRUE(generaPaneles(db(), 4).ok());
    EXPECT_EQ(pestanas(),
        (QStringList { "4|1|1|A|A|15|0|0|0", "4|2|2|A 2|A 2|15|0|1|1", "4|3|3|A 2|A 2|15|0|1|1",
            "4|4|4|B|B|15|0|0|0", "4|5|5|C|C|15|0|0|0" }));
    EXPECT_EQ(
        subPestanas(), (QStringList { "4|1|2|1|A 2||15|0|1|1|1", "4|1|3|1|A 2||15|0|1|1|1" }));
    // Buttons 0 to 39 stay on the panel itself and the other 45 carry nSubPanel 1. C has no
    // buttons and so gives no row in the second query.
    EXPECT_EQ(filas({ "SELECT nSubPanel, MIN(IdCodigoBoton), MAX(IdCodigoBoton), "
                      "MIN(PosOriginal), MAX(PosOriginal), COUNT(*) FROM Botones WHERE "
                      "IdCodigoPestana = 1 GROUP BY nSubPanel ORDER BY nSubPanel",
                  "SELECT IdCodigoPestana, COUNT(*) FROM Botones WHERE IdCodigoPestana <> 1 "
                  "GROUP BY IdCodigoPestana" }),
        (QStringList { "0|0|39|0|0|40", "1|40|84|0|39|45", "4|5" }));
    // The sales screen counts panel 1's extra pages by its parent column.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM SubPestanas WHERE IdCodigoPestanaPadre = 1" }),
        QStringList { "2" });
}

TEST_P(GeneraPaneles, EveryDepartmentNumbersOnFromZeroAndClearsEveryPanel)
{
    departamentos({ 1, 2 });
    familia(1, QStringLiteral("A"), 41);
    familia(2, QString(), 2); // no name: its code names it
    // The top-40 tab and a department outside the list go too.
    sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, "
                       "EsGrupo, Grupo) VALUES (1, 999, 0, 'TOP 40', 0, 0), (7, 1, 1, 'X', 0, 0);"
                       "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                       "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "
                       "(1, 999, 0, 1, 1000, 0, 0), (7, 1, 0, 1, 1000, 0, 0);"
                       "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                       "IdCodigoSubPestana, Grupo, IdCodigoPestanaPadre) VALUES (7, 2, 1, 1, 1)"));
    // Without a department the codes start at 0, not 1, and do not start again at the next
    // department: department 1 gets 0 to 2 and department 2 gets 3 to 5.
    ASSERT_TRUE(generaPaneles(db(), std::nullopt).ok());
    EXPECT_EQ(pestanas(),
        (QStringList { "1|0|0|A|A|15|0|0|0", "1|1|1|A 2|A 2|15|0|1|0", "1|2|2|2|2|15|0|0|0",
            "2|3|3|A|A|15|0|0|0", "2|4|4|A 2|A 2|15|0|1|3", "2|5|5|2|2|15|0|0|0" }));
    EXPECT_EQ(
        subPestanas(), (QStringList { "1|0|1|0|A 2||15|0|1|0|0", "2|3|4|3|A 2||15|0|1|3|3" }));
    // Panel 0's buttons past the 40th carry nSubPanel 0, as the Part has it.
    EXPECT_EQ(boton(1, 0, 40), QStringLiteral("1|1000|0|0"));
    EXPECT_EQ(boton(2, 3, 40), QStringLiteral("1|1000|3|0"));
    // 41 + 2 articles in each of two departments make 86; the buttons inserted by hand for panel
    // 999 and department 7 are gone.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Botones" }), QStringList { "86" });
}

TEST_P(GeneraPaneles, PanelCodesSkipTheTopFortyCode)
{
    // 1000 families without articles, and then the same with family 998 holding 40: the code
    // 999 falls on a family panel, then on a group panel.
    QString s;
    for (int id = 1; id <= 1000; ++id)
        s += QStringLiteral("%1(%2, 'F%2')").arg(s.isEmpty() ? "" : ",").arg(id);
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES ") + s);
    // The false pass has to come first, because the articles added for the second stay. A run
    // clears the department's earlier panels, so the two passes do not mix.
    for (bool conGrupo : { false, true }) {
        SCOPED_TRACE(conGrupo ? "group panel" : "family panel");
        if (conGrupo) {
            QString p;
            for (int i = 0; i < 40; ++i)
                p += QStringLiteral("%1(998, %2, 'A%2')").arg(p.isEmpty() ? "" : ",").arg(i);
            sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                               "VALUES ")
                + p);
        }
        ASSERT_TRUE(generaPaneles(db(), 3).ok());
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Pestanas WHERE IdCodigoPestana = 999" }),
            QStringList { "0" });
        // The range of codes shows both sides of the gap. Without articles F998 is 998 and F999
        // moves to 1000; with 40 articles F998's group panel takes 1000 and pushes F999 to 1001.
        const QStringList cerca = filas({ "SELECT IdCodigoPestana, Descripcion, EsGrupo, Grupo "
                                          "FROM Pestanas WHERE IdCodigoPestana BETWEEN 997 AND "
                                          "1003 ORDER BY IdCodigoPestana" });
        if (conGrupo)
            EXPECT_EQ(cerca,
                (QStringList { "997|F997|0|0", "998|F998|0|0", "1000|F998 2|1|998", "1001|F999|0|0",
                    "1002|F1000|0|0" }));
        else
            EXPECT_EQ(cerca,
                (QStringList {
                    "997|F997|0|0", "998|F998|0|0", "1000|F999|0|0", "1001|F1000|0|0" }));
    }
}

TEST_P(GeneraPaneles, AFailedRunLeavesTheOldPanelsAndOthersSeeOldOrNew)
{
    familia(1, QStringLiteral("A"), 45);
    familia(2, QStringLiteral("B"), 3);
    ASSERT_TRUE(generaPaneles(db(), 1).ok());
    // The panels as a person then changed them.
    sql(QStringLiteral("UPDATE Pestanas SET Descripcion = 'Propio' WHERE IdCodigoPestana = 1"));
    // The renamed panel makes the snapshot differ from what a run would produce, so equal lists
    // mean that the old rows were kept, not generated again.
    const QStringList antes = todo();
    ASSERT_FALSE(antes.isEmpty());
    familia(3, QStringLiteral("C"), 2);

    // A failure once the old panels are gone, and one halfway through the appends.
    const Status trasBorrar
        = generaPaneles(db(), 1, [] { return Status::failure(QStringLiteral("prueba de fallo")); });
    // The function passed as third argument is called once the old panels are deleted; the failure
    // it returns ends the run, and the deletion is undone.
    EXPECT_FALSE(trasBorrar.ok());
    EXPECT_EQ(todo(), antes);
    // 3001 is one of the two articles of family C, added after the snapshot, so it is the new
    // family that trips the rule.
    rehusa("INSERT", QStringLiteral("Botones"), QStringLiteral("NEW.IdProducto = 3001"));
    EXPECT_FALSE(generaPaneles(db(), 1).ok());
    EXPECT_EQ(todo(), antes);
    dejaDeRehusar();

    // Another terminal reading meanwhile sees the old panels, and the new ones after.
    auto otro = secondConnection();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 1");
    QVariant visto;
    // The count is read on the other connection while the run's changes are pending; on the run's
    // own connection it would show them. 45 articles give A one group panel, so the old count is
    // 3, and C makes it 4 afterwards.
    const Status s = generaPaneles(db(), 1, [&] {
        const auto r = otro->scalar(cuenta);
        visto = r.ok() ? *r : QVariant(QStringLiteral("error: ") + r.error());
        return Status();
    });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(visto.toString(), QStringLiteral("3")); // A, its group panel, B
    EXPECT_EQ(otro->scalar(cuenta).valueOr({}).toInt(), 4);
}

TEST_P(GeneraPaneles, TheCommandAsksAndEndsWithItsMessage)
{
    familia(1, QStringLiteral("A"), 1);
    // Refusal comes first, while department 5 has no panels: 0 must stay 0. Accepting then gives
    // the one panel of family A.
    for (bool acepta : { false, true }) {
        SCOPED_TRACE(acepta);
        QStringList dialogos;
        QList<bool> respuestas { acepta };
        test::respondeDialogos(dialogos, respuestas);
        GeneraPanelesComando(5);
        // The script works on lists local to this pass, so it is removed before they go out of
        // scope.
        Modal::script({});
        QStringList esperado { "Eliminar definición: Atención!, Se generaran todos los paneles "
                               "automáticamente, ¿Desea Continuar?" };
        if (acepta)
            esperado << "Creación de Paneles: PROCESO TERMINADO";
        EXPECT_EQ(dialogos, esperado);
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 5" }),
            QStringList { acepta ? "1" : "0" });
    }
    // A run the database refuses says why and keeps the panels it had.
    rehusa("INSERT", QStringLiteral("Botones"));
    QStringList dialogos;
    QList<bool> respuestas { true };
    test::respondeDialogos(dialogos, respuestas);
    GeneraPanelesComando(5);
    Modal::script({});
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[1].startsWith(QStringLiteral("Creación de Paneles: No se han podido "
                                                      "generar los paneles:\n")))
        << dialogos[1].toStdString();
    // The database rule's own words, never the statement.
    EXPECT_TRUE(dialogos[1].contains(QStringLiteral("prueba de fallo")));
    EXPECT_FALSE(dialogos[1].contains(QStringLiteral("INSERT"))) << dialogos[1].toStdString();
    // This is still the panel of the accepted run above.
    EXPECT_EQ(
        filas({ "SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 5" }), QStringList { "1" });
}

KUZ_INSTANTIATE_DB_TEST(GeneraPaneles);

} // namespace
