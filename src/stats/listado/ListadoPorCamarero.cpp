/*
 * Turns the rows of Base_Esta into a paged text listing broken by waiter, in three forms: sales,
 * cancellations and zero tickets. ListadoPorCamarero drives it: LeePorCamarero runs the statement
 * built by Sentencia and holds the rows in memory, then porCodigo or porNombre walks them and
 * TextoCamarero lays out the lines. The walks open a block wherever the waiter changes from one
 * row to the next, so they depend on the ORDER BY of the statement. One ConsultasCamarero serves
 * the whole run, for the VAT figures as well as the names and payment methods. The text gathers in
 * the ListadoTexto of the context and is delivered only when the walk has succeeded.
 */
#include "stats/listado/ListadoPorCamarero.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <cmath>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;
using Forma = TablaCamarero::Forma;

namespace {

// What a line shows; a cancellation also its ticket and payment method.
const QString kColumnas = QStringLiteral(
    "Camarero, Descripcion, Departamento, Unidades, Importe, Mesa, Hora, Fecha, Dto");
// Added after the nine shared columns, so that LeePorCamarero reads positions 0 to 8 alike for
// sales and cancellations and finds these three at 9 to 11. A column put in the middle would shift
// every position after it.
const QString kColumnasAnuladas = kColumnas + QStringLiteral(", N_Tiquet, Albaran, Fp0");
// A ticket of one waiter once, whatever its lines.
const QString kColumnasTiquets
    = QStringLiteral("Camarero, Departamento, N_Tiquet, FechaHotel, Fp0, Imp0");
// Rows without a waiter first on both engines (PostgreSQL puts Nulls last).
const QString kPrimeroSinCamarero
    = QStringLiteral(" ORDER BY CASE WHEN Camarero IS NULL THEN 0 ELSE 1 END, Camarero, ");

QByteArray fit(const QString &v, const char *alineacion, int ancho)
{
    return ListadoTexto::fit(v, QString::fromLatin1(alineacion), ancho);
}

QString unidades(double u)
{
    return common::FormatoComa(u, 0, true);
}

// The sum is already whole, so the decimals are always zeros; they only give the closing lines
// their look.
QString dosDecimales(qint32 n)
{
    return common::FormatoComa(double(n), 2);
}

// The text form's layout and walk over the rows: the page checks, the waiter blocks, the
// closing lines.
class TextoCamarero
{
public:
    // Keeps references to the table and to the text of the context, so both must outlive this
    // object.
    TextoCamarero(const TablaCamarero &tabla, ContextoListado &contexto)
        : m_tabla(tabla)
        , m_t(contexto.texto(tabla.titulo, true))
    { }

    ListadoTexto &texto() { return m_t; }

    // Must run before the first cabecera(), which writes the headings stored here on every page.
    // The last two arguments are the margin and length of the rule under them. Widths must match
    // those in detalle(): a sales line is 5+24+1+11+1+11+1+4+1+5+1+10 = 75, the margin of 5 plus
    // the rule of 70.
    void columnas(const SeleccionEstadistica &sel)
    {
        switch (m_tabla.forma) {
        case Forma::Ventas:
            m_t.columnas(QByteArray(5, ' ') + fit(QStringLiteral("Plato"), "I", 24) + ' '
                    + fit(QStringLiteral("Unidades"), "D", 11) + ' '
                    + fit(QStringLiteral("Euros."), "D", 11) + ' '
                    + fit(QStringLiteral("Mesa"), "D", 4) + ' ' + " Hora " + "Fecha ",
                5, 70);
            break;
        case Forma::Anulaciones:
            m_t.columnas(QByteArray(5, ' ') + fit(QStringLiteral("Plato"), "I", 15) + ' '
                    + fit(QStringLiteral("Unidades"), "D", 11) + ' '
                    + fit(QStringLiteral("Euros."), "D", 11) + ' '
                    + fit(QStringLiteral("Mesa"), "D", 4) + ' ' + " Hora " + "Fecha "
                    + "     Ticket " + " Forma Pago ",
                5, 80);
            break;
        case Forma::TiquetsCero: {
            m_t.columnas(QByteArray(5, ' ') + fit(QStringLiteral("Nombre Personal"), "I", 25) + ' '
                    + fit(QStringLiteral("Fecha"), "D", 14) + ' '
                    + fit(QStringLiteral("Ticket"), "D", 8) + ' '
                    + fit(QStringLiteral("F.Pago"), "D", 8) + ' '
                    + fit(QStringLiteral("Total"), "D", 8) + ' ',
                5, 70);
            // The range names its first department; none found, the label alone.
            const int dpto = sel.dptoIni.trimmed().toInt();
            // A box that holds no number gives 0 here, and department 0 is looked up. A failed
            // lookup does not stop the listing, since valueOr() turns it into an empty name.
            const auto nombre = data::DescripcionDepartamento(dpto);
            // Replaces the "Dpto  Del: ... al: ..." line that the heading would otherwise build
            // from the selection.
            m_t.lineaDptos(QStringLiteral("Dpto : ") + nombre.valueOr(QString()));
            break;
        }
        }
    }

