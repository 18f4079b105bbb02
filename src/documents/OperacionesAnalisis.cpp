/*
 * Carries out four commands on closed documents: redo a document, copy a ticket back to open
 * tables, close a date range by hand and change a ticket's customer. The functions taking a Db do
 * the work and show nothing; the handlers below them check the selection, call them and turn the
 * result into a notice. Redo and copy describe their job in a charging::Movimiento, whose
 * callbacks lock the department, check the target tables and list the copies, and charging::mueve
 * runs it. The manual close hands the line IDs it read to closing::procesoZ, and the customer
 * change is a single UPDATE.
 */
#include "documents/OperacionesAnalisis.h"

#include "data/mesas/Mesas.h"

#include "charging/RecuperaDocumento.h"
#include "common/Avisos.h"
#include "customers/frmCli.h"
#include "documents/ComandosAnalisis.h"
#include "documents/FrmAnalisis.h"
#include "platform/core/Clock.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QLabel>
#include <QMessageBox>
#include <QSqlRecord>

#include <map>
#include <set>

namespace kuz::documents {

using charging::Cambios;
using charging::CopiaAbierta;
using charging::Documento;
using charging::ligado;
using charging::literal;
using charging::Movimiento;
using charging::OrigenLineas;
using charging::ResultadoRecuperacion;
using charging::Valor;
using platform::Db;
using platform::Engine;
using platform::Modal;
using platform::Result;

namespace {

using Resultado = ResultadoRecuperacion;
using Respuesta = std::optional<Resultado>;

const QString kTitulo = QStringLiteral("KUZ");

// The result is one of two fixed names, so it can be put into the SQL text with arg(); the
// document number itself is passed as a bound value.
QString columnaNumero(NumeroDocumento tipo)
{
    return tipo == NumeroDocumento::Tiquet ? QStringLiteral("N_Tiquet") : QStringLiteral("Albaran");
}

// The operations of one department run one after the other: its row is locked first (SQLite's
// BEGIN IMMEDIATE already keeps every other writer out).
Respuesta bloqueaDepartamento(Db &db, int departamento)
{
    auto fila = db.first(QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE "
                                        "IdDepartamento = ?")
            + (db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        { departamento });
    if (!fila.ok())
        return charging::falloDb(db, fila.error());
    // No row means there is no such department and nothing to lock, so the run is refused. In
    // these checks nullopt means "go on" and a filled Respuesta is the result to end with.
    if (!fila.value())
        return charging::rehusado(kProcesoTerminado);
    return std::nullopt;
}

// A table another terminal holds (the hold of the sales screen, when it is on) is not touched.
Respuesta compruebaRetenida(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    // Only the value 1 turns the check on; with another value no query is made and the table
    // counts as free.
    if (terminal::Param.lBloqueoMesasAbiertas != 1)
        return std::nullopt;
    auto otro = data::RetenidaPorOtro(db, departamento, mesa, idKuz);
    if (!otro.ok())
        return charging::falloDb(db, otro.error());
    if (*otro)
        return charging::rehusado(kMesaBloqueadaOtro);
    return std::nullopt;
}

// A set drops repeats, so equal sizes mean there were none: {1, 2, 5} gives 3 and 3, {1, 1, 2}
// gives 2 against 3. An empty list counts as distinct.
bool distintas(const std::vector<int> &secuencias)
{
    return std::set<int>(secuencias.begin(), secuencias.end()).size() == secuencias.size();
}

// The line numbers of a copy: the document's own into an empty table when they do not repeat
// (one number on two dates does), else one after another from `ultima`, in date and line order.
Valor secuencia(bool propias, int ultima)
{
    if (propias)
        return literal(QStringLiteral("Secuencia"));
    // With `ultima` 7, three lines get 8, 9 and 10; with 0 they get 1, 2 and 3. ID closes the
    // ordering, so two lines with the same date and number still have a fixed order.
    return ligado(QStringLiteral("CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY FechaHotel, "
                                 "Secuencia, ID)"),
        ultima);
}

// ABON: the lines that cancel the document. A line whose first payment is 0 keeps its time and
// has no payments; any other has its payments negated and the time of the run.
Cambios abono(const QTime &ahora)
{
    // The changes common to an uncharged open copy come first; the entries below are added to them
    // or replace them, so this call has to stay at the top.
    Cambios c = charging::abiertaSinCobro(charging::kMesaAbono);
    // Imp0 alone decides for the whole line. NULL counts as 0, and so does an amount that rounds
    // to 0 at four decimals, such as 0.00004.
    const QString sinPago = QStringLiteral("ROUND(COALESCE(Imp0, 0), 4) = 0");
    c[QStringLiteral("albaran")] = literal(QStringLiteral("0"));
    // The map key is the lower-case name while the expression keeps the column's spelling: key
    // "unidades" gets "-Unidades", so 2 units become -2.
    for (const char *col : { "Unidades", "DtoClub", "Donativo" })
        c[QString::fromLatin1(col).toLower()]
            = literal(QStringLiteral("-%1").arg(QLatin1String(col)));
    // With Imp0 = 20 and Imp1 = 12.50 the slots become -20 and -12.50; with Imp0 = 0 all five are
    // written as 0, whatever the other slots hold.
    for (int i = 0; i < 5; ++i)
        c[QStringLiteral("imp%1").arg(i)]
            = literal(QStringLiteral("CASE WHEN %1 THEN 0 ELSE -Imp%2 END").arg(sinPago).arg(i));
    c[QStringLiteral("hora")]
        = ligado(QStringLiteral("CASE WHEN %1 THEN Hora ELSE ? END").arg(sinPago), ahora);
    return c;
}

// Stamps the department on what charging::mueve returned, refusals and failures included, so the
// caller can tell which one the result belongs to.
Resultado conDepartamento(Resultado r, int departamento)
{
    r.departamento = departamento;
    return r;
}

} // namespace

Result<bool> existeDocumentoFecha(Db &db, NumeroDocumento tipo, int numero, const QDate &fecha)
{
    // Number 0 is no document: every ticket has delivery note 0, every delivery note ticket 0.
    if (numero == 0)
        return false;
    // Only presence matters, hence SELECT 1 with LIMIT 1. The department is not in the condition;
    // the redo and the copy apply it themselves when they pick their lines.
    auto n = db.first(QStringLiteral("SELECT 1 FROM TiraZ WHERE %1 = ? AND FechaHotel = ? LIMIT 1")
                          .arg(columnaNumero(tipo)),
        { numero, fecha });
    if (!n.ok())
        return Result<bool>::failureOf(n);
    return n->has_value();
}

// Copies the document's lines twice from TiraZ: through abono() to kMesaAbono, which cancels it,
// and with abiertaSinCobro alone to kMesaPositivo, ready to be charged again. Both copies take the
// same line IDs.
Resultado RehaceDocumento(Db &db, int departamento, NumeroDocumento tipo, int numero,
    const QString &idKuz, const GanchoOperacion &gancho)
{
    if (numero == 0)
        return charging::rehusado(kProcesoTerminado);
    Movimiento m;
    m.origen = OrigenLineas::TiraZ;
    m.departamento = departamento;
    m.idKuz = idKuz;
    // The placeholders are filled by position from m.valores, so both must keep the order
    // department, number: ticket 15 of department 3 goes in as { 3, 15 }.
    m.condicion = QStringLiteral("Departamento = ? AND %1 = ?").arg(columnaNumero(tipo));
    m.valores = { departamento, numero };
    m.columnas = charging::columnasCopiaAbierta();
    m.sinLineas = kProcesoTerminado;
    m.alEmpezar = [departamento](Db &d) { return bloqueaDepartamento(d, departamento); };
    // Read once before the run, so the cancelling lines that take a new time share the same one.
    const QTime ahora = platform::Clock::time();
    // Captures by reference, so it may only be called while this function's locals exist;
    // charging::mueve below runs within that time.
    m.destino = [&](Db &d, const Documento &doc, std::vector<CopiaAbierta> &copias) -> Respuesta {
        // Both tables are checked before the DELETE, so a hold on the second one refuses the run
        // before the first is emptied.
        for (const QString &mesa : { charging::kMesaAbono, charging::kMesaPositivo })
            if (auto no = compruebaRetenida(d, departamento, mesa, idKuz))
                return no;
        // Removes what an earlier redo left on the two tables. The numbering below depends on it:
        // with the tables empty, the document's own numbers can be kept, or a new count can start
        // at 1.
        auto borradas = d.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? "
                                              "AND Mesa IN (?, ?)"),
            { departamento, charging::kMesaAbono, charging::kMesaPositivo });
        if (!borradas.ok())
            return charging::falloDb(d, borradas.error());
        if (gancho)
            gancho();
        const Valor sec = secuencia(distintas(doc.secuencias), 0);
        Cambios a = abono(ahora);
        a[QStringLiteral("secuencia")] = sec;
        Cambios p = charging::abiertaSinCobro(charging::kMesaPositivo);
        p[QStringLiteral("secuencia")] = sec;
        copias = { CopiaAbierta { charging::kMesaAbono, std::move(a), doc.ids },
            CopiaAbierta { charging::kMesaPositivo, std::move(p), doc.ids } };
        return std::nullopt;
    };
    return conDepartamento(charging::mueve(db, m), departamento);
}

