#pragma once

#include "data/tira/ClaveDocumento.h"
#include "documents/PaginaFacturas.h"
#include "documents/SeleccionAnalisis.h"
#include "documents/TablasFormaPago.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QPair>
#include <QTime>

#include <array>
#include <utility>
#include <vector>

namespace kuz::platform {
class Db;
} // namespace kuz::platform

// "Listado de Facturas" by document: one block per closed document of PP with its payments and
// total, a payment-method summary per department and for the whole listing.
namespace kuz::documents {

// One document of PP, its values taken from its first line.
struct DocumentoTotales
{
    QString Dpto; // the department's description
    data::ClaveDocumento clave;
    QVariant Habitacion;
    QVariant Nombre;
    QVariant Mesa;
    Importe Tips;
    Importe Total; // TotalDocumento of its lines
    QTime UltimoDeHora;
    std::array<int, 5> fp {};
    std::array<Importe, 5> imp {};
    std::array<QString, 5> descripcion; // DescFormaPago of each slot in its department
    // The number the listing shows: the delivery note's when numbering by Albaran.
    int numero(bool albaran) const { return albaran ? clave.albaran : clave.nTiquet; }
};

// The documents of PP as the listing takes them, ordered by department and ticket number: with
// no department chosen only tickets of the window's dates. A document whose slot-0 method does
// not exist in its department is left out.
Result<std::vector<DocumentoTotales>> leeDocumentosTotales(
    platform::Db &db, const SeleccionAnalisis &sel);

// Reads one column of a document from the documents read once: the first document of that
// department and number (Albaran's or N_Tiquet's), as ValorCampo of the listings did per query.
class CamposDocumentos
{
public:
    CamposDocumentos(const std::vector<DocumentoTotales> &documentos, bool albaran);
    // The columns FP0-FP4, Imp0-Imp4, Tips, Habitacion, Nombre, Mesa; any other is refused, as
    // is a table other than PP. A missing document gives 0 for an amount or code, "" otherwise.
    Result<QVariant> ValorCampo(
        const QString &cTabla, const QString &cDpto, int nTiquet, const QString &cCampo) const;

private:
    const std::vector<DocumentoTotales> &m_documentos;
    QHash<QPair<QString, int>, int> m_indice;
};

// Draws the listing of `documentos` (the payment tables filled by the caller) and its footnote;
// nothing for no document. Each document listed advances the page by its position. The caller
// ends the document.
void dibujaTotales(PaginaFacturas &pagina, const std::vector<DocumentoTotales> &documentos,
    TablasFormaPago &tablas, bool albaran);

namespace listado_totales_interno {
// What PostgreSQL is told of PP before the documents' read.
QString analisisPP();
// The documents' statement over PP and its values (the benchmark's floor reads it bare).
std::pair<QString, QVariantList> sentenciaDocumentos(const SeleccionAnalisis &sel);
} // namespace listado_totales_interno

// Reads PP on the context's connection and prints the listing on the printer in cImp when it
// names one, else the current page printer, under the context's busy pointer and with its
// progress bar counting the documents (back at rest at the end); the printer's or the reading's
// failure comes back and nothing is printed.
platform::Status ImprimeTotales(const SeleccionAnalisis &sel, stats::ContextoListado &contexto);

} // namespace kuz::documents
