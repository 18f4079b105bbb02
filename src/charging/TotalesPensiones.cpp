/*
 * Works out how many services of a shift were contracted, served and extra. The contracted side
 * comes from a dBase table in the hotel's folder and the served side from database rows; they meet
 * only in the integer the caller passes to the totals function. Reading the planning reports its
 * failures, while the wrapper for today turns them into a notice and zeros, so its result alone
 * does not tell a failed read from a day with nothing contracted.
 */
#include "charging/TotalesPensiones.h"

#include "common/Avisos.h"
#include "hotel/PensionHabitacion.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

#include <cmath>

namespace kuz::charging {

using platform::Dbf;
using platform::Result;

namespace {

// Numbers of the planning, to the nearest whole one with halves to the even one.
int redondeaPar(double v)
{
    // nearbyint follows the current floating-point rounding mode, half to even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

Result<ContratadosDia> LeePlanning(const QString &carpeta, const QDate &dia, bool serv4)
{
    using R = Result<ContratadosDia>;
    if (carpeta.trimmed().isEmpty())
        return R::failure(QStringLiteral("no hay carpeta de datos del hotel (cFrontInput)"));
    const QString local = platform::Paths::map(carpeta);
    if (!QDir(local).exists())
        return R::failure(QStringLiteral("no se encuentra la carpeta ") + carpeta);
    auto tabla
        = Dbf::open(platform::Paths::findCaseInsensitive(local, QStringLiteral("Planning.dbf")));
    if (!tabla)
        return R::failureOf(tabla);
    // The position in `nombres` is the index `cifra` takes below: 0 is the date, 1 to 3 the
    // figures in the order of ContratadosDia's fields.
    const QString desayuno = serv4 ? QStringLiteral("SERV4") : QStringLiteral("SERV1");
    int campo[4] = {};
    const QString nombres[4]
        = { QStringLiteral("Fecha"), desayuno, QStringLiteral("SERV2"), QStringLiteral("SERV3") };
    // Columns are resolved before any row is read, so a missing one fails even when the day has no
    // row.
    for (int i = 0; i < 4; ++i) {
        campo[i] = tabla->fieldIndex(nombres[i]);
        if (campo[i] < 0)
            return R::failure(QStringLiteral("falta el campo %1 en Planning").arg(nombres[i]));
    }
    for (int r = 0; r < tabla->recordCount(); ++r) {
        // dBase keeps deleted records in the file with a mark, so they must be skipped here. The
        // first live row of the day returns at once; further rows of that date are not added up.
        if (tabla->isDeleted(r) || tabla->date(r, campo[0]) != dia)
            continue;
        auto cifra = [&](int i) {
            return tabla->isNull(r, campo[i]) ? 0 : redondeaPar(tabla->number(r, campo[i]));
        };
        return ContratadosDia { cifra(1), cifra(2), cifra(3) };
    }
    return ContratadosDia {};
}

ContratadosDia ContratadosHoy()
{
    const QString carpeta = hotel::CarpetaDBaseHotel();
    // A site without a front office has no planning to read: its contracted figures are typed.
    if (carpeta.isEmpty())
        return {};
    const auto leido = LeePlanning(carpeta, platform::Clock::today(),
        terminal::encendido(terminal::Param.lCogeServ4Planning.trimmed()));
    if (leido.ok())
        return leido.value();
    qWarning("Planning: %s", qUtf8Printable(leido.error()));
    common::MuestraAviso(
        QStringLiteral("No se pudo leer la planificación del hotel: %1. Los contratados del día "
                       "quedan a 0.")
            .arg(common::TextoFallo(leido.error())),
        QStringLiteral("Error Consultando Planning"), QStringLiteral("Falso"));
    return {};
}

Result<std::array<QString, 3>> DetallesConceptos(platform::Db &db)
{
    auto fila = db.first(QStringLiteral("SELECT DetalleConcepto1, DetalleConcepto2, "
                                        "DetalleConcepto3 FROM ConceptosDesayunos LIMIT 1"));
    if (!fila.ok())
        return Result<std::array<QString, 3>>::failureOf(fila);
    std::array<QString, 3> d;
    // The query can succeed without a row; the texts then stay empty.
    if (fila.value())
        for (int i = 0; i < 3; ++i)
            d[size_t(i)] = fila.value()->value(i).toString();
    return d;
}

Result<TotalesTurno> ActualizaTotalesTurno(platform::Db &db, const QDate &fecha,
    const QString &departamento, const QString &turno, int contratados)
{
    using R = Result<TotalesTurno>;
    const auto detalles = DetallesConceptos(db);
    if (!detalles.ok())
        return R::failureOf(detalles);
    // A code that does not convert is bound as Null, and an SQL comparison with Null matches no
    // row: the totals are 0 and `pendientes` equals `contratados`.
    bool numero = false;
    const int dpto = departamento.trimmed().toInt(&numero);
    // A department that is no number has no rows.
    auto filas = db.query(QStringLiteral("SELECT Concepto, CargosServidos, Extras FROM Desayunos "
                                         "WHERE Fecha = ? AND Departamento = ? AND Turno = ?"),
        { fecha, numero ? QVariant(dpto) : QVariant(), turno });
    if (!filas.ok())
        return R::failureOf(filas);
    TotalesTurno t;
    int servidos = 0;
    for (const QSqlRecord &r : filas.value()) {
        const int cargos = r.value(1).toInt();
        const QVariant concepto = r.value(0);
        // A Null concept would read as empty text and match an unset display concept, hence the
        // test. A row matching none still counts in the sums below.
        if (!concepto.isNull())
            for (int i = 0; i < 3; ++i)
                if (concepto.toString() == detalles.value()[size_t(i)]) {
                    t.porConcepto[size_t(i)] += cargos;
                    break;
                }
        servidos += cargos;
        t.noContratados += r.value(2).toInt();
    }
    // Extras come off the served sum but stay in `porConcepto`. Rows of 10 served with 2 extras
    // and 5 with none, against 20 contracted, give 13 served and 7 pending. `pendientes` goes
    // negative when more is served than contracted.
    t.servidos = servidos - t.noContratados;
    t.pendientes = contratados - t.servidos;
    return t;
}

} // namespace kuz::charging
