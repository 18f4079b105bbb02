#pragma once

#include <QString>
#include <QStringList>

// Starting programs the way the desktop does: opening an address, launching a program that
// goes on by itself, logging the desktop user off.
namespace kuz::platform {

// Opens a web address with `xdg-open`, the address as one argument (no shell), and answers as
// the shell's open call does: more than 32 is success. 42 when xdg-open ended with 0 or is
// still running after 5 s (it is left running); its exit status when it ended otherwise; 0
// when nothing was started (the address is not http:// or https://, no xdg-open on PATH, or
// it could not start or crashed).
int AbreDireccion(const QString &url);
// The same with the wait given in milliseconds.
int AbreDireccion(const QString &url, int esperaMs);

// Starts a program detached (no shell, no wait); false when it could not start.
bool LanzaDesacoplado(const QString &programa, const QStringList &argumentos);

// Logs the desktop user off (`loginctl terminate-session $XDG_SESSION_ID`, detached). False,
// with nothing started, when XDG_SESSION_ID is empty or loginctl cannot start.
bool CierraSesionEscritorio();

} // namespace kuz::platform
