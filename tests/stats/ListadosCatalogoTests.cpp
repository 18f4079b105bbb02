// The catalogue listings: products by family (families without description on paper and in
// the workbook), the families, products by department and by panel (the range boxes, the
// blocks where a description changes, the buttons counted once or per button), and the
// products without movement between two dates; golden CP1252 files of the text forms, the
// workbooks' grids and their saved files, the notices.
#include "ContextoGrabado.h"
#include "CorridaLibro.h"
#include "Golden.h"
#include "LineasListado.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Clock;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace listados_catalogo_tests {

using prueba::volcado;
using test::sp;

// A text as the listings write it (CP1252).
QByteArray cp(const char *texto)
{
    // Expected text goes through the listings' own conversion, so "Código" becomes one byte per
    // letter, as in the output. A plain UTF-8 literal holds two bytes for "ó" and would not match;
    // texts in pure ASCII can be compared without this call.
    return ListadoTexto::texto(QString::fromUtf8(texto));
}

// Fixture for the listings run by name against a test database, with the printer, the clock and
// two terminal parameters set to known values. The helpers insert rows with plain SQL, so a test
// can give a Null price, type or cost or leave a reference without its row. A test fills the
// tables first, then runs a listing on screen, to the spool folder or as a recorded workbook.
class ListadosCatalogo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves that function alone and control comes
        // back here. Without this check the set-up would go on without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        // These parameters are global to the process, so they are set before each test and do not
        // depend on what another test left in them.
        terminal::Param.lCorteManual = QStringLiteral("0");
        terminal::Param.lPrecioInvitacionCero = QStringLiteral("0");
        // The titles carry the day of this clock ("LISTADO DE FAMILIAS   31/03/2026"), and the
        // golden files were written for it. Changing the date means changing both the expected
        // titles and the files.
        Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
        // This runs once per test, so several times in one process; registering the same listings
        // again has to be harmless.
        registraListados();
    }
    void TearDown() override
    {
        // The printer table and the clock are shared by the whole process, so both are emptied
        // before the next fixture starts. Google Test calls TearDown after a failed SetUp too,
        // which means this must also work when nothing was configured.
        platform::RawPrinter::shared().configure({});
        Clock::set({});
        DbTest::TearDown();
    }

    // A selection for March 2026 unless the test changes the dates afterwards. The department
    // limits stay as text, as typed in their boxes, because blanks, surrounding spaces and letters
    // are among the cases tested.
    static SeleccionEstadistica seleccion(
        const char *destino, const char *ini = "", const char *fin = "")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QString::fromLatin1(ini);
        sel.dptoFin = QString::fromLatin1(fin);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    // The item on screen: its lines, the dialogs it showed.
    QList<QByteArray> pantalla(
        const char *item, const SeleccionEstadistica &sel, QStringList *dialogos = nullptr)
    {
        prueba::ContextoGrabado c(sel, &db());
        // The name is read as UTF-8 because one item is called "ListadoProdMovAño". True is
        // expected here even when the listing refuses its range or finds no data, so the result
        // does not tell whether anything was listed; the lines and the dialogs do.
        EXPECT_TRUE(ejecutaListado(QString::fromUtf8(item), sel, c));
        // A caller that expects a notice has to pass a list to receive it; without one, a dialog
        // of any kind fails the test. The checks are EXPECT and not ASSERT because an ASSERT can't
        // return from a function that gives back a value.
        if (dialogos)
            *dialogos = c.dialogos;
        else
            EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    // The lines of a listing that follow the page header of the first page.
    static QList<QByteArray> cuerpo(const QList<QByteArray> &lineas)
    {
        // Splitting text that ends in a line feed leaves an empty last element, so seven elements
        // go: with 20 elements, 13 remain from index 6. A list of exactly seven (header alone)
        // gives an empty body, and so does an empty list, since the start lies past its end. The
        // result is a list of its own, so the argument may be a temporary.
        return lineas.mid(6, lineas.size() - 7); // the header's six lines, the last line end
    }
    // Inserts one catalogue row. The prices come as one string of nine SQL values in column order,
    // Precio to Precio8; another count breaks the INSERT. Type and cost are written as Null when
    // their QVariant is null, so the default is type 0 with no cost. The description stands
    // between quotes unchanged and must hold no apostrophe. The family need not exist, which some
    // tests use.
    void producto(int familia, int codigo, const QString &descripcion, const QString &precios,
        const QVariant &tipo = 0, const QVariant &coste = {})
    {
        // There are six placeholders for fourteen columns, since %5 expands to nine values. The
        // last arg call fills %4, %5 and %6 in one pass.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Precio, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, "
                           "Precio7, Precio8, PrecioCoste) VALUES (%1, %2, '%3', %4, %5, %6)")
                .arg(familia)
                .arg(codigo)
                .arg(descripcion)
                .arg(tipo.isNull() ? QStringLiteral("NULL") : tipo.toString(), precios,
                    coste.isNull() ? QStringLiteral("NULL") : coste.toString()));
    }
    // The first three numbers are the button's place (department, tab, button) and the last two
    // the product it sells. One product may sit on several buttons, and the product need not be in
    // the catalogue; the department and panel tests rely on both.
    void boton(int dpto, int pestana, int boton, int familia, int codigo)
    {
        sql(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                           "IdCategoria, IdProducto, nSubPanel) VALUES (%1, %2, %3, %4, %5, 0)")
                .arg(dpto)
                .arg(pestana)
                .arg(boton)
                .arg(familia)
                .arg(codigo));
    }
    // The order is separate from the tab's code, so a tab with a higher code can come first: in
    // the panel test code 2 has order 1 and is listed before code 1.
    void pestana(int dpto, int codigo, int orden, const QString &descripcion)
    {
        sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                           "Descripcion) VALUES (%1, %2, %3, '%4')")
                .arg(dpto)
                .arg(codigo)
                .arg(orden)
                .arg(descripcion));
    }
    // Counts the jobs of the whole test so far, because nothing empties the folder between runs. A
    // check for no jobs therefore covers the earlier runs of the same test as well.
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    // Google Test builds a new fixture for each test, so each one has its own folder, removed with
    // the fixture.
    QTemporaryDir carpeta;
};

const QString kNuevePrecios = QStringLiteral("1.5, 2, 3, 4, 5, 6, 7, 8, 9");

// The shared pieces: the code field and cell, the tariff headings with and without names.
TEST_P(ListadosCatalogo, CatalogueHelpersGiveTheCodesAndTariffHeadings)
{
    // The code for paper has no padding of its own and no thousands separator, 1234 staying
    // "1234". The listings that use it fit it into a field of 15.
    EXPECT_EQ(AyudasCatalogo::codigo(12, 5), QStringLiteral("12/ 5"));
    EXPECT_EQ(AyudasCatalogo::codigo(1, 1234), QStringLiteral("1/ 1234"));
    // A code cell is filled with blanks to 16 characters: 1 digit and 15 blanks, or 3 digits and
    // 13 blanks. The comparisons with workbook cells need those blanks.
    EXPECT_EQ(AyudasCatalogo::codigoCelda(7), QStringLiteral("7") + QString(15, u' '));
    EXPECT_EQ(AyudasCatalogo::codigoCelda(123), QStringLiteral("123") + QString(13, u' '));

    // Without a configuration row the nine headings exist but are empty. The "Tarifa n" names
    // appear once there is a row, as the next check shows.
    EXPECT_EQ(AyudasCatalogo::encabezadosTarifas(db()).value(), QStringList(9, QString()));
    // Tariff 2 is not named in the INSERT and tariff 3 is an empty string; both end up as "Tarifa
    // n", so Null and empty are treated alike.
    sql(QStringLiteral("INSERT INTO Configuracion (TextoTarifa0, TextoTarifa1, TextoTarifa3) "
                       "VALUES ('Normal', 'Terraza', '')"));
    EXPECT_EQ(AyudasCatalogo::encabezadosTarifas(db()).value(),
        (QStringList { QStringLiteral("Normal"), QStringLiteral("Terraza"),
            QStringLiteral("Tarifa 2"), QStringLiteral("Tarifa 3"), QStringLiteral("Tarifa 4"),
            QStringLiteral("Tarifa 5"), QStringLiteral("Tarifa 6"), QStringLiteral("Tarifa 7"),
            QStringLiteral("Tarifa 8") }));
    // Just the beginning of the text is compared; what follows the blank line after "Objeto" is
    // left open by this check.
    EXPECT_TRUE(AyudasCatalogo::textoErrorLibro(0, QStringLiteral("No cabe"), QStringLiteral("X"))
                    .startsWith(QStringLiteral("Ha ocurrido un error de conexión con Excel.\n\n"
                                               "Error : 0\nInfo : No cabe\nObjeto : X\n\n")));
}

