#include "stats/listados/VentasPlatosFamiliaExcel.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/AyudasEsta.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroFamiliaArticulo.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"

#include <optional>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("VENTAS X PLATOS FAMILIA");

// A sold line as the workbook reads it; `lineas` equal lines counted together.
struct LineaLibro
{
    int departamento = 0;
    QString familia;
    int categoria = 0;
    int codigo = 0;
    QString descripcion;
    QString desc;
    double unidades = 0;
    Importe importe;
    Importe combinado;
    std::optional<Importe> precioCoste;
    double dto = 0;
    std::optional<Importe> cobrado; // one line, its mixer's part off (CobradoSinCombinado)
    std::optional<Importe> conIva; // one line with VAT, where the charge stored it
    qint64 lineas = 1;
};

struct Lectura
{
    std::vector<LineaLibro> lineas;
    // The combined articles' rows, final but for the VAT of a listing with it, each with the
    // department of its line.
    std::vector<std::pair<FilaVentasTmp, int>> combinados;
};

const CamposEstadistica kCampos = CampoEstadistica::ListaDepartamentos
    | CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo
    | CampoEstadistica::FamiliaCodigo | CampoEstadistica::Horas | CampoEstadistica::Habitacion
    | CampoEstadistica::Tipo | CampoEstadistica::Tarifa | CampoEstadistica::SoloConBase;

} // namespace

namespace platos_familia_libro_interno {

Result<Sentencias> sentencias(const SeleccionEstadistica &sel)
{
    using R = Result<Sentencias>;
    const auto condicion = CondicionEstadistica(sel, kCampos);
    if (!condicion.ok())
        return R::failureOf(condicion);
    // The combined article's own family and code take the ranges.
    ColumnasCondicion columnas;
    columnas.familia = QStringLiteral("CatCombinado");
    columnas.codigo = QStringLiteral("CodCombinado");
    const auto combinados = CondicionEstadistica(sel, kCampos, QStringLiteral("b."), columnas);
    if (!combinados.ok())
        return R::failureOf(combinados);
    Sentencias s;
    s.ventas = QStringLiteral("SELECT Departamento, Familia, categoria, codigo, Descripcion, "
                              "\"Desc\", Unidades, Importe, ImporteCombinado, PrecioCoste, Dto, "
                              "COUNT(*), MiCobrado, MiCobradoIva FROM Base_Esta")
        + condicion->donde()
        + QStringLiteral(" GROUP BY Departamento, Familia, categoria, codigo, Descripcion, "
                         "\"Desc\", Unidades, Importe, ImporteCombinado, PrecioCoste, Dto, "
                         "MiCobrado, MiCobradoIva");
    s.valoresVentas = condicion->valores;
    s.combinados = QStringLiteral("SELECT b.CatCombinado, b.CodCombinado, c.Descripcion, "
                                  "b.DescCombinado, b.Unidades, b.ImporteCombinado, "
                                  "p.PrecioCoste, COUNT(*), b.Departamento FROM Base_Esta b "
                                  "JOIN Productos p ON p.IdCategoria = b.CatCombinado "
                                  "AND p.IdProducto = b.CodCombinado "
                                  "JOIN Categorias c ON c.IdCategoria = p.IdCategoria")
        + combinados->donde()
        + QStringLiteral(" GROUP BY b.CatCombinado, b.CodCombinado, c.Descripcion, "
                         "b.DescCombinado, b.Unidades, b.ImporteCombinado, p.PrecioCoste, "
                         "b.Departamento");
    s.valoresCombinados = combinados->valores;
    return s;
}

} // namespace platos_familia_libro_interno

