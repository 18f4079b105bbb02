#pragma once

#include <QString>

// Where the hotel link sends and reads: the front-office paths and the SQL link switch of the
// configuration row, and the payment's diversion to another hotel. A payment method that diverts
// its charges changes them for the action it belongs to: the charging window that took it, or
// the close or cancellation that posts it. Each holds its own copy (RutasHotelDelCierre), so that
// its diversions never reach the terminal's settings, another window or another thread's work.
namespace kuz::terminal {

struct RutasHotel
{
    QString frontInput; // cFrontInput
    QString frontOutput; // cFrontOutput
    QString frontPara; // cFrontPara
    bool conexionFrontSQL = false; // lActivaConexionFrontSQL
    bool desvioPMS = false; // DesvioPMS
    bool desvioServer = false; // DesvioServerPMS
    QString codHotelDesvio; // CodHotelDesvioPMS
};

// The routes on this thread: the innermost action's that holds its own, else the terminal's
// settings.
RutasHotel RutasHotelEnCurso();
// The terminal's own settings, whatever action this thread runs.
RutasHotel RutasHotelDelTerminal();
// The innermost action's own routes on this thread; nullptr when none holds its own.
RutasHotel *RutasHotelDeLaAccion();
// Sets them where RutasHotelEnCurso reads them: an action's copy, or the terminal's settings.
void FijaRutasHotel(const RutasHotel &rutas);

// While one lives, this thread's hotel link takes its routes from it: a copy of the routes it
// began from, which the action's diversions change and the terminal's settings never see. They
// need not end in the order they began (a window may outlive the one it opened).
class RutasHotelDelCierre
{
public:
    // From the routes in hand.
    RutasHotelDelCierre();
    explicit RutasHotelDelCierre(const RutasHotel &desde);
    ~RutasHotelDelCierre();
    RutasHotelDelCierre(const RutasHotelDelCierre &) = delete;
    RutasHotelDelCierre &operator=(const RutasHotelDelCierre &) = delete;

    RutasHotel &rutas() { return m_rutas; }

private:
    RutasHotel m_rutas;
};

} // namespace kuz::terminal
