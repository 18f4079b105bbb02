#pragma once

#include "charging/CajonCobro.h"

#include <QTimer>

#include <memory>

// The Cashlogy cash machine: sale requests and answers as files of its connector program
// (request folder, copy folder), and the same machine through its connector's socket.
namespace kuz::charging {

// The one-line sale request: "NumeroTicket" the delivery note when it is 1 or more, else the
// ticket; "ImporteTransaccion" the cents. `importe` is left multiplied by 100.
QString GeneraPeticionVentaCashlogy(
    int albaran, int ticket, Importe &importe, int departamento, int camarero);

// The one-touch cash charge's sale request, also a modified document's: its own spacing, and
// the cents as CentimosCajon writes them ("050"); "NumeroTicket" `ticket`, which the machine
// gets as the delivery note when there is one.
QString GeneraPeticionVentaCashlogyEfectivo(
    int ticket, Importe importe, int departamento, int camarero);

// The one-line refund request: "NumeroAbono" the cancelling delivery note when it is 1 or
// more, else the cancelling ticket; "NumeroTicketRelacionado" the cancelled ticket;
// "ImporteTransaccion" the cents without sign.
QString GeneraPeticionAbonoCashlogy(
    int albaran, int ticket, int anulado, Importe importe, int departamento, int camarero);

// The request and answer files: a sale's "C<ticket>.azk" with the answers ".OK" and ".NOK"
// beside it; a refund's "A<cancelling ticket>.azk", answered in ".OK", failed by ".NOK".
class CajonCashlogy : public CajonCobro
{
    Q_OBJECT
public:
    // Folders as the configuration row gives them (the path helper maps them).
    CajonCashlogy(QString carpetaPeticion, QString carpetaCopia);
    QString nombre() const override { return QStringLiteral("Cashlogy"); }
    void inicia(const PeticionCajon &p) override;
    void cancela() override;
    void agotado(int segundos) override;
    bool haceReembolsos() const override { return true; }

    // How often the answer files are looked at.
    int intervaloMs = 200;
    // The one-touch cash charge's request text, which a modified document's sale also writes.
    bool unToque = false;

private:
    bool pide(const QString &nombre, const QByteArray &linea);
    void mira();
    void miraAbono();
    void terminaAbono(FinCajon f, const QString &previo = {});
    // The first "VentaResponse" element of an answer file; nothing while it is absent, half
    // written or no such object.
    struct Respuesta
    {
        QString mensaje;
        qint64 importe = 0;
        qint64 pagado = 0;
    };
    std::optional<Respuesta> lee(const QString &ruta) const;

    QString m_peticion, m_copia;
    QString m_base; // the request's path without its extension
    Importe m_pedido; // a refund's amount
    QString m_ilegible; // the last refund answer seen that did not read
    QTimer m_mira;
};

// The machine that pays back a cancellation's cash on this terminal: the Cashlogy files machine
// on the configuration's folders when lActivaCajonCashlogy is on; else none, and a
// cancellation pays nothing back.
std::unique_ptr<CajonCobro> CajonReembolsoTerminal();

} // namespace kuz::charging
