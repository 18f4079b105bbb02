// The closing's read of the day's lines, column kind by column kind, on both engines: Nulls,
// amounts that a double cannot hold (0.10 + 0.20, a third), midnight and month ends, texts with
// "Ñ", the product's shares and the line's amount as charged.
#include "closing/AmbitoCierre.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <optional>
#include <string>

using namespace kuz;
using namespace kuz::closing;
using platform::Db;
using platform::Importe;

namespace {

// Builds the amount from decimal text, so 0.3333 is never rounded through a double on its way into
// an expected value.
Importe imp(const char *texto)
{
    // The result is taken without a check, so each literal passed in has to parse as an amount.
    return Importe::fromText(QString::fromUtf8(texto)).value();
}

// Supplies the product rows the lines join to. Product 1 carries explicit shares, product 2 has
// all three at zero and so depends on its Tipo, and category 9 is left out so that a line can fail
// to join.
class LecturaLineasCierreTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // insert would still run.
        if (IsSkipped())
            return;
        // A mixed product a third food, a drink, and no row for category 9.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros) VALUES (1, 1, 'Menú', 2, 33.333333333333336, "
            "66.66666666666667, 0), (1, 2, 'Caña', 1, 0, 0, 0)"));
    }
};
// The suite's TEST_P bodies run only through an instantiation, once per parameter.
KUZ_INSTANTIATE_DB_TEST(LecturaLineasCierreTest);

