// "Paneles" on the demo site: the restaurant's panel list with each panel's sample and page (a
// sub-panel's page under its parent), a department without panels, products placed one by one
// and by family, removal, the page save and its failure, delete, order and the close that only
// hides the window.
#include "dialogs/Avisos.h"
#include "maintenance/frmCPre.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/PanelVentana.h"
#include "sales/panel/frmCfgPa.h"
#include "sales/panel/frmPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QImage>
#include <QScopedValueRollback>
#include <QSize>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_cfgpa_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmCfgPa;
using test::lista;
using test::t;

// The demo site with the terminal in the restaurant (1), and: department 9 without panels; the
// family 20 "Pruebas" (green on light yellow) with products 2001 to 2010, 2003 in its own light
// red on blue; the restaurant's main panel 20 with an empty page 0 and one button on the page of
// its sub-panel 1, and its sub-panel 21 (number 2).
class FrmCfgPaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An early return leaves the optionals below empty and the dialog handler unset; TearDown
        // copes with both.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Each guard stores the terminal's present value and sets the one the tests rely on. These
        // parameters are globals shared by the whole test program, so a value left changed would
        // leak into the next test.
        m_dpto.emplace(terminal::Param.nCodDpto, 1);
        m_acceso.emplace(terminal::Param.lAccesoDptos, QStringLiteral("0"));
        m_imagenes.emplace(terminal::Param.lActivaImagenesKUZ, QStringLiteral("0"));
        QString productos;
        // Gives 2001 'Prueba 01' to 2010 'Prueba 10'. The two-digit padding makes the order by
        // description agree with the order by number. All ten rows carry the colours 12 and 1, but
        // only 2003 has Personalizado set, so the others must show the family's 2 and 14 instead.
        for (int i = 1; i <= 10; ++i)
            productos += QStringLiteral("%1(20, %2, 'Prueba %3', %4, 12, 1)")
                             .arg(i > 1 ? QStringLiteral(", ") : QString())
                             .arg(2000 + i)
                             .arg(i, 2, 10, QLatin1Char('0'))
                             .arg(i == 3 ? 1 : 0);
        // A button's code is its page number times 40 plus its slot: the row 45 is page 1, slot 5.
        // It belongs to none of the pages edited below (0 and 2 of panel 20), so it has to survive
        // each save and shows at once if a save deletes too much.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                           "(9, 'Vacío');"
                           "INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto) "
                           "VALUES (20, 'Pruebas', 2, 14);"
                           "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                           "Personalizado, CFondo, CTexto) VALUES ")
            + productos
            + QStringLiteral(";"
                             "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                             "Descripcion, cFondo, cTexto, EsGrupo, Grupo) VALUES "
                             "(1, 20, 20, 'Pruebas', 4, 15, 0, 0), "
                             "(1, 21, 2, 'Sub pruebas', 9, 0, 1, 20);"
                             "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                             "IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo) VALUES "
                             "(1, 21, 20, 2, 2, 20);"
                             "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, "
                             "IdCodigoBoton, IdCategoria, IdProducto, nSubPanel, PosOriginal) "
                             "VALUES (1, 20, 45, 1, 101, 1, 5);"));
        responde();
    }

    // Runs even when SetUp returned early; resetting an empty optional does nothing.
    void TearDown() override
    {
        // The handler goes first: it captures this fixture and, through `otro`, often locals of a
        // test body that has already ended. A dialog raised while the windows unload must not
        // reach them.
        Modal::script({});
        Forms::unloadAll();
        m_dpto.reset();
        m_acceso.reset();
        m_imagenes.reset();
        DbTest::TearDown();
    }

    // Notices and questions go to `dialogos` ("title: text"), each question taking the next of
    // `respuestas`; `otro` gets every other dialog.
    void responde()
    {
        // `otro` is asked first, and a dialog it claims is neither recorded in `dialogos` nor
        // answered here. That is why tests can expect `dialogos` to be empty after opening a
        // picker or a card.
        Modal::script([this](QDialog &d) {
            if (otro && otro(d))
                return;
            dialogos << test::textoDialogo(d);
            if (d.objectName() == u"frmMsgBox") {
                // With no answer left the question is cancelled, so an unexpected question can't
                // silently confirm a deletion or a replacement. Answers are taken from the front,
                // in the order the questions appear.
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                auto &caja = static_cast<dialogs::frmMsgBox &>(d);
                (si ? caja.bAceptar : caja.bCancelar)->press();
                return;
            }
            // A dialog that is not a question and that no test claimed is accepted, so it can't
            // leave a test waiting for a user.
            d.accept();
        });
    }

    // The window belongs to Forms: it is released by unload or by the unloadAll in TearDown, and
    // the pointer is not to be kept beyond that.
    frmCfgPa *abre()
    {
        auto *w = Forms::get<frmCfgPa>();
        w->show();
        w->activate();
        return w;
    }

    // Moves the list's current row, and the rest of the window follows it. The outcome of the
    // search is not passed on, so tests that depend on the row check cCódigo afterwards.
    static void vaAPanel(frmCfgPa &w, int codigo)
    {
        w.dcPaneles->findFirst([codigo](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCodigoPestana")).toInt() == codigo;
        });
    }
    // Searches only the product list now loaded, so the product's family has to be listed first,
    // normally with familiaPruebas.
    static void vaAProducto(frmCfgPa &w, int producto)
    {
        w.Data1->findFirst([producto](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == producto;
        });
    }
    // The family 20 in the product list, through the family field as the picker leaves it.
    static void familiaPruebas(frmCfgPa &w)
    {
        // Changing the caption is what loads the family, and the click then sorts it by number, so
        // the list runs from 2001 to 2010 whatever order it had.
        w.cCodCategoría->setCaption(QStringLiteral("20"));
        w.bOrdenNum->click(); // down: by number, ascending
    }

    // The occupied slots as "slot:caption".
    static std::string pagina(const frmCfgPa &w)
    {
        // Slots go by caption: an empty caption counts as a free slot, and a page without buttons
        // gives an empty string.
        QStringList l;
        for (int i = 0; i < 40; ++i)
            if (!w.lBoton(i)->text().isEmpty())
                l << QStringLiteral("%1:%2").arg(i).arg(w.lBoton(i)->text());
        return t(l);
    }
    // Reads all the pages stored under one panel code. A sub-panel's buttons are stored under its
    // parent, so edits of panel 21 are checked with botones(20) as well.
    std::string botones(int pestana)
    {
        return lista(filas({ QStringLiteral("SELECT IdCodigoBoton, IdCategoria, IdProducto, "
                                            "nSubPanel, PosOriginal FROM Botones WHERE "
                                            "IdDepartamento = 1 AND IdCodigoPestana = %1 ORDER "
                                            "BY IdCodigoBoton")
                                 .arg(pestana)
                                 .toUtf8()
                                 .constData() }));
    }

    // Collects over the whole test, so a test that checks several steps clears it between them.
    QStringList dialogos;
    // Answers not used stay queued for later questions, so a test should queue just as many as it
    // expects to be asked.
    QList<bool> respuestas;
    // Returns true when it has dealt with the dialog itself; false passes the dialog on to the
    // common handling.
    std::function<bool(QDialog &)> otro;
    // Optional, so that the values can be set in SetUp after the demo data is loaded and put back
    // at a chosen point of TearDown.
    std::optional<QScopedValueRollback<int>> m_dpto;
    std::optional<QScopedValueRollback<QString>> m_acceso;
    std::optional<QScopedValueRollback<QString>> m_imagenes;
};

