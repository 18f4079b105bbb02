/*
 * Tests the product panel of the sales screen against a real database: the strip of seven tab
 * keys, the 40 product keys under it and the sub-panel pages reached by pressing a tab again. Each
 * test inserts tabs, products and buttons through the fixture's helpers, takes the screen with
 * pantalla(), presses keys and then compares style sheets, captions and the global Boton arrays
 * with what the rows should give. Those arrays, Param, nPrimeraPestana and nPaginaBotones are
 * shared by the whole process, so the fixture sets or clears what it depends on. Rows meant for
 * the screen's own first load must be inserted before pantalla(); later ones need a press or a
 * CargaPestanas.
 */
#include "dialogs/PaletaColores.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/PanelVentana.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::eur;
using sales::fKUZ;

namespace {

// The palette number of a colour in a widget's style sheet ("background: #C0C0C0;").
int paletaDe(const QWidget *w, const QString &propiedad)
{
    // The property name goes into the pattern as it is, and the first match in the sheet counts.
    // Only six-digit hex colours are recognised; a named colour gives -1.
    const QRegularExpression re(propiedad + QStringLiteral(":\\s*(#[0-9A-Fa-f]{6})"));
    const auto m = re.match(w->styleSheet());
    if (!m.hasMatch())
        return -1;
    const QColor c(m.captured(1));
    // The lowest palette number wins if two entries share a colour. The -1 after the loop means a
    // colour outside the palette, so a wrong shade fails a comparison just as a missing property
    // does.
    for (int n = 0; n < 16; ++n)
        if (dialogs::colorPaleta(n) == c)
            return n;
    return -1;
}
int fondo(const QWidget *b)
{
    return paletaDe(b, QStringLiteral("background"));
}
int texto(const QWidget *l)
{
    return paletaDe(l, QStringLiteral("color"));
}
// Looks for the literal text of the frame a marked tab carries, so a change of border width or
// style in the screen's sheets has to be made here too.
bool conBorde(const QWidget *b)
{
    return b->styleSheet().contains(QStringLiteral("border: 1px solid"));
}

// Department 1 sells tariff 1 at Precio, 2 at Precio3 and 3 at Precio8. Family 1 is green on
// light yellow. The main tabs are made by each test; a sub-panel tab of Orden 0 is always
// there and never shown.
class SalesPanel : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the inserts below need its database.
        DbTest::SetUp();
        Param.nCodDpto = 1;
        Param.lTamañoFuente = QStringLiteral("9");
        Param.lAjustarPantalla = QStringLiteral("0");
        // Pictures start switched off, so captions stay visible unless a test turns them on.
        Param.lActivaImagenesKUZ = QStringLiteral("0");
        // The three ProdPrecio values are column numbers: 0 stands for Precio, 3 for Precio3 and 8
        // for Precio8. The tab inserted last has EsGrupo 1, which sets it apart from the main tabs
        // the tests create and delete.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, ProdPrecio1, "
            "ProdPrecio2, ProdPrecio3) VALUES (1, 'Restaurante', 'EUR', 0, 3, 8);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto) VALUES "
            "(1, 'Carnes', 2, 14);\n"
            "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, cFondo, "
            "cTexto, EsGrupo, Grupo) VALUES (1, 500, 0, 'Grupo', 1, 1, 1, 1);"));
        // The button arrays outlive a test, so they are reset before the next one reads them.
        sales::LimpiaDatosBotones();
        // Any dialog is noted by name and rejected at once, so an unexpected one cannot block the
        // run; TearDown then reports it.
        Modal::script([this](QDialog &d) {
            abiertos << d.objectName();
            d.reject();
        });
    }

    void TearDown() override
    {
        // Panel work must open no dialog. A test that expected one would have to empty the list
        // before it ends.
        EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(u',').toStdString();
        DbTest::TearDown();
    }

    // Main tabs 1 to n: "TOP 40" (999, Orden 0) first, then "T1" .. with codes 1 ..,
    // red with a bright white caption.
    void pestanas(int n)
    {
        // TOP 40 counts as one of the n tabs, so n = 0 inserts nothing and n = 1 inserts TOP 40
        // alone.
        if (n > 0)
            sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                               "Descripcion, cFondo, cTexto, EsGrupo) VALUES "
                               "(1, 999, 0, 'TOP 40', 0, 15, 0);"));
        // The loop stops before n: pestanas(3) gives TOP 40, T1 and T2. With TOP 40 at position 0,
        // tab Ti stands at position i, which the tests use to name the expected captions.
        for (int i = 1; i < n; ++i)
            sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                               "Descripcion, cFondo, cTexto, EsGrupo) VALUES "
                               "(1, %1, %1, 'T%1', 4, 15, 0);")
                    .arg(i));
    }
    void subPaneles(int pestana, int n)
    {
        // Sub-panel codes are the tab's code times ten plus the order, so subPaneles(1, 2) makes
        // 11 and 12. The tab then has three pages: its own page 0 and these two.
        for (int i = 1; i <= n; ++i)
            sql(QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, "
                               "IdCodigoSubPestana, Orden) VALUES (1, %1, %2, %3);")
                    .arg(pestana)
                    .arg(pestana * 10 + i)
                    .arg(i));
    }
    void producto(
        int codigo, const QString &columnas = {}, const QString &valores = {}, int categoria = 1)
    {
        // The two lists are spliced into the SQL unquoted and must match one to one, so a value
        // may be an expression or NULL and text needs its own quotes. The values are substituted
        // last, so a percent sign in a file path is not taken for a placeholder.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion%1) "
                           "VALUES (%2, %3, 'P%3'%4);")
                .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas)
                .arg(categoria)
                .arg(codigo)
                .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    // A button of page `pagina` at `slot`, stored as panel maintenance stores it.
    void boton(int pestana, int pagina, int slot, int producto, int categoria = 1)
    {
        // The button code joins page and slot as 40 * page + slot: page 1, slot 5 is 45 and page
        // 2, slot 39 is 119. The slot must stay within 0 to 39 or the code would fall on the next
        // page.
        sql(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                           "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "
                           "(1, %1, %2, %3, %4, %5, %6);")
                .arg(pestana)
                .arg(40 * pagina + slot)
                .arg(categoria)
                .arg(producto)
                .arg(pagina)
                .arg(slot));
    }

    fKUZ *pantalla()
    {
        // Keeps the screen in v, which the helpers below read without checking, so a test calls
        // this before any of them.
        v = Forms::get<fKUZ>();
        return v;
    }

    QStringList captionsPestanas() const
    {
        // The result has seven entries in all cases; a key without a tab gives an empty string,
        // which keeps the positions comparable.
        QStringList out;
        for (int i = 0; i < 7; ++i)
            out << v->lBotonp(i)->text();
        return out;
    }
    // The filled product slots as "slot:caption".
    QStringList llenos() const
    {
        // A slot counts as filled when its key is enabled, whatever its caption says. A disabled
        // key with a leftover caption is missed here and caught by esBlanco().
        QStringList out;
        for (int i = 0; i < 40; ++i)
            if (v->bBoton(i)->isEnabled())
                out << QStringLiteral("%1:%2").arg(i).arg(v->lBoton(i)->text());
        return out;
    }
    // A blank slot has to be blank twice over, on the screen and in the arrays: a product id left
    // behind in the arrays would not show on the key.
    void esBlanco(int i) const
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(v->bBoton(i)->isEnabled());
        EXPECT_TRUE(v->lBoton(i)->text().isEmpty());
        // Palette numbers 7 and 8 are the blank key's background and caption.
        EXPECT_EQ(fondo(v->bBoton(i)), 7);
        EXPECT_EQ(texto(v->lBoton(i)), 8);
        EXPECT_TRUE(sales::panel::imagenBoton(v->bBoton(i)).isNull());
        EXPECT_EQ(sales::BotonIdCategoria[size_t(i)], 0);
        EXPECT_EQ(sales::BotonIdProducto[size_t(i)], 0);
        EXPECT_FALSE(sales::BotonCompuesto[size_t(i)] || sales::BotonDescLibre[size_t(i)]
            || sales::BotonPrecioLibre[size_t(i)]);
        EXPECT_TRUE(sales::BotonPrecio1[size_t(i)].isZero());
        EXPECT_TRUE(sales::BotonPrecio2[size_t(i)].isZero());
        EXPECT_TRUE(sales::BotonPrecio3[size_t(i)].isZero());
    }
    // What an earlier page left in the arrays.
    static void ensuciaArrays()
    {
        // These values belong to no product of the tests, so a slot the page load fails to write
        // shows up as 7, 77, 9.99 or true.
        sales::BotonIdCategoria.fill(7);
        sales::BotonIdProducto.fill(77);
        sales::BotonCompuesto.fill(true);
        sales::BotonPrecio1.fill(eur("9.99"));
        sales::BotonPrecio2.fill(eur("9.99"));
        sales::BotonPrecio3.fill(eur("9.99"));
        sales::BotonDescLibre.fill(true);
        sales::BotonPrecioLibre.fill(true);
    }

    // Null until pantalla() has run.
    fKUZ *v = nullptr;
    QStringList abiertos;
};