// Products by family on screen and to a printer: one heading for two families of the same
// description, none for a family without description (its products follow the family
// before), a blank for a Null price, the product code with its thousands separator, the
// 51st product on page 2 without a new heading; families without products and products
// without a family stay out.
TEST_P(ListadosCatalogo, ProductsByFamilyOnPaperAndScreen)
{
    HistoriaVentas(db())
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QStringLiteral("Bebidas"))
        .familia(3, QString())
        .familia(4, QStringLiteral("Postres caseros de la abuela"))
        .familia(5, QStringLiteral("Vacía"));
    // The Null is set by its own UPDATE, so the case does not depend on how the helper stores a
    // null QString. Null and an empty description behave differently in these listings.
    sql(QStringLiteral("UPDATE Categorias SET Descripcion = NULL WHERE IdCategoria = 3"));
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1, QStringLiteral("0.55"));
    producto(2, 1000, QStringLiteral("Vino de la casa tinto crianza"), kNuevePrecios, 1);
    producto(3, 7, QStringLiteral("Sin familia descrita"), kNuevePrecios, 2);
    sql(QStringLiteral("UPDATE Productos SET Precio3 = NULL WHERE IdCategoria = 3"));
    // With the three products above these make 51. Page 1 holds 50, that is three and Tarta 1 to
    // 47, and Tarta 48 is alone on page 2.
    for (int i = 1; i <= 48; ++i)
        producto(4, i, QStringLiteral("Tarta %1").arg(i), kNuevePrecios, 0);
    // Family 9 has no row in Categorias, which makes this the product without a family.
    producto(9, 1, QStringLiteral("Huérfano"), kNuevePrecios);

    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListProductosFamilia"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("productos_familia"));
    EXPECT_TRUE(enPantalla.contains(cp("Código: 1 - Bebidas")));
    EXPECT_FALSE(enPantalla.contains(cp("Código: 2 ")));
    EXPECT_FALSE(enPantalla.contains(cp("Código: 3 ")));
    // The family name is cut to 24 characters: "Postres caseros de la abuela" ends in "ab".
    // Including the line end in the search proves that nothing follows the cut.
    EXPECT_TRUE(enPantalla.contains(cp("Código: 4 - Postres caseros de la ab\r\n")));
    EXPECT_FALSE(enPantalla.contains(cp("Vacía")));
    // The é is written as its CP1252 byte here, so this search does not go through the listings'
    // own conversion.
    EXPECT_FALSE(enPantalla.contains("Hu\xe9rfano"));
    // A form feed separates the pages, so one of them splits the text into two elements. The count
    // is asserted because the checks below index the second page.
    const QList<QByteArray> paginas = enPantalla.split('\x0C');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains("Tarta 48"));
    EXPECT_FALSE(paginas[1].contains("Tarta 47"));
    EXPECT_FALSE(paginas[1].contains(cp("Código: 4")));
    // The family without description: its product right after the family before, a Null
    // price as blanks.
    const QList<QByteArray> l = cuerpo(paginas[0].split('\n'));
    ASSERT_GT(l.size(), 6) << volcado(l).toStdString();
    // The body starts with rule, title, rule and the Caña at indexes 0 to 3. Finding family 2's
    // product at index 4 shows that no second block was opened for the repeated description. The
    // codes are right-aligned in fields of eight, each followed by a blank: three blanks and
    // "1.000".
    EXPECT_TRUE(l[4].startsWith(sp(7) + "2 " + sp(3) + "1.000 ")) << l[4].toStdString();
    EXPECT_TRUE(l[5].startsWith(sp(7) + "3 " + sp(7) + "7 ")) << l[5].toStdString();
    // Precio2 is 3,00, Precio3 is Null and Precio4 is 5,00. Between the two figures lie one
    // separator, the eight blanks of the empty price, another separator and the four blanks that
    // pad 5,00: fourteen in all.
    EXPECT_TRUE(l[5].contains("3,00 " + sp(13) + "5,00")) << l[5].toStdString();
}

// Products by family as a workbook: the family rows, none for a family without description,
// the workbook completed with its legend after five empty rows; saved as the grid.
TEST_P(ListadosCatalogo, ProductsByFamilyWorkbookSkipsAFamilyWithoutDescription)
{
    HistoriaVentas(db())
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QString())
        .familia(3, QStringLiteral("Postres"));
    sql(QStringLiteral("UPDATE Categorias SET Descripcion = NULL WHERE IdCategoria = 2"));
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1, QStringLiteral("0.55"));
    producto(2, 1500, QStringLiteral("Sin familia"), kNuevePrecios, 2);
    producto(3, 4, QStringLiteral("Flan"), kNuevePrecios, 0);
    sql(QStringLiteral("UPDATE Productos SET Precio8 = NULL WHERE IdCategoria = 3"));

    // The run takes place in the constructor's object, so the data must be complete by now. The
    // workbook is a pointer that the test asserts before dereferencing it; a listing that never
    // made one would otherwise crash the test program.
    prueba::CorridaLibro corrida(
        QStringLiteral("ListProductosFamilia"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.ejecutado);
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(corrida.contexto.dialogos, QStringList());
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1), QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS   31/03/2026"));
    EXPECT_TRUE(x.formato(1, 1).negrita);
    EXPECT_EQ(x.formato(1, 1).puntos, 14);
    EXPECT_EQ(LibroListado::kRojo, x.formato(1, 1).color);
    // The borders of the heading row end at column F although the headings go on to N, the Tipo
    // column checked below.
    EXPECT_TRUE(x.formato(3, 6).bordes);
    EXPECT_FALSE(x.formato(3, 7).bordes);
    EXPECT_EQ(x.textoCelda(3, 14), QStringLiteral("Tipo(C/B/O)"));
    // Rows 4 to 8 of the sheet. A product row holds family code, product code, description, nine
    // prices, cost and type. Decimals use a point and codes have no thousands separator, unlike on
    // paper; a Null price or cost is an empty cell and not 0.00.
    const QStringList esperadas[] = {
        { QStringLiteral("Bebidas") },
        { "1", "1", QStringLiteral("Caña"), "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00",
            "8.00", "9.00", "0.55", "1" },
        { "2", "1500", QStringLiteral("Sin familia"), "1.50", "2.00", "3.00", "4.00", "5.00",
            "6.00", "7.00", "8.00", "9.00", "", "2" },
        { QStringLiteral("Postres") },
        { "3", "4", QStringLiteral("Flan"), "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00",
            "8.00", "", "", "0" },
    };
    int fila = 4;
    for (const QStringList &e : esperadas) {
        // All fourteen columns are checked in each row. A family row gives one value, so its other
        // thirteen cells must be empty.
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(x.textoCelda(fila, c + 1), c < e.size() ? e[c] : QString())
                << fila << "," << c + 1;
        ++fila;
    }
    EXPECT_TRUE(x.formato(4, 1).negrita);
    // Row 7 is "Postres". Family 2 has no row of its own, so its product on row 6 stands directly
    // under the Caña of family 1.
    EXPECT_TRUE(x.formato(7, 1).negrita);
    // The last product is on row 8, so rows 9 to 13 are the five empty ones and the legend begins
    // on row 14. One product more would move all of these numbers by one.
    for (int vacia = 9; vacia < 14; ++vacia)
        EXPECT_EQ(x.textoCelda(vacia, 6), QString()) << vacia;
    EXPECT_EQ(x.textoCelda(14, 6), QStringLiteral("0 = Comida"));
    EXPECT_EQ(x.textoCelda(15, 6), QStringLiteral("1 = Bebida"));
    EXPECT_EQ(x.textoCelda(16, 6), QStringLiteral("2 = Otros"));
    EXPECT_TRUE(x.formato(16, 6).negrita);
    corrida.guardadoIgual();
}

// A workbook that cannot be saved ends in the box naming the failure; an empty catalogue
// gives the notice and a workbook with its title and headings only, on paper nothing.
class LibroQueFalla : public prueba::LibroGrabado
{
public:
    using LibroGrabado::LibroGrabado;
    // Just the last step of the workbook fails; the other calls keep the behaviour of the
    // recording base class. The listing therefore writes its whole sheet before it meets the
    // error.
    platform::Result<QString> guardaYAbre() override
    {
        return platform::Result<QString>::failure(QStringLiteral("El listado no cabe"));
    }
};

