#pragma once

#include "printing/page/DispositivoPagina.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <memory>
#include <optional>

class QPrinter;
class QPaintDevice;

// The page device that paints real sheets on a CUPS queue through QPrinter, with the driver's
// options and paper bins. Texts and rules are painted as they come; the painter is open from
// creation to the end.
namespace kuz::printing {

class ImpresoraPagina : public DispositivoPagina
{
public:
    ~ImpresoraPagina() override;

    // A document for the CUPS queue `cola`, in the queue's own format, titled `titulo`.
    static platform::Result<std::unique_ptr<ImpresoraPagina>> cola(
        const QString &cola, const QString &titulo);

protected:
    double anchoTexto(const QString &texto) const override;
    double altoLinea() const override;
    void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion) override;
    void dibujaCaja(double x1, double y1, double x2, double y2) override;
    void dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto) override;
    void bandejaCambiada() override;
    platform::Status saltaPagina() override;
    platform::Status termina() override;
    void cancela() override;
    void fuenteCambiada() override;

private:
    ImpresoraPagina() = default;
    platform::Status empieza(const QString &nombre);
    // The current font as Qt's font and its metrics on the device, made again on each change.
    void tomaFuente();

    std::unique_ptr<QPrinter> m_printer;
    QPaintDevice *m_device = nullptr;
    QPainter m_painter;
    QFont m_qfont;
    std::optional<QFontMetricsF> m_metricas;
    QHash<QString, double> *m_anchos = nullptr; // widths in pixels, kept across documents
    double m_pxCmX = 1; // device pixels per centimetre
    double m_pxCmY = 1;
};

} // namespace kuz::printing
