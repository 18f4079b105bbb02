#include "printing/ticket/DocumentoCerrado.h"

#include "data/cobro/DescuentoTicket.h"

#include <QSqlRecord>

#include <numeric>

namespace kuz::printing::ticket {

using platform::Db;
using platform::Result;

SeleccionDocumento seleccionDocumento(
    int numDocumento, int numTicket, int numAlbaran, int numInvitacion)
{
    if (numTicket != 0)
        return { SeleccionDocumento::Tiquet, numDocumento };
    if (numAlbaran != 0)
        return { SeleccionDocumento::Albaran, numAlbaran };
    if (numInvitacion != 0)
        return { SeleccionDocumento::Invitacion, numInvitacion };
    return {};
}

Result<DocumentoCerrado> LeeDocumentoCerrado(
    Db &db, int departamento, const SeleccionDocumento &seleccion, const Agrupacion &agrupacion)
{
    DocumentoCerrado d;
    if (seleccion.clave == SeleccionDocumento::Ninguna)
        return d;
    // The column is one of three literals, never data.
    const QString columna = seleccion.clave == SeleccionDocumento::Tiquet
        ? QStringLiteral("N_Tiquet")
        : seleccion.clave == SeleccionDocumento::Albaran ? QStringLiteral("Albaran")
                                                         : QStringLiteral("TicketInvitacion");
    auto filas = db.query(
        QStringLiteral("SELECT * FROM Tira WHERE Departamento = ? AND %1 = ? ORDER BY Secuencia")
            .arg(columna),
        { departamento, seleccion.numero });
    if (!filas.ok())
        return Result<DocumentoCerrado>::failureOf(filas);
    d.filas = std::move(*filas);
    if (d.filas.isEmpty())
        return d;

    const QString primero = agrupacion.porOrden
        ? QStringLiteral("MIN(Orden) AS Orden")
        : QStringLiteral("MIN(Secuencia) AS PrimeroDeSecuencia");
    auto lineas = db.query(
        QStringLiteral("SELECT Departamento, %1, Mesa, \"Desc\", Categoria, Codigo, "
                       "SUM(Unidades) AS SumaDeUnidades, Importe, Atributo, TipoCargo%4 "
                       "FROM Tira WHERE Departamento = ? AND %2 = ? "
                       "GROUP BY Departamento, Mesa, \"Desc\", Categoria, Codigo, Importe, "
                       "N_Tiquet, Albaran, TicketInvitacion, Atributo, TipoCargo%4%3 ORDER BY 2")
            .arg(primero, columna,
                agrupacion.porPromocion ? QStringLiteral(", ImporteAbononadoPromocion") : QString(),
                agrupacion.porDescuentoLinea ? QStringLiteral(", DtoLinea, NoAplicaDto")
                                             : QString()),
        { departamento, seleccion.numero });
    if (!lineas.ok())
        return Result<DocumentoCerrado>::failureOf(lineas);
    d.lineas = std::move(*lineas);

    const QSqlRecord &r = d.filas.at(0);
    for (const char *c : { "N_Tiquet", "Albaran", "TicketInvitacion" })
        if (const int n = r.value(QString::fromLatin1(c)).toInt(); n != 0) {
            d.numero = n;
            break;
        }
    return d;
}

Result<DescuentoDocumento> RepartoDescuentoDocumento(
    const platform::Rows &filas, double pct, const QString &unidades)
{
    using platform::Importe;
    std::vector<Importe> importes;
    std::vector<bool> aplica;
    for (const QSqlRecord &r : filas) {
        auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!precio.ok())
            return Result<DescuentoDocumento>::failureOf(precio);
        importes.push_back(precio->multiplica(r.value(unidades).toDouble(), 2));
        aplica.push_back(r.value(QStringLiteral("NoAplicaDto")).toInt() == 0);
    }
    auto porcentaje = Importe::fromDouble(pct);
    if (!porcentaje.ok())
        return Result<DescuentoDocumento>::failureOf(porcentaje);
    DescuentoDocumento d;
    d.lineas = data::LineasConDescuento(importes, aplica, *porcentaje);
    d.bruto = std::accumulate(importes.begin(), importes.end(), Importe());
    d.total = std::accumulate(d.lineas.begin(), d.lineas.end(), Importe());
    d.descuento = d.bruto - d.total;
    return d;
}

} // namespace kuz::printing::ticket
