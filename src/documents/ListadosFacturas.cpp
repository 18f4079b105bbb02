/*
 * Binds the two listing commands to handlers that build a context from the window and the
 * selection, run the listing and pass its status to avisaFallo. Both return no changes to the
 * window, whether the listing was printed or not.
 */
#include "documents/ListadosFacturas.h"

#include "common/Avisos.h"
#include "documents/ComandosAnalisis.h"
#include "documents/ContextoAnalisis.h"
#include "documents/FrmAnalisis.h"
#include "documents/ListadoDetalle.h"
#include "documents/ListadoTotales.h"
#include "terminal/Globals.h"

namespace kuz::documents {

namespace {

CambiosAnalisis avisaFallo(const platform::Status &st)
{
    if (!st.ok())
        common::MuestraAviso(
            st.error(), QStringLiteral("Listado de Facturas"), QStringLiteral("Falso"));
    return {};
}

} // namespace

void registraListadosFacturas()
{
    registraComandoAnalisis(
        QStringLiteral("ImprimeTotales"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            const auto contexto = contextoAnalisis(ventana, sel);
            return avisaFallo(ImprimeTotales(sel, *contexto));
        });
    registraComandoAnalisis(
        QStringLiteral("ImprimeDetalle"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            auto *w = qobject_cast<FrmAnalisis *>(ventana);
            // The rows come from this window's grid, so a window of another class ends the command
            // without a notice.
            if (!w)
                return CambiosAnalisis {};
            const auto contexto = contextoAnalisis(ventana, sel);
            platform::Status st;
            {
                // The inner block ends the life of estado before avisaFallo can open its notice.
                const EstadoAnalisis estado(w, QStringLiteral("Procesando..."));
                st = ImprimeDetalle(sel, w->dxDBGrid->gridModel().rows(), *contexto);
            }
            return avisaFallo(st);
        });
}

} // namespace kuz::documents
