/*
 * Checks the readers that concern the whole installation: the super user code, the names of hotels
 * and PMS concepts, and the day totals used at closing. Each test fills the tables it needs
 * itself. The code check rebuilds its single configuration row for every case, while the other two
 * tests seed once and run tables of cases through checkReaderCases. The cases fix which lookups
 * fall back to a default and which ones fail.
 */
#include "LookupFixture.h"
#include "terminal/Globals.h"
#include "data/lookups/Hoteles.h"

using namespace kuz;
using namespace kuz::data;
using test::asVariant;

namespace {

// Seeds nothing, so tests begin without a Configuracion row; the first check of
// NamesHotelsAndConcepts relies on that.
class InstallationLookups : public test::LookupTest
{
};

TEST_P(InstallationLookups, SuperUserCodeIsCheckedAgainstItsHash)
{
    // Hashing the same code again gives a different text, as the end of this test shows, so one
    // hash is kept and stored for all the cases that need it.
    const QString hash123 = ClaveSuperUsuarioParaGuardar(123);
    EXPECT_FALSE(hash123.contains(QStringLiteral("123")));

    // What the configuration holds for a case. Null and NoRow are separate states: a row with an
    // empty column, and no row at all.
    enum Stored { Hash, Empty, Null, Clear, NoRow };
    struct Case
    {
        const char *name;
        Stored stored;
        // The typed code reaches the check as a number, so "0123" and "123" are the same code by
        // the time it is compared.
        int typed;
        bool expected;
    } cases[] = {
        { "right code", Hash, 123, true },
        { "typed with a leading zero", Hash, QStringLiteral("0123").toInt(), true },
        { "wrong code", Hash, 124, false },
        { "empty column", Empty, 0, false },
        { "Null column", Null, 123, false },
        { "a code left in clear never matches", Clear, 123, false },
        { "no row", NoRow, 123, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EsClaveSuperUsuario gets no key to pick a row by, so the table may hold only the row of
        // the current case.
        sql(QStringLiteral("DELETE FROM Configuracion;\n"));
        QVariant stored;
        switch (c.stored) {
        case Hash:
            stored = hash123;
            break;
        case Empty:
            stored = QString(QLatin1String(""));
            break;
        case Clear:
            stored = QStringLiteral("123");
            break;
        // Null and NoRow both leave the value invalid. The insert below then writes a Null for the
        // first and is skipped for the second.
        default:
            break;
        }
        if (c.stored != NoRow) {
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO Configuracion (PwdSuperUSer) VALUES (?)"),
                        { stored })
                    .ok());
        }
        // The answer is a plain bool without an error channel, so every state but a matching hash
        // has to come out as false.
        EXPECT_EQ(EsClaveSuperUsuario(c.typed), c.expected);
    }

    // Two hashes of one code differ: the stored value says nothing about the code.
    EXPECT_NE(ClaveSuperUsuarioParaGuardar(123), hash123);
}

TEST_P(InstallationLookups, NamesHotelsAndConcepts)
{
    const QVariant fails;
    // Must run before the insert below, while the table still has no row.
    test::checkReaderCases(
        { { "NombreHotel no row", [] { return asVariant(NombreHotel()); }, QString() } });
    // Hotel H2 exists with a Null name, which separates "found but empty" from a code that has no
    // row.
    sql(QStringLiteral(
        "INSERT INTO Configuracion (NomHotel) VALUES ('Hotel Sol');\n"
        "INSERT INTO Hoteles (CODIGOHOT, NOMHOTEL) VALUES ('H1', 'Hotel Sol'), ('H2', NULL);\n"
        "INSERT INTO PMS_CONCEPTOS (ID, NOMBRE) VALUES ('101', 'Desayuno'), ('102', NULL);\n"));
    // Defaults differ by direction: an unknown code gives the text "< Sin Asignar >", while an
    // unknown name gives "0" as text, not the number 0. A known code whose name is Null is a
    // failure, so H2 does not pass for an unassigned hotel.
    test::checkReaderCases({
        { "NombreHotel", [] { return asVariant(NombreHotel()); }, QStringLiteral("Hotel Sol") },
        { "NombreHotelPorCodigo",
            [] { return asVariant(NombreHotelPorCodigo(QStringLiteral("H1"))); },
            QStringLiteral("Hotel Sol") },
        { "NombreHotelPorCodigo missing",
            [] { return asVariant(NombreHotelPorCodigo(QStringLiteral("H9"))); },
            QStringLiteral("< Sin Asignar >") },
        { "NombreHotelPorCodigo case counts",
            [] { return asVariant(NombreHotelPorCodigo(QStringLiteral("h1"))); },
            QStringLiteral("< Sin Asignar >") },
        { "NombreHotelPorCodigo Null",
            [] { return asVariant(NombreHotelPorCodigo(QStringLiteral("H2"))); }, fails },
        { "CodigoHotelPorNombre",
            [] { return asVariant(CodigoHotelPorNombre(QStringLiteral("Hotel Sol"))); },
            QStringLiteral("H1") },
        { "CodigoHotelPorNombre missing",
            [] { return asVariant(CodigoHotelPorNombre(QStringLiteral("Hotel Luna"))); },
            QStringLiteral("0") },
        { "IdConceptoPMS", [] { return asVariant(IdConceptoPMS(QStringLiteral("Desayuno"))); },
            QStringLiteral("101") },
        { "IdConceptoPMS missing", [] { return asVariant(IdConceptoPMS(QStringLiteral("Cena"))); },
            QStringLiteral("0") },
    });
    sql(QStringLiteral("UPDATE Configuracion SET NomHotel = NULL;\n"));
    // Unlike NombreHotelPorCodigo, this reader takes a Null name as an empty text, the same answer
    // as without a row.
    test::checkReaderCases(
        { { "NombreHotel Null", [] { return asVariant(NombreHotel()); }, QString() } });
}

