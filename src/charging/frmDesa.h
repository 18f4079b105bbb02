#pragma once

#include "charging/ControlSalas.h"
#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>

#include <array>
#include <functional>
#include <optional>

namespace kuz::platform {
class LectorTramas;
}

namespace kuz::charging {

// What the room board lookup tells of an occupied room.
struct PensionSala
{
    QString nombre;
    QString reserva; // empty: the room may not be charged
    QString servicios; // the board concept, several joined by ", "
    QString tipoHabitacion;
    int pax = 0; // persons with the board
};

// Tests: a stand-in for the hotel's room board lookup, given the room as typed and the shift's
// board concepts; none found clears the room's labels. Empty: the hotel's lookup
// (hotel::ConsultaPensionHabitacion), the default.
using ConsultaPensionSala = std::function<std::optional<PensionSala>(
    const QString &habitacion, const std::array<QString, 10> &conceptosTurno)>;
void PonConsultaPensionHabitacion(ConsultaPensionSala consulta);

// "Control de Salas": the dining room's board-service register. The opener gives its department,
// the department's name and its shift before showing it; the window stays open for one room
// after another until closed.
class frmDesa : public platform::Form
{
    Q_OBJECT
public:
    frmDesa();

    // The opener's department code, name and shift.
    QString codDptoInicial, dptoInicial, turnoInicial;

    // Department and shift.
    platform::Label *cModo;
    platform::TouchButton *bDpto;
    platform::Label *cDpto;
    platform::Label *cCodDpto;
    platform::Label *Label12;
    platform::Label *txtTurno;
    platform::Label *Label13;
    platform::Label *txtConcepto;

    // "Datos Habitación ".
    QGroupBox *frHabitacion;
    platform::Label *Label4;
    platform::TextField *cHabitación;
    platform::TouchButton *bConHab;
    platform::TouchButton *bNum2;
    platform::Label *cNombre;
    platform::Label *cReserva;
    platform::Label *cServicios;
    platform::Label *cTipoHab;

    // "Desayunos".
    QGroupBox *frDesayunos;
    platform::Label *cPAX;
    platform::Label *txtServidos;
    platform::Label *txtPendientes;
    platform::Label *TotalServidosHab;
    platform::Label *TotalServiciosPension;

    // "Acciones".
    QGroupBox *frAcciones;
    platform::TextField *cDesayunos;
    platform::TouchButton *btnCargar;
    platform::TouchButton *bSigno;
    platform::Label *txtExtras;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // "  Total Turno" and "Detalle Contratados ".
    QGroupBox *frTotalTurno;
    platform::Label *txtTotalServicios;
    platform::Label *txtTotalServidos;
    platform::Label *txtTotalPendientes;
    platform::Label *txtNoContratados;
    QGroupBox *frDetalle;
    platform::ControlArray<platform::Label> lContratado;
    platform::ControlArray<platform::Label> TotalContratado;

    platform::StatusBar *StatusBar1;

    // The room card reader on the serial port, and the frame it is decoding.
    platform::TextField *txtZoom;
    platform::LectorTramas *MSComm1;

    std::array<QString, 10> aConceptosTurno;
    std::array<int, 10> aServiciosTurno {};

    // Today's contracted services of the hotel's planning; the date is not read.
    void GrabaTotalesPensiones(const QString &fecha = {});
    // One notification of the serial reader (platform::EventoPuerto) with what was read.
    void MSComm1_OnComm(int evento, const QByteArray &trama = {});

    void bAceptar_Click();
    void bSigno_Click();
    // Empties the room's fields and gives the room field the focus; emptying the room field
    // runs the room entry again.
    void LimpiaDatosHabitacion();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cambiaDepartamento();
    void cambiaTurno();
    void cambiaHabitacion();
    void conceptosTurno();
    void conceptoDelTurno(bool conContratados);
    void actualizaTotalesTurno();
    void creaLectorSerie();
    void abreLectorSerie();
    EstadoSala estado() const;
    void muestra(const EstadoSala &s);
    void abreTeclado(const char *nombre, QWidget *destino);

    int m_contratadosDesayunos = 0, m_contratadosAlmuerzos = 0, m_contratadosCenas = 0;
    bool m_abriendo = false;
    // A card reader that types into the room field.
    hotel::LectorTecladoHabitacion m_lector { hotel::LecturaTeclado::Codificada, {} };
    // The serial reader's settings; its room length is the one the typing reader cuts too.
    hotel::ConfigLectorTarjetas m_tarjetas;
};

} // namespace kuz::charging
