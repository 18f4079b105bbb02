#pragma once

#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QString>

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

// The set-menu tests' dining room: the clock at 10/05/2024 13:30, the booking switches of
// parametrosReserva with advanced set menus on and options as text, euros; the rows to insert are
// department 1 "Comedor" and waiter 2 "Ana" (ahead of each fixture's own catalogue).
inline QString comedorMenus()
{
    platform::Clock::set(QDateTime(QDate(2024, 5, 10), QTime(13, 30, 0)));
    parametrosReserva();
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    Param.lActivaGestionSpa = 0;
    Param.lMenusAvanzado = 1;
    lPreguntaPosicionPlato = false;
    cMonedaDpto = QStringLiteral("EUR");
    cIDKuz = QStringLiteral("B");
    return QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
        "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
        "FamiliaServicio, ArticuloServicio, PreguntaSelecTarifa, CogePreciosEscandallo) VALUES "
        "(1, 'Comedor', 1, 10, 0, 0, 0, 0, 9, 1, 0, 0);"
        "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN, PuedeInvitar) VALUES "
        "(2, 'Ana', 0, 0);");
}

} // namespace kuz::test
