// The bill key over the demo restaurant: the copy limit (also between two terminals), the
// layout the switches choose, the printer the department asks for and a close's staging call.
#include "sales/BotonCuenta.h"
#include "sales/fKUZ.h"

#include "charging/FrmPreFac.h"
#include "charging/frmCob2.h"
#include "data/tira/LineaTira.h"
#include "dialogs/frmPrintOption.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/MesaFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::FinCuenta;

namespace {

const QString kBloqueo
    = QStringLiteral("Bloqueo Pretickets: No se puede volver a reimprimir este Ticket");

class BotonCuenta : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        test::parametrosPantallaVentas();
        Param.lCopiasPretickets = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        lLeeDeTemporal = false;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    void muestra(const QString &mesa)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(mesa);
        v->lPosicionandoMesa = false;
        v->LeeMesas();
    }
    int trabajos()
    {
        return int(
            test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).size());
    }
    void limite(int copias, int impresas, const QString &mesa)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET nCopiasPreticket = ? "
                                             "WHERE IdDepartamento = 1"),
                            { copias })
                        .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET nCopiaPreticket = ? "
                                             "WHERE Departamento = 1 AND Mesa = ?"),
                            { impresas, mesa })
                        .ok());
    }
    // The distinct copy counts of the table's lines.
    QList<int> copias(const QString &mesa)
    {
        QList<int> out;
        auto r = db().query(QStringLiteral("SELECT DISTINCT nCopiaPreticket FROM TiraAbierta "
                                           "WHERE Departamento = 1 AND Mesa = ?"),
            { mesa });
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << f.value(0).toInt();
        return out;
    }

    sales::fKUZ *v = nullptr;
};

// With a limit of n the table prints n bills; the next press only tells why: no job, and
// none of the closing steps (the customer flag stays). A limit of 0 (also what a department
// without a row gives) refuses the first bill.
TEST_P(BotonCuenta, TheCopyLimitRefusesTheBillPastIt)
{
    struct Caso
    {
        int limite;
        const char *mesa;
        int pulsaciones;
        int impresos;
    };
    const Caso casos[] = { { 2, "3", 3, 2 }, { 1, "B-12", 2, 1 }, { 0, "12", 1, 0 } };
    Param.lCopiasPretickets = QStringLiteral("1");
    sql(QStringLiteral("UPDATE TiraAbierta SET Mesa = 'B-12' WHERE Departamento = 1 AND "
                       "Mesa = '7'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mesa);
        const QString mesa = QString::fromLatin1(c.mesa);
        limite(c.limite, 0, mesa);
        muestra(mesa);
        const int antes = trabajos();
        for (int i = 0; i < c.pulsaciones; ++i) {
            avisos.clear();
            v->cDatosCliente = true;
            v->bImprimir->press();
            const bool refusal = i >= c.impresos;
            EXPECT_EQ(avisos, refusal ? QStringList { kBloqueo } : QStringList()) << i;
            EXPECT_EQ(v->cDatosCliente, refusal) << i;
        }
        EXPECT_EQ(trabajos() - antes, c.impresos);
        EXPECT_EQ(copias(mesa), QList<int> { c.impresos });
    }
}

// Two terminals press the bill of one table with one copy left: one passes, one is refused,
// every round; the screen's later press is refused and prints nothing.
TEST_P(BotonCuenta, TwoTerminalsWithOneCopyLeftPrintOnce)
{
    constexpr int kRondas = 10;
    const QString mesa = QStringLiteral("3");
    std::barrier salida(2);
    QStringList fallos[2];
    QList<int> resultados[2];
    auto terminal = [&](int t) {
        Db suya;
        if (!database().open(suya).ok())
            fallos[t] << QStringLiteral("open: ") + suya.lastError().describe();
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            const auto n = sales::ReservaCopiaPreticket(suya, mesa, 1);
            if (!n.ok())
                fallos[t] << n.error();
            resultados[t] << n.valueOr(-2);
            salida.arrive_and_wait();
            if (t == 0 && i + 1 < kRondas) {
                // The next round starts again from one copy printed of a limit of 2.
                (void)suya.exec(QStringLiteral("UPDATE TiraAbierta SET nCopiaPreticket = 1 "
                                               "WHERE Departamento = 1 AND Mesa = ?"),
                    { mesa });
            }
        }
        suya.close();
    };
    limite(2, 1, mesa);
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(u'\n').toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(u'\n').toStdString();
    for (int i = 0; i < kRondas; ++i) {
        QList<int> ronda { resultados[0].value(i), resultados[1].value(i) };
        std::sort(ronda.begin(), ronda.end());
        EXPECT_EQ(ronda, (QList<int> { -1, 1 })) << i;
    }
    EXPECT_EQ(copias(mesa), QList<int> { 2 });

    Param.lCopiasPretickets = QStringLiteral("1");
    muestra(mesa);
    v->bImprimir->press();
    EXPECT_EQ(avisos, QStringList { kBloqueo });
    EXPECT_EQ(trabajos(), 0);
}

