#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/PaginaCuenta.h"
#include "terminal/Globals.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

// The payment block and the closing block of the page bills of an open table. The page bill
// draws them as they are; a page document that differs in a few lines passes its differences.
namespace kuz::printing::bill {

// An item of a counted row; `grande` draws it in size 15, then back to the size before.
struct ItemBloque
{
    QString texto;
    double x = 0;
    const char *alineacion = "I";
    bool avanza = false;
    bool grande = false;
};
// One counted row: the page broken first when it does not fit.
platform::Status FilaCuenta(HojaCuenta &h, std::initializer_list<ItemBloque> items);
// One text at x 0, left-aligned, ending the row (an empty one is a blank line).
platform::Status TextoCuenta(HojaCuenta &h, const QString &texto);
platform::Status TextosCuenta(HojaCuenta &h, const QStringList &textos);

// The payment method's description in exactly 10 columns, cut or padded on the right.
QString DescripcionPagoPagina(const QString &descripcion);

// What a page document's payment block does differently from the page bill's.
struct FormaPagosPagina
{
    bool leeBlentaFactura = true; // lBlentaFactura 1 leaves out some first-slot lines
    // Factor form: a cash, card or discount first slot prints on a profile with a page length.
    bool primerCobroConLongitud = true;
    bool lineaHabitacionFactor = true; // factor form: a room slot's line
    // Factor form: an invitation's description, amount and kind lines, and its room naming
    // the guest; without them the authorisation line only, shown or not.
    bool invitacionCompletaFactor = true;
    double xCobroTasa = 9.5; // rate form: the large amount of a caption line
    bool blancoTrasSlots = true; // a blank line after the slots, unless lWostrin is "1"
    // An invitation after the first slot drawn and summed with its VAT; without it, as read.
    bool invitacionPosteriorConIva = true;
    int blancosOtrosServicios = 11;
};

// The payment block's values: what the earlier blocks leave, and what it leaves for the
// closing block.
struct PagosPagina
{
    const QSqlRecord *primera = nullptr; // the table's first line as the bill read it
    double factor = 0; // the VAT figure: above 1 a factor, else a rate
    platform::Importe totalMesa; // the bill's total, the payments' one-cent check
    platform::Importe dtoClub;
    Llamador origen = Llamador::Ventas; // the sales screen, the charging dialog or another
    int codDpto = 0; // the screen's department
    bool staging = false; // a charge is closing the table
    bool tarifaTodoIncluido = false; // the sales screen's all-inclusive tariff key
    // In and out: the slot amount, the last method read (the first line's Fp0 until a slot is
    // read) and the guest name (a shown first invitation names it by its room field).
    platform::Importe importeSlot;
    int ultimaForma = 0;
    QString nombreHuesped;
    platform::Importe totalPagos; // out: the slots worked on, with VAT
};

// The slots as the bill read them, up to the first empty one: each one's method, room and
// invitation lines where the form, the caller and lTavon let them print, the paid total and the
// one-cent check; or, without a payment, the club discount. Then the all-inclusive line and
// the other services (the table's Tips).
platform::Status DibujaPagosPagina(
    HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &forma = {});

// The pending slot a page bill leaves: from the sales screen or for an all-inclusive room, the
// net total less the club discount on the cash method (none for the room), the sales screen's
// list refreshed unless the charging dialog prints; for an invitation at cost (lInviCoste, the
// first slot an invitation) the same amount on the first slot's own method. On the rows `ids`.
struct PagoPendientePagina
{
    Llamador origen = Llamador::Ventas;
    int codDpto = 0;
    bool staging = false;
    std::vector<qlonglong> ids;
    platform::Importe importe; // the net total less the club discount
    int fp0 = 0;
    int tipoFp0 = 0; // the first slot's kind in the screen's department
    std::function<void()> refrescaMesas;
};
platform::Status GuardaPagoPendientePagina(const PagoPendientePagina &p);

// The closing block's values, as the earlier blocks leave them.
struct CierrePagina
{
    const QSqlRecord *primera = nullptr; // the table's first line: its room
    double factor = 0; // the VAT figure
    bool nif = false; // the tax-number flag
    double dto = 0; // the ticket discount
    bool staging = false;
    int codDpto = 0; // the screen's department: the footer file's method
    QString nombreHuesped;
    QString idiomaHuesped;
    platform::Importe totalPagos;
    platform::Importe importeSlot;
    int ultimaForma = 0;
    platform::Importe totalVenta; // the sales screen's total as shown
    ContextoCobro cobro; // received, change and donation as the charging dialog shows them
};

// The lines of a closing step, each at x 0 ending its row.
using LineasCierre = std::function<QStringList(const CierrePagina &)>;

// What a page document's closing block does differently from the page bill's; an empty step
// prints the page bill's lines.
struct FormaCierrePagina
{
    bool leeBlentaFactura = true; // lBlentaFactura 1 leaves out some room and tips lines
    bool reglaBajoDonativo = false; // a rule in place of the underscores under the donation
    QString antesDelDonativo; // in front of the charity's name on the donation line
    int blancosHabitacion = 6; // before the room line under lImpH5000 "0"
    LineasCierre propinas; // lTicketconTips, after its blank line
    LineasCierre firmaPreticket; // lFirmaPreticket, outside a close, without a guest name
    LineasCierre formularioFenko; // lFenko, outside a close
    LineasCierre firmas; // lFirma
};

// The page bill's own lines of those steps.
QStringList PropinasCuentaPagina(const CierrePagina &c);
QStringList FirmaPreticketCuentaPagina(const CierrePagina &c);
QStringList FenkoCuentaPagina(const CierrePagina &c);
QStringList FirmasCuentaPagina(const CierrePagina &c);

// The paid total in the other currency, under lMuestraPta with an exchange rate: the first
// row that holds by the VAT figure, the tax-number flag and the department's currency; with a
// ticket discount the same rows convert the paid total. Empty for no line.
QString SegundaMonedaPagina(const CierrePagina &c);

// The closing lines from the other currency to the footer file: the client block, received
// and change, the donation, the thanks, the room, tips and signature lines, the German thanks,
// the four closing blank lines (with l5000 outside a close, or without page length) and the
// footer file's lines of the last method read. The document is ended by its layout.
platform::Status DibujaCierrePagina(
    HojaCuenta &h, const CierrePagina &c, const FormaCierrePagina &forma = {});

// The payment block of a page bill's working state `e` (its sheet, first row, VAT figure,
// totals, first slot and guest; its call's origin and sales screen), and what the block leaves
// read back into it.
template <typename Estado>
platform::Status DibujaPagosEstado(Estado &e, const FormaPagosPagina &forma = {})
{
    PagosPagina p;
    p.primera = &e.primera();
    p.factor = e.factor;
    p.totalMesa = e.totalPagar;
    p.dtoClub = e.dtoClub;
    p.origen = e.ll.origen;
    p.codDpto = e.ll.venta.codDpto;
    p.staging = terminal::lLeeDeTemporal;
    p.tarifaTodoIncluido = e.ll.venta.bTarifa[2];
    p.importeSlot = e.importeSlot;
    p.ultimaForma = e.ultimaForma;
    p.nombreHuesped = e.nombreHuesped;
    if (platform::Status st = DibujaPagosPagina(e.hoja, p, forma); !st.ok())
        return st;
    e.totalPagos = p.totalPagos;
    e.importeSlot = p.importeSlot;
    e.ultimaForma = p.ultimaForma;
    e.nombreHuesped = p.nombreHuesped;
    return {};
}

// The closing block of a page bill's working state `e`, as its earlier blocks leave it.
template <typename Estado>
platform::Status DibujaCierreEstado(Estado &e, const FormaCierrePagina &forma = {})
{
    CierrePagina c;
    c.primera = &e.primera();
    c.factor = e.factor;
    c.nif = e.ll.lNif;
    c.dto = e.dto;
    c.staging = terminal::lLeeDeTemporal;
    c.codDpto = e.ll.venta.codDpto;
    c.nombreHuesped = e.nombreHuesped;
    c.idiomaHuesped = e.idiomaHuesped;
    c.totalPagos = e.totalPagos;
    c.importeSlot = e.importeSlot;
    c.ultimaForma = e.ultimaForma;
    c.totalVenta = e.ll.venta.total;
    c.cobro = e.ll.cobro;
    return DibujaCierrePagina(e.hoja, c, forma);
}

} // namespace kuz::printing::bill
