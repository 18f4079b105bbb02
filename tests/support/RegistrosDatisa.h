#pragma once

// The ticket records of an accounting export file read back: each document's base, VAT and
// total as the file declares them, by department and document number.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <utility>

namespace kuz::test {

// Base, VAT and total of a document as an export or a fiscal record declares them.
struct CifrasDocumento
{
    QString base, iva, total;
    bool operator==(const CifrasDocumento &) const = default;
};
inline std::ostream &operator<<(std::ostream &os, const CifrasDocumento &c)
{
    return os << c.base.toStdString() << '|' << c.iva.toStdString() << '|' << c.total.toStdString();
}

inline std::map<std::pair<int, int>, CifrasDocumento> RegistrosDatisa(const QByteArray &contenido)
{
    std::map<std::pair<int, int>, CifrasDocumento> leidas;
    for (const QString &r : QString::fromLatin1(contenido).split(QStringLiteral("\r\n"))) {
        // The ticket records: "1" and 48 fields (a cash movement of department 1 starts
        // alike).
        QStringList c = r.split(u',');
        if (c.size() != 48 || c[0] != QStringLiteral("\"1\""))
            continue;
        for (QString &v : c)
            v.remove(u'"');
        leidas[{ c[1].toInt(), c[4].toInt() }] = { c[10], c[12], c[43] };
    }
    return leidas;
}

} // namespace kuz::test
