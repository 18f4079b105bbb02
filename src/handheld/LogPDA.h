#pragma once

#include <QString>
#include <QStringList>

// The handheld server's daily log: "C:\" + yyyymmdd + ".txt" through the path helper, appended
// line by line (CR LF, the handhelds' code page). A line that cannot be written is lost with a
// warning: the log never stops a frame.
namespace kuz::handheld {

// The file of the clock's day.
QString RutaLogPDA();
// Appends one line; false when it could not be written.
bool EscribeLogPDA(const QString &linea);
// Appends the lines in order, the file opened once.
bool EscribeLogPDA(const QStringList &lineas);
// A received text as the log keeps it: cut at 1 KiB.
QString RecortaLogPDA(const QString &texto);
// The clock's time of day as the lines write it.
QString HoraLogPDA();

} // namespace kuz::handheld
