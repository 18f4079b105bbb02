#pragma once

// A benchmark run that only checks that every case still runs (scripts/bench-once, the suite's
// Benchmarks.* tests): with KUZ_BENCH_ONCE set, the iterations, repetitions and minimum times a
// case fixes for its measurement come down to one short pass, which the command line cannot
// override (a case's own setting wins over the flags), and the biggest sites shrink.

#include <QtGlobal>

#include <algorithm>

namespace kuz::test {

inline bool benchUnaVez()
{
    return qEnvironmentVariableIsSet("KUZ_BENCH_ONCE");
}
inline int benchIteraciones(int n)
{
    return benchUnaVez() ? 1 : n;
}
inline int benchRepeticiones(int n)
{
    return benchUnaVez() ? 1 : n;
}
inline double benchTiempoMinimo(double segundos)
{
    return benchUnaVez() ? 1e-6 : segundos;
}
// The rows of a site that only has to show the case runs: a year of sales of 20,000 lines
// instead of a million, which would take most of a minute to write and list.
inline qint64 benchLineas(qint64 n)
{
    return benchUnaVez() ? std::min<qint64>(n, 20000) : n;
}

} // namespace kuz::test
