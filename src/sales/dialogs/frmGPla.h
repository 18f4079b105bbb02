#pragma once

#include "sales/dialogs/frmAPla.h"

#include <QCheckBox>

namespace kuz::sales {

// "Guardar Plantilla": saves the editor's page as a template of the kind cTipoPlantilla names
// (replacing one of the same name when the user agrees), or deletes one.
class frmGPla : public DialogoPlantillas
{
    Q_OBJECT
public:
    explicit frmGPla(panel::EditorPagina &editor);
    // Shows the dialog modally over the editor's window.
    static void abre(panel::EditorPagina &editor, QWidget *ventana);

    platform::Label *lNombre;
    platform::TextField *cNombre;
    platform::TouchButton *bAlfa;
    QCheckBox *CheckMaestra;
    platform::TouchButton *bEliminar;

    // Saves and closes; a name in use asks first, and a refusal or a failure keeps it open.
    void bAceptar_Click();
    // Deletes the template named in cNombre after asking; the dialog stays open.
    void bEliminar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreTeclado();
    bool sustituir(const QString &nombre);
};

} // namespace kuz::sales
