/*
 * Checks how a charge is worked out from a table's booked lines: base, discounts, service, tips
 * and total, then the amounts proposed in the payment rows, and finally the change. The tests book
 * lines in TiraAbierta, fill a DesgloseCobro with what would be typed or shown, run the
 * calculation and compare that same object, which carries its state from one call to the next.
 * ActualizaDesglose and CalculaTotal work from the lines, while CalculaTotalDto starts from the
 * base already held in the DesgloseCobro. Table-driven tests that book lines empty TiraAbierta
 * before each case, so one case's lines do not add to the next one's.
 */
#include "charging/CobroFixture.h"
#include "hotel/EnlaceHotel.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"

#include <functional>
#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;

namespace {

class TotalesCobro : public test::CobroTest
{
protected:
    // What the window's activation runs.
    void activa(DesgloseCobro &d, const ContextoVenta &ctx)
    {
        // The lines belong to the department and table of ctx, so a test has to book them under
        // those before calling this. ActualizaDesglose fills base and total first; CalculaTotal
        // then settles the rows and gives row 0 its method.
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        Status st = ActualizaDesglose(d, ctx, lineas);
        // A fatal assertion in a helper leaves the helper, not the test that called it: the caller
        // goes on with d half filled, so later failures there may just follow from this one.
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        st = CalculaTotal(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // Cleared last, so that later calls on the same object count as recomputations and not as
        // the opening of the window.
        d.primeraPasada = false;
    }

public:
    // Each expected row as code and amount ("" for an empty box).
    static void compruebaFilas(
        const DesgloseCobro &d, const std::vector<std::pair<const char *, const char *>> &esperado)
    {
        // Checks just the rows listed in esperado; rows past its end go unchecked, and the list
        // must not be longer than d.filas.
        for (size_t i = 0; i < esperado.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d.filas[i].codigo, QString::fromUtf8(esperado[i].first));
            // The first character decides: "" asks for a box with no amount at all, which is not
            // the same as a box holding zero.
            const char *imp = esperado[i].second;
            if (*imp)
                EXPECT_EQ(d.filas[i].importe, eur(imp));
            else
                EXPECT_FALSE(d.filas[i].importe.has_value());
        }
    }
};

// One booking with what is typed and what must come out. The amounts are text with a decimal
// comma, turned into exact values by eur, so no expectation passes through a double.
struct CasoTotal
{
    std::string nombre;
    // Books the case's lines through the running fixture. It is a function so that the insertion
    // waits until the loop has emptied the table.
    std::function<void(TotalesCobro &)> lineas;
    // The department picks the VAT mode, as the figures show: in 1 the prices include 10 % VAT, in
    // 2 it is added on top (20,00 gives 22,00), and in 3 the total is the booked amount.
    int dpto;
    const char *dto; // typed in the discount box
    const char *tips;
    bool servicio; // tips shown as a service charge
    const char *base; // expected
    const char *total;
    // Sum of the lines that admit no discount, which is kept out of base: 2,00 in the third case.
    const char *dtoPromo;
    const char *tipsFinal;
};

TEST_P(TotalesCobro, BaseDiscountServiceAndTotalByVatMode)
{
    const CasoTotal casos[] = {
        { "con IVA, sin descuento: ni se divide ni se multiplica",
            [](TotalesCobro &t) {
                // 2 × 5,50 + 3,00 = 14,00. With no discount the base stays at the VAT-inclusive
                // 14, so no division and multiplication by 1,1 can lose a cent.
                t.linea(1, 2, "5,50");
                t.linea(1, 1, "3,00");
            },
            1, "0", "0", false, "14", "14,00", "0", "0" },
        { "con IVA, 10 %: el 10 % del total, 1,40, sale del total",
            [](TotalesCobro &t) {
                // With a discount the base does go without VAT: 14,00 / 1,1 = 12,73. The total is
                // 14,00 less 1,40, that is 12,60.
                t.linea(1, 2, "5,50");
                t.linea(1, 1, "3,00");
            },
            1, "10", "0", false, "12,73", "12,60", "0", "0" },
        { "sin IVA, 10 %: la línea que no admite descuento va aparte",
            [](TotalesCobro &t) {
                // The fourth argument marks the line as not open to discount. Total: 20,00 × 0,9 ×
                // 1,1 = 19,80, plus 2,00 × 1,1 = 2,20, gives 22,00.
                t.linea(2, 1, "2,00", true);
                t.linea(2, 1, "20,00");
            },
            2, "10", "0", false, "20", "22,00", "2", "0" },
        { "servicio de 123,45 se queda en 12 y no suma al total",
            [](TotalesCobro &t) { t.linea(2, 1, "123,45"); }, 2, "0", "0", true, "123,45", "135,80",
            "0", "12" },
        { "servicio de 100,00 sin decimales en w: 10",
            [](TotalesCobro &t) { t.linea(2, 1, "100,00"); }, 2, "0", "0", true, "100", "110,00",
            "0", "10" },
        { "propina sumada al total", [](TotalesCobro &t) { t.linea(1, 3, "0,10"); }, 1, "0", "0,20",
            false, "0,3", "0,50", "0", "0,2" },
        { "0,10 + 0,20 sin IVA",
            [](TotalesCobro &t) {
                // In binary floating point 0,10 + 0,20 is not exactly 0,30; the expected base of
                // 0,3 holds the sum to decimal arithmetic.
                t.linea(3, 1, "0,10");
                t.linea(3, 1, "0,20");
            },
            3, "0", "0", false, "0,3", "0,30", "0", "0" },
        // The service ticket's terminals charge what their ticket prints: 68,50 less 6,85.
        { "con IVA y servicio, 10 %: el 10 % del total sale del total, no de la base",
            [](TotalesCobro &t) { t.linea(1, 1, "68,50"); }, 1, "10", "0", true, "62,27", "61,65",
            "0", "5,6" },
        { "el descuento de la mesa manda sobre el tecleado",
            [](TotalesCobro &t) { t.linea(2, 1, "10,00", false, 1, 1, "50"); }, 2, "0", "0", false,
            "10", "5,50", "0", "0" },
    };
    // In the last case the 50 comes from the line and the typed box holds 0: 10,00 × 0,5 × 1,1 =
    // 5,50.
    for (const CasoTotal &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        c.lineas(*this);
        ContextoVenta ctx = contexto(c.dpto);
        ctx.servicioHestrava = c.servicio;
        DesgloseCobro d;
        d.dto = eur(c.dto);
        d.tips = eur(c.tips);
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        const Status st = ActualizaDesglose(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.base, eur(c.base));
        EXPECT_EQ(d.total, eur(c.total));
        EXPECT_EQ(d.dtoPromo, eur(c.dtoPromo));
        EXPECT_EQ(d.tips, eur(c.tipsFinal));
        // An empty row 0 takes the total; the activation then gives it the cash method.
        EXPECT_EQ(d.filas[0].importe, eur(c.total));
        EXPECT_TRUE(d.filas[0].codigo.isEmpty());
        if (c.servicio)
            continue; // the rows' own recomputation adds the tips to the total
        // The second function must reach the same total as the first. If they differed by a cent,
        // the difference would be proposed in row 1, which is why that row is checked to be empty.
        ASSERT_TRUE(CalculaTotal(d, ctx, lineas).ok());
        EXPECT_EQ(d.total, eur(c.total));
        EXPECT_EQ(d.filas[0].importe, eur(c.total));
        EXPECT_EQ(d.filas[0].codigo, QStringLiteral("1"));
        EXPECT_EQ(d.filas[0].descripcion, QStringLiteral("Efectivo"));
        EXPECT_FALSE(d.filas[1].importe.has_value());
    }
}

TEST_P(TotalesCobro, InvitationRowLowersTheBaseBeforeTheTotal)
{
    linea(2, 1, "50,00");
    const ContextoVenta ctx = contexto(2);
    DesgloseCobro d;
    // The row is filled before the call because its amount lowers the base. It is VAT-inclusive in
    // a department that adds VAT, hence the division by 1,10: 50,00 − 10,00 = 40,00, and with VAT
    // 44,00.
    d.filas[0] = test::fila("4", "11,00");
    LineasMesa lineas(db(), 2, ctx.mesa);
    ASSERT_TRUE(ActualizaDesglose(d, ctx, lineas).ok());
    // 50,00 less 11,00 / 1,10, then VAT: 44,00; the rest goes to a new row of the same method.
    EXPECT_EQ(d.total, eur("44,00"));
    EXPECT_EQ(d.filas[0].importe, eur("11,00"));
    EXPECT_EQ(d.filas[1].importe, eur("33,00"));
    EXPECT_EQ(d.filas[1].codigo, QStringLiteral("4"));
}

TEST_P(TotalesCobro, WithoutLinesOnlyThePromotionIsReset)
{
    const ContextoVenta ctx = contexto(1);
    DesgloseCobro d;
    // Non-zero starting values tell a field left alone from one set to zero.
    d.dtoPromo = eur("3");
    d.base = eur("7");
    d.total = eur("7,70");
    LineasMesa lineas(db(), 1, ctx.mesa);
    ASSERT_TRUE(ActualizaDesglose(d, ctx, lineas).ok());
    EXPECT_TRUE(d.dtoPromo.isZero());
    EXPECT_EQ(d.base, eur("7"));
    EXPECT_EQ(d.total, eur("7,70"));
    EXPECT_FALSE(d.filas[0].importe.has_value());
}

TEST_P(TotalesCobro, RepricedLinesGiveBaseTotalAndRowZeroOnly)
{
    // Both lines enter the base, the one without discount too: (11,00 + 5,50) / 1,1 = 15.
    // ActualizaDesglose would set the second one apart.
    linea(1, 1, "11,00");
    linea(1, 1, "5,50", true); // every line counts here
    const ContextoVenta ctx = contexto(1);
    DesgloseCobro d;
    d.dto = eur("10");
    d.tips = eur("1");
    // This row must survive as it is: RecalculaTotalesCobro writes the whole total in row 0 and
    // does not share it out, so the rows add up to 18,85 against a total of 15,85.
    d.filas[1] = test::fila("2", "3,00");
    LineasMesa lineas(db(), 1, ctx.mesa);
    ASSERT_TRUE(RecalculaTotalesCobro(d, ctx, lineas).ok());
    EXPECT_EQ(d.base, eur("15"));
    // 15 × 0,9 × 1,1 + 1
    EXPECT_EQ(d.total, eur("15,85"));
    EXPECT_EQ(d.filas[0].importe, eur("15,85"));
    EXPECT_EQ(d.filas[1].importe, eur("3,00"));
}

struct CasoFilas
{
    std::string nombre;
    int dpto;
    const char *linea;
    const char *dto;
    const char *tips;
    std::vector<charging::FilaCobro> filas;
    // Index of the row being edited, from 0. A zero typed there is taken as a row to fill with
    // what is missing.
    int actual;
    // Expected rows: code and amount ("" for an empty box); tips row or -1.
    std::vector<std::pair<const char *, const char *>> esperado;
    // Row expected to carry the tips mark; it gets it when the amount missing is exactly the tips,
    // as with 30,00 paid of 30,00 + 20.
    int filaTips;
};

TEST_P(TotalesCobro, RowsAreProposedToCoverTheTotal)
{
    using test::fila;
    // A missing amount goes to a row with the method of the row before it: in the sixth case 50 −
    // 30 = 20 opens row 3 under "1", although "2" was there. An excess depends on the discount:
    // without one the next row shows it as a negative, while with 5 % (52,63 × 0,95 = 50,00) the
    // paying row itself comes down.
    const CasoFilas casos[] = {
        { "30 + 0 sobre 50: la fila 1 abre con 20 y el método de la 0", 3, "50,00", "0", "0",
            { fila("2", "30,00"), fila("", "0") }, 1,
            { { "2", "30,00" }, { "2", "20,00" }, { "", "" } }, -1 },
        { "lo que falta es la propina: la fila nueva la lleva", 3, "30,00", "0", "20",
            { fila("1", "30,00"), fila("", "") }, 1,
            { { "1", "30,00" }, { "1", "20,00" }, { "", "" } }, 1 },
        { "60 sobre 50 sin descuento: la fila 1 muestra -10", 3, "50,00", "0", "0",
            { fila("1", "60,00") }, 0, { { "1", "60,00" }, { "", "-10,00" }, { "", "" } }, -1 },
        { "60 sobre 50 con 5 %: la fila 0 baja a 50", 3, "52,63", "5", "0", { fila("1", "60,00") },
            0, { { "1", "50,00" }, { "", "" }, { "", "" } }, -1 },
        { "9999999 en la fila 0 es el total con el método por defecto", 3, "50,00", "0", "0",
            { fila("2", "9999999"), fila("2", "5,00") }, 0,
            { { "1", "50,00" }, { "2", "" }, { "", "" } }, -1 },
        { "0 tecleado en la fila 3 la vuelve a abrir con lo que falta", 3, "50,00", "0", "0",
            { fila("1", "10,00"), fila("2", "10,00"), fila("1", "10,00"), fila("2", "0") }, 3,
            { { "1", "10,00" }, { "2", "10,00" }, { "1", "10,00" }, { "1", "20,00" }, { "", "" } },
            -1 },
        { "sobra en la quinta fila: no hay sexta, nada se escribe", 3, "50,00", "0", "0",
            { fila("1", "10,00"), fila("1", "10,00"), fila("1", "10,00"), fila("1", "10,00"),
                fila("1", "20,00") },
            4,
            { { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" },
                { "1", "20,00" } },
            -1 },
        { "un método que el departamento no tiene no cuenta", 3, "50,00", "0", "0",
            { fila("9", "20,00"), fila("1", "20,00") }, 1,
            { { "9", "20,00" }, { "1", "20,00" }, { "1", "30,00" } }, -1 },
    };
    for (const CasoFilas &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(c.dpto, 1, c.linea);
        const ContextoVenta ctx = contexto(c.dpto);
        DesgloseCobro d;
        d.dto = eur(c.dto);
        d.tips = eur(c.tips);
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        d.actual = c.actual;
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        // Called without ActualizaDesglose and with d.base unset, so the total has to come from
        // the lines.
        const Status st = CalculaTotal(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        compruebaFilas(d, c.esperado);
        // Goes over all the rows, not just the listed ones; with filaTips at -1 no index matches
        // and no row may carry the mark.
        for (int i = 0; i < kFilasCobro; ++i)
            EXPECT_EQ(d.filas[size_t(i)].tips, i == c.filaTips) << i;
    }
}

TEST_P(TotalesCobro, DepartmentWithoutMethodsGivesCodeZero)
{
    linea(5, 1, "10,00");
    const ContextoVenta ctx = contexto(5);
    DesgloseCobro d;
    activa(d, ctx);
    // With no method to offer, the row still takes the total, under code "0" and without a
    // description.
    EXPECT_EQ(d.filas[0].codigo, QStringLiteral("0"));
    EXPECT_TRUE(d.filas[0].descripcion.isEmpty());
    EXPECT_EQ(d.filas[0].importe, eur("10,00"));
}

TEST_P(TotalesCobro, ALineBookedByAnotherTerminalCountsAtTheNextRecomputation)
{
    linea(1, 1, "10,00");
    const ContextoVenta ctx = contexto(1);
    DesgloseCobro d;
    activa(d, ctx);
    ASSERT_EQ(d.total, eur("10,00"));
    // The line is inserted through a separate connection, as another terminal would. Its
    // department 1 and table '10' must be those of ctx, or it would not reach the total.
    auto otro = secondConnection();
    ASSERT_TRUE(
        otro->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                  "Secuencia, Unidades, Importe) VALUES (1, '10', 2, 1, ?)"),
                { eur("2,50").toVariant() })
            .ok());
    LineasMesa lineas(db(), 1, ctx.mesa);
    ASSERT_TRUE(ActualizaDesglose(d, ctx, lineas).ok());
    EXPECT_EQ(d.total, eur("12,50"));
    // Row 0 kept the old amount; the rest is proposed in row 1.
    EXPECT_EQ(d.filas[0].importe, eur("10,00"));
    EXPECT_EQ(d.filas[1].importe, eur("2,50"));
}

// Food 20,00 (product 1) and drink 10,00 (product 2) as booked.
struct CasoDto
{
    std::string nombre;
    int dpto;
    const char *comida; // lComida
    const char *bebida; // lBebida
    const char *dto;
    // On a first pass this is overwritten by clubLinea (7 becomes 2); on later passes it stays,
    // unless a whole share replaces it.
    const char *clubAntes; // cDtoClub before; the first pass takes the first line's instead
    const char *baseAntes; // what cBase shows before
    bool primera; // lCarga
    const char *clubLinea; // DtoClub stored on the lines
    const char *tips;
    const char *club; // expected
    const char *base;
    const char *total;
};

TEST_P(TotalesCobro, TheWholeFoodOrDrinkShareAsTheClubDiscount)
{
    // Product 1 counts as food and product 2 as drink, which is what lets the shares of 20,00 and
    // 10,00 be told apart.
    producto(1, 0);
    producto(2, 1);
    // Below 1 or above it lComida and lBebida give no share; a 1 makes that share the club
    // discount. With 10 % and VAT included the share is 20 / 1,1 × 0,9 = 16,36, and the percentage
    // is not taken off the base again: (27,27 − 16,36) × 1,1 = 12,00. With lComida 10 the
    // percentage goes first: (30 × 0,9 − 5) × 1,1 = 24,20.
    const CasoDto casos[] = {
        { "lComida 1 sin IVA, sin %: (30 - 20) x 1,1 + propina", 2, "1", "0", "0", "0", "0", true,
            "0", "1,50", "20", "30", "12,50" },
        { "lBebida 1: la parte de bebida", 2, "0", "1", "0", "0", "0", true, "0", "1,50", "10",
            "30", "23,50" },
        { "lComida 1 y lBebida 1: manda la comida", 2, "1", "1", "0", "0", "0", true, "0", "0",
            "20", "30", "11,00" },
        { "lComida 10 con 10 %: el club se queda y se quita tras el porcentaje", 2, "10", "0", "10",
            "5", "30", false, "0", "0", "5", "30", "24,20" },
        { "sin partes, 10 %: se quita el porcentaje de la base", 2, "0", "0", "10", "0", "30",
            false, "0", "0", "0", "30", "29,70" },
        { "con IVA y 10 %: la base sin IVA a céntimos, el total con él", 1, "1", "0", "10", "0",
            "0", true, "0", "0", "16,36", "27,27", "12,00" },
        { "con IVA sin %: la base tal cual se apuntó", 1, "1", "0", "0", "0", "0", true, "0", "0",
            "18,18", "30", "11,82" },
        { "exento: el total es lo que queda", 3, "1", "0", "0", "0", "0", true, "0", "0", "20",
            "30", "10,00" },
        { "primera pasada: el club de la primera línea, la base sumada a lo que mostraba", 2, "0",
            "0", "0", "7", "5", true, "2", "0", "2", "35", "36,30" },
        { "sin primera pasada la base no se toca", 2, "0", "0", "0", "0", "12", false, "2", "0",
            "0", "12", "13,20" },
    };
    for (const CasoDto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(c.dpto, 1, "20,00", false, 1, 1);
        linea(c.dpto, 1, "10,00", false, 1, 2);
        // Sets the club discount on both lines after booking them; the first pass reads it from
        // there.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET DtoClub = ?"),
                            { eur(c.clubLinea).toVariant() })
                        .ok());
        const ContextoVenta ctx = contexto(c.dpto);
        DesgloseCobro d;
        d.pctComida = eur(c.comida);
        d.pctBebida = eur(c.bebida);
        d.dto = eur(c.dto);
        d.dtoClub = eur(c.clubAntes);
        d.base = eur(c.baseAntes);
        // Decides whether the lines are added to the base: 5 shown plus 30 booked gives 35 on a
        // first pass, while 12 stays 12 on a later one.
        d.primeraPasada = c.primera;
        d.tips = eur(c.tips);
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        const Status st = ActualizaDesgloseDto(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.dtoClub, eur(c.club));
        EXPECT_EQ(d.base, eur(c.base));
        EXPECT_EQ(d.total, eur(c.total));
        // The empty first row takes the total under the default method; no other row moves.
        EXPECT_EQ(d.filas[0].importe, eur(c.total));
        EXPECT_EQ(d.filas[0].codigo, QStringLiteral("1"));
        EXPECT_EQ(d.filas[0].descripcion, QStringLiteral("Efectivo"));
        EXPECT_TRUE(d.filas[0].abierta);
        EXPECT_FALSE(d.filas[1].importe.has_value());
    }
}

