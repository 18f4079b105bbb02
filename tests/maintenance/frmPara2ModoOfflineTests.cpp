// The offline-mode switch of the parameters dialog, pressed as a person does: its colours and
// captions, every terminal's parameter rows and the configuration row it writes, the charges
// it then queues, and the switch-off that replays them (on PostgreSQL, against the hotel's
// stand-ins) or, on SQLite, tells why they stay pending.
#include "hotel/EnlaceHotel.h"
#include "maintenance/frmPara2.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/HotelSql.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using kuz::maintenance::frmPara2;
using platform::Forms;

namespace frm_para2_modo_offline_tests {

const char *const kActivar = "ACTIVAR MODO OFFLINE";
const char *const kDesactivar = "DESACTIVAR MODO OFFLINE (carga de todos los tickets al blanco)";

class frmPara2ModoOffline : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        m_terminal = cIDKuz;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        lCodigoHotel = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        platform::Clock::set(QDateTime(QDate(2026, 12, 20), QTime(0, 30)));
        // Two terminals, each with its rows of the switch's keys.
        sql(QStringLiteral(
            "DELETE FROM Parametros_KUZ WHERE Parametro IN ('lActivaModoOffline', "
            "'lActivaconexionLobcargoBBDD', 'lActivaconexionLobhabitBBDD');"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
            "('1', 'lActivaModoOffline', '0'), ('2', 'lActivaModoOffline', '0'),"
            "('1', 'lActivaconexionLobcargoBBDD', '0'), ('2', 'lActivaconexionLobcargoBBDD', '0'),"
            "('1', 'lActivaconexionLobhabitBBDD', '0'), ('2', 'lActivaconexionLobhabitBBDD', '0');"
            "UPDATE Configuracion SET ActivaConexionFrontSQL = 1"));
        Param.lActivaModoOffline = 0;
        Param.lActivaconexionLobcargoBBDD = 0;
        Param.lActivaconexionLobhabitBBDD = 0;
        lActivaConexionFrontSQL = true;
        hotel::ReiniciaEnlaceHotel();
        if (isPostgres()) {
            ASSERT_TRUE(test::InstalaHotelSql(db()).ok());
            ASSERT_TRUE(test::GuionFechaHotel(db(), QDate(2026, 12, 19)).ok());
            ASSERT_TRUE(test::GuionFolio(db(), 500).ok());
        }
        test::respondeDialogos(m_dialogos, m_respuestas);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        if (Forms::loaded<frmPara2>())
            Forms::unload<frmPara2>();
        Param = m_param;
        cIDKuz = m_terminal;
        lActivaConexionFrontSQL = false;
        platform::Clock::reset();
        hotel::ReiniciaEnlaceHotel();
        DbTest::TearDown();
    }

    frmPara2 *abre()
    {
        frmPara2 *w = Forms::get<frmPara2>();
        w->resize(w->size());
        w->show();
        return w;
    }
    // "terminal:key=value" of the switch's rows, and the configuration's SQL flag.
    QString guardado()
    {
        QStringList out;
        auto r = db().query(
            QStringLiteral("SELECT IDKuz, Parametro, Valor FROM Parametros_KUZ WHERE Parametro IN "
                           "('lActivaModoOffline', 'lActivaconexionLobcargoBBDD', "
                           "'lActivaconexionLobhabitBBDD') ORDER BY Parametro, IDKuz"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << f.value(0).toString() + u':' + f.value(1).toString().mid(1, 99) + u'='
                        + f.value(2).toString();
        out << QStringLiteral("SQL=")
                + QString::number(cuenta(QStringLiteral(
                    "SELECT COALESCE(MAX(ActivaConexionFrontSQL), -1) FROM Configuracion")));
        return out.join(u' ');
    }
    int cuenta(const QString &q)
    {
        auto r = db().scalar(q);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -99;
    }
    // A charge of ticket `ticket` to room 807 through the link, as a close posts it.
    void cobra(int ticket)
    {
        hotel::CargoFront c = test::CargoHabitacion807("20", "12", "8");
        c.documento = ticket;
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        const hotel::ResultadoApunte r = hotel::CargaFront(db(), c);
        ASSERT_TRUE(r.ok()) << r.motivo.toStdString();
        ASSERT_TRUE(t.commit().ok());
    }
    std::string indicador(frmPara2 *w)
    {
        const QColor c = w->colorIndicador();
        return c == frmPara2::kAmarillo ? "amarillo" : c == frmPara2::kRojo ? "rojo" : "otro";
    }

    QStringList m_dialogos;
    QList<bool> m_respuestas;
    TerminalParams m_param;
    QString m_terminal;
};

} // namespace frm_para2_modo_offline_tests

