// The delete key of the sales screen: the line chosen on the grid or the whole account taken off
// the table through the "Eliminar" dialog, its permission, its questions and notices, and a
// failure part-way that leaves the table as it was.
#include "sales/dialogs/frmBorra.h"

#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QMessageBox>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Department 1: table 3 open with lines 1-4 (line 2 of 3 units, line 4 a set menu with two
// dishes), table 9 billed as ticket 57 (3 x 2,35 + 0,10), table 4 billed and already at zero.
// Waiters 2 and 3 are administrators; 3 may not cancel lines.
class BorradoVentas : public test::DbTest
{
protected:
    // The base class goes first because the inserts need its database. The terminal is named B
    // here, which is the name the table-holding test later expects in BloqueadaPor.
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        Param.lMulbre = QStringLiteral("0");
        Param.lNoEnviaAnulacionCocina = QStringLiteral("0");
        cIDKuz = QStringLiteral("B");
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
        // The two dishes are inserted with a SELECT on product 34, so they take whatever ID the
        // database gave the menu line. Table 4 adds up to 1 x 0,10 - 1 x 0,10 = 0.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN, NoAnulaLin) VALUES "
            "(2, 'Ana', 1, 0), (3, 'Luis', 1, 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 31, 'Caña'), "
            "(1, 32, 'Vino'), (1, 33, 'Agua'), (2, 34, 'Menú'), (1, 91, 'Ron'), (1, 92, 'Cola');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, N_Tiquet, Camarero, Moneda, nMesaOrden, TipoCargo, "
            "lImpreso) VALUES "
            "(1, '3', 1, 2, 1, 31, 1, 0.10, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '3', 2, 2, 1, 32, 3, 0.20, 'Abierta', 0, 2, 'EUR', 3, 'A', 1),"
            "(1, '3', 3, 2, 1, 33, 1, 1.50, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '3', 4, 2, 2, 34, 1, 15, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '9', 1, 2, 1, 91, 3, 2.35, 'Pendiente', 57, 2, 'EUR', 9, 'A', 0),"
            "(1, '9', 2, 2, 1, 92, 1, 0.10, 'Pendiente', 57, 2, 'EUR', 9, 'A', 0),"
            "(1, '4', 1, 2, 1, 31, 1, 0.10, 'Pendiente', 58, 2, 'EUR', 4, 'A', 0),"
            "(1, '4', 2, 2, 1, 31, -1, 0.10, 'Pendiente', 58, 2, 'EUR', 4, 'B', 0);"
            "INSERT INTO TiraAbiertaMenu (Departamento, Mesa, Secuencia, Codigo, ID) SELECT 1, "
            "'3', 1, 40, ID FROM TiraAbierta WHERE Codigo = 34;"
            "INSERT INTO TiraAbiertaMenu (Departamento, Mesa, Secuencia, Codigo, ID) SELECT 1, "
            "'3', 2, 41, ID FROM TiraAbierta WHERE Codigo = 34;"));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) { responde(d); });
    }
    void TearDown() override
    {
        // The script captures this fixture, so it is removed first. The screen is unloaded while
        // its database is still there.
        Modal::script({});
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // With KUZ_TEST_ARTIFACTS set, the SQLite site as this test (and case) left it.
    void guardaSitio(int caso = -1) { test::guardaSitioDeLaPrueba(QStringLiteral("delete"), caso); }

    // The delete dialog gets `boton` ("Línea", "Cuenta", "Cancelar" or "Escape"); a question the
    // next of `respuestas`; notices and boxes are accepted. Each is recorded as "title: text".
    void responde(QDialog &d)
    {
        // Recorded before a button is pressed: the press can open a further dialog, and this keeps
        // the list in the order the user would see, "frmBorra" first and then its question or
        // notice.
        dialogos << test::textoDialogo(d);
        if (auto *b = qobject_cast<sales::frmBorra *>(&d)) {
            if (boton == u"Escape")
                QTest::keyClick(b, Qt::Key_Escape);
            else if (boton == u"Línea")
                b->bLinea->press();
            else if (boton == u"Cuenta")
                b->bCuenta->press();
            else
                b->bCancelar->press();
            // A dialog still showing after its button would keep the modal call waiting, so it is
            // closed here.
            if (b->isVisible())
                b->reject();
            return;
        }
        if (auto *p = qobject_cast<dialogs::frmMsgBox *>(&d)) {
            // With no answer left the question gets a no, so one that a test did not foresee is
            // declined. The empty check also keeps takeFirst() off an empty list.
            const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
            (si ? p->bAceptar : p->bCancelar)->press();
            return;
        }
        if (auto *a = qobject_cast<dialogs::frmAviso *>(&d)) {
            a->bAceptar->press();
            return;
        }
        d.accept();
    }

    // The screen on table `mesa` with line `secuencia` chosen, waiter `camarero`; then the delete
    // key and `pulsa` in its dialog.
    void borra(const char *mesa, int secuencia, const char *pulsa, const char *camarero = "2")
    {
        test::enMesaVentas(*v, QString::fromLatin1(mesa), 1);
        v->cCamarero->setCaption(QString::fromLatin1(camarero));
        // A secuencia of 0 or less leaves the grid on the line where loading the table put it.
        if (secuencia > 0) {
            // Lines are found by their number and not by grid row. A failed assertion leaves only
            // this helper, before the key is pressed; the calling test goes on to its own checks.
            ASSERT_TRUE(v->Data1->findFirst([secuencia](const QSqlRecord &r) {
                return r.value(QStringLiteral("Secuencia")).toInt() == secuencia;
            })) << secuencia;
        }
        // Both are set before the click because the dialog opens and is answered inside
        // bBorrar_Click(). The list then holds this press alone. The answers in respuestas are not
        // touched here, so a test sets them before calling.
        boton = QString::fromUtf8(pulsa);
        dialogos.clear();
        v->bBorrar_Click();
    }

    // The table's lines as "number|product|units|charge type".
    QStringList lineas(const char *mesa)
    {
        // Units go through a double and the charge type is trimmed, so 3 and 3.0, or "A" with
        // padding, read the same whatever the database returns. A table with no lines gives an
        // empty list; a failed query does too, but is reported as a failure first.
        auto q = db().query(QStringLiteral("SELECT Secuencia, Codigo, Unidades, TipoCargo FROM "
                                           "TiraAbierta WHERE Mesa = ? ORDER BY Secuencia"),
            { QString::fromLatin1(mesa) });
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList r;
        for (const QSqlRecord &f : q.valueOr({}))
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toInt())
                     .arg(f.value(2).toDouble())
                     .arg(f.value(3).toString().trimmed());
        return r;
    }
    QStringList registro()
    {
        // Ordered by ID so that the rows can be compared in the order they were logged; the whole
        // log is read, not one table's part.
        return filas({ "SELECT Operacion, Mesa, Articulo, Unidades, Ticket, Camarero FROM "
                       "Operaciones_Usuarios ORDER BY ID" });
    }

    sales::fKUZ *v = nullptr;
    QString boton;
    QList<bool> respuestas;
    QStringList dialogos;
};

