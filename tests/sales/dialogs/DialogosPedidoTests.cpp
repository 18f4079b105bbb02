// The order-entry dialogs of the sales screen: free description, free price, tariff picker,
// and origin and segment.
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSegmento.h"
#include "sales/dialogs/frmSelTarifa.h"

#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::test::eur;

namespace {

// Runs `dialogo` with `accion` as the user on it; notices are recorded ("title: text") and
// closed, the touch keyboard types `tecleado` and accepts.
struct Guion
{
    // In order of appearance, the program's own notices and the system message boxes share this
    // one list. It is not cleared between calls of ejecuta, so a Guion used for several openings
    // gathers the notices of all of them.
    QStringList avisos;
    QList<QMessageBox::Icon> iconos; // of the system message boxes among them
    // Appended to the text the touch keyboard opens with, so the result is exactly this text only
    // when the box was empty.
    QString tecleado;
    std::vector<int> teclasNum; // pressed on the numeric keypad, which then accepts
    QStringList teclados; // each keypad opened: "caller target"
    // Taken the moment the action returns: true means the last thing the action did left the
    // dialog up, as a refused accept does. It also stays false when the dialog never came up.
    bool abiertoAlFinal = false;

    // Installs a handler that Modal calls for the dialogs it runs, then runs `dialogo`. The action
    // works on that dialog, and whatever its key presses open on top comes back through the same
    // handler, is answered there and closed, so a press() inside an action returns with the nested
    // dialog already finished.
    void ejecuta(QDialog &dialogo, const std::function<void(QDialog &)> &accion)
    {
        // The handler captures this object, the dialog and the action by reference, so it must not
        // outlive this call; the empty script set after the run sees to that.
        Modal::script([&](QDialog &d) {
            const QString n = d.objectName();
            // The program's own forms are told apart by object name, and the static_casts below
            // rely on each name belonging to the class it is cast to.
            if (n == QLatin1String("frmAviso")) {
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                // System boxes are recognised by type, not by name, and leave their icon as well,
                // so a test can check the severity along with the text.
                avisos << d.windowTitle() + QStringLiteral(": ") + m->text();
                iconos << m->icon();
                d.accept();
            } else if (n == QLatin1String("frmTeclado")) {
                auto &t = static_cast<dialogs::frmTeclado &>(d);
                // The second argument is the length of the joined text, the position just after
                // its last character.
                t.setText(t.text() + tecleado, int(t.text().size() + tecleado.size()));
                t.pressAceptar();
            } else if (n == QLatin1String("frmNum")) {
                auto &t = static_cast<dialogs::frmNum &>(d);
                // For the price box this gives "frmPrecio cDescripción". With no target control
                // the entry ends in the blank after the caller's name.
                teclados << t.callerName() + u' '
                        + (t.oControl ? t.oControl->objectName() : QString());
                // The keys go in one by one in the given order; an empty list accepts the keypad
                // as it opened.
                for (int k : teclasNum)
                    t.pressKey(k);
                t.bAceptar->press();
            } else if (&d == &dialogo) {
                // Compared by address, so only the very object handed to ejecuta receives the
                // action, not another dialog of the same class.
                accion(d);
                // Must be read before the hide below, after which it would be false in every case.
                abiertoAlFinal = d.isVisible();
                if (d.isVisible())
                    d.hide(); // left open by the case: the user walks away
            } else {
                // A dialog that no branch expects fails the test, and it is still rejected so that
                // its modal run ends and the test does not hang.
                ADD_FAILURE() << "diálogo inesperado: " << n.toStdString();
                d.reject();
            }
        });
        Modal::run(dialogo);
        Modal::script({});
    }
};

// Both keys write to the sales screen's optional cDescLibre. The table compares a description set
// directly, one typed on the touch keyboard, an empty accept and a cancel after typing.
TEST(FreeDescription, AcceptWritesTheTextAndCancelTheEmptyOne)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        std::function<void(sales::frmDesc &)> accion;
        // Text for the touch keyboard; it has an effect only in the case that presses bTeclado.
        const char *tecleado;
        QString esperado;
    };
    const Caso casos[] = {
        { "escrito y aceptado",
            [](sales::frmDesc &d) {
                d.cDescripción->setText(QStringLiteral("Sin sal, poco hecho"));
                d.bAceptar->press();
            },
            "", QStringLiteral("Sin sal, poco hecho") },
        { "por el teclado táctil",
            [](sales::frmDesc &d) {
                d.bTeclado->press();
                d.bAceptar->press();
            },
            "Piña 'extra' 50%", QStringLiteral("Piña 'extra' 50%") },
        { "aceptado vacío", [](sales::frmDesc &d) { d.bAceptar->press(); }, "", QString() },
        { "cancelado tras escribir",
            [](sales::frmDesc &d) {
                d.cDescripción->setText(QStringLiteral("Sin hielo"));
                d.bCancelar->press();
            },
            "", QString() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied before each case, so that a value found afterwards can only have been written by
        // this dialog.
        v->cDescLibre.reset();
        // This test leaves d.frm unset, and the result is still expected on the sales screen that
        // Forms::get returns.
        sales::frmDesc d;
        Guion g;
        // The literals hold non-ASCII letters such as the ñ of "Piña", so they are read as UTF-8.
        g.tecleado = QString::fromUtf8(c.tecleado);
        // The action takes the concrete class, so the lambda passes the captured d and ignores the
        // QDialog it is given.
        g.ejecuta(d, [&](QDialog &) { c.accion(d); });
        // Even the cancel leaves a description: the empty one, not "none asked".
        ASSERT_TRUE(v->cDescLibre.has_value());
        EXPECT_EQ(v->cDescLibre->toStdString(), c.esperado.toStdString());
        EXPECT_TRUE(g.avisos.isEmpty());
        EXPECT_FALSE(g.abiertoAlFinal);
    }
}

