// The discount typed in the table's details ("Ver") on the demo restaurant: the "Dto. (%)" box
// sets it as the "Descuentos" key beside it does, the lines keep it and the sales screen's total
// shows it.
#include "charging/frmCob2.h"
#include "dialogs/frmNum.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/fKUZ.h"
#include "support/Impresion.h"

#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/PantallaDemo.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QSize>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// The SQL that writes or updates the fixture spells this table as a literal '40', and only the
// screen's opening, its caption and the query in descuentos() read the constant. Changing the
// number means changing those literals too.
const QString kMesa = QStringLiteral("40");

// Each test writes TiraAbierta straight through SQL, has the screen reread it with LeeMesas(),
// then presses real keys while a Modal::script callback answers the dialogs that come up. Results
// are read back from the screen, the print queue or the database.
class DescuentoMesaDemo : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // A skip or fatal failure in the base SetUp() only leaves that function, so it has to be
        // tested here before the database is used. `v` then stays null, which TearDown() allows
        // for by not touching it.
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        // Set after parametrosReserva(), so this value stands whatever that helper writes.
        Param.lPideOpcionesDto = QStringLiteral("0");
        // Table 40: 16,50 and 13,49, 29,99 in all.
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '40';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto) VALUES "
            "(1, '40', 1, 2, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, 0), "
            "(1, '40', 2, 2, 11, 1105, 1, 13.49, 0, 'Abierta', 'A', 'N', 1, 0)"));
        v = test::abrePantallaDemo(kMesa);
    }
    void TearDown() override
    {
        // The tests' scripts capture their local variables by reference, and those are gone by
        // now, so the script is dropped before anything else could open a dialog.
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }

    // The keypad's keys tapped for `cifras`, then Aceptar.
    static void teclea(dialogs::frmNum &k, const QString &cifras)
    {
        k.show();
        // For "10" this taps the 1 and then the 0. A digit may be on the button or on its label,
        // so both are compared, and the first match ends the search. A digit with no key fails the
        // test but still goes on to Aceptar, so the keypad isn't left open.
        for (const QChar c : cifras) {
            bool tocada = false;
            for (int i = 0; i < k.bNum.count() && !tocada; ++i) {
                if (k.bNum(i)->text() == QString(c) || k.lNum(i)->text() == QString(c)) {
                    QTest::mousePress(k.bNum(i), Qt::LeftButton);
                    QTest::mouseRelease(k.bNum(i), Qt::LeftButton);
                    tocada = true;
                }
            }
            EXPECT_TRUE(tocada) << QString(c).toStdString();
        }
        QTest::mouseClick(k.bAceptar, Qt::LeftButton);
    }

    // One entry per line of the table in Secuencia order, with two decimals, as in "10,00".
    QStringList descuentos()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Dto FROM TiraAbierta WHERE Departamento = 1 AND "
                                           "Mesa = ? ORDER BY Secuencia"),
            { kMesa });
        // EXPECT doesn't stop the function, and ASSERT can't be used in one that returns a value,
        // so the `if` below keeps a failed result from being dereferenced.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                out << Importe::fromVariant(f.value(0), Importe()).value().toString(2);
        return out;
    }

    sales::fKUZ *v = nullptr;
};

