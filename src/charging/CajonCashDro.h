#pragma once

#include "charging/CajonCobro.h"
#include "platform/net/Http.h"

#include <QMessageBox>
#include <QTimer>

#include <utility>

// The CashDro cash machine through its web service: HTTPS GET requests with JSON replies.
namespace kuz::charging {

// The machine's web service as the terminal reaches it.
struct ServicioWebCashDro
{
    QString base; // lServidorWEBCashDro, ending in /Cashdro3WS/index.php
    QString usuario; // lUserCashDro
    QString clave; // lUserPasswordCashDro, opened in memory
    QString certificados; // CertificadosCashDro of Orbanza.INI: trusted certificates
    // The bounds of a request: its connection and the whole exchange (ConexionCashDroSegundos,
    // 5, and EsperaCashDroSegundos, 15, of Orbanza.INI).
    int conexionMs = 5000;
    int esperaMs = 15000;

    using Claves = QList<std::pair<QString, QString>>;
    // The request address: "?operation=", the operation and each key as "&key=value", values
    // percent-encoded.
    QString direccion(const QString &operacion, const Claves &claves) const;
    // The same with the password's value shown as asterisks, for a notice.
    QString direccionVisible(const QString &operacion, const Claves &claves) const;
    platform::HttpResponse llama(const QString &operacion, const Claves &claves) const;
    Claves credenciales() const;

    // From the terminal's parameters.
    static ServicioWebCashDro deParametros();
};

// A reply: `code` and `data` when it is a JSON object.
struct RespuestaCashDro
{
    bool leida = false;
    qint64 code = 0;
    QString data;
};
RespuestaCashDro LeeRespuestaCashDro(const QByteArray &cuerpo);

// Sends finishOperation type "2" for operation `id`: true when the machine answered code 1; -1
// is false at once. A code other than 1 shows "No hay Conexion con el Cajón, verifique la Red"
// through `mensaje`.
bool FinalizaOperacionCashDro(const ServicioWebCashDro &s, qint64 id,
    const std::function<void(const QString &)> &mensaje = {});

// The title of the machine's message boxes.
inline const QString kTituloCashDro = QStringLiteral("Cajón CashDro");

// What the cancel of the machine's operation in progress came to.
enum class CancelacionCashDro {
    SinOperacion, // askOperationExecuting gave -1: nothing sent, nothing said
    Cancelada, // finishOperation answered code 1: "Cancelacion Correcta" said
    Rehusada, // it answered another code: the error and the code's text said
    SinRespuesta, // the finish request got no reply at all: nothing said
    SinEstado200, // it answered an HTTP status other than 200: nothing said
    Ilegible, // a reply that is not JSON: said, and nothing sent after it
};
// Asks the machine for its operation in progress (0 when it answers a status other than 200)
// and finishes it as cancelled ("type=2"). Every message goes through `mensaje`.
CancelacionCashDro CancelaOperacionCashDro(const ServicioWebCashDro &s,
    const std::function<void(const QString &texto, QMessageBox::Icon icono)> &mensaje);

class CajonCashDro : public CajonCobro
{
    Q_OBJECT
public:
    explicit CajonCashDro(ServicioWebCashDro servicio);
    QString nombre() const override { return QStringLiteral("CashDro"); }
    void inicia(const PeticionCajon &p) override;
    void cancela() override;
    void agotado(int segundos) override;

    bool modoPrueba = false; // lTest: the requests and replies are shown, the password masked
    int intervaloMs = 300; // between polls of the operation
    bool OperacionAnulada = false;

private:
    void sondea();
    void acaba();
    void falla(const QString &aviso);
    const ServicioWebCashDro m_s;
    qint64 m_id = -1;
    bool m_terminada = false; // the machine reported the operation finished ("F")
    bool m_fallida = false;
    QString m_aviso;
    QTimer m_sondeo;
};

} // namespace kuz::charging