    // A rule the page counts.
    void regla() { m_t.linea(m_t.trazo(5, 70)); }

    // The subtotal line of a waiter: the inner ones "Camarero:" and whole units, the last one
    // "Camarero: " and two decimals.
    QByteArray subtotal(
        const QString &codigo, const QString &nombre, const SumaCamarero &s, bool ultimo) const
    {
        const QString etiqueta
            = ultimo ? QStringLiteral("Camarero: ") : QStringLiteral("Camarero:");
        const QString u = ultimo ? dosDecimales(s.unidades) : ListadoTexto::cuenta(s.unidades);
        const QByteArray cifras
            = fit(u, "D", 11) + ' ' + fit(ListadoTexto::importe(s.importe), "D", 11) + ' ';
        // Only the sales have room for the name. With code 12, "Camarero:12 " takes 12 of the 24
        // characters and leaves 12 for the name; the last subtotal, with its extra blank, leaves
        // 11.
        if (m_tabla.forma == Forma::Ventas)
            return QByteArray(5, ' ') + fit(etiqueta + codigo + u' ' + nombre, "I", 24) + ' '
                + cifras;
        return QByteArray(5, ' ') + fit(etiqueta + codigo, "I", 15) + ' ' + cifras;
    }

    // Adds three lines to the page count, or four with the blank that parts it from the next
    // waiter. It makes no page check itself, so the caller does that beforehand to keep the block
    // in one piece.
    void bloque(const QByteArray &linea, bool ultimo)
    {
        regla();
        m_t.linea(linea);
        regla();
        if (!ultimo)
            m_t.linea();
    }

    void totales(const SumaCamarero &s)
    {
        m_t.linea();
        regla();
        const int ancho = m_tabla.forma == Forma::Ventas ? 24 : 18;
        m_t.linea(QByteArray(5, ' ') + fit(QStringLiteral("Totales:"), "I", ancho) + ' '
            + fit(dosDecimales(s.unidades), "D", 11) + ' '
            + fit(ListadoTexto::importe(s.importe), "D", 11) + ' ');
        regla();
    }

