// The sales screen's handheld server: the commands over the screen's own state.
#include "data/tira/Operaciones.h"
#include "handheld/CobroRemoto.h"
#include "handheld/ComandaRemota.h"
#include "handheld/CuentaRemota.h"
#include "handheld/PdaServer.h"
#include "platform/db/Db.h"
#include "sales/fKUZ.h"
#include "terminal/Globals.h"

#include <atomic>
#include <memory>

namespace kuz::sales {

// Any earlier server is torn down before the new one is built, and the pointer is nulled at once,
// so a failed start leaves server null rather than pointing at a deleted object. The new server
// reaches the member only after inicia succeeds.
void fKUZ::IniciaServidorPDA()
{
    terminal::nConexionesServidor = 0;
    if (server) {
        server->para();
        delete server;
        server = nullptr;
    }
    handheld::ComandosPDA comandos;
    comandos.muestraComando = [this](const QString &texto) { StatusBar1->setTexto(1, texto); };
    // The bill runs on the server's workers: it reads the no-printing toggle through a copy the
    // toggle keeps, and its tax-number flag is its own, handed to the screen's once switched on.
    auto noImpresion = std::make_shared<std::atomic<bool>>(btnNoImpresion->value());
    // The lambda holds its own reference to the shared flag, as does the toggle's connection
    // below, so the flag outlives this function.
    comandos.cuenta = [this, noImpresion](const handheld::CabeceraPDA &c) {
        bool nif = false;
        handheld::RespuestaPDA r = handheld::CuentaRemota(c, nif, noImpresion->load());
        // The queued call makes the write to lNif run in the screen's own event loop instead of on
        // the worker. It only ever sets the flag; a bill without it leaves lNif as it was.
        if (nif)
            QMetaObject::invokeMethod(
                this, [this] { lNif = true; }, Qt::QueuedConnection);
        return r;
    };
    comandos.cuentaAparte = true;
    comandos.cobro
        = [](const QString &, const handheld::CobroPDA &c) { return handheld::CobroRemoto(c); };
    comandos.cobroAparte = true;
    comandos.comanda = [](const handheld::CabeceraPDA &c) { return handheld::ComandaRemota(c); };
    comandos.comandaAparte = true;
    auto *s = new handheld::PdaServer(std::move(comandos), this);
    // With s as the context object, deleting the server also drops this connection, so restarts
    // don't pile up handlers on the toggle.
    connect(btnNoImpresion, &QAbstractButton::toggled, s,
        [noImpresion](bool activo) { noImpresion->store(activo); });
    const handheld::AjustesPDA ajustes = handheld::AjustesPDA::actuales();
    QString error;
    const bool puertoValido = ajustes.puerto != 0;
    if (!puertoValido)
        error = QStringLiteral("lPuertoServer no es un número entero del 1 al 65535");
    // Port 0 short-circuits the test: inicia isn't called and the error text set above is the one
    // reported.
    if (!puertoValido || !s->inicia(ajustes, &error)) {
        delete s;
        const QString puerto = ajustes.puertoLeido.isEmpty() ? QStringLiteral("sin configurar")
                                                             : ajustes.puertoLeido;
        // The failure goes to the log, the operations record and the status bar; the result of the
        // record is discarded, so failing to write it doesn't stop the screen.
        qWarning("Servidor PDA no disponible en el puerto %s: %s", qPrintable(puerto),
            qPrintable(error));
        (void)data::registraErrorOperacion(terminal::ConexionBD(), QStringLiteral("0"),
            QStringLiteral("Servidor PDA no disponible: puerto ") + puerto + QStringLiteral(" ")
                + error,
            0, 0);
        StatusBar1->setTexto(1, QStringLiteral("Servidor PDA no disponible: puerto ") + puerto);
        return;
    }
    server = s;
}

void fKUZ::server_DataArrival(int slot, int bytes)
{
    if (server)
        server->server_DataArrival(slot, bytes);
}

} // namespace kuz::sales
