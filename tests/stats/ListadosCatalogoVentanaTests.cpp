// The catalogue listings through the statistics window on the demo site: each item of
// "Informes" on screen in the viewer (the demo's families, the restaurant's and the bar's
// panels, the products the month did not sell, the products it added, the deactivated one),
// and the workbooks saved and opened.
#include "platform/core/Clock.h"
#include "stats/FrmEsta.h"
#include "stats/PartesZip.h"
#include "stats/VentanaListados.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace listados_catalogo_ventana_tests {

class ListadosCatalogoVentana : public stats::prueba::VentanaListadosTest
{
protected:
    // The window as the person leaves it: the demo's month, both departments, `destino`.
    FrmEsta *ventana(const QString &destino)
    {
        auto rango
            = db().first(QStringLiteral("SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ"));
        EXPECT_TRUE(rango.ok() && rango->has_value());
        if (!rango.ok() || !rango->has_value())
            return nullptr;
        Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->cFecIni->setDate((**rango).value(0).toDate());
        w->cFecFin->setDate((**rango).value(1).toDate());
        w->cDptoIni->setText(QStringLiteral("1"));
        w->cDptoFinal->setText(QStringLiteral("2"));
        w->cImp->setCaption(destino);
        w->show();
        return w;
    }
};

TEST_P(ListadosCatalogoVentana, TheCatalogueListingsOfTheDemoOnScreen)
{
    const struct
    {
        const char *item;
        std::vector<const char *> textos;
    } casos[] = {
        { "ListFamilias", { "LISTADO DE FAMILIAS", "Orden", "Cervezas" } },
        { "ListProductosFamilia", { "LISTADO PRODUCTOS POR FAMILIAS", "Código: ", "Precio M." } },
        { "ListProductosDepartamento",
            { "LISTADO PRODUCTOS POR DPTO.", "PVP Mesa.", "Dpto : Bar", "Bebida" } },
        { "ListadoProductosPanel",
            { "LISTADO PRODUCTOS POR PANEL", "Dpto : Bar", "Panel : Cervezas", "Panel : Cafés",
                "Comida" } },
        { "ListadoProdMovAño", { "LISTADO PRODUCTOS SIN MOVIMIENTO", "Precio T." } },
        // The two products the demo added in its month, the one taken off the screens.
        { "ListProductosFechaAlta",
            { "LISTADO PRODUCTOS POR FAMILIAS", "Fecha Alta", "Código: 1 - Entrantes",
                "Calamares a la roman", "12/11/2026", "Código: 5 - Refrescos",
                "Zumo de naranja natu", "25/11/2026" } },
        { "ListProductosNoVisible",
            { "LISTADO PRODUCTOS NO VISIBLE", "7/ 790", "Copa de rosado" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        vistos.clear();
        avisos.clear();
        captura = QString::fromUtf8(c.item).replace(u'ñ', u'n');
        FrmEsta *w = ventana(QStringLiteral("<< Por Pantalla >>"));
        ASSERT_NE(w, nullptr);
        QAction *item = w->findChild<QAction *>(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        ASSERT_EQ(vistos.size(), 1);
        for (const char *t : c.textos)
            EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                                  << vistos[0].toStdString();
        EXPECT_EQ(w->ProgressBar1->value(), 0);
        Forms::unload<FrmEsta>();
    }
}

// "Listado de Productos por Familias" as a workbook: saved and opened, no message; the
// products by panel end in "Listado Terminado".
TEST_P(ListadosCatalogoVentana, TheCatalogueWorkbooksOfTheDemo)
{
    FrmEsta *w = ventana(QStringLiteral("<< Excel >>"));
    ASSERT_NE(w, nullptr);
    {
        test::ProgramasFalsos falsos;
        w->findChild<QAction *>(QStringLiteral("ListProductosFamilia"))->trigger();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        const auto celdas = stats::prueba::celdasGuardadas(args.front());
        EXPECT_TRUE(celdas.at(QStringLiteral("A1"))
                        .startsWith(QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS   ")));
        EXPECT_EQ(celdas.at(QStringLiteral("N3")), QStringLiteral("Tipo(C/B/O)"));
        int leyenda = 0;
        for (const auto &[ref, valor] : celdas)
            if (ref.startsWith(u'F') && valor == QStringLiteral("2 = Otros"))
                leyenda = ref.mid(1).toInt();
        EXPECT_GT(leyenda, 20);
    }
    test::ProgramasFalsos falsos;
    w->findChild<QAction *>(QStringLiteral("ListadoProductosPanel"))->trigger();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto celdas = stats::prueba::celdasGuardadas(args.front());
    EXPECT_EQ(celdas.at(QStringLiteral("D3")), QStringLiteral("Normal"));
    EXPECT_EQ(celdas.at(QStringLiteral("P3")), QStringLiteral("Departamento"));
}

// The products by date added and the deactivated products as workbooks of the demo: the first
// product under its family, the legend six rows below the last; the deactivated product the
// month did not sell under the tariffs' names, then "Listado Terminado".
TEST_P(ListadosCatalogoVentana, TheDateAddedAndDeactivatedWorkbooksOfTheDemo)
{
    FrmEsta *w = ventana(QStringLiteral("<< Excel >>"));
    ASSERT_NE(w, nullptr);
    {
        test::ProgramasFalsos falsos;
        w->findChild<QAction *>(QStringLiteral("ListProductosFechaAlta"))->trigger();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        const auto celdas = stats::prueba::celdasGuardadas(args.front());
        EXPECT_TRUE(
            celdas.at(QStringLiteral("A1"))
                .startsWith(QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS(Fecha Alta)   ")));
        EXPECT_EQ(celdas.at(QStringLiteral("N3")), QStringLiteral("Fecha Alta"));
        EXPECT_EQ(celdas.at(QStringLiteral("A4")), QStringLiteral("Entrantes"));
        EXPECT_EQ(celdas.at(QStringLiteral("A5")), QStringLiteral("106"));
        EXPECT_EQ(celdas.at(QStringLiteral("B5")), QStringLiteral("Calamares a la romana"));
        // The date a date cell: the spreadsheet's day number of 12/11/2026.
        EXPECT_EQ(celdas.at(QStringLiteral("N5")).toInt(),
            QDate(1899, 12, 30).daysTo(QDate(2026, 11, 12)));
        EXPECT_EQ(celdas.at(QStringLiteral("A6")), QStringLiteral("Refrescos"));
        EXPECT_EQ(celdas.at(QStringLiteral("B7")), QStringLiteral("Zumo de naranja natural"));
        EXPECT_EQ(celdas.at(QStringLiteral("F13")), QStringLiteral("0 = Comida"));
        EXPECT_EQ(celdas.at(QStringLiteral("F15")), QStringLiteral("2 = Otros"));
    }
    // Costs as valued when invitations are not priced at 0.
    const QString invitacion = terminal::Param.lPrecioInvitacionCero;
    terminal::Param.lPrecioInvitacionCero = QStringLiteral("0");
    test::ProgramasFalsos falsos;
    w->findChild<QAction *>(QStringLiteral("ListProductosNoVisible"))->trigger();
    terminal::Param.lPrecioInvitacionCero = invitacion;
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto celdas = stats::prueba::celdasGuardadas(args.front());
    EXPECT_TRUE(celdas.at(QStringLiteral("A1"))
                    .startsWith(QStringLiteral("LISTADO PRODUCTOS NO VISIBLE   ")));
    EXPECT_EQ(celdas.at(QStringLiteral("D3")), QStringLiteral("Normal"));
    EXPECT_EQ(celdas.at(QStringLiteral("C4")), QStringLiteral("Copa de rosado"));
    EXPECT_EQ(celdas.at(QStringLiteral("M4")).toDouble(), 0.70);
    EXPECT_EQ(celdas.at(QStringLiteral("N4")), QStringLiteral("Bebida"));
    EXPECT_EQ(celdas.count(QStringLiteral("A5")), 0u);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

KUZ_INSTANTIATE_DB_TEST(ListadosCatalogoVentana);

} // namespace listados_catalogo_ventana_tests
