// The sales screen's open tables, the table in use, its hold, the covers and the keypad.
#include "sales/fKUZ.h"

#include "data/mesas/Mesas.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "plans/FrmPlaV.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/PantallaVentas.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// The keypad writes digits and "," and "C" empties it.
TEST(SalesScreenKeypad, KeysWriteTheDisplay)
{
    // One form object serves the whole loop, so a case's starting text has to be written
    // explicitly or it would begin with what the previous case typed.
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        const char *antes;
        std::vector<int> teclas;
        const char *despues;
    };
    // Key numbers 0 to 9 write their digit, 10 is "C" and 12 is the comma: { 1, 2, 12, 5 } gives
    // "12,5". After "3*" a digit is appended, giving "3*4", and after { 10, 3 } on "77" only the 3
    // typed since "C" is left.
    const Caso casos[] = {
        { "cifras", "", { 1, 2, 0, 9 }, "1209" },
        { "coma", "", { 1, 2, 12, 5 }, "12,5" },
        { "tras una cantidad", "3*", { 4 }, "3*4" },
        { "C vacía", "12,5", { 10 }, "" },
        { "C y de nuevo", "77", { 10, 3 }, "3" },
    };
    for (const Caso &c : casos) {
        v->cPanta->setText(QString::fromUtf8(c.antes));
        // Inside this loop t is the key number and hides the helper t() used elsewhere in the
        // tests, so the display is compared as plain QString below.
        for (int t : c.teclas)
            v->bNum(t)->press();
        EXPECT_EQ(v->cPanta->text(), QString::fromUtf8(c.despues)) << c.nombre;
    }
}

