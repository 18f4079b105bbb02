#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>
#include <QString>

namespace kuz::dialogs {

// The general numeric keypad: amounts, codes, covers and PINs for every window. The caller
// sets `frm`, `oControl`, `lPassword` and `lSel`, shows it through Modal::run, and receives
// the typed text in its control on OK.
class frmNum : public platform::Form
{
    Q_OBJECT
public:
    frmNum();

    static QString designedTitle();

    bool lPassword = false; // masked entry: the masked field is shown instead of the display
    bool lSel = false; // the display text is selected at activation; the first key replaces it

    QWidget *Panel1;
    platform::TextField *cPanta; // the display
    platform::TextField *cPantaPass; // the masked field, at the same place
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    // Keys 0-9 digits, 10 "C", 11 "-", 12 ",", 13 "B"; each holds its caption label lNum.
    platform::ControlArray<platform::TouchButton> bNum;
    platform::ControlArray<QLabel> lNum;
    platform::TouchButton *bNumIva; // the VAT key, holding the picture Image1
    QLabel *Image1;

    // What a key does once pressed (the lSel step included), as a finger press would.
    void pressKey(int index);
    // The VAT key.
    void pressIva();

protected:
    void onActivate() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void keyDown(int index);
    void keyUp(int index);
    void keyAction(int index);
    bool openKeyboard();
    void aceptar();
    void cancelar();
    void afterClose(bool discardAll);

    bool m_reemplaza = false; // the display holds the box's value, which the first key replaces
};

// Opens the keypad for `llamador` on `destino` with `pregunta` shown inside it, so that the
// waiter reads what is asked; the dialog's result.
int PreguntaNumero(
    QWidget *llamador, QWidget *destino, const QString &pregunta, bool clave = false);

// Asks a password on the keypad for `llamador`, typed into the hidden holder `destino`, and
// gives it ("" when cancelled); the holder is empty before and after, so the text stays nowhere.
QString PideClaveEn(platform::Form *llamador, platform::Label *destino,
    const QString &pregunta = QStringLiteral("Contraseña"));

} // namespace kuz::dialogs
