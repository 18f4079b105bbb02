#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"

#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmTurno.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/RegistroMensajes.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Every switch the build and the activation read, set to "off" so that each test turns on
// only what it is about (a text flag left empty counts as on).
void parametrosApagados()
{
    const QString cero = QStringLiteral("0");
    Param.lMultiIdioma = cero;
    Param.lAjustarPantalla = cero;
    Param.lPantalla = QStringLiteral("1");
    Param.lConexionPDA = cero;
    Param.lActivadoConexionVeriFactu = 0;
    Param.lActivadoConexionTicketBAI = 0;
    Param.nCodDpto = 1;
    Param.lVerTotalIva = cero;
    Param.PreFactura = cero;
    Param.lActivaCajonCashlogySocket = 0;
    Param.lImprimeNomCamareroTicket = cero;
    Param.lCambioTurnoAut = cero;
    Param.lVisualizaSoloOrdenGrid = 0;
    Param.lBtnCobroEfectivo = 0;
    Param.lActivaTarifasTurno = false;
    Param.lBloqueoMesasAbiertas = 0;
    Param.lActivaModoOffline = 0;
    Param.lTarjetaCamarero = cero;
    Param.lBotonTraspProduccion = 0;
    Param.lAyudaVisible = cero;
    Param.lOrdenPlatoTexto = 0;
    Param.lAvisoVerifactuCertExpira = 0;
    Param.lPiraxe = cero;
    Param.lMulbre = cero;
    Param.lSertolu = cero;
    Param.lBotonInvi = cero;
    Param.lMuestraBotonDesactivaAsignaPersona = 0;
    Param.lTarjetaCamareroVornisk = cero;
    Param.lTimerActualizaMesas = cero;
    Param.lPlanningMesas = cero;
    Param.lTimerPlannigMesas = cero;
    Param.lCambioTarifa = cero;
    cIDKuz = QStringLiteral("1");
}

// The sales screen built on the demo site, with a script that answers every dialog: notices
// and message boxes are collected, the shift picker and the card prompt are handed to hooks.
class SalesScreenStart : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        parametrosApagados();
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            } else if (n == QLatin1String("MsgBox")) {
                auto &m = static_cast<QMessageBox &>(d);
                avisos << m.windowTitle() + QStringLiteral(": ") + m.text();
                iconos << m.icon();
            } else if (n == QLatin1String("frmTurno") && alTurno) {
                abiertos << n;
                alTurno(static_cast<dialogs::frmTurno &>(d));
                return;
            } else if (n == QLatin1String("FrmTarjCam") && alaTarjeta) {
                abiertos << n;
                alaTarjeta();
            } else {
                abiertos << n;
            }
            d.reject();
        });
    }

    // A screen built now from the parameters and the database as they stand.
    sales::fKUZ *construye()
    {
        Forms::unload<sales::fKUZ>();
        return Forms::get<sales::fKUZ>();
    }

    QStringList avisos;
    QList<QMessageBox::Icon> iconos;
    QStringList abiertos;
    std::function<void(dialogs::frmTurno &)> alTurno;
    std::function<void()> alaTarjeta;
};

