// One day of the restaurant charged, read by its X and then, closed by its Z, by the sales
// listings of the statistics window: the same lines give one total everywhere, to the cent.
#include "charging/DivisionCuenta.h"
#include "charging/anulacion/DocumentoAnulacion.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/cierre/CierreMesa.h"
#include "closing/AmbitoCierre.h"
#include "closing/DiaCierre.h"
#include "stats/listado/NetoLineas.h"
#include "support/CierreEfectivo.h"
#include "support/ListadosDelDia.h"

#include <algorithm>
#include <functional>

using namespace kuz;
using namespace kuz::test::dia;
using platform::Importe;

namespace listados_del_dia {

class ListadosDelDiaTest : public SitioDia
{
protected:
    void SetUp() override
    {
        SitioDia::SetUp();
        if (IsSkipped())
            return;
        stats::registraListados();
    }

    // Every sales listing of the day closed by its Z: its total is `bruto` where it lists with
    // VAT, `neto` otherwise; where it splits its total in food and drink, they add up to it.
    void totalizan(Importe bruto, Importe neto)
    {
        for (const test::listados::ListadoDelDia &c : test::listados::listadosDelDia()) {
            SCOPED_TRACE(std::string(c.item) + (c.libro ? " en libro" : " en texto"));
            const std::map<int, Importe> t = test::listados::totalesListado(
                db(), c.item, c.libro, test::listados::seleccionDelDia(c));
            ASSERT_TRUE(t.count(c.total)) << t.size();
            EXPECT_EQ(t.at(c.total), c.conIva ? bruto : neto);
            if (c.comida >= 0) {
                EXPECT_EQ(t.at(c.comida) + t.at(c.comida + 1), t.at(c.total));
            }
        }
    }
};
KUZ_INSTANTIATE_DB_TEST(ListadosDelDiaTest);

// A day of five tables, two waiters and three hours whose lines net alone give other cents than
// their sum (3 x 21,50 is 58,64 net, not 3 x 19,55; 0,10 + 0,20 of water), one table charged
// less 10 % whose discount is a half cent (64,85 less 6,49, not 6,485) beside a line that takes
// none (2,00 whole: 60,36): the X prints what was charged, and every sales listing over its
// closed lines prints the net of that total, or that total where it lists with VAT; where a
// listing splits its total in food and drink, they add up to it.
TEST_P(ListadosDelDiaTest, EveryListingOfTheDayTotalsWhatTheXTotals)
{
    tiquet(1, 1, { { kPlato, 3, "21.50" }, { kAgua, 2, "2.20" } }, { { 1, "68.90" } });
    tiquet(1, 2,
        { { kPlato, 1, "21.50", 1, "", 2 }, { kAgua, 1, "0.10", 1, "", 2 },
            { kAgua, 1, "0.20", 1, "", 2 } },
        { { 1, "21.80" } });
    tiquet(1, 3, { { kMenu, 2, "16.00" }, { kAgua, 3, "1.85" } }, { { 2, "37.55" } });
    tiquet(1, 4, { { kPlato, 2, "19.95", 1, "", 2 }, { kAgua, 1, "0.35", 1, "", 2 } },
        { { 1, "40.25" } });
    tiquet(1, 5,
        { { kPlato, 3, "21.50", 1, "", 2 }, { kAgua, 1, "0.10", 1, "", 2 },
            { kAgua, 1, "0.25", 1, "", 2 }, { kAgua, 1, "2.00", 1, "", 2 } },
        { { 1, "60.36" } }, QStringLiteral("7"), 10);
    // As the charge stored ticket 5: 10 % of 64,85 is 6,485, taken off as 6,49 shared over the
    // lines that take discounts (6,45 + 0,01 + 0,03, the last cent to the largest remainder);
    // the 2,00 water takes none.
    sql(QStringLiteral("UPDATE Tira SET DtoLinea = CASE Secuencia WHEN 1 THEN 58.05 WHEN 2 THEN "
                       "0.09 WHEN 3 THEN 0.22 ELSE 2.00 END, NoAplicaDto = CASE Secuencia WHEN 4 "
                       "THEN 1 ELSE 0 END WHERE N_Tiquet = 5"));
    sql(QStringLiteral("UPDATE Tira SET Hora = '14:10:00' WHERE N_Tiquet = 3; UPDATE Tira SET "
                       "Hora = '21:30:00' WHERE N_Tiquet = 4"));
    const auto x = cierre(1);
    const Importe bruto = *Importe::fromText(dia(x, "Totales").replace(u',', u'.'));
    EXPECT_EQ(bruto, test::eur("228.86"));
    const double f = data::DevuelveIva(1, false).valueOr(0);
    const Importe neto = stats::NetoDeBruto(bruto, f);
    cierre(1, true);
    totalizan(bruto, neto);
}

// A day of one ticket and three charged less 10 % (3 x 21,50 + 0,10 + 0,20 water: 64,80, taken
// 58,32 as the charge shared it, 58,05 + 0,09 + 0,18), each cancelled by its own cancelling
// document: a ticket, a negative ticket, a credit note. Every sales listing counts each
// cancelled ticket and what cancels it as nothing: it totals the standing ticket, as the X.
TEST_P(ListadosDelDiaTest, EveryListingNetsADiscountedTicketAndItsCancellationToNothing)
{
    sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 20, TiquetAbono = 40, "
                       "nTicketNegativo = 60, SerieFR = 'FR1' WHERE IdDepartamento = 1"));
    tiquet(1, 1, { { kPlato, 1, "21.50" }, { kAgua, 2, "2.20" } }, { { 1, "25.90" } });
    using Anula
        = std::function<platform::Result<int>(platform::Db &, const data::ClaveDocumento &)>;
    const std::pair<int, Anula> anulados[] = {
        { 2,
            [](platform::Db &db, const data::ClaveDocumento &c) {
                return charging::AnularTiquet(db, c, QStringLiteral("Error"));
            } },
        { 3,
            [](platform::Db &db, const data::ClaveDocumento &c) {
                return charging::AnularTiquetNegativos(db, c);
            } },
        { 4,
            [](platform::Db &db, const data::ClaveDocumento &c) {
                return charging::AnularTiquetAbono(
                    db, c, QStringLiteral("Error"), QStringLiteral("FR1"));
            } },
    };
    for (const auto &[numero, anula] : anulados) {
        SCOPED_TRACE(numero);
        tiquet(1, numero, { { kPlato, 3, "21.50" }, { kAgua, 1, "0.10" }, { kAgua, 1, "0.20" } },
            { { 2, "58.32" } }, QStringLiteral("7"), 10);
        sql(QStringLiteral("UPDATE Tira SET DtoLinea = CASE Secuencia WHEN 1 THEN 58.05 WHEN 2 "
                           "THEN 0.09 ELSE 0.18 END, NoAplicaDto = 0 WHERE N_Tiquet = %1")
                .arg(numero));
        const data::ClaveDocumento clave { 1, QString(), numero, 0 };
        platform::Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        auto reclamada = charging::ReclamaAnulacion(db(), clave, 1);
        ASSERT_TRUE(reclamada.ok()) << reclamada.error().toStdString();
        ASSERT_TRUE(*reclamada);
        auto hecha = anula(db(), clave);
        ASSERT_TRUE(hecha.ok()) << hecha.error().toStdString();
        ASSERT_TRUE(t.commit().ok());
    }
    const auto x = cierre(1);
    const Importe bruto = *Importe::fromText(dia(x, "Totales").replace(u',', u'.'));
    EXPECT_EQ(bruto, test::eur("25.90"));
    const Importe neto = stats::NetoDeBruto(bruto, data::DevuelveIva(1, false).valueOr(0));
    cierre(1, true);
    totalizan(bruto, neto);
}