TEST_P(LecturaLineasCierreTest, EachColumnKindReadsAsStored)
{
    // The cases fill this struct by position, so a field added or moved here must be added or
    // moved in each of them. The QVariant fields are what is bound into the row; the later ones
    // are what the line must give back.
    struct Caso
    {
        const char *nombre;
        int tiquet, codigo, categoria;
        QVariant serie, fecha, hora, fp1, camarero, cargoAFront, imp0, imp1, importe, unidades;
        QVariant turno, mesa, reserva, desc, dto, dtoClub, codDescuento, dtoLinea, cobrada, tips;
        // Bound to all three share columns, food, drink and others alike.
        QVariant division, comidaParte;
        // What the line reads.
        QString serieLeida, mesaLeida;
        QDate fechaLeida;
        QTime horaLeida; // invalid: none
        bool fp1Leida, camareroNulo, producto, opcion;
        double comida, bebida;
        Importe imp0Leido, imp1Leido, importeLeido, tipsLeidos;
        // Empty means no charged amount is known from the row, which is different from an amount
        // of zero.
        std::optional<Importe> cobrado;
        bool conPesos;
    };
    // A default QVariant is invalid, binds as Null, and converts to 0 or an empty text, which the
    // comparisons below rely on.
    const QVariant nulo;
    // DtoLineaCobrado and the discount kind decide the charged amount. With the flag at 1, 0.3
    // reads as 0.30; with the flag at 0 and kind 0, 0.1 reads as -0.10; with the flag at 0 and
    // kind 3, 0.4 gives none. A text between asterisks is an option only where no product joined,
    // so "*Caña*" is not one.
    const Caso casos[] = {
        { "a mixed product at midnight of a leap day, amounts of 0.10 + 0.20 and a third", 1, 1, 1,
            QStringLiteral("Ñ"), QDate(2024, 2, 29), QTime(0, 0), 3, 4, 1, 0.1, 0.2,
            imp("0.3333").toVariant(), 3, QStringLiteral("Mañana"), QStringLiteral(" Ñ12 "),
            QStringLiteral("Ñandú"), QStringLiteral("Menú"), 10, 0, nulo, 0.3, 1, 0.7, 7,
            imp("0.3333").toVariant(), QStringLiteral("Ñ"), QStringLiteral("Ñ12"),
            QDate(2024, 2, 29), QTime(0, 0), true, false, true, false, 1.0 / 3, 2.0 / 3,
            imp("0.10"), imp("0.20"), imp("0.3333"), imp("0.70"), imp("0.30"), true },
        { "Nulls everywhere, an option booked with no product row", 2, 5, 9, nulo, QDate(2026, 12, 31),
            nulo, nulo, nulo, nulo, nulo, nulo, imp("1").toVariant(), 1, nulo, nulo, nulo,
            QStringLiteral("*Salsa Ñora*"), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo,
            QString(), QString(), QDate(2026, 12, 31), QTime(), false, true, false, true, 0, 0,
            Importe(), Importe(), imp("1"), Importe(), std::nullopt, false },
        { "a drink at the day's last second, a club discount of no kind charged as stored", 3, 2, 1,
            QString(), QDate(2026, 1, 31), QTime(23, 59, 59), 0, 0, 0, nulo, nulo,
            imp("2.50").toVariant(), -1, QStringLiteral("Noche"), QStringLiteral("T1"), QString(),
            QStringLiteral("*Caña*"), 0, 0.5, 0, 0.1, 0, nulo, nulo, nulo, QString(),
            QStringLiteral("T1"), QDate(2026, 1, 31), QTime(23, 59, 59), true, false, true, false,
            0, 1, Importe(), Importe(), imp("2.50"), Importe(), -imp("0.10"), false },
        { "a discount kind's own stored amount, not the line's as charged", 4, 2, 1, nulo,
            QDate(2026, 3, 31), QTime(12, 0), nulo, 2, nulo, nulo, nulo, imp("1").toVariant(), 2,
            nulo, nulo, nulo, nulo, 0, 0.5, 3, 0.4, 0, nulo, nulo, nulo, QString(), QString(),
            QDate(2026, 3, 31), QTime(12, 0), false, false, true, false, 0, 1, Importe(),
            Importe(), imp("1"), Importe(), std::nullopt, false },
    };
    // The values are bound by position in column order, Categoria before Codigo, while the struct
    // holds them the other way round.
    for (const Caso &c : casos)
        ASSERT_TRUE(db().exec(QStringLiteral(
                                  "INSERT INTO Tira (Departamento, N_Tiquet, Albaran, Secuencia, "
                                  "Categoria, Codigo, SerieTicket, Fecha, Hora, Fp1, Camarero, "
                                  "CargoAFront, Imp0, Imp1, Importe, Unidades, Turno, Mesa, "
                                  "Reserva, \"Desc\", Dto, DtoClub, fk_CodDescuento, DtoLinea, "
                                  "DtoLineaCobrado, Tips, IdDivision, ComidaParte, BebidaParte, "
                                  "OtrosParte) VALUES (1, ?, 0, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            { c.tiquet, c.categoria, c.codigo, c.serie, c.fecha, c.hora, c.fp1,
                                c.camarero, c.cargoAFront, c.imp0, c.imp1, c.importe, c.unidades,
                                c.turno, c.mesa, c.reserva, c.desc, c.dto, c.dtoClub,
                                c.codDescuento, c.dtoLinea, c.cobrada, c.tips, c.division,
                                c.comidaParte, c.comidaParte, c.comidaParte })
                        .ok());
    FiltroCierre f;
    f.departamento = 1;
    // The rows are matched to the cases by index below, so they must come back in ascending ticket
    // order.
    auto lineas = seleccionaLineas(db(), f, false);
    ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
    // Stops the test on a different count, since the loop would otherwise index past the end of
    // the lines.
    ASSERT_EQ(lineas->size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso &c = casos[i];
        const LineaCierre &l = (*lineas)[i];
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(l.nTiquet, c.tiquet);
        // Qt treats a null and an empty QString as equal, so a Null series and an empty one both
        // meet the same expectation.
        EXPECT_EQ(l.serie, c.serieLeida);
        EXPECT_EQ(l.fecha, c.fechaLeida);
        // Midnight is a valid time and must stay distinct from a Null hour.
        EXPECT_EQ(l.hora.isValid(), c.horaLeida.isValid());
        if (c.horaLeida.isValid()) {
            EXPECT_EQ(Db::toTime(l.hora), c.horaLeida);
        }
        // Validity is checked apart from the number because a stored 0 and a Null both convert to
        // 0.
        EXPECT_EQ(l.fp[1].isValid(), c.fp1Leida);
        EXPECT_EQ(l.fp[1].toInt(), c.fp1.toInt());
        EXPECT_EQ(l.camareroNulo, c.camareroNulo);
        EXPECT_EQ(l.camarero, c.camarero.toInt());
        EXPECT_EQ(l.cargoAFront.isValid(), c.cargoAFront.isValid());
        EXPECT_EQ(l.producto, c.producto);
        EXPECT_EQ(l.opcion, c.opcion);
        // The shares are percentages turned into fractions, 33.333333333333336 into about 1/3, so
        // they get a tolerance while the amounts must match exactly.
        EXPECT_NEAR(l.comida, c.comida, 1e-12);
        EXPECT_NEAR(l.bebida, c.bebida, 1e-12);
        EXPECT_EQ(l.imp0, c.imp0Leido);
        EXPECT_EQ(l.imp[1], c.imp1Leido);
        EXPECT_EQ(l.importe, c.importeLeido);
        EXPECT_EQ(l.unidades, c.unidades.toDouble());
        EXPECT_EQ(l.tips, c.tipsLeidos);
        EXPECT_EQ(l.turno, c.turno.toString());
        // The spaces around the table are dropped: " Ñ12 " reads as "Ñ12".
        EXPECT_EQ(l.mesa, c.mesaLeida);
        EXPECT_EQ(l.reserva, c.reserva.toString());
        EXPECT_TRUE(l.cobrado == c.cobrado)
            << (l.cobrado ? l.cobrado->toString().toStdString() : std::string("none"));
        EXPECT_EQ(l.pesos.has_value(), c.conPesos);
        // The check above doesn't stop the test when it fails, so the weights are tested again
        // before being dereferenced.
        if (c.conPesos && l.pesos) {
            // Each weight stays at 0.3333 as stored, though the three add up to 0.9999 and not to
            // 1.
            for (const Importe &p : *l.pesos)
                EXPECT_EQ(p, imp("0.3333"));
        }
        // A Null division is expected to read as 0.
        EXPECT_EQ(l.division, c.division.toLongLong());
    }
}

} // namespace
