// The rule from a drawn table's shape and state to its picture, and the pictures themselves.
#include "plans/ImagenesPlano.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;

namespace {

TEST(ImagenEstadoMesa, ShapeAndStateGiveThePicture)
{
    struct Caso
    {
        int forma;
        int libre;
        int abierta;
        int pendiente;
    };
    const Caso casos[] = {
        { 1, 1, 9, 6 },
        { 2, 2, 7, 8 },
        { 3, 3, 10, 11 },
        { 4, 4, 12, 13 },
        { 5, 5, 14, 15 },
        { 6, 16, 17, 18 },
        { 16, 16, 17, 18 },
        { 7, 19, 20, 21 },
        { 19, 19, 20, 21 },
        // No rule: the picture of that number in every state, even one that names none.
        { 8, 8, 8, 8 },
        { 12, 12, 12, 12 },
        { 0, 0, 0, 0 },
        { 30, 30, 30, 30 },
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(plans::ImagenEstadoMesa(c.forma, std::nullopt), c.libre) << c.forma;
        EXPECT_EQ(plans::ImagenEstadoMesa(c.forma, QStringLiteral("Abierta")), c.abierta)
            << c.forma;
        EXPECT_EQ(plans::ImagenEstadoMesa(c.forma, QStringLiteral("Pendiente")), c.pendiente)
            << c.forma;
        // Any state but "Abierta" is the red one.
        EXPECT_EQ(plans::ImagenEstadoMesa(c.forma, QStringLiteral("Cobrada")), c.pendiente)
            << c.forma;
    }
}

// Every key has its picture in the resource, at a size the plan can place.
TEST(ImagenEstadoMesa, EveryKeyIsDrawn)
{
    for (int n = 1; n <= plans::kImagenesMesa; ++n) {
        const QString clave = plans::ClaveImagenMesa(n);
        ASSERT_FALSE(clave.isEmpty()) << n;
        EXPECT_FALSE(plans::ImagenPlano(clave).isNull()) << clave.toStdString();
        EXPECT_GT(plans::TamanoTwips(clave).width(), 0) << clave.toStdString();
    }
    for (int n = 1; n <= plans::kImagenesDecoracion; ++n)
        EXPECT_FALSE(plans::ImagenPlano(plans::ClaveDecoracion(n)).isNull()) << n;
    EXPECT_EQ(plans::ClaveImagenMesa(1), QStringLiteral("Mesa2pax"));
    EXPECT_EQ(plans::ClaveImagenMesa(18), QStringLiteral("Mesa2GiradaOcupada"));
    EXPECT_EQ(plans::ClaveImagenMesa(21), QStringLiteral("MesaSimpleOcupada"));
    EXPECT_EQ(plans::ClaveDecoracion(3), QStringLiteral("Jarron1"));
    EXPECT_EQ(plans::ClaveDecoracion(plans::kImagenCocina), QStringLiteral("printer"));
    EXPECT_TRUE(plans::ClaveImagenMesa(22).isEmpty());
    EXPECT_TRUE(plans::ClaveDecoracion(0).isEmpty());
    // The 1200-twip table the label rule is stated with.
    EXPECT_EQ(plans::TamanoTwips(QStringLiteral("Mesa2pax")).width(), 1200);
}

} // namespace
