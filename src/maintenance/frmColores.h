#pragma once

#include "dialogs/PaletaColores.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QScrollBar>

namespace kuz::maintenance {

// What a window that opens the colour picker gives it: the sample it opens with, and the place
// the chosen sample goes back to on accept (never on cancel).
class LlamadorColores
{
public:
    virtual ~LlamadorColores() = default;
    virtual dialogs::ColoresMuestra muestraActual() const = 0;
    virtual void tomaMuestra(const dialogs::ColoresMuestra &muestra) = 0;
};

// The button-colour picker: 32 boxes (0-15 the button palette, 16-31 further fixed colours
// that a family takes as its own red, green and blue), a custom colour with its three boxes
// and sliders, and the sample. The caller names itself in `cFormulario`; only the families
// window keeps a custom background, and only "frmCateg", "frmProd", "frmUnAt" and "frmPanel"
// get the sample back.
class frmColores : public platform::Form
{
    Q_OBJECT
public:
    frmColores();

    static constexpr int kCajas = 32;
    // The colour of box `numero`: the palette up to 15, the fixed extra colours after.
    static QColor colorCaja(int numero);

    // Shows the picker modally for `formulario` over `llamador`; true when it was accepted.
    static bool elige(const QString &formulario, LlamadorColores &llamador);

    QString cFormulario;
    LlamadorColores *llamador = nullptr;

    // Sets the sample, the tick and the custom boxes from `colores`.
    void presenta(const dialogs::ColoresMuestra &colores);
    const dialogs::ColoresMuestra &muestra() const { return m_muestra; }
    bool admitePersonalizado() const { return cFormulario == QLatin1String("frmCateg"); }

    platform::ControlArray<platform::TouchButton> Caja;
    QRadioButton *oFondo; // the boxes colour the background ...
    QRadioButton *oTexto; // ... or the caption
    QFrame *bBoton; // the sample and its caption
    platform::Label *lBoton;
    QCheckBox *CPerso;
    platform::TextField *RColor;
    platform::TextField *GColor;
    platform::TextField *BColor;
    QScrollBar *ScrollR;
    QScrollBar *ScrollG;
    QScrollBar *ScrollB;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

private:
    void Caja_Click(int numero);
    void CPerso_Click();
    void componenteCambiado();
    void bAceptar_Click();
    void habilita();
    void pinta();
    void ponComponentes(const QColor &color);
    void ponBarras(const QColor &color);

    dialogs::ColoresMuestra m_muestra;
    int m_fondoPaleta = 0; // the palette background to go back to when the tick is cleared
    bool m_cargando = false;
};

} // namespace kuz::maintenance
