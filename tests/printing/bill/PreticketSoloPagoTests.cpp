// The payment-only ticket as a whole on the demo site: numbered once before it is written
// (whatever another terminal does), the pending slot from the sales screen, the copy that
// prints its payments in full, and what a failure, a missing printer or a refused send leave.
#include "printing/bill/PreticketSoloPago.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class PreticketSoloPagoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        Param.lImprimeSolopago = QStringLiteral("1");
        Param.PreFactura = QStringLiteral("0");
        lLeeDeTemporal = false;
        lCopiaPreticket = false;
        lEsAlbaran = false;
        // Prices net of VAT at 10 %: two lines of 12,00 and 8,00 net 20,00, with a club
        // discount of 2,50 on each.
        sql(QStringLiteral(
            "UPDATE Departamentos SET IdCodIVA = 2, IVA = 10 WHERE IdDepartamento = 1;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, Moneda, "
            "DtoClub, Imp0, Fp0) VALUES (1, 'T', 1, 2, 1, 101, 1, 12.00, 'Menu', 'Abierta', 0, "
            "0, 7, 'EUR', 2.50, 0, 0), (1, 'T', 2, 2, 1, 102, 1, 8.00, 'Vino', 'Abierta', 0, 0, "
            "7, 'EUR', 2.50, 0, 0)"));
    }
    void TearDown() override
    {
        Clock::reset();
        lCopiaPreticket = false;
        SitioDemoImpresion::TearDown();
    }
    PreticketSoloPago cuenta(Llamador llamador = Llamador::Ventas)
    {
        PreticketSoloPago p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("T");
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        p.llamador = llamador;
        return p;
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    QStringList estado(const char *columnas = "N_Tiquet, Edo, Camarero")
    {
        return test::marcasMesa(db(), 1, QStringLiteral("T"), columnas);
    }
    static QList<QByteArray> lineasDe(const QByteArray &job)
    {
        QList<QByteArray> out = job.split('\n');
        for (QByteArray &l : out)
            if (l.endsWith('\r'))
                l.chop(1);
        return out;
    }
    // The job from its payment lines on: what follows the totals' last line.
    static QByteArray desdePagos(const QByteArray &job, const QByteArray &ultimaTotales)
    {
        const qsizetype i = job.indexOf(ultimaTotales);
        return i < 0 ? QByteArray() : job.mid(i + ultimaTotales.size());
    }
    int efectivo()
    {
        return db()
            .scalar(QStringLiteral("SELECT MIN(IdCodFormaPago) FROM Formas_Pago WHERE "
                                   "IdDepartamento = 1 AND Tipo = 0"))
            ->toInt();
    }
};

// From the sales screen, a fresh table takes one number before its first line is written:
// every line pending with it and the printing waiter, the cash slot pre-set to the net 20,00
// less the club discount, and no cash line on the ticket. Printed again, as a copy, the same
// number and no counter moves; the tax-number flag is down after each print.
TEST_P(PreticketSoloPagoTest, FirstPrintNumbersOnceAndACopyKeepsTheNumberSoloPago)
{
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimeTicketSoloPago(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n + 1);
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(n);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));
    const QString pago = QStringLiteral("1750/%1/0").arg(efectivo());
    EXPECT_EQ(estado("CAST(ROUND(Imp0 * 100) AS INTEGER), Fp0, "
                     "CAST(ROUND((Imp1 + Imp2 + Imp3 + Imp4) * 100) AS INTEGER)"),
        QStringList({ pago, pago }));

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    const QByteArray numero = "Tiquet    : " + QByteArray::number(n).rightJustified(9, ' ')
        + "  Camarero:   4  Pax:    2";
    const qsizetype i = ls.indexOf(numero);
    ASSERT_GE(i, 0) << t[0].toStdString();
    EXPECT_EQ(ls.value(i + 1), "Mesa      :    T         31-12-2026 / 23:59");
    EXPECT_EQ(ls.value(i + 2), QByteArray(52, '\xC4'));
    EXPECT_TRUE(ls.value(i + 3).startsWith(test::texto("Uni Descripción")));
    EXPECT_TRUE(ls.value(i + 3).endsWith(QByteArray("P/U    Eur.") + '\0'));
    EXPECT_EQ(ls.value(i + 4), QByteArray(52, '\xC4'));
    EXPECT_FALSE(t[0].contains("Forma de Pago")) << t[0].toStdString();

    lCopiaPreticket = true;
    p = cuenta();
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(p.nTiquet, n);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));
    t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_FALSE(t[1].contains(numero));
    EXPECT_FALSE(t[1].contains("Menu"));
}

