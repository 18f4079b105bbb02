// "Listado de Tickets Emitidos" on the demo site, driven by clicks: its defaults, the month's
// last night by department and document, the payment view, the department reset, the listing
// command over an empty grid and the menu items without a command or with one.
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "documents/ComandosAnalisis.h"
#include "documents/ContextoAnalisis.h"
#include "documents/FrmAnalisis.h"
#include "documents/LibrosAnalisis.h"
#include "documents/ListadosFacturas.h"
#include "documents/VistasAnalisis.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "stats/PartesZip.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::FrmAnalisis;

namespace frm_analisis_tests {

class VentanaAnalisis : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        ayer = Db::toDate(*ultimo);
        Clock::set(QDateTime(ayer.addDays(1), QTime(10, 0)));
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            if (qobject_cast<dialogs::frmDptos *>(&d))
                d.reject();
            else
                d.accept();
        });
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        documents::registraComandoAnalisis(QStringLiteral("RehacerTicketPasado"), {});
        Clock::set({});
        DbTest::TearDown();
    }

    // The texts of the grid's column `col` under the group rows, at every depth.
    QStringList columna(int col, const QModelIndex &padre = {})
    {
        auto &m = w->dxDBGrid->gridModel();
        QStringList r;
        for (int i = 0; i < m.rowCount(padre); ++i) {
            const QModelIndex ix = m.index(i, 0, padre);
            if (m.isGroup(ix))
                r << columna(col, ix);
            else
                r << m.data(m.index(i, col, padre)).toString();
        }
        return r;
    }
    QStringList grupos(const QModelIndex &padre = {})
    {
        auto &m = w->dxDBGrid->gridModel();
        QStringList r;
        for (int i = 0; i < m.rowCount(padre); ++i)
            if (m.isGroup(m.index(i, 0, padre)))
                r << m.data(m.index(i, 0, padre))
                         .toString()
                         .remove(QRegularExpression(QStringLiteral(" \\(\\d+\\)$")));
        return r;
    }
    void menu(const char *item)
    {
        QAction *a = w->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }

    FrmAnalisis *w = nullptr;
    QDate ayer;
    QStringList avisos;
};

TEST_P(VentanaAnalisis, TheLastNightByDepartmentAndDocument)
{
    // As it opens: yesterday, every department, tickets, nothing loaded.
    EXPECT_EQ(w->cFecha->date(), ayer);
    EXPECT_EQ(w->cFechaFin->date(), ayer);
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));
    EXPECT_TRUE(w->cCodDpto->caption().isEmpty());
    EXPECT_EQ(w->CmbTipo->currentText(), QStringLiteral("Tickets"));
    EXPECT_FALSE(w->cDetalle->isChecked() || w->cAlbaran->isChecked());
    EXPECT_EQ(w->dxDBGrid->gridModel().rowCount(), 0);
    menu("ListadoTickets");
    EXPECT_EQ(avisos.join(u'\n').toStdString(), "Aviso: No Existen registros a listar...");
    avisos.clear();

    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(grupos(), (QStringList { "Dpto : Restaurante", "Dpto : Bar" }));
    const QStringList articulos = columna(2);
    EXPECT_TRUE(articulos.contains(QStringLiteral("Café solo(sin azúcar)")))
        << articulos.join(u'\n').toStdString();
    // The ticket paid in two: 30,00 in cash, then 12,50 by Visa.
    const QStringList totales = columna(6);
    const QStringList segundos = columna(8);
    const int fila = int(articulos.indexOf(QStringLiteral("Café solo(sin azúcar)")));
    ASSERT_GE(fila, 0);
    EXPECT_EQ(totales.value(fila), QStringLiteral("30,00"));
    EXPECT_EQ(segundos.value(fila), QStringLiteral("12,50"));
    EXPECT_EQ(columna(9).value(fila), QStringLiteral("Visa"));
    EXPECT_EQ(columna(7).value(fila), QStringLiteral("Efectivo"));
    // The focused row is the command's document.
    auto &m = w->dxDBGrid->gridModel();
    const QModelIndex restaurante = m.index(0, 0);
    w->dxDBGrid->setCurrentIndex(m.index(0, 0, restaurante));
    const auto sel = w->seleccion();
    ASSERT_TRUE(sel.filaActual.has_value());
    EXPECT_EQ(sel.filaActual->departamento, 1);
    EXPECT_GT(sel.filaActual->nTiquet, 0);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis")));
    // The payment columns, with their pictures, scrolled into sight.
    w->dxDBGrid->scrollTo(m.index(0, 9, restaurante));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-1920"), QSize(1920, 1080)));

    // The department picker cancelled: nothing changes.
    QTest::mouseClick(w->cCodDpto, Qt::LeftButton);
    ASSERT_EQ(avisos.size(), 1); // the picker came up, and the script closed it
    avisos.clear();
    EXPECT_TRUE(w->cCodDpto->caption().isEmpty());
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));

    // One department, as the picker leaves it, then back to all by a click on its name.
    w->cCodDpto->setCaption(QStringLiteral("2"));
    w->cDpto->setCaption(QStringLiteral("Bar"));
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    EXPECT_EQ(grupos(), QStringList { "Dpto : Bar" });
    QTest::mouseClick(w->cDpto, Qt::LeftButton);
    EXPECT_TRUE(w->cCodDpto->caption().isEmpty());
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));

    // "Tipos de Pago": every department again, by method; clearing the box loads nothing.
    QTest::mouseClick(w->cAlbaran, Qt::LeftButton);
    ASSERT_TRUE(w->cAlbaran->isChecked());
    const QStringList dptos = grupos();
    EXPECT_EQ(dptos, (QStringList { "Dpto : Restaurante", "Dpto : Bar" }));
    EXPECT_TRUE(grupos(m.index(0, 0)).contains(QStringLiteral("Forma Pago : Efectivo")));
    EXPECT_TRUE(columna(2).contains(QStringLiteral("Café solo")));
    QTest::mouseClick(w->cAlbaran, Qt::LeftButton);
    EXPECT_EQ(grupos(), dptos);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

