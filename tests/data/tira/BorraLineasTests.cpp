// Taking a line or a whole account off an open table: the way chosen from the line as stored,
// the rows, marks, numbers and log rows each way leaves, and other terminals working on the
// same tables meanwhile.
#include "data/tira/BorraLineas.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"

#include <QSqlRecord>

#include <thread>

#include <gtest/gtest.h>

namespace borra_lineas_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Clock;
using platform::Db;

// Department 1 with beers, wine, rum, cola and a set menu; lines are written by each test.
class BorraLineas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                           "(1, 10, 'Caña'), (1, 11, 'Vino'), (1, 12, 'Ron'), (1, 13, 'Agua'), "
                           "(1, 14, 'Café'), (2, 30, 'Menú');"));
    }
    void TearDown() override
    {
        Clock::reset();
        DbTest::TearDown();
    }

    // With KUZ_TEST_ARTIFACTS set, the SQLite site as this test (and case) left it.
    void guardaSitio(int caso = -1) { test::guardaSitioDeLaPrueba(QStringLiteral("delete"), caso); }

    struct Linea
    {
        int secuencia;
        int codigo;
        double unidades = 1;
        const char *importe = "1.10";
        int impreso = 0;
        qint64 origen = 0;
        int categoria = 1;
    };

    // Writes `lineas` on table `mesa` of department 1 ("Pendiente" with ticket 55 when billed)
    // and gives their IDs.
    std::vector<qint64> mesa(const QString &mesa, const std::vector<Linea> &lineas, bool facturada)
    {
        std::vector<qint64> ids;
        for (const Linea &l : lineas) {
            auto id = db().insertReturning(
                QStringLiteral(
                    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                    "Categoria, Codigo, Camarero, Unidades, Importe, Edo, N_Tiquet, lImpreso, "
                    "TipoCargo, ID_Origen, Fecha, Hora, Moneda, Tarifa) VALUES (1, ?, ?, 2, ?, ?, "
                    "4, ?, ?, ?, ?, ?, 'A', ?, ?, ?, 'EUR', 'N') RETURNING ID"),
                { mesa, l.secuencia, l.categoria, l.codigo, l.unidades,
                    QString::fromLatin1(l.importe),
                    facturada ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"),
                    facturada ? 55 : 0, l.impreso, l.origen, QDate(2028, 2, 29), QTime(21, 0) });
            EXPECT_TRUE(id.ok()) << id.error().toStdString();
            ids.push_back(id.valueOr(QVariant(0)).toLongLong());
        }
        return ids;
    }

    // The table's lines as "number|product|units|charge type|sent", in number order.
    QStringList lineas(const char *mesa = "7")
    {
        auto q = db().query(QStringLiteral("SELECT Secuencia, Codigo, Unidades, TipoCargo, "
                                           "lImpreso FROM TiraAbierta WHERE Departamento = 1 AND "
                                           "Mesa = ? ORDER BY Secuencia"),
            { QString::fromLatin1(mesa) });
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList r;
        for (const QSqlRecord &f : q.valueOr({}))
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(f.value(0).toInt())
                     .arg(f.value(1).toInt())
                     .arg(f.value(2).toDouble())
                     .arg(f.value(3).toString().trimmed())
                     .arg(f.value(4).toInt());
        return r;
    }
    // The log as "operation|table|product|family|units|ticket|description".
    QStringList registro()
    {
        auto q = db().query(QStringLiteral("SELECT Operacion, Mesa, Articulo, Familia, Unidades, "
                                           "Ticket, Descripcion FROM Operaciones_Usuarios ORDER "
                                           "BY ID"));
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        QStringList r;
        for (const QSqlRecord &f : q.valueOr({}))
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(f.value(0).toString().trimmed(), f.value(1).toString().trimmed())
                     .arg(f.value(2).toInt())
                     .arg(f.value(3).toInt())
                     .arg(f.value(4).toDouble())
                     .arg(f.value(5).toInt())
                     .arg(f.value(6).isNull() ? QStringLiteral("-") : f.value(6).toString());
        return r;
    }
    PeticionLinea peticion(qint64 id, bool cocina = false, bool aviso = true)
    {
        PeticionLinea p;
        p.departamento = 1;
        p.mesa = QStringLiteral("7");
        p.id = id;
        p.camarero = 4;
        p.cocina = cocina;
        p.avisoCocina = aviso;
        return p;
    }
};