using namespace frm_para2_modo_offline_tests;

// Off, then on: yellow, "DESACTIVAR ...", no question; every terminal queues through the
// charges database and offline, the SQL connection off; a charge to room 807 then queues. With
// the charges database already on, only the mode and the configuration row are written.
TEST_P(frmPara2ModoOffline, SwitchingOnQueuesEveryTerminalsCharges)
{
    frmPara2 *w = abre();
    EXPECT_EQ(indicador(w), "rojo");
    EXPECT_EQ(w->Command24->text().toStdString(), kActivar);
    EXPECT_TRUE(w->lbActivadoModoOffline->text().isEmpty());
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmPara2-modo-offline-apagado")));
    EXPECT_TRUE(test::guardaEnPantalla(
        *w, QStringLiteral("frmPara2-modo-offline-apagado-1920"), QSize(1920, 1080)));

    w->Command24->press();
    EXPECT_TRUE(m_dialogos.isEmpty()) << m_dialogos.join(u'\n').toStdString();
    EXPECT_EQ(indicador(w), "amarillo");
    EXPECT_EQ(w->Command24->text().toStdString(), kDesactivar);
    EXPECT_FALSE(w->cActivoFrontSQL->isChecked());
    EXPECT_EQ(guardado().toStdString(),
        "1:ActivaModoOffline=1 2:ActivaModoOffline=1 1:ActivaconexionLobcargoBBDD=1 "
        "2:ActivaconexionLobcargoBBDD=1 1:ActivaconexionLobhabitBBDD=1 "
        "2:ActivaconexionLobhabitBBDD=1 SQL=0");
    EXPECT_EQ(Param.lActivaModoOffline, 1);
    EXPECT_EQ(Param.lActivaconexionLobcargoBBDD, 1);
    EXPECT_FALSE(lActivaConexionFrontSQL);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmPara2-modo-offline-encendido")));
    EXPECT_TRUE(test::guardaEnPantalla(
        *w, QStringLiteral("frmPara2-modo-offline-encendido-1920"), QSize(1920, 1080)));

    cobra(41);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                    "Hab = '807' AND ProcesarSQL = 1 AND Procesado = 0 "
                                    "AND Fecha = '2026-12-20'")),
        1);

    // Already through the charges database: its two keys are left as they are.
    Param.lActivaModoOffline = 0;
    sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = '0' WHERE Parametro IN "
                       "('lActivaModoOffline', 'lActivaconexionLobhabitBBDD');"
                       "UPDATE Configuracion SET ActivaConexionFrontSQL = 1"));
    w->Command24->press();
    EXPECT_EQ(guardado().toStdString(),
        "1:ActivaModoOffline=1 2:ActivaModoOffline=1 1:ActivaconexionLobcargoBBDD=1 "
        "2:ActivaconexionLobcargoBBDD=1 1:ActivaconexionLobhabitBBDD=0 "
        "2:ActivaconexionLobhabitBBDD=0 SQL=0");
}

