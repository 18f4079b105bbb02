// The print of a charged document: which layout the switches choose, and the print itself on the
// demo site, after a real close, with its failures logged and told rather than lost.
#include "charging/ImprimeTicket.h"

#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ImpresorasDpto.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/MesaFixture.h"
#include "printing/ticket/TicketFinal.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::charging;

namespace {

struct CasoMaqueta
{
    const char *nombre;
    std::function<void(Interruptores &)> ajusta;
    std::optional<Maqueta> maqueta; // none: nothing prints
    bool deMesa = false;
    bool cabecera = true;
};

TEST(EligeMaqueta, FirstRuleThatAppliesChoosesTheLayout)
{
    const CasoMaqueta casos[] = {
        { "defaults", [](Interruptores &) {}, Maqueta::TicketFinal },
        { "old bill wins",
            [](Interruptores &s) {
                s.lQuensa = "1";
                s.comprimido = true;
                s.lLaser = "1";
            },
            Maqueta::PreticketAntiguo, true, true },
        { "old bill on pages has no header",
            [](Interruptores &s) {
                s.lQuensa = "1";
                s.nImpLineas = 60;
            },
            Maqueta::PreticketAntiguo, true, false },
        { "old bill without a profile",
            [](Interruptores &s) {
                s.lQuensa = "1";
                s.perfilCargado = false;
            },
            Maqueta::PreticketAntiguo, true, true },
        { "no profile",
            [](Interruptores &s) {
                s.perfilCargado = false;
                s.lLaser = "1";
            },
            Maqueta::PreticketEstandar, true, true },
        { "compressed", [](Interruptores &s) { s.comprimido = true; }, Maqueta::ReimprimeTicket },
        { "payment only, micros",
            [](Interruptores &s) {
                s.lImprimeSolopago = "1";
                s.lImpresoraMicros = "1";
            },
            Maqueta::SoloPagoMicros, true, false },
        { "payment only", [](Interruptores &s) { s.lImprimeSolopago = "1"; }, Maqueta::SoloPago,
            true, true },
        { "payment only is 1, not 2",
            [](Interruptores &s) {
                s.lImprimeSolopago = "2";
                s.lLaser = "1";
            },
            Maqueta::TicketLaser },
        { "page printer on a roll",
            [](Interruptores &s) {
                s.lLaser = "1";
                s.lImpresionCundro = "1";
                s.lImpresionVOSKEL = true;
                s.ListarTiquetNuevo = true;
            },
            Maqueta::TicketLaser },
        { "empty lLaser is a page printer",
            [](Interruptores &s) {
                s.lLaser = "";
                s.nImpLineas = 60;
                s.lImpresionCundro = "1";
            },
            Maqueta::LaserCundro, true, false },
        { "pages, second layout",
            [](Interruptores &s) {
                s.lLaser = "1";
                s.nImpLineas = 60;
                s.lImpresionVOSKEL = true;
            },
            Maqueta::LaserVoskel },
        { "pages, closed ticket",
            [](Interruptores &s) {
                s.lLaser = "1";
                s.nImpLineas = 60;
                s.ListarTiquetNuevo = true;
                s.sinImpresion = true;
            },
            Maqueta::TicketCerrado },
        { "food and drink", [](Interruptores &s) { s.lImprimeTicketDesglosado = true; },
            Maqueta::ComidaBebida },
        { "service bill", [](Interruptores &s) { s.lFormatoImpHestrava = "1"; },
            Maqueta::PreticketServicio, true, true },
        { "closed ticket", [](Interruptores &s) { s.ListarTiquetNuevo = true; },
            Maqueta::TicketCerrado },
        { "closed ticket, no printing",
            [](Interruptores &s) {
                s.ListarTiquetNuevo = true;
                s.sinImpresion = true;
            },
            std::nullopt },
        { "fiscal lines", [](Interruptores &s) { s.lGeneraXMLFiscal = true; },
            Maqueta::EscribeLineas, true, true },
    };
    for (const CasoMaqueta &c : casos) {
        Interruptores s;
        c.ajusta(s);
        const auto l = EligeMaqueta(s);
        ASSERT_EQ(l.has_value(), c.maqueta.has_value()) << c.nombre;
        if (!l)
            continue;
        EXPECT_EQ(nombreMaqueta(l->maqueta).toStdString(), nombreMaqueta(*c.maqueta).toStdString())
            << c.nombre;
        EXPECT_EQ(l->deMesa, c.deMesa) << c.nombre;
        if (l->deMesa) {
            EXPECT_EQ(l->cabecera, c.cabecera) << c.nombre;
        }
    }
}

class ImpresionCobro : public test::SitioDemoImpresion
{
protected:
    void TearDown() override
    {
        resetProcessState();
        SitioDemoImpresion::TearDown();
    }

