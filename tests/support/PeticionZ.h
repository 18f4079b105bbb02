#pragma once

#include "closing/PeticionCierre.h"

#include <QString>

namespace kuz::test {

// The Z of the restaurant (department 1) by waiter 1 on terminal "1", its report to `destino`.
inline closing::PeticionCierre peticionZ(const QString &destino)
{
    closing::PeticionCierre p;
    p.z = true;
    p.departamento = 1;
    p.dptoCierre = 1;
    p.camarero = 1;
    p.idKuz = QStringLiteral("1");
    p.destino = destino;
    return p;
}

} // namespace kuz::test
