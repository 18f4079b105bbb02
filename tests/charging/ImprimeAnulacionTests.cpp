// The print of a cancelling or rectifying document on the demo site: the layout each writer's
// switches choose and what it is handed, on recording layouts; the real job on the restaurant's
// spooled receipt printer with its cancellation or rectification heading; the trace line; and a
// print that fails after the cancellation's commit.
#include "charging/DesgloseDocumento.h"
#include "charging/LogTicket.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/ImprimeAnulacion.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace imprime_anulacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Status;
using test::operator""_b;

const Maqueta kMaquetas[] = { Maqueta::TicketAntiguo, Maqueta::ReimprimeTicket,
    Maqueta::TicketLaser, Maqueta::TicketMicros, Maqueta::ComidaBebida, Maqueta::TicketServicio,
    Maqueta::TicketCerrado, Maqueta::TicketFinal };

// The demo's restaurant (department 1) holds ticket 3, paid in cash: 56,40 on table 5.
class ImprimeAnulacionTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        m_param = Param;
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lCreaFicheroLog = 0;
        Param.lQuensa = QStringLiteral("0");
        Param.lTicketComp = QStringLiteral("0");
        Param.lLaser = QStringLiteral("0");
        Param.lImpresoraMicros = QStringLiteral("0");
        Param.lFormatoImpHestrava = QStringLiteral("0");
        Param.ListarTiquetNuevo = 0;
        platform::Clock::set(QDateTime(QDate::currentDate(), QTime(23, 50)));
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        CierraLogTicket();
        platform::Clock::reset();
        nAlbaran = 0;
        lLeeDeTemporal = false;
        Param = m_param;
        SitioDemoImpresion::TearDown();
    }

    // Every layout records what it was handed and the process-wide values it ran under.
    void graba()
    {
        for (Maqueta m : kMaquetas)
            InstalaMaqueta(m, [this](const LlamadaMaqueta &l) {
                QString r = QStringLiteral("%1 tiquet %2 albaran %3 nAlbaran %4 %5%6")
                                .arg(nombreMaqueta(l.maqueta))
                                .arg(l.ctx->numTicket)
                                .arg(l.ctx->numAlbaran)
                                .arg(nAlbaran)
                                .arg(l.cModo)
                                .arg(l.numOriginal);
                if (lLeeDeTemporal)
                    r += QStringLiteral(" temporal");
                if (!l.textoQr.isEmpty() || !l.formOrigen.isEmpty()
                    || !l.ctx->ResultadoXML_Firma.isEmpty())
                    r += QStringLiteral(" con QR");
                r += QStringLiteral(" en ") + l.impresora;
                impresos << r;
                return Status();
            });
    }

    ResultadoAnulacion anulaTiquet3()
    {
        PeticionAnulacion p;
        p.clave = data::ClaveDocumento { 1, QStringLiteral("FS1"), 3, 0 };
        p.motivo = QStringLiteral("Mesa equivocada");
        p.camarero = 1;
        p.dptoTerminal = 1;
        auto doc = CargaDocumento(db(), p.clave, platform::Importe::fromUnits(564000), p.panel);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        return AnulaDocumento(db(), p);
    }

    int cuenta(const QString &consulta)
    {
        auto n = db().scalar(consulta);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.ok() ? n->toInt() : -1;
    }

    QStringList impresos;
    TerminalParams m_param;
};

