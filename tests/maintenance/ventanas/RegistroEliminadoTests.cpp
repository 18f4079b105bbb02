// A save over a record another terminal deleted while this one had it open in Modificación: each
// maintenance window on the demo site refuses it with one notice and writes nothing, on both
// engines and with two real connections.
#include "dialogs/DialogosNombre.h"
#include "maintenance/frmArti.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmMTarj.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmPrn.h"
#include "maintenance/frmUsuario.h"
#include "maintenance/ventanas/VentanasDemo.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace registro_eliminado_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Db;
using platform::Forms;
using platform::Modal;

// Each test compares its whole list of notices with this one text by equality, so a second notice,
// a missing one or a changed word makes it fail.
const QString kAviso = QStringLiteral(
    "Error: Otro terminal ha borrado este registro mientras se editaba: no se ha guardado nada.");

// The demo site and, beside it, one record of each kind for terminal B to delete: department
// 9 (and 8), payment method 29 of the restaurant, member 9, stock family 9 and article 1 109, card
// 1009, user "prueba" and parameter "lPrueba" of terminal "1".
class RegistroEliminado : public test::VentanasDemo
{
protected:
    // The rows go in first, then the dialog name is registered, then the dialog script is set, so
    // all three are in place before a test body opens a window.
    void SetUp() override
    {
        VentanasDemo::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this check the inserts would still run against a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each code here is the one a case later selects and deletes. A case demands that its
        // DELETE removes exactly one row, so a further row matching the same condition would break
        // it.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (9, 'Terraza'), "
            "(8, 'Piscina');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front) VALUES (1, 29, 'Cheque', 0, 'CHQ');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES (9, 'Prueba', 1);"
            "INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES (9, 'Prueba');"
            "INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, PRECIO_COSTE, "
            "Unidad) VALUES (1, 109, 'Prueba', 1, 'Kg');"
            "INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero, IdDepartamento) VALUES "
            "(1009, 2, 1);"
            "INSERT INTO Usuarios (Usuario, Nivel, Nombre, PrecioCostePersonal) VALUES "
            "('prueba', 1, 'Prueba', 0);"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES "
            "('1', 'lPrueba', '0', 'prueba')"));
        // The printer test opens this dialog by the name "frmPrn" and not by its type, so the
        // registration has to come before any test body.
        frmPrn::registra();
        // Answers each dialog in place of a person. A test's own enDialogo goes first and returns
        // true when it has dealt with the dialog. Otherwise the text is recorded as a notice and
        // the dialog closed, by its bAceptar key if it has one.
        Modal::script([this](QDialog &d) {
            if (enDialogo && enDialogo(d))
                return;
            // The text is read before the key is pressed, while the dialog is still open.
            avisos << test::textoDialogo(d);
            if (auto *si = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
        });
    }

    // Empty unless a test sets it. While it is empty, every dialog that reaches the script counts
    // as a notice.
    std::function<bool(QDialog &)> enDialogo;
    // Texts of the recorded dialogs in the order they appeared. The table test empties it before
    // each case.
    QStringList avisos;
};
// TEST_P bodies run only for a suite that has been instantiated, so without this line the tests of
// this fixture would not run.
KUZ_INSTANTIATE_DB_TEST(RegistroEliminado);