TEST_P(ListadosCatalogo, FamilyWorkbooksTellAFailureInTheirBoxAndAnEmptyCatalogue)
{
    const char *items[] = { "ListProductosFamilia", "ListFamilias", "ListProductosFechaAlta",
        "ListProductosNoVisible" };
    for (const char *item : items) {
        SCOPED_TRACE(item);
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
        EXPECT_EQ(c.dialogos.size(), 1);
        // The tables are still empty in this first loop. The rows that end the notice are added
        // after it, so the order of the two halves matters.
        EXPECT_TRUE(c.dialogos.value(0).contains(
            QStringLiteral("No existen datos que cumplan esa condición...")));
        // Each recorded call begins with its kind and cell, so "texto 3," finds the texts written
        // to row 3, the headings, and "texto 4," those of the first data row. Three is the least
        // that fits all four items, the families' sheet having three columns.
        EXPECT_GE(c.llamadasLibro.filter(QStringLiteral("texto 3,")).size(), 3);
        EXPECT_TRUE(c.llamadasLibro.filter(QStringLiteral("texto 4,")).isEmpty());
        // Even without data the workbook is saved and opened, as the last call. Reading it with
        // value gives an empty string when no call was recorded, so the check fails without an
        // out-of-range access.
        EXPECT_EQ(c.llamadasLibro.value(c.llamadasLibro.size() - 1), QStringLiteral("guardaYAbre"));

        const SeleccionEstadistica papel = seleccion("Listados");
        prueba::ContextoGrabado p(papel, &db());
        EXPECT_TRUE(ejecutaListado(QString::fromLatin1(item), papel, p));
        EXPECT_EQ(p.dialogos.size(), 1);
        EXPECT_TRUE(impresos().isEmpty());
    }
    HistoriaVentas(db()).familia(1, QStringLiteral("Bebidas"), 1);
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1);
    // One product has to qualify for all four listings: its date lies in March for the listing by
    // date added, and NoVisible puts it among the deactivated ones. Without these values two of
    // the items would give the no-data notice and not reach the save.
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-03-10', NoVisible = 1"));
    for (const char *item : items) {
        SCOPED_TRACE(item);
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        QStringList llamadas;
        // The factory is replaced before the listing runs, so the listing builds its sheet in the
        // failing workbook.
        c.creaLibro = [&](const QString &) { return std::make_unique<LibroQueFalla>(llamadas); };
        EXPECT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
        // Exactly one dialog, the error box. The deactivated products' listing normally closes
        // with "Listado Terminado", and after a failed save that must not follow as a second
        // dialog. The box names the item itself as its object.
        ASSERT_EQ(c.dialogos.size(), 1);
        EXPECT_TRUE(c.dialogos[0].contains(AyudasCatalogo::textoErrorLibro(
            0, QStringLiteral("El listado no cabe"), QString::fromLatin1(item))))
            << c.dialogos[0].toStdString();
    }
}

// The families in their display order on paper (the 51st on page 2) and in the workbook.
TEST_P(ListadosCatalogo, FamiliesInTheirOrder)
{
    HistoriaVentas h(db());
    // The third argument is the display order. It runs against the codes here, family 3 before
    // family 7, so sorting by code would fail the checks.
    h.familia(7, QStringLiteral("Cervezas"), 2)
        .familia(3, QStringLiteral("Vinos"), 1)
        .familia(9, QStringLiteral("Refrescos y zumos naturales del día"), 1500);
    // The 48 orders from 2000 on come after the three families above. That makes 51 families, with
    // Familia 47 as the single one on page 2.
    for (int i = 0; i < 48; ++i)
        h.familia(100 + i, QStringLiteral("Familia %1").arg(i), 2000 + i);
    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListFamilias"), seleccion("<< Por Pantalla >>"), seleccion("Listados"),
        carpeta.path(), QStringLiteral("familias"));
    const QList<QByteArray> paginas = enPantalla.split('\x0C');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains("Familia 47"));
    const QList<QByteArray> l = cuerpo(paginas[0].split('\n'));
    ASSERT_GT(l.size(), 3);
    // The description field is 30 wide ("Vinos" and 25 blanks) and the order field is 4, aligned
    // to the right.
    EXPECT_EQ(l[0], sp(5) + "3" + sp(9) + ' ' + "Vinos" + sp(25) + ' ' + "   1 \r");
    EXPECT_TRUE(l[1].startsWith(sp(5) + "7 ")) << l[1].toStdString();
    // The order 1500 is written with its thousands point as "1.500", five characters, and the
    // field of four keeps the left part, "1.50". The description is cut to its 30 characters as
    // well. The workbook below has both in full.
    EXPECT_EQ(l[2], sp(5) + "9" + sp(9) + ' ' + "Refrescos y zumos naturales de" + ' ' + "1.50 \r");

    prueba::CorridaLibro corrida(QStringLiteral("ListFamilias"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.libro);
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1), QStringLiteral("LISTADO DE FAMILIAS   31/03/2026"));
    EXPECT_EQ(x.textoCelda(4, 1), QStringLiteral("3"));
    EXPECT_EQ(x.textoCelda(5, 2), QStringLiteral("Cervezas"));
    EXPECT_EQ(x.textoCelda(6, 2), QStringLiteral("Refrescos y zumos naturales del día"));
    EXPECT_EQ(x.textoCelda(6, 3), QStringLiteral("1500"));
    EXPECT_EQ(x.anchos().at(2), 35);
    corrida.guardadoIgual();
}

// Products by department: the range boxes, once per button, two departments of one
// description as one group, a Null price as 0,00; the workbook's cost in K and type in L; a
// box that is no number refused.
TEST_P(ListadosCatalogo, ProductsByDepartmentFollowTheButtons)
{
    HistoriaVentas(db())
        .departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .departamento(2, QStringLiteral("Terraza"), QStringLiteral("1.10"))
        .departamento(3, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .departamento(4, QStringLiteral("Sin botones"), QStringLiteral("1.10"))
        .familia(1, QStringLiteral("Bebidas"));
    // Product 1 is the Zumo and product 2 the Agua, yet the Agua is listed first: within a
    // department the order is that of the descriptions and not of the codes.
    producto(1, 1, QStringLiteral("Zumo"), kNuevePrecios, 1, QStringLiteral("0.40"));
    producto(1, 2, QStringLiteral("Agua"), kNuevePrecios, 1);
    // Type 7 is none of the known types, so its column stays blank on paper and in the workbook.
    producto(1, 3, QStringLiteral("Bocadillo"), kNuevePrecios, 7);
    producto(1, 4, QStringLiteral("Sin botón"), kNuevePrecios, 0);
    sql(QStringLiteral("UPDATE Productos SET Precio1 = NULL WHERE IdProducto = 2"));
    boton(1, 1, 1, 1, 1);
    boton(1, 1, 2, 1, 2);
    boton(1, 2, 1, 1, 2); // the water twice in the bar
    boton(2, 1, 1, 1, 3);
    boton(3, 1, 1, 1, 1);

    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListProductosDepartamento"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("productos_departamento"));
    const QList<QByteArray> l = cuerpo(enPantalla.split('\n'));
    // Paper shows three of the nine prices. The line has a margin of 4, the description in 25
    // characters and a blank, then right-aligned fields of 10 for the prices and the type.
    const auto linea = [](const char *desc, const char *p0, const char *p1, const char *tipo) {
        return sp(4) + ListadoTexto::fit(QString::fromUtf8(desc), QStringLiteral("I"), 25) + ' '
            + prueba::derecha(p0, 10) + prueba::derecha(p1, 10) + prueba::derecha("3,00", 10)
            + prueba::derecha(tipo, 10) + '\r';
    };
    const QByteArray regla = sp(3) + QByteArray(71, '-') + '\r';
    // Departments 1 and 3 are both "Bar" and share one block. Its four lines are the Agua from two
    // buttons of department 1 and the Zumo from one button in each department. The block's title
    // is filled to 24 characters, "Dpto : Bar" being 10 plus 14 blanks. Department 4 has no
    // buttons and does not appear.
    const QList<QByteArray> esperadas { regla, sp(3) + "Dpto : Bar" + sp(14) + '\r', regla,
        linea("Agua", "1,50", "0,00", "Bebida"), linea("Agua", "1,50", "0,00", "Bebida"),
        linea("Zumo", "1,50", "2,00", "Bebida"), linea("Zumo", "1,50", "2,00", "Bebida"), regla,
        sp(3) + "Dpto : Terraza" + sp(10) + '\r', regla, linea("Bocadillo", "1,50", "2,00", "") };
    EXPECT_EQ(l, esperadas) << volcado(l).toStdString();

    const struct
    {
        const char *ini;
        const char *fin;
        QList<QByteArray> dptos;
    } rangos[] = {
        { "2", "", { "Dpto : Bar", "Dpto : Terraza" } }, // 2 and 3
        { "", "1", { "Dpto : Bar" } },
        { "  ", " 2 ", { "Dpto : Bar", "Dpto : Terraza" } },
        { "2", "2", { "Dpto : Terraza" } },
    };
    for (const auto &r : rangos) {
        SCOPED_TRACE(std::string(r.ini) + "-" + r.fin);
        QList<QByteArray> dptos;
        int lineas = 0;
        for (const QByteArray &x : cuerpo(pantalla(
                 "ListProductosDepartamento", seleccion("<< Por Pantalla >>", r.ini, r.fin)))) {
            // The margin tells the lines apart: three blanks for titles and rules, four for
            // products. A rule has a dash as its fourth character and falls into neither branch.
            if (x.startsWith(sp(3) + "Dpto : "))
                dptos << x.mid(3).trimmed();
            else if (x.startsWith(sp(4)))
                ++lineas;
        }
        EXPECT_EQ(dptos, r.dptos);
        EXPECT_GT(lineas, 0);
    }
    QStringList dialogos;
    // A range that can't be read stops the listing before its first line: the screen stays empty,
    // without even a page header.
    EXPECT_TRUE(
        pantalla("ListProductosDepartamento", seleccion("<< Por Pantalla >>", "x"), &dialogos)
            .isEmpty());
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QStringLiteral("departamento inicial")))
        << dialogos[0].toStdString();

    prueba::CorridaLibro corrida(
        QStringLiteral("ListProductosDepartamento"), seleccion("<< Excel >>", "1", "2"), &db());
    ASSERT_TRUE(corrida.libro);
    // This workbook ends without a closing notice, unlike those by panel, without movement and of
    // deactivated products.
    EXPECT_EQ(corrida.contexto.dialogos, QStringList());
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1), QStringLiteral("LISTADO PRODUCTOS POR DPTO.   31/03/2026"));
    EXPECT_EQ(x.textoCelda(3, 11), QStringLiteral("PrecioCoste"));
    EXPECT_EQ(x.textoCelda(3, 12), QStringLiteral("Tipo(C/B/O)"));
    EXPECT_EQ(x.textoCelda(4, 1), QStringLiteral("Dpto : Bar"));
    EXPECT_TRUE(x.formato(4, 1).negrita);
    EXPECT_EQ(x.textoCelda(5, 1), QStringLiteral("Agua"));
    // The Agua's Precio1 and cost are Null and come out as 0.00 in C and K. The workbook by family
    // leaves such cells empty, so the two listings must not share one rule for Null.
    EXPECT_EQ(x.textoCelda(5, 3), QStringLiteral("0.00"));
    EXPECT_EQ(x.textoCelda(5, 10), QStringLiteral("9.00"));
    EXPECT_EQ(x.textoCelda(5, 11), QStringLiteral("0.00"));
    EXPECT_EQ(x.textoCelda(6, 1), QStringLiteral("Agua"));
    // The range 1 to 2 leaves out department 3, so the Zumo is here once and not twice as on the
    // complete paper listing.
    EXPECT_EQ(x.textoCelda(7, 1), QStringLiteral("Zumo"));
    EXPECT_EQ(x.textoCelda(7, 11), QStringLiteral("0.40"));
    EXPECT_EQ(x.textoCelda(7, 12), QStringLiteral("Bebida"));
    EXPECT_EQ(x.textoCelda(8, 1), QStringLiteral("Dpto : Terraza"));
    EXPECT_EQ(x.textoCelda(9, 1), QStringLiteral("Bocadillo"));
    EXPECT_EQ(x.textoCelda(9, 12), QString());
    // Row 9 is the last product; no legend follows in this workbook.
    EXPECT_EQ(x.ultimaFila(), 9);
    corrida.guardadoIgual();
}

