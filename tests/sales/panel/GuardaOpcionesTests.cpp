// A product's option page as its editors save it: the product's rows replaced by the page's in
// slot order, empty tags given the editor's defaults, captions cut where the editor cuts them,
// the family copy of either editor, all of it or nothing, and one page left when two terminals
// save at once. Saved templates: one per name and kind, replaced, deleted, keyed by their own
// insert, and a name two terminals save at once saved once.
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "sales/panel/GuardaOpciones.h"
#include "sales/panel/OpcionesPanel.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"

#include <QFile>
#include <QSqlRecord>

#include <functional>
#include <thread>

namespace guarda_opciones_tests {

using namespace kuz;
using namespace kuz::sales::panel;
using platform::Db;
using platform::Importe;
using platform::Transaction;
using test::lista;

// The defaults describe a plain option: no colours chosen (-1), price 0, no free description and
// 0/0 for the dish it points to. A colour of -1 is replaced on saving by the default of the page
// being saved.
BotonGuardado boton(int posicion, const char *texto, int fondo = -1, int color = -1,
    const char *precio = "0", bool libre = false, int categoria = 0, int producto = 0)
{
    BotonGuardado b;
    b.posicion = posicion;
    b.descripcion = QString::fromUtf8(texto);
    b.fondo = fondo;
    b.texto = color;
    // The price is handed over as text with a decimal point, so 0.10 never passes through a double
    // here. value() needs a text that parses, which makes a mistyped price in a case show up at
    // once.
    b.precio = Importe::fromText(QString::fromLatin1(precio)).value();
    b.descLibre = libre;
    b.categoria = categoria;
    b.producto = producto;
    return b;
}

// The page of frmAtrib for product 12 of family 3.
PaginaGuardada paginaAtrib(std::vector<BotonGuardado> botones)
{
    // The table, the empty back colour, the caption cut and the order flag stay at the struct's
    // defaults. The tests expect those to mean Atributos, back 9, the caption whole and Orden left
    // at 0.
    PaginaGuardada p;
    p.idCategoria = 3;
    p.idProducto = 12;
    p.botones = std::move(botones);
    return p;
}

// The same page as frmMenu saves it in `tabla`.
PaginaGuardada paginaMenu(TablaPagina tabla, std::vector<BotonGuardado> botones)
{
    // Starts from the other page so that both share one product, then changes what differs. An
    // empty back is stored as 1 instead of 9, captions are cut to 50 characters, and for Atributos
    // the position is written to Orden too: button 2 gives Orden 2.
    PaginaGuardada p = paginaAtrib(std::move(botones));
    p.tabla = tabla;
    p.fondoVacio = 1;
    p.corteDescripcion = 50;
    p.ordenAtributos = true;
    return p;
}

// Family 3 with products 12, 13 and the hidden 14; family 4 with product 9. Product 12 has
// options at positions 0 and 5, product 13 one at 7, product 9 one at 2 and a mixer.
class GuardaOpcionesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Without a database the base class may skip or fail, and that ends only its own SetUp;
        // the inserts must not run then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // No insert sets Compuesto, so compuestos() is expected empty until a copy of kind Menu
        // marks the family. Product 14 starts with no options, which means that whatever a test
        // finds there came from a copy.
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (3, 'Carnes'), "
            "(4, 'Vinos');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) VALUES "
            "(3, 12, 'Entrecot', 0), (3, 13, 'Solomillo', 0), (3, 14, 'Chuletón', 1), "
            "(4, 9, 'Rioja', 0);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, CFondo, CTexto, Precio, DescLibre) VALUES "
            "(3, 12, 0, 5, 501, 'Poco hecho', 4, 15, 0.10, 0), "
            "(3, 12, 5, 0, 0, 'Con foie', 14, 0, 0.20, 1), "
            "(3, 13, 7, 0, 0, 'Viejo', 2, 2, 0, 0), "
            "(4, 9, 2, 0, 0, 'Frío', 3, 3, 0, 0);"
            "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "CTexto, CFondo) VALUES (4, 9, 5, 505, 'Tónica', 0, 0, 11);"));
    }

    // Rows of a product in writing order: "position|category|code|caption|back|text|price|free|
    // order" for Atributos, "order|category|code|caption|back|text" for Nexo, "order|category|
    // code|back|text" for Grupos_Articulos.
    QStringList pagina(TablaPagina tabla, int categoria, int producto)
    {
        // This local hides the fixture's sql() helper inside the method, so statements can't be
        // run through that helper here.
        const char *sql = nullptr;
        switch (tabla) {
        case TablaPagina::Atributos:
            // Sorting by ID shows the order in which the rows were written. Sorting by position
            // would make a save that wrote them out of order look right.
            sql = "SELECT IdCodAtributo, Categoria, Codigo, Descripcion, CFondo, CTexto, Precio, "
                  "DescLibre, Orden FROM Atributos WHERE IdCategoria = ? AND IdProducto = ? "
                  "ORDER BY ID";
            break;
        case TablaPagina::Nexo:
            sql = "SELECT Orden, Categoria, Codigo, Descripcion, CFondo, CTexto FROM Nexo "
                  "WHERE IdCategoria = ? AND IdProducto = ? ORDER BY ID";
            break;
        // This table is read without a caption, so its rows have five fields against six for Nexo
        // and nine for Atributos.
        case TablaPagina::GruposArticulos:
            sql = "SELECT Orden, Categoria, Codigo, CFondo, CTexto FROM Grupos_Articulos "
                  "WHERE IdCategoria = ? AND IdProducto = ? ORDER BY ID";
            break;
        }
        auto r = db().query(QString::fromLatin1(sql), { categoria, producto });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i) {
                // A NULL is printed as "Null" so that it can't pass for 0 or an empty text. Field
                // 6 of Atributos is the price, printed through Importe with two decimals, for
                // example "0,10", so the comparison doesn't depend on how the database writes a
                // decimal.
                if (f.value(i).isNull())
                    v << QStringLiteral("Null");
                else if (tabla == TablaPagina::Atributos && i == 6)
                    v << Importe::fromVariant(f.value(i)).value().toString(2);
                else
                    v << f.value(i).toString().trimmed();
            }
            out << v.join(u'|');
        }
        return out;
    }

    // Looks at the products of both families, so a mark that strays onto product 9 of family 4
    // would show up in the list.
    QStringList compuestos()
    {
        return filas({ "SELECT IdCategoria, IdProducto FROM Productos WHERE Compuesto = 1 "
                       "ORDER BY IdCategoria, IdProducto" });
    }

    // What no save of family 3 may touch.
    void otraFamiliaIntacta()
    {
        // The stored option and mixer of product 9 are compared in full. A save or copy that
        // filtered by product and forgot the family, or the other way round, would be noticed in
        // one of the two tables.
        EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 4, 9)), "2|0|0|Frío|3|3|0,00|0|0");
        EXPECT_EQ(lista(pagina(TablaPagina::Nexo, 4, 9)), "0|5|505|Tónica|11|0");
    }
};

