// The template dialogs over an editor's page: saving it as a template (a name in use asks to
// replace it, a master or combination template says so, a failure keeps the dialog open),
// deleting one, the list's keys, and laying a chosen template onto the page; a master
// template then shows among the options dialog's master options.
#include "dialogs/Avisos.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/GuardaOpciones.h"
#include "sales/panel/OpcionesPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSqlRecord>

#include <atomic>
#include <thread>

namespace plantillas_tests {

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::sales;
using namespace kuz::sales::panel;
using test::lista;

// An editor's page on the 56 option keys, white on black, of product 801 of family 8: the
// identity arrays of the kind being saved, as frmAtrib and frmMenu keep them.
class PaginaPrueba : public DialogoOpciones, public EditorPagina
{
public:
    PaginaPrueba()
        : DialogoOpciones(QStringLiteral("PaginaPrueba"), [](int) {})
    { }

    // Stands in for the background of a key whose tag is empty. Key 9 of the fixture's page has no
    // tags, so its saved rows end up with 9 from here and 10 from textoVacio().
    int vacioFondo = 9;
    QString propuesto;

    ControlesPanel controlesPagina() const override { return controles(); }
    // The kind in cTipoPlantilla decides which pair of identity arrays is read: the plain Opcion
    // ones for a combination template, the OpcionSel ones for the others.
    std::vector<BotonGuardado> botonesPagina() const override
    {
        return tipoPlantillaActual() == TipoPlantilla::Combinados
            ? botonesConTexto(controles(), OpcionIdCategoria, OpcionIdProducto)
            : botonesConTexto(controles(), OpcionSelIdCategoria, OpcionSelIdProducto);
    }
    int fondoVacio() const override { return vacioFondo; }
    int textoVacio() const override { return 10; }
    dialogs::ColoresMuestra muestraPagina() const override { return { 0, 15 }; }
    int idCategoriaPagina() const override { return 8; }
    int idProductoPagina() const override { return 801; }
    // Empty unless a test sets it before building the dialog; frmGPla then opens with a blank name
    // box.
    QString nombrePlantillaPropuesto() const override { return propuesto; }

    // Key i with a caption, its tags (-1 leaves them empty) and the product behind it.
    void pon(int i, const char *texto, int fondo, int color, int categoria = 0, int producto = 0)
    {
        lBoton(i)->setText(QString::fromUtf8(texto));
        // A negative value skips setTag instead of erasing the tag, so -1 gives an empty tag only
        // on a key that has none yet.
        if (fondo >= 0)
            setTag(bBoton(i), fondo);
        if (color >= 0)
            setTag(lBoton(i), color);
        // Both pairs of arrays get the same ids, so a saved page gives the same category and
        // product whichever pair botonesPagina() picks.
        OpcionSelIdCategoria[size_t(i)] = OpcionIdCategoria[size_t(i)] = categoria;
        OpcionSelIdProducto[size_t(i)] = OpcionIdProducto[size_t(i)] = producto;
        // The array is global and outlives the page, so a flag set by another test must not reach
        // this key.
        BotonDescLibre[size_t(i)] = false;
    }

