#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"
#include "platform/forms/GroupGrid.h"

#include <QStringList>

#include <QVariantList>

#include <functional>
#include <utility>

namespace kuz::platform {
class Db;
} // namespace kuz::platform

namespace kuz::documents {

// The four views of the history window's grid.
enum class VistaAnalisis {
    Principal, // "Ver Datos": TiraZ by hotel date, department and kind; refills PP
    TiposPago, // "Tipos de Pago": every department, grouped by payment method
    DiaAbierto, // "Consultar Tickets Abiertos (X)": Tira by calendar date
    Albaranes, // "Visualizar Albaranes": delivery notes
};

// The rows one view loads into the grid and how they are grouped. Fields (some Null in some
// views): Departamento, SerieTicket, N_Tiquet, Albaran, Secuencia, Dpto, Producto, Habitacion,
// Unidades, Importe, Imp0Iva, FormaPago, Imp1Iva, pago1, HoraActual, Comensales, Mesa,
// FECHAHOTEL, Iva.
struct FilasAnalisis
{
    platform::GroupedRows filas;
    QStringList grupos;
};

// "Ver Datos": refills PP and reads the grid in one snapshot, so that a Z closed meanwhile on
// another terminal is in both or in neither. A failure leaves PP empty and comes back as
// "No se han podido leer los tickets: " + the driver's text.
platform::Result<FilasAnalisis> VerDatos(platform::Db &db, const SeleccionAnalisis &sel);

// Any view; only Principal touches PP.
platform::Result<FilasAnalisis> cargaVista(
    platform::Db &db, VistaAnalisis vista, const SeleccionAnalisis &sel);

// The document of a grid row.
data::ClaveDocumento claveFila(const platform::GroupedRows &filas, int fila);

namespace vistas_analisis_interno {
// A view's grid statement and its values (the benchmark's floor reads it bare).
std::pair<QString, QVariantList> sentencia(VistaAnalisis vista, const SeleccionAnalisis &sel);
// Runs between the fill of PP and the grid's read (tests let another terminal close a Z there).
extern std::function<void()> entreLlenadoYRejilla;
} // namespace vistas_analisis_interno

} // namespace kuz::documents
