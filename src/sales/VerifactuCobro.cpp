/*
 * Builds the wait object through which a Verifactu request reports to a status panel: each state
 * is shown there and the end closes the display, as long as the panel still exists.
 */
#include "sales/VerifactuCobro.h"

#include "charging/PanelCajon.h"

#include <QPointer>

namespace kuz::sales {

std::shared_ptr<fiscal::verifactu::EsperaVerifactu> EsperaVerifactuCobro(
    charging::PanelCajon &panel, bool cancelable)
{
    auto espera = std::make_shared<fiscal::verifactu::EsperaVerifactu>();
    QPointer<charging::PanelCajon> marco(&panel);
    // The wait is the close's, which outlives it: no ownership in its own callbacks.
    fiscal::verifactu::EsperaVerifactu *e = espera.get();
    espera->alEstado = [marco, e, cancelable](const QString &estado) {
        if (!marco)
            return;
        // `cancelable` is fixed when the wait is built, so changing it takes another wait.
        marco->muestraEspera(QStringLiteral("Estado VERI*FACTU"), estado,
            cancelable ? std::function<void()>([e] { e->cancela(); }) : std::function<void()>());
    };
    espera->alTerminar = [marco] {
        if (marco)
            marco->terminaEspera();
    };
    return espera;
}

} // namespace kuz::sales
