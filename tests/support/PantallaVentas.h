#pragma once

#include "terminal/TerminalParams.h"

namespace kuz::test {

// The terminal switches a sales-screen test starts from: no table holds, no card readers, no
// floor plans or breakfasts, plain totals, no covers or price questions; a fixture changes what
// its case needs after this.
inline void parametrosPantallaVentas()
{
    Param.lBloqueoMesasAbiertas = 0;
    Param.lBloqueaAperturaMesas = QStringLiteral("0");
    Param.lTarjetaCamarero = QStringLiteral("0");
    Param.lTarjetaCamareroVornisk = QStringLiteral("0");
    Param.lLiberaCamarero = QStringLiteral("0");
    Param.lTimerActualizaMesas = QStringLiteral("1");
    Param.lPlanoMesasActivo = false;
    Param.lPlanningMesas = QStringLiteral("0");
    Param.lDesayunos = QStringLiteral("0");
    Param.lFormatoImpHestrava = QStringLiteral("0");
    Param.lObliPax = QStringLiteral("0");
    Param.lVisualizaPrecio = QStringLiteral("0");
    Param.lPonOrdenPlatosdeFamilia = QStringLiteral("0");
}

// A booking's own questions off as well: no course by product or by text, no diner position, no
// customer data asked when a table opens or is charged.
inline void parametrosReserva()
{
    parametrosPantallaVentas();
    Param.lPonOrdenPlatosxArticulo = 0;
    Param.lOrdenPlatoTexto = 0;
    Param.lActivadoPosicionPlatoenKUZ = 0;
    Param.lPideInfoClienteCreaMesa = 0;
    Param.lPideinfoClienteCobro = 0;
}

} // namespace kuz::test
