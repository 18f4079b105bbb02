#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/PreticketLaser.h"

#include <QString>

// The bill of an open table on pre-printed page stationery, in two styles the terminal chooses:
// lImpresionCundro (its number, date and table in the right-hand column) and lImpresionVOSKEL.
// Both are one run over a style table: every line is a text of fixed-width fields at the left
// margin in the fixed-pitch face, with some amounts alone, right-aligned at a distance.
namespace kuz::printing::bill {

// What tells the two styles apart.
struct Style
{
    bool cundro = true; // Cundro's header rows; false: VOSKEL's
    bool reglas = true; // the rules around the headings, after the lines and after the totals
    bool pruebaMoneda = true; // the department's currency chooses the valuing and the forms
    int anchoCorto = 25; // the description's characters on a short line
    bool productoNoImprimir = false; // a product not to print leaves no short line
    bool importesSueltos = false; // bare net, tax and total amounts with VAT included
    bool firmaSoloHabitacion = false; // of the signature lines only the room line
};
// Cundro's style under lImpresionCundro ("1" draws no rules) and VOSKEL's.
Style StyleCundro();
Style StyleVoskel();

// The lines' money as the style values them: the net total (each line net of VAT, rounded to
// cents in euros) and the bill's total, in the department's currency `moneda`; with
// `costeInvitacion` a euro line is valued at its product's cost.
struct ValorLineas
{
    platform::Importe neto;
    platform::Importe total;
};
platform::Result<ValorLineas> ValoraLineasCundro(const std::vector<LineaAgrupada> &lineas,
    double factor, const QString &moneda, bool costeInvitacion, const Style &style);

// Prints the table's bill in the style. The lines are read and, in one transaction before
// anything is drawn, the table is numbered (once, whoever else bills it) and exactly the rows
// read are marked pending; printed from the sales screen, for an all-inclusive room or for an
// invitation at cost those rows then get the pending slot. A table without lines begins no
// document. A failure drops the document, writes one error row and is told.
platform::Status ImprimePreticketLaserStyle(LlamadaPreticketLaser &ll, const Style &style);
platform::Status ImprimePreticketLaserCundro(LlamadaPreticketLaser &ll);
platform::Status ImprimePreticketLaserVoskel(LlamadaPreticketLaser &ll);

} // namespace kuz::printing::bill
