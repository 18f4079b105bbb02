// The customer data dialog offscreen, opened by each of its openers; the customer and card
// writes on both engines.
#include "customers/frmCli.h"

#include "app/main/MenuAreas.h"
#include "app/main/MenuPrin.h"
#include "charging/frmCob2.h"
#include "customers/CliFixture.h"
#include "customers/DialogosClientes.h"
#include "customers/GrabaCliente.h"
#include "dialogs/DialogosNombre.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/SideBar.h"
#include "printing/CabeceraTicket.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::customers;
using namespace kuz::platform;
using kuz::test::t;

namespace pruebas_cli {

// A country picked from the list, as a finger does it (also the one already shown).
void pais(frmCli &d, const char *nombre)
{
    // The name has to match a PAISES row exactly: findText gives -1 for one it does not find,
    // which would clear the selection and send an empty text below.
    const int i = d.cmbPaises->findText(QString::fromUtf8(nombre));
    d.cmbPaises->setCurrentIndex(i);
    // Qt sends textActivated when a user picks an entry, not when setCurrentIndex changes it, so
    // the pick is signalled by hand. That also makes choosing the entry already shown count as a
    // pick.
    emit d.cmbPaises->textActivated(d.cmbPaises->itemText(i));
}

// Fills the name, address, postcode, town and tax number. The country and the card are left to the
// caller, because several cases turn on one of them being absent or refused.
void rellena(frmCli &d, const char *nombre, const char *nif)
{
    d.Text1(0)->setText(QString::fromUtf8(nombre));
    d.Text1(1)->setText(QStringLiteral("Plaza Nueva 3"));
    d.Text1(2)->setText(QStringLiteral("20001"));
    d.Text1(3)->setText(QStringLiteral("Donostia"));
    d.Text1(4)->setText(QString::fromUtf8(nif));
}

// One opening of the dialog: who opens it, what the user does, and what is left.
struct CasoApertura
{
    const char *caso;
    const char *opener;
    std::function<void(frmCli &)> acciones;
    // Compared as it stands, with no fallback, so a case that stores nothing has to list
    // kClientes.
    QStringList clientes; // every customer row afterwards ("" keeps the two of the fixture)
    // Since an empty list stands for kTarjetas, a case cannot use it to say that no card is left.
    QStringList tarjetas; // every card row afterwards (empty keeps the fixture's)
    const char *datosCliente; // the ticket's customer afterwards
    const char *control; // what the opener's id control holds
    bool edicion; // the mode it is left in
    bool abierto; // still open after the last key
    // Left at its default, the case requires that no notice appeared.
    const char *dialogos = ""; // the notices shown
};

const QStringList kClientes = {
    "1|Eventos del Norte|Calle Mayor 1|48001|Bilbao|B12345678|ESPANA",
    "2|Ana Torres|Rue Haute 5|64100|Bayonne|X7654321J|FRANCIA",
};
const QStringList kTarjetas = { "70001|2|2|2026-01-15|Null" };
// What the ticket's customer holds before each opening.
const char *const kAntes = "7|Anterior|Dir|000|Pob|NIF0|PT";

std::vector<CasoApertura> casos()
{
    // The card created in the charging case is expected to carry today's date as its Fecha_Alta,
    // so that row is put together at run time.
    const QString hoy = Clock::today().toString(Qt::ISODate);
    return {
        { "main menu: a modified customer is stored unchecked", "MenuPrin",
            [](frmCli &d) {
                // B12345678 is a wrong company code: the doubled odd digits of 1234567 give
                // 2+6+1+5 = 14, the even ones 12, and 26 calls for a final 4, not 8. Opened from
                // the main menu the dialog stores it all the same. The row keeps the country's
                // name, FRANCIA, while the ticket gets its code, FR.
                d.bModificar->press();
                d.Text1(0)->setText(QStringLiteral("Eventos Norte SL"));
                pais(d, "FRANCIA");
                d.bAceptar2->press();
            },
            { "1|Eventos Norte SL|Calle Mayor 1|48001|Bilbao|B12345678|FRANCIA", kClientes[1] }, {},
            "1|Eventos Norte SL|Calle Mayor 1|48001|Bilbao|B12345678|FR", "", false, false },
        { "invoices: a new customer without a country again is refused", "frmFacts",
            [](frmCli &d) {
                d.bAlta->press();
                rellena(d, "Nueva SA", "G76543214");
                // The ticket's customer is filled before the country is refused, so it already
                // shows the typed texts, with id 0 and an empty country code. The dialog has left
                // edit mode but stays open.
                d.bAceptar2->press();
            },
            kClientes, {}, "0|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|", "", false, true,
            "Error en país: Error validación Pais. Compruebe que el país sea correcto" },
        { "invoices: a new customer with card 0 takes a new id and no card", "frmFacts",
            [](frmCli &d) {
                d.bAlta->press();
                rellena(d, "Nueva SA", "G76543214");
                pais(d, "FRANCIA");
                // A card number of 0 stands for no card: the customer is stored as id 3 and the
                // card table keeps its one row.
                d.nTarjeta->setText(QStringLiteral("0"));
                d.bAceptar2->press();
            },
            kClientes + QStringList { "3|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|FRANCIA" },
            {}, "3|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|FR", "", false, false },
        { "history: the current row's id goes to the label and nothing else", "FrmAnalisis",
            [](frmCli &d) {
                // Rows count from 0, so this is customer 2. With this opener the accept writes "2"
                // to the label and leaves the dialog open, and the ticket keeps the values it had
                // before.
                d.Data1->moveTo(1);
                d.bModificar->press();
                d.bAceptar2->press();
            },
            kClientes, {}, kAntes, "2", false, true },
        { "table dialog: only the ticket's customer id changes", "frmMesa",
            [](frmCli &d) {
                d.Data1->moveTo(1);
                d.bModificar->press();
                // The id goes from 7 to 2 while the six texts stay those of the earlier customer.
                d.bAceptar2->press();
            },
            kClientes, {}, "2|Anterior|Dir|000|Pob|NIF0|PT", "", false, false },
        { "charging: a personal tax number is refused and nothing stored", "frmCob2",
            [](frmCli &d) {
                // There is no bModificar first because the dialog opens in edit mode for this
                // opener. 87654321 leaves 10 when divided by 23, which calls for the letter X, so
                // the A makes the number wrong.
                d.Text1(4)->setText(QStringLiteral("87654321A"));
                // The refusal falls between two steps: the typed texts are already in the ticket,
                // but its country is still the earlier PT.
                d.bAceptar2->press();
            },
            kClientes, {}, "1|Eventos del Norte|Calle Mayor 1|48001|Bilbao|87654321A|PT", "", true,
            true, "KUZ: EL CIF NO ES CORRECTO, COMPRUEBE QUE LO HA ESCRITO BIEN" },
        { "charging: a new customer with a company code and a card", "frmCob2",
            [](frmCli &d) {
                // The edit that began on opening has to be left before bAlta can start a new
                // customer.
                d.bCancelar2->press();
                d.bAlta->press();
                rellena(d, "Nueva SA", "G76543214");
                pais(d, "ESPANA");
                // The new card is expected with customer 3, discount 0 and today's date. It comes
                // before 70001 because tarjetas() sorts by card number.
                d.nTarjeta->setText(QStringLiteral("555"));
                d.bAceptar2->press();
            },
            kClientes + QStringList { "3|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|ESPANA" },
            { "555|3|0|" + hoy + "|Null", kTarjetas[0] },
            "3|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|ES", "", false, false },
        { "main menu: the customer's card takes the number shown and keeps its discount",
            "MenuPrin",
            [](frmCli &d) {
                d.Data1->moveTo(1);
                d.bModificar->press();
                // Customer 2 already holds 70001, so that row is renumbered to 70002 instead of a
                // second card being added; discount 2 and the date 2026-01-15 show that it is the
                // same row.
                d.nTarjeta->setText(QStringLiteral("70002"));
                d.bAceptar2->press();
            },
            kClientes, { "70002|2|2|2026-01-15|Null" },
            "2|Ana Torres|Rue Haute 5|64100|Bayonne|X7654321J|FR", "", false, false },
        { "main menu: a card another customer holds writes nothing", "MenuPrin",
            [](frmCli &d) {
                d.bModificar->press();
                d.Text1(0)->setText(QStringLiteral("Cambiado"));
                // Customer 2 holds this card. The ticket has already taken "Cambiado" when the
                // save fails, whereas the stored row keeps its old name.
                d.nTarjeta->setText(QStringLiteral("70001"));
                d.bAceptar2->press();
            },
            kClientes, {}, "1|Cambiado|Calle Mayor 1|48001|Bilbao|B12345678|ES", "", true, true,
            "Error: La tarjeta 70001 ya pertenece a otro cliente" },
        { "main menu: a new customer with another's card is rolled back", "MenuPrin",
            [](frmCli &d) {
                d.bAlta->press();
                rellena(d, "Nueva SA", "G76543214");
                pais(d, "FRANCIA");
                // The customer and the card are stored as one unit, so the refused card takes the
                // new customer with it. The ticket shows id 0 because no id was kept.
                d.nTarjeta->setText(QStringLiteral("70001"));
                d.bAceptar2->press();
            },
            kClientes, {}, "0|Nueva SA|Plaza Nueva 3|20001|Donostia|G76543214|FR", "", true, true,
            "Error: La tarjeta 70001 ya pertenece a otro cliente" },
        { "main menu: an id that is not a number is refused", "MenuPrin",
            [](frmCli &d) {
                d.bModificar->press();
                // Box 6 holds the customer's id. This check comes before the ticket is touched, so
                // the earlier customer stays there whole.
                d.Text1(6)->setText(QStringLiteral("1a"));
                d.bAceptar2->press();
            },
            kClientes, {}, kAntes, "", true, true,
            "Error: El código de cliente debe ser un número" },
        { "main menu: a card that is not a number is refused", "MenuPrin",
            [](frmCli &d) {
                d.bModificar->press();
                // The third character is a letter O, not a zero. Unlike a bad id, a bad card
                // number is refused after the ticket's customer has been filled.
                d.nTarjeta->setText(QStringLiteral("70O01"));
                d.bAceptar2->press();
            },
            kClientes, {}, "1|Eventos del Norte|Calle Mayor 1|48001|Bilbao|B12345678|ES", "", true,
            true, "Error: El Nº de tarjeta de fidelización debe ser un número" },
    };
}

} // namespace pruebas_cli

