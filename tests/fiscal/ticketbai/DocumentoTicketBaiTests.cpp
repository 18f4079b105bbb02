/*
 * Checks that a charge or a credit note becomes a TicketBAI XML document with the right elements,
 * amounts and chaining, and that the document still passes the schemas once signed. Most tests
 * take the request built by cobro(), change a few of its fields, pass it to DocumentoTicketBAI and
 * read the result back as a map from element path to text. Tests that go as far as the signature
 * send the bytes through a Firmador, a service connected to a local fake signer, and validate the
 * signed XML in its answer. The tests are mostly tables: each row starts from a fresh request, so
 * changes do not carry over between rows. Smaller tests cover the QR address with its CRC, the
 * path-based XML builder and the detail of a single line.
 */
#include "ApoyoTicketBai.h"
#include "fiscal/ticketbai/Crc8.h"
#include "fiscal/ticketbai/DocumentoRutas.h"
#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/Importes.h"

#include <QFile>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::fiscal::ticketbai;
using kuz::test::eur;
using platform::Importe;

namespace {

// Prices are written as text with a decimal comma, as in "3,30", so no binary fraction gets into
// an expected amount. The quantity stays a double. noDto marks a line that keeps its price when
// prices are net of VAT and the ticket has a discount.
LineaTBAI linea(const char *desc, double u, const char *precio, bool noDto = false)
{
    return { QString::fromUtf8(desc), u, eur(precio), noDto };
}

// A previous document's link as the head keeps it: 100 base64 characters.
const char *const kFirmaPrevia = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";

// A charge of department 7 in 2026: ticket 120, chained to 119.
PeticionTBAI cobro()
{
    // The fields agree with each other: 2 x 3,30 is the total of 6,60, and 6,60 / 1.10 gives a
    // base of 6 and a VAT of 0,60. A test that changes the lines, the tips or the discount has to
    // set the total again if it checks sums.
    PeticionTBAI p;
    p.caso = CasoTBAI::Cobro;
    p.emisor = test::emisorDemo();
    // Department 7 in 2026 gives the series "0726". With the last argument true, as the
    // cancellation case passes it, the series becomes "0726R".
    p.serie = serieTBAI(7, QDate(2026, 12, 18), true, false);
    p.numero = 120;
    p.expedicion = QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5));
    p.lineas = { linea("Caña", 2, "3,30") };
    p.total = eur("6,60");
    p.factorIva = 1.10;
    p.anterior
        = { QStringLiteral("0726"), 119, QDate(2026, 12, 17), QString::fromLatin1(kFirmaPrevia) };
    return p;
}

// The known code 237 pins the CRC algorithm itself; the remaining checks rely on it to compare
// whole addresses.
TEST(TicketBaiCrc, TheAuthoritysExampleAndTheTestBase)
{
    EXPECT_EQ(crc8Texto(QStringLiteral("TBAI-00000006Y-251019-btFpwP8dcLGAF-")), u"237");
    const QString url = QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-00000006Y-251019-"
                                       "btFpwP8dcLGAF-237&s=T&nf=27174&i=4.70&cr=007");
    // The address already ends in its right code, so computing it again must give back the same
    // text.
    EXPECT_EQ(conCrc(url), url);
    // Changing the base alone is not enough, because the code at the end depends on the whole
    // address. The function has to swap the base first and compute the code over the result.
    const QString prueba = testModeQrUrl(url, QStringLiteral("https://batuz.eus/QRTBAI/"),
        QStringLiteral("https://batuz.eus/QRTBAI/prep/"));
    EXPECT_TRUE(prueba.startsWith(QStringLiteral("https://batuz.eus/QRTBAI/prep/?id=")));
    EXPECT_EQ(
        test::compruebaUrlQrTBAI(prueba, QStringLiteral("https://batuz.eus/QRTBAI/prep/")), "");
    // The CRC covers the host: the swapped address with the old code would fail the check.
    EXPECT_NE(prueba.right(3), u"007");
    // An address on another base keeps it, with its code made right.
    EXPECT_EQ(testModeQrUrl(url.left(url.size() - 3) + QStringLiteral("999"),
                  QStringLiteral("https://otra/"), QStringLiteral("https://prueba/")),
        url);
}

// Siblings with the same name are told apart by a number in brackets, and a name without one is
// number 0. The output follows these numbers and not the order of the calls.
TEST(TicketBaiDocumento, PathsAddressNumberedSiblingsAndIgnoreATrailingBar)
{
    DocumentoRutas d(QStringLiteral("raiz"));
    // This path and "A|B[0]|" below name the same element: the bar at the end adds no level and a
    // missing number means 0. The later call replaces the "0" written here, which is why that text
    // is not in the expected XML.
    d.pon(QStringLiteral("A|B|"), QStringLiteral("0"));
    // Number 2 is set before number 1 on purpose: the expected XML still has B[1] ahead of B[2].
    d.pon(QStringLiteral("A|B[2]|C"), QStringLiteral("2"));
    d.pon(QStringLiteral("A|B[1]"), QStringLiteral("1"));
    // The value goes in as plain text. The builder escapes & and <, and drops the control
    // character \x01, which XML 1.0 cannot carry.
    d.pon(QStringLiteral("A|B[0]|"), QStringLiteral("cero & <uno>\x01"));
    d.pon(QStringLiteral("Z"), QStringLiteral("ñ"));
    // If the builder returns nothing, the empty array makes the expectations below fail with a
    // message, where reading an empty optional would be undefined behaviour.
    const QByteArray xml = d.xml().value_or(QByteArray());
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<raiz><A><B>cero &amp; &lt;uno&gt;</B><B>1</B><B><C>2</C></B></A>"
                             "<Z>\xc3\xb1</Z></raiz>"))
        << xml.constData();
}

