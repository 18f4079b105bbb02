#include "closing/exportaciones/TraspasoCCS.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Fraccion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QStringList>

using kuz::platform::Db;
using kuz::platform::Fraccion;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

Result<QString> CarpetaTraspasoCCS()
{
    return CarpetaParametroExportacion(QStringLiteral("lGeneraTraspasoCCS"));
}

CasoComponente CasoComponenteLinea(bool traspasoActivo, const QVariant &unidad,
    const QVariant &importeCombinado, const QVariant &codCombinado, const QVariant &catCombinado)
{
    CasoComponente c;
    c.unidad = unidad.isNull() ? QString() : unidad.toString();
    const auto importe = Importe::fromVariant(importeCombinado);
    const bool conImporte = importe.ok() && !importe->isZero();
    const bool conComponente = !codCombinado.isNull() && !catCombinado.isNull()
        && codCombinado.toLongLong() > 0 && catCombinado.toLongLong() > 0;
    c.combinado = conImporte && conComponente;
    if (conImporte) {
        // A component amount without a component product is a regularisation of nothing.
        if (!conComponente && traspasoActivo) {
            c.escribe = false;
            return c;
        }
        c.unidadesComponente = true;
        if (conComponente) {
            // With the switch on only a unit stored as an empty text becomes "CB".
            const bool sinUnidad
                = traspasoActivo ? !unidad.isNull() && c.unidad.isEmpty() : c.unidad.isEmpty();
            if (sinUnidad)
                c.unidad = QStringLiteral("CB");
        }
        return c;
    }
    if (conComponente && (!traspasoActivo || c.unidad.isEmpty())) {
        c.unidad = QStringLiteral("CB");
        c.unidadesComponente = true;
    }
    return c;
}

Result<std::vector<ConsumoAgrupado>> ConsumosAgrupadosZ(Db &db, const ZCerrada &z, bool soloConsumo)
{
    using R = Result<std::vector<ConsumoAgrupado>>;
    // Every row of a group is of one product, so keeping the products out of the groups keeps
    // the same rows as keeping them out of the lines. The lines are summed before the products
    // are joined, once per group instead of once per line: both destinations follow from keys
    // of the group.
    static const QString sql = QStringLiteral(
        "SELECT t.Categoria, t.Codigo, t.Departamento, t.Unidades, t.Total, p.DptoDest, "
        "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, c.DptoDest, "
        "p.NoEnviaConsumo FROM (SELECT t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
        "t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, "
        "SUM(t.Unidades) AS Unidades, SUM(t.Unidades * t.Importe) AS Total FROM TiraZ t WHERE "
        "t.Z = ? AND t.Departamento = ? GROUP BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
        "t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado) t "
        "INNER JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo LEFT "
        "JOIN Productos c ON c.IdCategoria = t.CatCombinado AND c.IdProducto = t.CodCombinado "
        "ORDER BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, p.DptoDest, "
        "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, c.DptoDest");

    ConsumosZLeidos *consumosLeidos = ConsumosZLeidos::activa();
    auto filtra = [&](const std::vector<std::pair<ConsumoAgrupado, bool>> &leidas) {
        std::vector<ConsumoAgrupado> filas;
        filas.reserve(leidas.size());
        for (const auto &[c, envia] : leidas)
            if (envia || !soloConsumo)
                filas.push_back(c);
        return filas;
    };
    if (consumosLeidos)
        for (const ConsumosZLeidos::Leido &l : consumosLeidos->m_leidos)
            if (l.z.z == z.z && l.z.departamento == z.departamento)
                return filtra(l.filas);

    std::vector<std::pair<ConsumoAgrupado, bool>> leidas;
    QString error;
    auto st = db.visit(sql, { z.z, z.departamento }, [&](const RowView &f) {
        ConsumoAgrupado c;
        c.categoria = f.value(0).toInt();
        c.codigo = f.value(1).toInt();
        c.departamento = f.value(2).toInt();
        c.sumaUnidades = f.value(3);
        auto total = Importe::fromVariant(f.value(4), Importe());
        if (!total.ok()) {
            error = total.error();
            return false;
        }
        c.total = *total;
        c.dptoDest = f.value(5);
        c.unidad = f.value(6);
        c.catCombinado = f.value(7);
        c.codCombinado = f.value(8);
        c.importeCombinado = f.value(9);
        c.dptoDestCombinado = f.value(10);
        const QVariant fuera = f.value(11);
        leidas.emplace_back(std::move(c), !fuera.isNull() && fuera.toInt() == 0);
        return true;
    });
    if (!st.ok())
        return data::falloLimpio<R>(st);
    if (!error.isEmpty())
        return R::failure(error);
    auto filas = filtra(leidas);
    if (consumosLeidos)
        consumosLeidos->m_leidos.push_back({ z, std::move(leidas) });
    return filas;
}

