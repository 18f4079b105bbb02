// The department's TicketBAI chain under real concurrency: other terminals are child processes
// of this program with their own connections, closing while this one closes or signs a credit
// note, or killed between a close's commit and its SEND. The signer runs on a thread of its
// own so that it serves the children while this process waits on a lock.
#include "SitioTicketBai.h"
#include "charging/DesgloseDocumento.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/CarreraHilos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/ProcesoHijo.h"

#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <unistd.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using namespace kuz::fiscal::ticketbai;
using test::FirmanteTBAIFalso;

namespace {

const QString kFiltroHijo = QStringLiteral("--gtest_filter=TicketBaiRaceHijo.Entrada");

void parametrosHijo()
{
    Param.PreFactura = Param.lActivadoSociedad = Param.lInviCoste = Param.lContFraAlb
        = QStringLiteral("0");
    Param.lActivadoConexionTicketBAI = 1;
    Param.lTimeOutTBAI = 3000;
    Param.lTimeOutRespuestaTBAI = 5000;
    platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5)));
}

// A handheld's charge of table `mesa` in cash, as the handheld server runs it.
bool cobraHandheld(const QString &mesa, const char *importe)
{
    PagosHandheld pagos;
    for (int i = 0; i < 5; ++i)
        pagos[size_t(i)] = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
    pagos[0] = { QStringLiteral("1"), QString::fromLatin1(importe), QString(), QString() };
    int comensales = 1;
    platform::Importe total = test::eur(importe), dto;
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    const bool cerrada = CierraMesaHandheld(7, 3, mesa, comensales, total, dto, pagos);
    hotel::ReiniciaEnlaceHotel();
    return cerrada;
}

// A child's handheld charge of table `mesa`: it tells the parent ('s') once its SIGN is on its
// way, and stays there until it is killed.
void cobraHandheldHijo(const QString &mesa)
{
    ServicioTicketBAI &s = servicioTerminal();
    static bool enviada = false;
    s.alEstado = [](const QString &e) { enviada = e == ServicioTicketBAI::kEsperandoFirma; };
    s.alEsperar = [] {
        if (!enviada)
            return;
        test::avisaPadre('s');
        for (;;)
            ::pause();
    };
    (void)cobraHandheld(mesa, "3.30");
    for (;;)
        ::pause();
}

// A child's re-sign of ticket 120: it tells the parent ('g') once its SIGN is on its way, that
// is with the chain head locked.
void refirmaHijo()
{
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    servicio.alEstado = [](const QString &e) {
        if (e == ServicioTicketBAI::kEsperandoFirma)
            test::avisaPadre('g');
    };
    const auto r = RefirmaTicketBAI(ConexionBD(), servicio, 7, QStringLiteral("0726"), 120);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
}

