// The workbook listing: the cell grid a listing leaves through the shared layout, the amount
// texts, the heading and group rows with their formats, and the .xlsx saved under listados/
// read back as a zip and opened through xdg-open.
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Modal.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "support/Dialogos.h"
#include "support/ProgramasFalsos.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace kuz;
using namespace kuz::terminal;
using kuz::platform::Importe;
using kuz::stats::CabeceraLibro;
using kuz::stats::LibroListado;
using kuz::stats::ListadoExcel;
using kuz::stats::RangoLibro;
using kuz::stats::TipoCelda;

namespace listado_excel_tests {

Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

using kuz::stats::prueba::partesZip;

// A small discount-style listing written through the shared layout: header, six headings,
// two documents, a group row between them, a third document, totals and the note.
void escribeListadoPequeño(LibroListado &l)
{
    CabeceraLibro c;
    c.hoy = QDate(2026, 3, 31);
    c.titulo = QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO");
    c.lineaDptos = QStringLiteral("Dpto  Del: Restaurante al: Terraza");
    c.lineaFechas = QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026");
    c.span = 8;
    l.cabecera(c);
    l.encabezados(
        { QStringLiteral("Tiquet"), QStringLiteral("Fecha"), QStringLiteral("Total"),
            QStringLiteral("Tipo Dto"), QStringLiteral("Total Dto"), QStringLiteral("Info Dto.") },
        6);
    int fila = LibroListado::kFilaEncabezados;
    ++fila;
    l.texto(fila, 1, QStringLiteral("318"));
    l.texto(fila, 2, QStringLiteral("14/03/2026"));
    l.importe(fila, 3, imp("44"));
    l.texto(fila, 4, QStringLiteral("20 %"));
    l.importe(fila, 5, imp("8.8"));
    ++fila;
    l.filaGrupo(fila, 6, LibroListado::kAzul);
    l.texto(fila, 1, QStringLiteral("Segmento: Socios"));
    l.importe(fila, 3, imp("0.3"));
    ++fila;
    l.texto(fila, 1, QStringLiteral("319"));
    l.texto(fila, 2, QStringLiteral("15/03/2026"));
    l.importe(fila, 3, imp("0.1") + imp("0.2"));
    l.texto(fila, 4, QStringLiteral("0 %"));
    l.importe(fila, 5, imp("3.5"));
    l.texto(fila, 6, QStringLiteral("Socio"));
    ++fila;
    l.filaTotales(fila, 6);
    l.importe(fila, 3, imp("44.3"));
    l.importe(fila, 5, imp("12.3"));
    ++fila;
    l.notaSinIva(fila);
}

class ListadoExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        platform::Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    QStringList avisos;
};

// Every cell the small listing leaves, by row: the header in column A with rows 4 and 7
// empty, the headings in row 8, the data from row 9, a group row taking a row of its own,
// the totals right after the last row and the note under them.
TEST_F(ListadoExcelTest, TheGridOfASmallListing)
{
    ListadoExcel l(QStringLiteral("ListadoDescuentoSegmentos"));
    escribeListadoPequeño(l);
    QStringList filas;
    for (int r = 1; r <= l.ultimaFila(); ++r) {
        QStringList celdas;
        for (int c = 1; c <= 8; ++c)
            celdas << l.textoCelda(r, c);
        while (!celdas.isEmpty() && celdas.last().isEmpty())
            celdas.removeLast();
        filas << celdas.join(u'|');
    }
    const QStringList esperado {
        QStringLiteral("     31/03/2026"),
        QStringLiteral("ESTADISTICA"),
        QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO"),
        QString(),
        QStringLiteral("Dpto  Del: Restaurante al: Terraza"),
        QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"),
        QString(),
        QStringLiteral("Tiquet|Fecha|Total|Tipo Dto|Total Dto|Info Dto."),
        QStringLiteral("318|14/03/2026|44.00|20 %|8.80"),
        QStringLiteral("Segmento: Socios||0.30"),
        QStringLiteral("319|15/03/2026|0.30|0 %|3.50|Socio"),
        QStringLiteral("Totales:||44.30||12.30"),
        QStringLiteral("Nota: Importes sin I.V.A."),
    };
    EXPECT_EQ(filas, esperado);
    // Amounts go in as numbers, texts as text; the header's mark is the empty cell (1, span).
    EXPECT_EQ(l.celdas().at({ 9, 3 }).tipo, TipoCelda::Importe);
    EXPECT_EQ(l.celdas().at({ 9, 4 }).tipo, TipoCelda::Texto);
    const auto marca = l.formato(1, 8);
    EXPECT_TRUE(marca.conColor && marca.negrita);
    EXPECT_EQ(marca.color, 255u);
    EXPECT_EQ(marca.puntos, 14);
    EXPECT_EQ(l.textoCelda(1, 8), QString());
    for (int r = 1; r <= 8; ++r)
        EXPECT_TRUE(l.formato(r, 1).centraSeleccion) << r;
    EXPECT_FALSE(l.formato(9, 1).centraSeleccion);
    EXPECT_FALSE(l.formato(1, 2).centraSeleccion);
}

