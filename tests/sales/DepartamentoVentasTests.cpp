/*
 * Drives the sales screen through changes of department and of shift, and checks what follows on
 * the screen, in the settings and in the database. The first fixture works on seeded departments:
 * it clicks labels, sets captions or fires timers, while a scripted handler answers the dialogs
 * that open and records them for the test to read. It covers typed codes, the picker, the logo,
 * the release of a held table, the tariff windows and the layout of the grid and keys. The second
 * fixture needs no seeded data and sets the shift hours directly on the screen. Param and globals
 * such as nDptoAnterior are shared with the screen, so a test sets them before the click or tick
 * that reads them.
 */
#include "dialogs/Avisos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmTurno.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Departments 3 and 5 serve tables; 10 and 12 are what the terminal's list names. Table 7 is
// held in departments 3 and 5; 3 has the tariff windows of the day.
class SalesDepartment : public test::DbTest
{
protected:
    // Settings and rows come first, then the screen, since building it already reads some of the
    // switches. It ends on department 3, table 7 and waiter 2, with two lines held by terminal 1
    // there and one held by terminal 2 in department 5.
    void SetUp() override
    {
        DbTest::SetUp();
        // This screen is terminal 1, whose hold table 7 of department 3 carries.
        cIDKuz = QStringLiteral("1");
        // The switches are text, not numbers or booleans, and an empty text is a value of its own:
        // several tests below depend on the difference between empty and 0.
        Param.lTavon = QStringLiteral("0");
        Param.lAccesoDptos = QStringLiteral("0");
        Param.lBloqueaAperturaMesas = QStringLiteral("1");
        Param.lNoLiberaCamareroDpto = QStringLiteral("0");
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("0");
        Param.lSertolu = QStringLiteral("0");
        Param.lTamañoFuente = QStringLiteral("7");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Comprimido, "
            "ActivaPlanoMesas, PreguntaPosicionPlato, DesdeTurnoMañana, HastaTurnoMañana, "
            "DesdeTurnoTarde, HastaTurnoTarde, DesdeTurnoNoche) VALUES "
            "(3, 'Restaurante', 0, 1, 0, '08:00:00', '16:00:00', '16:00:00', '22:00:00', "
            "'22:00:00'), "
            "(5, 'Terraza', 1, 0, 1, NULL, NULL, NULL, NULL, NULL), "
            "(10, 'Bar', 0, 0, 0, NULL, NULL, NULL, NULL, NULL), "
            "(12, 'Cafetería', 1, 0, 0, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES (2, 'María López', 3);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Unidades, Importe, Bloqueada, "
            "BloqueadaPor) VALUES (3, '7', 1, 0.10, 1, '1'), (3, '7', 2, 0.20, 1, '1'), "
            "(5, '7', 1, 0.10, 1, '2');"));
        v = Forms::get<sales::fKUZ>();
        // The start-up enables the logo box once the screen is built.
        v->Picture1->setEnabled(true);
        v->cCodDpto->setCaption(QStringLiteral("3"));
        v->cMesa->setCaption(QStringLiteral("7"));
        v->cCamarero->setCaption(QStringLiteral("2"));
        // Answers each dialog in place of the user. Notices are stored by text and title; any
        // other dialog is stored by name and position, so abiertos stays empty when a notice alone
        // appeared.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption();
                titulos << d.windowTitle();
                d.reject();
                return;
            }
            abiertos << n;
            posicion = d.pos();
            if (n == QLatin1String("frmDptos")) {
                auto &p = static_cast<dialogs::frmDptos &>(d);
                const auto &filas = p.filas();
                // Without a choice the loop does not run and the picker is cancelled; the same
                // happens when the chosen department is not among its rows.
                for (int i = 0; eleccion && i < int(filas.size()); ++i) {
                    if (filas[size_t(i)].IdDepartamento == *eleccion) {
                        p.dxDBGrid1->moveTo(i);
                        p.bAceptar->press();
                        // Leaves once a row is accepted, or the cancel below would be pressed as
                        // well.
                        return;
                    }
                }
                p.bCancelar->press();
                return;
            }
            d.reject();
        });
    }

    // Held lines of table 7 in department `dpto`.
    int retenidas(int dpto)
    {
        // Counts held lines whoever holds them: 2 in department 3 and 1 in department 5 at the
        // start.
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento "
                                   "= ? AND Mesa = '7' AND Bloqueada = 1"),
                { dpto })
            ->toInt();
    }

    // Brings back the starting department, table and holds between the cases of one test. The
    // records are cleared last, so nothing noted during the return counts for the next case. The
    // waiter, the keypad and the settings are not restored; a test that changes them sets them
    // again itself.
    void vuelveAlTres()
    {
        v->cCodDpto->setCaption(QStringLiteral("3"));
        v->cMesa->setCaption(QStringLiteral("7"));
        sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = CASE WHEN "
                           "Departamento = 5 THEN '2' ELSE '1' END;"));
        avisos.clear();
        titulos.clear();
        abiertos.clear();
    }

    sales::fKUZ *v = nullptr;
    QStringList avisos;
    QStringList titulos;
    QStringList abiertos;
    // Where the last dialog other than a notice stood when it opened.
    QPoint posicion;
    std::optional<int> eleccion; // the picker's row; none cancels it
};

