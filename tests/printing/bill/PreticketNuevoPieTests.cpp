// The foot of the page bill: each step's page rows and text-printer lines by the switches, the
// logo program that reads the run's text print file, and the end of the document.
#include "printing/bill/PreticketNuevoPie.h"

#include "printing/PerfilImpresora.h"
#include "printing/bill/TrabajoFixture.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/ProgramaAnota.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlField>
#include <QTemporaryFile>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace pie_preticket_nuevo {
namespace {

// The demo profile's size codes 1 and 33.
const QByteArray s1("\x1b!\x01"), s33("\x1b!!");
// 27 bytes wide: a corner, 25 strokes and a corner. The indent of six spaces is not included, and
// the cases add it with or without a size code before it.
const QByteArray marcoArriba = "\xDA" + QByteArray(25, '\xC4') + "\xBF";
const QByteArray marcoAbajo = "\xC0" + QByteArray(25, '\xC4') + "\xD9";
const QByteArray raya53(53, '\xC4');

QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

// A page row as "text@x", "*" after a bold one; a right-aligned one as "text>right edge".
QString fila(const TextoRegistrado &t)
{
    // Bold is part of the compared text, so a row that is right in its words but wrong in its
    // weight fails.
    const QString marca = t.fuente.negrita ? QStringLiteral("*") : QString();
    // For right-aligned text the left position depends on the width of the words, so the right
    // edge is compared instead. Rounding to three decimals hides the noise of the floating-point
    // sum: a row ending at 6.4 reads ">6.4".
    if (t.alineacion == u"TD")
        return t.texto + u'>' + QString::number(std::round((t.x + t.ancho) * 1000) / 1000) + marca;
    return t.texto + u'@' + QString::number(t.x) + marca;
}

// Keeps one recorder and one state per test. The foot is driven in a fixed order: switches off, a
// new state, the case's own changes, then PiePreticketNuevo, whose two outputs are read back
// through filas() and lineas().
class PiePreticketNuevoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // A skip in the base class only leaves the base's own SetUp, so this one has to stop by
        // itself before it touches the printer profile.
        if (IsSkipped())
            return;
        // The profile must be loaded before apaga(), which overwrites some of its fields; the
        // other way round the loaded values would replace the test's.
        ASSERT_TRUE(CargaImpresora(1, QStringLiteral("Impresora Tickets")).value());
        apaga();
    }

    // Every switch of the foot off, the profile as loaded with a page length.
    static void apaga()
    {
        // The switches are global texts, so a value left by one case would reach the next. A new
        // switch of the foot belongs in this list.
        for (QString *p :
            { &Param.lTIncluido, &Param.lTextoDevolucion, &Param.lDonativo, &Param.lFenko,
                &Param.lAlemán, &Param.lFirmaPreticket, &Param.lTicketconTips, &Param.lFirma,
                &Param.lYevro, &Param.PreFactura, &Param.lWostrin, &Param.lGracias, &Param.lLaser,
                &Param.lImprimeLogoPieTicket, &Param.lImprimeLogoPiecomoImagen, &Param.l5000 })
            *p = QStringLiteral("0");
        Param.lActivadoConexionTicketBAI = 0;
        // This one and the profile fields below are globals as well; cases change them, and the
        // next call puts them back.
        lDtoAbonadoAplicado = false;
        cTextoDonativo = QStringLiteral("Donativo ONG");
        cIdioma1 = QStringLiteral("Gracias por su visita");
        cIdioma2 = QStringLiteral("Thank you for your visit");
        Perfil.nImpLineas = 40; // no final feed unless a case asks
        Perfil.cImpTextoGracias = QStringLiteral("Vuelva pronto");
        // Decimal codes separated by spaces. The stored logo case expects them as the four bytes
        // 1B 70 00 19, that is 27, 112, 0 and 25.
        Perfil.cImpLogoPieTicket = QStringLiteral("27 112 0 25");
    }

    // A state on a fresh recorder whose first row carries `dto` and `tips`.
    void prepara(double dto = 0, const char *tips = "0")
    {
        // A new recorder for each run, so rows and the end-of-document mark of an earlier run
        // cannot satisfy a later check.
        hoja = std::make_unique<RegistroPagina>();
        e = EstadoPreticketNuevo();
        // The state only borrows the recorder. It has to be pointed at the new one here, because
        // the previous recorder is already gone.
        e.pagina = hoja.get();
        e.IdDepartamento = 1;
        e.venta.codDpto = 1;
        e.nFormaPagoMesa = 99; // a method without a footer file
        // The base of the expected totals: with a donation of 2 the bill shows 32,00, and with a
        // donation counted as 1 it shows 31,00.
        e.nImportePago = *Importe::fromText(QStringLiteral("30"));
        // Stands in for a row of the table's lines with just two columns, Dto at position 0 and
        // Tips at position 1. The fields must be appended before their values are set by position.
        QSqlRecord f;
        for (const char *c : { "Dto", "Tips" })
            f.append(QSqlField(QString::fromLatin1(c), QMetaType(QMetaType::QString)));
        f.setValue(0, dto);
        f.setValue(1, QString::fromLatin1(tips));
        e.lineas.filas = { f };
        // The discount is given both in the row and in the state, and the two are kept equal.
        e.nDto = dto;
    }
    QStringList filas() const
    {
        QStringList out;
        for (const TextoRegistrado &t : hoja->textos())
            out << fila(t);
        return out;
    }
    QList<QByteArray> lineas() const
    {
        // Every line ends in CR and LF, so the split leaves an empty piece at the end and a CR on
        // each of the others: "a\r\nb\r\n" gives "a" and "b". An empty text gives one empty piece,
        // which is removed, and so an empty list.
        QList<QByteArray> out = e.texto.bytes().split('\n');
        out.removeLast();
        for (QByteArray &l : out)
            l.chop(1);
        return out;
    }

    // Declared before the state that points to it, so it is destroyed after it.
    std::unique_ptr<RegistroPagina> hoja;
    EstadoPreticketNuevo e;
};

