// The keypad a box of the demo's products window opens: it shows the box's value, and the first
// key replaces it, so that what the owner types is what the box gets.
#include "dialogs/frmNum.h"
#include "maintenance/FrmProdPrueba.h"
#include "support/Pantallazo.h"

#include <QSize>
#include <QTest>

namespace frm_prod_teclado_tests {

using namespace frm_prod_tests;

class FrmProdTeclado : public FrmProd
{
};

// Each key tapped for `cifras`, then Aceptar; what the display showed when it opened.
QString teclea(dialogs::frmNum &k, const QString &cifras)
{
    k.show();
    QCoreApplication::processEvents();
    const QString alAbrir = k.cPanta->text();
    for (const QChar c : cifras) {
        QWidget *tecla = nullptr;
        for (int i = 0; i < k.lNum.count() && !tecla; ++i)
            if (k.lNum(i) && k.lNum(i)->text() == QString(c))
                tecla = k.bNum(i);
        EXPECT_NE(tecla, nullptr) << QString(c).toStdString();
        if (tecla) {
            QTest::mousePress(tecla, Qt::LeftButton);
            QTest::mouseRelease(tecla, Qt::LeftButton);
        }
    }
    QTest::mouseClick(k.bAceptar, Qt::LeftButton);
    return alAbrir;
}

} // namespace frm_prod_teclado_tests

using namespace frm_prod_teclado_tests;

// A percentage box holding "0,00" and a price holding "7,50": the pad opens with the value and
// the keys typed replace it; the split typed so is saved without a word. A box with a caption
// is asked for by it, the site's tariff names for the prices; one without keeps the pad's title.
TEST_P(FrmProdTeclado, TheFirstKeyReplacesTheBoxsValue)
{
    auto *w = abre();
    w->show();
    w->resize(1024, 768);
    QTest::mouseClick(w->bModificar, Qt::LeftButton);
    w->bTipo[2]->click();
    const struct
    {
        const char *caja;
        TextField *campo;
        const char *antes, *tecleado, *despues;
        QString pregunta;
    } casos[] = {
        { "txtPor_Comida", w->txtPor_Comida, "0,00", "60", "60", dialogs::frmNum::designedTitle() },
        { "txtPor_Bebida", w->txtPor_Bebida, "0,00", "40", "40", dialogs::frmNum::designedTitle() },
        { "cImporte(1)", w->cImporte[1], "7,50", "8,2", "8,2", QStringLiteral("Terraza") },
        { "cImporte(2)", w->cImporte[2], "", "5", "5", QStringLiteral("Noche") },
    };
    bool primera = true;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caja);
        c.campo->setText(QString::fromUtf8(c.antes));
        QString alAbrir;
        QString pregunta;
        Modal::script([&](QDialog &d) {
            auto *k = qobject_cast<dialogs::frmNum *>(&d);
            if (!k) {
                avisos << test::textoDialogo(d);
                d.accept();
                return;
            }
            if (primera) {
                k->show();
                QCoreApplication::processEvents();
                EXPECT_TRUE(test::guardaEnPantalla(*k, QStringLiteral("frmNum-frmProd")));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *k, QStringLiteral("frmNum-frmProd-1920"), QSize(1920, 1080)));
                primera = false;
            }
            pregunta = k->windowTitle();
            alAbrir = teclea(*k, QString::fromUtf8(c.tecleado));
        });
        pulsa(c.campo);
        EXPECT_EQ(pregunta, c.pregunta);
        EXPECT_EQ(alAbrir.toStdString(), c.antes);
        EXPECT_EQ(c.campo->text().toStdString(), c.despues);
    }
    responde();
    avisos.clear();
    w->txtPor_Otros->setText(QStringLiteral("0,00"));
    QTest::mouseClick(w->bAceptar, Qt::LeftButton);
    EXPECT_FALSE(avisos.join(u'|').contains(QStringLiteral("Error en el porcentaje")))
        << avisos.join(u'|').toStdString();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-teclado")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("frmProd-teclado-1920"), QSize(1920, 1080)));
}

KUZ_INSTANTIATE_DB_TEST(FrmProdTeclado);