// ---- The tab strip ----

TEST_P(SalesPanel, TabStripFillsSevenFromTheFirstPosition)
{
    struct Caso
    {
        int tabs; // main tabs, TOP 40 included
        int primera;
        QStringList captions;
        bool abajo;
    };
    // Seven tabs fill the strip with nothing after them, so the down key is off; an eighth turns
    // it on. Ten tabs from position 7 leave T7, T8 and T9 and four empty keys, and from position
    // 10 nothing is left to show.
    const Caso casos[] = {
        { 7, 0, { "TOP 40", "T1", "T2", "T3", "T4", "T5", "T6" }, false },
        { 8, 0, { "TOP 40", "T1", "T2", "T3", "T4", "T5", "T6" }, true },
        { 10, 7, { "T7", "T8", "T9", "", "", "", "" }, false },
        { 10, 10, { "", "", "", "", "", "", "" }, false },
        { 0, 0, { "", "", "", "", "", "", "" }, false },
    };
    pantalla();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.tabs) + " from " + std::to_string(c.primera));
        // The group tab stays, so each load also proves that it is kept off the strip.
        sql(QStringLiteral("DELETE FROM SubPestanas; DELETE FROM Pestanas WHERE EsGrupo = 0;"));
        pestanas(c.tabs);
        // T2 is the third tab and exists only from three tabs on.
        if (c.tabs > 2)
            subPaneles(2, 1);
        // The up key is switched on before the load to show what the load does with it: with 8
        // tabs from 0 it stays on, with 10 from 7 it goes off.
        v->bArribaP->setEnabled(true);
        v->CargaPestanas(c.primera);
        EXPECT_EQ(captionsPestanas(), c.captions);
        EXPECT_EQ(v->bAbajoP->isEnabled(), c.abajo);
        // Only a move down leaves the previous seven reachable.
        EXPECT_EQ(v->bArribaP->isEnabled(), c.abajo);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const bool lleno = !c.captions[i].isEmpty();
            EXPECT_EQ(v->bBotonp(i)->isEnabled(), lleno);
            // An empty key takes the blank colours 7 and 8, TOP 40 its own 0 and the red tabs 4,
            // the last two with caption 15.
            const int esperadoFondo = !lleno ? 7 : c.captions[i] == QLatin1String("TOP 40") ? 0 : 4;
            const int esperadoTexto = lleno ? 15 : 8;
            EXPECT_EQ(fondo(v->bBotonp(i)), esperadoFondo);
            EXPECT_EQ(texto(v->lBotonp(i)), esperadoTexto);
            if (lleno) {
                EXPECT_EQ(sales::panel::tag(v->bBotonp(i)), esperadoFondo);
                EXPECT_EQ(sales::panel::tag(v->lBotonp(i)), esperadoTexto);
            }
            // Only the tab with a sub-panel shows its page counter.
            const bool contador = c.captions[i] == QLatin1String("T2");
            EXPECT_EQ(v->sPanels(i)->isVisibleTo(v->bBotonp(i)), contador);
            // The counter shows the page number plus one, so a tab on its page 0 reads 1.
            EXPECT_EQ(v->sPanels(i)->text(), contador ? QStringLiteral("1") : QString());
        }
    }
}

