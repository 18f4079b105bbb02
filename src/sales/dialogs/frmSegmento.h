#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The origin and segment of the sale. The caller sets frm (the sales screen), oControl
// (cOrigen) and oControl1 (cSegmento); accept with both chosen writes the two identifiers into
// those captions. The segments offered are the sales screen's department's and those of no
// department.
class frmSegmento : public platform::Form
{
    Q_OBJECT
public:
    frmSegmento();

    platform::ListBox *lstOrigen; // Tipos_Origen, item data its ID
    platform::ListBox *lstSegmento; // Tipos_Segmento, item data its ID
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

protected:
    void onActivate() override;

private:
    void leeListas();
    void aceptar();
};

} // namespace kuz::sales