// "Ver", the box or the key, 10 on the keypad, Aceptar: both lines keep 10 % and the screen
// shows 29,99 less 3,00.
TEST_P(DescuentoMesaDemo, TheDetailsDiscountIsTheTablesAndTheTotalShowsIt)
{
    // `toque` is a function because the frmMesa it picks the widget from exists only while the
    // script is running.
    struct Caso
    {
        const char *nombre;
        std::function<QWidget *(sales::frmMesa &)> toque;
    };
    const Caso casos[] = {
        { "la casilla Dto. (%)", [](sales::frmMesa &m) -> QWidget * { return m.cNDto; } },
        { "la tecla Descuentos", [](sales::frmMesa &m) -> QWidget * { return m.bNum3; } },
    };
    bool primera = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case left 10 on both lines; without this reset the second case would pass
        // even if its key did nothing.
        sql(QStringLiteral(
            "UPDATE TiraAbierta SET Dto = 0 WHERE Departamento = 1 AND Mesa = '40'"));
        v->LeeMesas();
        ASSERT_EQ(t(v->lTotal->text()), "29,99");
        QStringList dialogos;
        QString enCasilla;
        // This runs once per dialog, nested: pressing the widget inside frmMesa opens the keypad,
        // which comes back in here as a frmNum. The early return keeps frmMesa out of `dialogos`.
        // An unexpected dialog is listed and rejected, so it fails the check below rather than
        // blocking the test.
        Modal::script([&](QDialog &d) {
            if (auto *m = qobject_cast<sales::frmMesa *>(&d)) {
                m->show();
                QCoreApplication::processEvents();
                if (primera) {
                    EXPECT_TRUE(test::guardaEnPantalla(*m, QStringLiteral("frmMesa-descuento")));
                    EXPECT_TRUE(test::guardaEnPantalla(
                        *m, QStringLiteral("frmMesa-descuento-1920"), QSize(1920, 1080)));
                    primera = false;
                }
                QWidget *w = c.toque(*m);
                QTest::mousePress(w, Qt::LeftButton);
                QTest::mouseRelease(w, Qt::LeftButton);
                // Read before Aceptar, so it checks that the box already shows the keypad's figure
                // while the details are open.
                enCasilla = m->cNDto->text();
                QTest::mouseClick(m->bAceptar, Qt::LeftButton);
                return;
            }
            dialogos << d.objectName();
            if (auto *k = qobject_cast<dialogs::frmNum *>(&d))
                teclea(*k, QStringLiteral("10"));
            else
                d.reject();
        });
        QTest::mouseClick(v->bVerMesa, Qt::LeftButton);
        EXPECT_EQ(t(dialogos.join(u' ')), "frmNum");
        EXPECT_EQ(t(enCasilla), "10");
        EXPECT_EQ(
            t(descuentos()), t(QStringList { QStringLiteral("10,00"), QStringLiteral("10,00") }));
        EXPECT_EQ(t(v->lTotal->text()), "26,99");
    }
}

// A club amount on table 40 (29,99, VAT included), as the customer card leaves it on its lines:
// the sales screen's total is the charge's and the bill's, the amount taken off before VAT.
TEST_P(DescuentoMesaDemo, TheScreensTotalTakesTheClubAmountOffAsTheBillDoes)
{
    // With 10 % VAT, 29,99 is 27,26 net; less 3,00 is 24,26, and 26,69 with VAT. Taking the 3,00
    // off the VAT-included total would give 26,99 instead.
    const struct
    {
        // `club` goes into the SQL and needs a decimal point; `total` is compared with displayed
        // text and needs a comma.
        const char *club;
        const char *total;
    } casos[] = {
        { "3.00", "26,69" },
        { "0.10", "29,88" },
        { "0", "29,99" },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.club);
        // Both lines get the same amount, yet it counts once for the table: 3,00 comes off, not
        // 6,00.
        sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = %1 WHERE Departamento = 1 AND Mesa = "
                           "'40'")
                .arg(QLatin1String(k.club)));
        v->LeeMesas();
        EXPECT_EQ(t(v->lTotal->text()), k.total);
        // Comparing addresses works only because the loop takes `k` by reference.
        if (&k == &casos[0]) {
            EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-club")));
            EXPECT_TRUE(
                test::guardaEnPantalla(*v, QStringLiteral("fKUZ-club-1920"), QSize(1920, 1080)));
        }

        QString cobro;
        Modal::script([&](QDialog &d) {
            if (auto *c = qobject_cast<charging::frmCob2 *>(&d))
                cobro = c->lTotal->caption();
            d.reject();
        });
        // Bills from earlier cases stay in the queue, so the new one is found by counting.
        const qsizetype antes
            = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).size();
        QTest::mouseClick(v->bImprimir, Qt::LeftButton);
        const auto cuentas
            = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
        ASSERT_EQ(cuentas.size(), antes + 1);
        const QByteArray cuenta = cuentas.last();
        const qsizetype total = cuenta.lastIndexOf("Inc:");
        // With -1, mid() would return the whole bill and the amount could match on any line.
        ASSERT_GE(total, 0) << cuenta.toStdString();
        EXPECT_TRUE(cuenta.mid(total).contains(QByteArray(k.total))) << cuenta.toStdString();
        QTest::mouseClick(v->bCobro, Qt::LeftButton);
        EXPECT_EQ(t(cobro), k.total);
        // Printing the bill changes the lines' state and number; the next case needs them open and
        // unnumbered.
        sql(QStringLiteral("UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0 WHERE "
                           "Departamento = 1 AND Mesa = '40'"));
    }
}

