/*
 * Saves the dishes and groups of a combo product. Each writer opens enTransaccion, calls
 * bloqueaCombo before touching a row, and then runs its statements, so an early return with a
 * failure leaves nothing half written. A group is known by one number stored in two places:
 * Combos.FK_GRUPO and Config_Menus.Orden. Config_Menus.Grupo holds the group's name, not its
 * number. The two parsers at the end turn typed text into values and do not use the database.
 */
#include "sales/panel/GuardaCombos.h"

#include "common/Numeros.h"
#include "platform/db/Db.h"
#include "sales/panel/EscrituraPanel.h"

#include <algorithm>

namespace kuz::sales::panel {

using namespace platform;

namespace {

// Both locks the product and proves it exists. The product row serves as the lock because it is
// there even when the combo has no dishes or groups yet. Its own failure code lets a caller tell a
// missing product from a database error.
Status bloqueaCombo(Db &db, int idCategoria, int idProducto)
{
    auto r = bloqueaFila(db,
        QStringLiteral("SELECT IdProducto FROM Productos WHERE IdCategoria = ? AND IdProducto = ?"),
        { idCategoria, idProducto });
    if (!r.ok())
        return Status::failureOf(r);
    if (!*r)
        return Status::failure(QStringLiteral("No existe el producto %1 de la familia %2.")
                                   .arg(idProducto)
                                   .arg(idCategoria),
            kSinProductoCombo);
    return {};
}

// Orden starts at 0, so an empty menu must give 0 and not 1. Groups 0, 1 and 3 give 4; the gap at
// 2 stays.
Result<int> siguienteGrupoEn(Db &db, int idCategoria, int idProducto)
{
    auto r = db.scalar(QStringLiteral("SELECT MAX(Orden) FROM Config_Menus "
                                      "WHERE IdCategoria = ? AND IdProducto = ?"),
        { idCategoria, idProducto });
    if (!r.ok())
        return Result<int>::failureOf(falloBd(db, r));
    return r->isNull() ? 0 : r->toInt() + 1;
}

} // namespace

Status GuardaGrupoCombo(Db &db, const GrupoCombo &g)
{
    // Sorted in a copy because `g` is const. The stable sort keeps the given order for dishes that
    // share a button.
    std::vector<PlatoCombo> platos = g.platos;
    std::stable_sort(platos.begin(), platos.end(),
        [](const PlatoCombo &a, const PlatoCombo &b) { return a.boton < b.boton; });
    return enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaCombo(db, g.idCategoria, g.idProducto); !s.ok())
            return s;
        // Old rows go first and the dishes are then inserted afresh, so an empty `platos` just
        // clears the group. The group's settings, such as `automatico` and `ordenPlato`, are
        // repeated in each dish row; a group saved without dishes therefore stores none of them.
        if (Status s = ejecuta(db,
                QStringLiteral("DELETE FROM Combos WHERE IdCategoria = ? AND IdProducto = ? "
                               "AND FK_GRUPO = ?"),
                { g.idCategoria, g.idProducto, g.grupo });
            !s.ok())
            return s;
        for (const PlatoCombo &p : platos) {
            if (Status s = ejecuta(db,
                    QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Categoria, "
                                   "Codigo, Orden, Unidades, Descripcion, CFondo, CTexto, "
                                   "Automatico, CogerUnidadAuto, CargaMaxPlatos, FK_GRUPO, "
                                   "OrdenPlato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    { g.idCategoria, g.idProducto, p.categoria, p.codigo, p.boton, p.unidades,
                        p.descripcion, p.fondo < 0 ? 1 : p.fondo, p.texto < 0 ? 10 : p.texto,
                        g.automatico ? 1 : 0, g.cogerUnidadAuto ? 1 : 0, g.cargaMaxPlatos, g.grupo,
                        g.ordenPlato });
                !s.ok())
                return s;
        }
        return {};
    });
}

