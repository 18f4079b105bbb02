#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QString>

namespace kuz::maintenance {

// "Invitación", from the main menu: the persons who may authorise an invitation in a list, the
// kind of invitation, a free text, and a magnetic card that types like a keyboard. Only a card
// writes anything: its person into the first payment row of the charge in progress, if any.
class frmInvi : public platform::Form
{
    Q_OBJECT
public:
    frmInvi();

    QGroupBox *Frame1; // "Autoriza"
    QGroupBox *Frame2; // "Tipo"
    QGroupBox *Frame3; // "Acciones"
    QComboBox *cmbAuto; // the person entries ("12-DIRECCION"), in the store's order
    platform::TouchButton *bPrueba;
    platform::TouchButton *bBono;
    platform::TouchButton *bInvi;
    platform::Label *cSel; // the kind of invitation chosen
    platform::ToggleButton *ctextoInvi; // pressed down: the free text on the touch keyboard
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TextField *Text1; // where the card's keys may land

    // Fills the list from the store the settings choose; false when the window must not open
    // (an empty store or a failed read, both told in a box).
    bool carga();

    // The index of the charging dialog's payment key that carries the payment method `codigo`,
    // -1 when none does or no charge is in progress.
    int NumBotonPago(int codigo) const;

    // One key typed in the window, as a card reader sends it (Enter as "\r").
    void tecla(QChar c);

    // The window over `frm`, when its list loads.
    static void muestraModal(platform::Form *frm);

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ctextoInvi_Click(bool abajo);
    void procesaTarjeta(const QString &teclas);

    QString m_tarjeta; // the keys of the card being read
    int m_intros = 0; // Enter keys since the last card
};

} // namespace kuz::maintenance
