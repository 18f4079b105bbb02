#include "printing/DestinosListado.h"

#include "common/Avisos.h"
#include "platform/printing/RawPrinter.h"
#include "printing/Codificacion.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/TrabajoTexto.h"

namespace kuz::printing {

bool EsPseudoDestino(const QString &dispositivo)
{
    return dispositivo == kPorPantalla || dispositivo == kExcel;
}

QString ImpresoraListado(const QString &cadena)
{
    return cadena.indexOf(u';') > 0 ? DispositivoImpresora(cadena) : cadena;
}

bool EnviaListadoImpresora(
    const QString &cadena, const QByteArray &listado, const QString &codigoPagina)
{
    const QString titulo = QStringLiteral("Error de impresión");
    const QString dispositivo = ImpresoraListado(cadena);
    // No printer route takes a pseudo-destination: it is refused at once, by its name, and no
    // print file is left for it.
    if (dispositivo.trimmed().isEmpty() || EsPseudoDestino(dispositivo)) {
        common::MuestraAviso(dispositivo.trimmed().isEmpty()
                ? QStringLiteral("No hay impresora elegida para el listado")
                : QStringLiteral("El listado no se puede imprimir en %1: elija una impresora")
                      .arg(dispositivo),
            titulo, QStringLiteral("Falso"));
        return false;
    }
    // Every job to one printer in that printer's code page.
    const QByteArray bytes = codigoPagina.isEmpty()
        ? listado
        : RecodificaTrabajo(
            listado, codigoPagina, platform::RawPrinter::shared().codepage(dispositivo));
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
