// The room cache rebuilt from a cloud PMS folio list of 1 000 folios (a canned reply from a
// local server): the request, the reading, and the rebuild in one transaction with one prepared
// insert. The floor: the same request answered, the reply parsed by the JSON library (strict,
// nothing kept but the rows' fields) and the same delete and inserts run bare, one statement
// each. The request and the reading of a 300 KB reply are work no rebuild can skip; the floor
// left them out until the reply's reading came to cost more than the inserts it feeds, and a
// ratio to the inserts alone then measured the reader against nothing. CacheRebuildInserts, the
// inserts alone, shows the reply's share. Target: CacheRebuild within 2 x CacheRebuildFloor.
// Interleaved medians of 3, SQLite, 31 Dec 2026 at a load average of 14 to 16 (three runs):
// CacheRebuild 15.2, 15.4, 16.3 ms; the floor 11.3, 12.6, 14.8 ms (1.35, 1.22, 1.10 x); the
// inserts alone 7.6, 7.2, 7.4 ms (2.0, 2.2, 2.2 x); at a load of 1.3 to 1.5, 9.9, 10.3, 9.3 ms
// over floors of 9.3, 9.3, 7.9 ms (1.07, 1.11, 1.18 x) and inserts of 4.0, 4.0, 3.7 ms (2.5, 2.6,
// 2.5 x). A folio list's keys are read whole and shared and its objects' members grow without a
// reallocation each: before that, 3.8 x the inserts.

#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/NubePMS.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "platform/files/Dbf.h"
#include "platform/net/Http.h"
#include "support/BenchDatabase.h"
#include "support/BenchSitio.h"
#include "support/FicheroHabitaciones.h"
#include "support/HttpTestServer.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kFolios = 1000;

QByteArray respuesta()
{
    QByteArray lista;
    for (int i = 1; i <= kFolios; ++i) {
        if (i > 1)
            lista += ',';
        lista += QStringLiteral(R"({"id": %1, "code": "F%1", "name": "Folio %1",
          "room": {"code": "%2"}, "reservationRoomStaySummary": {"reservationId": %1,
          "guest": "Huésped %1", "arrival": "2026-03-14", "departure": "2026-03-31",
          "adult": 2, "board": {"code": "MP"}, "hasCredit": true, "creditAvailable": 2500000}})")
                     .arg(i)
                     .arg(100 + i)
                     .toUtf8();
    }
    return R"({"count": 1000, "list": [)" + lista + "]}";
}

class Sitio
{
public:
    explicit Sitio(Engine engine)
        : m_base(engine, QStringLiteral("rooms"))
    {
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok();
        m_param = Param;
        lCodigoCadena = QStringLiteral("CAD");
        lCodigoHotel = QStringLiteral("H1");
        Param.lURLServidorPMS = m_servidor.url();
        Param.lUserNameAuth = QStringLiteral("usuario");
        Param.lpasswordAuth = QStringLiteral("clave");
        Param.lLimiteCredito = QStringLiteral("1");
        m_servidor.reply(test::HttpTestServer::answer(200, respuesta()));
    }
    ~Sitio()
    {
        Param = m_param;
        ConexionBD().close();
    }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark site could not be prepared")
                           : m_base.problem();
    }
    QString url() const { return m_servidor.url(); }
    int filas()
    {
        auto r = ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM PMS_LOBHABIT"));
        return r.ok() ? r->toInt() : -1;
    }

private:
    test::BenchDatabase m_base;
    test::HttpTestServer m_servidor;
    TerminalParams m_param;
    bool m_ok = false;
};

void CacheRebuild(benchmark::State &state, Engine engine)
{
    Sitio sitio(engine);
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    for (auto _ : state)
        hotel::nube::ActualizaHabitacionesPMS();
    if (sitio.filas() != kFolios)
        state.SkipWithError("the cache does not hold the 1 000 folios");
}

