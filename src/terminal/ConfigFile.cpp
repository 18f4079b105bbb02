#include "terminal/ConfigFile.h"

#include "platform/core/Crypto.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace kuz::terminal {

using namespace platform;

namespace {

constexpr int kMaxValor = 2047;

QString carpetaPrograma()
{
    if (cRutaPrograma.isEmpty())
        cRutaPrograma = platform::Paths::programFolder();
    return cRutaPrograma;
}

// The file as last parsed, kept while its size and times stay the ones it had then: every
// booking reads the terminal's identifier, and a file edited meanwhile is read again.
struct IniLeido
{
    QString ruta;
    platform::Paths::Stamp sello;
    std::optional<platform::IniFile> ini;
};
QMutex g_iniMutex;
IniLeido g_ini;
// A parse within this time of the file's last change is not kept: a second change in the same
// tick of a coarse clock would leave its times as they were.
constexpr qint64 kMargenIniMs = 3000;

std::optional<platform::IniFile> cargaIni()
{
    const QString ruta = rutaOrbanzaIni();
    const platform::Paths::Stamp sello = platform::Paths::stamp(ruta);
    if (!sello.exists)
        return std::nullopt;
    if (!sello.isFile)
        return platform::IniFile::load(ruta);
    {
        QMutexLocker lock(&g_iniMutex);
        if (g_ini.ini && g_ini.ruta == ruta && g_ini.sello == sello)
            return g_ini.ini;
    }
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    auto ini = platform::IniFile::load(ruta);
    QMutexLocker lock(&g_iniMutex);
    if (ini && ahora - std::max(sello.modifiedNs, sello.changedNs) / 1000000 > kMargenIniMs)
        g_ini = IniLeido { ruta, sello, ini };
    else
        g_ini = IniLeido {};
    return ini;
}

bool esSeccionPropia(const QString &seccion)
{
    static const QStringList propias = { QStringLiteral("Hotel"), QStringLiteral("Impresoras"),
        QStringLiteral("Instalacion"), QStringLiteral("PDA"), QStringLiteral("Programas"),
        QStringLiteral("PuertosSerie"), QStringLiteral("QRWeb"), QStringLiteral("Unidades") };
    return propias.contains(seccion.trimmed(), Qt::CaseInsensitive);
}

// Names that stay in the file: the database password, the department password and the path
// of the installation key.
bool quedaEnElFichero(const QString &nombre)
{
    static const QStringList nombres = { QStringLiteral("UserPassword"), QStringLiteral("cPass"),
        QStringLiteral("FicheroClave") };
    return nombres.contains(nombre, Qt::CaseInsensitive);
}

void avisoImportacion(const QString &texto)
{
    platform::Modal::msgBox(texto, QStringLiteral("KUZ"), QMessageBox::NoIcon, QMessageBox::Ok);
}

} // namespace

QString rutaOrbanzaIni()
{
    return platform::Paths::findCaseInsensitive(carpetaPrograma(), QStringLiteral("Orbanza.INI"));
}

bool orbanzaIniLegible()
{
    const QFileInfo info(rutaOrbanzaIni());
    return info.isFile() && info.isReadable();
}

QString leeIniSeccion(const QString &seccion, const QString &clave, const QString &defecto)
{
    const auto ini = cargaIni();
    if (!ini)
        return defecto;
    return ini->value(seccion, clave, defecto).left(kMaxValor);
}

QString LeeIni(const QString &clave, const QString &defecto)
{
    return leeIniSeccion(QStringLiteral("Orbanza"), clave, defecto);
}

platform::Result<QString> leeSecretoInstalacion(const QString &clave)
{
    return abreValorIni(leeIniSeccion(QStringLiteral("Instalacion"), clave), clave);
}

platform::Result<QString> abreValorIni(const QString &valor, const QString &clave)
{
    if (!platform::Crypto::isSealed(valor))
        return valor;
    const auto abierto = platform::Crypto::openSecret(valor);
    if (abierto)
        return *abierto;
    // Which of the three it is: each is mended differently.
    const QString fichero = rutaFicheroClave();
    QString causa;
    if (!platform::Crypto::hasKey())
        causa = QFileInfo::exists(fichero)
            ? QStringLiteral("está sellado y el fichero de clave %1 no se ha podido leer.")
                  .arg(fichero)
            : QStringLiteral("está sellado y no hay fichero de clave en %1: copie allí el "
                             "fichero de clave de la instalación con que se selló (o indique "
                             "su ruta en FicheroClave de [Orbanza]).")
                  .arg(fichero);
    else if (!platform::Crypto::isWholeSeal(valor))
        causa = QStringLiteral("está dañado: no es un valor sellado completo. Copie de nuevo "
                               "el valor que dio kuz --seal-secret.");
    else
        causa = QStringLiteral("no se abre con la clave de %1: se selló con otra clave. "
                               "Séllelo de nuevo con kuz --seal-secret y esta clave, o use el "
                               "fichero de clave con que se selló.")
                    .arg(fichero);
    return platform::Result<QString>::failure(
        QStringLiteral("El valor %1 de Orbanza.INI %2").arg(clave, causa));
}

