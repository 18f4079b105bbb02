// The hotel's concept codes, the posting currency and the VAT bands of a department.
#include "LookupFixture.h"
#include "data/lookups/ConceptosHotel.h"
#include "terminal/Globals.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using test::asVariant;
using test::ReaderCase;

namespace conceptos_hotel_tests {

// Department 7 with its codes per shift, department 8 with none set, 99 without a row; hotel
// "1" is the terminal's, hotel "2" another.
class ConceptosHotelLectura : public test::LookupTest
{
protected:
    // The base fixture may skip the test or fail fatally, but either only leaves its own SetUp, so
    // control comes back here. The check on both states stops the inserts from running on a
    // fixture that was not made ready.
    void SetUp() override
    {
        LookupTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Readers that take no hotel argument answer for this code. With "1" in place,
        // ConceptoHotelDpto(7, 1, 0, 0) has to give C1; C2 would mean that the row of hotel "2"
        // was taken.
        lCodigoHotel = QStringLiteral("1");
        // Departments 8 and 9 fail to give a concept in two different ways: 8 has a row in
        // Conceptos_Hotel_Dpto with Null concepts, 9 has no row at all. The codes of hotel "2"
        // differ from those of hotel "1" in every column, so a reader that ignored the hotel would
        // show in the value it returns.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, MonedaDestino, "
            "Codigo_FrontM, Codigo_FrontT, Codigo_FrontN, Codigo_FrontTips, "
            "Codigo_FrontDonativo, Concepto_Trevenque, NoDesglosaCBO) VALUES "
            "(7, 'Terraza', 'USD', NULL, 'TM', 'TT', NULL, 'TIP', 'DON', 'TRV', 1), "
            "(8, 'Bar', '', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(9, 'Spa', 'USD', 'EUR', NULL, NULL, NULL, NULL, NULL, NULL, 0);"
            "INSERT INTO Conceptos_Hotel_Dpto (CODIGOHOT, IdDepartamento, Concepto_Comida, "
            "Concepto_Bebida, Concepto_Otros) VALUES ('1', 7, 'C1', 'B1', 'O1'), "
            "('2', 7, 'C2', 'B2', 'O2'), ('1', 8, NULL, NULL, NULL);"
            "INSERT INTO Conceptos_Hotel_Turno (CODIGOHOT, Turno, IdDepartamento, "
            "Concepto_Comida, Concepto_Bebida, Concepto_Otros, Concepto_Tips) VALUES "
            "('1', 'Mañana', 7, 'MC', 'MB', 'MO', 'MT'), ('2', 'Mañana', 7, 'XC', 'XB', 'XO', "
            "'XT'), ('1', 'Tarde', 8, 'TC', 'TB', 'TO', 'TTP');"
            "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO, CONCEPTO_M, "
            "CONCEPTO_T, CONCEPTO_N) VALUES (3, 'Grupos', 7, 11, 12, NULL);"));
    }
};

} // namespace conceptos_hotel_tests

using namespace conceptos_hotel_tests;

