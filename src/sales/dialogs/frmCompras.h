#pragma once

#include "platform/core/Importe.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

namespace kuz::sales {

// The serving unit of a drink sold by unit: shot, glass or bottle, each at the price of the
// department's drinks tariff; a unit without a price is not offered. A choice writes the unit's
// code into the sales screen's cUnidad, its name into DescCombi and its price into
// cUnidadPrecio. A product that combines with others first offers its mixers.
class frmCompras : public platform::Form
{
    Q_OBJECT
public:
    frmCompras();

    int cCategoría = 0;
    platform::Label *cCódigo;
    platform::Label *cDesc;
    platform::TouchButton *bMuestra;
    QLabel *lMuestra;
    platform::ControlArray<platform::TouchButton> bBoton; // shot, glass, bottle
    platform::ControlArray<QLabel> lBoton;
    platform::TouchButton *bCancelar;

    static const char *const kCodigos[3];
    static const char *const kNombres[3];

    void bBoton_Click(int indice);

protected:
    void onActivate() override;

private:
    bool m_cargado = false;
    platform::Importe m_precios[3];
};

} // namespace kuz::sales
