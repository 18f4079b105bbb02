/*
 * Runs the lookup readers against seeded rows and checks what they give for a value, for no row
 * and for a Null. The readers are called without a connection and the subscriber balance depends
 * on Clock, so SetUp has to fill the tables and fix the date before the calls. Most of the readers
 * go through one table of cases. Separate tests cover the two loaders of breakfast concepts, which
 * fill arrays passed by the caller, the clash of two terminals over one article code, and the
 * balance after midnight.
 */
#include "LookupFixture.h"
#include "data/lookups/Catalogo.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

using namespace kuz;
using namespace kuz::data;
using platform::Clock;
using test::asVariant;
using test::importe;

namespace {

class CatalogueLookups : public test::LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // Several tables hold a complete row and one with Null, since a reader may treat Null
        // differently from no row. Plan table 5 exists in SALON and in TERRAZA, so the plan has to
        // be part of the search. The lines of tables 12 and 14 are inserted with Secuencia 2
        // before 1, so taking the first inserted one would give the wrong answer. Of the three
        // lines with origin 500 only two are menu dishes, which makes the next dish number 3.
        sql(QStringLiteral(
            "INSERT INTO Clientes (Idcliente, NIF, Nombre) VALUES (1, 'B12345678', 'Bar Pepe'), "
            "(2, NULL, NULL);\n"
            "INSERT INTO TarjetasFidelizacion (IdTarjeta, FkCliente) VALUES (5001, 1);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Bebidas'), (2, NULL);\n"
            "INSERT INTO Descuentos (IdCodigoDto, Descripcion) VALUES (1, 'Happy hour'), (2, "
            "NULL);\n"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, DptoOrigen) VALUES "
            "(1, 'SALON', 5, '5A', 0), (1, 'SALON', 6, NULL, NULL), (1, 'TERRAZA', 5, 'T5', 2), "
            "(1, 'SALON', 7, '', 3);\n"
            // Table 12's first line (Secuencia 1) went to the kitchen, table 14's did not.
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, lImpreso) VALUES "
            "(1, '12', 2, 0), (1, '12', 1, 1), (1, '14', 2, 1), (1, '14', 1, 0);\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, EsPlatoMenu) VALUES (1, 1, 1), (1, 2, "
            "1), (1, 3, 0);\n"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, ID_Origen, Categoria, Codigo, "
            "lImpreso) VALUES "
            "(1, '20', 2, 500, 1, 1, 0), (1, '20', 3, 500, 1, 2, 0), (1, '20', 4, 500, 1, 3, 0);\n"
            "INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, PRECIO_COSTE) VALUES (3, 1, 2.5), "
            "(3, 2, 1.23456), (3, 7, NULL);\n"));
        // An ASSERT inside a lambda leaves only the lambda, so after a failed insert SetUp goes on
        // with the next. The failure is fatal all the same, and the test body is then not run.
        auto insert = [this](const QString &sqlText, const QVariantList &params) {
            auto r = db().exec(sqlText, params);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        };
        const QString cargo
            = QStringLiteral("INSERT INTO DetalleCargosAbonados (FK_IDABONADO, IMPORTE_OPERACION, "
                             "FECHA_CADUCIDAD, UTILIZADA) VALUES (?, ?, ?, ?)");
        insert(cargo, { 7, 10, QDate(2026, 3, 9), 0 }); // expired yesterday
        insert(cargo, { 7, 15, QDate(2026, 3, 10), 0 }); // expires today: still usable
        insert(cargo, { 7, 20, QDate(2026, 4, 10), 1 }); // used
        insert(cargo, { 7, 5, QVariant(), 0 }); // no expiry: never counts
        // Another subscriber's charge, which must not enter the balance of 7.
        insert(cargo, { 8, 30, QDate(2026, 4, 10), 0 });
        // 0.1 and 0.2 do not add up to exactly 0.3 as doubles; the balance is expected to be
        // exactly 0.3.
        insert(cargo, { 10, 0.1, QDate(2026, 4, 10), 0 });
        insert(cargo, { 10, 0.2, QDate(2026, 4, 10), 0 });
        const QString tiraZ
            = QStringLiteral("INSERT INTO TiraZ (Categoria, Codigo, FechaHotel) VALUES (?, ?, ?)");
        // A sale on the last day of the month, for the limits of the date ranges below.
        insert(tiraZ, { 1, 10, QDate(2026, 3, 31) });
        const QString stock = QStringLiteral(
            "INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, EXISTENCIA_FINAL) "
            "VALUES (?, ?, ?, ?)");
        // Here the later date has the smaller stock, 5 against 8, and for article 11 the larger, 4
        // against 3. Together they rule out a reader that takes the highest or the lowest figure
        // instead of the latest.
        insert(stock, { 1, 10, QDate(2026, 3, 2), 5 });
        insert(stock, { 1, 10, QDate(2026, 3, 1), 8 });
        // One row per article and date: the later date wins whatever the row order.
        insert(stock, { 1, 11, QDate(2026, 3, 2), 4 });
        insert(stock, { 1, 11, QDate(2026, 3, 1), 3 });
        // A row whose stock is Null has to fail, while an article without rows gives 0.
        insert(stock, { 1, 12, QDate(2026, 3, 1), QVariant() });
        // Late on 10 March, so a charge that expires that day must still count: the comparison is
        // by date and not by time.
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(23, 30)));
    }
};

