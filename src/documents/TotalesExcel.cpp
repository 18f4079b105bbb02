/*
 * Reads the selected documents and the payment descriptions in one transaction, then writes them
 * to a workbook as one block per department and a closing summary. A single row counter runs down
 * the sheet through every step, so each block starts from where the one before it ended. The
 * payment tables gather the amounts while the rows are written, and a department's subtotals have
 * to be read out before they are cleared for the next.
 */
#include "documents/TotalesExcel.h"

#include "data/lookups/Lectura.h"
#include "documents/ListadoTotales.h"
#include "documents/TablasFormaPago.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Importe;
using platform::Status;
using stats::LibroListado;

namespace {

const QString kTitulo = QStringLiteral("Listado de Facturas");
constexpr int kAnchura = 8; // A to H

// Eleven rows from `fila`, one per entry: a described one with its amount.
int resumen(LibroListado &libro, int fila, const TablasFormaPago::Tabla &entradas)
{
    for (const TotalFormaPago &e : entradas) {
        // An entry without a description leaves its row blank but still takes it, so the total
        // below keeps its distance whichever methods are in use.
        if (!e.Descripcion.isEmpty()) {
            libro.texto(fila, 1, e.Descripcion + QLatin1Char(':'));
            libro.importe(fila, 2, e.importe);
        }
        ++fila;
    }
    return fila;
}

} // namespace

void EscribeTotalesExcel(LibroListado &libro, const std::vector<DocumentoTotales> &documentos,
    bool albaran, TablasFormaPago &tablas)
{
    // With no documents `fila` would stay at 1 and the closing summary would begin at row -1.
    if (documentos.empty())
        return;
    Importe totalListado;
    int fila = 1;
    size_t i = 0;
    // Documents must come sorted by department: a block covers a run of equal `Dpto`, so a name
    // that came back later would get a second block.
    while (i < documentos.size()) {
        const QString dpto = documentos[i].Dpto;
        libro.texto(fila, 1, dpto);
        libro.fuente(fila, 1, LibroListado::kAzul, 12, true);
        for (int c = 2; c <= kAnchura; ++c)
            libro.fuente(fila, c, 0, 0, true);
        // Two rows stay blank under the name: name in row 1, headings in row 4, first document in
        // row 5.
        const int encabezados = fila + 3;
        libro.bordes({ encabezados, 1, encabezados, kAnchura });
        libro.fuente(encabezados, 1, 0, 12, true);
        libro.texto(encabezados, 1, albaran ? QStringLiteral("Alb. ") : QStringLiteral("Fact. "));
        libro.texto(encabezados, 2, QStringLiteral("Hab."));
        libro.texto(encabezados, 3, QStringLiteral("Nombre"));
        libro.texto(encabezados, 4, QStringLiteral("Forma Pago"));
        libro.texto(encabezados, 5, QStringLiteral("Total"));
        // The table and the document's total under headings of their own, so that no column
        // of figures stands unheaded beside the payments.
        libro.texto(encabezados, 6, QStringLiteral("Mesa"));
        libro.texto(encabezados, 7, QStringLiteral("Total"));
        fila = encabezados + 1;
        Importe totalDpto;
        for (; i < documentos.size() && documentos[i].Dpto == dpto; ++i) {
            const DocumentoTotales &d = documentos[i];
            libro.numero(fila, 1, d.numero(albaran));
            libro.texto(fila, 2, d.Habitacion.toString());
            libro.texto(fila, 3, d.Nombre.toString());
            // Slot 0 always, on the document's first row; each further paid slot on its own.
            for (size_t k = 0; k < 5; ++k) {
                if (k > 0 && d.imp[k].isZero())
                    continue;
                if (k > 0)
                    ++fila;
                libro.texto(fila, 4, d.descripcion[k]);
                libro.importe(fila, 5, d.imp[k]);
                tablas.SumaSubtotal(d.descripcion[k], d.imp[k]);
            }
            // `fila` now stands on the document's last row: with slots of 20, 0 and 5 starting in
            // row 5, the 5 is in row 6, and so are the table and the total.
            libro.texto(fila, 6, d.Mesa.toString());
            libro.importe(fila, 7, d.Total);
            // Tips count in the totals, never on a row or in a summary.
            const Importe tips = d.Tips > Importe() ? d.Tips : Importe();
            totalDpto += d.Total + tips;
            totalListado += d.Total + tips;
            ++fila;
        }
        // `fila` is one past the last document row, so two rows stay blank: a last document in row
        // 5 puts the summary in rows 8 to 18 and the total in row 19.
        fila = resumen(libro, fila - 1 + 3, tablas.SubtotalesFormaPago());
        // The total beside its label as a number, as the methods' rows above it.
        libro.texto(fila, 1, QStringLiteral("Total (") + dpto + QStringLiteral(")_____ "));
        libro.importe(fila, 2, totalDpto);
        tablas.BorraSubtotales();
        fila += 3;
    }
    // Takes back two of the three rows just added: after a total in row 19 `fila` is 22, and the
    // listing's summary starts in row 20.
    fila = resumen(libro, fila - 2, tablas.TotalesFormaPago());
    libro.texto(fila, 1, QStringLiteral("Total Listado_____ "));
    libro.importe(fila, 2, totalListado);
    libro.texto(fila + 2, 3, QStringLiteral("Nota: Importes sin I.V.A. incluído"));
}

Status ImprimeTotalesExcel(const SeleccionAnalisis &sel, stats::ContextoListado &contexto)
{
    return contexto.ejecuta([&]() -> Status {
        data::lectura::LecturasRepetidas ajustes(data::lectura::kTablasAjustesImpresion);
        std::vector<DocumentoTotales> documentos;
        QStringList formas;
        {
            platform::ReadTransaction lectura(contexto.db());
            auto leidos = leeDocumentosTotales(contexto.db(), sel);
            if (!leidos.ok())
                return Status::failureOf(leidos);
            documentos = std::move(*leidos);
            auto f = TablasFormaPago::formasDepartamento(
                sel.departamento().value_or(terminal::Param.nCodDpto));
            if (!f.ok())
                return Status::failureOf(f);
            formas = *f;
            if (auto st = lectura.end(); !st.ok())
                return st;
        }
        stats::LibroListado *libro = contexto.libro(kTitulo);
        // Without a workbook the run ends with the same default Status that a success returns.
        if (!libro)
            return {};
        TablasFormaPago tablas;
        tablas.LlenaArrays(formas);
        contexto.progreso(int(documentos.size()), documentos.empty() ? 0 : 1);
        EscribeTotalesExcel(*libro, documentos, sel.cAlbaran, tablas);
        contexto.progreso(int(documentos.size()));
        const auto abierto = libro->guardaYAbre();
        return abierto.ok() ? Status() : Status::failureOf(abierto);
    });
}

} // namespace kuz::documents
