#pragma once

#include "data/cierre/CierreMesa.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <memory>

// The Verifactu steps of a charged table's close: the preparation as the close's hook, inside
// its transaction, and the send after the commit.
namespace kuz::fiscal::verifactu {

// The preparation of an eligible ticket, its state left in `envio` for the send. A failed
// write of the pending record fails the close, which rolls back. Its requests report to
// `espera` when given; its cancel ends the close cancelled, rolled back once.
data::Gancho GanchoVerifactu(
    std::shared_ptr<DatosEnvioVerifactu> envio, std::shared_ptr<EsperaVerifactu> espera = {});

// After the commit: the send, or the record back in the queue. A failed write here is logged
// and told in the notices; the ticket stays closed. Nothing for a ticket not prepared. The
// send reports to `espera` when given; a cancel there only queues the ticket.
void EnviaCierreVerifactu(
    platform::Db &db, DatosEnvioVerifactu &envio, EsperaVerifactu *espera = nullptr);

// A close that rolled back, with Verifactu on: its own row in the Verifactu log (the rows the
// preparation wrote went with the roll-back).
void AnotaCierreFallido(const QString &error);

} // namespace kuz::fiscal::verifactu
