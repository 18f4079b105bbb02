// The check of a company tax code's control character, and the country lookups.
#include "customers/Paises.h"
#include "customers/ValidaCIF.h"

#include "support/DbFixture.h"
#include "support/Textos.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::customers;
using kuz::test::t;

namespace pruebas_cif {

struct CasoCif
{
    const char *codigo;
    bool valido;
    const char *por;
};

// Each row is a code and the answer, with what makes it so: a person's NIF, a foreigner's NIE
// and a company's CIF, each checked by its own rule.
const CasoCif kCasosCif[] = {
    // DNI: eight digits and the letter of the remainder by 23.
    { "12345678Z", true, "the demo's Ana Torres Vidal: 12345678 leaves 14, Z" },
    { "12345678z", true, "lower case reads as capitals" },
    { "12345678-Z", true, "a hyphen before the letter" },
    { " 12.345.678 Z ", true, "dots and blanks as people write them" },
    { "12345678A", false, "another letter" },
    { "87654321X", true, "87654321 leaves 10, X" },
    { "97654321R", true, "97654321 leaves 1, R" },
    { "97654321D", false, "a digit first takes a personal letter" },
    { "00000000T", true, "zero leaves 0, T" },
    { "1234567L", false, "seven digits" },
    { "123456789", false, "a digit for the letter" },
    { "1234567AZ", false, "a letter among the digits" },
    // NIE: X, Y, Z stand for 0, 1, 2 before the seven digits.
    { "X7654321J", true, "X as 0: 07654321 leaves 13, J" },
    { "x7654321j", true, "lower case X" },
    { "X1234567L", true, "X as 0: L" },
    { "Y1234567X", true, "Y as 1: 11234567 gives X" },
    { "Z1234567R", true, "Z as 2: 21234567 gives R" },
    { "Y1234567L", false, "Y does not take X's letter" },
    { "X7654321D", false, "X does not take the company letter" },
    { "X7654321", false, "X without its letter" },
    { "X76543A1J", false, "a letter among the digits" },
    // CIF: the organisation's letter decides between a control digit and a letter.
    { "B12345674", true, "the demo's company: 1234567 gives 4" },
    { "B12345678", false, "the demo's old code: 8 is not its control" },
    { "B1234567D", false, "B takes the digit only" },
    { "A58818501", true, "A takes the digit (control 1)" },
    { "A5881850A", false, "A takes no letter" },
    { "G76543214", true, "sum 26 gives the digit 4" },
    { "G7654321D", true, "G takes the letter of 4 as well" },
    { "G76543215", false, "a wrong digit" },
    { "G7654321E", false, "a wrong letter" },
    { "K7654321D", true, "K takes the letter of 4" },
    { "K76543214", false, "K does not take the digit" },
    { "P3141592J", true, "sum 30 gives 0, the letter J" },
    { "P31415920", false, "P does not take the digit" },
    { "Q3141592J", true, "Q as P" },
    { "S7654321D", true, "S as K" },
    { "N7654321D", true, "a foreign entity takes the letter" },
    { "W7654321D", true, "a non-resident's establishment takes the letter" },
    { "k7654321d", true, "lower case reads as capitals" },
    { "A00000000", true, "all zeros give 0" },
    { "B99999997", true, "doubled 9s count 9: sum 63 gives 7" },
    { "B99999999", false, "the 9s' control is 7" },
    { "I76543214", false, "I is no organisation's letter" },
    { "O76543214", false, "O is no organisation's letter" },
    // Lengths and characters.
    { "G7654321", false, "eight characters" },
    { "G765432140", false, "ten characters" },
    { "G76A43214", false, "a letter among the digits" },
    { "G 6543214", false, "a blank among the digits leaves eight characters" },
    { "A0000000", false, "control missing" },
    { "", false, "empty" },
};

} // namespace pruebas_cif

using pruebas_cif::CasoCif;
using pruebas_cif::kCasosCif;

TEST(ValidaCif, AnswersEachCodeByItsControl)
{
    for (const CasoCif &c : kCasosCif)
        EXPECT_EQ(ValidaCIF(QString::fromUtf8(c.codigo)), c.valido) << c.codigo << ": " << c.por;
}

class PaisesClientes : public test::DbTest
{
};

// A country's code by its name, "ES" for any name the list lacks; a customer's country by its
// id, "ESPAÑA" when there is none.
TEST_P(PaisesClientes, CodesAndCountriesWithTheirDefaults)
{
    sql(QStringLiteral("INSERT INTO PAISES (NOMBRE, CODISO2) VALUES ('FRANCIA', 'FR'), "
                       "('ESPAÑA', 'ES'), ('PORTUGAL', 'PT');"
                       "INSERT INTO Clientes (Idcliente, Nombre, Pais) VALUES "
                       "(1, 'Uno', 'FRANCIA'), (2, 'Dos', NULL), (3, 'Tres', '');"));
    const std::pair<const char *, const char *> codigos[] = { { "FRANCIA", "FR" },
        { "PORTUGAL", "PT" }, { "ALEMANIA", "ES" }, { "< Sin Asignar >", "ES" }, { "", "ES" } };
    for (const auto &[nombre, codigo] : codigos) {
        auto r = DevuelveCodigoPais(QString::fromUtf8(nombre));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(t(*r), codigo) << nombre;
    }
    const std::pair<int, const char *> paises[]
        = { { 1, "FRANCIA" }, { 2, "ESPAÑA" }, { 3, "ESPAÑA" }, { 99, "ESPAÑA" } };
    for (const auto &[id, pais] : paises) {
        auto r = DevuelvePaisCliente(id);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(t(*r), pais) << id;
    }
}

KUZ_INSTANTIATE_DB_TEST(PaisesClientes);