    QByteArray detalle(const FilaCamarero &f, const Importe &neto, const QString &nombre)
    {
        const QByteArray sp(1, ' ');
        // The zero tickets use neither the net amount nor the field caches; the other two forms do
        // not use the name.
        if (m_tabla.forma == Forma::TiquetsCero)
            return QByteArray(5, ' ') + fit(nombre, "I", 24) + sp
                + fit(ListadoTexto::fecha(f.fechaHotel), "D", 15) + sp
                + fit(QString::number(f.tiquet), "D", 11) + sp
                + fit(f.fp0 ? QString::number(*f.fp0) : QString(), "D", 8) + sp
                + fit(ListadoTexto::importe(f.imp0), "D", 8) + sp;
        // The width depends on the form alone, which is fixed for the life of this object. That is
        // why m_descripciones can be keyed by the text without the width.
        const int ancho = m_tabla.forma == Forma::Ventas ? 24 : 15;
        QByteArray l;
        // Enough for the longest line, that of a cancellation: 66 bytes up to the date, then 8 for
        // the ticket and 12 for the payment method, 86 in all.
        l.reserve(88);
        l += QByteArray(5, ' ');
        l += campo(m_descripciones, f.descripcion, [&] { return fit(f.descripcion, "I", ancho); });
        l += sp;
        l += campo(m_unidades, f.unidades, [&] { return fit(unidades(f.unidades), "D", 11); });
        l += sp;
        // Keyed by the exact units of the amount rather than by its printed text, so amounts that
        // differ never share an entry, even if they print alike.
        l += campo(
            m_importes, neto.units(), [&] { return fit(ListadoTexto::importe(neto), "D", 11); });
        l += sp;
        l += campo(m_mesas, f.mesa, [&] { return fit(f.mesa, "D", 4); });
        l += sp;
        // The key is the minute of the day, because the text shows no seconds: 21:45:30 is
        // 78330000 ms, which divides down to 1305, the same as 21:45:00. Valid times give 0 to
        // 1439, so -1 is free for a missing one.
        l += campo(m_horas, f.hora.isValid() ? f.hora.msecsSinceStartOfDay() / 60000 : -1, [&] {
            return fit(
                f.hora.isValid() ? f.hora.toString(QStringLiteral("hh:mm")) : QString(), "I", 5);
        });
        l += sp;
        l += campo(m_fechas, f.fecha.isValid() ? f.fecha.toJulianDay() : -1, [&] {
            return fit(f.fecha.isValid() ? ListadoTexto::fecha(f.fecha) : QString(), "I", 10);
        });
        if (m_tabla.forma == Forma::Anulaciones) {
            // A row without a payment method asks for code 0, and a failed lookup leaves the field
            // blank instead of ending the listing.
            const auto pago = m_consultas.pago(f.fp0.value_or(0), f.departamento);
            // A ticket number of 0 means the row is shown by its albaran instead.
            l += fit(QString::number(f.tiquet == 0 ? f.albaran : f.tiquet), "D", 8)
                + fit(pago.valueOr(QString()), "C", 12);
        }
        return l;
    }

    ConsultasCamarero &consultas() { return m_consultas; }

private:
    // A field's fitted bytes, made once per value: a year's lines repeat few descriptions,
    // units, amounts, tables, times and dates.
    template <typename K, typename F>
    static const QByteArray &campo(QHash<K, QByteArray> &hechos, const K &valor, F hace)
    {
        // The reference returned points into the hash and holds only until the next insert there,
        // so callers must copy the bytes at once, as detalle() does with +=.
        auto i = hechos.find(valor);
        if (i == hechos.end())
            i = hechos.insert(valor, hace());
        return *i;
    }