// A child's cancellation of ticket A7 99: it tells the parent ('g') once its credit note is signed,
// that is with the chain head and the ticket counter held, waits a while and commits.
void anulaHijo()
{
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    auto enlace = std::make_shared<test::EnlaceHotelFalso>();
    enlace->antes = [] {
        test::avisaPadre('g');
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    hotel::InstalaEnlaceHotel(enlace);
    // The site has no printer: the print after the commit tells so, and is dismissed.
    platform::Modal::script([](QDialog &d) { d.reject(); });
    charging::PeticionAnulacion p;
    p.clave = { 7, QStringLiteral("A7"), 99, 0 };
    p.motivo = QStringLiteral("Error");
    p.camarero = 3;
    p.dptoTerminal = 7;
    p.servicioTbai = &servicio;
    ASSERT_TRUE(charging::CargaDocumento(ConexionBD(), p.clave, test::eur("25,30"), p.panel).ok());
    const auto r = charging::AnulaDocumento(ConexionBD(), p);
    EXPECT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    hotel::ReiniciaEnlaceHotel();
}

// A child's close of table `mesa` of department 7: after its signing it tells the parent ('g')
// and then, by `papel`, waits a while and commits, fails at its postings, or commits and tells
// the parent ('c') once its SEND is waiting for the authority. As "cola" it finds an unsigned
// document ahead of its own and closes unsigned, behind it in the queue.
void cierraHijo(const QByteArray &papel, const QString &mesa)
{
    if (papel == "handheld") {
        cobraHandheldHijo(mesa);
        return;
    }
    if (papel == "refirma") {
        refirmaHijo();
        return;
    }
    if (papel == "anula") {
        anulaHijo();
        return;
    }
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    PasoTicketBAI paso;
    paso.servicio = &servicio;
    EntradaCierre e = test::entradaCobro(ConexionBD(), mesa);
    ConectaTicketBAI(e.ganchos, paso);
    e.ganchos.cajonSocket = [&](CierreEnCurso &) {
        EXPECT_EQ(paso.firmado, papel != "cola");
        if (papel == "cola") {
            EXPECT_EQ(paso.aviso, kTextoEnCola);
        }
        test::avisaPadre('g');
        if (papel == "falla")
            return falloGancho(QStringLiteral("apunte rechazado"));
        if (papel == "pausa")
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return RespuestaGancho::sigue();
    };
    const ResultadoCierre r = CierraMesa(ConexionBD(), e);
    if (papel == "falla") {
        EXPECT_EQ(r.tipo, ResultadoCierre::Fallido);
        return;
    }
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    if (papel == "muere")
        servicio.alEsperar = [&] {
            if (servicio.comando() == u"SEND" && servicio.esperando())
                test::avisaPadre('c');
        };
    EnviaTrasCierre(ConexionBD(), paso);
    if (papel == "muere")
        for (;;)
            ::pause();
}

TEST(TicketBaiRaceHijo, Entrada)
{
    const QByteArray papel = qgetenv("KUZ_TBAI_PAPEL");
    if (papel.isEmpty())
        return;
    parametrosHijo();
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    cierraHijo(papel, qEnvironmentVariable("KUZ_TBAI_MESA"));
    ConexionBD().close();
}

class TicketBaiRaceTest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hilo = std::make_unique<test::FirmanteEnHilo>(test::kBase);
        sql(QStringLiteral("UPDATE TicketBai SET PUERTO = '%1'").arg(m_hilo->puerto()));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        m_hilo.reset();
        test::SitioTicketBai::TearDown();
    }
    std::unique_ptr<test::ProcesoHijo> hijo(const char *papel, const QString &mesa)
    {
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_TBAI_PAPEL"), QByteArray(papel));
        v.emplaceBack(QByteArray("KUZ_TBAI_MESA"), mesa.toUtf8());
        m_salida = m_dir.filePath(QStringLiteral("hijo-%1").arg(QLatin1String(papel)));
        auto h = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroHijo, QStringLiteral("--gtest_brief=1") }, v, m_salida);
        EXPECT_TRUE(h->iniciado());
        return h;
    }
    void terminaBien(test::ProcesoHijo &h)
    {
        const int codigo = h.espera();
        QFile f(m_salida);
        (void)f.open(QIODevice::ReadOnly);
        EXPECT_EQ(codigo, 0) << f.readAll().toStdString();
    }
    // A child closes table A as `papel` says; once it has signed, this terminal closes B.
    ResultadoCierre cierraTrasA(const char *papel)
    {
        linea(QStringLiteral("A"), 1, 1, "3,30");
        linea(QStringLiteral("B"), 1, 2, "3,30");
        auto a = hijo(papel, QStringLiteral("A"));
        if (a->esperaAviso(60000) != 'g') {
            ADD_FAILURE() << "the child did not sign";
            return {};
        }
        PasoTicketBAI paso;
        const ResultadoCierre r = cierra(entrada(QStringLiteral("B")), paso);
        terminaBien(*a);
        return r;
    }
    // The signer's requests, as (command, number, previous number, previous signature).
    struct Vista
    {
        QString comando, numero, anterior, firmaAnterior;
    };
    std::vector<Vista> vistas()
    {
        std::vector<Vista> out;
        m_hilo->con([&](FirmanteTBAIFalso &f) {
            for (const auto &p : f.peticiones) {
                const auto elemento = [&](const char *e) {
                    const QByteArray abre = QByteArray("<") + e + ">";
                    const qsizetype a = p.documento.indexOf(abre);
                    const qsizetype b = p.documento.indexOf(QByteArray("</") + e + ">");
                    return a < 0
                        ? QString()
                        : QString::fromUtf8(p.documento.mid(a + abre.size(), b - a - abre.size()));
                };
                out.push_back({ p.comando, elemento("NumFactura"), elemento("NumFacturaAnterior"),
                    elemento("SignatureValueFirmaFacturaAnterior") });
            }
        });
        return out;
    }
    // Only the SIGN requests among them.
    std::vector<Vista> firmas()
    {
        std::vector<Vista> out;
        for (const Vista &x : vistas())
            if (x.comando == u"SIGN")
                out.push_back(x);
        return out;
    }
    QString firmaDe(int numero, const QString &serie = QStringLiteral("0726"))
    {
        return fila(QStringLiteral("SELECT Signature_TBAI FROM TICKETBAI_DETALLE WHERE "
                                   "DEPARTAMENTO = 7 AND SerieFactura = ? AND Factura = ?"),
            { serie, numero })
            .value(0);
    }

    std::unique_ptr<test::FirmanteEnHilo> m_hilo;
    QTemporaryDir m_dir;
    QString m_salida;
};

