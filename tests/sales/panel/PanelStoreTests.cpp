/*
 * Checks how the sales panel is read and how its best-seller tab is rebuilt: the strip of main
 * tabs, the 40-slot pages behind them, and the colours, prices and picture that a button gets from
 * its product, family and department. The helpers insert rows with raw SQL, mainTabs() or page()
 * reads them, and the slots are compared by position. A button's code picks its page, 40 codes to
 * a page, so the codes planted decide where a product has to appear. SetUp inserts the departments
 * and families anew for each test.
 */
#include "data/lookups/Lectura.h"
#include "data/lookups/Productos.h"
#include "platform/core/Importe.h"
#include "sales/panel/PanelStore.h"
#include "support/DbFixture.h"
#include "support/Importes.h"

#include <QStringList>

#include <map>

using namespace kuz;
using namespace kuz::sales::panel;
using kuz::test::eur;
using platform::Importe;

namespace {

// Department 1 sells tariff 1 at Precio, tariff 2 at Precio3, tariff 3 at Precio8; department 2
// has a tab with the same code. Family 1 is green on light yellow, family 2 has no colours.
class PanelStoreTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base class goes first so that the database is ready for sql(). Family 3 gets no row
        // here; the colour and slot tests use it for products without a family.
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, ProdPrecio1, "
            "ProdPrecio2, ProdPrecio3) VALUES (1, 'Restaurante', 'EUR', 0, 3, 8), "
            "(2, 'Bar', 'EUR', 0, 0, 0);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto) VALUES "
            "(1, 'Carnes', 2, 14), (2, 'Postres', NULL, NULL);"));
    }

    void producto(int categoria, int codigo, const QString &columnas, const QString &valores)
    {
        // columnas and valores must match in number and order. Values are raw SQL, so a text
        // brings its own quotes and an expression such as 0.1 + 0.2 is worked out by the database.
        // Empty strings leave just the two keys, without a trailing comma.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto%1) VALUES (%2, %3%4);")
                .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas)
                .arg(categoria)
                .arg(codigo)
                .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    void pestana(int dpto, int codigo, const QString &orden, const QString &desc, int esGrupo = 0)
    {
        // orden is text so that a test can pass NULL. The colours are fixed at 4 and 15; a test
        // that needs others runs an UPDATE afterwards.
        sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                           "Descripcion, cFondo, cTexto, EsGrupo) VALUES (%1, %2, %3, '%4', 4, "
                           "15, %5);")
                .arg(dpto)
                .arg(codigo)
                .arg(orden, desc)
                .arg(esGrupo));
    }
    void boton(int dpto, int tab, int codigo, int categoria, int producto, int subPanel = 0,
        const QString &pos = QStringLiteral("NULL"))
    {
        // With the defaults this is a button of the main page: sub-panel 0 and a Null PosOriginal,
        // where the code itself is the slot. The insert does not require the product or the tab to
        // exist, which lets tests plant orphan buttons.
        sql(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                           "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "
                           "(%1, %2, %3, %4, %5, %6, %7);")
                .arg(dpto)
                .arg(tab)
                .arg(codigo)
                .arg(categoria)
                .arg(producto)
                .arg(subPanel)
                .arg(pos));
    }
    // A sub-panel button as the panel maintenance stores it.
    void botonPagina(int dpto, int tab, int pagina, int pos, int categoria, int producto)
    {
        // Page 2, position 12 gives code 40 * 2 + 12 = 92. pos has to stay within 0 to 39, or the
        // code would fall in another page's range.
        boton(dpto, tab, 40 * pagina + pos, categoria, producto, pagina, QString::number(pos));
    }

    PanelPage pagina(int dpto, int tab, int numero, const QString &moneda = QStringLiteral("EUR"))
    {
        auto r = page(db(), dpto, tab, numero, moneda);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a page. After a failure the default page lets the test go on.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value() : PanelPage {};
    }

    // The slots holding a product, as "slot:product".
    static QStringList llenos(const PanelPage &p)
    {
        QStringList out;
        for (int i = 0; i < kSlots; ++i)
            if (p.buttons[size_t(i)].filled)
                out << QStringLiteral("%1:%2").arg(i).arg(p.buttons[size_t(i)].idProducto);
        return out;
    }

    static void esBlanco(const PanelSlot &s, int slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(s.filled);
        EXPECT_EQ(s.idCategoria, 0);
        EXPECT_EQ(s.idProducto, 0);
        EXPECT_FALSE(s.compuesto || s.descLibre || s.precioLibre);
        EXPECT_TRUE(s.caption.isEmpty());
        // A blank slot has colours 7 and 8, unlike a filled one whose product and family give no
        // colours, which has 0 and 0.
        EXPECT_EQ(s.background, 7);
        EXPECT_EQ(s.text, 8);
        for (Importe p : s.prices)
            EXPECT_TRUE(p.isZero());
        EXPECT_TRUE(s.picture.isEmpty());
    }
};

