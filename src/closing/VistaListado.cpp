/*
 * Loads a listing file into memory, deletes it and shows the bytes, choosing the encoding by
 * trying UTF-8 on them. If the file can't be opened, a notice is shown and nothing is removed.
 */
#include "closing/VistaListado.h"

#include "common/Avisos.h"
#include "dialogs/VisorListado.h"
#include "printing/PerfilImpresora.h"

#include <QFile>
#include <QStringDecoder>

namespace kuz::closing {

void muestraListadoCierre(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        common::MuestraAviso(
            QStringLiteral("No se puede leer el listado %1: %2").arg(ruta, f.errorString()),
            QStringLiteral("Listado Cierre"), QStringLiteral("Falso"));
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(ruta);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString comoUtf8 = utf8(bytes); // decoding is what sets hasError()
    Q_UNUSED(comoUtf8);
    dialogs::VisorListado::muestra(bytes,
        utf8.hasError() ? printing::CodigoPaginaCargada() : QStringLiteral("UTF-8"),
        QStringLiteral("Listado Cierre"));
}

} // namespace kuz::closing
