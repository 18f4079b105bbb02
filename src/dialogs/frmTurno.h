#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

namespace kuz::dialogs {

// The three shifts, as the shift labels show them.
inline const QString kManana = QStringLiteral("Mañana");
inline const QString kTarde = QStringLiteral("Tarde");
inline const QString kNoche = QStringLiteral("Noche");

// The shift picker: "Mañana", "Tarde" or "Noche" into the sales screen's `cTurno`, or into
// `frmDesa`'s `txtTurno`. Accepting or cancelling only hides it; a later opening shows the
// buttons as they were left.
class frmTurno : public platform::Form
{
    Q_OBJECT
public:
    frmTurno();

    platform::ToggleButton *bMañana;
    platform::ToggleButton *bTarde;
    platform::ToggleButton *bNoche;
    QLabel *lMañana;
    QLabel *lTarde;
    QLabel *lNoche;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void aceptar();
    void cancelar();
    // A finger on a shift button: pressed, it accepts at once; released, nothing more.
    void pulsa(platform::ToggleButton *boton);

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kuz::dialogs
