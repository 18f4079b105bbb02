/*
 * Tests the storage of sub-panels against a database: how a sub-panel gets its number from 1 to 8
 * under a parent, how saving a panel header keeps Pestanas and SubPestanas in step, and how
 * lookups, row edits and lock waits behave. The fixture plants rows with raw SQL, the tests call
 * the store functions, and the results are read back as fields joined with '|', where a Null shows
 * as Null and an empty text as nothing. Numbering depends on the rows already stored, so the order
 * of inserts and saves within a test decides the expected numbers.
 */
#include "platform/db/Db.h"
#include "sales/panel/PanelStoreSub.h"
#include "support/DbFixture.h"

#include <thread>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::sales::panel;

namespace {

class PanelStoreSub : public test::DbTest
{
protected:
    // A sub-panel row under parent `padre` of department 1, numbered `numero`.
    void subPanel(int padre, int numero, int orden = -1, int pestana = 0, int dpto = 1,
        const char *descripcion = "S")
    {
        // The parent goes into both Grupo and IdCodigoPestanaPadre, since %6 stands twice. With
        // the defaults, subPanel(5, 2) stores panel 102, number 2, Orden 2. Etiqueta and the
        // colours are left out and read back as Null, while EsGrupo, also left out, reads back as
        // 1.
        sql(QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                           "IdCodigoSubPestana, Descripcion, Orden, Grupo, IdCodigoPestanaPadre) "
                           "VALUES (%1, %2, %3, '%4', %5, %6, %6)")
                .arg(dpto)
                .arg(pestana ? pestana : 100 + numero)
                .arg(numero)
                .arg(QLatin1String(descripcion))
                .arg(orden < 0 ? numero : orden)
                .arg(padre));
    }

    QStringList subPaneles()
    {
        return filas({ "SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, Descripcion, "
                       "Orden, Etiqueta, CFondo, CTexto, EsGrupo, Grupo, IdCodigoPestanaPadre "
                       "FROM SubPestanas ORDER BY IdDepartamento, IdCodigoPestanaPadre, "
                       "IdCodigoSubPestana" });
    }

    QStringList pestanas()
    {
        return filas({ "SELECT IdDepartamento, IdCodigoPestana, Orden, Descripcion, Etiqueta, "
                       "cFondo, cTexto, EsGrupo, Grupo FROM Pestanas "
                       "ORDER BY IdDepartamento, IdCodigoPestana" });
    }

    static CabeceraPanel nuevoSubPanel(const QString &codigo, const QString &padre)
    {
        // nuevo keeps its default, which creates a panel; a change has to set it to false. orden
        // copies the panel code, so it differs from the sub-panel number and shows which of the
        // two ended up in a column.
        CabeceraPanel c;
        c.departamento = QStringLiteral("1");
        c.codigo = codigo;
        c.orden = codigo;
        c.descripcion = QStringLiteral("Sub ") + codigo;
        c.fondo = 4;
        c.texto = 14;
        c.esGrupo = true;
        c.padre = padre;
        return c;
    }
};

