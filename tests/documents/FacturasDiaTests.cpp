// The invoice listings of one business day and Z: the selection through the connection's work
// tables, the layouts by totals and in detail, their pages and currencies, and two terminals
// listing at once.
#include "documents/FacturasDia.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using platform::Importe;
using stats::prueba::ContextoGrabado;
using test::sp;

namespace facturas_dia_tests {

const QDate kDia(2026, 3, 31);
const QString kPantalla = QStringLiteral("<< Por Pantalla >>");

// One closed line of the day.
struct Linea
{
    int dpto = 1;
    int tiquet = 0;
    int albaran = 0;
    int sec = 1;
    const char *unidades = "1";
    const char *importe = "100.00";
    double dto = 0;
    QList<std::pair<int, QString>> pagos { { 1, QStringLiteral("100.00") } };
    int z = 1;
    QDate fecha = kDia;
    const char *habitacion = "";
    const char *nombre = "";
    const char *reserva = "";
    int producto = 1;
};

class FacturasDiaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 30, 15)));
        terminal::Param.nCodDpto = 1;
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.filePath("l") + QStringLiteral(" CP1252") } });
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("0.10"))
            .familia(1, QStringLiteral("Comidas"))
            .producto(1, 1, QStringLiteral("Menu del dia"))
            .producto(1, 2, QStringLiteral("Cafe solo"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Visa"), 1)
            .formaPago(1, 3, QStringLiteral("Habitacion"), 2)
            .formaPago(1, 4, QStringLiteral("Master"), 1)
            .formaPago(2, 1, QStringLiteral("Contado"));
        sql(QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('Hotel Mar')"));
    }
    void TearDown() override
    {
        platform::Clock::set({});
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    void linea(const Linea &l) { linea(db(), l); }
    static void linea(platform::Db &db, const Linea &l)
    {
        test::HistoriaVentas h(db);
        test::LineaVenta v;
        v.departamento = l.dpto;
        v.familia = 1;
        v.codigo = l.producto;
        v.nTiquet = l.tiquet;
        v.albaran = l.albaran;
        v.unidades = QString::fromLatin1(l.unidades).toDouble();
        v.importe = QString::fromLatin1(l.importe);
        v.dto = l.dto;
        v.pagos = l.pagos;
        v.z = l.z;
        v.fechaHotel = l.fecha;
        v.fecha = l.fecha.addDays(1); // past midnight: the business date counts
        v.habitacion = QString::fromLatin1(l.habitacion);
        h.cerrada(v);
        auto r = db.exec(QStringLiteral("UPDATE TiraZ SET Secuencia = ?, Nombre = ?, Reserva = ? "
                                        "WHERE ID = (SELECT MAX(ID) FROM TiraZ)"),
            { l.sec, QString::fromLatin1(l.nombre), QString::fromLatin1(l.reserva) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    static FacturasDia dia(const char *z = "", bool albaran = false, const char *moneda = "EUR")
    {
        FacturasDia d;
        d.cFecha = QStringLiteral("31/03/2026");
        d.cZ = QString::fromLatin1(z);
        d.albaran = albaran;
        d.moneda = QString::fromLatin1(moneda);
        return d;
    }

    // A run on `destino` (the screen unless given): the lines shown, each without its line end.
    QList<QByteArray> corre(bool detalle, const FacturasDia &d, const QString &dpto = {},
        const QString &destino = kPantalla, platform::Db *conexion = nullptr, QDate fecha = kDia)
    {
        ContextoGrabado c(SeleccionFacturas(destino, dpto, fecha), conexion ? conexion : &db());
        const platform::Status st
            = detalle ? ListadoFacturasDetalle(c, d) : ListadoFacturasTotales(c, d, tablas);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        dialogos = c.dialogos;
        return c.lineasPantalla();
    }
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.filePath("l")); }

    static QString volcado(const QList<QByteArray> &l) { return QString::fromLatin1(l.join('\n')); }

    QTemporaryDir carpeta;
    TablasFormaPago tablas;
    QStringList dialogos;
};

QByteArray regla()
{
    return sp(3) + QByteArray(75, '-');
}

// The page header both layouts share: the rules, page, hotel, title, date line, today and now.
QList<QByteArray> cabecera(int pagina, const QByteArray &fecha, const QByteArray &columnas)
{
    const QByteArray pag = "P\xE1g. " + QByteArray::number(pagina);
    return { regla(), sp(75 - pag.size()) + pag, sp(33) + "Hotel Mar" + sp(33),
        sp(28) + "LISTADO DE FACTURAS" + sp(28), fecha,
        sp(3) + "01/04/2026" + sp(50) + "  09:30:15", regla(), "", regla(), columnas, regla() };
}

const QByteArray kColumnasTotales
    = sp(3) + "Dpto.     Fact.  Hab.   Res.   Nombre" + sp(25) + "Total           ";
const QByteArray kColumnasDetalle
    = sp(3) + "Dpto.     Fact.  Sec.   Uni.   Producto             SubTotal   Total           ";

// A ticket of the restaurant paid 100 in cash and 50 by room: its block, the department's
// methods, its total and the listing's, with the note under the listing's total.
TEST_P(FacturasDiaTest, ByTotalsOneTicketAsTheListingPrintsIt)
{
    Linea l;
    l.tiquet = 7;
    l.habitacion = "101";
    l.nombre = "Garcia";
    l.reserva = "55";
    l.pagos = { { 1, QStringLiteral("100.00") }, { 3, QStringLiteral("50.00") } };
    linea(l);
    const QList<QByteArray> lineas = corre(false, dia());
    QList<QByteArray> esperadas
        = cabecera(1, sp(29) + "Fecha: 31/03/2026" + sp(29), kColumnasTotales);
    esperadas += {
        sp(3) + "Restaurante" + sp(64),
        regla(),
        sp(12) + "7       101    55     Garcia" + sp(20) + "Efectivo   100,00     ",
        sp(60) + "Habitacion 50,00      ",
        sp(60) + "Total      160,50" + sp(65),
        regla(),
        "",
        sp(51) + "Efectivo:    107,00 ",
        sp(55) + "Visa:      0,00 ",
        sp(49) + "Habitacion:     53,50 ",
        sp(53) + "Master:      0,00 ",
        sp(3) + "Total (Restaurante)_____ " + sp(12) + "160,50 ",
        "",
        "",
        "",
        "Efectivo:   " + sp(12) + "107,00",
        "Visa:       " + sp(14) + "0,00",
        "Habitacion: " + sp(13) + "53,50",
        "Master:     " + sp(14) + "0,00",
        "Total Listado_____ " + sp(12) + "160,50",
        "",
        "Nota: Importes con I.V.A. inclu\xED"
        "do",
        "\x0C",
        "",
    };
    EXPECT_EQ(volcado(lineas).toStdString(), volcado(esperadas).toStdString());
}

// The detail of one ticket: its payments, its lines (a line of 100 shows 100,00; with Dto 10,
// 90,00), its total with 7 %, the department's and the listing's totals.
TEST_P(FacturasDiaTest, InDetailALineShowsItsAmountLessItsDiscount)
{
    Linea l;
    l.tiquet = 7;
    l.pagos = { { 1, QStringLiteral("90.00") }, { 2, QStringLiteral("100.00") } };
    linea(l);
    l.sec = 2;
    l.dto = 10;
    l.producto = 2;
    linea(l);
    const QList<QByteArray> lineas = corre(true, dia());
    QList<QByteArray> esperadas
        = cabecera(1, sp(23) + "Fecha: 31/03/2026 (Detallado)" + sp(23), kColumnasDetalle);
    esperadas += {
        sp(3) + "Restaurante" + sp(64),
        regla(),
        sp(13) + "7       Efectivo:    90,00          ",
        sp(21) + "Visa:        100,00         ",
        "",
        sp(18) + "    1    1" + sp(13) + "Menu del dia    100,00",
        sp(18) + "    2    1" + sp(16) + "Cafe solo     90,00",
        sp(67) + "203,30",
        regla(),
        "",
        "Total (Restaurante)_____ " + sp(14) + "203,30",
        "",
        "",
        "",
        "",
        "Total Listado_____ " + sp(14) + "203,30",
        "",
        "Nota: Importes con I.V.A. inclu\xED"
        "do",
        "\x0C",
        "",
    };
    EXPECT_EQ(volcado(lineas).toStdString(), volcado(esperadas).toStdString());
    // The work table holds the same amount.
    auto sub = db().scalar(QStringLiteral("SELECT SubTotal FROM LFacturasDetalle WHERE Sec = 2"));
    ASSERT_TRUE(sub.ok());
    EXPECT_EQ(Importe::fromVariant(*sub)->toString(2), QStringLiteral("90,00"));
}

// The day, the Z (blank is Z 1, not every Z; no number selects nothing), the department
// (blank: all) and the kind, in both shapes.
TEST_P(FacturasDiaTest, TheSelectionOfTheDayZDepartmentAndKind)
{
    Linea l;
    const auto doc = [&](int dpto, int tiquet, int albaran, int z, QDate fecha) {
        l.dpto = dpto;
        l.tiquet = tiquet;
        l.albaran = albaran;
        l.z = z;
        l.fecha = fecha;
        linea(l);
    };
    doc(1, 7, 0, 1, kDia);
    doc(2, 7, 0, 1, kDia); // the bar's ticket 7
    doc(1, 8, 0, 2, kDia); // the second Z
    doc(1, 9, 0, 1, kDia.addDays(1)); // the next day
    doc(1, 0, 3, 1, kDia); // a delivery note
    const struct
    {
        const char *z;
        const char *dpto;
        bool albaran;
        QStringList documentos; // "department:number", in the listing's order
    } casos[] = {
        { "", "", false, { "2:7", "1:7" } }, // the bar first: by department name
        { " ", "1", false, { "1:7" } },
        { "2", "", false, { "1:8" } },
        { "", "", true, { "1:3" } },
        { "3", "", false, {} },
        { "x", "", false, {} },
    };
    ASSERT_TRUE(creaTablasFacturas(db()).ok());
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.z) + "|" + c.dpto + (c.albaran ? "|albaran" : ""));
        const auto sel = SeleccionFacturas(kPantalla, QString::fromLatin1(c.dpto), kDia);
        auto totales = SeleccionaTotales(db(), sel, dia(c.z, c.albaran));
        ASSERT_TRUE(totales.ok()) << totales.error().toStdString();
        QStringList vistos;
        for (const FacturaTotales &f : *totales)
            vistos << QStringLiteral("%1:%2").arg(f.Departamento).arg(f.numero);
        EXPECT_EQ(vistos, c.documentos);
        auto lineas = SeleccionaDetalle(db(), sel, dia(c.z, c.albaran));
        ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
        QStringList deLineas;
        for (const FacturaLinea &f : *lineas)
            deLineas << QStringLiteral("%1:%2").arg(f.Departamento).arg(f.numero);
        deLineas.sort();
        QStringList esperadas = c.documentos;
        esperadas.sort();
        EXPECT_EQ(deLineas, esperadas);
    }
}

