#pragma once

#include "printing/page/RegistroPagina.h"

#include <QStringList>

namespace kuz::test {

// A recording sheet that tells, when it goes, how its document ended.
class HojaRegistro : public printing::RegistroPagina
{
public:
    explicit HojaRegistro(QStringList &fines)
        : m_fines(fines)
    { }
    ~HojaRegistro() override
    {
        m_fines << (cancelado() ? QStringLiteral("cancelada")
                : finalizado()  ? QStringLiteral("terminada")
                                : QStringLiteral("abierta"));
    }

private:
    QStringList &m_fines;
};

} // namespace kuz::test
