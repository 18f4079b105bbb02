// The compact bill: numbered once before it is written (whatever another terminal does), its
// header by the switches, its grouped lines and running totals, its end, copies and send.
#include "printing/bill/PreticketComprimido.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

// The rule is built from raw OEM bytes, where C4 is the horizontal box-drawing stroke, because the
// tests compare the job's bytes and not decoded text. It frames the column headings and closes
// several blocks.
const QByteArray kRegla35(35, '\xC4');

// Runs the whole print, ImprimePreTicket, against the demo database and a print queue kept in a
// folder. The run reads process globals (Param, nAlbaran, nTiquetActual, lEsAlbaran) as well as
// the bill it is given, so a test that sets one must not rely on what the test before it left
// there.
class PreticketComprimidoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to look
        // for it before it sets up the rest.
        if (IsSkipped())
            return;
        // The clock is frozen because the date line is compared as text: this moment must print as
        // "19-12-2026 / 21:30".
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(21, 30)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        // Switches start from a plain ticket: no pre-invoice mode, no delivery note and numbers
        // handed out. Each test turns on just what it is about.
        Param.lTicketComp = QStringLiteral("1");
        Param.PreFactura = QStringLiteral("0");
        Param.lNoAsignaAlbaranPreticket = 0;
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        // Both numbers outlive a print inside the process, and other tests here leave values in
        // them, so each test starts from 0.
        nAlbaran = 0;
        nTiquetActual = 0;
    }
    void TearDown() override
    {
        // The clock is process-wide too. Left frozen, it would give its date to whatever runs
        // next.
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }
    // Builds a new bill on each call. Results such as the number, the totals and the job are
    // stored in the object, so a second print needs a second one, and a number it then shows must
    // have come from the table itself.
    PreticketComprimido cuenta(const char *mesa = "3")
    {
        PreticketComprimido p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        // Raised here so that a test can see the run take it down, which it does even when nothing
        // is printed.
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        // The sales screen as caller changes the payment block and stores a payment slot; the
        // neutral caller keeps both out of the tests that don't ask for them.
        p.llamador = Llamador::Otro;
        return p;
    }
    QList<QByteArray> trabajos()
    {
        // Jobs are read from the folder named after the printer, so one sent to another printer
        // would not show up here.
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    // The counter holds the next number to give. A test reads it before the print: if it says 812,
    // the fresh table must get 812 and the counter must then say 813.
    int contador(const char *columna = "Tiquet") { return test::contadorDpto(db(), 1, columna); }
    // Gives one text per line of the table, its columns joined by a slash: "812/0/Pendiente/4" is
    // ticket 812, no delivery note, pending, waiter 4. Comparing the whole list also catches a
    // print that marks just some of the lines.
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(
            db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Albaran, Edo, Camarero");
    }
    // The job's lines without their CR LF.
    static QList<QByteArray> lineasDe(const QByteArray &job)
    {
        // A job that ends in CR LF yields one more, empty piece at the end. Callers that count
        // from the end have to allow for it.
        QList<QByteArray> out = job.split('\n');
        for (QByteArray &l : out)
            if (l.endsWith('\r'))
                l.chop(1);
        return out;
    }
};

// A fresh table takes one number, marked pending with the waiter on every line; the bill goes
// to the department's ticket printer with that number, its covers line, the column headings
// between two 35-column rules and one 35-column line per grouped product. Printed again it
// keeps its number and no counter moves; the tax-number flag is down after each print.
TEST_P(PreticketComprimidoTest, ATableIsNumberedOnceAndPrintedEachTime)
{
    // Read before the print, since the run moves it.
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(p.nTiquetPreticket, n);
    EXPECT_EQ(nTiquetActual, n);
    EXPECT_EQ(contador(), n + 1);
    // Table 3 of the demo data has five lines, and all of them must carry the same mark.
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    // The number is set to the right in seven columns and two spaces follow it, so 812 prints as
    // four spaces and 812 after "Ticket: ".
    const QByteArray numero = "Ticket: " + QByteArray::number(n).rightJustified(7, ' ') + "  ";
    // Finds the document line by its full text and checks the rest by distance from it, so the
    // length of the header block above does not matter here.
    const qsizetype i = ls.indexOf(numero);
    ASSERT_GE(i, 0) << t[0].toStdString();
    EXPECT_EQ(ls.value(i + 1), "19-12-2026 / 21:30");
    EXPECT_EQ(ls.value(i + 2), "Pax   :   4  Mesa    :    3");
    EXPECT_EQ(ls.value(i + 3), kRegla35);
    EXPECT_EQ(ls.value(i + 4), test::oem("Uni Descripción           ") + "      Eur");
    EXPECT_EQ(ls.value(i + 5), kRegla35);
    // Every product line is 35 columns and its amount ends the line.
    int productos = 0;
    // Starts after the rule under the headings and stops at the next rule, which opens the totals.
    // The product count advances together with the position.
    for (qsizetype k = i + 6; k < ls.size() && ls[k] != kRegla35; ++k, ++productos) {
        QByteArray l = ls[k];
        // A product line carries a closing NUL before its CR LF. It is taken off first, or the
        // width would come out as 36.
        ASSERT_TRUE(l.endsWith('\0')) << l.toStdString();
        l.chop(1);
        EXPECT_EQ(l.size(), 35) << l.toStdString();
        EXPECT_TRUE(QChar::fromLatin1(l.back()).isDigit()) << l.toStdString();
    }
    // Every grouped product has to appear: with these switches and this data none is hidden.
    EXPECT_EQ(productos, int(p.lineas.agrupadas.size()));
    EXPECT_FALSE(p.TotalLineas.isZero());

    // The bill is rebuilt without a number, so finding n again proves that it was read back from
    // the table's lines.
    p = cuenta();
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(p.nTiquetPreticket, n);
    t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(lineasDe(t[1]).contains(numero));
}

// The table by the numbering switches: the number it carries and the counters that moved.
TEST_P(PreticketComprimidoTest, NumberingBySwitchesAndTheTablesNumber)
{
    // One row gives the switches and the numbers the table already has, then what must come out.
    // In "ticket, numbered" the table brings 812: it keeps 812, both counters stand still and
    // nTiquetActual goes from 99 to 812.
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        bool esAlbaran;
        int tiquetMesa, albaranMesa;
        // Has an effect in pre-invoice mode only. The second row sets it with PreFactura at "0"
        // and a number is still taken.
        int noAsigna;
        // What the table and the run end with: -1 the counter's value before the run.
        int tiquet, albaran;
        // How far each counter moves. At most one of the two moves, and by one: the ticket counter
        // or the delivery-note counter.
        int tiquetsTomados, albaranesTomados;
        // The process globals after the run, where -1 again means the counter's earlier value. An
        // expected 55 or 99 means that the run left that global alone.
        int nTiquetActualFin, nAlbaranFin;
    };
    const Caso casos[] = {
        { "ticket, fresh", "0", false, 0, 0, 0, -1, 0, 1, 0, -1, 55 },
        { "ticket, fresh, the no-number switch only counts in pre-invoice mode", "0", true, 0, 0, 1,
            -1, 0, 1, 0, -1, 55 },
        { "ticket, numbered", "0", false, 812, 0, 0, 812, 0, 0, 0, 812, 55 },
        { "pre-invoice ticket, fresh", "1", false, 0, 0, 0, -1, 0, 1, 0, -1, 0 },
        { "pre-invoice ticket, fresh, no number", "1", false, 0, 0, 1, 0, 0, 0, 0, 0, 0 },
        { "pre-invoice ticket, numbered, no number", "1", false, 812, 0, 1, 812, 0, 0, 0, 812, 0 },
        { "delivery note, fresh", "1", true, 0, 0, 0, 0, -1, 0, 1, 0, -1 },
        { "delivery note, fresh, no number", "1", true, 0, 0, 1, 0, 0, 0, 0, 0, 0 },
        { "delivery note, numbered", "1", true, 0, 33, 1, 0, 33, 0, 0, 99, 33 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All the rows share one database, and the row before left the table numbered and pending.
        // Its numbers and state are put back for all its lines before each run.
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = %1, Albaran = %2, Edo = "
                           "'Abierta' WHERE Departamento = 1 AND Mesa = '3'")
                .arg(c.tiquetMesa)
                .arg(c.albaranMesa));
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        lEsAlbaran = c.esAlbaran;
        Param.lNoAsignaAlbaranPreticket = quint8(c.noAsigna);
        // 55 and 99 are markers that no expected new number uses. They tell a global left alone
        // apart from one set to 0: a plain ticket leaves nAlbaran at 55, while a pre-invoice
        // ticket clears it.
        nAlbaran = 55;
        nTiquetActual = 99;
        // Read again on each turn, because earlier rows have moved the counters.
        const int tiquets = contador(), albaranes = contador("Albaran");
        auto p = cuenta();
        // Numbering and marking still take place without printing, so the rows can be run without
        // filling the queue. The check after the loop relies on this.
        p.venta.noImpresion = true;
        ASSERT_TRUE(ImprimePreTicket(p).ok());
        // Turns the -1 of the row into the number that was next before this run.
        const int tiquet = c.tiquet == -1 ? tiquets : c.tiquet;
        const int albaran = c.albaran == -1 ? albaranes : c.albaran;
        EXPECT_EQ(
            estado(), QStringList(5, QStringLiteral("%1/%2/Pendiente/4").arg(tiquet).arg(albaran)));
        EXPECT_EQ(contador() - tiquets, c.tiquetsTomados);
        EXPECT_EQ(contador("Albaran") - albaranes, c.albaranesTomados);
        EXPECT_EQ(p.nTiquetPreticket, tiquet);
        EXPECT_EQ(nTiquetActual, c.nTiquetActualFin == -1 ? tiquets : c.nTiquetActualFin);
        EXPECT_EQ(nAlbaran, c.nAlbaranFin == -1 ? albaranes : c.nAlbaranFin);
    }
    // The no-printing toggle: pending and numbered, and no job anywhere.
    EXPECT_TRUE(trabajos().isEmpty());
}

