// The production row of each Z from the lines it moved, on both engines, and the breakfast
// amount the front office charged, read from a dBase fixture of its Lineas table.
#include "closing/ProcesoZ.h"
#include "closing/exportaciones/Producciones.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/files/DbfAppender.h"
#include "support/CreaDbf.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;

namespace {

// Fixture for the production rows. A test puts lines into Tira with linea(), closes them with z()
// and reads TotalProducciones back with produccion(). A Z that goes through empties Tira, so the
// linea() calls after it belong to the next Z alone.
class ProduccionesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the parent's SetUp returns only from that function, so it is checked
        // again here before the database is used.
        if (IsSkipped())
            return;
        // ContadorZ starts at 0, so the first Z of a test must be given number 1. Payment method 4
        // has the type that makes a line an invitation. Article 1 costs 0.35 a unit and article 2
        // has a NULL cost, which lets a test add sales without adding raw material.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ContadorZ) VALUES (1, 'Bar', "
            "0); INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) "
            "VALUES (1, 1, 'Efectivo', 0), (1, 4, 'Invitación', 3); INSERT INTO Productos "
            "(IdCategoria, IdProducto, Descripcion, PrecioCoste) VALUES (1, 1, 'Caña', 0.35), (1, "
            "2, 'Tapa', NULL)"));
    }
    // The amount is a unit price: 3 units at 0.10 are worth 0.30. It is passed as text, so no
    // binary fraction gets in before the database stores it. The lines share ticket and sequence,
    // so only their ID tells them apart.
    void linea(int codigo, double unidades, const char *importe, int forma)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                          "Categoria, Codigo, Unidades, Importe, FormadePago, "
                                          "IDKUZ) VALUES (1, 1, 1, 1, ?, ?, ?, ?, '7')"),
            { codigo, unidades, QString::fromLatin1(importe), forma });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Closes every line now in Tira. The number given must be the department's counter plus one,
    // otherwise the Z is refused, so callers count up from 1 within a test. Without a staff cost
    // the row shows 0,00 for it.
    bool z(int ref, bool conRegistros = false, std::optional<Importe> costePersonal = {})
    {
        const std::vector<qint64> claves = test::IdsTira(db());
        PeticionCierre p;
        p.z = true;
        p.departamento = p.dptoCierre = 1;
        p.idKuz = QStringLiteral("7");
        OpcionesZ o;
        o.fecha = QDate(2024, 2, 29);
        o.produccion = true;
        o.cargosBCFCierre = conRegistros;
        o.costePersonal = costePersonal;
        const ResultadoZ r = procesoZ(db(), p, 1, claves, ref, o);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.hecha;
    }
    // One text per row, oldest first, so last() is the row of the latest Z. Amounts have two
    // decimals and a decimal comma.
    QStringList produccion()
    {
        auto r = db().query(QStringLiteral(
            "SELECT Departamento, Fecha, Produccion, Invitaciones, CosteMateriaPrima, "
            "CostePersonal, BeneficioEuros, BeneficioPorcentage FROM TotalProducciones ORDER BY "
            "ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList l;
        if (r.ok())
            for (const QSqlRecord &f : *r) {
                QStringList c { f.value(0).toString(),
                    platform::Db::toDate(f.value(1)).toString(Qt::ISODate) };
                for (int i = 2; i < 8; ++i)
                    c << Importe::fromVariant(f.value(i)).valueOr(Importe()).toString(2);
                l << c.join(u'|');
            }
        return l;
    }
};
KUZ_INSTANTIATE_DB_TEST(ProduccionesTest);

// Each Z adds its own row, also a second one of the same date; an invitation counts apart, an
// article without a cost adds none.
TEST_P(ProduccionesTest, EveryZAddsTheRowOfTheLinesItMoved)
{
    linea(1, 3, "0.10", 1); // 0.30 sold, 1.05 of cost
    linea(1, 1, "0.20", 1);
    linea(2, 1.5, "2.00", 1); // 3.00 sold, no cost
    linea(1, 2, "1.50", 4); // an invitation of 3.00, 0.70 of cost
    // Expected raw material is 1.05 + 0.35 + 0.70 = 2.10: the invitation's cost counts although
    // its 3.00 stays out of production, which is 0.30 + 0.20 + 3.00 = 3.50.
    ASSERT_TRUE(z(1));
    linea(2, 1, "4.00", 1);
    ASSERT_TRUE(z(2));
    // 3.50 - 2.10 = 1.40, 40 %; then 4.00 with no cost.
    EXPECT_EQ(produccion(),
        (QStringList { QStringLiteral("1|2024-02-29|3,50|3,00|2,10|0,00|1,40|40,00"),
            QStringLiteral("1|2024-02-29|4,00|0,00|0,00|0,00|4,00|100,00") }));

    // An empty Z still adds its row, every figure 0.
    ASSERT_TRUE(z(3));
    EXPECT_EQ(produccion().last(), QStringLiteral("1|2024-02-29|0,00|0,00|0,00|0,00|0,00|0,00"));
}

// The staff cost the report hands over is stored and taken off the profit; with no
// production the percentage is 0.
TEST_P(ProduccionesTest, TheReportsStaffCostLowersTheProfit)
{
    struct Caso
    {
        const char *nombre;
        // A function, because the lines must be inserted inside the loop, just before the Z of
        // their own case.
        std::function<void()> lineas;
        const char *costePersonal;
        const char *esperado;
    };
    // The lines use the article without a cost, so only staff lowers the profit: 1000 - 200 = 800,
    // which is 80 %, and 0.50 - 0.10 = 0.40, also 80 %. With no production the profit is -50 and
    // the percentage stays 0 instead of dividing by zero.
    const Caso casos[] = {
        { "production 1000, staff 200", [this] { linea(2, 10, "100.00", 1); }, "200",
            "1|2024-02-29|1000,00|0,00|0,00|200,00|800,00|80,00" },
        { "no production", [] {}, "50", "1|2024-02-29|0,00|0,00|0,00|50,00|-50,00|0,00" },
        { "production 0,30 + 0,20 less 0,10 of staff",
            [this] {
                linea(2, 1, "0.30", 1);
                linea(2, 1, "0.20", 1);
            },
            "0.10", "1|2024-02-29|0,50|0,00|0,00|0,10|0,40|80,00" },
    };
    // The number keeps rising across the cases because deleting the production rows does not turn
    // back the department's counter.
    int ref = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TotalProducciones"));
        c.lineas();
        ASSERT_TRUE(z(++ref, false, test::eur(c.costePersonal)));
        EXPECT_EQ(produccion(), QStringList { QString::fromLatin1(c.esperado) });
    }
}