// Products by panel: the department and tab blocks where their descriptions change (not for
// the next department's tab of the same description), a product once per tab, the 51st
// product on page 2 whatever the blocks; the workbook with the tariffs' names, the tab and
// the department, then "Listado Terminado".
TEST_P(ListadosCatalogo, ProductsByPanelGroupTheTabs)
{
    HistoriaVentas(db())
        .departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .departamento(2, QStringLiteral("Restaurante principal"), QStringLiteral("1.10"))
        .familia(12, QStringLiteral("Cafés"));
    producto(12, 5, QStringLiteral("Café con leche y canela en rama"), kNuevePrecios, 1,
        QStringLiteral("0.30"));
    producto(12, 6, QStringLiteral("Cortado"), kNuevePrecios, 2);
    pestana(1, 1, 2, QStringLiteral("Bebidas"));
    // The tab "Cafés" has code 2 but order 1, so it comes before "Bebidas". The expected lines
    // depend on the order column.
    pestana(1, 2, 1, QStringLiteral("Cafés"));
    pestana(2, 1, 1, QStringLiteral("Bebidas"));
    pestana(2, 3, 2, QStringLiteral("Postres y dulces de la casa"));
    boton(1, 2, 1, 12, 5);
    boton(1, 2, 2, 12, 5); // twice on one tab: once
    boton(1, 1, 1, 12, 6);
    // A tab block opens when the description differs from the tab before, even across departments.
    // Bar ends in "Bebidas" and department 2 begins with it, so just the department's block is
    // printed.
    boton(2, 1, 1, 12, 6); // the same description as the bar's last tab: no tab block
    boton(2, 3, 1, 12, 99); // not in the catalogue
    // Button 1 of this tab already holds the missing product 99, so the 48 buttons run from 2 to
    // 49. Together with the four lines before them they make 52, which puts the page break inside
    // this tab.
    for (int i = 0; i < 48; ++i) {
        producto(12, 100 + i, QStringLiteral("Postre %1").arg(i), kNuevePrecios, 0);
        boton(2, 3, 2 + i, 12, 100 + i);
    }
    sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                       "Descripcion) VALUES (2, 4, 3, 'Otra')"));
    // The last tab repeats products 5 and 6 of the bar. A product is reduced to one line within a
    // tab, not over the whole listing, so both count again and the total is 54 lines.
    for (int i = 1; i <= 2; ++i)
        boton(2, 4, i, 12, i == 1 ? 5 : 6);

    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListadoProductosPanel"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados"), carpeta.path(), QStringLiteral("productos_panel"));
    const QList<QByteArray> paginas = enPantalla.split('\x0C');
    ASSERT_EQ(paginas.size(), 2);
    const QList<QByteArray> l = cuerpo(paginas[0].split('\n'));
    const QByteArray regla = sp(3) + QByteArray(71, '-') + '\r';
    // The code has a field of 15 and the description one of 25. Both are fitted as QString, so "é"
    // counts as one character: "Café con leche y canela e" is exactly 25.
    const auto lineaDe = [](const char *codigo, const char *desc, const char *tipo) {
        return sp(4) + ListadoTexto::fit(QString::fromUtf8(codigo), QStringLiteral("I"), 15) + ' '
            + ListadoTexto::fit(QString::fromUtf8(desc), QStringLiteral("I"), 25) + ' '
            + prueba::derecha("1,50", 10) + prueba::derecha("2,00", 10)
            + prueba::derecha("3,00", 10) + prueba::derecha(tipo, 10) + '\r';
    };
    // Each block has a rule above and below its title, so a new department followed by a new tab
    // shows two rules in a row. Titles are cut or filled to 24 characters with their label: "Dpto
    // : " leaves 17 for the name and "Panel : " leaves 16. Type 2 reads "Com/Beb" here.
    const QList<QByteArray> esperadas { regla, sp(3) + "Dpto : Bar" + sp(14) + '\r', regla, regla,
        sp(3) + cp("Panel : Cafés") + sp(11) + '\r', regla,
        lineaDe("12/ 5", "Café con leche y canela e", "Bebida"), regla,
        sp(3) + "Panel : Bebidas" + sp(9) + '\r', regla, lineaDe("12/ 6", "Cortado", "Com/Beb"),
        regla, sp(3) + "Dpto : Restaurante princ\r", regla, lineaDe("12/ 6", "Cortado", "Com/Beb"),
        regla, sp(3) + "Panel : Postres y dulces\r", regla };
    ASSERT_GT(l.size(), esperadas.size());
    EXPECT_EQ(l.mid(0, esperadas.size()), esperadas) << volcado(l).toStdString();
    // The product the catalogue lacks: empty description and type, prices of 0.
    EXPECT_EQ(l[esperadas.size()],
        sp(4) + ListadoTexto::fit(QStringLiteral("12/ 99"), QStringLiteral("I"), 15) + ' ' + sp(25)
            + ' ' + prueba::derecha("0,00", 10) + prueba::derecha("0,00", 10)
            + prueba::derecha("0,00", 10) + prueba::derecha("", 10) + '\r');
    // Fifty product lines on page 1, whatever the blocks.
    int productos = 0;
    for (const QByteArray &x : l)
        if (x.startsWith(sp(4) + "12/"))
            ++productos;
    // Four lines of the earlier tabs and the missing product, counted together, are followed by 46
    // of the 48 desserts. The two that remain go to page 2 ahead of the tab "Otra".
    EXPECT_EQ(productos, 50);
    EXPECT_TRUE(paginas[1].contains("Panel : Otra"));

    // Added after the paper run. Now that a row exists, the tariffs left Null get the name "Tarifa
    // n" and tariff 0 takes its own text.
    sql(QStringLiteral("INSERT INTO Configuracion (TextoTarifa0, TextoTarifa3) VALUES "
                       "('Normal', NULL)"));
    prueba::CorridaLibro corrida(
        QStringLiteral("ListadoProductosPanel"), seleccion("<< Excel >>", "1", "1"), &db());
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(corrida.contexto.dialogos.size(), 1);
    EXPECT_TRUE(corrida.contexto.dialogos.value(0).contains(QStringLiteral("Listado Terminado")));
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1), QStringLiteral("LISTADO DE PRODUCTOS X PANELES   31/03/2026"));
    const QStringList encabezados { QStringLiteral("Cod.Familia"), QStringLiteral("Cod.Articulo"),
        QStringLiteral("Descripción"), QStringLiteral("Normal"), QStringLiteral("Tarifa 1"),
        QStringLiteral("Tarifa 2"), QStringLiteral("Tarifa 3"), QStringLiteral("Tarifa 4"),
        QStringLiteral("Tarifa 5"), QStringLiteral("Tarifa 6"), QStringLiteral("Tarifa 7"),
        QStringLiteral("Tarifa 8"), QStringLiteral("Coste"), QStringLiteral("Tipo"),
        QStringLiteral("Panel"), QStringLiteral("Departamento") };
    for (int c = 0; c < encabezados.size(); ++c)
        EXPECT_EQ(x.textoCelda(3, c + 1), encabezados[c]) << c;
    EXPECT_EQ(x.textoCelda(4, 1), QStringLiteral("Dpto : Bar"));
    EXPECT_EQ(x.textoCelda(5, 1), QStringLiteral("Panel: Cafés"));
    EXPECT_TRUE(x.formato(5, 1).negrita);
    // The codes are filled to 16 characters and the description is complete, where paper cuts it
    // to 25. Every product row also repeats its tab and department in O and P.
    const QStringList fila6 { QStringLiteral("12") + QString(14, u' '),
        QStringLiteral("5") + QString(15, u' '), QStringLiteral("Café con leche y canela en rama"),
        "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "0.30",
        QStringLiteral("Bebida"), QStringLiteral("Cafés"), QStringLiteral("Bar") };
    for (int c = 0; c < fila6.size(); ++c)
        EXPECT_EQ(x.textoCelda(6, c + 1), fila6[c]) << c;
    EXPECT_EQ(x.textoCelda(7, 1), QStringLiteral("Panel: Bebidas"));
    EXPECT_EQ(x.textoCelda(8, 15), QStringLiteral("Bebidas"));
    // Department 1 alone gives rows 4 to 8: the department, a tab, a product, a tab, a product.
    // The coffee on two buttons of one tab takes a single row.
    EXPECT_EQ(x.ultimaFila(), 8);
    corrida.guardadoIgual();
}

