/*
 * Saves the panel headers and sub-panel rows edited in maintenance, and builds whole sets of
 * panels from the product families. Edited numbers arrive as text and are parsed and range-checked
 * before the database is touched. A sub-panel lives in two tables, SubPestanas for its place under
 * a parent and Pestanas for its own header, so adding one writes both in one transaction.
 * Generation first collects its rows in memory, drawing main and group panels from one running
 * code, and escribe then sends them table by table.
 */
#include "sales/panel/PanelStoreSub.h"

#include "common/Avisos.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "sales/panel/EscrituraPanel.h"
#include "sales/panel/PanelStore.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace kuz::sales::panel {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

// A Null number in the row keys below compares as this, on both engines alike.
constexpr int kNulo = std::numeric_limits<int>::min() + 1;

// A box's text as a whole number; `campo` names it in the failure.
Result<int> entero(const QString &texto, const char *campo, qint64 minimo = -2147483648LL,
    qint64 maximo = 2147483647LL)
{
    // Parsed as 64 bits so that a number too large for an int is reported as out of range and not
    // as bad text: 3000000000 fails on the limits, while an empty box or 12a fails here. Blanks
    // around the number are accepted.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return Result<int>::failure(QStringLiteral("%1 ha de ser un número entero (\"%2\")")
                                        .arg(QString::fromUtf8(campo), texto));
    if (n < minimo || n > maximo)
        return Result<int>::failure(QStringLiteral("%1 ha de estar entre %2 y %3 (%4)")
                                        .arg(QString::fromUtf8(campo))
                                        .arg(minimo)
                                        .arg(maximo)
                                        .arg(n));
    // The narrowing loses nothing as long as the limits passed lie within an int, as they do for
    // the callers below.
    return int(n);
}

// Gives a value the form kFilaLeida compares. A Null becomes kNulo here and in the SQL's COALESCE,
// so Null matches Null, which a plain equals sign in SQL does not do.
int clave(const QVariant &v)
{
    return v.isNull() ? kNulo : v.toInt();
}

} // namespace

QString descripcionPanel(const QString &texto)
{
    // Only the pair of carriage return and line feed is removed, with nothing put in its place:
    // Menu and Dia on two lines become MenuDia. A lone line feed stays.
    QString limpio = texto;
    limpio.remove(QStringLiteral("\r\n"));
    return limpio;
}

// The label keeps the name between two line feeds, the same shape rebuildTop40 stores for its tab.
QString etiquetaPanel(const QString &descripcion)
{
    return QLatin1Char('\n') + descripcion + QLatin1Char('\n');
}

// Stores a panel's header and keeps SubPestanas in step: a new sub-panel gets a row under its
// parent, and an edited panel passes on its new name. All four numbers are checked before the
// transaction opens, and the first bad box is the one reported.
Status guardaCabeceraPanel(
    Db &db, const CabeceraPanel &c, const std::function<Status()> &despuesDePestana)
{
    const auto departamento = entero(c.departamento, "El departamento");
    if (!departamento)
        return Status::failureOf(departamento);
    const auto codigo = entero(c.codigo, "El código");
    if (!codigo)
        return Status::failureOf(codigo);
    const auto orden = entero(c.orden, "El orden");
    if (!orden)
        return Status::failureOf(orden);
    // Grupo is a 16-bit column where the panels were first kept.
    const auto padre = entero(c.padre, "El panel padre", -32768, 32767);
    if (!padre)
        return Status::failureOf(padre);

    const QString descripcion = descripcionPanel(c.descripcion);
    // One order serves both statements, whose nine columns are listed alike. An update appends
    // department and code again for its WHERE, so it sets the key columns to the very values that
    // found the row and the key does not change.
    QVariantList valores { *departamento, *codigo, *orden, descripcion, etiquetaPanel(descripcion),
        c.fondo, c.texto, c.esGrupo ? 1 : 0, *padre };
    if (!c.nuevo)
        valores << *departamento << *codigo;
    return enTransaccion(db, [&]() -> Status {
        const QString sql = c.nuevo
            ? QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                             "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral("UPDATE Pestanas SET IdDepartamento = ?, IdCodigoPestana = ?, "
                             "Orden = ?, Descripcion = ?, Etiqueta = ?, cFondo = ?, "
                             "cTexto = ?, EsGrupo = ?, Grupo = ? "
                             "WHERE IdDepartamento = ? AND IdCodigoPestana = ?");
        if (auto s = ejecuta(db, sql, valores); !s)
            return s;
        // Runs between the writes to the two tables, so a failure here has to undo the header just
        // written.
        if (despuesDePestana) {
            if (auto s = despuesDePestana(); !s)
                return s;
        }
        // An edit ends here. The name is passed on only where the sub-panel row still carries the
        // previous one, so a row renamed on its own keeps its name. No sub-panel row is created by
        // an edit.
        if (!c.nuevo)
            // Only this panel's own rows: another department's sub-panel of the same name stays.
            return ejecuta(db,
                QStringLiteral("UPDATE SubPestanas SET Descripcion = ? WHERE IdDepartamento = ? "
                               "AND IdCodigoPestana = ? AND Descripcion = ?"),
                { descripcion, *departamento, *codigo, c.descripcionAnterior });
        // A main panel has no parent and needs no row in SubPestanas.
        if (!c.esGrupo)
            return Status();
        // When the parent has no free number this fails, and the new Pestanas row goes with it, so
        // no sub-panel is left without a place.
        const auto numero = AltaSubPestana(
            db, *departamento, *codigo, descripcion, c.fondo, c.texto, true, *padre);
        return numero ? Status() : Status::failureOf(numero);
    });
}

