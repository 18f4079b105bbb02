// The options dialog configuring a product's options from the product form: presses open the
// single option editor, keys and the page are emptied, and the save writes the page for the
// product or its whole family in one go.
#include "dialogs/Avisos.h"
#include "dialogs/EditoresOpciones.h"
#include "maintenance/frmColores.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmAtribM.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/dialogs/frmUnAt.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "sales/panel/PanelVentana.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace atrib_configuracion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using sales::frmAtrib;
using sales::frmUnAt;
namespace panel = kuz::sales::panel;

// Whisky (1/10) offers, from the extras (3/40, 3/41), "Sin hielo" at 0 and "Doble" at 5; Ron
// (1/11), in its family, has an option of its own at 3; Ginebra (1/12) none; a product of another
// family keeps its option.
class AtribConfiguracion : public test::DbTest
{
public:
    // Seeds the tables, registers the configuration window and hands each modal dialog to
    // `responde`, so a test only fills in the callbacks and answer queues before calling
    // `configura`.
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        lPreguntaPosicionPlato = false;
        // The options' prices differ on purpose from those of the extras they point at: 'Doble'
        // stores 0.20 while product 3/41 has 3 and 1.50. A save that took the price from the extra
        // would show 300 or 150 cents in `atributos` instead of 20.
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(1, 'Bebidas', 0), (2, 'Cocina', 0), (3, 'Extras', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, SuplementoMenu) "
            "VALUES (1, 10, 'Whisky', 8, 0), (1, 11, 'Ron', 7, 0), (1, 12, 'Ginebra', 6, 0), "
            "(3, 40, 'Hielo', 0, 0.10), (3, 41, 'Doble', 3, 1.50), (2, 30, 'Menú', 12, 0);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, CTexto, CFondo, Precio, DescLibre) VALUES "
            "(1, 10, 0, 3, 40, 'Sin hielo', 0, 14, 0.10, 1), "
            "(1, 10, 5, 3, 41, 'Doble', 15, 4, 0.20, 0), "
            "(1, 11, 3, 3, 40, 'Viejo', 1, 2, 0.30, 0), "
            "(2, 30, 0, 3, 40, 'Sopa', 0, 14, 0, 0)"));
        // A bare form stands in for the product form; the tests need it only as the owner passed
        // to the editor.
        producto = std::make_unique<Form>(QStringLiteral("frmProd"));
        sales::registraConfiguracionAtributos();
        Modal::script([this](QDialog &d) { responde(d); });
    }

    // The script goes first because its lambda holds `this`. The registered editor is then
    // replaced by an empty one and the forms are unloaded while the owner form and the database
    // fixture still exist.
    void TearDown() override
    {
        Modal::script({});
        dialogs::RegistraEditorOpciones(QStringLiteral("frmAtrib"), {});
        Forms::unload<frmUnAt>();
        Forms::unload<frmAtrib>();
        Forms::unload<sales::frmAtribM>();
        Forms::unload<sales::fKUZ>();
        producto.reset();
        lPreguntaPosicionPlato = false;
        DbTest::TearDown();
    }

    // Answers every dialog by its type. Calls nest: `enPagina` presses a key on the open page,
    // that opens the editor or a question, and this method runs again for the inner dialog before
    // the outer press returns. The text is noted before any answer, so `vistos` also holds dialogs
    // that are rejected.
    void responde(QDialog &d)
    {
        vistos << test::textoDialogo(d);
        if (auto *m = qobject_cast<sales::frmAtribM *>(&d)) {
            anidados << QStringLiteral("%1/%2 %3")
                            .arg(QString::number(m->cCategoría), m->cCódigo->caption(),
                                m->cDesc->caption());
            d.reject();
            return;
        }
        if (auto *a = qobject_cast<frmAtrib *>(&d)) {
            if (enPagina)
                enPagina(*a);
            // Read after the page steps: true means that nothing in them closed the window,
            // neither a save nor a cancel.
            abiertaAlFinal = a->isVisible();
            return;
        }
        if (auto *g = qobject_cast<sales::frmGPla *>(&d)) {
            tiposPlantilla << (g->tipo() == panel::TipoPlantilla::Atributos);
            // The template test looks the saved template up by this name.
            g->cNombre->setText(QStringLiteral("Whisky"));
            g->bAceptar->press();
            return;
        }
        if (auto *l = qobject_cast<sales::frmAPla *>(&d)) {
            tiposPlantilla << (l->tipo() == panel::TipoPlantilla::Atributos);
            // Stops with the cursor on 'Puntos', ignoring padding around the name. If no row
            // matches, the cursor stays on the last row and the accept takes that one.
            for (int i = 0; i < l->Data1->rowCount(); ++i) {
                l->Data1->moveTo(i);
                if (l->Data1->value(QStringLiteral("Descripcion")).toString().trimmed()
                    == u"Puntos")
                    break;
            }
            l->bAceptar->press();
            return;
        }
        if (auto *e = qobject_cast<frmUnAt *>(&d)) {
            if (enEditor)
                enEditor(*e);
            // Without an `enEditor`, or when it leaves the editor open, the editor is cancelled. A
            // callback that accepted has already hidden it, so the cancel is skipped.
            if (e->isVisible())
                e->bCancelar->press();
            return;
        }
        if (test::tecleaSiEsTeclado(d, tecleos))
            return;
        if (auto *p = qobject_cast<maintenance::frmColores *>(&d)) {
            // The first colour goes to the background and, after the switch to text, the second
            // goes to the caption. The option created at key 12 therefore reads `2|15` in the
            // CFondo and CTexto columns.
            p->pColor(2)->press();
            p->bTexto->click();
            p->pColor(15)->press();
            p->bAceptar->press();
            return;
        }
        if (auto *m = qobject_cast<dialogs::frmMsgBox *>(&d)) {
            m->findChild<TouchButton *>(
                 respuesta() ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"))
                ->press();
            return;
        }
        if (auto *m = qobject_cast<QMessageBox *>(&d)) {
            // The answer is taken before looking for the button, so a box without Yes or No, such
            // as a plain notice, also uses one up if the queue holds any. Such a box is simply
            // accepted.
            const bool si = respuesta();
            if (QAbstractButton *b = m->button(si ? QMessageBox::Yes : QMessageBox::No))
                b->click();
            else
                m->accept();
            return;
        }
        // An unexpected dialog is closed, so the test goes on to its assertions rather than
        // waiting for input.
        d.reject();
    }

    // Takes the next queued answer; an empty queue means no. The emptiness check must come first,
    // since `takeFirst` needs a non-empty list.
    bool respuesta() { return !respuestas.isEmpty() && respuestas.takeFirst(); }

    // The product form opens the configuration of Whisky, as its options key does.
    void configura(int categoria = 1, int codigo = 10)
    {
        dialogs::AperturaEditorOpciones a;
        a.cCate = QString::number(categoria);
        a.cCodigo = QString::number(codigo);
        a.cDesc = QStringLiteral("Whisky");
        // The same pair is expected back from the sample when the page opens.
        a.muestra = dialogs::ColoresMuestra { 6, 15 };
        // Returns once the window has closed, so callers can check the table straight after. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(dialogs::AbreEditorOpciones(QStringLiteral("frmAtrib"), producto.get(), a));
    }

    // IdCategoria|IdProducto|IdCodAtributo|Descripcion|CFondo|CTexto|DescLibre|cents|Categoria|
    // Codigo of every option, by product and key.
    QStringList atributos()
    {
        // Prices become whole cents so that rows compare as exact text. The rounding comes before
        // the cast because 0.29 * 100 can give 28.999..., which a bare cast would cut to 28.
        return filas({ "SELECT IdCategoria, IdProducto, IdCodAtributo, Descripcion, CFondo, "
                       "CTexto, DescLibre, CAST(ROUND(Precio * 100) AS INTEGER), Categoria, "
                       "Codigo FROM Atributos ORDER BY IdCategoria, IdProducto, IdCodAtributo" });
    }

    std::unique_ptr<Form> producto;
    // Runs while the window is open, in place of the user; whatever it captures must outlive the
    // call to `configura`.
    std::function<void(frmAtrib &)> enPagina;
    std::function<void(frmUnAt &)> enEditor;
    // Texts for the on-screen keyboards, in the order in which the test opens them.
    QStringList tecleos;
    // Answers to the questions, first in, first out; they must be queued in the order the
    // questions appear.
    QList<bool> respuestas;
    QStringList vistos;
    QList<bool> tiposPlantilla; // each template dialog opened on attribute templates
    QStringList anidados; // the options of an option opened: family/code caption
    bool abiertaAlFinal = false;
};

