#include "charging/ChequeoModificacion.h"

namespace kuz::charging {

namespace {

// The browser compares its rows with the total it shows: no lines are read.
class SinLineasDocumento : public FuenteLineas
{
public:
    Result<std::vector<LineaCobro>> lineas() override { return std::vector<LineaCobro>(); }
};

} // namespace

Result<ChequeoModificacion> ChequeaModificacion(DesgloseCobro &d, const ContextoVenta &ctx)
{
    using R = Result<ChequeoModificacion>;
    ChequeoModificacion r;
    auto decide = [&r](const std::optional<bool> &esAlbaran) {
        if (esAlbaran)
            r.esAlbaran = esAlbaran;
    };

    SinLineasDocumento sin;
    const auto importes = CompruebaImportesCobro(d, ctx, sin, OrigenComprobacion::Documentos);
    if (!importes)
        return R::failureOf(importes);
    decide(importes->esAlbaran);
    r.aviso = importes->aviso;
    // The new document's payments are written row by row, but only those before the first
    // empty row would be charged: the rest would be recorded and never posted.
    if (!importes->ok || FilaTrasHuecoCobro(d)) {
        r.rechazo = avisoImportes();
        return r;
    }
    const auto invitaciones = CompruebaInvitacionesCobro(d, ctx);
    if (!invitaciones)
        return R::failureOf(invitaciones);
    if (!invitaciones->ok) {
        r.rechazo = avisoInvitaciones();
        return r;
    }
    const auto habitaciones = CompruebaHabitacionesCobro(d, ctx);
    if (!habitaciones)
        return R::failureOf(habitaciones);
    decide(habitaciones->esAlbaran);
    if (!habitaciones->ok) {
        r.rechazo = avisoHabitaciones();
        return r;
    }
    DesmarcaPropinasSinImporte(d);
    r.rechazo = CompruebaPropinasCobro(d);
    return r;
}

} // namespace kuz::charging