using namespace pruebas_cli;

class VentanaClientes : public test::ClientesTest
{
};

// Each opener: the rows stored, the ticket's customer, the opener's control, the mode and
// whether the dialog is still open.
TEST_P(VentanaClientes, EachOpenerGetsItsOwnAccept)
{
    for (const CasoApertura &c : casos()) {
        SCOPED_TRACE(c.caso);
        // SetUp runs once for the whole loop, so each case puts the two customers and the card
        // back itself; otherwise a case would start from what the one before it stored.
        sql(QStringLiteral("DELETE FROM TarjetasFidelizacion; DELETE FROM Clientes;"
                           "INSERT INTO Clientes (Idcliente, Nombre, Direccion, CPostal, "
                           "Poblacion, NIF, Pais) VALUES (1, 'Eventos del Norte', "
                           "'Calle Mayor 1', '48001', 'Bilbao', 'B12345678', 'ESPANA'), (2, "
                           "'Ana Torres', 'Rue Haute 5', '64100', 'Bayonne', 'X7654321J', "
                           "'FRANCIA');"
                           "INSERT INTO TarjetasFidelizacion (IdTarjeta, FkCliente, "
                           "fk_IdCodigoDto, Fecha_Alta) VALUES (70001, 2, 2, '2026-01-15');"));
        // A sequence number stays used when its row is deleted or rolled back. Without this reset
        // the second case that expects a new customer with id 3 would get a higher one.
        if (isPostgres())
            sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('clientes', 'idcliente'), "
                               "3, false);"));
        // Values unlike any seeded customer let a case tell a text that was left alone from one
        // that was cleared or overwritten.
        printing::clienteTicket = { "Anterior", "Dir", "000", "Pob", "NIF0", "PT" };
        nIdClienteTicket = 7;
        dialogos.clear();
        test::VentanaLlamadora opener(QString::fromLatin1(c.opener));
        bool edicion = false, abierto = false;
        guion(QStringLiteral("frmCli"), [&](QDialog &d) {
            auto &cli = static_cast<frmCli &>(d);
            c.acciones(cli);
            // The mode and visibility are read here, while the dialog is still in the state the
            // last key left it in, and not after Modal::run has returned.
            edicion = cli.modoEdicion();
            abierto = cli.isVisible();
        });
        frmCli d;
        d.frm = &opener;
        // The std::string makes == compare characters; two plain char pointers would be compared
        // by address. The history opener passes its label and the invoices one its text field,
        // while the others pass no control.
        d.oControl = c.opener == std::string("FrmAnalisis")
            ? static_cast<QWidget *>(opener.txtNewCli)
            : c.opener == std::string("frmFacts") ? static_cast<QWidget *>(opener.txtCliente)
                                                  : nullptr;
        Modal::run(d);
        EXPECT_EQ(t(clientes()), t(c.clientes));
        EXPECT_EQ(t(tarjetas()), t(c.tarjetas.isEmpty() ? kTarjetas : c.tarjetas));
        EXPECT_EQ(t(datosCliente()), c.datosCliente);
        // At most one of the two controls was handed to the dialog, so joining their texts also
        // catches a write to the wrong one.
        EXPECT_EQ(t(opener.txtNewCli->caption() + opener.txtCliente->text()), c.control);
        EXPECT_EQ(edicion, c.edicion);
        EXPECT_EQ(abierto, c.abierto);
        EXPECT_EQ(t(dialogos), c.dialogos);
    }
}

