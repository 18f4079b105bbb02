// The sales screen's department, shift and tariff by time.
#include "sales/fKUZ.h"

namespace kuz::sales {

void fKUZ::conectaDepartamento() { }
void fKUZ::cDpto_Click() { }
void fKUZ::Image1_Click() { }
void fKUZ::cCodDpto_Change() { }
void fKUZ::cTurno_Click() { }
void fKUZ::TimerTarifas_Timer() { }
void fKUZ::TimerTurno_Timer() { }
void fKUZ::LimpiaBotones() { }
void fKUZ::CargaPestanas(int) { }
void fKUZ::bBotonp_Click(int) { }

} // namespace kuz::sales
