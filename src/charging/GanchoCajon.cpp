/*
 * Puts a cash machine between the payment breakdown and the close of a table. The hook takes the
 * cash part of the breakdown, has a machine collect it and turns the way that sale ended into go
 * on, cancelled, refused or failure. It builds a machine for each call that has cash and keeps
 * none between closes. The other functions word the log rows and the notice from the same
 * FinCajon, so the log and the person are told of one outcome.
 */
#include "charging/GanchoCajon.h"

#include "charging/CajonEnVuelo.h"
#include "data/tira/Operaciones.h"

namespace kuz::charging {

using platform::Savepoint;
using platform::Status;

QString DineroCajon(const QString &cajon, const PeticionCajon &p, const FinCajon &fin)
{
    // With no ticket number the delivery note's stands in: ticket 0 and albaran 7 read "tique 7".
    // The four values go into one arg call, so a "%2" inside the machine's name is not replaced.
    return QStringLiteral("%1: cobrado %2, devuelto %3, tique %4")
        .arg(cajon, fin.pagado.toString(), fin.cambio.toString(),
            QString::number(p.ticket != 0 ? p.ticket : p.albaran));
}

void AnotaPagoIncompleto(
    platform::Db &db, const CajonCobro &cajon, const PeticionCajon &p, const FinCajon &fin)
{
    Savepoint sp(db, QStringLiteral("cajon_pago_incompleto"));
    const Status st = data::registraErrorOperacion(db, cajon.nombre(),
        DineroCajon(cajon.nombre(), p, fin) + QStringLiteral(", IMPORTE PAGADO INCOMPLETO"),
        p.ticket, p.albaran);
    // A failed row is undone back to the savepoint only; what the caller wrote earlier in the
    // transaction stays, and the caller is not told.
    if (st.ok())
        (void)sp.release();
    else
        sp.rollback();
}

data::AvisoCobro AvisoSinCobro(const CajonCobro &cajon, const FinCajon &fin, const QString &que)
{
    if (!fin.aviso.mensaje.isEmpty())
        return fin.aviso;
    return { QStringLiteral("El cajón %1 no ha hecho el cobro: %2.").arg(cajon.nombre(), que),
        QStringLiteral("Cajón ") + cajon.nombre() };
}

data::Gancho GanchoCajon(
    std::function<std::unique_ptr<CajonCobro>()> fabrica, std::function<void(CajonCobro *)> enCurso)
{
    // Copies are captured because the hook runs after GanchoCajon has returned.
    return [fabrica, enCurso](data::CierreEnCurso &c) -> data::RespuestaGancho {
        const int dpto = c.ctx.departamento;
        const auto efectivo = EfectivoDesglose(c.desglose, dpto);
        if (!efectivo.ok())
            return data::falloGancho(efectivo);
        // Two layers: a failed reading has ended the close above, while a good reading without
        // cash lets it go on with no machine built.
        if (!efectivo->has_value())
            return data::RespuestaGancho::sigue();
        PeticionCajon p;
        p.efectivo = **efectivo;
        p.ticket = c.estado.nTiquetActual;
        p.albaran = c.estado.nAlbaranActual;
        p.departamento = dpto;
        p.camarero = c.ctx.camarero;
        p.mesa = c.ctx.mesa;

        std::unique_ptr<CajonCobro> cajon = fabrica();
        // Noted before the machine is asked, so that a kill before the commit leaves a record.
        const FinCajon fin = PideAlCajon(
            c.db, *cajon, p,
            [&] {
                // The pointer lent here is good only until the nullptr that follows the wait; the
                // hook owns the machine.
                if (enCurso)
                    enCurso(cajon.get());
                const FinCajon f = EsperaCajon(*cajon, p, LimiteEsperaCajon());
                if (enCurso)
                    enCurso(nullptr);
                return f;
            },
            c.notasCajon, true);

        if (fin.tipo == FinCajon::Pagado) {
            // Closed on an incomplete payment: the difference is reconciled from the log.
            if (fin.dineroMovido)
                AnotaPagoIncompleto(c.db, *cajon, p, fin);
            return data::RespuestaGancho::sigue();
        }
        if (fin.dineroMovido)
            // The roll-back does not give the money back: the owner's log row says how much.
            return data::falloGancho(DineroCajon(cajon->nombre(), p, fin)
                    + QStringLiteral(", no cerrado. ") + fin.aviso.mensaje,
                cajon->nombre());
        // No return here: the row is queued and the close still ends below as cancelled or
        // refused.
        if (fin.dudoso)
            // Written once the close has rolled back: the reconciliation starts from it.
            c.fallosApunte.push_back({ cajon->nombre(),
                QStringLiteral("%1: cobro sin confirmar, pedido %2, tique %3, no cerrado. %4")
                    .arg(cajon->nombre(), p.efectivo.toString(),
                        QString::number(p.ticket != 0 ? p.ticket : p.albaran),
                        fin.aviso.mensaje) });
        data::RespuestaGancho r;
        r.tipo = fin.tipo == FinCajon::Cancelado ? data::RespuestaGancho::Cancelado
                                                 : data::RespuestaGancho::Rehusado;
        r.aviso = AvisoSinCobro(*cajon, fin, QStringLiteral("el tique no se ha cerrado"));
        return r;
    };
}

} // namespace kuz::charging