TEST(TicketBaiDocumento, ElementValuesOfEachCase)
{
    using Valores = std::vector<std::pair<const char *, const char *>>;
    // A row changes the base request through prepara, then lists the paths that must hold an exact
    // text and the path prefixes that must not appear. In the paths the first of several siblings
    // has no number and the second is [1].
    struct Caso
    {
        const char *nombre;
        std::function<void(PeticionTBAI &)> prepara;
        Valores esperados;
        std::vector<const char *> ausentes;
    };
    const QString largo = QString(300, u'x');
    const char *D = "Factura/DatosFactura/DetallesFactura/IDDetalleFactura";
    Q_UNUSED(D);
    // The first row leaves the request as it is and so fixes the base document: a unit price of
    // 3,30 / 1.10 = 3, a base of 6 and a VAT of 0.6. Amounts are written with a point and without
    // trailing zeros, so 6,60 reads "6.6".
    const Caso casos[] = {
        { "department 7 in 2026, chained to the head", [](PeticionTBAI &) {},
            { { "Cabecera/IDVersionTBAI", "1.2" }, { "Sujetos/Emisor/NIF", "B00000000" },
                { "Factura/CabeceraFactura/SerieFactura", "0726" },
                { "Factura/CabeceraFactura/NumFactura", "120" },
                { "Factura/CabeceraFactura/FechaExpedicionFactura", "18-12-2026" },
                { "Factura/CabeceraFactura/HoraExpedicionFactura", "21:30:05" },
                { "Factura/CabeceraFactura/FacturaSimplificada", "S" },
                { "Factura/DatosFactura/DescripcionFactura", "Contados/Tarjeta KUZ" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Cantidad", "2" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteUnitario", "3" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Descuento", "0" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteTotal", "6.6" },
                { "Factura/DatosFactura/ImporteTotalFactura", "6.6" },
                { "Factura/DatosFactura/Claves/IDClave/ClaveRegimenIvaOpTrascendencia", "01" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "TipoNoExenta",
                    "S1" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/BaseImponible",
                    "6" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/TipoImpositivo",
                    "10" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/CuotaImpuesto",
                    "0.6" },
                { "HuellaTBAI/EncadenamientoFacturaAnterior/SerieFacturaAnterior", "0726" },
                { "HuellaTBAI/EncadenamientoFacturaAnterior/NumFacturaAnterior", "119" },
                { "HuellaTBAI/EncadenamientoFacturaAnterior/FechaExpedicionFacturaAnterior",
                    "17-12-2026" },
                { "HuellaTBAI/EncadenamientoFacturaAnterior/SignatureValueFirmaFacturaAnterior",
                    kFirmaPrevia },
                { "HuellaTBAI/Software/LicenciaTBAI", "TBAIGI0000000000" },
                { "HuellaTBAI/Software/EntidadDesarrolladora/NIF", "B11111111" },
                { "HuellaTBAI/Software/Nombre", "KUZ TPV" },
                { "HuellaTBAI/Software/Version", "3.0" },
                { "HuellaTBAI/NumSerieDispositivo", "KUZ0001" } },
            { "Sujetos/Destinatarios",
                "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/"
                "DetalleExenta/CausaExencion" } },
        { "three lines and tips of 2,00",
            [](PeticionTBAI &p) {
                // The lines come to 6,60 + 4,40 + 1,10 = 12,10, and the tips bring the total to
                // 14,10. The tips are written as one more detail after the three lines, so they
                // are number [3], and [4] must not exist.
                p.lineas = { linea("Caña", 2, "3,30"), linea("Tapa", 1, "4,40"),
                    linea("Café", 1, "1,10") };
                p.tips = eur("2");
                p.total = eur("14,10");
            },
            { { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/DescripcionDetalle",
                  "Tapa" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[2]/DescripcionDetalle",
                    "Café" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[3]/DescripcionDetalle",
                    "Propinas" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[3]/Cantidad", "1" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[3]/ImporteUnitario", "2" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[3]/ImporteTotal", "2" },
                { "Factura/DatosFactura/ImporteTotalFactura", "14.1" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/CausaExencion",
                    "E1" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/BaseImponible",
                    "2" },
                // The taxed base leaves the tips out: 12,10 / 1,10.
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/BaseImponible",
                    "11" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/CuotaImpuesto",
                    "1.1" } },
            { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[4]" } },
        { "a French customer, its country in lower case",
            [](PeticionTBAI &p) {
                // The country is trimmed and put in upper case before it is compared, so " fr " is
                // treated as FR. A foreign customer goes under IDOtro, with an ID made from the
                // country and not from the number given here, and moves the whole breakdown from
                // DesgloseFactura to DesgloseTipoOperacion.
                p.destinatario = DestinatarioTBAI { QStringLiteral(" fr "), QStringLiteral("X1"),
                    QStringLiteral("Jean Dupont"), QStringLiteral("75001"), QStringLiteral("Rue") };
            },
            { { "Sujetos/Destinatarios/IDDestinatario/IDOtro/CodigoPais", "FR" },
                { "Sujetos/Destinatarios/IDDestinatario/IDOtro/IDType", "06" },
                { "Sujetos/Destinatarios/IDDestinatario/IDOtro/ID", "FR**" },
                { "Sujetos/Destinatarios/IDDestinatario/ApellidosNombreRazonSocial",
                    "Jean Dupont" },
                { "Factura/TipoDesglose/DesgloseTipoOperacion/PrestacionServicios/Sujeta/NoExenta/"
                  "DetalleNoExenta/DesgloseIVA/DetalleIVA/BaseImponible",
                    "6" } },
            { "Factura/TipoDesglose/DesgloseFactura",
                "Sujetos/Destinatarios/IDDestinatario/NIF" } },
        { "a Spanish customer",
            [](PeticionTBAI &p) {
                // The tax number is trimmed and put in upper case, so " b12345678 " is written
                // "B12345678". A customer from ES has a NIF and keeps the DesgloseFactura
                // breakdown that a ticket without a customer uses.
                p.destinatario = DestinatarioTBAI { QStringLiteral("ES"),
                    QStringLiteral(" b12345678 "), QStringLiteral("Bar Txoko S.L."),
                    QStringLiteral("20001"), QStringLiteral("Calle Mayor 1") };
            },
            { { "Sujetos/Destinatarios/IDDestinatario/NIF", "B12345678" },
                { "Sujetos/Destinatarios/IDDestinatario/ApellidosNombreRazonSocial",
                    "Bar Txoko S.L." },
                { "Sujetos/Destinatarios/IDDestinatario/CodigoPostal", "20001" },
                { "Sujetos/Destinatarios/IDDestinatario/Direccion", "Calle Mayor 1" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "TipoNoExenta",
                    "S1" } },
            { "Sujetos/Destinatarios/IDDestinatario/IDOtro" } },
        // The tips taken back exempt, once, as the ticket declared them: 23,30 taxed, 2,00 not.
        { "a cancellation of 25,30 at f 1.10, 2,00 of it tips",
            [](PeticionTBAI &p) {
                // The request of a credit note holds positive amounts and the document turns the
                // signs. The quantity becomes -1 while the unit price stays positive: 23,30 / 1.10
                // = 21.18. The base is -21.18, and the VAT is what is left of the taxed part,
                // 23,30 - 21,18 = 2,12, also negative.
                p.caso = CasoTBAI::Anulacion;
                p.serie = serieTBAI(7, QDate(2026, 12, 18), true, true);
                p.lineas = { linea("Menú", 1, "23,30") };
                p.total = eur("25,30");
                p.tips = eur("2");
            },
            { { "Factura/CabeceraFactura/SerieFactura", "0726R" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Cantidad", "-1" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteUnitario",
                    "21.18" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteTotal", "-23.3" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/DescripcionDetalle",
                    "Propinas" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/Cantidad", "-1" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/ImporteUnitario", "2" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/ImporteTotal", "-2" },
                { "Factura/DatosFactura/ImporteTotalFactura", "-25.3" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/BaseImponible",
                    "-2" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/BaseImponible",
                    "-21.18" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/CuotaImpuesto",
                    "-2.12" } },
            { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[2]" } },
        // The unit price before the discount, the line's discount: 2 x 3,00 - 0,60, with VAT.
        { "10 % off at f 1.10 discounts every line, NoAplicaDto or not",
            [](PeticionTBAI &p) {
                // The line is marked to keep its price, yet with prices that include VAT the
                // discount still reaches it: 6,60 less 10 % is 5,94. Descuento is net of VAT, 10 %
                // of 2 x 3,00.
                p.lineas = { linea("Caña", 2, "3,30", true) };
                p.dto = eur("10");
                p.total = eur("5,94");
            },
            { { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteUnitario", "3" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Descuento", "0.6" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteTotal", "5.94" } },
            {} },
        { "f 1.04 writes its rate in two digits",
            [](PeticionTBAI &p) {
                // A factor of 1 or more means that prices include VAT, and the rate is the part
                // above 1. Here it is 4 %, written "04" and not "4"; the unit price is 1,04 / 1.04
                // = 1.
                p.factorIva = 1.04;
                p.lineas = { linea("Pan", 1, "1,04") };
                p.total = eur("1,04");
            },
            { { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/DesgloseIVA/"
                "DetalleIVA/TipoImpositivo",
                  "04" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteUnitario", "1" } },
            {} },
        { "prices net of VAT (rate 0.21): the discount off the price, NoAplicaDto kept",
            [](PeticionTBAI &p) {
                // A value below 1 is the rate itself, and prices are then net of VAT. The wine is
                // 20 less 2 = 18, and 18 x 1.21 = 21,78. The water keeps its 2 because here the
                // mark on the line counts. The base is 18 + 2 = 20 and the total 20 x 1.21 =
                // 24,20.
                p.factorIva = 0.21;
                p.dto = eur("10");
                p.lineas = { linea("Vino", 2, "10"), linea("Agua", 1, "2", true) };
                p.total = eur("24,20");
            },
            { { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteUnitario", "10" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Descuento", "2" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteTotal", "21.78" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/ImporteUnitario", "2" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/Descuento", "0" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/TipoImpositivo",
                    "21" },
                { "Factura/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DetalleNoExenta/"
                  "DesgloseIVA/"
                  "DetalleIVA/BaseImponible",
                    "20" } },
            {} },
        { "descriptions with &, <, ñ and control characters; too long ones cut",
            [largo](PeticionTBAI &p) {
                // The bell and the tab are dropped and not replaced by a space, so what stood
                // around them closes up: "ñ\tx" becomes "ñx". The expected text has plain & and <
                // because the map holds values after XML parsing.
                p.lineas
                    = { linea("Fish & <Chips> \x07ñ\tx", 1, "1"), { largo, 1, eur("1"), false } };
                p.total = eur("2");
            },
            { { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/DescripcionDetalle",
                  "Fish & <Chips> ñx" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/Cantidad", "1" } },
            {} },
        { "a fractional quantity is written to the cent",
            [](PeticionTBAI &p) { p.lineas = { linea("Queso", 0.333, "12") }; },
            { { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/Cantidad", "0.33" },
                { "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/ImporteTotal", "3.96" } },
            {} },
    };
    // In the row with the fractional quantity, the line total follows the quantity as written:
    // 0.33 x 12 = 3.96, where 0.333 x 12 would round to 4.00. Quantity, price and total therefore
    // agree with each other in the document.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionTBAI p = cobro();
        c.prepara(p);
        const auto doc = DocumentoTicketBAI(p);
        // An ASSERT leaves the whole test function, so a failure here also skips the rows that
        // follow; an EXPECT would go on with them.
        ASSERT_TRUE(doc.ok());
        const QByteArray &xml = *doc;
        const auto e = test::elementos(xml);
        ASSERT_FALSE(e.contains(QStringLiteral("error"))) << xml.constData();
        // A path that is not in the map gives an empty string, so a missing element shows up as a
        // mismatch against the expected text.
        for (const auto &[ruta, valor] : c.esperados)
            EXPECT_EQ(e.value(QString::fromUtf8(ruta)).toStdString(), valor) << ruta;
        // The match is by prefix, so naming a parent such as "Sujetos/Destinatarios" rules out
        // everything below it too.
        for (const char *ruta : c.ausentes)
            for (auto it = e.begin(); it != e.end(); ++it)
                EXPECT_FALSE(it.key().startsWith(QString::fromUtf8(ruta))) << ruta;
    }
    // The long description is cut at the schema's 250.
    PeticionTBAI p = cobro();
    p.lineas = { { largo, 1, eur("1"), false } };
    EXPECT_EQ(test::elementos(DocumentoTicketBAI(p).valueOr({}))
                  .value(QStringLiteral(
                      "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/DescripcionDetalle"))
                  .size(),
        250);
}

// The fake signer and a service connected to it.
struct Firmador
{
    // The members are built before this body runs, in the order of their declaration: the signer
    // exists by the time its port is read here, and the service gets the address of a socket
    // already built. Keep the socket declared ahead of the service, so that it also outlives it.
    Firmador()
    {
        servicio.configura(QStringLiteral("127.0.0.1"), QString::number(firmante.puerto()),
            QStringLiteral("1"), { 5000, 5000 });
    }
    test::FirmanteTBAIFalso firmante;
    QTcpSocket socket;
    ServicioTicketBAI servicio { &socket, true };
};

// Every detail line's total is its amount with its VAT, whether the prices include it or not,
// and the lines (with the tips line) add up to the document's total, its base and VAT and the
// exempt tips; what each line rounds alone is shared back so that no cent is declared twice.
TEST(TicketBaiDocumento, DetailLinesHoldTheirVatAndAddUpToTheDocumentsTotal)
{
    // The amounts are kept as text and converted in the loop.
    struct Caso
    {
        const char *nombre;
        double factorIva;
        std::vector<LineaTBAI> lineas;
        const char *dto;
        const char *tips;
        const char *total;
        std::vector<const char *> totales; // each detail line's ImporteTotal, the tips' last
        // The default lets rows for an ordinary charge leave this field out; only the credit note
        // gives it.
        CasoTBAI caso = CasoTBAI::Cobro;
    };
    // The row with a half cent shows the sharing: 0,05 x 1.10 = 0,055 would round to 0,06 on both
    // lines and give 0,12, but the document's total is 0,10 x 1.10 = 0,11, so the second line is
    // written as 0,05. In the row with tips, 0,11 + 0,22 + 0,20 = 0,53, as the tips carry no VAT.
    const Caso casos[] = {
        { "prices with VAT", 1.10, { linea("Caña", 2, "3,30"), linea("Tapa", 1, "4,40") }, "0", "0",
            "11", { "6.6", "4.4" } },
        { "prices with VAT, 10 % off", 1.10, { linea("Caña", 2, "3,30") }, "10", "0", "5,94",
            { "5.94" } },
        { "prices net of VAT, 0,10 + 0,20", 0.10,
            { linea("Pan", 1, "0,10"), linea("Olivas", 1, "0,20") }, "0", "0", "0,33",
            { "0.11", "0.22" } },
        { "prices net of VAT, 10 % off a line and not the other", 0.21,
            { linea("Vino", 2, "10"), linea("Agua", 1, "2", true) }, "10", "0", "24,20",
            { "21.78", "2.42" } },
        { "prices net of VAT, each line a half cent of VAT", 0.10,
            { linea("Pan", 1, "0,05"), linea("Sal", 1, "0,05") }, "0", "0", "0,11",
            { "0.06", "0.05" } },
        { "prices net of VAT and tips of 0,20", 0.10,
            { linea("Pan", 1, "0,10"), linea("Olivas", 1, "0,20") }, "0", "0,20", "0,53",
            { "0.11", "0.22", "0.2" } },
        { "a credit note of prices net of VAT", 0.10,
            { linea("Pan", 1, "0,10"), linea("Olivas", 1, "0,20") }, "0", "0", "0,33",
            { "-0.11", "-0.22" }, CasoTBAI::Anulacion },
    };
    const QString D = QStringLiteral("Factura/DatosFactura/DetallesFactura/IDDetalleFactura");
    const QString S = QStringLiteral("Factura/TipoDesglose/DesgloseFactura/Sujeta/");
    // Text that is missing or cannot be read becomes the largest amount and not zero, so it cannot
    // pass for an element that rightly holds nothing.
    const auto importe
        = [](const QString &t) { return Importe::fromText(t).valueOr(Importe::max()); };
    Firmador f;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionTBAI p = cobro();
        p.caso = c.caso;
        // The series from cobro() is the ordinary one, so a credit note needs its R added here:
        // "0726" becomes "0726R".
        if (esAbono(c.caso))
            p.serie += u'R';
        p.factorIva = c.factorIva;
        p.lineas = c.lineas;
        p.dto = eur(c.dto);
        p.tips = eur(c.tips);
        // The total stays positive for the credit note too; only the amounts written in the
        // document are negative.
        p.total = eur(c.total);
        const auto doc = DocumentoTicketBAI(p);
        ASSERT_TRUE(doc.ok());
        const auto e = test::elementos(*doc);
        QStringList totales;
        Importe lineas;
        // Walks the details until a number is missing. The first has no number in its path, so
        // asking for [0] would find nothing and end the loop at once.
        for (int n = 0;; ++n) {
            const QString d = n == 0 ? D : D + QStringLiteral("[%1]").arg(n);
            if (!e.contains(d + QStringLiteral("/ImporteTotal")))
                break;
            totales << e.value(d + QStringLiteral("/ImporteTotal"));
            lineas += importe(totales.back());
        }
        QStringList esperados;
        for (const char *t : c.totales)
            esperados << QString::fromLatin1(t);
        // Joining the totals into one text also compares how many there are and their order, and a
        // failure shows them all.
        EXPECT_EQ(totales.join(u' ').toStdString(), esperados.join(u' ').toStdString());
        const Importe total
            = importe(e.value(QStringLiteral("Factura/DatosFactura/ImporteTotalFactura")));
        EXPECT_EQ(lineas, total);
        const QString iva = S + QStringLiteral("NoExenta/DetalleNoExenta/DesgloseIVA/DetalleIVA/");
        // Without tips the document has no exempt part and the amount stays at its default of
        // zero. It is read only when present, since the conversion above would turn a missing
        // value into the largest amount.
        Importe exenta;
        if (e.contains(S + QStringLiteral("Exenta/DetalleExenta/BaseImponible")))
            exenta = importe(e.value(S + QStringLiteral("Exenta/DetalleExenta/BaseImponible")));
        // The second way to reach the total. With tips of 0,20 it is 0,30 of base + 0,03 of VAT +
        // 0,20 exempt = 0,53.
        EXPECT_EQ(importe(e.value(iva + QStringLiteral("BaseImponible")))
                + importe(e.value(iva + QStringLiteral("CuotaImpuesto"))) + exenta,
            total);
        const RespuestaFirma r = f.servicio.FirmaTicketBAI(*doc);
        ASSERT_TRUE(r.respondido());
        EXPECT_EQ(test::validaTicketBAI(r.xmlFirmado), "");
    }
}

// Every variant the close and the credit notes produce, as the signer hands it back.
TEST(TicketBaiDocumento, SignedDocumentsPassTheSchemas)
{
    Firmador f;
    auto &firmante = f.firmante;
    auto &servicio = f.servicio;
    struct Variante
    {
        const char *nombre;
        std::function<void(PeticionTBAI &)> prepara;
    };
    // The variants differ in the country alone, which is what decides how the customer is
    // identified and which breakdown is used. The & in the name also takes an escaped character
    // through signing.
    const auto cliente = [](const char *pais) {
        return DestinatarioTBAI { QString::fromLatin1(pais), QStringLiteral("B12345678"),
            QStringLiteral("Cliente & Cía"), QStringLiteral("20001"), QStringLiteral("Kalea 1") };
    };
    const Variante variantes[] = {
        { "no customer", [](PeticionTBAI &) {} },
        { "ES customer", [&](PeticionTBAI &p) { p.destinatario = cliente("ES"); } },
        { "FR customer", [&](PeticionTBAI &p) { p.destinatario = cliente("FR"); } },
        { "ES customer with a tax number that is none",
            [&](PeticionTBAI &p) {
                // A number that cannot be a Spanish tax number, with the country still ES: the
                // document must pass the schema all the same.
                p.destinatario = cliente("ES");
                p.destinatario->nif = QStringLiteral("12");
            } },
        { "tips 2,00",
            [](PeticionTBAI &p) {
                // 6,60 of the line plus 2,00 of tips.
                p.tips = eur("2");
                p.total = eur("8,60");
            } },
        { "discount 10",
            [](PeticionTBAI &p) {
                p.dto = eur("10");
                p.total = eur("5,94");
            } },
        { "f 1.04", [](PeticionTBAI &p) { p.factorIva = 1.04; } },
        { "rate 0.21", [](PeticionTBAI &p) { p.factorIva = 0.21; } },
        { "descriptions with &, < and ñ",
            [](PeticionTBAI &p) {
                // Two lines of 3,30 keep the total of 6,60 that cobro() sets.
                p.lineas = { linea("Fish & Chips", 1, "3,30"), linea("<Menú> niño", 1, "3,30") };
            } },
        { "first document of the department",
            [](PeticionTBAI &p) {
                // The first document still has a previous link, with "0" where the signature of an
                // earlier document would go.
                p.anterior = { p.serie, 119, QDate(2026, 12, 18), QStringLiteral("0") };
            } },
        { "modification, cancelling document",
            [](PeticionTBAI &p) {
                // The document that cancels goes in the series with R; the new one that replaces
                // it, in the next row, stays in the ordinary series.
                p.caso = CasoTBAI::AbonoModificacion;
                p.serie += u'R';
            } },
        { "modification, new document",
            [](PeticionTBAI &p) { p.caso = CasoTBAI::NuevaModificacion; } },
        { "cancellation with a French customer",
            [&](PeticionTBAI &p) {
                // Joins two variations tested apart above: negative amounts and the breakdown by
                // type of operation of a foreign customer.
                p.caso = CasoTBAI::Anulacion;
                p.serie += u'R';
                p.destinatario = cliente("FR");
            } },
    };
    // The rows for f 1.04 and rate 0.21 change the factor and leave the total at 6,60, so this
    // test is about structure and formats. Sums are checked in the test of the detail lines.
    for (const Variante &v : variantes) {
        SCOPED_TRACE(v.nombre);
        PeticionTBAI p = cobro();
        v.prepara(p);
        const RespuestaFirma r = servicio.FirmaTicketBAI(DocumentoTicketBAI(p).valueOr({}));
        ASSERT_TRUE(r.respondido());
        EXPECT_EQ(test::validaTicketBAI(r.xmlFirmado), "");
        EXPECT_EQ(test::compruebaHuellaTBAI(r.huella), "");
        // The address is compared against the base that the fake signer itself uses, so this holds
        // whatever base it is set to.
        EXPECT_EQ(test::compruebaUrlQrTBAI(r.urlQr, firmante.baseQr), "");
        EXPECT_FALSE(ExtraeSignatureTBAI(r.xmlFirmado).isEmpty());
    }
}

TEST(TicketBaiDocumento, TheSchemaCheckRefusesABrokenDocument)
{
    // The check is real: a document without its Sujetos fails it.
    QFile f(test::carpetaDatosFiscales()
        + QStringLiteral("/ticketbai/samples/invoice-missing-sujetos.xml"));
    // Without this stop an unopened file would read as empty text, which could be refused for
    // being empty, and the test would pass without having looked at the sample.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_NE(test::validaTicketBAI(QString::fromUtf8(f.readAll())), "");
}

// Whatever a description or a name holds, the document is XML within the schema's lengths,
// counted in characters: an emoji is never split, what XML cannot carry is dropped.
TEST(TicketBaiDocumento, TbaiXmlTextAnyTextGivesADocumentThatPassesTheSchema)
{
    Firmador f;
    // One character for the schema but two UTF-16 units in a QString. A cut that counted with
    // size() would therefore fall one place early, or between the two halves.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const QString x248(248, u'x');
    const QString x249(249, u'x');
    struct Caso
    {
        const char *nombre;
        QString texto;
        QString descripcion; // as written, cut at 250
        QString razon; // as written, cut at 120
    };
    // 249 x and an emoji are 250 characters although 251 units, so nothing is cut; one more letter
    // before the emoji makes it number 251 and it goes. In the reversed pair the low half comes
    // first, so the two do not form a character and both are dropped. U+007F and U+0085 are
    // dropped as well, although XML 1.0 allows them.
    const Caso casos[] = {
        { "249 characters and an emoji: 250 characters", x249 + emoji, x249 + emoji,
            QString(120, u'x') },
        { "250 characters and an emoji: the emoji is cut", x249 + u'y' + emoji, x249 + u'y',
            QString(120, u'x') },
        { "two emojis across the cut", x248 + emoji + emoji + u'z', x248 + emoji + emoji,
            QString(120, u'x') },
        { "an emoji at 120", QString(119, u'x') + emoji + u'z', QString(119, u'x') + emoji + u'z',
            QString(119, u'x') + emoji },
        { "a lone high surrogate", QStringLiteral("Caf") + QChar(0xd83d) + QStringLiteral("é"),
            QStringLiteral("Café"), QStringLiteral("Café") },
        { "a lone low surrogate and a reversed pair",
            QString(QChar(0xde00)) + QStringLiteral("Ta") + QChar(0xde00) + QChar(0xd83d)
                + QStringLiteral("pa"),
            QStringLiteral("Tapa"), QStringLiteral("Tapa") },
        { "control characters", QStringLiteral("Ca\u0001ña\u001b\u007f\u0085 fría\uffff"),
            QStringLiteral("Caña fría"), QStringLiteral("Caña fría") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionTBAI p = cobro();
        p.lineas = { { c.texto, 2, eur("3,30"), false } };
        // The same text goes through both limits in one document, 250 for the description and 120
        // for the name.
        p.emisor.razon = c.texto;
        const auto doc = DocumentoTicketBAI(p);
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        const auto e = test::elementos(*doc);
        ASSERT_FALSE(e.contains(QStringLiteral("error"))) << doc->constData();
        EXPECT_EQ(e.value(QStringLiteral(
                      "Factura/DatosFactura/DetallesFactura/IDDetalleFactura/DescripcionDetalle")),
            c.descripcion);
        EXPECT_EQ(e.value(QStringLiteral("Sujetos/Emisor/ApellidosNombreRazonSocial")), c.razon);
        const RespuestaFirma r = f.servicio.FirmaTicketBAI(*doc);
        ASSERT_TRUE(r.respondido()) << doc->constData();
        EXPECT_EQ(test::validaTicketBAI(r.xmlFirmado), "");
    }
}

// A writer that fails gives no document rather than a broken one.
TEST(TicketBaiDocumento, TbaiXmlTextAWriterFailureGivesNoDocument)
{
    DocumentoRutas roto(QStringLiteral("raiz"));
    // Attributes do not get the treatment that element values get, so the lone half of a pair
    // reaches the writer and makes it fail. xml() then returns nothing, even though the element
    // added afterwards is correct.
    roto.atributo(QStringLiteral("a"), QString(QChar(0xd800)) + QStringLiteral("b"));
    roto.pon(QStringLiteral("A|B"), QStringLiteral("uno"));
    EXPECT_FALSE(roto.xml().has_value());
    // Values are cleaned on the way in: the same half of a pair there is dropped.
    DocumentoRutas sano(QStringLiteral("raiz"));
    sano.pon(QStringLiteral("A|B"), QString(QChar(0xd800)) + QStringLiteral("uno"));
    ASSERT_TRUE(sano.xml().has_value());
    EXPECT_TRUE(sano.xml()->contains("<A><B>uno</B></A>")) << sano.xml()->constData();
}

// A ticket of more lines than the schema's 1,000 details: the lines that read the same are one,
// and what still does not fit is one "Varios"; the details add up to the lines' totals.
TEST(TicketBaiDocumento, TbaiXmlTextAThousandAndOneLinesFitTheSchemaWithTheirTotals)
{
    Firmador f;
    // Each line has its own number in the description, so no two can be joined and the limit is
    // really exceeded. Quantities run from 1 to 3, prices vary, and every fifth line is marked to
    // keep its price, which matters in the row with prices net of VAT.
    const auto distintas = [](PeticionTBAI &p) {
        // Removes the line that cobro() puts in, which would otherwise make 1,002.
        p.lineas.clear();
        for (int i = 0; i < 1001; ++i)
            p.lineas.push_back({ QStringLiteral("Plato %1").arg(i), double(1 + i % 3),
                Importe::fromUnits(11000 + 100 * (i % 37)), i % 5 == 0 });
    };
    struct Caso
    {
        const char *nombre;
        std::function<void(PeticionTBAI &)> prepara;
        int detalles; // the tips line included
        const char *ultimaLinea; // the last detail before the tips
    };
    // With 1,001 different lines, 999 stay as they are and the other two become "Varios". Tips
    // take one of the 1,000 places, so in that row 998 stay and three are joined.
    const Caso casos[] = {
        { "1,001 different lines", distintas, 1000, "Varios" },
        { "1,001 different lines, a discount and tips",
            [&](PeticionTBAI &p) {
                distintas(p);
                p.dto = eur("10");
                p.tips = eur("2");
            },
            1000, "Varios" },
        { "1,001 lines of three dishes, halves among them",
            [](PeticionTBAI &p) {
                // The names repeat every three lines and the quantity alternates between 1 and a
                // half, yet only three details are expected: a different quantity does not keep
                // lines apart. Half of 0,10 less 10 % is 0,045, which has to be rounded line by
                // line, so the joined total must be the sum of the rounded totals and not a new
                // calculation from the joined quantity.
                p.lineas.clear();
                p.dto = eur("10");
                for (int i = 0; i < 1001; ++i)
                    p.lineas.push_back({ QStringLiteral("Plato %1").arg(i % 3), i % 2 ? 0.5 : 1.0,
                        eur(i % 3 ? "1,55" : "0,10"), false });
            },
            3, "Plato 2" },
        { "1,000 different lines and a repeated one",
            [&](PeticionTBAI &p) {
                distintas(p);
                // Replaces "Plato 1000" with a second "Plato 0". Joining the two leaves exactly
                // 1,000 details, so "Varios" is not needed and the last one is "Plato 999".
                p.lineas.back() = p.lineas.front();
            },
            1000, "Plato 999" },
        { "a credit note of 1,001 lines",
            [&](PeticionTBAI &p) {
                distintas(p);
                p.caso = CasoTBAI::Anulacion;
                p.serie += u'R';
            },
            1000, "Varios" },
        { "prices net of VAT",
            [&](PeticionTBAI &p) {
                distintas(p);
                p.factorIva = 0.21;
                p.dto = eur("10");
            },
            1000, "Varios" },
    };
    const QString D = QStringLiteral("Factura/DatosFactura/DetallesFactura/IDDetalleFactura");
    const auto importe
        = [](const QString &t) { return Importe::fromText(t).valueOr(Importe::max()); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        PeticionTBAI p = cobro();
        c.prepara(p);
        // The expected sum is worked out line by line with detalleTBAI, apart from the joining
        // that DocumentoTicketBAI does, so both ways must agree to the cent.
        Importe lineas;
        for (const LineaTBAI &l : p.lineas)
            lineas += importe(detalleTBAI(l, p.dto, p.factorIva, false).importeTotal);
        // Set before the sign is turned below: the request takes a positive total, while the
        // details read back from a credit note are negative.
        p.total = lineas + p.tips;
        if (esAbono(p.caso))
            lineas = -lineas;
        const auto doc = DocumentoTicketBAI(p);
        ASSERT_TRUE(doc.ok());
        const auto e = test::elementos(*doc);
        int n = 0;
        Importe detalles;
        QString ultima;
        for (;; ++n) {
            const QString d = n == 0 ? D : D + QStringLiteral("[%1]").arg(n);
            if (!e.contains(d + QStringLiteral("/ImporteTotal")))
                break;
            const QString desc = e.value(d + QStringLiteral("/DescripcionDetalle"));
            // The tips line is left out of the sum and of the last description, but the continue
            // still runs ++n, so it counts towards the number of details.
            if (desc == u"Propinas")
                continue;
            ultima = desc;
            detalles += importe(e.value(d + QStringLiteral("/ImporteTotal")));
            if (desc == u"Varios") {
                // A joined line has no quantity of its own to show, so it is written as one unit,
                // negative on a credit note.
                EXPECT_EQ(e.value(d + QStringLiteral("/Cantidad")), esAbono(p.caso) ? u"-1" : u"1");
            }
        }
        EXPECT_EQ(n, c.detalles);
        EXPECT_EQ(ultima, QString::fromUtf8(c.ultimaLinea));
        EXPECT_EQ(detalles, lineas);
        const RespuestaFirma r = f.servicio.FirmaTicketBAI(*doc);
        ASSERT_TRUE(r.respondido());
        EXPECT_EQ(test::validaTicketBAI(r.xmlFirmado), "");
    }
}

// A line the charge worked out the charged amount of (a ticket less a club amount) declares that
// amount as its total and what it leaves off the quantity times the unit price as its discount,
// under prices with VAT and net of it, on a ticket and on its credit note: the details add up to
// what was charged.
TEST(TicketBaiDocumento, ALineChargedLessAClubAmountDeclaresWhatItWasCharged)
{
    struct Caso
    {
        const char *nombre;
        const char *precio;
        double unidades;
        const char *cobrado;
        double factorIva;
        bool abono;
        const char *esperado; // quantity|unit price|discount|total
    };
    // The dish is 20,00 / 1.1 = 18.18 a unit, and the 3,30 taken off is 3 without VAT. For the
    // thirds, 3 x 0,33 = 0,99, less 0,80 leaves 0,19, and 0,19 / 1.1 = 0.17. On the credit note
    // the quantity, the discount and the total change sign and the unit price does not. With net
    // prices the amount charged is net too: 17,00 x 1.1 = 18.7.
    const Caso casos[] = {
        { "the dish, 3,30 off with VAT", "20,00", 1, "16,70", 1.1, false, "1|18.18|3|16.7" },
        { "the water, nothing off", "10,00", 1, "10,00", 1.1, false, "1|9.09|0|10" },
        { "three thirds of a dish", "0,33", 3, "0,80", 1.1, false, "3|0.3|0.17|0.8" },
        { "its credit note", "20,00", 1, "16,70", 1.1, true, "-1|18.18|-3|-16.7" },
        { "prices net of VAT, 3,00 off", "20,00", 1, "17,00", 0.1, false, "1|20|3|18.7" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        LineaTBAI l { QStringLiteral("Entrecot"), c.unidades, eur(c.precio), false };
        // With a charged amount set, the discount is worked back from it and not from a
        // percentage.
        l.cobrado = eur(c.cobrado);
        // The ticket's discount is zero here, so what the detail shows as discount can only come
        // from the charged amount.
        const DetalleTBAI d = detalleTBAI(l, Importe(), c.factorIva, c.abono);
        EXPECT_EQ(QStringList({ d.cantidad, d.importeUnitario, d.descuento, d.importeTotal })
                      .join(u'|')
                      .toStdString(),
            c.esperado);
    }
}

} // namespace