TEST_P(TotalesCobro, TheDiscountVariantWithoutLinesChangesNothing)
{
    const ContextoVenta ctx = contexto(2);
    DesgloseCobro d;
    // A food share is asked for, yet without lines there is nothing to take it from, so the
    // earlier club discount of 4 must stay.
    d.pctComida = eur("1");
    d.dtoClub = eur("4");
    d.base = eur("9");
    d.total = eur("5,50");
    LineasMesa lineas(db(), 2, ctx.mesa);
    ASSERT_TRUE(ActualizaDesgloseDto(d, ctx, lineas).ok());
    EXPECT_EQ(d.dtoClub, eur("4"));
    EXPECT_EQ(d.base, eur("9"));
    EXPECT_EQ(d.total, eur("5,50"));
    EXPECT_FALSE(d.filas[0].importe.has_value());
}

struct CasoFilasDto
{
    std::string nombre;
    const char *moneda;
    const char *base; // department 3, no VAT
    const char *dto;
    const char *club;
    const char *comida;
    const char *tips;
    std::vector<charging::FilaCobro> filas;
    const char *total;
    // Expected rows: code and amount ("" for an empty box); tips row or -1; whole-unit row or -1.
    std::vector<std::pair<const char *, const char *>> esperado;
    int filaTips;
    // Row whose amount is written in whole units and marked as such, which happens here just for
    // PTA.
    int filaEnteros;
};

