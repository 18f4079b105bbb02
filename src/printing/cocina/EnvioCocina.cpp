/*
 * Turns the unsent lines of a table into kitchen tickets and sends them to the department's
 * printers. Settings are read first; then one transaction reads the lines, claims them for this
 * send and queues the finished tickets, and only after the commit are tickets printed. The common
 * ticket distributes its lines here, while the other layouts hand their rows to a composer and
 * write their files before the commit. Arrays of nine run through all of it, indexed by ticket
 * type. A printer that refuses does not undo the claim: the ticket is reported as pending.
 */
#include "printing/cocina/EnvioCocina.h"

#include "common/Avisos.h"
#include "common/Traduce.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Productos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/Operaciones.h"
#include "data/tira/ReclamaLineas.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "printing/ColaComandas.h"
#include "printing/EnvioImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/cocina/AjustesCocina.h"
#include "printing/cocina/ImprimeCocina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QSet>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace kuz::printing {

using platform::Result;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("Envio de comanda...");
const QString kDocumento = QStringLiteral("Orbanza");

// The nine positions of every ticket array: 0 is the default ticket, 1 to 5 are the kitchen
// tickets and 6 to 8 the all-items tickets. The comparisons with kCocina1 and kTodo1 further down
// depend on these three groups being contiguous.
constexpr int kPred = indiceTicket(TipoComanda::Predeterminada);
constexpr int kCocina1 = indiceTicket(TipoComanda::Cocina1);
constexpr int kTodo1 = indiceTicket(TipoComanda::Todo1);

// The inverse of indiceTicket; the index has to be within 0 to 8.
TipoComanda tipoDe(int i)
{
    return TipoComanda(i);
}

// The text comes apart from the line because the all-items tickets print `texto` and the default
// and kitchen tickets `textoCocina`, which may be translated.
FilaComanda filaDe(const LineaComanda &l, const QString &texto)
{
    FilaComanda f;
    f.id = l.id;
    f.idOrigen = l.idOrigen;
    f.esMensaje = l.esMensaje;
    f.texto = texto;
    f.unidades = l.unidades;
    f.orden = l.orden;
    f.persona = l.persona;
    f.atributo = l.atributo;
    return f;
}

// The empty check comes first because unset slots are empty on both sides: without it, a kitchen
// printer that is not configured would match every line with a free slot. The comparison is exact,
// letter case included.
bool nombra(const LineaComanda &l, const QString &impresora)
{
    return !impresora.isEmpty()
        && std::find(l.impresoras.begin(), l.impresoras.end(), impresora) != l.impresoras.end();
}

} // namespace

// Looks at the counts and not at the rows, so a split that holds only rows without a count, such
// as all-items rows that are not highlighted, answers false.
bool RepartoComanda::algunaLinea() const
{
    for (int n : lineas)
        if (n > 0)
            return true;
    return false;
}