TEST(ViaDeLinea, SentLinesGoToTheKitchenOnlyWhereItIsOnAndBilledTablesAreCancelled)
{
    EXPECT_EQ(viaDeLinea(true, true, QStringLiteral("Abierta")), ViaLinea::AnulacionCocina);
    EXPECT_EQ(viaDeLinea(true, true, QStringLiteral("Pendiente")), ViaLinea::AnulacionCocina);
    EXPECT_EQ(viaDeLinea(true, false, QStringLiteral("Abierta")), ViaLinea::Borrado);
    EXPECT_EQ(viaDeLinea(false, true, QStringLiteral("Abierta")), ViaLinea::Borrado);
    EXPECT_EQ(viaDeLinea(false, true, QStringLiteral("Pendiente ")), ViaLinea::Anulacion);
    EXPECT_EQ(viaDeLinea(false, false, QString()), ViaLinea::Borrado);
}

// Line 2 of four (3 units, with a supplement line added for it as line 3) taken off each way.
TEST_P(BorraLineas, EachWayLeavesItsRowsMarksNumbersAndLog)
{
    struct Caso
    {
        const char *nombre;
        bool facturada;
        int impreso;
        bool cocina;
        bool aviso;
        ViaLinea via;
        QStringList lineas;
        QStringList registro;
        bool avisoDebido;
    };
    const Caso casos[] = {
        { "unbilled: the line and its supplement go, the rest renumbered", false, 0, false, true,
            ViaLinea::Borrado, { "1|10|1|A|0", "2|13|1|A|0" },
            { "RECTIFICACION LINEA|7|11|1|3|0|-" }, false },
        { "sent but the kitchen cancellation is off: deleted", false, 1, false, true,
            ViaLinea::Borrado, { "1|10|1|A|0", "2|13|1|A|0" },
            { "RECTIFICACION LINEA|7|11|1|3|0|-" }, false },
        { "kitchen cancellation on, line not sent: deleted", false, 0, true, true,
            ViaLinea::Borrado, { "1|10|1|A|0", "2|13|1|A|0" },
            { "RECTIFICACION LINEA|7|11|1|3|0|-" }, false },
        { "billed: a -3 line at the next number, both B, numbers kept", true, 0, false, true,
            ViaLinea::Anulacion,
            { "1|10|1|A|0", "2|11|3|B|0", "3|12|1|A|0", "4|13|1|A|0", "5|11|-3|B|0" },
            { "ANULACION LINEA|7|11|1|3|55|-" }, false },
        { "sent, kitchen cancellation on: negative line counted as sent", false, 1, true, true,
            ViaLinea::AnulacionCocina,
            { "1|10|1|A|0", "2|11|3|B|1", "3|12|1|A|0", "4|13|1|A|0", "5|11|-3|B|1" },
            { "ANULA COCINA|7|11|1|3|0|Vino" }, true },
        { "kitchen notice off: no notice, no log row", false, 1, true, false,
            ViaLinea::AnulacionCocina,
            { "1|10|1|A|0", "2|11|3|B|1", "3|12|1|A|0", "4|13|1|A|0", "5|11|-3|B|1" }, {}, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Operaciones_Usuarios;"));
        auto ids = mesa(
            QStringLiteral("7"), { { 1, 10 }, { 2, 11, 3, "2.35", c.impreso } }, c.facturada);
        mesa(QStringLiteral("7"), { { 3, 12, 1, "0.50", 0, ids[1] }, { 4, 13 } }, c.facturada);
        const auto r = quitaLinea(db(), peticion(ids[1], c.cocina, c.aviso));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(r->encontrada);
        EXPECT_EQ(r->via, c.via);
        EXPECT_EQ(r->aviso, c.avisoDebido);
        EXPECT_EQ(r->unidades, 3);
        EXPECT_EQ(r->descripcion, QStringLiteral("Vino"));
        EXPECT_EQ(lineas(), c.lineas);
        EXPECT_EQ(registro(), c.registro);
        guardaSitio(int(&c - casos));
    }
}

// The negative line copies the line's product, price and table; the table's number when it is
// numeric; the clock's date and time; a combined drink described by product "-" drink.
TEST_P(BorraLineas, TheNegativeLineTakesTheLinesValuesAndTheClock)
{
    auto ids = mesa(QStringLiteral("7"), { { 1, 12, 2, "6.10" } }, true);
    sql(QStringLiteral("UPDATE TiraAbierta SET DescCombinado = 'con cola', \"Desc\" = 'Ron "
                       "añejo', Habitacion = '204', Tarifa = '2'"));
    ids.push_back(mesa(QStringLiteral("B1"), { { 1, 11, 1, "3.00" } }, true).front());
    sql(QStringLiteral("UPDATE TiraAbierta SET \"Desc\" = 'Rioja' WHERE Mesa = 'B1'"));
    ASSERT_TRUE(quitaLinea(db(), peticion(ids[0])).ok());
    auto p = peticion(ids[1]);
    p.mesa = QStringLiteral("B1");
    ASSERT_TRUE(quitaLinea(db(), p).ok());
    EXPECT_EQ(filas({ "SELECT Mesa, Secuencia, Codigo, Categoria, Unidades * 10, Importe * 100, "
                      "\"Desc\", Habitacion, Tarifa, Edo, N_Tiquet, nMesaOrden, TipoCargo, "
                      "DescCombinado FROM TiraAbierta WHERE Unidades < 0 ORDER BY Mesa" })
                  .join(u'\n')
                  .toStdString(),
        "7|2|12|1|-20|610|Ron-con cola|204|2|Pendiente|0|7|B|\n"
        "B1|2|11|1|-10|300|Rioja||N|Pendiente|0|0|B|");
    auto f = db().first(QStringLiteral("SELECT Fecha, Hora FROM TiraAbierta WHERE Mesa = '7' AND "
                                       "Unidades < 0"));
    ASSERT_TRUE(f.ok() && f->has_value());
    EXPECT_EQ(Db::toDate(f->value().value(0)), QDate(2028, 2, 29));
    EXPECT_EQ(Db::toTime(f->value().value(1)), QTime(23, 59, 30));
    guardaSitio();
}

TEST_P(BorraLineas, TheOnlyLineLeavesTheTableWithoutLines)
{
    const auto ids = mesa(QStringLiteral("7"), { { 1, 10 } }, false);
    const auto r = quitaLinea(db(), peticion(ids[0]));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(lineas(), QStringList());
    EXPECT_EQ(registro().size(), 1);
    guardaSitio();
}

// A set-menu line deleted alone keeps its dishes (the whole account or the close removes them).
TEST_P(BorraLineas, ADeletedMenuLineKeepsItsDishes)
{
    const auto ids = mesa(QStringLiteral("7"), { { 1, 30, 1, "15", 0, 0, 2 }, { 2, 10 } }, false);
    sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Mesa, Secuencia, Codigo, ID) "
                       "VALUES (1, '7', 1, 40, %1)")
            .arg(ids[0]));
    ASSERT_TRUE(quitaLinea(db(), peticion(ids[0])).ok());
    EXPECT_EQ(lineas(), QStringList { "1|10|1|A|0" });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraAbiertaMenu" }), QStringList { "1" });
    guardaSitio();
}

