#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>

namespace kuz::printing {

// The bytes of a receipt for one printer, line by line (CR LF), in that printer's code page.
// The pieces are bytes so that a layout counts control codes and the NUL of a converted
// text as the columns they take on the line.
class TrabajoTexto
{
public:
    explicit TrabajoTexto(QString codigoPagina = QStringLiteral("CP850"));

    const QString &codigoPagina() const { return m_pagina; }

    // Text as typed, in CP1252 (never UTF-8): for the bytes of control-code expressions, which
    // keep their codes. A text meant to be read goes through texto() or oem().
    static QByteArray ansi(const QString &texto);
    // Text in the printer's code page, with the NUL the layouts count.
    QByteArray oem(const QString &texto) const;
    // Text in the printer's code page without the NUL, for the layouts that place it bare.
    QByteArray texto(const QString &texto) const;
    // The same in the code page of the printer whose profile was loaded last, for the texts of
    // a layout written in that printer's job.
    static QByteArray textoCargado(const QString &texto);
    // The bytes of a control-code expression of the profile.
    static platform::Result<QByteArray> codes(const QString &expresion);
    // The loaded profile's size sequence for print mode `modo` (1 normal, 33 enlarged, 2 the
    // paged send's prefix); nothing when the profile has no size template. Its bytes are
    // columns of the field they stand in, like any other.
    static platform::Result<QByteArray> size(int modo);
    // `n` times the byte, as a rule across the paper.
    static QByteArray rule(int n, char byte);
    // A fixed-width field: "I" left, "D" right, "C" centred, one byte one column. Bytes are
    // never trimmed: a size code may end in a blank (ESC ! 32).
    static QByteArray fit(
        const QByteArray &bytes, const QString &alineacion, int ancho, char relleno = ' ');

    // Appends to the line being written.
    TrabajoTexto &anade(const QByteArray &bytes);
    // Ends the line being written, after `bytes`, with CR LF.
    TrabajoTexto &linea(const QByteArray &bytes = {});

    const QByteArray &bytes() const { return m_bytes; }

    // Writes the job into a new print file and returns its path, for a sender to take. On a
    // failure (no print file, a short write) no file is left behind.
    platform::Result<QString> escribe() const;

private:
    QString m_pagina;
    QByteArray m_bytes;
};

// A number through one of the receipts' masks, in the terminal's form (decimal comma, point
// for thousands): "0.00" 2 decimals, "#0" whole, "#,0" whole grouped, "#,###,##0.00" grouped
// with 2 decimals, "00" at least two digits. Digits after the point fix the decimals, the
// zeros before it the least digits written, a comma the grouping. Half away from zero.
QString FormatoMascara(double valor, const QString &mascara);
QString FormatoMascara(platform::Importe valor, const QString &mascara);

} // namespace kuz::printing
