/*
 * Checks two halves of charging a table: dividing its open lines into food, drink and other
 * amounts, and writing the payment rows of a charge to TiraTemp. The first fixture stores products
 * and lines and asks ParteMesa for one part under one valuation. The second seeds a single open
 * line, stages the table, writes the charge and hands back the stored record for column checks.
 * Staging has to come before the write, because the write needs TiraTemp on the same connection.
 */
#include "charging/CobroFixture.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"

#include <QSqlRecord>

#include <string>

using namespace kuz;
using namespace kuz::charging;
using platform::Importe;

namespace {

class PartesMesa : public test::CobroTest
{
protected:
    // Each call starts from a new breakdown that carries just the discount, so cases in a loop
    // cannot affect one another. On failure it returns Importe::max(), which no expected amount
    // equals, so the caller's comparison fails as well.
    Importe parte(int dpto, const char *dto, Parte p, Valoracion v)
    {
        DesgloseCobro d;
        d.dto = eur(dto);
        LineasMesa lineas(db(), dpto, QStringLiteral("10"));
        auto r = ParteMesa(d, contexto(dpto), lineas, p, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(Importe::max());
    }
};

// Discount and amounts stay as text with a decimal comma and go through eur() at the point of
// comparison, so a case reads like a ticket.
struct CasoParte
{
    std::string nombre;
    const char *dto;
    Parte parte;
    Valoracion valoracion;
    const char *esperado;
};

TEST_P(PartesMesa, MixedProductWithVatIncluded)
{
    // Product 1 is of the mixed type 2, split 60 % food and 40 % drink. The 10,00 includes 10 %
    // VAT, so the base is 9,09: 5,45 food and 3,64 drink. A 10 % discount gives 9,00 / 1,10 × 0,6
    // = 4,91, while the Total valuation still divides the full 10,00.
    producto(1, 2, 60, 40, 0);
    linea(1, 1, "10,00", false, 1, 1);
    const CasoParte casos[] = {
        { "base comida: 10 / 1,10 × 0,6", "0", Parte::Comida, Valoracion::Base, "5,45" },
        { "base bebida", "0", Parte::Bebida, Valoracion::Base, "3,64" },
        { "base otros", "0", Parte::Otros, Valoracion::Base, "0" },
        { "total comida", "0", Parte::Comida, Valoracion::Total, "6,00" },
        { "total bebida", "0", Parte::Bebida, Valoracion::Total, "4,00" },
        { "10 % baja la base", "10", Parte::Comida, Valoracion::Base, "4,91" },
        { "10 % no toca el total", "10", Parte::Bebida, Valoracion::Total, "4,00" },
    };
    for (const CasoParte &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(parte(1, c.dto, c.parte, c.valoracion), eur(c.esperado));
    }
}

TEST_P(PartesMesa, VatExcludedRefusedLinesFreePriceCostAndMissingProduct)
{
    // Type 0 is food, here with a cost price of 1,50; product 2 below is type 3, other, sold at a
    // free price.
    producto(1, 0, 0, 0, 0, "1,50");
    producto(2, 3, 0, 0, 0, "0", true);
    linea(4, 2, "4,99", false, 1, 1); // food
    linea(4, 1, "3,00", true, 1, 1); // food refusing discounts
    linea(4, 1, "7,00", false, 1, 2); // other at a free price
    linea(4, 1, "9,00", false, 1, 99); // a product that no longer exists
    // The refusing line stays out of the food base (2 × 4,99 = 9,98) but counts in the total,
    // 12,98 × 1,21 = 15,71, and in the cost, 3 units × 1,50 = 4,50. A free-price product is costed
    // at its discounted sale, 7,00 less 10 % = 6,30. The 9,00 line whose product is gone adds to
    // no part checked here: other stays at 7,00.
    const CasoParte casos[] = {
        { "base comida sin la línea que no admite descuento", "0", Parte::Comida, Valoracion::Base,
            "9,98" },
        { "total comida: 9,98 × 1,21 y 3 × 1,21", "0", Parte::Comida, Valoracion::Total, "15,71" },
        { "base otros cuenta todas", "0", Parte::Otros, Valoracion::Base, "7,00" },
        { "coste comida: precio de coste × unidades", "0", Parte::Comida, Valoracion::Coste,
            "4,50" },
        { "coste otros a precio libre: su venta, con 10 %", "10", Parte::Otros, Valoracion::Coste,
            "6,30" },
        { "bebida: nada", "0", Parte::Bebida, Valoracion::Total, "0" },
    };
    for (const CasoParte &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(parte(4, c.dto, c.parte, c.valoracion), eur(c.esperado));
    }
}

TEST_P(PartesMesa, MixedProductWithoutPercentageFailsToTheCaller)
{
    // Written in plain SQL to leave the food percentage NULL on a mixed product.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Tipo, Por_Comida) "
                       "VALUES (1, 1, 2, NULL);"));
    linea(1, 1, "10,00", false, 1, 1);
    DesgloseCobro d;
    LineasMesa lineas(db(), 1, QStringLiteral("10"));
    EXPECT_FALSE(BaseComidaMesa(d, contexto(1), lineas).ok());
    // The same LineasMesa is used again after the failure: the part that does not need the missing
    // percentage still succeeds, with zero.
    EXPECT_EQ(*BaseOtrosMesa(d, contexto(1), lineas), Importe());
}

