/*
 * Builds an accordion of groups in one vertical layout, where at most one group's list shows at a
 * time. The group and item vectors hold the positions callers use, and the buttons in them carry
 * the captions. Whatever changes the open group or a group's visibility ends in refresh(), which
 * applies both to the widgets. A finger's press, moves and release on a list pass through
 * eventFilter first, which lets a tap reach the button but turns a longer move into scrolling.
 * Taps and clickItem both end in itemClicked.
 */
#include "platform/forms/SideBar.h"

#include "platform/forms/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace kuz::platform {

SideBar::SideBar(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    // This closing stretch stays the last entry of the layout: addGroup inserts before it and
    // refresh() finds it at count() - 1.
    m_layout->addStretch(1);
}

// The position returned is the index every other call takes. Groups are never erased, so the one
// captured by the header's connection stays right.
int SideBar::addGroup(const QString &caption, bool visible)
{
    const int position = groupCount();
    Group g;
    g.header = new QPushButton(caption, this);
    g.header->setObjectName(QStringLiteral("grupo%1").arg(position));
    g.header->setProperty("sideBarHeader", true);
    g.header->setMinimumHeight(34);
    g.header->setFocusPolicy(Qt::NoFocus);
    // A header opens on the press, as every key of a touch screen does.
    connect(g.header, &QPushButton::pressed, this, [this, position] { openGroupAt(position); });

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    // Presses in the gaps between items land on this widget, so it needs the filter as much as the
    // buttons do.
    content->installEventFilter(this);
    g.items = new QVBoxLayout(content);
    g.items->setContentsMargins(6, 6, 6, 6);
    g.items->setSpacing(6);
    g.items->addStretch(1);
    scroll->setWidget(content);
    g.panel = scroll;
    g.visible = visible;

    // Before the closing stretch: headers and panels stay in group order.
    const int at = m_layout->count() - 1;
    // With one group already in, the layout holds header, panel and stretch, so count() is 3 and
    // the new pair goes in at 2 and 3.
    m_layout->insertWidget(at, g.header);
    m_layout->insertWidget(at + 1, g.panel, 1);
    m_groups.push_back(g);
    // The first group added as visible opens by itself; later ones start shut.
    if (m_open < 0 && visible)
        m_open = position;
    refresh();
    return position;
}

void SideBar::addItem(int group, const QString &caption, const QIcon &icon)
{
    if (!validGroup(group))
        return;
    Group &g = m_groups[size_t(group)];
    auto *b = new TouchButton(QStringLiteral("item%1_%2").arg(group).arg(g.buttons.size()),
                              caption, static_cast<QScrollArea *>(g.panel)->widget());
    b->setIcon(icon);
    b->setIconSize(QSize(26, 26));
    b->setMinimumHeight(48);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("sideBarItem", true);
    // An item opens when the finger lifts where it went down, not as it lands: the list
    // scrolls under a finger that moves.
    disconnect(b, &QPushButton::pressed, b, &TouchButton::activated);
    // The press now follows a completed click, so a release swallowed by eventFilter never
    // activates the item.
    connect(b, &QPushButton::clicked, b, &TouchButton::press);
    b->installEventFilter(this);
    // The caption is read at the moment of the tap, so a rename through setItemCaption reaches the
    // signal too.
    connect(b, &TouchButton::activated, this, [this, group, b] {
        emit itemClicked(group, b->text());
    });
    g.items->insertWidget(g.items->count() - 1, b);
    g.buttons.push_back(b);
}