TEST_P(TotalesCobro, TheDiscountVariantProposesTheRowsItsOwnWay)
{
    using test::fila;
    // Takes the row by value and returns the copy with the tips mark set.
    auto conTips = [](charging::FilaCobro f) {
        f.tips = true;
        return f;
    };
    // Five rows in use leave no new one for the remainder, so it replaces the last row's amount:
    // 1300,40 − 4 × 10,00 = 1260,40.
    const auto cinco = [](const char *ultima) {
        return std::vector<charging::FilaCobro> { fila("1", "10,00"), fila("1", "10,00"),
            fila("1", "10,00"), fila("1", "10,00"), fila("2", ultima) };
    };
    // Unlike CalculaTotal, a new row gets neither a method nor the tips mark. The percentage is
    // skipped when lComida is 1: 60 − 20 = 40. The invitation comes off whole, as department 3 has
    // no VAT: 50 − 11 = 39, leaving 28 for the next row.
    const CasoFilasDto casos[] = {
        { "lo que falta es la propina: la fila nueva sin método ni marca", "EUR", "30", "0", "0",
            "0", "20", { fila("1", "30,00"), fila("", "") }, "50,00",
            { { "1", "30,00" }, { "", "20,00" }, { "", "" } }, -1, -1 },
        { "el club con lComida 1 no lleva porcentaje", "EUR", "60", "10", "20", "1", "0",
            { fila("1", "30,00") }, "40,00", { { "1", "30,00" }, { "", "10,00" } }, -1, -1 },
        { "sobra con club y sin %: la fila siguiente muestra el exceso", "EUR", "55", "0", "5", "0",
            "0", { fila("1", "60,00") }, "50,00",
            { { "1", "60,00" }, { "", "-10,00" }, { "", "" } }, -1, -1 },
        { "sobra con 5 %: baja también la fila de la propina", "EUR", "52,63", "5", "0", "0", "0",
            { conTips(fila("1", "60,00")) }, "50,00", { { "1", "50,00" }, { "", "" } }, 0, -1 },
        { "PTA con las cinco filas usadas: la resta en unidades enteras", "PTA", "1300,40", "0",
            "0", "0", "0", cinco("10,00"), "1300,40",
            { { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" },
                { "2", "1260" } },
            -1, 4 },
        { "EUR con las cinco filas usadas: a céntimos", "EUR", "1300,40", "0", "0", "0", "0",
            cinco("10,00"), "1300,40",
            { { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" },
                { "2", "1260,40" } },
            -1, -1 },
        { "otra moneda: la resta no se escribe", "USD", "1300,40", "0", "0", "0", "0",
            cinco("10,00"), "1300,40",
            { { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" }, { "1", "10,00" },
                { "2", "10,00" } },
            -1, -1 },
        { "una invitación baja la base", "EUR", "50", "0", "0", "0", "0",
            { fila("4", "11,00"), fila("", "") }, "39,00", { { "4", "11,00" }, { "", "28,00" } },
            -1, -1 },
    };
    for (const CasoFilasDto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // No lines are booked: CalculaTotalDto takes none and starts from the base set below.
        ContextoVenta ctx = contexto(3);
        ctx.moneda = QString::fromLatin1(c.moneda);
        DesgloseCobro d;
        d.base = eur(c.base);
        d.dto = eur(c.dto);
        d.dtoClub = eur(c.club);
        d.pctComida = eur(c.comida);
        d.tips = eur(c.tips);
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        const Status st = CalculaTotalDto(d, ctx);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.total, eur(c.total));
        compruebaFilas(d, c.esperado);
        for (int i = 0; i < kFilasCobro; ++i) {
            EXPECT_EQ(d.filas[size_t(i)].tips, i == c.filaTips) << i;
            EXPECT_EQ(d.filas[size_t(i)].enteros, i == c.filaEnteros) << i;
        }
    }
}

// A hotel link that diverts the methods the test names.
class HotelDesvio : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    Result<bool> CompruebaDesvioPMS(int, int codigo) override { return codigo == desviado; }
    // Gives a non-zero server for the diverted method and 0 for the others; the test expects
    // desvioServer to follow that.
    Result<int> CompruebaDesvioServerPMS(int, int codigo) override
    {
        return codigo == desviado ? servidor : 0;
    }
    // Starts at 1, the method an empty first row receives by default, so the first calculation
    // diverts.
    int desviado = 1;
    int servidor = 2;
};

TEST_P(TotalesCobro, TheDefaultMethodOfAnEmptyFirstRowSetsTheDiversion)
{
    sql(QStringLiteral("INSERT INTO Configuracion (cFrontInput, cFrontOutput, "
                       "TiempoActualizaMesas, ActivaConexionFrontSQL) VALUES ('/front/entrada', "
                       "'/front/salida', 30, 0);"));
    // The test keeps its own pointer to the installed link, so changing desviado later changes the
    // answers of the link in use.
    auto hotel = std::make_shared<HotelDesvio>();
    // Before the :: the name hotel finds the namespace, despite the local variable of the same
    // name; the argument is the variable.
    hotel::InstalaEnlaceHotel(hotel);
    linea(2, 1, "10,00");
    const ContextoVenta ctx = contexto(2);
    LineasMesa lineas(db(), 2, ctx.mesa);
    // Has to follow the insertion above, since cFrontInput is expected to hold that row's path.
    ASSERT_TRUE(CargaConfiguracion().ok());
    // The charging window's routes, which hold the diversion; the terminal's stay its own.
    RutasHotelDelCierre cobro;
    const RutasHotel &rutas = cobro.rutas();

    DesgloseCobro d;
    ASSERT_TRUE(ActualizaDesgloseDto(d, ctx, lineas).ok());
    EXPECT_EQ(d.filas[0].codigo, QStringLiteral("1"));
    EXPECT_TRUE(rutas.desvioPMS);
    EXPECT_TRUE(rutas.desvioServer);
    EXPECT_FALSE(DesvioPMS || terminal::DesvioServerPMS);

    // The diversion had pointed the front-office paths elsewhere; a method that does not divert
    // puts the configuration row's back.
    cobro.rutas().frontInput = QStringLiteral("/otro/hotel");
    hotel->desviado = 0;
    // A fresh object has an empty first row, which is what makes the calculation choose the
    // default method and look at the diversion again.
    DesgloseCobro otra;
    ASSERT_TRUE(ActualizaDesgloseDto(otra, ctx, lineas).ok());
    EXPECT_FALSE(rutas.desvioPMS);
    EXPECT_FALSE(rutas.desvioServer);
    EXPECT_EQ(rutas.frontInput, QStringLiteral("/front/entrada"));
    EXPECT_EQ(cFrontInput, QStringLiteral("/front/entrada"));

    // A first row with an amount proposes the rows instead and leaves the diversion alone.
    hotel->desviado = 1;
    // Without this the 10,00 would be added to the base a second time. As it is, the total stays
    // 11,00 and row 1 gets 11,00 − 4,00 = 7,00.
    otra.primeraPasada = false;
    otra.filas[0] = test::fila("1", "4,00");
    ASSERT_TRUE(ActualizaDesgloseDto(otra, ctx, lineas).ok());
    EXPECT_FALSE(rutas.desvioPMS);
    EXPECT_EQ(otra.filas[1].importe, eur("7,00"));

    // The link is installed globally, so it is removed to keep later tests from using this one.
    hotel::InstalaEnlaceHotel(nullptr);
}

struct CasoCambio
{
    const char *recibido;
    const char *cambioPrevio;
    std::vector<charging::FilaCobro> filas;
    const char *cambio;
};

// Only the cash rows (method 1) with an amount above 0 count: the card row gives no change.
TEST_P(TotalesCobro, ReceivedLessTheCashRows)
{
    using test::fila;
    // In the third case 100 − 30 = 70: the row of 20,00 has no method and the card row is
    // negative, so neither counts.
    const CasoCambio casos[] = {
        { "50", "0", { fila("1", "30,00"), fila("2", "20,00") }, "20" },
        { "40", "0", { fila("1", "30,00"), fila("2", "20,00") }, "10" },
        { "100", "0", { fila("1", "30,00"), fila("", "20,00"), fila("2", "-5,00") }, "70" },
        { "0", "7", { fila("1", "30,00") }, "7" }, // nothing received: the change stays
    };
    for (const CasoCambio &c : casos) {
        SCOPED_TRACE(c.recibido);
        DesgloseCobro d;
        d.recibido = *Importe::fromText(c.recibido);
        // A previous change is set in every case, so the last one can show that with nothing
        // received the 7 is kept and not recomputed as 0 − 30.
        d.cambio = *Importe::fromText(c.cambioPrevio);
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        ASSERT_TRUE(CalculaCambio(d, 1).ok());
        EXPECT_EQ(d.cambio, *Importe::fromText(c.cambio));
    }
}

} // namespace

// The TEST_P bodies above are just patterns; they run once the suite is instantiated with its
// parameters.
KUZ_INSTANTIATE_DB_TEST(TotalesCobro);
