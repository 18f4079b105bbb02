#include "terminal/ParametrosKuz.h"

#include "platform/core/Crypto.h"
#include "terminal/ConfigFile.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kuz::terminal {

using namespace platform;

namespace {

const QString kSelectFilas
    = QStringLiteral("SELECT ID, Parametro, Valor FROM Parametros_KUZ WHERE IDKuz = ? ORDER BY ID");

struct Fila
{
    qint64 id = 0;
    QString parametro;
    QVariant valor;
};

// The terminal's rows in table order; keys are matched here, trimmed and without regard to
// letter case, so that both engines agree on accented keys. The first row of a key counts.
struct FilasTerminal
{
    std::vector<Fila> filas;
    QHash<QString, size_t> indice; // matching key -> its first row

    static platform::Result<FilasTerminal> lee(const QString &terminal)
    {
        auto rows = ConexionBD().query(kSelectFilas, { terminal });
        if (!rows.ok())
            return platform::Result<FilasTerminal>::failure(rows.error());
        FilasTerminal t;
        for (const QSqlRecord &r : *rows)
            t.anade({ r.value(0).toLongLong(), r.value(1).toString(), r.value(2) });
        return t;
    }

    static QString claveDe(const QString &parametro) { return parametro.trimmed().toCaseFolded(); }

    void anade(Fila fila)
    {
        const QString clave = claveDe(fila.parametro);
        if (!indice.contains(clave))
            indice.insert(clave, filas.size());
        filas.push_back(std::move(fila));
    }

    const Fila *busca(const QString &parametro) const
    {
        const auto it = indice.constFind(claveDe(parametro));
        return it == indice.constEnd() ? nullptr : &filas[*it];
    }
};

// The value of a row as LeeParametro gives it.
platform::Result<QString> valorDeFila(const Fila &fila, const QString &parametro)
{
    if (fila.valor.isNull())
        return platform::Result<QString>::failure(
            QStringLiteral("El parámetro %1 no tiene valor").arg(parametro.trimmed()));
    const QString texto = fila.valor.toString().trimmed();
    if (!isSecretParam(parametro))
        return texto;
    const auto abierto = platform::Crypto::openSecret(texto);
    if (!abierto) {
        // Only the key's name goes to the log, never the value.
        qWarning("El parámetro %s no se puede descifrar con la clave de la instalación",
            qPrintable(parametro.trimmed()));
        return platform::Result<QString>::failure(
            QStringLiteral("El parámetro %1 no se puede descifrar").arg(parametro.trimmed()));
    }
    return abierto->trimmed();
}

// Creates the keys a terminal lacks with "0", all or none: one transaction of its own, or a
// savepoint inside the caller's. The driver's text goes to the log only.
platform::Status creaClaves(const QStringList &claves)
{
    if (claves.isEmpty())
        return {};
    platform::Db &db = ConexionBD();
    platform::JoinedTransaction t(db, QStringLiteral("claves_terminal"));
    if (!t.active())
        return platform::Status::failure(t.error());
    for (const QString &clave : claves) {
        auto r = db.exec(
            QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES (?, ?, ?) "
                           "ON CONFLICT DO NOTHING"),
            { cIDKuz, clave, QStringLiteral("0") });
        if (!r.ok())
            return platform::Status::failure(r.error());
    }
    return t.commit();
}

platform::Result<QString> leeDeFilas(FilasTerminal &filas, const QString &parametro)
{
    if (const Fila *f = filas.busca(parametro))
        return valorDeFila(*f, parametro);
    const platform::Status creada = creaClaves({ parametro });
    if (!creada.ok())
        qWarning("No se pudo crear el parámetro %s: %s", qPrintable(parametro),
            qPrintable(creada.error()));
    filas.anade({ 0, parametro, QStringLiteral("0") });
    return QStringLiteral("0");
}

// The keys of the catalogue that the terminal lacks are made at once, so that a database
// that takes no writes costs one wait and one notice, not one per key.
void creaClavesQueFaltan(FilasTerminal &filas, const QStringList &soloClaves)
{
    QStringList faltan;
    for (const ParamDef &d : terminalParamCatalogue()) {
        const QString clave = QString::fromUtf8(d.key);
        if ((!soloClaves.isEmpty() && !soloClaves.contains(clave))
            || clave == QLatin1String("lCogePreciosEscandallo") || filas.busca(clave))
            continue;
        faltan << clave;
        // Read as "0" whether it is stored or not, as a missing key always was.
        filas.anade({ 0, clave, QStringLiteral("0") });
    }
    const platform::Status creadas = creaClaves(faltan);
    if (!creadas.ok()) {
        qWarning("No se pudieron crear %lld parámetros del terminal %s: %s",
            qlonglong(faltan.size()), qPrintable(cIDKuz), qPrintable(creadas.error()));
        avisoTerminal(QStringLiteral("No se pudieron crear los parámetros que le faltan a este "
                                     "terminal; se usan sus valores por defecto."),
            QStringLiteral("Error de Base de Datos"), QString());
    }
}