TEST_P(GuardaOpcionesTest, TheProductsOwnSaveReplacesItsRowsWithThePage)
{
    const QString largo = QString(60, u'x');
    // The UTF-8 bytes are held in a named variable because the pointer taken from them is used
    // while the cases are built; taken from a temporary it would dangle.
    const QByteArray largoUtf8 = largo.toUtf8();
    const char *const l = largoUtf8.constData();
    struct Caso
    {
        const char *nombre;
        PaginaGuardada pagina;
        QString filas; // of product 12 in Atributos
    };
    // The positions 55, 3 and 0 are given backwards and expected as 0, 3, 55, which with the
    // listing by ID proves the writing order. The caption of 60 letters is stored whole for
    // frmAtrib and as its first 50 for frmMenu. A button with an empty caption leaves no row, even
    // though it has a position.
    const Caso casos[] = {
        { "position 5 emptied keeps position 0 as stored",
            paginaAtrib({ boton(0, "Poco hecho", 4, 15, "0.10", false, 5, 501) }),
            QStringLiteral("0|5|501|Poco hecho|4|15|0,10|0|0") },
        { "an emptied page keeps no row", paginaAtrib({}), QString() },
        { "a new option at free position 12",
            paginaAtrib({ boton(0, "Poco hecho", 4, 15, "0.10", false, 5, 501),
                boton(12, "Sin sal", 6, 1, "0.20", true) }),
            QStringLiteral("0|5|501|Poco hecho|4|15|0,10|0|0 / 12|0|0|Sin sal|6|1|0,20|1|0") },
        { "rows in slot order whatever the page's order, 55 included",
            paginaAtrib(
                { boton(55, "Último", 1, 1), boton(3, "Tres", 2, 2), boton(0, "Cero", 3, 3) }),
            QStringLiteral("0|0|0|Cero|3|3|0,00|0|0 / 3|0|0|Tres|2|2|0,00|0|0 / "
                           "55|0|0|Último|1|1|0,00|0|0") },
        { "empty tags from frmAtrib are 9 and 10, the caption whole", paginaAtrib({ boton(1, l) }),
            QStringLiteral("1|0|0|%1|9|10|0,00|0|0").arg(largo) },
        { "empty tags from frmMenu are 1 and 10, the caption cut to 50, its order written",
            paginaMenu(TablaPagina::Atributos, { boton(2, l, -1, -1, "1.50", true, 5, 502) }),
            QStringLiteral("2|5|502|%1|1|10|1,50|1|2").arg(largo.left(50)) },
        { "a button without caption is no option", paginaAtrib({ boton(4, "") }), QString() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with two rows called "Viejo" at positions 0 and 5. Neither may survive,
        // so the "Poco hecho" expected at position 0 has to come from the page and not from what
        // was stored.
        sql(QStringLiteral("DELETE FROM Atributos WHERE IdCategoria = 3 AND IdProducto = 12;"
                           "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, "
                           "Descripcion) VALUES (3, 12, 0, 'Viejo'), (3, 12, 5, 'Viejo')"));
        const platform::Status s = GuardaPaginaOpciones(db(), c.pagina, CopiaFamilia::No);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 3, 12)), c.filas.toStdString());
        // With CopiaFamilia::No the sister product 13 keeps its own row and no product gets the
        // Compuesto mark, checked just below.
        EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 3, 13)), "7|0|0|Viejo|2|2|0,00|0|0");
        EXPECT_EQ(lista(compuestos()), "");
        otraFamiliaIntacta();
    }
}

