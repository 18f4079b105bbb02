/*
 * Gathers the properties of one file into the object's fields, and parses Windows executables by
 * hand to reach their version strings. FindFileInfo drives the work: it resolves the path, fills
 * the flags, times and size, then maps a regular file into memory and hands its bytes to
 * versionBlock. That function follows offsets found in the file itself, so its reads go through
 * bounds-checked helpers and a broken link yields an empty block. readVersionStrings then searches
 * the block for known keys while the mapping is still alive.
 */
#include "platform/files/PropiedadesFichero.h"

#include "platform/core/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>
#include <QtEndian>

#include <optional>

namespace kuz::platform {

using platform::Paths;

namespace {

// Indices into the one process-wide list of icons, as the desktop's system list gives them:
// the same icon always has the same index.
int systemIconIndex(const QString &iconName)
{
    static QStringList icons;
    qsizetype at = icons.indexOf(iconName);
    // Names are only ever appended, so an index handed out earlier stays valid for the life of the
    // process.
    if (at < 0) {
        icons.append(iconName);
        at = icons.size() - 1;
    }
    return int(at);
}

// Offsets come from the file being parsed and may point anywhere, so one outside the data gives
// nullopt instead of a read past the end.
std::optional<quint32> read32(const QByteArray &b, qint64 at)
{
    if (at < 0 || at + 4 > b.size())
        return std::nullopt;
    // Reads through a byte pointer, so the value need not be aligned, and the result is the same
    // on a big-endian machine.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

std::optional<quint16> read16(const QByteArray &b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        return std::nullopt;
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Tries the mapped path as written. With a wildcard it takes the first directory entry that
// matches; without one, a name that does not exist is looked up again ignoring case.
QFileInfo firstMatch(const QString &path)
{
    QFileInfo info(Paths::map(path));
    const QString name = info.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        // Sorting by name makes the choice among several matches repeatable. Hidden entries count,
        // while "." and ".." are left out so that "*" cannot pick them.
        const QFileInfoList found
            = QDir(info.absolutePath())
                  .entryInfoList({ name },
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
        // A default QFileInfo does not exist, which the caller sees as not found.
        return found.isEmpty() ? QFileInfo() : found.first();
    }
    if (!info.exists() && !name.isEmpty())
        info = QFileInfo(Paths::findCaseInsensitive(info.absolutePath(), name));
    return info;
}

} // namespace

QString clsFileProp::fileTimeText(const QDateTime &utc, bool withTime)
{
    // The fields are taken as they stand, with no conversion here, so the caller must pass a time
    // already in UTC.
    const QDate d = utc.date();
    QString text = QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
    if (withTime) {
        const QTime t = utc.time();
        text += QStringLiteral(" %1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
    }
    return text;
}

QString clsFileProp::byteSizeText(qint64 size)
{
    QString digits = size > 0 ? QString::number(size) : QString();
    const QString separator = QLocale().groupSeparator();
    // Works from the right so that an insertion does not shift the positions still to come:
    // 1234567 gets separators at 4 and then 1, and the loop stops at -2.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits + QStringLiteral(" bytes");
}

bool clsFileProp::FindFileInfo(const QString &strFileName, bool bLargeIcon)
{
    Q_UNUSED(bLargeIcon) // the large and the small icon share their index
    if (strFileName.isEmpty())
        return false;
    // Keeps the name as asked for, in upper case, not the path it resolved to, and does so even
    // when no file is found.
    m_fileName = strFileName.toUpper();
    const QFileInfo info = firstMatch(strFileName);
    const bool found = info.exists();

    // Linux files have no archive, system, temporary or compressed bits; read-only is the
    // owner's write permission and hidden a name starting with a dot.
    m_readOnly = found && !(info.permissions() & QFileDevice::WriteOwner);
    m_hidden = found && info.isHidden();
    m_directory = found && info.isDir();
    m_system = m_archive = m_temporary = m_compress = false;
    // Normal means that none of the other attributes is set.
    m_normal = found && !m_readOnly && !m_hidden && !m_directory;

    // The zero of Windows file times, so a missing file shows "1/1/1601 0:0:0" as its creation
    // time.
    const QDateTime zero(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    QDateTime created = found ? info.birthTime() : zero;
    // Not every file system records a birth time; the time of the last metadata change stands in
    // for it.
    if (found && !created.isValid())
        created = info.metadataChangeTime();
    const QDateTime accessed = found ? info.lastRead() : zero;
    const QDateTime written = found ? info.lastModified() : zero;
    m_creationTime = fileTimeText(created.toUTC(), true);
    m_lastAccessTime = fileTimeText(accessed.toUTC(), false);
    m_lastWriteTime = fileTimeText(written.toUTC(), true);
    m_byteSize = byteSizeText(found && !m_directory ? info.size() : 0);

    // Reset before the early return, so a missing file does not keep the type and icon of the
    // previous call.
    m_fileType.clear();
    m_iconIndex = 0;
    if (!found)
        return false;

    if (info.isFile()) {
        QFile file(info.filePath());
        // An empty file cannot be mapped. Failing to open or map does not fail the call: the type
        // and icon are still filled in below.
        if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
            // Mapped, not read: only the headers and the resource pages are touched.
            if (const uchar *bytes = file.map(0, file.size())) {
                // fromRawData does not copy, so the parsing has to finish before unmap; the
                // strings kept are copies of their own.
                readVersionStrings(versionBlock(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(bytes), qsizetype(file.size()))));
                file.unmap(const_cast<uchar *>(bytes));
            }
        }
    }

    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    m_fileType = type.comment().left(80);
    m_iconIndex = systemIconIndex(type.iconName());
    return true;
}

// Treats the block as UTF-16 text and searches it for each key, instead of walking its nested
// structures. The first occurrence wins when several languages repeat a key.
void clsFileProp::readVersionStrings(const QByteArray &block)
{
    if (block.isEmpty())
        return;
    const QStringView text(reinterpret_cast<const char16_t *>(block.constData()), block.size() / 2);
    struct Key
    {
        const char *name;
        QString clsFileProp::*member;
    };
    const Key keys[] = {
        { "CompanyName", &clsFileProp::m_companyName },
        { "FileDescription", &clsFileProp::m_fileDescription },
        { "FileVersion", &clsFileProp::m_fileVersion },
        { "InternalName", &clsFileProp::m_internalName },
        { "LegalCopyright", &clsFileProp::m_legalCopyright },
        { "OriginalFilename", &clsFileProp::m_originalFileName },
        { "ProductName", &clsFileProp::m_productName },
        { "ProductVersion", &clsFileProp::m_productVersion },
    };
    for (const Key &k : keys) {
        // The NUL is part of the search, so a longer key that merely begins with this name does
        // not match.
        const QString name = QString::fromLatin1(k.name) + QChar(0);
        const qsizetype at = text.indexOf(name);
        if (at < 0)
            continue;
        // The value follows the name, its NUL and the padding to the next 4-byte boundary of
        // the block; the string's header (length, value length, type) precedes the name.
        const qsizetype nameByte = at * 2;
        // A 12-character name (NUL included) at byte 158 ends at 182, which rounds up to 184; the
        // value then starts at character 92.
        const qsizetype valueByte = (nameByte + name.size() * 2 + 3) / 4 * 4;
        const auto valueLength = read16(block, nameByte - 4);
        // An empty value has no text of its own, and scanning for it would pick up whatever
        // follows in the block.
        if (valueLength && *valueLength == 0) {
            (this->*k.member).clear();
            continue;
        }
        const qsizetype start = valueByte / 2;
        if (start > text.size())
            continue;
        qsizetype end = text.indexOf(QChar(0), start);
        if (end < 0)
            end = text.size();
        this->*k.member = text.mid(start, end - start).toString();
    }
}

// Goes from the headers to the resource directory, down its three levels to the data entry, and
// copies the bytes that entry describes.
QByteArray clsFileProp::versionBlock(const QByteArray &file)
{
    // DOS header, then the PE signature, the file header and the optional header.
    if (!file.startsWith("MZ"))
        return {};
    const auto peAt = read32(file, 0x3C);
    // mid gives an empty array when the offset lies past the end, so the comparison also covers a
    // bad offset. The explicit length keeps the two NULs in the signature.
    if (!peAt || file.mid(*peAt, 4) != QByteArray("PE\0\0", 4))
        return {};
    const qint64 header = qint64(*peAt) + 4;
    const auto sections = read16(file, header + 2);
    const auto optionalSize = read16(file, header + 16);
    const qint64 optional = header + 20;
    const auto magic = read16(file, optional);
    if (!sections || !optionalSize || !magic)
        return {};
    // The directory list starts later in the 64-bit format (0x20b), whose optional header has
    // wider fields. Entries take 8 bytes each and resources are the third.
    const qint64 directories = optional + (*magic == 0x20b ? 112 : 96);
    const auto resourceRva = read32(file, directories + 2 * 8); // the resource directory
    if (!resourceRva || *resourceRva == 0)
        return {};

    // The section table follows the optional header, whose length is taken from the file header
    // rather than assumed.
    const qint64 sectionTable = optional + *optionalSize;
    auto fileOffset = [&](quint32 rva) -> qint64 {
        for (int i = 0; i < *sections; ++i) {
            const qint64 s = sectionTable + qint64(i) * 40;
            const auto size = read32(file, s + 8);
            const auto address = read32(file, s + 12);
            const auto rawSize = read32(file, s + 16);
            const auto raw = read32(file, s + 20);
            if (!size || !address || !rawSize || !raw)
                return -1;
            // Turns an address in memory into a position in the file: with a section at 0x3000
            // stored at 0x1800, 0x3010 becomes 0x1810. The sum is done in 64 bits so it cannot
            // wrap.
            const quint32 span = std::max(*size, *rawSize);
            if (rva >= *address && rva < qint64(*address) + span)
                return qint64(*raw) + (rva - *address);
        }
        return -1;
    };
    const qint64 root = fileOffset(*resourceRva);
    if (root < 0)
        return {};

    // Resource tree: type, name, language. The entry of the type (or the first entry of the
    // lower levels) is followed down to the data entry.
    auto entry = [&](qint64 directory, std::optional<quint32> wantedId) -> std::optional<quint32> {
        const auto named = read16(file, directory + 12);
        const auto ids = read16(file, directory + 14);
        if (!named || !ids)
            return std::nullopt;
        // Named and numbered entries sit in one array after the 16-byte directory header, 8 bytes
        // each.
        const int count = *named + *ids;
        for (int i = 0; i < count; ++i) {
            const auto id = read32(file, directory + 16 + qint64(i) * 8);
            const auto target = read32(file, directory + 16 + qint64(i) * 8 + 4);
            if (!id || !target)
                return std::nullopt;
            if (!wantedId || (*id == *wantedId))
                return *target;
        }
        return std::nullopt;
    };
    // The top bit of a target marks a further directory and the other bits are an offset from the
    // root: 0x80000018 leads to root + 0x18.
    constexpr quint32 kSubdirectory = 0x80000000u;
    constexpr quint32 kVersionType = 16;
    auto type = entry(root, kVersionType);
    if (!type || !(*type & kSubdirectory))
        return {};
    auto name = entry(root + (*type & ~kSubdirectory), std::nullopt);
    if (!name || !(*name & kSubdirectory))
        return {};
    auto language = entry(root + (*name & ~kSubdirectory), std::nullopt);
    // The third level must lead to a data entry, so here the bit has to be clear.
    if (!language || (*language & kSubdirectory))
        return {};
    const auto dataRva = read32(file, root + *language);
    const auto dataSize = read32(file, root + *language + 4);
    if (!dataRva || !dataSize)
        return {};
    // Unlike the links in the tree, the data entry holds a memory address, which needs translating
    // through the sections again.
    const qint64 data = fileOffset(*dataRva);
    // mid would silently shorten a block that runs past the end of the file; such a block is
    // refused whole.
    if (data < 0 || data + *dataSize > file.size())
        return {};
    return file.mid(data, *dataSize);
}

} // namespace kuz::platform
