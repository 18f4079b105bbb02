#pragma once

#include "dialogs/Bordes3D.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

namespace kuz::dialogs {

// The on-screen Spanish keyboard. The caller sets `frm` and `oControl` (a text field) and
// shows it through Modal::run; it edits a copy of the field's text and writes it back on OK.
// OK and Cancel only hide it: the shift state and a pending accent carry over to the next use.
class frmTeclado : public platform::Form
{
    Q_OBJECT
public:
    frmTeclado();

    QPlainTextEdit *cPanta; // the text area
    PictureBox *bBorrar;
    PictureBox *bAceptar;
    PictureBox *bCancelar;
    QLabel *ibBorrar;
    QLabel *ibAceptar;
    QLabel *ibCancelar;
    // Character keys 0-41 and 46-51, each holding its caption label lTecla.
    platform::ControlArray<platform::TouchButton> bTecla;
    platform::ControlArray<QLabel> lTecla;
    platform::ControlArray<platform::TouchButton> bShift;
    platform::TouchButton *bEspaciadora;
    platform::TouchButton *bIntro;
    platform::TouchButton *bRetroceso;
    platform::TouchButton *bArr;
    platform::TouchButton *bAba;
    platform::TouchButton *bIzq;
    platform::TouchButton *bDer;
    QLabel *bMayus; // the shift light

    // The stored caption of a key ("&&" stands for a single "&").
    QString caption(int index) const;
    bool shift() const { return m_shift; }
    QString pendingAccent() const { return m_accent; }

    // The text area's text, line breaks as CR LF, and the caret in that text.
    QString text() const;
    int caret() const;
    void setText(const QString &text, int caret);

    // The keys, as a finger press would act.
    void pressKey(int index);
    void pressShift();
    void pressSpace();
    void pressEnter();
    void pressBackspace();
    void pressLeft();
    void pressRight();
    void pressUp();
    void pressDown();
    void pressBorrar();
    void pressAceptar();
    void pressCancelar();

protected:
    void onActivate() override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    platform::TouchButton *makeKey(const QString &name, int left, int top, int width, int height);
    void setCaptions();
    void insert(const QString &s);
    void typeCharacter(int index);
    void boxDown(PictureBox *box, QLabel *icon, int left, int top);
    void boxUp(PictureBox *box, QLabel *icon, int left, int top);
    void aceptar();
    void focusArea();

    bool m_shift = false;
    QString m_accent;
};

} // namespace kuz::dialogs
