// The operations on past documents from "Listado de Tickets Emitidos" on the demo site: the menu
// items pressed on the real window, their boxes answered, the customer picked in frmCli.
#include "customers/frmCli.h"
#include "documents/ComandosAnalisis.h"
#include "documents/FrmAnalisis.h"
#include "documents/OperacionesAnalisis.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::FrmAnalisis;

namespace operaciones_ventana_tests {

// The boxes are compared as one newline-joined text, so a missing, extra or reordered box shows up
// whole in the failure message. Two boxes "a" and "b" become "a\nb"; no boxes give an empty
// string.
std::string t(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

// Each test starts with the window loaded for department 1, a ticket line focused and avisos
// empty. The tests then read avisos as the exact list of boxes their own presses opened, which is
// why they clear it between steps.
class VentanaOperaciones : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or failed base SetUp leaves nothing to load or query, so the rest is left out.
        // TearDown still runs after this return, with w still null.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        ayer = Db::toDate(*ultimo);
        // The terminal's clock stands at ten in the morning of the day after the last closed
        // business date: with 30 March as the latest FechaHotel it reads 31 March, 10:00. The demo
        // tickets are then yesterday's on whatever day the test runs.
        Clock::set(QDateTime(ayer.addDays(1), QTime(10, 0)));
        documents::registraOperacionesAnalisis();
        Modal::script([this](QDialog &d) {
            // The text is noted before the kind of dialog is looked at, so frmCli leaves an entry
            // of its own in avisos too.
            avisos << test::textoDialogo(d);
            if (auto *cli = qobject_cast<customers::frmCli *>(&d)) {
                // The second customer of the list, then the close key.
                cli->Data1->moveTo(1);
                cli->bAceptar2->press();
                cli->bCerrar->press();
                return;
            }
            d.accept();
        });
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
        w->cCodDpto->setCaption(QStringLiteral("1"));
        w->cDpto->setCaption(QStringLiteral("Restaurante"));
        // The department captions are set by hand first, as the listing is filled for the
        // department they show when this button is clicked.
        QTest::mouseClick(w->VerDatos, Qt::LeftButton);
        enfoca();
        const auto sel = w->seleccion();
        // Without a focused row there is no ticket number, and every query of the tests is tied to
        // tiquet_, so the set-up stops here.
        ASSERT_TRUE(sel.filaActual.has_value());
        tiquet_ = sel.filaActual->nTiquet;
        avisos.clear();
    }
    void TearDown() override
    {
        // The script captures this fixture, so it is withdrawn before anything else is taken down.
        Modal::script({});
        // The commands are registered outside the fixture and would outlive it; an empty handler
        // replaces each of the four that the tests trigger.
        for (const char *n : { "RehacerTicketPasado", "CrearCopiaTicketTiraAbierta",
                 "CierreFechaDia", "ModificarClienteTicket" })
            documents::registraComandoAnalisis(QString::fromLatin1(n), {});
        // The forms go while the database of the test is still open.
        Forms::unload<customers::frmCli>();
        Forms::unload<FrmAnalisis>();
        Clock::set({});
        DbTest::TearDown();
    }
    // The first ticket's first line.
    void enfoca()
    {
        // The grid is a tree: the top row is a department group. Below it comes either another
        // group, whose first child is the line wanted, or the line itself when there is no second
        // grouping level.
        auto &m = w->dxDBGrid->gridModel();
        const QModelIndex dpto = m.index(0, 0);
        const QModelIndex tiquet = m.index(0, 0, dpto);
        w->dxDBGrid->setCurrentIndex(m.isGroup(tiquet) ? m.index(0, 0, tiquet) : tiquet);
    }
    void menu(const char *item)
    {
        // The action is looked up by object name, so the names given by the tests must match those
        // of the window's menu. The handler has to be finished when trigger() returns, because the
        // tests read avisos and the tables straight after.
        QAction *a = w->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    int cuenta(const QString &sql, const QVariantList &v = {})
    {
        auto n = db().scalar(sql, v);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        // No count can be -1, so a failed query also fails the comparison it was meant for.
        return n.ok() ? n->toInt() : -1;
    }

    FrmAnalisis *w = nullptr;
    QDate ayer;
    int tiquet_ = 0;
    QStringList avisos;
};

TEST_P(VentanaOperaciones, RedoAndCopyFromTheMenuAfterTheirWarnings)
{
    const int lineas = cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Departamento = 1 "
                                             "AND N_Tiquet = ?"),
        { tiquet_ });
    ASSERT_GT(lineas, 0);
    menu("RehacerTicketPasado");
    EXPECT_EQ(t(avisos),
        t({ QStringLiteral("KUZ: ") + documents::kAvisoRehacer,
            QStringLiteral("KUZ: Proceso Terminado.") }));
    // The redo leaves two open lines for each line of the ticket, shared between the tables ABON
    // and POSI: a ticket of 3 lines gives 6.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                    "AND Mesa IN ('ABON', 'POSI') AND Edo = 'Abierta'")),
        2 * lineas);
    avisos.clear();

    menu("CrearCopiaTicketTiraAbierta");
    EXPECT_EQ(t(avisos),
        t({ QStringLiteral("KUZ: ") + documents::kAvisoCopiaMesa,
            QStringLiteral("KUZ: Proceso Terminado.") }));
    // The copy goes to the table named "C" plus the old one, so table 12 becomes "C12". The
    // sequence pairs each copied line with its original, and N_Tiquet = 0 shows that the copy does
    // not take over the ticket's number.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta a JOIN TiraZ z ON "
                                    "z.Departamento = a.Departamento AND a.Mesa = 'C' || "
                                    "z.Mesa AND z.Secuencia = a.Secuencia WHERE a.Departamento "
                                    "= 1 AND z.N_Tiquet = ? AND a.N_Tiquet = 0"),
                  { tiquet_ }),
        lineas);
    avisos.clear();

    // Every department: the warning, then the refusal, and nothing more written.
    QTest::mouseClick(w->cDpto, Qt::LeftButton);
    // The whole table is counted here, not just one department or table, so a line written
    // anywhere would show.
    const int abiertas = cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta"));
    menu("RehacerTicketPasado");
    EXPECT_EQ(t(avisos),
        t({ QStringLiteral("KUZ: ") + documents::kAvisoRehacer,
            QStringLiteral("KUZ: Debes indicar el Departamento del Ticket") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), abiertas);
    avisos.clear();

    // No focused row.
    w->dxDBGrid->setCurrentIndex(QModelIndex());
    menu("CrearCopiaTicketTiraAbierta");
    // A single box: the missing row is noticed before the copy's warning, and also before the
    // department, which is still unset from the step above.
    EXPECT_EQ(t(avisos), "KUZ: No hay ningún ticket seleccionado");
}

