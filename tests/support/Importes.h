#pragma once

#include "platform/core/Importe.h"

#include <QString>

namespace kuz::test {

// An amount written as the tests write it ("10,50"); a text that is no amount gives the largest
// amount, so that the check that uses it fails instead of the test stopping.
inline platform::Importe eur(const char *texto)
{
    using platform::Importe;
    return Importe::fromText(QString::fromUtf8(texto)).valueOr(Importe::max());
}

} // namespace kuz::test
