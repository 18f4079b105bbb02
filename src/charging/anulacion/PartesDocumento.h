#pragma once

#include "charging/DesgloseDocumento.h"

// The food, drink and other shares of a closed document (a ticket or a delivery note), which go
// with every posting of its room charges and invitations to the hotel.
namespace kuz::charging {

// The share of the document's lines in one valuation: the VAT figure is always the document's
// own department's, whatever department the sales screen shows; the panel's discount `d.dto`
// comes off the net and cost shares, never the one with VAT. Credit lines count negative.
Result<Importe> ParteDocumento(
    const DesgloseCobro &d, LineasDocumento &lineas, Parte parte, Valoracion valoracion);

Result<Importe> TotalComidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> TotalBebidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> TotalOtrosTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> BaseComidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> BaseBebidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> BaseOtrosTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> CosteComidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> CosteBebidaTiquet(const DesgloseCobro &d, LineasDocumento &lineas);
Result<Importe> CosteOtrosTiquet(const DesgloseCobro &d, LineasDocumento &lineas);

} // namespace kuz::charging
