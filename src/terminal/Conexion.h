#pragma once

#include "platform/db/Db.h"

#include <functional>

namespace kuz::terminal {

// The connection settings of Orbanza.INI: Provider (SQLite, the default, or PostgreSQL),
// DataSource, InitialCatalog, UserName, UserPassword. An empty UserPassword takes the
// installation's default database password ([Instalacion] PasswordDefecto); either may be
// stored sealed. A provider we do not support is a failure that names the supported ones.
platform::Result<platform::ConnectionSettings> ajustesConexionIni();

// Opens ConexionBD with the settings read at start; kept for Reconecta. A failure is logged
// with its cause (a missing DataSource, the file or server named), never with the password.
platform::Status abreConexionInicio(const platform::ConnectionSettings &ajustes);
// What the user is told of a connection that did not open (`error`, the connection's last
// error), in Spanish: what to check in Orbanza.INI (the password, the server and its port, the
// database). The driver's own words are for the log only.
QString avisoConexion(const platform::ConnectionSettings &ajustes, const platform::DbError &error);
// Where a connection goes, for the log: engine, file or server, database and user.
QString destinoConexion(const platform::ConnectionSettings &ajustes);

// Opens ConexionBD again with the kept settings. Refused while a transaction is open on it:
// the transaction's owner must see its next statement fail and roll back.
platform::Status Reconecta();

// The recovery convention of the routines that restore a lost connection: after a failed
// operation, when the connection was lost, reconnect now, or once the open transaction has
// ended. Gives whether the connection was lost. The failed operation is not retried.
bool recuperaConexion();

// Tests: adjusts the settings read from the file before they are used (a test schema).
void setAjusteConexionPruebas(std::function<void(platform::ConnectionSettings &)> ajuste);

} // namespace kuz::terminal
