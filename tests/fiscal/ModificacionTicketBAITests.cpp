// The browser's modification of a closed ticket under TicketBAI, against the fake signer on both
// engines: the cancelling record (signs turned) after the reversal and the new ticket's after
// its payments, both signed inside the modification's transaction and chained in turn, stamped
// on their own lines, sent only after the commit; a signer that fails either undoes everything.
#include "charging/DesgloseDocumento.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "hotel/EnlaceHotel.h"
#include "support/EnlaceHotelFalso.h"
#include "ticketbai/ApoyoTicketBai.h"
#include "ticketbai/SitioTicketBai.h"

#include <gtest/gtest.h>

#include <utility>

namespace modificacion_ticketbai_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using test::eur;
using test::FirmanteTBAIFalso;

const QString D = QStringLiteral("Factura/DatosFactura/DetallesFactura/IDDetalleFactura/");

// Ticket A7 100 of the bar (10 % VAT included): three caña at 5,50, paid in cash, 16,50.
class ModificacionTicketBAITest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        for (QString *s :
            { &Param.lAgrupaLinea, &Param.lAlmacen, &Param.lCompruebaCargosFront, &Param.lQuensa,
                &Param.lTicketComp, &Param.lImpresoraMicros, &Param.lFormatoImpHestrava })
            *s = QStringLiteral("0");
        Param.ListarTiquetNuevo = 0;
        Param.lCreaFicheroLog = 0;
        m_enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(m_enlace);
        for (Maqueta m : { Maqueta::TicketFinal, Maqueta::TicketCerrado })
            InstalaMaqueta(m, [](const LlamadaMaqueta &) { return platform::Status(); });
        ticketCobrado100();
        if (HasFatalFailure())
            return;
        // Ticket 100 was the bar's last signed document.
        sql(QStringLiteral("INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, NumFactura, "
                           "FechaExpedicion, Signature) VALUES (7, '0726', 100, '2026-12-18', "
                           "'%1')")
                .arg(QString(99, u'Q') + u'='));
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        hotel::ReiniciaEnlaceHotel();
        if (m_enlace)
            Param = m_param;
        test::SitioTicketBai::TearDown();
    }

    // Ticket 100 re-paid as `total` by method `pago` (cash), with `dto` off and `tips` within
    // the total.
    ResultadoModificacion modifica(const char *total = "16,50", const char *dto = "0",
        const char *pago = "1", const char *hab = "", const char *tips = "0")
    {
        PeticionAnulacion p;
        p.clave = { 7, QStringLiteral("A7"), 100, 0 };
        p.camarero = 3;
        p.dptoTerminal = 7;
        p.desdeEdicion = true;
        p.servicioTbai = &m_servicio;
        const auto doc = CargaDocumento(db(), p.clave, eur("16,50"), p.panel);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        p.panel.filas[0].codigo = QString::fromLatin1(pago);
        p.panel.filas[0].habitacion = QString::fromLatin1(hab);
        p.panel.filas[0].importe = eur(total);
        p.panel.total = eur(total);
        p.panel.dto = eur(dto);
        p.panel.tips = eur(tips);
        p.panel.filas[0].tips = !p.panel.tips.isZero();
        FiscalModificacion fiscal;
        return ModificaSinFiscal(db(), p, PasosFiscales(p, fiscal));
    }

    TerminalParams m_param;
    std::shared_ptr<test::EnlaceHotelFalso> m_enlace;
};

