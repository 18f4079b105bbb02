#pragma once

#include "documents/RelacionTickets.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>

namespace kuz::documents {

// "Relación Tickets KUZ": the ticket register's departments, business dates and destination,
// and the workbook's payment filter and options. "Aceptar" copies them into a selection and
// runs the register.
class frmFec : public platform::Form
{
    Q_OBJECT
public:
    frmFec();

    static void muestraModal(QWidget *padre = nullptr);

    platform::Label *Label1;
    QDateEdit *cFecIni;
    platform::Label *Label2;
    QDateEdit *cFecFin;
    platform::Label *lDpto;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    platform::Label *Label4;
    platform::Label *cCodDpto2;
    platform::Label *cDpto2;
    platform::TouchButton *bDpto2;
    QComboBox *lPagos;
    QCheckBox *cEfecTarj;
    QCheckBox *cSumaTips;
    QComboBox *lMoneda;
    platform::Label *Label5;
    platform::Label *cImp;
    QCheckBox *cImpPredeterminada;
    platform::TouchButton *Command7;
    QCheckBox *VPant;
    platform::TouchButton *ListOK;
    platform::TouchButton *bSalir;
    QProgressBar *ProgressBar1;

    // The controls as they are now.
    stats::SeleccionEstadistica seleccion() const;
    OpcionesRegistro opciones() const;

    void bDpto_Click();
    void bDpto2_Click();
    void cCodDpto_Click();
    void Command7_Click();
    void VPant_Click();
    void ListOK_Click();

protected:
    void onLoad() override;

private:
    void eligeDepartamento(platform::Label *codigo);
};

} // namespace kuz::documents
