// The statistics window on the demo site: how it opens, its lists, option group, parameters and
// destination, and the menu items that run a registered listing or say they are not available.
#include "app/main/MenuAreas.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "platform/core/Clock.h"
#include "platform/core/IniFile.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "stats/FrmEsta.h"
#include "stats/PartesZip.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "support/TestEnvironment.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace frm_esta_tests {

class FrmEstaVentana : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        Param.nCodDpto = 1;
        Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        Modal::script([this](QDialog &d) {
            if (dialogo) {
                dialogo(d);
                return;
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        stats::registraListados(); // the program's listings again, in place of a test's
        Forms::unload<FrmEsta>();
        Clock::set({});
        DbTest::TearDown();
    }
    FrmEsta *abre()
    {
        auto *w = Forms::get<FrmEsta>();
        w->activate();
        return w;
    }
    static QAction *item(FrmEsta &w, const char *nombre)
    {
        return w.findChild<QAction *>(QString::fromLatin1(nombre));
    }
    std::function<void(QDialog &)> dialogo;
    QStringList avisos;
};

TEST_P(FrmEstaVentana, OpensOnTheTerminalsDepartmentYesterdayAndEverything)
{
    RawPrinter::shared().configure({ { QStringLiteral("Caja"), QStringLiteral("spool:/tmp") } });
    RawPrinter::shared().setDefault(QStringLiteral("Caja"));
    FrmEsta *w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estadísticas KUZ"));
    EXPECT_EQ(w->cDptoIni->text(), QStringLiteral("1"));
    EXPECT_EQ(w->cDptoFinal->text(), QStringLiteral("1"));
    const QString nombre = w->txtDptoIni->text();
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_EQ(w->txtDptoFin->text(), nombre);
    // Leap years aside, the day before 1 March is the month's end.
    EXPECT_EQ(w->cFecIni->date(), QDate(2026, 2, 28));
    EXPECT_EQ(w->cFecFin->date(), QDate(2026, 2, 28));
    EXPECT_TRUE(w->cImp->caption().startsWith(QStringLiteral("Caja")))
        << w->cImp->caption().toStdString();
    EXPECT_TRUE(w->Option1[3]->isChecked());
    EXPECT_EQ(w->ComboTarifas->currentText(), QStringLiteral("< TODAS >"));
    EXPECT_EQ(w->copias, 1);
    EXPECT_TRUE(w->frmDatos->isVisibleTo(w));
    for (QWidget *f :
        { static_cast<QWidget *>(w->frmVentas), static_cast<QWidget *>(w->fParametros),
            static_cast<QWidget *>(w->fListDptos), static_cast<QWidget *>(w->fListCamareros) })
        EXPECT_FALSE(f->isVisibleTo(w)) << f->objectName().toStdString();
    // A code that is no department leaves its name empty, with no message.
    w->cDptoFinal->setText(QStringLiteral("999"));
    EXPECT_TRUE(w->txtDptoFin->text().isEmpty());
    EXPECT_TRUE(avisos.isEmpty());
    RawPrinter::shared().configure({});
}

TEST_P(FrmEstaVentana, ListsAreReadAfreshAndTheirTicksAreTheSelection)
{
    FrmEsta *w = abre();
    w->Command10_Click();
    ASSERT_TRUE(w->fListDptos->isVisibleTo(w));
    ASSERT_GT(w->ListDptos->topLevelItemCount(), 1);
    w->ListDptos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w->ListDptos->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const QList<int> dos = FrmEsta::marcados(*w->ListDptos);
    EXPECT_EQ(dos.size(), 2);
    EXPECT_EQ(
        w->ListDptos->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("Indice2"));
    w->Command9_Click();
    EXPECT_FALSE(w->fListDptos->isVisibleTo(w));
    EXPECT_EQ(FrmEsta::marcados(*w->ListDptos), dos); // the ticks stay
    // A second fill: two headings again and no tick.
    w->Command10_Click();
    EXPECT_EQ(w->ListDptos->columnCount(), 2);
    EXPECT_EQ(w->ListDptos->headerItem()->text(0), QStringLiteral("Codigo"));
    EXPECT_EQ(w->ListDptos->headerItem()->text(1), QStringLiteral("Departamento"));
    EXPECT_TRUE(FrmEsta::marcados(*w->ListDptos).isEmpty());

    // "Por Camarero" fills the waiters; any other option of the group only selects itself.
    w->Option1[4]->click();
    EXPECT_TRUE(w->fListCamareros->isVisibleTo(w));
    EXPECT_EQ(w->ListCamareros->headerItem()->text(1), QStringLiteral("Nombre"));
    EXPECT_GT(w->ListCamareros->topLevelItemCount(), 0);
    w->Command11_Click();
    w->Option2->click();
    EXPECT_TRUE(w->Option2->isChecked());
    for (QRadioButton *o : w->Option1)
        EXPECT_FALSE(o->isChecked()) << o->text().toStdString();
    EXPECT_FALSE(w->fListCamareros->isVisibleTo(w));
}

TEST_P(FrmEstaVentana, ParametersAcceptSetsTheVatFormCancelClearsTheFilters)
{
    FrmEsta *w = abre();
    item(*w, "Parametros")->trigger();
    ASSERT_TRUE(w->fParametros->isVisibleTo(w));
    w->cParam3->setChecked(true);
    w->bAceptar_Click();
    EXPECT_FALSE(w->fParametros->isVisibleTo(w));
    EXPECT_TRUE(w->cIvaIncluido);

    item(*w, "Parametros")->trigger();
    w->cParam3->setChecked(false);
    w->cParam4->setChecked(true);
    w->cFiltroHab->setChecked(true);
    w->txtNhab->setText(QStringLiteral("1"));
    w->cFiltroMesa->setChecked(true);
    w->txtNmesa->setText(QStringLiteral("12"));
    w->ComboTarifas->setCurrentIndex(2);
    w->bCancelar_Click();
    EXPECT_FALSE(w->cFiltroHab->isChecked());
    EXPECT_FALSE(w->cFiltroMesa->isChecked());
    EXPECT_TRUE(w->txtNhab->text().isEmpty());
    EXPECT_TRUE(w->txtNmesa->text().isEmpty());
    EXPECT_TRUE(w->cIvaIncluido); // only Aceptar takes the VAT box
    EXPECT_TRUE(w->cParam4->isChecked());
    EXPECT_EQ(w->ComboTarifas->currentIndex(), 2);
}

TEST_P(FrmEstaVentana, TheDestinationIsWrittenToTheConfigurationEvenOnCancel)
{
    test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
    FrmEsta *w = abre();
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    dialogo = [](QDialog &d) { d.reject(); };
    w->Command6_Click();
    EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
    const auto ini = IniFile::load(rutaOrbanzaIni());
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->value(QStringLiteral("Orbanza"), QStringLiteral("cImpresora")),
        QStringLiteral("<< Por Pantalla >>"));
    EXPECT_EQ(ini->value(QStringLiteral("Orbanza"), QStringLiteral("IDKuz")), QStringLiteral("1"));
}