// Done: the cancelling record describes the old lines with their signs turned, the new one the
// copied lines; each is linked to the one signed before it, stamped on its own lines and given
// its detail row; both SIGNs run inside the transaction and both SENDs after it.
TEST_P(ModificacionTicketBAITest, BothDocumentsAreSignedInsideAndSentAfter)
{
    struct Caso
    {
        const char *nombre;
        const char *total, *dto;
        double unitarioNuevo; // before the discount
        const char *totalNuevo; // its line's
        const char *tips = "0";
        const char *facturaNueva = nullptr, *exentaNueva = ""; // its total, its tips exempt
    };
    const Caso casos[] = {
        { "no discount", "16,50", "0", 5.00, "16.5" },
        // The cancelling record undoes the old ticket under its own discount, none.
        { "10 % off the new ticket", "14,85", "10", 5.00, "14.85" },
        // The tips go exempt, once, and the lines' 16,50 with VAT.
        { "a tip on the new ticket", "17,00", "0", 5.00, "16.5", "0,50", "17", "0.5" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet <> 100; DELETE FROM "
                           "DocumentosAnulados; DELETE FROM TICKETBAI_DETALLE; UPDATE "
                           "Departamentos SET Tiquet = 120, TiquetAbono = 1 WHERE "
                           "IdDepartamento = 7"));
        m_firmante->peticiones.clear();
        m_firmante->firmados.clear();
        m_firmante->huellas.clear();
        m_firmante->urls.clear();
        QStringList vistos;
        m_firmante->alRecibir = [this, &vistos](const FirmanteTBAIFalso::Peticion &q) {
            vistos << q.comando + (db().inTransaction() ? QStringLiteral(" dentro") : QString());
        };
        const QStringList cabezaAntes = cabeza();
        const ResultadoModificacion r = modifica(c.total, c.dto, "1", "", c.tips);
        ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
        // The credit note from the credit counter, the new ticket the ticket series' next.
        ASSERT_EQ(r.anulacion.numero, 1);
        ASSERT_EQ(r.anulacion.serie, u"FR7");
        ASSERT_EQ(r.nuevo.numero, 120);
        EXPECT_EQ(vistos.join(u','), QStringLiteral("SIGN dentro,SIGN dentro,SEND,SEND"));

        std::vector<QMap<QString, QString>> e;
        for (const FirmanteTBAIFalso::Peticion &q : m_firmante->peticiones)
            if (q.comando == u"SIGN")
                e.push_back(test::elementos(q.documento));
        ASSERT_EQ(e.size(), 2u);
        const QString C = QStringLiteral("Factura/CabeceraFactura/");
        EXPECT_EQ(e[0].value(C + QStringLiteral("SerieFactura")), u"0726R");
        EXPECT_EQ(e[0].value(C + QStringLiteral("NumFactura")), u"1");
        EXPECT_EQ(e[0].value(D + QStringLiteral("Cantidad")), u"-3");
        EXPECT_EQ(e[0].value(D + QStringLiteral("ImporteUnitario")).toDouble(), 5.00);
        EXPECT_EQ(e[0].value(D + QStringLiteral("ImporteTotal")), u"-16.5");
        EXPECT_EQ(e[1].value(C + QStringLiteral("SerieFactura")), u"0726");
        EXPECT_EQ(e[1].value(C + QStringLiteral("NumFactura")), u"120");
        EXPECT_EQ(e[1].value(D + QStringLiteral("Cantidad")), u"3");
        EXPECT_EQ(e[1].value(D + QStringLiteral("ImporteUnitario")).toDouble(), c.unitarioNuevo);
        EXPECT_EQ(
            e[1].value(D + QStringLiteral("ImporteTotal")), QString::fromLatin1(c.totalNuevo));
        EXPECT_EQ(e[1].value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")),
            QString::fromLatin1(c.facturaNueva ? c.facturaNueva : c.totalNuevo));
        EXPECT_EQ(e[1].value(QStringLiteral(
                      "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/"
                      "BaseImponible")),
            QString::fromLatin1(c.exentaNueva));
        // The cancelling record links to the head there was, the new ticket to the cancelling
        // one.
        const QString E = QStringLiteral("HuellaTBAI/EncadenamientoFacturaAnterior/");
        EXPECT_EQ(e[0].value(E + QStringLiteral("SerieFacturaAnterior")), cabezaAntes.value(0));
        EXPECT_EQ(e[0].value(E + QStringLiteral("NumFacturaAnterior")), cabezaAntes.value(1));
        EXPECT_EQ(e[1].value(E + QStringLiteral("SerieFacturaAnterior")), u"0726R");
        EXPECT_EQ(e[1].value(E + QStringLiteral("NumFacturaAnterior")), u"1");
        for (const QString &firmado : m_firmante->firmados)
            EXPECT_EQ(test::validaTicketBAI(firmado), "");

        // Each document's stamps on its own lines alone; the old ticket keeps none.
        ASSERT_EQ(m_firmante->huellas.size(), 2);
        // The identifier and the QR address the prints read back, on each document's lines.
        ASSERT_EQ(m_firmante->urls.size(), 2);
        EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, URL_QR_TBAI FROM Tira WHERE "
                                      "SerieTicket = 'FR7' AND N_Tiquet = 1")),
            QStringList({ m_firmante->huellas[0], m_firmante->urls[0] }));
        EXPECT_EQ(
            fila(QStringLiteral("SELECT Huella_TBAI, URL_QR_TBAI FROM Tira WHERE N_Tiquet = 120")),
            QStringList({ m_firmante->huellas[1], m_firmante->urls[1] }));
        EXPECT_EQ(
            fila(QStringLiteral("SELECT COALESCE(Huella_TBAI, '') FROM Tira WHERE N_Tiquet = 100")),
            QStringList { QString() });
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 2);
        EXPECT_EQ(cabeza().value(0), u"0726");
        EXPECT_EQ(cabeza().value(1), u"120");
    }
}

