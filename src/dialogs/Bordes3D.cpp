#include "dialogs/Bordes3D.h"

#include "terminal/TerminalParams.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace kuz::dialogs {

std::vector<LineaBorde> lineasBorde3D(int style, int w, int h)
{
    const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0);
    switch (style) {
    case 1:
        return { { grey, QLineF(10, h - 30, w - 20, h - 30) },
            { grey, QLineF(w - 30, 10, w - 30, h - 30) }, { white, QLineF(0, 0, w, 0) },
            { white, QLineF(0, 0, 0, h - 10) }, { black, QLineF(0, h - 10, w, h - 10) },
            { black, QLineF(w - 10, 0, w - 10, h - 10) } };
    case 2:
        return { { grey, QLineF(10, 10, w - 20, 10) }, { grey, QLineF(10, 10, 10, h - 20) },
            { white, QLineF(0, h - 10, w, h - 10) }, { white, QLineF(w - 10, 0, w - 10, h) },
            { black, QLineF(0, 0, w, 0) }, { black, QLineF(0, 0, 0, h) } };
    default:
        return {};
    }
}

PictureBox::PictureBox(const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(p);
}

void PictureBox::setBorde3D(int style)
{
    m_style = style;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (width() <= 0 || height() <= 0)
        return;
    // The lines are given in twips of the box, each end on the nearest pixel (15 twips).
    const int w = width() * 15, h = height() * 15;
    auto px = [](double t) { return qRound(t / 15); };
    QPainter p(this);
    for (const LineaBorde &l : lineasBorde3D(m_style, w, h)) {
        p.setPen(QPen(l.color, 0));
        p.drawLine(px(l.line.x1()), px(l.line.y1()), px(l.line.x2()), px(l.line.y2()));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // As a caption that acts: the press is taken, so that what lies under acts not on it too.
    const bool actua = isSignalConnected(QMetaMethod::fromSignal(&PictureBox::pressed));
    emit pressed();
    if (actua)
        event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released();
    QFrame::mouseReleaseEvent(event);
}

void DibujaBorde3D(PictureBox *box, int style)
{
    box->setBorde3D(style);
}

void RedondeaBoton(QWidget *box, int radius)
{
    const int w = box->width(), h = box->height();
    QPainterPath path;
    // The corner ellipses are radius x radius: their half-axes are radius / 2.
    path.addRoundedRect(QRectF(0, 0, w, h), radius / 2.0, radius / 2.0);
    box->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void RedondeaBotonesKUZ(const QList<QWidget *> &boxes)
{
    if (terminal::Param.lRedondearBotonesKUZ == 0)
        return;
    for (QWidget *box : boxes) {
        if (box)
            RedondeaBoton(box, 20);
    }
}

} // namespace kuz::dialogs