KUZ_INSTANTIATE_DB_TEST(VentanaClientes);

// From the charging dialog's customer box: a refused code keeps the edit open and stores
// nothing; the close key unticks the box; a company code attaches the customer to the charge.
TEST_P(VentanaClientes, FromTheChargingDialogsCustomerBox)
{
    // The charging dialog needs something to charge. These rows match cobraMesa10(): department 1
    // with two payment forms, and one open line of 10 on table 10.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
        "(1, 'Restaurante', 10, 1);"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
        "(1, 1, 'Efectivo', 0), (1, 5, 'Descuentos', 4);"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, NoAplicaDto, Dto, DtoClub) VALUES (1, '10', 1, 1, 1, 1, 10, 0, 0, 0);"));
    sql(QStringLiteral(
        "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (1, 'Ana', 1);"));
    for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo })
        *p = QStringLiteral("0");
    // The registration outlasts this test, so the end of the test puts empty entries under frmCli
    // and frmDto.
    customers::registraDialogosClientes({});
    struct Paso
    {
        const char *nif;
        bool cierra; // bCancelar2 then bCerrar after the accept
        bool marcado; // the box afterwards
        const char *dialogos;
        int clientes;
    };
    // The order matters: the refused code goes first and must leave the row as it was, then the
    // accepted one changes it, and the checks after the loop read that final state. Both steps
    // edit customer 2, so the count stays at 2. The lower case g is accepted and stored as typed.
    const Paso pasos[] = {
        { "87654321A", true, false, "KUZ: EL CIF NO ES CORRECTO, COMPRUEBE QUE LO HA ESCRITO BIEN",
            2 },
        { "g76543214", false, true, "", 2 },
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nif);
        dialogos.clear();
        bool enEdicion = false;
        // Both flags start as the opposite of what is expected, so a script that does not get as
        // far as the box fails the checks.
        bool marcado = !p.marcado;
        bool datos = !p.marcado;
        Modal::script([&](QDialog &d) {
            if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
                // The click opens the customer dialog, which runs through this same callback in
                // the branch below before mouseClick returns. The box and the charge's flag read
                // next are therefore the ones left after that dialog has closed.
                QTest::mouseClick(cobro->Check1, Qt::LeftButton);
                marcado = cobro->Check1->isChecked();
                datos = cobro->desglose.datosCliente;
                d.reject();
            } else if (auto *cli = qobject_cast<frmCli *>(&d)) {
                enEdicion = cli->modoEdicion();
                cli->Data1->moveTo(1);
                cli->Text1(4)->setText(QString::fromLatin1(p.nif));
                cli->bAceptar2->press();
                // A refused code leaves the dialog open in edit mode, so the edit is cancelled
                // first and the window closed afterwards.
                if (p.cierra) {
                    EXPECT_TRUE(cli->isVisible());
                    cli->bCancelar2->press();
                    cli->bCerrar->press();
                }
            } else {
                dialogos << test::textoDialogo(d);
                d.accept();
            }
        });
        cobraMesa10();
        // Also proves that the click did open the customer dialog, since the flag starts false and
        // is set in that branch.
        EXPECT_TRUE(enEdicion);
        EXPECT_EQ(marcado, p.marcado);
        EXPECT_EQ(datos, p.marcado);
        EXPECT_EQ(t(dialogos), p.dialogos);
        EXPECT_EQ(clientes().size(), p.clientes);
    }
    EXPECT_EQ(t(datosCliente()), "2|Ana Torres|Rue Haute 5|64100|Bayonne|g76543214|FR");
    EXPECT_EQ(t(clientes()[1]), "2|Ana Torres|Rue Haute 5|64100|Bayonne|g76543214|FRANCIA");
    dialogs::RegistraDialogo(QStringLiteral("frmCli"), {});
    dialogs::RegistraDialogo(QStringLiteral("frmDto"), {});
}

