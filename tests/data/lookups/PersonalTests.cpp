/*
 * Checks the staff readers: passwords, individual rights, identity lookups and waiter cards. The
 * password checks return plain booleans and so must choose a side when a read fails, while the
 * other readers return a result that can carry the error. Lookups that may open a notice box run
 * with a scripted handler that records the box and closes it, so each case can also assert whether
 * one appeared. The last test runs the password and administrator checks on the demo data.
 */
#include "data/lookups/Personal.h"
#include "dialogs/Avisos.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Crypto;
using platform::Modal;

namespace {

// The message and window title of a box, copied because the dialog is gone by the time a test
// looks at them.
struct Notice
{
    QString text, title;
};

// Records every notice box that opens and closes it.
std::vector<Notice> *recordNotices()
{
    // Static, so the pointer handed out and the reference used by the handler stay valid after
    // this function returns. Clearing it keeps notices of an earlier test out of the next one.
    static std::vector<Notice> seen;
    seen.clear();
    // The handler replaces the user: without it a modal box would wait for somebody to close it.
    Modal::script([](QDialog &d) {
        if (auto *box = qobject_cast<dialogs::frmAviso *>(&d))
            seen.push_back({ box->cMsg->caption(), box->windowTitle() });
        // Any dialog is rejected, also one that is not a notice and so was not recorded; the call
        // that opened it can then return.
        d.reject();
    });
    return &seen;
}

class StaffLookups : public test::DbTest
{
protected:
    // The password is a variant so that a test can store a hash, a text in clear or a Null.
    void insertPerson(int code, const QString &name, const QVariant &clave)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, Clave) VALUES (?, ?, ?)"),
            { code, name, clave });
        // Inside a helper this assertion leaves only the helper; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
};

// Asks two separate questions for each person: whether there is a password to ask for, and whether
// the typed one is right.
TEST_P(StaffLookups, PasswordIsCheckedAgainstItsHashExactly)
{
    // Persons 1 and 4 differ only in the blank at the end of the password, so trimming on either
    // side would let one's password open the other.
    insertPerson(1, QStringLiteral("Ana"), ClaveParaGuardar(QStringLiteral("1234")));
    // Only blanks counts as having no password, and typing the same blanks is refused as well.
    insertPerson(2, QStringLiteral("Luis"), QStringLiteral("   "));
    insertPerson(3, QStringLiteral("Eva"), QVariant());
    insertPerson(4, QStringLiteral("Rosa"), ClaveParaGuardar(QStringLiteral("1234 ")));
    insertPerson(5, QStringLiteral("Sara"), ClaveParaGuardar(QStringLiteral("abcD")));
    // A password left in clear by an old import is a password, but it never matches.
    insertPerson(6, QStringLiteral("Old"), QStringLiteral("1234"));

    struct Case
    {
        int code;
        const char *typed;
        // The first flag says that a password is to be asked for, the second that the typed one is
        // accepted. Person 6, stored in clear, gives true and false: the password is asked for,
        // yet even the identical text is not accepted.
        bool tiene, comprueba;
    } cases[] = {
        { 1, "1234", true, true },
        { 1, "1235", true, false },
        { 1, "1234 ", true, false },
        { 1, " 1234", true, false },
        { 1, "", true, false },
        { 4, "1234", true, false },
        { 4, "1234 ", true, true },
        { 5, "abcD", true, true },
        { 5, "abcd", true, false },
        { 2, "   ", false, false },
        { 3, "", false, false },
        { 6, "1234", true, false },
        { 99, "1234", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " '" + c.typed + "'");
        EXPECT_EQ(TieneClave(c.code), c.tiene);
        // The optional second argument must not change the answer.
        EXPECT_EQ(TieneClave(c.code, 7), c.tiene);
        // Without a password to compare with, as for persons 2, 3 and 99, the check answers false:
        // "no password" is not "any password will do".
        EXPECT_EQ(CompruebaClave(c.code, QString::fromUtf8(c.typed)), c.comprueba);
    }

    // What is stored is a salted hash, never the password.
    auto stored = db().scalar(QStringLiteral("SELECT Clave FROM Personal WHERE IdCodPersonal = 1"));
    ASSERT_TRUE(stored.ok());
    EXPECT_TRUE(Crypto::isPasswordHash(stored->toString()));
    EXPECT_FALSE(stored->toString().contains(QStringLiteral("1234")));
    // Equal passwords give different stored texts, so a stored value can be checked only with
    // CompruebaClave and not by hashing again and comparing.
    EXPECT_NE(stored->toString(), ClaveParaGuardar(QStringLiteral("1234")).toString());
    // A password of blanks only is saved as Null, which the cases above read as having none.
    EXPECT_TRUE(ClaveParaGuardar(QStringLiteral("  ")).isNull());
}

