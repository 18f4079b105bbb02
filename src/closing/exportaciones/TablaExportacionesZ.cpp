#include "closing/exportaciones/ConsumosFront.h"
#include "closing/exportaciones/ExportacionesZ.h"
#include "closing/exportaciones/Traspaso.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "closing/exportaciones/TraspasoDatisa.h"
#include "closing/exportaciones/TraspasoNavision.h"
#include "closing/exportaciones/TraspasoTSpoonLab.h"
#include "terminal/TerminalParams.h"

namespace kuz::closing {

namespace {

bool siempre()
{
    return true;
}

} // namespace

// One line per export, in the order a Z runs them: the consumption postings to the front office,
// the product transfer file, Datisa, CCS, Navision and TSpoonLab.
std::span<const ExportacionZ> exportacionesZ()
{
    static const ExportacionZ tabla[] = {
        { kTipoConsumos, [] { return terminal::Param.lTraspasoDpto != u"0"; },
            &CargaConsumosFront },
        { kTipoTraspaso, [] { return terminal::Param.lTraspasoSH != u"0"; },
            &GeneraFicheroTraspaso },
        // article file, ticket-line file
        { "Datisa", TraspasoDatisaActivo, ExportaDatisa, TraspasoDatisaAgrupado },
        { "CCS", TraspasoCCSActivo, ExportaCCS, siempre }, // article file, consumption file
        { "Navision", [] { return terminal::Param.lTraspasoNAVISION != 0; }, TraspasoNavisionZ,
            siempre },
        { "TSpoonLab", [] { return terminal::Param.lTraspasoTspoonLab != 0; },
            TraspasoTSpoonLabZ, siempre },
        { nullptr, nullptr, nullptr, nullptr }, // end
    };
    return std::span<const ExportacionZ>(tabla, std::size(tabla) - 1);
}

} // namespace kuz::closing
