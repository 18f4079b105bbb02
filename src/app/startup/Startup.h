#pragma once

#include <QString>

class QApplication;

namespace kuz::app {

// The process: command line (--init-db [--demo], --hash-password, --seal-secret,
// --create-key FILE), else the start-up sequence and the event loop. Returns the exit code.
int programMain(QApplication &app);

// The folder holding schema/ and demo/: $KUZ_DB_DIR, else <program folder>db/, else the
// source tree the program was built from.
QString carpetaBaseDatos();

// kuz --init-db [--demo]: creates the tables (and the demo site) in the database that
// Orbanza.INI names. Refuses a database that already holds them. Gives the message to print
// on failure, empty on success.
QString inicializaBaseDatos(bool demo);

} // namespace kuz::app
