#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/DialogoOpciones.h"

#include <QGroupBox>

#include <array>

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
    // The most dishes one group takes: the table's covers, 1 without them.
    int MaxPlatos = 1;
    std::array<int, 8> nPlatosGrupo {}; // the dishes chosen per group

    platform::ControlArray<platform::TouchButton> bBotonp; // the groups, courses 1 to 8
    platform::ControlArray<QLabel> lBotonp;
    platform::ControlArray<QLabel> sPanels;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    QFrame *fGrupos;
    QFrame *Line1; // over and under the group shown
    QFrame *Line2;
    QGroupBox *fAcciones;
    platform::TouchButton *bAceptar;
    // Kept from the options dialog's design, hidden while dishes are chosen.
    platform::TouchButton *bCancelar;
    platform::TouchButton *bEliminar2;
    platform::TouchButton *bAbrir;
    platform::TouchButton *bGuardar;
    platform::TouchButton *bAnulaCargoMenu; // the dish selected in the list taken out
    platform::TextField *cUnidadPlato; // the units of the next dish
    platform::Label *cElección; // "Su elección": the dishes pressed, handed to the menu line

    panel::ControlesPanel controles() const;

    // A dish touched: booked into the list at the current group, unless the group is full.
    void bBoton_Click(int indice);
    void AgregaPlatoMenu(int indice);
    // A press on a dish's frame books nothing: the dish (or the free text asked for it) joins
    // the "Su elección" text.
    void bBotonMarco_Click(int indice);
    void cElección_Click();
    void cUnidadPlato_Click();
    void bBotonp_Click(int indice);
    void bAceptar_Click();
    void bAnulaCargoMenu_Click();
    // The working list read again, and the tabs' counters.
    void refresca();

protected:
    void onActivate() override;
    // Where the terminal fits its windows to the screen, every control follows the sales
    // screen's proportions less 0.4, and the list's columns with them.
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aviso(const QString &texto);
    void marcaPestanas();
    void cuentaPlatos();
    QString persona();
    // Against the sales screen's right edge, its top at the screen's top; first fitted to its
    // proportions where the terminal asks for it.
    void colocaJuntoAVentas();
    void ajustaControles();
    bool m_primeraActivacion = true;
};

} // namespace kuz::sales