// `conRespuesta` false: the inserts alone, read from the reply once before the timing, to show
// how much of the rebuild is the reply's request and reading (no target).
void sueloReconstruccion(benchmark::State &state, Engine engine, bool conRespuesta)
{
    Sitio sitio(engine);
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    // The rows as a strict parse of the reply gives them.
    const auto leeFilas = [](const QByteArray &cuerpo) {
        std::vector<hotel::FilaCache> filas;
        const auto raiz = nlohmann::json::parse(cuerpo.begin(), cuerpo.end(), nullptr, false);
        if (raiz.is_discarded() || !raiz.contains("list"))
            return filas;
        filas.reserve(raiz["list"].size());
        for (const auto &folio : raiz["list"]) {
            const auto &estancia = folio["reservationRoomStaySummary"];
            hotel::FilaCache f;
            f.habitacion = QString::fromStdString(folio["room"]["code"].get<std::string>());
            f.nombre1 = QString::fromStdString(estancia["guest"].get<std::string>());
            f.id = folio["id"].get<int>();
            f.entrada = QDate::fromString(
                QString::fromStdString(estancia["arrival"].get<std::string>()), Qt::ISODate);
            f.salida = QDate::fromString(
                QString::fromStdString(estancia["departure"].get<std::string>()), Qt::ISODate);
            f.servicios1 = QString::fromStdString(estancia["board"]["code"].get<std::string>());
            f.pax1 = estancia["adult"].get<int>();
            f.tieneCredito = estancia["hasCredit"].get<bool>() ? 1 : 0;
            f.creditoDisponible
                = Importe::fromUnits(estancia["creditAvailable"].get<qint64>() / 100);
            filas.push_back(std::move(f));
        }
        return filas;
    };
    platform::HttpRequest peticion;
    peticion.url = sitio.url() + QStringLiteral("/folio?limit=1000&onlyExtras=true");
    const std::vector<hotel::FilaCache> leidas = leeFilas(platform::Http::send(peticion).body);
    // The least a rebuild can cost: the reply fetched and read, its delete and inserts in one
    // transaction, with no lock row and no savepoints.
    for (auto _ : state) {
        const std::vector<hotel::FilaCache> filas
            = conRespuesta ? leeFilas(platform::Http::send(peticion).body) : leidas;
        if (int(filas.size()) != kFolios) {
            state.SkipWithError("the reply could not be read");
            return;
        }
        platform::Transaction t(ConexionBD());
        if (!t.active() || !ConexionBD().exec(QStringLiteral("DELETE FROM PMS_LOBHABIT")).ok()) {
            state.SkipWithError("delete failed");
            return;
        }
        for (const hotel::FilaCache &f : filas)
            if (!ConexionBD()
                     .deferExec(hotel::SentenciaFilaCache(), hotel::ValoresFilaCache(f))
                     .ok()) {
                state.SkipWithError("insert failed");
                return;
            }
        if (!t.commit().ok()) {
            state.SkipWithError("commit failed");
            return;
        }
    }
}

void CacheRebuildFloor(benchmark::State &state, Engine engine)
{
    sueloReconstruccion(state, engine, true);
}

void CacheRebuildInserts(benchmark::State &state, Engine engine)
{
    sueloReconstruccion(state, engine, false);
}

// A room check on the charge path, from a cache of 1 000 rooms without a refresh, against the
// bare read of that room's row.
constexpr int kHabitacionesCache = 1000;
const QString kHabitacionBuscada = QStringLiteral("1500");

class SitioHabitaciones
{
public:
    explicit SitioHabitaciones(Engine engine)
        : m_base(engine, QStringLiteral("rooms_check"))
    {
        m_param = Param;
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok();
        if (!m_ok)
            return;
        platform::Transaction t(ConexionBD());
        for (int i = 1; i <= kHabitacionesCache; ++i)
            m_ok = m_ok
                && ConexionBD()
                       .deferExec(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, "
                                                 "NOMBRE1, RESERVA) VALUES (?, 'O', ?, ?)"),
                           { QString::number(1000 + i), QStringLiteral("Huésped %1").arg(i), i })
                       .ok();
        m_ok = m_ok && t.commit().ok();
        Param.lActivaconexionLobhabitBBDD = 1;
        Param.lActivadaConexionPMSCloud = 0;
        lActivaConexionFrontSQL = false;
        hotel::ReiniciaEnlaceHotel();
    }
    ~SitioHabitaciones()
    {
        Param = m_param;
        hotel::ReiniciaEnlaceHotel();
        ConexionBD().close();
    }
    bool ok() const { return m_ok; }

private:
    test::BenchDatabase m_base;
    TerminalParams m_param;
    bool m_ok = false;
};

