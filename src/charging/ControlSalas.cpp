/*
 * Counts the services a dining room hands out, in one Desayunos row per date, room and shift.
 * ServidosTurnoHabitacion loads that row into the window's EstadoSala, which CargaServicioSala
 * then relies on: it checks the typed amount against the pending count held there, asks if need
 * be, stores the charge through GrabaCargoSala and only then moves the labels. Pending and served
 * counts must therefore be loaded before a charge. Database failures travel back as Result or
 * Status, and CargaServicioSala turns them into notices.
 */
#include "charging/ControlSalas.h"

#include "common/Avisos.h"
#include "platform/core/Clock.h"

#include <QSqlRecord>

namespace kuz::charging {

using platform::Clock;

namespace {

const QString kTituloCargo = QStringLiteral("Cargo de Servicio");

// A code that is not a whole number becomes a null value, so the row gets no department instead of
// a false 0: " 12 " gives 12, "" gives null.
QVariant codigoDepartamento(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

Result<std::optional<ServidosHabitacion>> LeeServidosTurno(
    Db &db, const QDate &fecha, const QString &turno, const QString &habitacion)
{
    auto fila = db.first(QStringLiteral("SELECT CargosServidos, Extras FROM Desayunos "
                                        "WHERE Fecha = ? AND Hab = ? AND Turno = ?"),
        { fecha, habitacion.trimmed(), turno });
    if (!fila.ok())
        return Result<std::optional<ServidosHabitacion>>::failureOf(fila);
    // No row is a success with an empty optional, kept apart from a failed read; CargaServicioSala
    // needs the difference to tell a first charge from a later one.
    if (!fila.value())
        return std::optional<ServidosHabitacion>();
    const QSqlRecord &r = *fila.value();
    return std::optional<ServidosHabitacion>(
        ServidosHabitacion { r.value(0).toInt(), r.value(1).toInt() });
}

Result<int> ServidosTurnoHabitacion(Db &db, EstadoSala &sala)
{
    auto fila = LeeServidosTurno(db, Clock::now().date(), sala.turno, sala.habitacion);
    // `sala` is written only after a good read, so a failure leaves the window's numbers as they
    // were.
    if (!fila.ok())
        return Result<int>::failureOf(fila);
    const ServidosHabitacion s = fila.value().value_or(ServidosHabitacion {});
    sala.servidos = s.cargos;
    sala.extras = s.extras;
    // Held at 0 when more were served than the room has persons: pax 4 with 3 served leaves 1,
    // with 5 served leaves 0.
    sala.pendientes = std::max(0, sala.pax - s.cargos);
    // The amount to charge defaults to the persons still to be served.
    sala.cargar = QString::number(sala.pendientes);
    return s.cargos;
}

Result<int> TotalServidosHabitacion(Db &db, const QDate &fecha, const QString &habitacion)
{
    // SUM over no rows is NULL; COALESCE makes it 0 for a room not yet served that day.
    auto v = db.scalar(QStringLiteral("SELECT COALESCE(SUM(CargosServidos), 0) FROM Desayunos "
                                      "WHERE Fecha = ? AND Hab = ?"),
        { fecha, habitacion.trimmed() });
    if (!v.ok())
        return Result<int>::failureOf(v);
    return v->toInt();
}

Result<int> CargaConceptosDesayunoSala(Db &db, const QString &turno, const QString &concepto)
{
    auto fila = db.first(
        QStringLiteral("SELECT * FROM ConceptosDesayunos WHERE Turno = ? LIMIT 1"), { turno });
    if (!fila.ok())
        return Result<int>::failureOf(fila);
    if (!fila.value())
        return 0;
    const QSqlRecord &r = *fila.value();
    // Concepts 9 and 10 give no services here.
    for (int n = 1; n <= 8; ++n) {
        const QVariant c = r.value(QStringLiteral("Concepto%1").arg(n));
        // The null test keeps an unused column, which reads as empty text, from matching an empty
        // `concepto`. The first matching column wins.
        if (!c.isNull() && c.toString() == concepto)
            return r.value(QStringLiteral("ServiciosConcepto%1").arg(n)).toInt();
    }
    return 0;
}

// Only the part above the pending count is extra: 3 charged with 2 pending gives 1, 2 with 2 gives
// 0.
int ExtrasCargo(int cargos, int pendientes)
{
    return pendientes < cargos ? cargos - pendientes : 0;
}

// ON CONFLICT needs a unique key on Fecha, Hab and Turno. The values are bound by position, eleven
// for the insert and then five for the update, so a new column must be added to both text and list
// in the same place. An existing row keeps its Departamento and Concepto.
Status GrabaCargoSala(Db &db, const CargoSala &c)
{
    // The sums are the database's own: a row another terminal wrote a moment ago is added to,
    // never overwritten.
    auto r = db.exec(
        QStringLiteral(
            "INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, CargosServidos, Contratados, "
            "Extras, Pendientes, ExtrasTotal, Hora, Concepto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?) ON CONFLICT (Fecha, Hab, Turno) DO UPDATE SET "
            "CargosServidos = Desayunos.CargosServidos + ?, Contratados = ?, "
            "Extras = Desayunos.Extras + ?, Pendientes = ?, Hora = ?"),
        { c.fecha, codigoDepartamento(c.departamento), c.turno, c.habitacion.trimmed(), c.cargos,
            c.contratados, c.extras, c.pendientesNueva, c.extras, c.hora, c.concepto.trimmed(),
            c.cargos, c.contratados, c.extras, c.pendientesExiste, c.hora });
    return r.ok() ? Status() : Status::failureOf(r);
}

QString CargaServicioSala(Db &db, EstadoSala &sala)
{
    const QString hab = sala.habitacion.trimmed();
    // Captures by reference and reads `sala` when called, so each exit reports the amount as
    // typed.
    auto estado = [&] {
        return QStringLiteral("Última operación en la Habitación: ") + hab
            + QStringLiteral("    Cargos: ") + sala.cargar + QLatin1Char(' ') + sala.concepto;
    };
    if (sala.reserva.isEmpty()) {
        common::MuestraAviso(sala.pax != 0
                ? QStringLiteral("Debes introducir una Habitación Correcta")
                : QStringLiteral("No se puede cargar un Servicio NO contratado "),
            kTituloCargo, QStringLiteral("Falso"));
        return estado();
    }
    bool numero = false;
    const int a = sala.cargar.trimmed().toInt(&numero);
    if (!numero) {
        common::MuestraAviso(
            QStringLiteral("La cantidad a cargar no es un número: \"%1\"").arg(sala.cargar),
            kTituloCargo, QStringLiteral("Falso"));
        return estado();
    }
    // The pending count before the charge; the labels change further down.
    const int p = sala.pendientes;
    // Only an answer of -1 goes on; any other leaves with nothing written.
    if ((p < a || sala.totalServiciosPension == sala.totalServidosHab)
        && common::PreguntaMensaje(
               QStringLiteral("¡Atención número de Servicios superior a los contratados!(Si/No)"),
               32, kTituloCargo)
            != -1)
        return estado();
    const int e = ExtrasCargo(a, p);
    // One clock reading serves the lookup and the row, so a charge at midnight cannot look up one
    // date and store another.
    const QDateTime ahora = Clock::now();
    // Whether the row is new only decides the shift's label; the row itself is settled by the
    // database whatever another terminal did in between.
    auto previa = LeeServidosTurno(db, ahora.date(), sala.turno, hab);
    if (!previa.ok()) {
        common::MuestraAviso(QStringLiteral("No se pudo leer el servicio de la habitación: ")
                + common::TextoFallo(previa.error()),
            kTituloCargo, QStringLiteral("Falso"));
        return estado();
    }
    CargoSala c;
    c.fecha = ahora.date();
    c.hora = ahora.time();
    c.departamento = sala.departamento;
    c.turno = sala.turno;
    c.habitacion = hab;
    // The full amount, extras included: 3 charged with 2 pending adds 3 to CargosServidos and 1 to
    // Extras.
    c.cargos = a;
    c.extras = e;
    c.contratados = sala.totalServicios;
    c.pendientesNueva = sala.totalPendientes;
    c.pendientesExiste = p < a ? sala.totalPendientes - p : sala.totalPendientes;
    // The row stores the room's board concept; `sala.concepto`, the shift's service, appears only
    // in the status text.
    c.concepto = sala.servicios;
    const Status grabado = GrabaCargoSala(db, c);
    if (!grabado.ok()) {
        common::MuestraAviso(
            QStringLiteral("No se pudo grabar el cargo: ") + common::TextoFallo(grabado.error()),
            kTituloCargo, QStringLiteral("Falso"));
        return estado();
    }
    // Reached only once the row is stored. The labels add this charge to what the window held, so
    // another terminal's charges show up only when ServidosTurnoHabitacion reads again.
    sala.extras += e;
    sala.servidos += a;
    sala.pendientes = std::max(0, sala.pax - sala.servidos);
    if (!previa.value())
        sala.noContratados += e;
    return estado();
}

} // namespace kuz::charging
