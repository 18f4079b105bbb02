#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// Taking a line or a whole account off an open table: deleted while the table is not billed,
// offset by negative lines once it is (its numbered bill keeps its lines). Each action is one
// transaction of its own over the table's held lines: lines, marks, numbers and log rows go in
// together or not at all. The kitchen notice is the caller's, printed after the commit.
namespace kuz::data {

enum class ViaLinea {
    Borrado, // removed with the lines added for it, the table numbered again
    Anulacion, // billed table: a negative line, both marked "B"
    AnulacionCocina, // already sent to the kitchen: a negative line counted as sent, both "B"
};

// The way a line leaves its table: kitchen-cancelled when the terminal cancels sent lines in
// the kitchen (`cocina`) and the line was sent; else deleted unless its table is billed.
ViaLinea viaDeLinea(bool cocina, bool impreso, const QString &edo);

struct PeticionLinea
{
    int departamento = 0;
    QString mesa;
    qint64 id = 0; // the line's TiraAbierta ID: the only key trusted after a screen was read
    int camarero = 0; // the waiter logged
    bool cocina = false; // lMulbre on
    bool avisoCocina = true; // lNoEnviaAnulacionCocina not "1": notice and log row
};

// What the caller prints and shows once the line went.
struct LineaQuitada
{
    bool encontrada = false; // false: the line is no longer on the table and nothing changed
    // The line carries the cancelled mark: it was cancelled already (`negativa` false) or it is
    // the negative line of a cancellation. Nothing changed; the caller says so.
    bool yaAnulada = false;
    bool negativa = false;
    ViaLinea via = ViaLinea::Borrado;
    bool aviso = false; // a kitchen cancellation whose notice is due
    double unidades = 0;
    int familia = 0;
    int producto = 0;
    QString descripcion; // Desc2
    int comensales = 0;
    int secuenciaNegativa = 0; // the negative line's number, 0 when none
};

// Takes the line off its table the way viaDeLinea gives for the line as the database holds it.
// Deleting removes the line and its dependants (ID_Origen) by ID, then numbers the rest 1, 2 ..;
// a set-menu line keeps its dishes. Cancelling adds the negative line at the table's next free
// number and marks both "B". A line already marked "B" (cancelled, or a negative line) is left
// alone whatever its way: the mark is claimed in the transaction that writes the negative line,
// so two presses, on one terminal or two, give one negative line.
platform::Result<LineaQuitada> quitaLinea(platform::Db &db, const PeticionLinea &p);

enum class FinCuenta {
    SinLineas, // nothing to do
    Borrada, // every line and its set-menu dishes removed, one log row per line
    Anulada, // a negative copy of every line, total zero, one log row
    TotalCero, // billed and already at zero: nothing written
};

struct CuentaQuitada
{
    FinCuenta fin = FinCuenta::SinLineas;
    int lineas = 0; // lines deleted or copies added
    int primera = 0; // the first copy's number
};

// The whole account of the table, decided by its first line's state under the hold. A line
// another terminal books meanwhile is either held, logged and deleted with the rest, or left.
platform::Result<CuentaQuitada> quitaCuenta(
    platform::Db &db, int departamento, const QString &mesa, int camarero);

} // namespace kuz::data
