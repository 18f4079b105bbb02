#pragma once

#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"

#include <QString>
#include <QVariant>

#include <optional>

// One staged line of a close (TiraTemp) with the columns of its product, as the close reads it
// once after the staging for the total check and the ticket values alike.
namespace kuz::data {

struct LineaStaged
{
    QVariant id;
    LineaCobro cobro;
    int comensales = 0;
    int comensalesCopiados = 0; // as copied from the open table, whatever the stamps write
    int camarero = 0;
    int codDescuento = 0;
    QString segmentoDto;
    platform::Importe dtoComida, dtoBebida;
    QString tipoCargo;
    bool agrupado = false;
    int dptoDestino = 0;
    // The numbers a bill print left on the line.
    int nTiquet = 0;
    int albaran = 0;
    QString serieTicket;
    // The postings of the table that a rolled-back close delivered to the hotel (the same on
    // every line): read with the lines, so that a close with none looks for none.
    int entregadosMesa = 0;
    // The notes of earlier attempts at posting the table's charge (hotel::ApuntesEnVuelo), where
    // the read could count them (PostgreSQL); -1 where it could not.
    int notasMesa = -1;
    // The table's cash-machine notes that no document owns (CobrosCajonEnVuelo) left by other
    // terminals, counted as notasMesa is; -1 where the read could not count them.
    int notasCajonMesa = -1;
    // As the sales screen's line view describes it: its own text, else the product's name.
    QString descripcion;
    // On a divided table's part line: its share of the divided table (BaseParte and the rest).
    std::optional<ParteCobro> parte;
};

} // namespace kuz::data
