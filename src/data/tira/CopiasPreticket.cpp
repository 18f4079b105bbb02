#include "data/tira/CopiasPreticket.h"

namespace kuz::data {

using namespace platform;

Result<int> ReservaCopiaPreticket(Db &db, const QString &mesa, int dpto)
{
    Transaction t(db);
    if (!t.active())
        return Result<int>::failure(t.error());
    if (db.engine() == Engine::PostgreSQL) {
        const auto bloqueo = db.query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE "
                                                     "Departamento = ? AND Mesa = ? FOR UPDATE"),
            { dpto, mesa });
        if (!bloqueo.ok())
            return Result<int>::failureOf(bloqueo);
    }
    const auto limite = db.scalar(
        QStringLiteral("SELECT nCopiasPreticket FROM Departamentos WHERE IdDepartamento = ?"),
        { dpto });
    if (!limite.ok())
        return Result<int>::failureOf(limite);
    const auto fila = db.first(QStringLiteral("SELECT nCopiaPreticket FROM TiraAbierta WHERE "
                                              "Departamento = ? AND Mesa = ? ORDER BY ID LIMIT 1"),
        { dpto, mesa });
    if (!fila.ok())
        return Result<int>::failureOf(fila);
    if (!fila->has_value())
        return 0;
    const QVariant impresas = fila->value().value(0);
    if (impresas.isNull() || impresas.toInt() >= limite->toInt())
        return -1;
    const int n = impresas.toInt();
    const auto escrita = db.exec(QStringLiteral("UPDATE TiraAbierta SET nCopiaPreticket = ? "
                                                "WHERE Departamento = ? AND Mesa = ?"),
        { n + 1, dpto, mesa });
    if (!escrita.ok())
        return Result<int>::failureOf(escrita);
    if (const Status st = t.commit(); !st.ok())
        return Result<int>::failureOf(st);
    return n;
}

} // namespace kuz::data