    // Table 12 of the restaurant closed in cash; the context of its print.
    ContextoImpresion cierra()
    {
        data::EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = QStringLiteral("12");
        e.ctx.camarero = 1;
        e.desglose.filas[0].codigo = QStringLiteral("1");
        e.desglose.filas[0].importe = *Importe::fromText(QStringLiteral("8.60"));
        e.desglose.total = *e.desglose.filas[0].importe;
        const auto r = charging::CierraMesa(db(), e);
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        r.estado.aplica();
        ContextoImpresion c;
        c.nDpto = 1;
        c.numTicket = r.estado.nTiquetActual;
        c.mesa = e.ctx.mesa;
        c.camarero = 1;
        c.lRecibido = *Importe::fromText(QStringLiteral("10"));
        c.lCambio = *Importe::fromText(QStringLiteral("1.40"));
        return c;
    }
    QList<QByteArray> tickets()
    {
        return test::trabajosEnCola(
            QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    }
    QStringList errores()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Descripcion FROM OperacionesErrores"));
        for (const auto &f : *r)
            out << f.value(0).toString();
        return out;
    }
};

// After a charge the paid ticket prints from Tira: the closed number as an invoice, lines,
// payments, received and change; the refresh and the customer flag still run.
TEST_P(ImpresionCobro, PaidTicketPrintsItsNumberLinesAndPayments)
{
    ContextoImpresion c = cierra();
    bool refrescado = false, limpiado = false;
    c.refrescaLineas = [&] { refrescado = true; };
    c.limpiaDatosCliente = [&] { limpiado = true; };
    Param.lTextoDevolucion = QStringLiteral("1");
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    const QByteArray &b = t[0];
    const QByteArray numero = QByteArray::number(c.numTicket);
    for (const QByteArray &esperado :
        { "Factura   : " + QByteArray(9 - numero.size(), ' ') + numero, QByteArray("Agua mineral"),
            QByteArray("Forma de Pago: Efectivo"), QByteArray("8,60"),
            QByteArray("Recibido: 10   Devoluci") })
        EXPECT_TRUE(b.contains(esperado)) << esperado.toStdString() << "\n" << b.toStdString();
    EXPECT_FALSE(refrescado); // a charge's print leaves the lines to its window
    EXPECT_TRUE(limpiado);
    EXPECT_TRUE(errores().isEmpty());
}

// A paid ticket asks each fact of its department, products and labels once: a ticket of twice
// the lines of the same products makes no more statements than the table's own.
TEST_P(ImpresionCobro, APaidTicketAsksEachProductOnceHoweverManyLinesItHas)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, Camarero, Edo, Moneda, nMesaOrden) "
                       "SELECT Departamento, k.m, Secuencia + k.n, Comensales, Categoria, Codigo, "
                       "Unidades, Importe, Camarero, Edo, Moneda, 13 FROM TiraAbierta, (SELECT "
                       "'13' AS m, 0 AS n UNION ALL SELECT '13', 100 UNION ALL SELECT '14', 0) k "
                       "WHERE Departamento = 1 AND Mesa = '12';"));
    const auto idas = [this](const QString &mesa, const char *total) {
        data::EntradaCierre e;
        e.ctx.departamento = 1;
        e.ctx.mesa = mesa;
        e.ctx.camarero = 1;
        e.desglose.filas[0].codigo = QStringLiteral("1");
        e.desglose.filas[0].importe = *Importe::fromText(QLatin1String(total));
        e.desglose.total = *e.desglose.filas[0].importe;
        const auto r = charging::CierraMesa(db(), e);
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        r.estado.aplica();
        ContextoImpresion c;
        c.nDpto = 1;
        c.numTicket = r.estado.nTiquetActual;
        c.mesa = mesa;
        c.camarero = 1;
        const qint64 antes = db().roundTrips();
        const QStringList fallos = ImprimeTicket(c);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
        return db().roundTrips() - antes;
    };
    // The first print of the program also loads what it keeps for the next ones.
    idas(QStringLiteral("14"), "8.60");
    const qint64 sencilla = idas(QStringLiteral("12"), "8.60");
    const qint64 doble = idas(QStringLiteral("13"), "17.20");
    EXPECT_EQ(doble, sencilla);
    const auto t = tickets();
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[2].contains("17,20")) << t[2].toStdString();
}