TEST_P(VentanaOperaciones, TheCustomerFramePicksInFrmCliAndWrites)
{
    const int antes = 1;
    // All the lines of the ticket get customer 1, so the old customer shown by the frame is known
    // beforehand.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraZ SET Fk_IdCliente = 1 WHERE Departamento = "
                                         "1 AND N_Tiquet = ?"),
                        { tiquet_ })
                    .ok());
    // OFFSET 1 is the same second customer that the script picks with moveTo(1); the two must
    // change together.
    const int elegido = cuenta(QStringLiteral("SELECT IdCliente FROM Clientes ORDER BY IdCliente "
                                              "LIMIT 1 OFFSET 1"));
    ASSERT_GT(elegido, 0);
    menu("ModificarClienteTicket");
    auto *f = w->findChild<QFrame *>(QStringLiteral("fCliente"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    auto *ant = f->findChild<Label *>(QStringLiteral("txtAntCli"));
    auto *nuevo = f->findChild<Label *>(QStringLiteral("txtNewCli"));
    EXPECT_EQ(ant->caption(), QString::number(antes));

    // Accepted with no customer chosen: nothing written, the frame stays.
    QTest::mouseClick(f->findChild<TouchButton *>(QStringLiteral("btnAceptarCli")), Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
    EXPECT_TRUE(f->isVisible());

    QTest::mouseClick(f->findChild<TouchButton *>(QStringLiteral("btnBuscaCli")), Qt::LeftButton);
    EXPECT_EQ(nuevo->caption(), QString::number(elegido));
    // Drops the entry left by frmCli, so that the accept below is checked for its own box alone.
    avisos.clear();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-cliente")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-cliente-1920"), QSize(1920, 1080)));
    QTest::mouseClick(f->findChild<TouchButton *>(QStringLiteral("btnAceptarCli")), Qt::LeftButton);
    EXPECT_EQ(t(avisos), "KUZ: Ticket Actualizado Correctamente");
    EXPECT_FALSE(f->isVisible());
    // Lines that kept another customer are counted, so the check needs no line total.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Departamento = 1 AND "
                                    "N_Tiquet = ? AND Fk_IdCliente <> ?"),
                  { tiquet_, elegido }),
        0);

    // The cancel leaves "0" in both; choosing the command again keeps it.
    enfoca();
    menu("ModificarClienteTicket");
    QTest::mouseClick(f->findChild<TouchButton *>(QStringLiteral("BtnCancelaCli")), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(nuevo->caption(), QStringLiteral("0"));
    menu("ModificarClienteTicket");
    // Opening the frame again reads the old customer afresh from the ticket, now the one just
    // written, but leaves the new one at "0" until a customer is picked.
    EXPECT_EQ(nuevo->caption(), QStringLiteral("0"));
    EXPECT_EQ(ant->caption(), QString::number(elegido));

    // A ticket with no line in the department: told so, the grid not reloaded.
    avisos.clear();
    // Only the caption changes, with no new listing, so the accept looks for department 1's ticket
    // number under department 2.
    w->cCodDpto->setCaption(QStringLiteral("2"));
    QTest::mouseClick(f->findChild<TouchButton *>(QStringLiteral("btnAceptarCli")), Qt::LeftButton);
    EXPECT_EQ(t(avisos), "KUZ: No existe ese Tiquet");
    EXPECT_TRUE(f->isVisible());
}