// The first row that applies for the writer that made the document, and what the layout is
// handed: the new number to read the lines by (a delivery note's by its Albaran), the cancelled
// number for the heading in mode "A", nAlbaran and lLeeDeTemporal while it runs.
TEST_P(ImprimeAnulacionTest, TheWriterAndTheSwitchesChooseTheLayoutAndItsNumbers)
{
    graba();
    using R = RutinaAnulacion;
    struct Caso
    {
        const char *nombre;
        R rutina;
        std::function<void(InterruptoresAnulacion &)> pon;
        int tipoFormaPago;
        const char *impreso; // empty: nothing printed
        int nAlbaranDespues;
    };
    const auto pon = [](QString InterruptoresAnulacion::*campo, const char *valor) {
        return [=](InterruptoresAnulacion &s) { s.*campo = QString::fromLatin1(valor); };
    };
    const auto enciende = [](bool InterruptoresAnulacion::*campo) {
        return [=](InterruptoresAnulacion &s) { s.*campo = true; };
    };
    const auto nuevoConTbai = [](InterruptoresAnulacion &s) {
        s.ListarTiquetNuevo = true;
        s.ticketbai = true;
    };
    const auto nada = [](InterruptoresAnulacion &) {};
    const Caso casos[] = {
        { "no switch", R::Tiquet, nada, 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        // The legacy layout runs under the delivery-note number there was, and keeps it.
        { "lQuensa, before lTicketComp", R::Tiquet,
            [](InterruptoresAnulacion &s) {
                s.lQuensa = QStringLiteral("1");
                s.lTicketComp = QStringLiteral("1");
            },
            0, "ImprimeTicketAntiguo tiquet 21 albaran 0 nAlbaran 77 A3 en Impresora Tickets", 77 },
        { "lTicketComp", R::TiquetAbono, pon(&InterruptoresAnulacion::lTicketComp, "1"), 0,
            "ReimprimeTicket tiquet 21 albaran 0 nAlbaran 0 A3 temporal en Impresora Tickets", 0 },
        { "lTicketComp for a negative ticket", R::TiquetNegativos,
            pon(&InterruptoresAnulacion::lTicketComp, "1"), 0,
            "ReimprimeTicket tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        // An empty lLaser (a department without a row) is a page printer too.
        { "empty lLaser", R::Tiquet, pon(&InterruptoresAnulacion::lLaser, ""), 0,
            "ImprimeTicketLaser tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "lImpresoraMicros", R::TiquetNegativos,
            pon(&InterruptoresAnulacion::lImpresoraMicros, "2"), 0,
            "ImprimeTicketMicros tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "split ticket", R::TiquetAbono,
            enciende(&InterruptoresAnulacion::lImprimeTicketDesglosado), 0,
            "ImprimeTicketComidaBebida tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "split ticket for a negative ticket", R::TiquetNegativos,
            enciende(&InterruptoresAnulacion::lImprimeTicketDesglosado), 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "lFormatoImpHestrava", R::Tiquet, pon(&InterruptoresAnulacion::lFormatoImpHestrava, "1"),
            0, "ImprimeTicketServicio tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        // The new closed ticket prints a cancelling ticket only under TicketBAI and not for a
        // cash or card payment; otherwise nothing prints at all.
        { "new layout without TicketBAI", R::Tiquet,
            enciende(&InterruptoresAnulacion::ListarTiquetNuevo), 2, "", 0 },
        { "new layout, TicketBAI, cash", R::Tiquet, nuevoConTbai, 0, "", 0 },
        { "new layout, TicketBAI, card", R::TiquetAbono, nuevoConTbai, 1, "", 0 },
        { "new layout, TicketBAI, room", R::Tiquet, nuevoConTbai, 2,
            "ImprimeTicketCerrado tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "new layout, TicketBAI, no payment method", R::TiquetAbono, nuevoConTbai, -1,
            "ImprimeTicketCerrado tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        { "new layout for a negative ticket", R::TiquetNegativos,
            enciende(&InterruptoresAnulacion::ListarTiquetNuevo), 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets", 0 },
        // A delivery note is read by its new number in Albaran, which nAlbaran keeps.
        { "delivery note, lQuensa has no row", R::Albaran,
            pon(&InterruptoresAnulacion::lQuensa, "1"), 0,
            "ImprimeTicketFinal tiquet 0 albaran 21 nAlbaran 21 A3 en Impresora Tickets", 21 },
        { "delivery note, lTicketComp before lLaser", R::Albaran,
            [](InterruptoresAnulacion &s) {
                s.lTicketComp = QStringLiteral("1");
                s.lLaser = QStringLiteral("1");
            },
            0, "ReimprimeTicket tiquet 0 albaran 21 nAlbaran 21 A3 temporal en Impresora Tickets",
            21 },
        { "delivery note, lLaser", R::Albaran, pon(&InterruptoresAnulacion::lLaser, "1"), 0,
            "ImprimeTicketLaser tiquet 0 albaran 21 nAlbaran 21 A3 en Impresora Tickets", 21 },
        { "delivery note, new layout, no TicketBAI", R::Albaran,
            enciende(&InterruptoresAnulacion::ListarTiquetNuevo), 0,
            "ImprimeTicketCerrado tiquet 0 albaran 21 nAlbaran 21 A3 en Impresora Tickets", 21 },
        // A modification's new document prints in mode "M"; a ticket by the first printer switch
        // that is on, lTicketComp only as "1", never split, closed or read as an invoice.
        { "modification, no switch", R::ModificaTiquet, nada, 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, lQuensa, before lTicketComp", R::ModificaTiquet,
            [](InterruptoresAnulacion &s) {
                s.lQuensa = QStringLiteral("1");
                s.lTicketComp = QStringLiteral("1");
            },
            0, "ImprimeTicketAntiguo tiquet 21 albaran 0 nAlbaran 77 M3 en Impresora Tickets", 77 },
        { "modification, lTicketComp", R::ModificaTiquet,
            pon(&InterruptoresAnulacion::lTicketComp, "1"), 0,
            "ReimprimeTicket tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, lTicketComp other than 1", R::ModificaTiquet,
            pon(&InterruptoresAnulacion::lTicketComp, "2"), 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, lImpresoraMicros before lLaser", R::ModificaTiquet,
            [](InterruptoresAnulacion &s) {
                s.lImpresoraMicros = QStringLiteral("1");
                s.lLaser = QStringLiteral("1");
            },
            0, "ImprimeTicketMicros tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, lLaser before lFormatoImpHestrava", R::ModificaTiquet,
            [](InterruptoresAnulacion &s) {
                s.lLaser = QStringLiteral("1");
                s.lFormatoImpHestrava = QStringLiteral("1");
            },
            0, "ImprimeTicketLaser tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, lFormatoImpHestrava", R::ModificaTiquet,
            pon(&InterruptoresAnulacion::lFormatoImpHestrava, "1"), 0,
            "ImprimeTicketServicio tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, split ticket", R::ModificaTiquet,
            enciende(&InterruptoresAnulacion::lImprimeTicketDesglosado), 0,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "modification, new layout, TicketBAI, room", R::ModificaTiquet, nuevoConTbai, 2,
            "ImprimeTicketFinal tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        // A modified delivery note is read by its new Albaran, on the legacy layout or the
        // standard one.
        { "modified delivery note, lQuensa", R::ModificaAlbaran,
            pon(&InterruptoresAnulacion::lQuensa, "1"), 0,
            "ImprimeTicketAntiguo tiquet 0 albaran 21 nAlbaran 21 M3 en Impresora Tickets", 21 },
        { "modified delivery note, other switches", R::ModificaAlbaran,
            [](InterruptoresAnulacion &s) {
                s.lTicketComp = QStringLiteral("1");
                s.lLaser = QStringLiteral("1");
                s.lImpresoraMicros = QStringLiteral("1");
                s.ListarTiquetNuevo = true;
            },
            0, "ImprimeTicketFinal tiquet 0 albaran 21 nAlbaran 21 M3 en Impresora Tickets", 21 },
        // The browser's edit also prints a delivery note compact under lTicketComp "1", and a
        // ticket on the new closed layout only as a cancellation does; else as the hidden key.
        { "edit, lTicketComp", R::EdicionTiquet, pon(&InterruptoresAnulacion::lTicketComp, "1"), 0,
            "ReimprimeTicket tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "edit, new layout, TicketBAI, room", R::EdicionTiquet, nuevoConTbai, 2,
            "ImprimeTicketCerrado tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "edit, new layout, TicketBAI, card", R::EdicionTiquet, nuevoConTbai, 1, "", 0 },
        { "edit, new layout without TicketBAI", R::EdicionTiquet,
            enciende(&InterruptoresAnulacion::ListarTiquetNuevo), 2, "", 0 },
        { "edit, lFormatoImpHestrava before the new layout", R::EdicionTiquet,
            [&](InterruptoresAnulacion &s) {
                nuevoConTbai(s);
                s.lFormatoImpHestrava = QStringLiteral("1");
            },
            0, "ImprimeTicketServicio tiquet 21 albaran 0 nAlbaran 0 M3 en Impresora Tickets", 0 },
        { "edited delivery note, lQuensa before lTicketComp", R::EdicionAlbaran,
            [](InterruptoresAnulacion &s) {
                s.lQuensa = QStringLiteral("1");
                s.lTicketComp = QStringLiteral("1");
            },
            0, "ImprimeTicketAntiguo tiquet 0 albaran 21 nAlbaran 21 M3 en Impresora Tickets", 21 },
        { "edited delivery note, lTicketComp", R::EdicionAlbaran,
            pon(&InterruptoresAnulacion::lTicketComp, "1"), 0,
            "ReimprimeTicket tiquet 0 albaran 21 nAlbaran 21 M3 en Impresora Tickets", 21 },
        { "edited delivery note, lTicketComp other than 1", R::EdicionAlbaran,
            pon(&InterruptoresAnulacion::lTicketComp, "2"), 0,
            "ImprimeTicketFinal tiquet 0 albaran 21 nAlbaran 21 M3 en Impresora Tickets", 21 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        impresos.clear();
        nAlbaran = 77;
        InterruptoresAnulacion s;
        c.pon(s);
        DocumentoImpresoAnulacion d { c.rutina, 1, 21, 3, c.tipoFormaPago };
        const Status st = ImprimeAnulacion(d, s);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(impresos.join(u'\n').toStdString(), c.impreso);
        EXPECT_EQ(nAlbaran, c.nAlbaranDespues);
        EXPECT_FALSE(lLeeDeTemporal);
    }
}

// The terminal's switches and the department's split-ticket setting are the ones read.
TEST_P(ImprimeAnulacionTest, TheTerminalsSwitchesAndTheDepartmentsSplitTicketAreRead)
{
    graba();
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeTicketDesglosado = 1 WHERE "
                       "IdDepartamento = 1"));
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, 21, 3, 0 }).ok());
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::TiquetNegativos, 1, 22, 3, 0 }).ok());
    Param.lImpresoraMicros = QStringLiteral("1");
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, 23, 3, 0 }).ok());
    EXPECT_EQ(impresos,
        (QStringList {
            QStringLiteral(
                "ImprimeTicketComidaBebida tiquet 21 albaran 0 nAlbaran 0 A3 en Impresora Tickets"),
            QStringLiteral(
                "ImprimeTicketFinal tiquet 22 albaran 0 nAlbaran 0 A3 en Impresora Tickets"),
            QStringLiteral(
                "ImprimeTicketMicros tiquet 23 albaran 0 nAlbaran 0 A3 en Impresora Tickets") }));
}