// The standard bill printed as a charge's layout carries the charge's values: the amount
// received and the change as the window shows them, the donation typed and its total; a
// charge with nothing received and no donation prints neither.
TEST_P(ImpresionCobro, TheChargesBillPrintsReceivedChangeAndDonation)
{
    Param.lTextoDevolucion = QStringLiteral("1");
    Param.lDonativo = QStringLiteral("1");
    cTextoDonativo = QStringLiteral("Donativo");
    struct Caso
    {
        const char *nombre;
        const char *recibido, *cambio, *donativo;
        QList<QByteArray> hay, falta;
    };
    const QByteArray devolucion = printing::TrabajoTexto().texto(QStringLiteral("Devolución: "));
    // One close; each bill reads its staging copy again.
    ContextoImpresion ctx = cierra();
    const Caso casos[] = {
        { "received, change and a donation", "50,00", "41,40", "2.50",
            { "Recibido: 50,00   " + devolucion + "41,40", "Donativo: 2,5",
                "Importe TOTAL:  \x1b!!11,10" }, // 8,60 + 2,50
            {} },
        { "nothing received, no donation", "0", "0", "0", {}, { "Recibido: ", "Donativo: " } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ctx.cobro.lblRecibido = QString::fromLatin1(c.recibido);
        ctx.cobro.lblCambio = QString::fromLatin1(c.cambio);
        ctx.donativo = *Importe::fromText(QString::fromLatin1(c.donativo));
        LlamadaMaqueta l;
        l.maqueta = Maqueta::PreticketEstandar;
        l.deMesa = true;
        l.ctx = &ctx;
        const int antes = int(tickets().size());
        lLeeDeTemporal = true; // as the charging window prints
        const Status st = ImprimeConMaqueta(l);
        lLeeDeTemporal = false;
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        const auto t = tickets();
        ASSERT_EQ(t.size(), antes + 1);
        const QByteArray &b = t.last();
        for (const QByteArray &e : c.hay)
            EXPECT_TRUE(b.contains(e)) << e.toStdString() << "\n" << b.toStdString();
        for (const QByteArray &e : c.falta)
            EXPECT_FALSE(b.contains(e)) << e.toStdString() << "\n" << b.toStdString();
    }
}

// A department marked for compressed tickets gets the 35-column compact ticket after a charge,
// and the print moves no counter.
TEST_P(ImpresionCobro, ACompressedDepartmentPrintsTheCompactTicket)
{
    sql(QStringLiteral("UPDATE Departamentos SET Comprimido = 1 WHERE IdDepartamento = 1"));
    ContextoImpresion c = cierra();
    const auto contadores = [&] {
        return db()
            .query(QStringLiteral("SELECT Tiquet, Albaran FROM Departamentos WHERE "
                                  "IdDepartamento = 1"))
            ->at(0);
    };
    const QSqlRecord antes = contadores();
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    const QByteArray numero = QByteArray::number(c.numTicket);
    const QByteArray encabezado
        = printing::TrabajoTexto().oem(QStringLiteral("Uni Descripción                 Eur"));
    for (const QByteArray &esperado : { "Factura: " + QByteArray(7 - numero.size(), ' ') + numero,
             encabezado, QByteArray(35, '\xc4') + "\r\n" })
        EXPECT_TRUE(t[0].contains(esperado)) << esperado.toStdString() << "\n"
                                             << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("TIQUET N")); // a bare number heading: not the layout's own
    const QSqlRecord despues = contadores();
    EXPECT_EQ(despues.value(0).toInt(), antes.value(0).toInt());
    EXPECT_EQ(despues.value(1).toInt(), antes.value(1).toInt());
}

