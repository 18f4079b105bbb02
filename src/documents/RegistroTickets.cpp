/*
 * Turns the closed lines of TiraZ into a detailed workbook, one row per line with payment
 * subtotals for each department. RegistroTicketsExcel drives it: it has a pending Z completed,
 * reads lines and payment descriptions in one transaction, then writes and saves with the
 * transaction closed. The writing is a single pass that detects a new document or department by
 * comparing neighbouring lines, so it depends on the order the query gives. The payment tables
 * carry the running subtotals and must be filled with descriptions before the pass and cleared
 * between departments.
 */
#include "documents/RegistroTickets.h"

#include "closing/CierreXZ.h"
#include "common/Avisos.h"
#include "documents/TablasFormaPago.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using stats::LibroListado;

namespace {

const QString kTitulo = QStringLiteral("REGISTRO TICKETS KUZ DETALLADO");
// Must agree with the heading list and with the last column written for each line, the covers in
// column 19.
constexpr int kColumnas = 19; // A to S
// SubtotalesFormaPago is indexed from 0 to 10 with this, so it must hold at least eleven entries.
constexpr int kFilasSubtotal = 11;

// LeeRegistro reads the selected columns by position, 0 to 23, so a change in their order must be
// made in both places. The sort keeps a document's lines adjacent, as EscribeRegistro needs, and
// ends in the ID so that equal sequences still have a fixed order.
QString sentencia(const SeleccionAnalisis &sel)
{
    QString sql = QStringLiteral(
        "SELECT t.Departamento, t.SerieTicket, t.N_Tiquet, t.Albaran, t.FechaHotel, "
        "d.Descripcion, p.Descripcion, t.\"Desc\", t.Habitacion, t.Mesa, t.Hora, t.Unidades, "
        "t.Importe, t.Imp0Iva, t.Imp1Iva, t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, f0.Descripcion, "
        "f1.Descripcion, f2.Descripcion, f3.Descripcion, f4.Descripcion, t.Comensales "
        "FROM TiraZ t "
        "INNER JOIN Departamentos d ON d.IdDepartamento = t.Departamento "
        "INNER JOIN Formas_Pago f0 ON f0.IdCodFormaPago = t.Fp0 "
        "AND f0.IdDepartamento = t.Departamento "
        "INNER JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo");
    // Left joins, unlike slot 0's: a document with no second payment method must still give its
    // lines. Each pass fills the same number into the alias and the Fp column, so k = 2 joins f2
    // on t.Fp2.
    for (int k = 1; k <= 4; ++k)
        sql += QStringLiteral(" LEFT JOIN Formas_Pago f%1 ON f%1.IdCodFormaPago = t.Fp%1 "
                              "AND f%1.IdDepartamento = t.Departamento")
                   .arg(k);
    sql += QStringLiteral(" WHERE t.FechaHotel >= ? AND t.FechaHotel <= ?");
    // Adds a third placeholder after the two dates; LeeRegistro adds its value under the same
    // condition.
    if (sel.departamento())
        sql += QStringLiteral(" AND t.Departamento = ?");
    // A Null number counts as 0, so a row qualifies as a ticket with a ticket number and a Null or
    // zero Albaran, and the reverse for a delivery note.
    if (sel.esTickets())
        sql += QStringLiteral(" AND COALESCE(t.N_Tiquet, 0) <> 0 AND COALESCE(t.Albaran, 0) = 0");
    else if (sel.esAlbaranes())
        sql += QStringLiteral(" AND COALESCE(t.N_Tiquet, 0) = 0 AND COALESCE(t.Albaran, 0) <> 0");
    // Each document's lines together, in the same order on both engines.
    sql += sel.esAlbaranes()
        ? QStringLiteral(" ORDER BY t.Departamento, t.Albaran, COALESCE(t.SerieTicket, ''), "
                         "COALESCE(t.Secuencia, 0), t.ID")
        : QStringLiteral(" ORDER BY t.Departamento, t.N_Tiquet, t.Albaran, "
                         "COALESCE(t.SerieTicket, ''), COALESCE(t.Secuencia, 0), t.ID");
    return sql;
}

QString textoNulo(const platform::RowView &f, int i)
{
    return f.isNull(i) ? QString() : f.value(i).toString();
}

// The eleven subtotal rows from `fila`: a described slot in red 12 pt bold with its amount.
int subtotales(LibroListado &libro, int fila, const TablasFormaPago &tablas)
{
    // The row advances even when a description is empty, leaving a gap, so the block takes eleven
    // rows whatever is in use: started on row 15, it returns 26.
    for (int k = 0; k < kFilasSubtotal; ++k, ++fila) {
        const auto &e = tablas.SubtotalesFormaPago()[size_t(k)];
        if (e.Descripcion.isEmpty())
            continue;
        libro.texto(fila, 1, e.Descripcion + QLatin1Char(':'));
        libro.fuente(fila, 1, LibroListado::kRojo, 12, true);
        libro.importe(fila, 2, e.importe);
    }
    return fila;
}

// A department's heading row: its name, A to I bold.
void cabeceraDpto(LibroListado &libro, int fila, const QString &dpto)
{
    libro.texto(fila, 1, dpto);
    for (int c = 1; c <= 9; ++c)
        libro.fuente(fila, c, 0, 0, true);
}

} // namespace

