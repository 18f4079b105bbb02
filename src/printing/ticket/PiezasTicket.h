#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Pieces every paid-ticket text layout prints the same way: the payment slots a closed
// document carries, who authorised an invitation, the guest's signature box and the end of the
// paper.
namespace kuz::printing::ticket {

// A date or time column as either engine hands it back (a date/time value or its ISO text), as
// "dd-MM-yyyy" and "hh:mm"; empty for a Null.
QString FechaColumna(const QVariant &v);
QString HoraColumna(const QVariant &v);

// The units as the terminal writes them: whole, or a fraction that shows a comma. Fifteen
// digits, so that 0.1 + 0.2 + 0.7 counts as whole.
bool UnidadesEnteras(double unidades);

// The opening of a text ticket: the profile's initialisation, the logo when `conLogo` and
// lImprimeLogo ask for it, and the header block of `departamento` with its tax-number lines, the
// customer `idCliente` (0: the customer typed for the ticket, clienteTicket) when `datosCliente`.
platform::Status EscribeAperturaTicket(
    TrabajoTexto &j, int departamento, bool conLogo, bool datosCliente = false, int idCliente = 0);

// The label of a cancelling ("A") or rectifying ("M") document, before the number it replaces:
// "Anula tiquet: ", "Refr. Albaran: "... with `tiquet` the word the layout names a ticket with;
// empty for any other mode.
QString EtiquetaModo(
    const QString &cModo, bool albaran, const QString &tiquet = QStringLiteral("tiquet"));

// The products already named while one document prints, by category and code.
using NombresProducto = QHash<QPair<int, int>, QString>;

// What a line of a closed document is called: its own description (Desc), else its product's;
// `vistos`, when given, keeps the products named so far, so that a product sold on several rows
// is looked up once.
platform::Result<QString> DescripcionLinea(const QSqlRecord &r, NombresProducto *vistos = nullptr);

// One payment slot of a closed document (Fp, Imp, ImpIva, Hab, Nom of slot i).
struct SlotTiquet
{
    int indice = 0;
    int formaPago = 0;
    platform::Importe importe; // without VAT
    platform::Importe conIva; // as tendered
    QString habitacion; // a room, or who authorised an invitation
    QString nombre; // the guest, or an invitation's kind and name
};

// The slots of the document's first row, from the first up to the first whose amount without
// VAT is 0: slots are filled from the first upwards.
platform::Result<QList<SlotTiquet>> SlotsTiquet(const QSqlRecord &primera);

// Who authorised an invitation: "Aut ", the authoriser's code, the kind and the name the slot
// carries, `separador` before the name; as text, and converted by `j`.
QString TextoAutorizacionSlot(const SlotTiquet &s, const QString &separador = QStringLiteral(" "));
QByteArray AutorizacionSlot(
    const TrabajoTexto &j, const SlotTiquet &s, const QString &separador = QStringLiteral(" "));

// The payments in the other currency, when there is an exchange rate (nCambioEuro above 0): the
// euros of a peseta ticket, the pesetas of a euro ticket when `conPesetas`; nothing in another
// currency.
void EscribeConversion(
    TrabajoTexto &j, platform::Importe pagado, const QString &moneda, bool conPesetas);

// How a document without payments names and writes its money: the currency word of the
// VAT-included line and of the VAT-added total, the mask and the decimals of the amounts.
struct MonedaSinPago
{
    QByteArray conIva;
    QByteArray sinIva;
    const char *mascara = "0.00";
    int decimales = 2;
};

// The block of a document without payments over the amount `a` at the VAT figure `v` (above 1
// VAT included): the total with its rate, or the subtotal, the tax and the total with VAT.
void EscribeSinPago(TrabajoTexto &j, platform::Importe a, double v, const MonedaSinPago &m);

// With lFirma on: the normal size alone on a line, the signature box when there is a guest to
// sign (`blancas` empty lines between its corners), and a blank line.
void EscribeFirmaHuesped(TrabajoTexto &j, const QByteArray &s1, bool conHuesped, int blancas = 4);

// On continuous paper (a profile without page length): `blancas` blank lines and the profile's
// cut, which `sinCorte` leaves out (a printer cut by hand).
void EscribeFinPapel(TrabajoTexto &j, bool sinCorte = false, int blancas = 4);

} // namespace kuz::printing::ticket