TEST_P(SalesScreenStart, BuildShapesTheHiddenScreenFromItsParameters)
{
    struct Caso
    {
        const char *nombre;
        const char *verTotalIva;
        const char *ajustar;
        const char *pantalla;
        int soloOrden;
        int preguntaPlato; // the department's PreguntaPosicionPlato
        int pideCodigos; // the department's PedirCodigoBarras
        bool marcaPre; // kuz.pre in the program folder
        bool offline;
        bool tarifas;
        // Expected.
        int anchoTotal; // twips
        QSize tamano; // empty: the design size
        bool maximizada;
        const char *columnas; // visibility of the six grid columns
        const char *campoImporte;
        const char *posPlato;
    };
    const Caso casos[] = {
        { "800x600 con dos totales", "1", "0", "1", 0, 1, 0, false, false, false, 855,
            QSize(800, 600), false, "001111", "Importe", "" },
        { "640x480 solo orden", "0", "0", "0", 1, 1, 1, false, true, true, 1700, QSize(640, 480),
            false, "100111", "SumaUnidadesImporte", "" },
        { "ajustada sin asiento", "0", "1", "1", 1, 0, 0, true, false, false, 1700, QSize(), true,
            "000111", "SumaUnidadesImporte", "0" },
        { "tamaño fijo y maximizada", "1", "2", "0", 0, 0, 1, false, false, true, 855,
            QSize(640, 480), true, "001111", "Importe", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lVerTotalIva = QString::fromLatin1(c.verTotalIva);
        Param.lAjustarPantalla = QString::fromLatin1(c.ajustar);
        Param.lPantalla = QString::fromLatin1(c.pantalla);
        Param.lVisualizaSoloOrdenGrid = c.soloOrden;
        Param.lActivaModoOffline = c.offline;
        Param.lActivaTarifasTurno = c.tarifas;
        Param.PreFactura = c.tarifas ? QStringLiteral("1") : QStringLiteral("0");
        Param.lPlanningMesas = QStringLiteral("0");
        lEsAlbaran = false;
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = ?, "
                                             "PedirCodigoBarras = ? WHERE IdDepartamento = 1"),
                            { c.preguntaPlato, c.pideCodigos })
                        .ok());
        const QString pre = cRutaPrograma + QStringLiteral("kuz.pre");
        QFile::remove(pre);
        if (c.marcaPre) {
            QFile f(pre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const int cargas = nCargasPantalla;

        auto *v = construye();

        EXPECT_FALSE(v->isVisible());
        EXPECT_TRUE(v->lCarga);
        EXPECT_EQ(nCargasPantalla, cargas + 1);
        EXPECT_EQ(v->lTotal->width(), v->twips(c.anchoTotal));
        EXPECT_EQ(v->lTotalIva->isHidden(), c.anchoTotal == 1700);
        if (c.tamano.isEmpty()) {
            EXPECT_EQ(v->size(), QSize(v->w, v->h));
        } else {
            EXPECT_EQ(v->size(), c.tamano);
            if (!c.maximizada && QGuiApplication::primaryScreen()) {
                EXPECT_EQ(v->pos(),
                    QGuiApplication::primaryScreen()->availableGeometry().center()
                        - v->rect().center());
            }
        }
        EXPECT_EQ(v->windowState().testFlag(Qt::WindowMaximized), c.maximizada);
        QString columnas;
        for (int i = 0; i < 6; ++i)
            columnas += v->dxDBGrid1->columnVisible(i) ? u'1' : u'0';
        EXPECT_EQ(columnas, QString::fromLatin1(c.columnas));
        EXPECT_EQ(v->dxDBGrid1->column(5).field, QString::fromLatin1(c.campoImporte));
        EXPECT_EQ(v->nPosPlato->caption(), QString::fromLatin1(c.posPlato));
        EXPECT_EQ(lPreguntaPosicionPlato, c.preguntaPlato == 1);
        EXPECT_EQ(lPideCodigoBarras, c.pideCodigos == 1);
        EXPECT_EQ(v->frCodBarras->isHidden(), c.pideCodigos == 0);
        EXPECT_EQ(v->TimerTarifas->enabled(), c.tarifas);
        EXPECT_EQ(lEsAlbaran, c.tarifas);
        EXPECT_EQ(v->StatusBar1->panel(5)->text().endsWith(QStringLiteral("   v.MODO OFFLINE")),
            c.offline);

        // The department of the terminal with its open tables, no waiter, nothing enabled.
        EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("1"));
        EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Restaurante"));
        EXPECT_EQ(Param.lPlanningMesas, QStringLiteral("1"));
        EXPECT_EQ(v->Data2->rowCount(), 3);
        EXPECT_TRUE(v->cCamarero->caption().isEmpty());
        EXPECT_FALSE(v->bNuevaMesa->isEnabled());
        EXPECT_EQ(v->cSegmento->caption(), QStringLiteral("0"));
        EXPECT_EQ(v->cOrigen->caption(), QStringLiteral("0"));
        EXPECT_TRUE(avisos.isEmpty());
        EXPECT_TRUE(abiertos.isEmpty());
    }
}