TEST_P(PanelStoreSub, ANewSubPanelTakesTheLowestFreeNumberUnderItsParent)
{
    struct Caso
    {
        const char *nombre;
        std::vector<int> existentes;
        int esperado; // 0: refused
    };
    const Caso casos[] = {
        { "none", {}, 1 },
        { "1 and 2", { 1, 2 }, 3 },
        { "1 and 3", { 1, 3 }, 2 },
        { "1 to 8", { 1, 2, 3, 4, 5, 6, 7, 8 }, 0 },
    };
    int padre = 10;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh parent per case, 11 to 14, keeps the rows of earlier cases out of the numbering.
        ++padre;
        for (int n : c.existentes)
            subPanel(padre, n);
        // Another parent's and another department's numbers do not count.
        subPanel(padre + 100, 1);
        // Department 2 has its own number 1 under the same parent code; if it counted, the case
        // without rows would give 2 instead of 1.
        subPanel(padre, 1, 1, 300 + padre, 2);

        Transaction tx(db());
        const auto r
            = AltaSubPestana(db(), 1, 500 + padre, QStringLiteral("Nuevo"), 3, 12, true, padre);
        if (c.esperado == 0) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.code(), QLatin1String(kSinSubPanelLibre));
            EXPECT_EQ(r.error(),
                QStringLiteral("El panel %1 ya tiene los 8 subpaneles que "
                               "admite...")
                    .arg(padre));
        } else {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(*r, c.esperado);
        }
        // The commit has to succeed after a refusal too: a full parent is an ordinary answer that
        // leaves the transaction usable.
        ASSERT_TRUE(tx.commit().ok());
        const QStringList nuevo = filas({ qPrintable(
            QStringLiteral("SELECT IdCodigoSubPestana, Descripcion, Orden, Etiqueta, CFondo, "
                           "CTexto, EsGrupo, Grupo, IdCodigoPestanaPadre FROM SubPestanas "
                           "WHERE IdCodigoPestana = %1")
                .arg(500 + padre)) });
        // The number is also stored as Orden, and the label is an empty text, not Null. With 1 and
        // 3 taken under parent 13 the row reads 2|Nuevo|2||3|12|1|13|13.
        if (c.esperado == 0)
            EXPECT_TRUE(nuevo.isEmpty());
        else
            EXPECT_EQ(nuevo,
                QStringList {
                    QStringLiteral("%1|Nuevo|%1||3|12|1|%2|%2").arg(c.esperado).arg(padre) });
    }
}

TEST_P(PanelStoreSub, TwoTerminalsAddingUnderOneParentGetDistinctNumbers)
{
    subPanel(6, 1);
    subPanel(6, 2);
    Status otra;
    {
        // Number 3 is taken here but not yet committed when the other terminal starts. Its save
        // must not pick 3 too, whether it waits for this transaction or runs after the commit.
        Transaction tx(db());
        ASSERT_TRUE(tx.active());
        const auto mia = AltaSubPestana(db(), 1, 71, QStringLiteral("Mía"), 15, 0, true, 6);
        ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
        EXPECT_EQ(*mia, 3);
        std::thread t = otroTerminal([&](Db &segunda) {
            CabeceraPanel c = nuevoSubPanel(QStringLiteral("72"), QStringLiteral("6"));
            otra = guardaCabeceraPanel(segunda, c);
        });
        // Commit comes before join: joining first could leave both sides waiting, the other for
        // the lock and this one for the thread.
        ASSERT_TRUE(tx.commit().ok());
        t.join();
    }
    EXPECT_TRUE(otra.ok()) << otra.error().toStdString();
    // Panel 72 asked for order 72 in its header, yet its sub-panel row has Orden 4, the number it
    // was given.
    EXPECT_EQ(filas({ "SELECT IdCodigoPestana, IdCodigoSubPestana, Orden FROM SubPestanas "
                      "WHERE IdCodigoPestanaPadre = 6 ORDER BY IdCodigoSubPestana" }),
        (QStringList { "101|1|1", "102|2|2", "71|3|3", "72|4|4" }));
}

TEST_P(PanelStoreSub, TheHeaderSaveWritesThePanelAndItsSubPanelRow)
{
    subPanel(5, 1);
    subPanel(5, 2);
    // A new sub-panel under parent 5, which has two: number 3.
    CabeceraPanel sub = nuevoSubPanel(QStringLiteral("20"), QStringLiteral("5"));
    sub.orden = QStringLiteral("7");
    // Line breaks are dropped with no space in their place, so both tables get "Vinosde la casa".
    sub.descripcion = QStringLiteral("Vinos\r\nde la casa\r\n");
    ASSERT_TRUE(guardaCabeceraPanel(db(), sub).ok());
    // A main panel: no sub-panel row, its Grupo the hidden parent box as it stands.
    CabeceraPanel principal;
    principal.departamento = QStringLiteral("1");
    principal.codigo = QStringLiteral("21");
    principal.orden = QStringLiteral("21");
    principal.descripcion = QStringLiteral("Bebidas");
    principal.padre = QStringLiteral("0");
    ASSERT_TRUE(guardaCabeceraPanel(db(), principal).ok());

    EXPECT_EQ(pestanas(),
        (QStringList { "1|20|7|Vinosde la casa|Vinosde la casa|4|14|1|5",
            "1|21|21|Bebidas|Bebidas|15|0|0|0" }));
    // The label is the description between two line feeds (the rows above come trimmed).
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Etiqueta FROM Pestanas WHERE IdCodigoPestana = "
                                         "20"))
                  .valueOr({})
                  .toString(),
        QStringLiteral("\nVinosde la casa\n"));
    // The header's order 7 went to the panel row alone; here Orden is the number, 3. The saved row
    // has an empty Etiqueta where the planted ones have Null.
    EXPECT_EQ(subPaneles(),
        (QStringList { "1|101|1|S|1|Null|Null|Null|1|5|5", "1|102|2|S|2|Null|Null|Null|1|5|5",
            "1|20|3|Vinosde la casa|3||4|14|1|5|5" }));
}