// The dialog as it shows over a terminal's screen, with its list filled.
TEST_P(VentanaClientes, Screenshot)
{
    test::VentanaLlamadora opener(QStringLiteral("MenuPrin"));
    guion(QStringLiteral("frmCli"), [&](QDialog &d) {
        auto &cli = static_cast<frmCli &>(d);
        // Opens the search panel first, so the first picture shows the dialog with it and the
        // second shows the edit mode.
        cli.VerDatos->press();
        EXPECT_TRUE(test::guardaEnPantalla(cli, QStringLiteral("frmCli")));
        cli.bModificar->press();
        EXPECT_TRUE(test::guardaEnPantalla(cli, QStringLiteral("frmCli_edicion")));
    });
    frmCli d;
    d.frm = &opener;
    Modal::run(d);
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// Two terminals storing new customers at once each get an id of their own.
TEST_P(VentanaClientes, ConcurrentNewCustomersGetTheirOwnIds)
{
    // The first insert stays uncommitted while the second terminal stores its customer, which is
    // the moment when two new customers could be given the same id.
    Transaction tx(db());
    ASSERT_TRUE(tx.active()) << t(tx.error());
    auto primero = db().insertReturning(
        QStringLiteral("INSERT INTO Clientes (Nombre) VALUES ('Primero') RETURNING Idcliente"));
    ASSERT_TRUE(primero.ok()) << t(primero.error());
    const FichaCliente ficha { "Segundo", "", "", "", "", "ESPANA" };
    Result<int> segundo = 0;
    if (isPostgres()) {
        // The identity hands out numbers without waiting for the open insert.
        auto otra = secondConnection();
        ASSERT_TRUE(otra);
        // The first 0 asks for a new customer and the last one means no card.
        segundo = GrabaCliente(*otra, 0, ficha, 0);
        ASSERT_TRUE(tx.commit().ok());
    } else {
        // The other terminal's writer waits for this one's commit.
        std::thread otro = otroTerminal([&](Db &c) { segundo = GrabaCliente(c, 0, ficha, 0); });
        // The commit has to come before the join: the other thread is waiting for this transaction
        // to end, so joining first would leave both waiting. After the join, segundo can be read
        // without a race.
        ASSERT_TRUE(tx.commit().ok());
        otro.join();
    }
    ASSERT_TRUE(segundo.ok()) << t(segundo.error());
    EXPECT_NE(primero->toInt(), *segundo);
    EXPECT_EQ(t(filas({ "SELECT Nombre FROM Clientes WHERE Idcliente > 2 ORDER BY Nombre" })),
        "Primero|Segundo");
}

// Built on DbTest and not on ClientesTest, because its customers come from loadDemo() and the
// fixture's own rows would mix with them.
class ClientesDemo : public test::DbTest
{
};

// On the demo site the main menu's "Clientes" opens the customer dialog over its customers; a
// change and a new customer are stored.
TEST_P(ClientesDemo, TheMainMenuOpensTheCustomersOfTheDemo)
{
    loadDemo();
    Param.lBrakumel = QStringLiteral("0");
    QStringList dialogos, nombres;
    int pasada = 0;
    Modal::script([&](QDialog &d) {
        // Stands for a password entered correctly: the permission flag is set by hand and the
        // dialog ends as accepted.
        if (d.objectName() == u"frmPwd") {
            lPermisoConcedido = true;
            d.done(QDialog::Accepted);
        } else if (auto *cli = qobject_cast<frmCli *>(&d)) {
            EXPECT_EQ(t(cli->callerName()), "MenuPrin");
            for (int i = 0; i < cli->Data1->rowCount(); ++i)
                nombres << cli->Data1->value(i, QStringLiteral("Nombre")).toString();
            // The dialog is opened twice: the first pass moves the current customer to Getxo, the
            // second adds a new one.
            if (pasada++ == 0) {
                cli->bModificar->press();
                cli->Text1(3)->setText(QStringLiteral("Getxo"));
            } else {
                cli->bAlta->press();
                cli->Text1(0)->setText(QStringLiteral("Nuevo Cliente"));
                // A new customer needs a country to be picked, so the entry already shown is
                // picked again.
                emit cli->cmbPaises->textActivated(cli->cmbPaises->currentText());
            }
            cli->bAceptar2->press();
            EXPECT_FALSE(cli->isVisible());
        } else {
            dialogos << test::textoDialogo(d);
            d.accept();
        }
    });
    auto *menu = Forms::get<app::MenuPrin>();
    SideBar *bar = menu->dxSideBar1;
    for (int vez = 0; vez < 2; ++vez) {
        for (int b = 0; b < bar->itemCount(app::kGrupoConfigurar); ++b) {
            // The entry is found by its caption, so a change in the order of the menu group does
            // not open something else.
            if (bar->itemCaption(app::kGrupoConfigurar, b) == u"Clientes")
                bar->clickItem(app::kGrupoConfigurar, b);
        }
    }
    EXPECT_EQ(pasada, 2);
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
    // Both passes add their names to the list, so the first two are those seen before anything was
    // changed.
    EXPECT_EQ(t(nombres.mid(0, 2)), "Eventos del Norte S.L.|Ana Torres Vidal");
    // The three towns show three states: Getxo was typed, Null is a column the save of another
    // customer left alone, and the new customer's untouched box is stored as an empty text, not as
    // Null.
    EXPECT_EQ(t(filas({ "SELECT Idcliente, Nombre, Poblacion, Pais FROM Clientes "
                        "ORDER BY Idcliente" })),
        "1|Eventos del Norte S.L.|Getxo|ESPAÑA|2|Ana Torres Vidal|Null|ESPAÑA|"
        "3|Nuevo Cliente||ESPAÑA");
}

// From the charging dialog the demo's private customer (a DNI) and its company (a CIF) are
// both taken for the ticket; a personal code with a wrong letter is refused and keeps the edit.
TEST_P(ClientesDemo, TheChargingDialogTakesTheDemosPrivateAndCompanyCustomers)
{
    loadDemo();
    struct Caso
    {
        int fila;
        const char *nif; // typed over the stored one
        const char *avisos;
        const char *cliente; // the ticket's customer afterwards
    };
    // 12345678 leaves 14 when divided by 23, which gives the letter Z, so the same digits with an
    // A are refused. The company's B12345674 ends in the check digit 4 that its other digits call
    // for.
    const Caso casos[] = {
        { 1, nullptr, "", "Ana Torres Vidal|12345678Z" },
        { 0, nullptr, "", "Eventos del Norte S.L.|B12345674" },
        { 1, "12345678A", "KUZ: EL CIF NO ES CORRECTO, COMPRUEBE QUE LO HA ESCRITO BIEN", "" },
    };
    int vez = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fila);
        printing::clienteTicket = {};
        QStringList avisos;
        bool abierta = false;
        Modal::script([&](QDialog &d) {
            auto *cli = qobject_cast<frmCli *>(&d);
            if (!cli) {
                avisos << test::textoDialogo(d);
                d.accept();
                return;
            }
            cli->Data1->moveTo(c.fila);
            if (c.nif)
                cli->Text1(4)->setText(QString::fromLatin1(c.nif));
            // The pictures are taken in the first case alone, with the private customer on show.
            if (vez++ == 0) {
                EXPECT_TRUE(test::guardaEnPantalla(*cli, QStringLiteral("frmCli-demo-dni")));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *cli, QStringLiteral("frmCli-demo-dni-1920"), QSize(1920, 1080)));
            }
            QTest::mouseClick(cli->bAceptar2, Qt::LeftButton);
            abierta = cli->isVisible();
            // A refused code leaves the dialog open, so the script ends it.
            if (abierta)
                cli->reject();
        });
        test::VentanaLlamadora opener(QStringLiteral("frmCob2"));
        frmCli d;
        d.frm = &opener;
        Modal::run(d);
        EXPECT_EQ(t(avisos), c.avisos);
        // Tests the first character, so a case with a notice expects the dialog to be still open
        // and one without expects it closed.
        EXPECT_EQ(abierta, *c.avisos != 0);
        // The refused case gives no customer, and there the notice and the open dialog are what
        // counts.
        if (*c.cliente) {
            EXPECT_EQ(
                t(printing::clienteTicket.nombre + u'|' + printing::clienteTicket.nif), c.cliente);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(ClientesDemo);

// A touch on a field or on the search box opens the keyboard over it. A search matches
// anywhere in the name, whatever the case, its own wildcards as plain text; an empty one lists
// every customer that has a name.
TEST_P(VentanaClientes, TouchEditingAndTheSearch)
{
    // The customer without a name counts among the four rows listed on opening but is missing from
    // the searches below, even the empty one, as a NULL name matches no pattern.
    sql(QStringLiteral("INSERT INTO Clientes (Idcliente, Nombre) VALUES (3, NULL), "
                       "(4, 'Bar 100% Vasco');"));
    test::VentanaLlamadora opener(QStringLiteral("MenuPrin"));
    // One entry for each keyboard, in the order they open: the name box first, then the three
    // searches.
    tecleos = { "Eventos Sur", "TORR", "0%", "" };
    QStringList vistos;
    guion(QStringLiteral("frmCli"), [&](QDialog &d) {
        auto &cli = static_cast<frmCli &>(d);
        EXPECT_EQ(cli.Data1->rowCount(), 4);
        QTest::mouseClick(cli.Text1(0), Qt::LeftButton);
        EXPECT_EQ(t(cli.Text1(0)->text()), "Eventos Sur");
        cli.VerDatos->press();
        EXPECT_TRUE(cli.fBusca->isVisible());
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(cli.cBuscaCli, Qt::LeftButton);
            QStringList nombres;
            for (int f = 0; f < cli.Data1->rowCount(); ++f)
                nombres << cli.Data1->value(f, QStringLiteral("Nombre")).toString();
            vistos << nombres.join(u',');
        }
        cli.bBuscar->press();
        EXPECT_FALSE(cli.fBusca->isVisible());
    });
    frmCli d;
    d.frm = &opener;
    Modal::run(d);
    // The empty search still lists "Eventos del Norte": the "Eventos Sur" typed into the box was
    // not saved.
    EXPECT_EQ(t(vistos.join(u'/')),
        "Ana Torres/Bar 100% Vasco/Eventos del Norte,Ana Torres,Bar 100% Vasco");
    // Four touches opened four keyboards, each recorded before it typed.
    EXPECT_EQ(t(dialogos), "frmTeclado|frmTeclado|frmTeclado|frmTeclado");
}

