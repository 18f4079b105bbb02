#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <vector>

// The discount catalogue by sales segment, as the ticket discount dialog reads it, and the
// clearing of a table's discount columns.
namespace kuz::customers {

struct SegmentoVenta
{
    int id = 0; // ID_SEGMENTO; 0 stands for no segment
    QString descripcion;
};

struct DescuentoTicket
{
    int id = 0; // IdCodigoDto
    QString descripcion;
    platform::Importe valor; // the percentage of a fixed discount
    bool manual = false; // the waiter types the percentage
    bool dtoClub = false; // acts through the food and drink percentages instead
    int comida = 0; // food and drink percentages of a club discount; 0 = none
    int bebida = 0;
};

// Every segment, by its code.
platform::Result<std::vector<SegmentoVenta>> SegmentosVenta();
// The discounts of segment `segmento` by code; Null flags read false, Null percentages 0.
platform::Result<std::vector<DescuentoTicket>> DescuentosSegmento(int segmento);
// DtoClub, Dto, SegmentoDto and fk_CodDescuento to 0 on every open line of the table, in one
// statement.
platform::Status QuitaDescuentosMesa(int departamento, const QString &mesa);

} // namespace kuz::customers