// The window closed without its keys (Escape, the close box) writes nothing, not even over a
// description an opener left; every opening starts with an empty box, after a close as after an
// accept; the label opens the keyboard as the box does, and the sales screen's barcode timer is
// off while the dialog is up.
TEST(FreeDescription, ClosingTheWindowWritesNothingAndEveryOpeningStartsEmpty)
{
    auto *v = Forms::get<sales::fKUZ>();
    // Switched on beforehand, since otherwise finding it off inside the dialog would prove
    // nothing.
    v->Timer2->setEnabled(true);
    // The earlier description that the first, rejected opening has to leave alone.
    v->cDescLibre = QStringLiteral("Con hielo");
    // One object serves all three openings, which is what makes the check for an empty box
    // meaningful.
    sales::frmDesc d;
    d.frm = v;
    QStringList alAbrir;
    Guion g;
    // The keyboard appends to what it finds, so the exact "Sin sal" expected below also shows that
    // the box was empty.
    g.tecleado = QStringLiteral("Sin sal");
    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        EXPECT_FALSE(v->Timer2->enabled());
        // The label's signal is emitted directly. The handler in Guion has typed and accepted on
        // the keyboard by the time this returns, so the box can be read on the next line.
        emit d.lDesc->clicked();
        EXPECT_EQ(d.cDescripción->text(), QStringLiteral("Sin sal"));
        d.reject();
    });
    ASSERT_TRUE(v->cDescLibre.has_value());
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Con hielo"));

    // The second opening follows a reject; its accept replaces "Con hielo".
    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        d.bTeclado->press();
        d.bAceptar->press();
    });
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Sin sal"));
    // The third opening follows an accept: the box must be empty again although "Sin sal" was its
    // last text, and the reject must keep that value on the sales screen.
    g.ejecuta(d, [&](QDialog &) {
        alAbrir << d.cDescripción->text();
        d.reject();
    });
    EXPECT_EQ(*v->cDescLibre, QStringLiteral("Sin sal"));
    EXPECT_EQ(alAbrir, (QStringList { QString(), QString(), QString() }));
    EXPECT_TRUE(g.avisos.isEmpty());
}

// Each case opens with a proposed price and may change it by keypad or by typing before it ends.
// Cancelling and closing both write zero, unlike the description dialog, where closing writes
// nothing.
TEST(FreePrice, AcceptWritesTheExactAmountAndCancelZero)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        // Put in the box before the dialog runs, as the price the opener proposes.
        const char *prefijado;
        std::vector<int> teclas; // on the numeric keypad: 10 "C", 12 ","
        // Null and empty differ: null leaves the proposed price in the box, while "" clears it and
        // so stands for no price.
        const char *escrito; // typed into the box instead, when not null
        enum { Acepta, Cancela, Cierra } fin;
        Importe esperado;
    };
    // On the keypad the first key replaces the proposed price: 2, 12, 3 gives "2,3" and so 2.30,
    // not something added to 1,50. A leading comma counts as zero units, so 12, 1 gives 0.10, and
    // in 4, 10, 7 the C drops the 4 and leaves 7. In typed text either comma or point may mark the
    // decimals.
    const Caso casos[] = {
        { "el precio propuesto", "1,50", {}, nullptr, Caso::Acepta, eur("1.50") },
        { "coma decimal", "1,50", {}, "12,5", Caso::Acepta, eur("12.50") },
        { "punto decimal", "1,50", {}, "1234.5", Caso::Acepta, eur("1234.50") },
        { "el teclado sustituye", "1,50", { 2, 12, 3 }, nullptr, Caso::Acepta, eur("2.30") },
        { "coma sin cifra delante", "1,50", { 12, 1 }, nullptr, Caso::Acepta, eur("0.10") },
        { "C y de nuevo", "9,99", { 4, 10, 7 }, nullptr, Caso::Acepta, eur("7") },
        { "vacío: sin precio", "1,50", {}, "", Caso::Acepta, Importe() },
        { "cero", "1,50", {}, "0", Caso::Acepta, Importe() },
        { "cancelado", "1,50", { 8 }, nullptr, Caso::Cancela, Importe() },
        { "cerrado con la cruz", "1,50", {}, "4,20", Caso::Cierra, Importe() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // An amount that no case expects, so a dialog that wrote nothing would be noticed, also
        // where zero is expected.
        v->nImporteLibre = eur("55.55");
        sales::frmPrecio d;
        d.frm = v;
        d.cDescripción->setText(QString::fromLatin1(c.prefijado));
        Guion g;
        g.teclasNum = c.teclas;
        g.ejecuta(d, [&](QDialog &) {
            if (!c.teclas.empty())
                d.bTeclado->press();
            // Tests the pointer, not the text, so the empty string of the "vacío" case does reach
            // the box.
            if (c.escrito)
                d.cDescripción->setText(QString::fromLatin1(c.escrito));
            // close() takes the path of the window's close box, which passes through neither key.
            if (c.fin == Caso::Cierra)
                d.close();
            else
                (c.fin == Caso::Cancela ? d.bCancelar : d.bAceptar)->press();
        });
        // Four decimals in the failure message show a difference that two would hide by rounding.
        EXPECT_EQ(v->nImporteLibre, c.esperado) << v->nImporteLibre.toString(4).toStdString();
        EXPECT_TRUE(g.avisos.isEmpty());
        EXPECT_FALSE(g.abiertoAlFinal);
    }
}

