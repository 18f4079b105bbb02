#pragma once

#include "closing/InformeCierre.h"
#include "closing/PeticionListadoCierre.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/page/DispositivoPagina.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A run of the listing of past closings: the waiter's right, the pass, and each department's
// listing through the routine its place in the run and the terminal's switches choose.
namespace kuz::closing {

enum class RutinaListado {
    Estandar, // ImprimeCierreEstandar
    Nuevo, // ImprimeCierreNuevo, the ticket-count page listing
    UTF8, // ImprimeCierreUTF8, MiArchivoUTF8
};

// The routine of a department: ListarTiquetNuevoCierre the ticket-count listing (to the screen
// only with EsPredeterminada, else the standard one); the last department of the run with
// lImprimeCierreUTF8 the UTF-8 listing; the standard listing otherwise.
RutinaListado rutinaListado(const PeticionListadoCierre &p, bool ultimo);

// The start of a department's print: lLaser from the department's page-printer flag when a
// printer is the destination ("0" for a department without one), as it was for the screen.
platform::Status laserListado(const PeticionListadoCierre &p, int departamento);

// The end of a standard listing's text form: an empty line and the partial cut, then a form
// feed when the loaded profile has a page length; nothing for the page printer (lLaser "1").
QByteArray finListadoTexto();

// Sends a finished print file to the destination's device as the job "Orbanza", asking
// "Impresora no preparada desea reintentar..." after each refusal; false when the person gave
// up (the file stays).
bool enviaListado(const QString &destino, const QString &ruta, const AvisosCierre &avisos);
inline const QString kTituloImpresionListado = QStringLiteral("Error de impresión");

// The page form of a department's listing: a sheet on the program's current printer, which the
// destination's printer becomes first (the screen, or a name that is no printer, leaves it), at
// the terminal's margins and lTamañoLetraLaser (9 when it is no size); `dibuja` fills it, and a
// failure drops the sheet. With `bandeja`
// the paper bin is lNumeroBandeja.
platform::Status imprimeHojaListado(const QString &destino,
    const std::function<platform::Status(printing::DispositivoPagina &)> &dibuja,
    bool bandeja = false);

// What prints a department's listing: one function per routine.
using ImprimeListado = std::function<platform::Status(
    const PeticionListadoCierre &, const DatosDpto &, const TotalesCierre &)>;
struct RutinasListado
{
    ImprimeListado estandar, nuevo, utf8;
};

// The routines the form prints with, each set where it is built (a run without one ends with
// its notice).
RutinasListado rutinasListadoCierre();

struct EntornoListado
{
    AvisosCierre avisos;
    RutinasListado rutinas;
    std::function<void(int departamento)> leyendo; // cCodDpto shows it
    std::function<void(int posicion, int total)> progreso;
};

enum class FinListado {
    Nada, // no waiter: told to choose one, nothing else happened
    Rehusado, // a notice ended it before any read
    Hecho, // the listings were printed: the form stays
    Vacio, // nothing to list: the form closes
    Fallo, // a notice named the failure
};

FinListado ejecutaListadoCierre(
    platform::Db &db, const PeticionListadoCierre &p, const EntornoListado &e);

inline const QString kAvisoSinPermisoX = QStringLiteral("No está autorizado a efectuar la X...");
inline const QString kAvisoSinCamarero
    = QStringLiteral("Seleccione el camarero que pide el listado antes de Aceptar.");
inline const QString kAvisoSinDatos = QStringLiteral("No se encontraron Datos para Visualizar");
inline const QString kTituloSinDatos = QStringLiteral("No hay nada que listar");

} // namespace kuz::closing
