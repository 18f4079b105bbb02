#include "charging/cierre/LineasStaged.h"

#include "data/tira/LineaTira.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <functional>

namespace kuz::charging {

using platform::Db;
using platform::Importe;
using platform::Result;

namespace {

// Over the staged rows as %1, with the department and the table bound first (three times with
// `conNotas`, then the terminal); `filtro` between the join and the order. With `conNotas` the
// read also counts the notes of earlier attempts at the table (hotel::ApuntesEnVuelo) and the
// cash machines' notes other terminals left at it (CobrosCajonEnVuelo: the only ones the close's
// settling takes), which on PostgreSQL live in the same database, so that a close with none asks
// for none on the notes' connection.
QString lecturaLineas(const QString &filtro, bool conNotas)
{
    return QStringLiteral("SELECT t.ID, ") + charging::kColumnasLineaCobro
        + QStringLiteral(", t.Comensales, t.Camarero, t.fk_CodDescuento, t.SegmentoDto, "
                         "t.DtoComida, t.DtoBebida, t.TipoCargo, p.Agrupar, p.DptoDest, "
                         "t.N_Tiquet, t.Albaran, t.SerieTicket, "
                         "(SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado > 0 "
                         "AND Dpto = ? AND Mesa = ?), COALESCE(NULLIF(t.\"Desc\", ''), "
                         "p.Descripcion), t.BaseParte, t.ComidaParte, t.BebidaParte, "
                         "t.OtrosParte, t.ComidaNetoParte, t.BebidaNetoParte, t.OtrosNetoParte")
        + (conNotas ? QStringLiteral(", (SELECT COUNT(*) FROM ApuntesEnVuelo WHERE Dpto = ? AND "
                                     "Mesa = ?), (SELECT COUNT(*) FROM CobrosCajonEnVuelo WHERE "
                                     "Dpto = ? AND Mesa = ? AND Documento IS NULL AND IDKuz "
                                     "<> ?)")
                    : QString())
        + QStringLiteral(" FROM %1 t LEFT JOIN Productos p ON p.IdCategoria = t.Categoria "
                         "AND p.IdProducto = t.Codigo ")
        + filtro + QStringLiteral(" ORDER BY t.Secuencia, t.ID");
}

// One staged line from its row of lecturaLineas.
platform::Result<data::LineaStaged> lineaDe(
    const platform::RowView &r, const QString &mesa, bool conNotas)
{
    using R = platform::Result<data::LineaStaged>;
    data::LineaStaged l;
    l.id = r.value(0);
    auto cobro = charging::LineaCobroDe(r, 1, mesa);
    auto dtoComida = Importe::fromVariant(r.value(19), Importe());
    auto dtoBebida = Importe::fromVariant(r.value(20), Importe());
    if (!cobro.ok())
        return R::failureOf(cobro);
    if (!dtoComida.ok() || !dtoBebida.ok())
        return R::failure(QStringLiteral("Importe no válido en una línea de la mesa %1").arg(mesa));
    l.cobro = std::move(*cobro);
    if (!r.value(14).isNull()) {
        l.agrupado = r.value(22).toInt() != 0;
        l.dptoDestino = r.value(23).toInt();
    }
    l.comensales = r.value(15).toInt();
    l.comensalesCopiados = l.comensales;
    l.camarero = r.value(16).toInt();
    l.codDescuento = r.value(17).toInt(); // a missing value counts as none
    l.segmentoDto = r.value(18).toString();
    l.dtoComida = *dtoComida;
    l.dtoBebida = *dtoBebida;
    l.tipoCargo = r.value(21).toString().trimmed();
    l.nTiquet = r.value(24).toInt();
    l.albaran = r.value(25).toInt();
    l.serieTicket = r.value(26).toString();
    l.entregadosMesa = r.value(27).toInt();
    l.descripcion = r.value(28).toString();
    // A divided table's part: what the split gave it.
    if (!r.value(29).isNull()) {
        data::ParteCobro p;
        auto base = Importe::fromVariant(r.value(29), Importe());
        if (!base.ok())
            return R::failureOf(base);
        p.base = *base;
        for (int k = 0; k < 3; ++k) {
            auto parte = Importe::fromVariant(r.value(30 + k), Importe());
            if (!parte.ok())
                return R::failureOf(parte);
            p.partes[size_t(k)] = *parte;
        }
        if (!r.value(33).isNull()) {
            data::PartesDeApunte netas {};
            for (int k = 0; k < 3; ++k) {
                auto neta = Importe::fromVariant(r.value(33 + k), Importe());
                if (!neta.ok())
                    return R::failureOf(neta);
                netas[size_t(k)] = *neta;
            }
            p.netas = netas;
        }
        l.parte = p;
    }
    if (conNotas) {
        l.notasMesa = r.value(36).toInt();
        l.notasCajonMesa = r.value(37).toInt();
    }
    return l;
}

// Collects the lines of a read by position; the first line that does not read ends it.
struct Recogida
{
    const QString &mesa;
    bool conNotas;
    std::vector<data::LineaStaged> lineas;
    std::optional<QString> error;