TEST_P(SalesScreenStart, StatusBarCarriesTheVersionAndTheTerminal)
{
    cIDKuz = QStringLiteral("7");
    auto *v = Forms::get<sales::fKUZ>();
    const QString linea = v->StatusBar1->panel(2)->toolTip();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+/Ini BBDD/id:7$"))
                    .match(linea)
                    .hasMatch())
        << linea.toStdString();
    EXPECT_EQ(v->StatusBar1->panel(2)->text(), QStringLiteral("   v.") + linea);
    EXPECT_EQ(v->StatusBar1->panel(5)->text(), QStringLiteral("   v.") + linea);
}

// The first category's colours are painted first, then the department's own panel (blank
// until its tabs are loaded) takes over: with or without that category, the build ends on
// the department's blank, disabled panel.
TEST_P(SalesScreenStart, ProductPanelEndsBlankForTheDepartment)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoFuente = QStringLiteral("13");
    sql(QStringLiteral("UPDATE Categorias SET CFondo = 9, CTexto = 14 WHERE IdCategoria = 1;"));
    auto *v = Forms::get<sales::fKUZ>();
    // The first tab's page: a slot without a product is grey and cannot be pressed, one with
    // a product can; every caption in the panel's font.
    auto blanco = [&v](const char *caso) {
        int vacios = 0;
        for (int i = 0; i < 40; ++i) {
            const bool lleno = sales::BotonIdProducto[size_t(i)] != 0;
            EXPECT_EQ(v->bBoton(i)->isEnabled(), lleno) << caso << i;
            if (!lleno) {
                ++vacios;
                EXPECT_TRUE(v->bBoton(i)->styleSheet().contains(QStringLiteral("#C0C0C0")))
                    << caso << i;
                EXPECT_TRUE(v->lBoton(i)->styleSheet().contains(QStringLiteral("#808080")))
                    << caso << i;
            }
            EXPECT_EQ(v->lBoton(i)->font().family(), QStringLiteral("Arial")) << caso << i;
            EXPECT_EQ(v->lBoton(i)->font().pointSize(), 13) << caso << i;
        }
        EXPECT_GT(vacios, 0) << caso;
    };
    blanco("con categoría 1");
    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 1;"
                       "DELETE FROM Categorias WHERE IdCategoria = 1;"));
    v = construye();
    blanco("sin categoría 1");
}

