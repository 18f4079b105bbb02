#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// Units of one line moved between two open tables of one department, in one transaction: the
// whole line re-assigned, part of it split off, or, for a line whose bill is already numbered,
// a cancelling line on its table and a receiving line on the other.
namespace kuz::sales {

enum class SentidoTraspaso {
    Adelante, // from the sales screen's table to the destination
    Atras, // from the destination back to the sales screen's table
};

struct PeticionTraspaso
{
    int departamento = 0; // the sales screen's: both tables are in it
    QString origen; // the sales screen's table
    QString destino; // the destination table as typed or picked
    SentidoTraspaso sentido = SentidoTraspaso::Adelante;
    qint64 idLinea = 0; // the source list's current line; 0 for none
    QString cantidad; // the units to move, as typed
    int camarero = 0; // the waiter the log row names
};

enum class FinTraspaso {
    Movido, // committed
    SinCambio, // nothing to move (same table, no line, the line gone meanwhile)
    Aviso, // refused with the notice given
};

struct ResultadoTraspaso
{
    FinTraspaso fin = FinTraspaso::SinCambio;
    QString mensaje;
    QString titulo;
};

// Moves the units `p` asks for and logs the move ("CAMBIO LINEA DE MESA " and the table the
// units left, with the receiving table and its ticket number). Both tables are held first and
// the line and the receiving table's last line are read under that hold. The units take the
// receiving table's covers (none on a free table, unless the move empties the table they leave):
// a party is counted once. The lines hanging from the line (options, mixers, set-menu dishes)
// go with their share of the units, each under its own dish's line on either side. A failure
// rolls the whole move back.
platform::Result<ResultadoTraspaso> TraspasaUnidades(platform::Db &db, const PeticionTraspaso &p);

} // namespace kuz::sales
