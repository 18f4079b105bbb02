#include "common/CosteAsistencia.h"

namespace kuz::common {

using platform::Importe;

CosteAsistencia costeAsistencia(
    const QTime &entrada, const QTime &salida, const std::optional<Importe> &costeHora)
{
    if (!entrada.isValid() || !salida.isValid() || salida == QTime(0, 0))
        return {};
    const auto minutoDelDia = [](const QTime &t) { return t.hour() * 60 + t.minute(); };
    int minutos = minutoDelDia(salida) - minutoDelDia(entrada);
    if (minutos < 0)
        minutos += 24 * 60;
    CosteAsistencia c;
    c.horas = Importe::fromUnits(qint64(minutos) * Importe::kEscala).divide(60, 2);
    if (costeHora)
        c.coste = costeHora->multiplica(c.horas.toDouble());
    return c;
}

} // namespace kuz::common
