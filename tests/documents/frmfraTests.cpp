// The invoice listing window on the demo site, opened by its name as nothing else opens it:
// its initial state, the date's calendar, the department picker and "Todos", a blank date, and
// both listings of a day of the demo's history in the viewer.
#include "closing/ProcesoZ.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmDptos.h"
#include "documents/frmfra.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::frmfra;
using kuz::test::t;

namespace frmfra_tests {

// Each test starts from a freshly loaded demo, on a terminal set to department 1 with the window
// registered, and leaves the process-wide settings it touched (dialog script, clock, loaded
// picker) cleared for the next one.
class FrmfraVentana : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked here before the demo is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        terminal::Param.lTavon = QStringLiteral("0");
        terminal::Param.lAccesoDptos = QStringLiteral("0");
        terminal::cMonedaDpto = QStringLiteral("EUR");
        frmfra::registra();
    }
    void TearDown() override
    {
        // The script captures locals of the test body by reference, and these are gone by now, so
        // it is replaced before anything else can open a dialog.
        Modal::script({});
        Forms::unload<dialogs::frmDptos>();
        Clock::set({});
        DbTest::TearDown();
    }
};

TEST_P(FrmfraVentana, OpensOnTodayAndListsADayOfTheDemo)
{
    // The newest day with numbered tickets and, within it, the highest Z. Both the query and its
    // optional row are checked before the double dereference below.
    auto ultimo = db().first(
        QStringLiteral("SELECT FechaHotel, Z FROM TiraZ WHERE Departamento = 1 AND N_Tiquet > 0 "
                       "ORDER BY FechaHotel DESC, Z DESC LIMIT 1"));
    ASSERT_TRUE(ultimo.ok() && ultimo->has_value());
    const QDate dia = Db::toDate((**ultimo).value(0));
    const QString z = (**ultimo).value(1).toString();
    // The clock stands one day after the listed day, so the date the window opens with differs
    // from the one picked later and the pick shows in the box.
    Clock::set(QDateTime(dia.addDays(1), QTime(10, 0)));
    const QString hoy = dia.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));

    QStringList vistos, avisos;
    QString captura;
    // Set once the script reaches the window. Without it, a run that never got there would skip
    // the checks inside the script and still look good.
    bool abierta = false;
    // Called for each modal dialog, also for those opened by a press or click made inside the
    // window's own branch. Such a nested call ends before the press returns, so its effects on
    // vistos and avisos can be checked on the next line.
    Modal::script([&](QDialog &d) {
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistos << v->cTexto->toPlainText();
            EXPECT_TRUE(test::guardaEnPantalla(*v, captura));
            EXPECT_TRUE(
                test::guardaEnPantalla(*v, captura + QStringLiteral("-1920"), QSize(1920, 1080)));
            QTest::mouseClick(v->bCerrar, Qt::LeftButton);
            return;
        }
        if (auto *p = qobject_cast<dialogs::frmDptos *>(&d)) {
            p->dxDBGrid1->moveTo(1); // the second department
            p->bAceptar->press();
            return;
        }
        auto *w = qobject_cast<frmfra *>(&d);
        if (!w) {
            // What is none of the three known dialogs counts as a notice: its text is kept and it
            // is accepted so that the run goes on. An unexpected one shows up in the check after
            // the window closes.
            avisos << test::textoDialogo(d);
            d.accept();
            return;
        }
        abierta = true;
        // Centred, 4830 x 2850 twips under its title drawn inside, today, all departments, the
        // screen.
        const QLabel *titulo = titleInside(*w);
        // A failed ASSERT in here leaves only the lambda, not the test.
        ASSERT_TRUE(titulo);
        EXPECT_EQ(t(titulo->text()), "Listado de Facturas");
        // The height of the inner title is added only for the size at opening; the sizes checked
        // after the calendar opens and closes are the bare twips.
        EXPECT_EQ(w->size(), QSize(w->twips(4830), w->twips(2850) + titulo->height()));
        const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
        // (The offscreen platform shows a dialog a frame's width off where it was put.)
        EXPECT_LE((w->frameGeometry().center() - pantalla.center()).manhattanLength(), 4);
        EXPECT_EQ(w->cFecha->text(), hoy);
        EXPECT_EQ(w->cZ->text(), QString());
        EXPECT_EQ(w->cCodDpto->caption(), QString());
        EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));
        EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
        EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmfra")));
        EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmfra-1920"), QSize(1920, 1080)));

        // A blank date: the error and nothing else.
        w->cFecha->setText(QStringLiteral("  "));
        w->bImprimir->press();
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("Error: Es obligatorio especificar la fecha...") });
        EXPECT_TRUE(vistos.isEmpty());
        // Emptied because the test ends by requiring that no other notice appeared.
        avisos.clear();

        // The calendar opens on today whatever the box holds; a pick writes it and shrinks.
        QTest::mouseClick(w->cFecha, Qt::LeftButton);
        EXPECT_TRUE(w->Calendar1->isVisible());
        EXPECT_EQ(w->Calendar1->selectedDate(), dia.addDays(1));
        EXPECT_EQ(w->size(), QSize(w->twips(8025), w->twips(6750)));
        EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmfra-calendario")));
        const QPoint donde = w->pos();
        // Emitting the signal leaves the calendar's selection on the day after, so the text
        // expected below has to come from the date the signal carries.
        emit w->Calendar1->clicked(dia);
        EXPECT_FALSE(w->Calendar1->isVisible());
        EXPECT_EQ(w->cFecha->text(), dia.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(w->size(), QSize(w->twips(4830), w->twips(2850)));
        // Shrinking back must not move or centre the window again.
        EXPECT_EQ(w->pos(), donde);

        // A department, then back to all of them.
        QTest::mouseClick(w->cCodDpto, Qt::LeftButton);
        EXPECT_EQ(w->cCodDpto->caption(), QStringLiteral("2"));
        EXPECT_FALSE(w->cDpto->caption().isEmpty());
        EXPECT_NE(w->cDpto->caption(), QStringLiteral("Todos"));
        // The payment tables take the chosen department's methods, else the terminal's.
        const auto formas = [&](int dpto) {
            QStringList l;
            auto f = db().query(QStringLiteral("SELECT Descripcion FROM Formas_Pago WHERE "
                                               "IdDepartamento = ? ORDER BY IdCodFormaPago"),
                { dpto });
            EXPECT_TRUE(f.ok());
            if (f.ok())
                for (const QSqlRecord &r : *f)
                    l << r.value(0).toString();
            return l.mid(0, 11);
        };
        // Empty slots are passed over, so a name left behind by a previous load would appear as an
        // extra entry and break the comparison.
        const auto cargadas = [&] {
            QStringList l;
            for (const auto &e : w->tablas().TotalesFormaPago())
                if (!e.Descripcion.isEmpty())
                    l << e.Descripcion;
            return l;
        };
        w->LlenaArrays();
        EXPECT_EQ(cargadas(), formas(2));
        QTest::mouseClick(w->cDpto, Qt::LeftButton);
        EXPECT_EQ(w->cCodDpto->caption(), QString());
        EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));
        w->LlenaArrays();
        // Loading department 1 after department 2 also shows that nothing of the earlier choice
        // remains.
        EXPECT_EQ(cargadas(), formas(1));
        // If both departments had the same methods, the two comparisons above could not tell which
        // one was loaded.
        EXPECT_NE(formas(1), formas(2));

        // Both listings of the day's Z in the viewer; a blank destination becomes the screen.
        w->cZ->setText(z);
        w->cImp->setCaption(QString());
        // The viewer's branch reads this name during the press, so it has to be set before each
        // listing.
        captura = QStringLiteral("frmfra-totales");
        w->bImprimir->press();
        EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
        captura = QStringLiteral("frmfra-detalle");
        QTest::mouseClick(w->cDetalle, Qt::LeftButton);
        w->bImprimir->press();
        EXPECT_EQ(w->ProgressBar1->value(), 0);
        // The payment tables of the run by totals hold the terminal's department's methods.
        EXPECT_FALSE(w->tablas().TotalesFormaPago()[0].Descripcion.isEmpty());
        w->Command1->press();
    });
    // Returns when the script has closed the window; the checks below read what it collected.
    ASSERT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmfra"), nullptr, nullptr));
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // Fatal, as both entries are indexed below. A third listing would mean that the blank date
    // printed too.
    ASSERT_EQ(vistos.size(), 2);
    const QString fecha = QStringLiteral("Fecha: ") + dia.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("LISTADO DE FACTURAS")));
    EXPECT_TRUE(vistos[0].contains(fecha));
    EXPECT_FALSE(vistos[0].contains(QStringLiteral("(Detallado)")));
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("Total Listado_____ ")));
    EXPECT_TRUE(vistos[1].contains(fecha + QStringLiteral(" (Detallado)")));
    EXPECT_TRUE(vistos[1].contains(QStringLiteral("Nota: Importes con I.V.A. incluído")));
}

