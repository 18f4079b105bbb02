/*
 * Checks QR symbols from text to pixels and back, and the validation URLs stored for sent
 * documents. The symbol tests draw a text with GeneraQR, measure the image and decode it again
 * with leeQr, so geometry and content are both covered. QrEnPantalla is fed GeneraQR's own output,
 * whose five pixels a module is the base for counting modules. The URL tests work on
 * VERIFACTU_ENVIOS rows, in which department and Factura together identify a document.
 */
#include "fiscal/EnviosVerifactu.h"
#include "fiscal/Qr.h"
#include "support/DbFixture.h"
#include "support/LectorQr.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

using namespace kuz;

namespace {

TEST(QrTicket, TheSymbolReadsBackAsTheTextWithItsQuietZoneAndModuleSize)
{
    // Beyond the two URLs, the third text mixes accents, a long dash, the euro sign and quotes to
    // exercise the encoding, and "1" is about the shortest input there can be.
    const QString textos[] = {
        QStringLiteral("https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B12345678&numserie="
                       "FS4711&fecha=18-12-2026&importe=13.20"),
        QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-B12345678-181226-abcdefghijklm-123&s=A"
                       "&nf=4711&i=13.20&cr=123"),
        QStringLiteral("Señor Muñoz — 1 € 'x' \"y\""),
        QStringLiteral("1"),
    };
    for (const QString &t : textos) {
        SCOPED_TRACE(t.toStdString());
        const QImage qr = fiscal::GeneraQR(t);
        ASSERT_FALSE(qr.isNull());
        EXPECT_EQ(qr.width(), qr.height());
        // 21 modules and more, 4 more each version, plus 3 quiet modules a side, 5 pixels each.
        EXPECT_EQ((qr.width() / 5 - 6 - 21) % 4, 0) << qr.width();
        // The division above drops any remainder: a width of 137 would still count as 27 modules,
        // and only this check would reject it.
        EXPECT_EQ(qr.width() % 5, 0);
        // Three quiet modules of 5 pixels make 15, so pixels 0 to 14 are walked diagonally inwards
        // from both top corners.
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(qr.pixelColor(i, i), Qt::white) << i;
            EXPECT_EQ(qr.pixelColor(qr.width() - 1 - i, i), Qt::white) << i;
        }
        EXPECT_EQ(qr.pixelColor(15, 15), Qt::black) << "the finder pattern starts after the margin";
        EXPECT_EQ(test::leeQr(qr), QStringList { t });
    }
}

TEST(QrTicket, NoTextOrTooMuchTextGivesNoSymbol)
{
    EXPECT_TRUE(fiscal::GeneraQR(QString()).isNull());
    // Lower-case letters force byte mode, where even the largest symbol holds fewer than 3000.
    EXPECT_TRUE(fiscal::GeneraQR(QString(3000, u'x')).isNull()) << "past a level-L symbol's room";
}

// On a screen box the symbol takes whole pixels a module, as large as the box allows, and still
// reads; a box smaller than the symbol keeps one pixel a module.
TEST(QrTicket, OnScreenTheSymbolTakesWholePixelsAModule)
{
    const QImage qr = fiscal::GeneraQR(QStringLiteral("https://prewww2.aeat.es/wlpl/TIKE-CONT/"
                                                      "ValidarQR?numserie=FS1"),
        fiscal::NivelQr::M);
    // This count includes the quiet zone, six modules across, because the box has to hold the
    // margin too.
    const int modulos = qr.width() / 5;
    // The factor is the box side divided by the modules, rounded down and never below 1. One pixel
    // short of four a module therefore gives 3, and a box of 10 yields an image larger than
    // itself.
    const std::pair<int, int> casos[] = { // box side, pixels a module
        { modulos * 4, 4 }, { modulos * 4 - 1, 3 }, { modulos * 2 + 1, 2 }, { 10, 1 }
    };
    for (const auto &[lado, factor] : casos) {
        SCOPED_TRACE(lado);
        const QImage p = fiscal::QrEnPantalla(qr, lado);
        EXPECT_EQ(p.width(), modulos * factor);
        EXPECT_EQ(p.height(), modulos * factor);
        if (factor > 1) {
            EXPECT_EQ(test::leeQr(p),
                QStringList { QStringLiteral(
                    "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?numserie=FS1") });
        }
    }
    EXPECT_TRUE(fiscal::QrEnPantalla(QImage(), 140).isNull());
}

class UrlValidateTest : public test::DbTest
{
};

TEST_P(UrlValidateTest, TheStoredUrlOfTheDocumentOrNothing)
{
    // NULL and an empty UrlValidate are stored separately because both must come back as empty
    // text.
    sql(QStringLiteral(
        "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, EstadoEnvio, UrlValidate) VALUES "
        "(1, 'FS4711', 'Correcto', 'https://aeat/valida?n=FS4711&i=13.20'), "
        "(2, 'FS4711', 'Correcto', 'https://aeat/valida?dpto=2'), "
        "(1, 'FS4712', 'Pending', NULL), "
        "(1, 'FS4713', 'Pending', ''), "
        "(1, 'O''Neil', 'Pending', 'con apóstrofo')"));
    struct Caso
    {
        const char *factura;
        int dpto;
        const char *url;
    };
    const Caso casos[] = {
        { "FS4711", 1, "https://aeat/valida?n=FS4711&i=13.20" },
        { "FS4711", 2, "https://aeat/valida?dpto=2" },
        { "FS4711", 3, "" },
        { "FS4712", 1, "" },
        { "FS4713", 1, "" },
        { "fs4711", 1, "" },
        { "O'Neil", 1, "con apóstrofo" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.factura);
        auto url = fiscal::GetUrlValidate(QString::fromUtf8(c.factura), c.dpto);
        // A document with no row, such as FS4711 in department 3, is still a successful lookup;
        // "fs4711" finds nothing because case counts.
        ASSERT_TRUE(url.ok()) << url.error().toStdString();
        EXPECT_EQ(*url, QString::fromUtf8(c.url));
    }
}

TEST_P(UrlValidateTest, ADocumentIsSentOnceForEachDepartment)
{
    sql(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura) VALUES (1, 'FS1');"));
    // Repeating department 1 with FS1 must fail in the database itself, while the same Factura
    // under department 2 is accepted below.
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura) "
                                          "VALUES (?, ?)"),
                         { 1, QStringLiteral("FS1") })
                     .ok());
    EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura) "
                                         "VALUES (?, ?)"),
                        { 2, QStringLiteral("FS1") })
                    .ok());
}

KUZ_INSTANTIATE_DB_TEST(UrlValidateTest);

} // namespace
