#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

// The internal consumption of a Z posted to the hotel front office: the lines the Z moved whose
// product belongs to another department are summed per destination department and shift, and
// each sum goes out twice, a credit to the selling department and a charge to the destination,
// both to one front-office account.
namespace kuz::closing {

// The export log's type of the postings; each posting is a part of its own under it.
inline constexpr const char *kTipoConsumos = "Consumos";

// Whether the payment method is an invitation in the department (false for a method without a
// row): invited lines are not posted.
platform::Result<bool> EsFormaPagoInvitacion(int departamento, int formaPago);

// Posts the consumption of the Z. Each posting (destination, shift, credit or charge) is logged
// on its own: one already done is never posted again, and a refused one goes again at the next
// run with the same amounts; one whose answer never came is asked about first ("¿Consta en el
// Front Office ...?": yes counts it done). A refusal fails the run with "No se ha podido efectuar
// el apunte en Front Office..." once the other postings went; a line whose product is not in the
// catalogue is told and left out.
platform::Status CargaConsumosFront(platform::Db &db, const ZCerrada &z);

} // namespace kuz::closing