// Without countries the list says so and the code is "ES"; the customer stores the list's text.
TEST_P(VentanaClientes, WithoutCountriesTheListSaysSo)
{
    sql(QStringLiteral("DELETE FROM PAISES; DELETE FROM TarjetasFidelizacion; "
                       "DELETE FROM Clientes;"));
    test::VentanaLlamadora opener(QStringLiteral("frmFacts"));
    QString lista, codigo;
    guion(QStringLiteral("frmCli"), [&](QDialog &d) {
        auto &cli = static_cast<frmCli &>(d);
        lista = cli.cmbPaises->currentText();
        codigo = cli.Text1(5)->text();
        cli.bAlta->press();
        cli.Text1(0)->setText(QStringLiteral("Sin Pais SL"));
        // The placeholder is picked like a country, so the new customer is not refused for lacking
        // one.
        emit cli.cmbPaises->textActivated(cli.cmbPaises->currentText());
        cli.bAceptar2->press();
    });
    frmCli d;
    d.frm = &opener;
    Modal::run(d);
    EXPECT_EQ(t(lista), "< Sin Asignar >");
    EXPECT_EQ(t(codigo), "ES");
    const QStringList filas = clientes();
    ASSERT_EQ(filas.size(), 1);
    // The id is read from the row, not fixed, because emptying the table does not reset the
    // Postgres sequence. The ticket must then show the same id.
    const QString id = filas[0].section(u'|', 0, 0);
    // The four empty texts between the name and the country are the address, postcode, town and
    // tax number.
    EXPECT_EQ(t(filas[0]), t(id + "|Sin Pais SL|||||< Sin Asignar >"));
    EXPECT_EQ(t(datosCliente()), t(id + "|Sin Pais SL|||||ES"));
}