TEST_P(FrmEstaVentana, AnItemRunsItsListingWithTheWindowsSelectionElseSaysItIsNotAvailable)
{
    FrmEsta *w = abre();
    std::optional<stats::SeleccionEstadistica> vista;
    stats::registraListado(QStringLiteral("ListadosDescuentos"),
        [&](const stats::SeleccionEstadistica &s, stats::ContextoListado &c) {
            vista = s;
            c.progreso(4, 2);
            auto escrita = s;
            escrita.horaIni = QStringLiteral("13");
            c.devuelve(escrita);
            return Status();
        });
    w->cDptoFinal->setText(QStringLiteral("2"));
    w->Option1[1]->click();
    w->ComboTarifas->setCurrentIndex(1);
    w->cImp->setCaption(QStringLiteral("Caja;LPT1:"));
    item(*w, "ListadosDescuentos")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->dptoIni, QStringLiteral("1"));
    EXPECT_EQ(vista->dptoFin, QStringLiteral("2"));
    EXPECT_EQ(vista->fechaIni, QDate(2026, 2, 28));
    EXPECT_EQ(vista->filtro, stats::FiltroEstadistica::Bebida);
    EXPECT_EQ(vista->tarifa, stats::TarifaEstadistica::Tarifa1);
    EXPECT_EQ(vista->destino.impresora, QStringLiteral("Caja"));
    EXPECT_EQ(w->HoraIni->text(), QStringLiteral("13")); // written back for the next one
    EXPECT_EQ(w->ProgressBar1->value(), 0); // at rest once the listing ended

    // An item whose listing is not there.
    stats::registraListado(QStringLiteral("ListProductosFechaAlta"), {});
    item(*w, "ListProductosFechaAlta")->trigger();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Opción no disponible")))
        << avisos[0].toStdString();
    // Every item of the table is on the bar, enabled.
    auto *ventas = w->findChild<QMenu *>(QStringLiteral("ListadosVentas"));
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(ventas->actions().size(), 11);
    for (QAction *a : ventas->actions())
        EXPECT_TRUE(a->isEnabled());
}

