// The waiter listings: sales, cancellations and zero tickets per waiter. What a line shows net
// of VAT, the waiter blocks (the rows without waiter first, labels, sums), the cancellations'
// ticket and payment columns, the zero tickets grouped by name, pages against golden files,
// the sales workbook, the invitation question and the refusals.
#include "ContextoGrabado.h"
#include "CorridaLibro.h"
#include "Golden.h"
#include "LineasListado.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListaAnulacionesCamarero.h"
#include "stats/listados/VentasxCamarero.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace listados_camarero_tests {

using prueba::volcado;
using test::sp;
const auto d = &prueba::derecha;

QByteArray izq(const QString &v, int ancho)
{
    return ListadoTexto::fit(v, QStringLiteral("I"), ancho);
}

QByteArray regla(int largo = 70)
{
    return sp(5) + QByteArray(largo, '-');
}

// A sales detail line: description, units, amount, table, time, date.
QByteArray venta(const char *desc, const char *u, const char *euros, const char *mesa = "1",
    const char *hora = "12:00", const char *fecha = "02/03/2026")
{
    return sp(5) + izq(QString::fromUtf8(desc), 24) + ' ' + d(u, 11) + d(euros, 11) + d(mesa, 4)
        + izq(QString::fromLatin1(hora), 5) + ' ' + izq(QString::fromLatin1(fecha), 10);
}

// A cancellation's detail line: as a sale's with 15 for the description, then the ticket and
// the payment method.
QByteArray anulada(
    const char *desc, const char *u, const char *euros, const char *tiquet, const char *pago)
{
    return sp(5) + izq(QString::fromUtf8(desc), 15) + ' ' + d(u, 11) + d(euros, 11) + d("1", 4)
        + izq(QStringLiteral("12:00"), 5) + ' ' + izq(QStringLiteral("02/03/2026"), 10)
        + ListadoTexto::fit(QString::fromLatin1(tiquet), QStringLiteral("D"), 8)
        + ListadoTexto::fit(QString::fromUtf8(pago), QStringLiteral("C"), 12);
}

QByteArray subtotal(const char *etiqueta, int ancho, const char *u, const char *euros)
{
    return sp(5) + izq(QString::fromUtf8(etiqueta), ancho) + ' ' + d(u, 11) + d(euros, 11);
}

class ListadosCamareroTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("0.10"))
            .departamento(3, QStringLiteral("Bar"), QStringLiteral("0"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Tarjeta de crédito"));
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, 'Ana'), "
                           "(2, 'Luis'), (3, 'Ana'), (4, 'Bernardo Fernández de la Vega');"));
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        platform::Clock::set(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        registraListados();
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        platform::Clock::reset();
        DbTest::TearDown();
    }

public:
    static LineaVenta linea(
        const char *desc, QVariant unidades, const char *importe, int camarero = 1, int dpto = 1)
    {
        LineaVenta l;
        l.descripcion = QString::fromUtf8(desc);
        l.unidades = unidades;
        l.importe = QString::fromLatin1(importe);
        l.camarero = camarero;
        l.departamento = dpto;
        l.pagos = { { 1, QStringLiteral("5.00") } };
        return l;
    }
    static SeleccionEstadistica seleccion(const char *destino = "<< Por Pantalla >>")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("4");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    // The listing's screen lines; the invitation question is answered no.
    QList<QByteArray> pantalla(
        const char *item, const SeleccionEstadistica &sel, QStringList *dialogos = nullptr)
    {
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
        if (dialogos)
            *dialogos = c.dialogos;
        return c.lineasPantalla();
    }
    void sinCamarero(const char *desc)
    {
        const auto r = db().exec(QStringLiteral("UPDATE TiraZ SET Camarero = NULL WHERE "
                                                "Descripcion = ?"),
            { QString::fromUtf8(desc) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.path()); }

    QTemporaryDir carpeta;
};

const QString kPregunta
    = QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de invitación?");

