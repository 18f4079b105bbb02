#pragma once

#include "fiscal/ticketbai/CierreTicketBAI.h"

class QTcpSocket;

namespace kuz::charging {
class PanelCajon;
class frmCob2;
} // namespace kuz::charging

// The TicketBAI step of a charge closed from the charging dialog, on the sales screen's socket:
// the queue text goes before the dialog's message text, the QR on its picture.
namespace kuz::sales {

// The signer's waits on a status panel; its cancel key only for the signing, which is inside
// the close's transaction (the SEND follows the commit, bounded, and queues).
void MuestraEstadoTicketBAI(
    fiscal::ticketbai::ServicioTicketBAI &servicio, charging::PanelCajon &panel);

fiscal::ticketbai::PasoTicketBAI PasoTicketBAICobro(
    QTcpSocket *socket, charging::frmCob2 &cobro, int idCliente);

} // namespace kuz::sales
