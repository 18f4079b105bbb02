// The history window's two workbooks on the demo site, driven by clicks: "Mandar a Excel" writes
// the detailed register, "Listado de Tickets Emitidos" to "<< Excel >>" the invoice totals; both
// saved under listados/ and read back.
#include "documents/FrmAnalisis.h"
#include "documents/LibrosAnalisis.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/PartesZip.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::FrmAnalisis;

namespace libros_ventana_tests {

// Produces two workbooks from one loaded window and checks their cells after reading the saved
// files back. SetUp points the global program path at a temporary folder, pins the clock to the
// day after the last business date and collects the text of every dialog in avisos. The path
// handed to xdg-open is the link between a click and its file: ultimoLibro takes it from the
// recorded arguments and loads the cells. Since that record and avisos both accumulate, the test
// empties them between the first workbook and the second.
class LibrosVentana : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        ASSERT_TRUE(carpeta.isValid());
        rutaPrograma = terminal::cRutaPrograma;
        // QTemporaryDir gives its path without a final slash, so one is added here.
        terminal::cRutaPrograma = carpeta.path() + u'/';
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        Clock::set(QDateTime(Db::toDate(*ultimo).addDays(1), QTime(10, 0)));
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
        documents::registraLibrosAnalisis();
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        Clock::set({});
        terminal::cRutaPrograma = rutaPrograma;
        DbTest::TearDown();
    }

    // The cells of the last workbook opened.
    std::map<QString, QString> ultimoLibro()
    {
        // Exactly one opening is expected on record; with none, an empty map is returned so that
        // the cell checks fail without a crash.
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        EXPECT_EQ(args.size(), 1);
        return args.isEmpty() ? std::map<QString, QString>()
                              : stats::prueba::celdasGuardadas(args.back());
    }
    // Compares only the start of each cell, so a label such as "Total Listado_____ " is found
    // whatever amount follows it.
    static bool tiene(const std::map<QString, QString> &celdas, const QString &texto)
    {
        for (const auto &[ref, valor] : celdas)
            if (valor.startsWith(texto))
                return true;
        return false;
    }

    // Deletes the folder and the workbooks in it when the fixture is destroyed.
    QTemporaryDir carpeta;
    QString rutaPrograma;
    test::ProgramasFalsos falsos;
    FrmAnalisis *w = nullptr;
    QStringList avisos;
};

TEST_P(LibrosVentana, RegisterAndTotalsWorkbooks)
{
    QTest::mouseClick(w->VerDatos, Qt::LeftButton);
    // Anything noted here would also upset the next check, which compares the whole list with a
    // single notice.
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Aviso: Fichero generado") });
    // Not const because operator[] may insert: a missing cell reads as an empty string and fails
    // its comparison.
    auto registro = ultimoLibro();
    EXPECT_EQ(registro[QStringLiteral("A3")], QStringLiteral("REGISTRO TICKETS KUZ DETALLADO"));
    EXPECT_EQ(registro[QStringLiteral("A9")], QStringLiteral("Restaurante"));
    EXPECT_TRUE(tiene(registro, QStringLiteral("sin azúcar(Café solo)")));
    EXPECT_TRUE(tiene(registro, QStringLiteral("Total facturado _____ ")));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    avisos.clear();
    // Drops the record of the first opening; otherwise ultimoLibro would count two.
    QFile::remove(falsos.registro(QStringLiteral("xdg-open")));

    w->cImp->setCaption(QStringLiteral("<< Excel >>"));
    QAction *listado = w->findChild<QAction *>(QStringLiteral("ListadoTickets"));
    // findChild returns null when no action has that object name, and the pointer is used next.
    ASSERT_NE(listado, nullptr);
    listado->trigger();
    // Unlike the register, this workbook is written without a "Fichero generado" notice.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    auto totales = ultimoLibro();
    EXPECT_EQ(totales[QStringLiteral("A1")], QStringLiteral("Bar"));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Total (Restaurante)_____ ")));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Total Listado_____ ")));
    EXPECT_TRUE(tiene(totales, QStringLiteral("Nota: Importes sin I.V.A. incluído")));
}

KUZ_INSTANTIATE_DB_TEST(LibrosVentana);

} // namespace libros_ventana_tests
