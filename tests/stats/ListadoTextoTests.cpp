// The text form of the statistics listings: header, fields, forms, paging and hand-over.
#include "stats/listado/ListadoTexto.h"

#include "platform/core/Importe.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "support/Impresion.h"
#include "support/PuertoCerrado.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <utility>

namespace listado_texto_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::stats;
using kuz::test::sp;
using kuz::test::operator""_b;

const QString kTitulo = QStringLiteral("LISTADO DE DESCUENTOS");
const QByteArray kRegla70(70, char(0xC4));
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

SeleccionEstadistica seleccion(const QString &destino)
{
    SeleccionEstadistica s;
    s.destino = DestinoListado::deTexto(destino);
    s.dptoIni = QStringLiteral("1");
    s.dptoFin = QStringLiteral("3");
    s.fechaIni = QDate(2026, 3, 1);
    s.fechaFin = QDate(2026, 3, 31);
    return s;
}

QList<QByteArray> lineas(const QByteArray &bytes)
{
    QList<QByteArray> l = bytes.split('\n');
    EXPECT_TRUE(l.last().isEmpty()) << "the last line has no CR LF";
    l.removeLast();
    for (QByteArray &x : l) {
        EXPECT_TRUE(x.endsWith('\r'));
        x.chop(1);
    }
    return l;
}

const QByteArray kEncabezados = sp(5) + "Tiquet      Fecha";

// The temporary folder of print files, a folder of the test's own while it lives.
class TemporalPropio
{
public:
    TemporalPropio()
        : m_antes(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~TemporalPropio() { qputenv("TMPDIR", m_antes); }
    // The print files left in it.
    QStringList ficheros() const
    {
        QStringList l;
        for (const QString &n : QDir(m_dir.path()).entryList({ "KUZ*.tmp" }, QDir::Files))
            l << QDir(m_dir.path()).filePath(n);
        return l;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_antes;
};

// Listings printed on the spool printer "Listados", or refused by a closed port ("Apagada").
class ListadoTextoSalida : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + carpeta.filePath("l") },
                { QStringLiteral("Apagada"),
                    QStringLiteral("tcp://127.0.0.1:%1").arg(apagada.puerto()) } });
        Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override { platform::RawPrinter::shared().configure({}); }

    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.filePath("l")); }

    QTemporaryDir carpeta;
    test::PuertoCerrado apagada;
};

// The header of an unpaged listing on a printer: the ESTADISTICA and title lines centred with
// the odd blank on the left, the selection lines, headings and a rule of byte 0xC4.
TEST(ListadoTextoCabecera, UnpagedHeaderOnAPrinter)
{
    prueba::ContextoGrabado ctx(seleccion(QStringLiteral("Listados;LPT1")));
    ListadoTexto &t = ctx.texto(kTitulo, false);
    t.columnas(kEncabezados, 5, 70);
    t.cabecera();
    const QList<QByteArray> l = lineas(t.bytes());
    const QList<QByteArray> esperadas = {
        "",
        sp(80),
        sp(35) + "ESTADISTICA" + sp(34),
        sp(30) + "LISTADO DE DESCUENTOS" + sp(29),
        "",
        ListadoTexto::fit(QStringLiteral("Dpto  Del: 1 al: 3"), QStringLiteral("C"), 80),
        sp(22) + "Fecha Del: 01/03/2026 al: 31/03/2026" + sp(22),
        "",
        kEncabezados,
        sp(5) + kRegla70,
    };
    EXPECT_EQ(l, esperadas);
    EXPECT_EQ(l[5], sp(31) + "Dpto  Del: 1 al: 3" + sp(31));
    EXPECT_EQ(t.contador(), 9);
}

