#pragma once

#include "documents/SeleccionAnalisis.h"

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// The reprint routines of the history window, looked up by name: each layout's file registers
// its routine here, and the window's commands call them through this table. A name with no
// routine says "Opción no disponible" and prints nothing.
namespace kuz::documents {

// Routine names.
inline const QString kReemiteTiquet = QStringLiteral("ReemiteTiquet");
inline const QString kReemiteTiquetX = QStringLiteral("ReemiteTiquetX");
inline const QString kReemiteTicketEstrecho = QStringLiteral("ReemiteTicketEstrecho");
inline const QString kReemiteTiquetNuevo = QStringLiteral("ReemiteTiquetNuevo");
inline const QString kReemiteTiquetPDF = QStringLiteral("ReemiteTiquetPDF");
inline const QString kReemiteTicketLaserCundro = QStringLiteral("ReemiteTicketLaserCundro");
inline const QString kReemiteAlbaran = QStringLiteral("ReemiteAlbaran");

// One reprint: the document's number (a ticket's, or a delivery note's when the selection's
// CmbTipo is not "Tickets"), the delivery note's number where the caller passes it apart (the
// PDF batch), the document's department (0: the window's), and the window's controls as they
// were at the click.
struct PeticionReemision
{
    int tiquet = 0;
    int albaran = 0;
    int departamento = 0;
    SeleccionAnalisis seleccion;
    // The document's business date when the caller read it with the document (the PDF batch's
    // rows): a number used again on another date is then never taken for this one.
    QDate fechaHotel;
    // The PDF batch's tickets folder, read once for the run; empty: the routine reads it.
    QString carpetaPdf;
};

// What a routine hands back: the controls it changed (a department written into cCodDpto) and
// the delivery note's number as it left it.
struct ResultadoReemision
{
    CambiosAnalisis cambios;
    int albaran = 0;
    // A copy that could not be written, and why (a batch counts them and goes on); `detiene`:
    // nothing after it can be written either (the batch stops).
    QString fallo;
    bool detiene = false;
};

// `ventana` is the parent of the routine's dialogs (may be null).
using RutinaReemision
    = std::function<ResultadoReemision(QWidget *ventana, const PeticionReemision &)>;

// Registers (or replaces) the routine of a name.
void registraRutinaReemision(const QString &nombre, RutinaReemision fn);
// Whether a routine is registered under the name.
bool hayRutinaReemision(const QString &nombre);
// Runs the routine of the name; with none, says "Opción no disponible" (the name as the option)
// and hands back nothing changed.
ResultadoReemision llamaRutinaReemision(
    const QString &nombre, QWidget *ventana, const PeticionReemision &peticion);

// The window's reprint commands and every reprint routine that exists, registered once at
// start (each routine's file adds its registration call here).
void registraReemision();

} // namespace kuz::documents