// ---- The tab strip ----

TEST_P(PanelStoreTest, MainTabsComeInOrdenWithTheirSubPanels)
{
    pestana(1, 10, QStringLiteral("2"), QStringLiteral("Carnes"));
    pestana(1, 999, QStringLiteral("0"), QStringLiteral("TOP 40"));
    pestana(1, 5, QStringLiteral("2"), QStringLiteral("Pescados")); // same Orden: by code
    pestana(1, 20, QStringLiteral("1"), QStringLiteral("Vinos"), 1); // a sub-panel: never shown
    pestana(1, 30, QStringLiteral("NULL"), QStringLiteral("Sin orden"));
    pestana(2, 10, QStringLiteral("1"), QStringLiteral("Barra"));
    // Tab 10 has two sub-panel rows in department 1 and one in department 2, so a count that
    // ignored the department would give 3. Background 0 on tab 999 has to stay 0, while the Null
    // on tab 30 becomes 7.
    sql(QStringLiteral(
        "UPDATE Pestanas SET cFondo = NULL, cTexto = NULL WHERE IdCodigoPestana = 30;\n"
        "UPDATE Pestanas SET cFondo = 0 WHERE IdCodigoPestana = 999;\n"
        "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, "
        "Orden) VALUES (1, 10, 20, 1), (1, 10, 21, 2), (2, 10, 22, 1), (1, 20, 23, 1);"));

    auto tabs = mainTabs(db(), 1);
    ASSERT_TRUE(tabs.ok()) << tabs.error().toStdString();
    QStringList vistos;
    for (const PanelTab &t : tabs.value())
        vistos << QStringLiteral("%1 %2 %3/%4 +%5")
                      .arg(t.codigo)
                      .arg(t.caption)
                      .arg(t.background)
                      .arg(t.text)
                      .arg(t.subPanels);
    // A Null Orden sorts first, as it did on the site's server; a tab without colours is grey.
    EXPECT_EQ(vistos,
        QStringList({ "30 Sin orden 7/8 +0", "999 TOP 40 0/15 +0", "5 Pescados 4/15 +0",
            "10 Carnes 4/15 +2" }));

    const struct
    {
        int dpto, tab, cuenta;
    } casos[] = { { 1, 10, 2 }, { 2, 10, 1 }, { 1, 999, 0 }, { 1, 77, 0 }, { 3, 10, 0 } };
    // An unknown tab or department counts as 0 and is no error.
    for (const auto &c : casos) {
        auto n = CuentaSubPestanas(db(), c.dpto, c.tab);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n.value(), c.cuenta) << c.dpto << "/" << c.tab;
    }

    auto ninguna = mainTabs(db(), 3);
    ASSERT_TRUE(ninguna.ok());
    EXPECT_TRUE(ninguna->empty());
}

// ---- Pages ----

