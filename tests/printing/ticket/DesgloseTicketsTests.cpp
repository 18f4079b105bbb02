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

KUZ_INSTANTIATE_DB_TEST(DesgloseTickets);

} // namespace desglose_tickets
