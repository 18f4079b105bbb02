// Registering and correcting subscribers: the proposed number, the expiry three months on, the
// two accept keys, the failures that leave nothing behind, and two terminals registering one
// number.
#include "customers/AbonadosFixture.h"

#include <thread>

using namespace kuz;
using namespace kuz::customers;
using kuz::test::t;
using platform::Clock;

namespace {

// Each case puts its script in `enAbonados` and then opens the dialog. The script runs inside that
// modal call, so what it captures by reference is filled in by the time `abreDesdeMenu` or
// `abreDesdeCobro` returns. The fixture rejects a charging window left open but not this dialog,
// so every script here ends by pressing `bCancelar2`.
class AltaAbonados : public test::AbonadosTest
{
protected:
    // The new entry typed over what b_Alta proposed.
    static void teclea(frmAbonados &f, const char *id, const char *oferta = "2")
    {
        // The new key goes down before anything is typed, because pressing it fills the number and
        // offer boxes and would replace the entry. A null `id` keeps the proposed number, while ""
        // clears the box.
        f.b_Alta->setValue(true);
        if (id)
            f.txtIdAbonado->setText(QString::fromUtf8(id));
        f.txtNombre->setText(QStringLiteral("José"));
        // The apostrophe and the semicolon would cut short a statement built by pasting the text
        // in, so reading them back whole shows that the value arrived intact.
        f.txtApellidos->setText(QStringLiteral("O'Neill; Pérez"));
        f.txtemail->setText(QStringLiteral("jose@example.com"));
        f.txtmovil->setText(QStringLiteral("699000111"));
        f.txtDni->setText(QStringLiteral("00000023T"));
        f.txtFechaNac->setDate(QDate(1990, 2, 28));
        // The default offer is 2 because the new mode shows 1 while 1001 is current: a stored 2
        // can only come from the typed code.
        f.txtCodOferta->setText(QString::fromUtf8(oferta));
    }
    QString abonado(int id)
    {
        // The columns come in the order of the expected strings, with '|' between them and "Null"
        // for a null. `qPrintable` points into a temporary that lives until the end of this full
        // expression, so the call is built in place and not kept in a variable.
        const QStringList r = filas({ qPrintable(
            QStringLiteral("SELECT IdAbonado, DNI, Nombre, Apellidos, Email, Telf, FNacimiento, "
                           "FechaCaducidad FROM Abonados WHERE IdAbonado = %1")
                .arg(id)) });
        return r.join(u'\n');
    }
    // Takes a statement that always yields a value, as COUNT(*) does even over an empty table,
    // since the result is dereferenced directly.
    int cuenta(const char *sqlText) { return db().scalar(QString::fromUtf8(sqlText))->toInt(); }
};

TEST_P(AltaAbonados, TheNewNumberIsTheHighestPlusOneAndTheOffersAreListedOnce)
{
    QStringList vistos;
    enAbonados = [&](frmAbonados &f) {
        // The second press would show every offer twice if filling the list added to what the
        // first press left there.
        for (int vez = 0; vez < 2; ++vez) {
            f.b_Alta->setValue(true);
            QStringList items;
            for (int i = 0; i < f.ComboOfertas->count(); ++i)
                items << f.ComboOfertas->itemText(i);
            // The last figure is the visibility of the list: 0, since the entry frame takes its
            // place in the new mode.
            vistos << f.txtIdAbonado->text() + u' ' + items.join(u',') + u' '
                    + f.ComboOfertas->currentText() + u' ' + f.txtCodOferta->text() + u' '
                    + f.txtFechaNac->date().toString(Qt::ISODate) + u' '
                    + QString::number(f.dxDBGrid1->isVisible());
            // The key has to come up again, or the next pass would set a value it already has and
            // propose nothing anew.
            f.b_Alta->setValue(false);
        }
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    // With no subscribers left there is no highest number, so the proposal starts at 1. Nobody is
    // current either, so the combo keeps "< Sin Asignar >" and the code box is empty, which leaves
    // two spaces in a row in the expected text.
    sql(QStringLiteral("DELETE FROM TiposOferta_Abonados; DELETE FROM DetalleCargosAbonados; "
                       "DELETE FROM Abonados;"));
    abreDesdeMenu();
    EXPECT_EQ(t(vistos.join(u'\n')),
        "1002 1-Oferta 10%,2-Oferta 20% Oferta 10% 1 2026-12-20 0\n"
        "1002 1-Oferta 10%,2-Oferta 20% Oferta 10% 1 2026-12-20 0\n"
        "1 1-Oferta 10%,2-Oferta 20% < Sin Asignar >  2026-12-20 0\n"
        "1 1-Oferta 10%,2-Oferta 20% < Sin Asignar >  2026-12-20 0");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// Three calendar months on the terminal's clock: a day the month lacks becomes its last one.
TEST_P(AltaAbonados, ANewSubscriberExpiresThreeCalendarMonthsLater)
{
    struct Caso
    {
        QDate hoy;
        const char *caducidad;
    };
    // 30 November 2027 plus three months would be 30 February 2028, which becomes the 29th in that
    // leap year and the 28th in 2027. 31 May lands on 31 August, where a count of 90 days would
    // give 29 August.
    const Caso casos[] = {
        { QDate(2026, 11, 30), "2027-02-28" },
        { QDate(2027, 3, 15), "2027-06-15" },
        { QDate(2027, 11, 30), "2028-02-29" },
        { QDate(2028, 5, 31), "2028-08-31" },
    };
    int id = 2000;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caducidad);
        // One second before midnight, so a calculation that let the time of day slip into the date
        // would land on the next day.
        Clock::set(QDateTime(c.hoy, QTime(23, 59, 59)));
        // The rows of earlier cases stay in the table, so each case registers its own number, 2001
        // to 2004.
        const QString numero = QString::number(++id);
        bool lista = false;
        enAbonados = [&](frmAbonados &f) {
            teclea(f, qPrintable(numero));
            f.bAceptar->press();
            // Read before `bCancelar2`, to show that the accept key itself brought the list back
            // and released the new key without closing the dialog.
            lista = f.dxDBGrid1->isVisible() && !f.b_Alta->value();
            f.bCancelar2->press();
        };
        abreDesdeMenu();
        EXPECT_TRUE(lista);
        EXPECT_EQ(t(abonado(id)),
            t(numero) + "|00000023T|José|O'Neill; Pérez|jose@example.com|699000111|1990-02-28|"
                + c.caducidad);
        EXPECT_EQ(t(filas({ qPrintable(QStringLiteral("SELECT FK_IDOFERTA FROM "
                                                      "TiposOferta_Abonados WHERE FK_IDABONADO "
                                                      "= %1")
                                           .arg(id)) })
                          .join(u',')),
            "2");
    }
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// From the charging window the new number goes into the number box (the list shows it alone)
// and the sheet is offered; the dialog stays open for the choice. An empty number writes
// nothing, lists everyone and still offers the sheet.
TEST_P(AltaAbonados, FromTheChargeTheNewSubscriberIsListedAloneAndTheSheetOffered)
{
    // The order matters: 1500 is stored in the first pass, so the empty number of the second lists
    // "1001,1500" and the final count stays at 2.
    for (const char *id : { "1500", "" }) {
        SCOPED_TRACE(id);
        dialogos.clear();
        // One No for the sheet question, set again in each pass because the fixture takes an
        // answer off the queue for every box.
        respuestas = { false };
        QString listados, numero;
        bool abierto = false;
        enAbonados = [&](frmAbonados &f) {
            teclea(f, id);
            f.bAceptar2->press();
            listados = lista(f);
            numero = f.txtAbonado->text();
            abierto = f.isVisible() && f.dxDBGrid1->isVisible() && !f.b_Alta->value();
            f.bCancelar2->press();
        };
        charging::frmCob2 cobro;
        abreDesdeCobro(cobro);
        EXPECT_TRUE(abierto);
        EXPECT_EQ(t(numero), id);
        EXPECT_EQ(t(listados), *id ? "1500" : "1001,1500");
        EXPECT_EQ(t(dialogos.join(u'|')),
            "Consulta de Abonados: ¿Desea imprimir la hoja de registro(Protección de datos)?");
        // Registering alone hands nothing to the charging window: the dialog was left with
        // `bCancelar2`, so the subscriber box there stays empty.
        EXPECT_EQ(t(cobro.TarjAbonado->text()), "");
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Abonados"), 2);
}

// A refused registration writes nothing, says why and stays in the new mode with what was typed:
// a number already stored, a number or offer code that is no whole number, and an offer row
// that cannot be written (a leftover row of that number), whose subscriber row goes back too.
TEST_P(AltaAbonados, ARefusedRegistrationLeavesNoRowAndKeepsTheEntry)
{
    // Offer 2 for subscriber 50, who does not exist. Registering 50 passes the subscriber insert
    // and collides at the offer row, so the counts below hold only if both inserts are undone
    // together.
    sql(QStringLiteral("INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES "
                       "(2, 50);"));
    struct Caso
    {
        const char *id, *oferta;
        const char *aviso; // its start
    };
    // For 50 only the dialog's title is compared; the rest of that notice is left open.
    const Caso casos[] = {
        { "1001", "2", "Consulta de Abonados: Ya existe un abonado con el número 1001: " },
        { "12a", "2", "Consulta de Abonados: El número de abonado debe ser un número entero" },
        { "51", "", "Consulta de Abonados: El código de oferta debe ser un número entero" },
        { "50", "2", "Consulta de Abonados: " },
    };
    for (const bool desdeMenu : { true, false })
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.id) + (desdeMenu ? " MenuPrin" : " frmCob2"));
            dialogos.clear();
            bool enAlta = false;
            QString tecleado;
            enAbonados = [&](frmAbonados &f) {
                teclea(f, c.id, c.oferta);
                (desdeMenu ? f.bAceptar : f.bAceptar2)->press();
                enAlta = f.b_Alta->value() && !f.dxDBGrid1->isVisible();
                tecleado = f.txtIdAbonado->text() + u'|' + f.txtNombre->text();
                f.bCancelar2->press();
            };
            charging::frmCob2 cobro;
            if (desdeMenu)
                abreDesdeMenu();
            else
                abreDesdeCobro(cobro);
            EXPECT_TRUE(enAlta);
            EXPECT_EQ(t(tecleado), std::string(c.id) + "|José");
            // Exactly one dialog also means that the charging window's accept key did not go on to
            // offer the sheet after the refusal. It guards the index below as well.
            ASSERT_EQ(dialogos.size(), 1);
            // `rfind` with position 0 can match only at the start, so this is a "starts with"
            // test.
            EXPECT_EQ(t(dialogos[0]).rfind(c.aviso, 0), 0u) << t(dialogos[0]);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Abonados"), 1);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiposOferta_Abonados"), 2);
            // A registration of 1001 that overwrote the stored subscriber would leave the count at
            // 1, so the whole row is compared too.
            EXPECT_EQ(t(abonado(1001)),
                "1001|12345678Z|Marta|Gil Sanz|marta.gil@example.com|600111222|1985-02-28|"
                "2030-12-31");
        }
}

