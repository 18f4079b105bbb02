// "Listado Ventas por Fechas" through the statistics window on the demo site: the invitation
// question answered by a click, the restaurant's month day by day in the viewer; with the
// invitations left out, a ticket paid by invitation no longer counts.
#include "closing/ProcesoZ.h"
#include "dialogs/Avisos.h"
#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace ventana_ventas_fechas_tests {

// Runs the sales by date listing from the window's menu and compares its totals line between runs:
// first over the data as loaded, then after the tables have been changed by SQL. The modal script
// reads excluye and capturas when a dialog opens, so a test can set them between two triggers of
// the same action. Both text lists are cleared before a second run, since the script only appends.
class VentanaVentasFechas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        stats::registraListados();
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                // The image names are fixed, so a second run would write over the first one's
                // pictures; tests switch this off for runs that need none.
                if (capturas) {
                    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("ListVentasFechas")));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *v, QStringLiteral("ListVentasFechas-1920"), QSize(1920, 1080)));
                }
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            // The text is taken before the dialog is answered, so the question is recorded
            // whichever button is clicked.
            avisos << test::textoDialogo(d);
            if (auto *m = qobject_cast<dialogs::frmMsgBox *>(&d)) {
                if (capturas) {
                    EXPECT_TRUE(
                        test::guardaEnPantalla(*m, QStringLiteral("ListVentasFechasPregunta")));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *m, QStringLiteral("ListVentasFechasPregunta-1920"), QSize(1920, 1080)));
                }
                // Accepting leaves the invitation tickets out, cancelling keeps them in.
                QTest::mouseClick(excluye ? m->bAceptar : m->bCancelar, Qt::LeftButton);
                return;
            }
            d.accept();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmEsta>();
        Clock::set({});
        DbTest::TearDown();
    }
    QStringList vistos;
    QStringList avisos;
    bool excluye = false;
    bool capturas = true;
};

// The "Totales:" line's tables and amount.
std::pair<int, QString> totales(const QString &texto)
{
    // Captures the first number and the third field, passing over a count that may be negative:
    // "Totales:  12  30  450,00" gives 12 and "450,00". Without a match both captures are empty
    // and the result is 0 and an empty text.
    const auto m
        = QRegularExpression(QStringLiteral("Totales:\\s+(\\d+)\\s+-?\\d+\\s+(\\S+)")).match(texto);
    return { m.captured(1).toInt(), m.captured(2) };
}

TEST_P(VentanaVentasFechas, TheRestaurantsMonthOnScreen)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    // The day after the last sale, so the period is over by the clock the program reads.
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("ListVentasFechas"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    const QString pregunta
        = QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de Invitación?");
    EXPECT_EQ(avisos, QStringList { pregunta });
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "VENTAS POR FECHA", "Dpto  Del: 1 al: 1", "Mesas", "PAX's", "Otros",
             "Totales:", "Media X Mesa", "Media X PAX's", "PAX's X Dia",
             "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                              << vistos[0].toStdString();
    const QString primerDia = (**rango).value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("     ") + primerDia + QStringLiteral(":  ")));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    const auto todos = totales(vistos[0]);
    // Also guards the parsing: a totals line that was not found would give 0 here, and the later
    // subtraction would mean nothing.
    EXPECT_GT(todos.first, 0);

    // Yes, with the month's first ticket paid as an invitation: it leaves the count.
    sql(QStringLiteral(
        "UPDATE TiraZ SET Fp0 = 5 WHERE Departamento = 1 AND N_Tiquet = "
        "(SELECT MIN(N_Tiquet) FROM TiraZ WHERE Departamento = 1 AND N_Tiquet > 0);"));
    // Counted from the table and not taken as 1, since the loaded data may hold other such
    // tickets. DISTINCT makes the several lines of one ticket count once.
    const auto invitaciones = db().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT FechaHotel, N_Tiquet, Albaran FROM TiraZ "
        "WHERE Departamento = 1 AND Fp0 = 5) x"));
    ASSERT_TRUE(invitaciones.ok());
    ASSERT_GT(invitaciones->toInt(), 0);
    capturas = false;
    excluye = true;
    vistos.clear();
    avisos.clear();
    item->trigger();
    EXPECT_EQ(avisos, QStringList { pregunta });
    ASSERT_EQ(vistos.size(), 1);
    // Only the count is compared: with one invitation, 40 tables would become 39.
    EXPECT_EQ(totales(vistos[0]).first, todos.first - invitaciones->toInt());
}

