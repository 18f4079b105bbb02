/*
 * Lists, saves and deletes a department's payment methods, a row being named by department and
 * code together. Saving turns the card into one value list that the insert and the update share,
 * so both write the same columns. Deleting locks the row, looks for uses in two line tables and
 * only then deletes, all in one transaction.
 */
#include "data/pagos/FichaFormaPago.h"

#include "data/catalogo/FallosSentencia.h"

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::Status;
using platform::Transaction;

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
    // The 24 names pair by position with the 24 entries of `valores`: a column added, dropped or
    // moved here needs the same change there. The update splits on the exact ", " between them.
    static const QString columnas = QStringLiteral(
        "Descripcion, Codigo_Front, Tipo, lImagen, CopiasImp, EsTicket, ImporteTicket, "
        "NoActuFront, DesvioRuta, cRutaInput, cRutaOutput, cRutaPara, EsTipoSociedad, RutaImagen, "
        "ImprimePieTicket, DesvioPMSSQL, CodHotelDesvioPMS, NoAbrirCajonManual, PideCodigoCheque, "
        "CODIGO_PMS_CLOUD, nom_pms_cloud, DesvioConceptoDpto, IdCodConcepto, Allinclusive");
    QString sql;
    QVariantList params;
    if (modo == ModoFicha::Alta) {
        // 28 columns for 26 bound values: EsCredito and Traspasado take the literal 0.
        sql = QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, EsCredito, "
                             "Traspasado, ")
            + columnas + QStringLiteral(") VALUES (?, ?, 0, 0")
            + QStringLiteral(", ?").repeated(valores.size()) + u')';
        params = QVariantList { f.departamento, f.codigo } + valores;
    } else {
        // Split and join turn "Descripcion, Codigo_Front" into "Descripcion = ?, Codigo_Front";
        // the last name gets its mark from the text after it. The key is bound last here, not
        // first as in the insert.
        sql = QStringLiteral("UPDATE Formas_Pago SET ")
            + columnas.split(QStringLiteral(", ")).join(QStringLiteral(" = ?, "))
            + QStringLiteral(" = ? WHERE IdDepartamento = ? AND IdCodFormaPago = ?");
        params = valores + QVariantList { f.departamento, f.codigo };
        return cambioPorClave(db, db.exec(sql, params), fallo);
    }
    if (!db.exec(sql, params).ok())
        return falloSentencia(db, fallo);
    return {};
}

Status EliminaFormaPago(Db &db, int departamento, int codigo, DbError *fallo)
{
    // Emptied first, so that after the in-use notice below it holds no database error.
    if (fallo)
        *fallo = {};
    Transaction t(db);
    if (!t.active())
        return falloSentencia(db, fallo);
    // The row locked first, so two terminals deleting it see one outcome.
    if (!bloqueaFicha(db, QStringLiteral("Formas_Pago"), QStringLiteral("IdCodFormaPago"),
            QStringLiteral("IdDepartamento = ? AND IdCodFormaPago = ?"), { departamento, codigo }))
        return falloSentencia(db, fallo);
    // The day's lines not yet moved by the Z and the open tables still need the method: the
    // closing would find their money under no method of the department. A slot counts when it
    // holds money: the free ones keep a code of 0.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Departamento = ? AND "
                                 "(FormadePago = ?");
    // Each turn fills only its own fragment: n = 2 adds "OR (Fp2 = ? AND ROUND(COALESCE(Imp2, 0),
    // 4) <> 0)". The %1 of the table name stays open for the loop below. A null amount counts as
    // no money.
    for (int n = 0; n < 5; ++n)
        sql += QStringLiteral(" OR (Fp%1 = ? AND ROUND(COALESCE(Imp%1, 0), 4) <> 0)").arg(n);
    sql += u')';
    for (const QString &tabla : { QStringLiteral("Tira"), QStringLiteral("TiraAbierta") }) {
        // Seven values: the department, then the code for FormadePago and for each of the five
        // slots.
        auto usada = db.scalar(
            sql.arg(tabla), { departamento, codigo, codigo, codigo, codigo, codigo, codigo });
        if (!usada.ok())
            return falloSentencia(db, fallo);
        if (usada->toInt() > 0)
            return Status::failure(
                QStringLiteral("No puede eliminar esta forma de pago, por que la usan tiquets "
                               "del día o mesas abiertas..."),
                QStringLiteral("Error de Integridad"));
    }
    if (!db.exec(QStringLiteral(
                     "DELETE FROM Formas_Pago WHERE IdDepartamento = ? AND IdCodFormaPago = ?"),
               { departamento, codigo })
             .ok())
        return falloSentencia(db, fallo);
    if (const Status s = t.commit(); !s.ok())
        return falloSentencia(db, fallo);
    return {};
}

} // namespace kuz::data