// Counts operations and sums costs for one department on one day. Every extra row differs from the
// wanted ones in a single respect, so a forgotten filter changes a total.
TEST_P(InstallationLookups, DayTotalsOfTheClosing)
{
    const QDate day(2026, 3, 10), next(2026, 3, 11);
    const QString op
        = QStringLiteral("INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento) "
                         "VALUES (?, ?, ?, ?)");
    const QString linea = QStringLiteral("ANULACION LINEA");
    // Only the first two rows count for department 1. The ones at 23:59 and at 00:01 of the next
    // day stand on either side of midnight, so the total is 2 and not 3.
    for (const QVariantList &row : { QVariantList { day, QTime(9, 0), linea, 1 },
             QVariantList { day, QTime(23, 59), linea, 1 },
             QVariantList { day, QTime(9, 0), linea, 2 },
             QVariantList { next, QTime(0, 1), linea, 1 },
             QVariantList { day, QTime(9, 0), QStringLiteral("ANULACION MESA"), 1 } })
        ASSERT_TRUE(db().exec(op, row).ok());
    const QString mov
        = QStringLiteral("INSERT INTO ALM_EntSal (Id_Departamento, Fecha, Coste) VALUES (?, ?, ?)");
    // Department 1 adds 2.5 and 4.0 to 6.5, with the 100 of department 2 left out. Department 3
    // adds 0.1 and 0.2, which in binary floating point is not exactly 0.3, so the sum has to be
    // made in exact amounts to match.
    for (const QVariantList &row : { QVariantList { 1, day, 2.5 }, QVariantList { 1, day, 4.0 },
             QVariantList { 2, day, 100 }, QVariantList { 3, day, 0.1 },
             QVariantList { 3, day, 0.2 } })
        ASSERT_TRUE(db().exec(mov, row).ok());

    // The lambdas capture by copy the day and the operation text they pass on.
    test::checkReaderCases({
        { "lines cancelled", [=] { return asVariant(CuentaOperacionesDia(1, linea, day)); }, 2 },
        { "tables cancelled",
            [=] {
                return asVariant(CuentaOperacionesDia(1, QStringLiteral("ANULACION MESA"), day));
            },
            1 },
        { "none of that kind",
            [=] {
                // No such operation was stored, and a count of nothing is a successful 0, not a
                // failure.
                return asVariant(CuentaOperacionesDia(1, QStringLiteral("ANULACION TICKET"), day));
            },
            0 },
        { "other department", [=] { return asVariant(CuentaOperacionesDia(3, linea, day)); }, 0 },
        { "cost", [=] { return asVariant(CosteEntradasSalidasDia(1, day)); },
            test::importe("6,5") },
        { "cost summed exactly", [=] { return asVariant(CosteEntradasSalidasDia(3, day)); },
            test::importe("0,3") },
        { "no movements", [=] { return asVariant(CosteEntradasSalidasDia(1, next)); },
            test::importe("0") },
    });
}

KUZ_INSTANTIATE_DB_TEST(InstallationLookups);

} // namespace