// The seeded rows as `atributos` prints them. Background comes before text here, the reverse of
// the INSERT: 'Doble' with CTexto 15, CFondo 4 and price 0.20 reads `1|10|5|Doble|4|15|0|20|3|41`.
const QStringList kGuardados = {
    "1|10|0|Sin hielo|14|0|1|10|3|40",
    "1|10|5|Doble|4|15|0|20|3|41",
    "1|11|3|Viejo|2|1|0|30|3|40",
    "2|30|0|Sopa|14|0|0|0|3|40",
};

// The window opened from the product form: the product, its sample and the configuration's
// keys, the stored options on their keys.
TEST_P(AtribConfiguracion, TheProductFormOpensTheStoredPage)
{
    // The checks sit inside the callback because they need the window open.
    enPagina = [](frmAtrib &a) {
        EXPECT_TRUE(a.lModi);
        EXPECT_FALSE(a.lCombinados);
        EXPECT_EQ(a.cCategoría, 1);
        EXPECT_EQ(a.cCódigo->caption(), QStringLiteral("10"));
        EXPECT_EQ(a.cDesc->caption(), QStringLiteral("Whisky"));
        EXPECT_EQ(a.lMuestra->text(), QStringLiteral("Whisky"));
        EXPECT_EQ(dialogs::leeMuestra(a.bMuestra, a.lMuestra), (dialogs::ColoresMuestra { 6, 15 }));
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Configuración de Atributos"));
        EXPECT_EQ(a.fAcciones->title(), QStringLiteral("Acciones"));
        // `isVisibleTo` asks whether each key would show along with the window, so the check does
        // not depend on the window itself being on screen.
        for (TouchButton *b :
            { a.bAceptar2, a.bCancelar, a.bEliminar2, a.Command1, a.bAbrir, a.bGuardar })
            EXPECT_TRUE(b->isVisibleTo(&a)) << b->objectName().toStdString();
        EXPECT_EQ(a.lBoton(0)->text(), QStringLiteral("Sin hielo"));
        EXPECT_EQ(a.lBoton(5)->text(), QStringLiteral("Doble"));
        // Key 0 is selected from the start, without any press.
        EXPECT_EQ(a.botonSeleccionado(), 0);
        EXPECT_TRUE(test::guardaEnPantalla(a, QStringLiteral("frmAtrib_configuracion")));
        a.bCancelar->press();
    };
    configura();
    EXPECT_FALSE(abiertaAlFinal);
    EXPECT_EQ(atributos(), kGuardados);
}