TEST_P(FrmCfgPaTest, ListsTheRestaurantsPanelsWithTheirSampleAndPage)
{
    auto *w = abre();
    QStringList codigos;
    for (int i = 0; i < w->dcPaneles->rowCount(); ++i)
        codigos << w->dcPaneles->value(i, QStringLiteral("IdCodigoPestana")).toString();
    // Sub-panels are listed as rows of their own and the list goes by code, not by Orden: 21 has
    // order 2 and still stands after 20.
    EXPECT_EQ(t(codigos), "1|2|3|4|5|6|7|8|9|10|11|20|21|61|62");
    EXPECT_EQ(t({ w->cCodDpto->caption(), w->cDpto->caption(), w->cCódigo->caption(),
                  w->cDesc->caption(), w->lMuestra->text() }),
        "1|Restaurante|1|Entrantes|Entrantes");
    // The tags hold colour numbers, the background on the button and the text colour on the label
    // over it.
    EXPECT_EQ(sales::panel::tag(w->bMuestra), 2);
    EXPECT_EQ(sales::panel::tag(w->lMuestra), 15);
    EXPECT_FALSE(w->fPanel->isEnabled());
    EXPECT_TRUE(w->fPaneles->isVisible());
    EXPECT_FALSE(w->fProductos->isVisible());

    struct Caso
    {
        int panel;
        bool subPanel;
        const char *nSubPanel;
        const char *sPanels; // the marker, "-" when hidden
        int padre, numero; // the page shown: the store's page `numero` of `padre`
    };
    // Panel 21 shows page 2 of panel 20 because its SubPestanas row gives it that number; its own
    // code plays no part in the page. Both pages of panel 20 visited here are empty, its one
    // button being on page 1.
    const Caso casos[] = {
        { 1, false, "0", "-", 1, 0 },
        { 6, false, "0", "1", 6, 0 }, // two sub-panels: the marker
        { 61, true, "6", "-", 6, 1 },
        { 62, true, "6", "-", 6, 2 },
        { 20, false, "0", "-", 20, 0 }, // one sub-panel: no marker
        { 21, true, "20", "-", 20, 2 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.panel);
        vaAPanel(*w, c.panel);
        EXPECT_EQ(w->cCódigo->caption().toInt(), c.panel);
        EXPECT_EQ(w->sSubPanel->isChecked(), c.subPanel);
        EXPECT_EQ(t(w->nSubPanel->text()), c.nSubPanel);
        // isVisibleTo asks about the marker's own state relative to the window, whether or not the
        // window itself is on screen.
        EXPECT_EQ(
            t(w->sPanels->isVisibleTo(w) ? w->sPanels->text() : QStringLiteral("-")), c.sPanels);
        // The expected page comes from the same store the window reads, so the test doesn't have
        // to repeat the demo's buttons and holds if they change.
        auto esperada = sales::panel::page(db(), 1, c.padre, c.numero);
        ASSERT_TRUE(esperada.ok());
        QStringList l;
        for (int i = 0; i < 40; ++i)
            if (esperada->buttons[size_t(i)].filled)
                l << QStringLiteral("%1:%2").arg(i).arg(esperada->buttons[size_t(i)].caption);
        EXPECT_EQ(pagina(*w), t(l));
        EXPECT_EQ(w->lMuestra->text(), w->cDesc->caption());
    }
    // The wine sub-panels have pages of their own.
    vaAPanel(*w, 61);
    // Two empty pages would also have matched in the loop, so this makes sure that at least one
    // sub-panel page with content was compared.
    EXPECT_FALSE(pagina(*w).empty());
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCfgPa-consulta")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("frmCfgPa-consulta-1920"), QSize(1920, 1080)));

    // Previous on the first row and next on the last keep the row.
    w->dcPaneles->moveFirst();
    w->bArrPanel->press();
    EXPECT_EQ(w->cCódigo->caption(), QStringLiteral("1"));
    w->dcPaneles->moveLast();
    w->bAbaPanel->press();
    EXPECT_EQ(w->cCódigo->caption(), QStringLiteral("62"));
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, ADepartmentWithoutPanelsShowsNothingToChoose)
{
    auto *w = abre();
    // Setting the caption stands for choosing a department: the name and the panel list follow
    // from it.
    w->cCodDpto->setCaption(QStringLiteral("9"));
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Vacío"));
    EXPECT_TRUE(w->dcPaneles->isEmpty());
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(w->lBoton(i)->text().isEmpty()) << i;
        EXPECT_FALSE(w->bBoton(i)->isEnabled()) << i;
    }
    // The casts give the list one element type, as an initializer list can't mix different pointer
    // classes.
    for (QWidget *b : { static_cast<QWidget *>(w->bModificar), static_cast<QWidget *>(w->bEliminar),
             static_cast<QWidget *>(w->bArrPanel), static_cast<QWidget *>(w->bAbaPanel) })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w->lMuestra->text(), QStringLiteral("ESTO ES UNA PRUEBA"));
    // Without a panel the sample falls back to 15 and 0. Both the stored numbers and the colours
    // actually painted are checked, since one could be reset without the other.
    EXPECT_EQ(sales::panel::tag(w->bMuestra), 15);
    EXPECT_EQ(sales::panel::tag(w->lMuestra), 0);
    EXPECT_EQ(sales::panel::fondoPintado(w->bMuestra), 15);
    EXPECT_EQ(sales::panel::textoPintado(w->lMuestra), 0);
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, ThePlacedProductsAreSavedAsTheirPanelsPage)
{
    struct Caso
    {
        const char *nombre;
        int panel;
        std::vector<std::pair<int, int>> coloca; // slot, product
        std::string pestana20; // panel 20's buttons afterwards
    };
    // The cases build on one another, each expecting the rows the previous ones saved. On the
    // sub-panel number 2, slot 0 is stored as 2 * 40 + 0 = 80 and slot 39 as 2 * 40 + 39 = 119,
    // with the slot repeated in PosOriginal; on the main page the code is the slot itself and
    // PosOriginal stays 0. Emptying the main page must leave 80 and 119 in place.
    const Caso casos[] = {
        { "a main panel, positions 3 and 7", 20, { { 3, 2001 }, { 7, 2002 } },
            "3|20|2001|0|0 / 7|20|2002|0|0 / 45|1|101|1|5" },
        { "its sub-panel number 2, positions 0 and 39", 21, { { 0, 2004 }, { 39, 2005 } },
            "3|20|2001|0|0 / 7|20|2002|0|0 / 45|1|101|1|5 / 80|20|2004|2|0 / 119|20|2005|2|39" },
        { "the main panel emptied", 20, {}, "45|1|101|1|5 / 80|20|2004|2|0 / 119|20|2005|2|39" },
    };
    auto *w = abre();
    familiaPruebas(*w);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaAPanel(*w, c.panel);
        w->bModificar->press();
        EXPECT_TRUE(w->fPanel->isEnabled());
        EXPECT_TRUE(w->fProductos->isVisible());
        EXPECT_FALSE(w->fDpto->isEnabled());
        // Whatever the page held goes first.
        for (int i = 0; i < 40; ++i) {
            // Editing starts in select mode, so pressing a key here only selects it for the
            // removal that follows. Each occupied slot raises one question, hence one answer
            // queued for each.
            if (w->lBoton(i)->text().isEmpty())
                continue;
            respuestas << true;
            w->bBoton(i)->press();
            w->bEliminar2->press();
        }
        // Switched on only after the clearing: in this mode a press places the current product
        // instead of selecting the slot.
        w->bModi->click();
        for (auto [slot, producto] : c.coloca) {
            vaAProducto(*w, producto);
            w->bBoton(slot)->press();
        }
        w->bAceptar->press();
        EXPECT_FALSE(w->editando());
        EXPECT_FALSE(w->fPanel->isEnabled());
        EXPECT_EQ(botones(20), c.pestana20);
        // The save must leave the list on the panel that was edited, not on its first row.
        EXPECT_EQ(w->cCódigo->caption().toInt(), c.panel);
    }
    // The removals leave their questions in `dialogos`, so it can't be expected empty; only error
    // notices are ruled out.
    EXPECT_EQ(lista(dialogos).find("Error"), std::string::npos) << lista(dialogos);
}

