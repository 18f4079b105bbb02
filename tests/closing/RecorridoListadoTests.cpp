// The listing of past closings: which closed lines a request selects, how the walk sums them
// with the listing's rules, and what it reads of the closed days over a range.
#include "closing/ListadoUTF8.h"
#include "closing/RecorridoListado.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <map>

using namespace kuz;
using namespace kuz::closing;
using platform::Importe;
using test::eur;
using test::LineaVenta;

namespace recorrido_listado {

QString u(const char *t)
{
    return QString::fromUtf8(t);
}

// --- the walk with the listing's rules, on small sets of lines ---

// Department 1 with cash (1), card (2), room charge (3) and invitation (4).
DatosDpto dpto(double figura, const char *moneda = "EUR")
{
    DatosDpto d;
    d.departamento = 1;
    d.factorIva = figura;
    d.moneda = QString::fromLatin1(moneda);
    d.formas = { { 1, 0, u("Efectivo") }, { 2, 1, u("Visa") }, { 3, 2, u("Habitación") },
        { 4, 3, u("Invitación") } };
    return d;
}

LineaCierre linea(int tiquet, const char *importe, double comida, double bebida)
{
    LineaCierre l;
    l.departamento = 1;
    l.nTiquet = tiquet;
    l.turno = u("Tarde");
    l.importe = eur(importe);
    l.unidades = 1;
    l.formaDePago = 1;
    l.comida = comida;
    l.bebida = bebida;
    return l;
}

// Food 10,00 and drink 5,00 of one ticket paid in the given slots (form, net, with VAT), the
// tips on every line.
std::vector<LineaCierre> tiquet(
    std::initializer_list<std::tuple<int, const char *, const char *>> pagos,
    const char *tips = "0")
{
    std::vector<LineaCierre> v { linea(7, "10", 1, 0), linea(7, "5", 0, 1) };
    for (LineaCierre &l : v) {
        int n = 0;
        for (const auto &[forma, imp, iva] : pagos) {
            l.fp[n] = forma;
            l.imp[n] = eur(imp);
            l.impIva[n] = eur(iva);
            ++n;
        }
        l.imp0 = l.imp[0];
        l.tips = eur(tips);
    }
    return v;
}

struct Sumado
{
    std::vector<TotalesCierre> totales;
};

Sumado suma(const std::vector<LineaCierre> &lineas, const DatosDpto &d, bool sinIva = false,
    bool sinTips = false, bool cogeIvaInc = false)
{
    PeticionListadoCierre p;
    p.sinIva = sinIva;
    p.sinTips = sinTips;
    RecorridoCierre r = recorridoListado(p);
    r.cobros.cogeIvaInc = cogeIvaInc;
    Sumado s;
    r.datos = [&](int departamento) {
        DatosDpto x = d;
        x.departamento = departamento;
        return platform::Result<DatosDpto>(x);
    };
    r.fin
        = [&](const DatosDpto &, const TotalesCierre &t, const std::vector<const LineaCierre *> &) {
              s.totales.push_back(t);
              return platform::Status();
          };
    EXPECT_TRUE(recorreLineas(lineas, r).ok());
    return s;
}

// The afternoon's food and drink shares, the cells of cash, card and invitation, and the other
// (the tips counted, neither food nor drink).
struct Esperado
{
    const char *comida, *bebida, *efectivo, *tarjeta, *invitacion, *otros = "0";
};

TEST(ListadoCierrePaso, DocumentsWithSlotsFollowTheListingsVatTipsAndCurrencyRules)
{
    struct Caso
    {
        const char *nombre;
        double figura;
        const char *moneda;
        bool sinIva, sinTips, cogeIvaInc;
        std::vector<LineaCierre> lineas;
        Esperado e;
    };
    const Caso casos[] = {
        { "a rate: lines and slot with VAT", 0.10, "EUR", false, false, false,
            tiquet({ { 1, "15", "16.50" } }), { "11.00", "5.50", "16.50", "0", "0" } },
        { "Sin Iva: as stored", 0.10, "EUR", true, false, false, tiquet({ { 1, "15", "16.50" } }),
            { "10.00", "5.00", "15.00", "0", "0" } },
        // The slot as the charge stored it, a cent under 15 x 1,1, whatever lCierreCogeIvaInc.
        { "a rate takes the stored gross", 0.10, "EUR", false, false, false,
            tiquet({ { 1, "15", "16.49" } }), { "10.99", "5.50", "16.49", "0", "0" } },
        { "a rate with lCierreCogeIvaInc", 0.10, "EUR", false, false, true,
            tiquet({ { 1, "15", "16.49" } }), { "10.99", "5.50", "16.49", "0", "0" } },
        { "a rate, no gross stored: the net with its VAT", 0.10, "EUR", false, false, true,
            tiquet({ { 1, "15", "0" } }), { "11.00", "5.50", "16.50", "0", "0" } },
        { "two slots split by the shares", 0.10, "EUR", false, false, false,
            tiquet({ { 1, "10", "11" }, { 2, "5", "5.50" } }),
            { "11.00", "5.50", "11.00", "5.50", "0" } },
        // A multiplier: the slot as typed; times the multiplier for a row that kept no gross.
        { "a multiplier", 1.10, "EUR", false, false, false, tiquet({ { 1, "15", "16" } }),
            { "10.67", "5.33", "16.00", "0", "0" } },
        { "a multiplier, no gross stored", 1.10, "EUR", false, false, false,
            tiquet({ { 1, "15", "0" } }), { "11.00", "5.50", "16.50", "0", "0" } },
        { "a multiplier with lCierreCogeIvaInc", 1.10, "EUR", false, false, true,
            tiquet({ { 1, "15", "16" } }), { "10.67", "5.33", "16.00", "0", "0" } },
        // Tips 2,20 with VAT are 2,00: the slot of 2,00 counts nowhere.
        { "No incluir Propinas at 1.10", 1.10, "EUR", false, true, false,
            tiquet({ { 1, "15", "16.50" }, { 2, "2", "2.20" } }, "2.20"),
            { "11.00", "5.50", "16.50", "0", "0" } },
        { "No incluir Propinas at 0.10", 0.10, "EUR", false, true, false,
            tiquet({ { 1, "15", "16.50" }, { 2, "2", "2.20" } }, "2.20"),
            { "11.00", "5.50", "16.50", "0", "0" } },
        { "tips counted when the box is clear", 0.10, "EUR", false, false, false,
            tiquet({ { 1, "15", "16.50" }, { 2, "2", "2.20" } }, "2.20"),
            { "11.00", "5.50", "16.50", "2.20", "0", "2.20" } },
        // PTA: shared once to the cent as the X shares it, the tips slot not left out: other.
        { "PTA", 0.10, "PTA", false, true, false,
            tiquet({ { 1, "15", "16.50" }, { 2, "2", "2.20" } }, "2.20"),
            { "11.00", "5.50", "16.50", "0", "0", "2.20" } },
        { "another currency sums no shares", 0.10, "USD", false, false, false,
            tiquet({ { 1, "15", "16.50" } }), { "0", "0", "16.50", "0", "0" } },
        { "an invitation slot only in its cell", 0.10, "EUR", false, false, false,
            tiquet({ { 4, "15", "16.50" } }), { "0", "0", "0", "0", "16.50" } },
        { "a gap ends the slots", 0.10, "EUR", false, false, false,
            tiquet({ { 1, "15", "16.50" }, { 2, "0", "0" }, { 4, "5", "5.50" } }),
            { "11.00", "5.50", "16.50", "0", "0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Sumado s
            = suma(c.lineas, dpto(c.figura, c.moneda), c.sinIva, c.sinTips, c.cogeIvaInc);
        ASSERT_EQ(s.totales.size(), 1u);
        const TotalesCierre &t = s.totales[0];
        EXPECT_EQ(t.comida[1], eur(c.e.comida));
        EXPECT_EQ(t.bebida[1], eur(c.e.bebida));
        EXPECT_EQ(t.otros[1], eur(c.e.otros));
        EXPECT_EQ(t.comida[3], t.comida[1]);
        EXPECT_EQ(t.totalFormaPago[1][0], eur(c.e.efectivo));
        EXPECT_EQ(t.totalFormaPago[1][1], eur(c.e.tarjeta));
        EXPECT_EQ(t.totalFormaPago[1][3], eur(c.e.invitacion));
        EXPECT_EQ(t.totalFormaPago[3][0], eur(c.e.efectivo));
    }
}

// Department 1 and department 2 each have a ticket 7: the second is a document of its own, its
// lines and slots summed under department 2.
TEST(ListadoCierrePaso, TwoDepartmentsMeetingAtOneTicketNumberStayApart)
{
    std::vector<LineaCierre> lineas = tiquet({ { 1, "15", "16.50" } });
    std::vector<LineaCierre> otro = tiquet({ { 2, "10", "11" } });
    for (LineaCierre &l : otro)
        l.departamento = 2;
    lineas.insert(lineas.end(), otro.begin(), otro.end());
    const Sumado s = suma(lineas, dpto(0.10));
    ASSERT_EQ(s.totales.size(), 2u);
    EXPECT_EQ(s.totales[0].totalFormaPago[3][0], eur("16.50"));
    EXPECT_EQ(s.totales[0].totalFormaPago[3][1], Importe());
    EXPECT_EQ(s.totales[1].totalFormaPago[3][1], eur("11.00"));
    EXPECT_EQ(s.totales[1].comida[3], eur("7.33"));
    EXPECT_EQ(s.totales[1].bebida[3], eur("3.67"));
    EXPECT_EQ(s.totales[1].tiquetDesde[1], 7);
}

// Single-payment lines: VAT by rate, the invitation in no share; the ranges take the delivery
// note of every document, so a ticket without one restarts that range.
TEST(ListadoCierrePaso, SinglePaymentLinesAndTheNumberRanges)
{
    LineaCierre a = linea(3, "0.10", 1, 0);
    a.albaran = 12;
    LineaCierre b = linea(4, "0.20", 0, 1);
    b.albaran = 0;
    LineaCierre c = linea(5, "1", 1, 0);
    c.formaDePago = 4;
    c.albaran = 15;
    const Sumado s = suma({ a, b, c }, dpto(0.10));
    ASSERT_EQ(s.totales.size(), 1u);
    const TotalesCierre &t = s.totales[0];
    EXPECT_EQ(t.comida[1], eur("0.11"));
    EXPECT_EQ(t.bebida[1], eur("0.22"));
    EXPECT_EQ(t.totalFormaPago[1][0], eur("0.33"));
    EXPECT_EQ(t.totalFormaPago[1][3], eur("1.00"));
    EXPECT_EQ(t.tiquetDesde[1], 3);
    EXPECT_EQ(t.tiquetHasta[1], 5);
    EXPECT_EQ(t.albaranDesde[1], 15);
    EXPECT_EQ(t.albaranHasta[1], 15);
}

// --- the selection and the pass over the database ---

class ListadoCierreTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        m_param = terminal::Param; // before a skipped set-up can return
        DbTest::SetUp();
        if (IsSkipped())
            return;
        terminal::Param.PreFactura = QStringLiteral("0");
        terminal::Param.lZelt = QStringLiteral("0");
        for (QString *p : { &terminal::Param.lInviCoste, &terminal::Param.lInvitacionSinIva,
                 &terminal::Param.lCierreCogeIvaInc, &terminal::Param.lPrecioInvitacionCero })
            *p = QStringLiteral("0");
        test::HistoriaVentas h(db());
        h.departamento(1, u("Restaurante"), QStringLiteral("0.10"))
            .departamento(2, u("Bar"), QStringLiteral("0.10"))
            .departamento(3, u("Terraza"), QStringLiteral("0.10"))
            .familia(1, u("Cocina"))
            .producto(1, 1, u("Menú"), 0)
            .producto(1, 2, u("Vino"), 1);
        for (int d = 1; d <= 3; ++d)
            h.formaPago(d, 1, u("Efectivo"), 0).formaPago(d, 2, u("Visa"), 1);
    }
    void TearDown() override
    {
        terminal::Param = m_param;
        DbTest::TearDown();
    }
    terminal::TerminalParams m_param;

    // A closed line of ticket `tiquet` worth `importe`, charged on `fecha` for hotel date
    // `hotel`.
    void cerrada(int departamento, int tiquet, QDate fecha, QDate hotel,
        const char *importe = "1.00", int albaran = 0, const char *turno = "Mañana")
    {
        LineaVenta l;
        l.departamento = departamento;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = tiquet;
        l.albaran = albaran;
        l.fecha = fecha;
        l.fechaHotel = hotel;
        l.importe = QString::fromLatin1(importe);
        l.turno = u(turno);
        test::HistoriaVentas(db()).cerrada(l);
        sql(QStringLiteral("UPDATE TiraZ SET FormadePago = 1 WHERE FormadePago IS NULL"));
    }
    // The tickets the request selects, in the walk's order, as "department:ticket".
    QStringList seleccion(const PeticionListadoCierre &p)
    {
        QVariantList valores;
        auto donde = condicionListado(p, valores);
        EXPECT_TRUE(donde.ok()) << donde.error().toStdString();
        if (!donde.ok())
            return { donde.error() };
        auto filas = db().query(QStringLiteral("SELECT t.Departamento, t.N_Tiquet FROM TiraZ t")
                + *donde + QStringLiteral(" ORDER BY t.Departamento, t.N_Tiquet"),
            valores);
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        QStringList s;
        if (filas.ok())
            for (const QSqlRecord &r : *filas)
                s << r.value(0).toString() + u':' + r.value(1).toString();
        return s;
    }
};
KUZ_INSTANTIATE_DB_TEST(ListadoCierreTest);

const QDate d6(2025, 3, 6), d7(2025, 3, 7), d8(2025, 3, 8), d9(2025, 3, 9);

// Every mode and terminal combination keeps its department and date conditions, all bound:
// the 7th of March 2025 to the 8th, by hotel date or by charge date.
TEST_P(ListadoCierreTest, TheSelectionOfEachModeAndTerminalCombination)
{
    cerrada(1, 1, d6, d6);
    cerrada(1, 2, d6, d7); // charged the day before its hotel date
    cerrada(1, 0, d8, d8, "1.00", 5); // a delivery note
    cerrada(2, 3, d9, d8); // a company document
    cerrada(2, 4, d9, d9);
    sql(QStringLiteral("UPDATE TiraZ SET IDKuz = '3' WHERE N_Tiquet IN (2, 3);"
                       "UPDATE TiraZ SET IDKuz = '4' WHERE N_Tiquet = 0;"
                       "UPDATE TiraZ SET TieneSociedad = 1 WHERE N_Tiquet = 3"));
    struct Caso
    {
        const char *nombre;
        std::optional<int> dpto;
        bool cargo, sinAlbaran, terminal, codKuz;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "all, hotel date", {}, false, false, false, false, { "1:0", "1:2", "2:3" } },
        { "all, no delivery notes", {}, false, true, false, false, { "1:2" } },
        { "all, charge date", {}, true, false, false, false, { "1:0" } },
        { "all, charge date keeps delivery notes", {}, true, true, false, false, { "1:0" } },
        { "one department", 1, false, false, false, false, { "1:0", "1:2" } },
        { "one department, no delivery notes", 1, false, true, false, false, { "1:2" } },
        { "one department, charge date", 2, true, false, false, false, {} },
        { "this terminal", {}, false, false, true, true, { "1:2", "2:3" } },
        { "this terminal reads neither other box", {}, true, true, true, true, { "1:2", "2:3" } },
        { "terminal mode, every terminal", {}, false, false, true, false, { "1:0", "1:2", "2:3" } },
        { "this terminal, one department", 2, false, false, true, true, { "2:3" } },
        { "terminal mode, one department", 1, false, true, true, false, { "1:0", "1:2" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionListadoCierre p;
        p.desde = d7;
        p.hasta = d8;
        p.departamento = c.dpto;
        p.porFechaCargo = c.cargo;
        p.sinAlbaran = c.sinAlbaran;
        p.modoTerminal = c.terminal;
        p.porTerminal = c.codKuz;
        p.idKuz = QStringLiteral(" 3 ");
        EXPECT_EQ(seleccion(p), c.esperado);
    }
}

// The terminal identifier is a bound number: a quote neither breaks nor widens the statement,
// it is refused with the notice of an unusable key.
TEST_P(ListadoCierreTest, ATerminalIdentifierWithAQuoteIsRefusedNotRun)
{
    cerrada(1, 2, d7, d7);
    sql(QStringLiteral("UPDATE TiraZ SET IDKuz = '3'"));
    for (const char *clave : { "3' OR '1'='1", "3'", "", "x" }) {
        SCOPED_TRACE(clave);
        PeticionListadoCierre p;
        p.desde = p.hasta = d7;
        p.modoTerminal = p.porTerminal = true;
        p.idKuz = QString::fromLatin1(clave);
        QVariantList valores;
        auto donde = condicionListado(p, valores);
        ASSERT_FALSE(donde.ok());
        EXPECT_EQ(
            donde.error(), u("No se encontro Identificador KUZ, compruebe el fichero ORBANZA.INI"));
        PasoListado paso;
        paso.fin = [](const DatosDpto &, const TotalesCierre &) { return platform::Status(); };
        EXPECT_FALSE(recorreListado(db(), p, paso).ok());
    }
}

// The pass reads each department in turn and gives it to `fin` once its lines are summed, with
// the same totals as the walk over the lines held in memory; an empty range runs nothing.
TEST_P(ListadoCierreTest, ThePassStreamsEachDepartmentIntoTheWalk)
{
    cerrada(1, 1, d7, d7, "0.10", 0, "Mañana");
    cerrada(1, 1, d7, d7, "0.20", 0, "Mañana");
    cerrada(1, 2, d8, d8, "2.00", 0, "Tarde");
    cerrada(2, 1, d8, d8, "3.00", 0, "Noche");
    cerrada(3, 9, d8, d8, "4.00", 0, "Tarde");
    cerrada(3, 10, d9, d9, "5.00", 0, "Tarde"); // out of the range
    PeticionListadoCierre p;
    p.desde = d7;
    p.hasta = d8;
    std::vector<std::pair<int, TotalesCierre>> vistos;
    int total = 0, ultima = 0;
    PasoListado paso;
    paso.inicio = [&](int n) { total = n; };
    paso.leida = [&](int posicion) { ultima = posicion; };
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
        // Outside the department's read: a statement runs.
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        vistos.push_back({ d.departamento, t });
        return platform::Status();
    };
    auto leidas = recorreListado(db(), p, paso);
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    EXPECT_EQ(*leidas, 5);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(ultima, 5);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].first, 1);
    EXPECT_EQ(vistos[0].second.comida[0], eur("0.33"));
    EXPECT_EQ(vistos[0].second.comida[1], eur("2.20"));
    EXPECT_EQ(vistos[0].second.totalFormaPago[3][0], eur("2.53"));
    EXPECT_EQ(vistos[0].second.tiquetDesde[0], 1);
    EXPECT_EQ(vistos[0].second.tiquetHasta[1], 2);
    EXPECT_EQ(vistos[0].second.fechaDesde[0], d7);
    EXPECT_EQ(vistos[1].first, 2);
    EXPECT_EQ(vistos[1].second.comida[2], eur("3.30"));
    EXPECT_EQ(vistos[2].first, 3);
    EXPECT_EQ(vistos[2].second.comida[3], eur("4.40"));

    p.desde = p.hasta = QDate(2025, 3, 31);
    vistos.clear();
    leidas = recorreListado(db(), p, paso);
    ASSERT_TRUE(leidas.ok());
    EXPECT_EQ(*leidas, 0);
    EXPECT_TRUE(vistos.empty());
}