namespace {

// The number of panel `pestana`'s sub-panel row under `padre`, when it has one.
Result<std::optional<int>> subPanelBajoPadre(Db &db, int departamento, int pestana, int padre)
{
    // COALESCE keeps two cases apart: a row whose number is Null gives 0, while no row gives an
    // invalid value and so an empty optional. Callers must test whether there is a value, not
    // whether it is above 0.
    auto r = db.scalar(QStringLiteral("SELECT COALESCE(IdCodigoSubPestana, 0) FROM SubPestanas "
                                      "WHERE IdDepartamento = ? AND IdCodigoPestana = ? AND "
                                      "IdCodigoPestanaPadre = ? LIMIT 1"),
        { departamento, pestana, padre });
    if (!r)
        return Result<std::optional<int>>::failureOf(falloBd(db, r));
    if (!r->isValid())
        return std::optional<int>();
    return std::optional<int>(r->toInt());
}

} // namespace

// Gives the panel the lowest free number from 1 to kSubPaneles under its parent and returns it.
// Calling again with the same panel and parent returns the stored number and changes nothing.
Result<int> AltaSubPestana(Db &db, int idDepartamento, int idCodigoPestana,
    const QString &descripcion, int cFondo, int cTexto, bool esGrupo, int idCodigoPestanaPadre)
{
    // One sub-panel, one row: a panel that already has its row under this parent keeps it.
    const auto ya = subPanelBajoPadre(db, idDepartamento, idCodigoPestana, idCodigoPestanaPadre);
    if (!ya)
        return Result<int>::failureOf(ya);
    // This is 0 when the stored row has no number.
    if (*ya)
        return **ya;
    // Another terminal may take the number between the read and the insert: the unique key
    // makes the insert do nothing then (on PostgreSQL after that terminal commits), and the
    // next free number is tried.
    for (int intento = 0; intento <= kSubPaneles; ++intento) {
        // Read again on each attempt, since the last one failed on a number this list did not
        // show. The range leaves out Nulls and numbers past the limit, which keeps the index into
        // ocupado valid.
        auto usados = db.query(QStringLiteral("SELECT IdCodigoSubPestana FROM SubPestanas "
                                              "WHERE IdDepartamento = ? AND "
                                              "IdCodigoPestanaPadre = ? AND "
                                              "IdCodigoSubPestana BETWEEN 1 AND ?"),
            { idDepartamento, idCodigoPestanaPadre, kSubPaneles });
        if (!usados)
            return Result<int>::failureOf(falloBd(db, usados));
        // One element more than the limit, so that a number is its own index; element 0 is not
        // used.
        std::array<bool, kSubPaneles + 1> ocupado {};
        for (const QSqlRecord &f : *usados)
            ocupado[size_t(f.value(0).toInt())] = true;
        // The lowest gap is reused: with 1, 2 and 4 taken the result is 3. With all taken the loop
        // stops at kSubPaneles + 1, and the limit must be tested first in the condition to keep
        // the index in range.
        int numero = 1;
        while (numero <= kSubPaneles && ocupado[size_t(numero)])
            ++numero;
        if (numero > kSubPaneles)
            return Result<int>::failure(
                QStringLiteral("El panel %1 ya tiene los %2 subpaneles que admite...")
                    .arg(idCodigoPestanaPadre)
                    .arg(kSubPaneles),
                QString::fromLatin1(kSinSubPanelLibre));
        // The number serves as Orden too, so new sub-panels sort by number. The parent's code goes
        // into both Grupo and IdCodigoPestanaPadre.
        auto r = db.exec(
            QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                           "IdCodigoSubPestana, Descripcion, Orden, Etiqueta, CFondo, CTexto, "
                           "EsGrupo, Grupo, IdCodigoPestanaPadre) "
                           "VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?) "
                           "ON CONFLICT (IdDepartamento, IdCodigoPestanaPadre, "
                           "IdCodigoSubPestana) DO NOTHING"),
            { idDepartamento, idCodigoPestana, numero, descripcion, numero, cFondo, cTexto,
                esGrupo ? 1 : 0, idCodigoPestanaPadre, idCodigoPestanaPadre });
        if (!r)
            return Result<int>::failureOf(falloBd(db, r));
        // One row means that the number is now this panel's; zero means that the key was taken,
        // and the loop starts over.
        if (*r == 1)
            return numero;
    }
    // Reached after kSubPaneles + 1 lost attempts. Each lost attempt means another terminal took a
    // number, so the refusal above normally answers first; getting here takes rows deleted in
    // between.
    return Result<int>::failure(
        QStringLiteral("Otro terminal está creando subpaneles del panel %1. Vuelva a intentarlo.")
            .arg(idCodigoPestanaPadre));
}

