// The demo site as kuz --init-db --demo makes it: dated the day it runs, its counters past the
// numbers its rows carry, and a second terminal that opens like the first and respects the
// tables the first one holds.
#include "app/startup/SitioDemo.h"
#include "app/startup/Startup.h"
#include "charging/cierre/CierreMesa.h"
#include "data/lookups/Catalogo.h"
#include "data/mesas/Mesas.h"
#include "dialogs/frmPrint.h"
#include "hotel/ConsultaPensionHabitacion.h"
#include "maintenance/frmTicketBai.h"
#include "maintenance/frmVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/FicheroPie.h"
#include "stats/FrmEsta.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/SesionTerminal.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace kuz {
namespace {

using namespace platform;

// Orbanza.INI of the test's program folder names a database of its own on each engine: a file
// beside it on SQLite (relative, as the demo's), a test database on PostgreSQL.
class SitioDemo : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KUZ_TEST_PG"))
            GTEST_SKIP() << "KUZ_TEST_PG no está definido";
        QByteArray ini = "[Orbanza]\r\nProvider=";
        if (GetParam() == Engine::SQLite) {
            ini += "SQLite\r\nDataSource=kuz.db\r\n";
        } else {
            m_database = std::make_unique<test::TestDatabase>(GetParam());
            const ConnectionSettings s = m_database->settings();
            ini += "PostgreSQL\r\nDataSource=" + s.dataSource.toUtf8()
                + "\r\nInitialCatalog=" + s.database.toUtf8() + "\r\nUserName=" + s.user.toUtf8()
                + "\r\nUserPassword=" + s.password.toUtf8() + "\r\n";
            const QString esquema = s.schema;
            terminal::setAjusteConexionPruebas(
                [esquema](ConnectionSettings &c) { c.schema = esquema; });
        }
        ini += "IDKuz=1\r\nlCodigoHotel=1\r\n\r\n[Impresoras]\r\n*=spool:\r\n";
        test::writeIni(ini);
        m_carpeta = test::programFolder();
    }
    void TearDown() override
    {
        terminal::setAjusteConexionPruebas({});
        terminal::ConexionBD().close();
        m_database.reset();
    }

    // kuz --init-db --demo at `ahora`.
    void creaDemo(const QDateTime &ahora)
    {
        Clock::set(ahora);
        const QString error = app::inicializaBaseDatos(true);
        ASSERT_EQ(error, QString()) << error.toStdString();
    }

    // Parametro -> Valor of one terminal's rows.
    std::map<QString, QString> parametros(const QString &terminal)
    {
        std::map<QString, QString> out;
        auto r = terminal::ConexionBD().query(
            QStringLiteral("SELECT Parametro, Valor FROM Parametros_KUZ WHERE IDKuz = ?"),
            { terminal });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({}))
            out[f.value(0).toString()] = f.value(1).toString();
        return out;
    }

    int entero(const QString &sql, const QVariantList &valores = {})
    {
        auto r = terminal::ConexionBD().scalar(sql, valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(QVariant()).toInt();
    }

    std::unique_ptr<test::TestDatabase> m_database;
    QString m_carpeta;
};

// Made at 10:30 on the day the clocks go forward: every open line and the cash count on that
// day, the lines before 10:30 in their order with their gaps (the last, 21:41, at 10:30).
TEST_P(SitioDemo, TheOpenTablesAreDatedTheDayItIsMade)
{
    const QDate dia(2026, 3, 29);
    creaDemo(QDateTime(dia, QTime(10, 30, 0, 999)));
    auto filas = terminal::ConexionBD().query(QStringLiteral(
        "SELECT Mesa, Secuencia, Fecha, Hora FROM TiraAbierta ORDER BY Departamento, Mesa, "
        "Secuencia"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_FALSE(filas->isEmpty());
    std::map<QString, QTime> horas;
    for (const QSqlRecord &f : *filas) {
        const QString clave = f.value(0).toString() + u'/' + f.value(1).toString();
        EXPECT_EQ(f.value(2).toDate(), dia) << clave.toStdString();
        EXPECT_LE(f.value(3).toTime(), QTime(10, 30)) << clave.toStdString();
        horas[clave] = f.value(3).toTime();
    }
    EXPECT_EQ(horas[QStringLiteral("B1/2")], QTime(10, 30)); // was 21:41
    EXPECT_EQ(horas[QStringLiteral("7/1")], QTime(9, 29)); // was 20:40
    EXPECT_EQ(horas[QStringLiteral("3/5")], QTime(9, 56)); // was 21:07
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CUADRE_DIA WHERE Fecha = ?"), { dia }),
        entero(QStringLiteral("SELECT COUNT(*) FROM CUADRE_DIA")));
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM CUADRE_DIA")), 0);
}

// Late at night the times stay as written; just after midnight none goes back to the day
// before.
TEST_P(SitioDemo, LinesKeepTheirTimesWhenTheyAreAlreadyPast)
{
    creaDemo(QDateTime(QDate(2026, 10, 31), QTime(23, 59)));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7' AND "
                                    "Secuencia = 1 AND Hora = ?"),
                  { QTime(20, 40) }),
        1);

    const QDateTime medianoche(QDate(2026, 11, 1), QTime(0, 5));
    ASSERT_TRUE(app::fechaSitioDemo(terminal::ConexionBD(), medianoche).ok());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Fecha <> ?"),
                  { medianoche.date() }),
        0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Hora > ?"), { QTime(0, 5) }),
        0);
}