// Department 1 has tables 3, 5 and 7 (7 with three open lines and one whose bill is printed),
// department 2 has table 20, listed first of all. Waiter 2 may move lines, waiter 3 may not.
class MesasVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        // Set after parametrosPantallaVentas so that its values cannot replace these. Holds are
        // on, and a tap on the table field does not open tables; cases that need something else
        // change Param and the value is put back afterwards.
        Param.lBloqueoMesasAbiertas = 1;
        Param.lBloqueaAperturaMesas = QStringLiteral("1");
        Param.NoDejarActivadoBtnTarifas = 0;
        // This is the name written in BloqueadaPor when the screen holds a table, which is why the
        // holds read later end in "/B" for this screen and in "/A" for the other terminal.
        cIDKuz = QStringLiteral("B");
        // This terminal and the other one run.
        terminalEnMarcha(QStringLiteral("B"));
        terminalEnMarcha(QStringLiteral("A"));
        // The rows are chosen so that the list has something to decide. Table 7 has open lines
        // with 2, 3 and 3 covers and a Pendiente line with 5, so it must appear twice, as
        // 7/Abierta/3 and 7/Pendiente/5. Table 20 has nMesaOrden 1, which puts it ahead of table 3
        // when the departments are listed together.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Terraza');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, NoPuedeTraspasarLineas) VALUES "
            "(2, 'Ana', 0), (3, 'Luis', 1);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Unidades, "
            "Importe, Edo, Moneda, nMesaOrden) VALUES "
            "(1, '3', 1, 2, 1, 0.10, 'Abierta', 'EUR', 3), (1, '3', 2, 2, 1, 0.20, 'Abierta', "
            "'EUR', 3), (1, '5', 1, 4, 2, 1.50, 'Abierta', 'EUR', 5), "
            "(1, '7', 1, 2, 1, 1, 'Abierta', 'EUR', 7), (1, '7', 2, 5, 1, 1, 'Pendiente', "
            "'EUR', 7), (1, '7', 3, 3, 1, 1, 'Abierta', 'EUR', 7), (1, '7', 4, 3, 1, 1, "
            "'Abierta', 'EUR', 7), (2, '20', 1, 6, 1, 2, 'Abierta', 'EUR', 1);"));
        v = Forms::get<sales::fKUZ>();
        // frm says which window the screen was called from. Here it is the screen itself;
        // TableSelection points it at another widget to show that the waiter's card is then not
        // asked for.
        v->frm = v;
        // Answers each dialog a case opens and writes down what it said, in the order shown. It
        // reads respuesta and teclado through this when the dialog opens, so a case may set them
        // after inicio() and still be obeyed. Dialogs with no branch of their own are recorded by
        // object name and cancelled.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                dialogos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            } else if (n == QLatin1String("MsgBox")) {
                dialogos << static_cast<QMessageBox &>(d).text();
                // The early return matters: the reject() at the end would otherwise follow this
                // answer.
                d.done(respuesta);
                return;
            } else if (n == QLatin1String("frmNum")) {
                dialogos << QStringLiteral("frmNum ") + d.windowTitle();
                // Without a value in teclado the number pad falls through to reject(), which is
                // how a case plays a waiter who cancels it.
                if (teclado) {
                    auto &t = static_cast<dialogs::frmNum &>(d);
                    // digitValue() turns '6' into 6 and gives -1 for a character that is not a
                    // digit, so teclado must hold digits only.
                    for (QChar c : *teclado)
                        t.pressKey(c.digitValue());
                    t.bAceptar->press();
                    return;
                }
            } else {
                dialogos << n;
            }
            d.reject();
        });
    }

    // Table `mesa` in use (held as the screen holds it), the department's list read, the
    // keypad and the waiter as given; nothing held elsewhere, nothing shown yet.
    void inicio(const QString &mesa, const QString &panta = {},
        const QString &camarero = QStringLiteral("2"))
    {
        // Clears the holds of both terminals straight in the table, because a case may end with
        // either of them holding something. The screen then takes its own hold again: after
        // inicio("7") the tests find 7 held with no further call.
        sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL;"));
        // With the flag up, the cursor moves caused by reading the list do not change the table in
        // use. It must come down again before the case acts, or moving along the list would have
        // no effect on the table.
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(camarero);
        // Passing through an empty caption makes the next assignment a real change even when the
        // previous case ended on the same table.
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(mesa);
        // The display is emptied before the list is read and filled after it, because LeeMesas
        // wipes a pending quantity: a "3*" written earlier would be gone before the case started.
        v->cPanta->clear();
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cPanta->setText(panta);
        // A case that runs off the end of the list leaves both arrows disabled, and the next one
        // may need to press them.
        v->bArribaM->setEnabled(true);
        v->bAbajoM->setEnabled(true);
        // Comes last so that a dialog shown while preparing the screen is not counted against the
        // case.
        dialogos.clear();
    }

    // The list as "Mesa/Edo/Pax", sorted: rows of equal nMesaOrden come in any order.
    QString lista() const
    {
        QStringList filas;
        for (int i = 0; i < v->Data2->rowCount(); ++i)
            filas << v->Data2->value(i, QStringLiteral("Mesa")).toString() + u'/'
                    + v->Data2->value(i, QStringLiteral("Edo")).toString() + u'/'
                    + v->Data2->value(i, QStringLiteral("Comensales")).toString();
        // The sort is by text, not by number, so "20/Abierta/6" comes before "3/Abierta/2".
        // Expected lists have to be written in that order.
        filas.sort();
        return filas.join(u' ');
    }

    // The table under the list's cursor, which is not necessarily the table in use. A dash means
    // the cursor is on no row, as after moving past the end or when the table on screen has no
    // lines in the list.
    QString fila() const
    {
        return v->Data2->currentRow() < 0 ? QStringLiteral("-")
                                          : v->Data2->value(QStringLiteral("Mesa")).toString();
    }

    // The tables held by whichever terminal, read from the database and not from the screen. A
    // hold is a mark on the table's rows in TiraAbierta, so a table with several lines counts once
    // through DISTINCT, and a table with no lines cannot show up here at all.
    QString retenidas()
    {
        auto filas = db().query(QStringLiteral("SELECT DISTINCT Mesa FROM TiraAbierta WHERE "
                                               "Bloqueada = 1 ORDER BY Mesa"));
        EXPECT_TRUE(filas.ok());
        QStringList mesas;
        for (const QSqlRecord &r : *filas)
            mesas << r.value(0).toString();
        return mesas.join(u' ');
    }

    // The covers stored in each line of the table, in line order: table 7 starts as "2,5,3,3". It
    // shows whether a change reached the database or stayed on the screen.
    QString comensalesGuardados(const QString &mesa)
    {
        auto filas = db().query(QStringLiteral("SELECT Comensales FROM TiraAbierta WHERE "
                                               "Departamento = 1 AND Mesa = ? ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(filas.ok());
        QStringList c;
        for (const QSqlRecord &r : *filas)
            c << r.value(0).toString();
        return c.join(u',');
    }

    // What a case leaves on the screen.
    struct Estado
    {
        QString mesa, panta, comensales, camarero, dpto, lista, fila, retenidas;
        QStringList dialogos;
    };
    // The values fill Estado by position. The first eight fields share the type QString, so
    // swapping two here or in the struct would still compile and only mix up what is compared.
    Estado estado()
    {
        return { v->cMesa->caption(), v->cPanta->text(), v->cComensales->caption(),
            v->cCamarero->caption(), v->cCodDpto->caption(), lista(), fila(), retenidas(),
            dialogos };
    }

    // A table of cases: each starts from inicio(), acts, and compares what it left with
    // `espera`, the fields left empty-optional being no matter.
    struct Espera
    {
        // An optional left empty skips the check, while .mesa = "" demands an empty caption; the
        // two must not be confused. Designated initialisers need the fields in this order, so a
        // new one has to go where the existing cases can still name theirs in sequence.
        std::optional<QString> mesa = {}, panta = {}, comensales = {}, camarero = {}, dpto = {},
                               lista = {}, fila = {}, retenidas = {};
        // Not optional, unlike the rest: a case that names no dialogs is asserting that none
        // appeared.
        QStringList dialogos = {};
    };
    void compara(const char *nombre, const Espera &e)
    {
        const Estado s = estado();
        // The case name and the field name go into the failure message, since every row of a table
        // of cases fails from this same line.
        auto mira = [nombre](const char *campo, const std::optional<QString> &esperado,
                        const QString &real) {
            if (esperado) {
                EXPECT_EQ(t(real), t(*esperado)) << nombre << ": " << campo;
            }
        };
        mira("cMesa", e.mesa, s.mesa);
        mira("cPanta", e.panta, s.panta);
        mira("cComensales", e.comensales, s.comensales);
        mira("cCamarero", e.camarero, s.camarero);
        mira("cCodDpto", e.dpto, s.dpto);
        mira("lista", e.lista, s.lista);
        mira("fila", e.fila, s.fila);
        mira("retenidas", e.retenidas, s.retenidas);
        EXPECT_EQ(t(s.dialogos), t(e.dialogos)) << nombre;
    }

    sales::fKUZ *v = nullptr;
    QStringList dialogos;
    // The button given to message boxes. Covers sets it for each case; the other tests rely on
    // Yes.
    int respuesta = QMessageBox::Yes;
    // Digits to type on the number pad before accepting it; with no value the pad is cancelled.
    std::optional<QString> teclado;
};

// Department 1 as lista() returns it. Table 7 takes two entries because its lines are in two
// states.
const QString kLista1 = QStringLiteral("3/Abierta/2 5/Abierta/4 7/Abierta/3 7/Pendiente/5");

TEST_P(MesasVentas, OpenTablesList)
{
    // Adds a table behind the screen's back, so that its presence in the list tells whether the
    // list was really read again.
    auto nueve = [this] {
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Comensales, Edo, "
                           "nMesaOrden) VALUES (1, '9', 1, 'Abierta', 9);"));
    };
    auto quitaNueve = [this] { sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '9';")); };
    // Puts the tables of both departments in the list without going through the screen's own
    // reading, so the effect of new rows alone can be seen.
    auto todas = [this] { v->Data2->setRows(*data::MesasAbiertas(std::nullopt)); };
    const QString kTodas = QStringLiteral("20/Abierta/6 ") + kLista1;
    struct Caso
    {
        const char *nombre;
        QString mesa;
        QString panta;
        std::function<void()> accion;
        Espera espera;
        // Runs after the comparison, for checks that Espera has no field for, such as enabled
        // arrows or the positioning flag.
        std::function<void()> despues = {};
    };
    // LeeMesas returns the cursor to the table in use (row 7), while ActualizaMesas leaves it on
    // the first row (3). Both drop a quantity such as "3*" and keep a plain "12", which may be a
    // table number still being typed. Moving the cursor changes the table in use only when covers
    // are shown and the flag is down, and it does not do so when rows are merely replaced.
    const Caso casos[] = {
        { "una mesa en dos estados", {}, {}, [&] { v->LeeMesas(); },
            { .mesa = "", .lista = kLista1, .fila = "3" } },
        { "la mesa en uso vuelve a ser la actual", "7", {}, [&] { v->LeeMesas(); },
            { .mesa = "7", .comensales = "3", .lista = kLista1, .fila = "7" } },
        { "3* se vacía al leer", "7", "3*", [&] { v->LeeMesas(); },
            { .mesa = "7", .panta = "", .fila = "7" } },
        { "12 se queda al leer", "7", "12", [&] { v->LeeMesas(); },
            { .mesa = "7", .panta = "12", .fila = "7" } },
        { "3* se vacía al refrescar", "7", "3*", [&] { v->ActualizaMesas(); },
            { .mesa = "7", .panta = "", .fila = "3" } },
        { "12 se queda al refrescar", "7", "12", [&] { v->ActualizaMesas(); },
            { .mesa = "7", .panta = "12", .fila = "3" } },
        { "la mesa cobrada se fue", "7", {},
            [&] {
                // Gone from the department while the list is read.
                sql(QStringLiteral("UPDATE TiraAbierta SET Departamento = 3 WHERE Mesa = '7';"));
                // The list must be read between the two updates. Table 7 is back in the database
                // before the comparison, but the screen's rows were taken while it was away, so 7
                // is missing from the list and the cursor has no row.
                v->LeeMesas();
                sql(QStringLiteral("UPDATE TiraAbierta SET Departamento = 1 WHERE Mesa = '7';"));
            },
            { .mesa = "7", .lista = "3/Abierta/2 5/Abierta/4", .fila = "-" },
            [&] {
                EXPECT_FALSE(v->bArribaM->isEnabled());
                EXPECT_FALSE(v->bAbajoM->isEnabled());
            } },
        { "el reloj no toca la mesa en uso", "7", "3*",
            [&] {
                nueve();
                // With table 7 in use the tick reads nothing: table 9 stays out of the list and
                // "3*" stays on the display.
                v->Timer1->tick();
                quitaNueve();
            },
            { .mesa = "7", .panta = "3*", .lista = kLista1 } },
        { "el reloj refresca sin mesa", {}, "3*",
            [&] {
                nueve();
                // The same tick with no table in use does read the list. Table 9 is deleted right
                // after, yet its row is still among those the screen loaded, and the "3*" is gone
                // as with any refresh.
                v->Timer1->tick();
                quitaNueve();
            },
            { .mesa = "", .panta = "", .lista = kLista1 + " 9/Abierta/1" } },
        { "el reloj apagado", {}, "3*",
            [&] {
                // The same start as the case before, with the clock switched off: nothing is read
                // and "3*" stays. Param is shared by the cases, so the switch goes back to "1"
                // before leaving.
                Param.lTimerActualizaMesas = QStringLiteral("0");
                nueve();
                v->Timer1->tick();
                quitaNueve();
                Param.lTimerActualizaMesas = QStringLiteral("1");
            },
            { .mesa = "", .panta = "3*", .lista = kLista1 } },
        // The table left is let go: one passed on the way must not stay held.
        { "bajar a otra mesa la pone en uso", "7", {}, [&] { v->Data2->moveTo(1); },
            { .mesa = "5", .comensales = "4", .fila = "5", .retenidas = "5" } },
        { "pasado el final la mesa sigue", "7", {}, [&] { v->Data2->moveTo(v->Data2->rowCount()); },
            { .mesa = "7", .comensales = "3", .fila = "-" },
            [&] {
                // The list has four rows, so moving to index 4 leaves no current row. There is
                // nothing to step from, and both arrows go off while table 7 stays in use.
                EXPECT_FALSE(v->bArribaM->isEnabled());
                EXPECT_FALSE(v->bAbajoM->isEnabled());
            } },
        { "sin comensales moverse no cambia la mesa", {}, {}, [&] { v->Data2->moveTo(1); },
            { .mesa = "", .fila = "5", .retenidas = "" } },
        { "mientras se posiciona tampoco", "7", {},
            [&] {
                // Row 1 is table 5. The cursor arrives there, but with the flag up table 7 keeps
                // both the screen and its hold.
                v->lPosicionandoMesa = true;
                v->Data2->moveTo(1);
                v->lPosicionandoMesa = false;
            },
            { .mesa = "7", .fila = "5", .retenidas = "7" } },
        { "filas nuevas no mueven la mesa", "7", {}, todas,
            { .mesa = "7", .dpto = "1", .lista = kTodas, .fila = "20" } },
        { "una fila de otro departamento lo trae", "7", {},
            [&] {
                todas();
                // New rows leave the cursor on the first one, table 20, without taking it.
                // Stepping away and back makes arriving at 20 a real move, which brings its
                // department 2 along.
                v->Data2->moveTo(1);
                v->Data2->moveFirst();
            },
            { .mesa = "20", .dpto = "2" } },
        { "sin camarero se le pregunta", "7", {},
            [&] {
                // With no waiter the tap opens frmIntroCam; the script cancels it, so table 7
                // stays.
                v->cCamarero->setCaption(QString());
                v->dxDBGrid2_Click();
            },
            { .mesa = "7", .dialogos = { "frmIntroCam" } } },
        { "sin camarero y con tarjetas nada", "7", {},
            [&] {
                // When waiters identify themselves by card, the same tap asks nothing.
                Param.lTarjetaCamareroVornisk = QStringLiteral("1");
                v->cCamarero->setCaption(QString());
                v->dxDBGrid2_Click();
                Param.lTarjetaCamareroVornisk = QStringLiteral("0");
            },
            { .mesa = "7", .dialogos = {} } },
        // The list of every department marks the table on screen: a new one has no row.
        { "12 tecleado y un toque", "7", "12", [&] { v->dxDBGrid2_Click(); },
            { .mesa = "12", .panta = "", .lista = kTodas, .fila = "-", .retenidas = "" },
            [&] { EXPECT_FALSE(v->lPosicionandoMesa); } },
        // A booking by barcode leaves the flag set: the cursor reached 5 quietly.
        { "el toque suelta la mesa que deja", "3", {},
            [&] {
                // The cursor reaches row 1 without taking table 5 because the flag is up. The tap
                // then has to do it all: take 5, bring its 4 covers, let 3 go and lower the flag.
                v->lPosicionandoMesa = true;
                v->Data2->moveTo(1);
                v->dxDBGrid2_Click();
            },
            { .mesa = "5", .comensales = "4", .retenidas = "5" },
            [&] { EXPECT_FALSE(v->lPosicionandoMesa); } },
        // A hold of its own left from before goes with the table even with holds off.
        { "sin retención se suelta lo propio", "3", {},
            [&] {
                v->lPosicionandoMesa = true;
                v->Data2->moveTo(1);
                // Switched off only after inicio() has left table 3 held, so there is a hold of
                // its own to drop. Table 5 is then taken without being held, hence no holds at the
                // end.
                Param.lBloqueoMesasAbiertas = 0;
                v->dxDBGrid2_Click();
                Param.lBloqueoMesasAbiertas = 1;
            },
            { .mesa = "5", .comensales = "4", .retenidas = "" } },
    };
    for (const Caso &c : casos) {
        inicio(c.mesa, c.panta);
        c.accion();
        compara(c.nombre, c.espera);
        if (c.despues)
            c.despues();
    }
}

