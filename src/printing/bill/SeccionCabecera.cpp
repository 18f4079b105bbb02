/*
 * Writes the top of a bill into p.trabajo: the printer's start codes, the header block, the
 * document line, the table line and, for a room, the guest's line. EscribeCabeceraPreticket runs
 * them in that order and stops at the first failure, with the lines already written left in place.
 * On the way it updates p with the customer the header block settles and the guest found for the
 * room. The terminal's switches choose the form of each line. EscribeInicioRecibo and
 * LeeHuespedPreticket can also be called alone.
 */
#include "printing/bill/SeccionCabecera.h"

#include "common/Secuencias.h"
#include "common/Traduce.h"
#include "data/lookups/Personal.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ComunPreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::printing::bill {

namespace {

// A value right-aligned in `ancho` columns: trimmed, cut to its first characters when longer.
QByteArray R(const QString &valor, int ancho)
{
    // The text is converted before it is fitted, so the width is measured on what will be printed.
    return TrabajoTexto::fit(
        TrabajoTexto::textoCargado(valor.trimmed()), QStringLiteral("D"), ancho);
}

QByteArray R(int valor, int ancho)
{
    return R(QString::number(valor), ancho);
}

// The staging and albaran flags choose the line, and lImpH5000 matters only when both are off. The
// waiter shows as a name in 8 columns or as a code in 3 or 4.
Status lineaDocumento(Preticket &p)
{
    const bool conNombre = terminal::activo(terminal::Param.lImprimeNomCamareroTicket);
    // The name is printed by the invoice, delivery-note and plain ticket lines.
    const bool ticketH5000
        = !p.staging && !p.albaran && terminal::activo(terminal::Param.lImpH5000);
    QString nombre;
    // The name is looked up only for a form that can print it, so the other forms cannot fail on
    // this lookup.
    if (conNombre && !(p.staging && p.albaran) && !ticketH5000) {
        auto n = data::NombreCamarero(p.nCodCamarero, p.nDpto);
        if (!n.ok())
            return Status::failureOf(n);
        nombre = *n;
    }
    QByteArray l;
    if (p.staging && p.albaran) {
        l = "Albaran   : " + R(p.nAlbaran, 9);
    } else if (p.staging) {
        l = traducido("Factura   : ") + R(p.nNumeroTiquet, 9) + "    " + traducido("Camarero: ")
            + (conNombre ? R(nombre, 8) : R(p.nCodCamarero, 4)) + traducido("  Pax: ")
            + R(p.comensales, 4);
    } else if (p.albaran) {
        l = traducido("Albaran: ") + R(p.nAlbaran, 9) + "    Pax  : " + R(p.comensales, 4);
        if (conNombre)
            l += "   " + traducido("Camarero: ") + R(nombre, 8);
    } else if (ticketH5000) {
        l = blancos(5) + traducido("Tiquet    : ") + R(p.nNumeroTiquet, 9);
    } else {
        l = traducido("Tiquet    : ") + R(p.nNumeroTiquet, 9) + "  Camarero: "
            + (conNombre ? R(nombre, 8) : R(p.nCodCamarero, 3)) + "  Pax: " + R(p.comensales, 4);
    }
    p.trabajo.linea(l);
    return {};
}

Status lineaMesa(Preticket &p)
{
    // One reading of the clock serves date and time, so a bill printed at midnight cannot pair the
    // old date with the new hour.
    const QDateTime ahora = platform::Clock::now();
    const QByteArray fecha
        = TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
    if (terminal::activo(terminal::Param.lImpH5000)) {
        p.trabajo.linea(
            blancos(5) + traducido("Mesa      : ") + R(p.cCodMesa, 4) + "         " + fecha);
        p.trabajo.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4)
            + "       Pax  : " + R(p.comensales, 4));
    } else if (terminal::activo(terminal::Param.lAmpliaMesa)) {
        auto t = tamanos();
        if (!t.ok())
            return Status::failureOf(t);
        // The large size covers the table code alone: the normal code goes in before the date.
        p.trabajo.linea(traducido("Mesa      : ") + t->grande + R(p.cCodMesa, 4) + "         "
            + t->normal + fecha + t->normal);
    } else {
        p.trabajo.linea(traducido("Mesa      : ") + R(p.cCodMesa, 4) + "         " + fecha);
    }
    return {};
}

} // namespace

