#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QTime>

// The move of a whole open table to another table, in the way the two tables' states choose:
// an open table's lines are rewritten to the destination; joining a billed destination of its
// department they take over its state and number; a billed origin keeps its number and lines,
// which are copied to the destination and cancelled on the origin.
namespace kuz::sales {

struct MesaTraspaso
{
    int departamento = 0;
    QString mesa;
    QString estado; // "Inexistente", "Abierta", "Pendiente", as the dialog shows it
};

enum class ViaTraspaso {
    Ninguna, // refused: `aviso` says why
    Normal, // neither table billed
    APendiente, // an open table into a billed one of its department
    PendienteMismoDpto, // a billed origin copied within its department
    PendienteOtroDpto, // a billed origin copied to another department
};

struct EleccionTraspaso
{
    ViaTraspaso via = ViaTraspaso::Ninguna;
    QString aviso;
    QString titulo;
    // The sales screen is left without a table afterwards.
    bool dejaSinMesa = true;
};

// The way for the two tables as shown; a refusal carries its notice.
EleccionTraspaso EligeViaTraspaso(const MesaTraspaso &origen, const MesaTraspaso &destino);

struct PeticionTraspasoMesa
{
    MesaTraspaso origen;
    MesaTraspaso destino;
    int camarero = 0; // the sales screen's, for the log
    int dptoVentas = 0;
    QTime hora; // the cancelling lines' time
};

struct ResultadoTraspasoMesa
{
    enum Tipo {
        Hecho,
        // Another terminal changed a table since the dialog read it, so that the way is no longer
        // the one chosen (or the origin has no lines left): nothing moved; the states now are in
        // `estadoOrigen` and `estadoDestino`.
        EstadoCambiado,
        Fallo, // nothing moved; `error` says why
    };
    Tipo tipo = Fallo;
    QString estadoOrigen;
    QString estadoDestino;
    QString error;
    QString codigoError; // the driver's, for the error log
};

// Runs the way in one transaction of its own: both tables held, their states read again and
// compared with those shown, the lines written, the log row, the commit. Prints nothing and
// shows nothing.
ResultadoTraspasoMesa TraspasaMesa(
    platform::Db &db, const PeticionTraspasoMesa &p, ViaTraspaso via);

// The log text of a table moved to another.
QString TextoCambioMesa(const QString &origen, const QString &destino);

} // namespace kuz::sales
