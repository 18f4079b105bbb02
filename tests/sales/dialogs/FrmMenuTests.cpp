// The menu composition editor: what its first activation loads in each mode, the product
// list and its family picker, placing products on the keys one by one or all at once,
// emptying keys, and the opener the product form calls.
#include "dialogs/Avisos.h"
#include "dialogs/EditoresOpciones.h"
#include "maintenance/frmCateg.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/dialogs/frmMenu.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "sales/panel/PanelVentana.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace frm_menu_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using sales::frmMenu;
using Modo = frmMenu::Modo;

// 60 characters, accents among them.
const QString kLargo = QStringLiteral("Tónica con limón ").repeated(4).left(60);
namespace panel = kuz::sales::panel;

// Family 1 (light cyan on black) holds the product being composed, Ginebra 1/10, a visible
// tonic and a hidden whisky; family 2 (white on red) holds six mixers: a tonic with a
// supplement of 0.10 that asks for a description, an orange with colours of its own, a hidden
// lemon, a product whose description, supplement and flags are Null, a cola and a water.
class FrmMenuVentana : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lModoConsulta = 0;
        panel::cTipoPlantilla = QStringLiteral("Atributos");
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion, CTexto, CFondo) VALUES "
            "(1, 'Bebidas', 0, 11), (2, 'Refrescos', 15, 4);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, SuplementoMenu, "
            "DescLibre, Personalizado, CFondo, CTexto, NoVisible) VALUES "
            "(1, 10, 'Ginebra', 0, 0, 0, NULL, NULL, 0), (1, 11, 'Tónica', 0, 0, 0, NULL, NULL, "
            "0), "
            "(1, 12, 'Whisky', 0, 0, 0, NULL, NULL, 1), "
            "(2, 20, 'Tónica', 0.10, 1, 0, NULL, NULL, 0), "
            "(2, 21, 'Naranja', 0.20, 0, 1, 6, 14, 0), (2, 22, 'Limón', 0, 0, 0, NULL, NULL, 1), "
            "(2, 23, NULL, NULL, NULL, NULL, NULL, NULL, 0), "
            "(2, 24, 'Cola', 0, 0, 0, NULL, NULL, 0), (2, 25, 'Agua', 0, 0, 0, NULL, NULL, 0)"));
        responde();
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unload<frmMenu>();
        Forms::unload<maintenance::frmCateg>();
        lModoConsulta = 0;
        panel::cTipoPlantilla.clear();
        dialogs::RegistraEditorOpciones(QStringLiteral("frmMenu"), {});
        DbTest::TearDown();
    }

    // Notices and questions are kept as "title: text"; a question takes the next answer
    // (Aceptar or Sí when true, none left: false); `otro` gets any other dialog.
    void responde()
    {
        Modal::script([this](QDialog &d) {
            vistos << test::textoDialogo(d);
            if (auto *mb = qobject_cast<QMessageBox *>(&d)) {
                if (!mb->button(QMessageBox::Yes)) {
                    mb->accept();
                    return;
                }
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                mb->button(si ? QMessageBox::Yes : QMessageBox::No)->click();
                return;
            }
            if (otro) {
                otro(d);
                return;
            }
            if (d.objectName() == u"frmMsgBox") {
                const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                d.findChild<TouchButton *>(
                     si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"))
                    ->press();
                return;
            }
            if (auto *b = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                b->press();
            if (d.isVisible())
                d.accept();
        });
    }

    // The editor for product (categoria, producto) in `modo`, after its first activation.
    frmMenu *abre(Modo modo, int categoria = 1, int producto = 10)
    {
        Forms::unload<frmMenu>();
        auto *w = Forms::get<frmMenu>();
        w->cCate->setCaption(QString::number(categoria));
        w->cCódigoC->setCaption(QString::number(producto));
        w->cMenu->setCaption(QStringLiteral("Ginebra"));
        w->lCombinados = modo == Modo::Composicion;
        panel::cTipoPlantilla = modo == Modo::Composicion ? QStringLiteral("Combinados")
            : modo == Modo::GrupoArticulos                ? QStringLiteral("Grupos")
                                                          : QStringLiteral("Atributos");
        w->activate();
        vistos.clear();
        return w;
    }

    // Family `id` chosen through the family picker.
    void eligeFamilia(frmMenu &w, int id)
    {
        otro = [id](QDialog &d) {
            auto &c = static_cast<maintenance::frmCateg &>(d);
            EXPECT_TRUE(frmCategEsSelector());
            EXPECT_TRUE(c.Data1->findFirst([id](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdCategoria")).toInt() == id;
            }));
            c.bAceptar2_Click();
        };
        w.cCategoría_Click();
        otro = {};
        vistos.clear();
    }

    static bool frmCategEsSelector() { return maintenance::frmCateg::esSelector(); }

    // The list's product codes in their order.
    static QStringList lista(const frmMenu &w)
    {
        QStringList c;
        for (int i = 0; i < w.Data1->rowCount(); ++i)
            c << w.Data1->value(i, QStringLiteral("IdProducto")).toString();
        return c;
    }

    static int actual(const frmMenu &w)
    {
        return w.Data1->value(QStringLiteral("IdProducto")).toInt();
    }

    // The keys that hold something, as "key:caption:family/product:background/text" with the
    // mode's identity and the tags.
    static QStringList teclas(const frmMenu &w)
    {
        QStringList t;
        for (int i = 0; i < w.bBoton.count(); ++i) {
            if (w.lBoton(i)->text().isEmpty())
                continue;
            t << QStringLiteral("%1:%2:%3/%4:%5/%6")
                     .arg(i)
                     .arg(w.lBoton(i)->text())
                     .arg(w.categoriaBoton(i))
                     .arg(w.productoBoton(i))
                     .arg(panel::tag(w.bBoton(i)))
                     .arg(panel::tag(w.lBoton(i)));
        }
        return t;
    }

    QStringList guardado(Modo modo);
    frmMenu *panelGuardable(Modo modo);

    QStringList vistos;
    QList<bool> respuestas;
    std::function<void(QDialog &)> otro;
};

// Each mode loads its own table with the product being composed into its own identity arrays;
// the list opens on the first family's visible products and the click mode on edition.
TEST_P(FrmMenuVentana, TheFirstActivationLoadsTheModesPage)
{
    sql(QStringLiteral(
        "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, CTexto, "
        "CFondo) VALUES (1, 10, 2, 20, 'Con tónica', 3, 0, 11), (1, 11, 2, 24, 'Otra', 0, 0, 1);"
        "INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, CTexto, "
        "CFondo) VALUES (1, 10, 41, 2, 24, 1, 14);"
        "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
        "Descripcion, CTexto, CFondo, Precio, DescLibre) VALUES "
        "(1, 10, 55, 2, 21, 'Naranja', 14, 6, 0.30, 1)"));
    struct Caso
    {
        Modo modo;
        QStringList teclas;
        bool seleccion; // identity in OpcionSel*
    };
    const Caso casos[] = {
        { Modo::Composicion, { "3:Con tónica:2/20:11/0" }, false },
        { Modo::GrupoArticulos, { "41:Cola:2/24:14/1" }, true },
        { Modo::Opciones, { "55:Naranja:2/21:6/14" }, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.modo));
        // What another window left in the arrays does not show through.
        sales::OpcionIdCategoria.fill(7);
        sales::OpcionSelIdCategoria.fill(7);
        frmMenu *w = abre(c.modo);
        EXPECT_EQ(w->modo(), c.modo);
        EXPECT_EQ(teclas(*w), c.teclas);
        const int k = c.teclas.first().section(u':', 0, 0).toInt();
        EXPECT_EQ((c.seleccion ? sales::OpcionSelIdProducto : sales::OpcionIdProducto)[size_t(k)],
            c.teclas.first().section(u':', 2, 2).section(u'/', 1).toInt());
        EXPECT_EQ((c.seleccion ? sales::OpcionIdCategoria : sales::OpcionSelIdCategoria)[0], 0);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuración del Menú    (10 - Ginebra)"));
        EXPECT_EQ(w->cCodCategoría->caption(), QStringLiteral("1"));
        EXPECT_EQ(w->cCategoría->caption(), QStringLiteral("Bebidas"));
        EXPECT_EQ(lista(*w), (QStringList { "10", "11" }));
        EXPECT_TRUE(w->bModi->value());
        EXPECT_FALSE(w->bSel->value());
        EXPECT_EQ(w->ultimoGuardado(), c.modo == Modo::Opciones ? 55 : 39);
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    }
    frmMenu *w = abre(Modo::Opciones);
    EXPECT_EQ(sales::OpcionSuplemento[55].toString(2), QStringLiteral("0,30"));
    EXPECT_TRUE(sales::BotonDescLibre[55]);
    // A later activation (back from a dialog) loads nothing again.
    w->lBoton_Click(0);
    w->activate();
    EXPECT_EQ(teclas(*w), (QStringList { "0:Ginebra:1/10:11/0", "55:Naranja:2/21:6/14" }));
}