// With the summary records on, the Z values the lines it read for them instead of reading them
// again; the row is the same as without them: a line without a category takes no article's cost
// (not that of category 0), a method without a row is production, and units that are not whole
// are summed per price before they are valued (three thirds of 0.10 make 0.10, not 0.0999).
TEST_P(ProduccionesTest, TheRowIsTheSameWhenTheLinesWereReadForTheSummaryRecords)
{
    // The article of category 0 is a trap: if a NULL category were read as 0, the two units
    // without a category would add 19.98 to the raw material.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste) "
                       "VALUES (0, 1, 'Otra', 9.99); UPDATE Departamentos SET IVA = 10, IdCodIVA "
                       "= 1"));
    struct Linea
    {
        // A QVariant so that it can be NULL, which linea() cannot do because it fixes category 1.
        QVariant categoria;
        int codigo;
        double unidades;
        const char *importe;
        int forma;
    };
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        const char *esperado; // production|invitations|raw material|staff|profit|profit %
    };
    // First case: 0.30 + 0.20 + 2.00 + 4.00 = 6.50 produced, the 4.00 through method 9, which has
    // no row; six units of article 1 cost 2.10. Last case: the cost is 0.105 and the profit 0.195,
    // shown as 0,11 and 0,20, so the figures do not subtract exactly as printed; 66,67 is 0.20
    // over 0.30, whereas 0.195 would give 65.
    const Caso casos[] = {
        { "whole units",
            { { 1, 1, 3, "0.10", 1 }, { 1, 1, 1, "0.20", 1 }, { 1, 1, 2, "1.50", 4 },
                { QVariant(), 1, 2, "1.00", 1 }, { 1, 2, 1, "4.00", 9 } },
            "6,50|3,00|2,10|0,00|4,40|67,69" },
        { "thirds of a unit",
            { { 1, 1, 1.0 / 3, "0.10", 1 }, { 1, 1, 1.0 / 3, "0.10", 1 },
                { 1, 1, 1.0 / 3, "0.10", 1 } },
            "0,10|0,00|0,35|0,00|-0,25|-250,00" },
        { "0.1 + 0.2 units", { { 1, 1, 0.1, "1.00", 1 }, { 1, 1, 0.2, "1.00", 1 } },
            "0,30|0,00|0,11|0,00|0,20|66,67" },
    };
    int ref = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The lines are inserted again for each pass because the Z before it took them away. Only
        // the second pass writes summary records, hence one record per case at the end.
        for (const bool conRegistros : { false, true }) {
            SCOPED_TRACE(conRegistros ? "with the records" : "alone");
            for (const Linea &l : c.lineas)
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, "
                                                     "Secuencia, Categoria, Codigo, Unidades, "
                                                     "Importe, FormadePago, Fp0, Imp0, IDKUZ) "
                                                     "VALUES (1, 1, 1, ?, ?, ?, ?, ?, 1, 1, '7')"),
                                    { l.categoria, l.codigo, l.unidades,
                                        QString::fromLatin1(l.importe), l.forma })
                                .ok());
            ASSERT_TRUE(z(++ref, conRegistros));
            // Drops department and date, which are the same in every row.
            EXPECT_EQ(produccion().last().section(u'|', 2).toStdString(), c.esperado);
        }
    }
    // The records were written beside the rows.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM OperacionesCargosBCF" }),
        QStringList { QString::number(int(std::size(casos))) });
}