namespace {

// Both reads of a run see one state: a Z committed between them cannot split a line from
// its combined article.
Status lee(const SeleccionEstadistica &sel, ContextoListado &contexto, Lectura &l)
{
    const auto sql = platos_familia_libro_interno::sentencias(sel);
    if (!sql.ok())
        return Status::failureOf(sql);

    Status fallo;
    const auto importe = [&](const QVariant &v) { return ImporteLeido(v, fallo); };
    platform::ReadTransaction lectura(contexto.db());
    if (!lectura.active())
        return Status::failure(lectura.error());
    Status st
        = contexto.db().visit(sql->ventas, sql->valoresVentas, [&](const platform::RowView &r) {
              LineaLibro x;
              x.departamento = r.value(0).toInt();
              x.familia = r.value(1).toString();
              x.categoria = r.value(2).toInt();
              x.codigo = r.value(3).toInt();
              x.descripcion = r.value(4).toString();
              x.desc = r.value(5).toString();
              x.unidades = r.value(6).toDouble();
              x.importe = importe(r.value(7));
              x.combinado = importe(r.value(8));
              if (!r.value(9).isNull())
                  x.precioCoste = importe(r.value(9));
              x.dto = r.value(10).toDouble();
              x.lineas = r.value(11).toLongLong();
              x.cobrado = CobradoSinCombinado(r.value(12), x.combinado, x.unidades, x.dto);
              x.conIva = CobradoLeido(r.value(13));
              l.lineas.push_back(std::move(x));
              return fallo.ok();
          });
    if (st.ok() && fallo.ok() && seleccion_ventas_interno::entreLecturas)
        seleccion_ventas_interno::entreLecturas();
    if (st.ok() && fallo.ok())
        st = contexto.db().visit(
            sql->combinados, sql->valoresCombinados, [&](const platform::RowView &r) {
                FilaVentasTmp f;
                f.codFamilia = r.value(0).toInt();
                f.codArticulo = r.value(1).toInt();
                f.descFamilia = r.value(2).toString();
                f.descArticulo = r.value(3).toString();
                f.unidades = r.value(4).toDouble();
                // The mixer's own price, never divided by a VAT figure.
                f.total = importe(r.value(5)).redondea(2);
                // A mixer without a cost costs 0, so no article's cost is reset.
                f.coste = importe(r.value(6));
                f.lineas = r.value(7).toLongLong();
                l.combinados.emplace_back(std::move(f), r.value(8).toInt());
                return fallo.ok();
            });
    if (!st.ok())
        return st;
    if (!fallo.ok())
        return fallo;
    return lectura.end();
}

// The description a line is listed under: its own text where the window asks for it.
QString descripcion(const LineaLibro &l, bool textoLibre)
{
    return textoLibre && !l.desc.trimmed().isEmpty() ? l.desc : l.descripcion;
}

// The first line in the order of the lines' statement (family, description, own text).
const LineaLibro &primera(const std::vector<LineaLibro> &lineas)
{
    const auto antes = [](const LineaLibro &a, const LineaLibro &b) {
        for (const auto &[x, y] : { std::pair { &a.familia, &b.familia },
                 std::pair { &a.descripcion, &b.descripcion }, std::pair { &a.desc, &b.desc } })
            if (const int c = VentasTmp::comparaTexto(x->trimmed(), y->trimmed()))
                return c < 0;
        return false;
    };
    return *std::min_element(lineas.begin(), lineas.end(), antes);
}

// The first stage: the combined articles' rows, then a work row per line, its unit price net
// of `f1` and of its combined part; with `conIva` the amounts as charged, with VAT by each
// line's own department's prices (a mixer's too, where they exclude it).
Status llena(const Lectura &lectura, double f1, bool textoLibre, bool conIva, VentasTmp &tmp,
    ContextoListado &contexto)
{
    FigurasIva figuras;
    for (const auto &[combinado, dpto] : lectura.combinados) {
        FilaVentasTmp f = combinado;
        if (conIva) {
            const auto iva = figuras.de(dpto);
            if (!iva.ok())
                return Status::failureOf(iva);
            if (*iva <= 1) {
                f.bruto = f.total;
                f.fNeto = 1;
                f.fIva = *iva;
            }
        }
        tmp.anade(std::move(f));
    }
    const std::vector<LineaLibro> &lineas = lectura.lineas;
    const int total = int(lineas.size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaLibro &l = lineas[size_t(i)];
        FilaVentasTmp f;
        f.codFamilia = l.categoria;
        f.codArticulo = l.codigo;
        f.descFamilia = LimpiaCadenaComas(l.familia);
        f.descArticulo = descripcion(l, textoLibre);
        f.unidades = l.unidades;
        if (!l.combinado.isZero())
            f.total = f1 > 1 ? l.importe.divide(f1, 2) - l.combinado.divide(f1, 2)
                             : l.importe - l.combinado;
        else
            f.total = f1 > 1 ? l.importe.divide(f1, 2) : l.importe.redondea(2);
        f.media = l.unidades > 0 ? f.total.divide(l.unidades, 2) : f.total.redondea(2);
        // The amount the sheet shows: the rows' lines net once over them all.
        f.bruto = l.importe - l.combinado;
        f.fNeto = f1 > 1 && !conIva ? f1 : 1;
        if (conIva) {
            const auto iva = figuras.de(l.departamento);
            if (!iva.ok())
                return Status::failureOf(iva);
            f.fIva = *iva;
            f.conIva = l.conIva;
        }
        f.coste
            = l.precioCoste && *l.precioCoste > Importe() ? l.precioCoste->redondea(2) : Importe();
        f.dto = l.dto;
        f.cobrado = l.cobrado;
        f.lineas = l.lineas;
        tmp.anade(std::move(f));
        contexto.progreso(total, i + 1);
    }
    return {};
}

QString textoFecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A6: the period, or the hours, or the tariff, the last that applies.
QString lineaCondicion(const SeleccionEstadistica &sel)
{
    QString linea = QStringLiteral("Fecha Del: ") + textoFecha(sel.fechaIni)
        + QStringLiteral(" al: ") + textoFecha(sel.fechaFin);
    if (sel.porHoras)
        linea
            = QStringLiteral("Desde Horas: ") + sel.horaIni + QStringLiteral(" a: ") + sel.horaFin;
    if (sel.filtro == FiltroEstadistica::PorTarifa && sel.tarifa != TarifaEstadistica::Todas)
        linea = QStringLiteral("Ventas Tarifa  %1")
                    .arg(sel.tarifa == TarifaEstadistica::Tarifa1 ? 1 : 2);
    return linea;
}

// The second stage: the work rows in family, article and units order, onto the sheet.
Status escribe(const SeleccionEstadistica &sel, VentasTmp &tmp, double f2, bool conIva,
    LibroListado &libro, ContextoListado &contexto)
{
    LibroFamiliaArticulo hoja(libro);
    if (conIva)
        hoja.nota(QStringLiteral("Nota: Importes con I.V.A."));
    hoja.encabeza({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        lineaCondicion(sel), 8 });
    return hoja.vuelca(tmp, f2, false, false, contexto);
}

} // namespace

