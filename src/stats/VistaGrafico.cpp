/*
 * Draws one grid of rows as a bar chart, in 2D or 3D, and prints it. The widget is a stack whose
 * 2D page exists from the start, while the 3D page is made the first time it is asked for and can
 * be shown. pinta keeps a copy of the rows, from which pinta3D rebuilds the 3D bars, so both pages
 * show the same figures.
 */
#include "stats/VistaGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QOpenGLContext>
#include <QPainter>
#include <QPrinter>
#include <QValueAxis>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QCategory3DAxis>

#include <algorithm>

namespace kuz::stats {

namespace {

// A row's value as the grid holds it, in the terminal's number format.
double valor(const QString &texto)
{
    // Text that does not parse as an amount draws a bar of height 0.
    const auto v = platform::Importe::fromText(texto);
    return v.ok() ? v->toDouble() : 0;
}

} // namespace

class VistaGrafico::Barras3D : public Q3DBars
{
};

VistaGrafico::VistaGrafico(const QString &name, QWidget *parent)
    : QStackedWidget(parent)
    , m_vista2D(new QChartView(new QChart(), this))
{
    setObjectName(name);
    m_vista2D->setRenderHint(QPainter::Antialiasing);
    addWidget(m_vista2D);
    // One series of bars over the rows, made once; each drawing only changes its values.
    QChart *chart = m_vista2D->chart();
    m_barras = new QBarSet(QString());
    auto *serie = new QBarSeries();
    serie->append(m_barras);
    // The chart takes ownership of the series and the axes. Each must be in the chart before
    // attachAxis ties them together.
    chart->addSeries(serie);
    m_categorias = new QBarCategoryAxis();
    QFont pequena = m_categorias->labelsFont();
    pequena.setPointSizeF(7.5);
    m_categorias->setLabelsFont(pequena);
    chart->addAxis(m_categorias, Qt::AlignBottom);
    serie->attachAxis(m_categorias);
    m_valores = new QValueAxis();
    chart->addAxis(m_valores, Qt::AlignLeft);
    serie->attachAxis(m_valores);
}

void VistaGrafico::pinta(const GraficoFilas &filas)
{
    m_filas = filas;
    QChart *chart = m_vista2D->chart();
    chart->setTitle(filas.titulo);
    chart->legend()->setVisible(filas.leyendaVisible);
    m_barras->setLabel(filas.leyenda);
    // The set is emptied, not replaced, because the series holds on to it.
    m_barras->remove(0, m_barras->count());
    double maximo = 0;
    for (const QString &v : filas.valores) {
        const double d = valor(v);
        *m_barras << d;
        maximo = std::max(maximo, d);
    }
    m_categorias->clear();
    m_categorias->append(filas.etiquetas);
    // Leaves a tenth of headroom: a highest bar of 200 gives an axis up to 220. With all values at
    // zero the axis runs to 1, since a range from 0 to 0 would have no height.
    m_valores->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
    m_valores->setLabelFormat(maximo < 10 ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
    if (m_barras3D)
        pinta3D();
}

void VistaGrafico::pinta3D()
{
    const auto series = m_barras3D->seriesList();
    for (QBar3DSeries *s : series)
        m_barras3D->removeSeries(s);
    auto *serie = new QBar3DSeries();
    // All the values form a single row, so the row labels have one entry, the legend, and the
    // column labels are the categories. resetArray hands the array over to the proxy.
    auto *fila = new QBarDataRow();
    for (const QString &v : m_filas.valores)
        fila->append(QBarDataItem(float(valor(v))));
    auto *datos = new QBarDataArray();
    datos->append(fila);
    serie->dataProxy()->resetArray(datos, { m_filas.leyenda }, m_filas.etiquetas);
    m_barras3D->addSeries(serie);
    m_barras3D->setTitle(m_filas.titulo);
}

bool VistaGrafico::tresDDisponible()
{
    // Tries to create an OpenGL context once and keeps the answer for the rest of the run.
    static const bool disponible = [] {
        QOpenGLContext contexto;
        return contexto.create();
    }();
    return disponible;
}

void VistaGrafico::setTresD(bool tresD)
{
    m_tresD = tresD;
    if (!tresDDisponible())
        return;
    if (tresD && !m_vista3D) {
        m_barras3D = new Barras3D();
        m_vista3D = QWidget::createWindowContainer(m_barras3D, this);
        addWidget(m_vista3D);
        // pinta skips the 3D bars while they do not exist, so the new page has to catch up with
        // the stored rows here.
        pinta3D();
    }
    setCurrentWidget(tresD ? m_vista3D : static_cast<QWidget *>(m_vista2D));
}

bool VistaGrafico::imprime(QPrinter &impresora, const QPoint &origen)
{
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    // The chart at its size on the screen, scaled to the page's resolution.
    const double escala = impresora.resolution() / double(logicalDpiX());
    const QRectF destino(origen, QSizeF(m_vista2D->size()) * escala);
    // Renders the 2D view even when the 3D page is in front.
    m_vista2D->render(&p, destino, m_vista2D->rect());
    return p.end();
}

} // namespace kuz::stats
