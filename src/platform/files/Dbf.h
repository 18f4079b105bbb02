#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>

namespace kuz::platform {

// Reads a dBase (.DBF) table. Records are numbered from 0; deleted records are kept in the
// numbering and told apart by isDeleted(), so a reader can hide them.
class Dbf
{
public:
    ~Dbf();
    Dbf(Dbf &&) noexcept;
    Dbf &operator=(Dbf &&) noexcept;

    // Opens the file for reading; a missing or unreadable file is a failure with the reason.
    static Result<Dbf> open(const QString &path, const char *codepage = "CP850");

    int recordCount() const;
    int fieldCount() const;
    // The field's index, its name compared without regard to letter case; -1 when missing.
    int fieldIndex(const QString &name) const;
    QString fieldName(int field) const;
    char fieldType(int field) const; // 'C', 'N', 'D', 'L', ...

    bool isDeleted(int record) const;
    // The first record that is not deleted; -1 when there is none.
    int firstRecord() const;

    bool isNull(int record, int field) const;
    // Text fields decoded from the table's code page, trailing blanks removed.
    QString text(int record, int field) const;
    // A date field (stored YYYYMMDD); an invalid QDate when empty or not a date.
    QDate date(int record, int field) const;
    double number(int record, int field) const;

private:
    struct Handle;
    explicit Dbf(std::unique_ptr<Handle> handle);
    bool validCell(int record, int field) const;
    std::unique_ptr<Handle> m_handle;
};

} // namespace kuz::platform