Importe NetoIva(const Fraccion &importe, double f, bool redondeaSinIva)
{
    if (f > 1)
        return (importe / Fraccion::deReal(f)).redondea(2);
    return importe.redondea(redondeaSinIva ? 2 : Importe::kDecimales);
}

Status GeneraTraspasoCCS(Db &db, const ZCerrada &z)
{
    auto activo = data::ActivaTraspasoDpto(z.departamento);
    if (!activo.ok())
        return Status::failureOf(activo);
    auto f = data::DevuelveIva(z.departamento, false);
    if (!f.ok())
        return Status::failureOf(f);
    auto filas = ConsumosAgrupadosZ(db, z, false);
    if (!filas.ok())
        return Status::failureOf(filas);

    const QString fecha = z.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    FicheroExportacion fichero;
    for (const ConsumoAgrupado &c : *filas) {
        const CasoComponente caso = CasoComponenteLinea(
            *activo, c.unidad, c.importeCombinado, c.codCombinado, c.catCombinado);
        if (!caso.escribe)
            continue;
        const Importe e = NetoIva(Fraccion(c.total), *f, true);
        const Importe d = NetoIva(
            Fraccion(Importe::fromVariant(c.importeCombinado, Importe()).valueOr({})), *f, false);
        fichero.lineaCampos({
            fecha,
            QString::number(c.departamento),
            QString::number(c.codigo),
            QString::number(c.categoria),
            common::TextoDeValor(c.sumaUnidades),
            common::ImporteLlano(e - d),
            common::TextoDeValor(c.dptoDest),
            caso.unidad,
            common::TextoDeValor(c.codCombinado),
            common::TextoDeValor(c.catCombinado),
            caso.unidadesComponente ? common::TextoDeValor(c.sumaUnidades) : QStringLiteral("0"),
            c.importeCombinado.isNull() ? QString() : common::ImporteLlano(d),
            c.dptoDestCombinado.isNull() ? QStringLiteral("0")
                                         : QString::number(c.dptoDestCombinado.toLongLong()),
        });
    }
    if (fichero.vacio())
        return {};
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    return AnadeFicheroZ(db, z, QStringLiteral("CCS"), fichero,
        *carpeta + z.fecha.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

Status GeneraArticulosCCS(Db &db)
{
    FicheroExportacion fichero;
    QString error;
    auto st = db.visit(
        QStringLiteral("SELECT IdProducto, IdCategoria, Descripcion, Precio, Precio1, "
                       "Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, "
                       "Precio8, Unidad_Compra FROM Productos ORDER BY "
                       "IdCategoria, IdProducto"),
        {}, [&](const RowView &f) {
            QStringList campos { f.value(0).toString(), f.value(1).toString(),
                common::PrimeraLineaTexto(f.value(2).toString()) };
            for (int i = 3; i < 12; ++i) {
                if (f.isNull(i)) {
                    campos << QString();
                    continue;
                }
                auto precio = Importe::fromVariant(f.value(i));
                if (!precio.ok()) {
                    error = precio.error();
                    return false;
                }
                campos << common::ImporteLlano(*precio);
            }
            campos << (!f.isNull(12) && f.value(12).toInt() != 0 ? QStringLiteral("C") : QString());
            fichero.lineaCampos(campos);
            return true;
        });
    if (!st.ok())
        return data::falloLimpio<Status>(st);
    if (!error.isEmpty())
        return Status::failure(error);
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    return fichero.reemplaza(*carpeta + QStringLiteral("Articulos.txt"));
}

bool TraspasoCCSActivo()
{
    return terminal::Param.lTraspasoCCS != u"0";
}

Status ExportaConArticulosCCS(
    Db &db, const ZCerrada &z, Status (*fichero)(Db &, const ZCerrada &), const QString &nombre)
{
    Status st = GeneraArticulosCCS(db);
    if (st.ok())
        st = fichero(db, z);
    if (!st.ok())
        return Status::failure(
            QStringLiteral("No se ha podido hacer el traspaso %1: %2").arg(nombre, st.error()));
    return {};
}

Status ExportaCCS(Db &db, const ZCerrada &z)
{
    return ExportaConArticulosCCS(db, z, GeneraTraspasoCCS, QStringLiteral("CCS"));
}

} // namespace kuz::closing
