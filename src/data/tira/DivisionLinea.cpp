#include "data/tira/DivisionLinea.h"

#include "platform/core/Importe.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Result;
using platform::Transaction;

std::optional<int> PartesApunte(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > kMaxPartesApunte)
        return std::nullopt;
    return n;
}

Result<ApunteDividido> DivideApunte(Db &db, qint64 idLinea, int partes)
{
    using R = Result<ApunteDividido>;
    if (partes < 1 || partes > kMaxPartesApunte)
        return R::failure(QStringLiteral("El número de partes ha de ser un número entero "
                                         "de 1 a %1")
                              .arg(kMaxPartesApunte));
    // Inside the caller's step (the table's hold) when one is open.
    platform::JoinedTransaction t(db, QStringLiteral("divide_apunte"));
    if (!t.active())
        return R::failure(t.error());
    // Held until the shares are written: another terminal charging or changing the line waits.
    const QString lectura = QStringLiteral(
        "SELECT Departamento, Mesa, Unidades, Categoria, Codigo, Orden, Importe, Fecha, Hora, "
        "Comensales, Habitacion, N_Tiquet, Albaran, Edo, lImpreso FROM TiraAbierta WHERE ID = ?");
    const auto fila = db.first(
        db.engine() == Engine::PostgreSQL ? lectura + QStringLiteral(" FOR UPDATE") : lectura,
        { idLinea });
    if (!fila.ok())
        return R::failureOf(fila);
    if (!fila->has_value())
        return R::failure(QStringLiteral("La línea ya no está en la mesa"));
    const QSqlRecord &f = fila->value();

    const auto unidades = Importe::fromVariant(f.value(2), Importe());
    if (!unidades.ok())
        return R::failureOf(unidades);
    const auto importe = Importe::fromVariant(f.value(6), Importe());
    if (!importe.ok())
        return R::failureOf(importe);
    // Rounded as a decimal (0.35 in 7 gives 0.05, never 0.049999); the last share takes the
    // rest, so the shares hold the line's units exactly. A rest of nothing, or past nothing,
    // leaves no last share: the count is refused.
    const Importe parte = partes == 1 ? *unidades : unidades->divide(partes, 2);
    const Importe resto = *unidades - parte * (partes - 1);
    if (parte.isZero() || resto.isZero() || (resto < Importe()) != (*unidades < Importe()))
        return R::failure(QStringLiteral("Las unidades de la línea no se pueden dividir en "
                                         "%1 partes")
                              .arg(partes));

    ApunteDividido hecho;
    hecho.unidades = parte.toDouble();
    hecho.resto = resto.toDouble();
    const auto reducida
        = db.exec(QStringLiteral("UPDATE TiraAbierta SET Unidades = ? WHERE ID = ?"),
            { hecho.unidades, idLinea });
    if (!reducida.ok())
        return R::failureOf(reducida);
    if (partes == 1) {
        if (const auto st = t.commit(); !st.ok())
            return R::failureOf(st);
        return hecho;
    }

    LineaTira l;
    l.departamento = f.value(0).toInt();
    l.mesa = f.value(1).toString();
    l.unidades = hecho.unidades;
    l.categoria = f.value(3).toInt();
    l.codigo = f.value(4).toInt();
    l.orden = f.value(5).toInt();
    l.importe = *importe;
    l.fecha = f.value(7).toDate();
    l.hora = f.value(8).toTime();
    l.comensales = f.value(9).toInt();
    l.habitacion = f.value(10);
    l.nTiquet = f.value(11).toInt();
    l.edo = f.value(13).toString().trimmed();
    l.moneda = QStringLiteral("EUR");
    l.nMesaOrden = ordenDeMesa(l.mesa);
    const QVariant albaran = f.value(12);
    const QVariant impreso = f.value(14);

    auto numero = secuenciaReserva(db, l.departamento, l.mesa);
    if (!numero.ok())
        return R::failureOf(numero);
    int siguiente = *numero;
    for (int i = 2; i <= partes; ++i) {
        if (i == partes)
            l.unidades = hecho.resto;
        const auto nueva = insertOpenLine(db, l, siguiente);
        if (!nueva.ok())
            return R::failureOf(nueva);
        // The kitchen flag goes with the share: a dish already sent is not sent again.
        const auto completa = db.exec(QStringLiteral("UPDATE TiraAbierta SET Camarero = NULL, "
                                                     "Atributo = NULL, Albaran = ?, lImpreso = ? "
                                                     "WHERE ID = ?"),
            { albaran, impreso, nueva->id });
        if (!completa.ok())
            return R::failureOf(completa);
        hecho.nuevas << *nueva;
        siguiente = nueva->secuencia + 1;
    }
    if (const auto st = t.commit(); !st.ok())
        return R::failureOf(st);
    return hecho;
}

} // namespace kuz::data
