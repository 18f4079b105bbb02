// The board-service register: a charge against the room's pending persons, with the question
// beyond them and the refusals of a room without reservation or contract; the room's counts read
// back; and two terminals charging one room at once.
#include "charging/ControlSalas.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Textos.h"

#include <thread>

#include <gtest/gtest.h>

namespace control_salas_tests {

using namespace kuz;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

const QString kPregunta = QStringLiteral(
    "Cargo de Servicio: ¡Atención número de Servicios superior a los contratados!(Si/No)");

// Room 215 holds a reservation for 2 persons on half board; the shift "Mañana" of a leap day
// has 10 contracted breakfasts, 6 of them pending.
class ControlSalas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(8, 15)));
        sql(QStringLiteral(
            "INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, Concepto2, "
            "ServiciosConcepto2, Concepto9, ServiciosConcepto9) VALUES "
            "('Mañana', 'AD', 1, 'MP', 1, 'PC', 3), ('Tarde', 'MP', 2, NULL, NULL, NULL, NULL);"));
    }
    void TearDown() override
    {
        Modal::script({});
        Clock::reset();
        DbTest::TearDown();
    }

    static EstadoSala sala215()
    {
        EstadoSala s;
        s.departamento = QStringLiteral("1");
        s.turno = QStringLiteral("Mañana");
        s.concepto = QStringLiteral("Desayunos");
        s.habitacion = QStringLiteral(" 215 ");
        s.reserva = QStringLiteral("R-88");
        s.servicios = QStringLiteral("MP ");
        s.pax = 2;
        s.pendientes = 2;
        s.totalServiciosPension = 2;
        s.totalServicios = 10;
        s.totalPendientes = 6;
        return s;
    }

    QString fila215()
    {
        return filas({ "SELECT Fecha, Departamento, Turno, Hab, CargosServidos, Contratados, "
                       "Extras, Pendientes, ExtrasTotal, Concepto FROM Desayunos" })
            .join(u'#');
    }

    static QString etiquetas(const EstadoSala &s)
    {
        return QStringLiteral("servidos %1 pendientes %2 extras %3 no contratados %4")
            .arg(s.servidos)
            .arg(s.pendientes)
            .arg(s.extras)
            .arg(s.noContratados);
    }
};

