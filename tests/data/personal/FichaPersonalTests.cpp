// Saving and deleting staff members: the administrator guard and the checks in their order,
// the columns a new member and a change write, the department rows rewritten, the password
// left, replaced or removed, the cost per hour as the terminal writes numbers, a failure half
// way that leaves everything as it was, and two terminals taking away the last administrators.
#include "data/personal/FichaPersonal.h"
#include "platform/core/Crypto.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace ficha_personal_tests {

using namespace kuz;
using namespace kuz::platform;
using data::CampoPersonal;
using data::FichaPersonal;

// The tests compare this text and the next one exactly with the error returned, so a change of
// wording in the save or the delete has to be made here too.
const QString kSinAdministrador
    = QStringLiteral("Es obligatorio especificar al menos un Administrador de personal...");
const QString kUnicoAdministrador
    = QStringLiteral("No se puede dar de baja al único Administrador de personal...");

// Each test starts from the rows that SetUp inserts. The helpers turn records and query results
// into short texts, so that an expectation such as "1 2" covers both the values and their order.
class FichaPersonalTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that method, not this one.
        // Without this check the insert would go on with a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two members and one administrator; member 2 works in departments 1 and 2.
        sql(QStringLiteral(
            "INSERT INTO Personal (IdCodPersonal, Nombre, Clave, IdCodDpto, ADMIN, "
            "NoCierreTicketCero, PermiteListados, CostePersonal) VALUES "
            "(1, 'Ana', NULL, 1, 1, 0, 0, 10), (2, 'Luis', 'hash-de-luis', 1, 0, 1, 1, 10);"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES "
            "(2, 1), (2, 2);"));
    }

    // Builds a record that passes every check on its fields, so each test spoils only what it is
    // about. It is static because the lambdas of the two-terminal test call it without capturing
    // the fixture.
    static FichaPersonal ficha(const QString &codigo, bool admin = false)
    {
        FichaPersonal f;
        f.codigo = codigo;
        // The apostrophe would break a statement that pasted the name between quotes, so each save
        // with this record also tests how the name reaches the SQL.
        f.nombre = QStringLiteral("Nuevo O'Brien");
        // Position 0 is the administrator right, the one that reads back as the ADMIN column.
        f.derechos[0] = admin;
        f.departamento = 3;
        f.coste = QStringLiteral("0");
        return f;
    }

    QString admins()
    {
        return filas({ "SELECT IdCodPersonal FROM Personal WHERE ADMIN = 1 ORDER BY 1" })
            .join(u' ');
    }
    // The numbers are joined in the order the read returns them. Saving { 2, 1 } and expecting "1
    // 2" therefore shows that the order in the record does not decide the result.
    QString departamentos(int codigo)
    {
        QStringList d;
        for (int i : data::DepartamentosDePersonal(db(), codigo).valueOr({}))
            d << QString::number(i);
        return d.join(u' ');
    }
};

