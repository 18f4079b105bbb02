/*
 * Keeps the current point, the page count and the finished state, and leaves the drawing itself to
 * the backend's virtual methods. Once the document is ended or dropped, drawings no longer reach
 * the backend.
 */
#include "printing/page/DispositivoPagina.h"

namespace kuz::printing {

using platform::Status;

void DispositivoPagina::setFuente(const FuentePagina &fuente)
{
    m_fuente = fuente;
    fuenteCambiada();
}

double DispositivoPagina::textWidth(const QString &texto) const
{
    return texto.isEmpty() ? 0.0 : anchoTexto(texto);
}

double DispositivoPagina::textHeight() const
{
    return altoLinea();
}

void DispositivoPagina::print(const QString &texto, const QString &alineacion)
{
    // Only the drawing is skipped after the end; the point still moves, so a layout that reads it
    // goes on consistently.
    if (!m_terminado)
        dibujaTexto(m_x, m_y, texto, alineacion);
    m_x = 0;
    m_y += altoLinea();
}

void DispositivoPagina::line(double x1, double y1, double x2, double y2)
{
    if (!m_terminado)
        dibujaCaja(x1, y1, x2, y2);
    m_x = x2;
    m_y = y2;
}

void DispositivoPagina::paintPicture(
    const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (!m_terminado)
        dibujaImagen(imagen, x, y, ancho, alto);
}

void DispositivoPagina::setBandeja(int bandeja)
{
    m_bandeja = bandeja;
    bandejaCambiada();
}

void DispositivoPagina::anotaError(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

Status DispositivoPagina::newPage()
{
    if (m_terminado)
        return Status::failure(QStringLiteral("El documento ya está terminado"));
    Status s = saltaPagina();
    // A failed jump leaves the page number and the point as they were.
    if (s.ok()) {
        ++m_pagina;
        m_x = m_y = 0;
    }
    return s;
}

Status DispositivoPagina::endDoc()
{
    if (m_terminado)
        return {};
    // Set before termina runs, so a failed ending is not retried: a second call returns the
    // default Status.
    m_terminado = true;
    return termina();
}

void DispositivoPagina::killDoc()
{
    if (m_terminado)
        return;
    m_terminado = true;
    cancela();
}

} // namespace kuz::printing
