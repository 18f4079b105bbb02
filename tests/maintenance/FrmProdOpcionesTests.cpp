// The products window's option controls, pressed as a person does: the type frames, the
// percentage boxes reformatted on leaving them, the captions that toggle their boxes, the
// picture, the own colours, the information text written at once, and what the keys of the
// option editors, the combo and the picture picker hand over to the windows they open by name.
#include "dialogs/DialogosNombre.h"
#include "dialogs/EditoresOpciones.h"
#include "dialogs/PaletaColores.h"
#include "maintenance/FrmProdPrueba.h"
#include "support/Pantallazo.h"

#include <QFocusEvent>

namespace frm_prod_opciones_tests {

using namespace frm_prod_tests;

class FrmProdOpciones : public FrmProd
{
protected:
    void TearDown() override
    {
        for (const char *nombre : { "frmMenu", "frmAtrib" })
            dialogs::RegistraEditorOpciones(QString::fromLatin1(nombre), {});
        for (const char *nombre : { "frmImag", "frmCombos" })
            dialogs::RegistraDialogo(QString::fromLatin1(nombre), {});
        FrmProd::TearDown();
    }

    static void posiciona(frmProd &w, int producto)
    {
        ASSERT_TRUE(w.Data1->findFirst([producto](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdProducto")).toInt() == producto;
        })) << "product "
            << producto;
    }

    static void sale(QWidget *caja)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(caja, &e);
    }

    static QString muestra(const frmProd &w)
    {
        return dialogs::tagControl(w.bBoton) + u'/' + dialogs::tagControl(w.lBoton) + u'/'
            + QString::number(w.bBoton->isEnabledTo(w.cFicha));
    }
};

// An option editor's opening as a fake opener sees it.
struct Apertura
{
    QString editor, cate, codigo, desc, categoria;
    bool combinados = false;
    QString tipo, muestra;
    bool operator==(const Apertura &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Apertura &a)
{
    return os << a.editor.toStdString() << " " << a.cate.toStdString() << "/"
              << a.codigo.toStdString() << " " << a.desc.toStdString() << " ("
              << a.categoria.toStdString() << ") " << a.combinados << " " << a.tipo.toStdString()
              << " " << a.muestra.toStdString();
}

} // namespace frm_prod_opciones_tests

using namespace frm_prod_opciones_tests;

// "Porcentaje" shows the percentage frame and hides the picture's; the other two types the
// opposite, also when the record display chooses them.
TEST_P(FrmProdOpciones, TheTypeShowsEitherThePercentagesOrThePicture)
{
    sql(QStringLiteral("UPDATE Productos SET Tipo = 2 WHERE IdCategoria = 1 AND IdProducto = 102"));
    auto *w = abre();
    const auto vista = [w] {
        return QString::number(w->frPorcentaje->isVisibleTo(w->fTipo))
            + QString::number(w->fImagen->isVisibleTo(w->cFicha));
    };
    EXPECT_EQ(vista(), QStringLiteral("01"));
    w->bModificar_Click();
    for (int tipo : { 2, 0, 2, 1 }) {
        w->bTipo[size_t(tipo)]->click();
        EXPECT_EQ(vista(), tipo == 2 ? QStringLiteral("10") : QStringLiteral("01")) << tipo;
    }
    w->bCancelar_Click();
    posiciona(*w, 102);
    EXPECT_EQ(vista(), QStringLiteral("10"));
    posiciona(*w, 103);
    EXPECT_EQ(vista(), QStringLiteral("01"));
}

