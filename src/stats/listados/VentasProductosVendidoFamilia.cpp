#include "stats/listados/VentasProductosVendidoFamilia.h"

#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/VentasProductoMasVendido.h"

#include <QHash>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

using namespace mas_vendido_interno;

const QString kTitulo = QStringLiteral("VENTAS PRODUCTOS MAS VENDIDOS x FAMILIA");
const QString kTituloLibro = QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS");

// The names and VAT figures a run needs, each read once.
class Nombres
{
public:
    Result<double> iva(int dpto)
    {
        return lee(m_ivas, dpto, [](int d) { return data::DevuelveIva(d, false); });
    }
    Result<QString> departamento(int dpto)
    {
        return lee(m_dptos, dpto, &data::DescripcionDepartamento);
    }
    Result<QString> familia(int categoria)
    {
        return lee(m_familias, categoria, &data::DescripcionCategoria);
    }

private:
    template <typename T, typename F>
    static Result<T> lee(QHash<int, T> &leidos, int codigo, F lector)
    {
        if (const auto it = leidos.constFind(codigo); it != leidos.constEnd())
            return *it;
        const Result<T> r = lector(codigo);
        if (r.ok())
            leidos.insert(codigo, *r);
        return r;
    }
    QHash<int, double> m_ivas;
    QHash<int, QString> m_dptos;
    QHash<int, QString> m_familias;
};

// One row's changes and amount: what both forms need before they write it.
struct Paso
{
    std::optional<QString> departamento; // a new department's heading
    std::optional<QString> familia; // a new family's heading
    Importe importe;
};

// Walks the rows, the previous department and family (none and 0 at the start) telling where
// a heading is due.
Status recorre(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto,
    const std::function<void(const FilaMasVendido &, const Paso &)> &escribe)
{
    Nombres nombres;
    std::optional<int> dptoAnterior;
    int familiaAnterior = 0;
    const int n = int(filas.size());
    for (int i = 0; i < n; ++i) {
        const FilaMasVendido &f = filas[size_t(i)];
        Paso p;
        const auto iva = nombres.iva(f.departamento);
        if (!iva.ok())
            return Status::failureOf(iva);
        p.importe = *iva > 1 ? f.total.divide(*iva, 2) : f.total.redondea(2);
        if (dptoAnterior != f.departamento) {
            const auto nombre = nombres.departamento(f.departamento);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            p.departamento = *nombre;
        }
        if (familiaAnterior != f.categoria) {
            const auto nombre = nombres.familia(f.categoria);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            p.familia = *nombre;
        }
        escribe(f, p);
        dptoAnterior = f.departamento;
        familiaAnterior = f.categoria;
        contexto.progreso(n, i + 1);
    }
    return {};
}

Status comoTexto(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    ListadoTexto &t = contexto.texto(kTitulo, true);
    columnasMasVendido(t);
    t.cabecera();
    Importe total;
    const Status st = recorre(filas, contexto, [&](const FilaMasVendido &f, const Paso &p) {
        if (p.departamento)
            bloqueMasVendido(t,
                QByteArray(3, ' ')
                    + ListadoTexto::fit(
                        QStringLiteral("Dpto : ") + *p.departamento, QStringLiteral("I"), 24));
        t.bloque(ListadoTexto::kLimiteDetalle);
        t.lineaSinContar({});
        if (p.familia)
            bloqueMasVendido(t,
                QByteArray(5, ' ')
                    + ListadoTexto::fit(
                        QStringLiteral("Familia : ") + *p.familia, QStringLiteral("I"), 24)
                    + ' ');
        t.linea(lineaMasVendido(f, p.importe));
        total += p.importe;
    });
    if (!st.ok())
        return st;
    cierreMasVendido(t, total);
    return t.entrega();
}

Status comoLibro(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    LibroListado *libro = contexto.libro(kTituloLibro);
    if (!libro)
        return {};
    libro->texto(
        1, 1, kTituloLibro + QStringLiteral("   ") + ListadoTexto::fecha(platform::Clock::today()));
    libro->centraSeleccion({ 1, 1, 1, 5 });
    libro->fuente(1, 1, LibroListado::kRojo, 14, true);
    libro->encabezados(
        { QStringLiteral("Descripción"), QStringLiteral("Unidades"), QStringLiteral("Precio") }, 6,
        3);
    libro->anchoColumna(1, 35);
    libro->anchoColumna(2, 15);
    libro->anchoColumna(3, 15);
    int fila = 4;
    Importe total;
    const Status st = recorre(filas, contexto, [&](const FilaMasVendido &f, const Paso &p) {
        if (p.departamento) {
            libro->texto(fila, 1, QStringLiteral("Dpto : ") + *p.departamento);
            libro->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        if (p.familia) {
            ++fila; // a row left empty above the family
            libro->texto(fila, 1, QStringLiteral("Familia : ") + *p.familia);
            libro->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        libro->texto(fila, 1, QString(10, u' ') + f.descripcion);
        libro->texto(fila, 2, unidadesLlanas(f.unidades));
        libro->texto(fila, 3, LibroListado::textoImporte(p.importe));
        total += p.importe;
        ++fila;
    });
    if (!st.ok())
        return st;
    libro->bordes({ fila, 1, fila, 4 });
    libro->fuente(fila, 1, LibroListado::kRojo, 14, true);
    libro->texto(fila, 1, QStringLiteral("Totales:"));
    libro->texto(fila, 3, LibroListado::textoImporte(total));
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Status VentasProductosVendidoFamilia(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Departamentos"), QStringLiteral("Categorias") });
    const auto filas = leeRanking(sel, contexto, Ranking::PorFamilia);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    contexto.progreso(int(filas->size()), 1);
    return sel.destino.tipo == DestinoListado::Tipo::Libro ? comoLibro(*filas, contexto)
                                                           : comoTexto(*filas, contexto);
}

} // namespace kuz::stats
