#pragma once

#include "data/personal/FichaPersonal.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmCPass.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>

namespace kuz::maintenance {

// "Personal": the staff who work at the terminals, with their password, rights, cost per hour
// and departments, browsed, created, changed and deleted. Passwords are never shown: a member
// with one shows "****" and keeps it until the change dialog sets another.
class frmPerso : public platform::Form
{
    Q_OBJECT
public:
    frmPerso();

    static void muestraModal(platform::Form *llamador);

    platform::Label *cCodDpto; // the window's department, hidden
    platform::Label *cDpto;

    // The list panel.
    QFrame *cGrid;
    platform::RecordSet *Data1;
    platform::BoundGrid *DBGrid1;
    platform::TouchButton *bArribaM, *bAbajoM, *bAlta, *bEliminar, *bModificar, *bCerrar;

    QTabWidget *SSTab1;
    // "Datos Usuario"
    QFrame *cFicha;
    platform::Label *cModo;
    platform::Label *lCod, *lNombre, *lPass;
    platform::TextField *cCódigo, *cDescripción, *cPass;
    platform::TouchButton *bNum, *bAlfa, *bPassword;
    QGroupBox *fListDptos;
    QTreeWidget *ListDptos;
    platform::TouchButton *bAceptar, *bCancelar;
    // "Configuración"
    QGroupBox *fPermisos;
    std::array<QCheckBox *, data::kDerechosPersonal> derechos {};
    QCheckBox *cAdmin;
    QGroupBox *Frame2;
    platform::Label *lCoste;
    platform::TextField *cCosteHora;
    platform::TouchButton *bNumCoste;
    platform::Label *Label2, *Label4;
    platform::TextField *txtCodigosTarjeta;

    VentanaMantenimiento &ficha() { return *m_ficha; }
    // The password as the window keeps it until the next save.
    const ClaveEnEdicion &clave() const { return m_clave; }

    void LimpiaFicha();
    void MuestraPersonal();
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();
    void bCerrar_Click();
    void bPassword_Click();
    void txtCodigosTarjeta_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construyeLista();
    void construyeDatos(QWidget *pagina);
    void construyeConfiguracion(QWidget *pagina);
    void cargaDepartamentos();
    void EstableceModo(bool edita);
    void relee();
    int departamento() const;

    VentanaMantenimiento *m_ficha = nullptr;
    ClaveEnEdicion m_clave;
};

} // namespace kuz::maintenance
