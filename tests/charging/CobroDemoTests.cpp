// The charge key on the demo site: the charging window over the table in use with the
// department's payment methods, the voucher frame of a gift cheque, a waiter's blocked methods,
// and an accepted charge that closes the table, or leaves it whole when the close is refused.
#include "charging/ImprimeTicket.h"
#include "charging/frmCob2.h"
#include "hotel/EnlaceHotel.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmPagos.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "sales/fKUZ.h"
#include "support/AjustePantalla.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::charging;
using kuz::test::t;

namespace {

class CobroDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmCob2") {
                auto &v = static_cast<frmCob2 &>(d);
                titulo = v.windowTitle();
                if (cuerpo)
                    cuerpo(v);
            } else {
                avisos << test::textoDialogo(d);
            }
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // The table `mesa` of `dpto` in use by `camarero`, and the charge key pressed.
    void cobra(const char *dpto, const char *mesa, const char *camarero)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QString::fromLatin1(dpto));
        v->cCamarero->setCaption(QString::fromLatin1(camarero));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QString::fromLatin1(mesa));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        v->cTurno->setCaption(QStringLiteral("Noche"));
        titulo.clear();
        v->bCobro->press();
    }
    int filas(const char *tabla)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla))->toInt();
    }

    sales::fKUZ *v = nullptr;
    std::function<void(frmCob2 &)> cuerpo;
    QString titulo;
    QStringList avisos;
};

TEST_P(CobroDemo, TheRestaurantsTableOpensWithItsMethodsAndTheGiftCheque)
{
    QStringList botones;
    QString fila0;
    bool cheque = false;
    cuerpo = [&](frmCob2 &w) {
        for (int k = 0; k < 12; ++k)
            botones << w.bPago(k)->text();
        fila0 = w.lTipo(0)->caption() + u'/' + w.txtImp(0)->text();
        w.bPago(8)->press();
        cheque = w.frCheque->isVisibleTo(&w);
    };
    cobra("1", "3", "2");
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 3");
    EXPECT_EQ(t(botones.join(u'|')),
        "1 - Efectivo|2 - Visa|3 - Mastercard|4 - Habitación|5 - Invitación|6 - Descuentos|"
        "7 - Ticket Restaurante|8 - Cuenta Empresa|9 - Cheque Regalo|||");
    EXPECT_EQ(t(fila0), "Efectivo/" + t(v->lTotal->text()));
    EXPECT_TRUE(cheque);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// In the bar, with methods blocked per waiter, Jorge Martín (blocked "3,4") may not charge to a
// room; cash goes on.
TEST_P(CobroDemo, ABlockedWaiterIsRefusedTheRoomMethod)
{
    Param.lVornisk = QStringLiteral("1");
    QString fila0;
    cuerpo = [&](frmCob2 &w) {
        w.bPago(2)->press();
        fila0 = w.lTipo(0)->caption();
    };
    cobra("2", "101", "3");
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 101");
    EXPECT_EQ(t(avisos.join(u'|')), "Derechos de Usuario: Acceso Denegado");
    EXPECT_EQ(t(fila0), "Efectivo");
}

// Accepted in cash, a three-line table of the restaurant becomes one ticket: its lines in Tira
// under the next number, nothing left open, the counter one higher, one paid ticket on the
// department's ticket printer, a new table on the screen and the last charge in the status
// line.
TEST_P(CobroDemo, AcceptedCashChargeClosesTheTableIntoOneTicket)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    Param.lVerUltCobro = QStringLiteral("1");
    // A third line on table 12, at a price binary floating point cannot hold.
    ASSERT_TRUE(
        db().exec(QStringLiteral(
                      "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                      "Categoria, Codigo, N_Tiquet, Camarero, Orden, Unidades, Importe, Fecha, "
                      "Hora, Edo, IDKuz, Moneda, Tarifa, nMesaOrden) VALUES (1, '12', 3, 3, 5, "
                      "501, 0, 1, 0, 3, 0.10, '2024-11-04', '21:36:00', 'Abierta', '1', 'EUR', "
                      "'N', 12)"))
            .ok());
    const int contador
        = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
              ->toInt();
    QString total;
    cuerpo = [&](frmCob2 &w) {
        total = w.lTotal->caption();
        w.bAceptar->press();
    };
    cobra("1", "12", "1");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));

    auto cerradas = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Edo, Fp0, Imp0Iva FROM "
                                              "Tira WHERE Departamento = 1 AND Mesa = '12'"));
    ASSERT_TRUE(cerradas.ok());
    ASSERT_EQ(cerradas->size(), 1);
    EXPECT_EQ(cerradas->at(0).value(0).toInt(), contador);
    EXPECT_EQ(t(cerradas->at(0).value(1).toString()), "Cobrado");
    EXPECT_EQ(cerradas->at(0).value(2).toInt(), 1);
    EXPECT_EQ(t(Importe::fromVariant(cerradas->at(0).value(3))->toString()), "8,90");
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12'"))->toInt(), 3);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'"))->toInt(),
        0);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
            ->toInt(),
        contador + 1);

    const auto trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(trabajos.size(), 1);
    const QByteArray numero = QByteArray::number(contador);
    EXPECT_TRUE(trabajos[0].contains("Factura   : " + QByteArray(9 - numero.size(), ' ') + numero))
        << trabajos[0].toStdString();
    EXPECT_TRUE(trabajos[0].contains("8,90")) << trabajos[0].toStdString();

    EXPECT_TRUE(v->cMesa->caption().isEmpty());
    const QString estado = v->StatusBar1->panel(1)->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ÚLTIMA FACTURA COBRADA : %1: 8,9 € a las "
                                                  "\\d\\d:\\d\\d:\\d\\d$")
                                       .arg(contador))
                    .match(estado)
                    .hasMatch())
        << t(estado);
    EXPECT_EQ(nTiquetActual, contador);
    EXPECT_FALSE(lLeeDeTemporal);
}

