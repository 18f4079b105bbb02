#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/bill/Preticket.h"

#include <functional>
#include <optional>
#include <vector>

namespace kuz::printing::bill {

// The bill's items: the column heading between two rules, the split shares when the table is
// split, one form per grouped line (with course, invitation and reason lines) and the closing
// rule. Adds every grouped line, printed or not, to `nTotalPreticket` and `nTotalNeto`; sets
// `nFormaPago` and `nTipoPago` when invitations are billed at cost. A failed read stops it
// with the lines written so far left in the job.
platform::Status EscribeLineasPreticket(Preticket &p);

// One grouped line as the receipt bills read it before their own line form writes it.
struct LineaCuenta
{
    const LineaAgrupada *agrupada = nullptr;
    QString descripcion; // its own (a Desc that is not Null), else its product's, in 32 columns
    bool aCoste = false; // under lInviCoste the first row's method is an invitation (kind 3)
    platform::Importe coste; // the product's cost, read for a line at cost
};

// How a layout walks its grouped lines.
struct LecturaLineasCuenta
{
    std::optional<int> tipoPago; // the method's kind when the layout has read it already
    bool conSinPrecio = false; // a line without a price is handed on too (else passed over)
    // A failed lookup: without it the walk ends with that failure; with it the failure is
    // handed over, named by its step, and the line goes on with the previous description, kind
    // or cost.
    std::function<void(const QString &paso, const QString &error)> sigue;
};

// Walks the grouped lines of `p` in order and hands each to `forma`, the layout's line form.
// Under lInviCoste the kind of the first row's method (Fp0) in the sales screen's department is
// read once, on the first line, into `tipoPago`. A failure of `forma` ends the walk with it.
platform::Status RecorreLineasCuenta(const Preticket &p, const LecturaLineasCuenta &lectura,
    int &tipoPago, const std::function<platform::Status(const LineaCuenta &)> &forma);

// The split bill's own lines (the `Escote` rows of split table `mesaEscote` of the sales
// screen's department `dpto`), in booking order.
platform::Result<platform::Rows> LeeEscote(int dpto, int mesaEscote);

// One row of the split (LeeEscote's) as a part's bill lists it.
struct FilaEscote
{
    QString texto; // its own description, else its product's
    QString descripcion; // the same in 32 columns
    double unidades = 0;
    platform::Importe precio;
    // The row's share of what the part is charged (ImportesEscote).
    platform::Importe importe;
    QString atributo; // empty when none
};
// The split's rows as the bill of one of its parts lists them, and the part's share of the
// split's discount (DescuentoEscote's), which the rows already carry.
struct EscoteParte
{
    std::vector<FilaEscote> filas;
    platform::Importe descuento;
};
// The rows of split table `mesaEscote` of the sales screen's department `dpto`, each read once,
// on the bill of the part whose lines are `parte`: every layout lists a part's split rows
// through here, so that they add up to the part's stored amount whatever the form.
platform::Result<EscoteParte> LeeEscoteParte(
    int dpto, int mesaEscote, const LineasPreticket &parte, bool enteros = false);
// Walks the rows of the split the table in `p` is a part of: `linea` writes a row's line into
// `p.trabajo` and says whether its attribute line (4 blanks and the attribute in 32 columns)
// follows. Gives the rows as LeeEscoteParte read them.
platform::Result<EscoteParte> EscribeFilasEscote(
    Preticket &p, const std::function<bool(const FilaEscote &)> &linea, bool enteros = false);
// The share of the split table's discount that the part whose bill lists `lineas` carries: what
// the split kept on its lines (DescuentoParte), so that the parts' add up to the table's; on a
// part split before it was kept, DescuentoDeParte over the lines' amount and the charge and
// discount the split recorded on its rows (LeeEscote's `filas`), 0 without either.
platform::Result<platform::Importe> DescuentoEscote(
    const platform::Rows &filas, const LineasPreticket &lineas);
// What the bill's grouped lines amount to, each line's units times its price to the cent.
platform::Importe ImporteAgrupadas(const LineasPreticket &lineas);

// The fiscal variant's items into `p.trabajo`: the table's open lines, one item each in
// booking order, in the normal forms (no highlight, no reason line, descriptions at their own
// length), without heading, rules or totals. The table is numbered first (the number on its
// first line, else one taken from the counters of the screen's department) and only that
// number is written on the lines read; their state and waiter stay. An empty table numbers
// and forms nothing. Sends nothing.
platform::Status EscribeLineasFiscalesPreticket(Preticket &p);

} // namespace kuz::printing::bill
