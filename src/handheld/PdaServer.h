#pragma once

#include "handheld/FrameReader.h"
#include "handheld/ProtocoloPDA.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QThreadPool;

// The sales screen's server for the waiters' handhelds: frames over TCP (STX, letter, "|"
// fields, ETX), each command answered "OK" once done. Only peers of the allowed list get in; a
// connection's frames run in arrival order, one at a time, while other connections go on (a
// command may wait in a dialog at the terminal); while a transaction is open on the terminal's
// connection, or a TicketBAI exchange waits for its reply, the commands run on the terminal's
// thread wait for it to end (a kitchen order or a bill on a worker has a connection of its own,
// and the database orders its writes; a charge on a worker waits for its turn among the
// terminal's closes). Every arrival goes to the day's log.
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
    // The kitchen order touches no window and nothing the screen shares: it runs, with its
    // waiter check, on the server's workers, each with a database connection of its own, so a
    // terminal busy with a close or a Z holds no order.
    bool comandaAparte = false;
    // The bill likewise: its document state (the currency, the numbers, the copy flag, the
    // loaded printer profile, the page-printer switch) is the worker's own, and the club's
    // window and the printer's retry question are asked at the windows, the bill waiting.
    bool cuentaAparte = false;
    // The charge likewise: its close's document, hotel routes, signer and print are the worker's
    // own; it waits for its turn among the terminal's closes (and for a transaction open on the
    // terminal's connection) and asks its questions at the windows.
    bool cobroAparte = false;
};

class ServidorPDA;

// Sockets, frames, the allowed list, the bounds and the half frame's wait live on a thread of
// the server's own, so a busy terminal neither delays a frame's reading nor drops a handheld; a
// frame's command runs on the thread that made the server, or on a worker (comandaAparte,
// cuentaAparte, cobroAparte), one at a time per connection and in arrival order, and its "OK" is
// written as soon as it returns.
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
    quint16 puerto() const { return m_puerto; }
    int conexiones() const { return m_conexiones.load(); }
    // The object living on the server's thread, parent of its sockets and their timers.
    QObject *hilo() const;

    // A connection's data event: frames are read as they arrive, so nothing is ever left
    // waiting here and the call returns at once.
    void server_DataArrival(int slot, int bytes);

private:
    friend class ServidorPDA;
    struct Trabajo;
    // On this object's thread: runs a frame's command, or waits for the terminal's open
    // transaction or TicketBAI exchange to end first.
    void ejecuta(const std::shared_ptr<Trabajo> &t);
    // On a worker, with its own connection.
    void ejecutaAparte(const std::shared_ptr<Trabajo> &t);
    // The waiter check and the command, on the calling thread's connection; `muestra` puts a
    // text on the status bar. Without `conComando` only the connection is handed on, unanswered.
    void corre(const std::shared_ptr<Trabajo> &t,
        const std::function<void(const QString &)> &muestra, bool conComando = true);
    bool aparte(QChar letra) const
    {
        return (letra == u'C' && m_comandos.comandaAparte)
            || (letra == u'T' && m_comandos.cuentaAparte)
            || (letra == u'F' && m_comandos.cobroAparte);
    }

    ComandosPDA m_comandos;
    platform::ConnectionSettings m_ajustesBD; // the workers' connections'
    std::unique_ptr<QThreadPool> m_obreros;
    std::atomic<bool> m_parando { false }; // set on the windows' thread as the server stops
    std::unique_ptr<QThread> m_hilo;
    ServidorPDA *m_servidor = nullptr; // lives on m_hilo
    quint16 m_puerto = 0;
    std::atomic<int> m_conexiones { 0 };
};

// Whether `camarero` is a row of Personal.
platform::Result<bool> EsPersonal(int camarero);

} // namespace kuz::handheld