TEST_P(SalesScreenStart, TicketBaiSettingsAreReadOnlyWhenItIsOn)
{
    struct Caso
    {
        const char *nombre;
        int activo;
        const char *preparacion;
        // Expected.
        const char *servidor;
        const char *razon;
        int hacienda;
        bool graba, test, serie;
    };
    const Caso casos[] = {
        { "apagado", 0,
            "INSERT INTO TicketBai (SERVIDOR, HACIENDA, RAZON, GRABA_XML) VALUES ('srv', 2, 'R', "
            "1);",
            "previo", "previo", 9, true, true, true },
        { "encendido", 1,
            "INSERT INTO TicketBai (SERVIDOR, PUERTO, HACIENDA, RAZON, NIF, GRABA_XML, MODO_TEST, "
            "ENVIA_SERIE_FACTURA) VALUES ('  tbai.local  ', ' 8443 ', 3, NULL, 'B1', 1, NULL, 0);",
            "tbai.local", "previo", 3, true, false, false },
        { "sin fila", 1, "", "previo", "previo", 9, true, true, true },
        { "sin tabla", 1, "DROP TABLE TicketBai;", "previo", "previo", 9, false, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TicketBai;"));
        if (*c.preparacion)
            sql(QString::fromUtf8(c.preparacion));
        Param.lActivadoConexionTicketBAI = c.activo;
        cTBAIServidor = cTBAIRazon = cTBAIPuerto = QStringLiteral("previo");
        nTBAIHacienda = 9;
        lTBAIGrabaXML = lTBAIModoTest = lTBAIEnviaSerieFactura = true;
        construye();
        EXPECT_EQ(cTBAIServidor, QString::fromLatin1(c.servidor));
        EXPECT_EQ(cTBAIRazon, QString::fromLatin1(c.razon));
        EXPECT_EQ(nTBAIHacienda, c.hacienda);
        EXPECT_EQ(lTBAIGrabaXML, c.graba);
        EXPECT_EQ(lTBAIModoTest, c.test);
        EXPECT_EQ(lTBAIEnviaSerieFactura, c.serie);
        if (c.activo && *c.preparacion == 'I') {
            EXPECT_EQ(cTBAIPuerto, QStringLiteral("8443"));
            EXPECT_EQ(cTBAINif, QStringLiteral("B1"));
        }
    }
}

// Windows below the sales screen resend on its connection while it is loaded, and on the
// terminal's own once it has gone.
TEST_P(SalesScreenStart, ItPublishesItsTicketBaiConnectionWhileLoaded)
{
    using namespace kuz::fiscal::ticketbai;
    for (const int activo : { 1, 0 }) {
        SCOPED_TRACE(activo);
        Param.lActivadoConexionTicketBAI = activo;
        sales::fKUZ *v = construye();
        EXPECT_EQ(&servicioVentas() == &ServicioTicketBAI::deSocket(v->Winsock1), activo == 1);
        Forms::unload<sales::fKUZ>();
        EXPECT_EQ(&servicioVentas(), &servicioTerminal());
    }
}

TEST_P(SalesScreenStart, ShiftWindowsComeFromTheFirstDepartment)
{
    struct Caso
    {
        const char *nombre;
        const char *cambioTurno;
        const char *preparacion;
        // Expected.
        bool mensaje;
        bool temporizador;
        bool cargadas;
    };
    const Caso casos[] = {
        { "configurados", "1", "", false, true, true },
        { "un hueco en el primero", "1",
            "UPDATE Departamentos SET DesdeTurnoTarde = NULL WHERE IdDepartamento = 1;", true,
            false, false },
        { "un hueco en otro", "1",
            "UPDATE Departamentos SET HastaTurnoNoche = NULL WHERE IdDepartamento = 2;", false,
            true, true },
        { "apagado", "0", "UPDATE Departamentos SET DesdeTurnoTarde = NULL;", false, false, false },
        { "vacío", "", "UPDATE Departamentos SET DesdeTurnoTarde = NULL;", false, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET DesdeTurnoTarde = '13:00:00', "
                           "HastaTurnoNoche = '23:59:59';"));
        if (*c.preparacion)
            sql(QString::fromUtf8(c.preparacion));
        Param.lCambioTurnoAut = QString::fromLatin1(c.cambioTurno);
        avisos.clear();
        iconos.clear();
        auto *v = construye();
        if (c.mensaje) {
            EXPECT_EQ(avisos,
                QStringList { QCoreApplication::applicationName()
                    + QStringLiteral(": No estan Configurados los "
                                     "horarios en los Turnos") });
            EXPECT_EQ(iconos, QList<QMessageBox::Icon> { QMessageBox::Critical });
        } else {
            EXPECT_TRUE(avisos.isEmpty());
        }
        EXPECT_EQ(v->TimerTurno->enabled(), c.temporizador);
        if (c.cargadas) {
            // The change windows, not the shift bounds that were tested.
            EXPECT_EQ(v->DesdeTurnoMañana, QTime(6, 0));
            EXPECT_EQ(v->HastaTurnoMañana, QTime(15, 59));
            EXPECT_EQ(v->DesdeTurnoTarde, QTime(16, 0));
            EXPECT_EQ(v->HastaTurnoTarde, QTime(21, 59));
            EXPECT_EQ(v->DesdeTurnoNoche, QTime(22, 0));
            EXPECT_EQ(v->HastaTurnoNoche, QTime(5, 59));
        } else {
            for (const QTime &t : { v->DesdeTurnoMañana, v->HastaTurnoMañana, v->DesdeTurnoTarde,
                     v->HastaTurnoTarde, v->DesdeTurnoNoche, v->HastaTurnoNoche })
                EXPECT_FALSE(t.isValid());
        }
    }
}

