#include "sales/VerifactuCobro.h"

#include "charging/frmCob2.h"

#include <QPointer>

namespace kuz::sales {

std::shared_ptr<fiscal::verifactu::EsperaVerifactu> EsperaVerifactuCobro(
    charging::frmCob2 &cobro, bool cancelable)
{
    auto espera = std::make_shared<fiscal::verifactu::EsperaVerifactu>();
    QPointer<charging::frmCob2> ventana(&cobro);
    // The wait is the close's, which outlives it: no ownership in its own callbacks.
    fiscal::verifactu::EsperaVerifactu *e = espera.get();
    espera->alEstado = [ventana, e, cancelable](const QString &estado) {
        if (!ventana)
            return;
        ventana->muestraEspera(QStringLiteral("Estado VERI*FACTU"), estado,
            cancelable ? std::function<void()>([e] { e->cancela(); }) : std::function<void()>());
    };
    espera->alTerminar = [ventana] {
        if (ventana)
            ventana->terminaEspera();
    };
    return espera;
}

} // namespace kuz::sales
