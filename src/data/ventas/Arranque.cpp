/*
 * Reads start-up settings from the terminal's connection and works out the shift of a given time.
 * Each reader has three outcomes: a failure with a Spanish message naming what could not be read,
 * a success holding nothing when there is no row, and a success holding the values. TurnoDeHora
 * touches no database: it works on the windows that LeeVentanasCambioTurno returned.
 */
#include "data/ventas/Arranque.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Db;
using platform::Result;

namespace {

std::optional<QString> textoSiHay(const QVariant &v, bool recorta = false)
{
    // Null is kept apart from a text of blanks, which trimmed comes back as a present, empty
    // string.
    if (v.isNull())
        return std::nullopt;
    return recorta ? v.toString().trimmed() : v.toString();
}

bool interruptor(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

QTime hora(const QVariant &v)
{
    return v.isNull() ? QTime() : Db::toTime(v);
}

template <typename T> Result<std::optional<T>> falla(const char *que, const QString &error)
{
    return Result<std::optional<T>>::failure(
        QStringLiteral("No se ha podido leer %1: %2").arg(QString::fromUtf8(que), error));
}

} // namespace

Result<std::optional<AjustesTicketBai>> LeeAjustesTicketBai()
{
    auto r = terminal::ConexionBD().first(QStringLiteral(
        "SELECT SERVIDOR, PUERTO, HACIENDA, RAZON, NIF, NOMBRE_SOFTWARE, VERSION_SOFTWARE, "
        "LICENCIA_TBAI, NUMERO_SERIE, GRABA_XML, NIF_SOFTWARE, INDEX_CERTIFICADO, MODO_TEST, "
        "ENVIA_SERIE_FACTURA, ENVIA_HACIENDA, URL_QR, URL_QR_TEST FROM TicketBai LIMIT 1"));
    if (!r.ok())
        return falla<AjustesTicketBai>("la configuración de TicketBAI", r.error());
    // An empty table is a success without a value, so the caller can tell it from a failed query.
    if (!r->has_value())
        return std::optional<AjustesTicketBai>();
    // Fields are read by position from here on: a column added to or moved in the SELECT shifts
    // the indices below.
    const QSqlRecord &f = **r;
    AjustesTicketBai a;
    a.servidor = textoSiHay(f.value(0), true);
    a.puerto = textoSiHay(f.value(1), true);
    if (!f.value(2).isNull()) {
        bool ok = false;
        const int n = f.value(2).toInt(&ok);
        // A value that is not a number leaves hacienda unset, rather than storing the 0 that toInt
        // returns on failure.
        if (ok)
            a.hacienda = n;
    }
    a.razon = textoSiHay(f.value(3));
    a.nif = textoSiHay(f.value(4));
    a.nombreSoftware = textoSiHay(f.value(5));
    a.versionSoftware = textoSiHay(f.value(6));
    a.licencia = textoSiHay(f.value(7));
    a.numeroSerie = textoSiHay(f.value(8));
    a.grabaXml = interruptor(f.value(9));
    a.nifSoftware = textoSiHay(f.value(10));
    a.indiceCertificado = textoSiHay(f.value(11));
    a.modoTest = interruptor(f.value(12));
    a.enviaSerieFactura = interruptor(f.value(13));
    a.enviaHacienda = interruptor(f.value(14));
    a.urlQr = textoSiHay(f.value(15), true);
    a.urlQrTest = textoSiHay(f.value(16), true);
    return std::optional<AjustesTicketBai>(std::move(a));
}

Result<std::optional<VentanasCambioTurno>> LeeVentanasCambioTurno()
{
    // By position: the column names carry an "ñ".
    auto r = terminal::ConexionBD().first(QStringLiteral(
        "SELECT DesdeTurnoMañana, HastaTurnoMañana, DesdeTurnoTarde, HastaTurnoTarde, "
        "DesdeTurnoNoche, HastaTurnoNoche, CambioDesdeTurnoMañana, CambioHastaTurnoMañana, "
        "CambioDesdeTurnoTarde, CambioHastaTurnoTarde, CambioDesdeTurnoNoche, "
        "CambioHastaTurnoNoche FROM Departamentos ORDER BY IdDepartamento LIMIT 1"));
    if (!r.ok())
        return falla<VentanasCambioTurno>("los horarios de los turnos", r.error());
    if (!r->has_value())
        return std::optional<VentanasCambioTurno>();
    const QSqlRecord &f = **r;
    VentanasCambioTurno v;
    // Starts true, and one Null among the six shift bounds turns it off for good. The times below
    // are filled in either way.
    v.configuradas = true;
    for (int i = 0; i < 6; ++i)
        v.configuradas = v.configuradas && !f.value(i).isNull();
    v.desdeMañana = hora(f.value(6));
    v.hastaMañana = hora(f.value(7));
    v.desdeTarde = hora(f.value(8));
    v.hastaTarde = hora(f.value(9));
    v.desdeNoche = hora(f.value(10));
    v.hastaNoche = hora(f.value(11));
    return std::optional<VentanasCambioTurno>(v);
}

QString TurnoDeHora(const VentanasCambioTurno &v, const QTime &hora)
{
    // Cuts off the milliseconds on both sides of the comparison: with a window ending at 14:00:00,
    // a clock at 14:00:00.500 would otherwise already be outside it.
    const auto segundo = [](const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); };
    // The night's bounds are not required, since the night is whatever the other two windows leave
    // over.
    for (const QTime *limite : { &v.desdeMañana, &v.hastaMañana, &v.desdeTarde, &v.hastaTarde })
        if (!limite->isValid())
            return {};
    const QTime t = segundo(hora);
    const auto en = [&](const QTime &desde, const QTime &hasta) {
        // Both conditions must hold within one day, so a window that crosses midnight matches
        // nothing: no time is both after 22:00 and before 02:00.
        return segundo(desde) <= t && t <= segundo(hasta);
    };
    // The morning is tried first and wins a shared second: if it ends at 16:00:00 and the
    // afternoon starts then, 16:00:00 is "Mañana".
    if (en(v.desdeMañana, v.hastaMañana))
        return QStringLiteral("Mañana");
    if (en(v.desdeTarde, v.hastaTarde))
        return QStringLiteral("Tarde");
    return QStringLiteral("Noche");
}

Result<std::optional<ColoresBoton>> ColoresCategoria(int idCategoria)
{
    auto r = terminal::ConexionBD().first(
        QStringLiteral("SELECT CFondo, CTexto FROM Categorias WHERE IdCategoria = ?"),
        { idCategoria });
    if (!r.ok())
        return falla<ColoresBoton>("los colores de la categoría", r.error());
    if (!r->has_value())
        return std::optional<ColoresBoton>();
    return std::optional<ColoresBoton>(
        ColoresBoton { (*r)->value(0).toInt(), (*r)->value(1).toInt() });
}

} // namespace kuz::data
