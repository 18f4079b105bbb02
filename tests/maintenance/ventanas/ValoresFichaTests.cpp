// What a maintenance card refuses before anything is written: an amount or a rate outside what
// its column or its meaning allows, and a text longer than its column, from the keyboard or a
// paste. Each refusal names the field; the record stays as it was. On both engines.
#include "dialogs/frmTeclado.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmProd.h"
#include "maintenance/ventanas/VentanasDemo.h"
#include "platform/core/Importe.h"
#include "support/Dialogos.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace valores_ficha_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Forms;
using platform::Importe;
using platform::Modal;
using namespace Qt::StringLiterals;

// Department 3, product 1/111 and the restaurant's payment method 29 beside the demo site.
class ValoresFicha : public test::VentanasDemo
{
protected:
    // Adds the rows and then sets a dialog script with two roles: it types into frmTeclado while a
    // test has left a text in teclado, and it records any other dialog as a notice and closes it.
    void SetUp() override
    {
        VentanasDemo::SetUp();
        // A fatal failure or skip in the base set-up does not stop this function by itself, so it
        // is checked before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests lean on some of these values: the product's price of 5 is replaced by -5 in
        // one case, and its cost is not given here, which a later case expects to read as 0.0000.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, Moneda, ProdPrecio1, "
            "ProdPrecio2, ProdPrecio3, nCopiasZ, CopiasImpCocina, MesaBarra) VALUES "
            "(3, 'Terraza', 10, 'EUR', 1, 2, 3, 1, 1, 100);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Tipo, "
            "Por_Comida, Por_Bebida, Por_Otros) VALUES (1, 111, 'Tosta', 5, 0, 100, 0, 0);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front, ImporteTicket) VALUES (1, 29, 'Cheque', 0, 'CHQ', 10)"));
        Modal::script([this](QDialog &d) {
            // With teclado empty, even a keyboard falls through to the notices, so one that opens
            // unexpectedly fails the checks that no notice was given. The static cast relies on
            // the object name just tested.
            if (teclado && d.objectName() == QLatin1String("frmTeclado")) {
                auto &t = static_cast<dialogs::frmTeclado &>(d);
                t.setText(*teclado, int(teclado->size()));
                t.pressAceptar();
                return;
            }
            avisos << test::textoDialogo(d);
            if (auto *si = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
        });
    }

    // A record's columns as text, an amount by its figure.
    QString fila(const char *lee)
    {
        // Amounts go through Importe so that both engines give the same text: a price of -5 reads
        // "-5.0000". A value that Importe does not take, such as a description, keeps its own
        // text. Columns are joined with "|", and a single column comes back without any separator.
        QStringList valores;
        auto r = db().first(QString::fromUtf8(lee));
        // EXPECT lets the function go on, so the same condition is tested again below before the
        // row is read. A failed query or a missing row marks the test as failed and returns an
        // empty text.
        EXPECT_TRUE(r.ok() && r->has_value());
        if (r.ok() && r->has_value())
            for (int i = 0; i < (*r)->count(); ++i) {
                const auto importe = Importe::fromVariant((*r)->value(i));
                valores << (importe.ok() ? importe->toSqlText() : (*r)->value(i).toString());
            }
        return valores.join(u'|');
    }

    // Each window on its record in Modificación.
    frmManD *departamento()
    {
        // The window is opened anew at each call, so a card starts from the stored record. Callers
        // use the pointer only until their next Forms::unloadAll.
        auto *w = abre<frmManD>();
        muestra(w->Data1, "IdDepartamento", 3);
        w->bModificar->press();
        return w;
    }
    frmProd *producto()
    {
        // Editing starts through the click handler itself, where the other two helpers press the
        // key.
        auto *w = abre<frmProd>();
        muestra(w->Data1, "IdProducto", 111);
        w->bModificar_Click();
        return w;
    }
    frmPagos *formaPago()
    {
        auto *w = abre<frmPagos>();
        muestra(w->Data1, "IdCodFormaPago", 29);
        w->bModificar->press();
        return w;
    }

    // This query and the three below each read one row, before and after a save. The description
    // is read beside the figures, so a save that refused the bad value but wrote the rest would
    // still be noticed.
    static constexpr const char *kDepartamento
        = "SELECT Descripcion, IVA, ValorPorcentajeServicio FROM Departamentos WHERE "
          "IdDepartamento = 3";
    static constexpr const char *kProducto
        = "SELECT Descripcion, Precio, Precio1, PrecioCoste FROM Productos WHERE IdCategoria = 1 "
          "AND IdProducto = 111";
    // Offer 2 comes from the demo site, not from SetUp.
    static constexpr const char *kOferta
        = "SELECT DESCRIPCION, TEXTO_OFERTA FROM TiposOfertas WHERE IDOFERTA = 2";
    static constexpr const char *kFormaPago
        = "SELECT Descripcion, ImporteTicket FROM Formas_Pago WHERE IdCodFormaPago = 29";

    // The text the script types when frmTeclado opens. It holds a value only while a test opens
    // the keyboard, and is reset straight after.
    std::optional<QString> teclado;
    // Notices in the order they came, emptied before each case or pass so that the counts refer to
    // one save.
    QStringList avisos;
};
KUZ_INSTANTIATE_DB_TEST(ValoresFicha);

