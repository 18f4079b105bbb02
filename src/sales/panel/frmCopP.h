#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>

#include <functional>

namespace kuz::sales {

// "Copia de Paneles": one panel of a source department (with its member panels) or all of them
// copied into a destination department in one go. Opens on the sales screen's department;
// each opening is a new instance, closed by the answer to its question or by bCancelar.
class frmCopP : public platform::Form
{
    Q_OBJECT
public:
    frmCopP();

    QGroupBox *fDpto;
    platform::TouchButton *bDpto;
    platform::Label *lDpto; // "Departamento Origen"
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    QGroupBox *fDpto2;
    platform::TouchButton *bDpto2;
    platform::Label *Label4; // "Departamento Destino"
    platform::Label *cCodDpto2;
    platform::Label *cDpto2;
    QGroupBox *fPanel; // "Panel Seleccionado"
    QComboBox *Combo1;
    platform::Label *cCódigo; // empty: all panels
    QGroupBox *fAcciones;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The opener's panel list, read again after a copy.
    std::function<void()> refrescaPaneles;

    // Fills the panel list for the source department; false (after the message) when it has no
    // panel.
    bool CargaPanelesOrigen();
    void eligeOrigen();
    void eligeDestino();
    void bAceptar_Click();

protected:
    void onLoad() override;

private:
    void nombreDepartamento(platform::Label *codigo, platform::Label *nombre);
    void eligeCodigo();
};

} // namespace kuz::sales
