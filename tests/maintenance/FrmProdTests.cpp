// The products window on the demo site, pressed as a person does: the first family, the list's
// orders and keys, the record display, the modes, the save with its refusals, the drink tariffs
// per department, the search, and the main menu item that opens it.
#include "app/main/MenuAreas.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/EditoresOpciones.h"
#include "maintenance/FrmProdPrueba.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmColores.h"
#include "maintenance/frmProd.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/ImprimeTexto.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSize>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmCateg;
using kuz::maintenance::frmProd;

namespace frm_prod_tests {

// What each mode shows and lets the user touch.
struct VistaProd
{
    // Text of the mode label cModo, compared literally, accents included.
    QString modo;
    // The first three are measured relative to the record card, so they can be true while ficha is
    // false. guardar and alta each stand for a group of buttons and are true only when the whole
    // group is visible; false means at least one of them is hidden.
    bool codigo, bNum, atributos, lista, ficha, guardar, buscar, alta, tarifas;
    // Object name of the widget holding the window's focus, empty when there is none.
    QString foco;
    // Compares every field, foco too, so a test that does not care where the focus rests must
    // clear foco on its copy first.
    bool operator==(const VistaProd &) const = default;
};

// Takes one snapshot of the window so that a mode can be compared in a single assertion. The
// braces fill VistaProd by position: the order here must follow the order of its fields, and since
// nine of them are bool, a swapped pair would still compile.
VistaProd vistaProd(frmProd &w)
{
    // focusWidget() gives the child that would hold the focus within this window, so the answer
    // does not depend on the window being the active one on the desktop. It may be null, which the
    // last field turns into an empty name.
    QWidget *foco = w.focusWidget();
    // isEnabledTo(cFicha) ignores whether the card itself is disabled and reports the control's
    // own state. isVisibleTo(&w) likewise answers for the window's inside even when the window has
    // not been shown.
    return { w.cModo->caption(), w.cCódigo->isEnabledTo(w.cFicha), w.bNum->isEnabledTo(w.cFicha),
        w.bAtributos->isEnabledTo(w.cFicha), w.cGrid->isEnabled(), w.cFicha->isEnabled(),
        w.bAceptar->isVisibleTo(&w) && w.bCancelar->isVisibleTo(&w), w.bBuscar->isVisibleTo(&w),
        w.bAlta->isVisibleTo(&w) && w.bCategorías->isVisibleTo(&w) && w.bCerrar->isVisibleTo(&w),
        w.bTarifas->isEnabled(), foco ? foco->objectName() : QString() };
}

// GoogleTest prints a failed comparison through this operator. It has to stay in the namespace of
// VistaProd, where argument-dependent lookup finds it; otherwise the report would show raw bytes.
std::ostream &operator<<(std::ostream &os, const VistaProd &v)
{
    return os << v.modo.toStdString() << " código " << v.codigo << " bNum " << v.bNum
              << " atributos " << v.atributos << " lista " << v.lista << " ficha " << v.ficha
              << " guardar " << v.guardar << " buscar " << v.buscar << " alta " << v.alta
              << " tarifas " << v.tarifas << " foco " << v.foco.toStdString();
}

} // namespace frm_prod_tests

using namespace frm_prod_tests;

// Runs the whole route from the menu area: the scripted callback reads the window while it is
// open, closes it, and the comparison is made after the call has returned.
TEST_P(FrmProd, TheMenuItemOpensTheFirstFamilyOfTheDemoSite)
{
    // Lives outside the callback because the window is gone by the time the values are compared.
    QStringList visto;
    Modal::script([&](QDialog &d) {
        auto *w = qobject_cast<frmProd *>(&d);
        // An ASSERT inside the lambda leaves only the lambda. visto would then stay empty and the
        // comparison at the end of the test would fail too.
        ASSERT_NE(w, nullptr) << d.objectName().toStdString();
        // Related controls are joined with a slash into one entry, so a difference names the group
        // it belongs to. The last entry holds the two sort marks, code column first.
        visto << w->windowTitle() << w->cModo->caption()
              << w->cCodCategoría->caption() + u'/' + w->cCategoría->caption()
              << codigos(*w).join(u',') << w->cCódigo->text() + u'/' + w->cDescripción->text()
              << w->lImporte[0]->caption() + u'/' + w->lImporte[2]->caption() + u'/'
                + w->lImporte[3]->caption()
              << w->CmbUnidadM->itemText(0) + u'/' + w->CmbUnidadM->itemText(1) + u'/'
                + w->CmbUnidadM->itemText(w->CmbUnidadM->count() - 1)
              << w->cCodDptoIni->caption() + u'/' + w->cDptoIni->caption()
              << QString::number(w->Sorted(0)) + QString::number(w->Sorted(1));
        // Closes the window from within, which lets the opening call finish.
        w->bCerrar_Click();
    });
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmProd"), {}));
    // The department's name is read from the database so that the expectation fixes only its
    // number, 2, and not the wording of the demo data.
    const QString dpto2 = valor(QStringLiteral("SELECT Descripcion FROM Departamentos "
                                               "WHERE IdDepartamento = 2"))
                              .toString();
    // The closing "20" reads as mark 2 (ascending) on the code column and 0 (unsorted) on the
    // description.
    EXPECT_EQ(visto,
        (QStringList { QStringLiteral("Productos"), QStringLiteral("Consulta"),
            QStringLiteral("1/Entrantes"),
            QStringLiteral("101,102,103,104,105,106,107,108,109,110"),
            QStringLiteral("101/Ensalada mixta"), QStringLiteral("Normal/Noche/Tarifa 3"),
            QStringLiteral("<Sin Asignar>/Unidad/<Sin Asignar>"), QStringLiteral("2/") + dpto2,
            QStringLiteral("20") }));
}

// The families are removed before abre(), because the window looks for them when it opens. It must
// give one message and end as rejected.
TEST_P(FrmProd, WithoutAnyFamilyTheWindowSaysSoAndCloses)
{
    sql(QStringLiteral("DELETE FROM Categorias"));
    auto *w = abre();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Añada Categorías: Debe crear antes una categoría...") });
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    // The first-activation flag is cleared on this early exit as well, not only after a normal
    // opening.
    EXPECT_FALSE(w->lPrimeraActivacion);
}

