// The browser's modification of a closed ticket under TicketBAI against a close of another
// terminal in its department: each terminal is a child process of this program with its own
// connection, and the signer runs on a thread of this one so that it serves both while this
// process watches the database. The modification holds the department (its counter and its
// chain head) from its numbers and signings to its commit: a close that comes meanwhile waits
// for it, then links to the modification's new ticket, or, when the modification fails, to the
// head as it was, with none of the modification's documents sent.
#include "charging/DesgloseDocumento.h"
#include "charging/ImprimeTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "hotel/EnlaceHotel.h"
#include "support/EnlaceHotelFalso.h"
#include "support/ProcesoHijo.h"
#include "support/Textos.h"
#include "ticketbai/SitioTicketBai.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace modify_fiscal_race_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using namespace kuz::fiscal::ticketbai;
using test::FirmanteTBAIFalso;
using test::lista;

// ---- The children's part ----

void parametrosHijo()
{
    Param.PreFactura = Param.lActivadoSociedad = Param.lInviCoste = Param.lContFraAlb
        = QStringLiteral("0");
    Param.lActivadoConexionTicketBAI = 1;
    Param.lTimeOutTBAI = 3000;
    // The parent holds one reply on purpose: the bound must outlast that hold.
    Param.lTimeOutRespuestaTBAI = 60000;
    Param.lCreaFicheroLog = 0;
    platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5)));
}

// Ticket A7 100 re-paid in cash, 16,50. With KUZ_RECHAZA the hotel refuses the new ticket's
// posting, which comes after both signings: the child tells the parent ('g') there and waits
// for that file before the refusal.
void modificaHijo()
{
    test::parametrosModificacion();
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    const QString rechaza = qEnvironmentVariable("KUZ_RECHAZA");
    if (!rechaza.isEmpty()) {
        enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
        enlace->antes = [&enlace, rechaza] {
            if (enlace->apuntes.size() != 1)
                return;
            test::avisaPadre('g');
            EXPECT_TRUE(test::esperaFichero(rechaza, 60000));
        };
    }
    hotel::InstalaEnlaceHotel(enlace);
    for (charging::Maqueta m : { charging::Maqueta::TicketFinal, charging::Maqueta::TicketCerrado })
        charging::InstalaMaqueta(m, [](const charging::LlamadaMaqueta &) { return Status(); });
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    charging::PeticionAnulacion p;
    p.clave = { 7, QStringLiteral("A7"), 100, 0 };
    p.camarero = 3;
    p.dptoTerminal = 7;
    p.desdeEdicion = true;
    p.servicioTbai = &servicio;
    ASSERT_TRUE(charging::CargaDocumento(ConexionBD(), p.clave, test::eur("16,50"), p.panel).ok());
    p.panel.filas[0].codigo = QStringLiteral("1");
    p.panel.filas[0].importe = test::eur("16,50");
    p.panel.total = test::eur("16,50");
    charging::FiscalModificacion fiscal;
    const charging::ResultadoModificacion r
        = charging::ModificaSinFiscal(ConexionBD(), p, charging::PasosFiscales(p, fiscal));
    test::resultadoHijo(r.hecha()
            ? QStringLiteral("hecha %1 %2").arg(r.anulacion.numero).arg(r.nuevo.numero)
            : r.aviso.mensaje);
    hotel::ReiniciaEnlaceHotel();
    charging::ReiniciaMaquetas();
}

// The close of table B of department 7 in cash and its SEND, telling the parent ('r') just
// before.
void cierraHijo()
{
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    PasoTicketBAI paso;
    paso.servicio = &servicio;
    EntradaCierre e = test::entradaCobro(ConexionBD(), QStringLiteral("B"));
    ConectaTicketBAI(e.ganchos, paso);
    test::avisaPadre('r');
    const ResultadoCierre r = CierraMesa(ConexionBD(), e);
    if (r.tipo == ResultadoCierre::Cerrado)
        EnviaTrasCierre(ConexionBD(), paso);
    test::resultadoHijo(r.tipo == ResultadoCierre::Cerrado
            ? QStringLiteral("cerrado %1").arg(r.estado.nTiquetActual)
            : r.aviso.mensaje.isEmpty() ? r.error
                                        : r.aviso.mensaje);
}

