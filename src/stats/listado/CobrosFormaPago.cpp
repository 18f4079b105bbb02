/*
 * Adds up the takings of tickets by payment method and writes them as text blocks. m_formas and
 * m_cifras run in parallel, one entry per printed row, and m_filas leads from a department and
 * method code to that row. The methods must be loaded before any ticket is added, because a
 * payment whose method has no row is passed over; leeConTiquets() does both reads in that order.
 * suma() then gathers the figures, redondea() or porTurnos() sets the final euros, and
 * bloqueTexto() prints them before reinicia() clears them for the next block.
 */
#include "stats/listado/CobrosFormaPago.h"

#include "data/lookups/Departamentos.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"

#include <QDebug>

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

CifrasCobro &CifrasCobro::operator+=(const CifrasCobro &o)
{
    mesas += o.mesas;
    euros += o.euros;
    pax += o.pax;
    return *this;
}

// With no tables the whole amount stands as the average, which avoids a division by zero: 100
// euros give 25 over 4 tables and 100 over none. mediaPax() follows the same rule.
double CifrasCobro::mediaMesa() const
{
    return mesas == 0 ? euros.toDouble() : euros.toDouble() / double(mesas);
}

double CifrasCobro::mediaPax() const
{
    return pax == 0 ? euros.toDouble() : euros.toDouble() / double(pax);
}

namespace {

const QString kFormas = QStringLiteral(
    "SELECT IdCodFormaPago, Descripcion, Tipo FROM Formas_Pago WHERE IdDepartamento = ?");

Status leeFormas(platform::Db &db, int dpto, const CondicionSql &condicion,
    const std::function<void(const FormaPagoListado &)> &forma)
{
    // The department is bound first because its placeholder comes first in the statement; the
    // condition's values follow in the order of its text.
    QVariantList valores { dpto };
    valores += condicion.valores;
    return db.visit(kFormas + condicion.y() + QStringLiteral(" ORDER BY IdCodFormaPago"), valores,
        [&](const platform::RowView &f) {
            forma({ f.value(0).toInt(), f.value(1).toString(), f.value(2).toInt() });
            return true;
        });
}

// Makes " Visa" and "VISA" the same method when departments spell it differently.
QString clave(const QString &descripcion)
{
    return descripcion.trimmed().toCaseFolded();
}

} // namespace

// Gives a department's method its row, sharing an existing one when type and description agree. If
// department 1 has code 2 "Visa" and department 3 has code 5 "VISA" with the same type, both keys
// lead to one row, printed with the description that came first.
void CobrosFormaPago::anade(int departamento, const FormaPagoListado &forma)
{
    const QString buscada = clave(forma.descripcion);
    size_t g = 0;
    while (g < m_formas.size()
        && !(m_formas[g].tipo == forma.tipo && clave(m_formas[g].descripcion) == buscada))
        ++g;
    if (g == m_formas.size()) {
        if (g == size_t(kMaxFormas)) {
            qWarning().noquote() << QStringLiteral(
                "Ventas por forma de pago: la forma de pago %1 del "
                "Departamento %2 no cabe en el listado")
                                        .arg(forma.codigo)
                                        .arg(departamento);
            // Returning here leaves the method out of m_filas, so recorreSlots() finds no row for
            // it and its payments enter no figure.
            return;
        }
        m_formas.push_back(forma);
        // Each method gets its figures at the same moment, which keeps both vectors at the same
        // length and index.
        m_cifras.emplace_back();
    }
    m_filas.emplace(std::pair { departamento, forma.codigo }, g);
}

Result<CobrosFormaPago> CobrosFormaPago::lee(
    platform::Db &db, int dpto, const CondicionSql &condicion)
{
    CobrosFormaPago c;
    // Noted as read from the start, so that anadeDepartamento() skips it: that method reads
    // without a condition and would bring back methods which `condicion` had left out.
    c.m_departamentos.push_back(dpto);
    const Status st = leeFormas(db, dpto, condicion, [&](const FormaPagoListado &f) {
        // The start department's own rows: the first twelve by code.
        if (c.m_formas.size() < size_t(kMaxFormas))
            c.anade(dpto, f);
    });
    if (!st.ok())
        return Result<CobrosFormaPago>::failure(st.error());
    return c;
}

Status CobrosFormaPago::anadeDepartamento(platform::Db &db, int departamento)
{
    if (std::find(m_departamentos.begin(), m_departamentos.end(), departamento)
        != m_departamentos.end())
        return {};
    // The methods are gathered first and added only after the read succeeds, so a failure leaves
    // the object unchanged and the department can be tried again.
    std::vector<FormaPagoListado> formas;
    const Status st
        = leeFormas(db, departamento, {}, [&](const FormaPagoListado &f) { formas.push_back(f); });
    if (!st.ok())
        return st;
    m_departamentos.push_back(departamento);
    for (const FormaPagoListado &f : formas)
        anade(departamento, f);
    return {};
}