// With the closed ticket on, the charge prints it on the department's printer as a page: a PDF
// under the spool, whose text holds the ticket's number and total.
TEST_P(CobroDemo, TheClosedTicketPrintsAsAPdfUnderTheSpool)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    Param.ListarTiquetNuevo = 1;
    cuerpo = [&](frmCob2 &w) { w.bAceptar->press(); };
    cobra("1", "12", "1");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    const int ticket = nTiquetActual;
    ASSERT_GT(ticket, 0);

    const QDir cola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << t(cola.entryList(QDir::Files).join(u'|'));
    if (const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        !pdftotext.isEmpty()) {
        QProcess p;
        p.start(
            pdftotext, { QStringLiteral("-layout"), cola.filePath(pdfs[0]), QStringLiteral("-") });
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(texto.contains(QStringLiteral("TIQUET:"))) << t(texto);
        EXPECT_TRUE(texto.contains(QString::number(ticket))) << t(texto);
        EXPECT_TRUE(texto.contains(QStringLiteral("Total factura"))) << t(texto);
        test::copiaArtefacto(cola.filePath(pdfs[0]), QStringLiteral("cobro-demo.pdf"));
        test::guardaSitioArtefacto(QStringLiteral("cobro-demo"));
    }
}

// A print that fails after the commit does not reopen the table: the notice says the ticket is
// closed, the error is logged, the staged copy is emptied and the screen moves to a new table.
TEST_P(CobroDemo, FailedPrintAfterTheCommitLeavesTheTicketClosed)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    charging::InstalaMaqueta(charging::Maqueta::TicketFinal, [](const charging::LlamadaMaqueta &) {
        return Status::failure(QStringLiteral("sin papel"));
    });
    cuerpo = [&](frmCob2 &w) { w.bAceptar->press(); };
    cobra("1", "12", "1");
    const int ticket = nTiquetActual;
    EXPECT_EQ(t(avisos.join(u'|')),
        "Impresión del tique: La mesa está cobrada y el documento " + std::to_string(ticket)
            + " cerrado, pero no se ha podido imprimir:\nImprimeTicketFinal: sin papel");
    EXPECT_EQ(filas("OperacionesErrores"), 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = ?"), { ticket })
            ->toInt(),
        2);
    EXPECT_EQ(filas("TiraTemp"), 0);
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
}