// A finger on a row of the grid: the cursor moves there first (with covers shown, that alone
// makes the row's table the one in use), then the pick runs.
// Escape, wherever the focus is, leaves the sales screen up with its table held: it would hide
// the only window shown while selling and end the terminal. The window manager's close
// (Alt+F4) does what "Salir" does: the screen goes and the table is released.
TEST_P(MesasVentas, EscapeKeepsTheScreenAndAWindowManagersCloseActsAsSalir)
{
    v->show();
    inicio(QStringLiteral("3"));
    // Makes sure there is a hold to lose before the keys are tried; otherwise an Escape that
    // released the table would go unnoticed.
    data::BloqueaMesa(1, QStringLiteral("3"));
    ASSERT_EQ(retenidas(), QStringLiteral("3"));
    for (QWidget *foco : { static_cast<QWidget *>(v), static_cast<QWidget *>(v->cPanta),
             static_cast<QWidget *>(v->dxDBGrid1) }) {
        SCOPED_TRACE(foco->objectName().toStdString());
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_Escape);
        // Lets queued events run, so that a hide or close put off by the key press has happened
        // before visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(retenidas(), QStringLiteral("3"));
    }
    // close() returns false because the close event is not accepted: the screen hides itself and
    // releases the table, and the form stays loaded for the next time.
    EXPECT_FALSE(v->close());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(retenidas(), QString());
    EXPECT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

// Left by "Salir" or by the window manager's close, the screen comes back empty when the menu's
// "KUZ" opens it again: not the old table with a line another terminal booked meanwhile.
TEST_P(MesasVentas, TheScreenComesBackEmptyAfterSalirOrAWindowManagersClose)
{
    // A connection of its own, so the line booked below comes from outside the screen, as another
    // terminal's would.
    auto terminalA = secondConnection();
    const std::pair<const char *, std::function<void()>> salidas[] = {
        { "Salir", [&] { v->bSalir->press(); } },
        { "cierre", [&] { v->close(); } },
    };
    for (const auto &[nombre, sale] : salidas) {
        SCOPED_TRACE(nombre);
        v->show();
        inicio(QStringLiteral("3"));
        sale();
        ASSERT_FALSE(v->isVisible());
        // Written while the screen is away. A screen that came back on table 3 would show this
        // line of 5 in its grid and its total; the checks below want no table, no grid and a zero
        // total.
        ASSERT_TRUE(terminalA
                        ->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Unidades, Importe, Edo, "
                                              "Moneda, nMesaOrden) VALUES (1, '3', 9, 2, 1, 5, "
                                              "'Abierta', 'EUR', 3)"))
                        .ok());
        // The menu's "KUZ".
        v->lCarga = true;
        v->showForm();
        EXPECT_TRUE(v->cMesa->caption().isEmpty());
        EXPECT_TRUE(v->dxDBGrid1->isHidden());
        // The zero is formatted with the same function the total uses, so the test does not depend
        // on how amounts are written.
        EXPECT_EQ(t(v->lTotal->text()), t(data::textoTotal(Importe())));
        EXPECT_EQ(t(retenidas()), "");
        // Secuencia 9 singles out the extra line. Removing it lets the second way out start from
        // the same lines as the first.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia = 9;"));
    }
}

