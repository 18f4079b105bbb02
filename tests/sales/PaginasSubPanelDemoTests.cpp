// The demo's "Vinos" tab on the sales screen with a third sub-panel, "Rosados" (63): each tap on
// the tab shows its next page, one page per sub-panel, whatever rows the site holds for it.
#include "sales/fKUZ.h"

#include "platform/forms/Forms.h"
#include "sales/panel/PanelStoreSub.h"
#include "support/PantallaDemo.h"
#include "support/PantallaVentas.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace paginas_subpanel_demo_tests {

class PaginasSubPanelDemo : public test::SitioDemoImpresion
{
protected:
    void TearDown() override
    {
        Forms::unloadAll();
        SitioDemoImpresion::TearDown();
    }
};

TEST_P(PaginasSubPanelDemo, EachTapOnTheWineTabShowsTheNextSubPanelOnce)
{
    // What SubPaneles writes for 63 "Rosados" under the wine tab: its panel and its one row.
    const QString alta = QStringLiteral(
        "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, Etiqueta, "
        "cFondo, cTexto, EsGrupo, Grupo) VALUES (1, 63, 30, 'Rosados', 'Rosados', 15, 0, 1, 6);"
        "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, "
        "Descripcion, Orden, EsGrupo, Grupo, IdCodigoPestanaPadre) "
        "VALUES (1, 63, 3, 'Rosados', 30, 1, 6, 6);");
    // The second row an earlier "Paneles" wrote when it saved 63 again "Del Panel 6".
    const QString repetida
        = QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                         "IdCodigoSubPestana, Descripcion, Orden, EsGrupo, Grupo, "
                         "IdCodigoPestanaPadre) VALUES (1, 63, 4, 'Rosados', 30, 1, 6, 6);");
    // Two rosés on the sub-panel's page, the wine tab's page 3.
    const QString teclas = QStringLiteral(
        "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
        "IdProducto, nSubPanel, PosOriginal) VALUES (1, 6, 120, 7, 701, 3, 0), "
        "(1, 6, 121, 7, 702, 3, 1);");
    const QString teclasCuatro = QStringLiteral(
        "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
        "IdProducto, nSubPanel, PosOriginal) VALUES (1, 6, 160, 7, 701, 4, 0);");
    // 63 made in SubPaneles, then saved again from "Paneles" as a sub-panel of panel 6, through
    // the writers both windows call.
    const auto porLasVentanas = [this] {
        sales::panel::EdicionSubPestana fila;
        fila.codigoSub = QStringLiteral("3");
        fila.descripcion = QStringLiteral("Rosados");
        fila.orden = QStringLiteral("30");
        fila.grupo = QStringLiteral("6");
        const auto alta = sales::panel::altaFilaSubPestana(db(), 1, 63, fila);
        ASSERT_TRUE(alta.ok()) << alta.error().toStdString();
        sales::panel::CabeceraPanel panel;
        panel.nuevo = false;
        panel.departamento = QStringLiteral("1");
        panel.codigo = QStringLiteral("63");
        panel.orden = QStringLiteral("30");
        panel.descripcion = QStringLiteral("Rosados");
        panel.descripcionAnterior = QStringLiteral("Rosados");
        panel.esGrupo = true;
        panel.padre = QStringLiteral("6");
        const auto guardado = sales::panel::guardaCabeceraPanel(db(), panel);
        ASSERT_TRUE(guardado.ok()) << guardado.error().toStdString();
        EXPECT_EQ(filas({ "SELECT IdCodigoSubPestana, IdCodigoPestanaPadre FROM SubPestanas "
                          "WHERE IdDepartamento = 1 AND IdCodigoPestana = 63" }),
            QStringList { QStringLiteral("3|6") });
    };
    const struct
    {
        const char *caso;
        QString filas;
        const char *paginas; // "counter:keys" after each tap
        std::function<void()> antes = {};
    } casos[] = {
        { "made in SubPaneles and saved again in Paneles", teclas, "1:5 2:5 3:5 4:2 1:5",
            porLasVentanas },
        { "the sub-panel as SubPaneles makes it", alta + teclas, "1:5 2:5 3:5 4:2 1:5" },
        { "its row twice under the tab", alta + repetida + teclas, "1:5 2:5 3:5 4:2 1:5" },
        // Its own page as any new sub-panel's, empty until keys are put on it.
        { "its row twice and no key on it yet", alta + repetida, "1:5 2:5 3:5 4:0 1:5" },
        // Keys an older site put on the second row's page stay within reach.
        { "its row twice and its keys on the second's page", alta + repetida + teclasCuatro,
            "1:5 2:5 3:5 4:0 5:1 1:5" },
    };
    test::parametrosPantallaVentas();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 6 "
                           "AND IdCodigoBoton >= 120; DELETE FROM SubPestanas WHERE "
                           "IdCodigoPestana = 63; DELETE FROM Pestanas WHERE IdCodigoPestana = "
                           "63;")
            + (c.antes ? QString() : c.filas));
        if (c.antes) {
            c.antes();
            sql(c.filas);
        }
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        auto *v = test::abrePantallaDemo(QStringLiteral("15"));
        int vinos = -1;
        for (int i = 0; i < 7; ++i) {
            if (v->lBotonp(i)->text() == u"Vinos")
                vinos = i;
        }
        ASSERT_GE(vinos, 0);
        QStringList vistas;
        const int toques = int(QString::fromLatin1(c.paginas).count(u' ')) + 1;
        for (int toque = 0; toque < toques; ++toque) {
            QTest::mouseClick(v->bBotonp(vinos), Qt::LeftButton);
            int llenas = 0;
            for (int k = 0; k < 40; ++k) {
                if (v->bBoton(k)->isEnabled())
                    ++llenas;
            }
            vistas << v->sPanels(vinos)->text() + u':' + QString::number(llenas);
        }
        EXPECT_EQ(vistas.join(u' ').toStdString(), c.paginas);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(PaginasSubPanelDemo);

} // namespace paginas_subpanel_demo_tests
