/*
 * Prints the day's cash count and the appointment vouchers, each as one copy. Both choose a
 * printer string, load its profile into the thread's Perfil, build the bytes, and then write and
 * send them. The load must come before the building, since the code page, size codes and cut
 * sequence are read from what it left. The run over a table's lines calls the single-voucher path
 * for each line it accepts, so printer and profile are settled anew every time. Failures come back
 * as Status, and only the cash count also shows them in a notice.
 */
#include "printing/TicketsDia.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Productos.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>

namespace kuz::printing {

using namespace platform;

namespace {

const QString kFecha = QStringLiteral("dd/MM/yyyy");
const QString kHora = QStringLiteral("HH:mm:ss");

// The profile of `cadena` in `dpto`; without one (the loader told why) the ticket goes whole.
Status cargaPerfil(int dpto, const QString &cadena)
{
    const auto perfil = CargaImpresora(dpto, cadena);
    if (!perfil.ok())
        return Status::failureOf(perfil);
    // A load that finds no row leaves the earlier profile in place, so its page length has to be
    // cleared or this ticket would be paged by another printer's length.
    if (!*perfil)
        Perfil.nImpLineas = 0;
    return {};
}

// One copy of a written ticket: the editor's preview in test mode, nothing without a device or
// with the no-printing toggle down (the file stays), else whole or paged, asking to retry.
Status enviaUnaCopia(const QString &cadena, const TrabajoTexto &t, bool noImpresion)
{
    auto ruta = t.escribe();
    if (!ruta.ok())
        return Status::failureOf(ruta);
    // The send deletes the print file at once: the editor reads a copy.
    if (terminal::Param.lTest == QLatin1String("1")) {
        const QString copia = bill::CopiaPreticketParaProgramas(t.bytes());
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }
    const QString dispositivo = DispositivoImpresora(cadena);
    if (dispositivo.isEmpty() || noImpresion)
        return {};
    // Taken once, before the first attempt, so a retry sends the file in the same way; a length of
    // zero or less means whole.
    const bool paginado = Perfil.nImpLineas > 0;
    const bool enviado = printing::ReintentaImpresion(
        [&] {
            return paginado
                ? EnviaFicheroPaginado(dispositivo, *ruta, 1)
                : EnviaFicheroImpresora(dispositivo, QStringLiteral("Orbanza"), *ruta, 1);
        },
        QStringLiteral("Error de impresión"));
    // Given up: the file a refused send keeps for its retry is of no further use.
    if (!enviado)
        QFile::remove(*ruta);
    // Giving up a send is not an error for the caller, so a run of vouchers goes on with the next
    // one; a file that cannot be written does end it.
    return {};
}

// The order must follow the columns Moneda1 to Moneda15, as one index serves both. Each label is
// padded to 17 characters so that the counts start in the same column.
const char *const kMonedas[15] = { " Moneda 1 cent : ", " Moneda 2 cent : ", " Moneda 5 cent : ",
    " Moneda 10 cent: ", " Moneda 20 cent: ", " Moneda 50 cent: ", " Moneda 1 €    : ",
    " Moneda 2 €    : ", " Billete 5 €   : ", " Billete 10 €  : ", " Billete 20 €  : ",
    " Billete 50 €  : ", " Billete 100 € : ", " Billete 200 € : ", " Billete 500 € : " };

// The count's lines; none without a row.
Result<TrabajoTexto> ticketCuadre(const QDate &fecha, int dpto)
{
    // Builds "Moneda1, Moneda2, ... Moneda15, "; the last comma joins on to Total in the query,
    // which puts the counts at fields 0 to 14 and Total at 15.
    QString columnas;
    for (int i = 1; i <= 15; ++i)
        columnas += QStringLiteral("Moneda%1, ").arg(i);
    const auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT %1Total FROM CUADRE_DIA WHERE Fecha = ? AND FK_DPTO = ?")
            .arg(columnas),
        { fecha, dpto });
    if (!fila.ok())
        return Result<TrabajoTexto>::failureOf(fila);
    // Reads the code page of the last load, so cargaPerfil must have run on this thread for this
    // printer.
    TrabajoTexto t(CodigoPaginaCargada());
    if (!fila->has_value())
        return t;
    const QSqlRecord &r = fila->value();
    // Adds one more blank at the left of what it is given: raya33, with a blank of its own, prints
    // as two blanks and 33 underscores.
    const auto linea = [&](const QString &texto) { t.linea(t.texto(u' ' + texto)); };
    // Read once, so that date and time belong to the same instant even around midnight.
    const QDateTime ahora = Clock::now();
    const QString raya33 = u' ' + QString(33, u'_');
    const QString raya32 = u' ' + QString(32, u'_');
    linea(QStringLiteral(" Fecha: ") + ahora.date().toString(kFecha) + QStringLiteral(" Hora: ")
        + ahora.time().toString(kHora));
    linea(raya33);
    linea(QStringLiteral("       * Ticket Cuadre Día *      "));
    linea(raya33);
    for (int i = 0; i < 15; ++i) {
        // A NULL count prints its label alone, while a count of zero prints "0", since the mask
        // asks for at least one digit.
        const QVariant v = r.value(i);
        linea(QString::fromUtf8(kMonedas[i])
            + (v.isNull() ? QString() : FormatoMascara(v.toDouble(), QStringLiteral("#0"))));
    }
    linea(raya32);
    const QVariant total = r.value(15);
    QString importe;
    if (!total.isNull()) {
        // A total that cannot be read as an amount fails the whole ticket, so no count goes out
        // with a blank total in its place.
        const auto t = Importe::fromVariant(total);
        if (!t.ok())
            return Result<TrabajoTexto>::failureOf(t);
        importe = FormatoMascara(*t, QStringLiteral("0.00"));
    }
    linea(QStringLiteral(" TOTAL €       : ") + importe);
    linea(raya32);
    // The day counted, which may differ from the printing date at the top.
    linea(QStringLiteral(" Fecha Hotel: ") + fecha.toString(kFecha));
    return t;
}

Result<TrabajoTexto> ticketServicio(int dpto, const ServicioSpa &s, const DestinoTicket &d)
{
    // Every lookup that can fail is made before the first line is written, so a failure never
    // leaves a half-built voucher.
    const auto hotel = data::NombreHotel();
    if (!hotel.ok())
        return Result<TrabajoTexto>::failureOf(hotel);
    const auto nombreDpto = data::DescripcionDepartamento(dpto);
    if (!nombreDpto.ok())
        return Result<TrabajoTexto>::failureOf(nombreDpto);
    const auto grande = TrabajoTexto::size(33);
    if (!grande.ok())
        return Result<TrabajoTexto>::failureOf(grande);
    const auto normal = TrabajoTexto::size(1);
    if (!normal.ok())
        return Result<TrabajoTexto>::failureOf(normal);

    TrabajoTexto t(CodigoPaginaCargada());
    const auto linea = [&](const QString &texto) { t.linea(t.texto(texto)); };
    const QString raya = QStringLiteral("  ") + QString(38, u'_');
    linea(QStringLiteral(" Ticket : ") + QString::number(s.ticket));
    linea(u' ' + *hotel);
    linea(QStringLiteral(" Departamento : ") + *nombreDpto);
    linea(QStringLiteral(" "));
    linea(QStringLiteral(" Pers: ") + d.comensales + QStringLiteral("     Hora: ")
        + Clock::time().toString(kHora));
    linea(raya);
    // fit works on bytes, hence the trip to Latin-1 and back, which leaves digits and a minus sign
    // unchanged.
    const QByteArray unidades = TrabajoTexto::fit(
        FormatoMascara(s.unidades, QStringLiteral("#0")).toLatin1(), QStringLiteral("D"), 3);
    // The description is cut or padded to exactly 32 characters, after the units field and one
    // blank.
    t.linea(
        t.oem(QString::fromLatin1(unidades) + u' ' + s.descripcion.leftJustified(32, u' ', true)));
    linea(QStringLiteral(" "));
    linea(QStringLiteral(" "));
    // The size code opens here and *normal closes it after the hour line, so both lines print in
    // mode 33; without the closing code the rest of the voucher would stay in that mode.
    t.linea(QByteArray("   ") + *grande
        + t.texto(QStringLiteral("DIA  SERVEI : ") + s.fecha.toString(kFecha)));
    QString hora;
    // The hour goes without a leading zero and the minutes with two digits, so five past nine
    // prints as "9:05". A Null or unreadable hour leaves the text empty.
    if (const QTime h = s.hora.toTime(); !s.hora.isNull() && h.isValid())
        hora = QString::number(h.hour()) + u':'
            + FormatoMascara(double(h.minute()), QStringLiteral("00"));
    t.linea(QByteArray("   ") + t.texto(QStringLiteral("HORA  SERVEI : ") + hora) + *normal);
    for (int i = 0; i < 4; ++i)
        linea(QStringLiteral(" "));
    linea(raya);
    // The cut goes last, after the closing rule. Its characters already stand for single bytes, so
    // it is encoded as CP1252 and not in the printer's code page.
    t.linea(TrabajoTexto::ansi(Perfil.cImpCorte));
    return t;
}

} // namespace

