// The day's cash-count ticket and the spa vouchers on the demo site's receipt printer, read
// back byte for byte from its spool folder.
#include "printing/TicketsDia.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include <initializer_list>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::lineas;
using kuz::test::operator""_b;

namespace {

// Text in the receipt printer's code page (CP850 here): "€" has no byte in it and is "EUR",
// written over the blanks after it but one.
QByteArray pagina(const char *utf8)
{
    // With enough blanks after it the euro sign keeps the column: followed by seven blanks it
    // takes eight places, and so does "EUR" with five. With just two blanks, as in "Billete 50 €
    // :", one must remain, so the line grows by one character.
    return printing::TrabajoTexto().texto(QString::fromUtf8(utf8));
}

// Runs the print functions against the demo site and reads the resulting jobs from the spool
// folders. The clock, the folder for print files and the ticket destination are set up here so
// that expected tickets can be written out as fixed bytes.
class TicketsDia : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        // Print files of this test only, so that what is left behind can be seen.
        tmpAnterior = qgetenv("TMPDIR");
        // The folder is created before TMPDIR points to it, since print files need it to exist.
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", carpeta.filePath(QStringLiteral("tmp")).toUtf8());
        // Fixes the heading of the expected tickets: 19/12/2026 and 06:07:08.
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(6, 7, 8)));
        // The demo's count is dated by the database's own day, which is not the terminal's
        // around midnight: the tests ask for the day the row holds.
        diaCuadre = db().scalar(QStringLiteral("SELECT MAX(Fecha) FROM CUADRE_DIA"))->toDate();
        d.dptoVentas = 1;
        // Shows up in the vouchers as "Pers: 4".
        d.comensales = QStringLiteral("4");
    }
    void TearDown() override
    {
        // The clock and the loaded profile belong to the whole process and would otherwise carry
        // over into the next test.
        Clock::reset();
        printing::ReiniciaPerfilImpresora();
        qputenv("TMPDIR", tmpAnterior);
        SitioDemoImpresion::TearDown();
    }

    // Jobs pile up during a test, so a second print adds to the list instead of replacing it.
    QList<QByteArray> tickets() const
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    // Print files still in the test's own folder. An empty list after printing means that the file
    // was removed once sent.
    QStringList sueltos() const
    {
        return QDir(carpeta.filePath(QStringLiteral("tmp"))).entryList(QDir::Files);
    }

    // Passed to the print calls; tests flip its switches to redirect or suppress the output.
    printing::DestinoTicket d;
    QByteArray tmpAnterior;
    QDate diaCuadre;
};

// Each cash-count line after its leading blank.
QByteArray cuadre(
    std::initializer_list<const char *> monedas, const char *total, const char *fechaHotel)
{
    // The rules around the heading are 33 wide and those around the total 32, so they cannot share
    // one constant.
    const QByteArray r33 = "  " + QByteArray(33, '_');
    const QByteArray r32 = "  " + QByteArray(32, '_');
    // Four heading lines, fifteen denominations and four closing lines make up the 23 lines of a
    // ticket.
    QByteArray out = lineas({ "  Fecha: 19/12/2026 Hora: 06:07:08", r33,
        pagina("        * Ticket Cuadre Día *      "), r33 });
    for (const char *m : monedas)
        out += pagina(m) + "\r\n";
    out += lineas({ r32, pagina("  TOTAL €       : ") + total, r32,
        QByteArray("  Fecha Hotel: ") + fechaHotel });
    return out;
}