TEST_P(GuardaOpcionesTest, CompositionAndGroupPagesKeepTheirFirstFortyButtons)
{
    const QString largo = QString(60, u'y');
    // Positions 39 and 40 sit on either side of the limit: 0 to 39 are the forty that are kept, so
    // "Cola" at 39 is stored and "Fuera" at 40 isn't. They are given out of order, and the empty
    // colours at 0 must become 1 and 10.
    const std::vector<BotonGuardado> botones { boton(39, "Cola", 4, 15, "0", false, 5, 503),
        boton(0, largo.toUtf8().constData(), -1, -1, "0", false, 5, 505),
        boton(40, "Fuera", 2, 2, "0", false, 5, 504) };
    const PaginaGuardada nexo = paginaMenu(TablaPagina::Nexo, botones);
    ASSERT_TRUE(GuardaPaginaOpciones(db(), nexo, CopiaFamilia::No).ok());
    // The caption of 60 letters is cut to 50 in Nexo, as it is for a frmMenu page in Atributos.
    EXPECT_EQ(lista(pagina(TablaPagina::Nexo, 3, 12)),
        QStringLiteral("0|5|505|%1|1|10 / 39|5|503|Cola|4|15").arg(largo.left(50)).toStdString());

    // The same buttons go to the other table, where the limit and the default colours hold
    // equally.
    const PaginaGuardada grupo = paginaMenu(TablaPagina::GruposArticulos, botones);
    ASSERT_TRUE(GuardaPaginaOpciones(db(), grupo, CopiaFamilia::No).ok());
    EXPECT_EQ(lista(pagina(TablaPagina::GruposArticulos, 3, 12)), "0|5|505|1|10 / 39|5|503|4|15");
    // Saving a composition page without the family copy doesn't mark the product, not even the one
    // saved.
    EXPECT_EQ(lista(compuestos()), "");
    otraFamiliaIntacta();
}

TEST_P(GuardaOpcionesTest, TheFamilyCopyGivesEveryProductOfTheFamilyThePage)
{
    const QString largo = QString(60, u'z');
    struct Caso
    {
        const char *nombre;
        TablaPagina tabla;
        CopiaFamilia copia;
        bool menu;
        // In these texts %1 stands for the caption of 60 letters and %2 for its first 50, filled
        // in by the lambda in the loop. The product's own rows and the copied ones are kept apart
        // because a copy of kind Menu doesn't write the same values.
        const char *propias; // product 12's rows
        const char *copiadas; // those of 13 and of the hidden 14
        const char *compuestos;
    };
    // An identical copy gives the three products equal rows and no mark. A Menu copy marks all
    // three, and what it copies differs by table. In Atributos the price 0,30 and the free flag 1
    // of product 12 arrive as 0,00 and 0. In Nexo product 12 has the caption cut and its sisters
    // have it whole.
    const Caso casos[] = {
        { "frmAtrib copies the rows whole", TablaPagina::Atributos, CopiaFamilia::Identica, false,
            "0|5|501|Poco hecho|4|15|0,10|0|0 / 9|0|0|%1|9|10|0,30|1|0",
            "0|5|501|Poco hecho|4|15|0,10|0|0 / 9|0|0|%1|9|10|0,30|1|0", "" },
        { "frmMenu's copy of options leaves price and free description to the table",
            TablaPagina::Atributos, CopiaFamilia::Menu, true,
            "0|5|501|Poco hecho|4|15|0,10|0|0 / 9|0|0|%2|1|10|0,30|1|9",
            "0|5|501|Poco hecho|4|15|0,00|0|0 / 9|0|0|%2|1|10|0,00|0|9", "3|12 / 3|13 / 3|14" },
        { "frmMenu's copy of mixers writes the whole caption", TablaPagina::Nexo,
            CopiaFamilia::Menu, true, "0|5|501|Poco hecho|4|15 / 9|0|0|%2|1|10",
            "0|5|501|Poco hecho|4|15 / 9|0|0|%1|1|10", "3|12 / 3|13 / 3|14" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the marks, or those left by the second case would hide a third that set none.
        // Product 13 gets an old mixer at position 7 that the copy has to remove. Atributos isn't
        // reset: the second case has to replace the rows the first one left.
        sql(QStringLiteral("DELETE FROM Nexo WHERE IdCategoria = 3; UPDATE Productos SET "
                           "Compuesto = 0; INSERT INTO Nexo (IdCategoria, IdProducto, Orden, "
                           "Descripcion) VALUES (3, 13, 7, 'Viejo')"));
        // Button 9 is listed before button 0, while every expected text has 0 first, so the copies
        // have to keep slot order as well.
        std::vector<BotonGuardado> botones { boton(9, largo.toUtf8().constData(), -1, -1, "0.30",
                                                 true),
            boton(0, "Poco hecho", 4, 15, "0.10", false, 5, 501) };
        PaginaGuardada p = c.menu ? paginaMenu(c.tabla, botones) : paginaAtrib(botones);
        const platform::Status s = GuardaPaginaOpciones(db(), p, c.copia);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        // The order of the two replacements does no harm: the caption inserted for %1 is made of
        // the letter z alone and can't contain a %2.
        const auto texto = [&](const char *f) {
            return QString::fromUtf8(f)
                .replace(QStringLiteral("%1"), largo)
                .replace(QStringLiteral("%2"), largo.left(50))
                .toStdString();
        };
        EXPECT_EQ(lista(pagina(c.tabla, 3, 12)), texto(c.propias));
        EXPECT_EQ(lista(pagina(c.tabla, 3, 13)), texto(c.copiadas));
        // Product 14 is hidden (NoVisible 1) and still receives the page: the copy goes by family,
        // not by what is on show.
        EXPECT_EQ(lista(pagina(c.tabla, 3, 14)), texto(c.copiadas));
        EXPECT_EQ(lista(compuestos()), c.compuestos);
        otraFamiliaIntacta();
    }
}

TEST_P(GuardaOpcionesTest, AnEmptyPageCopiedOntoTheFamilyLeavesItNoRowsButMarked)
{
    // An empty page is copied like any other. The rows of products 12 and 13 are deleted, nothing
    // is written in their place, and the three products are marked all the same.
    ASSERT_TRUE(
        GuardaPaginaOpciones(db(), paginaMenu(TablaPagina::Atributos, {}), CopiaFamilia::Menu)
            .ok());
    EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM Atributos WHERE IdCategoria = 3" })), "0");
    EXPECT_EQ(lista(compuestos()), "3|12 / 3|13 / 3|14");
    otraFamiliaIntacta();
}

TEST_P(GuardaOpcionesTest, AFailedSaveLeavesTheStoredPagesAsTheyWere)
{
    struct Caso
    {
        const char *nombre;
        const char *evento;
        const char *tabla;
        // A condition on the row being written. It lets a save get part of the way before it
        // fails, which a refusal of every insert wouldn't do.
        const char *cuando;
        CopiaFamilia copia;
    };
    // The first case lets button 0 in and refuses button 9, so a row already written has to be
    // taken back. The second hits the copy onto product 14, and the third the marks on Productos.
    const Caso casos[] = {
        { "the product's second row", "INSERT", "Atributos", "NEW.IdCodAtributo = 9",
            CopiaFamilia::No },
        { "a row of the family copy", "INSERT", "Atributos", "NEW.IdProducto = 14",
            CopiaFamilia::Identica },
        { "the Compuesto marks", "UPDATE", "Productos", "NEW.Compuesto = 1", CopiaFamilia::Menu },
    };
    // Taken once before the loop and covering the whole table, family 4 included. Every failed
    // case has to come back to these same rows.
    const QStringList antes = filas({ "SELECT IdCategoria, IdProducto, IdCodAtributo, "
                                      "Descripcion, CFondo, CTexto FROM Atributos ORDER BY ID" });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        rehusa(c.evento, QString::fromLatin1(c.tabla), QString::fromLatin1(c.cuando),
            QStringLiteral("prueba"));
        PaginaGuardada p = paginaAtrib({ boton(0, "Nuevo", 1, 1), boton(9, "Otro", 2, 2) });
        const platform::Status s = GuardaPaginaOpciones(db(), p, c.copia);
        // The refusal is removed before the checks, so that a failing check can't leave it active
        // for the next case.
        dejaDeRehusar();
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(u"prueba")) << s.error().toStdString();
        EXPECT_EQ(lista(filas({ "SELECT IdCategoria, IdProducto, IdCodAtributo, Descripcion, "
                                "CFondo, CTexto FROM Atributos ORDER BY ID" })),
            lista(antes));
        // In the last case the marks are the statement that fails, and none of the three may
        // remain.
        EXPECT_EQ(lista(compuestos()), "");
    }
}

