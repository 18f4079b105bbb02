// The statistics views over small sets of closed and current lines, on both engines.
#include "data/lookups/Productos.h"
#include "platform/core/Importe.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <map>

using namespace kuz;
using namespace kuz::platform;

namespace vistas_estadistica_tests {

// One fixed day for all the rows, so no result depends on when the tests run. Closed lines carry
// it as FechaHotel, lines of the day as Fecha. Being the last of a month, its next day, used as
// the closed lines' Fecha, is 1 April.
const QDate kDia(2026, 3, 31);

// A row feeds both the insert in SetUp and, through de(), the expected shares, so the views and
// the program's rule work from the same figures.
struct Producto
{
    int codigo;
    // QVariant rather than numbers, so that a Null kind or percentage can be stored. The rows of
    // kProductos and the bindings in SetUp follow this order.
    QVariant tipo, comida, bebida, otros;
};

// Family 7's products, one per kind of share. Code 799 has no row: a product deleted since.
const Producto kProductos[] = {
    { 701, 0, 100, 0, 0 }, // food
    { 702, 1, 0, 100, 0 }, // drink
    { 703, 2, 70, 30, 0 }, // mixed
    { 704, 2, 33.33, 33.33, 33.34 }, { 705, 3, 0, 0, 100 }, // other
    { 706, 5, 50, 50, 0 }, // a kind with no share
    { 707, QVariant(), 100, 0, 0 }, // no kind
    { 708, 2, QVariant(), 40, QVariant() }, // mixed without its food and other percentages
};

// The total is written out by hand instead of being computed, so MiTotal is checked against a
// figure that owes nothing to the program's arithmetic.
struct Linea
{
    // Must be unique in the table: filas() uses it as the key and the tests look each line up by
    // it.
    int id;
    int codigo;
    QVariant unidades;
    // Text, so that the amount reaches the database in exact decimals and not through a binary
    // fraction.
    const char *importe;
    const char *total; // MiTotal, 4 decimals; nullptr for Null
};

const Linea kLineas[] = {
    { 1, 701, 3, "0.10", "0.3000" },
    { 2, 702, 0.5, "12.50", "6.2500" },
    { 3, 703, 2, "14.55", "29.1000" },
    { 4, 704, 1, "10.00", "10.0000" },
    { 5, 705, -2, "4.45", "-8.9000" }, // a cancelled line
    { 6, 706, 1, "8.00", "8.0000" },
    { 7, 707, 1, "8.00", "8.0000" },
    { 8, 799, 4, "2.20", "8.8000" },
    { 9, 708, 1, "9.00", "9.0000" },
    { 10, 701, QVariant(), "5.00", nullptr },
};

// SetUp stores only the family and its products. Each test adds its own sales lines, by lineas()
// or by its own inserts, and then compares whole views, so a line added in SetUp would upset the
// expected row counts.
class VistasEstadistica : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function. Without this check the
        // inserts below would still be tried in a skipped test.
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (7, 'Varios')"));
        for (const Producto &p : kProductos)
            exec(
                QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                               "Por_Comida, Por_Bebida, Por_Otros) VALUES (7, ?, ?, ?, ?, ?, ?)"),
                { p.codigo, QStringLiteral("Producto %1").arg(p.codigo), p.tipo, p.comida, p.bebida,
                    p.otros });
    }
    // Binds the values, which lets Nulls and decimal text through without quoting. A failed ASSERT
    // returns from this helper only: the failure is recorded, but the calling test goes on.
    void exec(const QString &sql, const QVariantList &valores)
    {
        const auto r = db().exec(sql, valores);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The same lines closed (TiraZ) and of the day (Tira).
    void lineas()
    {
        for (const Linea &l : kLineas) {
            // The order serves both inserts: the fifth value lands in FechaHotel for TiraZ and in
            // Fecha for Tira.
            const QVariantList v
                = { l.id, l.codigo, l.unidades, QString::fromLatin1(l.importe), kDia };
            // Fecha is a day later than FechaHotel, so a view that swapped the two dates would be
            // noticed.
            exec(QStringLiteral("INSERT INTO TiraZ (ID, Departamento, Categoria, Codigo, "
                                "Descripcion, Unidades, Importe, FechaHotel, Fecha) VALUES "
                                "(?, 1, 7, ?, 'linea', ?, ?, ?, ?)"),
                v + QVariantList { kDia.addDays(1) });
            // No description is given here, so any text the day's view shows for the line has to
            // come from elsewhere.
            exec(QStringLiteral("INSERT INTO Tira (ID, Departamento, Categoria, Codigo, Unidades, "
                                "Importe, Fecha) VALUES (?, 1, 7, ?, ?, ?, ?)"),
                v);
        }
    }
    // Indexes the rows by ID, so callers need not care about the order a view returns. The query
    // must select ID: without it every row would fall under key 0. Rows with the same ID collapse
    // into the last one.
    std::map<int, QSqlRecord> filas(const QString &sql, const QVariantList &valores = {})
    {
        std::map<int, QSqlRecord> out;
        const auto r = db().query(sql, valores);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. A failed query
        // gives an empty map, and callers check sizes or counts before at(), which throws on a
        // missing key.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({}))
            out[f.value(QStringLiteral("ID")).toInt()] = f;
        return out;
    }
};

