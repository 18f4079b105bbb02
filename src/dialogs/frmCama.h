#pragma once

#include "dialogs/frmDptos.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::dialogs {

// The waiter picker: the staff of the sales screen's department; a person with a password
// types it on the keypad before the staff code goes into the caller's waiter control.
class frmCama : public platform::Form
{
    Q_OBJECT
public:
    frmCama();

    PickerGrid *dxDBGrid1;
    platform::TextField *cPass;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;

    struct Fila
    {
        int IdCodPersonal = 0;
        QString Nombre;
    };
    const std::vector<Fila> &filas() const { return m_filas; }

    void aceptar();
    void cancelar();
    void arriba();
    void abajo();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void cargaLista();
    void descarga();

    std::vector<Fila> m_filas;
    bool m_cargaPendiente = false;
    bool m_enAceptar = false;
};

} // namespace kuz::dialogs
