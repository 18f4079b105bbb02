/*
 * Sums a ticket's units with one bound query and rewrites quotes and commas in copies of strings;
 * the functions share no state.
 */
#include "stats/AyudasEsta.h"

#include "common/Numeros.h"

#include <limits>

namespace kuz::stats {

platform::Result<int> ContadorLineasticket(platform::Db &db, int nTicket, const QDate &fecha)
{
    auto suma = db.scalar(
        QStringLiteral("SELECT SUM(Unidades) FROM TiraZ WHERE N_Tiquet = ? AND FechaHotel = ?"),
        { nTicket, fecha });
    if (!suma.ok())
        return platform::Result<int>::failureOf(suma);
    // SUM over no rows gives NULL, not 0.
    if (suma->isNull())
        return 0;
    const double unidades = common::RedondeaPar(suma->toDouble());
    // Tested while still a double, since casting a value outside int's range is undefined; 32767
    // passes and 32768 fails.
    if (unidades < std::numeric_limits<qint16>::min()
        || unidades > std::numeric_limits<qint16>::max())
        return platform::Result<int>::failure(
            QStringLiteral("El tique %1 tiene %2 unidades: no caben en el contador")
                .arg(nTicket)
                .arg(unidades));
    return int(unidades);
}

QString LimpiaCadenaComillas(const QString &cadena)
{
    QString s = cadena;
    return s.replace(u'\'', QStringLiteral("''"));
}

QString LimpiaCadenaComas(const QString &cadena)
{
    QString s = cadena;
    return s.replace(u',', u' ');
}

} // namespace kuz::stats
