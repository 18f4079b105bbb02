// "Ventas por platos(Tarifas)": what a line adds at each of the three prices, the listing on a
// spool printer and on screen against its golden files, and the selection's notices.
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasPlatosTarifa.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/TestEnvironment.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Importe;
using kuz::platform::Status;

namespace ventas_platos_tarifa_tests {

// Tests one sales listing at two levels. A table of lines goes straight through CifrasTarifa and
// checks the six figures that come back, with no database involved. The fixture then fills a test
// database, points the printer at a spool folder and runs the whole listing with a recording
// context, which keeps the notices, screens, progress and busy states. Rows go in through lineas,
// a selection comes from seleccion, and printed jobs are read back from the spool with impresos.
// Clock, printer setup and terminal parameters are shared by the process, so SetUp sets them
// before each test.
Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

std::vector<Importe> cifras(std::initializer_list<const char *> textos)
{
    std::vector<Importe> v;
    for (const char *t : textos)
        v.push_back(imp(t));
    return v;
}

TEST(VentasPlatosTarifaCifras, WhatALineAddsAtEachPrice)
{
    // The six expected figures are units and amount for price 1, then price 2, then price 3.
    // Examples: 6.60 / 1.10 = 6.00; a factor of 0.10 leaves 4.50 as it is; 1.5 units count 2 and
    // 0.5 count 0; 1000 pesetas / 166.386 = 6.01, not divided again by 1.10; three equal lines of
    // 0.10 give 3 units and 0.30; 0.30 at 50 is 0.15, and 0.15 / 1.10 rounds to 0.14.
    const struct
    {
        const char *caso;
        LineaTarifa linea;
        // The department's price factor. The cases with 1.10 divide euro amounts by it, while
        // those with 0.10 or 1 leave the amount unchanged.
        double f;
        std::vector<Importe> esperadas;
    } casos[] = {
        { "price 1, net of 1.10", { {}, {}, 1, 3, { imp("2.20"), {}, {} }, imp("6.60"), "EUR" },
            1.10, cifras({ "3", "6.00", "0", "0", "0", "0" }) },
        { "price 2 at F 0.10: nothing divided; 1.5 units count 2",
            { {}, {}, 2, 1.5, { {}, imp("3.00"), {} }, imp("4.50"), "EUR" }, 0.10,
            cifras({ "0", "0", "2", "4.50", "0", "0" }) },
        { "half a unit counts none, its amount counts",
            { {}, {}, 1, 0.5, { {}, {}, imp("2.00") }, imp("1.00"), "EUR" }, 1,
            cifras({ "0", "0", "0", "0", "0", "1.00" }) },
        { "no price but an amount: amount 1, no units",
            { {}, {}, 1, 1, { {}, {}, {} }, imp("5.50"), "EUR" }, 1.10,
            cifras({ "0", "5.00", "0", "0", "0", "0" }) },
        { "pesetas in euros, per line, no VAT division",
            { {}, {}, 1, 1, { imp("1000"), {}, {} }, imp("1000"), "PTA" }, 1.10,
            cifras({ "1", "6.01", "0", "0", "0", "0" }) },
        { "another currency: units only", { {}, {}, 1, 2, { imp("4"), {}, {} }, imp("8"), "USD" },
            1.10, cifras({ "2", "0", "0", "0", "0", "0" }) },
        { "no currency: units only", { {}, {}, 1, 2, { {}, imp("4"), {} }, imp("8"), {} }, 1,
            cifras({ "0", "0", "2", "0", "0", "0" }) },
        { "three equal lines", { {}, {}, 1, 1, { imp("0.10"), {}, {} }, imp("0.10"), "EUR", 3 }, 1,
            cifras({ "3", "0.30", "0", "0", "0", "0" }) },
        { "a return", { {}, {}, 1, -2, { {}, imp("1.10"), {} }, imp("-2.20"), "EUR" }, 1.10,
            cifras({ "0", "0", "-2", "-2.00", "0", "0" }) },
        { "half price: as charged, 0,15",
            { {}, {}, 1, 2, { imp("0.15"), {}, {} }, imp("0.30"), "EUR", 1, 50 }, 1.10,
            cifras({ "2", "0.14", "0", "0", "0", "0" }) },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CifrasTarifa(c.linea, c.f), c.esperadas);
    }
}

// Compared with the whole recorded dialog, so the "Aviso: " prefix and the final dots count.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

class VentasPlatosTarifaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The return leaves only this SetUp. If the base skipped or failed, no folder, printer or
        // rows should be prepared on top of it.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.filePath("l") + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
        // A fixed time keeps anything taken from the clock the same on every run, which a byte
        // comparison needs. The day also lies just after the March period that the selections ask
        // for.
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // Department 1 prices include 10 % VAT (1.10), department 2's exclude it (0.10).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carnes'), "
            "(2, 'Bebidas'), (3, 'a'), (4, 'B'), (5, 'á'), (6, ''), (7, 'Postres');\n"));
    }
    // Undoes the process-wide clock and printer setup, so no later test prints into this test's
    // folder, which is deleted with the fixture object.
    void TearDown() override
    {
        platform::Clock::set({});
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    // Closed lines: (department, day of March, family, code, description, units, unit price,
    // tariff, currency), one statement.
    struct Linea
    {
        int dpto;
        int dia;
        int familia;
        int codigo;
        QString descripcion;
        // Units and price are SQL number texts that go into the statement without quotes, so they
        // need a decimal point.
        const char *unidades;
        const char *importe;
        // A null pointer becomes SQL NULL, which differs from an empty text; the currency works
        // the same way, but is EUR when left out.
        const char *tarifa;
        const char *moneda = "EUR";
    };
    // Needs at least one line, since an empty list would leave VALUES with nothing after it.
    // Descriptions are pasted between quotes as they are, so they must hold no apostrophe and no %
    // followed by a digit, which a later arg call would replace. The day is padded to two digits:
    // 3 gives '2026-03-03'.
    void lineas(const std::vector<Linea> &ls)
    {
        QStringList valores;
        for (const Linea &l : ls)
            valores << QStringLiteral("(%1, '2026-03-%2', %3, %4, '%5', %6, %7, %8, %9)")
                           .arg(l.dpto)
                           .arg(l.dia, 2, 10, QLatin1Char('0'))
                           .arg(l.familia)
                           .arg(l.codigo)
                           .arg(l.descripcion)
                           .arg(QString::fromLatin1(l.unidades), QString::fromLatin1(l.importe),
                               l.tarifa ? QStringLiteral("'%1'").arg(QString::fromLatin1(l.tarifa))
                                        : QStringLiteral("NULL"),
                               l.moneda ? QStringLiteral("'%1'").arg(QString::fromLatin1(l.moneda))
                                        : QStringLiteral("NULL"));
        // The column order must match the order of the nine placeholders above.
        sql(QStringLiteral("INSERT INTO TiraZ (Departamento, FechaHotel, Categoria, Codigo, "
                           "Descripcion, Unidades, Importe, Tarifa, Moneda) VALUES ")
            + valores.join(QStringLiteral(", ")) + QStringLiteral(";"));
    }

    // A month of both departments, enough dishes to cross every page threshold: a detail line
    // after line 58, a family block after 55, the closing after 50; one dish text in two
    // families, keys that collations order apart.
    void mes()
    {
        // The loops and single rows give 123 lines for 119 pairs of family and code, because the
        // five Entrecot lines of family 1 share code 50. Changing any count or text moves the page
        // breaks, and both golden files must then change too.
        std::vector<Linea> ls;
        for (int i = 1; i <= 44; ++i)
            ls.push_back({ 1, 3, 1, i, QStringLiteral("Carne %1").arg(i, 2, 10, QLatin1Char('0')),
                "1", "11.00", nullptr });
        // One dish at all three prices in both departments, halves to even.
        ls.push_back({ 1, 4, 1, 50, QStringLiteral("Entrecot"), "1.5", "22.00", nullptr });
        // Half a unit rounds to 0 while the 1.5 before it rounds to 2, so this line adds money to
        // the dish but no units.
        ls.push_back({ 1, 4, 1, 50, QStringLiteral("Entrecot"), "0.5", "24.20", "M" });
        ls.push_back({ 2, 5, 1, 50, QStringLiteral("Entrecot"), "2", "20.00", "T" });
        ls.push_back({ 1, 6, 1, 50, QStringLiteral("Entrecot"), "1", "0", nullptr });
        // Pesetas within a dish otherwise sold in euros: 1000 enter as 6.01, as in the table of
        // figures.
        ls.push_back({ 1, 6, 1, 50, QStringLiteral("Entrecot"), "1", "1000", nullptr, "PTA" });
        ls.push_back({ 1, 7, 2, 1, QStringLiteral("Agua"), "3", "2.20", "M" });
        ls.push_back({ 1, 7, 2, 2, QStringLiteral("Entrecot"), "1", "1.10", nullptr });
        // Codes start at 11 to stay clear of Agua and Entrecot, codes 1 and 2 of this family. The
        // numbers are not padded, so as text "Refresco 10" comes before "Refresco 2".
        for (int i = 1; i <= 11; ++i)
            ls.push_back(
                { 2, 8, 2, 10 + i, QStringLiteral("Refresco %1").arg(i), "2", "1.5", nullptr });
        // Plain byte order gives B, a, á, while a language-aware order gives a, á, B; these rows,
        // with the empty name, fix which one the listing follows.
        ls.push_back({ 1, 9, 3, 1, QStringLiteral("a"), "1", "1.10", nullptr });
        ls.push_back({ 1, 9, 4, 1, QStringLiteral("B"), "1", "1.10", "T" });
        ls.push_back({ 1, 9, 5, 1, QStringLiteral("á"), "1", "1.10", nullptr, "USD" });
        ls.push_back({ 1, 9, 6, 1, QString(), "1", "1.10", nullptr });
        // Code 1 of family 5 is already taken by "á", hence 1 + i, which gives codes 2 to 36.
        for (int i = 1; i <= 35; ++i)
            ls.push_back({ 1, 9, 5, 1 + i,
                QStringLiteral("Vino %1").arg(i, 2, 10, QLatin1Char('0')), "1", "2.75", "M" });
        for (int i = 1; i <= 22; ++i)
            ls.push_back({ 2, 10, 7, i, QStringLiteral("Postre %1").arg(i), "1", "4.00", "T" });
        lineas(ls);
    }

    // The base selection, departments 1 to 2 and all of March; tests change their own copy, so
    // each difference stands out.
    SeleccionEstadistica seleccion(const char *destino)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }

    // Must read the same path that SetUp gave the printer. Jobs add up during a test, and each
    // test starts with an empty folder.
    QList<QByteArray> impresos() const { return test::trabajosEnCola(carpeta.filePath("l")); }

    QTemporaryDir carpeta;
};

