/*
 * Pins what the payment-method readers answer for rows seeded into Formas_Pago before each test.
 * Simple readers go through a table of named cases checked by checkReaderCases, while readers that
 * return a record or depend on switches have loops of their own. Several tests ask the same
 * questions twice, once with a query per call and once inside a LecturasRepetidas scope, and
 * change a row in between to show which source answered. A missing row, a Null column and a closed
 * connection are kept apart, because the readers answer each of them differently.
 */
#include "LookupFixture.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using test::asVariant;
using test::ReaderCase;

namespace {

// Gives each test the same twelve payment methods in departments 1, 2 and 3. Many expected codes
// below depend on which codes and kinds are absent here, so adding a row can change the answer of
// a test that counts on "none".
class PaymentMethodLookups : public test::LookupTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the insert below needs the database it
        // prepares.
        LookupTest::SetUp();
        // Method 11 of department 1 holds Null in every column but its key, and serves as the Null
        // case of the readers. Methods 9, 10 and 12 differ in EsTicket and ImporteTicket: flagged
        // with an amount, unflagged with an amount, and flagged without one. Code 1 is cash in
        // department 1 but a card in department 2, so a reader that ignored the department would
        // be caught.
        sql(QStringLiteral(
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, "
            "CODIGO_PMS_CLOUD, IDFOLIO_PMS_CLOUD, EsTicket, ImporteTicket, EsCredito, CopiasImp, "
            "NoActuFront, "
            "ImprimePieTicket, EsTipoSociedad, NoAbrirCajonManual, PideCodigoCheque, "
            "PideClienteCobro) VALUES "
            "(1, 1, 'Efectivo', 0, 'EF', 'CASH', 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),"
            "(1, 2, 'Visa', 1, 'TJ', 'VISA', 0, 0, 0, 1, 2, 0, 0, 1, 1, 1, 1),"
            "(1, 3, 'Habitación', 2, 'HB', 'ROOM', 77, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0),"
            "(1, 6, 'Invitación', 3, 'IN', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0),"
            "(1, 8, 'Descuento', 4, 'DS', '', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0),"
            "(1, 9, 'Vale', 1, 'VA', '', 0, 1, 10.5, 0, 1, 0, 0, 0, 0, 0, 0),"
            "(1, 10, 'Vale sin marcar', 1, 'VB', '', 0, 0, 15, 0, 1, 0, 0, 0, 0, 0, 0),"
            "(1, 11, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL),"
            "(1, 12, 'Vale sin importe', 1, 'VC', '', 0, 1, NULL, 0, 1, 0, 0, 0, 0, 0, 0),"
            "(2, 1, 'Tarjeta', 1, 'T2', '', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),"
            "(2, 2, 'Efectivo', 0, 'E2', '', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),"
            "(3, 5, 'Habitación', 2, 'H3', '', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);\n"));
    }
};