// When a panel has several rows under one parent, the first by Orden answers, with a Null order
// ahead of the others as in mainTabs.
Result<int> DevuelveSubPestana(
    Db &db, int idDepartamento, int idCodigoPestana, int idCodigoPestanaPadre)
{
    auto r = db.scalar(QStringLiteral("SELECT IdCodigoSubPestana FROM SubPestanas "
                                      "WHERE IdDepartamento = ? AND IdCodigoPestana = ? "
                                      "AND IdCodigoPestanaPadre = ? "
                                      "ORDER BY CASE WHEN Orden IS NULL THEN 0 ELSE 1 END, "
                                      "Orden LIMIT 1"),
        { idDepartamento, idCodigoPestana, idCodigoPestanaPadre });
    if (!r)
        return Result<int>::failureOf(r);
    // No row also gives 1, so this result cannot tell a missing sub-panel from sub-panel 1.
    return r->isValid() ? r->toInt() : 1;
}

// Selects by Grupo, where CuentaSubPestanas selects by IdCodigoPestanaPadre. The inserts and
// updates here store one code in both columns, so for their rows the two counts agree.
Result<int> CuentaSubPestanasGrupo(Db &db, int idDepartamento, int grupo)
{
    auto r = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM SubPestanas WHERE IdDepartamento = ? AND Grupo = ?"),
        { idDepartamento, grupo });
    if (!r)
        return Result<int>::failureOf(r);
    return r->toInt();
}

// filaSubPestana reads these columns by name, so a column dropped or renamed here must change
// there too.
QString consultaSubPestanas()
{
    return QStringLiteral("SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, "
                          "Descripcion, Orden, Grupo, IdCodigoPestanaPadre FROM SubPestanas "
                          "WHERE IdDepartamento = ? ORDER BY IdCodigoPestana, "
                          "IdCodigoPestanaPadre, IdCodigoSubPestana");
}

FilaSubPestana filaSubPestana(const QSqlRecord &f)
{
    FilaSubPestana fila;
    fila.idDepartamento = f.value(QStringLiteral("IdDepartamento")).toInt();
    fila.idCodigoPestana = f.value(QStringLiteral("IdCodigoPestana")).toInt();
    // Kept as a QVariant so that a Null survives. Turned into 0, it would no longer match its own
    // row through claveFila.
    fila.idCodigoSubPestana = f.value(QStringLiteral("IdCodigoSubPestana"));
    fila.descripcion = f.value(QStringLiteral("Descripcion")).toString();
    fila.orden = f.value(QStringLiteral("Orden"));
    fila.grupo = f.value(QStringLiteral("Grupo"));
    fila.idCodigoPestanaPadre = f.value(QStringLiteral("IdCodigoPestanaPadre")).toInt();
    return fila;
}

