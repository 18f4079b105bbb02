#include "VentanasPrueba.h"
#include "dialogs/CabeceraDpto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/EstadoVentasPrueba.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::dialogs;
using namespace kuz::platform;

namespace {

const QStringList kCabecera = { QStringLiteral("cCodDpto"), QStringLiteral("cDpto"),
    QStringLiteral("cCodDptoIni"), QStringLiteral("cDptoIni") };

class CabeceraDpto : public test::DbTest
{
protected:
    // The two globals outlive a test, so each one starts from EUR and false whatever the previous
    // one left.
    void SetUp() override
    {
        DbTest::SetUp();
        cMonedaDpto = QStringLiteral("EUR");
        lAllIncDpto = false;
    }
    // Called by the tests that need rows and not from SetUp, because one test needs the table
    // empty. The blanks around USD show that the currency is trimmed, and Terraza pairs a null
    // currency with a set flag to show that the two are handled separately.
    void departamentos()
    {
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, AllInc) VALUES "
            "(1, 'Restaurante', 'EUR', 0);\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, AllInc) VALUES "
            "(2, 'Bar Piscina', ' USD ', 1);\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, AllInc) VALUES "
            "(3, 'Terraza', NULL, 1);"));
    }
    // Takes text, not a number, so that tests can set captions such as "" or "Bar".
    void dptoVentas(const QString &caption) { ventas.departamento = caption; }
    test::EstadoVentasPrueba ventas;
};

TEST_P(CabeceraDpto, CopiesTheSalesDepartmentIntoEachCallersHeader)
{
    departamentos();
    dptoVentas(QStringLiteral("2"));
    const char *llamadores[]
        = { "frmCfgPa", "frmPagos", "frmPerso", "frmCopP", "frmFacts", "frmSubP", "frmPlanos" };
    for (const char *nombre : llamadores) {
        SCOPED_TRACE(nombre);
        // Without this reset, the USD and true left by the first window would let the later ones
        // pass even if nothing were written.
        cMonedaDpto = QStringLiteral("EUR");
        lAllIncDpto = false;
        test::VentanaPrueba v(QString::fromLatin1(nombre), kCabecera);
        // Counts the code label's change signals: going from "(cCodDpto)" to "2" must raise
        // exactly one, with no passing value in between.
        int cambios = 0;
        QObject::connect(v.label(QStringLiteral("cCodDpto")), &Label::changed, [&] { ++cambios; });
        EXPECT_TRUE(CargaDptoFormulario(&v));
        EXPECT_EQ(v.label(QStringLiteral("cCodDpto"))->caption(), QStringLiteral("2"));
        EXPECT_EQ(v.label(QStringLiteral("cDpto"))->caption(), QStringLiteral("Bar Piscina"));
        EXPECT_EQ(cambios, 1);
        EXPECT_EQ(cMonedaDpto, QStringLiteral("USD"));
        EXPECT_TRUE(lAllIncDpto);
        EXPECT_EQ(
            v.label(QStringLiteral("cCodDptoIni"))->caption(), QStringLiteral("(cCodDptoIni)"));
        EXPECT_EQ(v.label(QStringLiteral("cDptoIni"))->caption(), QStringLiteral("(cDptoIni)"));
    }
}

// For frmProd the department goes to the pair ending in Ini, and the globals must not follow it:
// department 2 would otherwise turn EUR and false into USD and true.
TEST_P(CabeceraDpto, TheProductsWindowTakesTheDestinationPairOnly)
{
    departamentos();
    dptoVentas(QStringLiteral("2"));
    // The globals as any department other than the header's left them.
    cMonedaDpto = QStringLiteral("EUR");
    lAllIncDpto = false;
    test::VentanaPrueba v(QStringLiteral("frmProd"), kCabecera);
    EXPECT_TRUE(CargaDptoFormulario(&v));
    EXPECT_EQ(v.label(QStringLiteral("cCodDptoIni"))->caption(), QStringLiteral("2"));
    EXPECT_EQ(v.label(QStringLiteral("cDptoIni"))->caption(), QStringLiteral("Bar Piscina"));
    EXPECT_EQ(v.label(QStringLiteral("cCodDpto"))->caption(), QStringLiteral("(cCodDpto)"));
    EXPECT_EQ(v.label(QStringLiteral("cDpto"))->caption(), QStringLiteral("(cDpto)"));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));
    EXPECT_FALSE(lAllIncDpto);
}

