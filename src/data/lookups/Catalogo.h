#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>

#include <array>

namespace kuz::data {

using platform::Importe;
using platform::Result;

// Single questions about customers, subscribers, families, discounts, floor plans, breakfast
// concepts, open tables, sales history, stock and the warehouse articles.

Result<QString> NIFCliente(int idCliente);
Result<QString> NombreCliente(int idCliente);
Result<int> DevuelveTarjetaFidelizacion(int idCliente);
// The usable balance: unused credits expiring today or later. A close that spends it must
// read it again with FOR UPDATE inside its own transaction.
Result<Importe> SaldoAbonado(int idAbonado);
Result<QString> DescripcionCategoria(int idCategoria);
Result<QString> DescripcionDescuento(int idCodigoDto);

Result<QString> NumMesaPlano(int departamento, int mesa, const QString &plano);
Result<int> DptoOrigenMesaPlano(int departamento, int mesa, const QString &plano);
// The table's first line (lowest Secuencia) has been sent to the kitchen.
Result<bool> MesaImpresa(int departamento, const QString &mesa);
// The table (its text trimmed) has at least one open line.
Result<bool> ExisteMesaAbierta(int departamento, const QString &mesa);
// The number of the next set-menu dish hanging from the line `idOrigen`.
Result<int> SiguientePlatoMenu(int idOrigen);

// Fill the arrays from the shift's row; without a row (or with a blank shift name) they keep
// what they held. Return the empty text.
Result<QString> CargaConceptosDesayunoTurno(int departamento, const QString &turno,
    std::array<QString, 10> &conceptos, std::array<int, 10> &servicios);
Result<QString> CargaConceptosDesayuno(int, std::array<QString, 8> &conceptos);

Result<bool> ProductoEnTiraZ(int familia, int producto);
// Both dates included.
Result<bool> ProductoEnTiraZFechas(
    int familia, int producto, const QDate &desde, const QDate &hasta);
Result<double> ExistenciaProducto(int familia, int producto);
Result<Importe> PrecioCosteArticuloAlmacen(int idProducto, int idFamilia);
// The family's largest article code plus 1; a family without articles is an error.
Result<int> SiguienteIdArticuloAlmacen(int idFamilia);

} // namespace kuz::data
