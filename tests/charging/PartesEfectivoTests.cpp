// The food, drink and other parts of the one-touch cash charge: the nine members over the staged
// lines with no discount and every line counted, refusing a discount or not; each line's part is
// rounded to cents before the sum.
#include "charging/CobroFixture.h"
#include "charging/DesgloseCobro.h"
#include "charging/cierre/LineasStaged.h"
#include "support/Importes.h"

#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::charging;
using platform::Importe;

namespace partes_efectivo_tests {

// One staged line: units, unit price, product type (-1: no catalogue row) and its percentages.
struct Linea
{
    double unidades;
    const char *importe;
    int tipo;
    // Percentages of a mixed line, read for type 2; the other types send the whole line to one
    // part or to none.
    double porComida = 0, porBebida = 0, porOtros = 0;
    bool noAplicaDto = false;
    const char *coste = "0";
    // A free-price line is costed at its own sale amount, not at coste.
    bool libre = false;
};

// Builds the line in memory, so these cases need neither Tira nor the product catalogue.
data::LineaStaged staged(const Linea &l)
{
    data::LineaStaged s;
    LineaCobro &c = s.cobro;
    c.unidades = l.unidades;
    c.importe = test::eur(l.importe);
    c.noAplicaDto = l.noAplicaDto;
    // A negative type leaves the type and percentages at their defaults, which is how a line
    // without a catalogue row reaches the members. Cost and free price are still set, to check
    // that such a line adds nothing even then.
    if (l.tipo >= 0) {
        c.tipo = l.tipo;
        c.porComida = l.porComida;
        c.porBebida = l.porBebida;
        c.porOtros = l.porOtros;
    }
    c.precioCoste = test::eur(l.coste);
    c.precioLibre = l.libre;
    return s;
}

using Miembro = Result<Importe> (*)(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);

// One member over one table of lines. The department decides the VAT: 9 has no row, so prices are
// taken as they are.
struct Caso
{
    std::string nombre;
    int dpto;
    std::vector<Linea> lineas;
    Miembro miembro;
    const char *esperado;
};

class PartesEfectivo : public test::CobroTest
{
protected:
    void SetUp() override
    {
        test::CobroTest::SetUp();
        // Prices without VAT at a figure of exactly 1: not above 1, so VAT is added.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) "
                           "VALUES (6, 'Uno', 100, 0);"));
    }
    // Runs the member over freshly built lines and a panel without discount. todas sets
    // partesTodasLasLineas, the switch that counts lines refusing a discount.
    Importe parte(const Caso &c, bool todas)
    {
        std::vector<data::LineaStaged> lineas;
        for (const Linea &l : c.lineas)
            lineas.push_back(staged(l));
        charging::LineasLeidas fuente(lineas);
        DesgloseCobro d;
        d.partesTodasLasLineas = todas;
        auto r = c.miembro(d, contexto(c.dpto), fuente);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // A failed result becomes Importe::max(), which matches no expected figure, instead of
        // being dereferenced.
        return r.valueOr(Importe::max());
    }
};

