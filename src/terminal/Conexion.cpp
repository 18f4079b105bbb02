#include "terminal/Conexion.h"

#include "platform/core/Crypto.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QFileInfo>

namespace kuz::terminal {

using namespace platform;

namespace {

std::function<void(platform::ConnectionSettings &)> g_ajustePruebas;
bool g_reconexionPendiente = false;

} // namespace

platform::Result<platform::ConnectionSettings> ajustesConexionIni()
{
    using R = platform::Result<platform::ConnectionSettings>;
    platform::ConnectionSettings s;
    const QString proveedor = LeeIni(QStringLiteral("Provider"), QString()).trimmed();
    if (proveedor.isEmpty() || proveedor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        s.engine = platform::Engine::SQLite;
    else if (proveedor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        s.engine = platform::Engine::PostgreSQL;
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
    if (s.engine == platform::Engine::SQLite && !s.dataSource.isEmpty()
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

QString destinoConexion(const platform::ConnectionSettings &ajustes)
{
    // Never the password.
    if (ajustes.engine == platform::Engine::SQLite)
        return QStringLiteral("SQLite, fichero \"%1\"").arg(ajustes.dataSource);
    return QStringLiteral("PostgreSQL, servidor \"%1\", base de datos \"%2\", usuario \"%3\"")
        .arg(ajustes.dataSource, ajustes.database, ajustes.user);
}

platform::Status abreConexionInicio(const platform::ConnectionSettings &ajustes)
{
    g_reconexionPendiente = false;
    platform::Status s;
    if (ajustes.engine == platform::Engine::SQLite && ajustes.dataSource.trimmed().isEmpty()) {
        ConexionBD().close();
        s = platform::Status::failure(
            QStringLiteral("Orbanza.INI (%1) no indica DataSource en [Orbanza]")
                .arg(rutaOrbanzaIni()));
    } else {
        s = ConexionBD().open(ajustes);
    }
    if (!s.ok())
        qWarning("No se puede abrir la base de datos (%s): %s",
            qPrintable(destinoConexion(ajustes)), qPrintable(s.error()));
    return s;
}

platform::Status Reconecta()
{
    return ConexionBD().reconnect();
}

bool recuperaConexion()
{
    const platform::DbErrorKind tipo = ConexionBD().lastError().kind;
    if (tipo != platform::DbErrorKind::ConnectionLost && tipo != platform::DbErrorKind::Unreachable)
        return false;
    if (!ConexionBD().inTransaction()) {
        const platform::Status s = Reconecta();
        if (!s.ok())
            qWarning("No se pudo restablecer la conexión: %s", qPrintable(s.error()));
        return true;
    }
    if (!g_reconexionPendiente) {
        g_reconexionPendiente = true;
        ConexionBD().whenIdle([] {
            g_reconexionPendiente = false;
            const platform::Status s = Reconecta();
            if (!s.ok())
                qWarning("No se pudo restablecer la conexión: %s", qPrintable(s.error()));
        });
    }
    return true;
}

void setAjusteConexionPruebas(std::function<void(platform::ConnectionSettings &)> ajuste)
{
    g_ajustePruebas = std::move(ajuste);
}

} // namespace kuz::terminal
