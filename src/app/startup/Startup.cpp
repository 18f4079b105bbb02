#include "app/startup/Startup.h"

#include <QApplication>

namespace kuz::app {

int programMain(QApplication &app)
{
    return 0;
}

} // namespace kuz::app
