// The sales screen's waiter: identification by keypad, picker or card, and the change that
// enables or disables the screen.
#include "sales/fKUZ.h"

namespace kuz::sales {

void fKUZ::conectaCamarero() { }
void fKUZ::cCamarero_Click() { }
void fKUZ::cCamareroNombre_Click() { }
void fKUZ::cambioCamarero() { }

} // namespace kuz::sales