// The code is typed on the keypad and taken by a click on the department's label. A refused code
// leaves everything as it was, the keypad and the held lines included.
TEST_P(SalesDepartment, TypedCodeMustBeInTheTerminalsList)
{
    struct Caso
    {
        const char *lista;
        const char *tecleado;
        bool acepta;
    };
    // Entries are compared whole: 1 is refused by the list 10,12 although it is part of both.
    // Blanks and a trailing comma are tolerated. A list of 0 admits any department, while an empty
    // list admits none.
    const Caso casos[] = {
        { "10,12", "10", true },
        { "10,12", "12", true },
        { "10,12", "1", false },
        { "10,12", "5", false },
        { "10, 12,", "12", true },
        { "0", "5", true },
        { "0", "12", true },
        { "", "10", false },
        { "", "5", false },
    };
    for (const Caso &c : casos) {
        vuelveAlTres();
        Param.lAccesoDptos = QString::fromUtf8(c.lista);
        const QString tecleado = QString::fromUtf8(c.tecleado);
        v->cPanta->setText(tecleado);
        QTest::mouseClick(v->lDpto, Qt::LeftButton);
        const std::string caso = std::string(c.lista) + " / " + c.tecleado;
        EXPECT_TRUE(abiertos.isEmpty()) << caso;
        // The department on show is remembered even when the typed one is refused.
        EXPECT_EQ(nDptoAnterior, 3) << caso;
        if (c.acepta) {
            EXPECT_EQ(v->cCodDpto->caption(), tecleado) << caso;
            EXPECT_TRUE(avisos.isEmpty()) << caso;
            EXPECT_TRUE(v->cPanta->text().isEmpty()) << caso;
            // Taking another department frees both lines of table 7 in the one left behind,
            // although the table's caption stays.
            EXPECT_EQ(retenidas(3), 0) << caso;
        } else {
            EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("3")) << caso;
            EXPECT_EQ(avisos, QStringList { QStringLiteral("Acceso denegado a este Departamento") })
                << caso;
            EXPECT_EQ(titulos, QStringList { QStringLiteral("Error") }) << caso;
            EXPECT_EQ(v->cPanta->text(), tecleado) << caso;
            EXPECT_EQ(retenidas(3), 2) << caso;
        }
        EXPECT_EQ(v->cMesa->caption(), QStringLiteral("7")) << caso;
        // The line in department 5 is held by terminal 2, so this screen must not free it.
        EXPECT_EQ(retenidas(5), 1) << caso;
    }
}

