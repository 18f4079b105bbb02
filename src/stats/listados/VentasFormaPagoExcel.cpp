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

// The sheet's "0.00" text of a figure (a point, as every workbook of the kit).
QString dos(double valor)
{
    return LibroListado::textoImporte(Importe::fromDouble(valor).valueOr(Importe()));
}

QString fecha(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Columns `desde` to `desde` + 4: slots, amount, covers, the two averages.
void cifras(LibroListado &libro, int fila, int desde, const CifrasCobro &c, bool cocienteLlano)
{
    libro.texto(fila, desde, dos(double(c.mesas)));
    libro.texto(fila, desde + 1, LibroListado::textoImporte(c.euros));
    libro.texto(fila, desde + 2, dos(double(c.pax)));
    libro.texto(fila, desde + 3,
        cocienteLlano && c.mesas != 0 ? QString::number(c.mediaMesa(), 'g', 15)
                                      : dos(c.mediaMesa()));
    libro.texto(fila, desde + 4, dos(c.mediaPax()));
}

} // namespace

Status VentasFormaPagoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto leido = forma_pago_interno::lee(sel, contexto);
    if (!leido.ok() || !leido->has_value())
        return leido.ok() ? Status() : Status::failureOf(leido);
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

    int fila = LibroListado::kFilaEncabezados;
    CifrasCobro total;
    cobros.porTurnos(filas, contexto, [&](const QString &turno) {
        for (size_t i = 0; i < cobros.formas().size(); ++i) {
            ++fila;
            libro->texto(fila, 1, cobros.formas()[i].descripcion);
            cifras(*libro, fila, 2, cobros.cifras(i), false);
            total += cobros.cifras(i);
        }
        // A block without methods puts its subtotal on a row of its own.
        if (cobros.formas().empty())
            ++fila;
        libro->texto(fila, 7, turno);
        cifras(*libro, fila, 8, cobros.subtotal(), true);
    });
    ++fila;
    libro->texto(fila, 1, QStringLiteral("Totales:"));
    cifras(*libro, fila, 2, total, false);
    libro->texto(fila + 1, 1, QStringLiteral("Nota: Importes sin I.V.A."));
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace kuz::stats