// The seeded state of tables 3 and 9 in the form lineas() returns. A change to the inserts in
// SetUp() or in the line-key test has to be made here as well.
const QStringList kMesa3 { "1|31|1|A", "2|32|3|A", "3|33|1|A", "4|34|1|A" };
const QStringList kMesa9 { "1|91|3|A", "2|92|1|A" };

// "Línea" (and Escape, which acts as it) over the ways, the permission and the table.
TEST_P(BorradoVentas, TheLineKeyTakesTheChosenLineOff)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        int secuencia;
        const char *pulsa;
        const char *camarero;
        QStringList lineas;
        QStringList registro;
        QStringList dialogos;
    };
    const Caso casos[] = {
        { "open table: deleted and renumbered", "3", 2, "Línea", "2",
            { "1|31|1|A", "2|33|1|A", "3|34|1|A" }, { "RECTIFICACION LINEA|3|32|3|0|2" },
            { "frmBorra" } },
        { "Escape deletes the line too", "3", 1, "Escape", "2",
            { "1|32|3|A", "2|33|1|A", "3|34|1|A" }, { "RECTIFICACION LINEA|3|31|1|0|2" },
            { "frmBorra" } },
        { "billed: -3 at the next number, both B", "9", 1, "Línea", "2",
            { "1|91|3|B", "2|92|1|A", "3|91|-3|B" }, { "ANULACION LINEA|9|91|3|57|2" },
            { "frmBorra" } },
        { "NoAnulaLin: refused, nothing changes", "3", 2, "Línea", "3", kMesa3, {},
            { "frmBorra", "Mensaje de Aviso: PERMISO DENEGADO" } },
        { "NoAnulaLin on a billed table", "9", 1, "Línea", "3", kMesa9, {},
            { "frmBorra", "Mensaje de Aviso: PERMISO DENEGADO" } },
        { "Cancelar changes nothing", "3", 2, "Cancelar", "2", kMesa3, {}, { "frmBorra" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto guarda = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta"));
        ASSERT_TRUE(guarda.ok());
        borra(c.mesa, c.secuencia, c.pulsa, c.camarero);
        EXPECT_EQ(lineas(c.mesa), c.lineas);
        EXPECT_EQ(registro(), c.registro);
        EXPECT_EQ(dialogos, c.dialogos);
        EXPECT_FALSE(Forms::loaded<sales::frmBorra>());
        // The loop variable is a reference into casos, so the address difference is the case's
        // index, 0 to 5; a copy would break it. The site is kept before the rows are reset, while
        // it still shows the result.
        guardaSitio(int(&c - casos));
        // Back to the fixture's lines for the next case.
        sql(QStringLiteral("DELETE FROM Operaciones_Usuarios; DELETE FROM TiraAbierta WHERE "
                           "Mesa IN ('3', '9');"));
        // Only the lines come back. The dishes in TiraAbiertaMenu are not restored, and no check
        // in this loop reads them.
        sql(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, N_Tiquet, Camarero, Moneda, nMesaOrden, TipoCargo, "
            "lImpreso) VALUES "
            "(1, '3', 1, 2, 1, 31, 1, 0.10, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '3', 2, 2, 1, 32, 3, 0.20, 'Abierta', 0, 2, 'EUR', 3, 'A', 1),"
            "(1, '3', 3, 2, 1, 33, 1, 1.50, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '3', 4, 2, 2, 34, 1, 15, 'Abierta', 0, 2, 'EUR', 3, 'A', 0),"
            "(1, '9', 1, 2, 1, 91, 3, 2.35, 'Pendiente', 57, 2, 'EUR', 9, 'A', 0),"
            "(1, '9', 2, 2, 1, 92, 1, 0.10, 'Pendiente', 57, 2, 'EUR', 9, 'A', 0);"));
    }
}

