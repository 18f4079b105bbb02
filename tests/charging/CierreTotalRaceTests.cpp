// The close's tender check against the staged lines, in every branch of the total: a line booked
// or voided by another terminal after the charging window read the table refuses the charge
// with nothing written, while the window's own total closes.
#include "charging/CobroFixture.h"
#include "charging/ComprobacionesCobro.h"
#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/db/Db.h"
#include "support/CierreEfectivo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using charging::CierraMesa;
using data::ResultadoCierre;
using platform::Db;
using platform::Importe;

namespace {

struct LineaCaso
{
    const char *importe;
    const char *dto = "0"; // the percentage stored on the line
    bool noAplicaDto = false;
};

struct CasoCierreTotal
{
    const char *nombre;
    int dpto; // 1 prices with VAT (f 1.10), 2 without VAT at 10 % (f 0.10), 3 without VAT (f 0)
    std::vector<LineaCaso> lineas;
    const char *dto = "0"; // typed in the window
    const char *dtoClub = "0";
    const char *tips = "0";
    bool servicio = false; // lFormatoImpHestrava: the tips as a service, in a row of their own
};

class CloseTotalRace : public test::CobroTest
{
protected:
    void SetUp() override
    {
        test::CobroTest::SetUp();
        m_preFactura = Param.PreFactura;
        m_sociedad = Param.lActivadoSociedad;
        m_inviCoste = Param.lInviCoste;
        m_contFraAlb = Param.lContFraAlb;
        test::parametrosCobroEfectivo();
        sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 100, Albaran = 30;"));
    }
    void TearDown() override
    {
        Param.PreFactura = m_preFactura;
        Param.lActivadoSociedad = m_sociedad;
        Param.lInviCoste = m_inviCoste;
        Param.lContFraAlb = m_contFraAlb;
        data::EstadoCierre().aplica();
        test::CobroTest::TearDown();
    }

    // The charge as the window holds it once the waiter has typed the discounts and tips: the
    // first pass over the lines, then the change handlers' pass, row 0 taking the total (and a
    // tips row the service).
    data::EntradaCierre cobro(const CasoCierreTotal &c)
    {
        data::EntradaCierre e;
        e.ctx = contexto(c.dpto);
        e.ctx.camarero = 3;
        e.ctx.servicioHestrava = c.servicio;
        e.idKuz = QStringLiteral("K");
        DesgloseCobro &d = e.desglose;
        LineasMesa lineas(db(), c.dpto, QStringLiteral("10"));
        EXPECT_TRUE(ActualizaDesglose(d, e.ctx, lineas).ok());
        d.primeraPasada = false;
        d.dto = eur(c.dto);
        d.dtoClub = eur(c.dtoClub);
        d.tips = eur(c.tips);
        d.filas = {};
        d.filas[0].codigo = QStringLiteral("1");
        d.filas[0].abierta = true;
        if (c.servicio) {
            d.filas[1].codigo = QStringLiteral("2");
            d.filas[1].abierta = true;
            d.filas[1].tips = true;
        }
        const Status st = ActualizaDesglose(d, e.ctx, lineas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return e;
    }

    int entero(const char *sql, const QVariantList &v = {})
    {
        auto r = db().scalar(QString::fromLatin1(sql), v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }

    QString m_preFactura, m_sociedad, m_inviCoste, m_contFraAlb;
};

// What another terminal does to table "10" between the window's read and the accept.
using Cambio = std::function<void(Db &otro, int dpto)>;

void reserva(Db &otro, int dpto)
{
    auto r = otro.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                      "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, "
                                      "DtoClub) VALUES (?, '10', 99, 1, 1, 1, ?, 0, 0, 0)"),
        { dpto, Importe::fromText(QStringLiteral("50,00")).value().toVariant() });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

void anula(Db &otro, int dpto)
{
    auto r = otro.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND "
                                      "Mesa = '10' AND Secuencia = (SELECT MAX(Secuencia) FROM "
                                      "TiraAbierta WHERE Departamento = ? AND Mesa = '10')"),
        { dpto, dpto });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

TEST_P(CloseTotalRace, EveryBranchOfTheTotalRecomputesFromTheStagedLines)
{
    const CasoCierreTotal casos[] = {
        { "VAT included", 1, { { "10,00" }, { "0,10" }, { "0,20" } } },
        { "VAT included, a percentage", 1, { { "10,00" }, { "0,10" }, { "0,20" } }, "10" },
        { "VAT included, the club", 1, { { "10,00" }, { "0,10" }, { "0,20" } }, "0", "2,00" },
        { "VAT included, tips", 1, { { "10,00" }, { "0,10" }, { "0,20" } }, "0", "0", "1,50" },
        { "VAT included, a percentage and the service", 1, { { "10,00" }, { "12,35" } }, "10", "0",
            "0", true },
        { "VAT apart", 2, { { "10,00" }, { "0,10" }, { "0,20" } } },
        { "VAT apart, the line's percentage", 2, { { "10,00", "10" }, { "10,00", "10" } } },
        { "VAT apart, a percentage and a line refusing it", 2,
            { { "10,00" }, { "2,00", "0", true } }, "10" },
        { "VAT apart, a percentage and tips", 2, { { "10,00" }, { "0,10" }, { "0,20" } }, "10", "0",
            "1,00" },
        { "VAT apart, the club", 2, { { "10,00" }, { "0,10" }, { "0,20" } }, "0", "2,00" },
        { "VAT apart, the club and tips", 2, { { "10,00" }, { "0,20" } }, "0", "2,00", "0,10" },
        { "VAT apart, the service", 2, { { "100,00" }, { "23,45" } }, "0", "0", "0", true },
        { "VAT apart, a percentage and the service", 2, { { "100,00" }, { "23,45" } }, "10", "0",
            "0", true },
        { "no VAT, a percentage", 3, { { "10,00" }, { "0,10" }, { "0,20" } }, "10" },
    };
    struct Carrera
    {
        const char *nombre;
        Cambio cambio;
        const char *dicho; // what the refusal says the other terminal did
    };
    const Carrera carreras[] = {
        { "nothing meanwhile", {}, "" },
        { "a line booked meanwhile", reserva, "Otro terminal ha añadido una línea a la mesa " },
        { "a line voided meanwhile", anula, "Otro terminal ha anulado una línea a la mesa " },
    };
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    for (const CasoCierreTotal &c : casos)
        for (const Carrera &carrera : carreras) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + carrera.nombre);
            sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
            for (const LineaCaso &l : c.lineas)
                linea(c.dpto, 1, l.importe, l.noAplicaDto, 1, 1, l.dto);
            const data::EntradaCierre e = cobro(c);
            EXPECT_GT(e.desglose.total, Importe());
            if (c.servicio) {
                EXPECT_GT(e.desglose.filas[1].valor(), Importe()); // the service
            }
            if (carrera.cambio)
                carrera.cambio(*otro, c.dpto);
            const int abiertas = entero("SELECT COUNT(*) FROM TiraAbierta");
            const int tiquet
                = entero("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?", { c.dpto });