// The save as the page stands at the accept, for the product or, on Yes, its whole family;
// other families untouched.
TEST_P(AtribConfiguracion, TheSaveWritesThePageAsItStands)
{
    struct Caso
    {
        const char *nombre;
        // Receives the fixture as an argument, so that the steps can queue answers and set the
        // editor callback without capturing anything.
        std::function<void(AtribConfiguracion &, frmAtrib &)> pasos;
        // The answer to the family question. With true, Ron loses 'Viejo' at key 3, Ginebra gains
        // keys 0 and 5, and product 2/30 keeps 'Sopa'.
        bool familia;
        QStringList esperadas;
    };
    const Caso casos[] = {
        { "key 5 emptied, the product alone",
            [](AtribConfiguracion &t, frmAtrib &a) {
                // The press also selects key 5, which is the key that `bEliminar2` then empties.
                a.lBoton_Click(5); // the editor opens and is cancelled
                t.respuestas << true;
                a.bEliminar2->press();
                EXPECT_TRUE(t.vistos.contains(
                    QStringLiteral("Eliminar Botón: ¿Desea eliminar el Botón \n(Doble)?")))
                    << t.vistos.join(u'\n').toStdString();
                EXPECT_EQ(a.lBoton(5)->text(), QString());
                EXPECT_EQ(panel::fondoPintado(a.bBoton(5)), 7);
            },
            false,
            { "1|10|0|Sin hielo|14|0|1|10|3|40", "1|11|3|Viejo|2|1|0|30|3|40",
                "2|30|0|Sopa|14|0|0|0|3|40" } },
        { "key 5 kept when the question is cancelled",
            [](AtribConfiguracion &t, frmAtrib &a) {
                a.lBoton_Click(5);
                t.respuestas << false;
                a.bEliminar2->press();
            },
            false, kGuardados },
        { "a new option at the free key 12",
            [](AtribConfiguracion &t, frmAtrib &a) {
                t.enEditor = [&t](frmUnAt &e) {
                    // The two texts match the two presses below: the caption first, then the
                    // price, whose decimal comma gives 30 cents in the expected row.
                    t.tecleos = { QStringLiteral("Tostada"), QStringLiteral("0,30") };
                    e.bAlfa->press();
                    e.bNum->press();
                    // Opens the colour dialog, which `responde` answers with 2 and 15.
                    e.bBoton->press();
                    e.bDescLibre->setChecked(true);
                    e.bAceptar->press();
                };
                // No extra stands behind this option, so its expected row ends in `0|0`.
                a.lBoton_Click(12);
                EXPECT_EQ(a.lBoton(12)->text(), QStringLiteral("Tostada"));
                EXPECT_EQ(a.botonSeleccionado(), 12);
            },
            false,
            { "1|10|0|Sin hielo|14|0|1|10|3|40", "1|10|5|Doble|4|15|0|20|3|41",
                "1|10|12|Tostada|2|15|1|30|0|0", "1|11|3|Viejo|2|1|0|30|3|40",
                "2|30|0|Sopa|14|0|0|0|3|40" } },
        { "a stored option edited shows and saves as stored",
            [](AtribConfiguracion &t, frmAtrib &a) {
                t.enEditor = [&t](frmUnAt &e) {
                    t.tecleos = { QStringLiteral("Con hielo") };
                    e.bAlfa->press();
                    e.bAceptar->press();
                };
                a.lBoton_Click(0);
                // Key 0 has a stored row, and that row is what shows again after the editor, not
                // 'Con hielo'. Key 12 in the case above has none, so there the typed option stays.
                EXPECT_EQ(a.lBoton(0)->text(), QStringLiteral("Sin hielo"));
            },
            false, kGuardados },
        { "the family of three takes the page", [](AtribConfiguracion &, frmAtrib &) {}, true,
            { "1|10|0|Sin hielo|14|0|1|10|3|40", "1|10|5|Doble|4|15|0|20|3|41",
                "1|11|0|Sin hielo|14|0|1|10|3|40", "1|11|5|Doble|4|15|0|20|3|41",
                "1|12|0|Sin hielo|14|0|1|10|3|40", "1|12|5|Doble|4|15|0|20|3|41",
                "2|30|0|Sopa|14|0|0|0|3|40" } },
        { "the page emptied",
            [](AtribConfiguracion &t, frmAtrib &a) {
                t.respuestas << true;
                a.Command1->press();
                EXPECT_TRUE(t.vistos.contains(QStringLiteral(
                    "Elige opción: ¿Deseas borrar todos los atributos del producto?(Si/No)")));
                // Emptied keys must remain enabled, since pressing an empty key is how a new
                // option is added.
                for (int i = 0; i < a.bBoton.count(); ++i)
                    EXPECT_TRUE(a.lBoton(i)->text().isEmpty() && a.bBoton(i)->isEnabled()) << i;
            },
            false, { "1|11|3|Viejo|2|1|0|30|3|40", "2|30|0|Sopa|14|0|0|0|3|40" } },
        { "the page kept when its emptying is refused",
            [](AtribConfiguracion &t, frmAtrib &a) {
                t.respuestas << false;
                a.Command1->press();
            },
            false, kGuardados },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case saves into the table, so the rows of `SetUp` are put back before the next one.
        sql(QStringLiteral("DELETE FROM Atributos;"
                           "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, "
                           "Categoria, Codigo, Descripcion, CTexto, CFondo, Precio, DescLibre) "
                           "VALUES (1, 10, 0, 3, 40, 'Sin hielo', 0, 14, 0.10, 1), "
                           "(1, 10, 5, 3, 41, 'Doble', 15, 4, 0.20, 0), "
                           "(1, 11, 3, 3, 40, 'Viejo', 1, 2, 0.30, 0), "
                           "(2, 30, 0, 3, 40, 'Sopa', 0, 14, 0, 0)"));
        vistos.clear();
        // Leftover answers or an editor callback from the previous case would otherwise act in
        // this one.
        respuestas.clear();
        enEditor = {};
        enPagina = [this, &c](frmAtrib &a) {
            c.pasos(*this, a);
            // Queued after the steps, so that it follows their own answers and reaches the family
            // question, the last one asked.
            respuestas << c.familia;
            a.bAceptar2->press();
        };
        configura();
        EXPECT_FALSE(abiertaAlFinal);
        // The question is expected in every case, even when the page has been emptied.
        EXPECT_TRUE(vistos.contains(QStringLiteral(
            "Elige opción: ¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)")))
            << vistos.join(u'\n').toStdString();
        EXPECT_EQ(atributos(), c.esperadas);
    }
}

