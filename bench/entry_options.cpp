// A barcode scan, from the Enter key to the reloaded grid, and a product with a three-component
// automatic combo, booked and reloaded, on the real sales screen offscreen. Measured on SQLite
// and, when KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite runs use and
// keep that file, with the lines they booked.
// The site: 200 open tables of 30 lines in the measured department. Each run books on the next
// table in turn, so the tables grow by one line per 200 runs.
// Targets: each median under 25 ms on SQLite and 50 ms on PostgreSQL.

#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/BenchSitio.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QKeyEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>

using namespace kuz;
using namespace kuz::platform;

namespace {

constexpr int kDpto = 1;
constexpr int kMesas = 200;
constexpr int kLineas = 30;
const QDate kHoy(2024, 11, 4);
const QString kCodigo = QStringLiteral("8410000000017");

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, 2)
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 1, IVA = 10, "
                                  "AñadeServicio = 0, PreguntaSelecTarifa = 0, ProdPrecio1 = 0"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana')"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "
                                  "(1, 'Bebidas'), (2, 'Cocina')"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "CodigoBarras) VALUES "),
        5);
    for (int p = 1; p <= 200 && ok; ++p)
        ok = productos.fila({ 1 + p % 2, p, QStringLiteral("Artículo %1").arg(p),
            Importe::fromUnits(15000 + p * 100).toVariant(),
            p == 7 ? QVariant(kCodigo)
                   : QVariant(QStringLiteral("84100000%1").arg(p, 5, 10, QChar(u'0'))) });
    ok = ok && productos.vacia()
        && db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                                  "Precio) VALUES (2, 500, 'Menú del día', 14)"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, "
                                  "Categoria, Codigo, Orden, Unidades, CogerUnidadAuto) VALUES "
                                  "(2, 500, 1, 2, 10, 1, 1, 0), (2, 500, 1, 2, 12, 11, 1, 0), "
                                  "(2, 500, 1, 1, 13, 31, 1, 1)"))
               .ok();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, "
                       "Edo, IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden) VALUES "),
        18);
    for (int m = 1; m <= kMesas && ok; ++m)
        for (int s = 1; s <= kLineas && ok; ++s)
            ok = tira.fila({ kDpto, QString::number(m), s, 2, 1 + s % 2, 1 + s % 200, 0, 2, 1,
                Importe::fromUnits(15000 + s * 1000).toVariant(), kHoy,
                QTime(13, 0).addSecs(m * 60 + s * 20), QStringLiteral("Abierta"),
                QStringLiteral("1"), QStringLiteral("EUR"), QStringLiteral("N"),
                QStringLiteral("A"), m });
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = db.exec(QStringLiteral("ANALYZE")).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("opciones"), llena, true))
        return false;
    test::parametrosPantallaVentas();
    Param.lActivaImagenesKUZ = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    Param.lPideInfoClienteCreaMesa = 0;
    cIDKuz = QStringLiteral("1");
    cMonedaDpto = QStringLiteral("EUR");
    Clock::set(QDateTime(kHoy, QTime(21, 30)));
    return true;
}

// Each run on the next table in turn: `prepara` untimed, then `accion` timed, which must add
// `lineas` lines to the grid.
void mide(benchmark::State &state, Engine engine, const std::function<void(sales::fKUZ *)> &prepara,
    const std::function<void(sales::fKUZ *)> &accion, int lineas, const char *fallo)
{
    if (!abre(state, engine))
        return;
    auto *v = Forms::get<sales::fKUZ>();
    v->cCodDpto->setCaption(QString::number(kDpto));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->cTurno->setCaption(QStringLiteral("Noche"));
    sales::LimpiaDatosBotones();
    sales::BotonIdCategoria[0] = 2;
    sales::BotonIdProducto[0] = 500;
    sales::BotonPrecio1[0] = Importe::fromUnits(140000);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString::number(1 + n++ % kMesas));
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QStringLiteral("2"));
        v->cPanta->clear();
        const int antes = v->Data1->rowCount();
        prepara(v);
        state.ResumeTiming();
        accion(v);
        if (v->Data1->rowCount() != antes + lineas) {
            state.SkipWithError(fallo);
            break;
        }
    }
    Forms::unloadAll();
    ConexionBD().close();
}

void scan(benchmark::State &state, Engine engine)
{
    mide(
        state, engine, [](sales::fKUZ *v) { QTest::keyClicks(v->txtCodBarra, kCodigo); },
        [](sales::fKUZ *v) { QTest::keyClick(v->txtCodBarra, Qt::Key_Return); }, 1,
        "the scan booked nothing");
}

void combo(benchmark::State &state, Engine engine)
{
    mide(
        state, engine, [](sales::fKUZ *v) { v->cPanta->setText(QStringLiteral("1")); },
        [](sales::fKUZ *v) { v->bBoton_Click(0); }, 4, "the combo was not booked whole");
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[nombre, engine] : { std::pair { "SQLite", Engine::SQLite },
             std::pair { "PostgreSQL", Engine::PostgreSQL } }) {
        const Engine e = engine;
        benchmark::RegisterBenchmark(
            (std::string("Scan/") + nombre).c_str(), [e](benchmark::State &s) { scan(s, e); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("Combo/") + nombre).c_str(), [e](benchmark::State &s) { combo(s, e); })
            ->Unit(benchmark::kMillisecond);
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