// 2 units at 5.50: net of VAT only where the department's prices include it (1.10 → 10.00);
// a figure of 0 or 0.10, or no department row, leaves 11.00. Cancelled, the same below zero.
TEST_P(ListadosCamareroTest, TheLineAmountIsNetOfVatWhereThePricesIncludeIt)
{
    const struct
    {
        int dpto;
        const char *euros;
    } casos[] = { { 1, "10,00" }, { 2, "11,00" }, { 3, "11,00" }, { 4, "11,00" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dpto);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        HistoriaVentas(db())
            .cerrada(linea("Chuletón", 2, "5.50", 1, c.dpto))
            .cerrada(linea("Chuletón", -2, "5.50", 1, c.dpto));
        const QList<QByteArray> v = pantalla("VentasxCamarero", seleccion());
        EXPECT_TRUE(v.contains(venta("Chuletón", "2", c.euros))) << volcado(v).toStdString();
        const QList<QByteArray> a = pantalla("ListaAnulacionesCamarero", seleccion());
        const QByteArray menos = QByteArray("-") + c.euros;
        const char *pago = c.dpto == 1 ? "Efectivo" : ""; // the others have no methods
        EXPECT_TRUE(a.contains(anulada("Chuletón", "-2", menos.constData(), "1", pago)))
            << volcado(a).toStdString();
        // Sales list every line, the cancellations only those below zero.
        EXPECT_TRUE(v.contains(venta("Chuletón", "-2", menos.constData())));
        EXPECT_FALSE(a.contains(anulada("Chuletón", "2", c.euros, "1", pago)));
    }
}

// The rows without waiter first (their time is the latest), as the group of code 0; inner
// blocks "Camarero:" with whole units, the last "Camarero: " with two decimals; units whole at
// every addition (0.5 + 0.5 is 0); the amounts rounded once over the lines (0.105 twice is
// 0.21, the rows 0.11 and 0.10 adding up to it).
TEST_P(ListadosCamareroTest, WaiterBlocksLabelsAndSums)
{
    LineaVenta agua = linea("Agua", 1, "1.10", 1);
    agua.hora = QTime(23, 0);
    HistoriaVentas(db())
        .cerrada(linea("Café", "0.5", "2.20", 1))
        .cerrada(linea("Café", "0.5", "2.20", 1))
        .cerrada(linea("Chicle", 1, "0.105", 2, 3))
        .cerrada(linea("Chicle", 1, "0.105", 2, 3))
        .cerrada(agua);
    sinCamarero("Agua");
    QStringList dialogos;
    const QList<QByteArray> l = pantalla("VentasxCamarero", seleccion(), &dialogos);
    EXPECT_EQ(dialogos, QStringList { kPregunta });
    const QList<QByteArray> esperadas = { venta("Agua", "1", "1,00", "1", "23:00"), regla(),
        subtotal("Camarero:0", 24, "1", "1,00"), regla(), "", venta("Café", "1", "1,00"),
        venta("Café", "1", "1,00"), regla(), subtotal("Camarero:1 Ana", 24, "0", "2,00"), regla(),
        "", venta("Chicle", "1", "0,11"), venta("Chicle", "1", "0,10"), regla(),
        subtotal("Camarero: 2 Luis", 24, "2,00", "0,21"), regla(), "", regla(),
        subtotal("Totales:", 24, "3,00", "3,21"), regla(), "     Nota: Importes sin I.V.A.", "" };
    ASSERT_GT(l.size(), 10);
    EXPECT_EQ(l.mid(10), esperadas) << volcado(l).toStdString();
    EXPECT_EQ(l.value(3),
        ListadoTexto::fit(QStringLiteral("VENTAS POR CAMARERO"), QStringLiteral("C"), 80));
    EXPECT_EQ(l.value(5),
        ListadoTexto::fit(QStringLiteral("Dpto  Del: 1 al: 4"), QStringLiteral("C"), 80));
    EXPECT_EQ(l.value(8),
        sp(5) + izq(QStringLiteral("Plato"), 24) + ' ' + d("Unidades", 11) + d("Euros.", 11)
            + d("Mesa", 4) + " Hora Fecha ");

    // The cancellations: the code alone in 15, the totals' label in 18.
    sql(QStringLiteral("UPDATE TiraZ SET Unidades = -Unidades;"));
    const QList<QByteArray> a = pantalla("ListaAnulacionesCamarero", seleccion());
    const QList<QByteArray> bloques = { subtotal("Camarero:0", 15, "-1", "-1,00"),
        subtotal("Camarero:1", 15, "0", "-2,00"), subtotal("Camarero: 2", 15, "-2,00", "-0,21"),
        subtotal("Totales:", 18, "-3,00", "-3,21") };
    for (const QByteArray &b : bloques)
        EXPECT_TRUE(a.contains(b)) << b.toStdString() << "\n" << volcado(a).toStdString();
    EXPECT_TRUE(a.contains(regla(80)));
}