// Here the click is on the code itself, with the list of departments open to all, so what decides
// is whether the department exists and differs from the one shown.
TEST_P(SalesDepartment, TypedCodeTakesTheDepartmentOrSaysItDoesNotExist)
{
    struct Caso
    {
        const char *tecleado;
        const char *codigo; // afterwards
        const char *nombre;
        const char *aviso; // "" none
        const char *panta; // the keypad afterwards
        int retenidas; // of table 7 in department 3
        const char *comprimido;
    };
    // Code 99 has no row: the department stays at 3, yet the keypad is emptied and the two held
    // lines are freed. Code 3 is already shown, so the keypad keeps its 3 and the lines stay held.
    const Caso casos[] = {
        { "5", "5", "Terraza", "", "", 0, "1" },
        { "10", "10", "Bar", "", "", 0, "0" },
        { "99", "3", "Restaurante", "El Departamento 99 no existe...", "", 0, "-" },
        // The code already shown: nothing at all.
        { "3", "3", "Restaurante", "", "3", 2, "-" },
    };
    for (const Caso &c : casos) {
        vuelveAlTres();
        // No department yields a dash, so finding it afterwards proves that the setting was not
        // written. Departments 5 and 10 replace it with their Comprimido, 1 and 0.
        Param.lTicketComp = QStringLiteral("-");
        v->cPanta->setText(QString::fromUtf8(c.tecleado));
        QTest::mouseClick(v->cCodDpto, Qt::LeftButton);
        EXPECT_EQ(v->cCodDpto->caption(), QString::fromUtf8(c.codigo)) << c.tecleado;
        EXPECT_EQ(v->cDpto->caption(), QString::fromUtf8(c.nombre)) << c.tecleado;
        EXPECT_EQ(avisos.join(u'|'), QString::fromUtf8(c.aviso)) << c.tecleado;
        if (!avisos.isEmpty()) {
            EXPECT_EQ(titulos, QStringList { QStringLiteral("Error") });
        }
        EXPECT_EQ(v->cPanta->text(), QString::fromUtf8(c.panta)) << c.tecleado;
        EXPECT_EQ(retenidas(3), c.retenidas) << c.tecleado;
        EXPECT_EQ(Param.lTicketComp, QString::fromUtf8(c.comprimido)) << c.tecleado;
        EXPECT_TRUE(abiertos.isEmpty()) << c.tecleado;
        // The waiter stays: only the picker lets the waiter go.
        EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("2")) << c.tecleado;
    }
}

// With the keypad empty, a click on the department's name opens the picker. Choosing 5 from 3
// leaves the pair 3 and 5 in nDptoAnterior and nDptoElegido, and the logo then swaps between them.
TEST_P(SalesDepartment, PickerThenTheLogoTogglesBetweenTheTwoDepartments)
{
    eleccion = 5;
    Param.lTicketComp = QStringLiteral("0");
    // Moves the screen off the origin, so that a dialog placed without adding the screen's
    // position would fail the check below.
    v->move(40, 30);
    QTest::mouseClick(v->cDpto, Qt::LeftButton);
    ASSERT_EQ(abiertos, QStringList { QStringLiteral("frmDptos") });
    EXPECT_EQ(posicion,
        QPoint(
            v->x() + v->lDpto->x() + v->twips(100), v->y() + v->lDpto->y() + v->lDpto->height()));
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("5"));
    EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Terraza"));
    EXPECT_EQ(nDptoAnterior, 3);
    EXPECT_EQ(nDptoElegido, 5);
    EXPECT_EQ(Param.lTicketComp, QStringLiteral("1"));
    // lNoLiberaCamareroDpto is 0, so the picker lets the waiter go.
    EXPECT_TRUE(v->cCamarero->caption().isEmpty());
    EXPECT_EQ(retenidas(3), 0);
    EXPECT_EQ(retenidas(5), 1);
    EXPECT_FALSE(v->Timer2->enabled());

    // The logo goes back and forth; it keeps the waiter and opens nothing.
    v->cCamarero->setCaption(QStringLiteral("2"));
    abiertos.clear();
    // Starting from 5, three presses go to 3, 5 and 3, and the ticket setting follows each
    // department's Comprimido.
    const struct
    {
        const char *codigo;
        const char *nombre;
        const char *comprimido;
    } toques[]
        = { { "3", "Restaurante", "0" }, { "5", "Terraza", "1" }, { "3", "Restaurante", "0" } };
    for (const auto &t : toques) {
        QTest::mouseClick(v->Image1, Qt::LeftButton);
        EXPECT_EQ(v->cCodDpto->caption(), QString::fromUtf8(t.codigo));
        EXPECT_EQ(v->cDpto->caption(), QString::fromUtf8(t.nombre));
        EXPECT_EQ(Param.lTicketComp, QString::fromUtf8(t.comprimido)) << t.codigo;
    }
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("2"));
    EXPECT_TRUE(abiertos.isEmpty());
    // The swaps leave the remembered pair as the picker set it.
    EXPECT_EQ(nDptoAnterior, 3);
    EXPECT_EQ(nDptoElegido, 5);
}

