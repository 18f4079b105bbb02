#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QDate>
#include <QString>

// PDF copies of closed documents, one file per document in the tickets folder, written by the
// "Imprimir Tickets a PDF" batch of the history window (ComandosReemision.h).
namespace kuz::documents {

// The name of a copy's job and the title of its PDF: "3 - 1524".
QString TituloCopiaPdf(int departamento, int numero);

// What became of one document's copy.
struct CopiaPdf
{
    enum Estado {
        Escrita,
        NoEncontrado, // no rows: nothing written
        Fallida, // the document could not be drawn or its file written; the batch goes on
        CarpetaNoEscribible, // the folder cannot be made or written: the batch stops
    };
    Estado estado = Escrita;
    QString ruta; // the file written
    QString mensaje; // why not
    CambiosAnalisis cambios; // the department written into cCodDpto
};

// Writes the copy of a document already read into `carpeta`, under the first free name of its
// number (NombrePdf), titled with its job name: the history copy in its PDF variant
// (kCopiaPdf). The department of the name, the title and the copy is the document's.
CopiaPdf EscribeCopiaPdf(const QString &carpeta, const printing::ticket::DocumentoCerrado &doc,
    int nTiquet, int nAlbaran);

// One document of the batch into `carpeta`, read from TiraZ in `nDpto` whatever the selection's
// dates and department say: by the delivery note's number when CmbTipo is not "Tickets" and
// `nAlbaran` is not 0, else by the ticket's; with no department at all (`nDpto` 0, cCodDpto
// empty) by the ticket's number on cFecha, in any department. A ticket found while cCodDpto is
// empty writes `nDpto` there. `fechaHotel`, when given (the batch's row), is the document's
// business date: a number used again on another date of the department is another document.
CopiaPdf ReemiteTiquetPDF(platform::Db &db, int nTiquet, int nAlbaran, int nDpto,
    const SeleccionAnalisis &seleccion, const QString &carpeta, const QDate &fechaHotel = {});

// The lookup ReemiteTiquetPDF makes for its document, by the rule above: a batch that reads its
// documents ahead (DocumentosAnticipados) names each one so.
printing::ticket::ConsultaDocumento ConsultaCopiaPdf(int nTiquet, int nAlbaran, int nDpto,
    const SeleccionAnalisis &seleccion, const QDate &fechaHotel);

// Registers ReemiteTiquetPDF in the reprint table, for the "Imprimir Tickets a PDF" batch.
void registraReemisionPdf();

} // namespace kuz::documents
