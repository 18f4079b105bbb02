#pragma once

#include "fiscal/ticketbai/CierreTicketBAI.h"

class QTcpSocket;

namespace kuz::charging {
class frmCob2;
}

// The TicketBAI step of a charge closed from the charging dialog, on the sales screen's socket:
// the queue text goes before the dialog's message text, the QR on its picture.
namespace kuz::sales {

fiscal::ticketbai::PasoTicketBAI PasoTicketBAICobro(
    QTcpSocket *socket, charging::frmCob2 &cobro, int idCliente);

} // namespace kuz::sales
