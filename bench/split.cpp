// The close of a divided table against the plain close of a table of the same size: a site of
// 200 open tables of 40 lines in each of two departments. Each iteration divides a table of the
// first in two (IniciaDivision), books and charges both parts, then times the divided table's
// close (CierraDivision, its 40 lines and the offset line); then times the plain close of a
// table of the second (CierraMesa, "Close40"), so that the ratio is read over the same minutes
// of a shared machine. SQLite and, when KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file>
// makes the SQLite run use and keep that file, with every divided table it closed in Tira.
// Target: the SplitClose median within 2 x Close40 on each engine.
// Medians of 3 repetitions on the shared machine, load 1.0 to 2.1, local PostgreSQL: SQLite
// SplitClose 2.94 ms against Close40 3.01 ms (0.98 x); PostgreSQL 5.32 ms against 4.14 ms
// (1.28 x). The picker: DishTouch 5.3 ms SQLite, 10.3 ms PostgreSQL; Accept12 2.2 ms and 10.8 ms.

#include "charging/DivisionCuenta.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/BenchSitio.h"
#include "support/CierreEfectivo.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kuz;
using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Status;

namespace {

constexpr int kMesas = 200;
constexpr int kLineas = 40;
constexpr int kDividido = 1; // the department whose tables are divided
constexpr int kSimple = 2; // the plain closes
constexpr int kPartes = 2;
const charging::ArticuloEscote kArticulo { 9, 990 };
const QDate kHoy(2024, 11, 4);

Importe importeLinea(int s)
{
    return Importe::fromUnits(15000 + (s * 37 % 200) * 1000);
}

Importe totalMesa()
{
    Importe t;
    for (int s = 1; s <= kLineas; ++s)
        t += importeLinea(s);
    return t;
}

// Tables "1" to kMesas of `dpto`, 40 lines each, ten tables to a transaction.
bool insertaMesas(Db &db, int dpto)
{
    for (int desde = 1; desde <= kMesas; desde += 10) {
        platform::Transaction t(db);
        test::InsercionLote tira(db,
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                           "Comensales, Categoria, Codigo, N_Tiquet, Camarero, Unidades, "
                           "Importe, NoAplicaDto, Dto, DtoClub, Albaran, Fecha, Hora, Edo, "
                           "IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden, Turno) VALUES "),
            23, 100);
        bool ok = t.active();
        for (int m = desde; m < desde + 10 && m <= kMesas && ok; ++m)
            for (int s = 1; s <= kLineas && ok; ++s)
                ok = tira.fila({ dpto, QString::number(m), s, 2, 1, 1 + s % 20, 0, 4, 1,
                    importeLinea(s).toVariant(), 0, 0, 0, 0, kHoy,
                    QTime(13, 0).addSecs(m * 60 + s * 10), QStringLiteral("Abierta"),
                    QStringLiteral("1"), QStringLiteral("EUR"), QStringLiteral("N"),
                    QStringLiteral("A"), m, QStringLiteral("M") });
        if (!(ok && tira.vacia() && t.commit().ok()))
            return false;
    }
    return true;
}

// Both departments in euros with a cash method, the products of a charge site and the article
// of the parts, and the day's lunch already closed in another department.
bool llena(Db &db)
{
    {
        platform::Transaction t(db);
        bool ok = t.active();
        for (int d : { kDividido, kSimple })
            ok = ok
                && db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, "
                                          "Descripcion, IVA, IdCodIVA, Tiquet, Albaran, Moneda) "
                                          "VALUES (?, ?, 10, 1, 1, 1, 'EUR')"),
                         { d, QStringLiteral("Departamento %1").arg(d) })
                       .ok()
                && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, "
                                          "IdCodFormaPago, Descripcion, Tipo) VALUES (?, 1, "
                                          "'Efectivo', 0)"),
                         { d })
                       .ok();
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                      "Descripcion, Tipo) VALUES (?, ?, 'Parte de cuenta', 3)"),
                     { kArticulo.familia, kArticulo.articulo })
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) "
                                      "VALUES (?, ?)"),
                     { kArticulo.familia, kArticulo.articulo })
                   .ok();
        if (!(ok && test::insertaProductosCobro(db) && t.commit().ok()))
            return false;
    }
    if (!test::insertaDiaCerrado(db, 99, 400, kHoy))
        return false;
    return true;
}

