// "Listado de Tickets Emitidos" from the history window on the demo site: the totals listing,
// then with "Detalle" the detailed one, each a PDF of the spool printer chosen in cImp.
#include "documents/FrmAnalisis.h"
#include "documents/ListadosFacturas.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"

#include <QAction>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::FrmAnalisis;

namespace ventana_listados_facturas_tests {

// The clock, printers, dialog script and open form are shared beyond one test, so whatever SetUp
// changes here TearDown must put back.
class VentanaListadosFacturas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A return from the base SetUp does not end this one, so a skip or fatal failure has to be
        // checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        // The day after the last hotel date makes "yesterday" a day with sales: with a last date
        // of 28 February the clock reads 1 March, 10:00.
        Clock::set(QDateTime(Db::toDate(*ultimo).addDays(1), QTime(10, 0)));
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure(
            { { QStringLiteral("Laser"), QStringLiteral("spool:") + carpeta.path() } });
        documents::registraListadosFacturas();
        // Each dialog is recorded and accepted at once, so none waits for a user and an empty
        // avisos means that no notice appeared.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        // The script captures this fixture, so it must be gone before the fixture is. GoogleTest
        // also runs TearDown after a skipped or failed SetUp, when the form may never have been
        // opened.
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        printing::ReiniciaImpresionPagina();
        RawPrinter::shared().configure({});
        Clock::set({});
        DbTest::TearDown();
    }
    QStringList pdfs() const
    {
        QStringList r;
        for (QDirIterator it(carpeta.path(), { QStringLiteral("*.pdf") }, QDir::Files,
                 QDirIterator::Subdirectories);
             it.hasNext();)
            r << it.next();
        // Directory iteration has no guaranteed order; sorting keeps the list stable.
        r.sort();
        return r;
    }
    void listado()
    {
        QAction *a = w->findChild<QAction *>(QStringLiteral("ListadoTickets"));
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_NE(a, nullptr);
        a->trigger();
    }

    QTemporaryDir carpeta;
    FrmAnalisis *w = nullptr;
    QStringList avisos;
};

TEST_P(VentanaListadosFacturas, TotalsThenDetailToTheChosenPrinter)
{
    // The grid must hold rows before a listing is asked for, otherwise the checks below would say
    // nothing about printing.
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    ASSERT_GT(w->dxDBGrid->gridModel().rowCount(), 0);
    w->cImp->setCaption(QStringLiteral("Laser"));
    listado();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(pdfs()[0].endsWith(u"Listado de Facturas.pdf")) << pdfs()[0].toStdString();
    QTest::mouseClick(w->cDetalle, Qt::LeftButton);
    // Confirms that the simulated click really ticked the box; without it the second run could
    // repeat the totals listing unnoticed.
    ASSERT_TRUE(w->cDetalle->isChecked());
    listado();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // The count covers both runs, so the detailed listing must add a file and not overwrite the
    // first.
    EXPECT_EQ(pdfs().size(), 2);
    // No printer at all: the opener's notice, and no file.
    RawPrinter::shared().configure({});
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    listado();
    EXPECT_EQ(avisos.join(u'\n').toStdString(),
        "Listado de Facturas: No hay ninguna impresora predeterminada");
}

KUZ_INSTANTIATE_DB_TEST(VentanaListadosFacturas);

} // namespace ventana_listados_facturas_tests
