#pragma once

#include <QByteArray>
#include <QString>

// The destinations a listing is sent to besides a printer, as the printer pickers list them,
// and the send of a finished listing's bytes to a printer.
namespace kuz::printing {

inline const QString kPorPantalla = QStringLiteral("<< Por Pantalla >>");
inline const QString kExcel = QStringLiteral("<< Excel >>");

// Whether a device name is one of the two pseudo-destinations, which no printer route takes.
bool EsPseudoDestino(const QString &dispositivo);

// The listing's bytes as one job "Orbanza" to the device of the printer string `cadena`,
// asking "Impresora no preparada desea reintentar..." while it is refused. False when the
// person gave up (the print file stays), the device is a pseudo-destination or empty (the
// notice "Impresora no disponible..."), or no print file could be written (a notice says why).
bool EnviaListadoImpresora(const QString &cadena, const QByteArray &bytes);

} // namespace kuz::printing
