/*
 * Reads and prints the blocks that follow the payment-method table of a closing report, on a
 * receipt job or on a page. The readers fill plain data first: leeBloquesTodosDptos the
 * department's figures, and leeCostesCierre the optional cost readings. The printers then work
 * from that data and the walk's totals without touching the database. The cost readings stay empty
 * until a read succeeds, and the functions that use them treat empty as nothing to print, carry or
 * log.
 */
#include "closing/BloquesTodosDptos.h"

#include "closing/BloquesInforme.h"
#include "closing/FechaNegocio.h"
#include "common/CosteAsistencia.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Status;

namespace kuz::closing {

Status leeCostesCierre(Db &db, const PeticionCierre &peticion, const DatosDpto &dpto,
    const DatosInforme &informe, DatosCostesCierre &c)
{
    // With no block on there is nothing to print or hand to the Z.
    const auto &p = terminal::Param;
    // All three parameters must be off to skip the read. With just one on, the whole set is read,
    // so filled readings don't prove that staff control is on.
    if (p.lDesayunos == u"0" && p.lControlPresencia == u"0" && p.lImprimeResumenBeneficio == u"0")
        return {};
    DatosListadoSumado d;
    d.dpto = dpto;
    d.informe.departamento = dpto.departamento;
    d.informe.fecha = informe.fecha;
    d.z = peticion.z;
    auto nombre = data::DescripcionDepartamento(dpto.departamento);
    if (!nombre.ok())
        return Status::failureOf(nombre);
    d.informe.nombreDpto = *nombre;
    // For example, a request naming department 3 reads room 3 even when the report is of
    // department 5; a request for all departments, or one with number 0, falls back to 5.
    const int sala
        = !peticion.todos && peticion.departamento > 0 ? peticion.departamento : dpto.departamento;
    if (const Status st = leeCostesListadoSumado(db, dpto.departamento, sala, d, true); !st.ok())
        return st;
    // Stored only once every read has succeeded, so a failure leaves the readings as they were
    // instead of half filled.
    c.leidos = std::move(d);
    return {};
}

CostesListadoSumado costesCierre(const DatosCostesCierre &c, const TotalesCierre &t)
{
    return c.leidos ? costesListadoSumado(*c.leidos, t) : CostesListadoSumado();
}

// None and zero differ: none means staff control is off or nothing was read, while zero means the
// readings hold no cost for the stays counted.
std::optional<Importe> costePersonalZ(const DatosCostesCierre &c)
{
    if (terminal::Param.lControlPresencia == u"0" || !c.leidos)
        return std::nullopt;
    Importe coste;
    for (const PersonalListado &p : c.leidos->personal) {
        // Without a waiter set, everyone's stays are added. With waiter 7, only the entries coded
        // 7 count.
        if (c.camarero && p.codigo != *c.camarero)
            continue;
        for (const EstanciaPersonal &e : p.estancias)
            coste += common::costeAsistencia(e.entrada, e.salida, e.costeHora).coste;
    }
    return coste;
}

void registraFalloDesayunos(Db &db, const DatosCostesCierre &c)
{
    if (!c.leidos || c.leidos->falloDesayunosHotel.isEmpty())
        return;
    // The warning is written first and the row's own result is dropped, so failing to log never
    // stops the closing.
    qWarning().noquote() << QStringLiteral("Desayunos del hotel no leídos (cuentan 0): ")
            + c.leidos->falloDesayunosHotel;
    (void)data::registraErrorOperacion(
        db, QStringLiteral("DesayunosHotel"), c.leidos->falloDesayunosHotel, 0, 0);
}

CamposCostes camposCostesCamarero()
{
    CamposCostes campos;
    campos.antesNombre = QStringLiteral(": ");
    campos.trasNombre.clear();
    return campos;
}

// Leaves datos.costes untouched; those readings come from leeCostesCierre.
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
    // The cash and donations may belong to another department than the credit notes above, as
    // dptoBloques picks it from the request.
    return leeCajaDonativos(db, dptoBloques(peticion, dpto.departamento), d);
}

void CubiertosYAbonos(SalidaBloques &s, const BloqueTodosDptos &b)
{
    CamposFormas c;
    c.moneda = b.datos.moneda;
    // The receipt job wins when both outputs are set. With no job the page is dereferenced
    // unchecked, so one of the two must be set.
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
    // False because CubiertosYAbonos already prints the credit-note line in this layout.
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

void DesayunosYCostePersonal(SalidaBloques &s, const BloqueTodosDptos &b)
{
    if (const auto &c = b.datos.costes; c.leidos)
        imprimeDesayunosYPersonal(s.texto, s.hoja, *c.leidos, costesCierre(c, b.t));
}

void ResumenProduccionYMes(SalidaBloques &s, const BloqueTodosDptos &b)
{
    if (const auto &c = b.datos.costes; c.leidos)
        imprimeServicioYMes(s.texto, s.hoja, *c.leidos, costesCierre(c, b.t));
}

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
