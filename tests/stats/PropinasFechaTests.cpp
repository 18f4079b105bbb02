// "Listado Propinas a Fecha" over closed documents: the slot that carries a tip, the totals
// per method code and in all against the tips the Z counts, the department headings, and the
// text on screen and to a spool printer against its golden files.
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/Golden.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/ListadoPropinasFecha.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Importes.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace propinas_fecha_tests {

const QString kItem = QStringLiteral("ListadoPropinasFecha");

// A document line: number, date, tip, then each method named.
QByteArray lineaDocumento(const char *numero, const char *fecha, const char *propina,
    std::initializer_list<const char *> formas = {})
{
    QByteArray l = QByteArray(5, ' ')
        + ListadoTexto::fit(QString::fromLatin1(numero), QStringLiteral("I"), 11) + ' ';
    for (const char *t : { fecha, propina })
        l += ListadoTexto::fit(QString::fromLatin1(t), QStringLiteral("D"), 11) + ' ';
    for (const char *f : formas)
        l += ListadoTexto::fit(QString::fromUtf8(f), QStringLiteral("D"), 11) + ' ';
    return l;
}

// A block heading: the label in 24.
QByteArray etiqueta(const char *texto)
{
    return QByteArray(3, ' ')
        + ListadoTexto::fit(QString::fromUtf8(texto), QStringLiteral("I"), 24);
}

// A line of the totals block.
QByteArray total(const char *forma, const char *importe)
{
    return ListadoTexto::fit(QString::fromUtf8(forma), QStringLiteral("D"), 15) + " : "
        + ListadoTexto::texto(QString::fromUtf8(importe) + QStringLiteral(" €"));
}

class PropinasFechaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        historia = std::make_unique<test::HistoriaVentas>(db());
        historia->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(
                2, QStringLiteral("Bar de la Terraza del Jardín Norte"), QStringLiteral("1.10"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Visa"))
            .formaPago(1, 14, QStringLiteral("Propina en sobre"))
            .formaPago(2, 1, QStringLiteral("Contado"))
            .formaPago(2, 2, QStringLiteral("Tarjeta de crédito"));
        ASSERT_TRUE(cola.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + cola.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        historia.reset();
        DbTest::TearDown();
    }

public:
    // A closed document of two lines with its tip and slots (method, amount with VAT), and
    // the slot the charge marked as carrying the tip (none given: the column's default).
    void cierra(int dpto, int tiquet, const char *tips, QList<std::pair<int, QString>> pagos,
        int albaran = 0, QDate dia = QDate(2026, 3, 14), QVariant fpTips = {})
    {
        QList<QString> conIva;
        for (auto &p : pagos) {
            conIva << p.second;
            p.second = QStringLiteral("1.00");
        }
        for (int n = 0; n < 2; ++n)
            historia->cerrada({ .departamento = dpto,
                .descripcion = QStringLiteral("Menú"),
                .fecha = dia,
                .nTiquet = tiquet,
                .albaran = albaran,
                .pagos = pagos,
                .tips = QString::fromLatin1(tips),
                .pagosIva = conIva,
                .fpTips = fpTips });
    }

    static SeleccionEstadistica seleccion(const char *destino = "<< Por Pantalla >>")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    QList<QByteArray> lineas(const SeleccionEstadistica &sel = seleccion())
    {
        prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(ListadoPropinasFecha(sel, c).ok());
        QList<QByteArray> l = c.lineasPantalla();
        while (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }

    std::unique_ptr<test::HistoriaVentas> historia;
    QTemporaryDir cola;
};

std::string texto(const QList<QByteArray> &l)
{
    return QByteArray(l.join('\n')).toStdString();
}

// A tip is counted once, under the method of the slot the charge marked as carrying it,
// whatever the slots' amounts; a document stored without the mark takes the first slot of the
// tip's amount, else its first slot. The totals list each code whose tips are not 0, in code
// order, then all the tips.
TEST_P(PropinasFechaTest, EachTipOnceUnderTheSlotThatCarriesIt)
{
    const QDate dia(2026, 3, 14);
    const struct
    {
        const char *caso;
        const char *tips;
        QList<std::pair<int, QString>> pagos;
        QVariant fpTips;
        QByteArray linea;
        QList<QByteArray> totales;
    } casos[] = {
        { "a tip in a slot of its own", "2.50",
            { { 1, QStringLiteral("20.00") }, { 2, QStringLiteral("2.50") } }, 1,
            lineaDocumento("7", "14/03/2026", "2,50", { "Visa" }),
            { total("Visa", "2,5"), total("Total", "2,5") } },
        { "a tip inside a larger payment: Visa 32,00 carrying 2,00", "2.00",
            { { 1, QStringLiteral("5.00") }, { 2, QStringLiteral("32.00") } }, 1,
            lineaDocumento("7", "14/03/2026", "2,00", { "Visa" }),
            { total("Visa", "2"), total("Total", "2") } },
        { "two slots equal to the tip", "0.30",
            { { 1, QStringLiteral("0.30") }, { 2, QStringLiteral("0.30") } }, 1,
            lineaDocumento("7", "14/03/2026", "0,30", { "Visa" }),
            { total("Visa", "0,3"), total("Total", "0,3") } },
        { "a slot of the tip's amount that does not carry it", "2.00",
            { { 1, QStringLiteral("2.00") }, { 2, QStringLiteral("22.00") } }, 1,
            lineaDocumento("7", "14/03/2026", "2,00", { "Visa" }),
            { total("Visa", "2"), total("Total", "2") } },
        { "a method past code 11", "1.00",
            { { 1, QStringLiteral("9.00") }, { 14, QStringLiteral("1.00") } }, 1,
            lineaDocumento("7", "14/03/2026", "1,00", { "Propina en sobre" }),
            { total("Propina en sobre", "1"), total("Total", "1") } },
        { "a negative tip", "-2.00", { { 2, QStringLiteral("-2.00") } }, 0,
            lineaDocumento("7", "14/03/2026", "-2,00", { "Visa" }),
            { total("Visa", "-2"), total("Total", "-2") } },
        { "no mark: the slot of the tip's amount", "2.50",
            { { 1, QStringLiteral("20.00") }, { 2, QStringLiteral("2.50") } }, {},
            lineaDocumento("7", "14/03/2026", "2,50", { "Visa" }),
            { total("Visa", "2,5"), total("Total", "2,5") } },
        { "no mark and no slot of its amount: the first slot", "2.50",
            { { 2, QStringLiteral("22.50") }, { 1, QStringLiteral("5.00") } }, {},
            lineaDocumento("7", "14/03/2026", "2,50", { "Visa" }),
            { total("Visa", "2,5"), total("Total", "2,5") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        cierra(1, 7, c.tips, c.pagos, 0, dia, c.fpTips);
        const QList<QByteArray> l = lineas();
        EXPECT_TRUE(l.contains(c.linea)) << texto(l);
        const qsizetype bloque = l.indexOf(etiqueta("Total Propinas"));
        ASSERT_GT(bloque, 0) << texto(l);
        EXPECT_EQ(l.mid(bloque + 2, l.size() - bloque - 3), c.totales) << texto(l);
        EXPECT_EQ(l.back(), QByteArray(3, ' ') + QByteArray(71, '-'));
    }
}

// A day's tips, each carried by a slot of another amount or beside a slot of its own amount
// (0,10 + 0,20, 2,00 in Visa 32,00): each method's total is the tips of its rows, the last
// line all of them, and each equals what the Z's tips count for that method.
TEST_P(PropinasFechaTest, TheTotalsAreTheRowsAndTheTipsTheZCounts)
{
    const QDate dia(2026, 3, 14);
    cierra(1, 1, "0.10", { { 2, QStringLiteral("10.10") } }, 0, dia, 0);
    cierra(
        1, 2, "0.20", { { 1, QStringLiteral("5.00") }, { 2, QStringLiteral("0.20") } }, 0, dia, 1);
    cierra(
        1, 3, "2.00", { { 1, QStringLiteral("2.00") }, { 2, QStringLiteral("32.00") } }, 0, dia, 1);
    cierra(
        1, 4, "0.30", { { 1, QStringLiteral("0.30") }, { 2, QStringLiteral("0.30") } }, 0, dia, 0);
    const QList<QByteArray> l = lineas();
    const qsizetype bloque = l.indexOf(etiqueta("Total Propinas"));
    ASSERT_GT(bloque, 0) << texto(l);
    EXPECT_EQ(l.mid(bloque + 2, l.size() - bloque - 3),
        (QList<QByteArray> {
            total("Efectivo", "0,3"), total("Visa", "2,3"), total("Total", "2,6") }))
        << texto(l);
    const auto z = db().query(QStringLiteral("SELECT Descripcion, SUM(Tips) FROM Tips_FPagoZ "
                                             "WHERE Departamento = 1 GROUP BY Descripcion "
                                             "ORDER BY Descripcion"));
    ASSERT_TRUE(z.ok()) << z.error().toStdString();
    std::map<QString, platform::Importe> delZ;
    for (const QSqlRecord &r : *z)
        delZ[r.value(0).toString()]
            = platform::Importe::fromVariant(r.value(1), {}).valueOr(platform::Importe());
    EXPECT_EQ(delZ,
        (std::map<QString, platform::Importe> { { QStringLiteral("Efectivo"), test::eur("0.30") },
            { QStringLiteral("Visa"), test::eur("2.30") } }));
}

// By document number whatever the department, a heading at each change; a delivery note shows
// its number (its tip inside a larger payment counted); a method whose tips add up to 0 has no
// total line; a document without a tip, or outside the range or the period, is not listed. On
// screen and to a spool printer, against the golden files.
TEST_P(PropinasFechaTest, DocumentsByNumberAsTheGoldenFiles)
{
    cierra(1, 3, "1.50", { { 1, QStringLiteral("1.50") }, { 2, QStringLiteral("10.00") } });
    cierra(2, 4, "2.00", { { 2, QStringLiteral("2.00") } }, 0, QDate(2026, 3, 31));
    cierra(1, 5, "-1.50", { { 1, QStringLiteral("-1.50") } });
    cierra(1, 0, "3.00", { { 2, QStringLiteral("33.00") } }, 12);
    cierra(1, 6, "0", { { 1, QStringLiteral("0.00") } });
    cierra(3, 7, "1.00", { { 1, QStringLiteral("1.00") } });
    cierra(1, 8, "1.00", { { 1, QStringLiteral("1.00") } }, 0, QDate(2026, 4, 1));
    const QByteArray b = prueba::comparaPantallaEImpresora(db(), kItem, seleccion(),
        seleccion("Listados;LPT1"), cola.path(), QStringLiteral("propinas_fecha"));
    QList<QByteArray> l = b.split('\n');
    for (QByteArray &x : l)
        x.chop(x.endsWith('\r') ? 1 : 0);
    const QByteArray restaurante = etiqueta("Dpto : Restaurante");
    const QByteArray bar = etiqueta("Dpto : Bar de la Terraza del Jardín Norte");
    EXPECT_EQ(l.count(restaurante), 2) << b.toStdString();
    EXPECT_EQ(l.count(bar), 1) << b.toStdString();
    const QList<QByteArray> esperadas = { lineaDocumento("12", "14/03/2026", "3,00", { "Visa" }),
        lineaDocumento("3", "14/03/2026", "1,50", { "Efectivo" }),
        lineaDocumento("4", "31/03/2026", "2,00", { "Tarjeta de crédito" }),
        lineaDocumento("5", "14/03/2026", "-1,50", { "Efectivo" }) };
    qsizetype antes = 0;
    for (const QByteArray &e : esperadas) {
        const qsizetype en = l.indexOf(e);
        EXPECT_GT(en, antes) << e.toStdString() << "\n" << b.toStdString();
        antes = en;
    }
    EXPECT_EQ(l.indexOf(bar), l.indexOf(esperadas[2]) - 2);
    EXPECT_TRUE(l.contains(total("Tarjeta de crédito", "2"))) << b.toStdString();
    EXPECT_TRUE(l.contains(total("Visa", "3"))) << b.toStdString();
    EXPECT_TRUE(l.contains(total("Total", "5"))) << b.toStdString();
    EXPECT_FALSE(l.contains(total("Efectivo", "0"))) << b.toStdString();
    EXPECT_EQ(l.count(QByteArray("\x0C")), 0);
    EXPECT_EQ(l[0], QByteArray());
    EXPECT_EQ(l[3],
        ListadoTexto::fit(QStringLiteral("LISTADO PROPINAS A FECHA"), QStringLiteral("C"), 80));
    EXPECT_EQ(l[8], QByteArray("     Tiquet          Fecha     Propina  Forma Pago "));
}

// No tip in the selection: the notice, nothing shown or printed; a box that is no number or an
// end before the start: a Spanish reason.
TEST_P(PropinasFechaTest, EmptyAndRefusedSelections)
{
    cierra(1, 3, "0", { { 1, QStringLiteral("10.00") } });
    prueba::ContextoGrabado c(seleccion(), &db());
    EXPECT_TRUE(ListadoPropinasFecha(c.seleccion(), c).ok());
    EXPECT_EQ(c.dialogos,
        QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
    EXPECT_TRUE(c.pantallas.isEmpty());
    for (auto cambia : { +[](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1,5"); },
             +[](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); } }) {
        SeleccionEstadistica sel = seleccion();
        cambia(sel);
        prueba::ContextoGrabado g(sel, &db());
        EXPECT_FALSE(ListadoPropinasFecha(sel, g).ok());
        EXPECT_TRUE(g.pantallas.isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(PropinasFechaTest);

} // namespace propinas_fecha_tests
