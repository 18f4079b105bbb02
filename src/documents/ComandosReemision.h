#pragma once

#include "documents/RutinasReemision.h"

#include <QString>

#include <optional>

class QWidget;

// The history window's print commands: which reprint routine a number goes to, the copy of a
// delivery note and the PDF copies of the selection.
namespace kuz::documents {

// The command that prints one document: Command1 (and the language frame's Command3), or the
// current day's reprint of "Imprimir Ticket cerrado del día con detalle líneas".
enum class ImpresionUna { Command1, DelDia };

// The routine that prints the number by the terminal's flags: the narrow copy when lTicketComp
// is not "0", else the page layout of lImpresionCundro, else (Command1) the current layout when
// ListarTiquetNuevo is set or the default copy, or (DelDia) today's copy.
QString rutinaImpresion(ImpresionUna comando);

// RTiquet's text as a document number: nothing for a text that is no whole number.
std::optional<int> numeroReemision(const QString &texto);

// Prints the number in RTiquet through rutinaImpresion: an empty box says
// "No Existen registros a listar..." when `segundaVacia`; a text that is no whole number
// "El número de ticket no es válido"; 0 or less, or "Tipos de Pago" ticked, print nothing; the
// page layout with no department chosen says "Debes seleccionar un Departamento".
CambiosAnalisis ImprimeUna(
    ImpresionUna comando, QWidget *ventana, const SeleccionAnalisis &sel, bool segundaVacia);

// "Imprimir Tickets a PDF": one PDF copy per document of the selection's dates (and
// department), then "Proceso Finalizado". A copy that fails is counted and the batch goes on
// ("No se han podido escribir N documentos" before the end); one that stops it (a folder that
// cannot be written) is told alone. Leaves the terminal in page mode (lLaser "1") and RTiquet and
// CmbTipo on the last document.
CambiosAnalisis ImprimeTicketsPDF(QWidget *ventana, const SeleccionAnalisis &sel);

// The language of a text of the language frame's list ("Español" 1 ... "Catalán" 5); nothing
// for any other text.
std::optional<int> numeroIdioma(const QString &texto);
// The terminal's stored language (its parameter "lIdiomaActual"), read afresh; the language in
// use when it cannot be read.
int idiomaGuardado();

// Registers Command1, "ImpticketDetalle", "ImprimirAlbaran" and "ImprimirTicketPDF".
void registraComandosReemision();

} // namespace kuz::documents
