// The spool printers' PDF documents, read back by poppler's tools: texts on their sheets, the
// title and page size, the embedded faces of each kind fontconfig gives (TrueType, OpenType/CFF,
// Type 1), positions and widths as Qt measures them, any Unicode text, pictures with
// transparency.
#include "printing/page/ImpresionPagina.h"
#include "printing/page/PdfPagina.h"

#include "platform/printing/RawPrinter.h"
#include "support/JuegosFuentes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::test;

namespace {

constexpr double kPtPorCm = 72.0 / 2.54;

// The faces a PDF embeds, by name, with pdffonts' lines for each: cairo writes a face's
// characters of one byte and its others as two fonts of one name, each with its subset tag.
QMap<QString, QStringList> carasDe(const QString &pdffonts)
{
    QMap<QString, QStringList> caras;
    for (const QString &l : pdffonts.split(u'\n').mid(2))
        if (!l.trimmed().isEmpty())
            caras[l.section(u' ', 0, 0).section(u'+', -1)] << l;
    return caras;
}

class DocumentoPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure(
            { { QStringLiteral("Laser"), QStringLiteral("spool:") + carpeta.path() } });
    }
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        RawPrinter::shared().configure({});
    }
    // Whether the poppler tool is installed.
    bool hay(const char *programa)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty();
    }
    std::unique_ptr<DispositivoPagina> abre(const QString &titulo)
    {
        auto abierta = AbreImpresoraPagina(QStringLiteral("Laser;LPT1"), titulo);
        EXPECT_TRUE(abierta.ok()) << abierta.error().toStdString();
        return abierta.ok() ? std::move(abierta.value()) : nullptr;
    }
    // The one PDF of the spool folder.
    QString pdf() const
    {
        const QStringList f = QDir(carpeta.path()).entryList({ QStringLiteral("*.pdf") });
        return f.size() == 1 ? carpeta.filePath(f.front()) : QString();
    }
    // A tool's output on the PDF; it must read the file without a complaint.
    QString lee(const QString &programa, QStringList argumentos)
    {
        argumentos << pdf();
        if (programa != u"pdfinfo" && programa != u"pdffonts")
            argumentos << QStringLiteral("-");
        const Salida s = ejecuta(programa, argumentos);
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(s.errores, QString()) << programa.toStdString();
        return s.texto;
    }
    QTemporaryDir carpeta;
};

FuentePagina fuente(double tamano, bool negrita = false, bool cursiva = false,
    bool subrayada = false, const char *nombre = "Tahoma")
{
    FuentePagina f;
    f.nombre = QString::fromLatin1(nombre);
    f.tamano = tamano;
    f.negrita = negrita;
    f.cursiva = cursiva;
    f.subrayada = subrayada;
    return f;
}

TEST_F(DocumentoPdf, DosHojasConSusTextosTituloYFuentesIncrustadas)
{
    if (!enJuego(kDejaVu))
        return;
    if (!hay("pdftotext") || !hay("pdfinfo"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    auto d = abre(QStringLiteral("Factura 12"));
    ASSERT_TRUE(d);
    nMargenIzquierdo = 1;
    d->setCurrentY(2);
    d->setFuente(fuente(11, true));
    ImprimeTexto(*d, QStringLiteral("Señor Muñoz"), QStringLiteral("I"), 0, true);
    d->setFuente(fuente(11));
    ImprimeTexto(*d, QStringLiteral("Total factura 0,30 €"), QStringLiteral("TD"), 15, true);
    ImprimeTexto(*d, QStringLiteral("Flecha → fuera"), QStringLiteral("I"), 0, true);
    ImprimeLinea(*d, 0, 5, 0.01);
    ASSERT_TRUE(NuevaPagina(*d).ok());
    d->setCurrentY(2);
    d->setFuente(fuente(10, false, true));
    ImprimeTexto(*d, QStringLiteral("Segunda hoja: café (2) \\ fin"), QStringLiteral("I"), 0, true);
    d->setFuente(fuente(10, false, false, true));
    ImprimeTexto(*d, QStringLiteral("Propina 2,50"), QStringLiteral("I"), 0, true);
    ASSERT_TRUE(FinDocumento(*d).ok());
    ASSERT_FALSE(pdf().isEmpty());

    const QString info = lee(QStringLiteral("pdfinfo"), {});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Factura 12\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+KUZ\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n"))));
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595.276 x 841.89 pts \\(A4\\)"))));

    struct Hoja
    {
        int numero;
        QStringList estan;
        QStringList noEstan;
    };
    const Hoja hojas[] = {
        { 1, { "Señor Muñoz", "Total factura 0,30 €", "Flecha → fuera" }, { "Segunda" } },
        { 2, { "Segunda hoja: café (2) \\ fin", "Propina 2,50" }, { "Muñoz", "Total" } },
    };
    for (const Hoja &h : hojas) {
        SCOPED_TRACE(h.numero);
        const QString n = QString::number(h.numero);
        const QString texto = lee(QStringLiteral("pdftotext"),
            { QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n });
        for (const QString &t : h.estan)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " en\n" << texto.toStdString();
        for (const QString &t : h.noEstan)
            EXPECT_FALSE(texto.contains(t)) << t.toStdString();
    }

    if (!hay("pdffonts"))
        return;
    // Plain, bold and italic: each face embedded as a subset with its characters' map. The DejaVu
    // fonts have no italic: the plain face is drawn slanted, so two faces.
    const QMap<QString, QStringList> caras = carasDe(lee(QStringLiteral("pdffonts"), {}));
    for (const QStringList &lineas : caras)
        for (const QString &l : lineas)
            EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("\\syes\\s+yes\\s+yes\\s"))))
                << l.toStdString();
    EXPECT_EQ(caras.keys(), QStringList({ "DejaVuSans", "DejaVuSans-Bold" }))
        << QStringList(caras.keys()).join(u',').toStdString();
}