// The layout by the switches, first rule that holds; "" as the page-printer flag (a failed
// read) counts as a page printer.
TEST(EligeMaquetaCuenta, TheFirstSwitchThatHoldsChoosesTheLayout)
{
    using M = sales::MaquetaCuenta;
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        const char *laser;
        bool desglosado;
        bool paginado;
        M maqueta;
        bool cabecera;
    };
    const Caso casos[] = {
        { "nothing: the standard bill", [] {}, "0", false, false, M::Estandar, true },
        { "old bill wins over a page printer", [] { Param.lQuensa = QStringLiteral("1"); }, "1",
            false, true, M::PreticketAntiguo, false },
        { "payment-only needs \"1\"", [] { Param.lImprimeSolopago = QStringLiteral("2"); }, "0",
            false, false, M::Estandar, true },
        { "payment-only on a micros printer",
            [] {
                Param.lImprimeSolopago = QStringLiteral("1");
                Param.lImpresoraMicros = QStringLiteral("1");
            },
            "0", false, false, M::SoloPagoMicros, true },
        { "a failed flag read prints on the page printer", [] {}, "", true, false, M::Laser,
            false },
        { "page printer before the breakdown", [] { Param.lImpresionVOSKEL = 1; }, "1", true, false,
            M::LaserVoskel, false },
        { "breakdown before the service layout",
            [] { Param.lFormatoImpHestrava = QStringLiteral("1"); }, "0", true, false,
            M::ComidaBebida, true },
        { "fiscal lines", [] { Param.lGeneraXMLFiscal = 1; }, "0", false, false, M::EscribeLineas,
            true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams guardados = Param;
        Param.lQuensa = Param.lTicketComp = Param.lImprimeSolopago = QStringLiteral("0");
        Param.lImpresoraMicros = Param.lImpresionCundro = QStringLiteral("0");
        Param.lFormatoImpHestrava = QStringLiteral("0");
        Param.lImpresionVOSKEL = Param.ListarTiquetNuevo = Param.lGeneraXMLFiscal = 0;
        c.ajusta();
        const auto e
            = sales::EligeMaquetaCuenta(QString::fromLatin1(c.laser), c.desglosado, c.paginado);
        Param = guardados;
        EXPECT_EQ(sales::nombreMaquetaCuenta(e.maqueta), sales::nombreMaquetaCuenta(c.maqueta));
        EXPECT_EQ(e.cabecera, c.cabecera);
    }
}