// One charge from a given state of the room: the row it leaves, the labels and the dialogs.
TEST_P(ControlSalas, ChargeTable)
{
    struct Caso
    {
        const char *nombre;
        const char *filaPrevia; // the room's row before, as "CargosServidos, Extras, ExtrasTotal"
        std::function<void(EstadoSala &)> prepara;
        QList<bool> respuestas;
        QStringList dialogos;
        QString fila;
        QString etiquetas;
    };
    const QString dia = QStringLiteral("2028-02-29|1|Mañana|215|");
    const QString hora = QStringLiteral("|MP");
    const Caso casos[] = {
        { "charges the pending persons", nullptr, [](EstadoSala &s) { s.cargar = "2"; }, {}, {},
            dia + "2|10|0|6|0" + hora, "servidos 2 pendientes 0 extras 0 no contratados 0" },
        { "beyond the pending, accepted", nullptr, [](EstadoSala &s) { s.cargar = "3"; }, { true },
            { kPregunta }, dia + "3|10|1|6|1" + hora,
            "servidos 3 pendientes 0 extras 1 no contratados 1" },
        { "beyond the pending, declined", nullptr, [](EstadoSala &s) { s.cargar = "3"; }, { false },
            { kPregunta }, QString(), "servidos 0 pendientes 2 extras 0 no contratados 0" },
        // The shift's pending count loses the room's pending persons that this charge covers.
        { "adds to the room's row", "3, 1, 1",
            [](EstadoSala &s) {
                s.servidos = 3;
                s.extras = 1;
                s.pendientes = 1;
                s.cargar = "2";
                s.totalServicios = 12;
            },
            { true }, { kPregunta }, dia + "5|12|2|5|1" + hora,
            "servidos 5 pendientes 0 extras 2 no contratados 0" },
        { "a negative charge corrects", "3, 1, 1",
            [](EstadoSala &s) {
                s.servidos = 3;
                s.extras = 1;
                s.pendientes = 0;
                s.cargar = "-1";
                s.totalServidosHab = 3;
            },
            {}, {}, dia + "2|10|1|6|1" + hora,
            "servidos 2 pendientes 0 extras 1 no contratados 0" },
        { "the room at its board's maximum asks", nullptr,
            [](EstadoSala &s) {
                s.cargar = "1";
                s.totalServidosHab = 2;
            },
            { true }, { kPregunta }, dia + "1|10|0|6|0" + hora,
            "servidos 1 pendientes 1 extras 0 no contratados 0" },
        { "no reservation", nullptr, [](EstadoSala &s) { s.reserva.clear(); }, {},
            { "Cargo de Servicio: Debes introducir una Habitación Correcta" }, QString(),
            "servidos 0 pendientes 2 extras 0 no contratados 0" },
        { "no contract", nullptr,
            [](EstadoSala &s) {
                s.reserva.clear();
                s.pax = 0;
            },
            {}, { "Cargo de Servicio: No se puede cargar un Servicio NO contratado " }, QString(),
            "servidos 0 pendientes 2 extras 0 no contratados 0" },
        { "an amount that is no number", nullptr, [](EstadoSala &s) { s.cargar = "2,5"; }, {},
            { "Cargo de Servicio: La cantidad a cargar no es un número: \"2,5\"" }, QString(),
            "servidos 0 pendientes 2 extras 0 no contratados 0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Desayunos;"));
        if (c.filaPrevia)
            sql(QStringLiteral("INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, "
                               "CargosServidos, Extras, ExtrasTotal, Contratados, Pendientes, "
                               "Hora, Concepto) VALUES ('2028-02-29', 1, 'Mañana', '215', %1, 9, "
                               "7, '07:00:00', 'MP');")
                    .arg(QString::fromLatin1(c.filaPrevia)));
        EstadoSala s = sala215();
        c.prepara(s);
        QStringList dialogos;
        QList<bool> respuestas = c.respuestas;
        test::respondeDialogos(dialogos, respuestas);
        const QString estado = CargaServicioSala(db(), s);
        EXPECT_EQ(t(dialogos), t(c.dialogos));
        EXPECT_EQ(t(fila215()), t(c.fila));
        EXPECT_EQ(t(etiquetas(s)), t(c.etiquetas));
        EXPECT_EQ(t(estado),
            t(QStringLiteral("Última operación en la Habitación: 215    Cargos: ") + s.cargar
                + QStringLiteral(" Desayunos")));
    }
}

// Three to a room of two asks; on Yes the room's row counts 3 with one extra, and once the room
// is entered again a charge of one more makes 4.
TEST_P(ControlSalas, ChargesBeyondTheBoardAndAddsToTheRow)
{
    EstadoSala s = sala215();
    ASSERT_EQ(*ServidosTurnoHabitacion(db(), s), 0);
    EXPECT_EQ(t(s.cargar), "2");
    EXPECT_EQ(s.pendientes, 2);
    s.cargar = QStringLiteral("3");
    QStringList dialogos;
    QList<bool> respuestas { true, true };
    test::respondeDialogos(dialogos, respuestas);
    CargaServicioSala(db(), s);
    EXPECT_EQ(t(dialogos), t(QStringList { kPregunta }));
    EXPECT_EQ(t(filas({ "SELECT CargosServidos, Extras, ExtrasTotal FROM Desayunos" })), "3|1|1");

    Clock::set(QDateTime(QDate(2028, 2, 29), QTime(9, 40)));
    EstadoSala otra = sala215();
    ASSERT_EQ(*ServidosTurnoHabitacion(db(), otra), 3);
    EXPECT_EQ(t(etiquetas(otra)), "servidos 3 pendientes 0 extras 1 no contratados 0");
    EXPECT_EQ(t(otra.cargar), "0");
    otra.cargar = QStringLiteral("1");
    CargaServicioSala(db(), otra);
    EXPECT_EQ(t(filas({ "SELECT CargosServidos, Extras, ExtrasTotal FROM Desayunos" })), "4|2|1");
    // The time is the last charge's.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Hora FROM Desayunos"))->toTime(), QTime(9, 40));
    EXPECT_EQ(*TotalServidosHabitacion(db(), QDate(2028, 2, 29), QStringLiteral("215 ")), 4);
}