TEST_P(PanelStoreSub, AChangeRewritesThePanelAndRenamesOnlyItsOwnSubPanelRows)
{
    sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                       "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) VALUES "
                       "(1, 8, 8, 'Bebidas', 'x', 1, 2, 0, 0), "
                       "(2, 8, 8, 'Bebidas', 'x', 1, 2, 0, 0)"));
    // Three rows share the description Bebidas, so a rename that matched on the old text alone
    // would also reach the other department and the other panel.
    subPanel(3, 1, 1, 8, 1, "Bebidas");
    subPanel(3, 1, 1, 8, 2, "Bebidas"); // another department's
    subPanel(3, 2, 2, 9, 1, "Bebidas"); // another panel's

    CabeceraPanel c;
    c.nuevo = false;
    c.departamento = QStringLiteral("1");
    c.codigo = QStringLiteral("8");
    c.orden = QStringLiteral("4");
    c.descripcion = QStringLiteral("Refrescos");
    c.descripcionAnterior = QStringLiteral("Bebidas");
    c.fondo = 11;
    c.texto = 0;
    // Ticking the sub-panel mark here changes only the panel row.
    c.esGrupo = true;
    c.padre = QStringLiteral("3");
    ASSERT_TRUE(guardaCabeceraPanel(db(), c).ok());

    EXPECT_EQ(pestanas(),
        (QStringList { "1|8|4|Refrescos|Refrescos|11|0|1|3", "2|8|8|Bebidas|x|1|2|0|0" }));
    EXPECT_EQ(filas({ "SELECT IdDepartamento, IdCodigoPestana, Descripcion FROM SubPestanas "
                      "ORDER BY IdDepartamento, IdCodigoPestana" }),
        (QStringList { "1|8|Refrescos", "1|9|Bebidas", "2|8|Bebidas" }));
}