// A save that fails after the delete leaves the stored page and the window open with the error.
TEST_P(AtribConfiguracion, AFailedSaveLeavesTheStoredPageAndTheWindowOpen)
{
    // Only inserts are refused, so the delete that precedes them goes through and has to be undone
    // for the stored rows to survive.
    rehusa("INSERT", QStringLiteral("Atributos"), {}, QStringLiteral("prueba"));
    for (const bool familia : { false, true }) {
        SCOPED_TRACE(familia ? "the family" : "the product");
        vistos.clear();
        enPagina = [this, familia](frmAtrib &a) {
            // With key 5 emptied the page differs from the table, while key 0 still gives the save
            // a row to insert and so to fail on.
            respuestas << true; // key 5 emptied
            a.lBoton_Click(5);
            a.bEliminar2->press();
            respuestas << familia;
            a.bAceptar2->press();
            // The failed save must not close the window; the test then cancels it, or it would
            // count as open at the end.
            EXPECT_TRUE(a.isVisible());
            a.bCancelar->press();
        };
        configura();
        EXPECT_FALSE(abiertaAlFinal);
        const auto error = std::find_if(vistos.begin(), vistos.end(),
            [](const QString &v) { return v.startsWith(QStringLiteral("Error: ")); });
        ASSERT_NE(error, vistos.end()) << vistos.join(u'\n').toStdString();
        EXPECT_TRUE(error->contains(QStringLiteral("prueba"))) << error->toStdString();
        // Covers Ron's 'Viejo' as well, which the family save would have replaced.
        EXPECT_EQ(atributos(), kGuardados);
    }
}

