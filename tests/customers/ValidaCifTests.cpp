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

// Each row is a code and the answer, with what makes it so.
const CasoCif kCasosCif[] = {
    { "G76543214", true, "sum 26 gives the digit 4" },
    { "G76543215", false, "a wrong digit" },
    { "K7654321D", true, "K takes the letter of 4" },
    { "K76543214", false, "K does not take the digit" },
    { "P3141592J", true, "sum 30 gives 0, the letter J" },
    { "Q3141592J", true, "Q as P" },
    { "S7654321D", true, "S as K" },
    { "X7654321J", true, "X takes the personal letter of 7654321 (remainder 13)" },
    { "X7654321D", false, "X does not take the company letter" },
    { "X7654321", false, "X without its letter" },
    { "k7654321d", true, "lower case reads as capitals" },
    { "x7654321j", true, "lower case X" },
    { "87654321X", false, "a personal tax number" },
    { "97654321D", false, "a digit first takes a digit control" },
    { "97654321", false, "eight characters" },
    { "G7654321", false, "eight characters" },
    { "G765432140", false, "ten characters" },
    { "G76A43214", false, "a letter among the digits" },
    { "G 6543214", false, "a blank among the digits" },
    { "", false, "empty" },
    { "A0000000", false, "control missing" },
    { "A00000000", true, "all zeros give 0" },
    { "B99999997", true, "doubled 9s count 9: sum 63 gives 7" },
    { "B99999999", false, "the 9s' control is 7" },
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
