#pragma once

// The windows' callers show notices through the door too.
#include "common/Avisos.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>
#include <QRect>

class QScrollArea;

namespace kuz::dialogs {

// The notice box. It grows to its message: word-wrapped up to 60 % of the screen's width,
// then taller; a message taller than the screen scrolls.
class frmAviso : public platform::Form
{
    Q_OBJECT
public:
    frmAviso();
    // The box behind MuestraAviso: shows the notice modally.
    static void muestra(const QString &mensaje, const QString &titulo, const QString &icono);

    platform::Label *cMsg;
    platform::TouchButton *bAceptar;
    QLabel *Image1; // notice picture
    QLabel *Image2; // warning picture

    // Sizes the box to its message and pictures on a screen of this size (the primary
    // screen's when empty). Call it after the caption and pictures are set.
    void ajustaAlTexto(const QRect &pantalla = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QScrollArea *m_texto;
};

// The question box, sized to its message as the notice box is.
class frmMsgBox : public platform::Form
{
    Q_OBJECT
public:
    frmMsgBox();
    // The box behind PreguntaMensaje: -1 accepted, 0 cancelled or closed otherwise.
    static int pregunta(const QString &mensaje, int nIcono, const QString &titulo);

    QLabel *iIcono;
    platform::Label *cMsg;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    int nIcono = 0;
    // The picture of the image list shown for nIcono (1 to 4).
    int pictureIndex() const { return m_picture; }

    void ajustaAlTexto(const QRect &pantalla = {});

protected:
    void onActivate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QScrollArea *m_texto;
    int m_picture = 0;
};

// Puts the notice and question boxes behind the door (the terminal's links).
void instalaVentanasAviso();

} // namespace kuz::dialogs
