#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace kuz::customers {

// What a new subscriber is registered with, as typed.
struct AltaAbonado
{
    QString idAbonado; // txtIdAbonado
    QString dni, nombre, apellidos, email, movil;
    QDate nacimiento;
    QString codOferta; // txtCodOferta
};

// The subscriber and its offer row in one transaction of `db` (which must have none open),
// expiring three months from today's clock. A text that is no whole number is refused before
// anything is written; an id already stored fails the insert, and nothing stays.
platform::Status GrabaAltaAbonado(platform::Db &db, const AltaAbonado &a);
// Name, surnames, telephone and birth date of subscriber `idAbonado` (a 32-bit number).
platform::Status GrabaEdicionAbonado(platform::Db &db, const QString &idAbonado,
    const QString &nombre, const QString &apellidos, const QString &movil, const QDate &nacimiento);
// The id a new subscriber is proposed: the highest stored plus one, 1 when none.
platform::Result<qint64> SiguienteIdAbonado(platform::Db &db);

// "Consulta de Abonados": the subscribers with their offer, balance and movements, where they
// are registered and corrected and, opened from the charging window, one is chosen for the
// charge and its balance offered. Opened through LlamadaModal (`frm`, and `oControl` from the
// charging window); the main window's opening shows bAceptar, any other bAceptar2.
class frmAbonados : public platform::Form
{
    Q_OBJECT
public:
    frmAbonados();

    // Top band.
    platform::TextField *txtAbonado;
    platform::TextField *txtActuales;
    platform::TextField *txtPuntos;
    platform::Label *lbNomCliente;

    // The list over the entry frame, the filters and the actions.
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    QGroupBox *frFiltros;
    platform::ControlArray<QRadioButton> ssFiltro;
    platform::TextField *cfiltro;
    QGroupBox *frAcciones;
    platform::ToggleButton *b_Alta;
    platform::ToggleButton *b_Editar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;

    // Movements of the current subscriber.
    platform::RecordSet *Data2;
    platform::BoundGrid *dxDBGrid3;

    // Entry frame.
    QFrame *frAlta;
    platform::TextField *txtIdAbonado;
    platform::TextField *txtNombre;
    platform::TextField *txtApellidos;
    platform::TextField *txtemail;
    QDateEdit *txtFechaNac;
    platform::TextField *txtmovil;
    platform::TextField *txtDni;
    platform::TextField *txtCodOferta;
    QComboBox *ComboOfertas;

    void txtAbonado_Change();
    void cfiltro_Change();
    void Data1_MoveComplete(int fila);
    void txtCodOferta_Change();
    void ComboOfertas_Click(int indice);
    void b_Alta_Click(bool pulsado);
    void b_Editar_Click(bool pulsado);
    void bAceptar_Click();
    void bAceptar2_Click();
    void bCancelar2_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list: every subscriber, one by number, or those whose filter column holds the text.
    void listaTodos();
    void listaNumero(qint64 id);
    void listaFiltro(int opcion, const QString &texto);
    platform::Status refresca();
    void PreparaNuevoAbonado();
    // The save of both accept keys in new or edit mode; false when it failed (told).
    bool guardaAlta();
    bool guardaEdicion();
    void teclado(platform::TextField *caja);
    void muestraError(const QString &error);
    // The correction's guard against another terminal's save of the same subscriber.
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
};

// Makes frmAbonados the charging window's subscriber dialog.
void registraAbonados();
// The dialog over `frm` (the main window's menu), modal; it only saves.
void AbreAbonados(QWidget *frm);

} // namespace kuz::customers