    // "key caption" of every key with a caption.
    std::string pagina() const
    {
        QStringList l;
        for (int i = 0; i < bBoton.count(); ++i)
            if (!lBoton(i)->text().isEmpty())
                l << QStringLiteral("%1 %2").arg(i).arg(lBoton(i)->text());
        return l.join(u',').toStdString();
    }
};

// An option template "Carnes" (two keys), a master one "Postres" and a combination template
// "Carnes" too; the page holds two keys, one with empty tags.
class PlantillasTest : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code below would go on to use a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The global that tipoPlantillaActual() follows. It has to be set before a dialog is
        // built, as tests that want another kind do.
        cTipoPlantilla = QStringLiteral("Atributos");
        const auto guarda = [this](TipoPlantilla tipo, const char *nombre, bool maestra,
                                std::vector<std::pair<int, const char *>> botones) {
            PlantillaGuardada p;
            p.tipo = tipo;
            p.nombre = QString::fromUtf8(nombre);
            p.maestra = maestra;
            for (const auto &[i, texto] : botones) {
                BotonGuardado b;
                b.posicion = i;
                b.descripcion = QString::fromUtf8(texto);
                b.fondo = 4;
                b.texto = 15;
                p.botones.push_back(b);
            }
            const Status s = GuardaPlantilla(db(), p, false);
            // ASSERT returns from the lambda alone: the test is marked as failed, but SetUp
            // carries on with the next template.
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        };
        guarda(
            TipoPlantilla::Atributos, "Carnes", false, { { 0, "Poco hecho" }, { 6, "Al punto" } });
        guarda(TipoPlantilla::Atributos, "Postres", true, { { 3, "Nata" } });
        // Shares its name with the first option template on purpose, so that replacing or deleting
        // "Carnes" in one kind can be seen to leave the other kind's alone.
        guarda(TipoPlantilla::Combinados, "Carnes", false, { { 1, "Tónica" } });
        pagina = std::make_unique<PaginaPrueba>();
        pagina->pon(2, "Sin sal", 6, 1, 5, 501);
        pagina->pon(9, "Con hielo", -1, -1, 5, 502);
        // Both lists are shared with the script: it adds the text of each message to vistos and
        // takes its replies from respuestas, which the tests fill later, just before the press
        // that needs them.
        test::respondeDialogos(vistos, respuestas);
    }

    void TearDown() override
    {
        // The script goes first, because it may still refer to this fixture's lists or to locals
        // of a test body that has already ended.
        Modal::script({});
        pagina.reset();
        // Windows obtained through Forms outlive the test that asked for them; unloading them
        // keeps one test's state out of the next.
        Forms::unload<frmAtrib>();
        Forms::unload<dialogs::frmTeclado>();
        cTipoPlantilla.clear();
        DbTest::TearDown();
    }

    // Every template as "kind name: key caption back text, ..." in key order.
    std::string plantillas()
    {
        // The two kinds live in separate tables: option keys are joined by the template's numeric
        // id, combination keys by its name. The LEFT JOIN keeps a template without keys as one
        // row, its key columns shown as "-". Only the option query has a master column, so "A
        // Postres|1|15|1|3|Nata|4|15|0|0" carries one field more than "C
        // Carnes|15|1|1|Tónica|4|15|0|0".
        QStringList out;
        auto a = db().query(QStringLiteral(
            "SELECT p.Descripcion, p.Maestra, p.cFondo, p.cTexto, b.Codigo, b.Descripcion, "
            "b.CFondo, b.CTexto, b.IdCategoria, b.IdProducto FROM Plantillas p LEFT JOIN "
            "PlantillaAtributos b ON b.IdCodPlantilla = p.IdCodPlantilla "
            "ORDER BY p.Descripcion, b.Codigo"));
        auto c = db().query(QStringLiteral(
            "SELECT p.Descripcion, p.cFondo, p.cTexto, b.Orden, b.Descripcion, b.CFondo, "
            "b.CTexto, b.Categoria, b.Codigo FROM PlantillaCombinados p LEFT JOIN "
            "ProductosPlantillaCombinados b ON b.ID = p.Descripcion ORDER BY p.Descripcion, "
            "b.Orden"));
        // ASSERT can't be used in a function that returns a value; after a failed query
        // valueOr({}) below simply adds no rows.
        EXPECT_TRUE(a.ok() && c.ok());
        for (const auto *r : { &a, &c }) {
            for (const QSqlRecord &f : r->valueOr({})) {
                QStringList v;
                for (int i = 0; i < f.count(); ++i)
                    v << (f.value(i).isNull() ? QStringLiteral("-") : f.value(i).toString());
                out << (r == &a ? QStringLiteral("A ") : QStringLiteral("C ")) + v.join(u'|');
            }
        }
        return lista(out);
    }

    std::unique_ptr<PaginaPrueba> pagina;
    QStringList vistos;
    QList<bool> respuestas;
};