// A card write that fails takes the customer written before it back: nothing is stored, the
// failure is shown and the edit stays open with what was typed.
TEST_P(VentanaClientes, AFailedCardWriteRollsTheCustomerBack)
{
    // With the table renamed, reading or writing a card fails while Clientes still takes inserts,
    // so the failure comes after the customer has been written.
    sql(QStringLiteral("ALTER TABLE TarjetasFidelizacion RENAME TO TarjetasRetiradas;"));
    test::VentanaLlamadora opener(QStringLiteral("MenuPrin"));
    bool edicion = false, abierto = false;
    QString nombre;
    guion(QStringLiteral("frmCli"), [&](QDialog &d) {
        auto &cli = static_cast<frmCli &>(d);
        // The current customer's card cannot be read either: told, and the box keeps its "0".
        cli.bAlta->press();
        rellena(cli, "Nueva SA", "G76543214");
        pais(cli, "FRANCIA");
        cli.nTarjeta->setText(QStringLiteral("555"));
        cli.bAceptar2->press();
        edicion = cli.modoEdicion();
        abierto = cli.isVisible();
        nombre = cli.Text1(0)->text();
    });
    frmCli d;
    d.frm = &opener;
    Modal::run(d);
    EXPECT_EQ(t(clientes()), t(kClientes));
    EXPECT_TRUE(edicion);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(t(nombre), "Nueva SA");
    // The first notice comes from reading the current customer's card on opening, the second from
    // the failed save. An assertion stops the test here because both entries are indexed below.
    ASSERT_EQ(dialogos.size(), 2) << t(dialogos);
    EXPECT_TRUE(dialogos[0].startsWith(
        QStringLiteral("Introducción Datos Cliente: No se pudo leer la tarjeta del cliente: ")))
        << t(dialogos[0]);
    EXPECT_TRUE(dialogos[1].startsWith(QStringLiteral("Error: "))) << t(dialogos[1]);
    // The engines may report the table's name in different case, as Postgres folds unquoted names
    // to lower case.
    EXPECT_TRUE(dialogos[1].contains(QStringLiteral("tarjetasfidelizacion"), Qt::CaseInsensitive))
        << t(dialogos[1]);
}