// The closed history ends the day before, and the subscribers' operations stay inside its
// month: the first on its second day, the last ten days before its end.
TEST_P(SitioDemo, TheSubscribersOperationsMoveWithTheHistory)
{
    creaDemo(QDateTime(QDate(2027, 3, 1), QTime(9, 0)));
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE FechaHotel = ?"),
                  { QDate(2027, 2, 28) }),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleCargosAbonados WHERE FECHA IN "
                                    "(?, ?)"),
                  { QDate(2027, 1, 31), QDate(2027, 2, 18) }),
        entero(QStringLiteral("SELECT COUNT(*) FROM DetalleCargosAbonados WHERE FECHA IS NOT "
                              "NULL")));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleCargosAbonados WHERE FECHA IS NOT "
                                    "NULL")),
        2);
}

// The integrations' windows open on the day before: made on 1 March of a leap year, their
// sample rows are dated 29 February, one accepted and one rejected TicketBAI document and one
// Verifactu submission still waiting.
TEST_P(SitioDemo, TheTaxIntegrationsSampleRowsAreDatedTheDayBefore)
{
    creaDemo(QDateTime(QDate(2028, 3, 1), QTime(0, 10)));
    const QDate ayer(2028, 2, 29);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE FECHA_ENVIO = ? "
                                    "AND ESTADO = '00'"),
                  { ayer }),
        1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE FECHA_ENVIO = ? "
                                    "AND ESTADO = '01'"),
                  { ayer }),
        1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE "
                                    "Fecha_Expedicion = ? AND EstadoEnvio = 'Pending'"),
                  { ayer }),
        1);
    // The guests of the room cache are staying that day.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM PMS_LOBHABIT WHERE ENTRADA = ? AND "
                                    "SALIDA = ?"),
                  { ayer, QDate(2028, 3, 5) }),
        entero(QStringLiteral("SELECT COUNT(*) FROM PMS_LOBHABIT")));
    // Signed, so that no close of the site waits behind them.
    EXPECT_EQ(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE COALESCE(Huella_TBAI, '') = ''")),
        0);
}

// On the site just made, both review windows list their sample rows as they open, on the day
// before.
TEST_P(SitioDemo, TheTaxIntegrationsWindowsShowTheSampleRows)
{
    creaDemo(QDateTime(QDate(2028, 3, 1), QTime(0, 10)));
    int documentos = -1, envios = -1;
    Modal::script([&](QDialog &d) {
        if (auto *w = qobject_cast<maintenance::frmTicketBai *>(&d)) {
            w->VerDatos->press();
            documentos = w->Data1->rowCount();
            test::guardaEnPantalla(*w, QStringLiteral("frmTicketBai-demo"));
            test::guardaEnPantalla(*w, QStringLiteral("frmTicketBai-demo-1920"), QSize(1920, 1080));
        } else if (auto *v = qobject_cast<maintenance::frmVerifactu *>(&d)) {
            v->bActualizar->press();
            envios = v->rsEnvios->rowCount();
            test::guardaEnPantalla(*v, QStringLiteral("frmVerifactu-demo"));
            test::guardaEnPantalla(*v, QStringLiteral("frmVerifactu-demo-1920"), QSize(1920, 1080));
        } else {
            ADD_FAILURE() << "diálogo inesperado " << d.objectName().toStdString();
        }
        d.reject();
    });
    maintenance::frmTicketBai::muestraModal(nullptr);
    maintenance::frmVerifactu::muestraModal(nullptr);
    EXPECT_EQ(documentos, 2);
    EXPECT_EQ(envios, 1);
}

