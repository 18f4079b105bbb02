#include "data/tira/CargoAFront.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using kuz::platform::Db;
using kuz::platform::Result;

namespace kuz::data {

Result<std::vector<ClaveDocumento>> MarcaCargoAFront(
    Db &db, const std::vector<ClaveDocumento> &documentos, MarcaCargo marca)
{
    using R = Result<std::vector<ClaveDocumento>>;
    // A Z's claim names thousands of tickets: each group's numbers go as one bound list.
    std::map<std::tuple<int, QString, bool>, std::vector<qint64>> grupos;
    for (const ClaveDocumento &d : documentos)
        grupos[{ d.departamento, d.serie, d.esAlbaran() }].push_back(d.numero());
    std::vector<ClaveDocumento> marcados;
    for (auto &[grupo, numeros] : grupos) {
        const auto &[departamento, serie, albaran] = grupo;
        std::sort(numeros.begin(), numeros.end());
        numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
        // The series as ClaveDocumento compares it: a Null column is none. Each test is one the
        // planner can count from the column's statistics: a COALESCE it counts as a few lines,
        // and PostgreSQL then looked up each line's number among all the numbers given.
        QVariantList valores { departamento };
        QString donde = QStringLiteral("Departamento = ? AND ");
        if (serie.isEmpty()) {
            donde += QStringLiteral("(SerieTicket IS NULL OR SerieTicket = '') AND ");
        } else {
            donde += QStringLiteral("SerieTicket = ? AND ");
            valores << serie;
        }
        // On PostgreSQL the numbers are one array the department's ticket index is searched by;
        // a list joined from unnest had every line of the department hashed against it.
        donde += (albaran ? QStringLiteral("N_Tiquet = 0 AND Albaran") : QStringLiteral("N_Tiquet"))
            + (db.engine() == platform::Engine::PostgreSQL
                    ? QStringLiteral(" = ANY(CAST(? AS BIGINT[]))")
                    : QStringLiteral(" IN (") + db.keysSelect() + u')');
        valores << db.keysValue(numeros);
        if (marca == MarcaCargo::Quita) {
            if (const platform::Status st = db.deferExec(
                    QStringLiteral("UPDATE Tira SET CargoAFront = 0 WHERE ") + donde, valores);
                !st.ok())
                return R::failureOf(st);
            continue;
        }
        // A number for each line marked, thousands at a Z: read by position, with no record
        // made for each.
        std::set<int> suyos;
        const auto numero = [&](const platform::RowView &f) {
            suyos.insert(f.toInt(0));
            return true;
        };
        const QString sinMarca = QStringLiteral("(CargoAFront IS NULL OR CargoAFront = 0) AND ");
        const QString columna = albaran ? QStringLiteral("Albaran") : QStringLiteral("N_Tiquet");
        platform::Status st;
        if (db.holdsWriteLock()) {
            // No other connection writes before the update: the documents it marks are read
            // first, and it returns nothing (SQLite keeps a RETURNING's rows in a table of their
            // own, which cost as much as the marks).
            st = db.visit(QStringLiteral("SELECT DISTINCT ") + columna
                    + QStringLiteral(" FROM Tira WHERE ") + sinMarca + donde,
                valores, numero);
            if (st.ok()) {
                if (auto r = db.exec(
                        QStringLiteral("UPDATE Tira SET CargoAFront = 1 WHERE ") + sinMarca + donde,
                        valores);
                    !r.ok())
                    st = platform::Status::failureOf(r);
            }
        } else {
            st = db.visit(QStringLiteral("UPDATE Tira SET CargoAFront = 1 WHERE ") + sinMarca
                    + donde + QStringLiteral(" RETURNING ") + columna,
                valores, numero, Db::Fetch::Whole);
        }
        if (!st.ok())
            return R::failureOf(st);
        for (const int n : suyos) {
            ClaveDocumento c;
            c.departamento = departamento;
            c.serie = serie;
            (albaran ? c.albaran : c.nTiquet) = n;
            marcados.push_back(c);
        }
    }
    return marcados;
}

} // namespace kuz::data
