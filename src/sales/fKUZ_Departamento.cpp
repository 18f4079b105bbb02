// The sales screen's department, shift and tariff by time.
#include "sales/fKUZ.h"

#include "data/lookups/Departamentos.h"
#include "data/ventas/Arranque.h"
#include "data/ventas/Departamento.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmTurno.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFont>

#include <cmath>

namespace kuz::sales {

using namespace platform;

namespace {

// Whether the terminal's list of departments ("10,12", or "10,12," as the picker writes it)
// holds the typed code. Every comma-separated item counts, the last one too, each read whole
// as a number; an empty list holds nothing.
bool dptoEnLista(const QString &lista, const QString &tecleado)
{
    bool ok = false;
    const int codigo = tecleado.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // Items are compared as numbers, not as text, so 1 does not match inside "10,12" and " 12"
    // does match 12. The empty item after a final comma does not read as a number and is passed
    // over.
    for (const QString &item : lista.split(u',')) {
        bool leido = false;
        const int c = item.trimmed().toInt(&leido);
        if (leido && c == codigo)
            return true;
    }
    return false;
}

// The code of a department caption; 0 when it holds no number.
int codigoDpto(const QString &texto)
{
    return texto.trimmed().toInt();
}

QString unoCero(bool si)
{
    // These parameters are kept as text and compared with "0" or "1", so a flag has to be written
    // in that form.
    return si ? QStringLiteral("1") : QStringLiteral("0");
}

// lTicketComp follows the department's compressed-ticket flag.
void ticketComprimido(int dpto)
{
    // A failed read counts as not compressed, so the flag of the previous department does not
    // carry over.
    const auto comprimido = data::ComprimidoDpto(dpto);
    if (!comprimido.ok())
        qWarning("No se pudo leer el departamento %d: %s", dpto, qPrintable(comprimido.error()));
    terminal::Param.lTicketComp = unoCero(comprimido.valueOr(false));
}

// A time of day to the whole second.
QTime alSegundo(const QTime &t)
{
    // Without this, 15:59:59.400 would fall after a window that ends at 15:59:59 and match nothing
    // for the rest of that second.
    return QTime(t.hour(), t.minute(), t.second());
}

// Both ends inclusive; a window with an empty end, or starting after it ends, holds no time.
bool enVentana(const QTime &t, const QTime &desde, const QTime &hasta)
{
    return desde.isValid() && hasta.isValid() && desde <= t && t <= hasta;
}

} // namespace

// The changed signal of cCodDpto is what loads a department: methods that set a new code there
// rely on cCodDpto_Change for the buttons, columns and action keys.
void fKUZ::conectaDepartamento()
{
    for (Label *l : { cDpto, cCodDpto, lDpto })
        connect(l, &Label::clicked, this, &fKUZ::cDpto_Click);
    connect(Image1, &Label::clicked, this, &fKUZ::Image1_Click);
    connect(cCodDpto, &Label::changed, this, &fKUZ::cCodDpto_Change);
    for (Label *l : { cTurno, lTurno })
        connect(l, &Label::clicked, this, &fKUZ::cTurno_Click);
    connect(TimerTarifas, &FormTimer::timeout, this, &fKUZ::TimerTarifas_Timer);
    connect(TimerTurno, &FormTimer::timeout, this, &fKUZ::TimerTurno_Timer);
    // The department's product panel.
    conectaPanel();
}

// Callers run this before they change the department code, while the captions still name the table
// being left.
void fKUZ::sueltaMesaDpto()
{
    liberaMesa(cMesa->caption());
}

// Changes department in one of two ways: by the code typed on the keypad, or through the picker
// when the keypad is empty. The present code is remembered first, so that Image1_Click can return
// to it.
void fKUZ::cDpto_Click()
{
    terminal::nDptoAnterior = qint16(codigoDpto(cCodDpto->caption()));
    Timer2->setEnabled(false);
    const QString tecleado = cPanta->text();
    if (!tecleado.isEmpty() && tecleado == cCodDpto->caption())
        return;

    if (!tecleado.isEmpty()) {
        // A list of "0" means no restriction. A refused code stays on the keypad, and the table in
        // use is not released.
        if (terminal::Param.lAccesoDptos != QLatin1String("0")
            && !dptoEnLista(terminal::Param.lAccesoDptos, tecleado)) {
            common::MuestraAviso(QStringLiteral("Acceso denegado a este Departamento"),
                QStringLiteral("Error"), QStringLiteral("Falso"));
            return;
        }
        sueltaMesaDpto();
        const auto nombre = data::LeeDepartamento(tecleado.trimmed());
        if (!nombre.ok()) {
            // The typed code stays: the waiter tries again once the connection is back.
            qWarning("No se pudo leer el departamento %s: %s", qPrintable(tecleado),
                qPrintable(nombre.error()));
            terminal::recuperaConexion();
            return;
        }
        cPanta->clear();
        // An empty name is how LeeDepartamento reports a code that does not exist; a failed read
        // was dealt with above.
        if (nombre->isEmpty()) {
            common::MuestraAviso(
                QStringLiteral("El Departamento ") + tecleado + QStringLiteral(" no existe..."),
                QStringLiteral("Error"), QStringLiteral("Falso"));
            return;
        }
        // The code goes first because its change handler writes the department name too. The name
        // already read is then set over it, and stands even if the handler's own read fails.
        cCodDpto->setCaption(tecleado.trimmed());
        cDpto->setCaption(*nombre);
        ticketComprimido(codigoDpto(tecleado));
        LeeMesas();
        return;
    }

    sueltaMesaDpto();
    // The picker is told which screen and which label it works for. The choice is read back from
    // cCodDpto after it closes, so closing it without choosing leaves the same code in force.
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    picker->oControl = cCodDpto;
    // Just under the department caption.
    picker->move(x() + lDpto->x() + twips(100), y() + lDpto->y() + lDpto->height());
    Modal::run(*picker);
    // The waiter stays after a department change through the picker when the parameter is "1";
    // otherwise the waiter has to be entered again.
    if (terminal::Param.lNoLiberaCamareroDpto != QLatin1String("1"))
        cCamarero->setCaption(QString());
    bNuevaMesa_Click();
    const int elegido = codigoDpto(cCodDpto->caption());
    terminal::nDptoElegido = qint16(elegido);
    ticketComprimido(elegido);
    LeeMesas();
}

// Switches between the last two departments. After going from 10 to 12 through the picker,
// nDptoAnterior is 10 and nDptoElegido is 12: the first press finds 12 on screen and goes to 10,
// the next finds 10 and goes back to 12.
void fKUZ::Image1_Click()
{
    sueltaMesaDpto();
    const int actual = codigoDpto(cCodDpto->caption());
    int destino;
    if (actual == terminal::nDptoAnterior) {
        // Zero means that no department has been remembered yet. The present one takes its place,
        // so the press reloads the same department.
        if (terminal::nDptoElegido == 0)
            terminal::nDptoElegido = qint16(actual);
        destino = terminal::nDptoElegido;
    } else {
        if (terminal::nDptoAnterior == 0)
            terminal::nDptoAnterior = qint16(actual);
        destino = terminal::nDptoAnterior;
    }
    const auto nombre = data::LeeDepartamento(destino);
    if (!nombre.ok()) {
        qWarning("No se pudo leer el departamento %d: %s", destino, qPrintable(nombre.error()));
        terminal::recuperaConexion();
        return;
    }
    if (nombre->isEmpty())
        return;
    cCodDpto->setCaption(QString::number(destino));
    ticketComprimido(destino);
    cDpto->setCaption(*nombre);
    LeeMesas();
}

// Sets the department from a code and name the caller already has. The name follows the code for
// the same reason as in cDpto_Click: the code's change handler writes it as well.
void fKUZ::departamentoElegido(int codigo, const QString &nombre)
{
    cCodDpto->setCaption(QString::number(codigo));
    cDpto->setCaption(nombre);

    auto dpto = terminal::ConexionBD().first(
        QStringLiteral("SELECT AllInc FROM Departamentos WHERE IdDepartamento = ?"), { codigo });
    if (dpto.ok() && dpto.value()) {
        // A non-zero AllInc offers tariff button 2 in place of button 1. The tariff that does not
        // apply is also switched off, so it cannot stay in force from the previous department. If
        // the row is missing or cannot be read, the buttons stay as they are.
        if (dpto.value()->value(0).toInt() != 0) {
            bTarifa(2)->setVisible(true);
            bTarifa(1)->setVisible(false);
            bTarifa(1)->setValue(false);
        } else {
            bTarifa(1)->setVisible(true);
            bTarifa(2)->setValue(false);
        }
    }
    cMesa->setCaption(QStringLiteral("1"));
}

// Loads what depends on the department: product tabs and buttons, grid columns, table plan flag
// and action keys. An empty code just clears the name and leaves the rest in place.
void fKUZ::cCodDpto_Change()
{
    const QString codigo = cCodDpto->caption();
    if (codigo.isEmpty()) {
        cDpto->setCaption(QString());
        return;
    }
    const int dpto = codigoDpto(codigo);
    LimpiaBotones();
    CargaPestanas(0);
    const auto nombre = data::LeeDepartamento(codigo);
    if (nombre.ok())
        cDpto->setCaption(*nombre);
    else
        qWarning("No se pudo leer el departamento %s: %s", qPrintable(codigo),
            qPrintable(nombre.error()));
    // Both are reset before bBotonp_Click runs, so the first page opens without a tab or page
    // number left from the previous department.
    terminal::nPrimeraPestana = 0;
    terminal::nPaginaBotones = -1;
    bBotonp_Click(0);

    const auto posicion = data::PreguntaPosicionPlatoDpto(dpto);
    // Has to be set before columnasLineasDpto, which picks its layout by it. A failed read counts
    // as false.
    terminal::lPreguntaPosicionPlato = posicion.valueOr(false);
    columnasLineasDpto();

    const auto plano = data::DptoConPlanoMesas(dpto);
    // The plan is on for a value of exactly 1; other values and a failed read give "0".
    terminal::Param.lPlanningMesas = unoCero(plano.valueOr(0) == 1);
    if (!posicion.ok() || !plano.ok())
        qWarning("No se pudo leer el departamento %d: %s", dpto,
            qPrintable(posicion.ok() ? plano.error() : posicion.error()));
    teclasAccionDpto();
}

// Chooses one of three grid layouts: with the seat column, with the order column, or with neither.
// The seat question wins over the order parameter, and ocultaSecuencia has effect in the seat
// layout alone.
void fKUZ::columnasLineasDpto(bool ocultaSecuencia)
{
    struct Ancho
    {
        int columna;
        int ancho;
    };
    auto anchos = [this](std::initializer_list<Ancho> lista) {
        // Widths are given for the unscaled screen and multiplied by the present scale: at 1.5,
        // 130 becomes 195. Halves go to the even number under the default rounding mode, so 15
        // becomes 22.
        for (const Ancho &a : lista)
            dxDBGrid1->setColumnWidth(a.columna, int(std::nearbyint(a.ancho * wActual)));
    };
    if (terminal::lPreguntaPosicionPlato) {
        dxDBGrid1->setColumnVisible(0, true);
        dxDBGrid1->setColumnVisible(1, false);
        if (ocultaSecuencia)
            dxDBGrid1->setColumnVisible(2, false);
        anchos({ { 0, 10 }, { 2, 10 }, { 3, 130 }, { 4, 20 }, { 5, 30 } });
    } else if (terminal::Param.lVisualizaSoloOrdenGrid != 0) {
        dxDBGrid1->setColumnVisible(0, false);
        anchos({ { 3, 150 }, { 0, 25 }, { 1, 15 }, { 2, 15 }, { 4, 15 }, { 5, 30 } });
        // Lines booked by barcode take their seat from this caption, so a seat chosen earlier must
        // not linger once the column is hidden.
        nPosPlato->setCaption(QStringLiteral("0"));
    } else {
        dxDBGrid1->setColumnVisible(0, false);
        dxDBGrid1->setColumnVisible(1, false);
        anchos({ { 2, 25 }, { 3, 130 }, { 4, 15 }, { 5, 30 } });
        // Text that is not a number reads as 0 and leaves the font alone; Qt needs a point size
        // above zero.
        const int tamano = terminal::Param.lTamañoFuente.trimmed().toInt();
        if (tamano > 0) {
            QFont f = dxDBGrid1->font();
            f.setPointSize(tamano);
            dxDBGrid1->setFont(f);
        }
    }
}

void fKUZ::columnasEnteras()
{
    // Seats, units and amounts are never cut short, nor their headings at the smallest size:
    // the description gives up the width they need.
    dxDBGrid1->keepColumnsWhole(3, { 0, 4, 5 });
}

// Places the keys that share the rows of the bill and new-table keys. With lPiraxe or lMulbre on,
// both of those narrow to the kitchen key's width and lSertolu decides whether bFactura or bCocina
// appears. Without them, lSertolu hides bFactura and ends there; otherwise bConHab moves to the
// bill key's row and the kitchen key shows.
void fKUZ::teclasAccionDpto()
{
    // Anything but "0" counts as on, an empty text included.
    const auto activo = [](const QString &p) { return p != QLatin1String("0"); };
    const bool sertolu = activo(terminal::Param.lSertolu);
    if (activo(terminal::Param.lPiraxe) || activo(terminal::Param.lMulbre)) {
        bConHab->move(bConHab->x(), bNuevaMesa->y());
        bImprimir->resize(bCocina->width(), bImprimir->height());
        bNuevaMesa->resize(bCocina->width(), bNuevaMesa->height());
        (sertolu ? bFactura : bCocina)->setVisible(true);
        return;
    }
    bImprimir->resize(bCocina->width(), bImprimir->height());
    if (sertolu) {
        bFactura->setVisible(false);
        return;
    }
    bConHab->move(bConHab->x(), bImprimir->y());
    bCocina->setVisible(true);
}

void fKUZ::cTurno_Click()
{
    auto *turno = Forms::get<dialogs::frmTurno>();
    turno->frm = this;
    turno->oControl = cTurno;
    Modal::run(*turno);
}

// Sets the tariff buttons from the department's time windows, which are read again at each tick,
// so changed hours take effect without reopening the screen. A caption that is not a number leaves
// the buttons alone.
void fKUZ::TimerTarifas_Timer()
{
    bool ok = false;
    const int dpto = cCodDpto->caption().trimmed().toInt(&ok);
    if (!ok)
        return;
    const auto leidas = data::LeeVentanasTarifa(dpto);
    if (!leidas.ok()) {
        qWarning("No se pudieron leer las tarifas por hora del departamento %d: %s", dpto,
            qPrintable(leidas.error()));
        terminal::recuperaConexion();
        return;
    }
    if (!leidas->has_value())
        return;
    const data::VentanasTarifa &v = **leidas;
    // The morning window is required: without both its ends no tariff is set, even if the
    // afternoon and night have theirs.
    if (!v.DesdeTurnoMañana.isValid() || !v.HastaTurnoMañana.isValid())
        return;
    const QTime t = alSegundo(Clock::time());
    // The order of the tests matters where windows touch. If morning ends at 16:00 and afternoon
    // starts at 16:00, then 16:00:00 is still morning and all three buttons go off.
    if (enVentana(t, v.DesdeTurnoMañana, v.HastaTurnoMañana)) {
        for (int i = 0; i < 3; ++i)
            bTarifa(i)->setValue(false);
    } else if (enVentana(t, v.DesdeTurnoTarde, v.HastaTurnoTarde)) {
        // With an afternoon from 16:00 to 20:59 and a night from 21:00, 17:30 switches button 1 on
        // and 21:05 switches button 2 on.
        bTarifa(1)->setValue(true);
    } else if (v.DesdeTurnoNoche.isValid() && t >= v.DesdeTurnoNoche) {
        // Until the morning begins: after midnight no window matches and the night stays.
        bTarifa(2)->setValue(true);
    }
}

// Keeps the shift caption in step with the clock unless the parameter is "0". The windows come
// from the screen's own members, so a tick does not query the database for them.
void fKUZ::TimerTurno_Timer()
{
    if (terminal::Param.lCambioTurnoAut == QLatin1String("0"))
        return;
    data::VentanasCambioTurno v;
    v.desdeMañana = DesdeTurnoMañana;
    v.hastaMañana = HastaTurnoMañana;
    v.desdeTarde = DesdeTurnoTarde;
    v.hastaTarde = HastaTurnoTarde;
    const QString turno = data::TurnoDeHora(v, Clock::time());
    // Not loaded from the department: the shift is left to the waiter.
    if (turno.isEmpty())
        return;
    // The caption is written when the shift differs, so a tick within the same shift does not
    // touch it.
    if (cTurno->caption() != turno)
        cTurno->setCaption(turno);
}

} // namespace kuz::sales
