#pragma once

#include "platform/core/Result.h"

#include <QHash>
#include <QString>

#include <optional>

// The first worksheet of a workbook (.xlsx, or the older .xls), read without a spreadsheet
// program: each cell as the text a Spanish workstation shows for it (12.5 reads "12,5").
namespace kuz::maintenance {

class HojaLibro
{
public:
    struct Celda
    {
        QString texto;
        std::optional<double> numero; // a number cell's value
    };

    // Row from 1, column from 0 (A); an absent cell is empty.
    Celda celda(int fila, int columna) const;
    QString texto(int fila, int columna) const { return celda(fila, columna).texto; }
    bool vacia(int fila, int columna) const { return texto(fila, columna).isEmpty(); }
    // The last row whose column A holds a value (0 when none does).
    int ultimaFilaColumnaA() const { return m_ultimaA; }

    void pon(int fila, int columna, Celda c);

private:
    QHash<qint64, Celda> m_celdas;
    int m_ultimaA = 0;
};

// The first worksheet of the workbook at `ruta`, by its name's ending (.xls, else .xlsx); a
// failure says in Spanish why it could not be read.
platform::Result<HojaLibro> LeePrimeraHoja(const QString &ruta);

// A number as a Spanish workstation shows it in a cell of general format: up to 15 significant
// digits, a decimal comma, no grouping.
QString TextoNumeroCelda(double valor);

} // namespace kuz::maintenance
