/*
 * Checks how CargaConfiguracion() copies the row of the Configuracion table into the terminal's
 * global values, and when it opens the parameters dialog instead. The fixture inserts a row and
 * runs the load under a script that counts the dialogs. Tests first put marker texts such as
 * "antes" into the globals, so that a value left alone can be told from one that was filled.
 */
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;

class ConfiguracionRow : public test::DbTest
{
protected:
    // Inserts the standard row with some values replaced. Despite its name, columnasExtra holds
    // positions in the list below, counted from 0 and separated by commas, each paired with the
    // entry of valoresExtra at the same place. "7, 9" with Null and "Francés" changes
    // TiempoActualizaMesas and Idioma2. Positions must stay within 0 to 16.
    void fila(const QString &columnasExtra = {}, const QVariantList &valoresExtra = {})
    {
        QString columnas = QStringLiteral(
            "cFrontInput, cFrontOutput, cFrontPara, CambioEuro, Cajon, Direccion, NIF, "
            "TiempoActualizaMesas, Idioma1, Idioma2, Idioma3, Idioma4, TextoDonativo, "
            "ActivaConexionFrontSQL, RutaPeticionCashlogy, RutaRespuestaCashlogy, "
            "RutaGuardadoCashlogy");
        // In the order of the columns above; an entry added to one list needs its partner in the
        // other, and shifts the positions that callers pass.
        QVariantList valores = { QStringLiteral("  c:\\front\\in  "),
            QStringLiteral("c:\\front\\out "), QVariant(), QVariant(),
            QStringLiteral(" \x1b"
                           "p0 "),
            QStringLiteral("  Calle Mayor 1 "), QStringLiteral("B1 "), 7, QStringLiteral("Inglés"),
            QVariant(), QStringLiteral("Italiano"), QVariant(), QVariant(), 1,
            QStringLiteral("c:\\cl\\pet"), QVariant(), QStringLiteral("c:\\cl\\gua") };
        for (int i = 0; i < valoresExtra.size(); ++i)
            valores[columnasExtra.split(u',').at(i).trimmed().toInt()] = valoresExtra[i];
        QString marcas;
        for (int i = 0; i < valores.size(); ++i)
            marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
        auto r = db().exec(QStringLiteral("INSERT INTO Configuracion (") + columnas
                + QStringLiteral(") VALUES (") + marcas + u')',
            valores);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Runs the load and checks whether the dialog opened exactly once or not at all. The load must
    // succeed either way: opening the dialog is not an error.
    void esperaParametros(bool abre)
    {
        int abiertos = 0;
        Modal::script([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmPara2"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Parámetros del KUZ"));
            ++abiertos;
            d.accept();
        });
        const Status s = terminal::CargaConfiguracion();
        EXPECT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(abiertos, abre ? 1 : 0);
        // The script refers to the local counter, so it must not outlive this call.
        Modal::script({});
    }
};

TEST_P(ConfiguracionRow, FillsTheValuesWithTheirRules)
{
    fila();
    // Markers for the two ways a Null is treated: the exchange rate becomes 0, while the donation
    // text and the Cashlogy answer path keep what they had.
    terminal::cTextoDonativo = QStringLiteral("previo");
    terminal::nCambioEuro = 9;
    terminal::Param.lActivaCajonCashlogy = 1;
    terminal::cRutaRespuestaCashlogy = QStringLiteral("previa");
    esperaParametros(false);
    EXPECT_EQ(terminal::cFrontInput, QStringLiteral("c:\\front\\in"));
    EXPECT_EQ(terminal::cFrontOutput, QStringLiteral("c:\\front\\out"));
    EXPECT_EQ(terminal::cFrontPara, QString());
    EXPECT_EQ(terminal::nCambioEuro, 0.0);
    // The front paths above lose their outer blanks, but drawer code, address and tax number stay
    // exactly as stored.
    EXPECT_EQ(terminal::cCajon,
        QStringLiteral(" \x1b"
                       "p0 "));
    EXPECT_EQ(terminal::cDireccion, QStringLiteral("  Calle Mayor 1 "));
    EXPECT_EQ(terminal::cNIF, QStringLiteral("B1 "));
    EXPECT_EQ(terminal::nTiempoActualizaMesas, 7);
    EXPECT_EQ(terminal::cIdioma1, QStringLiteral("Inglés"));
    EXPECT_EQ(terminal::cIdioma2, QString());
    EXPECT_EQ(terminal::cTextoDonativo, QStringLiteral("previo"));
    EXPECT_TRUE(terminal::lActivaConexionFrontSQL);
    EXPECT_EQ(terminal::cRutaPeticionCashlogy, QStringLiteral("c:\\cl\\pet"));
    EXPECT_EQ(terminal::cRutaRespuestaCashlogy, QStringLiteral("previa"));
    EXPECT_EQ(terminal::cRutaGuardadoCashlogy, QStringLiteral("c:\\cl\\gua"));
}

TEST_P(ConfiguracionRow, CashlogyFoldersAreReadOnlyWithTheDrawerSwitchedOn)
{
    fila();
    // The row does hold a request path; with the switch at 0 it must not replace the marker.
    terminal::Param.lActivaCajonCashlogy = 0;
    terminal::cRutaPeticionCashlogy = QStringLiteral("antes");
    esperaParametros(false);
    EXPECT_EQ(terminal::cRutaPeticionCashlogy, QStringLiteral("antes"));
}

TEST_P(ConfiguracionRow, WithoutRowOrFrontPathsTheParametersDialogOpensAndNothingLoads)
{
    terminal::cFrontInput = QStringLiteral("antes");
    esperaParametros(true); // empty table
    EXPECT_EQ(terminal::cFrontInput, QStringLiteral("antes"));

    // The row's input path is filled in, yet it is not loaded either: one missing front path holds
    // back the whole row.
    fila(QStringLiteral("1"), { QVariant() }); // cFrontOutput Null
    esperaParametros(true);
    EXPECT_EQ(terminal::cFrontInput, QStringLiteral("antes"));
    EXPECT_EQ(terminal::cDireccion, QString());
}

TEST_P(ConfiguracionRow, ANullRequiredValueStopsTheLoadThere)
{
    // Position 7 is TiempoActualizaMesas, which may not be Null.
    fila(QStringLiteral("7, 9"), { QVariant(), QStringLiteral("Francés") });
    terminal::cIdioma1 = QStringLiteral("antes");
    // Called directly, because esperaParametros() expects the load to succeed.
    const Status s = terminal::CargaConfiguracion();
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("TiempoActualizaMesas")));
    // The load is not undone on failure: values copied before the Null stay, so the globals end up
    // partly filled.
    EXPECT_EQ(terminal::cNIF, QStringLiteral("B1 ")); // filled before the Null
    EXPECT_EQ(terminal::cIdioma1, QStringLiteral("antes")); // after it: kept
}

KUZ_INSTANTIATE_DB_TEST(ConfiguracionRow);

} // namespace
} // namespace kuz
