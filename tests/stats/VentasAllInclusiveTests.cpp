// "Ventas All Inclusive": what a line adds to its dish (amount, cost, food and drink costs by
// the product's kind), the tariff or all-inclusive switch of its selection, its family and
// totals lines, its pages against golden CP1252 files, and "<< Excel >>" as a printer.
#include "ContextoGrabado.h"
#include "Golden.h"
#include "LineasListado.h"
#include "ListadoEnCola.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasAllInclusive.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace ventas_all_inclusive_tests {

using prueba::volcado;
using test::sp;
const auto d = &prueba::derecha;

// A dish line: the label (24), units (6), amount (11), average, cost, food and drink (6 each).
QByteArray plato(const char *etiqueta, const char *u, const char *e, const char *m, const char *c,
    const char *comida, const char *bebida)
{
    return sp(5) + ListadoTexto::fit(QString::fromUtf8(etiqueta), QStringLiteral("I"), 24) + ' '
        + d(u, 6) + d(e, 11) + d(m, 6) + d(c, 6) + d(comida, 6) + d(bebida, 6);
}

class VentasAllInclusiveTest : public prueba::ListadoEnColaTest
{
protected:
    void SetUp() override
    {
        ListadoEnColaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .familia(1, QStringLiteral("Bebidas"))
            .familia(2, QStringLiteral("Comidas"))
            .producto(2, 1, QStringLiteral("Bocadillo"), 0, QStringLiteral("1.00"),
                QStringLiteral("2.50"))
            .producto(
                2, 2, QStringLiteral("Pincho"), 0, QStringLiteral("1.00"), QStringLiteral("1.005"))
            .producto(
                1, 1, QStringLiteral("Refresco"), 1, QStringLiteral("1.00"), QStringLiteral("2.50"))
            .producto(
                1, 2, QStringLiteral("Cóctel"), 2, QStringLiteral("1.00"), QStringLiteral("2.50"))
            .producto(1, 3, QStringLiteral("Agua"), 1, QStringLiteral("1.00"), QStringLiteral("0"))
            .producto(
                1, 4, QStringLiteral("Hielo"), 1, QStringLiteral("1.00"), QStringLiteral("-0.50"))
            .producto(1, 5, QStringLiteral("Zumo"), 1, QStringLiteral("1.00"))
            .producto(
                1, 6, QStringLiteral("Zumo"), 1, QStringLiteral("1.00"), QStringLiteral("1.00"))
            .producto(1, 7, QStringLiteral("Licor"), 1, QStringLiteral("1.00"),
                QStringLiteral("166.386"));
    }

public:
    // A bar line of 14 March 2026 at tariff "M", all-inclusive.
    static LineaVenta linea(
        int familia, int codigo, const char *unidades, const char *importe, int departamento = 1)
    {
        LineaVenta l;
        l.departamento = departamento;
        l.familia = familia;
        l.codigo = codigo;
        l.unidades = QString::fromLatin1(unidades).toDouble();
        l.importe = QString::fromLatin1(importe);
        l.fecha = QDate(2026, 3, 14);
        l.tarifa = QStringLiteral("M");
        l.allInc = 1;
        l.habitacion = QStringLiteral("101");
        return l;
    }
    static SeleccionEstadistica seleccion(const char *destino)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    QList<QByteArray> pantalla(const SeleccionEstadistica &sel)
    {
        return ListadoEnColaTest::pantalla(&VentasAllInclusive, sel);
    }
};

