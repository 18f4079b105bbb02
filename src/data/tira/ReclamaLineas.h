#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// The claim of a table's lines by a kitchen send: a line goes to the kitchen once, by the send
// whose claim marked it. Two terminals sending one table at once never both win a line, and a
// line renumbered meanwhile is still the one the send read (it is claimed by its ID). Called
// inside the sender's own transaction, which commits the claim with the queued tickets.
namespace kuz::data {

// Marks each line sent when nobody did, each by its own claim, the claims sent together: for
// each, whether this call marked it.
platform::Result<std::vector<bool>> ReclamaLineas(
    platform::Db &db, const std::vector<qlonglong> &ids);

// Claims the rows of `filas` (each with its line's `id`) that `abierta` accepts, all together,
// and hands each of them to `anota` with whether this claim won it.
template <typename Filas, typename Abierta, typename Anota>
platform::Status ReclamaFilas(platform::Db &db, Filas &filas, Abierta abierta, Anota anota)
{
    std::vector<decltype(&*filas.begin())> candidatas;
    std::vector<qlonglong> ids;
    for (auto &f : filas)
        if (abierta(f)) {
            candidatas.push_back(&f);
            ids.push_back(f.id);
        }
    const auto ganadas = ReclamaLineas(db, ids);
    if (!ganadas.ok())
        return platform::Status::failureOf(ganadas);
    for (size_t i = 0; i < candidatas.size(); ++i)
        anota(*candidatas[i], bool((*ganadas)[i]));
    return {};
}

// The lines a grouped row (cTiraAbiertaAgrupado, under the group's smallest ID) stood for and
// this claim won, and their units.
struct GrupoReclamado
{
    std::vector<qlonglong> ids;
    double unidades = 0;
    platform::Importe importe; // units times price, over the lines won, exactly
    bool ganado() const { return !ids.empty(); }
};
// Claims the unsent lines of the table's group `idGrupo` (cTiraAbiertaGrupo) one by one.
platform::Result<GrupoReclamado> ReclamaGrupo(
    platform::Db &db, int departamento, const QString &mesa, qlonglong idGrupo);

} // namespace kuz::data
