// The page bill's line body: where each group prints on the page by the rules that choose its
// form, the rows that go to the text print file instead, the course headers, and the two
// running totals it leaves for the totals.
#include "PaginaCuentaFixture.h"
#include "data/cobro/DescuentoTicket.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "support/CasosDescuento.h"
#include "support/Impresion.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::imp;
using kuz::test::LineaCuenta;
using kuz::test::sp;

namespace cuerpo_preticket_nuevo {
namespace {

class PreticketNuevoCuerpoTest : public test::PaginaCuentaTest
{
protected:
    EstadoPreticketNuevo corre(double factor, bool ordenPlatos = false)
    {
        EstadoPreticketNuevo e = estado(factor, ordenPlatos);
        const Status st = CuerpoPreticketNuevo(e);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return e;
    }
    void dto(const char *columna, const char *valor)
    {
        sql(QStringLiteral("UPDATE TiraAbierta SET %1 = %2 WHERE Mesa = '7'")
                .arg(QLatin1String(columna), QLatin1String(valor)));
    }
    // A text row of the print file: the converted text, its NUL, CR LF.
    static QByteArray fila(const QByteArray &texto) { return texto + QByteArray(1, '\0') + "\r\n"; }
};

const QString kCana30 = QStringLiteral("Caña") + QString(26, u' ');
const QString kCana20 = QStringLiteral("Caña") + QString(16, u' ');
const QString kPaella
    = QStringLiteral("1@0.2 | Paella valenciana pa@0.8 | 20,00@5.5TD | 20,00@6.8TD");

// One group of 10.00 with a table discount of 10 % at 1.21 prints 9,00, what the table is
// charged (the discount taken once off the total; rounding after each step gave 8,99), while the
// sums take 10.00 and 8.26.
TEST_P(PreticketNuevoCuerpoTest, ATableDiscountPrintsTheAmountCharged)
{
    lineasMesa({ {} });
    dto("Dto", "10");
    const EstadoPreticketNuevo e = corre(1.21);
    EXPECT_EQ(ver(hoja()),
        ver(QStringList { QStringLiteral("1@0.2 | ") + kCana30
            + QStringLiteral("@0.8 | 10,00@5.5TD | 9,00@6.4TD") }));
    EXPECT_EQ(e.nTotalDescontado, imp("9.00"));
    EXPECT_EQ(e.nTotalBruto, imp("10.00"));
    EXPECT_EQ(e.nTotalNeto, imp("8.26"));
    EXPECT_TRUE(e.texto.bytes().isEmpty());
}

// A percentage with prices holding VAT: each row prints its amount after its share of the
// discount taken once off the table's total, and the rows add up to what the table is charged.
TEST_P(PreticketNuevoCuerpoTest, TheRowsShareTheDiscountAndAddUpToTheCharge)
{
    for (const test::CasoDescuento &c : test::casosDescuento()) {
        for (const char *pct : test::kPorcentajesDescuento) {
            SCOPED_TRACE(std::string(c.nombre) + " at " + pct + " %");
            sql(QStringLiteral("DELETE FROM TiraAbierta"));
            std::vector<Importe> importes;
            int codigo = 9;
            for (const char *precio : c.precios) {
                importes.push_back(imp(precio));
                lineasMesa({ { ++codigo, precio } });
            }
            dto("Dto", pct);
            const EstadoPreticketNuevo e = corre(1.1);
            const std::vector<Importe> cobradas = data::LineasConDescuento(
                importes, std::vector<bool>(importes.size(), true), imp(pct));
            const QStringList filas = hoja();
            ASSERT_EQ(filas.size(), qsizetype(cobradas.size())) << filas.join(u'\n').toStdString();
            Importe suma;
            for (size_t k = 0; k < cobradas.size(); ++k) {
                EXPECT_TRUE(filas[qsizetype(k)].contains(
                    QStringLiteral(" | %1@6.").arg(cobradas[k].toString(2))))
                    << filas[qsizetype(k)].toStdString();
                suma += cobradas[k];
            }
            EXPECT_EQ(e.nTotalDescontado, suma);
        }
    }
}

// The one row of a bill prints in full whatever its product's print flag, price or discount
// flag: the whole 30-character description and the amount ending at 6.4 cm.
TEST_P(PreticketNuevoCuerpoTest, TheOneGroupOfABillAlwaysPrints)
{
    struct Caso
    {
        const char *nombre;
        LineaCuenta linea;
        const char *precio0;
        const char *dto;
        QString fila;
    };
    const Caso casos[] = {
        { "a product marked not to print", { 11, "2.50" }, "0", "0",
            QStringLiteral(
                "1@0.2 | Servicio de mesa              @0.8 | 2,50@5.5TD | 2,50@6.4TD") },
        { "a zero price, zero prices left out", { 10, "0" }, "1", "0",
            QStringLiteral("1@0.2 | ") + kCana30
                + QStringLiteral("@0.8 | 0,00@5.5TD | 0,00@6.4TD") },
        // It takes no discount (it took one before): its price, a blank before the amount.
        { "a line the table discount does not apply to", { .noAplicaDto = 1 }, "0", "10",
            QStringLiteral("1@0.2 | ") + kCana30
                + QStringLiteral("@0.8 | 10,00@5.32TD | 10,00@6.4TD") },
        // Cut to 30, and then to what leaves a blank before the price, which ends a blank
        // before an amount wider than its column.
        { "its own description, cut to its column",
            { .desc = "Tapa de tortilla de patatas con cebolla" }, "0", "0",
            QStringLiteral("1@0.2 | Tapa de tortilla de@0.8 | 10,00@5.32TD | 10,00@6.4TD") },
        // The description a blank after units wider than their column.
        { "a half portion: one decimal, the short row", { .unidades = 0.5 }, "0", "0",
            QStringLiteral("0,5@0.2 | ") + kCana20
                + QStringLiteral("@0.92 | 10,00@5.5TD | 5,00@6.8TD") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        lineasMesa({ c.linea });
        dto("Dto", c.dto);
        Param.lNoImprimirPrecio0 = QString::fromLatin1(c.precio0);
        corre(1.21);
        EXPECT_EQ(ver(hoja()), ver(QStringList { c.fila }));
    }
}

// With several groups each row has the short form (20 characters, the amount ending at
// 6.8 cm) and the rules leave some out or print an invitation instead of its price. The
// second group is always the same paella row.
TEST_P(PreticketNuevoCuerpoTest, SeveralGroupsPrintByTheirRules)
{
    struct Caso
    {
        const char *nombre;
        LineaCuenta linea;
        const char *precio0, *botonInvi, *dto;
        QString fila; // empty: the group prints nothing
    };
    const QString invitacion
        = QStringLiteral("1@0.2 | ") + kCana20 + QStringLiteral("@0.8 | INVITACION@6.8TD");
    const Caso casos[] = {
        { "a plain row", { 10, "1.50", 2 }, "0", "0", "0",
            QStringLiteral("2@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 1,50@5.5TD | 3,00@6.8TD") },
        { "a product marked not to print", { 11, "2.50" }, "0", "0", "0", {} },
        { "a zero price when zero prices are left out", { 10, "0" }, "1", "0", "0", {} },
        { "an invitation key line with zero prices left out", { 10, "0", 1, nullptr, "I" }, "1",
            "1", "0", invitacion },
        { "an invitation key line", { 10, "0", 1, nullptr, "I" }, "0", "1", "0", invitacion },
        { "an invitation key line without the key", { 10, "0", 1, nullptr, "I" }, "0", "0", "0",
            QStringLiteral("1@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 0,00@5.5TD | 0,00@6.8TD") },
        { "a half portion of a product not to print", { 11, "4.00", 0.5 }, "0", "0", "0",
            QStringLiteral("0,5@0.2 | Servicio de mesa    @0.92 | 4,00@5.5TD | 2,00@6.8TD") },
        { "a table discount", {}, "0", "0", "10",
            QStringLiteral("1@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 10,00@5.5TD | 9,00@6.8TD") },
        { "a line the table discount does not apply to", { .noAplicaDto = 1 }, "0", "0", "10",
            QStringLiteral("1@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 10,00@5.5TD | 10,00@6.8TD") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        lineasMesa({ c.linea, { 12, "20.00" } });
        dto("Dto", c.dto);
        Param.lNoImprimirPrecio0 = QString::fromLatin1(c.precio0);
        Param.lBotonInvi = QString::fromLatin1(c.botonInvi);
        corre(1.21);
        QStringList esperado;
        if (!c.fila.isEmpty())
            esperado << c.fila;
        // The paella's own row, discounted with the table.
        esperado << (QString::fromLatin1(c.dto) == u"10"
                ? QStringLiteral("1@0.2 | Paella valenciana pa@0.8 | 20,00@5.5TD | 18,00@6.8TD")
                : kPaella);
        EXPECT_EQ(ver(hoja()), ver(esperado));
    }
}

// Bookings of one product at one price are one row with their units summed; a second price
// is a row of its own. A line without a price prints and adds nothing. The net sum rounds each
// line before adding it, the gross sum after each addition.
TEST_P(PreticketNuevoCuerpoTest, GroupsAndTheRunningSums)
{
    lineasMesa(
        { { 10, "1.50" }, { 12, "20.00" }, { 10, "1.50" }, { 10, "1.60" }, { 13, nullptr } });
    EstadoPreticketNuevo e = corre(1.10);
    EXPECT_EQ(ver(hoja()),
        ver((QStringList {
            QStringLiteral("2@0.2 | ") + kCana20 + QStringLiteral("@0.8 | 1,50@5.5TD | 3,00@6.8TD"),
            kPaella,
            QStringLiteral("1@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 1,60@5.5TD | 1,60@6.8TD") })));
    // 3.00 / 1.1 = 2.7273, 20 / 1.1 = 18.1818, 1.60 / 1.1 = 1.4545: 2.73 + 18.18 + 1.45.
    EXPECT_EQ(e.nTotalNeto, imp("22.36"));
    EXPECT_EQ(e.nTotalBruto, imp("24.60"));

    // Prices without tax are added as they are.
    e = corre(0.10);
    EXPECT_EQ(e.nTotalNeto, imp("24.60"));
    EXPECT_EQ(e.nTotalBruto, imp("24.60"));
}

// The club amount (1,00 net) comes off the lines after the percentage as the charge takes it:
// 20,00 less it is (18,18 - 1,00) x 1,1 = 18,90, and the 1,10 it takes goes to the food line,
// the drink line, or both in the club's food and drink parts as the charge stores them; so the
// lines add up to the total.
TEST_P(PreticketNuevoCuerpoTest, AClubDiscountComesOffTheLinesOfItsKind)
{
    struct Caso
    {
        const char *nombre;
        const char *comida, *bebida;
        const char *cana, *vino;
    };
    const Caso casos[] = {
        { "food at 10 %", "10", "0", "8,90", "10,00" },
        { "drink at 20 %", "0", "20", "10,00", "8,90" },
        // The member's food is 10 % of 9,09, 0,91, the drink the 0,09 left: 1,10 in those parts.
        { "both", "10", "20", "9,00", "9,90" },
        { "no percentage chosen: the food", "0", "0", "8,90", "10,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        lineasMesa({ { 10, "10.00" }, { 13, "10.00" } });
        dto("DtoClub", "1");
        EstadoPreticketNuevo e = estado(1.10);
        e.cobro.captionComida = QString::fromLatin1(c.comida);
        e.cobro.captionBebida = QString::fromLatin1(c.bebida);
        ASSERT_TRUE(CuerpoPreticketNuevo(e).ok());
        const QStringList h = hoja();
        ASSERT_EQ(h.size(), 2);
        EXPECT_TRUE(h[0].endsWith(
            QStringLiteral(" | ") + QString::fromLatin1(c.cana) + QStringLiteral("@6.8TD")))
            << h[0].toStdString();
        EXPECT_TRUE(h[1].endsWith(
            QStringLiteral(" | ") + QString::fromLatin1(c.vino) + QStringLiteral("@6.8TD")))
            << h[1].toStdString();
        EXPECT_EQ(e.nTotalDescontado, std::optional<Importe>(imp("18.90")));
    }
    // A percentage the dialog shows that is no number stops the body.
    EstadoPreticketNuevo e = estado(1.10);
    e.cobro.captionComida = QStringLiteral("diez");
    EXPECT_FALSE(CuerpoPreticketNuevo(e).ok());
}

// The rows meant for text printers go to the print file, converted with their NUL, and the
// page gets nothing for them: the H5000 row, a line valued at cost, a cancelled product on a
// table worth nothing (one group or several) and a fractional invitation at cost.
TEST_P(PreticketNuevoCuerpoTest, TextRowsGoToThePrintFile)
{
    struct Caso
    {
        const char *nombre;
        std::vector<LineaCuenta> lineas;
        bool staging;
        const char *inviCoste, *h5000;
        int fp0;
        const char *totalMesa;
        QByteArray bytes;
        QStringList hoja;
        const char *neto, *bruto;
    };
    const Caso casos[] = {
        { "T1, the H5000 row", { { 10, "1.50", 2 } }, false, "0", "1", 0, "10",
            fila("2   Ca\xF1"
                 "a"
                + sp(21) + "  1,50     3,00"),
            {}, "2.73", "3.00" },
        { "T2, valued at cost inside a close", { { 12, "20.00", 2 } }, true, "1", "0", 6, "10",
            fila("2   Paella valenciana para dos per  4,50   9,00"), {}, "9.00", "9.00" },
        { "T3, cancelled on a table worth nothing", { { 10, "1.50", 1 }, { 10, "1.50", -1 } },
            false, "0", "0", 0, "0",
            fila("0   Ca\xF1"
                 "a"
                + sp(26) + "1,50     0,00"),
            {}, "0.00", "0.00" },
        { "cancelled on a table worth something: nothing",
            { { 10, "1.50", 1 }, { 10, "1.50", -1 } }, false, "0", "0", 0, "10", {}, {}, "0.00",
            "0.00" },
        { "T4, cancelled among several groups",
            { { 10, "1.50", 1 }, { 10, "1.50", -1 }, { 12, "20.00" } }, false, "0", "0", 0, "0",
            fila("   0 Ca\xF1"
                 "a"
                + sp(26) + "    1,50    0,00"),
            { kPaella }, "18.18", "20.00" },
        { "T5, half an invitation at cost shows the product's cost",
            { { 12, "20.00", 0.5 }, { 10, "1.50" } }, false, "1", "0", 6, "10",
            fila("  1 Paella valenciana para dos per    4,50    2,25"),
            { QStringLiteral("1@0.2 | ") + kCana20
                + QStringLiteral("@0.8 | 1,50@5.5TD | 1,50@6.8TD") },
            "10.45", "11.50" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        for (const LineaCuenta &l : c.lineas)
            lineasMesa({ l });
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1").arg(c.fp0));
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        lLeeDeTemporal = c.staging;
        EstadoPreticketNuevo e = estado(1.10);
        e.lLeeDeTemporal = c.staging;
        e.venta.total = imp(c.totalMesa);
        e.cobro.total = imp(c.totalMesa);
        ASSERT_TRUE(CuerpoPreticketNuevo(e).ok());
        EXPECT_EQ(e.texto.bytes(), c.bytes);
        EXPECT_EQ(ver(hoja()), ver(c.hoja));
        EXPECT_EQ(e.nTotalNeto, imp(c.neto));
        EXPECT_EQ(e.nTotalBruto, imp(c.bruto));
        if (c.fp0 == 6) {
            EXPECT_EQ(e.nTipoFormaPago, 3);
        }
    }
}

// Charged to an invitation valued at cost, a line counts at its product's cost; a free-priced
// product without one counts at its price, except with prices with tax when invitations carry
// no tax.
TEST_P(PreticketNuevoCuerpoTest, AnInvitationAtCostCountsTheCost)
{
    struct Caso
    {
        const char *nombre;
        int codigo;
        double factor;
        const char *sinIva;
        const char *suma; // both sums
        QByteArray fila;
    };
    const QByteArray vino = "2   Vino de la casa" + sp(15);
    const Caso casos[] = {
        { "a product with a cost", 12, 1.10, "0", "9.00",
            fila("2   Paella valenciana para dos per  4,50   9,00") },
        { "free-priced, no cost, prices with tax", 13, 1.10, "0", "10.00",
            fila(vino + "  5,00  10,00") },
        { "free-priced, no cost, invitations without tax", 13, 1.10, "1", "0.00",
            fila(vino + "  0,00   0,00") },
        { "free-priced, no cost, tax on top", 13, 0.10, "0", "10.00",
            fila(vino + "  5,00  10,00") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        lineasMesa({ { c.codigo, "5.00", 2 } });
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 6"));
        Param.lInviCoste = QStringLiteral("1");
        Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
        lLeeDeTemporal = true;
        EstadoPreticketNuevo e = estado(c.factor);
        e.lLeeDeTemporal = true;
        ASSERT_TRUE(CuerpoPreticketNuevo(e).ok());
        EXPECT_EQ(e.texto.bytes(), c.fila);
        EXPECT_TRUE(hoja().isEmpty());
        EXPECT_EQ(e.nTotalNeto, imp(c.suma));
        EXPECT_EQ(e.nTotalBruto, imp(c.suma));
    }
}

// A page that stops drawing mid-section fails the section with the printer's reason, so that
// the run starts again; each section reports it.
TEST_P(PreticketNuevoCuerpoTest, EachSectionReportsAPageThatStoppedDrawing)
{
    struct Caso
    {
        const char *nombre;
        Status (*seccion)(EstadoPreticketNuevo &);
        const char *texto;
    };
    const Caso casos[] = {
        { "the line body", CuerpoPreticketNuevo, "Caña" },
        { "the totals", TotalesPreticketNuevo, "Base Imp.:" },
        { "the payments", PagoPreticketNuevo, "Forma de Pago" },
    };
    mesa({ { "10", 1 } });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EstadoPreticketNuevo e = estado(1.10);
        e.nTotalNeto = imp("10");
        e.nTotalBruto = imp("11");
        e.nTipoFormaPago = 1;
        pagina->fallaEnTexto(QString::fromUtf8(c.texto));
        const Status st = c.seccion(e);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error(), QStringLiteral("La impresora dejó de responder"));
    }
}

// In course order each course starts with its header, passed whole through the dictionary;
// groups of course 0 at the start get none.
TEST_P(PreticketNuevoCuerpoTest, CourseOrderPrintsAHeaderPerCourse)
{
    Param.lPonOrdenPlatosxArticulo = 1;
    lineasMesa({ { .codigo = 13, .importe = "3.00", .orden = 2 }, { .orden = 1 },
        { .codigo = 12, .importe = "20.00", .orden = 1 } });
    corre(1.21, true);
    const QString vino
        = QStringLiteral("1@0.2 | Vino de la casa     @0.8 | 3,00@5.5TD | 3,00@6.8TD");
    const QString cana
        = QStringLiteral("1@0.2 | ") + kCana20 + QStringLiteral("@0.8 | 10,00@5.5TD | 10,00@6.8TD");
    EXPECT_EQ(ver(hoja()),
        ver((QStringList { QStringLiteral("*******  Orden:1@0"), cana, kPaella,
            QStringLiteral("*******  Orden:2@0"), vino })));

    sql(QStringLiteral("UPDATE TiraAbierta SET Orden = 0 WHERE Codigo = 10"));
    corre(1.21, true);
    EXPECT_EQ(ver(hoja()),
        ver((QStringList { cana, QStringLiteral("*******  Orden:1@0"), kPaella,
            QStringLiteral("*******  Orden:2@0"), vino })));
}

KUZ_INSTANTIATE_DB_TEST(PreticketNuevoCuerpoTest);

} // namespace
} // namespace cuerpo_preticket_nuevo
