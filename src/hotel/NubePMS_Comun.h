#pragma once

#include "data/hotel/CargoFront.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "platform/net/Http.h"
#include "platform/text/Json.h"

#include <QDate>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// What the cloud lookups and the cache rebuilds share: the addresses, the requests and the
// values read from a folio list.
namespace kuz::hotel::nube::detalle {

inline const QString kAvisoSinConexionPMS
    = QStringLiteral("No hay conexión con PMS, los datos pueden no estar actualizados");
inline const QString kTituloErrorConexion = QStringLiteral("Error conexión");

// The cloud PMS's address of `endpoint` for that hotel: the base, the chain, the property.
QString direccionPMS(const QString &base, const QString &hotel, const QString &endpoint);
// The hotel of the charge in hand: the diverted one when the payment method diverts it.
QString hotelDelCobro();

enum class Autorizacion {
    Ninguna,
    Cliente, // the user and password given to the client, which answers Basic with them
    Cabecera, // the "Authorization" header made here from the same user and password
};
// A GET with the site's time-outs and that "Content-Type".
platform::HttpRequest peticionPMS(
    const QString &url, const QByteArray &contentType, Autorizacion autorizacion);
// Sends it without freezing the window; only a 200 is an answer.
platform::HttpResponse enviaPMS(const platform::HttpRequest &peticion);

// What became of a posting's request that got no answer, by the client's failure: never left
// (no address, no name, no connection, a refused certificate), or left and may have been acted
// on (a time-out, a connection cut after it was sent), which nobody may send again by itself.
enum class Salida { Respondida, NoSalio, SinConfirmar };
Salida salidaDe(const platform::HttpResponse &r);

// The record row of a posting a service accepted: `cargo`'s department, shift, document and room
// with these covers, amounts, tips and hotel, on the caller's connection.
struct FilaApuntePMS
{
    int pax = 0;
    platform::Importe precio;
    platform::Importe comida;
    platform::Importe bebida;
    platform::Importe otros;
    platform::Importe tips;
    QString codigoHotel;
};
platform::Status registraApuntePMS(
    platform::Db &db, const data::CargoFront &cargo, const FilaApuntePMS &fila);
// The reply of an accepted posting: an object whose "count", when given, is a number.
bool respuestaAceptadaValida(const platform::ValorJSON &raiz);

// One item of a closed document: its lines in Tira of one department and number, grouped by
// unit price, product and category, in the order of each group's first line.
struct ArticuloDocumento
{
    int departamento = 0;
    int codigo = 0;
    double unidades = 0;
    platform::Importe precio;
    QString descripcion; // "" when the product has none
};
// By delivery-note number (`porAlbaran`) or by ticket number; while a close charges table `mesa`
// (not empty), its staged lines, which reach Tira only once it commits.
platform::Result<std::vector<ArticuloDocumento>> articulosDocumento(platform::Db &db,
    int departamento, int numero, bool porAlbaran, const QString &mesa = QString());

// A number of a posting's body, written in its shortest decimal form (7.5, 7, 0.3).
nlohmann::ordered_json numeroJSON(platform::Importe importe);
nlohmann::ordered_json numeroJSON(double valor);
// The body's text, `importe` written with exactly two decimals as the member `clave` (left Null
// by the caller in `cuerpo`, a member of the top object).
QByteArray conDosDecimales(
    const nlohmann::ordered_json &cuerpo, const char *clave, platform::Importe importe);
bool respondio(const platform::HttpResponse &r);
// Logs why the request got no answer: the address and the status, never a credential.
void registraFallo(const QString &que, const QString &url, const platform::HttpResponse &r);
void avisaSinConexion();
// The address as the test mode shows it: without the user and password it may carry.
QString direccionVisible(const QString &url);
// The test mode's status of a request: its HTTP status, or why none came.
QString estadoVisible(const platform::HttpResponse &r);

// The date of a date text ("2026-03-15" or with a time after it); nullopt for anything else.
std::optional<QDate> fechaDe(const platform::ValorJSON &v);
// The credit a folio has left, in the units of the cache: the PMS's figure divided by one
// million. nullopt when it is neither a number nor a text holding one.
std::optional<platform::Importe> creditoDe(const platform::ValorJSON &v);
// A text member, a number read as its text.
QString textoDe(const platform::ValorJSON &v);
// Missing, null or blank: no value given, as opposed to one that cannot be read.
bool vacioJSON(const platform::ValorJSON &v);

} // namespace kuz::hotel::nube::detalle