// The guard counts the administrators as they will be after the save, before anything else is
// looked at; the code, name and cost come next, in that order.
TEST_P(FichaPersonalTest, TheGuardAndTheChecksRefuseInTheirOrderWritingNothing)
{
    struct Caso
    {
        // This text goes to SCOPED_TRACE, so a failure in the loop says which case it belongs to.
        const char *nombre;
        // SQL run after the common reset and before the save; an empty text means the seed state
        // is used as it is.
        const char *preparacion;
        FichaPersonal ficha;
        bool alta;
        QString mensaje; // empty: saved
        // The box the save must point at when it refuses. The guard's refusals and the successful
        // saves expect Ninguno.
        CampoPersonal campo;
    };
    FichaPersonal sinNombre = ficha(QStringLiteral("7"));
    sinNombre.derechos[0] = true;
    sinNombre.nombre = QStringLiteral("  ");
    // Code and name are valid here, so the save gets as far as the cost and only "12a" can be what
    // refuses it.
    FichaPersonal costeMalo = ficha(QStringLiteral("7"), true);
    costeMalo.coste = QStringLiteral("12a");
    // Code 1 is Ana, and the record comes without the administrator right, so saving it as a
    // change demotes her. With Ana alone that leaves 0 administrators and is refused; with member
    // 2 promoted first it leaves 1 and is saved.
    FichaPersonal anaSinAdmin = ficha(QStringLiteral("1"));
    const Caso casos[] = {
        { "the only administrator demoted", "", anaSinAdmin, false, kSinAdministrador,
            CampoPersonal::Ninguno },
        { "one of two administrators demoted",
            "UPDATE Personal SET ADMIN = 1 WHERE "
            "IdCodPersonal = 2",
            anaSinAdmin, false, {}, CampoPersonal::Ninguno },
        { "no administrator: a new member without the right", "UPDATE Personal SET ADMIN = 0",
            ficha(QStringLiteral("7")), true, kSinAdministrador, CampoPersonal::Ninguno },
        { "no administrator: a new one with it", "UPDATE Personal SET ADMIN = 0",
            ficha(QStringLiteral("7"), true), true, {}, CampoPersonal::Ninguno },
        { "the guard before the code", "UPDATE Personal SET ADMIN = 0", ficha(QStringLiteral("")),
            true, kSinAdministrador, CampoPersonal::Ninguno },
        { "another member without the right", "", ficha(QStringLiteral("7")), true, {},
            CampoPersonal::Ninguno },
        { "a code of blanks", "", ficha(QStringLiteral("  ")), true,
            QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            CampoPersonal::Codigo },
        { "a code with letters", "", ficha(QStringLiteral("7a")), true,
            QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            CampoPersonal::Codigo },
        { "no name", "", sinNombre, true, QStringLiteral("El Nombre es obligatorio..."),
            CampoPersonal::Nombre },
        { "a cost with letters", "", costeMalo, true,
            QStringLiteral("Importe no válido: Coste / Hora"), CampoPersonal::Coste },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Several cases add member 7 and some change who is an administrator. Without this reset a
        // later case would meet a code already taken or a different number of administrators.
        sql(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal > 2; "
                           "UPDATE Personal SET ADMIN = 1 WHERE IdCodPersonal = 1; "
                           "UPDATE Personal SET ADMIN = 0 WHERE IdCodPersonal = 2;"));
        if (*c.preparacion)
            sql(QString::fromUtf8(c.preparacion));
        // Taken after the preparation, so the comparison below shows only what the save itself
        // did.
        const QString antes
            = filas({ "SELECT IdCodPersonal, ADMIN FROM Personal ORDER BY 1" }).join(u' ');
        // Starts at a value other than Ninguno, so the cases that expect Ninguno prove that the
        // save sets it, even when the guard refuses or nothing is wrong.
        CampoPersonal campo = CampoPersonal::Codigo;
        const Status s = data::GuardaPersonal(db(), c.ficha, c.alta, &campo);
        EXPECT_EQ(s.ok(), c.mensaje.isEmpty()) << s.error().toStdString();
        EXPECT_EQ(s.error(), c.mensaje);
        EXPECT_EQ(campo, c.campo);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(filas({ "SELECT IdCodPersonal, ADMIN FROM Personal ORDER BY 1" }).join(u' '),
                antes);
        }
    }
}

