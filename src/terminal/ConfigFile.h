#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kuz::terminal {

// The terminal's configuration file, Orbanza.INI in the program folder (any letter case).
QString rutaOrbanzaIni();
// Whether the file exists and can be read.
bool orbanzaIniLegible();

// The value of `clave` in section [Orbanza], or `defecto` when the file, the section or the
// key is missing. Values are cut to 2047 characters, as the profile reader does.
QString LeeIni(const QString &clave, const QString &defecto);
// The same for another section of the file (deployment settings: [Instalacion] ...).
QString leeIniSeccion(const QString &seccion, const QString &clave, const QString &defecto = {});

// A deployment setting of [Instalacion] that may be stored sealed with the installation key.
// Empty when missing; a failure when it is sealed and does not open.
platform::Result<QString> leeSecretoInstalacion(const QString &clave);
// A value of Orbanza.INI (named `clave`) opened when it is sealed, as it stands otherwise.
platform::Result<QString> abreValorIni(const QString &valor, const QString &clave);

// The installation key file: key FicheroClave of [Orbanza], by default <program folder>kuz.key.
QString rutaFicheroClave();
// [Unidades] maps drive letters to folders ("Z=/srv/gestion").
void aplicaUnidades();

// Copies every key line of the file into the terminal's parameter rows. Our own sections
// ([Impresoras], [Instalacion], [PDA], [Unidades] ...) are skipped. A file that cannot be read is a
// failure (the parameter loader traps it). The notices of lines not stored are shown, or
// collected in `avisos` when given (to be shown once the caller's transaction has ended).
platform::Status ImportaIniParametros(QStringList *avisos = nullptr);
// Stores one key line as a parameter row of cIDKuz. Passwords of the file never reach the
// table; the values of secret keys are stored sealed; a line without "=" is reported and
// stored nowhere.
void GrabaLineaParametro(const QString &linea);
// The notice of a line of Orbanza.INI that was not stored.
void AvisoImportacionIni(const QString &aviso);

} // namespace kuz::terminal