// Page 0 holds only the tab's own buttons at their codes: not another department's, not a
// sub-panel's, not one stored beyond slot 39, not one whose product is gone.
TEST_P(PanelStoreTest, PageZeroPlacesOwnButtonsAndLeavesTheRestBlank)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    pestana(2, 10, QStringLiteral("1"), QStringLiteral("Barra"));
    producto(1, 1, QStringLiteral("Descripcion, Compuesto, DescLibre, PrecioLibre, Precio"),
        QStringLiteral("'Entrecot', 1, 1, 0, 18.5"));
    producto(1, 2, QStringLiteral("Descripcion, Compuesto, DescLibre, PrecioLibre"),
        QStringLiteral("NULL, NULL, NULL, 1"));
    boton(1, 10, 3, 1, 1);
    boton(1, 10, 17, 1, 2);
    boton(1, 10, 5, 1, 99); // deleted product
    boton(1, 10, 40, 1, 1); // outside the page
    boton(1, 10, 41, 1, 1, 1, QStringLiteral("1")); // sub-panel 1
    boton(2, 10, 0, 1, 1); // the other department's tab 10
    boton(1, 11, 0, 1, 1); // a tab that does not exist

    const PanelPage p = pagina(1, 10, 0);
    EXPECT_EQ(p.numero, 0);
    EXPECT_EQ(p.primerCodigo, 0);
    EXPECT_EQ(llenos(p), QStringList({ "3:1", "17:2" }));
    // The other 38 slots must be wholly blank. Slot 5 is among them: its button is stored but
    // product 99 is not, so nothing of the button shows, not even its category.
    for (int i = 0; i < kSlots; ++i)
        if (i != 3 && i != 17)
            esBlanco(p.buttons[size_t(i)], i);

    const PanelSlot &a = p.buttons[3];
    EXPECT_EQ(a.codigoBoton, 3);
    EXPECT_EQ(a.idCategoria, 1);
    EXPECT_EQ(a.caption, QStringLiteral("Entrecot"));
    EXPECT_TRUE(a.compuesto);
    EXPECT_TRUE(a.descLibre);
    EXPECT_FALSE(a.precioLibre);
    EXPECT_EQ(a.prices[0], eur("18.5"));
    const PanelSlot &b = p.buttons[17];
    EXPECT_TRUE(b.caption.isEmpty()); // a Null description
    EXPECT_FALSE(b.compuesto || b.descLibre); // Null flags are false
    EXPECT_TRUE(b.precioLibre);

    EXPECT_EQ(llenos(pagina(2, 10, 0)), QStringList({ "0:1" }));
    // Tab 11 has a button stored but no row in Pestanas, and that is enough for a blank page.
    EXPECT_TRUE(llenos(pagina(1, 11, 0)).isEmpty());
    EXPECT_TRUE(llenos(pagina(3, 10, 0)).isEmpty()); // no such department
}

