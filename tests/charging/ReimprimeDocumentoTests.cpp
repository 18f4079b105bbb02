// A closed document printed again on the demo site: the layout its kind and the switches choose,
// on recording layouts; the fiscal QR it carries, read back from the printed page; nothing
// written and no number taken.
#include "charging/ReimprimeDocumento.h"

#include "platform/core/Clock.h"
#include "support/LectorQr.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::charging;
using printing::ticket::SistemaFiscal;

namespace {

// What a layout was handed, as it saw it.
struct ReimpresionLlamada
{
    QString maqueta;
    int numTicket = 0;
    int numAlbaran = 0;
    QString textoQr;
    QString huella;
    QString formOrigen;
    int nAlbaranGlobal = 0;
    bool leeDeTemporal = false;
};

// The demo's documents of the day in the restaurant: ticket 2 (series FS1, so invoice "FS12"),
// ticket 3 and delivery note 1 (ticket number 0). Ticket 2 has its Verifactu URL stored (and
// the bar a decoy under the same invoice), ticket 3 its TicketBAI identifier and address.
class ReimpresionDocumentoTest : public test::SitioDemoImpresion
{
protected:
    static constexpr auto kUrlVerifactu
        = "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B00000000&numserie=FS12"
          "&fecha=20-12-2026&importe=49.20";
    static constexpr auto kUrlTbai
        = "https://batuz.eus/QRTBAI/?id=TBAI-B00000000-201226-btFpwP8dcLGAF-237&s=FS1&nf=3&i=56.40";
    static constexpr auto kHuellaTbai = "TBAI-B00000000-201226-btFpwP8dcLGAF-237";

    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 20), QTime(23, 59, 30)));
        sql(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, UrlValidate) "
                           "VALUES (1, 'FS12', '%1'), (2, 'FS12', 'https://aeat.es/otro')")
                .arg(QLatin1String(kUrlVerifactu)));
        sql(QStringLiteral("UPDATE Tira SET Huella_TBAI = '%1', URL_QR_TBAI = '%2' WHERE "
                           "Departamento = 1 AND N_Tiquet = 3")
                .arg(QLatin1String(kHuellaTbai), QLatin1String(kUrlTbai)));
        Param.PreFacturaTexto = QStringLiteral("1");
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        Clock::reset();
        lLeeDeTemporal = false;
        nAlbaran = 0;
        SitioDemoImpresion::TearDown();
    }

    // The list row of the document as the closed-documents window holds it.
    QSqlRecord filaLista(int nTiquet, int albaran)
    {
        auto f = db().first(QStringLiteral("SELECT Departamento, N_Tiquet, SerieTicket, Albaran, "
                                           "Mesa, Huella_TBAI, URL_QR_TBAI FROM Tira WHERE "
                                           "Departamento = 1 AND N_Tiquet = ? AND Albaran = ? "
                                           "ORDER BY Secuencia"),
            { nTiquet, albaran });
        EXPECT_TRUE(f.ok() && f->has_value()) << (f.ok() ? "no row" : f.error().toStdString());
        return f.ok() && f->has_value() ? **f : QSqlRecord();
    }

    // Every layout records its call and prints nothing.
    void grabaMaquetas()
    {
        for (int m = 0; m <= int(Maqueta::ReimprimeLaserCundro); ++m)
            InstalaMaqueta(Maqueta(m), [this](const LlamadaMaqueta &l) {
                llamadas.push_back({ nombreMaqueta(l.maqueta), l.ctx->numTicket, l.ctx->numAlbaran,
                    l.textoQr, l.ctx->ResultadoXML_Firma, l.formOrigen, nAlbaran, lLeeDeTemporal });
                return Status();
            });
    }

    // What a print could change: the counters and the rows of the tables a close writes.
    QString huella()
    {
        QStringList r;
        for (const char *sql :
            { "SELECT Tiquet, Albaran FROM Departamentos WHERE IdDepartamento = 1",
                "SELECT COUNT(*), SUM(Unidades * Importe) FROM Tira",
                "SELECT COUNT(*) FROM TiraAbierta", "SELECT COUNT(*) FROM Operaciones_Usuarios",
                "SELECT COUNT(*) FROM OperacionesErrores",
                "SELECT COUNT(*) FROM VERIFACTU_ENVIOS" }) {
            auto f = db().first(QString::fromLatin1(sql));
            EXPECT_TRUE(f.ok()) << sql << ": " << (f.ok() ? "" : f.error().toStdString());
            if (!f.ok() || !f->has_value())
                continue;
            for (int i = 0; i < (*f)->count(); ++i)
                r << (*f)->value(i).toString();
        }
        return r.join(u'|');
    }

    std::vector<ReimpresionLlamada> llamadas;
};

struct ReimpresionCaso
{
    const char *nombre;
    bool albaran; // the delivery note, else ticket 2
    int laserDpto; // the department's TieneImpLaser
    std::function<void()> ajusta;
    const char *maqueta;
    int numTicket, numAlbaran; // the document handed to the layout
    int nAlbaran; // the delivery-note number the layouts read
    const char *textoQr = "";
};

