// The board-service window: the shift's service at opening, a room entered and charged beyond
// its board, the sign key, and the window as it stands.
#include "charging/VentanaSalas.h"
#include "charging/frmDesa.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

namespace frm_desa_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

// Room 215 holds two persons on half board; every other room is unknown.
class VentanaDesa : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fixed Tuesday, which the status bar test expects spelled out as "martes, 29 feb 2028".
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(8, 15)));
        // Only "Mañana" and "Tarde" get a concept. "Noche" has none, so its "Cenas" title must
        // come from the shift and not from this table.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante');"
            "INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, "
            "DetalleConcepto1) VALUES ('Mañana', 'MP', 1, 'Media Pensión'), "
            "('Tarde', 'MP', 1, 'Media Pensión');"));
        // The lookup is shared by the whole process, so it replaces any earlier one and stays
        // until TearDown changes it.
        PonConsultaPensionHabitacion(
            [](const QString &hab, const std::array<QString, 10> &) -> std::optional<PensionSala> {
                // Padding is ignored but leading zeros are not: " 215 " is found, "0215" is
                // unknown.
                if (hab.trimmed() != u"215")
                    return std::nullopt;
                // Filled by position: guest, reservation, board, room type, persons. The first
                // four are all strings, so a swap would compile unnoticed.
                return PensionSala { QStringLiteral("Lucía Ortega Prats"), QStringLiteral("R-88"),
                    QStringLiteral("MP"), QStringLiteral("Doble"), 2 };
            });
    }
    void TearDown() override
    {
        Modal::script({});
        // Replaced by a lookup that knows no room, not by an empty one, so a later test that needs
        // rooms must install its own.
        PonConsultaPensionHabitacion(
            [](const QString &, const std::array<QString, 10> &) { return std::nullopt; });
        Clock::reset();
        DbTest::TearDown();
    }

    static std::unique_ptr<frmDesa> abre(const QString &turno)
    {
        return test::abreVentanaSalas(turno);
    }
};

TEST_P(VentanaDesa, OpensOnTheShiftsService)
{
    auto tarde = abre(QStringLiteral("Tarde"));
    EXPECT_EQ(t(tarde->txtConcepto->caption()), "Almuerzos");
    EXPECT_EQ(t(tarde->cDpto->caption()), "Restaurante");
    EXPECT_EQ(t(tarde->lContratado(1)->caption()), "Media Pensión");
    EXPECT_EQ(t(tarde->StatusBar1->panel(1)->text()), "Módulos de Desayunos");
    EXPECT_EQ(t(tarde->StatusBar1->panel(2)->text()), "martes, 29 feb 2028");
    // This second window is a temporary that lives only for this statement, while the "Tarde" one
    // is still open.
    EXPECT_EQ(t(abre(QStringLiteral("Noche"))->txtConcepto->caption()), "Cenas");
}

