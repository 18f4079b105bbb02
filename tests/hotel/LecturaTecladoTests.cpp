// The keys of a room card reader that types like a keyboard, cut into a room.
#include "hotel/TramaTarjetaHabitacion.h"

#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::hotel;

namespace {

// Keys typed one by one: the room of the last frame they completed, "-" when none did.
std::string teclea(LecturaTeclado lectura, const AjustesTeclado &a, const QString &teclas)
{
    LectorTecladoHabitacion lector(lectura, a);
    std::optional<QString> room;
    for (QChar c : teclas)
        if (auto h = lector.tecla(c))
            room = h;
    return room ? room->toStdString() : "-";
}

TEST(LecturaTeclado, EachReadingCutsTheRoomFromTheKeys)
{
    using L = LecturaTeclado;
    const struct
    {
        L lectura;
        const char *inicio, *fin;
        int largo, posicion;
        const char *teclas, *habitacion;
    } casos[] = {
        // The card's start character, the room and the end character.
        { L::Delimitada, "%", "?", 3, 1, "%215?", "215" },
        // By hand: the first key is dropped as if it were the start character.
        { L::Delimitada, "%", "?", 3, 1, "104\r", "04" },
        // The setting is the character itself: 63 ends on the key 6, not on "?".
        { L::Delimitada, "%", "63", 3, 1, "%2156?", "215" },
        { L::Delimitada, "%", "63", 3, 1, "%215?", "-" },
        { L::Delimitada, "%", "?", 3, 1, "%2?", "2" },
        { L::Delimitada, "%", "?", 3, 1, "%215", "-" }, // no end: no read
        // Codes: the room `posicion` characters after the first start character; Enter is
        // just one more key.
        { L::Codificada, "37", "63", 3, 1, ";%215?", "215" },
        { L::Codificada, "37", "63", 3, 2, "ab%x321zz?", "321" },
        { L::Codificada, "37", "63", 3, 1, "\r%%88?", "%88" },
        { L::Codificada, "37", "63", 3, 2, "12345?", "234" }, // no start: from `posicion`
        { L::Codificada, "37", "63", 3, 1, "%215\r", "-" },
        { L::Codificada, "%", "?", 3, 1, "%215?", "-" }, // characters, not codes: no reader
        // Settings that cannot cut a room.
        { L::Delimitada, "%", "", 3, 1, "%215\r", "-" },
        { L::Delimitada, "%", "?", 0, 1, "%215?", "-" },
        // The Velmora reading never ends on a key.
        { L::Velmora, "", "", 0, 1, "123456789012345678?\r", "-" },
    };
    for (const auto &k : casos) {
        AjustesTeclado a;
        a.inicio = QString::fromLatin1(k.inicio);
        a.fin = QString::fromLatin1(k.fin);
        a.longHab = k.largo;
        a.posicion = k.posicion;
        EXPECT_EQ(teclea(k.lectura, a, QString::fromLatin1(k.teclas)), k.habitacion)
            << int(k.lectura) << " " << k.fin << " " << k.teclas;
    }
}

TEST(LecturaTeclado, TheVelmoraRoomIsTheKeysNineToEighteen)
{
    const struct
    {
        const char *teclas, *habitacion;
    } casos[] = {
        { "ABCDEFGH0215XXXXXXZZZ", "0215XXXXXX" },
        { "ABCDEFGH0215", "0215" },
        { "ABCDEFGH", "" },
        { "", "" },
    };
    for (const auto &k : casos)
        EXPECT_EQ(HabitacionDeTeclas(LecturaTeclado::Velmora, {}, QString::fromLatin1(k.teclas))
                      .value_or(QStringLiteral("-"))
                      .toStdString(),
            k.habitacion)
            << k.teclas;
}

TEST(LecturaTeclado, AReadLeavesTheReaderReadyForTheNextCard)
{
    AjustesTeclado a { QStringLiteral("%"), QStringLiteral("?"), 3, 1 };
    LectorTecladoHabitacion lector(LecturaTeclado::Delimitada, a);
    for (QChar c : QStringLiteral("%2"))
        lector.tecla(c);
    EXPECT_EQ(lector.recogido().toStdString(), "%2");
    lector.vacia();
    std::optional<QString> room;
    for (QChar c : QStringLiteral("%807?"))
        room = lector.tecla(c);
    EXPECT_EQ(room.value_or(QStringLiteral("-")).toStdString(), "807");
    EXPECT_TRUE(lector.recogido().isEmpty());
}

class AjustesLectorTeclado : public test::DbTest
{
};

// The department's row or the configuration's; a row with any of the three unset is no setting.
TEST_P(AjustesLectorTeclado, TheRowNeedsAllThreeColumns)
{
    sql(QStringLiteral(
        "INSERT INTO Configuracion (ChrInicioCadena, ChrFinCadena, LongHab) VALUES ('37', '63', 4);"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, ChrInicioCadena, ChrFinCadena, "
        "LongHab) VALUES (1, 'Bar', '%', '?', 3), (2, 'Sala', '%', '', 3), "
        "(3, 'Terraza', NULL, '?', 3);"));
    auto texto = [](bool porDpto, int dpto) -> std::string {
        auto r = CargaAjustesTeclado(porDpto, dpto);
        if (!r.ok())
            return "error";
        if (!r->has_value())
            return "-";
        return QStringLiteral("%1|%2|%3")
            .arg((*r)->inicio, (*r)->fin)
            .arg((*r)->longHab)
            .toStdString();
    };
    EXPECT_EQ(texto(true, 1), "%|?|3");
    EXPECT_EQ(texto(true, 2), "-");
    EXPECT_EQ(texto(true, 3), "-");
    EXPECT_EQ(texto(true, 9), "-");
    EXPECT_EQ(texto(false, 1), "37|63|4");
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = NULL;"));
    EXPECT_EQ(texto(false, 0), "-");
}

KUZ_INSTANTIATE_DB_TEST(AjustesLectorTeclado);

} // namespace
