#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

namespace kuz::sales {

// The tariff picker of a product. The booking sets cCategoría, cCódigo, cDesc, the sample and
// the captions and colours of the three price buttons; each tariff is offered under its name
// from Configuracion, and one without a name stays hidden with its button. A press writes the
// tariff's name into the sales screen's DescCombi and its price into nImporteLibre. There is no
// cancel key: closing the window otherwise writes nothing.
class frmSelTarifa : public platform::Form
{
    Q_OBJECT
public:
    frmSelTarifa();

    int cCategoría = 0;
    platform::Label *cCódigo;
    platform::Label *cDesc;
    platform::TouchButton *bMuestra;
    QLabel *lMuestra;
    platform::ControlArray<platform::TouchButton> bBoton; // the price of each tariff
    platform::ControlArray<QLabel> lBoton;
    platform::ControlArray<platform::Label> txtTarifa0; // the tariff's name over its button

    void bBoton_Click(int indice);

protected:
    void onActivate() override;

private:
    void leeNombres();
};

} // namespace kuz::sales
