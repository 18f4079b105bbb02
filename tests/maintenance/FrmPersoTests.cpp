// The staff window on the demo site, pressed as a person does: what a member shows, a new
// member keeping the rights a new one does not clear, the administrator guard, the password
// through its dialog (left, replaced, removed), the cost as typed, the deletes and where the
// list then stands, the card window opened by name, and the screenshots of both tabs.
#include "maintenance/frmCPass.h"
#include "maintenance/frmPerso.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace frm_perso_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmCPass;
using kuz::maintenance::frmPerso;

// Presses the staff window's buttons on the demo site and compares its boxes with the rows of
// Personal. The fixture gives member 2 a known password, sets the sales department to 2 and
// installs a Modal script that plays the person at the keyboards, the password dialog, the card
// window and the questions. Tests steer that script through tecleos, clave and responde, set
// before the press that opens the dialog, and read what appeared from dialogos. The window comes
// from Forms and is unloaded after each test, so none inherits another's mode or current row.
class FrmPerso : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // A password whose text the test knows, on María (2).
        ASSERT_TRUE(
            db().exec(QStringLiteral("UPDATE Personal SET Clave = ? WHERE IdCodPersonal = 2"),
                    { Crypto::hashPassword(QStringLiteral("1111")) })
                .ok());
        // Set before the window opens: it shows this department as its own and writes it to the
        // members it saves.
        ventas.departamento = QStringLiteral("2");
        // The specific dialogs are tested before the general branch, which would otherwise just
        // accept them. The lambda captures this and reads the fields when a dialog opens, so a
        // test can change the answers between presses.
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << d.objectName();
                return;
            }
            if (auto *c = qobject_cast<frmCPass *>(&d)) {
                dialogos << d.objectName();
                if (clave.isEmpty()) {
                    c->bCancelar->press();
                    return;
                }
                // The one new password goes into both new boxes, so they always agree here.
                // value() gives an empty string past the end of the list, so a short clave does
                // not fail.
                c->cPassAnt->setText(clave.value(0));
                c->cPassNueva->setText(clave.value(1));
                c->cPass2->setText(clave.value(1));
                c->bAceptar->press();
                // A refused password leaves the dialog open, and the press that opened it would
                // not return. Cancelling closes it, as a person giving up would.
                if (c->result() != QDialog::Accepted)
                    c->bCancelar->press();
                return;
            }
            // The card window opens by name on the staff window; it is closed untouched.
            if (d.objectName() == QLatin1String("frmMTarj")) {
                dialogos << d.objectName();
                d.reject();
                return;
            }
            dialogos << test::textoDialogo(d);
            // Questions: Aceptar unless told otherwise.
            auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar"));
            auto *no = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            // Only a dialog that has a bCancelar key can be declined; a notice without one is
            // still accepted when responde is false. The last branch closes dialogs with neither
            // key.
            if (no && !responde)
                no->press();
            else if (si)
                si->press();
            else
                d.accept();
        });
    }

    // The script is removed before the window is unloaded, so that nothing can call back into a
    // fixture being torn down.
    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmPerso>())
            Forms::unload<frmPerso>();
        DbTest::TearDown();
    }

    frmPerso *abre()
    {
        auto *w = Forms::get<frmPerso>();
        w->activate();
        return w;
    }

    // Moves the current row by member code and not by position, since positions shift as members
    // are deleted.
    static void muestraFila(frmPerso *w, int codigo)
    {
        w->Data1->findFirst([codigo](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCodPersonal")).toInt() == codigo;
        });
    }
    // Gives the ticked departments by the text of their first column, in list order, such as "1
    // 2"; nothing ticked gives an empty string.
    static QString marcados(const frmPerso *w)
    {
        QStringList m;
        for (int i = 0; i < w->ListDptos->topLevelItemCount(); ++i)
            if (w->ListDptos->topLevelItem(i)->checkState(0) == Qt::Checked)
                m << w->ListDptos->topLevelItem(i)->text(0);
        return m.join(u' ');
    }
    // One digit per right in the order of the window's own list, where the administrator right
    // comes first.
    static QString derechos(const frmPerso *w)
    {
        QString s;
        for (const QCheckBox *c : w->derechos)
            s += c->isChecked() ? u'1' : u'0';
        return s;
    }
    // Reads the stored row past the window. Columns are joined with a bar and a Null reads "Null",
    // as in "D'Artagnan|2|0|Null"; a missing member gives an empty string.
    QString fila(int codigo, const char *columnas)
    {
        const std::string sql = std::string("SELECT ") + columnas
            + " FROM Personal WHERE IdCodPersonal = " + std::to_string(codigo);
        return filas({ sql.c_str() }).join(u'\n');
    }

    test::EstadoVentasPrueba ventas;
    QStringList dialogos;
    QStringList tecleos;
    QStringList clave; // old, new for frmCPass; empty cancels it
    bool responde = true;
};

