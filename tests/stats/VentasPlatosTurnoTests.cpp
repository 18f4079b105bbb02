// "Ventas por Platos (Turnos)": what each line adds to its dish (costs in euros, pesetas or
// none), the lines of a shift and of a dish without amount, pages against golden CP1252 files,
// the code boxes it fills in, and its hand-over and notices.
#include "ContextoGrabado.h"
#include "Golden.h"
#include "LineasListado.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasPlatosTurno.h"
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

namespace ventas_platos_turno_tests {

using prueba::volcado;
using test::sp;
const auto d = &prueba::derecha;

class VentasPlatosTurnoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .familia(1, QStringLiteral("Cervezas"), 1)
            .familia(2, QStringLiteral("Carnes"), 2)
            .familia(3, QStringLiteral("Postres"), 3)
            // One dish from three products: two cost 1.00, one has no cost price.
            .producto(
                1, 1, QStringLiteral("Caña"), 1, QStringLiteral("1.00"), QStringLiteral("1.00"))
            .producto(1, 2, QStringLiteral("Caña"), 1, QStringLiteral("1.00"))
            .producto(
                1, 3, QStringLiteral("Caña"), 1, QStringLiteral("1.00"), QStringLiteral("1.00"))
            .producto(
                1, 4, QStringLiteral("Tercio"), 1, QStringLiteral("1.00"), QStringLiteral("0.35"))
            .producto(1, 5, QStringLiteral("Jarra"), 1, QStringLiteral("1.00"),
                QStringLiteral("166.386"));
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

public:
    static LineaVenta linea(int familia, int codigo, const char *unidades, const char *importe,
        const char *turno = "Mañana")
    {
        LineaVenta l;
        l.familia = familia;
        l.codigo = codigo;
        l.unidades = QString::fromLatin1(unidades).toDouble();
        l.importe = QString::fromLatin1(importe);
        l.turno = QString::fromUtf8(turno);
        l.fecha = QDate(2026, 3, 14);
        return l;
    }
    static SeleccionEstadistica seleccion(const char *destino, const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QString::fromLatin1(dpto);
        sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    QList<QByteArray> pantalla(const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        const Status st = VentasPlatosTurno(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(c.dialogos, QStringList());
        return c.lineasPantalla();
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    QTemporaryDir carpeta;
};

// The last dish or family line: the label and five fields.
QByteArray ultima(const char *etiqueta, const char *unidades, const char *euros, const char *media,
    const char *coste)
{
    return prueba::fila(etiqueta, unidades, euros, media, coste);
}

// What a line adds to its dish: the amount net of VAT by the first line's department, the
// cost in euros ("PTA" at 166.386, another currency none); a line without cost price adds no
// cost whatever its place among the dish's lines.
TEST_P(VentasPlatosTurnoTest, EachLineAddsToItsDish)
{
    using L = LineaVenta;
    const auto dpto2 = [](L l) {
        l.departamento = 2;
        return l;
    };
    const auto moneda = [](L l, const char *m) {
        l.moneda = QString::fromLatin1(m);
        return l;
    };
    const struct
    {
        const char *caso;
        std::vector<L> lineas;
        QByteArray esperada;
    } casos[] = {
        // The lines come by amount: the one without cost price first, then in the middle.
        { "costs (null, 1.00, 1.00)",
            { linea(1, 2, "1", "1.10"), linea(1, 1, "1", "2.20"), linea(1, 3, "1", "3.30") },
            ultima("Caña", "3", "6,00", "2,00", "2,00") },
        { "costs (1.00, null, 1.00)",
            { linea(1, 1, "1", "1.10"), linea(1, 2, "1", "2.20"), linea(1, 3, "1", "3.30") },
            ultima("Caña", "3", "6,00", "2,00", "2,00") },
        { "no cost price at all: units and amount count", { linea(1, 2, "2", "2.20") },
            ultima("Caña", "2", "4,00", "2,00", "0,00") },
        { "EUR: 3 x 0.35", { linea(1, 4, "3", "2.20") },
            ultima("Tercio", "3", "6,00", "2,00", "1,05") },
        { "PTA: 2 x 166.386 pesetas", { moneda(linea(1, 5, "2", "1.10"), "PTA") },
            ultima("Jarra", "2", "2,00", "1,00", "2,00") },
        { "another currency: no cost", { moneda(linea(1, 4, "2", "1.10"), "USD") },
            ultima("Tercio", "2", "2,00", "1,00", "0,00") },
        { "no VAT taken out below 1: 0.10 + 0.20",
            { dpto2(linea(1, 4, "1", "0.10")), dpto2(linea(1, 4, "1", "0.20")) },
            ultima("Tercio", "2", "0,30", "0,15", "0,70") },
        { "units whole at every line: 0.5 + 0.5 is 0, 1.5 is 2",
            { linea(1, 4, "0.5", "2.20"), linea(1, 4, "0.5", "4.40"), linea(1, 4, "1.5", "6.60") },
            ultima("Tercio", "2", "12,00", "6,00", "0,89") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        HistoriaVentas h(db());
        for (const L &l : c.lineas)
            h.cerrada(l);
        const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>"));
        EXPECT_TRUE(l.contains(c.esperada)) << c.esperada.toStdString() << "\n"
                                            << volcado(l).toStdString();
    }
}

// A shift's line ends in its amount with only the decimals it needs; a dish without amount
// has no ratio, seven characters fewer; a dish's unit cost is its last line's.
TEST_P(VentasPlatosTurnoTest, ShiftDishAndFamilyLines)
{
    HistoriaVentas h(db());
    h.cerrada(linea(1, 4, "2", "5.50")) // 10.00 net, cost 0.70
        .cerrada(linea(1, 1, "1", "0", "Mañana")) // Caña, no amount
        .cerrada(linea(1, 4, "1", "2.75", "Tarde")); // 2.50
    const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>"));
    const auto linea7 = [](const char *etiqueta, const char *u, const char *e, const char *m,
                            const char *c, const char *cu, const char *r) {
        QByteArray b = ultima(etiqueta, u, e, m, c) + d(cu, 6);
        return r ? b + d(r, 6) : b;
    };
    const QByteArray cana = linea7("Caña", "1", "0,00", "0,00", "1,00", "1,00", nullptr);
    const QByteArray tercio = linea7("Tercio", "2", "10,00", "5,00", "0,70", "0,35", "0,07");
    const QByteArray turno = sp(5)
        + ListadoTexto::fit(QStringLiteral("Turno: Mañana"), QStringLiteral("I"), 24)
        + "     TOTAL: 10";
    const QList<QByteArray> esperadas = { cana, tercio, sp(5) + QByteArray(70, '-'),
        linea7("Familia: Cervezas", "3", "10,00", "3,33", "1,70", "0,00", "0,17"),
        sp(5) + QByteArray(70, '-'), "", sp(5) + QByteArray(50, '-'), turno,
        sp(5) + QByteArray(50, '-'), ultima("Tercio", "1", "2,50", "2,50", "0,35"),
        sp(5) + QByteArray(70, '-'), ultima("Familia: Cervezas", "1", "2,50", "2,50", "0,35"),
        sp(5) + QByteArray(70, '-'), "", sp(5) + QByteArray(50, '-'),
        sp(5) + ListadoTexto::fit(QStringLiteral("Turno: Tarde"), QStringLiteral("I"), 24)
            + "     TOTAL: 2,5",
        sp(5) + QByteArray(50, '-'), "", sp(5) + QByteArray(70, '-'),
        ultima("Totales:", "4", "12,50", "3,13", "2,05"), sp(5) + QByteArray(70, '-'),
        "     Nota: Importes sin I.V.A.", "" };
    ASSERT_GT(l.size(), 10);
    EXPECT_EQ(l.mid(10), esperadas) << volcado(l).toStdString();
    EXPECT_EQ(l.value(3),
        ListadoTexto::fit(QStringLiteral("VENTAS POR PLATOS (Turnos)"), QStringLiteral("C"), 80));
    EXPECT_EQ(l.value(8),
        sp(5) + ListadoTexto::fit(QStringLiteral("Plato"), QStringLiteral("I"), 24) + ' '
            + d("Unidades", 11) + d("Euros.", 11) + d("Media", 6) + d("Coste", 11)
            + d("Coste Uni", 9) + d("Ratio", 9));
    EXPECT_EQ(tercio.size() - cana.size(), 7);
}

// Five pages: three shifts of dishes, the beers running from the first into the second; a dish
// row opens page 2, a shift block page 3, a family block page 4 and the closing lines page 5.
// The first line has its own text (its zero line stays), costs are missing, half a cent, in
// pesetas.
void historiaDePaginas(HistoriaVentas &h)
{
    static const char *costes[] = { "0.35", "", "1.005", "2" };
    static const char *importes[] = { "2.20", "0", "5.50", "1234.56", "-3", "0.10" };
    const struct
    {
        const char *turno;
        int familia;
        const char *nombre;
        int platos;
    } grupos[] = { { "Mañana", 2, "Carne", 30 }, { "Mañana", 1, "Cerveza", 58 },
        { "Noche", 1, "Cerveza", 46 }, { "Noche", 3, "Postre", 5 }, { "Tarde", 3, "Postre", 30 } };
    for (int familia : { 1, 2, 3 })
        for (int i = 1; i <= 58; ++i)
            h.producto(familia, 100 + i,
                QStringLiteral("%1 %2")
                    .arg(QString::fromLatin1(
                        familia == 1 ? "Cerveza" : (familia == 2 ? "Carne" : "Postre")))
                    .arg(i, 2, 10, QLatin1Char('0')),
                0, QStringLiteral("1.00"), QString::fromLatin1(costes[i % 4]));
    int k = 0;
    for (const auto &g : grupos)
        for (int i = 1; i <= g.platos; ++i, ++k) {
            LineaVenta l = VentasPlatosTurnoTest::linea(
                g.familia, 100 + i, k % 5 == 2 ? "2.5" : "2", importes[k % 6], g.turno);
            if (k == 0)
                l.desc = QStringLiteral("Chuletón del día");
            if (k % 7 == 3)
                l.moneda = QStringLiteral("PTA");
            h.cerrada(l);
        }
}

TEST_P(VentasPlatosTurnoTest, PagesOnAPrinterAndOnScreenAsTheGoldenFiles)
{
    HistoriaVentas h(db());
    historiaDePaginas(h);
    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("VentasPlatosTurno"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("ventas_platos_turno"));
    EXPECT_EQ(enPantalla.split('\n').count(QByteArray("\x0C\r")), 4);
}

// "x Articulo y Familia" with both code boxes empty: they take "0" and "9999999" in the window
// and the family range applies; the order puts the families' display order first.
TEST_P(VentasPlatosTurnoTest, EmptyCodeBoxesAreFilledIn)
{
    HistoriaVentas h(db());
    h.producto(2, 1, QStringLiteral("Entrecot"), 0, QStringLiteral("1.00"))
        .cerrada(linea(1, 4, "1", "1.10"))
        .cerrada(linea(2, 1, "1", "1.10"));
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    sel.porArticuloFamilia = true;
    sel.famIni = QStringLiteral("1");
    sel.famFin = QStringLiteral("2");
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(VentasPlatosTurno(sel, c).ok());
    ASSERT_EQ(c.devueltas.size(), 1);
    EXPECT_EQ(c.devueltas.front().codIni, QStringLiteral("0"));
    EXPECT_EQ(c.devueltas.front().codFin, QStringLiteral("9999999"));
    // The beers' display order comes first, their name second.
    const QList<QByteArray> l = c.lineasPantalla();
    const qsizetype cervezas = l.indexOf(
        ultima("Familia: Cervezas", "1", "1,00", "1,00", "0,35") + d("0,00", 6) + d("0,35", 6));
    const qsizetype carnes = l.indexOf(ultima("Familia: Carnes", "1", "1,00", "1,00", "0,00"));
    EXPECT_GE(cervezas, 0) << volcado(l).toStdString();
    EXPECT_GT(carnes, cervezas) << volcado(l).toStdString();
    // A family range that leaves the beers out.
    sel.famIni = QStringLiteral("2");
    prueba::ContextoGrabado r(sel, &db());
    ASSERT_TRUE(VentasPlatosTurno(sel, r).ok());
    EXPECT_FALSE(r.lineasPantalla().join('\n').contains("Cervezas"));
}

// "<< Excel >>" is the dish sales by family workbook; nothing sold gives the notice; a box
// that is no number is refused before any read.
TEST_P(VentasPlatosTurnoTest, WorkbookNoticesAndRefusals)
{
    HistoriaVentas(db()).cerrada(linea(1, 4, "1", "1.10"));
    registraListados();
    {
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasPlatosTurno"), sel, c));
        EXPECT_EQ(c.titulosLibro, QStringList { QStringLiteral("VENTAS X PLATOS FAMILIA") });
        EXPECT_TRUE(c.pantallas.isEmpty());
    }
    {
        SeleccionEstadistica sel = seleccion("Listados");
        sel.fechaIni = sel.fechaFin = QDate(2026, 4, 1);
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(c.ejecuta([&] { return VentasPlatosTurno(sel, c); }).ok());
        EXPECT_EQ(c.dialogos,
            QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        EXPECT_EQ(c.ocupado, (QList<bool> { true, false }));
        EXPECT_TRUE(impresos().isEmpty());
    }
    for (const char *caja : { "dpto", "fecha" }) {
        SCOPED_TRACE(caja);
        SeleccionEstadistica sel = seleccion("Listados");
        if (QByteArray(caja) == "dpto")
            sel.dptoFin = QStringLiteral("2b");
        else
            sel.fechaFin = QDate(2026, 2, 28);
        prueba::ContextoGrabado c(sel, &db());
        const Status st = VentasPlatosTurno(sel, c);
        EXPECT_FALSE(st.ok());
        EXPECT_FALSE(st.error().isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasPlatosTurnoTest);

} // namespace ventas_platos_turno_tests
