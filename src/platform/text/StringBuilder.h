#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {

// A growable text buffer: long texts are built bit by bit and the buffer grows in whole
// chunks, so adding n characters costs about n / ChunkSize reallocations.
class cStringBuilder
{
public:
    static constexpr int kDefaultChunkSize = 8192;

    int Length() const { return m_length; }
    int Capacity() const { return int(m_buffer.size()); }
    int ChunkSize() const { return m_chunkSize; }
    // A step below 1 would never make room; it is refused and the old step kept.
    bool ChunkSize(int iChunkSize);

    QString toString() const { return m_buffer.left(m_length); }
    // Replaces the text; an empty text empties the builder as Clear does.
    void TheString(const QString &sThis);

    // Empties the builder and releases the buffer; the chunk size stays.
    void Clear();
    void AppendNL(const QString &sThis);
    void Append(const QString &sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Inserts after the first iIndex characters (0 to Length).
    platform::Status Insert(int iIndex, const QString &sThis);
    platform::Status InsertByVal(int iIndex, QString sThis) { return Insert(iIndex, sThis); }
    // Removes lLen characters after the first iIndex; capacity is unchanged.
    platform::Status Remove(int iIndex, int lLen);
    // 1-based position of the first occurrence lying wholly within the text, from
    // lStartIndex (1-based; 0 or less searches from the start); 0 when none or when sToFind
    // is empty. compare 0 compares characters exactly, 1 ignores letter case.
    int Find(const QString &sToFind, int lStartIndex = 0, int compare = 0) const;
    // Gives back spare room beyond one chunk.
    void HeapMinimize();

private:
    void reserveFor(qsizetype needed);

    QString m_buffer; // Capacity characters; the text is the first m_length
    int m_length = 0;
    int m_chunkSize = kDefaultChunkSize;
};

} // namespace kuz::platform
