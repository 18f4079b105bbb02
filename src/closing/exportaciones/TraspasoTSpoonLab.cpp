#include "closing/exportaciones/TraspasoTSpoonLab.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "common/Numeros.h"
#include "common/Sftp.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

const QString kTipo = QStringLiteral("TSpoonLab");
const QString kParteFichero = QStringLiteral("Fichero");
const QString kParteEnviado = QStringLiteral("Enviado");
const QString kParametroCarpeta = QStringLiteral("lRutaTraspasoTSpoonLab");

EnvioFichero &envio()
{
    static EnvioFichero e;
    return e;
}

template <typename R> R fallo(const QString &motivo)
{
    return R::failure(QStringLiteral("Traspaso a TSpoonLab: ") + motivo);
}

// The grouping splits a product as the CCS export does (origin and destination department,
// serving unit, combined component and its amount) and also by its line discount (signed as the
// line's amount, so that a sale and its cancellation net to nothing), cost and description; the
// history's form also by business date (`agrupaMas`, ", t.FechaHotel"). The lines are summed
// before the product is joined, once per group instead of once per line: its destination, cost
// and description follow from its key. The rows come in the order of the groups,
// after `orden`'s columns when it has them. `tabla` is one of the two line tables, never data.
QString consulta(const char *tabla, const char *condicion, const char *agrupaMas, const char *orden)
{
    static const QStringList grupos { QStringLiteral("t.Categoria"), QStringLiteral("t.Codigo"),
        QStringLiteral("t.Departamento"), QStringLiteral("t.Fecha"), QStringLiteral("t.DptoOrigen"),
        QStringLiteral("p.DptoDest"), QStringLiteral("t.FK_CODUNIDAD"),
        QStringLiteral("t.CatCombinado"), QStringLiteral("t.CodCombinado"),
        QStringLiteral("t.ImporteCombinado"), QStringLiteral("t.DtoLinea"),
        QStringLiteral("p.PrecioCoste"), QStringLiteral("p.Descripcion") };
    return QStringLiteral(
        "SELECT t.Categoria, t.Codigo, t.SumaDeUnidades, t.Total, t.Departamento, t.Fecha, "
        "t.DtoLinea, p.PrecioCoste, p.Descripcion FROM (SELECT t.Categoria, t.Codigo, "
        "t.Departamento, t.Fecha, t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, "
        "t.ImporteCombinado, %6 AS DtoLinea%3, SUM(t.Unidades) AS SumaDeUnidades, "
        "SUM(t.Unidades * t.Importe) AS Total FROM %1 t WHERE %2 GROUP BY t.Categoria, "
        "t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, "
        "t.CodCombinado, t.ImporteCombinado, %6%3) t INNER JOIN Productos p ON p.IdCategoria = "
        "t.Categoria AND p.IdProducto = t.Codigo%4 %5")
        .arg(QLatin1String(tabla), QLatin1String(condicion), QLatin1String(agrupaMas),
            *orden ? QLatin1String(orden) + u',' : QStringLiteral(" ORDER BY"),
            OrdenNuloPrimero(grupos
                + (*agrupaMas ? QStringList { QLatin1String(agrupaMas + 2) } : QStringList())),
            data::CuotaDescuentoLineaSql(QStringLiteral("t")));
}

// An amount in the general number form (decimal comma, no trailing zeros); "" for Null.
QString numero(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    auto importe = Importe::fromVariant(valor);
    return importe.ok() ? common::ImporteLlano(*importe) : valor.toString();
}

QString nombre(const QDate &fecha, const char *extension)
{
    return QStringLiteral("UL_") + fecha.toString(QStringLiteral("yyyyMMdd"))
        + QLatin1String(extension);
}

// Date, product key (category, then code), description, department, whole units: fixed width;
// then total, cost price and line discount as numbers.
void linea(FicheroExportacion &lineas, const QVariant &categoria, const QVariant &codigo,
    const QVariant &unidades, const QVariant &total, const QVariant &departamento,
    const QVariant &fecha, const QVariant &dtoLinea, const QVariant &coste,
    const QVariant &descripcion)
{
    lineas.lineaCampos({ CampoFijo(Db::toDate(fecha).toString(QStringLiteral("dd/MM/yyyy")), 10),
        CampoFijo(categoria.toString() + codigo.toString(), 20),
        CampoFijo(descripcion.toString(), 30), CampoFijo(departamento.toString(), 10),
        CampoFijo(QString::number(qint64(common::RedondeaPar(unidades.toDouble()))), 10),
        numero(total), numero(coste), numero(dtoLinea) });
}

