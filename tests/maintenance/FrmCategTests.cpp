// The families window on the demo site, pressed as a person does: its modes, the list keys,
// the refusals of a save, the colours and printers a family keeps, the delete of a family
// with and without products, and the main menu item that opens it.
#include "app/main/MenuAreas.h"
#include "dialogs/frmPrint.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmColores.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSqlRecord>

#include <QSize>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmCateg;
using kuz::maintenance::frmColores;

namespace frm_categ_tests {

// Fixture for the families window. SetUp loads the demo site and installs a script that answers
// dialogs while recording their text in `avisos`, so a test sets `respuestas` or `colores`, calls
// the window's handlers and then reads the notices, the controls and the database. A test whose
// dialogs need other handling installs its own script after SetUp.
class FrmCateg : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here. Without the check the demo load would run with no database ready
        // for it.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        lRecargaPaneles = 0;
        responde();
    }

    void TearDown() override
    {
        // The script captures this fixture, so it is dropped while the fixture still exists. The
        // window goes before the base teardown, so that neither its rows nor its mode reach the
        // next test.
        Modal::script({});
        Forms::unload<frmCateg>();
        lRecargaPaneles = 0;
        DbTest::TearDown();
    }

    // Notices are kept as "title: text"; questions take the next answer; `colores` runs on the
    // colour picker when it opens.
    void responde()
    {
        // Runs for each dialog that opens. The colour picker is handled first and returns early,
        // so it never counts as a notice or uses up an answer; with no `colores` set it is
        // rejected, which keeps it from waiting for input.
        Modal::script([this](QDialog &d) {
            if (auto *picker = qobject_cast<frmColores *>(&d)) {
                if (colores)
                    colores(*picker);
                else
                    d.reject();
                return;
            }
            avisos << test::textoDialogo(d);
            // A dialog with a "bCancelar" key counts as a question and takes one entry of
            // `respuestas`; with the list empty the answer is No. A dialog without that key is a
            // notice and gets its OK without using an entry, so one `true` is enough for a
            // question followed by an error notice.
            const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->click();
            // Ends the dialog by hand if the click did not, for instance because the key was not
            // found. A result of 0 is also QDialog::Rejected, so a Yes that left no accepted
            // result is turned into one here, and a repeated reject changes nothing.
            if (d.isVisible() || d.result() == 0)
                si ? d.accept() : d.reject();
        });
    }

    frmCateg *abre()
    {
        // The window is activated by hand because most tests never show it. The picker test does
        // these two steps itself, since it has to set `oControl` between them.
        auto *w = Forms::get<frmCateg>();
        w->activate();
        return w;
    }

    int cuenta(const QString &sqlText, const QVariantList &params = {})
    {
        // Gives -1 when the query fails or finds no row. No COUNT(*) returns that, so the caller's
        // own comparison fails as well instead of matching by chance.
        auto r = db().first(sqlText, params);
        EXPECT_TRUE(r.ok() && r->has_value()) << (r.ok() ? "" : r.error().toStdString());
        return r.ok() && r->has_value() ? (*r)->value(0).toInt() : -1;
    }

    QSqlRecord familia(int id)
    {
        // With no such family the result is an empty record, whose values read as "" and 0. The
        // failed expectation above it, which prints the id, is what tells this apart from a row
        // holding blanks.
        auto r
            = db().first(QStringLiteral("SELECT * FROM Categorias WHERE IdCategoria = ?"), { id });
        EXPECT_TRUE(r.ok() && r->has_value()) << id;
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }

    QStringList avisos;
    QList<bool> respuestas;
    std::function<void(frmColores &)> colores;
};

// What each mode shows and lets the user touch.
struct Vista
{
    QString modo;
    bool listaVisible, guardarVisible, gridActivo, codigoEditable, bNumActivo, alfaActivo;
    // Compares all the fields, so one EXPECT_EQ checks a whole mode and a key left on by mistake
    // in any of them shows up.
    bool operator==(const Vista &) const = default;
};

// Reads the mode from the controls themselves. The braces fill Vista by position, so a field added
// or moved there has to be added or moved here and in the expected values too.
Vista vista(const frmCateg &w)
{
    // Visibility is asked relative to the window because the window itself is not shown in these
    // tests; isVisible() would be false for every key. The code box counts as editable only when
    // it is both enabled and not read-only.
    return { w.cModo->caption(), w.bAlta->isVisibleTo(&w), w.bAceptar->isVisibleTo(&w),
        w.cGrid->isEnabled(), w.cCódigo->isEnabled() && !w.cCódigo->isReadOnly(),
        w.bNum->isEnabled(), w.bAlfa->isEnabled() };
}

