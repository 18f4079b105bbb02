#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

#include <memory>

// The link to the hotel's front office, as the rest of the program sees it: one interface over
// whatever channel the site uses, so that callers never branch on the channel. Until a site
// installs a link of its own the installed one knows no room: its facts are "", its lookups
// answer "No hay Conexión con Front Office..." and its checks and diversions are false, so a
// room charge is refused, never accepted blind.
namespace kuz::hotel {

using platform::Importe;
using platform::Result;
using platform::Status;

// What a room lookup answers instead of a guest: every one of them refuses a room charge.
inline const QString kHabitacionLibre = QStringLiteral("Habitación Libre...");
inline const QString kHabitacionInexistente = QStringLiteral("Habitación Inexistente...");
inline const QString kHabitacionLibreOInexistente
    = QStringLiteral("Habitación Libre o Inexistente");
inline const QString kSinConexionFrontOffice
    = QStringLiteral("No hay Conexión con Front Office...");
inline const QString kSinConexionFront = QStringLiteral("No hay Conexión con Front...");

// True for any of the lookup answers above: the text names no guest.
bool EsAvisoConsultaHabitacion(const QString &texto);

class EnlaceHotel
{
public:
    virtual ~EnlaceHotel() = default;

    // The trimmed all-inclusive flag of an occupied room with a reservation; "" when the room
    // is not found or not occupied.
    virtual QString AllIncHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's name for printed bills; a free or unknown room answers what the link says
    // for it (a fixed text or "").
    virtual QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's language code; "" when the hotel gives none.
    virtual QString IdiomaHabitacion(const QVariant &habitacion, int dpto) = 0;

    // What follows has a refusing answer by default, so that a link built for some facts only
    // never accepts a room charge it cannot check.

    // The guest and reservation of an occupied room on the configured front-office source, or
    // one of the lookup answers above. A failure is a fault of the link, not an answer.
    virtual Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento);
    // The same from the cloud front office, by room code and by folio code.
    virtual Result<QString> ConsultaHabitacionPMSCloud(
        const QString &habitacion, int IdDepartamento);
    virtual Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento);

    // The checks only test: nothing is recorded, so a refused or abandoned charge leaves the
    // room's balance and credit as they were. The close records the amount (below) inside its
    // own transaction.
    // The prepaid balance of the occupied room covers `importe`.
    virtual Result<bool> CompruebaSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    // Charging `importe` keeps the room within its credit limit.
    virtual Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    // Records `importe` as spent on the room's balance, and in its credit.
    virtual Status registraSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    virtual Status registraCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);

    // Charges paid with that method go to another hotel's front office (a link may note the
    // diverted hotel for its postings); false for a method the department lacks.
    virtual Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago);
    // The same, reached through the external-server postings; not 0 means true.
    virtual Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago);
};

// The payment method in hand diverts its charges through the external-server postings (with
// DesvioPMS); set by the charging window's payment keys.
inline bool DesvioServerPMS = false;

// The link every caller uses.
EnlaceHotel &EnlaceInstalado();
// Installs `enlace` for the whole process; nullptr puts back the link that knows no room.
void InstalaEnlaceHotel(std::shared_ptr<EnlaceHotel> enlace);
// Start-up state (tests): the link that knows no room.
void ReiniciaEnlaceHotel();

// The installed link's answers.
QString AllIncHabitacion(const QVariant &habitacion, int dpto);
QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto);
QString IdiomaHabitacion(const QVariant &habitacion, int dpto);
Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento);
Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int IdDepartamento);
Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento);
Result<bool> CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe);
Result<bool> CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe);
Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago);
Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago);

} // namespace kuz::hotel
