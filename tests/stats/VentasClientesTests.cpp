// "Listado Ventas x Cliente" over closed tickets: which tickets a customer's list takes, the
// amount with VAT of the five slots, the text form across a page against its golden files, the
// workbook read back from the saved .xlsx, and the refused selections.
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/Golden.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListVentasClientes.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Importe;
using kuz::test::LineaVenta;

namespace ventas_clientes_tests {

const QString kItem = QStringLiteral("ListVentasClientes");

// A customer's or the totals' line: the label in 24, the figure right in 11.
QByteArray suma(const QString &etiqueta, const QString &importe)
{
    return QByteArray(5, ' ') + ListadoTexto::fit(etiqueta, QStringLiteral("I"), 24) + ' '
        + ListadoTexto::fit(importe, QStringLiteral("D"), 11) + ' ';
}

class VentasClientesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        historia = std::make_unique<test::HistoriaVentas>(db());
        // 10 % included (1.10), 10 % excluded (0.10); department 3 has no row.
        historia->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("0.10"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Visa"))
            .formaPago(2, 1, QStringLiteral("Contado"))
            .formaPago(3, 1, QStringLiteral("Caja"));
        sql(QStringLiteral("INSERT INTO Clientes (Idcliente, Nombre) VALUES "
                           "(7, 'Eventos del Norte'), (12, 'Ana Torres Vidal'), "
                           "(30, 'Congresos y Convenciones del Cantábrico'), (40, NULL);"));
        ASSERT_TRUE(cola.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + cola.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        registraListados();
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        platform::Clock::set({});
        historia.reset();
        DbTest::TearDown();
    }

public:
    // A closed ticket of `lineas` lines of a customer, its net slots as given.
    void tiquet(int dpto, int numero, QVariant cliente, QList<std::pair<int, QString>> pagos,
        QDate dia = QDate(2026, 3, 14), int lineas = 1, QList<QString> pagosIva = {})
    {
        for (int n = 0; n < lineas; ++n)
            historia->cerrada({ .departamento = dpto,
                .descripcion = QStringLiteral("Menú"),
                .fecha = dia,
                .nTiquet = numero,
                .pagos = pagos,
                .cliente = cliente,
                .pagosIva = pagosIva });
    }

    static SeleccionEstadistica seleccion(const char *destino, const char *dptoFin = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.txtDptoIni = QStringLiteral("Restaurante");
        sel.txtDptoFin = QStringLiteral("Bar");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // The tickets the listing reads: "customer|name|date|amount|method" each.
    QStringList leidos(const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        const auto l = ventas_clientes_interno::lee(sel, c);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        QStringList r;
        if (l.ok())
            for (const auto &t : *l)
                r << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(t.cliente)
                         .arg(t.nombre, t.fecha.toString(Qt::ISODate), t.importe.toString(2),
                             t.pago);
        return r;
    }

    std::unique_ptr<test::HistoriaVentas> historia;
    QTemporaryDir cola;
};

// The five slots as charged, with their VAT as stored; a slot stored without it (an older
// record) net of VAT, times the figure when it is a factor or 1 plus it when a rate, rounded to
// cents half away from zero; a department without a row counts no VAT.
TEST_P(VentasClientesTest, AmountWithVatOfTheFiveSlots)
{
    const QList<std::pair<int, QString>> cinco = { { 1, QStringLiteral("50.00") },
        { 2, QStringLiteral("0.10") }, { 2, QStringLiteral("0.20") }, { 1, QStringLiteral("9.70") },
        { 2, QStringLiteral("40.00") } };
    const struct
    {
        const char *caso;
        int dpto;
        QList<std::pair<int, QString>> pagos;
        const char *importe;
        QList<QString> pagosIva = {};
    } casos[] = {
        { "a factor, 1.10, over all five slots", 1, cinco, "110,00" },
        // Charged 1,26: the stored amount, never its net times the factor (1,27).
        { "the slot as charged, where stored", 1, { { 1, QStringLiteral("1.15") } }, "1,26",
            { QStringLiteral("1.26") } },
        { "a slot stored without its VAT beside one with it", 1,
            { { 1, QStringLiteral("1.15") }, { 2, QStringLiteral("10.00") } }, "12,26",
            { QStringLiteral("1.26") } },
        { "a rate, 0.10", 2, cinco, "110,00" },
        { "no department row", 3, cinco, "100,00" },
        // 1.15 x 1.1 is 1.265 exactly, a hair under it as a double.
        { "a half cent rounds away from zero", 1, { { 1, QStringLiteral("1.15") } }, "1,27" },
        { "a credit note's half cent too", 1, { { 1, QStringLiteral("-1.15") } }, "-1,27" },
        { "an empty slot counts nothing", 1, { { 1, QStringLiteral("10.00") }, { 2, {} } },
            "11,00" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        tiquet(c.dpto, 5, 7, c.pagos, QDate(2026, 3, 14), 1, c.pagosIva);
        const QStringList l = leidos(seleccion("<< Por Pantalla >>", "3"));
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].section(u'|', 3, 3), QString::fromLatin1(c.importe));
    }
    EXPECT_DOUBLE_EQ(ventas_clientes_interno::multiplicador(1.1), 1.1);
    EXPECT_DOUBLE_EQ(ventas_clientes_interno::multiplicador(0.1), 1.1);
    EXPECT_DOUBLE_EQ(ventas_clientes_interno::multiplicador(0), 1);
}

// Only closed tickets of a customer in Clientes whose first slot's method exists in the
// ticket's department, inside the range and the period; a ticket of several lines is one;
// by customer, business date, ticket.
TEST_P(VentasClientesTest, WhichTicketsAndInWhatOrder)
{
    const QList<std::pair<int, QString>> efectivo = { { 1, QStringLiteral("10.00") } };
    tiquet(1, 9, 12, efectivo, QDate(2026, 3, 2), 3);
    tiquet(1, 4, 12, { { 2, QStringLiteral("5.00") }, { 1, QStringLiteral("5.00") } },
        QDate(2026, 3, 2));
    tiquet(1, 3, 12, efectivo, QDate(2026, 3, 20));
    tiquet(2, 8, 7, efectivo, QDate(2026, 3, 31));
    tiquet(1, 10, {}, efectivo); // no customer
    tiquet(1, 11, 99, efectivo); // a customer no longer in Clientes
    tiquet(1, 12, 7, { { 5, QStringLiteral("10.00") } }); // the method is not the department's
    tiquet(2, 13, 7, { { 2, QStringLiteral("10.00") } }); // Visa is the restaurant's only
    tiquet(3, 14, 7, efectivo); // outside the range
    tiquet(1, 15, 7, efectivo, QDate(2026, 4, 1)); // outside the period
    historia->delDia({ .nTiquet = 16, .pagos = efectivo, .cliente = 7 }); // not closed yet
    EXPECT_EQ(leidos(seleccion("<< Por Pantalla >>", "2")),
        QStringList({ "7|Eventos del Norte|2026-03-31|11,00|Contado",
            "12|Ana Torres Vidal|2026-03-02|11,00|Visa",
            "12|Ana Torres Vidal|2026-03-02|11,00|Efectivo",
            "12|Ana Torres Vidal|2026-03-20|11,00|Efectivo" }));
    // Both boxes blank and no dates: every customer's closed ticket.
    SeleccionEstadistica todo = seleccion("<< Por Pantalla >>");
    todo.dptoIni.clear();
    todo.dptoFin = QStringLiteral("  ");
    todo.fechaIni.reset();
    todo.fechaFin.reset();
    EXPECT_EQ(leidos(todo).size(), 6);
}

// The text form on screen and on a spool printer against the golden files: a customer of 60
// tickets, the 51st on page 2 after the form feed, a long name cut in both lines, a customer
// without a name, the totals and the note.
TEST_P(VentasClientesTest, TextAcrossAPageAsTheGoldenFiles)
{
    for (int n = 1; n <= 60; ++n)
        tiquet(1, n, 12, { { 1, QStringLiteral("0.10") }, { 2, QStringLiteral("0.20") } });
    tiquet(1, 61, 30, { { 2, QStringLiteral("123456.78") } }, QDate(2026, 3, 15));
    tiquet(1, 62, 40, { { 1, QStringLiteral("2.00") } }, QDate(2026, 3, 16));
    const QByteArray b
        = prueba::comparaPantallaEImpresora(db(), kItem, seleccion("<< Por Pantalla >>"),
            seleccion("Listados;LPT1"), cola.path(), QStringLiteral("ventas_clientes"));
    QList<QByteArray> l = b.split('\n');
    for (QByteArray &x : l)
        x.chop(x.endsWith('\r') ? 1 : 0);
    const auto izq = [](const char *t, int ancho) {
        return ListadoTexto::fit(QString::fromUtf8(t), QStringLiteral("I"), ancho);
    };
    const auto linea = [&](const char *codigo, const char *nombre, const char *importe,
                           const char *fecha, const char *pago) {
        return QByteArray(5, ' ') + izq(codigo, 4) + ' ' + izq(nombre, 24) + ' ' + izq(importe, 8)
            + ' ' + izq(fecha, 14) + izq(pago, 10);
    };
    const QByteArray primera = linea("12", "Ana Torres Vidal", "0,33", "14/03/2026", "Efectivo");
    EXPECT_EQ(primera.size(), 68);
    EXPECT_EQ(l.count(primera), 60);
    const qsizetype salto = l.indexOf(QByteArray("\x0C"));
    ASSERT_GT(salto, 0);
    EXPECT_EQ(l.mid(0, salto).count(primera), 50);
    EXPECT_EQ(l[salto + 1], ListadoTexto::fit(QStringLiteral("Pág. 2"), QStringLiteral("D"), 80));
    EXPECT_TRUE(
        l.contains(suma(QStringLiteral("Cliente:Ana Torres Vidal"), QStringLiteral("19,80"))))
        << b.toStdString();
    // The amount cut to 8, the name to 24 and to 16 after "Cliente:"; no name gives blanks.
    EXPECT_TRUE(
        l.contains(linea("30", "Congresos y Convenciones", "135802,4", "15/03/2026", "Visa")))
        << b.toStdString();
    EXPECT_TRUE(
        l.contains(suma(QStringLiteral("Cliente:Congresos y Conv"), QStringLiteral("135802,46"))))
        << b.toStdString();
    EXPECT_TRUE(l.contains(linea("40", "", "2,2", "16/03/2026", "Efectivo"))) << b.toStdString();
    EXPECT_TRUE(l.contains(suma(QStringLiteral("Totales:"), QStringLiteral("135824,46"))))
        << b.toStdString();
    while (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    EXPECT_EQ(l.back(), QByteArray("     Nota: Importes CON I.V.A."));
}

// 52 lines counted after the last ticket line: its customer block stays on the page and the
// totals start a new one; past 54 the customer block moves too; at 51 both stay.
TEST_P(VentasClientesTest, LastBlocksAtTheFootOfThePage)
{
    const struct
    {
        int tiquets;
        int saltos; // form feeds
        bool clienteEnLaPrimera;
    } casos[] = { { 43, 1, true }, { 46, 1, false }, { 42, 0, true } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tiquets);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (int n = 1; n <= c.tiquets; ++n)
            tiquet(1, n, 12, { { 1, QStringLiteral("1.00") } });
        prueba::ContextoGrabado g(seleccion("<< Por Pantalla >>"), &db());
        ASSERT_TRUE(ListVentasClientes(g.seleccion(), g).ok());
        const QList<QByteArray> l = g.lineasPantalla();
        const qsizetype salto = l.indexOf(QByteArray("\x0C"));
        EXPECT_EQ(l.count(QByteArray("\x0C")), c.saltos);
        const qsizetype cliente = l.indexOf(suma(QStringLiteral("Cliente:Ana Torres Vidal"),
            ListadoTexto::importe(Importe::fromUnits(c.tiquets * 11000))));
        ASSERT_GT(cliente, 0);
        if (salto > 0) {
            EXPECT_EQ(cliente < salto, c.clienteEnLaPrimera);
        }
    }
}

// The workbook of one customer with two tickets, saved and read back: tickets in rows 9 and 10,
// the customer row 11 (borders over A:F), the totals 12, the note 13.
TEST_P(VentasClientesTest, WorkbookSavedAndReadBack)
{
    tiquet(1, 1, 12, { { 1, QStringLiteral("100.00") } });
    tiquet(1, 2, 12, { { 2, QStringLiteral("0.10") }, { 1, QStringLiteral("0.20") } },
        QDate(2026, 3, 15));
    prueba::CorridaLibro r(kItem, seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(r.ejecutado);
    ASSERT_TRUE(r.libro);
    EXPECT_EQ(r.contexto.titulosLibro, QStringList { QStringLiteral("VENTAS POR CLIENTES") });
    EXPECT_EQ(prueba::volcado(*r.libro, 6),
        QStringList({
            "Cód.Cliente|Nombre|Euros|Fecha|Pago|",
            "     12|Ana Torres Vidal|110.00|14/03/2026|Efectivo|",
            "     12|Ana Torres Vidal|0.33|15/03/2026|Visa|",
            "Cliente: Ana Torres Vidal||110.33|||",
            "Totales:||110.33|||",
            "Nota: Importes con I.V.A..|||||",
        }));
    EXPECT_EQ(r.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Bar"));
    EXPECT_EQ(r.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"));
    EXPECT_TRUE(r.libro->formato(11, 6).bordes);
    EXPECT_TRUE(r.libro->formato(12, 6).bordes);
    EXPECT_EQ(r.libro->formato(12, 1).color, LibroListado::kRojo);
    EXPECT_EQ(r.libro->anchos().at(1), 30);
    EXPECT_EQ(r.libro->anchos().at(2), 50);
    r.guardadoIgual();
}

// Nothing to list: the notice and no output; a box that is no number or an end date before
// the start: a Spanish reason, nothing shown or saved.
TEST_P(VentasClientesTest, EmptyAndRefusedSelections)
{
    tiquet(1, 1, 12, { { 1, QStringLiteral("1.00") } });
    const struct
    {
        const char *caso;
        const char *destino;
        std::function<void(SeleccionEstadistica &)> cambia;
        bool falla;
    } casos[] = {
        { "no ticket in the period", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.fechaIni = s.fechaFin = QDate(2026, 2, 1); }, false },
        { "no ticket, workbook", "<< Excel >>",
            [](SeleccionEstadistica &s) { s.dptoIni = s.dptoFin = QStringLiteral("5"); }, false },
        { "an end department that is no number", "<< Excel >>",
            [](SeleccionEstadistica &s) { s.dptoFin = QStringLiteral("x"); }, true },
        { "an end before the start", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 28); }, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion(c.destino);
        c.cambia(sel);
        prueba::ContextoGrabado g(sel, &db());
        const platform::Status st = ListVentasClientes(sel, g);
        EXPECT_EQ(st.ok(), !c.falla);
        if (!c.falla) {
            EXPECT_EQ(g.dialogos,
                QStringList {
                    QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        }
        EXPECT_TRUE(g.pantallas.isEmpty());
        EXPECT_TRUE(g.titulosLibro.isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasClientesTest);

} // namespace ventas_clientes_tests