// What a new member and a change store, read back column by column.
TEST_P(FichaPersonalTest, ANewMemberAndAChangeStoreEveryBoxAndTheDepartments)
{
    FichaPersonal f = ficha(QStringLiteral("7"));
    // Rights alternate from position 1: 1 on, 2 off, 3 on. Position 0 stays off, so the row must
    // read 0, 1, 0, 1 and so on, and a right written one column too far would show.
    for (size_t i = 1; i < f.derechos.size(); ++i)
        f.derechos[i] = i % 2 == 1;
    // The point groups thousands, so this must be stored as 1250 and not as 1.25.
    f.coste = QStringLiteral("1.250");
    // The record carries the hash and not the password. The leading zeros would be lost if the
    // password were handled as a number anywhere, and the verification below would then fail.
    f.clave = Crypto::hashPassword(QStringLiteral("0042"));
    f.departamentos = { 2, 1 };
    ASSERT_TRUE(data::GuardaPersonal(db(), f, true).ok());
    EXPECT_EQ(filas({ "SELECT IdCodDpto, Nombre, Admin, BloquearX, BloquearZ, Mantenimiento, "
                      "Lectura, CambioTarifa, NoImpPreFac, NoAnulaLin, Anular, PuedeInvitar, "
                      "NoAbrirCajonManual, NoCierreTicketCero, NoModiArticulos, NoTraspasoDptos, "
                      "PuedeVerTodosTickets, PermiteListados, NoPuedeTraspasarLineas, "
                      "ManteProductos, NoPuedePropinas, ROUND(CostePersonal, 4) FROM Personal "
                      "WHERE IdCodPersonal = 7" }),
        QStringList({ "3|Nuevo O'Brien|0|1|0|1|0|1|0|1|0|1|0|1|0|1|0|1|0|1|0|1250" }));
    // Kept to compare after the next save, which must leave exactly this hash in place.
    const QString hash = db().scalar(QStringLiteral("SELECT Clave FROM Personal WHERE "
                                                    "IdCodPersonal = 7"))
                             ->toString();
    EXPECT_TRUE(Crypto::verifyPassword(hash, QStringLiteral("0042")));
    EXPECT_EQ(departamentos(7), "1 2");

    // A change: the password left alone, every right flipped, the cost with a decimal comma,
    // the departments rewritten.
    f.clave.reset();
    // This also turns on position 0, so member 7 becomes a second administrator beside Ana.
    for (bool &d : f.derechos)
        d = !d;
    f.nombre = QStringLiteral("Otro");
    f.coste = QStringLiteral("12,5");
    f.departamentos = { 3 };
    ASSERT_TRUE(data::GuardaPersonal(db(), f, false).ok());
    // The cost is rounded in the query so that the binary form of a stored decimal cannot alter
    // the text compared.
    EXPECT_EQ(filas({ "SELECT Nombre, Admin, BloquearX, NoPuedePropinas, ROUND(CostePersonal, 4), "
                      "Clave FROM Personal WHERE IdCodPersonal = 7" }),
        QStringList({ "Otro|1|0|1|12.5|" + hash }));
    EXPECT_EQ(departamentos(7), "3");

    // Removed: Null; no department ticked: no rows.
    f.clave = QVariant();
    // An empty list is an order to remove the rows, unlike an empty optional in clave, which means
    // leave the password as it is.
    f.departamentos.clear();
    ASSERT_TRUE(data::GuardaPersonal(db(), f, false).ok());
    EXPECT_EQ(
        filas({ "SELECT Clave FROM Personal WHERE IdCodPersonal = 7" }), QStringList({ "Null" }));
    EXPECT_EQ(departamentos(7), "");
    // The other member untouched.
    EXPECT_EQ(departamentos(2), "1 2");
}

TEST_P(FichaPersonalTest, TheCostReadsAPointAsGroupingAndACommaAsDecimals)
{
    // In "1.234,56" the point is dropped and the comma becomes the decimal point, giving 1234.56.
    // An empty text counts as zero, and the blanks around " 0,10 " are ignored.
    const std::pair<const char *, const char *> casos[] = {
        { "1.250", "1250" },
        { "12,5", "12.5" },
        { "", "0" },
        { " 0,10 ", "0.1" },
        { "1.234,56", "1234.56" },
    };
    for (const auto &[texto, valor] : casos) {
        auto r = data::LeeCosteHora(QString::fromUtf8(texto));
        ASSERT_TRUE(r.ok()) << texto;
        EXPECT_EQ(r->toVariant().toString(), QString::fromUtf8(valor)) << texto;
    }
    // The last text has only digits and commas, but a second decimal comma makes it no number.
    for (const char *malo : { "abc", "12a", "1,2,3" }) {
        auto r = data::LeeCosteHora(QString::fromUtf8(malo));
        EXPECT_FALSE(r.ok()) << malo;
        EXPECT_EQ(r.error(), QStringLiteral("Importe no válido: Coste / Hora"));
        // Input that is refused carries the bare code, while a database failure has more text
        // after "Error: ", as the next test checks.
        EXPECT_EQ(r.code(), QStringLiteral("Error"));
    }
}