// Each mode is entered by its own button handler, compared as a whole snapshot and left through
// Cancel, which must restore the browsing state exactly. The last part withdraws the staff right
// while the window is open.
TEST_P(FrmProd, EachModeEnablesItsControlsAndBModificarKeepsToTheStaffRight)
{
    auto *w = abre();
    w->show();
    // The code is true here although the card is disabled, since it is measured relative to the
    // card: the card as a whole, not the code box, blocks typing while browsing.
    const VistaProd consulta { QStringLiteral("Consulta"), true, false, false, true, false, false,
        true, true, false, QString() };
    // A new product has a free code and its number key, and the focus starts on the code.
    const VistaProd alta { QStringLiteral("Alta"), true, true, false, false, true, true, false,
        false, true, QStringLiteral("cCódigo") };
    // When changing a product its code is locked, since it identifies the row being changed, so
    // the focus starts on the description. The attributes key works only here.
    const VistaProd modificacion { QStringLiteral("Modificación"), false, false, true, false, true,
        true, false, false, true, QStringLiteral("cDescripción") };
    const struct
    {
        // A pointer to the handler lets the same loop drive both modes.
        void (frmProd::*entra)();
        VistaProd vista;
    } casos[] = { { &frmProd::bAlta_Click, alta }, { &frmProd::bModificar_Click, modificacion } };
    VistaProd antes = vistaProd(*w);
    // Where the focus rests while browsing is left out of the expectation, so it is cleared before
    // comparing, here and after each Cancel.
    antes.foco.clear();
    EXPECT_EQ(antes, consulta);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.vista.modo.toStdString());
        (w->*c.entra)();
        EXPECT_EQ(vistaProd(*w), c.vista);
        // Cancelling also gives the next case the same starting point.
        w->bCancelar_Click();
        VistaProd despues = vistaProd(*w);
        despues.foco.clear();
        EXPECT_EQ(despues, consulta);
    }
    // Checked before the refusal below, so that the message expected there is known to come from
    // that press alone.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

    // A staff member barred from changing articles stays in Consulta.
    sql(QStringLiteral("UPDATE Personal SET NoModiArticulos = 1 WHERE IdCodPersonal = 1"));
    // The right was changed after the window had opened and still takes effect, so it is looked up
    // at the press and not remembered from the opening.
    w->bModificar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Permisos de Usuario: Opción Bloqueada") });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_FALSE(w->lModificacion);
}

// Reads one table of controls twice: on product 102 with its columns filled, then on product 150
// with them Null. The order matters, because a control not refreshed for a Null would still show
// the value of 102.
TEST_P(FrmProd, TheRecordDisplayShowsEachColumnAndItsNull)
{
    // The values are chosen to be told apart on screen. The percentages add up to 100 (33.5 + 66.5
    // + 0), and the image named here does not exist, which is why the image box is expected
    // unchecked although TieneImagen is 1.
    sql(QStringLiteral(
        "UPDATE Productos SET Precio = 12.5, Precio_Botella = 0.3, PrecioKG = 2.125, "
        "Por_Comida = 33.5, Por_Bebida = 66.5, Por_Otros = 0, Tipo = 2, UnidadMedida = 2, "
        "Fecha_Alta = '2026-03-05', "
        "Agrupar = 1, Unidad_Compra = 1, ImprimeCocina = 1, EnviaPredCocina = 1, "
        "MenuAbonado = 1, Impresora3 = 'Barra;lp2', DptoDest = 2, Personalizado = 1, "
        "CFondo = 12, CTexto = 15, TieneImagen = 1, Imagen = 'no/existe.png', "
        "InfoPlato = 'Lleva huevo', LimitePlatos = 3, OrdenPlatoCocina = 2 "
        "WHERE IdCategoria = 1 AND IdProducto = 102"));
    // As the import leaves it: only the key and the description.
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
        "VALUES (1, 150, 'Importado');"
        "UPDATE Productos SET Precio = NULL, Precio_Botella = NULL, "
        "PrecioCoste = NULL, PrecioKG = NULL, Por_Comida = NULL, Tipo = NULL, UnidadMedida = NULL, "
        "Fecha_Alta = NULL, DescripcioIngles = NULL, Impresora3 = NULL, "
        "DptoDest = NULL, TieneImagen = NULL, InfoPlato = NULL, "
        "LimitePlatos = NULL, OrdenPlatoCocina = NULL, Personalizado = NULL, "
        "CFondo = NULL, CTexto = NULL, Agrupar = NULL, Unidad_Compra = NULL, "
        "ImprimeCocina = NULL, EnviaPredCocina = NULL, MenuAbonado = NULL, "
        "NoVisible = NULL WHERE IdCategoria = 1 AND IdProducto = 150"));
    auto *w = abre();
    ASSERT_EQ(codigos(*w).join(u','), QStringLiteral("101,102,103,104,105,106,107,108,109,110"))
        << "a Null NoVisible is not listed by the first read";
    // Reading by number with the key set to true lists ascending and includes products the first
    // read leaves out, so 150 becomes reachable.
    w->bOrdenNum->setValue(true);
    w->bOrdenNum_Click();
    // The later moveLast() relies on this: the imported product has to be the last row.
    ASSERT_EQ(codigos(*w).last(), QStringLiteral("150"));

    const QString dpto2 = valor(QStringLiteral("SELECT Descripcion FROM Departamentos "
                                               "WHERE IdDepartamento = 2"))
                              .toString();
    const struct
    {
        // Name reported when the row fails; it is a label only and is not used to find the
        // control.
        const char *control;
        // Reduces any kind of control to text, so that edits, labels, check boxes and radio
        // buttons fit in one table.
        std::function<QString(frmProd &)> lee;
        // A Null creation date is expected as 29/03/2026, the day the tests run on, while Null
        // amounts show 0,00 and most texts show nothing.
        QString lleno, nulo; // product 102, then the imported one shown after it
    } casos[] = {
        // Money: two decimals at least, a further stored one kept.
        { "cImporte(0)", [](frmProd &p) { return p.cImporte[0]->text(); }, "12,50", "0,00" },
        { "cImporte(11)", [](frmProd &p) { return p.cImporte[11]->text(); }, "0,30", "0,00" },
        { "cCoste", [](frmProd &p) { return p.cCoste->text(); }, "1,80", "0,00" },
        { "cPrecioKG", [](frmProd &p) { return p.cPrecioKG->text(); }, "2,125", "0,00" },
        { "txtPor_Comida", [](frmProd &p) { return p.txtPor_Comida->text(); }, "33,50", "0,00" },
        { "bTipo",
            [](frmProd &p) {
                // Folds the three radio buttons into the number stored in Tipo. When neither 2 nor
                // 1 is checked the answer is 0, which is also what a Null must show.
                return QString::number(p.bTipo[2]->isChecked() ? 2
                        : p.bTipo[1]->isChecked()              ? 1
                                                               : 0);
            },
            "2", "0" },
        { "CmbUnidadM", [](frmProd &p) { return p.CmbUnidadM->currentText(); }, "Kg",
            "<Sin Asignar>" },
        { "cFechaAlta", [](frmProd &p) { return p.cFechaAlta->caption(); }, "05/03/2026",
            "29/03/2026" },
        { "txtIdioma(1)", [](frmProd &p) { return p.txtIdioma[1]->text(); }, "Homemade croquettes",
            "" },
        { "txtImp3", [](frmProd &p) { return p.txtImp[2]->caption(); }, "Barra;lp2", "" },
        { "cCodDpto/cDpto",
            [](frmProd &p) { return p.cCodDpto->caption() + u'/' + p.cDpto->caption(); },
            "2/" + dpto2, "/" },
        { "cImagen", [](frmProd &p) { return QString::number(p.cImagen->isChecked()); }, "0", "0" },
        { "txtInfoProducto", [](frmProd &p) { return p.txtInfoProducto->toPlainText(); },
            "Lleva huevo", "" },
        { "txtMaxPlatos", [](frmProd &p) { return p.txtMaxPlatos->text(); }, "3", "0" },
        { "cOrdenCocina", [](frmProd &p) { return p.cOrdenCocina->text(); }, "2", "0" },
        { "muestra",
            [](frmProd &p) {
                // Background, text colour and whether the sample can be pressed. Product 102 has
                // its own colours, 12/15/1; with Personalizado Null the stored colours do not
                // count and the key is off, 2/15/0. isEnabledTo is needed because the card is
                // disabled while browsing.
                return dialogs::tagControl(p.bBoton) + u'/' + dialogs::tagControl(p.lBoton) + u'/'
                    + QString::number(p.bBoton->isEnabledTo(p.cFicha));
            },
            "12/15/1", "2/15/0" },
        // Left as the product before showed them when Null.
        { "cAgrupa", [](frmProd &p) { return QString::number(p.cAgrupa->isChecked()); }, "1", "1" },
        { "bTraspaso", [](frmProd &p) { return QString::number(p.bTraspaso->isChecked()); }, "1",
            "1" },
        { "cImpCocina",
            [](frmProd &p) {
                // The printer key is read together with the kitchen flag, as the two are expected
                // to go on together.
                return p.cImpCocina->text() + u'/' + QString::number(p.bImpresora->isEnabled());
            },
            "Activado/1", "Activado/1" },
        { "cEnvioPred", [](frmProd &p) { return p.cEnvioPred->text(); }, "Activado", "Activado" },
        { "cMenuAbono", [](frmProd &p) { return QString::number(p.cMenuAbono->isChecked()); }, "1",
            "1" },
        // The drink tariffs of department 2: the family has none.
        { "txtPrecioChupitoM", [](frmProd &p) { return p.txtPrecioChupitoM->text(); }, "0,00",
            "0,00" },
    };
    // Moving the record set is enough to refresh the card; no handler is called.
    w->Data1->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("IdProducto")).toInt() == 102; });
    for (const auto &c : casos)
        EXPECT_EQ(c.lee(*w), c.lleno) << c.control;
    // Goes straight from a row with values to one with Nulls, which exposes any control that keeps
    // the old value.
    w->Data1->moveLast();
    for (const auto &c : casos)
        EXPECT_EQ(c.lee(*w), c.nulo) << c.control;
    // Neither the missing image file nor the Null columns may raise a message.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The steps run on the same window, one after another, so the marks expected in each depend on the