TEST_P(PanelStoreSub, ASaveThatFailsLeavesNothingStored)
{
    subPanel(5, 1);
    const QStringList antes = subPaneles();
    struct Caso
    {
        const char *nombre;
        CabeceraPanel cabecera;
        bool falloTrasPestana;
    };
    CabeceraPanel sinOrden = nuevoSubPanel(QStringLiteral("30"), QStringLiteral("5"));
    sinOrden.orden.clear();
    CabeceraPanel sinDepartamento = nuevoSubPanel(QStringLiteral("31"), QStringLiteral("5"));
    sinDepartamento.departamento.clear();
    // 40000 is above 32767, the largest signed 16-bit value.
    CabeceraPanel padreGrande = nuevoSubPanel(QStringLiteral("32"), QStringLiteral("40000"));
    const Caso casos[] = {
        { "empty order", sinOrden, false },
        { "no department", sinDepartamento, false },
        { "parent beyond 16 bits", padreGrande, false },
        { "failure after the panel row", nuevoSubPanel(QStringLiteral("33"), QStringLiteral("5")),
            true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The callback runs after the panel row is written. In the first three cases it reports
        // success, so their failure has to come from the save itself; in the last it forces a
        // panel row already written to be undone.
        const Status s = guardaCabeceraPanel(db(), c.cabecera, [&]() -> Status {
            return c.falloTrasPestana ? Status::failure(QStringLiteral("prueba de fallo"))
                                      : Status();
        });
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(pestanas().isEmpty());
        EXPECT_EQ(subPaneles(), antes);
    }
    // The same panel, whole, saves afterwards.
    EXPECT_TRUE(
        guardaCabeceraPanel(db(), nuevoSubPanel(QStringLiteral("33"), QStringLiteral("5"))).ok());
}

TEST_P(PanelStoreSub, LookupsFindTheSubPanelsPage)
{
    subPanel(6, 2, 5, 40);
    subPanel(6, 4, 3, 40); // the same sub-panel twice: the lower Orden answers
    subPanel(7, 1, 1, 41);
    // A row without an order comes first, on both engines alike.
    subPanel(6, 6, 1, 42);
    sql(QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                       "IdCodigoSubPestana, Grupo, IdCodigoPestanaPadre) VALUES (1, 42, 5, 6, 6)"));
    struct Caso
    {
        int pestana;
        int padre;
        int pagina;
    };
    // Panel 42 has number 6 with Orden 1 and number 5 with a Null Orden, so 5 answers. The last
    // two pairs have no row under parent 6 and get page 1 rather than an error.
    for (const Caso c : { Caso { 40, 6, 4 }, Caso { 42, 6, 5 }, Caso { 41, 7, 1 },
             Caso { 41, 6, 1 }, Caso { 99, 6, 1 } }) {
        SCOPED_TRACE(c.pestana * 100 + c.padre);
        const auto r = DevuelveSubPestana(db(), 1, c.pestana, c.padre);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, c.pagina);
    }
    // Rows are counted, not panels: panels 40 and 42 have two each under parent 6, making 4. The
    // fallback -1 keeps a failed query apart from a count of 0.
    EXPECT_EQ(CuentaSubPestanasGrupo(db(), 1, 6).valueOr(-1), 4);
    EXPECT_EQ(CuentaSubPestanasGrupo(db(), 1, 8).valueOr(-1), 0);
    EXPECT_EQ(CuentaSubPestanasGrupo(db(), 2, 6).valueOr(-1), 0);
}

TEST_P(PanelStoreSub, TheDemosWineSubPanelsArePagesOneAndTwo)
{
    loadDemo();
    EXPECT_EQ(DevuelveSubPestana(db(), 1, 61, 6).valueOr(-1), 1);
    EXPECT_EQ(DevuelveSubPestana(db(), 1, 62, 6).valueOr(-1), 2);
    EXPECT_EQ(CuentaSubPestanasGrupo(db(), 1, 6).valueOr(-1), 2);
    // A third one under the wine tab is page 3.
    const auto r
        = guardaCabeceraPanel(db(), nuevoSubPanel(QStringLiteral("63"), QStringLiteral("6")));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(DevuelveSubPestana(db(), 1, 63, 6).valueOr(-1), 3);
}

TEST_P(PanelStoreSub, ASubPanelRowLeftWithoutItsPanelIsTheOneItsPanelSaves)
{
    loadDemo();
    // An older site's sub-panels window wrote the row alone.
    sql(QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                       "IdCodigoSubPestana, Descripcion, Orden, EsGrupo, Grupo, "
                       "IdCodigoPestanaPadre) VALUES (1, 63, 3, 'Rosados', 3, 1, 6, 6)"));
    // The panel is saved as new although its sub-panel row exists. The save has to recognise that
    // row as its own; taking the lowest free number would add a second row numbered 4.
    const auto r
        = guardaCabeceraPanel(db(), nuevoSubPanel(QStringLiteral("63"), QStringLiteral("6")));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(filas({ "SELECT IdCodigoSubPestana, IdCodigoPestanaPadre FROM SubPestanas WHERE "
                      "IdDepartamento = 1 AND IdCodigoPestana = 63" }),
        QStringList { "3|6" });
    EXPECT_EQ(CuentaSubPestanasGrupo(db(), 1, 6).valueOr(-1), 3);
}

