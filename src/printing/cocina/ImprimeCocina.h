#pragma once

#include "printing/ColaComandas.h"

#include <QString>

#include <optional>
#include <vector>

// Kitchen tickets to their printers: the copies of the department's kitchen printer, the
// buzzer before each attempt, and the question to try again while a printer does not take
// its ticket. A ticket given up stays in the kitchen queue (ColaComandas), pending.
namespace kuz::printing {

// How many copies a ticket takes: those of kitchen printer `impresoraCocina` (0 the
// all-items count, 1 to 5 the kitchen printers), read at every attempt, or a fixed count.
struct CopiasComanda
{
    int impresoraCocina = 0;
    std::optional<int> fijas;
    // The count the caller read and queued the ticket with, for the first attempt: the
    // department's row is then not read again per ticket. A retry reads it afresh.
    std::optional<int> leidas = std::nullopt;
    // The rows the caller queued the ticket as with that count, committed: the first attempt
    // sends them without reading the queue back. None: it reads them.
    std::vector<ComandaEnCola> encoladas = {};
};

// What an empty printer name does: nothing, the notice of the all-items printers, or the send
// all the same (the site's fixed kitchen printers take it, lPiraxe).
enum class SiNoHayImpresora { Termina, Avisa, Envia };

// Sends the kitchen ticket in the print file `ruta` (queued already by the caller, or queued
// now) to `impresora`. Before each attempt the copies are read again (0 counts as 1; the first
// attempt takes `copias.leidas` when the caller gives the count it queued with), and the
// buzzer sounds when `pitido`. A refusal asks "Impresora no preparada desea reintentar..."
// ("Error de impresión"): Aceptar tries again, Cancelar leaves the ticket pending. True once
// the printer took every copy; false when it was given up, the printer name is empty or the
// copies could not be read. `impresora` may come back cut at its ";" (see the buzzer).
bool EnviaComandaConReintento(int idDepartamento, const CopiasComanda &copias, QString &impresora,
    const QString &ruta, bool pitido, SiNoHayImpresora siVacia = SiNoHayImpresora::Termina);

// An all-items ticket: the general kitchen copies, no buzzer, the notice on an empty name.
bool ImprimeComanda(int idDepartamento, QString &impresora, const QString &ruta);

// Sounds the printer's buzzer with the configuration's SecPitido, one raw job of its bytes.
// With no sequence or no printer, the notice "No se ha podido enviar el pitido: falta la
// secuencia o la impresora" ("Pitido de impresora") and nothing is sent. With lMulbre on, a
// "device;port" name is cut to its device in the caller's variable. A printer that does not
// open asks whether to try again. True when the buzzer job went.
bool EnviaPitidoImpresora(QString &impresora);

} // namespace kuz::printing
