#include "handheld/CobroRemoto.h"

namespace kuz::handheld {

RespuestaPDA CobroRemoto(const CobroPDA &cobro, const CierreRemoto &cierre)
{
    int comensales = cobro.cabecera.comensales;
    platform::Importe total = cobro.importe;
    // The close clears the discount on entry: the frame's has no effect.
    platform::Importe dto = platform::Importe::fromDouble(cobro.dto).valueOr({});
    RespuestaPDA out;
    out.ok = cierre(cobro.cabecera.departamento, cobro.cabecera.camarero, cobro.cabecera.mesa,
        comensales, total, dto, cobro.pagos);
    return out;
}

RespuestaPDA CobroRemoto(const CobroPDA &cobro)
{
    return CobroRemoto(cobro, &data::CierraMesaCobro);
}

} // namespace kuz::handheld
