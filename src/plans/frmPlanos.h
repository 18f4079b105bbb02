#pragma once

#include "platform/core/Result.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QString>

namespace kuz::platform {
class Db;
}

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::plans {

// One plan (room) of a department as the maintenance window stores it.
struct FichaPlano
{
    int departamento = 0;
    int sala = 0;
    QString descripcion;
    QString caracterMesa;
};

// The department's plans, in room order, as the window's list shows them.
QString consultaPlanos();

// Creates the plan; a room code the department already has fails with the database's
// constraint error (Db::lastError() tells which).
platform::Status AltaPlano(platform::Db &db, const FichaPlano &ficha);
// Changes the name and prefix of the department's plan with that room code; no such plan
// changes nothing.
platform::Status ModificaPlano(platform::Db &db, const FichaPlano &ficha);

// The plans of a department: room code, name and table-code prefix. The drawn tables are the
// designer's; no plan is ever deleted here.
class frmPlanos : public platform::Form
{
    Q_OBJECT
public:
    frmPlanos();

    // Modal over `llamador`, unloaded when it closes.
    static void muestraModal(platform::Form *llamador);
    // Without waiting, so that it may outlive the window that opened it.
    static frmPlanos *muestraSinEsperar(platform::Form *llamador);

    platform::Label *lDpto;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    platform::RecordSet *Data1;
    platform::BoundGrid *DBGrid1;
    platform::Label *cModo;
    platform::TextField *cCodSala;
    platform::TextField *cDescripcion;
    platform::TextField *cCaracterMesa;
    platform::TouchButton *bNum;
    platform::TouchButton *bAlfa;
    platform::TouchButton *bNum2;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    bool alta() const { return m_alta; }
    bool modificacion() const { return m_modificacion; }

    // The keys, as a press runs them.
    void bAlta_Click();
    void bModificar_Click();
    void bEliminar_Click();
    void bDpto_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bCerrar_Click();

protected:
    void onLoad() override;

private:
    void PonModo(bool editando);
    void LimpiaCampos();
    void cargaLista();
    void muestraFila();
    void ponCampos();

    maintenance::VentanaMantenimiento *m_ficha = nullptr;
    bool m_alta = false;
    bool m_modificacion = false;
};

} // namespace kuz::plans
