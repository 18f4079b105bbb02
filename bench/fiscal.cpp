// The TicketBAI document of a ticket, built and written: the close builds one for every
// reported ticket inside its transaction. Target: a 200-line ticket under 5 ms.
#include "fiscal/ticketbai/FacturaTicketBAI.h"

#include <benchmark/benchmark.h>

using namespace kuz::fiscal::ticketbai;
using kuz::platform::Importe;

namespace {

void TicketBaiDocument(benchmark::State &state)
{
    PeticionTBAI p;
    p.emisor = { QStringLiteral("B00000000"), QStringLiteral("Restaurante de Pruebas S.L."),
        QStringLiteral("TBAIGI0000000000"), QStringLiteral("B11111111"), QStringLiteral("KUZ TPV"),
        QStringLiteral("3.0"), QStringLiteral("KUZ0001") };
    p.serie = QStringLiteral("0726");
    p.numero = 4711;
    p.expedicion = QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5));
    p.factorIva = 1.10;
    p.dto = Importe::fromUnits(100000); // 10 %
    p.tips = Importe::fromUnits(20000);
    Importe total = p.tips;
    for (int i = 0; i < state.range(0); ++i) {
        const Importe precio = Importe::fromUnits(11000 + 1000 * (i % 17));
        p.lineas.push_back({ QStringLiteral("Ración de rabas & txakoli nº %1").arg(i),
            double(1 + i % 3), precio, i % 5 == 0 });
        total += precio * (1 + i % 3);
    }
    p.total = total;
    p.anterior = { p.serie, 4710, p.expedicion.date(), QString(100, u'A') };
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentoTicketBAI(p));
}
BENCHMARK(TicketBaiDocument)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
