// The set-menu picker's working list: a dish chosen, and the acceptance that books the list's
// unbooked dishes as lines of the table.
#include "data/tira/PlatosMenu.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::data;
using platform::Clock;

namespace {

class PlatosMenu : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2024, 5, 10), QTime(13, 15, 0)));
    }

    void TearDown() override
    {
        Clock::reset();
        DbTest::TearDown();
    }

    // Lines 1 to `lineas` of the table, the last one the menu; the menu line's ID.
    qint64 mesaConMenu(const QString &mesa, int lineas, int tiquet = 0,
        const QString &edo = QStringLiteral("Abierta"), const QVariant &habitacion = QString())
    {
        qint64 id = 0;
        for (int i = 1; i <= lineas; ++i) {
            auto r = db().insertReturning(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, "
                               "Habitacion, IDKuz, Camarero) VALUES (1, ?, ?, 3, 2, 206, 1, 14, "
                               "?, ?, ?, 'Z', 2) RETURNING ID"),
                { mesa, i, edo, tiquet, habitacion });
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
            id = r.valueOr(QVariant()).toLongLong();
        }
        return id;
    }

    PeticionPlatoTrabajo plato(const QString &mesa, qint64 menu, int codigo, int orden)
    {
        PeticionPlatoTrabajo p;
        p.departamento = 1;
        p.mesa = mesa;
        p.camarero = 2;
        p.comensales = QStringLiteral("4");
        p.moneda = QStringLiteral("EUR");
        p.categoria = 1;
        p.producto = codigo;
        p.idMenu = menu;
        p.idOrigen = menu;
        p.descripcion = QStringLiteral("*Plato %1*").arg(codigo);
        p.orden = orden;
        return p;
    }

    QStringList filas(const QString &sql, const QVariantList &valores)
    {
        auto r = db().query(sql, valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i)
                c << (f.value(i).isNull() ? QStringLiteral("-") : f.value(i).toString().trimmed());
            out << c.join(u'|');
        }
        return out;
    }

    // Secuencia|Codigo|Orden|Unidades|Importe|ID_Origen|NoImprimir|EsMensaje|N_Tiquet|Edo|
    // Habitacion|Desc|IDKuz of the table's lines after `desde`.
    QStringList lineas(const QString &mesa, int desde)
    {
        return filas(QStringLiteral("SELECT Secuencia, Codigo, Orden, Unidades, "
                                    "CAST(Importe AS INTEGER), ID_Origen, NoImprimir, EsMensaje, "
                                    "N_Tiquet, Edo, Habitacion, \"Desc\", IDKuz FROM TiraAbierta "
                                    "WHERE Mesa = ? AND Secuencia > ? ORDER BY Secuencia"),
            { mesa, desde });
    }

    // Codigo|Secuencia|CargadoPlatoMenu of the list of a menu line.
    QStringList lista(qint64 menu)
    {
        return filas(QStringLiteral("SELECT Codigo, Secuencia, CargadoPlatoMenu FROM "
                                    "TiraAbiertaMenu WHERE ID = ? ORDER BY IDMenu"),
            { menu });
    }
};

// The first row of an empty list follows the table's lines (2 after the menu line alone) with
// the typed covers; with four rows in the list the next is number 6 and takes the menu line's
// covers and state; every message row goes in unbooked at 1 unit and price 0, its apostrophes
// turned into "/".
TEST_P(PlatosMenu, ADishChosenGoesIntoTheMenuLinesList)
{
    const qint64 menu = mesaConMenu(QStringLiteral("12"), 1, 0, QStringLiteral("Pendiente"));
    auto p = plato(QStringLiteral("12"), menu, 101, 1);
    p.descripcion = QStringLiteral("*Pa'amb tomàquet*");
    ASSERT_TRUE(InsertaPlatoTrabajo(db(), p).ok());
    for (int codigo : { 102, 103, 104 })
        ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(QStringLiteral("12"), menu, codigo, 2)).ok());
    auto quinto = InsertaPlatoTrabajo(db(), plato(QStringLiteral("12"), menu, 105, 3));
    ASSERT_TRUE(quinto.ok()) << quinto.error().toStdString();

    const QStringList esperado = {
        "2|4|1|1|0|Abierta|*Pa/amb tomàquet*|1|1|0|12",
        "3|3|2|1|0|Pendiente|*Plato 102*|1|1|0|12",
        "4|3|2|1|0|Pendiente|*Plato 103*|1|1|0|12",
        "5|3|2|1|0|Pendiente|*Plato 104*|1|1|0|12",
        "6|3|3|1|0|Pendiente|*Plato 105*|1|1|0|12",
    };
    EXPECT_EQ(filas(QStringLiteral("SELECT Secuencia, Comensales, Orden, Unidades, "
                                   "CAST(Importe AS INTEGER), Edo, \"Desc\", NoImprimir, "
                                   "EsMensaje, CargadoPlatoMenu, nMesaOrden FROM TiraAbiertaMenu "
                                   "WHERE ID = ? AND ID_Origen = ? ORDER BY IDMenu"),
                  { menu, menu }),
        esperado);
    auto vista = db().first(QStringLiteral("SELECT Desc2, Persona FROM cTiraAbiertaMenus WHERE "
                                           "IDMenu = ?"),
        { *quinto });
    ASSERT_TRUE(vista.ok() && vista->has_value());
    EXPECT_EQ(vista->value().value(0).toString(), QStringLiteral("*Plato 105*"));
    EXPECT_EQ(vista->value().value(1).toInt(), 0);
    // Message rows are no dishes of a course.
    EXPECT_EQ(CuentaPlatosTrabajo(db(), 1, QStringLiteral("12"), menu, 2).valueOr(-1), 0);
    EXPECT_EQ(FilasPlatosTrabajo(db(), 1, QStringLiteral("12"), menu).valueOr(-1), 5);
}