// Without a family the notice shows and the window closes with its page as loaded.
TEST_P(FrmMenuVentana, WithoutAFamilyItNoticesAndCloses)
{
    sql(QStringLiteral("DELETE FROM Productos; DELETE FROM Categorias;"
                       "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, "
                       "Descripcion, Orden) VALUES (1, 10, 2, 20, 'Tónica', 0)"));
    Forms::unload<frmMenu>();
    auto *w = Forms::get<frmMenu>();
    w->cCate->setCaption(QStringLiteral("1"));
    w->cCódigoC->setCaption(QStringLiteral("10"));
    w->lCombinados = true;
    w->activate();
    EXPECT_EQ(vistos, QStringList { "Añada Categorías: Debe crear antes una categoría..." });
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    EXPECT_TRUE(teclas(*w).isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuración del Menú"));
}

// A click in edition places the current product: its identity in the mode's arrays, its
// description, its supplement and flag, and its own colours or its family's; a Null value
// places 0 or the empty text and the rest still goes on.
TEST_P(FrmMenuVentana, AClickPlacesTheCurrentProduct)
{
    struct Caso
    {
        Modo modo;
        int producto;
        QString tecla;
        QString suplemento;
        bool descLibre;
    };
    const Caso casos[] = {
        { Modo::Composicion, 20, "4:Tónica:2/20:4/15", "0,10", true },
        { Modo::GrupoArticulos, 21, "4:Naranja:2/21:6/14", "0,20", false },
        { Modo::Opciones, 23, "", "0,00", false },
        { Modo::Opciones, 20, "4:Tónica:2/20:4/15", "0,10", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(int(c.modo)) + "/" + std::to_string(c.producto));
        sales::OpcionSuplemento[4] = Importe::fromText(QStringLiteral("9")).value();
        sales::BotonDescLibre[4] = true;
        frmMenu *w = abre(c.modo);
        eligeFamilia(*w, 2);
        ASSERT_TRUE(w->Data1->findFirst([&c](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == c.producto;
        }));
        w->lBoton_Click(4);
        EXPECT_EQ(w->nBotonActual, 4);
        EXPECT_EQ(teclas(*w), c.tecla.isEmpty() ? QStringList() : QStringList { c.tecla });
        EXPECT_EQ(w->productoBoton(4), c.producto);
        EXPECT_EQ(sales::OpcionSuplemento[4].toString(2), c.suplemento);
        EXPECT_EQ(sales::BotonDescLibre[4], c.descLibre);
        if (c.tecla.isEmpty()) {
            // The product without a description: nothing shows, its family's colours do.
            EXPECT_EQ(panel::tag(w->bBoton(4)), 4);
            EXPECT_EQ(panel::tag(w->lBoton(4)), 15);
        }
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    }
}

// A key that holds something is replaced only when the question is accepted.
TEST_P(FrmMenuVentana, AFilledKeyIsReplacedOnlyOnAceptar)
{
    frmMenu *w = abre(Modo::Composicion);
    w->lBoton_Click(2); // Ginebra
    w->bAbajoM_Click(); // Tónica
    respuestas = { false };
    w->lBoton_Click(2);
    EXPECT_EQ(vistos, QStringList { "Aviso: Este Botón ya posee contenido ¿Desea sustituirlo?" });
    EXPECT_EQ(teclas(*w), QStringList { "2:Ginebra:1/10:11/0" });
    respuestas = { true };
    w->lBoton_Click(2);
    EXPECT_EQ(teclas(*w), QStringList { "2:Tónica:1/11:11/0" });
}

// In selection mode, and with an empty list in edition, a click only moves the marks; the
// two mode keys exclude each other.
TEST_P(FrmMenuVentana, SelectionModeAndAnEmptyListOnlySelect)
{
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (3, 'Vacía')"));
    frmMenu *w = abre(Modo::Opciones);
    w->bSel->click();
    EXPECT_TRUE(w->bSel->value());
    EXPECT_FALSE(w->bModi->value());
    w->bSel->click(); // pressing the key that is down keeps it down
    EXPECT_TRUE(w->bSel->value());
    w->lBoton_Click(9);
    EXPECT_EQ(w->nBotonActual, 9);
    EXPECT_EQ(w->marcaSup(),
        QLineF(frmMenu::izquierdaTecla(9) - 10, frmMenu::arribaTecla(9) - 10,
            frmMenu::izquierdaTecla(9) + 740, frmMenu::arribaTecla(9) - 10));
    EXPECT_TRUE(w->lSelSup->isVisibleTo(w));
    EXPECT_TRUE(teclas(*w).isEmpty());

    w->bModi->click();
    EXPECT_FALSE(w->bSel->value());
    eligeFamilia(*w, 3);
    EXPECT_TRUE(w->Data1->isEmpty());
    w->lBoton_Click(12);
    EXPECT_EQ(w->nBotonActual, 12);
    EXPECT_TRUE(teclas(*w).isEmpty());
}

// The list: the picker shows a family's hidden products too, in code order; the two sorts by
// description; the arrow keys stop at the ends; a cancelled picker changes nothing.
TEST_P(FrmMenuVentana, TheListBrowsesAnyFamily)
{
    frmMenu *w = abre(Modo::Composicion);
    eligeFamilia(*w, 2);
    EXPECT_EQ(w->cCategoría->caption(), QStringLiteral("Refrescos"));
    EXPECT_EQ(lista(*w), (QStringList { "20", "21", "22", "23", "24", "25" }));
    EXPECT_EQ(lModoConsulta, 0);
    w->bAlta_Click();
    EXPECT_EQ(lista(*w), (QStringList { "23", "25", "24", "22", "21", "20" }));
    w->OrdALf_Click();
    EXPECT_EQ(lista(*w), (QStringList { "20", "21", "22", "24", "25", "23" }));

    w->bArribaM_Click();
    EXPECT_EQ(actual(*w), 20);
    w->Data1->moveTo(-1);
    w->bArribaM_Click();
    EXPECT_EQ(actual(*w), 20);
    w->Data1->moveLast();
    w->bAbajoM_Click();
    EXPECT_EQ(actual(*w), 23);
    w->Data1->moveTo(w->Data1->rowCount());
    w->bAbajoM_Click();
    EXPECT_EQ(actual(*w), 23);
    w->bArribaM_Click();
    EXPECT_EQ(actual(*w), 25);

    otro = [](QDialog &d) { static_cast<maintenance::frmCateg &>(d).bCancelar2_Click(); };
    w->cCategoría_Click();
    EXPECT_EQ(w->cCodCategoría->caption(), QStringLiteral("2"));
    EXPECT_EQ(lista(*w).size(), 6);
    EXPECT_EQ(lModoConsulta, 0);
}

// The transfer starts at the list's current product, fills keys 0 to 39 in turn with price
// and flag as a single placement does, and ends at the first refused replacement; after it a
// click places the list's last product.
TEST_P(FrmMenuVentana, TheTransferFillsTheKeysFromTheCurrentProduct)
{
    frmMenu *w = abre(Modo::Opciones);
    eligeFamilia(*w, 2);
    w->Data1->moveTo(4); // the fifth product, Cola
    w->bPasarArticulos_Click();
    EXPECT_EQ(teclas(*w), (QStringList { "0:Cola:2/24:4/15", "1:Agua:2/25:4/15" }));
    EXPECT_EQ(w->nBotonActual, 39);
    EXPECT_TRUE(vistos.isEmpty());

    w->Data1->moveFirst();
    w->bPasarArticulos_Click();
    EXPECT_EQ(vistos, QStringList { "Aviso: Este Botón ya posee contenido ¿Desea sustituirlo?" });
    EXPECT_EQ(teclas(*w), (QStringList { "0:Cola:2/24:4/15", "1:Agua:2/25:4/15" }));
    EXPECT_EQ(w->nBotonActual, 0);

    vistos.clear();
    respuestas = { true, true };
    w->bPasarArticulos_Click();
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(teclas(*w),
        (QStringList { "0:Tónica:2/20:4/15", "1:Naranja:2/21:6/14", "2:Limón:2/22:4/15",
            "4:Cola:2/24:4/15", "5:Agua:2/25:4/15" }));
    EXPECT_EQ(sales::OpcionSuplemento[0].toString(2), QStringLiteral("0,10"));
    EXPECT_TRUE(sales::BotonDescLibre[0]);
    EXPECT_EQ(sales::OpcionSuplemento[1].toString(2), QStringLiteral("0,20"));
    EXPECT_FALSE(sales::BotonDescLibre[1]);
    EXPECT_TRUE(w->Data1->eof());

    w->lBoton_Click(50);
    EXPECT_EQ(teclas(*w).last(), QStringLiteral("50:Agua:2/25:4/15"));
}

// Emptying: an empty key asks nothing; a filled one asks and goes grey; the whole page asks in
// the yes/no box and starts again on Sí only.
TEST_P(FrmMenuVentana, EmptyingKeysAsksFirst)
{
    frmMenu *w = abre(Modo::Composicion);
    w->lBoton_Click(6);
    w->lBoton_Click(8);
    w->bSel->click();
    w->lBoton_Click(7);
    w->bEliminar2_Click();
    EXPECT_TRUE(vistos.isEmpty());

    w->lBoton_Click(6);
    respuestas = { false };
    w->bEliminar2_Click();
    EXPECT_EQ(vistos, QStringList { "Eliminar Botón: ¿Desea eliminar el Botón \n(Ginebra)?" });
    EXPECT_EQ(teclas(*w).size(), 2);
    respuestas = { true };
    w->bEliminar2_Click();
    EXPECT_EQ(teclas(*w), QStringList { "8:Ginebra:1/10:11/0" });
    EXPECT_EQ(panel::fondoPintado(w->bBoton(6)), 7);

    vistos.clear();
    respuestas = { false };
    w->Command1_Click();
    EXPECT_EQ(vistos,
        QStringList { "Elige opción: ¿Deseas borrar todos los atributos del producto?(Si/No)" });
    EXPECT_EQ(teclas(*w).size(), 1);
    respuestas = { true };
    w->Command1_Click();
    EXPECT_TRUE(teclas(*w).isEmpty());
    EXPECT_EQ(sales::OpcionIdProducto[8], 0);
}

// The product form's opener hands over the product, the mode and the template kind, and shows
// the editor modally; closing it writes nothing.
TEST_P(FrmMenuVentana, TheOpenerShowsTheEditorForTheProduct)
{
    sales::registraEditorMenu();
    dialogs::AperturaEditorOpciones a;
    a.cCate = QStringLiteral("1");
    a.cCodigo = QStringLiteral("10");
    a.cDesc = QStringLiteral("Ginebra");
    a.cCategoriaNombre = QStringLiteral("Bebidas");
    a.lCombinados = true;
    a.cTipoPlantilla = QStringLiteral("Combinados");
    QString visto;
    otro = [&visto](QDialog &d) {
        auto &m = static_cast<frmMenu &>(d);
        visto = QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(m.cCate->caption(), m.cCódigoC->caption(), m.cMenu->caption(),
                        m.cNombrePlantilla, panel::cTipoPlantilla)
                    .arg(int(m.modo()));
        m.lBoton_Click(0);
        m.bCerrar->press();
    };
    EXPECT_TRUE(dialogs::AbreEditorOpciones(QStringLiteral("frmMenu"), nullptr, a));
    EXPECT_EQ(visto, QStringLiteral("1|10|Ginebra|Bebidas|Combinados|0"));
    EXPECT_FALSE(Forms::loaded<frmMenu>());
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Nexo" }), QStringList { "0" });
}

// The rows of family 1 in the mode's table.
QStringList FrmMenuVentana::guardado(Modo modo)
{
    switch (modo) {
    case Modo::Composicion:
        return filas({ "SELECT IdProducto, Orden, Categoria, Codigo, Descripcion, CFondo, CTexto "
                       "FROM Nexo WHERE IdCategoria = 1 ORDER BY IdProducto, Orden" });
    case Modo::GrupoArticulos:
        return filas({ "SELECT IdProducto, Orden, Categoria, Codigo, CFondo, CTexto FROM "
                       "Grupos_Articulos WHERE IdCategoria = 1 ORDER BY IdProducto, Orden" });
    case Modo::Opciones:
        break;
    }
    return filas({ "SELECT IdProducto, IdCodAtributo, Orden, Categoria, Codigo, Descripcion, "
                   "CFondo, CTexto, CAST(ROUND(Precio * 100) AS INTEGER), DescLibre FROM "
                   "Atributos WHERE IdCategoria = 1 ORDER BY IdProducto, IdCodAtributo" });
}

// Keys 0 (Ginebra, tags 11/0), 1 (Tónica 2/20 with a 60-character caption and no tags) and
// 45 (Naranja 2/21) on the editor of 1/10, over stored rows at 7 of 1/10 and 1/11.
frmMenu *FrmMenuVentana::panelGuardable(Modo modo)
{
    sql(QStringLiteral(
        "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, CTexto, "
        "CFondo) VALUES (1, 10, 2, 24, 'Cola', 7, 0, 3), (1, 11, 2, 24, 'Cola', 7, 0, 3), "
        "(2, 20, 2, 24, 'Cola', 7, 0, 3);"
        "INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, CTexto, "
        "CFondo) VALUES (1, 10, 7, 2, 24, 0, 3), (1, 11, 7, 2, 24, 0, 3), (2, 20, 7, 2, 24, 0, 3);"
        "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
        "Descripcion, CTexto, CFondo, Precio, DescLibre) VALUES "
        "(1, 10, 7, 2, 24, 'Cola', 0, 3, 1, 1), (1, 11, 7, 2, 24, 'Cola', 0, 3, 1, 1), "
        "(2, 20, 7, 2, 24, 'Cola', 0, 3, 1, 1)"));
    frmMenu *w = abre(modo);
    w->bSel->click(); // key 7 holds the stored Cola: emptied
    w->lBoton_Click(7);
    respuestas = { true };
    w->bEliminar2_Click();
    w->bModi->click();
    w->lBoton_Click(0);
    eligeFamilia(*w, 2);
    w->lBoton_Click(1);
    w->lBoton(1)->setText(kLargo);
    panel::setTag(w->bBoton(1), -1);
    panel::setTag(w->lBoton(1), -1);
    w->bAbajoM_Click();
    w->lBoton_Click(45);
    vistos.clear();
    return w;
}

const QString kPreguntaFamilia
    = QStringLiteral("Elige opción: ¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)");

// Accepted with No to the family question (asked in composition and option modes only): the
// product's rows are the keys of the mode's range, empty tags as 1 and 10, captions cut to
// 50; supplement and flag in option mode; the other products keep theirs.
TEST_P(FrmMenuVentana, AcceptSavesTheProductsPageOfTheMode)
{
    const QString cortado = kLargo.left(50);
    struct Caso
    {
        Modo modo;
        QStringList filas;
    };
    const Caso casos[] = {
        { Modo::Composicion,
            { "10|0|1|10|Ginebra|11|0", "10|1|2|20|" + cortado + "|1|10", "11|7|2|24|Cola|3|0" } },
        { Modo::GrupoArticulos, { "10|0|1|10|11|0", "10|1|2|20|1|10", "11|7|2|24|3|0" } },
        { Modo::Opciones,
            { "10|0|0|1|10|Ginebra|11|0|0|0", "10|1|1|2|20|" + cortado + "|1|10|10|1",
                "10|45|45|2|21|Naranja|6|14|20|0", "11|7|0|2|24|Cola|3|0|100|1" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.modo));
        sql(QStringLiteral(
            "DELETE FROM Nexo; DELETE FROM Grupos_Articulos; DELETE FROM Atributos"));
        frmMenu *w = panelGuardable(c.modo);
        respuestas = { false };
        w->bAceptar->press();
        EXPECT_EQ(vistos,
            c.modo == Modo::GrupoArticulos ? QStringList() : QStringList { kPreguntaFamilia });
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
        EXPECT_EQ(guardado(c.modo), c.filas);
        EXPECT_EQ(
            filas({ "SELECT COUNT(*) FROM Productos WHERE Compuesto = 1" }), QStringList { "0" });
    }
}

// Another terminal saves the product's page while it is edited here, in each mode's table. A key
// it fills that this page left alone stays as it left it; the key this page emptied and it
// changed refuses the save, naming the key, and nothing is written.
TEST_P(FrmMenuVentana, ASaveKeepsAKeyAnotherTerminalFilledAndRefusesOneBothChanged)
{
    struct Caso
    {
        Modo modo;
        const char *tabla;
        const char *clave;
        const char *llena;
    };
    const Caso casos[] = {
        { Modo::Composicion, "Nexo", "Orden",
            "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "CTexto, CFondo) VALUES (1, 10, 2, 25, 'Agua', 3, 0, 3)" },
        { Modo::GrupoArticulos, "Grupos_Articulos", "Orden",
            "INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, "
            "CTexto, CFondo) VALUES (1, 10, 3, 2, 25, 0, 3)" },
        { Modo::Opciones, "Atributos", "IdCodAtributo",
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, CTexto, CFondo, Precio, DescLibre) VALUES (1, 10, 3, 2, 25, 'Agua', 0, "
            "3, 0, 0)" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        const QString tabla = QString::fromUtf8(c.tabla), clave = QString::fromUtf8(c.clave);
        const auto codigo = [&](int tecla) {
            const auto r = b->first(QStringLiteral("SELECT Codigo FROM %1 WHERE IdCategoria = 1 "
                                                   "AND IdProducto = 10 AND %2 = ?")
                                        .arg(tabla, clave),
                { tecla });
            EXPECT_TRUE(r.ok());
            return r.ok() && r->has_value() ? (*r)->value(0).toInt() : 0;
        };
        for (const bool mismo : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(tabla).arg(mismo).toStdString());
            sql(QStringLiteral(
                "DELETE FROM Nexo; DELETE FROM Grupos_Articulos; DELETE FROM Atributos"));
            frmMenu *w = panelGuardable(c.modo);
            ASSERT_TRUE(b->exec(mismo ? QStringLiteral("UPDATE %1 SET Codigo = 25 WHERE "
                                                       "IdCategoria = 1 AND IdProducto = 10 "
                                                       "AND %2 = 7")
                                            .arg(tabla, clave)
                                      : QString::fromUtf8(c.llena))
                            .ok());
            respuestas = { false };
            w->bAceptar->press();
            const QStringList rehusado = vistos.filter(u"Otro terminal ha cambiado «Botón 8»");
            if (mismo) {
                EXPECT_EQ(rehusado.size(), 1) << vistos.join(u'\n').toStdString();
                EXPECT_NE(w->result(), int(QDialog::Accepted));
                EXPECT_EQ(codigo(0), 0);
                EXPECT_EQ(codigo(7), 25);
            } else {
                EXPECT_TRUE(rehusado.isEmpty()) << vistos.join(u'\n').toStdString();
                EXPECT_EQ(w->result(), int(QDialog::Accepted));
                EXPECT_EQ(codigo(0), 10);
                EXPECT_EQ(codigo(3), 25);
                EXPECT_EQ(codigo(7), 0);
            }
        }
    }
}

// With Sí every product of the family, hidden ones too, gets the page and is marked Compuesto;
// another family keeps its rows. The composition copy keeps the whole caption; the option copy
// leaves supplement and flag at the table's defaults.
TEST_P(FrmMenuVentana, TheFamilyCopyGivesEveryProductThePage)
{
    struct Caso
    {
        Modo modo;
        QStringList oculto; // the hidden whisky's rows
        const char *otraFamilia;
    };
    const Caso casos[] = {
        { Modo::Composicion, { "12|0|1|10|Ginebra|11|0", "12|1|2|20|" + kLargo + "|1|10" },
            "SELECT COUNT(*) FROM Nexo WHERE IdCategoria = 2" },
        { Modo::Opciones,
            { "12|0|0|1|10|Ginebra|11|0|0|0", "12|1|1|2|20|" + kLargo.left(50) + "|1|10|0|0",
                "12|45|45|2|21|Naranja|6|14|0|0" },
            "SELECT COUNT(*) FROM Atributos WHERE IdCategoria = 2" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.modo));
        sql(QStringLiteral("DELETE FROM Nexo; DELETE FROM Grupos_Articulos; DELETE FROM "
                           "Atributos; UPDATE Productos SET Compuesto = 0"));
        frmMenu *w = panelGuardable(c.modo);
        bool cerrado = false;
        QObject::connect(w, &QDialog::finished, w, [&cerrado] { cerrado = true; });
        respuestas = { true };
        w->bAceptar->press();
        EXPECT_TRUE(cerrado);
        const QStringList todas = guardado(c.modo);
        EXPECT_EQ(todas.filter(QRegularExpression(QStringLiteral("^12\\|"))), c.oculto);
        EXPECT_EQ(todas.size(), 3 * c.oculto.size());
        EXPECT_EQ(filas({ c.otraFamilia }), QStringList { "1" });
        EXPECT_EQ(filas({ "SELECT IdCategoria, IdProducto FROM Productos WHERE Compuesto = 1 "
                          "ORDER BY IdCategoria, IdProducto" }),
            (QStringList { "1|10", "1|11", "1|12" }));
    }
}

