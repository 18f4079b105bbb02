#pragma once

#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <span>

// The SQL link to the hotel: functions and procedures of the hotel's own database, in schema
// dbo of the site's PostgreSQL database, on the caller's connection and inside its transaction.
namespace kuz::hotel {

// The refusal of the SQL link on a site that is not on PostgreSQL.
inline const QString kSQLNecesitaPostgreSQL
    = QStringLiteral("La conexión SQL con el hotel necesita PostgreSQL");
inline const QString kSinFechaHotelSQL = QStringLiteral("No se ha podido leer la Fecha Hotel");
inline const QString kNoCargadoFront
    = QStringLiteral("No se ha podido cargar en el Front Office: ");

// The hotel's business date from dbo.fn_get_fecha_hotel (of `codigoHotel`), or from
// dbo.fn_get_fecha_hotel_externo of the diverted hotel under an external diversion. An invalid
// date ("no date") for a Null, a missing function, no row or SQLite; never an error, and an
// open transaction survives the failure.
QDate LeeFechaHotelSQL(platform::Db &db, const QString &codigoHotel, const Desvio &desvio);
// The folio of the room for the concept (dbo.fn_get_folio_concepto or its _externo twin, for
// the posting's hotel); 0 on any failure.
int IdFolioConcepto(
    platform::Db &db, const QString &habitacion, const QString &concepto, const Desvio &desvio);

inline int ConceptoFolio(
    platform::Db &db, const QString &habitacion, const QString &concepto, const Desvio &desvio)
{
    return IdFolioConcepto(db, habitacion, concepto, desvio);
}

// The department's VAT rate in percent on the date; 0 when the department has no row.
Result<double> IvaDptoFechaHotel(int idDepartamento, const QDate &fecha);
// The same on the hotel business date of the configured hotel, read now.
Result<double> IvaDptoFechaHotel(int idDepartamento);
inline Result<double> PorcentajeIvaHotelDpto(int idDepartamento)
{
    return IvaDptoFechaHotel(idDepartamento);
}

// The longest wait for a hotel procedure: [Hotel] TiempoMaximo of Orbanza.INI, in seconds
// (10 when missing or not a positive number).
int TiempoMaximoHotel();

// One named input of a hotel function, in the call's order.
struct ParametroHotel
{
    const char *nombre;
    const char *tipo; // cast to it in the call; "boolean" goes as (? <> 0) over the db's 0/1
};
// "SELECT dbo.<funcion>(name => CAST(? AS type), ...)" over `parametros`.
QString SentenciaHotel(const char *funcion, std::span<const ParametroHotel> parametros);
// Runs one call of the hotel's functions under TiempoMaximoHotel(): its answer, or the failure
// as a person reads it (a time-out names its seconds).
Result<QVariant> LlamaHotelSQL(
    platform::Db &db, const QString &sentencia, const QVariantList &valores);
// The SQL link's refusal (its own notice `aviso`) and its failed call (the cause named), under
// the close's notice titled `titulo`.
ResultadoApunte RehusaApunteSQL(
    const QString &aviso, const QString &motivo = {}, const QString &titulo = kTituloApunteFront);
ResultadoApunte FallaHotelSQL(const QString &causa, const QString &titulo = kTituloApunteFront);

// One posting of the SQL link: a ticket's payment (quantity 1) or a line posted on its own
// (its units). Amounts are signed, per unit when `cantidad` is above 1; the frame rewrites
// the amount (to cents), the drink share (reconciliation) and the department (production
// transfer) in place.
struct PeticionFront
{
    int dpto = 0;
    QString turno;
    int ticket = 0;
    QString habitacion;
    int pax = 0;
    double cantidad = 1; // whole units, 1 or more
    Importe importe;
    Importe tips;
    Importe comida;
    Importe bebida;
    Importe otros;
    bool ivaIncluido = false;
    int camarero = 0;
    int dptoVista = 0;
    int camareroVista = 0;
    bool produccion = false;

    static PeticionFront deCargo(const CargoFront &cargo);
    // A quantity that is not whole posts once, with the line's amount and shares.
    static PeticionFront deLinea(const CargoLineaFront &linea);
};

ResultadoApunte ApuntaFrontSQL(platform::Db &db, PeticionFront &peticion);

// A queued row of the posting log as its replay posts it.
struct PendienteFront
{
    int dpto = 0;
    QString turno;
    int ticket = 0;
    QString habitacion;
    int pax = 0; // as stored, negative for a refund
    Importe importe; // the row's price, stored without sign
    Importe comida;
    Importe bebida;
    Importe otros;
    int cantidad = 1; // whole units, negative for a refund
    Desvio desvio; // the hotel the row was queued for
};

// What the replay's posting of one row answered, with the folio and the item the hotel made.
struct ApunteReplay
{
    ResultadoApunte resultado;
    int folio = 0;
    int item = 0;
};

// Posts one queued row through the posting procedure as the replay does (CargaFrontPendiente):
// the amount only rounded to cents, the row's own department's VAT-included flag and VAT
// percent, today's calendar date in the three dates, user 99, and no row of the posting log
// (the caller marks the queued row). On the caller's connection and inside its transaction,
// which ends with it: the hotel's time-out stays set until then.
ApunteReplay ApuntaPendienteSQL(platform::Db &db, PendienteFront &pendiente);

} // namespace kuz::hotel
