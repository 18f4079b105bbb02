#pragma once

#include "charging/DesgloseCobro.h"
#include "data/cobro/AvisoCobro.h"

#include <QString>

#include <optional>

// The checks on the payment rows before a charge is committed. They serve the charging dialog
// and the closed-document browser alike: they read a charge state, never a form. None shows
// anything or writes the database; the caller shows the notices and keeps lEsAlbaran.
namespace kuz::charging {

// The notice of a check lives below the services that give one.
using data::AvisoCobro;

struct ResultadoComprobacion
{
    bool ok = false;
    // What the check decided for lEsAlbaran (the table goes out as a delivery note); nothing
    // when it keeps its value. It stands even when the check fails.
    std::optional<bool> esAlbaran;
    // A notice the check itself asks for (only the mixed tender types have one).
    std::optional<AvisoCobro> aviso;
};

// Who asks: the charging dialog recomputes the total from the lines first; the document
// browser compares the rows with the total it shows.
enum class OrigenComprobacion { Cobro, Documentos };

// What the rows of a charge must pay for `lineas`: the total formed as ActualizaDesglose forms
// it, with the charge's discounts, club discount, tips and service, plus the service when it is
// shown apart. Without lines, the charge's own total.
Result<Importe> TotalFilasCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);

// The rows of a charge that brings its own (a handheld's) against the table's lines.
struct CuadreFilas
{
    Importe total; // what the lines add up to
    Importe pagado; // what the rows pay of it
    bool ok = false; // to the cent, 0.01 either way
};
Result<CuadreFilas> CuadraFilasCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas);

// The rows pay the total to the cent (0.01 either way passes) and the mix of tender types is
// allowed. Rewrites d.total from the lines (the charging dialog only, see TotalFilasCobro) and
// gives a row with an amount and no method the code "0". `lineas` is not read for the document
// browser.
Result<ResultadoComprobacion> CompruebaImportesCobro(DesgloseCobro &d, const ContextoVenta &ctx,
    FuenteLineas &lineas, OrigenComprobacion origen = OrigenComprobacion::Cobro);
// Every invitation row names who authorised it.
Result<ResultadoComprobacion> CompruebaInvitacionesCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx);
// Every room or invitation row has a room and a guest; any lookup answer in place of the guest
// ("Habitación Libre...", "No hay Conexión con Front..." ...) refuses the charge.
Result<ResultadoComprobacion> CompruebaHabitacionesCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx);
// Clears the tips marks that cannot apply: all of them without tips, else those of rows
// without an amount. Always true.
bool DesmarcaPropinasSinImporte(DesgloseCobro &d);
// With tips, some row carries them and every row with an amount has a method: the notice of
// the first row that breaks it, else nothing.
std::optional<AvisoCobro> CompruebaPropinasCobro(const DesgloseCobro &d);
// A row without an amount before one with an amount: the rows after the gap would be stored
// and never charged. The first row after the gap, else nothing.
std::optional<int> FilaTrasHuecoCobro(const DesgloseCobro &d);

// Notices of the callers when a check fails.
AvisoCobro avisoImportes();
AvisoCobro avisoInvitaciones();
AvisoCobro avisoHabitaciones();

} // namespace kuz::charging