TEST_P(SalesDepartment, LogoWithNothingRememberedStaysAndRemembersTheShownDepartment)
{
    // Nothing remembered: the shown department is both ends.
    QTest::mouseClick(v->Image1, Qt::LeftButton);
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("3"));
    EXPECT_EQ(nDptoAnterior, 3);
    // It takes two presses to fill both ends: the first sets nDptoAnterior to 3, the second sets
    // nDptoElegido.
    EXPECT_EQ(nDptoElegido, 0);
    QTest::mouseClick(v->Image1, Qt::LeftButton);
    EXPECT_EQ(nDptoElegido, 3);
    // A remembered department that has gone changes nothing.
    nDptoAnterior = 44;
    // Department 44 has no row, so the press keeps department 3 and its name.
    QTest::mouseClick(v->Image1, Qt::LeftButton);
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("3"));
    EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Restaurante"));
}

// Cancelling the picker still has effects: the table is left and its hold released. The setting
// decides only about the waiter, who goes with 0 and stays with 1.
TEST_P(SalesDepartment, CancelledPickerKeepsTheDepartmentAndLetsTheWaiterGoUnlessTold)
{
    for (const char *noLibera : { "0", "1" }) {
        vuelveAlTres();
        // The first pass lets the waiter go and vuelveAlTres does not put it back.
        v->cCamarero->setCaption(QStringLiteral("2"));
        Param.lNoLiberaCamareroDpto = QString::fromLatin1(noLibera);
        eleccion.reset();
        QTest::mouseClick(v->cDpto, Qt::LeftButton);
        EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmDptos") });
        EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("3"));
        EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Restaurante"));
        EXPECT_TRUE(v->cMesa->caption().isEmpty()) << noLibera;
        EXPECT_EQ(v->cCamarero->caption().isEmpty(), noLibera == std::string("0")) << noLibera;
        EXPECT_EQ(nDptoElegido, 3);
        EXPECT_EQ(retenidas(3), 0);
    }
}

// This terminal's hold goes with every change of department, whatever lBloqueaAperturaMesas
// says; another terminal's hold in the other department stays.
TEST_P(SalesDepartment, TheHeldTableIsReleasedByEveryDepartmentChange)
{
    // Both values of the switch expect no held lines left; the case carries the count so that each
    // value states its own result.
    struct Caso
    {
        const char *bloquea;
        int retenidas;
    };
    for (const Caso &c : { Caso { "1", 0 }, Caso { "0", 0 } }) {
        Param.lBloqueaAperturaMesas = QString::fromLatin1(c.bloquea);
        // By the logo, by the picker and by a typed code.
        for (int via = 0; via < 3; ++via) {
            // Way 1 types 99, which no department has, and way 2 picks 3, the one already shown;
            // the hold goes all the same.
            vuelveAlTres();
            eleccion = 3;
            if (via == 1)
                v->cPanta->setText(QStringLiteral("99"));
            if (via == 0)
                QTest::mouseClick(v->Image1, Qt::LeftButton);
            else
                QTest::mouseClick(v->lDpto, Qt::LeftButton);
            EXPECT_EQ(retenidas(3), c.retenidas) << c.bloquea << " " << via;
            EXPECT_EQ(retenidas(5), 1) << c.bloquea << " " << via;
        }
    }
    // Without a table there is nothing to release.
    vuelveAlTres();
    Param.lBloqueaAperturaMesas = QStringLiteral("1");
    v->cMesa->setCaption(QString());
    QTest::mouseClick(v->Image1, Qt::LeftButton);
    // The two lines are still held in the database, but with no table on the screen the logo
    // leaves them alone.
    EXPECT_EQ(retenidas(3), 2);
}