// Calls `cada` with the row and the slot number for each of the ticket's payments whose method has
// a row. Rows carrying both a delivery note number and a ticket number are skipped whole, for
// suma() and porTurnos() alike, so the two agree on what counts.
template <typename F> void CobrosFormaPago::recorreSlots(const FilaCobro &fila, F cada) const
{
    if (fila.albaran != 0 && fila.tiquet != 0)
        return;
    for (size_t k = 0; k < fila.fp.size(); ++k) {
        const auto g = m_filas.find({ fila.departamento, fila.fp[k] });
        if (g != m_filas.end())
            cada(g->second, k);
    }
}

// Each slot counts a table for its method, but the diners go only to the method of slot 0. A
// ticket for 4 paid with 30 in cash and then 20 by card gives cash 1 table, 30 euros and 4 diners,
// and card 1 table, 20 euros and 0 diners; the subtotal then shows 2 tables and 4 diners.
void CobrosFormaPago::suma(const FilaCobro &fila)
{
    recorreSlots(fila, [&](size_t r, size_t k) {
        CifrasCobro &c = m_cifras[r];
        c.mesas += 1;
        c.euros += fila.imp[k];
        m_netos.anade(r, fila.bruto[k], fila.f);
        if (k == 0)
            c.pax += fila.comensales;
    });
}

// Replaces the plain sums of suma() with the amounts m_netos works out for the whole run. Both use
// the row as index, and the resize gives a zero-built amount to rows at the end that received no
// payment.
void CobrosFormaPago::redondea()
{
    std::vector<Importe> partes = m_netos.netos();
    partes.resize(m_cifras.size());
    for (size_t i = 0; i < m_cifras.size(); ++i)
        m_cifras[i].euros = partes[i];
}

// Only the figures and the pending amounts go; the methods and their rows stay, ready for the next
// block.
void CobrosFormaPago::reinicia()
{
    std::fill(m_cifras.begin(), m_cifras.end(), CifrasCobro());
    m_netos = NetoLineas();
}

CifrasCobro CobrosFormaPago::subtotal() const
{
    CifrasCobro s;
    for (const CifrasCobro &c : m_cifras)
        s += c;
    return s;
}

// tiquets() reads these columns by position: 0 to 4 the ticket, 5 to 9 the methods, 10 to 14 the
// amounts, 15 and 16 the tip and its method, and in the net form 17 to 21 the amounts paid.
// FechaHotel comes last and is not read; it is there so that equal tickets of two business dates
// stay two rows.
QString cobros_interno::sentenciaTiquets(const CondicionSql &condicion, bool conIva)
{
    const QString sufijo = conIva ? QStringLiteral("Iva") : QString();
    QString columnas = QStringLiteral("Departamento, Turno, N_Tiquet, Albaran, Comensales");
    for (int k = 0; k < 5; ++k)
        columnas += QStringLiteral(", Fp%1").arg(k);
    for (int k = 0; k < 5; ++k)
        columnas += QStringLiteral(", Imp%1%2").arg(k).arg(sufijo);
    columnas += QStringLiteral(", Tips, FpTips");
    // The net form takes its slots from what was paid.
    if (!conIva)
        for (int k = 0; k < 5; ++k)
            columnas += QStringLiteral(", Imp%1Iva").arg(k);
    // The lines of a ticket carry the same payment values: grouped, they give one row.
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(", FechaHotel FROM TiraZ")
        + condicion.donde() + QStringLiteral(" GROUP BY ") + columnas
        + QStringLiteral(", FechaHotel");
}

