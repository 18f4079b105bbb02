#pragma once

#include "data/lookups/Personal.h"
#include "dialogs/frmDptos.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <vector>

namespace kuz::dialogs {

// A staff picker: a list of staff members, up and down keys, OK and cancel. A person with a
// password types it on the keypad; a wrong one says "Password erróneo..." and the picker stays
// open for another try.
// Each picker says whom it lists and what a right choice writes.
class SelectorPersonal : public platform::Form
{
    Q_OBJECT
public:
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
    explicit SelectorPersonal(const QString &nombre);
    void onActivate() override;

    // The staff to list, read at the first activation of an opening.
    virtual platform::Result<std::vector<data::PersonaArea>> leePersonal() = 0;
    // A right choice: by default the staff code into the caller's control.
    virtual void escribe(const data::PersonaArea &persona);
    virtual void cierra();

    std::vector<data::PersonaArea> m_filas;
    bool m_cargada = false;

private:
    void cargaLista();

    bool m_enAceptar = false;
};

} // namespace kuz::dialogs
