#pragma once

#include "app/dialogs/frmDptos.h"
#include "data/lookups/Personal.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <vector>

namespace kuz::app {

// The staff picker of the sales screen: the staff of the screen's department. A person with
// a password types it; a right choice writes the code into the caller's control (cCamarero)
// and the name into the caller's cCamareroNombre. Unloads itself when it closes.
class frmIntroCam : public platform::Form
{
    Q_OBJECT
public:
    frmIntroCam();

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
    // Closes and forgets this opening: the next one reads the list again.
    void descarga();

    std::vector<data::PersonaArea> m_filas;
    bool m_cargada = false;
    bool m_enAceptar = false;
};

} // namespace kuz::app