// The table's last line deleted: the total reads 0,00 and the delete key is off.
TEST_P(BorradoVentas, TheLastLineLeavesATotalOfZero)
{
    // Done before borra() loads the table, so the screen sees a table of one line and deleting it
    // leaves none.
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '3' AND Secuencia > 1;"));
    borra("3", 1, "Línea");
    EXPECT_EQ(lineas("3"), QStringList());
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(v->bBorrar->isEnabled());
    guardaSitio();
}

// The log cannot be written once the negative line is in: the whole cancellation is rolled
// back, the error log keeps one row and the user is told.
TEST_P(BorradoVentas, AFailureAfterTheNegativeLineChangesNothing)
{
    // The views go first because some databases refuse to drop a table that a view still reads.
    dropStatisticsViews();
    sql(QStringLiteral("DROP TABLE Operaciones_Usuarios;"));
    borra("9", 1, "Línea");
    // Neither half of the cancellation may remain: no line of -3 units, and the original line
    // still of type A and not B.
    EXPECT_EQ(lineas("9"), kMesa9);
    // This row is still there after the rollback, so the error is logged outside the work that was
    // undone.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM OperacionesErrores" }), QStringList { "1" });
    // An assertion and not an expectation, because the second entry is indexed right after it.
    ASSERT_EQ(dialogos.size(), 2) << dialogos.join(u'\n').toStdString();
    EXPECT_TRUE(dialogos[1].startsWith(
        QStringLiteral("Error: No se ha podido quitar la línea; la mesa queda como estaba.\n")))
        << dialogos[1].toStdString();
}

