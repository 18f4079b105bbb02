/*
 * Opens the notice and question boxes through MuestraAviso and PreguntaMensaje, then checks what
 * they show, how they fit their text and what they answer. Both calls wait for the box to close,
 * so each test first gives Modal::script a function that receives the open dialog, inspects it and
 * closes it. What the script sees is judged there or copied into captured variables that are
 * checked after the call. A question answers -1 when accepted and 0 otherwise.
 */
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "sales/fKUZ.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::common;
using namespace kuz::dialogs;
using namespace kuz::platform;

namespace {

TEST(NoticeBox, ShowsMessageTitleAndThePictureOfItsIconFlag)
{
    // "Falso" and "False" both choose Image1 and "Image2" chooses the other picture; "Verdadero"
    // and an empty text show neither.
    struct Case
    {
        QString icono;
        bool image1, image2;
    } cases[] = {
        { QStringLiteral("Falso"), true, false },
        { QStringLiteral("False"), true, false },
        { QStringLiteral("Image2"), false, true },
        { QStringLiteral("Verdadero"), false, false },
        { QString(), false, false },
    };
    for (const Case &c : cases) {
        // The checks in the script run only if a box opens, so without this flag a call that
        // opened nothing would pass.
        bool seen = false;
        Modal::script([&](QDialog &d) {
            seen = true;
            auto &box = static_cast<frmAviso &>(d);
            EXPECT_EQ(box.objectName(), QStringLiteral("frmAviso"));
            EXPECT_EQ(box.cMsg->caption(), QStringLiteral("No hay papel"));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Impresora"));
            // A child widget counts as visible only while its window is shown, so the pictures
            // must be checked before bAceptar closes the box.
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
    // Codes 16, 32, 48 and 64 pick pictures 1, 2, 3 and 4 in that order; 0 falls back to 3, the
    // same as 48.
    struct Case
    {
        int nIcono;
        const char *button; // nullptr: closed by the window's close box
        int answer;
        int picture;
    } cases[] = {
        { 32, "bAceptar", -1, 2 },
        { 16, "bCancelar", 0, 1 },
        { 64, nullptr, 0, 4 },
        { 48, "bAceptar", -1, 3 },
        { 0, "bAceptar", -1, 3 },
    };
    for (const Case &c : cases) {
        // 99 is neither of the two answers, so the row would fail if this global came back
        // unchanged or with nothing written to it.
        RespuestaMensaje = 99;
        Modal::script([&](QDialog &d) {
            auto &box = static_cast<frmMsgBox &>(d);
            EXPECT_EQ(box.pictureIndex(), c.picture) << c.nIcono;
            EXPECT_EQ(box.cMsg->caption(), QStringLiteral("¿Reintentar?"));
            // Closing the window must count as a refusal: the row with code 64 expects 0, as
            // bCancelar gives.
            if (c.button)
                box.findChild<TouchButton *>(QString::fromLatin1(c.button))->press();
            else
                box.close();
        });
        EXPECT_EQ(PreguntaMensaje(QStringLiteral("¿Reintentar?"), c.nIcono,
                      QStringLiteral("Error de impresión")),
            c.answer)
            << c.nIcono;
    }
}

// Each key of a notice or a question says in words what it does, beside its picture, and the
// box shows its title inside, where no window manager draws it: "Traspaso de mesas" over the
// question, "Sí" and "No" under it.
TEST(NoticeAndQuestionBoxes, KeysSayWhatTheyDoAndTheTitleShowsInside)
{
    // One script serves both calls and adds one entry for each box. The notice has no bCancelar,
    // so its entry is "Impresora|Aceptar", while the question's is "Traspaso de mesas|Sí/No"; they
    // are joined by '#' for a single comparison.
    QStringList vistos;
    Modal::script([&](QDialog &d) {
        QStringList teclas;
        for (const char *n : { "bAceptar", "bCancelar" }) {
            if (auto *b = d.findChild<TouchButton *>(QString::fromLatin1(n)))
                teclas << b->text();
        }
        // A box without an inside title gives null here; the substitute text makes that appear as
        // a readable mismatch instead of a crash.
        const QLabel *titulo = titleInside(d);
        vistos << (titulo ? titulo->text() : QStringLiteral("(sin título)")) + u'|'
                + teclas.join(u'/');
        d.reject();
    });
    MuestraAviso(
        QStringLiteral("No hay papel"), QStringLiteral("Impresora"), QStringLiteral("Falso"));
    PreguntaMensaje(QStringLiteral("¿Está seguro?"), 32, QStringLiteral("Traspaso de mesas"));
    // The script holds a reference to vistos, so it is replaced by an empty one before that list
    // goes out of scope.
    Modal::script({});
    EXPECT_EQ(vistos.join(u'#').toStdString(), "Impresora|Aceptar#Traspaso de mesas|Sí/No");
}

// What a box shows, found by the names of its controls.
struct Caja
{
    // Finding controls by name lets the same checks serve both kinds of box. It has to be built
    // while the dialog is open, because the picture is chosen by its visibility.
    explicit Caja(QDialog &d)
        : dialogo(&d)
        , msg(d.findChild<Label *>(QStringLiteral("cMsg")))
        , teclas(d.findChildren<TouchButton *>())
    {
        // If none of these is visible, dibujo stays null and the caller skips the picture checks;
        // if several were, the last name would win.
        for (const char *n : { "Image1", "Image2", "iIcono" }) {
            auto *w = d.findChild<QLabel *>(QString::fromLatin1(n));
            if (w && w->isVisible())
                dibujo = w;
        }
    }
    // The message, the keys and the picture may have different parents. Mapping each to the
    // dialog's coordinates makes their rectangles comparable with contains and intersects.
    QRect en(const QWidget *w) const { return QRect(w->mapTo(dialogo, QPoint()), w->size()); }
    QDialog *dialogo;
    Label *msg;
    QList<TouchButton *> teclas;
    QWidget *dibujo = nullptr;
};

// A picture that can't be written fails the test, so the folder given by carpetaCapturas has to
// exist and accept files.
void guardaFoto(QWidget &w, const QString &nombre)
{
    EXPECT_TRUE(
        w.grab().save(QDir(test::carpetaCapturas()).filePath(nombre + QStringLiteral(".png"))));
}

// Every line of the message in view, readable, and keys a finger can hit, on the terminals'
// 1024 x 768 screen.
TEST(NoticeAndQuestionBoxes, GrowToTheirMessage)
{
    const QString larga = QStringLiteral(
        "No se ha podido enviar el tique a la impresora de cocina. Compruebe que está "
        "encendida, que tiene papel y que el cable de red está conectado; después pulse "
        "Aceptar y vuelva a enviar la comanda desde la pantalla de ventas. Si el problema "
        "continúa, avise al encargado para que revise la configuración de impresoras.");
    const struct
    {
        const char *nombre;
        bool pregunta;
        QString mensaje;
        QString icono;
    } casos[] = {
        { "aviso-una-linea", false, QStringLiteral("No hay papel"), QStringLiteral("Falso") },
        { "aviso-tres-lineas", false,
            QStringLiteral("Mesa 12 cerrada\nTotal: 45,30 €\nCambio: 4,70 €"), QString() },
        { "aviso-largo", false, larga, QStringLiteral("Image2") },
        { "pregunta-tres-lineas", true,
            QStringLiteral("Impresora no preparada\ndesea reintentar...\n(Impresora Cocina)"), {} },
        { "pregunta-larga", true, larga, {} },
        // A workbook's path is one word wider than the box: it wraps inside the box too.
        { "aviso-ruta-larga", false,
            QStringLiteral("Ningún programa ha abierto el listado. Se ha guardado en "
                           "/home/restaurante/kuz/listados/Ventas_Por_Forma_de_Pago_Departamento_"
                           "Restaurante_2026-12-30_23-59-59.xlsx"),
            QStringLiteral("Falso") },
    };
    const QRect pantalla(0, 0, 1024, 768);
    // Filled by the first row and read by "aviso-largo", so the one-line row must stay ahead of
    // it. An unset QSize has width -1, and the comparison would then hold for a box of any width.
    QSize unaLinea;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        bool visto = false;
        Modal::script([&](QDialog &d) {
            visto = true;
            // The box is fitted again to the fixed 1024 x 768 area, so the limits below don't
            // depend on the screen of the machine running the test. Any dialog that isn't a
            // frmAviso is taken to be a frmMsgBox.
            if (auto *aviso = qobject_cast<frmAviso *>(&d))
                aviso->ajustaAlTexto(pantalla);
            else
                static_cast<frmMsgBox &>(d).ajustaAlTexto(pantalla);
            const Caja caja(d);
            ASSERT_NE(caja.msg, nullptr);
            // Qt gives -1 here for a font sized in pixels, so the message's font must also be set
            // in points.
            EXPECT_GE(caja.msg->font().pointSizeF(), 12);
            // The whole text is laid out and the label is wholly in view.
            EXPECT_GE(caja.msg->height(), caja.msg->heightForWidth(caja.msg->width()));
            EXPECT_TRUE(caja.msg->parentWidget()->rect().contains(caja.msg->geometry()));
            // This is the area through which the message is seen, not the label itself; keys and
            // picture must stay clear of all of it.
            const QRect texto = caja.en(caja.msg->parentWidget());
            EXPECT_GE(texto.height(), caja.msg->height());
            // Integer division makes the limit 1024 * 60 / 100 = 614, and the 1 allows 615 for
            // rounding.
            EXPECT_LE(d.width(), pantalla.width() * 60 / 100 + 1);
            EXPECT_LE(d.height(), pantalla.height());
            EXPECT_EQ(caja.teclas.size(), c.pregunta ? 2 : 1);
            for (TouchButton *t : caja.teclas) {
                EXPECT_GE(t->height(), 60);
                EXPECT_GE(t->width(), 60);
                EXPECT_TRUE(d.rect().contains(caja.en(t)));
                EXPECT_FALSE(caja.en(t).intersects(texto));
            }
            if (caja.dibujo) {
                EXPECT_TRUE(d.rect().contains(caja.en(caja.dibujo)));
                EXPECT_FALSE(caja.en(caja.dibujo).intersects(texto));
            }
            if (QLatin1String(c.nombre) == QLatin1String("aviso-una-linea")) {
                unaLinea = d.size();
            } else if (QLatin1String(c.nombre) == QLatin1String("aviso-largo")) {
                EXPECT_GT(d.width(), unaLinea.width()); // wider before it grows taller
            }
            // The picture is taken before Return is sent, since that key closes the box.
            guardaFoto(d, QString::fromLatin1(c.nombre));
            QTest::keyClick(&d, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        if (c.pregunta)
            PreguntaMensaje(c.mensaje, 32, QStringLiteral("Error de impresión"));
        else
            MuestraAviso(c.mensaje, QStringLiteral("Cocina"), c.icono);
        EXPECT_TRUE(visto);
    }
}

// Sixty lines in 600 pixels would leave 10 for each line, before counting the keys. The box must
// keep within the screen while the label keeps its full height, and the scroll bar's range above
// zero shows that the rest can be reached.
TEST(NoticeBox, MessageTallerThanTheScreenScrollsInsteadOfBeingCut)
{
    QStringList lineas;
    for (int i = 1; i <= 60; ++i)
        lineas << QStringLiteral("Línea %1 del registro de errores de la impresora").arg(i);
    Modal::script([&](QDialog &d) {
        static_cast<frmAviso &>(d).ajustaAlTexto(QRect(0, 0, 800, 600));
        const Caja caja(d);
        EXPECT_LE(d.height(), 600);
        EXPECT_LE(d.width(), 800);
        EXPECT_GE(caja.msg->height(), caja.msg->heightForWidth(caja.msg->width()));
        auto *area = d.findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        guardaFoto(d, QStringLiteral("aviso-desborda"));
        d.accept();
    });
    MuestraAviso(lineas.join(u'\n'), QStringLiteral("Registro"), QStringLiteral("Falso"));
}

TEST(NoticeAndQuestionBoxes, KeyboardEnterAndEscapeAnswer)
{
    // Escape refuses a question but closes a notice as accepted, just as Return does. Key_A stands
    // for a key that must leave the box open. The respuesta column is not read in the notice rows.
    const struct
    {
        bool pregunta;
        Qt::Key tecla;
        bool cierra;
        int respuesta; // of the question box
    } casos[] = {
        { false, Qt::Key_Return, true, 0 },
        { false, Qt::Key_Enter, true, 0 },
        { false, Qt::Key_Escape, true, 0 },
        { false, Qt::Key_A, false, 0 },
        { true, Qt::Key_Return, true, -1 },
        { true, Qt::Key_Enter, true, -1 },
        { true, Qt::Key_Escape, true, 0 },
        { true, Qt::Key_A, false, 0 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "tecla " << std::hex << int(c.tecla));
        SCOPED_TRACE(c.pregunta ? "pregunta" : "aviso");
        bool abierto = true;
        // -2 is neither Accepted (1) nor Rejected (0), so a script that never ran can't look like
        // an accepted notice.
        int resultado = -2;
        Modal::script([&](QDialog &d) {
            QTest::keyClick(&d, c.tecla);
            // Visibility and result are read straight after the key, before the reject below can
            // alter either.
            abierto = d.isVisible();
            resultado = d.result();
            // Closes the box that Key_A left open, which gives that question its answer of 0. In
            // the Return and Enter rows the box is already closed by now, and the expected -1
            // requires this late reject not to change the answer.
            d.reject();
        });
        if (c.pregunta) {
            EXPECT_EQ(PreguntaMensaje(QStringLiteral("¿Reintentar?"), 32, QStringLiteral("x")),
                c.respuesta);
        } else {
            MuestraAviso(QStringLiteral("Hecho"), QStringLiteral("x"), QStringLiteral("Falso"));
            if (c.cierra) {
                EXPECT_EQ(resultado, QDialog::Accepted);
            }
        }
        EXPECT_EQ(abierto, !c.cierra);
    }
}

// The timer belongs to the shared sales form obtained from Forms, not to the box. It is checked
// after the question has closed, so the call must leave it stopped and not start it again on the
// way out.
TEST(QuestionBox, StopsTheSalesScreenFocusTimer)
{
    auto *ventas = Forms::get<sales::fKUZ>();
    ventas->Timer2->setEnabled(true);
    Modal::script([](QDialog &d) { d.reject(); });
    PreguntaMensaje(QStringLiteral("x"), 32, QStringLiteral("y"));
    EXPECT_FALSE(ventas->Timer2->enabled());
}

} // namespace