// The readers return text, whole numbers and booleans, so asVariant brings them to one type that a
// single table can hold. Each call sits in a lambda, which leaves the reading until the case is
// run.
TEST_P(ConceptosHotelLectura, ConceptCodes)
{
    const auto m = QStringLiteral("Mañana");
    // The shift is matched without regard to case or blanks around it: "  tarde" finds TT. An
    // unknown or blank shift gives an empty text and does not fall back on another shift. Among
    // the amounts, food wins over drink and drink over the rest, so (1, 1, 0) gives C1, (0, 1, 0)
    // gives B1 and (0, 0, 0) still gives O1. Segment concepts are numbers: for segment 3 the
    // afternoon gives 12, while the Null night and the missing segment 4 both give 0.
    const std::vector<ReaderCase> casos = {
        { "morning code", [] { return asVariant(CodigoFrontTurno(7, QStringLiteral("Mañana"))); },
            QStringLiteral("TM") },
        { "afternoon with blanks",
            [] { return asVariant(CodigoFrontTurno(7, QStringLiteral("  tarde"))); },
            QStringLiteral("TT") },
        { "night Null", [] { return asVariant(CodigoFrontTurno(7, QStringLiteral("Noche"))); },
            QString() },
        { "another shift", [] { return asVariant(CodigoFrontTurno(7, QStringLiteral("Cena"))); },
            QString() },
        { "blank shift", [] { return asVariant(CodigoFrontTurno(7, QStringLiteral("  "))); },
            QString() },
        { "no department", [] { return asVariant(CodigoFrontTurno(99, QStringLiteral("Mañana"))); },
            QString() },
        { "segment, afternoon",
            [] { return asVariant(ConceptoSegmentoTurno(7, QStringLiteral("Tarde"), 3)); }, 12 },
        { "segment Null",
            [] { return asVariant(ConceptoSegmentoTurno(7, QStringLiteral("Noche"), 3)); }, 0 },
        { "segment missing",
            [] { return asVariant(ConceptoSegmentoTurno(7, QStringLiteral("Mañana"), 4)); }, 0 },
        { "trevenque", [] { return asVariant(ConceptoTrevenqueDpto(7)); }, QStringLiteral("TRV") },
        { "trevenque Null", [] { return asVariant(ConceptoTrevenqueDpto(8)); },
            QStringLiteral("<Sin Asignar>") },
        { "trevenque no department", [] { return asVariant(ConceptoTrevenqueDpto(99)); },
            QStringLiteral("<Sin Asignar>") },
        { "tips", [] { return asVariant(CodigoFrontTipsDpto(7)); }, QStringLiteral("TIP") },
        { "tips no department", [] { return asVariant(CodigoFrontTipsDpto(99)); }, QString() },
        { "donation", [] { return asVariant(CodigoFrontDonativoDpto(7)); }, QStringLiteral("DON") },
        { "donation no department", [] { return asVariant(CodigoFrontDonativoDpto(99)); },
            QString() },
        { "no split", [] { return asVariant(NoDesglosaCBODpto(7)); }, true },
        { "no split Null", [] { return asVariant(NoDesglosaCBODpto(8)); }, false },
        { "no split no department", [] { return asVariant(NoDesglosaCBODpto(99)); }, false },
        { "food", [] { return asVariant(ConceptoHotelDpto(7, 1, 0, 0)); }, QStringLiteral("C1") },
        { "food and drink give food", [] { return asVariant(ConceptoHotelDpto(7, 1, 1, 0)); },
            QStringLiteral("C1") },
        { "drink", [] { return asVariant(ConceptoHotelDpto(7, 0, 1, 0)); }, QStringLiteral("B1") },
        { "other whatever its amount", [] { return asVariant(ConceptoHotelDpto(7, 0, 0, 0)); },
            QStringLiteral("O1") },
        { "no row for the department", [] { return asVariant(ConceptoHotelDpto(9, 1, 0, 0)); },
            QString() },
        { "Null concept", [] { return asVariant(ConceptoHotelDpto(8, 1, 0, 0)); }, QString() },
        { "by shift",
            [] { return asVariant(ConceptoHotelTurno(QStringLiteral("Mañana"), 7, 0, 1, 0)); },
            QStringLiteral("MB") },
        { "by shift, none for the department",
            [] { return asVariant(ConceptoHotelTurno(QStringLiteral("Tarde"), 7, 1, 0, 0)); },
            QString() },
        { "by shift of another hotel",
            [m] { return asVariant(ConceptoHotelTurnoHotel(QStringLiteral("2"), m, 7, 1, 0, 0)); },
            QStringLiteral("XC") },
        { "tips of the shift",
            [m] { return asVariant(ConceptoTipsTurno(QStringLiteral("2"), m, 7)); },
            QStringLiteral("XT") },
        { "tips of a shift without a row",
            [] {
                // Hotel "1" has a row for department 7, but only for the morning. Asking for the
                // night finds nothing and must give an empty text, not MT.
                return asVariant(
                    ConceptoTipsTurnoHotel(QStringLiteral("1"), QStringLiteral("Noche"), 7));
            },
            QString() },
    };
    // Up to here the table only describes the calls; the lookups run against the rows that SetUp
    // inserted.
    test::checkReaderCases(casos);
}