// Two kinds of failure are kept apart: `st` for the query and `fallo` for amounts that can't be
// read. Either one discards the lines already gathered.
Result<std::vector<LineaRegistro>> LeeRegistro(platform::Db &db, const SeleccionAnalisis &sel)
{
    QVariantList valores { sel.cFecha, sel.cFechaFin };
    if (const auto dpto = sel.departamento())
        valores << *dpto;
    std::vector<LineaRegistro> lineas;
    // Shared by the amount conversions of every row and looked at once the visit is over; a bad
    // amount does not stop the reading.
    Status fallo;
    const Status st = db.visit(sentencia(sel), valores, [&](const platform::RowView &f) {
        LineaRegistro l;
        l.clave.departamento = f.value(0).toInt();
        l.clave.serie = textoNulo(f, 1);
        l.clave.nTiquet = f.value(2).toInt();
        l.clave.albaran = f.value(3).toInt();
        l.fechaHotel = f.value(4).toDate();
        l.dpto = textoNulo(f, 5);
        const QString producto = textoNulo(f, 6);
        // Only a Null text falls back to the product alone; an empty one gives "(product)".
        l.articulo = f.isNull(7)
            ? producto
            : f.value(7).toString() + QLatin1Char('(') + producto + QLatin1Char(')');
        l.habitacion = textoNulo(f, 8);
        l.mesa = textoNulo(f, 9);
        l.hora = f.value(10).toTime();
        l.unidades = f.value(11).toDouble();
        l.importe = stats::ImporteLeido(f.value(12), fallo);
        for (int k = 0; k < 5; ++k)
            l.impIva[size_t(k)] = stats::ImporteLeido(f.value(13 + k), fallo);
        l.formaPago = textoNulo(f, 18);
        // Columns 19 to 22 are the methods of slots 1 to 4, so `pagos[k]` belongs with `impIva[k +
        // 1]`. With no match it stays unset, which later keeps that slot out of the subtotals.
        for (int k = 0; k < 4; ++k)
            if (!f.isNull(19 + k))
                l.pagos[size_t(k)] = f.value(19 + k).toString();
        l.comensales = f.value(23).toInt();
        lineas.push_back(std::move(l));
        return true;
    });
    if (!st.ok())
        return Result<std::vector<LineaRegistro>>::failure(st.error());
    if (!fallo.ok())
        return Result<std::vector<LineaRegistro>>::failure(fallo.error());
    return lineas;
}

