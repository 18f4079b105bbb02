/*
 * Checks how the text typed in the catalogue's boxes becomes amounts, percentages, codes and
 * descriptions, without a database. Each reader returns either a value or a refusal whose error()
 * is the notice and whose code() is a short heading, and the tests compare both texts exactly. The
 * percentage reader also reports, through an optional pointer, which box is at fault.
 */
#include "data/catalogo/Catalogo.h"

#include <gtest/gtest.h>

namespace casillas_catalogo_tests {

using kuz::data::CasillaPorcentaje;
using kuz::data::LeeCodigoCatalogo;
using kuz::data::LeeDescripcionCatalogo;
using kuz::data::LeeImporteCasilla;
using kuz::data::LeePorcentajes;
using kuz::platform::Importe;

// Importe counts in ten-thousandths, so hundredths are multiplied by 100: euros(1250) is 125000
// units, that is 12.50. The percentages use the same scale, where 100 % is euros(10000).
Importe euros(qint64 centimos)
{
    return Importe::fromUnits(centimos * 100);
}

// Every amount box reads one decimal mark, comma or point, and nothing else: a grouping mark
// would turn 1.250,00 into another amount, so it is refused before anything is written.
TEST(CasillasCatalogo, AmountBoxesReadOneDecimalMarkAndRefuseTheRest)
{
    struct Caso
    {
        const char *texto;
        // No value means the text must be refused; Importe() means it is accepted as zero, as an
        // empty or blank box is.
        std::optional<Importe> leido;
    };
    const Caso casos[] = {
        { "12,50", euros(1250) },
        { "12.50", euros(1250) },
        { "", Importe() },
        { "  ", Importe() },
        { "-3", euros(-300) },
        { " 0,1 ", euros(10) },
        { "1.250,00", std::nullopt },
        { "abc", std::nullopt },
        { "12,5,0", std::nullopt },
    };
    for (const Caso &c : casos) {
        auto r = LeeImporteCasilla(QString::fromUtf8(c.texto), QStringLiteral("Coste"));
        if (c.leido) {
            ASSERT_TRUE(r.ok()) << c.texto << ": " << r.error().toStdString();
            EXPECT_EQ(*r, *c.leido) << c.texto;
        } else {
            ASSERT_FALSE(r.ok()) << c.texto;
            // The second argument only names the box in the notice, so the same reader serves any
            // amount box.
            EXPECT_EQ(r.error(), QStringLiteral("Importe no válido: Coste")) << c.texto;
            EXPECT_EQ(r.code(), QStringLiteral("Error")) << c.texto;
        }
    }
}

// The split is summed exactly in hundredths: 0,1 + 66,6 + 33,3 is 100, and a box out of range
// is named so that the window puts the focus on it.
TEST(CasillasCatalogo, PercentagesAreCheckedBoxByBoxThenSummedExactly)
{
    struct Caso
    {
        const char *comida, *bebida, *otros;
        const char *aviso; // nullptr: accepted
        CasillaPorcentaje foco;
    };
    // Range comes before sum: -5 + 105 + 0 makes 100, yet Comida is refused. In 20, 110, -30 two
    // boxes are out of range and the first, Bebida, is named. When each box is valid but the total
    // is not 100 (60 + 30 + 20 is 110, three times 33,333 is 99,999), no box is singled out. An
    // empty box counts as zero.
    const Caso casos[] = {
        { "100", "0", "0", nullptr, CasillaPorcentaje::Ninguna },
        { "33,33", "33,33", "33,34", nullptr, CasillaPorcentaje::Ninguna },
        { "0,1", "66,6", "33,3", nullptr, CasillaPorcentaje::Ninguna },
        { "0.10", "", "99,9", nullptr, CasillaPorcentaje::Ninguna },
        { "60", "30", "20", "Error en el porcentaje, revise los porcentajes ...",
            CasillaPorcentaje::Ninguna },
        { "33,333", "33,333", "33,333", "Error en el porcentaje, revise los porcentajes ...",
            CasillaPorcentaje::Ninguna },
        { "-5", "105", "0", "Error en el porcentaje de Comida...", CasillaPorcentaje::Comida },
        { "20", "110", "-30", "Error en el porcentaje de Bebida...", CasillaPorcentaje::Bebida },
        { "50", "50", "abc", "Error en el porcentaje de Otros...", CasillaPorcentaje::Otros },
    };
    for (const Caso &c : casos) {
        // Starts at a value other than Ninguna, so the cases that expect Ninguna prove that the
        // reader writes it, also on success.
        CasillaPorcentaje foco = CasillaPorcentaje::Otros;
        auto r = LeePorcentajes(QString::fromUtf8(c.comida), QString::fromUtf8(c.bebida),
            QString::fromUtf8(c.otros), &foco);
        const std::string caso = std::string(c.comida) + "/" + c.bebida + "/" + c.otros;
        EXPECT_EQ(foco, c.foco) << caso;
        if (!c.aviso) {
            ASSERT_TRUE(r.ok()) << caso << ": " << r.error().toStdString();
            EXPECT_EQ(r->comida + r->bebida + r->otros, euros(10000)) << caso;
        } else {
            ASSERT_FALSE(r.ok()) << caso;
            EXPECT_EQ(r.error(), QString::fromUtf8(c.aviso)) << caso;
            EXPECT_EQ(r.code(), QStringLiteral("Error")) << caso;
        }
    }
    // The pointer may be left out. The parts come back as typed, not evened out: the third keeps
    // its 33.34.
    auto tercios
        = LeePorcentajes(QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34"));
    ASSERT_TRUE(tercios.ok());
    EXPECT_EQ(tercios->otros, euros(3334));
}

TEST(CasillasCatalogo, CodeAndDescriptionRefusals)
{
    // The whole text has to be a number: "12a" is not read as 12, nor "1,5" as 1. Spaces around a
    // valid code are ignored, as " 1301 " shows below.
    const char *malos[] = { "", "   ", "12a", "7b", "1,5" };
    for (const char *texto : malos) {
        auto r = LeeCodigoCatalogo(QString::fromUtf8(texto));
        ASSERT_FALSE(r.ok()) << texto;
        EXPECT_EQ(r.error(), QStringLiteral("El código ha de ser numérico y es obligatorio..."));
        EXPECT_EQ(r.code(), QStringLiteral("Error de código"));
    }
    EXPECT_EQ(LeeCodigoCatalogo(QStringLiteral(" 1301 ")).value(), 1301);

    // Line breaks count as blank, so a description made only of them is refused like an empty one.
    for (const char *texto : { "", "   ", "\r\n", " \r\n\r\n " }) {
        auto r = LeeDescripcionCatalogo(QString::fromUtf8(texto));
        ASSERT_FALSE(r.ok()) << texto;
        EXPECT_EQ(r.error(), QStringLiteral("La Descripción es obligatoria..."));
        EXPECT_EQ(r.code(), QStringLiteral("Error en la Descripción"));
    }
    // Line breaks inside the text are removed, with no space put in their place, so the words on
    // either side join up.
    EXPECT_EQ(LeeDescripcionCatalogo(QStringLiteral("Tarta\r\nde queso")).value(),
        QStringLiteral("Tartade queso"));
}

} // namespace casillas_catalogo_tests
