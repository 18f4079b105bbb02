#include "data/tira/LineaTira.h"

#include "platform/db/Db.h"

namespace kuz::data {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Status;

Status stageTable(Db &db, int departamento, const QString &mesa)
{
    // Made from TiraAbierta so that it has its columns; a reconnect gives a new session, which
    // makes it again.
    auto crea = db.exec(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS TiraTemp AS SELECT * FROM TiraAbierta WHERE 1 = 0"));
    if (!crea.ok())
        return Status::failureOf(crea);
    if (db.engine() == Engine::PostgreSQL && db.inTransaction()) {
        // The close depends on these lines: no other terminal changes them until it ends.
        auto bloqueo = db.query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = ? "
                                               "AND Mesa = ? FOR UPDATE"),
            { departamento, mesa });
        if (!bloqueo.ok())
            return Status::failureOf(bloqueo);
    }
    auto vacia = db.exec(QStringLiteral("DELETE FROM TiraTemp"));
    if (!vacia.ok())
        return Status::failureOf(vacia);
    auto copia = db.exec(QStringLiteral("INSERT INTO TiraTemp SELECT * FROM TiraAbierta "
                                        "WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!copia.ok())
        return Status::failureOf(copia);
    return {};
}

// ---- Line store area (column lists, booking insert, copy) ----

const QStringList &columnasReserva(ListaReserva)
{
    static const QStringList ninguna;
    return ninguna;
}

const QStringList &columnasCopia(ListaCopia)
{
    static const QStringList ninguna;
    return ninguna;
}

int ordenDeMesa(const QString &)
{
    return 0;
}

QString idKuzLinea()
{
    return QStringLiteral("0");
}

Result<LineaInsertada> insertOpenLine(Db &, const LineaTira &, int, ListaReserva)
{
    return Result<LineaInsertada>::failure(QStringLiteral("Sin construir"));
}

Result<int> siguienteSecuencia(Db &, int, const QString &)
{
    return Result<int>::failure(QStringLiteral("Sin construir"));
}

Status CopiaLineasATira(Db &, int, const QString &, ListaCopia)
{
    return Status::failure(QStringLiteral("Sin construir"));
}

} // namespace kuz::data
