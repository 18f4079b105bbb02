#include "stats/listados/ListadoComensalesImportes.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionEstadistica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace comensales_importes_interno {

Result<std::vector<DiaDepartamento>> lee(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using R = Result<std::vector<DiaDepartamento>>;
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(propia, CampoEstadistica::Periodo);
    if (!condicion.ok())
        return R::failureOf(condicion);
    struct Documento
    {
        QDate fecha;
        int departamento = 0;
        Importe total, comida, bebida;
        double dto = 0;
        qint64 comensales = 0;
    };
    std::vector<Documento> documentos;
    Status fallo;
    // One row per document, its amounts as charged.
    const Status st = contexto.db().visit(
        QStringLiteral("SELECT FechaHotel, Departamento, SumaDeMiTotal, SumaDeMiComida, "
                       "SumaDeMiBebida, Dto, Comensales FROM Hora")
            + condicion->donde()
            + QStringLiteral(" ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran"),
        condicion->valores, [&](const platform::RowView &r) {
            documentos.push_back({ platform::Db::toDate(r.value(0)), r.value(1).toInt(),
                ImporteLeido(r.value(2), fallo), ImporteLeido(r.value(3), fallo),
                ImporteLeido(r.value(4), fallo), r.value(5).toDouble(), r.value(6).toLongLong() });
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    // Each row's food, drink and other, less their discount, net of them all (NetoLineas).
    std::vector<DiaDepartamento> filas;
    NetoLineas netos;
    for (const Documento &d : documentos) {
        if (filas.empty() || filas.back().fecha != d.fecha
            || filas.back().departamento != d.departamento)
            filas.push_back({ d.fecha, d.departamento, {} });
        const auto iva = data::DevuelveIva(d.departamento, false);
        if (!iva.ok())
            return R::failureOf(iva);
        CifrasComensales &c = filas.back().cifras;
        ++c.mesas;
        c.comensales += d.comensales;
        const size_t fila = 3 * (filas.size() - 1);
        const Importe comida = ConDescuento(d.comida, d.dto);
        const Importe bebida = ConDescuento(d.bebida, d.dto);
        netos.anade(fila, comida, *iva);
        netos.anade(fila + 1, bebida, *iva);
        netos.anade(fila + 2, ConDescuento(d.total, d.dto) - comida - bebida, *iva);
    }
    std::vector<Importe> partes = netos.netos();
    partes.resize(3 * filas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        CifrasComensales &c = filas[i].cifras;
        c.comida = partes[3 * i];
        c.bebida = partes[3 * i + 1];
        c.otros = partes[3 * i + 2];
        c.total = c.comida + c.bebida + c.otros;
    }
    return filas;
}

} // namespace comensales_importes_interno

namespace {

using namespace comensales_importes_interno;

const QString kTitulo = QStringLiteral("Listado Ventas Comensales/Importes");

} // namespace

Status ListadoComensalesImportes(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    const auto filas = lee(sel, contexto);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    libro->cabecera({ platform::Clock::today(), kTitulo, {}, ListadoTexto::lineaPeriodo(sel), 7 });
    libro->encabezados(
        { QStringLiteral("Fecha"), QStringLiteral("Departamento"), QStringLiteral("Tickets"),
            QStringLiteral("Comensales"), QStringLiteral("Importe"), QStringLiteral("Comida"),
            QStringLiteral("Bebida") },
        7);
    libro->anchoColumna(2, 25);
    const int total = int(filas->size());
    contexto.progreso(total, 1);
    int fila = LibroListado::kFilaEncabezados;
    for (int i = 0; i < total; ++i) {
        const DiaDepartamento &d = (*filas)[size_t(i)];
        const auto nombre = data::DescripcionDepartamento(d.departamento);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        ++fila;
        libro->fecha(fila, 1, d.fecha);
        libro->texto(fila, 2, QString::number(d.departamento) + u' ' + *nombre);
        libro->numero(fila, 3, double(d.cifras.mesas));
        libro->numero(fila, 4, double(d.cifras.comensales));
        libro->importe(fila, 5, d.cifras.total);
        libro->importe(fila, 6, d.cifras.comida);
        libro->importe(fila, 7, d.cifras.bebida);
        contexto.progreso(i + 1);
    }
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace kuz::stats
