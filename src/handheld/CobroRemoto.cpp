#include "handheld/CobroRemoto.h"

#include "charging/ComprobacionesCobro.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "charging/cierre/LineasStaged.h"

#include <QStringList>

#include <optional>

namespace kuz::handheld {

RespuestaPDA CobroRemoto(const CobroPDA &cobro, const CierreRemoto &cierre)
{
    int comensales = cobro.cabecera.comensales;
    platform::Importe total = cobro.importe;
    // The close clears the discount on entry: the frame's has no effect.
    platform::Importe dto = platform::Importe::fromDouble(cobro.dto).valueOr({});
    RespuestaPDA out;
    out.ok = cierre(cobro.cabecera.departamento, cobro.cabecera.camarero, cobro.cabecera.mesa,
        comensales, total, dto, cobro.pagos);
    return out;
}

const QString &avisoImporteCambiado()
{
    static const QString texto
        = QStringLiteral("El importe de la mesa ha cambiado. Pida la cuenta de nuevo.");
    return texto;
}

RespuestaPDA CobroRemoto(const CobroPDA &cobro)
{
    // The slots pay what the staged lines add up to, checked as the terminal's charge is: a line
    // booked or voided after the handheld's bill is either paid or not closed. The refusal is
    // told on the status bar and in the log, never in a box that would hold the server.
    std::optional<charging::CuadreFilas> descuadre;
    const data::Gancho importes = [&](data::CierreEnCurso &c) {
        charging::LineasLeidas staged(c.lineas ? *c.lineas : std::vector<data::LineaStaged>());
        const auto cuadre = charging::CuadraFilasCobro(c.desglose, c.ctx, staged);
        if (!cuadre.ok())
            return data::falloGancho(cuadre);
        if (cuadre->ok)
            return data::RespuestaGancho::sigue();
        descuadre = *cuadre;
        data::RespuestaGancho no;
        no.tipo = data::RespuestaGancho::Rehusado;
        return no;
    };
    // No box either for what the close has to tell (a posting the front office did not take, a
    // ticket that did not print): it would hold this and every other handheld until someone at
    // the terminal closed it. It goes to the log and the status bar; a refused close is answered
    // as the protocol answers it, with no "OK".
    QStringList avisos;
    const charging::AvisoHandheld anota = [&avisos](const QString &mensaje, const QString &titulo) {
        QString texto = mensaje.simplified();
        if (!titulo.trimmed().isEmpty())
            texto = titulo.trimmed() + QStringLiteral(" : ") + texto;
        if (!avisos.contains(texto))
            avisos << texto;
    };
    RespuestaPDA out = CobroRemoto(cobro,
        [&](int dpto, int camarero, const QString &mesa, int &comensales, platform::Importe &total,
            platform::Importe &dto, const charging::PagosHandheld &pagos) {
            return charging::CierraMesaCobro(
                dpto, camarero, mesa, comensales, total, dto, pagos, importes, anota);
        });
    if (!avisos.isEmpty()) {
        out.registro = (out.ok ? QStringLiteral("COBRADO: mesa %1 - ")
                               : QStringLiteral("COBRO RECHAZADO: mesa %1 - "))
                           .arg(cobro.cabecera.mesa.trimmed())
            + avisos.join(QStringLiteral("; "));
        out.estado = avisos.join(QStringLiteral("; "));
    }
    if (descuadre) {
        out.registro = QStringLiteral("COBRO RECHAZADO: mesa %1, cobrado %2, importe de la mesa %3")
                           .arg(cobro.cabecera.mesa.trimmed(), descuadre->pagado.toString(2),
                               descuadre->total.toString(2));
        out.estado = avisoImporteCambiado();
    }
    return out;
}

} // namespace kuz::handheld
