#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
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

// An amount as Importe::fromVariant(value, 0) reads it: its value, or its failure's place in the
// reading's `fallos`.
struct ImporteZ
{
    platform::Importe valor;
    int fallo = -1;
};

// A line read typed, each column as its readers convert it (QVariant::toInt, toDouble, toString):
// first those of its ticket row, then its own. The family, code, units and payment form stay as
// stored, for the joins and the checks that a value is whole.
struct FilaZ
{
    QString turno;
    QDate fechaHotel;
    int nTiquet = 0, comensales = 0;
    std::array<int, 5> fp {}; // Fp0 to Fp4
    std::array<ImporteZ, 5> imp {}; // Imp0 to Imp4
    int camarero = 0, albaran = 0;
    QVariant categoria, codigo, unidades;
    ImporteZ importe;
    double dto = 0;
    int noAplicaDto = 0;
    QVariant formadePago;
    std::array<ImporteZ, 5> impIva {}; // Imp0Iva to Imp4Iva, of the ticket row
    ImporteZ tips;
    // What a split kept on the line (BaseParte, ComidaParte, BebidaParte, OtrosParte), as stored.
    std::array<QVariant, 4> parte;
};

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
    std::vector<QString> fallos; // the amounts that read as none, by ImporteZ::fallo

    // The amount, or none with `error` set to its failure.
    platform::Importe importe(const ImporteZ &i, QString &error) const
    {
        if (i.fallo >= 0)
            error = fallos[size_t(i.fallo)];
        return i.valor;
    }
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