// steps before it. Product 102 is hidden first: the opening read leaves it out, while every
// ordered read brings it back.
TEST_P(FrmProd, TheListIsReadInEachOrderWithItsSortMarks)
{
    sql(QStringLiteral(
        "UPDATE Productos SET NoVisible = 1 WHERE IdCategoria = 1 AND IdProducto = 102"));
    auto *w = abre();
    const QString visibles = QStringLiteral("101,103,104,105,106,107,108,109,110");
    EXPECT_EQ(codigos(*w).join(u','), visibles);

    const struct
    {
        const char *paso;
        std::function<void(frmProd &)> pulsa;
        const char *lista;
        // 2 is ascending, 1 descending and 0 unsorted. Only clicks on the headers change them:
        // after the four order keys both stay at 2, even when the list is read the other way.
        int marcaCodigo, marcaDescripcion;
    } pasos[] = {
        // The code column starts marked ascending: its first click reads descending.
        { "cabecera Código", [](frmProd &p) { p.OrdenaPorColumna(0); },
            "110,109,108,107,106,105,104,103,102,101", 1, 0 },
        { "cabecera Código otra vez", [](frmProd &p) { p.OrdenaPorColumna(0); },
            "101,102,103,104,105,106,107,108,109,110", 2, 0 },
        { "cabecera Descripción", [](frmProd &p) { p.OrdenaPorColumna(1); },
            "110,106,102,101,109,105,103,108,104,107", 2, 2 },
        { "bOrdena arriba",
            [](frmProd &p) {
                // The key's value is the direction and the handler only reads the list with it, so
                // the value is set first. False gives exactly the reverse of the description list
                // of the step before.
                p.bOrdena->setValue(false);
                p.bOrdena_Click();
            },
            "107,104,108,103,105,109,101,102,106,110", 2, 2 },
        { "bOrdenNum abajo",
            [](frmProd &p) {
                // True lists the codes ascending, false descending. The list goes back to code
                // order, yet the description column keeps its mark.
                p.bOrdenNum->setValue(true);
                p.bOrdenNum_Click();
            },
            "101,102,103,104,105,106,107,108,109,110", 2, 2 },
        { "bOrdenNum arriba",
            [](frmProd &p) {
                p.bOrdenNum->setValue(false);
                p.bOrdenNum_Click();
            },
            "110,109,108,107,106,105,104,103,102,101", 2, 2 },
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.paso);
        p.pulsa(*w);
        EXPECT_EQ(codigos(*w).join(u','), QString::fromUtf8(p.lista));
        EXPECT_EQ(w->Sorted(0), p.marcaCodigo);
        EXPECT_EQ(w->Sorted(1), p.marcaDescripcion);
        // A new read makes its first row current, and the card must follow it.
        EXPECT_EQ(w->cCódigo->text(), codigos(*w).first());
    }
    // Only the start of the caption is compared, so whatever may follow the name does not matter.
    EXPECT_TRUE(w->dxDBGrid2->column(0).caption.startsWith(QStringLiteral("Código")));

    // Choosing the family again hides the hidden product once more; a cancelled picker
    // reads the same family.
    w->cCategoría_Click();
    // The window's name among the messages shows that the picker was really opened.
    EXPECT_EQ(avisos, QStringList { QStringLiteral("frmCateg") });
    EXPECT_EQ(codigos(*w).join(u','), visibles);
    // Reading, sorting and choosing a family change no product, so no reload of the panels is
    // requested.
    EXPECT_EQ(lRecargaPaneles, 0);
}