TEST_P(SalesPanel, ScrollKeysMoveSevenTabsAndStopAtTheEnds)
{
    // Sixteen tabs are TOP 40 and T1 to T15, shown as positions 0 to 6, 7 to 13 and 14 to 15. The
    // last strip holds two tabs, and there the down key goes off.
    pestanas(16);
    pantalla();
    ASSERT_EQ(captionsPestanas().first(), QStringLiteral("TOP 40"));
    ASSERT_TRUE(v->bAbajoP->isEnabled());
    struct Paso
    {
        bool abajo; // else up
        int primera;
        const char *primerCaption;
        bool arriba, abajoActivo;
    };
    const Paso pasos[] = {
        { true, 7, "T7", true, true },
        { true, 14, "T14", true, false },
        { false, 7, "T7", true, true },
        { false, 0, "TOP 40", false, true },
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.primera);
        (p.abajo ? v->bAbajoP : v->bArribaP)->press();
        // The first position is kept in a global that moves in steps of seven, here 0, 7, 14, 7,
        // 0.
        EXPECT_EQ(nPrimeraPestana, p.primera);
        EXPECT_EQ(v->lBotonp(0)->text(), QString::fromLatin1(p.primerCaption));
        EXPECT_EQ(v->bArribaP->isEnabled(), p.arriba);
        EXPECT_EQ(v->bAbajoP->isEnabled(), p.abajoActivo);
        // The first tab of the new seven is marked and its page shown.
        EXPECT_EQ(nPaginaBotones, 0);
        EXPECT_TRUE(conBorde(v->bBotonp(0)));
    }
}

// ---- Product pages ----

TEST_P(SalesPanel, PageZeroFillsItsSlotsAndBlanksTheRest)
{
    pestanas(2);
    // The database adds the price up itself. Where it does so in binary the sum is slightly more
    // than 0.3, and the array must still hold exactly 0.30.
    producto(1, QStringLiteral("Compuesto, DescLibre, PrecioLibre, Precio"),
        QStringLiteral("1, 1, 0, 0.1 + 0.2"));
    producto(2, QStringLiteral("PrecioLibre"), QStringLiteral("1"));
    boton(1, 0, 3, 1);
    boton(1, 0, 17, 2);
    boton(1, 0, 5, 99); // its product was deleted
    pantalla();
    // The arrays are dirtied after the screen's first load, which could otherwise overwrite the
    // traces before the press under test.
    ensuciaArrays();
    // Key 0 is TOP 40, so key 1 is tab T1 with code 1, where the buttons were stored.
    v->bBotonp(1)->press();

    // Slot 5 is missing although it has a button row: without its product it counts as blank, and
    // the loop below checks it in full.
    EXPECT_EQ(llenos(), QStringList({ "3:P1", "17:P2" }));
    for (int i = 0; i < 40; ++i)
        if (i != 3 && i != 17)
            esBlanco(i);
    EXPECT_EQ(sales::BotonIdCategoria[3], 1);
    EXPECT_EQ(sales::BotonIdProducto[3], 1);
    EXPECT_TRUE(sales::BotonCompuesto[3]);
    EXPECT_TRUE(sales::BotonDescLibre[3]);
    EXPECT_FALSE(sales::BotonPrecioLibre[3]);
    EXPECT_EQ(sales::BotonPrecio1[3], eur("0.30"));
    EXPECT_EQ(sales::BotonIdProducto[17], 2);
    EXPECT_TRUE(sales::BotonPrecioLibre[17]);
    EXPECT_FALSE(sales::BotonCompuesto[17] || sales::BotonDescLibre[17]);
    EXPECT_TRUE(v->cPanel->isVisibleTo(v));
}

