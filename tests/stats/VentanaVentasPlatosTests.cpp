// The dish sales listings from the statistics window on the demo site: the tariff comparison
// in the viewer, "Ventas por Platos(Familias)" with "<< Excel >>" writing its hour and room
// boxes back, and the family and shift workbook saved or on screen.
#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace ventana_ventas_platos_tests {

class VentanaVentasPlatos : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        Clock::set(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                if (!pantallazo.isEmpty()) {
                    // The text shown from its first `buscado` on.
                    if (!buscado.isEmpty()) {
                        EXPECT_TRUE(v->cTexto->find(buscado));
                    }
                    EXPECT_TRUE(test::guardaEnPantalla(*v, pantallazo));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *v, pantallazo + QStringLiteral("-1920"), QSize(1920, 1080)));
                }
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmEsta>();
        Clock::set({});
        DbTest::TearDown();
    }
    // The window on the demo month of department 1.
    FrmEsta *abre()
    {
        auto rango
            = db().first(QStringLiteral("SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ"));
        EXPECT_TRUE(rango.ok() && rango->has_value());
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->cFecIni->setDate((**rango).value(0).toDate());
        w->cFecFin->setDate((**rango).value(1).toDate());
        w->cDptoIni->setText(QStringLiteral("1"));
        w->cDptoFinal->setText(QStringLiteral("1"));
        w->show();
        return w;
    }
    static QAction *item(FrmEsta &w, const char *nombre)
    {
        return w.findChild<QAction *>(QString::fromLatin1(nombre));
    }
    QStringList avisos;
    QStringList vistos;
    QString pantallazo;
    QString buscado;
};

// The demo's lunches at tariff M and dinners at T fill the second and third prices.
TEST_P(VentanaVentasPlatos, TheTariffComparisonInTheViewer)
{
    FrmEsta *w = abre();
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    pantallazo = QStringLiteral("FrmEsta-tarifas-pantalla");
    item(*w, "ventasPlatosTarifa")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    ASSERT_EQ(vistos.size(), 1);
    const QStringList lineas = vistos[0].split(QStringLiteral("\n"));
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("VENTAS POR PLATOS (Comparativa de Precios)")));
    const auto totales = std::find_if(lineas.begin(), lineas.end(),
        [](const QString &l) { return l.startsWith(QStringLiteral("Totales:")); });
    ASSERT_NE(totales, lineas.end()) << vistos[0].toStdString();
    // Units and amounts at each of the three prices.
    const QStringList cifras = totales->mid(23).split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(cifras.size(), 6) << totales->toStdString();
    for (const QString &c : cifras)
        EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            << totales->toStdString();
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

// "<< Excel >>" of "Ventas por Platos(Familias)" with hours 9 and 15 and the room filter: the
// workbook saved and opened, "9:00" back in its box, the filter off and empty.
TEST_P(VentanaVentasPlatos, TheFamilyWorkbookWritesItsBoxesBack)
{
    test::ProgramasFalsos falsos;
    FrmEsta *w = abre();
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    w->CheckHoras->setChecked(true);
    w->HoraIni->setText(QStringLiteral("9"));
    w->HoraFin->setText(QStringLiteral("15"));
    w->cFiltroHab->setChecked(true);
    item(*w, "VentasplatosFamilia")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(w->HoraIni->text(), QStringLiteral("9:00"));
    EXPECT_EQ(w->HoraFin->text(), QStringLiteral("15"));
    EXPECT_FALSE(w->cFiltroHab->isChecked());
    EXPECT_TRUE(w->txtNhab->text().isEmpty());
    const QDir listados(stats::ListadoExcel::carpetaListados());
    const QStringList ficheros = listados.entryList({ QStringLiteral("*.xlsx") }, QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    const QString ruta = listados.filePath(ficheros.front());
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")), QStringList { ruta });
    const auto partes = stats::prueba::partesZip(ruta);
    ASSERT_TRUE(partes.count(QStringLiteral("xl/sharedStrings.xml")));
    const QString cadenas = QString::fromUtf8(partes.at(QStringLiteral("xl/sharedStrings.xml")));
    for (const char *t : { "VENTAS X PLATOS FAMILIA", "Desde Horas: 9:00 a: 15",
             "Totales:", "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(cadenas.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

// "Ventas por Platos(Familias y Turnos)" is a workbook whatever the destination: to a printer
// the file is saved and opened, its shifts in blue subtotal rows; on screen the sheet goes to
// the viewer. The table filter stays as it was.
TEST_P(VentanaVentasPlatos, TheFamilyAndShiftWorkbookFromItsMenuItem)
{
    test::ProgramasFalsos falsos;
    FrmEsta *w = abre();
    w->cImp->setCaption(QStringLiteral("Caja;LPT1:"));
    item(*w, "ListaVentasxFamiliaExcelTurno")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QDir listados(stats::ListadoExcel::carpetaListados());
    const QStringList ficheros = listados.entryList({ QStringLiteral("*.xlsx") }, QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    const QString ruta = listados.filePath(ficheros.front());
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")), QStringList { ruta });
    QStringList turnos;
    for (const auto &[ref, valor] : stats::prueba::celdasGuardadas(ruta))
        if (valor.startsWith(QStringLiteral("TURNO: ")))
            turnos << valor;
    // The demo's restaurant serves lunches and dinners.
    EXPECT_EQ(turnos, QStringList({ "TURNO: Noche", "TURNO: Tarde" }));

    pantallazo = QStringLiteral("VentasFamiliaTurnoExcel");
    buscado = QStringLiteral("TURNO: ");
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->cFiltroMesa->setChecked(true);
    w->txtNmesa->setText(QStringLiteral("99"));
    item(*w, "ListaVentasxFamiliaExcelTurno")->trigger();
    EXPECT_EQ(avisos, QStringList({ "Aviso: No existen datos que cumplan esa condición..." }));
    EXPECT_TRUE(w->cFiltroMesa->isChecked());
    EXPECT_EQ(w->txtNmesa->text(), QStringLiteral("99"));
    avisos.clear();
    w->cFiltroMesa->setChecked(false);
    item(*w, "ListaVentasxFamiliaExcelTurno")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "VENTAS X PLATOS FAMILIA", "TURNO: Noche", "TURNO: Tarde", "Tónica",
             "Totales:", "Nota: Importes sin IVA." })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(listados.entryList({ QStringLiteral("*.xlsx") }, QDir::Files).size(), 1);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

KUZ_INSTANTIATE_DB_TEST(VentanaVentasPlatos);

} // namespace ventana_ventas_platos_tests
