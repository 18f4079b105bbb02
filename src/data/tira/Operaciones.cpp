#include "data/tira/Operaciones.h"

#include "platform/core/Clock.h"

namespace kuz::data {

using platform::Clock;
using platform::Db;
using platform::Status;

QString limpiaDescripcionError(const QString &descripcion)
{
    QString limpia = descripcion;
    limpia.remove(u'\'');
    return limpia.trimmed();
}

Status registraErrorOperacion(
    Db &db, const QString &codigo, const QString &descripcion, int ticket, int albaran)
{
    const QDateTime ahora = Clock::now();
    auto r = db.exec(QStringLiteral("INSERT INTO OperacionesErrores (CodigoError, Descripcion, "
                                    "Ticket, Albaran, Fecha, Hora) VALUES (?, ?, ?, ?, ?, ?)"),
        { codigo.left(20), limpiaDescripcionError(descripcion).left(150), ticket, albaran,
            ahora.date(), ahora.time() });
    if (!r.ok())
        return Status::failureOf(r);
    return {};
}

// ---- Operation log area ----

Status RegistraOperacion(Db &, int, int, const QString &, const QString &, int, int, double, int,
    const QString &)
{
    return Status::failure(QStringLiteral("Sin construir"));
}

Status RegistraLineasMesa(Db &, int, const QString &, int, const QString &)
{
    return Status::failure(QStringLiteral("Sin construir"));
}

} // namespace kuz::data