TEST_P(GuardaOpcionesTest, TwoTerminalsSavingOneProductsPageLeaveOnePage)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    platform::Status suya;
    {
        // While this transaction is open the first page is written but not committed, and that's
        // the moment the second terminal saves the same product.
        Transaction t(*primera);
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(GuardaPaginaOpciones(*primera,
            paginaAtrib({ boton(0, "Primera", 1, 1), boton(1, "Primera", 1, 1) }), CopiaFamilia::No)
                        .ok());
        std::thread terminal = otroTerminal([&](Db &segunda) {
            suya = GuardaPaginaOpciones(
                segunda, paginaAtrib({ boton(3, "Segunda", 2, 2) }), CopiaFamilia::No);
        });
        // Commit first and join after: a second save waiting for this transaction could never
        // finish if the join came first.
        ASSERT_TRUE(t.commit().ok());
        terminal.join();
    }
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    // One row is left. The two of the first terminal at positions 0 and 1 are gone together with
    // those of SetUp, although the second page uses neither 0 nor 1.
    EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 3, 12)), "3|0|0|Segunda|2|2|0,00|0|0");
}

TEST_P(GuardaOpcionesTest, ALockHeldBeyondTheWaitIsToldAndWritesNothing)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    // A copy of the normal settings with a wait of 200 milliseconds, so the test reaches the time
    // limit quickly and the fixture's own connection keeps its usual wait.
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    // Both saves run in this one thread. The first can't commit while the second is waiting, so
    // the second has no way out but to reach its time limit.
    Transaction t(*primera);
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    ASSERT_TRUE(
        GuardaPaginaOpciones(*primera, paginaAtrib({ boton(0, "Primera", 1, 1) }), CopiaFamilia::No)
            .ok());
    const platform::Status s = GuardaPaginaOpciones(
        segunda, paginaAtrib({ boton(3, "Segunda", 2, 2) }), CopiaFamilia::Identica);
    EXPECT_FALSE(s.ok());
    // The user must get the message for a busy database, not the text of the driver, and so the
    // whole error is compared.
    EXPECT_EQ(s.error(), platform::DbError::userText(platform::DbErrorKind::Busy));
    // Committed only after the second save has given up. The rows read next are then the first
    // terminal's, with nothing added later by the second.
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 3, 12)), "0|0|0|Primera|1|1|0,00|0|0");
    // The failed save was a family copy, so it would have replaced product 13 too; its old row
    // shows that the copy wrote nothing.
    EXPECT_EQ(lista(pagina(TablaPagina::Atributos, 3, 13)), "7|0|0|Viejo|2|2|0,00|0|0");
}

KUZ_INSTANTIATE_DB_TEST(GuardaOpcionesTest);