// Each step sets the clock and fires the timer by hand, so no real time passes.
TEST_P(SalesDepartment, TariffFollowsTheDepartmentsWindows)
{
    struct Paso
    {
        QTime hora;
        bool t0, t1, t2;
    };
    // A tariff pressed by hand in the morning is released at the next tick; the night lasts
    // until the morning begins.
    v->bTarifa(0)->setValue(true);
    // The afternoon and the night begin just after their hour, the morning exactly on it: 16:00:00
    // is still morning and 16:00:01 is afternoon, but 08:00:00 already ends the night. At night
    // the second and third keys are both down. The keys are not reset between steps, so each tick
    // starts from what the last one left.
    const Paso pasos[] = {
        { QTime(15, 30), false, false, false },
        { QTime(16, 0, 0), false, false, false },
        { QTime(16, 0, 1), false, true, false },
        { QTime(22, 0, 0), false, true, false },
        { QTime(22, 0, 1), false, true, true },
        { QTime(0, 0, 0), false, true, true },
        { QTime(3, 0), false, true, true },
        { QTime(7, 59, 59, 999), false, true, true },
        { QTime(8, 0), false, false, false },
    };
    for (const Paso &p : pasos) {
        Clock::set(QDateTime(QDate(2026, 3, 29), p.hora));
        v->TimerTarifas->tick();
        const std::string hora = p.hora.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
        EXPECT_EQ(v->bTarifa(0)->value(), p.t0) << hora;
        EXPECT_EQ(v->bTarifa(1)->value(), p.t1) << hora;
        EXPECT_EQ(v->bTarifa(2)->value(), p.t2) << hora;
    }

    // A change saved on any terminal counts at the next tick.
    sql(QStringLiteral("UPDATE Departamentos SET DesdeTurnoTarde = '17:00:00', "
                       "DesdeTurnoNoche = NULL WHERE IdDepartamento = 3;"));
    // All keys are released first, so one found down afterwards was pressed by the tick.
    for (int i = 0; i < 3; ++i)
        v->bTarifa(i)->setValue(false);
    // With the new hours 16:30 comes before the afternoon's start at 17:00. At 23:00 the afternoon
    // has ended at 22:00 and there is no night start, so neither key goes down.
    for (QTime hora : { QTime(16, 30), QTime(23, 0) }) {
        Clock::set(QDateTime(QDate(2026, 3, 29), hora));
        v->TimerTarifas->tick();
        EXPECT_FALSE(v->bTarifa(1)->value());
        EXPECT_FALSE(v->bTarifa(2)->value());
    }

    // No morning window, or no department row: the tick does nothing.
    struct Caso
    {
        const char *codigo;
        const char *prepara;
    };
    // Department 5 has no hours at all and 44 has no row; in department 3 the end of the morning
    // is removed while its start stays.
    const Caso casos[] = {
        { "3", "UPDATE Departamentos SET HastaTurnoMañana = NULL WHERE IdDepartamento = 3;" },
        { "5", "" },
        { "44", "" },
    };
    for (const Caso &c : casos) {
        if (*c.prepara)
            sql(QString::fromUtf8(c.prepara));
        v->cCodDpto->setCaption(QString::fromLatin1(c.codigo));
        // Pressed as a marker: with its windows complete, a morning tick would release this key,
        // as the first step above shows, so finding it still down means that the tick did nothing.
        v->bTarifa(0)->setValue(true);
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(10, 0)));
        v->TimerTarifas->tick();
        EXPECT_TRUE(v->bTarifa(0)->value()) << c.codigo;
    }
}