// gtest uses this to print a Vista when a comparison fails; without it the message would be a dump
// of bytes. It has to stay in the namespace of Vista to be found.
std::ostream &operator<<(std::ostream &os, const Vista &v)
{
    return os << v.modo.toStdString() << " lista " << v.listaVisible << " guardar "
              << v.guardarVisible << " grid " << v.gridActivo << " código " << v.codigoEditable
              << " bNum " << v.bNumActivo << " bAlfa " << v.alfaActivo;
}

} // namespace frm_categ_tests

using namespace frm_categ_tests;

TEST_P(FrmCateg, TheMenuItemOpensTheFamiliesOfTheDemoSite)
{
    int filas = -1;
    QString titulo, modo, primera;
    // The script runs while abreVentanaArea is still waiting on the modal window, so what is to be
    // checked is copied out and compared after it returns. The window has to close itself at the
    // end, or that call would not come back. `filas` starts at -1 so that a window that never
    // opened fails the count.
    Modal::script([&](QDialog &d) {
        auto *w = qobject_cast<frmCateg *>(&d);
        ASSERT_NE(w, nullptr) << d.objectName().toStdString();
        filas = w->Data1->rowCount();
        titulo = w->windowTitle();
        modo = w->cModo->caption();
        primera = w->cCódigo->text() + u'/' + w->cDescripción->text();
        w->bCerrar_Click();
    });
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmCateg"), {}));
    EXPECT_EQ(filas, 12);
    EXPECT_EQ(titulo, QStringLiteral("Familias"));
    EXPECT_EQ(modo, QStringLiteral("Consulta"));
    EXPECT_EQ(primera, QStringLiteral("1/Entrantes"));
}

