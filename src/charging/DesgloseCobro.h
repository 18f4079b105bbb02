#pragma once

#include "data/cobro/DescuentoTicket.h"
#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
class RowView;
} // namespace kuz::platform

// The charge's functions over the state of data/cobro/DesgloseCobro.h: the totals, the parts of
// the table and the payment columns of the staged rows.
namespace kuz::charging {

using platform::Importe;
using platform::Result;
using platform::Status;

// The charge state lives below the services that read it; its names stay here for the charge.
using data::ColumnasCobro;
using data::ContextoVenta;
using data::DesgloseCobro;
using data::FilaCobro;
using data::kFilasCobro;
using data::kTodoElTotal;
using data::LineaCobro;

// Where the table's lines come from: the open lines, or the staged copy of a close.
class FuenteLineas
{
public:
    virtual ~FuenteLineas() = default;
    // The lines in booking order (Secuencia), each read afresh.
    virtual Result<std::vector<LineaCobro>> lineas() = 0;
};

// The columns a line is read from (TiraAbierta or its staged copy as t, Productos as p), and the
// line of a row holding them from column `desde` on, for readers that add columns of their own.
extern const QString kColumnasLineaCobro;
Result<LineaCobro> LineaCobroDe(const platform::RowView &r, int desde, const QString &mesa);

// The open lines of a table read in one query joined with their products.
class LineasMesa : public FuenteLineas
{
public:
    LineasMesa(platform::Db &db, int departamento, QString mesa);
    Result<std::vector<LineaCobro>> lineas() override;
    // The lines of the last reading that succeeded, none before the first.
    const std::optional<std::vector<LineaCobro>> &leidas() const { return m_leidas; }

private:
    platform::Db &m_db;
    int m_departamento;
    QString m_mesa;
    std::optional<std::vector<LineaCobro>> m_leidas;
};

// The lines a window's source last read, what its total shows; read afresh only when it has
// read none. The accept's checks weigh the rows against these: the close stages and locks the
// lines and weighs them again, so a line booked meanwhile is refused there, not charged.
class LineasVistas : public FuenteLineas
{
public:
    explicit LineasVistas(LineasMesa &fuente)
        : m_fuente(fuente)
    { }
    Result<std::vector<LineaCobro>> lineas() override
    {
        if (const auto &l = m_fuente.leidas())
            return *l;
        return m_fuente.lineas();
    }

private:
    LineasMesa &m_fuente;
};

// Whose rules the totals follow: the charge of an open table, or the correction of a closed
// document's payments (ctx.departamento the document's department).
enum class ModoDesglose { Cobro, Documento };

// The totals. None writes the database; each starts again from the state and the lines.
// Recomputes base, discount, tips and total from the lines; row 0 takes an empty total, or the
// rows are proposed again.
// A document's: without lines the base is 0 and nothing else changes; the base is the lines net
// of VAT to cents line by line, the total that base with the discounts (NetoDescontado), VAT
// and tips; an empty
// row 0 takes the total and the department's default method, otherwise CalculaDesglose runs.
// It sets the department's currency to "EUR" (cMonedaDpto), as the correction works in euros.
Status ActualizaDesglose(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas,
    ModoDesglose modo = ModoDesglose::Cobro);
// The lines' amounts, to cents, after a discount of `pct` per cent of those that take discounts
// (data::LineasConDescuento), and their sum: what the charge, the stored lines and the printed
// lines all come to.
std::vector<Importe> LineasDescontadas(const std::vector<LineaCobro> &lineas, Importe pct);
Importe TotalConDescuento(const std::vector<LineaCobro> &lineas, Importe pct);
// A club amount's food and drink.
struct ImportesSocio
{
    Importe comida, bebida;
};
// The same after the club amount `club` too (NetoDescontado), the lines of `departamento` as
// booked: what the percentage left of them less what the total charges for them, its food share
// off the food lines and its drink share off the drink lines (PartesDtoClub), each in
// proportion to what the lines hold of its kind, to the cent (data::LineasConClub), so that the
// lines add up to what was charged for them and each kind to what the charge took off it. A line
// that takes no discount takes none of it.
Result<std::vector<Importe>> LineasDescontadas(const std::vector<LineaCobro> &lineas, Importe pct,
    const ImportesSocio &club, int departamento);
// The one reckoning of a ticket's discounts lives below the charge and the bills that print it.
using data::NetoDescontado;
// Its figures alone over lines already read: base, discount, promotion, club discount on the
// first pass, the service (into the tips and the rows that carry them) and the total. The
// other rows are not touched; without lines only the promotion is cleared.
Status TotalesDesglose(
    DesgloseCobro &d, const ContextoVenta &ctx, const std::vector<LineaCobro> &lineas);
// The total with the invitation rows taken off, and the rows proposed so they cover it.
Status CalculaTotal(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);
// The variant for a club discount that covers the whole food share (lComida 1) or the whole
// drink share (lBebida 1): the base is summed as booked only on the first pass and the total is
// formed from it without walking the lines again. Row 0 with no amount takes the total and the
// department's default method, whose hotel diversion is then set as a payment key sets it;
// otherwise the rows are proposed again by CalculaTotalDto.
Status ActualizaDesgloseDto(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);
// CalculaTotal's variant for the above: the base as it stands, the total always formed again,
// an excess always taken off the row that made it, and a rest past the fifth row in the
// department's currency (whole units in "PTA", cents in "EUR", nowhere in any other).
Status CalculaTotalDto(DesgloseCobro &d, const ContextoVenta &ctx);
// A closed document's rows over its base as it stands: the invitation rows (up to the first row
// without an amount) off the base, the total with discount and club discount (NetoDescontado),
// VAT and tips; then only cash, card and room rows pay. A row that pays more than was still due
// is cut to it and the rows after it emptied; what is still due opens the next row, or goes into
// the fifth. Row 0 empty or holding kTodoElTotal takes the whole total alone.
Status CalculaDesglose(DesgloseCobro &d, const ContextoVenta &ctx);
// After a bill re-priced the lines: base, total and row 0 again, without discounts by amount.
Status RecalculaTotalesCobro(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);
// The rows with an amount above 0 paid by a method of the cash type.
Result<Importe> EfectivoACobrar(const DesgloseCobro &d, int departamento);
// Received minus the cash rows: a card, a room or an invitation gives no change. Unchanged with
// nothing received.
Status CalculaCambio(DesgloseCobro &d, int departamento);
// Whether an amount received covers the cash rows (true when nothing was received), so that a
// charge never leaves the drawer short of what its ticket says was paid in cash.
Result<bool> RecibidoCubreEfectivo(const DesgloseCobro &d, int departamento);

// The member discount ("Dto Socio"): lComida per cent of the food share and lBebida per cent of
// the drink share (BaseComidaMesa, BaseBebidaMesa), each to the cent; 0 where its percentage is.
Result<ImportesSocio> ImportesDtoSocio(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);
// What of the club amount shown (cDtoClub) comes off the food and what off the drink: a member
// discount's food as ImportesDtoSocio gives it and the rest off the drink; the drink alone without
// a food percentage; the food alone without a drink percentage (the club and board-plan amounts
// are shares of the food).
Result<ImportesSocio> PartesDtoClub(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);

// The food, drink and other parts of the table in three valuations.
enum class Parte { Comida, Bebida, Otros };
enum class Valoracion { Base, Total, Coste };
// A charge's parts leave out of the food and drink bases the lines that refuse a discount,
// unless the state counts every line (DesgloseCobro::partesTodasLasLineas); each line's part is
// rounded to cents before the sum.
// A closed document's parts (ModoDesglose::Documento) differ only net of VAT: every line counts,
// the discount included; the food and drink line amounts are net to cents before the discount, the
// other ones exact, and no line's part is rounded; the sum keeps four decimals.
Result<Importe> ParteMesa(const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas,
    Parte parte, Valoracion valoracion, ModoDesglose modo = ModoDesglose::Cobro);
Result<Importe> BaseComidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> BaseBebidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> BaseOtrosMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> TotalComidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> TotalBebidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> TotalOtrosMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> CosteComidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> CosteBebidaMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);
Result<Importe> CosteOtrosMesa(const DesgloseCobro &, const ContextoVenta &, FuenteLineas &);

