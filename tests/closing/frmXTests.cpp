// The closing dialog on the demo site, offscreen: its captions, the request it builds, the
// notices of bad choices, a waiter card read, and an X and a Z run from its Accept key.
#include "closing/frmX.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/AjustePantalla.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Pantallazo.h"
#include "support/ProgramaAnota.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Forms;

namespace {

class frmXTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 15, 30)));
        Param.nCodDpto = 1;
        platform::Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        if (Forms::loaded<frmX>())
            Forms::unload<frmX>();
        SitioDemoImpresion::TearDown();
    }
    frmX *abre(bool z)
    {
        auto *x = Forms::get<frmX>();
        x->lZ = z;
        x->show();
        x->activate();
        return x;
    }
};
KUZ_INSTANTIATE_DB_TEST(frmXTest);

// Fitted with the sales screen at each display size: the dialog grows by the screen's ratios,
// its controls keep their share of it, every caption shows whole and the printer key leaves
// the printer field clear.
TEST_P(frmXTest, ScreenFitGrowsWithTheDisplayAndKeepsEveryCaptionWhole)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    for (const QSize &t : test::tamañosPantalla()) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        const double fx = t.width() / 636.0;
        const double fy = t.height() / 475.0;
        ProporcionAncho = fx;
        ProporcionAlto = fy;
        frmX *x = abre(false);
        EXPECT_NEAR(x->width(), 251 * fx, 2);
        EXPECT_NEAR(x->height(), 272 * fy, 2);
        EXPECT_NEAR(
            (x->Command1->geometry().right() + 1) / double(x->width()), 3735.0 / 3765, 0.01);
        EXPECT_NEAR(
            (x->Frame1->geometry().bottom() + 1) / double(x->height()), 3975.0 / 4080, 0.01);
        EXPECT_FALSE(x->Command7->geometry().intersects(x->cImp->geometry()));
        EXPECT_GE(x->Command7->iconSize().width(), int(32 * std::min(fx, fy)) - 1);
        // The fonts grow with it, also those of the fields drawn by a style sheet.
        for (const QWidget *c : { static_cast<QWidget *>(x->cImp), static_cast<QWidget *>(x->cDpto),
                 static_cast<QWidget *>(x->Label5), static_cast<QWidget *>(x->Command1) })
            EXPECT_NEAR(QFontInfo(c->font()).pointSizeF(), 8.25 * std::min(fx, fy), 0.6)
                << c->objectName().toStdString();
        QStringList cortados;
        for (const QLabel *l : x->findChildren<QLabel *>()) {
            if (l->isVisibleTo(x) && !l->text().isEmpty() && !test::rotuloEntero(*l))
                cortados << l->objectName() + u'=' + l->text();
        }
        for (const QAbstractButton *b : x->findChildren<QAbstractButton *>()) {
            if (b->isVisibleTo(x) && !test::rotuloEntero(*b))
                cortados << b->objectName() + u'=' + b->text();
        }
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'|').toStdString();
        // The side panel opens at the fitted size too.
        x->panelLateral();
        EXPECT_NEAR(x->width(), 429 * fx, 2);
        x->panelLateral();
        test::guardaEnPantalla(*x, QStringLiteral("frmX-ajuste-") + tam);
        Forms::unload<frmX>();
    }
}

TEST_P(frmXTest, ItOpensOnTheTerminalsDepartmentAndPrinter)
{
    frmX *x = abre(true);
    EXPECT_EQ(x->windowTitle(), QStringLiteral("Pantalla de totales (Con Borrado)"));
    EXPECT_EQ(x->cCodDpto->caption(), QStringLiteral("1"));
    EXPECT_EQ(x->cDpto->caption(), QStringLiteral("Restaurante"));
    EXPECT_EQ(x->cImp->caption(), QStringLiteral("Impresora Tickets"));
    EXPECT_EQ(x->cImpCaixa->text(), QStringLiteral("0"));
    EXPECT_FALSE(x->cCodKuz->isVisible());
    x->cCamarero->setCaption(QStringLiteral("1"));
    EXPECT_TRUE(test::guardaEnPantalla(*x, QStringLiteral("frmX-Z")));
    x->panelLateral();
    EXPECT_EQ(x->Command1->text(), QStringLiteral("<<"));
    EXPECT_TRUE(test::guardaEnPantalla(*x, QStringLiteral("frmX-panel")));
    Forms::unload<frmX>();
    EXPECT_EQ(abre(false)->windowTitle(), QStringLiteral("Pantalla de Totales (Sin Borrado)"));
}