TEST_P(FrmCfgPaTest, AFailedSaveKeepsThePageOnScreenAndAsStored)
{
    // A stored button on slot 2 that the edit doesn't touch. It tells whether a failed save puts
    // back the rows of the page it was replacing.
    sql(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                       "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "
                       "(1, 20, 2, 20, 2010, 0, 0);"));
    auto *w = abre();
    familiaPruebas(*w);
    vaAPanel(*w, 20);
    w->bModificar->press();
    w->bModi->click();
    vaAProducto(*w, 2001);
    w->bBoton(0)->press();
    vaAProducto(*w, 2002);
    w->bBoton(1)->press();
    // Only product 2002 is refused, so 2001 on slot 0 could be written by itself; the check on the
    // stored rows makes sure the page isn't left half saved.
    rehusa("INSERT", QStringLiteral("Botones"), QStringLiteral("NEW.IdProducto = 2002"));
    w->bAceptar->press();
    dejaDeRehusar();
    // Asserted rather than expected, because the next check reads the first element.
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(
        QStringLiteral("Error al crear panel: Se ha producido un error, vuelva a intentarlo...")))
        << t(dialogos);
    EXPECT_TRUE(w->editando());
    // The screen keeps both the new placements and the button loaded from the database, so the
    // user can try again without placing anything twice.
    EXPECT_EQ(pagina(*w), "0:Prueba 01|1:Prueba 02|2:Prueba 10");
    EXPECT_EQ(botones(20), "2|20|2010|0|0 / 45|1|101|1|5");
    // Saving again writes the whole page.
    w->bAceptar->press();
    // The same edit goes through once the refusal is lifted, which shows that the failed attempt
    // left the window able to save.
    EXPECT_EQ(botones(20), "0|20|2001|0|0 / 1|20|2002|0|0 / 2|20|2010|0|0 / 45|1|101|1|5");
}