TEST_P(FrmEstaVentana, TheMenuItemOpensTheWindowOnTheDemoSite)
{
    QStringList visto;
    dialogo = [&](QDialog &d) {
        auto *w = qobject_cast<FrmEsta *>(&d);
        ASSERT_NE(w, nullptr) << d.objectName().toStdString();
        visto << w->windowTitle() << w->cDptoIni->text() + u'/' + w->txtDptoIni->text();
        w->Command7_Click();
    };
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("FrmEsta"), {}));
    ASSERT_EQ(visto.size(), 2);
    EXPECT_EQ(visto[0], QStringLiteral("Estadísticas KUZ"));
    EXPECT_TRUE(visto[1].startsWith(QStringLiteral("1/"))) << visto[1].toStdString();
    EXPECT_GT(visto[1].size(), 2);
    // The discount listings are registered with it.
    EXPECT_TRUE(stats::buscaListado(QStringLiteral("ListadosDescuentos")));
    EXPECT_TRUE(stats::buscaListado(QStringLiteral("ListadoDescuentoSegmentos")));
}

// The workbook-only origin/segment listing through the window on the demo. "<< Por
// Pantalla >>": "Listado Terminado", then the viewer shows the sheet, amounts with a decimal
// comma, and no file is saved. "<< Excel >>" where no program opens the workbook: the notice
// names where it was saved, and the saved sheet holds its amounts as numbers.
TEST_P(FrmEstaVentana, AWorkbookOnlyListingShowsOnScreenAndSaysWhereItIsSaved)
{
    auto rango = db().first(QStringLiteral("SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ "
                                           "WHERE ID_OrigenVenta <> 0 AND ID_SegmentoVenta <> 0 "
                                           "AND Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    FrmEsta *w = abre();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(0).toDate());
    w->cDptoFinal->setText(QStringLiteral("1"));
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    QStringList vistos;
    dialogo = [&](QDialog &d) {
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistos << v->cTexto->toPlainText();
            EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmEsta-origen-pantalla")));
            EXPECT_TRUE(test::guardaEnPantalla(
                *v, QStringLiteral("FrmEsta-origen-pantalla-1920"), QSize(1920, 1080)));
            QTest::mouseClick(v->bCerrar, Qt::LeftButton);
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    };
    w->show();
    item(*w, "ListadoOrigenSegmentoVenta")->trigger();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "LISTADO VENTAS POR SEGMENTO Y ORIGEN", "Importe Total sin Iva",
             "Ticket medio x cubierto", "TOTALES" })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                              << vistos[0].toStdString();
    EXPECT_TRUE(vistos[0].contains(QRegularExpression(QStringLiteral(" [0-9]+,[0-9]{2}\\b"))))
        << vistos[0].toStdString();
    EXPECT_FALSE(vistos[0].contains(QRegularExpression(QStringLiteral("[0-9]\\.[0-9]{2}\\b"))))
        << vistos[0].toStdString();
    const QDir listados(stats::ListadoExcel::carpetaListados());
    EXPECT_TRUE(listados.entryList(QDir::Files).isEmpty());

    // "<< Excel >>", and an xdg-open that finds no program for the file.
    avisos.clear();
    vistos.clear();
    test::ProgramasFalsos sinPrograma({ "xdg-open" }, 3);
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    item(*w, "ListadoOrigenSegmentoVenta")->trigger();
    for (int t = 0; t < 5000 && avisos.size() < 2; t += 20)
        QTest::qWait(20);
    EXPECT_TRUE(vistos.isEmpty());
    const QStringList ficheros = listados.entryList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    const QString ruta = listados.filePath(ficheros.front());
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("KUZ: Listado Terminado"),
            QStringLiteral("Aviso: Ningún programa ha abierto el listado. Se ha guardado en %1")
                .arg(ruta) }));
    const auto partes = stats::prueba::partesZip(ruta);
    ASSERT_TRUE(partes.count(QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString hoja = QString::fromUtf8(partes.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    // The first ticket's total without VAT (J4) and its date (A4) are numbers, not strings.
    for (const char *celda : { "J4", "M4", "A4" }) {
        const auto m = QRegularExpression(
            QStringLiteral("<c r=\"%1\"([^>]*)><v>[-0-9.]+</v>").arg(QLatin1String(celda)))
                           .match(hoja);
        ASSERT_TRUE(m.hasMatch()) << celda << "\n" << hoja.left(3000).toStdString();
        EXPECT_FALSE(m.captured(1).contains(QStringLiteral("t=\"s\""))) << celda;
    }
}

// The family, code and hour boxes: a tap opens the keypad on the box and what it types lands
// there ("," for ":"); a keyboard types in them; the listing reads them as typed, and what it
// writes back (the hours completed, the room and table filters) shows in the window.
TEST_P(FrmEstaVentana, TheRangeAndHourBoxesTakeTheKeypadAndTheKeyboard)
{
    FrmEsta *w = abre();
    w->show();
    QStringList teclados;
    QList<int> teclas;
    dialogo = [&](QDialog &d) {
        if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
            teclados << (k->oControl ? k->oControl->objectName() : QString());
            for (int t : teclas)
                k->pressKey(t);
            k->bAceptar->press();
            return;
        }
        avisos << test::textoDialogo(d);
        d.reject();
    };
    const struct
    {
        TextField *caja;
        QList<int> teclas; // 12 is the keypad's ","
        const char *texto;
    } tecleos[] = {
        { w->IniFam, { 1 }, "1" },
        { w->FinFam, { 9 }, "9" },
        { w->IniCod, { 1, 0, 0 }, "100" },
        { w->FinCod, { 9, 9, 9 }, "999" },
        { w->HoraIni, { 9, 12, 3, 0 }, "9,30" },
    };
    for (const auto &t : tecleos) {
        SCOPED_TRACE(t.caja->objectName().toStdString());
        EXPECT_FALSE(t.caja->isReadOnly());
        teclas = t.teclas;
        QTest::mouseClick(t.caja, Qt::LeftButton);
        EXPECT_EQ(t.caja->text(), QLatin1String(t.texto));
        EXPECT_EQ(w->focusWidget(), t.caja); // the keyboard types where the finger was
    }
    EXPECT_EQ(teclados,
        (QStringList { QStringLiteral("IniFam"), QStringLiteral("FinFam"), QStringLiteral("IniCod"),
            QStringLiteral("FinCod"), QStringLiteral("HoraIni") }));
    // The keyboard, in the box that has the focus.
    w->HoraFin->setFocus();
    QTest::keyClicks(w->HoraFin, QStringLiteral("14:30"));
    EXPECT_EQ(w->HoraFin->text(), QStringLiteral("14:30"));
    EXPECT_EQ(teclados.size(), 5);

    w->Check1[0]->setChecked(true);
    w->CheckHoras->setChecked(true);
    std::optional<stats::SeleccionEstadistica> vista;
    stats::registraListado(QStringLiteral("ListadosDescuentos"),
        [&](const stats::SeleccionEstadistica &s, stats::ContextoListado &c) {
            vista = s;
            auto escrita = s;
            escrita.horaIni = QStringLiteral("9:30");
            escrita.filtroHabitacion = true;
            escrita.habitacion = QStringLiteral("101");
            escrita.filtroMesa = true;
            escrita.mesa = QStringLiteral("5");
            c.devuelve(escrita);
            return Status();
        });
    item(*w, "ListadosDescuentos")->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->famIni, QStringLiteral("1"));
    EXPECT_EQ(vista->famFin, QStringLiteral("9"));
    EXPECT_EQ(vista->codIni, QStringLiteral("100"));
    EXPECT_EQ(vista->codFin, QStringLiteral("999"));
    EXPECT_EQ(vista->horaIni, QStringLiteral("9,30"));
    EXPECT_EQ(vista->horaFin, QStringLiteral("14:30"));
    const auto condicion = stats::CondicionEstadistica(
        *vista, stats::CampoEstadistica::FamiliaCodigo | stats::CampoEstadistica::Horas);
    ASSERT_TRUE(condicion.ok()) << condicion.error().toStdString();
    EXPECT_EQ(
        condicion->valores, (QVariantList { 1, 9, 100, 999, QTime(9, 30), QTime(14, 30, 59) }));
    EXPECT_EQ(w->HoraIni->text(), QStringLiteral("9:30"));
    EXPECT_TRUE(w->cFiltroHab->isChecked());
    EXPECT_EQ(w->txtNhab->text(), QStringLiteral("101"));
    EXPECT_TRUE(w->cFiltroMesa->isChecked());
    EXPECT_EQ(w->txtNmesa->text(), QStringLiteral("5"));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-cajas")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-cajas-1920"), QSize(1920, 1080)));

    // A listing's end that unticks the room filter and empties its box.
    stats::registraListado(QStringLiteral("ListadosDescuentos"),
        [&](const stats::SeleccionEstadistica &s, stats::ContextoListado &c) {
            auto escrita = s;
            escrita.filtroHabitacion = false;
            escrita.habitacion.clear();
            c.devuelve(escrita);
            return Status();
        });
    item(*w, "ListadosDescuentos")->trigger();
    EXPECT_FALSE(w->cFiltroHab->isChecked());
    EXPECT_TRUE(w->txtNhab->text().isEmpty());
    EXPECT_TRUE(w->cFiltroMesa->isChecked());
    EXPECT_EQ(w->txtNmesa->text(), QStringLiteral("5"));
}