    const TablaCamarero &m_tabla;
    ListadoTexto &m_t;
    ConsultasCamarero m_consultas;
    QHash<QString, QByteArray> m_descripciones;
    QHash<double, QByteArray> m_unidades;
    QHash<qint64, QByteArray> m_importes;
    QHash<QString, QByteArray> m_mesas;
    QHash<int, QByteArray> m_horas;
    QHash<qint64, QByteArray> m_fechas;
};

// The sales and the cancellations: a block per waiter code, the sums.
Status porCodigo(
    TextoCamarero &tc, const std::vector<FilaCamarero> &filas, ContextoListado &contexto)
{
    // The rows must not be empty, as front() is read below; ListadoPorCamarero deals with that
    // case before coming here.
    ListadoTexto &t = tc.texto();
    const int total = int(filas.size());
    contexto.progreso(total, 1);
    // Rows without a waiter come first and are listed under code 0, together with those of a
    // waiter whose code really is 0.
    int codigo = filas.front().camarero.value_or(0);
    QString nombre;
    SumaCamarero suma, general;
    // Worked out for all the rows before anything is written, because each line's net is a share
    // of the whole and cannot be known row by row.
    const auto netos = NetosCamarero(filas, tc.consultas());
    if (!netos.ok())
        return Status::failureOf(netos);
    t.cabecera();
    for (int i = 0; i < total; ++i) {
        const FilaCamarero &f = filas[size_t(i)];
        t.bloque(ListadoTexto::kLimiteDetalle);
        // A row without a waiter never opens a block; it stays in the current one. Given the sort
        // order that can only be the first block, under code 0.
        if (f.camarero && *f.camarero != codigo) {
            // Must come before the code, the sum and the name move on, since the subtotal still
            // describes the waiter just finished.
            tc.bloque(tc.subtotal(QString::number(codigo), nombre, suma, false), false);
            general.anade(suma);
            codigo = *f.camarero;
            suma = {};
        }
        // The name of the waiter being listed, for his subtotal line.
        const auto n = tc.consultas().nombre(codigo, f.departamento);
        if (!n.ok())
            return Status::failureOf(n);
        nombre = *n;
        // The nets are in row order, one per row, so the same index serves both vectors.
        const Importe neto = (*netos)[size_t(i)];
        suma.anade(f, neto);
        t.detalle(tc.detalle(f, neto, nombre));
        contexto.progreso(i + 1);
    }
    t.bloque(ListadoTexto::kLimiteGrupo);
    // The last waiter meets no change of code, so his sum joins the total here. With waiters 3 and
    // 5, the loop adds 3 and this line adds 5.
    general.anade(suma);
    tc.bloque(tc.subtotal(QString::number(codigo), nombre, suma, true), true);
    t.bloque(ListadoTexto::kLimiteGrupo);
    tc.totales(general);
    t.nota();
    return {};
}

// The zero tickets: a block per name, nothing summed.
Status porNombre(
    TextoCamarero &tc, const std::vector<FilaCamarero> &filas, ContextoListado &contexto)
{
    ListadoTexto &t = tc.texto();
    const auto cierre = [&](const QString &nombre) {
        tc.bloque(
            QByteArray(5, ' ') + fit(QStringLiteral("Total Personal: ") + nombre, "I", 41) + ' ',
            false);
    };
    // No waiter, or a code no one has: the empty name.
    const auto nombreDe = [&](const FilaCamarero &f) {
        return f.camarero ? tc.consultas().nombre(*f.camarero, f.departamento)
                          : Result<QString>(QString());
    };
    const int total = int(filas.size());
    contexto.progreso(total, 1);
    // Asked before the heading so that the first row does not look like a change of name, which
    // would print a closing line for an empty block.
    const auto primero = nombreDe(filas.front());
    if (!primero.ok())
        return Status::failureOf(primero);
    QString actual = *primero;
    t.cabecera();
    for (int i = 0; i < total; ++i) {
        const FilaCamarero &f = filas[size_t(i)];
        t.bloque(ListadoTexto::kLimiteDetalle);
        const auto n = nombreDe(f);
        if (!n.ok())
            return Status::failureOf(n);
        // Compares names, not codes, while the rows are sorted by code. Codes 4 and 5 with the
        // same name share a block, but codes 4 and 6 with that name and a different one at 5 give
        // two separate blocks.
        if (n->trimmed() != actual.trimmed()) {
            t.bloque(ListadoTexto::kLimiteGrupo);
            cierre(actual);
            actual = *n;
        }
        // No page check between a block and the line after it.
        t.linea(tc.detalle(f, {}, actual));
        contexto.progreso(i + 1);
    }
    // The last name has no change after it to close its block, so it is closed here, after its own
    // page check.
    t.bloque(ListadoTexto::kLimiteTotales);
    cierre(actual);
    t.nota();
    return {};
}

} // namespace

// Only successful answers are kept, here and in the two lookups below; a failure is returned and
// the next call asks the database again.
Result<double> ConsultasCamarero::iva(int departamento)
{
    if (const auto i = m_ivas.constFind(departamento); i != m_ivas.constEnd())
        return *i;
    const auto r = data::DevuelveIva(departamento, false);
    if (r.ok())
        m_ivas.insert(departamento, *r);
    return r;
}

Result<QString> ConsultasCamarero::nombre(int camarero, int departamento)
{
    if (const auto i = m_nombres.constFind(camarero); i != m_nombres.constEnd())
        return *i;
    const auto r = data::NombreCamarero(camarero, departamento);
    if (r.ok())
        m_nombres.insert(camarero, *r);
    return r;
}

