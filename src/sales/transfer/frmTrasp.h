#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>

namespace kuz::sales {

class fKUZ;

// "Traspaso de mesa/cuenta": the sales screen's table (the origin, set by the table dialog)
// moved whole to a destination table and department chosen here, whose state shows while it is
// chosen. Each opening is a new instance.
class frmTrasp : public platform::Form
{
    Q_OBJECT
public:
    frmTrasp();

    QGroupBox *fOrigen; // "Mesa de Origen"
    platform::Label *cMesa;
    platform::Label *cCodDpto;
    platform::Label *cDepartamento;
    platform::Label *cEdo;
    QGroupBox *fDestino; // "Mesa de Destino"
    platform::Label *lCódigo; // "Mesa:"
    platform::TextField *cMesa2;
    platform::Label *lDpto; // "Departamento:"
    platform::Label *cCodDpto2;
    platform::Label *cDepartamento2;
    platform::Label *cEdo2;
    platform::TouchButton *bNum; // the destination table
    platform::TouchButton *bNum2; // the destination department
    QGroupBox *fAcciones; // "Acciones"
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // True when the waiter may not move tables to another department; the department is not
    // consulted.
    static bool TienePermisoCambioDpto(int departamento, int camarero);

    void eligeMesa();
    // Refused to a waiter barred from other departments, before the picker opens.
    void eligeDepartamento();
    void cCodDpto2_Change();
    void refrescaEstado();
    // The move; the dialog stays open on a refusal and closes once the lines are moved.
    void bAceptar_Click();

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    fKUZ *ventas() const;
};

} // namespace kuz::sales
