// Sales by hour of the articles: the text listing of every line by hour and ticket (its totals
// net of VAT by each line's department, pages against golden CP1252 files), its workbook, and
// the hourly article workbook with the hour boxes it completes and its grouped statement; the
// grids checked against the saved .xlsx read back as a zip, the notices.
#include "ContextoGrabado.h"
#include "CorridaLibro.h"
#include "Golden.h"
#include "LineasListado.h"
#include "PartesZip.h"
#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ProductosVendidosHoras.h"
#include "stats/listados/VentasProductosHorasExcel.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "support/ProgramasFalsos.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Importe;
using kuz::test::HistoriaVentas;
using kuz::test::LineaVenta;

namespace productos_horas_tests {

using prueba::volcado;

const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");
const QString kHoras = QStringLiteral("ProductosVendidosHoras");
const QString kArticulos = QStringLiteral("VentasProductosHoras");

QString errorExcel()
{
    return QCoreApplication::applicationName()
        + QStringLiteral(": Se ha producido un error montando el EXCEL");
}

class ProductosHorasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // Prices with 10 % in (1.10); without VAT at a rate of 1 and of 0.
        HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Tienda"), QStringLiteral("1"))
            .departamento(3, QStringLiteral("Terraza"), QStringLiteral("0"))
            .familia(1, QStringLiteral("Carnes"))
            .producto(1, 1, QStringLiteral("Entrecot"), 0, QStringLiteral("5.50"))
            .producto(1, 2, QStringLiteral("Caña"), 1, QStringLiteral("1.50"));
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        registraListados();
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    static LineaVenta linea(int dpto, QTime hora, const char *unidades = "2", int codigo = 1,
        const char *importe = "5.50", int tiquet = 7)
    {
        LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = codigo;
        l.unidades = QString::fromLatin1(unidades).toDouble();
        l.importe = QString::fromLatin1(importe);
        l.fecha = QDate(2026, 3, 14);
        l.hora = hora;
        l.nTiquet = tiquet;
        l.mesa = QStringLiteral("12");
        return l;
    }
    static SeleccionEstadistica seleccion(
        const char *destino, const char *dptoIni = "1", const char *dptoFin = "3")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.txtDptoIni = QStringLiteral("Restaurante");
        sel.txtDptoFin = QStringLiteral("Terraza");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    using Corrida = prueba::CorridaLibro;

    QTemporaryDir carpeta;
};

// What a line adds to the totals at its department's figure: less the ticket's discount,
// divided when above 1, each share rounded to the cent; whole units on the running sum, a half
// to the even one.
TEST_P(ProductosHorasTest, EachLineAddsToTheTotalsByItsDepartment)
{
    using productos_horas_interno::LineaHora;
    using productos_horas_interno::TotalesHora;
    struct Caso
    {
        int dpto;
        const char *importe, *comida, *bebida;
        double dto = 0;
    } casos[] = { { 1, "10.00", "10.00", "0.00" }, { 2, "11.00", "11.00", "0.00" },
        { 3, "11.00", "11.00", "0.00" }, { 1, "9.00", "9.00", "0.00", 10 } };
    for (const Caso &c : casos) {
        const auto f = data::DevuelveIva(c.dpto, false);
        ASSERT_TRUE(f.ok());
        TotalesHora t;
        LineaHora l;
        l.departamento = c.dpto;
        l.unidades = 2;
        l.importe = *Importe::fromText(QStringLiteral("5.50"));
        l.miComida = *Importe::fromText(QStringLiteral("11"));
        l.dto = c.dto;
        t.anade(l, *f);
        EXPECT_EQ(t.unidades, 2) << c.dpto;
        EXPECT_EQ(t.importe.toString(2), QString::fromLatin1(c.importe).replace('.', ','))
            << c.dpto;
        EXPECT_EQ(t.comida.toString(2), QString::fromLatin1(c.comida).replace('.', ',')) << c.dpto;
        EXPECT_EQ(t.bebida.toString(2), QString::fromLatin1(c.bebida).replace('.', ',')) << c.dpto;
    }
    TotalesHora medias;
    const auto unidades = [](double u) {
        LineaHora l;
        l.unidades = u;
        return l;
    };
    medias.anade(unidades(0.5), 0);
    EXPECT_EQ(medias.unidades, 0);
    medias.anade(unidades(1), 0);
    medias.anade(unidades(0.5), 0);
    EXPECT_EQ(medias.unidades, 2);
}

