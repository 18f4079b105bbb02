#include "sales/fKUZ.h"

#include "app/dialogs/Avisos.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmMotivo.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTituloInvitacion = QStringLiteral("Invitación de Cargo");
constexpr int kLargoMotivo = 100;

} // namespace

// The reason typed into the reason dialog; empty when it was closed without accepting.
static QString pideMotivo(fKUZ *v)
{
    Label destino(QStringLiteral("txtMotivo"), v);
    destino.hide();
    Forms::unload<frmMotivo>();
    auto *dialogo = Forms::get<frmMotivo>();
    dialogo->frm = v;
    dialogo->oControl = &destino;
    Modal::run(*dialogo);
    Forms::unload<frmMotivo>();
    return destino.caption().left(kLargoMotivo);
}

void fKUZ::bInvi_Click()
{
    const QString mesa = cMesa->caption();
    if (mesa.isEmpty() || cCamarero->caption().isEmpty()) {
        RefrescaLineas();
        return;
    }
    const int dpto = cCodDpto->caption().trimmed().toInt();
    bool ok = false;
    const int camarero = cCamarero->caption().trimmed().toInt(&ok);
    const auto puede = ok ? data::TienePermisoInvitar(camarero, dpto) : Result<bool>(false);
    if (!puede.ok() || !*puede) {
        app::MuestraAviso(QStringLiteral("Usuario no autorizado..."), QStringLiteral("Error"),
            QStringLiteral("Falso"));
        return;
    }
    if (Data1->isEmpty() || Data1->currentRow() < 0) {
        RefrescaLineas();
        return;
    }
    const qint64 id = Data1->value(QStringLiteral("ID")).toLongLong();
    const bool invitada = Data1->value(QStringLiteral("TipoCargo")).toString().trimmed() == u"I";
    const QString pregunta = invitada
        ? QStringLiteral("¿Desea volver a añadir el producto a la cuenta?")
        : QStringLiteral("¿Desea aplicar la Invitación a este producto?");
    if (Modal::msgBox(
            pregunta, kTituloInvitacion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        RefrescaLineas();
        return;
    }
    const QString motivo = pideMotivo(this);
    Importe precio;
    if (invitada) {
        auto p = data::PrecioProductoDpto(Data1->value(QStringLiteral("IdCategoria")).toInt(),
            Data1->value(QStringLiteral("Codigo")).toInt(), dpto, 0);
        if (!p.ok()) {
            app::MuestraAviso(p.error(), kTituloInvitacion, QStringLiteral("Falso"));
            RefrescaLineas();
            return;
        }
        precio = *p;
    }
    // Keyed by the line's identity: another terminal may have renumbered the table since the
    // lines were read.
    auto r = ConexionBD().exec(
        QStringLiteral("UPDATE TiraAbierta SET Importe = ?, TipoCargo = ?, MotivoInvitacion = ? "
                       "WHERE ID = ? AND Departamento = ? AND Mesa = ?"),
        { precio.toVariant(), invitada ? QStringLiteral("A") : QStringLiteral("I"), motivo, id,
            dpto, mesa });
    if (!r.ok())
        app::MuestraAviso(QStringLiteral("No se ha podido modificar la línea: ") + r.error(),
            kTituloInvitacion, QStringLiteral("Falso"));
    else if (*r == 0)
        app::MuestraAviso(
            QStringLiteral("La línea ya no existe"), kTituloInvitacion, QStringLiteral("Falso"));
    RefrescaLineas();
}

void fKUZ::bImprSINO_Click()
{
    if (Data1->isEmpty() || Data1->currentRow() < 0)
        return;
    Forms::unload<frmAtrib>();
    auto *d = Forms::get<frmAtrib>();
    d->frm = this;
    d->cCategoría = Data1->value(QStringLiteral("IdCategoria")).toInt();
    d->cCódigo->setCaption(Data1->value(QStringLiteral("Codigo")).toString());
    d->cDesc->setCaption(Data1->value(QStringLiteral("Descripcion")).toString());
    d->lMuestra->setText(d->cDesc->caption());
    d->EsMaestro = true;
    d->nIdLinea = Data1->value(QStringLiteral("ID")).toLongLong();
    Modal::run(*d);
    Forms::unload<frmAtrib>();
    RefrescaLineas();
}

} // namespace kuz::sales