bool SideBar::eventFilter(QObject *watched, QEvent *event)
{
    // A finger that moves on a group's list drags it (the touch screen sends it as the left
    // button), whether it landed on an item or between them; the item it landed on stays shut.
    auto *w = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        QScrollArea *lista = nullptr;
        // Climbs from the widget touched to the nearest scroll area, so an item and the bare list
        // find the same one.
        for (QWidget *p = w; p && !lista; p = p->parentWidget())
            lista = qobject_cast<QScrollArea *>(p);
        if (e->button() == Qt::LeftButton && lista)
            m_arrastre = { lista, e->globalPosition().toPoint().y(),
                lista->verticalScrollBar()->value(), false };
        break;
    }
    case QEvent::MouseMove: {
        // No left press on a list came before this move, so there is nothing to drag.
        if (!m_arrastre.lista)
            break;
        // Screen coordinates, because the widget under the finger moves as the list scrolls and
        // its own coordinates would shift with it.
        const int dy
            = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y() - m_arrastre.inicio;
        // Once past the threshold the drag stays on until the release, even if the finger comes
        // back to where it started.
        if (!m_arrastre.activo && std::abs(dy) >= QApplication::startDragDistance())
            m_arrastre.activo = true;
        if (!m_arrastre.activo)
            break;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setDown(false);
        // Counted from the landing point, not from the last move: landing at y 300 with the bar at
        // 40 and moving to 250 gives dy -50 and a bar value of 90. The bar itself stops at its
        // ends.
        m_arrastre.lista->verticalScrollBar()->setValue(m_arrastre.valor - dy);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool arrastrado = m_arrastre.activo;
        // Cleared on every release, tap or drag, so that a later move with no press scrolls
        // nothing.
        m_arrastre = {};
        if (!arrastrado)
            break;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setDown(false);
        return true; // no click: the finger scrolled
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString SideBar::groupCaption(int group) const
{
    return validGroup(group) ? m_groups[size_t(group)].header->text() : QString();
}

void SideBar::setGroupCaption(int group, const QString &caption)
{
    if (validGroup(group))
        m_groups[size_t(group)].header->setText(caption);
}

bool SideBar::groupVisible(int group) const
{
    return validGroup(group) && m_groups[size_t(group)].visible;
}

// Hiding a group other than the open one leaves the open one as it is. An unknown position is
// ignored.
void SideBar::setGroupVisible(int group, bool visible)
{
    if (!validGroup(group))
        return;
    m_groups[size_t(group)].visible = visible;
    // The open group hidden: the first visible one opens instead.
    if (!groupVisible(m_open)) {
        // Reached also when nothing was open, since groupVisible(-1) is false: showing a group
        // then opens it. If the scan finds no visible group, -1 stays.
        m_open = -1;
        for (int i = 0; i < groupCount(); ++i) {
            if (m_groups[size_t(i)].visible) {
                m_open = i;
                break;
            }
        }
    } else if (m_open < 0 && visible) {
        m_open = group;
    }
    refresh();
}

int SideBar::itemCount(int group) const
{
    return validGroup(group) ? int(m_groups[size_t(group)].buttons.size()) : 0;
}

QString SideBar::itemCaption(int group, int item) const
{
    const TouchButton *b = itemButton(group, item);
    return b ? b->text() : QString();
}

void SideBar::setItemCaption(int group, int item, const QString &caption)
{
    if (TouchButton *b = itemButton(group, item))
        b->setText(caption);
}

bool SideBar::removeItem(int group, int item)
{
    TouchButton *b = itemButton(group, item);
    if (!b)
        return false;
    auto &buttons = m_groups[size_t(group)].buttons;
    // The items after it move down one position: with three items, removing item 1 makes the old
    // item 2 the new item 1.
    buttons.erase(buttons.begin() + item);
    // Hidden at once, but deleted only when control returns to the event loop, so an item can be
    // removed from within its own click.
    b->hide();
    b->deleteLater();
    return true;
}

// Opening one group shuts the other, and a tap on the open group's header leaves it open. Hidden
// or unknown groups are ignored.
void SideBar::openGroupAt(int group)
{
    if (!groupVisible(group))
        return;
    m_open = group;
    refresh();
}

void SideBar::clickItem(int group, int item)
{
    if (TouchButton *b = itemButton(group, item))
        b->press();
}

QPushButton *SideBar::groupButton(int group) const
{
    return validGroup(group) ? m_groups[size_t(group)].header : nullptr;
}

// Gives nullptr for a position outside the group or an unknown group; the item calls above rely on
// that for their range check.
TouchButton *SideBar::itemButton(int group, int item) const
{
    if (!validGroup(group))
        return nullptr;
    const auto &buttons = m_groups[size_t(group)].buttons;
    return item >= 0 && item < int(buttons.size()) ? buttons[size_t(item)] : nullptr;
}

void SideBar::refresh()
{
    for (int i = 0; i < groupCount(); ++i) {
        Group &g = m_groups[size_t(i)];
        g.header->setVisible(g.visible);
        g.header->setProperty("abierto", i == m_open);
        g.panel->setVisible(g.visible && i == m_open);
    }
    // The stretch takes the room only while no group is open.
    m_layout->setStretch(m_layout->count() - 1, m_open < 0 ? 1 : 0);
}

} // namespace kuz::platform