// The text listing: the Done-when line (5,5 and 11 shown, 10,00 to the amount and food), 51
// lines so the 51st opens page 2, against golden files on screen and to a printer; both hour
// boxes emptied afterwards.
TEST_P(ProductosHorasTest, TextListingAcrossAPage)
{
    HistoriaVentas h(db());
    h.cerrada(linea(1, QTime(9, 5, 7)));
    for (int i = 0; i < 50; ++i)
        h.cerrada(linea(3, QTime(10, i, 0), "1", 2, "1.50", 100 + i));
    const QByteArray enPantalla
        = prueba::comparaPantallaEImpresora(db(), kHoras, seleccion("<< Por Pantalla >>"),
            seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("productos_vendidos_horas"));
    const QList<QByteArray> lineas = enPantalla.split('\n');
    ASSERT_GT(lineas.size(), 70);
    EXPECT_EQ(lineas.count(QByteArray("\x0C\r")), 1);
    EXPECT_EQ(lineas[10],
        QByteArray(
            "     09:05:07     7        12   Entrecot                  2   5,5      11       "
            "0        \r"));
    // The 51st line is the first of page 2.
    EXPECT_EQ(lineas[60], QByteArray("\x0C\r"));
    EXPECT_TRUE(lineas[71].startsWith("     10:49:00")) << lineas[71].toStdString();

    prueba::ContextoGrabado c(seleccion("<< Por Pantalla >>"), &db());
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    sel.horaIni = QStringLiteral("9");
    sel.horaFin = QStringLiteral("9");
    ASSERT_TRUE(ejecutaListado(kHoras, sel, c));
    const QList<QByteArray> solo = c.lineasPantalla();
    ASSERT_EQ(c.devueltas.size(), 1);
    EXPECT_TRUE(c.devueltas[0].horaIni.isEmpty());
    EXPECT_TRUE(c.devueltas[0].horaFin.isEmpty());
    ASSERT_GE(solo.size(), 15) << volcado(solo).toStdString();
    EXPECT_EQ(
        solo[13], QByteArray("     Totales:") + QByteArray(45, ' ') + "2   10,00   10,00    0,00 ");
}

// One hour box filled: no hour condition, both emptied all the same.
TEST_P(ProductosHorasTest, OneHourBoxIsNoCondition)
{
    HistoriaVentas(db()).cerrada(linea(1, QTime(9, 0))).cerrada(linea(1, QTime(23, 0)));
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    sel.horaIni = QStringLiteral("10");
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ejecutaListado(kHoras, sel, c));
    EXPECT_EQ(c.lineasPantalla().count(), 18) << volcado(c.lineasPantalla()).toStdString();
    ASSERT_EQ(c.devueltas.size(), 1);
    EXPECT_TRUE(c.devueltas[0].horaIni.isEmpty());
}