// An empty page accepted deletes the product's rows and writes none; with the family copy the
// whole family's rows go and every product is still marked Compuesto.
TEST_P(FrmMenuVentana, AnEmptyPageEmptiesTheProductOrItsFamily)
{
    for (const bool familia : { false, true }) {
        SCOPED_TRACE(familia);
        sql(QStringLiteral("DELETE FROM Atributos; UPDATE Productos SET Compuesto = 0"));
        frmMenu *w = panelGuardable(Modo::Opciones);
        respuestas = { true, familia };
        w->Command1_Click();
        w->bAceptar->press();
        EXPECT_EQ(guardado(Modo::Opciones),
            familia ? QStringList() : QStringList { "11|7|0|2|24|Cola|3|0|100|1" });
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Productos WHERE Compuesto = 1" }),
            QStringList { familia ? "3" : "0" });
    }
}

// A save that fails shows the database's error and leaves the stored page and the window as
// they were; closing writes nothing whatever the panel shows.
TEST_P(FrmMenuVentana, AFailedSaveOrACloseLeavesTheStoredPage)
{
    frmMenu *w = panelGuardable(Modo::Composicion);
    const QStringList antes = guardado(Modo::Composicion);
    rehusa("INSERT", QStringLiteral("Nexo"), QStringLiteral("NEW.Orden = 1"));
    bool cerrado = false;
    QObject::connect(w, &QDialog::finished, w, [&cerrado] { cerrado = true; });
    for (const bool familia : { false, true }) {
        SCOPED_TRACE(familia);
        vistos.clear();
        respuestas = { familia };
        w->bAceptar->press();
        ASSERT_EQ(vistos.size(), 2);
        EXPECT_EQ(vistos[0], kPreguntaFamilia);
        EXPECT_TRUE(vistos[1].startsWith(QStringLiteral("Error: "))) << vistos[1].toStdString();
        EXPECT_TRUE(vistos[1].contains(QStringLiteral("prueba de fallo")))
            << vistos[1].toStdString();
        EXPECT_FALSE(cerrado);
        EXPECT_EQ(guardado(Modo::Composicion), antes);
        EXPECT_EQ(
            filas({ "SELECT COUNT(*) FROM Productos WHERE Compuesto = 1" }), QStringList { "0" });
    }
    vistos.clear();
    w->bCerrar->press();
    EXPECT_TRUE(cerrado);
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(guardado(Modo::Composicion), antes);
}