// A ticket of 64,85 charged less 10 % (58,365, a half cent, stored as one line's share) and its
// cancelling ticket, which copies the share unsigned: the X reads the two as charged to nothing.
TEST_P(ListadosDelDiaTest, TheXReadsACancellingLinesShareWithItsOwnSign)
{
    tiquet(1, 2, { { kPlato, 1, "64.85" } }, { { 2, "58.37" } }, QStringLiteral("7"), 10);
    sql(QStringLiteral("UPDATE Tira SET DtoLinea = 58.365, NoAplicaDto = 0 WHERE N_Tiquet = 2"));
    const data::ClaveDocumento clave { 1, QString(), 2, 0 };
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        auto reclamada = charging::ReclamaAnulacion(db(), clave, 1);
        ASSERT_TRUE(reclamada.ok()) << reclamada.error().toStdString();
        ASSERT_TRUE(*reclamada);
        auto hecha = charging::AnularTiquet(db(), clave, QStringLiteral("Error"));
        ASSERT_TRUE(hecha.ok()) << hecha.error().toStdString();
        ASSERT_TRUE(t.commit().ok());
    }
    auto lineas = closing::seleccionaLineas(db(), closing::FiltroCierre {}, false, false);
    ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
    std::vector<Importe> cobrados;
    for (const closing::LineaCierre &l : *lineas)
        if (l.cobrado)
            cobrados.push_back(*l.cobrado);
    std::sort(cobrados.begin(), cobrados.end());
    EXPECT_EQ(cobrados, (std::vector { test::eur("-58.365"), test::eur("58.365") }));
}

