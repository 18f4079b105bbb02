// The close of a divided table against the plain close of a table of the same size: a site of
// 200 open tables of 40 lines in each of two departments. Each iteration divides a table of the
// first in two (IniciaDivision), books and charges both parts, then times the divided table's
// close (CierraDivision, its 40 lines and the offset line); then times the plain close of a
// table of the second (CierraMesa, "Close40"), so that the ratio is read over the same minutes
// of a shared machine. SQLite and, when KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file>
// makes the SQLite run use and keep that file, with every divided table it closed in Tira.
// Target: the SplitClose median within 2 x Close40 on each engine.
// Medians of 3 repetitions on the shared machine, load 4.4 to 5.2 (after 50), local PostgreSQL:
// SQLite SplitClose 2.30 ms against Close40 2.32 ms (0.97 x); PostgreSQL 4.33 ms against 2.95 ms
// (1.46 x). The picker below, paired: SQLite DishTouch 3.9 ms against its floor 2.3 ms (1.64 x),
// Accept12 7.4 ms against 3.0 ms (2.43 x, of which the press itself 1.6 ms); PostgreSQL DishTouch
// 7.5 ms against 3.5 ms (2.07 x), Accept12 17.7 ms against 9.7 ms (1.83 x, the press 9.4 ms).
// Beyond its floor a touch reads the dish's options and supplement, the list's count and last
// number and the table's rows; the acceptance's reload runs twice, once as the sales screen
// becomes active again when the picker closes and once at the end of the press.

#include "charging/DivisionCuenta.h"
#include "charging/cierre/CierreMesa.h"
#include "data/mesas/Mesas.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/CierreEfectivo.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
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

