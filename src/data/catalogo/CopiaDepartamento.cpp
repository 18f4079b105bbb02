/*
 * Copies the payment methods or the waiters of one department to another with a single INSERT ..
 * SELECT, so no row passes through the program. The public functions only supply the SQL; a shared
 * helper runs it in its own transaction and turns a failure into a notice. Any statement given to
 * that helper needs exactly two placeholders, the target department first and the source second.
 */
#include "data/catalogo/CopiaDepartamento.h"

#include "data/catalogo/FallosSentencia.h"

#include <QStringList>

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Status;
using platform::Transaction;

namespace {

// Every column of Formas_Pago but the department, which the copy sets.
const QStringList kColumnasFormaPago = { QStringLiteral("IdCodFormaPago"),
    QStringLiteral("Descripcion"), QStringLiteral("Tipo"), QStringLiteral("Codigo_Front"),
    QStringLiteral("CODIGO_PMS_CLOUD"), QStringLiteral("IDFOLIO_PMS_CLOUD"),
    QStringLiteral("EsTicket"), QStringLiteral("ImporteTicket"), QStringLiteral("EsCredito"),
    QStringLiteral("CopiasImp"), QStringLiteral("NoActuFront"), QStringLiteral("ImprimePieTicket"),
    QStringLiteral("EsTipoSociedad"), QStringLiteral("NoAbrirCajonManual"),
    QStringLiteral("PideCodigoCheque"), QStringLiteral("PideClienteCobro"),
    QStringLiteral("DesvioPMSSQL"), QStringLiteral("DesvioServerPMS"), QStringLiteral("DesvioRuta"),
    QStringLiteral("CodHotelDesvioPMS"), QStringLiteral("cRutaInput"),
    QStringLiteral("cRutaOutput"), QStringLiteral("cRutaPara"), QStringLiteral("lImagen"),
    QStringLiteral("RutaImagen"), QStringLiteral("Traspasado"), QStringLiteral("Allinclusive"),
    QStringLiteral("DesvioConceptoDpto"), QStringLiteral("IdCodConcepto"),
    QStringLiteral("nom_pms_cloud") };

// One INSERT .. SELECT in a transaction of its own.
Status copiaEnTransaccion(Db &db, const QString &sql, int origen, int destino)
{
    // Without this exit the payment-method copy would collide with the very codes it is reading.
    if (origen == destino)
        return {};
    Transaction t(db);
    if (!t.active())
        return falloBd(db, t.error());
    // Copying 3 to 7 binds { 7, 3 }: 7 in the SELECT list, 3 in the WHERE. The row count is
    // ignored, so a source without rows still succeeds.
    if (auto r = db.exec(sql, { destino, origen }); !r.ok())
        return falloBd(db, r.error());
    if (Status s = t.commit(); !s.ok())
        return falloBd(db, s.error());
    return {};
}

} // namespace

Status CopiaFormasPago(Db &db, int origen, int destino)
{
    static const QString sql = [] {
        // One joined list names both the target and the selected columns, so each value lands in
        // its own column whatever the list's order.
        const QString columnas = kColumnasFormaPago.join(QStringLiteral(", "));
        return QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, ") + columnas
            + QStringLiteral(") SELECT ?, ") + columnas
            + QStringLiteral(" FROM Formas_Pago WHERE IdDepartamento = ?");
    }();
    return copiaEnTransaccion(db, sql, origen, destino);
}

Status CopiaCamareros(Db &db, int origen, int destino)
{
    return copiaEnTransaccion(db,
        QStringLiteral("INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) SELECT "
                       "IdCodPersonal, ? FROM Personal_Departamentos WHERE IdDepartamento = ? ON "
                       "CONFLICT DO NOTHING"),
        origen, destino);
}

} // namespace kuz::data