// The template keys work on this page: the save dialog starts from the product form's family
// name and keeps the page (empty tags as 1 and 10) as a template of the kind the window was
// opened with; the pick lays it back onto the page.
TEST_P(FrmMenuVentana, TheTemplateKeysSaveAndLayThePage)
{
    frmMenu *w = abre(Modo::Composicion);
    w->cNombrePlantilla = QStringLiteral("Bebidas");
    w->lBoton_Click(0);
    w->bAbajoM_Click();
    w->lBoton_Click(44);
    panel::setTag(w->bBoton(44), -1);
    panel::setTag(w->lBoton(44), -1);
    QString nombre;
    otro = [&nombre](QDialog &d) {
        if (d.objectName() == u"frmGPla") {
            auto &g = static_cast<sales::frmGPla &>(d);
            nombre = g.cNombre->text();
            g.bAceptar_Click();
            return;
        }
        auto &a = static_cast<sales::frmAPla &>(d);
        EXPECT_TRUE(a.Data1->findFirst([](const QSqlRecord &r) {
            return r.value(QStringLiteral("Descripcion")).toString() == u"Bebidas";
        }));
        a.bAceptar_Click();
    };
    w->bGuardar->press();
    EXPECT_EQ(nombre, QStringLiteral("Bebidas"));
    EXPECT_EQ(vistos, (QStringList { "frmGPla", "KUZ: Plantilla Maestra guardada con Éxito" }));
    EXPECT_EQ(filas({ "SELECT ID, IdCategoria, IdProducto, Categoria, Codigo, Orden, Descripcion, "
                      "CFondo, CTexto FROM ProductosPlantillaCombinados ORDER BY Orden" }),
        (QStringList { "Bebidas|1|10|1|10|0|Ginebra|11|0", "Bebidas|1|10|1|11|44|Tónica|1|10" }));

    respuestas = { true };
    w->Command1_Click();
    ASSERT_TRUE(teclas(*w).isEmpty());
    vistos.clear();
    w->bAbrir->press();
    EXPECT_EQ(vistos, QStringList { "frmAPla" });
    EXPECT_EQ(teclas(*w), (QStringList { "0:Ginebra:1/10:11/0", "44:Tónica:1/11:1/10" }));
}

