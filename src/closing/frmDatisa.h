#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QDateEdit>

namespace kuz::closing {

// "Exportar Ventas Datisa": the closed sales of a range of business dates written as the
// accounting package's files. Both pickers open on the business date; a run over dates already
// exported is asked for first, and the closing notice says where the files went.
class frmDatisa : public platform::Form
{
    Q_OBJECT
public:
    frmDatisa();

    platform::Label *Label1;
    QDateEdit *cFechaIni;
    platform::Label *Label2;
    QDateEdit *cFechaFin;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bAceptar_Click();
    void bCancelar_Click();

    static void muestraModal(QWidget *frm);
};

} // namespace kuz::closing