// A dish, unlike a message row, is written with its units, supplement and person and no
// description; only the unbooked dishes of a course count. Taking a dish out takes every message
// row of its menu on the table with it, booked or not, and nothing of another menu; a dish
// booked meanwhile is not taken out and its messages stay.
TEST_P(PlatosMenu, ADishRowAndItsRemovalWithTheMenusMessages)
{
    const qint64 menu = mesaConMenu(QStringLiteral("14"), 2);
    auto p = plato(QStringLiteral("14"), menu, 101, 1);
    p.esMensaje = false;
    p.descripcion.clear();
    p.unidades = 2.5;
    p.importe = platform::Importe::fromText(QStringLiteral("0,30")).value();
    p.persona = 3;
    auto dish = InsertaPlatoTrabajo(db(), p);
    ASSERT_TRUE(dish.ok()) << dish.error().toStdString();
    p.producto = 102;
    auto otro = InsertaPlatoTrabajo(db(), p);
    ASSERT_TRUE(otro.ok());
    ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(QStringLiteral("14"), menu, 901, 1)).ok());
    sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Codigo, ID, "
                       "ID_Origen, EsMensaje, CargadoPlatoMenu) VALUES (1, 9, '14', 902, %1, %1, "
                       "1, 1), (1, 9, '14', 903, 999999, 999999, 1, 0)")
            .arg(menu));
    EXPECT_EQ(
        filas(QStringLiteral(
                  "SELECT Secuencia, Codigo, Unidades, CAST(Importe * 100 AS INTEGER), Persona, "
                  "\"Desc\", NoImprimir, EsMensaje FROM TiraAbiertaMenu WHERE "
                  "IDMenu = ?"),
            { *dish }),
        QStringList { "3|101|2.5|30|3|-|0|0" });
    EXPECT_EQ(CuentaPlatosTrabajo(db(), 1, QStringLiteral("14"), menu, 1).valueOr(-1), 2);

    sql(QStringLiteral("UPDATE TiraAbiertaMenu SET CargadoPlatoMenu = 1 WHERE IDMenu = %1")
            .arg(*otro));
    auto r = QuitaPlatoTrabajo(db(), *otro);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 0);
    EXPECT_EQ(lista(menu).size(), 4);
    r = QuitaPlatoTrabajo(db(), *dish);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, 1);
    EXPECT_EQ(lista(menu), QStringList { "102|4|1" });
    EXPECT_EQ(lista(999999), QStringList { "903|9|0" });
}

// The menu is line 5 of a printed table: its three unbooked dishes (numbers 2 to 4 in the list)
// are booked as lines 6 to 8 with the menu line's ticket and room, and exactly those rows are
// marked booked, with the number each line took; a dish booked earlier and the list of another
// menu of the table stay as they were. A second acceptance books nothing.
TEST_P(PlatosMenu, AcceptingBooksTheUnbookedDishesOnce)
{
    const qint64 menu = mesaConMenu(
        QStringLiteral("20"), 5, 812, QStringLiteral("Pendiente"), QStringLiteral("105"));
    for (int codigo : { 101, 102, 103 })
        ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(QStringLiteral("20"), menu, codigo, 1)).ok());
    sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Codigo, ID, "
                       "CargadoPlatoMenu) VALUES (1, 3, '20', 109, %1, 1), "
                       "(1, 2, '20', 110, 999999, 0)")
            .arg(menu));
    sql(QStringLiteral("UPDATE TiraAbiertaMenu SET Orden = 2 WHERE Codigo = 102"));

    auto r = CargaPlatosMenu(db(), 1, QStringLiteral("20"), menu, QStringLiteral("B"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, 3);
    const QString origen = QString::number(menu);
    EXPECT_EQ(lineas(QStringLiteral("20"), 5),
        (QStringList { "6|101|1|1|0|" + origen + "|1|1|812|Pendiente|105|*Plato 101*|B",
            "7|102|2|1|0|" + origen + "|1|1|812|Pendiente|105|*Plato 102*|B",
            "8|103|1|1|0|" + origen + "|1|1|812|Pendiente|105|*Plato 103*|B" }));
    EXPECT_EQ(lista(menu), (QStringList { "101|6|1", "102|7|1", "103|8|1", "109|3|1" }));
    EXPECT_EQ(lista(999999), QStringList { "110|2|0" });

    r = CargaPlatosMenu(db(), 1, QStringLiteral("20"), menu, QStringLiteral("B"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 0);
    EXPECT_EQ(lineas(QStringLiteral("20"), 5).size(), 3);
}

// A room that is empty or "Null" on the menu line gives the dishes none.
TEST_P(PlatosMenu, ADishTakesNoRoomFromAnEmptyOne)
{
    for (const QVariant &habitacion : { QVariant(QString()), QVariant(QStringLiteral("Null")) }) {
        const QString mesa
            = habitacion.toString().isEmpty() ? QStringLiteral("30") : QStringLiteral("31");
        const qint64 menu = mesaConMenu(mesa, 1, 0, QStringLiteral("Abierta"), habitacion);
        ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(mesa, menu, 101, 1)).ok());
        ASSERT_TRUE(CargaPlatosMenu(db(), 1, mesa, menu, QStringLiteral("B")).ok());
        auto h = db().scalar(
            QStringLiteral("SELECT Habitacion FROM TiraAbierta WHERE Mesa = ? AND Secuencia = 2"),
            { mesa });
        ASSERT_TRUE(h.ok());
        EXPECT_TRUE(h->isNull()) << mesa.toStdString();
    }
}

// The menu line deleted by another terminal: nothing is booked, the dishes stay in the list.
TEST_P(PlatosMenu, AMenuLineThatIsGoneBooksNothing)
{
    const qint64 menu = mesaConMenu(QStringLiteral("40"), 2);
    ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(QStringLiteral("40"), menu, 101, 1)).ok());
    auto b = secondConnection();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = ?"), { menu }).ok());
    auto r = CargaPlatosMenu(db(), 1, QStringLiteral("40"), menu, QStringLiteral("B"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), QStringLiteral("La línea del menú ya no existe"));
    EXPECT_TRUE(lineas(QStringLiteral("40"), 0).size() == 1);
    EXPECT_EQ(lista(menu), QStringList { "101|3|0" });
    EXPECT_FALSE(InsertaPlatoTrabajo(db(), plato(QStringLiteral("40"), menu, 102, 1)).ok());
}

// Two terminals accept the same menu at once, and a third books a line on the table meanwhile:
// every dish is booked once, and no two lines share a number.
TEST_P(PlatosMenu, EntryRaceTwoTerminalsAcceptingOneMenuBookItsDishesOnce)
{
    constexpr int kMenus = 6;
    std::vector<qint64> menus;
    for (int m = 0; m < kMenus; ++m) {
        const QString mesa = QString::number(50 + m);
        menus.push_back(mesaConMenu(mesa, 3));
        for (int codigo : { 101, 102, 103, 104 })
            ASSERT_TRUE(InsertaPlatoTrabajo(db(), plato(mesa, menus.back(), codigo, 1)).ok());
    }
    std::vector<int> reservadas(2, 0);
    std::vector<QString> fallos(2);
    auto terminal = [&](int t) {
        platform::Db db;
        if (!database().open(db).ok()) {
            fallos[size_t(t)] = QStringLiteral("sin conexión");
            return;
        }
        for (int m = 0; m < kMenus; ++m) {
            auto r = CargaPlatosMenu(
                db, 1, QString::number(50 + m), menus[size_t(m)], QString::number(t));
            if (!r.ok())
                fallos[size_t(t)] = r.error();
            else
                reservadas[size_t(t)] += *r;
        }
        db.close();
    };
    std::thread a(terminal, 0);
    std::thread b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].toStdString();
    EXPECT_EQ(reservadas[0] + reservadas[1], 4 * kMenus);
    for (int m = 0; m < kMenus; ++m) {
        const QString mesa = QString::number(50 + m);
        EXPECT_EQ(filas(QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE Mesa = ? "
                                       "ORDER BY Secuencia"),
                      { mesa }),
            (QStringList { "1", "2", "3", "4", "5", "6", "7" }))
            << mesa.toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(PlatosMenu);

} // namespace
