// One payment posted to the hotel through the SQL link with its tips (CargaFront), against
// trivial stand-ins of the hotel's functions (a fixed date, folio and item), in a transaction
// rolled back per iteration; and the floor: the statements such a posting needs, run bare once
// each.

#include "hotel/CanalSQL.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "support/HotelSql.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

using namespace kuz;
using namespace kuz::platform;

namespace {

class Sitio
{
public:
    Sitio()
        : m_base(Engine::PostgreSQL, QStringLiteral("hotel"))
    {
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok()
            && ConexionBD().applySchema(test::sourceDir() + QStringLiteral("/db/demo")).ok()
            && test::InstalaHotelSqlMinimo(ConexionBD()).ok();
        lCodigoHotel = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        lActivaConexionFrontSQL = true;
        hotel::ReiniciaEnlaceHotel();
    }
    ~Sitio()
    {
        lActivaConexionFrontSQL = false;
        ConexionBD().close();
    }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark site could not be prepared")
                           : m_base.problem();
    }

private:
    test::BenchDatabase m_base;
    bool m_ok = false;
};

void Posting(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    const hotel::CargoFront c = test::CargoHabitacion807("25,40", "15", "10,40", "0", "2");
    for (auto _ : state) {
        Transaction t(ConexionBD());
        const hotel::ResultadoApunte r = hotel::CargaFront(ConexionBD(), c);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.motivo));
            return;
        }
        t.rollback();
    }
}

// The procedure call with the values of a posting, as the link writes it.
QString llamada()
{
    QStringList args;
    for (const char *p :
        { "pid_folio => CAST(? AS integer)", "pcodigohot => CAST(? AS varchar)",
            "pcodigocp => CAST(? AS varchar)", "ptextofra => CAST(? AS varchar)",
            "pregimen => CAST(? AS varchar)", "pcantidad => CAST(? AS integer)",
            "pimporte => CAST(? AS numeric(19,3))", "pfijodescuento => CAST(? AS numeric(19,3))",
            "pporctax => CAST(? AS numeric(5,2))", "pporcdesc => CAST(? AS numeric(5,2))",
            "pvaloroferta => CAST(? AS numeric(19,3))", "pporcoferta => CAST(? AS numeric(5,2))",
            "pimpincluido => (? <> 0)", "pmoneda => CAST(? AS varchar)",
            "ppax => CAST(? AS integer)", "pfecha_visual => CAST(? AS date)",
            "pfecha_cargoaut => CAST(? AS date)", "pfecha_hotel_cargo => CAST(? AS date)",
            "ptabla => CAST(? AS integer)", "porigen => CAST(? AS varchar)",
            "pid_departamento => CAST(? AS integer)", "pcodusuario => CAST(? AS varchar)",
            "pid_usuario => CAST(? AS integer)", "pnumticket => CAST(? AS integer)",
            "pmanual => (? <> 0)", "pcp_venta => (? <> 0)", "pcp_produccion => (? <> 0)",
            "ptipo_item => CAST(? AS char(1))", "pvisible => (? <> 0)", "pvisible_fra => (? <> 0)",
            "pid_folio_agrup => CAST(? AS integer)", "pid_folio_depende => CAST(? AS integer)",
            "pid_folio_elimina => CAST(? AS integer)", "pid_dreserva_detalle => CAST(? AS integer)",
            "pid_drservicio_detalle => CAST(? AS integer)",
            "pcodigocp_comida => CAST(? AS varchar)", "pimporte_comida => CAST(? AS numeric(19,3))",
            "pimpuesto_comida => CAST(? AS numeric(5,2))", "pcodigocp_bebida => CAST(? AS varchar)",
            "pimporte_bebida => CAST(? AS numeric(19,3))",
            "pimpuesto_bebida => CAST(? AS numeric(5,2))", "pcodigocp_otros => CAST(? AS varchar)",
            "pimporte_otros => CAST(? AS numeric(19,3))",
            "pimpuesto_otros => CAST(? AS numeric(5,2))" })
        args << QString::fromLatin1(p);
    return QStringLiteral("SELECT dbo.sp_folio_cargo(") + args.join(QStringLiteral(", ")) + u')';
}