void division(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("division"), llena))
        return;
    test::parametrosCobroEfectivo();
    Db &db = ConexionBD();
    if (!repone(db)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    std::vector<double> divididas, simples;
    int m = 0;
    for (auto _ : state) {
        const QString mesa = QString::number(++m);
        charging::EntradaDivision e;
        e.departamento = kDividido;
        e.mesa = mesa;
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
        for (const QString &codigo : d->codigos) {
            const auto r = charging::CierraMesa(db, test::entradaEfectivo(db, kDividido, codigo));
            if (r.tipo != data::ResultadoCierre::Cerrado) {
                state.SkipWithError(qPrintable(r.error + r.aviso.mensaje));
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
        const auto c = charging::CierraMesa(db, plana);
        const double p = reloj.nsecsElapsed() * 1e-9;
        if (c.tipo != data::ResultadoCierre::Cerrado) {
            state.SkipWithError(qPrintable(c.error + c.aviso.mensaje));
            break;
        }
        simples.push_back(p);
    }
    const double a = test::mediana(divididas), b = test::mediana(simples);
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
// acceptance of the twelve to the sales screen reloaded after the picker closed ("Accept12",
// what the waiter waits for). Before the work, each iteration measures on the same table the
// floor the work cannot go below: per dish, the bare insert of its working row, the grid's read
// and the sales screen's reload reads (its open tables and the table's lines), which each touch
// makes ("TouchFloor"); for the acceptance, the twelve open lines inserted and their working rows
// marked in one transaction, then the same reload reads ("Insert12Floor"). The floor's rows go
// before the work starts, so that both see the table alike.
// Targets: DishTouch within 2 x TouchFloor and under 20 ms on SQLite and 40 ms on PostgreSQL;
// Accept12 within 3 x Insert12Floor and under 60 and 120 ms. The floors run alone too, as
// TouchFloor/<engine> and Insert12Floor/<engine>; the ratios are read from the pairs.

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
        ok = test::analizaEsquema(db).ok();
    return ok;
}

// The floor's working rows hang from no line: a menu ID no line has.
qint64 menuSuelo(int mesa)
{
    return -qint64(mesa);
}

// The sales screen's reload, bare: the department's open tables and the table's `lineas` lines.
bool recargaVentas(Db &db, const QString &mesa, int lineas)
{
    auto abiertas = db.query(data::SqlMesasAbiertasDepartamento(), { 1 });
    auto filas = db.query(QStringLiteral("SELECT * FROM cTiraAbierta WHERE Departamento = 1 AND "
                                         "Mesa = ? ORDER BY Secuencia"),
        { mesa });
    return abiertas.ok() && int(abiertas->size()) >= kMesas && filas.ok()
        && int(filas->size()) == lineas;
}

// One dish's floor: its working row inserted bare, the grid's read of the list and the sales
// screen's reload that each touch makes.
bool sueloToque(Db &db, int mesa, int plato, double &segundos)
{
    const QString codigo = QString::number(mesa);
    const QDateTime ahora = platform::Clock::now();
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = db.exec(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, "
                                           "Mesa, Comensales, Categoria, Codigo, Camarero, Orden, "
                                           "compuesto, Unidades, Importe, Fecha, Hora, ID, Edo, "
                                           "nMesaOrden, Moneda, ID_Origen, NoImprimir, EsMensaje, "
                                           "CargadoPlatoMenu, Persona) VALUES (1, ?, ?, ?, 3, ?, "
                                           "2, 1, 0, 1, 0, ?, ?, ?, 'Abierta', ?, 'EUR', ?, 0, 0, "
                                           "0, 0)"),
                          { 20 + plato, codigo, kPlatos, plato, ahora.date(), ahora.time(),
                              menuSuelo(mesa), mesa, menuSuelo(mesa) })
                        .ok();
    auto lista = db.query(QStringLiteral("SELECT * FROM cTiraAbiertaMenus WHERE Departamento = 1 "
                                         "AND Mesa = ? AND ID = ? ORDER BY Secuencia, IDMenu"),
        { codigo, menuSuelo(mesa) });
    const bool recarga = recargaVentas(db, codigo, 20);
    segundos = reloj.nsecsElapsed() * 1e-9;
    return ok && lista.ok() && int(lista->size()) == plato && recarga;
}

// The acceptance's floor: the twelve working rows marked and their open lines inserted bare in
// one transaction, then the table's lines read as the sales screen reads them.
bool sueloAcepta(Db &db, int mesa, double &segundos)
{
    const QString codigo = QString::number(mesa);
    auto filas = db.query(
        QStringLiteral("SELECT IDMenu FROM TiraAbiertaMenu WHERE ID = ?"), { menuSuelo(mesa) });
    if (!filas.ok() || int(filas->size()) != kPlatos)
        return false;
    const QDateTime ahora = platform::Clock::now();
    QElapsedTimer reloj;
    reloj.start();
    {
        platform::Transaction t(db);
        bool ok = t.active();
        for (int k = 0; k < kPlatos && ok; ++k)
            ok = db.exec(QStringLiteral("UPDATE TiraAbiertaMenu SET CargadoPlatoMenu = 1 WHERE "
                                        "IDMenu = ? AND CargadoPlatoMenu = 0"),
                       { (*filas)[k].value(0) })
                     .ok()
                && db.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                          "Secuencia, Comensales, Categoria, Codigo, N_Tiquet, "
                                          "Camarero, Orden, Unidades, Importe, Fecha, Hora, Edo, "
                                          "IDKuz, Moneda, nMesaOrden, ID_Origen, Persona) VALUES "
                                          "(1, ?, ?, ?, 3, ?, 0, 2, 1, 1, 0, ?, ?, 'Abierta', "
                                          "'B', 'EUR', ?, 0, 0)"),
                         { codigo, 21 + k, kPlatos, 1 + k, ahora.date(), ahora.time(), mesa })
                       .ok();
        if (!(ok && t.commit().ok()))
            return false;
    }
    const bool recarga = recargaVentas(db, codigo, 20 + kPlatos);
    segundos = reloj.nsecsElapsed() * 1e-9;
    return recarga;
}

// Both floors on table `mesa`, then their rows gone: the twelve touches' times go into `toques`.
bool suelos(Db &db, int mesa, std::vector<double> &toques, double &acepta)
{
    toques.clear();
    for (int k = 1; k <= kPlatos; ++k) {
        double s = 0;
        if (!sueloToque(db, mesa, k, s))
            return false;
        toques.push_back(s);
    }
    return sueloAcepta(db, mesa, acepta)
        && db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu WHERE ID = ?"), { menuSuelo(mesa) })
               .ok()
        && db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = ? AND "
                                  "Secuencia > 20"),
                 { QString::number(mesa) })
               .ok();
}

// Every repetition finds its tables as the site made them: the menus an earlier one booked go.
bool reponeMenus(Db &db)
{
    return db.exec(QStringLiteral(
                       "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Secuencia > 20"))
               .ok()
        && db.exec(QStringLiteral("DELETE FROM TiraAbiertaMenu")).ok()
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, TiraAbiertaMenu")).ok());
}

// What an iteration's time is.
enum class Medida { Toque, Acepta12, SueloToque, SueloAcepta12 };

