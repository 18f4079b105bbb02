/*
 * Offers the units one product can be sold in on a row of buttons and turns a touch into fields of
 * the sales screen. The caller sets frm, cCategoría and cCódigo before showing the dialog, because
 * onActivate loads from them and rejects the dialog when there is nothing to offer. The load fills
 * m_codigos in step with the captions. A touch looks its unit up again by that code, and the
 * unit's kind decides whether the mixers dialog runs, a price is read or neither.
 */
#include "sales/dialogs/frmCompras.h"

#include "common/Avisos.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/MuestraProducto.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/panel/PanelVentana.h"
#include "terminal/TerminalParams.h"

#include <QScopedValueRollback>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Unidad de Compra");
constexpr int kFondoVacio = 7;
constexpr int kTextoVacio = 8;

// A palette number as stored; an empty one or one outside the palette takes the empty
// button's colour.
int colorUnidad(std::optional<int> indice, int vacio)
{
    // Palette number 0 is valid, so presence is tested apart from the range: a stored 0 stays 0,
    // while 16 or -1 gives `vacio`.
    return indice && *indice >= 0 && *indice <= 15 ? *indice : vacio;
}

template <typename R> bool falla(const R &r, const char *lectura)
{
    // Callers leave at once on true, before they dereference the result.
    return common::AvisaLecturaFallida(r, lectura, kTitulo);
}

int departamentoVentas(QWidget *frm)
{
    // Gives 0 when there is no sales screen behind the dialog or the caption holds no number.
    fKUZ *v = pantallaVentas(frm);
    return v ? v->cCodDpto->caption().trimmed().toInt() : 0;
}

} // namespace

