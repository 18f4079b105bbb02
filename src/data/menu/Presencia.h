#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

namespace kuz::platform {
class Db;
}

// Staff attendance: the rows of ControlPresencia and the lists of the attendance frame. The
// window shows the messages; these routines only read and write.
namespace kuz::data {

enum class ResultadoPresencia {
    Registrado, // written
    SinEntrada, // a leaving with no arrival for that department, day and shift
    YaRegistrado, // an arrival while the stay is open (here or on another terminal)
};

// Records an arrival ("ENTRADA") or a leaving ("SALIDA") of `camarero` in `departamento` on
// `fecha` and `turno`, in one transaction on ConexionBD. A leaving completes the latest stay
// (a second leaving moves its time); an arrival opens a new one unless the latest is open.
// Times are stored to the second. A database failure is a failure with a Spanish message.
platform::Result<ResultadoPresencia> GrabaPresencia(int camarero, int departamento,
    const QDate &fecha, const QTime &hora, const QString &tipo, const QString &turno);
// The same on a given connection; `trasLeer` runs between the read and the write, with the
// transaction open (tests of two terminals registering at once).
platform::Result<ResultadoPresencia> GrabaPresencia(platform::Db &db, int camarero,
    int departamento, const QDate &fecha, const QTime &hora, const QString &tipo,
    const QString &turno, const std::function<void()> &trasLeer = {});

struct DepartamentoPresencia
{
    int IdDepartamento;
    QString Descripcion;
};
// Every department, by IdDepartamento.
platform::Result<std::vector<DepartamentoPresencia>> DepartamentosPresencia();
// Every staff name, by Nombre.
platform::Result<QStringList> NombresPersonal();

// The code of the row whose Descripcion / Nombre equals `texto` without its leading and
// trailing blanks (letter case counts); 0 when none. When several match, the lowest code.
platform::Result<int> CodigoDepartamentoPorDescripcion(const QString &texto);
platform::Result<int> CodigoPersonalPorNombre(const QString &texto);

} // namespace kuz::data