// A Z of the day stopped before moving its last ticket: the listing of that Z completes it
// first, and so lists each of its invoices.
TEST_P(FrmfraVentana, AZInProgressIsCompletedBeforeItsInvoicesAreListed)
{
    // Ordered by ticket as well, to get the last one of that Z, with the closing time that the row
    // in progress must repeat.
    auto ultimo = db().first(QStringLiteral(
        "SELECT FechaHotel, Z, N_Tiquet, HoraCierre FROM TiraZ WHERE Departamento = 1 AND "
        "N_Tiquet > 0 ORDER BY FechaHotel DESC, Z DESC, N_Tiquet DESC LIMIT 1"));
    ASSERT_TRUE(ultimo.ok() && ultimo->has_value());
    const QDate dia = Db::toDate((**ultimo).value(0));
    const int z = (**ultimo).value(1).toInt(), tiquet = (**ultimo).value(2).toInt();
    Clock::set(QDateTime(dia.addDays(1), QTime(10, 0)));
    QStringList vistos, avisos;
    Modal::script([&](QDialog &d) {
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistos << v->cTexto->toPlainText();
            QTest::mouseClick(v->bCerrar, Qt::LeftButton);
            return;
        }
        auto *w = qobject_cast<frmfra *>(&d);
        if (!w) {
            avisos << test::textoDialogo(d);
            d.accept();
            return;
        }
        w->cFecha->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
        w->cZ->setText(QString::number(z));
        // The first listing, taken while the Z is whole, is the reference for the second.
        w->bImprimir->press();
        // The Z's last ticket back in Tira, the Z in progress.
        const QString columnas = closing::columnasZ().join(QStringLiteral(", "));
        const QString donde = QStringLiteral(" WHERE Departamento = 1 AND Z = %1 AND N_Tiquet = %2")
                                  .arg(z)
                                  .arg(tiquet);
        // The copy goes before the delete, which removes the only source of those lines.
        sql(QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraZ").arg(columnas) + donde
            + QStringLiteral("; DELETE FROM TiraZ") + donde);
        // The keys are read from Tira after the copy, as the row in progress lists the lines still
        // to be moved. Keys 7, 8 and 9 would give Tramos "7,8,9", Lineas 3 and Movidas 0.
        QStringList claves;
        for (qint64 id : test::IdsTira(
                 db(), QStringLiteral("WHERE Departamento = 1 AND N_Tiquet = %1").arg(tiquet)))
            claves << QString::number(id);
        auto r = db().exec(QStringLiteral("INSERT INTO ZEnCurso (Departamento, Z, Fecha, "
                                          "HoraCierre, Terminal, Tramos, Lineas, Movidas, "
                                          "Datos, Inicio) VALUES (1, ?, ?, ?, '1', ?, ?, 0, ?, ?)"),
            { z, dia, Db::toTime((**ultimo).value(3)), claves.join(u','), int(claves.size()),
                QStringLiteral("{\"cobrado\":[\"0\",\"0\",\"0\",\"0\"]}"),
                QDateTime(dia, QTime(23, 0)) });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // The same date and Z are still in the boxes, so any difference from the first listing
        // comes from the rows changed in between.
        w->bImprimir->press();
        w->Command1->press();
    });
    ASSERT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmfra"), nullptr, nullptr));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_EQ(vistos.size(), 2);
    // Equal text means that the ticket put back in Tira is listed again, neither missing nor
    // repeated.
    EXPECT_EQ(vistos[1], vistos[0]);
    // No row left means that the Z was really finished, not just read from both tables.
    auto quedan = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso"));
    ASSERT_TRUE(quedan.ok());
    EXPECT_EQ(quedan->toInt(), 0);
}

// Parameterised tests have no cases to run until they are instantiated.
KUZ_INSTANTIATE_DB_TEST(FrmfraVentana);

} // namespace frmfra_tests
