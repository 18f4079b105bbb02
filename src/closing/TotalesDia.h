#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The day's amount of each payment method of a department, asked during the X/Z closing and
// kept as the department's TotalDia row of the business date; and the cash count of the day,
// kept in CUADRE_DIA.
namespace kuz::closing {

// Slots of the day's row: at most this many payment methods are asked.
constexpr int kSlotsTotalDia = 12;

struct FormaPagoDia
{
    int codigo = 0;
    QString descripcion;
    QString imagen; // the picture's path, empty when the method shows none
};

// The department's payment methods in code order, every one of them.
platform::Result<std::vector<FormaPagoDia>> FormasPagoDia(platform::Db &db, int departamento);

// The code a payment key's caption carries: its text before the first " -", as a whole number.
std::optional<int> CodigoDeRotulo(const QString &rotulo);

// The amount given for slot k (its payment method's code and amount); an unset slot is left as
// stored.
struct SlotTotalDia
{
    int codigo = 0;
    platform::Importe importe;
};

// Writes the given huecos into the department's row of `fecha` in one statement: a new row,
// or those huecos of the existing one (the others keep what they held).
platform::Status GuardaTotalesDia(platform::Db &db, int departamento, const QDate &fecha,
    const std::array<std::optional<SlotTotalDia>, kSlotsTotalDia> &huecos);

// The fifteen denominations of the cash count, in cents, 1 cent to 500 euros.
inline constexpr std::array<int, 15> kValoresCuadre
    = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000 };

// The count of each denomination, and what it adds up to.
platform::Importe TotalCuadre(const std::array<int, 15> &piezas);

// Writes the count as the department's row of `fecha`, replacing the row it may have.
platform::Status GuardaCuadreDia(platform::Db &db, int departamento, const QDate &fecha,
    const std::array<int, 15> &piezas, platform::Importe total);

} // namespace kuz::closing
