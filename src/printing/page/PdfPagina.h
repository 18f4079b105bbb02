#pragma once

#include "printing/page/DispositivoPagina.h"

#include <QByteArray>
#include <QHash>

#include <memory>

struct _cairo;
struct _cairo_surface;

// The page device of spool printers: an A4 portrait PDF, positions from the sheet's top-left
// corner, written by cairo's PDF surface with the faces fontconfig gives, each embedded as a
// subset of the glyphs the document uses. The file is written once, at the end; a document
// dropped before it leaves no file.
namespace kuz::printing {

class FuenteElegida;

class PdfPagina : public DispositivoPagina
{
public:
    // A document for `ruta` (a reserved name, removed when the document is dropped), with
    // `titulo` as its title.
    PdfPagina(QString ruta, QString titulo);
    ~PdfPagina() override;

    const QString &ruta() const { return m_ruta; }

protected:
    double anchoTexto(const QString &texto) const override;
    double altoLinea() const override;
    void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion) override;
    void dibujaCaja(double x1, double y1, double x2, double y2) override;
    void dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto) override;
    platform::Status saltaPagina() override;
    platform::Status termina() override;
    void cancela() override;
    void fuenteCambiada() override;

private:
    // Closes the surface; its bytes go to the output unless the document was dropped.
    void cierra();
    void quitaReserva() const;

    struct Salida
    {
        QByteArray datos;
        bool descarta = false;
    };

    QString m_ruta;
    Salida m_salida;
    _cairo_surface *m_superficie = nullptr;
    _cairo *m_cr = nullptr;
    std::shared_ptr<FuenteElegida> m_fuente;
    double m_tamano = 1; // points
    const void *m_caraPuesta = nullptr; // the face and size set on the context, set on a change
    double m_tamanoPuesto = 0;
    double m_inclinacionPuesta = 0;
    QHash<qint64, _cairo_surface *> m_imagenes; // by the picture's cache key
};

} // namespace kuz::printing
