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
        QStringLiteral("SELECT g.ID, g.Unidades, t.Importe FROM cTiraAbiertaGrupo g "
                       "JOIN TiraAbierta t ON t.ID = g.ID WHERE g.Departamento = ? "
                       "AND g.Mesa = ? AND g.IdGrupo = ? AND g.lImpreso = 0 ORDER BY g.ID"),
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
            const double unidades = m.value(1).toDouble();
            const auto precio = platform::Importe::fromVariant(m.value(2), platform::Importe());
            if (!precio.ok())
                return Result<GrupoReclamado>::failureOf(precio);
            out.unidades += unidades;
            out.importe += precio->multiplica(unidades);
        }
    }
    return out;
}

} // namespace kuz::data
