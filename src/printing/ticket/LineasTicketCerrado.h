#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The line list of the closed page ticket: what each grouped line prints in its four columns,
// and the net and gross sums its totals start from. Plain values, no page.
namespace kuz::printing::ticket {

struct ReglasLineas
{
    double nValorIva = 0; // above 1: prices include VAT (the factor); else the rate added on top
    double nDto = 0; // the document's discount percentage
    platform::Importe nDtoClub; // the document's club discount
    platform::Importe lComida; // the charge's food and drink percentages of that discount
    platform::Importe lBebida;
    bool lLeeDeTemporal = false; // printed by a close
    // The total the screen in front shows (the charge's while a close prints); 0 keeps a line
    // of no units in the side lines.
    platform::Importe totalMostrado;
    int fp0 = 0; // the first payment slot's method
    int nDpto = 0; // the document's department (payment methods)
};

// One printed row: a course heading (`orden`, to be translated, the rest empty) or a line.
struct LineaImpresa
{
    QString orden;
    QString unidades; // at 0.2
    QString descripcion; // at 0.8
    QString precio; // right edge at 5.5; empty for none
    QString importe; // right edge at 6.8
};

struct ListaLineasTicket
{
    std::vector<LineaImpresa> lineas;
    QStringList aparte; // side lines (not yet in a code page)
    platform::Importe nBaseLineas; // net
    platform::Importe nTotal; // gross
    // Under a percentage: the lines after their shares of the discount, summed, as the charge
    // worked it out (RepartoDescuentoDocumento); for a ticket whose every line the charge stored
    // as charged, those amounts summed. The lines printed them: the total is theirs.
    std::optional<platform::Importe> nTotalDescontado;
    // Every line printed as its charge stored it, the ticket's discounts off.
    bool cobradoGuardado = false;
    int nTipoPrimerPago = 0;
    std::optional<int> nFormaPago; // the first slot's method, when the rules read it
};

// The grouped lines of a closed document (as LeeDocumentoCerrado returns them) under `reglas`.
// A quantity with decimals prints in the same columns with two decimals.
platform::Result<ListaLineasTicket> ListaLineas(
    const platform::Rows &lineas, const ReglasLineas &reglas);

} // namespace kuz::printing::ticket