TEST_P(PanelStoreSub, SubPanelRowWritesKeepOneNumberPerParent)
{
    subPanel(6, 1, 1, 61);
    EdicionSubPestana fila { QStringLiteral("2"), QStringLiteral("Blancos"), QStringLiteral("2"),
        QStringLiteral("6") };
    ASSERT_TRUE(altaFilaSubPestana(db(), 1, 62, fila).ok());
    // The same number again under the same parent is the duplicate key.
    const Status repetido = altaFilaSubPestana(db(), 1, 63, fila);
    // Number 2 belongs to panel 62 and this attempt is for panel 63, so the conflict lies in
    // parent and number, whatever the panel.
    ASSERT_FALSE(repetido.ok());
    // The store leaves this conflict to the database, so it shows as a unique violation on the
    // connection and not as a refusal beforehand.
    EXPECT_TRUE(db().lastError().isUniqueViolation());
    // Numbers outside 1 to 8 and orders that are not whole numbers never reach the table.
    for (const EdicionSubPestana &mal :
        { EdicionSubPestana {
              QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("6") },
            EdicionSubPestana { QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("1,5"),
                QStringLiteral("6") },
            EdicionSubPestana {
                QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("1"), QString() } })
        EXPECT_FALSE(altaFilaSubPestana(db(), 1, 64, mal).ok());

    auto leidas = subPestanas(db(), 1);
    ASSERT_TRUE(leidas.ok());
    ASSERT_EQ(leidas->size(), 2u);
    // A copy, because leidas is read again below while this has to keep the values as first read.
    const FilaSubPestana blancos = (*leidas)[1];
    EXPECT_EQ(blancos.idCodigoPestana, 62);
    // A change moves the row to another parent in both columns; its panel stays.
    ASSERT_TRUE(modificaFilaSubPestana(db(), blancos,
        { QStringLiteral("1"), QStringLiteral("Blancos y cavas"), QStringLiteral("5"),
            QStringLiteral("7") })
                    .ok());
    EXPECT_EQ(subPaneles(),
        (QStringList {
            "1|61|1|S|1|Null|Null|Null|1|6|6", "1|62|1|Blancos y cavas|5|Null|Null|Null|1|7|7" }));
    // The row as first read is gone: its change or delete now touches nothing.
    EXPECT_FALSE(modificaFilaSubPestana(db(), blancos, fila).ok());
    // A delete needs the row as it now stands, so the list is read again first.
    leidas = subPestanas(db(), 1);
    ASSERT_TRUE(eliminaFilaSubPestana(db(), (*leidas)[1]).ok());
    EXPECT_EQ(subPaneles(), (QStringList { "1|61|1|S|1|Null|Null|Null|1|6|6" }));
}

TEST_P(PanelStoreSub, ALockHeldBeyondTheWaitIsToldAndWritesNothing)
{
    sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                       "Descripcion, EsGrupo, Grupo) VALUES (1, 6, 6, 'Vinos', 0, 0)"));
    subPanel(6, 1);
    const QStringList antes = pestanas() + subPaneles();
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    // A lock wait of 200 ms on the connection under test brings the Busy outcome quickly; its
    // other settings are the fixture's.
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    {
        // Another terminal is changing panel 6 and its sub-panels.
        Transaction t(*primera);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(primera
                        ->exec(QStringLiteral("UPDATE Pestanas SET Orden = 7 WHERE "
                                              "IdCodigoPestana = 6"))
                        .ok());
        ASSERT_TRUE(primera->exec(QStringLiteral("UPDATE SubPestanas SET Orden = 7")).ok());
        CabeceraPanel cambio = nuevoSubPanel(QStringLiteral("6"), QStringLiteral("0"));
        cambio.nuevo = false;
        cambio.esGrupo = false;
        // Read on the fixture's connection, apart from the two that contend. It has to succeed
        // while the updates are uncommitted, since value() is taken without a check.
        const FilaSubPestana fila = subPestanas(db(), 1).value().front();
        // The braces run all three calls, in this order, before the loop checks the first status,
        // so each one meets the lock by itself.
        for (const Status &s : { guardaCabeceraPanel(segunda, cambio), generaPaneles(segunda, 1),
                 modificaFilaSubPestana(segunda, fila,
                     { QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("1"),
                         QStringLiteral("6") }) }) {
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(s.error(), DbError::userText(DbErrorKind::Busy));
        }
        // Undone before the comparison, so that a difference would come from the refused writes
        // and not from the other terminal's Orden 7.
        t.rollback();
    }
    EXPECT_EQ(pestanas() + subPaneles(), antes);
}

// TEST_P bodies run once their suite is instantiated; without this line none of the tests above
// would run.
KUZ_INSTANTIATE_DB_TEST(PanelStoreSub);

} // namespace