// Page n holds the buttons 40n to 40n+39 at their PosOriginal; any other page number is blank.
TEST_P(PanelStoreTest, SubPanelPagesTakeTheirCodeRangeAtPosOriginal)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    for (int codigo = 1; codigo <= 6; ++codigo)
        producto(1, codigo, QStringLiteral("Descripcion"), QStringLiteral("'P%1'").arg(codigo));
    boton(1, 10, 0, 1, 1);
    botonPagina(1, 10, 1, 39, 1, 2); // code 79: last of page 1
    botonPagina(1, 10, 2, 0, 1, 3); // code 80
    botonPagina(1, 10, 2, 12, 1, 4); // code 92
    // Code 95 lies in page 2's range of 80 to 119, but position 45 is past slot 39, and the button
    // after it has no position at all. Both are left out instead of being placed by code, which
    // would put this one at 95 - 80 = 15.
    boton(1, 10, 95, 1, 5, 2, QStringLiteral("45")); // a PosOriginal beyond the page
    boton(1, 10, 97, 1, 6, 2, QStringLiteral("NULL"));
    botonPagina(1, 10, 3, 0, 1, 5); // code 120
    botonPagina(1, 10, 8, 39, 1, 6); // code 359

    const struct
    {
        int numero, primerCodigo;
        QStringList llenos;
    } casos[] = {
        { 0, 0, { "0:1" } },
        { 1, 40, { "39:2" } },
        { 2, 80, { "0:3", "12:4" } },
        { 3, 120, { "0:5" } },
        { 4, 160, {} },
        { 8, 320, { "39:6" } },
        { 9, 0, {} }, // there is no ninth sub-panel
        { -1, 0, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const PanelPage p = pagina(1, 10, c.numero);
        // The page keeps the number asked for even when there is no such page: 9 comes back as
        // numero 9 with primerCodigo 0, where 40 * 9 would be 360.
        EXPECT_EQ(p.numero, c.numero);
        EXPECT_EQ(p.primerCodigo, c.primerCodigo);
        EXPECT_EQ(llenos(p), c.llenos);
    }
    const PanelPage p2 = pagina(1, 10, 2);
    EXPECT_EQ(p2.buttons[12].codigoBoton, 92);
    EXPECT_EQ(p2.buttons[12].caption, QStringLiteral("P4"));
}

// ---- Colours ----

TEST_P(PanelStoreTest, PersonalisedColoursElseTheCategorys)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    const struct
    {
        int categoria;
        const char *personalizado, *fondo, *texto;
        int esperadoFondo, esperadoTexto;
    } casos[] = {
        { 1, "1", "12", "15", 12, 15 }, // its own: light red, bright white
        { 1, "NULL", "12", "15", 2, 14 }, // Null counts as not personalised
        { 1, "0", "12", "15", 2, 14 },
        { 1, "1", "NULL", "15", 2, 15 }, // a missing own colour: the family's
        { 1, "1", "12", "NULL", 12, 14 },
        { 3, "0", "12", "15", 0, 0 }, // no family row: black on black
        { 3, "1", "NULL", "NULL", 0, 0 }, { 2, "0", "12", "15", 0, 0 }, // a family without colours
        { 1, "1", "0", "0", 0, 0 }, // black is a colour, not a missing one
    };
    // Case i of the table becomes product 100 + i on button i, so the slot number in a trace
    // points to its case.
    int slot = 0;
    for (const auto &c : casos) {
        producto(c.categoria, 100 + slot, QStringLiteral("Personalizado, CFondo, CTexto"),
            QStringLiteral("%1, %2, %3")
                .arg(QLatin1String(c.personalizado), QLatin1String(c.fondo),
                    QLatin1String(c.texto)));
        boton(1, 10, slot, c.categoria, 100 + slot);
        ++slot;
    }
    const PanelPage p = pagina(1, 10, 0);
    slot = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(slot);
        const PanelSlot &s = p.buttons[size_t(slot++)];
        // A missing family costs a button its colours, not its place: the two products of family 3
        // still count as filled.
        EXPECT_TRUE(s.filled);
        EXPECT_EQ(s.background, c.esperadoFondo);
        EXPECT_EQ(s.text, c.esperadoTexto);
    }
    // The stored colours are indexes for palette(): 12 is pure red, and 7, the background of a
    // blank slot, is light grey.
    EXPECT_EQ(palette(12), QColor(255, 0, 0));
    EXPECT_EQ(palette(7), QColor(192, 192, 192));
}

// ---- Prices ----

