#include "charging/frmFacts.h"

#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/Personal.h"
#include "terminal/Globals.h"

// The reprint of the current row's document.
namespace kuz::charging {

using namespace platform;

void frmFacts::bImp_Click()
{
    const int camarero = app::CamareroVentas().trimmed().toInt();
    auto bloqueo = data::TieneBloqueoCopiaTicket(departamento(), camarero);
    if (!bloqueo.ok()) {
        app::MuestraAviso(
            QStringLiteral("No se han podido leer los derechos del camarero.\n") + bloqueo.error(),
            QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    if (*bloqueo) {
        app::MuestraAviso(QStringLiteral("Opción No Disponible"),
            QStringLiteral("Derechos de Usuario"), QStringLiteral("Falso"));
        return;
    }
    // The reprint's layouts come with later work.
    app::AvisoOpcionNoDisponible(QStringLiteral("Reimpresión de documentos"));
}

} // namespace kuz::charging