// A line no longer on the table (another terminal deleted or moved it): nothing is written.
TEST_P(BorraLineas, ALineThatIsGoneChangesNothing)
{
    const auto ids = mesa(QStringLiteral("7"), { { 1, 10 }, { 2, 11 } }, false);
    mesa(QStringLiteral("8"), { { 1, 12 } }, false);
    auto otra = peticion(ids[1]);
    otra.mesa = QStringLiteral("8"); // the ID is on table 7, not on 8
    for (const PeticionLinea &p : { peticion(ids[1] + 1000), otra }) {
        const auto r = quitaLinea(db(), p);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_FALSE(r->encontrada);
    }
    EXPECT_EQ(lineas(), (QStringList { "1|10|1|A|0", "2|11|1|A|0" }));
    EXPECT_EQ(lineas("8"), QStringList { "1|12|1|A|0" });
    EXPECT_EQ(registro(), QStringList());
}

// Terminal B deletes line 2 of five and numbers the table again; A, whose grid still shows the
// old numbers, deletes its line 3 (now number 2): that line goes and no other.
TEST_P(BorraLineas, DeleteRaceAStaleGridDeletesItsOwnLine)
{
    const auto ids = mesa(
        QStringLiteral("7"), { { 1, 10 }, { 2, 11 }, { 3, 12 }, { 4, 13 }, { 5, 14 } }, false);
    auto b = secondConnection();
    ASSERT_TRUE(b);
    ASSERT_TRUE(quitaLinea(*b, peticion(ids[1])).ok());
    EXPECT_EQ(lineas(), (QStringList { "1|10|1|A|0", "2|12|1|A|0", "3|13|1|A|0", "4|14|1|A|0" }));
    const auto r = quitaLinea(db(), peticion(ids[2]));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->producto, 12);
    EXPECT_EQ(lineas(), (QStringList { "1|10|1|A|0", "2|13|1|A|0", "3|14|1|A|0" }));
    EXPECT_EQ(registro(),
        (QStringList { "RECTIFICACION LINEA|7|11|1|1|0|-", "RECTIFICACION LINEA|7|12|1|1|0|-" }));
    guardaSitio();
}

