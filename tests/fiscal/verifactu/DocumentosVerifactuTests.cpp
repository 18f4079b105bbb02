/*
 * Checks the texts a Verifactu send is made of, with no database or middleware. The figures
 * CalculaCifras works out go into BuildInvoiceJson, and the results are compared with literal
 * text, so a change of key order, spacing or rounding shows. The reading side is covered too: the
 * agency's reply flattened to one set of keys. BaseValidacion also reads the shared Param, so its
 * test sets the settings before each call.
 */
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::verifactu;
using kuz::test::eur;
using platform::Importe;

namespace {

TEST(DocumentosVerifactu, TheInvoiceOfATicketWithTipsIsWrittenExactly)
{
    // Tips are taken off first: 22.00 - 2.00 = 20.00, then 20.00 / 1.10 = 18.18 and the tax is
    // what remains, 1.82.
    const CifrasVerifactu c = CalculaCifras(eur("22.00"), eur("2.00"), 1.10);
    // Compared as a whole text, so the space after "isTest": counts as well. Mode 1 writes false
    // here and mode 2 true in the cancellation, which carries no type, text or taxes.
    EXPECT_EQ(BuildInvoiceJson(QStringLiteral("ph"), QStringLiteral("hh"), QStringLiteral("FS1532"),
                  QStringLiteral("2026-03-14"), c.taxRate, c.taxBase, c.taxAmount, 1, true)
                  .toStdString(),
        R"({"ProjectHash":"ph","PropertyHash":"hh","InvoiceId":"FS1532","InvoiceDate":"2026-03-14",)"
        R"("InvoiceType":"F2","isTest": false,"Text":"HOSTELERIA Y RESTAURACION","TaxItems":)"
        R"([{"TaxRate":10,"TaxBase":18.18,"TaxAmount":1.82}]})");
    EXPECT_EQ(BuildCancellationJson(QStringLiteral("ph"), QStringLiteral("hh"),
                  QStringLiteral("FS57"), QStringLiteral("2026-03-13"), 2)
                  .toStdString(),
        R"({"ProjectHash":"ph","PropertyHash":"hh","InvoiceId":"FS57","InvoiceDate":"2026-03-13",)"
        R"("isTest": true})");
}

TEST(DocumentosVerifactu, TaxFiguresAndModes)
{
    struct Caso
    {
        const char *nombre;
        Importe total, tips;
        // The tax comes as a factor or as a fraction: 1.10 gives the rate 10 and 0.21 gives 21.
        // With 0 the whole amount is the base.
        double f;
        int mode;
        const char *item; // the TaxItems object as written
        bool isTest;
    };
    // Worked rows: (120.00 - 10.00) / 1.10 = 100 with 10 of tax; 12.10 / 1.21 = 10 with 2.10,
    // written 2.1; 0.30 / 1.10 = 0.27 with 0.03. Tips above the total are not cut at zero: 5.00 -
    // 6.00 = -1.00 gives -0.91 and -0.09.
    const Caso casos[] = {
        { "10 %, no tips", eur("22.00"), eur("0"), 1.10, 1,
            R"({"TaxRate":10,"TaxBase":20,"TaxAmount":2})", false },
        { "10 %, tips 10 on 120", eur("120.00"), eur("10.00"), 1.10, 0,
            R"({"TaxRate":10,"TaxBase":100,"TaxAmount":10})", false },
        { "a fraction 0.21", eur("12.10"), eur("0"), 0.21, 3,
            R"({"TaxRate":21,"TaxBase":10,"TaxAmount":2.1})", false },
        { "figure 0", eur("7.35"), eur("0"), 0, 2, R"({"TaxRate":0,"TaxBase":7.35,"TaxAmount":0})",
            true },
        { "0.1 + 0.2", eur("0.10") + eur("0.20"), eur("0"), 1.10, 2,
            R"({"TaxRate":10,"TaxBase":0.27,"TaxAmount":0.03})", true },
        { "tips above the total", eur("5.00"), eur("6.00"), 1.10, 1,
            R"({"TaxRate":10,"TaxBase":-0.91,"TaxAmount":-0.09})", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const CifrasVerifactu k = CalculaCifras(c.total, c.tips, c.f);
        const QString doc
            = BuildInvoiceJson(QStringLiteral("p"), QStringLiteral("h"), QStringLiteral("FS1"),
                QStringLiteral("2026-03-14"), k.taxRate, k.taxBase, k.taxAmount, c.mode, false);
        EXPECT_TRUE(doc.contains(QLatin1String(c.item))) << doc.toStdString();
        EXPECT_TRUE(doc.contains(
            c.isTest ? QLatin1String("\"isTest\": true,") : QLatin1String("\"isTest\": false,")));
        // The customer flag changes nothing.
        EXPECT_EQ(doc,
            BuildInvoiceJsonNoCustomer(QStringLiteral("p"), QStringLiteral("h"),
                QStringLiteral("FS1"), QStringLiteral("2026-03-14"), k.taxRate, k.taxBase,
                k.taxAmount, c.mode));
    }
}

TEST(DocumentosVerifactu, NumbersAreTheShortestTextWithoutExponent)
{
    // Fifteen significant digits are enough to drop the tail of 0.1 + 0.2, stored as
    // 0.30000000000000004, and still keep the cents of twelve-digit amounts. Very large and small
    // values are written out in full, and minus zero loses its sign.
    const std::pair<double, const char *> casos[] = {
        { 10, "10" },
        { 12.30, "12.3" },
        { 0, "0" },
        { -0.0, "0" },
        { 0.1 + 0.2, "0.3" },
        { 18.18, "18.18" },
        { 1e-7, "0.0000001" },
        { 123456789012.34, "123456789012.34" },
        { 1e20, "100000000000000000000" },
        { -2.5, "-2.5" },
        { 2.0 / 3.0, "0.666666666666667" },
    };
    for (const auto &[v, texto] : casos)
        EXPECT_EQ(NumeroVerifactu(v).toStdString(), texto) << v;
}

// Values that would need escaping still make a document that parses to them.
TEST(DocumentosVerifactu, StringValuesAreEscaped)
{
    const QString raros[] = {
        QStringLiteral("FS\"1"),
        QStringLiteral("A\\B"),
        QStringLiteral("Muñoz & Cía"),
        QStringLiteral("línea\r\nsegunda\tfin"),
    };
    for (const QString &r : raros) {
        SCOPED_TRACE(r.toStdString());
        const QString doc
            = BuildInvoiceJson(r, r, r, QStringLiteral("2026-03-14"), 10, 1, 0.1, 1, false);
        QJsonParseError e;
        const QJsonObject o = QJsonDocument::fromJson(doc.toUtf8(), &e).object();
        ASSERT_EQ(e.error, QJsonParseError::NoError) << doc.toStdString();
        // The text does not come back unchanged: a CR LF pair becomes one line feed, and so does a
        // lone CR. The pair is replaced first, or it would turn into two.
        EXPECT_EQ(o["InvoiceId"].toString(),
            QString(r).replace(QStringLiteral("\r\n"), "\n").replace(u'\r', u'\n'));
        VerifactuProperty propiedad;
        propiedad.name = r;
        const QJsonObject p
            = QJsonDocument::fromJson(BuildPropertyJson(propiedad).toUtf8()).object();
        // Broken JSON parses to an empty object, so this is the check that the property document
        // is well formed.
        EXPECT_FALSE(p.isEmpty());
    }
    EXPECT_EQ(
        JsonEscape(QStringLiteral("a\"b\r\nc\rd\ne\tf\\")).toStdString(), R"(a\"b\nc\nd\ne\tf\\)");
}

TEST(DocumentosVerifactu, TheAgencysReplyIsFlattenedToItsTwelveKeys)
{
    // Six of the twelve tags are missing, two prefixes are mixed, and the name holds a quote and a
    // backslash that the output has to escape.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><tikR:RespuestaRegFactuSistemaFacturacion><tikR:CSV>A-1</tikR:CSV>"
        "<tik:NIFPresentador>B00000000</tik:NIFPresentador><tik:NombreRazon>Casa \"Peña\" "
        "\\ 1</tik:NombreRazon><tikR:EstadoEnvio>Correcto</tikR:EstadoEnvio>"
        "<tik:NumSerieFactura>FS1532</tik:NumSerieFactura><tikR:TiempoEsperaEnvio>abc"
        "</tikR:TiempoEsperaEnvio></tikR:RespuestaRegFactuSistemaFacturacion>");
    // As a middleware sends it: the XML in "response", with "/" written "\/".
    QString jsonEscapado = QString::fromUtf8(QJsonDocument(
        QJsonObject { { "response", xml },
            { "success", true } }).toJson(QJsonDocument::Compact));
    jsonEscapado.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    // A list, since QJsonObject returns its keys sorted and the agency's order can be checked only
    // on the text lines.
    const QStringList claves { "CSV", "NIFPresentador", "TimestampPresentacion", "NombreRazon",
        "NIF", "EstadoEnvio", "NumSerieFactura", "FechaExpedicionFactura", "TipoOperacion",
        "RefExterna", "EstadoRegistro", "TiempoEsperaEnvio" };
    // The bare XML, the XML after some noise and the XML inside JSON must all give the same
    // result.
    for (const QString &respuesta : { xml, QStringLiteral("ruido ") + xml, jsonEscapado }) {
        for (const bool legible : { false, true }) {
            SCOPED_TRACE(respuesta.left(40).toStdString());
            const QString n = NormalizeAeatResponse(respuesta, legible);
            QJsonParseError e;
            const QJsonDocument d = QJsonDocument::fromJson(n.toUtf8(), &e);
            ASSERT_EQ(e.error, QJsonParseError::NoError) << n.toStdString();
            const QJsonObject o = d.object();
            // The count matters because toString() is empty both for a missing key and for a key
            // with no text, as TimestampPresentacion below.
            EXPECT_EQ(o.keys().size(), 12);
            EXPECT_EQ(o["CSV"].toString(), QStringLiteral("A-1"));
            EXPECT_EQ(o["NombreRazon"].toString(), QStringLiteral("Casa \"Peña\" \\ 1"));
            EXPECT_EQ(o["EstadoEnvio"].toString(), QStringLiteral("Correcto"));
            EXPECT_EQ(o["TimestampPresentacion"].toString(), QString());
            EXPECT_EQ(o["TiempoEsperaEnvio"].toString(), QStringLiteral("abc"));
            // The agency's order, one pair a line and the brace on its own when readable.
            EXPECT_TRUE(n.startsWith(QStringLiteral("{\"CSV\":\"A-1\",")));
            if (legible) {
                const QStringList lineas = n.split(QStringLiteral("\r\n"));
                ASSERT_EQ(lineas.size(), 13);
                for (int i = 0; i < 12; ++i)
                    EXPECT_TRUE(lineas[i].contains(u'"' + claves[i] + QStringLiteral("\":")))
                        << lineas[i].toStdString();
                EXPECT_EQ(lineas[12], QStringLiteral("}"));
            } else {
                EXPECT_FALSE(n.contains(u'\n'));
            }
        }
    }
    // Without an agency reply inside, the text comes back untouched, so an error message or an
    // HTML page stays readable for the caller.
    const QString otros[]
        = { QString(), QStringLiteral("{\"success\":false,\"errorMessage\":\"x\"}"),
              QStringLiteral("<html><body>Bad gateway</body></html>") };
    for (const QString &o : otros)
        EXPECT_EQ(NormalizeAeatResponse(o, false), o);
    EXPECT_EQ(
        ExtractBetween(QStringLiteral("<a>1</a>"), QStringLiteral("<a>"), QStringLiteral("</a>")),
        QStringLiteral("1"));
    // The end mark is looked for after the start mark: the one standing before it does not count,
    // and the result is empty.
    EXPECT_EQ(
        ExtractBetween(QStringLiteral("</a><a>1"), QStringLiteral("<a>"), QStringLiteral("</a>")),
        QString());
}

TEST(DocumentosVerifactu, TheLocalValidationAddress)
{
    const QDate dia(2026, 3, 14);
    const QString base = QLatin1String(kBaseValidacionProduccion);
    struct Caso
    {
        const char *id;
        double importe;
        const char *nif;
        const char *consulta;
    };
    // Amounts carry two decimals, spaces around the NIF are dropped, and the number is
    // percent-encoded: a plain & in A&B 1 would begin a new parameter, and Ñ becomes its two UTF-8
    // bytes, %C3%91.
    const Caso casos[] = {
        { "FS1532", 110, "B00000000",
            "nif=B00000000&numserie=FS1532&fecha=14-03-2026&importe=110.00" },
        { "FS57", 12.1, " B00000000 ",
            "nif=B00000000&numserie=FS57&fecha=14-03-2026&importe=12.10" },
        { "A/26", 0.1 + 0.2, "B1", "nif=B1&numserie=A%2F26&fecha=14-03-2026&importe=0.30" },
        { "A&B 1", 5, "B1", "nif=B1&numserie=A%26B%201&fecha=14-03-2026&importe=5.00" },
        { "Ñ-1", 5, "B1", "nif=B1&numserie=%C3%91-1&fecha=14-03-2026&importe=5.00" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(UrlValidacionLocal(
                      QString::fromUtf8(c.id), c.importe, base, QString::fromLatin1(c.nif), dia),
            base + QLatin1String(c.consulta));

    // The base: the test one only with a token in mode 2; a setting "0" or empty reads the
    // agency's own address.
    struct Base
    {
        int mode;
        bool token;
        const char *validacion, *pruebas;
        QString esperada;
    };
    const Base bases[] = {
        { 1, true, "0", "0", QLatin1String(kBaseValidacionProduccion) },
        { 2, true, "0", "0", QLatin1String(kBaseValidacionPruebas) },
        { 2, false, "0", "0", QLatin1String(kBaseValidacionProduccion) },
        { 0, true, "", "", QLatin1String(kBaseValidacionProduccion) },
        { 2, true, "https://a/?", "https://t/?", QStringLiteral("https://t/?") },
        { 1, true, "https://a/?", "https://t/?", QStringLiteral("https://a/?") },
        { 2, false, "https://a/?", "https://t/?", QStringLiteral("https://a/?") },
    };
    for (const Base &b : bases) {
        // Param outlives the row, so the three settings are written each time and no row leans on
        // the one before.
        Param.lVerifactuMode = b.mode;
        Param.lURL_VerifactuValidateQR = QLatin1String(b.validacion);
        Param.lURL_VerifactuValidateQRTest = QLatin1String(b.pruebas);
        EXPECT_EQ(BaseValidacion(b.token), b.esperada) << b.mode << b.token;
    }
}

TEST(DocumentosVerifactu, TheCertificateBody)
{
    EXPECT_EQ(FileNameFromPath(QStringLiteral("C:\\certs\\cert.pfx")), QStringLiteral("cert.pfx"));
    EXPECT_EQ(FileNameFromPath(QStringLiteral("cert.pfx")), QStringLiteral("cert.pfx"));
    // One byte a character: ñ is F1 in Latin-1, and €, which Latin-1 lacks, becomes a question
    // mark.
    EXPECT_EQ(StringToBytes(QStringLiteral("añ€")), QByteArray("a\xF1?"));
    // The length is given because a literal read as plain text would end at its first zero byte.
    const QByteArray body = BuildCertificateBody(
        QByteArray("\x00\x01\xFF", 3), QStringLiteral("c.pfx"), QStringLiteral("clave-ñ€"));
    // By the multipart rules each separator is the boundary with two dashes in front, and the last
    // one has two more behind. The password goes through the same one-byte conversion as above.
    const QByteArray esperado = QByteArray("------WebKitFormBoundary7MA4YWxkTrZu0gW\r\n"
                                           "Content-Disposition: form-data; name=\"Certificate\"; "
                                           "filename=\"c.pfx\"\r\nContent-Type: "
                                           "application/x-pkcs12\r\n\r\n")
        + QByteArray("\x00\x01\xFF", 3)
        + QByteArray("\r\n------WebKitFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: "
                     "form-data; name=\"Password\"\r\n\r\nclave-\xF1?\r\n"
                     "------WebKitFormBoundary7MA4YWxkTrZu0gW--\r\n");
    EXPECT_EQ(body, esperado);

    QTemporaryDir dir;
    const QString vacio = dir.filePath(QStringLiteral("vacio.pfx"));
    QFile(vacio).open(QIODevice::WriteOnly);
    const auto r = ReadBinaryFile(vacio);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(QStringLiteral("Error: %1 (%2)").arg(r.error(), r.code()),
        QStringLiteral("Error: El archivo está vacío (-2147221503)"));
}

} // namespace