// The same case table runs first with plain queries and then inside a preloaded reading, so both
// ways must agree on values, defaults and failures.
TEST_P(PaymentMethodLookups, PropertyReadersGiveRowDefaultOrFailure)
{
    // An invalid QVariant is how a case tells checkReaderCases that the call must fail.
    const QVariant fails;
    // Argument order is not uniform: most readers take the method and then the department, but
    // CodigoPMSCloudFormaPago takes the department first. A missing row gives a default chosen per
    // reader, such as -1 for the kind and copies, or true for NoActuFront. A Null usually fails,
    // yet reads as false for ImprimePie and Sociedad. For ImporteTicket the flag decides before
    // the amount is looked at: method 10 stores 15 but is unflagged and gives 0, while method 12
    // is flagged with a Null amount and fails.
    const std::vector<ReaderCase> cases = {
        { "TipoFormaPago room", [] { return asVariant(TipoFormaPago(3, 1)); }, 2 },
        { "TipoFormaPago same code other department", [] { return asVariant(TipoFormaPago(1, 2)); },
            1 },
        { "TipoFormaPago missing", [] { return asVariant(TipoFormaPago(99, 1)); }, -1 },
        { "TipoFormaPago Null", [] { return asVariant(TipoFormaPago(11, 1)); }, fails },
        { "DescripcionFormaPago", [] { return asVariant(DescripcionFormaPago(2, 1)); },
            QStringLiteral("Visa") },
        { "DescFormaPago", [] { return asVariant(DescFormaPago(3, 1)); },
            QStringLiteral("Habitación") },
        { "DescripcionFormaPago missing", [] { return asVariant(DescripcionFormaPago(4, 1)); },
            QString() },
        { "DescFormaPago Null", [] { return asVariant(DescFormaPago(11, 1)); }, fails },
        { "CodigoPMSCloud", [] { return asVariant(CodigoPMSCloudFormaPago(1, 2)); },
            QStringLiteral("VISA") },
        { "CodigoPMSCloud missing", [] { return asVariant(CodigoPMSCloudFormaPago(2, 9)); },
            QString() },
        { "CodigoPMSCloud Null", [] { return asVariant(CodigoPMSCloudFormaPago(1, 11)); }, fails },
        { "IdFolioPMSCloud", [] { return asVariant(IdFolioPMSCloudFormaPago(3, 1)); }, 77 },
        { "IdFolioPMSCloud missing", [] { return asVariant(IdFolioPMSCloudFormaPago(3, 2)); }, 0 },
        { "IdFolioPMSCloud Null", [] { return asVariant(IdFolioPMSCloudFormaPago(11, 1)); },
            fails },
        { "ImporteTicket voucher", [] { return asVariant(ImporteTicketFormaPago(9, 1)); },
            test::importe("10,5") },
        { "ImporteTicket not a voucher", [] { return asVariant(ImporteTicketFormaPago(10, 1)); },
            test::importe("0") },
        { "ImporteTicket EsTicket Null", [] { return asVariant(ImporteTicketFormaPago(11, 1)); },
            test::importe("0") },
        { "ImporteTicket value Null", [] { return asVariant(ImporteTicketFormaPago(12, 1)); },
            fails },
        { "ImporteTicket missing", [] { return asVariant(ImporteTicketFormaPago(9, 2)); },
            test::importe("0") },
        { "EsFormaPagoCredito", [] { return asVariant(EsFormaPagoCredito(2, 1)); }, true },
        { "EsFormaPagoCredito missing", [] { return asVariant(EsFormaPagoCredito(2, 3)); }, false },
        { "EsFormaPagoCredito Null", [] { return asVariant(EsFormaPagoCredito(11, 1)); }, fails },
        { "CopiasFormaPago", [] { return asVariant(CopiasFormaPago(2, 1)); }, 2 },
        { "CopiasFormaPago missing", [] { return asVariant(CopiasFormaPago(99, 1)); }, -1 },
        { "CopiasFormaPago Null", [] { return asVariant(CopiasFormaPago(11, 1)); }, fails },
        { "NoActuFront posted", [] { return asVariant(NoActuFrontFormaPago(1, 1)); }, false },
        { "NoActuFront not posted", [] { return asVariant(NoActuFrontFormaPago(3, 1)); }, true },
        { "NoActuFront missing is not posted",
            [] { return asVariant(NoActuFrontFormaPago(99, 1)); }, true },
        { "NoActuFront Null", [] { return asVariant(NoActuFrontFormaPago(11, 1)); }, fails },
        { "ImprimePie", [] { return asVariant(FormaPagoImprimePie(1, 1)); }, true },
        { "ImprimePie Null", [] { return asVariant(FormaPagoImprimePie(11, 1)); }, false },
        { "ImprimePie missing", [] { return asVariant(FormaPagoImprimePie(1, 9)); }, false },
        { "Sociedad", [] { return asVariant(EsFormaPagoSociedad(2, 1)); }, true },
        { "Sociedad Null", [] { return asVariant(EsFormaPagoSociedad(11, 1)); }, false },
        { "NoAbrirCajon", [] { return asVariant(NoAbrirCajonFormaPago(2, 1)); }, true },
        { "NoAbrirCajon missing", [] { return asVariant(NoAbrirCajonFormaPago(2, 9)); }, false },
        { "NoAbrirCajon Null", [] { return asVariant(NoAbrirCajonFormaPago(11, 1)); }, fails },
        { "PideCodigoCheque", [] { return asVariant(PideCodigoChequeFormaPago(2, 1)); }, true },
        { "PideCodigoCheque Null", [] { return asVariant(PideCodigoChequeFormaPago(11, 1)); },
            fails },
        { "PideClienteCobro", [] { return asVariant(PideClienteCobroFormaPago(2, 1)); }, true },
        { "PideClienteCobro other", [] { return asVariant(PideClienteCobroFormaPago(1, 1)); },
            false },
        { "PideClienteCobro Null", [] { return asVariant(PideClienteCobroFormaPago(11, 1)); },
            fails },
    };
    // No reading is open here, so these are the answers of the table as seeded.
    test::checkReaderCases(cases);
    // The same answers from the department's methods read whole, the other department's still
    // from their own queries; a change made meanwhile shows once the reading is over.
    {
        // The scope of this object is the lifetime of the reading; the closing brace ends it, and
        // the check after the block depends on that.
        lectura::LecturasRepetidas lecturas(lectura::kTablasAjustes);
        // Loads department 1 with its methods before the update below, so the old values are the
        // ones held.
        lecturas.precargaDepartamento(1);
        // Method 3 goes from kind 2 to 0 in the table, while the case table still expects 2. The
        // second pass therefore succeeds only if department 1 is answered from what was loaded
        // earlier.
        sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 0 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 3;"));
        test::checkReaderCases(cases);
    }
    // With the reading over, the call goes back to the table and finds the 0 written inside the
    // block.
    EXPECT_EQ(*TipoFormaPago(3, 1), 0);
    // The department read without its methods: each method is its own query, made when asked,
    // never "none".
    {
        lectura::LecturasRepetidas lecturas(lectura::kTablasAjustes);
        // With false the methods are not loaded along with the department. A reader must not take
        // that for a department without methods, which would turn every answer into the default
        // for a missing row.
        lecturas.precargaDepartamento(1, false);
        // Puts the kind back to 2 after the preload but before the first read of it, so getting 2
        // rather than 0 below shows the query was made when asked.
        sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 2 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 3;"));
        EXPECT_EQ(*TipoFormaPago(3, 1), 2);
        // A method taken as missing would give false here, so true proves that the row itself was
        // read.
        EXPECT_TRUE(*FormaPagoImprimePie(1, 1));
    }
}

