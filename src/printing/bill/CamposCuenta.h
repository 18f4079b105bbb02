#pragma once

#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QString>

// The fields the receipt bills write their amounts and labels in, as AjustaTexto fits them
// (trimmed, padded, or cut to their first characters), in the code page of the printer loaded
// last. Short names, as the layouts' line tables write them: `using namespace campos;`.
namespace kuz::printing::bill::campos {

// Right-aligned in `w` columns.
QByteArray R(const QString &t, int w);
QByteArray R(int n, int w);
// Left-aligned in `w` columns.
QByteArray L(const QString &t, int w);
// A size sequence and an amount in one right-aligned field: the sequence counts in its width.
QByteArray RS(const QByteArray &s, const QString &t, int w);
// The right-aligned fit for a piece of a text converted as a whole.
QString r(const QString &t, int w);
// A number through one of the receipts' masks.
QString F(platform::Importe x, const char *m);
QString F(double x, const char *m);

} // namespace kuz::printing::bill::campos