// Delivery notes charged to a room, without a ticket number (27 to 30 over three days, two
// on the last): the listing of the days counts every one, as the listing of each day does.
TEST_P(ListadoCierreTest, EveryDeliveryNoteOfTheRangeCounts)
{
    test::HistoriaVentas(db()).formaPago(1, 3, u("Habitación"), 2);
    const struct
    {
        int albaran;
        QDate dia;
        const char *importe;
    } notas[]
        = { { 27, d6, "35.90" }, { 28, d7, "16.90" }, { 29, d8, "22.40" }, { 30, d8, "23.80" } };
    for (const auto &n : notas)
        for (int linea = 0; linea < 2; ++linea) {
            LineaVenta l;
            l.familia = 1;
            l.codigo = 1;
            l.nTiquet = 0;
            l.albaran = n.albaran;
            l.fecha = n.dia;
            l.importe = (eur(n.importe) - eur("0.10")).toString(2).replace(u',', u'.');
            if (linea == 1)
                l.importe = QStringLiteral("0.10");
            l.habitacion = QStringLiteral("101");
            l.pagos = { { 3, QString::fromLatin1(n.importe) } };
            test::HistoriaVentas(db()).cerrada(l);
        }
    sql(QStringLiteral("UPDATE TiraZ SET FormadePago = 3"));
    const auto habitacion = [&](QDate desde, QDate hasta) {
        PeticionListadoCierre p;
        p.desde = desde;
        p.hasta = hasta;
        platform::Importe cargado;
        PasoListado paso;
        paso.fin = [&](const DatosDpto &, const TotalesCierre &t) {
            for (int s = 0; s < t.slotsUsados(); ++s)
                if (t.codigoFormaPago[size_t(s)] == 3)
                    cargado += t.totalFormaPago[3][size_t(s)];
            return platform::Status();
        };
        const auto leidas = recorreListado(db(), p, paso);
        EXPECT_TRUE(leidas.ok()) << leidas.error().toStdString();
        return cargado;
    };
    // Prices without VAT: each slot with its 10 %.
    EXPECT_EQ(habitacion(d6, d8), eur("108.90"));
    EXPECT_EQ(habitacion(d7, d8), eur("69.41"));
    EXPECT_EQ(habitacion(d6, d6) + habitacion(d7, d7) + habitacion(d8, d8), eur("108.90"));
}

