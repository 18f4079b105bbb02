/*
 * Reads a department's payment methods and writes two rows kept by department and date, the
 * amounts per payment method and the cash count. Both writers are one upsert, so writing a day
 * again updates its row and adds no second one. The SQL text is assembled from slot numbers while
 * the values are bound, so the order in which values are appended has to follow the order of the
 * columns. A database failure comes back in the Result or Status.
 */
#include "closing/TotalesDia.h"

#include "data/lookups/FalloEscritura.h"
#include "data/tira/Operaciones.h"

#include <QSqlRecord>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Result<std::vector<FormaPagoDia>> FormasPagoDia(Db &db, int departamento)
{
    using R = Result<std::vector<FormaPagoDia>>;
    auto filas = db.query(QStringLiteral("SELECT IdCodFormaPago, Descripcion, lImagen, RutaImagen "
                                         "FROM Formas_Pago WHERE IdDepartamento = ? "
                                         "ORDER BY IdCodFormaPago"),
        { departamento });
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::vector<FormaPagoDia> formas;
    for (const QSqlRecord &r : *filas) {
        FormaPagoDia f;
        f.codigo = r.value(0).toInt();
        f.descripcion = r.value(1).toString();
        // A Null flag reads as 0, and the path is then left empty even if one is stored.
        if (r.value(2).toInt() != 0)
            f.imagen = r.value(3).toString().trimmed();
        formas.push_back(f);
    }
    return formas;
}

std::optional<int> CodigoDeRotulo(const QString &rotulo)
{
    // "12 - Visa" is cut at position 2 and gives 12; a caption without " -" is read whole, so "7"
    // gives 7. Text that is no whole number, or an empty one, gives nullopt and not 0, which could
    // be a real code.
    const qsizetype corte = rotulo.indexOf(QStringLiteral(" -"));
    bool ok = false;
    const int codigo = rotulo.left(corte < 0 ? rotulo.size() : corte).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

Status GuardaTotalesDia(Db &db, int departamento, const QDate &fecha,
    const std::array<std::optional<SlotTotalDia>, kSlotsTotalDia> &huecos)
{
    // The column names come from the slot numbers, never from data.
    QStringList columnas { QStringLiteral("Departamento"), QStringLiteral("Fecha") };
    // Grows in step with columnas, but without the two key columns: an existing row keeps its key
    // and the slots that are not given.
    QStringList cambios;
    QVariantList valores { departamento, fecha };
    for (int k = 0; k < kSlotsTotalDia; ++k) {
        const auto &s = huecos[size_t(k)];
        if (!s)
            continue;
        for (const QString &c : { QStringLiteral("Fp%1").arg(k), QStringLiteral("Imp%1").arg(k) }) {
            columnas << c;
            cambios << c + QStringLiteral(" = excluded.") + c;
        }
        valores << s->codigo << s->importe.toVariant();
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    // Without any slot the SET list would be empty, which is not valid SQL, so the conflict does
    // nothing; a day without a row still gets one with its key.
    const QString sql = QStringLiteral("INSERT INTO TotalDia (%1) VALUES (%2) ON CONFLICT "
                                       "(Departamento, Fecha) DO ")
                            .arg(columnas.join(QStringLiteral(", ")), marcas.join(u','))
        + (cambios.isEmpty() ? QStringLiteral("NOTHING")
                             : QStringLiteral("UPDATE SET ") + cambios.join(QStringLiteral(", ")));
    auto r = db.exec(sql, valores);
    if (!r.ok())
        return data::falloEscritura<Status>(db, r);
    return {};
}

Importe TotalCuadre(const std::array<int, 15> &piezas)
{
    // Summed in 64 bits, as 42950 notes of 50000 cents already pass the range of int. Three pieces
    // of 100 and two of 20 give 340 cents, scaled to units at the end.
    qint64 centimos = 0;
    for (size_t i = 0; i < piezas.size(); ++i)
        centimos += qint64(piezas[i]) * kValoresCuadre[i];
    return Importe::fromUnits(centimos * (Importe::kEscala / 100));
}

Status GuardaCuadreDia(
    Db &db, int departamento, const QDate &fecha, const std::array<int, 15> &piezas, Importe total)
{
    // Moneda1 takes piezas[0] and Moneda15 piezas[14]. The bound values are the two keys, the
    // fifteen counts and the total, 18 in that order; the total is stored as given, not worked out
    // again here.
    QStringList columnas, cambios;
    QVariantList valores { departamento, fecha };
    for (int i = 1; i <= 15; ++i) {
        const QString c = QStringLiteral("Moneda%1").arg(i);
        columnas << c;
        cambios << c + QStringLiteral(" = excluded.") + c;
        valores << piezas[size_t(i - 1)];
    }
    valores << total.toVariant();
    const QString sql
        = QStringLiteral("INSERT INTO CUADRE_DIA (FK_DPTO, Fecha, %1, Total) VALUES (?, ?%2, ?) "
                         "ON CONFLICT (Fecha, FK_DPTO) DO UPDATE SET %3, Total = excluded.Total")
              .arg(columnas.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(15),
                  cambios.join(QStringLiteral(", ")));
    auto r = db.exec(sql, valores);
    if (!r.ok())
        return data::falloEscritura<Status>(db, r);
    return {};
}

} // namespace kuz::closing