// A has the record open in Modificación and edited, B deletes it, A presses Aceptar: the notice,
// once, and the tables the save writes stay as B left them (no row put back, no child rows).
TEST_P(RegistroEliminado, ASaveOverARecordDeletedElsewhereIsRefusedAndWritesNothing)
{
    // One window's turn, used in the order edita, borra, acepta. The steps are functions so that a
    // window is opened only when its case comes up, after the one before has been unloaded.
    struct Caso
    {
        const char *ventana;
        // A: the window on the record, in Modificación, with a change typed.
        std::function<void()> edita;
        // B's delete, on a connection of its own.
        const char *borra;
        // The key that saves differs between windows: frmIni saves with Command1, the others with
        // bAceptar.
        std::function<void()> acepta;
        // What the save could write.
        std::vector<const char *> escrito;
        bool sigueEditando = true;
    };
    // The pointers live outside the table because edita sets one and acepta uses it later, both
    // through capture by reference. Each is null until its case runs and is used only up to the
    // unloadAll that ends the case.
    frmManD *manD = nullptr;
    frmPagos *pagos = nullptr;
    frmPerso *persoW = nullptr;
    frmFamilia *familia = nullptr;
    frmArti *arti = nullptr;
    frmMTarj *tarj = nullptr;
    frmOfertas *ofertas = nullptr;
    frmIni *ini = nullptr;
    frmUsuario *usuario = nullptr;
    const Caso casos[] = {
        { "frmManD",
            [&] {
                manD = abre<frmManD>();
                // The record is chosen first, bModificar then opens it for editing, and the change
                // is typed last, so the save has something to write over the deleted row.
                muestra(manD->Data1, "IdDepartamento", 9);
                manD->bModificar->press();
                manD->cDescripción->setText(QStringLiteral("Terraza cubierta"));
            },
            "DELETE FROM Departamentos WHERE IdDepartamento = 9", [&] { manD->bAceptar->press(); },
            { "SELECT COUNT(*) FROM Departamentos WHERE IdDepartamento = 9" } },
        { "frmManD, with a counter typed too",
            [&] {
                manD = abre<frmManD>();
                // Department 8 is used because the case before has already deleted 9. Only the
                // counter is typed here and the description stays as loaded, so this save starts
                // from a different change.
                muestra(manD->Data1, "IdDepartamento", 8);
                manD->bModificar->press();
                manD->cContador->setText(QStringLiteral("500"));
            },
            "DELETE FROM Departamentos WHERE IdDepartamento = 8", [&] { manD->bAceptar->press(); },
            { "SELECT COUNT(*) FROM Departamentos WHERE IdDepartamento = 8" } },
        { "frmPagos",
            [&] {
                pagos = abre<frmPagos>();
                muestra(pagos->Data1, "IdCodFormaPago", 29);
                pagos->bModificar->press();
                pagos->cDescripción->setText(QStringLiteral("Cheque regalo"));
            },
            "DELETE FROM Formas_Pago WHERE IdCodFormaPago = 29", [&] { pagos->bAceptar->press(); },
            { "SELECT COUNT(*) FROM Formas_Pago WHERE IdCodFormaPago = 29" } },
        { "frmPerso",
            [&] {
                persoW = abre<frmPerso>();
                muestra(persoW->Data1, "IdCodPersonal", 9);
                persoW->bModificar->press();
                persoW->cDescripción->setText(QStringLiteral("Prueba Dos"));
                // Ticking every department gives the save child rows to write. The second query
                // then shows whether any were left in Personal_Departamentos for the deleted
                // member.
                for (int i = 0; i < persoW->ListDptos->topLevelItemCount(); ++i)
                    persoW->ListDptos->topLevelItem(i)->setCheckState(0, Qt::Checked);
            },
            "DELETE FROM Personal WHERE IdCodPersonal = 9", [&] { persoW->bAceptar->press(); },
            { "SELECT COUNT(*) FROM Personal WHERE IdCodPersonal = 9",
                "SELECT COUNT(*) FROM Personal_Departamentos WHERE IdCodPersonal = 9" } },
        { "frmFamilia",
            [&] {
                familia = abre<frmFamilia>();
                muestra(familia->Data1, "IdFamilia", 9);
                familia->bModificar->press();
                familia->cDescripción->setText(QStringLiteral("Prueba dos"));
            },
            "DELETE FROM ALM_Familias WHERE IdFamilia = 9", [&] { familia->bAceptar->press(); },
            { "SELECT COUNT(*) FROM ALM_Familias WHERE IdFamilia = 9" } },
        { "frmArti",
            [&] {
                arti = abre<frmArti>();
                muestra(arti->Data1, "IdProducto", 109);
                arti->bModificar->press();
                arti->cDescripción->setText(QStringLiteral("Prueba dos"));
            },
            "DELETE FROM ALM_ARTICULOS WHERE IdProducto = 109", [&] { arti->bAceptar->press(); },
            { "SELECT COUNT(*) FROM ALM_ARTICULOS WHERE IdProducto = 109" } },
        { "frmMTarj",
            [&] {
                // Member 2 and department 1 are the IdCamarero and IdDepartamento of card 1009 as
                // SetUp inserts it. They are set on perso, and perso is handed to the window,
                // before load runs.
                perso.cCódigo->setText(QStringLiteral("2"));
                perso.cCodDpto->setCaption(QStringLiteral("1"));
                tarj = nueva<frmMTarj>();
                tarj->frm = &perso;
                tarj->load();
                tarj->show();
                tarj->activate();
                muestra(tarj->Data1, "IdTarjeta", 1009);
                tarj->bModificar->press();
                // The edit changes the card's number itself, so the query counts 1009 and 1010: a
                // save that put the row in again under either number would show.
                tarj->txtNTarjeta->setText(QStringLiteral("1010"));
            },
            "DELETE FROM TarjetasCamarero WHERE IdTarjeta = 1009", [&] { tarj->bAceptar->press(); },
            { "SELECT COUNT(*) FROM TarjetasCamarero WHERE IdTarjeta IN (1009, 1010)" } },
        { "frmOfertas",
            [&] {
                ofertas = nueva<frmOfertas>();
                ofertas->load();
                ofertas->show();
                // Offer 2 is not among the rows SetUp inserts; it belongs to the demo site.
                muestra(ofertas->Data1, "IdOferta", 2);
                ofertas->bModificar->press();
                ofertas->cDescripción->setText(QStringLiteral("Oferta veinte"));
            },
            "DELETE FROM TiposOfertas WHERE IDOFERTA = 2", [&] { ofertas->bAceptar->press(); },
            { "SELECT COUNT(*) FROM TiposOfertas WHERE IDOFERTA = 2" } },
        { "frmIni",
            [&] {
                ini = nueva<frmIni>();
                ini->load();
                ini->activate();
                muestra(ini->Data1, "Parametro", QStringLiteral("lPrueba"));
                ini->bModificar->press();
                ini->txtValor->setText(QStringLiteral("1"));
            },
            "DELETE FROM Parametros_KUZ WHERE Parametro = 'lPrueba'",
            [&] { ini->Command1->press(); },
            { "SELECT COUNT(*) FROM Parametros_KUZ WHERE Parametro = 'lPrueba'" } },
        { "frmUsuario",
            [&] {
                usuario = abre<frmUsuario>();
                muestra(usuario->Data1, "Nombre", QStringLiteral("Prueba"));
                usuario->bModificar->press();
                // The count uses LIKE 'Prueba%' so that it would find the user under the old name
                // or under this new one.
                usuario->cDescripción->setText(QStringLiteral("Prueba dos"));
            },
            "DELETE FROM Usuarios WHERE Usuario = 'prueba'", [&] { usuario->bAceptar->press(); },
            { "SELECT COUNT(*) FROM Usuarios WHERE Nombre LIKE 'Prueba%'" } },
    };
    // Terminal B's connection serves all the cases. It does the deletes and also the counts, so
    // what is compared is what another terminal sees in the database and not the window's own
    // view.
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        avisos.clear();
        c.edita();
        // Opening and editing must raise no notice of their own, otherwise the one expected from
        // the save could not be told apart.
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        auto borrado = b->exec(QString::fromLatin1(c.borra));
        ASSERT_TRUE(borrado.ok()) << borrado.error().toStdString();
        // Zero rows would mean the record is still there, and the save would then rightly succeed
        // and prove nothing.
        ASSERT_EQ(*borrado, 1);
        QStringList consultas;
        for (const char *q : c.escrito)
            consultas << QString::fromLatin1(q);
        // Counted after the delete and before the save, so any row the save adds makes the second
        // reading differ.
        QStringList antes;
        for (const QString &q : consultas)
            antes << b->scalar(q).valueOr({}).toString();
        c.acepta();
        EXPECT_EQ(avisos, QStringList { kAviso }) << avisos.join(u'\n').toStdString();
        QStringList despues;
        for (const QString &q : consultas)
            despues << b->scalar(q).valueOr({}).toString();
        EXPECT_EQ(despues, antes);
        // Equality alone is not enough: a query that fails gives an empty text both times, and the
        // two lists would match. Asking for "0" proves that each query ran and that the record was
        // gone before the save.
        for (const QString &n : antes)
            EXPECT_EQ(n, QStringLiteral("0"));
        // The next case opens its window afresh, the refused one still in Modificación.
        Forms::unloadAll();
    }
}

