#pragma once

#include <QString>

// The two header lines of the page tickets under the establishment's block: number, waiter and
// covers; table and date. The layouts differ only in where each piece goes and what it is called.
namespace kuz::printing {
class DispositivoPagina;
}

namespace kuz::printing::ticket {

struct PosicionesCabeceraPagina
{
    const char *tiquet; // bold labels, translated, and the x of each piece in cm
    double xNumero;
    const char *camarero;
    double xEtiquetaCamarero;
    double xCamarero;
    const char *comensales;
    double xEtiquetaComensales;
    double xComensales;
    double xEtiquetaFecha;
    double xFecha;
};

// The closed ticket of a close or a reprint from the sales screen.
inline constexpr PosicionesCabeceraPagina kCabeceraTicketCerrado { "TIQUET: ", 1.5, "User: ", 3.1,
    4.0, "Pax: ", 4.7, 6.0, 3.1, 4.2 };
// Today's layout of a document reprinted from the history.
inline constexpr PosicionesCabeceraPagina kCabeceraTiquetNuevo { "TIQUET: ", 1.5, "Camarero: ", 2.7,
    4.0, "Comensales: ", 4.5, 6.5, 2.7, 3.6 };

struct ValoresCabeceraPagina
{
    QString numero;
    QString camarero;
    QString comensales;
    bool lineaMesa = true; // the table and date line
    QString mesa;
    QString fecha;
};

// Draws both lines from the current point, each ending on the next line.
void DibujaLineasCabecera(DispositivoPagina &dispositivo, const PosicionesCabeceraPagina &pos,
    const ValoresCabeceraPagina &valores);

} // namespace kuz::printing::ticket