TEST_P(MesasVentas, ATapOnTheGridPicksItsRow)
{
    v->show();
    // With covers shown, the cursor's move to the row already takes the table and the pick finds
    // it in use; with none, the move takes nothing and the pick does the work. Both rounds must
    // end on the same table, covers and hold.
    for (const QString &comensales : { QString(), QStringLiteral("2") }) {
        inicio(QStringLiteral("3"));
        // Must follow inicio(), since putting table 3 on the screen brings its own covers.
        v->cComensales->setCaption(comensales);
        auto *grid = v->dxDBGrid2;
        // Row 1 of department 1 is table 5. visualRect gives viewport coordinates, so the click is
        // sent to the viewport and not to the grid.
        const QRect celda = grid->visualRect(grid->model()->index(1, 1));
        ASSERT_TRUE(celda.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        EXPECT_EQ(t(v->cMesa->caption()), "5");
        EXPECT_EQ(t(v->cComensales->caption()), "4");
        // Moving along the list, or the pick, lets the table it leaves go.
        EXPECT_EQ(t(retenidas()), "5");
    }
}

TEST_P(MesasVentas, TableSelection)
{
    // Another window for frm to point at, in the case where the sales screen was called from
    // frmCob2.
    QWidget cobro;
    cobro.setObjectName(QStringLiteral("frmCob2"));
    // The new-table key also puts the next line back on the first course.
    auto nuevaMesa = [&] {
        // The course keys are put in the wrong position first, so the checks below prove a change.
        // They run for refused numbers too: the key goes back to the first course even when "12,5"
        // is rejected.
        v->bOrden(0)->setValue(false);
        v->bOrden(2)->setValue(true);
        v->bNuevaMesa->press();
        EXPECT_TRUE(v->bOrden(0)->value());
        EXPECT_FALSE(v->bOrden(2)->value());
    };
    auto clicMesa = [&] { v->cMesa_Click(); };
    // The script records a notice as its title, a colon and its message, so the expected texts are
    // written the same way.
    const QString coma = QStringLiteral("Error al crear Mesa: No se puede crear una mesa con ','");
    const QString largo = QStringLiteral("Error al crear Mesa: Código de mesa demasiado largo");
    // 21 characters, one more than a table code may have; left(20) of it is accepted as a table.
    const QString veintiuno = QStringLiteral("123456789012345678901");
    struct Caso
    {
        const char *nombre;
        QString mesa;
        QString panta;
        QString camarero;
        // Runs after inicio() and before accion, so the changed settings affect the action and not
        // the preparation.
        std::function<void()> ajustes;
        std::function<void()> accion;
        Espera espera;
        std::function<void()> despues = {};
    };
    // The new-table key and a tap on the table field read the display differently. The key takes
    // "3*" as a quantity: it leaves the table and keeps the text. The tap opens a table called
    // "3*". Without a waiter the key still changes table, whereas the tap stays on 7 and empties
    // the display. Table 12 has no lines, so after moving to it no hold is found: there are no
    // rows to mark.
    const Caso casos[] = {
        { "12,5", "7", "12,5", "2", {}, nuevaMesa,
            { .mesa = "7", .panta = "12,5", .retenidas = "7", .dialogos = { coma } } },
        { "3*,5 tampoco", "7", "3*,5", "2", {}, nuevaMesa,
            { .mesa = "7", .panta = "3*,5", .dialogos = { coma } } },
        { "21 caracteres", "7", veintiuno, "2", {}, nuevaMesa,
            { .mesa = "7", .panta = veintiuno, .retenidas = "7", .dialogos = { largo } } },
        { "20 caracteres valen", "7", veintiuno.left(20), "2", {}, nuevaMesa,
            { .mesa = veintiuno.left(20), .panta = "" } },
        { "otra mesa suelta la que deja", "7", "12", "2", {}, nuevaMesa,
            { .mesa = "12", .panta = "", .comensales = "", .fila = "-", .retenidas = "" } },
        { "otra mesa con lBloqueaAperturaMesas 0 también", "7", "12", "2",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("0"); }, nuevaMesa,
            { .mesa = "12", .panta = "", .retenidas = "" } },
        { "otra mesa ya abierta", "3", "5", "2", {}, nuevaMesa,
            { .mesa = "5", .panta = "", .comensales = "4", .retenidas = "5" } },
        { "sin camarero", "7", "12", "", {}, nuevaMesa,
            { .mesa = "12", .panta = "", .camarero = "", .dialogos = {} } },
        { "la misma mesa otra vez", "7", "7", "2", {}, nuevaMesa,
            { .mesa = "7", .panta = "", .comensales = "3", .fila = "7", .retenidas = "7" } },
        { "dejar la mesa", "7", "", "2", [] { Param.lLiberaCamarero = QStringLiteral("1"); },
            nuevaMesa, { .mesa = "", .comensales = "", .camarero = "", .retenidas = "" },
            [&] {
                // Leaving the table with lLiberaCamarero "1" also drops the waiter's name, the
                // grid of lines and the delete key, none of which Espera covers.
                EXPECT_TRUE(v->cCamareroNombre->caption().isEmpty());
                EXPECT_TRUE(v->dxDBGrid1->isHidden());
                EXPECT_FALSE(v->bBorrar->isEnabled());
            } },
        { "3* deja la mesa y se queda", "7", "3*", "2", {}, nuevaMesa,
            { .mesa = "", .panta = "3*", .camarero = "2", .retenidas = "" } },
        { "sin mesa pide tarjeta", "", "", "2",
            [] { Param.lTarjetaCamareroVornisk = QStringLiteral("1"); }, nuevaMesa,
            { .mesa = "", .camarero = "", .dialogos = { "FrmTarjCam" } } },
        { "llamado desde el cobro no", "", "", "2",
            [&] {
                // Differs from the case before only in frm. Called from another window, the screen
                // neither asks for a card nor drops waiter 2.
                Param.lTarjetaCamareroVornisk = QStringLiteral("1");
                v->frm = &cobro;
            },
            nuevaMesa, { .camarero = "2", .dialogos = {} } },
        { "dejar la mesa con camarero fijo", "7", "", "2",
            [] { Param.lTarjetaCamareroVornisk = QStringLiteral("1"); }, nuevaMesa,
            { .mesa = "", .camarero = "2", .dialogos = {} } },
        { "dejar la mesa y el camarero", "7", "", "2",
            [] {
                // With cards alone, leaving table 7 keeps waiter 2 and asks nothing. Once
                // lLiberaCamarero frees the waiter as well, there is none left and the card is
                // asked for.
                Param.lTarjetaCamareroVornisk = QStringLiteral("1");
                Param.lLiberaCamarero = QStringLiteral("1");
            },
            nuevaMesa, { .mesa = "", .camarero = "", .dialogos = { "FrmTarjCam" } } },
        { "dejar la mesa: plano y tarifas", "7", "", "2",
            [&] {
                // With the floor plan active, leaving the table opens the plan; there are no plans
                // in the data, so the notice about that comes before FrmPlaV.
                Param.lPlanoMesasActivo = true;
                Param.lPlanningMesas = QStringLiteral("1");
                Param.NoDejarActivadoBtnTarifas = 1;
                // The three rate keys go down first, so that finding only the first one down
                // afterwards shows the key reset them.
                for (int i = 0; i < 3; ++i)
                    v->bTarifa(i)->setValue(true);
            },
            nuevaMesa, { .mesa = "", .dialogos = { "No existen Planos creados...", "FrmPlaV" } },
            [&] {
                EXPECT_TRUE(v->bTarifa(0)->value());
                EXPECT_FALSE(v->bTarifa(1)->value());
                EXPECT_FALSE(v->bTarifa(2)->value());
            } },
        { "clic en la mesa sin abrir mesas", "7", "12", "2", {}, clicMesa,
            { .mesa = "7", .panta = "", .retenidas = "7" } },
        { "clic en la mesa abre 3*", "7", "3*", "2",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("0"); }, clicMesa,
            { .mesa = "3*", .panta = "", .comensales = "", .retenidas = "" } },
        { "clic en la mesa suelta la que deja", "7", "5", "2",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("2"); }, clicMesa,
            { .mesa = "5", .panta = "", .retenidas = "5" } },
        { "clic en la mesa con coma", "7", "1,2", "2",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("0"); }, clicMesa,
            { .mesa = "7", .panta = "1,2", .dialogos = { coma } } },
        { "clic en la mesa demasiado larga", "7", veintiuno, "2",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("0"); }, clicMesa,
            { .mesa = "7", .panta = veintiuno, .dialogos = { largo } } },
        { "clic en la mesa sin camarero", "7", "5", "",
            [] { Param.lBloqueaAperturaMesas = QStringLiteral("0"); }, clicMesa,
            { .mesa = "7", .panta = "" } },
        { "datos de la mesa", "7", "", "2", {}, [&] { v->bVerMesa->press(); },
            { .mesa = "7", .dialogos = { "frmMesa" } } },
        { "datos de una mesa sin líneas", "12", "", "2", {}, [&] { v->bVerMesa->press(); },
            { .mesa = "12", .dialogos = {} } },
        { "traspaso sin permiso", "7", "", "3", {}, [&] { v->bTraspasoL->press(); },
            { .mesa = "7", .dialogos = { "Error: Usuario no autorizado..." } } },
        { "traspaso", "7", "", "2", [] { Param.lTrasLin = QStringLiteral("0"); },
            [&] { v->bTraspasoL->press(); }, { .dialogos = { "frmTrLin" } } },
        { "traspaso sin mesa", "", "", "2", {}, [&] { v->bTraspasoL->press(); },
            { .dialogos = {} } },
    };
    for (const Caso &c : casos) {
        // The cases change these settings and none puts them back, so each starts from the same
        // values. They must be set before inicio(), which already works with them.
        Param.lBloqueaAperturaMesas = QStringLiteral("1");
        Param.lLiberaCamarero = QStringLiteral("0");
        Param.lTarjetaCamareroVornisk = QStringLiteral("0");
        Param.lPlanoMesasActivo = false;
        Param.NoDejarActivadoBtnTarifas = 0;
        v->frm = v;
        inicio(c.mesa, c.panta, c.camarero);
        if (c.ajustes)
            c.ajustes();
        c.accion();
        compara(c.nombre, c.espera);
        if (c.despues)
            c.despues();
    }
}

