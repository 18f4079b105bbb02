#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"
#include "sales/panel/GuardaOpciones.h"

#include <QWidget>

namespace kuz::sales {

// The list of saved templates of the kind cTipoPlantilla names, as the two template dialogs
// show it, with its two moving keys, over the page of the editor that opened the dialog.
class DialogoPlantillas : public platform::Form
{
    Q_OBJECT
public:
    platform::RecordSet *Data1; // Clave, Descripcion, Maestra
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    panel::TipoPlantilla tipo() const { return m_tipo; }
    panel::EditorPagina &editor() const { return m_editor; }

    // Up goes to the first template, down to the next one (staying on the last); nothing on an
    // empty list, a beep from before the first or past the last row.
    void bArribaM_Click();
    void bAbajoM_Click();

protected:
    DialogoPlantillas(const QString &nombre, panel::EditorPagina &editor);
    // The list read again; a read failure is shown and keeps the list as it was.
    bool llenaLista();

private:
    panel::EditorPagina &m_editor;
    panel::TipoPlantilla m_tipo;
};

// "Plantillas de Atributos": lays the chosen template onto the editor's page.
class frmAPla : public DialogoPlantillas
{
    Q_OBJECT
public:
    explicit frmAPla(panel::EditorPagina &editor);
    // Shows the dialog modally over the editor's window.
    static void abre(panel::EditorPagina &editor, QWidget *ventana);

    // Clears the page and loads the current template onto it; with an empty list the page
    // stays cleared. The dialog closes.
    void bAceptar_Click();
};

} // namespace kuz::sales
