#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QTcpSocket>

namespace kuz::sales {

// The sales screen. Created hidden on first reference; the order-entry and table areas grow
// on it. Its controls are public: other windows and dialogs read and write them by name.
class fKUZ : public platform::Form
{
    Q_OBJECT
public:
    fKUZ();

    platform::Label *cCodDpto;   // current department code; its change is a new department
    platform::Label *cDpto;      // current department name
    platform::Label *cMesa;      // current table
    platform::ControlArray<platform::ToggleButton> bTarifa; // the three price tariffs
    platform::FormTimer *TimerTarifas; // tariff by the hour
    platform::FormTimer *Timer1;       // open-tables refresh
    platform::FormTimer *Timer2;       // keeps the focus on the barcode field
    platform::FormTimer *TimerPlanningMesa; // idle floor plan; off at design
    // The connection to the cash-machine connector; closed until the start-up opens it.
    QTcpSocket *Winsock1;
    // Set by the main menu before it shows the screen: the next activation does its entry
    // work again.
    bool lCarga = false;
    platform::Label *cTurno;     // "Mañana", "Tarde", "Noche" or ""
    platform::Label *cCamarero;  // staff code of the current waiter
    platform::TextField *cPanta; // the screen's own display
    platform::Label *cPass;      // hidden: receives a PIN typed on a keypad
    platform::Label *cComensales;
    platform::Label *nPosPlato;
    platform::StatusBar *StatusBar1;
    QLabel *Picture1;
    QFrame *fImpresora2Dpto;
    platform::ToggleButton *SSImp1;
    platform::ToggleButton *SSImp2;
    QFrame *fBloqueo;
};

} // namespace kuz::sales
