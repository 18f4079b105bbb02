#include "sales/dialogs/frmCompras.h"

#include "app/dialogs/Avisos.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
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

    cCódigo = new Label(QStringLiteral("cCódigo"), this);
    placeTwips(cCódigo, 120, 120, 1200, 360);
    cDesc = new Label(QStringLiteral("cDesc"), this);
    placeTwips(cDesc, 1440, 120, 6000, 360);

    bMuestra = new TouchButton(QStringLiteral("bMuestra"), QString(), this);
    placeTwips(bMuestra, 120, 600, 1800, 1200);
    bMuestra->setEnabled(false);
    lMuestra = new QLabel(bMuestra);
    lMuestra->setObjectName(QStringLiteral("lMuestra"));
    lMuestra->setAlignment(Qt::AlignCenter);
    lMuestra->setWordWrap(true);
    lMuestra->setGeometry(bMuestra->rect());

    for (int i = 0; i < 3; ++i) {
        auto *b = new TouchButton(QStringLiteral("bBoton"), QString(), this);
        b->setProperty("index", i);
        placeTwips(b, 120 + i * 2460, 2040, 2340, 1200);
        auto *rotulo = new QLabel(b);
        rotulo->setObjectName(QStringLiteral("lBoton"));
        rotulo->setProperty("index", i);
        rotulo->setAlignment(Qt::AlignCenter);
        rotulo->setWordWrap(true);
        rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        rotulo->setGeometry(b->rect());
        bBoton.set(i, b);
        lBoton.set(i, rotulo);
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
        opciones->frm = v;
        opciones->cCategoría = cCategoría;
        opciones->cCódigo->setCaption(cCódigo->caption());
        opciones->cDesc->setCaption(cDesc->caption());
        opciones->lMuestra->setText(lMuestra->text());
        opciones->bMuestra->setStyleSheet(bMuestra->styleSheet());
        opciones->lMuestra->setStyleSheet(lMuestra->styleSheet());
        opciones->lModi = false;
        opciones->lCombinados = true;
        Modal::run(*opciones);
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
