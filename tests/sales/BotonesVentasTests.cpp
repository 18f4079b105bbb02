// The sales screen's invoice, drawer and second-printer keys on the demo restaurant: which
// printers the invoice goes to and in which state, who may open the drawer by hand.
#include "sales/BotonCuenta.h"
#include "sales/fKUZ.h"

#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace botones_ventas_tests {

// The invoice key's prints in order, each with nPideFactura and l5000 as it ran.
TEST(BotonesVentas, TheInvoiceKeyPrintsItsSlotsInOrderAndResetsItsSwitches)
{
    struct Caso
    {
        const char *sertolu, *yevro, *l5000;
        const char *impresiones; // "slot/nPideFactura/l5000 ..."
        const char *l5000Despues;
    };
    const Caso casos[] = {
        { "1", "0", "0", "1/1/1", "0" }, { "1", "1", "0", "1/1/1 0/0/0 1/0/0", "0" },
        { "1", "0", "1", "1/1/1", "0" }, // a terminal set to "1" is left at "0"
        { "0", "0", "1", "", "1" }, { "0", "2", "0", "0/0/0 1/0/0", "0" },
        { "0", "uno", "0", "", "0" }, // not a number counts 0
    };
    const QString antes5000 = Param.l5000, antesSertolu = Param.lSertolu, antesYevro = Param.lYevro;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.sertolu) + " " + c.yevro + " " + c.l5000);
        Param.lSertolu = QString::fromLatin1(c.sertolu);
        Param.lYevro = QString::fromLatin1(c.yevro);
        Param.l5000 = QString::fromLatin1(c.l5000);
        nPideFactura = 1;
        QStringList hechas;
        sales::FacturaMesa([&](int slot) {
            hechas << QStringLiteral("%1/%2/%3").arg(slot).arg(nPideFactura).arg(Param.l5000);
        });
        EXPECT_EQ(t(hechas.join(u' ')), c.impresiones);
        EXPECT_EQ(nPideFactura, 0);
        EXPECT_EQ(t(Param.l5000), c.l5000Despues);
    }
    Param.l5000 = antes5000;
    Param.lSertolu = antesSertolu;
    Param.lYevro = antesYevro;
}

class BotonesVentas : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosPantallaVentas();
        Param.lTavon = QStringLiteral("0");
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        nPideFactura = 0;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
    int trabajos(const char *impresora)
    {
        return int(test::trabajosEnCola(carpeta.filePath(QString::fromUtf8(impresora))).size());
    }
    QStringList aperturas()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Operacion, Camarero, Departamento, Mesa FROM "
                                           "Operaciones_Usuarios WHERE Operacion = 'APERTURA "
                                           "CAJON'"));
        for (const auto &f : *r)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(f.value(0).toString().trimmed(), f.value(1).toString(),
                           f.value(2).toString(), f.value(3).toString().trimmed());
        return out;
    }
    sales::fKUZ *v = nullptr;
};

// With lSertolu the invoice of table 3 goes to the department's second printer; with lYevro the
// bill follows twice, under the ticket printer's and the second printer's profiles, each time
// on the printer the bill itself picks (the ticket printer, the second-printer toggle off).
TEST_P(BotonesVentas, TheInvoiceGoesToTheSecondPrinterAndTheBillFollowsWithLYevro)
{
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("1"));
    v->cMesa->setCaption(QStringLiteral("3"));
    v->RefrescaLineas();
    Param.lSertolu = QStringLiteral("1");
    Param.lYevro = QStringLiteral("0");
    v->bFactura_Click();
    EXPECT_EQ(trabajos("Impresora Sala"), 1);
    EXPECT_EQ(trabajos("Impresora Tickets"), 0);
    Param.lYevro = QStringLiteral("1");
    v->bFactura_Click();
    EXPECT_EQ(trabajos("Impresora Sala"), 2);
    EXPECT_EQ(trabajos("Impresora Tickets"), 2);
    EXPECT_EQ(t(Param.l5000), "0");

    // Without a table nothing prints.
    v->cMesa->setCaption(QString());
    v->RefrescaLineas();
    v->bFactura_Click();
    EXPECT_EQ(trabajos("Impresora Sala"), 2);
}

// A waiter barred from the drawer gets "Acceso Denegado" and no pulse; the opening is logged
// for both.
TEST_P(BotonesVentas, TheDrawerKeyOpensForAWaiterAllowedAndLogsEveryPress)
{
    sql(QStringLiteral("UPDATE Personal SET NoAbrirCajonManual = 1 WHERE IdCodPersonal = 2"));
    cCajon = QStringLiteral("27 112 0 25 250"); // the demo's pulse, as start-up reads it
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->bCajon_Click();
    EXPECT_EQ(t(avisos.join(u'|')), "KUZ: Acceso Denegado");
    EXPECT_EQ(trabajos("Impresora Tickets"), 0);

    avisos.clear();
    v->cCamarero->setCaption(QStringLiteral("1"));
    v->bCajon_Click();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    const auto pulsos = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(pulsos.size(), 1);
    EXPECT_TRUE(pulsos[0].contains(QByteArray("\x1b\x70\x00\x19\xfa", 5)))
        << pulsos[0].toHex().toStdString();
    EXPECT_EQ(t(aperturas()),
        t(QStringList {
            QStringLiteral("APERTURA CAJON|2|1|0"), QStringLiteral("APERTURA CAJON|1|1|0") }));
}

