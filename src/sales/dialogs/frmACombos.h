#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/DialogoOpciones.h"

namespace kuz::sales {

// The advanced set-menu picker ("Selecciona Articulos Menú"): the menu's course groups on eight
// tabs with a counter each (dishes chosen / covers), the current group's dishes on the 56 keys
// and the dishes chosen for the menu line nID_Menu in a grid. A dish pressed goes into the
// line's working list; accepting books the list's unbooked dishes as lines of the table.
class frmACombos : public DialogoOpciones
{
    Q_OBJECT
public:
    frmACombos();

    int cCategoría = 0;
    bool lModi = false;
    bool lCombinados = false;
    bool lCombo = false;
    bool lModiMenu = false; // a booked menu line is being changed
    qint64 nID_Menu = 0; // the menu line

    platform::ControlArray<platform::TouchButton> bBotonp; // the groups, courses 1 to 8
    platform::ControlArray<QLabel> lBotonp;
    platform::ControlArray<QLabel> sPanels;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bAnulaCargoMenu; // the dish selected in the list taken out

    panel::ControlesPanel controles() const;

    void bBoton_Click(int indice);
    void bBotonp_Click(int indice);
    void bAceptar_Click();
    void bAnulaCargoMenu_Click();
    // The working list read again, and the tabs' counters.
    void refresca();

protected:
    void onActivate() override;

private:
    void aviso(const QString &texto);
    void marcaPestanas();
    bool m_primeraActivacion = true;
};

} // namespace kuz::sales
