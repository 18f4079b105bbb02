#pragma once

// What the bill's database tests read back: a department's counters and the marks on a table's
// lines.
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

namespace kuz::test {

// A counter of the department (`Tiquet`, `Albaran`).
inline int contadorDpto(platform::Db &db, int dpto, const char *columna = "Tiquet")
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                    .arg(QLatin1String(columna)),
            { dpto })
        ->toInt();
}

// `columnas` ("N_Tiquet, Edo") of each line of a table, "a/b" a line, by line number.
inline QStringList marcasMesa(platform::Db &db, int dpto, const QString &mesa, const char *columnas)
{
    QStringList out;
    auto r = db.query(QStringLiteral("SELECT %1 FROM TiraAbierta WHERE Departamento = ? AND "
                                     "Mesa = ? ORDER BY Secuencia")
                          .arg(QLatin1String(columnas)),
        { dpto, mesa });
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    if (!r.ok())
        return out;
    for (const QSqlRecord &f : *r) {
        QStringList valores;
        for (int i = 0; i < f.count(); ++i)
            valores << f.value(i).toString();
        out << valores.join(u'/');
    }
    return out;
}

} // namespace kuz::test
