#include "app/startup/Main.h"

#include "app/main/MenuPrin.h"
#include "app/startup/EnlacesApp.h"
#include "app/startup/Instancia.h"
#include "app/startup/Startup.h"
#include "app/startup/frmInicio.h"
#include "app/startup/frmSplash.h"
#include "charging/CajonEnVuelo.h"
#include "closing/CierreXZ.h"
#include "common/Avisos.h"
#include "common/Rutas.h"
#include "dialogs/Avisos.h"
#include "hotel/ApuntesEnVuelo.h"
#include "maintenance/PropiedadesEnVuelo.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "platform/db/Schema.h"
#include "platform/forms/Forms.h"
#include "platform/printing/RawPrinter.h"
#include "sales/fKUZ.h"
#include "sales/panel/Top40.h"
#include "terminal/Conexion.h"
#include "terminal/ConfigFile.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/SesionTerminal.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QSettings>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace kuz::app {

using namespace platform;

namespace {

std::function<bool()> g_hayRedProbe;

// The notice of a start-up that cannot go on; gives its exit code.
int avisoFin(const QString &mensaje, const QString &titulo, int codigo)
{
    common::MuestraAviso(mensaje, titulo, QString());
    return codigo;
}

// The start-up error rule for a database failure: a lost or unreachable server and a
// refused login end the process; anything else only skips the operation. Gives the exit
// code when the process ends, else 0.
int reglaErrorInicio()
{
    const platform::DbError &e = terminal::ConexionBD().lastError();
    switch (e.kind) {
    case platform::DbErrorKind::LoginRefused:
        qWarning("Inicio de sesión rechazado: %s", qPrintable(e.describe()));
        return avisoFin(
            QStringLiteral("Error en el Inicio de Sesión. Compruebe el Usuario y el Password"),
            QStringLiteral("Error Inicio de Sesión"), kSalidaInicioSesion);
    case platform::DbErrorKind::Unreachable:
    case platform::DbErrorKind::ConnectionLost:
        qWarning("Error de conexión: %s", qPrintable(e.describe()));
        return avisoFin(QStringLiteral("Error de Conexión, revise las conexiones"),
            QStringLiteral("Error Conexión de Red"), kSalidaConexion);
    default:
        if (e.kind != platform::DbErrorKind::None)
            qWarning("Error en el inicio (se sigue): %s", qPrintable(e.describe()));
        return 0;
    }
}

// Ends a start-up on a database it must not use: the connection is closed first, so a
// database that is not ours is left as it was found.
int finBaseDatos(const QString &mensaje)
{
    terminal::ConexionBD().close();
    return avisoFin(mensaje, QStringLiteral("Error de Base de Datos"), kSalidaBaseDatos);
}

// Before anything writes: the database holds our schema, current, and takes writes. Gives 0
// when the start-up goes on, else its exit code.
int baseDatosUtilizable()
{
    auto estado = app::esquemaKuz().check(terminal::ConexionBD());
    if (!estado.ok()) {
        qWarning(
            "No se puede comprobar el esquema de la base de datos: %s", qPrintable(estado.error()));
        if (const int codigo = reglaErrorInicio())
            return codigo;
        return finBaseDatos(QStringLiteral("No se puede leer la base de datos. Revise las "
                                           "conexiones y los permisos."));
    }
    const QString aviso = app::avisoEsquema(estado.value());
    if (!aviso.isEmpty()) {
        qWarning("Base de datos no utilizable: %s", qPrintable(aviso));
        return finBaseDatos(aviso);
    }
    const platform::Status escritura = platform::Schema::probeWritable(terminal::ConexionBD());
    if (!escritura.ok()) {
        qWarning("La base de datos no admite escritura: %s", qPrintable(escritura.error()));
        if (const int codigo = reglaErrorInicio())
            return codigo;
        return finBaseDatos(QStringLiteral("No se puede escribir en la base de datos: es de solo "
                                           "lectura o la está usando otro programa. Revise los "
                                           "permisos y vuelva a intentarlo."));
    }
    return 0;
}

// The master key goes to the per-user settings store, readable only by its owner.
void grabaMasterKey()
{
    auto clave = terminal::leeSecretoInstalacion(QStringLiteral("MasterKey"));
    if (!clave.ok()) {
        qWarning("%s", qPrintable(clave.error()));
        return;
    }
    if (clave->isEmpty())
        return;
    QSettings ajustes(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KalvianKUZ"));
    ajustes.setValue(QStringLiteral("Parametro/MasterKey"), clave.value());
    ajustes.sync();
    QFile::setPermissions(ajustes.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool HayRed()
{
    if (g_hayRedProbe)
        return g_hayRedProbe();
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
            && !f.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

void setHayRedProbe(std::function<bool()> probe)
{
    g_hayRedProbe = std::move(probe);
}

int ConectaInicio()
{
    // 1. The program folder.
    terminal::cRutaPrograma = platform::Paths::programFolder();

    // 2. The configuration file and the connection settings.
    if (!terminal::orbanzaIniLegible())
        return avisoFin(
            QStringLiteral("No se puede leer el fichero de configuración Orbanza.INI en %1")
                .arg(QDir::toNativeSeparators(terminal::cRutaPrograma)),
            QStringLiteral("Error de Configuración"), kSalidaConfiguracion);
    const QString ficheroClave = terminal::rutaFicheroClave();
    if (QFileInfo::exists(ficheroClave)) {
        // A key file that others may read, or that does not load, ends the start-up.
        const platform::Status clave = platform::Crypto::loadKeyFile(ficheroClave);
        if (!clave.ok())
            return avisoFin(
                clave.error(), QStringLiteral("Error de Configuración"), kSalidaConfiguracion);
    } else {
        qWarning("No existe el fichero de clave de la instalación %s", qPrintable(ficheroClave));
    }
    terminal::aplicaUnidades();
    platform::RawPrinter::shared().configureFromIni(terminal::rutaOrbanzaIni());
    const auto ajustes = terminal::ajustesConexionIni();
    if (!ajustes.ok())
        return avisoFin(
            ajustes.error(), QStringLiteral("Error de Configuración"), kSalidaConfiguracion);

    // 3. The connection: every opening failure ends the start-up.
    if (!terminal::abreConexionInicio(ajustes.value()).ok()) {
        // The notice goes on with what to check; the driver's words went to the log.
        const QString que = QStringLiteral("\n\n")
            + terminal::avisoConexion(ajustes.value(), terminal::ConexionBD().lastError());
        if (terminal::ConexionBD().lastError().kind != platform::DbErrorKind::LoginRefused)
            return avisoFin(QStringLiteral("Error de Conexión, revise las conexiones") + que,
                QStringLiteral("Error Conexión de Red"), kSalidaConexion);
        qWarning("Inicio de sesión rechazado: %s",
            qPrintable(terminal::ConexionBD().lastError().describe()));
        return avisoFin(
            QStringLiteral("Error en el Inicio de Sesión. Compruebe el Usuario y el Password")
                + que,
            QStringLiteral("Error Inicio de Sesión"), kSalidaInicioSesion);
    }
    if (const int codigo = baseDatosUtilizable())
        return codigo;

    // 4. The terminal's identity.
    terminal::lCodigoHotel = terminal::LeeIni(QStringLiteral("lCodigoHotel"), QString());
    if (terminal::lCodigoHotel.isEmpty())
        terminal::lCodigoHotel = QStringLiteral("1");
    terminal::lCodigoCadena = terminal::LeeIni(QStringLiteral("lCodigoCadena"), QString());
    if (terminal::lCodigoCadena.isEmpty())
        terminal::lCodigoCadena = QStringLiteral("1");
    terminal::cIDKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString());

    return 0;
}

int CargaParametrosTempranos()
{
    // 7. What the main window reads when it is created.
    struct Temprano
    {
        const char *clave;
        QString *valor;
    };
    const Temprano tempranos[] = {
        { "lQuensa", &terminal::Param.lQuensa },
        { "lBloqueaMantenimientos", &terminal::Param.lBloqueaMantenimientos },
        { "lBloqueaTodoMenosTickets", &terminal::Param.lBloqueaTodoMenosTickets },
        { "lBloqueaTodoMenosEstadistica", &terminal::Param.lBloqueaTodoMenosEstadistica },
        { "lControlPresencia", &terminal::Param.lControlPresencia },
    };
    for (const Temprano &t : tempranos) {
        auto v = terminal::LeeParametro(QString::fromUtf8(t.clave), terminal::cIDKuz);
        if (!v.ok()) {
            if (const int codigo = reglaErrorInicio())
                return codigo;
            continue;
        }
        *t.valor = v->isEmpty() ? QStringLiteral("0") : v.value();
    }
    auto idioma = terminal::LeeParametro(QStringLiteral("lIdiomaActual"), terminal::cIDKuz);
    if (!idioma.ok()) {
        if (const int codigo = reglaErrorInicio())
            return codigo;
    } else if (idioma->isEmpty() || idioma.value() == QLatin1String("0")) {
        terminal::lIdiomaActual = 1;
    } else if (const auto n = terminal::convierteEntero(idioma.value(), -32768, 32767)) {
        terminal::lIdiomaActual = *n;
    }
    terminal::Param.lIdiomaActual = terminal::lIdiomaActual;

    return 0;
}

int CargaConfiguracionInicio()
{
    terminal::nPrimeraPestana = 0;
    terminal::nPaginaBotones = -1;
    const platform::Status configuracion = terminal::CargaConfiguracion();
    if (!configuracion.ok()) {
        if (const int codigo = reglaErrorInicio())
            return codigo;
        qWarning("Configuración no cargada del todo: %s", qPrintable(configuracion.error()));
    }

    return 0;
}

void Main()
{
    QElapsedTimer arranque;
    arranque.start();
    instalaEnlacesTerminal();

    // 1 to 4: the program folder, Orbanza.INI, the connection and the terminal's identity.
    if (const int codigo = ConectaInicio()) {
        common::terminaProceso(codigo);
        return;
    }

    // 5, 6.
    grabaMasterKey();
    terminal::lCashlogySocketOK = false;
    terminal::nCargasPantalla = 0;

    if (const int codigo = CargaParametrosTempranos()) {
        common::terminaProceso(codigo);
        return;
    }

    // 8. A second instance.
    UnaSolaInstancia(terminal::cRutaPrograma);
    // While this lock is kept, the tables this terminal holds are its own; once the process is
    // gone, however it went, they are the others'.
    if (const platform::Status st
        = terminal::SesionProceso().toma(terminal::ConexionBD().settings(), terminal::cIDKuz);
        !st.ok())
        qWarning("Sin el bloqueo de sesión del terminal %s: %s", qPrintable(terminal::cIDKuz),
            qPrintable(st.error()));
    // A server that restarted ended the lock's session too: the terminal's own connection,
    // opened again, sees that it is taken again at once.
    terminal::ConexionBD().setOnReopen([](platform::Db &) {
        if (const platform::Status st = terminal::SesionProceso().asegura(); !st.ok())
            qWarning("Sin el bloqueo de sesión del terminal %s: %s", qPrintable(terminal::cIDKuz),
                qPrintable(st.error()));
    });

    // 9. Every terminal parameter.
    terminal::CargaParametros(terminal::cIDKuz);
    // A close this terminal was in the middle of when it stopped left its postings' notes: each
    // becomes a posting whose delivery the next close of its table asks about.
    if (const platform::Status st = hotel::ResuelveApuntesEnVuelo(terminal::ConexionBD()); !st.ok())
        qWarning("Apuntes al Front Office sin resolver: %s", qPrintable(st.error()));
    // Likewise the cash a machine may have taken for such a close: logged, and told.
    if (const auto avisos = charging::ResuelveCobrosCajon(terminal::ConexionBD()); !avisos.ok())
        qWarning("Cobros con cajón sin resolver: %s", qPrintable(avisos.error()));
    else
        for (const QString &aviso : *avisos)
            common::MuestraAviso(aviso, charging::kTituloCobroCajon, QStringLiteral("Falso"));
    // And a new Veri*factu property the middleware made for a save that died before its row.
    maintenance::ResuelvePropiedadesPendientes(terminal::ConexionBD());
    // A Z stopped between two of its transactions: the rest of its lines and its day records.
    (void)closing::CompletaZEnCurso(terminal::ConexionBD(), std::nullopt, closing::entornoFinZ());

    // 10. The network drive.
    if (terminal::Param.lCompruebaUnidadRed != QLatin1String("0")) {
        const bool mapeada = common::MapeaUnidadRed(terminal::Param.lUnidadRed,
            terminal::Param.lRecursoCompartido, terminal::Param.lUser, terminal::Param.lPassword);
        platform::Forms::get<sales::fKUZ>()->StatusBar1->setTexto(1,
            (mapeada ? QStringLiteral("Red Conectada ") : QStringLiteral("Red NO Conectada "))
                + terminal::Param.lUnidadRed);
        if (!HayRed())
            common::MuestraAviso(QStringLiteral("La red LAN no esta Activa"),
                QStringLiteral("Error Conexión KUZ"), QStringLiteral("Falso"));
    }

    // 11. The splash has the sales screen created, hidden, before the configuration row is
    // loaded, and closes itself.
    app::MuestraSplash();

    // 12. The configuration row.
    if (const int codigo = CargaConfiguracionInicio()) {
        common::terminaProceso(codigo);
        return;
    }

    // 13. The best-seller tab of the terminal's department.
    if (terminal::Param.lGeneraTop40 != QLatin1String("0"))
        sales::panel::RegeneraPestanaTop40(terminal::Param.nCodDpto);

    // 14. The login, or straight to the main window.
    if (terminal::Param.lPedirUserArranque != 0)
        platform::Forms::get<app::frmInicio>()->showForm();
    else
        platform::Forms::get<app::MenuPrin>()->showForm();
    qInfo("Terminal %s preparado en %lld ms", qPrintable(terminal::cIDKuz), arranque.elapsed());
}

} // namespace kuz::app
