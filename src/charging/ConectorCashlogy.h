#pragma once

#include "charging/CajonCobro.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// The Cashlogy connector over the sales screen's socket: the replies it sends, as the socket
// handler reads them, and the sale the close runs through it.
namespace kuz::charging {

// "#C#<ticket>#<table>#<cents>#0#0#0#0#1#1#0#0#".
QString PeticionVentaSocketCashlogy(int ticket, const QString &mesa, Importe efectivo);

// The paid and change amounts of a result reply "#0#<paid>#<change>#..."; nothing when they are
// not whole numbers of cents.
struct ResultadoCashlogy
{
    Importe pagado;
    Importe cambio;
};
std::optional<ResultadoCashlogy> LeeResultadoCashlogy(const QString &respuesta);

// The seconds between two attempts to reach the connector: ReconexionConectorSegundos of
// Orbanza.INI, 5 by default.
int IntervaloReconexionConector();

// "#ER:BUSY#": asks whether to wait for the machine to end its other operation; true for
// Aceptar.
bool PreguntaEsperaOcupado();

// The Cashlogy side of the socket handler (Winsock1_DataArrival). Arrivals are gathered until a
// reply is whole: a reply split over several arrivals is read once.
class ConectorCashlogy : public QObject
{
    Q_OBJECT
public:
    explicit ConectorCashlogy(QTcpSocket *socket, QObject *parent = nullptr);

    // Longer than any reply the connector sends; an unfinished one past it is dropped.
    static constexpr qsizetype kMaxRespuesta = 4096;
    void llegada(const QByteArray &datos);

    // Connects the socket to lIpCajonCashlogy and lPuertoCajonCashlogy and greets the connector
    // with "#I#" once connected. One attempt in flight, and at most one every
    // `intervaloReconexion` seconds (a connector that keeps failing is not hammered); false when
    // none was made.
    bool conecta();
    int intervaloReconexion = IntervaloReconexionConector();

    // Not waiting for a busy machine: "#E#" ends the exchange and the sale waiting on the
    // connector ends cancelled.
    void abandona();

    QTcpSocket *socket() const { return m_socket; }
    bool conectado = false; // the connector acknowledged the connection
    // The last reply beginning with "#0#", and the flag it sets; the sale clears the flag.
    QString RespuestaCashlogy;
    bool lCobroCashlogyOK = false;
    // The program started when the connector is not running (ProgramaConectorCashlogy of
    // Orbanza.INI); empty, none is started.
    QString programa;
    // The status-bar text ("CONECTADO CASHLOGY" or "NO CONECTADO CASHLOGY").
    std::function<void(const QString &)> alEstado;
    // "#ER:BUSY#": the question whether to wait for the machine, which calls abandona() for a
    // no; unset, PreguntaEsperaOcupado() asks it.
    std::function<void()> alOcupado;

signals:
    void respuesta(const QString &texto);
    void abandonado();

private:
    void replica(const QString &r);
    bool enIntervalo(const QDateTime &ultimo) const;
    QPointer<QTcpSocket> m_socket;
    QString m_pendiente;
    bool m_saludoPendiente = false;
    QDateTime m_ultimoIntento;
    QDateTime m_ultimoArranque;
};

// The sale over the connector: the request, then the result reply judged against the cash
// amount. Not connected, it is refused and the connector asked for (ConectorCashlogy::conecta).
// Not waiting for a busy machine ends it cancelled. The cancel sends "#!#" and ends the
// sale cancelled; the result reply the connector
// sends for it, awaited a short while, says whether the machine kept money, which the close
// then logs for the reconciliation.
class CajonCashlogySocket : public CajonCobro
{
    Q_OBJECT
public:
    explicit CajonCashlogySocket(ConectorCashlogy &conector);
    QString nombre() const override { return QStringLiteral("Cashlogy"); }
    void inicia(const PeticionCajon &p) override;
    void cancela() override;
    void agotado(int segundos) override;

    int intervaloMs = 100; // the progress bar's turn
    int esperaTrasCancelarMs = 3000; // how long the cancel waits for the result reply

private:
    void resultado(const QString &r);
    void finCancelado(FinCajon f);
    ConectorCashlogy &m_conector;
    QTimer m_gira;
    QTimer m_trasCancelar;
    Importe m_pedido;
    bool m_cancelado = false;
};

} // namespace kuz::charging
