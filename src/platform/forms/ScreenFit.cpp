/*
 * Shrinks a window that is too large for its screen, contents included, and moves it inside the
 * usable area. fitToScreen derives one factor from that area and the window's frame, and
 * scaleWindow applies it to sizes, fonts and table sections. Child widgets that a layout places
 * get no geometry here, since the layout arranges them again when its parent changes size.
 */
#include "platform/forms/ScreenFit.h"

#include "platform/forms/BoundGrid.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace kuz::platform {

namespace {

// While this is empty, screenArea asks the real screens.
QRect g_areaPrueba;

// Whether `layout`, or a layout nested in it, places `w`.
bool colocadoPor(const QLayout *layout, const QWidget *w)
{
    if (!layout)
        return false;
    // Only the layouts nested in this one are searched; a layout set on a child widget places that
    // widget's own children.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || colocadoPor(item->layout(), w))
            return true;
    }
    return false;
}

QSize escalado(const QSize &s, double fx, double fy)
{
    return QSize(qRound(s.width() * fx), qRound(s.height() * fy));
}

QFont fuenteEscalada(QFont f, double k)
{
    // A font is sized in points or in pixels, and the unused measure is -1. The floors keep text
    // readable: 9 points at 0.5 would be 4.5 and becomes 6.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(6.0, f.pointSizeF() * k));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(8, qRound(f.pixelSize() * k)));
    return f;
}

// A window's frame around its client area: what the window manager drew, or, before it has
// framed a window that will have a frame, room for a title bar and borders.
QMargins marcoDe(const QWidget &v)
{
    const QRect f = v.frameGeometry();
    const QRect g = v.geometry();
    const QMargins m(
        g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    if (!m.isNull() || (v.windowFlags() & Qt::FramelessWindowHint))
        return m;
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return m;
    return QMargins(4, 28, 4, 4);
}

} // namespace

