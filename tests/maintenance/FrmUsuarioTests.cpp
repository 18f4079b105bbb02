// The attendance users' window on the demo site, pressed as a person does: the list and card
// without passwords, the saves and what they refuse, the password through its dialog (a hash the
// login accepts), the delete and where the list then stands, and the screenshots.
#include "data/lookups/Usuarios.h"
#include "maintenance/frmCPass.h"
#include "maintenance/frmUsuario.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/CambioClave.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace frm_usuario_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmUsuario;

// Presses the users' window against a demo database while a script, not a person, answers the
// modal dialogs it opens. A test sets tecleos, clave or responde before the press that needs them;
// the script answers from these and what was shown gathers in dialogos, which the test then
// compares. Boxes and modes are checked on the window itself, while what was really stored is read
// back from the Usuarios table through fila. Since the window is opened by abre and dropped in
// TearDown, tests share no editing state.
class FrmUsuario : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A return or a skip inside the base SetUp ends only that function, so it has to be asked
        // here before going on without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The order of the tries matters: keypads first, then the password dialog, and whatever is
        // left is taken as a message and logged by its text.
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << d.objectName();
                return;
            }
            // Nothing is logged in this branch because the helper gets dialogos itself; the
            // password test finds "frmCPass" there.
            if (test::respondeCambioClave(d, clave, dialogos))
                return;
            dialogos << test::textoDialogo(d);
            auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar"));
            auto *no = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            // Refusing needs a Cancel button: a notice with only an accept button is accepted even
            // when responde is false. A dialog with neither is closed by accept(), or the modal
            // call would never return.
            if (no && !responde)
                no->press();
            else if (si)
                si->press();
            else
                d.accept();
        });
    }

    void TearDown() override
    {
        // The script holds this fixture's pointer, so it is taken away before the fixture dies.
        Modal::script({});
        // The window goes before the base teardown, while the database it is bound to is still
        // there.
        if (Forms::loaded<frmUsuario>())
            Forms::unload<frmUsuario>();
        DbTest::TearDown();
    }

    frmUsuario *abre()
    {
        auto *w = Forms::get<frmUsuario>();
        w->activate();
        return w;
    }
    // Moves the window's own Data1, so the card follows as if the row had been picked. The result
    // of the search is not looked at: codigo must be in the list.
    static void muestraFila(frmUsuario *w, int codigo)
    {
        w->Data1->findFirst([codigo](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdUsuario")).toInt() == codigo;
        });
    }
    // Reads the row past the window, the columns joined by a bar and a null written as Null, as in
    // "Ana|0|Null|Null". The columns go into the SQL as they come, so expressions such as ROUND
    // work too.
    QString fila(int codigo, const char *columnas)
    {
        const std::string sql = std::string("SELECT ") + columnas
            + " FROM Usuarios WHERE IdUsuario = " + std::to_string(codigo);
        return filas({ sql.c_str() }).join(u'\n');
    }

    QStringList dialogos;
    QStringList tecleos;
    QStringList clave; // old, new for frmCPass; empty cancels it
    bool responde = true;
};

TEST_P(FrmUsuario, ItListsTheUsersAndShowsNoPassword)
{
    frmUsuario *w = abre();
    EXPECT_EQ(w->windowTitle(), "Mantenimiento Usuarios Control Presencial");
    EXPECT_EQ(w->Data1->rowCount(), 5);
    EXPECT_EQ(w->cModo->caption(), "Consulta");
    EXPECT_FALSE(w->cFicha->isEnabled());
    EXPECT_FALSE(w->bPassword->isEnabled());
    EXPECT_EQ(w->cCódigo->text(), "1");
    EXPECT_EQ(w->cDescripción->text(), "Administrador");
    // The box holds a fixed mask, so neither the password nor its hash can be read from it.
    EXPECT_EQ(w->cPass->text(), "****");
    EXPECT_EQ(w->cCosteHora->text(), "18");
    muestraFila(w, 4);
    EXPECT_EQ(w->cDescripción->text(), "Lucía Gómez");
    EXPECT_EQ(w->cPass->text(), "");
    EXPECT_EQ(w->cCosteHora->text(), "11,75");
    w->bModificar->press();
    EXPECT_EQ(w->cModo->caption(), "Modificación");
    EXPECT_TRUE(w->bPassword->isEnabled());
    // Even while editing, the box takes no typing; bPassword is the only way in.
    EXPECT_TRUE(w->cPass->isReadOnly());
}

