// "Ventas x Articulos Detallado": what a line adds by the first department's VAT figure, pages
// against golden CP1252 files, the boxes it refuses, its workbook hand-over, and another
// terminal's whole run inside one of its runs.
#include "ContextoGrabado.h"
#include "Golden.h"
#include "LineasListado.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasArticulosDetallado.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace ventas_articulos_detallado_tests {

using prueba::fila;
using prueba::volcado;
using test::sp;

// Checks the listing by closing a few sale lines in the test database, running it over a selection
// and comparing the CP1252 lines that come back. SetUp stores the departments, products and costs
// the tests draw on; linea and gin build sales, seleccion fills the boxes, and pantalla runs the
// listing and expects no dialog. Screen text is caught in a recording context, while print jobs
// land in a spool folder that impresos reads. The printers and the antesDelTexto hook are shared
// state outside the fixture, so TearDown clears both before the next test.
class VentasArticulosDetalladoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below would go on to a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The three VAT figures cover the cases a first department can give: 1.10 is divided out,
        // 0.10 and 0 leave the amount as it is. The last argument of a product is its cost price:
        // Plato has none, Chuleta needs rounding, Entrecot has 0 and Solomillo is negative.
        // Changing any of them moves the expected rows below.
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .departamento(3, QStringLiteral("Exento"), QStringLiteral("0"))
            .familia(1, QStringLiteral("Carnes"))
            .familia(5, QStringLiteral("Refrescos"))
            .familia(8, QStringLiteral("Ginebras"))
            .producto(1, 1, QStringLiteral("Plato"), 0, QStringLiteral("5.50"))
            .producto(
                1, 2, QStringLiteral("Chuleta"), 0, QStringLiteral("5.50"), QStringLiteral("1.234"))
            .producto(
                1, 3, QStringLiteral("Entrecot"), 0, QStringLiteral("5.50"), QStringLiteral("0"))
            .producto(
                1, 4, QStringLiteral("Solomillo"), 0, QStringLiteral("5.50"), QStringLiteral("-1"))
            .producto(5, 505, QStringLiteral("Tónica"), 1, QStringLiteral("2.20"),
                QStringLiteral("0.355"))
            .producto(
                8, 801, QStringLiteral("Gin"), 1, QStringLiteral("5.50"), QStringLiteral("2"));
        // The spool path is built from this folder, so the test stops here when the folder could
        // not be made.
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        // Param is global, so the value is set for each test and the listing does not depend on
        // what an earlier test left there.
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        // The hook set by the two-terminal test captures that test's locals by reference; left in
        // place, the next run of the listing would call it with those locals gone.
        articulos_detallado_interno::antesDelTexto = nullptr;
        DbTest::TearDown();
    }