TEST_P(TicketBaiRaceTest, TicketBaiRaceAClosePausedAfterSigningMakesTheNextOneWaitAndLinkToIt)
{
    // B waits for A's counter and chain head, then links to A.
    const ResultadoCierre r = cierraTrasA("pausa");
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    EXPECT_EQ(r.estado.nTiquetActual, 121);
    const auto v = vistas();
    ASSERT_EQ(v.size(), 4u); // SIGN A, SIGN B and both SENDs
    const Vista &b = v[1].comando == u"SIGN" ? v[1] : v[2];
    EXPECT_EQ(v[0].numero, u"120");
    EXPECT_EQ(b.numero, u"121");
    EXPECT_EQ(b.anterior, u"120");
    EXPECT_EQ(b.firmaAnterior, firmaDe(120));
    EXPECT_EQ(firmaDe(120).size(), 100);
    EXPECT_EQ(cabeza().value(1), u"121");
}

TEST_P(TicketBaiRaceTest, TicketBaiRaceAFailedCloseGivesItsNumberAndItsLinkToTheNext)
{
    const ResultadoCierre r = cierraTrasA("falla");
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    // B took 120 and links to A's predecessor; A's signed document never went out.
    EXPECT_EQ(r.estado.nTiquetActual, 120);
    const auto v = vistas();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].comando, u"SIGN");
    EXPECT_EQ(v[1].comando, u"SIGN");
    EXPECT_EQ(v[1].numero, u"120");
    EXPECT_EQ(v[1].anterior, u"119");
    EXPECT_EQ(v[1].firmaAnterior, u"0");
    EXPECT_EQ(v[2].comando, u"SEND");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'A'")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 1);
}

TEST_P(TicketBaiRaceTest, TicketBaiRaceACreditNoteWaitsForTheChainHeadOfAPausedClose)
{
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe, "
                       "Imp0Iva, Fp0) VALUES (7, 'X', 1, 99, 0, 'A7', 'Cobrado', 0, '', 1, 1, 1, "
                       "25.30, 25.30, 1)"));
    linea(QStringLiteral("A"), 1, 1, "3,30");
    auto a = hijo("pausa", QStringLiteral("A"));
    ASSERT_EQ(a->esperaAviso(60000), 'g');
    DocumentoCerradoTBAI doc;
    doc.caso = CasoTBAI::Anulacion;
    doc.departamento = 7;
    doc.serieTicket = QStringLiteral("A7");
    doc.nTiquet = 99;
    doc.numero = 4;
    PasoTicketBAI paso;
    paso.servicio = &m_servicio;
    const auto r = FirmaDocumentoCerrado(db(), doc, paso);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(*r);
    terminaBien(*a);
    const auto f = firmas();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].numero, u"120");
    EXPECT_EQ(f[1].numero, u"4");
    EXPECT_EQ(f[1].anterior, u"120");
    EXPECT_EQ(f[1].firmaAnterior, firmaDe(120));
    EXPECT_EQ(cabeza().value(0), u"0726R");
}

