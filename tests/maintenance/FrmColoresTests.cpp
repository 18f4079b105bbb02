// The colour picker over a stand-in caller window: what it offers, what it pre-sets, what an
// accept writes back for each caller name, and the custom colour's text.
#include "dialogs/Avisos.h"
#include "dialogs/PaletaColores.h"
#include "maintenance/frmColores.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSet>

#include <functional>

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::ColoresMuestra;
using kuz::maintenance::frmColores;
using kuz::maintenance::LlamadorColores;

namespace frm_colores_tests {

// A caller with its sample button, as the families and products windows keep it: the colours
// painted and their values in the tags.
class VentanaMuestra : public Form, public LlamadorColores
{
public:
    // The label is a child of the sample widget, as a caption on its key, and the form owns both
    // through Qt's parent chain, so nothing here deletes them.
    explicit VentanaMuestra(const QString &nombre)
        : Form(nombre)
    {
        bBoton = new QWidget(this);
        bBoton->setObjectName(QStringLiteral("bBoton"));
        lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    }
    // The sample has no copy of its own: it is read back from the two widgets that `tomaMuestra`
    // paints, so what a test sees is what the picker really wrote.
    ColoresMuestra muestraActual() const override { return dialogs::leeMuestra(bBoton, lBoton); }
    void tomaMuestra(const ColoresMuestra &m) override { dialogs::pintaMuestra(bBoton, lBoton, m); }
    // Background first, then caption: "12/15" for palette numbers, "5,200,30/4" for a custom
    // background.
    QString tags() const
    {
        return dialogs::tagControl(bBoton) + u'/' + dialogs::tagControl(lBoton);
    }

    QWidget *bBoton;
    Label *lBoton;
};

// Opens the picker for `nombre` over a caller whose sample is `inicial`, runs `acciones` on it
// and gives the caller's tags afterwards; the notices shown go to `avisos`.
struct Eleccion
{
    QString tags;
    bool aceptado = false;
    QStringList avisos;
};

Eleccion elige(const QString &nombre, const ColoresMuestra &inicial,
    const std::function<void(frmColores &)> &acciones)
{
    // The caller lives on the stack and has to hold its sample before the picker opens, because
    // the picker starts from it.
    VentanaMuestra llamador(nombre);
    llamador.tomaMuestra(inicial);
    Eleccion e;
    // Runs while `frmColores::elige` is waiting, so `acciones` must end by closing the picker. A
    // refused accept opens a notice, which comes through this same script and is kept and closed.
    Modal::script([&](QDialog &d) {
        if (auto *picker = qobject_cast<frmColores *>(&d)) {
            acciones(*picker);
            return;
        }
        e.avisos << test::textoDialogo(d);
        d.accept();
    });
    e.aceptado = frmColores::elige(nombre, llamador);
    // The script refers to locals of this function, so it is removed before they go.
    Modal::script({});
    e.tags = llamador.tags();
    return e;
}

ColoresMuestra paleta(int fondo, int texto)
{
    ColoresMuestra m;
    m.fondo = fondo;
    m.texto = texto;
    return m;
}

// Leaves `fondo` at its default, as a custom background is told by `personalizado` and the three
// parts. The tests compare whole samples, so a palette number left behind would count as a
// difference.
ColoresMuestra rgb(int r, int g, int b, int texto)
{
    ColoresMuestra m;
    m.personalizado = true;
    m.r = r;
    m.g = g;
    m.b = b;
    m.texto = texto;
    return m;
}

// Fills the boxes only. The custom colour takes effect with the `CPerso` tick, which the callers
// set first.
void ponTexto(frmColores &f, const QString &r, const QString &g, const QString &b)
{
    f.RColor->setText(r);
    f.GColor->setText(g);
    f.BColor->setText(b);
}

} // namespace frm_colores_tests

using namespace frm_colores_tests;

TEST(FrmColores, OffersThePaletteThenSixteenFurtherColours)
{
    frmColores f;
    QSet<QRgb> vistos;
    for (int i = 0; i < frmColores::kCajas; ++i) {
        ASSERT_NE(f.caja(i), nullptr) << i;
        // The first sixteen boxes share one name and the rest another, and the index is what tells
        // one box from its neighbours.
        EXPECT_EQ(f.caja(i)->objectName(), i < 16 ? u"pColor" : u"pColorFijo");
        if (i < 16) {
            EXPECT_EQ(frmColores::colorCaja(i), dialogs::colorPaleta(i)) << i;
        }
        vistos << frmColores::colorCaja(i).rgb();
    }
    // Every box a colour of its own: the further ones repeat none of the palette.
    EXPECT_EQ(vistos.size(), frmColores::kCajas);
    EXPECT_EQ(f.ScrollR->minimum(), 0);
    EXPECT_EQ(f.ScrollR->maximum(), 255);
}