// Each case saves "Nueva" through a new dialog, looks for its rows, and deletes it again so that
// the next case finds the name free.
TEST_P(PlantillasTest, ANewNameSavesThePageAndOnlyMasterAndCombinationTemplatesSaySo)
{
    const QString exito = QStringLiteral("KUZ: Plantilla Maestra guardada con Éxito");
    struct Caso
    {
        const char *nombre;
        const char *tipo;
        bool maestra;
        bool aviso;
        const char *guardada; // the new template's rows as plantillas() shows them
    };
    // In the rows expected, key 2 keeps its own tags, 6 and 1, while key 9 shows the page's empty
    // colours, 9 and 10. The template's own colours are 0 and 16777215 for an option template, but
    // 15 and 1 for a combination one.
    const Caso casos[] = {
        { "an option template", "Atributos", false, false,
            "A Nueva|0|0|16777215|2|Sin sal|6|1|5|501 / A Nueva|0|0|16777215|9|Con "
            "hielo|9|10|5|502" },
        { "a master option template", "Atributos", true, true,
            "A Nueva|1|0|16777215|2|Sin sal|6|1|5|501 / A Nueva|1|0|16777215|9|Con "
            "hielo|9|10|5|502" },
        { "a group template is an option template", "Grupos", false, false,
            "A Nueva|0|0|16777215|2|Sin sal|6|1|5|501 / A Nueva|0|0|16777215|9|Con "
            "hielo|9|10|5|502" },
        { "a combination template always says so", "Combinados", false, true,
            "C Nueva|15|1|2|Sin sal|6|1|5|501 / C Nueva|15|1|9|Con hielo|9|10|5|502" },
    };
    const std::string antes = plantillas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        vistos.clear();
        cTipoPlantilla = QString::fromLatin1(c.tipo);
        frmGPla d(*pagina);
        d.cNombre->setText(QStringLiteral("Nueva"));
        d.CheckMaestra->setChecked(c.maestra);
        d.bAceptar->press();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // With a free name nothing is asked, so the list is either empty or holds just the success
        // notice.
        EXPECT_EQ(vistos, c.aviso ? QStringList { exito } : QStringList());
        const std::string ahora = plantillas();
        EXPECT_NE(ahora.find(c.guardada), std::string::npos) << ahora;
        // Deletes under the kind being tested, so "Grupos" has to resolve to the option tables
        // here too. ASSERT stops the loop, since a leftover "Nueva" would make the next save ask
        // to replace it.
        ASSERT_TRUE(BorraPlantilla(db(), tipoPlantillaActual(), QStringLiteral("Nueva")).ok());
        EXPECT_EQ(plantillas(), antes);
    }
}

TEST_P(PlantillasTest, ANameInUseIsReplacedOnlyWhenTheUserAgrees)
{
    const QString pregunta = QStringLiteral(
        "Plantilla existente: La plantilla [Carnes]\n ya existe ¿Desea sustituirla?");
    const std::string antes = plantillas();
    frmGPla d(*pagina);
    d.cNombre->setText(QStringLiteral("Carnes"));
    respuestas = { false };
    d.bAceptar->press();
    EXPECT_EQ(vistos, QStringList { pregunta });
    // A refusal leaves the dialog usable: the same instance is pressed again below with the other
    // answer.
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(plantillas(), antes);

    vistos.clear();
    respuestas = { true };
    d.bAceptar->press();
    EXPECT_EQ(vistos, QStringList { pregunta });
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The replacement is of the whole template: the old keys 0 and 6 are gone rather than merged
    // with 2 and 9, and the combination template of the same name is untouched.
    EXPECT_EQ(plantillas(),
        "A Carnes|0|0|16777215|2|Sin sal|6|1|5|501 / A Carnes|0|0|16777215|9|Con hielo|9|10|5|502 "
        "/ "
        "A Postres|1|15|1|3|Nata|4|15|0|0 / C Carnes|15|1|1|Tónica|4|15|0|0");
}

