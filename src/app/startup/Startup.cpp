/*
 * Runs the program from its command line: the first argument picks a tool that does its work and
 * gives an exit code, and with none the terminal starts and the Qt event loop runs. The tools that
 * create or upgrade the database share one way of opening ConexionBD, and they report by text: an
 * empty string is success, anything else is the message to print. Creating a database runs a fixed
 * chain of steps inside one transaction, and the settings files are touched only after its commit.
 * programMain closes the connection again once such a tool has ended, whether it worked or not.
 */
#include "app/startup/Startup.h"

#include "app/startup/ComandoImpresion.h"
#include "app/startup/HotelDemo.h"
#include "app/startup/Instancia.h"
#include "app/startup/Main.h"
#include "app/startup/SitioDemo.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "terminal/Conexion.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace kuz::app {

using namespace platform;

namespace {

// Results go to standard output and errors to standard error, so a hash or a sealed secret can be
// piped on without messages mixed in. std::endl flushes each line at once.
void imprime(const QString &texto, bool error)
{
    (error ? std::cerr : std::cout) << texto.toStdString() << std::endl;
}

// Takes a single line; at end of input the line stays empty, which the callers refuse as an empty
// password or secret.
QString leeEntrada()
{
    std::string linea;
    std::getline(std::cin, linea);
    // getline removes only the line feed. Text with Windows line ends would leave "abc\r", and the
    // hash would then be of four characters instead of three.
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    return QString::fromStdString(linea);
}

void uso()
{
    imprime(textoUso(), true);
}

} // namespace

QString textoUso()
{
    return QStringLiteral(
        "Uso: kuz [--init-db [--demo] | --upgrade-db | --hash-password | --seal-secret | "
        "--create-key FICHERO | --imprime NOMBRE FICHERO [--copias N] [--dpto D] | "
        "--ver-ticket FICHERO]");
}

// Three places in order: the folder in the environment, the program's own db folder, the source
// tree known at build time. The schema, the demo rows, the pictures and the footer are all found
// from here.
QString carpetaBaseDatos()
{
    const QString env = qEnvironmentVariable("KUZ_DB_DIR");
    // Taken as given, without looking for a schema folder in it; a relative path is resolved
    // against the working folder.
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // Joined without a separator, so it relies on programFolder() ending in one. The folder counts
    // only if it holds schema; a db folder without it falls through to the source tree.
    const QString propia = Paths::programFolder() + QStringLiteral("db");
    if (QFileInfo(propia + QStringLiteral("/schema")).isDir())
        return propia;
    return QStringLiteral(KUZ_SOURCE_DIR) + QStringLiteral("/db");
}

Schema esquemaKuz()
{
    // The files that had landed when versions began to be recorded: a database holding our
    // tables but no version table was made with all of them.
    static const QStringList base = {
        QStringLiteral("010_parametros.sql"),
        QStringLiteral("020_configuracion.sql"),
        QStringLiteral("100_departamentos.sql"),
        QStringLiteral("110_productos.sql"),
        QStringLiteral("150_tiras.sql"),
        QStringLiteral("200_formas_pago.sql"),
        QStringLiteral("210_personal.sql"),
        QStringLiteral("220_ofertas.sql"),
        QStringLiteral("230_catalogo.sql"),
        QStringLiteral("240_hoteles.sql"),
        QStringLiteral("300_idiomas.sql"),
        QStringLiteral("400_paneles.sql"),
        QStringLiteral("410_pms_hotels.sql"),
        QStringLiteral("900_vistas.sql"),
        QStringLiteral("910_base_esta.sql"),
    };
    // A schema file added from now on stays out of base: listed there, it would count as already
    // applied in a database that has no version table, and its changes would never reach it.
    return Schema(carpetaBaseDatos() + QStringLiteral("/schema"),
        { base, { QStringLiteral("Parametros_KUZ"), QStringLiteral("Configuracion") } });
}

// Empty text means the database can be used; each other state gives the message for the person,
// with the command or action that resolves it.
QString avisoEsquema(const SchemaState &estado)
{
    switch (estado.kind) {
    case SchemaState::Current:
        return {};
    case SchemaState::Foreign:
        return QStringLiteral("La base de datos no es de KUZ. Créela con kuz --init-db.");
    case SchemaState::Outdated:
        return QStringLiteral("La base de datos es de una versión anterior de KUZ. Actualícela "
                              "con kuz --upgrade-db (detenga antes los demás terminales y haga "
                              "una copia de seguridad).");
    case SchemaState::Newer:
        return QStringLiteral("La base de datos es de una versión más reciente de KUZ (%1). "
                              "Instale en este terminal la versión con la que se ejecutó "
                              "kuz --upgrade-db.")
            .arg(estado.unknown.join(QStringLiteral(", ")));
    case SchemaState::Altered:
        return QStringLiteral("El fichero de esquema %1 ha cambiado después de aplicarse a la "
                              "base de datos. Reinstale el programa: un cambio del esquema va "
                              "en un fichero nuevo que se aplica con kuz --upgrade-db.")
            .arg(estado.altered.join(QStringLiteral(", ")));
    }
    // A kind without a case would end here with the same empty text as Current, so a new kind
    // needs its own case above.
    return {};
}

