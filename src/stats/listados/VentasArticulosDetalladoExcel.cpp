/*
 * Reads the sold lines and their combined articles into work rows and writes one sheet row for
 * each, with a subtotal after every article and the totals at the end. The functions of
 * detallado_libro_interno read the rows, work out their amounts with VAT and open and close the
 * workbook; Hoja writes this sheet and keeps the running row number and the sums. The rows must
 * reach Hoja in article order after its headings, and its termina must run before the workbook is
 * saved. The VAT split and the payment kinds follow the first department typed, while a row's
 * `fIva` and department name are those of its own department.
 */
#include "stats/listados/VentasArticulosDetalladoExcel.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"

#include <QHash>

#include <cmath>
#include <utility>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace detallado_libro_interno {

const QString kColumnasVentas = QStringLiteral(
    "categoria, codigo, Familia, Descripcion, Unidades, Importe, ImporteCombinado, PrecioCoste, "
    "Dto, N_Tiquet, Albaran, FechaHotel, Fp0, Departamento, Turno, MiCobrado, MiCobradoIva");
// No grouping here, unlike the text listing: ticket, date and payment method belong to the single
// line, so each sold line stays a row.
const QString kOrdenVentas = QStringLiteral("ORDER BY ID");
const QString kColumnasCombinados = QStringLiteral(
    "b.CatCombinado, b.CodCombinado, c.Descripcion AS DescFamilia, b.DescCombinado, "
    "b.Unidades, b.ImporteCombinado, p.PrecioCoste, b.N_Tiquet, b.FechaHotel, b.Fp0, "
    "b.Departamento, b.Turno, b.Dto");
const QString kOrdenCombinados = QStringLiteral("ORDER BY b.CatCombinado, b.CodCombinado, b.ID");

