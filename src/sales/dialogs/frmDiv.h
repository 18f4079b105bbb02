#pragma once

#include "charging/DivisionCuenta.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFrame>

namespace kuz::sales {

class fKUZ;

// The split of the sales screen's table: its bill into equal parts, each charged as a table of
// its own ("Cuenta"), or one line's units into several lines ("Apunte"). The choice of mode
// shows its panel and cannot be changed afterwards.
class frmDiv : public platform::Form
{
    Q_OBJECT
public:
    frmDiv();

    platform::TouchButton *bCuenta;
    platform::TouchButton *bLínea;
    platform::TouchButton *bSalir;

    QFrame *fCuenta; // the equal-split panel
    platform::Label *Label5;
    platform::Label *lTotal;
    platform::Label *Label3;
    platform::TextField *cCódigo;
    platform::TouchButton *bNum;
    platform::Label *Label1;
    platform::Label *lTotal2;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bImprimir;
    platform::TouchButton *bCancelar;

    QFrame *fDividirCargo; // the line-split panel
    platform::Label *Label4;
    platform::TextField *txtPartes;
    platform::TouchButton *bTeclado;
    platform::TouchButton *Command2;
    platform::TouchButton *Command1;

    void bCuenta_Click();
    void bLínea_Click();
    // The chosen mode's panel in the place of the choice keys.
    void muestraModo(QFrame *panel, QFrame *otro);
    // The split; the dialog stays open on a refusal and closes once the divided table is done.
    void bAceptar_Click();
    void bImprimir_Click();
    void Command2_Click();

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    fKUZ *ventas() const;
    // The split's values read from the sales screen, parts and article aside.
    charging::EntradaDivision entrada(const fKUZ &v) const;
    void teclado(platform::TextField *destino);
    void actualizaParte();
};

} // namespace kuz::sales
