#include "app/startup/EnlacesApp.h"
#include "common/Avisos.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/EditoresOpciones.h"
#include "platform/forms/Modal.h"
#include "terminal/Enlaces.h"

#include <QDialog>
#include <QStringList>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// The start-up puts the program's own notice and question boxes behind the door, so that a
// printing routine's notice reaches the screen.
TEST(StartUpLinks, PutTheNoticeAndQuestionBoxesBehindTheDoor)
{
    const EnlacesTerminal guardado = enlacesTerminal();
    enlacesTerminal() = {};
    instalaEnlacesTerminal();
    QStringList vistos;
    Modal::script([&](QDialog &d) {
        vistos << d.objectName() + u'|' + d.windowTitle();
        d.reject();
    });
    common::MuestraAviso(QStringLiteral("No hay papel"), QStringLiteral("Impresora"), QString());
    EXPECT_EQ(
        common::PreguntaMensaje(QStringLiteral("¿Reintentar?"), 32, QStringLiteral("Cocina")), 0);
    enlacesTerminal() = guardado;
    EXPECT_EQ(vistos,
        QStringList({ QStringLiteral("frmAviso|Impresora"), QStringLiteral("frmMsgBox|Cocina") }));
}

// The products window opens the option page editors of the sales area by name: once the
// start-up has run, each one opens instead of saying it is not available (without a database
// the composition editor closes at once, after its notice).
TEST(StartUpLinks, InstallTheOptionPageEditors)
{
    const EnlacesTerminal guardado = enlacesTerminal();
    instalaEnlacesTerminal();
    QStringList vistos;
    Modal::script([&](QDialog &d) {
        vistos << d.objectName();
        d.reject();
    });
    dialogs::AperturaEditorOpciones a;
    a.cCate = QStringLiteral("2");
    a.cCodigo = QStringLiteral("201");
    a.cTipoPlantilla = QStringLiteral("Atributos");
    for (const char *editor : { "frmAtrib", "frmMenu" })
        EXPECT_TRUE(dialogs::AbreEditorOpciones(QString::fromLatin1(editor), nullptr, a)) << editor;
    Modal::script({});
    enlacesTerminal() = guardado;
    EXPECT_TRUE(vistos.contains(QStringLiteral("frmAtrib"))) << vistos.join(u' ').toStdString();
}

// The products window's combo key opens the combo maintenance by name, not "Opción no disponible".
TEST(StartUpLinks, InstallTheComboMaintenance)
{
    const EnlacesTerminal guardado = enlacesTerminal();
    instalaEnlacesTerminal();
    QStringList vistos;
    Modal::script([&](QDialog &d) {
        vistos << d.objectName();
        d.reject();
    });
    EXPECT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmCombos"), nullptr, nullptr));
    Modal::script({});
    enlacesTerminal() = guardado;
    EXPECT_TRUE(vistos.contains(QStringLiteral("frmCombos"))) << vistos.join(u' ').toStdString();
}

} // namespace
