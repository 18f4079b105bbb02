#include "platform/printing/RawPrinter.h"

#include "platform/core/Codepage.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/printing/EscPos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpSocket>

#include <array>
#include <memory>

#include <cups/cups.h>
#include <iconv.h>
#include <sys/stat.h>

namespace kuz::platform {

namespace {

constexpr int kTcpTimeoutMs = 3000;
const QString kCatchAll = QStringLiteral("*");
const QString kDefaultKey = QStringLiteral("Predeterminada");
const QString kDefaultCodepage = QStringLiteral("CP850");

bool codepageKnown(const QString &name)
{
    const iconv_t cd = iconv_open(name.toLatin1().constData(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Names that would reach a path, or that pickers write for things that are no printer.
bool nameUnsafe(const QString &name)
{
    return name.contains(u'/') || name.contains(QStringLiteral(".."));
}

bool nameReserved(const QString &name)
{
    static const QRegularExpression serie(
        QStringLiteral("^Puerto Serie COM\\d+:$"), QRegularExpression::CaseInsensitiveOption);
    const QString t = name.trimmed();
    return (t.startsWith(QStringLiteral("<<")) && t.endsWith(QStringLiteral(">>")))
        || serie.match(t).hasMatch();
}

// A document name as a piece of a file name.
QString safeDocName(const QString &doc)
{
    QString s = doc.trimmed();
    s.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (QChar &c : s)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    return s.isEmpty() ? QStringLiteral("documento") : s;
}

// How long the print system's list of queues is taken as read.
constexpr qint64 kCupsListMs = 5000;

struct CupsDests
{
    cups_dest_t *dests = nullptr;
    int count = 0;
    CupsDests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~CupsDests() { cupsFreeDests(count, dests); }
    CupsDests(const CupsDests &) = delete;
    CupsDests &operator=(const CupsDests &) = delete;
    cups_dest_t *find(const QString &name) const
    {
        return cupsGetDest(name.toUtf8().constData(), nullptr, count, dests);
    }
};

QString destPort(const cups_dest_t *dest)
{
    const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    return uri ? QString::fromUtf8(uri) : QString();
}

bool destAccepting(const cups_dest_t *dest)
{
    const char *v = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    return !v || qstrcmp(v, "true") == 0;
}

bool fileWritable(const QString &path)
{
    const bool existed = QFileInfo::exists(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    f.close();
    if (!existed)
        QFile::remove(path);
    return true;
}

bool splitHostPort(const QString &target, QString *host, quint16 *port)
{
    const int colon = target.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint p = target.mid(colon + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535)
        return false;
    *host = target.left(colon);
    if (host->startsWith(u'[') && host->endsWith(u']'))
        *host = host->mid(1, host->size() - 2);
    *port = quint16(p);
    return !host->isEmpty() && !host->contains(u'/');
}

bool tcpOpen(QTcpSocket &socket, const QString &target)
{
    QString host;
    quint16 port = 0;
    if (!splitHostPort(target, &host, &port))
        return false;
    socket.connectToHost(host, port);
    return socket.waitForConnected(kTcpTimeoutMs);
}

} // namespace

RawPrinter &RawPrinter::shared()
{
    static RawPrinter instance;
    return instance;
}

std::optional<RawPrinter::Route> RawPrinter::parseRoute(const QString &value, bool *codepageOk)
{
    if (codepageOk)
        *codepageOk = true;
    QString text = value.trimmed();
    QString codepage;
    // A trailing word that names a code page ("tcp://cocina-1:9100 CP437"); paths may hold
    // blanks, so only such a word is taken off.
    static const QRegularExpression cp(QStringLiteral("\\s+((?:CP|IBM|WINDOWS-|ISO-?8859-)\\d+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = cp.match(text);
    if (m.hasMatch()) {
        codepage = m.captured(1).toUpper();
        text = text.left(m.capturedStart()).trimmed();
        if (!codepageKnown(codepage)) {
            if (codepageOk)
                *codepageOk = false;
            codepage.clear();
        }
    }
    Route r;
    r.codepage = codepage;
    r.text = text;
    const auto starts = [&](const char *prefix) {
        return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (starts("spool:")) {
        r.kind = Kind::Spool;
        r.target = text.mid(6).trimmed();
    } else if (starts("tcp://")) {
        r.kind = Kind::Tcp;
        r.target = text.mid(6).trimmed();
        QString host;
        quint16 port = 0;
        if (!splitHostPort(r.target, &host, &port))
            return std::nullopt;
    } else if (starts("file:")) {
        r.kind = Kind::File;
        r.target = text.mid(5).trimmed();
        // file:///dev/usb/lp0 as well as file:/dev/usb/lp0
        if (r.target.startsWith(QStringLiteral("//")))
            r.target = r.target.mid(2);
        if (r.target.isEmpty())
            return std::nullopt;
    } else if (text.startsWith(u'/')) {
        r.kind = Kind::File;
        r.target = text;
    } else if (starts("cups:")) {
        r.kind = Kind::Cups;
        r.target = text.mid(5).trimmed();
        if (r.target.isEmpty() || nameUnsafe(r.target))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return r;
}

void RawPrinter::configure(const std::vector<std::pair<QString, QString>> &lines)
{
    QMutexLocker lock(&m_mutex);
    m_routes.clear();
    m_catchAll.reset();
    m_default.clear();
    m_runDefault.clear(); // chosen among the printers being replaced
    m_iniPath.clear();
    m_cupsRead.invalidate();
    for (const auto &[key, value] : lines) {
        const QString name = key.trimmed();
        const QString line = name + u'=' + value;
        if (name.compare(kDefaultKey, Qt::CaseInsensitive) == 0) {
            m_default = value.trimmed();
            continue;
        }
        bool codepageOk = true;
        const auto route = parseRoute(value, &codepageOk);
        if (!codepageOk)
            qWarning("Orbanza.INI [Impresoras]: página de códigos desconocida, se usa CP850: %s",
                qPrintable(line));
        if (!route) {
            qWarning("Orbanza.INI [Impresoras]: ruta no válida, la impresora no se abre: %s",
                qPrintable(line));
            continue;
        }
        if (name == kCatchAll) {
            m_catchAll = *route;
        } else if (!m_routes.contains(name.toCaseFolded())) {
            Route mapped = *route;
            mapped.name = name;
            m_routes.insert(name.toCaseFolded(), mapped);
        }
    }
}

void RawPrinter::configureFromIni(const QString &iniPath)
{
    std::vector<std::pair<QString, QString>> lines;
    if (const auto ini = IniFile::load(iniPath))
        for (const IniFile::Entry &e : ini->section(QStringLiteral("Impresoras")))
            lines.emplace_back(e.key, e.value);
    configure(lines);
    QMutexLocker lock(&m_mutex);
    m_iniPath = iniPath;
}

void RawPrinter::reread()
{
    QString path;
    QString runDefault;
    {
        QMutexLocker lock(&m_mutex);
        path = m_iniPath;
        runDefault = m_runDefault;
    }
    if (path.isEmpty())
        return;
    configureFromIni(path);
    if (!runDefault.isEmpty() && resolve(runDefault)) {
        QMutexLocker lock(&m_mutex);
        m_runDefault = runDefault;
    }
}

std::optional<RawPrinter::Route> RawPrinter::resolve(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_routes.constFind(name.toCaseFolded());
        if (it != m_routes.constEnd()) {
            // A mapped name is taken as written, but never as a folder of its own.
            if (it->kind == Kind::Spool && it->target.isEmpty() && nameUnsafe(name))
                return std::nullopt;
            return *it;
        }
    }
    if (nameUnsafe(name) || nameReserved(name))
        return std::nullopt;
    {
        if (cupsQueue(name)) {
            Route r;
            r.kind = Kind::Cups;
            r.target = name;
            r.text = QStringLiteral("cups:") + name;
            r.name = name;
            return r;
        }
    }
    QMutexLocker lock(&m_mutex);
    if (m_catchAll)
        return *m_catchAll;
    return std::nullopt;
}

bool RawPrinter::cupsQueue(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    if (!m_cupsRead.isValid() || m_cupsRead.elapsed() > kCupsListMs) {
        CupsDests cups;
        m_cupsQueues.clear();
        for (int i = 0; i < cups.count; ++i)
            m_cupsQueues.insert(QString::fromUtf8(cups.dests[i].name).toCaseFolded());
        m_cupsRead.start();
    }
    return m_cupsQueues.contains(name.toCaseFolded());
}

QString RawPrinter::spoolFolder(const Route &route, const QString &name) const
{
    const QString base = Paths::programFolder();
    const bool catchAll = route.name.isEmpty();
    const QString printer = catchAll ? name : route.name;
    if (route.target.isEmpty())
        return base + QStringLiteral("spool/") + printer + u'/';
    QString folder = QDir::isAbsolutePath(route.target) ? route.target : base + route.target;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // *=spool:FOLDER keeps one folder per printer inside FOLDER.
    if (catchAll)
        folder += name + u'/';
    return folder;
}

bool RawPrinter::available(const QString &name) const
{
    const auto route = resolve(name);
    if (!route)
        return false;
    switch (route->kind) {
    case Kind::Cups: {
        CupsDests cups;
        const cups_dest_t *dest = cups.find(route->target);
        return dest && destAccepting(dest);
    }
    case Kind::File:
        return fileWritable(route->target);
    case Kind::Tcp: {
        QTcpSocket socket;
        const bool ok = tcpOpen(socket, route->target);
        socket.abort();
        return ok;
    }
    case Kind::Spool: {
        QString folder;
        {
            QMutexLocker lock(&m_mutex);
            folder = spoolFolder(*route, name);
        }
        if (!QDir().mkpath(folder))
            return false;
        // Whether the folder takes files; a full disk shows at the job's own write.
        return QFileInfo(folder).isWritable();
    }
    }
    return false;
}

Status RawPrinter::send(const QString &name, const QString &docName, const QByteArray &job)
{
    const auto route = resolve(name);
    if (!route)
        return Status::failure(QStringLiteral("La impresora «%1» no está configurada").arg(name));
    // The printer reads the job in its own page only once told which.
    const QByteArray bytes = withCodeTable(job, route->codepage);
    switch (route->kind) {
    case Kind::Cups:
        return sendCups(route->target, docName, bytes);
    case Kind::File: {
        QFile f(route->target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return Status::failure(
                QStringLiteral("No se puede abrir %1: %2").arg(route->target, f.errorString()));
        if (f.write(bytes) != bytes.size() || !f.flush())
            return Status::failure(QStringLiteral("No se puede escribir en %1: %2")
                                       .arg(route->target, f.errorString()));
        return {};
    }
    case Kind::Tcp: {
        QTcpSocket socket;
        if (!tcpOpen(socket, route->target))
            return Status::failure(QStringLiteral("La impresora %1 no responde: %2")
                                       .arg(route->target, socket.errorString()));
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = socket.write(bytes.constData() + written, bytes.size() - written);
            if (n < 0)
                break;
            written += n;
        }
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(kTcpTimeoutMs))
                break;
        const bool ok = written == bytes.size() && socket.bytesToWrite() == 0;
        const QString error = socket.errorString();
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(kTcpTimeoutMs);
        if (!ok)
            return Status::failure(
                QStringLiteral("La impresora %1 no tomó el trabajo: %2").arg(route->target, error));
        return {};
    }
    case Kind::Spool: {
        QString folder;
        {
            QMutexLocker lock(&m_mutex);
            folder = spoolFolder(*route, name);
        }
        return sendSpool(
            folder, docName, bytes, route->codepage.isEmpty() ? kDefaultCodepage : route->codepage);
    }
    }
    return Status::failure(QStringLiteral("Ruta de impresora desconocida"));
}

Status RawPrinter::sendSpool(
    const QString &folder, const QString &docName, const QByteArray &bytes, const QString &codepage)
{
    int next = nextSpoolNumber(folder);
    if (next < 0)
        return Status::failure(QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    const QString doc = safeDocName(docName);
    // Two senders may pick the same number: the file is created only when new.
    for (int attempt = 0; attempt < 1000; ++attempt, ++next) {
        const QString path
            = folder + QStringLiteral("%1-%2.prn").arg(next, 6, 10, QLatin1Char('0')).arg(doc);
        QFile f(path);
        // Each file is one write of bytes already in memory: no buffer of Qt's in between.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (QFileInfo::exists(path))
                continue;
            return Status::failure(
                QStringLiteral("No se puede escribir en %1: %2").arg(folder, f.errorString()));
        }
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            const QString error = f.errorString();
            f.close();
            f.remove();
            return Status::failure(QStringLiteral("No se puede escribir %1: %2").arg(path, error));
        }
        f.close();
        // The person-readable copy beside the job; the job itself is what counts.
        QFile txt(path.left(path.size() - 4) + QStringLiteral(".txt"));
        if (txt.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            txt.write(renderEscPosUtf8(bytes, codepage));
        txt.close();
        spoolWritten(folder, next);
        return {};
    }
    return Status::failure(QStringLiteral("No queda número libre en %1").arg(folder));
}

Result<QString> RawPrinter::newSpoolFile(
    const QString &name, const QString &docName, const QString &extension)
{
    const auto route = resolve(name);
    if (!route || route->kind != Kind::Spool)
        return Result<QString>::failure(
            QStringLiteral("La impresora «%1» no guarda sus trabajos en una carpeta").arg(name));
    QString folder;
    {
        QMutexLocker lock(&m_mutex);
        folder = spoolFolder(*route, name);
    }
    if (!QDir().mkpath(folder))
        return Result<QString>::failure(
            QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    int next = nextSpoolNumber(folder);
    const QString doc = safeDocName(docName);
    for (int attempt = 0; attempt < 1000; ++attempt, ++next) {
        const QString path = folder
            + QStringLiteral("%1-%2.%3").arg(next, 6, 10, QLatin1Char('0')).arg(doc, extension);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return Result<QString>::failure(
                QStringLiteral("No se puede escribir en %1: %2").arg(folder, f.errorString()));
        }
        f.close();
        spoolWritten(folder, next);
        return path;
    }
    return Result<QString>::failure(QStringLiteral("No queda número libre en %1").arg(folder));
}

namespace {

bool folderTime(const QString &folder, qint64 *sec, qint64 *nsec)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    *sec = st.st_mtim.tv_sec;
    *nsec = st.st_mtim.tv_nsec;
    return true;
}

} // namespace

// The folder is read again only when someone else has written in it since our last job (its
// change time moved); otherwise the numbers count on. Same names are still created only new.
// A folder that is not there is made first; -1 when it cannot be.
int RawPrinter::nextSpoolNumber(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    qint64 sec = 0, nsec = 0;
    bool timed = folderTime(folder, &sec, &nsec);
    if (!timed) {
        if (!QDir().mkpath(folder))
            return -1;
        timed = folderTime(folder, &sec, &nsec);
    }
    auto it = m_spool.find(folder);
    if (it != m_spool.end() && timed && it->sec == sec && it->nsec == nsec)
        return it->next++;
    static const QRegularExpression numbered(QStringLiteral("^(\\d{6})-"));
    // Numbers this process handed out stay taken even before their files appear.
    int next = it != m_spool.end() ? it->next : 1;
    for (const QString &f : QDir(folder).entryList(QDir::Files)) {
        const auto m = numbered.match(f);
        if (m.hasMatch())
            next = std::max(next, m.captured(1).toInt() + 1);
    }
    SpoolFolder &state = m_spool[folder];
    state.next = next + 1;
    state.sec = -1; // read again until one of our jobs is in
    return next;
}

void RawPrinter::spoolWritten(const QString &folder, int number)
{
    QMutexLocker lock(&m_mutex);
    SpoolFolder &state = m_spool[folder];
    state.next = std::max(state.next, number + 1);
    if (!folderTime(folder, &state.sec, &state.nsec))
        state.sec = -1;
}

Status RawPrinter::sendCups(
    const QString &queue, const QString &docName, const QByteArray &bytes) const
{
    const QByteArray q = queue.toUtf8();
    const QByteArray title = docName.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, q.constData(), title.constData(), 0, nullptr);
    const auto failed = [&](const char *step) {
        return Status::failure(
            QStringLiteral("La cola %1 no tomó el trabajo (%2): %3")
                .arg(queue, QLatin1String(step), QString::fromUtf8(cupsLastErrorString())));
    };
    if (job <= 0)
        return failed("crear");
    if (cupsStartDocument(
            CUPS_HTTP_DEFAULT, q.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, q.constData(), job, 0);
        return failed("abrir");
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, q.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, q.constData(), job, 0);
        return failed("escribir");
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, q.constData()) != IPP_STATUS_OK)
        return failed("cerrar");
    return {};
}

QString RawPrinter::codepage(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_routes.constFind(name.toCaseFolded());
    if (it != m_routes.constEnd() && !it->codepage.isEmpty())
        return it->codepage;
    if (it == m_routes.constEnd() && m_catchAll && !m_catchAll->codepage.isEmpty())
        return m_catchAll->codepage;
    return kDefaultCodepage;
}

QString RawPrinter::defaultPrinter() const
{
    QString name;
    {
        QMutexLocker lock(&m_mutex);
        name = !m_runDefault.isEmpty() ? m_runDefault : m_default;
    }
    if (name.isEmpty()) {
        // libcups's own order: LPDEST, PRINTER, lpoptions, the server's default.
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest)
            return {};
        const QString result = QString::fromUtf8(dest->name) + u';' + destPort(dest);
        cupsFreeDests(1, dest);
        return result;
    }
    const auto route = resolve(name);
    if (!route)
        return name + u';';
    if (route->kind == Kind::Cups) {
        CupsDests cups;
        if (const cups_dest_t *dest = cups.find(route->target))
            return name + u';' + destPort(dest);
    }
    return name + u';' + route->text;
}

bool RawPrinter::setRunDefault(const QString &name)
{
    if (!resolve(name))
        return false;
    QMutexLocker lock(&m_mutex);
    m_runDefault = name;
    return true;
}

bool RawPrinter::setDefault(const QString &name)
{
    const auto route = resolve(name);
    if (!route || !setRunDefault(name))
        return false;
    if (route->kind == Kind::Cups) {
        CupsDests cups;
        if (cups_dest_t *chosen = cups.find(route->target)) {
            for (int i = 0; i < cups.count; ++i)
                cups.dests[i].is_default = 0;
            chosen->is_default = 1;
            if (cupsSetDests2(CUPS_HTTP_DEFAULT, cups.count, cups.dests) != 0)
                qWarning("No se puede guardar la impresora predeterminada de CUPS: %s",
                    cupsLastErrorString());
        }
    }
    return true;
}

QStringList RawPrinter::printers() const
{
    QStringList out;
    QStringList mapped;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_routes.constBegin(); it != m_routes.constEnd(); ++it)
            mapped << it->name + u';' + it->text;
    }
    mapped.sort(Qt::CaseInsensitive);
    out << mapped;
    CupsDests cups;
    for (int i = 0; i < cups.count; ++i) {
        const cups_dest_t &d = cups.dests[i];
        if (d.instance)
            continue;
        const QString name = QString::fromUtf8(d.name);
        bool listed = false;
        for (const QString &m : std::as_const(mapped))
            listed = listed || m.section(u';', 0, 0).compare(name, Qt::CaseInsensitive) == 0;
        if (!listed)
            out << name + u';' + destPort(&d);
    }
    return out;
}

