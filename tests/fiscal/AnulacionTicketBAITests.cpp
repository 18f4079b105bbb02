// The TicketBAI credit note of a cancelled ticket, signed inside the cancellation's transaction
// against the fake signer, on both engines: the negated document chained to the department's
// head, nothing kept when it cannot be signed or the caller rolls back, and no document for a
// ticket that was never reported.
#include "charging/DesgloseDocumento.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "fiscal/ticketbai/AnulacionTicketBAI.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "ticketbai/ApoyoTicketBai.h"
#include "ticketbai/SitioTicketBai.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace anulacion_ticketbai_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::ticketbai;
using test::eur;
using test::FirmanteTBAIFalso;

// What the department's last signed document left as its link: 100 base64 characters.
const QString kFirmaCabeza = QString(99, u'Q') + u'=';

// Department 12, prices with 21 % VAT, series without the year; its head at ticket 39 of "12".
// Each cancelled ticket `n` (series "A12", table 9) has its cancelling lines under credit
// number n - 35 (series "AB12").
class AnulacionTicketBAITest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran, SerieFS) VALUES (12, 'Terraza', 21, 1, 40, 30, 'A12');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(12, 1, 'Efectivo', 0), (12, 2, 'Habitación', 2), (12, 4, 'Invitación', 3);"
            "UPDATE TicketBai SET ENVIA_SERIE_FACTURA = 0;"
            "INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, NumFactura, "
            "FechaExpedicion, Signature) VALUES (12, '12', 39, '2026-12-18', '%1');")
                .arg(kFirmaCabeza));
        ASSERT_TRUE(RecargaAjustesTBAI().ok());
    }

    // One line of the cancelled ticket and its negated copy under the credit number.
    void ticket(int n, const char *pago, double unidades, const char *importe, const char *imp0,
        const char *imp0Iva, const char *tips = "0")
    {
        const QString alta = QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, "
            "Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe, Fp0, Imp0, Imp0Iva, "
            "Tips) VALUES (12, '9', 1, ?, 0, ?, 'Cobrado', 3, '', 1, 1, ?, ?, ?, ?, ?, ?)");
        for (const bool abono : { false, true }) {
            const auto r = db().exec(alta,
                { abono ? n - 35 : n, abono ? QStringLiteral("AB12") : QStringLiteral("A12"),
                    abono ? -unidades : unidades, eur(importe).toVariant(),
                    QString::fromLatin1(pago), eur(imp0).toVariant(),
                    eur(abono ? "0" : imp0Iva).toVariant(),
                    (abono ? -eur(tips) : eur(tips)).toVariant() });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    static AnulacionTBAI anulacion(int n)
    {
        AnulacionTBAI a;
        a.departamento = 12;
        a.serieCancelado = QStringLiteral("A12");
        a.numeroCancelado = n;
        a.serieAnulacion = QStringLiteral("AB12");
        a.numeroAnulacion = n - 35;
        return a;
    }

    // As the cancellation runs it: its transaction, the signing inside, the commit when the
    // step went through, then the SEND.
    platform::Result<bool> anula(const AnulacionTBAI &a, PasoTicketBAI &paso)
    {
        paso.servicio = &m_servicio;
        platform::Transaction t(db());
        EXPECT_TRUE(t.active());
        auto r = FirmaAnulacionTicketBAI(db(), a, paso);
        if (!r.ok() || !*r)
            return r;
        m_sendsAntesDelCommit = m_firmante->cuenta(QStringLiteral("SEND"));
        if (const auto st = t.commit(); !st.ok())
            return platform::Result<bool>::failureOf(st);
        EnviaTrasCierre(db(), paso);
        return r;
    }
    platform::Result<bool> anula(int n)
    {
        PasoTicketBAI paso;
        return anula(anulacion(n), paso);
    }

    QStringList cabeza12()
    {
        return fila(QStringLiteral("SELECT SerieFactura, NumFactura, FechaExpedicion, Signature "
                                   "FROM TicketBai_Cadena WHERE Departamento = 12"));
    }
    // Nothing of a signing anywhere: no detail row, no stamp on any line, the head as set up.
    void nadaFirmado()
    {
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE "
                                        "COALESCE(Huella_TBAI, '') <> '' OR "
                                        "COALESCE(Signature_TBAI, '') <> ''")),
            0);
        EXPECT_EQ(cabeza12(),
            QStringList({ QStringLiteral("12"), QStringLiteral("39"), QStringLiteral("2026-12-18"),
                kFirmaCabeza }));
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
    }

    int m_sendsAntesDelCommit = -1;
};

