#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kuz::platform {

// Sends raw jobs (bytes, already in the printer's language) to printers known by name.
// A name chooses its route from the [Impresoras] lines of the terminal's configuration:
//   Name=ROUTE [CODEPAGE]     ROUTE: cups:QUEUE, file:PATH or /device/path, tcp://host:port,
//                             spool: (spool/<Name>/ in the program folder) or spool:FOLDER
//                             (a relative FOLDER is in the program folder)
//   *=ROUTE                   names with no line of their own that are no CUPS queue
//                             (*=spool:FOLDER keeps FOLDER/<Name>/ per printer)
//   Predeterminada=Name       the default printer when CUPS gives none
// An unmapped name is first looked for among the CUPS queues. Names with "/" or ".." never
// become a folder; "<< ... >>" and "Puerto Serie COMn:" open only when mapped by that name.
class RawPrinter
{
public:
    enum class Kind { Cups, File, Tcp, Spool };

    struct Route
    {
        Kind kind = Kind::Spool;
        QString target; // queue, path, host:port or folder (empty: spool/<name>/)
        QString codepage; // empty: CP850
        QString text; // the route as written, the "port" of printers()
        QString name; // the name of its [Impresoras] line; empty when taken by *
    };

    RawPrinter() = default;

    // The process-wide instance; the terminal configures it at start-up.
    static RawPrinter &shared();

    // Replaces the configuration with these key/value lines of [Impresoras] and forgets the
    // run's default (setDefault). A line with an unknown route is logged and its name does not
    // open; an unknown code page is logged and CP850 is used.
    void configure(const std::vector<std::pair<QString, QString>> &lines);
    // The same from the [Impresoras] section of an INI file; a missing file clears it.
    void configureFromIni(const QString &iniPath);
    // Reads again the INI file the configuration last came from (a line added since is taken
    // at once), keeping this run's default when it still resolves; nothing when it came from
    // configure().
    void reread();

    // Whether a job for `name` would be taken now (the queue accepts jobs, the device opens
    // for writing, the TCP peer answers within 3 s, the spool folder is writable).
    bool available(const QString &name) const;
    // Sends `bytes` as one job titled `docName`.
    Status send(const QString &name, const QString &docName, const QByteArray &bytes);
    // The printer's code page for text (iconv name), CP850 when unset.
    QString codepage(const QString &name) const;
    // "name;port" of this run's default printer, Predeterminada= or CUPS's default; empty
    // when there is none.
    QString defaultPrinter() const;
    // Makes `name` this run's default (and, for a CUPS queue, the user's CUPS default).
    // False, and nothing changes, for a name that does not resolve to a printer.
    bool setDefault(const QString &name);
    // Makes `name` this run's default only: the user's CUPS default stays as it is. False, and
    // nothing changes, for a name that does not resolve to a printer.
    bool setRunDefault(const QString &name);
    // The mapped names and the CUPS queues as "name;port".
    QStringList printers() const;
    // The make and model CUPS gives for queue `name`; empty for a printer that is not one.
    QString driver(const QString &name) const;

    // A new, empty file for a job of the spool printer `name` that is written by other means
    // (a page document): <folder>/NNNNNN-<docName>.<extension>, numbered with the raw jobs.
    Result<QString> newSpoolFile(
        const QString &name, const QString &docName, const QString &extension);

    // The route `name` resolves to, when it resolves.
    std::optional<Route> resolve(const QString &name) const;
    // Parses one route value ("tcp://h:9100 CP437"); nothing when the route is unknown.
    // `codepageOk` is false when a code page was given that is not known (CP850 is used).
    static std::optional<Route> parseRoute(const QString &value, bool *codepageOk = nullptr);

private:
    Status sendCups(const QString &queue, const QString &docName, const QByteArray &bytes) const;
    Status sendSpool(const QString &folder, const QString &docName, const QByteArray &bytes,
        const QString &codepage);
    int nextSpoolNumber(const QString &folder);
    void spoolWritten(const QString &folder, int number);

    struct SpoolFolder
    {
        int next = 1;
        qint64 sec = 0; // the folder's change time after our last job
        qint64 nsec = 0;
    };
    QString spoolFolder(const Route &route, const QString &name) const;
    // Whether the print system has a queue of that name. The list is asked again after a few
    // seconds: every job's route asks it, and the print system answers it slowly.
    bool cupsQueue(const QString &name) const;

    mutable QMutex m_mutex;
    QHash<QString, Route> m_routes; // key: the name case-folded, as INI keys match
    std::optional<Route> m_catchAll;
    QString m_default; // Predeterminada=
    QString m_runDefault; // setDefault() of this run
    QString m_iniPath; // the file of configureFromIni(); empty after configure()
    QHash<QString, SpoolFolder> m_spool;
    mutable QSet<QString> m_cupsQueues; // case-folded
    mutable QElapsedTimer m_cupsRead; // when they were asked; invalid: never
};

// A person-readable UTF-8 rendering of ESC/POS bytes: the text decoded from `codepage`,
// line feeds as line ends and the control codes as marks such as «[corte]».
QByteArray renderEscPosUtf8(
    const QByteArray &bytes, const QString &codepage = QStringLiteral("CP850"));
// The same as text, for a screen.
QString renderEscPos(const QByteArray &bytes, const QString &codepage = QStringLiteral("CP850"));

} // namespace kuz::platform
