#pragma once

#include "charging/cierre/CierreMesa.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The ticket-level values of a close, the line discounts written on the staged rows and the
// lines of grouped products posted to the front office on their own. One hook of the close
// (GanchosCierre::valoresTiquet); it reads the department, the method of the first payment row
// and the staged lines joined with their products once each.
namespace kuz::charging {

// The cost of an open table: a free-price line at its sale amount to cents, any other at its
// units times the product's cost (a product that no longer exists costs 0).
platform::Result<platform::Importe> CosteMesaAbierta(
    platform::Db &db, int dpto, const QString &mesa);

// The hook. Leaves the offer whose voucher the caller prints after the commit in
// c.ofertaBono; a grouped line the front office did not take refuses the close with the
// link's notice; a posting that reached the hotel goes into c.entregados (row -1) so that the
// owner records it if the close then rolls back.
// What each staged line of `c` is charged, on the lines (LineaCobro::cobrado), where the ticket
// takes a percentage or a club amount off them: what ValoresTiquet stores (DtoLinea, marked
// DtoLineaCobrado), put there before the fiscal steps so that they declare it too. The discount
// kind kept on the table's first line overrides the dialog's here (c.desglose), so that the
// lines, the fiscal steps and the postings take its percentages alike.
data::RespuestaGancho LineasCobradas(data::CierreEnCurso &c);
data::RespuestaGancho ValoresTiquet(data::CierreEnCurso &c);

} // namespace kuz::charging
