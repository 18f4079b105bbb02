/*
 * Checks how the file chooser turns a bar-separated filter string into Qt name filters, and what
 * its dialog shows and gives back. The dialog blocks its caller, so a helper registers a script
 * with Modal beforehand. The script runs while the dialog is open, copies its state into a result
 * struct and then accepts or rejects it.
 */
#include "dialogs/EligeFichero.h"
#include "platform/forms/Modal.h"
#include "support/Textos.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::dialogs;
using namespace kuz::platform;
using kuz::test::t;

namespace {

TEST(FileChooser, FilterTextBecomesNameFilters)
{
    struct Case
    {
        // Descriptions and patterns alternate between the bars. Semicolons become spaces, *.*
        // becomes *, and a description that already carries its pattern does not get it twice:
        // "Texto (*.txt)|*.txt|" gives "Texto (*.txt)".
        QString filtro;
        QStringList esperado;
    } cases[] = {
        { QString(), {} },
        { QStringLiteral("Todos los archivos (*.*)|*.*|"),
            { QStringLiteral("Todos los archivos (*)") } },
        { QStringLiteral("Imagen|*.bmp;*.jpg|Texto (*.txt)|*.txt|"),
            { QStringLiteral("Imagen (*.bmp *.jpg)"), QStringLiteral("Texto (*.txt)") } },
        // Without the closing bar, and a description without its pattern field.
        { QStringLiteral("Mapa de bits|*.bmp|Suelto"), { QStringLiteral("Mapa de bits (*.bmp)") } },
        { QStringLiteral("|*.ini|"), { QStringLiteral("*.ini (*.ini)") } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(t(FiltrosFichero(c.filtro)), t(c.esperado)) << t(c.filtro);
}

struct Respuesta
{
    QString titulo, nombre, filtroElegido, ofrecido;
    QStringList filtros;
};

// Opens the chooser and answers it: `elige` a file name in the dialog's folder, or cancels
// when empty; `visto` takes what the dialog showed.
std::optional<QString> abre(
    const QString &filtro, const QString &anterior, const QString &elige, Respuesta &visto)
{
    Modal::script([&](QDialog &d) {
        // The cast relies on the chooser running a QFileDialog; with another dialog class it would
        // be undefined behaviour.
        auto &f = static_cast<QFileDialog &>(d);
        visto.titulo = f.windowTitle();
        visto.nombre = f.objectName();
        visto.filtros = f.nameFilters();
        visto.filtroElegido = f.selectedNameFilter();
        visto.ofrecido = f.selectedFiles().value(0);
        if (elige.isEmpty()) {
            d.reject();
            return;
        }
        f.selectFile(elige);
        d.accept();
    });
    auto r = EligeFichero(nullptr, QStringLiteral("Búsqueda Imagen..."), filtro, anterior);
    // The script refers to this function's locals and arguments, so it is taken out before they
    // go.
    Modal::script({});
    return r;
}

TEST(FileChooser, OffersThePreviousNameAndAnswersTheChosenPathOrNothingOnCancel)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    const QString otro = dir.filePath(QStringLiteral("otro.jpg"));
    // Both files are created because a dialog set to existing files does not accept a missing
    // name.
    for (const QString &f : { logo, otro }) {
        QFile fichero(f);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    }

    Respuesta visto;
    // The previous name and the pick differ, so the answer shows that the choice wins over the
    // offered file.
    EXPECT_EQ(abre(QStringLiteral("Imagen|*.bmp|Todo|*.*|"), logo, otro, visto), otro);
    EXPECT_EQ(visto.titulo, QStringLiteral("Búsqueda Imagen..."));
    EXPECT_EQ(visto.nombre, QStringLiteral("cdFichero"));
    EXPECT_EQ(t(visto.filtros),
        t(QStringList({ QStringLiteral("Imagen (*.bmp)"), QStringLiteral("Todo (*)") })));
    EXPECT_EQ(visto.filtroElegido, QStringLiteral("Imagen (*.bmp)"));
    EXPECT_EQ(visto.ofrecido, logo);

    // No filter and nothing before: every file, and a cancel answers nothing.
    Respuesta vacio;
    EXPECT_EQ(abre(QString(), QString(), QString(), vacio), std::nullopt);
    EXPECT_EQ(t(vacio.filtros), "Todos los archivos (*)");
}

} // namespace