// Leaving a percentage box shows its number, read with the point as thousands mark and the comma
// for decimals, with two decimals and grouped; a text that is no number, with a comma or not,
// shows "0,00".
TEST_P(FrmProdOpciones, APercentageBoxIsReformattedOnLeavingIt)
{
    auto *w = abre();
    w->bModificar_Click();
    w->bTipo[2]->click();
    const struct
    {
        const char *tecleado, *mostrado;
    } casos[] = {
        { "33,5", "33,50" },
        { "1.000", "1.000,00" },
        { "abc", "0,00" },
        { "12,a", "0,00" },
        { "", "0,00" },
        { " 50 ", "50,00" },
        { "0,105", "0,11" },
        { "1.234,5", "1.234,50" },
        { "-2,5", "-2,50" },
    };
    for (TextField *caja : { w->txtPor_Comida, w->txtPor_Bebida, w->txtPor_Otros })
        for (const auto &c : casos) {
            SCOPED_TRACE(caja->objectName().toStdString() + " " + c.tecleado);
            caja->setText(QString::fromUtf8(c.tecleado));
            sale(caja);
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.mostrado));
        }
}

// The kitchen ticks name their state; the labels beside a free description, a free price and
// the covers' update toggle their boxes, only while the card is edited; cMenú and cGrupoArt
// enable the key beside them.
TEST_P(FrmProdOpciones, TheCaptionsAndLabelsFollowTheirBoxes)
{
    auto *w = abre();
    w->bModificar_Click();
    for (QCheckBox *c : { w->cImpCocina, w->cEnvioPred })
        for (bool marcada : { true, false }) {
            if (c->isChecked() != marcada)
                c->click();
            EXPECT_EQ(
                c->text(), marcada ? QStringLiteral("Activado") : QStringLiteral("Desactivado"))
                << c->objectName().toStdString();
            if (c == w->cImpCocina) {
                EXPECT_EQ(w->bImpresora->isEnabled(), marcada);
            }
        }
    const struct
    {
        platform::Label *rotulo;
        QCheckBox *casilla;
        const char *texto;
    } rotulos[] = {
        { w->Label10, w->bDescLibre, "Descripción Libre" },
        { w->Label11, w->bPrecioLibre, "Precio Libre" },
        { w->Label12, w->bComensales, "Act. Comensales" },
    };
    for (const auto &r : rotulos) {
        SCOPED_TRACE(r.texto);
        EXPECT_EQ(r.rotulo->caption(), QString::fromUtf8(r.texto));
        const bool antes = r.casilla->isChecked();
        pulsa(r.rotulo);
        EXPECT_EQ(r.casilla->isChecked(), !antes);
        pulsa(r.rotulo);
        EXPECT_EQ(r.casilla->isChecked(), antes);
    }
    for (auto [casilla, tecla] :
        { std::pair { w->cMenú, w->bMenú }, std::pair { w->cGrupoArt, w->btnGrupo } })
        for (bool marcada : { true, false }) {
            if (casilla->isChecked() != marcada)
                casilla->click();
            EXPECT_EQ(tecla->isEnabled(), marcada) << tecla->objectName().toStdString();
        }
    w->bCancelar_Click();
    const bool libre = w->bDescLibre->isChecked();
    pulsa(w->Label10);
    EXPECT_EQ(w->bDescLibre->isChecked(), libre) << "nothing toggles while browsing";
}