// Bad choices: a Spanish notice and nothing written.
TEST_P(frmXTest, BadChoicesAreToldAndNothingIsWritten)
{
    struct Caso
    {
        const char *nombre;
        const char *camarero;
        const char *caixa;
        const char *aviso;
    };
    const Caso casos[] = {
        { "no waiter", "", "0", "Mensaje de Error: Debes Introducir el Código de Camarero" },
        { "a cash box that is not an amount", "1", "12,3x",
            "Mensaje de Error: Importe no válido: 12,3x" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        frmX *x = abre(true);
        x->cCamarero->setCaption(QString::fromUtf8(c.camarero));
        x->cImpCaixa->setText(QString::fromUtf8(c.caixa));
        x->bAceptar->press();
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios"));
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(n->toInt(), 0);
        Forms::unload<frmX>();
    }
}

// A waiter card typed by the reader: the code is two characters from the fifth.
TEST_P(frmXTest, AWaiterCardSwipeSetsTheWaiter)
{
    struct Caso
    {
        const char *pista;
        const char *camarero;
    };
    const Caso casos[] = { { ";000 7?", "7" }, { "%ABC12XYZ_", "12" }, { "\r;99901?", "01" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pista);
        frmX *x = abre(false);
        for (const QChar ch : QString::fromUtf8(c.pista)) {
            QKeyEvent tecla(
                QEvent::KeyPress, ch == u'\r' ? Qt::Key_Return : 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(x->bCamarero, &tecla);
        }
        EXPECT_EQ(x->cCamarero->caption(), QString::fromUtf8(c.camarero));
        Forms::unload<frmX>();
    }
}

// The waiter field touched before the sales screen was ever opened: the picker lists who serves
// the terminal's department, writes the choice after its password, and the sales screen is
// still not built.
TEST_P(frmXTest, WaiterFieldWithoutSalesScreen)
{
    struct Caso
    {
        int dptoTerminal;
        std::vector<int> lista;
        int fila;
        const char *clave; // typed on the keypad when the waiter has a password
        const char *camarero;
    };
    const Caso casos[] = {
        { 1, { 1, 2 }, 1, "2222", "2" }, { 2, { 1, 3, 4, 5 }, 2, nullptr, "4" },
        { 2, { 1, 3, 4, 5 }, 1, "0000", "" }, // wrong password: nothing written
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.camarero);
        // Loading the site's parameters built it hidden for its tariff timer.
        Forms::unload<sales::fKUZ>();
        Param.nCodDpto = c.dptoTerminal;
        frmX *x = abre(false);
        x->cCamarero->setCaption(QString());
        std::vector<int> lista;
        QStringList otros;
        platform::Modal::script([&](QDialog &d) {
            if (d.objectName() == u"frmIntroCam") {
                auto &p = static_cast<dialogs::frmIntroCam &>(d);
                for (const auto &f : p.filas())
                    lista.push_back(f.IdCodPersonal);
                p.bCamarero(c.fila + 1)->press();
                if (p.isVisible())
                    p.reject();
            } else if (d.objectName() == u"frmNum" && c.clave) {
                auto &k = static_cast<dialogs::frmNum &>(d);
                for (const QChar ch : QString::fromLatin1(c.clave))
                    k.pressKey(ch.digitValue());
                k.bAceptar->press();
            } else {
                otros << test::textoDialogo(d);
                d.accept();
            }
        });
        QTest::mouseClick(x->cCamarero, Qt::LeftButton);
        EXPECT_EQ(lista, c.lista);
        EXPECT_EQ(x->cCamarero->caption(), QString::fromLatin1(c.camarero));
        EXPECT_EQ(otros,
            *c.camarero ? QStringList()
                        : QStringList { QStringLiteral("Error: Password erróneo...") });
        EXPECT_FALSE(Forms::loaded<sales::fKUZ>());
        Forms::unload<frmX>();
    }
}

// "Todos" needs the word in lAccesoDptos; otherwise the terminal's department comes back.
TEST_P(frmXTest, AllDepartmentsNeedTheRight)
{
    Param.lAccesoDptos = QStringLiteral("1,2,");
    frmX *x = abre(false);
    x->Label2->clicked();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error: No puedes realizar esta Operación") });
    EXPECT_EQ(x->cCodDpto->caption(), QStringLiteral("1"));
    Param.lAccesoDptos = QStringLiteral("1,Todos,");
    x->Label2->clicked();
    EXPECT_EQ(x->cCodDpto->caption(), QString());
    EXPECT_EQ(x->cDpto->caption(), QStringLiteral("Todos"));
    auto p = x->peticion();
    EXPECT_FALSE(p.ok()); // still no waiter
    x->cCamarero->setCaption(QStringLiteral("1"));
    p = x->peticion();
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(p->todos);
    EXPECT_EQ(p->dptoCierre, 1);
    Param.lAccesoDptos = QStringLiteral("0");
}

// A Z from the dialog: the report on the department's spool printer, the lines in TiraZ, the
// notice, and the dialog closes.
TEST_P(frmXTest, AZFromTheDialogReportsMovesAndCloses)
{
    sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                       "Unidades, Importe, FormadePago, Turno, IDKUZ) VALUES (1, 5, 1, 1, 2.5, "
                       "1, 'Tarde', '1')"));
    test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
    frmX *x = abre(true);
    x->cCamarero->setCaption(QStringLiteral("1"));
    x->bAceptar->press();
    EXPECT_TRUE(avisos.contains(QStringLiteral("Aviso: Proceso Z concluído...")))
        << avisos.join(u'\n').toStdString();
    EXPECT_EQ(
        test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets")).size(), 1);
    auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toInt(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_FALSE(x->isVisible());
}

// "<< Por Pantalla >>" shows the report in the listing viewer, decoded, and never starts the
// [Programas] Editor; the viewer's copy of the file is gone once it was read.
TEST_P(frmXTest, TheScreenDestinationOpensTheViewerNotTheEditor)
{
    sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                       "Unidades, Importe, FormadePago, Turno, IDKUZ) VALUES (1, 5, 1, 1, 2.5, "
                       "1, 'Tarde', '1')"));
    const QString salida = carpeta.filePath(QStringLiteral("editor.out"));
    test::writeIni(QStringLiteral("[Orbanza]\r\nIDKuz=1\r\n[Programas]\r\nEditor=%1\r\n")
                       .arg(test::programaQueAnota(salida))
                       .toUtf8());
    frmX *x = abre(false);
    x->cCamarero->setCaption(QStringLiteral("1"));
    x->cImp->setCaption(kPorPantalla);
    QStringList vistos;
    platform::Modal::script([&](QDialog &d) {
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistos << v->cTexto->toPlainText();
            v->bCerrar->press();
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    });
    const QStringList antes = QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") });
    x->bAceptar->press();
    ASSERT_EQ(vistos.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("Listado X"))) << vistos[0].toStdString();
    EXPECT_FALSE(vistos[0].contains(QChar(0xFFFD)));
    EXPECT_TRUE(
        avisos.contains(QStringLiteral("Listado Cierre: Listado Finalizado, Pulse a Aceptar")))
        << avisos.join(u'\n').toStdString();
    EXPECT_EQ(test::anotado(salida, 300), QStringList());
    EXPECT_EQ(QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }), antes);
    EXPECT_TRUE(
        test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets")).isEmpty());
}

