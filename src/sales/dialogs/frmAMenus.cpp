#include "sales/dialogs/frmAMenus.h"

#include "app/dialogs/Avisos.h"
#include "data/lookups/Precios.h"
#include "data/tira/Componentes.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/MuestraProducto.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"

#include <cmath>

namespace kuz::sales {

using namespace platform;

frmAMenus::frmAMenus()
    : Form(QStringLiteral("frmAMenus"))
{
    setWindowTitle(QStringLiteral("Selecciona Articulos Menú"));
    setSizeTwips(15360, 11520);
    const MuestraProducto m = creaMuestra(*this, 9000, 12780, 720, 2400, 1440);
    cCódigo = m.cCodigo;
    cDesc = m.cDesc;
    bMuestra = m.bMuestra;
    lMuestra = m.lMuestra;
    creaTeclasOpcion(*this, bBoton, lBoton, [this](int i) { bBoton_Click(i); });
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 12780, 9660, 2400, 1200);
    connect(bAceptar, &TouchButton::activated, this, &QDialog::accept);
}

panel::ControlesPanel frmAMenus::controles() const
{
    panel::ControlesPanel p;
    p.bBoton = &bBoton;
    p.lBoton = &lBoton;
    return p;
}

void frmAMenus::onActivate()
{
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), 0);
    if (!s.ok())
        app::MuestraAviso(s.error(), windowTitle(), QStringLiteral("Falso"));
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
        app::MuestraAviso(suplemento.error(), windowTitle(), QStringLiteral("Falso"));
        return;
    }
    const double unidades = CombinadoUnidades[size_t(indice)];
    QString persona = v->nPosPlato->caption();
    v->InsertaPlatoMenu(categoria, codigo, v->nID_Menu, false, *suplemento,
        data::OrdenPorDecenas(indice), unidades > 0 ? int(std::lround(unidades)) : 1, persona);
}

} // namespace kuz::sales
