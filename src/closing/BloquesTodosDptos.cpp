#include "closing/BloquesTodosDptos.h"

#include "closing/BloquesInforme.h"
#include "closing/FechaNegocio.h"
#include "data/lookups/Departamentos.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Status;

namespace kuz::closing {

Status leeBloquesTodosDptos(Db &db, const PeticionCierre &peticion, const TotalesCierre &,
    const DatosDpto &dpto, DatosBloquesTodosDptos &datos)
{
    DatosInforme &d = datos.dpto;
    d.departamento = dpto.departamento;
    // The counts are of the full heading's business date.
    d.fecha = fechaNegocio(ReglaFecha::Informe, dpto.departamento);
    if (const Status st = leeAbonosInforme(db, dpto.departamento, d); !st.ok())
        return st;
    auto moneda = data::MonedaDpto(dpto.departamento);
    if (!moneda.ok())
        return Status::failureOf(moneda);
    datos.moneda = *moneda;
    return leeCajaDonativos(db, dptoBloques(peticion, dpto.departamento), d);
}

void CubiertosYAbonos(SalidaBloques &s, const BloqueTodosDptos &b)
{
    CamposFormas c;
    c.moneda = b.datos.moneda;
    if (s.texto)
        textoComensalesInforme(*s.texto, b.t, c);
    else
        dibujaComensalesInforme(*s.hoja, b.t, c);
    // Credit notes follow the euro shares only.
    if (b.datos.moneda != u"EUR")
        return;
    if (s.texto)
        textoLineaAbonos(*s.texto, b.datos.dpto);
    else
        dibujaLineaAbonos(*s.hoja, b.datos.dpto);
}

void MesasAnulacionesYHoras(SalidaBloques &s, const BloqueTodosDptos &b)
{
    if (s.texto)
        textoMesasInforme(*s.texto, b.datos.dpto, b.t);
    else
        dibujaMesasInforme(*s.hoja, b.datos.dpto, b.t);
}

void TipsPorFormaPago(SalidaBloques &s, const BloqueTodosDptos &b)
{
    const CamposAbonos c = camposAbonos(b.datos.dpto, false);
    if (s.texto)
        textoTipsInforme(*s.texto, b.datos.dpto, c);
    else
        dibujaTipsInforme(*s.hoja, b.datos.dpto, c);
}

void CajaDiaYDonativos(SalidaBloques &s, const BloqueTodosDptos &b)
{
    if (s.texto)
        textoCajaDonativos(*s.texto, b.datos.dpto);
    else
        dibujaCajaDonativos(*s.hoja, b.datos.dpto);
}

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
