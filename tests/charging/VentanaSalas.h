#pragma once

#include "charging/frmDesa.h"

#include <memory>

namespace kuz::test {

// "Control de Salas" as the sales screen hands it over: department 1, "Restaurante", on
// `turno`; not loaded yet.
inline std::unique_ptr<charging::frmDesa> creaVentanaSalas(
    const QString &turno = QStringLiteral("Mañana"))
{
    auto f = std::make_unique<charging::frmDesa>();
    f->codDptoInicial = QStringLiteral("1");
    f->dptoInicial = QStringLiteral("Restaurante");
    f->turnoInicial = turno;
    return f;
}

// The same window, opened.
inline std::unique_ptr<charging::frmDesa> abreVentanaSalas(
    const QString &turno = QStringLiteral("Mañana"))
{
    auto f = creaVentanaSalas(turno);
    f->load();
    return f;
}

} // namespace kuz::test