// Nothing selected: the notice and nothing shown or printed.
TEST_P(FacturasDiaTest, NothingSelectedGivesTheNoticeOnly)
{
    for (bool detalle : { false, true }) {
        const QList<QByteArray> lineas = corre(detalle, dia("5"));
        EXPECT_TRUE(lineas.isEmpty());
        EXPECT_EQ(dialogos,
            QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
    }
}

// The slot parts of delivery notes (first slot 8 and 8, the others 12 and 15 right-aligned)
// against the tickets' (10 and 10); a slot of 0 after the first shows nothing, the first always.
TEST_P(FacturasDiaTest, SlotPartsOfTicketsAndDeliveryNotes)
{
    Linea l;
    l.albaran = 3;
    l.pagos = { { 1, QStringLiteral("0") }, { 2, QStringLiteral("0") },
        { 4, QStringLiteral("20.00") } };
    linea(l);
    l.albaran = 0;
    l.tiquet = 4;
    linea(l);
    const QList<QByteArray> albaranes = corre(false, dia("", true));
    ASSERT_GE(albaranes.size(), 16);
    EXPECT_EQ(albaranes[13], sp(12) + "3" + sp(47) + "Efectivo 0,00     ");
    EXPECT_EQ(albaranes[14], sp(60) + "Master" + sp(6) + ' ' + sp(10) + "20,00 ");
    EXPECT_EQ(albaranes[15], sp(60) + "Total      21,40" + sp(66));
    const QList<QByteArray> tiquets = corre(false, dia());
    ASSERT_GE(tiquets.size(), 15);
    EXPECT_EQ(tiquets[13], sp(12) + "4" + sp(47) + "Efectivo   0,00       ");
    EXPECT_EQ(tiquets[14], sp(60) + "Master     20,00      ");
    // In detail the fourth slot's amount is right-aligned in its 15.
    l.pagos = { { 1, QStringLiteral("1.00") }, { 2, QStringLiteral("0") },
        { 3, QStringLiteral("2.00") }, { 4, QStringLiteral("3.00") } };
    l.tiquet = 5;
    linea(l);
    const QList<QByteArray> detalle = corre(true, dia());
    const int i = int(detalle.indexOf(sp(13) + "5       Efectivo:    1,00           "));
    ASSERT_GE(i, 0) << volcado(detalle).toStdString();
    EXPECT_EQ(detalle[i + 1], sp(21) + "Habitacion:  2,00           ");
    EXPECT_EQ(detalle[i + 2], sp(21) + "Master:      " + sp(11) + "3,00");
}

// The currency of the terminal's department: "PTA" without decimals, with thousands; another
// code leaves every amount and total line out.
TEST_P(FacturasDiaTest, CurrenciesChooseTheAmountFormat)
{
    Linea l;
    l.tiquet = 7;
    l.importe = "1234.40";
    l.pagos = { { 1, QStringLiteral("1234.40") } };
    linea(l);
    const QList<QByteArray> pta = corre(false, dia("", false, "PTA"));
    EXPECT_TRUE(pta.contains(sp(12) + "7" + sp(47) + "Efectivo   1.234      "));
    EXPECT_TRUE(pta.contains("Total Listado_____ " + sp(13) + "1.321"))
        << volcado(pta).toStdString();
    const QList<QByteArray> detalle = corre(true, dia("", false, "PTA"));
    EXPECT_TRUE(detalle.contains(sp(68) + "1.321")) << volcado(detalle).toStdString();
    for (bool enDetalle : { false, true }) {
        const QList<QByteArray> otra = corre(enDetalle, dia("", false, "USD"));
        SCOPED_TRACE(enDetalle);
        const QString texto = volcado(otra);
        EXPECT_FALSE(texto.contains(QStringLiteral("Total (")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Total Listado")));
        EXPECT_FALSE(texto.contains(QStringLiteral("1234"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Nota: Importes con I.V.A.")));
    }
}

// Pages: by totals a page check after 60 counted lines starts a page with the department
// " (sigue...)"; in detail the 49th line of a document starts page 2 with the department's
// and the document's " (sigue...)".
TEST_P(FacturasDiaTest, PagesBreakWhereTheCountSays)
{
    Linea l;
    l.pagos = { { 1, QStringLiteral("1.00") } };
    // Tickets of one slot, three lines each: 12 + 3 × 17 = 63 lines when the 18th is checked.
    for (int t = 1; t <= 18; ++t) {
        l.tiquet = t;
        linea(l);
    }
    const QList<QByteArray> totales = corre(false, dia());
    const int ff = int(totales.indexOf("\x0C"));
    ASSERT_GT(ff, 0) << volcado(totales).toStdString();
    EXPECT_EQ(totales[ff - 1], regla());
    EXPECT_EQ(totales[ff - 3], sp(12) + "17" + sp(46) + "Efectivo   1,00       ");
    EXPECT_EQ(totales[ff + 12], "");
    EXPECT_EQ(totales[ff + 13], "Restaurante (sigue...)");
    EXPECT_EQ(totales[ff + 15], sp(12) + "18" + sp(46) + "Efectivo   1,00       ");

    sql(QStringLiteral("DELETE FROM TiraZ"));
    l.tiquet = 20;
    for (int s = 1; s <= 49; ++s) {
        l.sec = s;
        linea(l);
    }
    const QList<QByteArray> detalle = corre(true, dia());
    const int salto = int(detalle.indexOf("\x0C"));
    ASSERT_GT(salto, 0) << volcado(detalle).toStdString();
    EXPECT_TRUE(detalle[salto - 1].startsWith(sp(18) + "   48"));
    EXPECT_EQ(detalle[salto + 12], "");
    EXPECT_EQ(detalle[salto + 13], "Restaurante (sigue...)");
    EXPECT_EQ(detalle[salto + 14], "20 (sigue...)  ");
    EXPECT_TRUE(detalle[salto + 15].startsWith(sp(18) + "   49"));
}

// A CP1252 printer gets the screen's bytes with rules of byte 0xC4; "<< Excel >>", which these
// listings cannot write, is refused by its name as no printer.
TEST_P(FacturasDiaTest, PrinterRulesAndTheWorkbookDestination)
{
    Linea l;
    l.tiquet = 7;
    linea(l);
    for (bool detalle : { false, true }) {
        SCOPED_TRACE(detalle);
        const QByteArray pantalla = corre(detalle, dia()).join("\r\n");
        const int antes = int(impresos().size());
        EXPECT_TRUE(corre(detalle, dia(), {}, QStringLiteral("Listados;LPT1")).isEmpty());
        const QList<QByteArray> trabajos = impresos();
        ASSERT_EQ(trabajos.size(), antes + 1);
        QByteArray esperado = pantalla;
        esperado.replace(QByteArray(75, '-'), QByteArray(75, char(0xC4)));
        EXPECT_EQ(trabajos.back(), esperado);
        EXPECT_FALSE(pantalla.contains(char(0xC4)));
    }
    ContextoGrabado c(SeleccionFacturas(QStringLiteral("<< Excel >>"), {}, kDia), &db());
    c.respuestas = { false };
    ASSERT_TRUE(ListadoFacturasTotales(c, dia(), tablas).ok());
    EXPECT_EQ(c.dialogos, (QStringList { test::kNoEsImpresoraExcel }));
}

// Two terminals list different days at once, each on its own connection: each reads its own
// rows back and neither finds the other's work table in its way.
TEST_P(FacturasDiaTest, InvoiceListingRace)
{
    Linea l;
    l.tiquet = 7;
    linea(l);
    l.tiquet = 8;
    l.fecha = kDia.addDays(-1);
    linea(l);
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    const auto selA = SeleccionFacturas(kPantalla, {}, kDia);
    const auto selB = SeleccionFacturas(kPantalla, {}, kDia.addDays(-1));
    ASSERT_TRUE(creaTablasFacturas(db()).ok());
    ASSERT_TRUE(creaTablasFacturas(*otra).ok());
    // A fills, B fills, then both read back.
    auto a = SeleccionaTotales(db(), selA, dia());
    auto b = SeleccionaTotales(*otra, selB, dia());
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    const auto leidos = [](platform::Db &db) {
        auto n = db.query(QStringLiteral("SELECT Tiquet FROM LFacturas ORDER BY Fila"));
        EXPECT_TRUE(n.ok());
        QStringList r;
        if (n.ok())
            for (const QSqlRecord &f : *n)
                r << f.value(0).toString();
        return r;
    };
    EXPECT_EQ(leidos(db()), QStringList { QStringLiteral("7") });
    EXPECT_EQ(leidos(*otra), QStringList { QStringLiteral("8") });
    // Whole runs, one after the other on each connection, twice.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const QString texto
            = volcado(corre(true, dia(), {}, kPantalla, otra.get(), kDia.addDays(-1)));
        EXPECT_TRUE(texto.contains(QStringLiteral("8       Efectivo:"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("7       Efectivo:")));
        const QString propio = volcado(corre(true, dia()));
        EXPECT_TRUE(propio.contains(QStringLiteral("7       Efectivo:")));
        // Its one line of 100 and the document's total with 7 %.
        EXPECT_TRUE(propio.contains(QStringLiteral("Menu del dia    100,00\n") + QString(67, u' ')
            + QStringLiteral("107,00\n")))
            << propio.toStdString();
        EXPECT_FALSE(propio.contains(QStringLiteral("8       Efectivo:")));
    }
}

KUZ_INSTANTIATE_DB_TEST(FacturasDiaTest);

// The date box as the system's short date.
TEST(FacturasDia, TheDateBox)
{
    EXPECT_EQ(LeeFechaFacturas(QStringLiteral(" 31/03/2026 ")), QDate(2026, 3, 31));
    EXPECT_EQ(LeeFechaFacturas(QStringLiteral("1/4/26")), QDate(2026, 4, 1));
    for (const char *malo : { "", "   ", "31/02/2026", "mañana", "2026-03-31x" })
        EXPECT_FALSE(LeeFechaFacturas(QString::fromUtf8(malo))) << malo;
}

} // namespace facturas_dia_tests