// The restaurant has closed documents of the day: a Visa ticket, two cash tickets of two covers
// (the second served by a bar waiter) and a delivery note charged to room 101, each paying what
// its lines add up to (VAT included, the base to the cent). Made at 10:30, they are dated that
// day and keep their place among the open lines' times: closed after table 7's last line (its
// bill took ticket 1), not in the future. Their numbers lie below the counters and no open table
// carries them.
TEST_P(SitioDemo, TheDaysClosedDocumentsKeepTheirPlaceAmongTheOpenLines)
{
    const QDate dia(2026, 3, 29);
    creaDemo(QDateTime(dia, QTime(10, 30)));
    auto docs = terminal::ConexionBD().query(QStringLiteral(
        "SELECT N_Tiquet, Albaran, MAX(SerieTicket), MAX(Comensales), MAX(Fp0), MAX(Hab0), "
        "SUM(Unidades * Importe), MAX(Imp0Iva), MAX(Imp0), MIN(Fecha), MAX(Fecha), "
        "MAX(HoraCierreTicket), MAX(Hora), COUNT(*) FROM Tira WHERE Departamento = 1 AND "
        "Edo = 'Cobrado' GROUP BY N_Tiquet, Albaran ORDER BY N_Tiquet DESC, Albaran"));
    ASSERT_TRUE(docs.ok()) << docs.error().toStdString();
    const struct
    {
        int tiquet, albaran;
        const char *serie;
        int comensales, formaPago;
        const char *habitacion, *total, *base;
    } esperados[] = {
        { 123, 0, "FS1", 2, 1, "", "17,50", "15,91" },
        { 122, 0, "FS1", 2, 1, "", "56,40", "51,27" },
        { 121, 0, "FS1", 3, 2, "", "49,20", "44,73" },
        { 0, 31, "", 1, 4, "101", "22,20", "20,18" },
    };
    ASSERT_EQ(docs->size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QSqlRecord &f = docs->at(i);
        const auto &e = esperados[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f.value(0).toInt(), e.tiquet);
        EXPECT_EQ(f.value(1).toInt(), e.albaran);
        EXPECT_EQ(f.value(2).toString(), QLatin1String(e.serie));
        EXPECT_EQ(f.value(3).toInt(), e.comensales);
        EXPECT_EQ(f.value(4).toInt(), e.formaPago);
        EXPECT_EQ(f.value(5).toString(), QLatin1String(e.habitacion));
        EXPECT_EQ(Importe::fromVariant(f.value(6))->toString(), QLatin1String(e.total));
        EXPECT_EQ(Importe::fromVariant(f.value(7))->toString(), QLatin1String(e.total));
        EXPECT_EQ(Importe::fromVariant(f.value(8))->toString(), QLatin1String(e.base));
        EXPECT_EQ(f.value(9).toDate(), dia);
        EXPECT_EQ(f.value(10).toDate(), dia);
        EXPECT_LE(f.value(12).toTime(), f.value(11).toTime());
        EXPECT_GT(f.value(11).toTime(), QTime(10, 19)); // table 7's last line, was 21:30
        EXPECT_LE(f.value(11).toTime(), QTime(10, 30));
    }
    // The method of each document is one of the restaurant's.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira t WHERE NOT EXISTS (SELECT 1 FROM "
                                    "Formas_Pago f WHERE f.IdDepartamento = t.Departamento AND "
                                    "f.IdCodFormaPago = t.Fp0)")),
        0);
    const struct
    {
        const char *contador, *columna;
    } pares[] = { { "Tiquet", "N_Tiquet" }, { "Albaran", "Albaran" } };
    for (const auto &p : pares) {
        SCOPED_TRACE(p.contador);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira t JOIN Departamentos d ON "
                                        "d.IdDepartamento = t.Departamento WHERE t.%2 >= d.%1")
                             .arg(QLatin1String(p.contador), QLatin1String(p.columna))),
            0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira t JOIN TiraAbierta a ON "
                                        "a.Departamento = t.Departamento AND a.%1 = t.%1 WHERE "
                                        "t.%1 > 0")
                             .arg(QLatin1String(p.columna))),
            0);
    }
}

// Every counter hands out a number no row already carries; one already further stays.
TEST_P(SitioDemo, EveryCounterIsPastTheNumbersTheRowsCarry)
{
    creaDemo(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    const struct
    {
        const char *contador, *columna;
    } pares[] = { { "Tiquet", "N_Tiquet" }, { "Albaran", "Albaran" },
        { "TicketInvitacion", "TicketInvitacion" } };
    for (const auto &p : pares) {
        SCOPED_TRACE(p.contador);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Departamentos d WHERE "
                                        "COALESCE(d.%1, 0) <= (SELECT COALESCE(MAX(t.%2), 0) FROM "
                                        "TiraAbierta t WHERE t.Departamento = d.IdDepartamento)")
                             .arg(QLatin1String(p.contador), QLatin1String(p.columna))),
            0);
    }
    // The bar's open tab 101 is not the next one the screen opens.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT MesaBarra FROM Departamentos WHERE IdDepartamento = 2")),
        102);

    // Rows another demo file might carry: the counters follow them, site-wide ones too.
    // (Past the closed history's numbers, which end at ticket 120 and delivery note 30.)
    ASSERT_TRUE(terminal::ConexionBD()
                    .exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 157, Albaran = 42 "
                                         "WHERE Departamento = 2 AND Mesa = 'B1'"))
                    .ok());
    ASSERT_TRUE(
        terminal::ConexionBD()
            .exec(QStringLiteral("UPDATE Departamentos SET Tiquet = 190 WHERE IdDepartamento = 1"))
            .ok());
    ASSERT_TRUE(app::contadoresSitioDemo(terminal::ConexionBD()).ok());
    auto dpto = [&](const char *columna, int id) {
        return entero(QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ?")
                          .arg(QLatin1String(columna)),
            { id });
    };
    EXPECT_EQ(dpto("Tiquet", 2), 158);
    EXPECT_EQ(dpto("Albaran", 2), 43);
    EXPECT_EQ(dpto("Tiquet", 1), 190);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tiquet FROM Configuracion")), 158);
    EXPECT_EQ(entero(QStringLiteral("SELECT Albaran FROM Configuracion")), 43);
}

