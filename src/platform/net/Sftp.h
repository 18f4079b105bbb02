#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {

// Where and how a file is sent over SFTP.
struct DestinoSftp
{
    QString servidor;
    int puerto = 22;
    QString usuario;
    QString contrasena; // kept in memory only; never logged
    QString clavePrivada; // a private key file, tried instead of the password when set
    QString knownHosts; // the file that must hold the server's host key
    QString carpetaRemota; // the remote folder; the file keeps its own name
    int esperaSegundos = 30; // time-out of the connection and of each exchange
};

// Sends one local file. The server's host key must be in the known-hosts file: an unknown
// or changed key refuses the upload. The result says whether the file was sent, or why not.
Status enviaSftp(const QString &fichero, const DestinoSftp &destino);

} // namespace kuz::platform
