/*
 * Builds the form controls on Qt widgets and adds change signals, range checks, text formats and
 * action on press rather than on release. A number in a box is read by numeroDeCaja and then
 * compared with its bounds, so a text that is no number yields no refusal. Setters store the new
 * text before they emit, so a handler already sees it. Status bar panels count from 1 outside and
 * from 0 in the vectors, and setting a panel's content starts the clock that redraws date and
 * time.
 */
#include "platform/forms/Controls.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kuz::platform {

Label::Label(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
}

void Label::setCaption(const QString &caption)
{
    // An equal caption emits nothing, so a handler that writes the same caption back does not
    // loop.
    if (caption == text())
        return;
    setText(caption);
    emit changed();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A caption that acts on a tap takes it: passed on, the key or frame under it would act on
    // the same tap once the first action's dialog closed. One that does not act lets it through.
    const bool actua = isSignalConnected(QMetaMethod::fromSignal(&Label::clicked));
    emit clicked();
    if (actua)
        event->accept();
}

TextField::TextField(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
}

// The fixed name is wrapped in a function so that both overloads store it alike.
void TextField::setRango(double minimo, double maximo, const QString &campo)
{
    setRango(minimo, maximo, [campo] { return campo; });
}

void TextField::setRango(double minimo, double maximo, std::function<QString()> campo)
{
    m_rango = true;
    m_minimo = minimo;
    m_maximo = maximo;
    m_campo = std::move(campo);
}