// A posting the front office refuses leaves Tira, the open table and the counter as they were,
// and tells why.
TEST_P(CobroDemo, ARefusedPostingLeavesEverythingAsItWas)
{
    struct Rehusa : hotel::EnlaceHotel
    {
        QString AllIncHabitacion(const QVariant &, int) override { return {}; }
        QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
        QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
        hotel::ResultadoApunte CargaFront(Db &, const hotel::CargoFront &) override
        {
            hotel::ResultadoApunte r = hotel::ResultadoApunte::fallido(QStringLiteral("sin hotel"));
            r.estado = hotel::EstadoApunte::Rechazado;
            return r;
        }
    };
    hotel::InstalaEnlaceHotel(std::make_shared<Rehusa>());
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    // Cash that is posted to the front office through its code.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0, Codigo_Front = "
                                         "'EF' WHERE IdDepartamento = 1 AND IdCodFormaPago = 1"))
                    .ok());
    const auto foto = [&] {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toString() + u'/'
            + db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta"))->toString() + u'/'
            + db().scalar(
                      QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
                  ->toString();
    };
    const QString antes = foto();
    cuerpo = [&](frmCob2 &w) { w.bAceptar->press(); };
    cobra("1", "12", "1");
    EXPECT_EQ(t(avisos.join(u'|')),
        "Error de apunte en FRONT: No se ha podido efectuar el "
        "apunte en Front Office...");
    EXPECT_EQ(t(foto()), t(antes));
    EXPECT_TRUE(
        test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")))
            .isEmpty());
}

// With no window manager the title bar, which names the table, is not drawn: the window names it
// inside. At each screen size, stretched by the sales screen's proportions as a terminal does,
// with a tenth payment method, the window stays on the screen and no key's caption is cut.
TEST_P(CobroDemo, TheChargeWindowNamesItsTableInsideAndFitsEachScreen)
{
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo, Codigo_Front, CODIGO_PMS_CLOUD, IDFOLIO_PMS_CLOUD, EsTicket, "
                       "ImporteTicket, EsCredito, CopiasImp, NoActuFront, ImprimePieTicket, "
                       "EsTipoSociedad, NoAbrirCajonManual, PideCodigoCheque, PideClienteCobro) "
                       "VALUES (1, 10, 'Transferencia Bancaria', 1, 'TRA', 'BANK', 0, 0, 0, 0, "
                       "1, 0, 1, 0, 1, 0, 0)"));
    Param.lAjustarPantalla = QStringLiteral("1");
    for (const QSize &tamaño : { QSize(1024, 768), QSize(1920, 1080) }) {
        const QString tam = QStringLiteral("%1x%2").arg(tamaño.width()).arg(tamaño.height());
        SCOPED_TRACE(t(tam));
        const QRect area(QPoint(), tamaño);
        setScreenAreaForTests(area);
        ProporcionAncho = tamaño.width() / 636.0;
        ProporcionAlto = tamaño.height() / 475.0;
        QString mesa;
        QStringList cortados;
        bool dentro = false;
        cuerpo = [&](frmCob2 &w) {
            QCoreApplication::processEvents();
            const QLabel *l = w.findChild<QLabel *>(QStringLiteral("lMesaCobro"));
            mesa = l && l->isVisible() ? l->text() : QStringLiteral("(sin mesa)");
            cortados = test::rotulosCortados(w) + test::controlesCortados(w);
            dentro = area.contains(w.frameGeometry());
            EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmCob2-") + tam, tamaño));
        };
        cobra("1", "3", "2");
        EXPECT_EQ(t(mesa), "MESA A COBRAR: 3");
        EXPECT_TRUE(dentro);
        EXPECT_TRUE(cortados.isEmpty()) << t(cortados.join(u'|'));
    }
    setScreenAreaForTests({});
    ProporcionAncho.reset();
    ProporcionAlto.reset();
}