// Products without movement: a line on the first or the last date, or of no or negative
// amount, is movement; a line outside the dates is not; a first date after the last lists
// every product. The workbook keeps fourteen columns.
TEST_P(ListadosCatalogo, ProductsWithoutMovementBetweenTheDates)
{
    HistoriaVentas h(db());
    h.departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QStringLiteral("Comidas"));
    const struct
    {
        int codigo;
        QDate fecha;
        const char *importe;
        double unidades;
        bool listado;
    } casos[] = {
        { 1, QDate(2026, 3, 1), "1.00", 1, false }, // the first date
        { 2, QDate(2026, 3, 31), "1.00", 1, false }, // the last date
        { 3, QDate(2026, 2, 28), "1.00", 1, true }, // the day before
        { 4, QDate(2026, 4, 1), "1.00", 1, true }, // the day after
        { 5, QDate(2026, 3, 15), "0.00", 1, false }, // no amount
        { 6, QDate(2026, 3, 15), "1.00", -2, false }, // a cancelled line
        { 7, QDate(), "", 0, true }, // never sold
    };
    for (const auto &c : casos) {
        producto(1, c.codigo, QStringLiteral("Producto %1").arg(c.codigo), kNuevePrecios, 1,
            QStringLiteral("0.25"));
        // Case 7 has an invalid date: its product is created above but no sale line is written.
        if (!c.fecha.isValid())
            continue;
        LineaVenta l;
        l.familia = 1;
        l.codigo = c.codigo;
        l.fecha = c.fecha;
        l.importe = QString::fromLatin1(c.importe);
        l.unidades = c.unidades;
        h.cerrada(l);
    }
    // The Plato has no type and, after the UPDATE, no Precio2. It has no sale either, so it is
    // listed and its blanks can be checked on row 7.
    producto(2, 1, QStringLiteral("Plato"), kNuevePrecios, QVariant());
    sql(QStringLiteral("UPDATE Productos SET Precio2 = NULL WHERE IdCategoria = 2"));

    const auto listados = [&](const SeleccionEstadistica &sel) {
        QStringList codigos;
        // This listing has no blocks, so each body line is a product, with the code in the 15
        // characters after a margin of 4. The size of the result is therefore the number of
        // products.
        for (const QByteArray &x : cuerpo(pantalla("ListadoProdMovAño", sel)))
            codigos << QString::fromLatin1(x.mid(4, 15)).trimmed();
        return codigos;
    };
    EXPECT_EQ(listados(seleccion("<< Por Pantalla >>")),
        (QStringList { "1/ 3", "1/ 4", "1/ 7", "2/ 1" }));
    SeleccionEstadistica invertida = seleccion("<< Por Pantalla >>");
    // From 31 March to 1 March no sale line can fit, so nothing counts as movement and all eight
    // products are listed, the seven cases and the Plato. The dates are not put back in order.
    std::swap(invertida.fechaIni, invertida.fechaFin);
    EXPECT_EQ(listados(invertida).size(), 8);

    prueba::comparaPantallaEImpresora(db(), QStringLiteral("ListadoProdMovAño"),
        seleccion("<< Por Pantalla >>"), seleccion("Listados"), carpeta.path(),
        QStringLiteral("productos_sin_movimiento"));

    prueba::CorridaLibro corrida(
        QStringLiteral("ListadoProdMovAño"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(corrida.contexto.dialogos.size(), 1);
    EXPECT_TRUE(corrida.contexto.dialogos.value(0).contains(QStringLiteral("Listado Terminado")));
    const ListadoExcel &x = *corrida.libro;
    EXPECT_TRUE(
        x.textoCelda(1, 1).startsWith(QStringLiteral("LISTADO DE PRODUCTOS SIN MOVIMIENTO   ")));
    // The table Configuracion is empty in this test, and column G stays blank as the helper's
    // first case requires. The fixed headings in M and N are there all the same.
    EXPECT_EQ(x.textoCelda(3, 7), QString()); // no configuration row: no tariff headings
    EXPECT_EQ(x.textoCelda(3, 13), QStringLiteral("Coste"));
    EXPECT_EQ(x.textoCelda(3, 14), QStringLiteral("Tipo"));
    EXPECT_EQ(x.textoCelda(3, 15), QString());
    EXPECT_EQ(x.textoCelda(4, 2), QStringLiteral("3") + QString(15, u' '));
    EXPECT_EQ(x.textoCelda(4, 13), QStringLiteral("0.25"));
    // Rows 4 to 6 are products 3, 4 and 7 of family 1, and row 7 is the Plato. Its Null Precio2
    // becomes 0.00 in F, while its Null type is an empty cell.
    EXPECT_EQ(x.textoCelda(7, 1), QStringLiteral("2") + QString(15, u' '));
    EXPECT_EQ(x.textoCelda(7, 6), QStringLiteral("0.00"));
    EXPECT_EQ(x.textoCelda(7, 14), QString());
    EXPECT_EQ(x.ultimaFila(), 7);
    corrida.guardadoIgual();
}

// Nothing to list: the notice, nothing printed; a workbook keeps its title and headings and is
// opened without "Listado Terminado". A catalogue whose every product moved lists no product
// but still ends in "Listado Terminado".
TEST_P(ListadosCatalogo, CatalogueListingsWithNothingToList)
{
    for (const char *item :
        { "ListProductosDepartamento", "ListadoProductosPanel", "ListadoProdMovAño" }) {
        SCOPED_TRACE(item);
        QStringList dialogos;
        // The destination is the printer here, so the screen has to stay empty as well as the
        // spool folder.
        EXPECT_TRUE(pantalla(item, seleccion("Listados"), &dialogos).isEmpty());
        EXPECT_EQ(dialogos.size(), 1);
        EXPECT_TRUE(impresos().isEmpty());
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(QString::fromUtf8(item), sel, c));
        ASSERT_EQ(c.dialogos.size(), 1);
        EXPECT_TRUE(c.dialogos[0].contains(
            QStringLiteral("No existen datos que cumplan esa condición...")));
        // These three listings have at least twelve columns each, hence the higher limit than for
        // the family listings.
        EXPECT_GE(c.llamadasLibro.filter(QStringLiteral("texto 3,")).size(), 10);
        EXPECT_TRUE(c.llamadasLibro.filter(QStringLiteral("texto 4,")).isEmpty());
        EXPECT_EQ(c.llamadasLibro.value(c.llamadasLibro.size() - 1), QStringLiteral("guardaYAbre"));
    }
    HistoriaVentas(db()).departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"));
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1);
    LineaVenta l;
    l.familia = 1;
    l.codigo = 1;
    l.fecha = QDate(2026, 3, 10);
    // The sale falls inside March and the product is the single one in the catalogue, so
    // everything is filtered out. That is a different case from the empty tables above: it ends in
    // the closing notice and not in the one for no data.
    HistoriaVentas(db()).cerrada(l);
    const SeleccionEstadistica sel = seleccion("<< Excel >>");
    prueba::ContextoGrabado c(sel, &db());
    EXPECT_TRUE(ejecutaListado(QStringLiteral("ListadoProdMovAño"), sel, c));
    ASSERT_EQ(c.dialogos.size(), 1);
    EXPECT_TRUE(c.dialogos[0].contains(QStringLiteral("Listado Terminado")));
    EXPECT_TRUE(c.llamadasLibro.filter(QStringLiteral("texto 4,")).isEmpty());
    // Six header lines and the empty element after the last line feed: the page has its header but
    // no product.
    EXPECT_EQ(pantalla("ListadoProdMovAño", seleccion("<< Por Pantalla >>")).size(), 7);
}

