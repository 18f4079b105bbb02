// A receipt as the layouts print it: 60 lines of 53 columns for a CP850 printer (fixed fields
// left, right and centred, converted text with its NUL, the profile's size codes, rules and
// amounts through the receipt masks), sent as one raw job to a spool: route.
// Targets (measured here, never asserted): composing and sending a job under 1 ms; the spool
// send of the composed bytes within 2x a bare write of the same bytes to a new file, the
// person-readable .txt beside the job included.
// Measured on the 8-core machine under a load of about 12 (CPU time, median of 10): compose
// 150 us, compose and spool 238 us, spool send 61 us against a bare write of 30 us (2.0x)
// and two bare files, the job and its .txt, of 56 us; the .txt rendering 6 us.

#include "common/Secuencias.h"
#include "platform/core/Importe.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace kuz;
using namespace kuz::common;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::common::EvaluaSecuencia;
using kuz::common::Lectura;

namespace {

constexpr int kColumnas = 53;
constexpr int kArticulos = 40;
// Jobs kept in a folder before it is emptied (outside the timing).
constexpr int kLote = 500;

struct Articulo
{
    int unidades;
    QString nombre;
    Importe precio;
};

const std::vector<Articulo> &articulos()
{
    static const std::vector<Articulo> lista = [] {
        const QString nombres[]
            = { QStringLiteral("Caña de cerveza"), QStringLiteral("Café con leche"),
                  QStringLiteral("Tortilla española"), QStringLiteral("Jamón ibérico (ración)"),
                  QStringLiteral("Agua mineral 1/2 l"), QStringLiteral("Piña natural"),
                  QStringLiteral("Menú del día niño"), QStringLiteral("Crème brûlée") };
        std::vector<Articulo> v;
        for (int i = 0; i < kArticulos; ++i)
            v.push_back({ 1 + i % 4, nombres[i % 8] + QStringLiteral(" %1").arg(i + 1),
                Importe::fromUnits(1000 + (i * 3700) % 250000) });
        return v;
    }();
    return lista;
}

// The generic ESC/POS profile of the demo, as a load leaves it.
void cargaPerfil()
{
    ReiniciaPerfilImpresora();
    Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    Perfil.cImpInicializar
        = EvaluaSecuencia(QStringLiteral("CHR(27) & CHR(64)"), Lectura::Estricta).value();
    Perfil.cImpCorte
        = EvaluaSecuencia(QStringLiteral("CHR(29) & \"V\" & CHR(66) & CHR(0)"), Lectura::Estricta)
              .value();
    Perfil.cImpCabecera1 = QStringLiteral("Restaurante La Marisquería");
}

QByteArray dosCampos(const QByteArray &izquierda, const QByteArray &derecha, int ancho)
{
    return TrabajoTexto::fit(izquierda, QStringLiteral("I"), kColumnas - ancho)
        + TrabajoTexto::fit(derecha, QStringLiteral("D"), ancho);
}

QByteArray importe(Importe valor, const char *mascara = "#,###,##0.00")
{
    return TrabajoTexto::ansi(FormatoMascara(valor, QLatin1String(mascara)));
}

// One receipt, 60 lines.
QByteArray componeTicket(int numero)
{
    TrabajoTexto t(QStringLiteral("CP850"));
    const QByteArray normal = TrabajoTexto::size(1).value();
    const QByteArray grande = TrabajoTexto::size(33).value();
    const QString c = QStringLiteral("C");
    const QString d = QStringLiteral("D");
    const QString i = QStringLiteral("I");

    t.linea(TrabajoTexto::fit(
        TrabajoTexto::ansi(Perfil.cImpInicializar) + grande + t.oem(Perfil.cImpCabecera1), c,
        kColumnas));
    t.linea(normal
        + TrabajoTexto::fit(
            t.oem(QStringLiteral("C/ Mayor 12, 28013 Madrid")), c, kColumnas - normal.size()));
    t.linea(TrabajoTexto::fit(TrabajoTexto::ansi(QStringLiteral("NIF B-12345678")), c, kColumnas));
    t.linea(TrabajoTexto::rule(kColumnas, '='));
    t.linea(dosCampos(TrabajoTexto::ansi(QStringLiteral("Ticket %1").arg(numero)),
        TrabajoTexto::ansi(QStringLiteral("18/12/2026 00:00")), 20));
    t.linea(dosCampos(t.oem(QStringLiteral("Mesa 12  Camarero: Begoña")),
        TrabajoTexto::ansi(QStringLiteral("Comensales: 4")), 20));
    t.linea(TrabajoTexto::rule(kColumnas, char(0xc4)));

    Importe total;
    for (const Articulo &a : articulos()) {
        const Importe linea = a.precio * a.unidades;
        total += linea;
        t.linea(TrabajoTexto::fit(TrabajoTexto::ansi(QString::number(a.unidades)), d, 4)
            + TrabajoTexto::fit(QByteArray(" ") + t.oem(a.nombre), i, 27)
            + TrabajoTexto::fit(importe(a.precio), d, 11)
            + TrabajoTexto::fit(importe(linea), d, 11));
    }

    t.linea(TrabajoTexto::rule(kColumnas, char(0xc4)));
    const Importe base = Importe::fromUnits(total.units() * 100 / 110);
    t.linea(dosCampos(TrabajoTexto::ansi(QStringLiteral("Base imponible")), importe(base), 16));
    t.linea(dosCampos(TrabajoTexto::ansi(QStringLiteral("IVA 10%")), importe(total - base), 16));
    t.linea(dosCampos(grande + TrabajoTexto::ansi(QStringLiteral("TOTAL")),
        importe(total) + TrabajoTexto::ansi(QStringLiteral(" EUR")), 16));
    t.linea(dosCampos(normal + t.oem(QStringLiteral("Artículos")),
        TrabajoTexto::ansi(FormatoMascara(double(kArticulos), QStringLiteral("#0"))), 10));
    const Importe entregado = Importe::fromUnits((total.units() / 500000 + 1) * 500000);
    t.linea(dosCampos(TrabajoTexto::ansi(QStringLiteral("Entregado")), importe(entregado), 16));
    t.linea(
        dosCampos(TrabajoTexto::ansi(QStringLiteral("Cambio")), importe(entregado - total), 16));
    t.linea(TrabajoTexto::rule(kColumnas, '='));
    t.linea(TrabajoTexto::fit(t.oem(QStringLiteral("Gracias por su visita")), c, kColumnas));
    t.linea(
        TrabajoTexto::fit(t.oem(QStringLiteral("IVA incluido · Atendió: Begoña")), c, kColumnas));
    t.linea();
    t.linea();
    t.linea(TrabajoTexto::ansi(Perfil.cImpCorte));
    return t.bytes();
}

using Carpeta = test::CarpetaSpool;

void configuraSpool(const Carpeta &carpeta)
{
    RawPrinter::shared().configure(
        { { QStringLiteral("Tickets"), QStringLiteral("spool:") + carpeta.raiz() } });
}

void componer(benchmark::State &state)
{
    cargaPerfil();
    int n = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray job = componeTicket(++n);
        bytes += job.size();
        benchmark::DoNotOptimize(job.constData());
    }
    state.SetBytesProcessed(bytes);
    const QList<QByteArray> lineas = componeTicket(0).split('\n');
    qsizetype ancho = 0;
    for (const QByteArray &l : lineas)
        ancho = std::max(ancho, l.size() - 1); // less its CR
    state.counters["lines"] = double(lineas.size() - 1);
    state.counters["columns"] = double(ancho);
}

