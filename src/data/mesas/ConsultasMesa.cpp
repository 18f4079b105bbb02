/*
 * Answers lookups about a table: its state, the reservation number in a guest text, and how many
 * dishes a course has. The queries hand their database errors to falloLimpio, while ExtraeReserva
 * works on the text alone.
 */
#include "data/mesas/ConsultasMesa.h"

#include "data/tira/Operaciones.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Db;
using platform::Result;

Result<QString> EstadoMesa(Db &db, const QString &mesa, int departamento)
{
    auto r = db.first(QStringLiteral("SELECT Edo FROM cDepartamentos "
                                     "WHERE IdDepartamento = ? AND Mesa = ? LIMIT 1"),
        { departamento, mesa });
    if (!r.ok())
        return falloLimpio<Result<QString>>(r);
    // No row and a row with a Null state are different answers, so they are tested apart.
    if (!r.value())
        return QStringLiteral("Inexistente");
    const QVariant edo = r.value()->value(0);
    if (edo.isNull())
        return QStringLiteral("Abierta");
    return edo.toString();
}

Result<int> ExtraeReserva(QString &texto)
{
    texto = texto.trimmed();
    if (!texto.contains(u'~') && !texto.contains(u'('))
        return 0;
    // The number sits between the last marker and the closing character, which is never taken.
    qsizetype inicio = texto.size() - 1;
    // In "Pérez (512)" inicio starts at 10, the closing character, and stops at 7, just after the
    // marker; the three characters from there are "512".
    while (inicio > 0 && texto.at(inicio - 1) != u'(' && texto.at(inicio - 1) != u'~')
        --inicio;
    const QString cifras = texto.mid(inicio, texto.size() - 1 - inicio).trimmed();
    bool ok = false;
    const int numero = cifras.toInt(&ok);
    // "Pérez ()" ends here too: the marker is present but no digits follow, which is a failure and
    // not 0.
    if (!ok)
        return Result<int>::failure(
            QStringLiteral("El número de reserva de «%1» no es un número entero").arg(texto));
    return numero;
}

Result<int> CuentaPlatosMenu(Db &db, int departamento, const QString &mesa, int orden, int idMenu)
{
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta "
                                      "WHERE Departamento = ? AND Mesa = ? AND Orden = ? "
                                      "AND ID_Origen = ? AND EsMensaje = 0"),
        { departamento, mesa, orden, idMenu });
    if (!r.ok())
        return falloLimpio<Result<int>>(r);
    return r.value().toInt();
}

} // namespace kuz::data