TEST(FrmColores, AcceptWritesTheSampleBackByTheCallerName)
{
    struct Caso
    {
        const char *nombre;
        QString caller;
        ColoresMuestra inicial;
        std::function<void(frmColores &)> acciones;
        QString tags; // the caller's tags afterwards
        bool aceptado;
    };
    auto pulsa = [](std::initializer_list<std::pair<bool, int>> cajas, bool aceptar = true) {
        return [cajas, aceptar](frmColores &f) {
            for (auto [texto, n] : cajas) {
                (texto ? f.bTexto : f.bFondo)->click();
                f.caja(n)->press();
            }
            (aceptar ? f.bAceptar : f.bCancelar)->press();
        };
    };
    // In each pair `false` presses the background key and `true` the text key, before the numbered
    // box is pressed. So { false, 12 }, { true, 15 } gives "12/15". Box 16 is the first past the
    // palette: a family stores it as 255,128,0, while a caption, a product or a panel has room for
    // palette numbers only and keeps what it had.
    const Caso casos[] = {
        { "family takes palette colours", QStringLiteral("frmCateg"), paleta(7, 0),
            pulsa({ { false, 12 }, { true, 15 } }), QStringLiteral("12/15"), true },
        { "product takes palette colours", QStringLiteral("frmProd"), paleta(7, 0),
            pulsa({ { false, 0 }, { true, 14 } }), QStringLiteral("0/14"), true },
        { "family takes a further box as its own colour", QStringLiteral("frmCateg"), paleta(1, 2),
            pulsa({ { false, 16 } }), QStringLiteral("255,128,0/2"), true },
        { "a palette box after a custom colour drops it", QStringLiteral("frmCateg"),
            rgb(5, 200, 30, 1), pulsa({ { false, 9 } }), QStringLiteral("9/1"), true },
        { "the caption keeps palette numbers only", QStringLiteral("frmCateg"), paleta(3, 4),
            pulsa({ { true, 20 } }), QStringLiteral("3/4"), true },
        { "a product keeps palette numbers only", QStringLiteral("frmProd"), paleta(3, 4),
            pulsa({ { false, 20 } }), QStringLiteral("3/4"), true },
        { "family types its custom colour", QStringLiteral("frmCateg"), paleta(3, 4),
            [](frmColores &f) {
                f.CPerso->click();
                ponTexto(f, QStringLiteral("5"), QStringLiteral("200"), QStringLiteral("30"));
                f.bAceptar->press();
            },
            QStringLiteral("5,200,30/4"), true },
        { "cancel writes nothing", QStringLiteral("frmCateg"), paleta(3, 4),
            pulsa({ { false, 12 }, { true, 15 } }, false), QStringLiteral("3/4"), false },
        { "a panel header takes palette colours", QStringLiteral("frmPanel"), paleta(15, 0),
            pulsa({ { false, 4 }, { true, 14 } }), QStringLiteral("4/14"), true },
        { "a panel header keeps palette numbers only", QStringLiteral("frmPanel"), paleta(15, 0),
            pulsa({ { false, 20 }, { true, 25 } }), QStringLiteral("15/0"), true },
        { "another caller gets nothing back", QStringLiteral("frmOtra"), paleta(3, 4),
            pulsa({ { false, 12 } }), QStringLiteral("3/4"), true },
    };
    for (const Caso &c : casos) {
        // Acceptance and tags are checked apart because they can differ: "frmOtra" closes with an
        // accept and still gets nothing back, since the write goes by the caller's name.
        const Eleccion e = elige(c.caller, c.inicial, c.acciones);
        EXPECT_EQ(e.tags, c.tags) << c.nombre;
        EXPECT_EQ(e.aceptado, c.aceptado) << c.nombre;
        EXPECT_TRUE(e.avisos.isEmpty()) << c.nombre << ": " << e.avisos.join(u'|').toStdString();
        // The picker must be unloaded after each use, or the next case would open on the boxes and
        // the tick of this one.
        EXPECT_FALSE(Forms::loaded<frmColores>()) << c.nombre;
    }
}

