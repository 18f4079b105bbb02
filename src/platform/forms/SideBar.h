#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kuz::platform {

class TouchButton;

// A touch side bar: ordered groups, each with a caption, a visible flag and ordered items with
// a caption and an icon. A tap on a group's header opens it (its items show below it); a tap
// on an item raises itemClicked with the group's position and the item's caption. Hiding a
// group keeps the positions of the others.
class SideBar : public QWidget
{
    Q_OBJECT
public:
    explicit SideBar(const QString &name, QWidget *parent = nullptr);

    int addGroup(const QString &caption, bool visible = true);
    void addItem(int group, const QString &caption, const QIcon &icon = {});

    int groupCount() const { return int(m_groups.size()); }
    QString groupCaption(int group) const;
    void setGroupCaption(int group, const QString &caption);
    bool groupVisible(int group) const;
    void setGroupVisible(int group, bool visible);

    int itemCount(int group) const;
    QString itemCaption(int group, int item) const;
    void setItemCaption(int group, int item, const QString &caption);
    // Removes an item; false when the group has no such item.
    bool removeItem(int group, int item);

    // The open group, -1 when no group is visible.
    int openGroup() const { return m_open; }
    void openGroupAt(int group);

    // Act as a finger would: a tap on an item (by position in its group) or on a group header.
    void clickItem(int group, int item);
    void clickGroup(int group) { openGroupAt(group); }

    // The buttons, for tests and screenshots.
    QPushButton *groupButton(int group) const;
    TouchButton *itemButton(int group, int item) const;

signals:
    void itemClicked(int group, const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group
    {
        QPushButton *header = nullptr;
        QWidget *panel = nullptr;
        QVBoxLayout *items = nullptr;
        std::vector<TouchButton *> buttons;
        bool visible = true;
    };
    bool validGroup(int group) const { return group >= 0 && group < groupCount(); }
    void refresh();

    // The finger on a group's list: where it landed and the list's place then.
    struct Arrastre
    {
        QScrollArea *lista = nullptr;
        int inicio = 0;
        int valor = 0;
        bool activo = false;
    };
    Arrastre m_arrastre;
    std::vector<Group> m_groups;
    QVBoxLayout *m_layout;
    int m_open = -1;
};

} // namespace kuz::platform
