#pragma once

#include "platform/core/Importe.h"

#include <QString>

#include <array>

// What each slot of the product page last loaded holds, for the booking and the panel windows,
// and the option dialogs' own per-button values. One set for the whole program: whatever loaded
// or edited a panel last owns them. Up to 56 slots (the option windows); a blank slot holds 0.
namespace kuz::sales {

constexpr int kSlotsOpcion = 56;

template <typename T> using PorBoton = std::array<T, kSlotsOpcion>;

inline PorBoton<int> BotonIdCategoria {};
inline PorBoton<int> BotonIdProducto {};
inline PorBoton<bool> BotonCompuesto {};
// The department's three tariff prices of the product, exact.
inline PorBoton<platform::Importe> BotonPrecio1 {};
inline PorBoton<platform::Importe> BotonPrecio2 {};
inline PorBoton<platform::Importe> BotonPrecio3 {};
inline PorBoton<bool> BotonDescLibre {}; // the waiter types the line's description
inline PorBoton<bool> BotonPrecioLibre {}; // the waiter types the price

// The option dialogs' arrays: a loader writes only the slots that have a row.
inline PorBoton<int> OpcionSelIdCategoria {};
inline PorBoton<int> OpcionSelIdProducto {};
inline PorBoton<int> OpcionIdCategoria {};
inline PorBoton<int> OpcionIdProducto {};
inline PorBoton<QString> OpcionDescripcion {};
inline PorBoton<platform::Importe> OpcionSuplemento {};
// A mixer's price for the first and the second tariff, set when its key is pressed.
inline PorBoton<platform::Importe> OpcionPrecio {};
inline PorBoton<platform::Importe> OpcionPrecio2 {};
inline PorBoton<int> CombinadoIdCategoria {};
inline PorBoton<int> CombinadoCodigo {};
inline PorBoton<double> CombinadoUnidades {};

// Slots 0 to 39 of the eight page arrays back to zero.
inline void LimpiaDatosBotones()
{
    for (int i = 0; i < 40; ++i) {
        BotonIdCategoria[i] = 0;
        BotonIdProducto[i] = 0;
        BotonCompuesto[i] = false;
        BotonPrecio1[i] = BotonPrecio2[i] = BotonPrecio3[i] = platform::Importe();
        BotonDescLibre[i] = false;
        BotonPrecioLibre[i] = false;
    }
}

} // namespace kuz::sales