TEST(ModifyFiscalRaceHijo, Entrada)
{
    const QByteArray papel = qgetenv("KUZ_MFR_PAPEL");
    if (papel.isEmpty())
        return;
    parametrosHijo();
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    if (papel == "modifica")
        modificaHijo();
    else
        cierraHijo();
    ConexionBD().close();
}

// ---- The parent's tests ----

// One SIGN held on the signer's thread until the test lets it go (or, should the test end
// first, its teardown).
class RetencionFirma
{
public:
    // Called on the signer's thread: tells that the request came and waits for the release.
    void retiene()
    {
        std::unique_lock l(m_m);
        m_llegada = true;
        m_cv.notify_all();
        m_cv.wait_for(l, std::chrono::seconds(90), [this] { return m_suelta; });
    }
    bool esperaLlegada()
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::seconds(60), [this] { return m_llegada; });
    }
    void suelta()
    {
        std::lock_guard l(m_m);
        m_suelta = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_llegada = false, m_suelta = false;
};

// Ticket A7 100 of the bar (three caña at 5,50, paid in cash, 16,50), table B open with two
// caña at 3,30, the counter at 120 and the chain's head at ticket 99 of the day before.
class ModifyFiscalRace : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_hilo = std::make_unique<test::FirmanteEnHilo>(test::kBase);
        auto puerto = db().exec(QStringLiteral("UPDATE TicketBai SET PUERTO = ?"),
            { QString::number(m_hilo->puerto()) });
        ASSERT_TRUE(puerto.ok()) << puerto.error().toStdString();
        ticketCobrado100();
        if (HasFatalFailure())
            return;
        linea(QStringLiteral("B"), 1, 2, "3,30");
        auto cabeza = db().exec(
            QStringLiteral("INSERT INTO TicketBai_Cadena (Departamento, SerieFactura, "
                           "NumFactura, FechaExpedicion, Signature) VALUES (7, '0726', 99, "
                           "'2026-12-17', ?)"),
            { m_firmaPrevia });
        ASSERT_TRUE(cabeza.ok()) << cabeza.error().toStdString();
    }
    void TearDown() override
    {
        m_retencion.suelta();
        m_hijos.termina();
        m_hilo.reset();
        test::SitioTicketBai::TearDown();
    }

    // A child terminal with its own connection, waiting up to 60 s for another's locks.
    test::ProcesoHijo &hijo(test::VariablesHijo v)
    {
        platform::ConnectionSettings ajustes = database().settings();
        ajustes.lockTimeoutMs = 60000;
        v << test::variablesConexion(ajustes);
        return m_hijos.arranca(v);
    }
    // Each child's end and what it handed back, in the order they were started.
    QStringList resultados() { return m_hijos.resultados(); }
    // On PostgreSQL, waits until another connection waits on a lock and gives the table it waits
    // on ("" when none did). SQLite's waiting writer cannot be seen from outside: "sqlite".
    QString tablaEnEspera()
    {
        if (!isPostgres())
            return QStringLiteral("sqlite");
        QDeadlineTimer fin(30000);
        while (!fin.hasExpired()) {
            // A row lock's waiter holds that row's tuple lock while it waits for the holder.
            auto q = db().first(QStringLiteral(
                "SELECT COALESCE((SELECT MIN(c.relname) FROM pg_locks l JOIN pg_class c ON c.oid "
                "= l.relation WHERE l.pid = a.pid AND (l.locktype = 'tuple' OR (l.locktype = "
                "'relation' AND NOT l.granted))), a.wait_event) FROM pg_stat_activity a WHERE "
                "a.wait_event_type = 'Lock' AND a.datname = current_database()"));
            if (!q.ok())
                return q.error();
            if (*q)
                return (*q)->value(0).toString().toLower();
            QThread::msleep(5);
        }
        return {};
    }

    // The signer's requests in turn, as "command series/number<-previous series/number".
    struct Vista
    {
        QString comando, serie, numero, serieAnterior, anterior, firmaAnterior;
    };
    std::vector<Vista> vistas()
    {
        std::vector<Vista> out;
        m_hilo->con([&](FirmanteTBAIFalso &f) {
            for (const auto &p : f.peticiones) {
                const auto e = [&](const char *n) {
                    return test::elementoTBAI(p.documento, QString::fromLatin1(n));
                };
                out.push_back(
                    { p.comando, e("SerieFactura"), e("NumFactura"), e("SerieFacturaAnterior"),
                        e("NumFacturaAnterior"), e("SignatureValueFirmaFacturaAnterior") });
            }
        });
        return out;
    }
    QStringList de(const char *comando)
    {
        QStringList out;
        for (const Vista &v : vistas())
            if (v.comando == QLatin1String(comando))
                out << v.serie + u'/' + v.numero + QStringLiteral("<-") + v.serieAnterior + u'/'
                        + v.anterior;
        return out;
    }
    // The link of the last SIGN of that number: a number signed by a modification that rolled
    // back is signed again by whatever takes it next.
    QString firmaAnteriorDe(const QString &serie, const QString &numero)
    {
        QString firma;
        for (const Vista &v : vistas())
            if (v.comando == u"SIGN" && v.serie == serie && v.numero == numero)
                firma = v.firmaAnterior;
        return firma;
    }
    QString firmaDe(const QString &serie, int numero)
    {
        return fila(QStringLiteral("SELECT Signature_TBAI FROM TICKETBAI_DETALLE WHERE "
                                   "DEPARTAMENTO = 7 AND SerieFactura = ? AND Factura = ?"),
            { serie, numero })
            .value(0);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<test::FirmanteEnHilo> m_hilo;
    RetencionFirma m_retencion;
    // The head's signature: ticket 99's, closed the day before.
    const QString m_firmaPrevia = QString(100, u'Q');
    test::TerminalesHijo m_hijos { QStringLiteral("ModifyFiscalRaceHijo.Entrada"), m_dir.path() };
};

