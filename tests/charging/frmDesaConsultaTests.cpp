// The board-service window over the hotel's own room lookup: a room typed key by key against
// the front office's room table, and a code the cloud PMS knows only as a folio.
#include "charging/VentanaSalas.h"
#include "charging/frmDesa.h"

#include "charging/frmConsulta.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/FicheroHabitaciones.h"
#include "support/HttpTestServer.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_desa_consulta_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

// Room 215 of the front office: two persons on half board, one breakfast already served today.
class VentanaDesaConsulta : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp can skip or fail without leaving this function, so the check stops the
        // seeding below from running on a database that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copied before the first change to Param, because TearDown puts the whole structure back
        // from this copy.
        m_param = Param;
        // The planning row and the served breakfast below carry this same date. Move one and the
        // others must move too, or the breakfast no longer counts as today's.
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(8, 15)));
        // An empty function leaves no installed lookup, so rooms are answered from the table
        // written below and not from one another test put in place.
        PonConsultaPensionHabitacion({});
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.path() + QStringLiteral("/HOTEL"));
        // The C: path given to cFrontInput resolves inside the temporary folder, so LOBHABIT.DBF
        // is the file written a few lines down.
        Paths::setDriveRoot(u'C', m_dir.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        Param.lActivadaConexionPMSCloud = 0;
        // Each field feeds a label that the tests read back: nombre1 the name, reserva the
        // reservation, servicios1 the board, pax1 the persons and mensaje the room type.
        m_215.habitacion = QStringLiteral("215");
        m_215.nombre1 = QStringLiteral("Marta Ortega Prats");
        m_215.reserva = 4711;
        m_215.servicios1 = QStringLiteral("MP");
        m_215.pax1 = 2;
        m_215.mensaje = QStringLiteral("Doble vista mar");
        test::EscribeLobHabit(m_dir.path() + QStringLiteral("/HOTEL/LOBHABIT.DBF"), { m_215 });
        test::EscribePlanning(m_dir.path() + QStringLiteral("/HOTEL/PLANNING.DBF"),
            { { QDate(2028, 2, 29), { 40, 25, 30, 42 } } });
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante');"
            "INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, Concepto2, "
            "ServiciosConcepto2, DetalleConcepto1, DetalleConcepto2) VALUES ('Mañana', 'AD', 1, "
            "'MP', 1, 'AD', 'MP');"));
        // One MP breakfast for room 215 in department 1. With 2 persons at 1 service each, the
        // window has 2 contracted, 1 served and 1 pending.
        auto uno = db().exec(QStringLiteral("INSERT INTO Desayunos (Fecha, Departamento, Turno, "
                                            "Hab, CargosServidos, Extras) VALUES (?, 1, ?, "
                                            "'215', 1, 0)"),
            { QDate(2028, 2, 29), QStringLiteral("Mañana") });
        ASSERT_TRUE(uno.ok()) << uno.error().toStdString();
    }
    void TearDown() override
    {
        // Dropped first, because a test's script may hold references to locals that no longer
        // exist by now.
        Modal::script({});
        Param = m_param;
        cFrontInput.clear();
        // This global lies outside Param, so restoring m_param does not cover it. The folio test
        // sets it to "CAD".
        lCodigoCadena = QStringLiteral("1");
        Paths::clearDriveRoots();
        Clock::reset();
        DbTest::TearDown();
    }

    static std::unique_ptr<frmDesa> abre() { return test::abreVentanaSalas(); }

    TerminalParams m_param;
    QTemporaryDir m_dir;
    // Kept as a member so that the room list test can write the table again with this same room in
    // it.
    test::RegistroLobHabit m_215; // the front office's room 215, as written at set-up
};

TEST_P(VentanaDesaConsulta, TypingTheRoomFillsItsBoardAndItsServices)
{
    auto f = abre();
    // Real key events, because the lookup runs on each change of the text: "21" is already
    // searched, and not found, before the 5 arrives.
    QTest::keyClicks(f->cHabitación, QStringLiteral("21"));
    EXPECT_EQ(t(f->cNombre->caption()), "Habitación Inexistente...");
    QTest::keyClicks(f->cHabitación, QStringLiteral("5"));
    EXPECT_EQ(t(f->cNombre->caption()), "Marta Ortega Prats");
    EXPECT_EQ(t(f->cServicios->caption()), "MP");
    EXPECT_EQ(t(f->cPAX->caption()), "2");
    EXPECT_EQ(t(f->cReserva->caption()), "4711");
    EXPECT_EQ(t(f->cTipoHab->caption()), "Doble vista mar");
    EXPECT_EQ(t(f->txtServidos->caption()), "1");
    EXPECT_EQ(t(f->txtPendientes->caption()), "1");
    // The amount offered is what is still pending, 2 - 1 = 1, and not the 2 contracted.
    EXPECT_EQ(t(f->cDesayunos->text()), "1");
    EXPECT_EQ(t(f->TotalServidosHab->caption()), "1");
    EXPECT_EQ(t(f->TotalServiciosPension->caption()), "2");
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmDesa-habitacion-215")));

    // A room typed on: not in the table.
    QTest::keyClicks(f->cHabitación, QStringLiteral("0"));
    // Going from 215 to 2150 must clear what the found room left behind, or the previous guest's
    // board would stay beside an unknown room.
    EXPECT_EQ(t(f->cNombre->caption()), "Habitación Inexistente...");
    EXPECT_EQ(t(f->cPAX->caption()), "0");
    EXPECT_TRUE(f->cReserva->caption().isEmpty());
    EXPECT_EQ(t(f->TotalServiciosPension->caption()), "0");
}