namespace {

// Opens ConexionBD on the database that Orbanza.INI names, for the command-line tools. Gives
// the message to print on failure, empty on success.
QString abreBaseDatosHerramienta(bool crear)
{
    // Set here because the command-line tools return from programMain before Main() is called.
    terminal::cRutaPrograma = Paths::programFolder();
    if (!terminal::orbanzaIniLegible())
        return QStringLiteral("No se puede leer el fichero de configuración ")
            + terminal::rutaOrbanzaIni();
    const QString ficheroClave = terminal::rutaFicheroClave();
    // The key file is optional: without one the tool goes on, but one that exists and does not
    // load stops it before any connection is tried.
    if (QFileInfo::exists(ficheroClave)) {
        const Status clave = Crypto::loadKeyFile(ficheroClave);
        if (!clave.ok())
            return clave.error();
    }
    auto ajustes = terminal::ajustesConexionIni();
    if (!ajustes.ok())
        return ajustes.error();
    ConnectionSettings s = ajustes.value();
    s.createIfMissing = crear; // only the database set-up makes a file
    // SQLite takes an empty file name as a private temporary database, so without this check the
    // tool would seem to work and leave nothing behind.
    if (s.engine == Engine::SQLite && s.dataSource.isEmpty())
        return QStringLiteral("Falta DataSource (el fichero de la base de datos) en Orbanza.INI");
    const Status abre = terminal::ConexionBD().open(s);
    if (!abre.ok()) {
        // The driver's own error goes to the log with the destination; the person gets the text
        // that avisoConexion makes from the last error.
        qWarning("No se puede abrir la base de datos (%s): %s",
            qPrintable(terminal::destinoConexion(s)), qPrintable(abre.error()));
        return terminal::avisoConexion(s, terminal::ConexionBD().lastError());
    }
    return {};
}

} // namespace

// Copies the pictures first and then points the rows at them: with the program in /opt/kuz,
// "imagenes/a.png" becomes "/opt/kuz/imagenes/a.png". A path already made whole no longer matches
// the LIKE, so it is not prefixed twice. The copied files are outside the caller's transaction and
// stay if it is not committed.
Status colocaImagenesDemo(Db &db, const QString &origen, const QString &carpetaPrograma)
{
    const QString destino = QDir(carpetaPrograma).filePath(QStringLiteral("imagenes"));
    if (!QDir().mkpath(destino))
        return Status::failure(QStringLiteral("No se puede crear la carpeta ") + destino);
    // The pictures of the products, then the sub-folders the picture picker offers.
    QStringList carpetas { QString() };
    // The empty first entry stands for the origin folder itself. Only one level of sub-folders is
    // taken; anything deeper is not copied.
    for (const QString &sub : QDir(origen).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        carpetas << sub;
    for (const QString &sub : carpetas) {
        const QDir dir(QDir(origen).filePath(sub));
        const QString destinoSub = QDir(destino).filePath(sub);
        if (!QDir().mkpath(destinoSub))
            return Status::failure(QStringLiteral("No se puede crear la carpeta ") + destinoSub);
        for (const QString &nombre : dir.entryList({ QStringLiteral("*.png") }, QDir::Files)) {
            const QString copia = QDir(destinoSub).filePath(nombre);
            // A demo made again takes the pictures of this version.
            if (QFileInfo::exists(copia) && !QFile::remove(copia))
                return Status::failure(QStringLiteral("No se puede sustituir la imagen ") + copia);
            // QFile::copy refuses to overwrite, which is why an existing copy has to be removed
            // first.
            if (!QFile::copy(dir.filePath(nombre), copia))
                return Status::failure(QStringLiteral("No se puede copiar la imagen %1 a %2")
                                           .arg(dir.filePath(nombre), destinoSub));
        }
    }
    // Only a whole path finds the file whatever the program's working folder is.
    auto r = db.exec(QStringLiteral("UPDATE Productos SET Imagen = CAST(? AS VARCHAR(255)) || "
                                    "Imagen WHERE TieneImagen = 1 AND Imagen LIKE 'imagenes/%'"),
        { QDir(carpetaPrograma).absolutePath() + QLatin1Char('/') });
    if (!r.ok())
        return Status::failureOf(r);
    // Matches the value "imagenes" with one backslash, for whichever terminals have it; a folder
    // set to anything else is left alone.
    auto carpeta = db.exec(QStringLiteral("UPDATE Parametros_KUZ SET Valor = ? WHERE Parametro = "
                                          "'lRutaImagenes' AND Valor = ?"),
        { QDir(destino).absolutePath() + QLatin1Char('/'), QStringLiteral("imagenes\\") });
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    return {};
}

namespace {
// Named relative to the program folder, the footer is each terminal's own file.
const QString kPieDemo = QStringLiteral("pie.txt");
} // namespace

// The parameter holds the bare name, not the path of the copy. When segundoTerminalDemo later
// copies the rows of terminal 1, the same value leads terminal 2 to the footer in its own folder.
Status colocaPieDemo(Db &db, const QString &origen, const QString &carpetaPrograma)
{
    const QString copia = QDir(carpetaPrograma).absoluteFilePath(kPieDemo);
    if (const Status st = SustituyeFichero(origen, copia); !st.ok())
        return st;
    // Deleting before inserting leaves exactly one row, whether or not the demo rows brought one.
    auto borra = db.exec(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '1' AND "
                                        "Parametro = 'lRutaFicheroPie'"));
    if (!borra.ok())
        return Status::failureOf(borra);
    auto pon = db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, "
                                      "INFORMACION) VALUES ('1', 'lRutaFicheroPie', ?, ?)"),
        { kPieDemo, QStringLiteral("Fichero del pie de los tickets") });
    if (!pon.ok())
        return Status::failureOf(pon);
    return {};
}