// A department that asks for the food and drink breakdown gets the ticket with its subtotals
// after a charge, paid in cash; the print moves no counter.
TEST_P(ImpresionCobro, AFoodAndDrinkDepartmentPrintsItsSubtotals)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeTicketDesglosado = 1 WHERE "
                       "IdDepartamento = 1"));
    ContextoImpresion c = cierra();
    const auto contador = [&] {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
            ->toInt();
    };
    const int antes = contador();
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_GE(t.size(), 1);
    const QByteArray numero = QByteArray::number(c.numTicket);
    for (const QByteArray &esperado :
        { "Factura   : " + QByteArray(9 - numero.size(), ' ') + numero, QByteArray("SubTotal "),
            QByteArray("Forma de Pago: Efectivo") })
        EXPECT_TRUE(t[0].contains(esperado)) << esperado.toStdString() << "\n"
                                             << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("TIQUET N")); // a bare number heading: not the layout's own
    EXPECT_EQ(contador(), antes);
    EXPECT_TRUE(errores().isEmpty()) << errores().join(u'|').toStdString();
}

// With lImprimeSolopago "1" and lImpresoraMicros on, the print after a charge is the narrow
// payment-only ticket of the staging copy: its invoice line under the closed number, the
// 33-column rules and the cash payment in full.
TEST_P(ImpresionCobro, SoloPagoMicrosPrintsAfterTheCharge)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    Param.lImpresoraMicros = QStringLiteral("1");
    ContextoImpresion c = cierra();
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    Param.lImprimeSolopago = Param.lImpresoraMicros = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    const QByteArray numero = QByteArray::number(c.numTicket).rightJustified(9, ' ');
    for (const QByteArray &esperado : { "Factura: " + numero + "      Pax: ",
             "\r\n" + QByteArray(33, '_') + "\r\n", QByteArray("Forma de Pago: Efectivo") })
        EXPECT_TRUE(t[0].contains(esperado)) << esperado.toStdString() << "\n"
                                             << t[0].toStdString();
}

// The narrow ticket's copy while a billed table is being closed: the number line, the table
// line, both rules and the euro heads keep their places blank, and the room's guest still
// prints.
TEST_P(ImpresionCobro, SoloPagoMicrosCopyDuringTheCloseKeepsTheGuestsRoomLine)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    Param.lImpresoraMicros = QStringLiteral("1");
    ContextoImpresion c = cierra();
    // The close's stamps first, then the room of Luis Gil's stay on the staged rows.
    ASSERT_TRUE(data::AplicaSellosStaged(db()).ok());
    sql(QStringLiteral("UPDATE TiraTemp SET Habitacion = '807'"));
    lCopiaPreticket = true;
    lLeeDeTemporal = true;
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = lCopiaPreticket = false;
    Param.lImprimeSolopago = Param.lImpresoraMicros = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    QList<QByteArray> ls = t[0].split('\n');
    for (QByteArray &l : ls)
        if (l.endsWith('\r'))
            l.chop(1);
    const QByteArray huesped
        = printing::TrabajoTexto().oem(QStringLiteral("Hab: 807 - Luis Gil (807)"));
    const qsizetype i = ls.indexOf(huesped);
    ASSERT_GT(i, 2) << t[0].toStdString();
    EXPECT_EQ(ls.mid(i - 2, 8), QList<QByteArray>({ " ", " ", huesped, "", "", "", "", "" }))
        << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("Factura: ")) << t[0].toStdString();
}

// With lImprimeSolopago "1" the close prints the payment-only ticket from its staging copy:
// the close's number under "Factura", what was paid, and no counter moves.
TEST_P(ImpresionCobro, ThePaymentOnlyTicketPrintsAfterTheChargeSoloPago)
{
    Param.lImprimeSolopago = QStringLiteral("1");
    ContextoImpresion c = cierra();
    const int antes = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                 "IdDepartamento = 1"))
                          ->toInt();
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    Param.lImprimeSolopago = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    const QByteArray numero
        = "Factura   : " + QByteArray::number(c.numTicket).rightJustified(9, ' ');
    EXPECT_TRUE(t[0].contains(numero)) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("Forma de Pago: ")) << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("TIQUET N")); // a bare number heading: not the layout's own
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                         "IdDepartamento = 1"))
                  ->toInt(),
        antes);
}