// A refused text gives one notice, writes nothing and leaves the dialog usable, so the same
// opening can then be corrected and accepted.
TEST(FreePrice, TextThatIsNoAmountIsRefusedAndTheBoxStaysOpen)
{
    auto *v = Forms::get<sales::fKUZ>();
    // A single separator is accepted elsewhere, as in "1234.5", but two are not, whether alike or
    // mixed as in "1.234,5". Words, exponents and a trailing sign are refused too.
    for (const char *malo : { "1,2,3", "12,5,0", "doce", "1e3", "0,1-", "1.234,5" }) {
        SCOPED_TRACE(malo);
        v->nImporteLibre = eur("3.00");
        sales::frmPrecio d;
        d.frm = v;
        d.cDescripción->setText(QStringLiteral("3,00"));
        Guion g;
        bool abiertoTrasError = false;
        QString trasError;
        g.ejecuta(d, [&](QDialog &) {
            d.cDescripción->setText(QString::fromLatin1(malo));
            // The notice opens and is closed within this press, so the next lines see the dialog
            // as the user finds it after reading the notice.
            d.bAceptar->press();
            abiertoTrasError = d.isVisible();
            trasError = d.cDescripción->text();
            EXPECT_EQ(v->nImporteLibre, eur("3.00")); // nothing written yet
            // The corrected text goes through the same dialog, which shows that the refusal left
            // its accept key working.
            d.cDescripción->setText(QStringLiteral("4,20"));
            d.bAceptar->press();
        });
        EXPECT_TRUE(abiertoTrasError);
        EXPECT_EQ(trasError, QString::fromLatin1(malo)); // what was typed is kept to mend
        // Exactly one: the refused text gives a notice and the corrected one gives none. It is an
        // ASSERT because the next check indexes the list.
        ASSERT_EQ(g.avisos.size(), 1);
        EXPECT_EQ(g.avisos[0],
            QStringLiteral("Precio Libre: El precio \"%1\" no es un importe válido.\n"
                           "Escríbalo con cifras y coma decimal, como 12,50.")
                .arg(QString::fromLatin1(malo)));
        EXPECT_EQ(v->nImporteLibre, eur("4.20"));
    }
}

// The box, its label and the keypad key each open the numeric keypad on the box, over this
// dialog; the sales screen's timers are off while the dialog is up.
TEST(FreePrice, TheBoxItsLabelAndTheKeyOpenTheKeypad)
{
    auto *v = Forms::get<sales::fKUZ>();
    // The box and the label get real mouse clicks, the key its press(); all three ways must end in
    // the same keypad on the same target.
    const std::pair<const char *, std::function<void(sales::frmPrecio &)>> toques[] = {
        { "la casilla",
            [](sales::frmPrecio &d) { QTest::mouseClick(d.cDescripción, Qt::LeftButton); } },
        { "la etiqueta", [](sales::frmPrecio &d) { QTest::mouseClick(d.lDesc, Qt::LeftButton); } },
        { "la tecla", [](sales::frmPrecio &d) { d.bTeclado->press(); } },
    };
    for (const auto &[nombre, toca] : toques) {
        SCOPED_TRACE(nombre);
        // Both timers run beforehand, so finding them off can only come from opening the dialog.
        v->Timer2->setEnabled(true);
        v->TimerTurno->setEnabled(true);
        v->nImporteLibre = Importe();
        sales::frmPrecio d;
        d.frm = v;
        d.cDescripción->setText(QStringLiteral("2,00"));
        Guion g;
        // The keys 1, 2, comma and 5, which write "12,5".
        g.teclasNum = { 1, 2, 12, 5 };
        QString escrito;
        // Starts true so that the check below also fails if the action never ran.
        bool temporizadores = true;
        g.ejecuta(d, [&](QDialog &) {
            // True if either timer is still on, so the single check below covers both.
            temporizadores = v->Timer2->enabled() || v->TimerTurno->enabled();
            toca(d);
            escrito = d.cDescripción->text();
            d.bAceptar->press();
        });
        EXPECT_FALSE(temporizadores);
        // Comparing the whole list also shows that one touch opens the keypad once, not twice.
        EXPECT_EQ(g.teclados, QStringList { QStringLiteral("frmPrecio cDescripción") });
        // The box keeps the text as keyed, without a padding zero; it becomes 12.50 only when
        // accepted.
        EXPECT_EQ(escrito, QStringLiteral("12,5"));
        EXPECT_EQ(v->nImporteLibre, eur("12.50"));
    }
}

// The picture is taken inside the action because the dialog is on screen only while it runs.
TEST(FreePrice, Screenshot)
{
    auto *v = Forms::get<sales::fKUZ>();
    sales::frmPrecio d;
    d.frm = v;
    d.cDescripción->setText(QStringLiteral("12,50"));
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmPrecio")));
        d.bCancelar->press();
    });
}

// Database fixture for the tariff picker. A test sets the key names and column numbers with
// configura, adds the product with producto when its prices matter, and paints the dialog with
// prepara before running it; the choice is then read from the sales screen's DescCombi and
// nImporteLibre.
class TariffPicker : public test::DbTest
{
protected:
    // Leaves exactly one Configuracion row. The t values name the three keys and `numeros` picks
    // the price column of each; by default all three numbers are null.
    void configura(const QVariant &t0, const QVariant &t1, const QVariant &t2,
        const QVariantList &numeros = { QVariant(), QVariant(), QVariant() })
    {
        sql(QStringLiteral("DELETE FROM Configuracion;"));
        // The values are bound, so a case can pass nulls, blanks or numbers alike without building
        // SQL text.
        auto r = db().exec(
            QStringLiteral("INSERT INTO Configuracion (TextoSelecTarifa0, TextoSelecTarifa1, "
                           "TextoSelecTarifa2, NumeroSelTarifa0, NumeroSelTarifa1, "
                           "NumeroSelTarifa2) VALUES (?, ?, ?, ?, ?, ?)"),
            { t0, t1, t2, numeros[0], numeros[1], numeros[2] });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Gin tonic (4, 17): a price in each column, Precio5 unset.
    void producto()
    {
        // The prices differ from column to column, so a key that reads the wrong one shows it.
        // Precio7 has no decimals and Precio8 has four, to test both ends of the formatting.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio1, "
            "Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8) VALUES "
            "(4, 17, 'Gin tonic', 12.50, 1.10, 2.20, 3.35, 4.40, NULL, 0.30, 7, 1234.5678);"));
    }

    // The picker as the booking fills it: prices 1,50 / 2,00 / 0,30 in white on the button's
    // colour.
    void prepara(sales::frmSelTarifa &d, int codigo = 17)
    {
        // These fields are set before the run because the dialog reads names and prices as it
        // opens. The default code 17 matches the row of producto(), while another code gives a
        // product without a row.
        d.frm = Forms::get<sales::fKUZ>();
        d.cCategoría = 4;
        d.cCódigo->setCaption(QString::number(codigo));
        d.cDesc->setCaption(QStringLiteral("Gin tonic"));
        d.lMuestra->setText(QStringLiteral("Gin tonic"));
        d.bMuestra->setStyleSheet(QStringLiteral("background: #008000;"));
        d.lMuestra->setStyleSheet(QStringLiteral("color: #FFFF00;"));
        // The booking's prices and colours differ from the black on white the dialog paints once
        // it has read the product, so a test can tell which of the two is showing.
        const char *precios[] = { "1,50", "2,00", "0,30" };
        for (int i = 0; i < 3; ++i) {
            d.lBoton(i)->setText(QString::fromLatin1(precios[i]));
            d.lBoton(i)->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
            d.bBoton(i)->setStyleSheet(QStringLiteral("background: #008000;"));
        }
    }
};