// Refuses a database that already has KUZ tables, then installs the schema and, for the demo,
// fills it and adapts it to today.
QString inicializaBaseDatos(bool demo)
{
    const QString abre = abreBaseDatosHerramienta(true);
    if (!abre.isEmpty())
        return abre;
    Db &db = terminal::ConexionBD();
    // Any one of the three is enough to refuse, so a database from before versions were recorded
    // is caught as well.
    for (const QString &tabla : { Schema::versionTable(), QStringLiteral("Parametros_KUZ"),
             QStringLiteral("Configuracion") }) {
        auto existe = db.tableExists(tabla);
        if (!existe.ok())
            return existe.error();
        if (existe.value())
            return QStringLiteral("La base de datos ya tiene las tablas de KUZ (%1); no se "
                                  "modifica. Para ponerla al día use kuz --upgrade-db.")
                .arg(tabla);
    }
    Transaction t(db);
    if (!t.active())
        return t.error();
    // The steps are chained through st: after the first failure the rest are skipped and its error
    // is the one returned, before the commit. The order matters, as the later steps work on rows
    // the earlier ones wrote.
    Status st = esquemaKuz().install(db);
    if (st.ok() && demo)
        st = db.applySchema(carpetaBaseDatos() + QStringLiteral("/demo"));
    if (st.ok() && demo)
        st = colocaImagenesDemo(
            db, carpetaBaseDatos() + QStringLiteral("/demo/imagenes"), Paths::programFolder());
    if (st.ok() && demo)
        st = colocaPieDemo(
            db, carpetaBaseDatos() + QStringLiteral("/demo/pie.txt"), Paths::programFolder());
    if (st.ok() && demo)
        st = colocaHotelDemo(db, carpetaBaseDatos() + QStringLiteral("/demo/hotel"),
            Paths::programFolder(), Clock::now().date());
    if (st.ok() && demo)
        st = fechaSitioDemo(db, Clock::now());
    // Runs after the steps that load rows, because the counters are set past the numbers found in
    // them.
    if (st.ok() && demo)
        st = contadoresSitioDemo(db);
    // Last: terminal 2 takes every row terminal 1 has by now.
    if (st.ok() && demo)
        st = segundoTerminalDemo(db);
    if (!st.ok())
        return st.error();
    st = t.commit();
    if (!st.ok())
        return st.error();
    // Reached only once the commit held, so a set-up that fails in the database leaves Orbanza.INI
    // as it was.
    if (demo) {
        QFile ini(terminal::rutaOrbanzaIni());
        if (!ini.open(QIODevice::ReadOnly))
            return QStringLiteral("No se puede leer el fichero de configuración ")
                + terminal::rutaOrbanzaIni();
        const QByteArray leido = ini.readAll();
        ini.close();
        const QByteArray texto = iniImpresorasDemo(leido);
        // A file that already maps both printer names comes back identical and is not rewritten.
        if (texto != leido) {
            // The flush is checked too, since write() may only have filled the buffer and a full
            // disk would show up here.
            if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || ini.write(texto) != texto.size() || !ini.flush())
                return QStringLiteral("No se puede escribir ") + terminal::rutaOrbanzaIni();
            ini.close();
        }
        // Made from the completed text, not from what was read, so the second terminal gets the
        // same printer entries.
        st = iniSegundoTerminal(Paths::programFolder(), texto);
        if (st.ok())
            st = SustituyeFichero(carpetaBaseDatos() + QStringLiteral("/demo/pie.txt"),
                carpetaSegundoTerminal(Paths::programFolder()) + kPieDemo);
        if (!st.ok())
            return st.error();
    }
    return {};
}

