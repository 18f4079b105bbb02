#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kuz::printing {

// The lines of the footer file at `ruta` (lRutaFicheroPie, a Windows-style path mapped to the
// local one, a relative one in the program folder), each as stored, without its line end; none when
// no path is set ("" or "0") or there is no file to read.
std::optional<QList<QByteArray>> LeeFicheroPie(const QString &ruta);
// The footer file's lines a bill of the payment method `forma` of department `dpto` prints:
// none when the method does not print it, a failure naming the file when it cannot be read.
platform::Result<QList<QByteArray>> LineasPieFormaPago(int forma, int dpto);
// The notice of a payment method that asks for the footer file when there is none.
void AvisoSinFicheroPie();

} // namespace kuz::printing