class PagosCobro : public test::CobroTest
{
protected:
    // The amounts written come from the breakdown, not from the seeded line, whose price of 5 need
    // not match the payments.
    QSqlRecord graba(const DesgloseCobro &d, const ContextoVenta &ctx)
    {
        // Tests call this in a loop for the same table and sequence, so a line left from the
        // previous round would be staged along with the new one.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        auto st = db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                           "Secuencia, Unidades, Importe) VALUES (?, ?, 1, 1, 5)"),
            { ctx.departamento, ctx.mesa });
        EXPECT_TRUE(st.ok());
        EXPECT_TRUE(data::stageTable(db(), ctx.departamento, ctx.mesa).ok());
        const Status g = GrabaCobroTemporal(db(), d, ctx);
        EXPECT_TRUE(g.ok()) << g.error().toStdString();
        auto r = db().first(QStringLiteral("SELECT * FROM TiraTemp"));
        EXPECT_TRUE(r.ok() && r->has_value());
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }
    static Importe imp(const QSqlRecord &r, const char *col)
    {
        // An unreadable value becomes Importe::max(), so it cannot pass for an expected amount
        // such as zero.
        return Importe::fromVariant(r.value(QLatin1String(col))).valueOr(Importe::max());
    }
};

TEST_P(PagosCobro, SlotAmountsNetOfVatByMode)
{
    struct Caso
    {
        int dpto;
        // 11,00 holds 10 % VAT in departments 1 and 2 and nets to 10,00; department 3 stores the
        // amount unchanged.
        const char *neto;
    } casos[] = { { 1, "10,00" }, { 2, "10,00" }, { 3, "11,00" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dpto);
        DesgloseCobro d;
        d.filas[0] = test::fila("1", "11,00");
        const QSqlRecord r = graba(d, contexto(c.dpto));
        EXPECT_EQ(imp(r, "Imp0"), eur(c.neto));
        EXPECT_EQ(imp(r, "Imp0Iva"), eur("11,00"));
        EXPECT_EQ(r.value("Fp0").toInt(), 1);
        // Unused slots must read as zero and empty. toInt() and toString() give the same for NULL,
        // so these checks accept either.
        for (int i = 1; i < kFilasCobro; ++i) {
            EXPECT_EQ(r.value(QStringLiteral("Fp%1").arg(i)).toInt(), 0);
            EXPECT_EQ(imp(r, QStringLiteral("Imp%1Iva").arg(i).toLatin1().constData()), Importe());
            EXPECT_EQ(r.value(QStringLiteral("Nom%1").arg(i)).toString(), QString());
        }
        // With no row flagged for tips, the column holds -1, not 0.
        EXPECT_EQ(r.value("FpTips").toInt(), -1);
        EXPECT_EQ(r.value("Comensales").toInt(), 2);
    }
}

// A tender's amount net of VAT, which the X and the Z sum and the hotel is posted, is the base
// the ticket prints for the band: 33,90 at 10 % is 30,82, never a sum of rounded line bases.
TEST_P(PagosCobro, VatPerBandInTheStoredSlots)
{
    const char *casos[][2] = { { "33,90", "30,82" }, { "4,29", "3,90" }, { "0,30", "0,27" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c[0]);
        DesgloseCobro d;
        d.filas[0] = test::fila("1", c[0]);
        const QSqlRecord r = graba(d, contexto(1));
        EXPECT_EQ(imp(r, "Imp0"), eur(c[1]));
        // Net and VAT are rounded separately yet must add up to the exact payment: 30,82 + 3,08 =
        // 33,90.
        EXPECT_EQ(imp(r, "Imp0") + data::DesglosaIva(eur(c[0]), 1.1).cuota, eur(c[0]));
    }
}

