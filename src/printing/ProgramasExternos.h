#pragma once

#include <QString>
#include <QStringList>

// The outside programs a print may start, named by the keys of [Programas] in Orbanza.INI:
// Corte (paper cut after a whole send), Editor (the test preview of a print file) and Logo
// (a foot logo printed as an image). Each is started and left running; the value is the
// program alone, its arguments come from the caller, so nothing in a file name becomes part
// of a command.
namespace kuz::printing {

// Starts the program of [Programas] `clave` with `argumentos`. False, with a log line, when the
// key is unset or the program does not start.
bool LanzaPrograma(const QString &clave, const QStringList &argumentos = {});

// The preview of a print file: [Programas] Editor, or the desktop's opener (xdg-open) when unset.
bool AbreEnEditor(const QString &ruta);

} // namespace kuz::printing
