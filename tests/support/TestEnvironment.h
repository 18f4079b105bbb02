#pragma once

#include <QString>

namespace kuz::test {

// Installs the per-test set-up and clean-up (temporary program folder and settings, the
// modal test mode, the clock, the forms and the process-wide values).
void installTestEnvironment();

// Closes the process connection before Qt goes away, and drops the database templates this
// process built for itself.
void closeAll();

// The program folder of the running test (ends with "/").
QString programFolder();
// Where tests save pictures for a person to look at: KUZ_SCREENSHOT_DIR, else the program folder.
QString carpetaCapturas();
// Where tests keep the other files a person may want to read (print files, signed documents):
// KUZ_TEST_ARTIFACTS, empty when unset (nothing is kept).
QString carpetaArtefactos();
// The one way tests keep what they make, under carpetaArtefactos() and nothing when it is unset:
// `contenido` as the file `nombre` (print jobs, the requests a fake read, signed documents) ...
void guardaArtefacto(const QString &nombre, const QByteArray &contenido);
// ... a copy of the file `origen` ...
void copiaArtefacto(const QString &origen, const QString &nombre);
// ... and the test's site as `<nombre>.db`, the SQLite database as it stands now (on PostgreSQL
// nothing is kept).
void guardaSitioArtefacto(const QString &nombre);
// ... the site as `<prefijo>-<the running test's name>`, the engine left out, with "-<caso>"
// for a case of a table (caso >= 0).
void guardaSitioDeLaPrueba(const QString &prefijo, int caso = -1);
// Writes Orbanza.INI into the test's program folder.
void writeIni(const QByteArray &content);
// The source tree (for db/schema and db/demo).
QString sourceDir();

} // namespace kuz::test