TEST_P(VentanaAnalisis, MenuItemsRunTheirCommandsWithTheSelection)
{
    // An item with no command (the start-up registers this one).
    documents::registraComandoAnalisis(QStringLiteral("RehacerTicketPasado"), {});
    menu("RehacerTicketPasado");
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Rehacer Factura Pasada")))
        << avisos[0].toStdString();
    avisos.clear();

    documents::SeleccionAnalisis vista;
    documents::registraComandoAnalisis(QStringLiteral("RehacerTicketPasado"),
        [&](QWidget *ventana, const documents::SeleccionAnalisis &s) {
            EXPECT_EQ(ventana, w);
            vista = s;
            documents::CambiosAnalisis c;
            c.RTiquet = QStringLiteral("12");
            c.CmbTipo = QStringLiteral("Albaranes");
            return c;
        });
    w->CmbTipo->setCurrentText(QStringLiteral("Invitaciones"));
    QTest::mouseClick(w->cDetalle, Qt::LeftButton);
    menu("RehacerTicketPasado");
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(vista.CmbTipo, QStringLiteral("Invitaciones"));
    EXPECT_TRUE(vista.cDetalle);
    EXPECT_EQ(vista.cFecha, ayer);
    EXPECT_EQ(w->RTiquet->text(), QStringLiteral("12"));
    EXPECT_EQ(w->CmbTipo->currentText(), QStringLiteral("Albaranes"));
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos")); // left as it was
}

