#include "hotel/TramaTarjetaHabitacion.h"

#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::hotel {

using platform::Status;

namespace {

std::optional<QChar> caracterDe(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok || n <= 0 || n > 0xFFFF)
        return std::nullopt;
    return QChar(char16_t(n));
}

} // namespace

Status CargaConfigLectorTarjetas(const QString &tipo, ConfigLectorTarjetas &c)
{
    const bool salto = tipo.compare(QLatin1String("SALTO"), Qt::CaseInsensitive) == 0;
    const bool dravik = tipo.compare(QLatin1String("DRAVIK"), Qt::CaseInsensitive) == 0;
    if (!salto && !dravik)
        return {};
    auto fila = ConexionBD().first(
        QStringLiteral("SELECT LongHab, ChrInicioCadena, ChrFinCadena, ChrInicioTarjCamarero "
                       "FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok())
        return Status::failureOf(fila);
    if (!fila->has_value())
        return {};
    const auto &r = **fila;
    if (!r.value(0).isNull())
        c.longHab = r.value(0).toInt();
    if (salto) {
        if (!r.value(1).isNull())
            c.chrInicioCadena = r.value(1).toString();
        if (!r.value(2).isNull())
            c.chrFinCadena = r.value(2).toString();
    } else if (!r.value(3).isNull()) {
        c.chrInicioTarjCamarero = r.value(3).toString().trimmed().toInt();
    }
    return {};
}

QString HabitacionDeTramaSerie(
    const QString &trama, const QString &tipo, const ConfigLectorTarjetas &c)
{
    const int largo = std::max(0, c.longHab);
    if (tipo.compare(QLatin1String("SALTO"), Qt::CaseInsensitive) == 0)
        return trama.mid(1, largo);
    if (tipo.compare(QLatin1String("DRAVIK"), Qt::CaseInsensitive) == 0) {
        const int desde = std::max(1, c.chrInicioTarjCamarero) - 1;
        return trama.mid(desde, largo);
    }
    return {};
}

LectorTecladoHabitacion::LectorTecladoHabitacion(
    ConfigLectorTarjetas c, bool dravik, int posicionInicio)
    : m_c(std::move(c))
    , m_dravik(dravik)
    , m_posicion(posicionInicio)
    , m_inicio(caracterDe(m_c.chrInicioCadena))
    , m_fin(caracterDe(m_c.chrFinCadena))
{ }

bool LectorTecladoHabitacion::activo() const
{
    return m_inicio && m_fin && m_c.longHab > 0;
}

std::optional<QString> LectorTecladoHabitacion::tecla(QChar c)
{
    if (!activo())
        return std::nullopt;
    const bool fin = c == *m_fin || (!m_dravik && (c == u'\r' || c == u'\n'));
    if (!fin) {
        m_recogido += c;
        return std::nullopt;
    }
    const QString recogido = std::exchange(m_recogido, QString());
    if (m_dravik) {
        const qsizetype p = recogido.indexOf(*m_inicio);
        if (p < 0)
            return QString();
        return recogido.mid(p + m_posicion, m_c.longHab);
    }
    return recogido.mid(1, m_c.longHab);
}

} // namespace kuz::hotel