Result<std::vector<FilaCobro>> CobrosFormaPago::tiquets(
    platform::Db &db, const CondicionSql &condicion, bool conIva, bool porDepartamento)
{
    std::vector<FilaCobro> filas;
    QString error;
    struct Propina
    {
        Importe importe;
        int fpTips;
    };
    // Filled in step with `filas`, so entry i belongs to row i. That holds only until the sort
    // below, which moves the rows alone; the tips must be taken off before it.
    std::vector<Propina> propinas; // the tips and FpTips, by row
    const Status st = db.visit(cobros_interno::sentenciaTiquets(condicion, conIva),
        condicion.valores, [&](const platform::RowView &f) {
            FilaCobro c;
            c.departamento = f.value(0).toInt();
            c.turno = f.value(1).isNull() ? QString() : f.value(1).toString();
            c.tiquet = f.value(2).toInt();
            c.albaran = f.value(3).toInt();
            c.comensales = f.value(4).toLongLong();
            for (int k = 0; k < 5; ++k) {
                // Null becomes -1, since 0 could be taken for a real method code.
                c.fp[size_t(k)] = f.value(5 + k).isNull() ? -1 : f.value(5 + k).toInt();
                auto imp = Importe::fromVariant(f.value(10 + k), Importe());
                if (!imp.ok()) {
                    error = imp.error();
                    return false;
                }
                c.imp[size_t(k)] = *imp;
            }
            auto propina = Importe::fromVariant(f.value(15), Importe());
            if (!propina.ok()) {
                error = propina.error();
                return false;
            }
            // In the form with tax both amounts are the same; the net form overwrites this copy
            // with what was paid.
            c.bruto = c.imp;
            if (!conIva) {
                for (int k = 0; k < 5; ++k) {
                    auto pagado = Importe::fromVariant(f.value(17 + k), Importe());
                    if (!pagado.ok()) {
                        error = pagado.error();
                        return false;
                    }
                    c.bruto[size_t(k)] = *pagado;
                }
            }
            propinas.push_back({ *propina, f.value(16).isNull() ? -1 : f.value(16).toInt() });
            filas.push_back(std::move(c));
            return true;
        });
    if (!st.ok())
        return Result<std::vector<FilaCobro>>::failure(st.error());
    if (!error.isEmpty())
        return Result<std::vector<FilaCobro>>::failure(error);
    // Each slot with its tip off, in both forms (a tip is no sale); the net form's slots as
    // paid, above 1 taken net by their department's figure when the run is rounded, else as
    // stored.
    std::map<int, double> figuras; // asked once a department
    for (size_t i = 0; i < propinas.size(); ++i) {
        FilaCobro &c = filas[i];
        if (!conIva) {
            auto figura = figuras.find(c.departamento);
            if (figura == figuras.end()) {
                const auto leida = data::DevuelveIva(c.departamento, false);
                if (!leida.ok())
                    return Result<std::vector<FilaCobro>>::failureOf(leida);
                figura = figuras.emplace(c.departamento, *leida).first;
            }
            // With a figure of 1 or less the stored net amounts are used as they are; above it the
            // paid amounts stay in `bruto` and the figure goes along in `f` for the later
            // rounding.
            if (figura->second <= 1)
                c.bruto = c.imp;
            else
                c.f = figura->second;
        }
        if (const Propina &p = propinas[i]; !p.importe.isZero()) {
            // The slot is chosen by looking at `bruto`, so this has to follow the step that may
            // set it back to `imp`. With slots of 30 and 20 and a tip of 5 falling on the second,
            // 30 and 15 remain.
            const size_t s = SlotPropina(p.fpTips, c.bruto, p.importe);
            c.imp[s] -= p.importe;
            c.bruto[s] -= p.importe;
        }
    }
    // Shifts in code-point order of their names on both engines (collations differ).
    std::sort(
        filas.begin(), filas.end(), [porDepartamento](const FilaCobro &a, const FilaCobro &b) {
            // The shift is the first key because porTurnos() starts a new block whenever two
            // neighbouring rows differ in it; a shift split in two places would be printed twice.
            if (const int c = QString::compare(a.turno, b.turno, Qt::CaseSensitive))
                return c < 0;
            if (porDepartamento && a.departamento != b.departamento)
                return a.departamento < b.departamento;
            if (a.tiquet != b.tiquet)
                return a.tiquet < b.tiquet;
            return a.albaran < b.albaran;
        });
    return filas;
}

// Has three outcomes: a failure, a reading, or a success holding nothing, when no ticket matched
// and the notice has already been shown. `formas` limits only the start department's methods, and
// `condicion` chooses the tickets.
Result<std::optional<CobrosFormaPago::Lectura>> CobrosFormaPago::leeConTiquets(
    ContextoListado &contexto, int dpto, const CondicionSql &formas, const CondicionSql &condicion,
    bool conIva, bool porDepartamento)
{
    using R = Result<std::optional<Lectura>>;
    auto cobros = lee(contexto.db(), dpto, formas);
    if (!cobros.ok())
        return R::failureOf(cobros);
    auto filas = tiquets(contexto.db(), condicion, conIva, porDepartamento);
    if (!filas.ok())
        return R::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return std::optional<Lectura>();
    }
    // Each ticket's slots are its own department's methods: the others' after the start one's.
    std::vector<int> departamentos;
    for (const FilaCobro &f : *filas)
        departamentos.push_back(f.departamento);
    // unique() removes only neighbouring duplicates, so the sort is needed; it also makes the
    // order in which departments add their rows independent of the ticket order.
    std::sort(departamentos.begin(), departamentos.end());
    departamentos.erase(
        std::unique(departamentos.begin(), departamentos.end()), departamentos.end());
    for (int d : departamentos)
        if (const Status st = cobros.value().anadeDepartamento(contexto.db(), d); !st.ok())
            return R::failureOf(st);
    return std::optional<Lectura>(Lectura { std::move(cobros.value()), std::move(filas.value()) });
}

