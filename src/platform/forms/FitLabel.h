#pragma once

#include "platform/forms/Controls.h"

#include <QFont>
#include <QLabel>

#include <functional>
#include <optional>

namespace kuz::platform {

// The first point size from `from` down to `minimumPoints`, in half-point steps, for which
// `fits` is true; nothing when none is. `fits` sees every size tried, in that order.
std::optional<double> largestFittingSize(
    double from, double minimumPoints, const std::function<bool(double)> &fits);

// The font in which `text` fits `area` with the alignment and wrapping `flags`: `font` itself
// when it fits, else the same font at the largest smaller size that does (half-point steps,
// down to `minimumPoints`), broken anywhere when even that one leaves a word too wide.
QFont fittingFont(const QFont &font, const QRect &area, int flags, const QString &text,
    double minimumPoints = 6.0);
// The flags `fittingFont` settled on for that text (word wrap, or wrap anywhere).
int fittingFlags(const QFont &font, const QRect &area, int flags, const QString &text,
    double minimumPoints = 6.0);

// A caption on a key that shows its whole text: its font is the largest it takes; a longer
// caption is drawn smaller, never cut.
class FitLabel : public QLabel
{
public:
    explicit FitLabel(QWidget *parent = nullptr);
    // The font and flags the caption is drawn with now.
    QFont drawnFont() const;
    int drawnFlags() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A key whose caption is drawn smaller when it does not fit the key at its own font: the font it
// is drawn with now, and the room it is drawn in (beside its picture).
class FittingCaption
{
public:
    virtual ~FittingCaption() = default;
    virtual QFont drawnFont() const = 0;
    virtual QRect captionRect() const = 0;
};

// `Key` (a touch key or a two-state key) that draws its caption in one line, smaller when
// needed, never cut.
template <class Key> class FittingKey : public Key, public FittingCaption
{
public:
    explicit FittingKey(const QString &name, const QString &text = {}, QWidget *parent = nullptr)
        : Key(name, text, parent)
    { }
    QFont drawnFont() const override;
    QRect captionRect() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

extern template class FittingKey<TouchButton>;
extern template class FittingKey<ToggleButton>;

class FitButton : public FittingKey<TouchButton>
{
public:
    using FittingKey::FittingKey;
};

class FitToggleButton : public FittingKey<ToggleButton>
{
public:
    using FittingKey::FittingKey;
};

} // namespace kuz::platform
