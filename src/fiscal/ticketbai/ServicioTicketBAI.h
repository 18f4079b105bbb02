#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QTcpSocket;

// The exchange with the TicketBAI signing service over TCP: SIGN a document, SEND a signed one
// on to the authority, LIST as a connection test. Requests and replies are UTF-8 texts of
// TAB-separated fields; replies begin with "YEP" and end with "<EOF>". Every wait is bounded
// and can be cancelled; each exchange starts from empty buffers on a fresh connection, so a
// late reply to an earlier exchange never reaches a later one.
namespace kuz::fiscal::ticketbai {

// The bounds of the waits: each connection, and each reply.
struct LimitesTBAI
{
    int conexionMs = 5000;
    int respuestaMs = 15000;
};
// From lTimeOutTBAI and lTimeOutRespuestaTBAI (0 or missing: the defaults above).
LimitesTBAI limitesTBAI();

enum class FinEspera {
    Respondido,
    SinConexion, // not connected within the bound, refused, or no service configured
    SinRespuesta, // connected, but no complete reply within the bound
    Cancelado, // the user's cancel
    Ocupado, // another exchange is running on the service: nothing was sent
};

struct RespuestaFirma
{
    FinEspera fin = FinEspera::SinConexion;
    QString huella; // the TicketBAI identifier
    QString urlQr;
    QString xmlFirmado; // without its terminator
    bool respondido() const { return fin == FinEspera::Respondido; }
};

struct RespuestaEnvio
{
    FinEspera fin = FinEspera::SinConexion;
    QString respuesta; // the authority's reply document, without its terminator
};

// Collects the chunks of one reply. It is complete when it begins with "YEP" and holds
// "<EOF>" in any case.
class TramaTBAI
{
public:
    // Larger than any signed document the signer returns: past it the reply is dropped.
    static constexpr qsizetype kMaxBytes = 8 << 20;
    // False, and nothing kept, when the chunk takes the reply past kMaxBytes.
    bool anade(const QByteArray &trozo);
    bool completa() const;
    // The fields up to the terminator, split on TAB into at most `maximo` fields (the last
    // takes the rest, TABs included); nothing when the bytes are not UTF-8.
    std::optional<QStringList> campos(int maximo) const;
    void vacia() { m_bytes.clear(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Every "<EOF>" (in any case) removed.
QString sinTerminador(const QString &texto);
// The first 100 base64 characters of the XML-DSig SignatureValue of a signed document, without
// the line breaks a signer may wrap it with; "" when the text is not XML or has none.
QString ExtraeSignatureTBAI(const QString &documento);
// State, reception date and time, description, validation code and validation description of
// the authority's reply; five empty texts when the reply is not a TicketBaiResponse.
std::array<QString, 5> LeeRespuestaTBAI(const QString &respuesta);

class ServicioTicketBAI : public QObject
{
    Q_OBJECT
public:
    // Over an owner's socket. With `leePropio` the service reads the socket itself; otherwise
    // the owner's data-arrival handler hands each chunk to RecibeRespuestaTBAI.
    ServicioTicketBAI(QTcpSocket *socket, bool leePropio, QObject *parent = nullptr);

    // The service of an owner's socket whose data-arrival handler feeds it, made on first use
    // (a child of the socket).
    static ServicioTicketBAI &deSocket(QTcpSocket *socket);

    void configura(const QString &servidor, const QString &puerto, const QString &indiceCertificado,
        LimitesTBAI limites);

    RespuestaFirma FirmaTicketBAI(const QByteArray &documento);
    RespuestaEnvio EnviaTicketBAI(
        const QString &xmlFirmado, const QString &segundoCampo = QStringLiteral("1"));
    // LIST: the third field of whatever the service answers first; nothing without an answer.
    std::optional<QString> prueba();

    // The data-arrival handler of the owner's socket.
    void RecibeRespuestaTBAI(const QByteArray &trozo);
    // Ends the wait in progress as cancelled.
    void cancela();
    bool esperando() const { return m_esperando; }
    // The reply of the exchange in progress is complete.
    bool RespuestaTBAIOK() const { return m_listo; }
    // Whether a service on the windows' thread is in an exchange, and `tarea` run from the event
    // loop once none is (at once when none is): the handheld server holds the frames it runs on
    // that thread back meanwhile. A worker's exchange, on a connection of its own, holds none.
    static bool algunoEnCurso();
    static void cuandoLibres(std::function<void()> tarea);
    // The command of the last exchange: "SIGN", "SEND" or "LIST".
    const QString &comando() const { return m_comando; }

    // The state of the wait, for a status panel.
    std::function<void(const QString &)> alEstado;
    // Called once per wait, as it starts (tests cancel from here).
    std::function<void()> alEsperar;

    static const QString kConectando, kEsperandoFirma, kEsperandoHacienda;

private:
    enum class Modo { Firma, Envio, Lista };
    // Ocupado, touching nothing of the exchange in progress, when one is running.
    FinEspera intercambia(Modo modo, const QString &comando, const QByteArray &peticion);
    FinEspera espera(bool conexion, int ms);
    void estado(const QString &texto);

    QPointer<QTcpSocket> m_socket;
    QString m_servidor, m_puerto, m_indice;
    LimitesTBAI m_limites;
    QString m_comando;
    Modo m_modo = Modo::Firma;
    TramaTBAI m_trama;
    bool m_activo = false; // an exchange is waiting for its reply
    bool m_enCurso = false; // an exchange is running, from its connection to its reply
    bool m_esperando = false;
    bool m_listo = false;
    bool m_cancelado = false;
    std::function<void()> m_despierta;
};

} // namespace kuz::fiscal::ticketbai