TEST_P(FrmUsuario, SavesStoreWhatWasTypedAndBadBoxesAreToldWritingNothing)
{
    frmUsuario *w = abre();
    // Taken before the refused saves and compared after them, to show that user 3 was left as it
    // was.
    const QString antes = fila(3, "Nombre, ROUND(PrecioCostePersonal, 4), Password");
    struct Caso
    {
        const char *nombre;
        QString nombreTecleado;
        QString coste;
        QString aviso;
        QWidget *foco;
    };
    const Caso casos[] = {
        { "a name of blanks", QStringLiteral("   "), QStringLiteral("12"),
            "Error en el Nombre: El Nombre es obligatorio...", w->cDescripción },
        { "an empty name", QString(), QStringLiteral("12"),
            "Error en el Nombre: El Nombre es obligatorio...", w->cDescripción },
        { "a cost with letters", QStringLiteral("Jorge"), QStringLiteral("12a"),
            "Error: Importe no válido: Coste / Hora", w->cCosteHora },
        { "a negative cost", QStringLiteral("Jorge"), QStringLiteral("-0,5"),
            "Valor fuera de rango: «Coste / Hora» ha de estar entre 0 y 99999999999,9999.",
            w->cCosteHora },
        { "a cost past what the column keeps exactly", QStringLiteral("Jorge"),
            QStringLiteral("99999999999999"),
            "Valor fuera de rango: «Coste / Hora» ha de estar entre 0 y 99999999999,9999.",
            w->cCosteHora },
    };
    w->show();
    // Five bad cases, as a change and as a new user, make ten refused saves.
    for (const bool alta : { false, true }) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (alta ? " (new)" : " (change)"));
            muestraFila(w, 3);
            alta ? w->bAlta->press() : w->bModificar->press();
            w->cDescripción->setText(c.nombreTecleado);
            w->cCosteHora->setText(c.coste);
            // Emptied on each round, so that comparing the whole list proves this save gave
            // exactly one notice.
            dialogos.clear();
            w->bAceptar->press();
            EXPECT_EQ(dialogos, QStringList({ c.aviso }));
            // A refused save stays in its mode with the typed text intact and the focus on the bad
            // box, ready to be corrected.
            EXPECT_EQ(w->cModo->caption(), alta ? "Alta" : "Modificación");
            EXPECT_EQ(w->focusWidget(), c.foco);
            EXPECT_EQ(w->cDescripción->text(), c.nombreTecleado);
            EXPECT_EQ(w->cCosteHora->text(), c.coste);
            w->bCancelar->press();
        }
    }
    EXPECT_EQ(fila(3, "Nombre, ROUND(PrecioCostePersonal, 4), Password"), antes);
    // The five refused new users left no row behind.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Usuarios" }), QStringList({ "5" }));

    // A change keeps the blanks of the name, reads the decimal comma and keeps the password.
    muestraFila(w, 1);
    const QString hash = fila(1, "Password");
    w->bModificar->press();
    w->cDescripción->setText(QStringLiteral(" Jefe  "));
    w->cCosteHora->setText(QStringLiteral("0,10"));
    w->bAceptar->press();
    EXPECT_EQ(w->cModo->caption(), "Consulta") << dialogos.join(u'\n').toStdString();
    // "0,10" typed comes back as 0.1, and the hash read before the change is still there.
    EXPECT_EQ(fila(1, "ROUND(PrecioCostePersonal, 4), Password"), QStringLiteral("0.1|") + hash);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = 1"))
                  .valueOr({})
                  .toString(),
        " Jefe  ");
    // A new user takes the next code, an empty cost is 0, no password is Null.
    w->bAlta->press();
    EXPECT_EQ(w->cCódigo->text(), "");
    EXPECT_EQ(w->cCosteHora->text(), "0");
    w->cDescripción->setText(QStringLiteral("Ana"));
    w->cCosteHora->clear();
    w->bAceptar->press();
    EXPECT_EQ(w->cModo->caption(), "Consulta") << dialogos.join(u'\n').toStdString();
    // Code 6 follows the five users of the demo.
    EXPECT_EQ(
        fila(6, "Nombre, ROUND(PrecioCostePersonal, 4), Password, Usuario"), "Ana|0|Null|Null");
    // After saving a new user the card shows user 1, not the one just added.
    EXPECT_EQ(w->cCódigo->text(), "1");
    EXPECT_TRUE(w->bModificar->isEnabled());
}