// The whole job: composed, then sent to the spool route.
void componerYEnviar(benchmark::State &state)
{
    cargaPerfil();
    Carpeta carpeta({}, kLote);
    configuraSpool(carpeta);
    int n = 0;
    for (auto _ : state) {
        const Status s = RawPrinter::shared().send(
            QStringLiteral("Tickets"), QStringLiteral("Orbanza"), componeTicket(++n));
        if (!s.ok()) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
        carpeta.cuenta(state);
    }
    RawPrinter::shared().configure({});
}

// The send of composed bytes alone: the job, its number and its .txt rendering.
void enviarSpool(benchmark::State &state)
{
    cargaPerfil();
    const QByteArray job = componeTicket(1);
    Carpeta carpeta({}, kLote);
    configuraSpool(carpeta);
    for (auto _ : state) {
        const Status s
            = RawPrinter::shared().send(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), job);
        if (!s.ok()) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
        carpeta.cuenta(state);
    }
    state.SetBytesProcessed(state.iterations() * job.size());
    RawPrinter::shared().configure({});
}

// The floor: the same bytes written to a new file and closed.
void escrituraSuelo(benchmark::State &state)
{
    cargaPerfil();
    const QByteArray job = componeTicket(1);
    Carpeta carpeta({}, kLote);
    const QString base = carpeta.raiz() + u'/';
    int n = 0;
    for (auto _ : state) {
        QFile f(base + QStringLiteral("%1-Orbanza.prn").arg(++n, 6, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(job) != job.size()) {
            state.SkipWithError(qPrintable(f.errorString()));
            break;
        }
        f.close();
        carpeta.cuenta(state);
    }
    state.SetBytesProcessed(state.iterations() * job.size());
}

// What the spool route cannot go below: the job and its rendering, already made, written to
// two new files.
void escrituraDosFicheros(benchmark::State &state)
{
    cargaPerfil();
    const QByteArray job = componeTicket(1);
    const QByteArray txt = renderEscPos(job, QStringLiteral("CP850")).toUtf8();
    Carpeta carpeta({}, kLote);
    const QString base = carpeta.raiz() + u'/';
    int n = 0;
    for (auto _ : state) {
        const QString nombre
            = base + QStringLiteral("%1-Orbanza").arg(++n, 6, 10, QLatin1Char('0'));
        for (const auto &[sufijo, datos] : { std::pair { ".prn", &job }, { ".txt", &txt } }) {
            QFile f(nombre + QLatin1String(sufijo));
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                || f.write(*datos) != datos->size()) {
                state.SkipWithError(qPrintable(f.errorString()));
                return;
            }
        }
        carpeta.cuenta(state);
    }
}

// The person-readable rendering the spool route writes beside each job.
void renderizar(benchmark::State &state)
{
    cargaPerfil();
    const QByteArray job = componeTicket(1);
    for (auto _ : state) {
        const QByteArray txt = renderEscPos(job, QStringLiteral("CP850")).toUtf8();
        benchmark::DoNotOptimize(txt.constData());
    }
    state.SetBytesProcessed(state.iterations() * job.size());
}

} // namespace

BENCHMARK(renderizar)->Name("Receipt_RenderTxt")->Unit(benchmark::kMicrosecond);
BENCHMARK(componer)->Name("Receipt_Compose")->Unit(benchmark::kMicrosecond);
BENCHMARK(componerYEnviar)->Name("Receipt_ComposeAndSpool")->Unit(benchmark::kMicrosecond);
BENCHMARK(enviarSpool)->Name("Receipt_SpoolSend")->Unit(benchmark::kMicrosecond);
BENCHMARK(escrituraSuelo)->Name("Receipt_BareWriteFloor")->Unit(benchmark::kMicrosecond);
BENCHMARK(escrituraDosFicheros)->Name("Receipt_BareWriteTwoFiles")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv);
}
