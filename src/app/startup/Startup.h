#pragma once

#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>

class QApplication;

namespace kuz::app {

// The process: command line (--init-db [--demo], --upgrade-db, --hash-password, --seal-secret,
// --create-key FILE, --imprime NOMBRE FICHERO [--copias N] [--dpto D], --ver-ticket FICHERO),
// else the start-up sequence and the event loop. Returns the exit code.
int programMain(QApplication &app);
// The command line's usage line.
QString textoUso();

// The folder holding schema/ and demo/: $KUZ_DB_DIR, else <program folder>db/, else the
// source tree the program was built from.
QString carpetaBaseDatos();

// kuz --init-db [--demo]: creates the tables (and the demo site) in the database that
// Orbanza.INI names. Refuses a database that already holds them. Gives the message to print
// on failure, empty on success.
QString inicializaBaseDatos(bool demo);

// The demo's product pictures: copies the PNG files of `origen` into the folder "imagenes" of
// `carpetaPrograma` (made when missing; an older copy is replaced) and makes whole the picture
// paths that the demo keeps relative to the program folder ("imagenes/..."), so that they
// point at the copies; the PNG files of its sub-folders go to the same sub-folders, and the
// images folder parameter the demo keeps as "imagenes\" becomes that folder's whole path.
platform::Status colocaImagenesDemo(
    platform::Db &db, const QString &origen, const QString &carpetaPrograma);

// The demo's bill footer: copies the file `origen` to "pie.txt" in `carpetaPrograma` (an older
// copy is replaced) and names it in the demo terminal's footer parameter as "pie.txt", the file
// of whichever terminal's own folder reads it.
platform::Status colocaPieDemo(
    platform::Db &db, const QString &origen, const QString &carpetaPrograma);

// kuz --upgrade-db: applies the schema files the database lacks, each in its own transaction
// (a database made before versions were recorded first gets its files recorded). Refuses a
// database that is not ours, is newer or holds a changed file. Gives the message to print on
// failure, empty on success; `aplicados` receives the files applied.
QString actualizaBaseDatos(QStringList *aplicados = nullptr);

// Our schema: the files of <carpetaBaseDatos()>/schema and the tables of a database made
// before versions were recorded.
platform::Schema esquemaKuz();
// The start-up notice for a database that is not current; empty when it is.
QString avisoEsquema(const platform::SchemaState &estado);

} // namespace kuz::app
