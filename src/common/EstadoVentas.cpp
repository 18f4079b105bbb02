#include "common/EstadoVentas.h"

#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

namespace kuz::common {

namespace {

QString lee(const std::function<QString()> &enlace)
{
    return enlace ? enlace() : QString();
}

void apaga(const std::function<void(bool)> &temporizador)
{
    if (temporizador)
        temporizador(false);
}

} // namespace

EstadoVentas &estadoVentas()
{
    static EstadoVentas estado;
    return estado;
}

bool VentasAbiertas()
{
    return bool(estadoVentas().departamento);
}

QString DptoVentas()
{
    if (!VentasAbiertas())
        return QString::number(terminal::Param.nCodDpto);
    return estadoVentas().departamento();
}

bool SegundaImpresoraVentas()
{
    const auto &e = estadoVentas().segundaImpresora;
    return e && e();
}

bool TarifaTodoIncluidoVentas()
{
    const auto &e = estadoVentas().tarifaTodoIncluido;
    return e && e();
}

QString MesaVentas()
{
    return lee(estadoVentas().mesa);
}

QString CamareroVentas()
{
    return lee(estadoVentas().camarero);
}

QString TurnoVentas()
{
    return lee(terminal::enlacesTerminal().turnoVentas);
}

void PausaFocoVentas()
{
    apaga(estadoVentas().temporizadorFoco);
}

void PausaMesasVentas()
{
    apaga(estadoVentas().temporizadorMesas);
}

void PausaPlanoVentas()
{
    apaga(estadoVentas().temporizadorPlano);
}

void VaciaTecladoVentas()
{
    if (const auto &e = estadoVentas().vaciaTeclado)
        e();
}

void VaciaComensalesVentas()
{
    if (const auto &e = estadoVentas().vaciaComensales)
        e();
}

void ReleeMesasVentas(const QString &mesa)
{
    if (const auto &e = estadoVentas().releeMesas)
        e(mesa);
}

} // namespace kuz::common
