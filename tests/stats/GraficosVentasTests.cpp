// The sales charts: their figures from the closed lines, the rows each chart draws, and the
// chart frame of the statistics window with its department, view switch and print.
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/VentasGrafico.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace graficos_ventas_tests {

// The parse result is dereferenced unchecked, so pass only literals that parse. They are written
// with a point, while the charts show a comma: "12.5" comes out as "12,50".
Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

TEST(FilasGrafico, FilledRowsLoseTheirAccentOthersKeepTheLayout)
{
    // One g serves the whole test, so each step starts from the rows the step before left.
    GraficoFilas g;
    PreparaGraficoDiario(g, QStringLiteral("Bar"));
    EXPECT_EQ(g.titulo, QStringLiteral("Ventas Diarias Dpto: Bar"));
    EXPECT_FALSE(g.leyendaVisible);
    EXPECT_EQ(g.etiquetas[2], QStringLiteral("Miércoles"));
    EXPECT_EQ(g.etiquetas[5], QStringLiteral("Sábado"));
    // The laid out rows hold a bare "0", which tells them from an amount of zero, written "0,00".
    EXPECT_EQ(g.valores, QStringList(7, QStringLiteral("0")));

    // A result with only some weekdays and a total beside them.
    LlenaGraficoDiario(g,
        { { QStringLiteral("Total"), imp("99") }, { QStringLiteral("Lunes"), imp("0.30") },
            { QStringLiteral("Jueves"), imp("12.5") } });
    // Rows go by weekday name, not by place in the result: Lunes comes second and fills row 0,
    // Jueves comes third and fills row 3. Total names no weekday and adds no row, so there are
    // still seven.
    EXPECT_EQ(g.valores[0], QStringLiteral("0,30"));
    EXPECT_EQ(g.valores[3], QStringLiteral("12,50"));
    EXPECT_EQ(g.etiquetas[2], QStringLiteral("Miércoles"));
    EXPECT_EQ(g.valores.size(), 7);
    EXPECT_EQ(g.leyenda, QStringLiteral("Ventas Diarias"));

    // All seven: rows 3 and 6 take the labels without accents.
    std::vector<ColumnaVentas> todas;
    for (const char *d :
        { "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo" })
        todas.push_back({ QString::fromUtf8(d), imp("1") });
    // The columns come with their accents and the labels lose them, so a filled row has to be
    // looked up as "Miercoles".
    LlenaGraficoDiario(g, todas);
    EXPECT_EQ(g.etiquetas[2], QStringLiteral("Miercoles"));
    EXPECT_EQ(g.etiquetas[5], QStringLiteral("Sabado"));

    // The same g is laid out anew, its seven weekdays giving way to twelve months. An empty
    // department name leaves the title ending in the blank after the colon.
    PreparaGraficoAnual(g, QString());
    EXPECT_EQ(g.titulo, QStringLiteral("Ventas Mensual Dpto: "));
    EXPECT_EQ(g.etiquetas.size(), 12);
    EXPECT_EQ(g.etiquetas[11], QStringLiteral("Dic"));
    LlenaGraficoAnual(g, { { QStringLiteral("Feb"), imp("3") } });
    EXPECT_EQ(g.valores[1], QStringLiteral("3,00"));
    EXPECT_EQ(g.leyenda, QStringLiteral("Ventas Total"));
}

class GraficosVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base class's SetUp ends just that function, so it is
        // asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Saturday 28 February, Sunday 1 March and Monday 2 March 2026; a line of department 2;
        // and one of the year before.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');\n"
            "INSERT INTO TiraZ (Departamento, N_Tiquet, FechaHotel, Unidades, Importe) VALUES "
            "(1, 1, '2026-02-28', 1, 0.10), (1, 1, '2026-02-28', 1, 0.20), "
            "(1, 2, '2026-03-01', 3, 2.50), (1, 3, '2026-03-02', 2, 1.05), "
            "(2, 4, '2026-03-02', 1, 100), (1, 5, '2025-12-31', 1, 40);\n"));
        // The monthly figures are asked for without a date and the tests expect those of 2026, so
        // today is pinned to the day after the last line.
        Clock::set(QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The pinned time is static state and would carry over into the tests that follow.
        Clock::set({});
        DbTest::TearDown();
    }
};