TEST_P(TicketBaiRaceTest, CancelRaceAClosePassesACancellationPausedAfterItsSigningAndLinksToIt)
{
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe, "
                       "Fp0, Imp0, Imp0Iva, Imp1, Imp2, Imp3, Imp4) VALUES (7, 'X', 1, 99, 0, "
                       "'A7', 'Cobrado', 0, '', 1, 1, 1, 25.30, 1, 23, 25.30, 0, 0, 0, 0)"));
    linea(QStringLiteral("B"), 1, 1, "3,30");
    auto a = hijo("anula", QStringLiteral("X"));
    ASSERT_EQ(a->esperaAviso(60000), 'g');
    PasoTicketBAI paso;
    const ResultadoCierre r = cierra(entrada(QStringLiteral("B")), paso);
    terminaBien(*a);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    const auto f = firmas();
    ASSERT_EQ(f.size(), 2u);
    // The close waited for the cancellation's head, and links to its credit note; the credit
    // note's number comes from the credit counter, so the ticket series goes on at 120.
    const int nota = f[0].numero.toInt();
    EXPECT_EQ(nota, 1);
    EXPECT_EQ(r.estado.nTiquetActual, 120);
    EXPECT_EQ(f[1].anterior, f[0].numero);
    EXPECT_EQ(f[1].firmaAnterior, firmaDe(nota, QStringLiteral("0726R")));
    EXPECT_EQ(cabeza().value(1), u"120");
}

TEST_P(TicketBaiRaceTest, TicketBaiKillBetweenTheCommitAndTheSendLeavesTheTicketSignedAndQueued)
{
    m_hilo->con([](FirmanteTBAIFalso &f) { f.modoEnvio = FirmanteTBAIFalso::Modo::Silencio; });
    linea(QStringLiteral("A"), 1, 1, "3,30");
    auto a = hijo("muere", QStringLiteral("A"));
    ASSERT_EQ(a->esperaAviso(60000), 'g');
    ASSERT_EQ(a->esperaAviso(60000), 'c');
    a->mata();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 120 AND "
                                    "Huella_TBAI <> ''")),
        1);
    EXPECT_EQ(fila(QStringLiteral("SELECT ESTADO, Fecha_recepcion FROM TICKETBAI_DETALLE WHERE "
                                  "Factura = 120")),
        QStringList({ "", "<null>" }));
    EXPECT_EQ(firmaDe(120).size(), 100);
    EXPECT_EQ(cabeza().value(1), u"120");
}

