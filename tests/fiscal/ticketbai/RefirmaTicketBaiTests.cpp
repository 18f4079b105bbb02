// Signing again a ticket that closed unsigned and has been moved to TiraZ, on both engines,
// against the fake signer: the document from the TiraZ lines chained to the department's head,
// the detail row's signing columns, nothing on the lines and no SEND; and every way it refuses.
#include "ApoyoTicketBai.h"
#include "SitioTicketBai.h"

#include <functional>
#include <tuple>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::ticketbai;
using test::FirmanteTBAIFalso;

namespace {

const QString kFirmaCabeza = QString(98, QLatin1Char('Q')) + QStringLiteral("==");

class RefirmaTicketBaiTest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ticket 119 was the last one signed, the evening before.
        sql(QStringLiteral(
            "INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, NumFactura, "
            "FechaExpedicion, Signature) VALUES (7, '0726', 119, '2026-12-16', '%1')")
                .arg(kFirmaCabeza));
    }

    // Ticket `n`, closed unsigned after midnight of business day 17 and moved out by the Z:
    // two cañas, a coffee at 10 % off, 0.20 of tips, paid in two slots.
    void ticketZ(int n)
    {
        for (const auto &[sec, codigo, uds, importe, dto] :
            { std::tuple { 1, 1, 2, "3.30", 0 }, std::tuple { 2, 2, 1, "1.10", 10 } }) {
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                    "SerieTicket, Edo, Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, "
                    "FechaHotel, Hora, Fecha, Tips, Imp0, Imp1, Imp0Iva, Imp1Iva, Fp0) VALUES "
                    "(7, 'A', ?, ?, 0, 'A7', 'Cobrado', 1, ?, ?, ?, ?, 0, ?, ?, ?, 0.20, 5.00, "
                    "2.10, 5.50, 2.29, 1)"),
                { sec, n, codigo, uds, test::eur(importe).toVariant(), dto, QDate(2026, 12, 17),
                    QTime(0, 15, 0), QDate(2026, 12, 18) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        detalle(n);
    }
    // Its detail row as the close left it: unsigned, unsent, an old reply held.
    void detalle(int n)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, "
                                          "SerieFactura, Factura, Huella_TBAI, Signature_TBAI, "
                                          "URL_QR_TBAI, XML_FIRMADO_TBAI, RESPUESTA_TBAI, ESTADO, "
                                          "FECHA_ENVIO) VALUES (7, '0726', ?, '', '', '', '', "
                                          "'<vieja/>', '', '2026-12-17')"),
            { n });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    Result<FirmaTBAI> refirma(int n)
    {
        return RefirmaTicketBAI(db(), m_servicio, 7, QStringLiteral("0726"), n);
    }
    QStringList columnas(int n)
    {
        return fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, URL_QR_TBAI, "
                                   "XML_FIRMADO_TBAI, RESPUESTA_TBAI, ESTADO, FECHA_ENVIO FROM "
                                   "TICKETBAI_DETALLE WHERE DEPARTAMENTO = 7 AND SerieFactura = "
                                   "'0726' AND Factura = ?"),
            { n });
    }
    int lineasSelladas()
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Huella_TBAI IS NOT NULL OR "
                                     "Signature_TBAI IS NOT NULL OR RESPUESTA_TBAI IS NOT NULL"));
    }
};

// A divided table's part signed again declares the base it kept, its share of the table's base
// (3,03 of 3,34 for a part of 30,00 in nine), not its own total worked out again (3,04).
TEST_P(RefirmaTicketBaiTest, ADividedTablesPartIsSignedWithTheBaseItKept)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, Edo, "
        "Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, FechaHotel, Hora, Fecha, Tips, "
        "Imp0, Imp0Iva, Fp0, BaseParte, ComidaParte, BebidaParte, OtrosParte) VALUES (7, '311', "
        "1, 120, 0, 'A7', 'Cobrado', 1, 1, 1, 3.34, 0, 0, '2026-12-17', '00:15:00', "
        "'2026-12-18', 0, 3.03, 3.34, 1, 3.03, 2.23, 1.11, 0)"));
    detalle(120);
    const auto r = refirma(120);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(m_firmante->peticiones.size(), 1u);
    const auto e = test::elementos(m_firmante->peticiones[0].documento);
    const QString I = QStringLiteral(
        "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/"
        "DetalleIVA/");
    EXPECT_EQ(e.value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")), u"3.34");
    EXPECT_EQ(e.value(I + QStringLiteral("BaseImponible")), u"3.03");
    EXPECT_EQ(e.value(I + QStringLiteral("CuotaImpuesto")), u"0.31");
}

