/*
 * Lists invitation tickets by person, with the invited amount and the net food and drink of each,
 * a subtotal per person and the totals. The tickets are read grouped from Base_Invi and sorted in
 * memory by payment method, name and date. A first pass then collects the amounts with each
 * department's VAT figure so that they are rounded together, and a second pass prints the lines
 * and adds up the rounded parts. The two passes are tied by the ticket's position in the sorted
 * list, so that list must not change between them.
 */
#include "stats/listados/VentasInvitacionPersonal.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/CondicionInvitacionDpto.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>
#include <numeric>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace invitacion_personal_interno {

// The conditions name grouped columns only: a WHERE before the grouping keeps the same groups.
const QString kSentencia = QStringLiteral(
    "SELECT Departamento, Nom0, Imp0, FechaHotel, N_Tiquet, Albaran, Fp0, TicketInvitacion, "
    "Hab0, Dto, SUM(Unidades) AS SumaDeUnidades, SUM(MiComida) AS COMIDA, "
    "SUM(MiBebida) AS BEBIDA FROM Base_Invi");
// Room and discount take part in the grouping, so sold lines that differ in either stay separate
// rows although neither value is kept in the ticket.
const QString kGrupo = QStringLiteral(
    " GROUP BY Departamento, Hab0, Nom0, Imp0, Dto, FechaHotel, Fp0, N_Tiquet, Albaran, "
    "TicketInvitacion");

