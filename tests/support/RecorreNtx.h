#pragma once

// Reads an NTX index the way the front office walks it, apart from the program's writer: every
// key in order, with the tree's shape checked on the way.

#include <QByteArray>
#include <QString>

#include <vector>

namespace kuz::test {

struct EntradaNtx
{
    QByteArray clave;
    quint32 registro = 0; // from 1
};

struct RecorridoNtx
{
    QString error; // empty when the tree is sound
    QString expresion;
    int tamanoClave = 0;
    int maxClaves = 0;
    int niveles = 0; // the leaves' depth (1: the root is a leaf)
    int paginas = 0;
    std::vector<EntradaNtx> entradas; // in the order a walk meets them
    bool ok() const { return error.isEmpty(); }
};

// Walks the tree from its root; a page out of the file, a count above the page's room, leaves at
// different depths, a page met twice or keys out of order are errors.
RecorridoNtx recorreNtx(const QString &ruta);

} // namespace kuz::test