// The department's page printer with lImpresionCundro, or lImpresionVOSKEL without it: the bill
// key prints that style's page bill, one PDF in the ticket printer's spool instead of a notice,
// the table numbered once and pending; the closing steps still run.
TEST_P(BotonCuenta, TheCundroAndVoskelBillsPrintFromTheBillKey)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET TieneImpLaser = 1, Impresora1 = 'Impresora Tickets;LPT1' WHERE "
        "IdDepartamento = 1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE "
        "IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"));
    const TerminalParams guardados = Param;
    struct Caso
    {
        const char *cundro;
        int voskel;
    };
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    int vez = 0;
    for (const Caso &c : { Caso { "2", 0 }, Caso { "0", 1 } }) {
        Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        Param.lImpresionVOSKEL = c.voskel;
        muestra(QStringLiteral("3"));
        v->cDatosCliente = true;
        v->bImprimir->press();
        const QString laser = Param.lLaser; // the bill key read it from the department
        Param = guardados;
        EXPECT_TRUE(avisos.isEmpty()) << c.cundro << avisos.join(u'|').toStdString();
        EXPECT_EQ(laser, QStringLiteral("1"));
        EXPECT_EQ(spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), ++vez);
        EXPECT_EQ(trabajos(), 0);
        EXPECT_FALSE(v->cDatosCliente);
    }
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo");
    ASSERT_FALSE(marcas.isEmpty());
    EXPECT_NE(marcas[0].section(u'/', 0, 0), QStringLiteral("0"));
    EXPECT_EQ(marcas, QStringList(marcas.size(), marcas[0]));
    EXPECT_TRUE(marcas[0].endsWith(QStringLiteral("/Pendiente")));
}

// With lFormatoImpHestrava the bill key prints the service bill: one 53-column job with the
// table's number instead of a notice, the table pending, the tax-number flag down.
TEST_P(BotonCuenta, TheServiceBillPrintsFromTheBillKey)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    Param.lFormatoImpHestrava = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    v->lNif = true;
    v->bImprimir->press();
    Param.lFormatoImpHestrava = QStringLiteral("0");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(53, '\xC4') + "\r\n"));
    EXPECT_FALSE(v->lNif);
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo");
    ASSERT_FALSE(marcas.isEmpty());
    const QString numero = marcas[0].section(u'/', 0, 0);
    EXPECT_NE(numero, QStringLiteral("0"));
    EXPECT_TRUE(t[0].contains("Tiquet    : " + numero.toLatin1().rightJustified(9, ' ')));
    EXPECT_EQ(marcas, QStringList(marcas.size(), numero + QStringLiteral("/Pendiente")));
}

// The pre-invoice hands its choice to the same print: the service layout prints the service
// bill of the sales screen's table, not the notice.
TEST_P(BotonCuenta, ThePreInvoicesServiceChoicePrintsTheServiceBill)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    sales::ContextoCuenta c;
    c.dpto = 1;
    c.mesa = QStringLiteral("3");
    c.camarero = 4;
    c.lNif = true;
    const FinCuenta fin
        = sales::ImprimeMaquetaCuenta(c, { printing::bill::MaquetaCuenta::Servicio, true });
    EXPECT_EQ(fin, FinCuenta::Impresa);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(53, '\xC4') + "\r\n"));
    EXPECT_FALSE(c.lNif);
}

// With ListarTiquetNuevo the bill key prints the page bill: one PDF in the ticket printer's
// spool instead of a notice, the table numbered and pending, the tax-number flag down.
TEST_P(BotonCuenta, ThePageBillPrintsAPdfFromTheBillKey)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    Param.ListarTiquetNuevo = 1;
    muestra(QStringLiteral("3"));
    v->lNif = true;
    v->bImprimir->press();
    Param.ListarTiquetNuevo = 0;
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(QDir(carpeta.filePath(QStringLiteral("Impresora Tickets")))
                  .entryList({ QStringLiteral("*.pdf") }, QDir::Files)
                  .size(),
        1);
    EXPECT_EQ(trabajos(), 0);
    EXPECT_FALSE(v->lNif);
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo");
    ASSERT_FALSE(marcas.isEmpty());
    EXPECT_NE(marcas[0].section(u'/', 0, 0), QStringLiteral("0"));
    EXPECT_EQ(marcas, QStringList(marcas.size(), marcas[0]));
    EXPECT_TRUE(marcas[0].endsWith(QStringLiteral("/Pendiente")));
}