// The history numbers each department's documents from 1, as do the day's documents and the
// bill printed on table 7: these move past the history, in their order, and so does every
// counter; charging table 7 issues a number no closed document of its department holds.
TEST_P(SitioDemo, TheDaysNumbersAndThePrintedBillArePastTheHistory)
{
    creaDemo(QDateTime(QDate(2026, 12, 29), QTime(22, 0)));
    const auto maximo = [&](const char *columna, const char *tabla) {
        return entero(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE Departamento = 1")
                          .arg(QLatin1String(columna), QLatin1String(tabla)));
    };
    const auto minimo = [&](const char *columna, const char *tabla) {
        return entero(QStringLiteral("SELECT COALESCE(MIN(%1), 0) FROM %2 WHERE Departamento = 1 "
                                     "AND %1 > 0")
                          .arg(QLatin1String(columna), QLatin1String(tabla)));
    };
    for (const char *columna : { "N_Tiquet", "Albaran" }) {
        SCOPED_TRACE(columna);
        const int historia = maximo(columna, "TiraZ");
        EXPECT_GT(historia, 0);
        EXPECT_GT(minimo(columna, "Tira"), historia);
    }
    // The day's tickets follow the history, and the bill of table 7 follows them.
    const int factura = entero(QStringLiteral("SELECT MAX(N_Tiquet) FROM TiraAbierta WHERE "
                                              "Departamento = 1 AND Mesa = '7'"));
    EXPECT_EQ(minimo("N_Tiquet", "Tira"), maximo("N_Tiquet", "TiraZ") + 1);
    EXPECT_EQ(factura, maximo("N_Tiquet", "Tira") + 1);
    EXPECT_GT(entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1")),
        maximo("N_Tiquet", "Tira"));

    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    test::parametrosCobroEfectivo();
    terminal::Param.lCreaFicheroLog = 0;
    const int cerrados = std::max(maximo("N_Tiquet", "TiraZ"), maximo("N_Tiquet", "Tira"));
    const data::ResultadoCierre r = charging::CierraMesa(terminal::ConexionBD(),
        test::entradaEfectivo(terminal::ConexionBD(), 1, QStringLiteral("7")));
    ASSERT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(r.estado.nTiquetActual, factura);
    EXPECT_GT(r.estado.nTiquetActual, cerrados);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Departamento = 1 AND "
                                    "N_Tiquet = ?"),
                  { r.estado.nTiquetActual }),
        0);
}

