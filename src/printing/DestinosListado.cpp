#include "printing/DestinosListado.h"

#include "common/Avisos.h"
#include "platform/forms/Modal.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/TrabajoTexto.h"

#include <QMessageBox>

namespace kuz::printing {

bool EsPseudoDestino(const QString &dispositivo)
{
    return dispositivo == kPorPantalla || dispositivo == kExcel;
}

bool EnviaListadoImpresora(const QString &cadena, const QByteArray &bytes)
{
    const QString dispositivo = DispositivoImpresora(cadena);
    TrabajoTexto job;
    job.anade(bytes);
    const auto ruta = job.escribe();
    if (!ruta.ok()) {
        app::MuestraAviso(ruta.error(), QStringLiteral("Error de impresión"), QString());
        return false;
    }
    const bool enviado = ReintentaImpresion(
        [&] {
            // No printer route takes a pseudo-destination: it is a printer that does not open.
            if (dispositivo.trimmed().isEmpty() || EsPseudoDestino(dispositivo)) {
                platform::Modal::msgBox(QStringLiteral("Impresora no disponible..."),
                    QStringLiteral("Error"), QMessageBox::Critical);
                return false;
            }
            return EnviaFicheroImpresora(dispositivo, QStringLiteral("Orbanza"), *ruta, 1);
        },
        QStringLiteral("Error de impresión"));
    return enviado;
}

} // namespace kuz::printing