// A copy prints its payment lines byte for byte as the first print did, among the empty lines
// of its header, body and totals.
TEST_P(PreticketSoloPagoTest, ACopyPrintsThePaymentsInFullSoloPago)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Imp0 = 10.00, Fp0 = %1, Imp1 = 7.50, Fp1 = %1, "
                       "Dto = 10, Tips = 2.50 WHERE Mesa = 'T'")
            .arg(efectivo()));
    auto p = cuenta(Llamador::Otro);
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    lCopiaPreticket = true;
    p = cuenta(Llamador::Otro);
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2);
    // The totals end on the euro total, an empty line on a copy.
    const QByteArray total = QByteArray(20, ' ') + "Total Euros.:";
    const qsizetype i = t[0].indexOf(total);
    ASSERT_GE(i, 0) << t[0].toStdString();
    const QByteArray pagos = t[0].mid(t[0].indexOf("\r\n", i) + 2);
    EXPECT_TRUE(pagos.contains("Forma de Pago")) << pagos.toStdString();
    EXPECT_TRUE(pagos.contains("Otros Servicios")) << pagos.toStdString();
    EXPECT_TRUE(t[1].contains(pagos)) << t[1].toStdString();
    EXPECT_FALSE(t[1].contains(total));
    EXPECT_FALSE(t[1].contains("Vino"));
}

// The payment-only ticket and the handheld's text bill that shares its run, each printing
// the fresh table once.
struct RunCuenta
{
    const char *nombre;
    Status (*imprime)(PreticketSoloPago &);
};
const RunCuenta kRuns[] = {
    { "payment-only ticket", &ImprimeTicketSoloPago },
    { "handheld text bill", &ImprimePreTicketPDA },
};

// Another terminal numbers the fresh table and holds its lines while this one prints: the
// print waits, keeps the other's number and prints it; the counter moved once.
TEST_P(PreticketSoloPagoTest, RaceTwoPrintsOfAFreshTableTakeOneNumberSoloPago)
{
    for (const RunCuenta &run : kRuns) {
        SCOPED_TRACE(run.nombre);
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 0, Edo = 'Abierta', Camarero = 7, "
                           "Imp0 = 0, Fp0 = 0"));
        const int n = contador();
        const qsizetype antes = trabajos().size();
        QString fallo;
        int suyo = -1;
        std::thread otra
            = test::numeraDesdeOtroTerminal(database(), QStringLiteral("T"), suyo, fallo);
        // A handheld's bill is asked by no window of the screen.
        auto p = cuenta(run.imprime == &ImprimeTicketSoloPago ? Llamador::Ventas : Llamador::Otro);
        const Status st = run.imprime(p);
        otra.join();
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(suyo, n);
        EXPECT_EQ(p.nTiquet, n);
        EXPECT_EQ(contador(), n + 1);
        const QString marca = QStringLiteral("%1/Pendiente/4").arg(n);
        EXPECT_EQ(estado(), QStringList({ marca, marca }));
        const auto t = trabajos();
        ASSERT_EQ(t.size(), antes + 1);
        EXPECT_TRUE(
            t.last().contains("Tiquet    : " + QByteArray::number(n).rightJustified(9, ' ')));
    }
}

// A line another terminal books right after the numbering is on no ticket: it stays open, with
// no number and its slots as they were, and the ticket lists the lines it read.
TEST_P(PreticketSoloPagoTest, RaceALineBookedWhileTheTicketPrintsStaysOpenSoloPago)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    for (const RunCuenta &run : kRuns) {
        SCOPED_TRACE(run.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia = 3; UPDATE TiraAbierta SET "
                           "N_Tiquet = 0, Edo = 'Abierta', Camarero = 7, Imp0 = 0, Fp0 = 0"));
        bool reservada = false;
        GanchoTrasNumerar() = [&] {
            reservada
                = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                            "Secuencia, Comensales, Categoria, Codigo, "
                                            "Unidades, Importe, \"Desc\", Edo, N_Tiquet, "
                                            "Albaran, Camarero, Moneda, Imp0, Fp0) VALUES (1, "
                                            "'T', 3, 2, 1, 103, 1, 4.10, 'Cafe', 'Abierta', 0, "
                                            "0, 7, 'EUR', 0, 0)"))
                      .ok();
        };
        const int n = contador();
        const qsizetype antes = trabajos().size();
        // From the sales screen the ticket stores the pending cash slot; a handheld's bill none.
        const bool ventas = run.imprime == &ImprimeTicketSoloPago;
        auto p = cuenta(ventas ? Llamador::Ventas : Llamador::Otro);
        const Status st = run.imprime(p);
        GanchoTrasNumerar() = {};
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_TRUE(reservada);
        const QString marca
            = QStringLiteral("%1/Pendiente/4/%2").arg(n).arg(ventas ? efectivo() : 0);
        EXPECT_EQ(estado("N_Tiquet, Edo, Camarero, Fp0"),
            QStringList({ marca, marca, QStringLiteral("0/Abierta/7/0") }));
        const auto t = trabajos();
        ASSERT_EQ(t.size(), antes + 1);
        EXPECT_TRUE(t.last().contains("Vino"));
        EXPECT_FALSE(t.last().contains("Cafe"));
    }
}

