#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>

namespace kuz::test {

// Bytes written as a literal, NULs and all: "A\0B"_b.
inline QByteArray operator""_b(const char *s, size_t n)
{
    return QByteArray(s, qsizetype(n));
}

// The bytes of a list of codes, for expected jobs that hold bytes a string literal cannot.
inline QByteArray bytes(std::initializer_list<int> codigos)
{
    QByteArray b;
    for (int c : codigos)
        b += char(c);
    return b;
}

// `n` spaces.
inline QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

// The printers' notices as the user reads them.
inline const QString kNoDisponible = QStringLiteral("Error: Impresora no disponible...");
inline const QString kReintentar
    = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
// A listing sent to "<< Excel >>" as if it were a printer.
inline const QString kNoEsImpresoraExcel = QStringLiteral(
    "Error de impresión: El listado no se puede imprimir en << Excel >>: elija una impresora");

// The raw jobs a spool folder holds, in the order they were sent.
QList<QByteArray> trabajosEnCola(const QString &carpeta);
// A new print file holding `bytes`, as a layout hands one to a sender.
QString ficheroImpresion(const QByteArray &bytes);
// Bills printed into `carpeta`: every printer spools there, and the footer file the demo's
// payment methods print is a file of its own there, named by the terminal's parameter.
void cuentasEnCarpeta(const QString &carpeta);

} // namespace kuz::test