// Fills aplicados only on success, and the caller may pass null. An empty list means there was
// nothing to apply.
QString actualizaBaseDatos(QStringList *aplicados)
{
    const QString abre = abreBaseDatosHerramienta(false);
    if (!abre.isEmpty())
        return abre;
    const Schema esquema = esquemaKuz();
    auto estado = esquema.check(terminal::ConexionBD());
    if (!estado.ok())
        return QStringLiteral("No se puede leer la base de datos: ") + estado.error();
    // Only Foreign is answered here; the states other than Outdated go straight to upgrade(),
    // whose error is returned if it fails.
    if (estado->kind == SchemaState::Foreign)
        return avisoEsquema(estado.value());
    // A terminal still running would go on with tables the files are changing under it.
    if (estado->kind == SchemaState::Outdated) {
        // Asked only when there are changes to apply, so the command can be run on a current
        // database with terminals working. Not being able to tell who is connected also stops it.
        auto otras = Schema::otherSessions(terminal::ConexionBD());
        if (!otras.ok())
            return QStringLiteral("No se puede comprobar si hay terminales conectados a la base de "
                                  "datos: ")
                + otras.error();
        if (!otras->isEmpty())
            return QStringLiteral("La base de datos no se ha modificado: hay terminales u otros "
                                  "programas conectados a ella (%1). Detenga todos los terminales "
                                  "del sitio y repita kuz --upgrade-db.")
                .arg(otras->join(QStringLiteral(", ")));
    }
    auto r = esquema.upgrade(terminal::ConexionBD());
    if (!r.ok())
        return r.error();
    if (aplicados)
        *aplicados = r.value();
    return {};
}

// Exit codes: 0 when the tool worked, 1 when it failed, 2 when the command line was wrong; the
// printing commands and the terminal return their own.
int programMain(QApplication &app)
{
    // Without the program name, so the option is at 0. value(0) gives an empty string when there
    // are no arguments, where at(0) would be out of range.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--init-db")) {
        const bool demo = args.contains(QStringLiteral("--demo"));
        const QString error = inicializaBaseDatos(demo);
        terminal::ConexionBD().close();
        if (!error.isEmpty()) {
            imprime(error, true);
            return 1;
        }
        imprime(demo ? QStringLiteral("Base de datos creada con los datos de demostración.")
                     : QStringLiteral("Base de datos creada."),
            false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--upgrade-db")) {
        QStringList aplicados;
        const QString error = actualizaBaseDatos(&aplicados);
        terminal::ConexionBD().close();
        if (!error.isEmpty()) {
            imprime(error, true);
            return 1;
        }
        if (aplicados.isEmpty())
            imprime(QStringLiteral("La base de datos ya está al día."), false);
        for (const QString &f : aplicados)
            imprime(QStringLiteral("Aplicado: ") + f, false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--hash-password")) {
        // Read from standard input, so the password is not an argument that shows in the list of
        // processes.
        const QString pw = leeEntrada();
        if (pw.isEmpty()) {
            imprime(QStringLiteral("La contraseña está vacía."), true);
            return 1;
        }
        imprime(Crypto::hashPassword(pw), false);
        return 0;
    }
    if (args.value(0) == QLatin1String("--seal-secret")) {
        terminal::cRutaPrograma = Paths::programFolder();
        // Loaded before the secret is read, so a missing key is reported without asking for it.
        // Unlike the database tools, this one cannot go on without the file.
        const Status clave = Crypto::loadKeyFile(terminal::rutaFicheroClave());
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
        // args still counts the option itself: "--create-key" alone is 1, and with the file it is
        // 2.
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
    if (args.value(0) == QLatin1String("--imprime")
        || args.value(0) == QLatin1String("--ver-ticket")) {
        // Both streams are buffered and write out what is left when they are destroyed on return.
        QTextStream salida(stdout);
        QTextStream errores(stderr);
        const int codigo = args.at(0) == QLatin1String("--imprime")
            ? ComandoImprime(args.mid(1), salida, errores)
            : ComandoVerTicket(args.mid(1), salida, errores);
        terminal::ConexionBD().close();
        return codigo;
    }
    // An unknown option ends with the usage text instead of opening a terminal; an argument that
    // does not begin with two dashes is ignored and the terminal starts.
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
