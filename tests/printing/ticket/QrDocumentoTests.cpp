/*
 * Seeds closed tickets, a delivery note and Verifactu records for two departments, then reads each
 * case's document back and asks for its QR block under a given fiscal system. SetUp fills the
 * tables once per test and the cases only read them, so their order does not matter. A case passes
 * when the block is present or absent as expected and, if present, both its texts match.
 */
#include "printing/ticket/QrDocumento.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::printing::ticket;

namespace {

class QrDocumentoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The Verifactu key is series and number joined, 'FS' and 4711 giving 'FS4711'. Delivery
        // note 12 has an empty series, so the 'FS12' row is there to be left alone.
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, "
            "Huella_TBAI, URL_QR_TBAI, Edo) VALUES "
            "(1, '7', 1, 4711, 0, 'FS', 'TBAI-B1-181226-AAA-12', 'https://batuz/qr?id=1', "
            "'Cobrado'), "
            "(1, '7', 2, 4711, 0, 'FS', NULL, NULL, 'Cobrado'), "
            "(1, '8', 1, 4712, 0, 'FS', NULL, NULL, 'Cobrado'), "
            "(1, '9', 1, 0, 12, '', NULL, NULL, 'Cobrado'), "
            "(2, '7', 1, 4711, 0, 'FS', NULL, NULL, 'Cobrado');"
            "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, UrlValidate) VALUES "
            "(1, 'FS4711', 'https://aeat/v?n=FS4711'), (2, 'FS4711', 'https://aeat/v?d=2'), "
            "(1, 'FS12', 'https://aeat/v?albaran');"));
    }
};

TEST_P(QrDocumentoTest, TheBlockComesFromTheDocumentsStoredText)
{
    struct Caso
    {
        const char *nombre;
        int dpto, numTicket, numAlbaran;
        SistemaFiscal sistema;
        // nullopt expects a successful result that holds no block, not an error.
        std::optional<BloqueQr> bloque;
    };
    const Caso casos[] = {
        { "Verifactu ticket", 1, 4711, 0, SistemaFiscal::Verifactu,
            BloqueQr { "https://aeat/v?n=FS4711", "" } },
        { "another department's ticket of that number", 2, 4711, 0, SistemaFiscal::Verifactu,
            BloqueQr { "https://aeat/v?d=2", "" } },
        { "a ticket not reported", 1, 4712, 0, SistemaFiscal::Verifactu, std::nullopt },
        { "a delivery note", 1, 0, 12, SistemaFiscal::Verifactu, std::nullopt },
        { "TicketBAI ticket", 1, 4711, 0, SistemaFiscal::TicketBai,
            BloqueQr { "https://batuz/qr?id=1", "TBAI-B1-181226-AAA-12" } },
        { "TicketBAI ticket not signed", 1, 4712, 0, SistemaFiscal::TicketBai, std::nullopt },
        { "no system on", 1, 4711, 0, SistemaFiscal::Ninguno, std::nullopt },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = LeeDocumentoCerrado(
            db(), c.dpto, seleccionDocumento(c.numTicket, c.numTicket, c.numAlbaran, 0), {});
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        // An empty document could also give no block, so the cases expecting none first prove that
        // rows were read.
        ASSERT_FALSE(d->vacio());
        auto b = bloqueQr(*d, c.dpto, c.sistema);
        ASSERT_TRUE(b.ok()) << b.error().toStdString();
        // A mismatch ends the whole test here, so the dereferences below always have a block.
        ASSERT_EQ(b->has_value(), c.bloque.has_value());
        if (c.bloque) {
            EXPECT_EQ((*b)->texto, c.bloque->texto);
            EXPECT_EQ((*b)->huella, c.bloque->huella);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(QrDocumentoTest);

} // namespace
