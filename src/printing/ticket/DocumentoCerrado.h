#pragma once

#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// A closed document of Tira (today's) or TiraZ (the history) read for a paid-ticket layout or a
// reprint: its rows and its lines grouped for printing, chosen by one rule for both, and the
// number it was closed under. Reading takes no number and writes nothing.
namespace kuz::printing::ticket {

// Which number picks the document: the ticket number when the caller names a ticket, else the
// delivery note's, else the invitation ticket's; none when all three are 0 (that rule would
// match every document of the department).
struct SeleccionDocumento
{
    enum Clave { Ninguna, Tiquet, Albaran, Invitacion };
    Clave clave = Ninguna;
    int numero = 0;

    bool operator==(const SeleccionDocumento &) const = default;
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
    // NoAplicaDto alone splits a group (and is read), without DtoLinea.
    bool porNoAplicaDto = false;
    // TipoCargo splits a group (and is read); the page reprint groups without it.
    bool porTipoCargo = true;

    // The order of the rows and of the lines, unless porOrden groups them: by Secuencia; by the
    // line's course (Orden), then Secuencia; by the family's Orden, then Secuencia.
    enum Orden { PorSecuencia, PorCurso, PorFamilia };
    Orden orden = PorSecuencia;
    // Joins the family (Categorias) and groups on its Orden, read as the lines' Orden (not with
    // porOrden).
    bool conFamilia = false;
    // Joins the products (a line whose product is gone is left out), groups also on their Tipo
    // and Descripcion (read), and orders by Tipo, then the smallest Secuencia.
    bool porTipo = false;

    // The reprints' grouping by the two terminal flags lOrdenarArticulosTicketxOrden and
    // lOrdenaArticulosxFamiliaOrden: course order when the first is on and the second is not
    // "1", else family order when the second is on, else entry order; the family joined whenever
    // the second is on. Line discounts do not split a reprint's lines.
    static Agrupacion reemision(const QString &ordenCurso, const QString &ordenFamilia);

    bool operator==(const Agrupacion &) const = default;
};

// Where a document is looked for.
enum class TablaDocumento { Tira, TiraZ };

// Which hotel dates a history document may carry (TiraZ only; Tira keeps none): any, a range
// (both ends included), or from a date on.
struct FechasDocumento
{
    enum Regla { Cualquiera, Rango, Desde };
    Regla regla = Cualquiera;
    QDate desde;
    QDate hasta; // Rango only

    static FechasDocumento rango(const QDate &desde, const QDate &hasta)
    {
        return { Rango, desde, hasta };
    }
    static FechasDocumento aPartirDe(const QDate &desde) { return { Desde, desde, {} }; }

    bool operator==(const FechasDocumento &) const = default;
};

// A document looked up by its number. One document is read even when the number was used again
// (another day, another department): the rows and lines of its first (FechaHotel, Departamento)
// that the rule matches.
struct ConsultaDocumento
{
    TablaDocumento tabla = TablaDocumento::Tira;
    std::optional<int> departamento; // none: any department
    SeleccionDocumento seleccion;
    FechasDocumento fechas;
    Agrupacion agrupacion;

    bool operator==(const ConsultaDocumento &) const = default;
};

struct DocumentoCerrado
{
    platform::Rows filas; // every column of the document's rows, in the grouping's order
    // Departamento, PrimeroDeSecuencia (or Orden), Mesa, Desc, Categoria, Codigo,
    // SumaDeUnidades, Importe, Atributo, TipoCargo, and DtoLinea, NoAplicaDto when they split
    // the groups, the family's Orden in the family form, then DtoLineaCobrada (the rows'
    // DtoLinea summed where their charge marked it as charged) and DtoLineaCobrado (the mark);
    // in the grouping's order.
    platform::Rows lineas;
    // The number the document was closed under: its first row's N_Tiquet, else Albaran, else
    // TicketInvitacion.
    int numero = 0;
    // A divided table's part: what the split kept on its rows. Its paper prints that base.
    std::optional<data::ParteCobro> parte;
    bool vacio() const { return filas.isEmpty(); }
    // The base and VAT the layouts print for `total` (less its tips) at VAT figure `factor`: a
    // part charged its share prints the base it kept, any other the split of `total`.
    data::BaseCuota desglose(platform::Importe total, double factor) const
    {
        return data::DesglosaIvaDocumento(total, factor, parte);
    }
    // Prices without VAT, `neto` the lines' net at rate `tasa` (rate/100): a part whose lines'
    // net is the base it kept prints that base and the VAT it kept; none for any other.
    std::optional<data::BaseCuota> desgloseParteNeto(platform::Importe neto, double tasa) const
    {
        if (!parte || neto.redondea(2) != parte->base)
            return std::nullopt;
        return desglose(parte->total(), 1 + tasa);
    }
};

// Nothing read (an empty document) for a selection of none.
platform::Result<DocumentoCerrado> LeeDocumentoCerrado(
    platform::Db &db, const ConsultaDocumento &consulta);
// A document of Tira in one department.
platform::Result<DocumentoCerrado> LeeDocumentoCerrado(platform::Db &db, int departamento,
    const SeleccionDocumento &seleccion, const Agrupacion &agrupacion);

// What a grouped line of `lineas` came to as its ticket charged it, where the charge stored it
// on its rows (data::ImporteCobradoLinea over the rows' sum); none for a line charged before
// the charge marked its rows, whose stored value may be something else.
// A row of `filas` likewise, from its own DtoLinea and Unidades.
platform::Result<std::optional<platform::Importe>> CobradoLineaDocumento(const QSqlRecord &linea);

// Every line of `lineas` (grouped lines or rows) as its charge stored it, in order, where the
// ticket took a discount (the percentage `dto`, the club amount `club`) and its charge stored
// every line: those lines print that, their discounts off, and add up to what was charged. None
// otherwise: the lines print at their price, the discounts below them.
platform::Result<std::optional<std::vector<platform::Importe>>> CobradosDocumento(
    const platform::Rows &lineas, double dto, platform::Importe club);

// One read the reading of a document makes.
struct LecturaDocumento
{
    QString sql;
    QVariantList valores;
};
// The reads LeeDocumentoCerrado makes of a document of Tira in one department, in its order,
// known before the document is written (a print right after a close sends them with the
// commit); none for another query.
std::vector<LecturaDocumento> LecturasDocumentoCerrado(const ConsultaDocumento &consulta);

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