// With lFormatoImpHestrava the charge prints the service bill of the table from the close's
// staged rows (its 53-column heading and the closed number as an invoice), and no counter
// moves.
TEST_P(ImpresionCobro, TheServiceLayoutPrintsTheServiceBill)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    Param.lFormatoImpHestrava = QStringLiteral("1");
    ContextoImpresion c = cierra();
    const int tiquet = test::contadorDpto(db(), 1);
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    Param.lFormatoImpHestrava = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    const QByteArray numero = QByteArray::number(c.numTicket).rightJustified(9, ' ');
    const QByteArray encabezado
        = printing::TrabajoTexto().oem(QStringLiteral("Uni  Descripción                "));
    for (const QByteArray &esperado : { "Factura   : " + numero + "    Camarero: ", encabezado,
             "\r\n" + QByteArray(53, '\xc4') + "\r\n", QByteArray("Agua mineral") })
        EXPECT_TRUE(t[0].contains(esperado)) << esperado.toStdString() << "\n"
                                             << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("TIQUET N")); // a bare number heading: not the layout's own
    EXPECT_EQ(test::contadorDpto(db(), 1), tiquet);
    EXPECT_TRUE(errores().isEmpty()) << errores().join(u'|').toStdString();
}

// A page printer on a paged profile with lImpresionCundro: the charge prints the Cundro bill of
// the table from the close's staged rows, one PDF under the closed number instead of the least
// form's job, and no counter moves.
TEST_P(ImpresionCobro, TheCundroBillPrintsAfterTheCharge)
{
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 60;"));
    Param.lImpresionCundro = QStringLiteral("2");
    ContextoImpresion c = cierra();
    const int tiquet = test::contadorDpto(db(), 1);
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    Param.lImpresionCundro = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    EXPECT_TRUE(tickets().isEmpty()); // no text job beside the page
    const QDir spool(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(test::contadorDpto(db(), 1), tiquet);
    EXPECT_TRUE(errores().isEmpty()) << errores().join(u'|').toStdString();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const test::Salida t = test::ejecuta(
        pdftotext, { QStringLiteral("-layout"), spool.filePath(pdfs[0]), QStringLiteral("-") });
    EXPECT_TRUE(t.texto.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.numTicket))))
        << t.texto.toStdString();
    EXPECT_TRUE(t.texto.contains(QStringLiteral("Mesa: 12"))) << t.texto.toStdString();
}

// A charge to a room hands the bill printed after it the first payment row's room and guest:
// the payment-only ticket's all-inclusive offer asks the hotel about that room.
TEST_P(ImpresionCobro, TheBillAfterAChargeToARoomAsksAboutThatRoom)
{
    struct Habitaciones : test::EnlaceHotelFalso
    {
        QStringList preguntadas;
        QString AllIncHabitacion(const QVariant &h, int) override
        {
            preguntadas << h.toString();
            return {};
        }
    };
    auto hotel = std::make_shared<Habitaciones>();
    hotel::InstalaEnlaceHotel(hotel);
    Param.lTIncluido = QStringLiteral("1");
    Param.lImprimeSolopago = QStringLiteral("1");
    ContextoImpresion c = cierra();
    data::DesgloseCobro d;
    d.filas[0].codigo = QStringLiteral("5");
    d.filas[0].habitacion = QStringLiteral("215");
    d.filas[0].nombre = QStringLiteral("GARCIA LOPEZ");
    d.total = *Importe::fromText(QStringLiteral("8.60"));
    ValoresCobroImpresion(c, d);
    lLeeDeTemporal = true;
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    hotel::InstalaEnlaceHotel(nullptr);
    Param.lTIncluido = Param.lImprimeSolopago = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    EXPECT_EQ(hotel->preguntadas, QStringList({ QStringLiteral("215") }));
    EXPECT_EQ(c.nombre0, QStringLiteral("GARCIA LOPEZ"));
    EXPECT_EQ(c.cobro.lTotal, d.total);
}

// An installed layout takes the print, with the arguments of its row.
TEST_P(ImpresionCobro, InstalledLayoutIsCalledWithTheDocumentsArguments)
{
    ContextoImpresion c = cierra();
    std::vector<LlamadaMaqueta> llamadas;
    InstalaMaqueta(Maqueta::TicketFinal, [&](const LlamadaMaqueta &l) {
        llamadas.push_back(l);
        return Status();
    });
    EXPECT_TRUE(ImprimeTicket(c).isEmpty());
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_FALSE(llamadas[0].deMesa);
    EXPECT_TRUE(llamadas[0].conCobro);
    EXPECT_EQ(llamadas[0].impresora.section(u';', 0, 0).toStdString(), "Impresora Tickets");
    EXPECT_EQ(llamadas[0].ctx->numTicket, c.numTicket);
    EXPECT_TRUE(tickets().isEmpty());
}

