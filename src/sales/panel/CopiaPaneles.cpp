/*
 * Copies button panels between departments inside one enTransaccion call, in two passes. The first
 * inserts each panel with its buttons under a free code and records old code to new code in
 * `mapa`. The second rewrites the group links and inserts the sub-panel rows through that map; it
 * has to wait, because a panel may refer to one later in the list whose new code is not known yet.
 * Keys are read up front, while the row contents go straight from table to table by INSERT ..
 * SELECT.
 */
#include "sales/panel/CopiaPaneles.h"

#include "platform/db/Db.h"
#include "sales/panel/EscrituraPanel.h"

#include <QSqlRecord>

#include <map>
#include <set>
#include <tuple>

namespace kuz::sales::panel {

using namespace platform;

namespace {

// A source panel under the codes it had before the copy. A `grupo` of 0, which is also what a NULL
// column reads as, is left alone when the links are rewritten.
struct PanelOrigen
{
    int codigo = 0;
    int grupo = 0;
};

// A sub-panel row's key; the copy moves every source row with that key at once.
struct ClaveSubPanel
{
    int padre = 0;
    QVariant sub; // Null stays Null
    QVariant grupo;
};

// Keeps NULL apart from 0: toInt on a null variant gives 0, and the later search by key would then
// look for other rows.
QVariant leeEntero(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toInt());
}

} // namespace

// MAX over no rows yields one NULL, hence the isNull branch. Gaps are not filled: codes 1, 2 and 7
// give 8. The answer reserves nothing, so a caller that inserts under it needs the department's
// lock first, as CopiaPaneles does.
Result<int> SiguienteCodigoPestana(Db &db, int departamento)
{
    auto r = db.scalar(
        QStringLiteral("SELECT MAX(IdCodigoPestana) FROM Pestanas WHERE IdDepartamento = ?"),
        { departamento });
    if (!r.ok())
        return Result<int>::failureOf(falloBd(db, r));
    return r->isNull() ? 1 : r->toInt() + 1;
}