// Charging 3 to a room of 2 asks; Yes counts 3 with one extra; a second charge of 1 makes 4.
TEST_P(VentanaDesa, ChargesARoomBeyondItsBoard)
{
    auto f = abre(QStringLiteral("Mañana"));
    QTest::keyClicks(f->cHabitación, QStringLiteral("215"));
    EXPECT_EQ(t(f->cNombre->caption()), "Lucía Ortega Prats");
    // 2 persons at 1 service each with nothing served leaves 2, which is also the amount offered
    // for charging.
    EXPECT_EQ(t(f->txtPendientes->caption()), "2");
    EXPECT_EQ(t(f->cDesayunos->text()), "2");
    EXPECT_EQ(t(f->TotalServiciosPension->caption()), "2");
    f->cDesayunos->setText(QStringLiteral("3"));
    QStringList dialogos;
    QList<bool> respuestas { true };
    // Must be in place before bAceptar is pressed, because the question opens and is answered
    // inside that press.
    test::respondeDialogos(dialogos, respuestas);
    f->bAceptar->press();
    EXPECT_EQ(t(dialogos),
        "Cargo de Servicio: ¡Atención número de Servicios superior a los "
        "contratados!(Si/No)");
    // 3 served against 2 contracted gives 1 extra.
    EXPECT_EQ(t(filas({ "SELECT CargosServidos, Extras, ExtrasTotal FROM Desayunos" })), "3|1|1");
    EXPECT_EQ(t(f->txtNoContratados->caption()), "1");
    EXPECT_EQ(t(f->StatusBar1->panel(1)->text()),
        "Última operación en la Habitación: 215    Cargos: 3 Desayunos");
    // A charge empties the room field, so the room has to be entered again before the next one.
    EXPECT_TRUE(f->cHabitación->text().isEmpty());

    f->cHabitación->setText(QStringLiteral("215"));
    EXPECT_EQ(t(f->txtServidos->caption()), "3");
    EXPECT_EQ(t(f->txtExtras->caption()), "1");
    EXPECT_EQ(t(f->TotalServidosHab->caption()), "3");
    f->cDesayunos->setText(QStringLiteral("1"));
    dialogos.clear();
    respuestas = { true };
    test::respondeDialogos(dialogos, respuestas);
    f->bAceptar->press();
    // A single row comes back, so the second charge was added to the first: 3 + 1 = 4 served and 4
    // - 2 = 2 extras, while ExtrasTotal stays at 1.
    EXPECT_EQ(t(filas({ "SELECT CargosServidos, Extras, ExtrasTotal FROM Desayunos" })), "4|2|1");

    // An unknown room shows no board and cannot be charged.
    f->cHabitación->setText(QStringLiteral("999"));
    EXPECT_TRUE(f->cReserva->caption().isEmpty());
    EXPECT_EQ(t(f->cPAX->caption()), "0");
    dialogos.clear();
    test::respondeDialogos(dialogos, respuestas);
    f->bAceptar->press();
    // Here the window refuses outright instead of asking, so no answer can let the charge through,
    // and the row count below stays at 1.
    EXPECT_EQ(t(dialogos), "Cargo de Servicio: No se puede cargar un Servicio NO contratado ");
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM Desayunos" })), "1");
}

TEST_P(VentanaDesa, SignKeyTogglesTheAmount)
{
    auto f = abre(QStringLiteral("Mañana"));
    // The sign is switched in both directions, and an empty amount stays empty instead of becoming
    // a lone "-".
    const std::pair<const char *, const char *> casos[]
        = { { "-2", "2" }, { "2", "-2" }, { "", "" } };
    for (const auto &[antes, despues] : casos) {
        f->cDesayunos->setText(QString::fromLatin1(antes));
        f->bSigno->press();
        EXPECT_EQ(t(f->cDesayunos->text()), despues) << antes;
    }
}

// A card typing "%0215?" with the room 4 characters from just after the start character.
TEST_P(VentanaDesa, CardReaderTypesTheRoom)
{
    // 37 and 63 are the character codes of "%" and "?", the marks that open and close the card's
    // text.
    sql(QStringLiteral("INSERT INTO Configuracion (ChrInicioCadena, ChrFinCadena, LongHab) VALUES "
                       "('37', '63', 4);"));
    Param.lLectorHabDravik = QStringLiteral("1");
    Param.lLectorHabDravikxDpto = QStringLiteral("0");
    // Counted from 0, position 1 of "%0215?" is the first 0, and LongHab takes 4 characters from
    // there: "0215".
    Param.lPosicionInicioHab = 1;
    auto f = abre(QStringLiteral("Mañana"));
    // Sent as key events because the reader types like a keyboard, marks included.
    QTest::keyClicks(f->cHabitación, QStringLiteral("%0215?"));
    // Switched off by hand, since this fixture keeps no copy of Param to restore. The plain "215"
    // set below is then entered without the reader.
    Param.lLectorHabDravik = QStringLiteral("0");
    EXPECT_EQ(t(f->cHabitación->text()), "0215");
    // The card's "0215" keeps its leading zero, which this fixture's lookup does not match, so the
    // guest is checked with "215".
    f->cHabitación->setText(QStringLiteral("215"));
    EXPECT_EQ(t(f->cNombre->caption()), "Lucía Ortega Prats");
}

TEST_P(VentanaDesa, Screenshot)
{
    auto f = abre(QStringLiteral("Mañana"));
    f->cHabitación->setText(QStringLiteral("215"));
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmDesa")));
    // The same window is captured again at full-screen size, to show how its layout stretches.
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmDesa-1920"), QSize(1920, 1080)));
}

// The TEST_P cases above are only templates and run through this instantiation, so it has to stay
// with the fixture.
KUZ_INSTANTIATE_DB_TEST(VentanaDesa);

} // namespace frm_desa_tests
