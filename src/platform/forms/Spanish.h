#pragma once

namespace kuz::platform {

// The program speaks Spanish whatever the machine's language: Qt's own texts (message-box
// buttons, the calendar's months and days, the context menus) from its Spanish translation, and
// Spain's formats as the default locale. False when the translation could not be loaded.
bool installSpanish();

} // namespace kuz::platform
