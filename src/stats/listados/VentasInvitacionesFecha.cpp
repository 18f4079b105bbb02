/*
 * Prints one text line per business day from the tickets that meet the invitation condition. The
 * condition is worked out first, then the documents are read into memory, and each ticket adds to
 * its day's counts and to one net calculation shared by the whole period. The days receive their
 * amounts only when that calculation is distributed, so the day lines and the period's totals have
 * to come after it. An error, or a run with nothing to list, returns before the text is opened.
 */
#include "stats/listados/VentasInvitacionesFecha.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/CondicionInvitacionDpto.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/VentasPorTicket.h"

namespace kuz::stats {

using platform::Importe;
using platform::Status;

std::function<void()> invitaciones_fecha_interno::trasCodigos;

namespace {

const QString kTitulo = QStringLiteral("VENTAS POR FECHA");

// The columns after the document's keys, in this order.
enum Columna {
    // These are offsets from VentasPorTicket::kClaves and must follow the column list in
    // documentos() one for one: a column added or moved there has to move here too, or amounts are
    // read from the wrong place.
    Comensales,
    Fp0,
    Dto,
    Total,
    Comida,
    Bebida,
    Moneda,
    Pagos,
    TotalCobrado,
    ComidaCobrada,
    BebidaCobrada
};

// Eleven characters and a space, the same twelve that each figure takes in lineaDia, so headings
// and figures share their columns.
QByteArray derecha(const char *t)
{
    return ListadoTexto::fit(QString::fromLatin1(t), QStringLiteral("D"), 11) + ' ';
}

QByteArray lineaDia(const QDate &dia, const CifrasComensales &c)
{
    const auto centro = [](qint64 n) {
        return ListadoTexto::fit(ListadoTexto::cuenta(n), QStringLiteral("C"), 11) + ' ';
    };
    const auto izquierda = [](Importe i) {
        return ListadoTexto::fit(ListadoTexto::importe(i), QStringLiteral("I"), 11) + ' ';
    };
    return QByteArray(5, ' ') + ListadoTexto::texto(ListadoTexto::fecha(dia)) + ":  "
        + centro(c.mesas) + centro(c.comensales) + izquierda(c.total) + izquierda(c.comida)
        + izquierda(c.bebida);
}

} // namespace

// An unset start or end date becomes 1900-01-01 or 9999-12-31, which leaves that side of the
// period open. The flag is true on the plain values and false on the sums.
VentasPorTicket invitaciones_fecha_interno::documentos(const SeleccionEstadistica &sel)
{
    // The document's values as the Part's work table grouped them; the amounts summed.
    return VentasPorTicket(sel.fechaIni.value_or(QDate(1900, 1, 1)),
        sel.fechaFin.value_or(QDate(9999, 12, 31)),
        { { QStringLiteral("Comensales"), QStringLiteral("Comensales"), true },
            { QStringLiteral("Fp0"), QStringLiteral("Fp0"), true },
            { QStringLiteral("Dto"), QStringLiteral("Dto"), true },
            { QStringLiteral("SumaDeMiTotal"), QStringLiteral("SUM(MiTotal)"), false },
            { QStringLiteral("SumaDeMiComida"), QStringLiteral("SUM(MiComida)"), false },
            { QStringLiteral("SumaDeMiBebida"), QStringLiteral("SUM(MiBebida)"), false },
            { QStringLiteral("Moneda"), QStringLiteral("Moneda"), true },
            { QStringLiteral("Pagos"), VentasPorTicket::kImportePagos, true },
            { QStringLiteral("SumaDeMiCobrado"), SumaCobrada(), false },
            { QStringLiteral("SumaDeMiComidaCobrada"),
                SumaCobrada(QStringLiteral("MiComidaCobrada")), false },
            { QStringLiteral("SumaDeMiBebidaCobrada"),
                SumaCobrada(QStringLiteral("MiBebidaCobrada")), false } });
}

Status VentasInvitacionesFecha(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const auto condicion = CondicionInvitacionDpto(
        sel, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, 2);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    // No condition and no error ends the run as a success without a notice; the notice of no data
    // is given only when the documents were read and none came.
    if (!condicion->has_value())
        return {};
    // Normally empty, and calling an empty std::function throws, hence the test.
    if (invitaciones_fecha_interno::trasCodigos)
        invitaciones_fecha_interno::trasCodigos();

    VentasPorTicket tiquets = invitaciones_fecha_interno::documentos(sel);
    tiquets.documentos(**condicion);
    struct Tiquet
    {
        int departamento = 0;
        QDate dia;
        qint64 comensales = 0;
        double dto = 0;
        Importe total, comida, bebida;
    };
    std::vector<Tiquet> leidos;
    Status fallo;
    // Two failures can end this read: the query's own, returned in st, and an amount that cannot
    // be read, which ImportesCobrados leaves in fallo. Returning fallo.ok() stops at the first bad
    // row, and both are checked before the tickets are used.
    const Status st = tiquets.lee(contexto.db(), [&](const platform::RowView &r) {
        const int k = VentasPorTicket::kClaves;
        Tiquet t;
        t.departamento = r.value(0).toInt();
        t.dia = platform::Db::toDate(r.value(1));
        t.comensales = r.value(k + Comensales).toLongLong();
        const ImportesDocumento d
            = ImportesCobrados(r, k + Total, k + Dto, k + TotalCobrado, fallo);
        t.dto = d.dto;
        t.total = d.total;
        t.comida = d.comida;
        t.bebida = d.bebida;
        leidos.push_back(t);
        return fallo.ok();
    });
    if (!st.ok())
        return st;
    if (!fallo.ok())
        return fallo;
    if (leidos.empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    // Every ticket asks for its department's VAT figure: read once.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    ListadoTexto &texto = contexto.texto(kTitulo, false);
    texto.columnas(QByteArray(5, ' ') + " Fecha   " + derecha("Mesas") + derecha("PAX's")
            + derecha("Euros.") + derecha("Comida") + derecha("Bebida"),
        5, 70);
    texto.cabecera();
    const int total = int(leidos.size());
    contexto.progreso(total, 1);
    // Each day's food, drink and other, less their discount, are rows of the net of them all
    // (NetoLineas): the days add up to the period and the parts to the day.
    std::vector<std::pair<QDate, CifrasComensales>> dias;
    NetosComensales netos;
    for (int i = 0; i < total; ++i) {
        const Tiquet &t = leidos[size_t(i)];
        // A day is opened when the date differs from the last one opened, so tickets of one date
        // must arrive together; a date that came back later would get a second line.
        if (dias.empty() || dias.back().first != t.dia)
            dias.push_back({ t.dia, {} });
        const auto f = data::DevuelveIva(t.departamento, false);
        if (!f.ok())
            return Status::failureOf(f);
        // Taken after the push_back above, which may move the vector's elements and would leave an
        // earlier reference dangling.
        CifrasComensales &dia = dias.back().second;
        // Credit tickets count as tables too: a ticket of 4 covers and its credit of 4 give 2
        // tables and 0 covers.
        ++dia.mesas;
        // A credit ticket takes its covers off.
        dia.comensales += t.total < Importe() ? -t.comensales : t.comensales;
        // The row number is the day's index in dias, the same one that reparte hands back below.
        netos.anade(dias.size() - 1, t.total, t.comida, t.bebida, t.dto, *f);
        contexto.progreso(total, i + 1);
    }
    // Until here the days hold only tables and covers; the amounts are written through the
    // returned reference.
    netos.reparte(dias.size(), [&](size_t d) -> CifrasComensales & { return dias[d].second; });
    // Summed from the days as printed, so the period agrees with the lines above it.
    CifrasComensales periodo;
    for (size_t d = 0; d < dias.size(); ++d) {
        const CifrasComensales &dia = dias[d].second;
        texto.linea(lineaDia(dias[d].first, dia));
        periodo += dia;
    }
    const QDate hoy = platform::Clock::today();
    ResumenComensales(periodo, sel.fechaIni.value_or(hoy), sel.fechaFin.value_or(hoy))
        .escribe(texto);
    return texto.entrega();
}

} // namespace kuz::stats
