#pragma once

#include "fiscal/ticketbai/FacturaTicketBAI.h"

#include <QMap>
#include <QString>

// Shared by the TicketBAI tests: a request with the demo's issuer, and the elements of a
// document by path ("Factura/DatosFactura/DetallesFactura/IDDetalleFactura[1]/Cantidad").
namespace kuz::test {

fiscal::ticketbai::EmisorTBAI emisorDemo();
QMap<QString, QString> elementos(const QByteArray &xml);

} // namespace kuz::test