Result<std::vector<CodigoCopiado>> CopiaPaneles(
    Db &db, int origen, int destino, std::optional<int> panel)
{
    std::vector<CodigoCopiado> dados;
    const Status s = enTransaccion(db, [&]() -> Status {
        auto dpto = bloqueaFila(db,
            QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ?"),
            { destino });
        if (!dpto.ok())
            return Status::failureOf(dpto);
        if (!*dpto)
            return Status::failure(
                QStringLiteral("No existe el departamento de destino %1.").arg(destino));

        // What the copy takes is read before it adds anything, so a copy into the source
        // department copies only the panels it found.
        auto filas = panel
            ? db.query(QStringLiteral("SELECT IdCodigoPestana, Grupo FROM Pestanas "
                                      "WHERE IdDepartamento = ? AND (IdCodigoPestana = ? OR "
                                      "Grupo = ?) ORDER BY CASE WHEN IdCodigoPestana = ? THEN 0 "
                                      "ELSE 1 END, IdCodigoPestana"),
                { origen, *panel, *panel, *panel })
            : db.query(QStringLiteral("SELECT IdCodigoPestana, Grupo FROM Pestanas "
                                      "WHERE IdDepartamento = ? ORDER BY IdCodigoPestana"),
                { origen });
        if (!filas.ok())
            return falloBd(db, filas);
        std::vector<PanelOrigen> paneles;
        for (const QSqlRecord &f : *filas)
            paneles.push_back({ f.value(0).toInt(), f.value(1).toInt() });
        // The ORDER BY puts the chosen panel first, so the front element tells whether it exists;
        // finding only panels whose Grupo names it is not enough. A source department without
        // panels fails here too.
        if (paneles.empty() || (panel && paneles.front().codigo != *panel))
            return Status::failure(QStringLiteral("El departamento %1 no tiene el panel %2.")
                                       .arg(origen)
                                       .arg(panel ? QString::number(*panel) : QString()));
        std::set<int> copiados;
        for (const PanelOrigen &p : paneles)
            copiados.insert(p.codigo);

        // DISTINCT matters because the INSERT further down copies all rows of a key at once: a
        // repeated key would copy them twice. The query takes the whole department, and the loop
        // keeps the rows whose parent is being copied.
        auto subFilas = db.query(
            QStringLiteral("SELECT DISTINCT IdCodigoPestanaPadre, IdCodigoSubPestana, Grupo "
                           "FROM SubPestanas WHERE IdDepartamento = ?"),
            { origen });
        if (!subFilas.ok())
            return falloBd(db, subFilas);
        std::vector<ClaveSubPanel> subPaneles;
        for (const QSqlRecord &f : *subFilas) {
            const int padre = f.value(0).toInt();
            if (copiados.count(padre))
                subPaneles.push_back({ padre, leeEntero(f.value(1)), leeEntero(f.value(2)) });
        }

        std::map<int, int> mapa;
        for (const PanelOrigen &p : paneles) {
            // Asked again for each panel, since the panels just inserted occupy codes too. With 1
            // to 3 in the destination and 1 and 4 in the source, panel 1 becomes 4, then panel 4
            // finds its code taken and becomes 5.
            auto ocupado = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Pestanas "
                                                    "WHERE IdDepartamento = ? AND "
                                                    "IdCodigoPestana = ?"),
                { destino, p.codigo });
            if (!ocupado.ok())
                return falloBd(db, ocupado);
            int nuevo = p.codigo;
            Status alta;
            if (ocupado->toInt() > 0) {
                auto siguiente = SiguienteCodigoPestana(db, destino);
                if (!siguiente.ok())
                    return Status::failureOf(siguiente);
                nuevo = *siguiente;
                alta = ejecuta(db,
                    QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                                   "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) "
                                   "SELECT ?, ?, ?, Descripcion, Etiqueta, cFondo, cTexto, "
                                   "EsGrupo, Grupo FROM Pestanas WHERE IdDepartamento = ? AND "
                                   "IdCodigoPestana = ?"),
                    { destino, nuevo, nuevo, origen, p.codigo });
            } else {
                alta = ejecuta(db,
                    QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                                   "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) "
                                   "SELECT ?, IdCodigoPestana, Orden, Descripcion, Etiqueta, "
                                   "cFondo, cTexto, EsGrupo, Grupo FROM Pestanas WHERE "
                                   "IdDepartamento = ? AND IdCodigoPestana = ?"),
                    { destino, origen, p.codigo });
            }
            if (!alta.ok())
                return alta;
            if (Status b = ejecuta(db,
                    QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, "
                                   "IdCodigoBoton, IdCategoria, IdProducto, nSubPanel, "
                                   "PosOriginal) SELECT ?, ?, IdCodigoBoton, IdCategoria, "
                                   "IdProducto, nSubPanel, PosOriginal FROM Botones WHERE "
                                   "IdDepartamento = ? AND IdCodigoPestana = ?"),
                    { destino, nuevo, origen, p.codigo });
                !b.ok())
                return b;
            mapa[p.codigo] = nuevo;
            dados.push_back({ p.codigo, nuevo });
        }

        // A code outside the copy maps to itself, so a link to a panel that was not copied keeps
        // its number.
        auto sigue = [&](int codigo) {
            const auto it = mapa.find(codigo);
            return it == mapa.end() ? codigo : it->second;
        };
        auto sigueVariant = [&](const QVariant &v) {
            return v.isNull() ? QVariant() : QVariant(sigue(v.toInt()));
        };
        // A member's group link follows its group once every code is known.
        for (const PanelOrigen &p : paneles) {
            // The INSERT already carried the old Grupo over, so only a changed one needs an
            // UPDATE. The new value comes from the source code in `p`, not from the stored row;
            // with 1 moved to 4 and 4 to 5, a member of group 1 ends in 4 and is not pushed on to
            // 5.
            if (p.grupo == 0 || sigue(p.grupo) == p.grupo)
                continue;
            if (Status g = ejecuta(db,
                    QStringLiteral("UPDATE Pestanas SET Grupo = ? WHERE IdDepartamento = ? AND "
                                   "IdCodigoPestana = ?"),
                    { sigue(p.grupo), destino, mapa[p.codigo] });
                !g.ok())
                return g;
        }
        // SQL equality does not match NULL, so both sides of the search turn it into -1. In the
        // SELECT list the CASE tests the source column and writes NULL back, so the 0 bound for a
        // null code is a filler that is not stored. The CAST gives the parameter an integer type
        // beside the NULL branch. In a copy within one department the new rows carry new parent
        // codes, which no key holds, so they are not copied again.
        for (const ClaveSubPanel &k : subPaneles) {
            if (Status g = ejecuta(db,
                    QStringLiteral(
                        "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, "
                        "IdCodigoSubPestana, Orden, Grupo) SELECT ?, ?, CASE WHEN "
                        "IdCodigoSubPestana IS NULL THEN NULL ELSE CAST(? AS INTEGER) END, Orden, "
                        "CASE WHEN Grupo IS NULL THEN NULL ELSE CAST(? AS INTEGER) END "
                        "FROM SubPestanas WHERE IdDepartamento = ? AND IdCodigoPestanaPadre = ? "
                        "AND COALESCE(IdCodigoSubPestana, -1) = ? AND COALESCE(Grupo, -1) = ?"),
                    { destino, sigue(k.padre),
                        sigueVariant(k.sub).isNull() ? 0 : sigueVariant(k.sub),
                        sigueVariant(k.grupo).isNull() ? 0 : sigueVariant(k.grupo), origen, k.padre,
                        k.sub.isNull() ? -1 : k.sub.toInt(),
                        k.grupo.isNull() ? -1 : k.grupo.toInt() });
                !g.ok())
                return g;
        }
        return {};
    });
    // `dados` may be partly filled when a later statement fails, so it is handed out only after
    // the commit.
    if (!s.ok())
        return Result<std::vector<CodigoCopiado>>::failureOf(s);
    return dados;
}

} // namespace kuz::sales::panel
