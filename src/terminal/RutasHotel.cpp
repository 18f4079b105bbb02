#include "terminal/RutasHotel.h"

#include "terminal/Globals.h"

#include <utility>

namespace kuz::terminal {

namespace {

thread_local RutasHotel *t_delCierre = nullptr;

} // namespace

RutasHotel RutasHotelEnCurso()
{
    if (t_delCierre)
        return *t_delCierre;
    return { cFrontInput, cFrontOutput, cFrontPara, lActivaConexionFrontSQL, DesvioPMS,
        DesvioServerPMS, CodHotelDesvioPMS };
}

void FijaRutasHotel(const RutasHotel &rutas)
{
    if (t_delCierre) {
        *t_delCierre = rutas;
        return;
    }
    cFrontInput = rutas.frontInput;
    cFrontOutput = rutas.frontOutput;
    cFrontPara = rutas.frontPara;
    lActivaConexionFrontSQL = rutas.conexionFrontSQL;
    DesvioPMS = rutas.desvioPMS;
    DesvioServerPMS = rutas.desvioServer;
    CodHotelDesvioPMS = rutas.codHotelDesvio;
}

RutasHotelDelCierre::RutasHotelDelCierre()
    : m_rutas(RutasHotelEnCurso())
    , m_anterior(std::exchange(t_delCierre, &m_rutas))
{ }

RutasHotelDelCierre::~RutasHotelDelCierre()
{
    t_delCierre = m_anterior;
}

} // namespace kuz::terminal