// An amount with 4 decimals and a point, as the cases write it.
QString cuatro(Importe i)
{
    return i.toString(4).replace(u',', u'.');
}

// Turns a database value into text that can be compared: "Null" stays apart from "0.0000", and a
// value that is no amount comes out with its raw content, which matches no expected figure and
// shows in the failure message.
QString texto(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("Null");
    const auto i = Importe::fromVariant(v);
    return i.ok() ? cuatro(*i) : QStringLiteral("no es un importe: ") + v.toString();
}

// The member pointer picks the field, so one lookup serves the kind and the three percentages. A
// code without a row, such as 799, gives a null QVariant, just as a Null column would.
QVariant de(int codigo, QVariant Producto::*campo)
{
    for (const Producto &p : kProductos)
        if (p.codigo == codigo)
            return p.*campo;
    return {};
}

// Both views give each line its amount and the three shares of it by the product's kind, as
// the program's own rule gives them: one definition for every listing.
TEST_P(VistasEstadistica, TheSharesFollowTheProductRule)
{
    lineas();
    // Ties each view column to the part asked of the rule and to the percentage that part uses, so
    // the three shares go through the same checks.
    const struct
    {
        const char *columna;
        data::ParteProducto parte;
        QVariant Producto::*porcentaje;
    } partes[] = { { "MiComida", data::ParteProducto::Comida, &Producto::comida },
        { "MiBebida", data::ParteProducto::Bebida, &Producto::bebida },
        { "MiOtros", data::ParteProducto::Otros, &Producto::otros } };
    for (const char *vista : { "Base_Esta", "Base_Esta_Dia" }) {
        SCOPED_TRACE(vista);
        const auto vistas
            = filas(QStringLiteral("SELECT ID, MiTotal, MiComida, MiBebida, MiOtros FROM %1")
                        .arg(QLatin1String(vista)));
        ASSERT_EQ(vistas.size(), std::size(kLineas));
        for (const Linea &l : kLineas) {
            SCOPED_TRACE(l.id);
            const QSqlRecord &f = vistas.at(l.id);
            EXPECT_EQ(texto(f.value(QStringLiteral("MiTotal"))),
                l.total ? QString::fromLatin1(l.total) : QStringLiteral("Null"));
            for (const auto &p : partes) {
                const QString calculado = texto(f.value(QLatin1String(p.columna)));
                // The expected share is asked of the program's own function, not written here. If
                // the rule changes, this test fails until the views follow it.
                const auto fraccion = data::FraccionDeParte(
                    p.parte, de(l.codigo, &Producto::tipo), de(l.codigo, p.porcentaje));
                // A share must be Null, not zero, when the rule gives no fraction or the line has
                // no total. The continue also keeps the code below from reading a failed result or
                // a null text.
                if (!fraccion.ok() || !l.total) {
                    EXPECT_EQ(calculado, QStringLiteral("Null")) << p.columna;
                    continue;
                }
                const Importe total = *Importe::fromText(QString::fromLatin1(l.total));
                EXPECT_EQ(calculado, cuatro(total.multiplica(*fraccion))) << p.columna;
            }
        }
    }
    // The rule's failure shows: line 9's mixed product has no food percentage.
    EXPECT_FALSE(data::FraccionDeParte(data::ParteProducto::Comida, 2, QVariant()).ok());
}

