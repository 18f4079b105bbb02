/*
 * Runs the editing of a document's payments as a cycle: a touch changes one row of m_desglose,
 * calcula or the handler itself works out the consequences, and pintaDesglose copies the result to
 * the controls. bEdit_Click opens the state after its checks and bCancelar_Click leaves it by
 * loading the row again. Between them fDesglose being enabled is the sign of editing that the
 * handlers test. The row being edited is held in nDesglose and m_desglose.actual, which must
 * agree, because the payment keys and the room search act on nDesglose.
 */
#include "charging/frmFacts.h"

#include "charging/BotonesPago.h"
#include "charging/LogTicket.h"
#include "charging/anulacion/PartesDocumento.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QPalette>

// The edit panel "Desglose": entering and leaving the editing state, and the payment rows, keys,
// rooms, invitations, tips and club discount while in it. The figures live in m_desglose; the
// controls only show them.
namespace kuz::charging {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QColor kAmarillo(255, 255, 128);
const QColor kCian(0, 255, 255);

// Replaces the widget's whole style sheet, so any other style set on it is lost. The colour goes
// in as hexadecimal text: kAmarillo becomes #ffff80.
void fondo(QWidget *w, const QColor &c)
{
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

int camareroVentas()
{
    return common::CamareroVentas().trimmed().toInt();
}

int dptoVentas()
{
    return common::DptoVentas().trimmed().toInt();
}

// An amount as a plain number: no fixed decimals, decimal comma.
QString textoPlano(Importe i)
{
    // Trailing zeros go first and then the comma itself: "12,50" ends as "12,5" and "10,00" as
    // "10". The test for a comma stops the loop there, so the zero of "10" stays.
    QString t = i.toString(Importe::kDecimales);
    while (t.contains(u',') && (t.endsWith(u'0') || t.endsWith(u',')))
        t.chop(1);
    return t;
}

// The room of the first line of the table the sales screen shows; empty when none.
QString habitacionMesaVentas()
{
    auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT Habitacion FROM TiraAbierta WHERE "
                       "Departamento = ? AND Mesa = ? ORDER BY Secuencia "
                       "LIMIT 1"),
        { dptoVentas(), common::MesaVentas() });
    // A failed query and a null value both come back as an empty text, which bPago_Click takes as
    // no room to propose.
    return r.ok() && !r->isNull() ? r->toString() : QString();
}

// When the query fails, the name shown is the fixed text for a missing front-office connection, so
// the result goes into the name box as it is.
QString huespedDe(const QString &habitacion)
{
    const auto r = hotel::ConsultaHabitacion(habitacion, dptoVentas());
    return r.ok() ? *r : hotel::kSinConexionFrontOffice;
}

} // namespace

// The key is read from the list's current row at each call, so it follows the selection. Callers
// must handle the empty result, which means that no row is current.
std::optional<ClaveDocumento> frmFacts::claveActual() const
{
    const int fila = Data1->currentRow();
    if (fila < 0)
        return std::nullopt;
    return ClaveDocumento::de(Data1->record(fila));
}

ContextoVenta frmFacts::contextoDocumento() const
{
    ContextoVenta c;
    c.departamento = departamento();
    c.camarero = camareroVentas();
    c.moneda = QStringLiteral("EUR");
    return c;
}

// Gives -1 both for a row whose code is not a number, an empty one included, and for a method
// whose type cannot be looked up. The type is looked up again at each call, so it follows a code
// just written to the row.
int frmFacts::tipoFila(int i) const
{
    bool ok = false;
    const int codigo = m_desglose.filas[size_t(i)].codigo.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    const auto tipo = data::TipoFormaPago(codigo, departamento());
    return tipo.ok() ? *tipo : -1;
}