// Tariff k sells at the department's ProdPrecio<k> column, rounded to cents half away from
// zero; a Null price is 0. Only tariffs 2 and 3 of sub-panel pages in pesetas keep the stored
// value.
TEST_P(PanelStoreTest, TariffPricesByDepartmentColumnAndRounding)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    pestana(2, 10, QStringLiteral("1"), QStringLiteral("Barra"));
    // 0.1 + 0.2 is not 0.3 as a real; 0.105 and -1.005 are halves.
    producto(
        1, 1, QStringLiteral("Precio, Precio3, Precio8"), QStringLiteral("2.456, 0.105, NULL"));
    producto(
        1, 2, QStringLiteral("Precio, Precio3, Precio8"), QStringLiteral("0.1 + 0.2, -1.005, 7"));
    // The same two products go on the main page and on sub-panel page 1 of both departments, so
    // differences between the expected rows come from the department, page or currency.
    for (int dpto : { 1, 2 }) {
        boton(dpto, 10, 0, 1, 1);
        boton(dpto, 10, 1, 1, 2);
        botonPagina(dpto, 10, 1, 0, 1, 1);
        botonPagina(dpto, 10, 1, 1, 1, 2);
    }

    const struct
    {
        int dpto, numero;
        const char *moneda;
        const char *p1[3], *p2[3]; // products 1 and 2
    } casos[] = {
        { 1, 0, "EUR", { "2.46", "0.11", "0" }, { "0.30", "-1.01", "7" } },
        { 1, 0, "PTA", { "2.46", "0.11", "0" }, { "0.30", "-1.01", "7" } },
        { 1, 1, "EUR", { "2.46", "0.11", "0" }, { "0.30", "-1.01", "7" } },
        { 1, 1, "PTA", { "2.46", "0.105", "0" }, { "0.30", "-1.005", "7" } },
        { 1, 1, " PTA ", { "2.46", "0.105", "0" }, { "0.30", "-1.005", "7" } },
        { 2, 1, "PTA", { "2.46", "2.456", "2.456" }, { "0.30", "0.3", "0.3" } }, // all Precio
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.dpto) + " " + std::to_string(c.numero) + " " + c.moneda);
        // For the stored 0.105 in tariff 2, page 1 gives 0.11 in euros and 0.105 in pesetas, while
        // page 0 rounds in both. Spaces around the currency do not matter, as the " PTA " case
        // shows.
        const PanelPage p = pagina(c.dpto, 10, c.numero, QString::fromLatin1(c.moneda));
        for (int k = 0; k < 3; ++k) {
            // In department 2 the three tariffs read Precio, so on its peseta page 2.456 appears
            // as 2.46 in tariff 1 and as stored in the other two.
            EXPECT_EQ(p.buttons[0].prices[size_t(k)], eur(c.p1[k])) << "tarifa " << k + 1;
            EXPECT_EQ(p.buttons[1].prices[size_t(k)], eur(c.p2[k])) << "tarifa " << k + 1;
        }
    }

    // A column number outside the list is refused, not guessed.
    sql(QStringLiteral("UPDATE Departamentos SET ProdPrecio2 = 9 WHERE IdDepartamento = 1;"));
    // The whole page fails, although tariffs 1 and 3 still have valid columns, and the error names
    // the one at fault.
    auto mala = page(db(), 1, 10, 0, QStringLiteral("EUR"));
    ASSERT_FALSE(mala.ok());
    EXPECT_TRUE(mala.error().contains(QStringLiteral("ProdPrecio2"))) << mala.error().toStdString();
    // A department with Null columns sells at Precio.
    sql(QStringLiteral("UPDATE Departamentos SET ProdPrecio1 = NULL, ProdPrecio2 = NULL, "
                       "ProdPrecio3 = NULL WHERE IdDepartamento = 1;"));
    // Null columns act like 0: tariffs 2 and 3 of the first product now give 2.46 from Precio,
    // where they gave 0.11 and 0 before.
    const PanelPage nulos = pagina(1, 10, 0);
    for (Importe precio : nulos.buttons[0].prices)
        EXPECT_EQ(precio, eur("2.46"));
}