// What the best sellers, the filters and the listings read of a line, with its product and
// family, and the day's lines dated by their calendar date.
TEST_P(VistasEstadistica, EachLineCarriesWhatTheListingsRead)
{
    lineas();
    const QString columnas = QStringLiteral(
        "SELECT ID, categoria, codigo, Departamento, Descripcion, Unidades, FechaHotel, Fecha, "
        "Tipo, DescripcionProducto, Familia, Z FROM %1 WHERE ID IN (3, 8)");
    const auto cerradas = filas(columnas.arg(QStringLiteral("Base_Esta")));
    const auto delDia = filas(columnas.arg(QStringLiteral("Base_Esta_Dia")));
    ASSERT_EQ(cerradas.size(), 2u);
    ASSERT_EQ(delDia.size(), 2u);
    for (const auto *vista : { &cerradas, &delDia }) {
        const QSqlRecord &mixta = vista->at(3);
        EXPECT_EQ(mixta.value(QStringLiteral("categoria")).toInt(), 7);
        EXPECT_EQ(mixta.value(QStringLiteral("codigo")).toInt(), 703);
        EXPECT_EQ(mixta.value(QStringLiteral("Departamento")).toInt(), 1);
        EXPECT_EQ(mixta.value(QStringLiteral("Unidades")).toDouble(), 2.0);
        EXPECT_EQ(mixta.value(QStringLiteral("Tipo")).toInt(), 2);
        EXPECT_EQ(mixta.value(QStringLiteral("DescripcionProducto")).toString(),
            QStringLiteral("Producto 703"));
        EXPECT_EQ(mixta.value(QStringLiteral("Familia")).toString(), QStringLiteral("Varios"));
        // The rows of Tira were stored with kDia in Fecha alone, so the day's view has to offer
        // that date under the name FechaHotel as well.
        EXPECT_EQ(Db::toDate(mixta.value(QStringLiteral("FechaHotel"))), kDia);
        // A line whose product is gone stays, with no kind.
        const QSqlRecord &huerfana = vista->at(8);
        EXPECT_TRUE(huerfana.value(QStringLiteral("Tipo")).isNull());
        EXPECT_TRUE(huerfana.value(QStringLiteral("DescripcionProducto")).isNull());
        // The family is still found because the line holds its own Categoria, 7; reaching it
        // through the product would lose it here.
        EXPECT_EQ(huerfana.value(QStringLiteral("Familia")).toString(), QStringLiteral("Varios"));
    }
    // The closed line keeps its own text and both dates; the day's line has the product's.
    EXPECT_EQ(
        cerradas.at(3).value(QStringLiteral("Descripcion")).toString(), QStringLiteral("linea"));
    EXPECT_EQ(Db::toDate(cerradas.at(3).value(QStringLiteral("Fecha"))), kDia.addDays(1));
    EXPECT_EQ(delDia.at(3).value(QStringLiteral("Descripcion")).toString(),
        QStringLiteral("Producto 703"));
    EXPECT_TRUE(delDia.at(3).value(QStringLiteral("Z")).isNull());
}