// Copies a ticket's lines from TiraZ to open tables, one copy per table they were on. Unlike the
// redo it deletes nothing: lines already on a target table stay, and the new ones are numbered
// after them.
Resultado CopiaTicketAbiertas(
    Db &db, int departamento, int nTiquet, const QString &idKuz, const GanchoOperacion &gancho)
{
    if (nTiquet == 0)
        return charging::rehusado(kProcesoTerminado);
    Movimiento m;
    m.origen = OrigenLineas::TiraZ;
    m.departamento = departamento;
    m.idKuz = idKuz;
    m.condicion = QStringLiteral("Departamento = ? AND N_Tiquet = ?");
    m.valores = { departamento, nTiquet };
    m.columnas = charging::columnasCopiaAbierta();
    m.sinLineas = kProcesoTerminado;
    m.alEmpezar = [departamento](Db &d) { return bloqueaDepartamento(d, departamento); };
    // Lives outside the callback because the notice after a second conflict needs it. It keeps the
    // first target table in name order.
    QString mesaCopia;
    m.destino = [&](Db &d, const Documento &doc, std::vector<CopiaAbierta> &copias) -> Respuesta {
        // The lines by their table: each goes to "C" + its own.
        std::map<QString, std::pair<std::vector<qint64>, std::vector<int>>> porMesa;
        // ids, mesas and secuencias are parallel lists: index i is the same line in all three. A
        // ticket with lines of tables 4 and 7 ends up in groups C4 and C7.
        for (size_t i = 0; i < doc.ids.size(); ++i) {
            auto &g = porMesa[QStringLiteral("C") + doc.mesas[i]];
            g.first.push_back(doc.ids[i]);
            g.second.push_back(doc.secuencias[i]);
        }
        for (const auto &[mesa, lineas] : porMesa) {
            if (auto no = compruebaRetenida(d, departamento, mesa, idKuz))
                return no;
            // MAX over no rows gives NULL, which is how an empty table is told apart from one that
            // already has lines.
            auto ultima = d.scalar(QStringLiteral("SELECT MAX(Secuencia) FROM TiraAbierta "
                                                  "WHERE Departamento = ? AND Mesa = ?"),
                { departamento, mesa });
            if (!ultima.ok())
                return charging::falloDb(d, ultima.error());
            Cambios c = charging::abiertaSinCobro(mesa);
            for (int i = 0; i < 5; ++i)
                c[QStringLiteral("imp%1iva").arg(i)] = literal(QStringLiteral("0"));
            // The ticket's own numbers are kept only on an empty table and when they do not repeat
            // within this group. Otherwise the count goes on: after a MAX of 12 the first copied
            // line gets 13. A NULL reads as 0, so repeated numbers on an empty table restart at 1.
            c[QStringLiteral("secuencia")]
                = secuencia(ultima->isNull() && distintas(lineas.second), ultima->toInt());
            copias.push_back(CopiaAbierta { mesa, std::move(c), lineas.first });
            if (mesaCopia.isEmpty())
                mesaCopia = mesa;
        }
        if (gancho)
            gancho();
        return std::nullopt;
    };
    Resultado r = charging::mueve(db, m);
    // A line number booked meanwhile by another terminal: once more over what is there now.
    if (r.causa == platform::DbErrorKind::Constraint) {
        r = charging::mueve(db, m);
        // A second conflict is not tried again. It becomes a refusal naming the table, and the
        // database's text is kept in `error` so that avisaFin can log it.
        if (r.causa == platform::DbErrorKind::Constraint) {
            Resultado otro = charging::rehusado(kMesaEnUsoOtro.arg(mesaCopia));
            otro.error = r.error;
            r = otro;
        }
    }
    return conDepartamento(r, departamento);
}