            const ResultadoCierre r = CierraMesa(db(), e);
            if (!carrera.cambio) {
                EXPECT_EQ(r.tipo, ResultadoCierre::Cerrado)
                    << r.error.toStdString() << r.aviso.mensaje.toStdString();
                EXPECT_EQ(entero("SELECT COUNT(*) FROM Tira"), int(c.lineas.size()));
                continue;
            }
            EXPECT_EQ(r.tipo, ResultadoCierre::Rehusado) << r.error.toStdString();
            // Told as what happened, not as payment rows typed wrong.
            EXPECT_TRUE(r.aviso.mensaje.startsWith(QString::fromUtf8(carrera.dicho)))
                << r.aviso.mensaje.toStdString();
            EXPECT_EQ(r.aviso.titulo, avisoImportes().titulo);
            EXPECT_EQ(entero("SELECT COUNT(*) FROM TiraAbierta"), abiertas);
            EXPECT_EQ(entero("SELECT COUNT(*) FROM Tira"), 0);
            EXPECT_EQ(
                entero("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?", { c.dpto }),
                tiquet);
        }
}

// The example of the fault: two lines of 10,00 with a stored 10 % on a department whose prices
// leave VAT apart show 19,80; what the rows must pay follows the lines the close stages.
TEST_P(CloseTotalRace, TheLinesPercentageWithVatApartPaysTheStagedLines)
{
    linea(2, 1, "10,00", false, 1, 1, "10");
    linea(2, 1, "10,00", false, 1, 1, "10");
    CasoCierreTotal c { "", 2, {} };
    const data::EntradaCierre e = cobro(c);
    EXPECT_EQ(e.desglose.total, eur("19,80"));
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    reserva(*otro, 2);
    LineasMesa lineas(db(), 2, QStringLiteral("10"));
    const auto total = TotalFilasCobro(e.desglose, e.ctx, lineas);
    ASSERT_TRUE(total.ok()) << total.error().toStdString();
    // The first line's 10 % over 70,00, then the VAT: 63,00 and 69,30.
    EXPECT_EQ(*total, eur("69,30"));
}

KUZ_INSTANTIATE_DB_TEST(CloseTotalRace);

} // namespace