// A statement refused inside the numbering stops the ticket with the notice naming the table;
// nothing moved and nothing was sent.
TEST_P(PreticketSoloPagoTest, AFailingNumberingChangesNothingSoloPago)
{
    rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
    const int n = contador();
    const QStringList antes = estado();
    auto p = cuenta();
    ASSERT_FALSE(ImprimeTicketSoloPago(p).ok());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(
        avisos.last().contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa T: ")))
        << avisos.last().toStdString();
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("marca rechazada")));
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(trabajos().isEmpty());
}

// Without a printer string the table is numbered and nothing is sent; a table without lines
// takes no number and prints nothing.
TEST_P(PreticketSoloPagoTest, NoPrinterOrNoLinesSoloPago)
{
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
    const int n = contador();
    auto p = cuenta();
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    EXPECT_EQ(contador(), n + 1);
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(n);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));
    EXPECT_TRUE(trabajos().isEmpty());

    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets'"));
    p = cuenta();
    p.cCodMesa = QStringLiteral("vacia");
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_TRUE(trabajos().isEmpty());
}

// A printer that does not open: its notice, then the retry question until it is declined;
// the table stays numbered and the print file stays where it was written.
TEST_P(PreticketSoloPagoTest, ARefusedRetryKeepsTheNumberAndTheFileSoloPago)
{
    RawPrinter::shared().configure({});
    const QDir tmp = QDir::temp();
    const auto ficheros
        = [&] { return tmp.entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files); };
    const QStringList antes = ficheros();
    const int n = contador();
    auto p = cuenta();
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    EXPECT_FALSE(p.enviado);
    const QString todos = avisos.join(u'|');
    EXPECT_TRUE(todos.contains(QStringLiteral("Impresora no disponible...")))
        << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Impresora no preparada desea reintentar...")))
        << todos.toStdString();
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(n);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));
    QStringList nuevos = ficheros();
    for (const QString &f : antes)
        nuevos.removeAll(f);
    ASSERT_EQ(nuevos.size(), 1);
    QFile::remove(tmp.filePath(nuevos[0]));
}

// The sales screen's no-print toggle stops the paged send only, and leaves its print file; on
// a roll the ticket goes out whatever the toggle says.
TEST_P(PreticketSoloPagoTest, TheNoPrintToggleStopsOnlyThePagedSendSoloPago)
{
    const QDir tmp = QDir::temp();
    const auto ficheros
        = [&] { return tmp.entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files); };
    const QStringList antes = ficheros();
    for (int lineas : { 60, 0 }) {
        SCOPED_TRACE(lineas);
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = %1 WHERE IdCodigoImpresora = 1")
                .arg(lineas));
        auto p = cuenta();
        p.venta.noImpresion = true;
        ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
        EXPECT_EQ(p.enviado, lineas == 0);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
    EXPECT_EQ(trabajos().size(), 1);
    QStringList nuevos = ficheros();
    for (const QString &f : antes)
        nuevos.removeAll(f);
    ASSERT_EQ(nuevos.size(), 1);
    QFile::remove(tmp.filePath(nuevos[0]));
}

// An invitation at cost with prices net of VAT, printed from outside the sales screen: the
// lines take their products' cost for good and slot 0 the whole at cost less the club
// discount, in one write; the invitation method stays on the lines.
TEST_P(PreticketSoloPagoTest, AnInvitationAtCostRepricesTheLinesSoloPago)
{
    Param.lInviCoste = QStringLiteral("1");
    const int invitacion = test::costesInvitacion(db());
    ASSERT_GT(invitacion, 0);
    sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1, Imp0 = 1 WHERE Mesa = 'T'")
            .arg(invitacion));
    auto p = cuenta(Llamador::Otro);
    ASSERT_TRUE(ImprimeTicketSoloPago(p).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // 3,10 + 2,20 at cost, less the club discount of 2,50.
    EXPECT_EQ(estado("CAST(ROUND(Importe * 100) AS INTEGER), CAST(ROUND(Imp0 * 100) AS "
                     "INTEGER), Fp0, Edo"),
        QStringList({ QStringLiteral("310/280/%1/Pendiente").arg(invitacion),
            QStringLiteral("220/280/%1/Pendiente").arg(invitacion) }));
}

KUZ_INSTANTIATE_DB_TEST(PreticketSoloPagoTest);

} // namespace
