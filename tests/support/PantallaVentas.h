#pragma once

#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QString>

namespace kuz::test {

// The terminal switches a sales-screen test starts from: no table holds, no card readers, no
// floor plans or breakfasts, plain totals, no covers or price questions, no handheld server (an
// empty switch counts as on, and its port would be refused); a fixture changes what its case
// needs after this.
inline void parametrosPantallaVentas()
{
    terminal::Param.lConexionPDA = QStringLiteral("0");
    terminal::Param.lBloqueoMesasAbiertas = 0;
    terminal::Param.lBloqueaAperturaMesas = QStringLiteral("0");
    terminal::Param.lTarjetaCamarero = QStringLiteral("0");
    terminal::Param.lTarjetaCamareroVornisk = QStringLiteral("0");
    terminal::Param.lLiberaCamarero = QStringLiteral("0");
    terminal::Param.lTimerActualizaMesas = QStringLiteral("1");
    terminal::Param.lPlanoMesasActivo = false;
    terminal::Param.lPlanningMesas = QStringLiteral("0");
    terminal::Param.lDesayunos = QStringLiteral("0");
    terminal::Param.lFormatoImpHestrava = QStringLiteral("0");
    terminal::Param.lObliPax = QStringLiteral("0");
    terminal::Param.lVisualizaPrecio = QStringLiteral("0");
    terminal::Param.lPonOrdenPlatosdeFamilia = QStringLiteral("0");
}

// A booking's own questions off as well: no course by product or by text, no diner position, no
// customer data asked when a table opens or is charged.
inline void parametrosReserva()
{
    parametrosPantallaVentas();
    terminal::Param.lPonOrdenPlatosxArticulo = 0;
    terminal::Param.lOrdenPlatoTexto = 0;
    terminal::Param.lActivadoPosicionPlatoenKUZ = 0;
    terminal::Param.lPideInfoClienteCreaMesa = 0;
    terminal::Param.lPideinfoClienteCobro = 0;
}

// The set-menu tests' dining room: the clock at 10/05/2024 13:30, the booking switches of
// parametrosReserva with advanced set menus on and options as text, euros; the rows to insert are
// department 1 "Comedor" and waiter 2 "Ana" (ahead of each fixture's own catalogue).
inline QString comedorMenus()
{
    platform::Clock::set(QDateTime(QDate(2024, 5, 10), QTime(13, 30, 0)));
    parametrosReserva();
    terminal::Param.lMuestraAtributosGrid = QStringLiteral("0");
    terminal::Param.lActivaGestionSpa = 0;
    terminal::Param.lMenusAvanzado = 1;
    terminal::lPreguntaPosicionPlato = false;
    terminal::cMonedaDpto = QStringLiteral("EUR");
    terminal::cIDKuz = QStringLiteral("B");
    return QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
        "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
        "FamiliaServicio, ArticuloServicio, PreguntaSelecTarifa, CogePreciosEscandallo) VALUES "
        "(1, 'Comedor', 1, 10, 0, 0, 0, 0, 9, 1, 0, 0);"
        "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN, PuedeInvitar) VALUES "
        "(2, 'Ana', 0, 0);");
}

} // namespace kuz::test
