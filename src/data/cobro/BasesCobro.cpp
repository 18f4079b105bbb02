#include "data/cobro/BasesCobro.h"

#include "data/cobro/RepartoImporte.h"
#include "data/tira/Totales.h"

namespace kuz::data {

using platform::Importe;

std::vector<Importe> BasesDeSlots(const std::vector<Importe> &conIva, int slotTips, Importe tips,
    double factor, const std::optional<ParteCobro> &parte)
{
    std::vector<Importe> gravados;
    gravados.reserve(conIva.size());
    Importe gravado;
    for (size_t s = 0; s < conIva.size(); ++s) {
        Importe g = conIva[s].redondea(2);
        if (int(s) == slotTips)
            g -= tips.redondea(2);
        gravados.push_back(g);
        gravado += g;
    }
    return RepartoImporte(DesglosaIvaDocumento(gravado, factor, parte).base, gravados);
}

} // namespace kuz::data
