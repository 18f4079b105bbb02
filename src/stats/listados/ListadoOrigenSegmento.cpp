/*
 * Builds a workbook of tickets that carry a customer origin and segment, followed by a count per
 * origin and segment pair. `sentencias` derives both queries from one condition, and `lee` runs
 * them inside one read transaction, reading everything before the workbook is created.
 * ListadoOrigenSegmentoVenta then makes two passes over the tickets: the first feeds payments,
 * food and drink to NetoLineas, the second writes the rows from the net figures. The second pass
 * cannot be merged into the first, since the rounding is settled over all the tickets together.
 */
#include "stats/listados/ListadoOrigenSegmento.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/NetoLineas.h"

#include <QVariant>

#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace origen_segmento_interno {
// When set, `lee` calls it after the summary query and before the detail query, with the read
// transaction still open. Empty by default, and then skipped.
std::function<void()> entreLecturas;
} // namespace origen_segmento_interno

namespace {

// One row of the detail query, which is one sheet row. Amounts here still include VAT; the net
// figures are worked out later and kept apart.
struct TiquetOrigen
{
    QDate fecha;
    QTime hora; // the ticket's latest line
    QVariant mesa;
    QVariant camarero;
    int departamento = 0;
    int comensales = 0;
    double dto = 0;
    Importe pagado; // the five payments with VAT
    Importe comida;
    Importe bebida;
    QString origen;
    QString segmento;
};

// One row of the summary: an origin and segment pair and how many tickets have it.
struct OrigenSegmento
{
    QString origen;
    QString segmento;
    int tiquets = 0;
};

struct Lectura
{
    std::vector<TiquetOrigen> tiquets;
    std::vector<OrigenSegmento> resumen;
};

// Keeps lines that have both an origin and a segment. A Null in either column fails the comparison
// too. The table prefix is needed because the queries join other tables.
const QString kCeros
    = QStringLiteral("Base_Esta.ID_OrigenVenta <> 0 AND Base_Esta.ID_SegmentoVenta <> 0");

Result<Importe> leeImporte(const QVariant &v)
{
    return Importe::fromVariant(v, Importe());
}

// The summary, then the detail, in one snapshot: the tickets counted per origin and segment
// are the ones listed, whatever other terminals close meanwhile.
Result<Lectura> lee(const CondicionSql &condicion, platform::Db &db)
{
    Lectura l;
    platform::ReadTransaction lectura(db);
    if (!lectura.active())
        return Result<Lectura>::failure(lectura.error());

    // Both statements carry the same condition, so the same bound values serve them both.
    const auto sql = stats::origen_segmento_interno::sentencias(condicion);
    Status st = db.visit(sql.resumen, condicion.valores, [&](const platform::RowView &r) {
        l.resumen.push_back({ r.value(0).toString(), r.value(1).toString(), r.value(2).toInt() });
        return true;
    });
    if (!st.ok())
        return Result<Lectura>::failureOf(st);

    if (stats::origen_segmento_interno::entreLecturas)
        stats::origen_segmento_interno::entreLecturas();

    // Holds a conversion error met inside the callback, apart from the status of the query itself.
    Status fallo;
    st = db.visit(sql.detalle, condicion.valores, [&](const platform::RowView &r) {
        TiquetOrigen t;
        t.fecha = platform::Db::toDate(r.value(0));
        t.hora = platform::Db::toTime(r.value(1));
        t.mesa = r.value(2);
        t.camarero = r.value(3);
        t.departamento = r.value(4).toInt();
        t.comensales = r.value(5).toInt(); // a null counts as none
        t.dto = r.value(6).toDouble();
        // Columns 7 to 11 are Imp0Iva to Imp4Iva. Their sum is what the ticket was paid, with the
        // five kept together because the listing shows a single total.
        for (int i = 7; i < 12; ++i) {
            const auto pago = leeImporte(r.value(i));
            if (!pago.ok()) {
                fallo = Status::failureOf(pago);
                return false;
            }
            t.pagado += *pago;
        }
        const auto comida = leeImporte(r.value(12));
        const auto bebida = leeImporte(r.value(13));
        if (!comida.ok() || !bebida.ok()) {
            fallo = Status::failureOf(comida.ok() ? bebida : comida);
            return false;
        }
        t.comida = *comida;
        t.bebida = *bebida;
        t.origen = r.value(14).toString();
        t.segmento = r.value(15).toString();
        l.tiquets.push_back(t);
        return true;
    });
    if (!st.ok())
        return Result<Lectura>::failureOf(st);
    if (!fallo.ok())
        return Result<Lectura>::failureOf(fallo);
    // The result is handed over only if the transaction also ends well.
    const Status fin = lectura.end();
    if (!fin.ok())
        return Result<Lectura>::failureOf(fin);
    return l;
}

// A number kept as the database gives it: a number when it is one, else its text.
void valor(LibroListado &libro, int fila, int columna, const QVariant &v)
{
    // Table and waiter codes may be numbers or text: "12" is written as the number 12, "T4" as
    // text. Text that reads as a number loses its leading zeros, so "007" becomes 7.
    bool esNumero = false;
    const double n = v.toDouble(&esNumero);
    if (esNumero)
        libro.numero(fila, columna, n);
    else
        libro.texto(fila, columna, v.toString());
}

struct Columna
{
    const char *titulo;
    double ancho;
};

// The position in this table is the sheet column, counted from 1. The row-writing loop uses fixed
// column numbers, so inserting or moving an entry means renumbering the cells there.
const Columna kColumnas[] = {
    { "Fecha", 15 },
    { "Hora", 20 },
    { "Mesa", 8 },
    { "Camarero", 10 },
    { "Punto de Venta", 18 },
    { "Cubiertos", 10 },
    { "Origen Cliente", 20 },
    { "Segmento Cliente", 20 },
    { "Descuento aplicado", 18 },
    { "Importe Total sin Iva", 18 },
    { "Importe Alimentos sin Iva", 22 },
    { "Importe Bebidas sin Iva", 22 },
    { "Ticket medio x cubierto", 22 },
    { "Alimento medio x cubierto", 22 },
    { "Bebida media x Cliente", 22 },
};
constexpr int kFilaTitulos = 3;
const QString kTituloPrograma = QStringLiteral("KUZ");

} // namespace