namespace pruebas_cli {

// Another terminal saves customer 1 too. Before Modificar, the card shows its change and keeps
// it; while modifying, its change of the box edited here refuses the save, naming the box. A
// pasted text longer than its column is refused naming the box, and the box keeps its text.
TEST_P(VentanaClientes, AModifiedCustomerKeepsAnotherTerminalsChangeAndTextsFitTheirColumns)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        bool editando;
        const char *aviso;
        const char *cliente;
    };
    const Caso casos[] = {
        { "before Modificar", "UPDATE Clientes SET Direccion = 'Calle Mayor 2' WHERE Idcliente = 1",
            false, nullptr, "Eventos Norte SL|Calle Mayor 2" },
        { "the same box", "UPDATE Clientes SET Nombre = 'Eventos SA' WHERE Idcliente = 1", true,
            "Otro terminal ha cambiado «Empresa/Nombre»", "Eventos SA|Calle Mayor 1" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // Reads through the second connection, so it sees what was committed and not what the dialog
    // holds. A failed read gives an empty text, which matches no expected value.
    const auto cliente = [&b] {
        const auto r = b->first(
            QStringLiteral("SELECT Nombre, Direccion FROM Clientes WHERE Idcliente = 1"));
        return r.ok() && r->has_value()
            ? (*r)->value(0).toString() + u'|' + (*r)->value(1).toString()
            : QString();
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        test::VentanaLlamadora opener(QStringLiteral("MenuPrin"));
        guion(QStringLiteral("frmCli"), [&](QDialog &d) {
            auto &cli = static_cast<frmCli &>(d);
            // The dialog has already loaded its customers when the other terminal writes, so
            // bModificar has to pick up the new address for it to survive the save.
            if (!c.editando) {
                EXPECT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
            }
            cli.bModificar->press();
            cli.Text1(0)->setText(QStringLiteral("Eventos Norte SL"));
            if (c.editando) {
                EXPECT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
            }
            cli.bAceptar2->press();
            if (cli.isVisible())
                cli.reject();
        });
        frmCli d;
        d.frm = &opener;
        Modal::run(d);
        // Narrowed to the notices about another terminal, so that other messages do not affect the
        // count.
        const QStringList avisos = dialogos.filter(u"Otro terminal");
        if (c.aviso) {
            ASSERT_EQ(avisos.size(), 1) << t(dialogos);
            EXPECT_TRUE(avisos.value(0).contains(QString::fromUtf8(c.aviso))) << t(dialogos);
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << t(dialogos);
        }
        // In the refused case the other terminal's "Eventos SA" must remain, not the name typed
        // here.
        EXPECT_EQ(cliente(), QString::fromUtf8(c.cliente));
        // The next case expects the original address, so both columns are put back before it
        // starts.
        ASSERT_TRUE(b->exec(QStringLiteral("UPDATE Clientes SET Nombre = 'Eventos del Norte', "
                                           "Direccion = 'Calle Mayor 1' WHERE Idcliente = 1"))
                        .ok());
    }

    struct Largo
    {
        int caja;
        int largo;
        const char *aviso;
    };
    const Largo largos[] = {
        { 0, 120, "«Empresa/Nombre» admite 100 caracteres y el texto tiene 120" },
        { 4, 25, "«C.I.F / N.I.F.» admite 20 caracteres y el texto tiene 25" },
    };
    for (const Largo &l : largos) {
        SCOPED_TRACE(l.aviso);
        dialogos.clear();
        QString queda;
        test::VentanaLlamadora opener(QStringLiteral("MenuPrin"));
        guion(QStringLiteral("frmCli"), [&](QDialog &d) {
            auto &cli = static_cast<frmCli &>(d);
            cli.bModificar->press();
            QApplication::clipboard()->setText(QString(l.largo, u'x'));
            cli.Text1(l.caja)->setFocus();
            cli.Text1(l.caja)->selectAll();
            // The text comes in by Ctrl+V, as a user would paste it, because setText would not go
            // through the box's key handling. With everything selected, an accepted paste would
            // replace the whole content.
            QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(cli.Text1(l.caja), &pegar);
            queda = cli.Text1(l.caja)->text();
            cli.reject();
        });
        frmCli d;
        d.frm = &opener;
        Modal::run(d);
        EXPECT_TRUE(t(dialogos).find(l.aviso) != std::string::npos) << t(dialogos);
        // Neither seeded text contains an x, so a single one would mean that the paste was cut to
        // fit instead of refused.
        EXPECT_FALSE(queda.contains(u'x'));
    }
}

} // namespace pruebas_cli
