#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <optional>

namespace kuz::terminal {

// The stored value of `parametro` for `terminal`, trimmed (secret keys opened). A key that the
// terminal has no row for is created with "0". Database errors, a Null value and a secret
// that does not open go to the caller.
platform::Result<QString> LeeParametro(const QString &parametro, const QString &terminal);

// Writes `valor` into the terminal's first row of `parametro`; nothing when there is none.
platform::Status GrabaParametro(
    const QString &parametro, const QString &terminal, const QString &valor);

// Loads every terminal parameter into Param. Never fails: a value that cannot be read or
// converted keeps what it held. A terminal with six rows or fewer is a new one, seeded once:
// the key lines of its Orbanza.INI, then every other row of the lowest-numbered terminal of the
// site that has more, but those of that terminal's own devices (its cash machine, customer
// display, drawer and reader ports, the handhelds' server port).
void CargaParametros(const QString &terminal);

// Loads one parameter into Param (a key the catalogue does not know does nothing).
void CargaParametro(const QString &terminal, const QString &parametro);

// Whether a change of `parametro` waits for the terminal's next start: the keys the start-up
// and the main window read once, as they are created (the network share, the language, the
// locks of the menu, the top-40 tab, the user asked at start). Every other key acts as soon as
// CargaParametros reads it.
bool ParametroDeArranque(const QString &parametro);

// Conversions of a stored text to the kinds of the parameters (nullopt: does not convert).
std::optional<int> convierteEntero(const QString &texto, int minimo, int maximo);
std::optional<double> convierteReal(const QString &texto);
std::optional<bool> convierteFlag(const QString &texto);

// The default addresses of the two cloud hotel services ("0" in their keys). The hosts are
// deployment settings: [Instalacion] ServidorPMS and ServidorPMSBlanco.
QString direccionDefectoPMS();
QString direccionDefectoPMSBlanco();

} // namespace kuz::terminal