// Gives the number of lines changed. 0 means no line has that ticket in the department, and is
// also the answer for number 0, which would otherwise match every delivery note's lines.
Result<int> ModificaClienteTicket(Db &db, int departamento, int nTiquet, int cliente)
{
    if (nTiquet == 0)
        return 0;
    return db.exec(QStringLiteral("UPDATE TiraZ SET Fk_IdCliente = ? WHERE Departamento = ? AND "
                                  "N_Tiquet = ?"),
        { cliente, departamento, nTiquet });
}

// Reads the IDs of the department's lines in Tira, both end dates included, and closes by that
// list. A line booked after the read is not in the list; trasLeer runs at just that point.
closing::ResultadoZ CierreManual(Db &db, int departamento, const QDate &desde, const QDate &hasta,
    const GanchoOperacion &trasLeer)
{
    auto filas = db.query(QStringLiteral("SELECT ID FROM Tira WHERE Departamento = ? AND Fecha >= "
                                         "? AND Fecha <= ? ORDER BY ID"),
        { departamento, desde, hasta });
    closing::ResultadoZ r;
    // Set before the first return, so a failed read and an empty range carry the same Z number as
    // a real close.
    r.z = closing::kZAMano;
    if (!filas.ok()) {
        r.error = filas.error();
        return r;
    }
    std::vector<qint64> ids;
    for (const QSqlRecord &f : *filas)
        ids.push_back(f.value(0).toLongLong());
    if (trasLeer)
        trasLeer();
    // Nothing to close counts as done: procesoZ is not called and the user sees the normal end
    // notice.
    if (ids.empty()) {
        r.hecha = true;
        return r;
    }
    closing::PeticionCierre p;
    p.z = true;
    p.departamento = departamento;
    p.dptoCierre = departamento;
    closing::OpcionesZ o;
    o.aMano = true;
    return closing::procesoZ(db, p, departamento, ids, closing::kZAMano, o);
}

