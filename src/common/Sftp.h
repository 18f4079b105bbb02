#pragma once

#include "platform/net/Sftp.h"

#include <QString>

namespace kuz::common {

// Sends one local file to the kitchen-management service's SFTP server, set by the terminal
// parameters; the outcome is logged and returned.
platform::Status EnviaFicheroSFTP(const QString &fichero);

// The destination set by the terminal parameters.
platform::DestinoSftp destinoSftpParametros();

} // namespace kuz::common
