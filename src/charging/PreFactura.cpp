#include "charging/PreFactura.h"

#include "data/tira/Numeracion.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::charging {

using namespace platform;
using printing::bill::EleccionCuenta;
using printing::bill::MaquetaCuenta;

namespace {

// Holds the table's lines until the owner's transaction ends (SQLite's write transaction holds
// the whole database already) and reads the numbers they carry: of each kind, the first
// line's that has one. Nothing when the table has no lines.
Result<std::optional<NumerosMesa>> bloqueaLineas(Db &db, int dpto, const QString &mesa)
{
    using R = Result<std::optional<NumerosMesa>>;
    QString sql = QStringLiteral("SELECT N_Tiquet, Albaran, TicketInvitacion FROM TiraAbierta "
                                 "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia, ID");
    if (db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    const auto r = db.query(sql, { dpto, mesa });
    if (!r.ok())
        return R::failureOf(r);
    if (r->isEmpty())
        return std::optional<NumerosMesa>();
    NumerosMesa n;
    for (const QSqlRecord &f : *r) {
        const auto toma = [&f](int &destino, int columna) {
            if (destino == 0)
                destino = f.value(columna).toInt();
        };
        toma(n.nTiquet, 0);
        toma(n.albaran, 1);
        toma(n.invitacion, 2);
    }
    return std::optional<NumerosMesa>(n);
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
    Db &db, int dpto, const QString &mesa, int tipo, int codFormaPago)
{
    using R = Result<std::optional<NumerosMesa>>;
    if (!NumeraTipo(tipo))
        return std::optional<NumerosMesa>();
    Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    const auto propios = bloqueaLineas(db, dpto, mesa);
    if (!propios.ok())
        return R::failureOf(propios);
    // A table whose lines went meanwhile takes no number: it would be on no document.
    if (!*propios)
        return std::optional<NumerosMesa>();
    NumerosMesa actual = **propios;
    // The table's own number of the kind stays its number: replacing it by a released one
    // would leave it on no table and in no released row.
    int numero = propio(actual, tipo);
    if (numero == 0) {
        auto n = data::ReclamaNumeroPendiente(db, tipo, dpto);
        if (!n.ok())
            return R::failureOf(n);
        numero = *n;
    }
    if (numero == 0) {
        auto nuevo = numeroNuevo(db, dpto, tipo);
        if (!nuevo.ok())
            return R::failureOf(nuevo);
        numero = *nuevo;
    }
    // Numbers of the other kinds the table carried are handed back for a later pre-invoice.
    NumerosMesa otros = actual;
    propio(otros, tipo) = 0;
    if (otros != NumerosMesa {})
        if (const Status st
            = data::LiberaNumeros(db, dpto, otros.nTiquet, otros.albaran, otros.invitacion);
            !st.ok())
            return R::failureOf(st);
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

Status AnulaPreFactura(Db &db, int dpto, const QString &mesa)
{
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    const auto numeros = bloqueaLineas(db, dpto, mesa);
    if (!numeros.ok())
        return Status::failureOf(numeros);
    // The numbers the lines carry now, not those the screen showed: another terminal may have
    // numbered the table since, or closed it under its number, which is then never reused.
    if (!*numeros)
        return t.commit();
    if (const Status st = data::LiberaNumeros(
            db, dpto, (*numeros)->nTiquet, (*numeros)->albaran, (*numeros)->invitacion);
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
    if (terminal::activo(terminal::Param.lQuensa))
        return { MaquetaCuenta::PreticketAntiguo, rollo };
    if (terminal::activo(terminal::Param.lTicketComp))
        return { MaquetaCuenta::PreTicket, rollo };
    if (terminal::Param.lImprimeSolopago == QLatin1String("1"))
        return terminal::activo(terminal::Param.lImpresoraMicros)
            ? EleccionCuenta { MaquetaCuenta::SoloPagoMicros, false }
            : EleccionCuenta { MaquetaCuenta::SoloPago, rollo };
    if (laser && paginado && terminal::activo(terminal::Param.lImpresionCundro))
        return { MaquetaCuenta::LaserCundro, false };
    if (laser && paginado && terminal::activo(terminal::Param.lPrefacturaLaser))
        return { MaquetaCuenta::PrefacturaLaser, false };
    if (laser)
        return { MaquetaCuenta::Laser, rollo };
    if (paginado)
        return { MaquetaCuenta::Estandar, false };
    if (desglosado)
        return { MaquetaCuenta::ComidaBebida, true };
    if (terminal::activo(terminal::Param.lFormatoImpHestrava))
        return { MaquetaCuenta::Servicio, true };
    return { MaquetaCuenta::Estandar, true };
}

} // namespace kuz::charging
