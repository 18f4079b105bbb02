/*
 * Narrows the values the close computes for its lines down to the payment columns and writes them
 * in one UPDATE of Tira. CalculaPagosTiquet works the payments out under the key's department,
 * ColumnasPagosTiquet pairs column names with values, and a filter decides which pairs reach the
 * SET list. The row count then tells whether the document had lines.
 */
#include "charging/anulacion/GrabaCobroTiquet.h"

#include "platform/db/Db.h"

#include <QSet>

namespace kuz::charging {

namespace {

// The columns written whatever the slots hold.
const QSet<QString> &columnasPagos()
{
    static const QSet<QString> c = [] {
        QSet<QString> s = { QStringLiteral("Dto"), QStringLiteral("Tips"),
            QStringLiteral("DtoClub"), QStringLiteral("FpTips") };
        // For i = 0 this adds Fp0, Imp0, Imp0Iva, Hab0 and Nom0. A computed column whose name is
        // neither here nor among the room exceptions below is silently left unwritten.
        for (int i = 0; i < kFilasCobro; ++i)
            s << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
              << QStringLiteral("Imp%1Iva").arg(i) << QStringLiteral("Hab%1").arg(i)
              << QStringLiteral("Nom%1").arg(i);
        return s;
    }();
    return c;
}

} // namespace

Status GrabaCobroTiquet(platform::Db &db, const data::ClaveDocumento &clave, const DesgloseCobro &d)
{
    Q_ASSERT(db.inTransaction());
    ContextoVenta ctx;
    ctx.departamento = clave.departamento;
    auto pagos = CalculaPagosTiquet(d, ctx);
    if (!pagos.ok())
        return Status::failureOf(pagos);
    const ColumnasCobro todas = ColumnasPagosTiquet(*pagos);
    // A room row's guest is only known when row 0 is one, and the room only when any row is:
    // otherwise the lines keep what the copy gave them.
    QStringList asignaciones;
    QVariantList valores;
    // Name and value are appended in the same pass, so the nth "?" binds the nth value.
    for (qsizetype i = 0; i < todas.columnas.size(); ++i) {
        const QString &c = todas.columnas.at(i);
        const bool escribe = columnasPagos().contains(c)
            || (pagos->habitacionFila0
                && (c == QLatin1String("Reserva") || c == QLatin1String("Nombre")))
            || (pagos->conHabitacion && c == QLatin1String("Habitacion"));
        if (!escribe)
            continue;
        asignaciones << c + QStringLiteral(" = ?");
        valores << todas.valores.at(i);
    }
    // The key's values go last because the WHERE placeholders follow those of SET.
    valores << clave.valores();
    auto r = db.exec(QStringLiteral("UPDATE Tira SET %1 WHERE %2")
                         .arg(asignaciones.join(QStringLiteral(", ")), clave.condicion()),
        valores);
    if (!r.ok())
        return Status::failureOf(r);
    if (*r == 0)
        return Status::failure(
            QStringLiteral("No se ha podido grabar el cobro del Tiquet: %1").arg(clave.numero()));
    return {};
}

} // namespace kuz::charging