// The list must have as many columns as the window has rights, with Admin first: with the bars
// removed, the row is compared digit by digit with the text derechos() gives. A right added to the
// window needs its column here too.
const char *const kDerechosSql
    = "Admin, BloquearX, BloquearZ, Mantenimiento, Lectura, CambioTarifa, NoImpPreFac, "
      "NoAnulaLin, Anular, PuedeInvitar, NoAbrirCajonManual, NoCierreTicketCero, "
      "NoModiArticulos, NoTraspasoDptos, PuedeVerTodosTickets, PermiteListados, "
      "NoPuedeTraspasarLineas, ManteProductos, NoPuedePropinas";

TEST_P(FrmPerso, ItShowsEachMemberWithoutItsPasswordAndKeepsTheWindowsDepartment)
{
    frmPerso *w = abre();
    EXPECT_EQ(w->cCodDpto->caption(), "2");
    EXPECT_EQ(w->Data1->rowCount(), 5);
    EXPECT_EQ(w->ListDptos->topLevelItemCount(), 2);
    EXPECT_EQ(w->cModo->caption(), "Consulta");
    EXPECT_FALSE(w->cFicha->isEnabled());
    EXPECT_EQ(w->cCódigo->text(), "1");
    EXPECT_EQ(w->cDescripción->text(), "Administrador");
    // The box holds this mark in place of the password; a member without one shows an empty box,
    // as checked further down.
    EXPECT_EQ(w->cPass->text(), "****");
    EXPECT_TRUE(w->cAdmin->isChecked());
    EXPECT_EQ(w->cCosteHora->text(), "10");
    EXPECT_EQ(marcados(w), "1 2");
    // Lucía has no password and no cost yet.
    sql(QStringLiteral("UPDATE Personal SET CostePersonal = NULL WHERE IdCodPersonal = 4"));
    // The update went straight to the table, so the recordset has to be read again before the
    // window can show the Null cost as "0".
    w->Data1->refresh();
    muestraFila(w, 4);
    EXPECT_EQ(w->cPass->text(), "");
    EXPECT_EQ(w->cCosteHora->text(), "0");
    EXPECT_EQ(w->txtCodigosTarjeta->text(), "2002,");
    EXPECT_EQ(marcados(w), "2");

    // Four pictures, each tab at both sizes, with the tab and size in the name, as in
    // frmPerso-0-1024x768.
    for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
        for (int tab : { 0, 1 }) {
            muestraFila(w, 1);
            w->SSTab1->setCurrentIndex(tab);
            EXPECT_TRUE(test::guardaEnPantalla(*w,
                QStringLiteral("frmPerso-%1-%2x%3").arg(tab).arg(tam.width()).arg(tam.height()),
                tam));
        }
}

