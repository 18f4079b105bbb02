// A ticket's percentage discount on the demo's restaurant (prices with VAT): worked out once on
// the total and shared over the lines, so that the charge, the lines stored with the ticket and
// the lines of the printed bill and ticket agree to the cent, on both engines.
#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesa.h"
#include "data/cobro/DescuentoTicket.h"
#include "printing/bill/ImprimePreticket.h"
#include "support/CierreEfectivo.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace descuento_ticket_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;

// The parse result is dereferenced unchecked, so callers pass only well-formed amounts with a
// decimal comma; lee() passes only what its expression has matched.
Importe eur(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// Joins the amounts with spaces, so one comparison covers a whole case and a failure prints all
// its lines together.
QString texto(const std::vector<Importe> &v)
{
    QStringList out;
    for (const Importe &i : v)
        out << i.toString();
    return out.join(u' ');
}

// The shares alone: the cents the cuts leave go to the largest remainders, a line that takes no
// discount keeps its amount, a negative document shares a negative discount.
TEST(RepartoDescuento, TheLinesAddUpToTheTotalLessTheDiscount)
{
    struct Caso
    {
        const char *nombre;
        // aplica runs parallel to lineas, one flag per line; resultado holds the line amounts
        // after the discount, in the same order.
        std::vector<const char *> lineas;
        std::vector<bool> aplica;
        const char *pct;
        const char *descuento;
        const char *resultado;
    };
    // In the 33,33 case the discount is 4,9995, so 5,00; each share of 1,66 and a fraction is cut
    // to 1,66, and the two cents left of 4,98 go to the first two lines because the remainders
    // tie. That gives 9,44, 9,44 and 9,45.
    const Caso casos[] = {
        { "68,50 at 10 %", { "12,50", "21,50", "34,50" }, { true, true, true }, "10", "6,85",
            "11,25 19,35 31,05" },
        // 10,275 rounds away from zero; its shares 1,8759, 3,2265 and 5,1775 leave two cents, for
        // the largest remainders.
        { "68,50 at 15 %", { "12,50", "21,50", "34,50" }, { true, true, true }, "15", "10,28",
            "10,63 18,27 29,32" },
        { "33,33 at 15 %", { "11,11", "11,11", "11,11" }, { true, true, true }, "15", "5,00",
            "9,44 9,44 9,45" },
        { "0,10 + 0,20 at 15 %", { "0,10", "0,20" }, { true, true }, "15", "0,05", "0,08 0,17" },
        { "a line without discount", { "0,10", "0,20" }, { false, true }, "10", "0,02",
            "0,10 0,18" },
        { "a cancelling document", { "-0,10", "-0,20" }, { true, true }, "15", "-0,05",
            "-0,08 -0,17" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> lineas;
        Importe base;
        // The base takes only the lines that admit the discount, while LineasConDescuento gets
        // every line and the flags. With 0,10 excluded, 10 % of 0,20 is 0,02 and the first line
        // stays at 0,10.
        for (size_t i = 0; i < c.lineas.size(); ++i) {
            lineas.push_back(eur(c.lineas[i]));
            if (c.aplica[i])
                base += lineas.back();
        }
        EXPECT_EQ(
            data::DescuentoTicket(base, eur(c.pct)).toString(), QString::fromLatin1(c.descuento));
        EXPECT_EQ(texto(data::LineasConDescuento(lineas, c.aplica, eur(c.pct))),
            QString::fromLatin1(c.resultado));
    }
}

// Table 12 of the restaurant, its lines replaced by the case's, charged in cash.
class DescuentoMesaTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copied before the settings below change the global, so that TearDown can put it back for
        // the tests that follow.
        m_param = Param;
        test::parametrosCobroEfectivo();
        // Set after parametrosCobroEfectivo, so these zeros hold whatever that call wrote.
        Param.lCreaFicheroLog = 0;
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
    }
    void TearDown() override
    {
        Param = m_param;
        SitioDemoImpresion::TearDown();
    }

    // A failed query records a failure but does not stop the test, which goes on with a default
    // amount.
    Importe suma(const QString &sql)
    {
        auto v = db().scalar(sql);
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        return Importe::fromVariant(v.valueOr(QVariant()), Importe()).valueOr(Importe());
    }

    TerminalParams m_param;
};

// In the order of the codes the test inserts: 101, 201 and 301 in categories 1 to 3. A case with a
// fourth line needs its product's name here, or lee() will not count it.
const char *const kProductos[] = { "Ensalada mixta", "Entrecot de ternera", "Merluza a la vasca" };

// A printed bill or ticket: how many of the products' lines it shows, their sum and the amount
// of its last "Total Euros" line.
struct Impreso
{
    int lineas = 0;
    Importe suma;
    QString total;
};