// The destination currency wins when it is set, as EUR does over USD in department 9. A Null one
// falls back to the department's own currency, and when both are empty, as in department 8, the
// answer is an empty text and not an error.
TEST_P(ConceptosHotelLectura, CurrencyOfAPostingWithVatIncluded)
{
    const std::vector<ReaderCase> casos = {
        { "Null destination gives the currency", [] { return asVariant(MonedaDestinoDpto(7)); },
            QStringLiteral("USD") },
        { "destination set", [] { return asVariant(MonedaFrontDpto(9)); }, QStringLiteral("EUR") },
        { "both empty", [] { return asVariant(MonedaDestinoDpto(8)); }, QString() },
        { "no department", [] { return asVariant(MonedaDestinoDpto(99)); }, QString() },
    };
    test::checkReaderCases(casos);
}

// The band in force is the latest begun by the date, whatever order the rows went in; its end
// takes no part.
TEST_P(ConceptosHotelLectura, VatBandOnADate)
{
    // Both scripts insert the same two bands, in opposite order. A reader that simply took the
    // first or the last row it met would pass with one script and fail with the other.
    const char *ordenes[] = {
        "INSERT INTO TiposIva (DEPARTAMENTO, DESDE, HASTA, IVA0) VALUES "
        "(7, '2024-01-01', '2024-12-31', 10); INSERT INTO TiposIva (DEPARTAMENTO, DESDE, "
        "HASTA, IVA0) VALUES (7, '2025-01-01', NULL, 21);",
        "INSERT INTO TiposIva (DEPARTAMENTO, DESDE, HASTA, IVA0) VALUES "
        "(7, '2025-01-01', NULL, 21); INSERT INTO TiposIva (DEPARTAMENTO, DESDE, "
        "HASTA, IVA0) VALUES (7, '2024-01-01', '2024-12-31', 10);",
    };
    struct Caso
    {
        QDate fecha;
        double iva;
    };
    // The first day of a band belongs to it: 2024-01-01 already gives 10, while the day before
    // precedes both dated bands and gives 0. On 2024-06-01 the band of 2025 has not begun, so 10
    // holds and not 21.
    const Caso casos[] = {
        { QDate(2025, 3, 1), 21 }, { QDate(2024, 6, 1), 10 }, { QDate(2024, 1, 1), 10 },
        { QDate(2023, 12, 31), 0 }, { QDate(), 0 }, // no business date
    };
    for (const char *orden : ordenes) {
        SCOPED_TRACE(orden);
        // The table is emptied first, or the rows of the previous order would still be there and
        // the order would prove nothing. The band at 4 has no start and must never be chosen, not
        // even for a date before the others or for a null date. The rate 7 belongs to department 8
        // and must not reach department 7.
        sql(QStringLiteral("DELETE FROM TiposIva;") + QString::fromLatin1(orden)
            + QStringLiteral("INSERT INTO TiposIva (DEPARTAMENTO, DESDE, HASTA, IVA0) VALUES "
                             "(7, NULL, NULL, 4), (8, '2000-01-01', NULL, 7);"));
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
            // The inserted rows hold nothing that corresponds to the first argument, so "otro"
            // must not keep the bands of department 7 from being found.
            auto r = IvaDptoFecha(QStringLiteral("otro"), 7, c.fecha);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_DOUBLE_EQ(*r, c.iva);
        }
    }
    // A band in force with no rate is an error for the caller.
    sql(QStringLiteral("INSERT INTO TiposIva (DEPARTAMENTO, DESDE, IVA0) "
                       "VALUES (7, '2026-01-01', NULL)"));
    // The rows of the last pass are still in the table, so the band of 2025 at 21 is there too.
    // The one of 2026 is the latest begun by February, and its Null rate must fail instead of
    // falling back to 21.
    EXPECT_FALSE(IvaDptoFecha({}, 7, QDate(2026, 2, 1)).ok());
}

// TEST_P only registers the tests as patterns; without an instantiation none of them would run.
KUZ_INSTANTIATE_DB_TEST(ConceptosHotelLectura);
