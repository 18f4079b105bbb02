/*
 * Writes the pieces that text ticket layouts share onto a TrabajoTexto job, and reads the payment
 * slots, names and dates they need from the document's rows. A layout opens with
 * EscribeAperturaTicket, which must come first because it sends the printer's initialisation, and
 * ends with EscribeFinPapel, whose cut must follow all other output. In between, SlotsTiquet turns
 * the first row into a list whose entries feed the authorisation text. The printer profile and the
 * terminal's parameters are shared globals read at each call, so the same document prints
 * differently once they change.
 */
#include "printing/ticket/PiezasTicket.h"

#include "common/Secuencias.h"
#include "data/lookups/Productos.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QTime>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using namespace texto;

platform::Status EscribeAperturaTicket(
    TrabajoTexto &j, int departamento, bool conLogo, bool datosCliente, int idCliente)
{
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(C(Perfil.cImpInicializar));
    if (conLogo && terminal::activo(terminal::Param.lImprimeLogo)) {
        QString codigos = Perfil.cImpLogo;
        auto logo = common::DecodificaSecuencia(codigos);
        if (!logo.ok())
            return platform::Status::failureOf(logo);
        j.linea(*logo);
    }
    PeticionCabecera cabecera;
    cabecera.departamento = departamento;
    cabecera.lImprimeNif = true;
    cabecera.lRollo = Perfil.nImpLineas == 0;
    cabecera.lDatosCliente = datosCliente;
    // Without an id the customer is the one the customer dialogs left for the ticket.
    cabecera.cliente = clienteTicket;
    cabecera.cliente.idCliente = idCliente;
    return EscribeCabecera(j, cabecera);
}

QString EtiquetaModo(const QString &cModo, bool albaran, const QString &tiquet)
{
    QString que;
    if (cModo == u"A")
        que = QStringLiteral("Anula ");
    else if (cModo == u"M")
        que = QStringLiteral("Refr. ");
    else
        return {};
    return que + (albaran ? QStringLiteral("Albaran") : tiquet) + QStringLiteral(": ");
}

Result<QString> DescripcionLinea(const QSqlRecord &r, NombresProducto *vistos)
{
    // Only a Null falls through to the product: a stored description that is empty is returned as
    // it is.
    if (const QVariant d = r.value(QStringLiteral("Desc")); !d.isNull())
        return d.toString();
    const QPair<int, int> clave(
        r.value(QStringLiteral("Categoria")).toInt(), r.value(QStringLiteral("Codigo")).toInt());
    if (vistos)
        if (const auto it = vistos->constFind(clave); it != vistos->constEnd())
            return *it;
    auto nombre = data::DescripcionProducto(clave.first, clave.second);
    // Only a name that was found is kept, so a failed lookup is tried again for the next row with
    // the same key.
    if (nombre.ok() && vistos)
        vistos->insert(clave, *nombre);
    return nombre;
}

QString FechaColumna(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDate d = v.toDate();
    // Text may carry a time after the date, so only its first ten characters, the ISO date, are
    // parsed.
    if (!d.isValid())
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString HoraColumna(const QVariant &v)
{
    if (v.isNull())
        return {};
    QTime h = v.toTime();
    if (!h.isValid()) {
        const QString t = v.toString();
        // Text longer than a bare hh:mm:ss is taken as a date and time: ten characters of date and
        // one separator are skipped, so the time starts at index 11.
        h = QTime::fromString(t.size() > 8 ? t.mid(11, 8) : t.left(8), Qt::ISODate);
    }
    return h.isValid() ? h.toString(QStringLiteral("hh:mm")) : QString();
}

bool UnidadesEnteras(double unidades)
{
    return !QString::number(unidades, 'g', 15).contains(u'.');
}

Result<QList<SlotTiquet>> SlotsTiquet(const QSqlRecord &f)
{
    QList<SlotTiquet> pagos;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        auto imp = Importe::fromVariant(f.value(QStringLiteral("Imp") + n), Importe());
        if (!imp.ok())
            return Result<QList<SlotTiquet>>::failureOf(imp);
        // The first zero ends the list even if a later slot holds money: amounts 20, 0, 5 give one
        // payment. No gap can arise, so indice is also the entry's position in the list.
        if (imp->isZero())
            break;
        auto iva = Importe::fromVariant(f.value(QStringLiteral("Imp%1Iva").arg(n)), Importe());
        if (!iva.ok())
            return Result<QList<SlotTiquet>>::failureOf(iva);
        SlotTiquet s;
        s.indice = i;
        s.importe = *imp;
        s.conIva = *iva;
        s.formaPago = f.value(QStringLiteral("Fp") + n).toInt();
        s.habitacion = S(f.value(QStringLiteral("Hab") + n));
        s.nombre = S(f.value(QStringLiteral("Nom") + n));
        pagos.append(s);
    }
    return pagos;
}