KUZ_INSTANTIATE_DB_TEST(FrmMenuVentana);

// The demo site: Ginebra 8/801 opens with its two mixers; a screenshot of composition mode.
class FrmMenuDemo : public test::DbTest
{
protected:
    void TearDown() override
    {
        Forms::unload<frmMenu>();
        panel::cTipoPlantilla.clear();
        DbTest::TearDown();
    }
};

TEST_P(FrmMenuDemo, TheDemoGinOpensWithItsTwoMixers)
{
    loadDemo();
    auto *w = Forms::get<frmMenu>();
    w->cCate->setCaption(QStringLiteral("8"));
    w->cCódigoC->setCaption(QStringLiteral("801"));
    w->cMenu->setCaption(QStringLiteral("Ginebra"));
    w->lCombinados = true;
    panel::cTipoPlantilla = QStringLiteral("Combinados");
    w->activate();
    QStringList t;
    for (int i = 0; i < w->bBoton.count(); ++i)
        if (!w->lBoton(i)->text().isEmpty())
            t << QStringLiteral("%1:%2:%3/%4")
                     .arg(i)
                     .arg(w->lBoton(i)->text())
                     .arg(w->categoriaBoton(i))
                     .arg(w->productoBoton(i));
    EXPECT_EQ(t, (QStringList { "0:Tónica:5/505", "1:Naranja:5/504" }));
    w->bSel->click();
    w->lBoton_Click(1);
    w->bModi->click();
    if (!isPostgres()) {
        w->resize(w->size());
        EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmMenu_composicion")));
        EXPECT_TRUE(test::guardaEnPantalla(
            *w, QStringLiteral("frmMenu_composicion_1920"), QSize(1920, 1080)));
    }
}

KUZ_INSTANTIATE_DB_TEST(FrmMenuDemo);

} // namespace frm_menu_tests