TEST_P(FrmCateg, EachModeEnablesItsKeysAndCancelShowsTheFamilyAgain)
{
    auto *w = abre();
    // Read by position: list keys shown, save hidden, grid active, code locked, both keypad keys
    // off. Each cancel below has to come back to exactly this.
    const Vista consulta { QStringLiteral("Consulta"), true, false, true, false, false, false };
    EXPECT_EQ(vista(*w), consulta);

    w->bAlta_Click();
    EXPECT_EQ(vista(*w), (Vista { QStringLiteral("Alta"), false, true, false, true, true, true }));
    EXPECT_TRUE(w->cCódigo->text().isEmpty());
    // A new family starts with the sample 15/0: the tag of `bBoton` carries the background and
    // that of `lBoton` the caption's colour.
    EXPECT_EQ(dialogs::tagControl(w->bBoton), QStringLiteral("15"));
    EXPECT_EQ(dialogs::tagControl(w->lBoton), QStringLiteral("0"));
    // Leaves something half typed, so that the cancel is seen to reload the card from the current
    // row and not merely to lock it.
    w->cDescripción->setText(QStringLiteral("A medias"));
    w->bCancelar_Click();
    EXPECT_EQ(vista(*w), consulta);
    EXPECT_EQ(w->cCódigo->text() + u'/' + w->cDescripción->text(), QStringLiteral("1/Entrantes"));

    // In a change the code stays as it is: the update finds the row by it.
    w->bModificar_Click();
    EXPECT_EQ(vista(*w),
        (Vista { QStringLiteral("Modificación"), false, true, false, false, false, true }));
    w->bCancelar_Click();
    EXPECT_EQ(vista(*w), consulta);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

TEST_P(FrmCateg, TheListKeysStopAtEitherEndAndAnEmptyListDisablesThem)
{
    auto *w = abre();
    // Already on the first row, so the key must leave family 1 in place instead of wrapping round
    // or leaving no row current.
    w->bArribaM_Click();
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("1"));
    w->bAbajoM_Click();
    EXPECT_EQ(w->cCódigo->text() + u'/' + w->cDescripción->text(), QStringLiteral("2/Carnes"));
    w->Data1->moveLast();
    // The last code is read rather than written down; the test needs only that another press does
    // not change it.
    const QString ultima = w->cCódigo->text();
    w->bAbajoM_Click();
    EXPECT_EQ(w->cCódigo->text(), ultima);
    EXPECT_EQ(w->Data1->currentRow(), w->Data1->rowCount() - 1);
    // The rows are deleted behind the window's back, so it is unloaded first and the next `abre`
    // reads the empty table.
    Forms::unload<frmCateg>();

    sql(QStringLiteral("DELETE FROM Categorias"));
    w = abre();
    for (QWidget *k : { static_cast<QWidget *>(w->bArribaM), static_cast<QWidget *>(w->bAbajoM),
             static_cast<QWidget *>(w->bModificar), static_cast<QWidget *>(w->bEliminar) })
        EXPECT_FALSE(k->isEnabled()) << k->objectName().toStdString();
    EXPECT_TRUE(w->bAlta->isEnabled());
    // Calling the handlers directly goes past the disabled keys. With no row they still have to do
    // nothing: no move, no question about a family that is not there and no notice.
    w->bAbajoM_Click();
    w->bEliminar_Click();
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_P(FrmCateg, ABadNewFamilyIsRefusedWritingNothingAndKeepsWhatWasTyped)
{
    const QString kCodigo
        = QStringLiteral("Error de código: El código ha de ser numérico y es obligatorio...");
    // A null `aviso` stands for the common notice `kCodigo`. "7b" and "12a" begin with digits, so
    // a check that stops at the first letter would let them through. 13 is free, which leaves the
    // blank description as the only fault in that case, and 3 is taken by "Pescados".
    const struct
    {
        const char *codigo, *descripcion, *aviso;
    } casos[] = {
        { "7b", "Tapas", nullptr },
        { "12a", "Tapas", nullptr },
        { "   ", "Tapas", nullptr },
        { "", "Tapas", nullptr },
        { "13", "   ", "Error en la Descripción: La Descripción es obligatoria..." },
        { "3", "Tapas", "Error de código: El código 3 ya existe..." },
    };
    auto *w = abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo + std::string("/") + c.descripcion);
        avisos.clear();
        w->bAlta_Click();
        w->cCódigo->setText(QString::fromUtf8(c.codigo));
        w->cDescripción->setText(QString::fromUtf8(c.descripcion));
        w->bAceptar_Click();
        EXPECT_EQ(avisos, QStringList { c.aviso ? QString::fromUtf8(c.aviso) : kCodigo });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        EXPECT_EQ(w->cCódigo->text(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(w->cDescripción->text(), QString::fromUtf8(c.descripcion));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Categorias")), 12);
        // Guards the duplicate case: a save that updated on a repeated code would leave the count
        // at 12 but turn "Pescados" into "Tapas".
        EXPECT_EQ(
            familia(3).value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Pescados"));
        w->bCancelar_Click();
    }

    // A bad percentage of "Otros" is refused before anything is written.
    avisos.clear();
    // Code 13 and its description are both valid here, so the percentage is the only thing that
    // can stop the save, and finding no row 13 afterwards shows that the check comes before the
    // insert.
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("13"));
    w->cDescripción->setText(QStringLiteral("Tapas"));
    w->cTipo->setChecked(true);
    w->Combo1->setCurrentText(QStringLiteral("Otros"));
    w->txtPor_Bebida->setText(QStringLiteral("abc"));
    w->bAceptar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error: Importe no válido: Bebida:") });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Categorias WHERE IdCategoria = 13")), 0);
}

TEST_P(FrmCateg, ACustomColourIsStoredAndKeptWithThePrintersByALaterSave)
{
    auto *w = abre();
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("13"));
    w->cDescripción->setText(QStringLiteral("Tapas"));
    // Runs inside `bBoton_Click` when the picker opens. The custom tick goes first, then the three
    // boxes are filled, and the accept hands "5,200,30" back to the tag of the sample.
    colores = [](frmColores &p) {
        p.CPerso->click();
        p.RColor->setText(QStringLiteral("5"));
        p.GColor->setText(QStringLiteral("200"));
        p.BColor->setText(QStringLiteral("30"));
        p.bAceptar->click();
    };
    w->bBoton_Click();
    EXPECT_EQ(dialogs::tagControl(w->bBoton), QStringLiteral("5,200,30"));
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    // After the save the list has been read again, 12 rows becoming 13, and the card stands on the
    // new family instead of going back to the first.
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("13"));
    EXPECT_EQ(w->Data1->rowCount(), 13);

    // Reads the row afresh on each call, so the same list serves before and after the second save.
    // The printer comes last so that the first check can leave it out with mid(0, 5).
    auto guardado = [this] {
        const QSqlRecord f = familia(13);
        return QStringList { f.value(QStringLiteral("Personalizado")).toString(),
            f.value(QStringLiteral("RGBFondoR")).toString(),
            f.value(QStringLiteral("RGBFondoG")).toString(),
            f.value(QStringLiteral("RGBFondoB")).toString(),
            f.value(QStringLiteral("CFondo")).toString().trimmed(),
            f.value(QStringLiteral("Impresora2")).toString() };
    };
    const QStringList custom { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("200"),
        QStringLiteral("30"), QStringLiteral("0") };
    EXPECT_EQ(guardado().mid(0, 5), custom);

    // The printers come with a change; a later save touching neither keeps both.
    sql(QStringLiteral("UPDATE Categorias SET Impresora2 = 'Cocina;lp1' WHERE IdCategoria = 13"));
    // The printer was written straight to the table, so the window is unloaded to make it read the
    // row again. Saving from the old card would test stale data.
    Forms::unload<frmCateg>();
    w = abre();
    w->Data1->moveLast();
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("13"));
    // `txtImp` counts from 0 and the columns from 1, so index 1 shows Impresora2.
    EXPECT_EQ(w->txtImp[1]->caption(), QStringLiteral("Cocina;lp1"));
    w->bModificar_Click();
    w->cDescripción->setText(QStringLiteral("Tapas frías"));
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(guardado(), custom + QStringList { QStringLiteral("Cocina;lp1") });
    EXPECT_EQ(
        familia(13).value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Tapas frías"));
}

