#pragma once

#include <QRect>

class QWidget;

namespace kuz::platform {

// The area a window may take on the screen it opens on: the available geometry of the screen
// under its centre (else its caller's, else the primary one).
QRect screenArea(const QWidget &window);

// Whether a layout of its parent places `w` (then its geometry is the layout's to set).
bool placedByLayout(const QWidget &w);
// Whether the window's own code placed `w`, named or not: not a layout, nor a Qt widget that
// places its own parts (a scroll area's bars and headers, a combo box's editor, the pieces Qt
// names qt_...).
bool placedByWindow(const QWidget &w);

// A control that was inside its parent before both were scaled stays inside it: their edges
// round apart by a pixel.
void keepInsideParent(QWidget &w);

// Tests: the area every window fits from now on, whatever the display (an empty rectangle gives
// the screen's own back).
void setScreenAreaForTests(const QRect &area);

// The rule every window follows as it opens: one larger than its screen's area, frame included,
// is scaled down whole (controls, fonts, grid columns) to fit and centred; one that fits but
// stands partly outside is moved inside. A maximised or full-screen window is left to
// Form::maximise.
void fitToScreen(QWidget &window);

// Scales a window and everything placed in it by `fx` across and `fy` down: geometry, explicit
// sizes and grid columns; fonts by the smaller of the two. Controls a layout places follow their
// layout.
void scaleWindow(QWidget &window, double fx, double fy);

} // namespace kuz::platform
