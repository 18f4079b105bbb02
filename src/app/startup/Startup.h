#pragma once

class QApplication;

namespace kuz::app {

// The process: command line (--init-db [--demo], ...), then the start-up sequence and the
// event loop. Returns the exit code.
int programMain(QApplication &app);

} // namespace kuz::app
