#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SpinButton.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

class QMovie;
class QPaintDevice;

namespace kuz::app {

// The program's own logo, drawn (no artwork file): the word "KUZ" in a rounded badge.
QPixmap logoKuz(const QSize &tamano);

using platform::SpinButton;

// Shown modally while the sales screen is created: the version, the animation and the
// progress, then it closes itself. On a display of 16 bits per pixel or more it sets the
// shared background colour (nColorFondo, nColorTexto, nColorTerc) that the sales screen
// paints with.
class frmSplash : public platform::Form
{
    Q_OBJECT
public:
    frmSplash();

    QFrame *Frame1;
    QLabel *lblEmpresa;
    QLabel *lblProducto;
    QLabel *lblDescripcion;
    QLabel *lblLicencia;
    QLabel *lblCopyright;
    QLabel *lblVersion;
    QLabel *lblWarning; // the status line
    QLabel *imgLogo;
    QLabel *Image1;
    QLabel *MCIWnd1; // the animation, or the built-in logo when there is none
    SpinButton *sR;
    SpinButton *sG;
    SpinButton *sB;
    QLabel *lRojo;
    QLabel *lVerde;
    QLabel *lAzul;

    // Whether the animation file could be played (else the built-in logo shows).
    bool reproduceAnimacion() const { return m_pelicula != nullptr; }

    // Tests: the device whose colour depth the load looks at (nullptr: the window itself).
    static void setDispositivoPruebas(const QPaintDevice *dispositivo);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void cambiaComponente(int &componente, int paso);
    void pintaFondo(QWidget *w, const QColor &color);
    void cargaAnimacion();

    QMovie *m_pelicula = nullptr;
    bool m_activado = false;
};

// The start-up's splash: shown modally, it has the sales screen created and closes itself;
// then it is unloaded.
void MuestraSplash();

} // namespace kuz::app
