#pragma once

#include "common/Proceso.h"

#include <QString>

#include <functional>
#include <vector>

namespace kuz::app {

// Exit codes of a start-up that cannot go on.
enum CodigoSalida {
    kSalidaConfiguracion = 2, // Orbanza.INI missing or unreadable, provider not supported
    kSalidaConexion = 3, // the database cannot be reached
    kSalidaInicioSesion = 4, // the database refused the user or the password
    kSalidaBaseDatos = 5, // not ours, of another version, or it takes no writes
};

// The start-up: program folder, Orbanza.INI, the connection, a database that is ours, current
// and writable, the terminal's identity and parameters, a second instance, the network drive,
// the splash, the configuration row, then the login or the main window. A connection or
// database failure ends the process after its notice.
void Main();

// The steps of the start-up a command-line run shares with the terminal. Each gives 0 when the
// start-up goes on, else, after its notice, the exit code the process ends with (the caller
// ends it). Program folder, Orbanza.INI, installation key, printer routes, the connection to a
// database that is ours, current and writable, and the terminal's identity:
int ConectaInicio();
// The parameters the main window reads when it is created, and the language.
int CargaParametrosTempranos();
// The configuration row.
int CargaConfiguracionInicio();

// Whether a network interface other than loopback is up.
bool HayRed();
void setHayRedProbe(std::function<bool()> probe); // tests

} // namespace kuz::app