// Walks the two switches, the department and the method through CodigoFrontFormaPago. The fixed
// codes need both switches on and department 1; every other combination gives the stored code.
TEST_P(PaymentMethodLookups, FrontCodeTakesFixedCodesOnlyForDepartmentOneWithBothSwitches)
{
    // With both switches on, methods 4 and 5 get a fixed code although department 1 has no such
    // rows, while 6 and 9 keep their stored IN and VA. Method 2 shows each condition in turn: HAL1
    // with both switches in department 1, TJ as soon as one switch is "0", and E2 in department 2.
    struct Case
    {
        // The switches are texts, not booleans: "1" and "S" both count as on, and "0" as off.
        const char *tavon, *quibar;
        int dpto, metodo;
        const char *expected; // nullptr: fails
    } cases[] = {
        { "1", "1", 1, 2, "HAL1" },
        { "1", "1", 1, 8, "HAL1" },
        { "1", "1", 1, 1, "XWGM" },
        { "1", "1", 1, 3, "HAL3" },
        { "1", "1", 1, 4, "HAL4" },
        { "1", "1", 1, 5, "HAL5" },
        { "1", "1", 1, 6, "IN" },
        { "1", "1", 1, 9, "VA" },
        { "1", "1", 1, 7, "" },
        { "1", "1", 2, 2, "E2" },
        { "0", "1", 1, 2, "TJ" },
        { "1", "0", 1, 2, "TJ" },
        { "S", "S", 1, 3, "HAL3" },
        { "0", "0", 1, 99, "" },
        // The stored code is read in every case: an empty one fails even where it is replaced.
        { "1", "1", 1, 11, nullptr },
        { "0", "0", 1, 11, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tavon) + c.quibar + " " + std::to_string(c.dpto) + "/"
            + std::to_string(c.metodo));
        // Param is shared by the whole program, so both switches are written for every case and
        // none inherits the pair of the case before.
        Param.lTavon = QString::fromLatin1(c.tavon);
        Param.lQuibar = QString::fromLatin1(c.quibar);
        auto r = CodigoFrontFormaPago(c.dpto, c.metodo);
        // Has to come before the comparison: a failed result holds no value to compare, and
        // fromUtf8 would turn nullptr into a null string instead of reporting a failure.
        if (!c.expected) {
            EXPECT_FALSE(r.ok());
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), QString::fromUtf8(c.expected));
    }
}