// The second-printer key shows the panel with the department's two bill printers.
TEST_P(BotonesVentas, TheSecondPrinterKeyShowsTheDepartmentsPrinters)
{
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->setWindowState(Qt::WindowNoState);
    v->show();
    v->resize(1024, 768);
    v->bImpDpto_Click();
    EXPECT_TRUE(v->fImpresora2Dpto->isVisible());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-impresora2")));
    EXPECT_TRUE(v->txtImpresora1->text().startsWith(u"Impresora Sala"));
    EXPECT_TRUE(v->txtImpresora2->text().startsWith(u"Impresora Sala"));
    v->Command1->press();
    EXPECT_FALSE(v->fImpresora2Dpto->isVisible());
}

// One touch of "Efectivo" closes table 3 as a ticket paid in cash under the next number, prints
// it, and says so in the status bar.
TEST_P(BotonesVentas, TheCashKeyChargesTheTableInOneTouch)
{
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    Param.lVerUltCobro = QStringLiteral("1");
    Param.lActivaCajonCashlogy = 0;
    const auto contador = [&] {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                   "IdDepartamento = 1"))
            ->toInt();
    };
    const int numero = contador();
    Param.lBtnCobroEfectivo = 1;
    v->setWindowState(Qt::WindowNoState);
    v->lCarga = true;
    v->show();
    v->resize(1024, 768);
    v->activate();
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("1"));
    v->cTurno->setCaption(QStringLiteral("1"));
    v->cMesa->setCaption(QStringLiteral("3"));
    v->RefrescaLineas();
    ASSERT_FALSE(v->Data3->isEmpty());
    EXPECT_TRUE(v->bCobroEfectivo->isVisible());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-tecla-efectivo")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*v, QStringLiteral("fKUZ-tecla-efectivo-1920"), QSize(1920, 1080)));
    avisos.clear(); // the entry's own questions (the shift)
    v->bCobroEfectivo_Click();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    EXPECT_EQ(contador(), numero + 1);
    const auto filas = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Edo FROM Tira WHERE "
                                                 "Departamento = 1 AND Mesa = '3'"));
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->size(), 1);
    EXPECT_EQ(filas->at(0).value(0).toInt(), numero);
    EXPECT_EQ(t(filas->at(0).value(1).toString().trimmed()), "Cobrado");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = "
                                         "1 AND Mesa = '3'"))
                  ->toInt(),
        0);
    EXPECT_EQ(trabajos("Impresora Tickets"), 1);
    EXPECT_TRUE(v->StatusBar1->panel(1)->text().startsWith(
        QStringLiteral("ÚLTIMA FACTURA COBRADA : %1: ").arg(numero)))
        << t(v->StatusBar1->panel(1)->text());
    hotel::InstalaEnlaceHotel({});
}

// Table 44 with one dish, closed by "Efectivo" on 30-12-2026 at 22:41: the row keeps the time
// as "Cobrar" writes it, and the ticket prints it after the date.
TEST_P(BotonesVentas, TheCashKeyWritesTheClosingTime)
{
    Clock::set(QDateTime(QDate(2026, 12, 30), QTime(22, 41, 7)));
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '44';"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Fecha, Hora) VALUES "
        "(1, '44', 1, 1, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, '2026-12-30', "
        "'21:05:00')"));
    Param.lActivaCajonCashlogy = 0;
    Param.lBtnCobroEfectivo = 1;
    v->setWindowState(Qt::WindowNoState);
    v->lCarga = true;
    v->show();
    v->resize(1024, 768);
    v->activate();
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("1"));
    v->cTurno->setCaption(QStringLiteral("1"));
    v->cMesa->setCaption(QStringLiteral("44"));
    v->RefrescaLineas();
    ASSERT_FALSE(v->Data3->isEmpty());
    avisos.clear();
    QTest::mousePress(v->bCobroEfectivo, Qt::LeftButton);
    QTest::mouseRelease(v->bCobroEfectivo, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));

    const auto horas = db().query(QStringLiteral(
        "SELECT DISTINCT HoraCierreTicket FROM Tira WHERE Departamento = 1 AND Mesa = '44'"));
    ASSERT_TRUE(horas.ok());
    ASSERT_EQ(horas->size(), 1);
    EXPECT_EQ(horas->at(0).value(0).toTime(), QTime(22, 41, 7))
        << t(horas->at(0).value(0).toString());
    const auto tickets
        = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_TRUE(tickets[0].contains("Mesa      :   44         30-12-2026 / 22:41\r\n"))
        << tickets[0].toStdString();
    Clock::reset();
}

KUZ_INSTANTIATE_DB_TEST(BotonesVentas);

} // namespace botones_ventas_tests
