#pragma once

#include <QDialog>
#include <QPointer>
#include <QHash>
#include <QRect>
#include <QString>

#include <functional>

namespace kuz::platform {

// Base of every window: a QDialog placed in twips, with VB-style load, activate and unload
// hooks, and the members of the dialog calling protocol (the caller and its target controls).
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(const QString &name, QWidget *parent = nullptr);
    ~Form() override;

    // 15 twips per pixel at 96 dpi, times the form's scale.
    static constexpr int kTwipsPerPixel = 15;
    int twips(int value) const;
    void placeTwips(QWidget *widget, int left, int top, int width, int height) const;
    void setSizeTwips(int width, int height);
    void moveTwips(int left, int top);
    void centreOnScreen();
    int leftTwips() const;
    int topTwips() const;
    double scale() const { return m_scale; }
    void setScale(double s) { m_scale = s; }

    // Windows designed for a small screen and stretched to the terminal's: remember the
    // geometry of every control as designed, then place each one at its design rectangle
    // times (fx, fy). `perControl` runs on each control after it is placed.
    void recordDesignGeometry();
    void scaleDesign(double fx, double fy,
                     const std::function<void(QWidget *)> &perControl = {});
    // Maximised; where the platform leaves the size alone (no window manager), the window
    // takes the screen's available geometry itself, once the window manager had its chance.
    void maximise();
    // The check behind that: a window meant to be maximised whose frame does not cover the
    // screen's available area was left as it was, and takes that area now.
    void fillScreenUnlessMaximised();
    // How long a window manager gets to maximise a window before it does so itself.
    static constexpr int kWindowManagerWaitMs = 400;
    // Shows the window maximised without waiting and activates it.
    void showMaximisedForm();

    // The caller (`frm`) and the control that receives the result (`oControl`, and the
    // second and third result controls of the dialogs that give back more than one value).
    QPointer<QWidget> frm;
    QPointer<QWidget> oControl;
    QPointer<QWidget> oControl1;
    QPointer<QWidget> oControl2;
    // The caller's window name, "" when no caller was given.
    QString callerName() const;

    // Runs the load hook once (the first reference of a default instance).
    void load();
    bool isLoaded() const { return m_loaded; }
    // Runs the activate hook: when the window is shown, and when a modal dialog it opened closes.
    void activate();
    // Shows the window without waiting and activates it.
    void showForm();
    // Runs the unload hook; the owner then deletes the window.
    void unload();

    // The window that is active now (the top modal dialog, else the last window shown).
    static Form *activeForm();

signals:
    void activated();

protected:
    virtual void onLoad() { }
    virtual void onActivate() { }
    virtual void onUnload() { }
    void showEvent(QShowEvent *event) override;

private:
    QHash<QWidget *, QRect> m_design;
    double m_scale = 1.0;
    bool m_loaded = false;
    bool m_unloaded = false;
};

// Writes a dialog's result into the caller's control: a label takes it as caption, a text
// field as text. Gives the control's current value likewise.
void setControlValue(QWidget *control, const QString &value);
QString controlValue(const QWidget *control);

} // namespace kuz::platform