// Terminal 2 opens like terminal 1: the same rows, department, keys, table hold and footer;
// only its identifier differs.
TEST_P(SitioDemo, TheSecondTerminalHasTheFirstOnesParameters)
{
    creaDemo(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    const auto uno = parametros(QStringLiteral("1"));
    const auto dos = parametros(QStringLiteral("2"));
    EXPECT_GT(uno.size(), 6u);
    EXPECT_EQ(dos, uno);
    EXPECT_EQ(dos.at(QStringLiteral("nCodDpto")), QStringLiteral("1"));
    EXPECT_EQ(dos.at(QStringLiteral("lBloqueoMesasAbiertas")), QStringLiteral("1"));
    // The footer is each terminal's own file, in its own folder.
    EXPECT_EQ(dos.at(QStringLiteral("lRutaFicheroPie")), QStringLiteral("pie.txt"));
    EXPECT_TRUE(QFile::exists(m_carpeta + QStringLiteral("pie.txt")));
    EXPECT_TRUE(QFile::exists(app::carpetaSegundoTerminal(m_carpeta) + QStringLiteral("pie.txt")));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = '2'")),
        entero(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = '1'")));
}

// The second terminal started from the folder the demo prepares for it (terminal2/, its own
// Orbanza.INI with IDKuz 2 on the same database) refuses the table terminal 1 holds, and holds
// a free one itself.
TEST_P(SitioDemo, DemoSecondTerminalRefusesATableTheFirstHolds)
{
    creaDemo(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    // Both terminals run, each keeping its session.
    terminal::SesionTerminal uno, dos;
    ASSERT_TRUE(uno.toma(terminal::ConexionBD().settings(), QStringLiteral("1")).ok());
    ASSERT_TRUE(dos.toma(terminal::ConexionBD().settings(), QStringLiteral("2")).ok());
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    ASSERT_EQ(terminal::Param.lBloqueoMesasAbiertas, 1);
    EXPECT_FALSE(
        data::BloqueaMesa(terminal::ConexionBD(), 1, QStringLiteral("3"), terminal::cIDKuz));

    const QString carpeta2 = app::carpetaSegundoTerminal(m_carpeta);
    ASSERT_TRUE(QFile::exists(carpeta2 + QStringLiteral("Orbanza.INI")));
    Paths::setProgramFolder(carpeta2);
    terminal::cRutaPrograma = carpeta2;
    EXPECT_EQ(terminal::LeeIni(QStringLiteral("IDKuz"), QString()), QStringLiteral("2"));
    EXPECT_EQ(terminal::LeeIni(QStringLiteral("lCodigoHotel"), QString()), QStringLiteral("1"));
    EXPECT_EQ(
        QDir::cleanPath(terminal::rutaFicheroClave()), QDir::cleanPath(m_carpeta + "kuz.key"));
    auto ajustes = terminal::ajustesConexionIni();
    ASSERT_TRUE(ajustes.ok()) << ajustes.error().toStdString();
    Db terminal2;
    const Status abre = terminal2.open(*ajustes);
    ASSERT_TRUE(abre.ok()) << abre.error().toStdString();
    terminal::cIDKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString());
    terminal::CargaParametros(terminal::cIDKuz);
    EXPECT_EQ(terminal::Param.lBloqueoMesasAbiertas, 1);
    EXPECT_EQ(terminal::Param.nCodDpto, 1);

    EXPECT_TRUE(data::BloqueaMesa(terminal2, 1, QStringLiteral("3"), terminal::cIDKuz));
    EXPECT_FALSE(data::BloqueaMesa(terminal2, 1, QStringLiteral("12"), terminal::cIDKuz));
    EXPECT_TRUE(
        data::BloqueaMesa(terminal::ConexionBD(), 1, QStringLiteral("12"), QStringLiteral("1")));
    terminal2.close();
}

// A further terminal set up as the site's guide says (a folder with terminal 2's Orbanza.INI,
// IDKuz 3, and a copy of the footer file) opens like terminal 1: its department, the table hold,
// its window and its own footer; and it is refused the table terminal 1 holds.
TEST_P(SitioDemo, AFurtherTerminalStartsWithTheSitesParameters)
{
    creaDemo(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    // Terminal 1 runs, keeping its session: a stopped terminal's table would be anyone's.
    terminal::SesionTerminal sesionUno;
    ASSERT_TRUE(sesionUno.toma(terminal::ConexionBD().settings(), QStringLiteral("1")).ok());
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    const auto uno = parametros(QStringLiteral("1"));
    EXPECT_FALSE(
        data::BloqueaMesa(terminal::ConexionBD(), 1, QStringLiteral("3"), terminal::cIDKuz));

    const QString carpeta3 = m_carpeta + QStringLiteral("terminal3/");
    ASSERT_TRUE(QDir().mkpath(carpeta3));
    ASSERT_TRUE(QFile::copy(m_carpeta + QStringLiteral("pie.txt"), carpeta3 + "pie.txt"));
    QFile ini2(app::carpetaSegundoTerminal(m_carpeta) + QStringLiteral("Orbanza.INI"));
    ASSERT_TRUE(ini2.open(QIODevice::ReadOnly));
    QByteArray texto = ini2.readAll();
    ASSERT_TRUE(texto.contains("IDKuz=2"));
    texto.replace("IDKuz=2", "IDKuz=3");
    QFile ini3(carpeta3 + QStringLiteral("Orbanza.INI"));
    ASSERT_TRUE(ini3.open(QIODevice::WriteOnly));
    ASSERT_EQ(ini3.write(texto), texto.size());
    ini3.close();

    Paths::setProgramFolder(carpeta3);
    terminal::cRutaPrograma = carpeta3;
    terminal::Param = terminal::TerminalParams();
    terminal::cIDKuz = terminal::LeeIni(QStringLiteral("IDKuz"), QString());
    ASSERT_EQ(terminal::cIDKuz, QStringLiteral("3"));
    terminal::CargaParametros(terminal::cIDKuz);
    EXPECT_EQ(terminal::Param.nCodDpto, 1);
    EXPECT_EQ(terminal::Param.lBloqueoMesasAbiertas, 1);
    EXPECT_EQ(terminal::Param.lAjustarPantalla, uno.at(QStringLiteral("lAjustarPantalla")));
    EXPECT_EQ(terminal::Param.lRutaFicheroPie, QStringLiteral("pie.txt"));
    const auto pie = printing::LeeFicheroPie(terminal::Param.lRutaFicheroPie);
    ASSERT_TRUE(pie.has_value());
    EXPECT_EQ(pie->value(0), QByteArray("Gracias por su visita"));
    EXPECT_TRUE(
        data::BloqueaMesa(terminal::ConexionBD(), 1, QStringLiteral("3"), terminal::cIDKuz));
}

// The closed history is the month before the day the demo is made, with discounted documents
// of every kind (percentage, club, staff) and sale origins and segments, each paid what its
// lines come to less its discounts.
TEST_P(SitioDemo, TheClosedHistoryIsTheMonthBeforeWithItsDiscounts)
{
    const QDate hoy(2027, 3, 1); // past the end of a February
    creaDemo(QDateTime(hoy, QTime(12, 0)));
    EXPECT_EQ(Db::toDate(terminal::ConexionBD()
                             .scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"))
                             .value()),
        hoy.addDays(-1));
    EXPECT_EQ(
        Db::toDate(
            terminal::ConexionBD().scalar(QStringLiteral("SELECT MIN(Fecha) FROM TiraZ")).value()),
        hoy.addDays(-30));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT FechaHotel) FROM TiraZ")), 30);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE Tipo IS NULL")), 0);

    for (const char *clase : { "Dto <> 0 AND DtoPersonal = 0", "DtoClub <> 0", "DtoPersonal = 1",
             "DtoPersonal = 2", "Albaran <> 0" }) {
        SCOPED_TRACE(clase);
        EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Dtos WHERE %1")
                             .arg(QLatin1String(clase))),
            0);
    }
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Dtos_Seg WHERE Descripcion = "
                                    "'Afterwork'")),
        0);
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta b JOIN Tipos_Origen o ON "
                                    "o.ID = b.ID_OrigenVenta JOIN Tipos_Segmento s ON s.ID = "
                                    "b.ID_SegmentoVenta WHERE b.FechaHotel = ?"),
                  { hoy.addDays(-1) }),
        0);

    // Each document's payment (its two slots: a few are half cash, half card) against its
    // lines: the percentage off, then the club discount.
    const auto documentos = terminal::ConexionBD().query(QStringLiteral(
        "SELECT Departamento, FechaHotel, N_Tiquet, Albaran, MAX(Dto), MAX(DtoClub), "
        "MAX(Imp0Iva + Imp1Iva), MIN(Imp0Iva + Imp1Iva), SUM(MiTotal) FROM Base_Esta GROUP BY "
        "Departamento, FechaHotel, N_Tiquet, Albaran"));
    ASSERT_TRUE(documentos.ok()) << documentos.error().toStdString();
    EXPECT_EQ(documentos->size(), 241);
    int descontados = 0;
    for (const QSqlRecord &d : *documentos) {
        const Importe pagado = Importe::fromVariant(d.value(6)).value();
        EXPECT_EQ(pagado, Importe::fromVariant(d.value(7)).value());
        const Importe lineas = Importe::fromVariant(d.value(8)).value();
        const Importe esperado = lineas.multiplica((100 - d.value(4).toDouble()) / 100, 2)
            - Importe::fromVariant(d.value(5)).value();
        EXPECT_EQ(pagado, esperado) << d.value(1).toString().toStdString() << " "
                                    << d.value(2).toInt() << "/" << d.value(3).toInt();
        descontados += pagado < lineas;
    }
    EXPECT_GT(descontados, 20);
}

