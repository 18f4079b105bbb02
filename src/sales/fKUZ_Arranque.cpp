// The sales screen's build, its activation and exit, and the keyboard card reader.
#include "sales/fKUZ.h"

namespace kuz::sales {

void fKUZ::conectaArranque() { }
void fKUZ::onLoad() { }
void fKUZ::onActivate() { }
void fKUZ::onUnload() { }
void fKUZ::Form_KeyPress(QChar) { }

} // namespace kuz::sales