// "Cuenta" over the states of the table and the answers.
TEST_P(BorradoVentas, TheAccountKeyDeletesOrCancelsTheWholeTable)
{
    const QString pregunta = QStringLiteral("Anular Mesa: ¿Desea borrar toda la Cuenta?");
    // One answer is queued for each press. The steps of this test share one database and log, so
    // their order matters: tables 3 and 4 must come through the refusals unchanged before table 3
    // is really deleted.
    respuestas = { false };
    borra("3", 1, "Cuenta");
    EXPECT_EQ(lineas("3"), kMesa3);
    EXPECT_EQ(registro(), QStringList());
    EXPECT_EQ(dialogos, (QStringList { "frmBorra", pregunta }));

    // Waiter 3 is refused after saying yes: the question is recorded ahead of the notice, so the
    // permission is checked once the answer is in.
    respuestas = { true };
    borra("3", 1, "Cuenta", "3");
    EXPECT_EQ(lineas("3"), kMesa3);
    EXPECT_EQ(dialogos,
        (QStringList {
            "frmBorra", pregunta, QStringLiteral("Mensaje de avíso: PERMISO DENEGADO") }));

    // The bill of table 4 is already 0,10 - 0,10 = 0, so even a yes from a waiter with permission
    // ends in the notice, with no lines written and nothing logged.
    respuestas = { true };
    borra("4", 1, "Cuenta");
    EXPECT_EQ(lineas("4"), (QStringList { "1|31|1|A", "2|31|-1|B" }));
    EXPECT_EQ(dialogos,
        (QStringList { "frmBorra", pregunta,
            QStringLiteral("Mensaje de Aviso: No se puede anular, la factura esta a 0€\r Cierre "
                           "la factura a Efectivo") }));
    EXPECT_EQ(registro(), QStringList());

    // The open table is emptied along with the dishes of its set menu, and the log gets one row
    // per line, each with its product, its units and ticket 0.
    respuestas = { true };
    borra("3", 2, "Cuenta");
    EXPECT_EQ(lineas("3"), QStringList());
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraAbiertaMenu" }), QStringList { "0" });
    EXPECT_EQ(registro(),
        (QStringList { "BORRADO DE MESA|3|31|1|0|2", "BORRADO DE MESA|3|32|3|0|2",
            "BORRADO DE MESA|3|33|1|0|2", "BORRADO DE MESA|3|34|1|0|2" }));
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("0,00"));

    // The billed table keeps its two lines and gets their opposites as 3 and 4, all of type B.
    respuestas = { true };
    borra("9", 2, "Cuenta");
    EXPECT_EQ(lineas("9"), (QStringList { "1|91|3|B", "2|92|1|B", "3|91|-3|B", "4|92|-1|B" }));
    // The first four log rows belong to table 3, so they are skipped. A cancelled bill is logged
    // once for the whole table, with product and units 0 and its ticket number.
    EXPECT_EQ(registro().mid(4), QStringList { "ANULACION MESA|9|0|0|57|2" });
    guardaSitio();
}

