#include "printing/page/ImpresoraPagina.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPen>
#include <QPrinter>

namespace kuz::printing {

using platform::Result;
using platform::Status;

namespace {

constexpr double kCmPorPulgada = 2.54;
// Texts measured per font before that font's widths are forgotten (a large catalogue's names).
constexpr qsizetype kAnchosPorFuente = 4096;

// Widths in device pixels by font and device resolution, then by text. The layouts measure
// the same characters and labels on every bill, and shaping a text is the dearest part of
// measuring it. Per thread, as Qt's own font cache is.
QHash<QString, double> &anchosDe(const FuentePagina &f, int dpi)
{
    thread_local QHash<QString, QHash<QString, double>> anchos;
    const QString clave = QStringLiteral("%1|%2|%3%4%5|%6")
                              .arg(f.nombre)
                              .arg(f.tamano)
                              .arg(int(f.negrita))
                              .arg(int(f.cursiva))
                              .arg(int(f.subrayada))
                              .arg(dpi);
    return anchos[clave];
}

} // namespace

ImpresoraPagina::~ImpresoraPagina()
{
    // A document dropped without an end reaches no printer.
    if (!terminado())
        killDoc();
}

Result<std::unique_ptr<ImpresoraPagina>> ImpresoraPagina::cola(
    const QString &cola, const QString &titulo)
{
    std::unique_ptr<ImpresoraPagina> p(new ImpresoraPagina);
    p->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->m_printer->setOutputFormat(QPrinter::NativeFormat);
    p->m_printer->setPrinterName(cola);
    p->m_printer->setDocName(titulo);
    p->m_printer->setPageSize(QPageSize(QPageSize::A4));
    // Positions count from the printable area, as on the sheet the layouts were made for.
    p->m_printer->setFullPage(false);
    if (!p->m_printer->isValid() || p->m_printer->printerName() != cola)
        return Result<std::unique_ptr<ImpresoraPagina>>::failure(
            QStringLiteral("La impresora de páginas «%1» no está disponible").arg(cola));
    p->m_device = p->m_printer.get();
    if (Status s = p->empieza(cola); !s)
        return Result<std::unique_ptr<ImpresoraPagina>>::failure(s.error());
    return p;
}

Status ImpresoraPagina::empieza(const QString &nombre)
{
    m_pxCmX = m_device->logicalDpiX() / kCmPorPulgada;
    m_pxCmY = m_device->logicalDpiY() / kCmPorPulgada;
    if (!m_painter.begin(m_device))
        return Status::failure(
            QStringLiteral("No se puede empezar el documento en «%1»").arg(nombre));
    QPen pen(Qt::black);
    pen.setWidthF(0.01 * m_pxCmX);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    tomaFuente();
    return {};
}

void ImpresoraPagina::tomaFuente()
{
    const FuentePagina &f = fuente();
    QFont font(f.nombre);
    font.setPointSizeF(f.tamano > 0 ? f.tamano : 1);
    font.setBold(f.negrita);
    font.setItalic(f.cursiva);
    font.setUnderline(f.subrayada);
    m_qfont = font;
    m_metricas.emplace(m_qfont, m_device);
    m_anchos = &anchosDe(f, m_device->logicalDpiX());
    if (m_painter.isActive())
        m_painter.setFont(m_qfont);
}

void ImpresoraPagina::fuenteCambiada()
{
    if (m_device)
        tomaFuente();
}

double ImpresoraPagina::anchoTexto(const QString &texto) const
{
    auto it = m_anchos->constFind(texto);
    if (it == m_anchos->cend()) {
        if (m_anchos->size() >= kAnchosPorFuente)
            m_anchos->clear();
        it = m_anchos->insert(texto, m_metricas->horizontalAdvance(texto));
    }
    return *it / m_pxCmX;
}

double ImpresoraPagina::altoLinea() const
{
    return m_metricas->lineSpacing() / m_pxCmY;
}

void ImpresoraPagina::dibujaTexto(double x, double y, const QString &texto, const QString &)
{
    if (texto.isEmpty() || !m_painter.isActive())
        return;
    // The current point is the text's top-left corner; the painter wants its baseline.
    const double ascenso = m_metricas->ascent();
    m_painter.drawText(QPointF(x * m_pxCmX, y * m_pxCmY + ascenso), texto);
}

void ImpresoraPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    if (!m_painter.isActive())
        return;
    const QPointF a(x1 * m_pxCmX, y1 * m_pxCmY);
    const QPointF b(x2 * m_pxCmX, y2 * m_pxCmY);
    if (y1 == y2)
        m_painter.drawLine(a, b);
    else
        m_painter.drawRect(QRectF(a, b).normalized());
}

void ImpresoraPagina::dibujaImagen(
    const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (!m_painter.isActive())
        return;
    if (imagen.isNull()) {
        anotaError(QStringLiteral("No hay imagen que dibujar"));
        return;
    }
    // Scaled by the painter into the box, without smoothing: a QR's modules stay square.
    m_painter.drawImage(QRectF(x * m_pxCmX, y * m_pxCmY, ancho * m_pxCmX, alto * m_pxCmY), imagen);
}

void ImpresoraPagina::bandejaCambiada()
{
    // The drivers number their bins from 1; Qt's list starts at 0 with the first bin.
    if (bandeja() < 1 || bandeja() > QPrinter::LastPaperSource)
        return;
    m_printer->setPaperSource(QPrinter::PaperSource(bandeja() - 1));
}

Status ImpresoraPagina::saltaPagina()
{
    if (!m_printer->newPage())
        return Status::failure(QStringLiteral("La impresora no pudo empezar una hoja nueva"));
    return {};
}

Status ImpresoraPagina::termina()
{
    if (!m_painter.isActive() || !m_painter.end())
        return Status::failure(QStringLiteral("No se pudo terminar el documento"));
    if (m_printer->printerState() == QPrinter::Error)
        return Status::failure(
            QStringLiteral("La impresora «%1» no tomó el documento").arg(m_printer->printerName()));
    return {};
}

void ImpresoraPagina::cancela()
{
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace kuz::printing