// While the run goes the dialog is disabled, its progress bar follows the lines read, and a
// second Accept (here pressed from a notice of the run) starts nothing.
TEST_P(frmXTest, ASecondAcceptDuringTheRunDoesNothingAndTheBarFollowsTheLines)
{
    sql(QStringLiteral("DELETE FROM Tira; INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                       "Unidades, Importe, FormadePago, Turno, IDKUZ) VALUES "
                       "(1, 5, 1, 1, 2.5, 1, 'Tarde', '1'), (1, 5, 2, 1, 1, 1, 'Tarde', '1'), "
                       "(1, 6, 1, 1, 4, 1, 'Noche', '1')"));
    test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
    frmX *x = abre(true);
    x->cCamarero->setCaption(QStringLiteral("1"));
    QStringList durante;
    platform::Modal::script([&](QDialog &d) {
        avisos << test::textoDialogo(d);
        durante << QStringLiteral("%1 %2/%3")
                       .arg(x->isEnabled() ? QStringLiteral("activo") : QStringLiteral("inactivo"))
                       .arg(x->ProgressBar1->value())
                       .arg(x->ProgressBar1->maximum());
        x->bAceptar->press();
        d.accept();
    });
    x->bAceptar->press();
    ASSERT_FALSE(durante.isEmpty()) << avisos.join(u'\n').toStdString();
    for (const QString &v : durante)
        EXPECT_EQ(v, QStringLiteral("inactivo 3/3"));
    // One report and one Z, not two.
    EXPECT_EQ(
        test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets")).size(), 1);
    EXPECT_EQ(avisos.count(QStringLiteral("Aviso: Proceso Z concluído...")), 1)
        << avisos.join(u'\n').toStdString();
    auto n = db().scalar(QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE "
                                        "IdDepartamento = 1"));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toInt(), 1);
}