// Adds a front office folder to the seeded database: drive c is mapped to a temporary directory,
// where lineas() writes the table that ImporteDesayunosHotel reads.
class DesayunosHotelTest : public ProduccionesTest
{
protected:
    void SetUp() override
    {
        ProduccionesTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
        platform::Paths::setDriveRoot(u'c', dir.path());
        // The setting is global, so its value is kept here and put back in TearDown for the tests
        // that follow.
        frontInput = cFrontInput;
        // This file is never created: the setting serves to locate the folder, and LINEAS.DBF is
        // looked for beside it.
        cFrontInput = QStringLiteral("c:\\Hotel\\Datos\\LOBPARA.DBF");
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Hotel/Datos")));
        // Each code carries the number of its column, so a charge of D4 tests Concepto4.
        sql(QStringLiteral("INSERT INTO ConceptosDesayunos (Turno, Concepto1, Concepto2, "
                           "Concepto3, Concepto4, Concepto5, Concepto6, Concepto7, Concepto8) "
                           "VALUES ('Mañana', 'D1', 'D2', 'D3', 'D4', 'D5', 'D6', 'D7', 'D8')"));
    }
    void TearDown() override
    {
        cFrontInput = frontInput;
        platform::Paths::clearDriveRoots();
        ProduccionesTest::TearDown();
    }
    struct Cargo
    {
        const char *concepto;
        QVariant cant, precio; // invalid: the field left blank
    };
    // Replaces the whole table, so a second call in a test does not add to the charges of the
    // first.
    void lineas(std::initializer_list<Cargo> cargos)
    {
        const QString ruta = dir.filePath(QStringLiteral("Hotel/Datos/LINEAS.DBF"));
        QFile::remove(ruta);
        ASSERT_TRUE(test::creaDbf(ruta,
            { { QStringLiteral("CONCEPTO"), 'C', 10 }, { QStringLiteral("CANT"), 'N', 10, 2 },
                { QStringLiteral("PRECIO"), 'N', 12, 2 }, { QStringLiteral("HABITAC"), 'C', 6 } }));
        auto tabla = platform::DbfAppender::open(ruta);
        ASSERT_TRUE(tabla.ok()) << tabla.error().toStdString();
        for (const Cargo &c : cargos) {
            platform::RegistroDbf r;
            r.texto(QStringLiteral("CONCEPTO"), QString::fromLatin1(c.concepto));
            if (c.cant.isValid())
                r.numero(QStringLiteral("CANT"), c.cant.toDouble());
            if (c.precio.isValid())
                r.numero(QStringLiteral("PRECIO"), c.precio.toDouble());
            r.texto(QStringLiteral("HABITAC"), QStringLiteral("101"));
            ASSERT_TRUE(tabla.value().append(r).ok());
        }
    }

    QTemporaryDir dir;
    QString frontInput;
};
KUZ_INSTANTIATE_DB_TEST(DesayunosHotelTest);

TEST_P(DesayunosHotelTest, CountsTheFirstSecondFourthFifthAndSixthBreakfastConcepts)
{
    // Counted: 2 x 7.50 + 0.10 + 0.20 + 3 x 1 + 4 = 22.30. The charges left out are 100 each, so
    // counting one by mistake would show at once.
    lineas({ { "D1", 2, 7.5 }, { "D2", 1, 0.1 }, { "D3", 1, 100 }, { "D4", 1, 0.2 }, { "D5", 3, 1 },
        { "D6", 1, 4 }, { "D7", 1, 100 }, { "D8", 1, 100 }, { "CENA", 1, 100 },
        // Not counted, so its empty quantity does not matter.
        { "D3", QVariant(), 5 } });
    auto r = ImporteDesayunosHotel(1);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->toString(2), QStringLiteral("22,30"));

    // A table without charges is a valid 0, not a failure. The fallback of 1 keeps an error from
    // passing as that 0.
    lineas({});
    EXPECT_EQ(ImporteDesayunosHotel(1).valueOr(Importe::fromUnits(1)), Importe());
}

TEST_P(DesayunosHotelTest, AnEmptyQuantityOrPriceOrAMissingTableFails)
{
    // One counted charge with a blank field fails the whole amount; the valid D1 is not returned
    // as a partial sum.
    lineas({ { "D1", 2, 7.5 }, { "D4", QVariant(), 2 } });
    EXPECT_FALSE(ImporteDesayunosHotel(1).ok());
    lineas({ { "D5", 1, QVariant() } });
    EXPECT_FALSE(ImporteDesayunosHotel(1).ok());
    QFile::remove(dir.filePath(QStringLiteral("Hotel/Datos/LINEAS.DBF")));
    EXPECT_FALSE(ImporteDesayunosHotel(1).ok());
    // With the setting empty there is no folder to look in, and the error must name the setting.
    cFrontInput.clear();
    const auto sinCarpeta = ImporteDesayunosHotel(1);
    ASSERT_FALSE(sinCarpeta.ok());
    EXPECT_TRUE(sinCarpeta.error().contains(u"cFrontInput")) << sinCarpeta.error().toStdString();
}

} // namespace
