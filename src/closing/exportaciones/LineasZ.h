#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QVariant>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The lines of a closed Z as the summary records, the front-office consumption and the transfer
// file read them, with the catalogue they join: one read serves every one of a run.
namespace kuz::closing {

// The columns of a line, by position: first those of its ticket row, then its own.
enum ColumnaLineaZ {
    lzTurno,
    lzFechaHotel,
    lzNTiquet,
    lzComensales,
    lzFp0,
    lzImp0 = lzFp0 + 5,
    lzCamarero = lzImp0 + 5,
    lzAlbaran,
    lzCategoria,
    lzCodigo,
    lzUnidades,
    lzImporte,
    lzDto,
    lzNoAplicaDto,
    lzFormadePago,
    lzImp0Iva, // Imp0Iva to Imp4Iva, of the ticket row
    lzTips = lzImp0Iva + 5,
    lzBaseParte, // then ComidaParte, BebidaParte, OtrosParte: what a split kept on the line
    kColumnasLineaZ = lzBaseParte + 4
};
using FilaZ = std::array<QVariant, kColumnasLineaZ>;

// A product's columns the readers take, as stored (Tipo as a whole number, or Null).
struct ProductoZ
{
    QVariant tipo {}, porComida {}, porBebida {}, porOtros {}, precioCoste {}, dptoDest {},
        actComen {}, traspaso {};
};
using CatalogoZ = std::map<std::pair<int, int>, ProductoZ>; // by family and code

struct LecturaZ
{
    std::deque<FilaZ> lineas; // in the order of their IDs (a day's: never moved as it grows)
    CatalogoZ productos;
};

// The Z's lines (TiraZ by Z and Departamento) and the catalogue.
platform::Result<std::shared_ptr<const LecturaZ>> LeeLineasZ(platform::Db &db, const ZCerrada &z);

// The product that a join of Productos by the line's family and code finds: none when either is
// Null or not a whole number, as no key equals it.
const ProductoZ *ProductoUnido(
    const CatalogoZ &productos, const QVariant &categoria, const QVariant &codigo);

// A whole number as a join compares it; none for Null, a fraction or a text.
bool EnteroDeClave(const QVariant &v, int &valor);

// While one lives, LeeLineasZ reads each Z once for the whole run: a closed Z's lines do not
// change. The closing opens it before the Z's transaction, whose summary records read the lines
// once moved; a Z rolled back is never exported, and the scope ends with it.
class LineasZLeidas : public LecturaDeCorrida<LineasZLeidas>
{
private:
    friend platform::Result<std::shared_ptr<const LecturaZ>> LeeLineasZ(
        platform::Db &, const ZCerrada &);
    struct Leida
    {
        ZCerrada z;
        std::shared_ptr<const LecturaZ> lectura;
    };
    std::vector<Leida> m_leidas;
};

} // namespace kuz::closing