// The month's staff, production, operations and stock end with the history, the day before,
// but for today's two stays in the restaurant: the attendance of people who are waiters and
// users under one name, one stay still open, a production row and a Z per department and day,
// the drawer openings, two lines taken back and one ticket closed at nothing.
TEST_P(SitioDemo, TheMonthsStaffAndStockRowsMoveWithTheHistory)
{
    const QDate hoy(2027, 3, 1);
    creaDemo(QDateTime(hoy, QTime(12, 0)));
    for (const char *tabla : { "ControlPresencia", "TotalProducciones", "Operaciones_Usuarios",
             "Inventario", "ALM_EntSal" }) {
        SCOPED_TRACE(tabla);
        const auto dias = terminal::ConexionBD().query(
            QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM %1").arg(QLatin1String(tabla)));
        ASSERT_TRUE(dias.ok()) << dias.error().toStdString();
        EXPECT_GE(Db::toDate(dias->at(0).value(0)), hoy.addDays(-30));
        const QString t = QString::fromLatin1(tabla);
        EXPECT_EQ(Db::toDate(dias->at(0).value(1)),
            t == u"Inventario"             ? hoy.addDays(-16)
                : t == u"ControlPresencia" ? hoy
                                           : hoy.addDays(-1));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ControlPresencia c JOIN Personal p ON "
                                    "p.IdCodPersonal = c.FK_Camarero JOIN Usuarios u ON "
                                    "u.IdUsuario = c.FK_Camarero WHERE p.Nombre = u.Nombre "
                                    "AND c.Fecha < ?"),
                  { hoy }),
        120);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ControlPresencia WHERE Fecha = ? AND "
                                    "FK_Departamento = 1"),
                  { hoy }),
        2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ControlPresencia WHERE HoraSalida = "
                                    "'00:00:00' AND Fecha = ?"),
                  { hoy.addDays(-1) }),
        1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Departamento || '/' || "
                                    "CAST(Fecha AS VARCHAR(10))) FROM TotalProducciones")),
        60);
    for (const auto &[operacion, cuantas] :
        { std::pair { "REPORT Z", 60 }, std::pair { "REPORT X", 4 },
            std::pair { "APERTURA CAJON", 60 }, std::pair { "ANULACION LINEA", 2 } }) {
        SCOPED_TRACE(operacion);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                        "Operacion = ?"),
                      { QString::fromLatin1(operacion) }),
            cuantas);
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE Unidades < 0")), 3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Base_Esta WHERE "
                                    "Departamento = 2 AND N_Tiquet > 0 AND Imp0 = 0")),
        1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Listado_Inventario WHERE DescPlato IS "
                                    "NULL")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Listado_Inventario")), 10);
}