// A page that cannot be read says so once, in Spanish and without the driver's words: closing
// the error box activates the window again, which must not read and fail again without end.
TEST_P(AtribConfiguracion, AnUnreadablePageShowsItsErrorOnce)
{
    // With the table renamed, each read of the page fails. The name is restored before the checks.
    sql(QStringLiteral("ALTER TABLE Atributos RENAME TO AtributosAparte"));
    enPagina = [](frmAtrib &a) { a.bCancelar->press(); };
    configura();
    sql(QStringLiteral("ALTER TABLE AtributosAparte RENAME TO Atributos"));
    // Exactly one: zero would mean a silent failure, and more would mean that closing the box set
    // off another read.
    EXPECT_EQ(std::count_if(vistos.begin(), vistos.end(),
                  [](const QString &v) {
                      return v.contains(
                          QStringLiteral("La base de datos no reconoce la instrucción"));
                  }),
        1)
        << vistos.join(u'\n').toStdString();
    // The first two phrases are how SQLite and PostgreSQL report a missing table; the third would
    // reveal the statement. No dialog seen may contain them.
    for (const QString &v : vistos) {
        EXPECT_FALSE(v.contains(QStringLiteral("no such table"))
            || v.contains(QStringLiteral("does not exist")) || v.contains(QStringLiteral("SELECT")))
            << v.toStdString();
    }
    EXPECT_FALSE(abiertaAlFinal);
}