TEST_P(TicketBaiRaceTest, TbaiChainOrderRaceAHandheldKilledBeforeItsSigningLeavesNoNumberBehind)
{
    // The handheld's charge of H is numbered, and killed while its SIGN waits.
    m_hilo->con([](FirmanteTBAIFalso &f) { f.modoFirma = FirmanteTBAIFalso::Modo::Silencio; });
    linea(QStringLiteral("H"), 1, 1, "3,30");
    linea(QStringLiteral("B"), 1, 2, "3,30");
    auto h = hijo("handheld", QStringLiteral("H"));
    ASSERT_EQ(h->esperaAviso(60000), 's');
    h->mata();
    m_hilo->con([](FirmanteTBAIFalso &f) { f.modoFirma = FirmanteTBAIFalso::Modo::Responde; });

    // This terminal's close of B: the chain follows the numbers.
    PasoTicketBAI paso;
    const ResultadoCierre r = cierra(entrada(QStringLiteral("B")), paso);
    ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
    ASSERT_TRUE(paso.firmado);
    // Signed with its number in one transaction, the handheld's charge died whole: its table is
    // open and its number went to B, which links to the number before it.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'H'")), 1);
    EXPECT_EQ(r.estado.nTiquetActual, 120);
    const auto v = vistas();
    ASSERT_FALSE(v.empty());
    const Vista &b = v.back().comando == u"SEND" ? v[v.size() - 2] : v.back();
    EXPECT_EQ(b.numero, QString::number(r.estado.nTiquetActual));
    EXPECT_EQ(b.anterior, QString::number(r.estado.nTiquetActual - 1));
    // No closed ticket is left outside the chain.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT t.N_Tiquet) FROM Tira t WHERE "
                                    "t.Departamento = 7 AND t.N_Tiquet > 0 AND NOT EXISTS "
                                    "(SELECT 1 FROM TICKETBAI_DETALLE d WHERE d.DEPARTAMENTO = 7 "
                                    "AND d.Factura = t.N_Tiquet AND COALESCE(d.Huella_TBAI, '') "
                                    "<> '')")),
        0);
}

TEST_P(TicketBaiRaceTest, TbaiChainOrderRaceAnUnsignedHandheldTicketKeepsTheNextOneBehindIt)
{
    // The handheld's ticket 120 closes unsigned: the signer drops the connection.
    m_hilo->con([](FirmanteTBAIFalso &f) { f.modoFirma = FirmanteTBAIFalso::Modo::Cierra; });
    linea(QStringLiteral("H"), 1, 1, "3,30");
    ASSERT_TRUE(cobraHandheld(QStringLiteral("H"), "3.30"));
    EXPECT_EQ(fila(QStringLiteral("SELECT Factura, Huella_TBAI FROM TICKETBAI_DETALLE")),
        QStringList({ "120", "" }));

    // Another terminal closes B with the signer back: 121 does not link past 120 but waits
    // behind it, unsigned and never sent to the signer.
    m_hilo->con([](FirmanteTBAIFalso &f) { f.modoFirma = FirmanteTBAIFalso::Modo::Responde; });
    linea(QStringLiteral("B"), 1, 2, "3,30");
    auto b = hijo("cola", QStringLiteral("B"));
    terminaBien(*b);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 121")), 1);
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, ESTADO FROM "
                                  "TICKETBAI_DETALLE WHERE Factura = 121")),
        QStringList({ "", "", "" }));
    const auto v = vistas();
    ASSERT_EQ(v.size(), 1u); // the handheld's SIGN alone
    EXPECT_EQ(v[0].numero, u"120");
    EXPECT_EQ(cabeza(), QStringList({ "<null>", "<null>", "<null>", "<null>" }));
}

TEST_P(TicketBaiRaceTest, TbaiChainOrderRaceATerminalCloseDuringAHandheldsSigningLinksToIt)
{
    // While the handheld's SIGN of 120 waits, another terminal closes B.
    m_hilo->con([](FirmanteTBAIFalso &f) { f.retrasoMs = 1000; });
    linea(QStringLiteral("H"), 1, 1, "3,30");
    linea(QStringLiteral("B"), 1, 2, "3,30");
    std::unique_ptr<test::ProcesoHijo> b;
    ServicioTicketBAI &s = servicioTerminal();
    s.alEstado = [&](const QString &e) {
        if (e == ServicioTicketBAI::kEsperandoFirma && !b)
            b = hijo("cierra", QStringLiteral("B"));
    };
    const bool cerrada = cobraHandheld(QStringLiteral("H"), "3.30");
    s.alEstado = nullptr;
    ASSERT_TRUE(cerrada);
    ASSERT_TRUE(b);
    terminaBien(*b);
    const auto f = firmas();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].numero, u"120");
    EXPECT_EQ(f[0].anterior, u"119");
    EXPECT_EQ(f[1].numero, u"121");
    EXPECT_EQ(f[1].anterior, u"120");
    EXPECT_EQ(f[1].firmaAnterior, firmaDe(120));
    EXPECT_EQ(cabeza().value(1), u"121");
}