// A key keeps its own name unless Configuracion gives one; the third is offered only when named.
TEST_P(TariffPicker, KeysAreNamedFromConfiguracionAndTheThirdOnlyWhenNamed)
{
    const QVariant nulo;
    struct Caso
    {
        const char *nombre;
        QVariant t0, t1, t2;
        const char *rotulos[3]; // nullptr: hidden with its name
    };
    // An empty or blank name counts as none, and blanks around a name are dropped: " Terraza "
    // shows as "Terraza", while "   " keeps the third key hidden.
    const Caso casos[] = {
        { "ninguno", nulo, nulo, nulo, { "Tarifa Venta", "Tarifa 1", nullptr } },
        { "los tres", QStringLiteral("Barra"), QStringLiteral("Terraza"), QStringLiteral("Sala"),
            { "Barra", "Terraza", "Sala" } },
        { "solo el tercero", nulo, QStringLiteral(""), QStringLiteral("Sala"),
            { "Tarifa Venta", "Tarifa 1", "Sala" } },
        { "blancos", QStringLiteral("  "), QStringLiteral(" Terraza "), QStringLiteral("   "),
            { "Tarifa Venta", "Terraza", nullptr } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        configura(c.t0, c.t1, c.t2);
        sales::frmSelTarifa d;
        prepara(d);
        QString rotulos[3];
        bool visto[3] = {};
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            for (int i = 0; i < 3; ++i) {
                visto[i] = d.bBoton(i)->isVisible();
                // The caption and its key must appear and vanish together.
                EXPECT_EQ(d.txtTarifa0(i)->isVisible(), visto[i]) << i;
                rotulos[i] = d.txtTarifa0(i)->caption();
            }
            d.reject();
        });
        EXPECT_TRUE(g.avisos.isEmpty());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(visto[i], c.rotulos[i] != nullptr) << i;
            // A hidden key's caption is not compared, since the user can't see it.
            if (c.rotulos[i]) {
                EXPECT_EQ(rotulos[i].toStdString(), c.rotulos[i]) << i;
            }
        }
    }

    // With no configuration row at all the keys keep their own names.
    sql(QStringLiteral("DELETE FROM Configuracion;"));
    sales::frmSelTarifa d;
    prepara(d);
    Guion g;
    // Pressing the key shows that the name handed back is the key's own one, not only the one
    // displayed.
    g.ejecuta(d, [&](QDialog &) { d.bBoton(0)->press(); });
    EXPECT_EQ(Forms::get<sales::fKUZ>()->DescCombi.toStdString(), "Tarifa Venta");
}

// Each key shows the product's price of the column its number names, as money (two decimals at
// least, none of the stored ones lost) in black on white, and hands that price and its name back;
// a key whose column is unset or that names no column is disabled and writes nothing.
TEST_P(TariffPicker, KeysShowTheConfiguredPriceColumnOfTheProduct)
{
    producto();
    const QVariant nulo;
    struct Caso
    {
        const char *nombre;
        QVariantList numeros;
        const char *rotulos[3]; // "" and disabled: no price
        // The key pressed at the end, counted from 0.
        int tecla;
        // Null when the pressed key is disabled and must leave the sales screen as it was.
        const char *nombre_devuelto;
        const char *precio_devuelto;
    };
    // Null and 0 both stand for Precio, and 1 to 8 for Precio1 to Precio8. So 0, 3, 8 shows 12,50,
    // 3,35 and 1234,5678, and 7 shows 7,00. Column 5 is null in the row, and 9 and -1 name no
    // column, so their keys are blank and disabled.
    const Caso casos[] = {
        { "sin números: Precio", { nulo, nulo, nulo }, { "12,50", "12,50", "12,50" }, 0,
            "Tarifa Venta", "12.50" },
        { "0, 3 y 8", { 0, 3, 8 }, { "12,50", "3,35", "1234,5678" }, 1, "Tarifa 1", "3.35" },
        { "la tercera tecla", { 1, 2, 6 }, { "1,10", "2,20", "0,30" }, 2, "Noche", "0.30" },
        { "columna sin precio", { 5, 7, nulo }, { "", "7,00", "12,50" }, 0, nullptr, nullptr },
        { "números fuera de la lista", { 9, -1, 4 }, { "", "", "4,40" }, 1, nullptr, nullptr },
    };
    auto *v = Forms::get<sales::fKUZ>();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The third key is named in every case, since without a name it would be hidden and its
        // price could not be tried.
        configura(nulo, nulo, QStringLiteral("Noche"), c.numeros);
        v->DescCombi.clear();
        // Stays at 9 when the key writes nothing; no case hands back that amount.
        v->nImporteLibre = eur("9");
        sales::frmSelTarifa d;
        prepara(d);
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(d.lBoton(i)->text().toStdString(), c.rotulos[i]);
                // Looks at the first character of the expected label: an empty label must go with
                // a disabled key.
                EXPECT_EQ(d.bBoton(i)->isEnabled(), *c.rotulos[i] != 0);
                EXPECT_EQ(d.lBoton(i)->styleSheet(), QStringLiteral("color: #000000;"));
                EXPECT_EQ(d.bBoton(i)->styleSheet(), QStringLiteral("background: #FFFFFF;"));
            }
            d.bBoton(c.tecla)->press();
            // A disabled key leaves the dialog open and it is rejected by hand. After a key that
            // worked it is already closed, and rejecting it then would overwrite the Accepted
            // result.
            if (d.isVisible())
                d.reject();
        });
        EXPECT_TRUE(g.avisos.isEmpty());
        if (c.nombre_devuelto) {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(v->DescCombi.toStdString(), c.nombre_devuelto);
            EXPECT_EQ(v->nImporteLibre, eur(c.precio_devuelto));
        } else {
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_TRUE(v->DescCombi.isEmpty());
            EXPECT_EQ(v->nImporteLibre, eur("9"));
        }
    }
}