// Another terminal saves "Nueva" while this one saves it: its save holds the name until its
// commit, which comes once this terminal waits on it (on SQLite, at once). Whether this one's
// look-up already saw the name or its insert met it, it is asked to replace it, and its page
// takes the name.
TEST_P(PlantillasTest, ANameAnotherTerminalSavesMeanwhileIsAskedAboutToo)
{
    frmGPla d(*pagina);
    d.cNombre->setText(QStringLiteral("Nueva"));
    respuestas = { true };
    // Keeps the two threads in step: 1 means the other terminal has written its template or given
    // up, 2 that this one is about to press accept.
    std::atomic<int> fase { 0 };
    // Not atomic: the other thread writes it, and it is read here only after join().
    Status suya;
    std::thread otro([&] {
        // Opened inside the thread because a Qt SQL connection may be used only from the thread
        // that created it.
        Db segunda;
        suya = database().open(segunda);
        if (suya.ok()) {
            Transaction t(segunda);
            PlantillaGuardada p;
            p.nombre = QStringLiteral("Nueva");
            BotonGuardado b;
            b.descripcion = QStringLiteral("Suya");
            p.botones = { b };
            suya = GuardaPlantilla(segunda, p, false);
            fase = 1;
            while (fase < 2)
                std::this_thread::yield();
            // On PostgreSQL the commit is held back until some session of this database waits on a
            // lock, which is this terminal's save meeting the uncommitted name. The loop is
            // bounded, so a save that never has to wait can't hang the test. A failed query ends
            // the wait as well.
            for (int i = 0; isPostgres() && i < 100000; ++i) {
                auto n = segunda.scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                    "datname = current_database()"));
                if (!n.ok() || n->toInt() > 0)
                    break;
                std::this_thread::yield();
            }
            if (suya.ok())
                suya = t.commit();
        }
        // Also reached when the connection couldn't be opened; without it the main thread would
        // spin forever waiting for phase 1.
        fase = 1;
    });
    while (fase < 1)
        std::this_thread::yield();
    // Must come before the press: the press may block until the other terminal commits, and that
    // terminal doesn't go on before phase 2.
    fase = 2;
    d.bAceptar->press();
    // Joined before any ASSERT, because returning with a joinable std::thread terminates the
    // program.
    otro.join();
    ASSERT_TRUE(suya.ok()) << suya.error().toStdString();
    EXPECT_EQ(vistos,
        QStringList { QStringLiteral(
            "Plantilla existente: La plantilla [Nueva]\n ya existe ¿Desea sustituirla?") });
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const std::string ahora = plantillas();
    EXPECT_NE(ahora.find("A Nueva|0|0|16777215|2|Sin sal"), std::string::npos) << ahora;
    // The other terminal's single key must be gone, which shows that its template was replaced and
    // not added to.
    EXPECT_EQ(ahora.find("Suya"), std::string::npos) << ahora;
}

TEST_P(PlantillasTest, AFailedSaveShowsTheErrorAndKeepsTheDialogOpen)
{
    // The database refuses the row of key 9 but not that of key 2, so the save fails while
    // replacing "Carnes". Finding the tables as they were proves that the whole replacement is
    // undone, the old template's removal included.
    rehusa("INSERT", QStringLiteral("PlantillaAtributos"), QStringLiteral("NEW.Codigo = 9"),
        QStringLiteral("prueba"));
    const std::string antes = plantillas();
    frmGPla d(*pagina);
    d.cNombre->setText(QStringLiteral("Carnes"));
    respuestas = { true };
    d.bAceptar->press();
    // The first message is the question about replacing, the second the error; ASSERT guards the
    // index used below.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[1].startsWith(u"Error: ")) << vistos[1].toStdString();
    EXPECT_TRUE(vistos[1].contains(u"prueba")) << vistos[1].toStdString();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(plantillas(), antes);
}

TEST_P(PlantillasTest, DeletingAsksAndLeavesTheOtherKindsTemplateOfThatName)
{
    const QString pregunta
        = QStringLiteral("Eliminar Plantilla: ¿Desea eliminar la plantilla\n[Carnes]?");
    const std::string antes = plantillas();
    frmGPla d(*pagina);
    d.cNombre->setText(QStringLiteral("Carnes"));
    respuestas = { false };
    d.bEliminar->press();
    EXPECT_EQ(vistos, QStringList { pregunta });
    EXPECT_EQ(plantillas(), antes);

    respuestas = { true };
    d.bEliminar->press();
    EXPECT_EQ(plantillas(), "A Postres|1|15|1|3|Nata|4|15|0|0 / C Carnes|15|1|1|Tónica|4|15|0|0");
    EXPECT_NE(d.result(), QDialog::Accepted);
    // The list is read again and names what is left.
    EXPECT_EQ(d.Data1->rowCount(), 1);
    EXPECT_EQ(d.cNombre->text(), u"Postres");
}