// The sign, "B" and course keys.
TEST_P(MesasVentas, SignBarAndCourseKeys)
{
    // Takes the sign key away from waiter 3, as the refusals expected below show; waiter 2 keeps
    // it.
    sql(QStringLiteral("UPDATE Personal SET Anular = 1 WHERE IdCodPersonal = 3;"));
    // Hides the fixture's member of the same name inside this test: here it receives text from a
    // dialog instead of supplying digits to one.
    QString teclado; // what the touch keyboard opened with
    // Replaces the fixture's script, because the touch keyboard's text has to be read while the
    // dialog is still open.
    Modal::script([&](QDialog &d) {
        const QString n = d.objectName();
        if (n == QLatin1String("frmAviso"))
            dialogos << d.windowTitle() + QStringLiteral(": ")
                    + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
        else
            dialogos << n;
        if (n == QLatin1String("frmTeclado"))
            teclado = static_cast<dialogs::frmTeclado &>(d).cPanta->toPlainText();
        d.reject();
    });
    const QString refusal = QStringLiteral("Falta de privilegios: Opción No Disponible");
    // Not a key number for bNum(), so it can stand for the sign key in the same list.
    const int signo = -1;
    struct Caso
    {
        const char *nombre;
        const char *camarero;
        const char *trabajaBarra;
        const char *antes;
        std::vector<int> teclas; // -1: the sign key
        const char *despues;
        QStringList dialogos;
    };
    // The sign key adds a leading minus or removes it, and touches only that one: "-5-" becomes
    // "5-". An empty display stays empty. Permission is looked at before the display, so waiter 3
    // is refused even with nothing typed, while no waiter at all means nothing happens and nothing
    // is said. The bar key writes "B" with lTrabajaBarra "0" and opens the keyboard with "1";
    // cancelling that leaves "14" as it was.
    const Caso casos[] = {
        { "número con signo", "2", "0", "", { 1, 2, 12, 5, signo }, "-12,5", {} },
        { "signo dos veces", "2", "0", "", { 1, 2, 12, 5, signo, signo }, "12,5", {} },
        { "pantalla vacía", "2", "0", "", { signo }, "", {} },
        { "solo el primer menos", "2", "0", "-5-", { signo }, "5-", {} },
        { "sin camarero", "", "0", "7", { signo }, "7", {} },
        { "camarero sin permiso", "3", "0", "7", { signo }, "7", { refusal } },
        { "sin permiso y vacía", "3", "0", "", { signo }, "", { refusal } },
        { "B en barra apagada", "2", "0", "", { 1, 4, 13 }, "14B", {} },
        { "B abre el teclado", "2", "1", "", { 1, 4, 13 }, "14", { QStringLiteral("frmTeclado") } },
        { "C vacía y dos comas", "2", "0", "", { 10, 12, 12 }, ",,", {} },
    };
    for (const Caso &c : casos) {
        inicio(QString(), QString::fromUtf8(c.antes), QString::fromLatin1(c.camarero));
        Param.lTrabajaBarra = QString::fromLatin1(c.trabajaBarra);
        // Emptied for each case so that the "14" checked below cannot come from an earlier
        // keyboard.
        teclado.clear();
        for (int t : c.teclas) {
            if (t == signo)
                v->bSigno->press();
            else
                v->bNum(t)->press();
        }
        EXPECT_EQ(t(v->cPanta->text()), c.despues) << c.nombre;
        EXPECT_EQ(t(dialogos), t(c.dialogos)) << c.nombre;
        if (c.dialogos.contains(QStringLiteral("frmTeclado"))) {
            EXPECT_EQ(t(teclado), "14") << c.nombre;
        }
    }

    // A course key stays down when pressed; released, it only goes up.
    inicio(QString());
    // The first course key is down beforehand to show that these keys do not exclude each other:
    // pressing and releasing the third leaves the first as it was.
    v->bOrden(0)->setValue(true);
    v->bOrden(2)->click();
    EXPECT_TRUE(v->bOrden(2)->value());
    EXPECT_TRUE(v->bOrden(0)->value());
    v->bOrden(2)->click();
    EXPECT_FALSE(v->bOrden(2)->value());
    EXPECT_TRUE(v->bOrden(0)->value());
}

