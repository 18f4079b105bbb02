#include "platform/forms/Modal.h"

#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace kuz::platform {

namespace {
Modal::Script g_script;
Modal::Script g_unscripted;
bool g_testMode = false;
std::vector<QPointer<QDialog>> g_stack;
quint64 g_opened = 0;
} // namespace

int Modal::run(QDialog &dialog)
{
    QPointer<Form> opener = Form::activeForm();
    if (opener == &dialog)
        opener = nullptr;
    auto *form = qobject_cast<Form *>(&dialog);
    if (form)
        form->load();
    g_stack.emplace_back(&dialog);
    ++g_opened;
    int result = QDialog::Rejected;
    if (g_testMode) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (form)
            form->activate();
        if (g_script) {
            Script s = g_script; // the script may replace itself while it runs
            if (dialog.isVisible())
                s(dialog);
        } else if (dialog.isVisible()) {
            if (g_unscripted)
                g_unscripted(dialog);
        }
        if (dialog.isVisible())
            dialog.hide();
        result = dialog.result();
    } else {
        if (form)
            QTimer::singleShot(0, form, [form] { form->activate(); });
        result = dialog.exec();
    }
    g_stack.pop_back();
    if (opener)
        opener->activate();
    return result;
}

void Modal::script(Script s)
{
    g_script = std::move(s);
}

bool Modal::hasScript()
{
    return bool(g_script);
}

void Modal::setTestMode(bool on, Script unscripted)
{
    g_testMode = on;
    g_unscripted = std::move(unscripted);
}

bool Modal::testMode()
{
    return g_testMode;
}

QDialog *Modal::current()
{
    while (!g_stack.empty() && !g_stack.back())
        g_stack.pop_back();
    return g_stack.empty() ? nullptr : g_stack.back().data();
}

int Modal::depth()
{
    return int(g_stack.size());
}

quint64 Modal::opened()
{
    return g_opened;
}

int Modal::msgBox(const QString &text, const QString &title, QMessageBox::Icon icon,
                  QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons);
    box.setObjectName(QStringLiteral("MsgBox"));
    return run(box);
}

} // namespace kuz::platform