// Overwrites the boxes from m_desglose, so text typed in a control must be copied to its row
// before this runs or it is lost.
void frmFacts::pintaDesglose()
{
    const QPalette &p = QApplication::palette();
    for (int i = 0; i < kFilasCobro; ++i) {
        const FilaCobro &f = m_desglose.filas[size_t(i)];
        const int tipo = tipoFila(i);
        const bool huesped = tipo == data::Habitacion || tipo == data::Invitacion;
        lTipo[i]->setCaption(f.descripcion);
        lTipo[i]->setProperty("tag", f.codigo);
        txtImp[i]->setText(f.importe ? f.importe->toString(2) : QString());
        txtHab[i]->setText(f.habitacion);
        txtNom[i]->setText(f.nombre);
        lTips[i]->setChecked(f.tips);
        txtImp[i]->setEnabled(f.abierta);
        lTipo[i]->setEnabled(f.abierta);
        lTips[i]->setEnabled(f.abierta);
        // The room box opens only for a row that is both open and paid by room or invitation;
        // other rows may show a room but not take one.
        txtHab[i]->setEnabled(f.abierta && huesped);
        const QColor fila = f.abierta ? kAmarillo : p.color(QPalette::Window);
        fondo(lOrd[i], fila);
        fondo(lTipo[i], fila);
        const bool resaltada = i == m_resaltada;
        fondo(
            txtImp[i], resaltada ? kCian : p.color(f.abierta ? QPalette::Base : QPalette::Window));
        // The cases are tried in order: cyan for the row being edited when its guest is
        // highlighted too, then the normal field colour if the method takes a guest or a room is
        // already there, and otherwise the button colour.
        const QColor huespedFondo = resaltada && m_huespedResaltado ? kCian
            : huesped || !f.habitacion.isEmpty()                    ? p.color(QPalette::Base)
                                                                    : p.color(QPalette::Button);
        fondo(txtHab[i], huespedFondo);
        fondo(txtNom[i], huespedFondo);
    }
    lTotal->setCaption(m_desglose.total.toString(2));
    cBase->setCaption(textoPlano(m_desglose.base));
}

void frmFacts::resalta(int i, bool cianHuesped)
{
    m_resaltada = i;
    m_huespedResaltado = cianHuesped;
    nDesglose = qint16(i);
    m_desglose.actual = i;
    pintaDesglose();
    if (editando())
        txtImp[i]->setFocus();
}

void frmFacts::calcula()
{
    // Kept so that a calculation that fails halfway can be undone whole, leaving the rows as they
    // were before it.
    const DesgloseCobro antes = m_desglose;
    const Status st = CalculaDesglose(m_desglose, contextoDocumento());
    if (!st.ok()) {
        m_desglose = antes;
        common::MuestraAviso(QStringLiteral("No se ha podido calcular el desglose.\n")
                + common::TextoFallo(st.error()),
            QStringLiteral("Error"), kFalso);
    }
    // The current row is taken back from the breakdown after the calculation, so nDesglose matches
    // it whichever version was kept.
    nDesglose = qint16(m_desglose.actual);
    pintaDesglose();
}