// Covers the edges of the list: first row, last row and no rows at all, and then the code proposed
// for a new product in an empty family and in one with products.
TEST_P(FrmProd, TheListKeysStopAtEitherEndAndAnEmptyFamilyDisablesThem)
{
    auto *w = abre();
    w->bArribaM_Click();
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("101"));
    w->bAbajoM_Click();
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("102"));
    w->Data1->moveLast();
    w->bAbajoM_Click();
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("110"));
    // Ten products occupy rows 0 to 9.
    EXPECT_EQ(w->Data1->currentRow(), 9) << "the last product stays current, not past the end";

    // A family with only hidden products lists none and proposes its code followed by 01.
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, NoVisible) "
                       "VALUES (13, 'Tapas', 0);"
                       "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoVisible) "
                       "VALUES (13, 1307, 'Oculta', 1)"));
    // Product 1307 exists but is hidden, so the family is empty as far as the list goes.
    eligeFamilia(*w, 13);
    EXPECT_EQ(w->cCategoría->caption(), QStringLiteral("Tapas"));
    EXPECT_TRUE(w->Data1->isEmpty());
    // The casts give the braced list one common element type, which the loop needs because the
    // keys may be of different classes.
    for (QWidget *k : { static_cast<QWidget *>(w->bArribaM), static_cast<QWidget *>(w->bAbajoM),
             static_cast<QWidget *>(w->bModificar), static_cast<QWidget *>(w->bEliminar),
             static_cast<QWidget *>(w->bBuscar) })
        EXPECT_FALSE(k->isEnabled()) << k->objectName().toStdString();
    EXPECT_TRUE(w->cCódigo->text().isEmpty());
    // Calling the handler directly gets past the disabled key: with no current row it must do
    // nothing.
    w->bAbajoM_Click();
    w->bAlta_Click();
    // Family 13 gives 13 followed by 01. The hidden 1307 is not taken into account, or the
    // proposal would have been 1308.
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("1301"));
    w->bCancelar_Click();

    // A family with products proposes its highest code plus one.
    eligeFamilia(*w, 3);
    w->bAlta_Click();
    // The highest code of family 3 is therefore 307.
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("308"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// Follows one product through its life: created with awkward input, checked column by column in
// the database, then changed on the following day with a unit and colours of its own.
TEST_P(FrmProd, ANewProductIsLoggedAndAChangeKeepsItsCreationDate)
{
    auto *w = abre();
    eligeFamilia(*w, 3);
    // Starts from the second product so that returning to it after the save can be told from
    // simply landing on the first row.
    w->Data1->moveTo(1);
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("302"));
    w->bAlta_Click();
    // Nothing comes from the product shown before but what the cleared card keeps.
    EXPECT_EQ(w->cImporte[0]->text(), QStringLiteral("0,00"));
    // Replaces the proposed code. Being lower than the others of the family, 12 will come first in
    // the list, which is used below to find it.
    w->cCódigo->setText(QStringLiteral("12"));
    // The line break is removed and not turned into a space, so the stored text is "Sepiaa la
    // plancha".
    w->cDescripción->setText(QStringLiteral("Sepia\r\na la plancha"));
    // A point and a comma are both accepted as decimal separator; the two prices and the cost use
    // one or the other on purpose.
    w->cImporte[0]->setText(QStringLiteral("0.10"));
    w->cImporte[1]->setText(QStringLiteral("0,20"));
    w->cCoste->setText(QStringLiteral("12.50"));
    w->cImporteCombi->clear();
    w->txtImp[0]->setCaption(QStringLiteral("  ")); // no first kitchen printer
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    // After adding, the window returns to the product shown before and not to the one just
    // created.
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("302")) << "back on the product kept";
    EXPECT_EQ(w->cImporteCombi->text(), QStringLiteral("0,00"));
    EXPECT_EQ(codigos(*w).first(), QStringLiteral("12"));

    const QVariantList clave { 3, 12 };
    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM Productos WHERE IdCategoria = ? "
                                   "AND IdProducto = ?"),
                  clave)
                  .toString(),
        QStringLiteral("Sepiaa la plancha"));
    // Adding the two prices in the database checks both at once: 0.10 + 0.20 must give 0.3000,
    // with no rounding remainder.
    EXPECT_EQ(importe(QStringLiteral("SELECT Precio + Precio1 FROM Productos "
                                     "WHERE IdCategoria = ? AND IdProducto = ?"),
                  clave),
        QStringLiteral("0.3000"));
    EXPECT_EQ(importe(QStringLiteral("SELECT PrecioCoste FROM Productos WHERE IdCategoria = ? "
                                     "AND IdProducto = ?"),
                  clave),
        QStringLiteral("12.5000"));
    // A printer caption of blanks is stored as Null, not as spaces.
    EXPECT_TRUE(valor(QStringLiteral("SELECT Impresora1 FROM Productos WHERE IdCategoria = ? "
                                     "AND IdProducto = ?"),
        clave)
                    .isNull());
    // The same goes for a unit left at "<Sin Asignar>".
    EXPECT_TRUE(valor(QStringLiteral("SELECT UnidadMedida FROM Productos WHERE IdCategoria = ? "
                                     "AND IdProducto = ?"),
        clave)
                    .isNull());
    // The log entry names the product first and the family second: 12/3.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                    "Operacion = 'ALTA ARTICULO: 12/3' AND Camarero = 1 AND "
                                    "Total = 1 AND Departamento = 0 AND Mesa = '0'")),
        1);
    // No tariff row for the department showed zeros; the save inserted one.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE Categoria = 3 "
                                    "AND Producto = 12 AND FK_IDDepartamento = 2 "
                                    "AND Precio_Chupito = 0 AND Precio_Botella = 0")),
        1);

    // A change the next day keeps the creation date; its unit and own colours are stored.
    Clock::set(QDateTime(kHoy.addDays(1), QTime(9, 0)));
    w->Data1->moveFirst();
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("12"));
    w->bModificar_Click();
    w->cDescripción->setText(QStringLiteral("Sepia"));
    w->CmbUnidadM->setCurrentText(QStringLiteral("Kg"));
    // The sample key stays off until the product is given colours of its own.
    EXPECT_FALSE(w->bBoton->isEnabled()) << "the family's colours";
    w->cPersonalizado->click();
    EXPECT_TRUE(w->bBoton->isEnabled());
    // Script for the next window to open, the colour picker. The cast is unchecked, so it must be
    // in place only while that window is the one expected. bFondo or bTexto is pressed before each
    // colour to choose what that colour applies to.
    otro = [](QDialog &d) {
        auto &p = static_cast<maintenance::frmColores &>(d);
        p.bFondo->click();
        p.pColor(5)->press();
        p.bTexto->click();
        p.pColor(14)->press();
        p.bAceptar->click();
    };
    w->bBoton_Click();
    // Cleared at once, since any later window would otherwise be treated as a colour picker.
    otro = {};
    // Opened windows leave their names in avisos next to the real messages; this one is removed so
    // that the check after the save sees only messages.
    avisos.removeAll(QStringLiteral("frmColores"));
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    auto fila = db().first(QStringLiteral("SELECT UnidadMedida, Personalizado, CFondo, CTexto "
                                          "FROM Productos WHERE IdCategoria = 3 AND "
                                          "IdProducto = 12"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    // Unit 2 is "Kg", 1 marks own colours, and 5 and 14 are the background and text picked above.
    EXPECT_EQ(QStringLiteral("%1/%2/%3/%4")
                  .arg((*fila)->value(0).toInt())
                  .arg((*fila)->value(1).toInt())
                  .arg((*fila)->value(2).toInt())
                  .arg((*fila)->value(3).toInt()),
        QStringLiteral("2/1/5/14"));
    EXPECT_EQ(w->CmbUnidadM->currentText(), QStringLiteral("Kg"));
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    // A change stays on the changed product, unlike an addition.
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("12"));
    // Created on the 29th and changed on the 30th: the save touches only the second date.
    EXPECT_EQ(w->cFechaAlta->caption(), QStringLiteral("29/03/2026"));
    EXPECT_EQ(w->cFechaModi->caption(), QStringLiteral("30/03/2026"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                    "Operacion = 'MODIFICADO ARTICULO: 12/3'")),
        1);
}

