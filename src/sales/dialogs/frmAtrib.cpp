#include "sales/dialogs/frmAtrib.h"

#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "platform/db/Db.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Opciones del Producto");

} // namespace

frmAtrib::frmAtrib()
    : DialogoOpciones(QStringLiteral("frmAtrib"), [this](int i) { bBoton_Click(i); })
{
    setWindowTitle(kTitulo);

    for (int i = 0; i < 5; ++i) {
        auto *b = new ToggleButton(
            QStringLiteral("bOrden"), QStringLiteral("Orden %1").arg(i + 1), this);
        b->setProperty("index", i);
        placeTwips(b, 12780, 2400 + i * 900, 2400, 840);
        bOrden.set(i, b);
        connect(b, &ToggleButton::toggled, this, [this, i](bool on) {
            if (on)
                for (int j = 0; j < 5; ++j)
                    if (j != i)
                        bOrden(j)->setValue(false);
        });
    }

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 12780, 8220, 2400, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 12780, 9660, 2400, 1200);
    connect(bAceptar, &TouchButton::activated, this, &frmAtrib::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmAtrib::bCancelar_Click);
}

void frmAtrib::onActivate()
{
    if (m_cargado)
        return;
    m_cargado = true;
    const panel::ControlesPanel p = controles();
    panel::LimpiaBotones(p, true);
    const int producto = cCódigo->caption().trimmed().toInt();
    Status r;
    if (lCombinados)
        r = panel::CargaBotonesNexo(p, cCategoría, producto);
    else if (lEsGrupoArticulos)
        r = panel::CargaBotonesGrupoArticulos(p, cCategoría, producto);
    else
        r = panel::CargaBotonesAtributos(p, cCategoría, producto, EsMaestro);
    if (!r.ok())
        app::MuestraAviso(QStringLiteral("No se pudieron leer las opciones: ") + r.error(), kTitulo,
            QStringLiteral("Falso"));
}

void frmAtrib::marca(int indice, bool on)
{
    m_elegidos[size_t(indice)] = on;
    // A chosen option shows a thick frame; the palette colours stay.
    QString estilo = bBoton(indice)->styleSheet();
    estilo.remove(QStringLiteral("border: 4px solid #000000;"));
    if (on)
        estilo += QStringLiteral("border: 4px solid #000000;");
    bBoton(indice)->setStyleSheet(estilo);
}

void frmAtrib::bBoton_Click(int indice)
{
    if (indice < 0 || indice >= bBoton.count() || lBoton(indice)->text().isEmpty())
        return;
    if (lCombinados) {
        eligeCombinado(indice);
        return;
    }
    if (!m_elegidos[size_t(indice)] && cLimitePlatos > 0) {
        int n = 0;
        for (bool e : m_elegidos)
            n += e ? 1 : 0;
        if (n >= cLimitePlatos) {
            app::MuestraAviso(
                QStringLiteral("Se ha alcanzado el límite de %1 platos").arg(cLimitePlatos),
                kTitulo, QStringLiteral("Falso"));
            return;
        }
    }
    marca(indice, !m_elegidos[size_t(indice)]);
}

// The mixer of a drink: one touch chooses it. Outside a drinks tariff the drink costs its own
// combination price (ImporteCombinado) when it has one, else its price plus the mixer's. Where
// the department prices mixed drinks from its tariff the choice is a combination ("CB") at the
// tariff's price, or with the mixer's added when the tariff row says so.
void frmAtrib::eligeCombinado(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const auto i = size_t(indice);
    const int producto = cCódigo->caption().trimmed().toInt();
    const int dpto = v->cCodDpto->caption().trimmed().toInt();
    auto falla = [this](const auto &r) {
        if (r.ok())
            return false;
        app::MuestraAviso(r.error(), kTitulo, QStringLiteral("Falso"));
        return true;
    };
    auto precioMezcla = [&]() {
        return data::PrecioProductoDpto(OpcionIdCategoria[i], OpcionIdProducto[i], dpto, 0);
    };
    const data::EstadoTarifas tarifas { v->bTarifa(0)->value(), v->bTarifa(1)->value(),
        v->bTarifa(2)->value() };
    Importe precio;
    TienePrecioFijo = false;
    if (Param.lCogePreciosEscandallo) {
        auto suma = data::SumaRefrescoCombinado(cCategoría, producto, dpto);
        if (falla(suma))
            return;
        const data::EstadoTarifas tarifas { v->bTarifa(0)->value(), v->bTarifa(1)->value(),
            v->bTarifa(2)->value() };
        auto r
            = *suma ? precioMezcla() : data::PrecioCombinado(cCategoría, producto, dpto, tarifas);
        if (falla(r))
            return;
        precio = *r;
        v->cUnidad = QStringLiteral("CB");
    } else {
        auto fijo = data::PrecioCombinado(cCategoría, producto, dpto, tarifas);
        if (falla(fijo))
            return;
        precio = *fijo;
        TienePrecioFijo = !fijo->isZero();
        if (!TienePrecioFijo) {
            auto r = precioMezcla();
            if (falla(r))
                return;
            precio = *r;
        }
    }
    v->CodCombi = OpcionIdProducto[i];
    v->CatCombi = OpcionIdCategoria[i];
    v->DescCombi = OpcionDescripcion[i].isEmpty() ? lBoton(indice)->text() : OpcionDescripcion[i];
    v->ImpCombi = precio;
    accept();
}

void frmAtrib::bAceptar_Click()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v) {
        accept();
        return;
    }
    if (lCombinados) {
        // Accepting without a touch chooses no mixer.
        accept();
        return;
    }
    if (lEsGrupoArticulos) {
        for (int i = 0; i < bBoton.count(); ++i) {
            if (!m_elegidos[size_t(i)])
                continue;
            if (!v->InsertaArticuloGrupo(
                    OpcionSelIdCategoria[size_t(i)], OpcionSelIdProducto[size_t(i)]))
                break;
        }
        accept();
        return;
    }
    QStringList textos;
    Importe suplemento;
    for (int i = 0; i < bBoton.count(); ++i) {
        if (!m_elegidos[size_t(i)])
            continue;
        textos << lBoton(i)->text();
        suplemento = suplemento + OpcionSuplemento[size_t(i)];
    }
    v->cAtributo = textos.join(QStringLiteral(", "));
    v->Suplemento = suplemento;
    if (v->cDescLibre)
        v->cDescLibre2 = v->cDescLibre;
    if (nIdLinea != 0 && !textos.isEmpty()) {
        // After the insert the attributes go onto the new line, and their supplement into its
        // price.
        auto r = ConexionBD().exec(
            QStringLiteral(
                "UPDATE TiraAbierta SET Atributo = ?, Importe = Importe + ? WHERE ID = ?"),
            { v->cAtributo, suplemento.toVariant(), nIdLinea });
        if (!r.ok())
            app::MuestraAviso(QStringLiteral("No se pudieron guardar los atributos: ") + r.error(),
                kTitulo, QStringLiteral("Falso"));
    }
    accept();
}

void frmAtrib::bCancelar_Click()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        v->lCancelaCombinado = true;
        v->cUnidad.clear();
    }
    reject();
}

} // namespace kuz::sales