Status VentasPlatosFamiliaExcelConIva(
    const SeleccionEstadistica &sel, ContextoListado &contexto, bool conIva)
{
    // The sheet's VAT figure is the first department box's, whichever departments are listed.
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return {};
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // always the closed lines, by business date
    // A start hour typed as a whole hour is completed in its box.
    if (propia.porHoras && !propia.horaFin.trimmed().isEmpty())
        if (const auto hora = LeeHoraEstadistica(propia.horaIni, {}); hora.ok() && *hora)
            propia.horaIni = (*hora)->texto;
    Lectura l;
    if (const Status leida = lee(propia, contexto, l); !leida.ok())
        return leida;
    if (propia.horaIni != sel.horaIni)
        contexto.devuelve(propia);

    Status st;
    if (l.lineas.empty()) {
        contexto.avisoSinDatos();
    } else {
        const auto f1 = data::DevuelveIva(primera(l.lineas).departamento, false);
        const auto f2 = data::DevuelveIva(*dpto, false);
        if (!f1.ok())
            st = Status::failureOf(f1);
        else if (!f2.ok())
            st = Status::failureOf(f2);
        else {
            VentasTmp tmp;
            st = llena(l, *f1, propia.cParam4, conIva, tmp, contexto);
            if (st.ok())
                if (LibroListado *libro = contexto.libro(kTitulo))
                    st = escribe(propia, tmp, *f2, conIva, *libro, contexto);
        }
    }
    // Every run ends with the room filter off.
    if (sel.filtroHabitacion) {
        SeleccionEstadistica fin = contexto.seleccion();
        fin.filtroHabitacion = false;
        fin.habitacion.clear();
        contexto.devuelve(fin);
    }
    return st;
}

Status VentasPlatosFamiliaExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return VentasPlatosFamiliaExcelConIva(sel, contexto, false);
}

} // namespace kuz::stats
