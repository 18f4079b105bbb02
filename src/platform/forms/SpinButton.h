#pragma once

#include <QToolButton>
#include <QWidget>

namespace kuz::platform {

// A spin button: two arrows and no value of its own; the owner keeps the value. The arrows
// take no focus, so the field that had it keeps it.
class SpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit SpinButton(const QString &name, QWidget *parent = nullptr);
    QToolButton *arriba;
    QToolButton *abajo;

signals:
    void spinUp();
    void spinDown();
};

} // namespace kuz::platform
