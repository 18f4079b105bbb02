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
// Writes Orbanza.INI into the test's program folder.
void writeIni(const QByteArray &content);
// The source tree (for db/schema and db/demo).
QString sourceDir();

} // namespace kuz::test
