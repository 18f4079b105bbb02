// The products window's commands that reach beyond the card: the deletion under the terminal's
// history policy, the kitchen settings copied onto the family and the move to another family.
#include "maintenance/frmProd.h"

#include "maintenance/frmProd_Interno.h"

#include "common/Avisos.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Productos.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::maintenance {

using namespace platform;
using namespace frm_prod;

namespace {

bool respondeSi(const QString &pregunta)
{
    return Modal::msgBox(pregunta, QStringLiteral("Elige opción"), QMessageBox::NoIcon,
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

// A failed read stops the command with the database's own words.
template <typename T> bool falla(const Result<T> &r)
{
    if (r.ok())
        return false;
    avisaFallo(r.error(), r.code());
    return true;
}

} // namespace

std::optional<data::ProductoInventario> frmProd::productoActual() const
{
    const int fila = Data1->currentRow();
    if (fila < 0)
        return std::nullopt;
    const QSqlRecord &r = Data1->record(fila);
    return data::ProductoInventario { r.value(QStringLiteral("IdCategoria")).toInt(),
        r.value(QStringLiteral("IdProducto")).toInt(),
        r.value(QStringLiteral("Descripcion")).toString() };
}

void frmProd::recargaLista(bool mismoProducto)
{
    // While a product is being edited the reload must not write the stored row over what has
    // been typed: the list comes back on the same product, the card as it is.
    const auto actual = productoActual();
    const bool editando = m_ficha->editando();
    m_recargando = editando;
    const Status leida = Data1->refresh();
    if (leida.ok() && (editando || mismoProducto) && actual)
        Data1->findFirst([&actual](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == actual->producto;
        });
    m_recargando = false;
    if (!leida.ok())
        avisaFallo(leida.error(), QStringLiteral("Captura Errores"));
}

void frmProd::bEliminar_Click()
{
    const auto bloqueo = data::TieneBloqueoModificarArticulos(
        terminal::nCamareroAutoriza, terminal::Param.nCodDpto);
    if (falla(bloqueo))
        return;
    if (*bloqueo) {
        common::MuestraAviso(
            QStringLiteral("Opción Bloqueada"), QStringLiteral("Permisos de Usuario"), kFalso);
        return;
    }
    // The product as stored in the list's row: the card shows it, since the key is only
    // reached from the consult mode.
    const auto p = productoActual();
    if (!p)
        return;
    const QString codigo = QString::number(p->producto);
    const bool conHistorico = terminal::Param.lPermiteBorrarHistorico == u"1";
    if (conHistorico) {
        const auto nexo = data::TieneNexoProducto(p->categoria, p->producto);
        if (falla(nexo))
            return;
        if (*nexo) {
            common::MuestraAviso(QStringLiteral("No se puede eliminar el producto ") + codigo
                    + QStringLiteral("\n por que posee productos relacionados..."),
                QStringLiteral("Error"), kFalso);
            return;
        }
        if (common::PreguntaMensaje(
                QStringLiteral("¿Desea eliminar el Producto: ") + codigo + QStringLiteral("?"), 32,
                QStringLiteral("Eliminar Registro"))
            != -1)
            return;
    } else {
        const auto facturado = data::ProductoEnTiraZ(p->categoria, p->producto);
        if (falla(facturado))
            return;
        if (*facturado) {
            common::MuestraAviso(
                QStringLiteral("No se puede Borrar, este Artículo tiene Facturación"),
                QStringLiteral("Imposible Borrar Artículo"), kFalso);
            return;
        }
    }
    const Status borrado = data::BorraProducto(
        terminal::ConexionBD(), p->categoria, p->producto, terminal::nCamareroAutoriza);
    if (!borrado.ok()) {
        avisaFallo(borrado.error(), borrado.code());
        return;
    }
    recargaLista();
    LimpiaFicha();
    if (!conHistorico)
        return; // the list stands on its first row, the card cleared until a row is chosen
    if (Data1->isEmpty()) {
        for (TouchButton *b : { bEliminar, bModificar, bArribaM, bAbajoM })
            b->setEnabled(false);
    } else if (Data1->rowCount() == 1) {
        Data1->moveFirst();
        MuestraProducto();
    } else {
        Data1->moveTo(1);
    }
}

void frmProd::btnAPlicaConfig_Click()
{
    if (!respondeSi(kPregunta))
        return;
    const auto familia = codigoFamilia();
    if (!familia)
        return;
    data::CocinaFamilia cocina;
    cocina.imprimeCocina = cImpCocina->isChecked();
    cocina.enviaPredCocina = cEnvioPred->isChecked();
    for (size_t i = 0; i < txtImp.size(); ++i)
        cocina.impresoras[i] = txtImp[i]->caption();
    const Status s = data::AplicaCocinaFamilia(terminal::ConexionBD(), *familia, cocina);
    if (!s.ok()) {
        avisaFallo(s.error(), s.code());
        return;
    }
    recargaLista();
}

void frmProd::bTraspasaFamilia_Click()
{
    const auto p = productoActual();
    if (!p)
        return;
    if (!respondeSi(QStringLiteral("¿Deseas cambiar de Familia este Artículo y actualizar todo su "
                                   "historico?(Si/No)")))
        return;
    Label31->setCaption(QStringLiteral("Actualizando..."));
    Label31->repaint();
    const auto movido = data::TraspasaProducto(
        terminal::ConexionBD(), p->categoria, p->producto, txtCateDestino->text());
    Label31->setCaption(QStringLiteral("Familia Destino:"));
    if (falla(movido))
        return;
    if (!*movido) {
        common::MuestraAviso(QStringLiteral("No se puede traspasar el artículo a esa familia..."),
            QStringLiteral("Traspasar Artículo"), kFalso);
        return;
    }
    recargaLista();
    Modal::msgBox(QStringLiteral("Cambio Realizado con Éxito."), QStringLiteral("KUZ"),
        QMessageBox::Information);
}

} // namespace kuz::maintenance