// A billed table's cancellation lines, of its last line or of the whole bill, are written in the
// table's held step: with tables held, every line of table 9 is this terminal's (B) afterwards;
// once terminal A (a second connection) holds it, the key is refused once and nothing is written.
TEST_P(BorradoVentas, CancellationLinesAreHeldOrRefused)
{
    // Terminal "A" runs: its holds count.
    terminalEnMarcha(QStringLiteral("A"));
    Param.lBloqueoMesasAbiertas = 1;
    auto terminalA = secondConnection();
    // Reads through terminal A's connection, so it shows what another terminal would see once this
    // one has committed. COALESCE turns a missing holder into "-", which tells it apart from an
    // empty name.
    const auto mesa9 = [&] {
        auto q = terminalA->query(QStringLiteral(
            "SELECT Secuencia, Unidades, Bloqueada, COALESCE(BloqueadaPor, '-') FROM TiraAbierta "
            "WHERE Mesa = '9' ORDER BY Secuencia"));
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList r;
        for (const QSqlRecord &f : q.valueOr({}))
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toDouble())
                     .arg(f.value(2).toInt())
                     .arg(f.value(3).toString());
        return r;
    };
    for (const char *pulsa : { "Línea", "Cuenta" }) {
        for (const bool otro : { false, true }) {
            SCOPED_TRACE(std::string(pulsa) + (otro ? ", A holds table 9" : ""));
            // Each of the four passes starts from newly inserted rows, because the one before
            // leaves cancellation lines and holds behind.
            sql(QStringLiteral("DELETE FROM Operaciones_Usuarios; DELETE FROM TiraAbierta WHERE "
                               "Mesa = '9';"
                               "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, "
                               "Camarero, Moneda, nMesaOrden, TipoCargo, lImpreso) VALUES "
                               "(1, '9', 1, 2, 1, 91, 3, 2.35, 'Pendiente', 57, 2, 'EUR', 9, "
                               "'A', 0), (1, '9', 2, 2, 1, 92, 1, 0.10, 'Pendiente', 57, 2, "
                               "'EUR', 9, 'A', 0);"));
            // The table is loaded before A takes it, so the screen already shows it when the hold
            // appears and the refusal has to come from a check made when the key is pressed.
            test::enMesaVentas(*v, QStringLiteral("9"), 1);
            v->cCamarero->setCaption(QStringLiteral("2"));
            if (otro) {
                ASSERT_TRUE(terminalA
                                ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, "
                                                      "BloqueadaPor = 'A' WHERE Mesa = '9'"))
                                .ok());
            }
            // Taken after A's update, so the comparison also proves that A's hold is left as it
            // was.
            const QStringList antes = mesa9();
            boton = QString::fromUtf8(pulsa);
            // Only the account key asks a question. The line key leaves this answer unused, and
            // setting the list anew on each pass keeps it from piling up.
            respuestas = { true };
            dialogos.clear();
            v->bBorrar_Click();
            if (otro) {
                EXPECT_EQ(mesa9(), antes);
                // The filter leaves other dialogs out and still requires the held-table notice
                // exactly once.
                EXPECT_EQ(dialogos.filter(QStringLiteral("Bloqueada")),
                    QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
                EXPECT_EQ(registro(), QStringList());
                continue;
            }
            // No line was chosen, so the line key acts on the one the screen stands on after
            // loading, the last: its 1 unit gives -1 at number 3. The account key reverses both
            // lines, -3 and -1 at numbers 3 and 4. The original lines must be held by B as well as
            // the new ones.
            EXPECT_EQ(mesa9(),
                QString::fromUtf8(pulsa) == u"Línea"
                    ? (QStringList { "1|3|1|B", "2|1|1|B", "3|-1|1|B" })
                    : (QStringList { "1|3|1|B", "2|1|1|B", "3|-3|1|B", "4|-1|1|B" }));
        }
    }
}

