// A recovered document's charge taken back from the front office: on the charges file the
// document's live records of that room are marked deleted and nothing else; a link without a
// way to delete refuses, and a link over another one asks it.
#include "FicheroCargosFixture.h"

#include "hotel/EnlaceDelegado.h"
#include "hotel/FicheroCargos.h"
#include "platform/files/DbfAppender.h"
#include "support/CreaDbf.h"
#include "support/EnlaceHotelFalso.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kuz;

namespace borra_cargo_tests {

class BorraCargo : public test::FicheroCargosTest
{
};

// The live records of the charges file as "HABITAC|TICKET".
QStringList vivos(const QString &ruta)
{
    const auto c = test::leeDbf(ruta);
    QStringList l;
    for (int r = 0; r < int(c.registros.size()); ++r)
        if (!c.borrado(r))
            l << c.texto(r, QStringLiteral("HABITAC")) + u'|'
                    + c.texto(r, QStringLiteral("TICKET"));
    return l;
}

} // namespace borra_cargo_tests

using namespace borra_cargo_tests;

TEST_P(BorraCargo, TheDocumentsRecordsOfThatRoomAreMarkedDeleted)
{
    auto a = platform::DbfAppender::open(fichero());
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    // Department 7's ticket 315 to room 807: its charge and its tips, beside near keys.
    for (const auto &[hab, ticket] : std::initializer_list<std::pair<const char *, const char *>> {
             { "807", "07 315" }, { "807", "07 3150" }, { "808", "07 315" }, { "807", "17 315" },
             { "807", "07 315" }, { "807", "7 315" } })
        ASSERT_TRUE(a.value()
                        .append(platform::RegistroDbf()
                                    .texto(QStringLiteral("HABITAC"), QString::fromLatin1(hab))
                                    .texto(QStringLiteral("TICKET"), QString::fromLatin1(ticket)))
                        .ok());

    const auto borrados = hotel::BorraCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_TRUE(borrados.ok()) << borrados.error().toStdString();
    EXPECT_EQ(*borrados, 2);
    EXPECT_EQ(vivos(fichero()),
        (QStringList { QStringLiteral("807|07 3150"), QStringLiteral("808|07 315"),
            QStringLiteral("807|17 315"), QStringLiteral("807|7 315") }));
    EXPECT_EQ(test::leeDbf(fichero()).cuenta, 6);
    auto sigue = hotel::CompruebaCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_TRUE(sigue.ok());
    EXPECT_FALSE(*sigue);

    // Nothing left to delete: none, and no failure; the recovery refuses on that.
    const auto otraVez = hotel::BorraCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_TRUE(otraVez.ok());
    EXPECT_EQ(*otraVez, 0);

    const auto dpto = hotel::BorraCargoDBF(
        db(), QStringLiteral("808"), QStringLiteral("siete"), QStringLiteral("315"));
    ASSERT_FALSE(dpto.ok());
    EXPECT_EQ(dpto.error(), hotel::kErrorComprobarTicket);
    QFile::remove(fichero());
    const auto sinFichero = hotel::BorraCargoDBF(
        db(), QStringLiteral("808"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_FALSE(sinFichero.ok());
    EXPECT_EQ(sinFichero.error(), hotel::kErrorConectarFront);
}

TEST_P(BorraCargo, ALinkWithoutDeletionRefusesAndADelegatingLinkAsksItsBase)
{
    struct SinBorrado : hotel::EnlaceHotel
    {
        QString AllIncHabitacion(const QVariant &, int) override { return {}; }
        QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
        QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    };
    hotel::InstalaEnlaceHotel(std::make_shared<SinBorrado>());
    const auto no = hotel::BorraCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_FALSE(no.ok());
    EXPECT_EQ(no.error(), QStringLiteral("Opción no disponible"));

    auto falso = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(std::make_shared<hotel::EnlaceDelegado>(falso));
    const auto si = hotel::BorraCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("7"), QStringLiteral("315"));
    ASSERT_TRUE(si.ok());
    EXPECT_EQ(falso->borrados, QStringList { QStringLiteral("807|7|315") });
    hotel::ReiniciaEnlaceHotel();
}

KUZ_INSTANTIATE_DB_TEST(BorraCargo);
