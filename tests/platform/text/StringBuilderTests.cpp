/*
 * Checks cStringBuilder, which collects text in a buffer that grows by whole chunks, so most tests
 * look at Capacity as well as at the text. Insert and Remove count positions from 0, while Find
 * returns positions from 1 and uses 0 for no match. Removing text keeps the buffer; Clear, an
 * empty TheString and HeapMinimize give room back.
 */
#include "platform/text/StringBuilder.h"
#include "support/ImprimeTexto.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kuz::platform {
namespace {

TEST(StringBuilder, NewBuilderIsEmptyWithDefaultChunk)
{
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_TRUE(sb.toString().isEmpty());
}

// Capacity is the length rounded up to a multiple of 8192. Exactly 8192 characters still fit in
// one chunk and one more takes a second; 100 + 20000 need three, which makes 24576.
TEST(StringBuilder, CapacityGrowsByWholeChunks)
{
    struct Case
    {
        int firstLength;
        int secondLength;
        int capacity;
    };
    const Case cases[] = {
        { 1, 0, 8192 },
        { 8192, 0, 8192 },
        { 8192, 1, 16384 },
        { 20000, 0, 24576 }, // three chunks in one step
        { 100, 20000, 24576 },
    };
    for (const Case &c : cases) {
        cStringBuilder sb;
        sb.Append(QString(c.firstLength, QLatin1Char('x')));
        sb.Append(QString(c.secondLength, QLatin1Char('y')));
        EXPECT_EQ(sb.Capacity(), c.capacity) << c.firstLength << "+" << c.secondLength;
        EXPECT_EQ(sb.Length(), c.firstLength + c.secondLength);
        // Growing must carry over the characters already stored, so the text is compared as well
        // as the sizes.
        EXPECT_EQ(sb.toString(),
            QString(c.firstLength, QLatin1Char('x')) + QString(c.secondLength, QLatin1Char('y')));
    }
}

TEST(StringBuilder, AppendAndAppendNL)
{
    cStringBuilder sb;
    sb.AppendNL(QStringLiteral("ab"));
    // Two letters plus the carriage return and line feed that AppendNL adds.
    EXPECT_EQ(sb.Length(), 4);
    EXPECT_EQ(sb.toString(), QStringLiteral("ab\r\n"));
    sb.Append(QString());
    sb.AppendByVal(QStringLiteral("ñé€"));
    EXPECT_EQ(sb.toString(), QStringLiteral("ab\r\nñé€"));
}

TEST(StringBuilder, InsertGrowsAndKeepsEveryCharacter)
{
    cStringBuilder sb;
    const QString head(4000, QLatin1Char('a'));
    const QString tail(4000, QLatin1Char('b'));
    sb.Append(head + tail);
    ASSERT_EQ(sb.Capacity(), 8192);
    const QString middle(10000, QLatin1Char('m'));
    // The text grows to 18000 characters, more than two chunks hold, so the buffer has to grow
    // while the tail moves behind the inserted part.
    ASSERT_TRUE(sb.Insert(4000, middle).ok());
    EXPECT_EQ(sb.Capacity(), 24576);
    EXPECT_EQ(sb.toString(), head + middle + tail);

    cStringBuilder small;
    small.Append(QStringLiteral("bd"));
    // The text goes from bd to abd, then abcd, then abcde. Each index refers to the text as the
    // previous step left it.
    ASSERT_TRUE(small.Insert(0, QStringLiteral("a")).ok());
    ASSERT_TRUE(small.InsertByVal(2, QStringLiteral("c")).ok());
    ASSERT_TRUE(small.Insert(4, QStringLiteral("e")).ok()); // at Length: appends
    EXPECT_EQ(small.toString(), QStringLiteral("abcde"));
}

TEST(StringBuilder, RemoveKeepsCapacity)
{
    cStringBuilder sb;
    sb.Append(QStringLiteral("abcd"));
    ASSERT_TRUE(sb.Remove(1, 2).ok());
    EXPECT_EQ(sb.toString(), QStringLiteral("ad"));
    EXPECT_EQ(sb.Capacity(), 8192);
    // Even with all text removed the buffer stays, unlike after an empty TheString.
    ASSERT_TRUE(sb.Remove(0, 2).ok());
    EXPECT_TRUE(sb.toString().isEmpty());
}

TEST(StringBuilder, OutOfRangeFailsAndChangesNothing)
{
    struct Case
    {
        bool insert;
        int index;
        int len;
    };
    // Each row just breaks a limit of the four-character text. Inserting at 4 would be allowed, so
    // 5 is the first bad index; removing 2 from index 3 would end at 5. An index beyond the end
    // fails even when nothing is to be removed.
    const Case cases[] = {
        { true, -1, 0 },
        { true, 5, 0 },
        { false, -1, 1 },
        { false, 5, 0 },
        { false, 3, 2 },
        { false, 1, -1 },
    };
    for (const Case &c : cases) {
        cStringBuilder sb;
        sb.Append(QStringLiteral("abcd"));
        const platform::Status s
            = c.insert ? sb.Insert(c.index, QStringLiteral("x")) : sb.Remove(c.index, c.len);
        EXPECT_FALSE(s.ok()) << c.insert << " " << c.index << " " << c.len;
        EXPECT_FALSE(s.error().isEmpty());
        EXPECT_EQ(sb.toString(), QStringLiteral("abcd"));
        // A refused call must not have enlarged the buffer either.
        EXPECT_EQ(sb.Capacity(), 8192);
    }
}

TEST(StringBuilder, TheStringReplacesAndEmptyClears)
{
    cStringBuilder sb;
    sb.Append(QString(9000, QLatin1Char('z')));
    // Four characters would fit in one chunk, but the two chunks taken for the 9000 are kept. Only
    // the empty text below releases them.
    sb.TheString(QStringLiteral("hola"));
    EXPECT_EQ(sb.toString(), QStringLiteral("hola"));
    EXPECT_EQ(sb.Capacity(), 16384);
    sb.TheString(QString());
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
}

TEST(StringBuilder, ClearReleasesBufferButKeepsChunkSize)
{
    cStringBuilder sb;
    // Set before the first Append, so the 12 characters take two chunks of 10.
    ASSERT_TRUE(sb.ChunkSize(10));
    sb.Append(QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(sb.Capacity(), 20);
    sb.Clear();
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.ChunkSize(), 10);
}

TEST(StringBuilder, ChunkSizeBelowOneIsRefused)
{
    cStringBuilder sb;
    EXPECT_FALSE(sb.ChunkSize(0));
    EXPECT_FALSE(sb.ChunkSize(-5));
    // A refused size leaves the previous one in force, as the capacity after the Append confirms.
    EXPECT_EQ(sb.ChunkSize(), 8192);
    sb.Append(QStringLiteral("a"));
    EXPECT_EQ(sb.Capacity(), 8192);
}

TEST(StringBuilder, Find)
{
    struct Case
    {
        const char *text;
        const char *find;
        int start;
        int compare;
        int position;
    };
    // The start also counts from 1, and 0 or less searches from the beginning. With start 3, abcb
    // skips the b at 2 and finds the one at 4. A compare value of 1 ignores letter case. An empty
    // search text is never found.
    const Case cases[] = {
        { "abc", "b", 0, 0, 2 }, { "abc", "b", 1, 0, 2 }, { "abc", "b", 3, 0, 0 },
        { "abc", "b", -4, 0, 2 }, { "abcb", "b", 3, 0, 4 }, { "abc", "B", 0, 0, 0 },
        { "abc", "B", 0, 1, 2 }, { "abc", "x", 0, 0, 0 }, { "abc", "", 0, 0, 0 },
        { "abc", "cd", 0, 0, 0 }, // a match must lie within the text, not the spare room
    };
    for (const Case &c : cases) {
        cStringBuilder sb;
        sb.Append(QString::fromUtf8(c.text));
        EXPECT_EQ(sb.Find(QString::fromUtf8(c.find), c.start, c.compare), c.position)
            << c.text << " / " << c.find << " from " << c.start;
    }
}

// Remove shortens the text but keeps the buffer, where old characters may remain behind the end.
// The search has to stop at Length, not at Capacity.
TEST(StringBuilder, FindIgnoresStaleCharactersAfterRemove)
{
    cStringBuilder sb;
    sb.Append(QStringLiteral("abcXYZ"));
    ASSERT_TRUE(sb.Remove(3, 3).ok());
    EXPECT_EQ(sb.Find(QStringLiteral("X")), 0);
}

TEST(StringBuilder, HeapMinimizeLeavesAtMostOneChunkSpare)
{
    cStringBuilder sb;
    sb.Append(QString(30000, QLatin1Char('a')));
    ASSERT_EQ(sb.Capacity(), 32768);
    // Leaves 1000 characters in a buffer of four chunks; HeapMinimize then cuts it to the single
    // chunk they need.
    ASSERT_TRUE(sb.Remove(0, 29000).ok());
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QString(1000, QLatin1Char('a')));
    sb.HeapMinimize(); // nothing more to give back
    EXPECT_EQ(sb.Capacity(), 8192);
}

} // namespace
} // namespace kuz::platform