// A search's booking asks the product's slot inside its readings, where the rows read whole
// answer it with no round trip: the same slot as the one statement gives, colours, prices and
// flags alike.
TEST_P(PanelStoreTest, AProductsSlotReadsTheSameInsideABookingsReadings)
{
    producto(1, 1, QStringLiteral("Descripcion, Personalizado, CFondo, CTexto, Precio, Precio3, "
                                  "Precio8, DescLibre, PrecioLibre, TieneImagen, Imagen"),
        QStringLiteral("'Entrecot', 1, 12, NULL, 0.1 + 0.2, 2.675, 7, 1, 0, 1, 'e.png'"));
    producto(2, 2, QStringLiteral("Descripcion, Precio"), QStringLiteral("'Flan', 3.5"));
    producto(3, 3, QStringLiteral("Descripcion, Personalizado, CFondo"),
        QStringLiteral("'Sin familia', 0, 5"));
    // Puts the compared fields of a slot into one line, so that a mismatch prints both slots
    // readably. A missing slot becomes "none", and prices get two decimals after a comma.
    const auto texto = [](const std::optional<PanelSlot> &s) {
        if (!s)
            return std::string("none");
        QStringList precios;
        for (const Importe &p : s->prices)
            precios << p.toString(2);
        return QStringLiteral("%1 %2/%3 %4/%5 %6 %7 %8 [%9]")
            .arg(s->caption)
            .arg(s->idCategoria)
            .arg(s->idProducto)
            .arg(s->background)
            .arg(s->text)
            .arg(s->descLibre)
            .arg(s->precioLibre)
            .arg(s->picture, precios.join(u' '))
            .toStdString();
    };
    // Department 99 and product 1/9 do not exist, and family 3 has no row, so the answers for
    // missing data are compared as well.
    for (const int dpto : { 1, 2, 99 }) {
        for (const auto &[categoria, codigo] : { std::pair { 1, 1 }, { 2, 2 }, { 3, 3 }, { 1, 9 } }) {
            SCOPED_TRACE(std::to_string(dpto) + " " + std::to_string(categoria) + "/"
                + std::to_string(codigo));
            auto sola = slotProducto(db(), dpto, categoria, codigo, QStringLiteral("EUR"));
            ASSERT_TRUE(sola.ok()) << sola.error().toStdString();
            // From here to the end of the pass lecturas is alive and the read below can be
            // answered from it. It is destroyed before the next pass, so the next sola is again
            // read without it.
            data::lectura::LecturasRepetidas lecturas(data::TablasReserva());
            lecturas.precargaDepartamento(dpto, false);
            data::PrecargaProductoReserva(categoria, codigo);
            // Taken after both preloads, so that their own round trips are not counted against the
            // slot.
            const qint64 antes = db().roundTrips();
            auto leida = slotProducto(db(), dpto, categoria, codigo, QStringLiteral("EUR"));
            ASSERT_TRUE(leida.ok()) << leida.error().toStdString();
            EXPECT_EQ(texto(*leida), texto(*sola));
            // An unchanged count is required where department and product both exist. For
            // department 99 or product 9 the answers must match, but a further trip is allowed.
            if (dpto != 99 && codigo != 9) {
                EXPECT_EQ(db().roundTrips(), antes);
            }
        }
    }
    // Fixed text, because the loop compares the two ways with each other and would pass if both
    // were wrong alike. The product has background 12 but no text colour, so 14 comes from family
    // 1; 0.1 + 0.2 gives 0,30 and 2.675 rounds to 2,68.
    EXPECT_EQ(texto(slotProducto(db(), 1, 1, 1, QStringLiteral("EUR")).value()),
        "Entrecot 1/1 12/14 1 0 e.png [0,30 2,68 7,00]");
}

// ---- Pictures ----