TEST_F(DocumentoPdf, PosicionesYAnchosComoLosMideLaHoja)
{
    if (!enJuego(kDejaVu))
        return;
    if (!hay("pdftotext"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    auto d = abre(QStringLiteral("Medidas"));
    ASSERT_TRUE(d);
    struct Caso
    {
        const char *texto;
        FuentePagina fuente;
        double x;
        double y;
    };
    const Caso casos[] = {
        { "Mesa", fuente(11), 2, 5 },
        { "Cantidad", fuente(14, true), 10.5, 8.25 },
        { "Importe", fuente(9), 16, 27 },
    };
    std::vector<double> anchos;
    for (const Caso &c : casos) {
        d->setFuente(c.fuente);
        d->setCurrentX(c.x);
        d->setCurrentY(c.y);
        d->print(QString::fromUtf8(c.texto));
        anchos.push_back(d->textWidth(QString::fromUtf8(c.texto)));
    }
    ASSERT_TRUE(d->endDoc().ok());
    const QString cajas = lee(QStringLiteral("pdftotext"), { QStringLiteral("-bbox") });
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.texto);
        const QRegularExpression palabra(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                           "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">%1<")
                .arg(QString::fromUtf8(c.texto)));
        const auto m = palabra.match(cajas);
        ASSERT_TRUE(m.hasMatch()) << cajas.toStdString();
        // poppler boxes a word from the font's ascent to its descent, from the top of the sheet.
        EXPECT_NEAR(m.captured(1).toDouble(), c.x * kPtPorCm, 0.05);
        // poppler takes a word's width from the widths the file declares, in thousandths of an em.
        EXPECT_NEAR(m.captured(3).toDouble() - m.captured(1).toDouble(), anchos[i] * kPtPorCm,
            0.002 * anchos[i] * kPtPorCm);
        EXPECT_NEAR(m.captured(2).toDouble(), c.y * kPtPorCm, 0.05);
    }
}

// Qt's own figures on a 1200 dpi device, which the layouts were made against.
class MedidasQt
{
public:
    MedidasQt()
    {
        m_dispositivo.setDotsPerMeterX(qRound(1200 / 0.0254));
        m_dispositivo.setDotsPerMeterY(qRound(1200 / 0.0254));
    }
    QFontMetricsF de(const FuentePagina &f)
    {
        QFont qt(f.nombre);
        qt.setPointSizeF(f.tamano);
        qt.setBold(f.negrita);
        qt.setItalic(f.cursiva);
        return QFontMetricsF(qt, &m_dispositivo);
    }
    // A text's width as the sum of its characters' advances, in centimetres.
    double ancho(const FuentePagina &f, const QString &texto)
    {
        const QFontMetricsF m = de(f);
        double suma = 0;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const qsizetype n = texto.at(i).isHighSurrogate() ? 2 : 1;
            suma += m.horizontalAdvance(texto.mid(i, n)) / kPxPorCm;
            i += n - 1;
        }
        return suma;
    }
    double altoLinea(const FuentePagina &f) { return de(f).lineSpacing() / kPxPorCm; }

    static constexpr double kPxPorCm = 1200 / 2.54;