// A box that holds no hour stops the listing with a notice naming it; the window stays as it
// was and the listing sends nothing.
TEST_P(FrmEstaVentana, ABoxWithNoHourIsToldAndTheWindowStaysAsItWas)
{
    FrmEsta *w = abre();
    bool enviado = false;
    stats::registraListado(QStringLiteral("ListadosDescuentos"),
        [&](const stats::SeleccionEstadistica &s, stats::ContextoListado &) {
            const auto c = stats::CondicionEstadistica(s, stats::CampoEstadistica::Horas);
            if (!c.ok())
                return Status::failureOf(c);
            enviado = true;
            return Status();
        });
    w->CheckHoras->setChecked(true);
    QTest::keyClicks(w->HoraIni, QStringLiteral("9h"));
    QTest::keyClicks(w->HoraFin, QStringLiteral("24"));
    item(*w, "ListadosDescuentos")->trigger();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Aviso: La hora inicial «9h» no es una hora") });
    EXPECT_FALSE(enviado);
    EXPECT_EQ(w->HoraIni->text(), QStringLiteral("9h"));
    EXPECT_EQ(w->HoraFin->text(), QStringLiteral("24"));
    EXPECT_TRUE(w->CheckHoras->isChecked());
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

// "<< Excel >>" for a listing that has no workbook form is refused before it runs, with a
// notice that names the listing and the destination; nothing is asked, nothing is printed, and
// no print file is left.
TEST_P(FrmEstaVentana, ADestinationAListingDoesNotHaveIsRefusedByName)
{
    FrmEsta *w = abre();
    w->show();
    int preguntas = 0;
    dialogo = [&](QDialog &d) {
        avisos << test::textoDialogo(d);
        if (avisos.size() == 1 && preguntas == 0) {
            for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
                EXPECT_TRUE(test::guardaEnPantalla(
                    d, QStringLiteral("FrmEsta-excel-aviso-%1").arg(tam.width()), tam));
        }
        // The retry question answered as Enter answers it, a few times at most.
        if (d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar")) && ++preguntas < 10)
            d.accept();
        else
            d.reject();
    };
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    const char *const listados[][2] = {
        { "ventasPlatosTarifa", "Ventas por platos(Tarifas)" },
        { "ListadosDescuentos", "Listado de Descuentos" },
        { "ListaAnulacionesCamarero", "Listado Anulaciones x Camarero" },
        { "ListCargosInvitados", "Listado Cargos Invitados" },
    };
    for (const auto &[nombre, caption] : listados) {
        SCOPED_TRACE(caption);
        avisos.clear();
        item(*w, nombre)->trigger();
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("Aviso: El listado «%1» no tiene salida a << Excel >>: "
                                         "elija la pantalla o una impresora")
                              .arg(QString::fromUtf8(caption)) });
    }
    EXPECT_EQ(preguntas, 0);
    EXPECT_TRUE(QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }).isEmpty());
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-excel-rechazado")));
}

