#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

namespace kuz::app {

// The notice box.
class frmAviso : public platform::Form
{
    Q_OBJECT
public:
    frmAviso();
    platform::Label *cMsg;
    platform::TouchButton *bAceptar;
    QLabel *Image1; // notice picture
    QLabel *Image2; // warning picture
};

// The question box.
class frmMsgBox : public platform::Form
{
    Q_OBJECT
public:
    frmMsgBox();
    QLabel *iIcono;
    platform::Label *cMsg;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    int nIcono = 0;
    // The picture of the image list shown for nIcono (1 to 4).
    int pictureIndex() const { return m_picture; }

protected:
    void onActivate() override;

private:
    int m_picture = 0;
};

// Shows a notice; never interrupts the caller.
void MuestraAviso(const QString &mensaje, const QString &titulo, const QString &icono);
// Asks a yes/no question: -1 accepted, 0 cancelled or closed otherwise.
int PreguntaMensaje(const QString &mensaje, int nIcono, const QString &titulo);

} // namespace kuz::app
