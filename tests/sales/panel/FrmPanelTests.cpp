// The panel header editor on the demo site, pressed as a person does: a new panel typed with
// the keypads, a new sub-panel under the wine tab, a change of the selected panel, the
// refusals that write nothing, and the colour picker's cancel.
#include "dialogs/PaletaColores.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "maintenance/frmColores.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/frmPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <QGroupBox>
#include <QImage>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_panel_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmPanel;
using kuz::sales::PanelSeleccionado;
using test::lista;

// Holds what the scripted dialogs read and write while the editor is open. A test fills tecleos,
// and colores if the colour dialog is to be answered, then reads dialogos and guardados after
// abre. None of it is cleared between two calls to abre.
class FrmPanel : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base set-up can skip or fail the test without throwing, so its outcome is checked
        // before the demo data is loaded into a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
    }

    void TearDown() override
    {
        // The script installed by abre refers to this fixture and to an editor function that is
        // gone once abre returns. It is dropped first, so unloading the forms cannot run it.
        Modal::script({});
        Forms::unloadAll();
        DbTest::TearDown();
    }

    // Runs the editor in `modo`; `editor` presses its keys. The keypads type `tecleos` in
    // turn; other dialogs are recorded and answered (Aceptar).
    bool abre(const char *modo, const PanelSeleccionado &sel,
        const std::function<void(frmPanel &)> &editor)
    {
        // The same function serves each dialog that opens, including those opened from inside
        // editor: a key pressed there opens a keypad or a notice, and that dialog is answered here
        // before the press returns. The known types are picked out first, since the last branch
        // would otherwise record and accept the editor and the keypads too.
        Modal::script([&](QDialog &d) {
            if (auto *p = qobject_cast<frmPanel *>(&d)) {
                editor(*p);
                return;
            }
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            // Recorded by object name rather than by its text. When colores is set it must close
            // the dialog itself; when it is empty the dialog is cancelled.
            if (auto *c = qobject_cast<maintenance::frmColores *>(&d)) {
                dialogos << d.objectName();
                if (colores)
                    colores(*c);
                else
                    c->bCancelar->press();
                return;
            }
            dialogos << test::textoDialogo(d);
            if (auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
        });
        return frmPanel::muestraModal(
            nullptr, QString::fromUtf8(modo), sel, [this](int codigo) { guardados << codigo; });
    }

    static PanelSeleccionado restaurante()
    {
        PanelSeleccionado s;
        s.departamento = QStringLiteral("1");
        return s;
    }

    QStringList pestana(int codigo)
    {
        // qPrintable points into a temporary that lives until the end of this statement, so the
        // query has to be built and passed to filas in one expression. A code that is not found
        // gives an empty list.
        return filas({ qPrintable(QStringLiteral("SELECT IdCodigoPestana, Orden, Descripcion, "
                                                 "cFondo, cTexto, EsGrupo, Grupo FROM Pestanas "
                                                 "WHERE IdDepartamento = 1 AND "
                                                 "IdCodigoPestana = %1")
                                      .arg(codigo)) });
    }

    QStringList tecleos;
    QStringList dialogos;
    QList<int> guardados;
    std::function<void(maintenance::frmColores &)> colores; // none: Cancelar
};

TEST_P(FrmPanel, ANewPanelTypedWithTheKeypadsIsSaved)
{
    tecleos = { QStringLiteral("12"), QStringLiteral("Tapas frías"), QStringLiteral("15") };
    bool muestraInicial = false;
    QList<dialogs::ColoresMuestra> muestras;
    QString codigoTrasColores;
    const bool guardado = abre(frmPanel::kNuevo, restaurante(), [&](frmPanel &p) {
        EXPECT_TRUE(test::guardaEnPantalla(p, QStringLiteral("frmPanel")));
        EXPECT_TRUE(test::guardaEnPantalla(p, QStringLiteral("frmPanel_1920"), QSize(1920, 1080)));
        muestraInicial = p.cModo->caption() == u"Nuevo Panel" && p.cCódigo->isEnabled()
            && !p.nPanelPadre->isVisible() && p.nPanelPadre->text() == u"0"
            && p.lBoton->caption() == u"ESTO ES UNA PRUEBA";
        // The code's keypad also sets the order; the order's own keypad changes it after.
        p.bNum->press();
        EXPECT_EQ(p.nOrdenPanel->text(), QStringLiteral("12"));
        QTest::mouseClick(p.cDescripción, Qt::LeftButton);
        p.bNum2->press();
        // The picker closed with Cancelar leaves the sample; with Aceptar its colours come
        // back, and neither repeats the pre-fill.
        p.bBoton->press();
        muestras << dialogs::leeMuestra(p.bBoton, p.lBoton);
        // Set while the editor is open: the script looks at colores at each colour dialog, so the
        // next one takes this path. bFondo and bTexto choose which half of the sample the
        // following swatch paints, giving background 4 and text 14.
        colores = [](maintenance::frmColores &c) {
            c.bFondo->click();
            c.pColor(4)->press();
            c.bTexto->click();
            c.pColor(14)->press();
            c.bAceptar->press();
        };
        p.lBoton->clicked();
        muestras << dialogs::leeMuestra(p.bBoton, p.lBoton);
        codigoTrasColores = p.cCódigo->text();
        p.bAceptar->press();
    });
    EXPECT_TRUE(guardado);
    EXPECT_TRUE(muestraInicial);
    EXPECT_EQ(lista(dialogos), "frmColores / frmColores");
    EXPECT_EQ(muestras,
        (QList<dialogs::ColoresMuestra> {
            dialogs::ColoresMuestra { 15, 0 }, dialogs::ColoresMuestra { 4, 14 } }));
    EXPECT_EQ(codigoTrasColores, QStringLiteral("12"));
    EXPECT_EQ(guardados, QList<int> { 12 });
    // Order 15 comes from the second keypad and replaced the 12 that the code's keypad had put
    // there. 4 and 14 are the chosen colours, and the two zeros mean no sub-panel and no parent.
    EXPECT_EQ(lista(pestana(12)), "12|15|Tapas frías|4|14|0|0");
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM SubPestanas WHERE IdCodigoPestana = 12" }),
        QStringList { "0" });
}