// Amounts are numbers of two decimals, halves away from zero, shown "0.00" with a point;
// exact sums stay exact.
TEST_F(ListadoExcelTest, AmountsAreTwoDecimalsWithAPoint)
{
    struct Caso
    {
        Importe valor;
        const char *texto;
        double numero;
    };
    const Caso casos[] = {
        { imp("987.5"), "987.50", 987.5 },
        { imp("0"), "0.00", 0 },
        { imp("0.1") + imp("0.2"), "0.30", 0.3 },
        { imp("2.675"), "2.68", 2.68 },
        { imp("-1.005"), "-1.01", -1.01 },
        { imp("1234567.891"), "1234567.89", 1234567.89 },
    };
    ListadoExcel l(QStringLiteral("Importes"));
    int fila = 0;
    for (const Caso &c : casos) {
        l.importe(++fila, 1, c.valor);
        EXPECT_EQ(l.textoCelda(fila, 1), QLatin1String(c.texto)) << c.texto;
        EXPECT_EQ(l.celdas().at({ fila, 1 }).tipo, TipoCelda::Importe) << c.texto;
        EXPECT_EQ(l.celdas().at({ fila, 1 }).numero, c.numero) << c.texto;
        EXPECT_EQ(LibroListado::textoImporte(c.valor), QLatin1String(c.texto));
    }
}

// The heading row's borders and bold cover exactly A8 to the W-th column, whatever the number
// of headings written.
TEST_F(ListadoExcelTest, TheHeadingRowIsBorderedOverItsWidth)
{
    struct Caso
    {
        int anchura;
        int titulos;
    };
    for (const Caso c : { Caso { 5, 5 }, Caso { 6, 4 }, Caso { 1, 1 } }) {
        ListadoExcel l(QStringLiteral("Encabezados"));
        QStringList titulos;
        for (int i = 1; i <= c.titulos; ++i)
            titulos << QStringLiteral("T%1").arg(i);
        l.encabezados(titulos, c.anchura);
        QList<int> conBorde;
        for (const auto &[pos, celda] : l.celdas()) {
            EXPECT_EQ(pos.first, 8);
            if (celda.formato.bordes && celda.formato.negrita)
                conBorde << pos.second;
        }
        QList<int> esperado;
        for (int k = 1; k <= c.anchura; ++k)
            esperado << k;
        EXPECT_EQ(conBorde, esperado) << c.anchura;
        EXPECT_EQ(l.textoCelda(8, c.titulos), QStringLiteral("T%1").arg(c.titulos));
    }
}

