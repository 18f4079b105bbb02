#pragma once

#include "printing/EnvioImpresora.h"

#include <QByteArray>
#include <QString>

// A finished listing's bytes to a printer, and the pseudo-destinations (kPorPantalla, kExcel)
// that no printer route takes.
namespace kuz::printing {

// Whether a device name is one of the two pseudo-destinations, which no printer route takes.
bool EsPseudoDestino(const QString &dispositivo);

// The printer a listing's destination names: the text before its first ";" when that ";"
// stands after the first character, otherwise the whole caption (";x" is the name ";x").
QString ImpresoraListado(const QString &cadena);

// The listing's bytes as one job "Orbanza" to the printer `cadena` names (ImpresoraListado),
// asking "Impresora no preparada desea reintentar..." while it is refused. Bytes written in
// `codigoPagina` go in the printer's own code page (RecodificaTrabajo); with no page given
// they are taken as the printer's already. False when the person gave up: the bytes are kept
// in a print file (a notice when none could be written). A pseudo-destination or an empty
// name is refused with a notice that names it, and nothing is written.
bool EnviaListadoImpresora(
    const QString &cadena, const QByteArray &bytes, const QString &codigoPagina = QString());

} // namespace kuz::printing
