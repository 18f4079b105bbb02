#pragma once

#include "printing/PerfilImpresora.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/page/RegistroPagina.h"

#include <QStringList>

#include <memory>
#include <optional>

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

// Opens a recording sheet for a page bill, its lines 0.1 cm apart; with `lineas`, the printer
// profile's lines a page set to it first.
inline printing::bill::AbrePaginaPreticket abreHojaRegistro(
    QStringList &fines, std::optional<int> lineas = std::nullopt)
{
    return [&fines, lineas](const QString &) {
        if (lineas)
            printing::Perfil.nImpLineas = *lineas;
        auto h = std::make_unique<HojaRegistro>(fines);
        h->setAltoLinea(0.1);
        return platform::Result<std::unique_ptr<printing::DispositivoPagina>>(std::move(h));
    };
}

} // namespace kuz::test