TEST(FrmColores, OpensOnTheCallersSample)
{
    ColoresMuestra visto;
    QString r, g, b;
    bool tick = false;
    bool editor = false;
    int barraG = -1;
    QColor pintado;
    // Everything is copied out inside the action, because the picker no longer exists once `elige`
    // returns.
    elige(QStringLiteral("frmCateg"), rgb(5, 200, 30, 14), [&](frmColores &f) {
        visto = dialogs::leeMuestra(f.bBoton, f.lBoton);
        tick = f.CPerso->isChecked();
        editor = f.Fpaleta->isVisibleTo(&f);
        r = f.RColor->text();
        g = f.GColor->text();
        b = f.BColor->text();
        barraG = f.ScrollG->value();
        // Checks the colour really painted and not just the tag: grab() renders the widget, and a
        // point near the corner stays clear of the middle of the caption.
        pintado = f.bBoton->grab().toImage().pixelColor(4, 4);
        f.bCancelar->press();
    });
    EXPECT_EQ(visto, rgb(5, 200, 30, 14));
    EXPECT_TRUE(tick);
    EXPECT_TRUE(editor); // a family's own colour opens with its editor shown
    EXPECT_EQ(QStringList({ r, g, b }), QStringList({ "5", "200", "30" }));
    EXPECT_EQ(barraG, 200);
    EXPECT_EQ(pintado, QColor(5, 200, 30));

    // The product window has no custom colours: its sample opens as palette numbers.
    elige(QStringLiteral("frmProd"), paleta(11, 6), [&](frmColores &f) {
        visto = f.muestra();
        // `tick` holds something else from here on: whether the custom tick can be used at all,
        // not whether it is set.
        tick = f.CPerso->isEnabled();
        editor = f.Fpaleta->isVisibleTo(&f);
        f.bCancelar->press();
    });
    EXPECT_EQ(visto, paleta(11, 6));
    EXPECT_FALSE(tick);
    EXPECT_FALSE(editor);
}

