#include "printing/ticket/PiezasTicket.h"

#include "printing/PerfilImpresora.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using namespace texto;

Result<QList<SlotTiquet>> SlotsTiquet(const QSqlRecord &f)
{
    QList<SlotTiquet> pagos;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        auto imp = Importe::fromVariant(f.value(QStringLiteral("Imp") + n), Importe());
        if (!imp.ok())
            return Result<QList<SlotTiquet>>::failureOf(imp);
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

QByteArray AutorizacionSlot(const TrabajoTexto &j, const SlotTiquet &s, const QString &separador)
{
    const QString &n = s.nombre;
    return j.oem(
        QStringLiteral("Aut ") + s.habitacion + n.mid(0, 1) + n.mid(2, 2) + separador + n.mid(4));
}

void EscribeFirmaHuesped(TrabajoTexto &j, const QByteArray &s1, bool conHuesped)
{
    if (!activo(Param.lFirma))
        return;
    j.linea(s1);
    if (conHuesped) {
        j.linea(blancos(6) + char(0xDA) + raya(25) + char(0xBF));
        j.linea().linea().linea().linea();
        j.linea(blancos(6) + char(0xC0) + raya(25) + char(0xD9));
    }
    j.linea();
}

void EscribeFinPapel(TrabajoTexto &j, bool sinCorte)
{
    if (Perfil.nImpLineas != 0)
        return;
    j.linea().linea().linea().linea();
    if (!sinCorte)
        j.linea(C(Perfil.cImpCorte));
}

} // namespace kuz::printing::ticket