// With lTicketComp the bill key prints the compact bill: one 35-column job with the table's
// number, the table pending, and a pending cash slot written from the sales screen.
TEST_P(BotonCuenta, TheCompactBillPrintsFromTheBillKey)
{
    Param.lTicketComp = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lTicketComp = QStringLiteral("0");
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(35, '\xC4') + "\r\n"));
    EXPECT_FALSE(t[0].contains(QByteArray(36, '\xC4')));
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo, Fp0");
    ASSERT_FALSE(marcas.isEmpty());
    const QString numero = marcas[0].section(u'/', 0, 0);
    EXPECT_NE(numero, QStringLiteral("0"));
    EXPECT_TRUE(t[0].contains("Ticket: " + numero.toLatin1().rightJustified(7, ' ')));
    EXPECT_EQ(marcas, QStringList(marcas.size(), numero + QStringLiteral("/Pendiente/1")));
}

// With lImprimeSolopago "1" and lImpresoraMicros on the bill key prints the narrow
// payment-only ticket: one 33-column job under the table's number, the table pending with a
// pending cash slot.
TEST_P(BotonCuenta, TheNarrowSoloPagoMicrosTicketPrintsFromTheBillKey)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    Param.lImpresoraMicros = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lImprimeSolopago = Param.lImpresoraMicros = QStringLiteral("0");
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(33, '_') + "\r\n")) << t[0].toStdString();
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo, Fp0");
    ASSERT_FALSE(marcas.isEmpty());
    const QString numero = marcas[0].section(u'/', 0, 0);
    EXPECT_NE(numero, QStringLiteral("0"));
    EXPECT_TRUE(t[0].contains("Tiquet: " + numero.toLatin1().rightJustified(9, ' ') + "     Pax: "))
        << t[0].toStdString();
    EXPECT_EQ(marcas, QStringList(marcas.size(), numero + QStringLiteral("/Pendiente/1")));
}

// With lImprimeSolopago "1" the bill key prints the payment-only ticket: the first press
// numbers the table, every line pending with the number; the second prints the same number.
TEST_P(BotonCuenta, ThePaymentOnlyTicketPrintsFromTheBillKeySoloPago)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lImprimeSolopago = QStringLiteral("0");
    EXPECT_TRUE(avisos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 2);
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo");
    ASSERT_FALSE(marcas.isEmpty());
    const QString numero = marcas[0].section(u'/', 0, 0);
    EXPECT_NE(numero, QStringLiteral("0"));
    EXPECT_EQ(marcas, QStringList(marcas.size(), numero + QStringLiteral("/Pendiente")));
    for (const QByteArray &j : t) {
        EXPECT_TRUE(j.contains("Tiquet    : " + numero.toLatin1().rightJustified(9, ' ')))
            << j.toStdString();
        EXPECT_TRUE(j.contains("\r\n" + QByteArray(52, '\xC4') + "\r\n"));
    }
}

// The pre-invoice's accept prints the payment-only ticket too: the method chosen, the table
// numbered and one 52-column ticket, no notice.
TEST_P(BotonCuenta, ThePreInvoicePrintsThePaymentOnlyTicketSoloPago)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    Param.PreFactura = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    bool elegida = false;
    Modal::script([&](QDialog &d) {
        if (auto *f = dynamic_cast<charging::FrmPreFac *>(&d)) {
            for (int i = 0; i < charging::FrmPreFac::kBotones && !elegida; ++i)
                if (f->bPago(i)->isVisible() && !f->bPago(i)->text().isEmpty()) {
                    f->bPago(i)->press();
                    elegida = true;
                }
            f->bAceptar->press();
            return;
        }
        avisos << test::textoDialogo(d);
        d.reject();
    });
    v->bPreFactura->press();
    Param.lImprimeSolopago = QStringLiteral("0");
    Param.PreFactura = QStringLiteral("0");
    ASSERT_TRUE(elegida);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(52, '\xC4') + "\r\n")) << t[0].toStdString();
    const QStringList marcas = test::marcasMesa(db(), 1, QStringLiteral("3"), "Edo");
    EXPECT_EQ(marcas, QStringList(marcas.size(), QStringLiteral("Pendiente")));
}

