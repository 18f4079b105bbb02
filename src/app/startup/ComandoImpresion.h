#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// The printer set-up commands, run beside a working terminal: kuz --imprime sends a file raw to
// a printer as the terminal would, kuz --ver-ticket shows what a raw job holds.
namespace kuz::app {

// Exit codes of a command: the job was taken, it was not, or the command cannot run as asked
// (usage, or a dialog that needs a person at the screen).
enum SalidaComando {
    kComandoHecho = 0,
    kComandoFallido = 1,
    kComandoUso = 2,
};

// Runs `orden` with no window: a notice goes to `errores` as "title: text" and is taken as
// read, a question is answered Cancelar (or No), and any other dialog is refused with
// "El comando necesita una ventana: " and its name. Gives what `orden` gives, or kComandoUso
// when a dialog needed a window.
int EjecutaSinVentanas(const std::function<int()> &orden, QTextStream &errores);

// kuz --imprime NOMBRE FICHERO [--copias N] [--dpto D]; `args` are the words after --imprime.
// Connects and loads the terminal's parameters and configuration as the start-up does, without
// its single instance, windows or timers, then sends a copy of FICHERO (never the file itself)
// to printer NOMBRE, N copies (1 by default); with D, under department D's profile for it, page
// by page when that has a page length.
int ComandoImprime(const QStringList &args, QTextStream &salida, QTextStream &errores);

// kuz --ver-ticket FICHERO: the readable rendering of a raw job's bytes; no database needed.
int ComandoVerTicket(const QStringList &args, QTextStream &salida, QTextStream &errores);

} // namespace kuz::app
