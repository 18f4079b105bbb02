/*
 * Keeps each text, rule and image as a list entry stamped with its page, and answers measurements
 * by arithmetic instead of from a font. Once an error is noted, the drawing calls add nothing, and
 * ending a page or the document returns that error instead of counting it.
 */
#include "printing/page/RegistroPagina.h"

namespace kuz::printing {

using platform::Status;

double RegistroPagina::anchoTexto(const QString &texto) const
{
    const double porCaracter = m_anchoCaracter > 0 ? m_anchoCaracter : fuente().tamano / 50.0;
    // Characters as toUcs4 counts them (a surrogate pair is one), without making the copy.
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < texto.size(); ++i, ++caracteres) {
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            && texto.at(i + 1).isLowSurrogate())
            ++i;
    }
    return double(caracteres) * porCaracter;
}

double RegistroPagina::altoLinea() const
{
    return m_altoLinea > 0 ? m_altoLinea : fuente().tamano / 25.0;
}

void RegistroPagina::dibujaTexto(
    double x, double y, const QString &texto, const QString &alineacion)
{
    // The error is noted before the check below, so the text that triggers it is not recorded
    // either. An empty m_falla has to be ruled out first, since any string contains the empty one.
    if (!m_falla.isEmpty() && texto.contains(m_falla))
        anotaError(QStringLiteral("La impresora dejó de responder"));
    if (falla())
        return;
    m_textos.push_back({ texto, x, y, alineacion, fuente(), textWidth(texto), pagina() });
}

void RegistroPagina::dibujaCaja(double x1, double y1, double x2, double y2)
{
    if (!falla())
        m_reglas.push_back({ x1, y1, x2, y2, pagina() });
}

void RegistroPagina::dibujaImagen(
    const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (!falla())
        m_imagenes.push_back({ imagen, x, y, ancho, alto, pagina() });
}

Status RegistroPagina::saltaPagina()
{
    if (falla())
        return Status::failure(error());
    ++m_saltos;
    return {};
}

Status RegistroPagina::termina()
{
    if (falla())
        return Status::failure(error());
    m_finalizado = true;
    return {};
}

} // namespace kuz::printing
