// The quick product change on the demo site, pressed as a person does: what it shows, what an
// accept stores from the price and type boxes, the refusals that store nothing, a key pair with
// no product, the tariff names, and the keypad coming back without a reload.
#include "dialogs/frmPrint.h"
#include "maintenance/frmCPre.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_cpre_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmCPre;

// The demo's "Menú del día" (family 2, product 206), with prices a binary double cannot hold.
constexpr int kFamilia = 2, kProducto = 206;

// Holds what the tests share: SetUp gives the product known values and installs a script that
// answers the dialogs, `dialogos` logs what was opened, and `tecleos` holds what the keypads are
// to type. The usual order is abre(), edits on the boxes, a button press, then a fresh read of the
// row to compare with one taken before.
class FrmCPre : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, so it is
        // tested here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The prices not set here keep the demo's amounts, which is where the 17,4 and 11,6 of the
        // first test come from.
        sql(QStringLiteral("UPDATE Productos SET Precio = 0.1, Precio1 = 0.2, Precio8 = 10.25, "
                           "Precio_Chupito = 1.5, Precio_Copa = 2, Precio_Botella = 30.3, "
                           "Tipo = 2 WHERE IdCategoria = 2 AND IdProducto = 206"));
        // The order of the branches matters: keypads and the printer list are logged by object
        // name, and whatever is left counts as a notice, logged by its text and closed. An empty
        // `dialogos` therefore means that nothing was opened.
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << d.objectName();
                return;
            }
            if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
                dialogos << d.objectName();
                p->lstPrinters->setListIndex(0);
                p->aceptar();
                return;
            }
            dialogos << test::textoDialogo(d);
            d.accept();
        });
    }

    void TearDown() override
    {
        // The script captures this fixture, so it is cleared before the fixture goes away. The
        // window is unloaded next, ahead of the base class's own cleanup, and only if a test has
        // not already dropped it.
        Modal::script({});
        if (Forms::loaded<frmCPre>())
            Forms::unload<frmCPre>();
        DbTest::TearDown();
    }

    // The window as the caller leaves it before showing it: keys written, first activation run.
    frmCPre *abre(int familia = kFamilia, int producto = kProducto)
    {
        // The keys must be in aCat and aCod before activate(), because the first activation is the
        // one that loads the product.
        auto *w = Forms::get<frmCPre>();
        w->aCat->setText(QString::number(familia));
        w->aCod->setText(QString::number(producto));
        w->activate();
        return w;
    }

    // "Descripcion|Tipo|Precio|Precio1|..|Precio_Botella" of the product.
    QString producto()
    {
        // Always reads product 2/206, whatever keys abre() was given. Rounding to 4 decimals keeps
        // the text comparable before and after a save, and a missing row gives an empty string.
        const QStringList f = filas({ "SELECT Descripcion, Tipo, ROUND(Precio, 4), "
                                      "ROUND(Precio1, 4), ROUND(Precio2, 4), ROUND(Precio3, 4), "
                                      "ROUND(Precio4, 4), ROUND(Precio5, 4), ROUND(Precio6, 4), "
                                      "ROUND(Precio7, 4), ROUND(Precio8, 4), "
                                      "ROUND(Precio_Chupito, 4), ROUND(Precio_Copa, 4), "
                                      "ROUND(Precio_Botella, 4) FROM Productos "
                                      "WHERE IdCategoria = 2 AND IdProducto = 206" });
        return f.value(0);
    }

    // Box texts in index order: 0 to 8 are Precio to Precio8, then 9 Chupito, 10 Copa and 11
    // Botella.
    QStringList precios(const frmCPre &w)
    {
        QStringList t;
        for (int i = 0; i < frmCPre::kPrecios; ++i)
            t << w.cImporte(i)->text();
        return t;
    }

    // Adds up over a test, so a test that loops over cases must clear it before each one.
    QStringList dialogos;
    QStringList tecleos;
};

