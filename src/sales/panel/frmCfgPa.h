#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sales/panel/PanelStore.h"

#include <QGroupBox>

#include <array>

namespace kuz::sales {

// "Configuración de Paneles": the department's panels (the terminal's, another through the
// department picker) and page 0 of the chosen one on its 40 buttons. With bModP down a caption
// opens the quick product change of its product; bCopiar opens the panel copy.
class frmCfgPa : public platform::Form
{
    Q_OBJECT
public:
    frmCfgPa();

    static void muestraModal(QWidget *llamador);

    QGroupBox *fDpto;
    platform::TouchButton *bDpto;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::ListBox *dcPaneles; // Pestanas of the department by IdCodigoPestana
    QGroupBox *fPanel;
    std::array<platform::Label *, panel::kSlots> lBoton {};
    platform::ToggleButton *bModP; // "Modificar Producto"
    platform::TouchButton *bCopiar;
    platform::TouchButton *bCerrar;

    // Reads the department's panel list again and shows the first panel.
    void refrescaPaneles();
    void muestraPanel();
    void lBoton_Click(int index);
    void bCopiar_Click();

protected:
    void onLoad() override;

private:
    panel::PanelPage m_pagina;
};

} // namespace kuz::sales
