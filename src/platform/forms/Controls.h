#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kuz::platform {

// A label whose caption change fires a change handler (the callers of the dialogs react to
// their target label through it); a press on it is a click.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString &name, QWidget *parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString &caption);

signals:
    void changed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A text field (VB TextBox); textChanged is its change handler.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(const QString &name, QWidget *parent = nullptr);

    // The numbers the box may hold, from `minimo` to `maximo` (infinity for no upper end);
    // `campo` names the box in the refusal, asked each time one is told (a caption that changes
    // with the site).
    void setRango(double minimo, double maximo, const QString &campo);
    void setRango(double minimo, double maximo, std::function<QString()> campo);
    bool tieneRango() const { return m_rango; }
    // The refusal of the number in the box, in Spanish and naming the field; empty when it lies
    // in the range, when no range is set, and for an empty box or a text that is no number
    // (each window's own checks tell those).
    QString fueraDeRango() const;

    // The box shows its text through `formato` (nothing leaves a text as it stands): a text set
    // by the code (the load, a keypad) at once, a typed one when the typing ends, so that a
    // keystroke is never rewritten under the caret.
    void setFormato(std::function<std::optional<QString>(const QString &)> formato);

private:
    void aplicaFormato();

    bool m_rango = false;
    double m_minimo = 0;
    double m_maximo = 0;
    std::function<QString()> m_campo;
    std::function<std::optional<QString>(const QString &)> m_formato;
    bool m_formateando = false;
};

// The number a box holds as the terminal writes it: a comma marks the decimals, and then a point
// groups thousands; without a comma a point is the decimal mark. Nothing for no number.
std::optional<double> numeroDeCaja(const QString &texto);

// The first box under `raiz`, in the order they were made, whose number lies outside its
// range; nothing when all hold.
TextField *primeraFueraDeRango(const QWidget *raiz);

// The refusal of the number in `texto` outside `minimo` to `maximo`, as a box with that range
// tells it; empty when it lies in the range or is no number.
QString fueraDeRango(const QString &texto, double minimo, double maximo, const QString &campo);
// The same for a number already read (a workbook's cell, a value a routine writes).
QString fueraDeRango(double valor, double minimo, double maximo, const QString &campo);

// A picture button or touch key: it acts when pressed, not when released. A key whose action
// opened a modal dialog is drawn up again when the action returns: its release went to the
// dialog, so it would otherwise stay drawn pressed.
class TouchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TouchButton(const QString &name, const QString &text = {}, QWidget *parent = nullptr);
    // Tests and code: act as a finger press would.
    void press() { emit activated(); }

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A two-state button (ribbon, option button drawn as a key): value() is true while pressed.
class ToggleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ToggleButton(const QString &name, const QString &text = {}, QWidget *parent = nullptr);
    bool value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
};

// A list box whose items carry a whole number (the item data of the original).
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(const QString &name, QWidget *parent = nullptr);
    int addItemWithData(const QString &text, qint64 data);
    qint64 itemData(int index) const;
    int listCount() const { return count(); }
    int listIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
    // The position of the item added last.
    int newIndex() const { return m_newIndex; }
    void clearItems();

private:
    int m_newIndex = -1;
};

// A status bar with numbered panels (1-based, as the original counts them). A press on a
// panel raises panelClick with its number. A panel may keep the date or the time itself.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    StatusBar(const QString &name, int panels, QWidget *parent = nullptr);
    // Panel `number` takes `parts` shares of the bar's width (each panel starts with one).
    void setAncho(int number, int parts);
    // Panel `number` keeps `pixels` whatever the bar's width; the shared panels take the rest.
    void setAnchoFijo(int number, int pixels);
    // The fixed width of panel `number`, 0 for a panel that takes a share.
    int anchoFijo(int number) const;
    QLabel *panel(int number) const;
    int panelCount() const { return int(m_panels.size()); }
    // Writes panel `number` and tells whoever sizes the panels (textChanged).
    void setTexto(int number, const QString &text);
    // Acts as a finger press on panel `number` would.
    void clickPanel(int number);

    enum class Contenido { Texto, Fecha, Hora };
    // The panel shows the current date ("dd/MM/yyyy") or time ("HH:mm") from the clock,
    // refreshed every second.
    void setContenido(int number, Contenido contenido);
    // Redraws the date and time panels now (tests, after moving the clock).
    void refrescaFechaHora();

signals:
    void panelClick(int number);
    void textChanged(int number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QLabel *> m_panels;
    std::vector<Contenido> m_contenido;
    QTimer *m_reloj = nullptr;
};

// A timer with an interval and an enabled flag; tests fire a tick directly.
class FormTimer : public QObject
{
    Q_OBJECT
public:
    explicit FormTimer(const QString &name, QObject *parent = nullptr);
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    void setInterval(int msecs);
    int interval() const { return m_timer.interval(); }
    void tick() { emit timeout(); }

signals:
    void timeout();

private:
    QTimer m_timer;
    bool m_enabled = false;
};

// A control array: controls of one kind under one name, addressed by index.
template <typename T> class ControlArray
{
public:
    void set(int index, T *control)
    {
        if (index >= int(m_items.size()))
            m_items.resize(size_t(index + 1), nullptr);
        m_items[size_t(index)] = control;
    }
    T *operator()(int index) const
    {
        return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)] : nullptr;
    }
    int count() const { return int(m_items.size()); }
    int lbound() const { return 0; }
    int ubound() const { return count() - 1; }

private:
    std::vector<T *> m_items;
};

} // namespace kuz::platform
