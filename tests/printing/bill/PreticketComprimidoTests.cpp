// The compact bill: numbered once before it is written (whatever another terminal does), its
// header by the switches, its grouped lines and running totals, its end, copies and send.
#include "printing/bill/PreticketComprimido.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

const QByteArray kRegla35(35, '\xC4');

class PreticketComprimidoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(21, 30)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        Param.lTicketComp = QStringLiteral("1");
        Param.PreFactura = QStringLiteral("0");
        Param.lNoAsignaAlbaranPreticket = 0;
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        nAlbaran = 0;
        nTiquetActual = 0;
    }
    void TearDown() override
    {
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }
    PreticketComprimido cuenta(const char *mesa = "3")
    {
        PreticketComprimido p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        p.llamador = Llamador::Otro;
        return p;
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador(const char *columna = "Tiquet") { return test::contadorDpto(db(), 1, columna); }
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(
            db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Albaran, Edo, Camarero");
    }
    // The job's lines without their CR LF.
    static QList<QByteArray> lineasDe(const QByteArray &job)
    {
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
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(p.nTiquetPreticket, n);
    EXPECT_EQ(nTiquetActual, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    const QByteArray numero = "Ticket: " + QByteArray::number(n).rightJustified(7, ' ') + "  ";
    const qsizetype i = ls.indexOf(numero);
    ASSERT_GE(i, 0) << t[0].toStdString();
    EXPECT_EQ(ls.value(i + 1), "19-12-2026 / 21:30");
    EXPECT_EQ(ls.value(i + 2), "Pax   :   4  Mesa    :    3");
    EXPECT_EQ(ls.value(i + 3), kRegla35);
    EXPECT_EQ(ls.value(i + 4), test::oem("Uni Descripción           ") + "      Eur");
    EXPECT_EQ(ls.value(i + 5), kRegla35);
    // Every product line is 35 columns and its amount ends the line.
    int productos = 0;
    for (qsizetype k = i + 6; k < ls.size() && !ls[k].trimmed().isEmpty(); ++k, ++productos) {
        QByteArray l = ls[k];
        ASSERT_TRUE(l.endsWith('\0')) << l.toStdString();
        l.chop(1);
        EXPECT_EQ(l.size(), 35) << l.toStdString();
        EXPECT_TRUE(QChar::fromLatin1(l.back()).isDigit()) << l.toStdString();
    }
    EXPECT_EQ(productos, int(p.lineas.agrupadas.size()));
    EXPECT_FALSE(p.TotalLineas.isZero());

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
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        bool esAlbaran;
        int tiquetMesa, albaranMesa;
        int noAsigna;
        // What the table and the run end with: -1 the counter's value before the run.
        int tiquet, albaran;
        int tiquetsTomados, albaranesTomados;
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
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = %1, Albaran = %2, Edo = "
                           "'Abierta' WHERE Departamento = 1 AND Mesa = '3'")
                .arg(c.tiquetMesa)
                .arg(c.albaranMesa));
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        lEsAlbaran = c.esAlbaran;
        Param.lNoAsignaAlbaranPreticket = quint8(c.noAsigna);
        nAlbaran = 55;
        nTiquetActual = 99;
        const int tiquets = contador(), albaranes = contador("Albaran");
        auto p = cuenta();
        p.venta.noImpresion = true;
        ASSERT_TRUE(ImprimePreTicket(p).ok());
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
    const int n = contador();
    std::atomic<int> fase { 0 };
    QString fallo;
    int suyo = -1;
    std::thread otra([&] {
        Db suya;
        if (!database().open(suya).ok()) {
            fallo = QStringLiteral("open");
            fase = 1;
            return;
        }
        {
            Transaction t(suya);
            OrigenPreticket o;
            o.departamento = 1;
            o.mesa = QStringLiteral("3");
            Numeracion num;
            num.contadorDpto = 1;
            num.camarero = 9;
            LineasPreticket lineas;
            auto r = NumeraPreticket(suya, o, num, lineas);
            if (!r.ok())
                fallo = r.error();
            else
                suyo = r->tiquet;
            fase = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (const Status st = t.commit(); !st.ok())
                fallo = st.error();
        }
        suya.close();
    });
    while (fase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    otra.join();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(p.nTiquetPreticket, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Ticket: " + QByteArray::number(n).rightJustified(7, ' ')));
}

// A printer without a profile, or a department without a printer: the loader's notice, nothing
// numbered, marked or sent. A table without lines changes nothing and prints nothing.
TEST_P(PreticketComprimidoTest, NoProfileNoPrinterOrNoLinesLeaveTheTableAsItIs)
{
    const int n = contador();
    const QStringList antes = estado();
    for (const char *impresora : { "Sin Perfil", "" }) {
        SCOPED_TRACE(impresora);
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '%1' WHERE IdDepartamento = 1")
                .arg(QLatin1String(impresora)));
        avisos.clear();
        auto p = cuenta();
        ASSERT_TRUE(ImprimePreTicket(p).ok());
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("no está definida...")))
            << avisos[0].toStdString();
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), antes);
    }
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets'"));
    avisos.clear();
    auto p = cuenta("no-existe");
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n);
    EXPECT_TRUE(trabajos().isEmpty());
}

