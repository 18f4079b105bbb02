#include "platform/text/StringBuilder.h"

#include <algorithm>

namespace kuz::platform {

namespace {
platform::Status outOfRange()
{
    // The runtime's error 9.
    return platform::Status::failure(QStringLiteral("El subíndice está fuera del intervalo"));
}
} // namespace

bool cStringBuilder::ChunkSize(int iChunkSize)
{
    if (iChunkSize < 1)
        return false;
    m_chunkSize = iChunkSize;
    return true;
}

void cStringBuilder::reserveFor(qsizetype needed)
{
    const qsizetype capacity = m_buffer.size();
    if (needed <= capacity)
        return;
    const qsizetype chunks = (needed - capacity + m_chunkSize - 1) / m_chunkSize;
    m_buffer.append(QString(chunks * m_chunkSize, QLatin1Char(' ')));
}

void cStringBuilder::TheString(const QString &sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    reserveFor(sThis.size());
    std::copy(sThis.cbegin(), sThis.cend(), m_buffer.begin());
    m_length = int(sThis.size());
}

void cStringBuilder::Clear()
{
    m_buffer = QString();
    m_length = 0;
}

void cStringBuilder::AppendNL(const QString &sThis)
{
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString &sThis)
{
    if (sThis.isEmpty())
        return;
    reserveFor(qsizetype(m_length) + sThis.size());
    std::copy(sThis.cbegin(), sThis.cend(), m_buffer.begin() + m_length);
    m_length += int(sThis.size());
}

platform::Status cStringBuilder::Insert(int iIndex, const QString &sThis)
{
    if (iIndex < 0 || iIndex > m_length)
        return outOfRange();
    if (sThis.isEmpty())
        return {};
    const int n = int(sThis.size());
    reserveFor(qsizetype(m_length) + n);
    QChar *data = m_buffer.data();
    std::copy_backward(data + iIndex, data + m_length, data + m_length + n);
    std::copy(sThis.cbegin(), sThis.cend(), data + iIndex);
    m_length += n;
    return {};
}

platform::Status cStringBuilder::Remove(int iIndex, int lLen)
{
    if (iIndex < 0 || lLen < 0 || iIndex > m_length || qint64(iIndex) + lLen > m_length)
        return outOfRange();
    if (lLen == 0)
        return {};
    QChar *data = m_buffer.data();
    // The freed room keeps its old characters.
    std::copy(data + iIndex + lLen, data + m_length, data + iIndex);
    m_length -= lLen;
    return {};
}

int cStringBuilder::Find(const QString &sToFind, int lStartIndex, int compare) const
{
    if (sToFind.isEmpty() || m_length == 0)
        return 0;
    const qsizetype from = lStartIndex >= 1 ? lStartIndex - 1 : 0;
    if (from >= m_length)
        return 0;
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype at = QStringView(m_buffer).left(m_length).indexOf(sToFind, from, cs);
    return at < 0 ? 0 : int(at + 1);
}

void cStringBuilder::HeapMinimize()
{
    qsizetype capacity = m_buffer.size();
    if (capacity - m_length <= m_chunkSize)
        return;
    while (capacity - m_length > m_chunkSize)
        capacity -= m_chunkSize;
    m_buffer.truncate(capacity);
    m_buffer.squeeze();
}

} // namespace kuz::platform
