#include "charging/PreFactura.h"

#include "data/tira/Numeracion.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using namespace platform;
using printing::bill::EleccionCuenta;
using printing::bill::MaquetaCuenta;

namespace {

// Holds the table's lines until the owner's transaction ends: SQLite's write transaction holds
// the whole database already.
Status bloqueaLineas(Db &db, int dpto, const QString &mesa)
{
    if (db.engine() != Engine::PostgreSQL)
        return {};
    const auto r = db.query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = ? "
                                           "AND Mesa = ? FOR UPDATE"),
        { dpto, mesa });
    return r.ok() ? Status() : Status::failureOf(r);
}

Result<int> numeroNuevo(Db &db, int dpto, int tipo)
{
    switch (tipo) {
    case 2:
        return data::SiguienteAlbaran(db, dpto, true);
    case 3:
        return data::SiguienteInvitacion(db, dpto, true);
    default:
        return data::SiguienteTiquet(db, dpto, true, QString());
    }
}

int &propio(NumerosMesa &n, int tipo)
{
    return tipo == 2 ? n.albaran : tipo == 3 ? n.invitacion : n.nTiquet;
}

} // namespace

bool NumeraTipo(int tipo)
{
    return tipo >= 0 && tipo <= 3;
}

Result<std::optional<NumerosMesa>> NumeraPreFactura(
    Db &db, int dpto, const QString &mesa, int tipo, int codFormaPago, const NumerosMesa &propios)
{
    using R = Result<std::optional<NumerosMesa>>;
    if (!NumeraTipo(tipo))
        return std::optional<NumerosMesa>();
    Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    if (const Status st = bloqueaLineas(db, dpto, mesa); !st.ok())
        return R::failureOf(st);
    auto n = data::ReclamaNumeroPendiente(db, tipo, dpto);
    if (!n.ok())
        return R::failureOf(n);
    NumerosMesa actual = propios;
    int numero = *n;
    if (numero == 0)
        numero = propio(actual, tipo);
    if (numero == 0) {
        auto nuevo = numeroNuevo(db, dpto, tipo);
        if (!nuevo.ok())
            return R::failureOf(nuevo);
        numero = *nuevo;
    }
    NumerosMesa escritos;
    propio(escritos, tipo) = numero;
    const auto r = db.exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = ?, Albaran = ?, "
                                          "TicketInvitacion = ?, Edo = 'Pendiente', Fp0 = ? "
                                          "WHERE Departamento = ? AND Mesa = ?"),
        { escritos.nTiquet, escritos.albaran, escritos.invitacion, codFormaPago, dpto, mesa });
    if (!r.ok())
        return R::failureOf(r);
    if (const Status st = t.commit(); !st.ok())
        return R::failureOf(st);
    return std::optional<NumerosMesa>(escritos);
}

Status AnulaPreFactura(Db &db, int dpto, const QString &mesa, const NumerosMesa &numeros)
{
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    if (const Status st = bloqueaLineas(db, dpto, mesa); !st.ok())
        return st;
    if (const Status st
        = data::LiberaNumeros(db, dpto, numeros.nTiquet, numeros.albaran, numeros.invitacion);
        !st.ok())
        return st;
    const auto r = db.exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 0, Albaran = 0, "
                                          "TicketInvitacion = 0, Edo = 'Abierta' "
                                          "WHERE Departamento = ? AND Mesa = ?"),
        { dpto, mesa });
    if (!r.ok())
        return Status::failureOf(r);
    return t.commit();
}

EleccionCuenta EligeMaquetaPreFactura(const QString &lLaser, bool desglosado, bool paginado)
{
    const bool rollo = !paginado;
    const bool laser = lLaser != QLatin1String("0");
    if (activo(Param.lQuensa))
        return { MaquetaCuenta::PreticketAntiguo, rollo };
    if (activo(Param.lTicketComp))
        return { MaquetaCuenta::PreTicket, rollo };
    if (Param.lImprimeSolopago == QLatin1String("1"))
        return activo(Param.lImpresoraMicros)
            ? EleccionCuenta { MaquetaCuenta::SoloPagoMicros, false }
            : EleccionCuenta { MaquetaCuenta::SoloPago, rollo };
    if (laser && paginado && activo(Param.lImpresionCundro))
        return { MaquetaCuenta::LaserCundro, false };
    // The page pre-invoice is an alternative here that no setting selects yet.
    if (laser)
        return { MaquetaCuenta::Laser, rollo };
    if (paginado)
        return { MaquetaCuenta::Estandar, false };
    if (desglosado)
        return { MaquetaCuenta::ComidaBebida, true };
    if (activo(Param.lFormatoImpHestrava))
        return { MaquetaCuenta::Servicio, true };
    return { MaquetaCuenta::Estandar, true };
}

} // namespace kuz::charging
