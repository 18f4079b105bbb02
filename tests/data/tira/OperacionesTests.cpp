/*
 * Tests the log of user operations against a real test database: what row an operation name
 * leaves, how deleting a table logs its open lines, and how errors are recorded. The fixture
 * freezes the clock, so that the date and time written can be compared as fixed text. Tests then
 * call the functions under test and read the log back as joined strings in the order of writing.
 * Message boxes are answered by a scripted handler, which has to be in place before a call that
 * may open one and removed before the data it fills goes away.
 */
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"

#include <QMessageBox>
#include <QSqlRecord>
#include <QStringList>

#include <optional>
#include <vector>

using namespace kuz;
using namespace kuz::data;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Modal;
using platform::Transaction;

namespace {

// Just after midnight in Madrid on a leap day: a date or time shifted by the zone shows.
const QDateTime kAhora(QDate(2024, 2, 29), QTime(0, 0, 5));

// Keeps Null apart from zero and from empty text in the joined rows: Null gives "-", while a
// stored 0 gives "0".
QString campo(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

class OperacionesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        Clock::set(kAhora);
    }

    // Undoes the set-up in reverse. Clearing the script matters when an ASSERT leaves a test
    // early: the handler left behind would hold references to that test's dead locals.
    void TearDown() override
    {
        Modal::script({});
        Clock::reset();
        test::DbTest::TearDown();
    }

    // Every logged operation as "date|time|name|total|dpto|waiter|table|product|family|units|
    // ticket|description", Null as "-", in the order written.
    QStringList operaciones()
    {
        auto r = db().query(QStringLiteral(
            "SELECT Fecha, Hora, Operacion, Total, Departamento, Camarero, Mesa, Articulo, "
            "Familia, Unidades, Ticket, Descripcion FROM Operaciones_Usuarios ORDER BY ID"));
        // An ASSERT can't be used here, since it returns without a value and this method returns a
        // list. A failed query is therefore reported and then yields an empty list.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value()) {
            auto total = Importe::fromVariant(f.value(3));
            // Total goes through Importe so that the text has four decimals, "1.0000", and a value
            // it can't convert shows as "-". Units go through a double, which drops trailing
            // zeros: 2 gives "2" and 1.5 gives "1.5".
            out << QStringList { Db::toDate(f.value(0)).toString(Qt::ISODate),
                Db::toTime(f.value(1)).toString(Qt::ISODate), campo(f.value(2)),
                total.ok() ? total->toSqlText() : QStringLiteral("-"), campo(f.value(4)),
                campo(f.value(5)), campo(f.value(6)), campo(f.value(7)), campo(f.value(8)),
                f.value(9).isNull() ? QStringLiteral("-") : QString::number(f.value(9).toDouble()),
                campo(f.value(10)), campo(f.value(11)) }
                       .join(u'|');
        }
        return out;
    }

    // One open line; an invalid `desc` is Null.
    void linea(int dpto, const QString &mesa, int secuencia, int codigo, int categoria,
        double unidades, const QVariant &desc)
    {
        // "Desc" is quoted because it is a reserved word in SQL. The amount is fixed at 1 and the
        // state at 'Abierta', so lines differ only in the arguments.
        auto r = db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                          "Secuencia, Codigo, Categoria, Unidades, \"Desc\", "
                                          "Importe, Edo) VALUES (?, ?, ?, ?, ?, ?, ?, 1, "
                                          "'Abierta')"),
            { dpto, mesa, secuencia, codigo, categoria, unidades, desc });
        // This ASSERT leaves only the helper. The calling test is marked as failed but carries on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
};

