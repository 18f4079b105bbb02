#pragma once

#include <QList>

#include <functional>

class QLabel;
class QWidget;

namespace kuz::platform {

class Form;

// Keypads and prompts on a touch terminal, which may run without a window manager (a kiosk):
// nothing there draws a title bar, and a finger needs keys larger than a mouse does.

// The question, which callers give as the window's title, shows inside the window too, in a
// band above its controls, and follows each change of the title. Call it once the controls are
// placed; it moves them down by the band and makes the window that much taller.
QLabel *showTitleInside(Form &form, int bandTwips = 480);
// The label that does it, nullptr when the window has none.
QLabel *titleInside(const QWidget &form);
// What every dialog does as it opens (Modal::run calls it): where nothing draws a title bar, a
// terminal with no window manager, its question would not show, so it shows inside. A window
// with no title, one that already shows it, one that fills the screen and one stretched from
// its recorded design (which names its subject in its own controls) are left alone.
void drawTitleInside(Form &form);

// The smallest key a finger hits, in pixels.
constexpr int kFingerKeyPx = 60;
// The client area the sales screen is drawn for: it fills the screen from that size.
constexpr int kSalesDesignWidth = 636;
constexpr int kSalesDesignHeight = 475;

// Each time the window shows, it takes the sales screen's scale for the screen it opens on, and
// more where its smallest key would still be under a finger's size, as far as the screen holds
// it (the form's twips follow). `keys` gives the keys measured; every visible button of the
// window when empty. Call it once the controls are placed, before any other scaling.
void scaleForTouch(Form &form, std::function<QList<QWidget *>()> keys = {});
// The keys of a window as scaleForTouch measures them.
QList<QWidget *> touchKeys(const QWidget &form);

} // namespace kuz::platform
