/*
 * Takes the database settings from the configuration file, opens the shared ConexionBD with them,
 * words its failures for the user and the log, and restores it when it is lost. The settings are
 * read first and handed to the opening routine; later reconnections pass none and rely on those
 * ConexionBD holds. A reconnection needed inside a transaction waits until the connection is idle,
 * and a flag shared by the opening and recovery routines keeps a second one from being queued.
 */
#include "terminal/Conexion.h"

#include "platform/core/Crypto.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QFileInfo>

namespace kuz::terminal {

using namespace platform;

namespace {

// Empty unless a test sets it; it is checked before use because calling an empty std::function
// throws.
std::function<void(platform::ConnectionSettings &)> g_ajustePruebas;
// True from the queuing of a deferred reconnection until its callback starts.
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
    // Out of range means the default, not the nearest limit: "5" gives 5000 ms, while "0", "7200"
    // and "5 s" give 10000. The upper limit also keeps the product well within an int.
    s.lockTimeoutMs = numero && espera > 0 && espera <= 3600 ? espera * 1000 : 10000;
    // The path is joined as plain text, so cRutaPrograma must end in a separator; the LeeIni calls
    // above have already filled it if it was empty. An empty DataSource stays empty instead of
    // becoming the folder, so that abreConexionInicio can report it. For PostgreSQL the value
    // names a server and is left alone.
    if (s.engine == platform::Engine::SQLite && !s.dataSource.isEmpty()
        && QFileInfo(s.dataSource).isRelative())
        s.dataSource = cRutaPrograma + s.dataSource;
    const QString guardada = LeeIni(QStringLiteral("UserPassword"), QString());
    // Anyone who reads the file reads a clear password; never its text in the log.
    if (!guardada.isEmpty() && !Crypto::isSealed(guardada))
        qWarning("UserPassword de Orbanza.INI (%s) no está sellada: séllela con kuz --seal-secret "
                 "y ponga en su lugar lo que escribe.",
            qPrintable(rutaOrbanzaIni()));
    // A clear value comes back unchanged. A sealed one that does not open ends the reading here,
    // so the installation's default password is not tried in its place.
    auto password = abreValorIni(guardada, QStringLiteral("UserPassword"));
    if (!password.ok())
        return R::failure(password.error());
    s.password = password.value();
    if (s.password.isEmpty()) {
        auto defecto = leeSecretoInstalacion(QStringLiteral("PasswordDefecto"));
        if (!defecto.ok())
            return R::failure(defecto.error());
        s.password = defecto.value();
    }
    // Runs last, so a test can override any setting, the default password included.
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

// The cases go from the most specific to the most general, and the first that fits gives the text;
// the closing message about server and port takes whatever is left.
QString avisoConexion(const platform::ConnectionSettings &ajustes, const platform::DbError &error)
{
    const QString ini = QStringLiteral("Orbanza.INI");
    if (ajustes.engine == platform::Engine::SQLite)
        return QStringLiteral("No se puede abrir la base de datos SQLite \"%1\": compruebe "
                              "DataSource en [Orbanza] de %2 y que el fichero exista y sea una "
                              "base de datos de KUZ.")
            .arg(ajustes.dataSource, ini);
    const QString texto = error.text;
    const QString servidor = ajustes.dataSource.isEmpty()
        ? QStringLiteral("local (sin DataSource)")
        : QStringLiteral("\"%1\"").arg(ajustes.dataSource);
    if (error.kind == platform::DbErrorKind::LoginRefused) {
        // The texts looked for are in English. A refusal worded in another language falls to the
        // general user-or-password message, unless the empty password already settles it.
        if (texto.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
            || ajustes.password.isEmpty())
            return QStringLiteral("El servidor PostgreSQL %1 pide una contraseña para el usuario "
                                  "\"%2\" y %3 no da ninguna: ponga en UserPassword de [Orbanza] "
                                  "la contraseña sellada con kuz --seal-secret.")
                .arg(servidor, ajustes.user, ini);
        if (texto.contains(QLatin1String("pg_hba.conf"), Qt::CaseInsensitive))
            return QStringLiteral("El servidor PostgreSQL %1 no admite al usuario \"%2\" en la "
                                  "base de datos \"%3\" desde este equipo: revise pg_hba.conf "
                                  "en el servidor.")
                .arg(servidor, ajustes.user, ajustes.database);
        return QStringLiteral("El servidor PostgreSQL %1 rechaza el usuario \"%2\" o su "
                              "contraseña: compruebe UserName y UserPassword de [Orbanza] en %3 "
                              "(la contraseña, sellada con kuz --seal-secret).")
            .arg(servidor, ajustes.user, ini);
    }
    // 3D000 is PostgreSQL's SQLSTATE for a database that does not exist; the wording is tested as
    // well for an error that carries no code.
    if (error.code == QLatin1String("3D000")
        || (texto.contains(QLatin1String("database \""), Qt::CaseInsensitive)
            && texto.contains(QLatin1String("does not exist"), Qt::CaseInsensitive)))
        return QStringLiteral("La base de datos \"%1\" no existe en el servidor PostgreSQL %2: "
                              "compruebe InitialCatalog de [Orbanza] en %3, o créela en el "
                              "servidor.")
            .arg(ajustes.database, servidor, ini);
    return QStringLiteral("No se puede conectar con el servidor PostgreSQL %1: compruebe el "
                          "servidor y el puerto de DataSource en [Orbanza] de %2 (servidor o "
                          "servidor:puerto; 5432 cuando no se indica) y que el servidor esté en "
                          "marcha y admita conexiones desde este equipo.")
        .arg(servidor, ini);
}

platform::Status abreConexionInicio(const platform::ConnectionSettings &ajustes)
{
    // Lets a later loss on the newly opened connection queue its own reconnection.
    g_reconexionPendiente = false;
    platform::Status s;
    // Only SQLite needs a DataSource: for PostgreSQL an empty one is passed on and named as the
    // local server in the notices.
    if (ajustes.engine == platform::Engine::SQLite && ajustes.dataSource.trimmed().isEmpty()) {
        // Closed so that a connection from an earlier opening does not stay in use after this
        // failure.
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
    // Reads the connection's last error, so call it straight after the failed operation, before
    // another statement can replace that error. Other kinds of error give false and touch nothing.
    const platform::DbErrorKind tipo = ConexionBD().lastError().kind;
    if (tipo != platform::DbErrorKind::ConnectionLost && tipo != platform::DbErrorKind::Unreachable)
        return false;
    if (!ConexionBD().inTransaction()) {
        const platform::Status s = Reconecta();
        if (!s.ok())
            qWarning("No se pudo restablecer la conexión: %s", qPrintable(s.error()));
        // True says that the connection was lost, not that it is back: a failed reconnection is
        // only logged.
        return true;
    }
    // Several statements may fail in the same transaction; only the first queues a reconnection.
    if (!g_reconexionPendiente) {
        g_reconexionPendiente = true;
        ConexionBD().whenIdle([] {
            // Cleared before trying, so that a new loss can queue again even if this attempt
            // fails.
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
    // Replaces any earlier adjustment; an empty function turns it off.
    g_ajustePruebas = std::move(ajuste);
}

} // namespace kuz::terminal