// The lines into `fichero` of `valorCarpeta`; a Z's lines (`z`) reach the file once.
Result<QString> escribe(Db &db, const FicheroExportacion &lineas, const QString &valorCarpeta,
    const QString &fichero, const ZCerrada *z = nullptr)
{
    if (lineas.vacio())
        return QString();
    auto carpeta = CarpetaExportacion(valorCarpeta, kParametroCarpeta);
    if (!carpeta.ok())
        return fallo<Result<QString>>(carpeta.error());
    const QString ruta = *carpeta + fichero;
    if (Status s = z ? AnadeFicheroZ(db, *z, kTipo, lineas, ruta) : lineas.anade(ruta); !s.ok())
        return fallo<Result<QString>>(s.error());
    return ruta;
}

Result<QString> escribe(Db &db, const QString &sql, const QVariantList &valores,
    const QString &valorCarpeta, const QString &fichero)
{
    FicheroExportacion lineas;
    const Status leido = db.forEach(sql, valores, [&](const QSqlRecord &r) {
        linea(lineas, r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5),
            r.value(6), r.value(7), r.value(8));
        return true;
    });
    if (!leido.ok())
        return fallo<Result<QString>>(leido.error());
    return escribe(db, lineas, valorCarpeta, fichero);
}

} // namespace

Result<QString> GeneraTraspasoTSpoonLab(Db &db, const ZCerrada &z)
{
    auto carpeta = ParametroExportacion(kParametroCarpeta);
    if (!carpeta.ok())
        return fallo<Result<QString>>(carpeta.error());
    // The Z's groups as the other exports of the run share them: this file's grouping, in its
    // order.
    auto ventas = LeeVentasAgrupadasZ(db, z);
    if (!ventas.ok())
        return fallo<Result<QString>>(ventas.error());
    FicheroExportacion lineas;
    for (const VentaAgrupadaZ &v : (*ventas)->filas)
        linea(lineas, v.categoria, v.codigo, v.sumaUnidades, v.total, v.departamento, v.fecha,
            v.dtoLinea, v.precioCoste, v.descripcion);
    return escribe(db, lineas, *carpeta, nombre(z.fecha, ".csv"), &z);
}

Result<QString> GeneraTraspasoTSpoonLabFechas(
    Db &db, int departamento, const QDate &desde, const QDate &hasta, const QString &carpeta)
{
    const QString fichero = nombre(desde.isValid() ? desde : Clock::today(), ".CSV");
    if (departamento != 0)
        return escribe(db,
            consulta("TiraZ", "t.Departamento = ? AND t.FechaHotel >= ? AND t.FechaHotel <= ?",
                ", t.FechaHotel", ""),
            { departamento, desde, hasta }, carpeta, fichero);
    return escribe(db,
        consulta("TiraZ", "t.FechaHotel >= ? AND t.FechaHotel <= ?", ", t.FechaHotel",
            " ORDER BY t.Departamento"),
        { desde, hasta }, carpeta, fichero);
}

Status TraspasoTSpoonLabZ(Db &db, const ZCerrada &z)
{
    // Sent at an earlier run whose mark of the whole export was lost: nothing goes again.
    auto enviado = ExportacionZHecha(db, z, kTipo, kParteEnviado);
    if (!enviado.ok())
        return fallo<Status>(enviado.error());
    if (*enviado)
        return {};
    auto hecho = ExportacionZHecha(db, z, kTipo, kParteFichero);
    if (!hecho.ok())
        return fallo<Status>(hecho.error());
    QString ruta;
    if (!*hecho) {
        auto escrito = GeneraTraspasoTSpoonLab(db, z);
        if (!escrito.ok())
            return Status::failureOf(escrito);
        if (escrito->isEmpty())
            return {}; // nothing written, nothing to upload
        ruta = *escrito;
        if (Status s = MarcaExportacionZHecha(db, z, kTipo, kParteFichero); !s.ok())
            return fallo<Status>(s.error());
    } else {
        // Written at an earlier run, the upload failed: the same file again.
        auto carpeta = CarpetaParametroExportacion(kParametroCarpeta);
        if (!carpeta.ok())
            return fallo<Status>(carpeta.error());
        ruta = *carpeta + nombre(z.fecha, ".csv");
    }
    if (common::ConvierteNumero(terminal::Param.lEnvioSFTPTSpoonLab) == 0)
        return {};
    const Status subido = envio() ? envio()(ruta) : common::EnviaFicheroSFTP(ruta);
    if (!subido.ok())
        return Status::failure(
            QStringLiteral("No se ha podido enviar a TSpoonLab el fichero %1: %2")
                .arg(ruta, subido.error()));
    // On the disk before the mark of the whole export, which a retry makes good.
    if (Status s = MarcaExportacionZHecha(db, z, kTipo, kParteEnviado); !s.ok())
        return fallo<Status>(s.error());
    return {};
}

void PonEnvioTSpoonLab(EnvioFichero e)
{
    envio() = std::move(e);
}

} // namespace kuz::closing