Status ListadoOrigenSegmentoVenta(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Only the department range and the business-date period.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(propia,
        CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo,
        QStringLiteral("Base_Esta."));
    if (!condicion.ok())
        return Status::failureOf(condicion);
    const auto l = lee(*condicion, contexto.db());
    if (!l.ok())
        return Status::failureOf(l);
    // Also guards the call to `front()` below, which needs at least one ticket.
    if (l->tiquets.empty()) {
        common::MuestraAviso(
            QStringLiteral("No existen datos que mostrar"), kTituloPrograma, QString());
        return {};
    }

    // The first row's department gives the VAT factor and the outlet name of every row.
    const int primero = l->tiquets.front().departamento;
    const auto iva = data::DevuelveIva(primero, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    const double f = *iva;
    const auto nombre = data::DescripcionDepartamento(primero);
    if (!nombre.ok())
        return Status::failureOf(nombre);
    // A ticket with no covers gets a zero average instead of a division by zero; 100.00 over 3
    // covers gives 33.33.
    const auto porCubierto = [](Importe a, int cubiertos) {
        return cubiertos == 0 ? Importe() : a.divide(cubiertos, 2);
    };

    const QString titulo = QStringLiteral("LISTADO VENTAS POR SEGMENTO Y ORIGEN");
    // Asked for only after the VAT and outlet lookups have succeeded, so their failure leaves no
    // workbook begun. No workbook ends the listing with an ok status.
    LibroListado *libro = contexto.libro(titulo);
    if (!libro)
        return {};
    libro->texto(1, 1,
        titulo + QStringLiteral("   ")
            + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    libro->centraSeleccion({ 1, 1, 1, 5 });
    libro->fuente(1, 1, LibroListado::kRojo, 14, true);
    QStringList titulos;
    for (const Columna &c : kColumnas)
        titulos << QString::fromUtf8(c.titulo);
    libro->encabezados(titulos, int(titulos.size()), kFilaTitulos);
    for (int c = 0; c < int(std::size(kColumnas)); ++c)
        libro->anchoColumna(c + 1, kColumnas[c].ancho);

    const int total = int(l->tiquets.size());
    // The tickets' payments, and their food and drink less the discount, are rows of the net
    // of them all (NetoLineas): each figure rounded once over the run.
    NetoLineas pagados;
    // Food and drink share one set under interleaved keys, 2i for food and 2i + 1 for drink: the
    // ticket at index 3 uses 6 and 7. The reading loop has to use the same keys.
    NetoLineas partes;
    for (size_t i = 0; i < l->tiquets.size(); ++i) {
        const TiquetOrigen &t = l->tiquets[i];
        pagados.anade(i, t.pagado, f);
        // The ticket's discount comes off food and drink before the VAT is removed. The payments
        // above go in as they are, being what was paid.
        partes.anade(2 * i, ConDescuento(t.comida, t.dto), f);
        partes.anade(2 * i + 1, ConDescuento(t.bebida, t.dto), f);
    }
    // Both results are brought to the exact length the loop below indexes, one entry per ticket
    // and two per ticket, whatever length came back.
    std::vector<Importe> netos = pagados.netos();
    netos.resize(l->tiquets.size());
    std::vector<Importe> netosPartes = partes.netos();
    netosPartes.resize(2 * l->tiquets.size());
    contexto.progreso(total, 1);
    int fila = kFilaTitulos;
    int cubiertos = 0;
    for (int i = 0; i < total; ++i) {
        const TiquetOrigen &t = l->tiquets[size_t(i)];
        ++fila;
        const Importe tot = netos[size_t(i)];
        const Importe comida = netosPartes[2 * size_t(i)];
        const Importe bebida = netosPartes[2 * size_t(i) + 1];
        libro->fecha(fila, 1, t.fecha);
        libro->texto(fila, 2, t.hora.toString(QStringLiteral("hh:mm")));
        valor(*libro, fila, 3, t.mesa);
        valor(*libro, fila, 4, t.camarero);
        libro->texto(fila, 5, *nombre);
        libro->numero(fila, 6, t.comensales);
        libro->texto(fila, 7, t.origen);
        libro->texto(fila, 8, t.segmento);
        libro->numero(fila, 9, t.dto);
        libro->importe(fila, 10, tot);
        libro->importe(fila, 11, comida);
        libro->importe(fila, 12, bebida);
        // The averages start from the net figures already rounded, so they agree with the amounts
        // shown in the same row.
        libro->importe(fila, 13, porCubierto(tot, t.comensales));
        libro->importe(fila, 14, porCubierto(comida, t.comensales));
        libro->importe(fila, 15, porCubierto(bebida, t.comensales));
        cubiertos += t.comensales;
        contexto.progreso(i + 1);
    }

    // A blank row parts the tickets from the totals. With two tickets on rows 4 and 5, row 6 is
    // blank, TOTALES stands on row 7 and the summary begins on row 8.
    libro->texto(++fila, 1, QString());
    ++fila;
    libro->bordes({ fila, 1, fila, 3 });
    libro->texto(fila, 2, QStringLiteral("TOTALES"));
    // Column 6 is the covers column of the tickets above.
    libro->numero(fila, 6, cubiertos);
    for (const OrigenSegmento &o : l->resumen) {
        ++fila;
        libro->bordes({ fila, 1, fila, 3 });
        libro->texto(fila, 1, o.origen);
        libro->texto(fila, 2, o.segmento);
        libro->numero(fila, 3, o.tiquets);
    }

    common::MuestraAviso(QStringLiteral("Listado Terminado"), kTituloPrograma, QString());
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    return {};
}

// The bound values are not included in the result: the caller passes those of the same `condicion`
// when it runs each statement.
origen_segmento_interno::SentenciasOrigenSegmento origen_segmento_interno::sentencias(
    const CondicionSql &condicion)
{
    SentenciasOrigenSegmento out;
    // Base_Esta holds a row per line sold, so the DISTINCT comes before the COUNT: a ticket with
    // three lines of one origin and segment counts once. The descriptions are joined after
    // counting, and a pair missing from either type table drops out. An empty condition brings no
    // WHERE of its own, so one is written here.
    out.resumen = QStringLiteral("SELECT o.DESC_ORIGEN, s.DESC_SEGMENTO, c.total FROM ("
                                 "SELECT ID_OrigenVenta, ID_SegmentoVenta, COUNT(*) AS total FROM ("
                                 "SELECT DISTINCT Base_Esta.N_Tiquet, Base_Esta.ID_OrigenVenta, "
                                 "Base_Esta.ID_SegmentoVenta FROM Base_Esta")
        + (condicion.sql.isEmpty() ? QStringLiteral(" WHERE ") + kCeros
                                   : condicion.donde() + QStringLiteral(" AND ") + kCeros)
        + QStringLiteral(") d GROUP BY ID_OrigenVenta, ID_SegmentoVenta) c "
                         "INNER JOIN Tipos_Segmento s ON c.ID_SegmentoVenta = s.ID "
                         "INNER JOIN Tipos_Origen o ON c.ID_OrigenVenta = o.ID "
                         "ORDER BY o.DESC_ORIGEN, s.DESC_SEGMENTO");
    // Food and drink are summed over a ticket's lines, while the payments, repeated on the lines,
    // are grouping columns: 30 paid on a ticket of three lines stays 30, not 90. The order puts
    // the departments first, which decides the row whose department gives the listing its VAT
    // factor and outlet name. Reading by index in `lee` depends on this column order.
    out.detalle
        = QStringLiteral(
              "SELECT Base_Esta.FechaHotel, MAX(Base_Esta.Hora) AS Hora, Base_Esta.Mesa, "
              "Base_Esta.Camarero, Base_Esta.Departamento, Base_Esta.Comensales, Base_Esta.Dto, "
              "Base_Esta.Imp0Iva, Base_Esta.Imp1Iva, Base_Esta.Imp2Iva, Base_Esta.Imp3Iva, "
              "Base_Esta.Imp4Iva, SUM(Base_Esta.MiComida) AS totalComida, "
              "SUM(Base_Esta.MiBebida) AS TotalBebida, Tipos_Origen.DESC_ORIGEN, "
              "Tipos_Segmento.DESC_SEGMENTO FROM Base_Esta "
              "INNER JOIN Tipos_Segmento ON Base_Esta.ID_SegmentoVenta = Tipos_Segmento.ID "
              "INNER JOIN Tipos_Origen ON Base_Esta.ID_OrigenVenta = Tipos_Origen.ID")
        + (condicion.sql.isEmpty() ? QString()
                                   : condicion.donde() + QStringLiteral(" AND ") + kCeros)
        + QStringLiteral(
            " GROUP BY Base_Esta.FechaHotel, Base_Esta.Mesa, Base_Esta.Camarero, "
            "Base_Esta.Departamento, Base_Esta.Comensales, Base_Esta.ID_OrigenVenta, "
            "Base_Esta.ID_SegmentoVenta, Base_Esta.Dto, Base_Esta.Imp0Iva, Base_Esta.Imp1Iva, "
            "Base_Esta.Imp2Iva, Base_Esta.Imp3Iva, Base_Esta.Imp4Iva, Base_Esta.N_Tiquet, "
            "Base_Esta.Albaran, Tipos_Origen.DESC_ORIGEN, Tipos_Segmento.DESC_SEGMENTO "
            "ORDER BY Base_Esta.Departamento, Base_Esta.FechaHotel, MAX(Base_Esta.Hora)");
    return out;
}

} // namespace kuz::stats
