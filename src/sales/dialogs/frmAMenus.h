#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/DialogoOpciones.h"

#include <QGroupBox>

namespace kuz::sales {

// The dishes of a set menu on 56 keys ("Selecciona Articulos Menú"): a touch on a dish's
// caption books it at once as a line of the open table, with its course, units, person and
// set-menu supplement; a touch on the rest of its tile only adds it to the choice text. The
// dialog stays open for as many dishes as the waiter wants; nothing it booked is taken back.
class frmAMenus : public DialogoOpciones
{
    Q_OBJECT
public:
    frmAMenus();

    int cCategoría = 0;
    bool lModi = false;
    bool lCombinados = false;
    bool lCombo = false;

    // The keypad: 0-9 digits, 10 "C", 11 ",", 12 "B".
    platform::ControlArray<platform::TouchButton> bNum;
    platform::TextField *cPanta;
    platform::TextField *cUnidadPlato;
    platform::ControlArray<platform::ToggleButton> bOrden; // 0 to 6, at most one down
    QGroupBox *fAcciones;
    platform::Label *cElección;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bGuardar;
    platform::TouchButton *bAbrir;
    platform::TouchButton *bEliminar2;
    // The set-menu rows of the menu line, read to number a new dish after them.
    platform::RecordSet *Data1;

    // A touch on the caption of key i: books its dish.
    void lBoton_Click(int indice);
    // A touch on the tile of key i outside its caption: the dish joins the choice text.
    void bBoton_Click(int indice);
    void bNum_Click(int indice);
    void bAceptar_Click();

    // The course of a dish: the family's (and with `porArticulo` the product's) when it has
    // one and the terminal asks for it, else the ribbon down among the first six (five when
    // neither rule applies), numbered from 1; 0 with none down. `cinta` is -1 for none.
    static int ordenPlato(
        bool deFamilia, bool porArticulo, int ordenFamilia, int ordenProducto, int cinta);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leeData1();
    int cintaPulsada() const;
    void pideUnidades();

    qint64 m_idMenu = 0;
    bool lPrimeraActivacion = false;
};

} // namespace kuz::sales