Result<std::vector<FilaSubPestana>> subPestanas(Db &db, int idDepartamento)
{
    auto r = db.query(consultaSubPestanas(), { idDepartamento });
    if (!r)
        return Result<std::vector<FilaSubPestana>>::failureOf(r);
    std::vector<FilaSubPestana> filas;
    for (const QSqlRecord &f : *r)
        filas.push_back(filaSubPestana(f));
    return filas;
}

namespace {

// The numbers of an edited row once they have been parsed and checked.
struct NumerosFila
{
    int codigoSub;
    int orden;
    int grupo;
};

// Shared by the insert and the update so that both apply the same limits: a sub-panel number of 1
// to kSubPaneles and a parent that fits 16 bits. It stops at the first box that fails.
Result<NumerosFila> numerosFila(const EdicionSubPestana &fila)
{
    const auto codigoSub = entero(fila.codigoSub, "El código del subpanel", 1, kSubPaneles);
    if (!codigoSub)
        return Result<NumerosFila>::failureOf(codigoSub);
    const auto orden = entero(fila.orden, "El orden");
    if (!orden)
        return Result<NumerosFila>::failureOf(orden);
    const auto grupo = entero(fila.grupo, "El panel origen", -32768, 32767);
    if (!grupo)
        return Result<NumerosFila>::failureOf(grupo);
    return NumerosFila { *codigoSub, *orden, *grupo };
}

// The row as read, by every column that tells it from another (none is unique on its own
// while the sub-panel number may be Null).
const char *const kFilaLeida
    = "IdDepartamento = ? AND IdCodigoPestanaPadre = ? AND IdCodigoPestana = ? "
      "AND COALESCE(IdCodigoSubPestana, ?) = ?";

// The values follow the five placeholders of kFilaLeida. kNulo goes ahead of the number because it
// is COALESCE's second argument. Description, order and group take no part, so the row is still
// found when just those have changed.
QVariantList claveFila(const FilaSubPestana &f)
{
    return { f.idDepartamento, f.idCodigoPestanaPadre, f.idCodigoPestana, kNulo,
        clave(f.idCodigoSubPestana) };
}

} // namespace

// Adds a sub-panel with the number typed by the user, where AltaSubPestana looks for a free one.
// The rows in SubPestanas and Pestanas are written together or not at all.
Status altaFilaSubPestana(
    Db &db, int idDepartamento, int idCodigoPestana, const EdicionSubPestana &fila)
{
    const auto n = numerosFila(fila);
    if (!n)
        return Status::failureOf(n);
    return enTransaccion(db, [&]() -> Status {
        // Refuses a panel that is already under this parent, where AltaSubPestana would return its
        // number. The same panel may still be added under another parent.
        const auto ya = subPanelBajoPadre(db, idDepartamento, idCodigoPestana, n->grupo);
        if (!ya)
            return Status::failureOf(ya);
        if (*ya)
            return Status::failure(QStringLiteral("El código %1 ya existe...").arg(idCodigoPestana),
                QString::fromLatin1(kSubPanelRepetido));
        // With no conflict clause, a number already used under this parent fails the whole
        // operation instead of being passed over.
        if (auto s = ejecuta(db,
                QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                               "IdCodigoSubPestana, Descripcion, Orden, EsGrupo, Grupo, "
                               "IdCodigoPestanaPadre) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                { idDepartamento, idCodigoPestana, n->codigoSub, fila.descripcion, n->orden,
                    n->grupo, n->grupo });
            !s)
            return s;
        // The sub-panel is a panel too: "Paneles" lists it and saves it as the same one.
        const QString descripcion = descripcionPanel(fila.descripcion);
        // A panel that already exists keeps its own header, as when it is added under a second
        // parent. SubPestanas stores the description as typed, Pestanas the one cleaned by
        // descripcionPanel.
        return ejecuta(db,
            QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                           "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) "
                           "VALUES (?, ?, ?, ?, ?, 15, 0, 1, ?) "
                           "ON CONFLICT (IdDepartamento, IdCodigoPestana) DO NOTHING"),
            { idDepartamento, idCodigoPestana, n->orden, descripcion, etiquetaPanel(descripcion),
                n->grupo });
    });
}

