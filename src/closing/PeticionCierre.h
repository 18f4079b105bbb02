#pragma once

#include "platform/core/Importe.h"
#include "printing/EnvioImpresora.h"

#include <QString>

// What a closing is asked to do, built once when the closing dialog accepts: the engine reads
// this value, never the dialog's labels.
namespace kuz::closing {

struct PeticionCierre
{
    bool z = false; // a Z (true) or an X
    bool todos = false; // all departments
    int departamento = 0; // the department chosen (when not todos)
    int dptoCierre = 0; // the closing department: the one chosen, else the terminal's
    int camarero = 0; // the waiter who runs the closing
    // The lines of this terminal only (cCodKuz ticked, lCierrexIDKUZ on): restricts the report
    // and the Z alike.
    bool porTerminal = false;
    QString idKuz; // the "IDKuz" key as read when the closing was asked
    bool porCamarero = false; // the waiter closing (its lines only)
    bool sinCamarero = false; // with porCamarero: the lines without a waiter, not `camarero`'s
    QString destino; // printer string, "<< Por Pantalla >>" or "<< Excel >>"
    platform::Importe caixa; // transferred to the central cash desk
    platform::Importe calaix; // left in the drawer
};

using printing::kExcel;
using printing::kPorPantalla;

} // namespace kuz::closing
