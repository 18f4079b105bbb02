#pragma once

#include "stats/VentasGrafico.h"

#include <QStackedWidget>

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QPrinter;
class QValueAxis;
QT_END_NAMESPACE

namespace kuz::stats {

// One sales chart of the statistics window: the bars of its grid of rows, drawn flat or, once
// asked, as 3D bars.
class VistaGrafico : public QStackedWidget
{
    Q_OBJECT
public:
    VistaGrafico(const QString &name, QWidget *parent = nullptr);

    // Draws the grid's rows; the grid is kept for whoever reads the chart.
    void pinta(const GraficoFilas &filas);
    const GraficoFilas &filas() const { return m_filas; }

    // The bars' kind: 3D bars or flat ones. The 3D view is made the first time it is asked,
    // where the screen can draw it; elsewhere the flat bars stay on view.
    void setTresD(bool tresD);
    bool tresD() const { return m_tresD; }
    // Whether this terminal's screen draws 3D bars (an OpenGL context can be made).
    static bool tresDDisponible();

    // The flat chart drawn onto one page of `impresora`, its top-left corner at `origen` (in the
    // page's device units). False when the printer does not start.
    bool imprime(QPrinter &impresora, const QPoint &origen);

private:
    void pinta3D();
    QChartView *m_vista2D;
    QBarSet *m_barras;
    QBarCategoryAxis *m_categorias;
    QValueAxis *m_valores;
    QWidget *m_vista3D = nullptr;
    class Barras3D;
    Barras3D *m_barras3D = nullptr;
    GraficoFilas m_filas;
    bool m_tresD = false;
};

} // namespace kuz::stats
