// A ticket posted to the front office's dBase files: its summary record appended to BCF.DBF and
// its 20 lines to BLI.DBF (given together), each table opened with its NTX index as a posting
// does, on files of 100 000 records. The floor: the same records, the headers' counts and one index
// page with its header per key, written bare with pwrite on copies of the same files. KUZ_BENCH_DIR
// keeps the files (hotel_files/ficheros) for a person to read back.
//
// The replay of 1 000 queued postings through the hotel database's procedures, against trivial
// stand-ins (a fixed date, folio and item): each row claimed, posted and marked in a transaction
// of its own. The floor: those four steps run bare for each row (begin and claim, the call, the
// mark, commit). The rows are made pending again, untimed, before each iteration.
//
// Target: TicketFiles within 5 x TicketFilesFloor. Interleaved medians of 3, 31 Dec 2026 at a
// load average of 12 to 14 (three runs): 0.178, 0.183, 0.178 ms over 0.064, 0.070, 0.066 ms (2.8,
// 2.6, 2.7 x); at a load of 1.3 to 1.5, 0.171, 0.190, 0.156 ms over 0.064, 0.058, 0.056 ms (2.7,
// 3.3, 2.8 x). Each record is made in its own bytes (numbers and dates without a text of their
// own each) and the indexes' pages are kept across openings while the file is as this process
// left it; before, 0.32 ms over 0.08 (4.0 x) here and 7 to 8.4 x on a quiet machine.
// With the files on a disk (KUZ_BENCH_DIR under /tmp), three interleaved runs, 1 Jan 2027 at
// load 10, 25 and 35: 0.172, 0.179, 0.216 ms over 0.063, 0.065, 0.072 ms (2.7, 2.8, 3.0 x).
// Three more, 1 Jan 2027 with the files under /var/tmp (a disk), at load 9, 7 and 30 to 27:
// 0.168, 0.163, 0.182 ms over 0.060, 0.053, 0.061 ms (2.8, 3.1, 3.0 x): within 5 x in each.
// Measured again, 2 Jan 2027 at load 25 to 28 (3 interleaved repetitions, the files under
// /var/tmp, a disk): TicketFiles 2.99, 2.78, 2.84 x TicketFilesFloor.

#include "hotel/CargosPendientes.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/files/Dbf.h"
#include "platform/files/DbfAppender.h"
#include "support/BenchDatabase.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/CreaDbf.h"
#include "support/HotelSql.h"
#include "support/RecorreNtx.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kRegistros = 100000;
constexpr int kLineas = 20;
const QString kClaveBcf = QStringLiteral("DEPARTFECH+STR(FACTURA,8)");
const QString kClaveBli = QStringLiteral("DEPARTFACT+DTOS(FECHA)+PLATO");

const std::vector<test::CampoPrueba> &camposBcf()
{
    static const std::vector<test::CampoPrueba> c { { QStringLiteral("DEPARTFECH"), 'C', 11 },
        { QStringLiteral("CAMARERO"), 'C', 2 }, { QStringLiteral("FACTURA"), 'N', 8 },
        { QStringLiteral("HABITAC"), 'N', 6 }, { QStringLiteral("BRUTO"), 'N', 12, 2 },
        { QStringLiteral("TRASPA"), 'C', 6 }, { QStringLiteral("COD_TAR"), 'N', 3 },
        { QStringLiteral("IVA"), 'N', 12, 2 }, { QStringLiteral("TOTAL"), 'N', 12, 2 },
        { QStringLiteral("HORA_APER"), 'N', 4 }, { QStringLiteral("HORA_COBR"), 'N', 4 },
        { QStringLiteral("HORA_CIER"), 'N', 4 }, { QStringLiteral("TURNO"), 'N', 1 },
        { QStringLiteral("COMENSALES"), 'N', 4 }, { QStringLiteral("TOT_COMIDA"), 'N', 12, 2 },
        { QStringLiteral("TOT_BEBIDA"), 'N', 12, 2 }, { QStringLiteral("TOT_OTROS"), 'N', 12, 2 },
        { QStringLiteral("CONCEPDEST"), 'C', 10 }, { QStringLiteral("MONEDA"), 'C', 3 } };
    return c;
}