// "Añadir" after a product was shown and changed starts from an empty card: no name, price,
// printer, flag or date of the entrecote stays in a field, and the new product is stored with
// nothing of it.
TEST_P(FrmProd, ANewProductAfterAnotherStartsFromAnEmptyCard)
{
    auto *w = abre();
    eligeFamilia(*w, 2);
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("IdProducto")).toInt() == 201; }));
    w->show();
    // Real clicks are used here, not handlers, so the keys must be visible and enabled as they
    // would be for a person.
    QTest::mouseClick(w->bModificar, Qt::LeftButton);
    w->txtIdioma[1]->setText(QStringLiteral("Mixed salad"));
    w->txtCodigoBarras->setText(QStringLiteral("8410000000017"));
    QTest::mouseClick(w->bAceptar, Qt::LeftButton);
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // These two checks guard the test itself: without an English name and a printer on the old
    // product, an empty field later would prove nothing.
    ASSERT_EQ(w->txtIdioma[1]->text(), QStringLiteral("Mixed salad"));
    ASSERT_FALSE(w->txtImp[0]->caption().isEmpty());

    QTest::mouseClick(w->bAlta, Qt::LeftButton);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-alta-tras-otro")));
    EXPECT_TRUE(test::guardaEnPantalla(
        *w, QStringLiteral("frmProd-alta-tras-otro-1920"), QSize(1920, 1080)));
    // Collects every field that still holds something, so that one failure names them all.
    QStringList quedan;
    // A cleared box may show nothing or a zero, depending on what it holds.
    const QStringList vacios { QString(), QStringLiteral("0"), QStringLiteral("0,00") };
    for (const QLineEdit *e : w->cFicha->findChildren<QLineEdit *>()) {
        // The code box is left out because it carries the proposed code, and so are the edits
        // inside combo boxes, whose text is the selected item.
        if (e != w->cCódigo && !qobject_cast<const QComboBox *>(e->parentWidget())
            && !vacios.contains(e->text()))
            quedan << e->objectName() + u'=' + e->text();
    }
    for (const QCheckBox *c : w->cFicha->findChildren<QCheckBox *>())
        if (c->isChecked())
            quedan << c->objectName();
    for (const QPlainTextEdit *e : w->cFicha->findChildren<QPlainTextEdit *>())
        if (!e->toPlainText().isEmpty())
            quedan << e->objectName();
    // Checked again one by one and more strictly: in a name even a "0" would be a leftover.
    for (int i = 1; i <= 3; ++i)
        if (!w->txtIdioma[size_t(i)]->text().isEmpty())
            quedan << w->txtIdioma[size_t(i)]->objectName() + u'='
                    + w->txtIdioma[size_t(i)]->text();
    // Printers, dates and the department are labels, which the searches by widget type above do
    // not reach.
    for (const Label *l : w->txtImp)
        if (!l->caption().isEmpty())
            quedan << l->objectName() + u'=' + l->caption();
    for (const Label *l : { w->cFechaAlta, w->cFechaModi, w->cCodDpto })
        if (!l->caption().trimmed().isEmpty())
            quedan << l->objectName() + u'=' + l->caption();
    EXPECT_TRUE(quedan.isEmpty()) << quedan.join(u' ').toStdString();

    w->cCódigo->setText(QStringLiteral("299"));
    w->cDescripción->setText(QStringLiteral("Tortilla de patatas"));
    QTest::mouseClick(w->bAceptar, Qt::LeftButton);
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    // COALESCE makes Null and empty text equal, because either means that nothing was carried
    // over. The expected "||0|" is three empty texts and a kitchen flag of 0.
    auto fila = db().first(
        QStringLiteral("SELECT COALESCE(DescripcioIngles, ''), COALESCE(Impresora1, ''), "
                       "COALESCE(ImprimeCocina, 0), COALESCE(CodigoBarras, '') FROM Productos "
                       "WHERE IdCategoria = 2 AND IdProducto = 299"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    QStringList guardado;
    for (int i = 0; i < 4; ++i)
        guardado << (*fila)->value(i).toString();
    EXPECT_EQ(guardado.join(u'|'), QStringLiteral("||0|"));
    EXPECT_EQ(importe(QStringLiteral("SELECT Precio + Precio1 FROM Productos WHERE IdCategoria = 2 "
                                     "AND IdProducto = 299")),
        QStringLiteral("0.0000"));
}

// Each row is a new product with one thing wrong. The save must give exactly one message, leave
// the mode and the typed text as they were, and write neither a product nor a log entry.
TEST_P(FrmProd, ABadProductIsRefusedWritingNothingAndKeepsWhatWasTyped)
{
    const struct
    {
        // A null comida leaves the type and the three percentages untouched, and a null foco means
        // the focus is not checked. Two rows add up to 100 and are still refused because one share
        // is out of range: 20 + 110 - 30 and -5 + 100 + 5. The row 60 + 30 + 20 has valid shares
        // but adds up to 110. A cost of "1.250,00" is refused for its thousands separator.
        const char *codigo, *descripcion, *comida, *bebida, *otros, *coste, *precio, *aviso, *foco;
    } casos[] = {
        { "12a", "Tapa", nullptr, nullptr, nullptr, "0", "1",
            "Error de código: El código ha de ser numérico y es obligatorio...", "cCódigo" },
        { "   ", "Tapa", nullptr, nullptr, nullptr, "0", "1",
            "Error de código: El código ha de ser numérico y es obligatorio...", "cCódigo" },
        { "12", " \r\n ", nullptr, nullptr, nullptr, "0", "1",
            "Error en la Descripción: La Descripción es obligatoria...", "cDescripción" },
        { "12", "Tapa", "20", "110", "-30", "0", "1", "Error: Error en el porcentaje de Bebida...",
            "txtPor_Bebida" },
        { "12", "Tapa", "-5", "100", "5", "0", "1", "Error: Error en el porcentaje de Comida...",
            "txtPor_Comida" },
        { "12", "Tapa", "60", "30", "20", "0", "1",
            "Error: Error en el porcentaje, revise los porcentajes ...", nullptr },
        { "12", "Tapa", nullptr, nullptr, nullptr, "1.250,00", "1",
            "Error: Importe no válido: Coste", "cCoste" },
        { "12", "Tapa", nullptr, nullptr, nullptr, "0", "abc", "Error: Importe no válido: Tarifa 3",
            "cImporte3" },
        { "301", "Tapa", nullptr, nullptr, nullptr, "0", "1",
            "Error de código: El código 301 ya existe...", nullptr },
    };
    auto *w = abre();
    w->show();
    eligeFamilia(*w, 3);
    // Counted once before the loop: no case may change it.
    const int productos = cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aviso);
        avisos.clear();
        w->bAlta_Click();
        w->cCódigo->setText(QString::fromUtf8(c.codigo));
        w->cDescripción->setText(QString::fromUtf8(c.descripcion));
        if (c.comida) {
            // The percentages are only checked for the mixed type, so it has to be selected for
            // them to matter.
            w->bTipo[2]->setChecked(true);
            w->txtPor_Comida->setText(QString::fromUtf8(c.comida));
            w->txtPor_Bebida->setText(QString::fromUtf8(c.bebida));
            w->txtPor_Otros->setText(QString::fromUtf8(c.otros));
        }
        w->cCoste->setText(QString::fromUtf8(c.coste));
        w->cImporte[3]->setText(QString::fromUtf8(c.precio));
        // Puts the focus on a known box, so that a move to the offending one can be seen.
        w->cDescripción->setFocus();
        w->bAceptar_Click();
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
        if (c.foco) {
            EXPECT_EQ(w->focusWidget()->objectName(), QString::fromUtf8(c.foco));
        }
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        // The raw text is compared, so a refused value must not have been reformatted or trimmed
        // in its box.
        EXPECT_EQ(w->cCódigo->text(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(w->cCoste->text(), QString::fromUtf8(c.coste));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos")), productos);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                        "Operacion LIKE 'ALTA ARTICULO%'")),
            0);
        // Discards the typed product, so that the next case starts from a fresh card.
        w->bCancelar_Click();
    }
}