QVariantList valores(const char *concepto)
{
    return { 500, QStringLiteral("1"), QString::fromLatin1(concepto), QString(), QString(), 1,
        QStringLiteral("25.4"), QStringLiteral("0"), 10, 0, QStringLiteral("0"), 0, 0,
        QStringLiteral("EUR"), 2, QDate(2026, 3, 14), QDate(2026, 3, 14), QDate(2026, 3, 14), 0,
        QStringLiteral("KUZ"), 1, QStringLiteral("María Lóp"), 2, 41, 0, 1, 1, QStringLiteral("C"),
        1, 1, 0, 0, 0, 0, 0, QStringLiteral("RCOM"), QStringLiteral("15"), 10,
        QStringLiteral("RBEB"), QStringLiteral("10.4"), 10, QString(), QStringLiteral("0"), 10 };
}

void PostingFloor(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    const QString fila = QStringLiteral(
        "INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, Hora, Precio, "
        "Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, Tips, Codigohot, CodFolio, "
        "Id_Folio_Item, Concepto, Cantidad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?)");
    const QVariantList valoresFila { 1, QStringLiteral("Mañana"), 41, QStringLiteral("807"), 2,
        QDate(2026, 3, 14), QTime(14, 0), 25.4, 15, 10.4, 0, QDate(2026, 3, 14), QString(),
        QStringLiteral("EUR"), 2, QStringLiteral("1"), 500, 1001, QStringLiteral("RESM"), 1 };
    const QString cargoSql = llamada();
    const std::vector<std::pair<QString, QVariantList>> sentencias {
        { QStringLiteral("SELECT dbo.fn_get_fecha_hotel(?)"), { QStringLiteral("1") } },
        { QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT DESDE, IVA0 FROM TiposIva WHERE DEPARTAMENTO = ? ORDER BY DESDE"),
            { 1 } },
        { QStringLiteral("SELECT Codigo_FrontM, CogeConceptoHotelTurno, NoDesglosaCBO, "
                         "MonedaDestino, Moneda FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT Concepto_Comida, Concepto_Bebida, Concepto_Otros FROM "
                         "Conceptos_Hotel_Dpto WHERE CODIGOHOT = ? AND IdDepartamento = ? "
                         "ORDER BY IdDepartamento LIMIT 1"),
            { QStringLiteral("1"), 1 } },
        { QStringLiteral("SELECT Nombre FROM Personal WHERE IdCodPersonal = ? LIMIT 1"), { 2 } },
        { QStringLiteral("SELECT dbo.fn_get_folio_concepto(?, '0', ?, ?)"),
            { QStringLiteral("1"), QStringLiteral("807"), QStringLiteral("RESM") } },
        { cargoSql, valores("RESM") },
        { fila, valoresFila },
        { QStringLiteral("SELECT Codigo_FrontTips FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT dbo.fn_get_folio_concepto(?, '0', ?, ?)"),
            { QStringLiteral("1"), QStringLiteral("807"), QStringLiteral("PROP") } },
        { cargoSql, valores("PROP") },
        { fila, valoresFila },
    };
    for (auto _ : state) {
        Transaction t(ConexionBD());
        for (const auto &[sql, v] : sentencias) {
            const bool inserta = sql.startsWith(QStringLiteral("INSERT"));
            const QString error
                = inserta ? ConexionBD().exec(sql, v).error() : ConexionBD().query(sql, v).error();
            if (!error.isEmpty()) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
        t.rollback();
    }
}

} // namespace

BENCHMARK(Posting)->Name("Posting/PostgreSQL")->Unit(benchmark::kMillisecond);
BENCHMARK(PostingFloor)->Name("PostingFloor/PostgreSQL")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