private:
    QImage m_dispositivo { 8, 8, QImage::Format_RGB32 };
};

class DocumentoPdfFuentes : public DocumentoPdf, public ::testing::WithParamInterface<JuegoFuentes>
{
};

TEST_P(DocumentoPdfFuentes, MedidasDeLaFuenteComoLasDeQt)
{
    if (!instalado(GetParam()))
        GTEST_SKIP() << "fonts-urw-base35 no está instalado";
    if (!enJuego(GetParam()))
        return;
    auto d = abre(QStringLiteral("Medidas"));
    ASSERT_TRUE(d);
    MedidasQt qt;
    const FuentePagina fuentes[] = { fuente(11), fuente(14, true), fuente(8, false, true),
        fuente(10, false, false, false, "Courier New"), fuente(12, true, false, false, "Arial"),
        fuente(9, false, false, false, "Times New Roman") };
    const QString texto = QStringLiteral("Total factura 0,30 € Señor Muñoz, Łukasz");
    for (const FuentePagina &f : fuentes) {
        SCOPED_TRACE(f.nombre.toStdString() + " " + std::to_string(f.tamano));
        d->setFuente(f);
        EXPECT_NEAR(d->textHeight(), qt.altoLinea(f), 0.005 * d->textHeight());
        // No kerning: a text is as wide as its characters, as the layouts measure it.
        double suma = 0;
        for (QChar c : texto)
            suma += d->textWidth(QString(c));
        const double sumaQt = qt.ancho(f, texto);
        EXPECT_NEAR(d->textWidth(texto), sumaQt, 0.005 * sumaQt);
        EXPECT_NEAR(d->textWidth(texto), suma, 1e-9);
        // Characters outside CP1252 measure as themselves.
        EXPECT_NEAR(d->textWidth(QStringLiteral("Ł→")), qt.ancho(f, QStringLiteral("Ł→")),
            0.005 * d->textWidth(QStringLiteral("Ł→")));
    }
    d->killDoc();
}

