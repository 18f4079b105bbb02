#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// Lookups over the open tables that the table dialogs and the charge use.
namespace kuz::data {

// "Inexistente" when the department has no open table with that code, "Abierta" when its
// state is Null, else the state ("Abierta", "Pendiente").
platform::Result<QString> EstadoMesa(platform::Db &db, const QString &mesa, int departamento);

// The hotel reservation number at the end of a guest text, after its last "(" or "~" and
// before its closing character ("Pérez (512)" gives 512). Trims the caller's text. 0 when the
// text has no marker; a failure when what follows the marker is not a whole number.
platform::Result<int> ExtraeReserva(QString &texto);

// The dishes already chosen for one course of one set-menu line (messages left out).
platform::Result<int> CuentaPlatosMenu(
    platform::Db &db, int departamento, const QString &mesa, int orden, int idMenu);

} // namespace kuz::data
