#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "terminal/Globals.h"

#include <QString>

#include <optional>

namespace kuz::dialogs {

// The second numeric keypad, whose window scales with the screen (room numbers, the number
// of a new table on the floor plan, waiter passwords).
class frmNumNew : public platform::Form
{
    Q_OBJECT
public:
    frmNumNew();

    bool lPassword = false;

    platform::TextField *cPanta;
    platform::TextField *cPantaPass;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    // Keys 0-9 digits, 10 "C", 12 the decimal comma.
    platform::ControlArray<platform::TouchButton> bNum;

    void pressKey(int index);

protected:
    void onLoad() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void keyAction(int index);
    void aceptar();
    void afterClose();
    void scaleControls();

    struct Designed
    {
        QWidget *control;
        QRect twips;
    };
    std::vector<Designed> m_designed;
};

// The points of the stretched screens' lettering (lTamañoNumeros); 7, the setting's default,
// when it is unset or not a positive number.
int PuntosTamañoNumeros();

} // namespace kuz::dialogs
