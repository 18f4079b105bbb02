/*
 * Prints a past closing's listing as UTF-8 text or as a ticket-count page. The overloads that take
 * a database read the department's data with leeDatosListadoCierre and pass it to the overload
 * that does the printing, so a failed read stops before anything is written or drawn. The totals
 * come ready from the caller.
 */
#include "closing/ImpresionListadoCierre.h"

#include "closing/FechaNegocio.h"
#include "closing/ListadoCierre.h"
#include "closing/TiquetNuevoCierre.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "printing/EnvioImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<bool> ImprimeCierreUTF8(DatosListado d, const TotalesCierre &t, const DatosDpto &dpto,
    const QString &destino, const AvisosCierre &avisos)
{
    // `d` is a copy, so setting the page flag here does not touch the caller's data. It must be
    // set before textoListado lays out the text.
    d.pagina = terminal::Param.lLaser == u"1";
    if (const Status st = escribeListadoUTF8(textoListado(d, t, dpto), true); !st.ok()) {
        avisos.aviso(st.error(), QStringLiteral("Error de impresión"));
        return false;
    }
    const QString dispositivo = printing::DispositivoImpresora(destino);
    const bool pantalla = dispositivo == kPorPantalla;
    // A printer run in test mode both shows the listing and sends it; a run for the screen shows
    // it and sends nothing.
    if (terminal::Param.lTest != u"0" || pantalla)
        muestraListadoUTF8(avisos);
    if (!pantalla)
        enviaListado(destino, rutaListadoUTF8(), avisos);
    return true;
}

Status ImprimeCierreNuevo(
    const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto, const QString &destino)
{
    // The drawing is handed over as a function, and its Status comes back through
    // imprimeHojaListado.
    return imprimeHojaListado(destino, [&](printing::DispositivoPagina &hoja) {
        return dibujaTiquetNuevoCierre(hoja, formaListadoTiquets(), d, t, dpto);
    });
}

Result<DatosListado> leeDatosListadoCierre(
    Db &db, const PeticionListadoCierre &p, const DatosDpto &dpto)
{
    using R = Result<DatosListado>;
    DatosListado d;
    d.departamento = dpto.departamento;
    // The waiter by name, as the summed listing prints him.
    auto camarero = data::NombreCamarero(p.camarero, dpto.departamento);
    if (!camarero.ok())
        return R::failureOf(camarero);
    d.camarero = *camarero;
    d.sinAlbaran = p.sinAlbaran;
    auto nombre = data::LeeDepartamento(dpto.departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    d.nombreDpto = *nombre;
    d.fecha = fechaNegocio(ReglaFecha::Caja, dpto.departamento);
    // Runs last because it receives `d` with department, waiter and date already filled in.
    if (const Status st = leeDatosListado(db, dpto, d, p.desde, p.hasta); !st.ok())
        return R::failureOf(st);
    return d;
}

Result<bool> ImprimeCierreUTF8(Db &db, const PeticionListadoCierre &p, const DatosDpto &dpto,
    const TotalesCierre &t, const AvisosCierre &avisos)
{
    auto d = leeDatosListadoCierre(db, p, dpto);
    if (!d.ok())
        return Result<bool>::failureOf(d);
    return ImprimeCierreUTF8(*d, t, dpto, p.destino, avisos);
}

Status ImprimeCierreNuevo(
    Db &db, const PeticionListadoCierre &p, const DatosDpto &dpto, const TotalesCierre &t)
{
    auto d = leeDatosListadoCierre(db, p, dpto);
    if (!d.ok())
        return Status::failureOf(d);
    return ImprimeCierreNuevo(*d, t, dpto, p.destino);
}

} // namespace kuz::closing