// "Listado de Tickets Emitidos" prints the totals or, with "Detalle", the detailed invoice
// listing on the spool printer chosen in cImp, the progress bar counting the documents or the
// grid's lines, the detailed one under "Procesando..."; with no printer at all, the opener's
// notice and the bar left at rest.
TEST_P(VentanaAnalisis, InvoiceListingsToTheChosenPrinter)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    RawPrinter::shared().configure(
        { { QStringLiteral("Laser"), QStringLiteral("spool:") + carpeta.path() } });
    const auto limpia = qScopeGuard([] {
        printing::ReiniciaImpresionPagina();
        RawPrinter::shared().configure({});
    });
    documents::registraListadosFacturas();
    auto pdfs = [&] {
        QStringList r;
        for (QDirIterator it(carpeta.path(), { QStringLiteral("*.pdf") }, QDir::Files,
                 QDirIterator::Subdirectories);
             it.hasNext();)
            r << it.next();
        return r;
    };
    // Each value the progress bar takes, with its maximum and the status text beside it.
    QStringList pasos;
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [&](int valor) {
        pasos << QStringLiteral("%1/%2 %3")
                     .arg(valor)
                     .arg(w->ProgressBar1->maximum())
                     .arg(w->cEstado->caption());
        // The window halfway through the detailed listing.
        if (valor > 0 && valor == w->ProgressBar1->maximum() / 2
            && !w->cEstado->caption().isEmpty()) {
            EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-procesando")));
            EXPECT_TRUE(test::guardaEnPantalla(
                *w, QStringLiteral("FrmAnalisis-procesando-1920"), QSize(1920, 1080)));
        }
    });
    // The bar counts 1 to `filas` under `estado`, then goes back to 0 (the text is emptied last).
    const auto recorrido = [](int filas, const QString &estado) {
        QStringList r;
        for (int i = 1; i <= filas; ++i)
            r << QStringLiteral("%1/%2 %3").arg(i).arg(filas).arg(estado);
        r << QStringLiteral("0/1 %1").arg(estado);
        return r.join(u'\n').toStdString();
    };
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    const auto &filas = w->dxDBGrid->gridModel().rows();
    ASSERT_GT(filas.rows(), 0);
    QSet<QString> documentos;
    for (int i = 0; i < filas.rows(); ++i) {
        const auto c = documents::claveFila(filas, i);
        documentos.insert(
            QStringLiteral("%1|%2|%3").arg(c.departamento).arg(c.nTiquet).arg(c.albaran));
    }
    w->cImp->setCaption(QStringLiteral("Laser"));
    menu("ListadoTickets");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(pdfs()[0].endsWith(u"Listado de Facturas.pdf")) << pdfs()[0].toStdString();
    EXPECT_EQ(pasos.join(u'\n').toStdString(), recorrido(int(documentos.size()), QString()));
    pasos.clear();
    QTest::mouseClick(w->cDetalle, Qt::LeftButton);
    ASSERT_TRUE(w->cDetalle->isChecked());
    menu("ListadoTickets");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(
        pasos.join(u'\n').toStdString(), recorrido(filas.rows(), QStringLiteral("Procesando...")));
    EXPECT_TRUE(w->cEstado->caption().isEmpty());
    pasos.clear();
    RawPrinter::shared().configure({});
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    menu("ListadoTickets");
    EXPECT_EQ(avisos.join(u'\n').toStdString(),
        "Listado de Facturas: No hay ninguna impresora predeterminada");
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_TRUE(w->cEstado->caption().isEmpty());
}

