#pragma once

#include "platform/core/Result.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QFlags>
#include <QString>
#include <QVariantList>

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

// The condition of the honoured fields of `sel`, each column after `prefijo` ("Base_Esta."
// where a join makes the names ambiguous). A box that is not a whole number, or an end date
// before the start, is refused with a Spanish reason naming it.
platform::Result<CondicionSql> CondicionEstadistica(
    const SeleccionEstadistica &sel, CamposEstadistica campos, const QString &prefijo = {});

} // namespace kuz::stats