// The modification's new ticket is held at its SIGN, its credit note signed: the close of table
// B waits for the modification's commit, takes the next number and links to the new ticket.
TEST_P(ModifyFiscalRace, ACloseWaitsForAModificationAndLinksToItsNewTicket)
{
    m_hilo->con([this](FirmanteTBAIFalso &f) {
        f.alRecibir = [this, firmas = 0](const FirmanteTBAIFalso::Peticion &q) mutable {
            if (q.comando == u"SIGN" && ++firmas == 2)
                m_retencion.retiene();
        };
    });
    hijo({ { "KUZ_MFR_PAPEL", "modifica" } });
    ASSERT_TRUE(m_retencion.esperaLlegada());
    test::ProcesoHijo &b = hijo({ { "KUZ_MFR_PAPEL", "cierra" } });
    ASSERT_EQ(b.esperaAviso(60000), 'r');
    const QString espera = tablaEnEspera();
    // Its credit note advanced the head inside its transaction alone.
    const QStringList cabezaRetenida = cabeza();
    m_retencion.suelta();
    // The credit note takes the credit counter's number, the new ticket the next ticket number.
    EXPECT_EQ(lista(resultados()), "hecha 1 120 / cerrado 121");
    // PostgreSQL: the close waits on the department's counter row, which the modification
    // took before the chain head and holds with it.
    EXPECT_EQ(espera, isPostgres() ? u"departamentos" : u"sqlite");

    EXPECT_EQ(lista(cabezaRetenida), lista({ "0726", "99", "2026-12-17", m_firmaPrevia }));
    EXPECT_EQ(lista(de("SIGN")), "0726R/1<-0726/99 / 0726/120<-0726R/1 / 0726/121<-0726/120");
    EXPECT_EQ(firmaAnteriorDe(QStringLiteral("0726R"), QStringLiteral("1")), m_firmaPrevia);
    EXPECT_EQ(firmaAnteriorDe(QStringLiteral("0726"), QStringLiteral("121")),
        firmaDe(QStringLiteral("0726"), 120));
    EXPECT_EQ(firmaDe(QStringLiteral("0726"), 120).size(), 100);
    QStringList enviados = de("SEND");
    enviados.sort();
    EXPECT_EQ(lista(enviados), "0726/120<-0726R/1 / 0726/121<-0726/120 / 0726R/1<-0726/99");
    EXPECT_EQ(lista(cabeza()),
        lista({ "0726", "121", "2026-12-18", firmaDe(QStringLiteral("0726"), 121) }));
    EXPECT_EQ(lista(filas({ "SELECT DISTINCT N_Tiquet, COALESCE(SerieTicket, ''), Mesa FROM Tira "
                            "ORDER BY N_Tiquet",
                  "SELECT SerieFactura, Factura FROM TICKETBAI_DETALLE ORDER BY Factura, "
                  "SerieFactura" })),
        "1|FR7|9 / 100|A7|9 / 120||9 / 121||B / 0726R|1 / 0726|120 / 0726|121");
}

