/*
 * Offers the course of a dish as a row of touch keys and writes the chosen number into the
 * caller's control. Two sets of keys share the same places, and each activation reads the terminal
 * setting to decide whether the named set covers the numbered one. Both kinds of press end in the
 * same write and close the dialog as accepted.
 */
#include "sales/dialogs/frmOrden.h"

#include "sales/fKUZ.h"
#include "terminal/TerminalParams.h"

#include <QLineEdit>

namespace kuz::sales {

using namespace platform;

frmOrden::frmOrden()
    : Form(QStringLiteral("frmOrden"))
{
    setWindowTitle(QStringLiteral("Cambio Orden Plato Cocina"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(9840, 1680);
    static const char *const nombres[]
        = { "Centro", "Primeros", "Segundos", "Terceros", "Postres", "Bebidas" };
    for (int i = 0; i < 8; ++i) {
        bOrden[i]
            = new TouchButton(QStringLiteral("bOrden%1").arg(i), QString::number(i + 1), this);
        placeTwips(bOrden[i], 120 + i * 1200, 240, 1140, 1140);
        connect(bOrden[i], &TouchButton::activated, this, [this, i] { bOrden_Click(i); });
    }
    for (int i = 0; i < 6; ++i) {
        SSOrden[i] = new TouchButton(
            QStringLiteral("SSOrden%1").arg(i), QString::fromUtf8(nombres[i]), this);
        // The geometry matches bOrden, so a named key covers the number key of the same index:
        // index 2 starts at 120 + 2 * 1200 = 2520 in both rows.
        placeTwips(SSOrden[i], 120 + i * 1200, 240, 1140, 1140);
        SSOrden[i]->hide();
        connect(SSOrden[i], &TouchButton::activated, this, [this, i] { SSOrden_Click(i); });
    }
}

void frmOrden::onActivate()
{
    const bool nombrados = terminal::Param.lOrdenPlatoTexto != 0;
    for (TouchButton *b : SSOrden) {
        b->setVisible(nombrados);
        if (nombrados)
            b->raise();
    }
    centreOnScreen();
}

void frmOrden::escribe(int curso)
{
    if (auto *caja = qobject_cast<QLineEdit *>(oControl.data()))
        caja->setText(QString::number(curso));
    else if (auto *etiqueta = qobject_cast<Label *>(oControl.data()))
        etiqueta->setCaption(QString::number(curso));
}

void frmOrden::bOrden_Click(int indice)
{
    // Only the sales screen takes a numbered course.
    if (qobject_cast<fKUZ *>(frm.data()))
        escribe(indice + 1);
    accept();
}

void frmOrden::SSOrden_Click(int indice)
{
    // The index is the course itself, without the + 1 of the number keys: "Centro" writes 0 and
    // "Bebidas" 5.
    escribe(indice);
    accept();
}

} // namespace kuz::sales