// Saves mixed products whose shares add up to exactly 100 and reads the stored columns with four
// decimals.
TEST_P(FrmProd, PercentagesAndAmountsAreStoredExactly)
{
    const struct
    {
        // 33,33 + 33,33 + 33,34 and 0,1 + 66,6 + 33,3 are sums of decimals that binary floating
        // point cannot represent exactly, yet they must pass the check of 100. An empty cost is
        // stored as zero.
        const char *comida, *bebida, *otros, *coste;
        const char *guardado; // Por_Comida/Por_Bebida/Por_Otros/PrecioCoste
    } casos[] = {
        { "100", "0", "0", "12,50", "100.0000/0.0000/0.0000/12.5000" },
        { "33,33", "33,33", "33,34", "12.50", "33.3300/33.3300/33.3400/12.5000" },
        { "0,1", "66,6", "33,3", "", "0.1000/66.6000/33.3000/0.0000" },
    };
    auto *w = abre();
    eligeFamilia(*w, 3);
    int codigo = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        avisos.clear();
        w->bAlta_Click();
        // Gives 21, 22 and 23, free codes in this family, whose own start at 301.
        w->cCódigo->setText(QString::number(++codigo));
        w->cDescripción->setText(QStringLiteral("Mixto"));
        w->bTipo[2]->setChecked(true);
        w->txtPor_Comida->setText(QString::fromUtf8(c.comida));
        w->txtPor_Bebida->setText(QString::fromUtf8(c.bebida));
        w->txtPor_Otros->setText(QString::fromUtf8(c.otros));
        w->cCoste->setText(QString::fromUtf8(c.coste));
        w->bAceptar_Click();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        const QVariantList clave { 3, codigo };
        QStringList guardado;
        for (const char *col : { "Por_Comida", "Por_Bebida", "Por_Otros", "PrecioCoste" })
            guardado << importe(QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? "
                                               "AND IdProducto = ?")
                                    .arg(QLatin1String(col)),
                clave);
        EXPECT_EQ(guardado.join(u'/'), QString::fromUtf8(c.guardado));
        // The helper that counts serves here to read a single whole number, the stored type.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Tipo FROM Productos WHERE IdCategoria = ? "
                                        "AND IdProducto = ?"),
                      clave),
            2);
    }

    // With "Comida" the percentages are not checked and are stored as typed.
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("30"));
    w->cDescripción->setText(QStringLiteral("Comida"));
    // 200 would be refused in a mixed product; this one keeps the type a new card starts with.
    w->txtPor_Comida->setText(QStringLiteral("200"));
    w->bAceptar_Click();
    EXPECT_EQ(importe(QStringLiteral("SELECT Por_Comida FROM Productos WHERE IdCategoria = 3 AND "
                                     "IdProducto = 30")),
        QStringLiteral("200.0000"));
}

// A second connection deletes the row between opening it for change and saving it. The save must
// notice that its row is gone and not leave a log entry or a tariff row behind.
TEST_P(FrmProd, AChangedProductDeletedMeanwhileIsRefusedAndTheWindowStaysInItsMode)
{
    auto *w = abre();
    w->bModificar_Click();
    w->cDescripción->setText(QStringLiteral("Ensalada de la casa"));
    // join() waits for the other terminal to finish, so the deletion has certainly happened before
    // the save begins.
    otroTerminal([](Db &otra) {
        auto r = otra.exec(
            QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 1 AND IdProducto = 101"));
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().toStdString());
    }).join();
    w->bAceptar_Click();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Error: Otro terminal ha borrado este registro mientras se "
                                     "editaba: no se ha guardado nada.") });
    // The window stays in its mode with the text typed, so nothing the user wrote is lost.
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Ensalada de la casa"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                    "Operacion LIKE 'MODIFICADO ARTICULO%'")),
        0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE Categoria = 1 "
                                    "AND Producto = 101")),
        0);
}

TEST_P(FrmProd, AFailureAfterTheProductRowWritesNothingAndKeepsTheNewProductTyped)
{
    // The tariff row is written after the product's: refusing it must take the product back.
    rehusa("INSERT", QStringLiteral("Tarifas_Escandallo"), {}, QStringLiteral("rehusado"));
    auto *w = abre();
    const int productos = cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos"));
    w->bAlta_Click();
    w->cDescripción->setText(QStringLiteral("Tosta de anchoas"));
    // The proposed code is kept as it is and remembered, to check that the failure does not change
    // it.
    const QString codigo = w->cCódigo->text();
    w->bAceptar_Click();
    ASSERT_EQ(avisos.size(), 1);
    // Only the beginning is compared, as the rest depends on how the database words its error.
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Error"))) << avisos[0].toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(w->cCódigo->text() + u'/' + w->cDescripción->text(),
        codigo + QStringLiteral("/Tosta de anchoas"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos")), productos);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios WHERE "
                                    "Operacion LIKE 'ALTA ARTICULO%'")),
        0);
}

// A cancelled new product shows the product kept whole again, what was typed before it gone.
TEST_P(FrmProd, CancelShowsTheProductKeptWhole)
{
    auto *w = abre();
    ASSERT_EQ(w->cCoste->text(), QStringLiteral("2,10"));
    const QString precio9 = w->cImporte[9]->text();
    // Typed while still browsing, which setText can do on a disabled card. Cancel must show "Mixed
    // salad" again, so it has to reload the record and not the text that was on screen before
    // "Añadir".
    w->txtIdioma[1]->setText(QStringLiteral("Salad"));
    w->bAlta_Click();
    w->cImporte[0]->setText(QStringLiteral("99"));
    w->cImporte[9]->setText(QStringLiteral("4"));
    w->bCancelar_Click();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(
        w->cCódigo->text() + u'/' + w->cDescripción->text(), QStringLiteral("101/Ensalada mixta"));
    EXPECT_EQ(w->cImporte[0]->text(), QStringLiteral("8,50"));
    EXPECT_EQ(w->cCoste->text(), QStringLiteral("2,10"));
    EXPECT_EQ(w->cImporte[9]->text(), precio9);
    EXPECT_EQ(w->txtIdioma[1]->text(), QStringLiteral("Mixed salad"));
    EXPECT_FALSE(w->fTarifasCombi->isVisibleTo(w));
}