// Each operation name against the row it leaves: the name picks the columns, the rest of the
// arguments are the same for every case (waiter 3, department 2, product 101, family 7, units
// 1.5, ticket 42, a description with an apostrophe).
TEST_P(OperacionesTest, EachOperationWritesItsForm)
{
    struct Caso
    {
        const char *operacion;
        const char *mesa;
        // Expected result of operaciones(), so it holds one joined string for a logged operation.
        QStringList fila; // empty: nothing is written
    };
    const QString d = QStringLiteral("2024-02-29|00:00:05|");
    // The drawer and article operations leave product, family, units, ticket and description Null.
    // Of the rest, only ANULA COCINA keeps the description, and RECTIFICACION LINEA stores ticket
    // 0 in place of the 42 passed in. Total is 1.0000 throughout, though no amount is passed. Some
    // names carry data after a fixed start, such as "ALTA ARTICULO: 12/3"; with nothing after the
    // colon no row is written.
    const Caso casos[] = {
        { "APERTURA CAJON", "0", { d + "APERTURA CAJON|1.0000|2|3|0|-|-|-|-|-" } },
        { "ANULA COCINA", "5", { d + "ANULA COCINA|1.0000|2|3|5|101|7|1.5|42|Vino d'Oc" } },
        { "RECTIFICACION LINEA", "5", { d + "RECTIFICACION LINEA|1.0000|2|3|5|101|7|1.5|0|-" } },
        { "ANULACION LINEA", "O'Hara", { d + "ANULACION LINEA|1.0000|2|3|O'Hara|101|7|1.5|42|-" } },
        { "ANULACION MESA", "5", { d + "ANULACION MESA|1.0000|2|3|5|101|7|1.5|42|-" } },
        { "ANULACION TICKET", "5", { d + "ANULACION TICKET|1.0000|2|3|5|101|7|1.5|42|-" } },
        { "MODIFICACION TICKET", "5", { d + "MODIFICACION TICKET|1.0000|2|3|5|101|7|1.5|42|-" } },
        { "REPORT X", "0", { d + "REPORT X|1.0000|2|3|0|101|7|1.5|42|-" } },
        { "REPORT Z", "0", { d + "REPORT Z|1.0000|2|3|0|101|7|1.5|42|-" } },
        { "CAMBIO MESA=5 a Mesa= 7", "5",
            { d + "CAMBIO MESA=5 a Mesa= 7|1.0000|2|3|5|101|7|1.5|42|-" } },
        { "CAMBIO LINEA DE MESA 5 a 7", "5",
            { d + "CAMBIO LINEA DE MESA 5 a 7|1.0000|2|3|5|101|7|1.5|42|-" } },
        { "ALTA ARTICULO: 12/3", "0", { d + "ALTA ARTICULO: 12/3|1.0000|2|3|0|-|-|-|-|-" } },
        { "MODIFICADO ARTICULO: 12/3", "0",
            { d + "MODIFICADO ARTICULO: 12/3|1.0000|2|3|0|-|-|-|-|-" } },
        { "BORRADO ARTICULO: 12/3", "0",
            { d + "BORRADO ARTICULO: 12/3|1.0000|2|3|0|-|-|-|-|-" } },
        { "ALTA ARTICULO:", "0", {} },
        { "ANULA SERIE FACTURA", "5", {} },
        { "CAMBI", "5", {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.operacion);
        // Without this the list would still hold the rows of earlier cases and the comparison
        // below would fail.
        sql(QStringLiteral("DELETE FROM Operaciones_Usuarios;"));
        const auto st = RegistraOperacion(db(), 3, 2, QString::fromUtf8(c.operacion),
            QString::fromUtf8(c.mesa), 101, 7, 1.5, 42, QStringLiteral("Vino d'Oc"));
        // Success is expected for the unknown names too: writing nothing is not an error.
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(operaciones(), c.fila);
    }
}

TEST_P(OperacionesTest, FailedInsertReachesTheCaller)
{
    sql(QStringLiteral("DROP TABLE Operaciones_Usuarios;"));
    // The name has to be one that writes a row, like REPORT X. An unknown name would return
    // success without touching the dropped table.
    const auto st = RegistraOperacion(
        db(), 3, 2, QStringLiteral("REPORT X"), QStringLiteral("0"), 0, 0, 0, 0, {});
    ASSERT_FALSE(st.ok());
    EXPECT_FALSE(st.code().isEmpty());
    EXPECT_FALSE(st.error().contains(u'\''));
}

// A table of three lines (written out of order, one described by its product only, one with
// an apostrophe), next to lines of another table and of another department.
TEST_P(OperacionesTest, TableDeletionLogsEveryLineInOrder)
{
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                       "VALUES (7, 102, 'Café con leche');"));
    linea(2, QStringLiteral("5"), 3, 103, 8, 1.5, QStringLiteral("Vino d'Oc 'reserva'"));
    linea(2, QStringLiteral("5"), 1, 101, 7, 2, QStringLiteral("Agua"));
    linea(2, QStringLiteral("5"), 2, 102, 7, 1, QVariant());
    linea(2, QStringLiteral("6"), 1, 101, 7, 1, QStringLiteral("Otra mesa"));
    linea(1, QStringLiteral("5"), 1, 101, 7, 1, QStringLiteral("Otro departamento"));

    // Product 999, family 99, 9 units, ticket 42 and the text are decoys. The rows expected below
    // take those values from the open lines and have ticket 0.
    const auto st = RegistraOperacion(db(), 3, 2, QStringLiteral("BORRADO DE MESA"),
        QStringLiteral("5"), 999, 99, 9, 42, QStringLiteral("no se usa"));
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    const QString d = QStringLiteral("2024-02-29|00:00:05|BORRADO DE MESA|1.0000|2|3|5|");
    // Secuencia sets the order, not insertion: the line written first has sequence 3 and comes
    // last. Its apostrophes turn into slashes, so "d'Oc 'reserva'" is logged as "d/Oc /reserva/".
    EXPECT_EQ(operaciones(),
        QStringList({ d + "101|7|2|0|Agua", d + "102|7|1|0|Café con leche",
            d + "103|8|1.5|0|Vino d/Oc /reserva/" }));
}

