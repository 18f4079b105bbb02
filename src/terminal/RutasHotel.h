#pragma once

#include <QString>

// Where the hotel link sends and reads: the front-office paths and the SQL link switch of the
// configuration row, and the payment's diversion to another hotel. A payment method that diverts
// its charges changes them for one payment; a close keeps its own copy (RutasHotelDelCierre) so
// that its diversions never reach the windows or another thread's work.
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

// The routes on this thread: its close's, while one runs, else the terminal's settings.
RutasHotel RutasHotelEnCurso();
// Sets them where RutasHotelEnCurso reads them: a close's copy, or the terminal's settings.
void FijaRutasHotel(const RutasHotel &rutas);

// While one lives, this thread's hotel link takes its routes from it: a copy of the routes in hand
// when it began, which the close's diversions change and the terminal's settings never see.
class RutasHotelDelCierre
{
public:
    RutasHotelDelCierre();
    ~RutasHotelDelCierre();
    RutasHotelDelCierre(const RutasHotelDelCierre &) = delete;
    RutasHotelDelCierre &operator=(const RutasHotelDelCierre &) = delete;

private:
    RutasHotel m_rutas;
    RutasHotel *m_anterior;
};

} // namespace kuz::terminal