TEST_P(FrmPerso, ANewMemberStartsWithNoRightCostOrDepartmentOfTheOneShown)
{
    frmPerso *w = abre();
    muestraFila(w, 3);
    w->cCosteHora->setText(QStringLiteral("1.250"));
    const QString antes = derechos(w);
    // A precondition: if the member shown had no rights, finding them all cleared after bAlta
    // would prove nothing. It is fatal for that reason.
    ASSERT_NE(antes, QString(antes.size(), u'0'));
    w->bAlta->press();
    EXPECT_EQ(w->cModo->caption(), "Alta");
    EXPECT_EQ(w->cCódigo->text(), "");
    EXPECT_EQ(w->cPass->text(), "");
    EXPECT_EQ(w->cCosteHora->text(), "0");
    EXPECT_EQ(marcados(w), "");
    // As many zeros as the window has rights, so the length follows the window and is not written
    // down here.
    QString esperado(antes.size(), u'0');
    EXPECT_EQ(derechos(w), esperado);
    w->cAdmin->setChecked(true);
    esperado[0] = u'1';
    w->cCódigo->setText(QStringLiteral("9"));
    // The apostrophe checks that a name with a quote in it reaches the table unchanged.
    w->cDescripción->setText(QStringLiteral("D'Artagnan"));
    w->bAceptar->press();
    EXPECT_EQ(w->cModo->caption(), "Consulta") << dialogos.join(u'\n').toStdString();
    QString guardados = fila(9, kDerechosSql);
    guardados.remove(u'|');
    EXPECT_EQ(guardados, esperado);
    // The department is the window's own, the cost is the 0 shown and not the "1.250" typed over
    // member 3, and no password is stored as Null.
    EXPECT_EQ(fila(9, "Nombre, IdCodDpto, ROUND(CostePersonal, 4), Clave"), "D'Artagnan|2|0|Null");
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Personal_Departamentos WHERE IdCodPersonal = 9" }),
        QStringList({ "0" }));
    // The row shown before the new member is current again.
    EXPECT_EQ(w->cCódigo->text(), "3");

    // A code already taken is told and the window stays in Alta with what was typed.
    const QString jorge = fila(3, "*");
    w->bAlta->press();
    w->cAdmin->setChecked(true);
    w->cCódigo->setText(QStringLiteral("3"));
    w->cDescripción->setText(QStringLiteral("Otro Jorge"));
    dialogos.clear();
    w->bAceptar->press();
    EXPECT_EQ(dialogos, QStringList({ "Error de código: El código 3 ya existe..." }));
    EXPECT_EQ(w->cModo->caption(), "Alta");
    EXPECT_EQ(w->cDescripción->text(), "Otro Jorge");
    // Cancelled: the member shown before comes back whole, and saving it unchanged stores
    // what was stored.
    w->bCancelar->press();
    EXPECT_EQ(w->cDescripción->text(), "Jorge Martín");
    EXPECT_EQ(w->cPass->text(), "****");
    EXPECT_EQ(derechos(w), antes);
    w->bModificar->press();
    // Nothing was typed, so the row must come out identical, password included: the "****" in the
    // box is not taken for a new password.
    w->bAceptar->press();
    EXPECT_EQ(fila(3, "*"), jorge);
}

TEST_P(FrmPerso, TheOnlyAdministratorKeepsHisRightAndBadBoxesAreToldWritingNothing)
{
    frmPerso *w = abre();
    const QString antes = fila(1, "Nombre, ADMIN, ROUND(CostePersonal, 4)");
    struct Caso
    {
        const char *nombre;
        std::function<void()> cambia;
        QString aviso;
        // The box that should hold the focus after the notice; null where no box is checked.
        QWidget *foco;
    };
    // Member 1 is the only administrator, so unticking the right is refused. The costs fail in two
    // ways: "12a" is not a number, while "-0,5" is read as one, with its decimal comma, and falls
    // outside the range.
    const Caso casos[] = {
        { "admin unticked", [w] { w->cAdmin->setChecked(false); },
            "Error: Es obligatorio especificar al menos un Administrador de personal...", nullptr },
        { "no name", [w] { w->cDescripción->setText(QStringLiteral("  ")); },
            "Error en el Nombre: El Nombre es obligatorio...", w->cDescripción },
        { "a cost with letters", [w] { w->cCosteHora->setText(QStringLiteral("12a")); },
            "Error: Importe no válido: Coste / Hora", w->cCosteHora },
        { "a negative cost", [w] { w->cCosteHora->setText(QStringLiteral("-0,5")); },
            "Valor fuera de rango: «Coste / Hora» ha de estar entre 0 y 99999999999,9999.",
            w->cCosteHora },
        { "a cost past what the column keeps exactly",
            [w] { w->cCosteHora->setText(QStringLiteral("99999999999999")); },
            "Valor fuera de rango: «Coste / Hora» ha de estar entre 0 y 99999999999,9999.",
            w->cCosteHora },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        w->show();
        w->bModificar->press();
        // The code identifies the row being changed, so it can be typed for a new member but not
        // here.
        EXPECT_TRUE(w->cCódigo->isReadOnly());
        dialogos.clear();
        c.cambia();
        // Read after the change, so that the blank name of the second case is itself what must
        // still be in the box after the refusal.
        const QString escrito = w->cDescripción->text();
        w->bAceptar->press();
        EXPECT_EQ(dialogos, QStringList({ c.aviso }));
        EXPECT_EQ(w->cModo->caption(), "Modificación");
        if (c.foco) {
            EXPECT_EQ(w->focusWidget(), c.foco);
        }
        EXPECT_EQ(fila(1, "Nombre, ADMIN, ROUND(CostePersonal, 4)"), antes);
        EXPECT_EQ(w->cDescripción->text(), escrito);
        // Cancelling shows the stored member again.
        w->bCancelar->press();
        EXPECT_EQ(w->cModo->caption(), "Consulta");
        EXPECT_TRUE(w->cAdmin->isChecked());
        EXPECT_EQ(w->cDescripción->text(), "Administrador");
        EXPECT_EQ(w->cCosteHora->text(), "10");
    }
    // A cost typed with a decimal comma, and the department of this window written.
    w->bModificar->press();
    w->cCosteHora->setText(QStringLiteral("12,5"));
    w->bAceptar->press();
    // The comma typed becomes a decimal point: "12,5" is stored as 12.5. The rounding keeps the
    // four decimals that the window's range allows.
    EXPECT_EQ(fila(1, "ROUND(CostePersonal, 4), IdCodDpto"), "12.5|2");
}