TEST_P(AnulacionTicketBAITest, TheCreditNoteNegatesTheCancelledLinesAndChainsToTheHead)
{
    const QString D = QStringLiteral("Factura/DatosFactura/DetallesFactura/IDDetalleFactura/");
    const QString I = QStringLiteral(
        "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/"
        "DetalleIVA/");
    struct Caso
    {
        const char *nombre;
        int n;
        const char *dto;
        const char *total; // the reversal's payment total; nullptr: the ticket's Imp0Iva
        const char *cantidad, *unitario, *descuento, *importeTotal, *totalFactura, *base, *cuota;
        const char *tips = "0"; // the ticket's, within its Imp0Iva
        const char *exenta = ""; // the tips taken back, exempt: "" for no tips line
    };
    const Caso casos[] = {
        { "2.42 x 2 in cash", 40, "0", nullptr, "-2", "2", "0", "-4.84", "-4.84", "-4", "-0.84" },
        // p0 2.00, u 1.80, p r2(1.21 x 1.80) = 2.18: the line and the total 4.36, base 3.60; the
        // unit price before the discount and the line's discount, 2 x 0.20, turned with the
        // quantity: (-2 x 2 + 0.4) x 1.21 is the line's -4.36.
        { "the same with 10 % off and the reversal's total", 41, "10", "4,36", "-2", "2", "-0.4",
            "-4.36", "-4.36", "-3.6", "-0.76" },
        // 5.34 with 0.50 of tips: the lines' 4.84 with VAT, the tips exempt, once.
        { "2.42 x 2 and 0.50 of tips", 42, "0", nullptr, "-2", "2", "0", "-4.84", "-5.34", "-4",
            "-0.84", "0,50", "-0.5" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string cobrado = (eur("4,84") + eur(c.tips)).toString().toStdString();
        ticket(c.n, "1", 2, "2,42", "4", cobrado.c_str(), c.tips);
        const QStringList antes = cabeza12();
        m_firmante->peticiones.clear();
        AnulacionTBAI a = anulacion(c.n);
        a.dto = eur(c.dto);
        if (c.total)
            a.total = eur(c.total);
        PasoTicketBAI paso;
        const auto r = anula(a, paso);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(*r);
        ASSERT_TRUE(paso.firmado);
        ASSERT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 1);
        const QString numero = QString::number(c.n - 35);

        const auto e = test::elementos(m_firmante->peticiones[0].documento);
        EXPECT_EQ(e.value(QStringLiteral("Factura/CabeceraFactura/SerieFactura")), u"12R");
        EXPECT_EQ(e.value(QStringLiteral("Factura/CabeceraFactura/NumFactura")), numero);
        EXPECT_EQ(e.value(QStringLiteral("Factura/CabeceraFactura/FechaExpedicionFactura")),
            u"18-12-2026");
        EXPECT_EQ(e.value(D + QStringLiteral("DescripcionDetalle")), u"Caña");
        EXPECT_EQ(e.value(D + QStringLiteral("Cantidad")), QString::fromUtf8(c.cantidad));
        EXPECT_EQ(e.value(D + QStringLiteral("ImporteUnitario")), QString::fromUtf8(c.unitario));
        EXPECT_EQ(e.value(D + QStringLiteral("Descuento")), QString::fromUtf8(c.descuento));
        EXPECT_EQ(e.value(D + QStringLiteral("ImporteTotal")), QString::fromUtf8(c.importeTotal));
        EXPECT_EQ(e.value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")),
            QString::fromUtf8(c.totalFactura));
        EXPECT_EQ(e.value(I + QStringLiteral("BaseImponible")), QString::fromUtf8(c.base));
        EXPECT_EQ(e.value(I + QStringLiteral("TipoImpositivo")), u"21");
        EXPECT_EQ(e.value(I + QStringLiteral("CuotaImpuesto")), QString::fromUtf8(c.cuota));
        const QString X = QStringLiteral(
            "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/BaseImponible");
        const QString P
            = QStringLiteral("Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/");
        EXPECT_EQ(e.value(X), QString::fromUtf8(c.exenta));
        EXPECT_EQ(e.value(P + QStringLiteral("ImporteTotal")), QString::fromUtf8(c.exenta));
        // Linked to whatever the head was, then the head moves to the credit note.
        const QString E = QStringLiteral("HuellaTBAI/EncadenamientoFacturaAnterior/");
        EXPECT_EQ(e.value(E + QStringLiteral("SerieFacturaAnterior")), antes.value(0));
        EXPECT_EQ(e.value(E + QStringLiteral("NumFacturaAnterior")), antes.value(1));
        EXPECT_EQ(
            e.value(E + QStringLiteral("SignatureValueFirmaFacturaAnterior")), antes.value(3));
        EXPECT_EQ(test::validaTicketBAI(m_firmante->firmados.last()), "");
        EXPECT_EQ(cabeza12(),
            QStringList(
                { QStringLiteral("12R"), numero, QStringLiteral("2026-12-18"), paso.firma.firma }));

        // The stamps on the cancelling lines only; the detail row with the authority's reply,
        // which was asked for after the commit.
        EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, XML_FIRMADO_TBAI "
                                      "FROM Tira WHERE SerieTicket = 'AB12' AND N_Tiquet = ?"),
                      { c.n - 35 }),
            QStringList({ paso.firma.huella, paso.firma.firma, m_firmante->firmados.last() }));
        EXPECT_EQ(fila(QStringLiteral("SELECT COALESCE(Huella_TBAI, '') FROM Tira WHERE "
                                      "SerieTicket = 'A12' AND N_Tiquet = ?"),
                      { c.n }),
            QStringList({ QString() }));
        EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, ESTADO FROM "
                                      "TICKETBAI_DETALLE WHERE DEPARTAMENTO = 12 AND "
                                      "SerieFactura = '12R' AND Factura = ?"),
                      { c.n - 35 }),
            QStringList({ paso.firma.huella, paso.firma.firma, QStringLiteral("00") }));
        EXPECT_EQ(m_sendsAntesDelCommit, 0);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
        // The unsigned copy is kept although the settings row does not ask for copies.
        QFile copia(
            cRutaPrograma + QStringLiteral("qa_output/12R-") + numero + QStringLiteral(".xml"));
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), m_firmante->peticiones[0].documento);
    }
}

