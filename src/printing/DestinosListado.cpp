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

QString ImpresoraListado(const QString &cadena)
{
    return cadena.indexOf(u';') > 0 ? DispositivoImpresora(cadena) : cadena;
}

bool EnviaListadoImpresora(const QString &cadena, const QByteArray &bytes)
{
    const QString titulo = QStringLiteral("Error de impresión");
    const QString dispositivo = ImpresoraListado(cadena);
    // No printer route takes a pseudo-destination: it is a printer that never opens, and no
    // print file is left for it.
    if (dispositivo.trimmed().isEmpty() || EsPseudoDestino(dispositivo)) {
        ReintentaImpresion(
            [] {
                platform::Modal::msgBox(QStringLiteral("Impresora no disponible..."),
                    QStringLiteral("Error"), QMessageBox::Critical);
                return false;
            },
            titulo);
        return false;
    }
    // Sent from memory: a print file is written only for a job the person gave up on.
    if (ReintentaImpresion(
            [&] { return EnviaDatosImpresora(dispositivo, QStringLiteral("Orbanza"), bytes, 1); },
            titulo))
        return true;
    TrabajoTexto job;
    job.anade(bytes);
    const auto ruta = job.escribe();
    if (!ruta.ok())
        common::MuestraAviso(ruta.error(), titulo, QString());
    return false;
}

} // namespace kuz::printing
