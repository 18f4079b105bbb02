/*
 * Reads the footer text that some payment methods print under a bill. LineasPieFormaPago asks the
 * payment method first and opens the file only when it wants the footer, so a missing file does
 * not disturb the other methods.
 */
#include "printing/FicheroPie.h"

#include "common/Avisos.h"
#include "data/lookups/FormasPago.h"
#include "platform/core/Paths.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kuz::printing {

std::optional<QList<QByteArray>> LeeFicheroPie(const QString &ruta)
{
    if (ruta.isEmpty() || ruta == u"0")
        return std::nullopt;
    // A relative path names a file of this terminal's own folder.
    const QString local
        = QDir(platform::Paths::programFolder()).absoluteFilePath(platform::Paths::map(ruta));
    if (!QFileInfo(local).isFile())
        return std::nullopt;
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty list, which differs from nullopt, the answer for no file.
    QList<QByteArray> lineas;
    while (!f.atEnd()) {
        QByteArray l = f.readLine();
        // LF goes before CR because it comes last: "Gracias\r\n" becomes "Gracias". Only one of
        // each is cut, so spaces and blank lines stay.
        if (l.endsWith('\n'))
            l.chop(1);
        if (l.endsWith('\r'))
            l.chop(1);
        lineas << l;
    }
    return lineas;
}

void AvisoSinFicheroPie()
{
    common::MuestraAviso(
        QStringLiteral("Debes configurar el parámetro de la ruta del fichero pie.txt"),
        QStringLiteral("No se encuentra archivo"), QStringLiteral("Falso"));
}

platform::Result<QList<QByteArray>> LineasPieFormaPago(int forma, int dpto)
{
    using R = platform::Result<QList<QByteArray>>;
    auto conPie = data::FormaPagoImprimePie(forma, dpto);
    if (!conPie.ok())
        return R::failureOf(conPie);
    if (!*conPie)
        return QList<QByteArray>();
    auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie);
    // Here a missing file is a failure, while the empty list above means that no footer was asked
    // for.
    if (!lineas)
        return R::failure(QStringLiteral("No se encuentra el fichero de pie «%1»")
                              .arg(terminal::Param.lRutaFicheroPie));
    return *lineas;
}

} // namespace kuz::printing