// The database refuses the second department row: the member and its old rows stay whole.
TEST_P(FichaPersonalTest, AFailureAfterTheDepartmentDeleteLeavesEverythingAsItWas)
{
    // Makes the database reject department 9 alone, so the failure comes from the engine and not
    // from a check made before writing.
    rehusa("INSERT", QStringLiteral("Personal_Departamentos"),
        QStringLiteral("NEW.IdDepartamento = 9"));
    FichaPersonal f = ficha(QStringLiteral("2"));
    f.nombre = QStringLiteral("Luis cambiado");
    // Department 1 is accepted before 9 is refused, so the save has already written when it fails.
    // Only undoing the whole transaction brings back both the old name and the rows "1 2".
    f.departamentos = { 1, 9 };
    DbError fallo;
    const Status s = data::GuardaPersonal(db(), f, false, nullptr, &fallo);
    EXPECT_FALSE(s.ok());
    // The optional last argument receives the database error itself, beside the text meant for the
    // user in the Status.
    EXPECT_NE(fallo.kind, DbErrorKind::None);
    EXPECT_TRUE(s.code().startsWith(QStringLiteral("Error: "))) << s.code().toStdString();
    EXPECT_EQ(departamentos(2), "1 2");
    EXPECT_EQ(
        filas({ "SELECT Nombre FROM Personal WHERE IdCodPersonal = 2" }), QStringList({ "Luis" }));
}

TEST_P(FichaPersonalTest, TheOnlyAdministratorCannotBeDeletedAndADeleteLeavesTheRest)
{
    // The check can be asked on its own, and the delete applies the same rule itself, so it
    // refuses even when nobody asked first.
    EXPECT_EQ(data::CompruebaBajaPersonal(db(), 1).error(), kUnicoAdministrador);
    EXPECT_EQ(data::EliminaPersonal(db(), 1).error(), kUnicoAdministrador);
    EXPECT_TRUE(data::CompruebaBajaPersonal(db(), 2).ok());
    sql(QStringLiteral("INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES (55, 2)"));
    ASSERT_TRUE(data::EliminaPersonal(db(), 2).ok());
    EXPECT_EQ(filas({ "SELECT IdCodPersonal FROM Personal" }), QStringList({ "1" }));
    // Its department rows and its card stay.
    EXPECT_EQ(departamentos(2), "1 2");
    EXPECT_EQ(filas({ "SELECT IdCamarero FROM TarjetasCamarero WHERE IdTarjeta = 55" }),
        QStringList({ "2" }));

    // One of two administrators goes; the other then stays.
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (6, 'Eva', 1)"));
    ASSERT_TRUE(data::EliminaPersonal(db(), 6).ok());
    EXPECT_EQ(data::EliminaPersonal(db(), 1).error(), kUnicoAdministrador);
}

