#pragma once

#include "closing/LecturaDeCorrida.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <future>
#include <optional>
#include <utility>
#include <vector>

// What the payment-form block of the full closing report reads and writes beside the totals:
// the documents paid with each form, the card tips per shift and the day payments for the
// hotel.
namespace kuz::closing {

// The lines whose documents are counted: the open day's (Tira), or the closed days of a listing
// of past closings (TiraZ), each as `t`, under a condition of its own.
struct LineasContadas
{
    QString tabla = QStringLiteral("Tira");
    QString donde; // " AND ..." over t, with its values
    QVariantList valores;
    std::optional<QString> terminal; // a document of this IDKuz only
    // The open day's lines, of the terminal when given.
    static LineasContadas delDia(const std::optional<QString> &terminal);
    bool operator==(const LineasContadas &) const = default;
};

// While one lives, the documents per form of a request's department can be counted on a
// connection of their own, from adelanta() on, beside the selection of the day's lines: the
// report's TiquetsFormasPago of that request and department takes that count, or counts on its
// own connection where it failed. A report that counts none (the compressed body) leaves it,
// and the scope's end waits for it. A scope opened inside another adds nothing.
class TiquetsFormasAdelantados : public LecturaDeCorrida<TiquetsFormasAdelantados>
{
public:
    using Cuentas = std::vector<std::pair<int, int>>; // (form, documents)
    static void adelanta(platform::Db &db, const PeticionCierre &peticion, int departamento);
    // The count started for the department over `lineas`, waited for; none where none was
    // started or it failed, and the caller counts.
    static std::optional<Cuentas> toma(int departamento, const LineasContadas &lineas);

private:
    struct Adelantado
    {
        int departamento = 0;
        LineasContadas lineas;
        std::future<platform::Result<Cuentas>> cuentas;
    };
    std::vector<Adelantado> m_adelantados;
};

// Documents of the department among `lineas` that hold the form in any of their five payment
// slots. A document of 0,00 whose slots hold nothing (a divided table's, netted by its parts)
// counts for no form.
platform::Result<int> NumeroTiquetsFormaPago(
    platform::Db &db, int codigoFormaPago, int departamento, const LineasContadas &lineas);

// The documents of each used slot's form (of the request's terminal in a terminal run); of
// summed totals, those of every department's form the slot sums.
platform::Status TiquetsFormasPago(platform::Db &db, const PeticionCierre &peticion,
    const TotalesCierre &t, int departamento, std::array<int, kSlots> &tiquets);
// The same among `lineas`.
platform::Status TiquetsFormasPago(platform::Db &db, const LineasContadas &lineas,
    const TotalesCierre &t, int departamento, std::array<int, kSlots> &tiquets);

// The open tables still pending in the department: its distinct (table, state) pairs.
platform::Result<int> MesasPendientes(platform::Db &db, int departamento);
// The same over every department but `sinDepartamento` (none: every department).
platform::Result<int> MesasPendientesSitio(platform::Db &db, std::optional<int> sinDepartamento);

// The tips of the department paid with a card or room-charge form, by shift 0 to 2 (the
// Turno text exactly "Mañana", "Tarde" or "Noche").
platform::Result<std::array<platform::Importe, 3>> TipsTarjetaTurno(
    platform::Db &db, const DatosDpto &dpto);
// The same over the closed days of hotel dates `desde` to `hasta` (Tips_FPagoZ).
platform::Result<std::array<platform::Importe, 3>> TipsTarjetaTurnoZ(
    platform::Db &db, const DatosDpto &dpto, const QDate &desde, const QDate &hasta);

struct CobroDia
{
    int codPago = 0;
    QString descripcion;
    platform::Importe total;
};

// Replaces the department's day payments of `fecha` that no Z has claimed with `cobros`, in one
// transaction that first takes the department's row, so that two reports at once leave the
// rows of one of them. A form already posted to the front office keeps its row.
platform::Status GrabaCobrosDia(
    platform::Db &db, int departamento, const QDate &fecha, const std::vector<CobroDia> &cobros);
// The day payments of the cash and card forms of the totals, for the hotel, 0 included.
std::vector<CobroDia> cobrosDia(const TotalesCierre &t, const DatosDpto &dpto);

} // namespace kuz::closing
