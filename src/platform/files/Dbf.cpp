/*
 * Reads a dBase table through shapelib behind a movable owner of its handle. open() checks that
 * the file is there and readable before shapelib sees it, and keeps the code page that text()
 * decodes with. The cell readers go through validCell() first, so a record or field out of range
 * reads as null, empty or zero. date() and number() ask isNull() before they read, and isNull()
 * itself uses text() for date fields.
 */
#include "platform/files/Dbf.h"

#include "platform/core/Codepage.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

namespace kuz::platform {

struct Dbf::Handle
{
    DBFHandle dbf = nullptr;
    QByteArray codepage;
    ~Handle()
    {
        if (dbf)
            DBFClose(dbf);
    }
};

// The destructor and moves are defined here because unique_ptr needs the whole of Handle to delete
// it, and the header only declares it. A Dbf that was moved from holds no handle and can only be
// destroyed or assigned to.
Dbf::Dbf(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{ }
Dbf::~Dbf() = default;
Dbf::Dbf(Dbf &&) noexcept = default;
Dbf &Dbf::operator=(Dbf &&) noexcept = default;

Result<Dbf> Dbf::open(const QString &path, const char *codepage)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Result<Dbf>::failure(QStringLiteral("No se encuentra el fichero ") + path);
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return Result<Dbf>::failure(QStringLiteral("No se puede leer el fichero ") + path);
    probe.close();
    auto handle = std::make_unique<Handle>();
    handle->dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!handle->dbf)
        return Result<Dbf>::failure(
            QStringLiteral("El fichero no es una tabla dBase válida: ") + path);
    // A copy of the characters, so the caller's pointer need not outlive this call.
    handle->codepage = codepage;
    return Dbf(std::move(handle));
}

int Dbf::recordCount() const
{
    return DBFGetRecordCount(m_handle->dbf);
}

int Dbf::fieldCount() const
{
    return DBFGetFieldCount(m_handle->dbf);
}

int Dbf::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Dbf::fieldName(int field) const
{
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(m_handle->dbf, field, name, &width, &decimals);
    return QString::fromLatin1(name);
}

char Dbf::fieldType(int field) const
{
    return DBFGetNativeFieldType(m_handle->dbf, field);
}

bool Dbf::validCell(int record, int field) const
{
    return record >= 0 && record < recordCount() && field >= 0 && field < fieldCount();
}

// False for a record out of range too, so false does not mean that the record exists.
bool Dbf::isDeleted(int record) const
{
    return record >= 0 && record < recordCount() && DBFIsRecordDeleted(m_handle->dbf, record);
}

int Dbf::firstRecord() const
{
    for (int r = 0; r < recordCount(); ++r) {
        if (!isDeleted(r))
            return r;
    }
    return -1;
}

bool Dbf::isNull(int record, int field) const
{
    if (!validCell(record, field) || DBFIsAttributeNULL(m_handle->dbf, record, field))
        return true;
    if (fieldType(field) != 'D')
        return false;
    // Blanks or zeros are how dBase writes an empty date.
    const QString t = text(record, field).trimmed();
    // "00000000" has 8 zeros in 8 characters and is null; "20240307" has 3 and is not.
    return t.isEmpty() || t.count(u'0') == t.size();
}

QString Dbf::text(int record, int field) const
{
    if (!validCell(record, field))
        return {};
    // The pointer belongs to shapelib, which may reuse its buffer at the next read, so the bytes
    // are copied at once.
    const char *raw = DBFReadStringAttribute(m_handle->dbf, record, field);
    QByteArray bytes(raw ? raw : "");
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return Codepage::decode(bytes, m_handle->codepage.constData());
}

QDate Dbf::date(int record, int field) const
{
    if (isNull(record, field))
        return {};
    return QDate::fromString(text(record, field).trimmed(), QStringLiteral("yyyyMMdd"));
}

// Null and out-of-range cells also give 0; a caller that must tell them from a stored zero asks
// isNull() first.
double Dbf::number(int record, int field) const
{
    if (isNull(record, field))
        return 0;
    return DBFReadDoubleAttribute(m_handle->dbf, record, field);
}

} // namespace kuz::platform