// The checks come before the window changes state, so a refusal leaves the list usable and the
// panel closed.
void frmFacts::bEdit_Click()
{
    const auto clave = claveActual();
    if (!clave)
        return;
    if (terminal::Param.lActivadoConexionVeriFactu != 0) {
        const auto puede = fiscal::verifactu::PuedeAnularseVerifactu(
            terminal::ConexionBD(), clave->departamento, clave->serie, clave->nTiquet);
        if (!puede.ok()) {
            common::MuestraAviso(QStringLiteral("No se ha podido leer el envío a Verifactu.\n")
                    + common::TextoFallo(puede.error()),
                QStringLiteral("Error"), kFalso);
            return;
        }
        if (!*puede) {
            Modal::msgBox(QStringLiteral("No se puede anular una factura con error"),
                QStringLiteral("KUZ"), QMessageBox::Critical);
            return;
        }
    }
    const auto lectura = data::EsSoloLectura(camareroVentas(), departamento());
    if (lectura.ok() && *lectura) {
        common::MuestraAviso(
            QStringLiteral("Opción No Disponible"), QStringLiteral("Derechos de Usuario"), kFalso);
        return;
    }
    // A document whose first row has no payment method cannot be edited, and the touch ends
    // without a message.
    if (!m_desglose.filas[0].tieneMetodo())
        return;
    if (tipoFila(0) == data::Habitacion) {
        const auto huesped = hotel::ConsultaHabitacion(txtHab[0]->text(), dptoVentas());
        // Only a room the hotel calls free or unknown is refused; a link that does not answer
        // lets the correction go on, as the hotel is told again when it is saved.
        if (huesped.ok()
            && (*huesped == hotel::kHabitacionLibre || *huesped == hotel::kHabitacionInexistente)) {
            common::MuestraAviso(
                QStringLiteral("La habitación ya no esta Disponible, no se puede Anular."),
                QStringLiteral("Check-Out"), kFalso);
            return;
        }
    }

    terminal::lEsAlbaran = false;
    terminal::cMonedaDpto = QStringLiteral("EUR");
    m_desglose.base = Importe();
    // The base is the document's slots net of VAT, as stored on its first line.
    auto primera = terminal::ConexionBD().first(
        QStringLiteral("SELECT Imp0, Imp1, Imp2, Imp3, Imp4 FROM Tira WHERE ") + clave->condicion()
            + QStringLiteral(" ORDER BY Secuencia, ID LIMIT 1"),
        clave->valores());
    if (!primera.ok() || !primera->has_value())
        return;
    // A slot never written (a document paid by FormadePago alone) adds nothing.
    Importe base;
    // The query names five slots and the loop reads kFilasCobro of them, so the two must be
    // changed together. The sum is made in a local variable, so an unreadable slot never leaves a
    // partial base in m_desglose. Slots of 40 and 25 with the rest unwritten give 65.
    for (int i = 0; i < kFilasCobro; ++i) {
        const auto imp = Importe::fromVariant((*primera)->value(i), Importe());
        if (!imp.ok())
            return;
        base += *imp;
    }
    m_desglose.base = base;
    // The log is an extra: if it cannot be opened, a warning is written and the editing goes on.
    if (terminal::Param.lCreaFicheroLog == 1) {
        const Status log = AbreLogTicket(clave->nTiquet);
        if (!log.ok())
            qWarning("LogTicket: %s", qUtf8Printable(log.error()));
    }
    // The list, department and room filter are locked because claveActual reads the current row: a
    // different selection during the edit would point the later steps at another document.
    fDpto->setEnabled(false);
    fFacturas->setEnabled(false);
    cFiltroHab->setEnabled(false);
    fDesglose->setEnabled(true);
    for (QWidget *w : { static_cast<QWidget *>(bEdit), static_cast<QWidget *>(bImp),
             static_cast<QWidget *>(bBaja), static_cast<QWidget *>(bCerrar) })
        w->hide();
    bAceptar->show();
    bCancelar->show();
    HabilitaBotonesPago();
    pintaDesglose();
}

// Nothing is written to the document here: the edited figures are dropped by loading the row
// again. The highlight is cleared before that, so no repaint can show a row in cyan.
void frmFacts::bCancelar_Click()
{
    lCambio = true;
    CierraLogTicket();
    m_resaltada = -1;
    if (Data1->currentRow() >= 0)
        cargaFila();
    // Set again after cargaFila so that it holds through the remaining changes, whatever the load
    // did with it; txtHab_Click returns at once while it is set.
    lCambio = true;
    fDesglose->setEnabled(false);
    fFacturas->setEnabled(true);
    fDpto->setEnabled(true);
    cFiltroHab->setEnabled(true);
    bAceptar->hide();
    bCancelar->hide();
    for (QWidget *w : { static_cast<QWidget *>(bImp), static_cast<QWidget *>(bEdit),
             static_cast<QWidget *>(bBaja), static_cast<QWidget *>(bCerrar) })
        w->show();
    DeshabilitaBotonesPago();
    bConHab->setEnabled(false);
    pintaDesglose();
    lCambio = false;
}