public:
    // The date falls inside the March range of seleccion, so a line is selected unless a test
    // moves one of them. The amount is the price of one unit, kept as text so that cents such as
    // 0.10 stay exact; dto is a percentage.
    static LineaVenta linea(
        int dpto, int familia, int codigo, double unidades, const char *importe, double dto = 0)
    {
        LineaVenta l;
        l.departamento = dpto;
        l.familia = familia;
        l.codigo = codigo;
        l.unidades = unidades;
        l.importe = QString::fromLatin1(importe);
        l.dto = dto;
        l.fecha = QDate(2026, 3, 14);
        return l;
    }
    // A gin mixed with a tonic, sold as one line. The mixer's 1.10 is part of the line's amount,
    // so 5.50 splits into 4.40 of gin and 1.10 of tonic before VAT. Family 5 and code 505 must
    // match the Tónica of SetUp, since its cost price comes from there, and the description must
    // match too for both tonics to share a row.
    static LineaVenta gin(int dpto, const char *importe = "5.50")
    {
        LineaVenta l = linea(dpto, 8, 801, 1, importe);
        l.catCombinado = 5;
        l.codCombinado = 505;
        l.descCombinado = QStringLiteral("Tónica");
        l.importeCombinado = QStringLiteral("1.10");
        return l;
    }
    // The first department does two jobs: it opens the range and its VAT figure is applied to the
    // whole listing. With the defaults the figure is 1.10 and all three departments are in range.
    static SeleccionEstadistica seleccion(
        const char *destino, const char *dptoIni = "1", const char *dptoFin = "3")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    // For runs that should succeed silently: a notice counts as a failure here, so tests that
    // expect one build their own context. A null connection means the fixture's own.
    QList<QByteArray> pantalla(const SeleccionEstadistica &sel, platform::Db *conexion = nullptr)
    {
        prueba::ContextoGrabado c(sel, conexion ? conexion : &db());
        const Status st = VentasArticulosDetallado(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    QTemporaryDir carpeta;
};

// The sums of a line by the VAT figure f of the first department typed (1.10 above 1, 0.10 and
// 0 not), with and without discount, and its cost to the cent.
TEST_P(VentasArticulosDetalladoTest, WhatALineAddsByTheFirstDepartmentsFigure)
{
    const struct
    {
        const char *caso;
        std::vector<LineaVenta> lineas;
        // The range still ends at department 3, so this chooses the VAT figure as well as the
        // first department read.
        const char *dptoIni;
        // Rows that must appear somewhere in the listing; their order and the lines around them
        // are not checked here. Rounding order shows in the figures: 3 units at 1.23 make 3.69,
        // and 3.69 / 1.10 is 3.35, whereas dividing the unit cost first would give 1.12 and then
        // 3.36. Units are rounded before they multiply: 2.5 at 1.00 gives 2.00, not 2.50.
        std::vector<QByteArray> esperadas;
    } casos[] = {
        { "f 1.10, 2 x 5.50, Dto 10: 10.00 - 1.00", { linea(1, 1, 1, 2, "5.50", 10) }, "1",
            { fila("Plato", "2", "9,00", "4,50", "0,00") } },
        { "f 1.10, Dto 0: 10.00", { linea(1, 1, 1, 2, "5.50") }, "1",
            { fila("Plato", "2", "10,00", "5,00", "0,00") } },
        { "f 0.10, Dto 0: 11.00 as it is", { linea(2, 1, 1, 2, "5.50") }, "2",
            { fila("Plato", "2", "11,00", "5,50", "0,00") } },
        { "f 0.10, Dto 10: 11.00 - 1.10", { linea(2, 1, 1, 2, "5.50", 10) }, "2",
            { fila("Plato", "2", "9,90", "4,95", "0,00") } },
        { "f 0, 0.10 + 0.20", { linea(3, 1, 1, 1, "0.10"), linea(3, 1, 1, 1, "0.20") }, "3",
            { fila("Plato", "2", "0,30", "0,15", "0,00") } },
        { "cost 1.234 is 1.23: 3 units at f 0.10", { linea(2, 1, 2, 3, "1.00") }, "2",
            { fila("Chuleta", "3", "3,00", "1,00", "3,69") } },
        { "cost 1.234 is 1.23: 3 units at f 1.10, 3.69 / 1.10", { linea(1, 1, 2, 3, "1.10") }, "1",
            { fila("Chuleta", "3", "3,00", "1,00", "3,35") } },
        { "costs 0 and negative add nothing",
            { linea(2, 1, 3, 1, "1.00"), linea(2, 1, 4, 1, "1.00") }, "2",
            { fila("Entrecot", "1", "1,00", "1,00", "0,00"),
                fila("Solomillo", "1", "1,00", "1,00", "0,00") } },
        // The mixer's cost 0.355 / 1.10 is 0.32; sold alone it is 0.36 first, / 1.10 0.33.
        { "a gin's tonic under its own name, its cost as it is; the tonic alone joins it",
            { gin(1), linea(1, 5, 505, 1, "2.20") }, "1",
            { fila("Gin", "1", "4,00", "4,00", "1,82"),
                fila("Tónica", "2", "3,00", "1,50", "0,65") } },
        { "the first department's figure for every department",
            { linea(1, 1, 1, 1, "5.50"), linea(2, 1, 1, 1, "5.50") }, "1",
            { fila("Plato", "2", "10,00", "5,00", "0,00") } },
        { "units to the even neighbour: 2.5 is 2, 3.5 is 4",
            { linea(2, 1, 1, 2.5, "1.00"), linea(2, 1, 2, 3.5, "1.00") }, "2",
            { fila("Plato", "2", "2,00", "1,00", "0,00"),
                fila("Chuleta", "4", "4,00", "1,00", "4,92") } },
        { "no units: the average is the amount",
            { linea(2, 1, 1, 1, "1.00"), linea(2, 1, 1, -1, "3.00") }, "2",
            { fila("Plato", "0", "-2,00", "-2,00", "0,00") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Sales of the previous case would add to the same articles; the products and departments
        // stay.
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        HistoriaVentas h(db());
        for (const LineaVenta &l : c.lineas)
            h.cerrada(l);
        const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>", c.dptoIni));
        for (const QByteArray &e : c.esperadas)
            EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << volcado(l).toStdString();
    }
}

// The listing's frame: its title, the summary without a family, the totals and the note.
TEST_P(VentasArticulosDetalladoTest, TitleSummaryTotalsAndNote)
{
    // The first line gives 11.00 / 1.10 = 10.00 less 10%, 9.00; the return gives -1.00. Together
    // they make 1 unit and 8.00, the figures of both the family and the totals row. Entrecot is
    // entered last but expected first, so the rows do not follow the order of entry.
    HistoriaVentas(db()).cerrada(linea(1, 1, 1, 2, "5.50", 10)).cerrada(linea(1, 1, 3, -1, "1.10"));
    const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>"));
    ASSERT_GT(l.size(), 10);
    EXPECT_EQ(l.value(3),
        ListadoTexto::fit(
            QStringLiteral("VENTAS POR ARTICULOS DETALLADO"), QStringLiteral("C"), 80));
    const QByteArray regla = sp(5) + QByteArray(70, '-');
    const QList<QByteArray> esperadas = { fila("Entrecot", "-1", "-1,00", "-1,00", "0,00"),
        fila("Plato", "2", "9,00", "4,50", "0,00"), regla,
        fila("Familia: ", "1", "8,00", "8,00", "0,00"), regla, "", "", regla,
        fila("Totales:", "1", "8,00", "8,00", "0,00"), regla, "     Nota: Importes sin I.V.A.",
        "" };
    // The first ten lines are the page heading; comparing everything after them also catches a
    // missing or extra blank line.
    EXPECT_EQ(l.mid(10), esperadas) << volcado(l).toStdString();
}

// Three pages: 50 article lines fill the first, the 51st row opens the second; with more than
// 41 on it the last article line opens the third. Descriptions that differ in letter case
// are two articles, a long one is cut, an average of 1000 or more shows its first six.
TEST_P(VentasArticulosDetalladoTest, PagesOnAPrinterAndOnScreenAsTheGoldenFiles)
{
    HistoriaVentas h(db());
    static const char *importes[] = { "2.20", "0", "5.50", "1234.56", "-3", "0.10", "11" };
    // These 96 articles plus the gin and its tonic make 98 rows: 50 on the first page leave 48 for
    // the second, more than the 41 that force a third. Changing the count can lose that last page
    // break.
    for (int i = 1; i <= 96; ++i) {
        const QString nombre = i == 1 ? QStringLiteral("a")
            : i == 2                  ? QStringLiteral("A")
            : i == 3                  ? QStringLiteral("Ñoquis de la casa con salsa de setas")
                                      : QStringLiteral("Plato %1").arg(i, 3, 10, QLatin1Char('0'));
        h.producto(1, 100 + i, nombre, 0, QStringLiteral("1.00"),
            i % 3 == 0 ? QStringLiteral("0.35") : QString());
        // The remainders by 2, 5, 7 and 4 vary department, units, amount and discount
        // independently. At 1234.56 the average stays above 1000 even net of 1.10 and a 10%
        // discount: 1122.33 less 112.23 is 1010.10.
        h.cerrada(linea(
            i % 2 ? 1 : 2, 1, 100 + i, i % 5 == 0 ? 2.5 : 2, importes[i % 7], i % 4 == 1 ? 10 : 0));
    }
    h.cerrada(gin(1));
    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("VentasArticulosDetallado"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("ventas_articulos_detallado"));
    // Two form feeds separate three pages. This holds the page count even if the golden file is
    // written anew.
    EXPECT_EQ(enPantalla.split('\n').count(QByteArray("\x0C\r")), 2);
}

// "Día Actual" selects by the calendar date, still over the closed lines; unticked by the
// business date.
TEST_P(VentasArticulosDetalladoTest, CurrentDayComparesTheCalendarDate)
{
    // A sale after midnight: calendar date 1 April, business date 31 March. The two dates must
    // differ, or the test could not tell which one the selection compares.
    LineaVenta noche = linea(1, 1, 1, 1, "1.10");
    noche.fecha = QDate(2026, 4, 1);
    noche.fechaHotel = QDate(2026, 3, 31);
    HistoriaVentas(db()).cerrada(noche);
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    EXPECT_TRUE(pantalla(sel).contains(fila("Plato", "1", "1,00", "1,00", "0,00")));
    sel.diaActual = true;
    sel.fechaIni = sel.fechaFin = QDate(2026, 4, 1);
    EXPECT_TRUE(pantalla(sel).contains(fila("Plato", "1", "1,00", "1,00", "0,00")));
    sel.fechaIni = sel.fechaFin = QDate(2026, 3, 31);
    // The same 31 March that matches by business date finds nothing by calendar date; the context
    // is built by hand because pantalla would reject the notice.
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(VentasArticulosDetallado(sel, c).ok());
    EXPECT_EQ(c.dialogos,
        QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
}

// A first department that is none, and boxes the selection cannot use: a Spanish notice or
// reason, nothing sent; "<< Excel >>" is the detailed workbook.
TEST_P(VentasArticulosDetalladoTest, RefusalsNoticesAndTheWorkbook)
{
    HistoriaVentas(db()).cerrada(linea(1, 1, 1, 1, "1.10"));
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        // Each case sets either dialogo or razon. A notice leaves the status ok, while a reason
        // comes back as the error of a failed status.
        const char *dialogo;
        const char *razon;
    } casos[] = {
        { "no first department", [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral(" "); },
            "Error introducción de Datos: Debes introducir el Dpto", nullptr },
        { "a first department that is no number",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); },
            "Error introducción de Datos: Debes introducir el Dpto", nullptr },
        { "a family box that is no number",
            [](SeleccionEstadistica &s) {
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("x");
                // The other three boxes hold valid numbers, so only the initial family can be the
                // cause of the refusal.
                s.famFin = s.codIni = s.codFin = QStringLiteral("9");
            },
            nullptr, "La familia inicial «x» no es un número entero" },
        { "an end date before the start",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 28); }, nullptr,
            "La fecha final es anterior a la fecha inicial" },
        { "nothing sold", [](SeleccionEstadistica &s) { s.fechaIni = QDate(2026, 3, 20); },
            "Aviso: No existen datos que cumplan esa condición...", nullptr },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The destination is a real spool queue, so a listing that wrongly went ahead would leave
        // a job for impresos to find.
        SeleccionEstadistica sel = seleccion("Listados");
        c.cambia(sel);
        prueba::ContextoGrabado ctx(sel, &db());
        const Status st = VentasArticulosDetallado(sel, ctx);
        if (c.razon) {
            ASSERT_FALSE(st.ok());
            EXPECT_EQ(st.error(), QString::fromUtf8(c.razon));
        } else {
            EXPECT_TRUE(st.ok());
            EXPECT_EQ(ctx.dialogos, QStringList { QString::fromUtf8(c.dialogo) });
        }
        EXPECT_TRUE(impresos().isEmpty());
    }
    // ejecutaListado finds a listing by its name, so the listings have to be registered first.
    registraListados();
    const SeleccionEstadistica libro = seleccion("<< Excel >>");
    prueba::ContextoGrabado c(libro, &db());
    ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasArticulosDetallado"), libro, c));
    EXPECT_EQ(c.titulosLibro, QStringList { QStringLiteral("VENTAS X PLATOS DETALLADO") });
    EXPECT_TRUE(c.pantallas.isEmpty());
    EXPECT_TRUE(impresos().isEmpty());
}

