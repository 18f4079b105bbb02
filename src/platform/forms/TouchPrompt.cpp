/*
 * Fits dialogs to a touch screen through two event filters, each owned by the window it watches.
 * One copies every title change into a label drawn in a band at the top. The other runs at each
 * show, works out a scale from the screen's area and the smallest key, and applies it through
 * scaleWindow. The label is found again by its object name, which is how drawTitleInside avoids
 * adding a second band.
 */
#include "platform/forms/TouchPrompt.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScreenFit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace kuz::platform {

namespace {

const char *const kNombreTitulo = "lPregunta";

// Keeps the band's caption equal to the window's title.
class SigueTitulo : public QObject
{
public:
    SigueTitulo(QWidget &ventana, QLabel &rotulo)
        : QObject(&ventana)
        , m_ventana(ventana)
        , m_rotulo(rotulo)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_ventana && event->type() == QEvent::WindowTitleChange)
            m_rotulo.setText(m_ventana.windowTitle());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_ventana;
    QLabel &m_rotulo;
};

// Scales its window as it shows, from the size it was designed at.
class EscalaTactil : public QObject
{
public:
    // The size and scale are taken here, at construction, as the design that later shows measure
    // against, so the window must have its final unscaled size by now.
    EscalaTactil(Form &ventana, std::function<QList<QWidget *>()> teclas)
        : QObject(&ventana)
        , m_ventana(ventana)
        , m_diseño(ventana.size())
        , m_escalaDiseño(ventana.scale())
        , m_teclas(std::move(teclas))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_ventana && event->type() == QEvent::Show)
            aplica();
        return QObject::eventFilter(watched, event);
    }

private:
    void aplica()
    {
        const QRect area = screenArea(m_ventana);
        if (area.isEmpty() || m_diseño.isEmpty())
            return;
        // What the window shows now, against its design (an earlier fit may have shrunk it).
        const double actual = double(m_ventana.width()) / m_diseño.width();
        // Stays 0 when no key has a size, and the finger rule is then skipped.
        int menor = 0;
        for (const QWidget *t : m_teclas ? m_teclas() : touchKeys(m_ventana)) {
            const int lado = std::min(t->width(), t->height());
            if (lado > 0 && (menor == 0 || lado < menor))
                menor = lado;
        }
        // On a 636 by 475 area this starts at 1. An unscaled 400 by 300 window with a 40 pixel key
        // then needs 61 / 40 = 1.525, and the screen's limit of 475 / 300 = 1.58 allows it.
        double k = std::min(
            double(area.width()) / kSalesDesignWidth, double(area.height()) / kSalesDesignHeight);
        // A pixel more than the finger's size: the scaled edges round apart.
        if (menor > 0)
            k = std::max(k, (kFingerKeyPx + 1) * actual / menor);
        k = std::min({ k, double(area.width()) / m_diseño.width(),
            double(area.height()) / m_diseño.height() });
        // Already at that scale, as on a second show on the same screen: scaling again would only
        // add rounding.
        if (std::abs(k - actual) < 0.005)
            return;
        // A fixed size would hold the window at its old measure, so the limits are lifted first
        // and put back at the new size.
        const bool fija = m_ventana.minimumSize() == m_ventana.maximumSize();
        m_ventana.setMinimumSize(0, 0);
        m_ventana.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        scaleWindow(m_ventana, k / actual, k / actual);
        // Computed from the design, not from the current size, so rounding does not build up over
        // repeated shows.
        m_ventana.resize(qRound(m_diseño.width() * k), qRound(m_diseño.height() * k));
        if (fija)
            m_ventana.setFixedSize(m_ventana.size());
        m_ventana.setScale(m_escalaDiseño * k);
    }

    Form &m_ventana;
    const QSize m_diseño;
    const double m_escalaDiseño;
    const std::function<QList<QWidget *>()> m_teclas;
};

} // namespace

QLabel *showTitleInside(Form &form, int bandTwips)
{
    const int banda = form.twips(bandTwips);
    // Direct children only: deeper controls move with their parent, and moving them too would
    // shift them twice. Child windows have their own place on the screen.
    for (QWidget *w : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow())
            w->move(w->x(), w->y() + banda);
    }
    const QSize tamaño(form.width(), form.height() + banda);
    if (form.minimumSize() == form.maximumSize())
        form.setFixedSize(tamaño);
    else
        form.resize(tamaño);

    auto *rotulo = new QLabel(form.windowTitle(), &form);
    rotulo->setObjectName(QLatin1String(kNombreTitulo));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    // A title with angle brackets in it shows as written, not as rich text.
    rotulo->setTextFormat(Qt::PlainText);
    QFont letra = form.font();
    letra.setPointSizeF(11);
    letra.setBold(true);
    rotulo->setFont(letra);
    const int margen = form.twips(60);
    rotulo->setGeometry(margen, 0, form.width() - 2 * margen, banda);
    rotulo->show();
    form.installEventFilter(new SigueTitulo(form, *rotulo));
    return rotulo;
}

QLabel *titleInside(const QWidget &form)
{
    return form.findChild<QLabel *>(QLatin1String(kNombreTitulo), Qt::FindDirectChildrenOnly);
}

void drawTitleInside(Form &form)
{
    if (form.windowTitle().trimmed().isEmpty() || titleInside(form)
        || form.property("kuzDisenoGrabado").toBool()
        || (form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The window grows about its centre, so that one centred on the screen stays so.
    const int alto = form.height();
    // With the default band at, say, 32 pixels, a window 300 high becomes 332 and moves up by 16.
    showTitleInside(form);
    form.move(form.x(), form.y() - (form.height() - alto) / 2);
}

void scaleForTouch(Form &form, std::function<QList<QWidget *>()> keys)
{
    form.installEventFilter(new EscalaTactil(form, std::move(keys)));
}

// isVisibleTo asks whether a button would show once the form does, so the keys count even while
// the form is still hidden. Buttons with Qt's internal qt_ names are left out, as their size would
// distort the smallest key.
QList<QWidget *> touchKeys(const QWidget &form)
{
    QList<QWidget *> teclas;
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        if (!b->isWindow() && b->isVisibleTo(&form)
            && !b->objectName().startsWith(QLatin1String("qt_")))
            teclas << b;
    }
    return teclas;
}

} // namespace kuz::platform
