#include "data/pagos/FichaFormaPago.h"

#include "data/catalogo/FallosSentencia.h"

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::Status;

namespace {

int bandera(bool b)
{
    return b ? 1 : 0;
}

} // namespace

QString ConsultaFormasPago()
{
    return QStringLiteral(
        "SELECT * FROM Formas_Pago WHERE IdDepartamento = ? ORDER BY IdCodFormaPago");
}

Status GuardaFormaPago(Db &db, const FichaFormaPago &f, ModoFicha modo, DbError *fallo)
{
    // The columns both statements write, in the order they are bound.
    const QVariantList valores = { f.descripcion, f.codigoFront, f.tipo, bandera(f.imagen),
        f.copias, bandera(f.esTicket), f.importeTicket.toVariant(), bandera(f.noActuFront),
        bandera(f.desvioRuta), f.rutaInput, f.rutaOutput, f.rutaPara, bandera(f.tipoSociedad),
        f.rutaImagen, bandera(f.piePagina), bandera(f.desvioPMSSQL), f.codigoHotel,
        bandera(f.noAbrirCajon), bandera(f.pideCheque), f.codigoCloud, f.nombreCloud,
        bandera(f.desvioConcepto), f.idConcepto, bandera(f.allInclusive) };
    static const QString columnas = QStringLiteral(
        "Descripcion, Codigo_Front, Tipo, lImagen, CopiasImp, EsTicket, ImporteTicket, "
        "NoActuFront, DesvioRuta, cRutaInput, cRutaOutput, cRutaPara, EsTipoSociedad, RutaImagen, "
        "ImprimePieTicket, DesvioPMSSQL, CodHotelDesvioPMS, NoAbrirCajonManual, PideCodigoCheque, "
        "CODIGO_PMS_CLOUD, nom_pms_cloud, DesvioConceptoDpto, IdCodConcepto, Allinclusive");
    QString sql;
    QVariantList params;
    if (modo == ModoFicha::Alta) {
        sql = QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, EsCredito, "
                             "Traspasado, ")
            + columnas + QStringLiteral(") VALUES (?, ?, 0, 0")
            + QStringLiteral(", ?").repeated(valores.size()) + u')';
        params = QVariantList { f.departamento, f.codigo } + valores;
    } else {
        sql = QStringLiteral("UPDATE Formas_Pago SET ")
            + columnas.split(QStringLiteral(", ")).join(QStringLiteral(" = ?, "))
            + QStringLiteral(" = ? WHERE IdDepartamento = ? AND IdCodFormaPago = ?");
        params = valores + QVariantList { f.departamento, f.codigo };
    }
    if (!db.exec(sql, params).ok())
        return falloSentencia(db, fallo);
    return {};
}

Status EliminaFormaPago(Db &db, int departamento, int codigo, DbError *fallo)
{
    if (!db.exec(QStringLiteral(
                     "DELETE FROM Formas_Pago WHERE IdDepartamento = ? AND IdCodFormaPago = ?"),
               { departamento, codigo })
             .ok())
        return falloSentencia(db, fallo);
    return {};
}

} // namespace kuz::data