TEST_P(StaffLookups, PasswordChecksFailClosedWhenTheReadFails)
{
    // Stored before the connection is closed, so the right password is refused below because of
    // the failed read and not for lack of a row.
    insertPerson(1, QStringLiteral("Ana"), ClaveParaGuardar(QStringLiteral("1234")));
    ConexionBD().close();
    // The two functions fall to opposite values on an error, and both choices keep the person out:
    // one still asks, the other does not accept.
    EXPECT_TRUE(TieneClave(1)) << "a failed read must still ask for the password";
    EXPECT_FALSE(CompruebaClave(1, QStringLiteral("1234")));
}

TEST_P(StaffLookups, EmptyStaffTableRefusesEveryPassword)
{
    // The read succeeds here and finds nobody, so the answer is false, in contrast to the true
    // given for a failed read.
    EXPECT_FALSE(TieneClave(1));
    EXPECT_FALSE(CompruebaClave(1, QStringLiteral("1234")));
}

using RightReader = std::function<platform::Result<bool>(int code)>;

// Ties a reader to the one column that must decide its answer. The column name is put into SQL
// text, so it has to match the table exactly.
struct RightCase
{
    const char *reader;
    const char *column;
    RightReader read;
    bool negated; // the reader answers the negation of the column
    bool nullIsFalse; // an empty column reads as false instead of failing
};