// The printer the bill's profile is looked for, as the missing profile's notice names it,
// and the printer that becomes the page printer, from a list of installed printers.
TEST_P(BotonCuenta, ThePrinterFollowsTheTerminalAndTheDepartment)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        QString aviso; // the profile's notice, "" when none
        QString paginaDespues; // the default (page) printer's device after the key
    };
    const QString noDefinida = QStringLiteral(" no está definida...");
    const Caso casos[] = {
        { "two printers: the pick's device is found although the pick carries a port",
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET DobleImpresora = 1, "
                                   "Impresora2Dpto = 'Laser Sala;IP_9' WHERE IdDepartamento = 1"));
            },
            QStringLiteral("Error: La Impresora Laser Sala;IP_9 del Departamento 1") + noDefinida,
            QStringLiteral("Laser Sala") },
        { "the terminal's own department",
            [this] {
                Param.lImpDptoAll = QStringLiteral("1");
                Param.nCodDpto = 2;
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Barra O''Neil' "
                                   "WHERE IdDepartamento = 2"));
            },
            QStringLiteral("Error: La Impresora Barra O'Neil del Departamento 2") + noDefinida,
            QStringLiteral("Tickets") },
        { "remote desktop: the redirected printer of this session",
            [this] {
                Param.lImpresoraPred = QStringLiteral("1");
                Param.lImpresoraPred_MSTSC = 1;
                Param.nCodDpto = 1;
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Caja (redirigida 2)' "
                                   "WHERE IdDepartamento = 1"));
            },
            QString(), QStringLiteral("Caja (redirigida 5)") },
        { "the charge's second printer: the department's second slot",
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET Impresora2 = 'Sala O''Neil;COM2' "
                                   "WHERE IdDepartamento = 1"));
                auto *cobro = Forms::get<charging::frmCob2>();
                cobro->show();
                cobro->desglose.bImpre2 = true;
            },
            QStringLiteral("Error: La Impresora Sala O'Neil;COM2 del Departamento 1") + noDefinida,
            QStringLiteral("Tickets") },
        { "the default printer: its device and its port",
            [this] {
                Param.lImpresoraPred = QStringLiteral("1");
                sql(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora IN (900, 901)"));
            },
            QStringLiteral("Error: La Impresora Tickets;spool: del Departamento 1") + noDefinida,
            QStringLiteral("Tickets") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams guardados = Param;
        RawPrinter::shared().configure({ { QStringLiteral("Caja"), QStringLiteral("spool:") },
            { QStringLiteral("Laser Sala"), QStringLiteral("spool:") },
            { QStringLiteral("Caja (redirigida 5)"), QStringLiteral("spool:") },
            { QStringLiteral("Tickets"), QStringLiteral("spool:") },
            { QStringLiteral("Predeterminada"), QStringLiteral("Tickets") },
            { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        c.ajusta();
        Modal::script([this](QDialog &d) {
            if (auto *opcion = qobject_cast<dialogs::frmPrintOption *>(&d)) {
                opcion->btnImpresora->press();
                return;
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
        avisos.clear();
        muestra(QStringLiteral("3"));
        v->bImprimir->press();
        const QString pagina = RawPrinter::shared().defaultPrinter().section(u';', 0, 0);
        Param = guardados;
        sql(QStringLiteral("UPDATE Departamentos SET DobleImpresora = 0, Impresora1 = "
                           "'Impresora Tickets'"));
        sql(QStringLiteral("UPDATE Departamentos SET Impresora2 = 'Impresora Sala' WHERE "
                           "IdDepartamento = 1"));
        if (Forms::loaded<charging::frmCob2>())
            Forms::unload<charging::frmCob2>();
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(avisos, QStringList { c.aviso });
        }
        EXPECT_EQ(pagina, c.paginaDespues);
    }
}

// A close printing from its staging copy: no club dialog, no copy lock (the limit is already
// reached), no refresh of the lines; the bill is a copy once the table was billed.
TEST_P(BotonCuenta, AClosePrintingFromItsStagingCopySkipsTheLockAndTheRefresh)
{
    const QString mesa = QStringLiteral("3");
    Param.lCopiasPretickets = QStringLiteral("1");
    Param.lTavon = QStringLiteral("1");
    limite(1, 1, mesa);
    ASSERT_TRUE(data::stageTable(db(), 1, mesa).ok());
    int refrescos = 0;
    sales::ContextoCuenta c;
    c.dpto = 1;
    c.mesa = mesa;
    c.hayLineas = true;
    c.mesaLinea = mesa;
    c.dptoLinea = 1;
    c.edoLinea = QStringLiteral("Pendiente");
    c.cDatosCliente = true;
    c.refrescaLineas = [&] { ++refrescos; };
    lLeeDeTemporal = true;
    const FinCuenta fin = sales::ImprimeCuentaMesa(c);
    lLeeDeTemporal = false;
    EXPECT_EQ(fin, FinCuenta::Impresa);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(trabajos(), 1);
    EXPECT_TRUE(lCopiaPreticket);
    EXPECT_FALSE(c.cDatosCliente);
    EXPECT_EQ(refrescos, 0);
    EXPECT_EQ(copias(mesa), QList<int> { 1 });

    // The same key outside a close: the club prompt is offered (and given up), then the lock
    // refuses, and nothing is refreshed.
    c.edoLinea = QStringLiteral("Abierta");
    c.cDatosCliente = true;
    EXPECT_EQ(sales::ImprimeCuentaMesa(c), FinCuenta::Bloqueada);
    EXPECT_EQ(avisos, (QStringList { QStringLiteral("frmClub"), kBloqueo }));
    EXPECT_EQ(trabajos(), 1);
    EXPECT_EQ(refrescos, 0);
    EXPECT_TRUE(c.cDatosCliente);
}

// With offers on, the offer in force now sets every line's discount; with none in force a
// discount typed before goes back to 0. Offers off leave it.
TEST_P(BotonCuenta, OffersWriteTheirDiscountIntoTheTable)
{
    struct Caso
    {
        const char *nombre;
        int ofertas; // the terminal's switch
        int activa; // the department's
        QTime ahora;
        double dto;
    };
    const Caso casos[] = {
        { "in force", 1, 1, QTime(13, 30), 12.5 },
        { "outside its hours", 1, 1, QTime(18, 0), 0 },
        { "none in the department", 1, 0, QTime(13, 30), 0 },
        { "offers off", 0, 1, QTime(13, 30), 7.25 },
    };
    sql(QStringLiteral("INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje) VALUES (4, 12.5)"));
    const QString mesa = QStringLiteral("3");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(
            db().exec(QStringLiteral("UPDATE TiraAbierta SET Dto = 7.25 WHERE Mesa = ?"), { mesa })
                .ok());
        ASSERT_TRUE(
            db().exec(QStringLiteral("UPDATE Departamentos SET ActivarOfertas = ?, "
                                     "FechaInicioOferta = ?, FechaFinOferta = ?, "
                                     "HoraInicioOferta = ?, HoraFinOferta = ?, "
                                     "Pk_Oferta = 4 WHERE IdDepartamento = 1"),
                    { c.activa, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                        QDateTime(QDate(2026, 3, 31), QTime(0, 0)), QTime(12, 0), QTime(16, 0) })
                .ok());
        Param.lActivadoOfertasPromocion = c.ofertas;
        Clock::set(QDateTime(QDate(2026, 3, 10), c.ahora));
        muestra(mesa);
        v->bImprimir->press();
        Clock::reset();
        auto r = db().query(QStringLiteral("SELECT DISTINCT Dto FROM TiraAbierta WHERE "
                                           "Departamento = 1 AND Mesa = ?"),
            { mesa });
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->size(), 1);
        EXPECT_DOUBLE_EQ(r->begin()->value(0).toDouble(), c.dto);
    }
}

// With the kitchen sent on charging, the bill key sends the table's unsent dishes after the
// bill, and so does the charge key before its shift check: both through the kitchen key.
TEST_P(BotonCuenta, TheBillAndChargeKeysSendTheKitchenWhenAsked)
{
    Forms::unload<sales::fKUZ>();
    v = Forms::get<sales::fKUZ>();
    Param.lEnviaCocinaAlCobrar = 1;
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lEnviaCocinaAlCobrar = 0;
    EXPECT_EQ(trabajos(), 1);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada") });
    EXPECT_EQ(test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Cocina"))).size(), 1);

    sql(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0 WHERE Departamento = 1 AND "
                       "Mesa = '12'"));
    sql(QStringLiteral("UPDATE TiraAbierta SET Categoria = 1, Codigo = 105 WHERE "
                       "Departamento = 1 AND Mesa = '12' AND Secuencia = 1"));
    Param.lEnviaCocinaAlCobrar = 1;
    muestra(QStringLiteral("12"));
    avisos.clear();
    v->cTurno->setCaption(QString());
    v->bCobro->press();
    Param.lEnviaCocinaAlCobrar = 0;
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada"),
            QStringLiteral("Error Turno no elegido: Compruebe el Turno del KUZ") }));
    EXPECT_EQ(test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Cocina"))).size(), 2);
}

// With the spa on, the bill is followed by a voucher for each appointment of the table.
TEST_P(BotonCuenta, TheBillKeyPrintsTheSpaVouchers)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0, FechaServicio = '2026-12-20', "
                       "HoraServicio = '10:15:00' WHERE Departamento = 1 AND Mesa = '3' AND "
                       "Secuencia IN (2, 4)"));
    Param.lActivaGestionSpa = 1;
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lActivaGestionSpa = 0;
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[1].contains("HORA  SERVEI : 10:15"));
    EXPECT_TRUE(t[2].contains("DIA  SERVEI : 20/12/2026"));
}

// Under the fiscal switch the key numbers the table and forms its items; nothing prints.
TEST_P(BotonCuenta, TheFiscalLayoutNumbersTheTableWithoutPrinting)
{
    // The demo's table 3 has five lines; it takes the restaurant's next ticket.
    const QString numero = QString::number(test::contadorDpto(db(), 1));
    Param.lGeneraXMLFiscal = 1;
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    Param.lGeneraXMLFiscal = 0;
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(trabajos(), 0);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo"),
        QStringList(5, numero + QStringLiteral("/Abierta")));
}

// Under lQuensa the key prints the older bill: numbered once, marked pending, spooled.
TEST_P(BotonCuenta, TheOlderBillNumbersMarksAndPrintsTheTable)
{
    const QString numero = QString::number(test::contadorDpto(db(), 1));
    Param.lQuensa = QStringLiteral("1");
    muestra(QStringLiteral("3"));
    v->bImprimir->press();
    v->bImprimir->press();
    Param.lQuensa = QStringLiteral("0");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(trabajos(), 2);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo"),
        QStringList(5, numero + QStringLiteral("/Pendiente")));
}

KUZ_INSTANTIATE_DB_TEST(BotonCuenta);

} // namespace
