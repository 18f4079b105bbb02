#pragma once

#include "handheld/FrameReader.h"
#include "handheld/ProtocoloPDA.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The sales screen's server for the waiters' handhelds: frames over TCP (STX, letter, "|"
// fields, ETX), each command answered "OK" once done. Only peers of the allowed list get in; a
// connection's frames run in arrival order, one at a time, while other connections go on (a
// command may wait in a dialog at the terminal); while a transaction is open on the terminal's
// connection, or a TicketBAI exchange waits for its reply, frames wait for it to end. Every
// arrival goes to the day's log.
namespace kuz::handheld {

// [PDA] of Orbanza.INI, with the port of lPuertoServer.
struct AjustesPDA
{
    QHostAddress escucha = QHostAddress::LocalHost; // Escucha
    quint16 puerto = 0; // 0 when puertoLeido is not a whole number from 1 to 65535
    QString puertoLeido; // lPuertoServer as it reads
    QList<QPair<QHostAddress, int>> permitidos; // Permitidos: addresses and CIDR ranges
    // The largest values the file may set: an hour's wait, a megabyte a frame, 1,024 frames.
    static constexpr int kMaxEsperaTrama = 3600;
    static constexpr int kMaxTrama = 1 << 20;
    static constexpr int kMaxPendientes = 1024;
    int maxConexiones = 256; // MaxConexiones
    int maxPorDireccion = 8; // MaxPorDireccion: connections open at once from one address
    int maxPendientes = 8; // MaxPendientes: frames waiting on one connection
    qsizetype maxTrama = 8192; // MaxTrama: bytes of one frame
    int esperaTramaMs = 5000; // EsperaTrama (seconds in the file): a half frame's wait

    static AjustesPDA actuales();
    bool permitido(const QHostAddress &peer) const;
};
// "127.0.0.1, ::1, 10.0.0.0/8" as addresses and ranges; what does not read is left out.
QList<QPair<QHostAddress, int>> LeePermitidos(const QString &lista);

// What a command answers: "OK" or nothing, and the log line written after it.
struct RespuestaPDA
{
    bool ok = false;
    QString registro;
    QString estado {}; // for the status bar's first panel, when not empty
};

// The commands as the server runs them; the sales screen gives its own.
struct ComandosPDA
{
    std::function<void(const QString &)> muestraComando; // the status bar's first panel
    std::function<RespuestaPDA(const CabeceraPDA &)> cuenta; // "T"
    std::function<RespuestaPDA(const QString &texto, const CobroPDA &)> cobro; // "F"
    std::function<RespuestaPDA(const CabeceraPDA &)> comanda; // "C"
};

class PdaServer : public QObject
{
    Q_OBJECT
public:
    explicit PdaServer(ComandosPDA comandos, QObject *parent = nullptr);
    ~PdaServer() override;

    // Listens with `ajustes`; false, with the reason, when the port cannot be opened.
    bool inicia(const AjustesPDA &ajustes, QString *error = nullptr);
    void para();
    bool escuchando() const;
    quint16 puerto() const;
    int conexiones() const { return int(m_conexiones.size()); }

    // A connection's data event: frames are read as they arrive, so nothing is ever left
    // waiting here and the call returns at once.
    void server_DataArrival(int slot, int bytes);

private:
    struct Conexion
    {
        QPointer<QTcpSocket> socket;
        int slot = 0;
        QString peer;
        FrameReader lector;
        std::deque<QByteArray> cola;
        QTimer *espera = nullptr;
        quint64 actividad = 0;
        bool ocupada = false;
        bool aplazada = false;
        bool programada = false;
        bool cerrada = false;
    };
    using ConexionPtr = std::shared_ptr<Conexion>;

    void acepta();
    void llegada(const ConexionPtr &c);
    void procesa(const ConexionPtr &c);
    void ejecuta(const ConexionPtr &c, const QByteArray &trama);
    void cierra(const ConexionPtr &c, const QString &motivo);
    void quita(QTcpSocket *s);
    bool hazSitio();
    // Logs a refusal of `quien` (a peer or a waiter), with `motivo` after it.
    void rechaza(const QString &quien, const QString &motivo = QString());
    int abiertasDesde(const QString &peer) const;

    ComandosPDA m_comandos;
    AjustesPDA m_ajustes;
    QTcpServer *m_server = nullptr;
    std::map<QTcpSocket *, ConexionPtr> m_conexiones;
    quint64 m_reloj = 0;
    QHash<QString, qint64> m_rechazados; // peer or waiter -> last logged (ms since epoch)
};

// Whether `camarero` is a row of Personal.
platform::Result<bool> EsPersonal(int camarero);

} // namespace kuz::handheld