QString RawPrinter::driver(const QString &name) const
{
    CupsDests cups;
    const cups_dest_t *d = cups.find(name);
    const char *v
        = d ? cupsGetOption("printer-make-and-model", d->num_options, d->options) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The UTF-8 bytes of the characters of the 256 bytes of a code page, built once per code page.
struct TablaUtf8
{
    std::array<std::array<char, 4>, 256> bytes {};
    std::array<quint8, 256> largo {};
};

const TablaUtf8 &byteTable(const QString &codepage)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<TablaUtf8>> tables;
    QMutexLocker lock(&mutex);
    auto &table = tables[codepage.toUpper()];
    if (!table) {
        table = std::make_shared<TablaUtf8>();
        const QByteArray cp = codepage.toLatin1();
        for (int b = 0; b < 256; ++b) {
            const QString c = b < 0x80 ? QString(QChar(b))
                                       : Codepage::decode(QByteArray(1, char(b)), cp.constData());
            const QByteArray utf8 = QString(c.size() == 1 ? c.at(0) : QChar(u'?')).toUtf8();
            std::copy(utf8.begin(), utf8.end(), table->bytes[size_t(b)].begin());
            table->largo[size_t(b)] = quint8(utf8.size());
        }
    }
    return *table;
}

} // namespace