// The picture box takes clicks only with cImagen ticked and opens frmImag by name; when the
// picker leaves no picture path, or is not installed, cImagen is unticked.
TEST_P(FrmProdOpciones, ThePicturePickerIsOpenedByNameAndAnEmptyPictureUnticksImagen)
{
    auto *w = abre();
    w->bModificar_Click();
    w->cImagen->setChecked(false);
    EXPECT_FALSE(w->ImagenMuestra->isEnabled());
    w->cImagen->click();
    ASSERT_TRUE(w->ImagenMuestra->isEnabled());

    // Without the picker's maker (the program installs it).
    dialogs::RegistraDialogo(QStringLiteral("frmImag"), {});
    avisos.clear();
    pulsa(w->ImagenMuestra);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("frmImag: Opción no disponible") });
    EXPECT_FALSE(w->cImagen->isChecked());
    EXPECT_FALSE(w->ImagenMuestra->isEnabled());

    dialogs::RegistraDialogo(QStringLiteral("frmImag"),
        [] { return std::make_unique<platform::Form>(QStringLiteral("frmImag")); });
    QString ruta;
    QStringList vistos;
    Modal::script([&](QDialog &d) {
        auto &f = static_cast<platform::Form &>(d);
        vistos << d.objectName() + u'/' + (f.frm == w ? QStringLiteral("frmProd") : QString())
                + u'/'
                + (f.oControl == w->ImagenMuestra ? QStringLiteral("ImagenMuestra") : QString())
                + u'/'
                + (f.oControl2 == w->ImagenMuestra ? QStringLiteral("ImagenMuestra") : QString());
        dialogs::ponTag(f.oControl2, ruta);
        d.accept();
    });
    for (const QString &elegida : { QStringLiteral("/imagenes/bebidas/ginebra.png"), QString() }) {
        SCOPED_TRACE(elegida.toStdString());
        ruta = elegida;
        w->cImagen->setChecked(true);
        pulsa(w->ImagenMuestra);
        EXPECT_EQ(w->cImagen->isChecked(), !elegida.isEmpty());
        EXPECT_EQ(dialogs::tagControl(w->ImagenMuestra), elegida);
    }
    EXPECT_EQ(
        vistos, QStringList(2, QStringLiteral("frmImag/frmProd/ImagenMuestra/ImagenMuestra")));
}

// Own colours start black on white for a new product and from the stored colours for a shown
// one; without them the sample takes the family's, or white on black with no family, and the
// sample key is disabled.
TEST_P(FrmProdOpciones, TheOwnColoursStartFromTheProductOrTheFamily)
{
    sql(QStringLiteral("UPDATE Categorias SET CFondo = 4, CTexto = 14 WHERE IdCategoria = 1;"
                       "UPDATE Productos SET Personalizado = 0, CFondo = 12, CTexto = 3 WHERE "
                       "IdCategoria = 1 AND IdProducto = 102"));
    auto *w = abre();
    posiciona(*w, 102);
    EXPECT_EQ(muestra(*w), QStringLiteral("4/14/0"));
    w->bModificar_Click();
    w->cPersonalizado->click();
    EXPECT_EQ(muestra(*w), QStringLiteral("12/3/1"));
    w->cPersonalizado->click();
    EXPECT_EQ(muestra(*w), QStringLiteral("4/14/0"));
    w->bCancelar_Click();

    w->bAlta_Click();
    w->cPersonalizado->click();
    EXPECT_EQ(muestra(*w), QStringLiteral("15/0/1"));
    w->cCodCategoría->setCaption(QString());
    w->cPersonalizado->click();
    EXPECT_EQ(muestra(*w), QStringLiteral("0/15/0"));
}

// "Información Producto" shows the frame; "Grabar" writes the text into the stored product at
// once, while browsing or while another product's card is being changed, and hides it.
TEST_P(FrmProdOpciones, TheInformationTextIsWrittenAtOnceInAnyMode)
{
    auto *w = abre();
    posiciona(*w, 103);
    EXPECT_FALSE(w->frInfo->isVisibleTo(w));
    w->Command8->press();
    EXPECT_TRUE(w->frInfo->isVisibleTo(w));
    const QString texto = QStringLiteral("Lleva 'huevo';\nsin gluten");
    w->txtInfoProducto->setPlainText(texto);
    w->Command9->press();
    EXPECT_FALSE(w->frInfo->isVisibleTo(w));
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT InfoPlato FROM Productos WHERE IdCategoria = 1 AND IdProducto = 103"))
            .toString(),
        texto);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("103"));
    posiciona(*w, 104);
    posiciona(*w, 103);
    EXPECT_EQ(w->txtInfoProducto->toPlainText(), texto) << "the list holds the text written";

    w->bModificar_Click();
    w->cDescripción->setText(QStringLiteral("Tecleada"));
    w->Command8->press();
    w->txtInfoProducto->setPlainText(QStringLiteral("Picante"));
    w->Command9->press();
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT InfoPlato FROM Productos WHERE IdCategoria = 1 AND IdProducto = 103"))
            .toString(),
        QStringLiteral("Picante"));
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Tecleada"));
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE InfoPlato = 'Picante'")), 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

    // Deleted meanwhile on another terminal: said so, the frame left open with the text.
    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 1 AND IdProducto = 103"));
    w->Command8->press();
    w->txtInfoProducto->setPlainText(QStringLiteral("Suave"));
    w->Command9->press();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Error: Otro terminal ha borrado este registro mientras se "
                                     "editaba: no se ha guardado nada.") });
    EXPECT_TRUE(w->frInfo->isVisibleTo(w));
    EXPECT_EQ(w->txtInfoProducto->toPlainText(), QStringLiteral("Suave"));
}

