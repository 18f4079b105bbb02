// The daily crosstab by payment method: one column per method of the first payment slot, the
// amounts times the first department box's VAT factor, every column totalled; against its
// golden files on screen and on a printer; the per-document view it reads.
#include "common/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/Golden.h"
#include "stats/listados/VentasFechaFormaPago.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;

namespace ventas_fecha_forma_pago_tests {

const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

class VentasFechaFormaPagoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Listados"), QStringLiteral("spool:") + carpeta.filePath("l") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // Department 1's factor is 1.10; department 2's rate 0.21 gives 1.21; department 3
        // has no VAT (factor 1).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 21), (3, 'Terraza', 1, 0);\n"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 2, 'Visa', 1), (1, 3, 'Tarjeta de crédito', 1), "
            "(2, 1, 'Efectivo', 0), (3, 1, 'Efectivo', 0);\n"));
    }
    void TearDown() override
    {
        platform::Clock::set({});
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    // A closed document of `lineas` lines paid `imp0` in slot 0 (and `imp1` in slot 1).
    void documento(int dpto, int dia, int tiquet, int fp0, const char *imp0, int lineas = 1,
        int fp1 = 0, const char *imp1 = "0")
    {
        for (int i = 0; i < lineas; ++i)
            sql(QStringLiteral("INSERT INTO TiraZ (Departamento, FechaHotel, Fecha, N_Tiquet, "
                               "Albaran, Descripcion, Unidades, Importe, Fp0, Imp0, Fp1, Imp1) "
                               "VALUES (%1, '2026-03-%2', '2026-03-%2', %3, 0, 'Plato', 1, 1, "
                               "%4, %5, %6, %7);")
                    .arg(dpto)
                    .arg(dia, 2, 10, QLatin1Char('0'))
                    .arg(tiquet)
                    .arg(fp0)
                    .arg(QString::fromLatin1(imp0))
                    .arg(fp1)
                    .arg(QString::fromLatin1(imp1)));
    }

    SeleccionEstadistica seleccion(const char *destino, const char *dpto = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(dpto);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    QList<QByteArray> lineas(const SeleccionEstadistica &sel)
    {
        prueba::ContextoGrabado c(sel, &db());
        const Status st = VentasFechaFormaPago(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(c.dialogos.isEmpty()) << c.dialogos.join(u'|').toStdString();
        return c.lineasPantalla();
    }

    QTemporaryDir carpeta;
};

// A document counts once whatever its lines, by its first slot only; a day without a method's
// amount shows 0.00; long descriptions are cut to ten; the totals are plain numbers.
TEST_P(VentasFechaFormaPagoTest, OnScreenAndOnAPrinterAsTheGoldenFiles)
{
    documento(1, 1, 1, 1, "10.00", 3);
    documento(1, 1, 2, 2, "20.00", 1, 1, "5.00");
    documento(1, 3, 3, 3, "0.10");
    documento(1, 3, 4, 3, "0.20", 2);
    documento(1, 31, 5, 1, "100.00");
    documento(2, 1, 6, 1, "99.00"); // another department
    documento(1, 1, 7, 9, "99.00"); // a method the department does not have
    const SeleccionEstadistica pantalla = seleccion("<< Por Pantalla >>");
    prueba::ContextoGrabado c(pantalla, &db());
    ASSERT_TRUE(c.ejecuta([&] { return VentasFechaFormaPago(pantalla, c); }).ok());
    EXPECT_TRUE(c.dialogos.isEmpty()) << c.dialogos.join(u'|').toStdString();
    ASSERT_EQ(c.pantallas.size(), 1);
    EXPECT_EQ(c.pantallas[0].first, QStringLiteral("VENTAS x FECHA y Forma de Pago"));
    prueba::comparaConGolden(
        c.pantallas[0].second, QStringLiteral("ventas_fecha_forma_pago_pantalla.txt"));
    const QList<QByteArray> ls = c.lineasPantalla();
    EXPECT_TRUE(ls.contains("       Dia   Efectivo Tarjeta de       Visa "));
    EXPECT_TRUE(ls.contains("01/03/2026      11,00       0,00      22,00 "));
    EXPECT_TRUE(ls.contains("03/03/2026       0,00       0,33       0,00 "));
    EXPECT_TRUE(ls.contains("Totales :          121      0,33        22"));
    EXPECT_TRUE(ls.contains("     Nota: Importes con I.V.A."));
    EXPECT_EQ(c.progresos.last(), QStringLiteral("0/0"));

    const SeleccionEstadistica impresora = seleccion("Listados;LPT1");
    prueba::ContextoGrabado p(impresora, &db());
    ASSERT_TRUE(VentasFechaFormaPago(impresora, p).ok());
    const QList<QByteArray> trabajos = test::trabajosEnCola(carpeta.filePath("l"));
    ASSERT_EQ(trabajos.size(), 1);
    prueba::comparaConGolden(trabajos[0], QStringLiteral("ventas_fecha_forma_pago_impresora.txt"));
}

// The factor is the first department box's (department 1 when blank); a rate gets 1 added, no
// VAT gives the amounts unchanged; the range chooses, never the ticked list; eleven methods
// are all totalled.
TEST_P(VentasFechaFormaPagoTest, TheFactorAndEveryColumnTotalled)
{
    documento(1, 2, 1, 1, "10.00");
    documento(2, 2, 2, 1, "10.00");
    documento(3, 2, 3, 1, "10.00");
    const struct
    {
        const char *dptoIni;
        const char *dptoFin;
        const char *linea;
    } casos[] = {
        { "", "1", "02/03/2026      11,00 " },
        { "2", "2", "02/03/2026      12,10 " },
        { "3", "3", "02/03/2026      10,00 " },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dptoIni);
        SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
        sel.dptoIni = QString::fromLatin1(c.dptoIni);
        sel.dptoFin = QString::fromLatin1(c.dptoFin);
        sel.departamentosMarcados = { 4 }; // the ticked list plays no part
        EXPECT_TRUE(lineas(sel).contains(c.linea));
    }

    QStringList formas;
    for (int k = 1; k <= 11; ++k) {
        formas << QStringLiteral("(4, %1, 'Forma %2', 1)").arg(10 + k).arg(QChar(u'A' + k - 1));
        documento(4, 5, 100 + k, 10 + k, QByteArray::number(k).constData());
    }
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo) VALUES ")
        + formas.join(u',') + u';');
    QByteArray totales = QByteArray("Totales : ") + "  ";
    for (int k = 1; k <= 11; ++k)
        totales += QByteArray::number(k).rightJustified(10, ' ');
    const QList<QByteArray> ls = lineas(seleccion("<< Por Pantalla >>", "4"));
    EXPECT_TRUE(ls.contains(totales)) << QByteArray(ls.join('\n')).toStdString();
}