// The frame shows one tariff row per product and department. The test moves between products, then
// changes department halfway through a change, and checks which of the two rows the save touches.
TEST_P(FrmProd, TheDrinkTariffsFollowTheDepartmentChosenInTheirFrame)
{
    auto *w = abre();
    eligeFamilia(*w, 8);
    ASSERT_EQ(w->cCódigo->text(), QStringLiteral("801"));
    // Puts the six values of the frame in one line: the four drink prices, the combined amount and
    // the check box.
    const auto marco = [w] {
        return QStringList { w->txtPrecioChupitoM->text(), w->txtPrecioCombiM->text(),
            w->txtPrecioVasoM->text(), w->txtPrecioBotellaM->text(), w->cImporteCombi->text(),
            QString::number(w->cSumaRef->isChecked()) }
            .join(u'/');
    };
    EXPECT_EQ(marco(), QStringLiteral("3,00/7,50/6,00/45,00/10,50/0"));
    w->bAbajoM_Click();
    EXPECT_EQ(marco(), QStringLiteral("4,00/9,50/8,00/60,00/12,50/1"));

    // Another department discards what was typed and shows its own row (none: zeros); the
    // save then writes that department's row only.
    w->bModificar_Click();
    w->bTarifas_Click();
    EXPECT_TRUE(w->fTarifasCombi->isVisibleTo(w));
    // This 9 must disappear with the change of department; the last assertion proves that it was
    // not written to department 2 either.
    w->txtPrecioChupitoM->setText(QStringLiteral("9"));
    // Stands in for the person choosing in the department window: it fills in the code and the
    // name, then accepts. The code goes to a control found by name, the description to the control
    // the window was opened for.
    otro = [](QDialog &d) {
        auto &f = static_cast<Form &>(d);
        setControlValue(
            f.frm->findChild<QWidget *>(QStringLiteral("cCodDptoIni")), QStringLiteral("1"));
        setControlValue(f.oControl, QStringLiteral("Comedor"));
        d.accept();
    };
    w->bDptoIni_Click();
    // Product 802 has no row for department 1, hence zeros and an unchecked box.
    EXPECT_EQ(marco(), QStringLiteral("0,00/0,00/0,00/0,00/0,00/0"));
    w->txtPrecioCombiM->setText(QStringLiteral("6,5"));
    w->bAceptar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("frmDptos") });
    EXPECT_FALSE(w->fTarifasCombi->isVisibleTo(w));
    EXPECT_EQ(importe(QStringLiteral("SELECT Precio_Combinado FROM Tarifas_Escandallo WHERE "
                                     "Categoria = 8 AND Producto = 802 AND FK_IDDepartamento = 1")),
        QStringLiteral("6.5000"));
    // Still the original 4, neither the 9 typed nor the 0 shown for the other department.
    EXPECT_EQ(importe(QStringLiteral("SELECT Precio_Chupito FROM Tarifas_Escandallo WHERE "
                                     "Categoria = 8 AND Producto = 802 AND FK_IDDepartamento = 2")),
        QStringLiteral("4.0000"));
}

// Two commands ask the same question about the whole family but differ in the answer No: Command7
// then writes nothing and leaves the frame open, while Command6 writes the shown product and
// closes it.
TEST_P(FrmProd, TheFamilyCommandsOfTheTariffFrame)
{
    // Makes Precio3 the price that Command7 copies for department 2. It is set before the window
    // opens.
    sql(QStringLiteral("UPDATE Departamentos SET ProdPrecio1 = 3 WHERE IdDepartamento = 2"));
    auto *w = abre();
    eligeFamilia(*w, 8);
    const QString pregunta
        = QStringLiteral("Elige opción: ¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)");
    const QString terminado = QStringLiteral("Terminado: PROCESO TERMINADO");
    // Lists the stored mixed-drink prices as "801=5,20 ...", in product order, so that they can be
    // compared as one text.
    const auto combinados = [this] {
        QStringList c;
        auto filas = db().query(QStringLiteral("SELECT Producto, Precio_Combinado FROM "
                                               "Tarifas_Escandallo WHERE Categoria = 8 AND "
                                               "FK_IDDepartamento = 2 ORDER BY Producto"));
        EXPECT_TRUE(filas.ok());
        for (const QSqlRecord &r : *filas)
            c << r.value(0).toString() + u'=' + Importe::fromVariant(r.value(1))->toString(2);
        return c.join(u' ');
    };
    const QString antes = combinados();

    // No: Command7 writes nothing and still says it has finished.
    w->bModificar_Click();
    w->bTarifas_Click();
    avisos.clear();
    // Answers for the questions to come, taken in place of a person: false is No, true is Yes.
    respuestas = { false };
    w->Command7_Click();
    EXPECT_EQ(avisos, (QStringList { pregunta, terminado }));
    EXPECT_EQ(combinados(), antes);
    EXPECT_TRUE(w->fTarifasCombi->isVisibleTo(w));

    // Yes: every product's Precio3 becomes its mixed-drink price.
    avisos.clear();
    respuestas = { true };
    w->Command7_Click();
    EXPECT_EQ(avisos, (QStringList { pregunta, terminado }));
    // Built from the product table in the same format as combinados(), so the two texts can be
    // compared directly.
    QStringList esperado;
    auto precios = db().query(QStringLiteral(
        "SELECT IdProducto, Precio3 FROM Productos WHERE IdCategoria = 8 ORDER BY IdProducto"));
    ASSERT_TRUE(precios.ok());
    for (const QSqlRecord &r : *precios)
        esperado << r.value(0).toString() + u'=' + Importe::fromVariant(r.value(1))->toString(2);
    EXPECT_EQ(combinados(), esperado.join(u' '));
    // Pins one known price, so that two empty or equally wrong lists cannot pass as a match.
    EXPECT_TRUE(esperado.join(u' ').startsWith(QStringLiteral("801=5,20")))
        << esperado.join(u' ').toStdString();

    // The fixed price is typed only while it applies.
    for (bool aplica : { true, false }) {
        w->cTarifaFija->setChecked(aplica);
        EXPECT_EQ(w->cImporteCombiFijo->isEnabled(), aplica);
        EXPECT_EQ(w->lImporte[14]->isEnabled(), aplica);
    }

    // A code that is no number is refused before anything is written.
    const QString codigo = w->cCódigo->text();
    avisos.clear();
    // The original code is kept above and put back afterwards, since the next command needs a
    // valid one.
    w->cCódigo->setText(QStringLiteral("8x"));
    w->Command6_Click();
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Error de código: El código ha de ser numérico y es obligatorio...") });
    EXPECT_TRUE(w->fTarifasCombi->isVisibleTo(w));
    w->cCódigo->setText(codigo);

    // Command6 answered No writes the shown product only and closes the frame.
    avisos.clear();
    respuestas = { false };
    w->txtPrecioBotellaM->setText(QStringLiteral("50"));
    w->Command6_Click();
    EXPECT_EQ(avisos, QStringList { pregunta });
    EXPECT_FALSE(w->fTarifasCombi->isVisibleTo(w));
    // Exactly one row with 50 shows that the rest of the family was left alone. The command stores
    // it by itself, without bAceptar.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE Categoria = 8 "
                                    "AND FK_IDDepartamento = 2 AND Precio_Botella = 50")),
        1);
}

