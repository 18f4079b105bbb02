#include "platform/forms/Modal.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/TouchPrompt.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include <utility>
#include <vector>

namespace kuz::platform {

namespace {
Modal::Script g_script;
Modal::Script g_unscripted;
bool g_testMode = false;
Modal::Script g_sinVentanas;
std::vector<QPointer<QDialog>> g_stack;
quint64 g_opened = 0;
std::function<void()> g_antes;
// A product key of the sales screen fitted to a 1024 x 768 display, until the screen says.
QSize g_tecla(80, 59);
// Ends a dialog's event loop when the dialog is hidden without done() (hide(), close()).
class FinAlOcultar : public QObject
{
public:
    explicit FinAlOcultar(QEventLoop &loop)
        : m_loop(loop)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

// The modal run of a person at the screen. The window is shown and activated before its
// loop starts, as in a test run: a dialog that closes itself on activation (the splash) never
// leaves a loop waiting with no window. The loop is our own because showing a window may run
// pending events, so a deferred activation could come before QDialog::exec's loop exists.
int ejecuta(QDialog &dialog, Form *form)
{
    QPointer<QDialog> guarda(&dialog);
    dialog.setResult(QDialog::Rejected);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    if (form && guarda && dialog.isVisible())
        form->activate();
    if (guarda && dialog.isVisible())
        fitToScreen(dialog);
    if (guarda && dialog.isVisible()) {
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        FinAlOcultar fin(loop);
        dialog.installEventFilter(&fin);
        loop.exec(QEventLoop::DialogExec);
        if (guarda)
            dialog.removeEventFilter(&fin);
    }
    if (!guarda)
        return QDialog::Rejected;
    dialog.setAttribute(Qt::WA_ShowModal, false);
    return dialog.result();
}

} // namespace

Modal::BeforeDialog::BeforeDialog(std::function<void()> work)
    : m_before(std::exchange(g_antes, std::move(work)))
{ }

Modal::BeforeDialog::~BeforeDialog()
{
    g_antes = std::move(m_before);
}

int Modal::run(QDialog &dialog)
{
    if (g_antes)
        std::exchange(g_antes, {})();
    QPointer<Form> opener = Form::activeForm();
    if (opener == &dialog)
        opener = nullptr;
    auto *form = qobject_cast<Form *>(&dialog);
    if (form) {
        form->load();
        drawTitleInside(*form);
    }
    g_stack.emplace_back(&dialog);
    ++g_opened;
    int result = QDialog::Rejected;
    if (g_sinVentanas) {
        dialog.setResult(QDialog::Rejected);
        Script s = g_sinVentanas;
        s(dialog);
        if (dialog.isVisible())
            dialog.hide();
        result = dialog.result();
    } else if (g_testMode) {
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (form)
            form->activate();
        if (dialog.isVisible())
            fitToScreen(dialog);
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
        result = ejecuta(dialog, form);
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

void Modal::setSinVentanas(Script handler)
{
    g_sinVentanas = std::move(handler);
}

bool Modal::sinVentanas()
{
    return bool(g_sinVentanas);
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

void Modal::setKeySize(const QSize &size)
{
    if (size.isValid() && !size.isEmpty())
        g_tecla = size;
}

QSize Modal::keySize()
{
    return g_tecla;
}

int Modal::msgBox(const QString &text, const QString &title, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons);
    box.setObjectName(QStringLiteral("MsgBox"));
    for (QAbstractButton *b : box.buttons())
        b->setMinimumSize(g_tecla);
    return run(box);
}

} // namespace kuz::platform