// The colour dialog as the panel's header opens it, tapped through: "Configuración de Botones"
// with its sample "ESTO ES UNA PRUEBA", the 16 swatches of "Paleta colores Estandar" in their
// palette colours, "Fondo del botón" and "Texto del botón" as the two keys are tapped, the
// "Paleta de colores" frame hidden until the sample is tapped (its components the sample's
// background, read only: a panel keeps palette numbers); the swatches chosen come back.
TEST_P(FrmPanel, TheColourDialogOfThePanelsHeader)
{
    // There is no third text, as the order's keypad is not opened: the order stays at the 12
    // copied from the code, which is why the saved row begins "12|12".
    tecleos = { QStringLiteral("12"), QStringLiteral("Tapas frías") };
    QStringList visto;
    QList<dialogs::ColoresMuestra> muestras;
    colores = [&visto](maintenance::frmColores &c) {
        // Gives a frame's title, with " (oculto)" added when it is hidden, or an empty string when
        // no frame has that name. isVisibleTo asks about the frame relative to the dialog, so the
        // dialog itself need not be on screen. Object names are case sensitive: fPaleta and
        // Fpaleta are two frames.
        const auto marco = [&c](const char *nombre) {
            auto *f = c.findChild<QGroupBox *>(QString::fromLatin1(nombre));
            return f ? f->title() + (f->isVisibleTo(&c) ? QString() : QStringLiteral(" (oculto)"))
                     : QString();
        };
        visto << c.windowTitle() << marco("fMuestra") << c.lBoton->caption() << marco("fPaleta")
              << marco("Fpaleta") << marco("fOpciones") << c.cMsg->caption();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(c.pColor(i)->grab().toImage().pixelColor(c.pColor(i)->rect().center()),
                dialogs::colorPaleta(i))
                << i;
        EXPECT_FALSE(c.CPerso->isChecked());
        EXPECT_FALSE(c.CPerso->isEnabled());
        // Text takes swatch 2 and background swatch 9. cMsg is read after each key, since it names
        // the half that the next swatch will paint; it read "Fondo del botón" on opening, so the
        // background is the one chosen at the start.
        QTest::mouseClick(c.bTexto, Qt::LeftButton);
        visto << c.cMsg->caption();
        QTest::mouseClick(c.pColor(2), Qt::LeftButton);
        QTest::mouseClick(c.bFondo, Qt::LeftButton);
        visto << c.cMsg->caption();
        QTest::mouseClick(c.pColor(9), Qt::LeftButton);
        QTest::mouseClick(c.lBoton, Qt::LeftButton);
        visto << marco("Fpaleta");
        const QColor fondo = dialogs::colorPaleta(9);
        EXPECT_EQ(QStringList({ c.RColor->text(), c.GColor->text(), c.BColor->text() }),
            QStringList({ QString::number(fondo.red()), QString::number(fondo.green()),
                QString::number(fondo.blue()) }));
        EXPECT_FALSE(c.RColor->isEnabled());
        EXPECT_FALSE(c.ScrollR->isEnabled());
        EXPECT_FALSE(c.pColorFijo(0)->isVisibleTo(&c));
        EXPECT_TRUE(test::guardaEnPantalla(c, QStringLiteral("frmColores-panel")));
        EXPECT_TRUE(
            test::guardaEnPantalla(c, QStringLiteral("frmColores-panel-1920"), QSize(1920, 1080)));
        QTest::mouseClick(c.bAceptar, Qt::LeftButton);
    };
    const bool guardado = abre(frmPanel::kNuevo, restaurante(), [&](frmPanel &p) {
        p.bNum->press();
        QTest::mouseClick(p.cDescripción, Qt::LeftButton);
        muestras << dialogs::leeMuestra(p.bBoton, p.lBoton);
        p.bBoton->press();
        muestras << dialogs::leeMuestra(p.bBoton, p.lBoton);
        p.bAceptar->press();
    });
    EXPECT_TRUE(guardado);
    // The first seven entries were read on opening, the next two after the text and background
    // keys, and the last after the tap on the sample, when the title has lost its " (oculto)".
    EXPECT_EQ(visto,
        QStringList({ "Configuración de Botones", "Muestra", "ESTO ES UNA PRUEBA",
            "Paleta colores Estandar", "Paleta de colores (oculto)", "Opciones", "Fondo del botón",
            "Texto del botón", "Fondo del botón", "Paleta de colores" }));
    EXPECT_EQ(muestras,
        (QList<dialogs::ColoresMuestra> {
            dialogs::ColoresMuestra { 15, 0 }, dialogs::ColoresMuestra { 9, 2 } }));
    EXPECT_EQ(lista(pestana(12)), "12|12|Tapas frías|9|2|0|0");
}