// The cancellations' ticket column: a delivery note's number where the ticket's is 0; the
// first payment method's description cut to 12; nothing cancelled is one page that says so.
TEST_P(ListadosCamareroTest, CancellationsShowTicketOrDeliveryNoteAndPayment)
{
    LineaVenta nota = linea("Vino", -1, "3.30");
    nota.nTiquet = 0;
    nota.albaran = 77;
    nota.pagos = { { 2, QStringLiteral("-3.00") } };
    LineaVenta tiquet = linea("Pan", -1, "1.10");
    tiquet.nTiquet = 15;
    HistoriaVentas(db()).cerrada(nota).cerrada(tiquet);
    const QList<QByteArray> a = pantalla("ListaAnulacionesCamarero", seleccion());
    EXPECT_TRUE(a.contains(anulada("Pan", "-1", "-1,00", "15", "Efectivo")))
        << volcado(a).toStdString();
    EXPECT_TRUE(a.contains(anulada("Vino", "-1", "-3,00", "77", "Tarjeta de c")))
        << volcado(a).toStdString();
    EXPECT_EQ(anulada("Vino", "-1", "-3,00", "77", "Tarjeta de c").size(), 86);

    sql(QStringLiteral("DELETE FROM TiraZ;"));
    const QList<QByteArray> vacio = pantalla("ListaAnulacionesCamarero", seleccion());
    const QList<QByteArray> esperadas = { "     No hay anulaciones en el día.", regla(),
        "     Totales:              0           0", regla(), "     Nota: Importes sin I.V.A.", "" };
    ASSERT_GT(vacio.size(), 10);
    EXPECT_EQ(vacio.mid(10), esperadas) << volcado(vacio).toStdString();
}

// The zero tickets: one line per ticket and waiter, grouped by name (two codes of one name
// that follow each other are one group), the rows without waiter first under the empty name;
// only the first slot's 0 counts. The header names the first department.
TEST_P(ListadosCamareroTest, ZeroTicketsGroupByName)
{
    const auto cero = [](int tiquet, QVariant camarero, const char *imp0 = "0") {
        LineaVenta l = linea("Caña", 1, "0", camarero.toInt());
        l.nTiquet = tiquet;
        l.pagos = { { 3, QString::fromLatin1(imp0) }, { 1, QStringLiteral("0.00") } };
        return l;
    };
    HistoriaVentas(db())
        .cerrada(cero(10, 1))
        .cerrada(cero(10, 1)) // a second line of the same ticket
        .cerrada(cero(11, 3)) // the other Ana
        .cerrada(cero(12, 4))
        .cerrada(cero(13, 4, "2.50"))
        .cerrada(cero(14, 9)); // no one has code 9
    LineaVenta nadie = cero(9, 1);
    nadie.descripcion = QStringLiteral("Nadie");
    HistoriaVentas(db()).cerrada(nadie);
    sinCamarero("Nadie");
    const QList<QByteArray> l = pantalla("ListadoTicketsaCero", seleccion());
    const auto detalle = [](const char *nombre, const char *tiquet) {
        return sp(5) + izq(QString::fromUtf8(nombre), 24) + ' ' + d("02/03/2026", 15)
            + d(tiquet, 11) + d("3", 8) + d("0,00", 8);
    };
    const auto cierre = [](const char *nombre) {
        return QList<QByteArray> { regla(),
            sp(5) + izq(QStringLiteral("Total Personal: ") + QString::fromUtf8(nombre), 41) + ' ',
            regla(), "" };
    };
    QList<QByteArray> esperadas = { detalle("", "9") };
    esperadas << cierre("") << detalle("Ana", "10") << detalle("Ana", "11") << cierre("Ana")
              << detalle("Bernardo Fernández de la Vega", "12")
              << cierre("Bernardo Fernández de la Vega") << detalle("", "14") << cierre("")
              << QByteArray("     Nota: Importes sin I.V.A.") << QByteArray();
    ASSERT_GT(l.size(), 10);
    EXPECT_EQ(l.mid(10), esperadas) << volcado(l).toStdString();
    EXPECT_EQ(l.value(5),
        ListadoTexto::fit(QStringLiteral("Dpto : Restaurante"), QStringLiteral("C"), 80));
    EXPECT_EQ(l.value(8),
        sp(5) + izq(QStringLiteral("Nombre Personal"), 25) + ' ' + d("Fecha", 14) + d("Ticket", 8)
            + d("F.Pago", 8) + d("Total", 8));

    // No department in the first box: the label alone, every department.
    SeleccionEstadistica sel = seleccion();
    sel.dptoIni.clear();
    EXPECT_EQ(pantalla("ListadoTicketsaCero", sel).value(5),
        ListadoTexto::fit(QStringLiteral("Dpto :"), QStringLiteral("C"), 80));
}