// A listing without a department or a period selection drops the lines that do not apply;
// the boxes are printed as they stand and a picker without a date prints nothing.
TEST(ListadoTextoCabecera, LinesOfAbsentSelectionsAreDropped)
{
    struct Caso
    {
        const char *nombre;
        bool dptos;
        bool periodo;
        QList<QByteArray> centro; // the lines between the title and the headings
        const char *lineaDptos = nullptr; // a listing's own department or date line
        const char *lineaFechas = nullptr;
    };
    SeleccionEstadistica s = seleccion(QStringLiteral("<< Por Pantalla >>"));
    s.dptoIni = QStringLiteral(" 7");
    s.fechaFin.reset();
    const QByteArray dptos
        = ListadoTexto::fit(QStringLiteral("Dpto  Del:  7 al: 3"), QStringLiteral("C"), 80);
    const QByteArray fechas
        = ListadoTexto::fit(QStringLiteral("Fecha Del: 01/03/2026 al: "), QStringLiteral("C"), 80);
    const Caso casos[] = {
        { "both", true, true, { "", dptos, fechas, "" } },
        { "no departments", false, true, { "", fechas, "" } },
        { "no period", true, false, { "", dptos, "" } },
        { "neither", false, false, {} },
        { "own department line", true, true,
            { "",
                ListadoTexto::fit(
                    QStringLiteral("Desde Horas: 9:00 a: 15"), QStringLiteral("C"), 80),
                fechas, "" },
            "Desde Horas: 9:00 a: 15" },
        { "own date line", true, true,
            { "", dptos,
                ListadoTexto::fit(QStringLiteral("Día: 01/03/2026"), QStringLiteral("C"), 80), "" },
            nullptr, "Día: 01/03/2026" },
        { "own line left out", false, true, { "", fechas, "" }, "Desde Horas: 9" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::ContextoGrabado ctx(s);
        ListadoTexto &t = ctx.texto(kTitulo, false);
        t.columnas(kEncabezados, 3, 10);
        if (!c.dptos)
            t.sinDepartamentos();
        if (!c.periodo)
            t.sinPeriodo();
        if (c.lineaDptos)
            t.lineaDptos(QString::fromUtf8(c.lineaDptos));
        if (c.lineaFechas)
            t.lineaFechas(QString::fromUtf8(c.lineaFechas));
        t.cabecera();
        QList<QByteArray> l = lineas(t.bytes());
        ASSERT_EQ(l.size(), 6 + c.centro.size());
        EXPECT_EQ(l.mid(4, c.centro.size()), c.centro);
        EXPECT_EQ(l.at(l.size() - 2), kEncabezados);
        EXPECT_EQ(l.last(), sp(3) + QByteArray(10, '-'));
        EXPECT_EQ(dptos, sp(31) + "Dpto  Del:  7 al: 3" + sp(30));
    }
}

TEST(ListadoTextoFormas, FieldsAreTrimmedCutOrPadded)
{
    struct Caso
    {
        const char *valor;
        const char *alineacion;
        int ancho;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "318", "I", 11, "318" + sp(8) }, { "44,00", "D", 11, sp(6) + "44,00" },
        { "abc", "C", 8, sp(3) + "abc" + sp(2) }, { "abcd", "C", 8, sp(2) + "abcd" + sp(2) },
        { "Descuento 13", "I", 11, "Descuento 1" }, // 12 characters cut, never wrapped
        { "1234567890123", "D", 11, "12345678901" }, // cut whatever the alignment
        { "  318  ", "D", 5, sp(2) + "318" }, { "", "D", 4, sp(4) },
        { "Pág.", "I", 5, "P\xe1g. "_b }, // CP1252: one byte a column
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(
            ListadoTexto::fit(QString::fromUtf8(c.valor), QLatin1String(c.alineacion), c.ancho),
            c.esperado);
    }
}