TEST_P(FrmPanel, ANewSubPanelUnderTheWineTabIsItsThirdPage)
{
    tecleos = { QStringLiteral("6") };
    abre(frmPanel::kNuevo, restaurante(), [&](frmPanel &p) {
        p.cCódigo->setText(QStringLiteral("63"));
        p.nOrdenPanel->setText(QStringLiteral("63"));
        p.cDescripción->setText(QStringLiteral("Rosados\r\nde la casa"));
        // Ticking the box is what brings up the parent's field, which is hidden for a plain panel,
        // so it has to come before the tap.
        p.EsGrupo->setChecked(true);
        EXPECT_TRUE(p.nPanelPadre->isVisible());
        QTest::mouseClick(p.nPanelPadre, Qt::LeftButton);
        p.bAceptar->press();
    });
    // The line break in the description is dropped with nothing in its place, hence "Rosadosde".
    // The untouched colours are saved as 15 and 0, and Grupo holds the parent, 6.
    EXPECT_EQ(lista(pestana(63)), "63|63|Rosadosde la casa|15|0|1|6");
    // The wine tab, panel 6, already has sub-panels 1 and 2 (codes 61 and 62), so the new one gets
    // number 3. Its Orden in this table is that number as well, not the 63 typed for the panel's
    // own row.
    EXPECT_EQ(filas({ "SELECT IdCodigoSubPestana, Orden, Descripcion, Grupo, "
                      "IdCodigoPestanaPadre, Etiqueta FROM SubPestanas WHERE IdCodigoPestana = "
                      "63" }),
        QStringList { "3|3|Rosadosde la casa|6|6|" });
}

TEST_P(FrmPanel, AChangePrefillsFromTheSelectedPanelAndRenamesItsSubPanelRow)
{
    PanelSeleccionado sel = restaurante();
    sel.codigo = QStringLiteral("61");
    sel.descripcion = QStringLiteral("Tintos");
    sel.orden = QStringLiteral("1");
    sel.fondo = 5;
    sel.texto = 15;
    sel.subPanel = true;
    sel.padre = QStringLiteral("6");
    QString prefill;
    abre(frmPanel::kModificar, sel, [&](frmPanel &p) {
        // The four texts go in with one arg call, so a percent sign in one of them could not be
        // taken for a later marker. The flags print as 0 or 1: the code is disabled, its keypad is
        // hidden and the sub-panel box is ticked.
        prefill = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(p.cCódigo->text(), p.cDescripción->text(), p.nOrdenPanel->text(),
                          p.nPanelPadre->text())
                      .arg(p.cCódigo->isEnabled())
                      .arg(p.bNum->isVisible())
                      .arg(p.EsGrupo->isChecked());
        // The code cannot be typed now; its caption copies it into the order.
        p.Label1->clicked();
        p.cDescripción->setText(QStringLiteral("Tintos de crianza"));
        p.bAceptar->press();
    });
    EXPECT_EQ(prefill.toStdString(), "61|Tintos|1|6|0|0|1");
    EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
    // Orden went from 1 to 61 through the caption, and the colours 5 and 15 of the selection are
    // written back.
    EXPECT_EQ(lista(pestana(61)), "61|61|Tintos de crianza|5|15|1|6");
    EXPECT_EQ(filas({ "SELECT IdCodigoSubPestana, Descripcion FROM SubPestanas WHERE "
                      "IdCodigoPestana = 61" }),
        QStringList { "1|Tintos de crianza" });
}

