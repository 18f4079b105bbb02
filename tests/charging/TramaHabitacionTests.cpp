// The room key-card frame as every reader cuts it.
#include "hotel/TramaTarjetaHabitacion.h"

#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::hotel;

namespace {

// The expected values show the rule for each kind. SALTO drops one leading character and takes up
// to longHab more, DRAVIK starts at chrInicioTarjCamarero, and the other kinds listed give an
// empty room. The kind is matched whatever its case.
TEST(TramaTarjetaHabitacion, ASerialFrameIsCutByItsReaderKind)
{
    ConfigLectorTarjetas c;
    // With these two values, DRAVIK counts from one: "AB0815XYZ" starts at its third character and
    // gives the four characters "0815".
    c.longHab = 4;
    c.chrInicioTarjCamarero = 3;
    const struct
    {
        const char *tipo;
        // The \x02 is a literal of its own because a hex escape takes in every hex digit that
        // follows it, so the room's digits would become part of the escape.
        const char *trama;
        const char *habitacion;
    } casos[] = {
        { "SALTO",
            "\x02"
            "1234ABCDEFG",
            "1234" }, // twelve characters
        { "SALTO",
            "\x02"
            "12",
            "12" }, // shorter than LongHab + 1: what there is
        { "SALTO", "", "" },
        { "salto", "X0815", "0815" },
        { "DRAVIK", "AB0815XYZ", "0815" },
        { "DRAVIK", "AB08", "08" },
        { "TESA",
            "\x02"
            "1234ABCDEFG",
            "" },
        { "OLIVETTI",
            "\x02"
            "1234",
            "" },
        { "",
            "\x02"
            "1234",
            "" },
    };
    for (const auto &k : casos)
        EXPECT_EQ(
            HabitacionDeTramaSerie(QString::fromLatin1(k.trama), QString::fromLatin1(k.tipo), c)
                .toStdString(),
            k.habitacion)
            << k.tipo << " " << k.trama;
}

TEST(TramaTarjetaHabitacion, AKeyboardReaderCollectsUntilTheEndCharacter)
{
    AjustesTeclado c;
    c.longHab = 3;
    c.inicio = QStringLiteral("37"); // '%'
    c.fin = QStringLiteral("63"); // '?'
    // Types the text one key at a time and keeps the last room the reader returned; nullopt means
    // that no key completed one.
    auto teclea = [](LectorTecladoHabitacion &l, const QString &texto) {
        std::optional<QString> r;
        for (QChar ch : texto)
            if (auto h = l.tecla(ch))
                r = h;
        return r;
    };
    AjustesTeclado delimitada = c;
    delimitada.fin = QStringLiteral("?"); // this reading takes the character itself
    LectorTecladoHabitacion normal(LecturaTeclado::Delimitada, delimitada);
    // The "-" fallback tells a missing room apart from an empty one.
    EXPECT_EQ(
        teclea(normal, QStringLiteral("%807XYZ?")).value_or(QStringLiteral("-")).toStdString(),
        "807");
    // The same reader goes on to a second card, so the first must leave nothing behind. Here a
    // carriage return ends the reading in place of '?'.
    EXPECT_EQ(teclea(normal, QStringLiteral("%512\r")).value_or(QStringLiteral("-")).toStdString(),
        "512");
    // The position counts from one after the start character: '%' is followed by "x321zz", and
    // position 2 with length 3 gives "321". The "ab" typed before '%' is ignored.
    c.posicion = 2;
    LectorTecladoHabitacion dravik(LecturaTeclado::Codificada, c);
    EXPECT_EQ(
        teclea(dravik, QStringLiteral("ab%x321zz?")).value_or(QStringLiteral("-")).toStdString(),
        "321");
    // Without an end character the reader stays out of the way.
    delimitada.fin.clear();
    LectorTecladoHabitacion apagado(LecturaTeclado::Delimitada, delimitada);
    EXPECT_FALSE(apagado.activo());
    EXPECT_FALSE(teclea(apagado, QStringLiteral("%807?\r")).has_value());
}

class CargaLectorTarjetas : public test::DbTest
{
};

TEST_P(CargaLectorTarjetas, EachKindReadsItsColumnsAndANullKeepsTheValue)
{
    sql(QStringLiteral("INSERT INTO Configuracion (LongHab, ChrInicioCadena, ChrFinCadena, "
                       "ChrInicioTarjCamarero) VALUES (4, '2', '3', '5');"));
    ConfigLectorTarjetas c;
    ASSERT_TRUE(CargaConfigLectorTarjetas(QStringLiteral("SALTO"), c).ok());
    EXPECT_EQ(c.longHab, 4);
    EXPECT_EQ(c.chrInicioCadena.toStdString(), "2");
    // The row holds '5', but a SALTO load leaves this field alone; the DRAVIK load below fills it.
    EXPECT_EQ(c.chrInicioTarjCamarero, 0);
    ASSERT_TRUE(CargaConfigLectorTarjetas(QStringLiteral("DRAVIK"), c).ok());
    EXPECT_EQ(c.chrInicioTarjCamarero, 5);
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = NULL, ChrFinCadena = NULL;"));
    // A value other than the '3' loaded earlier shows that the field is kept, not restored from
    // the previous load.
    c.chrFinCadena = QStringLiteral("9");
    ASSERT_TRUE(CargaConfigLectorTarjetas(QStringLiteral("SALTO"), c).ok());
    EXPECT_EQ(c.longHab, 4);
    EXPECT_EQ(c.chrFinCadena.toStdString(), "9");
    ConfigLectorTarjetas nada;
    ASSERT_TRUE(CargaConfigLectorTarjetas(QStringLiteral("TESA"), nada).ok());
    EXPECT_EQ(nada.longHab, 0);
}

// A TEST_P suite runs only once instantiated, so this must name the fixture above.
KUZ_INSTANTIATE_DB_TEST(CargaLectorTarjetas);

} // namespace