// Two terminals cancel two lines of one billed table at once: each negative line gets its own
// number.
TEST_P(BorraLineas, DeleteRaceTwoCancellationsOfOneBilledTableTakeDistinctNumbers)
{
    const auto ids = mesa(QStringLiteral("7"), { { 1, 10 }, { 2, 11 }, { 3, 12 } }, true);
    platform::Result<LineaQuitada> suya = LineaQuitada {};
    std::thread otro = otroTerminal([&](Db &b) { suya = quitaLinea(b, peticion(ids[1])); });
    const auto mia = quitaLinea(db(), peticion(ids[0]));
    otro.join();
    ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    EXPECT_NE(mia->secuenciaNegativa, suya->secuenciaNegativa);
    EXPECT_EQ(filas({ "SELECT Secuencia FROM TiraAbierta ORDER BY Secuencia" }),
        (QStringList { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(filas({ "SELECT SUM(Unidades) FROM TiraAbierta WHERE TipoCargo = 'B'" }),
        QStringList { "0" });
    guardaSitio();
}

// Two terminals cancel the same line at once (the second still showing the table as it was),
// then the first presses again on the line and on its negative line: one negative line, one log
// row, and each later press told that the line is cancelled already or is a cancellation.
TEST_P(BorraLineas, DeleteRaceALineIsCancelledOnce)
{
    struct Caso
    {
        const char *nombre;
        bool facturada;
        int impreso;
        bool cocina;
        const char *operacion;
    };
    const Caso casos[] = {
        { "billed table", true, 0, false, "ANULACION LINEA" },
        { "sent to the kitchen", false, 1, true, "ANULA COCINA" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Operaciones_Usuarios;"));
        // 2 x 12,00 and a wine of 0,10 + 0,20.
        const auto ids = mesa(QStringLiteral("7"),
            { { 1, 10, 2, "12.00" }, { 2, 11, 1, "0.30", c.impreso } }, c.facturada);
        platform::Result<LineaQuitada> suya = LineaQuitada {};
        std::thread otro
            = otroTerminal([&](Db &b) { suya = quitaLinea(b, peticion(ids[1], c.cocina)); });
        const auto mia = quitaLinea(db(), peticion(ids[1], c.cocina));
        otro.join();
        ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
        ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
        EXPECT_TRUE(mia->encontrada && suya->encontrada);
        EXPECT_NE(mia->yaAnulada, suya->yaAnulada);
        EXPECT_FALSE(mia->negativa || suya->negativa);
        const QString impreso = QString::number(c.impreso);
        const QStringList una { "1|10|2|A|0", "2|11|1|B|" + impreso, "3|11|-1|B|" + impreso };
        EXPECT_EQ(lineas(), una);
        EXPECT_EQ(
            filas({ "SELECT SUM(Unidades * Importe) FROM TiraAbierta" }), QStringList { "24" });
        EXPECT_EQ(registro().size(), 1);
        EXPECT_TRUE(registro().value(0).startsWith(QString::fromLatin1(c.operacion)));

        const auto negativa
            = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Unidades < 0"));
        ASSERT_TRUE(negativa.ok() && negativa->isValid());
        for (const qint64 id : { ids[1], negativa->toLongLong() }) {
            const auto otra = quitaLinea(db(), peticion(id, c.cocina));
            ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
            EXPECT_TRUE(otra->yaAnulada);
            EXPECT_EQ(otra->negativa, id != ids[1]);
            EXPECT_FALSE(otra->aviso);
        }
        EXPECT_EQ(lineas(), una);
        EXPECT_EQ(registro().size(), 1);
        guardaSitio(int(&c - casos));
    }
}

// ---- whole accounts ----

// An unbilled table of four lines, one of them a set menu with its dishes, next to another
// table: its lines and dishes go, one log row per line; the other table stays.
TEST_P(BorraLineas, AnUnbilledAccountIsDeletedWithItsDishesAndOneLogRowPerLine)
{
    const auto ids = mesa(QStringLiteral("7"),
        { { 1, 10 }, { 2, 11, 2 }, { 3, 30, 1, "15", 0, 0, 2 }, { 4, 12 } }, false);
    mesa(QStringLiteral("8"), { { 1, 13 } }, false);
    sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Mesa, Secuencia, Codigo, ID) "
                       "VALUES (1, '7', 1, 40, %1), (1, '7', 2, 41, %1), (1, '8', 1, 42, 0)")
            .arg(ids[2]));
    const auto r = quitaCuenta(db(), 1, QStringLiteral("7"), 4);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->fin, FinCuenta::Borrada);
    EXPECT_EQ(r->lineas, 4);
    EXPECT_EQ(lineas(), QStringList());
    EXPECT_EQ(lineas("8"), QStringList { "1|13|1|A|0" });
    EXPECT_EQ(filas({ "SELECT Mesa FROM TiraAbiertaMenu" }), QStringList { "8" });
    EXPECT_EQ(registro(),
        (QStringList { "BORRADO DE MESA|7|10|1|1|0|Caña", "BORRADO DE MESA|7|11|1|2|0|Vino",
            "BORRADO DE MESA|7|30|2|1|0|Menú", "BORRADO DE MESA|7|12|1|1|0|Ron" }));
    guardaSitio();
}