// An edit writes the name, surnames, telephone and birth date of the number in the entry box,
// whatever else was changed on screen; numbers past 16 bits are edited as any other.
TEST_P(AltaAbonados, AnEditWritesOnlyItsFourColumnsOfTheNumberInTheBox)
{
    // 40000 is past the signed 16-bit limit of 32767 and 70000 past the unsigned one of 65535; cut
    // to 16 bits they would become -25536 and 4464. Both get an offer row because the list leaves
    // out subscribers without one.
    sql(QStringLiteral("INSERT INTO Abonados (IdAbonado, Nombre, FNacimiento, FechaCaducidad) "
                       "VALUES (40000, 'Grande', NULL, '2027-01-31'), (70000, 'Otro', "
                       "'2000-01-01', '2027-01-31');"
                       "INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES "
                       "(1, 40000), (1, 70000);"));
    struct Caso
    {
        const char *numero;
        // Whether the script types a birth date. 40000 starts with a null one and receives
        // 2001-06-30; the other two must keep the date they had.
        bool conFecha;
        const char *resultado;
    };
    const Caso casos[] = {
        { "1001", false,
            "1001|12345678Z|Nuevo|Apellido|marta.gil@example.com|655|1985-02-28|2030-12-31" },
        { "40000", true, "40000|Null|Nuevo|Apellido|Null|655|2001-06-30|2027-01-31" },
        { "70000", false, "70000|Null|Nuevo|Apellido|Null|655|2000-01-01|2027-01-31" },
    };
    // The rows are not put back between the two rounds, so the charging round saves the same
    // values over those the menu round wrote.
    for (const bool desdeMenu : { true, false })
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.numero);
            bool fin = false;
            QString fecha;
            enAbonados = [&](frmAbonados &f) {
                // The number filter makes this subscriber the current one, which is the one the
                // edit key then loads.
                f.txtAbonado->setText(QString::fromLatin1(c.numero));
                f.b_Editar->setValue(true);
                fecha = f.txtFechaNac->date().toString(Qt::ISODate);
                EXPECT_EQ(t(f.txtIdAbonado->text()), c.numero);
                EXPECT_FALSE(f.dxDBGrid1->isVisible());
                f.txtNombre->setText(QStringLiteral("Nuevo"));
                f.txtApellidos->setText(QStringLiteral("Apellido"));
                f.txtmovil->setText(QStringLiteral("655"));
                // DNI, e-mail and offer code are changed only to be ignored: the expected rows
                // keep the old DNI and e-mail, and the offer query after the loops still finds 1
                // for all three.
                f.txtDni->setText(QStringLiteral("X"));
                f.txtemail->setText(QStringLiteral("x@x"));
                f.txtCodOferta->setText(QStringLiteral("2"));
                if (c.conFecha)
                    f.txtFechaNac->setDate(QDate(2001, 6, 30));
                (desdeMenu ? f.bAceptar : f.bAceptar2)->press();
                fin = !f.b_Editar->value() && f.dxDBGrid1->isVisible() && f.isVisible();
                f.bCancelar2->press();
            };
            charging::frmCob2 cobro;
            if (desdeMenu)
                abreDesdeMenu();
            else
                abreDesdeCobro(cobro);
            EXPECT_TRUE(fin);
            EXPECT_EQ(t(abonado(QString::fromLatin1(c.numero).toInt())), c.resultado);
            if (QLatin1String(c.numero) == "1001") {
                EXPECT_EQ(fecha, QStringLiteral("1985-02-28"));
            }
        }
    EXPECT_EQ(t(filas({ "SELECT FK_IDOFERTA FROM TiposOferta_Abonados ORDER BY FK_IDABONADO" })
                      .join(u',')),
        "1,1,1");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// Another terminal corrects the same subscriber. Before the edit key, the card shows its change;
