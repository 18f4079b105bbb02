/*
 * Keeps a per-thread stack of pointers to the routes held by live RutasHotelDelCierre objects.
 * Reads and writes go to the top entry, and to the globals when the stack is empty.
 */
#include "terminal/RutasHotel.h"

#include "terminal/Globals.h"

#include <algorithm>
#include <vector>

namespace kuz::terminal {

namespace {

// The actions holding their own routes on this thread, the innermost last.
thread_local std::vector<RutasHotel *> t_acciones;

} // namespace

RutasHotel RutasHotelDelTerminal()
{
    // Filled by position: the values must follow the member order of RutasHotel, and swapping two
    // neighbours of the same type would still compile.
    return { cFrontInput, cFrontOutput, cFrontPara, lActivaConexionFrontSQL, DesvioPMS,
        DesvioServerPMS, CodHotelDesvioPMS };
}

RutasHotel *RutasHotelDeLaAccion()
{
    return t_acciones.empty() ? nullptr : t_acciones.back();
}

RutasHotel RutasHotelEnCurso()
{
    if (const RutasHotel *accion = RutasHotelDeLaAccion())
        return *accion;
    return RutasHotelDelTerminal();
}

void FijaRutasHotel(const RutasHotel &rutas)
{
    if (RutasHotel *accion = RutasHotelDeLaAccion()) {
        *accion = rutas;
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
    : RutasHotelDelCierre(RutasHotelEnCurso())
{ }

RutasHotelDelCierre::RutasHotelDelCierre(const RutasHotel &desde)
    : m_rutas(desde)
{
    t_acciones.push_back(&m_rutas);
}

RutasHotelDelCierre::~RutasHotelDelCierre()
{
    // Found by address, not popped, so an outer action may end first. With [A, B] and A ending,
    // std::next(it).base() points at A and B stays on top.
    const auto it = std::find(t_acciones.rbegin(), t_acciones.rend(), &m_rutas);
    if (it != t_acciones.rend())
        t_acciones.erase(std::next(it).base());
}

} // namespace kuz::terminal