// On, then off: the question, the replay of tickets 12, 10 and 11 as 10, 11, 12 (on SQLite
// the refusal, the rows pending and counted on the key), "PROCESO TERMINADO", red and
// "ACTIVAR ...", and the SQL connection back when asked. Declining the first question replays
// nothing and still switches off.
TEST_P(frmPara2ModoOffline, SwitchingOffReplaysThenEnds)
{
    struct Caso
    {
        const char *nombre;
        QList<bool> respuestas; // deactivate?, the SQL connection?
        bool replay;
        bool conexion;
    };
    const Caso casos[] = {
        { "replayed, the connection back", { true, true }, true, true },
        { "declined, the connection left off", { false, false }, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        if (isPostgres())
            sql(QStringLiteral("DELETE FROM dbo.llamadas"));
        frmPara2 *w = abre();
        if (indicador(w) == "rojo")
            w->Command24->press();
        ASSERT_EQ(indicador(w), "amarillo");
        for (int t : { 12, 10, 11 })
            cobra(t);
        // The day's rows carry the hotel's date.
        sql(QStringLiteral("UPDATE OperacionesCargosFront SET Fecha = '2026-12-19'"));

        m_dialogos.clear();
        m_respuestas = c.respuestas;
        w->Command24->press();
        QStringList esperados { QStringLiteral(
            "MODO OFFLINE: ¿Desea desactivar el Modo OFFLINE y realizar los cargos al PMS?") };
        if (c.replay && !isPostgres())
            esperados << QStringLiteral("MODO OFFLINE: La conexión SQL con el hotel necesita "
                                        "PostgreSQL");
        esperados << QStringLiteral("Traspaso de cargos al PMS: PROCESO TERMINADO")
                  << QStringLiteral("CONEXION PMS: ¿DESEAS ACTIVAR LA CONEXION CON EL PMS BLANCO?");
        EXPECT_EQ(m_dialogos.join(u'\n').toStdString(), esperados.join(u'\n').toStdString());

        const bool posteado = c.replay && isPostgres();
        if (isPostgres()) {
            std::vector<int> tickets;
            for (const auto &l : test::LlamadasHotel(db()))
                tickets.push_back(l.args.value(QStringLiteral("pNUMTICKET")).toInt());
            const std::vector<int> esperadas
                = posteado ? std::vector<int> { 10, 11, 12 } : std::vector<int> {};
            EXPECT_EQ(tickets, esperadas);
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                        "WHERE Procesado = 0")),
            posteado ? 0 : 3);
        EXPECT_EQ(indicador(w), "rojo");
        EXPECT_EQ(w->Command24->text().toStdString(),
            posteado ? std::string(kActivar) : std::string(kActivar) + "\n(3 cargos pendientes)");
        EXPECT_EQ(w->cActivoFrontSQL->isChecked(), c.conexion);
        EXPECT_EQ(lActivaConexionFrontSQL, c.conexion);
        EXPECT_EQ(Param.lActivaModoOffline, 0);
        EXPECT_EQ(guardado().toStdString(),
            QStringLiteral("1:ActivaModoOffline=0 2:ActivaModoOffline=0 "
                           "1:ActivaconexionLobcargoBBDD=1 2:ActivaconexionLobcargoBBDD=1 "
                           "1:ActivaconexionLobhabitBBDD=1 2:ActivaconexionLobhabitBBDD=1 SQL=%1")
                .arg(c.conexion ? 1 : 0)
                .toStdString());
        if (!posteado) {
            EXPECT_TRUE(
                test::guardaEnPantalla(*w, QStringLiteral("frmPara2-modo-offline-pendientes")));
        }
        lActivaConexionFrontSQL = false;
        Forms::unload<frmPara2>();
    }
}

// A parameter row that cannot be written: the notice says why, and the switch, the terminals'
// rows and the configuration row stay as they were.
TEST_P(frmPara2ModoOffline, AWriteThatFailsChangesNothing)
{
    rehusa("UPDATE", QStringLiteral("Parametros_KUZ"), {}, QStringLiteral("parametros bloqueados"));
    const QString antes = guardado();
    frmPara2 *w = abre();
    w->Command24->press();
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].startsWith(
        QStringLiteral("MODO OFFLINE: No se ha podido cambiar el Modo OFFLINE: ")))
        << m_dialogos[0].toStdString();
    EXPECT_TRUE(m_dialogos[0].contains(QStringLiteral("parametros bloqueados")));
    EXPECT_EQ(guardado(), antes);
    EXPECT_EQ(indicador(w), "rojo");
    EXPECT_EQ(w->Command24->text().toStdString(), kActivar);
    EXPECT_TRUE(w->cActivoFrontSQL->isChecked());
    EXPECT_EQ(Param.lActivaModoOffline, 0);
    EXPECT_EQ(Param.lActivaconexionLobcargoBBDD, 0);
    EXPECT_TRUE(lActivaConexionFrontSQL);
}

KUZ_INSTANTIATE_DB_TEST(frmPara2ModoOffline);
