#pragma once

// The takings of closed tickets per payment method, shared by the listings by payment method
// (text, workbook, with VAT) and those that will join them: the methods of the start department
// (at most twelve rows, by code) and then those of the other departments the tickets hold, one
// row per description and kind; the five payment slots of each ticket spread over them, each
// slot by its own department's method; and the line of figures a method, a shift or the total
// shows.
//
//   auto leido = CobrosFormaPago::leeConTiquets(contexto, dpto, formas, condicion, false, false);
//   if (!leido.ok() || !leido->has_value()) ...   // a failure, or the notice was shown
//   auto &[cobros, filas] = *leido.value();
//   cobros.porTurnos(filas, contexto, [&](const QString &turno) {
//       ... cobros.cifras(i), cobros.subtotal() ... // the shift's figures, zeroed after
//   });
// A listing of its own blocks calls suma(fila) per ticket and reinicia() between blocks.

#include "data/cobro/BasesCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/NetoLineas.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
class ListadoTexto;

// A row of the listing: the methods of one description (trimmed, in any case) and kind, named
// and numbered by the first of them read.
struct FormaPagoListado
{
    int codigo = 0; // IdCodFormaPago
    QString descripcion; // empty when null
    int tipo = 0;
};

// A method's (or a block's) figures: the slots that used it, their amounts, the covers of the
// tickets whose first slot it is.
struct CifrasCobro
{
    qint64 mesas = 0;
    platform::Importe euros;
    qint64 pax = 0;

    CifrasCobro &operator+=(const CifrasCobro &o);
    // Amount per slot and per cover: the amount itself when the divisor is 0.
    double mediaMesa() const;
    double mediaPax() const;
};

using data::SlotPropina;

// One ticket (or delivery note) as the listings read it: a null shift is the empty one, a
// null amount or covers count 0.
struct FilaCobro
{
    int departamento = 0;
    QString turno;
    int tiquet = 0;
    int albaran = 0;
    qint64 comensales = 0;
    std::array<int, 5> fp {};
    std::array<platform::Importe, 5> imp {};
    // What the rounding of a block or a run takes each slot's amount from: in the net form
    // above 1 the slot as paid less its tip, under the department's VAT figure `f`, so that the
    // slots are the net of what was sold rounded once, like the lines; else `imp` at 1.
    std::array<platform::Importe, 5> bruto {};
    double f = 1;
};

class CobrosFormaPago
{
public:
    static constexpr int kMaxFormas = 12;

    CobrosFormaPago() = default;

    // The methods of department `dpto` that also meet `condicion` (on IdDepartamento), by
    // code, the first twelve.
    static platform::Result<CobrosFormaPago> lee(
        platform::Db &db, int dpto, const CondicionSql &condicion = {});
    // Adds the methods of `departamento`, by code, each to the row of its description and
    // kind, or to a new row after the others (none past twelve: a warning, its slots count
    // nowhere). A department already read is left as it is.
    platform::Status anadeDepartamento(platform::Db &db, int departamento);

    // A ticket row: counted when it is a ticket (Albaran 0) or a delivery note (N_Tiquet 0);
    // each slot whose method its department has adds once to that method's row, slot 0 adds
    // the covers too.
    void suma(const FilaCobro &fila);
    // The block's amounts as shown: its slots as stored, rounded once over the block, each
    // method its share (NetoLineas). A listing of its own blocks calls it before it writes one.
    void redondea();
    // Zeroes the block's figures (after a shift).
    void reinicia();

    const std::vector<FormaPagoListado> &formas() const { return m_formas; }
    const CifrasCobro &cifras(size_t i) const { return m_cifras[i]; }
    CifrasCobro subtotal() const;

    // The ticket rows of TiraZ under `condicion` (on Departamento and FechaHotel), one per
    // ticket, the amounts with VAT (Imp?Iva) as paid, or net (Imp?) as sold. A tip is no sale:
    // the slot that carries it (SlotPropina) counts without it, in both forms (the net slot holds
    // it untaxed on top of its net); above 1 the net form's rounding takes the net of what was
    // paid (`bruto`). Ordered by shift (code point), then department when `porDepartamento`,
    // ticket and delivery note.
    static platform::Result<std::vector<FilaCobro>> tiquets(
        platform::Db &db, const CondicionSql &condicion, bool conIva, bool porDepartamento);

    // The methods of `dpto` under `formas`, the tickets under `condicion` (as tiquets()) and
    // then the methods of every other department among them: nothing, after the notice, when
    // there is no ticket.
    struct Lectura;
    static platform::Result<std::optional<Lectura>> leeConTiquets(ContextoListado &contexto,
        int dpto, const CondicionSql &formas, const CondicionSql &condicion, bool conIva,
        bool porDepartamento);

    // Gathers `filas` shift by shift, the progress bar following: `bloque` gets each shift's
    // name once its tickets are in (the figures are zeroed after it). The slots are rounded
    // once over the whole run, each shift's methods their share, so that the shifts add up to
    // the totals.
    void porTurnos(const std::vector<FilaCobro> &filas, ContextoListado &contexto,
        const std::function<void(const QString &turno)> &bloque);

    // A line of the text form: 3 blanks, then the six fields of 11 each followed by a blank.
    static QByteArray linea(const QString &etiqueta, const CifrasCobro &c);
    // Its column headings.
    static QByteArray encabezados();
    // The text form's block: a line per method (a page break before one past line 58), then,
    // before line 55, a rule, `etiqueta`'s subtotal line, a rule and an empty line. The
    // methods' figures go into `total` too.
    void bloqueTexto(ListadoTexto &t, const QString &etiqueta, CifrasCobro &total) const;
    // The text form's end: before line 55, an empty line, a rule, the "Totales:" line, a rule,
    // then the note.
    static void totalesTexto(ListadoTexto &t, const CifrasCobro &total, const QString &nota);

private:
    // Each slot of a counted ticket row whose method its department has: `cada(row, slot)`.
    template <typename F> void recorreSlots(const FilaCobro &fila, F cada) const;
    // Adds a department's method to its row.
    void anade(int departamento, const FormaPagoListado &forma);

    std::vector<FormaPagoListado> m_formas;
    std::vector<CifrasCobro> m_cifras;
    std::vector<int> m_departamentos; // those read
    std::map<std::pair<int, int>, size_t> m_filas; // row by department and method code
    NetoLineas m_netos; // the block's slots, for redondea()
};

struct CobrosFormaPago::Lectura
{
    CobrosFormaPago cobros;
    std::vector<FilaCobro> filas;
};

namespace cobros_interno {
// The ticket statement's columns (the benchmark's floor reads them bare).
QString sentenciaTiquets(const CondicionSql &condicion, bool conIva);
} // namespace cobros_interno

} // namespace kuz::stats