// Guards against drift in the round trip: 0.1 is shown as "0,1", read back from the box and
// stored, and the row must still read the same.
TEST_P(FrmCPre, ShowsTheProductAndAnAcceptWithoutChangesStoresTheSameValues)
{
    const QString antes = producto();
    auto *w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cambio Característica Producto"));
    EXPECT_EQ(w->cCodCategoria->caption(), QStringLiteral("2"));
    EXPECT_EQ(w->cCodigoArticulo->caption(), QStringLiteral("206"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Menú del día"));
    EXPECT_EQ(w->cTipoCBO->text(), QStringLiteral("2"));
    EXPECT_EQ(precios(*w),
        QStringList(
            { "0,1", "0,2", "17,4", "11,6", "0", "0", "0", "0", "10,25", "1,5", "2", "30,3" }));
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
    EXPECT_EQ(producto(), antes);
}

// What the boxes hold at accept, and what the row holds after it.
struct CasoGuardado
{
    const char *nombre;
    // precio0 goes into box 0 (Precio) and precio9 into box 9 (Precio_Chupito).
    const char *precio0, *precio9, *tipo;
    // Written as "Tipo|Precio|Precio_Chupito": the texts "12,5", "0,10" and "B" must give
    // "1|12.5|0.1".
    const char *fila; // "" when refused: the row stays as it was
    const char *aviso; // the notice of a refusal
};

TEST_P(FrmCPre, AcceptStoresThePriceAndTypeTextsOrRefusesThemWritingNothing)
{
    // The accepted cases fix the type codes: C is 0 in either case of letter, B is 1, O is 3, and
    // a digit stands for itself.
    const CasoGuardado casos[] = {
        { "comma", "12,5", "0,10", "B", "1|12.5|0.1", "" },
        { "point and blanks", " 12.5 ", "3", "c", "0|12.5|3", "" },
        { "empty price is 0", "", "", "O", "3|0|0", "" },
        { "type as number", "1", "1", "3", "3|1|1", "" },
        { "price of letters", "doce", "1", "0", "", "Error: Importe no válido: Normal" },
        { "currency sign", "12 €", "1", "0", "", "Error: Importe no válido: Normal" },
        { "shot price", "1", "1,2,3", "0", "", "Error: Importe no válido: Tar. Chupito" },
        // A key that returns a deposit.
        { "negative price", "-5", "1", "0", "0|-5|1", "" },
        { "negative price past what the column keeps exactly", "-99999999999999", "1", "0", "",
            "Valor fuera de rango: «Normal» ha de estar entre -99999999999,9999 y "
            "99999999999,9999." },
        { "shot price past what the column keeps exactly", "1", "99999999999999", "0", "",
            "Valor fuera de rango: «Tar. Chupito» ha de estar entre -99999999999,9999 y "
            "99999999999,9999." },
        { "type out of range", "1", "1", "4", "",
            "Error: Tipo no válido: «4». Escriba 0, 1, 2, 3, C, B u O." },
        { "type letter unknown", "1", "1", "X", "",
            "Error: Tipo no válido: «X». Escriba 0, 1, 2, 3, C, B u O." },
        { "type empty", "1", "1", "", "",
            "Error: Tipo no válido: «». Escriba 0, 1, 2, 3, C, B u O." },
    };
    for (const CasoGuardado &c : casos) {
        SCOPED_TRACE(c.nombre);
        // No accepted case expects type 2, price 7 or shot price 8, so an accept that wrote
        // nothing could not pass for a good one.
        sql(QStringLiteral("UPDATE Productos SET Descripcion = 'Menú del día', Precio = 7, "
                           "Precio_Chupito = 8, Tipo = 2 WHERE IdCategoria = 2 AND "
                           "IdProducto = 206"));
        const QString antes = producto();
        dialogos.clear();
        auto *w = abre();
        // The description is changed in every case, so a refusal caused by a price or the type
        // also proves that the other fields were not saved.
        w->cDescripción->setText(QStringLiteral("Menú cambiado"));
        w->cImporte(0)->setText(QString::fromUtf8(c.precio0));
        w->cImporte(9)->setText(QString::fromUtf8(c.precio9));
        w->cTipoCBO->setText(QString::fromUtf8(c.tipo));
        w->bAceptar->press();
        const QStringList f
            = filas({ "SELECT Tipo, ROUND(Precio, 4), ROUND(Precio_Chupito, 4) "
                      "FROM Productos WHERE IdCategoria = 2 AND IdProducto = 206" });
        if (*c.fila) {
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
            EXPECT_EQ(w->result(), QDialog::Accepted);
            // Both engines: the exact amounts, whatever each keeps a NUMERIC as.
            QStringList partes = f.value(0).split(u'|');
            // Starts at 1 because part 0 is the type, compared as text. Going through a double
            // drops trailing zeros, so "12.5000" and "12.5" both become "12.5".
            for (int i = 1; i < partes.size(); ++i)
                partes[i] = QString::number(partes[i].toDouble());
            EXPECT_EQ(partes.join(u'|'), QString::fromUtf8(c.fila));
            EXPECT_TRUE(producto().startsWith(QStringLiteral("Menú cambiado|")));
        } else {
            EXPECT_EQ(dialogos, QStringList { QString::fromUtf8(c.aviso) });
            EXPECT_NE(w->result(), QDialog::Accepted);
            EXPECT_EQ(producto(), antes);
        }
        // The next case needs a new window: its first activation loads the reset row, while later
        // activations of the same window do not reload.
        Forms::unload<frmCPre>();
    }
}

TEST_P(FrmCPre, AKeyPairWithNoProductShowsEmptyBoxesAndAcceptWritesNothing)
{
    // Count and sum cover the whole table, so an inserted product or a price written to another
    // row would show up too.
    const QStringList antes = filas({ "SELECT COUNT(*), SUM(Precio) FROM Productos" });
    auto *w = abre(kFamilia, 9999);
    EXPECT_EQ(w->cCodigoArticulo->caption(), QString());
    EXPECT_EQ(w->cDescripción->text(), QString());
    EXPECT_EQ(precios(*w).join(QString()), QString());
    // Price and type are given values that pass the checks, so accept gets beyond them and still
    // closes as accepted, without a notice.
    w->cImporte(0)->setText(QStringLiteral("5"));
    w->cTipoCBO->setText(QStringLiteral("1"));
    w->bAceptar->press();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(filas({ "SELECT COUNT(*), SUM(Precio) FROM Productos" }), antes);
}

TEST_P(FrmCPre, TariffNamesOfTheConfigurationReplaceTheLabelsThatHaveOne)
{
    // Covers the three states of a name: empty and NULL keep the built-in label, and a text
    // replaces it.
    sql(QStringLiteral("UPDATE Configuracion SET TextoTarifa0 = '', TextoTarifa3 = 'Terraza', "
                       "TextoTarifa4 = NULL"));
    auto *w = abre();
    EXPECT_EQ(w->lImporte(0)->caption(), QStringLiteral("Tar. Normal"));
    EXPECT_EQ(w->lImporte(3)->caption(), QStringLiteral("Terraza"));
    EXPECT_EQ(w->lImporte(4)->caption(), QStringLiteral("Tarifa 4"));
    EXPECT_EQ(w->lImporte(9)->caption(), QStringLiteral("C/B/O"));
    // Label and box indexes part after the tariffs: label 9 is the "C/B/O" heading, so the shot
    // price has label 12 but box 9.
    EXPECT_EQ(w->lImporte(12)->caption(), QStringLiteral("Tar. Chupito"));
}

TEST_P(FrmCPre, KeypadKeyboardAndPrinterComeBackWithoutReloadingAndThePrinterIsNotStored)
{
    // Takes the whole row, so a change in any column would be noticed, the printer's included.
    const QStringList impresoras
        = filas({ "SELECT * FROM Productos WHERE IdCategoria = 2 AND IdProducto = 206" });
    auto *w = Forms::get<frmCPre>();
    w->aCat->setText(QString::number(kFamilia));
    w->aCod->setText(QString::number(kProducto));
    // Same steps as abre() plus show(), so that the simulated mouse clicks land on a visible
    // window.
    w->show();
    w->activate();
    // Used in the order the keypads open: the price box takes the first text, the description
    // label the second.
    tecleos = { QStringLiteral("3,75"), QStringLiteral("Menú nuevo") };
    QTest::mouseClick(w->cImporte(5), Qt::LeftButton);
    // A reload at this point would put the stored 0 of Precio5 back over the "3,75" just typed.
    w->activate(); // the keypad closing activates the window again
    QTest::mouseClick(w->lDesc, Qt::LeftButton);
    w->activate();
    w->bImpresora->press();
    EXPECT_EQ(dialogos, QStringList({ "frmNum", "frmTeclado", "frmPrint" }));
    EXPECT_EQ(w->cImporte(5)->text(), QStringLiteral("3,75"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Menú nuevo"));
    EXPECT_FALSE(w->cImpresora->caption().isEmpty());
    w->bCancelar->press();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(filas({ "SELECT * FROM Productos WHERE IdCategoria = 2 AND IdProducto = 206" }),
        impresoras);
}

TEST_P(FrmCPre, TheOpenerHandsTheKeysOverAndDropsTheWindow)
{
    // Replaces the fixture's script: here the dialog to drive is the window itself, shown by the
    // opener. The captions are read first, to prove that the product was loaded from the keys
    // handed over.
    Modal::script([this](QDialog &d) {
        auto &w = static_cast<frmCPre &>(d);
        dialogos << w.cCodCategoria->caption() + u'/' + w.cCodigoArticulo->caption();
        w.cImporte(1)->setText(QStringLiteral("0,3"));
        w.bAceptar->press();
    });
    maintenance::AbreFrmCPre(kFamilia, kProducto);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("2/206") });
    EXPECT_FALSE(Forms::loaded<frmCPre>());
    // Ten times the stored 0.3 is 3, which a double holds exactly, so the amounts can be compared
    // with EXPECT_EQ.
    EXPECT_EQ(filas({ "SELECT ROUND(Precio1, 4) * 10 FROM Productos WHERE IdCategoria = 2 AND "
                      "IdProducto = 206" })
                  .value(0)
                  .toDouble(),
        3.0);
}

TEST_P(FrmCPre, Screenshot)
{
    auto *w = abre();
    w->show();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCPre")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCPre_1920"), QSize(1920, 1080)));
}

// Value-parameterized tests run only once their suite is instantiated, so this line is what makes
// the TEST_P bodies above run.
KUZ_INSTANTIATE_DB_TEST(FrmCPre);

} // namespace frm_cpre_tests
