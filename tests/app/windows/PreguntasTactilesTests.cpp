// Every keypad and prompt on the demo site, as a terminal without a window manager shows it: its
// question inside the window (nothing draws the title bar) and keys a finger can hit.
#include "app/main/frmPwd.h"
#include "dialogs/Bordes3D.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmCama.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmIdioma.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmTeclado.h"
#include "dialogs/frmTurno.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "support/AjustePantalla.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

const QSize kPantallas[] = { { 1024, 768 }, { 1920, 1080 } };
// The smallest key a finger hits, in pixels.
constexpr int kDedo = 60;

// One keypad or prompt as its caller opens it: the window and the question the caller gives.
struct CasoPregunta
{
    const char *nombre;
    QString pregunta;
    // Opens the window through Modal::run; the script installed meanwhile looks at it.
    std::function<void()> abre;
};

template <typename T> void abrePorDefecto(const QString &titulo)
{
    auto *v = Forms::get<T>();
    v->setWindowTitle(titulo);
    Modal::run(*v);
}

template <typename T> void abrePropia(const QString &titulo)
{
    T v;
    v.setWindowTitle(titulo);
    Modal::run(v);
}

std::vector<CasoPregunta> casos()
{
    return {
        // The sales screen's question for the person a dish is for.
        { "frmNum", QStringLiteral("Asigna Plato a Persona"),
            [] { abrePorDefecto<dialogs::frmNum>(QStringLiteral("Asigna Plato a Persona")); } },
        // The charge's own keypads.
        { "frmNum", QStringLiteral("Recibido"),
            [] { abrePropia<dialogs::frmNum>(QStringLiteral("Recibido")); } },
        { "frmNum", QStringLiteral("Importe (1)"),
            [] { abrePropia<dialogs::frmNum>(QStringLiteral("Importe (1)")); } },
        // A keypad whose caller gives no question says what it is.
        { "frmNum", QStringLiteral("Teclado Numérico Táctil"),
            [] { Modal::run(*Forms::get<dialogs::frmNum>()); } },
        { "frmNumNew", QStringLiteral("INTRODUCE Nº MESA"),
            [] { abrePorDefecto<dialogs::frmNumNew>(QStringLiteral("INTRODUCE Nº MESA")); } },
        { "frmTeclado", QStringLiteral("Filtro Habitación"),
            [] { abrePorDefecto<dialogs::frmTeclado>(QStringLiteral("Filtro Habitación")); } },
        // The permission prompt, through the menu's gate.
        { "frmPwd", QStringLiteral("Seleccione camarero"),
            [] { app::PidePermiso(nullptr, nullptr); } },
        { "FrmTarjCam", QStringLiteral("PASE LA TARJETA DE CAMARERO"),
            [] { Modal::run(*Forms::get<dialogs::FrmTarjCam>()); } },
        { "frmIntroCam", QStringLiteral("Selección de camarero"),
            [] { Modal::run(*Forms::get<dialogs::frmIntroCam>()); } },
        // The pickers and choosers that ask one thing.
        { "frmCam2", QStringLiteral("Seleccione camarero"),
            [] { Modal::run(*Forms::get<dialogs::frmCam2>()); } },
        { "frmCama", QStringLiteral("Selección de camarero"),
            [] { Modal::run(*Forms::get<dialogs::frmCama>()); } },
        { "frmDptos", QStringLiteral("Departamentos"),
            [] { Modal::run(*Forms::get<dialogs::frmDptos>()); } },
        { "frmTurno", QStringLiteral("Selección de Turno"),
            [] { Modal::run(*Forms::get<dialogs::frmTurno>()); } },
        { "frmIdioma", QStringLiteral("Selecciona el idioma a imprimir"),
            [] { Modal::run(*Forms::get<dialogs::frmIdioma>()); } },
    };
}

// What a finger presses: the buttons and picture keys the window shows.
QList<QWidget *> teclasVisibles(const QWidget &v)
{
    QList<QWidget *> teclas;
    for (QWidget *w : v.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(&v) || w->objectName().startsWith(u"qt_"))
            continue;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<dialogs::PictureBox *>(w))
            teclas << w;
    }
    return teclas;
}

// The labels inside the window that show `texto` whole.
QList<QLabel *> rotulosCon(const QWidget &v, const QString &texto)
{
    QList<QLabel *> r;
    for (QLabel *l : v.findChildren<QLabel *>()) {
        if (l->text() != texto || !l->isVisibleTo(&v))
            continue;
        const QRect dentro(l->mapTo(&v, QPoint(0, 0)), l->size());
        if (v.rect().contains(dentro) && test::rotuloEntero(*l))
            r << l;
    }
    return r;
}

class PreguntasTactiles : public test::DbTest
{
protected:
    void TearDown() override
    {
        setScreenAreaForTests({});
        Modal::script({});
        Forms::unloadAll();
        test::DbTest::TearDown();
    }
};

TEST_P(PreguntasTactiles, EachShowsItsQuestionInsideAndKeysAFingerHits)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    for (const QSize &tamaño : kPantallas) {
        const QRect area(QPoint(0, 0), tamaño);
        const QString tam = QStringLiteral("%1x%2").arg(tamaño.width()).arg(tamaño.height());
        SCOPED_TRACE(tam.toStdString());
        setScreenAreaForTests(area);
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        for (const CasoPregunta &caso : casos()) {
            SCOPED_TRACE(caso.pregunta.toStdString());
            bool vista = false;
            Modal::script([&](QDialog &d) {
                if (d.objectName() != QLatin1String(caso.nombre)) {
                    d.reject();
                    return;
                }
                vista = true;
                EXPECT_TRUE(area.contains(d.frameGeometry()));
                const QList<QLabel *> rotulos = rotulosCon(d, caso.pregunta);
                ASSERT_EQ(rotulos.size(), 1);
                const QRect pregunta(rotulos[0]->mapTo(&d, QPoint(0, 0)), rotulos[0]->size());
                for (const QWidget *t : teclasVisibles(d)) {
                    SCOPED_TRACE(t->objectName().toStdString());
                    EXPECT_GE(t->width(), kDedo);
                    EXPECT_GE(t->height(), kDedo);
                    EXPECT_FALSE(QRect(t->mapTo(&d, QPoint(0, 0)), t->size()).intersects(pregunta));
                }
                const QStringList cortados = test::controlesCortados(d);
                EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
                test::guardaEnPantalla(d,
                    QStringLiteral("pregunta-%1-%2-%3")
                        .arg(QLatin1String(caso.nombre),
                            QString(caso.pregunta)
                                .remove(QRegularExpression(QStringLiteral("\\W"))),
                            tam),
                    tamaño);
                d.reject();
            });
            caso.abre();
            EXPECT_TRUE(vista);
            Forms::unloadAll();
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(PreguntasTactiles);

} // namespace
