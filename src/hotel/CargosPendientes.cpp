#include "hotel/CargosPendientes.h"

#include "common/Avisos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <cmath>
#include <functional>
#include <vector>

namespace kuz::hotel {

using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Status;
using platform::Transaction;

namespace {

// The claim reads the row it takes: a row another run took first changes nothing here.
const QString kReclama = QStringLiteral(
    "UPDATE OperacionesCargosFront SET Procesado = 1 WHERE ID = ? AND Procesado = 0 "
    "RETURNING Dpto, Turno, Ticket, Hab, Pax, Precio, Comida, Bebida, Otros, Cantidad, "
    "Codigohot, DesvioServerPMS");
const QString kMarca = QStringLiteral(
    "UPDATE OperacionesCargosFront SET CodFolio = ?, Id_Folio_Item = ? WHERE ID = ?");
const QString kPendientesDelDia
    = QStringLiteral("SELECT ID FROM OperacionesCargosFront WHERE Fecha = ? AND Procesado = 0 "
                     "AND ProcesarSQL = 1 ORDER BY Ticket, ID");
const QString kPendientesOtrosDias
    = QStringLiteral("SELECT ID FROM OperacionesCargosFront WHERE (Fecha IS NULL OR Fecha <> ?) "
                     "AND Procesado = 0 AND ProcesarSQL = 1 ORDER BY Fecha, Ticket, ID");
const QString kCuentaOtrosDias = QStringLiteral(
    "SELECT COUNT(*) FROM OperacionesCargosFront WHERE (Fecha IS NULL OR Fecha <> ?) "
    "AND Procesado = 0 AND ProcesarSQL = 1");

Result<PendienteFront> pendienteDe(const QSqlRecord &f)
{
    PendienteFront p;
    p.dpto = f.value(0).toInt();
    p.turno = f.value(1).toString();
    p.ticket = f.value(2).toInt();
    p.habitacion = f.value(3).toString();
    p.pax = f.value(4).toInt();
    Importe *importes[] = { &p.importe, &p.comida, &p.bebida, &p.otros };
    for (int i = 0; i < 4; ++i) {
        auto v = Importe::fromVariant(f.value(5 + i), Importe());
        if (!v.ok())
            return Result<PendienteFront>::failureOf(v);
        *importes[i] = *v;
    }
    // Whole units: a Null is one.
    p.cantidad = f.value(9).isNull() ? 1 : int(std::lround(f.value(9).toDouble()));
    // The hotel the row was queued for; a row without one (queued before rows kept it) goes to
    // the configured hotel.
    const QString hotel = f.value(10).toString().trimmed();
    p.desvio.server = f.value(11).toInt() != 0;
    p.desvio.pms = p.desvio.server || (!hotel.isEmpty() && hotel != terminal::lCodigoHotel);
    p.desvio.codigoHotel = hotel;
    return p;
}

// Tells a row's refusal after its roll-back.
void avisa(const ResultadoApunte &r)
{
    qWarning("Cargo pendiente no cargado: %s", qPrintable(r.motivo));
    if (!r.avisoEnlace.isEmpty())
        common::MuestraAviso(r.avisoEnlace, r.tituloEnlace, QStringLiteral("Falso"));
    else if (r.estado == EstadoApunte::Fallido)
        common::MuestraAviso(
            kNoCargadoFront + r.motivo, kTituloErrorCargando, QStringLiteral("Falso"));
}

Result<std::vector<qint64>> ids(Db &db, const QString &sql, const QDate &fecha)
{
    auto r = db.query(sql, { fecha });
    if (!r.ok())
        return Result<std::vector<qint64>>::failureOf(r);
    std::vector<qint64> out;
    out.reserve(size_t(r->size()));
    for (const QSqlRecord &f : *r)
        out.push_back(f.value(0).toLongLong());
    return out;
}

void cargaTodos(Db &db, const std::vector<qint64> &lista, ResultadoReplay &out)
{
    // The departments' settings and concepts do not change under a run: each is read once.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes
        + QStringList {
            QStringLiteral("Conceptos_Hotel_Dpto"), QStringLiteral("Conceptos_Hotel_Turno") });
    for (const qint64 id : lista) {
        const ResultadoPendiente r = CargaFrontPendiente(db, id);
        switch (r.estado) {
        case EstadoPendiente::Cargado:
        case EstadoPendiente::NadaQueCargar:
            ++out.cargados;
            break;
        case EstadoPendiente::YaCargado:
            break;
        case EstadoPendiente::Pendiente:
            ++out.pendientes;
            avisa(r.apunte);
            break;
        }
    }
}

// The posting procedures are there to be called.
Result<bool> hayProcedimientos(Db &db)
{
    if (db.engine() != Engine::PostgreSQL)
        return false;
    auto r = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname = 'dbo' AND p.proname = 'sp_folio_cargo'"));
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

} // namespace

QString PreguntaOtrosDias(int pendientes)
{
    return QStringLiteral("Hay %1 cargos pendientes de otros días. ¿Desea cargarlos también?")
        .arg(pendientes);
}

ResultadoPendiente CargaFrontPendiente(Db &db, qint64 id)
{
    ResultadoPendiente out;
    Transaction t(db);
    if (!t.active()) {
        out.apunte = ResultadoApunte::fallido(t.error());
        return out;
    }
    auto fila = db.first(kReclama, { id });
    if (!fila.ok()) {
        out.apunte = ResultadoApunte::fallido(fila.error());
        return out;
    }
    if (!fila->has_value()) {
        out.estado = EstadoPendiente::YaCargado;
        out.apunte.estado = EstadoApunte::NadaQueApuntar;
        return out;
    }
    auto pendiente = pendienteDe(**fila);
    if (!pendiente.ok()) {
        out.apunte = ResultadoApunte::fallido(pendiente.error());
        return out;
    }
    const ApunteReplay apunte = ApuntaPendienteSQL(db, pendiente.value());
    out.apunte = apunte.resultado;
    if (!apunte.resultado.ok())
        return out;
    if (apunte.resultado.estado == EstadoApunte::Apuntado) {
        // Sent with the commit: a mark that fails fails the commit.
        if (const Status st = db.deferExec(kMarca, { apunte.folio, apunte.item, id }); !st.ok()) {
            out.apunte = ResultadoApunte::fallido(st.error());
            return out;
        }
    }
    // The posting lives in the hotel's tables of this database: it commits with the mark, or
    // neither does.
    if (const Status st = t.commit(); !st.ok()) {
        out.apunte = ResultadoApunte::fallido(st.error());
        return out;
    }
    out.estado = apunte.resultado.estado == EstadoApunte::Apuntado ? EstadoPendiente::Cargado
                                                                   : EstadoPendiente::NadaQueCargar;
    return out;
}

Result<ResultadoReplay> CargaCargosPendientes(Db &db)
{
    using R = Result<ResultadoReplay>;
    auto hay = hayProcedimientos(db);
    if (!hay.ok())
        return R::failureOf(hay);
    if (!*hay)
        return R::failure(kSQLNecesitaPostgreSQL);

    ResultadoReplay out;
    const QDate fecha = LeeFechaHotelSQL(db, terminal::lCodigoHotel, Desvio());
    if (!fecha.isValid()) {
        // Without the hotel's date no row is the day's, and the hotel is not answering.
        auto n = CuentaCargosPendientes(db);
        if (!n.ok())
            return R::failureOf(n);
        out.otrosDias = *n;
        return out;
    }
    auto delDia = ids(db, kPendientesDelDia, fecha);
    if (!delDia.ok())
        return R::failureOf(delDia);
    cargaTodos(db, *delDia, out);

    auto otros = db.scalar(kCuentaOtrosDias, { fecha });
    if (!otros.ok())
        return R::failureOf(otros);
    if (otros->toInt() > 0
        && common::PreguntaMensaje(PreguntaOtrosDias(otros->toInt()), 32, kTituloModoOffline)
            != 0) {
        auto resto = ids(db, kPendientesOtrosDias, fecha);
        if (!resto.ok())
            return R::failureOf(resto);
        cargaTodos(db, *resto, out);
        otros = db.scalar(kCuentaOtrosDias, { fecha });
        if (!otros.ok())
            return R::failureOf(otros);
    }
    out.otrosDias = otros->toInt();
    return out;
}

Result<int> CuentaCargosPendientes(Db &db)
{
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                      "WHERE Procesado = 0 AND ProcesarSQL = 1"));
    if (!r.ok())
        return Result<int>::failureOf(r);
    return r->toInt();
}