    bool operator()(const platform::RowView &r)
    {
        auto l = lineaDe(r, mesa, conNotas);
        if (!l.ok()) {
            error = l.error();
            return false;
        }
        lineas.push_back(std::move(*l));
        return true;
    }

    // The lines read, or why the read or a line failed.
    platform::Result<std::vector<data::LineaStaged>> resultado(const platform::Status &st)
    {
        using R = platform::Result<std::vector<data::LineaStaged>>;
        if (!st.ok())
            return R::failureOf(st);
        if (error)
            return R::failure(*error);
        return std::move(lineas);
    }
};

} // namespace

platform::Result<std::vector<data::LineaStaged>> LeeLineasStaged(
    Db &db, int dpto, const QString &mesa)
{
    Recogida r { mesa, false, {}, {} };
    return r.resultado(
        db.visit(lecturaLineas(QStringLiteral("WHERE t.Departamento = ? AND t.Mesa = ?"), false)
                     .arg(QStringLiteral("TiraTemp")),
            { dpto, mesa, dpto, mesa }, std::ref(r)));
}

namespace {

// What the staging's read binds before the staging's own values.
QVariantList valoresLectura(const Recogida &r, int dpto, const QString &mesa)
{
    return r.conNotas ? QVariantList { dpto, mesa, dpto, mesa, dpto, mesa, terminal::cIDKuz }
                      : QVariantList { dpto, mesa };
}

} // namespace

platform::Result<std::vector<data::LineaStaged>> StageLineas(Db &db, int dpto, const QString &mesa)
{
    Recogida r { mesa, db.engine() == platform::Engine::PostgreSQL, {}, {} };
    return r.resultado(data::stageTableLeyendo(
        db, dpto, mesa, lecturaLineas({}, r.conNotas), valoresLectura(r, dpto, mesa), std::ref(r)));
}

platform::Result<std::vector<data::LineaStaged>> StageLineas(
    Db &db, int dpto, const QString &mesa, const QList<qint64> &ids)
{
    Recogida r { mesa, db.engine() == platform::Engine::PostgreSQL, {}, {} };
    return r.resultado(data::stageTableLeyendo(db, dpto, mesa, ids, lecturaLineas({}, r.conNotas),
        valoresLectura(r, dpto, mesa), std::ref(r)));
}

void SellaLineas(std::vector<data::LineaStaged> &lineas, const QStringList &columnas,
    const QVariantList &valores)
{
    const auto importe
        = [](const QVariant &v) { return Importe::fromVariant(v, Importe()).valueOr(Importe()); };
    for (qsizetype i = 0; i < columnas.size() && i < valores.size(); ++i) {
        const QString c = columnas[i].toLower();
        const QVariant &v = valores[i];
        for (data::LineaStaged &l : lineas) {
            if (c == QLatin1String("comensales"))
                l.comensales = v.toInt();
            else if (c == QLatin1String("camarero"))
                l.camarero = v.toInt();
            else if (c == QLatin1String("dto"))
                l.cobro.dto = importe(v);
            else if (c == QLatin1String("dtoclub"))
                l.cobro.dtoClub = importe(v);
        }
    }
}

LineasLeidas::LineasLeidas(const std::vector<data::LineaStaged> &lineas)
{
    m_lineas.reserve(lineas.size());
    for (const data::LineaStaged &l : lineas)
        m_lineas.push_back(l.cobro);
}

} // namespace kuz::charging