TEST_P(VentanaOperaciones, TheManualMoveAsksForADepartmentAndTellsWhenDone)
{
    sql(QStringLiteral("DELETE FROM Tira"));
    // The ticket is copied back as closed lines under the number 9001 and series T, which tell the
    // moved lines apart in TiraZ. Fecha takes the old business date, and the move must carry it
    // into FechaHotel.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Fecha, Hora, N_Tiquet, Albaran, Mesa, "
                       "Secuencia, Categoria, Codigo, Unidades, Importe, Edo, SerieTicket) "
                       "SELECT 1, FechaHotel, Hora, 9001, 0, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, 'Cerrada', 'T' FROM TiraZ WHERE "
                       "Departamento = 1 AND N_Tiquet = ")
        + QString::number(tiquet_));
    const int lineas = cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira"));
    ASSERT_GT(lineas, 0);
    // Read before the move, because the manual move must leave the department's counter as it was.
    const int contador = cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                               "IdDepartamento = 1"));
    QTest::mouseClick(w->cDpto, Qt::LeftButton);
    menu("CierreFechaDia");
    EXPECT_EQ(t(avisos), "KUZ: Debes elegir Departamento");
    // The refusal comes before any line is moved.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), lineas);
    avisos.clear();

    w->cCodDpto->setCaption(QStringLiteral("1"));
    menu("CierreFechaDia");
    EXPECT_EQ(t(avisos), "Aviso: Proceso Z concluído...");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE N_Tiquet = 9001 AND Z = 1 "
                                    "AND FechaHotel = Fecha AND SerieTicket = 'T'")),
        lineas);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                    "IdDepartamento = 1")),
        contador);
}

// A TEST_P runs only once its suite is instantiated.
KUZ_INSTANTIATE_DB_TEST(VentanaOperaciones);

} // namespace operaciones_ventana_tests
