#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace kuz::customers {

// "Introducción Datos Cliente": keeps the customers of Clientes and attaches one to the ticket
// or invoice being issued. The opener sets `frm` (and `oControl` where it takes the id) and
// shows it through Modal::run; what the accept does depends on the opener's name.
class frmCli : public platform::Form
{
    Q_OBJECT
public:
    frmCli();
    ~frmCli() override;

    // Name, address, postal code, town, tax number, country code, customer id.
    platform::ControlArray<platform::TextField> Text1;
    platform::ControlArray<QLabel> lblText1;
    QComboBox *cmbPaises;
    platform::TextField *nTarjeta;
    platform::RecordSet *Data1;
    platform::BoundGrid *DBGrid1;
    QGroupBox *fBusca;
    platform::TextField *cBuscaCli;
    platform::TouchButton *bBuscar;
    QGroupBox *fAcciones;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;
    platform::TouchButton *VerDatos;
    platform::TouchButton *bVerCreditos;
    QComboBox *Combo1;
    platform::FormTimer *Timer1;

    void ModoEdicion(bool edicion);
    bool modoEdicion() const { return m_edicion; }
    void LimpiaDatosCliente();
    // Stores the customer shown; `id` is the customer to update and receives the stored one's.
    // False, after its notice, when the country code is empty or the store failed.
    bool GrabaCliente(int &id, const QString &nombre, const QString &direccion,
        const QString &cPostal, const QString &poblacion, const QString &nif);

    void bAlta_Click();
    void bModificar_Click();
    void bCerrar_Click();
    void bAceptar2_Click();
    void bCancelar2_Click();
    void VerDatos_Click();
    void bBuscar_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Data1_MoveComplete();
    void cmbPaises_Change();
    void cBuscaCli_Change();
    void cargaPaises();
    void refresca();
    void teclado(QWidget *destino);

    bool m_edicion = false;
    // A change's guard against another terminal's save of the same customer.
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
};

// The customer dialog over `frm` (the main window), as its menu item opens it.
void abreClientes(QWidget *frm);

} // namespace kuz::customers