TEST_P(MesasVentas, Covers)
{
    const QString seguro = QStringLiteral("Has puesto %1 Comensales!. ¿Esta Seguro? ");
    const QString sinMesa = QStringLiteral("Debes introducir nº de Mesa");
    struct Caso
    {
        const char *nombre;
        // No value means an empty Configuracion table, which is not the same as a maximum of 0,
        // although both make the screen ask before taking 4 covers.
        std::optional<int> maxPax; // no Configuracion row without one
        QString mesa;
        QString panta;
        int respuesta;
        std::optional<QString> teclado;
        bool servicioPorPax;
        QString comensales;
        QString guardados; // of table 7
        QStringList dialogos;
    };
    // The question comes when the covers reach the maximum, not only above it: with 8, typing 8
    // asks and "007" does not. Accepted covers typed on the display go to every line of the table,
    // the Pendiente one included. Covers from the number pad change the screen but leave the lines
    // at "2,5,3,3". The pad opens when the display is empty or repeats the covers already shown.
    // "*3" has no leading digit and 99999999999 does not fit an int; both are refused.
    const Caso casos[] = {
        { "8 con máximo 8, no", 8, "7", "8", QMessageBox::No, {}, false, "3", "2,5,3,3",
            { seguro.arg(8) } },
        { "8 con máximo 8, sí", 8, "7", "8", QMessageBox::Yes, {}, false, "8", "8,8,8,8",
            { seguro.arg(8) } },
        { "007", 8, "7", "007", QMessageBox::No, {}, false, "7", "7,7,7,7", {} },
        { "4 con máximo 0", 0, "7", "4", QMessageBox::No, {}, false, "3", "2,5,3,3",
            { seguro.arg(4) } },
        { "sin configuración se pregunta", std::nullopt, "7", "4", QMessageBox::Yes, {}, false, "4",
            "4,4,4,4", { seguro.arg(4) } },
        { "2* da 2", 8, "7", "2*", QMessageBox::No, {}, false, "2", "2,2,2,2", {} },
        { "sin cifra delante", 8, "7", "*3", QMessageBox::Yes, {}, false, "3", "2,5,3,3",
            { "Comensales: Número de comensales no válido" } },
        { "más de los que caben", 8, "7", "99999999999", QMessageBox::Yes, {}, false, "3",
            "2,5,3,3", { "Comensales: Número de comensales no válido" } },
        { "con el teclado", 8, "7", "", QMessageBox::Yes, QStringLiteral("6"), false, "6",
            "2,5,3,3", { "frmNum INTRODUCE COMENSALES" } },
        { "los mismos del teclado", 8, "7", "3", QMessageBox::Yes, std::nullopt, false, "3",
            "2,5,3,3", { "frmNum INTRODUCE COMENSALES" } },
        { "servicio por comensal sin mesa", 8, "", "", QMessageBox::Yes, std::nullopt, true, "1",
            "2,5,3,3", { "frmNum INTRODUCE COMENSALES", sinMesa } },
        // The service line follows the covers: it comes with them, 5 units.
        { "servicio por comensal con mesa", 8, "7", "5", QMessageBox::Yes, std::nullopt, true, "5",
            "5,5,5,5,5", {} },
    };
    // Earlier cases rewrite the covers, so table 7 returns to "2,5,3,3" and the maximum is taken
    // out before each one.
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM Configuracion;"
                           "UPDATE TiraAbierta SET Comensales = CASE Secuencia WHEN 1 THEN 2 "
                           "WHEN 2 THEN 5 ELSE 3 END WHERE Mesa = '7';"));
        if (c.maxPax) {
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO Configuracion (MaxPaxMesa) VALUES (?)"),
                        { *c.maxPax })
                    .ok());
        }
        // Service per cover applies only where a case asks for it; article 1 is the one the added
        // line must carry.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET AñadeServicio = ?, "
                                             "CargaServicioPorcentaje = 0, FamiliaServicio = 9, "
                                             "ArticuloServicio = 1"),
                            { c.servicioPorPax ? 1 : 0 })
                        .ok());
        inicio(c.mesa, c.panta);
        // Set after inicio() and before the tap, since the fixture's script reads both values at
        // the moment a dialog opens.
        respuesta = c.respuesta;
        teclado = c.teclado;
        // Emits the label's signal directly, which runs what a tap on it would without having to
        // show the screen.
        emit v->Label2->clicked();
        EXPECT_EQ(t(v->cComensales->caption()), t(c.comensales)) << c.nombre;
        EXPECT_EQ(t(comensalesGuardados(QStringLiteral("7"))), t(c.guardados)) << c.nombre;
        EXPECT_EQ(t(dialogos), t(c.dialogos)) << c.nombre;
        // Whatever the outcome, refusal and cancelling included, the display ends empty, the flag
        // is down and the table has not changed.
        EXPECT_TRUE(v->cPanta->text().isEmpty()) << c.nombre;
        EXPECT_FALSE(v->lPosicionandoMesa) << c.nombre;
        EXPECT_EQ(t(v->cMesa->caption()), t(c.mesa)) << c.nombre;
    }
    auto servicio = db().scalar(QStringLiteral(
        "SELECT Unidades FROM TiraAbierta WHERE Mesa = '7' AND Secuencia = 99 AND Codigo = 1"));
    EXPECT_EQ(servicio.value().toDouble(), 5);
    // Covers typed on the keypad end on the list of every department (with no service line to
    // reload the department's own list), on the row of the table on screen.
    sql(QStringLiteral("UPDATE Departamentos SET AñadeServicio = 0;"));
    inicio(QStringLiteral("7"), QStringLiteral("6"));
    v->cComensales_Click();
    // Table 20 is there because the list now spans both departments, and the two entries for 7
    // show the 6 covers. The cursor is on 7 and the department still 1: replacing the rows has not
    // dragged the screen to the first of them.
    EXPECT_EQ(t(lista()), "20/Abierta/6 3/Abierta/2 5/Abierta/4 7/Abierta/6 7/Pendiente/6");
    EXPECT_EQ(t(fila()), "7");
    EXPECT_EQ(t(v->cCodDpto->caption()), "1");
}

