#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QColor>

namespace kuz::maintenance {

// The parameters dialog: editor of the configuration row and of the terminal parameters.
// For now it holds its department header, the offline-mode switch and its closing key; the
// editors grow on it.
class frmPara2 : public platform::Form
{
    Q_OBJECT
public:
    frmPara2();

    platform::Label *cCodDpto; // department of the header
    platform::Label *cDpto; // its name, "Todos" until one is chosen
    platform::Label *cCodDpto2; // second department ...
    platform::Label *cNomDpto2; // ... and its name
    platform::Label *cCodDpto1; // third department ...
    platform::Label *cNomDpto; // ... and its name
    platform::TouchButton *bAceptar;
    // The offline-mode switch: its key, the colour that tells the mode (no text) and the SQL
    // connection's box that the switch clears and may tick again.
    platform::TouchButton *Command24;
    platform::Label *lbActivadoModoOffline;
    QCheckBox *cActivoFrontSQL;

    static inline const QColor kAmarillo { 0xFF, 0xFF, 0x00 };
    static inline const QColor kRojo { 0xFF, 0x00, 0x00 };
    QColor colorIndicador() const;

    // Shows the default instance modally and unloads it when it closes.
    static void muestraModal();

protected:
    void onActivate() override;

private:
    void Command24_Click();
    // The indicator and the key's caption from the mode held in memory; the key names the rows
    // of other days left pending.
    void pintaModoOffline(int pendientes);
};

} // namespace kuz::maintenance