QString LeeHuespedPreticket(Preticket &p)
{
    // The rows are tested first because primera() needs one; a null room and an empty one both end
    // as no room.
    const QVariant habitacion
        = p.lineas.filas.empty() ? QVariant() : p.primera().value(QStringLiteral("Habitacion"));
    const QString hab = habitacion.isNull() ? QString() : habitacion.toString();
    if (hab.isEmpty())
        return hab;
    // With the SQL link the name comes from the row already read and the language stays as it was.
    // A null Nom0 leaves the name untouched too.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        const QVariant nom0 = p.primera().value(QStringLiteral("Nom0"));
        if (!nom0.isNull())
            p.cNombreHuesped = nom0.toString();
    } else {
        p.cNombreHuesped = hotel::NombreHuespedHabitacion(hab, p.nDpto);
        p.cIdiomaHuesped = hotel::IdiomaHabitacion(hab, p.nDpto);
    }
    return hab;
}

void EscribeHuespedPreticket(Preticket &p)
{
    // The lookup runs even when no line is printed, so p has the guest's data for the later
    // blocks.
    const QString hab = LeeHuespedPreticket(p);
    if (hab.isEmpty() || p.cNombreHuesped.trimmed().isEmpty())
        return;
    const QByteArray sangria
        = terminal::activo(terminal::Param.lImpH5000) ? blancos(5) : QByteArray();
    p.trabajo.linea(sangria
        + p.trabajo.oem(QStringLiteral("Hab: ") + hab + QStringLiteral(" - ") + p.cNombreHuesped));
}

Status EscribeInicioRecibo(TrabajoTexto &j)
{
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(TrabajoTexto::ansi(Perfil.cImpInicializar));
    if (terminal::activo(terminal::Param.lImprimeLogo)) {
        QString logo = Perfil.cImpLogo;
        auto bytes = common::DecodificaSecuencia(logo);
        if (!bytes.ok())
            return Status::failureOf(bytes);
        j.linea(*bytes);
    }
    return {};
}

Status EscribeCabeceraPreticket(Preticket &p)
{
    if (const Status st = EscribeInicioRecibo(p.trabajo); !st.ok())
        return st;

    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    cabecera.lDatosCliente = p.venta.datosCliente;
    cabecera.casillaCliente = p.cobro.datosCliente;
    cabecera.cliente = p.datosCliente;
    // The request carries the sale's customer id in place of the one in p.datosCliente.
    cabecera.cliente.idCliente = p.venta.idClienteTicket;
    const Status escrita = EscribeCabecera(p.trabajo, cabecera);
    if (!escrita.ok())
        return escrita;
    // The two ids are parted again here, and the order matters. With 12 in the sale and 7 in
    // p.datosCliente, the block receives 12, its answer goes back to the sale, and 7 is restored
    // before the whole record is copied over p.datosCliente.
    p.venta.idClienteTicket = cabecera.cliente.idCliente;
    cabecera.cliente.idCliente = p.datosCliente.idCliente;
    p.datosCliente = cabecera.cliente;
    if (terminal::activo(terminal::lLaserActual()))
        p.venta.datosCliente = false; // the page form serves the request once

    const Status documento = lineaDocumento(p);
    if (!documento.ok())
        return documento;
    const Status mesa = lineaMesa(p);
    if (!mesa.ok())
        return mesa;
    EscribeHuespedPreticket(p);
    return {};
}

} // namespace kuz::printing::bill
