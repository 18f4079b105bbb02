#pragma once

#include "platform/core/Result.h"

#include <QImage>
#include <QString>

// A page printer measured in centimetres from the printable area's top-left corner, with a
// current point and a current font. Layouts place texts and rules on it through the page
// primitives (ImpresionPagina.h); the backends decide where the sheets go.
namespace kuz::printing {

struct FuentePagina
{
    QString nombre = QStringLiteral("Tahoma");
    double tamano = 11; // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;

    bool operator==(const FuentePagina &) const = default;
};

class DispositivoPagina
{
public:
    virtual ~DispositivoPagina() = default;
    DispositivoPagina(const DispositivoPagina &) = delete;
    DispositivoPagina &operator=(const DispositivoPagina &) = delete;

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    const FuentePagina &fuente() const { return m_fuente; }
    void setFuente(const FuentePagina &fuente);

    // The width of `texto` in the current font, in centimetres.
    double textWidth(const QString &texto) const;
    // The height of one printed line of the current font: what print() moves down.
    double textHeight() const;

    // Draws `texto` with its top-left corner at the current point, then ends the line:
    // x back to 0, y one textHeight() lower. `alineacion` is only a note for the record.
    void print(const QString &texto, const QString &alineacion = {});
    // The outline of the box between two corners; the current point is left at the second.
    void line(double x1, double y1, double x2, double y2);
    // Draws `imagen` scaled into the box of `ancho` × `alto` whose top-left corner is (x, y).
    // The current point does not move.
    void paintPicture(const QImage &imagen, double x, double y, double ancho, double alto);
    // The paper bin the next sheets are taken from, by the printer driver's number (1 the
    // first bin); a number the printer lacks leaves the choice to the printer.
    void setBandeja(int bandeja);
    int bandeja() const { return m_bandeja; }
    // Ends the sheet; the next one starts with the current point at (0, 0).
    platform::Status newPage();
    // Ends the document and hands it to its printer. Drawing after it is ignored.
    platform::Status endDoc();
    // Drops the document: nothing reaches the printer.
    void killDoc();

    // The sheet being drawn, from 1.
    int pagina() const { return m_pagina; }
    bool terminado() const { return m_terminado; }

    // The first drawing the backend could not make, since the document began; empty while
    // every one went. A layout looks at it after each block, since drawing returns nothing.
    const QString &error() const { return m_error; }

protected:
    DispositivoPagina() = default;

    virtual double anchoTexto(const QString &texto) const = 0;
    virtual double altoLinea() const = 0;
    virtual void dibujaTexto(double x, double y, const QString &texto, const QString &alineacion)
        = 0;
    virtual void dibujaCaja(double x1, double y1, double x2, double y2) = 0;
    virtual void dibujaImagen(const QImage &imagen, double x, double y, double ancho, double alto)
        = 0;
    virtual void bandejaCambiada() { }
    virtual platform::Status saltaPagina() = 0;
    virtual platform::Status termina() = 0;
    virtual void cancela() = 0;
    virtual void fuenteCambiada() { }
    // A backend tells a drawing that did not reach the sheet; the first one is kept.
    void anotaError(const QString &error);

private:
    double m_x = 0;
    double m_y = 0;
    FuentePagina m_fuente;
    int m_pagina = 1;
    int m_bandeja = 0;
    bool m_terminado = false;
    QString m_error;
};

} // namespace kuz::printing
