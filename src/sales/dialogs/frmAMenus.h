#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sales/panel/PanelVentana.h"

#include <QLabel>

namespace kuz::sales {

// The dishes of a set menu or combo on 56 keys ("Selecciona Articulos Menú"): each press books
// the dish as a message line under the menu line the sales screen holds in nID_Menu, at the
// course its place gives (by tens, as a combo's components), until the dialog is closed.
class frmAMenus : public platform::Form
{
    Q_OBJECT
public:
    frmAMenus();

    int cCategoría = 0;
    bool lModi = false;
    bool lCombinados = false;
    bool lCombo = false;

    platform::Label *cCódigo;
    platform::Label *cDesc;
    platform::TouchButton *bMuestra;
    QLabel *lMuestra;
    platform::ControlArray<platform::TouchButton> bBoton; // 0 to 55
    platform::ControlArray<QLabel> lBoton;
    platform::TouchButton *bAceptar;

    panel::ControlesPanel controles() const;
    void bBoton_Click(int indice);

protected:
    void onActivate() override;
};

} // namespace kuz::sales