// The catalogue's products added during the history's month move with it; one product is off
// the screens, and the currency list holds the two codes.
TEST_P(SitioDemo, TheMonthsNewProductsMoveWithTheHistory)
{
    const QDate hoy(2027, 3, 1);
    creaDemo(QDateTime(hoy, QTime(12, 0)));
    const auto altas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Fecha_Alta FROM Productos WHERE Fecha_Alta >= ? AND Fecha_Alta < ? "
                       "ORDER BY Fecha_Alta"),
        { hoy.addDays(-30), hoy });
    ASSERT_TRUE(altas.ok()) << altas.error().toStdString();
    ASSERT_EQ(altas->size(), 2);
    EXPECT_EQ(Db::toDate(altas->at(0).value(0)), hoy.addDays(-19));
    EXPECT_EQ(Db::toDate(altas->at(1).value(0)), hoy.addDays(-6));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE NoVisible = 1")), 1);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM Moneda WHERE Sigla IN ('EUR', 'PTA')")), 2);
}

// The month's gin carries its tonic as combined article, inside the line's price, and some
// restaurant services are charged at tariffs M and T.
TEST_P(SitioDemo, TheMonthsGinCarriesItsTonicAndSomeServicesTheirTariff)
{
    creaDemo(QDateTime(QDate(2027, 3, 1), QTime(12, 0)));
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE categoria = 8 AND "
                                    "codigo IN (801, 802)")),
        0);
    EXPECT_EQ(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM Base_Esta WHERE categoria = 8 AND codigo IN (801, 802) "
                  "AND NOT (CatCombinado = 5 AND CodCombinado = 505 AND DescCombinado = "
                  "'Tónica' AND ImporteCombinado = 1.10 AND Importe > ImporteCombinado)")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE ImporteCombinado <> 0 "
                                    "AND NOT (categoria = 8 AND codigo IN (801, 802))")),
        0);
    for (const char *tarifa : { "M", "T" }) {
        SCOPED_TRACE(tarifa);
        EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE Departamento = 1 "
                                        "AND Tarifa = ? AND MiPrecio = 0"),
                      { QString::fromLatin1(tarifa) }),
            0);
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE Departamento = 2 AND "
                                    "Tarifa IN ('M', 'T')")),
        0);
}

// The month's invitations and guest services: invitation tickets of each department paid with
// its own invitation method, numbered and authorised by name; invited desserts at no price;
// all-inclusive bar lines of room 101; the breakfast register of rooms 101 and 102 every
// morning, moved with the history to end the day before, one morning with an extra.
TEST_P(SitioDemo, TheMonthsInvitationsAndBreakfasts)
{
    const QDate hoy(2027, 3, 1);
    creaDemo(QDateTime(hoy, QTime(12, 0)));
    for (auto [dpto, codigo] : { std::pair { 1, 5 }, { 2, 4 } }) {
        SCOPED_TRACE(dpto);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT TicketInvitacion) FROM Base_Esta "
                                        "WHERE Departamento = ? AND Fp0 = ? AND Nom0 <> '' AND "
                                        "TicketInvitacion > 0"),
                      { dpto, codigo }),
            5);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Formas_Pago WHERE IdDepartamento = "
                                        "? AND IdCodFormaPago = ? AND Tipo = 3"),
                      { dpto, codigo }),
            1);
    }
    EXPECT_GT(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM Base_Esta WHERE TipoCargo = 'I' AND Importe = 0")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE TipoCargo = 'I' AND "
                                    "Importe <> 0")),
        0);
    EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE AllInc = 1 AND "
                                    "Departamento = 2 AND Habitacion = '101'")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Base_Esta WHERE AllInc = 1 AND NOT "
                                    "(Departamento = 2 AND Habitacion = '101')")),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Desayunos WHERE Turno = 'Mañana' AND "
                                    "Hab IN ('101', '102') AND Fecha BETWEEN ? AND ?"),
                  { hoy.addDays(-30), hoy.addDays(-1) }),
        60);
    // One of the month's, and today's of the restaurant's breakfast room for its closing.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Desayunos WHERE Extras > 0")), 2);
}