// A Z of the month's last day stopped before moving its last ticket: the listing completes it
// first, and so counts the day whole.
TEST_P(VentanaVentasFechas, AZInProgressIsCompletedBeforeTheListingReadsTheHistory)
{
    capturas = false;
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    const QDate ultimo = (**rango).value(1).toDate();
    Clock::set(QDateTime(ultimo.addDays(1), QTime(10, 0)));
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate(ultimo);
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("ListVentasFechas"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(vistos.size(), 1);
    // The totals with the history whole, which the second run has to reach again.
    const auto todos = totales(vistos[0]);

    // The highest ticket number of the last day, with the Z and closing time that the row in
    // ZEnCurso needs further down.
    auto ultima = db().first(QStringLiteral("SELECT N_Tiquet, Z, HoraCierre FROM TiraZ WHERE "
                                            "Departamento = 1 AND FechaHotel = ? ORDER BY "
                                            "N_Tiquet DESC LIMIT 1"),
        { ultimo });
    ASSERT_TRUE(ultima.ok() && ultima->has_value());
    const int tiquet = (**ultima).value(0).toInt(), z = (**ultima).value(1).toInt();
    // The same column list names target and source, so each value returns to its own column
    // whatever order the two tables have.
    const QString columnas = closing::columnasZ().join(QStringLiteral(", "));
    // Puts the ticket back where it was before the Z moved it. The insert must come first, because
    // it reads the rows that the delete removes.
    sql(QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraZ WHERE Departamento = 1 AND "
                       "Z = %2 AND N_Tiquet = %3; DELETE FROM TiraZ WHERE Departamento = 1 AND "
                       "Z = %2 AND N_Tiquet = %3")
            .arg(columnas)
            .arg(z)
            .arg(tiquet));
    // Read after the insert, when the ticket's lines are in Tira and have their ids there.
    QStringList claves;
    for (qint64 id :
        test::IdsTira(db(), QStringLiteral("WHERE Departamento = 1 AND N_Tiquet = %1").arg(tiquet)))
        claves << QString::number(id);
    // Without lines the Z would have nothing left to move, and equal totals would prove nothing.
    ASSERT_FALSE(claves.isEmpty());
    // Describes a Z stopped at its start for these lines: ids 41, 42 and 43 would be stored as
    // "41,42,43" with Lineas 3 and Movidas 0.
    auto r = db().exec(QStringLiteral("INSERT INTO ZEnCurso (Departamento, Z, Fecha, HoraCierre, "
                                      "Terminal, Tramos, Lineas, Movidas, Datos, Inicio) VALUES "
                                      "(1, ?, ?, ?, '1', ?, ?, 0, ?, ?)"),
        { z, ultimo, Db::toTime((**ultima).value(2)), claves.join(u','), int(claves.size()),
            QStringLiteral("{\"cobrado\":[\"0\",\"0\",\"0\",\"0\"]}"),
            QDateTime(ultimo, QTime(23, 0)) });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    vistos.clear();
    avisos.clear();
    item->trigger();
    ASSERT_EQ(vistos.size(), 1);
    // Compares the pair, tables and amount, so a ticket left in Tira or moved twice would show.
    EXPECT_EQ(totales(vistos[0]), todos);
    auto quedan = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ZEnCurso"));
    ASSERT_TRUE(quedan.ok());
    // No row remains, so the Z was finished and not merely read around.
    EXPECT_EQ(quedan->toInt(), 0);
}

KUZ_INSTANTIATE_DB_TEST(VentanaVentasFechas);

} // namespace ventana_ventas_fechas_tests
