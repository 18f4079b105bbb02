#pragma once

#include "platform/db/Db.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The client of the Verifactu middleware: one HTTP request per operation, authorised by a bearer
// token taken just before; the base address is the caller's setting followed by the operation's
// path. A failure is written to VeriFactu_LogErrores under the operation's name and reaches the
// caller only as the failure result: an empty text ("0" for create and delete).
namespace kuz::fiscal::verifactu {

inline constexpr char kModuloApi[] = "modVerifactuAPI";
inline constexpr char kModuloFlujo[] = "modVerifactuFullFlow";
inline constexpr char kModuloCierre[] = "VERIFACTU";

// One row of VeriFactu_LogErrores on ConexionBD, under a savepoint when a transaction is open
// (its failure never ends the caller's transaction); the client secret never reaches it. Its
// own failure is swallowed.
void LogVerifactuError(const QString &modulo, const QString &funcion, const QString &mensaje);

// The bound of each request: lTimeOutVerifactu milliseconds (15 000 when 0 or missing), the
// connection at most 5 000 of them.
int esperaVerifactuMs();

// While one lives, the requests of this thread share one bound of `ms` in all: each waits at
// most what is left, and once it is spent a request fails without being sent.
class PlazoVerifactu
{
public:
    explicit PlazoVerifactu(int ms);
    ~PlazoVerifactu();
    PlazoVerifactu(const PlazoVerifactu &) = delete;
    PlazoVerifactu &operator=(const PlazoVerifactu &) = delete;
};

// What a window shows of the requests of one wait, and its cancel. Installed for the thread by
// AmbitoEsperaVerifactu: each request reports its state text as it starts; once cancelled, the
// request in flight ends as failed and those that follow fail without being sent. While one is
// installed on the window thread, the user's input reaches the window during a request (its
// owner leaves only the cancel key enabled).
class EsperaVerifactu
{
public:
    std::function<void(const QString &estado)> alEstado;
    std::function<void()> alTerminar; // the wait is over (the scope ended)
    void cancela() { m_cancelada->store(true); }
    bool cancelada() const { return m_cancelada->load(); }
    std::shared_ptr<const std::atomic<bool>> bandera() const { return m_cancelada; }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelada = std::make_shared<std::atomic<bool>>(false);
};

class AmbitoEsperaVerifactu
{
public:
    explicit AmbitoEsperaVerifactu(EsperaVerifactu *espera);
    ~AmbitoEsperaVerifactu();
    AmbitoEsperaVerifactu(const AmbitoEsperaVerifactu &) = delete;
    AmbitoEsperaVerifactu &operator=(const AmbitoEsperaVerifactu &) = delete;

private:
    EsperaVerifactu *m_previa;
    EsperaVerifactu *m_espera;
};

// The state texts of the requests, as the status panel shows them.
inline constexpr char kEstadoToken[] = "Conectando con VERI*FACTU...";
inline constexpr char kEstadoCadena[] = "Iniciando la cadena de facturas en VERI*FACTU...";
inline constexpr char kEstadoQr[] = "Pidiendo el código QR a VERI*FACTU...";
inline constexpr char kEstadoValidacion[] = "Pidiendo la dirección de validación del QR...";
inline constexpr char kEstadoAlta[] = "Enviando la factura a la AEAT...";
inline constexpr char kEstadoAnulacion[] = "Enviando la anulación a la AEAT...";
inline constexpr char kEstadoOtra[] = "Esperando la respuesta de VERI*FACTU...";

// `mientras`, when given, runs on the calling thread while the request is on its way (not when
// nothing is sent: a cancelled wait, no address, the bound spent).
QString GetAuthToken(const QString &clientId, const QString &clientSecret, const QString &base,
    const std::function<void()> &mientras = {});
QString SendInvoice(const QString &token, const QString &body, const QString &base);
QString SendCancellationInvoice(const QString &token, const QString &body, const QString &base);
QString QueryBilling(const QString &token, const QString &body, const QString &base);
QString SendQR(const QString &token, const QString &body, const QString &base);
QString SendValidateQR(const QString &token, const QString &body, const QString &base);
QString SendBlockchain(const QString &token, const QString &body, const QString &base);
QString GetAllProperties(const QString &token, const QString &base);
QString GetAllCompanies(const QString &token, const QString &base);
QString GetAllProjects(const QString &token, const QString &base);
QString GetProjectHashById(const QString &token, const QString &base, qint16 id);
QString GetPropertiesHashById(const QString &token, const QString &base, qint16 id);
QString CreateProperty(const QString &token, const QString &base, const QString &body);
QString DeleteProperty(const QString &token, const QString &base, qint32 id);
QString CreateCompany(const QString &token, const QString &base, const QString &body);

// The certificate of a property, as multipart: the reply text (or "False" for a missing file);
// `mensaje` gets the outcome for the user.
QString UploadCertificate(const QString &base, qint32 propertyId, const QString &ruta,
    const QString &password, const QString &token, QString &mensaje);
bool ReplaceCertificate(const QString &base, qint32 propertyId, const QString &ruta,
    const QString &password, const QString &token, QString &mensaje);

// The token member of a token reply; empty when the reply is empty or holds none.
QString TokenDeRespuesta(const QString &respuesta);
// A token for the terminal's client and secret, from lURL_Verifactu; empty without one, when
// the windows tell kAvisoSinToken (titled kTituloSinConexionAEAT where they give a title).
QString TokenVerifactu();
inline constexpr char kAvisoSinToken[] = "Error al obtener el token. Revise log errores";
inline constexpr char kTituloSinConexionAEAT[] = "NO HAY CONEXIÓN CON AEAT";

} // namespace kuz::fiscal::verifactu
