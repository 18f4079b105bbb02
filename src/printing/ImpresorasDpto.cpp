#include "printing/ImpresorasDpto.h"

#include "terminal/Globals.h"

namespace kuz::printing {

namespace {

// The column of each selector; the statement is picked from this list, never built from input.
const char *consulta(int selector)
{
    switch (selector) {
    case 0:
        return "SELECT Impresora1 FROM Departamentos WHERE IdDepartamento = ?";
    case 1:
    case 2:
        return "SELECT Impresora2 FROM Departamentos WHERE IdDepartamento = ?";
    case 3:
        return "SELECT Impresora3 FROM Departamentos WHERE IdDepartamento = ?";
    case 4:
        return "SELECT Impresora4 FROM Departamentos WHERE IdDepartamento = ?";
    case 5:
        return "SELECT Impresora5 FROM Departamentos WHERE IdDepartamento = ?";
    case 6:
        return "SELECT Impresora6 FROM Departamentos WHERE IdDepartamento = ?";
    case 7:
        return "SELECT Impresora7 FROM Departamentos WHERE IdDepartamento = ?";
    case 10:
        return "SELECT ImpresoraTodo1 FROM Departamentos WHERE IdDepartamento = ?";
    case 11:
        return "SELECT ImpresoraTodo2 FROM Departamentos WHERE IdDepartamento = ?";
    case 12:
        return "SELECT ImpresoraTodo3 FROM Departamentos WHERE IdDepartamento = ?";
    case 13:
        return "SELECT Impresora2Dpto FROM Departamentos WHERE IdDepartamento = ?";
    case 14:
        return "SELECT ImpresoraAnulaciones FROM Departamentos WHERE IdDepartamento = ?";
    default:
        return nullptr;
    }
}

} // namespace

platform::Result<QString> DevuelveImpresoraDpto(int dpto, int selector)
{
    const char *sql = consulta(selector);
    if (!sql)
        return QString();
    auto v = ConexionBD().scalar(QString::fromLatin1(sql), { dpto });
    if (!v.ok())
        return platform::Result<QString>::failure(v.error());
    return v->isNull() ? QString() : v->toString();
}

} // namespace kuz::printing
