// The cash count window on the demo site: its keypad and boxes, the total, the department
// change, the save of the day's row and its ticket on the spool printer.
#include "app/main/MenuAreas.h"
#include "closing/RespuestaAviso.h"
#include "closing/SinFechaHotel.h"
#include "closing/TotalesDia.h"
#include "closing/frmRecuento.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "support/AjustePantalla.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Modal;

namespace frm_recuento_tests {

QByteArray pagina(const QString &texto)
{
    return printing::TrabajoTexto().texto(texto);
}

class frmRecuentoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
        Param.nCodDpto = 1;
        Param.lPlanningMesas = QStringLiteral("0");
        Modal::script([this](QDialog &d) {
            if (auto *r = qobject_cast<frmRecuento *>(&d)) {
                abierta = r->windowTitle() + u'|' + r->cCodDpto->caption() + u'|'
                    + r->lTotal->caption();
                r->Command1->press();
                return;
            }
            test::respondeAviso(d, avisos, respuestas);
        });
        w = std::make_unique<frmRecuento>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        Modal::script({});
        Param.lPlanningMesas = QStringLiteral("0");
        printing::ReiniciaPerfilImpresora();
        platform::Clock::reset();
        SitioDemoImpresion::TearDown();
    }

    // Keys by caption ("0"-"9", "C", "-", ",", "B") then a touch on box `caja`.
    void cuenta(const char *teclas, int caja)
    {
        static const QString rotulos = QStringLiteral("0123456789C-,B");
        for (const QChar c : QString::fromUtf8(teclas))
            w->bNum(int(rotulos.indexOf(c)))->press();
        QTest::mouseClick(w->lMoneda(caja), Qt::LeftButton);
    }
    // The window in front, with the keyboard, as a terminal's screen shows it.
    void alFrente()
    {
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The boxes drawn in the light yellow that marks the box a count went into.
    QList<int> cajasIluminadas() const
    {
        QList<int> t;
        for (int i = 0; i < frmRecuento::kPiezas; ++i) {
            const QImage caja = w->lMoneda(i)->grab().toImage();
            if (caja.pixelColor(caja.width() / 4, caja.height() / 2) == QColor(255, 255, 192))
                t << i;
        }
        return t;
    }
    QStringList cajas() const
    {
        QStringList t;
        for (int i = 0; i < frmRecuento::kPiezas; ++i)
            t << w->lMoneda(i)->text();
        return t;
    }
    QList<QByteArray> tickets() const
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    QStringList guardado(int dpto)
    {
        return filas({ qPrintable(
            QStringLiteral("SELECT Moneda1, Moneda7, Moneda8, Moneda14, Moneda15, Total FROM "
                           "CUADRE_DIA WHERE Fecha = '2026-12-31' AND FK_DPTO = %1")
                .arg(dpto)) });
    }

    std::unique_ptr<frmRecuento> w;
    QList<bool> respuestas;
    QString abierta;
};
KUZ_INSTANTIATE_DB_TEST(frmRecuentoTest);

} // namespace frm_recuento_tests

using namespace frm_recuento_tests;

TEST_P(frmRecuentoTest, TheMenuItemOpensItOnTheTerminalsDepartmentWithEveryCountAtZero)
{
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmRecuento"), {}));
    EXPECT_EQ(abierta, QStringLiteral("Recuento Monedas / Billetes|1|0,00"));
    EXPECT_EQ(w->cDpto->caption(),
        db().scalar(QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = "
                                   "1"))
            ->toString());
    EXPECT_EQ(cajas(), QStringList(15, QStringLiteral("0")));
    EXPECT_EQ(w->lTotal->caption(), QStringLiteral("0,00"));
}

