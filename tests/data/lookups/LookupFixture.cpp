/*
 * Builds expected amounts from text and runs tables of reader cases, comparing each result by the
 * type of its expected value.
 */
#include "LookupFixture.h"

namespace kuz::test {

// A text that does not parse marks the test as failed and yields a default amount, so the caller
// can go on.
platform::Importe euros(const char *texto)
{
    auto r = platform::Importe::fromText(QString::fromUtf8(texto));
    EXPECT_TRUE(r.ok()) << texto << ": " << r.error().toStdString();
    return r.valueOr(platform::Importe());
}

QVariant importe(const char *texto)
{
    return QVariant::fromValue(euros(texto));
}

void checkReaderCases(const std::vector<ReaderCase> &cases)
{
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.read();
        // The message reads the value only when the expectation fails, which is when there is one.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(r.ok()) << "expected a failure, got "
                                 << r.value().toString().toStdString();
            continue;
        }
        // Leaves this function only: later cases are skipped, but the calling test continues.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        if (c.expected.metaType() == QMetaType::fromType<platform::Importe>())
            EXPECT_EQ(r.value().value<platform::Importe>(), c.expected.value<platform::Importe>());
        else if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(r.value().toDouble(), c.expected.toDouble());
        else if (c.expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(r.value().toBool(), c.expected.toBool());
        else if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(r.value().toInt(), c.expected.toInt());
        else
            EXPECT_EQ(r.value().toString(), c.expected.toString());
        // The kind of the result is part of the contract ("0" is not 0).
        EXPECT_EQ(r.value().typeId(), c.expected.typeId());
    }
}

} // namespace kuz::test