TEST_P(FrmCateg, AFamilyWithProductsIsRefusedAtDeleteAndOneWithoutGoesOnYes)
{
    // The new family 13 has no products, while family 1 of the demo has some; the two sides of the
    // rule need both.
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, NoVisible) "
                       "VALUES (13, 'Vacía', 0)"));
    auto *w = abre();
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("1"));
    // A single Yes covers both dialogs: the confirmation takes it, and the integrity notice that
    // follows has no cancel key and takes none. The refusal therefore comes after the user has
    // agreed, and the row stays.
    respuestas = { true };
    w->bEliminar_Click();
    ASSERT_EQ(avisos.size(), 2);
    // Only the start of the question is compared, up to the description; the text may go on after
    // it.
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Eliminar: Se va a eliminar el registro : \n")
        + QString(50, u'-') + QStringLiteral("\nCategoria: 1\nDescripción: Entrantes")))
        << avisos[0].toStdString();
    EXPECT_EQ(avisos[1],
        QStringLiteral("Error de Integridad: No puede eliminar esta categoría ya que tiene "
                       "productos asociados..."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Categorias WHERE IdCategoria = 1")), 1);

    w->Data1->moveLast();
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("13"));
    // No comes first because it must leave the row for the Yes to delete. The list follows the
    // table each time: 13 rows after No, 12 after Yes.
    for (bool si : { false, true }) {
        avisos.clear();
        respuestas = { si };
        w->bEliminar_Click();
        EXPECT_EQ(avisos.size(), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Categorias WHERE IdCategoria = 13")),
            si ? 0 : 1);
        EXPECT_EQ(w->Data1->rowCount(), si ? 12 : 13);
    }
}

TEST_P(FrmCateg, AsAPickerOkWritesTheChosenCode)
{
    Label destino(QStringLiteral("cCodCategoría"));
    destino.setCaption(QStringLiteral("3"));
    // Raised beforehand so that the return to 0 can be seen; the fixture's own 0 would prove
    // nothing.
    lRecargaPaneles = 1;
    auto *w = Forms::get<frmCateg>();
    // Has to be set before the activation, which reads the caption to find the row to stand on and
    // shows the list in place of the card. Caption 3 lands on family 3, one press down gives 4,
    // and OK writes "4".
    w->oControl = &destino;
    w->activate();
    EXPECT_FALSE(w->cFicha->isVisibleTo(w));
    EXPECT_TRUE(w->pConsulta->isVisibleTo(w));
    EXPECT_EQ(w->Data1->value(QStringLiteral("IdCategoria")).toInt(), 3);
    w->bAbajoM_Click();
    w->bAceptar2_Click();
    EXPECT_EQ(destino.caption(), QStringLiteral("4"));
    EXPECT_EQ(lRecargaPaneles, 0);
    Forms::unload<frmCateg>();

    // A code no family has leaves no row current, and OK then writes nothing; nor on an
    // empty list.
    for (bool vacia : { false, true }) {
        SCOPED_TRACE(vacia ? "vacía" : "código 99");
        if (vacia)
            sql(QStringLiteral("DELETE FROM Categorias"));
        destino.setCaption(QStringLiteral("99"));
        lRecargaPaneles = 1;
        w = Forms::get<frmCateg>();
        w->oControl = &destino;
        w->activate();
        EXPECT_EQ(w->Data1->currentRow(), -1);
        w->bAceptar2_Click();
        EXPECT_EQ(destino.caption(), QStringLiteral("99"));
        EXPECT_EQ(lRecargaPaneles, 0);
        Forms::unload<frmCateg>();
    }
}