// The key is the pair, as the description is asked for per department: method 1 in departments 2
// and 3 makes two lookups.
Result<QString> ConsultasCamarero::pago(int formaPago, int departamento)
{
    const QPair<int, int> clave(formaPago, departamento);
    if (const auto i = m_pagos.constFind(clave); i != m_pagos.constEnd())
        return *i;
    const auto r = data::DescFormaPago(formaPago, departamento);
    if (r.ok())
        m_pagos.insert(clave, *r);
    return r;
}

void SumaCamarero::anade(const FilaCamarero &f, Importe neto)
{
    // Rounds after each addition, not once at the end, so the result can differ from the exact
    // sum: two lines of 1.5 go 0 + 1.5 = 1.5 to 2, then 2 + 1.5 = 3.5 to 4, not 3. The ties go to
    // the even number under the default rounding mode.
    unidades = qint32(std::nearbyint(double(unidades) + f.unidades));
    importe += neto;
}

Result<std::vector<Importe>> NetosCamarero(
    const std::vector<FilaCamarero> &filas, ConsultasCamarero &consultas)
{
    using R = Result<std::vector<Importe>>;
    NetoLineas netos;
    for (size_t i = 0; i < filas.size(); ++i) {
        const auto iva = consultas.iva(filas[i].departamento);
        if (!iva.ok())
            return R::failureOf(iva);
        // The amount stored in the row is one unit, so it is multiplied by the units before
        // Cobrado gets it along with the discount and the stored charge, if there is one. The row
        // index goes in as the key that ties the share back to its line.
        netos.anade(i,
            Cobrado(filas[i].cobrado, filas[i].importe.multiplica(filas[i].unidades), filas[i].dto),
            *iva);
    }
    std::vector<Importe> importes = netos.netos();
    // Guarantees one entry per row, which porCodigo relies on when it indexes without a check.
    importes.resize(filas.size());
    return importes;
}

void SumaCamarero::anade(const SumaCamarero &otra)
{
    // Both sides are whole already, so no rounding is needed and the general total equals the sum
    // of the printed subtotals.
    unidades += otra.unidades;
    importe += otra.importe;
}

// MiCobrado goes last in both forms, which puts it at position 9 for the sales and 12 for the
// cancellations; LeePorCamarero reads it by those numbers.
QString por_camarero_interno::Columnas(const TablaCamarero &tabla)
{
    switch (tabla.forma) {
    case Forma::Ventas:
        return kColumnas + QStringLiteral(", MiCobrado");
    case Forma::Anulaciones:
        return kColumnasAnuladas + QStringLiteral(", MiCobrado");
    case Forma::TiquetsCero:
        break;
    }
    return kColumnasTiquets;
}

Result<CondicionSql> por_camarero_interno::Sentencia(
    const TablaCamarero &tabla, const SeleccionEstadistica &sel, const CondicionSql &extra)
{
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // these listings always select on the business date
    const auto condicion = CondicionEstadistica(propia, tabla.campos);
    if (!condicion.ok())
        return condicion;
    QStringList partes;
    // The pieces are joined by AND with no parentheses added, so a condition with an OR at its top
    // level has to bring its own.
    if (!tabla.condicion.isEmpty())
        partes << tabla.condicion;
    // Values are bound by position, so they are appended in the same order as the pieces of SQL.
    // The table's own condition comes first and brings no values.
    QVariantList valores;
    if (!condicion->sql.isEmpty()) {
        partes << condicion->sql;
        valores += condicion->valores;
    }
    if (!extra.sql.isEmpty()) {
        partes << extra.sql;
        valores += extra.valores;
    }
    const QString donde = QStringLiteral(" FROM Base_Esta")
        + (partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(u" AND "));
    // Grouping by exactly the columns selected folds the lines of a ticket into one row. Lines
    // that differ in any of them, such as the payment method, still give separate rows.
    if (tabla.porNombre())
        return CondicionSql { QStringLiteral("SELECT ") + Columnas(tabla) + donde
                + QStringLiteral(" GROUP BY ") + kColumnasTiquets + kPrimeroSinCamarero
                + QStringLiteral("FechaHotel, N_Tiquet, Departamento"),
            valores };
    // Camarero leads the order because porCodigo needs the rows of a waiter together; ID settles
    // the order of lines equal in everything else.
    return CondicionSql { QStringLiteral("SELECT ") + Columnas(tabla) + donde + kPrimeroSinCamarero
            + QStringLiteral("FechaHotel, Hora, Descripcion, ID"),
        valores };
}

