// A product's stock card: the first booking ever is its opening stock, a new day starts from
// the latest closing stock, a second booking adds to the day's entries, "Actualizar" recomputes
// the day's units sold; two terminals booking at once both count.
#include "data/catalogo/InventarioProducto.h"
#include "support/DbFixture.h"
#include "support/Importes.h"

#include <QSqlRecord>

#include <thread>

namespace inventario_producto_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Db;
using platform::Importe;
using platform::Transaction;
using test::eur;

const QDate kHoy(2026, 2, 28);
const QDateTime kAhora(kHoy, QTime(23, 59, 30));

class InventarioProductoTest : public test::DbTest
{
public:
    const ProductoInventario ginebra { 8, 801, QStringLiteral("Ginebra") };
    const ProductoInventario tonica { 8, 802, QStringLiteral("Tónica") };

    // A stock row of `p` on `fecha`.
    void fila(const ProductoInventario &p, const QDate &fecha, double inicial, double entrada,
        double salida, double final)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, "
                                             "Fecha, DESCPLATO, EXISTENCIA_INICIAL, ENTRADA, "
                                             "SALIDA, EXISTENCIA_FINAL, HORA) VALUES (?, ?, ?, ?, "
                                             "?, ?, ?, ?, ?)"),
                            { p.categoria, p.producto, fecha, p.descripcion, inicial, entrada,
                                salida, final, QTime(9, 0) })
                        .ok());
    }
    void vendido(const char *tabla, const ProductoInventario &p, double unidades,
        const QDate &fechaHotel = kHoy)
    {
        // A Tira line has no hotel date: its own date stands for how old it is.
        const bool z = QLatin1String(tabla) == QLatin1String("TiraZ");
        auto r = db().exec(QStringLiteral("INSERT INTO %1 (Departamento, Mesa, Categoria, "
                                          "Codigo, Unidades, Importe, %2) VALUES (1, '1', ?, ?, "
                                          "?, 1, ?)")
                               .arg(QLatin1String(tabla),
                                   z ? QStringLiteral("FechaHotel") : QStringLiteral("Fecha")),
            { p.categoria, p.producto, unidades, fechaHotel });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The product's rows as "date|initial|entry|sold|final|value|time".
    QStringList filasDe(const ProductoInventario &p)
    {
        auto r = LineasInventario(db(), p);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringList { f.value(QStringLiteral("Fecha")).toDate().toString(Qt::ISODate),
                QString::number(f.value(QStringLiteral("EXISTENCIA_INICIAL")).toDouble()),
                QString::number(f.value(QStringLiteral("ENTRADA")).toDouble()),
                QString::number(f.value(QStringLiteral("SALIDA")).toDouble()),
                QString::number(f.value(QStringLiteral("EXISTENCIA_FINAL")).toDouble()),
                Importe::fromVariant(f.value(QStringLiteral("PRECIO_COSTE")), Importe())
                    .valueOr(Importe::max())
                    .toString(4),
                f.value(QStringLiteral("HORA")).toTime().toString() }
                       .join(u'|');
        return out;
    }
};