TEST_P(FrmPerso, ThePasswordIsLeftReplacedOrRemovedThroughItsDialog)
{
    frmPerso *w = abre();
    const QString hash = fila(2, "Clave");
    struct Caso
    {
        const char *nombre;
        QStringList clave; // old, new; empty: the dialog cancelled
        QString muestra;
        std::function<void(const QString &)> comprueba;
    };
    // The order matters. The first two cases expect the original hash, so they run before it is
    // replaced, and the last one gives "2222" as the old password, which the third has just set.
    // An empty new password removes the stored one.
    const Caso casos[] = {
        { "cancelled: unchanged", {}, "****", [&](const QString &v) { EXPECT_EQ(v, hash); } },
        { "a wrong old one: unchanged", { "1112", "22" }, "****",
            [&](const QString &v) { EXPECT_EQ(v, hash); } },
        { "new", { "1111", "2222" }, "****",
            [](const QString &v) {
                EXPECT_TRUE(Crypto::verifyPassword(v, QStringLiteral("2222"))) << v.toStdString();
            } },
        { "removed", { "2222", "" }, "", [](const QString &v) { EXPECT_EQ(v, "Null"); } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        muestraFila(w, 2);
        w->bModificar->press();
        clave = c.clave;
        dialogos.clear();
        w->bPassword->press();
        EXPECT_EQ(dialogos.value(0), "frmCPass");
        // The box already shows the outcome before the member is saved: the mark while there is a
        // password, nothing once it is removed.
        EXPECT_EQ(w->cPass->text(), c.muestra);
        // Saved even after a cancelled or refused dialog, which shows that saving the member
        // leaves the stored hash alone.
        w->bAceptar->press();
        EXPECT_EQ(w->cModo->caption(), "Consulta");
        c.comprueba(fila(2, "Clave"));
    }
    // A new member sets one without an old one.
    muestraFila(w, 2);
    w->bAlta->press();
    w->cCódigo->setText(QStringLiteral("8"));
    w->cDescripción->setText(QStringLiteral("Ocho"));
    // The first text goes into the old password's box, and the save succeeds all the same, because
    // a new member has no password to compare it with.
    clave = QStringList { QStringLiteral("ignored"), QStringLiteral("8888") };
    w->bPassword->press();
    w->bAceptar->press();
    EXPECT_TRUE(Crypto::verifyPassword(fila(8, "Clave"), QStringLiteral("8888")));
}

TEST_P(FrmPerso, DeletesAreGuardedAskedAndLeaveTheSecondRowCurrent)
{
    frmPerso *w = abre();
    const QStringList tarjetas = filas({ "SELECT COUNT(*) FROM TarjetasCamarero" });
    const QStringList departamentos = filas({ "SELECT COUNT(*) FROM Personal_Departamentos" });
    // The only administrator.
    w->bEliminar->press();
    EXPECT_EQ(dialogos,
        QStringList({ "Error: No se puede dar de baja al único Administrador de personal..." }));
    // Answered Cancelar: nothing deleted, the fields as they were.
    muestraFila(w, 3);
    dialogos.clear();
    responde = false;
    w->bEliminar->press();
    EXPECT_EQ(dialogos, QStringList({ "Eliminar Registro: ¿Desea eliminar el registro: 3?" }));
    EXPECT_EQ(w->cCódigo->text(), "3");
    EXPECT_EQ(w->Data1->rowCount(), 5);
    responde = true;

    // With the right given to all, deleting one still leaves another administrator, so the guard
    // lets the four deletes below through.
    sql(QStringLiteral("UPDATE Personal SET ADMIN = 1"));
    struct Paso
    {
        int borra;
        int filas;
        QString actual;
    };
    // The second row of what is left becomes current. From 1 2 3 4 5, deleting 3 leaves 1 2 4 5
    // and shows 2; deleting 5 leaves 1 2 4 and shows 2 again; deleting 1 leaves 2 4 and shows 4;
    // deleting 4 leaves 2 alone, and that row is shown.
    for (const Paso &p :
        { Paso { 3, 4, "2" }, Paso { 5, 3, "2" }, Paso { 1, 2, "4" }, Paso { 4, 1, "2" } }) {
        SCOPED_TRACE(p.borra);
        w->Data1->refresh();
        muestraFila(w, p.borra);
        w->bEliminar->press();
        EXPECT_EQ(w->Data1->rowCount(), p.filas);
        EXPECT_EQ(w->cCódigo->text(), p.actual);
        EXPECT_TRUE(w->bModificar->isEnabled());
    }
    // The last one goes when it is not an administrator: the list keys go off.
    sql(QStringLiteral("UPDATE Personal SET ADMIN = 0"));
    w->bEliminar->press();
    EXPECT_TRUE(w->Data1->isEmpty());
    for (QWidget *b :
        std::initializer_list<QWidget *> { w->bEliminar, w->bModificar, w->bArribaM, w->bAbajoM })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Their department rows and cards stay.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TarjetasCamarero" }), tarjetas);
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Personal_Departamentos" }), departamentos);
    // A member saved into the empty list becomes the current row.
    w->bAlta->press();
    w->cAdmin->setChecked(true);
    w->cCódigo->setText(QStringLiteral("20"));
    w->cDescripción->setText(QStringLiteral("Nueva"));
    w->bAceptar->press();
    EXPECT_EQ(w->Data1->currentRow(), 0);
    EXPECT_EQ(w->cCódigo->text(), "20");
    EXPECT_TRUE(w->bModificar->isEnabled());
}

TEST_P(FrmPerso, TheEditorsOpenOnTheirBoxesAndTheCardsByName)
{
    frmPerso *w = abre();
    w->show();
    // The cost and card boxes work while browsing; the card window opens by its name.
    tecleos = QStringList { QStringLiteral("15") };
    QTest::mouseClick(w->cCosteHora, Qt::LeftButton);
    EXPECT_EQ(w->cCosteHora->text(), "15");
    QTest::mouseClick(w->txtCodigosTarjeta, Qt::LeftButton);
    // The order shows which box opened which window: the numeric keypad for the cost, then the
    // card window, which the script closes untouched.
    EXPECT_EQ(dialogos, QStringList({ "frmNum", "frmMTarj" }));
    // While changing, the code is locked and the name opens the keyboard.
    dialogos.clear();
    w->bModificar->press();
    tecleos = QStringList { QStringLiteral("Otro") };
    // A click on the locked code opens nothing. If it did, a second keyboard would be logged and
    // "Otro" could end up in the code box.
    QTest::mouseClick(w->cCódigo, Qt::LeftButton);
    QTest::mouseClick(w->cDescripción, Qt::LeftButton);
    EXPECT_EQ(dialogos, QStringList({ "frmTeclado" }));
    EXPECT_EQ(w->cCódigo->text(), "1");
    EXPECT_EQ(w->cDescripción->text(), "Otro");
}

KUZ_INSTANTIATE_DB_TEST(FrmPerso);

} // namespace frm_perso_tests