TEST_P(PanelStoreTest, PicturePathOnlyWhenTheProductHasOne)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    const struct
    {
        const char *tieneImagen, *imagen, *esperado;
    } casos[] = {
        { "1", "'/srv/kuz/fotos/caña.png'", "/srv/kuz/fotos/caña.png" },
        { "0", "'/srv/kuz/fotos/tinto.png'", "" },
        { "NULL", "'/srv/kuz/fotos/tinto.png'", "" },
        { "1", "NULL", "" },
        { "1", "''", "" },
    };
    int slot = 0;
    for (const auto &c : casos) {
        // imagen brings its own SQL quotes and goes through fromUtf8 because of the ñ in the first
        // path, which reading the bytes as Latin-1 would spoil.
        producto(1, 100 + slot, QStringLiteral("TieneImagen, Imagen"),
            QStringLiteral("%1, %2").arg(
                QLatin1String(c.tieneImagen), QString::fromUtf8(c.imagen)));
        boton(1, 10, slot, 1, 100 + slot);
        ++slot;
    }
    const PanelPage p = pagina(1, 10, 0);
    slot = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(p.buttons[size_t(slot++)].picture, QString::fromUtf8(c.esperado));
    }
}

// ---- The best-seller tab ----

// The tab is replaced whole: its row back to "TOP 40" white on black, first on the strip, and
// its page 0 holding the first 40 products given, in their order.
TEST_P(PanelStoreTest, BestSellerTabIsRebuiltFromTheGivenProducts)
{
    pestana(1, 10, QStringLiteral("1"), QStringLiteral("Carnes"));
    // The old row differs in what the rebuild has to reset: EsGrupo 1 would keep the tab off the
    // strip, and Orden 5 would put it after tab 10.
    sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                       "Descripcion, cFondo, cTexto, EsGrupo) VALUES "
                       "(1, 999, 5, 'Antigua', 3, 3, 1);"));
    boton(1, 999, 0, 1, 500);
    // Code 41 is outside the codes 0 to 39 that the rebuild writes, so overwriting button by
    // button would leave this one behind.
    boton(1, 999, 41, 1, 501, 1, QStringLiteral("1"));
    std::vector<ProductoBoton> productos;
    // One product more than fits: codes 100 to 140, with families alternating 1 and 2. The last,
    // 140, has to be dropped.
    for (int i = 0; i < 41; ++i)
        productos.push_back({ 1 + i % 2, 100 + i });
    ASSERT_TRUE(rebuildTop40(db(), 1, productos).ok());

    auto tabs = mainTabs(db(), 1);
    ASSERT_TRUE(tabs.ok());
    ASSERT_EQ(tabs->size(), 2u);
    EXPECT_EQ(tabs->front().codigo, kPestanaTop40);
    EXPECT_EQ(tabs->front().caption, QStringLiteral("TOP 40"));
    EXPECT_EQ(tabs->front().background, 0);
    EXPECT_EQ(tabs->front().text, 15);
    // Read from Botones directly: none of these products is in Productos, so page() would show
    // their slots blank.
    auto botones = db().query(QStringLiteral(
        "SELECT IdCodigoBoton, IdCategoria, IdProducto, nSubPanel FROM Botones "
        "WHERE IdDepartamento = 1 AND IdCodigoPestana = 999 ORDER BY IdCodigoBoton"));
    ASSERT_TRUE(botones.ok());
    ASSERT_EQ(botones->size(), 40);
    for (int i = 0; i < 40; ++i) {
        const auto &f = botones.value()[i];
        EXPECT_EQ(f.value(0).toInt(), i);
        EXPECT_EQ(f.value(1).toInt(), 1 + i % 2);
        EXPECT_EQ(f.value(2).toInt(), 100 + i);
        EXPECT_EQ(f.value(3).toInt(), 0);
    }

    // A failure inside leaves the previous tab whole.
    const auto fallo = rebuildTop40(
        db(), 1, { { 2, 900 } }, [] { return platform::Status::failure(QStringLiteral("corte")); });
    EXPECT_FALSE(fallo.ok());
    auto quedan = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 999"));
    ASSERT_TRUE(quedan.ok());
    // 40 is the count from the first rebuild. Had the failed one kept its deletion and its new
    // button, the tab would hold 1.
    EXPECT_EQ(quedan->toInt(), 40);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(PanelStoreTest);
