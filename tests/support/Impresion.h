#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>

namespace kuz::test {

// The bytes of a list of codes, for expected jobs that hold bytes a string literal cannot.
inline QByteArray bytes(std::initializer_list<int> codigos)
{
    QByteArray b;
    for (int c : codigos)
        b += char(c);
    return b;
}

// The raw jobs a spool folder holds, in the order they were sent.
QList<QByteArray> trabajosEnCola(const QString &carpeta);
// A new print file holding `bytes`, as a layout hands one to a sender.
QString ficheroImpresion(const QByteArray &bytes);
// Bills printed into `carpeta`: every printer spools there, and the footer file the demo's
// payment methods print is a file of its own there, named by the terminal's parameter.
void cuentasEnCarpeta(const QString &carpeta);

} // namespace kuz::test