// The discount views: the lines of the documents with a percentage, a club or a staff
// discount (missing numbers read 0), and one row per such document and segment named by it.
TEST_P(VistasEstadistica, TheDiscountViewsHoldTheDiscountedDocuments)
{
    sql(QStringLiteral("INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO) VALUES (1, 'Ocio'), "
                       "(2, 'Empresa')"));
    // Cases 1 to 3 are lines of one ticket, 10, spread over two segments. Case 5 has a delivery
    // note number and ticket 0. Segment 9 has no row in Tipos_Segmento.
    const struct
    {
        int id;
        QVariant tiquet, albaran, dto, club, personal, segmento;
        // Whether Base_Dtos must hold the line. All zeros (case 7) and all Nulls (case 8) both
        // count as no discount.
        bool descontada;
    } casos[] = {
        { 1, 10, 0, 10.0, 0, 0, 1, true }, // percentage
        { 2, 10, 0, 10.0, 0, 0, 1, true }, // its second line, the same segment
        { 3, 10, 0, 10.0, 0, 0, 2, true }, // its third line, another segment
        { 4, 11, 0, 0.0, "3.50", 0, 1, true }, // club
        { 5, 0, 4, 0.0, 0, 2, 9, true }, // staff, on a delivery note, unknown segment
        { 6, 12, QVariant(), QVariant(), QVariant(), 3, QVariant(), true }, // staff, Nulls
        { 7, 13, 0, 0.0, 0, 0, 1, false },
        { 8, 14, QVariant(), QVariant(), QVariant(), QVariant(), 1, false },
    };
    for (const auto &c : casos)
        exec(QStringLiteral("INSERT INTO TiraZ (ID, Departamento, Categoria, Codigo, Unidades, "
                            "Importe, FechaHotel, N_Tiquet, Albaran, Dto, DtoClub, DtoPersonal, "
                            "ID_SegmentoVenta, Imp0Iva) VALUES (?, 1, 7, 701, 1, 5.50, ?, ?, ?, "
                            "?, ?, ?, ?, 16.50)"),
            { c.id, kDia, c.tiquet, c.albaran, c.dto, c.club, c.personal, c.segmento });

    // This local map hides the fixture's lineas(), which is not called in this test because the
    // rows above are its own.
    const auto lineas = filas(
        QStringLiteral("SELECT ID, N_Tiquet, Albaran, Dto, DtoClub, DtoPersonal FROM Base_Dtos"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        // Checks both directions, discounted lines present and the others absent, and stops the
        // test before at(6) could throw.
        ASSERT_EQ(lineas.count(c.id), c.descontada ? 1u : 0u);
    }
    const QSqlRecord &nulos = lineas.at(6);
    EXPECT_EQ(nulos.value(QStringLiteral("Albaran")).toInt(), 0);
    // Needed besides the line above, since toInt() turns a Null into 0 as well.
    EXPECT_FALSE(nulos.value(QStringLiteral("Albaran")).isNull());
    EXPECT_EQ(nulos.value(QStringLiteral("Dto")).toDouble(), 0.0);
    EXPECT_EQ(texto(nulos.value(QStringLiteral("DtoClub"))), QStringLiteral("0.0000"));
    EXPECT_EQ(nulos.value(QStringLiteral("DtoPersonal")).toInt(), 3);

    // The order is fixed in full so that the rows can be compared as a list; the delivery note
    // comes first because its ticket is 0.
    const auto documentos = db().query(
        QStringLiteral("SELECT N_Tiquet, Albaran, Descripcion, Lineas, MiTotal, Imp0Iva FROM "
                       "Base_Dtos_Seg WHERE FechaHotel = ? ORDER BY N_Tiquet, Albaran, "
                       "Descripcion"),
        { kDia });
    ASSERT_TRUE(documentos.ok()) << documentos.error().toStdString();
    QStringList vistos;
    for (const QSqlRecord &f : *documentos)
        vistos << QStringLiteral("%1/%2 '%3' %4 %5 %6")
                      .arg(f.value(0).toInt())
                      .arg(f.value(1).toInt())
                      .arg(f.value(2).toString())
                      .arg(f.value(3).toInt())
                      .arg(texto(f.value(4)), texto(f.value(5)));
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("0/4 '' 1 5.5000 16.5000"),
            QStringLiteral("10/0 'Empresa' 1 5.5000 16.5000"),
            QStringLiteral("10/0 'Ocio' 2 11.0000 16.5000"),
            QStringLiteral("11/0 'Ocio' 1 5.5000 16.5000"),
            QStringLiteral("12/0 '' 1 5.5000 16.5000") }));
}