// Each step by its switches: the page rows (the foot's two empty rows are always there) and
// the text-printer lines, exactly.
TEST_P(PiePreticketNuevoTest, StepsBySwitches)
{
    struct Caso
    {
        const char *nombre;
        double dto = 0;
        const char *tips = "0";
        // Receives the new state and may also change the global switches. It runs after both have
        // been reset.
        std::function<void(EstadoPreticketNuevo &)> ajusta;
        QStringList filas;
        QList<QByteArray> lineas;
    };
    // An empty page row, not bold, at position 0. The foot prints two of them even when nothing is
    // asked.
    const QString v = QStringLiteral("@0");
    // The rows and lines are complete expectations, so an extra empty row fails too. A discount
    // adds its label, its percentage and one more empty row, while a food discount of 1 leaves
    // only empty rows. After the German thanks the closing empty row reads "@0*" because bold is
    // still on.
    const Caso casos[] = {
        { "nothing asked", 0, "0", [](EstadoPreticketNuevo &) {}, { v, v }, {} },
        { "a discount with no food or drink discount: bold label, percent ending at 6.4", 10, "0",
            [](EstadoPreticketNuevo &) {}, { v, "Descuento: @0*", "10,00%>6.4", v, v, v }, {} },
        { "a food discount of exactly 1: only the two empty rows", 10, "0",
            [](EstadoPreticketNuevo &s) { s.cobro.captionComida = QStringLiteral("1"); },
            { v, v, v, v }, {} },
        { "tips", 0, "2.5", [](EstadoPreticketNuevo &) {}, { v, v },
            { "", s1 + sp(11) + "Otros Servicios   : " + sp(17) + "2,50", "" } },
        { "an all-inclusive room", 0, "0",
            [](EstadoPreticketNuevo &s) { s.cHabitacionAllInc = QStringLiteral("S"); }, { v, v },
            { sp(5) + "Forma de Pago: All Inclusive" + sp(14) + "30,00" } },
        { "the all-inclusive tariff key under lTIncluido 1", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // No room is marked all-inclusive here. The parameter and the tariff key at index
                // 2 lead to the same payment line as a marked room.
                Param.lTIncluido = QStringLiteral("1");
                s.venta.bTarifa[2] = true;
            },
            { v, v }, { sp(5) + "Forma de Pago: All Inclusive" + sp(14) + "30,00" } },
        { "a donation of 2 typed in a close", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // Inside a close the typed text is printed as it is, "2" and not "2,00", and added
                // to the amount: 30 + 2 = 32,00.
                Param.lDonativo = QStringLiteral("1");
                s.lLeeDeTemporal = true;
                s.cobro.donativo = QStringLiteral("2");
            },
            { v, v },
            { s1 + "  Donativo ONG: 2", s1 + raya53,
                s1 + sp(25) + "Importe TOTAL: " + " " + s33 + "32,00", s1 + raya53 } },
        { "a donation from the sales screen counts 1", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // The staging flag stays off, so the 2 typed in the dialog is ignored and 1,00 is
                // used: 30 + 1 = 31,00.
                Param.lDonativo = QStringLiteral("1");
                s.cobro.donativo = QStringLiteral("2");
            },
            { v, v },
            { s1 + "  Donativo ONG: 1,00", s1 + raya53,
                s1 + sp(25) + "Importe TOTAL: " + " " + s33 + "31,00", s1 + raya53 } },
        { "received and change in a close", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // Both amounts are texts from the dialog and are printed unformatted: "50" stays
                // "50" beside "20,00".
                Param.lTextoDevolucion = QStringLiteral("1");
                s.lLeeDeTemporal = true;
                s.cobro.recibido = QStringLiteral("50");
                s.cobro.cambio = QStringLiteral("20,00");
            },
            { v, v }, { s1 + sp(5) + "Recibido: 50   Devoluci\xF3n: 20,00", "" } },
        { "the free menu", 0, "0", [](EstadoPreticketNuevo &) { lDtoAbonadoAplicado = true; },
            { v, v }, { s1 + sp(5) + " * Men\xFA Gratis * ", "" } },
        { "the name and room frame outside a close", 0, "0",
            [](EstadoPreticketNuevo &) { Param.lFenko = QStringLiteral("1"); }, { v, v },
            { "", s1 + sp(3) + "Nombre/Name:___________________________________",
                sp(6) + marcoArriba, "", sp(40) + "Hab:_____", "", "", s1 + sp(6) + marcoAbajo } },
        { "the German thanks leaves bold on", 0, "0",
            [](EstadoPreticketNuevo &) { Param.lAlemán = QStringLiteral("1"); },
            { v, v, QStringLiteral("    DANKE FÜR IHREN BESUCH@0*"), "@0*" }, {} },
        { "tips and the guest's signature box in a close", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // The switch prints the tips row on the page; the signature box in the text file
                // is expected for a close with a guest's name.
                Param.lTicketconTips = QStringLiteral("1");
                s.lLeeDeTemporal = true;
                s.cNombreHuesped = QStringLiteral("Ana");
            },
            { v, "Propina/Tips:_____@0", v, v, v },
            { s1 + sp(6) + "Firma/Signature:", "", s1 + sp(6) + marcoArriba, "", "", "", "",
                s1 + sp(6) + marcoAbajo } },
        { "pre-invoice signature rows without a guest, with name and room", 0, "0",
            [](EstadoPreticketNuevo &) {
                // All three are needed for the full block: lFirma adds the name and room rows
                // above the signature.
                Param.lFirmaPreticket = Param.PreFactura = Param.lFirma = QStringLiteral("1");
            },
            { v, "      Nombre/Name :___________________________________@0", v,
                "      Hab/Room    :_____@0", v, "      Firma/Signature:@0",
                "      ____________________@0", v, v, v, "      ____________________@0", v },
            {} },
        { "no signature rows with lFenko 1", 0, "0",
            [](EstadoPreticketNuevo &) {
                // The signature switches are on as in the case before, but lFenko takes their
                // place: the page keeps its two empty rows and the name and room frame goes to the
                // text printer.
                Param.lFirmaPreticket = Param.PreFactura = Param.lFenko = QStringLiteral("1");
            },
            { v, v },
            { "", s1 + sp(3) + "Nombre/Name:___________________________________",
                sp(6) + marcoArriba, "", sp(40) + "Hab:_____", "", "", s1 + sp(6) + marcoAbajo } },
        { "both extra-language thanks in bold", 0, "0",
            [](EstadoPreticketNuevo &s) {
                // With value 1 a guest's language brings out both texts, cIdioma1 and cIdioma2;
                // with value 3 the same language leaves the thanks out, as the next case shows.
                Param.lGracias = QStringLiteral("1");
                s.cIdiomaHuesped = QStringLiteral("3");
            },
            { v, v, "        Gracias por su visita@0*", "        Thank you for your visit@0*",
                "@0*" },
            {} },
        { "no thanks for a guest with a language", 0, "0",
            [](EstadoPreticketNuevo &s) {
                Param.lGracias = QStringLiteral("3");
                s.cIdiomaHuesped = QStringLiteral("3");
            },
            { v, v }, {} },
        { "the plain thanks", 0, "0",
            [](EstadoPreticketNuevo &) { Param.lGracias = QStringLiteral("3"); },
            { v, v, "    GRACIAS POR SU VISITA@0*", "@0*" }, {} },
        { "the profile's thanks under lLaser 1", 0, "0",
            [](EstadoPreticketNuevo &) {
                // The same value 3 prints a fixed sentence on the page; with lLaser 1 the
                // profile's own text goes to the text printer instead, in size 33.
                Param.lGracias = QStringLiteral("3");
                Param.lLaser = QStringLiteral("1");
            },
            { v, v }, { s33 + "Vuelva pronto", "" } },
        { "lWostrin keeps every thanks out", 0, "0",
            [](EstadoPreticketNuevo &) {
                Param.lGracias = QStringLiteral("1");
                Param.lWostrin = QStringLiteral("1");
            },
            { v, v }, {} },
        { "the stored logo's codes", 0, "0",
            [](EstadoPreticketNuevo &) { Param.lImprimeLogoPieTicket = QStringLiteral("1"); },
            { v, v }, { QByteArray("\x1bp\x00\x19", 4) } },
        { "a method without a row is looked up as 1, which prints the footer file", 0, "0",
            [](EstadoPreticketNuevo &s) { s.nFormaPagoMesa = 0; },
            { v, v, "Gracias por su visita@0" }, {} },
        { "continuous paper: four empty rows at the end", 0, "0",
            [](EstadoPreticketNuevo &) { Perfil.nImpLineas = 0; }, { v, v, v, v, v, v }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The order matters: the case's changes come last, because either reset would wipe them.
        apaga();
        prepara(c.dto, c.tips);
        c.ajusta(e);
        // No path is given, as none of these cases starts the logo program.
        FicheroTextoPreticket fichero;
        const Status st = PiePreticketNuevo(e, fichero);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(filas(), c.filas) << filas().join(u'|').toStdString();
        EXPECT_EQ(lineas(), c.lineas) << e.texto.bytes().toStdString();
        // The document must be ended in every case, even when the foot had nothing to print.
        EXPECT_TRUE(hoja->finalizado());
    }
}

