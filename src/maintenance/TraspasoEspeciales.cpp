/*
 * Runs a sales export, an upload or both, as the flags of TraspasoFechas ask, and returns the
 * outcome as notices in the order in which it arose. The path the export wrote is carried on to
 * the upload; without one, t.ruta is taken as the file to send.
 */
#include "maintenance/TraspasoEspeciales.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "common/Avisos.h"
#include "common/Rutas.h"
#include "common/Sftp.h"
#include "platform/core/Paths.h"

#include <QFileInfo>

namespace kuz::maintenance {

std::vector<AvisoTraspaso> IniciaTraspasoTSpoonLab(
    platform::Db &db, const TraspasoFechas &t, const closing::EnvioFichero &envio)
{
    const QString titulo = QStringLiteral("Traspaso TsPoonLab");
    std::vector<AvisoTraspaso> avisos;
    // "0" is no folder and no file: neither the export nor the upload is tried on it.
    if ((t.genera || t.envia) && common::ParametroSinIndicar(t.ruta))
        return { { closing::TextoCarpetaSinIndicar(QStringLiteral("lRutaTraspasoTspoonLab")),
            titulo, true, true } };
    // Stays empty when no export was asked for or it failed. If ruta is a folder, the isFile test
    // below then stops the upload and adds a second notice.
    QString escrito;
    if (t.genera) {
        auto r
            = closing::GeneraTraspasoTSpoonLabFechas(db, t.departamento, t.desde, t.hasta, t.ruta);
        if (!r.ok()) {
            avisos.push_back(
                { QStringLiteral("No se ha podido generar el fichero de ventas en %1: %2")
                        .arg(t.ruta, common::TextoFallo(r.error())),
                    titulo, true, false });
        } else {
            escrito = *r;
            avisos.push_back({ QStringLiteral("Traspaso generado"), titulo, false, false });
        }
    }
    if (!t.envia)
        return avisos;
    // The file the export just wrote; otherwise the box names the file to send.
    const QString fichero = escrito.isEmpty() ? t.ruta : escrito;
    // Just the existence test uses the mapped path; the upload and the notices get the path as it
    // was given.
    const QFileInfo local(platform::Paths::map(fichero));
    if (fichero.trimmed().isEmpty() || !local.isFile()) {
        avisos.push_back(
            { QStringLiteral("No se ha enviado el fichero %1: no existe el fichero").arg(fichero),
                titulo, true, false });
        return avisos;
    }
    // A successful upload adds no notice of its own.
    const platform::Status s = envio ? envio(fichero) : common::EnviaFicheroSFTP(fichero);
    if (!s.ok())
        avisos.push_back({ QStringLiteral("No se ha enviado el fichero %1: %2")
                               .arg(fichero, common::TextoFallo(s.error())),
            titulo, true, false });
    return avisos;
}

} // namespace kuz::maintenance