QString TextoAutorizacionSlot(const SlotTiquet &s, const QString &separador)
{
    const QString &n = s.nombre;
    // The character at index 1 of the name is skipped: code 7 and name ABCDEfgh give Aut 7ACD
    // Efgh.
    return QStringLiteral("Aut ") + s.habitacion + n.mid(0, 1) + n.mid(2, 2) + separador + n.mid(4);
}

QByteArray AutorizacionSlot(const TrabajoTexto &j, const SlotTiquet &s, const QString &separador)
{
    return j.oem(TextoAutorizacionSlot(s, separador));
}

void EscribeConversion(TrabajoTexto &j, Importe pagado, const QString &moneda, bool conPesetas)
{
    if (terminal::nCambioEuro <= 0)
        return;
    // Divides for pesetas and multiplies for euros, since the rate is pesetas per euro: at
    // 166.386, 1000 pesetas show as 6.01.
    if (moneda == u"PTA")
        j.linea(blancos(20) + "Euros     : " + R(Fmt(pagado.divide(terminal::nCambioEuro, 2)), 20));
    else if (moneda == u"EUR" && conPesetas)
        j.linea(blancos(20)
            + "Ptas      : " + R(Fmt(pagado.multiplica(terminal::nCambioEuro, 0), "#,0"), 20));
}

void EscribeSinPago(TrabajoTexto &j, Importe a, double v, const MonedaSinPago &m)
{
    const QString &impuesto = terminal::Param.cImpuesto;
    const QByteArray b11 = blancos(11);
    const QByteArray negrilla = C(Perfil.cImpNegrillaON);
    // Above 1 the figure already contains the amount's own 1, so 1.10 prints as 10%; otherwise
    // 0.10 is the bare rate.
    if (v > 1) {
        j.linea(b11 + negrilla + m.conIva + L(impuesto, 8) + " Incl.: " + R(Fmt(a, m.mascara), 21));
        j.linea(b11 + L(impuesto, 5) + " (" + R(Fmt((v - 1) * 100, "0.00"), 5) + "%)");
        return;
    }
    j.linea(b11 + "Sub   Total       : " + R(Fmt(a, m.mascara), 21));
    // Tax and total are each worked out from the amount, not one from the other: 20.00 at 0.10
    // gives 2.00 and 22.00.
    j.linea(b11 + L(impuesto, 5) + " (" + R(Fmt(v * 100, "0.00"), 5)
        + "%)     :" + R(Fmt(bill::PorFactor(a, v, m.decimales), m.mascara), 21));
    j.linea();
    j.linea(b11 + negrilla + m.sinIva + L(impuesto, 9)
        + " Incl. :" + R(Fmt(bill::PorFactor(a, v + 1, m.decimales), m.mascara), 21));
}

void EscribeFirmaHuesped(TrabajoTexto &j, const QByteArray &s1, bool conHuesped, int blancas)
{
    if (!terminal::activo(terminal::Param.lFirma))
        return;
    j.linea(s1);
    if (conHuesped) {
        // The corners are appended as raw printer bytes, as kRaya is, so they must not pass
        // through the text conversion.
        j.linea(blancos(6) + char(0xDA) + raya(25) + char(0xBF));
        for (int i = 0; i < blancas; ++i)
            j.linea();
        j.linea(blancos(6) + char(0xC0) + raya(25) + char(0xD9));
    }
    j.linea();
}

void EscribeFinPapel(TrabajoTexto &j, bool sinCorte, int blancas)
{
    if (Perfil.nImpLineas != 0)
        return;
    for (int i = 0; i < blancas; ++i)
        j.linea();
    if (!sinCorte)
        j.linea(C(Perfil.cImpCorte));
}

} // namespace kuz::printing::ticket
