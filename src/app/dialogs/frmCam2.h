#pragma once

#include "app/dialogs/frmDptos.h"
#include "data/lookups/Personal.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <vector>

namespace kuz::app {

// The staff picker of the permission prompt: the staff whom the area in cOrigenLlamada
// admits. A person with a password types it on the keypad; on a right choice the staff code
// goes into the caller's control.
class frmCam2 : public platform::Form
{
    Q_OBJECT
public:
    frmCam2();

    PickerGrid *dxDBGrid1;
    platform::TextField *cPass; // receives the password typed on the keypad
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;

    const std::vector<data::PersonaArea> &filas() const { return m_filas; }

    void aceptar();
    void cancelar();

protected:
    void onActivate() override;

private:
    void cargaLista();
    void cierra();

    std::vector<data::PersonaArea> m_filas;
    bool m_cargada = false;
    bool m_enAceptar = false;
};

} // namespace kuz::app
