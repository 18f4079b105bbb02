#include "documents/ListadosFacturas.h"

#include "common/Avisos.h"
#include "documents/ComandosAnalisis.h"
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
        QStringLiteral("ImprimeTotales"), [](QWidget *, const SeleccionAnalisis &sel) {
            return avisaFallo(ImprimeTotales(terminal::ConexionBD(), sel));
        });
    registraComandoAnalisis(
        QStringLiteral("ImprimeDetalle"), [](QWidget *ventana, const SeleccionAnalisis &sel) {
            auto *w = qobject_cast<FrmAnalisis *>(ventana);
            if (!w)
                return CambiosAnalisis {};
            return avisaFallo(
                ImprimeDetalle(terminal::ConexionBD(), sel, w->dxDBGrid->gridModel().rows()));
        });
}

} // namespace kuz::documents
