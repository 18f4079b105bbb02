#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// Lines that change table: the hold on both tables, the move of lines by their IDs and the
// renumbering of a table. Every routine runs inside its caller's transaction and commits
// nothing.
namespace kuz::data {

struct MesaDeLineas
{
    int departamento = 0;
    QString mesa;
};

// The lines of the two tables held for the caller's transaction, in one fixed order (lower
// department first, then lower table code), so that two moves crossing the same two tables
// never wait on each other: FOR UPDATE on PostgreSQL; on SQLite the transaction holds the
// database already. Each table's line IDs, in line-number order.
platform::Result<std::pair<std::vector<qint64>, std::vector<qint64>>> bloqueaMesas(
    platform::Db &db, const MesaDeLineas &a, const MesaDeLineas &b);

// A held line with the values a move of its whole table reads of it.
struct LineaBloqueada
{
    qint64 id = 0;
    int secuencia = 0;
    QVariant edo;
    QVariant nTiquet;
    QVariant comensales;
    QVariant camarero;
    QVariant nMesaOrden;
    QVariant habitacion;
};

// bloqueaMesas with each table's lines, in line-number order, as they stand under the hold.
platform::Result<std::pair<std::vector<LineaBloqueada>, std::vector<LineaBloqueada>>>
bloqueaLineasMesas(platform::Db &db, const MesaDeLineas &a, const MesaDeLineas &b);

// The table's last line (the highest number other than the service-charge line's): the values
// a move takes over from it. nullopt for a table without lines.
platform::Result<std::optional<QSqlRecord>> ultimaLinea(
    platform::Db &db, int departamento, const QString &mesa);

// A value every moved line takes: bound, or, with `desdeColumna`, the moved line's own value of
// that column before the move (DptoOrigen from Departamento). Column names are the program's.
struct ColumnaMovida
{
    QString columna;
    QVariant valor;
    QString desdeColumna;
};

struct LineasMovidas
{
    int movidas = 0; // lines found and moved; fewer than asked when another terminal took some
    int primera = 0; // the first number given, 0 when none moved
};

// Moves the lines whose ID is in `ids` to table `mesa` of department `departamento`: in their
// former number order, numbered after the destination's last line (the service-charge line,
// 99, keeps its number when the destination has none; no other line takes it), with the
// values of `columnas`. A number another terminal took on the destination meanwhile (a free
// table it opened) is settled by numbering again.
platform::Result<LineasMovidas> moveLines(platform::Db &db, const std::vector<qint64> &ids,
    int departamento, const QString &mesa, const std::vector<ColumnaMovida> &columnas = {});

// The lines that go wherever the lines `ids` of the table go: those lines and every line that
// hangs from one of them through ID_Origen (its options, set-menu dishes and their own), in
// line-number order. Lines of other tables are never taken.
platform::Result<std::vector<qint64>> conDependientes(
    platform::Db &db, int departamento, const QString &mesa, const std::vector<qint64> &ids);

// Numbers the table's lines 1, 2, 3 .. in their present order, by ID, as the database holds
// them (the service-charge line keeps 99).
platform::Status renumber(platform::Db &db, int departamento, const QString &mesa);

} // namespace kuz::data
