/*
 * Both listings per waiter run through ListadoPorCamarero; they differ only in the constant table
 * handed to it, which sets the form, title, selection fields and row condition.
 */
#include "stats/listados/ListaAnulacionesCamarero.h"

namespace kuz::stats {

using platform::Status;
using C = CampoEstadistica;

// Built on the first call and kept until the program ends, so the reference stays valid. The
// condition is strict: a line at 0 is left out.
const TablaCamarero &anulaciones_camarero_interno::TablaAnulaciones()
{
    // The family and code ranges only beside a department or date bound.
    static const TablaCamarero t { TablaCamarero::Forma::Anulaciones,
        QStringLiteral("ANULACIONES POR CAMARERO"),
        C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo | C::FamiliaCodigo
            | C::SoloConBase,
        QStringLiteral("MiTotal < 0") };
    return t;
}

const TablaCamarero &anulaciones_camarero_interno::TablaTiquetsCero()
{
    // Rounding to four decimals lets a residue count as zero: 0.00004 matches, 0.0001 does not. A
    // null Imp0 never matches.
    static const TablaCamarero t { TablaCamarero::Forma::TiquetsCero,
        QStringLiteral("VENTAS TICKET A 0 X PERSONAL"), C::RangoDepartamentos | C::Periodo,
        QStringLiteral("ROUND(Imp0, 4) = 0") };
    return t;
}

Status ListaAnulacionesCamarero(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return ListadoPorCamarero(anulaciones_camarero_interno::TablaAnulaciones(), sel, contexto);
}

Status ListadoTicketsaCero(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return ListadoPorCamarero(anulaciones_camarero_interno::TablaTiquetsCero(), sel, contexto);
}

} // namespace kuz::stats
