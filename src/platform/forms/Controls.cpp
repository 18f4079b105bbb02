#include "platform/forms/Controls.h"

#include "platform/forms/Modal.h"

#include <QMouseEvent>
#include <QPointer>

namespace kuz::platform {

Label::Label(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
}

void Label::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    emit changed();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

TextField::TextField(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
}

TouchButton::TouchButton(const QString &name, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::pressed, this, &TouchButton::activated);
}

void TouchButton::mousePressEvent(QMouseEvent *event)
{
    const QPointer<TouchButton> self(this);
    const quint64 dialogs = Modal::opened();
    QPushButton::mousePressEvent(event); // acts through pressed()
    if (self && isDown() && Modal::opened() != dialogs)
        setDown(false);
}

ToggleButton::ToggleButton(const QString &name, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setObjectName(name);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

ListBox::ListBox(const QString &name, QWidget *parent) : QListWidget(parent)
{
    setObjectName(name);
}

int ListBox::addItemWithData(const QString &text, qint64 data)
{
    auto *item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, data);
    m_newIndex = row(item);
    return m_newIndex;
}

qint64 ListBox::itemData(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::clearItems()
{
    clear();
    m_newIndex = -1;
}

StatusBar::StatusBar(const QString &name, int panels, QWidget *parent) : QStatusBar(parent)
{
    setObjectName(name);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        addPermanentWidget(label, 1);
        m_panels.push_back(label);
    }
}

QLabel *StatusBar::panel(int number) const
{
    return number >= 1 && number <= int(m_panels.size()) ? m_panels[size_t(number - 1)] : nullptr;
}

FormTimer::FormTimer(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timeout);
}

void FormTimer::setEnabled(bool on)
{
    m_enabled = on;
    if (on && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

void FormTimer::setInterval(int msecs)
{
    m_timer.setInterval(msecs);
    if (m_enabled && msecs > 0)
        m_timer.start();
    else if (msecs <= 0)
        m_timer.stop();
}

} // namespace kuz::platform