// Terminal "1" holds table 5 of department 1 and table 20 of department 2; terminal "2" starts
// up meanwhile and frees none of them; "1" starting again, on department 1, frees both, whether
// tables are held on it or not.
TEST_P(SalesScreenStart, StartUpReleasesOnlyThisTerminalsHoldsInEveryDepartment)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Edo, "
                       "Moneda, nMesaOrden, Unidades, Importe, Bloqueada, BloqueadaPor) VALUES "
                       "(1, '5', 1, 2, 'Abierta', 'EUR', 5, 1, 0.10, 1, '1'), "
                       "(1, '5', 2, 2, 'Abierta', 'EUR', 5, 1, 0.20, 1, '1'), "
                       "(2, '20', 1, 2, 'Abierta', 'EUR', 20, 1, 0.10, 1, '1');"));
    auto retenidas = [this] {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Bloqueada = 1 AND "
                                   "Mesa IN ('5', '20')"))
            ->toInt();
    };
    struct Caso
    {
        const char *terminal;
        int bloqueo;
        int retenidas;
    };
    const Caso casos[] = { { "2", 1, 3 }, { "1", 0, 0 }, { "1", 1, 0 } };
    for (const Caso &c : casos) {
        sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = '1' WHERE Mesa "
                           "IN ('5', '20');"));
        cIDKuz = QString::fromLatin1(c.terminal);
        Param.lBloqueoMesasAbiertas = c.bloqueo;
        construye();
        EXPECT_EQ(retenidas(), c.retenidas) << c.terminal << " " << c.bloqueo;
    }
}

// A kitchen order a printer refused in an earlier run prints when the screen is built; one
// whose printer is still off is named in a notice.
TEST_P(SalesScreenStart, StartUpPrintsThePendingKitchenOrders)
{
    QTemporaryDir carpeta;
    RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Cocina"), QStringLiteral("spool:") + carpeta.path() } });
    const QByteArray comanda("\x1b@MESA 5\r\n", 10);
    for (const char *impresora : { "Impresora Cocina", "Cuarto Frío" })
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO ColaComandas (IDKuz, Fichero, Impresora, "
                                     "NombreDoc, Copias, CopiasHechas, Datos, Intentos) VALUES "
                                     "('1', '/tmp/KUZ0000000B.tmp', ?, 'Orbanza', 1, 0, ?, 1)"),
                    { QString::fromUtf8(impresora), comanda })
                .ok());
    construye();
    QFile prn(carpeta.filePath(QStringLiteral("000001-Orbanza.prn")));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    EXPECT_EQ(prn.readAll(), comanda);
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral(
            "Error de impresión: Comandas pendientes de imprimir en: Cuarto Frío") }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas"))->toInt(), 1);
    RawPrinter::shared().configure({});
}

// ---- Activation ----

TEST_P(SalesScreenStart, EntryWithoutAShiftAsksForItBeforeTheRest)
{
    Param.lTimerActualizaMesas = QStringLiteral("1");
    Param.lTiempoRefrescoMesa = QStringLiteral("3000");
    auto *v = Forms::get<sales::fKUZ>();
    int activaciones = 0;
    QObject::connect(v, &Form::activated, [&] { ++activaciones; });
    bool antesDelResto = false;
    alTurno = [&](dialogs::frmTurno &t) {
        antesDelResto = !v->Timer1->enabled() && v->frm.isNull() && !v->lCarga && t.frm == v
            && t.oControl == v->cTurno;
        QTest::mousePress(t.bTarde, Qt::LeftButton);
    };
    v->showForm();
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmTurno") });
    EXPECT_TRUE(antesDelResto);
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Tarde"));
    EXPECT_FALSE(Forms::loaded<dialogs::frmTurno>());
    EXPECT_EQ(activaciones, 2);
    EXPECT_TRUE(v->Timer1->enabled());
    EXPECT_EQ(v->Timer1->interval(), 3000);
    EXPECT_EQ(v->frm, v);

    // With a shift the entry runs straight through.
    abiertos.clear();
    v->lCarga = true;
    v->activate();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(v->lCarga);
}

