#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/FitLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDebug>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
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
    if (auto *a = dynamic_cast<const platform::FittingCaption *>(&b))
        return QFontMetrics(a->drawnFont()).horizontalAdvance(b.text()) <= a->captionRect().width();
    // A push button's own hint keeps a minimum width whatever its caption: only the text (each
    // of its lines), its picture and the style's margins count.
    if (qobject_cast<const QPushButton *>(&b)) {
        const QFontMetrics medidas(b.font());
        int ancho = 0;
        for (const QString &linea : QString(b.text()).remove(u'&').split(u'\n'))
            ancho = std::max(ancho, medidas.horizontalAdvance(linea));
        if (!b.icon().isNull())
            ancho += b.iconSize().width() + 4;
        return ancho + 8 <= b.width();
    }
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

// The controls a parent cuts: each visible control that its parent shows only in part. What a
// scroll area holds scrolls into view, and Qt's own pieces place themselves.
inline QStringList controlesCortados(const QWidget &ventana)
{
    QStringList fuera;
    for (const QWidget *c : ventana.findChildren<QWidget *>()) {
        const QWidget *padre = c->parentWidget();
        if (c->isWindow() || !padre || !c->isVisibleTo(&ventana)
            || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool desplazable = false;
        for (const QWidget *p = padre; p && p != &ventana; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(p) || p->objectName().startsWith(u"qt_"))
                desplazable = true;
        }
        if (desplazable)
            continue;
        // A control parked wholly outside its parent is hidden by design (a side panel the
        // window widens to show), and a frame set a little above or left of its parent's edge
        // hides its own border there; a control that overlaps its parent's edge otherwise is cut.
        const QRect g = c->geometry();
        const QRect r = padre->rect();
        const bool bordeOculto = qobject_cast<const QFrame *>(c) && !c->children().isEmpty()
            && g.top() >= -r.height() / 100 && g.left() >= -r.width() / 100
            && QRect(0, 0, g.right() + 1, g.bottom() + 1).intersected(r)
                == QRect(0, 0, g.right() + 1, g.bottom() + 1);
        if (r.intersects(g) && !r.contains(g) && !bordeOculto) {
            QString donde;
            QDebug(&donde).nospace() << g << " in " << r;
            fuera << (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                : c->objectName())
                    + u' ' + donde;
        }
    }
    return fuera;
}

// A control as a test names it: its name, and its index in a control array.
inline QString nombreControl(const QWidget &c)
{
    const QVariant indice = c.property("Index");
    return indice.isValid() ? QStringLiteral("%1(%2)").arg(c.objectName()).arg(indice.toInt())
                            : c.objectName();
}

// The visible controls that cover part of another of the same parent, in pairs: one touch, or
// one caption, belongs to one control. Qt's own pieces place themselves.
inline QStringList controlesSolapados(const QWidget &ventana)
{
    QStringList solapados;
    std::vector<const QWidget *> padres { &ventana };
    for (const QWidget *c : ventana.findChildren<QWidget *>())
        padres.push_back(c);
    for (const QWidget *padre : padres) {
        std::vector<const QWidget *> hijos;
        for (const QWidget *c :
            padre->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isWindow() && c->isVisibleTo(&ventana)
                && !c->objectName().startsWith(QLatin1String("qt_")))
                hijos.push_back(c);
        }
        for (size_t i = 0; i < hijos.size(); ++i) {
            for (size_t j = i + 1; j < hijos.size(); ++j) {
                if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                    solapados << nombreControl(*hijos[i]) + u'/' + nombreControl(*hijos[j]);
            }
        }
    }
    return solapados;
}

// The keys whose caption their own room cuts.
inline QStringList rotulosCortados(const QWidget &ventana)
{
    QStringList cortados;
    for (const QPushButton *b : ventana.findChildren<QPushButton *>()) {
        if (!b->isWindow() && b->isVisibleTo(&ventana)
            && !b->objectName().startsWith(QLatin1String("qt_")) && !rotuloEntero(*b))
            cortados << b->objectName() + u' ' + b->text();
    }
    return cortados;
}

} // namespace kuz::test
