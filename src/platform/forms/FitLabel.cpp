/*
 * Draws captions at the largest font size that fits, trying smaller ones in turn. FitLabel wraps
 * its text: ajuste tries word wrap at each size, then breaks anywhere, and fittingFont and
 * fittingFlags each hand out one half of its result. FittingKey keeps to one line and compares
 * only the width. No result is stored: painting repeats the search, as does a call to drawnFont or
 * drawnFlags.
 */
#include "platform/forms/FitLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kuz::platform {

namespace {

bool cabe(const QFont &font, const QRect &area, int flags, const QString &text)
{
    // Word wrap does not bound the width, since one long word can stick out, so both dimensions
    // are compared.
    const QRect necesita = QFontMetrics(font).boundingRect(area, flags, text);
    return necesita.width() <= area.width() && necesita.height() <= area.height();
}

// The size and flags of the fit: the font's own size first, then smaller ones.
std::pair<double, int> ajuste(
    const QFont &font, const QRect &area, int flags, const QString &text, double minimo)
{
    const int palabras = flags | Qt::TextWordWrap;
    // A font sized in pixels reports a point size of -1; the search then tries the minimum alone.
    const double propio = font.pointSizeF() > 0 ? font.pointSizeF() : minimo;
    if (text.isEmpty() || area.isEmpty())
        return { propio, palabras };
    const auto enPuntos = [&](int modo) {
        return largestFittingSize(propio, minimo, [&](double puntos) {
            QFont f = font;
            f.setPointSizeF(puntos);
            return cabe(f, area, modo, text);
        });
    };
    if (const auto puntos = enPuntos(palabras))
        return { *puntos, palabras };
    // Reached only when word wrap failed at every size: small whole words win over larger broken
    // ones.
    const int cualquiera = (flags & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere;
    if (const auto puntos = enPuntos(cualquiera))
        return { *puntos, cualquiera };
    // Nothing fitted: a 12 point font with a minimum of 6 gives 6, while one already at 5 stays at
    // 5.
    return { std::min(propio, minimo), cualquiera };
}

} // namespace

std::optional<double> largestFittingSize(
    double from, double minimumPoints, const std::function<bool(double)> &fits)
{
    // From 7.25 with a minimum of 6 the sizes tried are 7.25, 6.75 and 6.25. A start below the
    // minimum tries nothing.
    for (double puntos = from; puntos >= minimumPoints; puntos -= 0.5)
        if (fits(puntos))
            return puntos;
    return std::nullopt;
}

QFont fittingFont(
    const QFont &font, const QRect &area, int flags, const QString &text, double minimumPoints)
{
    QFont f = font;
    const double puntos = ajuste(font, area, flags, text, minimumPoints).first;
    if (puntos != font.pointSizeF())
        f.setPointSizeF(puntos);
    return f;
}

int fittingFlags(
    const QFont &font, const QRect &area, int flags, const QString &text, double minimumPoints)
{
    return ajuste(font, area, flags, text, minimumPoints).second;
}

FitLabel::FitLabel(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

QFont FitLabel::drawnFont() const
{
    return fittingFont(font(), contentsRect(), int(alignment()), text());
}

int FitLabel::drawnFlags() const
{
    return fittingFlags(font(), contentsRect(), int(alignment()), text());
}

void FitLabel::paintEvent(QPaintEvent *event)
{
    // Pictures and rich text are drawn as any label draws them.
    if (text().isEmpty() || !pixmap().isNull() || textFormat() == Qt::RichText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(drawnFont());
    style()->drawItemText(
        &p, contentsRect(), drawnFlags(), palette(), isEnabled(), text(), foregroundRole());
}

template <class Key> QRect FittingKey<Key>::captionRect() const
{
    QStyleOptionButton opcion;
    this->initStyleOption(&opcion);
    QRect r = this->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, this);
    // The picture and a gap of 4 pixels come off the left side only.
    if (!this->icon().isNull())
        r.setLeft(r.left() + this->iconSize().width() + 4);
    return r;
}

template <class Key> QFont FittingKey<Key>::drawnFont() const
{
    // One line: a key's caption does not wrap.
    QFont f = this->font();
    const QRect area = captionRect();
    const double propio = f.pointSizeF() > 0 ? f.pointSizeF() : 6.0;
    // Left at the smallest size tried when none fits.
    largestFittingSize(propio, 6.0, [&](double puntos) {
        f.setPointSizeF(puntos);
        return QFontMetrics(f).horizontalAdvance(this->text()) <= area.width();
    });
    return f;
}

template <class Key> void FittingKey<Key>::paintEvent(QPaintEvent *event)
{
    const QFont dibujo = drawnFont();
    if (this->text().isEmpty() || dibujo == this->font()) {
        Key::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opcion;
    this->initStyleOption(&opcion);
    p.setFont(dibujo);
    // The style measures the caption with these metrics, so they must match the font set on the
    // painter.
    opcion.fontMetrics = QFontMetrics(dibujo);
    p.drawControl(QStyle::CE_PushButton, opcion);
}

// The member bodies live in this source file and the header declares these instances extern, so
// another Key needs a line in both places.
template class FittingKey<TouchButton>;
template class FittingKey<ToggleButton>;

} // namespace kuz::platform