TEST_P(StaffLookups, EachRightReadsItsOwnColumnWhateverTheDepartment)
{
    // The readers disagree on argument order, some taking the person first and others the
    // department. Each lambda hides that behind a single person code and passes an arbitrary
    // department, which has no influence on the result.
    const RightCase cases[] = {
        { "EsAdministrador", "ADMIN", [](int c) { return EsAdministrador(c, 3); }, false, false },
        { "TieneBloqueoTraspasoLineas", "NoPuedeTraspasarLineas",
            [](int c) { return TieneBloqueoTraspasoLineas(c); }, false, false },
        { "TieneBloqueoPropinas", "NoPuedePropinas", [](int c) { return TieneBloqueoPropinas(c); },
            false, false },
        { "TienePermisoVerTodosTickets", "PuedeVerTodosTickets",
            [](int c) { return TienePermisoVerTodosTickets(c, 5); }, false, false },
        { "TieneBloqueoModificarArticulos", "NoModiArticulos",
            [](int c) { return TieneBloqueoModificarArticulos(c, 1); }, false, false },
        { "TienePermisoInvitar", "PuedeInvitar", [](int c) { return TienePermisoInvitar(c, 2); },
            false, false },
        { "TieneBloqueoAnularLineas", "NoAnulaLin",
            [](int c) { return TieneBloqueoAnularLineas(4, c); }, false, false },
        { "TieneBloqueoPrefactura", "NoImpPreFac",
            [](int c) { return TieneBloqueoPrefactura(4, c); }, false, false },
        { "TieneBloqueoCopiaTicket", "NoImpCopiaTicket",
            [](int c) { return TieneBloqueoCopiaTicket(4, c); }, false, false },
        { "TienePermisoAnular", "Anular", [](int c) { return TienePermisoAnular(c, 9); }, false,
            false },
        { "TienePermisoCambioTarifa", "CambioTarifa",
            [](int c) { return TienePermisoCambioTarifa(9, c); }, false, false },
        { "EsSoloLectura", "Lectura", [](int c) { return EsSoloLectura(c, 9); }, false, false },
        { "TieneBloqueoCierreTicketCero", "NoCierreTicketCero",
            [](int c) { return TieneBloqueoCierreTicketCero(c, 9); }, false, false },
        { "TienePermisoX", "BloquearX", [](int c) { return TienePermisoX(9, c); }, true, false },
        { "TienePermisoZ", "BloquearZ", [](int c) { return TienePermisoZ(9, c); }, true, false },
        { "TieneBloqueoCobro", "BloqueoCobro", [](int c) { return TieneBloqueoCobro(9, c); }, false,
            true },
        { "TieneBloqueoCajonManual", "NoAbrirCajonManual",
            [](int c) { return TieneBloqueoCajonManual(9, c); }, false, false },
    };
    for (const RightCase &c : cases) {
        SCOPED_TRACE(c.reader);
        // The previous case cleared its own column for two of the persons, so all three are
        // created again with every right set.
        sql(QStringLiteral("DELETE FROM Personal;\n"));
        // Every other right is set on each person, so only the reader's own column decides.
        sql(QStringLiteral(
            "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN, NoPuedeTraspasarLineas, "
            "NoPuedePropinas, PuedeVerTodosTickets, NoModiArticulos, PuedeInvitar, NoAnulaLin, "
            "NoImpPreFac, NoImpCopiaTicket, Anular, CambioTarifa, Lectura, NoCierreTicketCero, "
            "BloquearX, BloquearZ, NoAbrirCajonManual, BloqueoCobro) VALUES "
            "(10, 'Set', 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1), "
            "(11, 'Off', 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1), "
            "(12, 'Null', 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1);\n"));
        const QString col = QLatin1String(c.column);
        // A column name cannot be a bound parameter, so it is written into the statement; the
        // names come from the table above.
        sql(QStringLiteral("UPDATE Personal SET %1 = 0 WHERE IdCodPersonal = 11;\n").arg(col));
        sql(QStringLiteral("UPDATE Personal SET %1 = NULL WHERE IdCodPersonal = 12;\n").arg(col));

        // Person 10 keeps the column at 1, 11 has 0, 12 has Null, and 99 does not exist.
        auto set = c.read(10), off = c.read(11), none = c.read(12), missing = c.read(99);
        ASSERT_TRUE(set.ok() && off.ok() && missing.ok());
        // For a negated reader the column is a bar: BloquearX at 1 makes TienePermisoX false, and
        // at 0 makes it true.
        EXPECT_EQ(set.value(), !c.negated);
        EXPECT_EQ(off.value(), c.negated);
        // Not turned round for negated readers: a missing person has no bar stored, yet
        // TienePermisoX still answers false.
        EXPECT_FALSE(missing.value()) << "a person without a row gets no right and no bar";
        // Of the readers in the table, only TieneBloqueoCobro takes a Null as "not barred"; the
        // others report a failure.
        if (c.nullIsFalse) {
            ASSERT_TRUE(none.ok());
            EXPECT_FALSE(none.value());
        } else {
            EXPECT_FALSE(none.ok()) << "an empty right is refused, not guessed";
        }
    }
}