// A footer file the payment method asks for and that is not there fails the foot: the
// document is not ended.
TEST_P(PiePreticketNuevoTest, AMissingFooterFileFailsTheFoot)
{
    prepara();
    // Method 1 has a row that asks for the footer file, unlike the 99 set by prepara(), so the
    // path below is really used.
    e.nFormaPagoMesa = 1;
    Param.lRutaFicheroPie = QStringLiteral("/no/existe/pie.txt");
    FicheroTextoPreticket fichero;
    const Status st = PiePreticketNuevo(e, fichero);
    EXPECT_FALSE(st.ok());
    // A page left open tells the caller's side that the document is incomplete; ending it would
    // pass off a bill without its foot as finished.
    EXPECT_FALSE(hoja->finalizado());
}

// The logo as a picture: the logo program gets the run's text print file, closed and holding
// every line written so far; unset, it is skipped and nobody keeps the file.
TEST_P(PiePreticketNuevoTest, TheLogoProgramReadsTheWholeTextFile)
{
    // The first switch alone sends the stored logo's codes to the printer; with the second one the
    // logo program is started instead.
    Param.lImprimeLogoPieTicket = Param.lImprimeLogoPiecomoImagen = QStringLiteral("1");
    Param.lDonativo = QStringLiteral("1");
    const QString salida = carpeta.filePath(QStringLiteral("logo.txt"));
    // The configured program is a helper that notes down what it was given in the file at salida,
    // so the test can read it after the run.
    test::writeIni(
        QStringLiteral("[Programas]\r\nLogo=%1\r\n").arg(test::programaQueAnota(salida)).toUtf8());
    // Tips and a donation make the foot write text before it reaches the logo, which gives the
    // program something to read.
    prepara(0, "2.5");
    e.cobro.donativo = QStringLiteral("2");
    QTemporaryFile tmp;
    // Opening creates the file on disk and gives it its name; the object removes it again when the
    // test ends.
    ASSERT_TRUE(tmp.open());
    FicheroTextoPreticket fichero { tmp.fileName() };
    ASSERT_TRUE(PiePreticketNuevo(e, fichero).ok());
    // Set once the program has been given the file, so the flag tells whether it is still in use
    // by someone else.
    EXPECT_TRUE(fichero.entregado);
    const QStringList anotado = test::anotado(salida);
    // Stops here when the program noted nothing, since the next check reads the first entry.
    ASSERT_FALSE(anotado.isEmpty());
    EXPECT_EQ(anotado[0], tmp.fileName());
    QFile leido(salida);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray todo = leido.readAll();
    // After the first line, which is the path, comes the content the program found. Text still
    // unwritten when it started would be missing here and break the comparison.
    EXPECT_EQ(todo.mid(todo.indexOf('\n') + 1), e.texto.bytes());
    // Shows that the tips and the donation's total are in the text, so the equality above does not
    // rest on two empty contents.
    EXPECT_TRUE(e.texto.bytes().contains("Otros Servicios"));
    EXPECT_TRUE(e.texto.bytes().contains("Importe TOTAL"));

    test::writeIni("[Programas]\r\nLogo=\r\n");
    // Renews only the state and the recorder; the logo switches stay on, so the empty program
    // entry is the one reason for skipping.
    prepara();
    FicheroTextoPreticket sinPrograma { tmp.fileName() };
    ASSERT_TRUE(PiePreticketNuevo(e, sinPrograma).ok());
    // The foot still succeeds without a program, and the flag stays off because the file was not
    // handed to anyone.
    EXPECT_FALSE(sinPrograma.entregado);
}

// Without this the tests written with TEST_P have no parameters to run with.
KUZ_INSTANTIATE_DB_TEST(PiePreticketNuevoTest);

} // namespace
} // namespace pie_preticket_nuevo