// Every repetition finds its 400 tables open and no split left over; earlier closes stay in Tira.
bool repone(Db &db)
{
    bool ok = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento IN (?, ?)"),
                    { kDividido, kSimple })
                  .ok()
        && db.exec(QStringLiteral("DELETE FROM Escote WHERE Departamento = ?"), { kDividido }).ok()
        && insertaMesas(db, kDividido) && insertaMesas(db, kSimple);
    return ok
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, Tira, Escote")).ok());
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void division(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("division"), llena, true))
        return;
    test::parametrosCobroEfectivo();
    Db &db = ConexionBD();
    if (!repone(db)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    const Importe total = totalMesa();
    std::vector<double> divididas, simples;
    int m = 0;
    for (auto _ : state) {
        const QString mesa = QString::number(++m);
        charging::EntradaDivision e;
        e.departamento = kDividido;
        e.mesa = mesa;
        e.total = total;
        e.partes = kPartes;
        e.camarero = 4;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = kArticulo;
        auto d = charging::IniciaDivision(db, e);
        if (!d.ok()) {
            state.SkipWithError(qPrintable(d.error()));
            break;
        }
        for (int i = 1; i <= kPartes; ++i) {
            auto codigo = charging::ReservaParte(db, *d, i);
            const auto r = codigo.ok()
                ? data::CierraMesa(db, test::entradaEfectivo(db, kDividido, *codigo))
                : data::ResultadoCierre {};
            if (!codigo.ok() || r.tipo != data::ResultadoCierre::Cerrado) {
                state.SkipWithError(
                    qPrintable(codigo.ok() ? r.error + r.aviso.mensaje : codigo.error()));
                return;
            }
        }
        QElapsedTimer reloj;
        reloj.start();
        const auto r
            = charging::CierraDivision(db, *d, QStringLiteral("M"), false, QStringLiteral("K"));
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (r.tipo != data::ResultadoCierre::Cerrado) {
            state.SkipWithError(qPrintable(r.error + r.aviso.mensaje));
            break;
        }
        state.SetIterationTime(s);
        divididas.push_back(s);

        const data::EntradaCierre plana = test::entradaEfectivo(db, kSimple, mesa);
        reloj.restart();
        const auto c = data::CierraMesa(db, plana);
        const double p = reloj.nsecsElapsed() * 1e-9;
        if (c.tipo != data::ResultadoCierre::Cerrado) {
            state.SkipWithError(qPrintable(c.error + c.aviso.mensaje));
            break;
        }
        simples.push_back(p);
    }
    const double a = mediana(divididas), b = mediana(simples);
    state.counters["split_close_median_ms"] = a * 1e3;
    state.counters["close40_median_ms"] = b * 1e3;
    state.counters["x_close40"] = b > 0 ? a / b : 0;
    // Lines of the divided tables neither closed nor open, and splits left behind.
    const auto uno = [&db](const char *sql) {
        auto r = db.scalar(QString::fromLatin1(sql), { kDividido });
        return r.ok() ? r->toDouble() : -1.0;
    };
    state.counters["escote_left"] = uno("SELECT COUNT(*) FROM Escote WHERE Departamento = ?");
    state.counters["open_left"] = uno("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?");
    db.close();
}

// The set-menu picker on the real sales screen offscreen: 200 open tables of 20 lines of twelve
// covers, a menu of one group of twelve dishes. Each run books the menu on the next table in
// turn and, in the picker, times each dish touch to the refreshed grid ("DishTouch") and the
// acceptance of the twelve ("Accept12", the dish lines written).
// Targets: DishTouch under 20 ms on SQLite and 40 ms on PostgreSQL, Accept12 under 60 and 120 ms.

constexpr int kPlatos = 12;
const int kMenuFamilia = 2;
const int kMenu = 500;

bool llenaMenus(Db &db)
{
    bool ok = db.runScript(test::comedorMenus()
                    + QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, "
                                     "OrdenPlatoCocina) VALUES (1, 'Bebidas', 0), (2, 'Menús', 0), "
                                     "(3, 'Platos', 0);"
                                     "INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, "
                                     "Grupo) VALUES (2, 500, 0, 'Platos');"))
                  .ok()
        && db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                                  "Precio, SuplementoMenu) VALUES (?, ?, 'Menú del día', 14, 0)"),
                 { kMenuFamilia, kMenu })
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "SuplementoMenu) VALUES "),
        5);
    for (int p = 1; p <= 20 && ok; ++p)
        ok = productos.fila({ p <= kPlatos ? 3 : 1, p, QStringLiteral("Artículo %1").arg(p),
            Importe::fromUnits(20000 + p * 1000).toVariant(), 0 });
    ok = ok && productos.vacia();
    for (int p = 1; p <= 20 && ok; ++p)
        ok = productos.fila({ 1, 100 + p, QStringLiteral("Bebida %1").arg(p),
            Importe::fromUnits(15000 + p * 1000).toVariant(), 0 });
    ok = ok && productos.vacia();
    test::InsercionLote combos(db,
        QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Descripcion, Orden, Unidades, FK_GRUPO, CTexto, CFondo) VALUES "),
        11);
    for (int p = 1; p <= kPlatos && ok; ++p)
        ok = combos.fila({ kMenuFamilia, kMenu, 0, 3, p, QStringLiteral("Artículo %1").arg(p),
            p - 1, 1, 0, 0, 10 });
    ok = ok && combos.vacia();
    for (int desde = 1; desde <= kMesas && ok; desde += 10) {
        platform::Transaction t(db);
        test::InsercionLote tira(db,
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, "
                           "Hora, Edo, IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden) VALUES "),
            18);
        ok = t.active();
        for (int m = desde; m < desde + 10 && m <= kMesas && ok; ++m)
            for (int s = 1; s <= 20 && ok; ++s)
                ok = tira.fila({ 1, QString::number(m), s, kPlatos, 1, 100 + s, 0, 2, 1,
                    Importe::fromUnits(15000 + s * 1000).toVariant(), QDate(2024, 5, 10),
                    QTime(13, 0).addSecs(m * 60 + s * 10), QStringLiteral("Abierta"),
                    QStringLiteral("B"), QStringLiteral("EUR"), QStringLiteral("N"),
                    QStringLiteral("A"), m });
        ok = ok && tira.vacia() && t.commit().ok();
    }
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = db.exec(QStringLiteral("ANALYZE")).ok();
    return ok;
}

