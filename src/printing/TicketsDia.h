#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The small tickets of a receipt printer outside the bills: the day's cash count of a
// department and the vouchers of the appointments booked on a table.
namespace kuz::printing {

// What the sales screen and the charge in progress say about where a small ticket goes.
struct DestinoTicket
{
    int dptoVentas = 0; // the sales screen's department
    bool segundaImpresoraCobro = false; // the charge's second-printer toggle is down
    bool segundaImpresoraVentas = false; // the sales screen's second-printer toggle is down
    bool noImpresion = false; // the sales screen's no-printing toggle is down
    QString comensales; // the covers the sales screen shows
};

// The printer string of a small ticket, first rule that applies: the second printer of the
// screen's department (selector 1) under lSertolu with an invoice asked or the charge's
// toggle; the terminal's department under lImpDptoAll; the default printer under
// lImpresoraPred; else the screen's department with selector `selectorFinal`.
platform::Result<QString> ImpresoraTicketPequeno(const DestinoTicket &d, int selectorFinal);

// The cash count of `fecha` and department `dpto` from CUADRE_DIA: 23 plain lines (CP1252, no
// profile codes), one copy, page by page when the profile has a page length. No row prints an
// empty ticket. A failed read shows a notice naming it, sends nothing and leaves no file.
platform::Status ImprimeCuadreDia(const QDate &fecha, int dpto, const DestinoTicket &d);

// One appointment voucher. `hora` may be Null (the label prints alone).
struct ServicioSpa
{
    QString descripcion; // fitted to 32 columns by the ticket
    double unidades = 0;
    int ticket = 0;
    QDate fecha;
    QVariant hora;
};
platform::Status ImprimeServicioSpa(int dpto, const ServicioSpa &s, const DestinoTicket &d);

// A voucher per line of the table still unsent to the kitchen that has a service date and is
// not marked NoImprimir, in Secuencia order, all with the first line's ticket number. Nothing
// is marked: they print again on every call. The first failure ends the run and comes back.
platform::Status ImprimeServiciosSpa(int dpto, const QString &mesa, const DestinoTicket &d);

} // namespace kuz::printing