template <typename T> T &miembro(const ParamDef &d)
{
    return *static_cast<T *>(d.member(Param));
}

void aplicaEntero(const ParamDef &d, const std::optional<QString> &texto, int minimo, int maximo)
{
    int &valor = miembro<int>(d);
    if (d.rule == ParamRule::ZeroBeforeRead)
        valor = 0;
    if (!texto)
        return;
    if (d.rule == ParamRule::ConvertUnlessEmpty && texto->isEmpty()) {
        valor = 0;
        return;
    }
    if (const auto n = convierteEntero(*texto, minimo, maximo))
        valor = *n;
}

void aplicaTexto(const ParamDef &d, const std::optional<QString> &texto)
{
    QString &valor = miembro<QString>(d);
    const QString defecto = QString::fromUtf8(d.defaultText);
    switch (d.rule) {
    case ParamRule::PreFactura:
        if (!texto)
            return;
        Param.PreFacturaTexto = *texto;
        if (texto->isEmpty()) {
            valor = QStringLiteral("0");
        } else if (const auto n = convierteEntero(*texto, -32768, 32767)) {
            valor = QString::number(*n);
        }
        return;
    default:
        break;
    }
    if (texto)
        valor = *texto;
    // The rules run on the value kept after a failed read too.
    switch (d.rule) {
    case ParamRule::EmptyDefault:
        if (valor.isEmpty())
            valor = defecto;
        break;
    case ParamRule::EmptyOrZeroDefault:
        if (valor.isEmpty() || valor == QLatin1String("0"))
            valor = defecto;
        break;
    case ParamRule::ZeroDefaultPmsChain:
        if (valor == QLatin1String("0"))
            valor = direccionDefectoPMS();
        break;
    case ParamRule::ZeroDefaultPmsBlanco:
        if (valor == QLatin1String("0"))
            valor = direccionDefectoPMSBlanco();
        break;
    default:
        break;
    }
}

