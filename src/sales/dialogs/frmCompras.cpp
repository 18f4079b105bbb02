#include "sales/dialogs/frmCompras.h"

#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/MuestraProducto.h"
#include "sales/dialogs/frmAtrib.h"

namespace kuz::sales {

using namespace platform;

const char *const frmCompras::kCodigos[3] = { "CH", "CP", "BT" };
const char *const frmCompras::kNombres[3] = { "Chupito", "Copa", "Botella" };

frmCompras::frmCompras()
    : Form(QStringLiteral("frmCompras"))
{
    setWindowTitle(QStringLiteral("Unidad de Venta"));
    setSizeTwips(7560, 4560);

    const MuestraProducto m = creaMuestra(*this, 6000, 120, 600, 1800, 1200);
    cCódigo = m.cCodigo;
    cDesc = m.cDesc;
    bMuestra = m.bMuestra;
    lMuestra = m.lMuestra;

    for (int i = 0; i < 3; ++i) {
        auto *b = creaTecla(*this, QStringLiteral("bBoton"), i, 120 + i * 2460, 2040, 2340, 1200);
        bBoton.set(i, b);
        lBoton.set(i, creaRotulo(b, QStringLiteral("lBoton"), i));
        connect(b, &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
    }
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 5040, 3360, 2340, 960);
    connect(bCancelar, &TouchButton::activated, this, &frmCompras::reject);
}

void frmCompras::onActivate()
{
    if (m_cargado)
        return;
    m_cargado = true;
    fKUZ *v = pantallaVentas(frm);
    const int producto = cCódigo->caption().trimmed().toInt();
    const int dpto = v ? v->cCodDpto->caption().trimmed().toInt() : 0;
    auto precios = data::PreciosUnidadesEscandallo(cCategoría, producto, dpto);
    if (!precios.ok())
        app::MuestraAviso(QStringLiteral("No se pudieron leer las unidades: ") + precios.error(),
            windowTitle(), QStringLiteral("Falso"));
    for (int i = 0; i < 3; ++i) {
        m_precios[i] = precios.ok() ? (*precios)[size_t(i)] : Importe();
        lBoton(i)->setText(
            QStringLiteral("%1\n%2").arg(QLatin1String(kNombres[i]), m_precios[i].toString(2)));
        bBoton(i)->setVisible(!m_precios[i].isZero());
    }

    auto nexo = data::ExisteNexo(cCategoría, producto);
    if (v && nexo.ok() && *nexo) {
        Forms::unload<frmAtrib>();
        auto *opciones = Forms::get<frmAtrib>();
        opciones->frm = this;
        opciones->cCategoría = cCategoría;
        opciones->cCódigo->setCaption(cCódigo->caption());
        opciones->cDesc->setCaption(cDesc->caption());
        opciones->lMuestra->setText(lMuestra->text());
        opciones->bMuestra->setStyleSheet(bMuestra->styleSheet());
        opciones->lMuestra->setStyleSheet(lMuestra->styleSheet());
        opciones->lModi = false;
        opciones->lCombinados = true;
        Modal::run(*opciones);
        v->lPrecioFijoCombinado = opciones->TienePrecioFijo;
        Forms::unload<frmAtrib>();
    }
}

void frmCompras::bBoton_Click(int indice)
{
    if (indice < 0 || indice > 2 || m_precios[indice].isZero())
        return;
    if (fKUZ *v = pantallaVentas(frm)) {
        v->cUnidad = QLatin1String(kCodigos[indice]);
        v->DescCombi = QLatin1String(kNombres[indice]);
        v->cUnidadPrecio = m_precios[indice];
    }
    accept();
}

} // namespace kuz::sales