// Every value is set to something recognisable, then the department's code is written once, and
// the checks tell what that change altered from what it left alone.
TEST_P(SalesDepartment, NewDepartmentSetsTheLinesGridAndItsFlags)
{
    struct Caso
    {
        const char *nombre;
        const char *codigo;
        int soloOrden;
        double escala;
        bool antes[3]; // columns 0, 1 and 2 visible before
        bool visibles[3]; // and afterwards
        // Expected widths of columns 0 to 5 in pixels, after scaling.
        int anchos[6]; // -1: as it was
        const char *posPlato; // afterwards
        int letra; // grid font size, 0: as it was
        const char *plano;
    };
    // A scale of 1.5 puts some widths on a half: they round to the even neighbour.
    const Caso casos[] = {
        { "posición de plato", "5", 0, 1.5, { false, true, false }, { true, false, false },
            { 15, -1, 15, 195, 30, 45 }, "3", 0, "0" },
        { "posición de plato, columna 2 visible", "5", 1, 1.0, { false, true, true },
            { true, false, true }, { 10, -1, 10, 130, 20, 30 }, "3", 0, "0" },
        { "solo orden", "3", 1, 1.5, { true, true, false }, { false, true, false },
            { 38, 22, 22, 225, 22, 45 }, "0", 0, "1" },
        { "normal", "3", 0, 1.0, { true, true, true }, { false, false, true },
            { -1, -1, 25, 130, 15, 30 }, "3", 11, "1" },
    };
    for (const Caso &c : casos) {
        // Emptying the code clears the name as well, and makes the later assignment a real change
        // even when two cases running use the same department.
        v->cCodDpto->setCaption(QString());
        EXPECT_TRUE(v->cDpto->caption().isEmpty()) << c.nombre;
        Param.lVisualizaSoloOrdenGrid = c.soloOrden;
        Param.lTamañoFuente = QStringLiteral("11");
        v->wActual = c.escala;
        // The width 99 appears in no expected result, so a -1 in the case can be checked as still
        // 99.
        for (int col = 0; col < 6; ++col)
            v->dxDBGrid1->setColumnWidth(col, 99);
        for (int col = 0; col < 3; ++col)
            v->dxDBGrid1->setColumnVisible(col, c.antes[col]);
        QFont f = v->dxDBGrid1->font();
        f.setPointSize(5);
        v->dxDBGrid1->setFont(f);
        v->nPosPlato->setCaption(QStringLiteral("3"));
        Param.lPlanningMesas = QStringLiteral("-");
        // A page other than the first, with all forty buttons enabled and labelled, so that the
        // reset checked below cannot pass by chance.
        nPaginaBotones = 4;
        for (int i = 0; i < 40; ++i) {
            v->bBoton(i)->setEnabled(true);
            v->lBoton(i)->setText(QStringLiteral("x"));
        }

        // The one act under test: all that is checked below follows from this caption.
        v->cCodDpto->setCaption(QString::fromLatin1(c.codigo));

        EXPECT_EQ(v->cDpto->caption(),
            QString::fromUtf8(c.codigo == std::string("5") ? "Terraza" : "Restaurante"));
        EXPECT_EQ(lPreguntaPosicionPlato, c.codigo == std::string("5")) << c.nombre;
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(v->dxDBGrid1->columnVisible(col), c.visibles[col]) << c.nombre << " " << col;
            // The grid reports visibility in two ways, and both must agree.
            EXPECT_EQ(v->dxDBGrid1->isColumnHidden(col), !c.visibles[col])
                << c.nombre << " " << col;
        }
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(v->dxDBGrid1->column(col).width, c.anchos[col] < 0 ? 99 : c.anchos[col])
                << c.nombre << " " << col;
        EXPECT_EQ(v->nPosPlato->caption(), QString::fromLatin1(c.posPlato)) << c.nombre;
        EXPECT_EQ(v->dxDBGrid1->font().pointSize(), c.letra ? c.letra : 5) << c.nombre;
        EXPECT_EQ(Param.lPlanningMesas, QString::fromLatin1(c.plano)) << c.nombre;
        // The panel starts blank and disabled, on its first tab.
        EXPECT_EQ(nPrimeraPestana, 0);
        EXPECT_EQ(nPaginaBotones, 0);
        for (int i = 0; i < 40; ++i) {
            EXPECT_FALSE(v->bBoton(i)->isEnabled()) << i;
            EXPECT_TRUE(v->lBoton(i)->text().isEmpty()) << i;
            // The buttons are blank and disabled but keep their place, unlike the seven panels
            // below, which are hidden.
            EXPECT_FALSE(v->bBoton(i)->isHidden()) << i;
        }
        for (int i = 0; i < 7; ++i) {
            EXPECT_FALSE(v->bBotonp(i)->isEnabled()) << i;
            EXPECT_TRUE(v->sPanels(i)->isHidden()) << i;
        }
        EXPECT_FALSE(v->bAbajoP->isEnabled());
    }
}

