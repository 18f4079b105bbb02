#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <functional>

namespace kuz::customers {

// "Pase la Tarjeta Cliente...": a loyalty card typed by its reader into `txtHabCli` names a
// customer and a discount; the discount goes into the charging dialog's discount and the
// customer onto the ticket. The opener sets `frm` and `oControl1` (its discount field, which
// this dialog does not write) and shows it through Modal::run.
class frmDto : public platform::Form
{
    Q_OBJECT
public:
    frmDto();
    ~frmDto() override;

    platform::TextField *txtHabCli;
    QGroupBox *fCliente; // "Datos Cliente"
    platform::Label *txtId;
    platform::Label *txtNom;
    platform::Label *tipoDto;
    QGroupBox *FrameDto;
    platform::TextField *cDto;
    platform::Label *Label1; // "Dto. (%)"
    platform::TouchButton *bNum;
    QGroupBox *fOpciones; // "Opciones Descuentos"
    QComboBox *cmbAuto;
    QGroupBox *fAcciones;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // Asks the sales screen to print the customer on its next ticket; set by whoever installs
    // the dialog.
    std::function<void()> marcaDatosCliente;

    // The reader's frame settings as read at the opening.
    QString chrInicioCadena() const { return m_inicio; }
    QString chrFinCadena() const { return m_fin; }
    int longHab() const { return m_largo; }

    // Looks card `numero` up and publishes its customer and discount.
    void LeeTarjetaFidelizacion(const QString &numero);
    void bAceptar_Click();
    void bCancelar_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leeAjustesLector();
    void tecla(const QString &texto, int codigo);
    void teclado();

    QString m_inicio;
    QString m_fin;
    int m_largo = 0;
    QString m_trama;
};

} // namespace kuz::customers
