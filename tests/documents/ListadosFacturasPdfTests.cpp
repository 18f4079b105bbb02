// Both invoice listings from "Ver Datos" to the spool printer's PDF, read back as text; and the
// listing without any printer.
#include "documents/ListadoDetalle.h"
#include "documents/ListadoTotales.h"
#include "documents/VistasAnalisis.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "stats/listado/ContextoListado.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "terminal/Globals.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kuz;
using namespace kuz::documents;

namespace listados_facturas_pdf_tests {

// Seeds one paid ticket in a test database, prints it through both invoice listings into a
// temporary spool folder and checks the text of the resulting PDFs. SetUp builds the sale and the
// selection that the tests hand to VerDatos and the print functions; pdf() then picks up the
// printed file, and contexto() supplies the listing context. The printer setup is shared by the
// whole process, so TearDown has to undo it. A second test takes the printer away and expects an
// error instead of a PDF.
class ListadosFacturasPdf : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // The spool: target makes printing to "Laser" leave its PDF inside carpeta, where pdf()
        // looks for it.
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Laser"), QStringLiteral("spool:") + carpeta.path() } });
        terminal::cMonedaDpto = QStringLiteral("EUR");
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Visa"));
        test::LineaVenta l;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = 7;
        l.desc = QStringLiteral("sin azúcar");
        l.unidades = 2;
        l.importe = QStringLiteral("21.25");
        l.fechaHotel = QDate(2026, 3, 14);
        // Two units at 21.25 make 42.50, which the payments 30.00 + 12.50 cover exactly; the tests
        // look for the sum with a decimal comma, 42,50.
        l.pagos = { { 1, QStringLiteral("30.00") }, { 2, QStringLiteral("12.50") } };
        h.cerrada(l);
        sel.cFecha = sel.cFechaFin = QDate(2026, 3, 14);
        sel.cImp = QStringLiteral("Laser");
    }
    void TearDown() override
    {
        printing::ReiniciaImpresionPagina();
        // Left configured, the shared printer would still point into carpeta, which is deleted
        // along with the fixture.
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    // The text of the one PDF printed since the last call, removed after reading.
    QString pdf()
    {
        QStringList pdfs;
        for (QDirIterator it(carpeta.path(), { QStringLiteral("*.pdf") }, QDir::Files,
                 QDirIterator::Subdirectories);
             it.hasNext();)
            pdfs << it.next();
        // EXPECT and not ASSERT, because the method returns a value; with no file, the empty text
        // makes the caller's contains checks fail as well.
        EXPECT_EQ(pdfs.size(), 1);
        if (pdfs.isEmpty())
            return {};
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
            { QStringLiteral("-layout"), pdfs[0], QStringLiteral("-") });
        p.waitForFinished();
        // With the file gone, the next call can again expect exactly one PDF, so one test can
        // print twice.
        QFile::remove(pdfs[0]);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // A listing's context on the fixture's connection, as the window's without it.
    stats::ContextoListado &contexto()
    {
        // A new call destroys the context of the call before, so the returned reference must not
        // be kept across calls.
        m_contexto = std::make_unique<stats::ContextoListado>(db(), stats::SeleccionEstadistica());
        m_contexto->alOcupar = [](bool) {};
        return *m_contexto;
    }

    QTemporaryDir carpeta;
    SeleccionAnalisis sel;
    std::unique_ptr<stats::ContextoListado> m_contexto;
};

TEST_P(ListadosFacturasPdf, BothListingsFromTheGridToTheSpool)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    auto filas = VerDatos(db(), sel);
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_TRUE(ImprimeDetalle(sel, filas->filas, contexto()).ok());
    const QString detalle = pdf();
    // With a single sale, 42,50 has to appear both as the department's total and as the listing's
    // total.
    for (const char *t : { "Listado de Facturas", "Fecha: 14/03/26 (Detallado)", "Café(sin azúcar)",
             "Efectivo:", "30,00", "Visa:", "12,5", "42,50", "Total (Restaurante)_____ 42,50",
             "Total Listado_____ 42,50", "Nota: Importes sin I.V.A. incluído" })
        EXPECT_TRUE(detalle.contains(QString::fromUtf8(t))) << t << "\n" << detalle.toStdString();

    ASSERT_TRUE(ImprimeTotales(sel, contexto()).ok());
    const QString totales = pdf();
    for (const char *t : { "Listado de Facturas", "Efectivo", "Visa", "12,50",
             "Total (Restaurante)_____ 42,50", "Total Listado_____ 42,50" })
        EXPECT_TRUE(totales.contains(QString::fromUtf8(t))) << t << "\n" << totales.toStdString();
    // Both listings share the title, so the missing "(Detallado)" is what tells the totals PDF
    // from the detailed one.
    EXPECT_FALSE(totales.contains(u"(Detallado)"));
}

TEST_P(ListadosFacturasPdf, WithoutAPrinterTheOpenersNotice)
{
    // Takes back the printer of SetUp: the rows can still be read, but neither listing has
    // anywhere to print.
    platform::RawPrinter::shared().configure({});
    sel.cImp = QStringLiteral("<< Por Pantalla >>");
    auto filas = VerDatos(db(), sel);
    ASSERT_TRUE(filas.ok());
    const auto detalle = ImprimeDetalle(sel, filas->filas, contexto());
    ASSERT_FALSE(detalle.ok());
    EXPECT_EQ(detalle.error(), QStringLiteral("No hay ninguna impresora predeterminada"));
    EXPECT_FALSE(ImprimeTotales(sel, contexto()).ok());
}

KUZ_INSTANTIATE_DB_TEST(ListadosFacturasPdf);

} // namespace listados_facturas_pdf_tests