// `accept12`: the iteration's time is the acceptance's, else the median of its twelve touches.
void picker(benchmark::State &state, Engine engine, bool accept12)
{
    if (!test::abreSitio(state, engine, QStringLiteral("menus"), llenaMenus))
        return;
    test::comedorMenus(); // its switches and clock; the rows are in the site
    Param.lMuestraBotonDesactivaAsignaPersona = 0;
    Param.lActivaImagenesKUZ = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    Db &db = ConexionBD();
    // Every repetition finds its tables as the site made them: the menus an earlier one booked go.
    if (!(db.exec(
                QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Secuencia > 20"))
                .ok()
            && db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu")).ok()
            && (db.engine() != Engine::PostgreSQL
                || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, TiraAbiertaMenu")).ok()))) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    sales::LimpiaDatosBotones();
    sales::BotonIdCategoria[0] = kMenuFamilia;
    sales::BotonIdProducto[0] = kMenu;
    sales::BotonPrecio1[0] = Importe::fromUnits(140000);
    auto *v = platform::Forms::get<sales::fKUZ>();
    v->frm = v;
    v->lBoton(0)->setText(QStringLiteral("Menú del día"));
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->cTurno->setCaption(QStringLiteral("Mediodía"));
    std::vector<double> toques, aceptaciones;
    std::vector<double> estos;
    qint64 menu = 0;
    QString fallo;
    platform::Modal::setTestMode(true, [](QDialog &d) { d.reject(); });
    platform::Modal::script([&](QDialog &d) {
        if (d.objectName() != u"frmACombos") {
            fallo = QStringLiteral("a box opened: ") + d.objectName() + u' ' + d.windowTitle();
            d.reject();
            return;
        }
        auto &f = static_cast<sales::frmACombos &>(d);
        menu = f.nID_Menu;
        QElapsedTimer reloj;
        for (int k = 0; k < kPlatos; ++k) {
            const int antes = f.Data1->rowCount();
            reloj.start();
            f.bBoton_Click(k);
            estos.push_back(reloj.nsecsElapsed() * 1e-9);
            if (f.Data1->rowCount() != antes + 1) {
                fallo = QStringLiteral("a dish touch added no row");
                d.reject();
                return;
            }
        }
        reloj.start();
        f.bAceptar->press();
        aceptaciones.push_back(reloj.nsecsElapsed() * 1e-9);
    });
    int n = 0;
    for (auto _ : state) {
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(QString::number(1 + n++ % kMesas));
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QString::number(kPlatos));
        v->cPanta->clear();
        v->nPosPlato->setCaption(QStringLiteral("0"));
        estos.clear();
        menu = 0;
        const size_t hechas = aceptaciones.size();
        v->bBoton_Click(0);
        if (fallo.isEmpty() && (menu == 0 || aceptaciones.size() != hechas + 1))
            fallo = QStringLiteral("the picker did not accept");
        const auto platos = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE ID_Origen = ?"), { menu });
        if (fallo.isEmpty() && !(platos.ok() && platos->toInt() == kPlatos))
            fallo = QStringLiteral("the twelve dishes were not written");
        if (!fallo.isEmpty()) {
            state.SkipWithError(qPrintable(fallo));
            break;
        }
        toques.insert(toques.end(), estos.begin(), estos.end());
        state.SetIterationTime(accept12 ? aceptaciones.back() : mediana(estos));
    }
    state.counters["touch_median_ms"] = mediana(toques) * 1e3;
    state.counters["accept12_median_ms"] = mediana(aceptaciones) * 1e3;
    platform::Modal::script({});
    platform::Modal::setTestMode(false);
    platform::Forms::unloadAll();
    platform::Clock::reset();
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        benchmark::RegisterBenchmark((std::string("SplitClose/") + nombre).c_str(),
            [e](benchmark::State &state) { division(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kMesas);
        for (const bool acepta : { false, true })
            benchmark::RegisterBenchmark(
                (std::string(acepta ? "Accept12/" : "DishTouch/") + nombre).c_str(),
                [e, acepta](benchmark::State &state) { picker(state, e, acepta); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(kMesas);
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