// Runs every case with the switch on. Rounding line by line is visible in the sums: three lines of
// 1,00 at 33,33 % give 3 × 0,33 = 0,99, where rounding at the end would give 1,00.
TEST_P(PartesEfectivo, EveryLineCountsWithItsShareRoundedBeforeTheSum)
{
    const Linea comida11 { 1, "11,00", 0 };
    // Halves round away from zero: 0,125 becomes 0,13 and -0,125 becomes -0,13. So both halves of
    // 0,05 become 0,03, and the parts may add up to more than the line. With a factor of exactly 1
    // the base stays at 11,00 and the total is 11,00 + 11,00 = 22,00. At a free price, 2 × 4,00
    // gives a cost of 8,00 and the cost price of 1,50 is ignored.
    const Caso casos[] = {
        { "sin líneas: base", 1, {}, BaseComidaMesa, "0" },
        { "sin líneas: total", 1, {}, TotalOtrosMesa, "0" },
        { "sin líneas: coste", 1, {}, CosteBebidaMesa, "0" },
        { "sin producto en el catálogo: nada", 3, { { 1, "9,00", -1 } }, TotalComidaMesa, "0" },
        { "sin producto: nada al coste", 3, { { 1, "9,00", -1, 0, 0, 0, false, "0", true } },
            CosteComidaMesa, "0" },
        { "tipo 1: toda la línea a bebida", 3, { { 2, "1,50", 1 } }, BaseBebidaMesa, "3,00" },
        { "tipo 3: toda la línea a otros", 3, { { 2, "1,50", 3 } }, TotalOtrosMesa, "3,00" },
        { "tipo 0: nada a otros", 3, { { 2, "1,50", 0 } }, BaseOtrosMesa, "0" },
        { "tipo 7: nada en ninguna", 3, { { 2, "1,50", 7 } }, BaseComidaMesa, "0" },
        { "mixto 50/50: 0,05 da 0,03 de comida", 3, { { 1, "0,05", 2, 50, 50, 0 } }, BaseComidaMesa,
            "0,03" },
        { "mixto 50/50: y 0,03 de bebida", 3, { { 1, "0,05", 2, 50, 50, 0 } }, TotalBebidaMesa,
            "0,03" },
        { "tres líneas de 1,00 al 33,33: 0,99, no 1,00", 3,
            { { 1, "1,00", 2, 33.33 }, { 1, "1,00", 2, 33.33 }, { 1, "1,00", 2, 33.33 } },
            BaseComidaMesa, "0,99" },
        { "una mitad se redondea hacia arriba", 3, { { 1, "0,125", 0 } }, BaseComidaMesa, "0,13" },
        { "y una mitad negativa hacia abajo", 3, { { -1, "0,125", 0 } }, BaseComidaMesa, "-0,13" },
        { "las líneas negativas restan", 3, { { 3, "2,00", 0 }, { 1, "-2,50", 0 } },
            TotalComidaMesa, "3,50" },
        { "la que no admite descuento cuenta", 1, { { 1, "11,00", 0, 0, 0, 0, true } },
            BaseComidaMesa, "10,00" },
        { "y su bebida", 2, { { 1, "4,00", 1, 0, 0, 0, true } }, BaseBebidaMesa, "4,00" },
        { "IVA incluido 10 %: base", 1, { comida11 }, BaseComidaMesa, "10,00" },
        { "IVA incluido 10 %: total", 1, { comida11 }, TotalComidaMesa, "11,00" },
        { "sin IVA 10 %: base", 2, { comida11 }, BaseComidaMesa, "11,00" },
        { "sin IVA 10 %: total", 2, { comida11 }, TotalComidaMesa, "12,10" },
        { "sin departamento: base", 9, { comida11 }, BaseComidaMesa, "11,00" },
        { "sin departamento: total", 9, { comida11 }, TotalComidaMesa, "11,00" },
        { "factor 1 exacto: base sin tocar", 6, { comida11 }, BaseComidaMesa, "11,00" },
        { "factor 1 exacto: el total lo dobla", 6, { comida11 }, TotalComidaMesa, "22,00" },
        { "precio 0: nada en la base", 2, { { 2, "0", 0, 0, 0, 0, false, "1,50" } }, BaseComidaMesa,
            "0" },
        { "precio 0: su coste × unidades", 2, { { 2, "0", 0, 0, 0, 0, false, "1,50" } },
            CosteComidaMesa, "3,00" },
        { "precio libre: su venta al coste", 2, { { 2, "4,00", 3, 0, 0, 0, false, "1,50", true } },
            CosteOtrosMesa, "8,00" },
        { "sin precio de coste: 0", 2, { { 2, "4,00", 3 } }, CosteOtrosMesa, "0" },
        { "el coste no mira el IVA (con)", 1, { { 2, "4,00", 0, 0, 0, 0, false, "1,25" } },
            CosteComidaMesa, "2,50" },
        { "el coste no mira el IVA (sin)", 4, { { 2, "4,00", 0, 0, 0, 0, false, "1,25" } },
            CosteComidaMesa, "2,50" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(parte(c, true), eur(c.esperado));
    }
}

// The switch only brings in the lines that refuse a discount: the charging window's parts still
// leave them out of the food and drink bases, and every other valuation is the same either way.
TEST_P(PartesEfectivo, TheSwitchOnlyBringsInTheLinesThatRefuseADiscount)
{
    // Department 1 includes 10 % VAT, so the nets are 10,00 food, 5,00 drink and 2,00 other, all
    // refusing a discount, plus 6,00 split 60/40 that accepts one. The food base is 10,00 + 3,60 =
    // 13,60 with every line and 3,60 without the refusing one; drink goes from 7,40 to 2,40.
    const std::vector<Linea> mesa = {
        { 1, "11,00", 0, 0, 0, 0, true },
        { 1, "5,50", 1, 0, 0, 0, true },
        { 1, "2,20", 3, 0, 0, 0, true },
        { 2, "3,30", 2, 60, 40, 0 },
    };
    // The same member with the switch on (todas) and off (ventana).
    struct Fila
    {
        const char *nombre;
        Miembro miembro;
        const char *todas;
        const char *ventana;
    };
    // The base of other stays at 2,00 although its line refuses a discount: the exclusion touches
    // the food and drink bases alone. The food total is 11,00 + 3,96 = 14,96 either way.
    const Fila filas[] = {
        { "base comida", BaseComidaMesa, "13,60", "3,60" },
        { "base bebida", BaseBebidaMesa, "7,40", "2,40" },
        { "base otros", BaseOtrosMesa, "2,00", "2,00" },
        { "total comida", TotalComidaMesa, "14,96", "14,96" },
        { "coste bebida", CosteBebidaMesa, "0", "0" },
    };
    for (const Fila &f : filas) {
        SCOPED_TRACE(f.nombre);
        // The expected text stays empty because parte does not read it; the two figures are
        // compared below.
        const Caso c { f.nombre, 1, mesa, f.miembro, "" };
        EXPECT_EQ(parte(c, true), eur(f.todas));
        EXPECT_EQ(parte(c, false), eur(f.ventana));
    }
}

// Without this line the TEST_P cases above would be defined but have no parameters to run with.
KUZ_INSTANTIATE_DB_TEST(PartesEfectivo);

} // namespace partes_efectivo_tests
