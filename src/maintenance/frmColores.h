#pragma once

#include "dialogs/PaletaColores.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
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

// "Configuración de Botones", the button-colour picker: the sample ("ESTO ES UNA PRUEBA") in
// "Muestra", the 16 swatches of "Paleta colores Estandar", and the "Paleta de colores" frame
// with the red, green and blue boxes and bars and 16 further fixed colours (boxes 16-31 of the
// numbering, that a family takes as its own red, green and blue); the frame shows while
// "Personalizado" is ticked and after a tap on the sample. The caller names itself in
// `cFormulario`; only the families window keeps a custom background, and only "frmCateg",
// "frmProd", "frmUnAt" and "frmPanel" get the sample back.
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
    // The swatch of box `numero` (0-31): pColor up to 15, pColorFijo after.
    platform::TouchButton *caja(int numero) const;

    QGroupBox *fMuestra;
    QFrame *bBoton; // the sample and its caption
    platform::Label *lBoton;
    QGroupBox *fPaleta; // "Paleta colores Estandar"
    platform::ControlArray<platform::TouchButton> pColor;
    QGroupBox *Fpaleta; // "Paleta de colores": hidden until asked for
    platform::TextField *RColor;
    platform::TextField *GColor;
    platform::TextField *BColor;
    QScrollBar *ScrollR;
    QScrollBar *ScrollG;
    QScrollBar *ScrollB;
    platform::ControlArray<platform::TouchButton> pColorFijo;
    QGroupBox *fOpciones;
    platform::ToggleButton *bFondo; // the swatches colour the background ...
    platform::ToggleButton *bTexto; // ... or the caption
    platform::Label *cMsg; // which of the two
    QCheckBox *CPerso;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

private:
    void Caja_Click(int numero);
    void CPerso_Click();
    void componenteCambiado();
    void bAceptar_Click();
    void eligeDestino();
    void habilita();
    void pinta();
    void ponComponentes(const QColor &color);
    void ponBarras(const QColor &color);

    dialogs::ColoresMuestra m_muestra;
    int m_fondoPaleta = 0; // the palette background to go back to when the tick is cleared
    bool m_cargando = false;
};

} // namespace kuz::maintenance
