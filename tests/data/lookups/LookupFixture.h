#pragma once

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

// A case of a reader table: `expected` invalid means the call must fail to its caller.
struct ReaderCase
{
    std::string name;
    Reader read;
    QVariant expected;
};

void checkReaderCases(const std::vector<ReaderCase> &cases);

} // namespace kuz::test
