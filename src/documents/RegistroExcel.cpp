// The ticket register as a workbook: a row per document (more for one paid several ways),
// the totals and a summary by department.
#include "common/Avisos.h"
#include "common/Traduce.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "documents/RelacionTickets.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "terminal/Globals.h"

#include <QHash>

#include <map>

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using stats::LibroListado;

namespace {

const QString kTitulo = QStringLiteral("REGISTRO TICKETS KUZ");

QString traduce(const char *texto)
{
    QString t = QString::fromUtf8(texto);
    return common::Traduce(t, terminal::lIdiomaActual);
}

// A lookup that fails gives an empty text, so a client or payment description that can't be read
// leaves a blank cell instead of ending the export.
QString textoDe(const Result<QString> &r)
{
    return r.ok() ? *r : QString();
}

// Running sums behind one line of the closing summary. With `sumaTips` on, `total` also carries
// the tips, while `base` and `iva` do not.
struct Departamento
{
    Importe base, iva, total;
};

} // namespace

// Makes one pass over the documents, writing each one's rows and adding it to the grand and
// department sums, which are written after the loop. A failure on the way returns before
// guardaYAbre, so the workbook is not saved from here.
Status ExportaRegistroExcel(stats::ContextoListado &contexto, const OpcionesRegistro &op)
{
    return contexto.ejecuta([&]() -> Status {
        // Stays alive until the lambda ends, so it spans the client, payment and department
        // lookups made while the rows are written.
        data::lectura::LecturasRepetidas ajustes(
            data::lectura::kTablasAjustesImpresion + QStringList { QStringLiteral("Clientes") });
        const stats::SeleccionEstadistica &sel = contexto.seleccion();
        // Before the read transaction: a text not yet in the table is added to it.
        const QString pctIva = traduce("% IVA"), cuotaIva = traduce("Cuota IVA"),
                      totalIva = traduce("TOTAL IVA");
        platform::ReadTransaction lectura(contexto.db());
        auto hotel
            = contexto.db().scalar(QStringLiteral("SELECT NomHotel FROM Configuracion LIMIT 1"));
        if (!hotel.ok())
            return Status::failureOf(hotel);
        // A missing name only warns: the export goes on and the first cell starts with an empty
        // name.
        if (hotel->isNull())
            common::MuestraAviso(
                QStringLiteral("No esta configurado el Nombre del Hotel en los Parametros"),
                QStringLiteral("Configuración"), QStringLiteral("Falso"));
        auto leidos = LeeDocumentosRegistro(contexto, &op);
        if (!leidos.ok())
            return Status::failureOf(leidos);
        const std::vector<DocumentoRegistro> &docs = *leidos;
        // Having no documents is told to the user and returned as success, before a workbook is
        // asked for.
        if (docs.empty()) {
            contexto.avisoSinDatos();
            return {};
        }
        LibroListado *libro = contexto.libro(kTitulo);
        if (!libro)
            return {};
        contexto.progreso(int(docs.size()), 1);

        const QDate hoy = platform::Clock::today();
        const auto bound = [](const QString &codigo) {
            return codigo.trimmed().isEmpty() ? QStringLiteral("Todos") : codigo.trimmed();
        };
        const auto fecha = [](const std::optional<QDate> &d) {
            return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
        };
        libro->texto(1, 1,
            hotel->toString() + QStringLiteral("     ")
                + hoy.toString(QStringLiteral("dd/MM/yyyy")));
        libro->texto(2, 1, QStringLiteral("ESTADISTICA"));
        libro->texto(3, 1, kTitulo);
        libro->texto(5, 1,
            QStringLiteral("Dpto  Del: ") + bound(sel.dptoIni) + QStringLiteral(" al: ")
                + bound(sel.dptoFin));
        libro->texto(6, 1,
            QStringLiteral("Fecha Del: ") + fecha(sel.fechaIni) + QStringLiteral(" al: ")
                + fecha(sel.fechaFin));
        libro->centraSeleccion({ 1, 1, 13, 1 });
        libro->fuente(1, 12, LibroListado::kRojo, 14, true);
        // The column numbers used below follow this list, from 1 for "Fecha" to 14 for "Dto."; a
        // heading put in the middle shifts the number of those after it.
        libro->encabezados(
            { QStringLiteral("Fecha"), QStringLiteral("Ticket"), QStringLiteral("Hab"),
                QStringLiteral("Pax"), QStringLiteral("Base Imp."), pctIva, cuotaIva,
                QStringLiteral("Tips"), QStringLiteral("Total"), QStringLiteral("F.Pago"),
                QStringLiteral("CIF"), QStringLiteral("Cliente"), QStringLiteral("Dpto"),
                QStringLiteral("Dto.") },
            14);
        libro->anchoColumna(12, 25);
        libro->anchoColumna(13, 15);

        FigurasIva figuras;
        // Kept in order of department code, which becomes the order of the summary.
        std::map<int, Departamento> porDpto;
        qint64 pax = 0;
        Importe base, iva, tips, total, descuento;
        int fila = 9;
        int posicion = 0;
        for (const DocumentoRegistro &d : docs) {
            const auto figura = figuras.de(d.Departamento);
            if (!figura.ok())
                return Status::failureOf(figura);
            CifrasRegistro c = CifrasLibro(d, *figura);
            // `c` is this document's own copy, so tips added here reach the grand total, the
            // department's total and the row of a single payment. With base 10.00, VAT 1.00, total
            // 11.00 and tips 2.00, the total becomes 13.00; base and VAT stay.
            if (op.sumaTips)
                c.total += d.tips();
            base += c.base;
            iva += c.iva;
            total += c.total;
            tips += d.tips();
            pax += d.Comensales;
            Departamento &dp = porDpto[d.Departamento];
            dp.base += c.base;
            dp.iva += c.iva;
            dp.total += c.total;

            // The discount the document was charged with, beside its first row.
            descuento += c.descuento;
            // Shown as a negative: a discount of 5.00 is written as -5.00, and no discount leaves
            // the cell blank.
            if (!c.descuento.isZero())
                libro->importe(fila, 14, -c.descuento);
            if (d.FechaHotel.isValid())
                libro->fecha(fila, 1, d.FechaHotel);
            libro->numero(fila, 2, d.numero());
            libro->texto(fila, 3, d.Habitacion);
            libro->numero(fila, 4, double(d.Comensales));
            libro->importe(fila, 5, c.base);
            libro->numero(fila, 6, c.tasa);
            libro->importe(fila, 7, c.iva);
            if (!d.Tips.isNull())
                libro->importe(fila, 8, d.tips());
            const QString nif = textoDe(data::NIFCliente(int(d.cliente)));
            const QString nombre = textoDe(data::NombreCliente(int(d.cliente)));
            // Captures `fila` by reference, so it writes on the row that is current when it is
            // called. Columns 9 to 13 repeat on each payment row; the others stay on the
            // document's first row.
            const auto pago = [&](int slot, Importe importe) {
                libro->importe(fila, 9, importe);
                libro->texto(
                    fila, 10, textoDe(data::DescripcionFormaPago(d.fp[slot], d.Departamento)));
                libro->texto(fila, 11, nif);
                libro->texto(fila, 12, nombre);
                libro->texto(fila, 13, d.Descripcion);
            };
            // Slot 1 alone decides the form. A single payment shows the computed total, not slot
            // 0's amount. With slots 20.00, 5.00, 0, 3.00 and 0, a document starting on row 9 puts
            // slot 0 on row 9, slot 1 on row 10 and slot 3 on row 11; the next document starts on
            // row 12.
            if (d.impIva[1].isZero()) {
                pago(0, c.total);
            } else {
                // Slots 0 and 1 always, 2 to 4 when paid, a row each.
                for (int slot = 0; slot < 5; ++slot) {
                    if (slot >= 2 && d.impIva[slot].isZero())
                        continue;
                    // Slot 0 shares the row that already holds the document's own columns; later
                    // slots move down first.
                    if (slot > 0)
                        ++fila;
                    pago(slot, d.impIva[slot]);
                }
            }
            ++fila;
            contexto.progreso(++posicion);
        }

        // `fila` is already past the last row, so two rows stay blank: one document on row 9 alone
        // leaves `fila` at 10 and puts the totals on row 12.
        const int totales = fila + 2;
        libro->filaTotales(totales, 9);
        libro->numero(totales, 4, double(pax));
        libro->importe(totales, 5, base);
        libro->importe(totales, 7, iva);
        libro->importe(totales, 8, tips);
        libro->importe(totales, 9, total);
        if (!descuento.isZero())
            libro->importe(totales, 14, -descuento);

        int s = totales + 4;
        libro->bordes({ s, 1, s, 9 });
        libro->texto(s, 1, QStringLiteral("* * * RESUMEN * * *"));
        libro->texto(s, 3, QStringLiteral("BASE IMP."));
        libro->texto(s, 4, totalIva);
        libro->texto(s, 5, QStringLiteral("TOTAL FACTURA"));
        // A department whose bases add up to zero is skipped too, even when it has documents that
        // cancel out.
        for (const auto &[codigo, dp] : porDpto) {
            // Department 0 is in the totals only.
            if (codigo == 0 || dp.base.isZero())
                continue;
            ++s;
            libro->texto(s, 1, textoDe(data::DescripcionDepartamento(codigo)));
            libro->importe(s, 3, dp.base);
            libro->importe(s, 4, dp.iva);
            libro->importe(s, 5, dp.total);
        }
        // Ended after the summary, whose department descriptions are still looked up inside the
        // transaction, and before saving, so a failure here leaves the workbook unsaved.
        if (auto st = lectura.end(); !st.ok())
            return st;
        const auto abierto = libro->guardaYAbre();
        return abierto.ok() ? Status() : Status::failureOf(abierto);
    });
}

} // namespace kuz::documents
