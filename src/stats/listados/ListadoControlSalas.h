#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Control de Sala": the board services the room-service control recorded per date,
// shift, room and extras in the ticked departments (or the department range) over the period,
// as a workbook whatever the destination: a row per group, a subtotal at every change of shift
// and the total. An empty result gives the notice and an empty workbook.
platform::Status ListadoControlSalas(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace control_salas_interno {

// A result row: the services of a date, department, shift, room and extras value, and the
// latest time they were registered.
struct FilaControlSala
{
    QDate fecha;
    int departamento = 0;
    QString turno;
    qint64 servicios = 0;
    QTime hora;
    QString hab;
    qint64 extras = 0;
};

// The statement's columns and what follows its condition (the benchmark's floor reads them
// bare).
extern const QString kColumnas;
extern const QString kGrupo;

} // namespace control_salas_interno

} // namespace kuz::stats
