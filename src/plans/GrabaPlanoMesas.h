#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

// Storing a plan drawn in the designer: its elements replace the plan's rows in one
// transaction, stamped with the next number of the save counter.
namespace kuz::plans {

// One element of the surface as it is saved. Positions in twips of the surface.
struct ElementoGrabado
{
    int indice = 0; // stored as Mesa
    int forma = 0; // the picture's tag, stored as Imagen
    QString numero; // the number shown, without the plan's prefix
    bool decoracion = false; // stored without a table code
    QPointF imagen;
    QPointF etiqueta;
    // Where its kitchen marker stands; one without a marker stores it at 0, 0.
    std::optional<QPointF> cocina;
};

struct PeticionGrabaPlano
{
    int departamento = 0;
    QString plano; // the plan's name, FK_Plano
    QString modo; // the editing mode; a save replaces the plan's rows in either
    QString fondo; // the background file stored on every row
    bool predeterminado = false; // the plan becomes the department's only default
    std::vector<ElementoGrabado> elementos;
};

// The table code of a shown number on a plan whose prefix is `prefijo`: the prefix once.
QString CodigoMesaPlano(const QString &prefijo, const QString &numero);
// The number a stored code shows: the code without the plan's prefix when it begins with it.
QString NumeroMesaPlano(const QString &prefijo, const QString &codigo);
// The plan's table-code prefix (CaracterMesa, trimmed; "" for none).
platform::Result<QString> PrefijoPlano(platform::Db &db, int departamento, const QString &plano);

// Saves the plan: the counter row taken first (saves of one plan take turns), the plan's rows
// deleted, one row per element, and with `predeterminado` the department's other plans no longer
// the default. Nothing changes when a step fails. Gives the save's number.
platform::Result<int> GrabaPlanoMesas(platform::Db &db, const PeticionGrabaPlano &peticion);
// The same inside the caller's transaction, which commits it (the designer's guard).
platform::Result<int> EscribePlanoMesas(platform::Db &db, const PeticionGrabaPlano &peticion);

} // namespace kuz::plans
