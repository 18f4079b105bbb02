// Every bill that prints its lines after the ticket's discounts: the lines add up to the total
// it prints, and that total is what the charging window takes for the same table.
#include "PaginaCuentaFixture.h"
#include "charging/DesgloseCobro.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionTotales.h"

#include <QRegularExpression>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::imp;

namespace cuenta_descontada {
namespace {

struct Impreso
{
    std::vector<Importe> lineas; // each line's amount as printed
    Importe total;
};

class CuentaDescontadaBillTest : public test::PaginaCuentaTest
{
protected:
    // What the charging window takes for table 7, its discounts read from its first line.
    Importe cobro()
    {
        charging::LineasMesa fuente(db(), 1, QStringLiteral("7"));
        auto lineas = fuente.lineas();
        EXPECT_TRUE(lineas.ok()) << lineas.error().toStdString();
        charging::DesgloseCobro d;
        charging::ContextoVenta ctx;
        ctx.departamento = 1;
        ctx.mesa = QStringLiteral("7");
        const Status st = charging::TotalesDesglose(
            d, ctx, lineas.ok() ? *lineas : std::vector<charging::LineaCobro>());
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return d.total;
    }

    // The thermal bill: its item lines (units first) and the total it leaves to pay.
    Impreso termica(double dto, Importe club)
    {
        Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("7");
        p.venta.codDpto = 1;
        p.nFactorIva = 1.10;
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = p.cCodMesa;
        auto l = LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        p.dto = dto;
        p.dtoClub = club;
        Status st = EscribeLineasPreticket(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        st = EscribeTotalesPreticket(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        Impreso r { {}, p.nTotalPreticket };
        static const QRegularExpression item(QStringLiteral("^ {3}\\d .* (\\d+,\\d\\d)$"));
        for (QByteArray fila : p.trabajo.bytes().split('\n')) {
            fila.replace('\0', "").replace('\r', "");
            const auto m = item.match(QString::fromLatin1(fila));
            if (m.hasMatch())
                r.lineas.push_back(imp(m.captured(1).replace(u',', u'.').toLatin1().constData()));
        }
        // The enlarged total of the "Total Euros" line.
        EXPECT_TRUE(p.trabajo.bytes().contains(
            "\x1b!!" + p.nTotalPreticket.toString().replace(u'.', u',').toLatin1() + "\r\n"))
            << p.trabajo.bytes().toStdString();
        return r;
    }

    // The older bill with nothing paid yet: its items print as booked; the total to pay.
    Impreso antiguo(const char *dto, Importe club, Importe lineas)
    {
        PreticketAntiguo p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("7");
        p.venta.codDpto = 1;
        p.venta.total = lineas;
        p.nFactorIva = 1.10;
        p.llamador = Llamador::Cobro;
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = p.cCodMesa;
        auto l = LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        p.cDto = QString::fromLatin1(dto);
        p.dtoClub = club;
        for (const auto seccion : { EscribeLineasAntiguo, EscribeTotalesAntiguo }) {
            const Status st = seccion(p);
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        }
        p.trabajo = printing::TrabajoTexto();
        const Status st = EscribePagosAntiguo(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(p.trabajo.bytes().contains("Incl.: "
            + p.nTotalPreticket.toString().replace(u'.', u',').toLatin1().rightJustified(21)))
            << p.trabajo.bytes().toStdString();
        return { {}, p.nTotalPreticket };
    }

    // The page bill: its rows' amounts and the total it leaves to pay.
    Impreso pagina()
    {
        EstadoPreticketNuevo e = estado(1.10);
        Status st = CuerpoPreticketNuevo(e);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        st = TotalesPreticketNuevo(e);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        Impreso r { {}, e.nTotalBruto };
        static const QRegularExpression fila(QStringLiteral(" \\| (\\d+,\\d\\d)@6\\.8TD$"));
        for (const QString &h : hoja()) {
            const auto m = fila.match(h);
            if (m.hasMatch())
                r.lineas.push_back(imp(m.captured(1).replace(u',', u'.').toLatin1().constData()));
        }
        EXPECT_TRUE(hoja().join(u'\n').contains(QStringLiteral("Total factura **@0{11} | **")
            + e.nTotalBruto.toString().replace(u'.', u',') + QStringLiteral("**@6.4TD")))
            << hoja().join(u'\n').toStdString();
        return r;
    }
};

// Demo Restaurante, 10 % included: a dish and a drink less 10 %, with or without a member's club
// amount (net of VAT, off the food), on the thermal bill, the page bill and the older bill.
TEST_P(CuentaDescontadaBillTest, TheLinesAddUpToTheTotalTheChargeTakes)
{
    struct Caso
    {
        const char *nombre;
        const char *plato, *bebida;
        const char *club;
        const char *total; // what the charge takes
    };
    const Caso casos[] = {
        // 27,27 less 2,73, less 0,50: 24,04 x 1,1 = 26,444.
        { "20,00 + 10,00 less 10 % for a member with 0,50", "20.00", "10.00", "0.50", "26.44" },
        // 0,30 less 0,03 off the total as the customer sees it.
        { "0,10 + 0,20 less 10 %", "0.10", "0.20", "0", "0.27" },
        // 0,27 less 0,03, less 0,05: 0,19 x 1,1 = 0,209.
        { "0,10 + 0,20 less 10 % for a member with 0,05", "0.10", "0.20", "0.05", "0.21" },
    };
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) "
                       "VALUES (1, 'Restaurante', 1, 10)"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        lineasMesa({ { 10, c.plato }, { 13, c.bebida } });
        const auto r = db().exec(
            QStringLiteral("UPDATE TiraAbierta SET Dto = 10, DtoClub = ?, Imp0 = 0, Fp0 = 1"),
            { QString::fromLatin1(c.club) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const Importe total = imp(c.total);
        EXPECT_EQ(cobro(), total);
        const std::pair<const char *, Impreso> impresos[] = {
            { "thermal", termica(10, imp(c.club)) },
            { "page", pagina() },
            { "older, nothing paid", antiguo("10", imp(c.club), imp(c.plato) + imp(c.bebida)) },
        };
        for (const auto &[nombre, impreso] : impresos) {
            SCOPED_TRACE(nombre);
            EXPECT_EQ(impreso.total, total);
            if (impreso.lineas.empty())
                continue;
            ASSERT_EQ(impreso.lineas.size(), 2u);
            EXPECT_EQ(impreso.lineas[0] + impreso.lineas[1], total);
        }
    }
}

// The shares by themselves: prices without VAT, a line that takes no discount, a member's
// percentages of food and drink, and a club amount for a kind the table does not hold (table 7
// less 10 % and 0,50): each line is the share the charge stores for it, and they add up to the
// total it takes.
TEST_P(CuentaDescontadaBillTest, EachLineIsTheShareTheChargeStores)
{
    struct Caso
    {
        const char *nombre;
        double factor;
        int exenta; // the line number that takes no discount, 0 none
        double comida, bebida;
        int producto1, producto2;
        const char *importe1, *importe2;
        const char *linea1, *linea2, *total;
    };
    const Caso casos[] = {
        // 30,00 less 3,00, less 0,50, net: the club off the food.
        { "prices without VAT", 0.10, 0, 0, 0, 10, 13, "20.00", "10.00", "17.50", "9.00", "26.50" },
        // 27,27 less 2,73, less 0,50: 24,04 x 1,1; the drink keeps 10,00.
        { "the drink takes no discount", 1.10, 2, 0, 0, 10, 13, "20.00", "10.00", "16.44", "10.00",
            "26.44" },
        // 10 % of the food is 1,64: the member's 0,50 is all food, 0,56 with its VAT off the dish.
        { "a member's food and drink", 1.10, 0, 10, 20, 10, 13, "20.00", "10.00", "17.44", "9.00",
            "26.44" },
        // A dish and a menu of 60 % food: the 0,56 off their food, 18,00 and 5,40.
        { "a dish and a menu for a member", 1.10, 0, 10, 20, 10, 14, "20.00", "10.00", "17.57",
            "8.87", "26.44" },
        // A dish that takes no discount keeps its amount: 2,56 off the other dish.
        { "the dish takes no discount", 1.10, 1, 0, 0, 10, 10, "20.00", "10.00", "20.00", "6.44",
            "26.44" },
        { "a drink club on a table of food", 1.10, 1, 0, 10, 10, 10, "20.00", "10.00", "20.00",
            "6.44", "26.44" },
        // 0,10 + 0,20 less 10 % and 0,05: 0,06 off 0,09 and 0,18, in thirds.
        { "0,10 + 0,20", 1.10, 0, 0, 0, 10, 10, "0.10", "0.20", "0.07", "0.14", "0.21" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Departamentos; DELETE FROM TiraAbierta"));
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) "
                           "VALUES (1, 'Restaurante', %1, 10)")
                .arg(c.factor > 1 ? 1 : 2));
        lineasMesa({ { .codigo = c.producto1, .importe = c.importe1, .noAplicaDto = c.exenta == 1 },
            { .codigo = c.producto2, .importe = c.importe2, .noAplicaDto = c.exenta == 2 } });
        const Importe club = imp(std::string(c.importe1) == "0.10" ? "0.05" : "0.50");
        const auto u = db().exec(
            QStringLiteral("UPDATE TiraAbierta SET Dto = 10, DtoClub = ?, Imp0 = 0, Fp0 = 1"),
            { club.toVariant() });
        ASSERT_TRUE(u.ok()) << u.error().toStdString();
        const EstadoPreticketNuevo e = estado(c.factor);
        auto r = LineasCuentaDescontada(e.lineas.agrupadas, 10, club, c.factor, c.comida, c.bebida);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const std::vector<Importe> esperadas { imp(c.linea1), imp(c.linea2) };
        EXPECT_EQ(r->lineas, esperadas);
        EXPECT_EQ(r->total, imp(c.total));
        // With VAT added the charge takes the lines' net and its VAT.
        EXPECT_EQ(cobro(), c.factor > 1 ? imp(c.total) : imp(c.total).multiplica(1 + c.factor, 2));

        // The shares the charge stores for the same lines.
        charging::LineasMesa fuente(db(), 1, QStringLiteral("7"));
        auto lineas = fuente.lineas();
        ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
        charging::DesgloseCobro d;
        d.dto = imp("10");
        d.dtoClub = club;
        d.pctComida = *Importe::fromDouble(c.comida);
        d.pctBebida = *Importe::fromDouble(c.bebida);
        charging::ContextoVenta ctx;
        ctx.departamento = 1;
        ctx.mesa = QStringLiteral("7");
        auto partes = charging::PartesDtoClub(d, ctx, fuente);
        ASSERT_TRUE(partes.ok()) << partes.error().toStdString();
        auto guardadas = charging::LineasDescontadas(*lineas, d.dto, *partes, 1);
        ASSERT_TRUE(guardadas.ok()) << guardadas.error().toStdString();
        EXPECT_EQ(*guardadas, esperadas);
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(CuentaDescontadaBillTest);

} // namespace cuenta_descontada