// The modification fails at the hotel after signing both records, while the close of table B
// waits: the close takes the first number the modification had and links to the head as it
// was; the modification's two records were signed, and neither stored nor sent.
TEST_P(ModifyFiscalRace, AFailedModificationLeavesTheChainAsItWas)
{
    const QString rechaza = m_dir.filePath(QStringLiteral("rechaza"));
    test::ProcesoHijo &a
        = hijo({ { "KUZ_MFR_PAPEL", "modifica" }, { "KUZ_RECHAZA", rechaza.toUtf8() } });
    ASSERT_EQ(a.esperaAviso(60000), 'g');
    test::ProcesoHijo &b = hijo({ { "KUZ_MFR_PAPEL", "cierra" } });
    ASSERT_EQ(b.esperaAviso(60000), 'r');
    const QString espera = tablaEnEspera();
    {
        QFile f(rechaza);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(
        lista(resultados()), "No se ha podido efectuar el apunte en Front Office... / cerrado 120");
    EXPECT_EQ(espera, isPostgres() ? u"departamentos" : u"sqlite");

    EXPECT_EQ(lista(de("SIGN")), "0726R/1<-0726/99 / 0726/120<-0726R/1 / 0726/120<-0726/99");
    EXPECT_EQ(firmaAnteriorDe(QStringLiteral("0726"), QStringLiteral("120")), m_firmaPrevia);
    EXPECT_EQ(lista(de("SEND")), "0726/120<-0726/99");
    EXPECT_EQ(lista(cabeza()),
        lista({ "0726", "120", "2026-12-18", firmaDe(QStringLiteral("0726"), 120) }));
    EXPECT_EQ(lista(filas({ "SELECT DISTINCT N_Tiquet, COALESCE(SerieTicket, ''), Mesa FROM Tira "
                            "ORDER BY N_Tiquet",
                  "SELECT SerieFactura, Factura FROM TICKETBAI_DETALLE ORDER BY Factura, "
                  "SerieFactura",
                  "SELECT COUNT(*) FROM DocumentosAnulados",
                  "SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 7" })),
        "100|A7|9 / 120||B / 0726|120 / 0 / 121");
}

KUZ_INSTANTIATE_DB_TEST(ModifyFiscalRace);

} // namespace modify_fiscal_race_tests