TEST_P(RefirmaTicketBaiTest, AnUnsignedTiraZTicketIsSignedChainedAndItsRowUpdated)
{
    ticketZ(120);
    ticketZ(121);
    // Credit note 120 of the credit series (its own counter) is another document.
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, Edo, "
        "Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, FechaHotel, Hora, Fecha, Tips, "
        "Imp0, Imp1, Imp0Iva, Imp1Iva, Fp0) VALUES (7, 'A', 0, 120, 0, 'FR7', 'Cobrado', 1, 1, "
        "-2, 3.30, 0, 0, '2026-12-18', '10:00:00', '2026-12-18', 0, -6, 0, -6.60, 0, 1)"));
    const auto r = refirma(120);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(m_firmante->peticiones.size(), 1u);
    EXPECT_EQ(m_firmante->peticiones[0].comando, u"SIGN");
    const QString firmado = m_firmante->firmados.last();
    EXPECT_EQ(test::validaTicketBAI(firmado), "");

    const auto e = test::elementos(m_firmante->peticiones[0].documento);
    const char *D = "Factura/DatosFactura/DetallesFactura/IDDetalleFactura";
    const char *S = "Factura/TipoDesglose/DesgloseFactura/Sujeta/";
    const std::pair<QString, const char *> esperados[] = {
        { "Factura/CabeceraFactura/SerieFactura", "0726" },
        { "Factura/CabeceraFactura/NumFactura", "120" },
        // The ticket's business day and time, not the moment of the re-sign.
        { "Factura/CabeceraFactura/FechaExpedicionFactura", "17-12-2026" },
        { "Factura/CabeceraFactura/HoraExpedicionFactura", "00:15:00" },
        { QString::fromLatin1(D) + "/DescripcionDetalle", "Caña" },
        { QString::fromLatin1(D) + "/Cantidad", "2" },
        { QString::fromLatin1(D) + "/ImporteUnitario", "3" },
        { QString::fromLatin1(D) + "/ImporteTotal", "6.6" },
        // The line's own discount: 1 x 1 less 0.1, with VAT.
        { QString::fromLatin1(D) + "[1]/ImporteUnitario", "1" },
        { QString::fromLatin1(D) + "[1]/Descuento", "0.1" },
        { QString::fromLatin1(D) + "[1]/ImporteTotal", "0.99" },
        { QString::fromLatin1(D) + "[2]/DescripcionDetalle", "Propinas" },
        { QString::fromLatin1(D) + "[2]/ImporteTotal", "0.2" },
        // What was charged, tips included; base and VAT those of the total less the tips, the
        // tips exempt once: 6.9 + 0.69 + 0.2 is the total.
        { "Factura/DatosFactura/ImporteTotalFactura", "7.79" },
        { QString::fromLatin1(S) + "Exenta/DetalleExenta/BaseImponible", "0.2" },
        { QString::fromLatin1(S) + "NoExenta/DetalleNoExenta/DesgloseIVA/DetalleIVA/BaseImponible",
            "6.9" },
        { QString::fromLatin1(S) + "NoExenta/DetalleNoExenta/DesgloseIVA/DetalleIVA/CuotaImpuesto",
            "0.69" },
        { "HuellaTBAI/EncadenamientoFacturaAnterior/SerieFacturaAnterior", "0726" },
        { "HuellaTBAI/EncadenamientoFacturaAnterior/NumFacturaAnterior", "119" },
        { "HuellaTBAI/EncadenamientoFacturaAnterior/FechaExpedicionFacturaAnterior", "16-12-2026" },
    };
    for (const auto &[ruta, valor] : esperados)
        EXPECT_EQ(e.value(ruta), QString::fromUtf8(valor)) << ruta.toStdString();
    EXPECT_EQ(e.value(QStringLiteral("HuellaTBAI/EncadenamientoFacturaAnterior/"
                                     "SignatureValueFirmaFacturaAnterior")),
        kFirmaCabeza);

    // The row takes the signer's values and an empty reply; its state and dates stay.
    const QString firma = ExtraeSignatureTBAI(firmado);
    EXPECT_EQ(columnas(120),
        QStringList({ m_firmante->huellas.last(), firma, m_firmante->urls.last(), firmado, "", "",
            "2026-12-17" }));
    EXPECT_EQ(r->huella, m_firmante->huellas.last());
    EXPECT_EQ(r->urlQr, m_firmante->urls.last());
    EXPECT_EQ(cabeza(), QStringList({ "0726", "120", "2026-12-17", firma }));
    EXPECT_EQ(lineasSelladas(), 0);

    // The next one waiting links to it; the first cannot be signed twice.
    ASSERT_TRUE(refirma(121).ok());
    EXPECT_EQ(test::elementoTBAI(m_firmante->peticiones.back().documento,
                  QStringLiteral("SignatureValueFirmaFacturaAnterior")),
        firma);
    EXPECT_EQ(cabeza().value(1), u"121");
    const auto otra = refirma(120);
    ASSERT_FALSE(otra.ok());
    EXPECT_EQ(otra.error(), kTextoYaFirmado);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 2);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
    EXPECT_EQ(lineasSelladas(), 0);
}

