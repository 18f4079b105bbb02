#pragma once

#include "charging/cierre/CierreMesa.h"

#include <utility>

namespace kuz::test {

// Every hook point of the close, named, for tests that stop or fail the close at each one.
using CampoGancho = data::Gancho data::GanchosCierre::*;
inline const std::pair<const char *, CampoGancho> kGanchosCierre[] = {
    { "cajonCashlogy", &data::GanchosCierre::cajonCashlogy },
    { "cajonCashDro", &data::GanchosCierre::cajonCashDro },
    { "verifactu", &data::GanchosCierre::verifactu },
    { "ticketBai", &data::GanchosCierre::ticketBai },
    { "cajonSocket", &data::GanchosCierre::cajonSocket },
    { "valoresTiquet", &data::GanchosCierre::valoresTiquet },
    { "apuntesFront", &data::GanchosCierre::apuntesFront },
    { "detalleFiscal", &data::GanchosCierre::detalleFiscal },
};

} // namespace kuz::test