// The payment values every line of a closed ticket carries.
struct PagosTiquet
{
    QString turno;
    int comensales = 0;
    Importe dto;
    Importe tips;
    Importe dtoClub;
    std::array<int, kFilasCobro> fp {};
    int reserva = 0;
    QString nombre;
    QString habitacion;
    std::array<Importe, kFilasCobro> imp; // net of VAT, to cents
    std::array<QString, kFilasCobro> hab;
    std::array<QString, kFilasCobro> nom;
    int fpTips = -1;
    bool habitacionFila0 = false; // row 0 is a room charge: reserva and nombre are its
    bool conHabitacion = false; // some row is a room charge: habitacion is the last one's
    int dtoPersonal = 0;
    Importe donativo;
    int idCliente = 0;
    std::array<Importe, kFilasCobro> impIva; // as typed, to cents
    int origenVenta = 0;
    int segmentoVenta = 0;
};

Result<PagosTiquet> CalculaPagosTiquet(const DesgloseCobro &d, const ContextoVenta &ctx);
// The rows' bases (data::BasesDeSlots over `factor`, 1 + the rate): their share of the ticket's
// base, to the cent, each row's tips left out.
std::vector<Importe> BasesFilas(const DesgloseCobro &d, double factor);
// Writes the payments into the table's staged rows (TiraTemp) in one statement, every value
// computed first. Any failure goes back to the caller, whose close then rolls back.
Status GrabaCobroTemporal(platform::Db &db, const DesgloseCobro &d, const ContextoVenta &ctx);
Result<ColumnasCobro> ColumnasCobroTemporal(const DesgloseCobro &d, const ContextoVenta &ctx);
// The columns and values of payments already worked out, as ColumnasCobroTemporal gives them.
ColumnasCobro ColumnasPagosTiquet(const PagosTiquet &p);

} // namespace kuz::charging
