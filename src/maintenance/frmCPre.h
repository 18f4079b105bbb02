#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Cambio Característica Producto": the description, twelve prices and type of one product,
// changed straight from a panel button. The caller writes the family and product codes into
// `aCat` and `aCod` and shows it; the product is read on the first activation. The kitchen
// printer box is only a pick: it is shown, not stored.
class frmCPre : public platform::Form
{
    Q_OBJECT
public:
    frmCPre();

    static constexpr int kPrecios = 12;

    platform::TextField *aCat; // hidden keys
    platform::TextField *aCod;
    platform::Label *cCodCategoria;
    platform::Label *cCodigoArticulo;
    platform::Label *lDesc;
    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa;
    // Labels 0 to 8 name the tariffs; 9 to 12 the type box, bottle, glass and shot prices.
    platform::ControlArray<platform::Label> lImporte;
    platform::ControlArray<platform::TextField> cImporte;
    platform::TextField *cTipoCBO;
    platform::TouchButton *bImpresora;
    platform::Label *Label9;
    platform::Label *cImpresora;
    QCheckBox *cImpPredeterminada;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bAceptar_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // Each price box holds 0 up to the largest amount, named after its label.
    void nombraRangos();
    // The guard of the change against another terminal's, each price named as its label reads.
    void vigila();
    void cargaProducto();
    void eligeImpresora();

    VentanaMantenimiento *m_tactil;
    bool lPrimeraActivacion = false;
};

// Opens the window on product `codigo` of family `categoria` over `llamador`, modally, and
// drops it when it closes. Nothing is refreshed afterwards.
void AbreFrmCPre(int categoria, int codigo, QWidget *llamador = nullptr);

} // namespace kuz::maintenance