// Products by date added on screen and to a printer: one block for two families of the same
// description in a row, none for a family without description (its product runs on under
// the block before, and the next family of that description opens one again), a block for an
// empty description, a number as description with its thousands point, a price cut to its
// field keeping its left part, a Null price and type as blanks, the 51st product on page 2
// without a new block; the heading line and the product lines wider than the page header.
TEST_P(ListadosCatalogo, ProductsByDateAddedOnPaperAndScreen)
{
    HistoriaVentas(db())
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QStringLiteral("Bebidas"))
        .familia(3, QString())
        .familia(4, QStringLiteral("Bebidas"))
        .familia(5, QString())
        .familia(6, QStringLiteral("Postres caseros de la abuela"))
        .familia(7, QStringLiteral("Fuera del periodo"));
    sql(QStringLiteral("UPDATE Categorias SET Descripcion = NULL WHERE IdCategoria = 3"));
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1, QStringLiteral("0.55"));
    // Each of these UPDATE statements follows the INSERT it changes and is limited by family, so
    // the products added later keep their prices.
    sql(QStringLiteral("UPDATE Productos SET Precio3 = NULL WHERE IdCategoria = 1"));
    producto(2, 1000, QStringLiteral("1234"), kNuevePrecios, 7);
    sql(QStringLiteral("UPDATE Productos SET Precio = 987654.32 WHERE IdCategoria = 2"));
    producto(3, 7, QStringLiteral("Sin familia descrita en la carta"), kNuevePrecios, 2);
    producto(4, 9, QStringLiteral("Tinto"), kNuevePrecios, 1);
    producto(5, 8, QStringLiteral("Vacía"), kNuevePrecios, QVariant());
    // Five products and these 48 make 53. Page 1 takes the five and Tarta 1 to 45; Tarta 46 to 48
    // go to page 2.
    for (int i = 1; i <= 48; ++i)
        producto(6, i, QStringLiteral("Tarta %1").arg(i), kNuevePrecios, 0);
    producto(7, 1, QStringLiteral("Antes"), kNuevePrecios);
    producto(7, 2, QStringLiteral("Después"), kNuevePrecios);
    producto(7, 3, QStringLiteral("Sin fecha"), kNuevePrecios);
    // The general date comes first and the next two statements replace it for families 1 and 2,
    // which sit on the period's limits. In the reverse order both would end on 15 March. Product 3
    // of family 7 gets no date and must stay out.
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-03-15' WHERE IdCategoria < 7"));
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-03-01' WHERE IdCategoria = 1"));
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-03-31' WHERE IdCategoria = 2"));
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-02-28' WHERE IdCategoria = 7 "
                       "AND IdProducto = 1"));
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-04-01' WHERE IdCategoria = 7 "
                       "AND IdProducto = 2"));
    // Family 5 blank but not Null.
    sql(QStringLiteral("UPDATE Categorias SET Descripcion = '' WHERE IdCategoria = 5"));

    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListProductosFechaAlta"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("productos_fecha_alta"));
    const QList<QByteArray> paginas = enPantalla.split('\x0C');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains("Tarta 46"));
    EXPECT_FALSE(paginas[1].contains("Tarta 45"));
    EXPECT_FALSE(paginas[1].contains(cp("Código: ")));
    QList<QByteArray> bloques;
    for (const QByteArray &x : paginas[0].split('\n'))
        if (x.startsWith(sp(3) + cp("Código: ")))
            bloques << x;
    // Family 2 repeats the description before it and family 3 has none, so neither opens a block.
    // Family 4 is "Bebidas" again but follows the Null, which is enough to open a new one. The
    // empty description of family 5 does open a block, with 24 blanks for its name.
    const QList<QByteArray> esperados { sp(3) + cp("Código: 1 - Bebidas") + sp(17) + '\r',
        sp(3) + cp("Código: 4 - Bebidas") + sp(17) + '\r',
        sp(3) + cp("Código: 5 - ") + sp(24) + '\r',
        sp(3) + cp("Código: 6 - Postres caseros de la ab") + '\r' };
    EXPECT_EQ(bloques, esperados) << volcado(bloques).toStdString();
    EXPECT_FALSE(enPantalla.contains("Antes"));
    EXPECT_FALSE(enPantalla.contains(cp("Después")));
    EXPECT_FALSE(enPantalla.contains("Sin fecha"));

    EXPECT_EQ(paginas[0].split('\n').value(4).size(), 146); // the heading line, its CR
    const QList<QByteArray> l = cuerpo(paginas[0].split('\n'));
    ASSERT_GT(l.size(), 8) << volcado(l).toStdString();
    // The widths are 6 for the code, 20 for the description, 8 for each price, the cost and the
    // type, and 10 for the date. The helper adds one blank after every field. Both codes and
    // descriptions are right-aligned here.
    const auto linea = [](const char *codigo, const char *desc, const QByteArray &precios,
                           const char *coste, const char *tipo, const char *fecha) {
        return prueba::derecha(codigo, 6) + prueba::derecha(desc, 20) + precios
            + prueba::derecha(coste, 8) + prueba::derecha(tipo, 8) + prueba::derecha(fecha, 10)
            + '\r';
    };
    // The parameters are the two prices that vary between the lines: Precio, and Precio3 as the
    // fourth figure.
    const auto precios = [](const char *primero, const char *cuarto) {
        QByteArray p = prueba::derecha(primero, 8) + prueba::derecha("2,00", 8)
            + prueba::derecha("3,00", 8) + prueba::derecha(cuarto, 8);
        for (const char *x : { "5,00", "6,00", "7,00", "8,00", "9,00" })
            p += prueba::derecha(x, 8);
        return p;
    };
    const QByteArray regla = sp(3) + QByteArray(71, '-') + '\r';
    const QList<QByteArray> primeras { regla, sp(3) + cp("Código: 1 - Bebidas") + sp(17) + '\r',
        regla, linea("1", "Caña", precios("1,50", ""), "0,55", "1", "01/03/2026"),
        linea("1000", "1.234", precios("987654,3", "4,00"), "", "7", "31/03/2026"),
        linea("7", "Sin familia descrita", precios("1,50", "4,00"), "", "2", "15/03/2026") };
    EXPECT_EQ(l.mid(0, primeras.size()), primeras) << volcado(l).toStdString();
    // The fourteen fields add up to 6 + 20 + 9 x 8 + 8 + 8 + 10 = 124 characters; with a blank
    // after each and the carriage return that gives 139.
    EXPECT_EQ(l[3].size(), 139);
}