TEST_P(RefirmaTicketBaiTest, ARefusedReSignWritesNothing)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        int numero;
        QString error;
        int firmas; // SIGN requests the signer saw
    };
    const auto modo = [this](FirmanteTBAIFalso::Modo m) {
        return [this, m] {
            ticketZ(120);
            m_firmante->modoFirma = m;
        };
    };
    const Caso casos[] = {
        { "the ticket still in Tira, not in TiraZ",
            [this] {
                detalle(120);
                sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, "
                                   "N_Tiquet, Albaran, SerieTicket, Edo, Camarero, IDKuz, "
                                   "Categoria, Codigo, Unidades, Importe, Imp0Iva, Fp0) VALUES "
                                   "(7, 'A', 1, 120, 0, 'A7', 'Cobrado', 0, '', 1, 1, 1, 3.30, "
                                   "3.30, 1)"));
            },
            120, kTextoNoSeEncuentra, 0 },
        { "no detail row", [] {}, 120, kTextoNoSeEncuentra, 0 },
        { "an earlier document waits unsigned",
            [this] {
                ticketZ(120);
                ticketZ(121);
            },
            121, QStringLiteral("El ticket 0726-120 está sin firmar: fírmelo antes que este."), 0 },
        { "the signer silent until the bound", modo(FirmanteTBAIFalso::Modo::Silencio), 120,
            kTextoNoHayConexion, 1 },
        { "the signer closing the connection", modo(FirmanteTBAIFalso::Modo::Cierra), 120,
            kTextoNoHayConexion, 1 },
        { "a signed document without a signature", modo(FirmanteTBAIFalso::Modo::SinFirma), 120,
            kTextoNoHayConexion, 1 },
        { "TicketBAI off",
            [this] {
                ticketZ(120);
                Param.lActivadoConexionTicketBAI = 0;
            },
            120, kTextoNoActivado, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ; DELETE FROM Tira; DELETE FROM TICKETBAI_DETALLE"));
        m_firmante->peticiones.clear();
        m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Responde;
        Param.lActivadoConexionTicketBAI = 1;
        c.prepara();
        const QStringList antes = columnas(c.numero);
        const auto r = refirma(c.numero);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), c.firmas);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
        EXPECT_EQ(columnas(c.numero), antes);
        EXPECT_EQ(cabeza(), QStringList({ "0726", "119", "2026-12-16", kFirmaCabeza }));
        EXPECT_EQ(lineasSelladas(), 0);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Huella_TBAI IS NOT NULL")), 0);
    }
}

KUZ_INSTANTIATE_DB_TEST(RefirmaTicketBaiTest);

} // namespace
