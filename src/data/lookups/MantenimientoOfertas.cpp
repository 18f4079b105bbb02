/*
 * Lists, adds, changes and deletes rows of TiposOfertas and converts the percentage box to and
 * from its text. Adding and changing bind the same fields through valores(), so both statements
 * name the columns in its order. The add and the delete each open their own transaction, while the
 * change is one statement run straight on the connection. Failed writes go through falloEscritura.
 */
#include "data/lookups/MantenimientoOfertas.h"

#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/FalloEscritura.h"

#include <cmath>

namespace kuz::data {

using platform::Db;
using platform::Result;
using platform::Status;
using platform::Transaction;

namespace {

QVariantList valores(const FichaOferta &f)
{
    // The order is that of the placeholders in the INSERT and the UPDATE; a field added here needs
    // its column at the same place in both. The flags are bound as 1 or 0.
    return { f.descripcion, f.texto, f.esDescuento ? 1 : 0, f.esSuplemento ? 1 : 0, f.porcentaje };
}

Result<int> intentaAlta(Db &db, const FichaOferta &ficha, bool &repetido)
{
    repetido = false;
    Transaction t(db);
    if (!t.active())
        return falloEscritura<Result<int>>(db, Status::failure(t.error(), db.lastError().code));
    // The code is computed inside the INSERT: with a highest code of 7 the new row gets 8, and on
    // an empty table COALESCE turns the Null maximum into 0, so the first code is 1.
    auto id = db.insertReturning(
        QStringLiteral("INSERT INTO TiposOfertas (IDOFERTA, DESCRIPCION, TEXTO_OFERTA, "
                       "EsDescuento, EsSuplemento, Oferta_Porcentaje) "
                       "SELECT COALESCE(MAX(IDOFERTA), 0) + 1, ?, ?, ?, ?, ? FROM TiposOfertas "
                       "RETURNING IDOFERTA"),
        valores(ficha));
    if (!id.ok()) {
        repetido = db.lastError().isUniqueViolation();
        return falloEscritura<Result<int>>(db, id);
    }
    if (const Status st = t.commit(); !st.ok()) {
        repetido = db.lastError().isUniqueViolation();
        return falloEscritura<Result<int>>(db, st);
    }
    return id->toInt();
}

} // namespace

QString SqlListaOfertas()
{
    return QStringLiteral("SELECT IDOFERTA AS IdOferta, DESCRIPCION AS Descripcion, TEXTO_OFERTA, "
                          "EsDescuento, EsSuplemento, Oferta_Porcentaje FROM TiposOfertas "
                          "ORDER BY IDOFERTA");
}

std::optional<double> LeePorcentajeOferta(const QString &texto)
{
    QString t = texto.trimmed();
    // At most one separator is accepted: "12,5" gives 12.5, while "1.234,5" has two and gives
    // nothing, so no thousands mark is ever taken for a decimal one.
    if (t.count(u',') + t.count(u'.') > 1)
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString TextoPorcentajeOferta(double porcentaje)
{
    return QString::number(porcentaje, 'g', 15).replace(u'.', u',');
}

Result<int> AltaOferta(Db &db, const FichaOferta &ficha)
{
    bool repetido = false;
    auto id = intentaAlta(db, ficha, repetido);
    // Only a taken code is worth repeating, since the second call computes the maximum anew; any
    // other failure, or a second clash, goes back to the caller.
    if (!id.ok() && repetido)
        id = intentaAlta(db, ficha, repetido);
    return id;
}

Status ModificaOferta(Db &db, int idOferta, const FichaOferta &ficha)
{
    QVariantList v = valores(ficha);
    v << idOferta;
    auto r = db.exec(QStringLiteral("UPDATE TiposOfertas SET DESCRIPCION = ?, TEXTO_OFERTA = ?, "
                                    "EsDescuento = ?, EsSuplemento = ?, Oferta_Porcentaje = ? "
                                    "WHERE IDOFERTA = ?"),
        v);
    if (!r.ok())
        return falloEscritura<Status>(db, r);
    if (*r == 0)
        return registroEliminado();
    return {};
}

Status EliminaOferta(Db &db, int idOferta)
{
    Transaction t(db);
    if (!t.active())
        return falloEscritura<Status>(db, Status::failure(t.error(), db.lastError().code));
    for (const QString &sql : { QStringLiteral("DELETE FROM TiposOfertas WHERE IDOFERTA = ?"),
             QStringLiteral("DELETE FROM DetalleOfertas WHERE Pk_Oferta = ?") }) {
        auto r = db.exec(sql, { idOferta });
        if (!r.ok())
            return falloEscritura<Status>(db, r);
    }
    if (const Status st = t.commit(); !st.ok())
        return falloEscritura<Status>(db, st);
    return {};
}

} // namespace kuz::data
