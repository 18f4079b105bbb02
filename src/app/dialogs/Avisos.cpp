/*
 * Builds two small fixed-size boxes, a notice with one button and a question with two, and offers
 * the functions that show them. Each call makes its own box on the stack, fills it in, centres it
 * and runs it modally, so no widget state passes from one call to the next. The answer to a
 * question travels through the global RespuestaMensaje, which the button handlers write and
 * PreguntaMensaje returns.
 */
#include "app/dialogs/Avisos.h"

#include "terminal/Globals.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"

#include <QApplication>
#include <QStyle>

namespace kuz::app {

using namespace platform;

namespace {

QPixmap standardPixmap(QStyle::StandardPixmap which, int size)
{
    return QApplication::style()->standardIcon(which).pixmap(size, size);
}

// Replaces the window flags as a whole, which leaves a title and a close button without minimise
// or maximise.
void styleBox(Form *form)
{
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    form->setFont(QFont(QStringLiteral("Tahoma"), 8));
}

} // namespace

frmAviso::frmAviso()
    : Form(QStringLiteral("frmAviso"))
{
    styleBox(this);
    setSizeTwips(3825, 1575);
    // This must follow setSizeTwips, since it freezes whatever size the form has at that moment.
    setFixedSize(size());
    cMsg = new Label(QStringLiteral("cMsg"), this);
    placeTwips(cMsg, 90, 210, 3705, 495);
    cMsg->setAlignment(Qt::AlignCenter);
    cMsg->setWordWrap(true);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QString(), this);
    placeTwips(bAceptar, 1380, 840, 1305, 615);
    bAceptar->setIcon(standardPixmap(QStyle::SP_DialogOkButton, 32));
    bAceptar->setStyleSheet(QStringLiteral("background: white;"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    placeTwips(Image1, 240, 840, 960, 480);
    Image1->setPixmap(standardPixmap(QStyle::SP_MessageBoxInformation, twips(480)));
    // Both pictures start hidden; MuestraAviso then shows one at most, chosen by its icon text.
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    placeTwips(Image2, 120, 720, 960, 960);
    Image2->setPixmap(standardPixmap(QStyle::SP_MessageBoxWarning, twips(960)));
    Image2->hide();
    connect(bAceptar, &TouchButton::activated, this, &QDialog::accept);
}

frmMsgBox::frmMsgBox()
    : Form(QStringLiteral("frmMsgBox"))
{
    styleBox(this);
    setSizeTwips(4080, 1920);
    setFixedSize(size());
    iIcono = new QLabel(this);
    iIcono->setObjectName(QStringLiteral("iIcono"));
    iIcono->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    placeTwips(iIcono, 360, 210, 645, 585);
    cMsg = new Label(QStringLiteral("cMsg"), this);
    placeTwips(cMsg, 1110, 330, 2835, 615);
    cMsg->setWordWrap(true);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QString(), this);
    placeTwips(bAceptar, 450, 1050, 1500, 765);
    bAceptar->setIcon(standardPixmap(QStyle::SP_DialogYesButton, 32));
    bAceptar->setStyleSheet(QStringLiteral("background: white;"));
    bAceptar->setDefault(true);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QString(), this);
    placeTwips(bCancelar, 2100, 1050, 1500, 765);
    bCancelar->setIcon(standardPixmap(QStyle::SP_DialogNoButton, 32));
    bCancelar->setStyleSheet(QStringLiteral("background: white;"));
    connect(bAceptar, &TouchButton::activated, this, [this] {
        RespuestaMensaje = -1;
        accept();
    });
    connect(bCancelar, &TouchButton::activated, this, [this] {
        RespuestaMensaje = 0;
        reject();
    });
}

// The picture is chosen on activation and not in the constructor, so `nIcono` must be set before
// the box is run. The sales screen's Timer2 is stopped here and is not started again by this box.
void frmMsgBox::onActivate()
{
    if (Forms::loaded<sales::fKUZ>())
        Forms::get<sales::fKUZ>()->Timer2->setEnabled(false);
    switch (nIcono) {
    case 16:
        m_picture = 1;
        break;
    case 32:
        m_picture = 2;
        break;
    case 64:
        m_picture = 4;
        break;
    // Any other number, 48 and 0 included, gets the warning picture.
    default:
        m_picture = 3;
        break;
    }
    static const QStyle::StandardPixmap pictures[]
        = { QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
              QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation };
    // `m_picture` counts from 1 and the array from 0: nIcono 32 gives 2, which picks pictures[1],
    // the question mark. The array order must therefore match the switch.
    iIcono->setPixmap(standardPixmap(pictures[m_picture - 1], 32));
}

void MuestraAviso(const QString &mensaje, const QString &titulo, const QString &icono)
{
    frmAviso box;
    box.cMsg->setCaption(mensaje);
    box.setWindowTitle(titulo);
    // The comparison is exact, case included. Any text other than "False", "Falso" or "Image2"
    // shows the notice with no picture.
    box.Image1->setVisible(icono == QLatin1String("False") || icono == QLatin1String("Falso"));
    box.Image2->setVisible(icono == QLatin1String("Image2"));
    box.centreOnScreen();
    Modal::run(box);
}

int PreguntaMensaje(const QString &mensaje, int nIcono, const QString &titulo)
{
    // Closing the box by its title bar runs neither button handler, so this zero makes it count as
    // cancelled and stops an earlier -1 from being returned.
    RespuestaMensaje = 0;
    frmMsgBox box;
    box.cMsg->setCaption(mensaje);
    box.setWindowTitle(titulo);
    box.nIcono = nIcono;
    box.centreOnScreen();
    Modal::run(box);
    return RespuestaMensaje;
}

} // namespace kuz::app