// The credit note of a divided table's part declares the base the part declared, its share of
// the table's base (3,33 of 4,04 at 21 %), not the part's total worked out again (3,34).
TEST_P(AnulacionTicketBAITest, TheCreditNoteOfADividedTablesPartNegatesItsShareOfTheBase)
{
    const QString I = QStringLiteral(
        "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/"
        "DetalleIVA/");
    ticket(40, "1", 1, "4,04", "3,33", "4,04");
    sql(QStringLiteral("UPDATE Tira SET BaseParte = 3.33, ComidaParte = 2.69, BebidaParte = 1.35, "
                       "OtrosParte = 0 WHERE SerieTicket = 'A12' AND N_Tiquet = 40"));
    m_firmante->peticiones.clear();
    const auto r = anula(40);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_TRUE(*r);
    ASSERT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 1);
    const auto e = test::elementos(m_firmante->peticiones[0].documento);
    EXPECT_EQ(e.value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")), u"-4.04");
    EXPECT_EQ(e.value(I + QStringLiteral("BaseImponible")), u"-3.33");
    EXPECT_EQ(e.value(I + QStringLiteral("CuotaImpuesto")), u"-0.71");
}

TEST_P(AnulacionTicketBAITest, NotSignedFailsWithTheNoticeAndKeepsNothing)
{
    struct Caso
    {
        const char *nombre;
        FirmanteTBAIFalso::Modo modo; // Responde: no signer listening at all
    };
    const Caso casos[] = {
        { "a silent signer", FirmanteTBAIFalso::Modo::Silencio },
        { "the connection closed on the request", FirmanteTBAIFalso::Modo::Cierra },
        { "a reply that is not XML", FirmanteTBAIFalso::Modo::NoXml },
        { "a signed document without its signature value", FirmanteTBAIFalso::Modo::SinFirma },
        { "no signer listening", FirmanteTBAIFalso::Modo::Responde },
    };
    Param.lTimeOutRespuestaTBAI = 300;
    ticket(40, "1", 2, "2,42", "4", "4,84");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_firmante->modoFirma = c.modo;
        const bool sinFirmante = c.modo == FirmanteTBAIFalso::Modo::Responde;
        if (sinFirmante)
            m_firmante.reset();
        const auto r = anula(40);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), u"No hay conexión con Servicio TICKETBAI");
        if (sinFirmante) {
            // The signer back, on a port of its own.
            m_firmante = std::make_unique<FirmanteTBAIFalso>(test::kBase);
            sql(QStringLiteral("UPDATE TicketBai SET PUERTO = '%1'").arg(m_firmante->puerto()));
            ASSERT_TRUE(RecargaAjustesTBAI().ok());
        }
        nadaFirmado();
    }

    // Rolled back, it is tried again once the signer answers.
    const auto r = anula(40);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(*r);
    EXPECT_EQ(cabeza12().value(0), u"12R");
}

TEST_P(AnulacionTicketBAITest, BehindAnUnsignedDocumentItIsNotSent)
{
    ticket(40, "1", 2, "2,42", "4", "4,84");
    sql(QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, "
                       "Huella_TBAI) VALUES (12, '12', 38, '')"));
    const auto r = anula(40);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), u"El ticket 12-38 está sin firmar: fírmelo antes que este.");
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 1);
    EXPECT_EQ(cabeza12().value(1), u"39");
}