// A layout that fails is logged and told; the later steps still run. The closed-ticket layout
// with the no-printing toggle prints nothing and fails nothing.
TEST_P(ImpresionCobro, FailingLayoutIsLoggedAndTheLaterStepsRun)
{
    ContextoImpresion c = cierra();
    bool refrescado = false;
    c.refrescaLineas = [&] { refrescado = true; };
    InstalaMaqueta(Maqueta::TicketFinal,
        [](const LlamadaMaqueta &) { return Status::failure(QStringLiteral("sin papel")); });
    const QStringList fallos = ImprimeTicket(c);
    ASSERT_EQ(fallos.size(), 1);
    EXPECT_EQ(fallos[0].toStdString(), "ImprimeTicketFinal: sin papel");
    EXPECT_EQ(errores(), QStringList { fallos[0] });
    EXPECT_TRUE(refrescado);

    Param.ListarTiquetNuevo = 1;
    c.sinImpresion = true;
    refrescado = false;
    EXPECT_TRUE(ImprimeTicket(c).isEmpty());
    EXPECT_TRUE(refrescado);
    EXPECT_TRUE(tickets().isEmpty());
}

// With the spa on, the print ends with a voucher per appointment still on the table; a run
// that fails is logged and the print goes on.
TEST_P(ImpresionCobro, TheSpaVouchersFollowThePaidTicket)
{
    InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) { return Status(); });
    sql(QStringLiteral("UPDATE TiraAbierta SET FechaServicio = '2026-12-20', HoraServicio = "
                       "'09:05:00' WHERE Departamento = 1 AND Mesa = '3' AND Secuencia = 2"));
    ContextoImpresion c;
    c.nDpto = 1;
    c.mesa = QStringLiteral("3");
    c.comensales = QStringLiteral("4");
    bool refrescado = false;
    c.refrescaLineas = [&] { refrescado = true; };
    Param.lActivaGestionSpa = 1;
    EXPECT_TRUE(ImprimeTicket(c).isEmpty());
    auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains(" Pers: 4     Hora: "));
    EXPECT_TRUE(t[0].contains("HORA  SERVEI : 9:05"));

    sql(QStringLiteral("DROP TABLE Configuracion"));
    const QStringList fallos = ImprimeTicket(c);
    Param.lActivaGestionSpa = 0;
    ASSERT_EQ(fallos.size(), 1);
    EXPECT_TRUE(fallos[0].startsWith(QStringLiteral("Tiquets de servicio: ")))
        << fallos[0].toStdString();
    EXPECT_TRUE(refrescado);
    EXPECT_EQ(tickets().size(), 1);
}

// Under the fiscal switch the print numbers the table still open and forms its items; nothing
// is sent.
TEST_P(ImpresionCobro, TheFiscalLayoutNumbersTheOpenTable)
{
    ContextoImpresion c;
    c.nDpto = 1;
    c.mesa = QStringLiteral("3");
    // The demo's table 3 has five lines; it takes the restaurant's next ticket.
    const QString numero = QString::number(test::contadorDpto(db(), 1));
    Param.lGeneraXMLFiscal = 1;
    const QStringList fallos = ImprimeTicket(c);
    Param.lGeneraXMLFiscal = 0;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo"),
        QStringList(5, numero + QStringLiteral("/Abierta")));
}

// Under lQuensa the print takes the older bill of the table: numbered, marked and spooled.
TEST_P(ImpresionCobro, TheOlderBillPrintsTheTable)
{
    ContextoImpresion c;
    c.nDpto = 1;
    c.mesa = QStringLiteral("3");
    c.camarero = 2;
    const int numero = test::contadorDpto(db(), 1);
    Param.lQuensa = QStringLiteral("1");
    const QStringList fallos = ImprimeTicket(c);
    Param.lQuensa = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Tiquet: " + QByteArray::number(numero) + " ")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains(QByteArray(45, '\xC4')));
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo, Camarero"),
        QStringList(5, QString::number(numero) + QStringLiteral("/Pendiente/2")));
}

