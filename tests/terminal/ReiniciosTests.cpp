/*
 * Checks that resetProcessState runs the callbacks registered by name and puts process-wide
 * globals back to empty, zero or false. The first test drives the registry directly with local
 * counters; the second dirties printing, terminal and hotel state, resets once, then inspects it.
 */
#include "terminal/Globals.h"
#include "terminal/Reinicios.h"

#include "hotel/EnlaceHotel.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"

#include <gtest/gtest.h>

namespace kuz {
namespace {

TEST(Reinicios, RegisteredResetRunsOnResetProcessState)
{
    int veces = 0;
    terminal::registraReinicio(QStringLiteral("pruebas/contador"), [&veces] { ++veces; });
    terminal::resetProcessState();
    EXPECT_EQ(veces, 1);

    // The same name registered again replaces the first: it runs once, the new one.
    int otras = 0;
    terminal::registraReinicio(QStringLiteral("pruebas/contador"), [&otras] { ++otras; });
    terminal::resetProcessState();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(otras, 1);
    // An empty callback under the same name displaces the lambda, which holds a reference to the
    // local otras and must not be called after this test returns.
    terminal::registraReinicio(QStringLiteral("pruebas/contador"), {});
    terminal::resetProcessState();
    EXPECT_EQ(otras, 1);
}

TEST(Reinicios, UpperLayersStateBackToStartUp)
{
    printing::Perfil.nImpCopias = 3;
    printing::Perfil.cImpCorte = QStringLiteral("\x1b"
                                                "i");
    printing::cImpresoraCargada = QStringLiteral("COCINA");
    printing::cDetalleCabecera[2] = QStringLiteral("Mesa 12");
    printing::nMargenSuperior = 1.5;
    printing::nMargenIzquierdo = 0.3;
    terminal::DesvioServerPMS = true;
    auto propio = hotel::EnlaceSinHotel();
    hotel::InstalaEnlaceHotel(propio);
    // Without this precondition the final EXPECT_NE could pass merely because propio was never
    // installed.
    ASSERT_EQ(&hotel::EnlaceInstalado(), propio.get());

    terminal::resetProcessState();

    EXPECT_EQ(printing::Perfil.nImpCopias, 0);
    EXPECT_TRUE(printing::Perfil.cImpCorte.isEmpty());
    EXPECT_TRUE(printing::cImpresoraCargada.isEmpty());
    for (const QString &l : printing::cDetalleCabecera)
        EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(printing::nMargenSuperior, 0);
    EXPECT_EQ(printing::nMargenIzquierdo, 0);
    EXPECT_FALSE(printing::ObjImpresion);
    EXPECT_FALSE(terminal::DesvioServerPMS);
    // propio still owns its object here, so a replacement link cannot reuse that address.
    EXPECT_NE(&hotel::EnlaceInstalado(), propio.get());
}

} // namespace
} // namespace kuz