namespace {

// The departments' names of one run, each read once.
class NombresDepartamento
{
public:
    // A failed lookup is stored as an empty name and reported through `fallo`, which keeps the
    // first failure, so the caller has to test `fallo` after each call.
    QString de(int dpto, Status &fallo)
    {
        const auto it = m_nombres.constFind(dpto);
        if (it != m_nombres.cend())
            return *it;
        const auto nombre = data::DescripcionDepartamento(dpto);
        if (!nombre.ok() && fallo.ok())
            fallo = Status::failureOf(nombre);
        return *m_nombres.insert(dpto, nombre.valueOr(QString()));
    }

private:
    QHash<int, QString> m_nombres;
};

// A missing date gives an empty text, so a range open at one end still prints both of its labels.
QString textoFecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// Works in two passes: both statements are read into `leidas` first, then each row gets its
// department's name and VAT figure and moves into `tmp`. A failure in either pass ends the fill,
// and in the second it can leave `tmp` partly filled.
Status llena(const SeleccionVentas &s, platform::Db &db, VentasTmp &tmp, bool &hayVentas)
{
    Status fallo;
    // The rows with their department's number: its name is read once the reads are over,
    // since the connection takes no other statement while one streams.
    std::vector<std::pair<FilaVentasTmp, int>> leidas;
    const Status st = s.lee(
        db, kColumnasVentas, kOrdenVentas,
        [&](const platform::RowView &r) {
            FilaVentasTmp v;
            v.codFamilia = r.value(0).toInt();
            v.codArticulo = r.value(1).toInt();
            v.descFamilia = r.value(2).toString();
            v.descArticulo = r.value(3).toString();
            // Whole units, a half to the even one.
            v.unidades = std::nearbyint(r.value(4).toDouble());
            const Importe bruto = ImporteLeido(r.value(5), fallo);
            const Importe combinado = ImporteLeido(r.value(6), fallo);
            // This is the price of one unit; the row's amount is worked out later as this times
            // the units.
            v.total = combinado.isZero() ? bruto : bruto - combinado;
            v.media = v.unidades >= 1 ? v.total.divide(v.unidades, 2) : v.total.redondea(2);
            const Importe coste = ImporteLeido(r.value(7), fallo);
            v.coste = coste > Importe() ? coste.redondea(2) : Importe();
            v.dto = r.value(8).toDouble();
            const int tiquet = r.value(9).toInt();
            // A line without a ticket number shows its delivery note's instead: N_Tiquet 0 with
            // Albaran 57 gives 57.
            v.ticket = tiquet != 0 ? tiquet : r.value(10).toInt();
            v.fecha = platform::Db::toDate(r.value(11));
            v.fp0 = r.value(12).toInt();
            v.turno = r.value(14).toString();
            v.cobrado = CobradoSinCombinado(r.value(15), combinado, v.unidades, v.dto);
            v.conIva = CobradoLeido(r.value(16));
            leidas.emplace_back(std::move(v), r.value(13).toInt());
            hayVentas = true;
            return fallo.ok();
        },
        kColumnasCombinados, kOrdenCombinados,
        [&](const platform::RowView &r) {
            FilaVentasTmp c;
            c.codFamilia = r.value(0).toInt();
            c.codArticulo = r.value(1).toInt();
            c.descFamilia = r.value(2).toString();
            c.descArticulo = r.value(3).toString();
            c.unidades = r.value(4).toDouble(); // as sold, not rounded
            c.total = ImporteLeido(r.value(5), fallo);
            c.coste = ImporteLeido(r.value(6), fallo);
            c.ticket = r.value(7).toInt(); // 0 for a delivery note: no number of its own
            c.fecha = platform::Db::toDate(r.value(8));
            c.fp0 = r.value(9).toInt();
            c.turno = r.value(11).toString();
            c.dto = r.value(12).toDouble();
            leidas.emplace_back(std::move(c), r.value(10).toInt());
            return fallo.ok();
        });
    if (!st.ok())
        return st;
    // The statement can end well and an amount still be unreadable, so both states are tested
    // before the second pass.
    if (!fallo.ok())
        return fallo;
    NombresDepartamento nombres;
    FigurasIva figuras;
    tmp.reserva(leidas.size());
    for (auto &[fila, dpto] : leidas) {
        fila.departamento = nombres.de(dpto, fallo);
        if (!fallo.ok())
            return fallo;
        const auto iva = figuras.de(dpto);
        if (!iva.ok())
            return Status::failureOf(iva);
        fila.fIva = *iva;
        tmp.anade(std::move(fila));
    }
    return {};
}

// Keeps positions: the amount of `filas[i]` comes back at index i, which lets the caller walk both
// lists with one counter.
std::vector<Importe> BrutosDetallado(const std::vector<FilaVentasTmp> &filas, double f)
{
    NetoLineas brutos;
    for (size_t i = 0; i < filas.size(); ++i) {
        brutos.anade(i, CobradoConIva(filas[i].conIva, CobradoDetallado(filas[i]), f), 1);
    }
    std::vector<Importe> r = brutos.netos();
    // Gives the result one amount per row whatever the length that came back, so indexing it by
    // row stays within bounds.
    r.resize(filas.size());
    return r;
}

// The taxable base and the amount with VAT both start from this figure; working it out differently
// in one place would put the difference into the VAT column.
Importe CobradoDetallado(const FilaVentasTmp &v)
{
    return Cobrado(v.cobrado, v.total.multiplica(v.unidades), v.dto);
}

// The last value is the width in columns, A to K, the same as `kAnchura` further down.
CabeceraLibro cabecera(const SeleccionEstadistica &sel)
{
    return { platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + textoFecha(sel.fechaIni) + QStringLiteral(" al: ")
            + textoFecha(sel.fechaFin),
        11 };
}

namespace {

void avisoFinalizado()
{
    common::MuestraAviso(QStringLiteral("Listado Finalizado"), QStringLiteral("Listado generado"),
        QStringLiteral("Falso"));
}

} // namespace

// There are three outcomes: a failure, a success with a workbook, and a success with `libro` null,
// which means there is nothing to write. The pointer is cleared first, so an early return never
// leaves the caller an old one; callers have to test both the status and the pointer.
Status empieza(const SeleccionEstadistica &sel, ListadoVentas listado, ContextoListado &contexto,
    VentasTmp &tmp, LibroListado *&libro)
{
    libro = nullptr;
    auto seleccion = SeleccionVentas::de(sel, listado);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);
    bool hayVentas = false;
    if (const Status st = llena(*seleccion, contexto.db(), tmp, hayVentas); !st.ok())
        return st;
    if (!hayVentas) {
        contexto.avisoSinDatos();
        avisoFinalizado();
        return {};
    }
    libro = contexto.libro(kTitulo);
    return {};
}