// A printer that refuses the job: the retry question; declined, the table stays numbered and
// pending, no job exists and no print file is left behind.
TEST_P(PreticketComprimidoTest, ARefusedRetryLeavesTheTableNumberedAndNoJob)
{
    RawPrinter::shared().configure({});
    const QDir tmp = QDir::temp();
    const auto ficheros
        = [&] { return tmp.entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files); };
    const QStringList antes = ficheros();
    const int n = contador();
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreTicket(p).ok());
    EXPECT_TRUE(
        avisos.join(u'|').contains(QStringLiteral("Impresora no preparada desea reintentar...")))
        << avisos.join(u'|').toStdString();
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/0/Pendiente/4").arg(n)));
    EXPECT_EQ(ficheros(), antes);
}

// A statement refused inside the numbering stops the run with the notice naming the table;
// nothing moved and nothing was sent.
TEST_P(PreticketComprimidoTest, AFailingStatementStopsTheRunWithANotice)
{
    rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
    const int n = contador();
    const QStringList antes = estado();
    auto p = cuenta();
    const Status st = ImprimePreTicket(p);
    ASSERT_FALSE(st.ok());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(
        avisos.last().contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa 3: ")))
        << avisos.last().toStdString();
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("marca rechazada")));
    EXPECT_EQ(contador(), n);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(trabajos().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(PreticketComprimidoTest);

// The copies: the method's when it has some, else the profile's; 1 when both say 0, none for
// a method without a row and a profile of 0; 2 for a discounted table under lImpCopiaDto.
TEST(CopiasComprimido, TheMethodThenTheProfile)
{
    struct Caso
    {
        int f, perfil;
        bool dto;
        int copias;
    };
    const Caso casos[] = { { 3, 1, false, 3 }, { -1, 1, false, 1 }, { 0, 0, false, 1 },
        { -1, 0, false, 0 }, { 0, 2, false, 2 }, { 3, 1, true, 2 }, { -1, 0, true, 2 } };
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
        int lineas;
        const char *corteManual;
        const char *pie;
        QByteArray bytes;
    };
    const QByteArray cuatro = "\r\n\r\n\r\n\r\n";
    const QByteArray corte = "\x1dV\x01\r\n";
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
        printing::Perfil.cImpCorte = QString::fromLatin1("\x1dV\x01");
        PreticketComprimido p;
        p.staging = c.staging;
        EscribeFinComprimido(p);
        EXPECT_EQ(p.trabajo.bytes(), c.bytes) << c.l5000 << ' ' << c.staging << ' ' << c.lineas
                                              << ' ' << c.corteManual << ' ' << c.pie;
    }
    printing::ReiniciaPerfilImpresora();
    Param.l5000 = Param.lCorteManual = Param.lLineasPieTicket = QStringLiteral("0");
}

} // namespace