TEST_P(TicketBaiRaceTest, ResignRaceTwoTerminalsReSigningOneRowSignItOnce)
{
    // Ticket 120 closed unsigned and went to TiraZ; both terminals sign it again at once.
    m_hilo->con([](FirmanteTBAIFalso &f) { f.retrasoMs = 1000; });
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, "
                       "FechaHotel, Hora, Imp0, Imp0Iva, Fp0) VALUES (7, 'A', 1, 120, 0, 'A7', "
                       "'Cobrado', 1, 1, 1, 3.30, 0, 0, '2026-12-18', '21:00:00', 3.00, 3.30, 1);"
                       "INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, "
                       "Huella_TBAI, Signature_TBAI, ESTADO) VALUES (7, '0726', 120, '', '', '')"));
    auto a = hijo("refirma", QStringLiteral("A"));
    ASSERT_EQ(a->esperaAviso(60000), 'g');
    // The other terminal's signing waits for the head, then finds the row signed.
    const auto r = RefirmaTicketBAI(db(), m_servicio, 7, QStringLiteral("0726"), 120);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kTextoYaFirmado);
    terminaBien(*a);
    const auto f = firmas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].numero, u"120");
    EXPECT_EQ(f[0].anterior, u"119");
    EXPECT_EQ(firmaDe(120).size(), 100);
    EXPECT_EQ(cabeza(), QStringList({ "0726", "120", "2026-12-18", firmaDe(120) }));
}

// Two threads close a table each at once, as the handheld server's workers would, each on its
// own database connection and its own connection to the signer: the department's chain takes
// them one after the other, each document signed and sent once, and no exchange of theirs holds
// the frames the windows' thread runs.
TEST_P(TicketBaiRaceTest, TicketBaiRaceTwoThreadsSignOnTheirOwnConnectionsInChainOrder)
{
    linea(QStringLiteral("A"), 1, 1, "3,30");
    linea(QStringLiteral("B"), 1, 2, "3,30");
    // Read once before the threads, as the terminal's start-up does.
    ASSERT_TRUE(AjustesTBAIEnCurso().ok());
    struct Hilo
    {
        QString mesa;
        ResultadoCierre r;
        ServicioTicketBAI *servicio = nullptr;
        bool frenaVentanas = false; // an exchange of its own held the windows' frames
    };
    Hilo hilos[2];
    hilos[0].mesa = QStringLiteral("A");
    hilos[1].mesa = QStringLiteral("B");
    // Threads of Qt's own, as the workers' pool runs them.
    test::aLaVez(database(), 2, [&](int i, platform::Db &propia) {
        Hilo &h = hilos[i];
        data::EntradaCierre e = test::entradaCobro(propia, h.mesa);
        PasoTicketBAI paso;
        paso.servicio = &servicioTerminal();
        h.servicio = paso.servicio;
        paso.servicio->alEsperar
            = [&h] { h.frenaVentanas = h.frenaVentanas || ServicioTicketBAI::algunoEnCurso(); };
        ConectaTicketBAI(e.ganchos, paso);
        h.r = CierraMesa(propia, e);
        if (h.r.tipo == ResultadoCierre::Cerrado)
            EnviaTrasCierre(propia, paso);
    });

    for (const Hilo &h : hilos) {
        SCOPED_TRACE(h.mesa.toStdString());
        ASSERT_EQ(h.r.tipo, ResultadoCierre::Cerrado) << h.r.error.toStdString();
        EXPECT_NE(h.servicio, &servicioTerminal());
        EXPECT_FALSE(h.frenaVentanas);
    }
    EXPECT_NE(hilos[0].servicio, hilos[1].servicio);
    std::vector<int> numeros { hilos[0].r.estado.nTiquetActual, hilos[1].r.estado.nTiquetActual };
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (std::vector<int> { 120, 121 }));

    const auto f = firmas();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].numero, u"120");
    EXPECT_EQ(f[0].anterior, u"119");
    EXPECT_EQ(f[1].numero, u"121");
    EXPECT_EQ(f[1].anterior, u"120");
    EXPECT_EQ(f[1].firmaAnterior, firmaDe(120));
    EXPECT_EQ(firmaDe(120).size(), 100);
    EXPECT_EQ(cabeza().value(1), u"121");
    EXPECT_EQ(vistas().size(), 4u); // and each one's SEND
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Factura) FROM TICKETBAI_DETALLE")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
}