// The first row that applies for the document's kind; the page-printer rows follow the
// department's setting, not the terminal's; only the closed-ticket layout gets a QR and the
// caller's name. Every call runs with the print-source flag on, and it is off after.
TEST_P(ReimpresionDocumentoTest, TheSwitchesAndTheDocumentsKindChooseTheLayout)
{
    grabaMaquetas();
    const auto on = [](QString &s) { return [&s] { s = QStringLiteral("1"); }; };
    const auto y = [](std::function<void()> a, std::function<void()> b) {
        return [a, b] {
            a();
            b();
        };
    };
    const auto nuevo = [] { Param.ListarTiquetNuevo = 1; };
    const auto vf = [] { Param.lActivadoConexionVeriFactu = 1; };
    const auto tbai = [] { Param.lActivadoConexionTicketBAI = 1; };
    const auto nada = [] {};
    const ReimpresionCaso casos[] = {
        // A ticket.
        { "ticket, defaults", false, 0, nada, "ImprimeTicketFinal", 2, 0, 0 },
        { "ticket, legacy wins", false, 1, y(on(Param.lQuensa), on(Param.lTicketComp)),
            "ImprimeTicketAntiguo", 2, 0, 0 },
        { "ticket, text mode", false, 1, y(on(Param.lTicketComp), on(Param.lImprimeSolopago)),
            "ReimprimeTicket", 2, 0, 0 },
        { "ticket, payment only on micros", false, 1,
            y(on(Param.lImprimeSolopago), on(Param.lImpresoraMicros)), "ImprimeTicketMicros", 2, 0,
            0 },
        { "ticket, payment only", false, 1,
            y(on(Param.lImprimeSolopago), [] { Param.lImpresoraMicros = "2"; }),
            "ImprimeTicketFinal", 2, 0, 0 },
        { "ticket, payment only is 1, not 2", false, 1, [] { Param.lImprimeSolopago = "2"; },
            "ImprimeTicketLaser", 2, 0, 0 },
        { "ticket, page printer of the department", false, 1,
            y(on(Param.lImpresionCundro), on(Param.lFormatoImpHestrava)),
            "ReimprimeTicketLaserCundro", 2, 0, 0 },
        { "ticket, page printer though the terminal says none", false, 1,
            y([] { Param.lLaser = "0"; }, y(nuevo, vf)), "ImprimeTicketLaser", 2, 0, 0 },
        { "ticket, the terminal's page printer is not the department's", false, 0,
            y(on(Param.lLaser), on(Param.lImpresionCundro)), "ImprimeTicketFinal", 2, 0, 0 },
        { "ticket, service layout", false, 0, y(on(Param.lFormatoImpHestrava), nuevo),
            "ImprimeTicketServicio", 2, 0, 0 },
        { "ticket, new layout, Verifactu", false, 0, y(nuevo, y(vf, tbai)), "ImprimeTicketCerrado",
            2, 0, 0, kUrlVerifactu },
        { "ticket, new layout, TicketBAI", false, 0, y(nuevo, tbai), "ImprimeTicketCerrado", 2, 0,
            0 }, // ticket 2 stored no TicketBAI address
        { "ticket, new layout, no fiscal link", false, 0, nuevo, "ImprimeTicketCerrado", 2, 0, 0 },
        { "ticket, fiscal link without the new layout", false, 0, vf, "ImprimeTicketFinal", 2, 0,
            0 },
        // A delivery note.
        { "note, defaults", true, 0, nada, "ImprimeTicketFinal", 0, 1, 1 },
        { "note, legacy gets its number", true, 1, on(Param.lQuensa), "ImprimeTicketAntiguo", 0, 1,
            0 },
        { "note, page printer of the department", true, 1, on(Param.lTicketComp),
            "ImprimeTicketLaser", 0, 1, 1 },
        { "note, text mode", true, 0, y(on(Param.lTicketComp), nuevo), "ReimprimeTicket", 0, 1, 1 },
        { "note, new layout, TicketBAI", true, 0, y(nuevo, tbai), "ImprimeTicketCerrado", 0, 1, 1 },
        { "note, new layout, Verifactu", true, 0, y(nuevo, y(vf, tbai)), "ImprimeTicketCerrado", 0,
            1, 1 },
        { "note, new layout, no fiscal link", true, 0, nuevo, "ImprimeTicketFinal", 0, 1, 1 },
        { "number 0 without delivery notes is a ticket", true, 0,
            y([] { Param.PreFacturaTexto = "0"; }, y(nuevo, vf)), "ImprimeTicketCerrado", 0, 0, 0 },
    };
    for (const ReimpresionCaso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1")
                .arg(c.laserDpto));
        for (QString *s :
            { &Param.lQuensa, &Param.lTicketComp, &Param.lImprimeSolopago, &Param.lImpresoraMicros,
                &Param.lLaser, &Param.lImpresionCundro, &Param.lFormatoImpHestrava })
            *s = QStringLiteral("0");
        Param.ListarTiquetNuevo = 0;
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.PreFacturaTexto = QStringLiteral("1");
        c.ajusta();
        llamadas.clear();
        nAlbaran = 99;
        const Status st = ReimprimeDocumento(1, c.albaran ? filaLista(0, 1) : filaLista(2, 0));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_EQ(llamadas.size(), 1u);
        const ReimpresionLlamada &l = llamadas[0];
        EXPECT_EQ(l.maqueta.toStdString(), c.maqueta);
        EXPECT_EQ(l.numTicket, c.numTicket);
        EXPECT_EQ(l.numAlbaran, c.numAlbaran);
        EXPECT_EQ(l.nAlbaranGlobal, c.nAlbaran);
        EXPECT_EQ(l.textoQr.toStdString(), c.textoQr);
        EXPECT_TRUE(l.huella.isEmpty());
        EXPECT_EQ(l.formOrigen, l.maqueta == u"ImprimeTicketCerrado" ? u"frmFacts" : u"");
        EXPECT_TRUE(l.leeDeTemporal);
        EXPECT_FALSE(lLeeDeTemporal);
        EXPECT_EQ(Param.lLaser, QString::number(c.laserDpto)) << "stays the department's";
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The QR text by fiscal system, from what the document stored: Verifactu's URL for the series
// and number run together, in the document's department; TicketBAI's address and identifier.
// Empty for a document with nothing stored, for a delivery note and with no system.
TEST_P(ReimpresionDocumentoTest, TheQrTextIsWhatTheDocumentStored)
{
    sql(QStringLiteral(
        "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, UrlValidate) VALUES "
        "(1, 'FS1 3', 'https://aeat.es/separado'), (1, '3', 'https://aeat.es/sin')"));
    struct Caso
    {
        const char *nombre;
        int nTiquet, albaran;
        SistemaFiscal sistema;
        const char *texto, *huella;
    };
    const Caso casos[] = {
        { "Verifactu", 2, 0, SistemaFiscal::Verifactu, kUrlVerifactu, "" },
        { "Verifactu, nothing sent", 3, 0, SistemaFiscal::Verifactu, "", "" },
        { "TicketBAI", 3, 0, SistemaFiscal::TicketBai, kUrlTbai, kHuellaTbai },
        { "TicketBAI, nothing stored", 2, 0, SistemaFiscal::TicketBai, "", "" },
        { "delivery note", 0, 1, SistemaFiscal::Verifactu, "", "" },
        { "no system", 3, 0, SistemaFiscal::Ninguno, "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto qr = QrReimpresion(filaLista(c.nTiquet, c.albaran), 1, c.sistema);
        ASSERT_TRUE(qr.ok()) << qr.error().toStdString();
        EXPECT_EQ(qr->texto.toStdString(), c.texto);
        EXPECT_EQ(qr->huella.toStdString(), c.huella);
    }
    auto vacia = QrReimpresion(QSqlRecord(), 1, SistemaFiscal::Verifactu);
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia->texto.isEmpty()) << "no row";
}

// The closed ticket printed again on the restaurant's spooled page printer carries the QR of
// its fiscal system, as a scanner reads it from the rendered page; the print writes no row and
// takes no number.
TEST_P(ReimpresionDocumentoTest, TheReprintedPageCarriesTheStoredQrAndWritesNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado";
    struct Caso
    {
        const char *nombre;
        int nTiquet;
        int verifactu, ticketbai;
        const char *url;
    };
    const Caso casos[] = {
        { "Verifactu", 2, 1, 0, kUrlVerifactu },
        { "TicketBAI", 3, 0, 1, kUrlTbai },
    };
    Param.ListarTiquetNuevo = 1;
    const QString antes = huella();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lActivadoConexionVeriFactu = c.verifactu;
        Param.lActivadoConexionTicketBAI = c.ticketbai;
        const Status st = ReimprimeDocumento(1, filaLista(c.nTiquet, 0));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        QStringList pdfs;
        QDirIterator it(
            carpeta.path(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pdfs << it.next();
        ASSERT_EQ(pdfs.size(), 1) << pdfs.join(u'|').toStdString();
        const QString png = QDir(carpeta.path()).filePath(QStringLiteral("hoja"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdfs[0], png });
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QImage pagina(png + QStringLiteral(".png"));
        ASSERT_FALSE(pagina.isNull());
        EXPECT_EQ(test::leeQr(pagina), QStringList { QString::fromLatin1(c.url) });
        QFile::remove(pdfs[0]);
        QFile::remove(png + QStringLiteral(".png"));
    }
    EXPECT_EQ(huella(), antes);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// Without delivery notes, a row of number 0 is a ticket of number 0: the text-mode copy prints
// nothing rather than every ticket that carries no delivery note (Albaran 0), and says which
// document it could not print.
TEST_P(ReimpresionDocumentoTest, ATicketOfNumberZeroPrintsNothingRatherThanEveryTicket)
{
    Param.PreFacturaTexto = QStringLiteral("0");
    Param.lTicketComp = QStringLiteral("1");
    const Status st = ReimprimeDocumento(1, filaLista(0, 1));
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(u"El documento 0 no tiene líneas que imprimir"))
        << st.error().toStdString();
    QDirIterator it(
        carpeta.path(), { QStringLiteral("*.prn") }, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ReimpresionDocumentoTest);
