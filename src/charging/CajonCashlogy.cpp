#include "charging/CajonCashlogy.h"

#include "platform/core/Paths.h"
#include "platform/text/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kuz::charging {

using platform::Paths;
using platform::ValorJSON;

QString GeneraPeticionVentaCashlogy(
    int albaran, int ticket, Importe &importe, int departamento, int camarero)
{
    importe = importe * 100;
    const qint64 centimos = importe.redondea(0).units() / Importe::kEscala;
    return QStringLiteral("{\"VentaRequest\": [ {\"NumeroTicket\": \"%1\",\"ImporteTransaccion\": "
                          "%2,\"CodigoCaja\": \"%3\",\"CodigoUsuario\": \"%4\",\"ModoWork\": 1} ]}")
        .arg(albaran >= 1 ? albaran : ticket)
        .arg(centimos)
        .arg(departamento)
        .arg(camarero);
}

CajonCashlogy::CajonCashlogy(QString carpetaPeticion, QString carpetaCopia)
    : m_peticion(Paths::map(carpetaPeticion))
    , m_copia(Paths::map(carpetaCopia))
{
    connect(&m_mira, &QTimer::timeout, this, &CajonCashlogy::mira);
}

void CajonCashlogy::inicia(const PeticionCajon &p)
{
    progreso = 0;
    maximo = 5000;
    QDir carpeta(m_peticion);
    for (const QString &f : carpeta.entryList(QDir::Files))
        carpeta.remove(f);

    const QString nombre = QStringLiteral("C%1.azk").arg(p.ticket);
    m_base = carpeta.filePath(QStringLiteral("C%1").arg(p.ticket));
    Importe importe = p.efectivo;
    const QByteArray linea
        = GeneraPeticionVentaCashlogy(p.albaran, p.ticket, importe, p.departamento, p.camarero)
              .toUtf8()
        + "\r\n";
    auto falla = [&](const QString &por) {
        FinCajon f;
        f.aviso = { QStringLiteral("No se ha podido pedir el cobro al cajón Cashlogy: ") + por,
            QStringLiteral("Cajón Cashlogy") };
        termina(f);
    };
    QSaveFile fichero(carpeta.filePath(nombre));
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(linea) != linea.size()
        || !fichero.commit())
        return falla(
            fichero.errorString() + QStringLiteral(" (") + carpeta.filePath(nombre) + u')');
    const QString copia = QDir(m_copia).filePath(nombre);
    // One folder for both: the request is its own copy.
    const bool mismo = QFileInfo(copia) == QFileInfo(carpeta.filePath(nombre));
    if (!mismo)
        QFile::remove(copia);
    if (!mismo && !QFile::copy(carpeta.filePath(nombre), copia))
        return falla(QStringLiteral("no se puede copiar la petición en ") + copia);
    panel(QStringLiteral("Conectando con Cajón..."));
    m_mira.start(intervaloMs);
}

std::optional<CajonCashlogy::Respuesta> CajonCashlogy::lee(const QString &ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString texto = QString::fromUtf8(f.readAll()).trimmed();
    if (!texto.startsWith(u'{') || !texto.endsWith(u'}'))
        return std::nullopt; // still being written, or not an answer
    const ValorJSON raiz = platform::LeeJSON(texto);
    const ValorJSON primero = raiz["VentaResponse"].item(1);
    if (!primero.isObject() || !primero["MensajeError"].isText())
        return std::nullopt;
    Respuesta r;
    r.mensaje = primero["MensajeError"].toString();
    r.importe = primero["ImporteTransaccion"].toLongLong();
    r.pagado = primero["ImportePagado"].toLongLong();
    return r;
}

void CajonCashlogy::mira()
{
    if (fin()) {
        m_mira.stop();
        return;
    }
    const QString ok = m_base + QStringLiteral(".OK");
    const QString nok = m_base + QStringLiteral(".NOK");
    if (const auto r = lee(ok)) {
        if (r->mensaje == u"RESP:OK") {
            QFile::remove(ok);
            m_mira.stop();
            FinCajon f;
            f.tipo = FinCajon::Pagado;
            termina(f);
            return;
        }
        if (r->mensaje == u"RESP:NOK") {
            m_mira.stop();
            oculta();
            termina({});
            return;
        }
        avanza();
        return;
    } else if (const auto r = lee(nok)) {
        if (r->mensaje == u"RESP:CANCEL") {
            QFile::remove(nok);
            m_mira.stop();
            oculta();
            FinCajon f;
            f.tipo = FinCajon::Cancelado;
            f.aviso = { QStringLiteral("OPERACION CANCELADA"), QStringLiteral("Cajón Cashlogy") };
            termina(f);
            return;
        }
        if (r->mensaje == u"RESP:ERROR") {
            m_mira.stop();
            FinCajon f;
            f.tipo = FinCajon::Pagado;
            if (r->importe != r->pagado) {
                muestraMensaje(QStringLiteral("IMPORTE PAGADO INCOMPLETO"),
                    QStringLiteral("Cajón Cashlogy"), QMessageBox::Critical);
                f.dineroMovido = true;
                f.pagado = Importe::fromUnits(r->pagado * (Importe::kEscala / 100));
            }
            QFile::remove(nok);
            oculta();
            termina(f);
            return;
        }
    }
    avanza();
}

void CajonCashlogy::cancela()
{
    // The connector has no cancel of its own: the sale ends cancelled here and a late answer
    // finds the close already rolled back.
    m_mira.stop();
    oculta();
    FinCajon f;
    f.tipo = FinCajon::Cancelado;
    termina(f);
}

} // namespace kuz::charging
