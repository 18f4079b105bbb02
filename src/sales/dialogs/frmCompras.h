#pragma once

#include "data/lookups/UnidadesCompra.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

#include <array>

namespace kuz::sales {

// The serving unit of a drink sold by the unit: up to five units of Unidad_compra, each on the
// button of its Orden and offered while the department's drinks tariff prices that button.
// A touch writes the unit's code into the sales screen's cUnidad and, by the unit's kind, its
// description suffix into DescCombi and its price into cUnidadPrecio; a mixed-drink unit first
// offers the product's mixers. Closing the window writes nothing.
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
    platform::ControlArray<platform::TouchButton> bBoton;
    platform::ControlArray<QLabel> lBoton;

    // Paints the units the product offers in the sales screen's department; false when none
    // is offered or a read failed (its notice shown).
    bool CargaUnidadesCompra(int idCategoria, int idProducto);
    // The unit shown on button `indice` ("" when none).
    QString codigoBoton(int indice) const;

    void bBoton_Click(int indice);

protected:
    void onActivate() override;

private:
    void vaciaBotones();
    std::array<QString, data::kBotonesUnidad> m_codigos;
    bool m_ocupado = false; // a load or a touch is under way
};

} // namespace kuz::sales