TEST_P(PlantillasTest, TheListsKeysMoveOverTheTemplatesOfTheKind)
{
    frmGPla d(*pagina);
    // The name box starts blank although the list already stands on its first row, so the first
    // step down lands on the second template, "Postres".
    EXPECT_EQ(d.cNombre->text(), u"");
    EXPECT_EQ(d.Data1->rowCount(), 2);
    d.bAbajoM->press();
    EXPECT_EQ(d.cNombre->text(), u"Postres");
    d.bAbajoM->press(); // stays on the last
    EXPECT_EQ(d.Data1->currentRow(), 1);
    d.bArribaM->press();
    EXPECT_EQ(d.cNombre->text(), u"Carnes");
    // The dialog hasn't been shown, so isVisible() would be false whatever the box's state;
    // isVisibleTo() tells whether it would appear along with the dialog.
    EXPECT_TRUE(d.CheckMaestra->isVisibleTo(&d));

    cTipoPlantilla = QStringLiteral("Combinados");
    frmAPla combinadas(*pagina);
    EXPECT_EQ(combinadas.Data1->rowCount(), 1);
    EXPECT_EQ(combinadas.Data1->value(QStringLiteral("Descripcion")).toString(), u"Carnes");

    sql(QStringLiteral("DELETE FROM PlantillaCombinados"));
    // With no rows, both keys must do nothing rather than move to a row that isn't there.
    frmAPla vacia(*pagina);
    vacia.bArribaM->press();
    vacia.bAbajoM->press();
    EXPECT_TRUE(vacia.Data1->isEmpty());
}

TEST_P(PlantillasTest, TheNameBoxAndItsCaptionOpenTheKeypadAndTheEditorProposesAName)
{
    pagina->propuesto = QStringLiteral("Carnes rojas");
    frmGPla d(*pagina);
    EXPECT_EQ(d.cNombre->text(), u"Carnes rojas");
    EXPECT_EQ(d.lNombre->caption(), u"Nombre de la Plantilla Nueva:");
    QList<QWidget *> destinos;
    // Replaces the fixture's script: it notes which control each keypad would write to and closes
    // it by rejecting.
    Modal::script([&](QDialog &q) {
        vistos << q.objectName();
        destinos << static_cast<dialogs::frmTeclado &>(q).oControl.data();
        q.reject();
    });
    d.bAlfa->press();
    emit d.lNombre->clicked();
    // The box has no press() of its own to call, so a real mouse press is delivered. sendEvent()
    // handles it at once and doesn't take ownership, so an event on the stack will do.
    QMouseEvent pulsacion(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.cNombre, &pulsacion);
    EXPECT_EQ(vistos, QStringList({ "frmTeclado", "frmTeclado", "frmTeclado" }));
    EXPECT_EQ(destinos, QList<QWidget *>({ d.cNombre, d.cNombre, d.cNombre }));
}

