/*
 * Splits the VERI*FACTU work of a close around its commit. GanchoVerifactu returns a hook that
 * fills a shared DatosEnvioVerifactu while the close is still open, and EnviaCierreVerifactu later
 * takes that same object to send it. The hook must therefore have run, and the commit succeeded,
 * before the send. AnotaCierreFallido covers the other branch, where the close failed.
 */
#include "fiscal/verifactu/CierreVerifactu.h"

#include "data/lookups/FormasPago.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "terminal/TerminalParams.h"

namespace kuz::fiscal::verifactu {

data::Gancho GanchoVerifactu(
    std::shared_ptr<DatosEnvioVerifactu> envio, std::shared_ptr<EsperaVerifactu> espera)
{
    // Both pointers are captured by value, so they live as long as the hook. The data is emptied
    // first: whichever way the hook leaves early, nothing from a previous run remains to be sent.
    return [envio, espera](data::CierreEnCurso &c) -> data::RespuestaGancho {
        *envio = {};
        if (terminal::Param.lActivadoConexionVeriFactu == 0)
            return data::RespuestaGancho::sigue();
        // The first row of the breakdown alone decides the payment type, so there must be at least
        // one row.
        const data::FilaCobro &primera = c.desglose.filas.at(0);
        auto tipo = data::TipoFormaPago(primera.codigo.toInt(), c.ctx.departamento);
        if (!tipo.ok())
            return data::falloGancho(tipo);
        if (!EsElegibleVerifactu(c.estado.nTiquetActual, *tipo))
            return data::RespuestaGancho::sigue();
        // Run as a lambda so that the wait scope ends before the outcome is examined.
        platform::Result<DatosEnvioVerifactu> datos = [&] {
            const AmbitoEsperaVerifactu ambito(espera.get());
            return PreparaEnvioVerifactu(c.db, c.ctx.departamento, c.estado.cSerieTicket,
                c.estado.nTiquetActual, c.desglose.total, c.desglose.tips, c.factorIva,
                c.desglose.datosCliente, false, c.desglose.parte);
        }();
        // Cancelled in the preparation: whatever it wrote goes with the close's roll-back.
        if (espera && espera->cancelada()) {
            // Tested before the result's own error, because a cancelled request also ends as
            // failed and would otherwise be shown as an error.
            data::RespuestaGancho r;
            r.tipo = data::RespuestaGancho::Cancelado;
            r.aviso = { QStringLiteral("OPERACION CANCELADA"), QStringLiteral("VERI*FACTU") };
            return r;
        }
        if (!datos.ok())
            return data::falloGancho(datos);
        *envio = std::move(*datos);
        return data::RespuestaGancho::sigue();
    };
}

void EnviaCierreVerifactu(platform::Db &db, DatosEnvioVerifactu &envio, EsperaVerifactu *espera)
{
    const AmbitoEsperaVerifactu ambito(espera);
    auto r = EnviaTrasCierre(db, envio);
    if (r.ok())
        return;
    // The log row keeps the first 50 characters of the error; the notice carries it whole.
    LogVerifactuError(QLatin1String(kModuloCierre), r.error().left(50), QString());
    envio.avisos.push_back({ QStringLiteral("El tique está cerrado, pero no se ha podido anotar "
                                            "su envío a VERI*FACTU: ")
            + r.error(),
        QStringLiteral("VERI*FACTU"), true });
}

void AnotaCierreFallido(const QString &error)
{
    if (terminal::Param.lActivadoConexionVeriFactu != 0)
        LogVerifactuError(QLatin1String(kModuloCierre), error.left(50), QString());
}

} // namespace kuz::fiscal::verifactu