// Reads the tickets and returns them sorted; the statement has no ORDER BY, and the order comes
// wholly from the comparison below.
Result<std::vector<TiquetInvitacion>> lee(ContextoListado &contexto, const CondicionSql &condicion)
{
    using R = Result<std::vector<TiquetInvitacion>>;
    std::vector<TiquetInvitacion> tiquets;
    Status fallo;
    const Status st = contexto.db().visit(kSentencia + condicion.donde() + kGrupo,
        condicion.valores, [&](const platform::RowView &r) {
            TiquetInvitacion t;
            t.departamento = r.value(0).toInt();
            // A null name stays unset, which is not the same as an empty one: the sort and the
            // blocks per person treat the two differently.
            if (!r.isNull(1))
                t.nom0 = r.value(1).toString();
            t.imp0 = ImporteLeido(r.value(2), fallo);
            t.fechaHotel = platform::Db::toDate(r.value(3));
            t.nTiquet = r.value(4).toLongLong();
            t.albaran = r.value(5).toLongLong();
            t.fp0 = r.value(6).toInt();
            t.ticketInvitacion = r.value(7).toLongLong();
            // Columns 8 to 10 (room, discount and units) are skipped; the indexes follow the
            // SELECT list and must move with it.
            t.comida = ImporteLeido(r.value(11), fallo);
            t.bebida = ImporteLeido(r.value(12), fallo);
            tiquets.push_back(std::move(t));
            // An amount that can't be read ends up in `fallo`, which is checked on its own after
            // the visit.
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // The order is sorted, not the tickets: no swap moves a ticket whose name is unset.
    std::vector<size_t> orden(tiquets.size());
    std::iota(orden.begin(), orden.end(), size_t(0));
    std::stable_sort(orden.begin(), orden.end(), [&tiquets](size_t i, size_t j) {
        const TiquetInvitacion &a = tiquets[i];
        const TiquetInvitacion &b = tiquets[j];
        // The payment method leads, ahead of the name, so a person with tickets under two methods
        // can appear in two blocks when someone else comes between them.
        if (a.fp0 != b.fp0)
            return a.fp0 < b.fp0;
        if (a.nom0.has_value() != b.nom0.has_value())
            return !a.nom0.has_value(); // no name first
        // Reached only when both names are set or both are unset, so testing one is enough. Names
        // that compare equal fall through to the date.
        if (a.nom0)
            if (const int c = VentasTmp::comparaTexto(*a.nom0, *b.nom0))
                return c < 0;
        if (a.fechaHotel != b.fechaHotel)
            return a.fechaHotel < b.fechaHotel;
        if (a.departamento != b.departamento)
            return a.departamento < b.departamento;
        if (a.nTiquet != b.nTiquet)
            return a.nTiquet < b.nTiquet;
        if (a.albaran != b.albaran)
            return a.albaran < b.albaran;
        if (a.ticketInvitacion != b.ticketInvitacion)
            return a.ticketInvitacion < b.ticketInvitacion;
        // Last key; tickets equal in this one too keep the order in which they were read, since
        // the sort is stable.
        return a.imp0 < b.imp0;
    });
    std::vector<TiquetInvitacion> ordenados;
    ordenados.reserve(tiquets.size());
    // Each index occurs once, so each ticket is moved from once; `tiquets` is not to be read after
    // this loop.
    for (size_t i : orden)
        ordenados.push_back(std::move(tiquets[i]));
    return ordenados;
}

} // namespace invitacion_personal_interno

namespace {

using namespace invitacion_personal_interno;

const QString kTitulo = QStringLiteral("VENTAS INVITACIONES X PERSONAL");
// End column shared by the headings and the rules, which start at column 5 like the text after its
// five blanks.
constexpr int kRegla = 90;

// The field takes one column more than `ancho`, for the blank that parts it from the next: a width
// of 10 fills 11.
QByteArray campo(const QString &valor, const char *alineacion, int ancho)
{
    return ListadoTexto::fit(valor, QString::fromLatin1(alineacion), ancho) + ' ';
}

QString importe(Importe i)
{
    return ListadoTexto::importe(i);
}

// The ticket's number, else the delivery note's, else the invitation's; none: no field.
std::optional<qint64> documento(const TiquetInvitacion &t)
{
    // The first number that isn't zero wins: ticket 0, delivery note 52 and invitation 7 give 52.
    for (qint64 n : { t.nTiquet, t.albaran, t.ticketInvitacion })
        if (n != 0)
            return n;
    return std::nullopt;
}

// One set of sums serves the current person and another the whole listing.
struct Sumas
{
    Importe invitacion;
    Importe comida;
    Importe bebida;
};

QByteArray encabezados()
{
    return QByteArray(5, ' ') + campo(QStringLiteral("Nombre Personal"), "I", 25)
        + campo(QStringLiteral("Forma Pago"), "D", 14) + campo(QStringLiteral("Fecha"), "D", 8)
        + campo(QStringLiteral("Total"), "D", 10) + campo(QStringLiteral("Ticket"), "D", 10)
        + campo(QStringLiteral("Comida"), "D", 8) + campo(QStringLiteral("Bebida"), "D", 8);
}

// Turns the text of a department box into the department's name for the heading. Text that is no
// number gives an empty name without a lookup or a failure.
QString nombreDepartamento(const QString &caja, Status &fallo)
{
    bool numero = false;
    const int dpto = caja.trimmed().toInt(&numero);
    if (!numero)
        return {};
    const auto nombre = data::DescripcionDepartamento(dpto);
    // Only the first failure is kept, as the caller passes the same `fallo` for both boxes and
    // checks it once.
    if (!nombre.ok() && fallo.ok())
        fallo = Status::failureOf(nombre);
    return nombre.valueOr(QString());
}

} // namespace

Status VentasInvitacionPersonal(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using C = CampoEstadistica;
    // The header names the end department also when the ticked list selects.
    bool numero = false;
    // The comma runs the conversion first and then tests the flag it set. A blank box passes
    // without conversion.
    if (!sel.dptoFin.trimmed().isEmpty() && (sel.dptoFin.trimmed().toInt(&numero), !numero))
        return Status::failure(QStringLiteral("El departamento final «%1» no es un número entero")
                                   .arg(sel.dptoFin.trimmed()));
    const auto todo = CondicionInvitacionDpto(
        sel, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo, 2);
    if (!todo.ok())
        return Status::failureOf(todo);
    // Neither a failure nor a condition: the listing ends here as a success.
    if (!todo->has_value())
        return {};

    // The department's VAT figure and the method's name, asked at every line, read once.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    const auto tiquets = lee(contexto, **todo);
    if (!tiquets.ok())
        return Status::failureOf(tiquets);
    // Tested before the text is begun, and needed by `front()` further down.
    if (tiquets->empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    Status fallo;
    ListadoTexto &t = contexto.texto(kTitulo, true);
    t.lineaDptos(QStringLiteral("Dpto  Del: ") + nombreDepartamento(sel.dptoIni, fallo)
        + QStringLiteral(" al: ") + nombreDepartamento(sel.dptoFin, fallo));
    if (!fallo.ok())
        return fallo;
    t.columnas(encabezados(), 5, kRegla);

    const int total = int(tiquets->size());
    contexto.progreso(total, 1);
    // If the first ticket has no name, the first block runs under an empty one until a named
    // ticket comes.
    QString persona = tiquets->front().nom0.value_or(QString());
    Sumas dePersona;
    Sumas deListado;
    // Prints the sums of the person held in `persona` but resets nothing; the caller clears the
    // sums and changes the name afterwards.
    const auto bloquePersona = [&] {
        const QByteArray regla = t.trazo(5, kRegla);
        t.linea(regla);
        t.linea(QByteArray(5, ' ')
            + campo(QStringLiteral("Total Personal: ") + persona.trimmed(), "I", 50)
            + campo(importe(dePersona.invitacion), "D", 9)
            + campo(importe(dePersona.comida), "D", 13) + campo(importe(dePersona.bebida), "D", 9));
        t.linea(regla);
        t.linea();
    };
    // Each ticket's food and drink are rows of the net of them all, and its slot (net as
    // stored) a row of their sum, each rounded once (NetoLineas): the tickets add up to their
    // person and to the totals.
    NetoLineas netos;
    NetoLineas invitaciones;
    for (int i = 0; i < total; ++i) {
        const TiquetInvitacion &k = (*tiquets)[size_t(i)];
        const auto iva = data::DevuelveIva(k.departamento, false);
        if (!iva.ok())
            return Status::failureOf(iva);
        // Food takes the even place and drink the odd one: ticket 3 uses 6 and 7. The printing
        // loop reads them back by the same rule.
        netos.anade(2 * size_t(i), k.comida, *iva);
        netos.anade(2 * size_t(i) + 1, k.bebida, *iva);
        // The divisor 1 leaves the amount as it is, since the slot is already net.
        invitaciones.anade(size_t(i), k.imp0, 1);
    }
    std::vector<Importe> partes = netos.netos();
    // Makes the indexes of the printing loop valid even if fewer rows came back; places added here
    // hold zero amounts.
    partes.resize(2 * tiquets->size());
    std::vector<Importe> importes = invitaciones.netos();
    importes.resize(tiquets->size());
    // The heading waits until the VAT figures have been read, so a failure among them returns
    // before it.
    t.cabecera();
    for (int i = 0; i < total; ++i) {
        const TiquetInvitacion &k = (*tiquets)[size_t(i)];
        t.bloque(ListadoTexto::kLimiteDetalle);
        // A ticket without a name stays in the block before it.
        if (k.nom0 && k.nom0->trimmed() != persona.trimmed()) {
            // The old person's block goes out first, while `persona` and `dePersona` still belong
            // to it. Names are compared trimmed, so "Ana" and "Ana " share a block.
            t.bloque(ListadoTexto::kLimiteGrupo);
            bloquePersona();
            dePersona = {};
            persona = *k.nom0;
        }
        const Importe comida = partes[2 * size_t(i)];
        const Importe bebida = partes[2 * size_t(i) + 1];
        // The method's name depends on the department as well as the code, so it is asked for with
        // the ticket's own department.
        const auto forma = data::DevuelveTipoInvitacion(k.departamento, k.fp0);
        if (!forma.ok())
            return Status::failureOf(forma);
        const std::optional<qint64> doc = documento(k);
        t.linea(QByteArray(5, ' ') + campo(persona.trimmed(), "I", 24) + campo(*forma, "D", 11)
            + campo(ListadoTexto::fecha(k.fechaHotel), "D", 15)
            + campo(importe(importes[size_t(i)]), "C", 10)
            + (doc ? campo(QString::number(*doc), "C", 8) : QByteArray())
            + campo(importe(comida), "D", 8) + campo(importe(bebida), "D", 8));
        // Both sums take the same rounded parts that the line shows, so the persons' subtotals add
        // up to the totals.
        for (Sumas *s : { &dePersona, &deListado }) {
            s->invitacion += importes[size_t(i)];
            s->comida += comida;
            s->bebida += bebida;
        }
        contexto.progreso(total, i + 1);
    }
    t.bloque(ListadoTexto::kLimiteTotales);
    // The loop closes a block only when another name follows, so the last person is still open
    // here and must come before the totals.
    bloquePersona();
    const QByteArray regla = t.trazo(5, kRegla);
    t.linea();
    t.linea(regla);
    t.linea(QByteArray(5, ' ') + campo(QStringLiteral("Totales:"), "I", 25)
        + campo(importe(deListado.invitacion), "D", 30) + campo(importe(deListado.comida), "D", 27)
        + campo(importe(deListado.bebida), "D", 7));
    t.linea(regla);
    t.nota();
    return t.entrega();
}

} // namespace kuz::stats
