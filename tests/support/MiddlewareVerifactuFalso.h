#pragma once

#include "support/EsquemasFiscales.h"
#include "support/HttpTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace kuz::test {

// The agency's fingerprint of a record: SHA-256 of its fields in the agency's order, upper-case
// hex.
QString huellaAlta(const QString &nif, const QString &numSerie, const QString &fecha,
    const QString &tipoFactura, const QString &cuotaTotal, const QString &importeTotal,
    const QString &huellaAnterior, const QString &fechaHora);
QString huellaAnulacion(const QString &nif, const QString &numSerie, const QString &fecha,
    const QString &huellaAnterior, const QString &fechaHora);

// The terminal's Verifactu settings for a test against a middleware at `url`: on, production
// mode, hashes "ph" and "hh", the company's NIF B00000000, the agency's validation addresses.
void parametrosVerifactu(const QString &url);

// A Verifactu middleware on 127.0.0.1: a token, the chain start, the QR, the validation
// address, and each invoice or cancellation turned into the agency's record (RegistroAlta /
// RegistroAnulacion, chained by its Huella to the issuer's previous record), validated against
// the agency's schemas, and answered with the agency's reply in "response". A record that does
// not validate gets 400. Any path can be made to answer otherwise.
class MiddlewareVerifactuFalso
{
public:
    MiddlewareVerifactuFalso();

    QString url() const { return m_server.url(); }
    HttpTestServer &servidor() { return m_server; }
    QList<HttpTestServer::Request> peticiones() const { return m_server.requests(); }
    // The requests whose path is `ruta`.
    QList<HttpTestServer::Request> peticiones(const QByteArray &ruta) const;

    // The answer to every request on `ruta` from now on (instead of the middleware's own).
    void responde(const QByteArray &ruta, const HttpTestServer::Reply &r);
    // The agency's state in the next invoice replies ("Correcto" by default).
    void estadoEnvio(const QString &estado);
    // The agency's state in every reply to a record of the invoice `numSerie` (its entry or its
    // cancellation) from now on, as the agency keeps its verdict on a record it refused.
    void estadoEnvio(const QString &estado, const QString &numSerie);
    // The records accepted and the replies given (XML), in order.
    QList<QByteArray> registros() const;
    QList<QByteArray> respuestas() const;
    QStringList fallosValidacion() const;

    // Off for a benchmark, whose fake answers at once: no schema check of each record.
    std::atomic<bool> valida { true };

    static constexpr char kToken[] = "tok-123";
    static constexpr char kNif[] = "B00000000";

private:
    HttpTestServer::Reply atiende(const HttpTestServer::Request &p);
    HttpTestServer::Reply registra(const HttpTestServer::Request &p, bool anulacion);

    HttpTestServer m_server;
    mutable std::mutex m_mutex;
    QHash<QByteArray, HttpTestServer::Reply> m_fijas;
    QString m_estado = QStringLiteral("Correcto");
    QHash<QString, QString> m_estadoDe; // by the invoice's NumSerieFactura
    QString m_huellaAnterior;
    QString m_numAnterior, m_fechaAnterior;
    QList<QByteArray> m_registros, m_respuestas;
    QStringList m_fallos;
    int m_csv = 0;
};

} // namespace kuz::test
