/*
 * Lists the tickets of each customer with their amounts including VAT, a subtotal per customer and
 * a grand total, as text or as a workbook. lee reads the tickets in customer order, then completes
 * each amount with its department's VAT after the read has ended. porClientes walks the result and
 * does the adding up, calling back into texto or libro for each ticket and each subtotal, so both
 * outputs share the same sums. It needs at least one ticket and relies on the order set by the
 * query.
 */
#include "stats/listados/ListVentasClientes.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace ventas_clientes_interno {

namespace {

// Used for both SELECT and GROUP BY, and read by position in lee: 10 to 14 are the five net
// amounts, 15 the payment description and 16 to 20 the amounts with VAT. N_Tiquet is not read, but
// it keeps two tickets with equal figures from being grouped into one row.
const QString kColumnas = QStringLiteral(
    "Clientes.Idcliente, Clientes.Nombre, TiraZ.Departamento, TiraZ.N_Tiquet, TiraZ.FechaHotel, "
    "TiraZ.Fp0, TiraZ.Fp1, TiraZ.Fp2, TiraZ.Fp3, TiraZ.Fp4, TiraZ.Imp0, TiraZ.Imp1, TiraZ.Imp2, "
    "TiraZ.Imp3, TiraZ.Imp4, Formas_Pago.Descripcion, TiraZ.Imp0Iva, TiraZ.Imp1Iva, "
    "TiraZ.Imp2Iva, TiraZ.Imp3Iva, TiraZ.Imp4Iva");

} // namespace

// The inner joins leave out a ticket without a customer, or whose Fp0 is not among the payment
// forms of its department. Only Fp0 is joined, so the payment shown is that of the first slot even
// when several carry amounts. The order by customer is what porClientes depends on.
QString sentencia(const CondicionSql &condicion)
{
    return QStringLiteral("SELECT ") + kColumnas
        + QStringLiteral(" FROM Clientes JOIN TiraZ ON Clientes.Idcliente = TiraZ.Fk_IdCliente "
                         "JOIN Formas_Pago ON TiraZ.Departamento = Formas_Pago.IdDepartamento "
                         "AND TiraZ.Fp0 = Formas_Pago.IdCodFormaPago")
        + condicion.donde() + QStringLiteral(" GROUP BY ") + kColumnas
        + QStringLiteral(" ORDER BY Clientes.Idcliente, TiraZ.FechaHotel, TiraZ.N_Tiquet");
}

// Accepts the VAT as a fraction or as a ready factor: 0.21 gives 1.21, 1.21 stays as it is, and 0
// gives 1, which leaves the net unchanged.
double multiplicador(double iva)
{
    return iva > 1 ? iva : 1 + iva;
}

Result<std::vector<TiquetCliente>> lee(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using R = Result<std::vector<TiquetCliente>>;
    // A copy with diaActual off, so the condition is built without that flag and the caller's
    // selection is not altered.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(propia,
        CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, QStringLiteral("TiraZ."));
    if (!condicion.ok())
        return R::failureOf(condicion);
    std::vector<TiquetCliente> tiquets;
    Status fallo;
    const Status st = contexto.db().visit(
        sentencia(*condicion), condicion->valores, [&](const platform::RowView &r) {
            // Each slot as charged, stored with its VAT; only a slot written without it (an
            // older record) is taken from its net, below.
            Importe bruto;
            Importe neto;
            // Each slot goes to exactly one of the two sums. With slot 0 stored as 12.10 with VAT
            // and slot 1 only as 10.00 net, bruto is 12.10 and neto 10.00. A stored 0 with VAT is
            // not a Null and counts as charged.
            for (int k = 0; k < 5; ++k) {
                if (r.isNull(16 + k))
                    neto += ImporteLeido(r.value(10 + k), fallo);
                else
                    bruto += ImporteLeido(r.value(16 + k), fallo);
            }
            // importe holds only the net part at this point; the loop after the read turns it into
            // the full amount.
            tiquets.push_back({ r.value(0).toInt(), r.value(1).toString(), r.value(2).toInt(),
                platform::Db::toDate(r.value(4)), neto, r.value(15).toString(), bruto });
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // The figures once the read is over: no statement runs under a streamed read.
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    for (TiquetCliente &t : tiquets) {
        // A department whose VAT cannot be read fails the whole listing, so no total is shown with
        // a part missing.
        const auto iva = data::DevuelveIva(t.departamento, false);
        if (!iva.ok())
            return R::failureOf(iva);
        // Only the net part is multiplied, as bruto already includes its VAT. At 0.21, a net of
        // 10.00 and a bruto of 12.10 give 12.10 + 12.10 = 24.20.
        t.importe = t.importe.multiplica(multiplicador(*iva), 2) + t.bruto;
    }
    return tiquets;
}

} // namespace ventas_clientes_interno