// The keypad and the boxes, each case from a fresh window: what the box and the display hold,
// and the total.
TEST_P(frmRecuentoTest, TheKeypadTypesACountThatATouchMovesIntoItsBox)
{
    struct Paso
    {
        const char *teclas;
        int caja;
    };
    struct Caso
    {
        const char *nombre;
        std::vector<Paso> pasos;
        int caja;
        const char *enCaja, *total;
        const char *aviso = nullptr;
    };
    const Caso casos[] = {
        { "164 notes of 200 euros", { { "164", 13 } }, 13, "164", "32800" },
        { "12,5 euros of coins", { { "6", 7 }, { "1", 5 } }, 5, "1", "12,5" },
        { "0,10 + 0,20", { { "1", 3 }, { "1", 4 } }, 4, "1", "0,3" },
        // A box that keeps its "0" is no change: the total keeps its design text.
        { "\",\" on an empty display", { { ",", 0 } }, 0, "0", "0,00" },
        { "an empty display", { { "5C", 2 } }, 2, "0", "0,00" },
        { "minus three euros", { { "-3", 6 } }, 6, "-3", "-3" },
        { "decimals round half to even", { { "2,5", 9 }, { "3,5", 8 } }, 9, "2", "40" },
        { "a display that is no number", { { "B", 1 }, { "-", 11 } }, 1, "0", "0,00" },
        { "a count beyond 16 bits", { { "7", 10 }, { "C40000", 10 } }, 10, "7", "140",
            "Error de cantidad: La cantidad 40000 no es válida: el recuento va de -32768 a "
            "32767" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        w = std::make_unique<frmRecuento>();
        w->load();
        w->show();
        avisos.clear();
        for (const Paso &p : c.pasos)
            cuenta(p.teclas, p.caja);
        EXPECT_EQ(w->lMoneda(c.caja)->text(), QString::fromUtf8(c.enCaja));
        EXPECT_EQ(w->lTotal->caption(), QString::fromUtf8(c.total));
        EXPECT_EQ(avisos, c.aviso ? QStringList { QString::fromUtf8(c.aviso) } : QStringList());
        EXPECT_EQ(w->cPanta->text(), c.aviso ? QStringLiteral("40000") : QStringLiteral("0"));
    }
}

// Beside the keypad's display the window says where a typed count goes, and the box that took
// it is the lit one, touched on the box or on its picture, with the window in front or not.
TEST_P(frmRecuentoTest, TheKeypadSaysWhereItsCountGoesAndLightsTheBoxThatTookIt)
{
    const QRect ventana = w->rect();
    for (const QWidget *c :
        { static_cast<QWidget *>(w->lIndicacion), static_cast<QWidget *>(w->cPanta) }) {
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_TRUE(ventana.contains(c->geometry())) << c->objectName().toStdString();
    }
    EXPECT_EQ(w->lIndicacion->text(),
        QStringLiteral("Teclee la cantidad y toque la moneda o el billete"));
    EXPECT_TRUE(test::rotuloEntero(*w->lIndicacion));
    // Over the display, in the keypad's column.
    const QRect indicacion = w->lIndicacion->geometry();
    const QRect pantalla = w->cPanta->geometry();
    EXPECT_LE(indicacion.bottom(), pantalla.top());
    EXPECT_EQ(indicacion.left(), pantalla.left());
    EXPECT_EQ(indicacion.width(), pantalla.width());
    EXPECT_LT(pantalla.bottom(), w->bNum(7)->geometry().top());

    struct Caso
    {
        const char *nombre;
        bool delante;
        bool enImagen;
    };
    const Caso casos[] = {
        { "the box touched, the window in front", true, false },
        { "its picture touched, the window in front", true, true },
        { "its picture touched, the window without the keyboard", false, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        w = std::make_unique<frmRecuento>();
        w->load();
        w->show();
        if (c.delante)
            alFrente();
        EXPECT_EQ(cajasIluminadas(), QList<int>());
        auto toca = [&](int caja) {
            QTest::mouseClick(c.enImagen ? static_cast<QWidget *>(w->Image(caja))
                                         : static_cast<QWidget *>(w->lMoneda(caja)),
                Qt::LeftButton);
        };
        for (const char *tecla : { "1", "6", "4" })
            w->bNum(QString::fromLatin1(tecla).toInt())->press();
        EXPECT_EQ(w->cPanta->text(), QStringLiteral("164"));
        toca(13);
        EXPECT_EQ(w->lMoneda(13)->text(), QStringLiteral("164"));
        EXPECT_EQ(cajasIluminadas(), QList<int> { 13 });
        // The keys leave the light where the count went; the next touch moves it.
        w->bNum(5)->press();
        EXPECT_EQ(cajasIluminadas(), QList<int> { 13 });
        toca(2);
        EXPECT_EQ(w->lMoneda(2)->text(), QStringLiteral("5"));
        EXPECT_EQ(cajasIluminadas(), QList<int> { 2 });
        if (c.delante) {
            EXPECT_TRUE(w->lMoneda(2)->hasFocus());
        }
    }
}

// What the window shows at a terminal's screen: nothing of it covers another control.
TEST_P(frmRecuentoTest, NoControlCoversAnother)
{
    EXPECT_EQ(test::controlesSolapados(*w), QStringList());
    EXPECT_EQ(test::controlesCortados(*w), QStringList());
    EXPECT_EQ(test::rotulosCortados(*w), QStringList());
}

TEST_P(frmRecuentoTest, TheDisplayTakesCommaAndLetterKeysAndARightClickTypesNothing)
{
    w->bNum(12)->press();
    EXPECT_EQ(w->cPanta->text(), QStringLiteral("0,"));
    w->bNum(10)->press();
    QTest::mouseClick(w->bNum(7), Qt::RightButton);
    EXPECT_EQ(w->cPanta->text(), QString());
    w->bNum(13)->press();
    EXPECT_EQ(w->cPanta->text(), QStringLiteral("B"));
    // Under lPlanningMesas the letter key opens the keyboard on the display.
    Param.lPlanningMesas = QStringLiteral("1");
    QStringList tecleos { QStringLiteral("25") };
    Modal::script([&](QDialog &d) { EXPECT_TRUE(test::tecleaSiEsTeclado(d, tecleos)); });
    w->bNum(13)->press();
    EXPECT_EQ(w->cPanta->text(), QStringLiteral("25"));
}

TEST_P(frmRecuentoTest, AnotherDepartmentStartsTheCountAgain)
{
    cuenta("3", 12);
    EXPECT_EQ(w->lTotal->caption(), QStringLiteral("300"));
    QString picker;
    Modal::script([&](QDialog &d) {
        picker = d.objectName();
        d.reject();
    });
    w->cDpto->clicked();
    EXPECT_EQ(picker, QStringLiteral("frmDptos"));
    w->cCodDpto->setCaption(QStringLiteral("2"));
    EXPECT_EQ(cajas(), QStringList(15, QStringLiteral("0")));
    EXPECT_EQ(w->lTotal->caption(), QStringLiteral("0"));
    EXPECT_EQ(w->cDpto->caption(),
        db().scalar(QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = "
                                   "2"))
            ->toString());
}

// Saved and printed: the row of the business date and the department, its ticket on the
// department's printer; a second save replaces the row; Cancelar to either question.
TEST_P(frmRecuentoTest, TheSaveKeepsOneRowPerDayAndDepartmentAndPrintsItsTicket)
{
    cuenta("164", 13);
    cuenta("3", 0);
    cuenta("C-2", 6); // the display holds "0" after each touch
    w->bGrabaCuadre->press();
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Grabar datos: ¿Desea grabar los datos del cuadre de cierre?"),
            QStringLiteral("Imprimir Ticket Cierre: ¿Desea Imprimir un comprobante?") }));
    EXPECT_EQ(guardado(1), QStringList { QStringLiteral("3|-2|0|164|0|32798.03") });
    auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].count("\r\n"), 23);
    for (const char *linea :
        { "  Moneda 1 cent : 3\r\n", "  Moneda 1 €    : -2\r\n", "  Billete 200 € : 164\r\n",
            "  TOTAL €       : 32798,03\r\n", "  Fecha Hotel: 31/12/2026" })
        EXPECT_TRUE(t[0].contains(pagina(QString::fromUtf8(linea)))) << linea;

    // Again, the ticket declined: the row holds the second count and nothing more is printed.
    cuenta("1", 14);
    respuestas = { true, false };
    w->bGrabaCuadre->press();
    EXPECT_EQ(guardado(1), QStringList { QStringLiteral("3|-2|0|164|1|33298.03") });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM CUADRE_DIA WHERE Fecha = '2026-12-31'" }),
        QStringList { QStringLiteral("1") });
    EXPECT_EQ(tickets().size(), 1);

    // The save declined writes nothing.
    cuenta("9", 14);
    respuestas = { false };
    avisos.clear();
    w->bGrabaCuadre->press();
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(guardado(1), QStringList { QStringLiteral("3|-2|0|164|1|33298.03") });

    // Another department has its own row.
    w->cCodDpto->setCaption(QStringLiteral("2"));
    cuenta("2", 7);
    respuestas = { true, false };
    w->bGrabaCuadre->press();
    EXPECT_EQ(guardado(2), QStringList { QStringLiteral("0|0|2|0|0|4") });
    EXPECT_EQ(guardado(1), QStringList { QStringLiteral("3|-2|0|164|1|33298.03") });
}

