#pragma once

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

// The values of a charge in progress, held apart from any window so that a charge can run
// without one. The charging window shows these values and its handlers only edit them and call
// the functions below; the checks, the close and the print read them by name.
namespace kuz::charging {

using platform::Importe;
using platform::Result;
using platform::Status;

constexpr int kFilasCobro = 5; // there is no sixth tender

// One payment row.
struct FilaCobro
{
    QString codigo; // the method's code as text; empty for a row without a method
    QString descripcion; // the method's description
    // The amount typed, VAT included; nothing for an empty box (which reads as 0).
    std::optional<Importe> importe;
    QString habitacion; // room of a room row, the invitation entry of an invitation row
    QString nombre; // guest text of the room, or the invited person
    bool tips = false; // this row carries the tips
    bool abierta = false; // the row is in use (enabled); a closed row is grey
    // The amount is in whole units, shown with thousands grouping ("#,0") rather than "0.00".
    bool enteros = false;

    Importe valor() const { return importe.value_or(Importe()); }
    bool tieneMetodo() const { return !codigo.isEmpty(); }
};

// The request, typed in row 0, to give that row the whole total.
inline constexpr Importe kTodoElTotal = Importe::fromUnits(9999999LL * Importe::kEscala);

struct DesgloseCobro
{
    std::array<FilaCobro, kFilasCobro> filas;
    int actual = 0; // the row a payment button or the keypad acts on (nDesglose)

    Importe base; // cBase
    Importe dto; // cDto, a percentage
    Importe dtoClub; // cDtoClub, net of VAT
    Importe dtoPromo; // cDtoPromo
    Importe pctComida; // lComida, a percentage
    Importe pctBebida; // lBebida, a percentage
    Importe tips; // cTips
    Importe donativo; // cDonativo
    Importe recibido; // lblRecibido
    Importe cambio; // lblCambio
    Importe total; // lTotal

    bool datosCliente = false; // Check1
    QString tarjetaAbonado; // TarjAbonado
    QString codigoCheque; // txtCodCheque
    int origen = 0; // cOrigen
    int segmento = 0; // cSegmento
    bool bImpre2 = false; // the ticket goes to the department's second printer
    int TipoDtoPersonal = 0;
    QString TipoCodSegmento;
    bool primeraPasada = true; // lCarga: from the opening to the end of the first activation
};

// What the charge is made over: the sales screen's current table.
struct ContextoVenta
{
    int departamento = 0;
    QString mesa;
    int camarero = 0;
    int comensales = 0;
    QString turno;
    Importe totalVenta; // the sales screen's total
    bool servicioHestrava = false; // lFormatoImpHestrava: tips shown as a service charge
    QString moneda; // cMonedaDpto: "PTA" or "EUR"
    bool produccion = false; // the production toggle (SSDptoProduc) is down
};

// One open line of the table with the columns of its product that the charge reads.
struct LineaCobro
{
    int categoria = 0;
    int codigo = 0;
    double unidades = 0;
    Importe importe; // unit price as booked
    bool noAplicaDto = false;
    Importe dto; // percentage stored on the line
    Importe dtoClub; // club discount stored on the line
    // The product's row; an invalid tipo means the product no longer exists.
    QVariant tipo;
    QVariant porComida, porBebida, porOtros;
    Importe precioCoste;
    bool precioLibre = false;

    Importe importeLinea() const { return importe.multiplica(unidades); }
};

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

private:
    platform::Db &m_db;
    int m_departamento;
    QString m_mesa;
};

// The totals. None writes the database; each starts again from the state and the lines.
// Recomputes base, discount, tips and total from the lines; row 0 takes an empty total, or the
// rows are proposed again.
Status ActualizaDesglose(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);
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

// The food, drink and other parts of the table in three valuations.
enum class Parte { Comida, Bebida, Otros };
enum class Valoracion { Base, Total, Coste };
Result<Importe> ParteMesa(const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas,
    Parte parte, Valoracion valoracion);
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
    int dtoPersonal = 0;
    Importe donativo;
    int idCliente = 0;
    std::array<Importe, kFilasCobro> impIva; // as typed, to cents
    int origenVenta = 0;
    int segmentoVenta = 0;
};

Result<PagosTiquet> CalculaPagosTiquet(const DesgloseCobro &d, const ContextoVenta &ctx);
// Writes the payments into the table's staged rows (TiraTemp) in one statement, every value
// computed first. Any failure goes back to the caller, whose close then rolls back.
Status GrabaCobroTemporal(platform::Db &db, const DesgloseCobro &d, const ContextoVenta &ctx);
// The columns GrabaCobroTemporal writes and their values, for a close that writes them together
// with its own stamps in one statement.
struct ColumnasCobro
{
    QStringList columnas;
    QVariantList valores;
};
Result<ColumnasCobro> ColumnasCobroTemporal(const DesgloseCobro &d, const ContextoVenta &ctx);

} // namespace kuz::charging
