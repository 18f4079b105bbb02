#pragma once

#include "platform/core/Importe.h"

#include <QString>

namespace kuz::data {

using platform::Importe;

// One payment of a closed ticket or delivery note (CargaFront), or an invitation
// (CargaInvitacionFront: `nombre` holds the invitation kind, `invitado` the invited person).
struct CargoFront
{
    int dpto = 0;
    QString turno;
    int documento = 0; // ticket number, or the delivery-note number on that path
    QString habitacion; // room, or the payment method's front-office code
    QString nombre; // guest, possibly with "~reservation~"
    int comensales = 0;
    Importe importe;
    Importe tips;
    Importe comida;
    Importe bebida;
    Importe otros;
    QString observaciones;
    Importe donativo;
    bool ivaIncluido = false;
    int camarero = 0;
    int albaran = 0;
    int formaPago = 0;
    int origen = 0;
    int segmento = 0;
    QString invitado;
    // The sale shown on the sales screen, handed in by the caller: its department (0: the
    // posting's) takes the tips concept, its waiter posts when `camarero` is 0, and the
    // production toggle sends the posting to the department's production department.
    int dptoVista = 0;
    int camareroVista = 0;
    bool produccion = false;
    // The table a close is charging: its lines are still in the close's staging copy, not yet
    // in Tira; empty for a closed document.
    QString mesa;
};

} // namespace kuz::data
