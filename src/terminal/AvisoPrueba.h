#pragma once

#include <QString>

// The diagnostic notices of the test mode (lTest other than "0"): a message box, or a log line
// while a transaction is open on ConexionBD, since a box would hold the close's counter and
// locks for as long as it stays on screen.
namespace kuz::terminal {

bool ModoPrueba();

// Nothing when the test mode is off.
void AvisoPrueba(const QString &texto, const QString &titulo = QStringLiteral("KUZ"));

} // namespace kuz::terminal