TEST_P(SalesScreenStart, CertificateWarningCountsCalendarDays)
{
    Param.lAvisoVerifactuCertExpira = 1;
    Param.lActivadoConexionVeriFactu = 1;
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Noche"));
    v->showForm();
    // Just after midnight on the night the clocks go forward.
    const QDateTime ahora(QDate(2027, 3, 28), QTime(0, 5));
    Clock::set(ahora);
    const qint64 sinFecha = ahora.date().daysTo(QDate(1899, 12, 30));
    struct Caso
    {
        std::optional<int> dias; // none: no row
        QString aviso;
    };
    const Caso casos[] = {
        { -1, QStringLiteral("CERTIFICADO CADUCADO: El certificado ya ha caducado.") },
        { 0,
            QStringLiteral(
                "CERTIFICADO AEAT: Aviso: Quedan 0 días para que caduque el certificado.") },
        { 20,
            QStringLiteral(
                "CERTIFICADO AEAT: Aviso: Quedan 20 días para que caduque el certificado.") },
        { 21, QString() },
        { std::nullopt, QStringLiteral("CERTIFICADO CADUCADO: El certificado ya ha caducado.") },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM VerifactuInit;"));
        if (c.dias) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VerifactuInit "
                                                 "(certificateExpiresAt) VALUES (?)"),
                                { QDateTime(ahora.date().addDays(*c.dias), QTime(23, 59)) })
                            .ok());
        }
        avisos.clear();
        v->lCarga = true;
        v->activate();
        const qint64 d = c.dias ? *c.dias : sinFecha;
        EXPECT_EQ(v->StatusBar1->panel(7)->text(), QStringLiteral("Valido: %1 días").arg(d));
        EXPECT_EQ(avisos, c.aviso.isEmpty() ? QStringList() : QStringList { c.aviso });
        EXPECT_FALSE(v->lCarga);
    }
    // Switched off, or without the connection: no word.
    Param.lActivadoConexionVeriFactu = 2;
    avisos.clear();
    v->lCarga = true;
    v->activate();
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_P(SalesScreenStart, ActivationSwitchesTheTimersBackOn)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    v->lCarga = false;
    struct Caso
    {
        const char *nombre;
        const char *actualiza;
        bool timer1Antes;
        const char *plano;
        const char *timerPlano;
        bool planoAntes;
        bool codigos;
        bool tarifas;
        const char *cambioTurno;
        // Expected.
        bool timer1;
        int intervalo1;
        bool timerPlanoDespues;
        int intervaloPlano;
    };
    const Caso casos[] = {
        { "todo encendido", "1", false, "1", "1", false, true, true, "1", true, 2500, true, 7000 },
        { "refresco apagado no lo para", "0", true, "0", "1", true, false, false, "0", true, 5000,
            true, 10000 },
        { "refresco apagado lo deja parado", "0", false, "1", "0", true, false, false, "", false,
            5000, false, 10000 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        v->Timer1->setInterval(5000);
        v->Timer1->setEnabled(c.timer1Antes);
        v->TimerPlanningMesa->setInterval(10000);
        v->TimerPlanningMesa->setEnabled(c.planoAntes);
        Param.lTimerActualizaMesas = QString::fromLatin1(c.actualiza);
        Param.lTiempoRefrescoMesa = QStringLiteral("2500");
        Param.lPlanningMesas = QString::fromLatin1(c.plano);
        Param.lTimerPlannigMesas = QString::fromLatin1(c.timerPlano);
        Param.lTimerMuestraPlanning = QStringLiteral("7000");
        lPideCodigoBarras = c.codigos;
        Param.lActivaTarifasTurno = c.tarifas;
        Param.lCambioTurnoAut = QString::fromLatin1(c.cambioTurno);
        DesvioPMS = true;
        v->activate();
        EXPECT_EQ(v->Timer1->enabled(), c.timer1);
        EXPECT_EQ(v->Timer1->interval(), c.intervalo1);
        EXPECT_EQ(v->TimerPlanningMesa->enabled(), c.timerPlanoDespues);
        EXPECT_EQ(v->TimerPlanningMesa->interval(), c.intervaloPlano);
        EXPECT_EQ(v->Timer2->enabled(), c.codigos);
        EXPECT_EQ(v->TimerTarifas->enabled(), c.tarifas);
        // Activation tests "not 0": an empty text counts as on.
        EXPECT_EQ(v->TimerTurno->enabled(), c.cambioTurno != std::string("0"));
        EXPECT_FALSE(DesvioPMS);
    }
}

