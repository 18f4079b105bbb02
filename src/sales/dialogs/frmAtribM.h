#pragma once

#include "platform/core/Importe.h"
#include "platform/forms/Controls.h"
#include "sales/dialogs/DialogoOpciones.h"

#include <QGroupBox>

namespace kuz::sales {

// The options of an option that has options of its own ("Seleccione el atributo ..."), on
// the shared page of 56 keys: each press adds its caption to the choice and keeps its
// supplement; the accept hands the whole choice to the line being built on the sales screen.
// With the options shown as lines of the grid, each press books its own line instead and the
// accept only closes. It offers no further level.
class frmAtribM : public DialogoOpciones
{
    Q_OBJECT
public:
    frmAtribM();

    int cCategoría = 0;
    bool lModi = false;
    platform::Importe Suplemento; // of the last pressed option

    platform::ControlArray<platform::ToggleButton> bOrden; // 0 to 4
    platform::TextField *cUnidadPlato;
    QGroupBox *fAcciones;
    platform::Label *cEleccion2; // every choice, each followed by CR LF
    platform::Label *cElección; // the last choice
    platform::TouchButton *bAceptar2;

    // A press on the tile of key n, and one on its caption (which the grid mode ignores on an
    // empty key and follows with the hand-over of the last choice when it books one option).
    void bBoton_Click(int indice);
    void lBoton_Click(int indice);
    void bAceptar2_Click();
    void cElección_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pulsa(int indice);
    bool modoRejilla() const;

    bool lPrimeraActivacion = false;
};

} // namespace kuz::sales
