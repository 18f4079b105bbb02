#include "terminal/Conexion.h"

#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "platform/core/Crypto.h"

#include <QFileInfo>

namespace kuz {

using namespace platform;

namespace {

std::function<void(ConnectionSettings &)> g_ajustePruebas;
bool g_reconexionPendiente = false;

} // namespace

Result<ConnectionSettings> ajustesConexionIni()
{
    using R = Result<ConnectionSettings>;
    ConnectionSettings s;
    const QString proveedor = LeeIni(QStringLiteral("Provider"), QString()).trimmed();
    if (proveedor.isEmpty() || proveedor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        s.engine = Engine::SQLite;
    else if (proveedor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        s.engine = Engine::PostgreSQL;
    else
        return R::failure(QStringLiteral("El proveedor de base de datos \"%1\" de Orbanza.INI no "
                                         "está admitido. Use SQLite o PostgreSQL.")
                              .arg(proveedor));
    s.dataSource = LeeIni(QStringLiteral("DataSource"), QString());
    s.database = LeeIni(QStringLiteral("InitialCatalog"), QString());
    s.user = LeeIni(QStringLiteral("UserName"), QString());
    // Seconds a statement waits for a lock another terminal holds; missing or invalid: 10.
    bool numero = false;
    const int espera = LeeIni(QStringLiteral("EsperaBloqueo"), QString()).trimmed().toInt(&numero);
    s.lockTimeoutMs = numero && espera > 0 && espera <= 3600 ? espera * 1000 : 10000;
    if (s.engine == Engine::SQLite && !s.dataSource.isEmpty()
        && QFileInfo(s.dataSource).isRelative())
        s.dataSource = cRutaPrograma + s.dataSource;
    auto password = abreValorIni(
        LeeIni(QStringLiteral("UserPassword"), QString()), QStringLiteral("UserPassword"));
    if (!password.ok())
        return R::failure(password.error());
    s.password = password.value();
    if (s.password.isEmpty()) {
        auto defecto = leeSecretoInstalacion(QStringLiteral("PasswordDefecto"));
        if (!defecto.ok())
            return R::failure(defecto.error());
        s.password = defecto.value();
    }
    if (g_ajustePruebas)
        g_ajustePruebas(s);
    return s;
}

QString destinoConexion(const ConnectionSettings &ajustes)
{
    // Never the password.
    if (ajustes.engine == Engine::SQLite)
        return QStringLiteral("SQLite, fichero \"%1\"").arg(ajustes.dataSource);
    return QStringLiteral("PostgreSQL, servidor \"%1\", base de datos \"%2\", usuario \"%3\"")
        .arg(ajustes.dataSource, ajustes.database, ajustes.user);
}

Status abreConexionInicio(const ConnectionSettings &ajustes)
{
    g_reconexionPendiente = false;
    Status s;
    if (ajustes.engine == Engine::SQLite && ajustes.dataSource.trimmed().isEmpty()) {
        ConexionBD().close();
        s = Status::failure(QStringLiteral("Orbanza.INI (%1) no indica DataSource en [Orbanza]")
                                .arg(rutaOrbanzaIni()));
    } else {
        s = ConexionBD().open(ajustes);
    }
    if (!s.ok())
        qWarning("No se puede abrir la base de datos (%s): %s",
            qPrintable(destinoConexion(ajustes)), qPrintable(s.error()));
    return s;
}

Status Reconecta()
{
    return ConexionBD().reconnect();
}

bool recuperaConexion()
{
    const DbErrorKind tipo = ConexionBD().lastError().kind;
    if (tipo != DbErrorKind::ConnectionLost && tipo != DbErrorKind::Unreachable)
        return false;
    if (!ConexionBD().inTransaction()) {
        const Status s = Reconecta();
        if (!s.ok())
            qWarning("No se pudo restablecer la conexión: %s", qPrintable(s.error()));
        return true;
    }
    if (!g_reconexionPendiente) {
        g_reconexionPendiente = true;
        ConexionBD().whenIdle([] {
            g_reconexionPendiente = false;
            const Status s = Reconecta();
            if (!s.ok())
                qWarning("No se pudo restablecer la conexión: %s", qPrintable(s.error()));
        });
    }
    return true;
}

void setAjusteConexionPruebas(std::function<void(ConnectionSettings &)> ajuste)
{
    g_ajustePruebas = std::move(ajuste);
}

} // namespace kuz
