#pragma once

#include "charging/cierre/CierreMesaCobro.h"
#include "platform/core/Importe.h"

#include <QString>

// The handhelds' frames: the command letter, the four head fields every command starts with and
// the charge's fields. Plain functions over the frame's text.
namespace kuz::handheld {

// The letter of a frame's first four characters: "T" before "F" before "C", upper case only;
// 0 for none.
QChar LetraComando(const QString &trama);
// Everything after the first occurrence of `letra`.
QString TextoComando(const QString &trama, QChar letra);

struct CabeceraPDA
{
    int camarero = 0;
    int departamento = 0;
    QString mesa;
    int comensales = 0;
    // Where the reading stopped: after field 4's "|", or -1 when a field had no "|" after it.
    qsizetype siguiente = -1;
};
// Reads the head fields from a command text that starts with the "|" after the letter. A field
// that is not a number of its type keeps 0; a field with no "|" after it is not taken, and it
// and every later field keep their defaults. The table code is at least one character long.
CabeceraPDA LeeCabeceraPDA(const QString &texto);

struct CobroPDA
{
    CabeceraPDA cabecera;
    platform::Importe importe;
    double dto = 0; // read and not used
    charging::PagosHandheld pagos;
};
// Reads the charge's fields: the head, the amount ("." or "," decimal), the discount and the
// five payment slots (amount, form, room, name), with their defaults when the frame lacks them.
CobroPDA LeeCobroPDA(const QString &texto);

} // namespace kuz::handheld