// The count's ticket names the euro in a way its printer prints: "EUR" on the CP850 printer,
// which has no euro sign (it printed "?"), in the blanks after the sign so that the colons stay
// in their column; the sign itself at 0xD5 on a CP858 printer, whose job chooses that code
// table first.
TEST_P(frmRecuentoTest, TheCountsTicketPrintsTheEuroInItsPrintersCodePage)
{
    struct Caso
    {
        const char *pagina;
        QByteArray inicio;
        QByteArray moneda;
        QByteArray total;
    };
    const Caso casos[] = {
        { "", "  Fecha:", "  Moneda 1 EUR  : 1\r\n", "  TOTAL EUR     : 129,00\r\n" },
        { " CP858", "\x1bt\x13  Fecha:", "  Moneda 1 \xD5    : 1\r\n",
            "  TOTAL \xD5       : 129,00\r\n" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pagina);
        const QString spool = carpeta.filePath(QString::fromLatin1(c.pagina).trimmed());
        platform::RawPrinter::shared().configure({ { QStringLiteral("*"),
            QStringLiteral("spool:") + spool + QString::fromLatin1(c.pagina) } });
        avisos.clear();
        cuenta("64", 7); // 64 coins of 2 € and one of 1 €: 129,00
        cuenta("1", 6);
        w->bGrabaCuadre->press();
        const auto t = test::trabajosEnCola(spool + QStringLiteral("/Impresora Tickets"));
        ASSERT_EQ(t.size(), 1) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(t[0].startsWith(c.inicio)) << t[0].left(12).toHex(' ').toStdString();
        EXPECT_TRUE(t[0].contains(c.moneda)) << t[0].toStdString();
        EXPECT_TRUE(t[0].contains(c.total)) << t[0].toStdString();
        EXPECT_FALSE(t[0].contains('?')) << t[0].toStdString();
    }
}