namespace {

using namespace ventas_clientes_interno;

const QString kTitulo = QStringLiteral("VENTAS POR CLIENTES");

// Goes through the tickets customer by customer, the progress bar following: `tiquet` for
// each, `cliente` with the name and subtotal of the customer before a change (`ultimo` false)
// and after the last ticket (true). The grand total.
template <typename T, typename C>
Importe porClientes(
    const std::vector<TiquetCliente> &tiquets, ContextoListado &contexto, T &&tiquet, C &&cliente)
{
    const int total = int(tiquets.size());
    contexto.progreso(total, 1);
    // front() needs a ticket; ListVentasClientes returns before this when the list is empty.
    int actual = tiquets.front().cliente;
    QString nombre = tiquets.front().nombre;
    Importe subtotal;
    Importe totales;
    for (int i = 0; i < total; ++i) {
        const TiquetCliente &t = tiquets[size_t(i)];
        // With tickets of 10 and 5 for customer 1 and 7 for customer 2, the third ticket closes
        // customer 1 with 15, the call after the loop closes customer 2 with 7, and the result is
        // 22. Closing comes before the new ticket is passed on, so a subtotal always follows its
        // own tickets.
        if (t.cliente != actual) {
            cliente(nombre, subtotal, false);
            totales += subtotal;
            actual = t.cliente;
            subtotal = {};
        }
        tiquet(t);
        subtotal += t.importe;
        // Set after the test for a change, so that cliente above still receives the name of the
        // customer being closed.
        nombre = t.nombre;
        contexto.progreso(i + 1);
    }
    cliente(nombre, subtotal, true);
    // The last subtotal has not been added to totales in the loop, where only a change of customer
    // does that.
    return totales + subtotal;
}

QByteArray izq(const QString &valor, int ancho)
{
    return ListadoTexto::fit(valor, QStringLiteral("I"), ancho);
}

QByteArray encabezados()
{
    return QByteArray(5, ' ')
        + ListadoTexto::fila(0,
            { izq(QStringLiteral("Cód.Cliente"), 8),
                ListadoTexto::fit(QStringLiteral("Nombre"), QStringLiteral("D"), 25),
                ListadoTexto::fit(QStringLiteral("Fecha"), QStringLiteral("D"), 8),
                ListadoTexto::fit(QStringLiteral("Total"), QStringLiteral("D"), 11),
                ListadoTexto::fit(QStringLiteral("Pago"), QStringLiteral("D"), 4) });
}

// "Cliente:" and the name, or "Totales:", in 24, then the figure right in 11.
QByteArray lineaSuma(const QString &etiqueta, Importe importe)
{
    return QByteArray(5, ' ')
        + ListadoTexto::fila(0,
            { izq(etiqueta, 24),
                ListadoTexto::fit(ListadoTexto::importe(importe), QStringLiteral("D"), 11) });
}

Status texto(const std::vector<TiquetCliente> &tiquets, ContextoListado &contexto)
{
    ListadoTexto &t = contexto.texto(kTitulo, true);
    t.columnas(encabezados(), 5, 70);
    t.cabecera();
    // The rule spans the same columns, 5 to 70, as the headings set above.
    const auto regla = [&] { t.linea(t.trazo(5, 70)); };
    const Importe totales = porClientes(
        tiquets, contexto,
        [&](const TiquetCliente &x) {
            t.bloque(ListadoTexto::kLimiteDetalle);
            // The widths follow the printed columns and add up to 68 with the margin and the three
            // spaces; the date's field of 14 leaves the gap before the payment, which has no
            // separator.
            t.linea(QByteArray(5, ' ') + izq(QString::number(x.cliente), 4) + ' '
                + izq(x.nombre, 24) + ' ' + izq(common::ImporteLlano(x.importe), 8) + ' '
                + izq(ListadoTexto::fecha(x.fecha), 14) + izq(x.pago, 10));
        },
        [&](const QString &nombre, Importe subtotal, bool ultimo) {
            t.bloque(ultimo ? ListadoTexto::kLimiteGrupo : ListadoTexto::kLimiteDetalle);
            regla();
            t.linea(lineaSuma(QStringLiteral("Cliente:") + nombre, subtotal));
            regla();
            // A blank line parts one customer from the next; after the last one it is written with
            // the grand total instead.
            if (!ultimo)
                t.linea();
        });
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea();
    regla();
    t.linea(lineaSuma(QStringLiteral("Totales:"), totales));
    regla();
    t.nota(QStringLiteral("Importes CON I.V.A."));
    return t.entrega();
}

// `VentasClientesExcel`: the same content as a sheet; the amounts go as numbers and the dates
// as dates, so that the spreadsheet sums and sorts them.
Status libro(const std::vector<TiquetCliente> &tiquets, const SeleccionEstadistica &sel,
    ContextoListado &contexto)
{
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        ListadoTexto::lineaPeriodo(sel), 5 });
    libro->encabezados(
        { QStringLiteral("Cód.Cliente"), QStringLiteral("Nombre"), QStringLiteral("Euros"),
            QStringLiteral("Fecha"), QStringLiteral("Pago") },
        5);
    libro->anchoColumna(1, 30);
    libro->anchoColumna(2, 50);
    // The last row written, not the next free one, so each callback moves it on before writing.
    // With two tickets for one customer and one for the next, the rows below the headings are
    // ticket, ticket, subtotal, ticket, subtotal, and the grand total takes the sixth.
    int fila = LibroListado::kFilaEncabezados;
    const Importe totales = porClientes(
        tiquets, contexto,
        [&](const TiquetCliente &x) {
            ++fila;
            libro->texto(fila, 1, QStringLiteral("     ") + QString::number(x.cliente));
            libro->texto(fila, 2, x.nombre);
            libro->importe(fila, 3, x.importe);
            libro->fecha(fila, 4, x.fecha);
            libro->texto(fila, 5, x.pago);
        },
        [&](const QString &nombre, Importe subtotal, bool ultimo) {
            ++fila;
            libro->texto(fila, 1, QStringLiteral("Cliente: ") + nombre);
            libro->importe(fila, 3, subtotal);
            libro->bordes({ fila, 1, fila, ultimo ? 6 : 5 });
        });
    ++fila;
    libro->filaTotales(fila, 6);
    libro->importe(fila, 3, totales);
    libro->texto(fila + 1, 1, QStringLiteral("Nota: Importes con I.V.A.."));
    // A failure to save or open is passed on as the result of the listing.
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Status ListVentasClientes(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const auto tiquets = lee(sel, contexto);
    if (!tiquets.ok())
        return Status::failureOf(tiquets);
    // No output is created without tickets: the notice is given and the listing ends as a success.
    if (tiquets->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return libro(*tiquets, sel, contexto);
    return texto(*tiquets, contexto);
}

} // namespace kuz::stats
