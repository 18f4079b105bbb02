/*
 * Opens the notice and question boxes with a callback given to Modal::script beforehand, which
 * checks the box and then closes it. The callback must be set before the call that shows the box,
 * and must close it by a button, the close box or a reject. The last test checks a side effect on
 * the sales form instead of the box.
 */
#include "app/dialogs/Avisos.h"
#include "terminal/Globals.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::platform;

namespace {

TEST(NoticeBox, ShowsMessageTitleAndThePictureOfItsIconFlag)
{
    struct Case
    {
        QString icono;
        bool image1, image2;
    } cases[] = {
        { QStringLiteral("Falso"), true, false },  { QStringLiteral("False"), true, false },
        { QStringLiteral("Image2"), false, true }, { QStringLiteral("Verdadero"), false, false },
        { QString(), false, false },
    };
    for (const Case &c : cases) {
        // Proves that the callback ran: without it, a box that never opened would skip the checks
        // inside and still pass.
        bool seen = false;
        Modal::script([&](QDialog &d) {
            seen = true;
            auto &box = static_cast<frmAviso &>(d);
            EXPECT_EQ(box.objectName(), QStringLiteral("frmAviso"));
            EXPECT_EQ(box.cMsg->caption(), QStringLiteral("No hay papel"));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Impresora"));
            EXPECT_EQ(box.Image1->isVisible(), c.image1) << c.icono.toStdString();
            EXPECT_EQ(box.Image2->isVisible(), c.image2) << c.icono.toStdString();
            box.bAceptar->press();
        });
        MuestraAviso(QStringLiteral("No hay papel"), QStringLiteral("Impresora"), c.icono);
        EXPECT_TRUE(seen);
    }
}

TEST(QuestionBox, AnswersAndPicturesByIconCode)
{
    // Accepting gives -1, while cancelling and the close box both give 0. Codes 48 and 0 share
    // picture 3.
    struct Case
    {
        int nIcono;
        const char *button; // nullptr: closed by the window's close box
        int answer;
        int picture;
    } cases[] = {
        { 32, "bAceptar", -1, 2 }, { 16, "bCancelar", 0, 1 }, { 64, nullptr, 0, 4 },
        { 48, "bAceptar", -1, 3 }, { 0, "bAceptar", -1, 3 },
    };
    for (const Case &c : cases) {
        // 99 is none of the expected answers, so one left in this global by the previous case
        // cannot be mistaken for a new one.
        RespuestaMensaje = 99;
        Modal::script([&](QDialog &d) {
            auto &box = static_cast<frmMsgBox &>(d);
            EXPECT_EQ(box.pictureIndex(), c.picture) << c.nIcono;
            EXPECT_EQ(box.cMsg->caption(), QStringLiteral("¿Reintentar?"));
            if (c.button)
                box.findChild<TouchButton *>(QString::fromLatin1(c.button))->press();
            else
                box.close();
        });
        EXPECT_EQ(PreguntaMensaje(QStringLiteral("¿Reintentar?"), c.nIcono, QStringLiteral("Error de impresión")),
                  c.answer)
            << c.nIcono;
    }
}

TEST(QuestionBox, StopsTheSalesScreenFocusTimer)
{
    // Switched on first, so that finding it off afterwards shows the question did it.
    auto *ventas = Forms::get<sales::fKUZ>();
    ventas->Timer2->setEnabled(true);
    Modal::script([](QDialog &d) { d.reject(); });
    PreguntaMensaje(QStringLiteral("x"), 32, QStringLiteral("y"));
    EXPECT_FALSE(ventas->Timer2->enabled());
}

} // namespace