// A number typed outside its range: Aceptar tells it, naming the box as the window captions it
// (the site's tariff names, a cost per serving in its panel), and writes nothing.
TEST_P(ValoresFicha, AnAmountOrARateOutOfItsRangeIsRefusedNamingTheBoxAsCaptioned)
{
    // One bad figure: teclea opens the card and types, acepta saves, lee is the query read before
    // and after, and campo is the caption that the notice has to contain.
    struct Caso
    {
        const char *caso;
        std::function<QWidget *()> teclea; // opens the card and types; the box typed in
        std::function<void()> acepta;
        const char *lee;
        const char *campo;
    };
    // Filled in by the teclea functions when they run and read by acepta afterwards. All are still
    // null while the table is being built.
    frmManD *manD = nullptr;
    frmProd *prod = nullptr;
    frmPagos *pagos = nullptr;
    frmOfertas *ofertas = nullptr;
    // Builds the teclea step for a department's box. The box comes as a function because manD is
    // null when the table is written, and is looked up only once departamento() has opened the
    // window. caja and texto are copied, since this call is over by the time the step runs.
    const auto dpto = [&](std::function<platform::TextField *()> caja, const char *texto) {
        return [&, caja, texto]() -> QWidget * {
            manD = departamento();
            caja()->setText(QString::fromUtf8(texto));
            return caja();
        };
    };
    // `panel` opens the card's panel that shows the box, as the person does to type in it.
    const auto prd = [&](std::function<platform::TextField *()> caja, const char *texto,
                         std::function<void()> panel = {}) {
        return [&, caja, texto, panel]() -> QWidget * {
            prod = producto();
            // The panel is opened before typing because the loop later demands that the box is
            // visible. An empty function means the box is on the card itself.
            if (panel)
                panel();
            caja()->setText(QString::fromUtf8(texto));
            return caja();
        };
    };
    const Caso casos[] = {
        { "a negative VAT", dpto([&] { return manD->cIVA; }, "-21"),
            [&] { manD->bAceptar->press(); }, kDepartamento, "«IVA»" },
        { "a VAT above 100", dpto([&] { return manD->cIVA; }, "121"),
            [&] { manD->bAceptar->press(); }, kDepartamento, "«IVA»" },
        { "a negative service percentage", dpto([&] { return manD->cValorPorcentaje; }, "-5"),
            [&] { manD->bAceptar->press(); }, kDepartamento, "«% Serv.»" },
        { "a negative price past the range's size",
            prd([&] { return prod->cImporte[0]; }, "-99999999999999"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Normal»" },
        { "a price past what the column keeps exactly",
            prd([&] { return prod->cImporte[1]; }, "99999999999999"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Terraza»" },
        { "a drink tariff of the card past the range",
            prd([&] { return prod->cImporte[9]; }, "99999999999999"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Tar. Chupito»" },
        { "a negative cost", prd([&] { return prod->cCoste; }, "-0,01"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Coste»" },
        { "a negative set-menu supplement", prd([&] { return prod->txtSuplementoMenu; }, "-1"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Supl.Menú»" },
        { "a negative price per unit", prd([&] { return prod->cPrecioKG; }, "-1"),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Precio/Unidad»" },
        { "a negative cost per serving",
            prd([&] { return prod->cCoste_Chupito; }, "-1", [&] { prod->Command4_Click(); }),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Coste Chupito»" },
        { "a negative special mixed drink's amount",
            prd([&] { return prod->cImporteCombi; }, "-1", [&] { prod->bTarifas_Click(); }),
            [&] { prod->bAceptar_Click(); }, kProducto, "«Tarifa Combinado Especial»" },
        { "no copies of the Z", dpto([&] { return manD->nCopiasZ; }, "0"),
            [&] { manD->bAceptar->press(); }, kDepartamento, "«Copias Listado Z»" },
        { "a negative ticket amount",
            [&]() -> QWidget * {
                pagos = formaPago();
                pagos->ImpTicket->setText(QStringLiteral("-1"));
                return pagos->ImpTicket;
            },
            [&] { pagos->bAceptar->press(); }, kFormaPago, "«Importe Ticket»" },
        { "a hundred copies of the ticket",
            [&]() -> QWidget * {
                pagos = formaPago();
                pagos->lcopiaImp->setText(QStringLiteral("100"));
                return pagos->lcopiaImp;
            },
            [&] { pagos->bAceptar->press(); }, kFormaPago, "«Nº Copias»" },
        { "an offer above 100 %",
            [&]() -> QWidget * {
                ofertas = nueva<frmOfertas>();
                ofertas->load();
                ofertas->show();
                muestra(ofertas->Data1, "IdOferta", 2);
                ofertas->bModificar->press();
                // One above the limit: 100 % is the highest value the case allows for, so 101 is
                // the first whole figure to be refused.
                ofertas->txtValorDto->setText(QStringLiteral("101"));
                return ofertas->txtValorDto;
            },
            [&] { ofertas->bAceptar->press(); }, kOferta, "«Valor % oferta»" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // Read before the card opens, so that the comparison covers the whole visit and not just
        // the save.
        const QString antes = fila(c.lee);
        avisos.clear();
        QWidget *caja = c.teclea();
        // Typing a bad figure must not raise a notice by itself; the refusal belongs to the save.
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        c.acepta();
        // An assertion that stops the test, because the next line reads avisos[0] and the list
        // must not be empty.
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.campo))) << avisos[0].toStdString();
        EXPECT_EQ(fila(c.lee), antes);
        // The box must still be shown and enabled after the refusal, so that the person can
        // correct the figure where it was typed.
        EXPECT_TRUE(caja->isVisible() && caja->isEnabled());
        // Drops the window with the refused figure still in it, so the next case starts from the
        // stored record.
        Forms::unloadAll();
    }
}

// One rule for a tariff's price in the card and in the drink-tariff panel: a negative price
// within the range's size is stored (a key that returns a deposit); past it, the panel refuses
// it as the card does, naming its box, and stores nothing. A cost stays refused below 0.
TEST_P(ValoresFicha, ANegativeTariffPriceIsStoredAndThePanelRefusesWhatTheCardWould)
{
    // Unlike the table above, teclea receives the window as an argument, so the cases need no
    // shared pointers.
    struct Caso
    {
        const char *caso;
        std::function<void(frmProd &)> teclea;
        // Chooses the pair of handlers: true opens with bTarifas and saves with Command6, false
        // opens with bModificar and saves with bAceptar.
        bool panel;
        const char *aviso; // none: stored
        // The value is checked whether the figure was stored or refused; after a refusal, leido is
        // what was there before.
        const char *lee;
        const char *leido;
    };
    // SetUp puts no tariff row in for product 111, so the row read here is the one that the
    // panel's first save creates.
    const char *const tarifaCopa = "SELECT Precio_Copa FROM Tarifas_Escandallo WHERE Categoria = 1 "
                                   "AND Producto = 111 AND FK_IDDepartamento = 1";
    // The order matters: the last case expects -1.0000, the amount stored by the case before it.
    // Run alone, it would find no row to read.
    const Caso casos[] = {
        { "the card's normal price", [](frmProd &w) { w.cImporte[0]->setText(u"-5"_s); }, false,
            nullptr, "SELECT Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "-5.0000" },
        { "the card's cost", [](frmProd &w) { w.cCoste->setText(u"-0,01"_s); }, false,
            "«Coste» ha de estar entre 0 y",
            "SELECT PrecioCoste FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "0.0000" },
        { "the panel's Tarifa Copa", [](frmProd &w) { w.txtPrecioVasoM->setText(u"-1"_s); }, true,
            nullptr, tarifaCopa, "-1.0000" },
        { "the panel's Tarifa Copa past the range",
            [](frmProd &w) { w.txtPrecioVasoM->setText(u"99999999999999"_s); }, true,
            "«Tarifa Copa» ha de estar entre", tarifaCopa, "-1.0000" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        avisos.clear();
        auto *w = abre<frmProd>();
        muestra(w->Data1, "IdProducto", 111);
        if (c.panel)
            w->bTarifas_Click();
        else
            w->bModificar_Click();
        c.teclea(*w);
        if (c.panel)
            w->Command6_Click();
        else
            w->bAceptar_Click();
        // Only out-of-range notices count here. Other dialogs a save may raise are accepted by the
        // script and left out of the comparison.
        const QStringList fuera = avisos.filter(u"Valor fuera de rango");
        if (c.aviso) {
            // Stops the test unless there is exactly one, which also makes reading fuera[0] below
            // valid.
            ASSERT_EQ(fuera.size(), 1) << avisos.join(u'\n').toStdString();
            EXPECT_TRUE(fuera[0].contains(QString::fromUtf8(c.aviso))) << fuera[0].toStdString();
        } else {
            EXPECT_TRUE(fuera.isEmpty()) << avisos.join(u'\n').toStdString();
        }
        EXPECT_EQ(fila(c.lee), QString::fromUtf8(c.leido));
        Forms::unloadAll();
    }
}

// A text longer than its column, written by the keyboard, pasted with the keys or from the box's
// menu, or dropped on it: told with the field and both lengths, the box keeps what it held, and
// the save stores nothing of it.
TEST_P(ValoresFicha, ATextLongerThanItsColumnIsRefusedFromTheKeyboardAndFromAPaste)
{
    // One box of text and the ways to reach it. abre runs once per pass, so each way of entering
    // the text gets a newly opened card.
    struct Caso
    {
        const char *ventana;
        std::function<QWidget *()> abre; // the card in Modificación; the box of the text
        std::function<void()> abreTeclado; // none for a box without a keyboard
        std::function<void()> acepta;
        const char *lee;
        int largo; // the column's
    };
    frmManD *manD = nullptr;
    frmProd *prod = nullptr;
    frmPagos *pagos = nullptr;
    frmOfertas *ofertas = nullptr;
    const Caso casos[] = {
        { "frmManD",
            [&]() -> QWidget * {
                manD = departamento();
                return manD->cDescripción;
            },
            [&] { manD->bAlfa->press(); }, [&] { manD->bAceptar->press(); }, kDepartamento, 50 },
        { "frmProd",
            [&]() -> QWidget * {
                prod = producto();
                return prod->cDescripción;
            },
            [&] { prod->bAlfa->press(); }, [&] { prod->bAceptar_Click(); }, kProducto, 100 },
        { "frmPagos",
            [&]() -> QWidget * {
                pagos = formaPago();
                return pagos->cDescripción;
            },
            [&] { pagos->bAlfa->press(); }, [&] { pagos->bAceptar->press(); }, kFormaPago, 50 },
        { "frmOfertas, a text of several lines",
            [&]() -> QWidget * {
                // This box has no keyboard of its own, so its abreTeclado is left empty and the
                // keyboard pass is skipped for it.
                ofertas = nueva<frmOfertas>();
                ofertas->load();
                ofertas->show();
                muestra(ofertas->Data1, "IdOferta", 2);
                ofertas->bModificar->press();
                return ofertas->ListOferta;
            },
            {}, [&] { ofertas->bAceptar->press(); }, kOferta, 255 },
    };
    // Twenty characters repeated 14 times make 280, more than the widest column in the table
    // (255), so the same text is too long for every box.
    const QString largo = QStringLiteral("Terraza del mirador ").repeated(14);
    ASSERT_EQ(largo.size(), 280);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        const QString antes = fila(c.lee);
        // Each window goes through the four ways, save the keyboard for the offer's box: 15 passes
        // in all.
        enum class Via { Teclado, Atajo, Menu, Arrastre };
        for (const Via via : { Via::Teclado, Via::Atajo, Via::Menu, Via::Arrastre }) {
            if (via == Via::Teclado && !c.abreTeclado)
                continue;
            SCOPED_TRACE(via == Via::Teclado ? "from the keyboard"
                    : via == Via::Atajo      ? "pasted with its keys"
                    : via == Via::Menu       ? "pasted from the box's menu"
                                             : "dropped on the box");
            avisos.clear();
            QWidget *caja = c.abre();
            // Kept from before the attempt. It is what the box must still hold after a refusal,
            // part of the length a paste is told, and what is put back before the save.
            const QString mostrado = platform::controlValue(caja);
            // The text goes in as this pass's way puts it.
            const auto escribe = [&](const QString &texto) {
                if (via == Via::Teclado) {
                    // Set before the key is pressed, as the script reads it while the keyboard is
                    // open, and reset once the keyboard has closed so that no later one is filled
                    // in.
                    teclado = texto;
                    c.abreTeclado();
                    teclado.reset();
                    return;
                }
                // The mouse's menu and drops reach a box of several lines on its viewport.
                auto *lineas = qobject_cast<QPlainTextEdit *>(caja);
                QWidget *raton = lineas ? lineas->viewport() : caja;
                if (via == Via::Arrastre) {
                    // The events only point to this data and do not own it. It can live on the
                    // stack because sendEvent delivers both before the block ends.
                    QMimeData datos;
                    datos.setText(texto);
                    // The box is offered the drag before the drop, as in a real drag, so it can
                    // accept or refuse it first.
                    QDragEnterEvent entra(
                        QPoint(2, 2), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(raton, &entra);
                    QDropEvent soltar(
                        QPointF(2, 2), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(raton, &soltar);
                    return;
                }
                QApplication::clipboard()->setText(texto);
                caja->setFocus();
                if (via == Via::Atajo) {
                    QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                    QApplication::sendEvent(caja, &pegar);
                    return;
                }
                bool pegado = false;
                // Queued before the menu is asked for, because it has to run while the menu is
                // open inside sendEvent. pegado is checked as soon as that call returns, so a
                // later run would come too late.
                QTimer::singleShot(0, [&pegado] {
                    QMenu *menu = nullptr;
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                            menu = m;
                    // With no visible menu nothing is triggered, pegado stays false and the check
                    // after sendEvent fails.
                    if (!menu)
                        return;
                    // Qt ends the text of a standard menu action with a tab and its shortcut.
                    // Matching that ending finds the paste action whatever language its label is
                    // in.
                    const QString teclas = u'\t'
                        + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                    for (QAction *pegar : menu->actions())
                        if (pegar->text().endsWith(teclas)) {
                            pegar->trigger();
                            pegado = true;
                        }
                    // The menu is closed whether or not a paste action was found, so that it does
                    // not stay open over the rest of the pass.
                    menu->close();
                });
                // Sent to the same widget as a drop, with the point given both in that widget's
                // coordinates and on the screen.
                QContextMenuEvent menu(
                    QContextMenuEvent::Mouse, QPoint(2, 2), raton->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(raton, &menu);
                EXPECT_TRUE(pegado);
            };
            escribe(largo);
            // For the department, whose box holds "Terraza" (7 characters), the keyboard's notice
            // must say 280 against 50, and a paste's must say 287. The field appears under its
            // column name, Descripcion or TEXTO_OFERTA, chosen here by the kind of box.
            ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
            // A paste goes in beside what the box holds; the keyboard's text replaces it.
            EXPECT_TRUE(avisos[0].contains(
                QStringLiteral("«%1» admite %2 caracteres y el texto tiene %3")
                    .arg(QLatin1String(
                        qobject_cast<QLineEdit *>(caja) ? "Descripcion" : "TEXTO_OFERTA"))
                    .arg(c.largo)
                    .arg(largo.size() + (via == Via::Teclado ? 0 : mostrado.size()))))
                << avisos[0].toStdString();
            EXPECT_EQ(platform::controlValue(caja), mostrado);
            // What fits is still taken whole.
            avisos.clear();
            // A paste adds to what is there: with "Terraza" left in, 7 and 50 would make 57 and be
            // refused again. The keyboard replaces the text, so its pass needs no emptying.
            if (via != Via::Teclado)
                platform::setControlValue(caja, QString());
            // Fifty characters are exactly the limit of the two narrowest columns, so this also
            // checks that a text of the full length is accepted.
            escribe(largo.left(50));
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
            EXPECT_EQ(platform::controlValue(caja), largo.left(50));
            // The 50 characters would be a valid change, so the first text is put back before
            // saving. The row can then be compared with how it was at the start.
            platform::setControlValue(caja, mostrado);
            c.acepta();
            EXPECT_EQ(fila(c.lee), antes);
            Forms::unloadAll();
        }
    }
}

} // namespace valores_ficha_tests