TEST_P(SalesPanel, ButtonColoursAndTagsFollowTheProductOrItsFamily)
{
    pestanas(2);
    struct Caso
    {
        int categoria;
        const char *personalizado;
        int fondo, texto;
    };
    // The products all store 12 and 15 as their own colours, so a different result can come only
    // from the Personalizado flag, where NULL and 0 mean the same.
    const Caso casos[] = {
        { 1, "1", 12, 15 }, // its own colours
        { 1, "NULL", 2, 14 }, // the family's
        { 1, "0", 2, 14 }, { 3, "0", 0, 0 }, // no family row: black on black
    };
    // The slot number runs in step with the cases, here and again in the checking loop, so the
    // order of the table decides which key belongs to which case.
    int slot = 0;
    for (const Caso &c : casos) {
        producto(100 + slot, QStringLiteral("Personalizado, CFondo, CTexto"),
            QStringLiteral("%1, 12, 15").arg(QLatin1String(c.personalizado)), c.categoria);
        boton(1, 0, slot, 100 + slot, c.categoria);
        ++slot;
    }
    pantalla();
    v->bBotonp(1)->press();
    slot = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(fondo(v->bBoton(slot)), c.fondo);
        EXPECT_EQ(texto(v->lBoton(slot)), c.texto);
        EXPECT_EQ(sales::panel::tag(v->bBoton(slot)), c.fondo);
        EXPECT_EQ(sales::panel::tag(v->lBoton(slot)), c.texto);
        ++slot;
    }
}

// What a key shows, taken from the screen: the colour most of it is painted in, and the whole
// picture, which must be the one the key shows with its sheets set on it afresh.
struct Pintado
{
    QRgb fondo = 0;
    QImage imagen;
};
Pintado pintado(QWidget *boton)
{
    Pintado p;
    // The picture is taken from the widget as it stands, before pintadoAfresco() touches its
    // sheets.
    p.imagen = boton->grab().toImage();
    std::map<QRgb, int> veces;
    // Forcing the alpha bits on counts pixels of one colour together even if their alpha differs.
    // The background wins as long as the caption covers less of the key than it does.
    for (int y = 0; y < p.imagen.height(); ++y)
        for (int x = 0; x < p.imagen.width(); ++x)
            ++veces[p.imagen.pixel(x, y) | 0xFF000000u];
    int mas = 0;
    // On a tie the lower colour value is kept, since the map runs upwards and only a larger count
    // replaces the choice.
    for (const auto &[color, n] : veces)
        if (n > mas) {
            mas = n;
            p.fondo = color;
        }
    return p;
}
QImage pintadoAfresco(QWidget *boton, QWidget *rotulo)
{
    // Emptying a sheet and setting it again makes Qt work the style out anew. If the earlier
    // picture differs from this one, the widget was still painted with an older style although its
    // sheet text was already right.
    for (QWidget *w : { rotulo, boton }) {
        const QString estilo = w->styleSheet();
        w->setStyleSheet(QString());
        w->setStyleSheet(estilo);
    }
    return boton->grab().toImage();
}