// Terminal A (a second connection) holds table 9; this screen is terminal B, on table 7, with
// lBloqueaAperturaMesas "0" as the demo site has it. 9 is refused, and 7, left by that refused
// number, is let go. B's own hold never refuses B: not one it keeps now, nor one it kept from
// before; A is refused B's table by typing and by the list alike.
TEST_P(MesasVentas, AHeldTableIsRefusedAndItsOwnNeverIs)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Comensales, Edo, nMesaOrden) "
                       "VALUES (1, '9', 2, 'Abierta', 9);"));
    const QString bloqueada = QStringLiteral("Mesa Bloqueada por otro Usuario");
    Param.lBloqueaAperturaMesas = QStringLiteral("0");
    inicio(QStringLiteral("7"), QStringLiteral("9"));
    auto terminalA = secondConnection();
    // BloqueaMesa answers true when the table is refused and false when it was taken, so
    // ASSERT_FALSE here means that A now holds 9.
    ASSERT_FALSE(data::BloqueaMesa(*terminalA, 1, QStringLiteral("9"), QStringLiteral("A")));
    // Under the notice the screen shows no table: neither 9 nor the lines and total of 7.
    QString bajoAviso;
    // Looks at the screen while the notice is still open. A check after the dialog would miss an
    // old table left in view behind it.
    Modal::script([&](QDialog &d) {
        dialogos << static_cast<QMessageBox &>(d).text();
        // Table, lines, total and covers joined by slashes; a dash in the second place means that
        // the grid of lines is hidden.
        bajoAviso = v->cMesa->caption() + u'/'
            + (v->dxDBGrid1->isHidden() ? QStringLiteral("-") : QStringLiteral("lineas")) + u'/'
            + v->lTotal->text() + u'/' + v->cComensales->caption();
        d.reject();
    });
    v->bNuevaMesa->press();
    // The total under the notice is compared with the one afterwards, and the next check fixes
    // that one at zero. Together they say the total was already empty while the notice was up.
    EXPECT_EQ(t(bajoAviso), t(QStringLiteral("/-/") + v->lTotal->text() + u'/'));
    EXPECT_EQ(t(v->lTotal->text()), t(data::textoTotal(Importe())));
    EXPECT_EQ(t(dialogos), t(bloqueada));
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
    EXPECT_TRUE(v->cComensales->caption().isEmpty());
    EXPECT_TRUE(v->dxDBGrid1->isHidden());
    // Only A's hold remains: table 7 was released even though the screen did not get table 9.
    EXPECT_EQ(t(retenidas()), "9");

    // 7 held by B from before, then 90, 91, 90 as a waiter types them: 7, 5, 7.
    sql(QStringLiteral(
        "UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = 'B' WHERE Mesa = '7';"));
    // The first 7 is already marked as B's in the database, which must not refuse B. Going to 5
    // and back then checks that each step takes the new table and drops the old one: "7 9", "5 9",
    // "7 9".
    for (const char *mesa : { "7", "5", "7" }) {
        SCOPED_TRACE(mesa);
        dialogos.clear();
        v->cPanta->setText(QString::fromLatin1(mesa));
        v->bNuevaMesa->press();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        EXPECT_EQ(t(v->cMesa->caption()), mesa);
        EXPECT_EQ(t(retenidas()), t(QStringLiteral("%1 9").arg(QLatin1String(mesa))));
    }
    EXPECT_EQ(t(v->cComensales->caption()), "3");
    // B's table is A's to be refused, and a table B let go is A's to take.
    EXPECT_TRUE(data::BloqueaMesa(*terminalA, 1, QStringLiteral("7"), QStringLiteral("A")));
    // Table 5 was let go when the loop went back to 7, so A takes it: false means not refused.
    EXPECT_FALSE(data::BloqueaMesa(*terminalA, 1, QStringLiteral("5"), QStringLiteral("A")));
}

// Terminal B, this screen, on table 7 that it holds; every way of leaving the table lets it go
// at once, whatever lBloqueaAperturaMesas says: terminal A (a second connection) takes it next.
TEST_P(MesasVentas, LeavingATableReleasesItWhicheverWayItIsLeft)
{
    v->show();
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Comensales, Edo, nMesaOrden) "
                       "VALUES (1, '9', 2, 'Abierta', 9);"));
    auto terminalA = secondConnection();
    auto *grid = v->dxDBGrid2;
    struct Caso
    {
        const char *nombre;
        QString panta;
        std::function<void()> accion;
        QString mesa; // the table in use afterwards
    };
    // The last value is the table on screen afterwards. Where it is still "7", the department has
    // changed or holds were turned off; the hold on table 7 of department 1 must be gone all the
    // same.
    const Caso casos[] = {
        { "otro número y Nueva Mesa", "5", [&] { v->bNuevaMesa->press(); }, "5" },
        { "un número rehusado", "9", [&] { v->bNuevaMesa->press(); }, "" },
        { "otro número y un toque en la mesa", "5",
            [&] { QTest::mouseClick(v->cMesa, Qt::LeftButton); }, "5" },
        { "otro número sin camarero", "5",
            [&] {
                v->cCamarero->setCaption(QString());
                v->bNuevaMesa->press();
            },
            "5" },
        { "teclado vacío y Nueva Mesa, como tras un cobro", "", [&] { v->bNuevaMesa->press(); },
            "" },
        { "la flecha de la lista", "", [&] { v->bArribaM->press(); }, "5" },
        { "un toque en la lista", "",
            [&] {
                // Row 0 is table 3, so the tap lands on a table other than the one in use.
                const QRect celda = grid->visualRect(grid->model()->index(0, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
            },
            "3" },
        { "otro número y un toque en la lista", "12", [&] { v->dxDBGrid2_Click(); }, "12" },
        { "otro departamento tecleado", "2",
            [&] {
                // The "2" on the display is taken as a department number here, not as a table.
                Param.lAccesoDptos = QStringLiteral("0");
                QTest::mouseClick(v->cDpto, Qt::LeftButton);
            },
            "7" },
        { "el selector de departamentos", "", [&] { QTest::mouseClick(v->cDpto, Qt::LeftButton); },
            "" },
        { "el logo del departamento", "",
            [&] {
                terminal::nDptoAnterior = 1;
                terminal::nDptoElegido = 2;
                emit v->Image1->clicked();
            },
            "7" },
        { "el plano de mesas", "",
            [&] {
                // Only the table is filled in, so the plan's choice stays in the same department.
                plans::MesaElegida e;
                e.mesa = QStringLiteral("5");
                v->aplicaMesaPlano(e);
            },
            "5" },
        { "Bloquear", "", [&] { v->bBloqueo->press(); }, "" },
        { "Bloquear sin mesas retenidas", "",
            [&] {
                // Turned off after table 7 was held. The lock key then keeps the table on screen,
                // yet the hold taken earlier still has to go.
                Param.lBloqueoMesasAbiertas = 0;
                v->bBloqueo->press();
            },
            "7" },
        { "Salir", "", [&] { v->bSalir->press(); }, "" },
        { "el cierre del gestor de ventanas", "", [&] { v->close(); }, "" },
    };
    for (const char *apertura : { "0", "2" }) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + ", lBloqueaAperturaMesas " + apertura);
            Param.lBloqueoMesasAbiertas = 1;
            Param.lBloqueaAperturaMesas = QString::fromLatin1(apertura);
            // "Salir" and the window manager's close hide the screen, and the lock key brings up
            // its panel; both are undone before the next case.
            v->show();
            v->fBloqueo->hide();
            v->cCodDpto->setCaption(QStringLiteral("1"));
            inicio(QStringLiteral("7"), c.panta);
            // Gives the "9" case something to be refused, and in the other cases shows that
            // leaving table 7 does not depend on A holding another one.
            ASSERT_FALSE(
                data::BloqueaMesa(*terminalA, 1, QStringLiteral("9"), QStringLiteral("A")));
            ASSERT_EQ(t(retenidas()), "7 9");
            c.accion();
            EXPECT_EQ(t(v->cMesa->caption()), t(c.mesa));
            // A is turned away from the table just taken, which proves that the screen holds it
            // and does not merely show it.
            if (c.mesa == u"5" || c.mesa == u"3") { // the table taken is B's now
                EXPECT_TRUE(data::BloqueaMesa(*terminalA, 1, c.mesa, QStringLiteral("A")));
            }
            Param.lBloqueoMesasAbiertas = 1;
            // The proof that table 7 was released: A asks for it and is not refused. Holds are
            // switched on again just before, because one case turns them off.
            EXPECT_FALSE(
                data::BloqueaMesa(*terminalA, 1, QStringLiteral("7"), QStringLiteral("A")));
            sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL;"));
        }
    }
}

