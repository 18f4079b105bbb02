#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QString>
#include <QStringList>

// PDF copies of closed documents, one file per document in the tickets folder, written by the
// "Imprimir Tickets a PDF" batch of the history window.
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

// One document of the batch into the tickets folder (CarpetaTicketsPDF): a delivery note when
// `nAlbaran` is not 0 or the selection's CmbTipo is not "Tickets", looked up in TiraZ by its
// number and `nDpto`, whatever the selection's dates and department say.
CopiaPdf ReemiteTiquetPDF(platform::Db &db, int nTiquet, int nAlbaran, int nDpto,
    const SeleccionAnalisis &seleccion, const QString &carpeta);

// What a batch came to.
struct LotePdf
{
    QStringList rutas; // the files written, in the batch's order
    int fallidos = 0; // documents that could not be written
    QString error; // why the batch stopped: the list could not be read, the folder not written
    CambiosAnalisis cambios; // what the window shows afterwards: the last document, cCodDpto
};

// Every document of the selection's business dates (and department, when one is chosen) into
// `carpeta`, in the order of department, ticket and delivery note; a document that fails is
// counted and the batch goes on; a folder that cannot be written stops it. Tells nothing.
LotePdf RecorreLotePdf(
    platform::Db &db, const SeleccionAnalisis &seleccion, const QString &carpeta);

// The menu entry "Imprimir Tickets a PDF": lLaser to "1" (left so), the batch into the tickets
// folder, then the folder's error alone, or "No se han podido escribir N documentos" when some
// failed and "Proceso Finalizado".
LotePdf ImprimeTicketsPDF(platform::Db &db, const SeleccionAnalisis &seleccion);

// Registers ReemiteTiquetPDF in the reprint table and the menu entry's command.
void registraReemisionPdf();

} // namespace kuz::documents
