// The closing totals as plain accumulation over lines: amounts per line, shifts, documents,
// slots, and the walk that cuts a selection into departments.
#include "closing/TotalesCierre.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

using namespace kuz::closing;
using kuz::platform::Importe;
using kuz::test::eur;

namespace {

DatosDpto dpto(double iva, int nFormas = 3)
{
    DatosDpto d;
    d.departamento = 1;
    d.factorIva = iva;
    const int tipos[] = { 0, 1, 2, 3 };
    for (int i = 0; i < nFormas; ++i)
        d.formas.push_back({ i + 1, i < 4 ? tipos[i] : 0, QStringLiteral("F%1").arg(i + 1) });
    if (nFormas >= 4)
        d.formas[3].tipo = 3;
    return d;
}

LineaCierre linea(int tiquet, const char *importe, double unidades = 1, int forma = 1,
    const char *turno = "Mañana")
{
    LineaCierre l;
    l.departamento = 1;
    l.nTiquet = tiquet;
    l.importe = eur(importe);
    l.unidades = unidades;
    l.formaDePago = forma;
    l.turno = QString::fromUtf8(turno);
    l.comida = 1;
    return l;
}

TEST(TotalesCierre, TheAmountOfALineFollowsTheVatAndPaymentRules)
{
    struct Caso
    {
        const char *nombre;
        double iva;
        const char *importe;
        double unidades;
        int forma; // 1 cash, 3 room charge, 4 invitation
        bool desglose, inviCoste;
        const char *esperado;
    };
    const Caso casos[] = {
        { "cash adds the VAT fraction", 0.10, "12.35", 3, 1, false, false, "40.76" },
        { "room charge as stored", 0.10, "12.35", 3, 3, false, false, "37.05" },
        { "invitation as stored", 0.10, "12.35", 3, 4, false, false, "37.05" },
        { "prices with VAT: a figure above 1", 1.10, "12.35", 3, 1, false, false, "37.05" },
        { "no VAT row", 0, "0.10", 3, 1, false, false, "0.30" },
        { "breakdown, lInviCoste off", 0.10, "10", 1, 1, true, false, "11.00" },
        { "breakdown, lInviCoste on", 0.10, "10", 1, 1, true, true, "10.00" },
        { "half a cent goes away from zero", 0.10, "0.05", 1, 1, false, false, "0.06" },
        { "a returned unit", 0.10, "0.05", -1, 1, false, false, "-0.06" },
        { "10,000 x 0.01", 0, "0.01", 10000, 1, false, false, "100.00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const LineaCierre l = linea(1, c.importe, c.unidades, c.forma);
        EXPECT_EQ(importeLinea(l, dpto(c.iva, 4), c.desglose, c.inviCoste), eur(c.esperado));
    }
}

TEST(TotalesCierre, ShiftsKeepThePreviousOneForAnUnknownText)
{
    EXPECT_EQ(indiceTurno(QStringLiteral(" Tarde "), 0), 1);
    EXPECT_EQ(indiceTurno(QStringLiteral("Noche"), 0), 2);
    EXPECT_EQ(indiceTurno(QString(), 2), 2);
    EXPECT_EQ(indiceTurno(QStringLiteral("noche"), 1), 1);
}

// The walk over one department: ticket 0 lines count but begin no document; the day index is
// the sum of the shifts; an invitation reaches its slot and no share; a form without a slot
// reaches the shares only; 0.10 + 0.20 is exactly 0.30.
TEST(TotalesCierre, TheWalkAddsLinesDocumentsAndSlots)
{
    std::vector<LineaCierre> lineas = {
        linea(0, "0.10"),
        linea(7, "0.10"),
        linea(7, "0.20"),
        linea(8, "5", 1, 4, "Tarde"),
        linea(9, "2", 1, 9, "Noche"),
    };
    lineas[1].comensales = 2;
    lineas[1].hora = QTime(13, 5);
    lineas[1].fecha = QDate(2026, 12, 18);
    lineas[3].comensales = 3;
    lineas[3].fp[0] = -1; // a negative payment code subtracts the covers
    TotalesCierre t;
    int departamentos = 0;
    RecorridoCierre r;
    r.datos = [](int) { return kuz::platform::Result<DatosDpto>(dpto(0, 4)); };
    r.fin = [&](const DatosDpto &, const TotalesCierre &tot,
                const std::vector<const LineaCierre *> &leidas) {
        ++departamentos;
        t = tot;
        EXPECT_EQ(leidas.size(), 5u);
        return kuz::platform::Status();
    };
    ASSERT_TRUE(recorreLineas(lineas, r).ok());
    EXPECT_EQ(departamentos, 1);
    // Form 9 is none of the department's: its 2 opens the "Otras" position.
    EXPECT_EQ(t.slotsUsados(), 5);
    EXPECT_EQ(t.codigoFormaPago[4], kFormaOtras);
    EXPECT_EQ(t.totalFormaPago[2][4], eur("2"));
    EXPECT_EQ(t.totalFormaPago[0][0], eur("0.40"));
    EXPECT_EQ(t.totalFormaPago[1][3], eur("5"));
    EXPECT_EQ(t.totalFormaPago[3][3], eur("5"));
    EXPECT_EQ(t.comida[0], eur("0.40"));
    EXPECT_EQ(t.comida[1], Importe());
    EXPECT_EQ(t.comida[2], eur("2"));
    EXPECT_EQ(t.comida[3], eur("2.40"));
    EXPECT_EQ(t.comensales[0], 2);
    EXPECT_EQ(t.comensales[1], -3);
    EXPECT_EQ(t.comensales[3], -1);
    EXPECT_EQ(t.tiquetsHora[13], 1);
    EXPECT_EQ(t.tiquetDesde[0], 7);
    EXPECT_EQ(t.tiquetHasta[2], 9);
    EXPECT_EQ(t.fechaDesde[0], QDate(2026, 12, 18));
    const auto cobrado = cobradoTurno(t, dpto(0, 4));
    EXPECT_EQ(cobrado[0], eur("0.40"));
    EXPECT_EQ(cobrado[1], Importe()); // the invitation is not taken
    EXPECT_EQ(cobrado[2], eur("2"));
    EXPECT_EQ(cobrado[3], eur("2.40"));
}

// Money whose method has no position of the department is booked in one "Otras" row after the
// department's methods, counted in the takings and, for slots, in its documents: a method the
// department no longer has, an empty one, and one beyond the 18 positions; an invitation
// beyond them is no takings and goes nowhere.
TEST(TotalesCierre, MoneyWithoutAPositionGoesToTheOtrasRow)
{
    struct Caso
    {
        const char *nombre;
        int formas; // of the department; the 20th an invitation
        std::vector<std::pair<QVariant, const char *>> pagos; // of one document
        int forma; // of a line without slots, 0 for none
        int otrasEn; // the "Otras" position, -1 for none
        const char *otras, *cobrado;
        int documentos;
    };
    const Caso casos[] = {
        { "a deleted method", 9, { { 9, "20.00" }, { 1, "10.00" } }, 0, -1, "", "30.00", 0 },
        { "a method gone", 8, { { 9, "20.00" }, { 1, "10.00" } }, 0, 8, "20.00", "30.00", 1 },
        { "an empty method", 3, { { QVariant(), "4.50" } }, 0, 3, "4.50", "4.50", 1 },
        { "two methods gone share it", 3, { { 77, "1.10" }, { 78, "2.20" } }, 0, 3, "3.30", "3.30",
            1 },
        { "a line without slots", 3, {}, 77, 3, "6.00", "6.00", 0 },
        { "beyond the 18 positions", 20, { { 19, "7.00" } }, 0, 18, "7.00", "7.00", 1 },
        { "an invitation beyond them", 20, { { 20, "7.00" } }, 0, -1, "", "0.00", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosDpto d = dpto(0, c.formas);
        if (c.formas == 20)
            d.formas[19].tipo = 3;
        TotalesCierre t;
        IniciaTotalesCierre(t, d);
        if (c.forma != 0) {
            AcumulaLinea(t, linea(5, "6", 1, c.forma), d, 0, eur("6"));
        } else {
            LineaCierre ultima = linea(5, "0");
            DocumentoCierre doc;
            for (size_t n = 0; n < c.pagos.size(); ++n) {
                ultima.fp[n] = c.pagos[n].first;
                ultima.imp[n] = ultima.impIva[n] = eur(c.pagos[n].second);
                doc.importe += ultima.imp[n];
            }
            AcumulaCobros(t, doc, ultima, d, 0, OpcionesCobros());
        }
        const int n = std::min(c.formas, kFormasDpto);
        EXPECT_EQ(t.slotsUsados(), c.otrasEn < 0 ? n : n + 1);
        if (c.otrasEn >= 0) {
            EXPECT_EQ(t.codigoFormaPago[size_t(c.otrasEn)], kFormaOtras);
            EXPECT_EQ(t.totalFormaPago[3][size_t(c.otrasEn)], eur(c.otras));
            EXPECT_EQ(d.descripcion(kFormaOtras), QStringLiteral("Otras"));
        }
        EXPECT_EQ(cobradoTurno(t, d)[3], eur(c.cobrado));
        EXPECT_EQ(t.documentosOtras, c.documentos);
    }
}

// Two departments in one walk: the second report has only its own lines; a department with
// 20 forms lists 18 slots; delivery notes with PreFactura are documents of their own.
TEST(TotalesCierre, EachDepartmentGetsOnlyItsOwnTotals)
{
    std::vector<LineaCierre> lineas = { linea(1, "1"), linea(0, "3"), linea(4, "2") };
    lineas[1].departamento = 2;
    lineas[1].albaran = 55;
    lineas[1].comensales = 4;
    lineas[2].departamento = 2;
    std::vector<TotalesCierre> vistos;
    RecorridoCierre r;
    r.prefactura = true;
    r.datos = [](int d) {
        auto x = dpto(0, d == 2 ? 20 : 3);
        x.departamento = d;
        return kuz::platform::Result<DatosDpto>(x);
    };
    r.fin = [&](const DatosDpto &, const TotalesCierre &tot, const auto &) {
        vistos.push_back(tot);
        return kuz::platform::Status();
    };
    ASSERT_TRUE(recorreLineas(lineas, r).ok());
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].totalFormaPago[3][0], eur("1"));
    EXPECT_EQ(vistos[1].totalFormaPago[3][0], eur("5"));
    EXPECT_EQ(vistos[1].slotsUsados(), 18);
    EXPECT_EQ(vistos[1].albaranDesde[0], 55);
    EXPECT_EQ(vistos[1].comensales[0], 4);
    EXPECT_EQ(vistos[1].tiquetDesde[0], 4); // the delivery note holds no ticket number
    EXPECT_EQ(vistos[1].tiquetHasta[0], 4);
}

// The amount of a payment slot: type (3 invitation, 2 room charge, 0 cash, -1 no row) by VAT
// figure (a fraction, exactly 1, a multiplier) by the three flags. The gross stored at the charge
// is what counts, a cent under the net x rate here; only a row that kept none (0) has it rebuilt.
TEST(TotalesCierre, TheAmountOfASlotFollowsItsTypeTheVatAndTheFlags)
{
    struct Caso
    {
        int tipo;
        double iva;
        bool sinIva, inviCoste, cogeIvaInc;
        const char *neto, *bruto, *esperado;
    };
    const Caso casos[] = {
        { 3, 0.10, false, false, false, "10", "10.99", "10.99" },
        { 3, 0.10, true, false, false, "10", "10.99", "10.99" }, // lInvitacionSinIva: a multiplier
        { 3, 0.10, false, true, false, "10", "10.99", "10.00" },
        { 3, 1, false, true, false, "10", "10.99", "10.00" },
        { 3, 1.10, false, true, false, "10", "10.99", "10.99" }, // lInviCoste: 1 or below
        { 3, 1.10, true, false, false, "10", "10.99", "10.00" },
        { 3, 0.10, false, false, true, "10", "10.99", "10.99" },
        { 2, 0.10, true, true, true, "10", "10.99", "10.99" },
        { 2, 1.10, true, true, true, "10", "10.99", "10.99" },
        { 0, 0.10, true, true, false, "10", "10.99", "10.99" },
        { 0, 1, false, false, false, "10", "10.99", "10.99" },
        { 0, 1.10, false, false, true, "10", "10.99", "10.99" },
        { -1, 1.10, false, false, false, "10", "10.99", "10.99" },
        // The bar's cash ticket of 5,00 (4,55 x 1,1 = 5,005) and ticket 118 (112,55 x 1,1 =
        // 123,805), paid and returned.
        { 0, 1.10, false, false, false, "4.55", "5.00", "5.00" },
        { 1, 1.10, false, false, false, "112.55", "123.80", "123.80" },
        { 0, 1.10, false, false, false, "-4.55", "-5.00", "-5.00" },
        // An older row without its gross: the net times the VAT figure, whatever the flags.
        { 3, 0.10, false, false, false, "10", "0", "11.00" },
        { 3, 1, false, false, false, "10", "0", "20.00" }, // 1 doubles the net
        { 3, 1.10, false, true, false, "10", "0", "11.00" },
        { 3, 0.10, false, true, false, "10", "0", "10.00" },
        { 2, 1, false, false, false, "10", "0", "20.00" },
        { 2, 1.10, true, true, true, "10", "0", "11.00" },
        { 0, 0.10, false, false, true, "10", "0", "11.00" },
        { 0, 1.10, false, false, false, "4.55", "0", "5.01" },
        { -1, 0.10, false, false, true, "10", "0", "11.00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message()
            << "type " << c.tipo << " VAT " << c.iva << " flags " << c.sinIva << c.inviCoste
            << c.cogeIvaInc << " " << c.neto << " / " << c.bruto);
        OpcionesCobros o;
        o.invitacionSinIva = c.sinIva;
        o.inviCoste = c.inviCoste;
        o.cogeIvaInc = c.cogeIvaInc;
        EXPECT_EQ(importeCobro(c.tipo, c.iva, eur(c.neto), eur(c.bruto), o), eur(c.esperado));
    }
}

// The listing over history takes the stored gross too, net of VAT only with "Sin Iva"; a slot
// equal to the tips stays out where the tips are left out.
TEST(TotalesCierre, TheListingsSlotIsItsStoredGross)
{
    struct Caso
    {
        const char *nombre;
        int tipo;
        double iva;
        bool sinIva, esTips;
        const char *bruto, *esperado;
    };
    const Caso casos[] = {
        { "ticket 118, a multiplier", 1, 1.10, false, false, "123.80", "123.80" },
        { "ticket 118, a rate", 1, 0.10, false, false, "123.80", "123.80" },
        { "a room charge", 2, 1.10, false, false, "123.80", "123.80" },
        { "no gross stored", 1, 1.10, false, false, "0", "123.81" },
        { "no gross stored, a rate", 1, 0.10, false, false, "0", "123.81" },
        { "Sin Iva", 1, 1.10, true, false, "123.80", "112.55" },
        { "Sin Iva, a rate", 1, 0.10, true, false, "123.80", "112.55" },
        { "the tips left out", 0, 1.10, false, true, "123.80", "0" },
        { "the tips of a room charge stay", 2, 1.10, false, true, "123.80", "123.80" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesCobros o;
        o.listado = true;
        o.sinIva = c.sinIva;
        o.sinTips = c.esTips;
        EXPECT_EQ(importeCobroListado(c.tipo, c.iva, eur("112.55"), eur(c.bruto), c.esTips, o),
            eur(c.esperado));
    }
}

// A document of two lines (food 10, drink 5 at 10 % VAT) paid with its slots on its last line.
std::vector<LineaCierre> documentoPagado(const std::vector<std::pair<int, const char *>> &pagos)
{
    std::vector<LineaCierre> d = { linea(7, "10"), linea(7, "5") };
    d[1].comida = 0;
    d[1].bebida = 1;
    for (LineaCierre &l : d) {
        for (size_t n = 0; n < pagos.size(); ++n) {
            l.fp[n] = pagos[n].first;
            l.imp[n] = eur(pagos[n].second);
        }
        l.imp0 = l.imp[0];
        l.cargoAFront = false;
        l.tieneSociedad = false;
    }
    return d;
}

TotalesCierre recorre(const std::vector<LineaCierre> &lineas, const OpcionesCobros &o = {})
{
    TotalesCierre t;
    RecorridoCierre r;
    r.cobros = o;
    r.datos = [](int d) {
        auto x = dpto(0.10, 4);
        x.departamento = d;
        return kuz::platform::Result<DatosDpto>(x);
    };
    r.fin = [&](const DatosDpto &, const TotalesCierre &tot, const auto &) {
        t = tot;
        return kuz::platform::Status();
    };
    EXPECT_TRUE(recorreLineas(lineas, r).ok());
    return t;
}

// A priced option booked under its dish ("*Salsa pimienta*", no product row) counts in the
// dish's share, in a document with slots and in one without; an option opening a document, or
// after another document's dish, takes no share.
TEST(TotalesCierre, AnOptionTakesTheSharesOfItsDish)
{
    auto opcion = [](int tiquet, const char *importe) {
        LineaCierre o = linea(tiquet, importe);
        o.comida = 0;
        o.opcion = true;
        return o;
    };
    std::vector<LineaCierre> lineas = { linea(7, "19.51"), opcion(7, "1.20"), opcion(7, "3.50"),
        linea(8, "2"), opcion(9, "1") };
    lineas[3].comida = 0;
    lineas[3].bebida = 1;
    for (LineaCierre *l : { &lineas[0], &lineas[3] })
        l->producto = true;
    {
        const auto t = recorre(lineas);
        EXPECT_EQ(t.comida[0], eur("26.63")); // (19,51 + 1,20 + 3,50) x 1,1
        EXPECT_EQ(t.bebida[0], eur("2.20"));
        EXPECT_EQ(t.otros[0], Importe());
        EXPECT_EQ(t.totalFormaPago[0][0], eur("29.93")); // the option of ticket 9 too
    }
    for (LineaCierre &l : lineas) {
        l.fp[0] = 2;
        l.imp[0] = l.imp0 = eur(l.nTiquet == 7 ? "22.01" : l.nTiquet == 8 ? "1.82" : "0.91");
        l.impIva[0] = eur(l.nTiquet == 7 ? "24.21" : l.nTiquet == 8 ? "2" : "1");
    }
    const auto t = recorre(lineas);
    EXPECT_EQ(t.totalFormaPago[0][1], eur("27.21"));
    EXPECT_EQ(t.comida[0], eur("24.21"));
    EXPECT_EQ(t.bebida[0], eur("2"));
    EXPECT_EQ(t.comida[0] + t.bebida[0] + t.otros[0], eur("26.21")); // ticket 9's option: none
}

// Cash 10 and card 5 of a document worth 16.50: each slot split by the document's shares, the
// slots after a zero slot unread; the invitation reaches its form only; lines adding up to 0
// reach the forms but no share.
TEST(TotalesCierre, TheSlotsOfADocumentSplitByItsShares)
{
    {
        const auto t
            = recorre(documentoPagado({ { 1, "10" }, { 2, "5" }, { 1, "0" }, { 2, "7" } }));
        EXPECT_EQ(t.totalFormaPago[0][0], eur("11.00"));
        EXPECT_EQ(t.totalFormaPago[0][1], eur("5.50"));
        EXPECT_EQ(t.totalFormaPago[3][1], eur("5.50"));
        EXPECT_EQ(t.comida[0], eur("11.00")); // 7.33 + 3.67
        EXPECT_EQ(t.bebida[0], eur("5.50")); // 3.67 + 1.83
        EXPECT_EQ(t.comida[3], eur("11.00"));
        EXPECT_TRUE(t.cargosFront.empty()); // an X, or lCheckFront off
    }
    {
        const auto t = recorre(documentoPagado({ { 4, "15" } }));
        EXPECT_EQ(t.totalFormaPago[0][3], eur("16.50"));
        EXPECT_EQ(t.comida[3], Importe());
        EXPECT_EQ(t.bebida[3], Importe());
        EXPECT_EQ(cobradoTurno(t, dpto(0.10, 4))[3], Importe());
    }
    {
        auto d = documentoPagado({ { 1, "5" }, { 9, "2" } });
        d[1].importe = eur("-10");
        d[1].bebida = 0;
        d[1].comida = 1;
        d.push_back(d[1]);
        d[2].importe = eur("0");
        d[0].importe = eur("10");
        const auto t = recorre(d);
        EXPECT_EQ(t.totalFormaPago[0][0], eur("5.50"));
        EXPECT_EQ(t.comida[3], Importe());
        EXPECT_EQ(t.otros[3], Importe());
    }
    {
        auto d = documentoPagado({ { 1, "-5" }, { 1, "-5" } });
        const auto t = recorre(d);
        EXPECT_EQ(t.totalFormaPago[0][0], eur("-11.00"));
        EXPECT_EQ(t.comida[0] + t.bebida[0], eur("-11.00"));
    }
}

// A ticket and a credit note of the department's own series that share its number 7 (read one
// after the other, the series ordering them) are two documents: each its own slots, its own
// food and drink, its own count, not one document paid by the credit note's slots alone.
TEST(TotalesCierre, TwoDocumentsSharingANumberInTwoSeriesAreTwoDocuments)
{
    std::vector<LineaCierre> lineas = documentoPagado({ { 1, "15" } });
    LineaCierre abono = linea(7, "-10");
    abono.serie = QStringLiteral("FR1");
    abono.fp[0] = 2;
    abono.imp[0] = abono.imp0 = eur("-10");
    abono.cargoAFront = abono.tieneSociedad = false;
    lineas.push_back(abono);
    for (LineaCierre &l : lineas)
        l.hora = QTime(13, 30);
    const auto t = recorre(lineas);
    EXPECT_EQ(t.totalFormaPago[0][0], eur("16.50"));
    EXPECT_EQ(t.totalFormaPago[0][1], eur("-11.00"));
    EXPECT_EQ(t.comida[0], Importe()); // 11.00 - 11.00
    EXPECT_EQ(t.bebida[0], eur("5.50"));
    EXPECT_EQ(t.otros[0], Importe());
    EXPECT_EQ(t.tiquetsHora[13], 2);
}

// The posting gate of a Z: each slot that passes is one posting with its own price shared as
// the document's lines, under the line's own department.
TEST(TotalesCierre, AZPostsTheEligibleSlotsOfUnpostedTickets)
{
    struct Caso
    {
        const char *nombre;
        bool cargaFront;
        QVariant cargoAFront, tieneSociedad;
        int segundaForma; // the form of the second slot
        int cargos;
    };
    const Caso casos[] = {
        { "cash and card post twice", true, false, false, 2, 2 },
        { "an X or lCheckFront off", false, false, false, 2, 0 },
        { "already posted", true, true, false, 2, 0 },
        { "CargoAFront empty", true, QVariant(), false, 2, 0 },
        { "a company ticket", true, false, true, 2, 0 },
        { "TieneSociedad empty", true, false, QVariant(), 2, 0 },
        { "a room charge slot", true, false, false, 3, 1 },
        { "an invitation slot", true, false, false, 4, 1 },
        { "a form without a row posts as other", true, false, false, 9, 2 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = documentoPagado({ { 1, "10" }, { c.segundaForma, "5" } });
        for (LineaCierre &l : d) {
            l.departamento = 2;
            l.cargoAFront = c.cargoAFront;
            l.tieneSociedad = c.tieneSociedad;
            l.comensales = 3;
            l.reserva = QStringLiteral("R1");
        }
        OpcionesCobros o;
        o.cargaFront = c.cargaFront;
        const auto t = recorre(d, o);
        ASSERT_EQ(int(t.cargosFront.size()), c.cargos);
        for (size_t k = 0; k < t.cargosFront.size(); ++k) {
            const CargoFrontCierre &x = t.cargosFront[k];
            EXPECT_EQ(x.departamento, 2);
            EXPECT_EQ(x.tiquet, 7);
            EXPECT_EQ(x.slot, int(k));
            EXPECT_EQ(x.precio, eur(k == 0 ? "10" : "5"));
            // Each slot's net shared as the lines, 11,00 of food and 5,50 of drink.
            EXPECT_EQ(x.comida, eur(k == 0 ? "6.67" : "3.33"));
            EXPECT_EQ(x.bebida, eur(k == 0 ? "3.33" : "1.67"));
            EXPECT_EQ(x.otros, Importe());
            EXPECT_EQ(x.comensales, 3);
            EXPECT_EQ(x.reserva, QStringLiteral("R1"));
        }
    }
}

} // namespace

// A slot shared among the parts of a document: each part its proportion to the cent, half away
// from zero, the last the remainder, so the parts always add up to the slot; a credit note's
// negative slot alike; parts of no amount leave the whole slot to the last.
TEST(TotalesCierre, ASharedSlotAddsUpToItself)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> partes;
        const char *cobro;
        std::vector<const char *> esperado;
    };
    const Caso casos[] = {
        { "20,00 and 5,00 of 27,50", { "20.00", "5.00" }, "27.50", { "22.00", "5.50" } },
        { "thirds of 1,10", { "1.00", "1.00", "1.00" }, "1.10", { "0.37", "0.37", "0.36" } },
        { "half a cent rounds away from zero", { "1.00", "1.00" }, "0.05", { "0.03", "0.02" } },
        { "a credit note", { "-20.00", "-5.00" }, "-27.50", { "-22.00", "-5.50" } },
        { "a negative third", { "1.00", "1.00", "1.00" }, "-1.10", { "-0.37", "-0.37", "-0.36" } },
        { "parts of no amount", { "0.00", "0.00" }, "1.00", { "0.00", "1.00" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        RepartoDocumento r;
        for (const char *p : c.partes)
            r.partes.push_back(eur(p));
        Importe suma;
        for (size_t i = 0; i < c.partes.size(); ++i) {
            r.mia = i;
            EXPECT_EQ(r.parte(eur(c.cobro)), eur(c.esperado[i])) << i;
            suma += r.parte(eur(c.cobro));
        }
        EXPECT_EQ(suma, eur(c.cobro));
    }
}