// Under the new closed ticket with TicketBAI, an open trace gets "Entro impresión ticket" and
// the new number before the layout runs, from the ticket and credit-note writers only; with the
// switch off nothing is written.
TEST_P(ImprimeAnulacionTest, TheClosedTicketsPrintIsTracedFirst)
{
    QTemporaryDir carpetaLog;
    ASSERT_TRUE(carpetaLog.isValid());
    cRutaPrograma = carpetaLog.path() + u'/';
    const auto traza = [] {
        QFile f(RutaLogTicket(3));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll())
                                           : QStringLiteral("(sin fichero)");
    };
    InstalaMaqueta(Maqueta::TicketCerrado, [&](const LlamadaMaqueta &l) {
        impresos << QStringLiteral("%1 tras %2 líneas")
                        .arg(l.ctx->numTicket)
                        .arg(traza().count(QStringLiteral("\r\n")));
        return Status();
    });
    InstalaMaqueta(Maqueta::TicketFinal, [&](const LlamadaMaqueta &l) {
        impresos << QStringLiteral("final %1").arg(l.ctx->numTicket);
        return Status();
    });
    InterruptoresAnulacion s;
    s.ListarTiquetNuevo = true;
    s.ticketbai = true;

    Param.lCreaFicheroLog = 1;
    ASSERT_TRUE(AbreLogTicket(3).ok());
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, 21, 3, 2 }, s).ok());
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::TiquetNegativos, 1, 22, 3, 2 }, s).ok());
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::TiquetAbono, 1, 23, 3, -1 }, s).ok());
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, 24, 3, 0 }, s).ok());
    EXPECT_EQ(traza(),
        QStringLiteral("Entrando modificación...\r\nEntro impresión ticket21\r\n"
                       "Entro impresión ticket23\r\n"));
    EXPECT_EQ(impresos,
        (QStringList { QStringLiteral("21 tras 2 líneas"), QStringLiteral("final 22"),
            QStringLiteral("23 tras 3 líneas") }));

    Param.lCreaFicheroLog = 0;
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, 25, 3, 2 }, s).ok());
    EXPECT_FALSE(traza().contains(QStringLiteral("ticket25")));
}