bool placedByWindow(const QWidget &w)
{
    const QWidget *padre = w.parentWidget();
    // Names starting with qt_ are those Qt gives to its internal widgets, which their owners
    // place.
    if (!padre || w.isWindow() || w.objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (placedByLayout(w))
        return false;
    // Scroll areas and combo boxes arrange their direct children themselves, so a geometry set
    // from here would conflict with theirs.
    return !qobject_cast<const QAbstractScrollArea *>(padre)
        && !qobject_cast<const QComboBox *>(padre);
}

bool placedByLayout(const QWidget &w)
{
    const QWidget *padre = w.parentWidget();
    return padre && colocadoPor(padre->layout(), &w);
}

void keepInsideParent(QWidget &w)
{
    if (const QWidget *padre = w.parentWidget()) {
        // Both rectangles are in the parent's coordinates. In a parent 200 wide, a widget at x 150
        // and 60 wide is cut to 50; one wholly outside gives an empty intersection and is left
        // alone.
        const QRect dentro = w.geometry() & padre->rect();
        if (dentro != w.geometry() && !dentro.isEmpty())
            w.setGeometry(dentro);
    }
}

void setScreenAreaForTests(const QRect &area)
{
    g_areaPrueba = area;
}

QRect screenArea(const QWidget &window)
{
    if (!g_areaPrueba.isEmpty())
        return g_areaPrueba;
    // This is null when the window's centre lies on no screen; the parent's screen is tried next,
    // then the window's own, then the primary one. With none at all the result is empty, and
    // fitToScreen does nothing.
    const QScreen *pantalla = QGuiApplication::screenAt(window.frameGeometry().center());
    if (!pantalla && window.parentWidget())
        pantalla = window.parentWidget()->window()->screen();
    if (!pantalla)
        pantalla = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect();
}

void scaleWindow(QWidget &window, double fx, double fy)
{
    // Fonts take the smaller factor so that text still fits in the direction that shrinks more.
    const double k = std::min(fx, fy);
    // Everything is read before anything changes: a parent's new font or size would otherwise
    // reach its children before they are read.
    struct Control
    {
        QWidget *w;
        QRect geometria;
        QSize minimo, maximo;
        bool dentro; // wholly inside its parent
    };
    std::vector<Control> controles;
    std::vector<std::pair<QWidget *, QFont>> fuentes;
    const QList<QWidget *> hijos = window.findChildren<QWidget *>();
    for (QWidget *w : hijos) {
        if (w->isWindow())
            continue;
        if (placedByWindow(*w))
            controles.push_back({ w, w->geometry(), w->minimumSize(), w->maximumSize(),
                w->parentWidget()->rect().contains(w->geometry()) });
        // Only fonts set on the widget itself are listed; the others inherit from the window or a
        // parent, and scaling them too would fix a font of their own on them.
        if (w->testAttribute(Qt::WA_SetFont))
            fuentes.emplace_back(w, w->font());
    }
    const QFont propia = window.font();

    // The minimum goes down first, or the old one would stop the resize below it.
    window.setMinimumSize(escalado(window.minimumSize(), fx, fy));
    window.resize(escalado(window.size(), fx, fy));
    window.setFont(fuenteEscalada(propia, k));
    for (const auto &[w, f] : fuentes)
        w->setFont(fuenteEscalada(f, k));
    for (const Control &c : controles) {
        const QRect &r = c.geometria;
        // At 0.75, a widget at x 3 and 3 wide runs from 2 to 5, where a neighbour at x 6 also
        // starts; its width scaled alone would be 2 and leave a gap.
        const int izquierda = qRound(r.x() * fx);
        const int arriba = qRound(r.y() * fy);
        c.w->setMinimumSize(escalado(c.minimo, fx, fy));
        // The default maximum means no limit and must stay as it is, since scaling it down would
        // create one.
        if (c.maximo != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            c.w->setMaximumSize(
                escalado(c.maximo, fx, fy).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
        // Right and bottom edges scale too, so that neighbours stay flush.
        c.w->setGeometry(izquierda, arriba, qRound((r.x() + r.width()) * fx) - izquierda,
            qRound((r.y() + r.height()) * fy) - arriba);
    }
    // Rounding can push a child past its parent: at 0.75, a parent at x 1 and 22 wide ends 16
    // wide, while a child filling it gets 17. Widgets that already overhung are not cut.
    for (const Control &c : controles) {
        if (c.dentro)
            keepInsideParent(*c.w);
    }
    for (QTableView *t : window.findChildren<QTableView *>()) {
        QHeaderView *h = t->horizontalHeader();
        // A lone stretched column takes its width from the table, and sections in other resize
        // modes are not sized by hand, so both are passed over.
        if (!h->stretchLastSection() || h->count() > 1) {
            for (int i = 0; i < h->count(); ++i) {
                if (!h->isSectionHidden(i) && h->sectionResizeMode(i) == QHeaderView::Interactive)
                    h->resizeSection(i, qRound(h->sectionSize(i) * fx));
            }
        }
        QHeaderView *v = t->verticalHeader();
        // The old minimum could stand above the scaled row height, so it drops to 8 pixels or less
        // before the default is set.
        v->setMinimumSectionSize(std::min(v->minimumSectionSize(), 8));
        v->setDefaultSectionSize(qRound(v->defaultSectionSize() * fy));
    }
    // Left until last, when fonts and column widths have their scaled values.
    for (BoundGrid *g : window.findChildren<BoundGrid *>())
        g->refitHeadings();
}

void fitToScreen(QWidget &window)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = screenArea(window);
    if (area.isEmpty())
        return;
    const QMargins m = marcoDe(window);
    const int anchoMarco = m.left() + m.right();
    const int altoMarco = m.top() + m.bottom();
    // The frame does not scale, so it comes off the area first. With an area of 1024 x 768 and
    // margins of 4, 28, 4 and 4, a 1270 x 800 window gets min(1, 1016/1270, 736/800) = 0.8. The
    // 1.0 keeps small windows from being enlarged.
    const double k = std::min({ 1.0, double(area.width() - anchoMarco) / window.width(),
        double(area.height() - altoMarco) / window.height() });
    if (k < 1.0)
        scaleWindow(window, k, k);
    // Measured again after scaling and with the frame included, because pos() and move() refer to
    // the frame's corner.
    const QSize marco(window.width() + anchoMarco, window.height() + altoMarco);
    QPoint origen = window.pos();
    if (k < 1.0) {
        origen = QPoint(area.x() + (area.width() - marco.width()) / 2,
            area.y() + (area.height() - marco.height()) / 2);
    } else {
        // A window that fits moves only as far as needed: a frame 400 wide at x 900 in an area
        // from 0 to 1024 goes to 624.
        origen.setX(
            std::max(area.left(), std::min(origen.x(), area.x() + area.width() - marco.width())));
        origen.setY(
            std::max(area.top(), std::min(origen.y(), area.y() + area.height() - marco.height())));
    }
    if (origen != window.pos())
        window.move(origen);
}

} // namespace kuz::platform
