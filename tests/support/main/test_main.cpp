// The shared main() of every test executable: the QApplication exists before GoogleTest starts,
// each test gets a program folder and settings of its own, and a modal dialog that opens
// without a script fails the test instead of waiting for a person.
#include "dialogs/Avisos.h"
#include "platform/forms/Spanish.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <iostream>

namespace {

// ctest's fixtures around a run: `--kuz-prepare-templates` before the first test process,
// `--kuz-drop-templates` after the last (cmake/KuzTest.cmake).
int templateCommand(const char *arg)
{
    const bool prepare = std::strcmp(arg, "--kuz-prepare-templates") == 0;
    const kuz::platform::Status st
        = prepare ? kuz::test::prepareTemplates() : kuz::test::dropTemplates();
    kuz::test::releaseTemplates();
    if (!st.ok()) {
        std::cerr << st.error().toStdString() << std::endl;
        return 1;
    }
    if (prepare && !kuz::test::postgresServer())
        std::cout << "KUZ_TEST_PG no está definido: las pruebas de PostgreSQL se saltarán"
                  << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The terminals' own time zone, whatever the machine's: a time that moves with the zone
    // shows up here and not on a site.
    qputenv("TZ", "Europe/Madrid");
    tzset();
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The offscreen display is a terminal's, 1920 x 1080 at 96 dpi, not the plugin's own 800 x
    // 800: windows open on it as on a site, at their designed size.
    QTemporaryDir pantalla;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && pantalla.isValid()) {
        QFile f(pantalla.filePath(QStringLiteral("offscreen.json")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "KUZ", "x": 0, "y": 0, "width": 1920, )"
                    R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    if (argc == 2
        && (std::strcmp(argv[1], "--kuz-prepare-templates") == 0
            || std::strcmp(argv[1], "--kuz-drop-templates") == 0))
        return templateCommand(argv[1]);
    ::testing::InitGoogleTest(&argc, argv);
    // What a user sees: Qt's own texts in Spanish and Spain's formats.
    if (!kuz::platform::installSpanish()) {
        std::cerr << "No se encuentra la traducción qtbase_es de Qt (qt6-translations-l10n)"
                  << std::endl;
        return 1;
    }
    kuz::test::installTestEnvironment();
    // Notices and questions open their boxes, so that Modal::script answers them.
    kuz::dialogs::instalaVentanasAviso();
    const int result = RUN_ALL_TESTS();
    kuz::test::closeAll();
    // A test that ctest lists but this executable does not hold (a list read before a change)
    // must not pass by running nothing.
    const auto *unit = ::testing::UnitTest::GetInstance();
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && GTEST_FLAG_GET(filter) != "*"
        && unit->test_to_run_count() == 0) {
        std::cerr << "Ninguna prueba coincide con " << GTEST_FLAG_GET(filter) << std::endl;
        return 1;
    }
    return result;
}
