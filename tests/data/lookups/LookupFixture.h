#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "support/DbFixture.h"

#include <QVariant>

#include <functional>
#include <string>

namespace kuz::test {

// Database tests of the lookups, on both engines.
class LookupTest : public DbTest
{
};

// One reader call, its result made comparable.
using Reader = std::function<platform::Result<QVariant>()>;

template <typename T> platform::Result<QVariant> asVariant(const platform::Result<T> &r)
{
    if (!r.ok())
        return platform::Result<QVariant>::failure(r.error());
    return QVariant::fromValue(r.value());
}

// An amount written as the terminal writes it ("10,5"); as a reader case's expected value.
platform::Importe euros(const char *texto);
QVariant importe(const char *texto);

// A case of a reader table: `expected` invalid means the call must fail to its caller.
struct ReaderCase
{
    std::string name;
    Reader read;
    QVariant expected;
};

void checkReaderCases(const std::vector<ReaderCase> &cases);

} // namespace kuz::test