// Changing the department arranges the action keys by three switches. Each case marks the keys
// with positions and sizes of its own first, so that a key left alone can be told from one that
// was moved.
TEST_P(SalesDepartment, ActionKeysFollowTheClientSwitches)
{
    enum Fila { Igual, NuevaMesa, Imprimir };
    struct Caso
    {
        const char *piraxe;
        const char *mulbre;
        const char *sertolu;
        Fila conHab; // the row bConHab ends on
        bool nuevaEstrecha; // bNuevaMesa takes the width of bCocina
        bool factura; // bFactura visible (shown before)
        bool cocina; // bCocina visible (hidden at design)
    };
    // Either lPiraxe or lMulbre moves bConHab to the row of bNuevaMesa and narrows the latter.
    // lSertolu keeps bCocina hidden, and on its own hides bFactura too and moves nothing. With all
    // three off, bConHab goes to the row of bImprimir.
    const Caso casos[] = {
        { "1", "0", "0", NuevaMesa, true, true, true },
        { "0", "1", "1", NuevaMesa, true, true, false },
        { "", "0", "0", NuevaMesa, true, true, true }, // an empty switch is on
        { "0", "0", "1", Igual, false, false, false },
        { "0", "0", "0", Imprimir, false, true, true },
    };
    for (const Caso &c : casos) {
        // A fresh screen for each arrangement (its build already arranges for the switches).
        Param.lPiraxe = QString::fromLatin1(c.piraxe);
        Param.lMulbre = QString::fromLatin1(c.mulbre);
        Param.lSertolu = QString::fromLatin1(c.sertolu);
        // The switches must be set before this, and v has to be taken again because the old screen
        // is gone.
        Forms::unload<sales::fKUZ>();
        v = Forms::get<sales::fKUZ>();
        const std::string caso = std::string(c.piraxe) + c.mulbre + c.sertolu;
        // Row 3 stands for not moved; below, width 7 on bImprimir must give way to that of bCocina
        // in every case.
        v->bConHab->move(v->bConHab->x(), 3);
        v->bFactura->show();
        v->bImprimir->resize(7, v->bImprimir->height());
        const int anchoNueva = v->bNuevaMesa->width();
        v->cCodDpto->setCaption(QStringLiteral("3"));
        const int fila = c.conHab == NuevaMesa ? v->bNuevaMesa->y()
            : c.conHab == Imprimir             ? v->bImprimir->y()
                                               : 3;
        EXPECT_EQ(v->bConHab->y(), fila) << caso;
        EXPECT_EQ(v->bImprimir->width(), v->bCocina->width()) << caso;
        EXPECT_EQ(v->bNuevaMesa->width(), c.nuevaEstrecha ? v->bCocina->width() : anchoNueva)
            << caso;
        // isHidden() tells the key's own state, whereas isVisible() is false for any key whose
        // window is not on show.
        EXPECT_EQ(!v->bFactura->isHidden(), c.factura) << caso;
        EXPECT_EQ(!v->bCocina->isHidden(), c.cocina) << caso;
    }
}

// Covers the tests above; those below use TEST_F, need no parameter and run without this.
KUZ_INSTANTIATE_DB_TEST(SalesDepartment);

// The screen's shift windows as the build loads them: morning 06:00-14:00, afternoon
// 14:00-22:00.
class SalesShift : public ::testing::Test
{
protected:
    // The hours are written after the screen is obtained, so they replace whatever it held.
    // lCambioTurnoAut at 1 lets the clock change the shift.
    void SetUp() override
    {
        v = Forms::get<sales::fKUZ>();
        v->DesdeTurnoMañana = QTime(6, 0);
        v->HastaTurnoMañana = QTime(14, 0);
        v->DesdeTurnoTarde = QTime(14, 0);
        v->HastaTurnoTarde = QTime(22, 0);
        v->DesdeTurnoNoche = QTime(22, 0);
        v->HastaTurnoNoche = QTime(5, 59);
        Param.lCambioTurnoAut = QStringLiteral("1");
    }