// A delivery-note number an earlier close left in the process never lands on a ticket's
// lines: the mark writes the ticket with no delivery note.
TEST_P(PreticketComprimidoTest, AnEarlierDeliveryNoteNumberStaysOffTheTable)
{
    // Stands for a number left by an earlier close. The table's lines must read "n/0/...", and the
    // global itself must keep its 4711.
    nAlbaran = 4711;
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_EQ(nAlbaran, 4711);
    for (const QString &l : estado())
        EXPECT_TRUE(l.startsWith(QStringLiteral("%1/0/").arg(p.nTiquetPreticket)))
            << l.toStdString();
}

// Another terminal numbers the fresh table and holds its lines while this one prints: the
// print waits, keeps the other's number, prints it, and the counter moved once.
TEST_P(PreticketComprimidoTest, TwoTerminalsPrintingOneFreshTableShareOneNumber)
{
    // The one value both terminals should end up with. If each took a number of its own, the
    // counter would finish at n + 2.
    const int n = contador();
    QString fallo;
    int suyo = -1;
    // The other thread writes suyo and fallo, so both must outlive it and are not read until it
    // has been joined.
    std::thread otra = test::numeraDesdeOtroTerminal(database(), QStringLiteral("3"), suyo, fallo);
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    // The join comes before the first ASSERT. A failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the whole process.
    otra.join();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    // The other terminal drew the number, and this print had to read the table again after the
    // wait to find it: a fresh table seen earlier would have led to a second number.
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(p.nTiquetPreticket, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    // The paper must agree with the table. A job with any other number would be a bill that no
    // line carries.
    EXPECT_TRUE(t[0].contains("Ticket: " + QByteArray::number(n).rightJustified(7, ' ')));
}

// A printer without a profile, or a department without a printer: the loader's notice, nothing
// numbered, marked or sent. A table without lines changes nothing and prints nothing.
TEST_P(PreticketComprimidoTest, NoProfileNoPrinterOrNoLinesLeaveTheTableAsItIs)
{
    const int n = contador();
    // The lines as they stand before any run. The state is compared with this and not with fixed
    // text, because all that matters is that it does not change.
    const QStringList antes = estado();
    // The first name has no profile and the empty one means that the department has no printer.
    // Both must end in the same notice.
    for (const char *impresora : { "Sin Perfil", "" }) {
        SCOPED_TRACE(impresora);
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '%1' WHERE IdDepartamento = 1")
                .arg(QLatin1String(impresora)));
        avisos.clear();
        auto p = cuenta();
        // The run reports success although nothing was printed: a printer that is not defined is
        // told through the notice and not through the Status.
        ASSERT_TRUE(ImprimePreTicket(p).ok());
        // Exactly one notice is asserted before the first is read, so an empty list stops the test
        // here.
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("no está definida...")))
            << avisos[0].toStdString();
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), antes);
    }
    // Puts the printer back so that the last run can only stop for want of lines. From here on no
    // notice is expected at all.
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets'"));
    avisos.clear();
    auto p = cuenta("no-existe");
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // The flag goes down on this path as well, although no bill was written.
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n);
    EXPECT_TRUE(trabajos().isEmpty());
}

// A printer that refuses the job: the retry question; declined, the table stays numbered and
// pending, no job exists and no print file is left behind.
TEST_P(PreticketComprimidoTest, ARefusedRetryLeavesTheTableNumberedAndNoJob)
{
    // With an empty configuration the shared raw printer refuses the job, which brings up the
    // retry question.
    RawPrinter::shared().configure({});
    const QDir tmp = QDir::temp();
    // Print files are compared before and after, and not with an empty list, because the temporary
    // folder is shared and may hold such files already.
    const auto ficheros
        = [&] { return tmp.entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files); };
    const QStringList antes = ficheros();
    const int n = contador();
    auto p = cuenta();
    // Declining the retry is not an error for the caller: the Status is still good.
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_TRUE(
        avisos.join(u'|').contains(QStringLiteral("Impresora no preparada desea reintentar...")))
        << avisos.join(u'|').toStdString();
    // Numbering is finished before the job is sent and is not undone by a refusal. The next print
    // of the table will find n on its lines and use it again.
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));
    EXPECT_EQ(ficheros(), antes);
}

// A statement refused inside the numbering stops the run with the notice naming the table;
// nothing moved and nothing was sent.
TEST_P(PreticketComprimidoTest, AFailingStatementStopsTheRunWithANotice)
{
    // Makes the database refuse the update that marks the lines, with a text of its own that can
    // be looked for in the notice.
    rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
    const int n = contador();
    const QStringList antes = estado();
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    ASSERT_FALSE(st.ok());
    // Asserted and not just expected, since last() needs a list with something in it.
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(
        avisos.last().contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa 3: ")))
        << avisos.last().toStdString();
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("marca rechazada")));
    // The counter and the lines stand or fall together. A counter that moved while the lines
    // stayed unmarked would leave a gap in the ticket numbers.
    EXPECT_EQ(contador(), n);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(trabajos().isEmpty());
}

// A TEST_P suite runs nothing until it is instantiated with its parameters, and each fixture needs
// its own instantiation.
KUZ_INSTANTIATE_DB_TEST(PreticketComprimidoTest);

// The bill of table 3 as the run leaves it after the numbering, for one section.
class SeccionComprimidoTest : public PreticketComprimidoTest
{
protected:
    // Skips the numbering and fills in by hand what it would have left, so one section can be
    // written alone. The printed data differ from the stored ones on purpose: the lines are read
    // from table 3, but the bill says table 7 and 2 covers, which shows that a section prints the
    // bill's own fields.
    PreticketComprimido seccion()
    {
        auto p = cuenta();
        p.cCodMesa = QStringLiteral("7");
        p.comensales = 2;
        p.nTiquetPreticket = 806;
        p.nAlbaran = 33;
        p.moneda = MonedaComprimido::Euros;
        // Says which lines to read: department 1, table 3, whatever table the bill names.
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = QStringLiteral("3");
        auto l = LeeLineasPreticket(db(), o);
        // An EXPECT is used because an ASSERT needs a function that returns void. The check after
        // it keeps a failed read from being dereferenced.
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        return p;
    }
};

