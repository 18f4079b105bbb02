/*
 * Reads and saves a department's promotion weekdays, kept in Calendario, and its band B hours,
 * kept in Departamentos. Saving first turns both texts into times, then writes the two tables
 * inside one transaction, so neither changes without the other. Weekdays travel as an array whose
 * index fixes the column, Monday being 0.
 */
#include "data/departamentos/CalendarioDpto.h"

namespace kuz::data {

using platform::Db;
using platform::JoinedTransaction;
using platform::Result;
using platform::Status;

namespace {

// These serve as column names in the INSERT, in the order of the SELECT below and of
// DiasCalendario; changing one order alone would shift the days.
const char *const kDias[7]
    = { "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo" };

// Takes the error from the connection, so it has to be called right after the statement that
// failed.
Status falloBd(const Db &db)
{
    return Status::failure(db.lastError().text, QStringLiteral("Error: ") + db.lastError().code);
}

} // namespace

Result<DiasCalendario> LeeCalendarioDpto(Db &db, int departamento)
{
    auto fila = db.first(QStringLiteral("SELECT Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, "
                                        "Domingo FROM Calendario WHERE Departamento = ?"),
        { departamento });
    if (!fila.ok())
        return Result<DiasCalendario>::failureOf(fila);
    // Without a row every day stays false, and a Null day reads as 0, also false.
    DiasCalendario dias {};
    if (*fila)
        for (int i = 0; i < 7; ++i)
            dias[i] = (*fila)->value(i).toInt() != 0;
    return dias;
}

std::optional<QTime> LeeHoraFranja(const QString &texto)
{
    const QString t = texto.trimmed();
    // fromString needs the whole text to match, so "9:30" fails the first format and passes the
    // second.
    for (const char *formato : { "H:mm:ss", "H:mm" }) {
        const QTime h = QTime::fromString(t, QLatin1String(formato));
        if (h.isValid())
            return h;
    }
    return std::nullopt;
}

Status GuardaCalendarioDpto(Db &db, int departamento, const QString &inicio, const QString &fin,
    const DiasCalendario &dias, bool sobreescribe)
{
    const auto desde = LeeHoraFranja(inicio);
    const auto hasta = LeeHoraFranja(fin);
    // When both texts are wrong, the message names the start.
    if (!desde || !hasta)
        return Status::failure(
            QStringLiteral("Hora no válida: ") + (desde ? fin : inicio), QStringLiteral("Error"));
    JoinedTransaction t(db, QStringLiteral("guarda_calendario"));
    if (!t.active())
        return falloBd(db);
    if (!db.exec(QStringLiteral("UPDATE Departamentos SET FranjaInicioB = ?, FranjaFinalB = ? "
                                "WHERE IdDepartamento = ?"),
               { *desde, *hasta, departamento })
             .ok())
        return falloBd(db);
    // The three texts and `valores` grow together, so the bound values keep the order of the
    // columns, with the department first.
    QString columnas, marcas, sets;
    QVariantList valores = { departamento };
    for (int i = 0; i < 7; ++i) {
        const QString c = QLatin1String(kDias[i]);
        columnas += QStringLiteral(", ") + c;
        marcas += QStringLiteral(", ?");
        // `excluded` is the row the INSERT proposed, so an overwrite reuses its values without
        // binding them twice.
        sets += (i ? QStringLiteral(", ") : QString()) + c + QStringLiteral(" = excluded.") + c;
        valores << (dias[i] ? 1 : 0);
    }
    // DO NOTHING counts as success, so the band is still committed when the stored days are kept.
    const QString conflicto
        = sobreescribe ? QStringLiteral("DO UPDATE SET ") + sets : QStringLiteral("DO NOTHING");
    if (!db.exec(QStringLiteral("INSERT INTO Calendario (Departamento") + columnas
                   + QStringLiteral(") VALUES (?") + marcas
                   + QStringLiteral(") ON CONFLICT (Departamento) ") + conflicto,
               valores)
             .ok())
        return falloBd(db);
    if (const Status s = t.commit(); !s.ok())
        return falloBd(db);
    return {};
}

} // namespace kuz::data