// The print destination: a cancelled dialog keeps it, a choice sets it; the listing command
// then runs the detailed listing, the totals listing or the totals workbook.
TEST_P(VentanaAnalisis, TheListingCommandFollowsDetailAndDestination)
{
    QStringList corridas;
    for (const char *n : { "ImprimeDetalle", "ImprimeTotales", "ImprimeTotalesExcel" })
        documents::registraComandoAnalisis(QString::fromLatin1(n),
            [&corridas, n](QWidget *, const documents::SeleccionAnalisis &s) {
                corridas << QString::fromLatin1(n) + u'|' + s.cImp;
                return documents::CambiosAnalisis {};
            });
    int eleccion = -1; // the entry picked, or cancel
    Modal::script([&](QDialog &d) {
        if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
            if (eleccion < 0) {
                QTest::mouseClick(p->bCancelar, Qt::LeftButton);
                d.reject();
                return;
            }
            p->lstPrinters->setCurrentRow(eleccion);
            p->aceptar();
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    });
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    ASSERT_GT(w->dxDBGrid->gridModel().rows().rows(), 0);

    struct Caso
    {
        int eleccion;
        bool detalle;
        const char *corrida;
    } casos[] = {
        { -1, false, "ImprimeTotales|" }, // no destination yet: the totals listing
        { 1, false, "ImprimeTotalesExcel|<< Excel >>" },
        { -1, false, "ImprimeTotalesExcel|<< Excel >>" }, // cancelled: kept
        { 1, true, "ImprimeDetalle|<< Excel >>" }, // "Detalle" wins over the workbook
        { 0, false, "ImprimeTotales|<< Por Pantalla >>" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.corrida);
        eleccion = c.eleccion;
        corridas.clear();
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        if (w->cDetalle->isChecked() != c.detalle)
            QTest::mouseClick(w->cDetalle, Qt::LeftButton);
        menu("ListadoTickets");
        EXPECT_EQ(corridas, QStringList { QString::fromUtf8(c.corrida) });
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    for (const char *n : { "ImprimeDetalle", "ImprimeTotales", "ImprimeTotalesExcel" })
        documents::registraComandoAnalisis(QString::fromLatin1(n), {});

    // The next opening has no destination again.
    Forms::unload<FrmAnalisis>();
    w = Forms::get<FrmAnalisis>();
    w->load();
    EXPECT_TRUE(w->cImp->caption().isEmpty());
}

// A load that fails tells why and leaves the grid as it was.
TEST_P(VentanaAnalisis, ALostConnectionKeepsTheGrid)
{
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    const int filas = w->dxDBGrid->gridModel().rows().rows();
    ASSERT_GT(filas, 0);
    cutConnection();
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Error: No se han podido leer los tickets: ")))
        << avisos[0].toStdString();
    EXPECT_EQ(w->dxDBGrid->gridModel().rows().rows(), filas);
    EXPECT_FALSE(w->fBuscando->isVisible());
}

// "Ver Datos" shows the busy frame while it loads and runs nothing else meanwhile: what was
// pending at the click (here a timer already due) runs after it, however long the load takes.
TEST_P(VentanaAnalisis, ALoadRunsNothingElseUntilItEnds)
{
    bool ocupada = false;
    documents::vistas_analisis_interno::entreLlenadoYRejilla
        = [&] { ocupada = w->fBuscando->isVisible(); };
    const auto deja
        = qScopeGuard([] { documents::vistas_analisis_interno::entreLlenadoYRejilla = {}; });
    bool disparado = false;
    QTimer::singleShot(0, w, [&] { disparado = true; });
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    EXPECT_TRUE(ocupada);
    EXPECT_FALSE(disparado);
    EXPECT_FALSE(w->fBuscando->isVisible());
    EXPECT_GT(w->dxDBGrid->gridModel().rows().rows(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(disparado);
}

// A command's listing context drives the window's progress bar and takes its destination.
TEST_P(VentanaAnalisis, ACommandsListingContextUsesTheWindow)
{
    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    const auto c = documents::contextoAnalisis(w, w->seleccion());
    EXPECT_EQ(c->seleccion().destino.tipo, stats::DestinoListado::Tipo::Libro);
    EXPECT_EQ(c->seleccion().fechaIni, ayer);
    c->progreso(10, 4);
    EXPECT_EQ(w->ProgressBar1->maximum(), 10);
    EXPECT_EQ(w->ProgressBar1->value(), 4);
}

// "Mandar a Excel" writes the detailed register, the listing to "<< Excel >>" the invoice
// totals; both saved under listados/ and read back.
TEST_P(VentanaAnalisis, WorkbooksOfTheRegisterButtonAndTheListing)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString rutaPrograma = terminal::cRutaPrograma;
    terminal::cRutaPrograma = carpeta.path() + u'/';
    documents::registraLibrosAnalisis();
    const auto deja = qScopeGuard([&] {
        terminal::cRutaPrograma = rutaPrograma;
        for (const char *n : { "Command5", "ImprimeTotalesExcel" })
            documents::registraComandoAnalisis(QString::fromLatin1(n), {});
    });
    const test::ProgramasFalsos falsos;
    // The cells of the workbook just opened; the record is cleared for the next.
    const auto abierto = [&] {
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        EXPECT_EQ(args.size(), 1);
        QFile::remove(falsos.registro(QStringLiteral("xdg-open")));
        return args.isEmpty() ? std::map<QString, QString>()
                              : stats::prueba::celdasGuardadas(args.front());
    };
    const auto tiene = [](const std::map<QString, QString> &celdas, const QString &texto) {
        return std::any_of(celdas.begin(), celdas.end(),
            [&](const auto &c) { return c.second.startsWith(texto); });
    };
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Aviso: Fichero generado") });
    auto registro = abierto();
    EXPECT_EQ(registro[QStringLiteral("A3")], QStringLiteral("REGISTRO TICKETS KUZ DETALLADO"));
    EXPECT_EQ(registro[QStringLiteral("A9")], QStringLiteral("Restaurante"));
    EXPECT_TRUE(tiene(registro, QStringLiteral("sin azúcar(Café solo)")));
    EXPECT_TRUE(tiene(registro, QStringLiteral("Total facturado _____ ")));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    avisos.clear();

    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    menu("ListadoTickets");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    auto totales = abierto();
    EXPECT_EQ(totales[QStringLiteral("A1")], QStringLiteral("Bar"));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Total (Restaurante)_____ ")));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Total Listado_____ ")));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Nota: Importes sin I.V.A. incluído")));
}

KUZ_INSTANTIATE_DB_TEST(VentanaAnalisis);

} // namespace frm_analisis_tests