// The deletion's log fails part way and says so in a box; the rows written before stay and
// the owner's transaction still commits its own work (PostgreSQL would have aborted it).
TEST_P(OperacionesTest, TableDeletionLogFailureShowsBoxAndKeepsOwnerTransaction)
{
    struct Caso
    {
        const char *nombre;
        // SQL run after the standard tables and view are rebuilt; empty leaves them as they are.
        QString preparacion;
        bool enTransaccion;
        int filasQuedan;
    };
    // The rebuilt view has no category column, so the failure comes before even the first line is
    // logged.
    const QString sinCategoria = QStringLiteral(
        "DROP VIEW IF EXISTS cTiraAbiertaAgrupado; DROP VIEW IF EXISTS cTiraAbiertaGrupo;"
        "DROP VIEW cTiraAbierta;"
        "CREATE VIEW cTiraAbierta AS SELECT ID, Departamento, Mesa, Secuencia, Codigo, "
        "Unidades, \"Desc\" AS Desc2 FROM TiraAbierta;");
    // The log refuses the second line's product, as a damaged table would.
    const QString rechazaArticulo = QStringLiteral(
        "DROP TABLE Operaciones_Usuarios;"
        "CREATE TABLE Operaciones_Usuarios (ID IDENTITY, Fecha DATE, Hora TIME, "
        "Operacion VARCHAR(100), Departamento INTEGER, Total NUMERIC(19,4), Camarero INTEGER, "
        "Mesa VARCHAR(20), Articulo INTEGER CHECK (Articulo <> 102), Familia INTEGER, "
        "Unidades DOUBLE PRECISION, Ticket INTEGER, Descripcion VARCHAR(100));");
    const Caso casos[] = {
        { "a line with no description and no product", {}, true, 1 },
        { "the same outside any transaction", {}, false, 1 },
        { "the view lacks a column", sinCategoria, true, 0 },
        { "an insert is refused",
            rechazaArticulo
                + QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                                 "VALUES (7, 102, 'Café');"),
            true, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases alter the schema, so each starts by removing what the previous one left.
        // OperacionesErrores is emptied too, because exactly one row is counted in it at the end.
        sql(QStringLiteral("DROP VIEW IF EXISTS cTiraAbiertaAgrupado; DROP VIEW IF EXISTS "
                           "cTiraAbiertaGrupo; DROP VIEW IF EXISTS cTiraAbierta; "
                           "DROP TABLE Operaciones_Usuarios;"
                           "DELETE FROM TiraAbierta; DELETE FROM OperacionesErrores;"
                           "DELETE FROM Productos;"));
        sql(QStringLiteral(
            "CREATE TABLE Operaciones_Usuarios (ID IDENTITY, Fecha DATE, Hora TIME, "
            "Operacion VARCHAR(100), Departamento INTEGER, Total NUMERIC(19,4), "
            "Camarero INTEGER, Mesa VARCHAR(20), Articulo INTEGER, Familia INTEGER, "
            "Unidades DOUBLE PRECISION, Ticket INTEGER, Descripcion VARCHAR(100));"
            "CREATE VIEW cTiraAbierta AS SELECT TiraAbierta.*, TiraAbierta.Categoria AS "
            "IdCategoria, COALESCE(NULLIF(TiraAbierta.\"Desc\", ''), Productos.Descripcion) "
            "AS Desc2 FROM TiraAbierta LEFT JOIN Productos ON Productos.IdCategoria = "
            "TiraAbierta.Categoria AND Productos.IdProducto = TiraAbierta.Codigo;"));
        if (!c.preparacion.isEmpty())
            sql(c.preparacion);
        linea(2, QStringLiteral("5"), 1, 101, 7, 1, QStringLiteral("Agua"));
        linea(2, QStringLiteral("5"), 2, 102, 7, 1, QVariant());
        linea(2, QStringLiteral("5"), 3, 103, 7, 1, QStringLiteral("Pan"));

        struct Caja
        {
            QString titulo, texto;
            QMessageBox::Icon icono;
        };
        std::vector<Caja> cajas;
        // The cast relies on the dialog being a message box. Title, text and icon are copied out,
        // and accepting the box lets the call under test go on.
        Modal::script([&](QDialog &dlg) {
            auto &box = static_cast<QMessageBox &>(dlg);
            cajas.push_back({ box.windowTitle(), box.text(), box.icon() });
            box.accept();
        });

        // Stays empty in the case without a transaction, so the same steps run both ways.
        std::optional<Transaction> tx;
        if (c.enTransaccion) {
            tx.emplace(db());
            ASSERT_TRUE(tx->active()) << tx->error().toStdString();
        }
        // Department comes before the table and waiter after it, whereas RegistraOperacion takes
        // waiter and then department. Both are plain numbers, so a swap would compile.
        const auto st = RegistraLineasMesa(
            db(), 2, QStringLiteral("5"), 3, QStringLiteral("BORRADO DE MESA"));
        EXPECT_FALSE(st.ok());
        // The owner goes on: it deletes the table and records something of its own.
        auto borrado = db().exec(
            QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = ?"), { QStringLiteral("5") });
        EXPECT_TRUE(borrado.ok()) << borrado.error().toStdString();
        EXPECT_TRUE(
            registraErrorOperacion(db(), QStringLiteral("1"), QStringLiteral("otro"), 0, 0).ok());
        if (tx) {
            const auto fin = tx->commit();
            EXPECT_TRUE(fin.ok()) << fin.error().toStdString();
        }

        // Must stop the test here if no box came, since cajas[0] is read next.
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].titulo, QStringLiteral("Error revise la BBDD, falta un campo"));
        EXPECT_EQ(cajas[0].texto, st.error());
        EXPECT_FALSE(cajas[0].texto.isEmpty());
        EXPECT_EQ(cajas[0].icono, QMessageBox::Critical);
        EXPECT_EQ(operaciones().size(), c.filasQuedan);
        if (c.filasQuedan == 1) {
            EXPECT_TRUE(operaciones().at(0).endsWith(QStringLiteral("|101|7|1|0|Agua")));
        }
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")).value().toInt(), 0);
        // The one row is the owner's own "otro". The failed log adds none to this table.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores")).value().toInt(),
            1);
        // The handler refers to cajas, which ends with this pass of the loop.
        Modal::script({});
    }
}