// Covers the readers that search for a method by kind or by description, then the default method
// offered for a department, and last the effect of a reading on both.
TEST_P(PaymentMethodLookups, ChoosingAMethod)
{
    // The two description searches differ when nothing matches: the one bound to a department
    // falls back to 1, the one over all departments gives 0. The rows are picked so that a
    // fallback can be told from a match: "visa" would give 2 if case were ignored, and "Efectivo "
    // is asked in department 2, where a match that ignored the blank would also give 2.
    const std::vector<ReaderCase> cases = {
        { "FormaPagoEfectivo", [] { return asVariant(FormaPagoEfectivo(1)); }, 1 },
        { "FormaPagoEfectivo other department", [] { return asVariant(FormaPagoEfectivo(2)); }, 2 },
        { "FormaPagoEfectivo none", [] { return asVariant(FormaPagoEfectivo(3)); }, 0 },
        { "IdFormaPagoDescripcionDpto",
            [] { return asVariant(IdFormaPagoDescripcionDpto(QStringLiteral("Habitación"), 1)); },
            3 },
        { "IdFormaPagoDescripcionDpto none gives 1",
            [] { return asVariant(IdFormaPagoDescripcionDpto(QStringLiteral("Habitación"), 2)); },
            1 },
        { "IdFormaPagoDescripcionDpto case counts",
            [] { return asVariant(IdFormaPagoDescripcionDpto(QStringLiteral("visa"), 1)); }, 1 },
        { "IdFormaPagoDescripcionDpto blanks count",
            [] { return asVariant(IdFormaPagoDescripcionDpto(QStringLiteral("Efectivo "), 2)); },
            1 },
        { "IdFormaPagoDescripcion any department",
            [] { return asVariant(IdFormaPagoDescripcion(QStringLiteral("Tarjeta"))); }, 1 },
        { "IdFormaPagoDescripcion none",
            [] { return asVariant(IdFormaPagoDescripcion(QStringLiteral("Bizum"))); }, 0 },
    };
    test::checkReaderCases(cases);

    // One expected default per department. Department 2 shows that the kind decides and not the
    // lowest code: its method 1 is a card, so the answer is method 2. Department 4 has no methods
    // and gives code 0 as a successful result, not as a failure.
    struct Case
    {
        int dpto, code;
        const char *descripcion;
        bool habitacion;
    } defaults[] = {
        { 1, 1, "Efectivo", false }, // cash wins over the room method
        { 2, 2, "Efectivo", false },
        { 3, 5, "Habitación", true }, // only a room method: the caller readies a room row
        { 4, 0, "", false },
    };
    // The same from the department's methods read whole (method 11's Null kind is none).
    for (const bool leidas : { false, true })
        for (const Case &c : defaults) {
            SCOPED_TRACE(std::to_string(c.dpto) + (leidas ? " read whole" : ""));
            // An optional lets one loop body serve both rounds: it stays empty in the first, and
            // in the second it keeps the reading open until the end of the iteration.
            std::optional<lectura::LecturasRepetidas> lecturas;
            if (leidas) {
                lecturas.emplace(lectura::kTablasAjustes);
                // Runs for each department in turn, including department 4, where there is nothing
                // to load and the answer must still be code 0.
                lecturas->precargaDepartamento(c.dpto);
            }
            auto r = FormaPagoPorDefecto(c.dpto);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(r->idCodFormaPago, c.code);
            EXPECT_EQ(r->descripcion, QString::fromUtf8(c.descripcion));
            EXPECT_EQ(r->habitacion, c.habitacion);
        }
    // Answered from the reading: the cash method made a card meanwhile shows once it is over.
    {
        lectura::LecturasRepetidas lecturas(lectura::kTablasAjustes);
        lecturas.precargaDepartamento(2);
        // Takes away the only cash method of department 2, which has no room method to fall back
        // on either.
        sql(QStringLiteral(
            "UPDATE Formas_Pago SET Tipo = 1 WHERE IdDepartamento = 2 AND IdCodFormaPago = 2;"));
        EXPECT_EQ(FormaPagoPorDefecto(2)->idCodFormaPago, 2);
        EXPECT_EQ(FormaPagoEfectivo(2).value(), 2);
    }
    // The same two calls now find one card after another in the table, so both give 0.
    EXPECT_EQ(FormaPagoPorDefecto(2)->idCodFormaPago, 0);
    EXPECT_EQ(FormaPagoEfectivo(2).value(), 0);
}

