#pragma once

#include "customers/frmDescuentos.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QGroupBox>

namespace kuz::sales {

class fKUZ;

// "Detalles de la Mesa ": the header of the sales screen's current table (covers, waiter, room
// and guest, the table discount and a club discount, whether the customer's data is printed),
// written into every open line of the table on accept; also the move of the whole table to
// another one. Opened by the sales screen with frm set to it; each opening is a new instance.
// The discount dialog writes TipoDtoPersonal, TipoCodSegmento, lComida, lBebida and the
// visibility of bClub and bDtoMP through customers::MiembrosDescuentoMesa.
class frmMesa : public platform::Form, public customers::MiembrosDescuentoMesa
{
    Q_OBJECT
public:
    frmMesa();

    platform::Label *cMesa;
    platform::Label *cCodDpto;
    platform::Label *cDepartamento;
    platform::Label *cEdo;
    platform::Label *lCódigo; // "Comensales:"
    platform::TextField *cComensales;
    platform::TouchButton *bNum;
    platform::TextField *cCamarero;
    platform::TouchButton *bCamarero;
    platform::Label *Label4; // "Habitación:"
    platform::TextField *cHabitación;
    platform::TouchButton *bNum2;
    platform::Label *cNombre; // the guest lookup's answer for the room
    platform::TextField *cNDto; // "Dto. (%)"
    platform::TouchButton *bNum3;
    QCheckBox *Check1; // "Imprimir Datos Cliente"
    platform::Label *cDtoClub; // hidden: the club discount amount
    QGroupBox *fAcciones; // "Acciones"
    platform::TouchButton *bTraspaso;
    // bClub "Dto Socio" and bDtoMP "Dto Pension" (no action of its own) are the members the
    // discount dialog sees; both TouchButtons, hidden on opening.
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The table's food and drink bases for a club discount, from its lines read afresh, the
    // department's VAT and the discount in cNDto.
    platform::Result<platform::Importe> BaseComidaMesa();
    platform::Result<platform::Importe> BaseBebidaMesa();

    void bNum_Click(); // covers on the keypad
    void bNum2_Click(); // room on the keyboard
    void bCamarero_Click();
    // The discount choice: bNum3 and a touch on cNDto.
    void bNum3_Click();
    void cNDto_Click();
    // The club amount from lComida and lBebida over the bases.
    void bClub_Click();
    void Check1_Click();
    // Opens the table transfer dialog on this table and closes behind it, whatever the outcome.
    void bTraspaso_Click();
    // Writes the dialog's values into every line of the table and closes; a value that cannot
    // be written, or a failed save, is told and the dialog stays open.
    void bAceptar_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    fKUZ *ventas() const;
    int departamento() const;
    QString mesa() const;
    void cHabitacion_Change();
    void eligeDescuento();
    platform::Result<platform::Importe> baseMesa(bool comida);
};

} // namespace kuz::sales
