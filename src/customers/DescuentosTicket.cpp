/*
 * Reads the discount catalogue in two steps, first the segments and then the discounts of one of
 * them, and clears the discount columns of a table's open lines. The functions share no state
 * beyond the terminal's connection, and a database failure goes back to the caller without a
 * message.
 */
#include "customers/DescuentosTicket.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"

namespace kuz::customers {

using namespace platform;

Result<std::vector<SegmentoVenta>> SegmentosVenta()
{
    const auto filas = terminal::ConexionBD().query(QStringLiteral(
        "SELECT ID_SEGMENTO, Descripcion FROM SegmentoVentaDtos ORDER BY ID_SEGMENTO"));
    if (!filas.ok())
        return Result<std::vector<SegmentoVenta>>::failureOf(filas);
    std::vector<SegmentoVenta> r;
    for (const auto &f : *filas)
        r.push_back({ f.value(0).toInt(), f.value(1).toString() });
    return r;
}

Result<std::vector<DescuentoTicket>> DescuentosSegmento(int segmento)
{
    const auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodigoDto, Descripcion, Valor, COALESCE(Manual, 0), "
                       "COALESCE(DtoClub, 0), COALESCE(Comida, 0), COALESCE(Bebida, 0) "
                       "FROM Descuentos WHERE Fk_CodSegmento = ? ORDER BY IdCodigoDto"),
        { segmento });
    if (!filas.ok())
        return Result<std::vector<DescuentoTicket>>::failureOf(filas);
    std::vector<DescuentoTicket> r;
    for (const auto &f : *filas) {
        DescuentoTicket d;
        d.id = f.value(0).toInt();
        d.descripcion = f.value(1).toString();
        // A value that does not convert to an amount becomes a default Importe, so one bad row
        // does not make the whole list fail.
        d.valor = Importe::fromVariant(f.value(2), Importe()).valueOr(Importe());
        d.manual = f.value(3).toInt() != 0;
        d.dtoClub = f.value(4).toInt() != 0;
        d.comida = f.value(5).toInt();
        d.bebida = f.value(6).toInt();
        r.push_back(std::move(d));
    }
    return r;
}

Status QuitaDescuentosMesa(int departamento, const QString &mesa)
{
    // SegmentoDto is bound as the text "0", while the other three columns take the number 0.
    const auto r = terminal::ConexionBD().exec(
        QStringLiteral("UPDATE TiraAbierta SET DtoClub = 0, Dto = 0, SegmentoDto = ?, "
                       "fk_CodDescuento = 0 WHERE Departamento = ? AND Mesa = ?"),
        { QStringLiteral("0"), departamento, mesa });
    // The count of changed lines is not looked at: a table without open lines is no failure.
    return r.ok() ? Status() : Status::failureOf(r);
}

} // namespace kuz::customers
