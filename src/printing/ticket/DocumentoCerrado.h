#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// A closed document of Tira read for a paid-ticket layout: its rows and its lines grouped for
// printing, chosen by one rule for both, and the number it was closed under. Reading takes no
// number and writes nothing.
namespace kuz::printing::ticket {

// Which number picks the document: the ticket number when the caller names a ticket, else the
// delivery note's, else the invitation ticket's; none when all three are 0 (that rule would
// match every document of the department).
struct SeleccionDocumento
{
    enum Clave { Ninguna, Tiquet, Albaran, Invitacion };
    Clave clave = Ninguna;
    int numero = 0;
};
SeleccionDocumento seleccionDocumento(
    int numDocumento, int numTicket, int numAlbaran, int numInvitacion);

// How the layout groups the lines: the thermal ticket keeps a promotion credit apart, the page
// ticket may order by course.
struct Agrupacion
{
    bool porPromocion = false; // ImporteAbononadoPromocion splits a group
    bool porOrden = false; // groups by their smallest Orden (lPonOrdenPlatosxArticulo), else by
                           // their smallest Secuencia
    // DtoLinea and NoAplicaDto split a group (and are read); a layout without line discounts
    // prints rows that differ only there as one line.
    bool porDescuentoLinea = true;
};

struct DocumentoCerrado
{
    platform::Rows filas; // every column of the document's rows, by Secuencia
    // Departamento, PrimeroDeSecuencia (or Orden), Mesa, Desc, Categoria, Codigo,
    // SumaDeUnidades, Importe, Atributo, TipoCargo, and DtoLinea, NoAplicaDto when they split
    // the groups; by the second.
    platform::Rows lineas;
    // The number the document was closed under: its first row's N_Tiquet, else Albaran, else
    // TicketInvitacion.
    int numero = 0;
    bool vacio() const { return filas.isEmpty(); }
};

// Nothing read (an empty document) for a selection of none.
platform::Result<DocumentoCerrado> LeeDocumentoCerrado(platform::Db &db, int departamento,
    const SeleccionDocumento &seleccion, const Agrupacion &agrupacion);

// A percentage discount over a document's rows (or grouped lines) as the charge worked it out:
// each row's amount (its price times its `unidades` column, to cents) after its share of the
// discount taken once off the rows that take discounts (data::LineasConDescuento; a row whose
// NoAplicaDto is set, where it was read, takes none), their sum before and after, and the
// discount.
struct DescuentoDocumento
{
    std::vector<platform::Importe> lineas;
    platform::Importe bruto;
    platform::Importe descuento;
    platform::Importe total;
};
platform::Result<DescuentoDocumento> RepartoDescuentoDocumento(
    const platform::Rows &filas, double pct, const QString &unidades);

} // namespace kuz::printing::ticket