// A billed table numbered 1 to 5, one line already cancelled by a negative line: copies 6 to
// 10 with reversed units and the clock's time, all "B", total zero, one "ANULACION MESA".
TEST_P(BorraLineas, ABilledAccountGetsNegativeCopiesAndOneLogRow)
{
    mesa(QStringLiteral("7"),
        { { 1, 10, 2, "0.10" }, { 2, 11, 1, "0.20" }, { 3, 12, 3, "2.35" }, { 4, 13, 0.5, "1.10" },
            { 5, 12, -3, "2.35" } },
        true);
    const auto r = quitaCuenta(db(), 1, QStringLiteral("7"), 4);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->fin, FinCuenta::Anulada);
    EXPECT_EQ(r->lineas, 5);
    EXPECT_EQ(r->primera, 6);
    EXPECT_EQ(lineas(),
        (QStringList { "1|10|2|B|0", "2|11|1|B|0", "3|12|3|B|0", "4|13|0.5|B|0", "5|12|-3|B|0",
            "6|10|-2|B|0", "7|11|-1|B|0", "8|12|-3|B|0", "9|13|-0.5|B|0", "10|12|3|B|0" }));
    EXPECT_EQ(filas({ "SELECT CASE WHEN ABS(SUM(Unidades * Importe)) < 0.00001 THEN 0 ELSE 1 END, "
                      "COUNT(DISTINCT Edo), MIN(N_Tiquet) FROM TiraAbierta" }),
        QStringList { "0|1|55" });
    EXPECT_EQ(filas({ "SELECT DISTINCT Hora FROM TiraAbierta WHERE Secuencia > 5" }).size(), 1);
    auto h = db().first(QStringLiteral("SELECT Hora, Fecha FROM TiraAbierta WHERE Secuencia = 6"));
    ASSERT_TRUE(h.ok() && h->has_value());
    EXPECT_EQ(Db::toTime(h->value().value(0)), QTime(23, 59, 30));
    EXPECT_EQ(Db::toDate(h->value().value(1)), QDate(2028, 2, 29));
    EXPECT_EQ(registro(), QStringList { "ANULACION MESA|7|0|0|0|55|-" });
    guardaSitio();
}