void RoomCheck(benchmark::State &state, Engine engine)
{
    SitioHabitaciones sitio(engine);
    if (!sitio.ok()) {
        state.SkipWithError("the benchmark site could not be prepared");
        return;
    }
    for (auto _ : state) {
        auto r = hotel::ConsultaHabitacion(kHabitacionBuscada, 1);
        if (!r.ok() || hotel::EsAvisoConsultaHabitacion(*r)) {
            state.SkipWithError("the room was not found");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}

void RoomCheckFloor(benchmark::State &state, Engine engine)
{
    SitioHabitaciones sitio(engine);
    if (!sitio.ok()) {
        state.SkipWithError("the benchmark site could not be prepared");
        return;
    }
    for (auto _ : state) {
        auto r = ConexionBD().first(
            QStringLiteral("SELECT NOMBRE1, RESERVA, ESTADO FROM PMS_LOBHABIT WHERE HABITACION = "
                           "? ORDER BY HABITACION, IdFila LIMIT 1"),
            { kHabitacionBuscada });
        if (!r.ok() || !*r) {
            state.SkipWithError("the room was not found");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}

// The same check from the front office's room file of 2 000 rooms, against reading the file
// through to its last record.
constexpr int kHabitacionesFichero = 2000;

class SitioFichero
{
public:
    SitioFichero()
    {
        m_param = Param;
        const QString carpeta = m_dir.path() + QStringLiteral("/HOTEL/");
        QDir().mkpath(carpeta);
        std::vector<test::RegistroLobHabit> registros;
        for (int i = 1; i <= kHabitacionesFichero; ++i) {
            test::RegistroLobHabit r;
            r.habitacion = QString::number(1000 + i);
            r.nombre1 = QStringLiteral("Huésped %1").arg(i);
            r.reserva = i;
            registros.push_back(r);
        }
        test::EscribeLobHabit(carpeta + QStringLiteral("LOBHABIT.DBF"), registros);
        m_ruta = Paths::findCaseInsensitive(carpeta, QStringLiteral("LOBHABIT.DBF"));
        Paths::setDriveRoot(u'C', m_dir.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        Param.lActivaconexionLobhabitBBDD = 0;
        Param.lActivadaConexionPMSCloud = 0;
        Param.lAdvantage = QStringLiteral("1");
        lActivaConexionFrontSQL = false;
        hotel::ReiniciaEnlaceHotel();
    }
    ~SitioFichero()
    {
        Param = m_param;
        cFrontInput.clear();
        Paths::clearDriveRoots();
        hotel::ReiniciaEnlaceHotel();
    }
    const QString &ruta() const { return m_ruta; }

private:
    QTemporaryDir m_dir;
    QString m_ruta;
    TerminalParams m_param;
};

// The last room of the file: the whole file is read.
const QString kUltimaDelFichero = QString::number(1000 + kHabitacionesFichero);

void RoomFile(benchmark::State &state)
{
    SitioFichero sitio;
    for (auto _ : state) {
        auto r = hotel::ConsultaHabitacion(kUltimaDelFichero, 1);
        if (!r.ok() || hotel::EsAvisoConsultaHabitacion(*r)) {
            state.SkipWithError("the room was not found");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}

void RoomFileFloor(benchmark::State &state)
{
    SitioFichero sitio;
    for (auto _ : state) {
        auto t = platform::Dbf::open(sitio.ruta());
        if (!t) {
            state.SkipWithError("the room file does not open");
            return;
        }
        const int campo = t->fieldIndex(QStringLiteral("HABITACION"));
        int hallada = -1;
        for (int r = 0; r < t->recordCount() && hallada < 0; ++r)
            if (!t->isDeleted(r) && t->text(r, campo) == kUltimaDelFichero)
                hallada = r;
        benchmark::DoNotOptimize(hallada);
    }
}

} // namespace

BENCHMARK_CAPTURE(RoomCheck, SQLite, Engine::SQLite)
    ->Name("RoomCheck/SQLite")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoomCheckFloor, SQLite, Engine::SQLite)
    ->Name("RoomCheckFloor/SQLite")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoomCheck, PostgreSQL, Engine::PostgreSQL)
    ->Name("RoomCheck/PostgreSQL")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoomCheckFloor, PostgreSQL, Engine::PostgreSQL)
    ->Name("RoomCheckFloor/PostgreSQL")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RoomFile)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomFileFloor)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(CacheRebuild, SQLite, Engine::SQLite)
    ->Name("CacheRebuild/SQLite")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CacheRebuildFloor, SQLite, Engine::SQLite)
    ->Name("CacheRebuildFloor/SQLite")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CacheRebuildInserts, SQLite, Engine::SQLite)
    ->Name("CacheRebuildInserts/SQLite")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CacheRebuild, PostgreSQL, Engine::PostgreSQL)
    ->Name("CacheRebuild/PostgreSQL")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CacheRebuildFloor, PostgreSQL, Engine::PostgreSQL)
    ->Name("CacheRebuildFloor/PostgreSQL")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CacheRebuildInserts, PostgreSQL, Engine::PostgreSQL)
    ->Name("CacheRebuildInserts/PostgreSQL")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Repetitions interleaved: each floor and its path meet the same minutes of the machine.
    return test::ejecutaBenchmarks(argc, argv, false, true);
}
