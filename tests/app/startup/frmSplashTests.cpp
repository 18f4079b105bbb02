/*
 * Checks the splash window and the background window of the main form. Three globals, nColorFondo,
 * nColorTexto and nColorTerc, serve as the red, green and blue of one shared colour: the splash's
 * load may write them and its spin buttons step them, so the tests that compare them set them
 * first. What depends on the load, such as the colour depth or the animation file, has to be in
 * place before Forms::get creates the splash, and tests unload it to make the load run again.
 * Running the splash modally leaves the sales screen created but hidden.
 */
#include "support/Pantallazo.h"

#include "app/main/MenuPrin.h"
#include "app/startup/frmFondo.h"
#include "app/startup/frmSplash.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMovie>

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;
using app::frmSplash;

// The depth the splash's load looks at, for one test.
class Profundidad
{
public:
    // Only the format of the image matters, not its size. The object has to exist before the
    // splash is loaded, because the load is what looks at the depth.
    explicit Profundidad(QImage::Format formato)
        : m_img(2, 2, formato)
    {
        frmSplash::setDispositivoPruebas(&m_img);
    }
    // The splash was given the address of m_img, so it is taken back before the image goes.
    ~Profundidad() { frmSplash::setDispositivoPruebas(nullptr); }

private:
    QImage m_img;
};

QColor fondo(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

TEST(Splash, VersionOfTheProgram)
{
    EXPECT_EQ(
        Forms::get<frmSplash>()->lblVersion->text(), QStringLiteral("Versión 3.0.12/Ini BBDD"));
}

TEST(Splash, SharedColourOnlyOnSixteenBitsOrMore)
{
    const QColor malva(185, 178, 185);
    const struct
    {
        QImage::Format formato;
        bool alto;
    } casos[] = { { QImage::Format_Indexed8, false }, { QImage::Format_RGB16, true },
        { QImage::Format_RGB32, true } };
    for (const auto &c : casos) {
        // From zero, a value of 185 or 178 can only come from the load. With the 8-bit Indexed8
        // format the three have to stay at 0.
        terminal::nColorFondo = terminal::nColorTexto = terminal::nColorTerc = 0;
        Profundidad profundidad(c.formato);
        auto *splash = Forms::get<frmSplash>();
        const int esperado[] = { c.alto ? 185 : 0, c.alto ? 178 : 0, c.alto ? 185 : 0 };
        EXPECT_EQ(terminal::nColorFondo, esperado[0]) << c.formato;
        EXPECT_EQ(terminal::nColorTexto, esperado[1]) << c.formato;
        EXPECT_EQ(terminal::nColorTerc, esperado[2]) << c.formato;
        // Comparing with c.alto checks both ways: at 16 bits or more each widget has the colour,
        // and below that none of them does.
        for (const QWidget *w :
            std::initializer_list<const QWidget *> { splash, splash->Frame1, splash->lblEmpresa,
                splash->lblProducto, splash->lblDescripcion, splash->lblLicencia,
                splash->lblCopyright, splash->lblVersion, splash->lblWarning })
            EXPECT_EQ(fondo(w) == malva, c.alto) << w->objectName().toStdString();
        // Makes the next Forms::get load the splash again, with the depth of the next case.
        Forms::unload<frmSplash>();
    }
}

TEST(Splash, SpinButtonsStepTheSharedColourWithinBounds)
{
    const struct
    {
        const char *spin;
        bool arriba;
        int desde;
        // At the ends the value stays put: 255 stepped up is still 255 and 0 stepped down is still
        // 0, with no wrap to the other end.
        int hasta;
    } casos[] = {
        { "sR", true, 255, 255 },
        { "sR", false, 0, 0 },
        { "sR", true, 254, 255 },
        { "sG", false, 185, 184 },
        { "sB", true, 0, 1 },
        { "sB", false, 255, 254 },
    };
    auto *splash = Forms::get<frmSplash>();
    for (const auto &c : casos) {
        terminal::nColorFondo = 10;
        terminal::nColorTexto = 20;
        terminal::nColorTerc = 30;
        // The second letter of the button's name picks the component: "sG" gives 'G' and so
        // nColorTexto, the green one.
        int *componente = c.spin[1] == 'R' ? &terminal::nColorFondo
            : c.spin[1] == 'G'             ? &terminal::nColorTexto
                                           : &terminal::nColorTerc;
        *componente = c.desde;
        auto *spin = splash->findChild<app::SpinButton *>(QString::fromLatin1(c.spin));
        ASSERT_NE(spin, nullptr);
        (c.arriba ? spin->arriba : spin->abajo)->click();
        EXPECT_EQ(*componente, c.hasta) << c.spin << " " << c.desde;
        EXPECT_EQ(splash->lRojo->text(), QString::number(terminal::nColorFondo));
        EXPECT_EQ(splash->lVerde->text(), QString::number(terminal::nColorTexto));
        EXPECT_EQ(splash->lAzul->text(), QString::number(terminal::nColorTerc));
        EXPECT_EQ(fondo(splash->Frame1),
            QColor(terminal::nColorFondo, terminal::nColorTexto, terminal::nColorTerc));
    }
}

// Records what the status line showed each time it was painted.
class Pintado : public QObject
{
public:
    explicit Pintado(QLabel *l)
        : m_label(l)
    {
        l->installEventFilter(this);
    }
    QStringList textos;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Counts a text only when it is really painted, and once for any run of repaints. A text
        // replaced before the label could paint is not recorded, so the list shows what a user
        // could see.
        if (o == m_label && e->type() == QEvent::Paint && !m_label->text().isEmpty()
            && (textos.isEmpty() || textos.last() != m_label->text()))
            textos << m_label->text();
        // Returning false lets the label handle the event as usual; true would stop it from
        // painting.
        return false;
    }

private:
    QLabel *m_label;
};