TEST(FrmColores, OnlyThreeWholeNumbersFromZeroTo255MakeACustomColour)
{
    // From the custom colour 9, 9, 9, one box is typed over.
    struct Caso
    {
        int caja; // 0 red, 1 green, 2 blue
        QString texto;
        bool vale;
    };
    // Blanks around a number are trimmed, so " 7 " counts as 7. A sign, a decimal point or comma,
    // an exponent, an empty box and a number too long for an int are refused, as is 256, one past
    // the top of the range.
    const Caso casos[] = {
        { 0, "5", true },
        { 1, "0", true },
        { 2, "255", true },
        { 0, " 7 ", true },
        { 0, "256", false },
        { 1, "-1", false },
        { 2, "1.5", false },
        { 0, "1,5", false },
        { 1, "", false },
        { 2, "abc", false },
        { 0, "+5", false },
        { 1, "1e2", false },
        { 2, "99999999999", false },
    };
    for (const Caso &c : casos) {
        ColoresMuestra muestra;
        int barra = -1;
        const Eleccion e = elige(QStringLiteral("frmCateg"), paleta(2, 15), [&](frmColores &f) {
            f.CPerso->click();
            // Starts from a known good colour, so that a refused text has something definite to
            // fall back to.
            ponTexto(f, QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"));
            TextField *cajas[] = { f.RColor, f.GColor, f.BColor };
            QScrollBar *barras[] = { f.ScrollR, f.ScrollG, f.ScrollB };
            cajas[c.caja]->setText(c.texto);
            // Read before the accept: the sample follows the typing at once, or stays at 9, 9, 9
            // when the text is no good.
            muestra = dialogs::leeMuestra(f.bBoton, f.lBoton);
            barra = barras[c.caja]->value();
            f.bAceptar->press();
            // The refused accept leaves the picker open, and without this cancel `elige` would go
            // on waiting.
            if (!c.vale) // still open: nothing was written
                f.bCancelar->press();
        });
        const std::string caso = std::to_string(c.caja) + " '" + c.texto.toStdString() + "'";
        // Only the box typed into changes: blue with "255" gives 9,9,255 and the tags
        // "9,9,255/15".
        int rgb9[] = { 9, 9, 9 };
        if (c.vale) {
            rgb9[c.caja] = c.texto.trimmed().toInt();
            EXPECT_EQ(muestra, rgb(rgb9[0], rgb9[1], rgb9[2], 15)) << caso;
            EXPECT_EQ(barra, 0) << caso; // typing leaves the bar where it was
            EXPECT_EQ(e.tags, QStringLiteral("%1,%2,%3/15").arg(rgb9[0]).arg(rgb9[1]).arg(rgb9[2]))
                << caso;
            EXPECT_TRUE(e.aceptado) << caso;
            EXPECT_TRUE(e.avisos.isEmpty()) << caso;
        } else {
            // The sample and the sliders stay on the last good colour; accepting is refused.
            EXPECT_EQ(muestra, rgb(9, 9, 9, 15)) << caso;
            EXPECT_EQ(barra, 0) << caso;
            // The caller still has the sample it opened with, not the 9, 9, 9 the picker was
            // showing.
            EXPECT_EQ(e.tags, QStringLiteral("2/15")) << caso;
            EXPECT_FALSE(e.aceptado) << caso;
            EXPECT_EQ(e.avisos,
                QStringList({ "Error de color: El color personalizado ha de ser tres números "
                              "del 0 al 255..." }))
                << caso;
        }
    }
}

TEST(FrmColores, SlidersMoveTheBoxesAndTheSample)
{
    ColoresMuestra antes, despues;
    const Eleccion e = elige(QStringLiteral("frmCateg"), paleta(4, 15), [&](frmColores &f) {
        // Moved before the tick, so the bar fills its box and nothing else. The 40 is not lost:
        // once `CPerso` is pressed it is the red of the custom colour, which ends as 40,80,120.
        f.ScrollR->setValue(40);
        antes = f.muestra(); // no tick yet: the sample keeps its palette colour
        f.CPerso->click();
        f.ScrollG->setValue(80);
        f.ScrollB->setValue(120);
        despues = f.muestra();
        f.bAceptar->press();
    });
    EXPECT_EQ(antes, paleta(4, 15));
    EXPECT_EQ(despues, rgb(40, 80, 120, 15));
    EXPECT_EQ(e.tags, QStringLiteral("40,80,120/15"));
}

// A family's custom colour with "Texto" down: the bars write their boxes and the sample keeps
// its background; with "Fondo" down the same bar paints it. A box typed into leaves its bar.
TEST(FrmColores, WithTextDownTheBarsLeaveTheBackgroundAndTypingLeavesTheBar)
{
    // Both cases open on 5, 200, 30 and send the red bar to 255. With the text key down the
    // background keeps its red of 5; with the background key down it becomes 255, 200, 30.
    const struct
    {
        bool texto;
        ColoresMuestra muestra;
    } casos[] = {
        { true, rgb(5, 200, 30, 15) },
        { false, rgb(255, 200, 30, 15) },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto ? "Texto" : "Fondo");
        ColoresMuestra vista;
        QString rojo;
        int barraG = -1;
        elige(QStringLiteral("frmCateg"), rgb(5, 200, 30, 15), [&](frmColores &f) {
            // The picker has to be on screen here, since the test moves the focus and works with
            // real clicks and keys.
            f.show();
            QTest::mouseClick(c.texto ? f.bTexto : f.bFondo, Qt::LeftButton);
            f.ScrollR->setFocus();
            QTest::keyClick(f.ScrollR, Qt::Key_End); // the red bar to 255
            rojo = f.RColor->text();
            vista = f.muestra();
            // Selects the old text so that the 7 replaces the "200" instead of joining it. The
            // sample was copied before this, so the new green does not enter the comparison, and
            // the green bar has to stay at 200.
            f.GColor->selectAll();
            QTest::keyClicks(f.GColor, QStringLiteral("7"));
            barraG = f.ScrollG->value();
            if (c.texto) {
                EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmColores-texto")));
                EXPECT_TRUE(test::guardaEnPantalla(
                    f, QStringLiteral("frmColores-texto-1920"), QSize(1920, 1080)));
            }
            f.bCancelar->press();
        });
        EXPECT_EQ(rojo.toStdString(), "255");
        EXPECT_EQ(vista, c.muestra);
        EXPECT_EQ(barraG, 200);
    }
}

TEST(FrmColores, Screenshot)
{
    auto *f = Forms::get<frmColores>();
    // The picker is opened here without a caller, so the name is set by hand, before the sample is
    // presented, to get the form it takes for a family, with the custom colour editor.
    f->cFormulario = QStringLiteral("frmCateg");
    f->presenta(rgb(5, 200, 30, 15));
    f->show();
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmColores")));
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmColores-1920"), QSize(1920, 1080)));
    Forms::unload<frmColores>();
}