// The listing's bytes against a golden CP1252 file of tests/stats/golden; a mismatch leaves
// what came out in /tmp for a look.
void comparaConFichero(const QByteArray &salida, const QString &nombre)
{
    // ASSERT_ macros need a function returning void, and a failed one leaves only this helper: the
    // calling test goes on.
    QFile f(test::sourceDir() + QStringLiteral("/tests/stats/golden/") + nombre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    const QByteArray esperado = f.readAll();
    if (salida != esperado) {
        QFile fuera(QStringLiteral("/tmp/") + nombre);
        if (fuera.open(QIODevice::WriteOnly))
            fuera.write(salida);
        // A failure that does not stop the test, so a wrong printer file still lets the screen be
        // compared.
        ADD_FAILURE() << nombre.toStdString() << " differs; written to "
                      << fuera.fileName().toStdString();
    }
}

TEST_P(VentasPlatosTarifaTest, OnAPrinterAndOnScreenAsTheGoldenFiles)
{
    mes();
    // ejecutaListado looks the listing up by name, so registration comes first; the direct call
    // further down does not need it.
    registraListados();
    {
        const SeleccionEstadistica sel = seleccion("Listados;LPT1");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("ventasPlatosTarifa"), sel, c));
        EXPECT_TRUE(c.dialogos.isEmpty()) << c.dialogos.join(u'\n').toStdString();
        const QList<QByteArray> trabajos = impresos();
        ASSERT_EQ(trabajos.size(), 1);
        comparaConFichero(trabajos[0], QStringLiteral("ventas_platos_tarifa_impresora.txt"));
        EXPECT_EQ(c.progresos.last(), QStringLiteral("0/0"));
        EXPECT_EQ(c.ocupado, QList<bool>({ true, false }));
    }
    const SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(VentasPlatosTarifa(sel, c).ok());
    ASSERT_EQ(c.pantallas.size(), 1);
    EXPECT_EQ(c.pantallas[0].first, QStringLiteral("VENTAS POR PLATOS (Comparativa de Precios)"));
    comparaConFichero(c.pantallas[0].second, QStringLiteral("ventas_platos_tarifa_pantalla.txt"));
    // Still the one job from the printer run: the screen run added none.
    EXPECT_EQ(impresos().size(), 1);
}