TEST_P(StaffLookups, IdentityReadersAndTheWrongWaiterNotice)
{
    // Marta has two cards, card 2001 has no holder, and person 13 has Null in every column but the
    // key. CobroBloquea holds text, which is why '2,5' must come back unchanged.
    sql(QStringLiteral(
        "INSERT INTO Personal (IdCodPersonal, Nombre, ControlPresencia, CobroBloquea) VALUES "
        "(12, 'Marta', 1, '2,5'), (13, NULL, NULL, NULL), (14, 'Juan', 0, '');\n"
        "INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES (1001, 12), (1002, 12), "
        "(2001, NULL);\n"));
    auto *notices = recordNotices();

    // These readers all answer with text, even for numbers and for "True" or "False".
    // ValidaCamarero and DevuelveCamareroTarjeta open the notice only for a number that finds no
    // row: 99 gives it, "abc" gives the same empty answer silently, and a card whose holder is
    // Null fails without one.
    struct Case
    {
        const char *reader;
        std::function<platform::Result<QString>()> read;
        const char *expected; // nullptr: a failure goes to the caller
        bool notice;
    } cases[] = {
        { "ValidaCamarero 12", [] { return ValidaCamarero(12, 1); }, "12", false },
        { "ValidaCamarero text", [] { return ValidaCamarero(QStringLiteral("12"), 1); }, "12",
            false },
        { "ValidaCamarero abc", [] { return ValidaCamarero(QStringLiteral("abc"), 1); }, "",
            false },
        { "ValidaCamarero 99", [] { return ValidaCamarero(99, 1); }, "", true },
        { "NombreCamarero", [] { return NombreCamarero(QStringLiteral("12"), 3); }, "Marta",
            false },
        { "NombreCamarero missing", [] { return NombreCamarero(99, 3); }, "", false },
        { "NombreCamarero abc", [] { return NombreCamarero(QStringLiteral("abc"), 3); }, "",
            false },
        { "NombreCamarero Null", [] { return NombreCamarero(13, 3); }, nullptr, false },
        { "ControlPresencia set", [] { return ControlPresenciaCamarero(12, 1); }, "True", false },
        { "ControlPresencia Null", [] { return ControlPresenciaCamarero(13, 1); }, "False", false },
        { "ControlPresencia missing", [] { return ControlPresenciaCamarero(99, 1); }, "False",
            false },
        { "ControlPresencia abc", [] { return ControlPresenciaCamarero(QStringLiteral("x1"), 1); },
            "", false },
        { "CobroBloquea stored", [] { return CobroBloqueaCamarero(1, 12); }, "2,5", false },
        { "CobroBloquea empty", [] { return CobroBloqueaCamarero(1, 14); }, "", false },
        { "CobroBloquea Null", [] { return CobroBloqueaCamarero(1, 13); }, "False", false },
        { "CobroBloquea missing", [] { return CobroBloqueaCamarero(1, 99); }, "False", false },
        { "Card found", [] { return DevuelveCamareroTarjeta(1, 1002); }, "12", false },
        { "Card missing", [] { return DevuelveCamareroTarjeta(1, 5555); }, "", true },
        { "Card without holder", [] { return DevuelveCamareroTarjeta(1, 2001); }, nullptr, false },
        { "No cards", [] { return TarjetasDeCamarero(1, 14); }, "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reader);
        // The recorder is shared by all the cases, so it is emptied before each call.
        notices->clear();
        auto r = c.read();
        if (!c.expected) {
            EXPECT_FALSE(r.ok());
        } else {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(r.value(), QString::fromUtf8(c.expected));
        }
        // An assertion rather than an expectation, because front() on an empty vector below would
        // be undefined.
        ASSERT_EQ(notices->size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices->front().text, QStringLiteral("Código de Camarero Erróneo"));
            EXPECT_EQ(notices->front().title, QStringLiteral("No se encontro Camarero"));
        }
    }

    auto cards = TarjetasDeCamarero(1, 12);
    ASSERT_TRUE(cards.ok());
    // No order is required of the cards, so both are accepted. Every number is followed by a
    // comma, the last one included.
    EXPECT_TRUE(cards.value() == QStringLiteral("1001,1002,")
        || cards.value() == QStringLiteral("1002,1001,"))
        << cards->toStdString();
}

TEST_P(StaffLookups, DemoStaffLogInWithTheirPasswords)
{
    // Loads the demo data whose people and passwords are listed below.
    loadDemo();
    struct Case
    {
        int code;
        const char *clave;
    } cases[] = { { 1, "1111" }, { 2, "2222" }, { 3, "3333" }, { 5, "4444" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(TieneClave(c.code));
        EXPECT_TRUE(CompruebaClave(c.code, QString::fromLatin1(c.clave)));
        // A wrong password is tried for each person too, so a check that accepted everything would
        // not pass.
        EXPECT_FALSE(CompruebaClave(c.code, QStringLiteral("0000")));
    }
    // Person 4 is left out of the list above because there is no password to ask for.
    EXPECT_FALSE(TieneClave(4));
    auto admin = EsAdministrador(1, 1);
    ASSERT_TRUE(admin.ok());
    EXPECT_TRUE(admin.value());
}

// Instantiates the suite, without which the tests above would not run.
KUZ_INSTANTIATE_DB_TEST(StaffLookups);

} // namespace
