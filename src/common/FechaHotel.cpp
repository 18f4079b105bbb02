#include "common/FechaHotel.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "platform/files/Dbf.h"
#include "platform/forms/Modal.h"
#include "platform/net/Http.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <optional>

namespace kuz::common {

namespace {

using platform::Modal;

// A numeric parameter text read as a number; anything else counts as 0.
bool activo(const QString &valor)
{
    bool ok = false;
    const double n = valor.trimmed().toDouble(&ok);
    return ok && n != 0;
}

void errorFecha(const QString &numero, const QString &descripcion)
{
    Modal::msgBox(QStringLiteral("Ha ocurrido el error: ") + numero + QStringLiteral(" - ")
            + descripcion + QStringLiteral("\n al intentar consultar la fecha del hotel..."),
        QStringLiteral("Error"), QMessageBox::Critical);
}

// The zero date of the hotel database counts as no date.
bool fechaVacia(const QDate &d)
{
    return !d.isValid() || d == QDate(1899, 12, 30);
}

QDate fechaDeTabla(const QDate &hoy)
{
    auto &db = terminal::ConexionBD();
    const auto fecha = db.scalar(QStringLiteral("SELECT FECHA FROM Pms_Hotels LIMIT 1"));
    if (!fecha) {
        const platform::DbError error = db.lastError();
        if (error.kind == platform::DbErrorKind::ConnectionLost && !db.inTransaction())
            db.reconnect();
        errorFecha(error.code.isEmpty() ? QStringLiteral("-1") : error.code, error.text);
        return hoy;
    }
    if (!fecha->isValid() || fecha->isNull())
        return hoy;
    const QDate d = platform::Db::toDate(*fecha);
    return fechaVacia(d) ? hoy : d;
}

QDate fechaDeFichero(const QString &carpeta, const QString &nombre, const QDate &hoy)
{
    const QString local = platform::Paths::map(carpeta);
    const QString ruta
        = platform::Paths::findCaseInsensitive(local, nombre + QStringLiteral(".DBF"));
    auto tabla = platform::Dbf::open(ruta);
    if (!tabla)
        tabla = platform::Dbf::open(ruta); // the front office may hold it for a moment
    if (!tabla)
        return hoy; // a missing or unreadable file: the read fails and today's date stands
    const int campo = tabla->fieldIndex(QStringLiteral("FechaHot"));
    const int registro = tabla->firstRecord();
    if (campo < 0 || registro < 0 || tabla->isNull(registro, campo))
        return hoy;
    const QDate d = tabla->date(registro, campo);
    if (!d.isValid()) {
        errorFecha(QStringLiteral("13"),
            QStringLiteral("No coinciden los tipos: \"%1\" no es una "
                           "fecha")
                .arg(tabla->text(registro, campo)));
        return hoy;
    }
    return d;
}

// The hotel service writes the date as ISO (with or without a time) or as day/month/year.
std::optional<QDate> fechaDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const auto &formato : { QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy"),
             QStringLiteral("d/M/yyyy") }) {
        const QDate d = QDate::fromString(t, formato);
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    return std::nullopt;
}

struct FalloServicio
{
    QString numero;
    QString descripcion;
};

// The businessDate member of the answer: today's date when missing or Null, a failure when
// the answer holds no JSON object or the member is no date.
std::optional<QDate> leeRespuesta(const QByteArray &cuerpo, const QDate &hoy, FalloServicio &fallo)
{
    const platform::ValorJSON raiz = platform::LeeJSON(QString::fromUtf8(cuerpo));
    if (!raiz.isObject()) {
        fallo = { QStringLiteral("-1"),
            QStringLiteral("La respuesta no es un JSON válido: ")
                + platform::ErroresJSON().trimmed() };
        return std::nullopt;
    }
    const platform::ValorJSON valor = raiz[QStringLiteral("businessDate")];
    if (valor.isEmpty() || valor.isNull())
        return hoy;
    if (valor.isText()) {
        if (auto d = fechaDeTexto(valor.toString()))
            return d;
    }
    fallo = { QStringLiteral("13"),
        QStringLiteral("No coinciden los tipos: businessDate no es una fecha (") + valor.toString()
            + u')' };
    return std::nullopt;
}

} // namespace

QDate LeeFechaHotelDBF(
    const QString &carpeta, const QString &nombre, const QString &, const QString &)
{
    const QDate hoy = platform::Clock::today();
    if (terminal::Param.lAdvantage.trimmed() == QStringLiteral("0"))
        return hoy;
    if (terminal::Param.lActivaconexionHOTELSBBDD != 0)
        return fechaDeTabla(hoy);
    return fechaDeFichero(carpeta, nombre, hoy);
}

QString direccionFechaHotelPMSCloud()
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    const QString hotel = rutas.desvioPMS ? rutas.codHotelDesvio : terminal::lCodigoHotel;
    return terminal::Param.lURLServidorPMS + u'/' + terminal::lCodigoCadena
        + QStringLiteral("/property/") + hotel + QStringLiteral("/businessDate");
}

QDate LeeFechaHotelPMSCloud()
{
    const QDate hoy = platform::Clock::today();
    const bool test = activo(terminal::Param.lTest);
    const QString direccion = direccionFechaHotelPMSCloud();
    if (test)
        Modal::msgBox(direccion, QStringLiteral("KUZ"));

    platform::HttpRequest peticion;
    peticion.url = direccion;
    peticion.user = terminal::Param.lUserNameAuth;
    peticion.password = terminal::Param.lpasswordAuth;
    peticion.headers.append(
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
    peticion.connectTimeoutMs = 5000;
    peticion.timeoutMs = 15000;
    const platform::HttpResponse respuesta = platform::Http::send(peticion);

    FalloServicio fallo;
    std::optional<QDate> fecha = hoy;
    if (!respuesta.transportOk) {
        fallo = { QString::number(respuesta.errorCode), respuesta.error };
        fecha.reset();
    } else {
        if (test)
            Modal::msgBox(QString::number(respuesta.status), QStringLiteral("KUZ"));
        if (respuesta.status == 200)
            fecha = leeRespuesta(respuesta.body, hoy, fallo);
    }
    if (!fecha) {
        if (test)
            Modal::msgBox(
                fallo.numero + QStringLiteral(" - ") + fallo.descripcion, QStringLiteral("KUZ"));
        return hoy;
    }
    return *fecha;
}

} // namespace kuz::common