// Finds the row by the values the user read, so one statement can also move it to another number
// or parent. The header in Pestanas is left as it is.
Status modificaFilaSubPestana(Db &db, const FilaSubPestana &anterior, const EdicionSubPestana &fila)
{
    const auto n = numerosFila(fila);
    if (!n)
        return Status::failureOf(n);
    // The five values of the SET come first and the five of the WHERE after them. The parent's
    // code is there twice, for Grupo and IdCodigoPestanaPadre.
    QVariantList params { n->codigoSub, fila.descripcion, n->orden, n->grupo, n->grupo };
    params += claveFila(anterior);
    const auto r = db.exec(QStringLiteral("UPDATE SubPestanas SET IdCodigoSubPestana = ?, "
                                          "Descripcion = ?, Orden = ?, EsGrupo = 1, Grupo = ?, "
                                          "IdCodigoPestanaPadre = ? WHERE ")
            + QLatin1String(kFilaLeida),
        params);
    if (!r)
        return falloBd(db, r);
    // Zero rows means that the key columns no longer hold what was read, so nothing has been
    // written.
    if (*r == 0)
        return Status::failure(
            QStringLiteral("Otro terminal ha cambiado o borrado este subpanel. Vuelva a leerlo."));
    return Status();
}

// Removes just the place under the parent; the panel's row in Pestanas and its buttons stay.
Status eliminaFilaSubPestana(Db &db, const FilaSubPestana &fila)
{
    return ejecuta(db, QStringLiteral("DELETE FROM SubPestanas WHERE ") + QLatin1String(kFilaLeida),
        claveFila(fila));
}

// Keeps generated panels off kPestanaTop40, which rebuildTop40 deletes and writes anew: 997 gives
// 998, but 998 gives 1000.
int siguienteCodigoGenerado(int codigo)
{
    const int siguiente = codigo + 1;
    return siguiente == kPestanaTop40 ? siguiente + 1 : siguiente;
}