// Another terminal deletes the panel while this one edits its page: the save is refused with
// the notice and no button is written under the deleted panel.
TEST_P(FrmCfgPaTest, APageWhosePanelWasDeletedElsewhereIsNotWritten)
{
    auto *w = abre();
    familiaPruebas(*w);
    vaAPanel(*w, 20);
    w->bModificar->press();
    w->bModi->click();
    vaAProducto(*w, 2001);
    w->bBoton(0)->press();
    // A second connection plays the other terminal, so the deletion reaches the database without
    // this window hearing of it.
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // Only the panel's row is deleted. Its button 45 stays behind, so the final check expects that
    // row and nothing for product 2001.
    ASSERT_TRUE(b->exec(QStringLiteral("DELETE FROM Pestanas WHERE IdDepartamento = 1 AND "
                                       "IdCodigoPestana = 20"))
                    .ok());
    w->bAceptar->press();
    EXPECT_EQ(dialogos,
        QStringList { QStringLiteral("Error: Otro terminal ha borrado este registro mientras se "
                                     "editaba: no se ha guardado nada.") });
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(botones(20), "45|1|101|1|5");
}

TEST_P(FrmCfgPaTest, ASubPanelWithoutAPageIsRefusedAndNothingWritten)
{
    // Pages for sub-panels run from 1 to 8, so number 9 has none. The panel can still be listed
    // and edited, and the refusal comes only on saving.
    sql(QStringLiteral("UPDATE SubPestanas SET IdCodigoSubPestana = 9 WHERE IdCodigoPestana = 21"));
    auto *w = abre();
    familiaPruebas(*w);
    vaAPanel(*w, 21);
    w->bModificar->press();
    w->bModi->click();
    vaAProducto(*w, 2001);
    w->bBoton(0)->press();
    w->bAceptar->press();
    EXPECT_EQ(t(dialogos),
        "Error al crear panel: El SubPanel 9 no tiene página: un panel tiene los SubPaneles del 1 "
        "al 8...");
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(pagina(*w), "0:Prueba 01");
    // The refusal must come before anything is written: the parent's button on page 1 is still its
    // only row.
    EXPECT_EQ(botones(20), "45|1|101|1|5");
}