// An owner's new department, as the owner makes it: "Terraza" on the department card from the
// card's defaults, its ten payment methods in the payment methods window, a table of it booked
// and charged. At 1024 x 768 and at 1920 x 1080, with the sales screen fitted to the display,
// the charge window stays on the screen and every key's caption shows whole.
TEST_P(CobroDemo, ANewDepartmentsChargeWindowWithTenMethodsFitsEachScreen)
{
    auto *card = Forms::get<maintenance::frmManD>();
    card->activate();
    card->bAlta_Click();
    card->cCódigo->setText(QStringLiteral("5"));
    card->cDescripción->setText(QStringLiteral("Terraza"));
    card->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    Forms::unload<maintenance::frmManD>();

    const char *const metodos[] = { "Efectivo", "Tarjeta Visa", "Mastercard", "American Express",
        "Habitación", "Cheque Regalo", "Transferencia Bancaria", "Bizum", "Vale Comida",
        "Crédito Cliente" };
    auto *pagos = Forms::get<maintenance::frmPagos>();
    pagos->activate();
    pagos->cCodDpto->setCaption(QStringLiteral("5"));
    pagos->bDpto_Click();
    avisos.clear();
    int codigo = 0;
    for (const char *m : metodos) {
        pagos->bAlta_Click();
        pagos->cCódigo->setText(QString::number(++codigo));
        pagos->cDescripción->setText(QString::fromUtf8(m));
        pagos->cCódigoFront->setText(QStringLiteral("T%1").arg(codigo));
        pagos->bAceptar_Click();
    }
    ASSERT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    Forms::unload<maintenance::frmPagos>();
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Formas_Pago WHERE IdDepartamento = "
                                         "5"))
                  ->toInt(),
        10);

    // Table 20 of the terrace: two dishes for 2.
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto, nMesaOrden) VALUES "
        "(5, '20', 1, 2, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 2, 0, 20), "
        "(5, '20', 2, 2, 11, 1105, 1, 13.49, 0, 'Abierta', 'A', 'N', 2, 0, 20)"));
    Param.lAjustarPantalla = QStringLiteral("1");
    for (const QSize &tamaño : { QSize(1024, 768), QSize(1920, 1080) }) {
        const QString tam = QStringLiteral("%1x%2").arg(tamaño.width()).arg(tamaño.height());
        SCOPED_TRACE(t(tam));
        const QRect area(QPoint(), tamaño);
        setScreenAreaForTests(area);
        // The sales screen entered afresh and fitted to the display, as a terminal starts.
        Forms::unload<sales::fKUZ>();
        nCargasPantalla = 0;
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        v = Forms::get<sales::fKUZ>();
        v->lCarga = true;
        v->show();
        v->activate();
        v->setWindowState(Qt::WindowNoState);
        v->resize(tamaño);
        QCoreApplication::processEvents();
        ASSERT_TRUE(ProporcionAncho.has_value());
        QStringList metodosVistos;
        QStringList cortados;
        QRect marco;
        cuerpo = [&](frmCob2 &w) {
            QCoreApplication::processEvents();
            for (int k = 0; k < w.bPago.count(); ++k) {
                if (!w.bPago(k)->text().isEmpty())
                    metodosVistos << w.bPago(k)->text();
            }
            cortados = test::rotulosCortados(w) + test::controlesCortados(w);
            marco = w.frameGeometry();
            EXPECT_TRUE(
                test::guardaEnPantalla(w, QStringLiteral("frmCob2-Terraza-") + tam, tamaño));
        };
        cobra("5", "20", "2");
        EXPECT_EQ(metodosVistos.size(), 10) << t(metodosVistos.join(u'|'));
        EXPECT_TRUE(area.contains(marco))
            << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
        EXPECT_TRUE(cortados.isEmpty()) << t(cortados.join(u'|'));
    }
    setScreenAreaForTests({});
    ProporcionAncho.reset();
    ProporcionAlto.reset();
}

KUZ_INSTANTIATE_DB_TEST(CobroDemo);

} // namespace