// The period's two ends are both included, the end date a whole day; a picker without a
// date compares with the zero date: an open start, an end nothing reaches.
TEST_P(ListadosCatalogo, ProductsByDateAddedTakeBothEndsOfThePeriod)
{
    HistoriaVentas(db()).familia(1, QStringLiteral("Bebidas"));
    // The day before the period, its two limits, the day after, and a product with no date, which
    // must be missing from every case below, the open start included.
    const char *altas[] = { "2026-02-28", "2026-03-01", "2026-03-31", "2026-04-01", nullptr };
    for (int i = 0; i < 5; ++i) {
        producto(1, i + 1, QStringLiteral("Producto %1").arg(i + 1), kNuevePrecios, 1);
        if (altas[i]) {
            ASSERT_TRUE(
                db().exec(QStringLiteral("UPDATE Productos SET Fecha_Alta = ? WHERE "
                                         "IdProducto = ?"),
                        { QDate::fromString(QString::fromLatin1(altas[i]), Qt::ISODate), i + 1 })
                    .ok());
        }
    }
    const struct
    {
        std::optional<QDate> ini;
        std::optional<QDate> fin;
        QStringList codigos; // empty: the no-data notice
    } casos[] = {
        { QDate(2026, 3, 1), QDate(2026, 3, 31), { "2", "3" } },
        { QDate(2026, 3, 31), QDate(2026, 3, 31), { "3" } },
        { std::nullopt, QDate(2026, 3, 31), { "1", "2", "3" } },
        { QDate(2026, 3, 1), std::nullopt, {} },
        { QDate(2026, 3, 31), QDate(2026, 3, 1), {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(((c.ini ? c.ini->toString(Qt::ISODate) : QString()) + QStringLiteral(" - ")
            + (c.fin ? c.fin->toString(Qt::ISODate) : QString()))
                         .toStdString());
        SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
        sel.fechaIni = c.ini;
        sel.fechaFin = c.fin;
        QStringList dialogos;
        QStringList codigos;
        for (const QByteArray &x : cuerpo(pantalla("ListProductosFechaAlta", sel, &dialogos)))
            if (x.startsWith(sp(5)))
                codigos << QString::fromLatin1(x.left(6)).trimmed();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(dialogos.size(), c.codigos.isEmpty() ? 1 : 0);
    }
}

// Products by date added as a workbook: the first product on row 5 under its family on row
// 4, no row for a family without description, every value as text, the bold legend in F six
// rows below the last product; A1 centred across A to N, row 3 bordered to N.
TEST_P(ListadosCatalogo, ProductsByDateAddedWorkbook)
{
    HistoriaVentas(db())
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QString())
        .familia(3, QStringLiteral("Postres"));
    sql(QStringLiteral("UPDATE Categorias SET Descripcion = NULL WHERE IdCategoria = 2"));
    producto(1, 1, QStringLiteral("Caña"), kNuevePrecios, 1, QStringLiteral("0.55"));
    producto(1, 2, QStringLiteral("1234"), kNuevePrecios, 1);
    producto(2, 1500, QStringLiteral("Sin familia"), kNuevePrecios, 2);
    producto(3, 4, QStringLiteral("Flan"), kNuevePrecios, QVariant());
    sql(QStringLiteral("UPDATE Productos SET Precio8 = NULL WHERE IdCategoria = 3"));
    sql(QStringLiteral("UPDATE Productos SET Fecha_Alta = '2026-03-02'"));

    prueba::CorridaLibro corrida(
        QStringLiteral("ListProductosFechaAlta"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.ejecutado);
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(corrida.contexto.dialogos, QStringList());
    EXPECT_EQ(corrida.contexto.progresos, QStringList { "0/0" }); // only the reset at the end
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1),
        QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS(Fecha Alta)   31/03/2026"));
    EXPECT_TRUE(x.formato(1, 1).negrita);
    EXPECT_EQ(x.formato(1, 1).puntos, 14);
    EXPECT_EQ(LibroListado::kRojo, x.formato(1, 1).color);
    EXPECT_TRUE(x.formato(1, 14).centraSeleccion);
    EXPECT_FALSE(x.formato(1, 15).centraSeleccion);
    EXPECT_TRUE(x.formato(3, 14).bordes);
    EXPECT_FALSE(x.formato(3, 15).bordes);
    const QStringList encabezados { QStringLiteral("Código"), QStringLiteral("Descripción"),
        "Precio", "Precio 1", "Precio 2", "Precio 3", "Precio 4", "Precio 5", "Precio 6",
        "Precio 7", "Precio 8", "PrecioCoste", "Tipo(C/B/O)", "Fecha Alta" };
    // One column beyond the fourteen headings is read as well. The list's value gives an empty
    // string past its end, so the check also proves that O3 is empty.
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(x.textoCelda(3, c + 1), encabezados.value(c)) << c;
    // The whole map is compared, so a width set on any other column fails too.
    EXPECT_EQ(x.anchos(), (std::map<int, double> { { 1, 18 }, { 2, 35 } }));
    // This sheet has no family code: the product code is in A, the prices in C to K, then cost,
    // type and date. The description "1234" becomes "1.234" here, while Null prices, costs and
    // types are empty cells.
    const QStringList esperadas[] = {
        { QStringLiteral("Bebidas") },
        { "1", QStringLiteral("Caña"), "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00",
            "8.00", "9.00", "0.55", "1", "02/03/2026" },
        { "2", "1.234", "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "",
            "1", "02/03/2026" },
        { "1500", QStringLiteral("Sin familia"), "1.50", "2.00", "3.00", "4.00", "5.00", "6.00",
            "7.00", "8.00", "9.00", "", "2", "02/03/2026" },
        { QStringLiteral("Postres") },
        { "4", QStringLiteral("Flan"), "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00",
            "8.00", "", "", "", "02/03/2026" },
    };
    int fila = 4;
    for (const QStringList &e : esperadas) {
        for (int c = 0; c < 15; ++c)
            EXPECT_EQ(x.textoCelda(fila, c + 1), e.value(c)) << fila << "," << c + 1;
        ++fila;
    }
    EXPECT_TRUE(x.formato(4, 1).negrita);
    EXPECT_FALSE(x.formato(5, 1).negrita);
    EXPECT_TRUE(x.formato(8, 1).negrita);
    // The Flan is on row 9, so rows 10 to 14 stay empty and the legend takes rows 15 to 17, one
    // more row of products moving all of it.
    for (int vacia = 10; vacia < 15; ++vacia)
        EXPECT_EQ(x.textoCelda(vacia, 6), QString()) << vacia;
    EXPECT_EQ(x.textoCelda(15, 6), QStringLiteral("0 = Comida"));
    EXPECT_TRUE(x.formato(15, 6).negrita);
    EXPECT_EQ(x.textoCelda(16, 6), QStringLiteral("1 = Bebida"));
    EXPECT_EQ(x.textoCelda(17, 6), QStringLiteral("2 = Otros"));
    EXPECT_TRUE(x.formato(17, 6).negrita);
    EXPECT_EQ(x.ultimaFila(), 17);
    corrida.guardadoIgual();
}

// The deactivated products on screen and to a printer named by a caption that begins with
// ";" (taken whole): only NoVisible products, whatever they sold; a description cut to 25, a
// number as description with its thousands point, a type that is none of the three as
// blanks; the 51st product on page 2 under a full header.
TEST_P(ListadosCatalogo, DeactivatedProductsOnPaperAndScreen)
{
    // Replaces the printer table of SetUp for this test. With "Listados;LPT1" the part before the
    // semicolon names the printer; here that part would be empty, so the whole caption has to be
    // the name.
    platform::RawPrinter::shared().configure({ { QStringLiteral(";Listados"),
        QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
    HistoriaVentas h(db());
    h.departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .familia(1, QStringLiteral("Bebidas"))
        .familia(2, QStringLiteral("Postres"));
    producto(1, 1, QStringLiteral("Refresco de naranja natural exprimido"), kNuevePrecios, 1);
    producto(1, 2, QStringLiteral("Visible"), kNuevePrecios, 1);
    producto(1, 3, QStringLiteral("1234"), kNuevePrecios, 5);
    // Two deactivated products of family 1 and these 49 make 51, which leaves Tarta 49 alone on
    // page 2.
    for (int i = 1; i <= 49; ++i)
        producto(2, i, QStringLiteral("Tarta %1").arg(i), kNuevePrecios, 0);
    // The condition spares a single row, product 2 of family 1. Product 2 of family 2 is
    // deactivated like the rest of its family.
    sql(QStringLiteral("UPDATE Productos SET NoVisible = 1 WHERE IdProducto <> 2 OR "
                       "IdCategoria = 2"));
    LineaVenta vendida;
    vendida.familia = 1;
    vendida.codigo = 1;
    vendida.fecha = QDate(2026, 3, 10);
    // The sale is inside the period, yet product 1 is expected as the first line below: the paper
    // form does not filter by movement, though the workbook does.
    h.cerrada(vendida);

    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListProductosNoVisible"), seleccion("<< Por Pantalla >>"),
        seleccion(";Listados"), carpeta.path(), QStringLiteral("productos_no_visibles"));
    // The search is case-sensitive, so the "VISIBLE" of the listing's title does not match.
    EXPECT_FALSE(enPantalla.contains("Visible"));
    const QList<QByteArray> paginas = enPantalla.split('\x0C');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].startsWith(
        "\r\n" + ListadoTexto::fit(QStringLiteral("Pág. 2"), QStringLiteral("D"), 80) + "\r\n"));
    EXPECT_TRUE(paginas[1].contains(cp("LISTADO PRODUCTOS NO VISIBLE")));
    EXPECT_TRUE(paginas[1].contains("Tarta 49"));
    EXPECT_FALSE(paginas[1].contains("Tarta 48"));
    const QList<QByteArray> l = cuerpo(paginas[0].split('\n'));
    ASSERT_GT(l.size(), 3) << volcado(l).toStdString();
    const auto linea = [](const char *codigo, const char *desc, const char *tipo) {
        return sp(4) + ListadoTexto::fit(QString::fromUtf8(codigo), QStringLiteral("I"), 15) + ' '
            + ListadoTexto::fit(QString::fromUtf8(desc), QStringLiteral("I"), 25) + ' '
            + prueba::derecha("1,50", 10) + prueba::derecha("2,00", 10)
            + prueba::derecha("3,00", 10) + prueba::derecha(tipo, 10) + '\r';
    };
    EXPECT_EQ(paginas[0].split('\n').value(4), AyudasCatalogo::encabezados() + '\r');
    EXPECT_EQ(l[0], linea("1/ 1", "Refresco de naranja natur", "Bebida"));
    EXPECT_EQ(l[1], linea("1/ 3", "1.234", ""));
    // The line is 4 + 15 + 1 + 25 + 1 characters, then four fields of 10 with a blank after each,
    // and the carriage return: 46 + 44 + 1 = 91.
    EXPECT_EQ(l[0].size(), 91);
}

// The deactivated products as a workbook: the tariffs' names on D3 to L3 ("Tarifa n" for a
// Null or empty one); a product with a closed line on the period's first or last date left
// out, one sold before the period or only on the open day (Tira) written; column O the
// description through the number form; "Listado Terminado". A picker without a date filters
// nothing out; every product sold leaves the headings alone, still "Listado Terminado".
TEST_P(ListadosCatalogo, DeactivatedProductsWorkbookLeavesOutThoseSoldInThePeriod)
{
    HistoriaVentas h(db());
    h.departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .familia(1, QStringLiteral("Bebidas"));
    // One case of each kind: a name, a Null and an empty string for tariffs 0 to 2, and a name for
    // the last. The tariffs not mentioned stay Null.
    sql(QStringLiteral("INSERT INTO Configuracion (TextoTarifa0, TextoTarifa1, TextoTarifa2, "
                       "TextoTarifa8) VALUES ('Normal', NULL, '', 'Terraza')"));
    const struct
    {
        int codigo;
        QDate vendido; // a closed line's business date; invalid: none
        bool delDia; // the line still in the open day
        bool enLibro;
    } casos[] = {
        { 1, QDate(2026, 3, 1), false, false }, // the first date
        { 2, QDate(2026, 3, 31), false, false }, // the last date
        { 3, QDate(2026, 2, 28), false, true }, // before the period
        { 4, QDate(2026, 3, 15), true, true }, // not closed yet
        { 5, QDate(), false, true }, // never sold
    };
    for (const auto &c : casos) {
        producto(1, c.codigo,
            c.codigo == 5 ? QStringLiteral("1234") : QStringLiteral("Producto %1").arg(c.codigo),
            kNuevePrecios, 1, QStringLiteral("0.25"));
        if (!c.vendido.isValid())
            continue;
        LineaVenta l;
        l.familia = 1;
        l.codigo = c.codigo;
        l.fecha = c.vendido;
        // The same line goes either to the open day or to the closed history. Case 4 lies in the
        // middle of the period and is still written to the workbook, because just closed lines
        // count as sold.
        c.delDia ? h.delDia(l) : h.cerrada(l);
    }
    producto(1, 6, QStringLiteral("Visible"), kNuevePrecios, 1);
    sql(QStringLiteral("UPDATE Productos SET NoVisible = 1 WHERE IdProducto < 6"));

    prueba::CorridaLibro corrida(
        QStringLiteral("ListProductosNoVisible"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(corrida.contexto.dialogos.size(), 1);
    EXPECT_TRUE(corrida.contexto.dialogos.value(0).contains(QStringLiteral("Listado Terminado")));
    EXPECT_EQ(corrida.contexto.progresos, QStringList { "0/0" }); // only the reset at the end
    const ListadoExcel &x = *corrida.libro;
    EXPECT_EQ(x.textoCelda(1, 1), QStringLiteral("LISTADO PRODUCTOS NO VISIBLE   31/03/2026"));
    EXPECT_EQ(LibroListado::kRojo, x.formato(1, 1).color);
    EXPECT_TRUE(x.formato(1, 5).centraSeleccion);
    // The title is centred over A to E and the borders end at F, both narrower than the twelve
    // headings and the fifteen columns of data.
    EXPECT_FALSE(x.formato(1, 6).centraSeleccion);
    EXPECT_TRUE(x.formato(3, 6).bordes);
    EXPECT_FALSE(x.formato(3, 7).bordes);
    const QStringList encabezados { QStringLiteral("Cod.Familia"), QStringLiteral("Cod.Articulo"),
        QStringLiteral("Descripción"), QStringLiteral("Normal"), QStringLiteral("Tarifa 1"),
        QStringLiteral("Tarifa 2"), QStringLiteral("Tarifa 3"), QStringLiteral("Tarifa 4"),
        QStringLiteral("Tarifa 5"), QStringLiteral("Tarifa 6"), QStringLiteral("Tarifa 7"),
        QStringLiteral("Terraza") };
    // The headings stop at L. M, N and O hold cost, type and the second description without a
    // heading, so those three cells must be empty.
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(x.textoCelda(3, c + 1), encabezados.value(c)) << c;
    EXPECT_EQ(x.anchos(), (std::map<int, double> { { 1, 18 }, { 2, 18 }, { 3, 35 } }));
    int fila = 4;
    for (const auto &c : casos) {
        if (!c.enLibro)
            continue;
        const QString desc
            = c.codigo == 5 ? QStringLiteral("1234") : QStringLiteral("Producto %1").arg(c.codigo);
        // The description is written twice: as it stands in C and in number form in O. Product 5
        // shows the difference, "1234" against "1.234"; for the other texts both cells are equal.
        const QStringList e { AyudasCatalogo::codigoCelda(1), AyudasCatalogo::codigoCelda(c.codigo),
            desc, "1.50", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "0.25",
            QStringLiteral("Bebida"), c.codigo == 5 ? QStringLiteral("1.234") : desc };
        for (int col = 0; col < e.size(); ++col)
            EXPECT_EQ(x.textoCelda(fila, col + 1), e[col]) << fila << "," << col + 1;
        ++fila;
    }
    EXPECT_EQ(x.ultimaFila(), 6);
    corrida.guardadoIgual();

    const struct
    {
        std::optional<QDate> ini;
        std::optional<QDate> fin;
        int ultimaFila;
    } periodos[] = {
        { QDate(2026, 3, 31), QDate(2026, 3, 31), 7 },
        { std::nullopt, QDate(2026, 3, 31), 8 },
        { QDate(2026, 3, 1), std::nullopt, 8 },
    };
    for (const auto &p : periodos) {
        SCOPED_TRACE(p.ultimaFila);
        SeleccionEstadistica sel = seleccion("<< Excel >>");
        sel.fechaIni = p.ini;
        sel.fechaFin = p.fin;
        prueba::CorridaLibro otra(QStringLiteral("ListProductosNoVisible"), sel, &db());
        ASSERT_TRUE(otra.libro);
        EXPECT_EQ(otra.libro->ultimaFila(), p.ultimaFila);
    }

    // Leaves products 1 and 2 deactivated, both sold in March. The sheet then ends at the headings
    // on row 3 with the closing notice, not the notice for no data.
    sql(QStringLiteral("UPDATE Productos SET NoVisible = 0 WHERE IdProducto > 2"));
    prueba::CorridaLibro vendidos(
        QStringLiteral("ListProductosNoVisible"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(vendidos.libro);
    EXPECT_EQ(vendidos.contexto.dialogos.size(), 1);
    EXPECT_TRUE(vendidos.contexto.dialogos.value(0).contains(QStringLiteral("Listado Terminado")));
    EXPECT_EQ(vendidos.libro->ultimaFila(), 3);
}

// The tests are written with TEST_P and need this instantiation to get their parameter; without it
// none of them would run.
KUZ_INSTANTIATE_DB_TEST(ListadosCatalogo);

} // namespace listados_catalogo_tests