// A group row: A:B merged, the label cell in the level's colour, 12 pt bold, borders and bold
// over the row's width; the spreadsheet's colour numbers turn into RGB for the file.
TEST_F(ListadoExcelTest, GroupRowsAreMergedColouredAndBordered)
{
    ListadoExcel l(QStringLiteral("Grupos"));
    escribeListadoPequeño(l);
    ASSERT_EQ(l.combinadas().size(), 1u);
    EXPECT_EQ(l.combinadas().front(), (RangoLibro { 10, 1, 10, 2 }));
    const auto etiqueta = l.formato(10, 1);
    EXPECT_EQ(etiqueta.color, LibroListado::kAzul);
    EXPECT_EQ(etiqueta.puntos, 12);
    EXPECT_TRUE(etiqueta.negrita && etiqueta.bordes);
    for (int c = 1; c <= 6; ++c)
        EXPECT_TRUE(l.formato(10, c).bordes) << c;
    EXPECT_FALSE(l.formato(10, 7).bordes);
    // The data row after the group row stands right under it, unformatted.
    EXPECT_EQ(l.textoCelda(11, 1), QStringLiteral("319"));
    EXPECT_EQ(l.formato(11, 1), stats::FormatoCelda {});
    // The totals row: its label cell red, 12 pt bold.
    EXPECT_EQ(l.formato(12, 1).color, LibroListado::kRojo);
    EXPECT_EQ(l.formato(12, 1).puntos, 12);

    struct Caso
    {
        quint32 excel;
        quint32 rgb;
    };
    for (const Caso c : { Caso { 255, 0xFF0000 }, Caso { 16711680, 0x0000FF },
             Caso { 0x00FF00, 0x00FF00 }, Caso { 0x123456, 0x563412 } })
        EXPECT_EQ(ListadoExcel::rgbDeColor(c.excel), c.rgb) << c.excel;
}

// The saved file: one worksheet holding every text of the grid, the group's blue and the
// header's red in its styles, the merge and a width; the path handed to xdg-open.
TEST_F(ListadoExcelTest, TheSavedWorkbookHoldsTheGridAndOpens)
{
    test::ProgramasFalsos falsos;
    ListadoExcel l(QStringLiteral("ListadoDescuentoSegmentos"));
    escribeListadoPequeño(l);
    l.anchoColumna(3, 50);
    l.numero(14, 6, 2);
    l.fecha(14, 1, QDate(2026, 3, 14));
    l.texto(15, 1, QString()); // an empty text, as a separating row writes it
    const auto ruta = l.guardaYAbre();
    ASSERT_TRUE(ruta.ok()) << ruta.error().toStdString();
    EXPECT_EQ(*ruta,
        QDir(cRutaPrograma)
            .filePath(QStringLiteral("listados/ListadoDescuentoSegmentos_20260331_235958.xlsx")));
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")), QStringList { *ruta });
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    test::copiaArtefacto(*ruta, QStringLiteral("ListadoExcel.xlsx"));
    const auto partes = partesZip(*ruta);
    ASSERT_FALSE(partes.empty());
    int hojas = 0;
    for (const auto &[nombre, datos] : partes)
        hojas += nombre.startsWith(QStringLiteral("xl/worksheets/sheet"));
    EXPECT_EQ(hojas, 1);
    EXPECT_EQ(partes.at(QStringLiteral("xl/workbook.xml")).count("<sheet "), 1);
    const QString cadenas = QString::fromUtf8(partes.at(QStringLiteral("xl/sharedStrings.xml")));
    for (const auto &[pos, celda] : l.celdas()) {
        if (celda.tipo == TipoCelda::Texto && !celda.texto.isEmpty()) {
            EXPECT_TRUE(cadenas.contains(QStringLiteral(">%1</t>").arg(celda.texto)))
                << celda.texto.toStdString();
        }
    }
    const QByteArray hoja = partes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(hoja.contains("<mergeCell ref=\"A10:B10\"/>")) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("<col min=\"3\" max=\"3\" width=\"50.7109375\""))
        << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("<c r=\"F14\" t=\"n\"") || hoja.contains("<c r=\"F14\"><v>2</v>"))
        << hoja.toStdString();
    // Amounts and dates are numbers a spreadsheet sums and sorts, each in its format: "0.00"
    // (the built-in format 2) and "dd/mm/yyyy" (a date's serial number).
    const auto celda = [&hoja](const char *ref) {
        const QRegularExpression re(
            QStringLiteral("<c r=\"%1\"([^>]*)><v>([^<]*)</v>").arg(QLatin1String(ref)));
        const auto m = re.match(QString::fromUtf8(hoja));
        return m.hasMatch() ? m.captured(1) + u'|' + m.captured(2) : QString();
    };
    const QString xfs = QString::fromUtf8(partes.at(QStringLiteral("xl/styles.xml")));
    const auto formatoDe = [&xfs](const QString &atributos) {
        const auto s = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(atributos);
        if (!s.hasMatch())
            return QString();
        QRegularExpressionMatchIterator it
            = QRegularExpression(QStringLiteral("<xf numFmtId=\"(\\d+)\""))
                  .globalMatch(xfs, xfs.indexOf(QStringLiteral("<cellXfs")));
        QString id;
        for (int i = 0; it.hasNext(); ++i) {
            const auto m = it.next();
            if (i == s.captured(1).toInt())
                id = m.captured(1);
        }
        if (id == QLatin1String("2"))
            return QStringLiteral("0.00");
        const auto propio = QRegularExpression(
            QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
                                .match(xfs);
        return propio.hasMatch() ? propio.captured(1) : id;
    };
    struct Numero
    {
        const char *ref, *valor, *formato;
    };
    for (const Numero &n : { Numero { "C9", "44", "0.00" }, Numero { "E9", "8.8", "0.00" },
             Numero { "C10", "0.3", "0.00" }, Numero { "C12", "44.3", "0.00" },
             Numero { "A14", "46095", "dd/mm/yyyy" } }) {
        const QString c = celda(n.ref);
        ASSERT_FALSE(c.isEmpty()) << n.ref << "\n" << hoja.toStdString();
        EXPECT_FALSE(c.section(u'|', 0, 0).contains(QStringLiteral("t=\""))) << n.ref;
        EXPECT_DOUBLE_EQ(c.section(u'|', 1).toDouble(), QByteArray(n.valor).toDouble()) << n.ref;
        EXPECT_EQ(formatoDe(c.section(u'|', 0, 0)), QLatin1String(n.formato)) << n.ref;
    }
    EXPECT_TRUE(celda("D9").contains(QStringLiteral("t=\"s\""))) << celda("D9").toStdString();
    const QByteArray estilos = partes.at(QStringLiteral("xl/styles.xml"));
    // The header's mark red at 14 pt, the blue group level at 12 pt, as RGB.
    EXPECT_TRUE(estilos.contains("<b/><sz val=\"14\"/><color rgb=\"FFFF0000\"/>"))
        << estilos.toStdString();
    EXPECT_TRUE(estilos.contains("<b/><sz val=\"12\"/><color rgb=\"FF0000FF\"/>"))
        << estilos.toStdString();
    EXPECT_TRUE(estilos.contains("centerContinuous"));
    EXPECT_TRUE(estilos.contains("formatCode=\"dd/mm/yyyy\""));

    // A second workbook of the same listing in the same second keeps the first.
    ListadoExcel otro(QStringLiteral("ListadoDescuentoSegmentos"));
    otro.texto(1, 1, QStringLiteral("otro"));
    const auto segunda = otro.guarda(ListadoExcel::carpetaListados());
    ASSERT_TRUE(segunda.ok());
    EXPECT_NE(*segunda, *ruta);
    EXPECT_TRUE(QFile::exists(*ruta));
}