QByteArray renderEscPosUtf8(const QByteArray &bytes, const QString &codepage)
{
    const TablaUtf8 &tabla = byteTable(codepage);
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 4);
    const auto mark = [&](const QString &m) {
        out += "\xC2\xAB[";
        out += m.toUtf8();
        out += "]\xC2\xBB";
    };
    const qsizetype n = bytes.size();
    const char *datos = bytes.constData();
    const auto at = [&](qsizetype i) -> int { return i < n ? quint8(datos[i]) : -1; };
    for (qsizetype i = 0; i < n; ++i) {
        // A run of ASCII at once, as it is in every page: this runs on every spooled job.
        if (const qsizetype ascii = asciiRun(datos + i, n - i)) {
            out.append(datos + i, ascii);
            i += ascii - 1;
            continue;
        }
        const int b = quint8(datos[i]);
        if (b == 0x09) {
            out += '\t';
            continue;
        }
        if (b >= 0x80) {
            out.append(tabla.bytes[size_t(b)].data(), tabla.largo[size_t(b)]);
            continue;
        }
        switch (b) {
        case 0x0A:
            out += '\n';
            continue;
        case 0x0D:
        case 0x00:
            // CR comes before LF in every line; NUL closes fixed fields of text.
            continue;
        case 0x0C:
            mark(QStringLiteral("salto de página"));
            out += '\n';
            continue;
        case 0x1B: {
            const int c = at(i + 1);
            const int p = at(i + 2);
            switch (c) {
            case '@':
                mark(QStringLiteral("inicio"));
                i += 1;
                continue;
            case '!':
                mark(QStringLiteral("tamaño %1").arg(p));
                i += 2;
                continue;
            case 'E':
                mark((p & 1) ? QStringLiteral("negrita") : QStringLiteral("fin negrita"));
                i += 2;
                continue;
            case '-':
                mark((p & 3) ? QStringLiteral("subrayado") : QStringLiteral("fin subrayado"));
                i += 2;
                continue;
            case 'r':
                mark((p & 1) ? QStringLiteral("rojo") : QStringLiteral("negro"));
                i += 2;
                continue;
            case 'a':
                mark((p % 48) == 1      ? QStringLiteral("centrado")
                        : (p % 48) == 2 ? QStringLiteral("derecha")
                                        : QStringLiteral("izquierda"));
                i += 2;
                continue;
            case 'd':
                mark(QStringLiteral("avance %1").arg(p));
                i += 2;
                continue;
            case 't':
                mark(QStringLiteral("tabla %1").arg(p));
                i += 2;
                continue;
            case 'i':
            case 'm':
                mark(QStringLiteral("corte"));
                i += 1;
                continue;
            case 'p':
                mark(QStringLiteral("cajón"));
                i += 4;
                continue;
            default:
                mark(c < 0 ? QStringLiteral("ESC")
                           : QStringLiteral("ESC %1").arg(c, 2, 16, QLatin1Char('0')).toUpper());
                i += c < 0 ? 0 : 1;
                continue;
            }
        }
        case 0x1D: {
            const int c = at(i + 1);
            const int p = at(i + 2);
            switch (c) {
            case '!':
                mark(QStringLiteral("tamaño %1x%2").arg((p >> 4) + 1).arg((p & 0x0F) + 1));
                i += 2;
                continue;
            case 'B':
                mark((p & 1) ? QStringLiteral("inverso") : QStringLiteral("fin inverso"));
                i += 2;
                continue;
            case 'V':
                mark(QStringLiteral("corte"));
                // Modes 65 and 66 carry a feed amount.
                i += (p == 65 || p == 66) ? 3 : 2;
                continue;
            default:
                mark(c < 0 ? QStringLiteral("GS")
                           : QStringLiteral("GS %1").arg(c, 2, 16, QLatin1Char('0')).toUpper());
                i += c < 0 ? 0 : 1;
                continue;
            }
        }
        default:
            mark(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
            continue;
        }
    }
    return out;
}

QString renderEscPos(const QByteArray &bytes, const QString &codepage)
{
    return QString::fromUtf8(renderEscPosUtf8(bytes, codepage));
}

} // namespace kuz::platform
