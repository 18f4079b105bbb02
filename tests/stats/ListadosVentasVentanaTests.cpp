// The statistics window's listings on the demo site, clicked and shown in the viewer (dish
// sales by family and shift, best sellers, covers by hour, takings by payment method,
// invitation charges, all-inclusive sales, invitations by person, sales by waiter, by customer,
// tips), its staff, profit, stock, tariff, subscribers' and diners' workbooks, saved and opened,
// and the closings' and breakfast-room control's workbooks.
#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/LibroComensalesPrueba.h"
#include "stats/PartesZip.h"
#include "stats/VentanaListados.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace listados_ventas_ventana_tests {

class ListadosVentasVentana : public stats::prueba::VentanaListadosTest
{
protected:
    void SetUp() override
    {
        VentanaListadosTest::SetUp();
        captura = QStringLiteral("VentasPlatosFamilia"); // the viewer's screenshots
    }
};

TEST_P(ListadosVentasVentana, TheDishListingsOfTheDemoMonthOnScreen)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    const auto partidos = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM TiraZ WHERE Fp0 = 1 AND Fp1 = 2 AND Imp0Iva > 0 AND Imp1Iva > 0"));
    ASSERT_TRUE(partidos.ok());
    EXPECT_GT(partidos->toInt(), 0);
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    const struct
    {
        const char *item;
        const char *captura;
        const char *dptoFinal; // the morning shift is the bar's
        std::vector<const char *> textos;
    } casos[] = {
        { "VentasplatosFamilia", "VentasPlatosFamilia", "1",
            { "VENTAS POR PLATOS (Familias)", "Tónica",
                "Familia: ", "Totales:", "Nota: Importes sin I.V.A." } },
        { "VentasPlatosTurno", "VentasPlatosTurno", "2",
            { "VENTAS POR PLATOS (Turnos)", "Coste Uni", "Turno: Mañana", "Turno: Noche",
                "Turno: Tarde",
                "    TOTAL: ", "Familia: ", "Totales:", "Nota: Importes sin I.V.A." } },
        { "VentasComensalesHoras", "VentasComensalesHoras", "2",
            { "VENTAS POR COMENSALES Y HORAS", "Mesas", "Totales:", "Media X Mesa", "Media X PAX's",
                "PAX's X Dia", "Nota: Importes sin I.V.A." } },
        { "VentasProductoMasVendido", "VentasProductoMasVendido", "1",
            { "VENTAS PRODUCTOS MAS VENDIDOS", "Dpto : Restaurante",
                "Totales:", "Nota: Importes sin I.V.A." } },
        { "VentasProductosVendidoFamilia", "VentasProductosVendidoFamilia", "2",
            { "VENTAS PRODUCTOS MAS VENDIDOS x FAMILIA", "Dpto : Restaurante", "Dpto : Bar",
                "Familia : ", "Totales:", "Nota: Importes sin I.V.A." } },
        // The month's split tickets count under cash and under Visa.
        { "VentasFormaPago", "VentasFormaPago", "2",
            { "VENTAS POR FORMA DE PAGO", "F.Cobro:", "Efectivo", "Visa", "Mañana", "Noche",
                "Tarde", "Totales:", "Nota: Importes sin I.V.A." } },
        // The month's customers, with VAT.
        { "ListVentasClientes", "ListVentasClientes", "1",
            { "VENTAS POR CLIENTES", "Cód.Clie", "Eventos del Norte S.L.", "Ana Torres Vidal",
                "Cliente:Eventos del Nort", "Cliente:Ana Torres Vidal", "Visa", "Efectivo",
                "Totales:", "Nota: Importes CON I.V.A." } },
        // The tips left in cash in both departments; those inside a payment name the method
        // of the slot that carries them, and all are totalled.
        { "ListadoPropinasFecha", "ListadoPropinasFecha", "2",
            { "LISTADO PROPINAS A FECHA", "Forma Pago", "Dpto : Restaurante", "Dpto : Bar",
                "2,00    Efectivo", "1,00    Efectivo", "1,50    Efectivo", "Total Propinas",
                "       Efectivo : ", "          Total : " } },
        // The desserts invited on the restaurant's bills, at no price, with their cost.
        { "ListCargosInvitados", "ListCargosInvitados", "2",
            { "INVITACIONES CARGOS EN FACTURA", "Tarta de queso", "Familia: Postres",
                "Totales:", "Nota: Importes sin I.V.A." } },
        // With the period set, the restaurant's lines at tariff M.
        { "VentasAllInclusive", "VentasAllInclusive", "1",
            { "VENTAS ALL INCLUSIVE", "Comida Bebida", "Familia: Entran",
                "Totales:", "Nota: Importes sin I.V.A." } },
        // The restaurant's invitation tickets by the person who authorised them, by day and
        // by dish.
        { "VentasInvitacionPersonal", "VentasInvitacionPersonal", "1",
            { "VENTAS INVITACIONES X PERSONAL", "Dpto  Del: Restaurante al: Restaurante",
                "Total Personal: Dirección", "Total Personal: Jefe de Sala", "Invitación",
                "Totales:", "Nota: Importes sin I.V.A." } },
        { "VentasInvitacionesFecha", "VentasInvitacionesFecha", "1",
            { "VENTAS POR FECHA", "Mesas", "Totales:", "Media X Mesa", "PAX's X Dia",
                "Nota: Importes sin I.V.A." } },
        { "VentasTicketsInvitacion", "VentasTicketsInvitacion", "1",
            { "VENTAS POR PLATOS (Familias) (Solo Invitaciones)",
                "Familia: ", "Invita: ", "Totales:", "Nota: Importes sin I.V.A." } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        vistos.clear();
        avisos.clear();
        captura = QString::fromLatin1(c.captura);
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->cFecIni->setDate((**rango).value(0).toDate());
        w->cFecFin->setDate((**rango).value(1).toDate());
        w->cDptoFinal->setText(QString::fromLatin1(c.dptoFinal));
        w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
        w->show();
        QAction *item = w->findChild<QAction *>(QString::fromLatin1(c.item));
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

// "Ventas Productos Diario" from the window on the demo site, for the bar's month: the
// workbook saved and opened, a row per article, day and department, then "Listado Finalizado";
// with "<< Por Pantalla >>" the same sheet in the viewer.
TEST_P(ListadosVentasVentana, TheDailyWorkbookOfTheDemoMonth)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 2"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    terminal::Param.nCodDpto = 2;
    captura = QStringLiteral("VentasProductosDiario");
    test::ProgramasFalsos falsos;
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("VentasProductosDiario"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Listado generado: Listado Finalizado") });
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto celdas = stats::prueba::celdasGuardadas(args.front());
    ASSERT_FALSE(celdas.empty());
    EXPECT_EQ(celdas.at(QStringLiteral("A3")), QStringLiteral("VENTAS X PLATOS DETALLADO"));
    EXPECT_EQ(celdas.at(QStringLiteral("A5")), QStringLiteral("Dpto  Del: Bar al: Bar"));
    EXPECT_EQ(celdas.at(QStringLiteral("F8")), QStringLiteral("Departamento"));
    EXPECT_EQ(celdas.at(QStringLiteral("F9")), QStringLiteral("Bar"));
    int totales = 0;
    for (const auto &[ref, valor] : celdas)
        if (valor == QStringLiteral("Totales:"))
            totales = ref.mid(1).toInt();
    // The bar's three services a day, over the month: far more than one row a day.
    EXPECT_GT(totales, 9 + 30 * 3);

    avisos.clear();
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    item->trigger();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Listado generado: Listado Finalizado") });
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "VENTAS X PLATOS DETALLADO", "Dpto  Del: Bar al: Bar", "Cód.Artículo",
             "Departamento", "Totales:", "Nota: Importes con Iva" })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                              << vistos[0].toStdString();
}