// while editing, its change of another box stays beside this one's, and its change of the box
// edited here refuses the save, naming the box, with nothing written.
TEST_P(AltaAbonados, AnEditKeepsAnotherTerminalsCorrectionAndRefusesTheSameBoxChangedTwice)
{
    sql(QStringLiteral("INSERT INTO Abonados (IdAbonado, Nombre, Apellidos, Telf) VALUES "
                       "(40000, 'Ana', 'Ruiz', '600');"
                       "INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES "
                       "(1, 40000)"));
    struct Caso
    {
        const char *nombre;
        // The other terminal's statement, before the edit key or while editing.
        const char *otro;
        bool editando;
        // Null when the save must go through without any dialog.
        const char *aviso;
        const char *fila;
    };
    // In "another box" this terminal loaded 600 and never touched the telephone. Writing every box
    // back would undo the other terminal's 611, so the expected "Nuevo|Ruiz|611" needs only the
    // changed name to be written.
    const Caso casos[] = {
        { "before the edit key",
            "UPDATE Abonados SET Apellidos = 'Ruiz Gil' WHERE IdAbonado = 40000", false, nullptr,
            "Nuevo|Ruiz Gil|600" },
        { "another box", "UPDATE Abonados SET Telf = '611' WHERE IdAbonado = 40000", true, nullptr,
            "Nuevo|Ruiz|611" },
        { "the same box", "UPDATE Abonados SET Nombre = 'Anabel' WHERE IdAbonado = 40000", true,
            "Otro terminal ha cambiado «Nombre»", "Anabel|Ruiz|600" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        QString apellidos;
        enAbonados = [&](frmAbonados &f) {
            // The row is already listed with the old surname when the other terminal's statement
            // runs, so "Ruiz Gil" can appear only if the edit key brings in the stored row again.
            f.txtAbonado->setText(QStringLiteral("40000"));
            if (!c.editando) {
                EXPECT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
            }
            f.b_Editar->setValue(true);
            apellidos = f.txtApellidos->text();
            f.txtNombre->setText(QStringLiteral("Nuevo"));
            if (c.editando) {
                EXPECT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
            }
            f.bAceptar->press();
            f.bCancelar2->press();
        };
        abreDesdeMenu();
        if (!c.editando) {
            EXPECT_EQ(apellidos, QStringLiteral("Ruiz Gil"));
        }
        if (c.aviso) {
            ASSERT_EQ(dialogos.size(), 1) << t(dialogos.join(u'|'));
            EXPECT_TRUE(dialogos.value(0).contains(QString::fromUtf8(c.aviso)))
                << t(dialogos.join(u'|'));
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
        }
        EXPECT_EQ(t(filas({ "SELECT Nombre, Apellidos, Telf FROM Abonados WHERE IdAbonado = "
                            "40000" })
                          .join(u'\n')),
            c.fila);
        // Puts the row back to Ana, Ruiz, 600, the state from which each case's expected row is
        // worked out.
        ASSERT_TRUE(b->exec(QStringLiteral("UPDATE Abonados SET Nombre = 'Ana', Apellidos = "
                                           "'Ruiz', Telf = '600' WHERE IdAbonado = 40000"))
                        .ok());
    }
}

// Releasing a mode's key writes nothing; the edit key with nobody current stays up.
TEST_P(AltaAbonados, ReleasingAModeOrEditingNobodyWritesNothing)
{
    enAbonados = [&](frmAbonados &f) {
        teclea(f, "3000");
        f.b_Alta->setValue(false);
        EXPECT_TRUE(f.dxDBGrid1->isVisible());
        f.b_Editar->setValue(true);
        f.txtNombre->setText(QStringLiteral("Cambiado"));
        f.b_Editar->setValue(false);
        EXPECT_TRUE(f.dxDBGrid1->isVisible());
        // Nobody matches, so no subscriber is current, although the boxes still hold the last
        // one's details. The edit key must go by the current row and not by the filled boxes.
        f.cfiltro->setText(QStringLiteral("nadie"));
        f.b_Editar->setValue(true);
        EXPECT_FALSE(f.b_Editar->value());
        EXPECT_TRUE(f.dxDBGrid1->isVisible());
        // Neither mode is on here, so accepting must store nothing and raise no notice.
        f.bAceptar->press();
        f.bCancelar2->press();
    };
    abreDesdeMenu();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Abonados"), 1);
    EXPECT_EQ(t(filas({ "SELECT Nombre FROM Abonados" }).join(u',')), "Marta");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
}

// Two terminals proposed the same number: the first registration keeps it with its offer row,
// the second fails at the insert and leaves nothing.
TEST_P(AltaAbonados, TwoTerminalsRegisteringOneNumberGetOneSubscriber)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    AltaAbonado a;
    a.idAbonado = QStringLiteral("1002");
    a.nombre = QStringLiteral("Primero");
    a.codOferta = QStringLiteral("1");
    a.nacimiento = QDate(1990, 1, 1);
    AltaAbonado b = a;
    b.nombre = QStringLiteral("Segundo");
    b.codOferta = QStringLiteral("2");

    // Written by the other terminal's thread and read here only after `join`, so it needs no lock.
    platform::Status segunda;
    {
        // The first registration is done by hand in an open transaction, so that the second can
        // start while the number is taken but not yet committed.
        platform::Transaction tx(db());
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Abonados (IdAbonado, Nombre) VALUES "
                                             "(1002, 'Primero')"))
                        .ok());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiposOferta_Abonados (FK_IDABONADO, "
                                             "FK_IDOFERTA) VALUES (1002, 1)"))
                        .ok());
        // The other terminal's registration waits on this one's.
        std::thread t2 = otroTerminal([&](platform::Db &d) { segunda = GrabaAltaAbonado(d, b); });
        // The commit must come before the join: the second registration waits for this
        // transaction, and joining first would leave each waiting for the other.
        ASSERT_TRUE(tx.commit().ok());
        t2.join();
    }
    EXPECT_FALSE(segunda.ok());
    EXPECT_TRUE(
        segunda.error().startsWith(QStringLiteral("Ya existe un abonado con el número 1002")))
        << t(segunda.error());
    // The same registration once more with nothing pending, so the number is now refused because
    // of a committed row and not after a wait.
    const platform::Status tercera = GrabaAltaAbonado(*otra, b);
    EXPECT_FALSE(tercera.ok());
    EXPECT_EQ(t(filas({ "SELECT a.Nombre, t.FK_IDOFERTA FROM Abonados a JOIN "
                        "TiposOferta_Abonados t ON t.FK_IDABONADO = a.IdAbonado WHERE "
                        "a.IdAbonado = 1002" })
                      .join(u',')),
        "Primero|1");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiposOferta_Abonados WHERE FK_IDABONADO = 1002"), 1);
}

// TEST_P only defines the cases; they run once the suite is instantiated with its parameters.
KUZ_INSTANTIATE_DB_TEST(AltaAbonados);

} // namespace
