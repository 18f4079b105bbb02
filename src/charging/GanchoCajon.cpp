#include "charging/GanchoCajon.h"

#include "data/tira/Operaciones.h"

namespace kuz::charging {

using platform::Savepoint;
using platform::Status;

data::Gancho GanchoCajon(
    std::function<std::unique_ptr<CajonCobro>()> fabrica, std::function<void(CajonCobro *)> enCurso)
{
    return [fabrica, enCurso](data::CierreEnCurso &c) -> data::RespuestaGancho {
        const int dpto = c.ctx.departamento;
        const auto efectivo = EfectivoDesglose(c.desglose, dpto);
        if (!efectivo.ok())
            return data::falloGancho(efectivo);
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
        if (enCurso)
            enCurso(cajon.get());
        const FinCajon fin = EsperaCajon(*cajon, p, LimiteEsperaCajon());
        if (enCurso)
            enCurso(nullptr);

        const QString dinero
            = QStringLiteral("%1: cobrado %2, devuelto %3, tique %4")
                  .arg(cajon->nombre(), fin.pagado.toString(), fin.cambio.toString(),
                      QString::number(p.ticket != 0 ? p.ticket : p.albaran));
        if (fin.tipo == FinCajon::Pagado) {
            if (fin.dineroMovido) {
                // Closed on an incomplete payment: the difference is reconciled from the log.
                Savepoint sp(c.db, QStringLiteral("cajon_pago_incompleto"));
                const Status st = data::registraErrorOperacion(c.db, cajon->nombre(),
                    dinero + QStringLiteral(", IMPORTE PAGADO INCOMPLETO"), p.ticket, p.albaran);
                if (st.ok())
                    (void)sp.release();
                else
                    sp.rollback();
            }
            return data::RespuestaGancho::sigue();
        }
        if (fin.dineroMovido)
            // The roll-back does not give the money back: the owner's log row says how much.
            return data::falloGancho(
                dinero + QStringLiteral(", no cerrado. ") + fin.aviso.mensaje, cajon->nombre());
        data::RespuestaGancho r;
        r.tipo = fin.tipo == FinCajon::Cancelado ? data::RespuestaGancho::Cancelado
                                                 : data::RespuestaGancho::Rehusado;
        r.aviso = fin.aviso;
        if (r.aviso.mensaje.isEmpty())
            r.aviso = { QStringLiteral("El cajón %1 no ha hecho el cobro: el tique no se ha "
                                       "cerrado.")
                            .arg(cajon->nombre()),
                QStringLiteral("Cajón ") + cajon->nombre() };
        return r;
    };
}

} // namespace kuz::charging