// Two terminals: A runs the listing for department 1 and B for department 2 on its own
// connection, B's whole run after A has read its rows and before A writes its text. Each text
// is its solo run's.
TEST_P(VentasArticulosDetalladoTest, AnotherTerminalsRunInsideARun)
{
    // In SQLite's WAL mode readers and a writer do not block each other, which lets the second
    // connection work while the first run is still open.
    if (!isPostgres()) {
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    // Both departments sell the gin and its tonic, so rows leaking from one run to the other would
    // change the figures of an article they share. Their VAT figures differ as well, 1.10 against
    // 0.10.
    HistoriaVentas(db())
        .cerrada(gin(1))
        .cerrada(linea(1, 1, 1, 2, "5.50", 10))
        .cerrada(gin(2, "6.60"))
        .cerrada(linea(2, 1, 2, 3, "1.00"));
    const SeleccionEstadistica selA = seleccion("<< Por Pantalla >>", "1", "1");
    const SeleccionEstadistica selB = seleccion("<< Por Pantalla >>", "2", "2");
    // The solo texts are taken before the hook is set, so these runs are not counted in veces.
    const QList<QByteArray> soloA = pantalla(selA);
    const QList<QByteArray> soloB = pantalla(selB);
    // If both texts were equal, a mix-up between the runs could pass unseen.
    ASSERT_NE(soloA, soloB);
    auto otro = secondConnection();
    QList<QByteArray> deB;
    int veces = 0;
    articulos_detallado_interno::antesDelTexto = [&] {
        // Without this return B's run would start another B inside itself, without end.
        if (veces++ > 0)
            return; // B's own run passes here too
        deB = pantalla(selB, otro.get());
    };
    const QList<QByteArray> conB = pantalla(selA);
    // Once for A and once for B; a count of 1 would mean that B's run never reached the hook, and
    // 0 that nothing was interleaved.
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(volcado(conB).toStdString(), volcado(soloA).toStdString());
    EXPECT_EQ(volcado(deB).toStdString(), volcado(soloB).toStdString());
}

KUZ_INSTANTIATE_DB_TEST(VentasArticulosDetalladoTest);

} // namespace ventas_articulos_detallado_tests