// A folder that cannot be made is told with its path and nothing is saved; a workbook saved
// but opened by no program (no xdg-open, or one that finds no program for it) is told with
// the path where it was saved, and the file stays.
TEST_F(ListadoExcelTest, FailuresToSaveOrOpenAreTold)
{
    {
        QFile estorbo(ListadoExcel::carpetaListados());
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly)); // a file where the folder should be
    }
    ListadoExcel l(QStringLiteral("ListadoDescuentos"));
    l.texto(1, 1, QStringLiteral("x"));
    EXPECT_FALSE(l.guardaYMuestra());
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Aviso: No se puede crear la carpeta de listados %1")
                          .arg(ListadoExcel::carpetaListados()) });
    ASSERT_TRUE(QFile::remove(ListadoExcel::carpetaListados()));

    avisos.clear();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    const bool abierto = l.guardaYMuestra();
    qputenv("PATH", path);
    EXPECT_FALSE(abierto);
    const QStringList ficheros = QDir(ListadoExcel::carpetaListados()).entryList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    const QString ruta = QDir(ListadoExcel::carpetaListados()).filePath(ficheros.front());
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Aviso: Ningún programa ha abierto el listado. Se ha "
                                     "guardado en %1")
                          .arg(ruta) });

    // xdg-open starts but no program takes the file: told when it ends, the file kept.
    avisos.clear();
    test::ProgramasFalsos sinPrograma({ "xdg-open" }, 3);
    ListadoExcel otro(QStringLiteral("ListadoDescuentos"));
    otro.importe(1, 1, imp("48"));
    const auto guardado = otro.guardaYAbre();
    ASSERT_TRUE(guardado.ok()) << guardado.error().toStdString();
    for (int t = 0; t < 5000 && avisos.isEmpty(); t += 20)
        QTest::qWait(20);
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Aviso: Ningún programa ha abierto el listado. Se ha "
                                     "guardado en %1")
                          .arg(*guardado) });
    EXPECT_TRUE(QFile::exists(*guardado));
}

