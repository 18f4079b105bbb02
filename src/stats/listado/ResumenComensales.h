#pragma once

#include "platform/core/Importe.h"
#include "stats/listado/NetoLineas.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace kuz::stats {

class LibroListado;
class ListadoTexto;

// Tables, covers and amounts net of VAT and of the ticket discount, of a group of documents
// (an hour, a shift) or of a whole period, in a listing by covers.
struct CifrasComensales
{
    qint64 mesas = 0;
    qint64 comensales = 0;
    platform::Importe total;
    platform::Importe comida;
    platform::Importe bebida;
    platform::Importe otros; // only the listings that show the other sales fill it

    CifrasComensales &operator+=(const CifrasComensales &otras);
};

// The closing block of a listing by covers, shared by the text and the workbook forms: the
// totals, the averages per table and per cover (with no covers the divisor is 1, so the
// amounts themselves) and the covers per day over the period's whole days.
// The food, drink and other of groups of documents (days, hours, a day's departments): each
// document's, less its discount, goes to its group, and all of them are taken net once
// (NetoLineas), so the groups add up to the period.
class NetosComensales
{
public:
    // Document of `total`, `comida` and `bebida` as charged, less `dto` per cent, under VAT
    // figure `f`, in group `grupo` (from 0).
    void anade(size_t grupo, platform::Importe total, platform::Importe comida,
        platform::Importe bebida, double dto, double f);
    // The food, drink and other of each of the first `grupos` groups into `cifras(grupo)`, and
    // their sum as its total; a group given nothing has 0.
    void reparte(size_t grupos, const std::function<CifrasComensales &(size_t)> &cifras) const;

private:
    NetoLineas m_netos;
};

class ResumenComensales
{
public:
    // `desde` and `hasta` are the period's days, both counted. With `conOtros` the text block
    // shows the other sales after the drink, in a field of their own on each line.
    ResumenComensales(
        const CifrasComensales &totales, QDate desde, QDate hasta, bool conOtros = false);

    const CifrasComensales &totales() const { return m_totales; }
    qint64 dias() const { return m_dias; } // at least 1

    platform::Importe comensalesPorMesa() const;
    platform::Importe porMesa(platform::Importe importe) const;
    platform::Importe porComensal(platform::Importe importe) const;
    platform::Importe comensalesPorDia() const; // 0 with no covers

    // The five figures of a group or totals line: tables and covers ("#,0"), then the amounts
    // ("0.00"), each right in 11; with `conOtros` the other sales a sixth.
    static QList<QByteArray> campos(const CifrasComensales &c, bool conOtros = false);

    // The text block after the group lines: rule, "Totales:", rule, "Media X Mesa",
    // "Media X PAX's" (figures left in their fields; right after an empty one with no covers),
    // "PAX's X Dia ", rule and the note. Rules of `largoRegla` after 5 blanks.
    void escribe(ListadoTexto &texto, int largoRegla = 70) const;

    // The workbook rows from `fila` on, borders and bold over A to F: "Totales:", "Media X
    // Mesa", "Media X PAX's" (C eleven blanks), "PAX's X Dia ", then the note in column
    // `columnaNota` of the next row. Counts go as numbers, figures as amounts. Returns the
    // note's row.
    int escribe(LibroListado &libro, int fila, int columnaNota = 3) const;

private:
    CifrasComensales m_totales;
    qint64 m_dias = 1;
    bool m_conOtros = false;
};

} // namespace kuz::stats