// Nothing found: the sales and the zero tickets give the notice and send nothing.
TEST_P(ListadosCamareroTest, NothingFoundIsANotice)
{
    for (const char *item : { "VentasxCamarero", "ListadoTicketsaCero" }) {
        SCOPED_TRACE(item);
        const SeleccionEstadistica sel = seleccion("Listados");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
        EXPECT_TRUE(c.dialogos.contains(
            QStringLiteral("Aviso: No existen datos que cumplan esa condición...")))
            << c.dialogos.join(u'|').toStdString();
        EXPECT_TRUE(impresos().isEmpty());
    }
}

// Three waiters over two pages of each listing, on screen and to a printer.
void historiaDePaginas(HistoriaVentas &h)
{
    static const char *importes[] = { "2.20", "5.50", "0.105", "12.35", "1234.56" };
    for (int i = 0; i < 70; ++i) {
        LineaVenta l
            = ListadosCamareroTest::linea("", i % 9 == 4 ? QVariant(-1) : QVariant(i % 3 + 1),
                importes[i % 5], i < 30 ? 1 : (i < 62 ? 2 : 4), i % 4 == 3 ? 3 : 1);
        l.descripcion = QStringLiteral("Plato %1").arg(i, 2, 10, QLatin1Char('0'));
        l.hora = QTime(12, 0).addSecs(60 * i);
        l.fecha = QDate(2026, 3, 1 + i % 28);
        l.nTiquet = i / 2 + 1;
        l.mesa = QString::number(i % 12 + 1);
        if (i % 6 == 5)
            l.pagos = { { 1, QStringLiteral("0") } };
        h.cerrada(l);
    }
}

TEST_P(ListadosCamareroTest, PagesOnAPrinterAndOnScreenAsTheGoldenFiles)
{
    HistoriaVentas h(db());
    historiaDePaginas(h);
    const QByteArray ventas
        = prueba::comparaPantallaEImpresora(db(), QStringLiteral("VentasxCamarero"), seleccion(),
            seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("ventas_camarero"));
    EXPECT_EQ(ventas.split('\n').count(QByteArray("\x0C\r")), 1);
    sql(QStringLiteral("UPDATE TiraZ SET Unidades = -Unidades WHERE Unidades > 0;"));
    for (const QFileInfo &f : QDir(carpeta.path()).entryInfoList(QDir::Files))
        QFile::remove(f.filePath());
    prueba::comparaPantallaEImpresora(db(), QStringLiteral("ListaAnulacionesCamarero"), seleccion(),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("anulaciones_camarero"));
    for (const QFileInfo &f : QDir(carpeta.path()).entryInfoList(QDir::Files))
        QFile::remove(f.filePath());
    prueba::comparaPantallaEImpresora(db(), QStringLiteral("ListadoTicketsaCero"), seleccion(),
        seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("tickets_cero_camarero"));
}