// A listing of two days reads the credit notes, tips and card tips of both; one day reads that
// day's alone.
TEST_P(ListadoCierreTest, CreditNotesAndTipsCoverTheWholeRange)
{
    terminal::Param.lZelt = QStringLiteral("1");
    cerrada(1, 20, d7, d7, "-3.00", 0, "Tarde");
    cerrada(1, 21, d8, d8, "-4.50", 0, "Tarde");
    cerrada(1, 22, d9, d9, "-9.00", 0, "Tarde");
    sql(QStringLiteral("UPDATE TiraZ SET TicketAbona = 1;"
                       "UPDATE TiraZ SET Tips = 0.10, FpTips = 0, Fp0 = 2, Imp0 = 1 "
                       "WHERE N_Tiquet = 20;"
                       "UPDATE TiraZ SET Tips = 0.20, FpTips = 0, Fp0 = 2, Imp0 = 1 "
                       "WHERE N_Tiquet = 21"));
    auto dd = leeDatosDptoListado(db(), 1);
    ASSERT_TRUE(dd.ok()) << dd.error().toStdString();
    struct Caso
    {
        QDate desde, hasta;
        const char *abonos, *tips;
    };
    for (const Caso &c : { Caso { d7, d8, "-7.50", "0.30" }, Caso { d7, d7, "-3.00", "0.10" } }) {
        SCOPED_TRACE(c.hasta.toString(Qt::ISODate).toStdString());
        DatosListado d;
        d.departamento = 1;
        d.fecha = c.desde;
        const auto st = leeDatosListado(db(), *dd, d, c.desde, c.hasta);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.abonos[1], eur(c.abonos));
        ASSERT_EQ(d.tips.size(), 1u);
        EXPECT_EQ(d.tips[0].descripcion, u("Visa"));
        EXPECT_EQ(d.tips[0].suma, eur(c.tips));
        EXPECT_EQ(d.tipsTarjeta[1], eur(c.tips));
    }
}

} // namespace recorrido_listado

