#pragma once

#include <QString>

class QWidget;

namespace kuz::platform {
class Form;
}

// Private versions of routines that other areas own, used by the pickers until those land:
// the lead folds them into the real ones.
namespace kuz::app::pickers {

// The key `key` of section Orbanza of Orbanza.INI, or `fallback`.
QString LeeIni(const QString &key, const QString &fallback);
// The terminal parameter `key` of `terminal`, created with "0" when missing.
QString LeeParametro(const QString &key, const QString &terminal);
// Opens the numeric keypad in password mode for `picker`, typing into `target`.
void PideClaveTeclado(platform::Form *picker, QWidget *target);

} // namespace kuz::app::pickers