Result<std::vector<FilaCamarero>> LeePorCamarero(const TablaCamarero &tabla,
    const SeleccionEstadistica &sel, ContextoListado &contexto, const CondicionSql &extra)
{
    using R = Result<std::vector<FilaCamarero>>;
    const auto sentencia = por_camarero_interno::Sentencia(tabla, sel, extra);
    if (!sentencia.ok())
        return R::failureOf(sentencia);
    std::vector<FilaCamarero> filas;
    // Set by ImporteLeido inside the visitor, which can hand back no more than a bool; the reason
    // for a bad amount travels out this way.
    Status fallo;
    // Keeps Null apart from 0, which a plain toInt() would merge; the walks treat a missing waiter
    // differently from a code.
    const auto entero = [](const platform::RowView &r, int i) {
        return r.isNull(i) ? std::optional<int>() : std::optional<int>(r.value(i).toInt());
    };
    const Status st
        = contexto.db().visit(sentencia->sql, sentencia->valores, [&](const platform::RowView &r) {
              FilaCamarero f;
              f.camarero = entero(r, 0);
              if (tabla.porNombre()) {
                  f.departamento = r.value(1).toInt();
                  f.tiquet = r.value(2).toLongLong();
                  f.fechaHotel = r.value(3).toDate();
                  f.fp0 = entero(r, 4);
                  f.imp0 = ImporteLeido(r.value(5), fallo);
              } else {
                  f.descripcion = r.value(1).toString();
                  f.departamento = r.value(2).toInt();
                  f.unidades = r.value(3).toDouble();
                  f.importe = ImporteLeido(r.value(4), fallo);
                  f.mesa = r.value(5).toString();
                  f.hora = r.value(6).toTime();
                  f.fecha = r.value(7).toDate();
                  f.dto = r.value(8).toDouble();
                  if (tabla.forma == Forma::Anulaciones) {
                      f.tiquet = r.value(9).toLongLong();
                      f.albaran = r.value(10).toLongLong();
                      f.fp0 = entero(r, 11);
                  }
                  f.cobrado = CobradoLeido(r.value(tabla.forma == Forma::Anulaciones ? 12 : 9));
              }
              filas.push_back(std::move(f));
              return fallo.ok();
          });
    if (!st.ok())
        return R::failureOf(st);
    // Checked apart from the status of the visit, so that an unreadable amount is reported even if
    // the query itself ended well, and no partial set of rows is returned.
    if (!fallo.ok())
        return R::failureOf(fallo);
    return filas;
}

Status ListadoPorCamarero(const TablaCamarero &tabla, const SeleccionEstadistica &sel,
    ContextoListado &contexto, const CondicionSql &extra)
{
    const auto filas = LeePorCamarero(tabla, sel, contexto, extra);
    if (!filas.ok())
        return Status::failureOf(filas);
    // Every row asks the same few departments, payment methods and waiters.
    data::lectura::LecturasRepetidas lecturas({ QStringLiteral("Personal"),
        QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    TextoCamarero tc(tabla, contexto);
    tc.columnas(sel);
    if (filas->empty()) {
        // Sales and zero tickets without rows give a notice and count as success, with no text
        // delivered. This branch also keeps the empty vector away from the walks, which both read
        // the first row.
        if (tabla.forma != Forma::Anulaciones) {
            contexto.avisoSinDatos();
            return {};
        }
        // Nothing cancelled is a page that says so.
        ListadoTexto &t = tc.texto();
        t.cabecera();
        t.linea(QByteArray(5, ' ') + "No hay anulaciones en el día.");
        tc.regla();
        t.linea("     Totales:              0           0");
        tc.regla();
        t.nota();
        return t.entrega();
    }
    const Status st
        = tabla.porNombre() ? porNombre(tc, *filas, contexto) : porCodigo(tc, *filas, contexto);
    // A failure halfway leaves pages already written in the text, so delivery waits for the walk
    // to succeed; otherwise a cut listing would reach the printer or the screen.
    return st.ok() ? tc.texto().entrega() : st;
}

} // namespace kuz::stats
