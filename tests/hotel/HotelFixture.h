#pragma once

#include "hotel/EnlaceHotel.h"
#include "support/DbFixture.h"
#include "support/HotelSql.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace kuz::test {

// The demo site with the SQL link to the hotel switched on, the program's own link installed,
// the clock at 01:30 on 15 March 2026 and, on PostgreSQL, the hotel's stand-ins answering the
// business date 14 March 2026 and folio 500 for any room.
class HotelSqlTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A payment of ticket 41 of the restaurant to room 807 in the morning shift, 2 covers,
    // shown by waiter 2 (María López).
    static hotel::CargoFront cargo(const char *importe, const char *comida = "0",
        const char *bebida = "0", const char *otros = "0", const char *tips = "0");
    // "Dpto|Hab|Precio|Comida|Bebida|Otros|Tips|Codigohot|CodFolio|Id_Folio_Item|Concepto|
    // Cantidad" per posting-log row, in the order written.
    QStringList filas();
    int cuenta(const QString &sql, const QVariantList &v = {});

private:
    terminal::TerminalParams m_param;
};

using Esperado = std::pair<const char *, QVariant>;
// Compares the named arguments of a recorded call (numbers as numbers).
void esperaArgs(const QJsonObject &args, std::initializer_list<Esperado> esperado);

} // namespace kuz::test