const std::vector<test::CampoPrueba> &camposBli()
{
    static const std::vector<test::CampoPrueba> c { { QStringLiteral("DEPARTFACT"), 'C', 12 },
        { QStringLiteral("FECHA"), 'D', 8 }, { QStringLiteral("HORA"), 'N', 4 },
        { QStringLiteral("PLATO"), 'C', 6 }, { QStringLiteral("DESCRIPCIO"), 'C', 50 },
        { QStringLiteral("CANTIDAD"), 'N', 8, 2 }, { QStringLiteral("PVP"), 'N', 12, 2 },
        { QStringLiteral("IMPORTE"), 'N', 12, 2 }, { QStringLiteral("FAM_TACTIL"), 'N', 6 },
        { QStringLiteral("PLA_TACTIL"), 'N', 6 } };
    return c;
}

// Ticket n of the site: nine departments taking turns, twenty tickets a day from December 2026.
int departamento(int n)
{
    return 1 + n % 9;
}
QDate dia(int n)
{
    return QDate(2026, 12, 1).addDays(n / 2000);
}

RegistroDbf resumen(int n)
{
    const Importe importe = Importe::fromUnits(100000 + (n * 37 % 900) * 1000);
    const Importe iva = importe.porcentaje(10.0).redondea(2);
    return RegistroDbf()
        .texto(QStringLiteral("DEPARTFECH"),
            QStringLiteral("%1%2")
                .arg(departamento(n), 2, 10, QLatin1Char('0'))
                .arg(dia(n).toString(QStringLiteral("yy.MM.dd"))))
        .texto(QStringLiteral("CAMARERO"), QString::number(1 + n % 12))
        .numero(QStringLiteral("FACTURA"), qint64(n))
        .numero(QStringLiteral("HABITAC"), qint64(100 + n % 400))
        .numero(QStringLiteral("BRUTO"), importe)
        .texto(QStringLiteral("TRASPA"), QStringLiteral("10.00"))
        .numero(QStringLiteral("COD_TAR"), qint64(3))
        .numero(QStringLiteral("IVA"), iva)
        .numero(QStringLiteral("TOTAL"), importe + iva)
        .numero(QStringLiteral("HORA_APER"), qint64(1405))
        .numero(QStringLiteral("HORA_COBR"), qint64(1405))
        .numero(QStringLiteral("HORA_CIER"), qint64(1405))
        .numero(QStringLiteral("TURNO"), qint64(2))
        .numero(QStringLiteral("COMENSALES"), qint64(1 + n % 6))
        .numero(QStringLiteral("TOT_COMIDA"), importe.porcentaje(60.0).redondea(2))
        .numero(QStringLiteral("TOT_BEBIDA"), importe - importe.porcentaje(60.0).redondea(2))
        .numero(QStringLiteral("TOT_OTROS"), Importe())
        .texto(QStringLiteral("CONCEPDEST"), QStringLiteral("RESTAURA"))
        .texto(QStringLiteral("MONEDA"), QStringLiteral("EUR"));
}

RegistroDbf lineaTicket(int n, int s)
{
    const Importe pvp = Importe::fromUnits(15000 + (s * 37 % 200) * 1000);
    const qint64 unidades = 1 + s % 3;
    return RegistroDbf()
        .texto(QStringLiteral("DEPARTFACT"),
            QStringLiteral("%1 %2").arg(departamento(n), 2, 10, QLatin1Char('0')).arg(n))
        .fecha(QStringLiteral("FECHA"), dia(n))
        .numero(QStringLiteral("HORA"), qint64(1405))
        .texto(QStringLiteral("PLATO"), QString::number(100 + s))
        .texto(QStringLiteral("DESCRIPCIO"), QStringLiteral("PRODUCTO %1 DE LA CARTA").arg(s))
        .numero(QStringLiteral("CANTIDAD"), unidades)
        .numero(QStringLiteral("PVP"), pvp)
        .numero(QStringLiteral("IMPORTE"), pvp * unidades)
        .numero(QStringLiteral("FAM_TACTIL"), qint64(1 + s % 9))
        .numero(QStringLiteral("PLA_TACTIL"), qint64(100 + s));
}