// The document lines by the switches, first form that holds, and the column headings by the
// currency: what follows the header block.
TEST_P(SeccionComprimidoTest, HeaderFormsBySwitches)
{
    // Longer than the 15 characters that are printed. The accent falls inside the cut, so counting
    // UTF-8 bytes in place of characters would end the name one letter early.
    sql(QStringLiteral("UPDATE Personal SET Nombre = 'Bartolomé Esteban Murillo' WHERE "
                       "IdCodPersonal = 4"));
    const QByteArray fecha = "19-12-2026 / 21:30";
    const QByteArray pax = "Pax   :   2  Mesa    :    7";
    const QByteArray euros = test::oem("Uni Descripción           ") + "      Eur";
    struct Caso
    {
        const char *nombre;
        // Changes the bill, the switches or both for one case. It runs on a fresh bill after the
        // switches have been cleared.
        std::function<void(PreticketComprimido &)> ajusta;
        QList<QByteArray> lineas; // from the first document line to the rule under the heading
    };
    // Each case lists the document lines from the number down to the rule under the headings.
    // Fields have a fixed width and keep their left part: 12345678 prints as 1234567. In a
    // currency other than euros and pesetas there is no heading, so the two rules touch.
    const Caso casos[] = {
        { "ticket", [](PreticketComprimido &) {},
            { "Ticket:     806  ", fecha, pax, kRegla35, euros, kRegla35 } },
        { "one line", [](PreticketComprimido &) { Param.lWostrin = QStringLiteral("1"); },
            { "Ticket:     806  " + fecha, pax, kRegla35, euros, kRegla35 } },
        { "invoice on one line",
            [](PreticketComprimido &p) {
                // This switch joins the number and the date on one line. The next setting only
                // changes the word in front, from "Ticket" to "Factura".
                Param.lWostrin = QStringLiteral("1");
                p.staging = true;
            },
            { "Factura:     806  " + fecha, pax, kRegla35, euros, kRegla35 } },
        { "invoice", [](PreticketComprimido &p) { p.staging = true; },
            { "Factura:     806  ", fecha, pax, kRegla35, euros, kRegla35 } },
        { "delivery note in a close",
            [](PreticketComprimido &p) {
                // Inside a close the delivery note has no covers and table line; outside one it
                // keeps it, as the next case shows.
                p.staging = true;
                p.albaran = true;
            },
            { "Albaran   :        33", fecha, kRegla35, euros, kRegla35 } },
        { "delivery note", [](PreticketComprimido &p) { p.albaran = true; },
            { "Albaran   :        33", fecha, pax, kRegla35, euros, kRegla35 } },
        { "wide printer", [](PreticketComprimido &) { Param.lImpH5000 = QStringLiteral("1"); },
            { "     Tiquet    :       806", "     Mesa      :    7         " + fecha,
                "     Camarero  :    4       Pax  :    2", kRegla35,
                "     " + test::oem("Uni Descripción           ") + "          P/U    Eur.",
                kRegla35 } },
        { "waiter's name cut to 15",
            [](PreticketComprimido &) { Param.lImprimeNomCamareroTicket = QStringLiteral("1"); },
            { "Ticket:     806  Camarero: " + test::texto("Bartolomé Esteb"), fecha, pax, kRegla35,
                euros, kRegla35 } },
        { "eight digits print seven", [](PreticketComprimido &p) { p.nTiquetPreticket = 12345678; },
            { "Ticket: 1234567  ", fecha, pax, kRegla35, euros, kRegla35 } },
        { "pesetas", [](PreticketComprimido &p) { p.moneda = MonedaComprimido::Pesetas; },
            { "Ticket:     806  ", fecha, pax, kRegla35,
                test::oem("Uni Descripción                ") + "          P/U    Pts.",
                kRegla35 } },
        { "another currency", [](PreticketComprimido &p) { p.moneda = MonedaComprimido::Ninguna; },
            { "Ticket:     806  ", fecha, pax, kRegla35, kRegla35 } },
        { "a room's guest through the SQL link, wide",
            [](PreticketComprimido &p) {
                Param.lImpH5000 = QStringLiteral("1");
                lActivaConexionFrontSQL = true;
                // Room and guest are set on all the rows, so the result does not depend on which
                // row the header reads them from.
                for (QSqlRecord &f : p.lineas.filas) {
                    f.setValue(QStringLiteral("Habitacion"), QStringLiteral("101"));
                    f.setValue(QStringLiteral("Nom0"), QStringLiteral("Ana Pérez"));
                }
            },
            { "     Tiquet    :       806", "     Mesa      :    7         " + fecha,
                "     Camarero  :    4       Pax  :    2",
                "     " + test::oem("Hab: 101 - Ana Pérez"), kRegla35,
                "     " + test::oem("Uni Descripción           ") + "          P/U    Eur.",
                kRegla35 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases leave their switches on, so these are cleared before each one. The SQL link flag
        // is cleared apart, right after.
        test::apagaInterruptoresCabecera();
        lActivaConexionFrontSQL = false;
        auto p = seccion();
        c.ajusta(p);
        const Status st = EscribeCabeceraComprimido(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        const QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        // The job ends with CR LF: its last piece is empty.
        ASSERT_GT(ls.size(), c.lineas.size());
        // The comparison counts back from the end, since the header block above is not the subject
        // here. With 20 pieces and 6 expected lines it takes pieces 13 to 18 and leaves out the
        // empty piece 19. The size check before it keeps the start from going below 0.
        EXPECT_EQ(ls.mid(ls.size() - 1 - c.lineas.size(), c.lineas.size()), c.lineas);
    }
    // The last case turned the link on, and it is a process global that later tests read.
    lActivaConexionFrontSQL = false;
}

// One grouped line of the table and what the lines section makes of it.
struct LineaCaso
{
    const char *nombre;
    const char *desc;
    double unidades;
    const char *importe; // nullptr: Null
    QByteArray linea; // the converted text without its NUL; empty: no line
    // What this line alone adds to each. A price of 11.00 that holds 10 % VAT adds 10.00 to the
    // base and 11.00 to the total; with VAT on top both grow by the bare price.
    const char *base, *total;
};

// Turns a case into the grouped line that the lines section reads. A null amount sets sinPrecio,
// which is not the same as a price of 0.00: the first prints nothing, the second can print "0,00".
LineaAgrupada agrupada(const LineaCaso &c)
{
    LineaAgrupada l;
    l.desc = QString::fromLatin1(c.desc);
    l.categoria = 1;
    l.codigo = 1;
    l.sumaUnidades = c.unidades;
    l.sinPrecio = c.importe == nullptr;
    // The text has to be a valid amount, because the parsed result is dereferenced directly.
    l.importe = c.importe ? *Importe::fromText(QString::fromLatin1(c.importe)) : Importe();
    return l;
}

// The line forms of a table of one grouped line by currency, units and factor, with what the
// line adds to the base and the total.
TEST_P(SeccionComprimidoTest, OneLineByCurrencyUnitsAndFactor)
{
    // The euro line has three columns of units, a space, 21 of description and 10 of amount, 35 in
    // all. The wide form gives 25 to the description and the peseta form 32, both followed by
    // price and amount in 8 columns each.
    const QByteArray pan = QByteArray("Pan").leftJustified(21, ' ');
    struct Caso
    {
        LineaCaso l;
        MonedaComprimido moneda;
        // A factor above 1 means that prices hold the VAT (1.1 is 10 % inside). Below 1 it is the
        // rate to be added later, so at 0.1 the base takes the price untouched.
        double factor;
        const char *h5000;
    };
    const auto E = MonedaComprimido::Euros;
    // Cutting affects the paper only. 12.25 units show as "12," but are charged in full, and
    // 12345.67 prints as "12345,6" while the total keeps its last cent. Three at 0.10 with VAT
    // inside make 0.30, and 0.30 / 1.1 = 0.2727 gives a base of 0.27. In another currency the base
    // grows by 5.00 with no line and no total.
    const Caso casos[] = {
        { { "an eighth of a cent rounds up", "Pan", 1, "0.125", "  1 " + pan + "      0,13", "0.13",
              "0.13" },
            E, 0.1, "0" },
        { { "one and a half units", "Pan", 1.5, "2.00", "1,5 " + pan + "      3,00", "3.00",
              "3.00" },
            E, 0.1, "0" },
        { { "units keep three characters", "Pan", 12.25, "1.00", "12, " + pan + "     12,25",
              "12.25", "12.25" },
            E, 0.1, "0" },
        { { "VAT included", "Pan", 1, "11.00", "  1 " + pan + "     11,00", "10.00", "11.00" }, E,
            1.1, "0" },
        { { "0.10 + 0.20 on one line", "Pan", 3, "0.10", "  3 " + pan + "      0,30", "0.27",
              "0.30" },
            E, 1.1, "0" },
        { { "wide printer", "Pan", 2, "4.00",
              "  2 " + QByteArray("Pan").leftJustified(25, ' ') + "    4,00    8,00", "8.00",
              "8.00" },
            E, 0.1, "1" },
        { { "the only line prints with zero price", "Pan", 1, "0.00", "  1 " + pan + "      0,00",
              "0.00", "0.00" },
            E, 0.1, "0" },
        { { "zero units print nothing", "Pan", 0, "2.00", "", "0.00", "0.00" }, E, 0.1, "0" },
        { { "an amount too wide is cut", "Pan", 1, "12345.67", "  1 " + pan + "   12345,6",
              "12345.67", "12345.67" },
            E, 0.1, "0" },
        { { "pesetas, grouped thousands", "Pan", 2, "1500",
              "  2 " + QByteArray("Pan").leftJustified(32, ' ') + "   1.500   3.000", "3000.00",
              "3000.00" },
            MonedaComprimido::Pesetas, 0.1, "0" },
        { { "pesetas, fractional units print whole", "Pan", 1.5, "100",
              "  2 " + QByteArray("Pan").leftJustified(32, ' ') + "     100     150", "150.00",
              "150.00" },
            MonedaComprimido::Pesetas, 0.1, "0" },
        { { "another currency: no line, no total", "Pan", 1, "5.00", "", "5.00", "0.00" },
            MonedaComprimido::Ninguna, 0.1, "0" },
        { { "no price: nothing", "Pan", 1, nullptr, "", "0.00", "0.00" }, E, 0.1, "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.l.nombre);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        auto p = seccion();
        p.moneda = c.moneda;
        p.nFactorIva = c.factor;
        // Replaces the table's grouped lines with this single one, while the raw rows read from
        // the table stay in the bill.
        p.lineas.agrupadas = { agrupada(c.l) };
        const Status st = EscribeLineasComprimido(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // A hidden line must leave no bytes at all, not even an empty line.
        const QByteArray esperado = c.l.linea.isEmpty()
            ? QByteArray()
            : test::lineas({ test::oem(c.l.linea.constData()) });
        EXPECT_EQ(p.trabajo.bytes(), esperado);
        EXPECT_EQ(p.BaseLineas, *Importe::fromText(QString::fromLatin1(c.l.base)));
        EXPECT_EQ(p.TotalLineas, *Importe::fromText(QString::fromLatin1(c.l.total)));
    }
    // Param outlives the test, so the wide form is switched off again.
    Param.lImpH5000 = QStringLiteral("0");
}

// Several grouped lines: a line marked not to be printed, of price 0 under
// lNoImprimirPrecio0 and of zero units is hidden and still counted; an invitation prints
// "INVITA" under lBotonInvi; pesetas print every line.
TEST_P(SeccionComprimidoTest, SeveralLinesHideByFlags)
{
    // With both switches on, the price-0 rule comes first: the invited Chupito costs 0.00 and is
    // hidden, so no "INVITA" appears in the first print.
    Param.lNoImprimirPrecio0 = QStringLiteral("1");
    Param.lBotonInvi = QStringLiteral("1");
    const auto linea
        = [](const char *desc, double u, const char *importe, const char *tipo, int noImprimir) {
              // Reuses agrupada for the common fields; the expected text and amounts of the case
              // stay empty because it never reads them.
              LineaCaso c { desc, desc, u, importe, {}, "", "" };
              LineaAgrupada l = agrupada(c);
              // Charge type "I" marks the invitation, which prints "INVITA" in place of an amount.
              l.tipoCargo = QString::fromLatin1(tipo);
              l.noImprimir = noImprimir;
              return l;
          };
    // One normal line and four that may be hidden, each for a reason of its own: marked not to
    // print, price 0, zero units and an invitation.
    const std::vector<LineaAgrupada> grupos = { linea("Cafe", 2, "1.20", "0", 0),
        linea("Oculta", 1, "3.00", "0", 1), linea("Gratis", 1, "0.00", "0", 0),
        linea("Cero", 0, "5.00", "0", 0), linea("Chupito", 1, "0.00", "I", 0) };
    const auto d21 = [](const char *t) { return QByteArray(t).leftJustified(21, ' '); };
    const auto d32 = [](const char *t) { return QByteArray(t).leftJustified(32, ' '); };

    auto p = seccion();
    p.nFactorIva = 0.1;
    p.lineas.agrupadas = grupos;
    ASSERT_TRUE(EscribeLineasComprimido(p).ok());
    EXPECT_EQ(p.trabajo.bytes(),
        test::lineas({ test::oem(("  2 " + d21("Cafe") + "      2,40").constData()) }));
    // 2 x 1.20 for Cafe and 1 x 3.00 for the hidden Oculta make 5.40, although the paper shows
    // only 2,40.
    EXPECT_EQ(p.TotalLineas, *Importe::fromText(QStringLiteral("5.40")));

    Param.lNoImprimirPrecio0 = QStringLiteral("0");
    // A new bill is needed because the job and the running totals are kept in it and would add up
    // over the two prints.
    p = seccion();
    p.nFactorIva = 0.1;
    p.lineas.agrupadas = grupos;
    ASSERT_TRUE(EscribeLineasComprimido(p).ok());
    // With the price-0 rule off, Gratis and Chupito come back. Oculta stays hidden by its own mark
    // and Cero by its zero units.
    EXPECT_EQ(p.trabajo.bytes(),
        test::lineas({ test::oem(("  2 " + d21("Cafe") + "      2,40").constData()),
            test::oem(("  1 " + d21("Gratis") + "      0,00").constData()),
            test::oem(("  1 " + d21("Chupito") + "    INVITA  ").constData()) }));

    p = seccion();
    p.moneda = MonedaComprimido::Pesetas;
    p.lineas.agrupadas = grupos;
    ASSERT_TRUE(EscribeLineasComprimido(p).ok());
    // None of the hiding rules applies in pesetas, so even the line marked not to print and the
    // one with zero units appear. Amounts are shown whole: 1.20 prints as 1 and 2.40 as 2.
    EXPECT_EQ(p.trabajo.bytes(),
        test::lineas({ test::oem(("  2 " + d32("Cafe") + "       1       2").constData()),
            test::oem(("  1 " + d32("Oculta") + "       3       3").constData()),
            test::oem(("  1 " + d32("Gratis") + "       0       0").constData()),
            test::oem(("  0 " + d32("Cero") + "       5       0").constData()),
            test::oem(("  1 " + d32("Chupito") + "       0       0").constData()) }));
    Param.lNoImprimirPrecio0 = Param.lBotonInvi = QStringLiteral("0");
}

// A table invited at cost counts its lines at the product's cost: the cost line in 35
// columns, the booked price in the wide form, the cost in both totals either way.
TEST_P(SeccionComprimidoTest, AnInvitationAtCostCountsTheCost)
{
    Param.lInviCoste = QStringLiteral("1");
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    // Takes the first product that the demo data has instead of fixing its keys. The order makes
    // the choice the same on each run.
    auto productos = db().query(QStringLiteral(
        "SELECT IdCategoria, IdProducto FROM Productos ORDER BY IdCategoria, IdProducto"));
    ASSERT_TRUE(productos.ok() && productos->size() > 0);
    const QSqlRecord fila = *productos->begin();
    // 2.50 is the cost to be counted, so three units give 7.50. The other cost column is set to 0
    // to keep it out of the result.
    sql(QStringLiteral("UPDATE Productos SET PrecioCoste = 2.50, Coste_Copa = 0 WHERE "
                       "IdCategoria = %1 AND IdProducto = %2")
            .arg(fila.value(0).toInt())
            .arg(fila.value(1).toInt()));
    for (const char *h5000 : { "0", "1" }) {
        SCOPED_TRACE(h5000);
        Param.lImpH5000 = QString::fromLatin1(h5000);
        auto p = seccion();
        // The factor says that prices hold VAT, yet 7.50 is expected in the base and in the total
        // alike: a cost is not divided by it.
        p.nFactorIva = 1.1;
        for (QSqlRecord &f : p.lineas.filas)
            f.setValue(QStringLiteral("Fp0"), 5); // the department's invitation
        // The booked price of 4.00 differs from the cost of 2.50, which shows which of them each
        // form prints.
        LineaAgrupada l = agrupada({ "", "Copa", 3, "4.00", {}, "", "" });
        // The line must point at the product whose cost was set above, since the cost is looked up
        // by category and code.
        l.categoria = fila.value(0).toInt();
        l.codigo = fila.value(1).toInt();
        p.lineas.agrupadas = { l };
        ASSERT_TRUE(EscribeLineasComprimido(p).ok());
        // The narrow line shows the cost, 3 x 2.50 = 7,50. The wide one shows the booked price and
        // its amount, 4,00 and 12,00, though the totals still take 7.50.
        const QByteArray linea = *h5000 == '0'
            ? "  3 " + QByteArray("Copa").leftJustified(21, ' ') + "      7,50"
            : "  3 " + QByteArray("Copa").leftJustified(25, ' ') + "    4,00   12,00";
        EXPECT_EQ(p.trabajo.bytes(), test::lineas({ test::oem(linea.constData()) }));
        // Payment method 5 leads to 3 here, so this field does not hold the method's own number.
        EXPECT_EQ(p.nTipoPagoInicial, 3);
        EXPECT_EQ(p.BaseLineas, *Importe::fromText(QStringLiteral("7.50")));
        EXPECT_EQ(p.TotalLineas, *Importe::fromText(QStringLiteral("7.50")));
    }
    Param.lInviCoste = Param.lImpH5000 = QStringLiteral("0");
}

// A part of a split bill lists the split bill's rows, with their attributes, and a short rule
// before its own lines; the split rows count in no total.
TEST_P(SeccionComprimidoTest, APartOfASplitBillListsTheSplitBillFirst)
{
    // The rows go in with sequence 2 before 1, so Paella printing first proves that they are
    // sorted by Secuencia. One attribute is null, and that row must have no attribute line under
    // it.
    sql(QStringLiteral("INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "\"Desc\", Unidades, Importe, Atributo) VALUES "
                       "(1, '12', 2, 1, 1, 'Vino', 1.5, 10.00, NULL), "
                       "(1, '12', 1, 1, 1, 'Paella', 2, 15.00, 'Sin marisco')"));
    auto p = seccion();
    p.nFactorIva = 0.1;
    p.escote = true;
    // A number here, while the table stores it as the text '12'.
    p.mesaEscote = 12;
    p.lineas.agrupadas = { agrupada({ "", "Pan", 1, "1.00", {}, "", "" }) };
    ASSERT_TRUE(EscribeLineasComprimido(p).ok());
    // Split rows print units and amount like normal lines: 2 x 15.00 is 30,00 and 1.5 x 10.00 is
    // 15,00. The attribute is indented by the four columns of the units, and the short rule
    // divides these rows from the bill's own.
    EXPECT_EQ(p.trabajo.bytes(),
        test::lineas(
            { test::oem(
                  ("  2 " + QByteArray("Paella").leftJustified(21, ' ') + "    30,00").constData()),
                test::oem(("    " + QByteArray("Sin marisco").leftJustified(32, ' ')).constData()),
                test::oem(
                    ("1,5 " + QByteArray("Vino").leftJustified(21, ' ') + "    15,00").constData()),
                QByteArray(10, ' ') + QByteArray(20, '\xC4'),
                test::oem(("  1 " + QByteArray("Pan").leftJustified(21, ' ') + "      1,00")
                              .constData()) }));
    // Only Pan counts. Had the split rows been added, the total would be 46.00.
    EXPECT_EQ(p.TotalLineas, *Importe::fromText(QStringLiteral("1.00")));
    EXPECT_EQ(p.BaseLineas, *Importe::fromText(QStringLiteral("1.00")));
}

// The totals block by the VAT form, the currency and the discounts: the lines after the rule
// and the total it leaves. ESC ! 1 and ESC ! ! are the profile's two sizes.
TEST_P(SeccionComprimidoTest, TotalsByVatFormCurrencyAndDiscounts)
{
    // The profile keeps the size command as an expression with a ~ where the size goes. Size 1
    // gives ESC ! 01, and size 33 gives ESC ! and the character "!", whose code is 33.
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    const QByteArray s1("\x1b!\x01"), s33("\x1b!!");
    const QByteArray h32 = "   " + QByteArray(32, '\xC4');
    struct Caso
    {
        const char *nombre;
        double factor;
        MonedaComprimido moneda;
        // Amounts before this section: net base, total and the club discount, which is net of VAT.
        const char *base, *total, *club;
        // A percentage: 10 means 10 % off.
        double dto;
        // The payment method in the first slot. Method 5, the invitation, takes a path of its own
        // when VAT is added.
        int fp0;
        bool staging;
        // The tax label is cut to its field: "I.V.A./T.A.X" keeps ten characters in its own row
        // and eight inside the total's row.
        const char *impuesto;
        QList<QByteArray> lineas;
        // The total left in the bill, which can differ from the one on paper: with VAT added, the
        // paper says 11,00 and the bill keeps the net 10.00.
        const char *totalFin;
    };
    const auto E = MonedaComprimido::Euros;
    // In the club case 22,00 less the club with its VAT, 1,10, is 20,90; the base is 20,00 - 2,00
    // - 1,00 = 17,00, its tax 1,70 and the total 18,70. The factor 1.18 form prints a single total
    // and takes no percentage. An invitation with VAT added takes 10 % off 10,00 and shows 9,00
    // with no tax. In another currency 11,00 less 1,10 leaves 9,90.
    const Caso casos[] = {
        { "VAT included, no discount", 1.1, E, "10.00", "11.00", "0", 0, 1, false, "I.V.A./T.A.X",
            { "   Base Imp. :                10,00", "   I.V.A./T.A:                 1,00",
                kRegla35, "Total Euros I.V.A./T Inc:  " + s33 + "11,00", s1 + kRegla35 },
            "11.00" },
        { "VAT included at 1.18: one total, no discount", 1.18, E, "10.00", "11.80", "0", 10, 1,
            false, "I.V.A./T.A.X", { "   Total Euros I.V.A./T Inc:    11,80", s1 + kRegla35 },
            "11.80" },
        // 20,00 less 2,00 less the club's 1,00 is 17,00, 18,70 with VAT, as the charge takes it.
        { "club and percentage: the percentage off the base, then the club", 1.1, E, "20.00",
            "22.00", "1.00", 10, 1, false, "I.V.A./T.A.X",
            { QByteArray(20, ' ') + "Descuento :" + "                -1,00",
                "   Total I.V.A./T Inc:        20,90", "   Descuento :                -2,00",
                "   Base Imp. :                17,00", "   I.V.A./T.A:                 1,70",
                kRegla35, "Total Euros I.V.A./T Inc:  " + s33 + "18,70", s1 + kRegla35 },
            "18.70" },
        { "a total too long for its field widens it", 1.1, E, "11223.34", "12345.67", "0", 0, 1,
            false, "I.V.A./T.A.X",
            { "   Base Imp. :             11223,34", "   I.V.A./T.A:              1122,33",
                kRegla35, "Total Euros I.V.A./T Inc: " + s33 + "12345,67", s1 + kRegla35 },
            "12345.67" },
        { "pesetas, VAT included", 1.1, MonedaComprimido::Pesetas, "1000", "1100", "0", 0, 1, false,
            "I.V.A./T.A.X",
            { "        Total Ptas I.V.A./T.A.X10 Inc:              1.100", s1 + kRegla35 },
            "1100.00" },
        { "VAT added", 0.1, E, "10.00", "10.00", "0", 0, 1, false, "I.V.A./T.A.X",
            { "   Subtotal  :                10,00", "   I.V.A./T.A:                 1,00", h32,
                "   Total Euros.:         " + s33 + "11,00" },
            "10.00" },
        { "VAT added in a close", 0.1, E, "10.00", "10.00", "0", 0, 1, true, "I.V.A./T.A.X",
            { "   Subtotal  :                10,00", "   I.V.A./T.A:                 1,00", h32,
                "   Total Euros.:              11,00" },
            "10.00" },
        { "factor 0: a tax of 0", 0, E, "10.00", "10.00", "0", 0, 1, false, "IVA",
            { "   Subtotal  :                10,00", "   IVA 0%    :                 0,00", h32,
                "   Total Euros.:         " + s33 + "10,00" },
            "10.00" },
        { "VAT added, invitation with a percentage", 0.1, E, "10.00", "10.00", "0", 10, 5, false,
            "I.V.A./T.A.X",
            { "   Descuento :                -1,00", "   Total Euros.:             9,00" },
            "9.00" },
        { "pesetas, VAT added: the fixed 7%", 0.07, MonedaComprimido::Pesetas, "1000", "1000", "0",
            0, 1, false, "I.V.A./T.A.X",
            { QByteArray(20, ' ') + "Subtotal  :                1.000",
                QByteArray(20, ' ') + "I.V.A./T.A.X7%:                   70",
                QByteArray(20, ' ') + "Total Pts.:                1.070" },
            "1000.00" },
        { "another currency: only the club and the closing rule", 1.1, MonedaComprimido::Ninguna,
            "10.00", "11.00", "1.00", 0, 1, false, "I.V.A./T.A.X",
            { QByteArray(20, ' ') + "Descuento :" + "                -1,00", s1 + kRegla35 },
            "9.90" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.cImpuesto = QString::fromLatin1(c.impuesto);
        auto p = seccion();
        p.nFactorIva = c.factor;
        p.moneda = c.moneda;
        p.staging = c.staging;
        // Base and total are set by hand so that the block is tested apart from the lines section
        // that normally adds them up.
        p.BaseLineas = *Importe::fromText(QString::fromLatin1(c.base));
        p.TotalLineas = *Importe::fromText(QString::fromLatin1(c.total));
        p.dtoClub = *Importe::fromText(QString::fromLatin1(c.club));
        p.dto = c.dto;
        // No amount is booked in the first slot, and the method is set on all the rows, so the
        // result does not depend on what the demo table holds.
        for (QSqlRecord &f : p.lineas.filas) {
            f.setValue(QStringLiteral("Fp0"), c.fp0);
            f.setValue(QStringLiteral("Imp0"), 0);
        }
        ASSERT_TRUE(EscribeTotalesComprimido(p).ok());
        QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        // Drops the empty piece after the last CR LF. The opening rule is then checked alone and
        // the rest is compared with the case.
        ls.removeLast();
        EXPECT_EQ(ls.value(0), kRegla35);
        // Joined into one text, so a failure shows the whole block and not just the first line
        // that differs.
        EXPECT_EQ(
            ls.mid(1).join('\n').toStdString(), QByteArrayList(c.lineas).join('\n').toStdString());
        EXPECT_EQ(p.TotalLineas, *Importe::fromText(QString::fromLatin1(c.totalFin)));
        EXPECT_EQ(p.nFormaPagoPreticket, c.fp0);
    }
    // The cases change the tax label for the process, so the usual one is put back.
    Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
}

// A percentage with a club amount (net of VAT) totals what the charge takes, the percentage off
// the lines' net to the cent, the club off what it left, the VAT put on once: 20,00 + 10,00
// less 10 % for a member at 5 % (1,23) is 25,64 with VAT inside (27,27 less 2,73 less 1,23) and
// 25,77 net with tax on top; 0,10 + 0,20 with a club of 0,05 is 0,21 inside and 0,22 net on
// top; the club alone off 30,00 inside is 28,64, not 30,00 less 1,35.
TEST_P(SeccionComprimidoTest, APercentageWithAClubAmountTotalsWhatTheChargeTakes)
{
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *base, *total, *club;
        double dto;
        const char *totalFin;
    };
    // The second case by steps: 0,27 less 0,03 less 0,05 is 0,19 net, and 0,19 x 1,1 = 0,209 gives
    // 0.21. The same lines with tax on top stay net: 0,30 less 0,03 less 0,05 is 0.22.
    const Caso casos[] = {
        { "20,00 + 10,00 inside", 1.1, "27.27", "30.00", "1.23", 10, "25.64" },
        { "0,10 + 0,20 inside", 1.1, "0.27", "0.30", "0.05", 10, "0.21" },
        { "the club alone inside", 1.1, "27.27", "30.00", "1.23", 0, "28.64" },
        { "20,00 + 10,00 on top", 0.1, "30.00", "30.00", "1.23", 10, "25.77" },
        { "0,10 + 0,20 on top", 0.1, "0.30", "0.30", "0.05", 10, "0.22" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = seccion();
        p.nFactorIva = c.factor;
        p.moneda = MonedaComprimido::Euros;
        p.BaseLineas = *Importe::fromText(QString::fromLatin1(c.base));
        p.TotalLineas = *Importe::fromText(QString::fromLatin1(c.total));
        p.dtoClub = *Importe::fromText(QString::fromLatin1(c.club));
        p.dto = c.dto;
        for (QSqlRecord &f : p.lineas.filas) {
            f.setValue(QStringLiteral("Fp0"), 1);
            f.setValue(QStringLiteral("Imp0"), 0);
        }
        ASSERT_TRUE(EscribeTotalesComprimido(p).ok());
        // On failure the whole job is printed, since the discount rows show at which step the
        // total went off.
        EXPECT_EQ(p.TotalLineas, *Importe::fromText(QString::fromLatin1(c.totalFin)))
            << p.trabajo.bytes().toStdString();
    }
}

// The total split as the fiscal records declare it: 10,40 at 21 % is 8,60 + 1,80 (not 1,81)
// and 10,93 at 7 % is 10,21 + 0,72 (not 10,22).
TEST_P(SeccionComprimidoTest, TheTotalPrintsItsFiscalSplit)
{
    // The cases are shared test data, so this section is held to the same splits as the other
    // users of that list.
    for (const test::CasoDesglose &c : test::kCasosDesglose) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.tasa) + " %");
        auto p = seccion();
        p.nFactorIva = c.factor;
        p.moneda = MonedaComprimido::Euros;
        p.TotalLineas = *Importe::fromText(QString::fromLatin1(c.total));
        // The net base comes from the case through a helper, in place of the sum that the lines
        // section would have made.
        p.BaseLineas = test::BaseLineas(c);
        for (QSqlRecord &f : p.lineas.filas) {
            f.setValue(QStringLiteral("Fp0"), 1);
            f.setValue(QStringLiteral("Imp0"), 0);
        }
        ASSERT_TRUE(EscribeTotalesComprimido(p).ok());
        // The net is rounded and the tax is what remains, so the two always add up to the total:
        // 10,40 / 1,21 = 8,595 gives 8,60 and leaves 1,80. Taking 21 % of 8,60 would give 1,81, a
        // cent too much.
        test::EsperaDesgloseFiscal(p.trabajo.bytes(), c.total, c.factor);
    }
}

// A percentage with prices holding VAT: the total is what the table is charged, the discount
// taken once off its lines (68,50 at 10 % is 61,65, where the net lines gave 61,64), and the
// discount row, under the total before it, what leaves that total (68,50 less 61,65; the net
// 6,22 would not add up).
TEST_P(SeccionComprimidoTest, APercentageTotalsWhatTheTableIsCharged)
{
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    auto p = seccion();
    p.nFactorIva = 1.1;
    p.moneda = MonedaComprimido::Euros;
    // 68.50 / 1.1 = 62.2727, rounded to the cent as the lines section would leave it.
    p.BaseLineas = *Importe::fromText(QStringLiteral("62.27"));
    p.TotalLineas = *Importe::fromText(QStringLiteral("68.50"));
    p.dto = 10;
    // The discount is taken off the priced lines, so the bill needs a grouped line that agrees
    // with the total set above.
    LineaAgrupada paella;
    paella.importe = *Importe::fromText(QStringLiteral("68.50"));
    paella.sumaUnidades = 1;
    p.lineas.agrupadas = { paella };
    ASSERT_TRUE(EscribeTotalesComprimido(p).ok());
    const QByteArray job = p.trabajo.bytes();
    // These are searched for and not compared as a block, since the layout is fixed by the totals
    // cases. The base agrees with the final total: 61,65 / 1,1 = 56,045 prints as 56,05, where
    // 62,27 less 6,23 would show 56,04.
    for (const QByteArray &visto : { QByteArray("   Descuento :                -6,85"),
             QByteArray("   Base Imp. :                56,05"), QByteArray("61,65") })
        EXPECT_TRUE(job.contains(visto)) << visto.toStdString() << "\n" << job.toStdString();
    EXPECT_EQ(p.TotalLineas, *Importe::fromText(QStringLiteral("61.65")));
}

// The club discount in place of the payments, and the discount and service lines after them.
TEST_P(SeccionComprimidoTest, ClubWithoutPaymentsDiscountTipsAndAllInclusiveLines)
{
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    const QByteArray s1("\x1b!\x01");
    auto p = seccion();
    p.dtoClub = *Importe::fromText(QStringLiteral("1.00"));
    // With nothing booked in the first slot there is no payment block, and the club discount is
    // written in its place.
    for (QSqlRecord &f : p.lineas.filas) {
        f.setValue(QStringLiteral("Imp0"), 0);
        f.setValue(QStringLiteral("Tips"), 2.5);
    }
    EXPECT_FALSE(ConBloquePagosComprimido(p));
    p.nFactorIva = 1.1;
    ASSERT_TRUE(EscribeSinPagosComprimido(p).ok());
    // Writes into the same job a second time with VAT on top, so both forms of the club line are
    // compared at once: 1,10 with the VAT put on, and then the bare 1.
    p.nFactorIva = 0.1;
    ASSERT_TRUE(EscribeSinPagosComprimido(p).ok());
    EXPECT_EQ(p.trabajo.bytes(),
        test::lineas({ s1 + QByteArray(20, ' ') + "Dto. Club :                 1,10 -",
            QByteArray(20, ' ') + "Dto. Club :                    1 -" }));

    // The kind of discount changes only the label, staff or general; the percentage and the lines
    // around it stay the same.
    for (const int staff : { 0, 1 }) {
        SCOPED_TRACE(staff);
        // An empty job drops what the calls before have written.
        p.trabajo = printing::TrabajoTexto();
        p.dto = 10;
        p.cobro.tipoDtoPersonal = staff;
        p.ImportePagoActual = *Importe::fromText(QStringLiteral("30.00"));
        cHabitacionAllInc = QStringLiteral("S");
        ASSERT_TRUE(EscribeDescuentosComprimido(p).ok());
        // Each row of the table holds 2.5 and the service line says 2,50, so it is one row's
        // amount and not their sum. The first line appears because the all-inclusive flag is "S",
        // with the current payment of 30,00.
        EXPECT_EQ(p.trabajo.bytes(),
            test::lineas({ "     Forma de Pago: All Inclusive              30,00", "",
                staff ? s1 + "  Dto.Personal :            10,00%"
                      : s1 + "   Descuento :            10,00%",
                "", "", s1 + " Otros Servicios   :       2,50", "", "" }));
    }
    // A process global: left at "S", it would make later payment tests book method 0.
    cHabitacionAllInc.clear();
    p.trabajo = printing::TrabajoTexto();
    p.dto = 0;
    for (QSqlRecord &f : p.lineas.filas)
        f.setValue(QStringLiteral("Tips"), 0);
    ASSERT_TRUE(EscribeDescuentosComprimido(p).ok());
    // With no discount, tips or all-inclusive room the block shrinks to one empty line, which is
    // still written.
    EXPECT_EQ(p.trabajo.bytes(), "\r\n");
    for (QSqlRecord &f : p.lineas.filas)
        f.setValue(QStringLiteral("Imp0"), 12.5);
    // An amount in the first slot is what turns the payment block on.
    EXPECT_TRUE(ConBloquePagosComprimido(p));
}

// The payment block by the VAT form, the method's type, the slot, the currency, the caller and
// lTavon: the lines each slot writes, with the cent correction and the invitation marks.
TEST_P(SeccionComprimidoTest, PaymentSlotsByFactorTypeSlotCurrencyAndCaller)
{
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    const QByteArray s1("\x1b!\x01"), s33("\x1b!!");
    // Method names fill ten columns, so "Visa" is padded and "Invitación" just fits. The
    // conversion to OEM comes first, as it makes the accented letter a single byte.
    const auto d10 = [](const char *t) {
        return printing::TrabajoTexto::fit(test::oem(t), QStringLiteral("I"), 10);
    };
    // One of the five payment slots of a line: method, net amount, room and name. For invitations
    // the room and the name carry the authorisation and its marks.
    struct Slot
    {
        int fp;
        const char *importe, *hab, *nom;
    };
    struct Caso
    {
        const char *nombre;
        double factor;
        MonedaComprimido moneda;
        Llamador llamador;
        const char *tavon;
        std::vector<Slot> pagos;
        // An empty list means that just the block's closing empty line is written.
        QList<QByteArray> lineas; // before the block's empty line
        // The current payment after the block, taken from the last slot handled and not a sum:
        // 5,50 and 4,50 end with 4.50.
        const char *importeFin;
        int formaPagoFin;
    };
    const auto E = MonedaComprimido::Euros;
    const auto O = Llamador::Otro;
    // 9.0818 x 1.1 rounds to 9.99, one cent from the total, and is shown as 10,00; 9.1091 gives
    // 10.02, two cents away, and stays. Pesetas round halves to even: 150 x 1.07 = 160.5 prints
    // 160 and 50 x 1.07 = 53.5 prints 54. A slot of 0 ends the list, so the 1.00 behind it is
    // never read. An invitation prints 11,00 but leaves 10.00.
    const Caso casos[] = {
        { "VAT included, another window: 9.99 shows the total's 10.00", 1.1, E, O, "0",
            { { 1, "9.0818", "", "" } },
            { s1 + "F. Pago: " + d10("Efectivo") + ":      " + s33 + "10,00" }, "10.00", 1 },
        { "VAT included: two cents off stays", 1.1, E, O, "0", { { 1, "9.1091", "", "" } },
            { s1 + "F. Pago: " + d10("Efectivo") + ":      " + s33 + "10,02" }, "10.02", 1 },
        { "VAT included from the sales screen: no cash line", 1.1, E, Llamador::Ventas, "0",
            { { 1, "9.0909", "", "" } }, {}, "10.00", 1 },
        { "VAT included, second slot and a room", 1.1, E, O, "0",
            { { 4, "5.00", "101", "" }, { 2, "4.0909", "", "" } },
            { "F.Pago: " + test::oem(("Hab./Sal.  101 :   " + s33 + "5,50").constData()),
                s1 + QByteArray(20, ' ') + d10("Visa") + ":" + QByteArray(15, ' ') + s33 + "4,50" },
            "4.50", 2 },
        { "VAT included under lTavon: the invitation keeps its marks", 1.1, E, O, "1",
            { { 5, "10.00", "58", " ~I:NOMBRE" } },
            { s1 + "     " + test::oem("Aut 58 I: NOMBRE"), s1 + "     Invitacion" }, "10.00", 5 },
        { "VAT included invitation", 1.1, E, O, "0", { { 5, "10.00", "58093", "3~B:ANA" } },
            { s1 + "     Forma de Pago: " + d10("Invitación") + ":" + QByteArray(13, ' ') + s33
                    + "11,00",
                s1 + "     " + test::oem("Aut 580933B: ANA"), s1 + "     Bono Personal" },
            "10.00", 5 },
        { "VAT added euros", 0.1, E, O, "0", { { 1, "10.00", "", "" } },
            { s1 + "F.Pago: " + d10("Efectivo") + ":    " + s33 + "11,00" }, "11.00", 1 },
        { "VAT added pesetas: halves to even", 0.07, MonedaComprimido::Pesetas, O, "0",
            { { 1, "150", "", "" }, { 2, "50", "", "" } },
            { "     Forma de Pago: " + d10("Efectivo") + ":                   160",
                QByteArray(20, ' ') + d10("Visa") + ":                    54" },
            "54.00", 2 },
        { "VAT added from the sales screen: nothing", 0.1, E, Llamador::Ventas, "0",
            { { 1, "10.00", "", "" } }, {}, "11.00", 1 },
        { "an empty slot ends the list", 1.1, E, O, "0",
            { { 1, "9.0909", "", "" }, { 2, "0", "", "" }, { 3, "1.00", "", "" } },
            { s1 + "F. Pago: " + d10("Efectivo") + ":      " + s33 + "10,00" }, "10.00", 1 },
        { "a method without a row prints nothing", 1.1, E, O, "0", { { 99, "3.00", "", "" } }, {},
            "3.00", 99 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTavon = QString::fromLatin1(c.tavon);
        auto p = seccion();
        p.llamador = c.llamador;
        p.nFactorIva = c.factor;
        p.moneda = c.moneda;
        // The total that the cent correction compares against, the same in all the cases.
        p.TotalLineas = *Importe::fromText(QStringLiteral("10.00"));
        for (QSqlRecord &f : p.lineas.filas)
            for (int i = 0; i < 5; ++i) {
                // All five slots are written each time, the unused ones with zeros. Anything left
                // there by the demo rows would print as a further payment.
                const Slot s
                    = size_t(i) < c.pagos.size() ? c.pagos[size_t(i)] : Slot { 0, "0", "", "" };
                const QString n = QString::number(i);
                f.setValue(QStringLiteral("Fp") + n, s.fp);
                f.setValue(QStringLiteral("Imp") + n, QString::fromLatin1(s.importe));
                f.setValue(QStringLiteral("Hab") + n, QString::fromLatin1(s.hab));
                f.setValue(QStringLiteral("Nom") + n, QString::fromLatin1(s.nom));
            }
        const Status st = EscribePagosComprimido(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        QList<QByteArray> esperado = c.lineas;
        // The block closes with an empty line even when no slot printed anything.
        esperado << "";
        EXPECT_EQ(
            p.trabajo.bytes().toStdString(), test::lineas({}).toStdString() + [&] {
                QByteArray b;
                for (const QByteArray &l : esperado)
                    b += l + "\r\n";
                return b.toStdString();
            }());
        EXPECT_EQ(p.ImportePagoActual, *Importe::fromText(QString::fromLatin1(c.importeFin)));
        EXPECT_EQ(p.nFormaPagoPreticket, c.formaPagoFin);
    }
    Param.lTavon = QStringLiteral("0");
}

// Printed from the sales screen, the table's lines get one pending cash slot of the net base
// less the club discount; an all-inclusive room gets method 0.
TEST_P(SeccionComprimidoTest, TheSalesScreenStoresOnePendingCashSlot)
{
    // The two runs differ in caller as well: the sales screen books cash, method 1, while the
    // all-inclusive room gets method 0 from another window.
    for (const bool todoIncluido : { false, true }) {
        SCOPED_TRACE(todoIncluido);
        cHabitacionAllInc = todoIncluido ? QStringLiteral("S") : QString();
        auto p = seccion();
        // This section writes to the database by table code. The bill from seccion() says table 7,
        // so it has to name table 3 for the lines read below to be the ones changed.
        p.cCodMesa = QStringLiteral("3");
        p.llamador = todoIncluido ? Llamador::Otro : Llamador::Ventas;
        p.BaseLineas = *Importe::fromText(QStringLiteral("112.63"));
        p.dtoClub = *Importe::fromText(QStringLiteral("2.63"));
        ASSERT_TRUE(EscribePagosComprimido(p).ok());
        // 112.63 less 2.63 is 110. The amount may come back from the database with four decimals,
        // so those zeros are removed before comparing.
        EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "Imp0, Fp0, Edo")
                      .value(0)
                      .replace(QStringLiteral(".0000"), QString()),
            QStringLiteral("110/%1/Pendiente").arg(todoIncluido ? 0 : 1));
    }
    cHabitacionAllInc.clear();
}

// The closing blocks by the switches, read from a bill printed from the screen or in a close.
TEST_P(SeccionComprimidoTest, ClosingLinesBySwitches)
{
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    const QByteArray s1("\x1b!\x01"), s33("\x1b!!");
    // The box is drawn with OEM corners, DA and BF above and C0 and D9 below, around a stroke of
    // 25.
    const QByteArray caja = "      \xDA" + QByteArray(25, '\xC4') + "\xBF";
    const QByteArray pie = "      \xC0" + QByteArray(25, '\xC4') + "\xD9";
    struct Caso
    {
        const char *nombre;
        std::function<void(PreticketComprimido &)> ajusta;
        QList<QByteArray> lineas;
    };
    // Expected lines cover the whole closing section, so a switch that adds anything more to a
    // case makes it fail.
    const Caso casos[] = {
        { "defaults, from the screen: nothing", [](PreticketComprimido &) {}, {} },
        { "defaults, in a close with a guest: the guest box",
            [](PreticketComprimido &p) {
                // The box needs both a close and a guest's name. The first case has neither and
                // prints nothing.
                p.staging = true;
                p.cNombreHuesped = QStringLiteral("Ana");
            },
            { "", s1 + caja, "", "", "", "", s1 + pie } },
        { "thanks with no guest language, and the German thanks",
            [](PreticketComprimido &) {
                // The two thanks are independent: the Spanish one is in the small size, and the
                // German one follows in the large size.
                Param.lGracias = QStringLiteral("1");
                Param.lAlemán = QStringLiteral("1");
            },
            { s1 + "      GRACIAS POR SU VISITA", s33 + test::oem("    DANKE FÜR IHREN BESUCH") } },
        { "no thanks for a language without a form, nor under lWostrin",
            [](PreticketComprimido &p) {
                Param.lGracias = QStringLiteral("1");
                p.cIdiomaHuesped = QStringLiteral("3");
            },
            {} },
        { "Catalan thanks whatever the guest",
            [](PreticketComprimido &p) {
                // Value "2" picks the Catalan text by itself, so the guest's language set here
                // must make no difference.
                Param.lGracias = QStringLiteral("2");
                p.cIdiomaHuesped = QStringLiteral("2");
            },
            { s33 + test::texto("GRÀCIES PER LA SEVA VISITA") } },
        { "a donation of one from the screen",
            [](PreticketComprimido &p) {
                // The donation adds 1,00 to the current payment, 10.00 here, and so the box shows
                // 11,00.
                Param.lDonativo = Param.lZelt = QStringLiteral("1");
                p.ImportePagoActual = *Importe::fromText(QStringLiteral("10.00"));
            },
            { s1 + QByteArray(30, ' '), s1 + QByteArray(31, '\xC4'),
                s1 + "Donativo: 1,00 TOTAL:  " + s33 + "11,00", s1 + QByteArray(31, '\xC4') } },
        { "received and change in a close",
            [](PreticketComprimido &p) {
                Param.lTextoDevolucion = QStringLiteral("1");
                p.staging = true;
                // Received and change are texts, printed just as they come: "50" gets no decimals.
                p.cobro.recibido = QStringLiteral("50");
                p.cobro.cambio = QStringLiteral("7,50");
            },
            { s1 + " Recibido: 50   " + test::texto("Devolución: 7,50"), "" } },
        { "pre-ticket signature with a guest and lFirma: name, room and the room block",
            [](PreticketComprimido &p) {
                // Both signature switches are on, so two blocks follow each other: the signature
                // box with name and room, and then the smaller room box.
                Param.lFirmaPreticket = Param.lFirma = QStringLiteral("1");
                p.cNombreHuesped = QStringLiteral("Ana");
            },
            { s1, s1 + caja, "", "", "", s1 + pie, "",
                s1 + "   Nombre/Name :" + QByteArray(35, '_'), "", s1 + "   Hab/Room    :_____", "",
                s1, "      \xDA" + QByteArray(15, '\xC4') + "\xBF", "",
                QByteArray(25, ' ') + "Hab:_____", "",
                "      \xC0" + QByteArray(15, '\xC4') + "\xD9", "" } },
        { "tips from the screen",
            [](PreticketComprimido &) { Param.lTicketconTips = QStringLiteral("1"); },
            { "", QByteArray(20, ' ') + "Tips:_____", "", s1 + "   Propina/Tips:_____", "", "" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The closing section reads many switches, and one left on by the case before would add
        // its lines to this one. All of them are put back to "0" through their addresses before
        // the case sets its own.
        for (QString *k : { &Param.lYevro, &Param.lTextoDevolucion, &Param.lDonativo, &Param.lZelt,
                 &Param.lWostrin, &Param.lGracias, &Param.lFenko, &Param.lAlemán,
                 &Param.lTicketconTips, &Param.lFirmaPreticket, &Param.lFirma, &Param.lKestova,
                 &Param.PreFactura })
            *k = QStringLiteral("0");
        auto p = seccion();
        c.ajusta(p);
        ASSERT_TRUE(EscribeCierreComprimido(p).ok());
        QByteArray esperado;
        for (const QByteArray &l : c.lineas)
            esperado += l + "\r\n";
        EXPECT_EQ(p.trabajo.bytes().toStdString(), esperado.toStdString());
    }
    // Leaves the switches turned on by the cases off for the tests that follow.
    for (QString *k :
        { &Param.lDonativo, &Param.lZelt, &Param.lGracias, &Param.lAlemán, &Param.lTicketconTips,
            &Param.lFirmaPreticket, &Param.lFirma, &Param.lTextoDevolucion })
        *k = QStringLiteral("0");
}

// The tests of the base fixture are registered under their own suite, so this instantiation runs
// the section tests only and does not repeat those.
KUZ_INSTANTIATE_DB_TEST(SeccionComprimidoTest);

// The copies: the method's when it has some, else the profile's; 1 when both say 0, none for
// a method without a row and a profile of 0; 2 for a discounted table under lImpCopiaDto.
TEST(CopiasComprimido, TheMethodThenTheProfile)
{
    struct Caso
    {
        // Copies asked for by the payment method, with -1 for a method that has no row, and copies
        // in the printer's profile.
        int f, perfil;
        bool dto;
        int copias;
    };
    // A method with 3 copies wins over a profile with 1, and a method with 0 falls back to the
    // profile's 2. The discount flag overrides both: the same 3 and 1 become 2.
    const Caso casos[] = { { 3, 1, false, 3 }, { -1, 1, false, 1 }, { 0, 0, false, 1 },
        { -1, 0, false, 1 }, { 0, 2, false, 2 }, { 3, 1, true, 2 }, { -1, 0, true, 2 } };
    for (const Caso &c : casos)
        EXPECT_EQ(CopiasComprimido(c.f, c.perfil, c.dto), c.copias)
            << c.f << ' ' << c.perfil << ' ' << c.dto;
}

// The end of the document by l5000, the staging read, the page length and lCorteManual, then
// the foot's blank lines (n gives n + 1).
TEST(FinComprimido, BlankLinesAndCutBySwitches)
{
    struct Caso
    {
        const char *l5000;
        bool staging;
        // The profile's page length. Above 0 it does away with the blank lines and the cut, except
        // under l5000 outside a staging read.
        int lineas;
        const char *corteManual;
        const char *pie;
        QByteArray bytes;
    };
    const QByteArray cuatro = "\r\n\r\n\r\n\r\n";
    // The cut is the profile's own command, GS V 1 here, closed by CR LF.
    const QByteArray corte = "\x1dV\x01\r\n";
    // The cut is sent only when l5000 and lCorteManual are off and the page length is 0; the four
    // blank lines come in more cases. Page length 40 silences the end, and then the foot stands
    // alone: 2 gives three blank lines, while 0 and -1 give none.
    const Caso casos[] = {
        { "0", false, 0, "0", "0", cuatro + corte },
        { "0", false, 40, "0", "0", {} },
        { "0", false, 0, "1", "0", cuatro },
        { "1", false, 0, "0", "0", cuatro },
        { "1", true, 0, "0", "0", cuatro },
        { "1", true, 40, "0", "0", {} },
        { "1", false, 40, "0", "0", cuatro },
        { "0", false, 40, "0", "2", "\r\n\r\n\r\n" },
        { "0", false, 40, "0", "-1", {} },
    };
    for (const Caso &c : casos) {
        Param.l5000 = QString::fromLatin1(c.l5000);
        Param.lCorteManual = QString::fromLatin1(c.corteManual);
        Param.lLineasPieTicket = QString::fromLatin1(c.pie);
        printing::Perfil.nImpLineas = qint16(c.lineas);
        // Unlike the size command in the other tests, this one is set as plain bytes, and they
        // must reach the job unchanged.
        printing::Perfil.cImpCorte = QString::fromLatin1("\x1dV\x01");
        PreticketComprimido p;
        p.staging = c.staging;
        EscribeFinComprimido(p);
        EXPECT_EQ(p.trabajo.bytes(), c.bytes) << c.l5000 << ' ' << c.staging << ' ' << c.lineas
                                              << ' ' << c.corteManual << ' ' << c.pie;
    }
    // These tests have no fixture to clean up after them, so the profile and the switches are
    // reset by hand.
    printing::ReiniciaPerfilImpresora();
    Param.l5000 = Param.lCorteManual = Param.lLineasPieTicket = QStringLiteral("0");
}

} // namespace