// With the kitchen cancellation on, a line the kitchen has is offset by a negative line counted
// as sent; the notice is printed once the change is in, unless the terminal switches it off.
TEST_P(BorradoVentas, ALineTheKitchenHasIsCancelledWithItsNotice)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // Sends every printer's jobs to a temporary folder, so the test can read what would have been
    // printed.
    RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    Param.lMulbre = QStringLiteral("1");
    Param.lPiraxe = QStringLiteral("0");
    Param.lTest = QStringLiteral("0");
    // Product 32 prints on "Cocina", and the department has that printer as well, so cancelling
    // the line has a kitchen printer to notify.
    sql(QStringLiteral("UPDATE Productos SET Impresora1 = 'Cocina' WHERE IdProducto = 32;"
                       "UPDATE Departamentos SET Impresora2 = 'Cocina' WHERE IdDepartamento = 1;"));
    const QStringList cancelada { "1|31|1|A", "2|32|3|B", "3|33|1|A", "4|34|1|A", "5|32|-3|B" };

    // With the notice switched off the account changes just the same, but there is no log row, no
    // further dialog and no printer folder.
    Param.lNoEnviaAnulacionCocina = QStringLiteral("1");
    borra("3", 2, "Línea");
    EXPECT_EQ(lineas("3"), cancelada);
    EXPECT_EQ(filas({ "SELECT lImpreso FROM TiraAbierta WHERE Mesa = '3' AND Unidades < 0" }),
        QStringList { "1" });
    EXPECT_EQ(registro(), QStringList());
    EXPECT_EQ(dialogos, QStringList { "frmBorra" });
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // Takes the first half's work back by hand, the offsetting line and the type B, so that the
    // same line can be cancelled again with the notice on.
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '3' AND Secuencia = 5;"
                       "UPDATE TiraAbierta SET TipoCargo = 'A' WHERE Mesa = '3';"));
    Param.lNoEnviaAnulacionCocina = QStringLiteral("0");
    borra("3", 2, "Línea");
    EXPECT_EQ(lineas("3"), cancelada);
    // The log holds the cancelled quantity as a positive 3, although the line that offsets it has
    // -3 units.
    EXPECT_EQ(filas({ "SELECT Operacion, Articulo, Unidades, Ticket, Descripcion FROM "
                      "Operaciones_Usuarios" }),
        QStringList { "ANULA COCINA|32|3|0|Vino" });
    EXPECT_TRUE(dialogos.contains(QStringLiteral("KUZ: Aviso a Cocina")))
        << dialogos.join(u'\n').toStdString();
    QByteArray impreso;
    // Jobs lie in one subfolder per printer. They are joined so that the check does not depend on
    // the folder's name or on how many jobs the notice took.
    for (const QString &impresora :
        QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray &trabajo : test::trabajosEnCola(carpeta.filePath(impresora)))
            impreso += trabajo;
    EXPECT_TRUE(impreso.contains(" **** ANULACION ****"));
    EXPECT_TRUE(impreso.contains("Vino"));
    guardaSitio();
    // The printer object is shared by the whole process, so its route to the temporary folder is
    // removed before that folder goes.
    RawPrinter::shared().configure({});
}

TEST_P(BorradoVentas, TheDialogAsItOpensOverABilledTable)
{
    test::enMesaVentas(*v, QStringLiteral("9"), 1);
    // Replaces the fixture's script, so boton, respuestas and dialogos play no part in this test.
    // The cast is unchecked and relies on the delete dialog being the only one the key opens here.
    Modal::script([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eliminar (Mesa Pendiente)"));
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmBorra-pendiente")));
        static_cast<sales::frmBorra &>(d).bCancelar->press();
    });
    v->bBorrar_Click();
    EXPECT_EQ(lineas("9"), kMesa9);
}

// A TEST_P body runs only with the parameters an instantiation gives it, so all the tests above
// depend on this line.
KUZ_INSTANTIATE_DB_TEST(BorradoVentas);

} // namespace