TEST_P(CabeceraDpto, MissingCurrencyOrDepartmentKeepsWhatWasThere)
{
    departamentos();
    // EUR is expected in every row but for different reasons: for "3" and "77" it is kept, while
    // for " 1" the row found holds EUR as well. The flag going from false to true is what shows
    // that Terraza's row was read.
    const struct
    {
        const char *caption;
        const char *nombre;
        const char *moneda;
        bool allInc;
    } cases[] = {
        // Null currency: the currency stays, the flag follows the row.
        { "3", "Terraza", "EUR", true },
        // Not found: the code is copied as displayed, the name and globals stay.
        { "77", "(cDpto)", "EUR", false },
        { "", "(cDpto)", "EUR", false },
        { "Bar", "(cDpto)", "EUR", false },
        // The caption exactly as displayed, read as a number for the search.
        { " 1", "Restaurante", "EUR", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        cMonedaDpto = QStringLiteral("EUR");
        lAllIncDpto = false;
        dptoVentas(QString::fromUtf8(c.caption));
        test::VentanaPrueba v(QStringLiteral("frmPagos"), kCabecera);
        EXPECT_TRUE(CargaDptoFormulario(&v));
        EXPECT_EQ(v.label(QStringLiteral("cCodDpto"))->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(v.label(QStringLiteral("cDpto"))->caption(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(cMonedaDpto, QString::fromUtf8(c.moneda));
        EXPECT_EQ(lAllIncDpto, c.allInc);
    }
}

TEST_P(CabeceraDpto, NoDepartmentsSaysSoOnceAndLeavesTheHeader)
{
    dptoVentas(QStringLiteral("1"));
    for (const char *nombre : { "frmPerso", "frmProd" }) {
        SCOPED_TRACE(nombre);
        // A new list for each window, compared whole with a single entry, so a second box or none
        // at all fails the test.
        QStringList avisos;
        Modal::script([&](QDialog &d) {
            avisos << d.windowTitle() + QStringLiteral("|")
                    + d.findChild<Label *>(QStringLiteral("cMsg"))->caption();
            d.accept();
        });
        test::VentanaPrueba v(QString::fromLatin1(nombre), kCabecera);
        EXPECT_TRUE(CargaDptoFormulario(&v));
        EXPECT_EQ(avisos,
            QStringList {
                QStringLiteral("Añada Departamentos|Debe crear antes los departamentos...") });
        // Both pairs are checked, so neither frmPerso nor frmProd may have a label written, not
        // even with the code "1".
        for (const QString &e : kCabecera)
            EXPECT_EQ(v.label(e)->caption(), QStringLiteral("(%1)").arg(e));
    }
}

TEST_P(CabeceraDpto, AFailedReadIsReportedAndTheWindowStillOpens)
{
    departamentos();
    dptoVentas(QStringLiteral("1"));
    // Closed after the rows are in, so the read itself fails. The title "Error" tells this apart
    // from the notice for an empty table.
    db().close();
    QString titulo;
    Modal::script([&](QDialog &d) {
        titulo = d.windowTitle();
        d.accept();
    });
    test::VentanaPrueba v(QStringLiteral("frmFacts"), kCabecera);
    EXPECT_TRUE(CargaDptoFormulario(&v));
    EXPECT_EQ(titulo, QStringLiteral("Error"));
    EXPECT_EQ(v.label(QStringLiteral("cCodDpto"))->caption(), QStringLiteral("(cCodDpto)"));
}

KUZ_INSTANTIATE_DB_TEST(CabeceraDpto);

} // namespace