TEST_P(FrmCfgPaTest, APlacedProductShowsItsPictureWhenItsFileIsThere)
{
    // Turned on for this test only, over the fixture's "0"; the guard puts that value back when
    // the test body ends.
    QScopedValueRollback<QString> imagenes(terminal::Param.lActivaImagenesKUZ, QStringLiteral("1"));
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("boton2001.png"));
    QImage dibujo(40, 30, QImage::Format_RGB32);
    dibujo.fill(Qt::red);
    ASSERT_TRUE(dibujo.save(ruta));
    // Both products are marked as having a picture and get the real path; the next statement then
    // points 2002 at a file that doesn't exist.
    db().exec(QStringLiteral("UPDATE Productos SET TieneImagen = 1, Imagen = ? WHERE IdProducto "
                             "IN (2001, 2002)"),
        { ruta });
    db().exec(QStringLiteral("UPDATE Productos SET Imagen = ? WHERE IdProducto = 2002"),
        { ruta + QStringLiteral(".falta") });
    auto *w = abre();
    familiaPruebas(*w);
    vaAPanel(*w, 20);
    w->bModificar->press();
    w->bModi->click();
    struct Caso
    {
        int producto, slot;
        bool rotulo, dibujo;
    };
    // The three outcomes: 2001 has its file and shows the picture in place of the caption; 2002 is
    // marked as having one but the file is missing, so it falls back to the caption; 2003 has no
    // picture set and shows its caption.
    for (const Caso &c : { Caso { 2001, 0, false, true }, Caso { 2002, 1, true, false },
             Caso { 2003, 2, true, false } }) {
        SCOPED_TRACE(c.producto);
        vaAProducto(*w, c.producto);
        w->bBoton(c.slot)->press();
        EXPECT_EQ(w->lBoton(c.slot)->isVisibleTo(w), c.rotulo);
        EXPECT_EQ(!sales::panel::imagenBoton(w->bBoton(c.slot)).isNull(), c.dibujo);
    }
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, PlacingFillingAndRemovingButtons)
{
    auto *w = abre();
    familiaPruebas(*w);
    vaAPanel(*w, 20);
    w->bModificar->press();
    // Editing opens in select mode with slot 0 marked.
    EXPECT_EQ(w->nBotonSel, 0);
    EXPECT_TRUE(w->bSel->isChecked());
    EXPECT_TRUE(w->lSelSup->isVisible());

    // Select mode only moves the marks, even on a free slot.
    vaAProducto(*w, 2001);
    w->bBoton(12)->press();
    EXPECT_EQ(w->nBotonSel, 12);
    EXPECT_EQ(pagina(*w), "");
    // The marks take the width of the selected key, one starting above its top edge and the other
    // lying below its bottom edge.
    EXPECT_EQ(w->lSelSup->width(), w->bBoton(12)->width());
    EXPECT_LT(w->lSelSup->y(), w->bBoton(12)->y());
    EXPECT_GT(w->lSelInf->y(), w->bBoton(12)->y() + w->bBoton(12)->height());

    // The fill from the 3rd of 10 on free slots: 3 to 10 on slots 0 to 7, the list past its end.
    vaAProducto(*w, 2003);
    // Slot 12 is selected at this point, yet the fill starts at slot 0 and goes on from the list's
    // current product, one product to a slot.
    w->bPasaArt->press();
    EXPECT_EQ(pagina(*w),
        "0:Prueba 03|1:Prueba 04|2:Prueba 05|3:Prueba 06|4:Prueba 07|5:Prueba 08|6:Prueba "
        "09|7:Prueba 10");
    // When the list runs out the selection ends on the last slot, 39, and not on the last one
    // filled, 7.
    EXPECT_EQ(w->nBotonSel, 39);
    EXPECT_TRUE(w->Data1->eof());
    // These arrays are indexed by slot and hold the codes behind the captions: slot 0 has product
    // 2003 and slot 7 has family 20.
    EXPECT_EQ(sales::BotonIdProducto[0], 2003);
    EXPECT_EQ(sales::BotonIdCategoria[7], 20);
    // Its own colours for the personalised product, the family's for the others.
    EXPECT_EQ(t(QStringLiteral("%1/%2 %3/%4")
                      .arg(sales::panel::tag(w->bBoton(0)))
                      .arg(sales::panel::tag(w->lBoton(0)))
                      .arg(sales::panel::tag(w->bBoton(1)))
                      .arg(sales::panel::tag(w->lBoton(1)))),
        "12/1 2/14");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);

    // The fill from the first product meets slot 0 taken and is refused there: nothing more.
    vaAProducto(*w, 2001);
    // The first answer lets 2001 replace what slot 0 holds; the second refuses 2002 on slot 1. The
    // fill stops there, with the selection on slot 1 and the list on 2002, and slots 1 to 7 keep
    // their products.
    respuestas << true << false;
    w->bPasaArt->press();
    EXPECT_EQ(lista(dialogos),
        "Aviso: Este Botón ya posee contenido ¿Desea sustituirlo? / Aviso: Este Botón ya posee "
        "contenido ¿Desea sustituirlo?");
    EXPECT_EQ(pagina(*w),
        "0:Prueba 01|1:Prueba 04|2:Prueba 05|3:Prueba 06|4:Prueba 07|5:Prueba 08|6:Prueba "
        "09|7:Prueba 10");
    EXPECT_EQ(w->nBotonSel, 1);
    EXPECT_EQ(w->Data1->value(QStringLiteral("IdProducto")).toInt(), 2002);
    dialogos.clear();

    // Assign mode on a taken slot, answered Aceptar: replaced, the list stays.
    w->bModi->click();
    respuestas << true;
    // Unlike the fill, placing by hand doesn't move the list on, so the press on slot 20 below
    // places 2002 a second time, and without a question because that slot is free.
    w->bBoton(5)->press();
    EXPECT_EQ(t(w->lBoton(5)->text()), "Prueba 02");
    EXPECT_EQ(w->Data1->value(QStringLiteral("IdProducto")).toInt(), 2002);
    w->bBoton(20)->press();
    EXPECT_EQ(t(w->lBoton(20)->text()), "Prueba 02");
    EXPECT_EQ(lista(dialogos), "Aviso: Este Botón ya posee contenido ¿Desea sustituirlo?");
    dialogos.clear();

    // A removal asks with the caption, frees the slot grey, and keeps its codes.
    w->bSel->click();
    // Slot 3 holds 2006 from the first fill, which is the name the question must show.
    w->bBoton(3)->press();
    respuestas << true;
    w->bEliminar2->press();
    EXPECT_EQ(lista(dialogos), "Eliminar Botón: ¿Desea eliminar el Botón \n(Prueba 06)?");
    EXPECT_TRUE(w->lBoton(3)->text().isEmpty());
    EXPECT_EQ(sales::panel::fondoPintado(w->bBoton(3)), 7);
    // Only the caption and the colour are cleared. The product code stays in the array, and that
    // is what price mode reads a few lines below.
    EXPECT_EQ(sales::BotonIdProducto[3], 2006);
    dialogos.clear();
    // A free slot: no question.
    w->bEliminar2->press();
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);

    // Price mode opens the removed slot's product all the same.
    QString precio;
    // Reads the family and product the price window was opened with, then cancels it so no price
    // changes. Other dialogs go on to the common handling.
    otro = [&](QDialog &d) {
        if (auto *p = qobject_cast<maintenance::frmCPre *>(&d)) {
            precio = p->aCat->text() + u'/' + p->aCod->text();
            p->bCancelar->press();
            return true;
        }
        return false;
    };
    w->bModP->click();
    w->bBoton(3)->press();
    EXPECT_EQ(t(precio), "20/2006");
    w->bModP->click();

    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmCfgPa-edicion")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("frmCfgPa-edicion-1920"), QSize(1920, 1080)));

    // The save writes no row for the removed slot; Cancelar would have dropped it all.
    w->bAceptar->press();
    // Slot 3 is missing although its code is still in the array, so a leftover code is not enough
    // for a row to be saved. Slot 5 has its replacement, and 45 is untouched, being on another
    // page.
    EXPECT_EQ(botones(20),
        "0|20|2001|0|0 / 1|20|2004|0|0 / 2|20|2005|0|0 / 4|20|2007|0|0 / 5|20|2002|0|0 / "
        "6|20|2009|0|0 / 7|20|2010|0|0 / 20|20|2002|0|0 / 45|1|101|1|5");
    EXPECT_FALSE(w->bModP->isChecked());
}