// Cancelling ticket 3 prints the negative ticket on the restaurant's spooled receipt printer,
// under its new number with the cancelled one in its heading, once the cancellation is
// committed.
TEST_P(ImprimeAnulacionTest, TheCancellingTicketReachesTheDepartmentsPrinter)
{
    const ResultadoAnulacion r = anulaTiquet3();
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_TRUE(r.avisosImpresion.isEmpty()) << r.avisosImpresion.join(u'\n').toStdString();
    ASSERT_GT(r.documento.numero, 3);
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(trabajos.size(), 1);
    const QList<QByteArray> lineas = trabajos[0].split('\n');
    const auto tiene = [&](const QByteArray &linea) {
        return lineas.contains(linea + '\r') ? testing::AssertionSuccess()
                                             : testing::AssertionFailure()
                << QByteArray(trabajos[0]).replace('\0', "\\0").toStdString();
    };
    const QByteArray numero = QByteArray::number(r.documento.numero).rightJustified(10, ' ');
    EXPECT_TRUE(tiene("Ticket    :" + numero + "      Anula Ticket:         3"));
    EXPECT_TRUE(tiene(" -2                                    16,00  -32,00\0"_b));
    EXPECT_TRUE(tiene("     \x1b!\x01"
                      "Forma de Pago: Efectivo  :        \x1b!!-56,40"));

    // The compact ticket (lTicketComp) names the cancelled ticket on a line of its own.
    InterruptoresAnulacion s;
    s.lTicketComp = QStringLiteral("1");
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::Tiquet, 1, r.documento.numero, 3, 1 }, s).ok());
    const QList<QByteArray> otra
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(otra.size(), 2);
    EXPECT_TRUE(otra[1].contains("\r\nAnula tiquet:         3\r\n")) << otra[1].toStdString();
}

