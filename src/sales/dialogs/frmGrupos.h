#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QSqlRecord>

namespace kuz::sales {

// The kitchen order of the group last created here; 0 each time the dialog opens.
inline int nOrdenPlatoGrupo = 0;

// "Crear Grupo Menú": creates a group of the set menu `idCategoria`/`idProducto` or, with
// `lEditGrupo`, renames group nPaginaBotones. The caller sets the key, the flag and the tab's
// label as oControl; each opening is a new instance.
class frmGrupos : public platform::Form
{
    Q_OBJECT
public:
    frmGrupos();

    int idCategoria = 0;
    int idProducto = 0;
    bool lEditGrupo = false;

    platform::TextField *cDescripción; // "Nombre GRUPO:"
    platform::TouchButton *bTeclado;
    platform::TextField *txtMaxPlatos; // "Orden Platos en Cocina"
    QGroupBox *fAcciones;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bAceptar_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreTeclado();
    int grupo() const;
    // A rename: the group's row as the dialog read it, guarded against another terminal's save.
    QSqlRecord m_fila;
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
};

} // namespace kuz::sales