TEST_P(TicketsDia, CashCountPrintsItsTwentyThreeLinesInThePrintersCodePage)
{
    // The totals deliberately differ from the counts: the coins and notes of the first row add up
    // to 43.06, its Total is 87.5. The ticket must print the stored Total, not a sum. The NULL in
    // Moneda3 must print as nothing, while a 0 prints as "0".
    sql(QStringLiteral(
        "INSERT INTO CUADRE_DIA (FK_DPTO, Fecha, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5, "
        "Moneda6, Moneda7, Moneda8, Moneda9, Moneda10, Moneda11, Moneda12, Moneda13, Moneda14, "
        "Moneda15, Total) VALUES "
        "(1, '2026-12-18', 0, 3, NULL, 1, 2, 1, 12, 5, 2, 1, 0, 0, 0, 0, 0, 87.5),"
        "(1, '2026-12-17', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 4, 2, 4300.25)"));
    ASSERT_TRUE(printing::ImprimeCuadreDia(QDate(2026, 12, 18), 1, d).ok());
    ASSERT_TRUE(printing::ImprimeCuadreDia(QDate(2026, 12, 17), 1, d).ok());
    const auto t = tickets();
    ASSERT_EQ(t.size(), 2);
    // The heading shows the clock's date, 19/12/2026, while "Fecha Hotel" shows the day that was
    // asked for.
    EXPECT_EQ(t[0],
        cuadre({ "  Moneda 1 cent : 0", "  Moneda 2 cent : 3", "  Moneda 5 cent : ",
                   "  Moneda 10 cent: 1", "  Moneda 20 cent: 2", "  Moneda 50 cent: 1",
                   "  Moneda 1 €    : 12", "  Moneda 2 €    : 5", "  Billete 5 €   : 2",
                   "  Billete 10 €  : 1", "  Billete 20 €  : 0", "  Billete 50 €  : 0",
                   "  Billete 100 € : 0", "  Billete 200 € : 0", "  Billete 500 € : 0" },
            "87,50", "18/12/2026"));
    // The accent in the printer's code page, the euro sign it lacks as "EUR"; no thousands
    // separator.
    EXPECT_TRUE(t[0].contains("  TOTAL EUR     : 87,50\r\n"_b));
    // Split because the "a" after \xa1 is a hex digit and would be taken into the escape.
    EXPECT_TRUE(t[0].contains("Cuadre D\xa1"
                              "a"_b));
    EXPECT_TRUE(t[1].contains(pagina("  TOTAL €       : 4300,25\r\n")));
    EXPECT_TRUE(t[1].contains(pagina("  Billete 500 € : 2\r\n")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(sueltos().isEmpty());
}

TEST_P(TicketsDia, CashCountOfTheDemoAndOfADayNotCounted)
{
    ASSERT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
    ASSERT_TRUE(printing::ImprimeCuadreDia(QDate(2026, 1, 1), 1, d).ok());
    const auto t = tickets();
    ASSERT_EQ(t.size(), 2);
    // Agrees with the 4 + 15 + 4 lines that cuadre() builds.
    EXPECT_EQ(t[0].count("\r\n"), 23);
    EXPECT_TRUE(t[0].contains(pagina("  TOTAL €       : 87,50\r\n")));
    EXPECT_TRUE(t[0].contains(pagina("  Billete 50 €  : 1\r\n")));
    // No row: the empty ticket is sent all the same.
    EXPECT_TRUE(t[1].isEmpty());
}

// With the table gone the read fails: the caller gets an error, the user one warning, and neither
// a job nor a print file remains.
TEST_P(TicketsDia, CashCountThatCannotBeReadSendsNothing)
{
    sql(QStringLiteral("DROP TABLE CUADRE_DIA"));
    EXPECT_FALSE(printing::ImprimeCuadreDia(QDate(2026, 12, 18), 1, d).ok());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_TRUE(sueltos().isEmpty());
    ASSERT_EQ(avisos.size(), 1);
    // Only the start is compared; the detail after the colon is left open.
    EXPECT_TRUE(avisos[0].startsWith(
        QStringLiteral("Error de impresión: No se ha podido imprimir el cuadre del día: ")))
        << avisos[0].toStdString();
}

// Neither case is an error. Under the toggle the ticket is still written to a file, which stays in
// the folder because nothing sends it.
TEST_P(TicketsDia, CashCountUnderTheNoPrintingToggleOrWithoutPrinterIsOnlyWritten)
{
    d.noImpresion = true;
    ASSERT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(sueltos().size(), 1);

    d.noImpresion = false;
    // The toggle is off again here, so the missing printer name alone keeps the job from being
    // sent.
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    ASSERT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
    EXPECT_TRUE(tickets().isEmpty());
}

TEST_P(TicketsDia, CashCountGoesToTheSecondPrinterOfAChargeAskingForIt)
{
    // This switch alone moves the cash count to the second printer; the vouchers answer to
    // segundaImpresoraVentas.
    d.segundaImpresoraCobro = true;
    ASSERT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Sala"))).size(), 1);
}

// A printer that does not take the ticket asks to retry; given up, nothing is left behind.
TEST_P(TicketsDia, CashCountOnAnUnreachablePrinterAsksToRetry)
{
    // With no printers configured the job has nowhere to go. The call still returns ok: giving up
    // after the question is the user's choice and not a failure for the caller.
    RawPrinter::shared().configure({});
    ASSERT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
    EXPECT_TRUE(avisos.join(u'|').contains(
        QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...")))
        << avisos.join(u'|').toStdString();
    EXPECT_TRUE(sueltos().isEmpty());
}

// Lines of the demo's table 3 with their appointment columns.
struct LineaSpa
{
    int secuencia;
    const char *desc; // nullptr: the product's own
    // QVariant lets a case pass NULL through a default-constructed value, here and in the two
    // fields below.
    QVariant unidades;
    QVariant fecha;
    QVariant hora;
    int noImprimir = 0;
    int impreso = 0;
};

class ServiciosSpa : public TicketsDia
{
protected:
    // Replaces the open lines of table 3, so a test can call it again for a fresh set. A line's
    // ticket number is 40 plus its sequence, so the first line has ticket 41.
    void lineasSpa(std::initializer_list<LineaSpa> ls)
    {
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '3'"));
        for (const LineaSpa &l : ls) {
            // Fecha and Hora are the same for all lines; the appointment goes into FechaServicio
            // and HoraServicio, the last two values bound.
            const auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                    "Categoria, Codigo, \"Desc\", N_Tiquet, Camarero, Orden, Unidades, Importe, "
                    "Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, nMesaOrden, NoImprimir, lImpreso, "
                    "FechaServicio, HoraServicio) VALUES (1, '3', ?, 4, 1, 101, ?, ?, 2, 1, ?, "
                    "8.5, ?, ?, 'Abierta', '1', 'EUR', 'N', 3, ?, ?, ?, ?)"),
                { l.secuencia, l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(),
                    40 + l.secuencia, l.unidades, QDate(2026, 12, 19), QTime(10, 0), l.noImprimir,
                    l.impreso, l.fecha, l.hora });
            // ASSERT only leaves this helper, which is why it returns void; the calling test goes
            // on.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }
    // A voucher of the demo restaurant, department 1, four covers, printed at 06:07:08.
    static QByteArray vale(
        int ticket, const QByteArray &linea7, const char *fecha, const char *hora)
    {
        const QByteArray raya = "  " + QByteArray(38, '_');
        // The size code opens before the date and closes after the time, so both lines print
        // large. The bytes are those of the template Chr(27) + "!" + Chr(~) filled with 33 and
        // then with 1. The _b suffix keeps the NUL that ends the cut code.
        return lineas({ " Ticket : " + QByteArray::number(ticket), " Restaurante Demo KUZ",
            " Departamento : Restaurante", " ", " Pers: 4     Hora: 06:07:08", raya, linea7, " ",
            " ", "   \x1b!!DIA  SERVEI : "_b + fecha, "   HORA  SERVEI : "_b + hora + "\x1b!\x01"_b,
            " ", " ", " ", " ", raya, "\x1dV\x42\x00"_b });
    }
    QByteArray oem(const char *utf8) const
    {
        // Uses the page of the printer loaded last. The result ends in a NUL, which therefore
        // stands before the line break in a voucher's seventh line.
        return printing::TrabajoTexto(printing::CodigoPaginaCargada()).oem(QString::fromUtf8(utf8));
    }
};

TEST_P(ServiciosSpa, OneVoucherPerAppointmentInSequenceWithTheFirstLinesTicket)
{
    lineasSpa({
        { 1, "Café", 1, QVariant(), QVariant() }, // no appointment
        { 2, "Masaje relajación", 2.4, QDate(2026, 12, 20), QTime(9, 5) },
        { 3, "Circuito termal", 1, QDate(2026, 12, 20), QTime(11, 0), 1 }, // not to print
        { 4, "Sauna", 1, QDate(2026, 12, 20), QTime(12, 0), 0, 1 }, // sent to the kitchen
        { 5, nullptr, 1, QDate(2026, 12, 21), QTime(14, 30) },
    });
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    const auto t = tickets();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0], vale(41, oem("  2 Masaje relajación               "), "20/12/2026", "9:05"));
    EXPECT_EQ(t[1], vale(41, oem("  1 Ensalada mixta                  "), "21/12/2026", "14:30"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(sueltos().isEmpty());

    // Nothing was marked: they print again.
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    // Two more jobs on top of the first two.
    EXPECT_EQ(tickets().size(), 4);
}

TEST_P(ServiciosSpa, NullTimeAndUnitsLongTextsAndNoAppointments)
{
    lineasSpa({
        { 1, "Tratamiento facial con mascarilla de arcilla", 1000, QDate(2026, 12, 20),
            QVariant() },
        { 2, "Peeling", QVariant(), QDate(2026, 12, 20), QTime(16, 45) },
    });
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    const auto t = tickets();
    ASSERT_EQ(t.size(), 2);
    // Units fill three places and the description 32, both cut to fit: 1000 becomes "100" and the
    // text ends at "mascarill". A NULL time leaves the field empty.
    EXPECT_EQ(t[0], vale(41, oem("100 Tratamiento facial con mascarill"), "20/12/2026", ""));
    // NULL units print as 0 and the voucher still goes out.
    EXPECT_EQ(t[1], vale(41, oem("  0 Peeling                         "), "20/12/2026", "16:45"));

    lineasSpa({ { 1, "Café", 1, QVariant(), QVariant() } });
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    // A table with no lines behaves like one with no appointments: success and no job, so the
    // count below stays at 2.
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("99"), d).ok());
    EXPECT_EQ(tickets().size(), 2);
}

TEST_P(ServiciosSpa, TheSecondPrinterToggleAndTheNoPrintingToggle)
{
    lineasSpa({ { 1, "Sauna", 1, QDate(2026, 12, 20), QTime(12, 0) } });
    // Set together with the destination's own switch to send the vouchers to the second printer.
    Param.lDpto2Impresoras = 1;
    d.segundaImpresoraVentas = true;
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Sala"))).size(), 1);

    // Turned off so that the first printer would be the target again, which makes its empty queue
    // below meaningful.
    d.segundaImpresoraVentas = false;
    d.noImpresion = true;
    ASSERT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    EXPECT_TRUE(tickets().isEmpty());
}

TEST_P(ServiciosSpa, AFailedReadEndsTheRun)
{
    // The lines themselves can still be read; it is another table the voucher needs that is
    // missing, and the run has to stop before sending anything.
    sql(QStringLiteral("DROP TABLE Configuracion"));
    lineasSpa({ { 1, "Sauna", 1, QDate(2026, 12, 20), QTime(12, 0) } });
    EXPECT_FALSE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_TRUE(sueltos().isEmpty());
}

// The day's tickets go out in the printer's code page (CP850 here), their size and cut codes
// as bytes: the cash count's heading, a voucher's department and its service date line.
TEST_P(ServiciosSpa, PrintCodePageOfTheDayTickets)
{
    sql(QStringLiteral("UPDATE Departamentos SET Descripcion = 'Peluquería' "
                       "WHERE IdDepartamento = 1"));
    lineasSpa({ { 1, "Masaje relajación", 1, QDate(2026, 12, 20), QTime(9, 5) } });
    const auto cuadre = [&] {
        // EXPECT and not ASSERT, because a lambda that returns a value cannot use the bare return
        // inside ASSERT.
        EXPECT_TRUE(printing::ImprimeCuadreDia(diaCuadre, 1, d).ok());
        const auto t = tickets();
        // Takes the last job as the one just printed, since earlier cases have left theirs in the
        // queue.
        return t.isEmpty() ? QByteArray() : t.back();
    };
    const auto vale = [&] {
        EXPECT_TRUE(printing::ImprimeServiciosSpa(1, QStringLiteral("3"), d).ok());
        const auto t = tickets();
        return t.isEmpty() ? QByteArray() : t.back();
    };
    struct Caso
    {
        const char *nombre;
        // Called inside the loop, so each case prints a ticket of its own.
        std::function<QByteArray()> job;
        QByteArray linea;
    };
    const Caso casos[] = {
        { "the cash count's heading", cuadre,
            "        * Ticket Cuadre D\xa1"
            "a *      "_b },
        { "the cash count's euro, which CP850 lacks", cuadre, "  Billete 50 EUR : 1"_b },
        { "a voucher's department", vale,
            " Departamento : Peluquer\xa1"
            "a"_b },
        { "a voucher's description", vale, "  1 Masaje relajaci\xa2n               "_b + '\0' },
        { "a voucher's date after its size code", vale, "   \x1b!!DIA  SERVEI : 20/12/2026"_b },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Splitting at the line feed leaves the carriage return on each piece. Looking for the
        // text plus '\r' therefore matches a whole line and not a part of one.
        const QList<QByteArray> lineas = c.job().split('\n');
        EXPECT_TRUE(lineas.contains(c.linea + '\r')) << c.linea.toHex(' ').toStdString() << "\nin\n"
                                                     << lineas.join('\n').toHex(' ').toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(TicketsDia);
// The derived fixture is a test suite of its own, so it needs its own instantiation for its tests
// to run.
KUZ_INSTANTIATE_DB_TEST(ServiciosSpa);

} // namespace