TEST(ListadoTextoFormas, NumberDateAndPercentageForms)
{
    using platform::Importe;
    const Importe decimo = *Importe::fromText(QStringLiteral("0.10"));
    const Importe veinte = *Importe::fromText(QStringLiteral("0.20"));
    struct Caso
    {
        QString obtenido;
        const char *esperado;
    };
    const Caso casos[] = {
        { ListadoTexto::importe(decimo + veinte), "0,30" },
        { ListadoTexto::importe(*Importe::fromText(QStringLiteral("2.345"))), "2,35" },
        { ListadoTexto::importe(*Importe::fromText(QStringLiteral("-2.345"))), "-2,35" },
        { ListadoTexto::importe(*Importe::fromText(QStringLiteral("1234.5"))), "1234,50" },
        { ListadoTexto::importe(Importe()), "0,00" },
        { ListadoTexto::importe(2.675), "2,68" },
        { ListadoTexto::importe(-0.005), "-0,01" },
        { ListadoTexto::cuenta(1234567), "1.234.567" },
        { ListadoTexto::cuenta(7), "7" },
        { ListadoTexto::cuenta(0), "0" },
        { ListadoTexto::cuenta(-999), "-999" },
        { ListadoTexto::cuenta(-1234567), "-1.234.567" },
        { ListadoTexto::fecha(QDate(2026, 3, 4)), "04/03/2026" },
        { ListadoTexto::fecha(QDate(2028, 2, 29)), "29/02/2028" },
        { ListadoTexto::fecha(QDate(2026, 12, 31)), "31/12/2026" },
        { ListadoTexto::fecha(QDate(999, 1, 9)), "09/01/0999" },
        { ListadoTexto::fecha(QDate()), "" },
        { ListadoTexto::porcentaje(20), "20 %" },
        { ListadoTexto::porcentaje(12.5), "12,5 %" },
        { ListadoTexto::porcentaje(0), "0 %" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtenido, QString::fromUtf8(c.esperado));
}

// A detail line of fields, each followed by a blank after the margin.
TEST(ListadoTextoFormas, ALineOfFields)
{
    const auto L = [](const char *v) { return ListadoTexto::fit(QString::fromLatin1(v), "I", 11); };
    const auto R = [](const char *v) { return ListadoTexto::fit(QString::fromLatin1(v), "D", 11); };
    EXPECT_EQ(ListadoTexto::fila(
                  5, { L("318"), L("14/03/2026"), R("44,00"), R("20 %"), sp(18), L("8,80") }),
        sp(5) + "318" + sp(8) + " " + "14/03/2026" + sp(1) + " " + sp(6) + "44,00" + " " + sp(7)
            + "20 %" + " " + sp(18) + " " + "8,80" + sp(7) + " ");
    EXPECT_EQ(ListadoTexto::fila(3, {}), sp(3));
}

// A field appended in place is the fitted field and its blank, whatever it is cut or filled to.
TEST(ListadoTextoFormas, AFieldAppendedInPlaceIsTheFittedField)
{
    struct Caso
    {
        const char *valor;
        char alineacion;
        int ancho;
    };
    const Caso casos[] = { { "318", 'D', 6 }, { "318", 'I', 6 }, { "318", 'C', 6 },
        { "  Caña  ", 'D', 8 }, { "Paella valenciana para dos", 'D', 20 }, { "", 'D', 5 },
        { "12345678", 'D', 8 }, { "abc", 'D', 0 }, { "\xf0\x9f\x8d\xba x", 'I', 4 },
        { "\xf0\x9f\x8d\xba x", 'D', 8 }, { "\xf0\x9f\x8d\xba x", 'C', 9 } };
    for (const Caso &c : casos) {
        const QString v = QString::fromUtf8(c.valor);
        QByteArray linea("ab");
        ListadoTexto::anadeCampo(linea, v, c.alineacion, c.ancho);
        EXPECT_EQ(linea,
            "ab" + ListadoTexto::fit(v, QString(QLatin1Char(c.alineacion)), c.ancho) + " ")
            << c.valor << " " << c.alineacion << c.ancho;
    }
}

// An amount laid into the line is the field of its text, whatever it is cut or filled to.
TEST(ListadoTextoFormas, AnAmountLaidInPlaceIsTheFieldOfItsText)
{
    using platform::Importe;
    const auto imp
        = [](const char *t) { return Importe::fromText(QString::fromLatin1(t)).value(); };
    const struct
    {
        Importe valor;
        char alineacion;
        int ancho;
    } casos[] = { { imp("0.10") + imp("0.20"), 'D', 8 }, { imp("-0.05"), 'D', 8 },
        { imp("-0.004"), 'D', 6 }, { imp("1234567.895"), 'D', 8 }, { imp("12.5"), 'C', 9 },
        { imp("12.5"), 'I', 7 }, { Importe(), 'D', 0 } };
    for (const auto &c : casos) {
        QByteArray linea("ab"), campo("ab");
        ListadoTexto::anadeImporte(linea, c.valor, c.alineacion, c.ancho);
        ListadoTexto::anadeCampo(campo, ListadoTexto::importe(c.valor), c.alineacion, c.ancho);
        EXPECT_EQ(linea, campo) << c.valor.toSqlText().toStdString() << c.alineacion << c.ancho;
    }
}

// A whole number, a count and a date laid into the line are the fields of their texts.
TEST(ListadoTextoFormas, ANumberACountAndADateLaidInPlaceAreTheFieldsOfTheirTexts)
{
    const qint64 enteros[] = { 0, 7, -7, 318, 1234567, -1234567, 123456789012,
        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() };
    const QDate fechas[]
        = { QDate(2026, 2, 10), QDate(2028, 2, 29), QDate(999, 1, 9), QDate(10000, 1, 1), QDate() };
    for (char alineacion : { 'D', 'I', 'C' })
        for (int ancho : { 0, 3, 8, 12, 25 }) {
            SCOPED_TRACE(std::string(1, alineacion) + std::to_string(ancho));
            for (qint64 n : enteros) {
                QByteArray linea("ab"), campo("ab");
                ListadoTexto::anadeEntero(linea, n, alineacion, ancho);
                ListadoTexto::anadeCampo(campo, QString::number(n), alineacion, ancho);
                EXPECT_EQ(linea, campo) << n;
                linea = campo = "ab";
                ListadoTexto::anadeCuenta(linea, n, alineacion, ancho);
                ListadoTexto::anadeCampo(campo, ListadoTexto::cuenta(n), alineacion, ancho);
                EXPECT_EQ(linea, campo) << n;
            }
            for (const QDate &d : fechas) {
                QByteArray linea("ab"), campo("ab");
                ListadoTexto::anadeFecha(linea, d, alineacion, ancho);
                ListadoTexto::anadeCampo(campo, ListadoTexto::fecha(d), alineacion, ancho);
                EXPECT_EQ(linea, campo) << d.toString(Qt::ISODate).toStdString();
            }
        }
}

// 120 detail lines of a paged listing: 50 a page, each page after the first behind a line of
// only a form feed and then "Pág. N" right-aligned in 80 ("á" byte 0xE1).
TEST(ListadoTextoPaginas, PagedListingBreaksEveryFiftyLines)
{
    prueba::ContextoGrabado ctx(seleccion(QStringLiteral("Listados")));
    ListadoTexto &t = ctx.texto(kTitulo, true);
    t.columnas(kEncabezados, 5, 70);
    t.cabecera();
    for (int i = 1; i <= 120; ++i)
        t.detalle(QByteArray::number(i));
    const QList<QByteArray> l = lineas(t.bytes());

    EXPECT_EQ(l.first(), sp(74) + "P\xe1g. 1"_b);
    QList<int> saltos;
    for (int i = 0; i < l.size(); ++i)
        if (l[i].contains('\x0C')) {
            EXPECT_EQ(l[i], "\x0C"_b);
            saltos << i;
        }
    ASSERT_EQ(saltos.size(), 2);
    EXPECT_EQ(l[saltos[0] + 1], sp(74) + "P\xe1g. 2"_b);
    EXPECT_EQ(l[saltos[1] + 1], sp(74) + "P\xe1g. 3"_b);
    // Each page: the header's ten lines, then its detail lines.
    EXPECT_EQ(l[10], "1");
    EXPECT_EQ(l[saltos[0] - 1], "50");
    EXPECT_EQ(l[saltos[0] + 11], "51");
    EXPECT_EQ(l[saltos[1] - 1], "100");
    EXPECT_EQ(l.last(), "120");
    EXPECT_EQ(t.pagina(), 3);
    EXPECT_EQ(t.contador(), 29);
}

// A listing's own header and detail limit: its lines after the form feed, its page number,
// a continuation line of its own from the second page on and the count it starts from.
TEST(ListadoTextoPaginas, AnOwnHeaderAndDetailLimit)
{
    prueba::ContextoGrabado ctx(seleccion(QStringLiteral("Listados")));
    ListadoTexto &t = ctx.texto(kTitulo, true);
    t.limiteDetalle(60);
    t.cabeceraPropia([](ListadoTexto &l) {
        l.regla(3, 75);
        l.linea(ListadoTexto::fit(
            QStringLiteral("Pág. ") + ListadoTexto::cuenta(l.pagina()), QStringLiteral("D"), 75));
        l.linea(ListadoTexto::fit(QStringLiteral("LISTADO DE FACTURAS"), QStringLiteral("C"), 75));
        if (l.pagina() == 1)
            return 10;
        l.linea("Bar (sigue...)");
        return 13;
    });
    t.cabecera();
    for (int i = 1; i <= 100; ++i)
        t.detalle(QByteArray::number(i));
    t.nota(QStringLiteral("Importes con I.V.A. incluído"), 0);
    const QList<QByteArray> l = lineas(t.bytes());
    const QByteArray regla = sp(3) + QByteArray(75, char(0xC4));
    const QByteArray titulo = sp(28) + "LISTADO DE FACTURAS" + sp(28);
    // Page 1: counted 10 to 60, 51 lines; page 2: 13 to 60, 48 lines; page 3 the last one.
    const QList<QByteArray> esperadas = { regla, sp(69) + "P\xe1g. 1"_b, titulo };
    EXPECT_EQ(l.mid(0, 3), esperadas);
    EXPECT_EQ(l[3], "1");
    EXPECT_EQ(l[53], "51");
    EXPECT_EQ(l.mid(54, 6),
        (QList<QByteArray> {
            "\x0C"_b, regla, sp(69) + "P\xe1g. 2"_b, titulo, "Bar (sigue...)", "52" }));
    EXPECT_EQ(l[59 + 47], "99");
    EXPECT_EQ(l[59 + 48], "\x0C"_b);
    EXPECT_EQ(l.mid(59 + 53),
        (QList<QByteArray> { "100",
            "Nota: Importes con I.V.A. inclu\xed"
            "do"_b }));
    EXPECT_EQ(t.pagina(), 3);
    EXPECT_EQ(t.contador(), 15);
}

// A block asks for a new page below its own limit; an unpaged listing never breaks.
TEST(ListadoTextoPaginas, BlocksKeepTogetherAndUnpagedNeverBreaks)
{
    for (const bool paginado : { true, false }) {
        SCOPED_TRACE(paginado);
        prueba::ContextoGrabado ctx(seleccion(QStringLiteral("Listados")));
        ListadoTexto &t = ctx.texto(kTitulo, paginado);
        t.cabecera();
        for (int i = 0; i < 42; ++i) // counter 51
            t.detalle("x");
        t.bloque(ListadoTexto::kLimiteGrupo);
        EXPECT_EQ(t.pagina(), 1);
        t.bloque(ListadoTexto::kLimiteTotales);
        EXPECT_EQ(t.pagina(), paginado ? 2 : 1);
        for (int i = 0; i < 100; ++i)
            t.detalle("y");
        EXPECT_EQ(t.bytes().count('\x0C'), paginado ? 2 : 0);
    }
}

// The totals block of the discount listings, on a printer and on screen: the same lines, the
// rule character by the destination.
TEST_F(ListadoTextoSalida, TotalsAndNoteWithTheRuleOfTheDestination)
{
    struct Caso
    {
        const char *destino;
        char regla;
    };
    for (const Caso c : { Caso { "Listados", char(0xC4) }, Caso { "<< Por Pantalla >>", '-' } }) {
        SCOPED_TRACE(c.destino);
        prueba::ContextoGrabado ctx(seleccion(QString::fromLatin1(c.destino)));
        ListadoTexto &t = ctx.texto(kTitulo, false);
        t.regla(5, 73);
        t.totales({ ListadoTexto::fit(QStringLiteral("44,00"), QStringLiteral("D"), 28),
            ListadoTexto::fit(QStringLiteral("8,80"), QStringLiteral("D"), 35) });
        t.regla(5, 70);
        t.nota();
        t.nota(QStringLiteral("Importes con I.V.A."));
        EXPECT_EQ(lineas(t.bytes()),
            (QList<QByteArray> { sp(5) + QByteArray(73, c.regla),
                sp(5) + "Totales:" + sp(23) + "44,00 " + sp(31) + "8,80 ",
                sp(5) + QByteArray(70, c.regla), sp(5) + "Nota: Importes sin I.V.A.",
                sp(5) + "Nota: Importes con I.V.A." }));
        EXPECT_EQ(t.contador(), 3); // the rules are not counted, the notes are
    }
}

// A printer gets the job as one raw job, and its file goes; the screen gets the same text in
// the viewer, with nothing printed and no file made.
TEST_F(ListadoTextoSalida, HandOverToThePrinterOrTheViewer)
{
    {
        TemporalPropio temporal;
        prueba::ContextoGrabado ctx(seleccion(QStringLiteral("Listados;LPT1:")));
        ListadoTexto &t = ctx.texto(kTitulo, false);
        t.cabecera();
        t.detalle(sp(5) + "318");
        ASSERT_TRUE(t.entrega().ok());
        EXPECT_EQ(impresos(), QList<QByteArray> { t.bytes() });
        EXPECT_TRUE(ctx.pantallas.isEmpty());
        EXPECT_TRUE(ctx.dialogos.isEmpty());
        EXPECT_TRUE(temporal.ficheros().isEmpty());
    }
    {
        TemporalPropio temporal;
        prueba::ContextoGrabado ctx(seleccion(QStringLiteral("<< Por Pantalla >>")));
        ListadoTexto &t = ctx.texto(kTitulo, false);
        t.cabecera();
        t.detalle(sp(5) + "318");
        ASSERT_TRUE(t.entrega().ok());
        ASSERT_EQ(ctx.pantallas.size(), 1);
        EXPECT_EQ(ctx.pantallas[0].first, kTitulo);
        EXPECT_EQ(ctx.pantallas[0].second, t.bytes());
        EXPECT_FALSE(t.bytes().contains(char(0xC4)));
        EXPECT_EQ(impresos().size(), 1); // only the printer's job above
        EXPECT_TRUE(temporal.ficheros().isEmpty());
    }
}

// A printer that does not take the job: "Impresora no disponible..." and the retry question,
// asked again after Aceptar and left after Cancelar; nothing is printed and the refused job's
// file stays in the temporary folder. "<< Excel >>" for a listing without a workbook form,
// which no printer route takes, is refused by its name with no question, and no file is written.
TEST_F(ListadoTextoSalida, ARefusedPrinterIsAskedAgainUntilCancelled)
{
    const std::pair<const char *, QStringList> casos[] = {
        { "Apagada;COM1",
            { test::kNoDisponible, test::kReintentar, test::kNoDisponible, test::kReintentar } },
        { "<< Excel >>", { test::kNoEsImpresoraExcel } },
    };
    for (const auto &[destino, dialogos] : casos) {
        SCOPED_TRACE(destino);
        TemporalPropio temporal;
        prueba::ContextoGrabado ctx(seleccion(QString::fromLatin1(destino)));
        ctx.respuestas = { true, false };
        ListadoTexto &t = ctx.texto(kTitulo, false);
        t.cabecera();
        t.detalle(sp(5) + "318");
        EXPECT_TRUE(t.entrega().ok());
        EXPECT_EQ(ctx.dialogos, dialogos);
        const QStringList quedan = temporal.ficheros();
        EXPECT_TRUE(impresos().isEmpty());
        if (qstrcmp(destino, "<< Excel >>") == 0) {
            EXPECT_TRUE(quedan.isEmpty());
            continue;
        }
        ASSERT_EQ(quedan.size(), 1);
        QFile f(quedan[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), t.bytes());
    }
}

} // namespace listado_texto_tests
