#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QSize>
#include <QString>

#include <functional>

namespace kuz::platform {

// The one door through which every modal dialog opens, message boxes included. In
// production it is exec(); a test installs a script that receives each dialog as it opens
// and presses its keys, so nested modal flows run synchronously.
class Modal
{
public:
    using Script = std::function<void(QDialog &)>;

    // Shows `dialog` modally and returns its result code. Afterwards the window that opened
    // it is activated again.
    static int run(QDialog &dialog);

    // Tests: the handler that receives every dialog opened from now on (empty clears it).
    static void script(Script s);
    static bool hasScript();
    // Tests: with test mode on, a dialog that opens with no script is handed to this
    // handler (the test main fails the test) and rejected, instead of waiting for a person.
    static void setTestMode(bool on, Script unscripted = {});
    static bool testMode();

    // Command-line runs: every dialog opened from now on goes, unshown, to `handler`, which
    // answers it (its result is the dialog's), so none waits for a person. Empty ends it.
    static void setSinVentanas(Script handler);
    static bool sinVentanas();

    // The dialog open on top now (nullptr when none), and how many are open.
    static QDialog *current();
    static int depth();
    // How many dialogs have opened since the program started (a control can tell whether
    // one opened while it acted).
    static quint64 opened();

    // The size of a sales-screen key as the screen shows it: a message box's buttons are at
    // least as large, so a finger hits them.
    static void setKeySize(const QSize &size);
    static QSize keySize();

    // While one lives, `work` runs once before the next dialog opens: a step that holds locks
    // ends there rather than keep them while a person answers.
    class BeforeDialog
    {
    public:
        explicit BeforeDialog(std::function<void()> work);
        ~BeforeDialog();
        BeforeDialog(const BeforeDialog &) = delete;
        BeforeDialog &operator=(const BeforeDialog &) = delete;

    private:
        std::function<void()> m_before; // the one this replaced, back in place at its end
    };

    // The operating system's plain message box, through the same door.
    static int msgBox(const QString &text, const QString &title,
                      QMessageBox::Icon icon = QMessageBox::NoIcon,
                      QMessageBox::StandardButtons buttons = QMessageBox::Ok);
};

} // namespace kuz::platform