// In a department that prints the food and drink breakdown, the cancelling ticket is printed in
// that layout, under its new number: its subtotals and its negative cash payment.
TEST_P(ImprimeAnulacionTest, AFoodAndDrinkDepartmentsCancellingTicketHasItsSubtotals)
{
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeTicketDesglosado = 1 WHERE "
                       "IdDepartamento = 1"));
    const ResultadoAnulacion r = anulaTiquet3();
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_TRUE(r.avisosImpresion.isEmpty()) << r.avisosImpresion.join(u'\n').toStdString();
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_GE(trabajos.size(), 1);
    const QByteArray numero = QByteArray::number(r.documento.numero).rightJustified(9, ' ');
    for (const QByteArray &e : { "Tiquet    : " + numero, QByteArray("SubTotal "),
             QByteArray("Forma de Pago: Efectivo"), QByteArray("-56,40") })
        EXPECT_TRUE(trabajos[0].contains(e))
            << e.toStdString() << "\n"
            << QByteArray(trabajos[0]).replace('\0', "\\0").toStdString();
}

// A modification's new document reaches the spooled receipt printer headed as rectifying the
// old ticket.
TEST_P(ImprimeAnulacionTest, TheNewDocumentIsHeadedAsRectifyingTheOldTicket)
{
    ASSERT_TRUE(ImprimeAnulacion({ RutinaAnulacion::ModificaTiquet, 1, 3, 2, 0 }).ok());
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(trabajos.size(), 1);
    EXPECT_TRUE(trabajos[0].contains("   Refr. Ticket:         2\r\n"))
        << QByteArray(trabajos[0]).replace('\0', "\\0").toStdString();
    EXPECT_FALSE(trabajos[0].contains("Anula"));
}

