#include "charging/CobroFixture.h"
#include "terminal/Globals.h"

#include <functional>
#include <string>

using namespace kuz;
using namespace kuz::charging;
using platform::Importe;

namespace {

class TotalesCobro : public test::CobroTest
{
protected:
    // What the window's activation runs.
    void activa(DesgloseCobro &d, const ContextoVenta &ctx)
    {
        LineasMesa lineas(db(), ctx.departamento, ctx.mesa);
        Status st = ActualizaDesglose(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        st = CalculaTotal(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        d.primeraPasada = false;
    }
};

struct CasoTotal
{
    std::string nombre;
    std::function<void(TotalesCobro &)> lineas;
    int dpto;
    const char *dto; // typed in the discount box
    const char *tips;
    bool servicio; // tips shown as a service charge
    const char *base; // expected
    const char *total;
    const char *dtoPromo;
    const char *tipsFinal;
};

TEST_P(TotalesCobro, BaseDiscountServiceAndTotalByVatMode)
{
    const CasoTotal casos[] = {
        { "con IVA, sin descuento: ni se divide ni se multiplica",
            [](TotalesCobro &t) {
                t.linea(1, 2, "5,50");
                t.linea(1, 1, "3,00");
            },
            1, "0", "0", false, "14", "14,00", "0", "0" },
        { "con IVA, 10 %: neto a céntimos línea a línea",
            [](TotalesCobro &t) {
                t.linea(1, 2, "5,50");
                t.linea(1, 1, "3,00");
            },
            1, "10", "0", false, "12,73", "12,61", "0", "0" },
        { "sin IVA, 10 %: la línea que no admite descuento va aparte",
            [](TotalesCobro &t) {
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
                t.linea(3, 1, "0,10");
                t.linea(3, 1, "0,20");
            },
            3, "0", "0", false, "0,3", "0,30", "0", "0" },
        { "el descuento de la mesa manda sobre el tecleado",
            [](TotalesCobro &t) { t.linea(2, 1, "10,00", false, 1, 1, "50"); }, 2, "0", "0", false,
            "10", "5,50", "0", "0" },
    };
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
    linea(1, 1, "11,00");
    linea(1, 1, "5,50", true); // every line counts here
    const ContextoVenta ctx = contexto(1);
    DesgloseCobro d;
    d.dto = eur("10");
    d.tips = eur("1");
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
    int actual;
    // Expected rows: code and amount ("" for an empty box); tips row or -1.
    std::vector<std::pair<const char *, const char *>> esperado;
    int filaTips;
};

TEST_P(TotalesCobro, RowsAreProposedToCoverTheTotal)
{
    using test::fila;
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
        const Status st = CalculaTotal(d, ctx, lineas);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        for (size_t i = 0; i < c.esperado.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d.filas[i].codigo, QString::fromUtf8(c.esperado[i].first));
            const char *imp = c.esperado[i].second;
            if (*imp)
                EXPECT_EQ(d.filas[i].importe, eur(imp));
            else
                EXPECT_FALSE(d.filas[i].importe.has_value());
        }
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

struct CasoCambio
{
    const char *recibido;
    const char *cambioPrevio;
    std::vector<charging::FilaCobro> filas;
    const char *cambio;
};

TEST(CambioCobro, ReceivedLessTheRowsWithMethodAndAmount)
{
    using test::fila;
    const CasoCambio casos[] = {
        { "50", "0", { fila("1", "30,00"), fila("2", "20,00") }, "0" },
        { "40", "0", { fila("1", "30,00"), fila("2", "20,00") }, "-10" },
        { "100", "0", { fila("1", "30,00"), fila("", "20,00"), fila("2", "-5,00") }, "70" },
        { "0", "7", { fila("1", "30,00") }, "7" }, // nothing received: the change stays
    };
    for (const CasoCambio &c : casos) {
        SCOPED_TRACE(c.recibido);
        DesgloseCobro d;
        d.recibido = *Importe::fromText(c.recibido);
        d.cambio = *Importe::fromText(c.cambioPrevio);
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        CalculaCambio(d);
        EXPECT_EQ(d.cambio, *Importe::fromText(c.cambio));
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(TotalesCobro);