TEST_P(FrmCateg, ASavePushesTheTickedSettingsOntoTheFamilysProducts)
{
    // Gives the products known values, so that what the save pushes (the printer flag from 0 to 1)
    // can be told from what it must leave alone (the first printer).
    sql(QStringLiteral("UPDATE Productos SET Impresora1 = 'Barra;lp0', ImprimeCocina = 0 "
                       "WHERE IdCategoria = 4"));
    auto *w = abre();
    // Rows count from 0, so this is the fourth family; the assertion on its code ties it to the
    // products prepared above.
    w->Data1->moveTo(3);
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("4"));
    w->bModificar_Click();
    // Only the second kitchen printer is named: the other three stay each product's own.
    w->txtImp[1]->setCaption(QStringLiteral("Cocina;lp1"));
    w->Check1->setChecked(true);
    w->cTipo->setChecked(true);
    w->Combo1->setCurrentText(QStringLiteral("Otros"));
    // The percentages are typed with a decimal comma and add up to 100: 33,33 + 33,33 + 33,34.
    // They come back from the table as the numbers 33.33 and 33.34.
    w->txtPor_Comida->setText(QStringLiteral("33,33"));
    w->txtPor_Bebida->setText(QStringLiteral("33,33"));
    w->txtPor_Otros->setText(QStringLiteral("33,34"));
    w->bAceptar_Click();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Actualización de Datos: Cambio Realizado Correctamente") });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    // The type change clears only the apply-to-all tick; the others apply again next time.
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_TRUE(w->cTipo->isChecked());

    auto filas = db().query(QStringLiteral("SELECT Impresora1, Impresora2, ImprimeCocina, Tipo, "
                                           "Por_Comida, Por_Bebida, Por_Otros FROM Productos "
                                           "WHERE IdCategoria = 4 ORDER BY IdProducto"));
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    // Without this a family with no products would pass the loop below with nothing checked.
    ASSERT_FALSE(filas->isEmpty());
    for (const QSqlRecord &r : *filas) {
        EXPECT_EQ(r.value(0).toString(), QStringLiteral("Barra;lp0"));
        EXPECT_EQ(r.value(1).toString(), QStringLiteral("Cocina;lp1"));
        EXPECT_EQ(r.value(2).toInt(), 1);
        EXPECT_EQ(r.value(3).toInt(), 2);
        // The numbers are compared as text because QString::number gives six significant digits,
        // which hides the rounding of a binary 33.33.
        EXPECT_EQ(QString::number(r.value(4).toDouble()) + u'/'
                + QString::number(r.value(5).toDouble()) + u'/'
                + QString::number(r.value(6).toDouble()),
            QStringLiteral("33.33/33.33/33.34"));
    }
}

TEST_P(FrmCateg, AClickOnABoxOpensItsKeypadWhileEditingUnlessTouchEntryIsOff)
{
    // This parameter is global and outlives the test, so its value is kept here and put back at
    // the end.
    const int antes = Param.lDesactivaTactil;
    auto *w = abre();
    // Sends a bare press to the box and returns what opened. sendEvent delivers at once, so by the
    // time it returns the keypad has been recorded by the script and closed.
    auto pulsa = [&](QWidget *caja) {
        avisos.clear();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), caja->mapToGlobal(QPointF(2, 2)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(caja, &e);
        return avisos;
    };
    // The three cases are consulting, editing, and editing with touch entry off. Only the second
    // opens anything: the number pad for the kitchen order and the keyboard for the description.
    const struct
    {
        bool edita;
        int desactiva;
        QStringList orden, descripcion;
    } casos[] = {
        { false, 0, {}, {} },
        { true, 0, { QStringLiteral("frmNum") }, { QStringLiteral("frmTeclado") } },
        { true, 1, {}, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.edita) + "/" + std::to_string(c.desactiva));
        Param.lDesactivaTactil = c.desactiva;
        if (c.edita)
            w->bModificar_Click();
        EXPECT_EQ(pulsa(w->cOrdenCocina), c.orden);
        EXPECT_EQ(pulsa(w->cDescripción), c.descripcion);
        if (c.edita)
            w->bCancelar_Click();
    }
    Param.lDesactivaTactil = antes;
}

