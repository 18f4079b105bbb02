#include "closing/BloquesTodosDptos.h"

using kuz::platform::Db;
using kuz::platform::Status;

namespace kuz::closing {

Status leeBloquesTodosDptos(Db &, const PeticionCierre &, const TotalesCierre &, const DatosDpto &,
    DatosBloquesTodosDptos &)
{
    return {};
}

void CubiertosYAbonos(SalidaBloques &, const BloqueTodosDptos &) { }
void MesasAnulacionesYHoras(SalidaBloques &, const BloqueTodosDptos &) { }
void TipsPorFormaPago(SalidaBloques &, const BloqueTodosDptos &) { }
void CajaDiaYDonativos(SalidaBloques &, const BloqueTodosDptos &) { }
void DesayunosYCostePersonal(SalidaBloques &, const BloqueTodosDptos &) { }
void ResumenProduccionYMes(SalidaBloques &, const BloqueTodosDptos &) { }

void bloquesTodosDptos(SalidaBloques &s, const BloqueTodosDptos &b)
{
    if (!s.comprimido) {
        CubiertosYAbonos(s, b);
        MesasAnulacionesYHoras(s, b);
        TipsPorFormaPago(s, b);
        CajaDiaYDonativos(s, b);
    }
    DesayunosYCostePersonal(s, b);
    ResumenProduccionYMes(s, b);
}

} // namespace kuz::closing