// The attribute, composition and group keys hand the editor the card's family, code,
// description, family name, mode and sample; the attribute key opens frmMenu instead of frmAtrib
// when the terminal lists attributes in a grid, and the composition key only with cMenú ticked.
TEST_P(FrmProdOpciones, TheOptionEditorsAreHandedTheCard)
{
    std::vector<Apertura> vistas;
    for (const char *nombre : { "frmMenu", "frmAtrib" }) {
        const QString editor = QString::fromLatin1(nombre);
        dialogs::RegistraEditorOpciones(editor,
            [&vistas, editor](platform::Form *frm, const dialogs::AperturaEditorOpciones &a) {
                EXPECT_EQ(frm ? frm->objectName() : QString(), QStringLiteral("frmProd"));
                vistas.push_back(
                    { editor, a.cCate, a.cCodigo, a.cDesc, a.cCategoriaNombre, a.lCombinados,
                        a.cTipoPlantilla, a.muestra.tagFondo() + u'/' + a.muestra.tagTexto() });
            });
    }
    sql(QStringLiteral("UPDATE Productos SET Personalizado = 1, CFondo = 12, CTexto = 3, "
                       "Compuesto = 0 WHERE IdCategoria = 8 AND IdProducto = 801"));
    auto *w = abre();
    eligeFamilia(*w, 8);
    posiciona(*w, 801);
    w->bModificar_Click();
    const auto abierta = [](const char *editor, bool combinados, const char *tipo) {
        return Apertura { QString::fromLatin1(editor), QStringLiteral("8"), QStringLiteral("801"),
            QStringLiteral("Ginebra"), QStringLiteral("Licores y Combinados"), combinados,
            QString::fromLatin1(tipo), QStringLiteral("12/3") };
    };
    const struct
    {
        const char *paso;
        std::function<void()> pulsa;
        std::vector<Apertura> abre;
    } pasos[] = {
        { "bAtributos", [w] { w->bAtributos->press(); },
            { abierta("frmAtrib", false, "Atributos") } },
        { "bAtributos en rejilla",
            [w] {
                Param.lMuestraAtributosGrid = QStringLiteral("1");
                w->bAtributos->press();
                Param.lMuestraAtributosGrid = QStringLiteral("0");
            },
            { abierta("frmMenu", false, "Atributos") } },
        { "bMenú sin cMenú", [w] { w->bMenú_Click(); }, {} },
        { "bMenú",
            [w] {
                w->cMenú->click();
                w->bMenú->press();
            },
            { abierta("frmMenu", true, "Combinados") } },
        { "btnGrupo",
            [w] {
                w->cGrupoArt->setChecked(true);
                w->btnGrupo->press();
            },
            { abierta("frmMenu", false, "Grupos") } },
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.paso);
        vistas.clear();
        p.pulsa();
        EXPECT_EQ(vistas, p.abre);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The combo key and a tick of cCombo while changing a product open frmCombos by name with the
// family, the code and the description in its labels; a tick while adding and an untick open
// nothing.
TEST_P(FrmProdOpciones, TheComboDialogIsOpenedByNameWithTheCard)
{
    dialogs::RegistraDialogo(QStringLiteral("frmCombos"), [] {
        auto f = std::make_unique<platform::Form>(QStringLiteral("frmCombos"));
        for (const char *nombre : { "cCate", "cCódigo", "cDesc" })
            new platform::Label(QString::fromUtf8(nombre), f.get());
        return f;
    });
    QStringList vistos;
    Modal::script([&vistos](QDialog &d) {
        QStringList t { d.objectName() };
        for (const char *nombre : { "cCate", "cCódigo", "cDesc" })
            t << d.findChild<platform::Label *>(QString::fromUtf8(nombre))->caption();
        vistos << t.join(u'|');
        d.accept();
    });
    auto *w = abre();
    posiciona(*w, 103);
    const QString combo = QStringLiteral("frmCombos|1|103|") + w->cDescripción->text();
    w->bModificar_Click();
    w->cCombo->setChecked(false);
    w->cCombo->click();
    EXPECT_EQ(vistos, QStringList { combo }) << "ticked while changing";
    w->cCombo->click();
    w->bCombo->press();
    EXPECT_EQ(vistos, QStringList(2, combo)) << "unticked, then the key";
    w->bCancelar_Click();
    vistos.clear();
    w->bAlta_Click();
    w->cCombo->click();
    EXPECT_TRUE(w->cCombo->isChecked());
    EXPECT_TRUE(vistos.isEmpty()) << "ticked while adding";
}

// With touch entry off the percentage boxes and the language keys open no keypad, while the
// language boxes, the dish limit and the kitchen order still do.
TEST_P(FrmProdOpciones, TouchEntryOffLeavesOnlyTheKeypadsThatAlwaysOpen)
{
    auto *w = abre();
    w->bModificar_Click();
    w->bTipo[2]->click();
    auto *command1 = w->findChild<TouchButton *>(QStringLiteral("Command1"));
    ASSERT_NE(command1, nullptr);
    const struct
    {
        const char *control;
        std::function<void()> pulsa;
        const char *teclado;
        bool siempre;
    } casos[] = {
        { "txtPor_Comida", [w] { pulsa(w->txtPor_Comida); }, "frmNum", false },
        { "txtPor_Otros", [w] { pulsa(w->txtPor_Otros); }, "frmNum", false },
        { "Command1", [command1] { command1->press(); }, "frmTeclado", false },
        { "txtIdioma(1)", [w] { pulsa(w->txtIdioma[1]); }, "frmTeclado", true },
        { "txtMaxPlatos", [w] { pulsa(w->txtMaxPlatos); }, "frmNum", true },
        { "cOrdenCocina", [w] { pulsa(w->cOrdenCocina); }, "frmNum", true },
        { "LOrdenCocina", [w] { pulsa(w->LOrdenCocina); }, "frmNum", true },
    };
    for (int apagado : { 0, 1 })
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.control) + " lDesactivaTactil " + std::to_string(apagado));
            Param.lDesactivaTactil = apagado;
            avisos.clear();
            c.pulsa();
            EXPECT_EQ(avisos,
                apagado && !c.siempre ? QStringList()
                                      : QStringList { QString::fromLatin1(c.teclado) });
        }
}

TEST_P(FrmProdOpciones, Screenshot)
{
    sql(QStringLiteral("UPDATE Productos SET Tipo = 2, Por_Comida = 30, Por_Bebida = 70, "
                       "InfoPlato = 'Servir con hielo y limón' WHERE IdCategoria = 8 AND "
                       "IdProducto = 801"));
    auto *w = abre();
    eligeFamilia(*w, 8);
    w->show();
    w->bModificar_Click();
    w->Command8_Click();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-opciones")));
    w->bTipo[0]->click();
    w->cImagen->setChecked(true);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-imagen")));
    w->SSTab1->setCurrentIndex(2);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmProd-extras")));
}

KUZ_INSTANTIATE_DB_TEST(FrmProdOpciones);