// The floors alone, on the tables in turn.
void soloSuelos(benchmark::State &state, Engine engine, Medida medida)
{
    if (!test::abreSitio(state, engine, QStringLiteral("menus"), llenaMenus))
        return;
    test::comedorMenus(); // its switches and clock; the rows are in the site
    Db &db = ConexionBD();
    if (!reponeMenus(db)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    std::vector<double> toques;
    double acepta = 0;
    int n = 0;
    for (auto _ : state) {
        if (!suelos(db, 1 + n++ % kMesas, toques, acepta)) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        state.SetIterationTime(medida == Medida::SueloToque ? test::mediana(toques) : acepta);
    }
    platform::Clock::reset();
    db.close();
}

// The iteration's time is the acceptance's, or the median of its twelve touches; each iteration
// measures the floors first, on the same table.
void picker(benchmark::State &state, Engine engine, Medida medida)
{
    if (!test::abreSitio(state, engine, QStringLiteral("menus"), llenaMenus))
        return;
    test::comedorMenus(); // its switches and clock; the rows are in the site
    Param.lMuestraBotonDesactivaAsignaPersona = 0;
    Param.lActivaImagenesKUZ = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    Db &db = ConexionBD();
    if (!reponeMenus(db)) {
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
    std::vector<double> toques, aceptaciones, pulsaciones, suelosToque, suelosAcepta;
    std::vector<double> estos, sueloEstos;
    qint64 menu = 0;
    QString fallo;
    QElapsedTimer aceptando; // from the press to the sales screen reloaded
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
        aceptando.start();
        f.bAceptar->press();
        pulsaciones.push_back(aceptando.nsecsElapsed() * 1e-9);
    });
    int n = 0;
    for (auto _ : state) {
        const int mesa = 1 + n++ % kMesas;
        double sueloAceptacion = 0;
        if (!suelos(db, mesa, sueloEstos, sueloAceptacion)) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(QString::number(mesa));
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QString::number(kPlatos));
        v->cPanta->clear();
        v->nPosPlato->setCaption(QStringLiteral("0"));
        estos.clear();
        menu = 0;
        const size_t hechas = pulsaciones.size();
        v->bBoton_Click(0);
        const double espera = aceptando.nsecsElapsed() * 1e-9;
        if (fallo.isEmpty() && (menu == 0 || pulsaciones.size() != hechas + 1))
            fallo = QStringLiteral("the picker did not accept");
        const auto platos = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE ID_Origen = ?"), { menu });
        if (fallo.isEmpty() && !(platos.ok() && platos->toInt() == kPlatos))
            fallo = QStringLiteral("the twelve dishes were not written");
        if (!fallo.isEmpty()) {
            state.SkipWithError(qPrintable(fallo));
            break;
        }
        aceptaciones.push_back(espera);
        toques.insert(toques.end(), estos.begin(), estos.end());
        suelosToque.insert(suelosToque.end(), sueloEstos.begin(), sueloEstos.end());
        suelosAcepta.push_back(sueloAceptacion);
        state.SetIterationTime(medida == Medida::Acepta12 ? espera : test::mediana(estos));
    }
    const double toque = test::mediana(toques), acepta = test::mediana(aceptaciones);
    const double sueloToque = test::mediana(suelosToque), sueloAcepta = test::mediana(suelosAcepta);
    state.counters["touch_median_ms"] = toque * 1e3;
    state.counters["touch_floor_median_ms"] = sueloToque * 1e3;
    state.counters["x_touch_floor"] = sueloToque > 0 ? toque / sueloToque : 0;
    state.counters["accept12_median_ms"] = acepta * 1e3;
    state.counters["accept12_press_median_ms"] = test::mediana(pulsaciones) * 1e3;
    state.counters["insert12_floor_median_ms"] = sueloAcepta * 1e3;
    state.counters["x_insert12_floor"] = sueloAcepta > 0 ? acepta / sueloAcepta : 0;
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
            ->Iterations(test::benchIteraciones(kMesas));
        for (const auto &[medida, prueba] : { std::pair { Medida::SueloToque, "TouchFloor/" },
                 std::pair { Medida::Toque, "DishTouch/" },
                 std::pair { Medida::SueloAcepta12, "Insert12Floor/" },
                 std::pair { Medida::Acepta12, "Accept12/" } }) {
            const Medida m = medida;
            const bool suelo = m == Medida::SueloToque || m == Medida::SueloAcepta12;
            benchmark::RegisterBenchmark((std::string(prueba) + nombre).c_str(),
                [e, m, suelo](benchmark::State &state) {
                    suelo ? soloSuelos(state, e, m) : picker(state, e, m);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(test::benchIteraciones(kMesas));
        }
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
