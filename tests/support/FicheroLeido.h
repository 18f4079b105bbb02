#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

namespace kuz::test {

// The bytes of a file a test reads back; "<no existe>" when there is none.
inline QByteArray leeFichero(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The lines of a file written in no fixed order, sorted, to compare with the expected ones.
inline QList<QByteArray> lineasOrdenadas(const QByteArray &bytes)
{
    QList<QByteArray> l = bytes.split('\n');
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace kuz::test
