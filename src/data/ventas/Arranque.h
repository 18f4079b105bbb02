#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QTime>

#include <optional>

// What the sales screen reads from the database when it is built: the TicketBAI signing
// settings, the automatic shift-change windows and the colours of the first category.
namespace kuz::data {

// The TicketBAI row. A Null text or number leaves the setting as it was (nothing here); the
// three switches are false when Null.
struct AjustesTicketBai
{
    std::optional<QString> servidor; // trimmed
    std::optional<QString> puerto; // trimmed
    std::optional<int> hacienda;
    std::optional<QString> razon, nif, nombreSoftware, versionSoftware, licencia, nifSoftware,
        indiceCertificado, numeroSerie;
    bool grabaXml = false;
    bool modoTest = false;
    bool enviaSerieFactura = false;
    bool enviaHacienda = false;
    std::optional<QString> urlQr, urlQrTest; // the QR address's production and test bases
};

// The first TicketBai row; nothing when the table has none. A missing table or column is a
// failure.
platform::Result<std::optional<AjustesTicketBai>> LeeAjustesTicketBai();

// The shift-change windows of the department with the lowest code: `configuradas` when none
// of the six shift bounds (DesdeTurno…, HastaTurno…) is Null; the times themselves come from
// the CambioDesde…/CambioHasta… columns (an invalid time where one is Null).
struct VentanasCambioTurno
{
    bool configuradas = false;
    QTime desdeMañana, hastaMañana, desdeTarde, hastaTarde, desdeNoche, hastaNoche;
};

// Nothing when there is no department.
platform::Result<std::optional<VentanasCambioTurno>> LeeVentanasCambioTurno();

// The shift of the time of day `hora` by the windows (both ends inclusive, to the second):
// "Mañana" in the morning's, "Tarde" in the afternoon's, "Noche" at any other time, the night
// over midnight included; empty while a morning or afternoon bound is missing.
QString TurnoDeHora(const VentanasCambioTurno &v, const QTime &hora);

// A category's background and caption colours (palette numbers 0 to 15; a Null is 0).
struct ColoresBoton
{
    int fondo = 0;
    int texto = 0;
};

// Nothing when the category has no row.
platform::Result<std::optional<ColoresBoton>> ColoresCategoria(int idCategoria);

} // namespace kuz::data