// Two workers' closes read the running settings while the windows' thread sets them, forgets
// them and reads the row again: each read gets one whole set, the row's when none is in hand, and
// a row changed since is read once they are forgotten.
TEST_P(TicketBaiRaceTest, TicketBaiRaceSettingsReadWhileTheWindowsSetThem)
{
    const auto fila = LeeAjustesTBAI();
    ASSERT_TRUE(fila.ok()) << fila.error().toStdString();
    ASSERT_TRUE(fila->has_value());
    AjustesTBAI uno = **fila;
    uno.servidor = QStringLiteral("uno");
    uno.puerto = QStringLiteral("1");
    AjustesTBAI otro = **fila;
    otro.servidor = QStringLiteral("otro");
    otro.puerto = QStringLiteral("2");
    const auto sello = [](const std::optional<AjustesTBAI> &a) {
        return a ? a->servidor + u'|' + a->puerto : QStringLiteral("ninguno");
    };
    const QStringList validos { sello(uno), sello(otro), sello(*fila) };

    std::atomic<bool> fin { false };
    std::atomic<int> listos { 0 };
    QStringList raros[2];
    int leidas[2] = { 0, 0 };
    std::vector<std::unique_ptr<QThread>> lectores;
    for (int i = 0; i < 2; ++i)
        lectores.emplace_back(QThread::create([&, i, this] {
            platform::Db propia;
            const platform::Status abierta = database().open(propia);
            ++listos;
            if (!abierta.ok()) {
                ADD_FAILURE() << abierta.error().toStdString();
                return;
            }
            const terminal::ConexionDelHilo delHilo(propia);
            while (!fin) {
                const auto a = AjustesTBAIEnCurso();
                const QString visto = a.ok() ? sello(*a) : a.error();
                if (!validos.contains(visto))
                    raros[i] << visto;
                ++leidas[i];
            }
        }));
    for (const auto &t : lectores)
        t->start();
    while (listos < 2)
        std::this_thread::yield();
    for (int n = 0; n < 4000; ++n) {
        switch (n % 4) {
        case 0:
            PonAjustesTBAI(uno);
            break;
        case 1:
            PonAjustesTBAI(otro);
            break;
        case 2:
            OlvidaAjustesTBAI();
            break;
        default:
            EXPECT_TRUE(RecargaAjustesTBAI().ok());
        }
    }
    fin = true;
    for (const auto &t : lectores)
        t->wait();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(raros[i].join(u' ').toStdString(), "");
        EXPECT_GT(leidas[i], 0);
    }

    PonAjustesTBAI(uno);
    sql(QStringLiteral("UPDATE TicketBai SET SERVIDOR = 'nuevo'"));
    auto enCurso = AjustesTBAIEnCurso();
    ASSERT_TRUE(enCurso.ok());
    EXPECT_EQ(sello(*enCurso), sello(uno));
    OlvidaAjustesTBAI();
    enCurso = AjustesTBAIEnCurso();
    ASSERT_TRUE(enCurso.ok());
    EXPECT_EQ(sello(*enCurso), QStringLiteral("nuevo|") + (*fila)->puerto);
}

KUZ_INSTANTIATE_DB_TEST(TicketBaiRaceTest);

} // namespace