TEST_P(FrmCateg, Screenshot)
{
    auto *w = abre();
    w->Data1->moveTo(2);
    w->show();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCateg")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCateg-1920"), QSize(1920, 1080)));
}

// One tap on the sample, with a finger's press and release on its caption, opens the colour
// picker once: its "Cancelar" leaves the card, not a second picker.
TEST_P(FrmCateg, OneTapOnTheSampleOpensTheColourPickerOnce)
{
    // The count runs on through both taps, so 1 and then 2 mean one opening for each.
    int abiertos = 0;
    colores = [&](frmColores &p) {
        ++abiertos;
        p.reject();
    };
    auto *w = abre();
    w->show();
    w->bModificar_Click();
    ASSERT_TRUE(w->bBoton->isEnabled());
    // The caption lies inside the sample key, so a tap on it could be answered by both widgets;
    // this would then count 2.
    QTest::mouseClick(w->lBoton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(abiertos, 1);
    // The key around the caption, where the caption does not reach, opens it once too.
    QTest::mouseClick(w->bBoton, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(abiertos, 2);
}

// TEST_P bodies run only once instantiated. gtest expands them when it starts, not at this line,
// so the test below is run as well.
KUZ_INSTANTIATE_DB_TEST(FrmCateg);

TEST_P(FrmCateg, ANewFamilyKeepsTheKitchenPrintersItWasGivenAndGoesAfterTheOthers)
{
    RawPrinter::shared().configure(
        { { QStringLiteral("Cocina Caliente"), QStringLiteral("spool:") } });
    // One name for each time the printer dialog opens, taken from the front; the number of clicks
    // on the key further down has to match the three entries.
    QStringList eleccion { QStringLiteral("<< Excel >>"), QStringLiteral("<< Por Pantalla >>"),
        QStringLiteral("Cocina Caliente;") };
    Modal::script([&](QDialog &d) {
        if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
            const auto items = p->lstPrinters->findItems(eleccion.takeFirst(), Qt::MatchStartsWith);
            ASSERT_FALSE(items.isEmpty());
            // The click goes to the viewport because that is the widget of a list that receives
            // the mouse, at the centre of the row found.
            QTest::mouseClick(p->lstPrinters->viewport(), Qt::LeftButton, {},
                p->lstPrinters->visualItemRect(items.front()).center());
            QTest::mouseClick(p->bAceptar, Qt::LeftButton);
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    });
    auto *w = abre();
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("13"));
    w->cDescripción->setText(QStringLiteral("Tapas"));
    // The screen and the workbook are no kitchen printers: said, and the box stays as it was.
    for (int vez = 0; vez < 3; ++vez)
        QTest::mouseClick(w->bImp[0], Qt::LeftButton);
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Impresoras de Comandas: << Excel >> no imprime comandas: "
                                     "elija una impresora."),
            QStringLiteral("Impresoras de Comandas: << Por Pantalla >> no imprime comandas: elija "
                           "una impresora.") }));
    // The two refused choices left the box alone and the third filled it with the printer's name
    // and its port, joined by a semicolon.
    EXPECT_EQ(w->txtImp[0]->caption(), QStringLiteral("Cocina Caliente;spool:"));
    // The second printer is left blank on purpose, so the check on Impresora3 shows that each box
    // goes to its own column.
    w->txtImp[2]->setCaption(QStringLiteral("Barra;lp0"));
    avisos.clear();
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    const QSqlRecord f = familia(13);
    EXPECT_EQ(
        f.value(QStringLiteral("Impresora1")).toString(), QStringLiteral("Cocina Caliente;spool:"));
    EXPECT_EQ(f.value(QStringLiteral("Impresora3")).toString(), QStringLiteral("Barra;lp0"));
    // The new row is kept out of the MAX, or it would be compared with itself. With the others
    // ending at 12, for example, it has to get 13.
    EXPECT_EQ(f.value(QStringLiteral("Orden")).toInt(),
        cuenta(QStringLiteral("SELECT MAX(Orden) FROM Categorias WHERE IdCategoria <> 13")) + 1);
    // A null would read as 0 through toInt(), so it is ruled out separately.
    EXPECT_FALSE(f.value(QStringLiteral("Orden")).isNull());
    // The printer list is shared by the whole process, so it is emptied for the tests that follow.
    RawPrinter::shared().configure({});
}
