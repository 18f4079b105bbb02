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

// Saves a picture of the window into the test's program folder (and into
// KUZ_SCREENSHOT_DIR when set, to look at it).
inline void screenshot(QWidget &window, const QString &name)
{
    const QPixmap shot = window.grab();
    shot.save(programFolder() + name + QStringLiteral(".png"));
    const QString extra = qEnvironmentVariable("KUZ_SCREENSHOT_DIR");
    if (!extra.isEmpty())
        shot.save(QDir(extra).filePath(name + QStringLiteral(".png")));
}

} // namespace kuz::test
