#pragma once

#include "platform/core/Result.h"
#include "printing/page/DispositivoPagina.h"

#include <QString>

#include <memory>

// PDF copies of documents written straight into a folder, each under a name of its own: the
// name is held by creating its hidden reservation exclusively before anything is drawn, so that
// terminals writing into one folder at once never replace each other's files (nor an earlier
// run's), and the name itself only ever holds a whole file.
namespace kuz::printing {

// The folder of the documents' PDF copies: Orbanza.INI [Orbanza] CarpetaTicketsPDF, by default
// "C:\Bases de datos\Tickets\", mapped to a local path; it ends with "/".
QString CarpetaTicketsPDF();

// The names a document's copy may take, in order: "<numero>.pdf", "<numero>-<departamento>.pdf",
// then "<numero>-<departamento>-2.pdf", "-3" ...
QString NombrePdf(int numero, int departamento, int intento);

// Why no name could be reserved: the folder cannot be made or written (every later document
// would fail the same way), or no name of the document is left.
struct FalloReservaPdf
{
    bool carpeta = false;
    QString mensaje;
};

// Reserves the first free name of the document in `carpeta` (made when missing) and returns its
// path; a name that exists, or that another document holds, is never taken.
struct ReservaPdf
{
    QString ruta;
    FalloReservaPdf fallo; // set when ruta is empty
};
ReservaPdf ReservaNombrePdf(const QString &carpeta, int numero, int departamento);

// A PDF page device on a reserved name, titled `titulo`; dropping the document (killDoc, or
// destroying it unended) removes the reservation, endDoc writes the file under the name.
struct PdfReservado
{
    std::unique_ptr<DispositivoPagina> dispositivo;
    QString ruta;
    FalloReservaPdf fallo; // set when dispositivo is null
};
PdfReservado AbrePdfReservado(
    const QString &carpeta, int numero, int departamento, const QString &titulo);

} // namespace kuz::printing