// The prices are read at every activation, not once: a price changed meanwhile shows the next
// time the dialog becomes active.
TEST_P(TariffPicker, PricesAreReadAgainAtEveryActivation)
{
    producto();
    // The middle key reads Precio3, the column that changes while the dialog is open.
    configura(QVariant(), QVariant(), QVariant(), { 0, 3, QVariant() });
    auto *v = Forms::get<sales::fKUZ>();
    v->Timer2->setEnabled(true);
    v->TimerTurno->setEnabled(true);
    sales::frmSelTarifa d;
    prepara(d);
    QStringList vistos;
    bool temporizadores = true;
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        temporizadores = v->Timer2->enabled() || v->TimerTurno->enabled();
        vistos << d.lBoton(1)->text();
        // Changed after the first label was noted, so 3,40 can only come from a new read.
        sql(QStringLiteral("UPDATE Productos SET Precio3 = 3.40 WHERE IdProducto = 17;"));
        d.activate();
        vistos << d.lBoton(1)->text();
        // The press must hand back the price read last, not the 3.35 shown on opening.
        d.bBoton(1)->press();
    });
    EXPECT_FALSE(temporizadores);
    EXPECT_EQ(vistos, (QStringList { QStringLiteral("3,35"), QStringLiteral("3,40") }));
    EXPECT_EQ(v->nImporteLibre, eur("3.40"));
}

// Without the product's row, or when the reads fail, the keys keep what the booking painted
// and hand that price back.
TEST_P(TariffPicker, WithoutTheProductRowTheBookingsPricesStay)
{
    // With 3 for every key, a product that was found would give three equal labels; the booking's
    // three different prices show that none was read.
    configura(QStringLiteral("Barra"), QVariant(), QStringLiteral("Terraza"), { 3, 3, 3 });
    auto *v = Forms::get<sales::fKUZ>();
    // The first run finds no row for product 99 and stays silent; the second can read nothing and
    // gives a notice for each read.
    for (const bool corta : { false, true }) {
        SCOPED_TRACE(corta ? "lectura fallida" : "sin fila");
        v->DescCombi = QStringLiteral("anterior");
        v->nImporteLibre = eur("9");
        sales::frmSelTarifa d;
        prepara(d, 99);
        // A connection closed under the dialog fails its reads (one the server ended would be
        // opened again first).
        if (corta)
            db().close();
        QString rotulos, estilos;
        Guion g;
        g.ejecuta(d, [&](QDialog &) {
            for (int i = 0; i < 3; ++i) {
                rotulos += d.lBoton(i)->text() + u'|';
                estilos += d.bBoton(i)->styleSheet() + d.lBoton(i)->styleSheet() + u'|';
                EXPECT_TRUE(d.bBoton(i)->isEnabled());
            }
            // The third key is offered only when its name could be read, so the failed run presses
            // the first. That also shows the name "Barra" did not arrive.
            d.bBoton(corta ? 0 : 2)->press();
        });
        EXPECT_EQ(rotulos, QStringLiteral("1,50|2,00|0,30|"));
        EXPECT_EQ(estilos, QStringLiteral("background: #008000;color: #FFFFFF;|").repeated(3));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        if (corta) {
            // The names could not be read either: the first key keeps its own.
            EXPECT_EQ(v->DescCombi.toStdString(), "Tarifa Venta");
            EXPECT_EQ(v->nImporteLibre, eur("1.50"));
            // The names are read before the prices, and the notices come in that order. Only their
            // beginnings are compared, because what follows the last colon is not fixed by this
            // test.
            ASSERT_EQ(g.avisos.size(), 2);
            EXPECT_TRUE(g.avisos[0].startsWith(QStringLiteral(
                "Seleccione la Tarifa a aplicar: No se pudo leer los nombres de las tarifas: ")))
                << g.avisos[0].toStdString();
            EXPECT_TRUE(g.avisos[1].startsWith(QStringLiteral(
                "Seleccione la Tarifa a aplicar: No se pudo leer los precios del producto: ")))
                << g.avisos[1].toStdString();
        } else {
            EXPECT_EQ(v->DescCombi.toStdString(), "Terraza");
            EXPECT_EQ(v->nImporteLibre, eur("0.30"));
            EXPECT_TRUE(g.avisos.isEmpty());
        }
    }
}

