#include "data/tira/ReclamaLineas.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Result;

Result<bool> ReclamaLinea(platform::Db &db, qlonglong id)
{
    const auto r = db.exec(
        QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE ID = ? AND lImpreso = 0"),
        { id });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return *r == 1;
}

Result<GrupoReclamado> ReclamaGrupo(
    platform::Db &db, int departamento, const QString &mesa, qlonglong idGrupo)
{
    const auto miembros = db.query(
        QStringLiteral("SELECT ID, Unidades FROM cTiraAbiertaGrupo WHERE Departamento = ? "
                       "AND Mesa = ? AND IdGrupo = ? AND lImpreso = 0 ORDER BY ID"),
        { departamento, mesa, idGrupo });
    if (!miembros.ok())
        return Result<GrupoReclamado>::failureOf(miembros);
    GrupoReclamado out;
    for (const QSqlRecord &m : *miembros) {
        const qlonglong id = m.value(0).toLongLong();
        const auto r = ReclamaLinea(db, id);
        if (!r.ok())
            return Result<GrupoReclamado>::failureOf(r);
        if (*r) {
            out.ids.push_back(id);
            out.unidades += m.value(1).toDouble();
        }
    }
    return out;
}

} // namespace kuz::data