// Terminal B, this screen, on table 7 that it holds, goes to another table by a typed number or
// the floor plan: the next table is held and 7 let go in one step; refused (A holds it), the
// screen is left with no table and 7 is let go in that step all the same. Terminal A (a second
// connection) reads the holds.
TEST_P(MesasVentas, ATypedOrDrawnTableTakenOrRefusedLetsTheOneLeftGo)
{
    v->show();
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Comensales, Edo, nMesaOrden) "
                       "VALUES (1, '9', 2, 'Abierta', 9);"));
    const QString bloqueada = QStringLiteral("Mesa Bloqueada por otro Usuario");
    auto terminalA = secondConnection();
    // The holds as A reads them: "department/table/holder", one per table.
    auto retenidasPorA = [&] {
        // Read through A's connection, so the result is what another terminal finds and not what
        // this screen believes. The holder is included because a refused table must still belong
        // to A.
        auto filas = terminalA->query(
            QStringLiteral("SELECT DISTINCT Departamento, Mesa, BloqueadaPor FROM TiraAbierta "
                           "WHERE Bloqueada = 1 ORDER BY Departamento, Mesa"));
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        QStringList r;
        // valueOr gives no rows if the query failed, so the test goes on to a plain mismatch after
        // the error reported above.
        for (const QSqlRecord &f : filas.valueOr({}))
            r << f.value(0).toString() + u'/' + f.value(1).toString() + u'/'
                    + f.value(2).toString();
        return r.join(u' ');
    };
    auto plano = [&](int departamento) {
        // departamento is captured by copy: it is a parameter of the outer lambda and no longer
        // exists when the returned one is called.
        return [&, departamento](const QString &mesa) {
            plans::MesaElegida e;
            e.mesa = mesa;
            // 0 leaves the department as it is; 2 sends the screen to table 20 of the terrace.
            e.cambiaDepartamento = departamento;
            v->aplicaMesaPlano(e);
        };
    };
    struct Camino
    {
        const char *nombre;
        bool conPanta; // the table is typed on the keypad first
        std::function<void(const QString &)> accion;
        int departamento; // of the next table
    };
    const Camino caminos[] = {
        { "Nueva Mesa", true, [&](const QString &) { v->bNuevaMesa->press(); }, 1 },
        { "Nueva Mesa sin camarero", true,
            [&](const QString &) {
                v->cCamarero->setCaption(QString());
                v->bNuevaMesa->press();
            },
            1 },
        { "un toque en la mesa", true,
            [&](const QString &) { QTest::mouseClick(v->cMesa, Qt::LeftButton); }, 1 },
        { "un toque en la lista", true, [&](const QString &) { v->dxDBGrid2_Click(); }, 1 },
        { "el plano de mesas", false, plano(0), 1 },
        { "el plano de mesas en otro departamento", false, plano(2), 2 },
    };
    for (const Camino &c : caminos) {
        // Each way is tried twice, first with the next table free and then with A holding it.
        for (bool rehusada : { false, true }) {
            SCOPED_TRACE(std::string(c.nombre) + (rehusada ? ", rehusada" : ""));
            // In department 1 the free table is 5 and the held one 9. Department 2 has only table
            // 20, which serves for both rounds.
            const QString siguiente = c.departamento == 1
                ? (rehusada ? QStringLiteral("9") : QStringLiteral("5"))
                : QStringLiteral("20");
            const QString enSiguiente = QString::number(c.departamento) + u'/' + siguiente;
            Param.lBloqueoMesasAbiertas = 1;
            Param.lBloqueaAperturaMesas = QStringLiteral("0");
            inicio(QStringLiteral("7"), c.conPanta ? siguiente : QString());
            if (rehusada) {
                ASSERT_FALSE(
                    data::BloqueaMesa(*terminalA, c.departamento, siguiente, QStringLiteral("A")));
            }
            // Checks the start exactly, holder included. For the plan into department 2, refused,
            // this reads "1/7/B 2/20/A", and after the action only "2/20/A" may be left.
            ASSERT_EQ(t(retenidasPorA()), t(rehusada ? "1/7/B " + enSiguiente + "/A" : "1/7/B"));
            c.accion(siguiente);
            EXPECT_EQ(t(v->cMesa->caption()), t(rehusada ? QString() : siguiente));
            EXPECT_EQ(t(dialogos), t(rehusada ? QStringList { bloqueada } : QStringList {}));
            // One entry and no more: the next table, with B as holder if it was taken and A if it
            // was refused. A leftover "1/7/B" would mean that table 7 was not let go.
            EXPECT_EQ(t(retenidasPorA()), t(enSiguiente + (rehusada ? "/A" : "/B")));
            sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL;"));
        }
    }
}

// Terminal A (a second connection) holds table 5; this screen, terminal B, is on table 3. A tap
// on 5's row tells it once, and the screen never shows 5: it stays on table 3, with its lines,
// its hold and the list's cursor.
TEST_P(MesasVentas, ATapOnAHeldTableTellsItOnceAndKeepsTheTableInUse)
{
    v->show();
    inicio(QStringLiteral("3"));
    // With covers shown, the cursor's move to a row tries to take its table before the pick runs.
    // That gives one tap two chances to be refused, and only one notice may come of it.
    v->cComensales->setCaption(QStringLiteral("2"));
    auto terminalA = secondConnection();
    ASSERT_FALSE(data::BloqueaMesa(*terminalA, 1, QStringLiteral("5"), QStringLiteral("A")));
    QStringList vistos; // the table shown, whose lines and the list's highlight, under the notice
    auto *grid = v->dxDBGrid2;
    // The row the waiter sees highlighted, which is kept apart from the cursor in Data2; both have
    // to return to table 3.
    auto resaltada = [&] {
        QStringList r;
        for (const QModelIndex &i : grid->selectionModel()->selectedRows())
            r << v->Data2->value(i.row(), QStringLiteral("Mesa")).toString();
        return r.join(u',');
    };
    // One entry per line shown, so table 3 with its two lines gives "3,3", and a line of table 5
    // would stand out at once.
    auto mesasLineas = [this] {
        QStringList m;
        for (int i = 0; i < v->Data3->rowCount(); ++i)
            m << v->Data3->value(i, QStringLiteral("Mesa")).toString();
        return m.join(u',');
    };
    Modal::script([&](QDialog &d) {
        dialogos << (d.objectName() == QLatin1String("MsgBox")
                ? static_cast<QMessageBox &>(d).text()
                : d.objectName());
        // Taken while the notice is open, to catch table 5 appearing for a moment behind it.
        vistos << v->cMesa->caption() + u'/' + mesasLineas() + u'/' + resaltada();
        d.reject();
    });
    // The rest of the test means nothing if row 1 is not table 5, so this is an assertion that
    // stops it.
    ASSERT_EQ(t(v->Data2->value(1, QStringLiteral("Mesa")).toString()), "5");
    const QRect celda = grid->visualRect(grid->model()->index(1, 1));
    ASSERT_TRUE(celda.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());

    EXPECT_EQ(t(dialogos), t(QStringLiteral("Mesa Bloqueada por otro Usuario")));
    // A single entry, so the notice came once, and under it were table 3, its two lines and its
    // highlighted row.
    EXPECT_EQ(t(vistos), t(QStringLiteral("3/3,3/3")));
    EXPECT_EQ(t(resaltada()), "3");
    EXPECT_EQ(t(v->cMesa->caption()), "3");
    EXPECT_EQ(t(v->cComensales->caption()), "2");
    EXPECT_EQ(t(fila()), "3");
    EXPECT_EQ(t(mesasLineas()), "3,3");
    EXPECT_FALSE(v->dxDBGrid1->isHidden());
    // Table 3 is still held by this screen and 5 by A; the refused tap moved neither hold.
    EXPECT_EQ(t(retenidas()), "3 5");

    // Released by A, the next tap opens it and lets 3 go.
    ASSERT_TRUE(data::LiberaMesa(1, QStringLiteral("5")).ok());
    dialogos.clear();
    // The same rectangle serves again because the list and its order have not changed since the
    // first tap.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_EQ(t(v->cMesa->caption()), "5");
    EXPECT_EQ(t(retenidas()), "5");
}

// A TEST_P body runs only for the parameters that an instantiation supplies, so without this line
// none of the database tests above would run.
KUZ_INSTANTIATE_DB_TEST(MesasVentas);

} // namespace