// The template keys work on attribute templates of this page: the page saved under a name, and
// a template laid onto it, under the stored options that the return lays again.
TEST_P(AtribConfiguracion, TheTemplateKeysSaveAndLayThePage)
{
    // Key 2 is free on Whisky's page and key 5 is taken by 'Doble', so the template shows both
    // outcomes: 'Poco hecho' lands on key 2, and 'Muy hecho' gives way to the stored option.
    sql(QStringLiteral(
        "INSERT INTO Plantillas (IdCodPlantilla, Descripcion, Maestra) VALUES "
        "(7, 'Puntos', 0);"
        "INSERT INTO PlantillaAtributos (IdCodPlantilla, Maestra, Codigo, "
        "IdCategoria, IdProducto, Descripcion, CTexto, CFondo) VALUES "
        "(7, 0, 2, 3, 41, 'Poco hecho', 15, 4), (7, 0, 5, 0, 0, 'Muy hecho', 15, 6)"));
    // A template carries no supplement or free description of its own into these arrays.
    sales::OpcionSuplemento.fill(Importe());
    // These arrays live outside the window, so values left by an earlier test could turn up in the
    // price and free description expected as 0 for key 2.
    sales::BotonDescLibre.fill(false);
    // Set to another kind before each of the two presses, so the checks pass only if the key
    // itself switches it to attributes.
    panel::cTipoPlantilla = QStringLiteral("Combinados");
    enPagina = [this](frmAtrib &a) {
        a.bGuardar->press();
        EXPECT_EQ(panel::cTipoPlantilla, QStringLiteral("Atributos"));
        panel::cTipoPlantilla = QStringLiteral("Combinados");
        a.bAbrir->press();
        EXPECT_EQ(panel::cTipoPlantilla, QStringLiteral("Atributos"));
        QStringList pagina;
        for (int i = 0; i < a.bBoton.count(); ++i)
            if (!a.lBoton(i)->text().isEmpty())
                pagina << QString::number(i) + u' ' + a.lBoton(i)->text();
        EXPECT_EQ(pagina, (QStringList { "0 Sin hielo", "2 Poco hecho", "5 Doble" }));
        respuestas << false;
        a.bAceptar2->press();
    };
    configura();
    // One entry from the save dialog and one from the open dialog.
    EXPECT_EQ(tiposPlantilla, (QList<bool> { true, true }));
    // The template was saved before 'Puntos' was laid, so it holds keys 0 and 5 but not key 2.
    // Here Codigo is the key on the page, and the last two columns name the extra.
    EXPECT_EQ(filas({ "SELECT p.Descripcion, a.Codigo, a.Descripcion, a.CFondo, a.CTexto, "
                      "a.DescLibre, a.IdCategoria, a.IdProducto FROM Plantillas p JOIN "
                      "PlantillaAtributos a ON a.IdCodPlantilla = p.IdCodPlantilla WHERE "
                      "p.Descripcion = 'Whisky' ORDER BY a.Codigo" }),
        (QStringList { "Whisky|0|Sin hielo|14|0|1|3|40", "Whisky|5|Doble|4|15|0|3|41" }));
    EXPECT_EQ(atributos(),
        (QStringList { "1|10|0|Sin hielo|14|0|1|10|3|40", "1|10|2|Poco hecho|4|15|0|0|3|41",
            "1|10|5|Doble|4|15|0|20|3|41", "1|11|3|Viejo|2|1|0|30|3|40",
            "2|30|0|Sopa|14|0|0|0|3|40" }));
}

// After the editor, an option that has options of its own opens them as at sale, over the sales
// screen; from the catalogue alone the press only edits.
TEST_P(AtribConfiguracion, AnOptionWithOptionsOpensThemAfterTheEditor)
{
    // Gives an option to product 3/40, the extra behind 'Sin hielo' at key 0. Product 3/41, behind
    // 'Doble', gets none, so only key 0 can lead to a further page.
    sql(QStringLiteral(
        "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
        "Codigo, Descripcion) VALUES (3, 40, 0, 3, 41, 'Con doble');"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Bar')"));
    // The round without the sales screen must come first: once loaded, that form stays until
    // `TearDown`.
    for (const bool ventas : { false, true }) {
        SCOPED_TRACE(ventas ? "over the sales screen" : "from the catalogue alone");
        if (ventas) {
            test::parametrosReserva();
            Forms::get<sales::fKUZ>();
        }
        vistos.clear();
        anidados.clear();
        enPagina = [](frmAtrib &a) {
            a.lBoton_Click(0);
            a.lBoton_Click(5); // Doble has none
            a.bCancelar->press();
        };
        configura();
        // Both presses open the editor in both rounds; only the nested page depends on the sales
        // screen.
        EXPECT_EQ(vistos.filter(QStringLiteral("frmUnAt")).size(), 2);
        EXPECT_EQ(
            anidados, ventas ? QStringList { QStringLiteral("3/40 Sin hielo") } : QStringList {});
    }
    // The one additional row is the option inserted above; both rounds end in a cancel and write
    // nothing.
    EXPECT_EQ(atributos().size(), kGuardados.size() + 1);
}

// The TEST_P bodies are only patterns; this instantiation supplies the parameters that make them
// run.
KUZ_INSTANTIATE_DB_TEST(AtribConfiguracion);

} // namespace atrib_configuracion_tests