// The ticket a modification issues again closes at the modification's time, a second before
// midnight: its lines carry it and its printed heading shows it after the date.
TEST_P(ImprimeAnulacionTest, TheReissuedTicketCarriesAndPrintsTheModificationsTime)
{
    platform::Clock::set(QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
    PeticionAnulacion p;
    p.clave = data::ClaveDocumento { 1, QStringLiteral("FS1"), 3, 0 };
    p.camarero = 1;
    p.dptoTerminal = 1;
    ASSERT_TRUE(CargaDocumento(db(), p.clave, platform::Importe::fromUnits(564000), p.panel).ok());
    const ResultadoModificacion r = ModificaSinFiscal(db(), p);
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_TRUE(r.avisosImpresion.isEmpty()) << r.avisosImpresion.join(u'\n').toStdString();
    auto horas = db().query(QStringLiteral("SELECT DISTINCT HoraCierreTicket FROM Tira WHERE "
                                           "Departamento = 1 AND N_Tiquet = ?"),
        { r.nuevo.numero });
    ASSERT_TRUE(horas.ok()) << horas.error().toStdString();
    ASSERT_EQ(horas->size(), 1);
    EXPECT_EQ(horas->at(0).value(0).toTime(), QTime(23, 59, 59));
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_FALSE(trabajos.isEmpty());
    const QByteArray &nuevo = trabajos.back();
    EXPECT_TRUE(nuevo.contains("   Refr. Ticket:         3\r\n"))
        << QByteArray(nuevo).replace('\0', "\\0").toStdString();
    EXPECT_TRUE(nuevo.contains(" / 23:59\r\n"))
        << QByteArray(nuevo).replace('\0', "\\0").toStdString();
}

// A print that fails after the commit leaves the cancellation committed (the layout already sees
// it from outside any transaction) and comes back as a notice, logged as a print error.
TEST_P(ImprimeAnulacionTest, APrintFailureLeavesTheCancellationCommittedAndTellsIt)
{
    QStringList vistos;
    InstalaMaqueta(Maqueta::TicketFinal, [&](const LlamadaMaqueta &l) {
        vistos << QStringLiteral("%1 %2 %3")
                      .arg(l.ctx->numTicket)
                      .arg(ConexionBD().inTransaction())
                      .arg(cuenta(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")));
        return Status::failure(QStringLiteral("La impresora Impresora Tickets no responde"));
    });
    const ResultadoAnulacion r = anulaTiquet3();
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(vistos, QStringList { QStringLiteral("%1 0 1").arg(r.documento.numero) });
    EXPECT_EQ(r.avisosImpresion,
        QStringList { QStringLiteral(
            "Impresión de la anulación: La impresora Impresora Tickets no responde") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND "
                                    "N_Tiquet = %1 AND Unidades < 0")
                         .arg(r.documento.numero)),
        5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE Operacion = "
                                    "'ANULACION TICKET' AND Ticket = 3")),
        1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores WHERE CodigoError = "
                                    "'IMPRESION' AND Albaran = 0 AND Ticket = %1")
                         .arg(r.documento.numero)),
        1);
}

KUZ_INSTANTIATE_DB_TEST(ImprimeAnulacionTest);

} // namespace imprime_anulacion_tests
