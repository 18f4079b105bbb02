/*
 * Values the shares of a closed document by handing its lines to ParteMesa in document mode. The
 * named functions are thin wrappers, each fixing one part and one valuation for ParteDocumento.
 */
#include "charging/anulacion/PartesDocumento.h"

namespace kuz::charging {

Result<Importe> ParteDocumento(
    const DesgloseCobro &d, LineasDocumento &lineas, Parte parte, Valoracion valoracion)
{
    // Every line of the document carries its department, so the key's is the first line's.
    ContextoVenta ctx;
    ctx.departamento = lineas.clave().departamento;
    return ParteMesa(d, ctx, lineas, parte, valoracion, ModoDesglose::Documento);
}

// KUZ_PARTE(BaseBebidaTiquet, Bebida, Base) defines a function returning ParteDocumento(d, l,
// Parte::Bebida, Valoracion::Base). The names are pasted unchecked, so the name must agree with
// its two arguments.
#define KUZ_PARTE(nombre, parte, valoracion)                                                       \
    Result<Importe> nombre(const DesgloseCobro &d, LineasDocumento &l)                             \
    {                                                                                              \
        return ParteDocumento(d, l, Parte::parte, Valoracion::valoracion);                         \
    }
KUZ_PARTE(TotalComidaTiquet, Comida, Total)
KUZ_PARTE(TotalBebidaTiquet, Bebida, Total)
KUZ_PARTE(TotalOtrosTiquet, Otros, Total)
KUZ_PARTE(BaseComidaTiquet, Comida, Base)
KUZ_PARTE(BaseBebidaTiquet, Bebida, Base)
KUZ_PARTE(BaseOtrosTiquet, Otros, Base)
KUZ_PARTE(CosteComidaTiquet, Comida, Coste)
KUZ_PARTE(CosteBebidaTiquet, Bebida, Coste)
KUZ_PARTE(CosteOtrosTiquet, Otros, Coste)
#undef KUZ_PARTE

} // namespace kuz::charging