namespace {

constexpr int kDescripcionPanel = 50; // Pestanas.Descripcion

// The rows a generation appends, sent in three batches.
struct FilasGeneradas
{
    // Each entry lists its values in the column order of the matching statement in escribe.
    // Nothing else ties the two, so they must change together.
    std::vector<QVariantList> pestanas;
    std::vector<QVariantList> subPestanas;
    std::vector<QVariantList> botones;
};

// A family's articles, by description.
using Articulos = std::vector<int>;

// A family without a description goes by its code, so its tab is not left without a name.
QString nombreFamilia(int idCategoria, const QString &descripcion)
{
    return descripcion.isEmpty() ? QString::number(idCategoria) : descripcion;
}

// The group panels' name: the family's with " 2", cut so it fits the column.
QString nombreGrupo(const QString &familia)
{
    // A name of 50 characters keeps its first 48, and the suffix brings it back to 50. Both group
    // panels of a large family get this same name.
    return familia.left(kDescripcionPanel - 2) + QStringLiteral(" 2");
}

// The family's buttons and group panels into `filas`; gives the last code it used.
int botonesFamilia(FilasGeneradas &filas, int departamento, int pestana, int idCategoria,
    const QString &nombre, const Articulos &articulos, int *grupos)
{
    // k is the button code and runs on across pages, pos the place within a group page, codigo the
    // last panel code used and x the number of group panels. With 45 articles, buttons 0 to 39
    // fill the panel's own page and 40 to 44 take places 0 to 4 of the first group page.
    int k = 0;
    int codigo = pestana;
    int x = 0;
    bool agrupado = false;
    int pos = 0;
    const QString grupo = nombreGrupo(nombre);
    for (int idProducto : articulos) {
        // From button 40 on, nSubPanel holds the panel's own code. page finds those buttons by
        // their code and PosOriginal, so that value does not decide their page.
        filas.botones.push_back({ departamento, pestana, k, idCategoria, idProducto,
            agrupado ? pestana : 0, agrupado ? pos : 0 });
        if (agrupado)
            ++pos;
        ++k;
        // Tested after k has been raised, so a group panel is made as soon as a page is full: 39
        // articles give none, 40 give one, 80 or more give two.
        if (k == 40 || k == 80) {
            codigo = siguienteCodigoGenerado(codigo);
            // The new code doubles as the order and the name as the label; the last value ties the
            // group panel to the family's panel.
            filas.pestanas.push_back(
                { departamento, codigo, codigo, grupo, grupo, 15, 0, 1, pestana });
            // Orden stands before Descripcion in this statement. The new code goes into
            // IdCodigoSubPestana and the family's panel code into IdCodigoPestana, so both group
            // rows share one IdCodigoPestana; mainTabs allows for that when it works out the
            // pages.
            filas.subPestanas.push_back(
                { departamento, pestana, codigo, pestana, grupo, pestana, pestana });
            ++x;
            agrupado = true;
            pos = 0;
        }
    }
    if (grupos)
        *grupos = x;
    // Equal to pestana when no group panel was made. reconstruye goes on counting from here.
    return codigo;
}

// Opens no transaction, so undoing the earlier batches when a later one fails is up to the
// caller's.
Status escribe(Db &db, const FilasGeneradas &filas)
{
    struct Lote
    {
        const char *sql;
        // A reference, so the rows are not copied; filas outlives the call.
        const std::vector<QVariantList> &valores;
    };
    const Lote lotes[] = {
        { "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, Etiqueta, "
          "cFondo, cTexto, EsGrupo, Grupo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            filas.pestanas },
        { "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, Orden, "
          "Descripcion, Etiqueta, CFondo, CTexto, EsGrupo, Grupo, IdCodigoPestanaPadre) "
          "VALUES (?, ?, ?, ?, ?, '', 15, 0, 1, ?, ?)",
            filas.subPestanas },
        { "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
          "IdProducto, nSubPanel, PosOriginal) VALUES (?, ?, ?, ?, ?, ?, ?)",
            filas.botones },
    };
    for (const Lote &l : lotes) {
        // A run in which no family reaches 40 articles has no SubPestanas rows to send.
        if (l.valores.empty())
            continue;
        const auto r = db.execEach(QString::fromLatin1(l.sql), l.valores);
        if (!r)
            return falloBd(db, r);
    }
    return Status();
}

// This order becomes the order of the keys. IdProducto settles equal descriptions, so repeated
// runs place them alike.
Result<Articulos> articulosFamilia(Db &db, int idCategoria)
{
    auto r = db.query(QStringLiteral("SELECT IdProducto FROM Productos WHERE IdCategoria = ? "
                                     "ORDER BY Descripcion, IdProducto"),
        { idCategoria });
    if (!r)
        return Result<Articulos>::failureOf(r);
    Articulos a;
    a.reserve(size_t(r->size()));
    for (const QSqlRecord &f : *r)
        a.push_back(f.value(0).toInt());
    return a;
}

} // namespace

// Adds a family's keys to panel pestana, whose own row is not written, and returns how many group
// panels it made, 0 to 2. Nothing is deleted first and the inserts have no conflict clause, so the
// panel's button codes and the panel codes after pestana must be free.
Result<int> GeneraBotonesFamilia(
    Db &db, int departamento, int pestana, int idCategoria, const QString &descripcion)
{
    const auto articulos = articulosFamilia(db, idCategoria);
    if (!articulos)
        return Result<int>::failureOf(articulos);
    FilasGeneradas filas;
    int grupos = 0;
    botonesFamilia(filas, departamento, pestana, idCategoria,
        nombreFamilia(idCategoria, descripcion), *articulos, &grupos);
    if (auto s = escribe(db, filas); !s)
        return Result<int>::failureOf(s);
    return grupos;
}

namespace {

// Deletes the panels of one department, or of all when none is given, and builds one main panel
// for each family. It must run inside a transaction, because the old rows are gone before the
// first new one is stored.
Status reconstruye(
    Db &db, std::optional<int> departamento, const std::function<Status()> &trasBorrar)
{
    static const char *const kTablas[] = { "Botones", "Pestanas", "SubPestanas" };
    // The best-seller tab lives in these tables and goes with the rest; rebuildTop40 has to write
    // it again.
    for (const char *tabla : kTablas) {
        const QString sql = QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla));
        // With no department the statement has no WHERE and empties the table.
        const Status s = departamento
            ? ejecuta(db, sql + QStringLiteral(" WHERE IdDepartamento = ?"), { *departamento })
            : ejecuta(db, sql, {});
        if (!s)
            return s;
    }
    if (trasBorrar) {
        if (auto s = trasBorrar(); !s)
            return s;
    }