// The front office's folder: its whole path in the configuration row, room 215 on the breakfast
// board for two, and the planning of the day the site is made.
TEST_P(SitioDemo, TheFrontOfficeFolderHoldsTheBreakfastRoomAndTheDaysPlanning)
{
    creaDemo(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    const QString carpeta = QDir(m_carpeta).absoluteFilePath(QStringLiteral("hotel"));
    auto ruta
        = terminal::ConexionBD().scalar(QStringLiteral("SELECT cFrontInput FROM Configuracion"));
    ASSERT_TRUE(ruta.ok()) << ruta.error().toStdString();
    EXPECT_EQ(Paths::map(ruta->toString()), carpeta + QStringLiteral("/LOBHABIT.DBF"));

    const terminal::TerminalParams antes = terminal::Param;
    terminal::cFrontInput = ruta->toString();
    terminal::Param.lActivadaConexionPMSCloud = 0;
    std::array<QString, 10> conceptos;
    std::array<int, 10> servicios {};
    ASSERT_TRUE(
        data::CargaConceptosDesayunoTurno(1, QStringLiteral("Mañana"), conceptos, servicios).ok());
    auto etiquetas = [&](const char *habitacion) {
        const hotel::PensionConsultada p
            = hotel::ConsultaPensionHabitacion(QString::fromLatin1(habitacion), conceptos, {});
        return (QStringList { p.nombre, p.servicios, QString::number(p.pax), p.reserva }.join(u'|'))
            .toStdString();
    };
    EXPECT_EQ(etiquetas("215"), "Lucía Ortega Prats|MP|2|4711");
    EXPECT_EQ(etiquetas("217"), "Eva Sanz|Habitación con Servicio No Contratado|0|4713");
    terminal::Param = antes;
    terminal::cFrontInput.clear();

    auto planning = Dbf::open(carpeta + QStringLiteral("/PLANNING.DBF"));
    ASSERT_TRUE(planning.ok()) << planning.error().toStdString();
    int hoy = -1;
    for (int r = 0; r < planning->recordCount(); ++r)
        if (planning->date(r, planning->fieldIndex(QStringLiteral("FECHA"))) == QDate(2026, 12, 31))
            hoy = r;
    ASSERT_GE(hoy, 0);
    EXPECT_EQ(planning->number(hoy, planning->fieldIndex(QStringLiteral("SERV1"))), 40);
    EXPECT_EQ(planning->number(hoy, planning->fieldIndex(QStringLiteral("SERV4"))), 42);
}

// The demo names "Impresora Listados" among its printers, the only ones a listing can be sent
// to: the statistics window's picker offers it, and a listing of the demo's history chosen
// there prints on its spool. The file's other printers and the second terminal's file keep it.
TEST_P(SitioDemo, TheDemoNamesAPrinterForItsListings)
{
    const QDate hoy(2026, 12, 31);
    creaDemo(QDateTime(hoy, QTime(12, 0)));
    QFile ini(terminal::rutaOrbanzaIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray texto = ini.readAll();
    EXPECT_TRUE(texto.contains("[Impresoras]\r\n*=spool:\r\nImpresora Listados=spool:\r\n"))
        << texto.toStdString();
    QFile ini2(app::carpetaSegundoTerminal(m_carpeta) + QStringLiteral("Orbanza.INI"));
    ASSERT_TRUE(ini2.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini2.readAll().contains("Impresora Listados=spool:"));

    RawPrinter::shared().configureFromIni(terminal::rutaOrbanzaIni());
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    QStringList ofrecidas;
    QStringList avisos;
    Modal::script([&](QDialog &d) {
        if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
            for (int i = 0; i < p->lstPrinters->count(); ++i) {
                ofrecidas << p->lstPrinters->item(i)->text();
                if (ofrecidas.back().startsWith(QStringLiteral("Impresora Listados;")))
                    p->lstPrinters->setListIndex(i);
            }
            QTest::mouseClick(p->bAceptar, Qt::LeftButton);
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    });
    auto *w = Forms::get<stats::FrmEsta>();
    w->activate();
    w->show();
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    EXPECT_TRUE(w->cImp->caption().startsWith(QStringLiteral("Impresora Listados;")))
        << ofrecidas.join(u'\n').toStdString();
    w->cFecIni->setDate(hoy.addDays(-30));
    w->cFecFin->setDate(hoy.addDays(-1));
    w->cDptoFinal->setText(QStringLiteral("2"));
    w->findChild<QAction *>(QStringLiteral("ventasPlatosTarifa"))->trigger();
    Forms::unload<stats::FrmEsta>();
    Modal::script({});
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QDir spool(m_carpeta + QStringLiteral("spool/Impresora Listados"));
    EXPECT_EQ(spool.entryList({ QStringLiteral("*.prn") }).size(), 1) << spool.path().toStdString();
    RawPrinter::shared().configure({});
}

// The spool for every unmapped name and the listings' printer, each added once where the file
// does not map it already, in a printers section made when there is none.
TEST(SitioDemoIni, ThePrintersTheDemoNeedsAreAddedOnce)
{
    const QByteArray con = "[Orbanza]\r\nIDKuz=1\r\n\r\n[Impresoras]\r\n*=spool:\r\n"
                           "impresora listados=tcp://h:9100\r\n";
    EXPECT_EQ(app::iniImpresorasDemo(con), con);
    EXPECT_EQ(app::iniImpresorasDemo("[Orbanza]\nIDKuz=1\n"),
        "[Orbanza]\nIDKuz=1\n\n[Impresoras]\n*=spool:\nImpresora Listados=spool:\n");
    EXPECT_EQ(
        app::iniImpresorasDemo("[Impresoras]\r\n; rutas\r\n*=spool:\r\n\r\n[Otra]\r\nx=1\r\n"),
        "[Impresoras]\r\n; rutas\r\n*=spool:\r\nImpresora Listados=spool:\r\n\r\n[Otra]\r\n"
        "x=1\r\n");
    EXPECT_EQ(app::iniImpresorasDemo("[Impresoras]\nImpresora Listados=spool:\n[Otra]\n"),
        "[Impresoras]\nImpresora Listados=spool:\n*=spool:\n[Otra]\n");
    // A printer mapped elsewhere than the spool keeps its route.
    EXPECT_EQ(app::iniImpresorasDemo("[Impresoras]\n*=cups:sala\n"),
        "[Impresoras]\n*=cups:sala\nImpresora Listados=spool:\n");
}

KUZ_INSTANTIATE_DB_TEST(SitioDemo);

} // namespace
} // namespace kuz