TEST_P(FrmCfgPaTest, CancelDropsThePlacementsAndReloadsTheStoredPage)
{
    auto *w = abre();
    familiaPruebas(*w);
    // Panel 1 comes from the demo with a page of its own, so there is something to go back to.
    vaAPanel(*w, 1);
    const std::string antes = pagina(*w);
    w->bModificar->press();
    vaAProducto(*w, 2001);
    // A single answer is queued, so any further question during the fill is cancelled and ends it;
    // one replaced button is enough here.
    respuestas << true;
    w->bPasaArt->press();
    // Makes sure the fill changed the page; otherwise the comparison after cancelling would prove
    // nothing.
    EXPECT_NE(pagina(*w), antes);
    w->bCancelar->press();
    EXPECT_EQ(pagina(*w), antes);
    EXPECT_TRUE(w->fPaneles->isVisible());
    EXPECT_TRUE(w->fDpto->isEnabled());
}

TEST_P(FrmCfgPaTest, DeleteAsksWithTheCodeAndDescription)
{
    auto *w = abre();
    // Refusal comes first because accepting removes the panel both rounds need.
    for (bool acepta : { false, true }) {
        SCOPED_TRACE(acepta);
        dialogos.clear();
        vaAPanel(*w, 20);
        respuestas << acepta;
        w->bEliminar->press();
        EXPECT_EQ(lista(dialogos), "Eliminar Panel: ¿Desea eliminar el panel \n(20 - Pruebas)?");
        // The buttons are counted as well: on acceptance the one stored for a sub-panel's page
        // must go together with the panel's row.
        EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 1 AND "
                                "IdCodigoPestana = 20",
                      "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1 AND "
                      "IdCodigoPestana = 20" })),
            acepta ? "0 / 0" : "1 / 1");
    }
    // The list stands on its first panel again, the sub-panel 21 still in it.
    EXPECT_EQ(w->cCódigo->caption(), QStringLiteral("1"));
    EXPECT_TRUE(w->dcPaneles->findFirst([](const QSqlRecord &r) {
        return r.value(QStringLiteral("IdCodigoPestana")).toInt() == 21;
    }));
}

TEST_P(FrmCfgPaTest, OrderTakesAWholeNumberForAMainPanel)
{
    struct Caso
    {
        const char *nombre;
        int panel;
        const char *orden;
        const char *aviso; // the start of the notice, or none
        const char *ordenes; // panels 20 and 21's Orden afterwards
    };
    // The cases share one database: the 5 saved by the first remains the expected order after both
    // refusals, and the sub-panel keeps the 2 it was seeded with.
    const Caso casos[] = {
        { "a main panel", 20, "5", nullptr, "5 / 2" },
        { "not a whole number", 20, "12a", "Orden Panel: El orden ha de ser un número entero",
            "5 / 2" },
        { "a sub-panel", 21, "7", "Orden Panel: El panel 21 no es un panel principal", "5 / 2" },
    };
    auto *w = abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        vaAPanel(*w, c.panel);
        const int fila = w->dcPaneles->currentRow();
        w->cOrdenPanel->setText(QString::fromLatin1(c.orden));
        w->bOkOrden->press();
        // A null `aviso` expects a silent save; otherwise exactly one notice whose beginning
        // matches.
        if (c.aviso) {
            ASSERT_EQ(dialogos.size(), 1);
            EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8(c.aviso))) << t(dialogos);
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
        }
        // Both the save and the refusals must leave the list on the same row, so the user doesn't
        // lose the panel being ordered.
        EXPECT_EQ(w->dcPaneles->currentRow(), fila);
        EXPECT_EQ(lista(filas({ "SELECT Orden FROM Pestanas WHERE IdDepartamento = 1 AND "
                                "IdCodigoPestana IN (20, 21) ORDER BY IdCodigoPestana" })),
            c.ordenes);
    }
}