namespace recorrido_listado {

// Another terminal commits a Z of a day in the range while the pass reads (between two lines):
// the departments, their lines and what their listings read all stand as before it, and the
// next pass sees it whole.
TEST_P(ListadoCierreTest, ClosingListingRace)
{
    cerrada(1, 1, d7, d7, "1.00");
    cerrada(1, 2, d7, d7, "2.00");
    cerrada(2, 3, d7, d7, "3.00");
    if (!isPostgres()) { // as a site's database is: readers and a writer at once
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    PeticionListadoCierre p;
    p.desde = d7;
    p.hasta = d8;
    bool hecha = false;
    std::map<int, Importe> comida;
    std::map<int, int> lineasLeidas;
    PasoListado paso;
    paso.leida = [&](int) {
        if (hecha)
            return;
        hecha = true;
        // The other terminal's Z of the 8th: lines of both departments and a new one.
        platform::Transaction tx(*otro);
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        for (int d : { 1, 2, 3 }) {
            LineaVenta l;
            l.departamento = d;
            l.familia = 1;
            l.codigo = 1;
            l.nTiquet = 50 + d;
            l.fecha = l.fechaHotel = d8;
            l.importe = QStringLiteral("10.00");
            l.turno = u("Mañana");
            test::HistoriaVentas(*otro).cerrada(l);
        }
        const platform::Status st = tx.commit();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    };
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
        comida[d.departamento] = t.comida[3];
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Departamento = ?"),
            { d.departamento });
        EXPECT_TRUE(n.ok());
        lineasLeidas[d.departamento] = n.ok() ? n->toInt() : -1;
        return platform::Status();
    };
    auto antes = recorreListado(db(), p, paso);
    ASSERT_TRUE(antes.ok()) << antes.error().toStdString();
    ASSERT_TRUE(hecha);
    EXPECT_EQ(*antes, 3);
    EXPECT_EQ(comida, (std::map<int, Importe> { { 1, eur("3.30") }, { 2, eur("3.30") } }));
    EXPECT_EQ(lineasLeidas, (std::map<int, int> { { 1, 2 }, { 2, 1 } }));

