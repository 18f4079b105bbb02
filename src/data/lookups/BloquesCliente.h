#pragma once

#include "platform/core/Result.h"

#include <QString>

// The installation's client blocks the bills print in their closing lines.
namespace kuz::data {

// One block: the company (left) and the outlet (right), and the outlet's telephone.
struct BloqueCliente
{
    QString nombreIzq, nombreDer;
    QString calleIzq, calleDer;
    QString poblacionIzq, poblacionDer;
    QString telefono;
};

// Block `bloque` (1 to 4 the establishment headers, 0 the street line); a block without a row
// is empty.
platform::Result<BloqueCliente> LeeBloqueCliente(int bloque);

} // namespace kuz::data