TEST_P(AnulacionTicketBAITest, ATicketNeverReportedGetsNoDocument)
{
    struct Caso
    {
        const char *nombre;
        const char *pago;
        int numeroAnulacion; // -1: the ticket's own
        bool tbai;
        bool envuelto; // through the closed-document step with its own transaction
    };
    const Caso casos[] = {
        { "a room charge", "2", -1, true, false },
        { "an invitation", "4", -1, true, false },
        { "a room charge, in a transaction of its own", "2", -1, true, true },
        { "an invitation, in a transaction of its own", "4", -1, true, true },
        { "a delivery note made instead", "1", 0, true, false },
        { "TicketBAI off", "1", -1, false, false },
    };
    int n = 40;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ticket(n, c.pago, 2, "2,42", "4", "4,84");
        Param.lActivadoConexionTicketBAI = c.tbai ? 1 : 0;
        AnulacionTBAI a = anulacion(n);
        if (c.numeroAnulacion >= 0)
            a.numeroAnulacion = c.numeroAnulacion;
        PasoTicketBAI paso;
        platform::Result<bool> r = false;
        if (c.envuelto) {
            DocumentoCerradoTBAI doc;
            doc.caso = CasoTBAI::Anulacion;
            doc.departamento = 12;
            doc.serieTicket = a.serieCancelado;
            doc.nTiquet = n;
            doc.numero = a.numeroAnulacion;
            doc.serieSello = a.serieAnulacion;
            doc.numeroSello = a.numeroAnulacion;
            paso.servicio = &m_servicio;
            r = FirmaDocumentoCerrado(db(), doc, paso);
        } else {
            r = anula(a, paso);
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_FALSE(*r);
        EXPECT_FALSE(paso.corrio);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 0);
        nadaFirmado();
        ++n;
    }
}

TEST_P(AnulacionTicketBAITest, ACallersRollBackUndoesEverythingWritten)
{
    ticket(40, "1", 2, "2,42", "4", "4,84");
    PasoTicketBAI paso;
    paso.servicio = &m_servicio;
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        const auto r = FirmaAnulacionTicketBAI(db(), anulacion(40), paso);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(*r);
        ASSERT_TRUE(paso.firmado);
        // Seen inside the transaction: the head moved, the row and the stamps written.
        EXPECT_EQ(cabeza12().value(0), u"12R");
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 1);
        // A later step of the cancellation fails: no commit.
    }
    nadaFirmado();
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 1);
}

// The whole cancellation of a cash ticket with TicketBAI on: a signer that does not sign rolls it
// all back (no cancelling document, no claim, the head as it was); once it signs, the credit note
// is chained and sent after the commit.
TEST_P(AnulacionTicketBAITest, TheWholeCancellationWaitsForTheSignature)
{
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    QStringList vistos;
    platform::Modal::script([&](QDialog &d) {
        vistos << test::textoDialogo(d);
        d.reject();
    });
    const auto reinicia = qScopeGuard([] {
        hotel::ReiniciaEnlaceHotel();
        platform::Modal::script({});
    });
    Param.lTimeOutRespuestaTBAI = 300;
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe, "
                       "Fp0, Imp0, Imp0Iva, Imp1, Imp2, Imp3, Imp4) VALUES (12, '9', 1, 40, 0, "
                       "'A12', 'Cobrado', 3, '', 1, 1, 2, 2.42, 1, 4, 4.84, 0, 0, 0, 0)"));
    charging::PeticionAnulacion p;
    p.clave = { 12, QStringLiteral("A12"), 40, 0 };
    p.motivo = QStringLiteral("Error");
    p.camarero = 3;
    p.dptoTerminal = 12;
    p.servicioTbai = &m_servicio;
    ASSERT_TRUE(charging::CargaDocumento(db(), p.clave, eur("4,84"), p.panel).ok());

    m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Silencio;
    const auto fallida = charging::AnulaDocumento(db(), p);
    EXPECT_EQ(fallida.estado, charging::EstadoAnulacion::Fallida);
    EXPECT_EQ(fallida.aviso.mensaje, u"No hay conexión con Servicio TICKETBAI");
    EXPECT_EQ(fallida.aviso.titulo, kTituloErrorComunicacion);
    nadaFirmado();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados")), 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 12")), 40);

    m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Responde;
    const auto hecha = charging::AnulaDocumento(db(), p);
    ASSERT_TRUE(hecha.hecha()) << hecha.aviso.mensaje.toStdString();
    EXPECT_EQ(cabeza12().value(0), u"12R");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 1);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
    // The site has no printer: the print after the commit says so, and the cancellation stands.
    EXPECT_EQ(vistos.join(u'|').toStdString(),
        "Error de impresión: La Impresora de tiquets para este departamento aún no está "
        "definida...");
}

KUZ_INSTANTIATE_DB_TEST(AnulacionTicketBAITest);

} // namespace anulacion_ticketbai_tests