// A slot stored with its VAT is listed as charged (1,26), never its net times the factor
// (1,15 x 1,10 = 1,27); beside it, a document stored without it still counts its net so.
TEST_P(VentasFechaFormaPagoTest, TheSlotAsChargedWhereStored)
{
    documento(1, 2, 1, 1, "1.15", 2);
    sql(QStringLiteral("UPDATE TiraZ SET Imp0Iva = 1.26 WHERE N_Tiquet = 1;"));
    documento(1, 2, 2, 1, "10.00");
    const QList<QByteArray> ls = lineas(seleccion("<< Por Pantalla >>"));
    EXPECT_TRUE(ls.contains("02/03/2026      12,26 ")) << QByteArray(ls.join('\n')).toStdString();
}

// Nothing in the period: the notice, nothing shown or printed; a box that is no number, or an
// end before the start: its notice.
TEST_P(VentasFechaFormaPagoTest, NoRowsAndBadBoxes)
{
    documento(1, 1, 1, 1, "10.00");
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString aviso;
    } casos[] = {
        { "another month",
            [](SeleccionEstadistica &s) {
                s.fechaIni = QDate(2026, 4, 1);
                s.fechaFin = QDate(2026, 4, 30);
            },
            kNoDatos },
        { "a department that is no number", [](SeleccionEstadistica &s) { s.dptoIni = "1,"; },
            QStringLiteral("Aviso: El departamento inicial «1,» no es un número entero") },
        { "an end before the start",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); },
            QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") },
    };
    for (const auto &c : casos)
        for (const char *destino : { "Listados", "<< Por Pantalla >>" }) {
            SCOPED_TRACE(std::string(c.caso) + " " + destino);
            SeleccionEstadistica sel = seleccion(destino);
            c.cambia(sel);
            prueba::ContextoGrabado ctx(sel, &db());
            const Status st = ctx.ejecuta([&] { return VentasFechaFormaPago(sel, ctx); });
            if (!st.ok())
                common::MuestraAviso(st.error(), QStringLiteral("Aviso"), QString());
            EXPECT_EQ(ctx.dialogos, QStringList({ c.aviso }));
            EXPECT_TRUE(ctx.pantallas.isEmpty());
        }
    EXPECT_TRUE(test::trabajosEnCola(carpeta.filePath("l")).isEmpty());
}

// The view gives one row per document with its first slot, on both engines.
TEST_P(VentasFechaFormaPagoTest, TheViewHasARowPerDocument)
{
    documento(1, 1, 1, 1, "10.00", 3, 2, "4.00");
    documento(1, 1, 2, 2, "0.10");
    documento(1, 2, 2, 2, "0.20", 2);
    const auto filas = db().query(
        QStringLiteral("SELECT Departamento, FechaHotel, N_Tiquet, Albaran, Fp0, Imp0 FROM FactDia "
                       "ORDER BY FechaHotel, N_Tiquet"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    QStringList vistas;
    for (const auto &r : *filas)
        vistas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(r.value(0).toInt())
                      .arg(r.value(1).toDate().toString(Qt::ISODate))
                      .arg(r.value(2).toInt())
                      .arg(r.value(3).toInt())
                      .arg(r.value(4).toInt())
                      .arg(platform::Importe::fromVariant(r.value(5))->toString());
    EXPECT_EQ(vistas,
        QStringList(
            { "1 2026-03-01 1 0 1 10,00", "1 2026-03-01 2 0 2 0,10", "1 2026-03-02 2 0 2 0,20" }));
}

KUZ_INSTANTIATE_DB_TEST(VentasFechaFormaPagoTest);

} // namespace ventas_fecha_forma_pago_tests
