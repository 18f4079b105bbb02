#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// What a floor plan shows, read from the database: its drawn rows, the state picture of each
// table and its kitchen marker. Three reads whatever the plan's size.
namespace kuz::plans {

// One PlanningMesa row. Positions in twips of the plan surface; a row without a table code is
// a decoration.
struct FilaPlano
{
    int departamento = 0;
    QString plano; // FK_Plano
    int mesa = 0; // the element's index on the surface
    QString numMesa;
    int forma = 0; // Imagen
    double posX = 0, posY = 0;
    double nMesaPosX = 0, nMesaPosY = 0;
    double cocinaPosX = 0, cocinaPosY = 0;
    QString fondo;
    int dptoOrigen = 0;
};

// A row as drawn: its picture (of the table pictures, or of the decorations for a decoration)
// and whether its kitchen marker shows.
struct ElementoPlano
{
    FilaPlano fila;
    bool decoracion = false;
    int imagen = 0;
    bool cocina = false;
};

// The rows of plan `plano` of department `departamento`, by plan name and index.
platform::Result<std::vector<FilaPlano>> LeeFilasPlano(
    platform::Db &db, int departamento, const QString &plano);
// The department's default plan: its rows marked default that carry the department's
// description `descripcion` (as it was when the plan was saved). Two default plans come
// together, by plan name and index.
platform::Result<std::vector<FilaPlano>> LeeFilasPredeterminado(
    platform::Db &db, int departamento, const QString &descripcion);

// The rows with their pictures: a table's state is the one it has open in `dptoEstados`, else
// in the extended-plan department `dptoAmpliado`; its kitchen marker shows while the first line
// of the table open in the row's own department has been sent to the kitchen.
platform::Result<std::vector<ElementoPlano>> EstadosPlano(
    platform::Db &db, const std::vector<FilaPlano> &filas, int dptoEstados, int dptoAmpliado);

// The room list of a department: its plans' names in room order (IdSala).
platform::Result<QStringList> SalasDepartamento(platform::Db &db, int departamento);

} // namespace kuz::plans