// Page after page, every key and tab shows the colours of what it holds: a key a product left
// is light grey, also after a product painted in the blank key's own colours, and no key keeps
// the colours of the page before, on its sheet or on the screen.
TEST_P(SalesPanel, KeysShowTheColoursOfWhatTheyHoldPageAfterPage)
{
    pestanas(4);
    // Tab 2 gets colours of its own, and tab 3 the same 7 and 8 as an empty key, so that a repaint
    // skipped because the colours look alike would be noticed.
    sql(QStringLiteral("UPDATE Pestanas SET cFondo = 9, cTexto = 14 WHERE IdCodigoPestana = 2;"
                       "UPDATE Pestanas SET cFondo = 7, cTexto = 8 WHERE IdCodigoPestana = 3;"));
    // Tab 1: slots 0 to 7 in their own colours, one in the blank key's; tab 2: slots 4 to 11,
    // their family's colours or their own; tab 3 holds nothing.
    std::map<std::pair<int, int>, std::pair<int, int>> colores; // (tab, slot) -> colours
    // Background and caption for slots 0 to 7 of tab 1; slot 1 has the blank key's own 7 and 8.
    const int propios[8][2] = { { 12, 15 }, { 7, 8 }, { 0, 15 }, { 14, 0 }, { 1, 11 }, { 9, 14 },
        { 15, 0 }, { 5, 10 } };
    for (int slot = 0; slot < 8; ++slot) {
        producto(1 + slot, QStringLiteral("Personalizado, CFondo, CTexto"),
            QStringLiteral("1, %1, %2").arg(propios[slot][0]).arg(propios[slot][1]));
        boton(1, 0, slot, 1 + slot);
        colores[{ 1, slot }] = { propios[slot][0], propios[slot][1] };
        const int otro = 11 + slot;
        // On tab 2 the odd products use their own 3 and 13, the even ones the family's 2 and 14.
        // With slot = 3, product 14 goes to key 7 in 3 and 13; with slot = 2, product 13 goes to
        // key 6 in 2 and 14.
        const bool suyos = slot % 2 == 1;
        producto(otro, QStringLiteral("Personalizado, CFondo, CTexto"),
            QStringLiteral("%1, 3, 13").arg(suyos ? 1 : 0));
        boton(2, 0, 4 + slot, otro);
        colores[{ 2, 4 + slot }] = suyos ? std::pair(3, 13) : std::pair(2, 14);
    }
    pantalla();
    // Tabs 1 and 2 share keys 4 to 7, so going between them changes the colours of filled keys,
    // while tabs 3 and 0 have no buttons and empty the whole page. No tab has sub-panels, so a
    // press shows page 0.
    for (int pestana : { 1, 2, 3, 1, 2, 1, 0, 2 }) {
        SCOPED_TRACE("tab " + std::to_string(pestana));
        v->bBotonp(pestana)->press();
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(i);
            const auto c = colores.find({ pestana, i });
            // A key missing from the map is expected blank.
            const auto [fondoEsperado, textoEsperado] = c == colores.end()
                ? std::pair(int(sales::panel::kFondoVacio), int(sales::panel::kTextoVacio))
                : c->second;
            EXPECT_EQ(v->bBoton(i)->isEnabled(), c != colores.end());
            EXPECT_EQ(fondo(v->bBoton(i)), fondoEsperado);
            EXPECT_EQ(texto(v->lBoton(i)), textoEsperado);
            // The sheet can be right while the screen is not, so the painted pixels are checked as
            // well.
            const Pintado p = pintado(v->bBoton(i));
            EXPECT_EQ(QColor(p.fondo), dialogs::colorPaleta(fondoEsperado));
            EXPECT_EQ(p.imagen, pintadoAfresco(v->bBoton(i), v->lBoton(i)));
        }
        // The tapped tab in its colours inverted and framed, the others in their own.
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE("tab key " + std::to_string(t));
            // The tabs' stored colours: 0 for TOP 40, 4 for T1, then 9 and 7 as updated above. A
            // marked tab swaps the pair, so T2 when tapped is painted mostly in 14 instead of 9.
            const int propio = t == 0 ? 0 : t == 2 ? 9 : t == 3 ? 7 : 4;
            const int suTexto = t == 2 ? 14 : t == 3 ? 8 : 15;
            EXPECT_EQ(conBorde(v->bBotonp(t)), t == pestana);
            const Pintado p = pintado(v->bBotonp(t));
            EXPECT_EQ(QColor(p.fondo), dialogs::colorPaleta(t == pestana ? suTexto : propio));
            EXPECT_EQ(p.imagen, pintadoAfresco(v->bBotonp(t), v->lBotonp(t)));
        }
    }
}

TEST_P(SalesPanel, ButtonPricesTakeTheDepartmentsColumnsRounded)
{
    pestanas(2);
    // Tariff 1 at Precio, 2 at Precio3, 3 at Precio8.
    producto(1, QStringLiteral("Precio, Precio1, Precio3, Precio8"),
        QStringLiteral("2.456, 5, 0.105, NULL"));
    boton(1, 0, 0, 1);
    pantalla();
    v->bBotonp(1)->press();
    // 2.456 becomes 2.46. The 5 in Precio1 must not appear, because tariff 1 reads the column
    // Precio.
    EXPECT_EQ(sales::BotonPrecio1[0], eur("2.46"));
    // A half cent goes up: 0.105 gives 0.11, although its nearest binary double lies just under
    // 0.105 and half-to-even would give 0.10.
    EXPECT_EQ(sales::BotonPrecio2[0], eur("0.11"));
    // A NULL price is read as zero.
    EXPECT_TRUE(sales::BotonPrecio3[0].isZero());
}

