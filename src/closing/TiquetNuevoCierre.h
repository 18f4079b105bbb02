#pragma once

#include "closing/HojaCierre.h"
#include "closing/InformeCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/page/DispositivoPagina.h"

#include <QString>

#include <array>
#include <optional>

// The new-format closing ticket: the closing of one department as a page document in narrow
// columns, always on a printer (the program's current one when the choice names none).
namespace kuz::closing {

// What sets the layouts of one drawing apart: the closing's new-format ticket (X or Z) and the
// ticket-count page listing of a past closing.
struct FormaTiquetNuevo
{
    QString titulo; // empty: no title line
    bool conBorrado = false; // "(CON BORRADO)" in place of "(SIN BORRADO)"
    std::array<double, 4> columnas {}; // the three shifts and the day, cm from the margin
    int corte = 0; // the payment form's label cut to this many characters (0: whole)
    bool documentos = false; // the documents of each form under "Nº"
    bool pie = false; // open tables, hours and tips after the credit notes
    // The header's rules end this many cm short of the sheet's edge, under this heading.
    double regla = 8;
    QString encabezado = QStringLiteral("Concepto       Mañana     Tarde     Noche      Total  Nº");
    // The date and ticket ranges' three shifts at these cm from the margin; none: each range
    // is one text line.
    std::optional<std::array<double, 3>> columnasRangos;
};
FormaTiquetNuevo formaTiquetCierre(bool z);
FormaTiquetNuevo formaListadoTiquets();

platform::Status dibujaTiquetNuevoCierre(printing::DispositivoPagina &hoja,
    const FormaTiquetNuevo &forma, const DatosListado &d, const TotalesCierre &t,
    const DatosDpto &dpto);
platform::Status dibujaTiquetNuevoCierre(printing::DispositivoPagina &hoja,
    const PeticionCierre &peticion, const DatosListado &d, const TotalesCierre &t,
    const DatosDpto &dpto);

// The page header of a listing from history, down to the rule under the ranges.
void dibujaCabeceraListado(HojaCierre &h, const DatosListado &d, const TotalesCierre &t);
void dibujaCabeceraListado(
    HojaCierre &h, const FormaTiquetNuevo &forma, const DatosListado &d, const TotalesCierre &t);

// Reads what it prints beside the totals, prints it, ends the document, then runs `tras`.
platform::Result<bool> ImprimeTiquetNuevoCierre(platform::Db &db, const PeticionCierre &peticion,
    const DatosDpto &dpto, const TotalesCierre &t, EnvioInforme &envio);

} // namespace kuz::closing
