#include "sales/dialogs/frmAMenus.h"

#include "data/lookups/Precios.h"
#include "data/tira/Componentes.h"
#include "dialogs/Avisos.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"

#include <cmath>

namespace kuz::sales {

using namespace platform;

frmAMenus::frmAMenus()
    : DialogoOpciones(QStringLiteral("frmAMenus"), [this](int i) { bBoton_Click(i); })
{
    setWindowTitle(QStringLiteral("Selecciona Articulos Menú"));
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 12780, 9660, 2400, 1200);
    connect(bAceptar, &TouchButton::activated, this, &QDialog::accept);
}

void frmAMenus::onActivate()
{
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), 0);
    if (!s.ok())
        common::MuestraAviso(s.error(), windowTitle(), QStringLiteral("Falso"));
    centreOnScreen();
}

void frmAMenus::bBoton_Click(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    const int categoria = CombinadoIdCategoria[size_t(indice)];
    const int codigo = CombinadoCodigo[size_t(indice)];
    if (!v || (categoria == 0 && codigo == 0))
        return;
    auto suplemento = data::SuplementoMenuProducto(categoria, codigo);
    if (!suplemento.ok()) {
        common::MuestraAviso(suplemento.error(), windowTitle(), QStringLiteral("Falso"));
        return;
    }
    const double unidades = CombinadoUnidades[size_t(indice)];
    QString persona = v->nPosPlato->caption();
    v->InsertaPlatoMenu(categoria, codigo, v->nID_Menu, objectName(), false, *suplemento,
        data::OrdenPorDecenas(indice), unidades > 0 ? int(std::lround(unidades)) : 1, persona);
}

} // namespace kuz::sales