void EscribeRegistro(LibroListado &libro, const std::vector<LineaRegistro> &lineas,
    const SeleccionAnalisis &sel, QDate hoy, TablasFormaPago &tablas)
{
    const QString dpto
        = sel.cCodDpto.trimmed().isEmpty() ? QStringLiteral("Todos") : sel.cCodDpto.trimmed();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    libro.cabecera(
        { hoy, kTitulo, QStringLiteral("Dpto  Del: ") + dpto + QStringLiteral(" al: ") + dpto,
            QStringLiteral("Fecha Del: ") + sel.cFecha.toString(formato) + QStringLiteral(" al: ")
                + sel.cFechaFin.toString(formato),
            kColumnas });
    libro.encabezados(
        { QStringLiteral("Fecha"), QStringLiteral("Factura"), QStringLiteral("Producto"),
            QStringLiteral("Hab"), QStringLiteral("Mesa"), QStringLiteral("Hora"),
            QStringLiteral("Uni."), QStringLiteral("Importe"), QStringLiteral("Total"),
            QStringLiteral("F.Pago"), QStringLiteral("Total"), QStringLiteral("F.Pago"),
            QStringLiteral("Total"), QStringLiteral("F.Pago"), QStringLiteral("Total"),
            QStringLiteral("F.Pago"), QStringLiteral("Total"), QStringLiteral("F.Pago"),
            QStringLiteral("Paxs") },
        kColumnas);
    libro.anchoColumna(3, 40);
    // The headings are already written; this return protects the front() calls below, which need
    // at least one line.
    if (lineas.empty())
        return;

    int fila = LibroListado::kFilaEncabezados + 1;
    int dptoActual = lineas.front().clave.departamento;
    // The first department's heading is written here, so the change of department in the loop has
    // subtotals to close whenever it fires.
    cabeceraDpto(libro, fila++, lineas.front().dpto);
    Importe total;
    // Points into `lineas`, which is not changed during the loop, so the previous key can be
    // compared without copying it.
    const data::ClaveDocumento *anterior = nullptr;
    for (const LineaRegistro &l : lineas) {
        if (l.clave.departamento != dptoActual) {
            // The order matters: the old department's subtotals are written before they are
            // cleared, and cleared before the new one's first document is added. If its last line
            // was on row 14, subtotals take rows 15 to 25 and the new heading goes on row 26.
            fila = subtotales(libro, fila, tablas);
            cabeceraDpto(libro, fila++, l.dpto);
            dptoActual = l.clave.departamento;
            tablas.BorraSubtotales();
        }
        // A document ends when its key changes: the next department may reuse the number.
        if (!anterior || !(*anterior == l.clave)) {
            libro.fecha(fila, 1, l.fechaHotel);
            libro.numero(fila, 2, l.clave.numero());
            // The slot amounts belong to the document and come repeated on each of its lines, so
            // they are added on the first line only: three lines of a document paid with 30.00 add
            // 30.00, not 90.00.
            tablas.SumaSubtotal(l.formaPago, l.impIva[0]);
            for (int k = 0; k < 4; ++k)
                if (l.pagos[size_t(k)])
                    tablas.SumaSubtotal(*l.pagos[size_t(k)], l.impIva[size_t(k) + 1]);
            // All five slots count here, including one whose method has no description and so
            // enters no subtotal.
            for (const Importe &i : l.impIva)
                total += i;
        }
        libro.texto(fila, 3, l.articulo);
        libro.texto(fila, 4, l.habitacion);
        libro.texto(fila, 5, l.mesa);
        libro.texto(fila, 6, l.hora.toString(QStringLiteral("hh:mm")));
        libro.numero(fila, 7, l.unidades);
        libro.importe(fila, 8, l.importe);
        // Payment columns are filled on every line of the document, so adding up this column in
        // the sheet would count a document once per line.
        libro.importe(fila, 9, l.impIva[0]);
        libro.texto(fila, 10, l.formaPago);
        // Amount and method go in pairs: slot 1 in columns 11 and 12, up to slot 4 in 17 and 18.
        for (int k = 0; k < 4; ++k) {
            libro.importe(fila, 11 + 2 * k, l.impIva[size_t(k) + 1]);
            libro.texto(fila, 12 + 2 * k, l.pagos[size_t(k)].value_or(QString()));
        }
        libro.numero(fila, 19, l.comensales);
        ++fila;
        anterior = &l.clave;
    }
    // The last department has no following line to close it, so its subtotals are written here,
    // after two blank rows.
    fila = subtotales(libro, fila + 2, tablas);
    // The total beside its label as a number, as the subtotals above it.
    libro.texto(fila, 1, QStringLiteral("Total facturado _____ "));
    // Unlike the subtotals, `total` is not cleared between departments.
    libro.importe(fila, 2, total);
}

Status RegistroTicketsExcel(const SeleccionAnalisis &sel, stats::ContextoListado &contexto)
{
    return contexto.ejecuta([&]() -> Status {
        // A Z still moving its lines would show in the history with a part of them.
        if (const Status st = closing::CompletaZAntesDeLeer(contexto.db()); !st.ok())
            return st;
        // Declared outside the block below because they are still needed once its transaction has
        // ended.
        std::vector<LineaRegistro> lineas;
        TablasFormaPago tablas;
        {
            platform::ReadTransaction lectura(contexto.db());
            auto leidas = LeeRegistro(contexto.db(), sel);
            if (!leidas.ok())
                return Status::failureOf(leidas);
            lineas = std::move(*leidas);
            if (lineas.empty()) {
                contexto.avisoSinDatos();
                return {};
            }
            // The chosen department's methods, else the terminal's, serve every department.
            auto formas = TablasFormaPago::formasDepartamento(
                sel.departamento().value_or(terminal::Param.nCodDpto));
            if (!formas.ok())
                return Status::failureOf(formas);
            // Must come before EscribeRegistro, which adds amounts by description.
            tablas.LlenaArrays(*formas);
            if (auto st = lectura.end(); !st.ok())
                return st;
        }
        stats::LibroListado *libro = contexto.libro(kTitulo);
        // With no workbook the command ends quietly as a success, without the final notice.
        if (!libro)
            return {};
        contexto.progreso(int(lineas.size()), 1);
        EscribeRegistro(*libro, lineas, sel, platform::Clock::today(), tablas);
        contexto.progreso(int(lineas.size()));
        const auto abierto = libro->guardaYAbre();
        if (!abierto.ok())
            return Status::failureOf(abierto);
        // Reached only when the workbook was saved and opened without failure.
        common::MuestraAviso(
            QStringLiteral("Fichero generado"), QStringLiteral("Aviso"), QStringLiteral("Falso"));
        return {};
    });
}

} // namespace kuz::documents
