// "Listado Cargos Invitados": what an invitation line adds to its dish (amount net of its
// department's VAT, cost, pesetas, other currencies, no cost price), which lines count, its
// pages against golden CP1252 files, and "<< Excel >>", the notice and the refusals.
#include "ContextoGrabado.h"
#include "Golden.h"
#include "LineasListado.h"
#include "ListadoEnCola.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListCargosInvitados.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace list_cargos_invitados_tests {

using prueba::fila;
using prueba::volcado;

class ListCargosInvitadosTest : public prueba::ListadoEnColaTest
{
protected:
    void SetUp() override
    {
        ListadoEnColaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .departamento(3, QStringLiteral("Terraza"), QStringLiteral("0"))
            .familia(1, QStringLiteral("Cervezas"))
            .familia(2, QStringLiteral("Carnes"))
            // One dish from three products: two cost 1.00, one has no cost price.
            .producto(
                1, 1, QStringLiteral("Caña"), 1, QStringLiteral("1.00"), QStringLiteral("1.00"))
            .producto(1, 2, QStringLiteral("Caña"), 1, QStringLiteral("1.00"))
            .producto(
                1, 3, QStringLiteral("Caña"), 1, QStringLiteral("1.00"), QStringLiteral("1.00"))
            .producto(
                1, 4, QStringLiteral("Tercio"), 1, QStringLiteral("1.00"), QStringLiteral("2.20"))
            .producto(
                1, 5, QStringLiteral("Jarra"), 1, QStringLiteral("1.00"), QStringLiteral("166.386"))
            .producto(2, 1, QStringLiteral("Entrecot"), 0, QStringLiteral("1.00"),
                QStringLiteral("4.00"));
    }

public:
    // An invitation line of 14 March 2026 in the restaurant.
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
        l.tipoCargo = QStringLiteral("I");
        return l;
    }
    static SeleccionEstadistica seleccion(const char *destino)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("3");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    QList<QByteArray> pantalla(const SeleccionEstadistica &sel)
    {
        return ListadoEnColaTest::pantalla(&ListCargosInvitados, sel);
    }
};

