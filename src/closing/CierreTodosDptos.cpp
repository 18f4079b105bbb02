#include "closing/CierreTodosDptos.h"

#include "closing/AmbitoCierre.h"
#include "platform/db/ReadTransaction.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;

namespace kuz::closing {

namespace {

FinCierre listadoTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &e)
{
    const PeticionCierre p = peticionTodosDptos(peticion);
    auto filtro = filtroTodosDptos(p);
    if (!filtro.ok()) {
        e.avisos.aviso(filtro.error(), kTituloSinIdKuz);
        return FinCierre::Rehusado;
    }
    platform::ReadTransaction lectura(db);
    auto lineas = seleccionaLineas(db, *filtro, terminal::Param.PreFactura != u"0", false);
    if (!lineas.ok()) {
        e.avisos.aviso(lineas.error(), QStringLiteral("Error"));
        return FinCierre::Detenido;
    }
    // An empty day prints and says nothing.
    if (lineas->empty())
        return FinCierre::Hecho;
    e.noDisponible(QStringLiteral("Cierre de Todos los Departamentos"));
    return FinCierre::Detenido;
}

} // namespace

FinCierre ListadoXTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno)
{
    PeticionCierre p = peticion;
    p.z = false;
    return listadoTodosDptos(db, p, entorno);
}

FinCierre ListadoZTodosDptos(Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno)
{
    PeticionCierre p = peticion;
    p.z = true;
    return listadoTodosDptos(db, p, entorno);
}

} // namespace kuz::closing
