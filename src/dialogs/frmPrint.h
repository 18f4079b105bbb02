#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QListWidget>

namespace kuz::dialogs {

// "Impresoras del Sistema", the one printer picker: "<< Por Pantalla >>", "<< Excel >>" and every
// printer the terminal knows (its [Impresoras] names and the CUPS queues) as "name;port". A
// click on a printer makes it the run's current printer at once (kept after Cancel, the user's
// CUPS default untouched). Accept writes the selection (cImpresora, empty after bEliminar) into
// the caption of `oControl` and "Predeterminada" into the check box `oControl2` when given;
// Cancel writes nothing. The caller unloads it after it closes.
class frmPrint : public platform::Form
{
    Q_OBJECT
public:
    frmPrint();

    platform::ListBox *lstPrinters;
    platform::Label *cImpresora;
    platform::Label *cImpresoraPred;
    QCheckBox *EsPredeterminada;
    platform::TouchButton *bEdit;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void lstPrinters_Click(int fila);
    void EsPredeterminada_Click();
    void bEdit_Click();
    void aceptar();
    // The department whose printer profile bEdit opens: the department window's code when the
    // picker was opened from it (also through a dialog of its own), else the terminal's.
    int departamentoPerfil() const;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool m_llamadorLeido = false;
};

} // namespace kuz::dialogs
