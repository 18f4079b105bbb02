#pragma once

#include "handheld/PdaServer.h"
#include "support/ClientePDA.h"
#include "support/SitioDemoImpresion.h"

#include <QStringList>

#include <memory>

class QTimer;

namespace kuz::test {

// A half frame's wait running on the server's thread, looked for there; null when none runs.
QTimer *esperaTramaActiva(handheld::PdaServer &server);

// The demo site with a handheld server on a free loopback port: the kitchen by printer, plain
// handheld charges, every printer spooling into the test's folder.
class SitioPDA : public SitioDemoImpresion
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The commands as the sales screen runs them (its tax-number flag is `lNif`).
    handheld::ComandosPDA comandosReales();
    handheld::AjustesPDA ajustes() const;
    // Starts the server; false when it does not listen.
    bool arranca(handheld::ComandosPDA comandos, const handheld::AjustesPDA &a);
    bool arranca() { return arranca(comandosReales(), ajustes()); }
    quint16 puerto() const { return server->puerto(); }

    // The day's log lines.
    QStringList registro() const;
    // The jobs spooled for `impresora`.
    QList<QByteArray> trabajos(const QString &impresora) const;
    // The rows of the open and closed tables, as one text: what the fuzz must not change.
    QString sumaTablas();

    std::unique_ptr<handheld::PdaServer> server;
    bool lNif = false;
};

} // namespace kuz::test