namespace {

QString nombreDocumento(NumeroDocumento tipo, int numero)
{
    return (tipo == NumeroDocumento::Tiquet ? QStringLiteral("Ticket ")
                                            : QStringLiteral("Albarán "))
        + QString::number(numero);
}

void informa(const QString &texto)
{
    Modal::msgBox(texto, kTitulo, QMessageBox::Information);
}

// The end of a redo or a copy: "Proceso Terminado.", the refusal's notice, or one notice that
// names the document for a failure (rolled back: nothing was written).
void avisaFin(const Resultado &r, const QString &accion, const QString &documento)
{
    if (r.ok()) {
        informa(kProcesoTerminado);
        return;
    }
    // Refusals can carry a database text too, as the copy's second conflict does, so it is logged
    // before the kind of result is looked at.
    if (!r.error.isEmpty())
        qWarning("%s %s: %s", qPrintable(accion), qPrintable(documento), qPrintable(r.error));
    if (r.tipo == Resultado::Fallido)
        Modal::msgBox(
            QStringLiteral("No se ha podido %1 el %2: %3").arg(accion, documento, r.aviso), kTitulo,
            QMessageBox::Critical);
    else if (!r.aviso.isEmpty())
        informa(r.aviso);
}

// The document of the focused row by `tipo`, found on the window's from-date, after the
// warning; nothing when the run ends before (the notice already shown).
std::optional<int> documentoAvisado(
    const SeleccionAnalisis &sel, NumeroDocumento tipo, const QString &advertencia)
{
    if (!sel.filaActual) {
        informa(kSinTicketSeleccionado);
        return std::nullopt;
    }
    const int numero
        = tipo == NumeroDocumento::Tiquet ? sel.filaActual->nTiquet : sel.filaActual->albaran;
    // Looks on the from-date only, not over the window's whole range. A focused row whose number
    // is 0 for this type comes back as not found.
    auto hay = existeDocumentoFecha(terminal::ConexionBD(), tipo, numero, sel.cFecha);
    if (!hay.ok()) {
        Modal::msgBox(QStringLiteral("No se ha podido leer el %1: %2")
                          .arg(nombreDocumento(tipo, numero), hay.error()),
            kTitulo, QMessageBox::Critical);
        return std::nullopt;
    }
    if (!*hay) {
        informa(kProcesoTerminado);
        return std::nullopt;
    }
    Modal::msgBox(advertencia, kTitulo, QMessageBox::Warning);
    // The callers dereference sel.departamento() without a test of their own, relying on this
    // check.
    if (!sel.departamento()) {
        informa(charging::kDptoTicketNecesario);
        return std::nullopt;
    }
    return numero;
}

CambiosAnalisis rehacer(QWidget *, const SeleccionAnalisis &sel)
{
    // The selection decides which number identifies the document; copiar below works by ticket
    // number whatever the list shows.
    const NumeroDocumento tipo
        = sel.esTickets() ? NumeroDocumento::Tiquet : NumeroDocumento::Albaran;
    const auto numero = documentoAvisado(sel, tipo, kAvisoRehacer);
    if (!numero)
        return {};
    const auto r = RehaceDocumento(
        terminal::ConexionBD(), *sel.departamento(), tipo, *numero, terminal::cIDKuz);
    avisaFin(r, QStringLiteral("rehacer"), nombreDocumento(tipo, *numero));
    return {};
}

CambiosAnalisis copiar(QWidget *, const SeleccionAnalisis &sel)
{
    const auto numero = documentoAvisado(sel, NumeroDocumento::Tiquet, kAvisoCopiaMesa);
    if (!numero)
        return {};
    const auto r = CopiaTicketAbiertas(
        terminal::ConexionBD(), *sel.departamento(), *numero, terminal::cIDKuz);
    avisaFin(r, QStringLiteral("copiar"), nombreDocumento(NumeroDocumento::Tiquet, *numero));
    return {};
}

CambiosAnalisis cierreFechaDia(QWidget *, const SeleccionAnalisis &sel)
{
    const auto dpto = sel.departamento();
    if (!dpto) {
        Modal::msgBox(kDebesElegirDpto, kTitulo, QMessageBox::Critical);
        return {};
    }
    // Takes the window's whole date range, not the focused row.
    const auto r = CierreManual(terminal::ConexionBD(), *dpto, sel.cFecha, sel.cFechaFin);
    if (!r.hecha) {
        common::MuestraAviso(
            QStringLiteral("No se han podido pasar las líneas a la historia: %1").arg(r.error),
            QStringLiteral("Aviso"), QStringLiteral("Falso"));
        return {};
    }
    common::MuestraAviso(kProcesoZConcluido, QStringLiteral("Aviso"), QString());
    return {};
}

// The frame "Consulta Clientes" of the window, made the first time it is asked for.
QFrame *frameCliente(FrmAnalisis &w)
{
    // The frame is looked up by object name, so it is built and its buttons connected once per
    // window. The name set below must stay the same as this one, or each call would build another
    // frame.
    if (auto *f = w.findChild<QFrame *>(QStringLiteral("fCliente")))
        return f;
    using platform::Label;
    using platform::TouchButton;
    auto *f = new QFrame(&w);
    f->setObjectName(QStringLiteral("fCliente"));
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    w.placeTwips(f, 2400, 2700, 5300, 2700);
    auto *titulo = new QLabel(QStringLiteral("Consulta Clientes"), f);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    w.placeTwips(titulo, 120, 90, 5000, 330);
    w.placeTwips(new QLabel(QStringLiteral("Cliente Anterior:"), f), 120, 600, 1900, 420);
    auto *ant = new Label(QStringLiteral("txtAntCli"), f);
    ant->setFrameShape(QFrame::Box);
    w.placeTwips(ant, 2100, 600, 1500, 420);
    w.placeTwips(new QLabel(QStringLiteral("Cliente Nuevo:"), f), 120, 1200, 1900, 420);
    auto *nuevo = new Label(QStringLiteral("txtNewCli"), f);
    nuevo->setFrameShape(QFrame::Box);
    w.placeTwips(nuevo, 2100, 1200, 1500, 420);
    auto *buscar = new TouchButton(QStringLiteral("btnBuscaCli"), QStringLiteral("Buscar"), f);
    w.placeTwips(buscar, 3750, 1100, 1400, 620);
    auto *aceptar = new TouchButton(QStringLiteral("btnAceptarCli"), QStringLiteral("Aceptar"), f);
    w.placeTwips(aceptar, 2100, 1900, 1400, 620);
    auto *cancelar
        = new TouchButton(QStringLiteral("BtnCancelaCli"), QStringLiteral("Cancelar"), f);
    w.placeTwips(cancelar, 3750, 1900, 1400, 620);

    // The form receives the label `nuevo`; Aceptar later reads the customer number from that
    // label's caption.
    QObject::connect(buscar, &platform::TouchButton::activated, &w,
        [&w, nuevo] { platform::Forms::llamaModal<customers::frmCli>(&w, nuevo); });
    QObject::connect(cancelar, &platform::TouchButton::activated, &w, [f, ant, nuevo] {
        ant->setCaption(QStringLiteral("0"));
        nuevo->setCaption(QStringLiteral("0"));
        f->hide();
    });
    QObject::connect(aceptar, &platform::TouchButton::activated, &w, [&w, f, nuevo] {
        // The selection is read at the click, not when the frame was opened, so the ticket changed
        // is the one focused now. Each early return below leaves the frame open for another try.
        const SeleccionAnalisis sel = w.seleccion();
        if (!sel.filaActual) {
            informa(kSinTicketSeleccionado);
            return;
        }
        const int nTiquet = sel.filaActual->nTiquet;
        const auto dpto = sel.departamento();
        if (!dpto) {
            Modal::msgBox(kDebesElegirDpto, kTitulo, QMessageBox::Critical);
            return;
        }
        bool numero = false;
        // An empty or non-numeric caption leaves `numero` false; " 42 " is trimmed and gives 42.
        const int cliente = nuevo->caption().trimmed().toInt(&numero);
        if (!numero)
            return; // no customer chosen: nothing to write
        auto n = ModificaClienteTicket(terminal::ConexionBD(), *dpto, nTiquet, cliente);
        if (!n.ok()) {
            Modal::msgBox(QStringLiteral("No se ha podido cambiar el cliente del Ticket %1: %2")
                              .arg(nTiquet)
                              .arg(n.error()),
                kTitulo, QMessageBox::Critical);
            return;
        }
        if (*n == 0) {
            informa(kNoExisteTiquet);
            return;
        }
        informa(kTicketActualizado);
        w.VerDatos_Click();
        f->hide();
    });
    // Built hidden; modificarCliente fills in the previous customer before showing it.
    f->hide();
    return f;
}

CambiosAnalisis modificarCliente(QWidget *ventana, const SeleccionAnalisis &sel)
{
    auto *w = qobject_cast<FrmAnalisis *>(ventana);
    if (!w)
        return {};
    QFrame *f = frameCliente(*w);
    QString anterior;
    if (sel.filaActual) {
        // The lines of a ticket share one customer, as ModificaClienteTicket writes them all, so
        // the first by ID is enough. If the read fails the label stays empty and the frame still
        // opens.
        auto c
            = terminal::ConexionBD().scalar(QStringLiteral("SELECT Fk_IdCliente FROM TiraZ WHERE ")
                    + sel.filaActual->condicion() + QStringLiteral(" ORDER BY ID LIMIT 1"),
                sel.filaActual->valores());
        if (c.ok())
            anterior = c->toString();
    }
    // Used without a null check: frameCliente must create a Label with exactly this name.
    f->findChild<platform::Label *>(QStringLiteral("txtAntCli"))->setCaption(anterior);
    f->show();
    f->raise();
    return {};
}

} // namespace

// The strings are the keys the commands are found by. The handlers check row and department
// themselves, so nothing is tested here.
void registraOperacionesAnalisis()
{
    registraComandoAnalisis(QStringLiteral("RehacerTicketPasado"), rehacer);
    registraComandoAnalisis(QStringLiteral("CrearCopiaTicketTiraAbierta"), copiar);
    registraComandoAnalisis(QStringLiteral("CierreFechaDia"), cierreFechaDia);
    registraComandoAnalisis(QStringLiteral("ModificarClienteTicket"), modificarCliente);
}

} // namespace kuz::documents
