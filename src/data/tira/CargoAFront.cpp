#include "data/tira/CargoAFront.h"

#include <QSqlRecord>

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
        donde += (albaran ? QStringLiteral("N_Tiquet = 0 AND Albaran") : QStringLiteral("N_Tiquet"))
            + QStringLiteral(" IN (") + db.keysSelect() + u')';
        valores << db.keysValue(numeros);
        if (marca == MarcaCargo::Quita) {
            if (const platform::Status st = db.deferExec(
                    QStringLiteral("UPDATE Tira SET CargoAFront = 0 WHERE ") + donde, valores);
                !st.ok())
                return R::failureOf(st);
            continue;
        }
        auto r = db.query(QStringLiteral("UPDATE Tira SET CargoAFront = 1 WHERE "
                                         "(CargoAFront IS NULL OR CargoAFront = 0) AND ")
                + donde
                + (albaran ? QStringLiteral(" RETURNING Albaran")
                           : QStringLiteral(" RETURNING N_Tiquet")),
            valores);
        if (!r.ok())
            return R::failureOf(r);
        std::set<int> suyos;
        for (const QSqlRecord &f : *r)
            suyos.insert(f.value(0).toInt());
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