// The same `grupo` selects by FK_GRUPO in one table and by Orden in the other. The remaining
// groups keep their numbers, and removing the highest frees its number: after deleting 2 from 0, 1
// and 2, the next group is 2 again.
Status BorraGrupoCombo(Db &db, int idCategoria, int idProducto, int grupo)
{
    return enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaCombo(db, idCategoria, idProducto); !s.ok())
            return s;
        if (Status s = ejecuta(db,
                QStringLiteral("DELETE FROM Combos WHERE IdCategoria = ? AND IdProducto = ? "
                               "AND FK_GRUPO = ?"),
                { idCategoria, idProducto, grupo });
            !s.ok())
            return s;
        return ejecuta(db,
            QStringLiteral("DELETE FROM Config_Menus WHERE IdCategoria = ? AND IdProducto = ? "
                           "AND Orden = ?"),
            { idCategoria, idProducto, grupo });
    });
}

// `idCategoria` and `idProducto` name the combo, `categoria` and `codigo` the dish in it. Success
// means the statement ran, not that a row matched.
Status CambiaUnidadesCombo(
    Db &db, int idCategoria, int idProducto, int categoria, int codigo, double unidades)
{
    return enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaCombo(db, idCategoria, idProducto); !s.ok())
            return s;
        return ejecuta(db,
            QStringLiteral("UPDATE Combos SET Unidades = ? WHERE IdCategoria = ? AND "
                           "IdProducto = ? AND Categoria = ? AND Codigo = ?"),
            { unidades, idCategoria, idProducto, categoria, codigo });
    });
}

// Read without the lock, so it is only a forecast: another terminal may take the number first.
// CreaGrupoMenu works it out again under the lock, and its return value is the one to use.
Result<int> SiguienteGrupoMenu(Db &db, int idCategoria, int idProducto)
{
    return siguienteGrupoEn(db, idCategoria, idProducto);
}

Result<int> CreaGrupoMenu(
    Db &db, int idCategoria, int idProducto, const QString &nombre, int ordenComanda)
{
    int grupo = 0;
    const Status s = enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaCombo(db, idCategoria, idProducto); !s.ok())
            return s;
        auto siguiente = siguienteGrupoEn(db, idCategoria, idProducto);
        if (!siguiente.ok())
            return Status::failureOf(siguiente);
        grupo = *siguiente;
        // With 7 as the highest Orden the next number is 8, equal to kGruposMenu, and the call
        // fails before the INSERT.
        if (grupo >= kGruposMenu)
            return Status::failure(
                QStringLiteral("El menú ya tiene el grupo %1: no se pueden crear más grupos.")
                    .arg(kGruposMenu - 1),
                kSinPestanaGrupo);
        return ejecuta(db,
            QStringLiteral("INSERT INTO Config_Menus (IdCategoria, IdProducto, Grupo, Orden, "
                           "OrdenComanda) VALUES (?, ?, ?, ?, ?)"),
            { idCategoria, idProducto, nombre, grupo, ordenComanda });
    });
    if (!s.ok())
        return Result<int>::failureOf(s);
    return grupo;
}

// The group is found by Orden, since Grupo is the column being rewritten. A number with no row
// changes nothing and still succeeds.
Status RenombraGrupoMenu(Db &db, int idCategoria, int idProducto, int grupo, const QString &nombre)
{
    return enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaCombo(db, idCategoria, idProducto); !s.ok())
            return s;
        return ejecuta(db,
            QStringLiteral("UPDATE Config_Menus SET Grupo = ? WHERE IdCategoria = ? AND "
                           "IdProducto = ? AND Orden = ?"),
            { nombre, idCategoria, idProducto, grupo });
    });
}

// Empty text is settled before the parser sees it, so a cleared field means 0 while unreadable
// text stays distinguishable as nullopt.
std::optional<double> NumeroCombo(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0.0;
    return common::NumeroTecleado(texto.trimmed());
}

std::optional<int> EnteroCombo(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    // toInt reports failure through `ok` and returns 0, which would otherwise pass for a typed 0.
    // Texts such as "1.5" or "3a", and numbers too large for an int, give nullopt; "-2" is
    // accepted, so any lower limit is up to the caller.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace kuz::sales::panel
