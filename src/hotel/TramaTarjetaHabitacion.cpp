#include "hotel/TramaTarjetaHabitacion.h"

#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::hotel {

using platform::Result;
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
    auto fila = terminal::ConexionBD().first(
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

platform::Status AbreLectorSalto(platform::LectorTramas &lector)
{
    const QString dado = terminal::Param.lConfigPuertoSalto.trimmed();
    const QString ajustes = dado.isEmpty() || dado == u"0" ? QStringLiteral("9600,n,8,1") : dado;
    bool ok = false;
    const int puerto = terminal::Param.lPuertoSalto.trimmed().toInt(&ok);
    return lector.open(terminal::rutaOrbanzaIni(), ok ? puerto : 0, ajustes);
}

Result<std::optional<AjustesTeclado>> CargaAjustesTeclado(bool porDepartamento, int dpto)
{
    using R = Result<std::optional<AjustesTeclado>>;
    auto fila = porDepartamento ? terminal::ConexionBD().first(
                    QStringLiteral("SELECT ChrInicioCadena, ChrFinCadena, LongHab FROM "
                                   "Departamentos WHERE IdDepartamento = ?"),
                    { dpto })
                                : terminal::ConexionBD().first(QStringLiteral(
                                    "SELECT ChrInicioCadena, ChrFinCadena, LongHab FROM "
                                    "Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok())
        return R::failureOf(fila);
    if (!fila->has_value())
        return std::optional<AjustesTeclado>();
    const QSqlRecord &r = **fila;
    for (int i = 0; i < 3; ++i)
        if (r.value(i).isNull() || r.value(i).toString().isEmpty())
            return std::optional<AjustesTeclado>();
    AjustesTeclado a;
    a.inicio = r.value(0).toString();
    a.fin = r.value(1).toString();
    a.longHab = r.value(2).toInt();
    return std::optional<AjustesTeclado>(a);
}

bool LecturaConfigurada(LecturaTeclado lectura, const AjustesTeclado &a)
{
    switch (lectura) {
    case LecturaTeclado::Velmora:
        return true;
    case LecturaTeclado::Codificada:
        return a.longHab > 0 && caracterDe(a.inicio) && caracterDe(a.fin);
    case LecturaTeclado::Delimitada:
        return a.longHab > 0 && !a.fin.isEmpty();
    }
    return false;
}

bool EsFinDeTrama(LecturaTeclado lectura, const AjustesTeclado &a, QChar c)
{
    if (!LecturaConfigurada(lectura, a))
        return false;
    switch (lectura) {
    case LecturaTeclado::Velmora:
        return false;
    case LecturaTeclado::Codificada:
        return c == *caracterDe(a.fin);
    case LecturaTeclado::Delimitada:
        // The setting is the character itself: "63" ends on the key 6.
        return c == a.fin.at(0) || c == u'\r';
    }
    return false;
}

std::optional<QString> HabitacionDeTeclas(
    LecturaTeclado lectura, const AjustesTeclado &a, const QString &teclas)
{
    if (!LecturaConfigurada(lectura, a))
        return std::nullopt;
    switch (lectura) {
    case LecturaTeclado::Velmora:
        return teclas.mid(8, 10);
    case LecturaTeclado::Codificada: {
        // Counted from 1 as the card's manual counts: the start character's place (0 when it
        // is missing) plus the position.
        const qsizetype desde = teclas.indexOf(*caracterDe(a.inicio)) + 1 + a.posicion;
        return teclas.mid(std::max<qsizetype>(desde, 1) - 1, a.longHab);
    }
    case LecturaTeclado::Delimitada:
        return teclas.mid(1, a.longHab);
    }
    return std::nullopt;
}

LectorTecladoHabitacion::LectorTecladoHabitacion(LecturaTeclado lectura, AjustesTeclado a)
    : m_lectura(lectura)
    , m_a(std::move(a))
{ }

std::optional<QString> LectorTecladoHabitacion::tecla(QChar c)
{
    if (!activo())
        return std::nullopt;
    if (m_lectura == LecturaTeclado::Velmora) {
        if (c != u'\r')
            m_recogido += c;
        return std::nullopt;
    }
    if (!EsFinDeTrama(m_lectura, m_a, c)) {
        m_recogido += c;
        return std::nullopt;
    }
    return HabitacionDeTeclas(m_lectura, m_a, std::exchange(m_recogido, QString()));
}

} // namespace kuz::hotel
