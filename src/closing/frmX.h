#pragma once

#include "closing/PeticionCierre.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

// The closing dialog: department, waiter, destination, the terminal or waiter restriction and
// the two cash amounts of the day; Accept runs the X or the Z of the request it builds.
namespace kuz::closing {

class frmX : public platform::Form
{
    Q_OBJECT
public:
    frmX();

    bool lZ = false; // set by the caller before it shows the dialog
    int nDptoActual = -1;

    QFrame *frmTraspaso;
    QLabel *Label4;
    QCheckBox *cImpPredeterminada;
    QFrame *Frame2;
    platform::TouchButton *Command2;
    platform::TextField *cImpCalaix;
    platform::TextField *cImpCaixa;
    platform::Label *Label7;
    platform::Label *Label1;
    QLabel *txtTarifa0_2;
    platform::TouchButton *Command1;
    platform::TextField *ImpSelec;
    QCheckBox *CierrexCamarero;
    platform::TouchButton *Command7;
    QCheckBox *cCodKuz;
    QProgressBar *ProgressBar1;
    QFrame *Frame1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bCamarero;
    platform::Label *cImp;
    platform::Label *Label5;
    platform::Label *Label3;
    platform::Label *cDpto;
    platform::Label *Label2;
    platform::Label *cCodDpto;
    QLabel *Image1;
    platform::Label *cCamarero;
    platform::Label *Label6;

    // The request of the dialog's choices; a failure with the notice of a bad choice.
    platform::Result<PeticionCierre> peticion() const;

    // The actions of the controls.
    void aceptar();
    void cancelar();
    void todosLosDptos();
    void eligeDpto();
    void eligeCamarero();
    void eligeImpresora();
    void panelLateral();
    void tecleaImporte(platform::TextField *caja);
    // A key of the window or of bCamarero: the waiter-card reader types its track.
    void teclaTarjeta(QChar c);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Fitted to the display with the sales screen (`lAjustarPantalla`): places, sizes, fonts
    // and pictures stretched by (fx, fy) from the design.
    void ajustaPantalla(double fx, double fy);
    double factorAncho() const { return m_fx; }
    double factorAlto() const { return m_fy; }

private:
    // The sales screen's design client area, in twips: the display's ratios to it.
    static constexpr int kAnchoVentas = 9540;
    static constexpr int kAltoVentas = 7125;
    double m_fx = 1;
    double m_fy = 1;
    void dptoTerminal();
    QString m_teclas;
    const QKeyEvent *m_vista = nullptr; // the key bCamarero read, if it comes on to the window
    bool m_enCurso = false;
};

// Opens the dialog modally for an X (false) or a Z (true): the menu's opener.
void abreCierre(bool z);

} // namespace kuz::closing
