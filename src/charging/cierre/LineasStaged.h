#pragma once

#include "charging/DesgloseCobro.h"
#include "data/cierre/LineasStaged.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The staged lines of a close (TiraTemp) read with the columns of their products, once after the
// staging for the total check and the ticket values alike.
namespace kuz::charging {

// The staged lines of the table, in booking order.
platform::Result<std::vector<data::LineaStaged>> LeeLineasStaged(
    platform::Db &db, int departamento, const QString &mesa);
// Stages the table (see stageTable) and reads its lines back, in one round trip inside a
// transaction on PostgreSQL.
platform::Result<std::vector<data::LineaStaged>> StageLineas(
    platform::Db &db, int departamento, const QString &mesa);
// The same, of the lines of `ids` only (see stageTableIds).
platform::Result<std::vector<data::LineaStaged>> StageLineas(
    platform::Db &db, int departamento, const QString &mesa, const QList<qint64> &ids);

// Gives the lines the covers, waiter and discounts that the payment stamps write over the staged
// rows, for the steps that read the lines before the close writes those stamps; other columns
// are skipped.
void SellaLineas(std::vector<data::LineaStaged> &lineas, const QStringList &columnas,
    const QVariantList &valores);

// Lines already read, handed to the share and total functions so that they do not read again.
class LineasLeidas : public charging::FuenteLineas
{
public:
    explicit LineasLeidas(const std::vector<data::LineaStaged> &lineas);
    platform::Result<std::vector<charging::LineaCobro>> lineas() override { return m_lineas; }

private:
    std::vector<charging::LineaCobro> m_lineas;
};

} // namespace kuz::charging
