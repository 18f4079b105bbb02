#pragma once

#include "charging/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The staged lines of a close (TiraTemp) with the columns of their products, read once after the
// staging for the total check and the ticket values alike.
namespace kuz::data {

struct LineaStaged
{
    QVariant id;
    charging::LineaCobro cobro;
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
    // As the sales screen's line view describes it: its own text, else the product's name.
    QString descripcion;
};

// The staged lines of the table, in booking order.
platform::Result<std::vector<LineaStaged>> LeeLineasStaged(
    platform::Db &db, int departamento, const QString &mesa);
// Stages the table (see stageTable) and reads its lines back, in one round trip on PostgreSQL.
platform::Result<std::vector<LineaStaged>> StageLineas(
    platform::Db &db, int departamento, const QString &mesa);

// Gives the lines the covers, waiter and discounts that the payment stamps write over the staged
// rows, for the steps that read the lines before the close writes those stamps; other columns
// are skipped.
void SellaLineas(
    std::vector<LineaStaged> &lineas, const QStringList &columnas, const QVariantList &valores);

// Lines already read, handed to the share and total functions so that they do not read again.
class LineasLeidas : public charging::FuenteLineas
{
public:
    explicit LineasLeidas(const std::vector<LineaStaged> &lineas);
    platform::Result<std::vector<charging::LineaCobro>> lineas() override { return m_lineas; }

private:
    std::vector<charging::LineaCobro> m_lineas;
};

} // namespace kuz::data