// The sheet's last row takes a value; a row past it makes the workbook refused whole, with
// no file written and no program started.
TEST_F(ListadoExcelTest, ARowPastTheSheetsLastIsRefused)
{
    test::ProgramasFalsos falsos;
    const QDir carpeta(ListadoExcel::carpetaListados());
    ListadoExcel cabe(QStringLiteral("ListadoDescuentos"));
    cabe.texto(ListadoExcel::kUltimaFila, 1, QStringLiteral("última"));
    const auto guardado = cabe.guarda(carpeta.path());
    ASSERT_TRUE(guardado.ok()) << guardado.error().toStdString();
    ASSERT_TRUE(QFile::remove(*guardado));

    ListadoExcel noCabe(QStringLiteral("ListadoDescuentos"));
    noCabe.texto(1, 1, QStringLiteral("x"));
    noCabe.importe(ListadoExcel::kUltimaFila + 1, 5, imp("1"));
    noCabe.bordes({ ListadoExcel::kUltimaFila + 1, 1, ListadoExcel::kUltimaFila + 1, 6 });
    EXPECT_FALSE(noCabe.guardaYMuestra());
    EXPECT_EQ(
        avisos, QStringList { QStringLiteral("Aviso: El listado no cabe en una hoja de cálculo") });
    EXPECT_TRUE(carpeta.entryList({ QStringLiteral("*.xlsx") }, QDir::Files).isEmpty());
    EXPECT_TRUE(falsos.argumentos(QStringLiteral("xdg-open"), 0).isEmpty());
    EXPECT_EQ(noCabe.ultimaFila(), 1);
}

// "<< Por Pantalla >>": the sheet goes to the viewer as text, amounts right-aligned with a
// decimal comma, no file saved and no program started.
TEST_F(ListadoExcelTest, OnScreenTheSheetGoesToTheViewer)
{
    test::ProgramasFalsos falsos;
    ListadoExcel l(QStringLiteral("ListadoDescuentoSegmentos"));
    escribeListadoPequeño(l);
    QString titulo;
    QByteArray texto;
    l.muestraEnPantalla([&](const QString &t, const QByteArray &b) {
        titulo = t;
        texto = b;
    });
    const auto r = l.guardaYAbre();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(titulo, QStringLiteral("ListadoDescuentoSegmentos"));
    EXPECT_FALSE(QDir(ListadoExcel::carpetaListados()).exists());
    EXPECT_TRUE(falsos.argumentos(QStringLiteral("xdg-open"), 200).isEmpty());
    const QStringList lineas = QString::fromLatin1(texto).split(QStringLiteral("\r\n"));
    const auto linea = [&](const QString &inicio) {
        for (const QString &l : lineas)
            if (l.startsWith(inicio))
                return l;
        return QString();
    };
    // Columns of at least ten characters, one blank between them; a text runs on over the
    // empty cells after it; a rule under each bordered row.
    EXPECT_EQ(linea(QStringLiteral("Tiquet")),
        QStringLiteral("Tiquet     Fecha      Total      Tipo Dto   Total Dto  Info Dto."))
        << texto.toStdString();
    EXPECT_EQ(linea(QStringLiteral("318")),
        QStringLiteral("318        14/03/2026      44,00 20 %             8,80"))
        << texto.toStdString();
    EXPECT_EQ(linea(QStringLiteral("Totales")),
        QStringLiteral("Totales:                   44,30                 12,30"))
        << texto.toStdString();
    EXPECT_EQ(linea(QStringLiteral("LISTADO")), QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO"))
        << texto.toStdString();
    EXPECT_TRUE(lineas.contains(QString(65, u'-'))) << texto.toStdString();
}

} // namespace listado_excel_tests
