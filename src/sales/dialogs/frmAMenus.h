#pragma once

#include "platform/forms/Controls.h"
#include "sales/dialogs/DialogoOpciones.h"

namespace kuz::sales {

// The dishes of a set menu or combo on 56 keys ("Selecciona Articulos Menú"): each press books
// the dish as a message line under the menu line the sales screen holds in nID_Menu, at the
// course its place gives (by tens, as a combo's components), until the dialog is closed.
class frmAMenus : public DialogoOpciones
{
    Q_OBJECT
public:
    frmAMenus();

    int cCategoría = 0;
    bool lModi = false;
    bool lCombinados = false;
    bool lCombo = false;

    platform::TouchButton *bAceptar;

    void bBoton_Click(int indice);

protected:
    void onActivate() override;
};

} // namespace kuz::sales
