#include "handheld/ComandaRemota.h"

#include "data/lookups/Departamentos.h"
#include "data/mesas/Mesas.h"
#include "handheld/LogPDA.h"
#include "printing/ColaComandas.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/ProgramasExternos.h"
#include "printing/cocina/ImprimeCocina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace kuz::handheld {

using namespace printing;

namespace {

const QString kDocumento = QStringLiteral("Orbanza");

QString dispositivo(const QString &cadena)
{
    return cadena.isEmpty() ? QString() : DispositivoImpresora(cadena);
}

} // namespace

int SlotTodoPorMesa(const QString &mesa)
{
    bool ok = false;
    const double v = mesa.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    const double n = std::nearbyint(v); // halves to the even neighbour
    if (n >= 24 && n <= 28)
        return 0;
    if (n >= 1 && n <= 12)
        return 1;
    if (n >= 13 && n <= 23)
        return 2;
    return -1;
}

void DestinosComandaRemota(DatosComanda &d, int dpto, const QString &mesa)
{
    const bool porMesa = activo(Param.lRestPelmok);
    if (porMesa) {
        const int slot = SlotTodoPorMesa(mesa);
        if (slot >= 0) {
            const auto cadena = DevuelveImpresoraDpto(dpto, 10 + slot);
            d.envio[size_t(indiceTicket(TipoComanda::Todo1))]
                = cadena.ok() ? dispositivo(*cadena) : QString();
        }
    }
    // The second and third all-items tickets would repeat the first on a ranged site, and
    // without highlighting they only carry the messages: they print with highlighting alone.
    if (porMesa || !d.opciones.resaltar) {
        d.envio[size_t(indiceTicket(TipoComanda::Todo2))] = QString();
        d.envio[size_t(indiceTicket(TipoComanda::Todo3))] = QString();
    }
}

QStringList LineasContadores(const std::vector<LineaComanda> &leidas,
    const std::vector<qlonglong> &propias, const ImpresorasComanda &impresoras)
{
    const QSet<qlonglong> mias(propias.begin(), propias.end());
    std::array<int, 6> cont {};
    QStringList out;
    for (LineaComanda l : leidas) {
        const bool leidoImpreso = l.impreso;
        // A line another terminal claimed first is not this order's.
        if (!mias.contains(l.id))
            l.impreso = true;
        const RepartoComanda r = ReparteComanda({ l }, impresoras, false);
        for (int k = 0; k < 5; ++k)
            cont[size_t(k)] += r.lineas[size_t(indiceTicket(TipoComanda::Cocina1) + k)];
        QString linea = QStringLiteral("nCont:0|");
        for (int k = 0; k < 6; ++k)
            linea += QStringLiteral("nCont%1:%2|").arg(k + 1).arg(cont[size_t(k)]);
        linea += leidoImpreso ? QStringLiteral("True") : QStringLiteral("False");
        if (l.imprimeCocina && !l.enviaPredCocina)
            out << linea;
        out << linea;
    }
    return out;
}