TEST_P(PlantillasTest, APickClearsThePageAndLaysTheTemplateInItsPlaces)
{
    struct Caso
    {
        const char *nombre;
        const char *tipo;
        int bajadas;
        const char *pagina;
    };
    // The number is how many steps down the list to take before accepting; -1 means cancel, and
    // the loop of steps then doesn't run.
    const Caso casos[] = {
        { "an option template", "Atributos", 0, "0 Poco hecho,6 Al punto" },
        { "the second one", "Atributos", 1, "3 Nata" },
        { "a combination template", "Combinados", 0, "1 Tónica" },
        { "cancel changes nothing", "Atributos", -1, "2 Sin sal,9 Con hielo" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // An earlier case leaves its template on the page, so the two starting keys are laid out
        // afresh each time.
        LimpiaBotones(pagina->controles(), true);
        pagina->pon(2, "Sin sal", 6, 1, 5, 501);
        pagina->pon(9, "Con hielo", -1, -1, 5, 502);
        cTipoPlantilla = QString::fromLatin1(c.tipo);
        frmAPla d(*pagina);
        for (int i = 0; i < c.bajadas; ++i)
            d.bAbajoM->press();
        (c.bajadas < 0 ? d.bCancelar : d.bAceptar)->press();
        EXPECT_EQ(pagina->pagina(), c.pagina);
        EXPECT_EQ(d.result(), c.bajadas < 0 ? QDialog::Rejected : QDialog::Accepted);
        // A cleared key's arrays are back to 0; a kept one's stay.
        EXPECT_EQ(OpcionSelIdCategoria[9], c.bajadas < 0 ? 5 : 0);
    }
}

// A key laid from a template is saved with the template's supplement and free description,
// never with what the page shown before left in that slot.
TEST_P(PlantillasTest, APickedKeyCarriesTheTemplatesSupplementAndFreeDescription)
{
    PlantillaGuardada p;
    p.nombre = QStringLiteral("Guarniciones");
    BotonGuardado patatas;
    patatas.posicion = 0;
    patatas.descripcion = QStringLiteral("Patatas");
    BotonGuardado otra;
    otra.posicion = 6;
    otra.descripcion = QStringLiteral("Otra guarnición");
    otra.descLibre = true;
    p.botones = { patatas, otra };
    ASSERT_TRUE(GuardaPlantilla(db(), p, false).ok());
    // Slot 0 gets a leftover supplement and a free description flag that the template lacks, and
    // slot 6 lacks the flag that the template has, so both setting and clearing are tested.
    OpcionSuplemento[0] = Importe::fromUnits(25000);
    BotonDescLibre[0] = true;
    BotonDescLibre[6] = false;
    frmAPla d(*pagina);
    // The list isn't sorted by name: "Guarniciones", saved last, comes after "Carnes" and
    // "Postres", two steps from the first row.
    d.bAbajoM->press();
    d.bAbajoM->press();
    d.bAceptar->press();
    ASSERT_EQ(pagina->pagina(), "0 Patatas,6 Otra guarnición");
    EXPECT_TRUE(OpcionSuplemento[0].isZero());
    EXPECT_FALSE(BotonDescLibre[0]);
    EXPECT_TRUE(BotonDescLibre[6]);
}

TEST_P(PlantillasTest, APickOnAnEmptyListClearsThePageAndCloses)
{
    sql(QStringLiteral("DELETE FROM Plantillas"));
    frmAPla d(*pagina);
    // Accepting with nothing to choose still counts as a pick: the page is emptied and key 9 stays
    // enabled.
    d.bAceptar->press();
    EXPECT_EQ(pagina->pagina(), "");
    EXPECT_TRUE(pagina->bBoton(9)->isEnabled());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_P(PlantillasTest, ASavedMasterTemplateShowsAmongTheMasterOptions)
{
    frmGPla g(*pagina);
    g.cNombre->setText(QStringLiteral("Bebidas"));
    g.CheckMaestra->setChecked(true);
    g.bAceptar->press();
    ASSERT_EQ(g.result(), QDialog::Accepted);

    auto *d = Forms::get<frmAtrib>();
    // The page and the product's identity, category 8 and code 801, are handed over before
    // activate(), which fills the keys checked below.
    d->frm = pagina.get();
    d->cCategoría = 8;
    d->cCódigo->setCaption(QStringLiteral("801"));
    d->EsMaestro = true;
    d->activate();
    QStringList l;
    for (int i = 0; i < d->bBoton.count(); ++i)
        if (!d->lBoton(i)->text().isEmpty())
            l << QStringLiteral("%1 %2").arg(i).arg(d->lBoton(i)->text());
    // Two master templates are shown together, each key in its own place: 2 and 9 from the new
    // "Bebidas", 3 from "Postres". "Carnes" isn't a master, so its keys 0 and 6 stay blank.
    EXPECT_EQ(l.join(u',').toStdString(), "2 Sin sal,3 Nata,9 Con hielo");
}

TEST_P(PlantillasTest, Screenshots)
{
    frmGPla g(*pagina);
    g.cNombre->setText(QStringLiteral("Carnes"));
    g.show();
    EXPECT_TRUE(test::guardaEnPantalla(g, QStringLiteral("frmGPla")));
    frmAPla a(*pagina);
    a.show();
    EXPECT_TRUE(test::guardaEnPantalla(a, QStringLiteral("frmAPla")));
}

KUZ_INSTANTIATE_DB_TEST(PlantillasTest);

} // namespace plantillas_tests