// Where the pages break: a waiter block begun at line 58 ends on its page and the next line
// opens page 2; the last block and the totals each move to a new page past line 54 (the zero
// tickets' last block past 50).
TEST_P(ListadosCamareroTest, PageBreaksAroundTheWaiterBlocks)
{
    const struct
    {
        const char *item;
        int primero; // lines of waiter 1, then of waiter 2
        int segundo;
        int desplazamiento; // where page 2's first lines show `texto`; -1: one page
        const char *texto;
    } casos[] = {
        { "VentasxCamarero", 49, 1, 0, "Plato 49" },
        { "VentasxCamarero", 42, 0, -1, "" },
        { "VentasxCamarero", 45, 0, 2, "Totales:" },
        { "VentasxCamarero", 46, 0, 1, "Camarero: 1 Ana" },
        { "ListadoTicketsaCero", 41, 0, -1, "" },
        { "ListadoTicketsaCero", 42, 0, 1, "Total Personal: Ana" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.primero));
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        HistoriaVentas h(db());
        for (int i = 0; i < c.primero + c.segundo; ++i) {
            LineaVenta l = linea("", 1, "0", i < c.primero ? 1 : 2);
            l.descripcion = QStringLiteral("Plato %1").arg(i, 2, 10, QLatin1Char('0'));
            l.hora = QTime(12, 0).addSecs(60 * i);
            l.nTiquet = i + 1;
            l.pagos = { { 1, QStringLiteral("0") } };
            h.cerrada(l);
        }
        const QList<QByteArray> l = pantalla(c.item, seleccion());
        const qsizetype salto = l.indexOf("\x0C");
        ASSERT_EQ(salto >= 0, c.desplazamiento >= 0) << volcado(l).toStdString();
        EXPECT_EQ(l.count("\x0C"), c.desplazamiento >= 0 ? 1 : 0);
        if (salto < 0)
            continue;
        // The form feed and the header's ten lines, then the page's own.
        EXPECT_TRUE(l.value(salto + 11 + c.desplazamiento).contains(c.texto))
            << volcado(l).toStdString();
        if (c.segundo > 0) {
            EXPECT_TRUE(l.value(salto - 3).contains("Camarero:1 Ana")) << volcado(l).toStdString();
        }
    }
}

// The workbook: the title and date in A1, headings in row 3, the first line in row 5, a
// waiter's row after his lines with an empty row after it, the last waiter's row, the totals
// two rows on and the note four rows on; figures with a point. Nothing found: the zero rows.
TEST_P(ListadosCamareroTest, TheSalesWorkbook)
{
    HistoriaVentas(db())
        .cerrada(linea("Chuletón", 2, "5.50", 1))
        .cerrada(linea("Café", "0.5", "2.20", 2))
        .cerrada(linea("Caña", 1234, "1.10", 2, 3));
    {
        prueba::CorridaLibro r(QStringLiteral("VentasxCamarero"), seleccion("<< Excel >>"), &db());
        ASSERT_TRUE(r.ejecutado);
        ASSERT_TRUE(r.libro);
        const ListadoExcel &l = *r.libro;
        EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("LISTADO VENTAS x CAMARERO   02/04/2026"));
        EXPECT_TRUE(l.formato(1, 1).centraSeleccion && l.formato(1, 6).centraSeleccion);
        EXPECT_EQ(l.formato(1, 1).puntos, 14);
        QStringList filas;
        for (int f = 3; f <= l.ultimaFila(); ++f) {
            QStringList c;
            for (int col = 1; col <= 6; ++col)
                c << l.textoCelda(f, col);
            filas << c.join(u'|');
        }
        const QStringList esperadas = { "Plato|Unidades|Euros|Mesa|Hora|Fecha", "|||||",
            "Chuletón|2|10.00|1|12:00|02/03/2026", "Camarero:1 Ana|2|10.00|||", "|||||",
            "Café|0.5|1.00|1|12:00|02/03/2026", "Caña|1234|1357.40|1|12:00|02/03/2026",
            "Camarero: 2 Luis|1234|1358.40|||", "|||||", "Totales:|1236|1368.40|||", "|||||",
            "|||||", "|||||", "Nota: Importes sin I.V.A.|||||" };
        EXPECT_EQ(filas, esperadas) << filas.join(u'\n').toStdString();
        EXPECT_TRUE(l.formato(6, 6).bordes);
        EXPECT_EQ(l.formato(6, 1).puntos, 12);
        EXPECT_EQ(l.anchos().at(1), 35);
        r.guardadoIgual();
    }
    sql(QStringLiteral("DELETE FROM TiraZ;"));
    prueba::CorridaLibro r(QStringLiteral("VentasxCamarero"), seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(r.libro);
    EXPECT_EQ(r.libro->textoCelda(5, 1), QStringLiteral("Camarero:  "));
    EXPECT_EQ(r.libro->textoCelda(5, 2), QStringLiteral("0"));
    EXPECT_EQ(r.libro->textoCelda(7, 1), QStringLiteral("Totales:"));
    EXPECT_EQ(r.libro->textoCelda(7, 3), QStringLiteral("0.00"));
    EXPECT_EQ(r.libro->textoCelda(11, 1), QStringLiteral("Nota: Importes sin I.V.A."));
    EXPECT_EQ(r.contexto.dialogos, QStringList { kPregunta });
}