Result<DbfAppender> abreTabla(const QString &dbf, const QString &ntx, const QString &clave)
{
    DbfAppender::Opciones o;
    o.indices = QStringList { ntx };
    o.expresiones = QStringList { clave };
    return DbfAppender::open(dbf, o);
}

// The files, made once for the program: BCF with 100 000 tickets, BLI with 100 000 lines (5 000
// tickets of 20), and bare copies for the floor.
struct Ficheros
{
    test::CarpetaBench carpeta { QStringLiteral("ficheros") };
    QString bcf, bcfNtx, bli, bliNtx;
    QString sueloBcf, sueloBcfNtx, sueloBli, sueloBliNtx;
    int siguiente = kRegistros; // the next ticket
    QString error;

    Ficheros()
    {
        if (!carpeta.isValid()) {
            error = QStringLiteral("no folder for the files");
            return;
        }
        bcf = carpeta.filePath(QStringLiteral("BCF.DBF"));
        bcfNtx = carpeta.filePath(QStringLiteral("bcf.ntx"));
        bli = carpeta.filePath(QStringLiteral("BLI.DBF"));
        bliNtx = carpeta.filePath(QStringLiteral("bli.ntx"));
        if (!test::creaDbf(bcf, camposBcf(), { bcfNtx, kClaveBcf, 19 })
            || !test::creaDbf(bli, camposBli(), { bliNtx, kClaveBli, 26 })) {
            error = QStringLiteral("the files could not be made");
            return;
        }
        auto tBcf = abreTabla(bcf, bcfNtx, kClaveBcf);
        auto tBli = abreTabla(bli, bliNtx, kClaveBli);
        if (!tBcf.ok() || !tBli.ok()) {
            error = tBcf.ok() ? tBli.error() : tBcf.error();
            return;
        }
        for (int n = 0; n < kRegistros; ++n) {
            auto r = tBcf.value().append(resumen(n));
            if (r.ok())
                r = tBli.value().append(lineaTicket(n / kLineas, n % kLineas));
            if (!r.ok()) {
                error = r.error();
                return;
            }
        }
        sueloBcf = copia(bcf);
        sueloBcfNtx = copia(bcfNtx);
        sueloBli = copia(bli);
        sueloBliNtx = copia(bliNtx);
    }
    QString copia(const QString &ruta)
    {
        const QString destino = carpeta.filePath(QStringLiteral("suelo_") + ruta.section(u'/', -1));
        QFile::remove(destino);
        if (!QFile::copy(ruta, destino))
            error = QStringLiteral("could not copy ") + ruta;
        return destino;
    }
};

Ficheros &ficheros()
{
    static Ficheros f;
    return f;
}

void TicketFiles(benchmark::State &state)
{
    Ficheros &f = ficheros();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        const int n = f.siguiente++;
        auto tBcf = abreTabla(f.bcf, f.bcfNtx, kClaveBcf);
        auto r = tBcf.ok() ? tBcf.value().append(resumen(n)) : Result<int>::failureOf(tBcf);
        if (r.ok()) {
            std::vector<RegistroDbf> lineas;
            for (int s = 0; s < kLineas; ++s)
                lineas.push_back(lineaTicket(n, s));
            auto tBli = abreTabla(f.bli, f.bliNtx, kClaveBli);
            r = tBli.ok() ? tBli.value().append(lineas) : Result<int>::failureOf(tBli);
        }
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            return;
        }
    }
    // Outside the timing: the files read back whole, every record once in its index.
    const int tickets = f.siguiente;
    const int lineas = kRegistros + (f.siguiente - kRegistros) * kLineas;
    for (const auto &[dbf, ntx, esperados] :
        { std::tuple { f.bcf, f.bcfNtx, tickets }, std::tuple { f.bli, f.bliNtx, lineas } }) {
        auto t = Dbf::open(dbf);
        const auto c = test::leeDbf(dbf);
        const auto r = test::recorreNtx(ntx);
        if (!t.ok() || t->recordCount() != esperados || c.cuenta != esperados
            || int(c.registros.size()) != esperados || !r.ok()
            || int(r.entradas.size()) != esperados) {
            state.SkipWithError(
                qPrintable(QStringLiteral("%1 does not read back whole: %2").arg(dbf, r.error)));
            return;
        }
        state.counters[dbf.endsWith(QLatin1String("BCF.DBF")) ? "bcf_levels" : "bli_levels"]
            = r.niveles;
    }
}

