#include "hotel/FicheroCargos.h"

namespace kuz::hotel {

using platform::Db;

ResultadoApunte CargaFicheroCargos(Db &db, const CargoFront &cargo)
{
    return EncolaApunte(db, cargo);
}

ResultadoApunte CargaFrontMesaFichero(Db &db, const CargoLineaFront &linea)
{
    return EncolaApunte(db, CargoDeLinea(linea, linea.nombre));
}

Result<bool> CompruebaFicheroCargos(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    bool dptoOk = false;
    bool documentoOk = false;
    const int d = dpto.trimmed().toInt(&dptoOk);
    const int n = documento.trimmed().toInt(&documentoOk);
    if (!dptoOk || !documentoOk)
        return false;
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                      "WHERE Hab = ? AND Dpto = ? AND Ticket = ? "
                                      "AND ProcesarSQL = 1"),
        { habitacion, d, n });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

} // namespace kuz::hotel
