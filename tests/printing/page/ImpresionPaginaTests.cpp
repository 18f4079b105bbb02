// The page primitives on the recording device, and real PDF documents in a spool folder.
#include "printing/page/ImpresionPagina.h"

#include "platform/printing/RawPrinter.h"
#include "printing/page/RegistroPagina.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;

namespace {

// Positions are sums of binary doubles such as 2.0 + 0.4, so they are compared within this
// tolerance rather than for equality.
constexpr double kExacto = 1e-9;

// A recording device at 10 points: 0.2 cm a character, 0.4 cm a line.
class Pagina : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FuentePagina f;
        f.tamano = 10;
        hoja.setFuente(f);
    }
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        // Param outlives the test. ReglasYSuAvance changes this value in each case, and its last
        // one would otherwise move the rule ends in whichever test runs next.
        Param.lTamañoLineaLaser = 0;
    }
    RegistroPagina hoja;
};

// Each row is one call. At 0.2 cm a character, "12,50" is 1.0 cm wide, so TD at x 15 with margin 1
// must run from 15.0 to 16.0. TC centres "ABCD" on the same 16.0, from 15.6 to 16.4. D ends at
// 21.0 although its row passes x 5.
TEST_F(Pagina, TextosPorAlineacion)
{
    struct Caso
    {
        const char *nombre;
        double margen;
        QString texto;
        QString alineacion;
        // Counted from the left margin for I, TD and TC; D and C rows carry a value here to show
        // that it has no effect.
        double x;
        bool avanza;
        // When false, nothing may be recorded and the line must not advance even though avanza is
        // true; izquierda and derecha are then not read.
        bool imprime;
        double izquierda; // left edge of the printed text
        double derecha; // its right edge
        double yDespues;
        // The alignment argument can be written back: an empty one returns as "I", while a
        // rejected code returns unchanged.
        QString alineacionDespues;
    };
    const double y0 = 2.0;
    const Caso casos[] = {
        { "TD acaba en la columna", 1, "12,50", "TD", 15, true, true, 15.0, 16.0, 2.4, "TD" },
        { "TC centra en la columna", 1, "ABCD", "TC", 15, true, true, 15.6, 16.4, 2.4, "TC" },
        { "D ignora x y margen", 1, "99,00", "D", 5, true, true, 20.0, 21.0, 2.4, "D" },
        // Centre at (21.5 - 1) / 2 less half an "n": 10.25 - 0.1.
        { "C ignora x", 1, "Total", "C", 7, true, true, 9.65, 10.65, 2.4, "C" },
        { "I desde el margen", 1, "Mesa", "I", 2.5, true, true, 3.5, 4.3, 2.4, "I" },
        { "vacía cuenta como I", 0.5, "Mesa", "", 2, true, true, 2.5, 3.3, 2.4, "I" },
        { "texto vacío es una línea en blanco", 1, "", "I", 0, true, true, 1.0, 1.0, 2.4, "I" },
        { "sin avance se queda en la línea", 1, "Mesa", "I", 0, false, true, 1.0, 1.8, 2.0, "I" },
        { "minúsculas no imprimen", 1, "12,50", "td", 15, true, false, 0, 0, 2.0, "td" },
        { "código desconocido no imprime", 1, "12,50", "R", 15, true, false, 0, 0, 2.0, "R" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new device for each case, so the number of recorded texts can only be 0 or 1.
        RegistroPagina d;
        // The expected widths hold only at the fixture's 10 points.
        d.setFuente(hoja.fuente());
        nMargenIzquierdo = c.margen;
        d.setCurrentY(y0);
        // A writable copy, because the table is const and ImprimeTexto may replace the alignment
        // it is given.
        QString alineacion = c.alineacion;
        ImprimeTexto(d, c.texto, alineacion, c.x, c.avanza);
        EXPECT_EQ(alineacion, c.alineacionDespues);
        EXPECT_NEAR(d.currentY(), c.yDespues, kExacto);
        // ASSERT rather than EXPECT, since front() on an empty list below would be undefined.
        ASSERT_EQ(d.textos().size(), c.imprime ? 1u : 0u);
        if (!c.imprime)
            continue;
        const TextoRegistrado &t = d.textos().front();
        EXPECT_EQ(t.texto, c.texto);
        EXPECT_NEAR(t.y, y0, kExacto);
        EXPECT_NEAR(t.x, c.izquierda, kExacto);
        EXPECT_NEAR(t.x + t.ancho, c.derecha, kExacto);
        EXPECT_EQ(t.alineacion, c.alineacionDespues);
    }
}

// Printing without advance lets a left label and a right amount share a line. The third text also
// lands at 5.0, because neither call before it moved down, and only its own advance brings the
// point to 5.4.
TEST_F(Pagina, EtiquetaEImporteEnLaMismaLinea)
{
    nMargenIzquierdo = 1;
    hoja.setCurrentY(5.0);
    ImprimeTexto(hoja, QStringLiteral("Base imponible"), QStringLiteral("I"), 0, false);
    ImprimeTexto(hoja, QStringLiteral("9,08"), QStringLiteral("D"), 0, false);
    EXPECT_NEAR(hoja.currentY(), 5.0, kExacto);
    ImprimeTexto(hoja, QStringLiteral("Total"), QStringLiteral("I"), 0, true);
    ASSERT_EQ(hoja.textos().size(), 3u);
    EXPECT_NEAR(hoja.textos()[0].y, 5.0, kExacto);
    EXPECT_NEAR(hoja.textos()[1].y, 5.0, kExacto);
    // Four characters take 0.8 cm, so the amount starts at 21.0 - 0.8.
    EXPECT_NEAR(hoja.textos()[1].x, 20.2, kExacto);
    EXPECT_NEAR(hoja.textos()[2].y, 5.0, kExacto);
    EXPECT_NEAR(hoja.currentY(), 5.4, kExacto);
}

// Right-aligned text must be placed by adding up the widths of its single characters. "1.234,50"
// counts as 8 x 0.2 = 1.6 cm and starts at 14.4 for TD; measured whole on this device it would be
// 1.5 cm and start at 14.5.
TEST_F(Pagina, ElAnchoEsLaSumaDeCadaCaracter)
{
    // A device that kerns: a whole text is 0.1 cm narrower than its characters one by one.
    class Kerning : public RegistroPagina
    {
    protected:
        double anchoTexto(const QString &t) const override
        {
            const double suma = RegistroPagina::anchoTexto(t);
            // Single characters keep their full width, so the two ways of measuring give different
            // results.
            return t.size() > 1 ? suma - 0.1 : suma;
        }
    };
    Kerning d;
    d.setFuente(hoja.fuente());
    nMargenIzquierdo = 1;
    ImprimeTexto(d, QStringLiteral("1.234,50"), QStringLiteral("TD"), 15, true);
    ImprimeTexto(d, QStringLiteral("1.234,50"), QStringLiteral("D"), 0, true);
    ASSERT_EQ(d.textos().size(), 2u);
    EXPECT_NEAR(d.textos()[0].x, 16.0 - 8 * 0.2, kExacto);
    EXPECT_NEAR(d.textos()[1].x, 21.0 - 8 * 0.2, kExacto);
}

// The start of a rule moves with the left margin but its end does not: with margin 1 and xDesde 2
// it runs from 3.0 to 16.0.
TEST_F(Pagina, ReglasYSuAvance)
{
    struct Caso
    {
        const char *nombre;
        double margen;
        double lineaLaser; // lTamañoLineaLaser
        double xDesde;
        double alto;
        double finX;
        // In these rows the advance is twice the height plus 0.01, so a height of 0.02 moves the
        // point from 3.0 to 3.05.
        double yDespues;
    };
    const double y0 = 3.0;
    const Caso casos[] = {
        { "parámetro 0: acaba en 16", 0, 0, 0, 0.01, 16.0, 3.03 },
        { "parámetro 3,5", 0, 3.5, 0, 0.01, 17.5, 3.03 },
        { "alto 0: una línea, 0,01 más abajo", 1, 0, 2, 0, 16.0, 3.01 },
        { "alto 0,02", 1, 0, 0, 0.02, 16.0, 3.05 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroPagina d;
        nMargenIzquierdo = c.margen;
        Param.lTamañoLineaLaser = c.lineaLaser;
        d.setCurrentY(y0);
        // TamanoLineaLaser() has to be called after Param is set, as the end of the rule depends
        // on that value.
        ImprimeLinea(d, c.xDesde, TamanoLineaLaser(), c.alto);
        ASSERT_EQ(d.reglas().size(), 1u);
        const ReglaRegistrada &r = d.reglas().front();
        EXPECT_NEAR(r.x1, c.margen + c.xDesde, kExacto);
        EXPECT_NEAR(r.y1, y0, kExacto);
        EXPECT_NEAR(r.x2, c.finX, kExacto);
        EXPECT_NEAR(r.y2, y0 + c.alto, kExacto);
        EXPECT_NEAR(d.currentY(), c.yDespues, kExacto);
        // Unlike the vertical point, which goes below the rule, the horizontal one stays at the
        // rule's right end.
        EXPECT_NEAR(d.currentX(), c.finX, kExacto);
    }
}

// A new page puts the vertical point back at 0, so the caller has to set its top again. Once the
// document has ended, text is dropped without a record and a further page is refused.
TEST_F(Pagina, HojasYFinDelDocumento)
{
    hoja.setCurrentY(1.5);
    ImprimeTexto(hoja, QStringLiteral("Primera"), QStringLiteral("I"), 0, true);
    ASSERT_TRUE(NuevaPagina(hoja).ok());
    EXPECT_NEAR(hoja.currentY(), 0, kExacto);
    hoja.setCurrentY(1.5);
    ImprimeTexto(hoja, QStringLiteral("Segunda"), QStringLiteral("I"), 0, true);
    ImprimeLinea(hoja, 0, 5, 0.01);
    ASSERT_TRUE(FinDocumento(hoja).ok());
    // Leaves no trace: the count below is still 2.
    ImprimeTexto(hoja, QStringLiteral("Tarde"), QStringLiteral("I"), 0, true);
    EXPECT_FALSE(NuevaPagina(hoja).ok());

    ASSERT_EQ(hoja.textos().size(), 2u);
    EXPECT_EQ(hoja.textos()[0].pagina, 1);
    EXPECT_EQ(hoja.textos()[1].pagina, 2);
    EXPECT_NEAR(hoja.textos()[1].y, 1.5, kExacto);
    ASSERT_EQ(hoja.reglas().size(), 1u);
    EXPECT_EQ(hoja.reglas()[0].pagina, 2);
    EXPECT_TRUE(hoja.terminado());
    EXPECT_FALSE(hoja.cancelado());
}

TEST_F(Pagina, ImagenesBandejaYMetricasFijas)
{
    QImage qr(21, 21, QImage::Format_Mono);
    // A QImage built from a size has uninitialised pixels until it is filled.
    qr.fill(0);
    hoja.setCurrentY(3);
    hoja.paintPicture(qr, 2, hoja.currentY(), 2, 2);
    EXPECT_DOUBLE_EQ(hoja.currentY(), 3.0); // a picture leaves the point where it was
    ASSERT_EQ(hoja.imagenes().size(), 1u);
    const ImagenRegistrada &img = hoja.imagenes().front();
    // The picture is recorded with its own pixels; the 2 x 2 cm area is kept apart in ancho and
    // alto.
    EXPECT_EQ(img.imagen.size(), QSize(21, 21));
    EXPECT_DOUBLE_EQ(img.x, 2.0);
    EXPECT_DOUBLE_EQ(img.y, 3.0);
    EXPECT_DOUBLE_EQ(img.ancho, 2.0);
    EXPECT_DOUBLE_EQ(img.alto, 2.0);

    hoja.setBandeja(2);
    EXPECT_EQ(hoja.bandeja(), 2);

    // Fixed metrics replace those taken from the font: 4 characters x 0.25 = 1.0.
    hoja.setAnchoCaracter(0.25);
    hoja.setAltoLinea(0.5);
    EXPECT_DOUBLE_EQ(hoja.textWidth(QStringLiteral("Mesa")), 1.0);
    EXPECT_DOUBLE_EQ(hoja.textHeight(), 0.5);
    // Zero removes the fixed width, and the font's 0.2 a character applies again: 4 x 0.2 = 0.8.
    hoja.setAnchoCaracter(0);
    EXPECT_DOUBLE_EQ(hoja.textWidth(QStringLiteral("Mesa")), 0.8);

    ASSERT_TRUE(NuevaPagina(hoja).ok());
    ASSERT_TRUE(FinDocumento(hoja).ok());
    // Counts the breaks between pages, so ending the document adds none.
    EXPECT_EQ(hoja.saltos(), 1);
    EXPECT_TRUE(hoja.finalizado());
    EXPECT_TRUE(hoja.error().isEmpty());
}

// A failure sticks. The text that contains "Efectivo" is not recorded, nor is anything after it,
// and FinDocumento reports the failure, so a form can print all its lines and check the result
// once at the end.
TEST_F(Pagina, UnaImpresoraQueFallaNoDibujaNiTermina)
{
    hoja.fallaEnTexto(QStringLiteral("Efectivo"));
    ImprimeTexto(hoja, QStringLiteral("Total"), QStringLiteral("I"), 0, true);
    ImprimeTexto(hoja, QStringLiteral("Efectivo 13,20"), QStringLiteral("I"), 0, true);
    ImprimeTexto(hoja, QStringLiteral("Gracias"), QStringLiteral("I"), 0, true);
    ImprimeLinea(hoja, 0, 5, 0.01);
    ASSERT_EQ(hoja.textos().size(), 1u);
    EXPECT_TRUE(hoja.reglas().empty());
    EXPECT_FALSE(hoja.error().isEmpty());
    EXPECT_FALSE(FinDocumento(hoja).ok());
    EXPECT_FALSE(hoja.finalizado());
}

// Each recorded text keeps the font in force when it was printed, so a later setFuente does not
// alter earlier ones.
TEST_F(Pagina, LaFuenteQuedaEnCadaTexto)
{
    FuentePagina negrita = hoja.fuente();
    negrita.nombre = QStringLiteral("Courier New");
    negrita.tamano = 12.5;
    negrita.negrita = true;
    ImprimeTexto(hoja, QStringLiteral("Normal"), QStringLiteral("I"), 0, true);
    hoja.setFuente(negrita);
    ImprimeTexto(hoja, QStringLiteral("Grande"), QStringLiteral("I"), 0, true);
    ASSERT_EQ(hoja.textos().size(), 2u);
    EXPECT_EQ(hoja.textos()[0].fuente.tamano, 10);
    EXPECT_FALSE(hoja.textos()[0].fuente.negrita);
    EXPECT_EQ(hoja.textos()[1].fuente, negrita);
    // Line height follows the font size: 0.4 cm at 10 points, then 0.4 x 12.5 / 10 = 0.5.
    EXPECT_NEAR(hoja.currentY(), 0.4 + 0.5, kExacto);
}

// Page printers mapped to a spool folder, as the demo site has them.
class PaginaPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure(
            { { QStringLiteral("Laser"), QStringLiteral("spool:") + carpeta.path() },
                { QStringLiteral("Oficina"), QStringLiteral("cups:KuzColaQueNoExiste") } });
    }
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        // The shared printer outlives the fixture, while the temporary folder is deleted with it,
        // so the mapping to that folder must go too.
        RawPrinter::shared().configure({});
    }
    // Sorted by name, which is also the order of printing because the numbers are padded with
    // zeros.
    QStringList ficheros() const { return QDir(carpeta.path()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir carpeta;
};

// Counts the page objects in the PDF text. An unreadable file or one without the PDF header gives
// -1, which can't match an expected page count.
int hojasDelPdf(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise
    // add to the count.
    static const QRegularExpression hoja(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 gives every byte value a character, so binary data in the PDF causes no decoding
    // errors.
    return int(QString::fromLatin1(pdf).count(hoja));
}

// Runs the whole path on a real printer: open, draw, break pages, end, release. The printer is
// opened as "Laser;LPT1" although only "Laser" is configured, so the part after the semicolon must
// not count in the lookup.
TEST_F(PaginaPdf, UnPdfPorDocumentoConSusHojas)
{
    for (int hojas : { 1, 2, 3 }) {
        SCOPED_TRACE(hojas);
        auto abierta = AbreImpresoraPagina(QStringLiteral("Laser;LPT1"), QStringLiteral("Factura"));
        ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
        // ObjImpresion now owns the device, and the reference d is valid only until the reset at
        // the end of the pass.
        ObjImpresion = std::move(abierta.value());
        DispositivoPagina &d = *ObjImpresion;
        // Real font metrics vary between machines, so only loose bounds are checked here.
        EXPECT_GT(d.textHeight(), 0.2);
        EXPECT_GT(d.textWidth(QStringLiteral("Mesa 12")), d.textWidth(QStringLiteral("Mesa")));
        nMargenIzquierdo = 1;
        for (int h = 1; h <= hojas; ++h) {
            // An opened document already has its first page; three pages need two breaks.
            if (h > 1) {
                ASSERT_TRUE(NuevaPagina(d).ok());
            }
            d.setCurrentY(nMargenSuperior + 2);
            ImprimeTexto(d, QStringLiteral("Cafetería Ñandú"), QStringLiteral("C"), 0, true);
            ImprimeLinea(d, 0, TamanoLineaLaser(), 0.01);
            ImprimeTexto(d, QStringLiteral("10,00 €"), QStringLiteral("TD"), 15, true);
        }
        ASSERT_TRUE(FinDocumento(d).ok());
        ObjImpresion.reset();
    }
    // Numbered in the printer's folder, as its raw jobs are.
    EXPECT_EQ(ficheros(),
        QStringList({ "000001-Factura.pdf", "000002-Factura.pdf", "000003-Factura.pdf" }));
    // The pass that printed n pages also wrote file number n, so one value serves as both file
    // number and expected count.
    for (int hojas : { 1, 2, 3 })
        EXPECT_EQ(
            hojasDelPdf(carpeta.filePath(QStringLiteral("00000%1-Factura.pdf").arg(hojas))), hojas);
    // Raw jobs and PDFs share one sequence in the folder: after three PDFs the raw job takes
    // number 4.
    ASSERT_TRUE(
        RawPrinter::shared().send(QStringLiteral("Laser"), QStringLiteral("Caja"), "x").ok());
    EXPECT_TRUE(ficheros().contains(QStringLiteral("000004-Caja.prn")));
}

// A PDF stays in the folder only if its document was ended. Both ways of giving up are tried: an
// explicit killDoc, and destroying the device with text already drawn.
TEST_F(PaginaPdf, UnDocumentoSinTerminarNoQueda)
{
    auto abierta = AbreImpresoraPagina(QStringLiteral("Laser"), QStringLiteral("Factura"));
    ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
    ImprimeTexto(**abierta, QStringLiteral("Mesa 4"), QStringLiteral("I"), 0, true);
    abierta.value()->killDoc();
    EXPECT_TRUE(ficheros().isEmpty());

    auto otra = AbreImpresoraPagina(QStringLiteral("Laser"), QStringLiteral("Factura"));
    ASSERT_TRUE(otra.ok());
    ImprimeTexto(**otra, QStringLiteral("Mesa 5"), QStringLiteral("I"), 0, true);
    otra.value().reset(); // a layout that stops before FinDocumento
    EXPECT_TRUE(ficheros().isEmpty());
}

// The first name has no configuration at all. The second is configured, but its queue does not
// exist, and the message then names the queue instead of the printer asked for.
TEST_F(PaginaPdf, ImpresorasQueNoAbren)
{
    struct Caso
    {
        QString impresora;
        QString error;
    };
    const Caso casos[] = {
        { "KuzNoConfigurada", "La impresora «KuzNoConfigurada» no está configurada" },
        { "Oficina;LPT2", "La impresora de páginas «KuzColaQueNoExiste» no está disponible" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora.toStdString());
        auto abierta = AbreImpresoraPagina(c.impresora, QStringLiteral("Factura"));
        ASSERT_FALSE(abierta.ok());
        EXPECT_EQ(abierta.error(), c.error);
    }
    EXPECT_TRUE(ficheros().isEmpty());
}

// Uses no fixture, so no TearDown can hide a value left behind: resetProcessState alone must
// release the device and clear both margins.
TEST(PaginaEstado, ElReinicioDejaSinImpresoraYSinMargenes)
{
    ObjImpresion = std::make_unique<RegistroPagina>();
    nMargenSuperior = 1.5;
    nMargenIzquierdo = 0.7;
    resetProcessState();
    EXPECT_FALSE(ObjImpresion);
    EXPECT_EQ(nMargenSuperior, 0);
    EXPECT_EQ(nMargenIzquierdo, 0);
}

} // namespace
