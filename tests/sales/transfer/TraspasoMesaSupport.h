#pragma once

#include "data/tira/Totales.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"

#include <QString>

// The dining room the whole-table transfer tests share. Department 1 "Restaurante":
//  - 3, open: lines 1-3 (1 x 0,10, 2 x 0,20, 1 x 3,50), 2 covers, waiter 2, held by terminal B;
//  - 7, open: lines 1 and 7, the last with 4 covers, room 305 and waiter 5;
//  - 12, billed as ticket 55: lines 1-2 (2 x 3,50 and -1 x 3,50), 3 covers, waiter 4, first
//    payment slot 1 / 7,50, served on 29/02/2028;
//  - 14, billed as ticket 56: line 1 (1 x 2).
// Department 2 "Terraza": 20, open, lines 1-3, 6 covers, waiter 8; 21, billed as ticket 70.
// Waiter 2 "Ana" may move tables anywhere, waiter 3 "Luis" not to other departments.
namespace kuz::test {

inline QString salaTraspasos()
{
    return QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1, CopiasImpCocina) "
        "VALUES (1, 'Restaurante', 'Cocina', 1), (2, 'Terraza', 'Terraza', 1);"
        "INSERT INTO Personal (IdCodPersonal, Nombre, NoTraspasoDptos) VALUES (2, 'Ana', 0), "
        "(3, 'Luis', 1);");
}

inline QString lineasTraspasos()
{
    return QStringLiteral(
        "DELETE FROM TiraAbierta; DELETE FROM Operaciones_Usuarios;"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Camarero, Unidades, "
        "Importe, Edo, N_Tiquet, Moneda, nMesaOrden, Habitacion, Fp0, Imp0, Bloqueada, "
        "BloqueadaPor, FechaServicio) VALUES "
        "(1, '3', 1, 2, 2, 1, 0.10, 'Abierta', 0, 'EUR', 3, NULL, NULL, NULL, 1, 'B', NULL),"
        "(1, '3', 2, 2, 2, 2, 0.20, 'Abierta', 0, 'EUR', 3, NULL, NULL, NULL, 1, 'B', NULL),"
        "(1, '3', 3, 2, 2, 1, 3.50, 'Abierta', 0, 'EUR', 3, NULL, NULL, NULL, 1, 'B', NULL),"
        "(1, '7', 1, 1, 5, 1, 1, 'Abierta', 0, 'EUR', 7, NULL, NULL, NULL, 0, NULL, NULL),"
        "(1, '7', 7, 4, 5, 1, 1, 'Abierta', 0, 'EUR', 7, '305', NULL, NULL, 0, NULL, NULL),"
        "(1, '12', 1, 3, 4, 2, 3.50, 'Pendiente', 55, 'EUR', 12, '', 1, 7.50, 0, NULL, "
        "'2028-02-29'),"
        "(1, '12', 2, 3, 4, -1, 3.50, 'Pendiente', 55, 'EUR', 12, '', 1, 7.50, 0, NULL, "
        "'2028-02-29'),"
        "(1, '14', 1, 2, 4, 1, 2, 'Pendiente', 56, 'EUR', 14, NULL, NULL, NULL, 0, NULL, NULL),"
        "(2, '20', 1, 6, 8, 1, 1, 'Abierta', 0, 'EUR', 20, NULL, NULL, NULL, 0, NULL, NULL),"
        "(2, '20', 2, 6, 8, 1, 1, 'Abierta', 0, 'EUR', 20, NULL, NULL, NULL, 0, NULL, NULL),"
        "(2, '20', 3, 6, 8, 1, 1, 'Abierta', 0, 'EUR', 20, NULL, NULL, NULL, 0, NULL, NULL),"
        "(2, '21', 1, 2, 8, 1, 1, 'Pendiente', 70, 'EUR', 21, NULL, NULL, NULL, 0, NULL, NULL);");
}

// The lines of the room as "Dpto|Mesa|Secuencia|Edo|N_Tiquet|Comensales|Camarero|nMesaOrden|
// Habitacion|DptoOrigen|Bloqueada|BloqueadaPor|Unidades", in table and number order.
inline const char *kLineasSala
    = "SELECT Departamento, Mesa, Secuencia, Edo, N_Tiquet, Comensales, Camarero, nMesaOrden, "
      "COALESCE(Habitacion, ''), DptoOrigen, Bloqueada, COALESCE(BloqueadaPor, '-'), Unidades "
      "FROM TiraAbierta ORDER BY Departamento, Mesa, Secuencia";

// A table's total, sum of units x price, as the screen shows it.
inline QString totalMesa(platform::Db &db, int departamento, const QString &mesa)
{
    auto r = db.scalar(QStringLiteral("SELECT SUM(Importe * Unidades) FROM TiraAbierta WHERE "
                                      "Departamento = ? AND Mesa = ?"),
        { departamento, mesa });
    if (!r.ok())
        return r.error();
    return data::textoTotal(platform::Importe::fromVariant(*r, platform::Importe()).valueOr({}));
}

} // namespace kuz::test