// The close box writes nothing; a hidden key does nothing.
TEST_P(TariffPicker, CloseBoxAndHiddenKeyWriteNothing)
{
    // With no third name the last key is hidden, although prepara gave it the price 0,30.
    configura(QStringLiteral("Barra"), QVariant(), QVariant());
    auto *v = Forms::get<sales::fKUZ>();
    v->DescCombi.clear();
    v->nImporteLibre = eur("9");
    sales::frmSelTarifa d;
    prepara(d);
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        // press() is called directly, so the key itself has to ignore it while hidden.
        d.bBoton(2)->press(); // hidden: no tariff behind it
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    EXPECT_FALSE(g.abiertoAlFinal);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(v->DescCombi.isEmpty());
    EXPECT_EQ(v->nImporteLibre, eur("9"));
    EXPECT_TRUE(g.avisos.isEmpty());
}

// Uses the four-decimal price on the third key, so the picture includes the longest label.
TEST_P(TariffPicker, Screenshot)
{
    producto();
    configura(
        QStringLiteral("Barra"), QStringLiteral("Terraza"), QStringLiteral("Noche"), { 0, 3, 8 });
    sales::frmSelTarifa d;
    prepara(d);
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmSelTarifa")));
        d.reject();
    });
}

// The TEST_P bodies above run only through this instantiation of their fixture.
KUZ_INSTANTIATE_DB_TEST(TariffPicker);

// Two departments share the segment "Ocio": 1 is department 1's, 3 department 2's. The lists
// go by Orden, not by ID; a description with blanks around it shows trimmed.
class OriginSegment : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the inserts below need the database it sets up.
        DbTest::SetUp();
        // By Orden the origins list as IDs 2, 1 and the segments as 2, 3, 1, 4, 5. So in the full
        // list index 1 is department 2's "Ocio" and index 2 department 1's, which the tests use to
        // tell a row from its text.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Terraza'), (3, 'Bodega');"
            "INSERT INTO Tipos_Origen (ID, DESC_ORIGEN, Orden) VALUES (1, 'Directo', 2), "
            "(2, ' Agencia ', 1);"
            "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO, Orden) VALUES "
            "(1, 'Ocio', 1, 3), (2, 'Empresa', 0, 1), (3, 'Ocio', 2, 2), (4, 'Grupos', 2, 4), "
            "(5, 'Cena d''empresa', 1, 5);"));
        v = Forms::get<sales::fKUZ>();
        // Any dialog raised by changing the department is turned down, and the script is then
        // removed so that it does not answer for the dialog under test.
        Modal::script([](QDialog &d) { d.reject(); });
        v->cCodDpto->setCaption(QStringLiteral("2"));
        Modal::script({});
        // A text that is no code, so a target that was not written is easy to recognise.
        v->cOrigen->setCaption(QStringLiteral("antes"));
        v->cSegmento->setCaption(QStringLiteral("antes"));
    }

    // Names the two captions on the sales screen that receive the codes: oControl the origin's,
    // oControl1 the segment's.
    void prepara(sales::frmSegmento &d)
    {
        d.frm = v;
        d.oControl = v->cOrigen;
        d.oControl1 = v->cSegmento;
    }

    // Joins the items in list order, so one comparison checks the content, the order and any
    // repeats.
    static QString textos(const QComboBox *c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t.join(u'|');
    }

    // Sends real key presses after emptying the box, so the dialog sees the text grow letter by
    // letter and passes through unfinished words, as with a user.
    static void teclea(QComboBox *c, const QString &texto)
    {
        c->lineEdit()->clear();
        QTest::keyClicks(c->lineEdit(), texto);
    }

    // Selects by position, the only way to tell two items with the same text apart.
    static void elige(QComboBox *c, int indice) { c->setCurrentIndex(indice); }

    // The sales screen shared through Forms; SetUp fetches it, and the tests neither create nor
    // delete it.
    sales::fKUZ *v = nullptr;
};

// On opening, the first origin by Orden is already chosen and the segment is not, so accepting at
// once must be refused, with the window still open and both targets untouched.
TEST_P(OriginSegment, OpensOnTheFirstOriginAndAsksForTheSegment)
{
    sales::frmSegmento d;
    prepara(d);
    Guion g;
    g.ejecuta(d, [&](QDialog &) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Introduce el segmento de Venta");
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(textos(d.CmbOrigen).toStdString(), "Agencia|Directo");
        EXPECT_EQ(d.CmbOrigen->currentText().toStdString(), "Agencia");
        EXPECT_EQ(d.txtCodOrigen->text().toStdString(), "2");
        // Without the department's own segments, every segment is offered.
        EXPECT_EQ(textos(d.CmbSegmentos).toStdString(), "Empresa|Ocio|Ocio|Grupos|Cena d'empresa");
        // The placeholder is only the text of the box, not an item: no index is selected and the
        // code shown is 0.
        EXPECT_EQ(d.CmbSegmentos->currentIndex(), -1);
        EXPECT_EQ(d.CmbSegmentos->currentText().toStdString(), "< SIN ASIGNAR >");
        EXPECT_EQ(d.txtCodSegmento->text().toStdString(), "0");
        EXPECT_TRUE(d.txtCodOrigen->isReadOnly() && d.txtCodSegmento->isReadOnly());
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmSegmento")));
        d.Command1->press();
    });
    EXPECT_TRUE(g.abiertoAlFinal);
    EXPECT_EQ(g.avisos.join(u'|').toStdString(),
        "Error faltan datos: Debes seleccionar un Origen y un Segmento de Venta");
    EXPECT_EQ(g.iconos, QList<QMessageBox::Icon> { QMessageBox::Critical });
    EXPECT_EQ(v->cOrigen->caption().toStdString(), "antes");
    EXPECT_EQ(v->cSegmento->caption().toStdString(), "antes");
}