// A divided table's part re-paid: the credit note and the new ticket both declare the share of the
// table's base its lines kept (14,99 of 16,50 at 10 %), not the total's split again (15,00).
TEST_P(ModificacionTicketBAITest, ADividedTablesPartRepaidDeclaresTheBaseItsLinesKept)
{
    const QString I = QStringLiteral(
        "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/"
        "DetalleIVA/");
    sql(QStringLiteral("UPDATE Tira SET BaseParte = 14.99, ComidaParte = 0, BebidaParte = 16.5, "
                       "OtrosParte = 0 WHERE N_Tiquet = 100; UPDATE Departamentos SET Tiquet = "
                       "120, TiquetAbono = 1 WHERE IdDepartamento = 7"));
    m_firmante->peticiones.clear();
    const ResultadoModificacion r = modifica();
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    std::vector<QMap<QString, QString>> e;
    for (const FirmanteTBAIFalso::Peticion &q : m_firmante->peticiones)
        if (q.comando == u"SIGN")
            e.push_back(test::elementos(q.documento));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].value(I + QStringLiteral("BaseImponible")), u"-14.99");
    EXPECT_EQ(e[0].value(I + QStringLiteral("CuotaImpuesto")), u"-1.51");
    EXPECT_EQ(e[1].value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")), u"16.5");
    EXPECT_EQ(e[1].value(I + QStringLiteral("BaseImponible")), u"14.99");
    EXPECT_EQ(e[1].value(I + QStringLiteral("CuotaImpuesto")), u"1.51");
}

// After the commit each document's SEND reply is stored on its own detail row; no reply, or
// sending off, leaves both rows queued.
TEST_P(ModificacionTicketBAITest, EachSendReplyIsStoredOnItsDocument)
{
    struct Caso
    {
        const char *nombre;
        FirmanteTBAIFalso::Modo envio;
        const char *estado;
        bool envia; // ENVIA_HACIENDA
        int sends;
        const char *estados; // ESTADO of the cancelling and the new document
    };
    const Caso casos[] = {
        { "accepted", FirmanteTBAIFalso::Modo::Responde, "00", true, 2, "00,00" },
        { "rejected", FirmanteTBAIFalso::Modo::Responde, "01", true, 2, "01,01" },
        { "no answer", FirmanteTBAIFalso::Modo::Silencio, "00", true, 2, "," },
        { "sending off", FirmanteTBAIFalso::Modo::Responde, "00", false, 0, "," },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet <> 100; DELETE FROM "
                           "DocumentosAnulados; DELETE FROM TICKETBAI_DETALLE; UPDATE "
                           "Departamentos SET Tiquet = 120, TiquetAbono = 1 WHERE "
                           "IdDepartamento = 7; UPDATE TicketBai SET ENVIA_HACIENDA = %1")
                .arg(c.envia ? 1 : 0));
        ASSERT_TRUE(fiscal::ticketbai::RecargaAjustesTBAI().ok());
        m_firmante->modoEnvio = c.envio;
        m_firmante->estadoEnvio = QString::fromLatin1(c.estado);
        m_firmante->peticiones.clear();
        ASSERT_TRUE(modifica().hecha());
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), c.sends);
        QStringList estados;
        for (const auto &[serie, n] : { std::pair { "0726R", 1 }, std::pair { "0726", 120 } })
            estados << fila(QStringLiteral("SELECT COALESCE(ESTADO, '') FROM TICKETBAI_DETALLE "
                                           "WHERE DEPARTAMENTO = 7 AND SerieFactura = ? AND "
                                           "Factura = ?"),
                { QString::fromLatin1(serie), n })
                           .value(0);
        EXPECT_EQ(estados.join(u',').toStdString(), c.estados);
    }
}