// Makes a template with fixed colours and product, so the expected texts below can be constants.
// Its empty back colour stays at the struct's default, which is stored as 9.
PlantillaGuardada plantilla(TipoPlantilla tipo, const char *nombre,
    std::vector<BotonGuardado> botones, bool maestra = false)
{
    PlantillaGuardada p;
    p.tipo = tipo;
    p.nombre = QString::fromUtf8(nombre);
    p.maestra = maestra;
    // These are the sample colours of the header and read back in decimal: 0x00FF00 as 65280 and
    // 0xFFFFFF as 16777215. A combination template ignores them and stores 15 and 1.
    p.cFondo = 0x00FF00;
    p.cTexto = 0xFFFFFF;
    // In a combination template this product is written on every button, hence the 8|801 in the
    // expected rows. An option template stores the button's own dish there instead, 0|0 when it
    // has none.
    p.idCategoria = 8;
    p.idProducto = 801;
    p.botones = std::move(botones);
    return p;
}

// An option template "Carnes" with two buttons and one "Otra", and a combination template also
// named "Carnes".
class GuardaPlantillaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The starting templates are written with the function under test and not with plain SQL,
        // so their keys are those it assigns. The name "Carnes" is accepted twice because the two
        // kinds don't share names.
        for (const PlantillaGuardada &p :
            { plantilla(TipoPlantilla::Atributos, "Carnes",
                  { boton(0, "Poco hecho", 4, 15), boton(1, "Al punto", 12, 15) }),
                plantilla(TipoPlantilla::Atributos, "Otra", { boton(3, "Tres", 2, 2) }),
                plantilla(TipoPlantilla::Combinados, "Carnes",
                    { boton(0, "Tónica", 11, 0, "0", false, 5, 505) }) }) {
            const platform::Status s = GuardaPlantilla(db(), p, false);
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        }
    }

    // Every template, "header: buttons" by kind.
    QStringList todas()
    {
        QStringList out;
        // The key is the first field. It is used to fetch the buttons and then left out of the
        // text by section(1), so the expected texts don't depend on the numbers the keys happen to
        // take.
        for (const QString &cabecera : filas({ "SELECT IdCodPlantilla, Descripcion, cFondo, "
                                               "cTexto, Maestra FROM Plantillas ORDER BY "
                                               "IdCodPlantilla" })) {
            // The buttons of an option template come in the order they were written, which makes
            // the expected texts check slot order too.
            auto r = db().query(
                QStringLiteral("SELECT Codigo, Descripcion, CFondo, CTexto, Maestra, "
                               "DescLibre, IdCategoria, IdProducto FROM PlantillaAtributos "
                               "WHERE IdCodPlantilla = ? ORDER BY ID"),
                { cabecera.section(u'|', 0, 0).toInt() });
            EXPECT_TRUE(r.ok());
            QStringList botones;
            for (const QSqlRecord &f : r.valueOr({})) {
                QStringList v;
                for (int i = 0; i < f.count(); ++i)
                    v << f.value(i).toString();
                botones << v.join(u'|');
            }
            out << QStringLiteral("A %1: %2")
                       .arg(cabecera.section(u'|', 1), botones.join(QStringLiteral(", ")));
        }
        // For combinations the buttons are found by name: the ID column of
        // ProductosPlantillaCombinados holds the template's description, so that first field is
        // passed as text and not as a number.
        for (const QString &cabecera :
            filas({ "SELECT Descripcion, cFondo, cTexto FROM PlantillaCombinados ORDER BY ID" })) {
            auto r = db().query(QStringLiteral("SELECT Orden, Categoria, Codigo, Descripcion, "
                                               "CFondo, CTexto, IdCategoria, IdProducto FROM "
                                               "ProductosPlantillaCombinados WHERE ID = ? "
                                               "ORDER BY Orden"),
                { cabecera.section(u'|', 0, 0) });
            EXPECT_TRUE(r.ok());
            QStringList botones;
            for (const QSqlRecord &f : r.valueOr({})) {
                QStringList v;
                for (int i = 0; i < f.count(); ++i)
                    v << f.value(i).toString();
                botones << v.join(u'|');
            }
            out << QStringLiteral("C %1: %2").arg(cabecera, botones.join(QStringLiteral(", ")));
        }
        return out;
    }

    // After the colon an option button reads code, caption, back, text, master, free, category,
    // product. A combination button reads order, category, code, caption, back, text, and then the
    // template's own category and product.
    static constexpr const char *kInicial[] = {
        "A Carnes|65280|16777215|0: 0|Poco hecho|4|15|0|0|0|0, 1|Al punto|12|15|0|0|0|0",
        "A Otra|65280|16777215|0: 3|Tres|2|2|0|0|0|0",
        "C Carnes|15|1: 0|5|505|Tónica|11|0|8|801",
    };
    // Gives the three starting templates less the one at index `sin`; the default -1 matches no
    // index and keeps them all.
    static QStringList inicial(int sin = -1)
    {
        QStringList l;
        for (int i = 0; i < 3; ++i)
            if (i != sin)
                l << QString::fromUtf8(kInicial[i]);
        return l;
    }
};