// "Efectivo" on table 40 with a discount or a club amount charges what the screen shows, as
// "Cobrar" would: the ticket's one cash slot is that total and the table closes, with no notice.
TEST_P(DescuentoMesaDemo, TheCashKeyChargesTheTotalTheScreenShows)
{
    const struct
    {
        const char *nombre;
        const char *columna;
        const char *valor;
        const char *total;
        // Only the last case gives this; the others add 0 to whatever `columna` wrote.
        const char *club = "0"; // besides
    } casos[] = {
        { "10 %", "Dto", "10", "26,99" },
        { "club 3,00", "DtoClub", "3.00", "26,69" },
        { "sin descuento", "Dto", "0", "29,99" },
        // 27,26 net less 10 % is 24,53; the club after it leaves 21,53, 23,68 with VAT.
        { "10 % y club 3,00", "Dto", "10", "23,68", "3.00" },
    };
    Param.lActivaCajonCashlogy = 0;
    Param.lBtnCobroEfectivo = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Charging moves the lines out of TiraAbierta, so each case inserts them again. The old
        // Tira rows go too, or the query for the charged ticket would find several.
        sql(QStringLiteral(
            "DELETE FROM Tira WHERE Departamento = 1 AND Mesa = '40';"
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '40';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto) VALUES "
            "(1, '40', 1, 2, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, 0), "
            "(1, '40', 2, 2, 11, 1105, 1, 13.49, 0, 'Abierta', 'A', 'N', 1, 0)"));
        sql(QStringLiteral("UPDATE TiraAbierta SET %1 = %2 WHERE Departamento = 1 AND Mesa = '40'")
                .arg(QLatin1String(c.columna), QLatin1String(c.valor)));
        // Adds rather than sets, to keep a DtoClub written just above; COALESCE is needed because
        // NULL plus a number is NULL.
        sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = COALESCE(DtoClub, 0) + %1 WHERE "
                           "Departamento = 1 AND Mesa = '40'")
                .arg(QLatin1String(c.club)));
        v->cMesa->setCaption(kMesa);
        v->LeeMesas();
        v->RefrescaLineas();
        ASSERT_EQ(t(v->lTotal->text()), c.total);
        QStringList dialogos;
        Modal::script([&](QDialog &d) {
            dialogos << d.objectName() + u':' + d.windowTitle();
            d.reject();
        });
        QTest::mousePress(v->bCobroEfectivo, Qt::LeftButton);
        QTest::mouseRelease(v->bCobroEfectivo, Qt::LeftButton);
        EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));
        EXPECT_TRUE(dialogos.filter(QStringLiteral("Descuadre de Cobro")).isEmpty());
        // DISTINCT folds the table's two lines into one row only if both carry the same ticket
        // number and the same Imp0Iva, so a size of 1 checks both.
        auto cobrado = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Imp0Iva FROM Tira "
                                                 "WHERE Departamento = 1 AND Mesa = '40'"));
        ASSERT_TRUE(cobrado.ok()) << cobrado.error().toStdString();
        ASSERT_EQ(cobrado->size(), 1);
        EXPECT_GT(cobrado->at(0).value(0).toInt(), 0);
        EXPECT_EQ(t(Importe::fromVariant(cobrado->at(0).value(1), Importe()).value().toString(2)),
            c.total);
        auto abiertas = db().scalar(QStringLiteral(
            "SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '40'"));
        ASSERT_TRUE(abiertas.ok());
        EXPECT_EQ(abiertas->toInt(), 0);
    }
}

// TEST_P bodies run only once their suite is instantiated.
KUZ_INSTANTIATE_DB_TEST(DescuentoMesaDemo);

} // namespace
