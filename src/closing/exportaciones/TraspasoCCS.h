#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Fraccion.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The consumption a Z hands to CCS: a file of the business date with the Z's lines summed per
// product and combined-drink component, and the whole catalogue with its nine prices. Both go
// into the exchange folder of the terminal's lGeneraTraspasoCCS.
namespace kuz::closing {

// The exchange folder of lGeneraTraspasoCCS, read now (CCS and Datisa share it).
platform::Result<QString> CarpetaTraspasoCCS();

// How a line with a combined-drink component is written, by the department's transfer switch:
// whether it is written at all, its unit and whether the component units field carries the
// line's units (else 0). `combinado`: it has both a component amount and a component product.
struct CasoComponente
{
    bool escribe = true;
    QString unidad;
    bool unidadesComponente = false;
    bool combinado = false;
};
CasoComponente CasoComponenteLinea(bool traspasoActivo, const QVariant &unidad,
    const QVariant &importeCombinado, const QVariant &codCombinado, const QVariant &catCombinado);

// The Z's lines of products in the catalogue, summed per product, ticket date, origin and
// destination department, serving unit, combined component and line discount, with the
// product's cost and description and the component's destination: TSpoonLab's groups, in its
// order (Null first). Navision's and CCS's groups are the same without the line discount.
struct VentaAgrupadaZ
{
    QVariant categoria, codigo, departamento, fecha, dptoOrigen, dptoDest, unidad, catCombinado,
        codCombinado, importeCombinado, dtoLinea, precioCoste, descripcion, sumaUnidades, total,
        dptoDestCombinado, noEnviaConsumo;
};
struct VentasAgrupadasZ
{
    std::vector<VentaAgrupadaZ> filas;
    // No product was sold at two line discounts: every group without the discount is one row,
    // summed by the database as its own grouping sums it.
    bool unaPorGrupo = true;
};
platform::Result<std::shared_ptr<const VentasAgrupadasZ>> LeeVentasAgrupadasZ(
    platform::Db &db, const ZCerrada &z);

// The same groups without the line discount, in CCS's order; `soloConsumo`: without the
// products marked NoEnviaConsumo.
struct ConsumoAgrupado
{
    int categoria = 0;
    int codigo = 0;
    int departamento = 0;
    QVariant sumaUnidades;
    platform::Importe total; // the summed units times prices
    QVariant dptoDest; // of the product
    QVariant unidad; // FK_CODUNIDAD
    QVariant catCombinado;
    QVariant codCombinado;
    QVariant importeCombinado;
    QVariant dptoDestCombinado; // of the component product, Null when there is none
};
platform::Result<std::vector<ConsumoAgrupado>> ConsumosAgrupadosZ(
    platform::Db &db, const ZCerrada &z, bool soloConsumo);
// While one lives, the Z's grouped lines are read once for every export of the run that asks
// for them (TSpoonLab, Navision, CCS, Datisa): a closed Z's lines do not change. A scope opened
// inside another adds nothing.
class ConsumosZLeidos : public LecturaDeCorrida<ConsumosZLeidos>
{
public:
    ~ConsumosZLeidos();
    // With a scope alive, opens a connection of its own to `db`'s database now, on a thread of
    // its own, for a Z not yet committed: the first adelanta() of that database reads there.
    static void abreAparte(platform::Db &db);
    // With a scope alive, starts reading the grouped lines of `z`, committed, on a connection of
    // its own to `db`'s database (the one abreAparte() opened, or a new one), while `db` goes on
    // with the exports before them: the scope's first read of `z` takes them, or reads them on
    // its own connection where that read failed. Inside a transaction of `db` the lines may not
    // be committed yet, and nothing starts.
    static void adelanta(platform::Db &db, const ZCerrada &z);

private:
    using Lectura = platform::Result<std::shared_ptr<const VentasAgrupadasZ>>;
    // The connection opened apart, waiting for its Z (none: the scope ends without one).
    struct Aparte
    {
        platform::ConnectionSettings de; // the database it was opened on
        std::promise<std::optional<ZCerrada>> z;
        std::future<Lectura> leidas;
    };
    // A connection opened apart on `db`'s database, waiting for its Z; none inside a transaction.
    static std::unique_ptr<Aparte> abre(platform::Db &db);
    friend platform::Result<std::vector<ConsumoAgrupado>> ConsumosAgrupadosZ(
        platform::Db &, const ZCerrada &, bool);
    friend platform::Result<std::shared_ptr<const VentasAgrupadasZ>> LeeVentasAgrupadasZ(
        platform::Db &, const ZCerrada &);
    struct Leido
    {
        ZCerrada z;
        std::shared_ptr<const VentasAgrupadasZ> ventas;
        std::vector<std::pair<ConsumoAgrupado, bool>> filas; // with whether it is sent
        bool consumos = false; // `filas` read
        // Until taken: the read started by adelanta(). Its end is waited for with the scope's.
        std::future<Lectura> adelantada;
    };
    Leido &de(const ZCerrada &z);
    std::vector<Leido> m_leidos;
    std::unique_ptr<Aparte> m_aparte;
};

// An amount net of the department's VAT factor `f` (prices include VAT when it is above 1),
// rounded to the cent; as it is when `f` is not above 1 and `redondeaSinIva` is false.
platform::Importe NetoIva(const platform::Fraccion &importe, double f, bool redondeaSinIva);

// Appends the Z's consumption lines to ddmmyyyy.txt of its business date; nothing is written
// when it has none.
platform::Status GeneraTraspasoCCS(platform::Db &db, const ZCerrada &z);
// The article file first (safe to rewrite, so a failure leaves no appended lines a retry would
// repeat), then `fichero` of the Z; a failure names the export `nombre`.
platform::Status ExportaConArticulosCCS(platform::Db &db, const ZCerrada &z,
    platform::Status (*fichero)(platform::Db &, const ZCerrada &), const QString &nombre);
// Rewrites Articulos.txt with the whole catalogue.
platform::Status GeneraArticulosCCS(platform::Db &db);

// The export of a Z when lTraspasoCCS is not "0": the article file, then the consumption
// lines, so that a failure leaves no line out and a retry appends them once.
bool TraspasoCCSActivo();
platform::Status ExportaCCS(platform::Db &db, const ZCerrada &z);

} // namespace kuz::closing
