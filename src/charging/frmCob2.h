#pragma once

#include "charging/CajonCobro.h"
#include "charging/ChequeoCierre.h"
#include "charging/DesgloseCobro.h"
#include "charging/PanelCajon.h"
#include "charging/cierre/CierreMesa.h"
#include "dialogs/DialogosNombre.h"
#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "terminal/RutasHotel.h"

#include <QAbstractSocket>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRadioButton>

#include <functional>
#include <memory>

class QProgressBar;

namespace kuz::platform {
class LectorTramas;
}

namespace kuz::charging {

class ConectorCashlogy;

// The sales screen's socket state as the charging window shows it.
QString TextoEstadoSocket(QAbstractSocket::SocketState estado, bool conError);

// "Pantalla de Cobro": the current table of the sales screen is charged here. The window
// shows the charge state `desglose` and its handlers only edit that state and call the charge
// functions; every text is derived from the state. The opener sets `contexto` (and the sales
// keypad it reads) and shows a new instance through Modal::run; every close discards it.
class frmCob2 : public platform::Form
{
    Q_OBJECT
public:
    frmCob2();

    // What is charged, and the sales screen's keypad (its number is the amount received or a
    // payment code; it is emptied at the first activation).
    ContextoVenta contexto;
    QPointer<QLineEdit> tecladoVentas;

    DesgloseCobro desglose;
    int nOpcion = 0; // code of the last payment button pressed

    // What the checks of the accept key read of the sales screen; the opener fills it.
    EntradaCierre entrada;
    // Run at every activation: the opener's screen reads its table's lines again and keeps its
    // barcode and shift timers still.
    std::function<void()> alActivar;
    // The close of a charge whose checks passed, set by the opener (the sales screen closes the
    // table); without it the accept key stops after the checks.
    std::function<void(frmCob2 &, const ValoresCierre &)> cierre;
    // Dialogs of other areas opened by name (frmCli, frmDto, frmHab): the area that builds one
    // installs its maker; without a maker the option says it is not available.
    using FabricaDialogo = dialogs::FabricaDialogo;
    static void registraDialogo(const QString &nombre, FabricaDialogo fabrica);
    // Where the sales screen's charge key last stood the window with two screens
    // (lKuz2Pantallas); every opening of the window goes there.
    static inline int nCobroLeft = 0;
    static inline int nCobroTop = 0;

    // The payment methods of the department as loaded: code, description, type.
    struct FormaPago
    {
        int codigo = 0;
        QString descripcion;
        int tipo = -1;
    };
    const std::vector<FormaPago> &formasPago() const { return m_formas; }

    // Index of the button whose caption begins with `codigo`; -1 when none carries it.
    int NumBotonPago(int codigo) const;
    // A press of payment button `i`, as a finger press does.
    void bPago_Click(int i);
    void CalculaCambio();
    void ActualizaDesglose();
    // The variant for a club discount of the whole food or drink share; no control calls it.
    void ActualizaDesgloseDto();

    // Rooms and invitations of the rows (the room box's change runs the guest lookup and the
    // credit check).
    void txtHab_Change(int i);
    void txtHab_Click(int i);
    void txtNom_Change(int i);
    void txtNom_Click(int i);
    void bConHab_Click();
    // A room key-card frame from the card reader MSComm1, and a line error it reported.
    void MSComm1_Trama(const QByteArray &trama);
    void MSComm1_Error(const QString &texto);
    platform::LectorTramas *MSComm1;
    // Tips and donation.
    void cTips_Click();
    void lTips_Click(int i);
    void cDonativo_Click();
    // The cash machine's status panel, its cancel and the timers of the close's waits; the
    // controls below are the panel's, by their names.
    PanelCajon *lEstadoCashDro;
    platform::Label *Label14;
    platform::Label *txtEstado;
    QProgressBar *ProgressBar1;
    platform::TouchButton *btnCancel;
    void btnCancel_Click();
    void TimeOut_Timer();
    void Timer1_Timer();
    bool lTiempoAgotado = false;
    // A fiscal wait of the close on the same panel: its title and state text, and the cancel
    // key while `cancela` is set. Meanwhile every other control of the window is off.
    void muestraEspera(
        const QString &titulo, const QString &estado, std::function<void()> cancela = {})
    {
        lEstadoCashDro->muestraEspera(titulo, estado, std::move(cancela));
    }
    void terminaEspera() { lEstadoCashDro->terminaEspera(); }
    bool enEspera() const { return lEstadoCashDro->enEspera(); }
    // The Cashlogy connector on the sales screen's socket, when the terminal drives one.
    QPointer<ConectorCashlogy> conectorCashlogy;
    // Fills the close's hooks of this window: the cash machine the terminal drives and the
    // subscriber card.
    void ponGanchosCobro(data::GanchosCierre &g);
    // What the close's steps had to tell, shown once the close has committed: the operator
    // reads it with no transaction open (a free menu granted).
    void muestraAvisosTrasCierre();
    // After a close refused: the total as the table's lines stand now (a line booked meanwhile),
    // the rows as typed.
    void releeTotal();
    void ponGanchosCajon(data::GanchosCierre &g);
    // The subscriber card and the gift cheque.
    void TarjAbonado_Click();
    void bAbonados_Click();
    void txtCodCheque_Click();
    void Command1_Click();
    // Discounts.
    void cDto_Click();
    void cPaxDto_Click();
    void cNinoDto_Click();
    void bClub_Click();
    void bClubDto_Click();
    void bDtoMP_Click();