    // Fires the timer's tick directly, so the caption can be checked on return without waiting.
    void aLas(QTime hora)
    {
        Clock::set(QDateTime(QDate(2026, 10, 25), hora));
        v->TimerTurno->tick();
    }

    sales::fKUZ *v = nullptr;
};

TEST_F(SalesShift, ShiftFollowsTheClock)
{
    struct Paso
    {
        QTime hora;
        const char *turno;
    };
    // Each shift keeps its closing hour: 14:00:00 is still Mañana and 14:00:01 is Tarde. The night
    // lasts until the morning starts, so 05:59:59.999 is Noche although HastaTurnoNoche says
    // 05:59. That step comes after 06:00, so the tick has to change the caption back.
    const Paso pasos[] = {
        { QTime(14, 0, 0), "Mañana" },
        { QTime(14, 0, 1), "Tarde" },
        { QTime(22, 0, 0), "Tarde" },
        { QTime(23, 0), "Noche" },
        { QTime(0, 0, 0), "Noche" },
        { QTime(2, 0), "Noche" },
        { QTime(6, 0, 0), "Mañana" },
        { QTime(5, 59, 59, 999), "Noche" },
    };
    for (const Paso &p : pasos) {
        aLas(p.hora);
        EXPECT_EQ(v->cTurno->caption(), QString::fromUtf8(p.turno))
            << p.hora.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
    }
}

TEST_F(SalesShift, ShiftIsLeftAloneWhenSwitchedOffOrNotLoaded)
{
    // At 08:00 the shift would be Mañana, so a caption still on Tarde shows that the tick left it
    // alone.
    v->cTurno->setCaption(QStringLiteral("Tarde"));
    Param.lCambioTurnoAut = QStringLiteral("0");
    aLas(QTime(8, 0));
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Tarde"));

    // An empty switch counts as on.
    Param.lCambioTurnoAut = QString();
    aLas(QTime(8, 0));
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Mañana"));

    // A null time stands for an hour that was not loaded. One missing limit is enough to stop the
    // change: 18:00 would give Tarde, but the caption stays on Mañana. The limit is put back after
    // each round, so the next one lacks just its own.
    for (QTime *limite : { &v->DesdeTurnoMañana, &v->HastaTurnoTarde }) {
        const QTime guardado = *limite;
        *limite = QTime();
        aLas(QTime(18, 0));
        EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Mañana"));
        *limite = guardado;
    }
    // The same hour with all limits in place does change the shift, so it was the missing limit
    // that held it back.
    aLas(QTime(18, 0));
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Tarde"));
}

TEST_F(SalesShift, ShiftDialogWritesTheChosenShiftOnly)
{
    struct Caso
    {
        char tecla; // 0: closed without a pick
        const char *turno;
    };
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    // The cases form a chain: closing the dialog without a pick must leave the Noche chosen just
    // before, and the last case then moves on to Tarde.
    const Caso casos[] = { { 'n', "Noche" }, { 0, "Noche" }, { 't', "Tarde" } };
    for (const Caso &c : casos) {
        QStringList abiertos;
        // The handler uses this round's case and list by reference, so a new one is installed in
        // each round before the click.
        Modal::script([&](QDialog &d) {
            abiertos << d.objectName();
            auto &t = static_cast<dialogs::frmTurno &>(d);
            // The dialog is handed the screen and the label it has to write to; both must be set
            // by the time it opens.
            EXPECT_TRUE(t.frm.data() == v);
            EXPECT_TRUE(t.oControl.data() == v->cTurno);
            if (c.tecla)
                QTest::keyClick(&d, c.tecla);
            else
                t.bCancelar->press();
        });
        // The last case clicks the title and the others the shift itself: either one opens the
        // dialog, once per click.
        QTest::mouseClick(c.tecla == 't' ? v->lTurno : v->cTurno, Qt::LeftButton);
        EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmTurno") });
        EXPECT_EQ(v->cTurno->caption(), QString::fromUtf8(c.turno));
    }
}

} // namespace