QString rutaFicheroClave()
{
    const QString ruta = LeeIni(QStringLiteral("FicheroClave"), QString());
    if (ruta.isEmpty())
        return carpetaPrograma() + QStringLiteral("kuz.key");
    if (QFileInfo(ruta).isRelative())
        return carpetaPrograma() + ruta;
    return ruta;
}

void aplicaUnidades()
{
    const auto ini = cargaIni();
    if (!ini)
        return;
    for (const platform::IniFile::Entry &e : ini->section(QStringLiteral("Unidades"))) {
        const QString letra = e.key.trimmed();
        if (letra.size() == 1 && letra.at(0).isLetter() && !e.value.isEmpty())
            platform::Paths::setDriveRoot(letra.at(0), e.value);
        else
            qWarning("Orbanza.INI [Unidades]: entrada no válida: %s", qPrintable(e.key));
    }
}

namespace {

// Stores one key line as a parameter row of cIDKuz; gives the notice the line calls for, empty
// when none. Inside a transaction the insert runs under a savepoint, so that a row the table
// refuses leaves the other rows of the transaction standing.
QString grabaLinea(const QString &linea)
{
    if (linea.trimmed().isEmpty() || linea.startsWith(u';') || linea.startsWith(u'['))
        return {};
    const int igual = linea.indexOf(u'=');
    if (igual < 0) {
        // Reported and stored nowhere: such a line may be a secret written without its key,
        // so neither the table nor the log gets its text.
        qWarning("Orbanza.INI: una línea sin signo igual no se importa");
        return QStringLiteral("Línea de Orbanza.INI sin signo igual");
    }
    const QString nombre = linea.left(igual).trimmed();
    QString valor = linea.mid(igual + 1);
    if (quedaEnElFichero(nombre))
        return {};
    if (isSecretParam(nombre) && !valor.trimmed().isEmpty() && valor.trimmed() != u'0') {
        if (!platform::Crypto::hasKey()) {
            qWarning(
                "Parámetro %s no importado: no hay clave de la instalación", qPrintable(nombre));
            return {};
        }
        valor = platform::Crypto::sealSecret(valor);
    }
    platform::Db &db = ConexionBD();
    std::optional<platform::Savepoint> sp;
    if (db.inTransaction())
        sp.emplace(db, QStringLiteral("linea_ini"));
    auto r = db.exec(
        QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES (?, ?, ?) "
                       "ON CONFLICT DO NOTHING"),
        { cIDKuz, nombre, valor });
    if (r.ok() && sp) {
        if (const platform::Status st = sp->release(); !st.ok())
            r = platform::Result<int>::failure(st.error());
    }
    if (!r.ok()) {
        // The driver's text and the SQL go to the log, not into the box.
        qWarning("Parámetro %s de Orbanza.INI no importado: %s", qPrintable(nombre),
            qPrintable(r.error()));
        return QStringLiteral("No se pudo guardar el parámetro %1 de Orbanza.INI.").arg(nombre);
    }
    return {};
}

} // namespace

platform::Status ImportaIniParametros(QStringList *avisos)
{
    cRutaPrograma.clear();
    const auto ini = cargaIni();
    if (!ini)
        return platform::Status::failure(
            QStringLiteral("No se puede leer el fichero ") + rutaOrbanzaIni());
    QString seccion;
    for (const QString &linea : ini->lines()) {
        const QString t = linea.trimmed();
        if (t.startsWith(u'[')) {
            const int cierre = t.indexOf(u']');
            seccion = cierre > 0 ? t.mid(1, cierre - 1) : t.mid(1);
        } else if (esSeccionPropia(seccion)) {
            continue;
        }
        const QString aviso = grabaLinea(linea);
        if (aviso.isEmpty())
            continue;
        if (avisos)
            *avisos << aviso;
        else
            avisoImportacion(aviso);
    }
    return {};
}

void GrabaLineaParametro(const QString &linea)
{
    if (const QString aviso = grabaLinea(linea); !aviso.isEmpty())
        avisoImportacion(aviso);
}

void AvisoImportacionIni(const QString &aviso)
{
    avisoImportacion(aviso);
}

} // namespace kuz::terminal