TEST_P(SalesScreenStart, ActionKeysFollowThePrintingParameters)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    v->lCarga = false;
    struct Caso
    {
        const char *piraxe, *mulbre, *sertolu;
        bool antes; // both keys shown beforehand
        bool factura, cocina, nuevaMesaEstrecha;
    };
    const Caso casos[] = {
        { "1", "0", "1", false, true, false, false },
        { "0", "1", "0", false, false, true, true },
        { "0", "0", "1", true, false, true, false },
        { "0", "0", "0", true, true, false, false },
    };
    for (const Caso &c : casos) {
        const std::string nombre = std::string(c.piraxe) + c.mulbre + c.sertolu;
        v->bFactura->setVisible(c.antes);
        v->bCocina->setVisible(c.antes);
        v->bNuevaMesa->resize(v->twips(1500), v->bNuevaMesa->height());
        Param.lPiraxe = QString::fromLatin1(c.piraxe);
        Param.lMulbre = QString::fromLatin1(c.mulbre);
        Param.lSertolu = QString::fromLatin1(c.sertolu);
        v->activate();
        EXPECT_EQ(v->bImprimir->width(), v->bCocina->width()) << nombre;
        EXPECT_EQ(v->bFactura->isHidden(), !c.factura) << nombre;
        EXPECT_EQ(v->bCocina->isHidden(), !c.cocina) << nombre;
        EXPECT_EQ(v->bNuevaMesa->width() == v->bCocina->width(), c.nuevaMesaEstrecha) << nombre;
    }
}

TEST_P(SalesScreenStart, TheMarkerFileHidesTheScreenAtEachActivation)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    QFile f(cRutaPrograma + QStringLiteral("kuz.pre"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (int vez = 0; vez < 2; ++vez) {
        v->showForm();
        EXPECT_FALSE(v->isVisible()) << vez;
    }
    QFile::remove(f.fileName());
    v->showForm();
    EXPECT_TRUE(v->isVisible());
}

// Each entry shows or hides the product buttons' numbers.
TEST_P(SalesScreenStart, EntryShowsTheButtonNumbersWhenHelpIsOn)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    v->show();
    for (const char *ayuda : { "1", "0", "" }) {
        Param.lAyudaVisible = QString::fromLatin1(ayuda);
        v->lCarga = true;
        v->activate();
        const bool visible = std::string(ayuda) != "0";
        EXPECT_EQ(v->Text1(0)->isVisible(), visible) << ayuda;
        EXPECT_EQ(v->Text1(39)->isVisible(), visible) << ayuda;
        EXPECT_EQ(v->Text1(39)->text(), QStringLiteral("40"));
    }
}

TEST_P(SalesScreenStart, TheCardPromptReturnsWhileNoWaiterIsSet)
{
    Param.lTarjetaCamareroVornisk = QStringLiteral("1");
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    v->lCarga = false;
    int veces = 0;
    alaTarjeta = [&] {
        auto *t = Forms::get<dialogs::FrmTarjCam>();
        EXPECT_EQ(t->frm, v);
        EXPECT_EQ(t->oControl, v->cCamarero);
        // The third swipe is read.
        if (++veces == 3)
            setControlValue(t->oControl, QStringLiteral("2"));
    };
    v->showForm();
    EXPECT_EQ(veces, 3);
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("2"));
    // With a waiter the prompt stays away.
    v->activate();
    EXPECT_EQ(veces, 3);
}