// Goes through the tickets twice: first to collect the payments of all shifts for one rounding,
// then to count each shift and hand it to `bloque`. The rows must come sorted by shift, as
// tiquets() leaves them. The figures are cleared after each block, so whoever wants a grand total
// has to gather it inside `bloque`.
void CobrosFormaPago::porTurnos(const std::vector<FilaCobro> &filas, ContextoListado &contexto,
    const std::function<void(const QString &turno)> &bloque)
{
    if (filas.empty())
        return;
    // Every shift's methods first, so that the run is rounded once.
    const size_t metodos = m_cifras.size();
    NetoLineas netos;
    size_t turnos = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
        if (i > 0 && filas[i].turno != filas[i - 1].turno)
            ++turnos;
        recorreSlots(filas[i], [&](size_t fila, size_t k) {
            // Each shift has its own stretch of indexes, one per method: with 3 methods, row 2 of
            // the second shift is 1 * 3 + 2 = 5.
            netos.anade(turnos * metodos + fila, filas[i].bruto[k], filas[i].f);
        });
    }
    std::vector<Importe> partes = netos.netos();
    // `turnos` is the index of the last shift, not their number, hence the + 1.
    partes.resize((turnos + 1) * metodos);
    size_t actual = 0;
    const auto escribe = [&](const QString &turno) {
        // The rounded euros replace the sums of suma() before the block is written, and the
        // clearing comes after it; tables and diners remain as counted.
        for (size_t m = 0; m < metodos; ++m)
            m_cifras[m].euros = partes[actual * metodos + m];
        bloque(turno);
        reinicia();
        ++actual;
    };
    QString turno = filas.front().turno;
    const int n = int(filas.size());
    contexto.progreso(n, 1);
    for (int i = 0; i < n; ++i) {
        const FilaCobro &fila = filas[size_t(i)];
        // Checked before the ticket is added, so that the first ticket of a new shift does not
        // fall into the previous block.
        if (fila.turno != turno) {
            escribe(turno);
            turno = fila.turno;
        }
        suma(fila);
        contexto.progreso(i + 1);
    }
    // No change of shift follows the last one, so it is written here.
    escribe(turno);
}

namespace {
QByteArray campo(const QString &valor, const char *alineacion)
{
    return ListadoTexto::fit(valor, QString::fromLatin1(alineacion), 11) + ' ';
}
} // namespace

QByteArray CobrosFormaPago::linea(const QString &etiqueta, const CifrasCobro &c)
{
    // Six fields of 11 and a blank make 72 characters after the margin; without the last blank
    // they are the 71 of the rules drawn around the totals.
    return QByteArray(3, ' ') + campo(etiqueta, "I")
        + campo(ListadoTexto::importe(double(c.mesas)), "D")
        + campo(ListadoTexto::importe(c.euros), "D")
        + campo(ListadoTexto::importe(double(c.pax)), "D")
        + campo(ListadoTexto::importe(c.mediaMesa()), "D")
        + campo(ListadoTexto::importe(c.mediaPax()), "D");
}

QByteArray CobrosFormaPago::encabezados()
{
    // Uses the same margin and field width as linea(), which keeps each heading above its column.
    QByteArray l = QByteArray(3, ' ') + campo(QStringLiteral("F.Cobro:"), "I");
    for (const char *t : { "Mesas", "Euros.", "PAX's", "Media/Mesa", "Media/PAX's" })
        l += campo(QString::fromLatin1(t), "D");
    return l;
}

// Prints the rows and adds them to the caller's `total`, which can run through several blocks. It
// needs the figures in their final state, after rounding and before reinicia().
void CobrosFormaPago::bloqueTexto(
    ListadoTexto &t, const QString &etiqueta, CifrasCobro &total) const
{
    for (size_t i = 0; i < m_formas.size(); ++i) {
        t.detalle(linea(m_formas[i].descripcion, m_cifras[i]));
        total += m_cifras[i];
    }
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea(t.trazo(3, 71));
    // The averages of this line are worked out from the summed figures; they are not sums of the
    // averages above.
    t.linea(linea(etiqueta, subtotal()));
    t.linea(t.trazo(3, 71));
    t.linea();
}

void CobrosFormaPago::totalesTexto(ListadoTexto &t, const CifrasCobro &total, const QString &nota)
{
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea();
    t.linea(t.trazo(3, 71));
    t.linea(linea(QStringLiteral("Totales:"), total));
    t.linea(t.trazo(3, 71));
    t.nota(nota);
}

} // namespace kuz::stats
