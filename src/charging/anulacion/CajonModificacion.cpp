/*
 * Collects the cash part of a modified document from the machines switched on at this terminal,
 * and logs what they took if the modification is undone. CajonesModificacion lists the machines,
 * and CobraModificacion asks them one after another, stopping at the first that does not pay. Each
 * outcome and the notes gathered on the way stay in the CobroModificacion, which the caller must
 * keep until the commit is certain, because RegistraCobrosDeshechos works from it alone.
 */
#include "charging/anulacion/CajonModificacion.h"

#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/CajonEnVuelo.h"
#include "charging/GanchoCajon.h"
#include "charging/PanelCajon.h"
#include "common/Avisos.h"
#include "data/tira/Operaciones.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

std::vector<FabricaCajon> CajonesModificacion()
{
    // Factories, not machines: each one is built only when its turn comes, so a failure at the
    // first means the second is never created.
    std::vector<FabricaCajon> cajones;
    if (terminal::Param.lActivaCajonCashlogy != 0)
        cajones.push_back([] {
            auto c = std::make_unique<CajonCashlogy>(
                terminal::cRutaPeticionCashlogy, terminal::cRutaGuardadoCashlogy);
            // A modified document's request has the one-touch charge's spacing and cents.
            c->unToque = true;
            return std::unique_ptr<CajonCobro>(std::move(c));
        });
    if (terminal::Param.lActivaCajonCashDro != 0)
        cajones.push_back([] {
            auto c = std::make_unique<CajonCashDro>(ServicioWebCashDro::deParametros());
            c->modoPrueba = terminal::activo(terminal::Param.lTest);
            return std::unique_ptr<CajonCobro>(std::move(c));
        });
    return cajones;
}

CobroModificacion CobraModificacion(platform::Db &db, const std::vector<FabricaCajon> &cajones,
    const data::DesgloseCobro &panel, PeticionCajon p, PanelCajon *panelCajon)
{
    CobroModificacion c;
    if (cajones.empty())
        return c;
    // Three outcomes: an error stops the modification with its text, no value means there is no
    // cash to ask for and no machine is built, and a value is the amount requested.
    const auto efectivo = EfectivoDesglose(panel, p.departamento);
    if (!efectivo.ok()) {
        c.pagado = false;
        c.aviso = { common::TextoFallo(efectivo.error()), QStringLiteral("Error") };
        return c;
    }
    if (!efectivo->has_value())
        return c;
    p.tipo = PeticionCajon::Venta;
    p.efectivo = **efectivo;
    for (const FabricaCajon &fabrica : cajones) {
        std::unique_ptr<CajonCobro> cajon = fabrica();
        if (panelCajon)
            cajon->mensaje = panelCajon->mensaje;
        const FinCajon fin = PideAlCajon(
            db, *cajon, p, [&] { return EsperaCajonEnPanel(*cajon, p, panelCajon); }, c.notas,
            false);
        // Stored before the result is checked, so that a machine that failed after taking money is
        // still logged if the modification is undone.
        c.cobros.push_back({ cajon->nombre(), p, fin });
        if (fin.tipo != FinCajon::Pagado) {
            c.pagado = false;
            c.aviso = AvisoSinCobro(*cajon, fin, QStringLiteral("el tique no se ha modificado"));
            return c;
        }
        // Changed on an incomplete payment: the difference is reconciled from the log.
        if (fin.dineroMovido)
            AnotaPagoIncompleto(db, *cajon, p, fin);
    }
    return c;
}

void RegistraCobrosDeshechos(
    platform::Db &db, const CobroModificacion &c, const data::ClaveDocumento &viejo)
{
    RegistraConNotasCajon(db, c.notas, [&] {
        for (const CobroCajon &k : c.cobros) {
            FinCajon fin = k.fin;
            const bool pagado = fin.tipo == FinCajon::Pagado;
            // Only an attempt that surely moved nothing is left out; a doubtful one is logged even
            // when unpaid.
            if (!pagado && !fin.dineroMovido && !fin.dudoso)
                continue;
            // A sale paid whole reports no amount of its own: it took what it was asked.
            if (pagado && !fin.dineroMovido)
                fin.pagado = k.peticion.efectivo;
            QString texto = DineroCajon(k.cajon, k.peticion, fin);
            if (fin.dudoso && !fin.dineroMovido)
                texto += QStringLiteral(" o desconocido");
            // The log's own failure must not hide the roll-back it reports.
            (void)data::registraErrorOperacion(db, k.cajon,
                texto
                    + QStringLiteral(", modificación del tique %1 deshecha")
                          .arg(QString::number(viejo.numero())),
                viejo.nTiquet, viejo.albaran);
        }
    });
}

} // namespace kuz::charging
