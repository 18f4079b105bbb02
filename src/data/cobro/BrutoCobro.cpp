#include "data/cobro/BrutoCobro.h"

namespace kuz::data {

using platform::Importe;

Importe BrutoCobro(Importe neto, Importe bruto, double figuraIva)
{
    // Net x rate rounded again can be a cent off the amount paid: only a row without its gross
    // is rebuilt so.
    if (!bruto.isZero() || neto.isZero())
        return bruto.redondea(2);
    return neto.multiplica(figuraIva > 1 ? figuraIva : 1 + figuraIva, 2);
}

} // namespace kuz::data
