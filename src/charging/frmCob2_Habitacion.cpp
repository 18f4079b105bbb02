// Rooms, invitations, tips and donation of the charging window's payment rows.
#include "charging/frmCob2.h"

#include "common/Numeros.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "dialogs/Avisos.h"
#include "dialogs/ErrorPuertoSerie.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmTeclado.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/TramaTarjetaHabitacion.h"
#include "platform/forms/Modal.h"
#include "platform/serial/LectorTramas.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::charging {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// True for the text "1" alone, spaces around it aside; an empty parameter is false.
bool esUno(const QString &p)
{
    return p.trimmed() == QLatin1String("1");
}

bool numerico(const QString &t)
{
    // The whole text must be an integer that fits 64 bits: "204" passes, "20A" and an empty text
    // do not. txtHab_Change uses it to tell a room from a folio.
    bool ok = false;
    t.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

int frmCob2::tipoFila(int i) const
{
    // The index is not checked: callers pass a row between 0 and kFilasCobro - 1.
    return tipoDe(desglose.filas[size_t(i)].codigo);
}

void frmCob2::fijaHabitacion(int i, const QString &habitacion)
{
    FilaCobro &f = desglose.filas[size_t(i)];
    // The same room again causes no hotel query and no repaint, so a caller that needs the window
    // painted must do it itself.
    if (f.habitacion == habitacion)
        return;
    // Stored before the change handler runs, because txtHab_Change reads the room from the row and
    // not from the box.
    f.habitacion = habitacion;
    txtHab_Change(i);
}

void frmCob2::txtHab_Change(int i)
{
    const int dpto = contexto.departamento;
    FilaCobro &f = desglose.filas[size_t(i)];
    // A failed query writes the no-connection text as the name, so the previous guest's name does
    // not stay beside a new room.
    auto consulta = [&](const Result<QString> &r) {
        f.nombre = r.ok() ? *r : hotel::kSinConexionFrontOffice;
    };
    // Where a branch further down also queries, its answer replaces this one.
    if (terminal::activo(terminal::Param.lTarjetaHab))
        consulta(hotel::ConsultaHabitacion(f.habitacion, dpto));
    if (contexto.servicioHestrava) {
        // With tips pending, the second row follows the room of the first. If the first row is an
        // invitation, the second also loses its payment method. Changes in other rows copy
        // nothing.
        if (i == 0 && desglose.tips > Importe()) {
            desglose.filas[1].habitacion = f.habitacion;
            if (tipoFila(0) == data::Invitacion) {
                desglose.filas[1].codigo.clear();
                desglose.filas[1].descripcion.clear();
            }
        }
        muestra();
        return;
    }
    const int t = tipoFila(i);
    if (t != data::Invitacion && terminal::Param.lActivadaConexionPMSCloud != 0) {
        // An empty room is not looked up. This also ends the round that compruebaCredito starts
        // when it empties the room and so comes back into this method.
        if (f.habitacion.isEmpty()) {
            muestra();
            return;
        }
        // A text of digits is sought as a room and anything else as a folio: "204" is a room,
        // "F204" a folio.
        consulta(numerico(f.habitacion) ? hotel::ConsultaHabitacionPMSCloud(f.habitacion, dpto)
                                        : hotel::ConsultaFolioPMSCloud(f.habitacion, dpto));
        if (terminal::activo(terminal::Param.lLimiteCredito) && !f.habitacion.isEmpty())
            compruebaCredito(i, f.habitacion);
    } else if (t != data::Invitacion) {
        consulta(hotel::ConsultaHabitacion(f.habitacion, dpto));
    }
    muestra();
}

bool frmCob2::compruebaCredito(int i, const QString &habitacion)
{
    const auto cabe
        = hotel::CompruebaCreditoHabitacion(habitacion, contexto.departamento, desglose.total);
    // Only a definite yes passes; a check that could not be made is treated like an exceeded
    // limit.
    if (cabe.ok() && *cabe)
        return true;
    Modal::msgBox(QStringLiteral("Limite de Credito Excedido !!! Elija otra Forma de Pago"),
        QStringLiteral("Credito Habitación"), QMessageBox::Information);
    FilaCobro &f = desglose.filas[size_t(i)];
    // The name is cleared here because the cloud branch of txtHab_Change returns on an empty room
    // without touching it.
    f.nombre.clear();
    fijaHabitacion(i, QString());
    return false;
}

void frmCob2::pintaFilaActual(int i)
{
    // The row is made current before the repaint, and the focus moves to its amount box once that
    // is done.
    desglose.actual = i;
    muestra();
    txtImp(i)->setFocus();
}

void frmCob2::detalleHabitacion(const QString &habitacion)
{
    const auto detalle = hotel::MuestraDetalleHabitacion(habitacion, contexto.departamento);
    // A failed query leaves the detail box with the text it had.
    if (detalle.ok())
        txtZoom->setCaption(*detalle);
}

void frmCob2::txtHab_Click(int i)
{
    FilaCobro &f = desglose.filas[size_t(i)];
    if (!f.tieneMetodo())
        return;
    switch (tipoFila(i)) {
    case data::Habitacion: {
        pintaFilaActual(i);
        dialogs::frmNumNew num;
        num.frm = this;
        // The keypad works on the room box. The row takes the text only when it is accepted,
        // through fijaHabitacion, which also runs the lookup.
        num.oControl = txtHab(i);
        ++m_anidados;
        const bool ok = Modal::run(num) == QDialog::Accepted;
        --m_anidados;
        if (ok)
            fijaHabitacion(i, txtHab(i)->text().trimmed());
        // Runs after a cancelled keypad too. f refers to the row itself, so it carries the room as
        // fijaHabitacion left it, possibly emptied by the credit check.
        if (terminal::Param.lActivaconexionLobhabitBBDD != 1
            && terminal::Param.lActivadaConexionPMSCloud != 1)
            detalleHabitacion(f.habitacion);
        return;
    }
    case data::Invitacion:
        // Without tips, the marks of the second row onwards are dropped; the first row's mark is
        // not touched here.
        if (desglose.tips.isZero())
            for (int k = 1; k < kFilasCobro; ++k)
                desglose.filas[size_t(k)].tips = false;
        muestra();
        abreDialogoFila(QStringLiteral("frmInvi2"), txtHab(desglose.actual));
        return;
    default:
        return;
    }
}

void frmCob2::abreDialogoFila(const QString &nombre, QWidget *destino)
{
    // Remembered before the dialog opens, so the answer goes to the row that asked even if the
    // current row changes meanwhile.
    const int r = desglose.actual;
    if (abreDialogo(nombre, destino)) {
        // Room and name are copied straight into the row, without fijaHabitacion, so no hotel
        // query follows.
        desglose.filas[size_t(r)].habitacion = txtHab(r)->text();
        desglose.filas[size_t(r)].nombre = txtNom(r)->text();
    }
    muestra();
}

void frmCob2::txtNom_Change(int i)
{
    // The same rule as for the room in txtHab_Change: with tips pending, the second row carries
    // the first row's name.
    if (contexto.servicioHestrava && i == 0 && desglose.tips > Importe()) {
        desglose.filas[1].nombre = desglose.filas[0].nombre;
        muestra();
    }
}

// Tells only whether the keyboard was accepted; copying the text into the charge state is left to
// the caller.
bool frmCob2::tecladoTexto(QWidget *destino)
{
    dialogs::frmTeclado teclado;
    teclado.frm = this;
    teclado.oControl = destino;
    ++m_anidados;
    const bool ok = Modal::run(teclado) == QDialog::Accepted;
    --m_anidados;
    return ok;
}

void frmCob2::txtNom_Click(int i)
{
    FilaCobro &f = desglose.filas[size_t(i)];
    if (!f.tieneMetodo())
        return;
    switch (tipoFila(i)) {
    case data::Habitacion:
        pintaFilaActual(i);
        if (tecladoTexto(txtHab(i)))
            fijaHabitacion(i, txtHab(i)->text().trimmed());
        if (terminal::Param.lActivaconexionLobhabitBBDD != 1)
            detalleHabitacion(f.habitacion);
        return;
    case data::Invitacion:
        if (tecladoTexto(txtNom(i))) {
            f.nombre = txtNom(i)->text();
            txtNom_Change(i);
        }
        muestra();
        return;
    default:
        return;
    }
}

void frmCob2::bConHab_Click()
{
    const int r = desglose.actual;
    // frmConsulta writes the chosen room into this box when accepted; fijaHabitacion then stores
    // it and looks it up.
    if (abreDialogo(QStringLiteral("frmConsulta"), txtHab(r)))
        fijaHabitacion(r, txtHab(r)->text().trimmed());
    if (terminal::Param.lActivaconexionLobhabitBBDD != 1)
        detalleHabitacion(desglose.filas[size_t(r)].habitacion);
    if (terminal::activo(terminal::Param.lLimiteCredito)
        && !desglose.filas[0].habitacion.isEmpty()) {
        const auto cabe = hotel::CompruebaCreditoHabitacion(
            desglose.filas[0].habitacion, contexto.departamento, desglose.total);
        if (!cabe.ok() || !*cabe) {
            Modal::msgBox(QStringLiteral("Limite de Credito Excedido !!! Elija otra Forma de Pago"),
                QStringLiteral("Credito Habitación"), QMessageBox::Information);
            desglose.filas[size_t(r)].nombre.clear();
            fijaHabitacion(r, QString());
        }
    }
    muestra();
}

void frmCob2::abreLectorTarjeta()
{
    // Needs both card parameters active and the port closed, so calling it again with the reader
    // open does nothing.
    if (!terminal::activo(terminal::Param.lTarjetaHab)
        || !terminal::activo(terminal::Param.lTarjetaSalto) || MSComm1->isOpen())
        return;
    const Status st = hotel::AbreLectorSalto(*MSComm1);
    // A reader that does not open is only logged, and the window goes on without it.
    if (!st.ok())
        qWarning("Lector de tarjetas de habitación: %s", qPrintable(st.error()));
}

void frmCob2::MSComm1_Trama(const QByteArray &datos)
{
    const QString trama = QString::fromLatin1(datos);
    txtZoom->setCaption(trama);
    // Stays empty when lTarjetaSalto is not "1", and the first row's room is then emptied.
    QString habitacion;
    if (esUno(terminal::Param.lTarjetaSalto)) {
        const QString tipo = terminal::Param.lTarjetaSaltoTrama.trimmed();
        // Works on a copy that starts from the last settings. A failed load is logged and the
        // frame is still decoded with what the copy holds.
        hotel::ConfigLectorTarjetas c = m_lectorTarjetas;
        if (const Status st = hotel::CargaConfigLectorTarjetas(tipo, c); !st.ok())
            qWarning("Lector de tarjetas de habitación: %s", qPrintable(st.error()));
        m_lectorTarjetas = c;
        habitacion = hotel::HabitacionDeTramaSerie(trama, tipo, c);
    }
    txtZoom->setCaption(QString());
    // The card always fills the first row, whatever row is current.
    fijaHabitacion(0, habitacion);
}

void frmCob2::MSComm1_Error(const QString &texto)
{
    if (dialogs::PreguntaErrorPuerto(texto))
        MSComm1->close();
}

// ---- Tips and donation ----

void frmCob2::cTips_Click()
{
    const auto bloqueo = data::TieneBloqueoPropinas(contexto.camarero);
    if (bloqueo.ok() && *bloqueo) {
        common::MuestraAviso(
            QStringLiteral("No tienes permisos"), QStringLiteral("Seguridad"), kFalso);
        return;
    }
    const Importe antes = desglose.tips;
    cTips->setCaption(common::ImporteLlano(antes));
    if (teclado(cTips, QStringLiteral("Tips"))) {
        const QString t = cTips->caption().trimmed();
        // An emptied box means no tips. A number that does not fit an amount keeps the earlier
        // tips.
        desglose.tips = t.isEmpty()
            ? Importe()
            : Importe::fromDouble(common::RedondeaAlejado(common::ConvierteNumero(t), 2))
                  .valueOr(antes);
    }
    // An unchanged zero clears the tips marks and the payment method of every row. A changed
    // amount instead zeroes the row marked for tips, ahead of the recalculation below.
    if (desglose.tips == antes) {
        if (desglose.tips.isZero())
            for (FilaCobro &f : desglose.filas) {
                f.tips = false;
                f.codigo.clear();
                f.descripcion.clear();
            }
    } else {
        for (FilaCobro &f : desglose.filas)
            if (f.tips)
                f.importe = Importe();
    }
    ActualizaDesglose();
}

void frmCob2::lTips_Click(int i)
{
    FilaCobro &f = desglose.filas[size_t(i)];
    if (f.tips) {
        muestra(); // only setting the option acts
        return;
    }
    if (desglose.tips.isZero()) {
        muestra();
        return;
    }
    // At most one row carries the tips, so all marks go before the new one is set. The checks
    // below take it back if the row does not qualify.
    for (FilaCobro &o : desglose.filas)
        o.tips = false;
    f.tips = true;
    // The row must cover the tips: with tips of 5, a row of 3 is refused and a row of 5 accepted.
    if (f.valor() < desglose.tips) {
        common::MuestraAviso(
            QStringLiteral("No puede carga los Tips porque el importe de los mismos "
                           "es mayor a esta forma de pago..."),
            QStringLiteral("Error"), kFalso);
        f.tips = false;
    }
    if (!f.tieneMetodo()) {
        muestra();
        return;
    }
    if (tipoFila(i) == data::Invitacion) {
        common::MuestraAviso(QStringLiteral("No puede carga los Tips a una Invitación..."),
            QStringLiteral("Error"), kFalso);
        f.tips = false;
    }
    // A room row: its room box opens (muestra enables it for a room row) for the room that
    // receives the tips.
    muestra();
}

void frmCob2::cDonativo_Click()
{
    cDonativo->setCaption(common::ImporteLlano(desglose.donativo));
    if (teclado(cDonativo, QStringLiteral("Donativo"))) {
        // The text is kept as typed, apart from the amount, which is rounded to 2 decimals and
        // keeps its earlier value if the conversion fails.
        m_donativoTecleado = cDonativo->caption();
        desglose.donativo = Importe::fromDouble(
            common::RedondeaAlejado(common::ConvierteNumero(m_donativoTecleado), 2))
                                .valueOr(desglose.donativo);
    }
    muestra();
}

} // namespace kuz::charging
