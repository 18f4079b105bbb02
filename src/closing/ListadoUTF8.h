#pragma once

#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

// The closing listing of a department as one UTF-8 text file, MiArchivoUTF8 in the program's
// folder: shown on screen or sent whole to the printer. What it reads of the closed days
// (DatosListado) serves the new-format closing ticket too.
namespace kuz::closing {

struct DatosListado
{
    int departamento = 0;
    QString nombreDpto;
    QString camarero; // the waiter's code as the dialog shows it
    QDate fecha; // the hotel date of the header, which the day's views are matched with
    std::array<platform::Importe, 3> tipsTarjeta {}; // lZelt only
    std::array<platform::Importe, 3> abonos {}; // credit notes of the hotel day by shift
    struct Tips
    {
        QString descripcion;
        platform::Importe suma;
    };
    std::vector<Tips> tips; // tips of the hotel day by payment form
    bool pagina = false; // the department prints on a page printer: no hours and no tips
    // The new-format ticket's only: documents per form, open tables still pending.
    std::array<int, kSlots> tiquetsFormaPago {};
    int mesasPendientes = 0;
    // A listing from history with "No incluir Albaran": no delivery-note ranges.
    bool sinAlbaran = false;
};

// Reads the credit notes and tips of the department's hotel day (cAbonosZ, Tips_FPagoZ) and,
// with lZelt, the card tips.
platform::Status leeDatosListado(platform::Db &db, const DatosDpto &dpto, DatosListado &d);
// The same over the closed days of hotel dates `desde` to `hasta` (a listing of past closings),
// the lZelt card tips from the closed days' tips too.
platform::Status leeDatosListado(platform::Db &db, const DatosDpto &dpto, DatosListado &d,
    const QDate &desde, const QDate &hasta);

// The listing's text, every line ending in CR LF; the OEM rows keep their printer bytes.
QString textoListado(const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto);

// The path of MiArchivoUTF8.
QString rutaListadoUTF8();

// Writes MiArchivoUTF8 whole or not at all: on a failure the file stays as it was. `bom`: the
// file starts with the UTF-8 byte-order mark (the listing from history; the X/Z's has none).
platform::Status escribeListadoUTF8(const QString &texto, bool bom);

// Shows a copy of MiArchivoUTF8 in the program's viewer.
void muestraListadoUTF8(const AvisosCierre &avisos);
// Shows a copy of the print file `ruta` through `avisos.muestra`, so a send never races the
// viewer; nothing when no copy could be made.
void muestraCopiaListado(const QString &ruta, const AvisosCierre &avisos);

// The whole listing of the last department: read, write the file, show it, run `tras` (the
// post-report sequence), send it while the person asks to retry. False when the file could not
// be written or there is no printer: nothing was sent and `tras` did not run.
platform::Result<bool> ListadoCierrePantalla(platform::Db &db, const PeticionCierre &peticion,
    const DatosDpto &dpto, const TotalesCierre &t, EnvioInforme &envio, const AvisosCierre &avisos);

} // namespace kuz::closing