TEST_P(SalesPanel, PicturesShowAtTheirOwnSizeWhenSwitchedOn)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString foto = carpeta.filePath(QStringLiteral("caña.png"));
    QImage grande(200, 150, QImage::Format_RGB32); // larger than a button: clipped
    grande.fill(Qt::blue);
    ASSERT_TRUE(grande.save(foto));
    // Only the path is made up and no file is written there, so product 2 claims a picture that
    // cannot be loaded.
    const QString falta = carpeta.filePath(QStringLiteral("tinto.png"));

    pestanas(2);
    subPaneles(1, 1);
    const QString columnas = QStringLiteral("TieneImagen, Imagen");
    producto(1, columnas, QStringLiteral("1, '%1'").arg(foto));
    producto(2, columnas, QStringLiteral("1, '%1'").arg(falta));
    producto(3, columnas, QStringLiteral("0, NULL"));
    // The same three products lie on the tab's page 0 and on its sub-panel, so a difference
    // between the pages comes from how each reads the switch.
    for (int pagina : { 0, 1 }) {
        boton(1, pagina, 0, 1);
        boton(1, pagina, 1, 2);
        boton(1, pagina, 2, 3);
    }

    struct Caso
    {
        const char *activa;
        int pagina;
        bool imagenes;
    };
    const Caso casos[] = {
        { "1", 0, true },
        { "0", 0, false },
        { "S", 0, true }, // any text but "0" on page 0
        { "1", 1, true },
        { "S", 1, false }, // a number other than 0 on the sub-panels
        { "0", 1, false },
    };
    pantalla();
    const auto p = v->controlesPanel();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.activa) + " page " + std::to_string(c.pagina));
        Param.lActivaImagenesKUZ = QString::fromLatin1(c.activa);
        v->LimpiaBotones();
        int primer = 0;
        // Page 0 and the sub-panels have separate loaders, and they read the parameter
        // differently: "S" shows pictures on the first and none on the second.
        const Status st = c.pagina == 0
            ? sales::panel::CargaBotonesPestana(db(), p, 1, 1, false)
            : sales::panel::CargaPaginaBotones(db(), p, 1, 1, false, primer, c.pagina);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();

        const QPixmap dibujo = sales::panel::imagenBoton(v->bBoton(0));
        EXPECT_EQ(dibujo.isNull(), !c.imagenes);
        // Picture and caption exclude each other on a key.
        EXPECT_EQ(v->lBoton(0)->isVisibleTo(v->bBoton(0)), !c.imagenes);
        if (c.imagenes) {
            const auto *img = v->bBoton(0)->findChild<QLabel *>(QStringLiteral("Imagen"));
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(dibujo.size(), QSize(200, 150));
            // The label fills the key while the picture keeps its 200 by 150; aligned to the top
            // left, it loses what sticks out to the right and below.
            EXPECT_EQ(img->geometry(), v->bBoton(0)->rect());
            EXPECT_EQ(img->alignment(), Qt::AlignLeft | Qt::AlignTop);
        }
        // A missing file and a product without a picture show their captions.
        for (int slot : { 1, 2 }) {
            EXPECT_TRUE(sales::panel::imagenBoton(v->bBoton(slot)).isNull()) << slot;
            EXPECT_TRUE(v->lBoton(slot)->isVisibleTo(v->bBoton(slot))) << slot;
            EXPECT_EQ(v->lBoton(slot)->text(), QStringLiteral("P%1").arg(slot + 1));
        }
    }
    // A page without the picture takes it away.
    Param.lActivaImagenesKUZ = QStringLiteral("1");
    ASSERT_TRUE(sales::panel::CargaBotonesPestana(db(), p, 1, 1, false).ok());
    ASSERT_FALSE(sales::panel::imagenBoton(v->bBoton(0)).isNull());
    // Tab 999 has no buttons, so this load has to clear slot 0 rather than replace its picture.
    ASSERT_TRUE(sales::panel::CargaBotonesPestana(db(), p, 1, 999, false).ok());
    EXPECT_TRUE(sales::panel::imagenBoton(v->bBoton(0)).isNull());
}

// A window of 56 option slots, as the option dialogs have.
struct VentanaOpciones
{
    // The buttons hang from this widget and each label from its button, so Qt deletes them with
    // it. Declared first, it is destroyed last, after the arrays that point to them.
    QWidget raiz;
    ControlArray<TouchButton> bBoton;
    ControlArray<QLabel> lBoton;
    explicit VentanaOpciones(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto *b = new TouchButton(QStringLiteral("bBoton"), {}, &raiz);
            bBoton.set(i, b);
            lBoton.set(i, new QLabel(QStringLiteral("x"), b));
        }
    }
    // The result points into this window's arrays, so it must not outlive the window.
    sales::panel::ControlesPanel controles() const
    {
        sales::panel::ControlesPanel p;
        p.bBoton = &bBoton;
        p.lBoton = &lBoton;
        return p;
    }
};

