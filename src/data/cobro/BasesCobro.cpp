/*
 * Works out the taxable base of each payment slot and finds the slot that holds the tip.
 */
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
        // Slot and tips are rounded before the subtraction, so the weights and their sum are built
        // from the same cents.
        Importe g = conIva[s].redondea(2);
        if (int(s) == slotTips)
            g -= tips.redondea(2);
        gravados.push_back(g);
        gravado += g;
    }
    return RepartoImporte(DesglosaIvaDocumento(gravado, factor, parte).base, gravados);
}

size_t SlotPropina(int fpTips, const std::array<Importe, 5> &imp, Importe propina)
{
    // A mark outside the slots, such as -1, falls through to the search by amount.
    if (fpTips >= 0 && fpTips < int(imp.size()))
        return size_t(fpTips);
    for (size_t k = 0; k < imp.size(); ++k)
        if (imp[k] == propina)
            return k;
    return 0;
}

} // namespace kuz::data