    std::vector<int> departamentos;
    // A department given by the caller is used as it is, without being looked up in Departamentos.
    if (departamento) {
        departamentos.push_back(*departamento);
    } else {
        auto r = db.query(
            QStringLiteral("SELECT IdDepartamento FROM Departamentos ORDER BY IdDepartamento"));
        if (!r)
            return Status::failureOf(r);
        for (const QSqlRecord &f : *r)
            departamentos.push_back(f.value(0).toInt());
    }

    struct Familia
    {
        int id;
        QString nombre;
        Articulos articulos;
    };
    std::vector<Familia> familias;
    {
        auto r = db.query(
            QStringLiteral("SELECT IdCategoria, Descripcion FROM Categorias ORDER BY IdCategoria"));
        if (!r)
            return Status::failureOf(r);
        // Maps a family's code to its position in familias. A position stays right while the
        // vector grows, where a pointer to an element would not.
        std::map<int, size_t> indice;
        for (const QSqlRecord &f : *r) {
            const int id = f.value(0).toInt();
            indice[id] = familias.size();
            familias.push_back({ id, nombreFamilia(id, f.value(1).toString()), {} });
        }
        // Every family's articles in one read, kept for every department.
        const Status s = db.visit(QStringLiteral("SELECT IdCategoria, IdProducto FROM Productos "
                                                 "ORDER BY IdCategoria, Descripcion, IdProducto"),
            {}, [&](const platform::RowView &fila) {
                // Articles whose family has no row in Categorias are passed over and get no key.
                // Within a family they arrive in the same order articulosFamilia gives.
                const auto it = indice.find(fila.value(0).toInt());
                if (it != indice.end())
                    familias[it->second].articulos.push_back(fila.value(1).toInt());
                return true;
            });
        if (!s)
            return s;
    }

    FilasGeneradas filas;
    // The counter is not reset between departments. When all are built, with families of 10 and 50
    // articles, the first department uses 0 and 1 for its panels and 2 for a group panel, and the
    // second starts at 3.
    int codigo = departamento ? 1 : 0;
    if (codigo == kPestanaTop40)
        ++codigo;
    for (int d : departamentos) {
        for (const Familia &f : familias) {
            // A family without articles still gets its panel. The two closing zeros make it a main
            // panel without a parent.
            filas.pestanas.push_back({ d, codigo, codigo, f.nombre, f.nombre, 15, 0, 0, 0 });
            const int ultimo
                = botonesFamilia(filas, d, codigo, f.id, f.nombre, f.articulos, nullptr);
            // ultimo includes the group panels, so the next family starts after them and the codes
            // do not collide.
            codigo = siguienteCodigoGenerado(ultimo);
        }
    }
    return escribe(db, filas);
}

} // namespace

Status generaPaneles(
    Db &db, std::optional<int> departamento, const std::function<Status()> &trasBorrar)
{
    // Deleting and rebuilding share one transaction, so a failure at any step keeps the panels
    // that were there.
    return enTransaccion(db, [&] { return reconstruye(db, departamento, trasBorrar); });
}

// Asks first, and any answer other than -1 leaves the panels untouched.
void GeneraPanelesComando(std::optional<int> departamento)
{
    if (common::PreguntaMensaje(QStringLiteral("Atención!, Se generaran todos los paneles "
                                               "automáticamente, ¿Desea Continuar?"),
            32, QStringLiteral("Eliminar definición"))
        != -1)
        return;
    // A failure is shown and ends the command, so the closing message appears only after a
    // completed run.
    if (auto s = generaPaneles(terminal::ConexionBD(), departamento); !s) {
        common::MuestraFallo(QStringLiteral("No se han podido generar los paneles:"), s.error(),
            QStringLiteral("Creación de Paneles"));
        return;
    }
    platform::Modal::msgBox(QStringLiteral("PROCESO TERMINADO"),
        QStringLiteral("Creación de Paneles"), QMessageBox::Warning);
}

} // namespace kuz::sales::panel