TEST_P(PagosCobro, RoomsInvitationsCoversAndTicketValues)
{
    DesgloseCobro d;
    d.filas[0] = test::fila("3", "20,00");
    d.filas[0].habitacion = QStringLiteral("  807");
    // The text before the parenthesis becomes Nombre, keeping its trailing blank, and the number
    // inside becomes Reserva. Nom0 keeps the whole text, trimmed.
    d.filas[0].nombre = QStringLiteral(" Luis Gil (807) ");
    d.filas[1] = test::fila("4", "5,00");
    d.filas[1].habitacion = QStringLiteral(" ABCD");
    d.filas[1].nombre = QStringLiteral("Ana");
    d.filas[2] = test::fila("4", "5,00");
    // One character shorter than the room above, so there is no fifth character and a blank takes
    // its place.
    d.filas[2].habitacion = QStringLiteral("ABCD");
    d.filas[2].nombre = QStringLiteral("Eva");
    d.filas[3] = test::fila("3", "1,00");
    d.filas[3].habitacion = QStringLiteral(" 512");
    d.filas[3].tips = true;
    d.dto = eur("5");
    d.tips = eur("1");
    d.donativo = eur("0,30");
    d.TipoDtoPersonal = 7;
    d.origen = 2;
    d.segmento = 3;
    // On table ABON the covers are stored negated: 3 becomes -3.
    ContextoVenta ctx = contexto(1, "ABON");
    ctx.comensales = 3;
    const QSqlRecord r = graba(d, ctx);
    EXPECT_EQ(r.value("Nombre").toString(), QStringLiteral("Luis Gil "));
    EXPECT_EQ(r.value("Reserva").toInt(), 807);
    EXPECT_EQ(r.value("Nom0").toString(), QStringLiteral("Luis Gil (807)"));
    EXPECT_EQ(r.value("Hab0").toString(), QStringLiteral("807"));
    // The last room slot gives the room.
    EXPECT_EQ(r.value("Habitacion").toString(), QStringLiteral("512"));
    // Invitations: the fifth character of the room field, or a blank, before "~".
    EXPECT_EQ(r.value("Nom1").toString(), QStringLiteral("D~Ana"));
    // An invitation's room field is stored as given, leading blank included, while the room row's
    // Hab0 is trimmed.
    EXPECT_EQ(r.value("Hab1").toString(), QStringLiteral(" ABCD"));
    EXPECT_EQ(r.value("Nom2").toString(), QStringLiteral(" ~Eva"));
    EXPECT_EQ(r.value("FpTips").toInt(), 3);
    EXPECT_EQ(r.value("Comensales").toInt(), -3);
    EXPECT_EQ(r.value("Dto").toDouble(), 5.0);
    EXPECT_EQ(imp(r, "Tips"), eur("1"));
    EXPECT_EQ(imp(r, "Donativo"), eur("0,30"));
    EXPECT_EQ(r.value("DtoPersonal").toInt(), 7);
    EXPECT_EQ(r.value("ID_OrigenVenta").toInt(), 2);
    EXPECT_EQ(r.value("ID_SegmentoVenta").toInt(), 3);
    EXPECT_EQ(r.value("Fk_IdCliente").toInt(), 0);
}

TEST_P(PagosCobro, RoomOnlyInALaterSlotLeavesNameAndReservationEmpty)
{
    DesgloseCobro d;
    d.filas[0] = test::fila("1", "10,00");
    // This row pays by form 1, not to a room, so its "(12)" must not be taken for a reservation
    // nor "Pepe" for the guest.
    d.filas[0].nombre = QStringLiteral("Pepe (12)");
    d.filas[2] = test::fila("3", "5,00");
    d.filas[2].habitacion = QStringLiteral(" 204");
    const QSqlRecord r = graba(d, contexto(1));
    EXPECT_EQ(r.value("Habitacion").toString(), QStringLiteral("204"));
    EXPECT_EQ(r.value("Reserva").toInt(), 0);
    EXPECT_EQ(r.value("Nombre").toString(), QString());
}

TEST_P(PagosCobro, AFailedWriteGoesBackToTheCaller)
{
    DesgloseCobro d;
    d.filas[0] = test::fila("1", "10,00");
    // Nothing was staged on this connection: there is no TiraTemp to write.
    EXPECT_FALSE(GrabaCobroTemporal(db(), d, contexto(1)).ok());
    // A reservation that is no number fails before anything is written.
    d.filas[0] = test::fila("3", "10,00");
    // In a room row the text in parentheses is read as the reservation number. Text that is no
    // number is an error, not a reservation of 0; CalculaPagosTiquet takes no database, so the
    // error comes before any write.
    d.filas[0].nombre = QStringLiteral("Luis (abc)");
    EXPECT_FALSE(CalculaPagosTiquet(d, contexto(1)).ok());
}

} // namespace

// A TEST_P suite runs no tests until it is instantiated, so a new fixture here needs its own line.
KUZ_INSTANTIATE_DB_TEST(PartesMesa);
KUZ_INSTANTIATE_DB_TEST(PagosCobro);
