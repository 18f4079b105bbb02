#pragma once

#include "platform/core/Importe.h"
#include "platform/forms/Controls.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/panel/PanelVentana.h"

#include <QLabel>

#include <array>

namespace kuz::sales {

// The options of a product at booking, on 56 buttons: the products it combines with (a mixed
// drink, one touch), its attributes (several, with their supplements) or the articles of its
// article group (several, booked as lines of the table). The booking sets the mode and the
// product sample; the results go back into the sales screen's line being built.
class frmAtrib : public DialogoOpciones
{
    Q_OBJECT
public:
    frmAtrib();

    int cCategoría = 0;
    bool lModi = false;
    bool lCombinados = false; // choose the product combined with this one
    bool lEsGrupoArticulos = false; // book the articles of the group itself
    bool lEsMenu = false;
    bool EsMaestro = false; // the master attribute templates in place of the product's own
    int cLimitePlatos = 0; // most attributes that may be chosen; 0: no limit
    qint64 nIdLinea = 0; // the line the attributes go onto after its insert; 0: before it
    bool TienePrecioFijo = false; // the combination chosen has its own fixed price (ImpCombi)

    platform::ControlArray<platform::ToggleButton> bOrden; // courses 1 to 5
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    bool elegido(int i) const { return i >= 0 && i < 56 && m_elegidos[size_t(i)]; }
    void bBoton_Click(int indice);
    void bAceptar_Click();
    void bCancelar_Click();

protected:
    void onActivate() override;

private:
    void eligeCombinado(int indice);
    void marca(int indice, bool on);

    bool m_cargado = false;
    std::array<bool, 56> m_elegidos {};
};

} // namespace kuz::sales