// After a close the older bill reads the close's staging copy: it prints the closed number as
// an invoice and takes none.
TEST_P(ImpresionCobro, TheOlderBillAfterACloseKeepsTheClosedNumber)
{
    const ContextoImpresion c = cierra();
    const int contador = test::contadorDpto(db(), 1);
    Param.lQuensa = QStringLiteral("1");
    Param.lLobrent = QStringLiteral("1");
    lLeeDeTemporal = true;
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    Param.lQuensa = Param.lLobrent = QStringLiteral("0");
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    EXPECT_EQ(test::contadorDpto(db(), 1), contador);
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Factura: " + QByteArray::number(c.numTicket) + " "))
        << t[0].toStdString();
}

// A department whose printer is not mapped anywhere: the person is asked to retry; declining
// ends the print without a ticket, as a choice rather than a failure.
TEST_P(ImpresionCobro, UnreachablePrinterAsksToRetry)
{
    ContextoImpresion c = cierra();
    RawPrinter::shared().configure({});
    EXPECT_TRUE(ImprimeTicket(c).isEmpty());
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("Impresora no preparada")))
        << avisos.join(u'|').toStdString();
    EXPECT_TRUE(errores().isEmpty());
    EXPECT_TRUE(tickets().isEmpty());
}

// Terminal A reprints ticket N while terminal B's close holds the department's counter: the
// reprint neither waits for B nor moves the counter, and prints N's rows only; the ticket B
// prints right after its commit holds exactly the lines it committed.
TEST_P(ImpresionCobro, AReprintDuringAnotherTerminalsCloseSeesOnlyCommittedDocuments)
{
    const ContextoImpresion c = cierra();
    const int n = c.numTicket;
    ASSERT_TRUE(db().exec(QStringLiteral(
                              "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                              "Comensales, Categoria, Codigo, \"Desc\", N_Tiquet, Camarero, "
                              "Orden, Unidades, Importe, Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, "
                              "nMesaOrden) VALUES (1, '13', 1, 2, 5, 501, 'Caña de O''Neil', 0, "
                              "1, 0, 3, 0.10, '2024-11-04', '21:36:00', 'Abierta', '1', 'EUR', "
                              "'N', 13)"))
                    .ok());
    const auto contador = [this] {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                   "IdDepartamento = 1"))
            ->toInt();
    };
    const int antes = contador();

    auto ajustes = database().settings();
    ajustes.lockTimeoutMs = 300;
    Db b;
    ASSERT_TRUE(b.open(ajustes).ok());
    data::EntradaCierre e;
    e.ctx.departamento = 1;
    e.ctx.mesa = QStringLiteral("13");
    e.ctx.camarero = 1;
    e.desglose.filas[0].codigo = QStringLiteral("1");
    e.desglose.filas[0].importe = *Importe::fromText(QStringLiteral("0.30"));
    e.desglose.total = *e.desglose.filas[0].importe;
    Status reimpresion = Status::failure(QStringLiteral("no llegó a imprimirse"));
    int durante = -1;
    QList<QByteArray> trabajosDurante;
    e.ganchos.valoresTiquet = [&](data::CierreEnCurso &) {
        printing::ticket::LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = n;
        l.numTicket = n;
        lLeeDeTemporal = true; // as a reprint from ticket management
        reimpresion = printing::ticket::ImprimeTicketFinal(l);
        lLeeDeTemporal = false;
        durante = contador();
        trabajosDurante = tickets();
        return data::RespuestaGancho::sigue();
    };
    const auto r = charging::CierraMesa(b, e);
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
    b.close();

    EXPECT_TRUE(reimpresion.ok()) << reimpresion.error().toStdString();
    EXPECT_EQ(durante, antes);
    ASSERT_EQ(trabajosDurante.size(), 1);
    const QByteArray numeroN = QByteArray::number(n);
    EXPECT_TRUE(trabajosDurante[0].contains(
        "Factura   : " + QByteArray(9 - numeroN.size(), ' ') + numeroN));
    EXPECT_TRUE(trabajosDurante[0].contains("Agua mineral"));
    EXPECT_FALSE(trabajosDurante[0].contains("O'Neil"));

    // B's ticket, printed after its commit.
    r.estado.aplica();
    ContextoImpresion deB = c;
    deB.numTicket = r.estado.nTiquetActual;
    deB.mesa = QStringLiteral("13");
    EXPECT_EQ(deB.numTicket, antes);
    EXPECT_TRUE(ImprimeTicket(deB).isEmpty());
    const auto t = tickets();
    ASSERT_EQ(t.size(), 2);
    const QByteArray &suyo = t[1];
    EXPECT_TRUE(suyo.contains("Mesa      :   13")) << suyo.toStdString();
    EXPECT_EQ(suyo.count("O'Neil"), 1);
    EXPECT_TRUE(suyo.contains("0,30"));
    EXPECT_FALSE(suyo.contains("Agua mineral"));
}