// A day of invitations (three tickets of a water of 1,85: 1,68 each net alone, 5,05 together),
// charged as invitations at tariff "M", of a customer's ticket by Visa and of a ticket at half
// price by Mastercard, all in euros: the listings of invitations, of invitation charges, of the
// all-inclusive tariff and of the prices total the net of what the X's "Invitación" row totals,
// each price the net of its form's row; the customer's listing and the discounts' (with VAT)
// what their form's row totals.
TEST_P(ListadosDelDiaTest, TheListingsOfInvitationsTariffsAndCustomersTotalWhatTheXTotals)
{
    for (int n = 11; n <= 13; ++n)
        tiquet(1, n, { { kAgua, 1, "1.85" } }, { { 5, "1.85" } });
    tiquet(1, 14, { { kPlato, 3, "21.50" }, { kAgua, 1, "0.10" }, { kAgua, 1, "0.20" } },
        { { 2, "64.80" } });
    // 0,10 + 0,20 at half price, tariff "T", by Mastercard.
    tiquet(1, 15, { { kAgua, 1, "0.10" }, { kAgua, 1, "0.20" } }, { { 3, "0.15" } }, {}, 50);
    sql(QStringLiteral(
        "INSERT INTO Clientes (Idcliente, Nombre) VALUES (7, 'Eventos del Norte'); "
        "UPDATE Tira SET Moneda = 'EUR'; UPDATE Tira SET TipoCargo = 'I', Tarifa = 'M', "
        "Nom0 = 'Ana' WHERE N_Tiquet BETWEEN 11 AND 13; UPDATE Tira SET Fk_IdCliente = 7 "
        "WHERE N_Tiquet = 14; UPDATE Tira SET Tarifa = 'T' WHERE N_Tiquet = 15"));
    const auto x = cierre(1);
    const double f = data::DevuelveIva(1, false).valueOr(0);
    // A form's row: the three shifts, the day and its documents.
    const auto importe = [&](const char *fila) {
        const auto f = x.find(QString::fromUtf8(fila));
        return f == x.end() || f->second.size() < 4
            ? Importe()
            : *Importe::fromText(QString(f->second[3]).replace(u',', u'.'));
    };
    const Importe invitado = importe("Invitació");
    EXPECT_EQ(invitado, test::eur("5.55"));
    const Importe tarjeta = importe("Visa");
    EXPECT_EQ(tarjeta, test::eur("64.80"));
    const Importe descontado = importe("Mastercar");
    EXPECT_EQ(descontado, test::eur("0.15"));
    cierre(1, true);

    const struct
    {
        const char *item;
        bool libro;
        Importe esperado;
        int total; // the total's place among the figures (its column in a workbook)
        int comida = -1; // food and drink after it, where the listing splits them
    } casos[] = {
        { "VentasTicketsInvitacion", false, stats::NetoDeBruto(invitado, f), 0 },
        { "VentasInvitacionPersonal", false, stats::NetoDeBruto(invitado, f), 2 },
        { "VentasInvitacionPersonal", false, stats::NetoDeBruto(invitado, f), 0 },
        { "ListCargosInvitados", false, stats::NetoDeBruto(invitado, f), 0 },
        { "VentasAllInclusive", false, stats::NetoDeBruto(invitado, f), 0 },
        { "ventasPlatosTarifa", false, stats::NetoDeBruto(invitado, f), 1 },
        { "ventasPlatosTarifa", false, stats::NetoDeBruto(tarjeta, f), 0 },
        { "ventasPlatosTarifa", false, stats::NetoDeBruto(descontado, f), 2 },
        { "ListadosDescuentos", false, descontado, 0 },
        { "ListadoDescuentoSegmentos", false, descontado, 0 },
        // The discount given: the lines before it less what the X took.
        { "ListadosDescuentos", false, test::eur("0.30") - descontado, 1 },
        { "ListadoDescuentoSegmentos", false, test::eur("0.30") - descontado, 1 },
        { "ListVentasClientes", false, tarjeta, 0 },
        { "ListVentasClientes", true, tarjeta, 3 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.item) + (c.libro ? " en libro" : " en texto"));
        const std::map<int, Importe> t = test::listados::totalesListado(
            db(), c.item, c.libro, test::listados::seleccionDelDia(c.libro));
        ASSERT_TRUE(t.count(c.total)) << t.size();
        EXPECT_EQ(t.at(c.total), c.esperado);
    }
}

