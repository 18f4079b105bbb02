#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A closing export file: plain text in the system's ANSI code page (CP1252), lines ended by
// CR LF, no header line. Its lines are built in memory and reach the disk in one write, so a
// failure leaves the file as it was and the export can run again.
namespace kuz::closing {

class FicheroExportacion
{
public:
    // A line of fields, each followed by "|".
    void lineaCampos(const QStringList &campos);
    // A line of fields joined by `separador` (nothing after the last).
    void lineaSeparada(const QStringList &campos, QChar separador);
    // A line written as it stands.
    void linea(const QString &texto);
    // Lines written as they stand, converted at once (for files of many lines).
    void lineasSeguidas(const QStringList &textos);
    // `n` lines already in CP1252, each ended by CR LF.
    void lineasCodificadas(const QByteArray &bytes, int n);

    bool vacio() const { return m_lineas == 0; }
    int lineas() const { return m_lineas; }
    QByteArray bytes() const { return m_bytes; }

    // Where an append's bytes lie, and their digest.
    struct Tramo
    {
        QString fichero;
        qint64 desde = 0;
        qint64 bytes = 0;
        QByteArray huella;
    };
    // Appends the lines to `ruta` (created when missing) in one O_APPEND write. A short write
    // (a full disk) is cut back, so no half line stays; the failure is a Spanish message.
    platform::Status anade(const QString &ruta) const;
    // The same, once: with the file locked against other terminals' appends, `previo` gives
    // what an earlier try noted; when its file holds those bytes nothing is written, otherwise
    // `anota` notes this append before it is written (a failure to note writes nothing).
    platform::Status anade(const QString &ruta,
        const std::function<platform::Result<std::optional<Tramo>>()> &previo,
        const std::function<platform::Status(const Tramo &)> &anota) const;
    // Writes the lines as the whole file: beside it first, then renamed over the old one.
    platform::Status reemplaza(const QString &ruta) const;

private:
    QByteArray m_bytes;
    int m_lineas = 0;
};

// A fixed-width field: left-aligned, padded with blanks and cut on the right.
QString CampoFijo(const QString &texto, int ancho);

// The folder of an export from the value of its parameter `parametro`, as a local path ending in
// "/": written Windows-style and mapped; a relative value is under the program folder. A value
// that names no folder is refused naming the parameter (nothing lands in a folder "0"). The
// folder is made when missing.
platform::Result<QString> CarpetaExportacion(const QString &valor, const QString &parametro);
// The refusal of a folder parameter `parametro` that names no folder.
QString TextoCarpetaSinIndicar(const QString &parametro);
// The folder of this terminal's export parameter `parametro`, read now.
platform::Result<QString> CarpetaParametroExportacion(const QString &parametro);

} // namespace kuz::closing