// The invitation methods of a department: four, one, none; the kinds and departments around
// them never answer.
TEST_P(PaymentMethodLookups, InvitationCodesAndNames)
{
    // Department 4 gets five methods of kind 3 among others, inserted out of code order so that
    // the sorted answer cannot come from insertion order. Department 5 has a method, but none of
    // kind 3.
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo) VALUES (4, 14, 'Gerencia', 3), (4, 3, '  Casa  ', 3), "
                       "(4, 9, 'Prensa', 3), (4, 7, 'Artistas', 3), (4, 1, 'Efectivo', 0), "
                       "(4, 2, 'Descuento', 4), (4, 5, NULL, 3), (5, 2, 'Tarjeta', 1);"));
    const struct
    {
        int dpto;
        // A fixed-size list in rising code order, where -1 marks a slot without a method.
        data::CodigosInvita codigos;
    } casos[] = {
        { 4, { 3, 5, 7, -1, -1 } }, // the three lowest of five; 9 and 14 are stored nowhere
        { 1, { 6, -1, -1, -1, -1 } }, { 5, { -1, -1, -1, -1, -1 } }, // methods, but no invitation
        { 3, { -1, -1, -1, -1, -1 } }, { 99, { -1, -1, -1, -1, -1 } }, // no methods at all
    };
    for (const bool leidas : { false, true }) {
        // The second round repeats every question inside a reading opened for just these two
        // tables and without a preload, so the answers must not depend on a department having been
        // loaded first.
        std::optional<lectura::LecturasRepetidas> lecturas;
        if (leidas)
            lecturas.emplace(
                QStringList { QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
        for (const auto &c : casos) {
            SCOPED_TRACE(std::to_string(c.dpto) + (leidas ? " repeated readings" : ""));
            auto r = DevuelveCodInvita(c.dpto);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(*r, c.codigos);
        }
        // Here the department comes first and the code second. A code without a row in that
        // department is returned as its own text, so 12 gives "12", and code 6 asked in department
        // 5 gives "6" although department 1 has a name for it. A row whose name is Null gives an
        // empty text instead, not "5".
        const std::vector<ReaderCase> nombres = {
            { "invitation", [] { return asVariant(DevuelveTipoInvitacion(1, 6)); },
                QStringLiteral("Invitación") },
            { "any kind is named", [] { return asVariant(DevuelveTipoInvitacion(1, 2)); },
                QStringLiteral("Visa") },
            { "blanks as stored", [] { return asVariant(DevuelveTipoInvitacion(4, 3)); },
                QStringLiteral("  Casa  ") },
            { "Null name reads empty", [] { return asVariant(DevuelveTipoInvitacion(4, 5)); },
                QString() },
            { "unknown code 12", [] { return asVariant(DevuelveTipoInvitacion(5, 12)); },
                QStringLiteral("12") },
            { "unknown code -1", [] { return asVariant(DevuelveTipoInvitacion(5, -1)); },
                QStringLiteral("-1") },
            { "another department's code", [] { return asVariant(DevuelveTipoInvitacion(5, 6)); },
                QStringLiteral("6") },
        };
        test::checkReaderCases(nombres);
    }
    // Both calls below were answered a moment ago, so their failure can only come from the closed
    // connection. It must not be passed off as "no invitations" or as the code's own text.
    ConexionBD().close();
    EXPECT_FALSE(DevuelveCodInvita(4).ok());
    EXPECT_FALSE(DevuelveTipoInvitacion(4, 3).ok());
}

// Guards against remembering values between calls when no reading is open.
TEST_P(PaymentMethodLookups, ASavedChangeIsSeenByTheNextCall)
{
    // The change is written through another connection, as another terminal would do, so nothing
    // on the test's own connection gets to know of it.
    auto other = secondConnection();
    ASSERT_TRUE(
        other
            ->exec(QStringLiteral(
                "UPDATE Formas_Pago SET Tipo = 3 WHERE IdDepartamento = 1 AND IdCodFormaPago = 2"))
            .ok());
    // Method 2 was seeded with kind 1, so 3 can only come from a fresh query.
    auto tipo = TipoFormaPago(2, 1);
    ASSERT_TRUE(tipo.ok());
    EXPECT_EQ(tipo.value(), 3);
}

// Each of these readers has a successful answer for a missing row (-1, true and code 0). A failed
// read must stay distinguishable from those, so the error has to reach the caller.
TEST_P(PaymentMethodLookups, ReadFailureGoesToTheCaller)
{
    ConexionBD().close();
    EXPECT_FALSE(TipoFormaPago(1, 1).ok());
    EXPECT_FALSE(NoActuFrontFormaPago(1, 1).ok());
    EXPECT_FALSE(FormaPagoPorDefecto(1).ok());
}

// GoogleTest runs TEST_P bodies only through an instantiation; without this line none of the tests
// above would execute.
KUZ_INSTANTIATE_DB_TEST(PaymentMethodLookups);

} // namespace
