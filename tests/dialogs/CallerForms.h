#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QPixmap>

namespace kuz::test {

// A small stand-in for a calling window: its name and the named controls a dialog writes.
class CallerForm : public platform::Form
{
public:
    explicit CallerForm(const QString &name)
        : Form(name)
    { }
    platform::Label *label(const QString &name) { return new platform::Label(name, this); }
    platform::TextField *field(const QString &name) { return new platform::TextField(name, this); }
};

// Saves a picture of the window to look at (KUZ_SCREENSHOT_DIR, else the program folder).
inline void screenshot(QWidget &window, const QString &name)
{
    window.grab().save(QDir(carpetaCapturas()).filePath(name + QStringLiteral(".png")));
}

} // namespace kuz::test