namespace {

void liberaMesa(const CabeceraPDA &c)
{
    if (Param.lBloqueoMesasAbiertas == 0)
        return;
    if (const auto st = data::LiberaMesa(c.departamento, c.mesa); !st.ok())
        qWarning("No se pudo liberar la mesa %s: %s", qPrintable(c.mesa), qPrintable(st.error()));
}

// Test mode: a kept copy of the tickets of kitchen printers 1 to 5, the first two all-items
// tickets and the default ticket, shown in the editor; the sent file goes with its print.
void muestraPrueba(const ComandaPreparada &p)
{
    for (const TicketComanda &t : p.tickets) {
        if (t.tipo == TipoComanda::Todo3)
            continue;
        const QString copia = QDir::temp().filePath(QStringLiteral("KUZ-pda-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".txt"));
        if (QFile::copy(t.ruta, copia))
            AbreEnEditor(copia);
    }
}

bool pitido(const TicketComanda &t, const CocinaDpto &dpto)
{
    if (!activo(Param.lPitidoComandas))
        return false;
    if (t.tipo == TipoComanda::Predeterminada)
        return true;
    const int n = indiceTicket(t.tipo) - indiceTicket(TipoComanda::Cocina1) + 1;
    if (n < 1 || n > 5)
        return false;
    // The fifth kitchen printer sounds by the sixth flag.
    return dpto.pitidos[size_t(n == 5 ? 5 : n - 1)];
}

} // namespace

RespuestaPDA ComandaRemota(const CabeceraPDA &c)
{
    EscribeLogPDA(QStringLiteral("%1|%2|%3|%4|    HORA: ")
                      .arg(c.camarero)
                      .arg(c.departamento)
                      .arg(c.mesa)
                      .arg(c.comensales)
        + HoraLogPDA());
    RespuestaPDA out;
    // Tickets a printer refused before go first, as before every kitchen send.
    bool limpio = ReintentaComandas();

    if (!activo(Param.lMulbre)) {
        liberaMesa(c);
        out.ok = limpio;
        out.registro = limpio ? QStringLiteral("ENVIADO: OK")
                              : QStringLiteral("NO ENVIADO: comandas pendientes");
        return out;
    }

    ContextoComanda ctx;
    ctx.dpto = c.departamento;
    ctx.mesa = c.mesa;
    ctx.camarero = QString::number(c.camarero);
    ctx.comensales = QString::number(c.comensales);
    const auto nombre = data::DescripcionDepartamento(c.departamento);
    const auto porPersona = data::PreguntaPosicionPlatoDpto(c.departamento);
    if (!nombre.ok() || !porPersona.ok()) {
        liberaMesa(c);
        out.registro
            = QStringLiteral("NO ENVIADO: ") + (nombre.ok() ? porPersona.error() : nombre.error());
        return out;
    }
    ctx.departamento = *nombre;
    ctx.porPersona = *porPersona;
    // The heads' customer: the name on the table's first line.
    if (Param.lVisualizaClienteComanda != 0) {
        const auto cliente = ConexionBD().scalar(
            QStringLiteral("SELECT Nombre FROM cTiraAbierta WHERE Departamento = ? AND Mesa = ? "
                           "ORDER BY Orden, Secuencia LIMIT 1"),
            { c.departamento, c.mesa });
        if (!cliente.ok()) {
            liberaMesa(c);
            out.registro = QStringLiteral("NO ENVIADO: ") + cliente.error();
            return out;
        }
        ctx.cliente = cliente->toString();
    }

    const auto leidos = LeeDatosComanda(ctx);
    if (!leidos.ok()) {
        liberaMesa(c);
        out.registro = QStringLiteral("NO ENVIADO: ") + leidos.error();
        return out;
    }
    DatosComanda datos = *leidos;
    DestinosComandaRemota(datos, c.departamento, c.mesa);
    const auto p = PreparaComanda(ConexionBD(), ctx, datos);
    if (!p.ok()) {
        liberaMesa(c);
        out.registro = QStringLiteral("NO ENVIADO: ") + p.error();
        return out;
    }
    for (const QString &l : LineasContadores(p->leidas, p->lineas, datos.impresoras))
        EscribeLogPDA(l);
    if (Param.lTest == QLatin1String("1"))
        muestraPrueba(*p);

    // Each ticket once: one a printer does not take stays queued for the next send.
    QStringList fallidas;
    for (const TicketComanda &t : p->tickets) {
        QString impresora = t.impresora;
        if (pitido(t, datos.dpto))
            EnviaPitidoImpresora(impresora);
        const int copias = datos.copias[size_t(indiceTicket(t.tipo))];
        if (!EnviaComandaImpresora(impresora, kDocumento, t.ruta, copias)
            && !fallidas.contains(t.impresora))
            fallidas << t.impresora;
    }
    if (!p->tickets.empty())
        limpio = limpio && fallidas.isEmpty() && ComandasPendientes().valueOr(1) == 0;
    liberaMesa(c);
    out.ok = limpio;
    if (limpio)
        out.registro = QStringLiteral("ENVIADO: OK");
    else
        out.registro = QStringLiteral("NO ENVIADO: ")
            + (fallidas.isEmpty() ? QStringLiteral("comandas pendientes")
                                  : fallidas.join(QStringLiteral(", ")));
    return out;
}

} // namespace kuz::handheld
