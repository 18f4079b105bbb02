#pragma once

#include "data/cobro/AvisoCobro.h"

#include <QString>

// The door through which routines tell the user something or ask a yes/no question, whatever
// layer they sit in. The start-up installs the notice and question boxes behind it (the
// terminal's links); with none installed a notice is only logged and a question answers 0.
namespace kuz::common {

// Shows a notice; never interrupts the caller.
void MuestraAviso(const QString &mensaje, const QString &titulo, const QString &icono);
// A failure's reason as a window shows it: a statement's failure is logged and said in Spanish
// (a key taken, a text too long, another terminal holding the data...), after the words a
// routine put before it ("Tiquet 5: "...); a routine's own reason stands as it is.
QString TextoFallo(const QString &razon);
// A failure told under `titulo`: `contexto` (what was being done; may be empty), then the reason
// as TextoFallo gives it.
void MuestraFallo(const QString &contexto, const QString &razon, const QString &titulo);
// A routine's notice as it handed it back: the peer's own first, when there is one, then its own;
// an empty one shows nothing.
void MuestraAviso(const data::AvisoCobro &aviso);
// The notice of a menu item whose window is not available on this installation.
void AvisoOpcionNoDisponible(const QString &opcion);
// Asks a yes/no question: -1 accepted, 0 cancelled or closed otherwise.
int PreguntaMensaje(const QString &mensaje, int nIcono, const QString &titulo);

// A table code typed by hand that cannot be one (a comma, more than the 20 characters a line's
// table holds): says why under "Error al crear Mesa" and gives false.
bool CodigoMesaValido(const QString &codigo);

// A read that failed, told as "No se pudo leer <lectura>: <why, as TextoFallo gives it>" under
// `titulo`; true when `r` failed.
template <typename R>
bool AvisaLecturaFallida(const R &r, const char *lectura, const QString &titulo)
{
    if (r.ok())
        return false;
    MuestraAviso(QStringLiteral("No se pudo leer %1: %2")
                     .arg(QString::fromUtf8(lectura), TextoFallo(r.error())),
        titulo, QStringLiteral("Falso"));
    return true;
}

} // namespace kuz::common
