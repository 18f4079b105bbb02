#pragma once

#include <QString>

#include <functional>

namespace kuz::common {

// What the sales screen shows and what it takes back, for the windows below it that must not
// build it by reaching for it. The sales screen installs the links when it is built and clears
// them when it goes; an empty link is a screen that is not open. The shift it shows is
// enlacesTerminal().turnoVentas, installed the same way.
struct EstadoVentas
{
    // Its department, table and waiter labels, as they read at the moment of asking.
    std::function<QString()> departamento;
    std::function<QString()> mesa;
    std::function<QString()> camarero;
    // Its second-printer toggle (SSImp2) is down.
    std::function<bool()> segundaImpresora;
    // Its third tariff key (bTarifa(2), the all-inclusive tariff under lTIncluido) is down.
    std::function<bool()> tarifaTodoIncluido;
    // Switches its bar-code focus timer (Timer2) and its open-tables refresh (Timer1).
    std::function<void(bool activo)> temporizadorFoco;
    std::function<void(bool activo)> temporizadorMesas;
    // Switches its idle floor-plan timer (TimerPlanningMesa).
    std::function<void(bool activo)> temporizadorPlano;
    // Empties its keypad display (cPanta) and its covers label (cComensales).
    std::function<void()> vaciaTeclado;
    std::function<void()> vaciaComensales;
    // Reads its open-tables list again and moves the list onto table `mesa` (to its end when
    // that table is no longer open).
    std::function<void(const QString &mesa)> releeMesas;
    // A pick handed back to it: a waiter, a shift, a department (its code and name; the
    // screen sets its tariff keys and its table from it), its second printer.
    std::function<void(const QString &camarero)> eligeCamarero;
    std::function<void(const QString &turno)> eligeTurno;
    std::function<void(int codigo, const QString &nombre)> eligeDepartamento;
    std::function<void()> eligeSegundaImpresora;
};

EstadoVentas &estadoVentas();

bool VentasAbiertas();
// The department label; while the screen is not open, the terminal's department, which is
// what the screen shows once built.
QString DptoVentas();
// The table, waiter and shift labels; empty while the screen is not open.
QString MesaVentas();
QString CamareroVentas();
QString TurnoVentas();
// The second-printer toggle; up while the screen is not open.
bool SegundaImpresoraVentas();
// The third tariff key; up while the screen is not open.
bool TarifaTodoIncluidoVentas();
// Stops the screen's timers while a dialog is in front of it; nothing when it is not open.
void PausaFocoVentas();
void PausaMesasVentas();
void PausaPlanoVentas();
// Empties the screen's keypad display and its covers label; nothing when it is not open.
void VaciaTecladoVentas();
void VaciaComensalesVentas();
// Reads the screen's open-tables list again, onto table `mesa`; nothing when it is not open.
void ReleeMesasVentas(const QString &mesa);

} // namespace kuz::common
