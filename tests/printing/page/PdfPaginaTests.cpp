// Our PDF writer, read back by poppler's tools: texts on their sheets, the title and page size,
// the embedded fonts, positions and widths, pictures with transparency.
#include "printing/page/ImpresionPagina.h"
#include "printing/page/PdfPagina.h"

#include "platform/printing/RawPrinter.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::printing;

namespace {

constexpr double kPtPorCm = 72.0 / 2.54;

struct Salida
{
    int codigo = -1;
    QString texto;
    QString errores;
};

Salida ejecuta(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForFinished(30000))
        return s;
    s.codigo = p.exitCode();
    s.texto = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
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
        { 1, { "Señor Muñoz", "Total factura 0,30 €", "Flecha ? fuera" }, { "Segunda" } },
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
    // Plain, bold and italic: three faces, each a subset of a TrueType font, embedded.
    const QStringList fuentes = lee(QStringLiteral("pdffonts"), {}).split(u'\n').mid(2);
    QStringList nombres;
    for (const QString &l : fuentes) {
        if (l.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(
            l.contains(QRegularExpression(QStringLiteral("TrueType\\s+WinAnsi\\s+yes\\s+yes"))))
            << l.toStdString();
        nombres << l.section(u' ', 0, 0);
    }
    nombres.removeDuplicates();
    EXPECT_EQ(nombres.size(), 3) << nombres.join(u',').toStdString();
}

TEST_F(DocumentoPdf, PosicionesYAnchosComoLosMideLaHoja)
{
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
        EXPECT_NEAR(
            m.captured(3).toDouble() - m.captured(1).toDouble(), anchos[i] * kPtPorCm, 0.05);
        EXPECT_NEAR(m.captured(2).toDouble(), c.y * kPtPorCm, 0.05);
    }
}

TEST_F(DocumentoPdf, MedidasDeLaFuenteComoLasDeQt)
{
    auto d = abre(QStringLiteral("Medidas"));
    ASSERT_TRUE(d);
    // Qt's own figures on a 1200 dpi device, which the layouts were made against.
    QImage dispositivo(8, 8, QImage::Format_RGB32);
    dispositivo.setDotsPerMeterX(qRound(1200 / 0.0254));
    dispositivo.setDotsPerMeterY(qRound(1200 / 0.0254));
    const double pxPorCm = 1200 / 2.54;
    const FuentePagina fuentes[] = { fuente(11), fuente(14, true), fuente(8, false, true),
        fuente(10, false, false, false, "Courier New") };
    const QString texto = QStringLiteral("Total factura 0,30 € Señor Muñoz");
    for (const FuentePagina &f : fuentes) {
        SCOPED_TRACE(f.nombre.toStdString() + " " + std::to_string(f.tamano));
        d->setFuente(f);
        QFont qt(f.nombre);
        qt.setPointSizeF(f.tamano);
        qt.setBold(f.negrita);
        qt.setItalic(f.cursiva);
        const QFontMetricsF m(qt, &dispositivo);
        EXPECT_NEAR(d->textHeight(), m.lineSpacing() / pxPorCm, 0.01 * d->textHeight());
        // No kerning: a text is as wide as its characters, as the layouts measure it.
        double suma = 0;
        double sumaQt = 0;
        for (QChar c : texto) {
            suma += d->textWidth(QString(c));
            sumaQt += m.horizontalAdvance(QString(c)) / pxPorCm;
        }
        EXPECT_NEAR(d->textWidth(texto), sumaQt, 0.01 * sumaQt);
        EXPECT_DOUBLE_EQ(d->textWidth(texto), suma);
        // A character outside CP1252 prints, and measures, as '?'.
        EXPECT_DOUBLE_EQ(d->textWidth(QStringLiteral("a→b")), d->textWidth(QStringLiteral("a?b")));
    }
    d->killDoc();
}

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

// Underlines and the bold made for a face that has none, counted as ink on the rendered sheet.
TEST_F(DocumentoPdf, SubrayadoYNegritaHecha)
{
    if (!hay("pdftoppm"))
        GTEST_SKIP() << "poppler-utils no está instalado";
    // A family with a regular face only, so that its bold is made by the writer.
    const FuentePagina sinNegrita = fuente(20, true, false, false, "DejaVu Math TeX Gyre");
    if (!CaraPdf::de(sinNegrita).negritaSintetica)
        GTEST_SKIP() << "no hay una fuente sin negrita";
    FuentePagina normal = sinNegrita;
    normal.negrita = false;
    const QString texto = QStringLiteral("MMMMMM");
    struct Renglon
    {
        FuentePagina fuente;
        double y;
    };
    const Renglon renglones[] = { { fuente(20), 2 }, { fuente(20, false, false, true), 4 },
        { normal, 6 }, { sinNegrita, 8 } };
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
    // Dark pixels of the 1.5 cm band under each line's top.
    auto tinta = [&](double y) {
        int n = 0;
        for (int fila = qRound(y * pxPorCm); fila < qRound((y + 1.5) * pxPorCm); ++fila)
            for (int col = 0; col < hoja.width(); ++col)
                n += hoja.constScanLine(fila)[col] < 128 ? 1 : 0;
        return n;
    };
    // The underline is a rule as long as the text, at least a pixel thick.
    EXPECT_GE(tinta(4) - tinta(2), 0.9 * anchos[1] * pxPorCm);
    EXPECT_GT(tinta(8), 1.15 * tinta(6));
    EXPECT_DOUBLE_EQ(anchos[0], anchos[1]);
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
