#include "VentanasPrueba.h"
#include "dialogs/frmPrintOption.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTest>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::dialogs;
using namespace kuz::platform;

namespace {

class DestinoImpresion : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Department 2 has a first printer but no second, so "Barra;USB2" as a result would mean
        // the wrong column was read.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1, Impresora2Dpto) "
            "VALUES (1, 'Restaurante', 'Ticket;USB1', 'Laser Oficina;LPT1');\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1) "
            "VALUES (2, 'Bar', 'Barra;USB2');"));
        Forms::get<sales::fKUZ>()->cCodDpto->setCaption(QStringLiteral("1"));
    }

    // Opens the dialog from the closing window as the caller does and presses `boton`.
    QString elige(const char *boton)
    {
        auto *x = Forms::get<test::frmX>();
        // Preset so that an empty result proves the dialog wrote it, and not that the field was
        // left alone.
        x->ImpSelec->setText(QStringLiteral("antes"));
        frmPrintOption d;
        d.frm = x;
        d.oControl = x->ImpSelec;
        // Installed before the run, which is what shows the dialog and calls the script.
        Modal::script([&](QDialog &dlg) {
            dlg.findChild<TouchButton *>(QString::fromLatin1(boton))->press();
        });
        // The screen button accepts too, so the result code does not tell the two choices apart.
        EXPECT_EQ(Modal::run(d), QDialog::Accepted);
        return x->ImpSelec->text();
    }
};

TEST_P(DestinoImpresion, EachButtonWritesTheSecondPrinterAndSetsTheKind)
{
    const struct
    {
        const char *boton;
        bool cobroAbierto;
        const char *lLaser;
        bool bImpre2;
        bool ssImp2;
    } cases[] = {
        { "btnImpresora", true, "1", true, false },
        { "btnPantalla", true, "0", false, true },
        { "btnImpresora", false, "1", false, false },
        { "btnPantalla", false, "0", false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.boton) + (c.cobroAbierto ? " con cobro" : " sin cobro"));
        auto *kuz = Forms::get<sales::fKUZ>();
        kuz->SSImp1->setValue(true);
        kuz->SSImp2->setValue(false);
        // Neither answer gives "x", so a value the dialog failed to write would show.
        Param.lLaser = QStringLiteral("x");
        // Starts as the opposite of what is expected, so leaving the flag alone fails the case.
        if (c.cobroAbierto)
            Forms::get<test::frmCob2>()->bImpre2->setValue(!c.bImpre2);

        EXPECT_EQ(elige(c.boton), QStringLiteral("Laser Oficina;LPT1"));
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.lLaser));
        EXPECT_EQ(kuz->SSImp2->value(), c.ssImp2);
        EXPECT_EQ(kuz->SSImp1->value(), !c.ssImp2);
        // With no charging form open the check asks Forms::loaded, because Forms::get would itself
        // create the form.
        if (c.cobroAbierto)
            EXPECT_EQ(Forms::get<test::frmCob2>()->bImpre2->value(), c.bImpre2);
        else
            EXPECT_FALSE(Forms::loaded<test::frmCob2>()); // none created for the choice
        // Without this the form of the second case would still be loaded in the third, which
        // expects none.
        Forms::unload<test::frmCob2>();
    }
}

TEST_P(DestinoImpresion, NoSecondPrinterOrDepartmentGivesAnEmptyText)
{
    // Three ways to have no printer: a department without the second one, a code with no row, and
    // no code. The dialog is accepted in each and overwrites "antes" with an empty text.
    for (const char *dpto : { "2", "9", "" }) {
        SCOPED_TRACE(dpto);
        Forms::get<sales::fKUZ>()->cCodDpto->setCaption(QString::fromLatin1(dpto));
        EXPECT_EQ(elige("btnPantalla"), QString());
    }
}

TEST_P(DestinoImpresion, OnlyTheButtonsLeaveIt)
{
    // The charging dialog's own call: a hidden box added for the answer.
    auto *cobro = Forms::get<test::frmCob2>();
    // The form is the parent and owns the box, so nothing deletes it here.
    auto *txtImpSelec = new TextField(QStringLiteral("txtImpSelec"), cobro);
    txtImpSelec->hide();
    frmPrintOption d;
    d.frm = cobro;
    d.oControl = txtImpSelec;
    Modal::script([&](QDialog &dlg) {
        // The script tries reject, close and Escape in turn, and the dialog must still be visible
        // after each. Only the button pressed at the end lets the run return Accepted.
        dlg.reject();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.close());
        EXPECT_TRUE(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.windowTitle().isEmpty());
        // Finger-sized keys on a 1024 x 768 screen.
        for (const char *b : { "btnPantalla", "btnImpresora" }) {
            auto *boton = dlg.findChild<TouchButton *>(QString::fromLatin1(b));
            EXPECT_GE(boton->width(), 150);
            EXPECT_GE(boton->height(), 120);
        }
        EXPECT_LE(dlg.width(), 1024);
        EXPECT_LE(dlg.height(), 768);
        EXPECT_TRUE(dlg.grab().save(
            QDir(test::carpetaCapturas()).filePath(QStringLiteral("frmPrintOption.png"))));
        dlg.findChild<TouchButton *>(QStringLiteral("btnImpresora"))->press();
    });
    EXPECT_EQ(Modal::run(d), QDialog::Accepted);
    EXPECT_EQ(txtImpSelec->text(), QStringLiteral("Laser Oficina;LPT1"));
    EXPECT_EQ(Param.lLaser, QStringLiteral("1"));
    EXPECT_TRUE(cobro->bImpre2->value());
    // The dialog keeps no reference to its caller once it has answered.
    EXPECT_EQ(d.frm, nullptr);
    EXPECT_EQ(d.oControl, nullptr);
}

KUZ_INSTANTIATE_DB_TEST(DestinoImpresion);

} // namespace
