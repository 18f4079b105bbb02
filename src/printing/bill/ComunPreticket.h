#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "terminal/Globals.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Small pieces every section of the bill writes with: its width, its rule, blanks, the
// program's texts in the bill's language and the two print sizes it switches between.
namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

// The bill's columns and the printer's horizontal line character.
inline constexpr int kAncho = 53;
inline constexpr char kRaya = char(0xC4);

// A rule of `ancho` line characters.
QByteArray raya(int ancho = kAncho);

// `n` blanks; none when `n` is not above 0.
QByteArray blancos(int n);

// The program's text (UTF-8) in `idioma`, converted for the printer.
QByteArray traducido(const char *utf8, int idioma = terminal::lIdiomaActual);

// The size sequences the blocks switch between: 1 (normal) and 33 (double).
struct Tamanos
{
    QByteArray normal, grande;
};
Result<Tamanos> tamanos();

// The description of a line in exactly 32 characters: its own (a Desc that is not Null), else
// its product's.
Result<QString> Descripcion32(const QVariant &desc, int categoria, int codigo);

// Units with a decimal part, as the terminal writes the number (a decimal comma).
bool UnidadesConDecimales(double unidades);

} // namespace kuz::printing::bill