QString ventasDe(const std::vector<ColumnaVentas> &c, const char *nombre)
{
    for (const ColumnaVentas &v : c)
        if (v.nombre == QString::fromUtf8(nombre))
            return v.ventas.toString();
    // No amount reads "?", so a missing column shows up as a plain mismatch.
    return QStringLiteral("?");
}

TEST_P(GraficosVentas, SalesOfTheDepartmentByWeekdayAndByMonthOfTheYear)
{
    // Both ends of the period count. Saturday is 1 x 0.10 + 1 x 0.20 = 0.30 and Sunday 3 x 2.50 =
    // 7.50, the Importe of a line being the price of one unit.
    auto dias = spCalculaVentasDiario(db(), 1, QDate(2026, 2, 28), QDate(2026, 3, 1));
    ASSERT_TRUE(dias.ok()) << dias.error().toStdString();
    ASSERT_EQ(dias->size(), 7u);
    EXPECT_EQ(ventasDe(*dias, "Sábado"), QStringLiteral("0,30"));
    EXPECT_EQ(ventasDe(*dias, "Domingo"), QStringLiteral("7,50"));
    EXPECT_EQ(ventasDe(*dias, "Lunes"), QStringLiteral("0,00")); // 2 March is past the period

    auto meses = spCalculaVentasMensual(db(), 1);
    ASSERT_TRUE(meses.ok()) << meses.error().toStdString();
    ASSERT_EQ(meses->size(), 12u);
    EXPECT_EQ(ventasDe(*meses, "Feb"), QStringLiteral("0,30"));
    // March is Sunday's 7.50 and Monday's 2 x 1.05 = 2.10; the 100 that department 2 sold that
    // Monday stays out.
    EXPECT_EQ(ventasDe(*meses, "Mar"), QStringLiteral("9,60"));
    EXPECT_EQ(ventasDe(*meses, "Dic"), QStringLiteral("0,00")); // last year's December
}

class GraficosVentana : public GraficosVentas
{
protected:
    void SetUp() override
    {
        GraficosVentas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The terminal's department, which the daily chart's menu item puts back after another one
        // was typed.
        Param.nCodDpto = 1;
        // Answers a dialog in the user's place: its text is kept for the test to check and the
        // dialog is rejected, so the test goes on.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        // The script holds a pointer to this fixture, so it has to go before the fixture does.
        // gtest calls TearDown after a skipped SetUp too, when no script was set and no window
        // opened.
        Modal::script({});
        Forms::unload<FrmEsta>();
        GraficosVentas::TearDown();
    }
    FrmEsta *abre()
    {
        // The window is held by Forms until TearDown unloads it. The dates are set after
        // activate(), so they replace whatever the opening left there.
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->cFecIni->setDate(QDate(2026, 2, 28));
        w->cFecFin->setDate(QDate(2026, 3, 2));
        return w;
    }
    QStringList avisos;
};

TEST_P(GraficosVentana, DailyChartOfTheTerminalsOrTheChosenDepartment)
{
    FrmEsta *w = abre();
    w->findChild<QAction *>(QStringLiteral("GraficoVentasDiario"))->trigger();
    // abre() does not show the window, so isVisible() would be false here; isVisibleTo(w) tells
    // what would be seen if it were shown.
    EXPECT_TRUE(w->frmVentas->isVisibleTo(w));
    EXPECT_FALSE(w->frmDatos->isVisibleTo(w));
    EXPECT_TRUE(w->MSDiario->isVisibleTo(w));
    EXPECT_FALSE(w->MSChart1->isVisibleTo(w));
    EXPECT_EQ(w->MSDiario->filas().titulo, QStringLiteral("Ventas Diarias Dpto: Restaurante"));
    EXPECT_EQ(w->MSDiario->filas().valores[0], QStringLiteral("2,10"));
    EXPECT_EQ(w->MSDiario->filas().etiquetas[2], QStringLiteral("Miercoles"));
    EXPECT_EQ(w->Años->currentText(), QStringLiteral("2026"));

    // Another department typed (or picked) is charted by "Actualizar"; the menu item goes back.
    w->cCodDpto->setText(QStringLiteral("2"));
    w->bBuscar_Click();
    EXPECT_EQ(w->MSDiario->filas().titulo, QStringLiteral("Ventas Diarias Dpto: Bar"));
    EXPECT_EQ(w->MSDiario->filas().valores[0], QStringLiteral("100,00"));
    w->GraficoVentasDiario_Click();
    EXPECT_EQ(w->cCodDpto->text(), QStringLiteral("1"));
    EXPECT_EQ(w->MSDiario->filas().valores[0], QStringLiteral("2,10"));

    // A code that is no number charts nothing and says so; no department: the title ends.
    w->cCodDpto->setText(QStringLiteral("x"));
    w->bBuscar_Click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("«x»"))) << avisos[0].toStdString();
    // 7 is a number, but Departamentos has no such row, so the chart is titled with no name
    // instead of being refused.
    w->cCodDpto->setText(QStringLiteral("7"));
    w->bBuscar_Click();
    EXPECT_EQ(w->MSDiario->filas().titulo, QStringLiteral("Ventas Diarias Dpto: "));

    w->Command8_Click();
    EXPECT_TRUE(w->frmDatos->isVisibleTo(w));
    EXPECT_FALSE(w->frmVentas->isVisibleTo(w));
}

