#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace kuz {

// Exit codes of a start-up that cannot go on.
enum CodigoSalida {
    kSalidaConfiguracion = 2, // Orbanza.INI missing or unreadable, provider not supported
    kSalidaConexion = 3, // the database cannot be reached
    kSalidaInicioSesion = 4, // the database refused the user or the password
    kSalidaBaseDatos = 5, // not ours, of another version, or it takes no writes
};

// The start-up: program folder, Orbanza.INI, the connection, a database that is ours, current
// and writable, the terminal's identity and parameters, a second instance, the network drive,
// the configuration row, then the main window. A connection or database failure ends the
// process after its notice.
void Main();

// Ends the process at once (no window's closing handling runs). Tests replace the hook: the
// start-up then returns instead.
void terminaProceso(int codigo);
void setExitHook(std::function<void(int)> hook);

// Single instance. One process of the snapshot, in /proc order.
struct Proceso
{
    QString nombre; // the executable's file name
    qint64 pid = 0;
};
std::vector<Proceso> instantaneaProcesos();
// When another process runs under `nombrePropio` (exactly), lists every process into
// MenuPrin::List1 and terminates the first other one of that name, never this process.
// Gives the pid terminated, 0 when none.
qint64 UnaSolaInstancia(const QString &nombrePropio);
// The name the start-up looks for: our executable's file name unless set (tests set one of
// their own, so that a start-up under test never touches another running test).
QString nombreInstancia();
void setNombreInstancia(const QString &nombre);

// Network drive: maps `unidad` ("Z:") to the share's local mount point when that folder
// exists, or finds the letter already mapped. Mounting the share is the system's job: the
// user and password stay with it.
bool MapeaUnidadRed(
    const QString &unidad, const QString &recurso, const QString &usuario, const QString &password);
// Whether a network interface other than loopback is up.
bool HayRed();
void setHayRedProbe(std::function<bool()> probe); // tests

} // namespace kuz
