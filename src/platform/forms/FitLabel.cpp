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
    const QRect necesita = QFontMetrics(font).boundingRect(area, flags, text);
    return necesita.width() <= area.width() && necesita.height() <= area.height();
}

// The size and flags of the fit: the font's own size first, then smaller ones.
std::pair<double, int> ajuste(
    const QFont &font, const QRect &area, int flags, const QString &text, double minimo)
{
    const int palabras = flags | Qt::TextWordWrap;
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
    const int cualquiera = (flags & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere;
    if (const auto puntos = enPuntos(cualquiera))
        return { *puntos, cualquiera };
    return { std::min(propio, minimo), cualquiera };
}

} // namespace

std::optional<double> largestFittingSize(
    double from, double minimumPoints, const std::function<bool(double)> &fits)
{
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

FitButton::FitButton(const QString &name, const QString &text, QWidget *parent)
    : TouchButton(name, text, parent)
{ }

QRect FitButton::captionRect() const
{
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, this);
    if (!icon().isNull())
        r.setLeft(r.left() + iconSize().width() + 4);
    return r;
}

QFont FitButton::drawnFont() const
{
    // One line: a key's caption does not wrap.
    QFont f = font();
    const QRect area = captionRect();
    const double propio = f.pointSizeF() > 0 ? f.pointSizeF() : 6.0;
    // Left at the smallest size tried when none fits.
    largestFittingSize(propio, 6.0, [&](double puntos) {
        f.setPointSizeF(puntos);
        return QFontMetrics(f).horizontalAdvance(text()) <= area.width();
    });
    return f;
}

void FitButton::paintEvent(QPaintEvent *event)
{
    const QFont dibujo = drawnFont();
    if (text().isEmpty() || dibujo == font()) {
        TouchButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    p.setFont(dibujo);
    opcion.fontMetrics = QFontMetrics(dibujo);
    p.drawControl(QStyle::CE_PushButton, opcion);
}

} // namespace kuz::platform
