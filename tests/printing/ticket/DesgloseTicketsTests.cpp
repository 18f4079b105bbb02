// The paid tickets' base and tax with prices including VAT: every text layout prints the total
// split as the fiscal records declare it, so base + tax is the total to the cent.
#include "printing/ticket/TicketComidaBebida.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "printing/ticket/TicketMicros.h"
#include "support/DesgloseImpreso.h"

#include <functional>

namespace desglose_tickets {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;

class DesgloseTickets : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (3, 'Antonio');"
                           "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) "
                           "VALUES (1, 1, 'Menú', 0), (1, 2, 'Menú', 0), (1, 3, 'Menú', 0);"));
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    }
};

// 10,40 at 21 % is 8,60 + 1,80 (not 1,81), 0,72 is 0,60 + 0,12 and 10,93 at 7 % is 10,21 +
// 0,72 (not 10,22), and three lines of 3,47 at 21 % are 8,60 + 1,81 (not the lines' 8,61), on
// every paid ticket paid in cash. Invitations without VAT leave a cash ticket's tax alone.
TEST_P(DesgloseTickets, EveryPaidTicketPrintsTheFiscalSplitOfItsTotal)
{
    struct Formato
    {
        const char *nombre;
        std::function<Status(LlamadaTicketFinal &)> imprime;
        const char *micros; // lImpresoraMicros
        const char *invitacionSinIva = "0";
    };
    const Formato formatos[] = {
        { "compact", ReimprimeTicket, "0" },
        { "food and drink", ImprimeTicketComidaBebida, "0" },
        { "Micros", ImprimeTicketMicros, "1" },
        { "closed", ImprimeTicketFinal, "0" },
        { "closed, invitations without VAT", ImprimeTicketFinal, "0", "1" },
    };
    for (const Formato &f : formatos) {
        for (const CasoDesglose &c : kCasosDesglose) {
            SCOPED_TRACE(
                std::string(f.nombre) + ", " + c.total + " at " + std::to_string(c.tasa) + " %");
            reiniciaInterruptores();
            Param.PreFactura = QStringLiteral("0");
            Param.PreFacturaTexto = QStringLiteral("0");
            Param.lImpresoraMicros = QString::fromLatin1(f.micros);
            Param.lInvitacionSinIva = QString::fromLatin1(f.invitacionSinIva);
            sql(QStringLiteral("DELETE FROM Tira;"));
            QDir(cola()).removeRecursively();
            auto r = db().exec(
                QStringLiteral("UPDATE Departamentos SET IVA = ? WHERE IdDepartamento = 1"),
                { c.tasa });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // The slot's net amount as the charge stores it: the total's base.
            const QByteArray neto = TotalDe(c).divide(c.factor, 2).toSqlText().toLatin1();
            const QByteArray precio = PrecioLinea(c).toSqlText().toLatin1();
            documento(1, 100, 0, std::vector<LineaDoc>(c.lineas, { "Menú", 1, precio.constData() }),
                { { 1, neto.constData(), c.total } });
            LlamadaTicketFinal l;
            l.nDpto = 1;
            l.numDocumento = 100;
            l.numTicket = 100;
            const Status st = f.imprime(l);
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
            const QList<QByteArray> t = trabajos();
            ASSERT_FALSE(t.isEmpty());
            // The department's own factor, as the print reads it.
            EsperaDesgloseFiscal(t.first(), c.total, 1 + c.tasa / 100.0);
        }
    }
}

// A divided table's part prints the base the split kept, its share of the table's base, on each
// receipt layout of the paid ticket: table 31 of 30,00 at 10 % in nine, its first part 3,34 of
// 3,03 base (27,27 shared), not 3,04 + 0,30; at 21 % a part of 4,04 that kept 3,33, not 3,34 +
// 0,70. Where prices exclude VAT, a part of 3,67 whose line is its 3,33 share of the base
// prints the 0,34 VAT it kept, not 0,33 on its line price.
TEST_P(DesgloseTickets, ADividedTablesPartPrintsTheBaseItKept)
{
    const struct
    {
        const char *nombre;
        std::function<Status(LlamadaTicketFinal &)> imprime;
        const char *micros;
    } formatos[] = {
        { "compact", ReimprimeTicket, "0" },
        { "food and drink", ImprimeTicketComidaBebida, "0" },
        { "Micros", ImprimeTicketMicros, "1" },
        { "closed", ImprimeTicketFinal, "0" },
    };
    const struct
    {
        int tasa;
        const char *total, *base, *cuota, *comida, *bebida;
        bool incluido = true;
    } partes[] = {
        { 10, "3.34", "3.03", "0.31", "2.23", "1.11" },
        { 21, "4.04", "3.33", "0.71", "2.69", "1.35" },
        { 10, "3.67", "3.33", "0.34", "2.45", "1.22", false },
    };
    for (const auto &f : formatos) {
        for (const auto &c : partes) {
            SCOPED_TRACE(std::string(f.nombre) + ", " + c.total + " at " + std::to_string(c.tasa)
                + (c.incluido ? " % included" : " % on top"));
            reiniciaInterruptores();
            Param.PreFactura = QStringLiteral("0");
            Param.PreFacturaTexto = QStringLiteral("0");
            Param.lImpresoraMicros = QString::fromLatin1(f.micros);
            sql(QStringLiteral("DELETE FROM Tira;"));
            QDir(cola()).removeRecursively();
            sql(QStringLiteral("UPDATE Departamentos SET IVA = %1, IdCodIVA = %2 WHERE "
                               "IdDepartamento = 1")
                    .arg(c.tasa)
                    .arg(c.incluido ? 1 : 2));
            documento(1, 100, 0, { { "Parte", 1, c.incluido ? c.total : c.base } },
                { { 1, c.base, c.total } },
                QStringLiteral("BaseParte = %1, ComidaParte = %2, BebidaParte = %3, "
                               "OtrosParte = 0")
                    .arg(QLatin1String(c.base), QLatin1String(c.comida), QLatin1String(c.bebida)));
            LlamadaTicketFinal l;
            l.nDpto = 1;
            l.numDocumento = 100;
            l.numTicket = 100;
            const Status st = f.imprime(l);
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
            const QList<QByteArray> t = trabajos();
            ASSERT_FALSE(t.isEmpty());
            const auto leido = LeeDesgloseImpreso(t.first(), c.incluido ? "Base Imp" : "Subtotal");
            ASSERT_TRUE(leido.has_value()) << t.first().toStdString();
            const auto cifra
                = [](const char *x) { return *Importe::fromText(QString::fromLatin1(x)); };
            EXPECT_EQ(leido->base, cifra(c.base)) << t.first().toStdString();
            EXPECT_EQ(leido->cuota, cifra(c.cuota)) << t.first().toStdString();
            EXPECT_EQ(leido->total, cifra(c.total)) << t.first().toStdString();
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(DesgloseTickets);

} // namespace desglose_tickets