    comida.clear();
    lineasLeidas.clear();
    auto despues = recorreListado(db(), p, paso);
    ASSERT_TRUE(despues.ok()) << despues.error().toStdString();
    EXPECT_EQ(*despues, 6);
    EXPECT_EQ(comida,
        (std::map<int, Importe> { { 1, eur("14.30") }, { 2, eur("14.30") }, { 3, eur("11.00") } }));
}

} // namespace recorrido_listado

namespace recorrido_listado {

// --- the summed listing: one walk over every department ---

// Department 1 (a rate of 10 %) with cash (1), card (2) and invitation (4); department 2 (prices
// with 21 % in) with card (2) and its own form 9.
std::map<int, DatosDpto> dptosSumados()
{
    DatosDpto uno = dpto(0.10);
    DatosDpto dos;
    dos.departamento = 2;
    dos.factorIva = 1.21;
    dos.formas = { { 2, 1, u("Tarjeta") }, { 9, 0, u("Vales") } };
    return { { 1, uno }, { 2, dos } };
}

struct Sumados
{
    std::vector<TotalesCierre> totales;
    std::vector<int> departamentos; // the department each `fin` was given
};

Sumados sumaTodos(const std::vector<LineaCierre> &lineas, bool inviCoste = true)
{
    const std::map<int, DatosDpto> datos = dptosSumados();
    RecorridoCierre r;
    r.cobros.sumado = true;
    r.inviCoste = r.cobros.inviCoste = inviCoste;
    r.datos = [&](int departamento) { return platform::Result<DatosDpto>(datos.at(departamento)); };
    Sumados s;
    r.fin = [&](const DatosDpto &d, const TotalesCierre &t,
                const std::vector<const LineaCierre *> &) {
        s.totales.push_back(t);
        s.departamentos.push_back(d.departamento);
        return platform::Status();
    };
    EXPECT_TRUE(recorreLineas(lineas, r).ok());
    return s;
}

// A line of `dpto`'s ticket `tiquet` at 13:00 with 2 covers, paid in one slot when `forma` is
// given.
LineaCierre lineaDe(int dpto, int tiquet, const char *importe, int forma = 0,
    const char *slot = "0", double unidades = 1)
{
    LineaCierre l = linea(tiquet, importe, 1, 0);
    l.departamento = dpto;
    l.turno = u("Mañana");
    l.hora = QTime(13, 0);
    l.comensales = 2;
    l.unidades = unidades;
    if (forma) {
        l.fp[0] = forma;
        l.imp[0] = l.imp0 = eur(slot);
    }
    return l;
}

// Department 1's last ticket and department 2's first are both number 7: two documents, each
// with its covers, hour and slots; the payment rows are every department's forms by description
// and type, each line valued with its own department's forms and VAT figure, and the listing
// ends once, under department 2.
TEST(ListadoSumadoPaso, DepartmentsMeetingAtOneTicketNumberAreTwoDocumentsOfOneListing)
{
    const Sumados s = sumaTodos(
        { lineaDe(1, 6, "1.00"), lineaDe(1, 7, "2", 1, "10"), lineaDe(1, 7, "8", 1, "10"),
            lineaDe(2, 7, "5", 2, "5"), lineaDe(2, 8, "1.00"), lineaDe(2, 9, "3.00", 0, "0") });
    ASSERT_EQ(s.totales.size(), 1u);
    EXPECT_EQ(s.departamentos, std::vector<int> { 2 });
    const TotalesCierre &t = s.totales[0];
    EXPECT_EQ(t.comensales[0], 10);
    EXPECT_EQ(t.comensales[3], 10);
    EXPECT_EQ(t.tiquetsHora[13], 5);
    EXPECT_EQ(t.tiquetDesde[0], 6);
    EXPECT_EQ(t.tiquetHasta[0], 9);
    // Cash: 1,10 + 11,00 at 10 %. Department 2 has no form 1: its two lines of it count in the
    // "Otras" row as stored (4,00), as in its own report; its card, 5,00 x 1,21, is its own
    // "Tarjeta" row after department 1's four.
    EXPECT_EQ(t.totalFormaPago[0][0], eur("12.10"));
    EXPECT_EQ(t.totalFormaPago[0][1], eur("0"));
    EXPECT_EQ(t.totalFormaPago[0][4], eur("6.05"));
    EXPECT_EQ(t.totalFormaPago[0][6], eur("4.00"));
    EXPECT_EQ(t.formasDesconocidas, std::vector<int> { 1 });
    ASSERT_EQ(t.slotsUsados(), 7);
    QStringList filas;
    for (const TotalesCierre::FormaSumada &f : t.sumadas) {
        QStringList de;
        for (const FormaDpto &x : f.formas)
            de << QStringLiteral("%1/%2").arg(x.departamento).arg(x.codigo);
        filas << QStringLiteral("%1 %2 %3 %4")
                     .arg(f.forma.codigo)
                     .arg(f.forma.descripcion)
                     .arg(f.forma.tipo)
                     .arg(de.join(u' '));
    }
    EXPECT_EQ(filas,
        QStringList({ u("0 Efectivo 0 1/1"), u("1 Visa 1 1/2"), u("2 Habitación 2 1/3"),
            u("3 Invitación 3 1/4"), u("4 Tarjeta 1 2/2"), u("5 Vales 0 2/9"),
            u("6 Otras -1 2/%1").arg(kFormaOtras) }));
}

// The summed walk over one department alone (a waiter's closing walks so) keeps that
// department's own forms and codes: its two cash forms stay two rows.
TEST(ListadoSumadoPaso, OneDepartmentKeepsItsOwnForms)
{
    DatosDpto uno = dpto(0.10);
    uno.formas.push_back({ 7, 0, u("Efectivo") });
    RecorridoCierre r;
    r.cobros.sumado = true;
    r.datos = [&](int) { return platform::Result<DatosDpto>(uno); };
    std::vector<int> codigos;
    TotalesCierre t;
    r.fin = [&](const DatosDpto &d, const TotalesCierre &x,
                const std::vector<const LineaCierre *> &) {
        for (const FormaCierre &f : d.formas)
            codigos.push_back(f.codigo);
        t = x;
        return platform::Status();
    };
    ASSERT_TRUE(
        recorreLineas({ lineaDe(1, 6, "1.00", 7, "1.00"), lineaDe(1, 7, "2.00", 1, "2.00") }, r)
            .ok());
    EXPECT_EQ(codigos, (std::vector<int> { 1, 2, 3, 4, 7 }));
    EXPECT_TRUE(t.sumadas.empty());
    EXPECT_EQ(t.codigoFormaPago[4], 7);
    EXPECT_EQ(t.totalFormaPago[0][0], eur("2.20"));
    EXPECT_EQ(t.totalFormaPago[0][4], eur("1.10"));
}

// Department 1's tickets 101 to 110, then department 2's delivery note and tickets 7 to 9, all in
// the morning: the note sets the lowest ticket to 0 and ticket 7 then takes it, 7 to 110.
TEST(ListadoSumadoPaso, TheRangesRunOverEveryDepartment)
{
    std::vector<LineaCierre> lineas;
    for (int t = 101; t <= 110; ++t)
        lineas.push_back(lineaDe(1, t, "1.00"));
    LineaCierre nota = lineaDe(2, 0, "1.00");
    nota.albaran = 4;
    lineas.push_back(nota);
    for (int t = 7; t <= 9; ++t)
        lineas.push_back(lineaDe(2, t, "1.00"));
    const Sumados s = sumaTodos(lineas);
    ASSERT_EQ(s.totales.size(), 1u);
    const TotalesCierre &t = s.totales[0];
    EXPECT_EQ(t.tiquetDesde[0], 7);
    EXPECT_EQ(t.tiquetHasta[0], 110);
    EXPECT_EQ(t.comensales[0], 28); // 14 documents of 2
}

// The invitation slots add their own amount, the products of documents with slots cost their
// units (a return takes its cost off), and the shares of a slot round the running total.
TEST(ListadoSumadoPaso, InvitationsCostAndSharesOfDocumentsWithSlots)
{
    auto conCoste = [](LineaCierre l, const char *coste) {
        l.coste = eur(coste);
        return l;
    };
    LineaCierre mixta = lineaDe(1, 1, "1.00");
    mixta.comida = 0.333; // 1,10 × 0,333: a share of four decimals, not rounded
    LineaCierre invitada = lineaDe(1, 2, "10.00");
    invitada.formaDePago = 4;
    invitada.coste = eur("1.20");
    struct Caso
    {
        const char *nombre;
        std::vector<LineaCierre> lineas;
        const char *invitaciones, *coste, *comida;
    };
    const Caso casos[] = {
        { "two invitation documents of 10,00",
            { lineaDe(1, 1, "10", 4, "10"), lineaDe(1, 2, "10", 4, "10") }, "20.00", "0", "0" },
        { "a form department 1 lacks is no invitation, but shares",
            { lineaDe(1, 1, "10", 9, "10") }, "0", "0", "11.00" },
        { "3 units costing 1,20", { conCoste(lineaDe(1, 1, "1", 1, "3", 3), "1.20") }, "0", "3.60",
            "3.30" },
        { "a return line takes its cost off",
            { conCoste(lineaDe(1, 1, "1", 1, "2", 3), "1.20"),
                conCoste(lineaDe(1, 1, "1", 1, "2", -1), "1.20") },
            "0", "2.40", "2.20" },
        { "single-payment lines cost nothing and invite nothing",
            { conCoste(lineaDe(1, 1, "10", 0, "0", 3), "1.20"), invitada }, "0", "0", "33.00" },
        { "the running total rounded at a slot", { mixta, lineaDe(1, 2, "10", 1, "10") }, "0", "0",
            "11.37" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Sumados s = sumaTodos(c.lineas);
        ASSERT_EQ(s.totales.size(), 1u);
        const TotalesCierre &t = s.totales[0];
        EXPECT_EQ(t.totalInvitaciones, eur(c.invitaciones));
        EXPECT_EQ(t.costeMateriaPrima[0], eur(c.coste));
        EXPECT_EQ(t.costeMateriaPrima[3], eur(c.coste));
        EXPECT_EQ(t.comida[0], eur(c.comida));
        EXPECT_EQ(t.comida[3], eur(c.comida));
    }
}

// Over the database: the range alone selects (the request's department and boxes are the
// one-department listing's), every department in one stream, the products priced by
// Coste_Copa, else PrecioCoste, and the rows each department's forms in the order of their
// codes, one per description and type.
TEST_P(ListadoCierreTest, TheSummedPassReadsEveryDepartmentIntoOneListing)
{
    test::HistoriaVentas(db())
        .producto(1, 3, u("Caña"), 1, QStringLiteral("2.00"), QStringLiteral("0.50"))
        .formaPago(1, 7, u("Vales"), 0)
        .formaPago(1, 5, u("Invitación"), 3);
    sql(QStringLiteral("UPDATE Productos SET PrecioCoste = 1.20 WHERE IdProducto = 1;"
                       "UPDATE Productos SET Coste_Copa = 0.40 WHERE IdProducto = 3"));
    auto pagado = [&](int dpto, int tiquet, int codigo, double unidades, int forma,
                      const char *slot, QDate hotel = d7) {
        LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = codigo;
        l.nTiquet = tiquet;
        l.fecha = l.fechaHotel = hotel;
        l.unidades = unidades;
        l.turno = u("Mañana");
        l.comensales = 2;
        l.pagos = { { forma, QString::fromLatin1(slot) } };
        test::HistoriaVentas(db()).cerrada(l);
    };
    pagado(1, 7, 1, 3, 1, "4.00"); // 3 × 1,20
    pagado(1, 7, 3, 1, 1, "4.00"); // 0,40
    pagado(2, 7, 1, 1, 2, "2.00"); // 1,20
    pagado(2, 8, 1, 1, 5, "5.00", d9); // out of the range
    cerrada(1, 0, d7, d7, "1.00", 5); // a delivery note, though "No incluir Albaran" is ticked
    PeticionListadoCierre p;
    p.desde = d7;
    p.hasta = d8;
    p.departamento = 1;
    p.sinAlbaran = true;
    std::vector<std::pair<int, TotalesCierre>> vistos;
    int total = 0;
    PasoListado paso;
    paso.sumado = true;
    paso.inicio = [&](int n) { total = n; };
    paso.fin = [&](const DatosDpto &d, const TotalesCierre &t) {
        vistos.push_back({ d.departamento, t });
        return platform::Status();
    };
    auto leidas = recorreListado(db(), p, paso);
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    EXPECT_EQ(*leidas, 4);
    EXPECT_EQ(total, 4);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].first, 2);
    const TotalesCierre &t = vistos[0].second;
    EXPECT_EQ(t.costeMateriaPrima[3], eur("5.20"));
    EXPECT_EQ(t.comensales[3], 4); // the delivery note has none
    // Rows of every department's forms by description and type, department 1's first.
    QStringList filas;
    for (const TotalesCierre::FormaSumada &f : t.sumadas) {
        QStringList de;
        for (const FormaDpto &x : f.formas)
            de << QStringLiteral("%1/%2").arg(x.departamento).arg(x.codigo);
        filas << f.forma.descripcion + u' ' + de.join(u' ');
    }
    EXPECT_EQ(filas,
        QStringList(
            { u("Efectivo 1/1 2/1"), u("Visa 1/2 2/2"), u("Invitación 1/5"), u("Vales 1/7") }));
    EXPECT_EQ(t.totalFormaPago[0][0], eur("5.50")); // 4,00 × 1,10 and the note's 1,10
    EXPECT_EQ(t.totalFormaPago[0][1], eur("2.20"));

    p.desde = p.hasta = QDate(2025, 3, 31);
    vistos.clear();
    leidas = recorreListado(db(), p, paso);
    ASSERT_TRUE(leidas.ok());
    EXPECT_EQ(*leidas, 0);
    EXPECT_TRUE(vistos.empty());
}

} // namespace recorrido_listado
