#pragma once

// The closed documents of a period, one row per ticket or delivery note, as one grouped
// subquery over Base_Esta that the listing reads back with its own conditions on the outer
// query. Each run reads its own rows: no work table, nothing another terminal's run can drop
// or fill under it.
//
//   VentasPorTicket tickets(desde, hasta, {
//       { QStringLiteral("Comensales"), QStringLiteral("Comensales"), true },
//       { QStringLiteral("SumaDeMiComida"), QStringLiteral("SUM(MiComida)"), false } });
//   tickets.lineas(familias);                        // inside: which lines count
//   tickets.documentos(dptos);                       // outside: which documents are read
//   tickets.documentos(CondicionInvitacion(codigos, 3, true));
//   tickets.lee(db, [](const platform::RowView &r) { ... r.value(VentasPorTicket::kClaves) ... });

#include "data/lookups/FormasPago.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace kuz::platform {
class Db;
class RowView;
} // namespace kuz::platform

namespace kuz::stats {

// A column of a document: `expresion` over Base_Esta's columns, read back as `nombre`. A value
// of the document (the same on each of its lines) is grouped by; any other is an aggregate.
struct ColumnaTicket
{
    QString nombre;
    QString expresion;
    bool agrupa = false;
};

class VentasPorTicket
{
public:
    // The document's keys come first in every row, in this order: Departamento, FechaHotel,
    // N_Tiquet, Albaran; the caller's columns follow from position kClaves on.
    static constexpr int kClaves = 4;
    // The amounts of the five payment slots, a Null slot as 0.
    static const QString kImportePagos;

    // The documents whose business date lies from `desde` to `hasta`, both counted.
    VentasPorTicket(QDate desde, QDate hasta, QList<ColumnaTicket> columnas);

    // Only the lines meeting `condicion` (on Base_Esta's columns) count; added with AND.
    void lineas(const CondicionSql &condicion);
    // Only the documents meeting `condicion` (on the columns' names) are read; added with AND.
    void documentos(const CondicionSql &condicion);

    // SELECT <keys, columns> FROM (SELECT .. FROM Base_Esta WHERE .. GROUP BY ..) t
    // [WHERE ..] ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran: the business day's
    // documents together, the same order on both engines.
    QString sentencia() const;
    QVariantList valores() const;

    // The rows in that order; `fila` returns false to stop.
    platform::Status lee(
        platform::Db &db, const std::function<bool(const platform::RowView &)> &fila) const;

private:
    QDate m_desde;
    QDate m_hasta;
    QList<ColumnaTicket> m_columnas;
    QStringList m_lineas;
    QVariantList m_valoresLineas;
    QStringList m_documentos;
    QVariantList m_valoresDocumentos;
};

// The documents whose first payment slot (Fp0) is one of the first `lugares` invitation codes
// (those that are not -1), or with `excluye` the others. With no codes, excluding leaves out
// nothing (an empty condition) and keeping only them keeps nothing.
CondicionSql CondicionInvitacion(const data::CodigosInvita &codigos, int lugares, bool excluye);

} // namespace kuz::stats
