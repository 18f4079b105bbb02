#include "hotel/CacheHabitaciones.h"

#include "terminal/AvisoPrueba.h"

#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::hotel {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Savepoint;
using platform::Status;
using platform::Transaction;

Result<Importe> SaldoFianzaHabitacion(const QString &habitacion)
{
    auto fila
        = terminal::ConexionBD().first(QStringLiteral("SELECT ESTADO, SALDO FROM PMS_LOBHABIT "
                                                      "WHERE HABITACION = ? ORDER BY HABITACION"),
            { habitacion.trimmed() });
    if (!fila.ok())
        return Result<Importe>::failureOf(fila);
    if (!fila.value() || fila.value()->value(0).toString().trimmed() != QLatin1String("O"))
        return Importe();
    auto saldo = Importe::fromVariant(fila.value()->value(1), Importe());
    if (!saldo.ok())
        return saldo;
    return -*saldo;
}

namespace {

// Every source writes the same columns, so one prepared insert serves them all. ID goes to
// IDFOLIO too: the cloud postings take the room's folio from there.
const QString kInsertaFila = QStringLiteral(
    "INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, NOMBRE2, NOMBRE3, ID, IDFOLIO, "
    "ENTRADA, SALIDA, SERVICIOS1, SERVICIOS2, SERVICIOS3, PAX1, Tiene_Credito, "
    "Credito_disponible) VALUES (?, 'O', ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariant fecha(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

const QString &SentenciaFilaCache()
{
    return kInsertaFila;
}

QVariantList ValoresFilaCache(const FilaCache &f)
{
    const bool conServicios = !f.servicios1.isNull();
    const QVariant vacio
        = conServicios ? QVariant(QString()) : QVariant(QMetaType::fromType<QString>());
    return { f.habitacion, f.nombre1, f.id, f.id, fecha(f.entrada), fecha(f.salida),
        conServicios ? QVariant(f.servicios1.toString()) : vacio, vacio, vacio, f.pax1,
        f.tieneCredito, f.creditoDisponible.toVariant() };
}

platform::Status BloqueaCacheHabitaciones(Db &db)
{
    auto r
        = db.exec(QStringLiteral("UPDATE PMS_LOBHABIT_Bloqueo SET Reconstruido = ? WHERE ID = 1"),
            { platform::Clock::now() });
    return r.ok() ? platform::Status() : platform::Status::failureOf(r);
}

Result<int> ReconstruyeCacheHabitaciones(Db &db, const std::vector<FilaCache> &filas)
{
    Transaction t(db);
    if (!t.active())
        return Result<int>::failure(t.error());
    if (auto bloqueo = BloqueaCacheHabitaciones(db); !bloqueo.ok())
        return Result<int>::failureOf(bloqueo);
    auto borrado = db.exec(QStringLiteral("DELETE FROM PMS_LOBHABIT"));
    if (!borrado.ok())
        return Result<int>::failureOf(borrado);
    if (ganchoReconstruccionCache)
        ganchoReconstruccionCache();
    // The whole list under one savepoint first: a list the table takes whole costs no savepoint
    // per row. Only when it refuses a row is the list written again row by row.
    {
        Savepoint lista(db, QStringLiteral("lista_cache"));
        if (!lista.active())
            return Result<int>::failure(lista.error());
        bool entera = true;
        for (const FilaCache &f : filas)
            if (!db.deferExec(kInsertaFila, ValoresFilaCache(f)).ok()) {
                entera = false;
                break;
            }
        if (!entera)
            lista.rollback();
        else if (lista.release().ok()) {
            if (auto st = t.commit(); !st.ok())
                return Result<int>::failure(st.error());
            return int(filas.size());
        }
    }
    int escritas = 0;
    for (const FilaCache &f : filas) {
        // A row the table refuses is left out; the others still go in.
        Savepoint fila(db, QStringLiteral("fila_cache"));
        if (!fila.active())
            return Result<int>::failure(fila.error());
        Status st = db.deferExec(kInsertaFila, ValoresFilaCache(f));
        if (st.ok())
            st = fila.release();
        else
            fila.rollback();
        if (st.ok()) {
            ++escritas;
            continue;
        }
        qWarning("Habitación %s no guardada en la caché: %s", qPrintable(f.habitacion),
            qPrintable(st.error()));
        // The test mode tells every refused row as its number and its description.
        terminal::AvisoPrueba(st.code() + QStringLiteral(" - ") + st.error());
    }
    if (auto st = t.commit(); !st.ok())
        return Result<int>::failure(st.error());
    return escritas;
}

} // namespace kuz::hotel
