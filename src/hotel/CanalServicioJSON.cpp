#include "hotel/CanalServicioJSON.h"

#include "hotel/NubePMS_Comun.h"
#include "platform/core/Clock.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace kuz::hotel {

using nlohmann::ordered_json;
using platform::Db;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::ValorJSON;
using namespace nube::detalle;

namespace {

const QString kFaltaAutorizacion = QStringLiteral(
    "No hay autorización para el servicio de cargos del hotel: el cargo no se ha enviado. "
    "Revise la configuración");
const QString kTituloServicio = QStringLiteral("Servicio de cargos del hotel");

ResultadoApunte fallaConAviso(const QString &texto)
{
    ResultadoApunte r = ResultadoApunte::fallido(texto);
    r.avisoEnlace = texto;
    r.tituloEnlace = kTituloServicio;
    return r;
}

} // namespace

ResultadoApunte CargaFrontServicioJSON(Db &db, const CargoFront &cargo)
{
    if (terminal::Param.lAuthServicioPMSOracle.isEmpty())
        return fallaConAviso(kFaltaAutorizacion);
    const bool porAlbaran = cargo.albaran != 0 || cargo.documento == 0;
    const int numero = porAlbaran ? cargo.albaran : cargo.documento;
    auto filas = articulosDocumento(db, cargo.dpto, numero, porAlbaran, cargo.mesa);
    if (!filas.ok())
        return ResultadoApunte::fallido(filas.error());
    // The service prices the products itself: a reversal takes back the units it books.
    const double signo = cargo.importe < Importe() ? -1 : 1;
    ordered_json prods = ordered_json::array();
    for (const ArticuloDocumento &f : *filas)
        prods.push_back(
            { { "id", std::to_string(f.codigo) }, { "cant", numeroJSON(f.unidades * signo) } });
    ordered_json j;
    j["hotel"] = terminal::lCodigoHotel.toStdString();
    j["room"] = cargo.habitacion.toStdString();
    j["data"] = platform::Clock::now().date().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    j["prods"] = std::move(prods);
    const QByteArray body = QByteArray::fromStdString(j.dump());
    terminal::AvisoPrueba(QString::fromUtf8(body));

    const QString url = terminal::Param.lURLServicioTakhysPOSTCargoHab;
    HttpRequest peticion = peticionPMS(url, "application/json", Autorizacion::Ninguna);
    peticion.method = HttpRequest::Method::Post;
    peticion.body = body;
    peticion.headers.prepend({ "Authorization", terminal::Param.lAuthServicioPMSOracle.toUtf8() });
    const HttpResponse r = enviaPMS(peticion);
    terminal::AvisoPrueba(r.transportOk ? QString::fromUtf8(r.body) : estadoVisible(r));

    const QString que = QStringLiteral("el cargo de %1 € a la habitación %2")
                            .arg(cargo.importe.toString(2, true), cargo.habitacion.trimmed());
    const QString donde = QStringLiteral("Cargo al servicio del hotel");
    switch (salidaDe(r)) {
    case Salida::NoSalio:
        registraFallo(donde, direccionVisible(url), r);
        return ResultadoApunte::enviado(EstadoApunte::Fallido,
            QStringLiteral("No se ha podido enviar %1: %2").arg(que, r.error));
    case Salida::SinConfirmar:
        registraFallo(donde, direccionVisible(url), r);
        return ResultadoApunte::sinConfirmacion(
            QStringLiteral("Sin respuesta del servicio del hotel a %1: %2").arg(que, r.error));
    case Salida::Respondida:
        break;
    }
    if (r.status != 200)
        return ResultadoApunte::enviado(EstadoApunte::Rechazado,
            QStringLiteral("El servicio del hotel ha rechazado %1 (HTTP %2)")
                .arg(que)
                .arg(r.status));
    const ValorJSON raiz = platform::LeeJSON(QString::fromUtf8(r.body));
    if (!respuestaAceptadaValida(raiz)) {
        // A 200 in words nobody can read: whether it booked the charge is not known.
        return ResultadoApunte::sinConfirmacion(
            QStringLiteral("Respuesta no válida del servicio del hotel a %1").arg(que));
    }
    const ValorJSON respuesta = raiz["respuesta"];
    if (!respuesta.isText() || respuesta.toString() != QLatin1String("Ok"))
        return ResultadoApunte::enviado(EstadoApunte::Rechazado,
            QStringLiteral("El servicio del hotel no ha aceptado %1: %2")
                .arg(que,
                    respuesta.isText() ? respuesta.toString() : QStringLiteral("sin respuesta")));
    const FilaApuntePMS fila { cargo.comensales, cargo.importe, cargo.comida, cargo.bebida,
        cargo.otros, cargo.tips, terminal::lCodigoHotel };
    if (const platform::Status st = registraApuntePMS(db, cargo, fila); !st.ok())
        return ResultadoApunte::sinConfirmacion(
            QStringLiteral("El hotel tiene %1 pero el registro no: %2").arg(que, st.error()));
    ResultadoApunte out;
    out.deshaceRollback = false;
    return out;
}

} // namespace kuz::hotel
