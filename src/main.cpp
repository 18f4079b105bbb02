#include "app/startup/Startup.h"
#include "platform/forms/Spanish.h"

#include <QApplication>

#include <cstring>

int main(int argc, char **argv)
{
    // The command-line tools run on servers without a display.
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KUZ"));
    kuz::platform::installSpanish();
    return kuz::app::programMain(app);
}