void aplicaClave(const ParamDef &d, const std::optional<QString> &texto)
{
    switch (d.kind) {
    case ParamKind::Text:
        aplicaTexto(d, texto);
        break;
    case ParamKind::Byte:
        aplicaEntero(d, texto, 0, 255);
        break;
    case ParamKind::Int16:
        aplicaEntero(d, texto, -32768, 32767);
        break;
    case ParamKind::Int32:
        aplicaEntero(d, texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        break;
    case ParamKind::Real: {
        double &valor = miembro<double>(d);
        if (texto) {
            if (const auto x = convierteReal(*texto))
                valor = *x;
        }
        if (d.rule == ParamRule::RealZeroDefault && valor == 0)
            valor = QString::fromUtf8(d.defaultText).toDouble();
        break;
    }
    case ParamKind::Flag: {
        bool &valor = miembro<bool>(d);
        if (texto) {
            if (const auto b = convierteFlag(*texto))
                valor = *b;
        }
        if (d.rule == ParamRule::TariffTimer && enlacesTerminal().temporizadorTarifas)
            enlacesTerminal().temporizadorTarifas(valor);
        break;
    }
    }
}

void aplicaEscandallo()
{
    // A failed read keeps what the value held, as for every other key.
    const auto &consulta = enlacesTerminal().cogePreciosEscandallo;
    if (!consulta)
        return;
    if (const auto coge = consulta(Param.nCodDpto))
        Param.lCogePreciosEscandallo = *coge;
}

// Loads the keys of the catalogue (all of them, or only those named in `soloClaves`).
void cargaClaves(const QString &terminal, const QStringList &soloClaves = {})
{
    auto leidas = FilasTerminal::lee(terminal);
    std::optional<FilasTerminal> filas;
    if (leidas.ok()) {
        filas = std::move(leidas.value());
        creaClavesQueFaltan(*filas, soloClaves);
    }
    for (const ParamDef &d : terminalParamCatalogue()) {
        const QString clave = QString::fromUtf8(d.key);
        if (!soloClaves.isEmpty() && !soloClaves.contains(clave))
            continue;
        if (clave == QLatin1String("lCogePreciosEscandallo")) {
            aplicaEscandallo();
            continue;
        }
        std::optional<QString> texto;
        if (filas) {
            auto r = leeDeFilas(*filas, clave);
            if (r.ok())
                texto = r.value();
        }
        aplicaClave(d, texto);
    }
}

// A terminal seeded from its file alone has six rows or fewer.
constexpr int kFilasSoloFichero = 6;

// What a new terminal does not take from the terminal of the site it copies: the devices of that
// terminal's own machine (its cash machine, customer display, drawer and card-reader ports) and
// the port of the handhelds' server, which one terminal serves. Paths are taken as they are: a
// relative one names a file of the new terminal's own folder.
constexpr const char *kPropiosDelTerminal[] = { "lActivaCajonCashlogy",
    "lActivaCajonCashlogySocket", "lIpCajonCashlogy", "lPuertoCajonCashlogy", "lActivaCajonCashDro",
    "lServidorWEBCashDro", "lUserCashDro", "lUserPasswordCashDro", "lVisor", "lVisorPantalla",
    "lPuertoCajon", "lPuertoLector", "lPuertoServer" };

// The terminal whose parameters a new terminal of the site starts with: of the others that have
// more than a file's rows, the lowest-numbered. Empty when there is none.
platform::Result<QString> terminalModelo(const QString &propio)
{
    using R = platform::Result<QString>;
    auto filas = ConexionBD().query(QStringLiteral("SELECT IDKuz FROM Parametros_KUZ WHERE IDKuz "
                                                   "<> ? GROUP BY IDKuz HAVING COUNT(*) > ?"),
        { propio, kFilasSoloFichero });
    if (!filas.ok())
        return R::failureOf(filas);
    QStringList ids;
    for (const QSqlRecord &f : *filas)
        if (!f.value(0).isNull())
            ids << f.value(0).toString();
    auto antes = [](const QString &a, const QString &b) {
        bool na = false, nb = false;
        const qlonglong x = a.trimmed().toLongLong(&na), y = b.trimmed().toLongLong(&nb);
        if (na != nb)
            return na; // numbers first
        return na && x != y ? x < y : a < b;
    };
    std::sort(ids.begin(), ids.end(), antes);
    return ids.isEmpty() ? QString() : ids.first();
}

// The rows of `modelo` that `propio` lacks, given to `propio`, but those of its own devices.
platform::Status copiaParametrosModelo(const QString &propio, const QString &modelo)
{
    QVariantList valores { propio, modelo };
    QStringList marcas;
    for (const char *nombre : kPropiosDelTerminal) {
        marcas << QStringLiteral("?");
        valores << QString::fromLatin1(nombre).toLower();
    }
    auto r = ConexionBD().exec(
        QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) SELECT "
                       "CAST(? AS VARCHAR(50)), Parametro, Valor, INFORMACION FROM Parametros_KUZ "
                       "WHERE IDKuz = ? AND LOWER(Parametro) NOT IN (%1) ORDER BY ID ON CONFLICT "
                       "DO NOTHING")
            .arg(marcas.join(QStringLiteral(", "))),
        valores);
    if (!r.ok())
        return platform::Status::failureOf(r);
    qInfo(
        "Terminal %s: parámetros tomados del terminal %s", qPrintable(propio), qPrintable(modelo));
    return {};
}

// A new terminal's rows, in one step: its file's key lines, then what the site's terminal it
// copies has besides (the file's own values win). The notices of the file go up after the step.
void siembraTerminal(const QString &terminal)
{
    QStringList avisos;
    {
        platform::JoinedTransaction t(ConexionBD(), QStringLiteral("siembra_terminal"));
        platform::Status st
            = t.active() ? platform::Status() : platform::Status::failure(t.error());
        if (st.ok()) {
            if (const platform::Status importa = ImportaIniParametros(&avisos); !importa.ok())
                qWarning("%s", qPrintable(importa.error()));
            auto modelo = terminalModelo(terminal.trimmed());
            if (!modelo.ok())
                st = platform::Status::failureOf(modelo);
            else if (!modelo->isEmpty())
                st = copiaParametrosModelo(terminal.trimmed(), modelo.value());
        }
        if (st.ok())
            st = t.commit();
        if (!st.ok())
            qWarning("No se pudieron dar sus parámetros al terminal %s: %s", qPrintable(terminal),
                qPrintable(st.error()));
    }
    for (const QString &aviso : avisos)
        AvisoImportacionIni(aviso);
}

