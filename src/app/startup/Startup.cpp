#include "app/startup/Startup.h"

#include "terminal/Conexion.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "app/startup/Instancia.h"
#include "app/startup/Main.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace kuz::app {

using namespace platform;

namespace {

void imprime(const QString &texto, bool error)
{
    (error ? std::cerr : std::cout) << texto.toStdString() << std::endl;
}

QString leeEntrada()
{
    std::string linea;
    std::getline(std::cin, linea);
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    return QString::fromStdString(linea);
}

void uso()
{
    imprime(QStringLiteral("Uso: kuz [--init-db [--demo] | --hash-password | --seal-secret | "
                           "--create-key FICHERO]"),
        true);
}

} // namespace

QString carpetaBaseDatos()
{
    const QString env = qEnvironmentVariable("KUZ_DB_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    const QString propia = Paths::programFolder() + QStringLiteral("db");
    if (QFileInfo(propia + QStringLiteral("/schema")).isDir())
        return propia;
    return QStringLiteral(KUZ_SOURCE_DIR) + QStringLiteral("/db");
}

QString inicializaBaseDatos(bool demo)
{
    cRutaPrograma = Paths::programFolder();
    if (!orbanzaIniLegible())
        return QStringLiteral("No se puede leer el fichero de configuración ") + rutaOrbanzaIni();
    const QString ficheroClave = rutaFicheroClave();
    if (QFileInfo::exists(ficheroClave)) {
        const Status clave = Crypto::loadKeyFile(ficheroClave);
        if (!clave.ok())
            return clave.error();
    }
    auto ajustes = ajustesConexionIni();
    if (!ajustes.ok())
        return ajustes.error();
    ConnectionSettings s = ajustes.value();
    s.createIfMissing = true; // the only place where a database file is made
    if (s.engine == Engine::SQLite && s.dataSource.isEmpty())
        return QStringLiteral("Falta DataSource (el fichero de la base de datos) en Orbanza.INI");
    Db &db = ConexionBD();
    const Status abre = db.open(s);
    if (!abre.ok())
        return QStringLiteral("No se puede abrir la base de datos: ") + abre.error();
    for (const char *tabla : { "Parametros_KUZ", "Configuracion" }) {
        auto existe = db.tableExists(QString::fromLatin1(tabla));
        if (!existe.ok())
            return existe.error();
        if (existe.value())
            return QStringLiteral("La base de datos ya tiene las tablas de KUZ (%1); no se "
                                  "modifica.")
                .arg(QString::fromLatin1(tabla));
    }
    const QString carpeta = carpetaBaseDatos();
    Transaction t(db);
    if (!t.active())
        return t.error();
    Status st = db.applySchema(carpeta + QStringLiteral("/schema"));
    if (st.ok() && demo)
        st = db.applySchema(carpeta + QStringLiteral("/demo"));
    if (!st.ok())
        return st.error();
    st = t.commit();
    if (!st.ok())
        return st.error();
    return {};
}

int programMain(QApplication &app)
{
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--init-db")) {
        const bool demo = args.contains(QStringLiteral("--demo"));
        const QString error = inicializaBaseDatos(demo);
        ConexionBD().close();
        if (!error.isEmpty()) {
            imprime(error, true);
            return 1;
        }
        imprime(demo ? QStringLiteral("Base de datos creada con los datos de demostración.")
                     : QStringLiteral("Base de datos creada."),
            false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--hash-password")) {
        const QString pw = leeEntrada();
        if (pw.isEmpty()) {
            imprime(QStringLiteral("La contraseña está vacía."), true);
            return 1;
        }
        imprime(Crypto::hashPassword(pw), false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--seal-secret")) {
        cRutaPrograma = Paths::programFolder();
        const Status clave = Crypto::loadKeyFile(rutaFicheroClave());
        if (!clave.ok()) {
            imprime(clave.error(), true);
            return 1;
        }
        const QString secreto = leeEntrada();
        if (secreto.isEmpty()) {
            imprime(QStringLiteral("El secreto está vacío."), true);
            return 1;
        }
        imprime(Crypto::sealSecret(secreto), false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--create-key")) {
        if (args.size() < 2) {
            uso();
            return 2;
        }
        const Status st = Crypto::createKeyFile(args.at(1));
        if (!st.ok()) {
            imprime(st.error(), true);
            return 1;
        }
        imprime(QStringLiteral("Fichero de clave creado: ") + args.at(1), false);
        return 0;
    }
    if (!args.isEmpty() && args.at(0).startsWith(QLatin1String("--"))) {
        uso();
        return 2;
    }
    // Only the terminal takes part in the single instance, and ends in order when asked.
    instalaFinOrdenado();
    Main();
    return app.exec();
}

} // namespace kuz::app