TEST(Splash, HasTheSalesScreenCreatedAndClosesItself)
{
    // With the sales screen already loaded, the check further down would not show that the splash
    // created it.
    ASSERT_FALSE(Forms::loaded<sales::fKUZ>());
    auto *splash = Forms::get<frmSplash>();
    Pintado pintado(splash->lblWarning);
    // No script: a modal window still open after its activation would fail the test.
    EXPECT_EQ(Modal::run(*splash), QDialog::Accepted);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(pintado.textos,
        (QStringList {
            QStringLiteral("Cargando KUZ..."), QStringLiteral("Sistema KUZ preparado...") }));
    ASSERT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_TRUE(Forms::get<sales::fKUZ>()->Picture1->isEnabled());
    EXPECT_FALSE(Forms::get<sales::fKUZ>()->isVisible());

    // Shown by the start-up, it is unloaded once it has closed.
    Forms::unload<frmSplash>();
    app::MuestraSplash();
    EXPECT_FALSE(Forms::loaded<frmSplash>());
}

TEST(Splash, PlaysTheAnimationFileWhenItCanElseShowsTheLogo)
{
    auto *sinFichero = Forms::get<frmSplash>();
    EXPECT_FALSE(sinFichero->reproduceAnimacion());
    ASSERT_FALSE(sinFichero->MCIWnd1->pixmap().isNull());
    Forms::unload<frmSplash>();

    // A one-pixel GIF under the designed name, in another letter case.
    static const unsigned char gif[] = { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00,
        0x80, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44,
        0x01, 0x00, 0x3b };
    QFile f(terminal::cRutaPrograma + QStringLiteral("Kalvian.avi"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(gif), sizeof gif);
    // Closed before the splash opens the file, since written bytes may wait in QFile's buffer
    // until then.
    f.close();
    auto *conFichero = Forms::get<frmSplash>();
    EXPECT_TRUE(conFichero->reproduceAnimacion());
    ASSERT_NE(conFichero->MCIWnd1->movie(), nullptr);
    EXPECT_EQ(conFichero->MCIWnd1->movie()->state(), QMovie::Running);
}

TEST(Splash, Screenshot)
{
    // Fixes the depth, so the picture has the shared colour whatever display the test runs on.
    Profundidad profundidad(QImage::Format_RGB32);
    auto *splash = Forms::get<frmSplash>();
    splash->lblWarning->setText(QStringLiteral("Cargando KUZ..."));
    splash->show();
    // Everything in view inside the frame, nothing overlapping the texts.
    for (QLabel *l : splash->Frame1->findChildren<QLabel *>()) {
        EXPECT_TRUE(splash->Frame1->rect().contains(l->geometry()))
            << l->objectName().toStdString();
        if (!l->text().isEmpty() && l->pixmap().isNull()) {
            // A label narrower than its size hint would cut its text. The labels that hold a
            // picture are left out.
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        }
    }
    EXPECT_TRUE(test::guardaEnPantalla(*splash, QStringLiteral("frmSplash")));
}

TEST(Fondo, CoversTheMainWindowsInnerArea)
{
    auto *menu = Forms::get<app::MenuPrin>();
    auto *f = Forms::get<app::frmFondo>();
    EXPECT_EQ(f->parentWidget(), menu);
    EXPECT_FALSE(f->isWindow());
    EXPECT_EQ(f->geometry(), QRect(QPoint(0, 0), menu->contentsRect().size()));
    EXPECT_EQ(f->Image1->size(), f->size());
    EXPECT_TRUE(f->Image1->hasScaledContents());
}

} // namespace
} // namespace kuz
