/*
 * Turns the selected line of the table in use into an invitation or back into a charge, and opens
 * the options dialog for a line that goes to a printer. An invitation passes through the waiter's
 * permission, a confirmation and a reason before the line is written, and a signature note may
 * follow. The writing and printing steps read the product from the current row of Data1, so that
 * row must stay on the chosen line until the final RefrescaLineas.
 */
#include "sales/fKUZ.h"

#include "common/Avisos.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "printing/ticket/NotaInvitacion.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmMotivo.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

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
    // A hidden label stands in for the control the dialog fills. It lives on the stack, and the
    // dialog keeps a pointer to it, so the dialog is unloaded before this method returns.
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
    // A waiter caption that is not a number counts as no permission, and a lookup that fails is
    // refused in the same way below.
    const auto puede = ok ? data::TienePermisoInvitar(camarero, dpto) : Result<bool>(false);
    if (!puede.ok() || !*puede) {
        common::MuestraAviso(QStringLiteral("Usuario no autorizado..."), QStringLiteral("Error"),
            QStringLiteral("Falso"));
        return;
    }
    if (Data1->isEmpty() || Data1->currentRow() < 0) {
        RefrescaLineas();
        return;
    }
    const qint64 id = Data1->value(QStringLiteral("ID")).toLongLong();
    const bool invitada = Data1->value(QStringLiteral("TipoCargo")).toString().trimmed() == u"I";
    if (!preguntaInvitacion(invitada)) {
        RefrescaLineas();
        return;
    }
    const QString motivo = pideMotivo(this);
    // The order of the tests matters: the line is written first, and the note is printed only if
    // that succeeded, the line was not already invited and the setting is on.
    if (cambiaInvitacion(id, invitada, motivo) && !invitada
        && terminal::Param.lImprimeInvitaProducto)
        imprimeNotaInvitacion(dpto, camarero);
    RefrescaLineas();
}

bool fKUZ::preguntaInvitacion(bool invitada)
{
    const QString pregunta = invitada
        ? QStringLiteral("¿Desea volver a añadir el producto a la cuenta?")
        : QStringLiteral("¿Desea aplicar la Invitación a este producto?");
    return Modal::msgBox(pregunta, kTituloInvitacion, QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

// Inviting writes a zero amount with type "I"; undoing it writes the catalogue price with type
// "A", and a failed price lookup leaves the line untouched. Without a motivo the stored reason is
// not changed, whereas an empty one overwrites it.
bool fKUZ::cambiaInvitacion(qint64 id, bool invitada, const std::optional<QString> &motivo)
{
    Importe precio;
    if (invitada) {
        // The catalogue's price, whatever the line was booked at.
        auto p = data::PrecioProductoDpto(Data1->value(QStringLiteral("IdCategoria")).toInt(),
            Data1->value(QStringLiteral("Codigo")).toInt(), cCodDpto->caption().trimmed().toInt(),
            0);
        if (!p.ok()) {
            common::MuestraFallo(QString(), p.error(), kTituloInvitacion);
            return false;
        }
        precio = *p;
    }
    // The values must follow the order of the placeholders below: amount, type, then the reason
    // when there is one, giving three values for three marks or two for two.
    QVariantList valores { precio.toVariant(),
        invitada ? QStringLiteral("A") : QStringLiteral("I") };
    if (motivo)
        valores << *motivo;
    return escribeLinea(motivo ? QStringLiteral("Importe = ?, TipoCargo = ?, MotivoInvitacion = ?")
                               : QStringLiteral("Importe = ?, TipoCargo = ?"),
        valores, id, kTituloInvitacion);
}

// The signature note of the selected line, just invited.
void fKUZ::imprimeNotaInvitacion(int dpto, int camarero)
{
    printing::ticket::DatosNotaInvitacion d;
    d.dpto = cDpto->caption();
    d.mesa = cMesa->caption();
    d.comensales = cComensales->caption();
    d.unidades = Data1->value(QStringLiteral("Unidades")).toDouble();
    d.momento = Clock::now();
    auto nombre = data::NombreCamarero(camarero, dpto);
    auto producto = data::DescripcionProducto(Data1->value(QStringLiteral("IdCategoria")).toInt(),
        Data1->value(QStringLiteral("Codigo")).toInt());
    // The first failure wins, the waiter's name before the product's, and the results are
    // dereferenced only when both lookups succeeded. The invitation is already written by now, so
    // a failure here is shown but does not undo it.
    Status s = !nombre.ok() ? Status::failureOf(nombre)
        : !producto.ok()    ? Status::failureOf(producto)
                            : Status();
    if (s.ok()) {
        d.camarero = *nombre;
        d.producto = *producto;
        auto nota = printing::ticket::NotaInvitacion(d);
        s = nota.ok() ? printing::ticket::ImprimeNotaInvitacion(dpto, *nota, nCopias)
                      : Status::failureOf(nota);
    }
    if (!s.ok())
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Error de impresión"));
}

void fKUZ::bImprSINO_Click()
{
    // Only a product that goes to a printer has master options.
    if (Data3->isEmpty() || Data1->isEmpty() || Data1->currentRow() < 0
        || Data1->value(QStringLiteral("Impresora1")).toString().isEmpty())
        return;
    Forms::unload<frmAtrib>();
    auto *d = Forms::get<frmAtrib>();
    // Everything the dialog needs is set before Modal::run, and nIdLinea ties it to this one line
    // of the bill as well as to its product.
    d->frm = this;
    d->cCategoría = Data1->value(QStringLiteral("IdCategoria")).toInt();
    d->cCódigo->setCaption(Data1->value(QStringLiteral("Codigo")).toString());
    d->cDesc->setCaption(Data1->value(QStringLiteral("Descripcion")).toString());
    d->lMuestra->setText(d->cDesc->caption());
    d->lModi = false;
    d->EsMaestro = true;
    d->nIdLinea = Data1->value(QStringLiteral("ID")).toLongLong();
    Modal::run(*d);
    Forms::unload<frmAtrib>();
    RefrescaLineas();
}

} // namespace kuz::sales