// The README's first X: the demo's day holds Restaurante's earlier tickets under "Noche" and the
// Bar's under "Tarde", so a newcomer who takes the first shift finds their own sales alone under
// "Mañana". The X prints on "Impresora Tickets"; with the "Dpto" box tapped empty ("Todos") it
// prints one for each department there.
TEST_P(frmXTest, TheDemosDayLeavesTheFirstShiftToTheNewcomer)
{
    const QString restaurante = QStringLiteral("Totales +0,00 +0,00 +145,30 +145,30");
    const QString bar = QStringLiteral("Totales +0,00 +18,70 +0,00 +18,70");
    const struct
    {
        bool todos;
        QStringList totales; // each job's: Mañana, Tarde, Noche, Total
    } casos[] = { { false, { restaurante } }, { true, { restaurante, bar } } };
    const QString cola = carpeta.path() + QStringLiteral("/Impresora Tickets");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.todos);
        frmX *x = abre(false);
        EXPECT_EQ(x->cImp->caption(), QStringLiteral("Impresora Tickets"));
        x->cCamarero->setCaption(QStringLiteral("2"));
        if (c.todos) {
            QTest::mouseClick(x->cCodDpto, Qt::LeftButton);
            EXPECT_EQ(x->cDpto->caption(), QStringLiteral("Todos"));
        }
        const qsizetype antes = test::trabajosEnCola(cola).size();
        x->bAceptar->press();
        const QList<QByteArray> trabajos = test::trabajosEnCola(cola).mid(antes);
        ASSERT_EQ(trabajos.size(), c.totales.size()) << avisos.join(u'\n').toStdString();
        for (qsizetype i = 0; i < trabajos.size(); ++i) {
            const QString texto = QString::fromLatin1(trabajos[i]);
            EXPECT_TRUE(QRegularExpression(c.totales[i]).match(texto).hasMatch())
                << texto.toStdString();
        }
        Forms::unload<frmX>();
    }
}

} // namespace
