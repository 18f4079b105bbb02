// The JSON reader on untrusted text: a well-formed document and one full of bad literals, of
// growing sizes. The time and the error text grow in proportion to the input.
#include "platform/text/Json.h"

#include <benchmark/benchmark.h>

using namespace kuz::platform;

namespace {

QString malformado(qsizetype bytes)
{
    QString doc = QStringLiteral("[");
    while (doc.size() < bytes)
        doc += QStringLiteral("tx,");
    return doc + QStringLiteral("1]");
}

QString correcto(qsizetype bytes)
{
    QString doc = QStringLiteral("[");
    while (doc.size() < bytes)
        doc += QStringLiteral(R"({"a":1.5,"b":"texto"},)");
    return doc + QStringLiteral("null]");
}

void BM_LeeJSON_Malformado(benchmark::State &state)
{
    const QString doc = malformado(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LeeJSON(doc));
        state.counters["errores"] = double(ErroresJSON().size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeeJSON_Malformado)
    ->RangeMultiplier(8)
    ->Range(8 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_LeeJSON_Correcto(benchmark::State &state)
{
    const QString doc = correcto(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LeeJSON(doc));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeeJSON_Correcto)
    ->RangeMultiplier(8)
    ->Range(8 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