TEST_P(FrmCfgPaTest, ANewPanelLeftUnsavedPutsBackTheSelectedOne)
{
    QString modo;
    // Notes which mode the card was opened in and leaves it unsaved.
    otro = [&](QDialog &d) {
        if (auto *p = qobject_cast<sales::frmPanel *>(&d)) {
            modo = p->cModo->caption();
            d.reject();
            return true;
        }
        return false;
    };
    auto *w = abre();
    vaAPanel(*w, 20);
    w->bAlta->press();
    EXPECT_EQ(t(modo), "Nuevo Panel");
    // The window must show the panel that was selected before, not the blank of the abandoned one,
    // and must not enter editing.
    EXPECT_EQ(t({ w->cCódigo->caption(), w->cDesc->caption() }), "20|Pruebas");
    EXPECT_FALSE(w->editando());
    for (QWidget *toque : { static_cast<QWidget *>(w->cDesc),
             static_cast<QWidget *>(w->fSeleccionado), static_cast<QWidget *>(w->Label1) }) {
        // Cleared each time, so that a tap which opens nothing can't pass on the mode left by the
        // one before.
        modo.clear();
        QTest::mouseClick(toque, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(t(modo), "Modificar Panel") << toque->objectName().toStdString();
    }
}

TEST_P(FrmCfgPaTest, ANewPanelSavedByTheHeaderDialogIsSelectedForEditing)
{
    // Fills in the real card and presses its own accept button, so its checks and its insert run
    // as they would for a user.
    otro = [&](QDialog &d) {
        if (auto *p = qobject_cast<sales::frmPanel *>(&d)) {
            p->cCódigo->setText(QStringLiteral("30"));
            p->cDescripción->setText(QStringLiteral("Nuevo"));
            p->nOrdenPanel->setText(QStringLiteral("30"));
            p->bAceptar->press();
            return true;
        }
        return false;
    };
    auto *w = abre();
    w->bAlta->press();
    EXPECT_EQ(t({ w->cCódigo->caption(), w->cDesc->caption() }), "30|Nuevo");
    // A saved new panel goes straight to editing its page, which is still empty; an abandoned one
    // does not.
    EXPECT_TRUE(w->editando());
    EXPECT_TRUE(w->bSel->isChecked());
    EXPECT_EQ(pagina(*w), "");
    EXPECT_EQ(lista(filas({ "SELECT IdCodigoPestana, Descripcion FROM Pestanas WHERE "
                            "IdDepartamento = 1 AND IdCodigoPestana = 30" })),
        "30|Nuevo");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, SortingListsHiddenProductsAndAFamilyChoiceOnlyVisibleOnes)
{
    // One product is hidden, and 2001 is renamed to sort last by description while staying first
    // by number, so each listing below gives a different sequence.
    sql(QStringLiteral("UPDATE Productos SET NoVisible = 1 WHERE IdProducto = 2002;"
                       "UPDATE Productos SET Descripcion = 'Z última' WHERE IdProducto = 2001;"));
    auto codigos = [](const frmCfgPa &w) {
        QStringList c;
        for (int i = 0; i < w.Data1->rowCount(); ++i)
            c << w.Data1->value(i, QStringLiteral("IdProducto")).toString();
        return t(c);
    };
    // Stands in for a user choosing family 20: the picker's `oControl` points at the caller's
    // label, and writing the code there is how the choice gets back. The cast relies on that
    // control being a Label, as it is for this window.
    otro = [](QDialog &d) {
        if (d.objectName() == u"frmCateg") {
            auto &picker = static_cast<Form &>(d);
            static_cast<Label *>(picker.oControl.data())->setCaption(QStringLiteral("20"));
            d.accept();
            return true;
        }
        return false;
    };
    auto *w = abre();
    w->bModificar->press();
    w->bCategorías->press();
    EXPECT_EQ(w->cCategoría->caption(), QStringLiteral("Pruebas"));
    EXPECT_EQ(codigos(*w), "2001|2003|2004|2005|2006|2007|2008|2009|2010");
    EXPECT_EQ(w->Data1->currentRow(), 0);
    w->bOrdena->click();
    // Sorting loads the family again with the hidden 2002 included; a second press on the same
    // button reverses the direction.
    EXPECT_EQ(codigos(*w), "2002|2003|2004|2005|2006|2007|2008|2009|2010|2001");
    w->bOrdena->click();
    EXPECT_EQ(codigos(*w), "2001|2010|2009|2008|2007|2006|2005|2004|2003|2002");
    w->bOrdenNum->click();
    EXPECT_EQ(codigos(*w), "2001|2002|2003|2004|2005|2006|2007|2008|2009|2010");
    // A search's find: the family by code, hidden products too, on the product.
    w->posicionaProducto(20, 2005);
    EXPECT_EQ(w->Data1->value(QStringLiteral("IdProducto")).toInt(), 2005);
    EXPECT_EQ(codigos(*w), "2001|2002|2003|2004|2005|2006|2007|2008|2009|2010");
    // Choosing the family again drops the hidden product once more, so the wider listing does not
    // outlive the next choice.
    w->bCategorías->press();
    EXPECT_EQ(codigos(*w), "2001|2003|2004|2005|2006|2007|2008|2009|2010");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, CloseOnlyHidesTheWindowWithItsDepartment)
{
    // The window under test is itself the dialog shown here. On the first showing it is moved to
    // department 9; on the second the caption is left as found, so the final check sees what the
    // window kept.
    otro = [](QDialog &d) {
        if (auto *w = qobject_cast<frmCfgPa *>(&d)) {
            if (w->cCodDpto->caption() == u"1")
                w->cCodDpto->setCaption(QStringLiteral("9"));
            w->bCerrar->press();
            return true;
        }
        return false;
    };
    frmCfgPa::muestraModal(nullptr);
    ASSERT_TRUE(Forms::loaded<frmCfgPa>());
    // The terminal's department changes between the two showings: a window built anew would start
    // from it, while one that was only hidden still has 9. The fixture's guard puts the parameter
    // back.
    terminal::Param.nCodDpto = 2;
    frmCfgPa::muestraModal(nullptr);
    EXPECT_EQ(Forms::get<frmCfgPa>()->cCodDpto->caption(), QStringLiteral("9"));
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

TEST_P(FrmCfgPaTest, WithoutAFamilyTheWindowSaysSoOnceAndGoes)
{
    dropStatisticsViews();
    // Products go before the families they belong to.
    sql(QStringLiteral("DELETE FROM Productos; DELETE FROM Categorias;"));
    frmCfgPa::muestraModal(nullptr);
    // The whole text is compared, so a notice repeated would fail the test; the window must also
    // be unloaded, not just hidden.
    EXPECT_EQ(t(dialogos), "Añada Categorías: Debe crear antes una categoría...");
    EXPECT_FALSE(Forms::loaded<frmCfgPa>());
}

TEST_P(FrmCfgPaTest, FitsTheScreenOnlyWhenTheTerminalAsks)
{
    struct Caso
    {
        const char *ajustar;
        double fx, fy;
    };
    const std::optional<double> ancho = terminal::ProporcionAncho, alto = terminal::ProporcionAlto;
    const QString ajustar = terminal::Param.lAjustarPantalla;
    // The factors are those of a 1920 x 1080 display over a 1024 x 768 design: 1920 / 1024 = 1.875
    // and 1080 / 768 = 1.40625. They are set for both cases, so with "0" the design size shows
    // that the setting alone decides.
    for (const Caso &c : { Caso { "0", 1.0, 1.0 }, Caso { "1", 1.875, 1.40625 } }) {
        SCOPED_TRACE(c.ajustar);
        // Set before the window is opened, and the window is unloaded after each case, so that
        // each size comes from a newly built window.
        terminal::Param.lAjustarPantalla = QString::fromLatin1(c.ajustar);
        terminal::ProporcionAncho = 1.875;
        terminal::ProporcionAlto = 1.40625;
        auto *w = abre();
        EXPECT_EQ(w->width(), qRound(w->twips(15168) * c.fx));
        EXPECT_EQ(w->height(), qRound(w->twips(10848) * c.fy));
        familiaPruebas(*w);
        vaAPanel(*w, 20);
        w->bModificar->press();
        w->bBoton(7)->press();
        EXPECT_EQ(w->lSelSup->width(), w->bBoton(7)->width());
        // Two pixels are allowed for rounding when the key is scaled.
        EXPECT_NEAR(w->bBoton(7)->width(), w->twips(1200) * c.fx, 2);
        if (c.fx > 1) {
            EXPECT_TRUE(test::guardaEnPantalla(
                *w, QStringLiteral("frmCfgPa-edicion-1920-ajustada"), QSize(1920, 1080)));
        }
        Forms::unload<frmCfgPa>();
    }
    // The saved values go back by hand here, as the fixture guards none of these three.
    terminal::ProporcionAncho = ancho;
    terminal::ProporcionAlto = alto;
    terminal::Param.lAjustarPantalla = ajustar;
}

// Rounded keys and sample where the terminal fits the window and rounds its buttons: the 40
// keys of the page and the sample clipped at their fitted size with corners of 20 px; square
// ones otherwise, and whenever the window keeps its design size.
TEST_P(FrmCfgPaTest, TheKeysAndTheSampleAreRoundedWhereTheTerminalAsks)
{
    struct Caso
    {
        const char *ajustar;
        quint8 redondear;
        QSize pantalla; // the display the sales screen measured, 1024 x 768 its design
        bool redondos;
    };
    // The first case scales by exactly 1 and still expects round keys: it is the setting to fit
    // the window that counts, not whether its size changes. Each of the last two turns off one of
    // the two settings and expects square keys.
    const Caso casos[] = {
        { "1", 1, QSize(1024, 768), true },
        { "1", 1, QSize(1920, 1080), true },
        { "1", 0, QSize(1920, 1080), false },
        { "0", 1, QSize(1920, 1080), false },
    };
    // With no new value given, each guard just stores the present one and restores it when the
    // test ends, however it ends.
    const QScopedValueRollback ancho(terminal::ProporcionAncho);
    const QScopedValueRollback alto(terminal::ProporcionAlto);
    const QScopedValueRollback ajustar(terminal::Param.lAjustarPantalla);
    const QScopedValueRollback redondear(terminal::Param.lRedondearBotonesKUZ);
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message()
            << c.ajustar << " " << int(c.redondear) << " " << c.pantalla.width());
        terminal::Param.lAjustarPantalla = QString::fromLatin1(c.ajustar);
        terminal::Param.lRedondearBotonesKUZ = c.redondear;
        terminal::ProporcionAncho = c.pantalla.width() / 1024.0;
        terminal::ProporcionAlto = c.pantalla.height() / 768.0;
        auto *w = abre();
        QList<QWidget *> teclas;
        for (int i = 0; i < 40; ++i)
            teclas << w->bBoton(i);
        teclas << w->bMuestra;
        for (QWidget *b : teclas) {
            SCOPED_TRACE(b->objectName().toStdString() + " "
                + b->property("index").toString().toStdString());
            // An unset mask reads back as an empty region, which is how a square key is
            // recognised.
            const QRegion mascara = b->mask();
            if (!c.redondos) {
                EXPECT_TRUE(mascara.isEmpty());
                continue;
            }
            // The bounds must match the fitted key, which catches a mask made before the key was
            // scaled. The four corner pixels must then lie outside it and the centre inside.
            EXPECT_EQ(mascara.boundingRect(), b->rect());
            for (const QPoint esquina : { QPoint(0, 0), QPoint(b->width() - 1, 0),
                     QPoint(0, b->height() - 1), QPoint(b->width() - 1, b->height() - 1) })
                EXPECT_FALSE(mascara.contains(esquina)) << esquina.x() << "," << esquina.y();
            EXPECT_TRUE(mascara.contains(b->rect().center()));
        }
        if (c.redondos) {
            familiaPruebas(*w);
            vaAPanel(*w, 20);
            w->bModificar->press();
            w->bPasaArt->press(); // the ten products on the first keys, in their colours
            EXPECT_TRUE(test::guardaEnPantalla(
                *w, QStringLiteral("frmCfgPa-redondos-%1").arg(c.pantalla.width()), c.pantalla));
        }
        // The same window would otherwise be handed out again with the masks and size of the case
        // before.
        Forms::unload<frmCfgPa>();
    }
}

// A tap on the selected panel's description, as a finger makes it, opens the panel's card once,
// and so does a tap on the frame around it.
TEST_P(FrmCfgPaTest, ATapOnTheSelectedPanelOpensItsCardOnce)
{
    int abiertas = 0;
    // Counts the cards opened and rejects each one, so the panel stays as it was for the next tap.
    otro = [&](QDialog &d) {
        if (d.objectName() != u"frmPanel")
            return false;
        ++abiertas;
        d.reject();
        return true;
    };
    auto *w = abre();
    // The description, another label and the frame are tapped in turn. Qt passes a mouse event
    // that a child ignores on to its parent, so a tap that both levels handled would open the card
    // twice; hence the exact count of one.
    for (QWidget *donde : { static_cast<QWidget *>(w->cDesc), static_cast<QWidget *>(w->Label2),
             static_cast<QWidget *>(w->fSeleccionado) }) {
        SCOPED_TRACE(t(donde->objectName()));
        abiertas = 0;
        QTest::mouseClick(donde, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(abiertas, 1);
    }
}

KUZ_INSTANTIATE_DB_TEST(FrmCfgPaTest);

} // namespace frm_cfgpa_tests
