#pragma once

#include "platform/core/Result.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QFlags>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <optional>

namespace kuz::stats {

// The selection fields a listing honours; the others never reach its statement.
enum class CampoEstadistica : unsigned {
    ListaDepartamentos = 1 << 0, // ticked departments (they win over the range when any)
    RangoDepartamentos = 1 << 1, // Departamento >= ? / <= ?, each bound when not blank
    Periodo = 1 << 2, // FechaHotel (Fecha under "Día Actual") between the pickers
    Tipo = 1 << 3, // "Comida", "Bebida", "Otros"
    Tarifa = 1 << 4, // "Por Tarifa": 'M' or 'T'
    Camareros = 1 << 5, // "Por Camarero": the ticked waiters, when any
    FamiliaCodigo = 1 << 6, // "x Articulo y Familia" with its four boxes
    Horas = 1 << 7, // "Por Horas" with both boxes
    Habitacion = 1 << 8, // rooms beginning with the text
    Mesa = 1 << 9,
    // The kind, the tariff and the family/code ranges apply only beside a department or date
    // condition; the hours and the room stand on their own.
    SoloConBase = 1 << 10,
};
Q_DECLARE_FLAGS(CamposEstadistica, CampoEstadistica)
Q_DECLARE_OPERATORS_FOR_FLAGS(CamposEstadistica)

// A statement's condition: the SQL, with one "?" per value, joined by AND; empty when nothing
// applies. The column names come from this code, never from the selection.
struct CondicionSql
{
    QString sql;
    QVariantList valores;

    // " WHERE " and the condition, or nothing.
    QString donde() const;
    // " AND " and the condition, or nothing: after a listing's own conditions.
    QString y() const;
};

// The columns a condition names per field, for a statement over another table or join; the
// defaults are the statistics views' own.
struct ColumnasCondicion
{
    QString departamento = QStringLiteral("Departamento");
    QString fecha = QStringLiteral("FechaHotel");
    QString fechaDiaActual = QStringLiteral("Fecha"); // the date under "Día Actual"
    QString tipo = QStringLiteral("Tipo");
    QString tarifa = QStringLiteral("Tarifa");
    QString camarero = QStringLiteral("Camarero");
    QString familia = QStringLiteral("Categoria");
    QString codigo = QStringLiteral("Codigo");
    QString hora = QStringLiteral("Hora");
    QString habitacion = QStringLiteral("Habitacion");
    QString mesa = QStringLiteral("Mesa");
};

// The seconds an hour box stands for: "9" (or "09") the whole hour, 9:00:00 to 9:59:59;
// "9:00", "14:30" (the keypad's "9,30" alike) that minute, h:mm:00 to h:mm:59.
struct HoraEstadistica
{
    QTime desde;
    QTime hasta;
    QString texto; // the box completed: "9:00" for "9", "14:30" as typed
};

// The hour typed in the box called `nombre` ("La hora inicial"): nothing when blank; a
// Spanish reason naming the box when it is no hour, above 23 or its minutes above 59.
platform::Result<std::optional<HoraEstadistica>> LeeHoraEstadistica(
    const QString &texto, const QString &nombre);

// The condition of the honoured fields of `sel`, each column after `prefijo` ("Base_Esta."
// where a join makes the names ambiguous) and named as `columnas` says. A box that is not a
// whole number or an hour, or an end date before the start, is refused with a Spanish reason
// naming it.
platform::Result<CondicionSql> CondicionEstadistica(const SeleccionEstadistica &sel,
    CamposEstadistica campos, const QString &prefijo = {}, const ColumnasCondicion &columnas = {});

} // namespace kuz::stats
