/*
 * Decides which lines a kitchen send may print by turning lImpreso from 0 to 1 and looking at how
 * many rows each update changed. ReclamaGrupo first reads the members of a group, claims them
 * through ReclamaLineas and adds up only those it won.
 */
#include "data/tira/ReclamaLineas.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Result;

namespace {

// The test on lImpreso is what makes this a claim: a line already marked changes no row.
const QString kReclama
    = QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE ID = ? AND lImpreso = 0");

} // namespace

Result<std::vector<bool>> ReclamaLineas(platform::Db &db, const std::vector<qlonglong> &ids)
{
    std::vector<QVariantList> valores;
    valores.reserve(ids.size());
    for (qlonglong id : ids)
        valores.push_back({ id });
    const auto r = db.execEach(kReclama, valores);
    if (!r.ok())
        return Result<std::vector<bool>>::failureOf(r);
    // Results keep the order of `ids`; callers match them by position.
    std::vector<bool> ganadas;
    ganadas.reserve(r->size());
    for (int n : *r)
        ganadas.push_back(n == 1);
    return ganadas;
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
    std::vector<qlonglong> ids;
    for (const QSqlRecord &m : *miembros)
        ids.push_back(m.value(0).toLongLong());
    // Lines read as unsent above may have been claimed since, so this result decides, not the
    // query.
    const auto ganadas = ReclamaLineas(db, ids);
    if (!ganadas.ok())
        return Result<GrupoReclamado>::failureOf(ganadas);
    GrupoReclamado out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if ((*ganadas)[i]) {
            const QSqlRecord &m = (*miembros)[int(i)];
            out.ids.push_back(ids[i]);
            const double unidades = m.value(1).toDouble();
            const auto precio = platform::Importe::fromVariant(m.value(2), platform::Importe());
            if (!precio.ok())
                return Result<GrupoReclamado>::failureOf(precio);
            out.unidades += unidades;
            // With 2 units at 3.50 won and 1 unit at 4.00 lost, the group gives 2 units and 7.00.
            out.importe += precio->multiplica(unidades);
        }
    }
    return out;
}

} // namespace kuz::data
