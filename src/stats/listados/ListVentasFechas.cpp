#include "stats/listados/ListVentasFechas.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace ventas_fechas_interno {

std::function<void()> antesDeLeer;

QList<ColumnaTicket> columnas(bool porArticuloFamilia)
{
    return {
        { QStringLiteral("Moneda"), QStringLiteral("Moneda"), true },
        { QStringLiteral("Comensales"), QStringLiteral("Comensales"), true },
        { QStringLiteral("SumaDeMiComida"), QStringLiteral("SUM(MiComida)"), false },
        { QStringLiteral("SumaDeMiBebida"), QStringLiteral("SUM(MiBebida)"), false },
        { QStringLiteral("SumaDeMiOtros"), QStringLiteral("SUM(MiOtros)"), false },
        // The whole payment, its five slots; only the ranges' food and drink with the option.
        porArticuloFamilia ? ColumnaTicket { QStringLiteral("SumaDeMiTotal"),
            QStringLiteral("SUM(MiBebida) + SUM(MiComida)"), false }
                           : ColumnaTicket { QStringLiteral("SumaDeMiTotal"),
                               VentasPorTicket::kImportePagos, true },
        { QStringLiteral("Dto"), QStringLiteral("Dto"), true },
        { QStringLiteral("Fp0"), QStringLiteral("Fp0"), true },
        { QStringLiteral("Tips"), QStringLiteral("Tips"), true },
        { QStringLiteral("SumaDeMiComidaCobrada"), SumaCobrada(QStringLiteral("MiComidaCobrada")),
            false },
        { QStringLiteral("SumaDeMiBebidaCobrada"), SumaCobrada(QStringLiteral("MiBebidaCobrada")),
            false },
        { QStringLiteral("SumaDeMiOtrosCobrado"), SumaCobrada(QStringLiteral("MiOtrosCobrado")),
            false },
        // The payment as paid, its five slots with VAT; null where none was stored (and with
        // the option, which totals the lines).
        porArticuloFamilia
            ? ColumnaTicket { QStringLiteral("SumaDePagado"),
                QStringLiteral("MAX(CAST(NULL AS NUMERIC(19,4)))"), false }
            : ColumnaTicket { QStringLiteral("SumaDePagado"),
                QStringLiteral("CASE WHEN Imp0Iva IS NULL AND Imp1Iva IS NULL AND Imp2Iva IS "
                               "NULL AND Imp3Iva IS NULL AND Imp4Iva IS NULL THEN NULL ELSE "
                               "COALESCE(Imp0Iva, 0) + COALESCE(Imp1Iva, 0) + "
                               "COALESCE(Imp2Iva, 0) + COALESCE(Imp3Iva, 0) + "
                               "COALESCE(Imp4Iva, 0) END"),
                true },
    };
}

Result<VentasPorTicket> consulta(const SeleccionEstadistica &sel)
{
    using R = Result<VentasPorTicket>;
    using C = CampoEstadistica;
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // always the closed documents, by business date
    const auto documentos
        = CondicionEstadistica(propia, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo);
    if (!documentos.ok())
        return R::failureOf(documentos);
    const auto lineas = CondicionEstadistica(propia, C::FamiliaCodigo);
    if (!lineas.ok())
        return R::failureOf(lineas);
    data::CodigosInvita codigos;
    codigos.fill(-1);
    // A blank first department is told, and the run goes on with no invitation codes.
    if (const auto dpto = DepartamentoDelIva(sel)) {
        const auto leidos = data::DevuelveCodInvita(*dpto);
        if (!leidos.ok())
            return R::failureOf(leidos);
        codigos = *leidos;
    }
    const bool excluye
        = common::PreguntaMensaje(QStringLiteral("¿Desea excluir los tickets de Invitación?"), 32,
              QStringLiteral("Código de Invitacion"))
        == -1;
    VentasPorTicket v(sel.fechaIni.value_or(QDate()), sel.fechaFin.value_or(QDate()),
        columnas(sel.porArticuloFamilia));
    v.lineas(*lineas);
    v.documentos(*documentos);
    if (excluye)
        v.documentos(CondicionInvitacion(codigos, 3, true));
    return v;
}

} // namespace ventas_fechas_interno