// Cleaning before cutting shows in the length. Cleaned first, the text is "Error de " plus 187 x,
// 196 characters, cut to a full 150. Cut first, the 150 would include two blanks and two
// apostrophes, and only 146 would be left.
TEST_P(OperacionesTest, ErrorRowKeepsCleanedCutDescription)
{
    // 200 characters between blanks, with apostrophes that must go before the cut.
    const QString larga
        = QStringLiteral("  'Error' de ") + QString(187, u'x') + QStringLiteral("  ");
    ASSERT_TRUE(registraErrorOperacion(db(), QStringLiteral("-2147217900"), larga, 17, 0).ok());
    // Ticket and delivery note are filled the other way round from the first row, 0 and 9 against
    // 17 and 0, so mixing up the two columns would show.
    ASSERT_TRUE(registraErrorOperacion(
        db(), QStringLiteral("23505"), QStringLiteral("albarán duplicado"), 0, 9)
                    .ok());

    auto r = db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket, Albaran, Fecha, "
                                       "Hora FROM OperacionesErrores ORDER BY ID"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->size(), 2);
    const QString esperada = (QStringLiteral("Error de ") + QString(187, u'x')).left(150);
    EXPECT_EQ(r->value(0, QStringLiteral("CodigoError")).toString(), QStringLiteral("-2147217900"));
    EXPECT_EQ(r->value(0, QStringLiteral("Descripcion")).toString(), esperada);
    EXPECT_EQ(r->value(0, QStringLiteral("Ticket")).toInt(), 17);
    EXPECT_EQ(r->value(0, QStringLiteral("Albaran")).toInt(), 0);
    EXPECT_EQ(Db::toDate(r->value(0, QStringLiteral("Fecha"))), kAhora.date());
    EXPECT_EQ(Db::toTime(r->value(0, QStringLiteral("Hora"))), kAhora.time());
    EXPECT_EQ(r->value(1, QStringLiteral("CodigoError")).toString(), QStringLiteral("23505"));
    EXPECT_EQ(
        r->value(1, QStringLiteral("Descripcion")).toString(), QStringLiteral("albarán duplicado"));
    EXPECT_EQ(r->value(1, QStringLiteral("Albaran")).toInt(), 9);
}

// TEST_P only defines the tests. They run for the parameters an instantiation supplies, so without
// this line none of them would be exercised.
KUZ_INSTANTIATE_DB_TEST(OperacionesTest);

} // namespace