// The closing notice comes only after the workbook was saved and opened; a failure goes back
// without it.
Status termina(LibroListado &libro)
{
    const auto abierto = libro.guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    avisoFinalizado();
    return {};
}

} // namespace detallado_libro_interno

namespace {

using namespace detallado_libro_interno;

constexpr int kAnchura = 11; // A to K carry the borders; L, the department, none

// The sums of one article, or of the whole sheet.
struct Sumas
{
    double unidades = 0;
    Importe bruto;
    Importe descuento;
    Importe invitacion;
    Importe devolucion;
};

// Writes the sheet from top to bottom. `m_fila` is the last row used and each writer takes the
// next one, so the first article row falls right under the headings. `m_articuloSumas` holds the
// open article alone and passes into `m_totales` when that article is closed.
class Hoja
{
public:
    Hoja(LibroListado &libro, double f, int dpto)
        : m_libro(libro)
        , m_f(f)
        , m_dpto(dpto)
    { }

    void encabeza(const SeleccionEstadistica &sel)
    {
        m_libro.cabecera(cabecera(sel));
        m_libro.encabezados(
            { QStringLiteral("Cód.Artículo"), QStringLiteral("Nom Artículo"),
                QStringLiteral("Fecha"), QStringLiteral("Ticket"), QStringLiteral("Unidades"),
                QStringLiteral("Importe"), QStringLiteral("B.Imponible"), QStringLiteral("Iva"),
                QStringLiteral("Descuento"), QStringLiteral("Invitación"),
                QStringLiteral("Devolución"), QStringLiteral("Departamento") },
            kAnchura);
        m_libro.anchoColumna(2, 25);
    }

    // A row with its amount with VAT `g` (BrutosDetallado).
    Status agrega(const FilaVentasTmp &v, Importe g)
    {
        // The previous article's subtotal must go in before this row takes a row number and before
        // `m_articulo` changes, since the subtotal prints that name. The comparison is by
        // description, not by code: one code sold under two descriptions gets two subtotals.
        if (m_hayArticulo && v.descArticulo != m_articulo)
            cierraArticulo();
        m_hayArticulo = true;
        m_articulo = v.descArticulo;

        const int fila = ++m_fila;
        // The units column and its sums take whole units, but the amount uses the units as they
        // are. A combined article of 0.5 units at 3.00 shows 0 units and has a line amount of
        // 1.50.
        const double u = std::nearbyint(v.unidades);
        const Importe linea = v.total.multiplica(v.unidades);
        // The base of what was charged: net of VAT where prices include it (f above 1).
        const Importe cobrado = CobradoDetallado(v);
        // With `m_f` 1.10 a charge of 11.00 has a base of 10.00. At 1 or below the price carries
        // no VAT and the charge is the base itself.
        const Importe b = m_f > 1 ? cobrado.divide(m_f, 2) : cobrado.redondea(2);
        // The invitation and return columns: what was charged as the department prices.
        const Importe comoPrecio = m_f > 1 ? g : b;
        m_libro.numero(fila, 1, v.codArticulo);
        m_libro.texto(fila, 2, v.descArticulo);
        m_libro.fecha(fila, 3, v.fecha);
        m_libro.numero(fila, 4, v.ticket);
        m_libro.numero(fila, 5, u);
        m_libro.importe(fila, 6, g);
        m_libro.importe(fila, 7, b);
        // Taken as a difference, not worked out from the rate, so that base plus VAT gives the
        // amount to the cent on each row.
        m_libro.importe(fila, 8, g - b);
        // For a line of 22.00 with a 10 percent discount and `m_f` 1.10 the base is 20.00 and the
        // discount 2.00. The row shows it as -2.00, while the article's sum adds it as 2.00.
        if (v.dto > 0 && cobrado != linea) {
            // What the discount took off the line's base (a line that takes none shows none).
            const Importe antes = m_f > 1 ? linea.divide(m_f, 2) : linea.redondea(2);
            const Importe x = antes.porcentaje(v.dto, 2);
            m_libro.importe(fila, 9, -x);
            m_articuloSumas.descuento += x;
        }
        auto tipo = tipoPago(v.fp0);
        // Part of the row is already written here; the caller returns on this failure before the
        // workbook is saved.
        if (!tipo.ok())
            return Status::failureOf(tipo);
        if (*tipo == data::Invitacion) {
            m_libro.importe(fila, 10, comoPrecio);
            m_articuloSumas.invitacion += comoPrecio;
        }
        // Negative units or a negative price mark a return. The test is separate from the
        // invitation's, so a returned invitation fills both columns and enters both sums.
        if (v.unidades < 0 || v.total < Importe()) {
            m_libro.importe(fila, 11, comoPrecio);
            m_articuloSumas.devolucion += comoPrecio;
        }
        m_libro.texto(fila, 12, v.departamento);
        m_articuloSumas.unidades += u;
        m_articuloSumas.bruto += g;
        return {};
    }

