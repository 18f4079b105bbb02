#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sales/dialogs/MuestraProducto.h"
#include "sales/panel/PanelVentana.h"

#include <QLabel>

namespace kuz::sales {

// A booking's dialog of 56 option keys under the pressed product's sample (its code,
// description and a copy of its button), which the loaders paint.
class DialogoOpciones : public platform::Form
{
public:
    platform::Label *cCódigo = nullptr;
    platform::Label *cDesc = nullptr;
    platform::TouchButton *bMuestra = nullptr;
    QLabel *lMuestra = nullptr;
    platform::ControlArray<platform::TouchButton> bBoton; // 0 to 55
    platform::ControlArray<QLabel> lBoton;

    panel::ControlesPanel controles() const
    {
        panel::ControlesPanel p;
        p.bBoton = &bBoton;
        p.lBoton = &lBoton;
        return p;
    }

protected:
    // The sample at the right and the keys, a press calling `pulsa` with the key's number.
    template <typename Pulsa>
    DialogoOpciones(const QString &nombre, Pulsa pulsa)
        : Form(nombre)
    {
        setSizeTwips(15360, 11520);
        const MuestraProducto m = creaMuestra(*this, 9000, 12780, 720, 2400, 1440);
        cCódigo = m.cCodigo;
        cDesc = m.cDesc;
        bMuestra = m.bMuestra;
        lMuestra = m.lMuestra;
        creaTeclasOpcion(*this, bBoton, lBoton, pulsa);
    }
};

} // namespace kuz::sales