// A printer that never takes the job: the retry question, answered yes each time as Enter
// answers it, comes back a bounded number of times and then the listing gives up.
TEST_P(FrmEstaVentana, TheRetryQuestionOfAPrinterThatNeverOpensEnds)
{
    RawPrinter::shared().configure(
        { { QStringLiteral("Caja"), QStringLiteral("tcp://127.0.0.1:1") } });
    FrmEsta *w = abre();
    w->show();
    w->cFecIni->setDate(QDate(2000, 1, 1));
    w->cFecFin->setDate(QDate(2030, 12, 31));
    w->cDptoFinal->setText(QStringLiteral("2"));
    int preguntas = 0;
    dialogo = [&](QDialog &d) {
        avisos << test::textoDialogo(d);
        if (d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar")) && ++preguntas < 20)
            QTest::keyClick(&d, Qt::Key_Return);
        else
            d.reject();
    };
    w->cImp->setCaption(QStringLiteral("Caja;tcp://127.0.0.1:1"));
    item(*w, "ventasPlatosTarifa")->trigger();
    EXPECT_EQ(preguntas, 5) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(avisos.count(test::kReintentar), 5);
    RawPrinter::shared().configure({});
    for (const QString &f : QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }))
        QFile::remove(QDir::temp().filePath(f)); // the print file a given-up job keeps
}