TEST_P(GuardaPlantillaTest, ATemplateKeepsItsButtonsInTheirPlacesWithTheEditorsDefaults)
{
    struct Caso
    {
        const char *nombre;
        PlantillaGuardada plantilla;
        const char *guardada;
    };
    // Button 40 is past the forty that a composition page keeps, and here it has to be stored.
    // Button 2 has a text colour but no back, so it is saved as 1 and 3: each colour gets its
    // default on its own.
    PlantillaGuardada menu = plantilla(TipoPlantilla::Atributos, "Menú",
        { boton(40, "Cuarenta", -1, -1, "0", true, 5, 503), boton(2, "Dos", -1, 3) });
    menu.fondoVacio = 1;
    // Button 55 has no caption and must not be saved, which leaves "Naranja" at 7 as the single
    // button.
    PlantillaGuardada combinada = plantilla(TipoPlantilla::Combinados, "Mezclas",
        { boton(7, "Naranja", -1, -1, "0", false, 5, 504), boton(55, "", 1, 1) });
    combinada.fondoVacio = 1;
    // The master flag goes into the header and into each of its buttons. In that first case the
    // buttons are given as 9 and 0 and stored as 0 and 9, and the empty colours of button 9 become
    // 9 and 10.
    const Caso casos[] = {
        { "an option template from frmAtrib, a master one",
            plantilla(TipoPlantilla::Atributos, "Maestra",
                { boton(9, "Nueve", -1, -1, "0", true, 2, 201), boton(0, "Cero", 3, 4) }, true),
            "A Maestra|65280|16777215|1: 0|Cero|3|4|1|0|0|0, 9|Nueve|9|10|1|1|2|201" },
        { "an option template from frmMenu, all 56 buttons", menu,
            "A Menú|65280|16777215|0: 2|Dos|1|3|0|0|0|0, 40|Cuarenta|1|10|0|1|5|503" },
        { "a page without buttons is a header alone",
            plantilla(TipoPlantilla::Atributos, "Vacía", {}), "A Vacía|65280|16777215|0: " },
        { "a combination template, sample always 15 and 1", combinada,
            "C Mezclas|15|1: 7|5|504|Naranja|1|10|8|801" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const platform::Status s = GuardaPlantilla(db(), c.plantilla, false);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        QStringList esperado = inicial();
        // todas() lists options before combinations, each kind by key. A new option template
        // therefore comes third, at index 2, and a new combination last, at index 3.
        esperado.insert(
            c.plantilla.tipo == TipoPlantilla::Combinados ? 3 : 2, QString::fromUtf8(c.guardada));
        EXPECT_EQ(lista(todas()), lista(esperado));
        // Deletes what the case added, so the next one starts again from the three templates of
        // SetUp.
        ASSERT_TRUE(BorraPlantilla(db(), c.plantilla.tipo, c.plantilla.nombre).ok());
    }
}

TEST_P(GuardaPlantillaTest, AReplaceDeletesOneTemplateOfItsKindAndADeleteLeavesTheOtherKind)
{
    // The search goes by name and kind together: "Otra" exists as an option template and must not
    // be found among the combinations.
    ASSERT_TRUE(ExistePlantilla(db(), TipoPlantilla::Atributos, QStringLiteral("Carnes")).value());
    ASSERT_FALSE(ExistePlantilla(db(), TipoPlantilla::Combinados, QStringLiteral("Otra")).value());

    // Without leave to replace, a name already taken returns a code of its own, which a caller can
    // tell from other failures, and the stored template keeps its two buttons.
    const platform::Status sinPermiso = GuardaPlantilla(
        db(), plantilla(TipoPlantilla::Atributos, "Carnes", { boton(5, "Cinco", 1, 1) }), false);
    EXPECT_EQ(sinPermiso.code(), kPlantillaExistente);
    EXPECT_EQ(lista(todas()), lista(inicial()));

    const platform::Status s = GuardaPlantilla(
        db(), plantilla(TipoPlantilla::Atributos, "Carnes", { boton(5, "Cinco", 1, 1) }), true);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // The replacement is a new template with a new key, not the old one edited. "Carnes" therefore
    // leaves the first place and appears after "Otra", at index 1.
    QStringList esperado = inicial(0);
    esperado.insert(1, QStringLiteral("A Carnes|65280|16777215|0: 5|Cinco|1|1|0|0|0|0"));
    EXPECT_EQ(lista(todas()), lista(esperado));

    // Deletes the combination called "Carnes" while the option template of that name exists too;
    // the first two entries of the list, both options, must stay.
    ASSERT_TRUE(BorraPlantilla(db(), TipoPlantilla::Combinados, QStringLiteral("Carnes")).ok());
    EXPECT_EQ(lista(todas()), lista(esperado.mid(0, 2)));
    ASSERT_TRUE(BorraPlantilla(db(), TipoPlantilla::Atributos, QStringLiteral("Carnes")).ok());
    EXPECT_EQ(lista(todas()), "A Otra|65280|16777215|0: 3|Tres|2|2|0|0|0|0");
    // todas() reaches buttons through their header and wouldn't show any left behind by a deleted
    // template. The count has to be 1, the one button of "Otra".
    EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM PlantillaAtributos" })), "1");
}

TEST_P(GuardaPlantillaTest, TheListsGiveTheKeysTheLoadersTake)
{
    auto atributos = ListaPlantillas(db(), TipoPlantilla::Atributos);
    auto combinadas = ListaPlantillas(db(), TipoPlantilla::Combinados);
    ASSERT_TRUE(atributos.ok() && combinadas.ok());
    // The sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(atributos->size(), 2u);
    ASSERT_EQ(combinadas->size(), 1u);
    EXPECT_EQ((*atributos)[0].descripcion, u"Carnes");
    EXPECT_EQ((*atributos)[1].descripcion, u"Otra");
    // The key of a combination template is its name, while that of an option template is a number.
    EXPECT_EQ((*combinadas)[0].clave.toString(), u"Carnes");

    // Every key is the one its own insert took: each template reads back its own buttons.
    const auto botones = [this](FuenteOpciones f, const QVariant &clave) {
        QStringList l;
        // The key goes to the loader exactly as the list gave it, so this covers the whole way
        // from saving to listing to loading.
        const auto leidas = filasOpciones(db(), f, QVariantList { clave });
        EXPECT_TRUE(leidas.ok()) << leidas.error().toStdString();
        for (const FilaOpcion &o : leidas.valueOr({}))
            l << QStringLiteral("%1 %2").arg(o.boton).arg(o.descripcion);
        return l.join(u',').toStdString();
    };
    // Two templates saved one after the other must not share a key, or each would load the buttons
    // of both.
    EXPECT_NE((*atributos)[0].clave.toInt(), (*atributos)[1].clave.toInt());
    EXPECT_EQ(botones(FuenteOpciones::PlantillaAtributos, (*atributos)[0].clave),
        "0 Poco hecho,1 Al punto");
    EXPECT_EQ(botones(FuenteOpciones::PlantillaAtributos, (*atributos)[1].clave), "3 Tres");
    EXPECT_EQ(botones(FuenteOpciones::PlantillaCombinados, (*combinadas)[0].clave), "0 Tónica");
}

TEST_P(GuardaPlantillaTest, AMasterTemplatesButtonsJoinTheMasterOptionsWithTheirFreeDescription)
{
    // One of the two buttons has a free description and a dish of its own and the other has
    // neither, so a flag or dish taken from the wrong button shows.
    ASSERT_TRUE(GuardaPlantilla(db(),
        plantilla(TipoPlantilla::Atributos, "Maestra",
            { boton(4, "A su gusto", 1, 1, "0", true, 2, 201), boton(5, "Normal", 1, 1) }, true),
        false)
                    .ok());
    // The three templates of SetUp aren't masters and none of their buttons may appear in the
    // result. The positions 4 and 5 are those given in the template.
    const auto maestras = filasOpciones(db(), FuenteOpciones::AtributosMaestros, 0, 0);
    ASSERT_TRUE(maestras.ok()) << maestras.error().toStdString();
    QStringList l;
    for (const FilaOpcion &o : *maestras)
        l << QStringLiteral("%1 %2 %3/%4 %5")
                 .arg(o.boton)
                 .arg(o.descripcion)
                 .arg(o.categoria)
                 .arg(o.producto)
                 .arg(o.descLibre ? "libre" : "-");
    EXPECT_EQ(lista(l), "4 A su gusto 2/201 libre / 5 Normal 0/0 -");
}

TEST_P(GuardaPlantillaTest, TheDemosTemplatesListAndANewOneTakesTheNextKey)
{
    // The templates of SetUp are removed with their buttons before the demo data is loaded, so the
    // sizes below count the demo's alone.
    sql(QStringLiteral(
        "DELETE FROM Plantillas; DELETE FROM PlantillaAtributos; "
        "DELETE FROM PlantillaCombinados; DELETE FROM ProductosPlantillaCombinados"));
    loadDemo();
    auto atributos = ListaPlantillas(db(), TipoPlantilla::Atributos);
    auto combinadas = ListaPlantillas(db(), TipoPlantilla::Combinados);
    ASSERT_TRUE(atributos.ok() && combinadas.ok());
    ASSERT_EQ(atributos->size(), 1u);
    EXPECT_EQ((*atributos)[0].descripcion, u"Puntos de carne");
    EXPECT_TRUE((*atributos)[0].maestra);
    ASSERT_EQ(combinadas->size(), 1u);
    EXPECT_EQ((*combinadas)[0].descripcion, u"Refrescos");

    const platform::Status s = GuardaPlantilla(
        db(), plantilla(TipoPlantilla::Atributos, "Postres", { boton(0, "Nata", 1, 1) }), false);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // The list is sorted by key, so the new template standing second shows that it took a higher
    // key than the demo's.
    EXPECT_EQ(lista(filas({ "SELECT Descripcion FROM Plantillas ORDER BY IdCodPlantilla" })),
        "Puntos de carne / Postres");
}

TEST_P(GuardaPlantillaTest, TwoTerminalsSavingOneNewNameSaveOneAndTheOtherIsAskedToReplace)
{
    // Run for both kinds because they are stored in different tables and keyed differently, one by
    // number and the other by name.
    for (const TipoPlantilla tipo : { TipoPlantilla::Atributos, TipoPlantilla::Combinados }) {
        SCOPED_TRACE(tipo == TipoPlantilla::Atributos ? "options" : "combinations");
        auto primera = secondConnection();
        ASSERT_TRUE(primera);
        platform::Status suya;
        {
            // Keeps the first "Nueva" uncommitted while the second terminal tries the same name,
            // at a time when a plain look at the table might not show it yet.
            Transaction t(*primera);
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            ASSERT_TRUE(
                GuardaPlantilla(*primera, plantilla(tipo, "Nueva", { boton(0, "Primera") }), false)
                    .ok());
            std::thread terminal = otroTerminal([&](Db &segunda) {
                suya = GuardaPlantilla(
                    segunda, plantilla(tipo, "Nueva", { boton(1, "Segunda") }), false);
            });
            // The second save may be waiting for this transaction, so the commit has to precede
            // the join.
            ASSERT_TRUE(t.commit().ok());
            terminal.join();
        }
        EXPECT_FALSE(suya.ok());
        // The loser must get the same code as when the name was there from the start, so that the
        // user can be asked, and not a raw error about a duplicate key.
        EXPECT_EQ(suya.code(), kPlantillaExistente) << suya.error().toStdString();
        // Keeps the entries that contain "Nueva", which leaves out the templates of SetUp. It
        // reads the tables anew at each call, so it serves before and after the replacement.
        const auto guardada = [&] {
            QStringList l;
            for (const QString &t : todas())
                if (t.contains(u"Nueva"))
                    l << t;
            return lista(l);
        };
        EXPECT_TRUE(QString::fromStdString(guardada()).contains(u"Primera")) << guardada();
        // Saying yes to the replacement: the same template is saved again with leave, and its
        // button takes the place of the first terminal's.
        ASSERT_TRUE(
            GuardaPlantilla(db(), plantilla(tipo, "Nueva", { boton(1, "Segunda") }), true).ok());
        EXPECT_TRUE(QString::fromStdString(guardada()).contains(u"Segunda")) << guardada();
        EXPECT_FALSE(QString::fromStdString(guardada()).contains(u"Primera")) << guardada();
    }
}

KUZ_INSTANTIATE_DB_TEST(GuardaPlantillaTest);

// A site made before template names were unique may hold one name twice: the upgrade keeps the
// first template under it and gives the others their key, each with its own buttons.
class NombresRepetidosTest : public ::testing::TestWithParam<platform::Engine>
{
};

TEST_P(NombresRepetidosTest, AnOlderSitesRepeatedNamesKeepTheFirstAndTheOthersTakeTheirKey)
{
    // This suite doesn't derive from DbTest, so it has to make the check for a PostgreSQL server
    // itself.
    if (GetParam() == platform::Engine::PostgreSQL && !test::postgresServer())
        GTEST_SKIP() << "no PostgreSQL server given";
    // Declared before the connection, so on leaving the test the connection is destroyed first and
    // the database it uses after it.
    test::TestDatabase base(GetParam());
    ASSERT_TRUE(base.ok());
    Db db;
    ASSERT_TRUE(base.open(db).ok());
    auto ficheros
        = platform::Schema(test::sourceDir() + QStringLiteral("/db/schema")).files(GetParam());
    ASSERT_TRUE(ficheros.ok()) << ficheros.error().toStdString();
    // Reads one schema file and runs it as a script. A failure is reported with the file's name
    // and doesn't stop the loop, since an EXPECT in a lambda only records it.
    const auto aplica = [&db](const platform::SchemaFile &f) {
        QFile fichero(f.path);
        EXPECT_TRUE(fichero.open(QIODevice::ReadOnly));
        const platform::Status s = db.runScript(QString::fromUtf8(fichero.readAll()));
        EXPECT_TRUE(s.ok()) << f.name.toStdString() << ": " << s.error().toStdString();
    };
    // File names are compared as text. Those sorting before this one make up the database of an
    // older site; this one and those after it are the upgrade.
    const QString primero = QStringLiteral("998zx_plantillas");
    for (const platform::SchemaFile &f : *ficheros)
        if (f.name < primero)
            aplica(f);
    // The rows go in between the two halves, when a repeated name is still accepted. The keys 4, 7
    // and 9 have gaps, so a new name built from a row count, such as 2, would differ from the
    // expected 7.
    ASSERT_TRUE(
        db.runScript(QStringLiteral("INSERT INTO Plantillas (IdCodPlantilla, Descripcion, Maestra) "
                                    "VALUES (4, 'Carnes', 0), (7, 'Carnes', 1), (9, 'Otra', 0);"
                                    "INSERT INTO PlantillaAtributos (IdCodPlantilla, Codigo, "
                                    "Descripcion) VALUES (4, 0, 'Poco'), (7, 1, 'Mucho');"
                                    "INSERT INTO PlantillaCombinados (Descripcion) VALUES "
                                    "('Refrescos'), ('Refrescos')"))
            .ok());
    // This condition is the exact opposite of the first loop's, so each file is applied once.
    for (const platform::SchemaFile &f : *ficheros)
        if (f.name >= primero)
            aplica(f);
    // Joins the first two columns of each row, so a query passed here has to select at least two.
    const auto lee = [&db](const char *sql) {
        QStringList l;
        auto r = db.query(QString::fromLatin1(sql));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({}))
            l << f.value(0).toString() + u'|' + f.value(1).toString();
        return lista(l);
    };
    // The LEFT JOIN keeps a template without buttons in the result, seen as "Otra|". Key 4 keeps
    // the name, key 7 becomes "Carnes (7)", and "Mucho" must still belong to it.
    EXPECT_EQ(lee("SELECT p.Descripcion, b.Descripcion FROM Plantillas p LEFT JOIN "
                  "PlantillaAtributos b ON b.IdCodPlantilla = p.IdCodPlantilla "
                  "ORDER BY p.IdCodPlantilla"),
        "Carnes|Poco / Carnes (7)|Mucho / Otra|");
    // The combinations were inserted without a key and took 1 and 2, so the second is renamed with
    // its 2.
    EXPECT_EQ(lee("SELECT Descripcion, ID FROM PlantillaCombinados ORDER BY ID"),
        "Refrescos|1 / Refrescos (2)|2");
    // The next template's key is past the highest.
    PlantillaGuardada p;
    // Nothing but the name is set. The row is then looked for in Plantillas, so the default kind
    // has to be an option template. With 9 the highest key there, the new one is 10.
    p.nombre = QStringLiteral("Nueva");
    ASSERT_TRUE(GuardaPlantilla(db, p, false).ok());
    EXPECT_EQ(lee("SELECT Descripcion, IdCodPlantilla FROM Plantillas WHERE Descripcion = "
                  "'Nueva'"),
        "Nueva|10");
}

// Runs the upgrade test once for each engine that test::engines() returns, with the engine's name
// in the test's name.
INSTANTIATE_TEST_SUITE_P(
    Db, NombresRepetidosTest, ::testing::ValuesIn(test::engines()), test::engineName);

} // namespace guarda_opciones_tests
