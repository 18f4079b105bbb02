#include "maintenance/DispositivosSoporte.h"

#include "common/Avisos.h"
#include "platform/core/Codepage.h"
#include "platform/forms/Modal.h"

#include <QFile>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace kuz::maintenance {

using nlohmann::ordered_json;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::Modal;

namespace {

const QString kTitulo = QStringLiteral("Traspaso devices");

bool falta(const QString &valor)
{
    return valor.trimmed().isEmpty() || valor.trimmed() == u'0';
}

// How the closing notice names a device: its alias, else its remote-control id, else its place.
QString nombreDispositivo(const ordered_json &d, size_t indice)
{
    for (const char *clave : { "alias", "remotecontrol_id", "device_id" }) {
        auto it = d.find(clave);
        if (it != d.end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    }
    return QStringLiteral("nº %1").arg(indice + 1);
}

} // namespace

HttpResponse EnviaDispositivo(const OrigenDispositivos &o, const QByteArray &cuerpo)
{
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    QString base = o.servidor.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    r.url = base + QStringLiteral("/api/v1/devices");
    r.bearerToken = o.token;
    r.headers = { { "Content-Type", "application/json" } };
    r.body = cuerpo;
    r.caFile = o.caFile;
    r.connectTimeoutMs = std::min(o.timeoutMs, 10000);
    r.timeoutMs = o.timeoutMs;
    return platform::Http::send(r);
}

bool TraspasaDispositivos(const OrigenDispositivos &o)
{
    const QString sinIcono = QStringLiteral("Falso");
    if (!o.servidor.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        common::MuestraAviso(
            QStringLiteral("El parámetro ServidorDispositivos ha de ser una dirección https://"),
            kTitulo, sinIcono);
        return false;
    }
    if (falta(o.grupo) || falta(o.token)) {
        common::MuestraAviso(
            QStringLiteral("Faltan los parámetros GrupoDispositivos o TokenApiDispositivos"),
            kTitulo, sinIcono);
        return false;
    }
    QFile f(o.fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        common::MuestraAviso(
            QStringLiteral("No se puede leer el fichero ") + o.fichero, kTitulo, sinIcono);
        return false;
    }
    const std::string texto = platform::Codepage::decode(f.readAll(), "CP1252").toStdString();
    f.close();
    ordered_json lista = ordered_json::parse(texto, nullptr, false);
    bool valida = lista.is_array();
    if (valida)
        for (const auto &d : lista)
            valida = valida && d.is_object();
    if (!valida) {
        common::MuestraAviso(QStringLiteral("El fichero ") + o.fichero
                + QStringLiteral(" no es una lista JSON de dispositivos"),
            kTitulo, sinIcono);
        return false;
    }

    const std::string grupo = o.grupo.trimmed().toStdString();
    QStringList rechazados;
    for (size_t i = 0; i < lista.size(); ++i) {
        ordered_json &d = lista[i];
        auto it = d.find("groupid");
        if (it == d.end() || !it->is_string() || it->get<std::string>() != grupo)
            d["groupid"] = grupo;
        const HttpResponse r = EnviaDispositivo(o, QByteArray::fromStdString(d.dump()));
        if (r.ok())
            continue;
        rechazados << nombreDispositivo(d, i)
                + (r.transportOk ? QStringLiteral(" (HTTP %1)").arg(r.status)
                                 : QStringLiteral(" (sin respuesta)"));
    }

    QString mensaje = QStringLiteral("Traspaso devices finalizado!");
    if (!rechazados.isEmpty())
        mensaje += QStringLiteral("\n%1 no aceptados: %2")
                       .arg(rechazados.size())
                       .arg(rechazados.join(QStringLiteral(", ")));
    Modal::msgBox(mensaje, QString(), QMessageBox::Warning);
    return rechazados.isEmpty();
}

} // namespace kuz::maintenance