// Distributes the lines in two independent steps: first to the all-items tickets, then either to
// the default ticket or to the kitchen tickets. `filas` is what gets printed, and `lineas` decides
// whether a ticket goes out at all.
RepartoComanda ReparteComanda(
    const std::vector<LineaComanda> &lineas, const ImpresorasComanda &imp, bool resaltar)
{
    RepartoComanda r;
    // A single counter serves the three all-items tickets and is copied to each of them at the
    // end.
    int todo = 0;
    for (const LineaComanda &l : lineas) {
        if (!l.imprimeCocina || l.impreso)
            continue;
        // An all-items printer that is not set names no line: "" never matches "".
        const QString &lp1 = l.impresoras[0];
        // Without highlighting, the three all-items tickets get the same rows and each line counts
        // once, whatever printers the line names.
        if (!resaltar) {
            for (int k = 0; k < 3; ++k)
                r.filas[size_t(kTodo1 + k)].push_back(filaDe(l, l.texto));
            ++todo;
        } else {
            // With highlighting, a line enters the all-items tickets only if its first printer is
            // one of the three or its second printer is one of the first two. It then goes to all
            // three, so each shows the same dishes.
            bool suya = false;
            for (int k = 0; k < 3; ++k)
                suya = suya || (!lp1.isEmpty() && lp1 == imp.todo[size_t(k)]);
            const QString &lp2 = l.impresoras[1];
            const bool segunda = !lp2.isEmpty() && (lp2 == imp.todo[0] || lp2 == imp.todo[1]);
            if (suya || segunda) {
                for (int k = 0; k < 3; ++k) {
                    FilaComanda f = filaDe(l, l.texto);
                    // With all-items printers A, B and C and a line whose first printer is B, the
                    // row is highlighted on the second ticket alone and the count rises by 1. A
                    // line that enters through its second printer is highlighted nowhere and adds
                    // nothing to the count.
                    f.resaltada = !lp1.isEmpty() && lp1 == imp.todo[size_t(k)];
                    if (f.resaltada)
                        ++todo;
                    r.filas[size_t(kTodo1 + k)].push_back(std::move(f));
                }
            }
        }
        // A line for the default ticket never goes on to the kitchen tickets, even when no default
        // printer is set; the `continue` stands outside the printer check for that reason.
        if (l.enviaPredCocina) {
            if (!imp.predeterminada.isEmpty()) {
                r.filas[kPred].push_back(filaDe(l, l.textoCocina));
                ++r.lineas[kPred];
            }
            continue;
        }
        // A line naming one printer in two slots reaches its ticket once.
        for (int k = 0; k < 5; ++k) {
            if (nombra(l, imp.cocina[size_t(k)])) {
                r.filas[size_t(kCocina1 + k)].push_back(filaDe(l, l.textoCocina));
                ++r.lineas[size_t(kCocina1 + k)];
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        r.lineas[size_t(kTodo1 + k)] = todo;
    return r;
}

// Takes out the rows that would come out twice when several tickets share a printer. The decision
// is made by RepetidasPorImpresora; this function describes each row to it and erases what it
// names.
void UnaVezPorImpresora(
    RepartoComanda &r, const std::array<QString, kTicketsComanda> &impresoras, bool resaltar)
{
    std::array<std::vector<RenglonComanda>, kTicketsComanda> renglones;
    for (int i = 0; i < kTicketsComanda; ++i) {
        const bool todo = i >= kTodo1;
        // The last flag repeats the counting rule of ReparteComanda: a row is marked false only on
        // an all-items ticket with highlighting on and the row itself not highlighted. The two
        // rules have to change together.
        for (const FilaComanda &f : r.filas[size_t(i)])
            renglones[size_t(i)].push_back(
                { f.id, !f.esMensaje, !todo || !resaltar || f.resaltada });
    }
    const auto fuera = RepetidasPorImpresora(impresoras, renglones, r.lineas);
    for (int i = 0; i < kTicketsComanda; ++i) {
        const QSet<qlonglong> &quita = fuera[size_t(i)];
        std::vector<FilaComanda> &filas = r.filas[size_t(i)];
        // Rows are erased by ID within one ticket, so the same line can stay on another ticket.
        filas.erase(std::remove_if(filas.begin(), filas.end(),
                        [&quita](const FilaComanda &f) { return quita.contains(f.id); }),
            filas.end());
    }
}

// Joins lines that would print alike into one line with the sum of their units. Dishes are grouped
// first and messages second, because a message belongs to the group of its dish and not to the
// single line it was written for.
std::vector<LineaComanda> AgrupaLineasComanda(const std::vector<LineaComanda> &lineas)
{
    // What a line prints, and where: equal keys print as one line.
    using Clave = std::tuple<bool, int, int, QString, QString, int, QString, bool, bool, bool,
        qlonglong, QString, QString, QString, QString, QString, QString>;
    // The origin is a parameter because a message is compared by the ID of its dish's group, not
    // by its stored origin; dishes pass 0. Sent state and all six printers are in the key, so
    // lines bound for different places never join.
    auto clave = [](const LineaComanda &l, qlonglong origen) {
        return Clave { l.esMensaje, l.categoria, l.codigo, l.desc, l.atributo, l.orden, l.persona,
            l.imprimeCocina, l.enviaPredCocina, l.impreso, origen, l.impresoras[0], l.impresoras[1],
            l.impresoras[2], l.impresoras[3], l.impresoras[4], l.impresoras[5] };
    };
    struct Grupo
    {
        LineaComanda linea;
        std::vector<size_t> mensajes; // the message groups tied to this dish group
        bool suelto = true; // printed in its own place
    };
    // Groups are referred to by position and never by pointer, as the vector moves its elements
    // when it grows.
    std::vector<Grupo> grupos;
    std::map<Clave, size_t> porClave;
    QHash<qlonglong, size_t> grupoDelPlato; // a dish's ID -> its group

    // Adds a line to its group, or opens one, and returns the group's position. The first line
    // supplies the remaining fields, while ID and sequence keep the lowest: IDs 12 and 9 with 1
    // and 2 units become ID 9 with 3 units.
    auto suma = [&](const LineaComanda &l, const Clave &k) {
        const auto it = porClave.find(k);
        if (it == porClave.end()) {
            porClave.emplace(k, grupos.size());
            grupos.push_back({ l, {}, true });
            return grupos.size() - 1;
        }
        LineaComanda &g = grupos[it->second].linea;
        g.unidades += l.unidades;
        g.id = std::min(g.id, l.id);
        g.secuencia = std::min(g.secuencia, l.secuencia);
        return it->second;
    };

    for (const LineaComanda &l : lineas) {
        if (!l.esMensaje)
            grupoDelPlato.insert(l.id, suma(l, clave(l, 0)));
    }
    // Ids are final only once every dish is in: a message then points at its group's ID.
    for (const LineaComanda &l : lineas) {
        if (!l.esMensaje)
            continue;
        const auto plato = grupoDelPlato.constFind(l.idOrigen);
        const qlonglong origen
            = plato == grupoDelPlato.constEnd() ? l.idOrigen : grupos[*plato].linea.id;
        // This has to be asked before `suma`, which inserts the key; afterwards no message would
        // look new.
        const bool nuevo = porClave.find(clave(l, origen)) == porClave.end();
        const size_t g = suma(l, clave(l, origen));
        grupos[g].linea.idOrigen = origen;
        // Only the first message of a group is tied to its dish, otherwise the dish would list the
        // same message group twice. One without a dish stays `suelto` and prints in its own place.
        if (nuevo && plato != grupoDelPlato.constEnd()) {
            grupos[g].suelto = false;
            grupos[*plato].mensajes.push_back(g);
        }
    }

    // Groups in the order of their first line (the lines come in print order), each dish group
    // followed by its messages.
    std::vector<LineaComanda> out;
    out.reserve(grupos.size());
    // Tied messages are skipped in the outer loop because they come out right behind their dish.
    for (const Grupo &g : grupos) {
        if (!g.suelto)
            continue;
        out.push_back(g.linea);
        for (size_t m : g.mensajes)
            out.push_back(grupos[m].linea);
    }
    return out;
}

namespace {

QString dispositivo(const QString &cadena)
{
    return cadena.isEmpty() ? QString() : DispositivoImpresora(cadena);
}

} // namespace

// Gathers what a send needs before any line is claimed: printers, copies, options and header. A
// failure here therefore leaves the table's lines untouched. Nothing is written.
Result<DatosComanda> LeeDatosComanda(const ContextoComanda &c, VarianteComanda variante)
{
    DatosComanda d;
    d.variante = variante;
    const auto dpto = LeeCocinaDpto(c.dpto);
    if (!dpto.ok())
        return Result<DatosComanda>::failureOf(dpto);
    d.dpto = *dpto;
    // The default ticket and kitchen ticket 1 both print on Impresora2.
    d.impresoras.predeterminada = dispositivo(dpto->impresoras[0]);
    for (int k = 0; k < 5; ++k)
        d.impresoras.cocina[size_t(k)] = dispositivo(dpto->impresoras[size_t(k)]);
    for (int k = 0; k < 3; ++k)
        d.impresoras.todo[size_t(k)] = dispositivo(dpto->todo[size_t(k)]);
    for (int i = 0; i < kTicketsComanda; ++i) {
        // Kitchen tickets at indexes 1 to 5 take the copies of that same number; the default
        // ticket and the all-items tickets take number 0. A stored 0 is raised to one copy.
        const int n = i >= kCocina1 && i < kTodo1 ? i - kCocina1 + 1 : 0;
        d.copias[size_t(i)] = std::max(1, dpto->copias[size_t(n)]);
    }

    const auto opciones = OpcionesComandaActuales(c.dpto, c.porPersona, dpto->resaltar);
    if (!opciones.ok())
        return Result<DatosComanda>::failureOf(opciones);
    d.opciones = *opciones;
    if (variante != VarianteComanda::Comun) {
        d.unica = terminal::activo(terminal::Param.lPiraxe);
        OpcionesVariante &o = d.opcionesVariante;
        o.lineasBlanco = d.opciones.lineasBlanco;
        o.resaltar = dpto->resaltar;
        o.porPersona = c.porPersona;
        QString todo = o.ordenTodo;
        o.ordenTodo = common::Traduce(todo, terminal::lIdiomaActual);
        QString pred = o.ordenPred;
        o.ordenPred = common::Traduce(pred, terminal::lIdiomaActual);
        for (int i = 0; i < kTicketsComanda; ++i) {
            const int n = DisenoComanda(variante, TipoComanda(i)).envio.copias;
            d.copias[size_t(i)] = std::max(1, dpto->copias[size_t(n)]);
        }
        // Sites that route the first all-items ticket by the table's number.
        if (terminal::activo(terminal::Param.lRestPelmok))
            if (const int slot = SlotTodoPorMesa(c.mesa); slot >= 0)
                d.envio[size_t(kTodo1)] = dispositivo(dpto->todo[size_t(slot)]);
    }

    // A waiter's name that cannot be read leaves the header's line empty, not the kitchen
    // without its order.
    const auto camarero = data::NombreCamarero(c.camarero, c.dpto);
    if (!camarero.ok())
        qWarning("Comanda de cocina: %s", qPrintable(camarero.error()));
    d.cabecera.departamento = c.departamento;
    d.cabecera.momento = platform::Clock::now();
    d.cabecera.camarero = camarero.valueOr(QString());
    d.cabecera.codigoCamarero = c.camarero;
    d.cabecera.mesa = c.mesa;
    d.cabecera.comensales = c.comensales;
    d.cabecera.cliente = c.cliente;
    return d;
}

namespace {

// leeLineas takes the columns by position, so a new column belongs at the end or the numbers there
// must move. The order by course and sequence is the print order that the split and the grouping
// preserve.
const QString kLineas = QStringLiteral(
    "SELECT ID, Secuencia, ImprimeCocina, EnviaPredCocina, lImpreso, EsMensaje, ID_Origen, "
    "IdCategoria, Codigo, \"Desc\", Desc2, Atributo, Unidades, Orden, Persona, Impresora1, "
    "Impresora2, Impresora3, Impresora4, Impresora5, Impresora6 FROM cTiraAbierta "
    "WHERE Departamento = ? AND Mesa = ? ORDER BY Orden, Secuencia");

Result<std::vector<LineaComanda>> leeLineas(platform::Db &db, const ContextoComanda &c)
{
    const auto filas = db.query(kLineas, { c.dpto, c.mesa });
    if (!filas.ok())
        return Result<std::vector<LineaComanda>>::failureOf(filas);
    const bool idiomas = terminal::activo(terminal::Param.lImprimeComandaIdiomas);
    std::vector<LineaComanda> out;
    std::vector<bool> sinProducto;
    for (const QSqlRecord &r : *filas) {
        LineaComanda l;
        l.id = r.value(0).toLongLong();
        l.secuencia = r.value(1).toInt();
        // A Null reads as 0 in these flags, so here a line with a Null lImpreso counts as not
        // sent; leeFilas treats that case the other way round.
        l.imprimeCocina = r.value(2).toInt() != 0;
        l.enviaPredCocina = r.value(3).toInt() != 0;
        l.impreso = r.value(4).toInt() != 0;
        l.esMensaje = r.value(5).toInt() != 0;
        l.idOrigen = r.value(6).toLongLong();
        l.categoria = r.value(7).toInt();
        l.codigo = r.value(8).toInt();
        l.desc = r.value(9).toString();
        l.texto = r.value(10).toString();
        l.textoCocina = l.texto;
        l.atributo = r.value(11).toString();
        l.unidades = r.value(12).toDouble();
        l.orden = r.value(13).toInt();
        l.persona = r.value(14).toString();
        for (int i = 0; i < 6; ++i) {
            const QString p = r.value(15 + i).toString();
            l.impresoras[size_t(i)] = p.isEmpty() ? QString() : DispositivoImpresora(p);
        }
        // Only lines that are about to print and have no text of their own are translated, and
        // only for the default and kitchen tickets. A failed translation ends the read before any
        // claim, so the table can be sent again.
        if (idiomas && l.desc.isEmpty() && l.imprimeCocina && !l.impreso) {
            const auto t = data::DescripcionProductoIdioma(l.categoria, l.codigo);
            if (!t.ok())
                return Result<std::vector<LineaComanda>>::failureOf(t);
            l.textoCocina = *t;
        }
        // Kept in step with `out`, one entry for each line: true when ImprimeCocina is Null and
        // both category and code are 0. RutaDelPlato gets both lists once all the lines are in.
        sinProducto.push_back(r.value(2).isNull() && l.categoria == 0 && l.codigo == 0);
        out.push_back(std::move(l));
    }
    RutaDelPlato(out, sinProducto);
    return out;
}

// Every unsent line of the table is marked sent by this send, each by its own claim: a line
// another terminal's send claimed first is left to that send.
Result<std::vector<LineaComanda>> reclama(platform::Db &db, const std::vector<LineaComanda> &lineas)
{
    std::vector<LineaComanda> propias;
    // The filter looks only at the sent mark, so lines that do not print in the kitchen are
    // claimed as well; ReparteComanda leaves them out later. An error part way drops the whole
    // list, and the caller returns without a commit.
    const Status st = data::ReclamaFilas(
        db, lineas, [](const LineaComanda &l) { return !l.impreso; },
        [&](const LineaComanda &l, bool ganada) {
            if (ganada)
                propias.push_back(l);
        });
    if (!st.ok())
        return Result<std::vector<LineaComanda>>::failureOf(st);
    return propias;
}

void borra(const std::vector<TicketComanda> &tickets)
{
    for (const TicketComanda &t : tickets)
        QFile::remove(t.ruta);
}

// Every ticket's rows in one write; each ticket keeps its own for its sender.
Status encolaTickets(platform::Db &db, const std::vector<TrabajoComanda> &trabajos,
    std::vector<TicketComanda> &tickets)
{
    // With nothing to print, there is no queue write and the result is a success, so the claims
    // can still be committed.
    if (trabajos.empty())
        return {};
    auto filas = EncolaComandas(db, trabajos);
    if (!filas.ok())
        return Status::failure(filas.error());
    // The rows come back in the order of the jobs, and position i is ticket i. Callers must
    // therefore add to `tickets` and `trabajos` in pairs.
    for (size_t i = 0; i < tickets.size(); ++i)
        tickets[i].cola = std::move((*filas)[i]);
    return {};
}

QString impresoraDe(const DatosComanda &d, int i)
{
    // A set override wins even when it is empty; the ticket then has no printer and is not sent.
    if (d.envio[size_t(i)])
        return *d.envio[size_t(i)];
    if (i == kPred)
        return d.impresoras.predeterminada;
    if (i < kTodo1)
        return d.impresoras.cocina[size_t(i - kCocina1)];
    // Indexes 1 to 5 were mapped above to kitchen positions 0 to 4; what is left, 6 to 8, maps to
    // all-items positions 0 to 2.
    return d.impresoras.todo[size_t(i - kTodo1)];
}

// Each ticket's printer, "" for none.
std::array<QString, kTicketsComanda> impresorasDe(const DatosComanda &d)
{
    std::array<QString, kTicketsComanda> out;
    for (int i = 0; i < kTicketsComanda; ++i)
        out[size_t(i)] = impresoraDe(d, i);
    return out;
}

// The order tickets go out in: the all-items tickets, the default ticket, kitchen 1 to 5.
constexpr int kOrdenEnvio[kTicketsComanda] = { 6, 7, 8, 0, 1, 2, 3, 4, 5 };

// also AbreFicherosComanda, CierraFicherosComanda: each ticket's file is written whole here
Result<ComandaPreparada> encola(platform::Db &db, const DatosComanda &d, RepartoComanda reparto)
{
    ComandaPreparada p;
    // Read before repeated rows are taken out and tickets without a printer are skipped, so it
    // describes the split of the lines and not the number of tickets queued.
    p.algunaLinea = reparto.algunaLinea();
    const std::array<QString, kTicketsComanda> impresoras = impresorasDe(d);
    UnaVezPorImpresora(reparto, impresoras, d.opciones.resaltar);
    std::vector<TrabajoComanda> trabajos;
    for (int i : kOrdenEnvio) {
        const TipoComanda tipo = tipoDe(i);
        const QString &impresora = impresoras[size_t(i)];
        // A ticket with rows but no count is left out, as is one without a printer.
        if (reparto.lineas[size_t(i)] <= 0 || impresora.isEmpty())
            continue;
        const QByteArray bytes
            = FicheroComanda(tipo, d.cabecera, reparto.filas[size_t(i)], d.opciones);
        // The queue row holds the ticket's bytes, so the print file is only the ticket's key;
        // it is written only for the test preview.
        const QString ruta = QDir::temp().filePath(QStringLiteral("KUZ-comanda-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp"));
        if (terminal::Param.lTest == QLatin1String("1")) {
            QFile f(ruta);
            // The failed file is removed by its own path because its ticket is not in the list
            // yet; `borra` then takes the files of the tickets before it.
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size()
                || !f.flush()) {
                f.close();
                QFile::remove(ruta);
                borra(p.tickets);
                return Result<ComandaPreparada>::failure(
                    QStringLiteral("No se puede escribir el fichero de la comanda de ")
                    + impresora);
            }
        }
        // Ticket and job are added together, since encolaTickets pairs them by position. The last
        // field stays empty until the queue row exists.
        p.tickets.push_back({ tipo, impresora, ruta, {} });
        trabajos.push_back({ impresora, kDocumento, ruta, d.copias[size_t(i)], bytes });
    }
    if (const Status st = encolaTickets(db, trabajos, p.tickets); !st.ok()) {
        borra(p.tickets);
        return Result<ComandaPreparada>::failureOf(st);
    }
    return p;
}

} // namespace

namespace {

// The list ends in a comma on purpose: leeFilas adds the amount as the nineteenth column, read at
// position 18.
const QString kFilas = QStringLiteral(
    "SELECT ID, ImprimeCocina, EnviaPredCocina, lImpreso, \"Desc\", Desc2, IdCategoria, Codigo, "
    "Orden, Unidades, Persona, Atributo, Impresora1, Impresora2, Impresora3, Impresora4, "
    "Impresora5, Impresora6, ");

// Reads the table's rows for the layouts other than the common one, from the grouped view of the
// lines or from the lines themselves. Both give the same columns in the same order, so one loop
// serves the two.
Result<std::vector<FilaVariante>> leeFilas(
    platform::Db &db, const ContextoComanda &c, bool agrupadas)
{
    // A grouped row's amount is that of the lines its claim wins.
    const QString sql = kFilas
        + (agrupadas ? QStringLiteral("0 AS Importe FROM cTiraAbiertaAgrupado")
                     : QStringLiteral("Importe FROM cTiraAbierta"))
        + QStringLiteral(" WHERE Departamento = ? AND Mesa = ? ORDER BY Orden, Secuencia");
    const auto filas = db.query(sql, { c.dpto, c.mesa });
    if (!filas.ok())
        return Result<std::vector<FilaVariante>>::failureOf(filas);
    const bool idiomas = terminal::activo(terminal::Param.lImprimeComandaIdiomas);
    std::vector<FilaVariante> out;
    out.reserve(size_t(filas->size()));
    for (const QSqlRecord &r : *filas) {
        FilaVariante f;
        f.id = r.value(0).toLongLong();
        f.imprimeCocina = r.value(1).toInt() != 0;
        f.enviaPredCocina = r.value(2).toInt() != 0;
        // A Null sent mark counts as sent here, so such a row is neither claimed nor translated.
        f.impreso = r.value(3).isNull() || r.value(3).toInt() != 0;
        if (!r.value(4).isNull())
            f.desc = r.value(4).toString();
        // A Null text and an empty one differ: only a Null falls back to the catalogue text, while
        // an empty text of its own is kept as it is.
        f.descCatalogo = f.desc ? QString() : r.value(5).toString();
        f.descCocina = f.descCatalogo;
        const int categoria = r.value(6).toInt();
        const int codigo = r.value(7).toInt();
        f.orden = r.value(8).toInt();
        f.unidades = r.value(9).toDouble();
        if (!r.value(10).isNull())
            f.persona = r.value(10).toString();
        f.atributo = r.value(11).toString();
        for (int i = 0; i < 6; ++i)
            f.impresoras[size_t(i)] = dispositivo(r.value(12 + i).toString());
        // Looks at the stored Null and not at the device name: a column that holds an empty string
        // does not count as lacking its first printer.
        f.sinImpresora1 = r.value(12).isNull();
        const auto precio = platform::Importe::fromVariant(r.value(18), platform::Importe());
        if (!precio.ok())
            return Result<std::vector<FilaVariante>>::failureOf(precio);
        // The column holds the price of one unit, so 2.50 with 3 units gives 7.50. Grouped rows
        // get 0 here and their amount when they are claimed.
        f.importe = precio->multiplica(f.unidades);
        if (idiomas && !f.desc && f.imprimeCocina && !f.impreso) {
            const auto t = data::DescripcionProductoIdioma(categoria, codigo);
            if (!t.ok())
                return Result<std::vector<FilaVariante>>::failureOf(t);
            f.descCocina = *t;
        }
        out.push_back(std::move(f));
    }
    return out;
}

// Every unsent row is claimed, a grouped row as its group with the units of the lines it won;
// a row whose claim wins nothing is another send's and counts as sent here. The single-printer
// ticket claims only the rows it prints (those with a first printer).
Result<std::vector<qlonglong>> reclamaFilas(platform::Db &db, const ContextoComanda &c,
    bool agrupadas, bool unica, std::vector<FilaVariante> &filas)
{
    // Collects the IDs of the lines really won. For grouped rows it can be longer than the list of
    // rows, because each group adds all its lines.
    std::vector<qlonglong> ids;
    if (!agrupadas) {
        const Status st = data::ReclamaFilas(
            db, filas,
            [&](const FilaVariante &f) { return !f.impreso && !(unica && f.sinImpresora1); },
            [&](FilaVariante &f, bool ganada) {
                f.impreso = !ganada;
                if (ganada)
                    ids.push_back(f.id);
            });
        if (!st.ok())
            return Result<std::vector<qlonglong>>::failureOf(st);
        return ids;
    }
    for (FilaVariante &f : filas) {
        if (f.impreso || (unica && f.sinImpresora1))
            continue;
        const auto g = data::ReclamaGrupo(db, c.dpto, c.mesa, f.id);
        if (!g.ok())
            return Result<std::vector<qlonglong>>::failureOf(g);
        // The units read earlier are replaced by those of the lines won: if a group was read with
        // 5 units and another send had claimed 2 of them, this ticket prints 3.
        f.impreso = !g->ganado();
        if (g->ganado()) {
            f.unidades = g->unidades;
            f.importe = g->importe;
            ids.insert(ids.end(), g->ids.begin(), g->ids.end());
        }
    }
    return ids;
}

// The print files of a slot layout (nine, or the single-printer ticket's one), made before
// anything is claimed and kept open in `abiertos` until their tickets are written.
using FicherosAbiertos = std::array<std::unique_ptr<QFile>, kTicketsComanda>;
// Creates the files or none: the first that fails closes and removes those already made. Doing
// this ahead of the transaction means that a full or forbidden temporary folder is found before
// any line is marked.
Result<std::array<QString, kTicketsComanda>> creaFicheros(bool unica, FicherosAbiertos &abiertos)
{
    std::array<QString, kTicketsComanda> rutas;
    for (size_t i = 0; i < rutas.size(); ++i) {
        // The single-printer ticket uses slot 0 only; the other slots keep a null file and an
        // empty path, which is why the clean-up loops test both.
        if (unica && i > 0)
            break;
        abiertos[i] = std::make_unique<QFile>();
        QString &r = rutas[i];
        r = CreaFicheroTemporal(*abiertos[i]);
        if (r.isEmpty()) {
            for (auto &f : abiertos)
                if (f)
                    f->close();
            for (const QString &hecha : rutas)
                if (!hecha.isEmpty())
                    QFile::remove(hecha);
            return Result<std::array<QString, kTicketsComanda>>::failure(
                QStringLiteral("No se puede crear el fichero de la comanda en ")
                + QDir::toNativeSeparators(QDir::tempPath()));
        }
    }
    return rutas;
}

bool escribeFichero(QFile &f, const QByteArray &bytes)
{
    // The file is closed whatever the result, so the sender or the clean-up finds it free. A short
    // write counts as a failure.
    const bool ok = f.isOpen() && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    return ok;
}

// The slot layouts' claim and queue; the files that do not go are deleted.
Result<ComandaPreparada> preparaVariante(
    platform::Db &db, const ContextoComanda &c, const DatosComanda &d)
{
    // Runs in a fixed order: files, transaction, read, claim, compose, write, queue, commit. Each
    // failure removes the files and returns without a commit, so the lines can be sent again.
    FicherosAbiertos abiertos;
    const auto rutas = creaFicheros(d.unica, abiertos);
    if (!rutas.ok())
        return Result<ComandaPreparada>::failureOf(rutas);
    auto borraTodo = [&rutas, &abiertos] {
        for (auto &f : abiertos)
            if (f)
                f->close();
        for (const QString &r : *rutas)
            if (!r.isEmpty())
                QFile::remove(r);
    };
    // Grouped rows need both the grouped layout and its switch; the one-colour layout reads single
    // lines even with the switch on.
    const bool agrupadas = d.variante == VarianteComanda::Agrupada
        && terminal::activo(terminal::Param.lAgrupaComandaCocina);
    platform::Transaction t(db);
    if (!t.active()) {
        borraTodo();
        return Result<ComandaPreparada>::failure(t.error());
    }
    auto filas = leeFilas(db, c, agrupadas);
    if (!filas.ok()) {
        borraTodo();
        return Result<ComandaPreparada>::failureOf(filas);
    }
    const auto ids = reclamaFilas(db, c, agrupadas, d.unica, filas.value());
    if (!ids.ok()) {
        borraTodo();
        return Result<ComandaPreparada>::failureOf(ids);
    }
    ComandaPreparada p;
    p.variante = d.variante;
    p.unica = d.unica;
    // Tells that the table has rows at all, sent or not; imprimeVariante uses it to decide whether
    // the screen leaves the table.
    p.conFilas = !filas->empty();
    std::vector<TrabajoComanda> trabajos;
    // Writes one slot's file and notes its job. On a failure it only reports: the callers run
    // borraTodo, which covers this file too because it goes by the paths created at the start.
    auto encolaUno = [&](TipoComanda tipo, const QString &impresora, int i, const QByteArray &bytes,
                         int copias) -> Status {
        const QString &ruta = (*rutas)[size_t(i)];
        p.tickets.push_back({ tipo, impresora, ruta, {} });
        if (!escribeFichero(*abiertos[size_t(i)], bytes))
            return Status::failure(
                QStringLiteral("No se puede escribir el fichero de la comanda de ") + impresora);
        trabajos.push_back({ impresora, kDocumento, ruta, copias, bytes });
        return {};
    };
    // The claims and the queue rows stand or fall together; the files go after this.
    auto confirma = [&]() -> Result<ComandaPreparada> {
        if (const Status st = encolaTickets(db, trabajos, p.tickets); !st.ok()) {
            borraTodo();
            return Result<ComandaPreparada>::failureOf(st);
        }
        if (const Status st = t.commit(); !st.ok()) {
            borraTodo();
            return Result<ComandaPreparada>::failureOf(st);
        }
        p.lineas = *ids;
        return p;
    };
    if (d.unica) {
        const ComandaUnica u = ComponeComandaUnica(
            d.cabecera, *filas, terminal::activo(terminal::Param.lImpPrecioComanda));
        p.algunaLinea = u.lineas > 0;
        // With nothing to print the file goes, but the code still reaches `confirma`, which
        // commits with no queue row; rows claimed without producing a ticket thus stay marked as
        // sent.
        if (u.lineas <= 0) {
            borraTodo();
        } else if (const Status st
                   = encolaUno(TipoComanda::Predeterminada, u.impresora, 0, u.bytes, 1);
                   !st.ok()) {
            borraTodo();
            return Result<ComandaPreparada>::failureOf(st);
        }
        return confirma();
    }
    const std::array<QString, kTicketsComanda> impresoras = impresorasDe(d);
    // The composer gets the configured printers as well as the effective ones, which differ where
    // the table's number chose another all-items printer.
    const FicherosVariante f = ComponeComandaVariante(
        d.variante, d.cabecera, d.impresoras, *filas, d.opcionesVariante, &impresoras);
    p.algunaLinea = f.algunaLinea();
    for (int i : kOrdenEnvio) {
        const QString &ruta = (*rutas)[size_t(i)];
        const QString &impresora = impresoras[size_t(i)];
        if (f.lineas[size_t(i)] <= 0 || impresora.isEmpty()) {
            // The file is closed before it is removed because some platforms, Windows among them,
            // refuse to delete an open file.
            abiertos[size_t(i)]->close();
            QFile::remove(ruta);
            continue;
        }
        if (const Status st
            = encolaUno(tipoDe(i), impresora, i, f.bytes[size_t(i)], d.copias[size_t(i)]);
            !st.ok()) {
            borraTodo();
            return Result<ComandaPreparada>::failureOf(st);
        }
    }
    return confirma();
}

} // namespace

// Claims the table's unsent lines and queues their tickets in one transaction. On return the lines
// are marked and the tickets wait in the queue; printing is left to EnviaTicketsComanda. A failure
// at any step returns before the commit or reports that the commit itself failed.
Result<ComandaPreparada> PreparaComanda(
    platform::Db &db, const ContextoComanda &c, const DatosComanda &d)
{
    if (d.variante != VarianteComanda::Comun)
        return preparaVariante(db, c, d);
    platform::Transaction t(db);
    if (!t.active())
        return Result<ComandaPreparada>::failure(t.error());
    const auto lineas = leeLineas(db, c);
    if (!lineas.ok())
        return Result<ComandaPreparada>::failureOf(lineas);
    const auto reclamadas = reclama(db, *lineas);
    if (!reclamadas.ok())
        return Result<ComandaPreparada>::failureOf(reclamadas);
    // Grouping comes after the claim so that the sums hold only units this send has won; lines
    // taken by another terminal would otherwise be printed twice.
    const std::vector<LineaComanda> propias = terminal::activo(terminal::Param.lAgrupaComandaCocina)
        ? AgrupaLineasComanda(*reclamadas)
        : *reclamadas;
    auto p = encola(db, d, ReparteComanda(propias, d.impresoras, d.opciones.resaltar));
    if (!p.ok())
        return p;
    if (const Status st = t.commit(); !st.ok()) {
        borra(p->tickets);
        return Result<ComandaPreparada>::failureOf(st);
    }
    // The result keeps every line read, sent or not, and the IDs claimed. The IDs come from the
    // list before grouping, since a group keeps just the lowest of its own.
    ComandaPreparada out = *p;
    out.leidas = *lineas;
    out.conFilas = !lineas->empty();
    for (const LineaComanda &l : *reclamadas)
        out.lineas.push_back(l.id);
    return out;
}

namespace {

// A table that cannot be released is only logged; the order goes on to the kitchen all the same.
void liberaMesa(const ContextoComanda &c)
{
    // Only this terminal's own hold: another terminal may be serving the table right now.
    if (const Status st = data::LiberaMesaPropia(c.dpto, c.mesa, terminal::cIDKuz); !st.ok())
        qWarning("No se pudo liberar la mesa %s: %s", qPrintable(c.mesa), qPrintable(st.error()));
}

// The test preview of the kitchen tickets 1 to 4 and the first two all-items tickets.
void muestraPrueba(const ComandaPreparada &p)
{
    // Only tickets that were queued appear here, and their files exist just in test mode, where
    // `encola` writes them.
    for (const TicketComanda &t : p.tickets) {
        switch (t.tipo) {
        case TipoComanda::Cocina1:
        case TipoComanda::Cocina2:
        case TipoComanda::Cocina3:
        case TipoComanda::Cocina4:
        case TipoComanda::Todo1:
        case TipoComanda::Todo2:
            AbreEnEditor(t.ruta);
            break;
        default:
            break;
        }
    }
}

// A slot layout's file to its printer: its copies and buzzer by the layout's table.
bool enviaFichero(int dpto, const DatosComanda &d, VarianteComanda v, TicketComanda t)
{
    const CocinaDpto &ajustes = d.dpto;
    const EnvioFichero e = DisenoComanda(v, t.tipo).envio;
    // The general switch must be on in any case; the layout then asks for the buzzer always or by
    // the printer's own setting. Printers count from 1, so printer 3 reads position 2.
    const bool pitido = terminal::activo(terminal::Param.lPitidoComandas)
        && (e.pitido == PitidoFichero::Siempre
            || (e.pitido == PitidoFichero::PorImpresora
                && ajustes.pitidos[size_t(e.impresora - 1)]));
    return EnviaComandaConReintento(dpto,
        { e.copias, std::nullopt, d.copias[size_t(indiceTicket(t.tipo))], std::move(t.cola) },
        t.impresora, t.ruta, pitido);
}

// One ticket to its printer with the retry question; false when it was given up.
bool envia(int dpto, const DatosComanda &d, const ComandaPreparada &p, TicketComanda t)
{
    // Chooses copies and buzzer by the kind of ticket. The single-printer case is settled first,
    // as its type is the default ticket's and it would otherwise follow that rule, and the other
    // layouts go by their table.
    const CocinaDpto &ajustes = d.dpto;
    // The copies read with the department's settings, as the ticket was queued with them.
    const int leidas = d.copias[size_t(indiceTicket(t.tipo))];
    // The single-printer ticket: one copy, the buzzer of its printer, the site's fixed kitchen
    // printers also when the first line names no printer.
    if (p.unica)
        return EnviaComandaConReintento(dpto, { 0, 1 }, t.impresora, t.ruta,
            terminal::activo(terminal::Param.lPitidoComandas), SiNoHayImpresora::Envia);
    if (p.variante != VarianteComanda::Comun)
        return enviaFichero(dpto, d, p.variante, std::move(t));
    const bool pitidos = terminal::activo(terminal::Param.lPitidoComandas);
    // The first two all-items tickets go through ImprimeComanda, which gets neither the copies
    // read nor the queue row. The third never asks for the buzzer, and the default ticket asks for
    // it on the general switch alone.
    switch (t.tipo) {
    case TipoComanda::Todo1:
    case TipoComanda::Todo2:
        return ImprimeComanda(dpto, t.impresora, t.ruta);
    case TipoComanda::Todo3:
        return EnviaComandaConReintento(
            dpto, { 0, std::nullopt, leidas, std::move(t.cola) }, t.impresora, t.ruta, false);
    case TipoComanda::Predeterminada:
        return EnviaComandaConReintento(
            dpto, { 0, std::nullopt, leidas, std::move(t.cola) }, t.impresora, t.ruta, pitidos);
    default:
        break;
    }
    // Index 1 is kitchen printer 1, so n runs from 1 to 5: it is used as it stands for the copies
    // and less one for the buzzer list.
    const int n = indiceTicket(t.tipo) - kCocina1 + 1;
    const bool pitido = pitidos && ajustes.pitidos[size_t(n - 1)];
    return EnviaComandaConReintento(
        dpto, { n, std::nullopt, leidas, std::move(t.cola) }, t.impresora, t.ruta, pitido);
}

void avisoFallo(const QString &error)
{
    platform::Modal::msgBox(QStringLiteral("No se ha podido enviar la comanda: ") + error, kTitulo,
        QMessageBox::Critical);
}

} // namespace

QStringList EnviaTicketsComanda(int dpto, const DatosComanda &d, const ComandaPreparada &p)
{
    // Sends every ticket in the order it was queued and goes on after one is given up, so a
    // printer out of service does not hold back the others. Returns the printers still owed, each
    // named once.
    QStringList pendientes;
    for (const TicketComanda &t : p.tickets) {
        if (envia(dpto, d, p, t))
            continue;
        // The single ticket is pending on the printers it goes to, the fixed ones first.
        QStringList suyas;
        if (p.unica)
            for (const DestinoComanda &dest : DestinosComanda(t.impresora, 1))
                suyas << dest.impresora;
        else
            suyas << t.impresora;
        for (const QString &i : std::as_const(suyas))
            if (!i.isEmpty() && !pendientes.contains(i))
                pendientes << i;
    }
    return pendientes;
}

// For callers that need only the claim and the queue: it reads the settings itself and uses the
// terminal's connection.
Result<ComandaPreparada> PreparaComanda(const ContextoComanda &c)
{
    const auto datos = LeeDatosComanda(c);
    if (!datos.ok())
        return Result<ComandaPreparada>::failureOf(datos);
    return PreparaComanda(terminal::ConexionBD(), c, *datos);
}

namespace {

void confirma(const ResultadoComanda &r)
{
    if (r.pendientes.isEmpty())
        platform::Modal::msgBox(
            QStringLiteral("Comanda Enviada"), kTitulo, QMessageBox::Information);
    else
        platform::Modal::msgBox(QStringLiteral("Comanda no enviada a: ")
                + r.pendientes.join(QStringLiteral(", ")) + QStringLiteral(". Queda pendiente."),
            kTitulo, QMessageBox::Warning);
}

// A failed claim is logged and told; nothing of it was marked or queued.
void falloPreparando(const QString &error)
{
    // The failure is written to the operations log first and shown afterwards; if the log cannot
    // be written either, that is only a warning and the person is still told.
    if (const Status st = data::registraErrorOperacion(
            terminal::ConexionBD(), QStringLiteral("Comanda"), error, 0, 0);
        !st.ok())
        qWarning("Comanda de cocina: %s", qPrintable(st.error()));
    avisoFallo(error);
}

// The one-colour test preview: a copy of the files 2 to 5 and 1 with lines, in that order.
void muestraPruebaUnColor(const ComandaPreparada &p)
{
    // The outer loop sets the order of the previews, because the tickets themselves are listed in
    // sending order, with the default ticket ahead of the kitchen ones.
    for (TipoComanda tipo : { TipoComanda::Cocina1, TipoComanda::Cocina2, TipoComanda::Cocina3,
             TipoComanda::Cocina4, TipoComanda::Predeterminada }) {
        for (const TicketComanda &t : p.tickets) {
            if (t.tipo != tipo)
                continue;
            const QString copia = QDir::temp().filePath(QStringLiteral("KUZ-prueba-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".txt"));
            // The editor opens a copy, so the preview does not depend on what the sender does with
            // the ticket's file. A copy that fails is passed over.
            if (QFile::copy(t.ruta, copia))
                AbreEnEditor(copia);
        }
    }
}

Result<bool> tieneLineas(const ContextoComanda &c)
{
    const auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { c.dpto, c.mesa });
    if (!n.ok())
        return Result<bool>::failureOf(n);
    return n->toInt() > 0;
}

// The grouped or one-colour ticket: one job file per kitchen slot of the department.
ResultadoComanda imprimeVariante(const ContextoComanda &c, VarianteComanda v)
{
    // An empty result means that the screen stays on the table: no table code, unreadable
    // settings, a failed claim or a table without rows all return it.
    ResultadoComanda out;
    if (c.mesa.isEmpty())
        return out;
    auto datos = LeeDatosComanda(c, v);
    if (!datos.ok()) {
        avisoFallo(datos.error());
        return out;
    }
    // A one-colour department prints its own ticket instead of the grouped one.
    if (v == VarianteComanda::Agrupada && datos->dpto.unColor) {
        // The settings are read again because copies, texts and printers depend on the layout;
        // keeping the first read would send one-colour tickets with the grouped layout's copies.
        v = VarianteComanda::UnColor;
        datos = LeeDatosComanda(c, v);
        if (!datos.ok()) {
            avisoFallo(datos.error());
            return out;
        }
    }
    // The single-printer ticket is exempt from this switch, so the test has to look at `unica`
    // first.
    if (!datos->unica && !terminal::activo(terminal::Param.lMulbre)) {
        // Nothing is written or marked; the screen still leaves a table that has lines.
        const auto hay = tieneLineas(c);
        if (!hay.ok())
            avisoFallo(hay.error());
        out.dejaMesa = hay.valueOr(false);
        return out;
    }
    const auto p = PreparaComanda(terminal::ConexionBD(), c, *datos);
    if (!p.ok()) {
        falloPreparando(p.error());
        return out;
    }
    if (!p->conFilas)
        return out;
    // From here on the screen leaves the table whatever the printers answer, since the claims are
    // committed and what was not printed is reported as pending.
    out.dejaMesa = true;
    if (p->unica) {
        // The single ticket says nothing when it went; a ticket given up is told.
        out.pendientes = EnviaTicketsComanda(c.dpto, *datos, *p);
        out.enviada = p->algunaLinea;
        if (!out.pendientes.isEmpty())
            confirma(out);
        return out;
    }
    // Just a request to the caller, made by the grouped layout alone; nothing is released here.
    out.liberaCamarero
        = v == VarianteComanda::Agrupada && terminal::activo(terminal::Param.lLiberaCamarero);
    if (v == VarianteComanda::UnColor && terminal::Param.lTest == QLatin1String("1"))
        muestraPruebaUnColor(*p);
    out.pendientes = EnviaTicketsComanda(c.dpto, *datos, *p);
    out.enviada = p->algunaLinea;
    // When no line was counted there is no message at all, for instance when the table's rows had
    // all been sent before.
    if (out.enviada)
        confirma(out);
    return out;
}

} // namespace

// The entry point for a send from the sales screen. Pending tickets go first; then the grid switch
// chooses between the grouped layout and the common one, and a one-colour department takes its own
// layout on either path. Errors are shown here or further down and never returned: the caller gets
// only the result's flags and the pending printers.
ResultadoComanda EnviaComandaCocina(const ContextoComanda &c)
{
    ResultadoComanda out;
    // Tickets a printer refused before, or that a stop cut short, go before the new ones.
    ReintentaComandas();

    if (terminal::Param.lBloqueoMesasAbiertas != 0)
        liberaMesa(c);
    if (!terminal::activo(terminal::Param.lMuestraAtributosGrid)) {
        // imprimeVariante itself changes to the one-colour layout if the department asks for it,
        // so that setting is not checked on this path.
        out = imprimeVariante(c, VarianteComanda::Agrupada);
        if (terminal::activo(terminal::Param.lBloqueaAperturaMesas))
            liberaMesa(c);
        return out;
    }
    const auto datos = LeeDatosComanda(c);
    if (!datos.ok()) {
        avisoFallo(datos.error());
        return out;
    }
    // On this path the check has to be made here, because the common settings have been read and
    // PreparaComanda would otherwise build the nine common tickets.
    if (datos->dpto.unColor)
        return imprimeVariante(c, VarianteComanda::UnColor);
    // Without the client switch the kitchen is not sent to by printer: nothing is marked.
    if (c.mesa.isEmpty() || !terminal::activo(terminal::Param.lMulbre))
        return out;

    const auto preparada = PreparaComanda(terminal::ConexionBD(), c, *datos);
    if (!preparada.ok()) {
        avisoFallo(preparada.error());
        return out;
    }
    // The preview opens after the commit and before the first send, while the files are sure not
    // to have been handed to the sender yet.
    if (terminal::Param.lTest == QLatin1String("1"))
        muestraPrueba(*preparada);
    out.pendientes = EnviaTicketsComanda(c.dpto, *datos, *preparada);
    out.enviada = preparada->algunaLinea;
    if (out.enviada)
        confirma(out);
    return out;
}

} // namespace kuz::printing