// The room's counts of the day: over all shifts and departments, never another day's or room's.
TEST_P(ControlSalas, ReadsTheRoomsDay)
{
    sql(QStringLiteral(
        "INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, CargosServidos, Extras) VALUES "
        "('2028-02-29', 1, 'Mañana', '215', 2, 0), ('2028-02-29', 2, 'Tarde', '215', 3, 1), "
        "('2028-02-28', 1, 'Mañana', '215', 5, 0), ('2028-02-29', 1, 'Mañana', '2150', 7, 0);"));
    EXPECT_EQ(*TotalServidosHabitacion(db(), QDate(2028, 2, 29), QStringLiteral("215")), 5);
    EXPECT_EQ(*TotalServidosHabitacion(db(), QDate(2028, 3, 1), QStringLiteral("215")), 0);
    EstadoSala s = sala215();
    s.pax = 1;
    s.turno = QStringLiteral("Tarde");
    ASSERT_EQ(*ServidosTurnoHabitacion(db(), s), 3);
    // More served than persons shows nothing pending, never a negative count.
    EXPECT_EQ(t(etiquetas(s)), "servidos 3 pendientes 0 extras 1 no contratados 0");
    EXPECT_EQ(t(s.cargar), "0");
}

// Concepts 1 to 8 of the shift give the services per person; 9 and 10, a joined board or an
// unknown shift give none.
TEST_P(ControlSalas, ServicesPerPersonOfTheBoard)
{
    struct Caso
    {
        const char *turno;
        const char *concepto;
        int servicios;
    };
    const Caso casos[] = { { "Mañana", "MP", 1 }, { "Tarde", "MP", 2 }, { "Mañana", "PC", 0 },
        { "Mañana", "AD, MP", 0 }, { "Noche", "MP", 0 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.turno) + " " + c.concepto);
        EXPECT_EQ(*CargaConceptosDesayunoSala(
                      db(), QString::fromUtf8(c.turno), QString::fromUtf8(c.concepto)),
            c.servicios);
    }
}

KUZ_INSTANTIATE_DB_TEST(ControlSalas);

// Two terminals charging one to room 215 at the same moment: one row counting both.
class ControlSalasRace : public test::DbTest
{
};

TEST_P(ControlSalasRace, TwoChargesOfOneRoomAddUp)
{
    CargoSala c;
    c.fecha = QDate(2028, 2, 29);
    c.hora = QTime(8, 0);
    c.departamento = QStringLiteral("1");
    c.turno = QStringLiteral("Mañana");
    c.habitacion = QStringLiteral("215");
    c.cargos = 1;
    c.extras = 1;
    c.concepto = QStringLiteral("MP");
    Status otro = Status::failure(QStringLiteral("no ha corrido"));
    std::thread hilo;
    {
        // This terminal's charge is written but not yet committed when the other one charges.
        Transaction tx(db());
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        ASSERT_TRUE(GrabaCargoSala(db(), c).ok());
        hilo = otroTerminal([&](Db &otra) { otro = GrabaCargoSala(otra, c); });
        ASSERT_TRUE(tx.commit().ok());
    }
    hilo.join();
    ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
    EXPECT_EQ(t(filas({ "SELECT COUNT(*), SUM(CargosServidos), SUM(Extras), SUM(ExtrasTotal) "
                        "FROM Desayunos" })),
        "1|2|2|1");
}

KUZ_INSTANTIATE_DB_TEST(ControlSalasRace);

} // namespace control_salas_tests