// What the floor writes for one table: its record, then its header's count, then an index page
// and the index's header, per record.
struct Suelo
{
    int fd = -1;
    int fdNtx = -1;
    qint64 cabecera = 0;
    qint64 registro = 0;
    quint32 cuenta = 0;
    QByteArray pagina;
    qint64 desdePagina = 0;
    std::vector<QByteArray> registros;

    bool abre(const QString &dbf, const QString &ntx)
    {
        fd = ::open(QFile::encodeName(dbf).constData(), O_RDWR | O_CLOEXEC);
        fdNtx = ::open(QFile::encodeName(ntx).constData(), O_RDWR | O_CLOEXEC);
        return fd >= 0 && fdNtx >= 0;
    }
    void cierra()
    {
        ::close(fd);
        ::close(fdNtx);
    }
    bool escribe(const QByteArray &bytes)
    {
        char cab[4];
        for (int i = 0; i < 4; ++i)
            cab[i] = char(((cuenta + 1) >> (8 * i)) & 0xFF);
        const bool ok = ::pwrite(fd, bytes.constData(), size_t(bytes.size()),
                            off_t(cabecera + qint64(cuenta) * registro))
                == bytes.size()
            && ::pwrite(fd, cab, 4, 4) == 4
            && ::pwrite(fdNtx, pagina.constData(), size_t(pagina.size()), off_t(desdePagina))
                == pagina.size()
            && ::pwrite(fdNtx, pagina.constData(), 12, 0) == 12;
        ++cuenta;
        return ok;
    }
};

bool preparaSuelo(Suelo &s, const QString &dbf, const QString &ntx, int registros)
{
    const auto c = test::leeDbf(dbf);
    if (!c.leido || int(c.registros.size()) < registros)
        return false;
    s.cabecera = c.longitudCabecera;
    s.registro = c.longitudRegistro;
    s.cuenta = quint32(c.cuenta);
    for (int i = 0; i < registros; ++i)
        s.registros.push_back(c.registros[size_t(i)] + '\x1A');
    QFile f(ntx);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 2048)
        return false;
    s.desdePagina = f.size() - 1024;
    f.seek(s.desdePagina);
    s.pagina = f.read(1024);
    return s.pagina.size() == 1024;
}