// A table of a department whose prices exclude VAT, divided by the split and each part charged in
// cash, then closed by the Z: each part is charged its share of the table with VAT (10,00 net in
// three: 3,67, 3,67 and 3,66), and every listing with VAT lists the parts at that, not at their net
// prices with the rate on top (3,3349 x 1,1 is 3,66839), so it totals what the day was charged.
// Reckoned so, 1,00 in eight parts would list a cent short and 1,64 in nine a cent over.
TEST_P(ListadosDelDiaTest, EveryListingWithVatListsADividedTablesPartsAsTheyWereCharged)
{
    test::parametrosCobroEfectivo();
    sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 0 WHERE IdDepartamento = 1"));
    ASSERT_DOUBLE_EQ(data::DevuelveIva(1, false).valueOr(0), 0.1);
    const struct
    {
        const char *neto;
        int partes;
        const char *cobrado;
    } casos[] = { { "10.00", 3, "11.00" }, { "1.00", 8, "1.10" }, { "1.64", 9, "1.80" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.neto) + " / " + std::to_string(c.partes));
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM TiraAbierta"));
        auto linea = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Orden, "
                           "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                           "N_Tiquet, Albaran, Edo, Camarero, Comensales, \"Desc\", IDKUZ, "
                           "Fecha, Hora) VALUES (1, '41', 1, 1, 1, ?, 1, ?, 0, 0, 0, 0, 0, "
                           "'Abierta', 1, 2, '', '1', '2026-12-18', '13:05:00')"),
            { kPlato, test::eur(c.neto).toVariant() });
        ASSERT_TRUE(linea.ok()) << linea.error().toStdString();
        charging::EntradaDivision e;
        e.departamento = 1;
        e.mesa = QStringLiteral("41");
        e.partes = c.partes;
        e.camarero = 1;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = { kFamiliaParte, kParte };
        auto d = charging::IniciaDivision(db(), e);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        for (const QString &parte : d->codigos) {
            data::EntradaCierre cobro = test::entradaEfectivo(db(), 1, parte, QStringLiteral("1"));
            cobro.ctx.turno = QStringLiteral("Mañana");
            const data::ResultadoCierre r = charging::CierraMesa(db(), cobro);
            ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        }
        const data::ResultadoCierre r = charging::CierraDivision(
            db(), *d, QStringLiteral("Mañana"), false, QStringLiteral("1"));
        ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        const auto x = cierre(1);
        EXPECT_EQ(dia(x, "Totales"), QString::fromLatin1(c.cobrado).replace(u'.', u','));
        cierre(1, true);

        const QDate hoy = platform::Clock::today();
        for (const test::listados::ListadoDelDia &l : test::listados::listadosDelDia()) {
            if (!l.conIva)
                continue;
            SCOPED_TRACE(std::string(l.item) + (l.libro ? " en libro" : " en texto"));
            const std::map<int, Importe> t = test::listados::totalesListado(
                db(), l.item, l.libro, test::listados::seleccionDelDia(l, hoy, hoy));
            ASSERT_TRUE(t.count(l.total)) << t.size();
            EXPECT_EQ(t.at(l.total), test::eur(c.cobrado));
        }
    }
}

} // namespace listados_del_dia