// What is picked or typed in each list gives the code written. An item stands for its own row:
// with the department's segments only, "Ocio" is department 2's 3, never department 1's 1.
TEST_P(OriginSegment, PickingOrTypingAnItemTakesThatRowsId)
{
    struct Caso
    {
        const char *nombre;
        // Sets CogeConceptoSegmento: when true the list holds just the segments of the sales
        // screen's department, which SetUp makes 2.
        bool soloDelDpto;
        std::function<void(sales::frmSegmento &)> accion;
        // The segments expected in the list, then the origin and segment codes expected on the
        // sales screen after accepting.
        const char *lista, *origen, *segmento;
    };
    const Caso casos[] = {
        { "eligiendo, solo del departamento", true,
            [](sales::frmSegmento &d) { elige(d.CmbSegmentos, 0); }, "Ocio|Grupos", "2", "3" },
        { "tecleando, solo del departamento", true,
            [](sales::frmSegmento &d) { teclea(d.CmbSegmentos, QStringLiteral("Ocio")); },
            "Ocio|Grupos", "2", "3" },
        { "tecleado con blancos", true,
            [](sales::frmSegmento &d) {
                // Blanks around the typed text do not matter: " Grupos " still finds ID 4. The
                // origin is typed as well, so Directo's 1 replaces the 2 it opened on.
                teclea(d.CmbSegmentos, QStringLiteral(" Grupos "));
                teclea(d.CmbOrigen, QStringLiteral("Directo"));
            },
            "Ocio|Grupos", "1", "4" },
        { "el segundo Ocio de todos", false,
            [](sales::frmSegmento &d) { elige(d.CmbSegmentos, 2); },
            "Empresa|Ocio|Ocio|Grupos|Cena d'empresa", "2", "1" },
        { "el primer Ocio de todos", false, [](sales::frmSegmento &d) { elige(d.CmbSegmentos, 1); },
            "Empresa|Ocio|Ocio|Grupos|Cena d'empresa", "2", "3" },
        { "con apóstrofo", false,
            [](sales::frmSegmento &d) { teclea(d.CmbSegmentos, QStringLiteral("Cena d'empresa")); },
            "Empresa|Ocio|Ocio|Grupos|Cena d'empresa", "2", "5" },
        // Text that is no item's (another case, half a word) leaves the code as it was.
        { "texto de ningún elemento", false,
            [](sales::frmSegmento &d) {
                // Index 3 is Grupos, ID 4. Neither "ocio" nor "Direc" matches an item, so the
                // codes written are still 4 and the opening origin's 2.
                elige(d.CmbSegmentos, 3);
                teclea(d.CmbSegmentos, QStringLiteral("ocio"));
                teclea(d.CmbOrigen, QStringLiteral("Direc"));
            },
            "Empresa|Ocio|Ocio|Grupos|Cena d'empresa", "2", "4" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // There is no WHERE, so the setting holds for every department. It is written before the
        // dialog is created, so the list is filled under it.
        sql(QStringLiteral("UPDATE Departamentos SET CogeConceptoSegmento = %1")
                .arg(c.soloDelDpto ? 1 : 0));
        v->cOrigen->setCaption(QStringLiteral("antes"));
        v->cSegmento->setCaption(QStringLiteral("antes"));
        sales::frmSegmento d;
        prepara(d);
        Guion g;
        QString lista;
        g.ejecuta(d, [&](QDialog &) {
            // Noted before the action, so it shows what the dialog offered on opening.
            lista = textos(d.CmbSegmentos);
            c.accion(d);
            d.Command1->press();
        });
        EXPECT_EQ(lista.toStdString(), c.lista);
        EXPECT_FALSE(g.abiertoAlFinal);
        EXPECT_EQ(g.avisos.join(u'|').toStdString(), "");
        EXPECT_EQ(v->cOrigen->caption().toStdString(), c.origen);
        EXPECT_EQ(v->cSegmento->caption().toStdString(), c.segmento);
    }
}

// "< SIN ASIGNAR >" is refused in either list, also when it is the first origin; the choice
// made before the notice is still there after it.
TEST_P(OriginSegment, AnUnassignedListIsRefusedUntilChanged)
{
    // Orden 0 puts this row first, so the dialog opens on it with the code 9. The refusal
    // therefore can't rest on the code being 0.
    sql(QStringLiteral("INSERT INTO Tipos_Origen (ID, DESC_ORIGEN, Orden) VALUES "
                       "(9, '< SIN ASIGNAR >', 0)"));
    sales::frmSegmento d;
    prepara(d);
    Guion g;
    QStringList pasos;
    g.ejecuta(d, [&](QDialog &) {
        // Presses accept and judges the outcome by whether a notice was added, noting it under the
        // name of the step.
        auto intento = [&](const char *paso) {
            const qsizetype antes = g.avisos.size();
            d.Command1->press();
            pasos << QString::fromUtf8(paso) + u'='
                    + (g.avisos.size() > antes ? QStringLiteral("rechazado")
                                               : QStringLiteral("aceptado"));
        };
        EXPECT_EQ(d.txtCodOrigen->text().toStdString(), "9");
        elige(d.CmbSegmentos, 3);
        intento("origen sin asignar");
        // The refusal was about the origin, so the segment chosen before it, Grupos with ID 4,
        // must still stand.
        EXPECT_EQ(d.txtCodSegmento->text().toStdString(), "4");
        // Typing the placeholder over a chosen segment takes the choice back, while the origin
        // moves to index 2, Directo, now that the extra row comes first.
        teclea(d.CmbSegmentos, QStringLiteral("< SIN ASIGNAR >"));
        elige(d.CmbOrigen, 2);
        intento("segmento tecleado sin asignar");
        teclea(d.CmbSegmentos, QStringLiteral("Empresa"));
        intento("los dos elegidos");
    });
    EXPECT_EQ(pasos.join(u' ').toStdString(),
        "origen sin asignar=rechazado segmento tecleado sin asignar=rechazado "
        "los dos elegidos=aceptado");
    EXPECT_EQ(v->cOrigen->caption().toStdString(), "1");
    EXPECT_EQ(v->cSegmento->caption().toStdString(), "2");
}

// A list with nothing to offer closes the window at opening with the system box; the targets
// keep their values.
TEST_P(OriginSegment, NothingToOfferClosesAtOnce)
{
    // Each case adds to the one before.
    struct Caso
    {
        const char *nombre;
        const char *sql;
        // The department shown on the sales screen while the case runs.
        int dpto;
    };
    // Department 3 has no segments of its own, so the restricted list is empty. Next the
    // restriction is lifted but no segments remain at all. In the last case both lists are empty,
    // and still a single notice is expected.
    const Caso casos[] = {
        { "departamento sin segmentos propios", "UPDATE Departamentos SET CogeConceptoSegmento = 1",
            3 },
        { "sin segmentos",
            "UPDATE Departamentos SET CogeConceptoSegmento = 0; DELETE FROM Tipos_Segmento", 2 },
        { "sin orígenes", "DELETE FROM Tipos_Origen", 2 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QString::fromUtf8(c.sql));
        Modal::script([](QDialog &d) { d.reject(); });
        // Changed under a script that rejects whatever dialog it may raise, as in SetUp; ejecuta
        // then sets its own.
        v->cCodDpto->setCaption(QString::number(c.dpto));
        Modal::script({});
        sales::frmSegmento d;
        prepara(d);
        Guion g;
        bool mostrado = false;
        // The action only notes that it was reached: the dialog must end before it is ever handed
        // to the script.
        g.ejecuta(d, [&](QDialog &) { mostrado = true; });
        EXPECT_FALSE(mostrado);
        EXPECT_FALSE(d.isVisible());
        // The joined text equals one notice, so this also proves that there was no second one.
        EXPECT_EQ(g.avisos.join(u'|').toStdString(),
            "Error: No existen registro en la tabla de Autorizados...");
        EXPECT_EQ(g.iconos, QList<QMessageBox::Icon> { QMessageBox::Critical });
        EXPECT_EQ(v->cOrigen->caption().toStdString(), "antes");
        EXPECT_EQ(v->cSegmento->caption().toStdString(), "antes");
    }
}

// Neither Escape nor closing dismisses it; the same window opened again starts afresh.
TEST_P(OriginSegment, OnlyAnAcceptedChoiceClosesItAndEachOpeningStartsAfresh)
{
    // Taken from Forms and not from the stack, because both openings must use the same window;
    // Forms owns it.
    auto *d = Forms::get<sales::frmSegmento>();
    prepara(*d);
    Guion g;
    g.ejecuta(*d, [&](QDialog &) {
        // Both ways out are tried in turn before the window is checked, so neither may have hidden
        // it.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        EXPECT_TRUE(d->isVisible());
        elige(d->CmbOrigen, 1);
        elige(d->CmbSegmentos, 3);
        d->Command1->press();
    });
    EXPECT_FALSE(g.abiertoAlFinal);
    EXPECT_EQ(v->cOrigen->caption().toStdString(), "1");
    EXPECT_EQ(v->cSegmento->caption().toStdString(), "4");
    // A new Guion keeps the second opening's notices and final state apart from the first's.
    Guion otra;
    otra.ejecuta(*d, [&](QDialog &) {
        // Directo and Grupos were accepted last time; the window must be back on Agencia's 2 and
        // on no segment.
        EXPECT_EQ(d->txtCodOrigen->text().toStdString(), "2");
        EXPECT_EQ(d->CmbSegmentos->currentText().toStdString(), "< SIN ASIGNAR >");
        EXPECT_EQ(d->txtCodSegmento->text().toStdString(), "0");
        // Four separators mean five items: the list was filled anew, not added to, which would
        // have given ten.
        EXPECT_EQ(textos(d->CmbSegmentos).count(u'|'), 4);
        d->Command1->press();
    });
    EXPECT_TRUE(otra.abiertoAlFinal);
    // Drops the shared window, so that a later Forms::get does not return this used one.
    Forms::unload<sales::frmSegmento>();
}

// A touch on a list opens its drop-down; focus given back by the window does not.
TEST_P(OriginSegment, ATouchOnAListOpensItsDropDown)
{
    sales::frmSegmento d;
    prepara(d);
    Guion g;
    QStringList abiertas;
    g.ejecuta(d, [&](QDialog &) {
        // Focus by mouse or by tab opens the list, while focus that comes back with window
        // activation must not, or the drop-down would spring open whenever the window regained it.
        const std::pair<QComboBox *, Qt::FocusReason> focos[] = {
            { d.CmbSegmentos, Qt::MouseFocusReason },
            { d.CmbOrigen, Qt::TabFocusReason },
            { d.CmbOrigen, Qt::ActiveWindowFocusReason },
        };
        for (const auto &[lista, razon] : focos) {
            // The event is built by hand and sent to the list because the reason for the focus is
            // what is being tested.
            QFocusEvent e(QEvent::FocusIn, razon);
            QCoreApplication::sendEvent(lista, &e);
            // Lets an opening that was queued by the focus event take place before the view is
            // checked.
            QCoreApplication::processEvents();
            abiertas << lista->objectName() + u'=' + (lista->view()->isVisible() ? u'1' : u'0');
            // Closed again after each step; the last two use the same list, and a drop-down left
            // open would be counted for the third.
            lista->hidePopup();
        }
        // Hidden directly, since this window can't be closed without an accepted choice.
        d.hide();
    });
    EXPECT_EQ(abiertas.join(u' ').toStdString(), "CmbSegmentos=1 CmbOrigen=1 CmbOrigen=0");
}

// Gives the OriginSegment tests their database parameters, without which their bodies would not
// run.
KUZ_INSTANTIATE_DB_TEST(OriginSegment);

} // namespace