// Only the department range, the period and the family and code ranges choose the lines; the
// kind, the tariff, the hours, the room and "Día Actual" play no part.
TEST_P(VentasPlatosTarifaTest, WhichLinesCount)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "1", "11.00", nullptr },
        { 1, 3, 2, 1, QStringLiteral("Agua"), "1", "2.20", "T" },
        { 2, 4, 1, 2, QStringLiteral("Chuleta"), "1", "10.00", "M" },
        { 3, 4, 1, 3, QStringLiteral("Cordero"), "1", "10.00", nullptr },
        { 1, 28, 1, 4, QStringLiteral("Pollo"), "1", "10.00", nullptr } });
    // Returns the dish names in the order of the screen lines. A name counts only at the very
    // start of a line, so an indented text is not taken for a dish.
    const auto platos = [&](const SeleccionEstadistica &sel) {
        prueba::ContextoGrabado c(sel, &db());
        const Status st = VentasPlatosTarifa(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        QStringList nombres;
        for (const QByteArray &l : c.lineasPantalla())
            for (const char *p : { "Solomillo", "Agua", "Chuleta", "Cordero", "Pollo" })
                if (l.startsWith(p))
                    nombres << QString::fromLatin1(p);
        return nombres.join(u',');
    };
    SeleccionEstadistica sel = seleccion("<< Por Pantalla >>");
    sel.fechaFin = QDate(2026, 3, 27);
    sel.filtro = FiltroEstadistica::Bebida;
    sel.diaActual = true;
    sel.porHoras = true;
    sel.horaIni = QStringLiteral("23");
    sel.horaFin = QStringLiteral("23");
    sel.filtroHabitacion = true;
    sel.habitacion = QStringLiteral("9");
    // Cordero falls out by department 3 and Pollo by the 28th. The order follows the texts, not
    // the codes: Chuleta has code 2 and Solomillo code 1.
    EXPECT_EQ(platos(sel), QStringLiteral("Agua,Chuleta,Solomillo"));
    sel.porArticuloFamilia = true;
    sel.famIni = sel.famFin = QStringLiteral("1");
    sel.codIni = QStringLiteral("2");
    sel.codFin = QStringLiteral("4");
    // Family 1 with codes 2 to 4 also fits Cordero and Pollo, but the department and the date
    // still keep them out.
    EXPECT_EQ(platos(sel), QStringLiteral("Chuleta"));
    sel.dptoIni.clear();
    sel.dptoFin = QStringLiteral("3");
    sel.fechaFin.reset();
    // With one end of each range empty, department 3 and the 28th come in, and the family and code
    // ranges still hold.
    EXPECT_EQ(platos(sel), QStringLiteral("Chuleta,Cordero,Pollo"));
    // Without a department or a date the ranges wait: every line.
    sel.dptoFin.clear();
    sel.fechaIni.reset();
    // Family 1 and codes 2 to 4 are still set in sel, yet Agua of family 2 and Solomillo of code 1
    // are back.
    EXPECT_EQ(platos(sel), QStringLiteral("Agua,Chuleta,Cordero,Pollo,Solomillo"));
}

// Nothing chosen: the notice, no job and nothing on screen. A box that is no number: its
// notice before any read.
TEST_P(VentasPlatosTarifaTest, NoLinesAndBadBoxes)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "1", "11.00", nullptr } });
    registraListados();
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
        { "a family that is no number",
            [](SeleccionEstadistica &s) {
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("1a");
                // The other three boxes hold valid numbers, so only the first family can cause the
                // notice.
                s.famFin = s.codIni = s.codFin = QStringLiteral("1");
            },
            QStringLiteral("Aviso: La familia inicial «1a» no es un número entero") },
        { "an end before the start",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); },
            QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *destino : { "Listados", "<< Por Pantalla >>" }) {
            SeleccionEstadistica sel = seleccion(destino);
            c.cambia(sel);
            prueba::ContextoGrabado ctx(sel, &db());
            // True for a refused selection as well; the refusal shows only as the single notice
            // recorded below, and the busy state must still end at false.
            ASSERT_TRUE(ejecutaListado(QStringLiteral("ventasPlatosTarifa"), sel, ctx));
            EXPECT_EQ(ctx.dialogos, QStringList({ c.aviso }));
            EXPECT_TRUE(ctx.pantallas.isEmpty());
            EXPECT_EQ(ctx.ocupado, QList<bool>({ true, false }));
            EXPECT_EQ(ctx.progresos.last(), QStringLiteral("0/0"));
        }
    }
    // Checked once after all six runs, three cases by two destinations, since any job would still
    // be in the spool.
    EXPECT_TRUE(impresos().isEmpty());
}

// "<< Excel >>": the listing has no workbook, and its text is refused by that name (the window
// refuses it before the listing runs).
TEST_P(VentasPlatosTarifaTest, AsAWorkbookAPrinterThatNeverOpens)
{
    lineas({ { 1, 3, 1, 1, QStringLiteral("Solomillo"), "1", "11.00", nullptr } });
    const SeleccionEstadistica sel = seleccion("<< Excel >>");
    prueba::ContextoGrabado c(sel, &db());
    // The scripted reply, no, to the dialog this run raises.
    c.respuestas = { false };
    ASSERT_TRUE(VentasPlatosTarifa(sel, c).ok());
    EXPECT_EQ(c.dialogos, QStringList({ test::kNoEsImpresoraExcel }));
    EXPECT_TRUE(c.titulosLibro.isEmpty());
    EXPECT_TRUE(c.pantallas.isEmpty());
    EXPECT_TRUE(impresos().isEmpty());
}

// TEST_P bodies run only through an instantiation; the plain TEST of the figures does not depend
// on it.
KUZ_INSTANTIATE_DB_TEST(VentasPlatosTarifaTest);

} // namespace ventas_platos_tarifa_tests