TEST_P(FrmUsuario, ThePasswordIsAHashTheLoginAcceptsSetOnlyThroughItsDialog)
{
    frmUsuario *w = abre();
    const QString hash = fila(1, "Password");
    struct Caso
    {
        const char *nombre;
        QStringList clave; // old, new; empty: the dialog cancelled
        QString muestra;
        QString entra; // the password the login then takes for admin
    };
    // The cases run in this order on the same user and build on each other: 1111 outlives the
    // first two, the third turns it into 4321, and the fourth must give 4321 as the old one.
    const Caso casos[] = {
        { "cancelled", {}, "****", "1111" },
        { "a wrong old one", { "1112", "4321" }, "****", "1111" },
        { "new", { "1111", "4321" }, "****", "4321" },
        { "removed", { "4321", "" }, "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        muestraFila(w, 1);
        w->bModificar->press();
        // Set before the press, since the dialog is answered while press() is still running.
        clave = c.clave;
        dialogos.clear();
        w->bPassword->press();
        EXPECT_EQ(dialogos.value(0), "frmCPass");
        EXPECT_EQ(w->cPass->text(), c.muestra);
        // The card is saved in every case, also after a cancelled or refused dialog, to show that
        // such a save leaves the password alone.
        w->bAceptar->press();
        EXPECT_EQ(w->cModo->caption(), "Consulta");
        const QString guardada = fila(1, "Password");
        // With no password left there is no login to try; the column must be Null.
        if (c.entra.isEmpty()) {
            EXPECT_EQ(guardada, "Null");
            continue;
        }
        EXPECT_NE(guardada, c.entra);
        auto login = data::ValidaUsuario(QStringLiteral("admin"), c.entra);
        // Two questions: ok() says the check could be made, has_value() that the user was let in.
        // The first is asserted because the next line looks inside the result.
        ASSERT_TRUE(login.ok()) << login.error().toStdString();
        EXPECT_TRUE(login->has_value());
        // The stored hash is the first one only as long as the password is still 1111, so saving
        // without a new password does not hash again.
        EXPECT_EQ(guardada == hash, c.entra == "1111");
    }
    // A new user sets one without an old one.
    w->bAlta->press();
    w->cDescripción->setText(QStringLiteral("Ana"));
    clave = QStringList { QStringLiteral("ignored"), QStringLiteral("8888") };
    w->bPassword->press();
    w->bAceptar->press();
    // Checked against the hash directly, because this user was given no login name for
    // ValidaUsuario to find.
    EXPECT_TRUE(Crypto::verifyPassword(fila(6, "Password"), QStringLiteral("8888")));
}

TEST_P(FrmUsuario, DeleteAsksAndLeavesTheSecondRowCurrentAndTheAttendance)
{
    frmUsuario *w = abre();
    // Counted before the delete, since the attendance of user 3 must outlive the user.
    const QStringList presencia = filas({ "SELECT COUNT(*) FROM ControlPresencia "
                                          "WHERE FK_Camarero = 3" });
    muestraFila(w, 3);
    responde = false;
    w->bEliminar->press();
    // The refused question is the only dialog, and the row is still there after it.
    EXPECT_EQ(dialogos, QStringList({ "Eliminar Registro: ¿Desea eliminar el registro: 3?" }));
    EXPECT_EQ(fila(3, "Nombre"), "Jorge Martín");
    responde = true;
    w->bEliminar->press();
    EXPECT_EQ(fila(3, "Nombre"), "");
    // With user 3 gone the list stands on user 2, not on the row that followed.
    EXPECT_EQ(w->cCódigo->text(), "2");
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM ControlPresencia WHERE FK_Camarero = 3" }), presencia);
    // Down to none: the row keys go off.
    for (int i = 0; i < 4; ++i)
        w->bEliminar->press();
    EXPECT_TRUE(w->Data1->isEmpty());
    EXPECT_FALSE(w->bModificar->isEnabled());
    EXPECT_FALSE(w->bEliminar->isEnabled());
}

TEST_P(FrmUsuario, TheKeypadsOpenOnTheirBoxesWhileEditing)
{
    frmUsuario *w = abre();
    w->show();
    w->bModificar->press();
    // One answer for each keypad in the order they open: the name's keyboard takes "Otro", the
    // cost's number pad "15".
    tecleos = QStringList { QStringLiteral("Otro"), QStringLiteral("15") };
    QTest::mouseClick(w->cDescripción, Qt::LeftButton);
    w->bNumCoste->press();
    EXPECT_EQ(dialogos, QStringList({ "frmTeclado", "frmNum" }));
    EXPECT_EQ(w->cDescripción->text(), "Otro");
    EXPECT_EQ(w->cCosteHora->text(), "15");
}

TEST_P(FrmUsuario, Screenshot)
{
    auto *w = abre();
    w->show();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmUsuario")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmUsuario_1920"), QSize(1920, 1080)));
}

KUZ_INSTANTIATE_DB_TEST(FrmUsuario);

} // namespace frm_usuario_tests