// A missing row usually gives a default and a Null in the row is usually a failure. NumMesaPlano
// and DptoOrigenMesaPlano are the exceptions: for them Null gives the same empty text or 0 as no
// row.
TEST_P(CatalogueLookups, ReadersGiveRowDefaultOrFailure)
{
    // An invalid variant is the expected result of a reader that fails. It is not the same as an
    // empty QString, which makes a valid variant and is the default of the text readers.
    const QVariant fails;
    // SaldoAbonado(7) leaves out the expired 10, the used 20 and the 5 without expiry, so 15
    // remains. PrecioCosteArticuloAlmacen takes the article first and the family second, and
    // rounds 1.23456 to four decimals, 1.2346. SiguienteIdArticuloAlmacen(3) adds one to the
    // highest code, 7, and does not fill the gap after 2; a family without articles has no highest
    // code and fails.
    test::checkReaderCases({
        { "NIFCliente", [] { return asVariant(NIFCliente(1)); }, QStringLiteral("B12345678") },
        { "NIFCliente missing", [] { return asVariant(NIFCliente(9)); }, QString() },
        { "NIFCliente Null", [] { return asVariant(NIFCliente(2)); }, fails },
        { "NombreCliente", [] { return asVariant(NombreCliente(1)); }, QStringLiteral("Bar Pepe") },
        { "NombreCliente Null", [] { return asVariant(NombreCliente(2)); }, fails },
        { "Tarjeta", [] { return asVariant(DevuelveTarjetaFidelizacion(1)); }, 5001 },
        { "Tarjeta missing", [] { return asVariant(DevuelveTarjetaFidelizacion(2)); }, 0 },
        { "SaldoAbonado", [] { return asVariant(SaldoAbonado(7)); }, importe("15") },
        { "SaldoAbonado other", [] { return asVariant(SaldoAbonado(8)); }, importe("30") },
        { "SaldoAbonado none", [] { return asVariant(SaldoAbonado(9)); }, importe("0") },
        { "SaldoAbonado exact sum", [] { return asVariant(SaldoAbonado(10)); }, importe("0,3") },
        { "DescripcionCategoria", [] { return asVariant(DescripcionCategoria(1)); },
            QStringLiteral("Bebidas") },
        { "DescripcionCategoria missing", [] { return asVariant(DescripcionCategoria(5)); },
            QString() },
        { "DescripcionCategoria Null", [] { return asVariant(DescripcionCategoria(2)); }, fails },
        { "DescripcionDescuento", [] { return asVariant(DescripcionDescuento(1)); },
            QStringLiteral("Happy hour") },
        { "DescripcionDescuento missing", [] { return asVariant(DescripcionDescuento(9)); },
            QStringLiteral("Sin Descripcion") },
        { "DescripcionDescuento Null", [] { return asVariant(DescripcionDescuento(2)); }, fails },
        { "NumMesaPlano", [] { return asVariant(NumMesaPlano(1, 5, QStringLiteral("SALON"))); },
            QStringLiteral("5A") },
        { "NumMesaPlano other plan",
            [] { return asVariant(NumMesaPlano(1, 5, QStringLiteral("TERRAZA"))); },
            QStringLiteral("T5") },
        { "NumMesaPlano Null",
            [] { return asVariant(NumMesaPlano(1, 6, QStringLiteral("SALON"))); }, QString() },
        { "NumMesaPlano missing",
            [] { return asVariant(NumMesaPlano(2, 5, QStringLiteral("SALON"))); }, QString() },
        { "DptoOrigen",
            [] { return asVariant(DptoOrigenMesaPlano(1, 5, QStringLiteral("TERRAZA"))); }, 2 },
        { "DptoOrigen Null",
            [] { return asVariant(DptoOrigenMesaPlano(1, 6, QStringLiteral("SALON"))); }, 0 },
        { "DptoOrigen missing",
            [] { return asVariant(DptoOrigenMesaPlano(1, 9, QStringLiteral("SALON"))); }, 0 },
        { "MesaImpresa first line sent",
            [] { return asVariant(MesaImpresa(1, QStringLiteral("12"))); }, true },
        { "MesaImpresa first line not sent",
            [] { return asVariant(MesaImpresa(1, QStringLiteral("14"))); }, false },
        { "MesaImpresa no lines", [] { return asVariant(MesaImpresa(2, QStringLiteral("12"))); },
            false },
        { "ExisteMesaAbierta trims",
            [] { return asVariant(ExisteMesaAbierta(1, QStringLiteral(" 12 "))); }, true },
        { "ExisteMesaAbierta other department",
            [] { return asVariant(ExisteMesaAbierta(2, QStringLiteral("12"))); }, false },
        { "ExisteMesaAbierta none",
            [] { return asVariant(ExisteMesaAbierta(1, QStringLiteral("99"))); }, false },
        { "SiguientePlatoMenu", [] { return asVariant(SiguientePlatoMenu(500)); }, 3 },
        { "SiguientePlatoMenu none", [] { return asVariant(SiguientePlatoMenu(600)); }, 1 },
        { "ProductoEnTiraZ", [] { return asVariant(ProductoEnTiraZ(1, 10)); }, true },
        { "ProductoEnTiraZ never sold", [] { return asVariant(ProductoEnTiraZ(1, 11)); }, false },
        { "TiraZFechas last day included",
            [] {
                // The only sale is on 31 March, the upper limit of the range, so the limit itself
                // has to be included.
                return asVariant(
                    ProductoEnTiraZFechas(1, 10, QDate(2026, 3, 1), QDate(2026, 3, 31)));
            },
            true },
        { "TiraZFechas one day",
            [] {
                // With both limits on the day of the sale, each of them has to be inclusive.
                return asVariant(
                    ProductoEnTiraZFechas(1, 10, QDate(2026, 3, 31), QDate(2026, 3, 31)));
            },
            true },
        { "TiraZFechas before",
            [] {
                // Ending one day earlier leaves the sale out, so the upper limit is really
                // applied.
                return asVariant(
                    ProductoEnTiraZFechas(1, 10, QDate(2026, 3, 1), QDate(2026, 3, 30)));
            },
            false },
        { "ExistenciaProducto latest date", [] { return asVariant(ExistenciaProducto(1, 10)); },
            5.0 },
        { "ExistenciaProducto later date first",
            [] { return asVariant(ExistenciaProducto(1, 11)); }, 4.0 },
        { "ExistenciaProducto missing", [] { return asVariant(ExistenciaProducto(1, 13)); }, 0.0 },
        { "ExistenciaProducto Null", [] { return asVariant(ExistenciaProducto(1, 12)); }, fails },
        { "PrecioCoste", [] { return asVariant(PrecioCosteArticuloAlmacen(1, 3)); },
            importe("2,5") },
        { "PrecioCoste five decimals", [] { return asVariant(PrecioCosteArticuloAlmacen(2, 3)); },
            importe("1,2346") },
        { "PrecioCoste missing", [] { return asVariant(PrecioCosteArticuloAlmacen(3, 1)); },
            importe("0") },
        { "PrecioCoste Null", [] { return asVariant(PrecioCosteArticuloAlmacen(7, 3)); }, fails },
        { "SiguienteIdArticulo", [] { return asVariant(SiguienteIdArticuloAlmacen(3)); }, 8 },
        { "SiguienteIdArticulo empty family",
            [] { return asVariant(SiguienteIdArticuloAlmacen(4)); }, fails },
    });
}