TEST_P(SalesScreenStart, KeyboardCardReaderReadsCharactersFiveAndSix)
{
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES "
                       "(20, 'Ana', 1), (7, 'Eva', 1);"));
    auto *v = Forms::get<sales::fKUZ>();
    v->cTurno->setCaption(QStringLiteral("Mañana"));
    v->lCarga = false;
    v->showForm();
    QStringList cambios;
    QObject::connect(v->cCamarero, &Label::changed, [&] { cambios << v->cCamarero->caption(); });
    v->cPanta->setFocus();
    struct Caso
    {
        const char *nombre;
        const char *teclas;
        bool intro; // Enter pressed first
        const char *codigo;
        QStringList cambios;
        const char *quedan; // left in the buffer
    };
    const Caso casos[] = {
        { "teclas antes de la tarjeta", "ab;1205?", false, "20", { "20" }, "" },
        { "la misma tarjeta otra vez", "ab;1205?", false, "20", { "", "20" }, "" },
        { "intro no cuenta", ";12305_", true, "05", { "", "05" }, "" },
        { "blancos recortados", "    7 _", false, "7", { "", "7" }, "" },
        { "sin marca de fin", ";12", false, "7", {}, ";12" },
        { "trama corta", "_", false, "", { "" }, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cambios.clear();
        v->cPanta->clear();
        if (c.intro)
            QTest::keyClick(v->cPanta, Qt::Key_Return);
        QTest::keyClicks(v->cPanta, QString::fromLatin1(c.teclas));
        EXPECT_EQ(v->LeeTarjeta, QString::fromLatin1(c.codigo));
        EXPECT_EQ(cambios, c.cambios);
        EXPECT_EQ(v->Tarjeta, QString::fromLatin1(c.quedan));
        // The keys still reach the control.
        EXPECT_EQ(v->cPanta->text(), QString::fromLatin1(c.teclas));
    }
    // Keys typed into another window are not the screen's.
    v->Tarjeta.clear();
    QLineEdit otra;
    otra.show();
    QTest::keyClicks(&otra, QStringLiteral("xx"));
    EXPECT_TRUE(v->Tarjeta.isEmpty());
}

TEST_P(SalesScreenStart, FocusOnTheScreenItselfFinishesAnEntry)
{
    auto *v = Forms::get<sales::fKUZ>();
    ASSERT_TRUE(v->lCarga);
    QFocusEvent foco(QEvent::FocusIn);
    // A control that can take the focus takes it: not the screen's business.
    QCoreApplication::sendEvent(v, &foco);
    EXPECT_TRUE(v->lCarga);
    for (QWidget *c : v->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        c->setEnabled(false);
    QCoreApplication::sendEvent(v, &foco);
    EXPECT_FALSE(v->lCarga);
    EXPECT_EQ(nPaginaBotones, 0); // tab 0 pressed
}

KUZ_INSTANTIATE_DB_TEST(SalesScreenStart);

// ---- The cash-machine connector ----

TEST(SalesScreenConnector, StartUpGreetsTheConnectorAndLogsItsReply)
{
    test::RegistroMensajes log;
    QStringList &registro = log.lineas;
    parametrosApagados();
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    Param.lActivaCajonCashlogySocket = 1;
    Param.lIpCajonCashlogy = QStringLiteral("127.0.0.1");
    Param.lPuertoCajonCashlogy = QString::number(servidor.serverPort());

    auto *v = Forms::get<sales::fKUZ>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 5000));
    QTcpSocket *par = servidor.nextPendingConnection();
    QByteArray recibido;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            recibido += par->readAll();
            return recibido.size() >= 3;
        },
        5000));
    EXPECT_EQ(recibido, QByteArray("#I#"));
    par->write("#OK#");
    par->flush();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return registro.contains(QStringLiteral("Conector del cajón: #OK#")); }, 5000));
    EXPECT_EQ(v->Winsock1->state(), QAbstractSocket::ConnectedState);

    // Nobody listening: a log line, no message.
    Forms::unload<sales::fKUZ>();
    const quint16 puerto = servidor.serverPort();
    delete par;
    servidor.close();
    Param.lPuertoCajonCashlogy = QString::number(puerto);
    const quint64 dialogos = Modal::opened();
    registro.clear();
    v = Forms::get<sales::fKUZ>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return registro.filter(QStringLiteral("Conector del cajón")).size() > 0; }, 5000));
    EXPECT_EQ(Modal::opened(), dialogos);

    // Already greeted, or switched off: no connection is asked for.
    for (int caso = 0; caso < 2; ++caso) {
        Forms::unload<sales::fKUZ>();
        lCashlogySocketOK = caso == 0;
        Param.lActivaCajonCashlogySocket = caso == 0 ? 1 : 0;
        v = Forms::get<sales::fKUZ>();
        EXPECT_EQ(v->Winsock1->state(), QAbstractSocket::UnconnectedState) << caso;
    }
}

} // namespace