TEST_P(FrmPanel, RefusalsAndFailuresWriteNothingAndKeepWhatWasTyped)
{
    struct Caso
    {
        const char *nombre;
        QString codigo, descripcion, orden, padre;
        bool subPanel;
        const char *avisos;
    };
    // A case has either one field missing or code 6, which the wine tab holds. The last one
    // repeats the taken code with the sub-panel box ticked, so both ways of saving are covered.
    const Caso casos[] = {
        { "no code", "", "X", "1", "0", false, "Error: El código es obligatorio..." },
        { "no description", "40", "", "1", "0", false, "Error: La Descripción es obligatoria..." },
        { "no order", "40", "X", "", "0", false,
            "KUZ: Compruebe los datos, se ha producido un error\n"
            "El orden ha de ser un número entero (\"\")" },
        // A code taken is told in the cards' own words, never in the database's.
        { "a code taken", "6", "X", "1", "0", false, "Error de código: El código 6 ya existe..." },
        { "a code taken as a sub-panel", "6", "X", "1", "6", true,
            "Error de código: El código 6 ya existe..." },
    };
    const QStringList antes = filas({ "SELECT * FROM Pestanas ORDER BY IdDepartamento, "
                                      "IdCodigoPestana",
        "SELECT * FROM SubPestanas ORDER BY IdDepartamento, IdCodigoPestanaPadre, "
        "IdCodigoSubPestana" });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this, a case would also see the notices of the cases before it. guardados is
        // left to add up, since it must still be empty at the end.
        dialogos.clear();
        QString queda;
        const bool guardado = abre(frmPanel::kNuevo, restaurante(), [&](frmPanel &p) {
            p.cCódigo->setText(c.codigo);
            p.cDescripción->setText(c.descripcion);
            p.nOrdenPanel->setText(c.orden);
            p.EsGrupo->setChecked(c.subPanel);
            p.nPanelPadre->setText(c.padre);
            QTest::mouseClick(p.bAceptar, Qt::LeftButton);
            // Read before Cancelar closes the window. The final 1 says the editor was still open
            // after the refusal, with the typed texts untouched.
            queda = p.cCódigo->text() + u'|' + p.cDescripción->text() + u'|' + p.nOrdenPanel->text()
                + u'|' + QString::number(p.isVisible());
            p.bCancelar->press();
        });
        EXPECT_FALSE(guardado);
        EXPECT_EQ(queda, c.codigo + u'|' + c.descripcion + u'|' + c.orden + QStringLiteral("|1"));
        const std::string vistos = lista(dialogos);
        EXPECT_EQ(vistos, std::string(c.avisos));
    }
    // A parent with all eight pages taken refuses a ninth with a notice.
    sql(QStringLiteral("INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                       "IdCodigoSubPestana, Orden, Grupo, IdCodigoPestanaPadre) VALUES "
                       "(1, 71, 3, 3, 6, 6), (1, 72, 4, 4, 6, 6), (1, 73, 5, 5, 6, 6), "
                       "(1, 74, 6, 6, 6, 6), (1, 75, 7, 7, 6, 6), (1, 76, 8, 8, 6, 6)"));
    // The six rows just added, numbered 3 to 8, join the demo's two and make eight under panel 6.
    dialogos.clear();
    abre(frmPanel::kNuevo, restaurante(), [&](frmPanel &p) {
        p.cCódigo->setText(QStringLiteral("77"));
        p.cDescripción->setText(QStringLiteral("Nueve"));
        p.nOrdenPanel->setText(QStringLiteral("77"));
        p.EsGrupo->setChecked(true);
        p.nPanelPadre->setText(QStringLiteral("6"));
        p.bAceptar->press();
        p.bCancelar->press();
    });
    EXPECT_EQ(lista(dialogos), "Error: El panel 6 ya tiene los 8 subpaneles que admite...");
    EXPECT_TRUE(pestana(77).isEmpty());
    EXPECT_TRUE(guardados.isEmpty());
    // The six filler rows go before the final comparison, as antes was taken without them.
    sql(QStringLiteral("DELETE FROM SubPestanas WHERE IdCodigoPestana BETWEEN 71 AND 76"));
    EXPECT_EQ(filas({ "SELECT * FROM Pestanas ORDER BY IdDepartamento, IdCodigoPestana",
                  "SELECT * FROM SubPestanas ORDER BY IdDepartamento, IdCodigoPestanaPadre, "
                  "IdCodigoSubPestana" }),
        antes);
}

KUZ_INSTANTIATE_DB_TEST(FrmPanel);

} // namespace frm_panel_tests