// Asking for the next code does not reserve it: both terminals can be given 8 before either has
// inserted. The table's key decides, and the later insert must fail as a constraint error that the
// caller can recognise.
TEST_P(CatalogueLookups, TwoTerminalsTakingTheSameNextArticleCodeGetARefusal)
{
    // A second connection to the same database plays the other terminal.
    auto other = secondConnection();
    auto id = SiguienteIdArticuloAlmacen(3);
    ASSERT_TRUE(id.ok());
    const QString insert
        = QStringLiteral("INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto) VALUES (?, ?)");
    ASSERT_TRUE(other->exec(insert, { 3, id.value() }).ok());
    EXPECT_FALSE(db().exec(insert, { 3, id.value() }).ok());
    // The error is read right after the refused insert, before another statement on this
    // connection can replace it.
    EXPECT_EQ(db().lastError().kind, platform::DbErrorKind::Constraint);
}

TEST_P(CatalogueLookups, BreakfastConceptsOfAShift)
{
    // MAÑANA has its ten concepts, TARDE has gaps and NOCHE has a second concept without its
    // number of services. The last row has a blank shift, to show that asking for a blank shift
    // does not load it.
    sql(QStringLiteral("INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, "
                       "Concepto2, ServiciosConcepto2, "
                       "Concepto3, ServiciosConcepto3, Concepto4, ServiciosConcepto4, Concepto5, "
                       "ServiciosConcepto5, "
                       "Concepto6, ServiciosConcepto6, Concepto7, ServiciosConcepto7, Concepto8, "
                       "ServiciosConcepto8, "
                       "Concepto9, ServiciosConcepto9, Concepto10, ServiciosConcepto10) VALUES "
                       "('MAÑANA', 'C1', 1, 'C2', 2, 'C3', 3, 'C4', 4, 'C5', 5, 'C6', 6, 'C7', 7, "
                       "'C8', 8, 'C9', 9, 'C10', 10),"
                       "('TARDE', 'T1', 4, NULL, 9, 'T3', 2, NULL, NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL),"
                       "('NOCHE', 'N1', 1, 'N2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL),"
                       "('  ', 'B1', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL);\n"));
    // Marks for what the arrays held before the call. No row contains "x", so a place still
    // holding it was not written.
    const std::array<QString, 10> before = { QStringLiteral("x"), QStringLiteral("x"),
        QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
        QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x") };
    const std::array<int, 10> beforeServ = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };

    std::array<QString, 10> c = before;
    std::array<int, 10> s = beforeServ;
    auto r = CargaConceptosDesayunoTurno(1, QStringLiteral("MAÑANA"), c, s);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // On success the result carries an empty text; the concepts come back through the two arrays.
    EXPECT_EQ(r.value(), QString());
    // Place i holds concept i + 1, so c[9] is C10 with 10 services.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c[size_t(i)], QStringLiteral("C%1").arg(i + 1));
        EXPECT_EQ(s[size_t(i)], i + 1);
    }

    // The arrays are filled with the marks again, otherwise values left by the previous load could
    // pass for this one's.
    c = before;
    s = beforeServ;
    ASSERT_TRUE(CargaConceptosDesayunoTurno(1, QStringLiteral("TARDE"), c, s).ok());
    EXPECT_EQ(c[0], QStringLiteral("T1"));
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(c[1], QStringLiteral("0")); // an empty concept: "0" and no services
    // The row says 9 services for this Null concept and the mark is 9 too, so 0 proves that
    // neither was kept.
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(c[2], QStringLiteral("T3"));
    // The gaps are filled up to the last place, not just between the concepts present.
    EXPECT_EQ(c[9], QStringLiteral("0"));

    // None of these is an error, but nothing is loaded: the first has no row, the blank one is
    // ignored although a row matches it, and the last differs from MAÑANA in case, which counts.
    for (const char *untouched : { "SIN TURNO", "  ", "mañana" }) {
        SCOPED_TRACE(untouched);
        c = before;
        s = beforeServ;
        // The text has an ñ, two bytes in UTF-8, so decoding it as Latin-1 would give another
        // shift name.
        ASSERT_TRUE(CargaConceptosDesayunoTurno(1, QString::fromUtf8(untouched), c, s).ok());
        EXPECT_EQ(c, before);
        EXPECT_EQ(s, beforeServ);
    }

    // A concept without its number of services fails and leaves the arrays as they were.
    c = before;
    s = beforeServ;
    // The first concept, N1 with 1 service, is complete and the second is not. As c[0] must still
    // be "x", the loader cannot write to the caller's arrays until the whole row has proved good.
    EXPECT_FALSE(CargaConceptosDesayunoTurno(1, QStringLiteral("NOCHE"), c, s).ok());
    EXPECT_EQ(c, before);
    EXPECT_EQ(s, beforeServ);
}