// The printer profile's Aceptar over a profile another terminal deleted: told, nothing put
// back, the editor left open on what was typed.
TEST_P(RegistroEliminado, APrinterProfileDeletedElsewhereIsNotWrittenBack)
{
    // Taken before the dialog opens, because the delete happens inside the dialog script while the
    // editor is on screen.
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // Serves twice: first it marks that the editor has been handled, so the script does not start
    // over, and afterwards it holds whether the editor was still visible after the refusal.
    bool abierto = false;
    QString copias;
    enDialogo = [&](QDialog &d) {
        auto *f = qobject_cast<frmPrn *>(&d);
        // Returning false passes the dialog on to the recording part of the script. The refusal
        // notice raised by bAceptar takes this way, as it is not a frmPrn, and so ends up in
        // avisos.
        if (!f || abierto)
            return false;
        f->txtCopias->setText(QStringLiteral("3"));
        EXPECT_TRUE(b->exec(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = 1 "
                                           "AND Impresora = 'Impresora Tickets'"))
                        .ok());
        // Set before the press because the notice opens during it and calls this same function
        // again.
        abierto = true;
        f->bAceptar->press();
        // Visibility and text are read before reject closes the editor, since they are what shows
        // that it stayed open with the typed "3".
        abierto = f->isVisible();
        copias = f->txtCopias->text();
        // Closes the editor so that AbreDialogo can return. The true that follows keeps the script
        // from recording the editor as a notice or pressing its bAceptar a second time.
        f->reject();
        return true;
    };
    EXPECT_TRUE(
        dialogs::AbreDialogo(QStringLiteral("frmPrn"), nullptr, nullptr, [](platform::Form &f) {
            // These two properties choose the profile to edit, and match the two conditions of the
            // DELETE above.
            f.setProperty("nDpto", 1);
            f.setProperty("cImpresora", QStringLiteral("Impresora Tickets"));
        }));
    EXPECT_EQ(avisos, QStringList { kAviso }) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(abierto);
    EXPECT_EQ(copias, QStringLiteral("3"));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Impresoras WHERE IdCodigoImpresora = 1 AND "
                      "Impresora = 'Impresora Tickets'" }),
        QStringList { "0" });
}

} // namespace registro_eliminado_tests
