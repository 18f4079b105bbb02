/*
 * Takes a free price from the user and leaves it in the sales screen's nImporteLibre. The price is
 * typed in the box or on the numeric keypad, then parsed on accept; a text that does not parse
 * keeps the dialog open. Accepting and rejecting both write the field before the dialog closes, so
 * a price from an earlier line does not survive either way out. The sales screen is reached
 * through frm, and without one the dialog closes with nothing written.
 */
#include "sales/dialogs/frmPrecio.h"

#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"

#include <QEvent>
#include <QGroupBox>

namespace kuz::sales {

using namespace platform;

frmPrecio::frmPrecio()
    : Form(QStringLiteral("frmPrecio"))
{
    setWindowTitle(QStringLiteral("Precio Libre"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(6240, 2760);
    setFixedSize(size());

    QFont grande = font();
    grande.setPointSize(16);

    lDesc = new Label(QStringLiteral("lDesc"), this);
    lDesc->setCaption(QStringLiteral("Precio:"));
    lDesc->setFont(grande);
    lDesc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lDesc, 120, 240, 1320, 600);
    connect(lDesc, &Label::clicked, this, &frmPrecio::abreTeclado);

    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 1560, 240, 2880, 600);
    cDescripción->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cDescripción->setFont(grande);
    // The filter sees a press before the box does and opens the keypad instead.
    cDescripción->installEventFilter(this);

    bTeclado = new TouchButton(QStringLiteral("bTeclado"), QStringLiteral("Teclado"), this);
    placeTwips(bTeclado, 4560, 120, 1560, 840);
    connect(bTeclado, &TouchButton::activated, this, &frmPrecio::abreTeclado);

    auto *acciones = new QGroupBox(QStringLiteral("Acciones"), this);
    acciones->setObjectName(QStringLiteral("Frame1"));
    placeTwips(acciones, 120, 1080, 6000, 1560);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), acciones);
    placeTwips(bAceptar, 240, 360, 2640, 1020);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), acciones);
    placeTwips(bCancelar, 3120, 360, 2640, 1020);
    connect(bAceptar, &TouchButton::activated, this, &frmPrecio::aceptar);
    // Cancelar shares the overridden reject with Escape and the close box, so all of them zero the
    // price in the same way.
    connect(bCancelar, &TouchButton::activated, this, &frmPrecio::reject);
}

void frmPrecio::onActivate()
{
    // The sales screen would take the focus back to its barcode box while the price is typed.
    if (fKUZ *v = pantallaVentas(frm)) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
    cDescripción->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the first key typed replaces the price that was filled in,
    // instead of adding digits to it.
    cDescripción->selectAll();
}

void frmPrecio::abreTeclado()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cDescripción;
    Modal::run(*teclado);
}

bool frmPrecio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cDescripción && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmPrecio::aceptar()
{
    // Trimming comes first, so a box that holds just spaces counts as empty and gives 0 instead of
    // a notice.
    const QString texto = cDescripción->text().trimmed();
    // An empty box is no price, as a cancel: the booking then books nothing.
    const auto importe = texto.isEmpty() ? Result<Importe>(Importe()) : Importe::fromText(texto);
    // The amount is read further down only after this check; on failure nImporteLibre keeps its
    // value and the user can correct the text.
    if (!importe.ok()) {
        common::MuestraAviso(QStringLiteral("El precio \"%1\" no es un importe válido.\n"
                                            "Escríbalo con cifras y coma decimal, como 12,50.")
                                 .arg(texto),
            QStringLiteral("Precio Libre"), QStringLiteral("Falso"));
        cDescripción->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (fKUZ *v = pantallaVentas(frm))
        v->nImporteLibre = *importe;
    accept();
}

void frmPrecio::reject()
{
    // The zero goes in before the base class ends the dialog, so a caller that reads the field
    // after the modal run finds no price.
    if (fKUZ *v = pantallaVentas(frm))
        v->nImporteLibre = Importe();
    Form::reject();
}

} // namespace kuz::sales
