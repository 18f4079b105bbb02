/*
 * Turns each kind of limit into a numeric range, words the refusal of a value outside it, and
 * supplies the tariff captions.
 */
#include "data/catalogo/LimitesColumnas.h"

#include "platform/db/Db.h"
#include "platform/forms/Controls.h"

namespace kuz::data {

Rango rango(Limite limite)
{
    switch (limite) {
    case Limite::Precio:
        return { -kImporteMaximo, kImporteMaximo };
    case Limite::Porcentaje:
        return { 0, 100 };
    case Limite::Importe:
    case Limite::Cantidad:
        // Amounts and quantities share the range returned after the switch, from zero up.
        break;
    }
    return { 0, kImporteMaximo };
}

QString fueraDeLimite(double valor, Limite limite, const QString &rotulo)
{
    const Rango r = rango(limite);
    return platform::fueraDeRango(valor, r.minimo, r.maximo, rotulo);
}

QString fueraDeLimite(const platform::Importe &valor, Limite limite, const QString &rotulo)
{
    return fueraDeLimite(valor.toDouble(), limite, rotulo);
}

QStringList RotulosTarifas(platform::Db &db)
{
    QStringList rotulos { QStringLiteral("Tar. Normal") };
    for (int i = 1; i <= 8; ++i)
        rotulos << QStringLiteral("Tarifa %1").arg(i);
    const auto fila = db.first(QStringLiteral(
        "SELECT TextoTarifa0, TextoTarifa1, TextoTarifa2, TextoTarifa3, TextoTarifa4, "
        "TextoTarifa5, TextoTarifa6, TextoTarifa7, TextoTarifa8 FROM Configuracion LIMIT 1"));
    // A failed read is not reported: the caller gets the default captions, as it does when
    // Configuracion has no row.
    if (!fila.ok() || !fila->has_value())
        return rotulos;
    // The column order of the SELECT is the index into the captions, so both must change together.
    // A null or blank text keeps the default.
    for (int i = 0; i < 9; ++i) {
        const QVariant v = (*fila)->value(i);
        const QString texto = v.isNull() ? QString() : v.toString().trimmed();
        if (!texto.isEmpty())
            rotulos[i] = texto;
    }
    return rotulos;
}

} // namespace kuz::data