// The workbook: the single line in row 9 with its stored values, the totals net in row 11,
// the note in row 13; the saved file holds the grid.
TEST_P(ProductosHorasTest, WorkbookOfOneLine)
{
    HistoriaVentas(db()).cerrada(linea(1, QTime(9, 5, 7)));
    SeleccionEstadistica sel = seleccion("<< Excel >>");
    sel.horaIni = QStringLiteral("9");
    sel.horaFin = QStringLiteral("9:30");
    Corrida c(kHoras, sel, &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS x ARTICULO x HORAS" });
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(volcado(*c.libro, 9),
        QStringList({
            "Hora|Ticket|Mesa|Descripcion|Unidades|Importe|Comida|Bebida|Fecha",
            "09:05:07|7|12|Entrecot|2|5.50|11.00|0.00|14/03/2026",
            "||||||||",
            "Totales:||||2|10.00|10.00|0.00|",
            "||||||||",
            "Nota: Importes sin I.V.A.||||||||",
        }));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS x ARTICULO x HORAS"));
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Terraza"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"));
    EXPECT_EQ(c.libro->formato(1, 7), (FormatoCelda { true, 255, 14, true, false, false }));
    EXPECT_TRUE(c.libro->formato(7, 1).centraSeleccion);
    EXPECT_FALSE(c.libro->formato(8, 1).centraSeleccion);
    EXPECT_TRUE(c.libro->formato(8, 9).bordes);
    EXPECT_FALSE(c.libro->formato(11, 1).bordes);
    EXPECT_EQ(c.libro->celdas().at({ 11, 5 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->anchos().at(4), 30);
    ASSERT_EQ(c.contexto.devueltas.size(), 1);
    EXPECT_TRUE(c.contexto.devueltas[0].horaIni.isEmpty());
    EXPECT_TRUE(c.contexto.devueltas[0].horaFin.isEmpty());
    c.guardadoIgual();
}

// Bad input: a notice naming the box, nothing shown or saved, the boxes kept.
TEST_P(ProductosHorasTest, BadInputIsRefused)
{
    HistoriaVentas(db()).cerrada(linea(1, QTime(9, 0)));
    struct Caso
    {
        const char *item, *destino, *dpto, *horaIni, *horaFin, *aviso;
        bool alReves = false;
    } casos[] = {
        { "ProductosVendidosHoras", "<< Por Pantalla >>", "x1", "", "",
            "Aviso: El departamento inicial «x1» no es un número entero" },
        { "ProductosVendidosHoras", "<< Excel >>", "1", "9", "25",
            "Aviso: La hora final «25» no es una hora: las horas van de 0 a 23" },
        { "ProductosVendidosHoras", "<< Por Pantalla >>", "1", "", "",
            "Aviso: La fecha final es "
            "anterior a la fecha "
            "inicial",
            true },
        { "VentasProductosHoras", "<< Excel >>", "1", "9h", "",
            "Aviso: La hora inicial «9h» no es una hora" },
        { "VentasProductosHoras", "<< Excel >>", "1", "", "",
            "Aviso: La fecha final es "
            "anterior a la fecha inicial",
            true },
    };
    for (const Caso &k : casos) {
        SeleccionEstadistica sel = seleccion(k.destino, k.dpto);
        sel.horaIni = QString::fromLatin1(k.horaIni);
        sel.horaFin = QString::fromLatin1(k.horaFin);
        if (k.alReves)
            std::swap(*sel.fechaIni, *sel.fechaFin);
        Corrida c(QString::fromLatin1(k.item), sel, &db());
        EXPECT_EQ(c.contexto.dialogos, QStringList { QString::fromUtf8(k.aviso) }) << k.item;
        EXPECT_FALSE(c.libro) << k.item;
        EXPECT_TRUE(c.contexto.pantallas.isEmpty()) << k.item;
        EXPECT_TRUE(c.contexto.devueltas.isEmpty()) << k.item;
    }
    // Nothing selected: the notice alone.
    SeleccionEstadistica vacio = seleccion("<< Excel >>", "9", "9");
    Corrida c(kHoras, vacio, &db());
    EXPECT_EQ(c.contexto.dialogos, QStringList { kNoDatos });
    EXPECT_FALSE(c.libro);
}

// The hour boxes of the article workbook: one or two figures get ":00", a full time stays as
// typed, empty takes the box's default.
TEST_P(ProductosHorasTest, HourBoxesAreCompleted)
{
    using productos_horas_excel_interno::CompletaHora;
    const std::pair<const char *, const char *> casos[] = { { "9", "9:00" }, { "14", "14:00" },
        { "", "23:59" }, { "10:30", "10:30" }, { "23", "23:00" }, { " ", "23:59" } };
    for (const auto &[tecleo, esperado] : casos) {
        const auto r = CompletaHora(
            QString::fromLatin1(tecleo), QStringLiteral("23:59"), QStringLiteral("La hora final"));
        ASSERT_TRUE(r.ok()) << tecleo;
        EXPECT_EQ(*r, QString::fromLatin1(esperado)) << tecleo;
    }
    EXPECT_EQ(*CompletaHora({}, QStringLiteral("00:00"), {}), QStringLiteral("00:00"));
    EXPECT_FALSE(CompletaHora(QStringLiteral("1030"), QStringLiteral("00:00"), {}).ok());
}

// The grouped statement on both engines: lines at 00, 09 and 23 o'clock, each hour as two
// figures, units summed per article and price whatever the ticket's discount, each row their
// amount as charged (with VAT for a rate).
TEST_P(ProductosHorasTest, GroupedStatementByHour)
{
    using productos_horas_excel_interno::VentasHoras;
    const auto menos10 = [](LineaVenta l) {
        l.dto = 10;
        return l;
    };
    HistoriaVentas(db())
        .cerrada(linea(3, QTime(0, 0, 0), "1", 2, "1.50"))
        .cerrada(linea(3, QTime(9, 30), "2", 1, "5.50"))
        .cerrada(linea(3, QTime(9, 59, 59), "1", 1, "5.50"))
        .cerrada(menos10(linea(3, QTime(9, 45), "1", 1, "5.50")))
        .cerrada(linea(3, QTime(9, 10), "1", 2, "1.50"))
        .cerrada(linea(3, QTime(23, 59, 59), "3", 2, "1.50"))
        .cerrada(linea(2, QTime(9, 0), "1", 2, "1.50"));
    const auto dia = QDate(2026, 3, 14);
    const auto todo = VentasHoras(db(), 3, dia, dia, QTime(0, 0), QTime(23, 59, 59), 0);
    ASSERT_TRUE(todo.ok()) << todo.error().toStdString();
    QStringList filas;
    for (const auto &v : *todo)
        filas << QStringLiteral("%1 %2 %3 %4")
                     .arg(v.hora, v.descripcion)
                     .arg(v.unidades)
                     .arg(v.importe.toString(2));
    EXPECT_EQ(filas,
        QStringList(
            { "00 Caña 1 1,50", "09 Caña 1 1,50", "09 Entrecot 4 21,45", "23 Caña 3 4,50" }));
    // A rate of 1 doubles the price; the ends of the window are inclusive.
    const auto tienda = VentasHoras(db(), 2, dia, dia, QTime(9, 0), QTime(9, 0, 59), 1);
    ASSERT_TRUE(tienda.ok());
    ASSERT_EQ(tienda->size(), 1u);
    EXPECT_EQ(tienda->front().importe.toString(2), QStringLiteral("3,00"));
    const auto otroDia
        = VentasHoras(db(), 3, dia.addDays(1), dia.addDays(1), QTime(0, 0), QTime(23, 59, 59), 0);
    ASSERT_TRUE(otroDia.ok());
    EXPECT_TRUE(otroDia->empty());
}

// The article workbook: boxes 9 and 23 passed as 9:00 and 23:00 and left so; one hour with
// (2, 1.5) and (3, 2): articles from row 10, the hour line 9.00 two rows below, the totals
// 9.00 two rows below that, the note under them; the saved file holds the grid.
TEST_P(ProductosHorasTest, ArticleWorkbookOfOneHour)
{
    HistoriaVentas(db())
        .producto(1, 3, QStringLiteral("Agua"), 1, QStringLiteral("2.00"))
        .cerrada(linea(1, QTime(9, 10), "2", 2, "1.50"))
        .cerrada(linea(1, QTime(9, 20), "3", 3, "2.00"))
        .cerrada(linea(1, QTime(8, 59), "1", 3, "2.00"))
        .cerrada(linea(1, QTime(23, 1), "1", 3, "2.00"));
    SeleccionEstadistica sel = seleccion("Listados", "1", "2");
    sel.horaIni = QStringLiteral("9");
    sel.horaFin = QStringLiteral("23");
    Corrida c(kArticulos, sel, &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    ASSERT_EQ(c.contexto.devueltas.size(), 1);
    EXPECT_EQ(c.contexto.devueltas[0].horaIni, QStringLiteral("9:00"));
    EXPECT_EQ(c.contexto.devueltas[0].horaFin, QStringLiteral("23:00"));
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { "VENTAS X ARTICULO Y HORAS" });
    EXPECT_EQ(volcado(*c.libro, 4),
        QStringList({
            "Descripcion|Unidades|Importe|",
            "|||",
            "Agua|3|6.00|",
            "Caña|2|3.00|",
            "|||",
            "09||9.00|",
            "|||",
            "Totales:||9.00|",
            "Nota: Importes con Iva Incluido|||",
        }));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X ARTICULO Y HORAS"));
    EXPECT_EQ(c.libro->formato(1, 6), (FormatoCelda { true, 255, 14, true, false, false }));
    EXPECT_TRUE(c.libro->formato(6, 1).centraSeleccion);
    EXPECT_FALSE(c.libro->formato(7, 1).centraSeleccion);
    EXPECT_TRUE(c.libro->formato(8, 6).bordes);
    EXPECT_EQ(c.libro->formato(13, 1), (FormatoCelda { true, 255, 12, true, true, false }));
    EXPECT_TRUE(c.libro->formato(13, 4).bordes);
    EXPECT_FALSE(c.libro->formato(13, 5).bordes);
    EXPECT_TRUE(c.libro->formato(15, 6).bordes);
    EXPECT_EQ(c.libro->celdas().at({ 10, 2 }).tipo, TipoCelda::Numero);
    EXPECT_EQ(c.libro->anchos(), (std::map<int, double> { { 1, 50 }, { 2, 10 }, { 3, 20 } }));
    c.guardadoIgual();
}

// Both boxes left empty: every line of the day, one stored without an hour too (under an
// hour of its own, first), so the totals are the day's lines; the boxes still read back as
// the whole day.
TEST_P(ProductosHorasTest, EmptyBoxesTakeEveryLineOfTheDay)
{
    HistoriaVentas(db())
        .cerrada(linea(1, QTime(9, 10), "2", 2, "1.50"))
        .cerrada(linea(1, QTime(23, 59, 30), "1", 2, "1.50"))
        .cerrada(linea(1, QTime(13, 0), "1", 1, "5.50", 8));
    sql(QStringLiteral("UPDATE TiraZ SET Hora = NULL WHERE N_Tiquet = 8;"));
    Corrida c(kArticulos, seleccion("Listados", "1", "1"), &db());
    ASSERT_TRUE(c.ejecutado);
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    ASSERT_EQ(c.contexto.devueltas.size(), 1);
    EXPECT_EQ(c.contexto.devueltas[0].horaIni, QStringLiteral("00:00"));
    EXPECT_EQ(c.contexto.devueltas[0].horaFin, QStringLiteral("23:59"));
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(volcado(*c.libro, 4),
        QStringList({
            "Descripcion|Unidades|Importe|",
            "|||",
            "Entrecot|1|5.50|",
            "|||",
            "||5.50|",
            "|||",
            "Caña|2|3.00|",
            "|||",
            "09||3.00|",
            "|||",
            "Caña|1|1.50|",
            "|||",
            "23||1.50|",
            "|||",
            "Totales:||10.00|",
            "Nota: Importes con Iva Incluido|||",
        }));
}

// A typed 10:30 is kept: the rows from 10:30 on, the box still 10:30 (it used to widen to the
// whole day). One row: article row 10, hour line 12, totals 14, note 15.
TEST_P(ProductosHorasTest, TypedTimeIsKept)
{
    HistoriaVentas(db())
        .cerrada(linea(1, QTime(10, 0), "1", 2, "1.50"))
        .cerrada(linea(1, QTime(10, 45), "2", 1, "5.50"));
    SeleccionEstadistica sel = seleccion("Listados");
    sel.horaIni = QStringLiteral("10:30");
    Corrida c(kArticulos, sel, &db());
    ASSERT_EQ(c.contexto.devueltas.size(), 1);
    EXPECT_EQ(c.contexto.devueltas[0].horaIni, QStringLiteral("10:30"));
    EXPECT_EQ(c.contexto.devueltas[0].horaFin, QStringLiteral("23:59"));
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.libro->textoCelda(10, 1), QStringLiteral("Entrecot"));
    EXPECT_EQ(c.libro->textoCelda(12, 1), QStringLiteral("10"));
    EXPECT_EQ(c.libro->textoCelda(12, 3), QStringLiteral("11.00"));
    EXPECT_EQ(c.libro->textoCelda(14, 1), QStringLiteral("Totales:"));
    EXPECT_EQ(c.libro->textoCelda(15, 1), QStringLiteral("Nota: Importes con Iva Incluido"));
    EXPECT_EQ(c.libro->ultimaFila(), 15);
}

// An empty, non-numeric or out-of-range start department: the error box, no workbook, the
// completed hours left in the boxes.
TEST_P(ProductosHorasTest, ArticleWorkbookErrorBox)
{
    HistoriaVentas(db()).cerrada(linea(1, QTime(10, 0)));
    for (const char *dpto : { "", "  ", "uno", "32768" }) {
        Corrida c(kArticulos, seleccion("Listados", dpto), &db());
        EXPECT_EQ(c.contexto.dialogos, QStringList { errorExcel() }) << dpto;
        EXPECT_FALSE(c.libro) << dpto;
        ASSERT_EQ(c.contexto.devueltas.size(), 1);
        EXPECT_EQ(c.contexto.devueltas[0].horaIni, QStringLiteral("00:00"));
    }
    Corrida nada(kArticulos, seleccion("Listados", "3"), &db());
    EXPECT_EQ(nada.contexto.dialogos, QStringList { kNoDatos });
    EXPECT_FALSE(nada.libro);
}

KUZ_INSTANTIATE_DB_TEST(ProductosHorasTest);

} // namespace productos_horas_tests