TEST_P(GraficosVentana, YearlyChartIgnoresThePeriodAndAloneTurns3D)
{
    FrmEsta *w = abre();
    w->GraficoVentasAnual_Click();
    EXPECT_EQ(w->MSChart1->filas().titulo, QStringLiteral("Ventas Mensual Dpto: Restaurante"));
    EXPECT_EQ(w->MSChart1->filas().valores[2], QStringLiteral("9,60"));
    // Counted from 2 March the month would come to 2.10; it stays at 9.60 because the period plays
    // no part.
    w->cFecIni->setDate(QDate(2026, 3, 2));
    w->GraficoVentasAnual_Click();
    EXPECT_EQ(w->MSChart1->filas().valores[2], QStringLiteral("9,60"));

    // "Vista 3D" with the daily chart on view: only the yearly chart's kind changes.
    w->GraficoVentasDiario_Click();
    w->Check4->click();
    // tresD() tells the kind chosen, which is set even where the screen cannot draw it.
    EXPECT_TRUE(w->MSChart1->tresD());
    EXPECT_FALSE(w->MSDiario->tresD());
    w->Check4->click(); // unticking it is a click on "Vista 3D" still
    EXPECT_TRUE(w->MSChart1->tresD());
    // A screen without 3D says so and keeps the flat bars on view.
    EXPECT_EQ(avisos.size(), VistaGrafico::tresDDisponible() ? 0 : 2);
    w->Check5->click();
    EXPECT_FALSE(w->MSChart1->tresD());

    w->GraficoCompartivoVentas_Click();
    EXPECT_TRUE(w->MSComparativa->isVisibleTo(w));
    EXPECT_TRUE(w->MSComparativa->filas().valores.isEmpty()); // nothing put into it
}

TEST_P(GraficosVentana, TheYearlyChartPrintsOnAnA4PortraitPage)
{
    FrmEsta *w = abre();
    w->show();
    w->GraficoVentasAnual_Click();
    w->GraficoVentasDiario_Click(); // the yearly chart prints whichever is on view
    // Declared before the printer, so the directory is removed after the printer is gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter pdf(QPrinter::ScreenResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath(QStringLiteral("grafica.pdf")));
    ASSERT_TRUE(w->ImprimirGrafico(pdf));
    EXPECT_EQ(pdf.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(pdf.pageLayout().orientation(), QPageLayout::Portrait);
    // QFileInfo gives 0 for a file that is not there, so this floor catches a missing file as well
    // as an empty one.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("grafica.pdf"))).size(), 1000);
}

TEST_P(GraficosVentana, Screenshot)
{
    FrmEsta *w = abre();
    w->show();
    w->GraficoVentasDiario_Click();
    QCoreApplication::processEvents(); // the chart's scene lays out its titles and axes
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-grafica")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-grafica-1920"), QSize(1920, 1080)));
}

KUZ_INSTANTIATE_DB_TEST(GraficosVentas);
// Instantiating the base suite does not cover the derived one; each needs its own line for its
// tests to run.
KUZ_INSTANTIATE_DB_TEST(GraficosVentana);

} // namespace graficos_ventas_tests