TEST_P(frmRecuentoTest, NoBusinessDateSavesNothing)
{
    const auto repone = test::sinFechaHotel();
    cuenta("5", 9);
    w->bGrabaCuadre->press();
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Grabar datos: ¿Desea grabar los datos del cuadre de cierre?"),
            QStringLiteral("Error: No se ha podido leer la Fecha Hotel") }));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM CUADRE_DIA WHERE Moneda10 = 5" }),
        QStringList { QStringLiteral("0") });
    EXPECT_TRUE(tickets().isEmpty());
}

// Two terminals saving the count of one department and day: one row, the last count.
TEST_P(frmRecuentoTest, TwoTerminalsSavingOneCountLeaveOneRow)
{
    std::array<int, 15> a {}, b {};
    a[0] = 5;
    b[14] = 2;
    const QDate dia(2026, 12, 31);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(GuardaCuadreDia(db(), 1, dia, a, TotalCuadre(a)).ok());
        auto otro = otroTerminal([&](platform::Db &c) {
            EXPECT_TRUE(GuardaCuadreDia(c, 1, dia, b, TotalCuadre(b)).ok());
        });
        EXPECT_TRUE(t.commit().ok());
        otro.join();
    }
    EXPECT_EQ(guardado(1), QStringList { QStringLiteral("0|0|0|0|2|1000") });
}

TEST_P(frmRecuentoTest, Screenshot)
{
    alFrente();
    cuenta("164", 13);
    cuenta("12", 6);
    w->cPanta->setText(QStringLiteral("25"));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmRecuento")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmRecuento-1920"), QSize(1920, 1080)));
}