// Clicks boxes and their labels with touch entry on and off, and looks at whether the keypad's
// name appears among the messages.
TEST_P(FrmProd, AClickOnAPriceOpensTheKeypadUnlessTouchEntryIsOff)
{
    auto *w = abre();
    w->bModificar_Click();
    w->bTarifas_Click();
    w->Command4_Click();
    const struct
    {
        // Value given to the parameter that turns touch entry off. The last row is the exception:
        // cCoste_Botella opens the keypad even with touch entry off.
        int desactiva;
        QWidget *caja;
        bool abre;
    } casos[] = {
        { 0, w->cImporte[0], true },
        { 0, w->lImporte[11], true },
        { 0, w->lCoste, true },
        { 0, w->txtPrecioVasoM, true },
        { 1, w->cImporte[0], false },
        { 1, w->lImporte[11], false },
        { 1, w->cCoste_Copa, false },
        { 1, w->cCoste_Botella, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caja->objectName().toStdString() + "/" + std::to_string(c.desactiva));
        // The parameter is global and outlives this window, so it is set for every case and put
        // back to 0 after the loop.
        Param.lDesactivaTactil = c.desactiva;
        avisos.clear();
        pulsa(c.caja);
        EXPECT_EQ(avisos, c.abre ? QStringList { QStringLiteral("frmNum") } : QStringList {});
    }
    Param.lDesactivaTactil = 0;
    w->bCancelar_Click();
    avisos.clear();
    // Touch entry is on again at this point, so the silence comes from the disabled card and not
    // from the parameter.
    pulsa(w->cImporte[0]);
    EXPECT_TRUE(avisos.isEmpty()) << "the card takes no clicks while browsing";
}

// Checks what each box does when the focus arrives, and for the barcode when it leaves too.
TEST_P(FrmProd, TheCodeIsSelectedTheDescriptionEndedAndTheBarcodeLitOnFocus)
{
    auto *w = abre();
    w->bModificar_Click();
    // The focus events are sent by hand, so the test does not need an active window. Pending
    // events are then processed, for effects that are only applied afterwards.
    const auto enfoca = [](QWidget *caja, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(caja, &e);
        QCoreApplication::processEvents();
    };
    // A selection is made first; otherwise its absence after the focus would prove nothing.
    w->cDescripción->setSelection(0, 3);
    enfoca(w->cDescripción, QEvent::FocusIn);
    EXPECT_FALSE(w->cDescripción->hasSelectedText());
    EXPECT_EQ(w->cDescripción->cursorPosition(), w->cDescripción->text().size());
    enfoca(w->cCódigo, QEvent::FocusIn);
    EXPECT_EQ(w->cCódigo->selectedText(), QStringLiteral("101"));
    enfoca(w->txtCodigoBarras, QEvent::FocusIn);
    EXPECT_TRUE(w->txtCodigoBarras->styleSheet().contains(QStringLiteral("#FFFFC0")));
    enfoca(w->txtCodigoBarras, QEvent::FocusOut);
    EXPECT_TRUE(w->txtCodigoBarras->styleSheet().contains(QStringLiteral("#FFFFFF")));
}

// The product searched for is in another family than the one shown, so the window has to change
// family as well as row. A hidden neighbour, 802, shows how the list was read.
TEST_P(FrmProd, TheSearchMovesTheListToTheFoundProduct)
{
    sql(QStringLiteral(
        "UPDATE Productos SET NoVisible = 1 WHERE IdCategoria = 8 AND IdProducto = 802"));
    auto *w = abre();
    // Drives the search window: moves its own record set to 803 and presses its accept key. Both
    // codes are compared, as a product is identified by family and number.
    otro = [](QDialog &d) {
        auto *lista = d.findChild<RecordSet *>();
        ASSERT_NE(lista, nullptr);
        lista->findFirst([](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCategoria")).toInt() == 8
                && r.value(QStringLiteral("IdProducto")).toInt() == 803;
        });
        d.findChild<TouchButton *>(QStringLiteral("bAceptar2"))->press();
    };
    w->bBuscar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("frmBusca") });
    // The window opened on family 1, so this is the result of the search.
    EXPECT_EQ(w->cCodCategoría->caption() + u'/' + w->cCategoría->caption(),
        QStringLiteral("8/Licores y Combinados"));
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("803"));
    EXPECT_TRUE(codigos(*w).startsWith(QStringLiteral("801")));
    EXPECT_TRUE(codigos(*w).contains(QStringLiteral("802"))) << "the search lists hidden ones";

    // A cancelled search leaves the list as it was.
    otro = [](QDialog &d) { d.reject(); };
    // The search is opened again from 803 and rejected; the product shown must not move.
    w->bBuscar_Click();
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("803"));
}

// Keys that lead to windows registered by other parts of the program must give a message when
// nothing is registered under the name.
TEST_P(FrmProd, TheKeysOfWindowsNotInstalledSayTheyAreNotAvailable)
{
    // The start-up of the test program installs the sales area's editors: take them away.
    for (const char *nombre : { "frmAtrib", "frmMenu" })
        dialogs::RegistraEditorOpciones(QString::fromLatin1(nombre), {});
    dialogs::RegistraDialogo(QStringLiteral("frmCombos"), {});
    auto *w = abre();
    w->bModificar_Click();
    w->cGrupoArt->setChecked(true);
    const struct
    {
        TouchButton *tecla;
        const char *aviso;
    } casos[] = {
        { w->bAtributos, "frmAtrib: Opción no disponible" },
        { w->btnGrupo, "frmMenu: Opción no disponible" },
        { w->bCombo, "frmCombos: Opción no disponible" },
    };
    for (const auto &c : casos) {
        avisos.clear();
        // Pressed as a key and not through the handler, so that the link between the two is tested
        // as well.
        c.tecla->press();
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) })
            << c.tecla->objectName().toStdString();
    }
    w->bCancelar_Click();
    // Neither the three keys nor the cancelled change altered the number of products in the
    // family.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdCategoria = 1")), 10);
}

// Saves pictures of the window while browsing, adding and showing the tariffs, each at its own
// size and at 1920x1080, plus one of the second tab. What is asserted is that each picture could
// be saved.
TEST_P(FrmProd, Screenshot)
{
    auto *w = abre();
    eligeFamilia(*w, 8);
    // Row 1 of this family is product 802, which has drink tariffs, so the frame is pictured with
    // real figures.
    w->Data1->moveTo(1);
    w->show();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-1920"), QSize(1920, 1080)));
    w->bAlta_Click();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-alta")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-alta-1920"), QSize(1920, 1080)));
    w->bCancelar_Click();
    w->bModificar_Click();
    w->bTarifas_Click();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-tarifas")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("frmProd-tarifas-1920"), QSize(1920, 1080)));
    w->bCancelar_Click();
    w->SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-impresoras")));
}

// TEST_P only declares the tests; this gives them their database parameters, and without it none
// of them would run.
KUZ_INSTANTIATE_DB_TEST(FrmProd);
