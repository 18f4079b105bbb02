#pragma once

#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

namespace kuz::charging {

// Installs the room dialog under its name, for the windows that open it by name (the charging
// window's room payment, the sales screen's room key).
void registraHab();

// "Introduce Tarjeta Habitación": the room of a guest, typed by hand or by a card reader that
// types like a keyboard, checked against the hotel and shown with the guest and the booked
// board. Opened by the charging window, the room and the guest go into its first payment row.
// The opener sets `frm` (and, the charging window, `oControl`: the room box of the row being
// edited) and shows a new instance through Modal::run.
class frmHab : public platform::Form
{
    Q_OBJECT
public:
    frmHab();
    ~frmHab() override;

    platform::TextField *txtHabCli;
    QGroupBox *fVingcard; // the key-card encoder's frame
    platform::TouchButton *btnLeeTarjeta;
    QGroupBox *fCliente; // "Datos Cliente"
    platform::Label *nHab;
    platform::Label *txtNom;
    QPlainTextEdit *txtZoom;
    QGroupBox *fAcciones; // "Acciones"
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::Label *RESULTADO; // the keys of the Velmora reading; never shown
    platform::Label *ResuCodigo; // the room taken from them

    // The room the caller had in its row; after an accepted read under per-department card
    // settings, the room shown; after a card read on the encoder, the card's room. No caller
    // reads it back.
    QString aaa;

    // Fills the board box with the board booked for room `habitacion` (the department and the
    // reservation play no part in what is read).
    void MuestraPension(const QString &habitacion, int nCodDpto, int nReserva);

    void bAceptar_Click();
    void bCancelar_Click();
    // One read of the key card on the encoder: its room closes the dialog, kept in aaa; any
    // other answer is shown in the board box.
    void btnLeeTarjeta_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargaAjustes();
    void txtHabCli_Change();
    // A key reaching txtHabCli; true when it is swallowed.
    bool txtHabCli_KeyPress(QChar c);
    // The room of a completed read checked with the hotel.
    void ValidaHabitacion(const QString &habitacion);
    void trasLectura();
    void vaciaLectura();
    int departamento() const;

    hotel::LectorTecladoHabitacion m_lector;
};

} // namespace kuz::charging