// "Courier New" as each font set gives it, embedded, its words where Qt's figures put them,
// and a guest's name and the euro read back from the file.
TEST_P(DocumentoPdfFuentes, CaraIncrustadaEnSuSitioYTextoUnicode)
{
    if (!instalado(GetParam()))
        GTEST_SKIP() << "fonts-urw-base35 no está instalado";
    if (!enJuego(GetParam()))
        return;
    if (!hay("pdftotext") || !hay("pdffonts"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    auto d = abre(QStringLiteral("Habitación 204"));
    ASSERT_TRUE(d);
    MedidasQt qt;
    const FuentePagina courier = fuente(10, false, false, false, "Courier New");
    struct Caso
    {
        const char *texto;
        double x;
        double y;
    };
    // Each a line of its own; the words are checked one by one.
    const Caso casos[] = {
        { "Huésped: Łukasz Nowak", 2, 3 },
        { "Total 1.234,56 €", 11.5, 6.25 },
        { "Habitación 204 (2 noches)", 4, 20 },
        // A character the face lacks: drawn from the first face that has it (DejaVu Sans here).
        { "Nota: 😀", 2, 22 },
    };
    d->setFuente(courier);
    for (const Caso &c : casos) {
        d->setCurrentX(c.x);
        d->setCurrentY(c.y);
        d->print(QString::fromUtf8(c.texto));
    }
    const double alto = d->textHeight();
    ASSERT_TRUE(d->endDoc().ok());

    const QMap<QString, QStringList> caras = carasDe(lee(QStringLiteral("pdffonts"), {}));
    const QString cara = QLatin1String(GetParam().cara);
    QStringList esperadas { cara, QStringLiteral("DejaVuSans") };
    esperadas.sort();
    ASSERT_EQ(caras.keys(), esperadas) << QStringList(caras.keys()).join(u',').toStdString();
    for (const QString &l : caras.value(QStringLiteral("DejaVuSans")))
        EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("\\syes\\s+yes\\s+yes\\s"))))
            << l.toStdString();
    for (const QString &l : caras.value(cara))
        EXPECT_TRUE(
            l.contains(QRegularExpression(QStringLiteral("\\s%1\\s.*\\syes\\s+yes\\s+yes\\s")
                                              .arg(QLatin1String(GetParam().tipo)))))
            << l.toStdString();

    const QString texto = lee(QStringLiteral("pdftotext"), { QStringLiteral("-layout") });
    for (const Caso &c : casos)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.texto))) << texto.toStdString();

    const QString cajas = lee(QStringLiteral("pdftotext"), { QStringLiteral("-bbox") });
    EXPECT_NEAR(alto, qt.altoLinea(courier), 0.005 * alto);
    for (const Caso &c : casos) {
        // Each word starts where the widths of the text before it put it.
        const QString t = QString::fromUtf8(c.texto);
        qsizetype desde = 0;
        for (const QString &palabra : t.split(u' ')) {
            SCOPED_TRACE(palabra.toStdString());
            const double izquierda = c.x + qt.ancho(courier, t.left(desde));
            const double ancho = qt.ancho(courier, palabra);
            desde += palabra.size() + 1;
            QString escapada = palabra.toHtmlEscaped();
            const QRegularExpression caja(
                QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" "
                               "xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">%1<")
                    .arg(QRegularExpression::escape(escapada)));
            const auto m = caja.match(cajas);
            ASSERT_TRUE(m.hasMatch()) << cajas.toStdString();
            EXPECT_NEAR(m.captured(1).toDouble() / kPtPorCm, izquierda, 0.005 * izquierda);
            EXPECT_NEAR((m.captured(2).toDouble() - m.captured(1).toDouble()) / kPtPorCm, ancho,
                0.005 * ancho);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Juegos, DocumentoPdfFuentes, ::testing::ValuesIn(kJuegos),
    [](const ::testing::TestParamInfo<JuegoFuentes> &i) { return std::string(i.param.nombre); });

TEST_F(DocumentoPdf, ImagenConTransparenciaYSinImagen)
{
    if (!hay("pdftoppm"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    // Left half opaque red, right half fully transparent.
    QImage logo(20, 10, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            logo.setPixel(x, y, qRgba(255, 0, 0, 255));
    auto d = abre(QStringLiteral("Logo"));
    ASSERT_TRUE(d);
    d->paintPicture(QImage(), 1, 1, 1, 1);
    EXPECT_EQ(d->error(), QStringLiteral("No hay imagen que dibujar"));
    d->setFuente(fuente(10));
    d->setCurrentY(1);
    d->print(QStringLiteral("Detrás"));
    d->paintPicture(logo, 2, 2, 4, 2); // 1 cm a column of 5 pixels, at 72 dpi 28.35 pt
    ASSERT_TRUE(d->endDoc().ok());

    const Salida s = ejecuta(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf(), carpeta.filePath(QStringLiteral("hoja")) });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.errores, QString());
    const QImage hoja(carpeta.filePath(QStringLiteral("hoja.png")));
    ASSERT_EQ(hoja.size(), QSize(596, 842));
    auto punto = [&](double xCm, double yCm) {
        return hoja.pixel(qRound(xCm * kPtPorCm), qRound(yCm * kPtPorCm));
    };
    EXPECT_EQ(punto(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(punto(5, 3), qRgb(255, 255, 255));
    EXPECT_EQ(punto(7, 3), qRgb(255, 255, 255));
}

// Underlines, bold, and the italic cairo makes for a face that has none, counted as ink on the
// rendered sheet.
TEST_F(DocumentoPdf, SubrayadoNegritaYCursivaHecha)
{
    if (!enJuego(kDejaVu))
        return;
    if (!hay("pdftoppm"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    const QString texto = QStringLiteral("MMMMMM");
    struct Renglon
    {
        FuentePagina fuente;
        double y;
    };
    const Renglon renglones[] = { { fuente(20), 2 }, { fuente(20, false, false, true), 4 },
        { fuente(20, true), 6 }, { fuente(20, false, true), 8 } };
    auto d = abre(QStringLiteral("Tinta"));
    ASSERT_TRUE(d);
    std::vector<double> anchos;
    for (const Renglon &r : renglones) {
        d->setFuente(r.fuente);
        d->setCurrentX(2);
        d->setCurrentY(r.y);
        anchos.push_back(d->textWidth(texto));
        d->print(texto);
    }
    ASSERT_TRUE(d->endDoc().ok());
    const Salida s = ejecuta(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf(),
            carpeta.filePath(QStringLiteral("tinta")) });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QImage hoja = QImage(carpeta.filePath(QStringLiteral("tinta.png")))
                            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(hoja.isNull());
    const double pxPorCm = 144 / 2.54;
    // Dark pixels of the rows from y to y + alto cm.
    auto tinta = [&](double y, double alto = 1.5) {
        int n = 0;
        for (int fila = qRound(y * pxPorCm); fila < qRound((y + alto) * pxPorCm); ++fila)
            for (int col = 0; col < hoja.width(); ++col)
                n += hoja.constScanLine(fila)[col] < 128 ? 1 : 0;
        return n;
    };
    // The first dark column of the rows from y to y + alto cm.
    auto izquierda = [&](double y, double alto) {
        int primera = hoja.width();
        for (int fila = qRound(y * pxPorCm); fila < qRound((y + alto) * pxPorCm); ++fila)
            for (int col = 0; col < primera; ++col)
                if (hoja.constScanLine(fila)[col] < 128)
                    primera = col;
        return primera;
    };
    // The underline is a rule as long as the text, at least a pixel thick.
    EXPECT_GE(tinta(4) - tinta(2), 0.9 * anchos[1] * pxPorCm);
    EXPECT_GT(tinta(6), 1.15 * tinta(2));
    EXPECT_DOUBLE_EQ(anchos[0], anchos[1]);
    // Upright, the capitals' left stems start in one column at the top and at the foot; slanted,
    // the top lies to the right (the capitals stand from about 0.2 to 0.7 cm under the line's top
    // at 20 points).
    EXPECT_LE(std::abs(izquierda(2.2, 0.1) - izquierda(2.6, 0.1)), 1);
    EXPECT_GE(izquierda(8.2, 0.1) - izquierda(8.6, 0.1), 0.05 * pxPorCm);
}

// A bold asked of a face that has none (ghostscript's Z003, a medium italic alone) is made by
// cairo: more ink, the same widths, and still an embedded face.
TEST_F(DocumentoPdf, NegritaHechaDeUnaCaraSinNegrita)
{
    if (!instalado(kJuegos[1]))
        GTEST_SKIP() << "fonts-urw-base35 no está instalado";
    if (!enJuego(kJuegos[1]))
        return;
    if (!hay("pdftoppm") || !hay("pdffonts"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    const FuentePagina normal = fuente(24, false, false, false, "Z003");
    FuentePagina negrita = normal;
    negrita.negrita = true;
    const QString texto = QStringLiteral("Mesa Muñoz");
    auto d = abre(QStringLiteral("Negrita"));
    ASSERT_TRUE(d);
    d->setFuente(normal);
    d->setCurrentY(2);
    const double ancho = d->textWidth(texto);
    d->print(texto);
    d->setFuente(negrita);
    d->setCurrentY(5);
    EXPECT_DOUBLE_EQ(d->textWidth(texto), ancho);
    d->print(texto);
    ASSERT_TRUE(d->endDoc().ok());
    for (const QStringList &lineas : carasDe(lee(QStringLiteral("pdffonts"), {})))
        for (const QString &l : lineas)
            EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("\\syes\\s+yes\\s+yes\\s"))))
                << l.toStdString();
    const Salida s = ejecuta(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf(),
            carpeta.filePath(QStringLiteral("negrita")) });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QImage hoja = QImage(carpeta.filePath(QStringLiteral("negrita.png")))
                            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(hoja.isNull());
    const double pxPorCm = 144 / 2.54;
    auto tinta = [&](double y) {
        int n = 0;
        for (int fila = qRound(y * pxPorCm); fila < qRound((y + 2) * pxPorCm); ++fila)
            for (int col = 0; col < hoja.width(); ++col)
                n += hoja.constScanLine(fila)[col] < 128 ? 1 : 0;
        return n;
    };
    EXPECT_GT(tinta(2), 0);
    EXPECT_GT(tinta(5), 1.15 * tinta(2));
}

TEST_F(DocumentoPdf, UnaRutaQueNoSePuedeEscribir)
{
    const QString ruta = carpeta.filePath(QStringLiteral("no/existe/Factura.pdf"));
    PdfPagina d(ruta, QStringLiteral("Factura"));
    d.print(QStringLiteral("Mesa 4"));
    const Status s = d.endDoc();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("No se pudo escribir el documento «%1»").arg(ruta));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
