// The older bill run on the demo site: the printer checks, one number per table taken with the
// pending mark before the first line, the spooled job with its readable copy, and a failure
// inside the numbering that changes nothing.
#include "printing/bill/PreticketAntiguo.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/MesaFixture.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class ImprimePreticketAntiguoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(21, 30)));
        cMonedaDpto = QStringLiteral("EUR");
        Param.lQuensa = QStringLiteral("1");
        lCopiaPreticket = false;
        lLeeDeTemporal = false;
    }
    void TearDown() override
    {
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }
    PreticketAntiguo cuenta(const char *mesa)
    {
        PreticketAntiguo p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        p.venta.total = *Importe::fromText(QStringLiteral("123.90"));
        p.cTurno = QStringLiteral("Noche");
        return p;
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    QStringList estado(const char *mesa)
    {
        return test::marcasMesa(db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Edo, Camarero");
    }
};

// A fresh table takes one number, marked with the waiter on every line, and stores its pending
// cash slot; the bill is spooled with its readable copy. Printed again it shows the same number,
// no counter moves, and one copy goes when the profile asks for none.
TEST_P(ImprimePreticketAntiguoTest, ATableIsNumberedOnceAndPrintedEachTime)
{
    sql(QStringLiteral("UPDATE Impresoras SET Copias = 0"));
    const int n = contador();
    auto p = cuenta("3");
    const Status st = ImprimePreticketAntiguo(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado("3"), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    // 17 + 7.90 + 43 + 37 + 19 without VAT, each line rounded: the pending cash slot.
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "Imp0").value(0).toDouble(), 112.63);

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QByteArray numero = "Tiquet: " + QByteArray::number(n);
    EXPECT_TRUE(t[0].contains(numero));
    EXPECT_TRUE(t[0].contains("19-12-2026  21:30"));
    EXPECT_TRUE(t[0].contains("   Noche   Paxs: 4    Mesa: 3"));
    // The VAT-included euro total at 10 %, then the table had no payment yet.
    EXPECT_TRUE(t[0].contains("Total Euros I.V.A.10%       Inc:     123,90"));
    const QDir cola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    EXPECT_EQ(cola.entryList({ QStringLiteral("*.txt") }, QDir::Files).size(), 1);

    p = cuenta("3");
    ASSERT_TRUE(ImprimePreticketAntiguo(p).ok());
    EXPECT_EQ(contador(), n + 1);
    t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[1].contains(numero));
}

// No printer string, or a printer without a profile: the notice, no file, no number, no mark.
// A table without lines prints and numbers nothing.
TEST_P(ImprimePreticketAntiguoTest, NoPrinterNoProfileOrNoLinesLeaveTheTableAsItIs)
{
    const int n = contador();
    const QStringList antes = estado("3");
    const QString definida
        = QStringLiteral("La Impresora de tiquets para este departamento aún no está definida...");
    const QString configurada = QStringLiteral(
        "La Impresora de tiquets para este departamento aún no está configurada...");
    struct Caso
    {
        const char *impresora;
        QString aviso;
    };
    for (const Caso &c : { Caso { "", definida }, Caso { "Sin Perfil", configurada } }) {
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '%1' WHERE IdDepartamento = 1")
                .arg(QLatin1String(c.impresora)));
        avisos.clear();
        auto p = cuenta("3");
        ASSERT_TRUE(ImprimePreticketAntiguo(p).ok());
        ASSERT_FALSE(avisos.isEmpty()) << c.impresora;
        EXPECT_TRUE(avisos.last().contains(c.aviso)) << avisos.join(u'|').toStdString();
        EXPECT_TRUE(avisos.last().contains(QStringLiteral("Error de impresión")));
        EXPECT_TRUE(p.lImprimeNif);
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado("3"), antes);
    }
    EXPECT_TRUE(trabajos().isEmpty());

    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets'"));
    auto p = cuenta("no-existe");
    ASSERT_TRUE(ImprimePreticketAntiguo(p).ok());
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(contador(), n);
    EXPECT_TRUE(trabajos().isEmpty());
}

// A write refused inside the numbering: the bill fails naming it, the counter and the lines
// are as they were and nothing is printed.
TEST_P(ImprimePreticketAntiguoTest, AFailureBetweenTakingAndStoringChangesNothing)
{
    rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
    const int n = contador();
    const QStringList antes = estado("3");
    auto p = cuenta("3");
    const Status st = ImprimePreticketAntiguo(p);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("marca rechazada"))) << st.error().toStdString();
    EXPECT_EQ(contador(), n);
    EXPECT_EQ(estado("3"), antes);
    EXPECT_TRUE(trabajos().isEmpty());
}

// The paged send honours the no-print toggle and asks nothing; the whole send ignores it.
TEST_P(ImprimePreticketAntiguoTest, TheNoPrintToggleStopsOnlyThePagedSend)
{
    for (const int lineas : { 40, 0 }) {
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = %1").arg(lineas));
        auto p = cuenta("3");
        p.venta.noImpresion = true;
        ASSERT_TRUE(ImprimePreticketAntiguo(p).ok());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(trabajos().size(), lineas == 0 ? 1 : 0) << lineas;
    }
}

// A printer that refuses the job: the retry question; declined, the table stays numbered and
// pending and no print file is left behind.
TEST_P(ImprimePreticketAntiguoTest, ARefusedRetryLeavesTheTableNumberedAndNoFile)
{
    RawPrinter::shared().configure({});
    const QDir tmp = QDir::temp();
    const auto ficheros
        = [&] { return tmp.entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files); };
    const QStringList antes = ficheros();
    const int n = contador();
    auto p = cuenta("3");
    ASSERT_TRUE(ImprimePreticketAntiguo(p).ok());
    EXPECT_TRUE(
        avisos.join(u'|').contains(QStringLiteral("Impresora no preparada desea reintentar...")))
        << avisos.join(u'|').toStdString();
    EXPECT_EQ(estado("3"), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    EXPECT_EQ(ficheros(), antes);
}

// Whole or paged, by l5000, the staging read and the profile's page length.
TEST(ModoEnvioAntiguo, SendModeTable)
{
    struct Caso
    {
        const char *l5000;
        bool staging;
        int lineas;
        EnvioAntiguo modo;
    };
    const Caso casos[] = {
        { "0", false, 0, EnvioAntiguo::Entero },
        { "0", true, 0, EnvioAntiguo::Entero },
        { "0", false, 40, EnvioAntiguo::Paginado },
        { "1", false, 0, EnvioAntiguo::Entero },
        { "1", true, 0, EnvioAntiguo::Paginado },
        { "1", false, 40, EnvioAntiguo::Paginado },
        { "2", false, 40, EnvioAntiguo::Entero },
        { "2", true, 0, EnvioAntiguo::Paginado },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ModoEnvioAntiguo(QString::fromLatin1(c.l5000), c.staging, c.lineas), c.modo)
            << c.l5000 << c.staging << c.lineas;
}

KUZ_INSTANTIATE_DB_TEST(ImprimePreticketAntiguoTest);

} // namespace
