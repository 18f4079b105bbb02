// The history window on the demo site: "Imprimir Copia Albaran" and "Imprimir" under
// lImpresionCundro, pressed offscreen, with the jobs they leave in the spool.
#include "documents/FrmAnalisis.h"

#include "documents/ComandosReemision.h"
#include "documents/RutinasReemision.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace copias_analisis_tests {

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::documents;

class CopiasAnalisis : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        loadDemo();
        ASSERT_TRUE(carpeta.isValid());
        guardados = terminal::Param;
        terminal::cIDKuz = QStringLiteral("1");
        // The demo terminal's own parameters.
        terminal::CargaParametros(terminal::cIDKuz);
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
        registraReemision();
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
        RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        RawPrinter::shared().configure({});
        printing::ReiniciaImpresionPagina();
        terminal::Param = guardados;
        Clock::set({});
        DbTest::TearDown();
    }

    // The window on a department of the demo, as its picker leaves it.
    void departamento(int dpto)
    {
        auto nombre = db().scalar(
            QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = ?"),
            { dpto });
        ASSERT_TRUE(nombre.ok());
        w->cCodDpto->setCaption(QString::number(dpto));
        w->cDpto->setCaption(nombre->toString());
    }
    QStringList ficheros(const QString &patron) const
    {
        QStringList r;
        QDirIterator it(carpeta.path(), { patron }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }

    QTemporaryDir carpeta;
    terminal::TerminalParams guardados;
    FrmAnalisis *w = nullptr;
    QStringList avisos;
};

// A delivery note of the demo's history copied from the menu, on the department's ticket
// printer; a ticket of its day in the page layout from "Imprimir", a PDF whose page shows the
// copy (rendered to /tmp for a look).
TEST_P(CopiasAnalisis, MenuAndKeyPrintTheCopies)
{
    auto nota = db().first(QStringLiteral("SELECT Departamento, Albaran, FechaHotel FROM TiraZ "
                                          "WHERE Albaran > 0 ORDER BY FechaHotel DESC LIMIT 1"));
    ASSERT_TRUE(nota.ok() && nota->has_value());
    const int dpto = (*nota)->value(0).toInt();
    departamento(dpto);
    w->RTiquet->setText(QString::number((*nota)->value(1).toInt()));
    QAction *a = w->findChild<QAction *>(QStringLiteral("ImprimirAlbaran"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_TRUE(avisos.isEmpty()) << test::lista(avisos);
    const QStringList prn = ficheros(QStringLiteral("*.prn"));
    ASSERT_EQ(prn.size(), 1);
    const QList<QByteArray> jobs = test::trabajosEnCola(QFileInfo(prn.front()).absolutePath());
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.front().contains("Factura    : ")) << jobs.front().toStdString();
    EXPECT_TRUE(jobs.front().contains("====COPIA===="));

    // A ticket of that day, in the page layout.
    auto tiquet = db().first(QStringLiteral("SELECT N_Tiquet FROM TiraZ WHERE Departamento = ? "
                                            "AND FechaHotel = ? AND N_Tiquet > 0 LIMIT 1"),
        { dpto, (*nota)->value(2) });
    ASSERT_TRUE(tiquet.ok() && tiquet->has_value());
    auto impresora = db().scalar(
        QStringLiteral("SELECT Impresora1 FROM Departamentos WHERE IdDepartamento = ?"), { dpto });
    ASSERT_TRUE(impresora.ok());
    // With a logo of the program folder at the sheet's corner.
    QDir(Paths::programFolder()).mkpath(QStringLiteral("imagenes"));
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(200, 40, 40));
    ASSERT_TRUE(
        logo.save(QDir(Paths::programFolder()).filePath(QStringLiteral("imagenes/logo.png"))));
    terminal::Param.lImprimeEMF = QStringLiteral("1");
    terminal::Param.lRutaImagenEMF = QStringLiteral("imagenes/logo.png");
    terminal::Param.lAnchoImagenEMF = QStringLiteral("4");
    terminal::Param.lAltoImagenEMF = QStringLiteral("2");
    terminal::Param.lImpresionCundro = QStringLiteral("2");
    terminal::Param.lTicketComp = QStringLiteral("0");
    terminal::Param.nCabecera = 1;
    terminal::Param.nMargenIzq = 1;
    w->cImp->setCaption(impresora->toString());
    w->cFecha->setDate(Db::toDate((*nota)->value(2)));
    w->RTiquet->setText(QString::number((*tiquet)->value(0).toInt()));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << test::lista(avisos);
    const QStringList pdf = ficheros(QStringLiteral("*.pdf"));
    ASSERT_EQ(pdf.size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf.front(),
            QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Forma de Pago"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Camarero"))) << texto.toStdString();
    QProcess imagenes;
    imagenes.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf.front() });
    ASSERT_TRUE(imagenes.waitForFinished(20000));
    // A heading of two lines, then one line a picture.
    EXPECT_EQ(QString::fromUtf8(imagenes.readAllStandardOutput()).trimmed().split(u'\n').size(), 3);
    // The sheet as a picture, to look at.
    QProcess::execute(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf.front(),
            QStringLiteral("/tmp/copia_pagina_%1").arg(isPostgres() ? 1 : 0) });
}

KUZ_INSTANTIATE_DB_TEST(CopiasAnalisis);

} // namespace copias_analisis_tests
