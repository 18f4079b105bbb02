#include "plans/FrmPlaV.h"

// Until the live view lands, no pick.
namespace kuz::plans {
std::optional<MesaElegida> EligeMesaEnPlano(QWidget *, LlamadorPlano)
{
    return std::nullopt;
}
} // namespace kuz::plans
