#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

class fKUZ;

// The sales screen's current table: its code, state and department, and the move of the whole
// table to another one. Opened by the sales screen with frm set to it; each opening is a new
// instance.
class frmMesa : public platform::Form
{
    Q_OBJECT
public:
    frmMesa();

    platform::Label *cMesa;
    platform::Label *cEdo;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bTraspaso;
    platform::TouchButton *bSalir;

    // Opens the table transfer dialog on this table and closes behind it, whatever the outcome.
    void bTraspaso_Click();

protected:
    void onActivate() override;

private:
    fKUZ *ventas() const;
};

} // namespace kuz::sales