Impreso lee(const QByteArray &bytes)
{
    // Takes the last amount of a line, since only non-digits may follow it: of "21,50 19,35" it
    // captures 19,35.
    const QRegularExpression cifra(QStringLiteral("(-?\\d+,\\d\\d)\\D*$"));
    Impreso out;
    for (const QString &l : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
        const auto m = cifra.match(l);
        if (!m.hasMatch())
            continue;
        for (const char *p : kProductos)
            if (l.contains(QLatin1String(p))) {
                out.suma += eur(m.captured(1).toLatin1().constData());
                ++out.lineas;
            }
        // Overwritten at each match, so the last one stands; with no such line the total stays
        // empty and the comparison fails.
        if (l.contains(QLatin1String("Total Euros")))
            out.total = m.captured(1);
    }
    return out;
}

TEST_P(DescuentoMesaTest, TheChargeTheStoredLinesAndThePrintedLinesAgree)
{
    struct Caso
    {
        std::vector<const char *> lineas;
        const char *pct;
        const char *total;
    };
    // The totals tell one rounding on the whole from one on each line: 15 % of 33,33 is 5,00 and
    // leaves 28,33, whereas three lines rounded alone to 9,44 would add up to 28,32. In the same
    // way 0,30 leaves 0,25, not 0,09 + 0,17.
    const Caso casos[] = {
        { { "12,50", "21,50", "34,50" }, "10", "61,65" },
        { { "12,50", "21,50", "34,50" }, "15", "58,22" },
        { { "11,11", "11,11", "11,11" }, "10", "30,00" },
        { { "11,11", "11,11", "11,11" }, "15", "28,33" },
        { { "0,10", "0,20" }, "10", "0,27" },
        { { "0,10", "0,20" }, "15", "0,25" },
    };
    const QString cola = QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.pct) + " % of " + c.lineas.front());
        // Removes the table's open lines before the case's are inserted, as any left over would
        // enter the total.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'"));
        for (size_t i = 0; i < c.lineas.size(); ++i)
            ASSERT_TRUE(
                db().exec(QStringLiteral(
                              "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                              "Categoria, Codigo, N_Tiquet, Camarero, Orden, Unidades, Importe, "
                              "Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, nMesaOrden, Dto) VALUES "
                              "(1, '12', ?, 2, ?, ?, 0, 1, 0, 1, ?, CURRENT_DATE, '21:00:00', "
                              "'Abierta', '1', 'EUR', 'N', 12, ?)"),
                        { int(i + 1), int(i + 1), int(i + 1) * 100 + 1,
                            eur(c.lineas[i]).toVariant(), eur(c.pct).toVariant() })
                    .ok());

        // The bill first, as the waiter prints it.
        const qsizetype sinCuenta = test::trabajosEnCola(cola).size();
        printing::bill::Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("12");
        p.nCodCamarero = 1;
        p.venta.codDpto = 1;
        ASSERT_TRUE(printing::bill::ImprimePreticketEstandar(p).ok())
            << avisos.join(u'|').toStdString();
        // The count is relative because the queue may already hold jobs; exactly one more means
        // that the last job is this bill.
        ASSERT_EQ(test::trabajosEnCola(cola).size(), sinCuenta + 1);
        const QByteArray cuenta = test::trabajosEnCola(cola).back();

        data::EntradaCierre e = test::entradaEfectivo(db(), 1, QStringLiteral("12"));
        e.ganchos = charging::ganchosCobro();
        // Checked before the close, so a wrong proposal is told apart from a wrong charge.
        EXPECT_EQ(e.desglose.total.toString(), QString::fromLatin1(c.total));
        const data::ResultadoCierre r = charging::CierraMesa(db(), e);
        // Fatal, because the queries and the print below need the ticket number in r.estado.
        ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        r.estado.aplica();
        EXPECT_EQ(suma(QStringLiteral("SELECT SUM(DtoLinea) FROM Tira WHERE Departamento = 1 AND "
                                      "N_Tiquet = %1")
                           .arg(r.estado.nTiquetActual))
                      .toString(),
            QString::fromLatin1(c.total));

        // Counted after the close, so only what ImprimeTicket queues is measured.
        const qsizetype antes = test::trabajosEnCola(cola).size();
        ContextoImpresion ctx;
        ctx.nDpto = 1;
        ctx.numTicket = r.estado.nTiquetActual;
        ctx.mesa = QStringLiteral("12");
        ctx.camarero = 1;
        const QStringList fallos = ImprimeTicket(ctx);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
        const QList<QByteArray> trabajos = test::trabajosEnCola(cola);
        ASSERT_EQ(trabajos.size(), antes + 1);
        // The bill was printed from the open lines and the ticket after the close, yet both must
        // show the same line count, sum and total.
        for (const QByteArray &papel : { cuenta, trabajos.back() }) {
            const Impreso i = lee(papel);
            EXPECT_EQ(i.lineas, int(c.lineas.size())) << papel.toStdString();
            EXPECT_EQ(i.suma.toString(), QString::fromLatin1(c.total)) << papel.toStdString();
            EXPECT_EQ(i.total, QString::fromLatin1(c.total)) << papel.toStdString();
        }
    }
}

// Runs the table test on the database engines; RepartoDescuento is a plain TEST and needs no
// database.
KUZ_INSTANTIATE_DB_TEST(DescuentoMesaTest);

} // namespace descuento_ticket_tests