// What a line adds to its dish: the amount net of its department's VAT figure above 1; the
// cost to the cent with no VAT taken off, whatever the sign of the cost price; the food cost
// (kind 0) or the drink cost (any other kind, none included) only above 0; pesetas at 166.386
// with no food or drink cost; a line without cost price adds no cost wherever it stands.
TEST_P(VentasAllInclusiveTest, EachLineAddsToItsDish)
{
    using L = LineaVenta;
    const auto moneda = [](L l, const char *m) {
        l.moneda = QString::fromLatin1(m);
        return l;
    };
    const struct
    {
        const char *caso;
        std::vector<L> lineas;
        const char *sinTipo; // a product whose kind is then made Null
        QByteArray esperada;
    } casos[] = {
        { "kind 0: 3 x 2.50 is food", { linea(2, 1, "3", "1.10") }, nullptr,
            plato("Bocadillo", "3", "3,00", "1,00", "7,50", "7,50", "0,00") },
        { "kind 1: drink", { linea(1, 1, "3", "1.10") }, nullptr,
            plato("Refresco", "3", "3,00", "1,00", "7,50", "0,00", "7,50") },
        { "kind 2: drink", { linea(1, 2, "3", "1.10", 2) }, nullptr,
            plato("Cóctel", "3", "3,30", "1,10", "7,50", "0,00", "7,50") },
        { "no kind: drink", { linea(2, 1, "3", "1.10") }, "1",
            plato("Bocadillo", "3", "3,00", "1,00", "7,50", "0,00", "7,50") },
        { "cost price 0: nothing", { linea(1, 3, "2", "1.10") }, nullptr,
            plato("Agua", "2", "2,00", "1,00", "0,00", "0,00", "0,00") },
        { "below 0: the cost only", { linea(1, 4, "2", "1.10") }, nullptr,
            plato("Hielo", "2", "2,00", "1,00", "-1,00", "0,00", "0,00") },
        { "costs (null, 1.00)", { linea(1, 5, "1", "1.10"), linea(1, 6, "1", "2.20") }, nullptr,
            plato("Zumo", "2", "3,00", "1,50", "1,00", "0,00", "1,00") },
        { "costs (1.00, null)", { linea(1, 6, "1", "1.10"), linea(1, 5, "1", "2.20") }, nullptr,
            plato("Zumo", "2", "3,00", "1,50", "1,00", "0,00", "1,00") },
        { "PTA: 2 x 1000 and 2 x 166.386 of cost", { moneda(linea(1, 7, "2", "1000"), "PTA") },
            nullptr, plato("Licor", "2", "12,00", "6,00", "2,00", "0,00", "0,00") },
        { "another currency: units only", { moneda(linea(1, 1, "2", "1.10"), "USD") }, nullptr,
            plato("Refresco", "2", "0,00", "0,00", "0,00", "0,00", "0,00") },
        { "half a cent: the food cost unrounded, the cost to the cent at every line",
            { linea(2, 2, "1", "0.10", 2), linea(2, 2, "1", "0.20", 2),
                linea(2, 2, "1", "0.30", 2) },
            nullptr, plato("Pincho", "3", "0,60", "0,20", "3,03", "3,02", "0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        if (c.sinTipo)
            sql(QStringLiteral("UPDATE Productos SET Tipo = NULL WHERE IdCategoria = 2;"));
        HistoriaVentas h(db());
        for (const L &l : c.lineas)
            h.cerrada(l);
        const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>"));
        EXPECT_EQ(QString::fromLatin1(l.value(10)), QString::fromLatin1(c.esperada))
            << volcado(l).toStdString();
        sql(QStringLiteral("UPDATE Productos SET Tipo = 0 WHERE IdCategoria = 2;"));
    }
}

// A department or a date condition keeps the lines of tariff "M", all-inclusive or not;
// without either, the all-inclusive lines of any tariff, and the family and code ranges apply
// only beside a condition.
TEST_P(VentasAllInclusiveTest, TariffOrAllInclusive)
{
    LineaVenta tarifaT = linea(1, 1, "1", "1.10"); // Refresco: all-inclusive at tariff T
    tarifaT.tarifa = QStringLiteral("T");
    LineaVenta sinAllInc = linea(1, 2, "1", "1.10"); // Cóctel: tariff M only
    sinAllInc.allInc = 0;
    LineaVenta ninguna = linea(1, 3, "1", "1.10"); // Agua: neither
    ninguna.allInc = 0;
    ninguna.tarifa = QString();
    HistoriaVentas(db()).cerrada(tarifaT).cerrada(sinAllInc).cerrada(ninguna).cerrada(
        linea(2, 1, "1", "1.10", 2)); // Bocadillo: both
    const auto platos = [&](const SeleccionEstadistica &sel) {
        QStringList p;
        for (const QByteArray &l : pantalla(sel))
            for (const char *plato : { "Refresco", "Cóctel", "Agua", "Bocadillo" })
                if (l.startsWith(sp(5) + ListadoTexto::texto(QString::fromUtf8(plato))))
                    p << QString::fromUtf8(plato);
        return p;
    };
    const auto con = [](auto cambia) {
        SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
        sel.porArticuloFamilia = true;
        sel.famIni = sel.famFin = QStringLiteral("2");
        sel.codIni = QStringLiteral("1");
        sel.codFin = QStringLiteral("9");
        cambia(sel);
        return sel;
    };
    const auto nada = [](SeleccionEstadistica &s) {
        s.dptoIni = s.dptoFin = QString();
        s.fechaIni = s.fechaFin = std::nullopt;
    };
    const struct
    {
        const char *caso;
        SeleccionEstadistica sel;
        QStringList platos;
    } casos[] = {
        { "departments and dates: tariff M",
            con([](SeleccionEstadistica &s) { s.porArticuloFamilia = false; }),
            { QStringLiteral("Cóctel"), QStringLiteral("Bocadillo") } },
        { "a start date alone: tariff M", con([&](SeleccionEstadistica &s) {
             nada(s);
             s.porArticuloFamilia = false;
             s.fechaIni = QDate(2026, 3, 1);
         }),
            { QStringLiteral("Cóctel"), QStringLiteral("Bocadillo") } },
        { "an end department alone, with the ranges", con([&](SeleccionEstadistica &s) {
             nada(s);
             s.dptoFin = QStringLiteral("2");
         }),
            { QStringLiteral("Bocadillo") } },
        { "nothing: all-inclusive, the ranges left out", con(nada),
            { QStringLiteral("Refresco"), QStringLiteral("Bocadillo") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(platos(c.sel), c.platos);
    }
}

// The family lines: inside the run the name is cut to ten and the units take 11, the amount
// again in "#,0" where the family has no units; the last family's in 24 and 6, the amount again
// "0.00" in 13; the totals' amount again only at no units at all.
TEST_P(VentasAllInclusiveTest, FamilyAndTotalsLines)
{
    HistoriaVentas(db())
        .familia(3, QStringLiteral("Desayunos buffet"))
        .producto(
            3, 1, QStringLiteral("Tostada"), 0, QStringLiteral("1.00"), QStringLiteral("1.00"))
        .cerrada(linea(3, 1, "2", "2.75"))
        .cerrada(linea(3, 1, "-2", "0"))
        .cerrada(linea(1, 1, "1", "1.10"))
        .cerrada(linea(1, 1, "-1", "0"));
    prueba::ContextoGrabado c(seleccion("<< Por Pantalla >>"), &db());
    ASSERT_TRUE(VentasAllInclusive(seleccion("<< Por Pantalla >>"), c).ok());
    const QList<QByteArray> p = c.lineasPantalla();
    const QByteArray regla = sp(5) + QByteArray(72, '-');
    const QList<QByteArray> esperadas
        = { plato("Refresco", "0", "1,00", "1,00", "0,00", "0,00", "0,00"), regla,
              sp(5) + ListadoTexto::fit(QStringLiteral("Familia: Bebidas"), QStringLiteral("I"), 19)
                  + ' ' + d("0", 11) + d("1,00", 11) + d("1", 6) + d("0,00", 13) + d("0,00", 6)
                  + d("0,00", 6),
              regla, "", plato("Tostada", "0", "5,00", "5,00", "0,00", "0,00", "0,00"), regla,
              sp(5)
                  + ListadoTexto::fit(
                      QStringLiteral("Familia: Desayunos buffet"), QStringLiteral("I"), 24)
                  + ' ' + d("0", 6) + d("5,00", 11) + d("5,00", 13) + d("0,00", 13) + d("0,00", 6)
                  + d("0,00", 6),
              regla, "", "", regla,
              sp(5) + ListadoTexto::fit(QStringLiteral("Totales:"), QStringLiteral("I"), 24) + ' '
                  + d("0", 6) + d("6,00", 11) + d("6,00", 6) + d("0,00", 13) + d("0,00", 6)
                  + d("0,00", 6),
              regla, "     Nota: Importes sin I.V.A.", "" };
    ASSERT_GT(p.size(), 10);
    EXPECT_EQ(p.mid(10), esperadas) << volcado(p).toStdString();
    EXPECT_EQ(p.value(3),
        ListadoTexto::fit(QStringLiteral("VENTAS ALL INCLUSIVE"), QStringLiteral("C"), 80));
    EXPECT_EQ(p.value(8),
        sp(5) + ListadoTexto::fit(QStringLiteral("Plato"), QStringLiteral("I"), 24) + ' '
            + d("Uni", 6) + d("Euros.", 10) + d("Media", 6) + d("Coste", 8) + d("Comida", 6)
            + d("Bebida", 6));
}

// Four pages: the first line (of no family) has its own text, so a zero line opens the
// listing; a dish row opens page 2, a family block page 3 and the closing lines page 4; costs
// missing, at 0 and below, pesetas; a family of no units inside the run and the last one.
void historiaDePaginas(HistoriaVentas &h)
{
    static const char *costes[] = { "0.35", "", "1.005", "-2", "0" };
    static const char *importes[] = { "2.20", "0", "5.50", "1234.56", "-3", "0.10" };
    const struct
    {
        int familia;
        const char *nombre;
        int platos;
    } grupos[] = { { 4, "Carne", 30 }, { 5, "Cerveza", 60 }, { 6, "Postre", 40 } };
    h.familia(4, QStringLiteral("Carnes"))
        .familia(5, QStringLiteral("Cervezas"))
        .familia(6, QStringLiteral("Postres de la casa"));
    // The first line, of no family, has its own text.
    LineaVenta sinFamilia = VentasAllInclusiveTest::linea(9, 1, "1", "1.10");
    sinFamilia.descripcion = QStringLiteral("Varios");
    sinFamilia.desc = QStringLiteral("Servicio de agua");
    h.cerrada(sinFamilia);
    for (const auto &g : grupos)
        for (int i = 1; i <= g.platos; ++i)
            h.producto(g.familia, 100 + i,
                QStringLiteral("%1 %2")
                    .arg(QString::fromLatin1(g.nombre))
                    .arg(i, 2, 10, QLatin1Char('0')),
                i % 3, QStringLiteral("1.00"), QString::fromLatin1(costes[i % 5]));
    int k = 0;
    for (const auto &g : grupos)
        for (int i = 1; i <= g.platos; ++i, ++k) {
            LineaVenta l = VentasAllInclusiveTest::linea(
                g.familia, 100 + i, k % 5 == 2 ? "2.5" : "2", importes[k % 6], 1 + k % 2);
            if (k == 0)
                l.desc = QStringLiteral("Chuletón del día");
            if (k % 7 == 3)
                l.moneda = QStringLiteral("PTA");
            h.cerrada(l);
            // The beers and the desserts come back: their families have no units.
            if (g.familia != 4) {
                l.unidades = -l.unidades.toDouble();
                l.importe = QStringLiteral("0");
                h.cerrada(l);
            }
        }
}

TEST_P(VentasAllInclusiveTest, PagesOnAPrinterAndOnScreenAsTheGoldenFiles)
{
    HistoriaVentas h(db());
    historiaDePaginas(h);
    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("VentasAllInclusive"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("ventas_all_inclusive"));
    EXPECT_EQ(enPantalla.split('\n').count(QByteArray("\x0C\r")), 3);
}

// "<< Excel >>" is refused by that name, as no printer; no line gives the notice; a box
// that is no number and an end date before the start are refused before any read.
TEST_P(VentasAllInclusiveTest, ExcelNoticeAndRefusals)
{
    HistoriaVentas(db()).cerrada(linea(1, 1, "1", "1.10"));
    registraListados();
    {
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        c.respuestas = { false };
        ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasAllInclusive"), sel, c));
        EXPECT_EQ(c.dialogos, QStringList({ test::kNoEsImpresoraExcel }));
        EXPECT_TRUE(c.titulosLibro.isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
    }
    {
        SeleccionEstadistica sel = seleccion("Listados");
        sel.fechaIni = sel.fechaFin = QDate(2026, 4, 1);
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(c.ejecuta([&] { return VentasAllInclusive(sel, c); }).ok());
        EXPECT_EQ(c.dialogos,
            QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        EXPECT_TRUE(impresos().isEmpty());
    }
    for (const char *caja : { "dpto", "fecha" }) {
        SCOPED_TRACE(caja);
        SeleccionEstadistica sel = seleccion("Listados");
        if (QByteArray(caja) == "dpto")
            sel.dptoIni = QStringLiteral("x");
        else
            sel.fechaFin = QDate(2026, 2, 28);
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_FALSE(VentasAllInclusive(sel, c).ok());
        EXPECT_TRUE(impresos().isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasAllInclusiveTest);

} // namespace ventas_all_inclusive_tests