TEST_P(SalesPanel, ResettingAWindowsButtonsCoversAllItsSlots)
{
    for (int nSlots : { 40, 56 }) {
        SCOPED_TRACE(nSlots);
        VentanaOpciones w(nSlots);
        for (int i = 0; i < nSlots; ++i) {
            // Painted and hidden beforehand, so the reset has to restore both the colours and the
            // visibility.
            sales::panel::pinta(w.bBoton(i), w.lBoton(i), 12, 15);
            w.bBoton(i)->hide();
        }
        sales::OpcionIdCategoria.fill(3);
        sales::OpcionIdProducto.fill(4);
        sales::OpcionSelIdCategoria.fill(5);
        sales::OpcionSelIdProducto.fill(6);
        sales::CombinadoUnidades.fill(1.5);
        sales::BotonIdProducto.fill(77);
        // With true the reset works on the option arrays and leaves the keys enabled, unlike the
        // sales page, whose blank keys are disabled.
        sales::panel::LimpiaBotones(w.controles(), true);
        for (int i = 0; i < nSlots; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(w.bBoton(i)->isVisibleTo(&w.raiz));
            EXPECT_TRUE(w.bBoton(i)->isEnabled());
            EXPECT_TRUE(w.lBoton(i)->text().isEmpty());
            EXPECT_EQ(fondo(w.bBoton(i)), 7);
            EXPECT_EQ(texto(w.lBoton(i)), 8);
            EXPECT_EQ(w.lBoton(i)->font().family(), QStringLiteral("Arial"));
            EXPECT_EQ(w.lBoton(i)->font().pointSize(), 9);
            // The ids were 3, 4, 5 and 6, so any one left behind makes the sum positive.
            EXPECT_EQ(sales::OpcionIdCategoria[size_t(i)] + sales::OpcionIdProducto[size_t(i)]
                    + sales::OpcionSelIdCategoria[size_t(i)]
                    + sales::OpcionSelIdProducto[size_t(i)],
                0);
            EXPECT_EQ(sales::CombinadoUnidades[size_t(i)], 0);
        }
        // Slots the window lacks keep their option values; the sales page's are not touched.
        if (nSlots == 40) {
            EXPECT_EQ(sales::OpcionIdProducto[40], 4);
        }
        EXPECT_EQ(sales::BotonIdProducto[0], 77);

        // There is no product slot 40 to blank on any window.
        sales::panel::pinta(w.bBoton(nSlots - 1), w.lBoton(nSlots - 1), 12, 15);
        w.lBoton(nSlots - 1)->setText(QStringLiteral("x"));
        // With false a single product slot is blanked. Slot 40 is one past the last product slot,
        // 39, so on the 56-key window the call must change nothing.
        sales::panel::LimpiaBoton(w.controles(), false, nSlots == 56 ? 40 : 39);
        if (nSlots == 56) {
            EXPECT_EQ(fondo(w.bBoton(55)), 12);
            EXPECT_EQ(fondo(w.bBoton(40)), 7);
            // Blanking would have disabled this key; it is still enabled from the reset above.
            EXPECT_TRUE(w.bBoton(40)->isEnabled());
        } else {
            EXPECT_EQ(fondo(w.bBoton(39)), 7);
            EXPECT_FALSE(w.bBoton(39)->isEnabled());
            EXPECT_TRUE(w.lBoton(39)->text().isEmpty());
        }
    }

    // The sales screen's own reset leaves its 40 buttons disabled.
    pantalla();
    v->LimpiaBotones();
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(v->bBoton(i)->isEnabled()) << i;
}

// ---- Tab paging ----

class SalesPanelPaging : public SalesPanel
{
protected:
    // Tab 1 (button 1) has two sub-panels, tab 2 (button 2) none.
    void SetUp() override
    {
        SalesPanel::SetUp();
        pestanas(3);
        subPaneles(1, 2);
        for (int codigo = 1; codigo <= 4; ++codigo)
            producto(codigo);
        // One button per page, each in a different slot, so the list of filled slots alone tells
        // which page is on screen.
        boton(1, 0, 0, 1);
        boton(1, 1, 5, 2); // code 45
        boton(1, 2, 39, 3); // code 119
        boton(2, 0, 8, 4);
        pantalla();
        // Tab 1 must not be the marked one yet: the first press on another tab opens its page 0,
        // and only further presses turn its pages.
        ASSERT_EQ(nPaginaBotones, 0); // the department change selected the first tab
    }
};