// Two terminals, each taking away one of the two administrators at the same moment: one wins,
// the other is told, and an administrator remains.
TEST_P(FichaPersonalTest, TwoTerminalsCannotTakeAwayTheLastTwoAdministrators)
{
    struct Caso
    {
        const char *nombre;
        // The connection is a parameter so that the same action can run on this terminal or on the
        // other one.
        std::function<Status(Db &, int)> quita;
        QString aviso;
    };
    const Caso casos[] = {
        { "demoting",
            [](Db &d, int codigo) {
                FichaPersonal f = ficha(QString::number(codigo));
                return data::GuardaPersonal(d, f, false);
            },
            kSinAdministrador },
        { "deleting", [](Db &d, int codigo) { return data::EliminaPersonal(d, codigo); },
            kUnicoAdministrador },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The demoting round leaves member 6 in the table, so it is deleted before being inserted
        // again. Each round starts with exactly two administrators, 1 and 6.
        sql(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal = 6; "
                           "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (6, 'Eva', "
                           "1); UPDATE Personal SET ADMIN = 1 WHERE IdCodPersonal = 1;"));
        // Begins as a failure with a text of its own, so an action that never ran cannot pass for
        // the expected refusal.
        Status otro = Status::failure(QStringLiteral("no ha corrido"));
        // Declared outside the block because the join has to come after the transaction ends.
        // Joining inside it would wait for a thread that is itself waiting for this transaction's
        // locks.
        std::thread t;
        {
            // This terminal is half way through taking away administrator 1 when the other
            // one starts on administrator 6.
            Transaction tx(db());
            ASSERT_TRUE(tx.active());
            QString bloqueo = QStringLiteral("SELECT IdCodPersonal FROM Personal WHERE ADMIN = 1");
            // In PostgreSQL a plain SELECT does not stop others from changing or locking the rows;
            // FOR UPDATE holds them until the commit.
            if (isPostgres())
                bloqueo += QStringLiteral(" FOR UPDATE");
            ASSERT_TRUE(db().query(bloqueo).ok());
            // The other terminal starts while administrator 1 still has the right in the committed
            // data. If it counted without waiting it would see two and go ahead; after the commit
            // it must find only its own 6 and refuse.
            t = otroTerminal([&](Db &otra) { otro = c.quita(otra, 6); });
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Personal SET ADMIN = 0 WHERE "
                                                 "IdCodPersonal = 1"))
                            .ok());
            ASSERT_TRUE(tx.commit().ok());
        }
        // The result written by the thread may be read only after the join.
        t.join();
        EXPECT_EQ(otro.error(), c.aviso);
        EXPECT_EQ(admins(), "6");

        // And both at once through the real routine: exactly one administrator is left.
        sql(QStringLiteral("UPDATE Personal SET ADMIN = 1 WHERE IdCodPersonal IN (1, 6)"));
        Status mio;
        // The thread opens its own connection, since the two sides must be separate sessions for
        // the locks to act between them.
        std::thread u([&] {
            Db segunda;
            if (database().open(segunda).ok())
                otro = c.quita(segunda, 6);
            else
                ADD_FAILURE() << "the other terminal could not connect";
        });
        mio = c.quita(db(), 1);
        u.join();
        // Either side may win, so the test asks only that one succeeds and the other fails.
        EXPECT_NE(mio.ok(), otro.ok()) << mio.error().toStdString() << otro.error().toStdString();
        EXPECT_EQ(admins().split(u' ').size(), 1) << admins().toStdString();
        sql(QStringLiteral("UPDATE Personal SET ADMIN = 1 WHERE IdCodPersonal = 1"));
    }
}

// Another terminal holds the administrators beyond the wait: the save and the delete say so in
// the shared wording and write nothing.
TEST_P(FichaPersonalTest, ALockHeldBeyondTheWaitIsToldAndWritesNothing)
{
    auto primera = secondConnection();
    ASSERT_TRUE(primera);
    ConnectionSettings corta = database().settings();
    // A wait of 200 ms keeps the test short, as both calls below have to run out of time.
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    Transaction t(*primera);
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    // Writes the value already there: nothing changes, but the administrators' rows stay locked
    // until the rollback.
    ASSERT_TRUE(
        primera->exec(QStringLiteral("UPDATE Personal SET ADMIN = 1 WHERE ADMIN = 1")).ok());
    const QString ocupado = DbError::userText(DbErrorKind::Busy);
    EXPECT_EQ(
        data::GuardaPersonal(segunda, ficha(QStringLiteral("7"), true), true).error(), ocupado);
    // Member 2 is no administrator, yet deleting it must also wait, because the delete has to
    // count the administrators first.
    EXPECT_EQ(data::EliminaPersonal(segunda, 2).error(), ocupado);
    // The lock is let go before the final read, which goes through the fixture's own connection.
    t.rollback();
    EXPECT_EQ(
        filas({ "SELECT IdCodPersonal FROM Personal ORDER BY 1" }), QStringList({ "1", "2" }));
}

// The TEST_P bodies above are only patterns; this line gives them the parameters they run with.
KUZ_INSTANTIATE_DB_TEST(FichaPersonalTest);

} // namespace ficha_personal_tests