    void termina()
    {
        // An article is otherwise closed only when the next one arrives; without this call the
        // last one would miss its subtotal and be left out of the totals.
        if (m_hayArticulo)
            cierraArticulo();
        const int fila = ++m_fila;
        m_libro.filaTotales(fila, kAnchura);
        m_libro.numero(fila, 5, m_totales.unidades);
        m_libro.importe(fila, 6, m_totales.bruto);
        m_libro.texto(fila + 2, 1, QStringLiteral("Nota: Importes con Iva"));
    }

private:
    void cierraArticulo()
    {
        const int fila = ++m_fila;
        m_libro.fuente(fila, 1, LibroListado::kRojo, 12, true);
        m_libro.bordes({ fila, 1, fila, kAnchura });
        m_libro.texto(fila, 1, m_articulo);
        m_libro.numero(fila, 5, m_articuloSumas.unidades);
        m_libro.importe(fila, 6, m_articuloSumas.bruto);
        m_libro.importe(fila, 9, m_articuloSumas.descuento);
        m_libro.importe(fila, 10, m_articuloSumas.invitacion);
        m_libro.importe(fila, 11, m_articuloSumas.devolucion);
        // Only units and gross pass on, the two sums the totals row prints. The reset after them
        // starts the next article from zero; without it each subtotal would include the articles
        // before it.
        m_totales.unidades += m_articuloSumas.unidades;
        m_totales.bruto += m_articuloSumas.bruto;
        m_articuloSumas = {};
    }

    // The kind of a payment method, read once a run: every row asks it of the first
    // department typed.
    Result<int> tipoPago(int fp0)
    {
        const auto it = m_tipos.constFind(fp0);
        if (it != m_tipos.cend())
            return *it;
        const auto tipo = data::TipoFormaPago(fp0, m_dpto);
        // Only a kind that was read is kept. The payment method alone can be the key because
        // `m_dpto` stays the same for the whole sheet.
        if (tipo.ok())
            m_tipos.insert(fp0, *tipo);
        return tipo;
    }

    LibroListado &m_libro;
    double m_f;
    int m_dpto;
    int m_fila = LibroListado::kFilaEncabezados;
    bool m_hayArticulo = false;
    QString m_articulo;
    Sumas m_articuloSumas;
    Sumas m_totales;
    QHash<int, int> m_tipos;
};

} // namespace

Status VentasArticulosDetalladoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The first department typed gives the VAT figure and the payment kinds of every row.
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return {};
    // Declared before the VAT figure, the department names and the payment kinds are looked up,
    // and alive until the function returns, so it spans all of those lookups.
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Departamentos"), QStringLiteral("Formas_Pago") });
    const auto iva = data::DevuelveIva(*dpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    VentasTmp tmp;
    LibroListado *libro = nullptr;
    // A good status with no workbook also ends the run here, as a success.
    if (const Status st = empieza(sel, ListadoVentas::DetalladoLibro, contexto, tmp, libro);
        !st.ok() || !libro)
        return st;
    Hoja hoja(*libro, *iva, *dpto);
    hoja.encabeza(sel);
    // Sorted before the amounts are worked out: `brutos` follows the order of `filas`, and the
    // loop pairs them by index.
    const auto &filas = tmp.ordenadas(VentasTmp::Orden::Articulo);
    const int total = int(filas.size());
    const std::vector<Importe> brutos = BrutosDetallado(filas, *iva);
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        if (const Status st = hoja.agrega(filas[size_t(i)], brutos[size_t(i)]); !st.ok())
            return st;
        contexto.progreso(total, i + 1);
    }
    hoja.termina();
    return termina(*libro);
}

} // namespace kuz::stats