frmCompras::frmCompras()
    : Form(QStringLiteral("frmCompras"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(9540, 3720);

    const MuestraProducto m = creaMuestraEnMarco(*this, 9300);
    cCódigo = m.cCodigo;
    cDesc = m.cDesc;
    bMuestra = m.bMuestra;
    lMuestra = m.lMuestra;

    for (int i = 0; i < data::kBotonesUnidad; ++i) {
        // The step of 1860 less the width of 1740 leaves a gap of 120 twips; button 4 runs from
        // 7560 to 9300, inside the form's 9540.
        auto *b = creaTecla(*this, QStringLiteral("bBoton"), i, 120 + i * 1860, 1800, 1740, 1680);
        bBoton.set(i, b);
        lBoton.set(i, creaRotulo(b, QStringLiteral("lBoton"), i));
        connect(b, &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
    }
    vaciaBotones();
}

void frmCompras::vaciaBotones()
{
    QFont letra(QStringLiteral("Tahoma"));
    // An empty or non-numeric setting converts to 0 and so falls back to 7 points.
    const int tamano = terminal::Param.lTamañoFuente.trimmed().toInt();
    letra.setPointSize(tamano > 0 ? tamano : 7);
    for (int i = 0; i < data::kBotonesUnidad; ++i) {
        // Code and caption are cleared together: the caption tells a touch whether the button has
        // a unit, the code tells it which one.
        m_codigos[size_t(i)].clear();
        lBoton(i)->clear();
        lBoton(i)->setFont(letra);
        panel::pinta(bBoton(i), lBoton(i), kFondoVacio, kTextoVacio);
        bBoton(i)->setVisible(true);
        bBoton(i)->setEnabled(true);
        lBoton(i)->setVisible(true);
    }
}

QString frmCompras::codigoBoton(int indice) const
{
    return indice >= 0 && indice < data::kBotonesUnidad ? m_codigos[size_t(indice)] : QString();
}

void frmCompras::onActivate()
{
    // A notice or the mixers closing activate the dialog again: the load or the touch that
    // opened them is still under way and keeps the buttons as they are.
    if (m_ocupado)
        return;
    bool ofrece = false;
    {
        const QScopedValueRollback ocupado(m_ocupado, true);
        ofrece = CargaUnidadesCompra(cCategoría, cCódigo->caption().trimmed().toInt());
    }
    if (!ofrece)
        reject();
}

bool frmCompras::CargaUnidadesCompra(int idCategoria, int idProducto)
{
    // Blanking first means a failed read leaves empty buttons rather than the previous product's
    // units.
    vaciaBotones();
    const int dpto = departamentoVentas(frm);
    auto unidades = data::UnidadesCompra();
    if (falla(unidades, "las unidades de compra"))
        return false;
    auto precios = data::PreciosEscandalloProducto(idCategoria, idProducto, dpto);
    if (falla(precios, "la tarifa de escandallo del artículo"))
        return false;
    // The read worked but the product has no drinks tariff, so nothing is offered and no notice is
    // given here.
    if (!precios->has_value())
        return false;
    bool alguna = false;
    for (const data::UnidadCompra &u : *unidades) {
        if (!data::unidadOfrecida(u.orden, **precios))
            continue;
        // The dereference and the index rely on unidadOfrecida having accepted the orden. If two
        // accepted units share an orden, the later one in the list keeps the button.
        const int k = *u.orden;
        m_codigos[size_t(k)] = u.codigo;
        lBoton(k)->setText(u.descripcion);
        panel::pinta(bBoton(k), lBoton(k), colorUnidad(u.cFondo, kFondoVacio),
            colorUnidad(u.cTexto, kTextoVacio));
        alguna = true;
    }
    return alguna;
}

void frmCompras::bBoton_Click(int indice)
{
    if (indice < 0 || indice >= data::kBotonesUnidad)
        return;
    const QString rotulo = lBoton(indice)->text();
    if (rotulo.isEmpty())
        return;
    const QScopedValueRollback ocupado(m_ocupado, true);
    const QString codigo = m_codigos[size_t(indice)];
    fKUZ *v = pantallaVentas(frm);
    const int producto = cCódigo->caption().trimmed().toInt();
    const int dpto = departamentoVentas(frm);
    auto unidad = data::UnidadCompraCodigo(codigo);
    if (falla(unidad, "la unidad de compra"))
        return;
    // A code that no longer finds a unit counts as Ninguno: no price or description is set, but
    // the code is still written and the dialog accepted.
    const data::TipoUnidad tipo
        = unidad->has_value() ? data::tipoUnidad(**unidad) : data::TipoUnidad::Ninguno;

    using data::TipoUnidad;
    if (tipo == TipoUnidad::Combinado) {
        auto nexo = data::ExisteNexo(cCategoría, producto);
        if (falla(nexo, "los combinados del artículo"))
            return;
        if (*nexo) {
            Forms::unload<frmAtrib>();
            auto *opciones = Forms::get<frmAtrib>();
            opciones->frm = this;
            opciones->cCategoría = cCategoría;
            opciones->cCódigo->setCaption(cCódigo->caption());
            opciones->cDesc->setCaption(rotulo);
            opciones->lMuestra->setText(rotulo);
            opciones->bMuestra->setStyleSheet(bBoton(indice)->styleSheet());
            opciones->lMuestra->setStyleSheet(lBoton(indice)->styleSheet());
            opciones->lModi = false;
            opciones->lCombinados = true;
            Modal::run(*opciones);
            // Read before the unload, which takes the mixers dialog and its fields away.
            const bool precioFijo = opciones->TienePrecioFijo;
            Forms::unload<frmAtrib>();
            if (v) {
                v->lPrecioFijoCombinado = precioFijo;
                // Appended to what DescCombi already holds: a caption "Cubata" adds "-Cuba".
                v->DescCombi += QStringLiteral("-") + rotulo.left(4);
            }
        } else if (v) {
            // With no mixers for the product, what an earlier mixed drink left in these fields
            // must not reach this one.
            v->CodCombi = v->CatCombi = 0;
            v->ImpCombi = Importe();
            v->DescCombi.clear();
        }
    } else if (tipo != TipoUnidad::Ninguno) {
        auto precio = data::PrecioUnidadCompra(cCategoría, producto, dpto, tipo);
        if (falla(precio, "el precio de la unidad de compra"))
            return;
        if (v) {
            // These two kinds keep three characters, so "Botella" becomes "Bot"; other priced
            // kinds keep the whole caption.
            const bool corto = tipo == TipoUnidad::Chupito || tipo == TipoUnidad::Botella;
            v->DescCombi = corto ? rotulo.left(3) : rotulo;
            v->cUnidadPrecio = *precio;
        }
    }
    // Written last, so a failed read above leaves cUnidad untouched and the dialog open for
    // another touch.
    if (v)
        v->cUnidad = codigo;
    accept();
}

} // namespace kuz::sales