namespace {

// Every terminal's row of the key, this terminal's made when it has none.
Status grabaParaTodos(Db &db, const QString &parametro, const QString &valor)
{
    if (auto propia = terminal::LeeParametro(parametro, terminal::cIDKuz); !propia.ok())
        return Status::failureOf(propia);
    auto r = db.exec(QStringLiteral("UPDATE Parametros_KUZ SET Valor = ? "
                                    "WHERE UPPER(TRIM(Parametro)) = UPPER(?)"),
        { valor, parametro });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status grabaConexionSQL(Db &db, bool activa)
{
    auto r = db.exec(
        QStringLiteral("UPDATE Configuracion SET ActivaConexionFrontSQL = ?"), { activa ? 1 : 0 });
    return r.ok() ? Status() : Status::failureOf(r);
}

// Runs `graba` in one transaction; a failure is told and nothing stays written.
bool enTransaccion(const std::function<Status(Db &)> &graba)
{
    Db &db = terminal::ConexionBD();
    Transaction t(db);
    Status st = t.active() ? graba(db) : Status::failure(t.error());
    if (st.ok())
        st = t.commit();
    if (!st.ok()) {
        t.rollback();
        common::MuestraAviso(
            QStringLiteral("No se ha podido cambiar el Modo OFFLINE: ") + st.error(),
            kTituloModoOffline, QStringLiteral("Falso"));
        return false;
    }
    return true;
}

EstadoOffline estadoActual()
{
    EstadoOffline e;
    e.activo = terminal::Param.lActivaModoOffline != 0;
    e.conexionSQL = terminal::lActivaConexionFrontSQL;
    if (!e.activo) {
        auto n = CuentaCargosPendientes(terminal::ConexionBD());
        e.pendientes = n.ok() ? *n : 0;
    }
    return e;
}

} // namespace

EstadoOffline ConmutaModoOffline(bool indicadorRojo)
{
    if (indicadorRojo || terminal::Param.lActivaModoOffline == 0) {
        const bool cargosBBDD = terminal::Param.lActivaconexionLobcargoBBDD != 1;
        const bool hecho = enTransaccion([&](Db &db) {
            if (cargosBBDD) {
                for (const char *clave :
                    { "lActivaconexionLobcargoBBDD", "lActivaconexionLobhabitBBDD" })
                    if (Status st
                        = grabaParaTodos(db, QString::fromLatin1(clave), QStringLiteral("1"));
                        !st.ok())
                        return st;
            }
            if (Status st = grabaConexionSQL(db, false); !st.ok())
                return st;
            return grabaParaTodos(db, QStringLiteral("lActivaModoOffline"), QStringLiteral("1"));
        });
        if (hecho) {
            terminal::Param.lActivaModoOffline = 1;
            if (cargosBBDD) {
                terminal::Param.lActivaconexionLobcargoBBDD = 1;
                terminal::Param.lActivaconexionLobhabitBBDD = 1;
            }
            terminal::lActivaConexionFrontSQL = false;
        }
        return estadoActual();
    }

    if (common::PreguntaMensaje(kPreguntaDesactivaOffline, 32, kTituloModoOffline) != 0) {
        auto r = CargaCargosPendientes(terminal::ConexionBD());
        if (!r.ok())
            common::MuestraAviso(r.error(), kTituloModoOffline, QStringLiteral("Falso"));
    }
    common::MuestraAviso(kProcesoTerminado, kTituloTraspasoPMS, QStringLiteral("Falso"));
    if (enTransaccion([](Db &db) {
            return grabaParaTodos(db, QStringLiteral("lActivaModoOffline"), QStringLiteral("0"));
        }))
        terminal::Param.lActivaModoOffline = 0;
    if (terminal::Param.lActivaModoOffline == 0
        && common::PreguntaMensaje(kPreguntaConexionPMS, 32, kTituloConexionPMS) != 0
        && enTransaccion([](Db &db) { return grabaConexionSQL(db, true); }))
        terminal::lActivaConexionFrontSQL = true;
    return estadoActual();
}

} // namespace kuz::hotel