namespace {

using namespace ventas_fechas_interno;

const QString kTitulo = QStringLiteral("VENTAS POR FECHA");

Result<std::vector<TicketFecha>> lee(const VentasPorTicket &v, ContextoListado &contexto)
{
    using R = Result<std::vector<TicketFecha>>;
    std::vector<TicketFecha> tickets;
    Status fallo;
    const auto importe = [&](const QVariant &x) { return ImporteLeido(x, fallo); };
    constexpr int k = VentasPorTicket::kClaves;
    const Status st = v.lee(contexto.db(), [&](const platform::RowView &r) {
        TicketFecha t;
        t.departamento = r.value(0).toInt();
        t.fecha = r.value(1).toDate();
        t.comensales = r.value(k + 1).toLongLong();
        t.comida = importe(r.value(k + 2));
        t.bebida = importe(r.value(k + 3));
        t.otros = importe(r.value(k + 4));
        t.total = importe(r.value(k + 5));
        t.dto = r.value(k + 6).toDouble();
        t.tips = importe(r.value(k + 8));
        t.comidaCobrada = CobradoLeido(r.value(k + 9));
        t.bebidaCobrada = CobradoLeido(r.value(k + 10));
        t.otrosCobrado = CobradoLeido(r.value(k + 11));
        if (!r.isNull(k + 12))
            t.pagado = importe(r.value(k + 12));
        tickets.push_back(t);
        return fallo.ok();
    });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    return tickets;
}

// The documents added up day by day, each day handed to `alDia` with its figures and whether
// it is the last; the period's totals. The first document's department gives the one factor.
// Each day's payments (above 1 as paid, less their tips, over the factor; a document stored
// without what it paid, its net slots less the tips they hold untaxed on top) and its food,
// drink and other (less their discount, over the factor) are rows of nets rounded once over
// the period (NetoLineas), so that the days add up to the totals and the parts to what they
// split, and the payments to the lines' net like every listing of the same lines.
Result<CifrasComensales> porDias(const std::vector<TicketFecha> &tickets, ContextoListado &contexto,
    const std::function<void(QDate, const CifrasComensales &, bool ultimo)> &alDia)
{
    using R = Result<CifrasComensales>;
    const auto iva = data::DevuelveIva(tickets.front().departamento, false);
    if (!iva.ok())
        return R::failureOf(iva);
    const double f = *iva;
    const int n = int(tickets.size());
    contexto.progreso(n, 1);
    std::vector<std::pair<QDate, CifrasComensales>> dias;
    NetoLineas pagado, partes;
    for (int i = 0; i < n; ++i) {
        const TicketFecha &t = tickets[size_t(i)];
        if (dias.empty() || dias.back().first != t.fecha)
            dias.push_back({ t.fecha, {} });
        CifrasComensales &dia = dias.back().second;
        ++dia.mesas;
        dia.comensales += t.total < Importe() ? -t.comensales : t.comensales;
        const size_t d = dias.size() - 1;
        // A tip is no sale: it carries no VAT and leaves the payment whole.
        if (f > 1 && t.pagado)
            pagado.anade(d, *t.pagado - t.tips, f);
        else
            pagado.anade(d, t.total - t.tips, 1);
        // The parts as charged, their discount taken, whatever the department's VAT rule.
        const auto cobrado = [&](const std::optional<Importe> &c, Importe parte) {
            return Cobrado(c, parte, t.dto);
        };
        partes.anade(3 * d, cobrado(t.comidaCobrada, t.comida), f);
        partes.anade(3 * d + 1, cobrado(t.bebidaCobrada, t.bebida), f);
        partes.anade(3 * d + 2, cobrado(t.otrosCobrado, t.otros), f);
        contexto.progreso(n, i + 1);
    }
    std::vector<Importe> pagos = pagado.netos();
    pagos.resize(dias.size());
    std::vector<Importe> cifras = partes.netos();
    cifras.resize(3 * dias.size());
    CifrasComensales totales;
    for (size_t d = 0; d < dias.size(); ++d) {
        CifrasComensales &dia = dias[d].second;
        dia.total = pagos[d];
        dia.comida = cifras[3 * d];
        dia.bebida = cifras[3 * d + 1];
        dia.otros = cifras[3 * d + 2];
        alDia(dias[d].first, dia, d + 1 == dias.size());
        totales += dia;
    }
    return totales;
}

Result<std::vector<TicketFecha>> documentos(const SeleccionEstadistica &sel, ContextoListado &c)
{
    using R = Result<std::vector<TicketFecha>>;
    const auto v = consulta(sel);
    if (!v.ok())
        return R::failureOf(v);
    if (antesDeLeer)
        antesDeLeer();
    auto leidos = lee(*v, c);
    if (leidos.ok() && leidos->empty())
        c.avisoSinDatos();
    return leidos;
}

QString lineaFechas(const SeleccionEstadistica &sel)
{
    return QStringLiteral("Fecha Del: ")
        + (sel.fechaIni ? ListadoTexto::fecha(*sel.fechaIni) : QString()) + QStringLiteral(" al: ")
        + (sel.fechaFin ? ListadoTexto::fecha(*sel.fechaFin) : QString());
}

Status texto(const SeleccionEstadistica &sel, ContextoListado &contexto,
    const std::vector<TicketFecha> &tickets)
{
    ListadoTexto &texto = contexto.texto(kTitulo, false);
    const auto d = [](const char *t) {
        return ListadoTexto::fit(QString::fromUtf8(t), QStringLiteral("D"), 11);
    };
    texto.columnas(ListadoTexto::fila(0,
                       { QByteArray("      Fecha   ") + d("Mesas"), d("PAX's"), d("Euros."),
                           d("Comida"), d("Bebida"), d("Otros") }),
        5, 80);
    texto.cabecera();
    const auto c = [](qint64 n) {
        return ListadoTexto::fit(ListadoTexto::cuenta(n), QStringLiteral("C"), 11);
    };
    const auto i = [](Importe x) {
        return ListadoTexto::fit(ListadoTexto::importe(x), QStringLiteral("I"), 11);
    };
    const auto totales = porDias(
        tickets, contexto, [&](QDate dia, const CifrasComensales &f, bool) {
            texto.linea(QByteArray("     ") + ListadoTexto::texto(ListadoTexto::fecha(dia)) + ":  "
                + ListadoTexto::fila(0,
                    { c(f.mesas), c(f.comensales), i(f.total), i(f.comida), i(f.bebida),
                        i(f.otros) }));
        });
    if (!totales.ok())
        return Status::failureOf(totales);
    ResumenComensales(
        *totales, sel.fechaIni.value_or(QDate()), sel.fechaFin.value_or(QDate()), true)
        .escribe(texto, 80);
    return texto.entrega();
}

Status libro(const SeleccionEstadistica &sel, ContextoListado &contexto,
    const std::vector<TicketFecha> &tickets)
{
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.dptoIni + QStringLiteral(" al: ") + sel.dptoFin,
        lineaFechas(sel), 6 });
    libro->encabezados({ QStringLiteral("FECHA"), QStringLiteral("MESAS"), QStringLiteral("PAX"),
                           QStringLiteral("EUROS"), QStringLiteral("COMIDA"),
                           QStringLiteral("BEBIDA"), QStringLiteral("OTROS") },
        7);
    int fila = LibroListado::kFilaEncabezados;
    const auto totales
        = porDias(tickets, contexto, [&](QDate dia, const CifrasComensales &f, bool ultimo) {
              ++fila;
              // A day closed by the next one's first ticket is framed; the last one is not,
              // and carries the note.
              if (ultimo)
                  libro->texto(fila, 8, QStringLiteral("Nota: Importes sin I.V.A."));
              else
                  libro->bordes({ fila, 1, fila, 5 });
              libro->fecha(fila, 1, dia);
              libro->numero(fila, 2, double(f.mesas));
              libro->numero(fila, 3, double(f.comensales));
              libro->importe(fila, 4, f.total);
              libro->importe(fila, 5, f.comida);
              libro->importe(fila, 6, f.bebida);
              libro->importe(fila, 7, f.otros);
          });
    if (!totales.ok())
        return Status::failureOf(totales);
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    return {};
}

} // namespace

Status ListVentasFechas(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The lookups ask the same department's rows again and again: read once a run.
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Formas_Pago"), QStringLiteral("Departamentos") });
    const auto leidos = documentos(sel, contexto);
    if (!leidos.ok())
        return Status::failureOf(leidos);
    if (leidos->empty())
        return {};
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return libro(sel, contexto, *leidos);
    return texto(sel, contexto, *leidos);
}

} // namespace kuz::stats
