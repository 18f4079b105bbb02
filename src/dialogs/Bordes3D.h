#pragma once

#include <QColor>
#include <QFrame>
#include <QLineF>
#include <QList>

#include <vector>

namespace kuz::dialogs {

// One edge line of a picture button, in the box's own twips.
struct LineaBorde
{
    QColor color;
    QLineF line;
};

// The edge lines of a box of w x h twips, in drawing order: style 1 raised, 2 sunken, any
// other style none.
std::vector<LineaBorde> lineasBorde3D(int style, int w, int h);

// A grey picture box acting as a button: it acts when pressed, and paints the edge that
// DibujaBorde3D last gave it.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    explicit PictureBox(const QString &name, QWidget *parent = nullptr);
    int borde3D() const { return m_style; }
    void setBorde3D(int style);

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_style = 0;
};

// Repaints the box with the 3D edge of `style` (0 only repaints, clearing an earlier edge).
void DibujaBorde3D(PictureBox *box, int style);

// Gives the box's window a rounded-rectangle outline whose corners are ellipses of
// radius x radius pixels.
void RedondeaBoton(QWidget *box, int radius);

// The resize handling of the windows with picture buttons: rounds each control with radius
// 20 when the parameter lRedondearBotonesKUZ is set; a missing control is skipped.
void RedondeaBotonesKUZ(const QList<QWidget *> &boxes);

} // namespace kuz::dialogs
