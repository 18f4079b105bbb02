/*
 * Writes the net figures per payment method and shift into a workbook, then saves and opens it.
 * The rows come from the reader shared through `forma_pago_interno`; the accumulator walks them
 * and calls back once a shift is complete, and the callback writes that shift's rows. A single row
 * counter and a grand total live outside the callback and carry on from one shift to the next.
 */
#include "stats/listados/VentasFormaPagoExcel.h"

#include "platform/core/Clock.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listados/VentasFormaPago.h"

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("VENTAS X FORMA DE PAGO");

// An unset date gives an empty text, so the heading keeps its "Fecha Del: ... al:" frame.
QString fecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Columns `desde` to `desde` + 4: slots, amount, covers, the two averages, as numbers a
// spreadsheet sums.
void cifras(LibroListado &libro, int fila, int desde, const CifrasCobro &c, bool cocienteLlano)
{
    libro.numero(fila, desde, double(c.mesas));
    libro.importe(fila, desde + 1, c.euros);
    libro.numero(fila, desde + 2, double(c.pax));
    // The plain quotient is written unrounded, and only when there are tables. Otherwise the
    // average goes through Importe, and a figure that can't be converted is written as zero.
    if (cocienteLlano && c.mesas != 0)
        libro.numero(fila, desde + 3, c.mediaMesa());
    else
        libro.importe(fila, desde + 3, Importe::fromDouble(c.mediaMesa()).valueOr(Importe()));
    libro.importe(fila, desde + 4, Importe::fromDouble(c.mediaPax()).valueOr(Importe()));
}

} // namespace

Status VentasFormaPagoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // No value without a failure means the user has already had a notice, so the listing ends as a
    // success.
    auto leido = forma_pago_interno::lee(sel, contexto);
    if (!leido.ok() || !leido->has_value())
        return leido.ok() ? Status() : Status::failureOf(leido);
    // Both names refer into `leido`, which has to outlive them.
    auto &[cobros, filas] = *leido.value();
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + fecha(sel.fechaIni) + QStringLiteral(" al: ")
            + fecha(sel.fechaFin),
        6 });
    libro->encabezados(
        { QStringLiteral("F.Cobro"), QStringLiteral("Mesas"), QStringLiteral("Euros"),
            QStringLiteral("PAX's"), QStringLiteral("Media/Mesa"), QStringLiteral("Media/PAX's") },
        6);

    // Holds the last row written. It is raised before each write, so the first method lands just
    // below the headings.
    int fila = LibroListado::kFilaEncabezados;
    CifrasCobro total;
    cobros.porTurnos(filas, contexto, [&](const QString &turno) {
        for (size_t i = 0; i < cobros.formas().size(); ++i) {
            ++fila;
            libro->texto(fila, 1, cobros.formas()[i].descripcion);
            cifras(*libro, fila, 2, cobros.cifras(i), false);
            // The total takes the methods' figures and not the subtotal, which would count them
            // twice.
            total += cobros.cifras(i);
        }
        // The shift's subtotal on a row of its own, under its methods' columns.
        ++fila;
        libro->texto(fila, 1, turno);
        cifras(*libro, fila, 2, cobros.subtotal(), true);
    });
    ++fila;
    libro->texto(fila, 1, QStringLiteral("Totales:"));
    cifras(*libro, fila, 2, total, false);
    libro->texto(fila + 1, 1, QStringLiteral("Nota: Importes sin I.V.A."));
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace kuz::stats