Result<QString> ImpresoraTicketPequeno(const DestinoTicket &d, int selectorFinal)
{
    // The charge's toggle is enough alone, whatever lSertolu says. The rules before the last one
    // ignore selectorFinal.
    if ((terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1)
        || d.segundaImpresoraCobro)
        return DevuelveImpresoraDpto(d.dptoVentas, 1);
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    if (terminal::activo(terminal::Param.lImpresoraPred))
        return RawPrinter::shared().defaultPrinter();
    return DevuelveImpresoraDpto(d.dptoVentas, selectorFinal);
}

Status ImprimeCuadreDia(const QDate &fecha, int dpto, const DestinoTicket &d)
{
    // All the steps run inside one lambda so that a failure in any of them reaches the single
    // notice below. The printer is chosen from d, while dpto picks the profile and the row
    // counted.
    const auto enviado = [&]() -> Status {
        const auto cadena = ImpresoraTicketPequeno(d, 0);
        if (!cadena.ok())
            return Status::failureOf(cadena);
        if (const Status st = cargaPerfil(dpto, *cadena); !st.ok())
            return st;
        const auto t = ticketCuadre(fecha, dpto);
        if (!t.ok())
            return Status::failureOf(t);
        return enviaUnaCopia(*cadena, *t, d.noImpresion);
    }();
    if (!enviado.ok())
        common::MuestraAviso(
            QStringLiteral("No se ha podido imprimir el cuadre del día: ") + enviado.error(),
            QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
    return enviado;
}

Status ImprimeServicioSpa(int dpto, const ServicioSpa &s, const DestinoTicket &d)
{
    // Selector 13 needs both the terminal's setting and the sales screen's toggle, and it only
    // counts if ImpresoraTicketPequeno reaches its last rule.
    const int selector = terminal::Param.lDpto2Impresoras != 0 && d.segundaImpresoraVentas ? 13 : 0;
    const auto cadena = ImpresoraTicketPequeno(d, selector);
    if (!cadena.ok())
        return Status::failureOf(cadena);
    if (const Status st = cargaPerfil(dpto, *cadena); !st.ok())
        return st;
    const auto t = ticketServicio(dpto, s, d);
    if (!t.ok())
        return Status::failureOf(t);
    return enviaUnaCopia(*cadena, *t, d.noImpresion);
}

Status ImprimeServiciosSpa(int dpto, const QString &mesa, const DestinoTicket &d)
{
    const auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT N_Tiquet, \"Desc\", Categoria, Codigo, Unidades, NoImprimir, "
                       "FechaServicio, HoraServicio FROM TiraAbierta WHERE Departamento = ? AND "
                       "Mesa = ? AND lImpreso = 0 ORDER BY Secuencia"),
        { dpto, mesa });
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->isEmpty())
        return {};
    // Taken from the first row read, even when that row is skipped below and prints no voucher.
    const int ticket = filas->value(0, QStringLiteral("N_Tiquet")).toInt();
    for (const QSqlRecord &r : *filas) {
        const QVariant noImprimir = r.value(QStringLiteral("NoImprimir"));
        const QVariant fecha = r.value(QStringLiteral("FechaServicio"));
        // Printing needs a date and an explicit 0 in NoImprimir: a NULL there skips the line just
        // as a set mark does.
        if (fecha.isNull() || noImprimir.isNull() || noImprimir.toInt() != 0)
            continue;
        ServicioSpa s;
        const QVariant desc = r.value(QStringLiteral("Desc"));
        // Only a NULL text falls back to the product's own description; an empty one is printed as
        // it is.
        if (desc.isNull()) {
            const auto propia
                = data::DescripcionProducto(r.value(QStringLiteral("Categoria")).toInt(),
                    r.value(QStringLiteral("Codigo")).toInt());
            if (!propia.ok())
                return Status::failureOf(propia);
            s.descripcion = *propia;
        } else {
            s.descripcion = desc.toString();
        }
        s.unidades = r.value(QStringLiteral("Unidades")).toDouble();
        s.ticket = ticket;
        s.fecha = fecha.toDate();
        // Kept as a variant so that a Null hour reaches the ticket as Null.
        s.hora = r.value(QStringLiteral("HoraServicio"));
        // Stopping here does not take back the vouchers already sent for earlier lines.
        if (const Status st = ImprimeServicioSpa(dpto, s, d); !st.ok())
            return st;
    }
    return {};
}

} // namespace kuz::printing