void frmFacts::bPago_Click(int n)
{
    // A button whose text yields no payment method does nothing.
    const auto boton = FormaPagoDeBoton(bPago[size_t(n)]->text());
    if (!boton)
        return;
    bConHab->setEnabled(false);
    // A method whose charges go to another hotel; leaving one reloads the configuration row
    // its diversion may have replaced.
    hotel::TomaDesvioFormaPago(m_rutasHotel.rutas(), dptoVentas(), boton->codigo);
    if (data::FormaPagoBloqueada(departamento(), camareroVentas(), boton->codigo)) {
        common::MuestraAviso(
            QStringLiteral("Acceso Denegado"), QStringLiteral("Derechos de Usuario"), kFalso);
        return;
    }
    const int r = nDesglose;
    // The method goes to the row last highlighted, not to one named by the key, so a row must be
    // picked before its key is touched.
    FilaCobro &f = m_desglose.filas[size_t(r)];
    f.codigo = QString::number(boton->codigo);
    f.descripcion = boton->descripcion;
    // Read after the new code is stored, because tipoFila works from the row's code; earlier it
    // would give the type of the method being replaced.
    const int tipo = tipoFila(r);
    if (tipo == data::Habitacion || tipo == data::Invitacion) {
        // The room of the sales screen's table is only a proposal: when there is none, the row
        // keeps the room it had.
        const QString habitacion = habitacionMesaVentas();
        if (!habitacion.isEmpty())
            f.habitacion = habitacion;
        bConHab->setEnabled(tipo == data::Habitacion);
    } else {
        // A method without a guest must not keep the room and name left by an earlier room or
        // invitation method.
        f.habitacion.clear();
        f.nombre.clear();
    }
    pintaDesglose();
    // An invitation asks for its guest at once, while a room can be typed in its box or searched
    // with bConHab, enabled just above.
    if (tipo == data::Invitacion)
        txtHab_Click(r);
}

void frmFacts::txtImp_Click(int i)
{
    if (!editando() || !m_desglose.filas[size_t(i)].abierta)
        return;
    resalta(i, tipoFila(i) == data::Habitacion);
    dialogs::frmNum num;
    num.frm = this;
    // The number pad writes into the box itself, so the amount is read back from its text after
    // the dialog closes, and an empty box counts as zero.
    num.oControl = txtImp[i];
    num.lSel = true;
    num.setWindowTitle(QStringLiteral("Importe (") + QString::number(i + 1) + u')');
    Modal::run(num);
    const QString texto = txtImp[i]->text().trimmed();
    auto leido = texto.isEmpty() ? Result<Importe>(Importe()) : Importe::fromText(texto);
    if (!leido.ok()) {
        common::MuestraAviso(QStringLiteral("El importe tecleado no es un número: ") + texto,
            QStringLiteral("Importe"), kFalso);
        // Puts the row's stored amount back over the text that could not be read.
        pintaDesglose();
        return;
    }
    const Importe a = leido->redondea();
    if (a.isZero()) {
        // Nothing in a row gives the whole total back to the first one.
        FilaCobro &cero = m_desglose.filas[0];
        // The first row is reset whichever row was emptied: clearing the third one also sends the
        // editing back to row 0, whose payment method has to be chosen again.
        cero.importe = kTodoElTotal;
        cero.codigo.clear();
        cero.descripcion.clear();
        nDesglose = 0;
        m_desglose.actual = 0;
    } else {
        FilaCobro &f = m_desglose.filas[size_t(i)];
        f.importe = a;
        // The row that carries the tips must be able to cover them. With tips of 5, an amount of 3
        // drops the mark and an amount of 5 keeps it.
        if (f.tips && a < m_desglose.tips)
            f.tips = false;
    }
    calcula();
}

void frmFacts::txtHab_Click(int i)
{
    if (lCarga || lCambio || !editando())
        return;
    FilaCobro &f = m_desglose.filas[size_t(i)];
    switch (tipoFila(i)) {
    case data::Habitacion: {
        resalta(i, true);
        dialogs::frmTeclado teclado;
        teclado.frm = this;
        teclado.oControl = txtHab[i];
        Modal::run(teclado);
        // The name is asked for again even if the room was left unchanged, so it always belongs to
        // the room in the row.
        f.habitacion = txtHab[i]->text().trimmed();
        f.nombre = huespedDe(f.habitacion);
        pintaDesglose();
        return;
    }
    case data::Invitacion:
        // Held until after the repaint, so a further call to this method while the dialog is open
        // returns at its first test.
        lCambio = true;
        resalta(i, true);
        // The row takes the room and name from the boxes only when the dialog is confirmed;
        // otherwise the repaint restores both from the row.
        if (dialogs::AbreDialogo(QStringLiteral("frmInvi2"), this, txtHab[i])) {
            f.habitacion = txtHab[i]->text();
            f.nombre = txtNom[i]->text();
        }
        pintaDesglose();
        lCambio = false;
        return;
    default:
        return;
    }
}