TEST_P(BorraLineas, AZeroBillAndAnEmptyTableChangeNothing)
{
    mesa(QStringLiteral("7"), { { 1, 10, 2, "0.10" }, { 2, 10, -2, "0.10" } }, true);
    const auto cero = quitaCuenta(db(), 1, QStringLiteral("7"), 4);
    ASSERT_TRUE(cero.ok()) << cero.error().toStdString();
    EXPECT_EQ(cero->fin, FinCuenta::TotalCero);
    EXPECT_EQ(lineas(), (QStringList { "1|10|2|A|0", "2|10|-2|A|0" }));
    const auto vacia = quitaCuenta(db(), 1, QStringLiteral("9"), 4);
    ASSERT_TRUE(vacia.ok()) << vacia.error().toStdString();
    EXPECT_EQ(vacia->fin, FinCuenta::SinLineas);
    EXPECT_EQ(registro(), QStringList());
}

// Two terminals of one department cancel two billed tables at once (the old shared work table
// mixed them up): each table gets its own copies and ends at zero.
TEST_P(BorraLineas, DeleteRaceTwoBilledTablesOfOneDepartmentKeepTheirOwnCopies)
{
    mesa(QStringLiteral("7"), { { 1, 10, 2 }, { 2, 11, 1 } }, true);
    mesa(QStringLiteral("8"), { { 1, 12, 3 } }, true);
    platform::Result<CuentaQuitada> suya = CuentaQuitada {};
    std::thread otro
        = otroTerminal([&](Db &b) { suya = quitaCuenta(b, 1, QStringLiteral("8"), 5); });
    const auto mia = quitaCuenta(db(), 1, QStringLiteral("7"), 4);
    otro.join();
    ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    EXPECT_EQ(
        lineas("7"), (QStringList { "1|10|2|B|0", "2|11|1|B|0", "3|10|-2|B|0", "4|11|-1|B|0" }));
    EXPECT_EQ(lineas("8"), (QStringList { "1|12|3|B|0", "2|12|-3|B|0" }));
    EXPECT_EQ(registro().size(), 2);
    guardaSitio();
}

// A deletes the account while B books a line on it: B's line is either held, logged and deleted
// with the rest, or left standing unlogged; never deleted unlogged nor logged and left.
TEST_P(BorraLineas, DeleteRaceALineBookedMeanwhileIsLoggedAndDeletedOrSurvives)
{
    mesa(QStringLiteral("7"), { { 1, 10 }, { 2, 11 } }, false);
    platform::Result<LineaInsertada> suya = LineaInsertada {};
    std::thread otro = otroTerminal([&](Db &b) {
        LineaTira l;
        l.departamento = 1;
        l.mesa = QStringLiteral("7");
        l.categoria = 1;
        l.codigo = 14;
        l.unidades = 1;
        l.fecha = QDate(2028, 2, 29);
        suya = insertOpenLine(b, l, 3);
    });
    const auto mia = quitaCuenta(db(), 1, QStringLiteral("7"), 4);
    otro.join();
    ASSERT_TRUE(mia.ok()) << mia.error().toStdString();
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    const QStringList quedan = lineas();
    const bool sobrevive = !quedan.isEmpty();
    if (sobrevive) {
        EXPECT_EQ(quedan.size(), 1);
    }
    const auto logCafe = registro().filter(QStringLiteral("|14|")).size();
    EXPECT_EQ(logCafe, sobrevive ? 0 : 1);
    EXPECT_EQ(registro().size(), sobrevive ? 2 : 3);
    guardaSitio();
}

KUZ_INSTANTIATE_DB_TEST(BorraLineas);

} // namespace borra_lineas_tests