// The page paid ticket on the demo: a charge in a department with a page printer writes one PDF
// under the spool and no text job, in the form the switches choose, and moves no counter; each of
// the three page layouts reaches its own form and no text job; a failure inside the ticket
// drops its page and leaves one error row naming the document.
TEST_P(ImpresionCobro, APagePrinterDepartmentPrintsThePageTicket)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1"));
    ContextoImpresion c = cierra();
    const QString cola = QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets"));
    const auto pdfs = [&] {
        QStringList out;
        QDirIterator it(cola, { QStringLiteral("*.pdf") }, QDir::Files);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    };
    const auto texto = [](const QString &pdf) {
        QProcess p;
        p.start(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const auto contadores = [&] {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet + Albaran FROM Departamentos WHERE "
                                   "IdDepartamento = 1"))
            .value()
            .toInt();
    };
    const int antes = contadores();
    const QString numero = QString::number(c.numTicket);
    lLeeDeTemporal = true; // as the charging window prints
    const QStringList fallos = ImprimeTicket(c);
    lLeeDeTemporal = false;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(u'|').toStdString();
    EXPECT_TRUE(tickets().isEmpty()) << "no text job beside the page";
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(texto(pdfs()[0]).contains(QStringLiteral("Factura: ") + numero))
        << texto(pdfs()[0]).toStdString();
    EXPECT_EQ(contadores(), antes);

    struct Caso
    {
        Maqueta maqueta;
        QString rasgo; // a text only that form prints
    };
    const Caso casos[] = {
        { Maqueta::TicketLaser, QStringLiteral("Factura: ") + numero },
        { Maqueta::LaserVoskel, QStringLiteral("Agua mineral") },
        { Maqueta::ReimprimeLaserCundro, QStringLiteral("Mesa: 12") },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(nombreMaqueta(k.maqueta).toStdString());
        EXPECT_TRUE(MaquetaCargaImpresora(k.maqueta));
        LlamadaMaqueta l;
        l.maqueta = k.maqueta;
        l.ctx = &c;
        const int n = int(pdfs().size());
        const Status st = ImprimeConMaqueta(l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_EQ(pdfs().size(), n + 1);
        const QString t = texto(pdfs().last());
        EXPECT_TRUE(t.contains(k.rasgo)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("TIQUET N"))) << "a bare number heading";
        EXPECT_TRUE(tickets().isEmpty());
    }

    // The payment methods cannot be read: the page is dropped, the failure logged once with its
    // statement, and told in Spanish after the ticket it is about.
    dropStatisticsViews();
    sql(QStringLiteral("ALTER TABLE Formas_Pago RENAME TO Formas_Pago_Fuera"));
    const int n = int(pdfs().size());
    lLeeDeTemporal = true;
    const QStringList fallo = ImprimeTicket(c);
    lLeeDeTemporal = false;
    sql(QStringLiteral("ALTER TABLE Formas_Pago_Fuera RENAME TO Formas_Pago"));
    ASSERT_EQ(fallo.size(), 1);
    EXPECT_EQ(fallo[0],
        QStringLiteral("ImprimeTicketLaser: Tiquet 5: La base de datos no reconoce la instrucción: "
                       "puede que le falte una actualización."));
    // One error row, the failure and its statement as its column holds them.
    const QStringList filas = errores();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("ImprimeTicketLaser: Tiquet ") + numero + u':'))
        << filas[0].toStdString();
    EXPECT_TRUE(filas[0].contains(QStringLiteral("Formas_Pago"), Qt::CaseInsensitive))
        << filas[0].toStdString();
    EXPECT_EQ(pdfs().size(), n);
}

KUZ_INSTANTIATE_DB_TEST(ImpresionCobro);

} // namespace