// Each booking as its case leaves the product's rows: tonic water's rows and sales beside them
// never count.
TEST_P(InventarioProductoTest, EachBookingLeavesTheStockCardAsItsCaseSays)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(InventarioProductoTest &)> prepara;
        double cantidad;
        QStringList filas;
    };
    const QDate ayer = kHoy.addDays(-1);
    const Caso casos[] = {
        { "the first booking ever is the opening stock", [](InventarioProductoTest &) {}, 5,
            { "2026-02-28|5|0|0|5|0,0000|23:59:30" } },
        // 7 carried over, 3 in, 2 sold today (1 in Tira of any day, 1 in today's TiraZ): 8 at
        // 0,3333 each, rounded: 2,67.
        { "a new day starts from the latest closing stock",
            [ayer](InventarioProductoTest &t) {
                t.fila(t.ginebra, ayer.addDays(-3), 0, 0, 0, 99);
                t.fila(t.ginebra, ayer, 4, 4, 1, 7);
                t.fila(t.tonica, kHoy.addDays(-10), 0, 0, 0, 50);
                t.vendido("Tira", t.ginebra, 1, kHoy.addDays(-40));
                t.vendido("TiraZ", t.ginebra, 1);
                t.vendido("TiraZ", t.ginebra, 6, ayer);
                t.vendido("Tira", t.tonica, 9);
            },
            3,
            { "2026-02-24|0|0|0|99|0,0000|09:00:00", "2026-02-27|4|4|1|7|0,0000|09:00:00",
                "2026-02-28|7|3|2|8|2,6700|23:59:30" } },
        // 1 more on 2 + 4 - 1: the sold units as stored, the value unrounded (6 x 0,3333), the
        // time as it was.
        { "a second booking adds to the day's entries",
            [](InventarioProductoTest &t) {
                t.fila(t.ginebra, kHoy, 2, 4, 1, 5);
                t.vendido("Tira", t.ginebra, 8);
            },
            1, { "2026-02-28|2|5|1|6|1,9998|09:00:00" } },
        { "a negative quantity lowers the stock",
            [](InventarioProductoTest &t) { t.fila(t.ginebra, kHoy, 2, 0.5, 0, 2.5); }, -1.5,
            { "2026-02-28|2|-1|0|1|0,3333|09:00:00" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Inventario; DELETE FROM Tira; DELETE FROM TiraZ"));
        c.prepara(*this);
        if (HasFatalFailure())
            return;
        const auto st = EntradaInventario(db(), ginebra, c.cantidad, eur("0,3333"), kAhora);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(filasDe(ginebra), c.filas);
    }
}

// Units sold today: every Tira line of the product whatever its date, and today's TiraZ lines
// alone; a product sold only in TiraZ on earlier days has sold none.
TEST_P(InventarioProductoTest, UnitsSoldTodayCountTiraAndTodaysHistory)
{
    vendido("TiraZ", tonica, 4, kHoy.addDays(-1));
    vendido("Tira", ginebra, 0.25, kHoy.addDays(-400));
    vendido("Tira", ginebra, -1);
    vendido("TiraZ", ginebra, 2);
    vendido("TiraZ", ginebra, 5, kHoy.addDays(1));
    EXPECT_EQ(
        DevuelveUnidadesVendidas(db(), ginebra.producto, ginebra.categoria, kHoy).value(), 1.25);
    EXPECT_EQ(DevuelveUnidadesVendidas(db(), tonica.producto, tonica.categoria, kHoy).value(), 0);
}

// "Actualizar": today's row takes today's units sold and its value at the product's cost,
// rounded; without a row for today nothing is written; "Borrar" removes the row named.
TEST_P(InventarioProductoTest, TheDaysSalesAreRecomputedAndARowDeleted)
{
    fila(ginebra, kHoy.addDays(-1), 0, 0, 0, 4);
    ASSERT_TRUE(ActualizaSalidasInventario(db(), ginebra, eur("1,10"), kHoy).ok());
    EXPECT_EQ(filasDe(ginebra), QStringList { "2026-02-27|0|0|0|4|0,0000|09:00:00" });

    fila(ginebra, kHoy, 4, 2, 0, 6);
    vendido("Tira", ginebra, 3);
    ASSERT_TRUE(ActualizaSalidasInventario(db(), ginebra, eur("1,105"), kHoy).ok());
    ASSERT_TRUE(ActualizaSalidasInventario(db(), tonica, std::nullopt, kHoy).ok());
    EXPECT_EQ(filasDe(ginebra),
        QStringList(
            { "2026-02-27|0|0|0|4|0,0000|09:00:00", "2026-02-28|4|2|3|3|3,3200|09:00:00" }));

    auto lineas = LineasInventario(db(), ginebra);
    ASSERT_TRUE(lineas.ok());
    ASSERT_TRUE(BorraLineaInventario(db(), lineas->front().value(QStringLiteral("ID"))).ok());
    EXPECT_EQ(filasDe(ginebra), QStringList { "2026-02-28|4|2|3|3|3,3200|09:00:00" });
    EXPECT_TRUE(TieneInventario(db(), ginebra).value());
    EXPECT_FALSE(TieneInventario(db(), tonica).value());
}

// Two terminals book at the same moment, 5 and 3: on today's row and on a product's very first
// booking alike, one row holds both.
TEST_P(InventarioProductoTest, TwoTerminalsBookingAtOnceBothCount)
{
    for (const bool hayFila : { true, false }) {
        SCOPED_TRACE(hayFila ? "today's row" : "the first booking");
        sql(QStringLiteral("DELETE FROM Inventario"));
        if (hayFila)
            fila(ginebra, kHoy, 10, 1, 0, 11);
        auto otra = secondConnection();
        ASSERT_TRUE(otra);
        {
            Transaction t(*otra);
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            ASSERT_TRUE(EntradaInventario(*otra, ginebra, 5, Importe(), kAhora).ok());
            platform::Status suya;
            std::thread terminal = otroTerminal([&](Db &segunda) {
                suya = EntradaInventario(segunda, ginebra, 3, Importe(), kAhora);
            });
            ASSERT_TRUE(t.commit().ok());
            terminal.join();
            ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
        }
        EXPECT_EQ(filasDe(ginebra),
            QStringList { hayFila ? QStringLiteral("2026-02-28|10|9|0|19|0,0000|09:00:00")
                                  : QStringLiteral("2026-02-28|5|3|0|8|0,0000|23:59:30") });
    }
}

KUZ_INSTANTIATE_DB_TEST(InventarioProductoTest);

} // namespace inventario_producto_tests