// A paged listing on a text printer goes in that printer's code page, as its readable copy is
// read: "Pág." and "Café" in CP850 (0xA0, 0x82) with its line character 0xC4 for the rules; a
// CP1252 printer takes the listing as it is written (0xE1, 0xE9).
TEST_P(FrmEstaVentana, APagedListingGoesInThePrintersCodePage)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    RawPrinter::shared().configure({
        { QStringLiteral("Impresora Listados"),
            QStringLiteral("spool:") + carpeta.filePath("850") },
        { QStringLiteral("Ventana"),
            QStringLiteral("spool:") + carpeta.filePath("1252") + QStringLiteral(" CP1252") },
    });
    FrmEsta *w = abre();
    w->show();
    w->cFecIni->setDate(QDate(2000, 1, 1));
    w->cFecFin->setDate(QDate(2030, 12, 31));
    w->cDptoFinal->setText(QStringLiteral("2"));
    struct Caso
    {
        const char *impresora;
        const char *carpeta;
        QByteArray pagina;
        QByteArray plato;
        char raya;
    };
    const Caso casos[] = {
        { "Impresora Listados;", "850", "P\xA0g. 1", "\r\nCaf\x82 con leche ", char(0xC4) },
        { "Ventana;", "1252", "P\xE1g. 1", "\r\nCaf\xE9 con leche ", char(0xC4) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora);
        avisos.clear();
        w->cImp->setCaption(QString::fromLatin1(c.impresora) + QStringLiteral("spool:"));
        item(*w, "ventasPlatosTarifa")->trigger();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        const auto trabajos = test::trabajosEnCola(carpeta.filePath(c.carpeta));
        ASSERT_EQ(trabajos.size(), 1);
        const QByteArray &job = trabajos[0];
        EXPECT_TRUE(job.contains(c.pagina)) << job.left(400).toHex(' ').toStdString();
        EXPECT_TRUE(job.contains(c.plato)) << job.left(1200).toStdString();
        EXPECT_TRUE(job.contains("\r\n" + QByteArray(80, c.raya) + "\r\n"))
            << job.left(1200).toStdString();
        // The readable copy beside the job reads as the listing was written.
        QDir spool(carpeta.filePath(c.carpeta));
        const QStringList copias = spool.entryList({ QStringLiteral("*.txt") });
        ASSERT_EQ(copias.size(), 1);
        QFile copia(spool.filePath(copias[0]));
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        const QString leida = QString::fromUtf8(copia.readAll());
        EXPECT_TRUE(leida.contains(QStringLiteral("Pág. 1"))) << leida.left(600).toStdString();
        EXPECT_FALSE(leida.contains(QStringLiteral("Pßg."))) << leida.left(600).toStdString();
    }
    RawPrinter::shared().configure({});
}

TEST_P(FrmEstaVentana, Screenshot)
{
    FrmEsta *w = abre();
    w->show();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-1920"), QSize(1920, 1080)));
    w->Command10_Click();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-dptos")));
    w->Command9_Click();
    w->Parametros_Click();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmEsta-parametros")));
}

KUZ_INSTANTIATE_DB_TEST(FrmEstaVentana);

} // namespace frm_esta_tests