void TicketFilesFloor(benchmark::State &state)
{
    Ficheros &f = ficheros();
    Suelo bcf, bli;
    if (!f.error.isEmpty() || !preparaSuelo(bcf, f.sueloBcf, f.sueloBcfNtx, 1)
        || !preparaSuelo(bli, f.sueloBli, f.sueloBliNtx, kLineas)) {
        state.SkipWithError(
            f.error.isEmpty() ? "the floor's files could not be read" : qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        bool ok = bcf.abre(f.sueloBcf, f.sueloBcfNtx) && bcf.escribe(bcf.registros[0]);
        bcf.cierra();
        ok = ok && bli.abre(f.sueloBli, f.sueloBliNtx);
        for (int s = 0; s < kLineas && ok; ++s)
            ok = bli.escribe(bli.registros[size_t(s)]);
        bli.cierra();
        if (!ok) {
            state.SkipWithError("a bare write failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(TicketFiles)->Unit(benchmark::kMillisecond)->Repetitions(test::benchRepeticiones(3));
BENCHMARK(TicketFilesFloor)->Unit(benchmark::kMillisecond)->Repetitions(test::benchRepeticiones(3));

namespace {

constexpr int kFilas = 1000;

class Sitio
{
public:
    Sitio()
        : m_base(Engine::PostgreSQL, QStringLiteral("replay"))
    {
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok()
            && ConexionBD().applySchema(test::sourceDir() + QStringLiteral("/db/demo")).ok()
            && test::InstalaHotelSqlMinimo(ConexionBD()).ok() && encola();
        lCodigoHotel = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        hotel::ReiniciaEnlaceHotel();
    }
    ~Sitio() { ConexionBD().close(); }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark site could not be prepared")
                           : m_base.problem();
    }
    // Every row pending again.
    bool pendientes()
    {
        return ConexionBD()
            .exec(QStringLiteral("UPDATE OperacionesCargosFront SET Procesado = 0, CodFolio = 0, "
                                 "Id_Folio_Item = 0"))
            .ok();
    }

private:
    // The business date's rows of 1 000 tickets, as the queue writes them.
    bool encola()
    {
        const QString sql = QStringLiteral(
            "INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Reserva, Pax, Fecha, "
            "Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, Tips, Concepto, "
            "Motivo, Cantidad, ProcesarSQL, Codigohot, DesvioServerPMS) "
            "SELECT 1 + n % 2, 'Mañana', n, '807', 0, 2, ?, ?, 25.4, 15, 10.4, 0, ?, '', 'EUR', 0, "
            "'RESM', '', 1, 1, '1', 0 FROM generate_series(1, ?) AS n");
        return ConexionBD()
            .exec(sql, { QDate(2026, 3, 14), QTime(14, 0), QDate(2026, 3, 14), kFilas })
            .ok();
    }

    test::BenchDatabase m_base;
    bool m_ok = false;
};

void Replay(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = sitio.pendientes();
        state.ResumeTiming();
        if (!listo) {
            state.SkipWithError("the rows could not be made pending");
            return;
        }
        auto r = hotel::CargaCargosPendientes(ConexionBD());
        if (!r.ok() || r->cargados != kFilas) {
            state.SkipWithError(r.ok() ? "not every row was posted" : qPrintable(r.error()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

void ReplayFloor(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    const QString cargo = test::SentenciaSpFolioCargo();
    const QString reclama = QStringLiteral(
        "UPDATE OperacionesCargosFront SET Procesado = 1 WHERE ID = ? AND Procesado = 0");
    const QString marca = QStringLiteral(
        "UPDATE OperacionesCargosFront SET CodFolio = ?, Id_Folio_Item = ? WHERE ID = ?");
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = sitio.pendientes();
        state.ResumeTiming();
        auto ids = ConexionBD().query(
            QStringLiteral("SELECT ID FROM OperacionesCargosFront WHERE Fecha = ? AND "
                           "Procesado = 0 AND ProcesarSQL = 1 ORDER BY Ticket, ID"),
            { QDate(2026, 3, 14) });
        if (!listo || !ids.ok() || ids->size() != kFilas) {
            state.SkipWithError("the rows could not be made pending");
            return;
        }
        for (const QSqlRecord &f : *ids) {
            const qint64 id = f.value(0).toLongLong();
            Transaction t(ConexionBD());
            const QVariantList v { 500, QStringLiteral("1"), QStringLiteral("RESM"), QString(),
                QString(), 1, QStringLiteral("25.4"), QStringLiteral("0"), 10, 0,
                QStringLiteral("0"), 0, 0, QStringLiteral("EUR"), 2, QDate(2026, 3, 15),
                QDate(2026, 3, 15), QDate(2026, 3, 15), 0, QStringLiteral("KUZ"), 1,
                QStringLiteral("99"), 99, 1, 0, 1, 1, QStringLiteral("C"), 1, 1, 0, 0, 0, 0, 0,
                QStringLiteral("RCOM"), QStringLiteral("15"), 10, QStringLiteral("RBEB"),
                QStringLiteral("10.4"), 10, QString(), QStringLiteral("0"), 10 };
            if (!ConexionBD().exec(reclama, { id }).ok() || !ConexionBD().scalar(cargo, v).ok()
                || !ConexionBD().exec(marca, { 500, 1001, id }).ok() || !t.commit().ok()) {
                state.SkipWithError("a bare step failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

} // namespace

BENCHMARK(Replay)->Name("Replay/PostgreSQL")->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayFloor)->Name("ReplayFloor/PostgreSQL")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Repetitions interleaved: each floor and its path meet the same minutes of the machine.
    return test::ejecutaBenchmarks(argc, argv, false, true);
}
