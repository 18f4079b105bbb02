// The numeric keypad opened from the demo restaurant's windows says inside it what it asks: the
// waiter reads "Comensales" or "Mesa", not the keypad's own name. So does every dialog the sales
// screen opens, where no window manager draws a title bar.
#include "dialogs/frmNum.h"
#include "sales/dialogs/frmDiv.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/fKUZ.h"
#include "sales/transfer/frmTrLin.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "support/PantallaDemoMesa.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class PreguntaTecladoDemo : public test::PantallaDemoMesa
{
protected:
    void SetUp() override
    {
        PantallaDemoMesa::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        Param.lPideOpcionesDto = QStringLiteral("0");
        Param.lTrasLin = QStringLiteral("0");
        abreMesa(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '40';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto) VALUES "
            "(1, '40', 1, 2, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, 0)"));
    }

    // A tap on the product key captioned `producto`, on whichever tab holds it.
    bool tocaProducto(const QString &producto)
    {
        for (int p = 0; p < v->lBotonp.count(); ++p) {
            if (v->lBotonp(p)->text().isEmpty())
                continue;
            QTest::mousePress(v->lBotonp(p), Qt::LeftButton);
            for (int i = 0; i < v->lBoton.count(); ++i) {
                if (v->lBoton(i)->text() == producto) {
                    QTest::mousePress(v->lBoton(i), Qt::LeftButton);
                    return true;
                }
            }
        }
        return false;
    }
};

// Each keypad a waiter meets at the table, opened as the waiter opens it: the text inside it is
// the question, at both screen sizes.
TEST_P(PreguntaTecladoDemo, EachKeypadSaysWhatItAsks)
{
    struct Caso
    {
        const char *pregunta;
        // Opens the keypad from the sales screen; `dialogo` opens it from the window it shows.
        std::function<void()> abre;
        std::function<void(QDialog &)> dialogo;
    };
    sales::fKUZ *pantalla = v;
    const Caso casos[] = {
        { "Contraseña",
            [pantalla] {
                // María López, who has a password, takes over from the screen's waiter.
                pantalla->cPanta->setText(QStringLiteral("2"));
                toca(pantalla->cCamarero);
            },
            {} },
        { "Código", [pantalla] { toca(pantalla->StatusBar1->panel(5)); }, {} },
        { "Comensales", [pantalla] { QTest::mouseClick(pantalla->bVerMesa, Qt::LeftButton); },
            [](QDialog &d) {
                if (auto *m = qobject_cast<sales::frmMesa *>(&d))
                    toca(m->bNum);
            } },
        { "Descuento", [pantalla] { QTest::mouseClick(pantalla->bVerMesa, Qt::LeftButton); },
            [](QDialog &d) {
                if (auto *m = qobject_cast<sales::frmMesa *>(&d))
                    toca(m->cNDto);
            } },
        { "Mesa", [pantalla] { QTest::mouseClick(pantalla->bTraspasoL, Qt::LeftButton); },
            [](QDialog &d) {
                if (auto *m = qobject_cast<sales::frmTrLin *>(&d))
                    toca(m->bNum);
            } },
        { "Número de partes", [pantalla] { QTest::mouseClick(pantalla->bDivide, Qt::LeftButton); },
            [](QDialog &d) {
                if (auto *m = qobject_cast<sales::frmDiv *>(&d)) {
                    m->show();
                    toca(m->bCuenta);
                    toca(m->bNum);
                }
            } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pregunta);
        QStringList preguntas;
        Modal::script([&](QDialog &d) {
            if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
                k->show();
                QCoreApplication::processEvents();
                const QLabel *rotulo = titleInside(*k);
                preguntas << (rotulo ? rotulo->text() : QStringLiteral("(sin rótulo)"));
                const QString nombre = QStringLiteral("frmNum-") + QString::fromUtf8(c.pregunta);
                EXPECT_TRUE(test::guardaEnPantalla(*k, nombre));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *k, nombre + QStringLiteral("-1920"), QSize(1920, 1080)));
                QTest::mouseClick(k->bCancelar, Qt::LeftButton);
                return;
            }
            if (c.dialogo)
                c.dialogo(d);
            d.reject();
        });
        c.abre();
        EXPECT_EQ(t(preguntas.join(u'|')), c.pregunta);
        v->cPanta->clear();
        v->cCamarero->setCaption(QStringLiteral("1"));
    }
}

// Each dialog a waiter opens from the sales screen, on a screen with no window manager (the
// tests' own), shows its question inside it, above its keys: "Eliminar" over "Línea" and
// "Cuenta", the tariff picker's "Seleccione la Tarifa a aplicar" over its prices.
TEST_P(PreguntaTecladoDemo, EachDialogOfTheSalesScreenShowsItsQuestionInside)
{
    struct Caso
    {
        const char *dialogo;
        const char *pregunta;
        std::function<void()> abre;
    };
    sales::fKUZ *pantalla = v;
    const Caso casos[] = {
        { "frmBorra", "Eliminar",
            [pantalla] { QTest::mouseClick(pantalla->bBorrar, Qt::LeftButton); } },
        { "frmDiv", "División de Cuenta a Partes iguales",
            [pantalla] { QTest::mouseClick(pantalla->bDivide, Qt::LeftButton); } },
        { "frmMesa", "Detalles de la Mesa",
            [pantalla] { QTest::mouseClick(pantalla->bVerMesa, Qt::LeftButton); } },
        { "frmTrLin", "Traspaso de línea de Tiquet",
            [pantalla] { QTest::mouseClick(pantalla->bTraspasoL, Qt::LeftButton); } },
        { "frmSelTarifa", "Seleccione la Tarifa a aplicar",
            [this] { ASSERT_TRUE(tocaProducto(QStringLiteral("Jamón ibérico"))); } },
        { "frmAtrib", "Seleccione opciones",
            [this] { ASSERT_TRUE(tocaProducto(QStringLiteral("Entrecot de ternera"))); } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dialogo);
        QString visto;
        bool primero = true;
        Modal::script([&](QDialog &d) {
            if (!primero) {
                d.reject();
                return;
            }
            primero = false;
            d.show();
            QCoreApplication::processEvents();
            const QLabel *rotulo = titleInside(d);
            visto = d.objectName() + u'|'
                + (rotulo && rotulo->isVisible() ? rotulo->text().trimmed()
                                                 : QStringLiteral("(sin rótulo)"));
            // Nothing the window placed covers the band.
            if (rotulo) {
                for (const QWidget *w :
                    d.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (w != rotulo && !w->isWindow() && w->isVisible()) {
                        EXPECT_GE(w->y(), rotulo->geometry().bottom()) << t(w->objectName());
                    }
                }
            }
            const QString nombre = QStringLiteral("pregunta-") + d.objectName();
            EXPECT_TRUE(test::guardaEnPantalla(d, nombre));
            EXPECT_TRUE(
                test::guardaEnPantalla(d, nombre + QStringLiteral("-1920"), QSize(1920, 1080)));
            d.reject();
        });
        c.abre();
        EXPECT_EQ(t(visto), std::string(c.dialogo) + "|" + c.pregunta);
    }
}

KUZ_INSTANTIATE_DB_TEST(PreguntaTecladoDemo);

} // namespace