TEST_P(SalesPanelPaging, PressesStepThroughTheSubPanelsAndBack)
{
    const struct
    {
        QStringList llenos;
        const char *contador;
        int nReg;
    } pasos[] = {
        { { "0:P1" }, "1", 0 },
        { { "5:P2" }, "2", 40 },
        { { "39:P3" }, "3", 80 },
        { { "0:P1" }, "1", 0 },
        { { "5:P2" }, "2", 40 },
    };
    // Five presses go round the three pages and on: 0, 1, 2, 0, 1. The counter is the page plus
    // one and nReg is 40 times the page.
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.contador);
        v->bBotonp(1)->press();
        EXPECT_EQ(llenos(), p.llenos);
        EXPECT_EQ(v->sPanels(1)->text(), QString::fromLatin1(p.contador));
        EXPECT_TRUE(v->sPanels(1)->isVisibleTo(v->bBotonp(1)));
        EXPECT_EQ(v->nReg, p.nReg);
        // Marked: inverted colours and a border; the first tab unmarked.
        EXPECT_EQ(nPaginaBotones, 1);
        EXPECT_EQ(fondo(v->bBotonp(1)), 15);
        EXPECT_EQ(texto(v->lBotonp(1)), 4);
        EXPECT_TRUE(conBorde(v->bBotonp(1)));
        EXPECT_EQ(fondo(v->bBotonp(0)), 0);
        EXPECT_EQ(texto(v->lBotonp(0)), 15);
        EXPECT_FALSE(conBorde(v->bBotonp(0)));
        // A cursor set for the duration of the load must be gone again after the press.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The fifth press ended on page 1, so the arrays hold that page's product.
    EXPECT_EQ(sales::BotonIdProducto[5], 2);

    // Another tab after paging: its page 0, and the paged tab unmarked.
    v->bBotonp(2)->press();
    EXPECT_EQ(llenos(), QStringList({ "8:P4" }));
    EXPECT_EQ(fondo(v->bBotonp(1)), 4);
    EXPECT_EQ(texto(v->lBotonp(1)), 15);
    EXPECT_FALSE(conBorde(v->bBotonp(1)));
    EXPECT_TRUE(conBorde(v->bBotonp(2)));

    // A tab without sub-panels reloads its page 0 and keeps its counter hidden.
    for (int vez = 0; vez < 2; ++vez) {
        v->bBotonp(2)->press();
        EXPECT_EQ(llenos(), QStringList({ "8:P4" }));
        EXPECT_FALSE(v->sPanels(2)->isVisibleTo(v->bBotonp(2)));
        EXPECT_TRUE(conBorde(v->bBotonp(2)));
        EXPECT_EQ(fondo(v->bBotonp(2)), 15);
    }
}

TEST_P(SalesPanelPaging, ACaptionPressCountsOnceAsItsTabs)
{
    // The caption lies on top of its key. If one touch counted for both, the first press would
    // already move on to page 1 and show 5:P2.
    QTest::mousePress(v->lBotonp(1), Qt::LeftButton);
    EXPECT_EQ(llenos(), QStringList({ "0:P1" }));
    QTest::mousePress(v->lBotonp(1), Qt::LeftButton);
    EXPECT_EQ(llenos(), QStringList({ "5:P2" }));
    EXPECT_EQ(v->sPanels(1)->text(), QStringLiteral("2"));
}

TEST_P(SalesPanelPaging, TabButtonsCountFromTheFirstPositionShown)
{
    sql(QStringLiteral("DELETE FROM Pestanas WHERE EsGrupo = 0;"));
    pestanas(12); // codes 1 to 11 after TOP 40
    producto(10, {}, {});
    boton(10, 0, 21, 10);
    nPrimeraPestana = 7;
    // No tab counts as marked, so the press below is a first press and opens page 0.
    nPaginaBotones = -1;
    // Setting the global does not redraw the strip; the load does.
    v->CargaPestanas(nPrimeraPestana);
    // Key 3 on a strip that starts at position 7 is position 10, tab T10.
    v->bBotonp(3)->press();
    EXPECT_EQ(v->lBotonp(3)->text(), QStringLiteral("T10"));
    EXPECT_EQ(llenos(), QStringList({ "21:P10" }));

    // A tab button with no tab (the shell's own click on an empty strip) marks itself and
    // leaves the page as it was.
    v->bBotonp_Click(6);
    EXPECT_EQ(nPaginaBotones, 6);
    EXPECT_EQ(llenos(), QStringList({ "21:P10" }));
}

TEST_P(SalesPanelPaging, MarkingKeepsTheHeightOfAFittedScreen)
{
    const struct
    {
        const char *ajustar;
        bool cambiaAltura;
    } casos[] = { { "0", true }, { "1", false } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ajustar);
        Param.lAjustarPantalla = QString::fromLatin1(c.ajustar);
        // Both keys start at 31 pixels, so any height that marking sets can be told from one it
        // leaves alone.
        v->bBotonp(0)->resize(v->bBotonp(0)->width(), 31);
        v->bBotonp(1)->resize(v->bBotonp(1)->width(), 31);
        // Marking key 1 and then key 0 takes both through the change: key 0 ends marked, key 1
        // ends unmarked.
        v->bBotonp(1)->press();
        v->bBotonp(0)->press();
        // Without screen fitting a marked key is made 555 twips high and an unmarked one 540; with
        // fitting the height already given has to stay.
        EXPECT_EQ(v->bBotonp(0)->height(), c.cambiaAltura ? v->twips(555) : 31);
        EXPECT_EQ(v->bBotonp(1)->height(), c.cambiaAltura ? v->twips(540) : 31);
        EXPECT_TRUE(conBorde(v->bBotonp(0)));
        EXPECT_FALSE(conBorde(v->bBotonp(1)));
    }
}

} // namespace

// Tests written with TEST_P run only for suites that are instantiated, and the derived fixture is
// a suite of its own, so it needs its own line.
KUZ_INSTANTIATE_DB_TEST(SalesPanel);
KUZ_INSTANTIATE_DB_TEST(SalesPanelPaging);