// What the sales listings read besides: the family's order, the product's cost, the combined
// article (its amount 0 when the line has none), the payment slots and the charge, and the
// unit price in the column of its tariff, on the closed and the day's lines alike.
TEST_P(VistasEstadistica, TheSalesColumnsFollowTheLineAndItsTariff)
{
    sql(QStringLiteral("UPDATE Categorias SET Orden = 4 WHERE IdCategoria = 7;"
                       "UPDATE Productos SET PrecioCoste = 1.25 WHERE IdProducto = 701"));
    // The price goes to exactly one column and the other two read 0, not Null. M and T have their
    // own columns; anything else, Null included, falls to MiPrecio. The lower-case "m" is there
    // because an engine that ignores case in comparisons would take it for M.
    const struct
    {
        int id;
        QVariant tarifa;
        const char *precio, *precio1, *precio2;
    } casos[] = {
        { 1, QStringLiteral("M"), "0.0000", "2.2000", "0.0000" },
        { 2, QStringLiteral("T"), "0.0000", "0.0000", "2.2000" },
        { 3, QStringLiteral("N"), "2.2000", "0.0000", "0.0000" },
        { 4, QStringLiteral("0"), "2.2000", "0.0000", "0.0000" },
        { 5, QVariant(), "2.2000", "0.0000", "0.0000" },
        { 6, QStringLiteral("m"), "2.2000", "0.0000", "0.0000" },
    };
    // The parenthesis is left open on purpose: TiraZ adds FechaHotel before closing it, Tira
    // closes it at once.
    const QString columnas = QStringLiteral(
        "(ID, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, Tarifa, CatCombinado, "
        "CodCombinado, DescCombinado, ImporteCombinado, Moneda, Fp0, Imp0, Fp4, Imp4, Tips, "
        "TipoCargo, AllInc, Hab0, Nom0, Fk_IdCliente, TicketInvitacion");
    for (const auto &c : casos) {
        // Only the first case has a combined article; the others store Null in its four columns.
        const bool combinado = c.id == 1;
        const QVariantList v = { c.id, c.tarifa, combinado ? QVariant(5) : QVariant(),
            combinado ? QVariant(505) : QVariant(),
            combinado ? QVariant(QStringLiteral("Tónica")) : QVariant(),
            combinado ? QVariant(QStringLiteral("1.10")) : QVariant(), kDia };
        // The bindings are listed one by one because Fecha stands between ID and Tarifa in the
        // columns, while v keeps its date last.
        exec(QStringLiteral("INSERT INTO TiraZ ") + columnas
                + QStringLiteral(
                    ", FechaHotel) VALUES (?, 1, 7, 701, 2, 2.20, ?, ?, ?, ?, ?, "
                    "?, 'PTA', 3, 4.40, 2, 0.10, 0.50, 'I', 1, '101', 'Ana', 9, 1, ?)"),
            { v.at(0), kDia, v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6) });
        exec(QStringLiteral("INSERT INTO Tira ") + columnas
                + QStringLiteral(") VALUES (?, 1, 7, 701, 2, 2.20, ?, ?, ?, ?, ?, ?, 'PTA', 3, "
                                 "4.40, 2, 0.10, 0.50, 'I', 1, '101', 'Ana', 9, 1)"),
            { v.at(0), kDia, v.at(1), v.at(2), v.at(3), v.at(4), v.at(5) });
    }
    for (const char *vista : { "Base_Esta", "Base_Esta_Dia" }) {
        SCOPED_TRACE(vista);
        const auto f = filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(vista)));
        ASSERT_EQ(f.size(), std::size(casos));
        for (const auto &c : casos) {
            SCOPED_TRACE(c.id);
            const QSqlRecord &r = f.at(c.id);
            // The line has 2 units at 2.20, so a view that put the line's amount here would show
            // 4.4000.
            EXPECT_EQ(texto(r.value(QStringLiteral("MiPrecio"))), QLatin1String(c.precio));
            EXPECT_EQ(texto(r.value(QStringLiteral("MiPrecio1"))), QLatin1String(c.precio1));
            EXPECT_EQ(texto(r.value(QStringLiteral("MiPrecio2"))), QLatin1String(c.precio2));
            EXPECT_EQ(r.value(QStringLiteral("Orden")).toInt(), 4);
            EXPECT_EQ(texto(r.value(QStringLiteral("PrecioCoste"))), QStringLiteral("1.2500"));
            EXPECT_EQ(texto(r.value(QStringLiteral("ImporteCombinado"))),
                QLatin1String(c.id == 1 ? "1.1000" : "0.0000"));
            EXPECT_EQ(r.value(QStringLiteral("TipoCargo")).toString(), QStringLiteral("I"));
            EXPECT_EQ(r.value(QStringLiteral("Moneda")).toString(), QStringLiteral("PTA"));
            EXPECT_EQ(r.value(QStringLiteral("Fp0")).toInt(), 3);
            EXPECT_EQ(texto(r.value(QStringLiteral("Imp0"))), QStringLiteral("4.4000"));
            EXPECT_EQ(r.value(QStringLiteral("Fp4")).toInt(), 2);
            EXPECT_EQ(texto(r.value(QStringLiteral("Imp4"))), QStringLiteral("0.1000"));
            EXPECT_EQ(texto(r.value(QStringLiteral("Tips"))), QStringLiteral("0.5000"));
            EXPECT_EQ(r.value(QStringLiteral("AllInc")).toInt(), 1);
            EXPECT_EQ(r.value(QStringLiteral("Hab0")).toString(), QStringLiteral("101"));
            EXPECT_EQ(r.value(QStringLiteral("Nom0")).toString(), QStringLiteral("Ana"));
            EXPECT_EQ(r.value(QStringLiteral("Fk_IdCliente")).toInt(), 9);
            EXPECT_EQ(r.value(QStringLiteral("TicketInvitacion")).toInt(), 1);
        }
        const QSqlRecord &tonica = f.at(1);
        EXPECT_EQ(tonica.value(QStringLiteral("CatCombinado")).toInt(), 5);
        EXPECT_EQ(tonica.value(QStringLiteral("CodCombinado")).toInt(), 505);
        EXPECT_EQ(
            tonica.value(QStringLiteral("DescCombinado")).toString(), QStringLiteral("Tónica"));
        // Only the combined amount is turned into 0; the combined article's family stays Null,
        // which still tells a line without one.
        EXPECT_TRUE(f.at(2).value(QStringLiteral("CatCombinado")).isNull());
    }
}

// TEST_P only defines the tests; without this line they would not run against any engine.
KUZ_INSTANTIATE_DB_TEST(VistasEstadistica);

} // namespace vistas_estadistica_tests