// This loader fills eight places, not ten, and takes no array for the services.
TEST_P(CatalogueLookups, BreakfastConceptsWithoutShiftTakeTheFirstRow)
{
    std::array<QString, 8> c;
    c.fill(QStringLiteral("x"));
    // Finding no row counts as success, so the caller must give the array its starting values if
    // it needs some.
    ASSERT_TRUE(CargaConceptosDesayuno(0, c).ok());
    EXPECT_EQ(c[0], QStringLiteral("x")) << "an empty table leaves the array";

    // The row leaves the services Null, which this loader accepts, unlike the one by shift. C9 has
    // no place in an array of eight and is left out.
    sql(QStringLiteral(
        "INSERT INTO ConceptosDesayunos (Turno, Concepto1, Concepto2, Concepto8, Concepto9) "
        "VALUES ('MAÑANA', 'C1', NULL, 'C8', 'C9');\n"));
    ASSERT_TRUE(CargaConceptosDesayuno(0, c).ok());
    EXPECT_EQ(c[0], QStringLiteral("C1"));
    // A Null concept becomes "0", as in the load by shift.
    EXPECT_EQ(c[1], QStringLiteral("0"));
    // Concept 8 goes in the last place, so the array is filled to its end.
    EXPECT_EQ(c[7], QStringLiteral("C8"));
}

TEST_P(CatalogueLookups, BalanceFollowsTheTerminalDate)
{
    // One second into 11 March, the day after the fixture's date. The charge of 15 expired on the
    // 10th and was the only one of subscriber 7 that still counted, so the balance drops to zero
    // with no change in the table.
    Clock::set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
    auto saldo = SaldoAbonado(7);
    ASSERT_TRUE(saldo.ok());
    EXPECT_TRUE(saldo->isZero());
}

KUZ_INSTANTIATE_DB_TEST(CatalogueLookups);

} // namespace