// "Productos Vendidos por Horas" from the window on the demo site, the restaurant's month
// between 13:00 and 15:59 on screen: the lines by hour in the viewer, both hour boxes empty
// afterwards. "Ventas Productos por Horas" with the boxes 13 and 15: they read 13:00 and
// 15:00, the workbook saved and opened with the hours' rows.
TEST_P(ListadosVentasVentana, TheHourlyProductListingsOfTheDemoMonth)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    captura = QStringLiteral("ProductosVendidosHoras");
    test::ProgramasFalsos falsos;
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->HoraIni->setText(QStringLiteral("13"));
    w->HoraFin->setText(QStringLiteral("15"));
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("ProductosVendidosHoras"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t :
        { "VENTAS PRODUCTOS x HORAS", "Descripción", "Totales:", "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("     13:"))) << vistos[0].toStdString();
    EXPECT_FALSE(vistos[0].contains(QStringLiteral("     12:")));
    EXPECT_TRUE(w->HoraIni->text().isEmpty());
    EXPECT_TRUE(w->HoraFin->text().isEmpty());
    EXPECT_EQ(w->ProgressBar1->value(), 0);

    w->HoraIni->setText(QStringLiteral("13"));
    w->HoraFin->setText(QStringLiteral("15"));
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    QAction *articulos = w->findChild<QAction *>(QStringLiteral("VentasProductosHoras"));
    ASSERT_NE(articulos, nullptr);
    articulos->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(w->HoraIni->text(), QStringLiteral("13:00"));
    EXPECT_EQ(w->HoraFin->text(), QStringLiteral("15:00"));
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto celdas = stats::prueba::celdasGuardadas(args.front());
    EXPECT_EQ(celdas.at(QStringLiteral("A3")), QStringLiteral("VENTAS X ARTICULO Y HORAS"));
    EXPECT_EQ(celdas.at(QStringLiteral("A8")), QStringLiteral("Descripcion"));
    QStringList horas;
    for (const auto &[ref, valor] : celdas)
        if (ref.startsWith(u'A')
            && (valor == QStringLiteral("13") || valor == QStringLiteral("14")
                || valor == QStringLiteral("15")))
            horas << valor;
    horas.sort();
    EXPECT_FALSE(horas.isEmpty());
    EXPECT_EQ(horas.removeDuplicates(), 0);
}

// Clicks `item` on the window over the demo's whole month (departments 1 to 2), to `destino`.
std::function<FrmEsta *(const char *, const QString &)> demoMes(Db &db)
{
    auto rango = db.first(QStringLiteral("SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ"));
    EXPECT_TRUE(rango.ok() && rango->has_value());
    const QDate desde = Db::toDate((**rango).value(0)), hasta = Db::toDate((**rango).value(1));
    Clock::set(QDateTime(hasta.addDays(1), QTime(10, 0)));
    return [desde, hasta](const char *item, const QString &destino) {
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        w->cFecIni->setDate(desde);
        w->cFecFin->setDate(hasta);
        w->cDptoFinal->setText(QStringLiteral("2"));
        w->cImp->setCaption(destino);
        w->show();
        QAction *accion = w->findChild<QAction *>(QString::fromLatin1(item));
        EXPECT_NE(accion, nullptr) << item;
        if (accion)
            accion->trigger();
        return w;
    };
}

// The profit, staff cost and inventory workbooks from the window on the demo site, over the
// whole month: in the viewer on screen, and saved and opened for Excel.
TEST_P(ListadosVentasVentana, TheStaffAndStockWorkbooksOfTheDemoMonth)
{
    const auto pulsa = demoMes(db());
    const struct
    {
        const char *item;
        const char *captura;
        std::vector<const char *> textos; // on screen
        std::vector<std::pair<const char *, const char *>> celdas; // saved
        QStringList avisos;
    } casos[] = {
        { "ListadoBeneficioPeriodo", "ListadoBeneficioPeriodo",
            { "LISTADO BENEFICIO A PERIODO", "Coste Materia Prima", "Total Beneficio: Restaurante",
                "Total Beneficio: Bar" },
            { { "A3", "LISTADO BENEFICIO A PERIODO" }, { "A8", "Dpto" }, { "A9", "1" } }, {} },
        { "ListadoBeneficioAcumulado", "ListadoBeneficioAcumulado",
            { "LISTADO BENEFICIO A PERIODO" }, { { "A3", "LISTADO BENEFICIO A PERIODO" } }, {} },
        { "ListadoCostePersonal", "ListadoCostePersonal",
            { "LISTADO COSTES PERSONAL", "Horas Trabajas", "Administrador", "Carmen Ruiz",
                "Jorge Martín", "Lucía Gómez", "TOTAL" },
            { { "A3", "LISTADO COSTES PERSONAL" }, { "A9", "Administrador" }, { "B9", "10:00:00" },
                { "D9", "8.08" } },
            {} },
        { "ListadoInventarioArticulos", "ListadoInventarioArticulos",
            { "LISTADO INVENTARIO ARTICULOS", "EXISTENCIA FINAL", "Agua mineral", "Whisky" },
            { { "D3", "DESCRIPCION" }, { "D4", "Agua mineral" } },
            { QStringLiteral("KUZ: Listado Terminado") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        vistos.clear();
        avisos.clear();
        captura = QString::fromLatin1(c.captura);
        FrmEsta *w = pulsa(c.item, QStringLiteral("<< Por Pantalla >>"));
        EXPECT_EQ(avisos, c.avisos);
        ASSERT_EQ(vistos.size(), 1);
        for (const char *t : c.textos)
            EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                                  << vistos[0].toStdString();
        EXPECT_EQ(w->ProgressBar1->value(), 0);
        Forms::unload<FrmEsta>();

        vistos.clear();
        avisos.clear();
        test::ProgramasFalsos falsos;
        pulsa(c.item, QStringLiteral("<< Excel >>"));
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_TRUE(vistos.isEmpty());
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        const auto guardadas = stats::prueba::celdasGuardadas(args.front());
        for (const auto &[ref, texto] : c.celdas) {
            const auto it = guardadas.find(QString::fromLatin1(ref));
            ASSERT_NE(it, guardadas.end()) << ref;
            EXPECT_EQ(it->second, QString::fromUtf8(texto)) << ref;
        }
        Forms::unload<FrmEsta>();
    }
}

// "Listado Tarifas Productos" opens a copy of the report folder's macro workbook, and names the
// file it misses.
TEST_P(ListadosVentasVentana, TheTariffWorkbookOpensItsCopy)
{
    const auto pulsa = demoMes(db());
    QTemporaryDir informes;
    ASSERT_TRUE(informes.isValid());
    QFile f(informes.filePath(QStringLiteral("Excel_TarifasEscandalloFamilia.xlsm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04");
    f.close();
    terminal::Param.lRutaInformesExcel = informes.path() + QLatin1Char('/');
    {
        test::ProgramasFalsos falsos;
        pulsa("ListadosTarifasProductos", QStringLiteral("Listados;LPT1"));
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        EXPECT_TRUE(args.front().startsWith(stats::ListadoExcel::carpetaListados()));
    }
    Forms::unload<FrmEsta>();
    f.remove();
    pulsa("ListadosTarifasProductos", QStringLiteral("Listados;LPT1"));
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Aviso: No se ha podido abrir el fichero ") + f.fileName() });
    terminal::Param.lRutaInformesExcel = QStringLiteral("0");
}

// "Listado Control de Sala" from the window on the demo site, for the bar's month, whatever the
// destination: the workbook saved and opened, rooms 101 and 102 every morning, one shift's
// subtotal and the total.
TEST_P(ListadosVentasVentana, TheBreakfastRoomControlOfTheDemoMonth)
{
    auto rango = db().first(QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM Desayunos"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    test::ProgramasFalsos falsos;
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->cDptoIni->setText(QStringLiteral("2"));
    w->cDptoFinal->setText(QStringLiteral("2"));
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("ListadoControlSalas"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(vistos.isEmpty());
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto celdas = stats::prueba::celdasGuardadas(args.front());
    ASSERT_FALSE(celdas.empty());
    EXPECT_EQ(celdas.at(QStringLiteral("A3")), QStringLiteral("LISTADO CONTROL SALA"));
    EXPECT_EQ(celdas.at(QStringLiteral("A5")), QStringLiteral("Dpto  Del: Bar al: Bar"));
    EXPECT_EQ(celdas.at(QStringLiteral("C8")), QStringLiteral("Cargos Servidos"));
    EXPECT_EQ(celdas.at(QStringLiteral("E9")), QStringLiteral("101"));
    EXPECT_EQ(celdas.at(QStringLiteral("E10")), QStringLiteral("102"));
    EXPECT_EQ(celdas.at(QStringLiteral("A70")), QStringLiteral("TURNO: Mañana"));
    EXPECT_EQ(celdas.at(QStringLiteral("A72")), QStringLiteral("TOTAL SERVICIOS: "));
    EXPECT_EQ(celdas.at(QStringLiteral("C72")), QStringLiteral("90"));
    EXPECT_EQ(celdas.at(QStringLiteral("F72")), QStringLiteral("1"));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

// "Ventas por Camarero" of the demo month in the viewer, the invitation question answered (the
// fixture accepts it: the first department's invitation tickets stay out), with its waiter
// blocks and totals; then the month's closings, a workbook whatever the destination.
TEST_P(ListadosVentasVentana, TheWaiterListingsOfTheDemoMonth)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    captura = QStringLiteral("VentasxCamarero");
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    // The month's first day: its waiters' blocks and the totals on one screen.
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(0).toDate());
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("VentasxCamarero"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de invitación?") });
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "VENTAS POR CAMARERO", "Unidades",
             "Camarero:", "Camarero: ", "Totales:", "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                              << vistos[0].toStdString();
    EXPECT_EQ(w->ProgressBar1->value(), 0);

    avisos.clear();
    test::ProgramasFalsos falsos;
    w->cImp->setCaption(QStringLiteral("Listados"));
    QAction *cierres = w->findChild<QAction *>(QStringLiteral("ListadoOperacionesCierre"));
    ASSERT_NE(cierres, nullptr);
    cierres->trigger();
    EXPECT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")).size(), 1);
}

// The subscribers' operations and the diners and amounts of the demo month from the window,
// each a workbook whatever the destination: the subscriber's two operations and their total,
// then "Listado Terminado"; a row per day and department in the data sheet of a copy of the
// site's workbook.
TEST_P(ListadosVentasVentana, TheSubscribersAndDinersWorkbooksOfTheDemoMonth)
{
    const auto pulsa = demoMes(db());
    QTemporaryDir informes;
    ASSERT_TRUE(stats::prueba::LibroComensales {}.escribe(
        informes.filePath(QStringLiteral("Excel_ComensalesImportes.xlsm"))));
    terminal::Param.lRutaInformesExcel = informes.path() + u'/';
    test::ProgramasFalsos falsos;
    QStringList guardados;
    for (const char *item : { "ListadoPromocionesCliente", "ListadoComensalesImportes" }) {
        pulsa(item, QStringLiteral("Listados;LPT1"));
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1) << item;
        guardados << args.front();
        QFile::remove(falsos.registro(QStringLiteral("xdg-open")));
    }
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    const auto operaciones = stats::prueba::celdasGuardadas(guardados[0]);
    EXPECT_TRUE(operaciones.at(QStringLiteral("A1"))
                    .startsWith(QStringLiteral("LISTADO OPERACIONES PROMOCIONES   ")));
    EXPECT_EQ(operaciones.at(QStringLiteral("A4")), QStringLiteral("1001"));
    EXPECT_EQ(operaciones.at(QStringLiteral("F5")), QStringLiteral("Marta"));
    EXPECT_EQ(operaciones.at(QStringLiteral("A6")), QStringLiteral("TOTAL OPERACIONES:"));
    EXPECT_EQ(operaciones.at(QStringLiteral("E6")).toDouble(), 4.75);
    const auto partes = stats::prueba::partesZip(guardados[1]);
    ASSERT_EQ(partes.count(QStringLiteral("xl/worksheets/sheet2.xml")), 1u);
    const QStringList dias
        = stats::prueba::filasHoja(partes.at(QStringLiteral("xl/worksheets/sheet2.xml")));
    ASSERT_GE(dias.size(), 3);
    EXPECT_EQ(
        dias[0], QStringLiteral("Fecha|Departamento|Tickets|Comensales|Importe|Comida|Bebida"));
    EXPECT_EQ(dias[1].section(u'|', 1, 1), QStringLiteral("1 Restaurante"));
    EXPECT_EQ(dias[2].section(u'|', 1, 1), QStringLiteral("2 Bar"));
    const auto grupos = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT FechaHotel, Departamento FROM TiraZ) t"));
    ASSERT_TRUE(grupos.ok());
    EXPECT_EQ(dias.size() - 1, grupos->toInt());
}

KUZ_INSTANTIATE_DB_TEST(ListadosVentasVentana);

} // namespace listados_ventas_ventana_tests
