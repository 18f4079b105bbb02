#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/FitLabel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QStyle>
#include <QWidget>

#include <vector>

namespace kuz::test {

// The display sizes the terminals run on.
inline const std::vector<QSize> &tamañosPantalla()
{
    static const std::vector<QSize> tamaños { { 1024, 768 }, { 1366, 768 }, { 1920, 1080 } };
    return tamaños;
}

// Whether a label shows its whole caption: the text as drawn fits the label's area.
inline bool rotuloEntero(const QLabel &l)
{
    QFont fuente = l.font();
    int flags = int(l.alignment()) | (l.wordWrap() ? int(Qt::TextWordWrap) : 0);
    if (auto *a = dynamic_cast<const platform::FitLabel *>(&l)) {
        fuente = a->drawnFont();
        flags = a->drawnFlags();
    }
    const QRect area = l.contentsRect();
    const QRect necesita = QFontMetrics(fuente).boundingRect(area, flags, l.text());
    return necesita.width() <= area.width() && necesita.height() <= area.height();
}

// Whether a button or check box has room for its caption.
inline bool rotuloEntero(const QAbstractButton &b)
{
    if (b.text().isEmpty())
        return true;
    if (auto *a = dynamic_cast<const platform::FitButton *>(&b))
        return QFontMetrics(a->drawnFont()).horizontalAdvance(b.text()) <= a->captionRect().width();
    // A push button's own hint keeps a minimum width whatever its caption: only the text and
    // the style's margins count.
    if (qobject_cast<const QPushButton *>(&b))
        return QFontMetrics(b.font()).horizontalAdvance(b.text()) + 8 <= b.width();
    return b.sizeHint().width() <= b.width();
}

// Whether a grid's column heading shows whole: its caption, in the font the header draws it
// with, and the header's margins on both sides fit the column.
inline bool encabezadoEntero(const platform::BoundGrid &g, int columna)
{
    const QHeaderView &cabecera = *g.horizontalHeader();
    const QVariant propia = g.model()->headerData(columna, Qt::Horizontal, Qt::FontRole);
    const QFont fuente = propia.isValid() ? propia.value<QFont>() : cabecera.font();
    const int margen = cabecera.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &cabecera);
    const QString texto = g.model()->headerData(columna, Qt::Horizontal).toString();
    return QFontMetrics(fuente).horizontalAdvance(texto) + 2 * margen <= g.columnWidth(columna);
}

// The right and bottom edges of the window's visible controls that reach farthest.
inline QSize alcanceControles(const QWidget &ventana)
{
    QSize alcance(0, 0);
    for (const QWidget *c :
        ventana.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(&ventana) || c->isWindow())
            continue;
        alcance.setWidth(std::max(alcance.width(), c->geometry().right() + 1));
        alcance.setHeight(std::max(alcance.height(), c->geometry().bottom() + 1));
    }
    return alcance;
}

} // namespace kuz::test