void cargaParametros(const QString &terminal, bool importado)
{
    auto cuenta
        = ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = ?"),
            { terminal.trimmed() });
    if (!cuenta.ok() || cuenta->toInt() > kFilasSoloFichero || importado) {
        cargaClaves(terminal);
        return;
    }
    // A terminal with too few rows is seeded, once.
    siembraTerminal(terminal);
    cargaParametros(terminal, true);
    cargaClaves(terminal,
        { QStringLiteral("lUnidadRed"), QStringLiteral("lRecursoCompartido"),
            QStringLiteral("lPassword"), QStringLiteral("lUser") });
}

} // namespace

platform::Result<QString> LeeParametro(const QString &parametro, const QString &terminal)
{
    auto filas = FilasTerminal::lee(terminal);
    if (!filas.ok())
        return platform::Result<QString>::failure(filas.error());
    return leeDeFilas(filas.value(), parametro);
}

platform::Status GrabaParametro(
    const QString &parametro, const QString &terminal, const QString &valor)
{
    auto filas = FilasTerminal::lee(terminal);
    if (!filas.ok())
        return platform::Status::failure(filas.error());
    const Fila *f = filas->busca(parametro);
    if (!f)
        return {};
    QString guardado = valor;
    if (isSecretParam(parametro) && !valor.trimmed().isEmpty() && valor.trimmed() != u'0') {
        if (!platform::Crypto::hasKey())
            return platform::Status::failure(
                QStringLiteral("No hay clave de la instalación para guardar %1")
                    .arg(parametro.trimmed()));
        guardado = platform::Crypto::sealSecret(valor);
    }
    auto r = ConexionBD().exec(
        QStringLiteral("UPDATE Parametros_KUZ SET Valor = ? WHERE ID = ?"), { guardado, f->id });
    if (!r.ok())
        return platform::Status::failure(r.error());
    return {};
}

void CargaParametros(const QString &terminal)
{
    cargaParametros(terminal, false);
}

void CargaParametro(const QString &terminal, const QString &parametro)
{
    const QString buscada = parametro.trimmed();
    for (const ParamDef &d : terminalParamCatalogue()) {
        const QString clave = QString::fromUtf8(d.key);
        if (clave.compare(buscada, Qt::CaseInsensitive) == 0) {
            cargaClaves(terminal, { clave });
            return;
        }
    }
}

bool ParametroDeArranque(const QString &parametro)
{
    static const char *const kDeArranque[] = { "lQuensa", "lBloqueaMantenimientos",
        "lBloqueaTodoMenosTickets", "lBloqueaTodoMenosEstadistica", "lControlPresencia",
        "lIdiomaActual", "lCompruebaUnidadRed", "lUnidadRed", "lRecursoCompartido", "lUser",
        "lPassword", "lGeneraTop40", "lPedirUserArranque" };
    const QString clave = parametro.trimmed();
    for (const char *k : kDeArranque)
        if (clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<double> convierteReal(const QString &texto)
{
    // One decimal mark, comma or point; no grouping marks.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double x = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return x;
}

std::optional<int> convierteEntero(const QString &texto, int minimo, int maximo)
{
    const auto x = convierteReal(texto);
    if (!x)
        return std::nullopt;
    const double r = std::nearbyint(*x); // halves to even
    if (r < minimo || r > maximo)
        return std::nullopt;
    return int(r);
}

std::optional<bool> convierteFlag(const QString &texto)
{
    const QString t = texto.trimmed();
    if (const auto x = convierteReal(t))
        return *x != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString direccionDefectoPMS()
{
    const QString host = leeIniSeccion(
        QStringLiteral("Instalacion"), QStringLiteral("ServidorPMS"), QStringLiteral("localhost"));
    return QStringLiteral("http://%1:9797/public/api/v1/chain").arg(host);
}

QString direccionDefectoPMSBlanco()
{
    const QString host = leeIniSeccion(QStringLiteral("Instalacion"),
        QStringLiteral("ServidorPMSBlanco"), QStringLiteral("127.0.0.1"));
    return host + QStringLiteral("/radserver/emsserver/emsserver.dll/cloud/chain/");
}

} // namespace kuz::terminal