namespace {

// At most 15 significant digits with no trailing zeros: 0.1 gives "0,1" and 34.0 gives "34".
QString cifra(double v)
{
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

} // namespace

QString TextField::fueraDeRango() const
{
    // m_campo runs whenever a range is set, even if the number turns out to lie inside it, so it
    // must be callable.
    return m_rango ? platform::fueraDeRango(text(), m_minimo, m_maximo, m_campo()) : QString();
}

QString fueraDeRango(const QString &texto, double minimo, double maximo, const QString &campo)
{
    const auto v = numeroDeCaja(texto);
    return v ? fueraDeRango(*v, minimo, maximo, campo) : QString();
}

QString fueraDeRango(double valor, double minimo, double maximo, const QString &campo)
{
    // Both ends belong to the range: with 0 to 100, 100 passes and 100.5 is refused.
    if (valor >= minimo && valor <= maximo)
        return {};
    // With no upper end only the minimum can be broken, so the refusal names just that: -1 against
    // 0 to infinity "no puede ser negativo".
    if (std::isinf(maximo))
        return minimo == 0
            ? QStringLiteral("«%1» no puede ser negativo.").arg(campo)
            : QStringLiteral("«%1» no puede ser menor que %2.").arg(campo, cifra(minimo));
    return QStringLiteral("«%1» ha de estar entre %2 y %3.")
        .arg(campo, cifra(minimo), cifra(maximo));
}

void TextField::setFormato(std::function<std::optional<QString>(const QString &)> formato)
{
    const bool primera = !m_formato;
    m_formato = std::move(formato);
    // Replacing one format by another keeps the existing connections, so a change does not run the
    // format twice.
    if (primera) {
        // A typed change leaves the box modified; one set by the code does not.
        connect(this, &QLineEdit::textChanged, this, [this] {
            if (!isModified())
                aplicaFormato();
        });
        connect(this, &QLineEdit::editingFinished, this, [this] { aplicaFormato(); });
    }
    aplicaFormato();
}

void TextField::aplicaFormato()
{
    if (m_formateando || !m_formato)
        return;
    const auto f = m_formato(text());
    if (!f || *f == text())
        return;
    // setText emits textChanged with the box unmodified, which calls back here; the flag stops
    // that inner call from formatting the result again.
    m_formateando = true;
    setText(*f);
    m_formateando = false;
}

std::optional<double> numeroDeCaja(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

TextField *primeraFueraDeRango(const QWidget *raiz)
{
    if (!raiz)
        return nullptr;
    // Boxes nested at any depth are searched, but `raiz` itself is not. Empty or unreadable boxes
    // are passed over.
    for (TextField *t : raiz->findChildren<TextField *>())
        if (t->tieneRango() && !t->fueraDeRango().isEmpty())
            return t;
    return nullptr;
}

TouchButton::TouchButton(const QString &name, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setObjectName(name);
    // Without focus, a key leaves the caret in the box being typed in.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::pressed, this, &TouchButton::activated);
}

void TouchButton::mousePressEvent(QMouseEvent *event)
{
    // The action runs inside the base call and may delete this button, so the guard is tested
    // before any member is used.
    const QPointer<TouchButton> self(this);
    const quint64 dialogs = Modal::opened();
    QPushButton::mousePressEvent(event); // acts through pressed()
    // A changed Modal::opened() tells that a dialog came up during the action. setDown emits
    // neither released nor clicked, so the action does not run again.
    if (self && isDown() && Modal::opened() != dialogs)
        setDown(false);
}

ToggleButton::ToggleButton(const QString &name, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setObjectName(name);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

ListBox::ListBox(const QString &name, QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(name);
}

int ListBox::addItemWithData(const QString &text, qint64 data)
{
    auto *item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, data);
    // The row is asked for instead of taken as the last one, since a sorted list may insert the
    // item elsewhere. The list owns the item.
    m_newIndex = row(item);
    return m_newIndex;
}

qint64 ListBox::itemData(int index) const
{
    const QListWidgetItem *it = item(index);
    // An index with no item gives 0, the same as an item that carries 0.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::clearItems()
{
    clear();
    m_newIndex = -1;
}

StatusBar::StatusBar(const QString &name, int panels, QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(name);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->installEventFilter(this);
        // A long text is cut at its panel's edge instead of pushing the other panels out.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        addPermanentWidget(label, 1);
        // Both vectors grow together, as a panel's label and content are found by the same index.
        m_panels.push_back(label);
        m_contenido.push_back(Contenido::Texto);
    }
}

void StatusBar::setAncho(int number, int parts)
{
    QLabel *label = panel(number);
    if (!label)
        return;
    // The stretch is given only on insertion, so the panel is taken out and put back at its own
    // position. removeWidget hides it, hence the show() below. The width limits are reset first to
    // undo an earlier fixed width.
    removeWidget(label);
    label->setMinimumWidth(0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    insertPermanentWidget(number - 1, label, parts);
    label->show();
}

void StatusBar::setAnchoFijo(int number, int pixels)
{
    QLabel *label = panel(number);
    if (!label)
        return;
    // A panel that keeps a width already only changes it: taken out and put back, a panel
    // beside it could be left hidden.
    if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) {
        label->setFixedWidth(std::max(pixels, 0));
        return;
    }
    removeWidget(label);
    label->setFixedWidth(std::max(pixels, 0));
    // A layout gives an ignored width nothing when another panel stretches.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    insertPermanentWidget(number - 1, label, 0);
    label->show();
}

int StatusBar::anchoFijo(int number) const
{
    const QLabel *label = panel(number);
    // A fixed panel has equal limits, such as 120 and 120, and a shared one has 0 and
    // QWIDGETSIZE_MAX.
    if (!label || label->minimumWidth() != label->maximumWidth())
        return 0;
    return label->minimumWidth();
}

void StatusBar::setTexto(int number, const QString &text)
{
    QLabel *label = panel(number);
    if (!label || label->text() == text)
        return;
    label->setText(text);
    emit textChanged(number);
}

void StatusBar::clickPanel(int number)
{
    if (panel(number))
        emit panelClick(number);
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            if (m_panels[i] == watched) {
                emit panelClick(int(i) + 1);
                // The press ends here and does not reach the label.
                return true;
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::setContenido(int number, Contenido contenido)
{
    if (!panel(number))
        return;
    m_contenido[size_t(number - 1)] = contenido;
    // One timer serves all panels, made on first use. The redraw below fills the panel without
    // waiting for the first tick.
    if (!m_reloj) {
        m_reloj = new QTimer(this);
        m_reloj->setInterval(1000);
        connect(m_reloj, &QTimer::timeout, this, &StatusBar::refrescaFechaHora);
        m_reloj->start();
    }
    refrescaFechaHora();
}

void StatusBar::refrescaFechaHora()
{
    // One reading serves every panel, so date and time agree at midnight. These writes do not emit
    // textChanged.
    const QDateTime ahora = Clock::now();
    for (size_t i = 0; i < m_panels.size(); ++i) {
        if (m_contenido[i] == Contenido::Fecha)
            m_panels[i]->setText(ahora.date().toString(QStringLiteral("dd/MM/yyyy")));
        else if (m_contenido[i] == Contenido::Hora)
            m_panels[i]->setText(ahora.time().toString(QStringLiteral("HH:mm")));
    }
}

QLabel *StatusBar::panel(int number) const
{
    // Panel 1 is index 0; a number outside 1 to the panel count gives null, which the callers here
    // check.
    return number >= 1 && number <= int(m_panels.size()) ? m_panels[size_t(number - 1)] : nullptr;
}

FormTimer::FormTimer(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timeout);
}

void FormTimer::setEnabled(bool on)
{
    m_enabled = on;
    // A zero QTimer interval would fire on every pass of the event loop, so it does not run here.
    // The flag stays set, and a later setInterval(500) starts the timer.
    if (on && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

void FormTimer::setInterval(int msecs)
{
    m_timer.setInterval(msecs);
    if (m_enabled && msecs > 0)
        m_timer.start();
    else if (msecs <= 0)
        m_timer.stop();
}

} // namespace kuz::platform
