#include "stats/listados/VentasFormaPagoExcel.h"

#include "platform/core/Clock.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/SeleccionVentas.h"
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
    const auto dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return {};
    const auto formas = forma_pago_interno::condicionFormas(sel);
    if (!formas.ok())
        return Status::failureOf(formas);
    const auto condicion = forma_pago_interno::condicionTiquets(sel);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    auto leidas = CobrosFormaPago::lee(contexto.db(), *dpto, *formas);
    if (!leidas.ok())
        return Status::failureOf(leidas);
    CobrosFormaPago &cobros = leidas.value();
    const auto filas = CobrosFormaPago::tiquets(contexto.db(), *condicion, false, false);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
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
    QString turno = filas->front().turno;
    const auto bloque = [&] {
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
        cobros.reinicia();
    };
    const int n = int(filas->size());
    contexto.progreso(n, 1);
    for (int i = 0; i < n; ++i) {
        const FilaCobro &f = (*filas)[size_t(i)];
        if (f.turno != turno) {
            bloque();
            turno = f.turno;
        }
        cobros.suma(f);
        contexto.progreso(i + 1);
    }
    bloque();
    ++fila;
    libro->texto(fila, 1, QStringLiteral("Totales:"));
    cifras(*libro, fila, 2, total, false);
    libro->texto(fila + 1, 1, QStringLiteral("Nota: Importes sin I.V.A."));
    const auto abierto = libro->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace kuz::stats