// What a line adds to its dish: its amount net of its own department's VAT figure above 1
// (11.00 is 10.00 at 1.10, 11.00 at 0.10 and at 0), its cost likewise, pesetas at 166.386 to
// the whole euro, nothing of another currency; a line without cost price adds no cost, so the
// dish's cost is the same whatever its place.
TEST_P(ListCargosInvitadosTest, EachLineAddsToItsDish)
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
        QByteArray esperada;
    } casos[] = {
        { "11.00 at 1.10", { linea(2, 1, "1", "11.00") },
            fila("Entrecot", "1", "10,00", "10,00", "3,64") },
        { "11.00 at 0.10", { linea(2, 1, "1", "11.00", 2) },
            fila("Entrecot", "1", "11,00", "11,00", "4,00") },
        { "11.00 at 0", { linea(2, 1, "1", "11.00", 3) },
            fila("Entrecot", "1", "11,00", "11,00", "4,00") },
        { "three units at 2.20 at 1.10", { linea(1, 4, "3", "1.10") },
            fila("Tercio", "3", "3,00", "1,00", "6,00") },
        { "three units at 2.20 at 0.10", { linea(1, 4, "3", "1.10", 2) },
            fila("Tercio", "3", "3,30", "1,10", "6,60") },
        // The lines come by amount: the one without cost price in the middle, then first.
        { "costs (1.00, null, 1.00)",
            { linea(1, 1, "1", "1.10", 2), linea(1, 2, "1", "2.20", 2),
                linea(1, 3, "1", "3.30", 2) },
            fila("Caña", "3", "6,60", "2,20", "2,00") },
        { "costs (null, 1.00, 1.00)",
            { linea(1, 2, "1", "1.10", 2), linea(1, 1, "1", "2.20", 2),
                linea(1, 3, "1", "3.30", 2) },
            fila("Caña", "3", "6,60", "2,20", "2,00") },
        { "no cost price at all: units and amount count", { linea(1, 2, "2", "2.20", 2) },
            fila("Caña", "2", "4,40", "2,20", "0,00") },
        { "PTA: 2 x 1000 pesetas and 2 x 166.386 of cost, no VAT off",
            { moneda(linea(1, 5, "2", "1000"), "PTA") },
            fila("Jarra", "2", "12,00", "6,00", "2,00") },
        { "another currency: units only", { moneda(linea(1, 4, "2", "1.10"), "USD") },
            fila("Tercio", "2", "0,00", "0,00", "0,00") },
        { "0.10 + 0.20 as they stand", { linea(1, 4, "1", "0.10", 2), linea(1, 4, "1", "0.20", 2) },
            fila("Tercio", "2", "0,30", "0,15", "4,40") },
        { "units whole at every line: 0.5 + 0.5 is 0, then its amount is the average",
            { linea(1, 4, "0.5", "2.20", 2), linea(1, 4, "0.5", "4.40", 2) },
            fila("Tercio", "0", "3,30", "3,30", "2,20") },
        { "a return: no units, the amount as average",
            { linea(2, 1, "1", "5.00", 2), linea(2, 1, "-1", "0", 2), linea(2, 1, "1", "0", 2),
                linea(2, 1, "-1", "0", 2) },
            fila("Entrecot", "0", "5,00", "5,00", "0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        HistoriaVentas h(db());
        for (const L &l : c.lineas)
            h.cerrada(l);
        const QList<QByteArray> l = pantalla(seleccion("<< Por Pantalla >>"));
        EXPECT_EQ(QString::fromLatin1(l.value(10)), QString::fromLatin1(c.esperada))
            << volcado(l).toStdString();
    }
}

// Only lines charged as invitations count, whatever the ticket's payment; the department range
// and the period narrow them, and the family and code ranges only beside one of those.
TEST_P(ListCargosInvitadosTest, WhichLinesCount)
{
    LineaVenta pagada = linea(1, 4, "1", "1.10");
    pagada.tipoCargo = QString();
    pagada.pagos = { { 5, QStringLiteral("1.10") } };
    LineaVenta otroCargo = linea(1, 4, "1", "1.10");
    otroCargo.tipoCargo = QStringLiteral("H");
    LineaVenta abril = linea(1, 1, "1", "1.10");
    abril.fecha = QDate(2026, 4, 2);
    HistoriaVentas(db())
        .cerrada(pagada)
        .cerrada(otroCargo)
        .cerrada(abril)
        .cerrada(linea(2, 1, "1", "1.10", 2))
        .cerrada(linea(1, 5, "1", "1.10", 3));
    const auto platos = [&](const SeleccionEstadistica &sel) {
        QStringList p;
        for (const QByteArray &l : pantalla(sel))
            for (const char *plato : { "Caña", "Tercio", "Jarra", "Entrecot" })
                if (l.startsWith(test::sp(5) + ListadoTexto::texto(QString::fromUtf8(plato))))
                    p << QString::fromUtf8(plato);
        return p;
    };
    const auto con = [](auto cambia) {
        SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
        sel.porArticuloFamilia = true;
        sel.famIni = sel.famFin = QStringLiteral("1");
        sel.codIni = QStringLiteral("1");
        sel.codFin = QStringLiteral("9");
        cambia(sel);
        return sel;
    };
    const struct
    {
        const char *caso;
        SeleccionEstadistica sel;
        QStringList platos;
    } casos[] = {
        { "the families' range: the beers", con([](SeleccionEstadistica &) {}),
            { QStringLiteral("Jarra") } },
        { "ranges off", con([](SeleccionEstadistica &s) { s.porArticuloFamilia = false; }),
            { QStringLiteral("Entrecot"), QStringLiteral("Jarra") } },
        { "a blank box leaves the ranges out",
            con([](SeleccionEstadistica &s) { s.codFin = QStringLiteral(" "); }),
            { QStringLiteral("Entrecot"), QStringLiteral("Jarra") } },
        { "department 2 only", con([](SeleccionEstadistica &s) {
             s.porArticuloFamilia = false;
             s.dptoIni = s.dptoFin = QStringLiteral("2");
         }),
            { QStringLiteral("Entrecot") } },
        { "no department nor date: every invitation line, the ranges left out",
            con([](SeleccionEstadistica &s) {
                s.dptoIni = s.dptoFin = QString();
                s.fechaIni = s.fechaFin = std::nullopt;
            }),
            { QStringLiteral("Entrecot"), QStringLiteral("Caña"), QStringLiteral("Jarra") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(platos(c.sel), c.platos);
    }
}

// Four pages: the first line (of no family) has its own text, so a zero line opens the
// listing; a dish row opens page 2, a family block page 3 and the closing lines page 4; costs
// are missing, half a cent, in pesetas; a dish in two families.
void historiaDePaginas(HistoriaVentas &h)
{
    static const char *costes[] = { "0.35", "", "1.005", "2" };
    static const char *importes[] = { "2.20", "0", "5.50", "1234.56", "-3", "0.10" };
    const struct
    {
        int familia;
        const char *nombre;
        int platos;
    } grupos[] = { { 2, "Carne", 30 }, { 1, "Cerveza", 61 }, { 3, "Postre", 40 } };
    h.familia(3, QStringLiteral("Postres"));
    for (const auto &g : grupos)
        for (int i = 1; i <= g.platos; ++i)
            h.producto(g.familia, 100 + i,
                QStringLiteral("%1 %2")
                    .arg(QString::fromLatin1(g.nombre))
                    .arg(i, 2, 10, QLatin1Char('0')),
                0, QStringLiteral("1.00"), QString::fromLatin1(costes[i % 4]));
    // The last beer and the first dessert share a description; a line of no family.
    h.producto(3, 100, QStringLiteral("Cerveza 61"), 0, QStringLiteral("1.00"));
    int k = 0;
    for (const auto &g : grupos)
        for (int i = 1; i <= g.platos; ++i, ++k) {
            LineaVenta l = ListCargosInvitadosTest::linea(
                g.familia, 100 + i, k % 5 == 2 ? "2.5" : "2", importes[k % 6], 1 + k % 3);
            if (k == 0)
                l.desc = QStringLiteral("Chuletón del día");
            if (k % 7 == 3)
                l.moneda = QStringLiteral("PTA");
            h.cerrada(l);
        }
    h.cerrada(ListCargosInvitadosTest::linea(3, 100, "1", "3.30"));
    LineaVenta sinFamilia = ListCargosInvitadosTest::linea(9, 1, "1", "1.10");
    sinFamilia.descripcion = QStringLiteral("Varios");
    sinFamilia.desc = QStringLiteral("Servicio de agua");
    h.cerrada(sinFamilia);
}

TEST_P(ListCargosInvitadosTest, PagesOnAPrinterAndOnScreenAsTheGoldenFiles)
{
    HistoriaVentas h(db());
    historiaDePaginas(h);
    const QByteArray enPantalla = prueba::comparaPantallaEImpresora(db(),
        QStringLiteral("ListCargosInvitados"), seleccion("<< Por Pantalla >>"),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("list_cargos_invitados"));
    EXPECT_EQ(enPantalla.split('\n').count(QByteArray("\x0C\r")), 3);
}

// "<< Excel >>" does nothing at all; no line gives the notice; a box that is no number and an
// end date before the start are refused before any read.
TEST_P(ListCargosInvitadosTest, ExcelNoticeAndRefusals)
{
    HistoriaVentas(db()).cerrada(linea(1, 4, "1", "1.10"));
    registraListados();
    {
        const SeleccionEstadistica sel = seleccion("<< Excel >>");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("ListCargosInvitados"), sel, c));
        EXPECT_TRUE(c.titulosLibro.isEmpty());
        EXPECT_TRUE(c.pantallas.isEmpty());
        EXPECT_TRUE(c.dialogos.isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
    }
    {
        SeleccionEstadistica sel = seleccion("Listados");
        sel.fechaIni = sel.fechaFin = QDate(2026, 4, 1);
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(c.ejecuta([&] { return ListCargosInvitados(sel, c); }).ok());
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
        const Status st = ListCargosInvitados(sel, c);
        EXPECT_FALSE(st.ok());
        EXPECT_FALSE(st.error().isEmpty());
        EXPECT_TRUE(impresos().isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(ListCargosInvitadosTest);

} // namespace list_cargos_invitados_tests