// The answer yes leaves out the tickets paid first with the first department's first
// invitation method: a second or third such method, an invitation in another slot and a
// ticket without slots stay; a department without any leaves out nothing. No department
// typed: the notice, and nothing shown.
TEST_P(ListadosCamareroTest, InvitationsLeftOutOnYes)
{
    const struct
    {
        const char *desc;
        QList<std::pair<int, QString>> pagos;
    } lineas[] = { { "Pan", { { 1, "2.00" } } }, { "Vino", { { 5, "0" } } },
        { "Agua", { { 6, "0" } } }, { "Café", { { 7, "0" } } },
        { "Tarta", { { 1, "1.00" }, { 5, "0" } } }, { "Sopa", {} } };
    HistoriaVentas h(db());
    for (const auto &l : lineas) {
        LineaVenta v = linea(l.desc, 1, "1.10");
        v.pagos = l.pagos;
        h.cerrada(v);
    }
    const auto listadas = [&](const SeleccionEstadistica &sel, QStringList *dialogos) {
        prueba::ContextoGrabado c(sel, &db());
        c.respuestas = { true };
        EXPECT_TRUE(ejecutaListado(QStringLiteral("VentasxCamarero"), sel, c));
        *dialogos = c.dialogos;
        QStringList d;
        for (const auto &l : lineas)
            if (c.lineasPantalla().contains(venta(l.desc, "1", "1,00")))
                d << QString::fromUtf8(l.desc);
        return d;
    };
    const QStringList todas = { "Pan", "Vino", "Agua", "Café", "Tarta", "Sopa" };
    const QStringList sinVino = { "Pan", "Agua", "Café", "Tarta", "Sopa" };
    const struct
    {
        int codigos;
        QStringList esperadas;
    } casos[] = { { 0, todas }, { 1, sinVino }, { 2, sinVino }, { 3, sinVino } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigos);
        sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdCodFormaPago > 4;"));
        for (int i = 0; i < c.codigos; ++i)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo) VALUES (1, %1, 'Invitación %1', 3);")
                    .arg(5 + i));
        QStringList dialogos;
        EXPECT_EQ(listadas(seleccion(), &dialogos), c.esperadas);
        EXPECT_EQ(dialogos, QStringList { kPregunta });
    }
    // The other department's methods do not count.
    sql(QStringLiteral("UPDATE Formas_Pago SET IdDepartamento = 2 WHERE IdCodFormaPago > 4;"));
    QStringList dialogos;
    EXPECT_EQ(listadas(seleccion(), &dialogos), todas);

    SeleccionEstadistica sel = seleccion();
    sel.dptoIni = QStringLiteral("  ");
    EXPECT_EQ(listadas(sel, &dialogos), QStringList());
    EXPECT_EQ(dialogos,
        (QStringList {
            kPregunta, QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") }));
}

// A box that is no number or an end date before the start: refused before any question,
// nothing sent.
TEST_P(ListadosCamareroTest, BadBoxesAreRefused)
{
    HistoriaVentas(db()).cerrada(linea("Pan", -1, "1.10"));
    for (const char *item :
        { "VentasxCamarero", "ListaAnulacionesCamarero", "ListadoTicketsaCero" })
        for (const char *caja : { "dpto", "fecha" }) {
            SCOPED_TRACE(std::string(item) + " " + caja);
            SeleccionEstadistica sel = seleccion("Listados");
            if (QByteArray(caja) == "dpto")
                sel.dptoIni = QStringLiteral("1a");
            else
                sel.fechaFin = QDate(2026, 2, 28);
            prueba::ContextoGrabado c(sel, &db());
            ASSERT_TRUE(ejecutaListado(QString::fromLatin1(item), sel, c));
            ASSERT_EQ(c.dialogos.size(), 1);
            EXPECT_TRUE(c.dialogos.front().startsWith(QStringLiteral("Aviso: ")));
            EXPECT_NE(c.dialogos.front(), QStringLiteral("Aviso: ") + kPregunta);
            EXPECT_TRUE(impresos().isEmpty());
        }
}

KUZ_INSTANTIATE_DB_TEST(ListadosCamareroTest);

} // namespace listados_camarero_tests