    // Payment rows, i = 0..4.
    platform::ControlArray<platform::Label> lOrd;
    platform::ControlArray<platform::Label> lTipo;
    platform::ControlArray<platform::TextField> txtImp;
    platform::ControlArray<platform::TextField> txtHab;
    platform::ControlArray<platform::TextField> txtNom;
    platform::ControlArray<QRadioButton> lTips;

    QFrame *frPagos;
    platform::ControlArray<platform::TouchButton> bPago; // twelve

    // Summary.
    QFrame *frDesglose;
    platform::Label *lTotal;
    platform::Label *cBase;
    platform::Label *cDto;
    platform::Label *Label1; // "Dto. (%)"
    platform::Label *cTips;
    platform::Label *Label7; // "Tips"
    platform::Label *cDtoClub;
    platform::Label *cDtoPromo;
    platform::Label *lComida;
    platform::Label *lBebida;
    platform::Label *cDonativo;
    platform::Label *lDonativo; // its caption, "Tarj.Abonado" with subscriber cards
    platform::TextField *TarjAbonado;
    platform::TouchButton *bAbonados;
    platform::Label *lblRecibido;
    platform::Label *lblCambio;
    QCheckBox *Check1;
    platform::TouchButton *bConHab;
    platform::Label *txtZoom;
    platform::Label *cOrigen;
    platform::Label *cSegmento;
    QLabel *QrCode; // the fiscal QR of the ticket just closed
    void muestraQr(const QImage &qr);

    // Actions.
    QFrame *frAcciones;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bCajon; // "bCajón"
    platform::ToggleButton *bImpre2;
    platform::TouchButton *bClub;
    platform::TouchButton *bClubDto;
    platform::TouchButton *bDtoMP;
    QCheckBox *lTavon;
    platform::Label *LAdultos;
    platform::TextField *cPaxDto;
    platform::Label *LNinos; // "LNiños"
    platform::TextField *cNinoDto; // "cNiñoDto"

    // Voucher code.
    QFrame *frCheque;
    platform::FormTimer *Timer1; // the signing service's state, every 2 s
    platform::FormTimer *TimeOut; // the voucher's wait, 8 s
    platform::TextField *txtCodCheque;
    platform::TouchButton *Command1;

    // Closing is refused while a cash machine collects: the close waits for it.
    void reject() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool CargaFormasPago();
    void primeraActivacion();
    void muestra();
    void eligeFila(int i);
    void txtImp_Click(int i);
    void lblRecibido_Click();
    void Check1_Click();
    void bAceptar_Click();
    // The drawer key: opens the drawer by hand and logs the opening.
    void bCajon_Click();
    int tipoDe(const QString &codigo) const;
    // Runs a charge function; a failure is told and the rows stay as they were.
    void aplica(const std::function<Status()> &paso);
    // Opens a dialog of another area by name with `destino` as its target; false when it is not
    // available.
    bool abreDialogo(const QString &nombre, QWidget *destino,
        const std::function<void(platform::Form &)> &prepara = {});
    // A dialog writing into the current row's room and name boxes, read back into the row.
    void abreDialogoFila(const QString &nombre, QWidget *destino);
    int tipoFila(int i) const;
    // A new room text for row i; a change runs the room box's change handler.
    void fijaHabitacion(int i, const QString &habitacion);
    // False, after the notice and with the row's boxes emptied, when the credit is exceeded.
    bool compruebaCredito(int i, const QString &habitacion);
    void pintaFilaActual(int i);
    void detalleHabitacion(const QString &habitacion);
    bool tecladoTexto(QWidget *destino);
    void abreLectorTarjeta();
    Result<Importe> importeSocio();
    // The club discount on every line of the table, with the net rest in the first slot.
    Status grabaDtoClub(Importe dtoClub);
    // The keypad over `destino`; true when accepted.
    bool teclado(QWidget *destino, const QString &titulo);
    QVariant primeraLinea(const char *columna) const;
    bool MesaTieneHabitacion() const;
    // The window and every control stretched by (fx, fy); texts 11 points and bold, the total
    // and the keypad in the terminal's number size.
    void estira(double fx, double fy);

    std::unique_ptr<LineasMesa> m_lineas;
    // The hotel routes of this charge, which its payment keys divert and its close starts from;
    // the terminal's own are never changed by them.
    terminal::RutasHotelDelCierre m_rutasHotel;
    std::vector<FormaPago> m_formas;
    bool m_recibidoEntero = false; // carried from the sales keypad: shown in whole units
    bool m_cerrando = false;
    bool m_enPrimera = false;
    int m_anidados = 0; // keypads and dialogs open over the window
    void creaPanelCajon();
    static std::function<int(
        const QString &, const QString &, QMessageBox::Icon, QMessageBox::StandardButtons)>
    mensajeCajon();
    hotel::ConfigLectorTarjetas m_lectorTarjetas;
    QString m_donativoTecleado; // the donation as typed
    bool m_menuGratis = false; // the close granted the subscriber a free menu
};

// The tip suggested when tips show as a service charge, for the sales total `total`, the
// department's VAT figure `figura` and the discount percentage `dto`; whole units.
qint64 PropinaSugerida(double total, double figura, double dto);

// The charging dialog a window writes its result into: `frm` when it is one, else the one open
// on the screen; nullptr when no charge is in progress.
frmCob2 *CobroAbierto(QWidget *frm = nullptr);

} // namespace kuz::charging