void frmFacts::bConHab_Click()
{
    const int r = nDesglose;
    FilaCobro &f = m_desglose.filas[size_t(r)];
    if (dialogs::AbreDialogo(QStringLiteral("frmConsulta"), this, txtHab[r]))
        f.habitacion = txtHab[r]->text().trimmed();
    f.nombre = huespedDe(f.habitacion);
    if (terminal::encendido(terminal::Param.lLimiteCredito) && !f.habitacion.isEmpty()) {
        // The room's credit is compared with the document's total. A check that cannot be made
        // counts as exceeded, and the row then loses both room and name so that it cannot stay
        // charged to that guest.
        const auto cabe
            = hotel::CompruebaCreditoHabitacion(f.habitacion, dptoVentas(), m_desglose.total);
        if (!cabe.ok() || !*cabe) {
            Modal::msgBox(QStringLiteral("Limite de Credito Excedido !!! Elija otra Forma de Pago"),
                QStringLiteral("Credito Habitación"), QMessageBox::Information);
            f.nombre.clear();
            f.habitacion.clear();
        }
    }
    pintaDesglose();
}

void frmFacts::txtCliente_Click()
{
    // The customer editor: the customer it confirms goes with the document's next save.
    dialogs::AbreDialogo(QStringLiteral("frmCli"), this, txtCliente);
}

void frmFacts::lTipo_Click(int i)
{
    if (!m_desglose.filas[size_t(i)].abierta)
        return;
    // Touching the method's name only chooses the row; the next payment key fills it.
    resalta(i, tipoFila(i) == data::Habitacion);
}

void frmFacts::lTips_Click(int i)
{
    if (!lTips[i]->isChecked()) {
        // An option is chosen, never cleared, by a touch.
        lTips[i]->setChecked(m_desglose.filas[size_t(i)].tips);
        return;
    }
    // Restored if the mark fails, so the row that carried the tips before keeps them. Notices
    // returned by a mark that succeeded are shown without undoing it.
    const DesgloseCobro antes = m_desglose;
    // What is typed but not yet recomputed counts, as the boxes show it.
    auto avisos = MarcaFilaTips(m_desglose, i, departamento());
    if (!avisos.ok()) {
        m_desglose = antes;
        common::MuestraFallo(QString(), avisos.error(), QStringLiteral("Error"));
    } else {
        for (const QString &aviso : *avisos)
            common::MuestraAviso(aviso, QStringLiteral("Error"), kFalso);
    }
    pintaDesglose();
}

void frmFacts::lTavon_Click()
{
    if (!editando())
        return;
    // Starts from zero, so clearing the box, or a document without covers, leaves no club
    // discount.
    m_desglose.dtoClub = Importe();
    if (lTavon->isChecked() && m_comensalesFila > 0) {
        // The document's food share net of VAT after its discount.
        const auto clave = claveActual();
        if (!clave)
            return;
        LineasDocumento lineas(terminal::ConexionBD(), *clave);
        const auto comida = BaseComidaTiquet(m_desglose, lineas);
        if (!comida.ok()) {
            common::MuestraAviso(QStringLiteral("No se ha podido leer el documento.\n")
                    + common::TextoFallo(comida.error()),
                QStringLiteral("Error"), kFalso);
            return;
        }
        // The discount is one cover's share of the food: a base of 60 with 4 covers gives 15. The
        // test for covers above zero also protects this division.
        m_desglose.dtoClub = comida->divide(double(m_comensalesFila));
    }
    cDtoClub->setCaption(textoPlano(m_desglose.dtoClub));
    calcula();
}

void frmFacts::ModificaComensales(int comensales)
{
    // The qualifier is needed: inside the class the bare name would find this method instead of
    // the function in the namespace. The key is passed as it comes, even when no row is current.
    const Status st = charging::ModificaComensales(terminal::ConexionBD(), claveActual(),
        comensales, departamento(), terminal::nCamareroAutoriza);
    if (!st.ok())
        common::MuestraAviso(QStringLiteral("No se han podido modificar los comensales.\n")
                + common::TextoFallo(st.error()),
            QStringLiteral("Modificar PAXS"), kFalso);
}

} // namespace kuz::charging
