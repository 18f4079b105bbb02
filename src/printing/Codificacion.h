#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>

namespace kuz::printing {

// Text as the bytes of a print job in CP1252, one byte per character: the inverse of
// CaracterDeCodigo, so every code an expression names comes back as its own byte (the five
// codes CP1252 leaves undefined included). A character CP1252 lacks becomes "?".
QByteArray CodificaCp1252(const QString &texto);
// The same bytes appended to `destino`: long listings encode thousands of fields into a line.
void AnadeCp1252(QByteArray &destino, QStringView texto);

// The bytes a profile expression stands for (strict reading), every code as its own byte.
platform::Result<QByteArray> BytesDeSecuencia(const QString &texto);

// Whether `codigoPagina` ("CP850", "cp437", "CP1252" ...) is a code page a printer can be
// set to here.
bool CodigoPaginaValido(const QString &codigoPagina);

// Text for a receipt printer in its code page (CP850 when none or an unknown one is given), one
// byte per character and nothing after it: for the layouts that place a text without the NUL.
// A missing character is "?"; a missing "€" is "EUR".
QByteArray CodificaTexto(const QString &texto, const QString &codigoPagina);

// Text for a receipt printer in its code page (CP850 when none or an unknown one is given),
// one byte per character and a NUL after it: the layouts count the NUL as a column. `texto`
// gets the NUL too, so it stays as long as what is written ("EUR" for a missing "€" in it too).
// A missing character is "?".
// Without a code page, the page of the printer whose profile was loaded last (PerfilImpresora).
QByteArray ConvierteOem(QString &texto, const QString &codigoPagina);

// A job written in code page `desde` ("CP1252", "UTF-8" ...) as the printer of `codigoPagina`
// reads it: its text in that page ("EUR" for a missing "€"), its printer commands untouched.
// The same bytes when both pages are one.
QByteArray RecodificaTrabajo(
    const QByteArray &bytes, const QString &desde, const QString &codigoPagina);

} // namespace kuz::printing
