/*
 * Builds an SFTP destination from the terminal parameters and sends a file to it. The parameters
 * are read again on each send, so a change takes effect with the next file. The log names the
 * file, the server and the remote folder, but neither the user nor the password.
 */
#include "common/Sftp.h"

#include "platform/core/Paths.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDebug>
#include <QLoggingCategory>

namespace kuz::common {

namespace {

Q_LOGGING_CATEGORY(lcSftp, "kuz.sftp")

} // namespace

using platform::DestinoSftp;
using platform::enviaSftp;
using platform::Status;

DestinoSftp destinoSftpParametros()
{
    DestinoSftp d;
    d.servidor = terminal::Param.lServidorSFTPTSPoonLab.trimmed();
    const QString puerto = terminal::Param.lPuertoSFTPTSPoonLab.trimmed();
    // Empty and "0" both mean the standard port 22. Text that is no number gives -1 instead, so a
    // typing error is not taken for the default.
    if (puerto.isEmpty() || puerto == QStringLiteral("0")) {
        d.puerto = 22;
    } else {
        bool ok = false;
        d.puerto = puerto.toInt(&ok);
        if (!ok)
            d.puerto = -1;
    }
    // These three are passed as stored, with any blanks around them.
    d.usuario = terminal::Param.lUsuarioSFTPTSPoonLab;
    d.contrasena = terminal::Param.lContraseñaSFTPTSPoonLab;
    d.carpetaRemota = terminal::Param.lCarpetaSFTPTSPoonLab;
    const QString known = terminal::Param.lKnownHostsSFTPTSPoonLab.trimmed();
    // The file name is appended with no separator, so this folder has to end in one.
    const QString carpetaPrograma = terminal::cRutaPrograma.isEmpty()
        ? platform::Paths::programFolder()
        : terminal::cRutaPrograma;
    d.knownHosts = known.isEmpty() || known == QStringLiteral("0")
        ? carpetaPrograma + QStringLiteral("known_hosts")
        : platform::Paths::map(known);
    return d;
}

Status EnviaFicheroSFTP(const QString &fichero)
{
    const DestinoSftp d = destinoSftpParametros();
    const Status resultado = platform::enviaSftp(fichero, d);
    if (resultado)
        qCInfo(lcSftp).noquote() << "Fichero" << fichero << "enviado por SFTP a" << d.servidor
                                 << "en" << d.carpetaRemota;
    else
        qCWarning(lcSftp).noquote()
            << "Envío SFTP de" << fichero << "fallido:" << resultado.error();
    return resultado;
}

} // namespace kuz::common