// A signer that fails either record undoes the whole modification: the old ticket is not
// cancelled, neither document exists, the chain is as before and nothing was sent.
TEST_P(ModificacionTicketBAITest, ASignerThatFailsEitherRecordUndoesEverything)
{
    struct Caso
    {
        const char *nombre;
        int falla; // the SIGN that fails: the cancelling document's (1) or the new one's (2)
        FirmanteTBAIFalso::Modo modo;
    };
    const Caso casos[] = {
        { "the cancelling record, the connection closed", 1, FirmanteTBAIFalso::Modo::Cierra },
        { "the new record, the connection closed", 2, FirmanteTBAIFalso::Modo::Cierra },
        { "the new record, no signature value", 2, FirmanteTBAIFalso::Modo::SinFirma },
        { "the cancelling record, a reply that is not XML", 1, FirmanteTBAIFalso::Modo::NoXml },
        { "the new record, a silent signer", 2, FirmanteTBAIFalso::Modo::Silencio },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = cabeza();
        int firmas = 0;
        m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Responde;
        m_firmante->alRecibir = [&](const FirmanteTBAIFalso::Peticion &q) {
            if (q.comando == u"SIGN" && ++firmas == c.falla)
                m_firmante->modoFirma = c.modo;
        };
        const ResultadoModificacion r = modifica();
        m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Responde;
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(r.aviso.titulo, u"Error comunicación");
        EXPECT_FALSE(r.aviso.mensaje.isEmpty());
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 7")),
            120);
        EXPECT_EQ(cabeza(), antes);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
    }
    // Done: a signer that is down is told as the link's own notice.
    m_firmante.reset();
    const ResultadoModificacion r = modifica();
    EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
    EXPECT_TRUE(r.aviso.mensaje.contains(u"No hay conexión con Servicio TICKETBAI"))
        << r.aviso.mensaje.toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
}

// Both records signed, then the hotel refuses the new ticket's posting: the chain is as before,
// neither document nor detail row is left, and nothing was sent.
TEST_P(ModificacionTicketBAITest, AModificationUndoneAfterSigningLeavesTheChain)
{
    const QStringList antes = cabeza();
    m_enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    const ResultadoModificacion r = modifica();
    EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 2);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
    EXPECT_EQ(cabeza(), antes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
}

// The credit note undoes the ticket as it declared it, whatever its net re-grossed would give:
// 10,06 (net 9,15, which at 10 % gives 10,07 again) is taken back as -10,06, base -9,15.
TEST_P(ModificacionTicketBAITest, TheCreditNoteTakesBackTheTicketsOwnTotal)
{
    sql(QStringLiteral("UPDATE Tira SET Unidades = 1, Importe = 10.06, Imp0 = 9.15, Imp0Iva = "
                       "10.06"));
    const ResultadoModificacion r = modifica("10,06");
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    ASSERT_FALSE(m_firmante->peticiones.empty());
    const auto e = test::elementos(m_firmante->peticiones[0].documento);
    const QString I = QStringLiteral("Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/"
                                     "DetalleNoExenta/DesgloseIVA/DetalleIVA/");
    EXPECT_EQ(e.value(QStringLiteral("Factura/CabeceraFactura/SerieFactura")), u"0726R");
    EXPECT_EQ(e.value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")), u"-10.06");
    EXPECT_EQ(e.value(D + QStringLiteral("ImporteTotal")), u"-10.06");
    EXPECT_EQ(e.value(I + QStringLiteral("BaseImponible")), u"-9.15");
    EXPECT_EQ(e.value(I + QStringLiteral("CuotaImpuesto")), u"-0.91");
}

// A ticket first paid by invitation was never reported: neither record is made.
TEST_P(ModificacionTicketBAITest, AnInvitationIsNotReported)
{
    sql(QStringLiteral("UPDATE Tira SET Fp0 = 4"));
    const ResultadoModificacion r = modifica("16,50", "0", "4", "807");
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(m_firmante->peticiones.size(), 0u);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
}

KUZ_INSTANTIATE_DB_TEST(ModificacionTicketBAITest);

} // namespace modificacion_ticketbai_tests
