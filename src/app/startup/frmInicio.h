#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QImage>

namespace kuz::app {

// The start-up login of a back-office user: a borderless window shaped by its picture. A
// right name and password open the main window and set lAdministrador; Cancel ends the
// program.
class frmInicio : public platform::Form
{
    Q_OBJECT
public:
    frmInicio();

    platform::Label *Label1;
    platform::TextField *txtUserName;
    platform::Label *Label2;
    platform::TextField *txtPassword;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The background picture; white is left out of the window.
    const QImage &fondo() const { return m_fondo; }

public slots:
    // Escape and the window manager's close do nothing: the way out is Cancel.
    void reject() override { }

protected:
    void onLoad() override;
    void onActivate() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void compruebaAcceso();
    void cancela();

    QImage m_fondo;
};

} // namespace kuz::app
