#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kuz::test {

// The raw jobs a spool folder holds, in the order they were sent.
QList<QByteArray> trabajosEnCola(const QString &carpeta);
// A new print file holding `bytes`, as a layout hands one to a sender.
QString ficheroImpresion(const QByteArray &bytes);

} // namespace kuz::test