// The code is no room of the PMS but a folio: the room field is emptied and the labels show
// the folio's stay, with no notice.
TEST_P(VentanaDesaConsulta, AFolioCodeEmptiesTheRoomAndShowsItsStay)
{
    test::HttpTestServer pms;
    Param.lActivadaConexionPMSCloud = 1;
    Param.lURLServidorPMS = pms.url();
    Param.lTimeOutPMS = 5000;
    lCodigoCadena = QStringLiteral("CAD");
    // Answers are served in the order queued: the room search comes first and finds nothing, and
    // only then is the code searched as a folio.
    pms.enqueue(test::HttpTestServer::answer(200, "{\"count\": 0, \"list\": []}"));
    // Three ids are given distinct values so that a mix-up shows: the reservation label must take
    // reservationId, 4712, and not the folio's 78 or the stay's 9002.
    pms.enqueue(test::HttpTestServer::answer(200,
        R"({"count": 1, "list": [{"id": 78, "code": "F-78", "reservationRoomStaySummary":
            {"id": 9002, "reservationId": 4712, "guest": "Luis Gil", "adult": 3}}]})"));
    auto f = abre();
    // Set in one go so that there is a single lookup. Typed key by key, the partial codes would be
    // searched too and use up the two queued answers.
    f->cHabitación->setText(QStringLiteral("F-78"));
    EXPECT_TRUE(f->cHabitación->text().isEmpty());
    EXPECT_EQ(t(f->cNombre->caption()), "Luis Gil");
    EXPECT_EQ(t(f->cReserva->caption()), "4712");
    // The stay summary names no board, so the label says the service is not contracted instead of
    // staying blank.
    EXPECT_EQ(t(f->cServicios->caption()), "Habitación con Servicio No Contratado");
    EXPECT_EQ(t(f->txtServidos->caption()), "0");
    // One room search and one folio search: emptying the room field sent no further request.
    EXPECT_EQ(pms.requests().size(), 2);
}

// "Consulta" lists the occupied rooms by room; the one chosen lands in the room field and is
// looked up as if typed.
TEST_P(VentanaDesaConsulta, TheRoomListHandsBackTheRoomChosen)
{
    test::RegistroLobHabit otra;
    otra.habitacion = QStringLiteral("101");
    otra.nombre1 = QStringLiteral("Ana Ruiz");
    otra.reserva = 4700;
    otra.servicios1 = QStringLiteral("AD");
    otra.pax1 = 1;
    // Written with 215 ahead of 101, so the order 101, 215 expected below can only come from the
    // list's own sorting.
    test::EscribeLobHabit(m_dir.path() + QStringLiteral("/HOTEL/LOBHABIT.DBF"), { m_215, otra });
    QStringList listadas;
    // Installed before the key is pressed, because the list opens modally inside that press and
    // nothing after it runs until the dialog closes.
    Modal::script([&](QDialog &d) {
        if (auto *c = qobject_cast<frmConsulta *>(&d)) {
            EXPECT_TRUE(c->SSRibbon2->value());
            for (int i = 0; i < c->Data1->rowCount(); ++i)
                listadas << c->Data1->value(i, QStringLiteral("HABITACION")).toString().trimmed();
            // The list opens on its first row, 101, so one step down selects 215.
            c->bAbajoM->press();
            c->bAceptar2->press();
        }
        // Whatever dialog is still open is closed here, so an unexpected one cannot leave the test
        // waiting.
        if (d.isVisible())
            d.reject();
    });
    auto f = abre();
    f->bConHab->press();
    EXPECT_EQ(listadas, (QStringList { QStringLiteral("101"), QStringLiteral("215") }));
    EXPECT_EQ(t(f->cHabitación->text()), "215");
    EXPECT_EQ(t(f->cNombre->caption()), "Marta Ortega Prats");
    // The pending count shows that the breakfasts were read as well, not just the name copied from
    // the list.
    EXPECT_EQ(t(f->txtPendientes->caption()), "1");
}

KUZ_INSTANTIATE_DB_TEST(VentanaDesaConsulta);

} // namespace frm_desa_consulta_tests
